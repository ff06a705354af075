# cmake -DBUILD_DIR=... -DWORK_DIR=... -DVERSION=... -DAPPSTREAM_ID=... -DCPACK=cpack \
#   -DDPKG=dpkg -DDPKG_DEB=dpkg-deb -DLINTIAN=lintian [-DGENERATOR=... -DMAKE_PROGRAM=...] -P this
# Fails unless CPack makes the Debian package of the build with exactly the installed files, owned
# by root with the usual modes, with the control fields apt needs, and lintian finds no error in it;
# and, with the Makefile generator, unless CPack builds nothing on its own.
cmake_minimum_required(VERSION 3.25)

foreach(var BUILD_DIR WORK_DIR VERSION APPSTREAM_ID CPACK DPKG DPKG_DEB LINTIAN)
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

# A fresh folder each time: a package left from an earlier run proves nothing.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
# As package.sh does: CPack packs what is built and builds nothing itself.
run(ignored "${CMAKE_COMMAND}" --build "${BUILD_DIR}" --target package_contents)
# Before it installs, CPack builds the target preinstall, which would build every test and
# benchmark if it depended on all. A dry run lists each target it would build.
if(GENERATOR STREQUAL "Unix Makefiles")
  # A target that is not built yet can make the dry run itself fail: that too is a build.
  execute_process(COMMAND "${MAKE_PROGRAM}" -C "${BUILD_DIR}" -n preinstall
    RESULT_VARIABLE result OUTPUT_VARIABLE dry_run ERROR_VARIABLE dry_run)
  if(NOT result EQUAL 0 OR dry_run MATCHES "Built target")
    message(FATAL_ERROR "CPack would build more than package_contents (${result}):\n${dry_run}")
  endif()
endif()
run(output "${CPACK}" -G DEB --config "${BUILD_DIR}/CPackConfig.cmake" -B "${WORK_DIR}")

