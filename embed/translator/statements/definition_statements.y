/* The grammar of the SQL statements list and of the transaction,
 * savepoint, CREATE TABLE and DROP statements. Part of the grammar that
 * esql.y heads. */

/* ==== SQL statements ==== */

sql_statement:
    transaction_statement
  | savepoint_statement
  | set_transaction_statement
  | create_table_statement
  | drop_statement
  | alter_group_statement
  | grant_statement
  | set_statement
  | create_view_statement
  | create_index_statement
  | raise_dbevent_statement
  | refused_statement
  | object_statement
  | security_alarm_statement
  | create_procedure_statement
  | drop_procedure_statement
  | copy_statement
  | administration_statement
  | insert_statement
  | update_statement
  | delete_statement
  | prepare_statement
  | describe_statement
  | execute_procedure_statement
  | direct_statement
  ;

/* ---- Transactions ---- */

transaction_statement:
    commit_word work_opt           { tx_work($2.s, "COMMIT"); tx_statement(3); }
  | rollback_word work_opt
        { gr_statement_start(GR_K_CALLS, $1.s, nullptr); tx_work($2.s, "ROLLBACK"); tx_statement(2); }
  | rollback_word work_opt TO      { tx_to_savepoint($1.s, $2.s); } savepoint_name
  | abort_word                     { gr_statement_start(GR_K_CALLS, $1.s, nullptr); tx_warn_old($1.s); tx_statement(2); }
  | abort_word TO                  { tx_to_savepoint($1.s, nullptr); } savepoint_name
  | BEGIN_TRANSACTION              { gr_statement_start(GR_K_CALLS, $1.s, nullptr); tx_warn_old($1.s); tx_statement(0); }
  | END_TRANSACTION                { gr_statement_start(GR_K_CALLS, $1.s, nullptr); tx_warn_old($1.s); tx_statement(1); }
  | prepare_to_commit WITH tpc_high tpc_equal tpc_value tpc_comma tpc_low tpc_equal tpc_value   { tx_tpc_end(); }
  ;

commit_word:
    COMMIT                         { gr_statement_start(GR_K_CALLS, $1.s, nullptr); }
  ;

/* ROLLBACK and ABORT start when the parser knows whether a savepoint
 * follows, which makes them text statements. */
rollback_word:
    ROLLBACK
  ;

abort_word:
    ABORT
  ;

/* The value is the word after COMMIT or ROLLBACK, null for none. */
work_opt:
    %empty                         { $$.s = nullptr; }
  | NAME
  ;

savepoint_name:
    sql_integer
  | sql_name
  ;

prepare_to_commit:
    PREPARE TO COMMIT              { tx_tpc_start(); }
  ;

tpc_high:
    NAME                           { tx_tpc_word($1.s, "highdxid"); }
  ;

tpc_low:
    NAME                           { tx_tpc_word($1.s, "lowdxid"); }
  ;

tpc_equal:
    OP_EQ
  ;

tpc_comma:
    OP_COMMA
  ;

tpc_value:
    INTCONST                       { tx_tpc_integer($1.s); }
  | host_variable                  { tx_tpc_host(); }
  ;

/* ---- SAVEPOINT, SET TRANSACTION ---- */

savepoint_statement:
    SAVEPOINT                      { gr_statement_start(GR_K_TEXT, $1.s, nullptr); stmt_flags(1, 1, "SAVEPOINT"); }
        savepoint_name
  ;

set_transaction_statement:
    SET_TRANSACTION                { gr_statement_start(GR_K_TEXT, $1.s, nullptr); } transaction_modes
  ;

transaction_modes:
    transaction_mode
  | transaction_modes sql_comma transaction_mode
  ;

transaction_mode:
    ISOLATION_LEVEL                { sql_word($1.s); } isolation_level
  | READ_ONLY                      { sql_word($1.s); }
  | READ_WRITE                     { sql_word($1.s); }
  ;

isolation_level:
    read_word UNCOMMITTED          { sql_word($2.s); }
  | read_word COMMITTED            { sql_word($2.s); }
  | REPEATABLE READ                { sql_word($1.s); sql_word($2.s); }
  | SERIALIZABLE                   { sql_word($1.s); }
  ;

read_word:
    READ                           { sql_word($1.s); }
  ;

/* ---- CREATE TABLE ---- */

create_table_statement:
    create_table_start create_table_target create_table_body
  ;

create_table_start:
    CREATE TABLE                   { txt_start($1.s, $2.s, 0, 1, "CREATE TABLE"); ct_start(); }
  ;

create_table_target:
    table_name
  | sql_name location_colon table_name
  | session_table
  ;

location_colon:
    OP_COLON                       { ct_location(); }
  ;

