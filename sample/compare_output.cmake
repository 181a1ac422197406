# Runs COMMAND (a list) with TMPDIR at the empty directory SCRATCH and
# compares its standard output with the file EXPECTED; fails when the
# command fails, when the output differs (shown as a diff, the output kept in
# SCRATCH.output) or the command left anything behind in SCRATCH.
# Usage: cmake -DCOMMAND=<program;arguments> -DEXPECTED=<file> -DSCRATCH=<dir>
#              -P compare_output.cmake
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
execute_process(COMMAND ${CMAKE_COMMAND} -E env TMPDIR=${SCRATCH} ${COMMAND}
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  RESULT_VARIABLE status)
file(READ ${EXPECTED} expected)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${COMMAND} exited with ${status}\n${errors}\noutput:\n${output}")
endif()
if(NOT output STREQUAL expected)
  # diff shows the lines as they are; message() would reflow them.
  file(WRITE ${SCRATCH}.output "${output}")
  execute_process(COMMAND diff -u ${EXPECTED} ${SCRATCH}.output)
  message(FATAL_ERROR "the output differs from ${EXPECTED} (diff above)\n${errors}")
endif()
file(GLOB left_behind ${SCRATCH}/*)
if(left_behind)
  message(FATAL_ERROR "${COMMAND} left ${left_behind} behind")
endif()
file(REMOVE_RECURSE ${SCRATCH})
