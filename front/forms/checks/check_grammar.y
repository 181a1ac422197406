/* The grammar of the validation-check language. A check compares fields,
 * table-field columns and constants, tests for null, matches a field
 * against a like pattern, tests membership in a list of constants or of a
 * database column's values, and joins such tests with "and", "or" (one
 * token, equal precedence, grouping from the left), "not" (binding
 * tighter) and parentheses. The actions build the check tree through the
 * builders of check_trees.cpp; every error is raised, so a syntax error
 * ends the parse at once.
 *
 * The scanner's feedback: after "in" a double quote opens a delimited
 * table name, after "in [" a string again. The rules that switch it reduce
 * by default, so the switch is set before the next token is scanned. */

%code top {
/* The parser is the exported ZRFVvpParse itself. */
#define ZRFVvparse ZRFVvpParse
}

%code requires {
#include "fe_forms.h"
}

%code {
#include <cstring>

#include "forms/parse_shared.h"

/* A parse deeper than the stack is reported as an overflow. */
#define YYINITDEPTH VL_STACK_DEPTH
#define YYMAXDEPTH VL_STACK_DEPTH

static void ZRFVverror(const char *message);

/* The whole 8-byte value of a symbol whose member an action names. */
#define VALUE_OF(member) (reinterpret_cast<ZRFV_VALUE *>(&(member)))
}

%define api.prefix {ZRFVv}
%define api.token.prefix {TK_}
%define api.value.type {ZRFV_VALUE}
%initial-action { ZRFVverrflag = 0; }
%expect 0

%token LPAREN 257 RPAREN 258 IN 259 PERIOD 260 COMMA 261 LBRACKET 262 RBRACKET 263 IS 264
%token <name> NAME 265
%token <string> SCONST 266 VCHCONST 267
%token <i4> ICONST 268
%token <f8> FCONST 269
%token <decimal> DECCONST 270
%token <i4> LBOP 271 NOT 272
%token UNUSED 273
%token <i4> MINUS 274 RELOP 275 NULL 276 LIKE 277

%type <check> bool predicate in_head list_head operand pattern field_ref
%type <list> table_column list number_list string_list
%type <i4> int_const
%type <f8> float_const
%type <decimal> dec_const

%left LBOP
%precedence NOT

%%

check: bool                              { vl_curtype->flvalchk = $1; }
     ;

bool: LPAREN bool RPAREN                 { $$ = $2; }
    | bool LBOP bool                     { $$ = vl_maketree(VALUE_OF($2), VL_BINARY, VL_CLASS_BOOLEAN, $1, $3); }
    | NOT bool                           { $$ = vl_maketree(VALUE_OF($1), VL_UNARY, VL_CLASS_BOOLEAN, nullptr, $2); }
    | predicate                          { $$ = $1; }
    ;

predicate: operand RELOP operand         { $$ = vl_maketree(VALUE_OF($2), VL_BINARY, VL_CLASS_BOOLEAN, $1, $3); }
         | in_head table_column          { ZRFVsdsScanDelimString(0);
                                           $$ = vl_maketree(nullptr, VL_INLIST, VL_CLASS_BOOLEAN, $1, $2); }
         | list_head list RBRACKET       { $$ = vl_maketree(nullptr, VL_INLIST, VL_CLASS_BOOLEAN, $1, $2); }
         | field_ref IS NULL             { $$ = vl_maketree(VALUE_OF($3), VL_UNARY, VL_CLASS_BOOLEAN, nullptr, $1); }
         | field_ref IS NOT NULL         { $4 = VL_OP_ISNOTNULL;
                                           $$ = vl_maketree(VALUE_OF($4), VL_UNARY, VL_CLASS_BOOLEAN, nullptr, $1); }
         | field_ref LIKE pattern        { $$ = vl_maketree(VALUE_OF($2), VL_BINARY, VL_CLASS_BOOLEAN, $1, $3); }
         ;

in_head: field_ref IN                    { ZRFVsdsScanDelimString(1); $$ = $1; }
       ;

list_head: in_head LBRACKET              { ZRFVsdsScanDelimString(0); $$ = $1; }
         ;

operand: field_ref                       { $$ = $1; }
       | SCONST                          { $$ = vl_maketree(VALUE_OF($1), VL_CONSTANT, VL_CLASS_STRING, nullptr, nullptr); }
       | int_const                       { $$ = vl_maketree(VALUE_OF($1), VL_CONSTANT, VL_CLASS_INTEGER, nullptr, nullptr); }
       | float_const                     { $$ = vl_maketree(VALUE_OF($1), VL_CONSTANT, VL_CLASS_FLOAT, nullptr, nullptr); }
       | dec_const                       { $$ = vl_maketree(VALUE_OF($1), VL_CONSTANT, VL_CLASS_DECIMAL, nullptr, nullptr); }
       ;

