/* The messages of the validation-check and derivation languages
 * (libformsrt): facility 0x3C for the check language's trees, lists and
 * evaluation, facility 0xB5 for the parse of checks and formulas, the
 * derivation trees, their compiled form, circular derivations and the
 * evaluation of derived fields and checks. */
#ifndef FE_FORM_LANGUAGES_H
#define FE_FORM_LANGUAGES_H

/* Messages of the check language's trees and lists (facility 0x3C). */
#define E_VL0001_LIST_COMPARE_FAILED   0x3C0001
#define E_VL0002_UNKNOWN_UNARY         0x3C0002
#define E_VL0003_NO_COMPARISON         0x3C0003
#define E_VL0004_COMPARISON_FAILED     0x3C0004
#define E_VL0005_COERCION_FAILED       0x3C0005
#define E_VL0007_NO_ATTRIBUTES         0x3C0007   /* table */
#define E_VL0008_ATTRIBUTES_OPEN_ERROR 0x3C0008   /* table */
#define E_VL0009_ATTRIBUTES_FETCH_ERROR 0x3C0009  /* table */
#define E_VL000A_NO_SUCH_COLUMN        0x3C000A   /* table, column */
#define E_VL000B_PATTERN_FAILED        0x3C000B   /* the string */
#define E_VL000C_OPERAND_TYPES         0x3C000C   /* the two type texts */
#define E_VL000E_BAD_UNARY             0x3C000E
#define E_VL000F_TWO_CONSTANTS         0x3C000F
#define E_VL0010_NO_LIST               0x3C0010
#define E_VL0011_BAD_OPERATOR          0x3C0011
#define E_VL0012_UNKNOWN_OPERATOR      0x3C0012   /* operator */
#define E_VL0013_NOT_BOOLEAN           0x3C0013
#define E_VL0014_NO_LEFT_COERCION      0x3C0014
#define E_VL0015_NO_RIGHT_COERCION     0x3C0015
#define E_VL0016_NO_CONSTANT_COERCION  0x3C0016
#define E_VL0017_CONSTANT_NOT_CONVERTED 0x3C0017
#define E_VL0019_LIST_OPERAND          0x3C0019
#define E_VL001A_NOT_TABLE_FIELD       0x3C001A   /* name */
#define E_VL001B_NO_COLUMN             0x3C001B   /* column, table field */
#define E_VL001C_BAD_ELEMENT           0x3C001C
#define E_VL001D_NO_TYPE_TEXT          0x3C001D
#define E_VL001F_OWN_FIELD_AND_COLUMN  0x3C001F
#define E_VL0026_COLUMN_TYPE           0x3C0026   /* table, column, type */
#define E_VL0027_BAD_TABLE             0x3C0027   /* the text */
#define E_VL0028_BAD_OWNER             0x3C0028   /* the text */
#define E_VL0029_BAD_COLUMN            0x3C0029   /* the text */
#define E_VL0030_QUERY_NOT_OPENED      0x3C0030
#define VL_FORM_IN_SYNTAX_CHECK        0x103C0002 /* plain text: the form in a syntax-only parse */

/* Messages of the parse and of derived fields (facility 0xB5). After
 * the form and the field, the parameters follow each number; of a pair,
 * the second is for a column's formula and names its table field first. */
