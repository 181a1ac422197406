# Runs PROGRAM and compares its standard output with the file GOLDEN, after
# masking the line that holds a CX address; fails on a difference or a
# nonzero exit status.
execute_process(COMMAND ${PROGRAM} OUTPUT_VARIABLE output RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} exited with ${status}:\n${output}")
endif()
string(REGEX REPLACE "address = [0-9a-f]+\n" "address = (masked)\n" output "${output}")
file(READ ${GOLDEN} expected)
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "output differs from ${GOLDEN}:\n${output}")
endif()
