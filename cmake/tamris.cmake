# Build helpers shared by every directory.

# Where the public headers find the headers they include.
set(ZR_PUBLIC_HEADER_SEARCH_PATH
  ${CMAKE_SOURCE_DIR}/include
  ${CMAKE_SOURCE_DIR}/platform/commsvc/include
  ${CMAKE_SOURCE_DIR}/platform/portlayer/include
  ${CMAKE_SOURCE_DIR}/platform/qlink/include)

# The installation root that the build lays out and that every test uses.
set(ZR_BUILD_ROOT ${CMAKE_BINARY_DIR}/root)
add_custom_target(installation_root ALL)

# zr_root_files(<destination relative to the root> <source files...>)
# Copies files into the build's installation root and installs them under the
# prefix at the same place.
function(zr_root_files destination)
  set(copied "")
  foreach(source IN LISTS ARGN)
    get_filename_component(name ${source} NAME)
    set(target_file ${ZR_BUILD_ROOT}/${destination}/${name})
    add_custom_command(OUTPUT ${target_file}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${target_file}
      DEPENDS ${source} VERBATIM)
    list(APPEND copied ${target_file})
  endforeach()
  # One target per call: several directories may fill one destination.
  get_property(calls GLOBAL PROPERTY zr_root_files_calls)
  math(EXPR calls "${calls} + 1")
  set_property(GLOBAL PROPERTY zr_root_files_calls ${calls})
  string(MAKE_C_IDENTIFIER "root_${destination}_${calls}" copy_target)
  add_custom_target(${copy_target} DEPENDS ${copied})
  add_dependencies(installation_root ${copy_target})
  install(FILES ${ARGN} DESTINATION ${destination})
endfunction()

find_package(GTest REQUIRED)
include(GoogleTest)

# zr_gtest(<name> SOURCES <files...> LIBS <libraries...> [TIMEOUT <seconds>]
#          [PREFIX <prefix>] [LABELS <labels...>])
# A GoogleTest program whose tests run with ZR_INSTALLATION at the build root.
# With TIMEOUT each test fails after that many seconds instead of hanging
# (for tests that talk to another process); PREFIX goes before each test's
# name; LABELS are given to each test (ctest -L).
function(zr_gtest name)
  cmake_parse_arguments(ARG "" "TIMEOUT;PREFIX" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  add_dependencies(${name} installation_root)
  set(properties ENVIRONMENT "ZR_INSTALLATION=${ZR_BUILD_ROOT}")
  if(ARG_TIMEOUT)
    list(APPEND properties TIMEOUT ${ARG_TIMEOUT})
  endif()
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  set(prefix "")
  if(ARG_PREFIX)
    set(prefix TEST_PREFIX ${ARG_PREFIX})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST ${prefix} PROPERTIES ${properties})
endfunction()
