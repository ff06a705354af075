# cmake -DBUILD_DIR=... -DPREFIX=... -DDATADIR=share -DVALIDATE=desktop-file-validate -P this
# Fails unless installing the build puts the program, its menu entry and its icon in place, and
# the entry starts that program with that icon.
foreach(var BUILD_DIR PREFIX DATADIR VALIDATE)
  if(NOT ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

# A fresh prefix each time: files left from an earlier run prove nothing.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()

set(program "${PREFIX}/bin/spherebox")
set(entry "${PREFIX}/${DATADIR}/applications/spherebox.desktop")
set(icon "${PREFIX}/${DATADIR}/icons/hicolor/scalable/apps/spherebox.svg")
foreach(path "${program}" "${entry}" "${icon}")
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()

# A program the menu cannot start is no use: it must be an executable file.
file(READ "${program}" magic LIMIT 4 HEX)
if(NOT magic STREQUAL "7f454c46")
  message(FATAL_ERROR "${program} is not an executable file")
endif()
execute_process(COMMAND test -x "${program}" RESULT_VARIABLE not_executable)
if(not_executable)
  message(FATAL_ERROR "${program} may not be executed")
endif()

execute_process(COMMAND "${VALIDATE}" "${entry}" RESULT_VARIABLE result
  OUTPUT_VARIABLE output ERROR_VARIABLE output)
# Hints are advice; errors and warnings are not.
if(NOT result EQUAL 0 OR output MATCHES "(error|warning):")
  message(FATAL_ERROR "desktop-file-validate rejects ${entry}:\n${output}")
endif()

# The entry must start the installed program and name the installed icon.
file(STRINGS "${entry}" exec_lines REGEX "^Exec=")
file(STRINGS "${entry}" icon_lines REGEX "^Icon=")
if(NOT exec_lines STREQUAL "Exec=spherebox")
  message(FATAL_ERROR "the entry starts \"${exec_lines}\", not the installed bin/spherebox")
endif()
if(NOT icon_lines STREQUAL "Icon=spherebox")
  message(FATAL_ERROR "the entry's icon is \"${icon_lines}\", not the installed spherebox.svg")
endif()

file(READ "${icon}" svg)
if(NOT svg MATCHES "<svg[^>]*xmlns=\"http://www.w3.org/2000/svg\"[^>]*viewBox=")
  message(FATAL_ERROR "${icon} is not an SVG picture")
endif()

message(STATUS "installed and valid: ${program}, ${entry}, ${icon}")
