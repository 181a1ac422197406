/* The grammar of the run-time statements: CONNECT, DISCONNECT, DECLARE
 * TABLE and statement names, WHENEVER, CALL, the item statements and the
 * others. Part of the grammar that esql.y heads. */

/* ==== Run-time statements ==== */

/* The value is 1 when the statement ends with the WHENEVER tests. */
runtime_statement:
    connect_statement              { $$.i = 1; }
  | disconnect_statement           { $$.i = 1; }
  | declare_statement              { $$.i = 0; }
  | whenever_statement             { $$.i = 0; }
  | call_statement                 { $$.i = 1; }
  | set_connection_statement       { $$.i = 0; }
  | set_sql_statement              { $$.i = 0; }
  | inquire_sql_statement          { $$.i = 0; }
  | get_data_statement             { $$.i = 1; }
  | put_data_statement             { $$.i = 1; }
  | get_dbevent_statement          { $$.i = 1; }
  | copy_sqlerror_statement        { $$.i = 0; }
  | printf_statement               { $$.i = 0; }
  ;

/* ---- CONNECT ---- */

connect_statement:
    connect_word connect_to_opt connect_value connect_clauses connect_end
  ;

connect_word:
    CONNECT                        { conn_start($1.s); }
  ;

connect_to_opt:
    %empty
  | TO
  ;

connect_clauses:
    connect_as_opt connect_session_opt connect_identified_opt connect_remote_opt
        connect_password_opt connect_options_opt
  ;

connect_as_opt:
    %empty
  | AS                             { conn_group(); } connect_name   { conn_as(); }
  ;

connect_name:
    SCONST                         { val_string($1.s); }
  | host_variable                  { val_host(); }
  ;

connect_session_opt:
    %empty
  | SESSION                        { conn_group(); } value_number   { conn_session(); }
  ;

connect_identified_opt:
    %empty
  | IDENTIFIED BY                  { conn_group(); } connect_value  { conn_user(); }
  ;

connect_remote_opt:
    %empty
  | REMOTE_SYSTEM_USER OP_EQ       { conn_flag("-remote_system_user"); } connect_value
        REMOTE_SYSTEM_PASSWORD OP_EQ { conn_flag("-remote_system_password"); } connect_value
  ;

connect_password_opt:
    %empty
  | DBMS_PASSWORD OP_EQ            { conn_flag("-dbms_password"); } connect_value
  ;

connect_options_opt:
    %empty
  | NAME OP_EQ                     { conn_options_word($1.s); } connect_values
  ;

connect_values:
    connect_value
  | connect_values OP_COMMA connect_value
  ;

/* A value (value form of the run-time statements). */
connect_value:
    NAME                           { val_string($1.s); }
  | SCONST                         { val_string($1.s); }
  | DQSTRING                       { val_dq_name($1.s); }
  | host_variable                  { val_host(); }
  ;

/* A number (number form of the run-time statements). */
value_number:
    INTCONST                       { val_integer("", $1.s); }
  | OP_MINUS INTCONST              { val_integer("-", $2.s); }
  | OP_PLUS INTCONST               { val_integer("", $2.s); }
  | DECCONST                       { val_not_integer($1.s); }
  | FLOATCONST                     { val_not_integer($1.s); }
  | host_variable                  { val_host_integer(); }
  ;

connect_end:
    %empty                         { conn_connect(); }
  | connect_with_word connect_parms  { conn_with_end(); }
  ;

connect_with_word:
    WITH                           { conn_with(); }
  ;

connect_parms:
    connect_parm
  | connect_parms OP_COMMA connect_parm
  | host_variable                  { conn_parm_lone_host(); }
  ;

connect_parm:
    connect_parm_name OP_EQ connect_parm_value
  ;

connect_parm_name:
    NAME                           { conn_parm_name($1.s); }
  ;

connect_parm_value:
    NAME                           { conn_parm_string($1.s); }
  | SCONST                         { conn_parm_string($1.s); }
  | INTCONST                       { conn_parm_integer("", $1.s); }
  | OP_MINUS INTCONST              { conn_parm_integer("-", $2.s); }
  | host_variable                  { conn_parm_host(); }
  ;