pattern: VCHCONST                        { $$ = vl_maketree(VALUE_OF($1), VL_CONSTANT, VL_CLASS_PATTERN, nullptr, nullptr); }
       ;

field_ref: NAME                          { $$ = vl_mkattrtree($1, VL_FIELD, nullptr); }
         | NAME PERIOD NAME              { $$ = vl_mkcoltree($1, $3); }
         ;

table_column: NAME PERIOD NAME           { $$ = vl_getlist($1, $3, nullptr); }
            | NAME PERIOD NAME PERIOD NAME { $$ = vl_getlist($3, $5, $1); }
            ;

list: number_list                        { $$ = $1; }
    | string_list                        { $$ = $1; }
    ;

number_list: int_const                   { $$ = vl_mklist(VL_CLASS_INTEGER); vl_addlist(VALUE_OF($1), VL_CLASS_INTEGER); }
           | float_const                 { $$ = vl_mklist(VL_CLASS_FLOAT); vl_addlist(VALUE_OF($1), VL_CLASS_FLOAT); }
           | dec_const                   { $$ = vl_mklist(VL_CLASS_DECIMAL); vl_addlist(VALUE_OF($1), VL_CLASS_DECIMAL); }
           | number_list COMMA int_const { $$ = $1; vl_addlist(VALUE_OF($3), VL_CLASS_INTEGER); }
           | number_list COMMA float_const { $$ = $1; vl_addlist(VALUE_OF($3), VL_CLASS_FLOAT); }
           | number_list COMMA dec_const { $$ = $1; vl_addlist(VALUE_OF($3), VL_CLASS_DECIMAL); }
           ;

int_const: ICONST                        { $$ = $1; }
         | MINUS ICONST                  { $$ = -$2; }
         ;

float_const: FCONST                      { $$ = $1; }
           | MINUS FCONST                { $$ = -$2; }
           ;

dec_const: DECCONST                      { $$ = $1; }
         | MINUS DECCONST                { ZRFVndNegateDecimal($2, 1); $$ = $2; }
         ;

string_list: SCONST                      { $$ = vl_mklist(VL_CLASS_STRING); vl_addlist(VALUE_OF($1), VL_CLASS_STRING); }
           | string_list COMMA SCONST    { $$ = $1; vl_addlist(VALUE_OF($3), VL_CLASS_STRING); }
           ;

%%

/* The parser's errors: a syntax error, or a nesting deeper than the
 * stack, which the report names as the parser always has. */
static void ZRFVverror(const char *message)
{
    ZRFVveError(std::strcmp(message, "memory exhausted") == 0 ? "yacc stack overflow" : message);
}

extern "C" {

void ZRFVveError(const char *text) { vl_par_error("PARSER", "%s", text); }

ZRFV_VALUE ZRFVvval;
ZRFV_VALUE ZRFVvv[VL_STACK_DEPTH];
int32_t ZRFVverrflag;

/* The tables, as 16-bit copies of the parser's: state 1 accepts at the
 * end of the text, the action table, the actions and gotos by state and
 * symbol, the rules' left-hand symbols and lengths, the check table and
 * the default reductions. */
int16_t ZRFVvexca[] = {-1, 1, 0, -1, -2, 0};
int16_t ZRFVvact[YYLAST + 1];
int16_t ZRFVvpact[YYNSTATES];
int16_t ZRFVvpgo[YYNNTS];
int16_t ZRFVvr1[YYNRULES + 1];
int16_t ZRFVvr2[YYNRULES + 1];
int16_t ZRFVvck[YYLAST + 1];
int16_t ZRFVv1def[YYNSTATES];

}  // extern "C"

namespace {

[[maybe_unused]] const bool tables_copied =
    fv::copy_table(yytable, ZRFVvact) && fv::copy_table(yypact, ZRFVvpact) &&
    fv::copy_table(yypgoto, ZRFVvpgo) && fv::copy_table(yyr1, ZRFVvr1) &&
    fv::copy_table(yyr2, ZRFVvr2) && fv::copy_table(yycheck, ZRFVvck) &&
    fv::copy_table(yydefact, ZRFVv1def);

}  // namespace
