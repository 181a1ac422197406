/* The grammar of queries and data changes: SELECT, table expressions,
 * INSERT, UPDATE and DELETE. Part of the grammar that esql.y heads. */

/* ==== Queries and data changes ==== */

/* The value of an expression is its form: the column's name for a plain
 * column reference, an empty text for a computed expression, null for a
 * constant. */

/* ---- SELECT ---- */

select_statement:
    select_start select_head into_part table_expression union_tail order_part
  ;

select_start:
    SELECT                         { qry_select_start(nullptr, $1.s); }
  | REPEAT SELECT                  { qry_select_start($1.s, $2.s); }
  ;

/* A singleton, or the loop of a BEGIN block. */
select_end:
    %empty                         { qry_singleton(); }
  | select_loop_begin select_loop_body select_loop_end
  ;

select_loop_begin:
    BEGIN                          { qry_loop_prefix($1.s); } terminator   { qry_loop_begin(); }
  ;

select_loop_body:
    %empty
  | select_loop_body program_element   { gr->gr_func = 0; gr_mechanism(3); }
  ;

select_loop_end:
    END                            { qry_loop_prefix($1.s); } terminator   { qry_loop_end(); }
  ;

endselect_statement:
    ENDSELECT                      { qry_endselect($1.s); }
  ;

select_head:
    select_quantifier result_columns
  ;

select_quantifier:
    %empty
  | ALL                            { sql_word($1.s); }
  | DISTINCT                       { sql_word($1.s); cur_branch_distinct(); }
  ;

subquery_quantifier:
    %empty
  | ALL                            { sql_word($1.s); }
  | DISTINCT                       { sql_word($1.s); cur_subquery_distinct(); }
  ;

result_columns:
    OP_STAR                        { qry_star(); }
  | result_column_list
  ;

result_column_list:
    result_column
  | result_column_list sql_comma result_column
  ;

result_column:
    expression                     { qry_result_column($1.s, nullptr); }
  | expression sql_name            { qry_result_column($1.s, $2.s); }
  | expression as_word sql_name    { qry_result_column($1.s, $3.s); }
  | sql_name result_equal expression   { qry_result_column($3.s, $1.s); }
  | sql_name sql_dot star_word     { qry_wild_column($1.s); }
  ;

as_word:
    AS                             { sql_word($1.s); flag_warn(E_EQ0506_CLAUSE_NOT_ENTRY, "<result_column_name AS>", "SELECT"); }
  ;

result_equal:
    OP_EQ                          { sql_op($1.s); flag_warn(E_EQ0506_CLAUSE_NOT_ENTRY, "<= result_column_name>", "SELECT"); }
  ;

star_word:
    OP_STAR                        { sql_word($1.s); }
  ;

into_part:
    %empty                         { if (qry_no_into() != 0) YYERROR; }
  | INTO into_targets
  ;

into_targets:
    into_target
  | into_targets OP_COMMA into_target
  ;

into_target:
    host_target                    { qry_target(); }
  | NAME                           { qry_bare_target($1.s); }
  ;

/* A host variable or DATAHANDLER with its indicator, on the record list. */
host_target:
    host_variable host_entry indicator_opt
  | handler_entry indicator_opt
  ;

host_entry:
    %empty                         { $$.i = ref_list_entry(); }
  ;

handler_entry:
    DATAHANDLER OP_LPAREN handler_name handler_arguments OP_RPAREN   { qry_handler($3.s, $4.s); }
  ;

handler_name:
    NAME
  | FUNCTION_NAME
  ;

handler_arguments:
    OP_LPAREN                      { GR_NO_LOOKAHEAD(); $$.s = ref_arguments(); }
  ;

indicator_opt:
    %empty                         { ref_no_indicator(); }
  | indicator_colon host_reference
        { if (ref_end(yychar, static_cast<int32_t>($2.i)) != 0) yyclearin; ref_indicator_end(); }
  | INDICATOR indicator_colon host_reference
        { if (ref_end(yychar, static_cast<int32_t>($3.i)) != 0) yyclearin; ref_indicator_end(); }
  ;

indicator_colon:
    OP_COLON                       { GR_NO_LOOKAHEAD(); ref_indicator_begin(); }
  ;

/* ---- Table expressions ---- */

table_expression:
    from_part where_part group_part having_part
  ;

from_part:
    %empty                         { qry_no_from(); }
  | from_word from_items
  ;

from_word:
    FROM                           { qry_from($1.s); }
  ;

from_items:
    from_item
  | from_items sql_comma from_item
  ;

from_item:
    table_reference
  | from_item join_kind join_word table_reference join_on_opt
  ;

join_kind:
    %empty
  | INNER                          { sql_word($1.s); }
  | FULL                           { sql_word($1.s); }
  | LEFT                           { sql_word($1.s); }
  | RIGHT                          { sql_word($1.s); }
  ;

join_word:
    JOIN                           { qry_join($1.s); }
  ;

join_on_opt:
    %empty
  | on_word search_condition
  ;

/* The value is the table's text, without its correlation name. */
table_reference:
    table_name                     { qry_table($1.s); }
  | table_name sql_name            { qry_table($1.s); qry_correlation($2.s); }
  | session_table                  { qry_table($1.s); }
  | session_table sql_name         { qry_table($1.s); qry_correlation($2.s); }
  ;

