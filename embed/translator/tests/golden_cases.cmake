# The recorded cases of the translator's tests, found by globbing, so that a
# case is added by adding its files: golden/<family>/<case>/options marks a
# golden case, end_to_end/<case>/input/prog.sc an end-to-end case. Each
# list reaches the one test source that makes a test of every entry; the
# end-to-end tests link the server fixture and run against the run time.
set(golden_root ${CMAKE_CURRENT_SOURCE_DIR}/tests/golden)
file(GLOB golden_options CONFIGURE_DEPENDS ${golden_root}/*/*/options)
set(golden_cases "")
foreach(options IN LISTS golden_options)
  get_filename_component(case_directory ${options} DIRECTORY)
  file(RELATIVE_PATH case_name ${golden_root} ${case_directory})
  list(APPEND golden_cases ${case_name})
endforeach()
list(JOIN golden_cases "," golden_cases)

set(end_to_end_root ${CMAKE_CURRENT_SOURCE_DIR}/tests/end_to_end)
file(GLOB end_to_end_programs CONFIGURE_DEPENDS ${end_to_end_root}/*/input/prog.sc)
set(end_to_end_cases "")
foreach(program IN LISTS end_to_end_programs)
  get_filename_component(input_directory ${program} DIRECTORY)
  get_filename_component(case_directory ${input_directory} DIRECTORY)
  get_filename_component(case_name ${case_directory} NAME)
  list(APPEND end_to_end_cases ${case_name})
endforeach()
list(JOIN end_to_end_cases "," end_to_end_cases)

set_property(SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/tests/golden_cases_test.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS GOLDEN_DIRECTORY="${golden_root}" GOLDEN_CASES="${golden_cases}")
set_property(SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/tests/end_to_end_test.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS END_TO_END_DIRECTORY="${end_to_end_root}" END_TO_END_CASES="${end_to_end_cases}")

target_link_libraries(esql_tests PRIVATE dbserver_fixture)
add_dependencies(esql_tests embedrt formsrt)
target_compile_definitions(esql_tests PRIVATE
  EMBEDRT_LIBRARY_DIR="$<TARGET_FILE_DIR:embedrt>"
  FORMSRT_LIBRARY_DIR="$<TARGET_FILE_DIR:formsrt>")
