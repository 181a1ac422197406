/* The grammar of the embedded statements: the program structure and the
 * framing every statement shares, the include statements, the declare
 * sections with their C declarations, host-variable references, the
 * common clauses of SQL text, the run-time statements and the definition
 * and transaction statements. Actions call the routines of
 * grammar_actions.h and statement_framing.cpp, which write the generated
 * code. Sections follow the families of statements, so later statements
 * extend their own section.
 *
 * The scanner's feedback: an action that changes how the next token is
 * scanned (the ":" of a host reference, a tag keyword, the "<" of INCLUDE,
 * raw text read for a declarator or an argument list) sits in a rule that
 * its state reduces by default, so it runs before the parser reads the
 * next token; such actions assert that no lookahead is held. */

%code top {
#include <cstdarg>
#include <cstdio>

/* The parser's trace follows the translator's switch (-y, $_yy), which is
 * copied in before each token is read, and goes to standard output. */
#define yydebug gr_parser_trace
#define YYFPRINTF gr_trace_print
static int gr_trace_print(FILE *stream, const char *format, ...) __attribute__((format(printf, 2, 3)));
}

%code requires {
#include "grammar_state.h"
}

%code {
#include <cassert>
#include <cstring>

#include "codegen/whenever.h"
#include "diagnostics.h"
#include "esq_state.h"
#include "flagger.h"
#include "grammar_actions.h"
#include "scan/scanner.h"
#include "statements/copy_statements.h"
#include "statements/dynamic_statements.h"
#include "statements/items.h"
#include "statements/procedure_bodies.h"
#include "statements/query_statements.h"
#include "statements/text_statements.h"

/* Yacc's stack depth: a deeper nesting is the fatal
 * E_EQ0240_STACK_OVERFLOW. */
#define YYINITDEPTH 150
#define YYMAXDEPTH 150

static int yylex();
static void yyerror(const char *message) { gr_parse_error(message); }

/* The token-trace program of the tests puts its scanning loop in the
 * parser's place. */
int yyparse() __attribute__((weak));

/* An action that changes how the next token is scanned, or reads the
 * scanner itself, runs before the parser holds a lookahead. */
#define GR_NO_LOOKAHEAD() assert(yychar == TK_YYEMPTY)
}

%define api.token.prefix {TK_}
%define api.value.type {GR_VALUE}
%define parse.trace
%initial-action { gr_parser_trace = gr_trace_switch(); }
%expect 0

/* Lexical classes. */
%token NAME SCONST INTCONST FLOATCONST DECCONST DQSTRING HEXCONST
%token QUOTE COMMENT OTHERCHAR
%token HOSTLINE      /* a run of host code, copied to the output as it is */
%token INCLUDE_EOF   /* the end of an included file */

/* Names the C declarations classify: typedef names, structure or union
 * tags, enum tags and host function names. */
%token TYPEDEF_NAME STRUCT_TAG ENUM_TAG FUNCTION_NAME

/* Operators; "!=", "<>" and "^=" are one terminal. */
%token OP_NE "!=" OP_HASH "#" OP_DOLLAR "$" OP_AMPERSAND "&"
%token OP_LPAREN "(" OP_LPAREN_STAR "(*" OP_RPAREN ")" OP_STAR "*"
%token OP_POWER "**" OP_PLUS "+" OP_COMMA "," OP_MINUS "-" OP_ARROW "->"
%token OP_DOT "." OP_SLASH "/" OP_COLON ":" TERMINATOR ";" OP_LT "<"
%token OP_LE "<=" OP_EQ "=" OP_GT ">" OP_GE ">=" OP_LBRACKET "["
%token OP_RBRACKET "]" OP_LBRACE "{" OP_RBRACE "}"

/* SQL and forms keywords. */
%token ABORT ACTIVATE ADD ADDFORM ALL AND ANY AS AT AUTHORIZATION AVG BEGIN
%token BETWEEN BREAKDISPLAY BY BYREF CALL CASCADE CHECK CLEAR CLEARROW CLOSE
%token COLUMN COMMAND COMMIT COMMITTED CONNECT CONSTRAINT CONTINUE COPY
%token COUNT CREATE CURRENT CURRENT_USER CURSOR DATAHANDLER DBMS_PASSWORD
%token DECLARE DEFAULT DELETE DELETEROW DESCRIBE DESCRIPTOR DISCONNECT
%token DISPLAY DISTINCT DOWN DROP END END_EXEC ENDDATA ENDDISPLAY ENDFORMS
%token ENDLOOP ENDSELECT ESCAPE EXCLUDING EXECUTE EXISTS FETCH FIELD
%token FINALIZE FOR FOREIGN FORMDATA FORMINIT FORMS FROM FULL GETFORM
%token GETOPER GETROW GLOBAL GOTO GRANT GROUP HAVING HELP HELP_FRS HELPFILE
%token IDENTIFIED IF IMMEDIATE IN INCLUDE INDEX INDICATOR INITIAL_USER
%token INITIALIZE INITTABLE INNER INQUIRE_FRS INQUIRE_SQL INSERT INSERTROW
%token INTEGRITY INTO IS JOIN KEY LEFT LIKE LOADTABLE MAX MENUITEM MESSAGE
%token MIN MODIFY NATURAL NEXT NOT NOTRIM NULL OF ON OPEN OR ORDER OUT
%token PERMIT PREPARE PRESERVE PRIMARY PRINT PRINTSCREEN PROCEDURE PROMPT
%token PUBLIC PURGETABLE PUTFORM PUTOPER PUTROW READ REDISPLAY REFERENCES
%token REGISTER RELOCATE REMOVE REPEAT REPEATABLE RESTRICT RESUME REVOKE
%token RIGHT ROLLBACK ROWS SAVE SAVEPOINT SCHEMA SCREEN SCROLL SCROLLDOWN
%token SCROLLUP SECTION SELECT SERIALIZABLE SESSION SESSION_USER SET SET_FRS
%token SET_SQL SLEEP STOP SUBMENU SUM SYSTEM_USER TABLE TABLEDATA TEMPORARY
%token TO UNCOMMITTED UNION UNIQUE UNLOADTABLE UNTIL UP UPDATE USER USING
%token VALIDATE VALIDROW VALUES VIEW WHEN WHENEVER WHERE WITH ZRMESSAGE
%token ZRPRINTF ZRPROMPT

/* 4GL keywords; DESCRIBE, GETROW and INSERTROW of the 4GL statements are
 * terminals of their own. */
%token CALLFRAME CALLPROC FGL_DESCRIBE FGL_GETROW INQUIRE_4GL FGL_INSERTROW
%token REMOVEROW SET_4GL SETROW

/* C declaration keywords; auto, static and the global words are the one
 * terminal STORAGE, and end, include, register and union are the SQL ones. */
%token STORAGE CHAR CONST DEFINE DOUBLE ENUM EXTERN FLOAT INT LONG SHORT
%token STRUCT TYPEDEF UNSIGNED VARBYTE VARCHAR VOLATILE