/* ---- DISCONNECT ---- */

disconnect_statement:
    disconnect_word disconnect_target   { disc_end(); }
  ;

disconnect_word:
    DISCONNECT                     { disc_start($1.s); }
  ;

disconnect_target:
    %empty
  | CURRENT
  | ALL                            { disc_session(1); }
  | SESSION value_number           { disc_session(0); }
  | disconnect_name                { disc_name(); }
  ;

disconnect_name:
    SCONST                         { val_string($1.s); }
  | host_variable                  { val_host(); }
  ;

/* ---- DECLARE TABLE and DECLARE STATEMENT ---- */

declare_statement:
    declare_keyword declare_table_tail   { decl_table_end(); }
  | declare_keyword declare_names NAME   { decl_statement_word($3.s); }
  | declare_keyword cursor_name CURSOR FOR   { cur_declare_start($2.s); } cursor_source   { cur_declare_end(); qry_reset(); }
  ;

declare_keyword:
    DECLARE                        { decl_start($1.s); }
  ;

declare_names:
    declared_name
  | declare_names OP_COMMA declared_name
  ;

declared_name:
    NAME
  | NAME OP_DOT NAME
  ;

declare_table_tail:
    declared_name TABLE OP_LPAREN declared_columns OP_RPAREN
  ;

declared_columns:
    column_definition
  | declared_columns OP_COMMA column_definition
  ;

/* ---- WHENEVER ---- */

whenever_statement:
    whenever_word whenever_condition whenever_action
  ;

whenever_word:
    WHENEVER                       { wh_start(); }
  ;

whenever_condition:
    NAME                           { wh_condition(nullptr, $1.s); }
  | NOT NAME                       { wh_condition($1.s, $2.s); }
  ;

whenever_action:
    CONTINUE                       { wh_action(ESQ_CONTINUE, nullptr); }
  | STOP                           { wh_action(ESQ_STOP, nullptr); }
  | NAME TO whenever_label         { wh_action(ESQ_GOTO, $3.s); }
  | GOTO whenever_label            { wh_action(ESQ_GOTO, $2.s); }
  | CALL whenever_label            { wh_action(ESQ_CALL, $2.s); }
  ;

whenever_label:
    NAME
  | OP_COLON NAME                  { $$ = $2; }
  | SCONST
  ;

/* ---- CALL, the item statements and the other run-time statements ---- */

/* CALL subsystem (param = value, ...). */
call_statement:
    call_word connect_value call_open call_parameters OP_RPAREN   { call_end(); }
  ;

call_word:
    CALL                           { call_start($1.s); }
  ;

call_open:
    OP_LPAREN                      { call_subsystem(); }
  ;

call_parameters:
    call_parameter
  | call_parameters OP_COMMA call_parameter
  ;

call_parameter:
    call_parameter_name OP_EQ connect_value   { call_parameter_end(); }
  ;

call_parameter_name:
    NAME                           { call_parameter($1.s); }
  | TABLE                          { call_parameter($1.s); }
  | COMMAND                        { call_parameter($1.s); }
  ;

/* SET CONNECTION { string | variable }: the SET_SQL item connection_name. */
set_connection_statement:
    SET_CONNECTION                 { setconn_start($1.s); } set_connection_value
        { itm_add(); itm_end(ITEM_SET_SQL); }
  ;

set_connection_value:
    SCONST                         { itm_constant($1.s, T_CHAR); }
  | host_variable                  { ref_no_indicator(); itm_host(); }
  ;

/* SET_SQL (item = value, ...) and PUT DATA (item = value, ...). */
set_sql_statement:
    SET_SQL                        { itm_start(ITEM_SET_SQL, $1.s); }
        OP_LPAREN value_items OP_RPAREN   { itm_end(ITEM_SET_SQL); }
  ;

