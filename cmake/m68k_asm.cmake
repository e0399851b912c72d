# The m68k GNU assembler, linker and objcopy that turn the game's assembly into the program image.
foreach(tool as ld objcopy)
  string(TOUPPER ${tool} _var)
  find_program(NOXA_M68K_${_var} m68k-linux-gnu-${tool})
  if(NOT NOXA_M68K_${_var})
    message(FATAL_ERROR
      "m68k-linux-gnu-${tool} was not found. The game's code is 68000 assembly and the build needs the "
      "m68k GNU assembler: install the Debian package binutils-m68k-linux-gnu (tools/deps.sh does).")
  endif()
endforeach()
# Motorola syntax with optional register prefixes; no silently enlarged or truncated values.
set(NOXA_M68K_AS_FLAGS -m68000 --register-prefix-optional -K --fatal-warnings --listing-rhs-width=400)

# noxa_translate_asm(OUTDIR dir INCLUDES files... SOURCES files... [LABEL text]): assembles 68000 sources
# (paths relative to the project's root; game/macros.inc comes first by itself) into one image and
# translates it into kit routines. Writes OUTDIR/gen/<source>.cpp per source, OUTDIR/gen/image.cpp and
# OUTDIR/game/addresses.h, and sets NOXA_TRANSLATED in the caller's scope to the generated files.
function(noxa_translate_asm)
  cmake_parse_arguments(T "" "OUTDIR;LABEL" "INCLUDES;SOURCES" ${ARGN})
  set(_all game/macros.inc ${T_INCLUDES} ${T_SOURCES})
  list(TRANSFORM _all PREPEND ${PROJECT_SOURCE_DIR}/ OUTPUT_VARIABLE _paths)
  set(_out ${T_OUTDIR}/asm)
  set(_top ${_out}/image.s)
  if(NOT T_LABEL)
    set(T_LABEL "the assembly")
  endif()
  # The top file includes every file in address order (by each file's first placement directive).
  add_custom_command(OUTPUT ${_top}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_out}
    COMMAND noxa_tx top ${PROJECT_SOURCE_DIR} ${_top} ${T_INCLUDES} -- ${T_SOURCES}
    DEPENDS noxa_tx ${_paths}
    COMMENT "Ordering ${T_LABEL}"
    VERBATIM)
  add_custom_command(OUTPUT ${_out}/image.lst ${_out}/image.elf ${_out}/image.bin
    COMMAND ${NOXA_M68K_AS} ${NOXA_M68K_AS_FLAGS} -I ${PROJECT_SOURCE_DIR} -al=${_out}/image.lst
            -o ${_out}/image.o ${_top}
    COMMAND ${NOXA_M68K_LD} -Ttext=0 -e 0 -o ${_out}/image.elf ${_out}/image.o
    COMMAND ${NOXA_M68K_OBJCOPY} -O binary ${_out}/image.elf ${_out}/image.bin
    DEPENDS ${_top} ${_paths}
    COMMENT "Assembling ${T_LABEL}"
    VERBATIM)
  set(_generated ${T_OUTDIR}/gen/image.cpp)
  foreach(s IN LISTS T_SOURCES)
    string(REGEX REPLACE "\\.s$" ".cpp" _cpp ${s})
    list(APPEND _generated ${T_OUTDIR}/gen/${_cpp})
  endforeach()
  add_custom_command(OUTPUT ${_generated} ${T_OUTDIR}/game/addresses.h ${T_OUTDIR}/game/address_map.txt
    COMMAND noxa_tx translate ${PROJECT_SOURCE_DIR} ${_out}/image.lst ${_out}/image.elf ${_out}/image.bin
            ${T_OUTDIR} ${_all}
    DEPENDS noxa_tx ${_out}/image.lst ${_out}/image.elf ${_out}/image.bin ${_paths}
    COMMENT "Translating ${T_LABEL} into kit routines"
    VERBATIM)
  set(NOXA_TRANSLATED ${_generated} ${T_OUTDIR}/game/addresses.h PARENT_SCOPE)
endfunction()
