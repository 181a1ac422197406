/* The translator's error writer: every message with its source position on
 * standard output and in the listing, the error-seen flag that becomes the
 * exit status, and the fatal error that ends the run through the driver's
 * exception handler. Also the message numbers the translator raises. */
#ifndef EMBED_TRANSLATOR_DIAGNOSTICS_H
#define EMBED_TRANSLATOR_DIAGNOSTICS_H

#include <cstddef>
#include <cstdint>

/* Severities. */
constexpr int32_t EQ_ERROR = 0;
constexpr int32_t EQ_WARN = 1;
constexpr int32_t EQ_FATAL = 3;

/* The portability layer's exceptions that end a run. */
constexpr int32_t EQ_EX_PAGER_QUIT = 0x10A01;  /* the pager's quit answer */
constexpr int32_t EQ_EX_QUIET = 0x10A04;       /* an exit that keeps include files */
constexpr int32_t EQ_EX_FATAL = 0x10A06;       /* a fatal error was reported */
constexpr int32_t EQ_EX_INTERRUPT = 0x10A67;   /* the user interrupted */

/* Messages (facilities 0x8C and 0x8D), by number; a comment names the
 * parameters. */
constexpr int32_t E_EQ0001_NO_MEMORY = 0x8C0001;        /* size, routine */
constexpr int32_t E_EQ0002_NO_SECOND_TABLE = 0x8C0002;  /* call number */
constexpr int32_t E_EQ0003_INTERNAL = 0x8C0003;         /* routine */
constexpr int32_t E_EQ0004_TL_AND_TO = 0x8C0004;        /* translator name */
constexpr int32_t E_EQ0005_NO_INPUT = 0x8C0005;         /* file, translator name */
constexpr int32_t E_EQ0006_F_TWICE = 0x8C0006;          /* translator name */
constexpr int32_t E_EQ0007_NO_OUTPUT = 0x8C0007;        /* path, translator name */
constexpr int32_t E_EQ0008_NO_LISTING = 0x8C0008;       /* path, translator name */
constexpr int32_t E_EQ0009_BAD_FLAG = 0x8C0009;         /* translator name, option */
constexpr int32_t E_EQ000A_NO_FILE = 0x8C000A;
constexpr int32_t E_EQ0011_OUT_IS_IN = 0x8C0011;        /* location */
constexpr int32_t E_EQ0012_LIST_IS_IN = 0x8C0012;       /* location */
constexpr int32_t E_EQ0013_LIST_IS_OUT = 0x8C0013;      /* location */
constexpr int32_t E_EQ0051_MODE_LIST = 0x8C0051;
constexpr int32_t E_EQ0052_OPER_OUTSIDE = 0x8C0052;      /* keyword */
constexpr int32_t E_EQ0053_OPER_TYPE = 0x8C0053;         /* keyword */
constexpr int32_t E_EQ0054_EMPTY_LIST = 0x8C0054;
constexpr int32_t E_EQ0056_NO_DISPLAY = 0x8C0056;        /* statement */
constexpr int32_t E_EQ0057_STRUCTURE_VALUE = 0x8C0057;
constexpr int32_t E_EQ0058_NO_SELECT_LOOP = 0x8C0058;
constexpr int32_t E_EQ0059_NOT_INTEGER = 0x8C0059;
constexpr int32_t E_EQ0060_BAD_VARIABLE_TYPE = 0x8C0060; /* variable */
constexpr int32_t E_EQ0061_NOT_INTEGER_VARIABLE = 0x8C0061; /* variable */
constexpr int32_t E_EQ0063_IN_SELECT_LOOP = 0x8C0063;
constexpr int32_t E_EQ0064_NOT_TEXT = 0x8C0064;
constexpr int32_t E_EQ0066_BAD_DOLLAR_NAME = 0x8C0066;
constexpr int32_t E_EQ0067_NOT_CHARACTER = 0x8C0067;    /* variable */
constexpr int32_t E_EQ0068_NESTED_UNLOAD = 0x8C0068;
constexpr int32_t E_EQ0069_SOFT_KEYWORD = 0x8C0069;     /* word, statement, expected word */
constexpr int32_t E_EQ006A_WORD_EXPECTED = 0x8C006A;    /* word, statement */
constexpr int32_t E_EQ0070_WORD_MISSING = 0x8C0070;     /* missing word, following word */
constexpr int32_t E_EQ0071_IS_FOR_EQUALS = 0x8C0071;
constexpr int32_t E_EQ0073_BAD_INDICATOR = 0x8C0073;
constexpr int32_t E_EQ0074_TYPE_CLAUSE = 0x8C0074;      /* variable, statement */
constexpr int32_t E_EQ0076_NOT_SUPPORTED = 0x8C0076;
constexpr int32_t E_EQ0077_OBSOLETE_LIST = 0x8C0077;     /* statement */
constexpr int32_t E_EQ0078_OBSOLETE_CLAUSE = 0x8C0078;  /* clause */
constexpr int32_t E_EQ0079_DXID_PAIR = 0x8C0079;
constexpr int32_t E_EQ0080_ITEM_KIND = 0x8C0080;
constexpr int32_t E_EQ0081_ITEM_WORD = 0x8C0081;        /* word */
constexpr int32_t E_EQ0083_ITEM_TYPE = 0x8C0083;        /* word */
constexpr int32_t E_EQ0090_BAD_HANDLER = 0x8C0090;      /* argument text */
constexpr int32_t E_EQ0091_NO_COPY_HANDLER = 0x8C0091;
constexpr int32_t E_EQ0126_SORT_DIRECTION = 0x8C0126;
constexpr int32_t E_EQ0127_WRONG_PREFIX = 0x8C0127;
constexpr int32_t E_EQ0128_NO_SQLCA = 0x8C0128;
constexpr int32_t E_EQ0129_NO_COLON = 0x8C0129;         /* name */
constexpr int32_t E_EQ0130_BAD_CONDITION = 0x8C0130;
constexpr int32_t E_EQ0131_NOT_FOUND_STOP = 0x8C0131;
constexpr int32_t E_EQ0132_STRUCTURE_IN_EXPRESSION = 0x8C0132;
constexpr int32_t E_EQ0133_NO_FROM = 0x8C0133;
constexpr int32_t E_EQ0135_OLD_TRANSACTION = 0x8C0135;
constexpr int32_t E_EQ0151_FRS_WORD = 0x8C0151;          /* word */
constexpr int32_t E_EQ0152_FRS_ARGUMENT = 0x8C0152;      /* constant, argument */
constexpr int32_t E_EQ0134_TYPE_VARIABLE = 0x8C0134;    /* variable */
constexpr int32_t E_EQ0153_NEEDS_OBJECT = 0x8C0153;     /* word */
constexpr int32_t E_EQ0154_NO_OBJECT = 0x8C0154;        /* word */
constexpr int32_t E_EQ0155_FRS_NAMES = 0x8C0155;         /* limit */
constexpr int32_t E_EQ0156_FRS_NOT_SET = 0x8C0156;       /* word */
constexpr int32_t E_EQ0157_FRS_KEY_NUMBER = 0x8C0157;    /* key, limit */
constexpr int32_t E_EQ0158_FRS_NAME_COUNT = 0x8C0158;    /* object, names */
constexpr int32_t E_EQ0159_FRS_OBJECT = 0x8C0159;        /* word, object */
constexpr int32_t E_EQ015A_FRSKEY_RANGE = 0x8C015A;      /* key, statement, limit, replacement */
constexpr int32_t E_EQ0160_FRS_KEY_NAME = 0x8C0160;      /* word */
constexpr int32_t E_EQ0204_COMMENT_AT_END = 0x8C0204;
constexpr int32_t E_EQ0205_NO_NEWLINE = 0x8C0205;
constexpr int32_t E_EQ0206_STRING_AT_END = 0x8C0206;
constexpr int32_t E_EQ0207_BAD_NAME = 0x8C0207;
constexpr int32_t E_EQ0208_NO_INCLUDE = 0x8C0208;
constexpr int32_t E_EQ0209_INCLUDED_AGAIN = 0x8C0209;
constexpr int32_t E_EQ0210_NO_INCLUDE_OUTPUT = 0x8C0210;
constexpr int32_t E_EQ0212_LINE_TOO_LONG = 0x8C0212;
constexpr int32_t E_EQ0213_HEX_TOO_LONG = 0x8C0213;
constexpr int32_t E_EQ0214_NUMBER_TOO_LONG = 0x8C0214;
constexpr int32_t E_EQ0215_STRING_TOO_LONG = 0x8C0215;  /* limit, string */
constexpr int32_t E_EQ0216_NAME_TOO_LONG = 0x8C0216;    /* limit, name */
constexpr int32_t E_EQ0217_ID_TOO_LONG = 0x8C0217;
constexpr int32_t E_EQ0218_CAPTURE_EOF = 0x8C0218;
constexpr int32_t E_EQ0219_STRING_NOT_CLOSED = 0x8C0219;
constexpr int32_t E_EQ0220_BAD_NUMBER = 0x8C0220;
constexpr int32_t E_EQ0221_BAD_OPERATOR = 0x8C0221;
constexpr int32_t E_EQ0223_TOO_MANY_DIRS = 0x8C0223;
constexpr int32_t E_EQ0224_NOT_A_DIR = 0x8C0224;
constexpr int32_t E_EQ0225_NO_DIR_NAME = 0x8C0225;
constexpr int32_t E_EQ0226_NOT_FOUND = 0x8C0226;
constexpr int32_t E_EQ0227_NOT_HEX = 0x8C0227;
constexpr int32_t E_EQ0228_ODD_HEX = 0x8C0228;
constexpr int32_t E_EQ0231_PROCEDURE_EOF = 0x8C0231;
constexpr int32_t E_EQ0240_STACK_OVERFLOW = 0x8C0240;
constexpr int32_t E_EQ0241_SYNTAX_NO_TEXT = 0x8C0241;
constexpr int32_t E_EQ0242_SYNTAX_HOST_LINE = 0x8C0242;
constexpr int32_t E_EQ0244_SYNTAX_AT_TOKEN = 0x8C0244;
constexpr int32_t E_EQ0245_SYNTAX_AT_END = 0x8C0245;
constexpr int32_t E_EQ0251_NO_RECORD = 0x8C0251;
constexpr int32_t E_EQ0252_NO_TYPE_ENTRY = 0x8C0252;
constexpr int32_t E_EQ0255_FIELDS_FULL = 0x8C0255;
constexpr int32_t E_EQ0256_EMPTY_NAME = 0x8C0256;
constexpr int32_t E_EQ0259_BAD_LINK = 0x8C0259;
constexpr int32_t E_EQ0265_TYPE_LOOP = 0x8C0265;
constexpr int32_t E_EQ0267_REDECLARED = 0x8C0267;
constexpr int32_t E_EQ0268_UNKNOWN_TYPE = 0x8C0268;      /* word */
constexpr int32_t E_EQ0301_ACT_TYPE = 0x8C0301;          /* type */
constexpr int32_t E_EQ0302_ACT_COLUMN = 0x8C0302;        /* table field */
constexpr int32_t E_EQ0303_ACT_DEPTH = 0x8C0303;         /* limit */
constexpr int32_t E_EQ0304_ACT_NAME = 0x8C0304;          /* type */
constexpr int32_t E_EQ0306_ACT_OPTION = 0x8C0306;        /* word, value */
constexpr int32_t E_EQ0307_RESUME_NEXT = 0x8C0307;        /* activation */
constexpr int32_t E_EQ0308_ACT_TIMEOUT = 0x8C0308;
constexpr int32_t E_EQ0309_ACT_NO_OPTIONS = 0x8C0309;     /* word */
constexpr int32_t E_EQ0310_RESUME_EVENT = 0x8C0310;       /* word, activation */
constexpr int32_t E_EQ0311_ACT_EVENTS_ONLY = 0x8C0311;
constexpr int32_t E_EQ0316_TOO_MANY_ARGS = 0x8C0316;    /* limit */
constexpr int32_t E_EQ0317_ARG_MISSING = 0x8C0317;      /* count */
constexpr int32_t E_EQ0326_TOO_DEEP = 0x8C0326;         /* limit */
constexpr int32_t E_EQ0327_NO_BLOCK = 0x8C0327;
constexpr int32_t E_EQ0328_BAD_MODE = 0x8C0328;         /* mode, kind */
constexpr int32_t E_EQ0336_NO_CALLBACK = 0x8C0336;
constexpr int32_t E_EQ0341_BAD_MARK = 0x8C0341;
constexpr int32_t E_EQ0342_BAD_SIZE = 0x8C0342;         /* size */
constexpr int32_t E_EQ0343_BAD_RESERVE = 0x8C0343;      /* count */
constexpr int32_t E_EQ0344_STRING_CUT = 0x8C0344;       /* text, block size */
constexpr int32_t E_EQ0376_NOT_REPEAT = 0x8C0376;
constexpr int32_t E_EQ0378_REPEAT_CONDITION = 0x8C0378;
constexpr int32_t E_EQ0386_NO_TARGET = 0x8C0386;
constexpr int32_t E_EQ0396_FETCH_TYPE = 0x8C0396;       /* cursor, target */
constexpr int32_t E_EQ0397_NO_NAME = 0x8C0397;
constexpr int32_t E_EQ0398_NOT_DECLARED = 0x8C0398;     /* cursor */
constexpr int32_t E_EQ0399_NO_CURRENT = 0x8C0399;
constexpr int32_t E_EQ0400_READONLY = 0x8C0400;         /* statement, cursor */
constexpr int32_t E_EQ0401_NULL_PART = 0x8C0401;        /* cursor */
constexpr int32_t E_EQ0402_TWICE = 0x8C0402;            /* cursor */
constexpr int32_t E_EQ0407_UPDATE_TABLES = 0x8C0407;    /* cursor */
constexpr int32_t E_EQ0408_UPDATE_CLAUSE = 0x8C0408;    /* cursor, clause */
constexpr int32_t E_EQ0410_UPDATE_AGGREGATE = 0x8C0410; /* cursor */
constexpr int32_t E_EQ0411_UPDATE_ALL = 0x8C0411;
constexpr int32_t E_EQ0412_NO_COLUMNS = 0x8C0412;       /* cursor */
constexpr int32_t E_EQ0419_TABLES = 0x8C0419;           /* statement, cursor */
constexpr int32_t E_EQ0420_EMPTY_NAME = 0x8C0420;
constexpr int32_t E_EQ0421_TOO_MANY = 0x8C0421;         /* cursor */
constexpr int32_t E_EQ0422_TOO_FEW = 0x8C0422;          /* cursor */
constexpr int32_t E_EQ0423_REPEATED_POSITIONED = 0x8C0423;
constexpr int32_t E_EQ0424_CORRELATION = 0x8C0424;
constexpr int32_t E_EQ0425_NOT_DYNAMIC = 0x8C0425;
constexpr int32_t E_EQ0426_REPEAT_UPDATE = 0x8C0426;    /* cursor */
constexpr int32_t E_EQ0427_WRONG_TABLE = 0x8C0427;      /* table, statement */
constexpr int32_t E_EQ0428_NAME_FORM = 0x8C0428;        /* cursor */
constexpr int32_t E_EQ0429_POSITIONED_FROM = 0x8C0429;
constexpr int32_t E_EQ0450_WITH_NONE = 0x8C0450;
constexpr int32_t E_EQ0451_WITH_WORD = 0x8C0451;         /* word, value */
constexpr int32_t E_EQ0452_WITH_STATEMENT = 0x8C0452;    /* word, value */
constexpr int32_t E_EQ0453_WITH_TYPE = 0x8C0453;         /* value, word */
constexpr int32_t E_EQ0454_WITH_TWICE = 0x8C0454;        /* word */
constexpr int32_t E_EQ0455_WITH_FULL = 0x8C0455;
constexpr int32_t E_EQ0456_WITH_VALUE = 0x8C0456;        /* value, word */
constexpr int32_t E_EQ0502_UNDECLARED = 0x8C0502;
constexpr int32_t E_EQ050B_EXEC_FRS = 0x8C050B;
constexpr int32_t E_EQ050E_SQLCODE_NO_SQLCA = 0x8C050E;
constexpr int32_t E_EQ0517_BAD_SPECIAL = 0x8C0517;
constexpr int32_t E_EQ0518_NOT_OBJECT = 0x8C0518;        /* variable */
constexpr int32_t E_EQ051A_NO_ROWNUMBER = 0x8C051A;
constexpr int32_t E_EQ051B_BAD_MOVE = 0x8C051B;
constexpr int32_t E_EQ051C_EXEC_4GL = 0x8C051C;
constexpr int32_t E_EQ051F_FIPS_OPTION = 0x8C051F;      /* option */
constexpr int32_t E_EQ8D01_DEFINE_VALUE = 0x8D0001;
constexpr int32_t E_EQ8D02_DEFINE_PARAMETERS = 0x8D0002;
constexpr int32_t E_EQ8D03_INDIRECTION = 0x8D0003;
constexpr int32_t E_EQ8D04_NO_MEMBER = 0x8D0004;
constexpr int32_t E_EQ8D08_BAD_VARYING = 0x8D0008;
constexpr int32_t E_EQ8D09_BAD_WORD = 0x8D0009;

