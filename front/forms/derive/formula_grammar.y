/* The grammar of the derivation formula language: + and - lowest, then *
 * and /, then **, then the unary minus; every binary operator groups from
 * the left, ** included. Operands are constants, simple fields, columns of
 * the current row (table.column) and the aggregates sum, max, min, avg and
 * count over a column (sum(table[*].column)). The actions build the tree
 * through the builders of derivation_nodes.cpp and, with the derivation
 * trace on, write the trace text of each reduction; the whole formula is
 * then checked, linked and compiled. Every error is raised, so the first
 * syntax error ends the parse and the error rule never takes effect. */

%code top {
/* The parser is the exported ZRFVdpParse itself. */
#define ZRFVdparse ZRFVdpParse
}

%code requires {
#include "fe_forms.h"
}

%code {
#include "forms/parse_shared.h"

/* A parse deeper than the stack is reported as an overflow. */
#define YYINITDEPTH VL_STACK_DEPTH
#define YYMAXDEPTH VL_STACK_DEPTH

static void ZRFVderror(const char *message) { ZRFVdError(message); }

/* The whole 8-byte value of a symbol whose member an action names. */
#define VALUE_OF(member) (reinterpret_cast<ZRFV_VALUE *>(&(member)))

/* A node with the trace text of its reduction. */
static DRVNODE *traced(DRVNODE *node, const char *text)
{
    ZRFVdtpDrvTracePrint(text);
    return node;
}
}

%define api.prefix {ZRFVd}
%define api.token.prefix {TK_}
%define api.value.type {ZRFV_VALUE}
%initial-action { ZRFVdeflag = 0; }
%expect 0
/* A state reduces by default only when it can do nothing else, so that a
 * token that cannot follow a name ("items[", "average(") is a syntax
 * error before the name is looked up. */
%define lr.default-reduction consistent

%token LPAREN 257 RPAREN 258 PERIOD 259 SUM 260 MAX 261 MIN 262 AVG 263 COUNT 264 EXP 265
%token PLUS 266 MINUS 267 STAR 268 SLASH 269 UMINUS 270 LBRACKET 271 RBRACKET 272
%token <name> NAME 273
%token <string> STRING 274
%token <i4> I4CONST 275
%token <f8> F8CONST 276
%token <decimal> DECCONST 277

%type <node> expr value attrib colagg aggname
%type <i4> inum
%type <f8> fnum
%type <decimal> dnum

%left PLUS MINUS
%left STAR SLASH
%left EXP
%precedence UMINUS

%%

derivation: expr                  { ZRFVcdChkDerive($1);
                                    vl_curtype->flvalchk = $1;
                                    ZRFVdtpDrvTracePrint("Successfully parsed a derivation string.\n"); }
          | error                 { vl_curtype->flvalchk = nullptr;
                                    ZRFVdtpDrvTracePrint("Error parsing a derivation string.\n"); }
          ;

expr: LPAREN expr RPAREN          { $$ = traced($2, "LPAREN expr RPAREN reduction.\n"); }
    | expr PLUS expr              { $$ = traced(ZRFVmsMathSetup(DRV_PLUS, $1, $3), "expr + expr.\n"); }
    | expr MINUS expr             { $$ = traced(ZRFVmsMathSetup(DRV_MINUS, $1, $3), "expr - expr.\n"); }
    | expr STAR expr              { $$ = traced(ZRFVmsMathSetup(DRV_MULT, $1, $3), "expr * expr.\n"); }
    | expr SLASH expr             { $$ = traced(ZRFVmsMathSetup(DRV_DIV, $1, $3), "expr / expr.\n"); }
    | expr EXP expr               { $$ = traced(ZRFVmsMathSetup(DRV_EXP, $1, $3), "expr ** expr.\n"); }
    | MINUS expr %prec UMINUS     { $$ = traced(ZRFVmsMathSetup(DRV_UMINUS, $2, nullptr), "minus expr.\n"); }
    | value                       { $$ = traced($1, "A value reduction.\n"); }
    ;