/* Two-word keywords. */
%token ALTER_DEFAULT ALTER_GROUP ALTER_LOCATION ALTER_PROFILE ALTER_ROLE
%token ALTER_SECURITY_AUDIT ALTER_TABLE ALTER_USER BEGIN_DECLARE
%token BEGIN_EXCLUDE BEGIN_TRANSACTION CLEAR_ARRAY COMMENT_ON CREATE_DBEVENT
%token CREATE_DOMAIN CREATE_LINK CREATE_LOCATION CREATE_PROFILE CREATE_ROLE
%token CREATE_RULE CREATE_SECURITY_ALARM CREATE_SYNONYM CREATE_USER
%token DESCRIBE_FORM DIRECT_CONNECT DIRECT_DISCONNECT DIRECT_EXECUTE
%token DISABLE_SECURITY_AUDIT DROP_DBEVENT DROP_DOMAIN DROP_LINK
%token DROP_LOCATION DROP_PROFILE DROP_ROLE DROP_RULE DROP_SECURITY_ALARM
%token DROP_SYNONYM DROP_USER EACH_ROW EACH_STATEMENT ENABLE_SECURITY_AUDIT
%token END_EXCLUDE END_TRANSACTION GET_ATTRIBUTE GET_DATA GET_DBEVENT
%token GET_GLOBAL HELP_ALL HELP_INTEGRITY HELP_PERMIT HELP_VIEW
%token ISOLATION_LEVEL ON_COMMIT ON_DATABASE PUT_DATA RAISE_DBEVENT
%token READ_ONLY READ_WRITE REGISTER_DBEVENT REMOTE_SYSTEM_PASSWORD
%token REMOTE_SYSTEM_USER REMOVE_DBEVENT SEND_USEREVENT SET_ATTRIBUTE
%token SET_CONNECTION SET_GLOBAL SET_TRANSACTION SETROW_DELETED

%%

/* ==== Program structure and statement framing ==== */

program:
    %empty
  | program program_element        { gr->gr_func = 0; gr_mechanism(3); }
  ;

program_element:
    statement
  | include_statement
  | declare_section
  | HOSTLINE                       { gr_host_code($1.s); }
  | INCLUDE_EOF                    { dml->dml_exec = DML_HOST; }
  ;

statement:
    sql_statement terminator       { gr_end_sql(); }
  | select_statement terminator select_end
  | dynamic_select terminator select_end
  | execute_statement terminator   { gr_end_execute(); }
  | endselect_statement terminator { gr_end_runtime(0); }
  | cursor_statement terminator    { gr_end_cursor(); }
  | runtime_statement terminator   { gr_end_runtime($1.i); }
  | enddata_statement terminator   { gr_end_block(); }
  | error terminator               { qry_reset(); gr_end_recovery(); }
  ;

/* The rest of the line is classified anew before the next token. */
terminator:
    TERMINATOR                     { GR_NO_LOOKAHEAD(); gr_terminator(); }
  ;

/* ==== Include statements ==== */

include_statement:
    include_word include_name terminator   { inc_statement($2.s, gr->gr_adjective); }
  ;

include_word:
    INCLUDE                        { inc_statement_start(); }
  ;

include_name:
    SCONST                         { gr->gr_adjective = 0; }
  | DQSTRING                       { gr->gr_adjective = 0; }
  | NAME                           { gr->gr_adjective = 0; }
  | NAME OP_DOT NAME               { gr->gr_adjective = 0; $$.s = inc_joined_name($1.s, $3.s); }
  | OP_LT                          { GR_NO_LOOKAHEAD(); gr->gr_adjective = 1; $$.s = inc_angle_name(); }
  ;

/* ==== Declare sections and C declarations ==== */

declare_section:
    declare_begin declare_elements declare_end
  ;

declare_begin:
    declare_begin_word section_word terminator   { GR_NO_LOOKAHEAD(); dcl_section_begin(); }
  ;

declare_begin_word:
    BEGIN_DECLARE                  { dcl_prefix("BEGIN DECLARE", 1); }
  ;

declare_end:
    declare_end_word declare_word section_word terminator   { GR_NO_LOOKAHEAD(); dcl_section_end(); }
  ;

declare_end_word:
    END                            { dcl_prefix("END DECLARE", 1); }
  ;

/* Inside a section the scanner finds only the C keywords, so these words
 * come as names there. */
declare_word:
    DECLARE
  | NAME                           { if (sc_wordcmp($1.s, "declare") != 0) YYERROR; }
  ;

section_word:
    SECTION
  | NAME                           { if (sc_wordcmp($1.s, "section") != 0) YYERROR; }
  ;

declare_elements:
    %empty
  | declare_elements declare_element
  ;

declare_element:
    c_declaration
  | c_define
  | include_statement
  | exclude_section
  | section_declare_table
  | HOSTLINE                       { dcl_host_line($1.s); }
  | INCLUDE_EOF                    { dml->dml_exec = DML_HOST; }
  | error terminator               { dcl_error(0); }
  ;

c_declaration:
    c_specifiers c_declarators_opt terminator   { dcl_end($2.i); }
  ;

/* VARCHAR or VARBYTE may stand without a type, to be refused as such. */
c_specifiers:
    c_storage_part c_qualifier c_type
  | c_varying_part
  ;

c_storage_part:
    %empty
  | c_storage
  | c_varying_part
  ;

c_varying_part:
    c_varying
  | c_storage c_varying
  ;

c_storage:
    STORAGE                        { dcl_storage(C_STORAGE_NONE, $1.s); }
  | REGISTER                       { dcl_storage(C_STORAGE_NONE, $1.s); }
  | TYPEDEF                        { dcl_storage(C_STORAGE_TYPEDEF, $1.s); }
  | EXTERN                         { dcl_storage(C_STORAGE_EXTERN, $1.s); }
  ;

c_varying:
    VARCHAR                        { dcl_varying(T_VARCHAR); }
  | VARBYTE                        { dcl_varying(T_VARBYTE); }
  ;

c_qualifier:
    %empty
  | CONST                          { dcl_word($1.s); }
  | VOLATILE                       { dcl_word($1.s); }
  ;

c_type:
    c_type_words                   { dcl_type($1.s, 0); }
  | c_long_long                    { dcl_type("long", static_cast<int32_t>(sizeof(long long))); }
  | w_unsigned                     { dcl_type("int", 0); }
  | w_unsigned c_type_words        { dcl_type($2.s, 0); }
  | w_unsigned c_long_long         { dcl_type("long", static_cast<int32_t>(sizeof(long long))); }
  | TYPEDEF_NAME                   { dcl_word($1.s); dcl_typedef_name($1.s); }
  | c_enum                         { dcl_enum_end(); }
  | c_structure
  ;

/* The type words, each copied as it comes; the value is the seeded type
 * the words stand for. */
c_type_words:
    w_char                         { $$.s = "char"; }
  | w_short c_int_opt              { $$.s = "short"; }
  | w_int                          { $$.s = "int"; }
  | w_long c_int_opt               { $$.s = "long"; }
  | w_long w_float                 { $$.s = "double"; }
  | w_float                        { $$.s = "float"; }
  | w_double                       { $$.s = "double"; }
  ;

c_long_long:
    w_long w_long c_int_opt
  ;

c_int_opt:
    %empty
  | w_int
  ;

w_char: CHAR                       { dcl_word($1.s); } ;
w_short: SHORT                     { dcl_word($1.s); } ;
w_int: INT                         { dcl_word($1.s); } ;
w_long: LONG                       { dcl_word($1.s); } ;
w_float: FLOAT                     { dcl_word($1.s); } ;
w_double: DOUBLE                   { dcl_word($1.s); } ;
w_unsigned: UNSIGNED               { dcl_word($1.s); } ;