where_part:
    %empty
  | where_word search_condition
  | where_word host_variable       { qry_host_condition(); }
  ;

where_word:
    WHERE                          { qry_where($1.s); }
  ;

group_part:
    %empty
  | GROUP BY                       { qry_group($1.s, $2.s); } group_columns
  ;

group_columns:
    column_reference
  | group_columns sql_comma column_reference
  ;

having_part:
    %empty
  | having_word search_condition
  ;

having_word:
    HAVING                         { qry_having($1.s); }
  ;

union_tail:
    %empty
  | union_tail union_word union_quantifier union_branch
  ;

union_word:
    UNION                          { qry_union($1.s); }
  ;

union_quantifier:
    %empty
  | ALL                            { sql_word($1.s); }
  | DISTINCT                       { sql_word($1.s); }
  ;

union_branch:
    inner_select select_head table_expression   { qry_table_end(); }
  | sql_open union_branch sql_close
  ;

inner_select:
    SELECT                         { qry_inner_select($1.s); }
  ;

order_part:
    %empty
  | ORDER BY                       { qry_order($1.s, $2.s); } order_items
  ;

order_items:
    order_item
  | order_items sql_comma order_item
  ;

order_item:
    order_key
  | order_key NAME                 { sql_sort($2.s); }
  ;

order_key:
    column_reference
  | sql_integer
  ;

/* A subquery; its value is 1 when it has GROUP BY or HAVING. */
subquery:
    sql_open inner_select subquery_quantifier expression table_expression sql_close
        { $$.i = qry_table_end(); cond_subquery_end(static_cast<int32_t>($$.i)); cur_subquery_end(); }
  ;

/* ---- INSERT ---- */

insert_statement:
    insert_start into_word table_name insert_columns insert_source   { cond_repeat_values(); }
  ;

insert_start:
    INSERT                         { qry_change_start(nullptr, $1.s, "REPEATED INSERT"); }
  | REPEAT INSERT                  { qry_change_start($1.s, $2.s, "REPEATED INSERT"); }
  ;

into_word:
    INTO                           { sql_word($1.s); }
  ;

insert_columns:
    %empty
  | sql_column_list
  ;

insert_source:
    values_word sql_open insert_values sql_close   { qry_values_end(); }
  | inner_select select_head table_expression union_tail   { qry_table_end(); }
  ;

values_word:
    VALUES                         { sql_word($1.s); qry_values_begin(); }
  ;

insert_values:
    insert_value
  | insert_values sql_comma insert_value
  ;

insert_value:
    expression                     { qry_value_end(); }
  ;

/* ---- UPDATE ---- */

update_statement:
    update_start table_reference update_from set_word set_items update_where   { cond_repeat_values(); }
  ;

update_where:
    where_part
  | WHERE CURRENT OF cursor_name   { qry_update_current($1.s, $2.s, $3.s, $4.s); }
  ;

update_start:
    UPDATE                         { qry_change_start(nullptr, $1.s, "REPEATED UPDATE"); }
  | REPEAT UPDATE                  { qry_change_start($1.s, $2.s, "REPEATED UPDATE"); }
  ;

update_from:
    %empty
  | update_from_word from_items
  ;

update_from_word:
    FROM                           { qry_update_from($1.s); }
  ;

set_word:
    SET                            { sql_word($1.s); }
  ;

set_items:
    set_item
  | set_items sql_comma set_item
  ;

set_item:
    sql_name set_equal expression
  ;

set_equal:
    OP_EQ                          { sql_op($1.s); }
  ;

/* ---- DELETE ---- */

delete_statement:
    delete_start delete_from delete_table delete_tail   { cond_repeat_values(); }
  ;

delete_start:
    DELETE                         { qry_delete_word(nullptr, $1.s); }
  | REPEAT DELETE                  { qry_delete_word($1.s, $2.s); }
  ;

delete_from:
    %empty                         { qry_delete_from(0); }
  | FROM                           { qry_delete_from(1); }
  ;

/* The table, collected before the statement starts; its names get the
 * checks of every other table name. */
delete_table:
    delete_name                    { qry_delete_table($1.s); }
  | delete_name OP_DOT delete_name { qry_delete_table(qry_joined($1.s, ".", $3.s)); }
  | OP_DOLLAR NAME OP_DOT delete_name
        { sql_dollar_name($2.s); qry_delete_table(qry_joined(qry_joined("", "$", $2.s), ".", $4.s)); }
  | SESSION OP_DOT delete_name     { qry_delete_table(qry_joined($1.s, ".", $3.s)); }
  ;

delete_name:
    NAME                           { ident_check($1.s); $$ = $1; }
  ;

delete_tail:
    %empty                         { qry_delete_searched(); }
  | delete_correlation
  | delete_correlation where_word delete_condition
  | delete_where delete_condition
  | WHERE CURRENT OF cursor_name   { qry_delete_current($4.s); }
  ;

delete_correlation:
    NAME                           { qry_delete_searched(); sql_name($1.s); }
  ;

delete_where:
    WHERE                          { qry_delete_searched(); qry_where($1.s); }
  ;

delete_condition:
    search_condition
  | host_variable                  { qry_host_condition(); }
  ;
