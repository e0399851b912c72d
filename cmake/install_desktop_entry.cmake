# Run by `cmake --install`: installs the desktop entry with Exec and TryExec naming the installed program
# by its absolute path under the install prefix (the one given at install time; DESTDIR, where a package
# is staged, is not part of it). A desktop session's PATH often lacks the prefix's bin folder
# (~/.local/bin), and the menu entry would not start the program.
#
# Set by the install rule: NOXA_DESKTOP_ENTRY (the entry, with the line "Exec=noxa"), NOXA_BINDIR and
# NOXA_DATADIR (as GNUInstallDirs gives them), NOXA_STAGE (a folder of the build for the file written).

foreach(_dir BINDIR DATADIR)
  if(IS_ABSOLUTE "${NOXA_${_dir}}")
    set(_${_dir} "${NOXA_${_dir}}")
  else()
    set(_${_dir} "${CMAKE_INSTALL_PREFIX}/${NOXA_${_dir}}")
  endif()
endforeach()
set(_exe "${_BINDIR}/noxa")

# A value of type string: backslash, newline, tab and carriage return escaped.
function(_noxa_desktop_string out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  string(REPLACE "\r" "\\r" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Exec: a path with a reserved character goes in double quotes, with ", `, $ and \ escaped inside them;
# a literal % is %%; then the string escapes apply to the whole value.
set(_arg "${_exe}")
if(_arg MATCHES "[ \t\n\"'\\\\><~|&;$*?#()`]")
  string(REPLACE "\\" "\\\\" _arg "${_arg}")
  string(REPLACE "\"" "\\\"" _arg "${_arg}")
  string(REPLACE "`" "\\`" _arg "${_arg}")
  string(REPLACE "$" "\\$" _arg "${_arg}")
  set(_arg "\"${_arg}\"")
endif()
string(REPLACE "%" "%%" _arg "${_arg}")
_noxa_desktop_string(_exec "${_arg}")
_noxa_desktop_string(_try "${_exe}")

file(READ "${NOXA_DESKTOP_ENTRY}" _entry)
string(FIND "${_entry}" "\nExec=noxa\n" _at)
if(_at LESS 0)
  message(FATAL_ERROR "${NOXA_DESKTOP_ENTRY} has no line \"Exec=noxa\"")
endif()
string(REPLACE "\nExec=noxa\n" "\nTryExec=${_try}\nExec=${_exec}\n" _entry "${_entry}")
# Written apart for each destination, so that installs to two places at once do not meet.
string(MD5 _where "$ENV{DESTDIR}${_DATADIR}")
file(WRITE "${NOXA_STAGE}/${_where}/noxa.desktop" "${_entry}")
file(INSTALL DESTINATION "${_DATADIR}/applications" TYPE FILE FILES "${NOXA_STAGE}/${_where}/noxa.desktop")