c_enum:
    enum_word c_tag
  | enum_word c_tag c_enum_list
  | enum_word c_enum_list
  ;

enum_word:
    ENUM                           { GR_NO_LOOKAHEAD(); dcl_tag_keyword($1.s, 1); }
  ;

c_enum_list:
    c_lbrace c_enumerators c_rbrace
  ;

c_enumerators:
    c_enumerator
  | c_enumerators c_comma c_enumerator
  ;

c_enumerator:
    enumerator_name
  | enumerator_name c_equal c_integer
  ;

enumerator_name:
    NAME                           { dcl_word($1.s); dcl_enumerator($1.s); }
  ;

c_equal:
    OP_EQ                          { dcl_punct($1.s); }
  ;

c_integer:
    INTCONST                       { dcl_word($1.s); }
  | OP_MINUS INTCONST              { dcl_punct($1.s); dcl_word($2.s); }
  ;

c_structure:
    structure_word c_tag
  | structure_word c_tag c_members_block
  | structure_word anonymous_structure c_members_block
  ;

structure_word:
    STRUCT                         { GR_NO_LOOKAHEAD(); dcl_tag_keyword($1.s, 0); }
  | UNION                          { GR_NO_LOOKAHEAD(); dcl_tag_keyword($1.s, 0); }
  ;

anonymous_structure:
    %empty                         { dcl_anonymous_structure(); }
  ;

/* A tag names an enum or structure; a new name declares one. */
c_tag:
    NAME                           { dcl_tag($1.s, 0); }
  | STRUCT_TAG                     { dcl_tag($1.s, 1); }
  | ENUM_TAG                       { dcl_tag($1.s, 1); }
  ;

c_members_block:
    c_structure_open c_members c_structure_close
  ;

c_structure_open:
    OP_LBRACE                      { GR_NO_LOOKAHEAD(); dcl_structure_open(); }
  ;

c_structure_close:
    OP_RBRACE                      { dcl_structure_close(); }
  ;

c_members:
    %empty
  | c_members c_member
  ;

c_member:
    c_specifiers c_declarators_opt terminator   { dcl_end($2.i); }
  | exclude_section
  | error terminator               { dcl_error(1); }
  ;

c_lbrace:
    OP_LBRACE                      { GR_NO_LOOKAHEAD(); dcl_punct($1.s); gr->C_dec = C_DEC_SPECIFIERS; }
  ;

c_rbrace:
    OP_RBRACE                      { dcl_word($1.s); }
  ;

c_comma:
    OP_COMMA                       { dcl_punct($1.s); }
  ;

/* The value counts the declarators. */
c_declarators_opt:
    %empty                         { $$.i = 0; }
  | c_declarators
  ;

c_declarators:
    c_declarator                   { $$.i = 1; }
  | c_declarators c_comma c_declarator   { $$.i = $1.i + 1; }
  ;

c_declarator:
    c_stars c_name c_dimensions    { dcl_declarator($2.s, static_cast<int32_t>($1.i), static_cast<int32_t>($3.i)); }
        c_declarator_tail
  ;

/* The value counts the levels of pointer. */
c_stars:
    %empty                         { $$.i = 0; }
  | c_stars OP_STAR                { dcl_punct($2.s); $$.i = $1.i + 1; }
  | c_stars OP_POWER               { dcl_punct($2.s); $$.i = $1.i + 2; }
  ;

c_name:
    NAME                           { dcl_word($1.s); }
  ;

/* The value counts the bracket pairs. */
c_dimensions:
    %empty                         { $$.i = 0; }
  | c_dimensions raw_bracket       { $$.i = $1.i + 1; }
  ;

raw_bracket:
    OP_LBRACKET                    { GR_NO_LOOKAHEAD(); dcl_dimension(gr_bracket_text()); }
  ;

c_declarator_tail:
    %empty
  | OP_EQ                          { GR_NO_LOOKAHEAD(); dcl_initializer($1.s); }
  | OP_COLON                       { GR_NO_LOOKAHEAD(); dcl_initializer($1.s); }
  | NAME                           { dcl_after_word($1.s); }
  ;

/* # define name value */
c_define:
    define_start c_define_name c_define_value                       { dcl_define($2.s, $3.s, gr->gr_mode, 0); }
  | define_start c_define_name c_define_parameters c_define_value   { dcl_define($2.s, $4.s, gr->gr_mode, 1); }
  ;

define_start:
    OP_HASH DEFINE                 { dcl_punct($1.s); dcl_word($2.s); }
  | DEFINE                         { dcl_define_without_hash($1.s); }
  ;

c_define_name:
    NAME                           { dcl_define_name($1.s); }
  ;

/* A parameter list is copied as it stands, so the macro keeps its form. */
c_define_parameters:
    c_define_open c_define_names OP_RPAREN   { dcl_code($3.s); }
  ;

c_define_open:
    OP_LPAREN                      { dcl_code($1.s); dcl_define_parameters(); }
  ;

c_define_names:
    %empty
  | c_define_name_list
  ;

c_define_name_list:
    NAME                           { dcl_code($1.s); }
  | c_define_name_list OP_COMMA NAME   { dcl_code($2.s); dcl_code($3.s); }
  ;

/* The value is the text, its sign included; gr_mode is its class. */
c_define_value:
    c_define_constant
  | OP_MINUS c_define_constant     { $$.s = dcl_signed($1.s, $2.s); }
  | OP_PLUS c_define_constant      { $$.s = dcl_signed($1.s, $2.s); }
  | SCONST                         { gr->gr_mode = DCL_STRING; }
  | NAME                           { gr->gr_mode = DCL_NAME; }
  ;

c_define_constant:
    INTCONST                       { gr->gr_mode = DCL_INTEGER; }
  | FLOATCONST                     { gr->gr_mode = DCL_FLOAT; }
  | DECCONST                       { gr->gr_mode = DCL_FLOAT; }
  ;

/* Exclude sections: their lines are host code, copied and not declared. */
exclude_section:
    exclude_begin exclude_lines exclude_end
  ;

exclude_begin:
    exclude_begin_word section_word terminator   { GR_NO_LOOKAHEAD(); dcl_exclude_begin(); }
  ;

exclude_begin_word:
    BEGIN_EXCLUDE                  { dcl_prefix("EXCLUDE SECTION", 0); }
  ;

exclude_end:
    exclude_end_word section_word terminator     { GR_NO_LOOKAHEAD(); dcl_exclude_end(); }
  ;

exclude_end_word:
    END_EXCLUDE                    { dcl_prefix("EXCLUDE SECTION", 0); }
  ;

exclude_lines:
    %empty
  | exclude_lines HOSTLINE         { dcl_host_line($2.s); }
  ;

/* DECLARE TABLE inside a declare section, where "declare" is a name. */
section_declare_table:
    section_declare_word declare_table_tail terminator   { dcl_declare_table_end(); }
  ;

section_declare_word:
    NAME
        {
            GR_NO_LOOKAHEAD();
            if (sc_wordcmp($1.s, "declare") != 0)
                YYERROR;
            dcl_declare_table_word();
        }
  ;

/* ==== Host-variable references ==== */