execute_process(COMMAND "${DPKG}" --print-architecture OUTPUT_VARIABLE arch
  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(deb "${WORK_DIR}/spherebox_${VERSION}_${arch}.deb")
file(GLOB debs "${WORK_DIR}/*.deb")
if(NOT debs STREQUAL deb)
  message(FATAL_ERROR "cpack made \"${debs}\", not just ${deb}:\n${output}")
endif()

# The control fields: what apt shows and resolves.
run(info "${DPKG_DEB}" --info "${deb}")
# field(OUT NAME): the value of the control field NAME, which must be there.
function(field out name)
  run(value "${DPKG_DEB}" --field "${deb}" "${name}")
  string(STRIP "${value}" value)
  if(value STREQUAL "")
    message(FATAL_ERROR "${deb} has no ${name} field:\n${info}")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()
field(package Package)
field(version Version)
field(architecture Architecture)
foreach(pair "Package;${package};spherebox" "Version;${version};${VERSION}"
    "Architecture;${architecture};${arch}")
  list(GET pair 0 name)
  list(GET pair 1 found)
  list(GET pair 2 expected)
  if(NOT found STREQUAL expected)
    message(FATAL_ERROR "${deb} gives the ${name} \"${found}\", not \"${expected}\":\n${info}")
  endif()
endforeach()
field(maintainer Maintainer)
if(NOT maintainer MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$")
  message(FATAL_ERROR "the Maintainer \"${maintainer}\" is not Name <address>")
endif()
# The program links Qt's core, GUI and widget libraries: the package must pull in all three.
field(depends Depends)
string(REGEX REPLACE " *\\([^)]*\\)" "" depended "${depends}")
string(REPLACE ", " ";" depended "${depended}")
foreach(library libqt6core6 libqt6gui6 libqt6widgets6 libc6 libstdc++6)
  if(NOT library IN_LIST depended)
    message(FATAL_ERROR "${deb} does not depend on ${library}: Depends: ${depends}")
  endif()
endforeach()
# A synopsis line and at least one line of extended description below it.
field(description Description)
if(NOT description MATCHES "^[^\n]+\n [^\n]+")
  message(FATAL_ERROR "${deb} has no synopsis with an extended description:\n${info}")
endif()

# The files: exactly what the install rules put in place, owned by root, directories and the
# program 0755, everything else 0644, so that no stray file and no odd mode reaches a system.
set(expected_files
  ./usr/bin/spherebox
  ./usr/share/applications/spherebox.desktop
  ./usr/share/doc/spherebox/changelog.gz
  ./usr/share/doc/spherebox/copyright
  ./usr/share/icons/hicolor/scalable/apps/spherebox.svg
  ./usr/share/man/man1/spherebox.1.gz
  ./usr/share/metainfo/${APPSTREAM_ID}.metainfo.xml
  ./usr/share/mime/packages/spherebox.xml)
run(contents "${DPKG_DEB}" --contents "${deb}")
string(REGEX REPLACE "\n$" "" contents "${contents}")
string(REPLACE "\n" ";" entries "${contents}")
set(files)
foreach(entry IN LISTS entries)
  if(NOT entry MATCHES "^([^ ]+) ([^ ]+) .* (\\./[^ ]*)$")
    message(FATAL_ERROR "unexpected line from dpkg-deb --contents: ${entry}")
  endif()
  set(mode "${CMAKE_MATCH_1}")
  set(owner "${CMAKE_MATCH_2}")
  set(path "${CMAKE_MATCH_3}")
  if(path MATCHES "/$")
    set(expected_mode drwxr-xr-x)
  elseif(path MATCHES "^\\./usr/bin/")
    set(expected_mode -rwxr-xr-x)
    list(APPEND files "${path}")
  else()
    set(expected_mode -rw-r--r--)
    list(APPEND files "${path}")
  endif()
  if(NOT mode STREQUAL expected_mode OR NOT owner STREQUAL "root/root")
    message(FATAL_ERROR "${path} is ${mode} ${owner}, not ${expected_mode} root/root")
  endif()
endforeach()
list(SORT files)
list(SORT expected_files)
if(NOT files STREQUAL expected_files)
  set(missing ${expected_files})
  list(REMOVE_ITEM missing ${files})
  set(unexpected ${files})
  list(REMOVE_ITEM unexpected ${expected_files})
  message(FATAL_ERROR "${deb} lacks [${missing}] and has [${unexpected}] besides")
endif()

# Unpacked, the files are whole: the program is an executable file (lintian checks it is
# stripped) and the compressed pages are gzip files.
set(root "${WORK_DIR}/root")
run(ignored "${DPKG_DEB}" --extract "${deb}" "${root}")
foreach(path IN LISTS files)
  if(NOT EXISTS "${root}/${path}")
    message(FATAL_ERROR "${path} is listed in ${deb} but not unpacked from it")
  endif()
endforeach()
file(READ "${root}/usr/bin/spherebox" magic LIMIT 4 HEX)
if(NOT magic STREQUAL "7f454c46")
  message(FATAL_ERROR "usr/bin/spherebox in ${deb} is not an executable file")
endif()
foreach(path usr/share/man/man1/spherebox.1.gz usr/share/doc/spherebox/changelog.gz)
  file(READ "${root}/${path}" magic LIMIT 2 HEX)
  if(NOT magic STREQUAL "1f8b")
    message(FATAL_ERROR "${path} in ${deb} is not gzip-compressed")
  endif()
endforeach()

# lintian judges the package by Debian's policy. Warnings and notes are shown; errors fail.
execute_process(COMMAND "${LINTIAN}" --fail-on error --display-info --tag-display-limit 0 "${deb}"
  RESULT_VARIABLE result OUTPUT_VARIABLE verdict ERROR_VARIABLE complaints)
if(NOT result EQUAL 0 OR verdict MATCHES "(^|\n)E: ")
  message(FATAL_ERROR "lintian finds errors in ${deb} (${result}):\n${verdict}${complaints}")
endif()
message(STATUS "lintian:\n${verdict}")
message(STATUS "${deb} is complete:\n${info}")