value: attrib                     { $$ = traced($1, "An attrib reduction.\n"); }
     | STRING                     { $$ = traced(ZRFVmnMakeNode(DRV_SCONST, VALUE_OF($1), nullptr, nullptr),
                                                "A v_string constant.\n"); }
     | inum                       { $$ = traced(ZRFVmnMakeNode(DRV_ICONST, VALUE_OF($1), nullptr, nullptr),
                                                "An inum constant.\n"); }
     | fnum                       { $$ = traced(ZRFVmnMakeNode(DRV_FCONST, VALUE_OF($1), nullptr, nullptr),
                                                "A fnum constant.\n"); }
     | dnum                       { $$ = traced(ZRFVmnMakeNode(DRV_DCONST, VALUE_OF($1), nullptr, nullptr),
                                                "A dnum constant.\n"); }
     | colagg                     { $$ = traced($1, "Column aggregate to value reduction.\n"); }
     ;

attrib: NAME                      { $$ = traced(ZRFVmnMakeNode(DRV_FIELD, nullptr, $1, nullptr),
                                                "Got a single name.\n"); }
      | NAME PERIOD NAME          { $$ = traced(ZRFVmnMakeNode(DRV_COLUMN, nullptr, $1, $3),
                                                "Got a tf column name.\n"); }
      ;

colagg: aggname LPAREN NAME allrows NAME RPAREN
                                  { ZRFVasAggSetup($1, $3, $5);
                                    $$ = traced($1, "Got a column aggregate.\n"); }
      ;

allrows: LBRACKET STAR RBRACKET PERIOD
                                  { ZRFVdtpDrvTracePrint("Got the all columns piece.\n"); }
       ;

aggname: SUM                      { $$ = traced(ZRFVmnMakeNode(DRV_SUM, nullptr, nullptr, nullptr),
                                                "Got aggregate keyword SUM.\n"); }
       | MAX                      { $$ = traced(ZRFVmnMakeNode(DRV_MAX, nullptr, nullptr, nullptr),
                                                "Got aggregate keyword MAX.\n"); }
       | MIN                      { $$ = traced(ZRFVmnMakeNode(DRV_MIN, nullptr, nullptr, nullptr),
                                                "Got aggregate keyword MIN.\n"); }
       | AVG                      { $$ = traced(ZRFVmnMakeNode(DRV_AVG, nullptr, nullptr, nullptr),
                                                "Got aggregate keyword AVERAGE.\n"); }
       | COUNT                    { $$ = traced(ZRFVmnMakeNode(DRV_COUNT, nullptr, nullptr, nullptr),
                                                "Got aggregate keyword COUNT.\n"); }
       ;

inum: I4CONST                     { $$ = $1; ZRFVdtpDrvTracePrint("Reducing I4CONST to inum.\n"); }
    ;

fnum: F8CONST                     { $$ = $1; ZRFVdtpDrvTracePrint("Reducing F8CONST to fnum.\n"); }
    ;

dnum: DECCONST                    { $$ = $1; ZRFVdtpDrvTracePrint("Reducing DECCONST to dnum.\n"); }
    ;

%%

extern "C" {

ZRFV_VALUE ZRFVdval;
ZRFV_VALUE ZRFVdv[VL_STACK_DEPTH];
int32_t ZRFVdeflag;

/* 16-bit copies of the parser's tables, as for the check language. */
int16_t ZRFVdexca[] = {-1, 1, 0, -1, -2, 0};
int16_t ZRFVdact[YYLAST + 1];
int16_t ZRFVdpact[YYNSTATES];
int16_t ZRFVdpgo[YYNNTS];
int16_t ZRFVdr1[YYNRULES + 1];
int16_t ZRFVdr2[YYNRULES + 1];
int16_t ZRFVdck[YYLAST + 1];
int16_t ZRFVd1def[YYNSTATES];

}  // extern "C"

namespace {

[[maybe_unused]] const bool tables_copied =
    fv::copy_table(yytable, ZRFVdact) && fv::copy_table(yypact, ZRFVdpact) &&
    fv::copy_table(yypgoto, ZRFVdpgo) && fv::copy_table(yyr1, ZRFVdr1) &&
    fv::copy_table(yyr2, ZRFVdr2) && fv::copy_table(yycheck, ZRFVdck) &&
    fv::copy_table(yydefact, ZRFVd1def);

}  // namespace
