/* The grammar of search conditions and expressions. Part of the grammar
 * that esql.y heads. */

/* ---- Search conditions ---- */

search_condition:
    boolean_term
  | search_condition or_word boolean_term
  ;

or_word:
    OR                             { sql_word($1.s); }
  ;

boolean_term:
    boolean_factor
  | boolean_term and_word boolean_factor
  ;

and_word:
    AND                            { sql_word($1.s); }
  ;

boolean_factor:
    boolean_primary
  | not_word boolean_factor
  ;

boolean_primary:
    predicate
  | sql_open search_condition sql_close
  ;

predicate:
    expression comparison expression escape_opt
  | expression comparison all_word subquery
  | expression comparison any_word subquery
  | expression comparison subquery     { cond_subquery_compared(); }
  | subquery comparison expression     { cond_subquery_compared(); }
  | expression between_word expression and_word expression
  | expression not_word between_word expression and_word expression
  | expression in_word sql_open expression_list sql_close
  | expression not_word in_word sql_open expression_list sql_close
  | expression in_word subquery
  | expression not_word in_word subquery
  | exists_word subquery
  | expression is_word NULL        { sql_word($3.s); }
  | expression is_word not_word NULL   { sql_word($4.s); }
  ;

comparison:
    OP_LT                          { cond_compare($1.s); }
  | OP_GT                          { cond_compare($1.s); }
  | OP_EQ                          { cond_compare($1.s); }
  | OP_LE                          { cond_compare($1.s); }
  | OP_GE                          { cond_compare($1.s); }
  | OP_NE                          { cond_compare($1.s); }
  | LIKE                           { sql_word($1.s); }
  | not_word LIKE                  { sql_word($2.s); }
  ;

escape_opt:
    %empty
  | escape_word SCONST             { sql_string($2.s); }
  | escape_word host_variable host_entry   { cond_character_host(); ref_no_indicator(); cond_host_value(); }
  ;

escape_word:
    ESCAPE                         { sql_word($1.s); }
  ;

between_word:
    BETWEEN                        { sql_word($1.s); }
  ;

in_word:
    IN                             { sql_word($1.s); }
  ;

exists_word:
    EXISTS                         { sql_word($1.s); cur_exists(); }
  ;

expression_list:
    expression
  | expression_list sql_comma expression
  ;

/* ---- Expressions ---- */

expression:
    term
  | expression add_operator term   { $$.s = ""; }
  ;

add_operator:
    OP_PLUS                        { cond_operator($1.s); }
  | OP_MINUS                       { cond_operator($1.s); }
  ;

term:
    factor
  | term multiply_operator factor  { $$.s = ""; }
  ;

multiply_operator:
    OP_STAR                        { cond_operator($1.s); }
  | OP_SLASH                       { cond_operator($1.s); }
  | OP_POWER                       { cond_operator($1.s); }
  ;

factor:
    primary
  | sign factor                    { $$.s = ""; }
  ;

sign:
    OP_MINUS                       { cond_operator(" -"); }
  | OP_PLUS                        { cond_operator(" +"); }
  ;

primary:
    column_reference               { if (cond_column($1.s) != 0) YYERROR; }
  | sql_constant                   { $$.s = nullptr; }
  | NULL                           { sql_word($1.s); $$.s = nullptr; }
  | USER                           { sql_word($1.s); $$.s = nullptr; }
  | SYSTEM_USER                    { sql_user_function($1.s); $$.s = nullptr; }
  | SESSION_USER                   { sql_user_function($1.s); $$.s = nullptr; }
  | CURRENT_USER                   { sql_user_function($1.s); $$.s = nullptr; }
  | INITIAL_USER                   { sql_user_function($1.s); $$.s = nullptr; }
  | host_target                    { cond_host_value(); $$.s = ""; }
  | notrim_word OP_LPAREN host_variable host_entry indicator_opt OP_RPAREN
        { cond_character_host(); cond_host_value(); $$.s = ""; }
  | function_call                  { $$.s = ""; }
  | aggregate                      { cur_aggregate(); $$.s = ""; }
  | sql_open expression sql_close  { $$.s = ""; }
  ;

notrim_word:
    NOTRIM                         { cond_notrim($1.s); }
  ;

/* The value is the column's own name, its last component. */
column_reference:
    sql_name
  | sql_name sql_dot sql_name      { $$ = $3; }
  | sql_name sql_dot sql_name sql_dot sql_name   { $$ = $5; }
  ;

function_call:
    function_name sql_open sql_close
  | function_name sql_open function_arguments sql_close
  ;

function_name:
    sql_name                       { cond_function($1.s); }
  | LEFT                           { sql_word($1.s); cond_function($1.s); }
  | RIGHT                          { sql_word($1.s); cond_function($1.s); }
  ;

function_arguments:
    expression
  | expression sql_comma expression
  | expression sql_comma expression sql_comma expression
  ;

aggregate:
    aggregate_name sql_open star_word sql_close
  | aggregate_name open_star sql_close
  | aggregate_name sql_open aggregate_quantifier expression sql_close
  | any_word sql_open aggregate_quantifier expression sql_close   { cond_any_aggregate(); }
  ;

/* "(*" is one token. */
open_star:
    OP_LPAREN_STAR                 { sql_op("("); sql_word("*"); }
  ;

aggregate_name:
    COUNT                          { sql_word($1.s); }
  | SUM                            { sql_word($1.s); }
  | AVG                            { sql_word($1.s); }
  | MIN                            { sql_word($1.s); }
  | MAX                            { sql_word($1.s); }
  ;

any_word:
    ANY                            { sql_word($1.s); }
  ;

aggregate_quantifier:
    %empty
  | ALL                            { sql_word($1.s); }
  | DISTINCT                       { sql_word($1.s); }
  ;
