# Writes the table of terminal names from the grammar's header: every
# "TK_<name> = <number>" of its token enumeration becomes a row.
# Run as: cmake -DHEADER=<esql_grammar.h> -DOUTPUT=<token_names.cpp> -P token_names.cmake
file(STRINGS ${HEADER} lines REGEX "^ *TK_[A-Za-z0-9_]+ = -?[0-9]+")
set(rows "")
foreach(line IN LISTS lines)
  string(REGEX MATCH "TK_([A-Za-z0-9_]+) = (-?[0-9]+)" matched "${line}")
  string(APPEND rows "    {${CMAKE_MATCH_2}, \"${CMAKE_MATCH_1}\"},\n")
endforeach()
file(WRITE ${OUTPUT}
  "// Written by token_names.cmake from the grammar's header: the name of\n"
  "// every terminal, for the token traces of the tests.\n"
  "#include \"token_trace.h\"\n\n"
  "const TOKEN_NAME token_names[] = {\n${rows}};\n\n"
  "const int32_t token_name_count = static_cast<int32_t>(sizeof token_names / sizeof token_names[0]);\n")