/* The value is the variable's symbol (also in gr_sym, with its text and
 * type in gr_id and gr_type). */
host_variable:
    host_colon host_reference
        { if (ref_end(yychar, static_cast<int32_t>($2.i)) != 0) yyclearin; $$.p = gr->gr_sym; }
  ;

host_colon:
    OP_COLON                       { GR_NO_LOOKAHEAD(); ref_begin(); }
  ;

/* The value is the indirection the reference writes. */
host_reference:
    ref_stars ref_path             { $$.i = $1.i + $2.i; }
  | FUNCTION_NAME ref_function_arguments   { ref_function($1.s, $2.s); $$.i = -1; }
  ;

ref_stars:
    %empty                         { $$.i = 0; }
  | ref_stars OP_STAR              { ref_text($2.s); $$.i = $1.i + 1; }
  | ref_stars OP_POWER             { ref_text($2.s); $$.i = $1.i + 2; }
  ;

/* The value is the indirection written on the last component. */
ref_path:
    ref_component
  | OP_LPAREN_STAR ref_paren_name OP_RPAREN   { ref_text($3.s); $$.i = 1; }
  | ref_path ref_separator ref_component      { $$.i = $3.i; }
  ;

ref_paren_name:
    NAME                           { ref_text("(*"); ref_name($1.s); }
  ;

ref_component:
    ref_component_name             { $$.i = 0; }
  | ref_component raw_subscript    { $$.i = $1.i + 1; }
  ;

ref_component_name:
    NAME                           { ref_name($1.s); }
  ;

ref_separator:
    OP_DOT                         { ref_text($1.s); }
  | OP_ARROW                       { ref_text($1.s); }
  ;

raw_subscript:
    OP_LBRACKET                    { GR_NO_LOOKAHEAD(); ref_subscript(gr_bracket_text()); }
  ;

ref_function_arguments:
    OP_LPAREN                      { GR_NO_LOOKAHEAD(); $$.s = ref_arguments(); }
  ;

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

/* ---- Text statements of administration ---- */

alter_group_statement:
    ALTER_GROUP                    { txt_start($1.s, nullptr, 1, 1, "ALTER GROUP"); } sql_names alter_group_change
  ;

alter_group_change:
    add_word users_word sql_column_list
  | drop_word users_word sql_column_list
  | drop_word ALL                  { sql_word($2.s); }
  ;

add_word:
    ADD                            { sql_word($1.s); }
  ;

drop_word:
    DROP                           { sql_word($1.s); }
  ;

users_word:
    NAME                           { sql_soft_word($1.s, "users", "ALTER GROUP"); }
  ;

/* GRANT privileges [ON objects] TO grantees [WITH options]. */
grant_statement:
    grant_start grant_privileges grant_on_opt to_word grantees text_with_opt
  ;

grant_start:
    GRANT                          { txt_start($1.s, nullptr, 1, 0, "GRANT"); }
  ;

grant_privileges:
    all_word                       { grant_all(nullptr); }
  | all_word NAME                  { grant_all($2.s); }
  | privileges
  ;

all_word:
    ALL                            { sql_word($1.s); }
  ;

privileges:
    privilege
  | privileges sql_comma privilege
  ;

privilege:
    DELETE                         { sql_word($1.s); }
  | SELECT                         { sql_word($1.s); }
  | insert_word
  | insert_word sql_column_list    { grant_clause("INSERT"); }
  | EXECUTE                        { sql_word($1.s); grant_clause("EXECUTE"); }
  | REGISTER                       { sql_word($1.s); grant_clause("REGISTER"); }
  | update_word excluding_opt column_list_opt
  | references_word excluding_opt column_list_opt
  | NAME                           { sql_word($1.s); grant_clause($1.s); }
  | NAME INTCONST                  { sql_word($1.s); sql_word($2.s); grant_clause($1.s); }
  ;

insert_word:
    INSERT                         { sql_word($1.s); }
  ;

update_word:
    UPDATE                         { sql_word($1.s); }
  ;

excluding_opt:
    %empty
  | EXCLUDING                      { sql_word($1.s); }
  ;

column_list_opt:
    %empty
  | sql_column_list
  ;

grant_on_opt:
    %empty
  | on_word grant_tables           { grant_on_tables(static_cast<int32_t>($2.i)); }
  | on_word grant_object_kind grant_tables   { grant_on_tables(static_cast<int32_t>($3.i)); }
  | ON_DATABASE                    { sql_word($1.s); grant_on_database($1.s); } grant_tables
  | on_word current_word NAME      { grant_on_current($3.s); }
  ;

on_word:
    ON                             { sql_word($1.s); }
  ;

current_word:
    CURRENT                        { sql_word($1.s); }
  ;

grant_object_kind:
    TABLE                          { sql_word($1.s); }
  | PROCEDURE                      { sql_word($1.s); }
  ;

/* The value counts the tables. */
grant_tables:
    table_name                     { $$.i = 1; }
  | grant_tables sql_comma table_name   { $$.i = $1.i + 1; }
  ;

to_word:
    TO                             { sql_word($1.s); }
  ;

grantees:
    PUBLIC                         { sql_word($1.s); }
  | USER                           { sql_word($1.s); grant_to_user($1.s); } sql_names
  | GROUP                          { sql_word($1.s); grant_to_group(); } sql_names
  | grantee_names                  { grant_to_names(static_cast<int32_t>($1.i)); }
  ;

/* The value counts the names. */
grantee_names:
    sql_name                       { $$.i = 1; }
  | grantee_names sql_comma sql_name   { $$.i = $1.i + 1; }
  ;

text_with_opt:
    %empty
  | with_word_in_column with_options
  ;

/* SET word [object] [WHERE or WITH options]; SET GROUP; SET SESSION. */
set_statement:
    set_start NAME                 { set_first_word($2.s); } set_object_opt set_options_opt
  | set_start GROUP                { sql_word($2.s); set_group(); } set_group_target
  | set_start session_word         { set_session(); } set_authorization_opt set_privileges_opt set_session_mode_opt
  ;

set_start:
    SET                            { txt_start($1.s, nullptr, 0, 1, "SET"); }
  ;

/* The object part after SET's word: ON [table], a second word, two words
 * with up to two values, a change of LOCATIONS, SESSION [word], a string
 * or an integer. */
set_object_opt:
    %empty
  | on_word
  | on_word table_name
  | NAME                           { sql_word($1.s); }
  | set_two_words set_numbers_opt
  | set_locations_change sql_column_list
  | session_word
  | session_word NAME              { sql_word($2.s); }
  | SCONST                         { sql_string($1.s); }
  | INTCONST                       { sql_word($1.s); }
  ;

set_two_words:
    NAME NAME                      { sql_word($1.s); sql_word($2.s); }
  ;

set_numbers_opt:
    %empty
  | sql_integer
  | sql_integer sql_integer
  ;

set_locations_change:
    NAME ADD                       { txt_soft_word($1.s, "locations"); sql_word($2.s); }
  | NAME DROP                      { txt_soft_word($1.s, "locations"); sql_word($2.s); }
  | NAME NAME                      { txt_soft_word($1.s, "locations"); sql_word($2.s); }
  ;

set_group_target:
    sql_name
  | session_word GROUP             { sql_word($2.s); }
  ;

set_options_opt:
    %empty
  | set_where_word set_options
  ;