#define E_FD1F49_CHECK_NOT_PARSED   0xB51F49   /* form, field */
#define E_FD1F4A_FORMULA_NOT_PARSED 0xB51F4A   /* form, field */
#define E_FD1FBA_PARSE_INTERRUPTED  0xB51FBA   /* (fatal) */
#define E_FD206C_PARSE_ERROR        0xB5206C   /* routine, form, field, text, last token */
#define E_FD206D_CONTROL_CHARACTER  0xB5206D   /* form, field, its printable form */
#define E_FD2070_BAD_NUMBER         0xB52070   /* form, field, token */
#define E_FD2071_NAME_TOO_LONG      0xB52071   /* form, field, token */
#define E_FD2072_LONE_BANG          0xB52072   /* form, field, token */
#define E_FD2073_STRING_NOT_CLOSED  0xB52073   /* form, field, token */
#define E_FD2075_BAD_CHARACTER      0xB52075   /* form, field, the character */
#define E_FD2077_NO_CHECK_FIELD     0xB52077   /* form, name */
#define E_FD2080_FORMULA_NAME_LONG  0xB52080   /* token */
#define E_FD2081_FORMULA_NUMBER     0xB52081   /* token */
#define E_FD2083_FORMULA_STRING     0xB52083   /* token */
#define E_FD208A_CX_SIZE            0xB5208A
#define E_FD208B_CX_BEGIN           0xB5208B
#define E_FD208C_CX_END             0xB5208C
#define E_FD208D_CX_INSTRUCTION     0xB5208D
#define E_FD208E_AGG_SIZE           0xB5208E
#define E_FD208F_AGG_BEGIN          0xB5208F
#define E_FD2090_AGG_INSTRUCTION    0xB52090
#define E_FD2091_AGG_END            0xB52091
#define E_FD2094_CX_SIZE_COLUMN     0xB52094   /* table field */
#define E_FD2095_CX_BEGIN_COLUMN    0xB52095   /* table field */
#define E_FD2096_CX_END_COLUMN      0xB52096   /* table field */
#define E_FD2097_CX_INSTRUCTION_COLUMN 0xB52097 /* table field */
#define E_FD209E_FORMULA_CHARACTER  0xB5209E   /* the character */
#define E_FD209F_UNKNOWN_FIELD      0xB5209F   /* name */
#define E_FD20A0_UNKNOWN_FIELD_COLUMN 0xB520A0 /* table field, name */
#define E_FD20A1_TABLE_AS_VALUE     0xB520A1   /* name */
#define E_FD20A2_TABLE_AS_VALUE_COLUMN 0xB520A2 /* table field, name */
#define E_FD20A3_COLUMN_NAMES_FIELD 0xB520A3   /* table field, name */
#define E_FD20A4_NAMES_ITSELF       0xB520A4
#define E_FD20A5_UNKNOWN_TABLE      0xB520A5   /* table */
#define E_FD20A6_UNKNOWN_TABLE_COLUMN 0xB520A6 /* table field, table */
#define E_FD20A7_NOT_TABLE          0xB520A7   /* table */
#define E_FD20A8_NOT_TABLE_COLUMN   0xB520A8   /* table field, table */
#define E_FD20A9_COLUMN_OUTSIDE_AGGREGATE 0xB520A9 /* table, column */
#define E_FD20AA_OTHER_TABLE        0xB520AA   /* table field, table, column */
#define E_FD20AC_UNKNOWN_COLUMN     0xB520AC   /* table field, table, column */
#define E_FD20AD_OWN_COLUMN         0xB520AD   /* table */
#define E_FD20AE_NODE_TYPE          0xB520AE   /* the type */
#define E_FD20AF_NODE_TYPE_COLUMN   0xB520AF   /* table field, the type */
#define E_FD20B0_OPERATOR_TYPE      0xB520B0   /* the type */
#define E_FD20B1_OPERATOR_TYPE_COLUMN 0xB520B1 /* table field, the type */
#define E_FD20B2_UNKNOWN_OPERATOR   0xB520B2   /* operator */
#define E_FD20B3_UNKNOWN_OPERATOR_COLUMN 0xB520B3 /* table field, operator */
#define E_FD20B4_NO_INSTANCE        0xB520B4   /* operator */
#define E_FD20B5_NO_INSTANCE_COLUMN 0xB520B5   /* table field, operator */
#define E_FD20B6_AGG_UNKNOWN_TABLE  0xB520B6   /* table */
#define E_FD20B8_AGG_NOT_TABLE      0xB520B8   /* table */
#define E_FD20BA_AGG_UNKNOWN_COLUMN 0xB520BA   /* table, column */
#define E_FD20BC_AGG_IN_COLUMN      0xB520BC   /* table field, table, column */
#define E_FD20BD_AGG_TYPE           0xB520BD   /* the type */
#define E_FD20C0_RESULT_CHECK       0xB520C0
#define E_FD20C1_RESULT_CHECK_COLUMN 0xB520C1  /* table field */
#define E_FD20C2_RESULT_TYPE        0xB520C2   /* field type, formula type */
#define E_FD20C3_RESULT_TYPE_COLUMN 0xB520C3   /* table field, field type, formula type */
#define E_FD20C4_RESULT_NULLABLE    0xB520C4
#define E_FD20C5_RESULT_NULLABLE_COLUMN 0xB520C5 /* table field */
#define E_FD20C6_CONSTANT           0xB520C6   /* constant, type */
#define E_FD20C7_CONSTANT_COLUMN    0xB520C7   /* table field, constant, type */
#define E_FD20C8_OVERFLOW           0xB520C8
#define E_FD20C9_UNDERFLOW          0xB520C9
#define E_FD20CA_INTEGER_DIVIDE     0xB520CA
#define E_FD20CB_FLOAT_DIVIDE       0xB520CB
#define E_FD20CC_NO_AGGREGATE       0xB520CC   /* aggregate */
/* A column aggregate failed: aggregate, field or column, error text. */
#define E_FD20CD_AGG_BEGIN          0xB520CD
#define E_FD20CE_AGG_NEXT           0xB520CE
#define E_FD20CF_AGG_END            0xB520CF
#define E_FD20D0_CIRCULAR           0xB520D0   /* form, field */
#define E_FD20D1_CIRCULAR_COLUMN    0xB520D1   /* form, column, table field */
#define E_FD20D2_FORMULA_SYNTAX     0xB520D2
#define E_FD20D3_NOT_CONVERTED      0xB520D3   /* field, error text */
#define E_FD20D4_AGG_INIT           0xB520D4   /* aggregate, column, error text */
#define E_FD20D5_AGG_MAIN           0xB520D5
#define E_FD20D6_AGG_FINIT          0xB520D6
#define E_FD20D7_EVALUATION_FAILED  0xB520D7   /* field, error text */
#define E_FD20D8_MONEY_DIVIDE       0xB520D8
#define E_FD20D9_DECIMAL_DIVIDE     0xB520D9
#define E_FD20DA_MONEY_OVERFLOW     0xB520DA
#define E_FD20DB_DECIMAL_OVERFLOW   0xB520DB
#define E_FD2198_CHECK_FAILED       0xB52198
#define E_FD2199_CHECK_FAILED_TEXT  0xB52199   /* flvalmsg */
#define E_FD2270_BAD_DECIMAL        0xB52270   /* the character */

#endif
