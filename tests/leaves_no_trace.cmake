# Runs a test program with a temporary folder of its own and fails when the run leaves anything
# in it: every test's scratch files go when the test ends, those of death tests' children too.
#   cmake -DPROGRAM=path [-DARGS=arg;arg...] -P leaves_no_trace.cmake
# The folder's path is kept short, as the usual temporary folder's is: the tests' homes nest in
# it, and fontconfig leaks memory on a cache path much longer.
set(base /tmp)
if(DEFINED ENV{TMPDIR} AND NOT "$ENV{TMPDIR}" STREQUAL "")
  set(base "$ENV{TMPDIR}")
endif()
string(RANDOM LENGTH 10 suffix)
while(EXISTS "${base}/sbx-${suffix}")
  string(RANDOM LENGTH 10 suffix)
endwhile()
set(WORK_DIR "${base}/sbx-${suffix}")
file(MAKE_DIRECTORY "${WORK_DIR}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env "TMPDIR=${WORK_DIR}" "${PROGRAM}" ${ARGS}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")
file(GLOB left LIST_DIRECTORIES true "${WORK_DIR}/*" "${WORK_DIR}/.*")
file(REMOVE_RECURSE "${WORK_DIR}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} failed (${result})")
endif()
if(left)
  message(FATAL_ERROR "${PROGRAM} left behind in its temporary folder:\n${left}")
endif()