create_table_body:
    create_table_columns
  | create_table_columns create_table_with with_options
  | create_table_source
  | create_table_source create_table_with with_options
  ;

/* CREATE TABLE ... AS fullselect, with or without its columns. */
create_table_source:
    create_as_word fullselect
  | create_table_columns create_as_word fullselect
  | sql_column_list create_as_word fullselect
  ;

create_as_word:
    AS                             { sql_word($1.s); flag_warn(E_EQ0506_CLAUSE_NOT_ENTRY, "AS SELECT", "CREATE TABLE"); }
  ;

fullselect:
    inner_select select_head table_expression union_tail   { qry_table_end(); }
  ;

create_table_with:
    WITH                           { ct_with(); }
  ;

create_table_columns:
    sql_open table_elements sql_close   { ct_columns_end($2.i); }
  ;

/* The value ORs the columns' masks. */
table_elements:
    column_definition
  | table_elements sql_comma table_element   { $$.i = $1.i | $3.i; }
  ;

table_element:
    column_definition
  | table_constraint               { $$.i = 0; }
  ;

/* The value is the column's mask (CREATE TABLE flags). */
column_definition:
    sql_name column_type column_length_opt column_options_opt
        { $$.i = ct_column($2.s, gr->gr_mode, static_cast<int32_t>($3.i), static_cast<int32_t>($4.i)); }
  ;

/* The value is the first type word; gr_mode counts the words. */
column_type:
    NAME                           { sql_word($1.s); gr->gr_mode = 1; }
  | NAME NAME                      { sql_word($1.s); sql_word($2.s); gr->gr_mode = 2; }
  ;

/* The value is 1 when a length was given. */
column_length_opt:
    %empty                         { $$.i = 0; }
  | column_length                  { $$.i = 1; }
  ;

column_length:
    sql_open sql_integer sql_close
  | sql_open sql_integer sql_comma sql_integer sql_close
  ;

/* The value ORs the options' bits. */
column_options_opt:
    %empty                         { $$.i = 0; }
  | column_options
  ;

column_options:
    column_option
  | column_options column_option   { $$.i = $1.i | $2.i; }
  ;

column_option:
    not_word NULL                  { sql_word($2.s); $$.i = 0; }
  | NULL                           { sql_word($1.s); $$.i = 0; }
  | with_word_in_column NULL       { sql_word($2.s); $$.i = CT_WITH_NULL; }
  | not_word DEFAULT               { sql_word($2.s); $$.i = CT_NOT_DEFAULT; }
  | with_word_in_column DEFAULT    { sql_word($2.s); $$.i = CT_WITH_DEFAULT; }
  | default_word sql_default_value { $$.i = CT_DEFAULT_VALUE; }
  | with_word_in_column NAME       { $$.i = ct_system_word($2.s, 1); }
  | not_word NAME                  { $$.i = ct_system_word($2.s, 0); }
  | UNIQUE                         { sql_word($1.s); $$.i = 0; }
  | primary_key                    { $$.i = 0; }
  | references_clause              { $$.i = 0; }
  | constraint_name                { $$.i = 0; }
  ;

not_word:
    NOT                            { sql_word($1.s); }
  ;

with_word_in_column:
    WITH                           { sql_word($1.s); }
  ;

default_word:
    DEFAULT                        { sql_word($1.s); }
  ;

primary_key:
    PRIMARY KEY                    { sql_word($1.s); sql_word($2.s); }
  ;

references_clause:
    references_word table_name
  | references_word table_name sql_column_list
  ;

references_word:
    REFERENCES                     { sql_word($1.s); }
  ;

constraint_name:
    CONSTRAINT                     { sql_word($1.s); } sql_name
  ;

table_constraint:
    constraint_body
  | constraint_name constraint_body
  ;

constraint_body:
    check_word search_condition
  | unique_word sql_column_list
  | primary_key sql_column_list
  | foreign_key sql_column_list references_clause
  ;

unique_word:
    UNIQUE                         { sql_word($1.s); }
  ;

check_word:
    CHECK                          { sql_word($1.s); }
  ;

foreign_key:
    FOREIGN KEY                    { sql_word($1.s); sql_word($2.s); }
  ;

/* ---- DROP ---- */

drop_statement:
    drop_start drop_targets
  | drop_start drop_targets drop_with with_options
  ;

drop_start:
    DROP                           { drop_start(nullptr); }
  | DROP TABLE                     { drop_start($2.s); }
  | DROP VIEW                      { drop_start($2.s); }
  | DROP INDEX                     { drop_start($2.s); }
  ;

drop_with:
    WITH                           { drop_with(); }
  ;

drop_targets:
    drop_target
  | drop_targets sql_comma drop_target
  ;

drop_target:
    table_name
  | session_table
  ;