set_where_word:
    WHERE                          { sql_word($1.s); }
  | WITH                           { sql_word($1.s); }
  ;

set_options:
    set_option
  | set_options sql_comma set_option
  ;

set_option:
    NAME                           { sql_word($1.s); } with_equal set_value
  ;

set_value:
    NAME                           { sql_word($1.s); }
  | SCONST                         { sql_string($1.s); }
  | INTCONST                       { sql_word($1.s); }
  | sql_minus INTCONST             { sql_word($2.s); }
  | ALL                            { sql_word($1.s); }
  | DEFAULT                        { sql_word($1.s); }
  | TABLE                          { sql_word($1.s); }
  | ROLLBACK                       { sql_word($1.s); }
  | ROLLBACK NAME                  { sql_word($1.s); sql_word($2.s); }
  | sql_column_list
  | host_variable                  { txt_host_value(1, E_EQ0064_NOT_TEXT); }
  ;

set_authorization_opt:
    %empty
  | authorization_word set_authorization
  ;

authorization_word:
    AUTHORIZATION                  { sql_word($1.s); }
  ;

set_authorization:
    sql_name
  | SCONST                         { sql_string($1.s); }
  | sql_user
  | host_variable                  { txt_host_value(1, 0); }
  ;

set_privileges_opt:
    %empty
  | privilege_change
  ;

set_session_mode_opt:
    %empty
  | set_where_word set_options
  | READ_ONLY                      { sql_word($1.s); }
  | READ_WRITE                     { sql_word($1.s); }
  ;

/* CREATE VIEW name [columns] AS fullselect [WITH options]. */
create_view_statement:
    CREATE VIEW                    { txt_start($1.s, $2.s, 0, 1, "CREATE VIEW"); }
        table_name column_list_opt view_as_word fullselect text_with_opt
  ;

view_as_word:
    AS                             { sql_word($1.s); }
  ;

/* CREATE [UNIQUE] INDEX name ON table (columns) [WITH options]. */
create_index_statement:
    create_index_start table_name on_word table_name sql_open index_columns sql_close text_with_opt
  ;

create_index_start:
    CREATE INDEX                   { txt_start($1.s, $2.s, 0, 1, "CREATE INDEX"); }
  | CREATE UNIQUE INDEX            { txt_start($1.s, qry_joined($2.s, " ", $3.s), 0, 1, "CREATE INDEX"); }
  ;

index_columns:
    index_column
  | index_columns sql_comma index_column
  ;

index_column:
    sql_name
  | sql_name NAME                  { sql_sort($2.s); }
  ;

/* RAISE DBEVENT event [text] [WITH options]: a host text is a value. */
raise_dbevent_statement:
    RAISE_DBEVENT                  { txt_start($1.s, nullptr, 1, 1, "RAISE DBEVENT"); }
        table_name event_text_opt text_with_opt
  ;

event_text_opt:
    %empty
  | SCONST                         { sql_string($1.s); }
  | host_variable                  { txt_host_value(1, 0); }
  ;

/* HELP and PRINT are refused and still written. */
refused_statement:
    HELP                           { txt_refused($1.s); } refused_names
  | HELP_ALL                       { txt_refused($1.s); }
  | HELP_INTEGRITY                 { txt_refused($1.s); } sql_name refused_names
  | HELP_PERMIT                    { txt_refused($1.s); } sql_name refused_names
  | HELP_VIEW                      { txt_refused($1.s); } sql_name refused_names
  | PRINT                          { txt_refused($1.s); } refused_names
  ;

refused_names:
    %empty
  | refused_names sql_name
  ;

/* CREATE SECURITY_ALARM [name] ON ... [IF results] [WHEN actions]
 * [BY grantees] [RAISE DBEVENT event [text]]. */
security_alarm_statement:
    CREATE_SECURITY_ALARM          { txt_start($1.s, nullptr, 1, 1, "CREATE SECURITY_ALARM"); }
        alarm_name_opt alarm_on alarm_if_opt alarm_when_opt alarm_by_opt alarm_raise_opt
  ;

alarm_name_opt:
    %empty
  | sql_name
  ;

alarm_on:
    on_word table_name             { alarm_on_tables(); }
  | on_word TABLE                  { sql_word($2.s); alarm_on_tables(); } table_name
  | ON_DATABASE                    { sql_word($1.s); alarm_on_tables(); } table_name
  | on_word current_word NAME      { alarm_on_current($3.s); }
  ;

alarm_if_opt:
    %empty
  | IF                             { sql_word($1.s); } alarm_results
  ;

alarm_results:
    NAME                           { alarm_result($1.s); }
  | alarm_results sql_comma NAME   { alarm_result($3.s); }
  ;

alarm_when_opt:
    %empty
  | WHEN                           { sql_word($1.s); } alarm_actions
  ;

alarm_actions:
    alarm_action
  | alarm_actions sql_comma alarm_action
  ;

alarm_action:
    SELECT                         { sql_word($1.s); }
  | DELETE                         { sql_word($1.s); }
  | INSERT                         { sql_word($1.s); }
  | UPDATE                         { sql_word($1.s); }
  | CONNECT                        { sql_word($1.s); }
  | DISCONNECT                     { sql_word($1.s); }
  ;

alarm_by_opt:
    %empty
  | BY                             { sql_word($1.s); } sql_names
  ;

alarm_raise_opt:
    %empty
  | RAISE_DBEVENT                  { sql_word($1.s); } table_name event_text_opt
  ;

/* The statements that name an object, with their WITH clause where one is
 * taken. */
object_statement:
    CREATE_USER                    { txt_start($1.s, nullptr, 1, 1, "CREATE USER"); } sql_name text_with_opt
  | CREATE_PROFILE                 { txt_start($1.s, nullptr, 1, 1, "CREATE PROFILE"); } sql_name text_with_opt
  | CREATE_LOCATION                { txt_start($1.s, nullptr, 1, 1, "CREATE LOCATION"); } sql_name text_with
  | ALTER_LOCATION                 { txt_start($1.s, nullptr, 1, 1, "ALTER LOCATION"); } sql_name text_with
  | CREATE_ROLE                    { txt_start($1.s, nullptr, 1, 1, "CREATE ROLE"); } sql_names text_with
  | CREATE GROUP                   { txt_start($1.s, $2.s, 1, 1, "CREATE GROUP"); } sql_names text_with_opt
  | CREATE_DBEVENT                 { txt_start($1.s, nullptr, 1, 1, "CREATE DBEVENT"); } table_name
  | DROP_USER                      { txt_start($1.s, nullptr, 1, 1, "DROP USER"); } sql_name
  | DROP_LOCATION                  { txt_start($1.s, nullptr, 1, 1, "DROP LOCATION"); } sql_name
  | DROP_DOMAIN                    { txt_start($1.s, nullptr, 1, 1, "DROP DOMAIN"); } sql_name
  | DROP_PROFILE                   { txt_start($1.s, nullptr, 1, 1, "DROP PROFILE"); } sql_name drop_behaviour_opt
  | DROP_ROLE                      { txt_start($1.s, nullptr, 1, 1, "DROP ROLE"); } sql_names
  | DROP GROUP                     { txt_start($1.s, $2.s, 1, 1, "DROP GROUP"); } sql_names
  | DROP_RULE                      { txt_start($1.s, nullptr, 1, 1, "DROP RULE"); } table_name
  | DROP_DBEVENT                   { txt_start($1.s, nullptr, 1, 1, "DROP DBEVENT"); } table_name_opt
  | DROP_SYNONYM                   { txt_start($1.s, nullptr, 0, 1, "DROP SYNONYM"); } more_tables
  | COMMENT_ON                     { txt_start($1.s, nullptr, 1, 1, "COMMENT ON"); } comment_target is_word comment_text
  | RELOCATE                       { txt_start($1.s, nullptr, 1, 1, "RELOCATE"); } sql_name to_word sql_name
  ;

