# The exported interface of a shipped library. Every shipped library is
# built with hidden visibility, so that it exports what its public headers
# declare between ZR_EXPORT_BEGIN and ZR_EXPORT_END (include/zr_export.h;
# every public header brackets its declarations so) and nothing else: a
# routine or global added to a public header is exported with nothing to
# list, one in a private header stays inside its library.
#
# zr_interface_library(<target> HEADERS <globs under include/...>)
# Applies that to <target>, gives test programs <target>_internal, which
# links the library's objects and its libraries into the program (for
# tests that call the library's own routines), and adds the test
# interface_<target>: the library's dynamic symbols must be exactly those
# of its objects that the headers of HEADERS declare (interface_check.cmake).
function(zr_interface_library target)
  cmake_parse_arguments(ARG "" "" "HEADERS" ${ARGN})
  set_target_properties(${target} PROPERTIES
    C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  # The standard library's templates keep default visibility in any unit:
  # their instances are kept in the library by name (c_interface.map).
  target_link_options(${target} PRIVATE -Wl,--version-script=${CMAKE_SOURCE_DIR}/cmake/c_interface.map)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/c_interface.map)
  add_library(${target}_internal INTERFACE)
  target_sources(${target}_internal INTERFACE $<TARGET_OBJECTS:${target}>)
  target_link_libraries(${target}_internal INTERFACE $<TARGET_PROPERTY:${target},LINK_LIBRARIES>)
  set(headers "")
  foreach(pattern IN LISTS ARG_HEADERS)
    file(GLOB matched CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/include/${pattern})
    list(APPEND headers ${matched})
  endforeach()
  add_test(NAME interface_${target}
    COMMAND ${CMAKE_COMMAND} -DLIBRARY=$<TARGET_FILE:${target}> "-DOBJECTS=$<TARGET_OBJECTS:${target}>"
      "-DHEADERS=${headers}" "-DSEARCH_PATH=${ZR_PUBLIC_HEADER_SEARCH_PATH}" -DNM=${CMAKE_NM}
      -DCOMPILER=${CMAKE_C_COMPILER} -DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/interface_${target}
      -P ${CMAKE_SOURCE_DIR}/cmake/interface_check.cmake)
endfunction()
