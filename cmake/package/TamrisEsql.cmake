# tamris_esql_sources(<target> <source>...)
#
# Adds to <target> the translation of each embedded-SQL source as a build
# step. A source ending in .sc is C and becomes <name>.c, one ending in .scc
# is C++ (translated with -cplusplus) and becomes <name>.cc, in the current
# binary directory, at the place the source has in the current source
# directory. The step runs again when the source or esql changes; a source
# that does not translate fails the build with esql's messages, which name
# the file and the line. <target> links Tamris::embedrt, the run time that
# translated code calls.
#
# The translator is the executable target Tamris::esql. When that target
# has the property TAMRIS_ESQL_INSTALLATION, esql runs with ZR_INSTALLATION
# set to it (the libraries' own build tree does this; an installed esql
# finds its installation itself).
function(tamris_esql_sources target)
  if(NOT TARGET Tamris::esql)
    message(FATAL_ERROR "tamris_esql_sources: there is no target Tamris::esql; call find_package(Tamris) first")
  endif()
  get_target_property(installation Tamris::esql TAMRIS_ESQL_INSTALLATION)
  set(launcher "")
  if(installation)
    set(launcher ${CMAKE_COMMAND} -E env ZR_INSTALLATION=${installation})
  endif()
  foreach(source IN LISTS ARGN)
    get_filename_component(input ${source} ABSOLUTE)
    get_filename_component(extension ${input} LAST_EXT)
    if(extension STREQUAL ".sc")
      set(language_option "")
      set(output_extension c)
    elseif(extension STREQUAL ".scc")
      set(language_option -cplusplus)
      set(output_extension cc)
    else()
      message(FATAL_ERROR "tamris_esql_sources: ${source} is not an embedded-SQL source (.sc or .scc)")
    endif()
    file(RELATIVE_PATH place ${CMAKE_CURRENT_SOURCE_DIR} ${input})
    if(place MATCHES "^\\.\\./")
      get_filename_component(place ${input} NAME)
    endif()
    string(REGEX REPLACE "\\.[^./]*$" ".${output_extension}" place ${place})
    set(output ${CMAKE_CURRENT_BINARY_DIR}/${place})
    get_filename_component(output_directory ${output} DIRECTORY)
    add_custom_command(OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${output_directory}
      COMMAND ${launcher} $<TARGET_FILE:Tamris::esql> ${language_option} -f${output} ${input}
      DEPENDS ${input} $<TARGET_FILE:Tamris::esql>
      COMMENT "Translating ${source}"
      VERBATIM)
    target_sources(${target} PRIVATE ${output})
  endforeach()
  target_link_libraries(${target} PRIVATE Tamris::embedrt)
endfunction()