text_with:
    with_word_in_column with_options
  ;

drop_behaviour_opt:
    %empty
  | drop_behaviour
  ;

table_name_opt:
    %empty
  | table_name
  ;

more_tables:
    table_name
  | more_tables sql_comma table_name
  ;

comment_target:
    TABLE                          { sql_word($1.s); } table_name
  | COLUMN                         { sql_word($1.s); } sql_name sql_dot sql_name column_part_opt
  ;

column_part_opt:
    %empty
  | sql_dot sql_name
  ;

is_word:
    IS                             { sql_word($1.s); }
  ;

comment_text:
    SCONST                         { sql_string($1.s); }
  ;

/* ---- Text statements of users, tables, rules, permits and schemas ---- */

administration_statement:
    alter_user_statement
  | alter_table_statement
  | alter_security_audit_statement
  | create_schema_statement
  | create_rule_statement
  | create_permit_statement
  | definition_statement
  | revoke_statement
  | modify_statement
  | register_statement
  | remove_statement
  | drop_rules_statement
  ;

/* ALTER USER, ALTER PROFILE (or ALTER DEFAULT PROFILE) and ALTER ROLE:
 * a privilege change, a WITH clause or both. */
alter_user_statement:
    ALTER_USER                     { txt_start($1.s, nullptr, 1, 1, "ALTER USER"); } sql_name_opt alter_user_change
  | ALTER_PROFILE                  { txt_start($1.s, nullptr, 1, 1, "ALTER PROFILE"); } sql_name_opt alter_user_change
  | ALTER_DEFAULT                  { txt_start($1.s, nullptr, 1, 1, "ALTER PROFILE"); } profile_word alter_user_change
  | ALTER_ROLE                     { txt_start($1.s, nullptr, 1, 1, "ALTER ROLE"); } sql_names alter_user_change
  ;

profile_word:
    NAME                           { txt_soft_word($1.s, "profile"); }
  ;

sql_name_opt:
    %empty
  | sql_name
  ;

alter_user_change:
    privilege_change text_with_opt
  | text_with
  ;

privilege_change:
    add_word privileges_word sql_open index_columns sql_close
  | drop_word privileges_word sql_open index_columns sql_close
  ;

privileges_word:
    NAME                           { txt_soft_word($1.s, "privileges"); }
  ;

/* ALTER TABLE: add a column or a constraint, drop a column or a
 * constraint. */
alter_table_statement:
    ALTER_TABLE                    { txt_start($1.s, nullptr, 1, 1, "ALTER TABLE"); } table_name alter_table_change
  ;

alter_table_change:
    add_word column_definition
  | add_word table_constraint text_with_opt
  | drop_word sql_name cascade_opt
  | drop_word constraint_name drop_behaviour
  ;

cascade_opt:
    %empty
  | CASCADE                        { sql_word($1.s); }
  ;

drop_behaviour:
    RESTRICT                       { sql_word($1.s); }
  | CASCADE                        { sql_word($1.s); }
  ;

/* ALTER SECURITY_AUDIT with a name, RESUME or STOP, a WITH clause, or
 * both. */
alter_security_audit_statement:
    ALTER_SECURITY_AUDIT           { txt_start($1.s, nullptr, 1, 1, "ALTER SECURITY_AUDIT"); } audit_change
  ;

audit_change:
    audit_state
  | audit_state text_with
  | text_with
  ;

audit_state:
    sql_name
  | RESUME                         { sql_word($1.s); }
  | STOP                           { sql_word($1.s); }
  ;

/* CREATE SCHEMA AUTHORIZATION name, then its elements: CREATE TABLE,
 * CREATE VIEW and GRANT, whose words join the schema's text. */
create_schema_statement:
    CREATE SCHEMA                  { txt_schema_start($1.s, $2.s); } authorization_word sql_name schema_elements
  ;

schema_elements:
    %empty
  | schema_elements schema_element
  ;

schema_element:
    create_table_statement
  | create_view_statement
  | grant_statement
  ;

/* CREATE RULE name, fired after table actions or at a time, and the
 * procedure it executes with its parameters. */
create_rule_statement:
    CREATE_RULE                    { txt_start($1.s, nullptr, 1, 1, "CREATE RULE"); }
        table_name rule_event rule_granularity_opt rule_execute PROCEDURE { sql_word($7.s); }
        table_name rule_parameters_opt
  ;

rule_event:
    rule_after rule_actions rule_table_word table_name rule_referencing_opt rule_where_opt
  | at_word SCONST                 { sql_string($2.s); } REPEAT { sql_word($4.s); } SCONST   { sql_string($6.s); }
  ;

rule_after:
    NAME                           { txt_soft_word($1.s, "after"); }
  ;

rule_actions:
    rule_action
  | rule_actions sql_comma rule_action
  ;

rule_action:
    insert_word
  | DELETE                         { sql_word($1.s); }
  | update_word
  | update_word sql_column_list
  ;

rule_table_word:
    INTO                           { sql_word($1.s); }
  | FROM                           { sql_word($1.s); }
  | OF                             { sql_word($1.s); }
  | ON                             { sql_word($1.s); }
  ;

rule_referencing_opt:
    %empty
  | rule_referencing rule_correlation
  | rule_referencing rule_correlation rule_correlation
  ;

rule_referencing:
    NAME                           { txt_soft_word($1.s, "referencing"); }
  ;

rule_correlation:
    rule_old_new view_as_word sql_name
  ;

rule_old_new:
    NAME                           { rule_old_new($1.s); }
  ;

rule_where_opt:
    %empty
  | text_where search_condition
  ;

text_where:
    WHERE                          { sql_word($1.s); }
  ;

at_word:
    AT                             { sql_word($1.s); }
  ;

rule_granularity_opt:
    %empty
  | for_word EACH_ROW              { sql_word($2.s); }
  | for_word EACH_STATEMENT        { sql_word($2.s); }
  ;

for_word:
    FOR                            { sql_word($1.s); }
  ;

rule_execute:
    EXECUTE                        { sql_word($1.s); }
  ;

rule_parameters_opt:
    %empty
  | sql_open rule_parameters sql_close
  ;

rule_parameters:
    rule_parameter
  | rule_parameters sql_comma rule_parameter
  ;

rule_parameter:
    sql_name with_equal rule_value
  ;

/* A constant, a signed constant, a name (a correlation's column among
 * them), a host value, or a function of up to two arguments. */
rule_value:
    rule_argument
  | sql_name sql_open sql_close
  | sql_name sql_open rule_argument sql_close
  | sql_name sql_open rule_argument sql_comma rule_argument sql_close
  ;