put_data_statement:
    PUT_DATA                       { itm_start(ITEM_PUT_DATA, $1.s); }
        OP_LPAREN value_items OP_RPAREN   { itm_end(ITEM_PUT_DATA); }
  ;

value_items:
    value_item
  | value_items OP_COMMA value_item
  ;

value_item:
    item_word OP_EQ item_value     { itm_add(); }
  ;

item_word:
    NAME                           { itm_word($1.s); }
  | SESSION                        { itm_word($1.s); }
  ;

item_value:
    INTCONST                       { itm_constant($1.s, T_INT); }
  | OP_MINUS INTCONST              { itm_signed("-", $2.s); }
  | OP_PLUS INTCONST               { itm_signed("", $2.s); }
  | FLOATCONST                     { itm_constant($1.s, T_FLOAT); }
  | SCONST                         { itm_constant($1.s, T_CHAR); }
  | NAME                           { itm_constant($1.s, T_NONE); }
  | host_variable indicator_opt    { itm_host(); }
  ;

/* INQUIRE_SQL (target = item, ...) and GET DATA (target = item, ...)
 * [WITH MAXLENGTH = number]. */
inquire_sql_statement:
    INQUIRE_SQL                    { itm_start(ITEM_INQUIRE_SQL, $1.s); }
        OP_LPAREN target_items OP_RPAREN   { itm_end(ITEM_INQUIRE_SQL); }
  ;

get_data_statement:
    GET_DATA                       { itm_start(ITEM_GET_DATA, $1.s); }
        OP_LPAREN target_items OP_RPAREN get_data_with_opt   { itm_end(ITEM_GET_DATA); }
  ;

target_items:
    target_item
  | target_items OP_COMMA target_item
  ;

target_item:
    item_target OP_EQ item_word    { itm_add(); }
  ;

item_target:
    host_variable indicator_opt    { itm_target(); }
  ;

get_data_with_opt:
    %empty
  | WITH NAME OP_EQ                { itm_maxlength_word($2.s); } get_data_length
  ;

get_data_length:
    INTCONST                       { itm_maxlength_integer($1.s); }
  | FLOATCONST                     { itm_maxlength_not_integer($1.s); }
  | DECCONST                       { itm_maxlength_not_integer($1.s); }
  | host_variable                  { itm_maxlength_host(); }
  ;

/* ENDDATA, the end of a large-object data handler's transfer. */
enddata_statement:
    ENDDATA                        { lo_end_data($1.s); }
  ;

/* GET DBEVENT [WITH WAIT = number | WITH WAIT | WITH NOWAIT]. */
get_dbevent_statement:
    GET_DBEVENT                    { event_start($1.s); } get_dbevent_wait   { event_end(); }
  ;

get_dbevent_wait:
    %empty                         { event_wait(nullptr); }
  | WITH NAME                      { event_wait($2.s); }
  | WITH NAME OP_EQ                { event_wait_number($2.s); } value_number
  ;

/* COPY SQLERROR [INTO] variable [WITH length]: the length is read and not
 * used. */
copy_sqlerror_statement:
    COPY NAME                      { if (copy_error_start($1.s, $2.s) == 0) YYERROR; }
        copy_into copy_target copy_length_opt
  ;

copy_into:
    %empty                         { copy_error_no_into(); }
  | INTO
  ;

copy_target:
    host_variable                  { copy_error_target(); }
  ;

copy_length_opt:
    %empty
  | WITH INTCONST
  | WITH host_variable
  ;

/* ZRPRINTF (argument, ...). */
printf_statement:
    ZRPRINTF                       { printf_start($1.s); } OP_LPAREN printf_arguments OP_RPAREN   { printf_end(); }
  ;

printf_arguments:
    printf_argument
  | printf_arguments OP_COMMA printf_argument
  ;

printf_argument:
    INTCONST                       { val_integer("", $1.s); }
  | OP_MINUS INTCONST              { val_integer("-", $2.s); }
  | SCONST                         { val_string($1.s); }
  | host_variable                  { printf_host(); }
  ;
