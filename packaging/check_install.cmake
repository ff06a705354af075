# cmake -DBUILD_DIR=... -DPREFIX=... -DDATADIR=share -DMANDIR=share/man -DVERSION=... \
#   -DAPPSTREAM_ID=... -DVALIDATE=desktop-file-validate -DUPDATE_DESKTOP_DATABASE=... \
#   -DAPPSTREAMCLI=... -DUPDATE_MIME_DATABASE=... -DMAN=man -DLEXGROG=lexgrog -P this
# Fails unless installing the build puts the program, its menu entry, its icon, its AppStream
# metadata, its manual page and the scene files' MIME type in place, each accepted by the tool
# that reads it, all of them naming one another, and the manual agreeing with the program.
cmake_minimum_required(VERSION 3.25)

foreach(var BUILD_DIR PREFIX DATADIR MANDIR VERSION APPSTREAM_ID VALIDATE UPDATE_DESKTOP_DATABASE
    APPSTREAMCLI UPDATE_MIME_DATABASE MAN LEXGROG)
  if(NOT ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

# run(OUT COMMAND...): the output of a command that must succeed.
function(run out)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    list(JOIN ARGN " " shown)
    message(FATAL_ERROR "${shown} failed (${result}):\n${output}")
  endif()
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

# first_match(OUT REGEX TEXT WHAT): the first group of REGEX in TEXT; fails naming WHAT without it.
function(first_match out regex text what)
  if(NOT text MATCHES "${regex}")
    message(FATAL_ERROR "${what} not found")
  endif()
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

string(REPLACE "." "\\." version_regex "${VERSION}")

# A fresh prefix each time: files left from an earlier run prove nothing.
file(REMOVE_RECURSE "${PREFIX}")
run(ignored "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}")

set(share "${PREFIX}/${DATADIR}")
set(program "${PREFIX}/bin/spherebox")
set(entry "${share}/applications/spherebox.desktop")
set(icon "${share}/icons/hicolor/scalable/apps/spherebox.svg")
set(metainfo "${share}/metainfo/${APPSTREAM_ID}.metainfo.xml")
set(mime "${share}/mime/packages/spherebox.xml")
set(manual "${PREFIX}/${MANDIR}/man1/spherebox.1.gz")
foreach(path "${program}" "${entry}" "${icon}" "${metainfo}" "${mime}" "${manual}")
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

file(READ "${icon}" svg)
if(NOT svg MATCHES "<svg[^>]*xmlns=\"http://www.w3.org/2000/svg\"[^>]*viewBox=")
  message(FATAL_ERROR "${icon} is not an SVG picture")
endif()

# The scene files' type, as the MIME database will know it.
file(READ "${mime}" mime_xml)
first_match(mime_type "<mime-type type=\"([^\"]+)\"" "${mime_xml}" "a type in ${mime}")

# The menu entry: valid, starting the installed program with the file it is given, naming the
# installed icon and offering to open scene files.
run(output "${VALIDATE}" "${entry}")
# Hints are advice; errors and warnings are not.
if(output MATCHES "(error|warning):")
  message(FATAL_ERROR "desktop-file-validate rejects ${entry}:\n${output}")
endif()
# key(OUT FILE KEY): the value of the line KEY=value in FILE, empty without one.
function(key out file name)
  file(READ "${file}" text)
  string(REGEX MATCH "(^|\n)${name}=([^\n]*)" ignored "${text}")
  set(${out} "${CMAKE_MATCH_2}" PARENT_SCOPE)
endfunction()
# expect_key(FILE KEY VALUE WHY): fails unless the line KEY= in FILE holds VALUE.
function(expect_key file name expected why)
  key(found "${file}" ${name})
  if(NOT found STREQUAL expected)
    message(FATAL_ERROR "${file} has ${name}=${found}, not ${name}=${expected}: ${why}")
  endif()
endfunction()
expect_key("${entry}" Exec "spherebox %f"
  "the entry starts the installed bin/spherebox with the file opened")
expect_key("${entry}" Icon spherebox "the entry shows the installed spherebox.svg")
expect_key("${entry}" MimeType "${mime_type};" "the entry opens scene files")

# A file manager asks the MIME database what a file is, then the desktop database what opens it:
# both built from the installed files must send a scene file to the entry.
# The scratch prefix is named as a data folder, or the tool only says that it is not one.
run(output "${CMAKE_COMMAND}" -E env "XDG_DATA_DIRS=${share}" "${UPDATE_MIME_DATABASE}"
  "${share}/mime")
if(NOT output STREQUAL "")
  message(FATAL_ERROR "update-mime-database complains about ${mime}:\n${output}")
endif()
file(STRINGS "${share}/mime/globs2" globs REGEX "^[0-9]+:[^:]+:\\*\\.spherebox$")
list(LENGTH globs count)
if(NOT count EQUAL 1 OR NOT globs MATCHES "^[0-9]+:([^:]+):"
    OR NOT CMAKE_MATCH_1 STREQUAL mime_type)
  message(FATAL_ERROR "the MIME database maps *.spherebox to \"${globs}\", not ${mime_type}")
endif()
run(output "${UPDATE_DESKTOP_DATABASE}" "${share}/applications")
expect_key("${share}/applications/mimeinfo.cache" "${mime_type}" "spherebox.desktop;"
  "scene files open with the entry")

# The AppStream metadata: valid without warnings, for this version, launching the installed entry
# and providing the installed program and the scene files' type.
execute_process(COMMAND "${APPSTREAMCLI}" validate --no-net "${metainfo}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR output MATCHES "(^|\n)[EW]: ")
  message(FATAL_ERROR "appstreamcli validate rejects ${metainfo}:\n${output}")
endif()
file(READ "${metainfo}" appstream)
first_match(id "<id>([^<]+)</id>" "${appstream}" "an id in ${metainfo}")
first_match(release "<release version=\"([^\"]+)\"" "${appstream}" "a release in ${metainfo}")
first_match(launchable "<launchable type=\"desktop-id\">([^<]+)<" "${appstream}"
  "a launchable in ${metainfo}")
first_match(binary "<binary>([^<]+)</binary>" "${appstream}" "a provided binary in ${metainfo}")
first_match(mediatype "<mediatype>([^<]+)</mediatype>" "${appstream}"
  "a provided mediatype in ${metainfo}")
foreach(pair "id;${id};${APPSTREAM_ID}" "release;${release};${VERSION}"
    "launchable;${launchable};spherebox.desktop" "binary;${binary};spherebox"
    "mediatype;${mediatype};${mime_type}")
  list(GET pair 0 what)
  list(GET pair 1 found)
  list(GET pair 2 expected)
  if(NOT found STREQUAL expected)
    message(FATAL_ERROR "${metainfo} gives the ${what} \"${found}\", not \"${expected}\"")
  endif()
endforeach()

# The manual page: man formats it without a warning, its NAME line makes a whatis entry, and it
# tells this version.
execute_process(COMMAND "${CMAKE_COMMAND}" -E env MANWIDTH=80
    "${MAN}" --warnings -E UTF-8 -l "${manual}"
  RESULT_VARIABLE result OUTPUT_VARIABLE page ERROR_VARIABLE warnings)
if(NOT result EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "man rejects ${manual} (${result}):\n${warnings}")
endif()
run(whatis "${LEXGROG}" "${manual}")
if(NOT whatis MATCHES "\"spherebox - [^\"]+\"")
  message(FATAL_ERROR "${manual} has no whatis entry for spherebox:\n${whatis}")
endif()
if(NOT page MATCHES "Spherebox ${version_regex} ")
  message(FATAL_ERROR "${manual} does not tell the version ${VERSION}")
endif()

# The installed program answers --help and --version without a display; the manual must name
# every option that --help lists, and the version must be the project's.
set(no_display "${CMAKE_COMMAND}" -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
  --unset=QT_QPA_PLATFORM)
run(help ${no_display} "${program}" --help)
string(REGEX MATCHALL "--[a-z][a-z-]*" options "${help}")
list(REMOVE_DUPLICATES options)
foreach(option IN LISTS options)
  string(FIND "${page}" "${option}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "spherebox --help lists ${option}, which ${manual} does not describe")
  endif()
endforeach()
run(version ${no_display} "${program}" --version)
string(STRIP "${version}" version)
if(NOT version MATCHES "(^|[^0-9.])${version_regex}$")
  message(FATAL_ERROR "spherebox --version says \"${version}\", not ${VERSION}")
endif()

# The manual's example scene is the scene at start: drawn, it must give the very picture the
# program draws from its start-up values. Its only braces are the example's.
string(FIND "${page}" "{" first)
string(FIND "${page}" "}" last REVERSE)
if(first EQUAL -1 OR last LESS first)
  message(FATAL_ERROR "${manual} shows no example scene")
endif()
math(EXPR length "${last} - ${first} + 1")
string(SUBSTRING "${page}" ${first} ${length} example)
file(WRITE "${PREFIX}/example.spherebox" "${example}\n")
run(ignored ${no_display} "${program}" --render "${PREFIX}/example.png"
  --scene "${PREFIX}/example.spherebox")
run(ignored ${no_display} "${program}" --render "${PREFIX}/start.png")
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${PREFIX}/example.png"
  "${PREFIX}/start.png" RESULT_VARIABLE different)
if(different)
  message(FATAL_ERROR "the example scene of ${manual} does not draw the start-up picture:\n"
    "${example}")
endif()

message(STATUS "installed and valid: ${program}, ${entry}, ${icon}, ${metainfo}, ${mime}, "
  "${manual}")