rule_argument:
    sql_constant
  | sql_minus sql_number
  | sql_plus sql_number
  | sql_name
  | sql_name sql_dot sql_name
  | host_variable                  { txt_host_value(0, 0); }
  ;

sql_plus:
    OP_PLUS                        { sql_op(" +"); }
  ;

/* CREATE PERMIT privileges ON table TO grantee, with the location, time
 * and day ranges and the condition it is limited to. */
create_permit_statement:
    CREATE PERMIT                  { txt_start($1.s, $2.s, 1, 1, "CREATE PERMIT"); }
        permit_privileges permit_on_word table_name sql_name_opt column_list_opt to_word permit_grantee
        permit_at_opt permit_time_opt permit_days_opt rule_where_opt
  ;

permit_privileges:
    all_word
  | permit_privilege_list
  ;

permit_privilege_list:
    permit_privilege
  | permit_privilege_list sql_comma permit_privilege
  ;

permit_privilege:
    SELECT                         { sql_word($1.s); }
  | UPDATE                         { sql_word($1.s); }
  | DELETE                         { sql_word($1.s); }
  | INSERT                         { sql_word($1.s); }
  ;

permit_on_word:
    on_word
  | of_word
  | to_word
  ;

/* A user, ALL or a string; "public" is a keyword to the scanner. */
permit_grantee:
    sql_name
  | PUBLIC                         { sql_word($1.s); }
  | all_word
  | SCONST                         { sql_string($1.s); }
  ;

permit_at_opt:
    %empty
  | at_word sql_name
  ;

permit_time_opt:
    %empty
  | text_from permit_time to_word permit_time
  ;

permit_time:
    sql_integer sql_colon sql_integer
  ;

sql_colon:
    OP_COLON                       { sql_op($1.s); }
  ;

permit_days_opt:
    %empty
  | on_word sql_name to_word sql_name
  ;

text_from:
    FROM                           { sql_word($1.s); }
  ;

/* The statements that define or drop one kind of object. */
definition_statement:
    CREATE_DOMAIN                  { txt_start($1.s, nullptr, 1, 1, "CREATE DOMAIN"); }
        sql_name is_word column_type column_length_opt not_null_opt text_with_opt
  | CREATE INTEGRITY               { txt_start($1.s, $2.s, 1, 1, "CREATE INTEGRITY"); }
        on_word table_name sql_name_opt is_word search_condition
  | CREATE_LINK                    { txt_start($1.s, nullptr, 1, 1, "CREATE LINK"); }
        table_name column_list_opt text_with_opt
  | CREATE_SYNONYM                 { txt_start($1.s, nullptr, 0, 1, "CREATE SYNONYM"); }
        table_name for_word table_name
  | DECLARE GLOBAL TEMPORARY TABLE
        { txt_start($1.s, "global temporary table", 1, 1, "DECLARE GLOBAL TEMPORARY TABLE"); }
        session_table temporary_table_source ON_COMMIT { sql_word($8.s); } PRESERVE ROWS
        { sql_word($10.s); sql_word($11.s); } text_with
  | DISABLE_SECURITY_AUDIT         { txt_start($1.s, nullptr, 1, 1, "DISABLE SECURITY_AUDIT"); } audit_kind
  | ENABLE_SECURITY_AUDIT          { txt_start($1.s, nullptr, 1, 1, "ENABLE SECURITY_AUDIT"); } audit_kind
  | DROP_LINK                      { txt_start($1.s, nullptr, 1, 1, "DROP LINK"); } sql_names_opt
  | DROP_SECURITY_ALARM            { txt_start($1.s, nullptr, 1, 1, "DROP SECURITY_ALARM"); } alarm_on alarm_ids
  | SAVE                           { txt_start($1.s, nullptr, 1, 1, "SAVE"); } sql_name save_until_opt
  ;

not_null_opt:
    %empty
  | not_word NULL                  { sql_word($2.s); }
  ;

temporary_table_source:
    sql_open table_elements sql_close
  | view_as_word fullselect
  ;

audit_kind:
    ALL                            { sql_word($1.s); }
  | TABLE                          { sql_word($1.s); }
  | VIEW                           { sql_word($1.s); }
  | PROCEDURE                      { sql_word($1.s); }
  | USER                           { sql_word($1.s); }
  | sql_name
  ;

sql_names_opt:
    %empty
  | sql_names
  ;

alarm_ids:
    ALL                            { sql_word($1.s); }
  | alarm_id_list
  ;

alarm_id_list:
    alarm_id
  | alarm_id_list sql_comma alarm_id
  ;

alarm_id:
    sql_integer
  | sql_name
  ;

save_until_opt:
    %empty
  | UNTIL                          { sql_word($1.s); } NAME { sql_word($3.s); } sql_integer sql_integer
  ;

/* REVOKE [GRANT OPTION FOR] privileges [ON objects] FROM grantees
 * [RESTRICT or CASCADE]: GRANT's privileges and grantees, without their
 * clause flags. */
revoke_statement:
    REVOKE                         { revoke_start($1.s); }
        grant_option_for_opt revoke_privileges revoke_on_opt text_from grantees drop_behaviour_opt
  ;

grant_option_for_opt:
    %empty
  | GRANT                          { sql_word($1.s); } NAME { txt_soft_word($3.s, "option"); } for_word
  ;

revoke_privileges:
    privileges
  | all_word                       { revoke_all(nullptr); }
  | all_word NAME                  { revoke_all($2.s); }
  ;

revoke_on_opt:
    %empty
  | on_word grant_object_kind sql_names
  | on_word database_word sql_names
  | ON_DATABASE                    { sql_word($1.s); } sql_names
  | on_word sql_names
  | on_word current_word NAME      { txt_soft_word($3.s, "installation"); }
  ;

database_word:
    NAME                           { txt_soft_word($1.s, "database"); }
  ;

/* MODIFY [TABLE] table TO structure [UNIQUE] [ON keys] [WHERE or WITH
 * options], or MODIFY table WITH options. */
modify_statement:
    MODIFY                         { txt_start($1.s, nullptr, 1, 1, "MODIFY"); } modify_table_word table_name modify_change
  ;

modify_table_word:
    %empty
  | TABLE                          { sql_word($1.s); }
  ;

modify_change:
    to_word modify_structure modify_unique_opt modify_keys_opt modify_options_opt
  | text_with
  ;

modify_structure:
    with_options
  | RELOCATE                       { sql_word($1.s); }
  ;

modify_unique_opt:
    %empty
  | UNIQUE                         { sql_word($1.s); }
  ;

modify_keys_opt:
    %empty
  | on_word index_columns
  ;

modify_options_opt:
    %empty
  | set_where_word with_options
  ;

/* REGISTER an object or an index as a link to another source; REGISTER
 * DBEVENT. */
register_statement:
    register_start register_object table_name register_columns_opt register_link
  | register_start register_index sql_name on_word sql_name index_columns_opt register_link
  | REGISTER_DBEVENT               { txt_start($1.s, nullptr, 1, 1, "REGISTER DBEVENT"); } table_name
  ;

index_columns_opt:
    %empty
  | sql_open index_columns sql_close
  ;

register_start:
    REGISTER                       { txt_start($1.s, nullptr, 0, 0, "REGISTER"); }
  ;

