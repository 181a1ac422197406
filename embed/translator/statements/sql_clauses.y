/* The grammar of the clauses SQL statements share: names, table names,
 * constants, column defaults and the WITH options. Part of the grammar
 * that esql.y heads. */

/* ==== Common clauses of SQL text ==== */

sql_name:
    NAME                           { sql_name($1.s); }
  | DQSTRING                       { sql_dq_name($1.s); }
  ;

sql_names:
    sql_name
  | sql_names sql_comma sql_name
  ;

sql_comma:
    OP_COMMA                       { sql_comma(); }
  ;

sql_open:
    OP_LPAREN                      { sql_op($1.s); }
  ;

sql_close:
    OP_RPAREN                      { sql_op($1.s); }
  ;

sql_column_list:
    sql_open sql_names sql_close
  ;

sql_integer:
    INTCONST                       { sql_word($1.s); }
  ;

/* A table name: name, owner.name or $owner.name; the value is its text. */
table_name:
    sql_name
  | sql_name sql_dot sql_name      { $$.s = qry_joined($1.s, ".", $3.s); }
  | dollar_name sql_dot sql_name   { $$.s = qry_joined($1.s, ".", $3.s); }
  ;

sql_dot:
    OP_DOT                         { sql_op($1.s); }
  ;

dollar_name:
    OP_DOLLAR NAME                 { sql_dollar_name($2.s); $$.s = qry_joined("", "$", $2.s); }
  ;

session_table:
    session_word sql_dot sql_name  { $$.s = qry_joined($1.s, ".", $3.s); }
  ;

session_word:
    SESSION                        { sql_word($1.s); }
  ;

/* Constants of column defaults, and the user functions. */
sql_default_value:
    sql_constant
  | sql_minus sql_number
  | NULL                           { sql_word($1.s); }
  | sql_user
  ;

sql_user:
    USER                           { sql_word($1.s); }
  | SYSTEM_USER                    { sql_user_function($1.s); }
  | SESSION_USER                   { sql_user_function($1.s); }
  | CURRENT_USER                   { sql_user_function($1.s); }
  | INITIAL_USER                   { sql_user_function($1.s); }
  | dollar_name
  ;

sql_minus:
    OP_MINUS                       { sql_op(" -"); }
  ;

sql_constant:
    sql_number
  | SCONST                         { sql_string($1.s); }
  | HEXCONST                       { sql_word($1.s); }
  ;

sql_number:
    INTCONST                       { sql_word($1.s); }
  | DECCONST                       { sql_word($1.s); }
  | FLOATCONST                     { sql_word($1.s); }
  ;

/* The options after WITH. */
with_options:
    with_option                    { copy_with_end(); }
  | with_options sql_comma with_option   { copy_with_end(); }
  ;

with_option:
    with_option_name
  | with_option_name NAME          { sql_word($2.s); }
  | with_option_name with_equal with_value
  | host_variable                  { sql_host_condition(); }
  ;

with_option_name:
    NAME                           { sql_word($1.s); copy_with_name($1.s); }
  | TABLE                          { sql_word($1.s); }
  | ROLLBACK                       { sql_word($1.s); }
  | GRANT                          { sql_word($1.s); }
  | UPDATE                         { sql_word($1.s); }
  | GROUP                          { sql_word($1.s); }
  | KEY                            { sql_word($1.s); }
  | CHECK                          { sql_word($1.s); }
  | INDEX                          { sql_word($1.s); }
  ;

with_equal:
    OP_EQ                          { sql_op($1.s); }
  ;

with_value:
    with_unique_opt with_simple_value
  | NULL                           { sql_word($1.s); }
  | ALL                            { sql_word($1.s); }
  | TABLE                          { sql_word($1.s); }
  | CONTINUE                       { sql_word($1.s); }
  | KEY                            { sql_word($1.s); }
  | sql_open with_items sql_close
  ;

with_unique_opt:
    %empty
  | UNIQUE                         { sql_word($1.s); }
  ;

with_simple_value:
    with_word_value                { copy_with_value($1.s, T_NONE); }
  | with_word_value sql_dot with_word_value
  | SCONST                         { sql_string($1.s); }
  | INTCONST                       { sql_word($1.s); copy_with_value($1.s, T_INT); }
  | DQSTRING                       { sql_dq_name($1.s); copy_with_value($1.s, T_NONE); }
  ;

with_word_value:
    NAME                           { sql_word($1.s); }
  ;

with_items:
    with_item
  | with_items sql_comma with_item
  ;

with_item:
    with_item_value
  | with_item_value NAME           { sql_sort($2.s); }
  ;

with_item_value:
    NAME                           { sql_word($1.s); }
  | SCONST                         { sql_string($1.s); }
  | ALL                            { sql_word($1.s); }
  | KEY                            { sql_word($1.s); }
  | host_variable                  { sql_host_condition(); }
  ;
