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