/* Plain texts (ERget). */
constexpr int32_t EQ_T_NO_FILE = 0x108C0001;
constexpr int32_t EQ_T_BANNER_STDIN = 0x108C0002;
constexpr int32_t EQ_T_BANNER = 0x108C0003;
constexpr int32_t EQ_T_INTERRUPTED = 0x108C0004;
constexpr int32_t EQ_T_EXCEPTION = 0x108C0005;
constexpr int32_t EQ_T_EXCEPTION_LINE = 0x108C0006;
constexpr int32_t EQ_T_USAGE = 0x108C0007;
constexpr int32_t EQ_T_STDIN_ERROR = 0x108C0027;
constexpr int32_t EQ_T_STDIN_WARNING = 0x108C0028;
constexpr int32_t EQ_T_STDIN_FATAL = 0x108C0029;
constexpr int32_t EQ_T_FILE_ERROR = 0x108C0030;
constexpr int32_t EQ_T_FILE_WARNING = 0x108C0031;
constexpr int32_t EQ_T_FILE_FATAL = 0x108C0032;
constexpr int32_t EQ_T_PAGER_PROMPT = 0x108C0033;
constexpr int32_t EQ_T_PAGER_QUIT = 0x108C0034;

/* Reports message `msgnum` with `nparams` parameters (pointers to texts, or
 * to 32-bit integers where the text asks for one; at most 10). A fatal
 * error does not return. */
void er_write(int32_t msgnum, int32_t severity, int32_t nparams, ...);

/* 1 when an error or fatal error was reported in the run, else 0. */
int32_t er_status();

/* Reports the fatal internal error E_EQ0001_NO_MEMORY for an allocation of
 * `size` bytes that failed in `routine`. */
[[noreturn]] void er_no_memory(std::size_t size, const char *routine);

#endif
