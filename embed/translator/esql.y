/* The grammar of the embedded statements. This file holds the
 * declarations, the program structure and the framing every statement
 * shares, the include statements and the parser's token reader; the rules
 * of each family of statements stand in a grammar file beside the family's
 * actions (statements/host_declarations.y, statements/query_statements.y, ...),
 * and the build joins them, in the order CMakeLists.txt lists them, before
 * this file's last section. Actions call the routines of grammar_actions.h
 * and statement_framing.cpp, which write the generated code; a later
 * statement extends its family's grammar file.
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

/* The message bison passes for a syntax error; the only other one it
 * passes is that of a stack overflow. */
static constexpr const char *kSyntaxError = "syntax error";

#include "codegen/whenever.h"
#include "diagnostics.h"
#include "esq_state.h"
#include "flagger.h"
#include "grammar_actions.h"
#include "scan/scanner.h"
#include "statements/copy_statements.h"
#include "statements/display_blocks.h"
#include "statements/dynamic_statements.h"
#include "statements/forms_statements.h"
#include "statements/fourgl_statements.h"
#include "statements/items.h"
#include "statements/procedure_bodies.h"
#include "statements/query_statements.h"
#include "statements/table_fields.h"
#include "statements/text_statements.h"

/* Yacc's stack depth: a deeper nesting is the fatal
 * E_EQ0240_STACK_OVERFLOW. */
#define YYINITDEPTH 150
#define YYMAXDEPTH 150

static int yylex(GR_VALUE *value);
static void yyerror(const char *message) { gr_parse_error(message); }

/* The token-trace program of the tests puts its scanning loop in the
 * parser's place. */
int yyparse() __attribute__((weak));

/* An action that changes how the next token is scanned, or reads the
 * scanner itself, runs before the parser holds a lookahead. */
#define GR_NO_LOOKAHEAD() assert(yychar == TK_YYEMPTY)
}

%define api.pure full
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

/* After a syntax error the parser holds back further messages until it
 * has shifted three tokens, so that one fault gives one message. The hold
 * ends at the broken statement's terminator: the next statement's own
 * errors are always reported. */
statement:
    sql_statement terminator       { gr_end_sql(); }
  | select_statement terminator select_end
  | dynamic_select terminator select_end
  | execute_statement terminator   { gr_end_execute(); }
  | endselect_statement terminator { gr_end_runtime(0); }
  | cursor_statement terminator    { gr_end_cursor(); }
  | runtime_statement terminator   { gr_end_runtime($1.i); }
  | enddata_statement terminator   { gr_end_block(); }
  | forms_statement terminator     { gr_end_runtime(0); }
  | display_block
  | submenu_block
  | formdata_block
  | block_statement terminator     { gr_end_runtime(0); }
  | table_statement terminator     { gr_end_runtime(0); }
  | fourgl_statement terminator    { gr_end_runtime(0); }
  | tabledata_block
  | unloadtable_block
  | error terminator               { qry_reset(); gr_end_recovery(); yyerrok; }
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

%%

/* The token the scanner gave last: the parser's lookahead when it meets a
 * syntax error, which it finds only while it holds one (the end of the
 * input is 0). */
static int32_t last_token = 0;

/* The parser's token reader: the dialect's scanner in cooked mode, whose
 * token text is yylval. */
static int yylex(GR_VALUE *value)
{
    const int token = dml->dml_scan != nullptr ? dml->dml_scan(SC_COOKED) : 0;
    gr_parser_trace = gr_trace_switch();
    *value = yylval;
    last_token = token > 0 ? token : 0;
    return token;
}

void gr_parse_error(const char *message)
{
    sc_hostvar = 0;
    if (message == nullptr || std::strcmp(message, kSyntaxError) != 0) {
        er_write(E_EQ0240_STACK_OVERFLOW, EQ_FATAL, 0);
        return;
    }
    const int32_t token = last_token;
    const char *text = yylval.s;
    if (token == TK_HOSTLINE)
        er_write(E_EQ0242_SYNTAX_HOST_LINE, EQ_ERROR, 0);
    else if (text == nullptr)
        er_write(E_EQ0241_SYNTAX_NO_TEXT, EQ_ERROR, 0);
    else if (token == 0)
        er_write(E_EQ0245_SYNTAX_AT_END, EQ_ERROR, 0);
    else
        er_write(E_EQ0244_SYNTAX_AT_TOKEN, EQ_ERROR, 1, text);
}

static int gr_trace_print(FILE *, const char *format, ...)
{
    va_list list;
    va_start(list, format);
    const int written = std::vprintf(format, list);
    va_end(list);
    return written;
}

