# Every public header compiles alone, as C11 and as C++20, with the project's
# warnings as errors: a header that needs another one included before it, or
# that only one of the two languages accepts, fails its test. The headers
# that translated programs include (and the one they share with the other
# public headers) compile as C89 too, since a program's
# compiler may be that old. Each test compiles a unit that includes the
# header first and then declares one name (a header of macros alone would
# leave the unit empty, which C forbids).
file(GLOB public_headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/include/*.h)
set(header_search_path "")
foreach(directory IN LISTS ZR_PUBLIC_HEADER_SEARCH_PATH)
  list(APPEND header_search_path -I${directory})
endforeach()
foreach(header IN LISTS public_headers)
  get_filename_component(name ${header} NAME)
  set(unit ${CMAKE_BINARY_DIR}/header_check/${name}.c)
  file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${name}\"\ntypedef int header_check_unit;\n")
  add_test(NAME HeaderCheck.C11.${name}
    COMMAND ${CMAKE_C_COMPILER} -std=c11 -Wall -Wextra -Wpedantic -Werror -fsyntax-only
            ${header_search_path} -x c ${unit})
  add_test(NAME HeaderCheck.Cxx20.${name}
    COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -Wall -Wextra -Wpedantic -Werror -fsyntax-only
            ${header_search_path} -x c++ ${unit})
  if(name MATCHES "^(eq|zr_export)")
    add_test(NAME HeaderCheck.C89.${name}
      COMMAND ${CMAKE_C_COMPILER} -std=c89 -Wall -Wextra -Wpedantic -Werror -fsyntax-only
              ${header_search_path} -x c ${unit})
  endif()
endforeach()

# zr_private_headers(<target> <directories...>)
# Every header of the directories (their tests/ folders left out, and their
# testing/ folders unless named) compiles alone as C++20 with the warnings
# of the build as errors, on the include path of the target whose units
# include it. Call once the target exists.
function(zr_private_headers target)
  foreach(directory IN LISTS ARGN)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${directory}/*.h)
    foreach(header IN LISTS headers)
      file(RELATIVE_PATH name ${CMAKE_SOURCE_DIR} ${header})
      if(name MATCHES "/tests/" OR (name MATCHES "/testing/" AND NOT directory MATCHES "testing"))
        continue()
      endif()
      string(MAKE_C_IDENTIFIER ${name} unit_name)
      set(unit ${CMAKE_BINARY_DIR}/header_check/${unit_name}.cpp)
      file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${header}\"\ntypedef int header_check_unit;\n")
      add_test(NAME HeaderCheck.Private.${name}
        COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -Wall -Wextra -Werror -fsyntax-only
                "-I$<JOIN:$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>,;-I>"
                -x c++ ${unit}
        COMMAND_EXPAND_LISTS)
    endforeach()
  endforeach()
endfunction()
