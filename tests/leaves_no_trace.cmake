# Runs a test program with a temporary folder of its own and fails when the run leaves anything
# in it: every test's scratch files go when the test ends, those of death tests' children too.
#   cmake -DPROGRAM=path -DWORK_DIR=path [-DARGS=arg;arg...] -P leaves_no_trace.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env "TMPDIR=${WORK_DIR}" "${PROGRAM}" ${ARGS}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} failed (${result})")
endif()
file(GLOB left LIST_DIRECTORIES true "${WORK_DIR}/*" "${WORK_DIR}/.*")
file(REMOVE_RECURSE "${WORK_DIR}")
if(left)
  message(FATAL_ERROR "${PROGRAM} left behind in its temporary folder:\n${left}")
endif()
