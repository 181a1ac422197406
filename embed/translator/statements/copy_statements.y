/* The grammar of COPY TABLE. Part of the grammar that esql.y heads. */

/* ---- COPY TABLE ---- */

/* COPY TABLE table (column = format ...) INTO or FROM a file, a host
 * variable holding the file's name (sent as a value), or PROGRAM,
 * [WITH options]. */
copy_statement:
    COPY TABLE                     { txt_start($1.s, $2.s, 0, 1, "COPY TABLE"); }
        table_name sql_open copy_columns_opt sql_close copy_direction copy_file text_with_opt
  ;

copy_columns_opt:
    %empty
  | copy_columns
  ;

copy_columns:
    copy_column
  | copy_columns sql_comma copy_column
  ;

copy_column:
    sql_name with_equal copy_format copy_null_opt
  ;

/* A format: a type name, a string, or a type with its length and an
 * optional delimiter. */
copy_format:
    copy_type
  | SCONST                         { sql_string($1.s); }
  | copy_type column_length copy_delimiter_opt
  ;

copy_type:
    NAME                           { sql_word($1.s); }
  ;

copy_delimiter_opt:
    %empty
  | NAME                           { sql_word($1.s); }
  | SCONST                         { sql_string($1.s); }
  | NULL                           { sql_word($1.s); }
  ;

copy_null_opt:
    %empty
  | copy_with_null
  | copy_with_null sql_open copy_null_value sql_close
  ;

copy_with_null:
    with_word_in_column NULL       { sql_word($2.s); }
  ;

copy_null_value:
    SCONST                         { sql_string($1.s); }
  | INTCONST                       { sql_word($1.s); }
  ;

copy_direction:
    INTO                           { sql_word($1.s); }
  | FROM                           { sql_word($1.s); }
  ;

copy_file:
    SCONST                         { sql_string($1.s); }
  | host_variable                  { txt_host_value(1, E_EQ0067_NOT_CHARACTER); }
  | NAME                           { copy_target($1.s); }
  ;
