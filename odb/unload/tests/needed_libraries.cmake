# Fails unless every library that LIBRARY names as needed matches ALLOWED,
# a regular expression.
execute_process(COMMAND readelf -d ${LIBRARY} OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "readelf failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "Shared library: \\[[^]]+\\]" needed "${dynamic}")
foreach(entry IN LISTS needed)
  string(REGEX REPLACE "Shared library: \\[([^]]+)\\]" "\\1" name "${entry}")
  if(NOT name MATCHES "${ALLOWED}")
    message(FATAL_ERROR "${LIBRARY} needs ${name}")
  endif()
endforeach()
message(STATUS "${LIBRARY} needs only: ${needed}")