register_object:
    %empty                         { stmt_flags(0, 1, "REGISTER"); }
  | TABLE                          { sql_word($1.s); stmt_flags(0, 1, "REGISTER"); }
  | VIEW                           { sql_word($1.s); stmt_flags(0, 1, "REGISTER"); }
  | PROCEDURE                      { sql_word($1.s); stmt_flags(0, 1, "REGISTER"); }
  ;

register_index:
    INDEX                          { sql_word($1.s); stmt_flags(0, 1, "REGISTER INDEX"); }
  | unique_word INDEX              { sql_word($2.s); stmt_flags(0, 1, "REGISTER INDEX"); }
  ;

register_columns_opt:
    %empty
  | sql_open register_columns sql_close   { register_columns_end(static_cast<int32_t>($2.i)); }
  ;

/* The value ORs the columns' masks. */
register_columns:
    register_column
  | register_columns sql_comma register_column   { $$.i = $1.i | $3.i; }
  ;

register_column:
    column_definition
  | column_definition is_word SCONST   { sql_string($3.s); }
  ;

register_link:
    view_as_word link_word register_source_opt text_with_opt
  ;

link_word:
    NAME                           { txt_soft_word($1.s, "link"); }
  ;

register_source_opt:
    %empty
  | text_from table_name
  | text_from SCONST               { sql_string($2.s); }
  ;

/* REMOVE [TABLE, VIEW, INDEX or PROCEDURE] name; REMOVE DBEVENT name. */
remove_statement:
    REMOVE                         { txt_start($1.s, nullptr, 0, 1, "REMOVE"); } remove_object table_name
  | REMOVE_DBEVENT                 { txt_start($1.s, nullptr, 1, 1, "REMOVE DBEVENT"); } table_name
  ;

remove_object:
    %empty
  | TABLE                          { sql_word($1.s); }
  | VIEW                           { sql_word($1.s); }
  | INDEX                          { sql_word($1.s); }
  | PROCEDURE                      { sql_word($1.s); }
  ;

/* DROP INTEGRITY or DROP PERMIT ON [TABLE, PROCEDURE or a kind word] table
 * with their numbers or ALL. */
drop_rules_statement:
    DROP INTEGRITY                 { txt_start($1.s, $2.s, 1, 1, "DROP INTEGRITY"); } drop_rules_on drop_numbers
  | DROP PERMIT                    { txt_start($1.s, $2.s, 1, 1, "DROP PERMIT"); } drop_rules_on drop_numbers
  ;

drop_rules_on:
    on_word table_name
  | on_word grant_object_kind table_name
  | on_word sql_name table_name
  ;

drop_numbers:
    ALL                            { sql_word($1.s); }
  | drop_number_list
  ;

drop_number_list:
    sql_integer
  | drop_number_list sql_comma sql_integer
  ;

/* ---- Database procedures ---- */

/* The body is read raw after the name, before any lookahead. */
create_procedure_statement:
    CREATE PROCEDURE               { txt_start($1.s, $2.s, 1, 1, "CREATE PROCEDURE"); } procedure_name
  ;

procedure_name:
    NAME                           { GR_NO_LOOKAHEAD(); proc_create($1.s); }
  ;

drop_procedure_statement:
    DROP PROCEDURE                 { txt_start($1.s, $2.s, 1, 1, "DROP PROCEDURE"); }
        table_name                 { proc_drop($4.s); } more_procedures
  ;

more_procedures:
    %empty
  | more_procedures sql_comma table_name
  ;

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

/* The table, collected before the statement starts. */
delete_table:
    NAME                           { qry_delete_table($1.s); }
  | NAME OP_DOT NAME               { qry_delete_table(qry_joined($1.s, ".", $3.s)); }
  | OP_DOLLAR NAME OP_DOT NAME     { qry_delete_table(qry_joined(qry_joined("", "$", $2.s), ".", $4.s)); }
  | SESSION OP_DOT NAME            { qry_delete_table(qry_joined($1.s, ".", $3.s)); }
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

/* ---- Cursors ---- */

/* The value is the name's text; cur_name_isvar tells its form. */
cursor_name:
    NAME                           { $$.s = cur_name_constant($1.s); }
  | SCONST                         { $$.s = cur_name_constant($1.s); }
  | host_variable                  { $$.s = cur_name_host(); }
  ;

cursor_source:
    NAME                           { cur_declare_dynamic(); }
  | host_variable                  { cur_declare_dynamic(); }
  | cursor_select cursor_update    { cur_select_end(); }
  ;

cursor_select:
    cursor_select_start select_head table_expression union_tail order_part
  ;

cursor_select_start:
    SELECT                         { cur_select_start(nullptr, $1.s); }
  | REPEAT SELECT                  { cur_select_start($1.s, $2.s); }
  ;

cursor_update:
    %empty
  | FOR update_mode UPDATE         { cur_for_update($1.s, $2.s, $3.s); } update_of
  ;

/* The value is the word before UPDATE, null for none. */
update_mode:
    %empty                         { $$.s = nullptr; }
  | NAME
  ;

update_of:
    %empty
  | of_word update_columns
  | of_word ALL                    { cur_update_all(); }
  ;

of_word:
    OF                             { sql_word($1.s); }
  ;

update_columns:
    update_column
  | update_columns sql_comma update_column
  ;

update_column:
    sql_name                       { cur_update_column(nullptr, $1.s); }
  | sql_name sql_dot sql_name      { cur_update_column($1.s, $3.s); }
  ;

cursor_statement:
    open_start open_for open_using   { cur_open_end(); }
  | fetch_start fetch_into         { cur_fetch_end(); }
  | CLOSE cursor_name              { cur_close($1.s, $2.s); }
  ;

open_start:
    OPEN cursor_name               { cur_open($1.s, $2.s); }
  ;

open_for:
    %empty                         { cur_open_for(nullptr); }
  | FOR NAME                       { cur_open_for($2.s); }
  ;

open_using:
    %empty
  | USING DESCRIPTOR NAME          { cur_open_descriptor($3.s); }
  | USING open_values_start open_values
  ;

open_values_start:
    %empty                         { cur_open_using(); }
  ;

open_values:
    open_value
  | open_values OP_COMMA open_value
  ;

open_value:
    host_target                    { cur_open_value(); }
  ;

fetch_start:
    FETCH cursor_name              { cur_fetch($1.s, $2.s); }
  ;

fetch_into:
    %empty                         { cur_fetch_without_targets(); }
  | INTO fetch_targets
  | USING DESCRIPTOR NAME          { cur_fetch_descriptor($3.s); }
  ;

fetch_targets:
    fetch_target
  | fetch_targets OP_COMMA fetch_target
  ;

fetch_target:
    host_target                    { cur_fetch_target(); }
  ;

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
  | declare_keyword cursor_name CURSOR FOR   { cur_declare_start($2.s); } cursor_source   { cur_declare_end(); }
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

%%

/* The parser's token reader: the dialect's scanner in cooked mode. */
static int yylex()
{
    const int token = dml->dml_scan != nullptr ? dml->dml_scan(SC_COOKED) : 0;
    gr_parser_trace = gr_trace_switch();
    return token;
}

static int gr_trace_print(FILE *, const char *format, ...)
{
    va_list list;
    va_start(list, format);
    const int written = std::vprintf(format, list);
    va_end(list);
    return written;
}

int32_t gr_lookahead() { return yychar; }
