# The stand-ins under platform/ are the ground the system stands on: they
# include none of the system's headers, but for the few that the list below
# allows. Run as a script (cmake -DSOURCE_DIR=... -P platform_includes.cmake),
# it lists every include from platform/ into include/, adf/, embed/, front/
# or odb/ and fails on one that is not allowed.
cmake_minimum_required(VERSION 3.25)

# Allowed: the stand-in server computes dates, money and decimals through
# the datatype facility, the client API library writes them as text
# through it, and the test-harness routines implement the interface that
# generated code declares.
set(allowed
  "platform/server/[^ ]* -> adf.h"
  "platform/server/[^ ]* -> adf_tables.h"
  "platform/server/[^ ]* -> adf_errors.h"
  "platform/clientapi/src/convert.cpp -> adf.h"
  "platform/clientapi/src/convert.cpp -> adf_routines.h"
  "platform/qa/src/qa.cpp -> eqdefc.h")

file(GLOB system_headers RELATIVE ${SOURCE_DIR}/include ${SOURCE_DIR}/include/*.h)
file(GLOB_RECURSE platform_files RELATIVE ${SOURCE_DIR}
  ${SOURCE_DIR}/platform/*.c ${SOURCE_DIR}/platform/*.cc
  ${SOURCE_DIR}/platform/*.cpp ${SOURCE_DIR}/platform/*.h)
set(found "")
set(refused "")
foreach(file IN LISTS platform_files)
  file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  get_filename_component(file_dir ${SOURCE_DIR}/${file} DIRECTORY)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" name "${line}")
    # A system header: one of include/, a path from the top of the tree into
    # the system's directories, or a relative path that leaves platform/.
    set(system_header "")
    if(name IN_LIST system_headers)
      set(system_header ${name})
    elseif(name MATCHES "^(adf|embed|front|odb|include)/" AND EXISTS ${SOURCE_DIR}/${name})
      set(system_header ${name})
    elseif(name MATCHES "\\.\\./")
      get_filename_component(target ${file_dir}/${name} ABSOLUTE)
      file(RELATIVE_PATH target ${SOURCE_DIR} ${target})
      if(NOT target MATCHES "^platform/" AND EXISTS ${SOURCE_DIR}/${target})
        set(system_header ${target})
      endif()
    endif()
    if(system_header)
      set(entry "${file} -> ${system_header}")
      list(APPEND found "${entry}")
      set(ok FALSE)
      foreach(pattern IN LISTS allowed)
        if(entry MATCHES "^${pattern}$")
          set(ok TRUE)
        endif()
      endforeach()
      if(NOT ok)
        list(APPEND refused "${entry}")
      endif()
    endif()
  endforeach()
endforeach()

foreach(entry IN LISTS found)
  message(STATUS "${entry}")
endforeach()
if(refused)
  list(JOIN refused "\n  " text)
  message(FATAL_ERROR "platform/ includes system headers it may not:\n  ${text}")
endif()
