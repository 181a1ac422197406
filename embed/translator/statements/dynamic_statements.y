/* The grammar of dynamic SQL and database procedure calls: PREPARE,
 * DESCRIBE, EXECUTE and EXECUTE PROCEDURE. Part of the grammar that esql.y
 * heads. */

/* ---- Dynamic SQL and database procedure calls ---- */

/* A statement or procedure name: name or owner.name as one text. */
dynamic_name:
    NAME
  | NAME OP_DOT NAME               { $$.s = qry_joined($1.s, ".", $3.s); }
  ;

/* A statement name, pushed as the next argument. */
statement_name:
    dynamic_name                   { dyn_name($1.s); }
  | host_variable                  { val_host(); }
  ;

/* A query string, pushed as the next argument. */
dynamic_query:
    SCONST                         { dyn_query_string($1.s); }
  | host_variable                  { val_host(); }
  ;

/* A descriptor: [:] [&] [*...] name [. name | -> name ...], its text. */
descriptor_name:
    descriptor_path
  | OP_COLON descriptor_path       { $$ = $2; }
  ;

descriptor_path:
    descriptor_members
  | OP_AMPERSAND descriptor_path   { $$.s = qry_joined("", $1.s, $2.s); }
  | OP_STAR descriptor_path        { $$.s = qry_joined("", $1.s, $2.s); }
  ;

descriptor_members:
    NAME
  | descriptor_members OP_DOT NAME     { $$.s = qry_joined($1.s, $2.s, $3.s); }
  | descriptor_members OP_ARROW NAME   { $$.s = qry_joined($1.s, $2.s, $3.s); }
  ;

/* USING [DESCRIPTOR] descriptor; the value is the descriptor's text. */
using_descriptor:
    USING descriptor_name          { $$ = $2; }
  | USING DESCRIPTOR descriptor_name   { $$ = $3; }
  ;

/* The value is the USING NAMES code: 0 without the clause. */
using_names_opt:
    %empty                         { $$.i = 0; }
  | USING NAME                     { $$.i = dyn_using_names($2.s); }
  ;

/* PREPARE name [INTO descriptor [USING NAMES]] FROM query. */
prepare_statement:
    PREPARE                        { dyn_prepare_or_describe_start($1.s, "PREPARE"); }
        statement_name prepare_into FROM dynamic_query   { dyn_prepare_end(); }
  ;

prepare_into:
    %empty                         { dyn_descriptor(nullptr, 0); }
  | INTO descriptor_name using_names_opt   { dyn_descriptor($2.s, static_cast<int32_t>($3.i)); }
  ;

/* DESCRIBE name { INTO | USING DESCRIPTOR } descriptor [USING NAMES]. */
describe_statement:
    DESCRIBE                       { dyn_prepare_or_describe_start($1.s, "DESCRIBE"); }
        statement_name describe_into descriptor_name using_names_opt
        { dyn_descriptor($5.s, static_cast<int32_t>($6.i)); dyn_describe_end(); }
  ;

describe_into:
    INTO
  | USING DESCRIPTOR
  ;

/* EXECUTE name [USING values | USING DESCRIPTOR descriptor], and EXECUTE
 * IMMEDIATE query without result rows: they end with the sync-up. */
execute_statement:
    execute_word statement_name execute_using
  | execute_immediate dynamic_query   { dyn_immediate(); }
  ;

execute_word:
    EXECUTE                        { dyn_execute_start($1.s); }
  ;

execute_using:
    %empty                         { dyn_execute_plain(); }
  | USING DESCRIPTOR descriptor_name   { dyn_execute_descriptor($3.s); }
  | USING execute_values_start open_values
  ;

/* ZRsqExStmt comes before the values, which are those OPEN's USING list
 * takes. */
execute_values_start:
    %empty                         { dyn_execute_values(); }
  ;

execute_immediate:
    EXECUTE IMMEDIATE              { dyn_immediate_start($1.s, $2.s); }
  ;

/* EXECUTE IMMEDIATE query with result rows: a dynamic SELECT into targets
 * or a descriptor, as a singleton or a loop. */
dynamic_select:
    execute_immediate dynamic_query dynamic_targets
  ;

dynamic_targets:
    dynamic_into into_targets
  | using_descriptor               { dyn_immediate_select(); dyn_immediate_descriptor($1.s); }
  ;

dynamic_into:
    INTO                           { dyn_immediate_select(); }
  ;

/* EXECUTE PROCEDURE name [( ) | ( parameters ) | ( name = SESSION.table )
 * | USING [DESCRIPTOR] descriptor] [INTO :variable]. */
execute_procedure_statement:
    EXECUTE PROCEDURE dynamic_name   { exproc_start($1.s, $2.s, $3.s); }
        procedure_arguments procedure_result   { exproc_end(); }
  ;

procedure_arguments:
    %empty
  | OP_LPAREN OP_RPAREN
  | OP_LPAREN procedure_parameters OP_RPAREN   { exproc_list_end(); }
  | OP_LPAREN procedure_parameter_name OP_EQ SESSION OP_DOT NAME OP_RPAREN   { exproc_table($6.s); }
  | using_descriptor               { exproc_descriptor($1.s); }
  ;

procedure_parameters:
    procedure_parameter
  | procedure_parameters OP_COMMA procedure_parameter
  ;

procedure_parameter:
    procedure_parameter_name OP_EQ procedure_value
  ;

procedure_parameter_name:
    NAME                           { exproc_parameter($1.s); }
  ;

procedure_value:
    host_variable indicator_opt    { exproc_host_value(0); }
  | BYREF OP_LPAREN host_variable indicator_opt OP_RPAREN   { exproc_host_value(1); }
  | INTCONST                       { exproc_constant(T_INT, $1.s); }
  | OP_MINUS INTCONST              { exproc_constant(T_INT, qry_joined("", "-", $2.s)); }
  | FLOATCONST                     { exproc_constant(T_FLOAT, $1.s); }
  | OP_MINUS FLOATCONST            { exproc_constant(T_FLOAT, qry_joined("", "-", $2.s)); }
  | DECCONST                       { exproc_constant(T_FLOAT, $1.s); }
  | OP_MINUS DECCONST              { exproc_constant(T_FLOAT, qry_joined("", "-", $2.s)); }
  | SCONST                         { exproc_constant(T_CHAR, $1.s); }
  | NULL                           { exproc_null(); }
  ;

procedure_result:
    %empty
  | INTO host_variable             { exproc_into(); }
  ;

/* DIRECT CONNECT [WITH options], DIRECT DISCONNECT, DIRECT EXECUTE
 * IMMEDIATE { string | :variable } [WITH options]: text statements. */
direct_statement:
    DIRECT_CONNECT                 { txt_start($1.s, nullptr, 0, 1, "DIRECT CONNECT"); } text_with_opt
  | DIRECT_DISCONNECT              { txt_start($1.s, nullptr, 0, 1, "DIRECT DISCONNECT"); }
  | DIRECT_EXECUTE IMMEDIATE       { txt_start($1.s, $2.s, 0, 1, "DIRECT EXECUTE IMMEDIATE"); }
        direct_text text_with_opt
  ;

direct_text:
    SCONST                         { sql_string($1.s); }
  | host_variable                  { dyn_direct_host(); }
  ;
