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

/* Messages (facility 0x8C). */
constexpr int32_t E_EQ0001_NO_MEMORY = 0x8C0001;       /* size, routine */
constexpr int32_t E_EQ0002_NO_SECOND_TABLE = 0x8C0002; /* call number */
constexpr int32_t E_EQ0003_INTERNAL = 0x8C0003;        /* routine */
constexpr int32_t E_EQ0004_TL_AND_TO = 0x8C0004;       /* translator name */
constexpr int32_t E_EQ0005_NO_INPUT = 0x8C0005;        /* file, translator name */
constexpr int32_t E_EQ0006_F_TWICE = 0x8C0006;         /* translator name */
constexpr int32_t E_EQ0007_NO_OUTPUT = 0x8C0007;       /* path, translator name */
constexpr int32_t E_EQ0008_NO_LISTING = 0x8C0008;      /* path, translator name */
constexpr int32_t E_EQ0009_BAD_FLAG = 0x8C0009;        /* translator name, option */
constexpr int32_t E_EQ000A_NO_FILE = 0x8C000A;
constexpr int32_t E_EQ0011_OUT_IS_IN = 0x8C0011;       /* location */
constexpr int32_t E_EQ0012_LIST_IS_IN = 0x8C0012;      /* location */
constexpr int32_t E_EQ0013_LIST_IS_OUT = 0x8C0013;     /* location */
constexpr int32_t E_EQ0060_BAD_VARIABLE_TYPE = 0x8C0060; /* variable */
constexpr int32_t E_EQ0061_NOT_INTEGER_VARIABLE = 0x8C0061; /* variable */
constexpr int32_t E_EQ0067_NOT_CHARACTER = 0x8C0067;   /* variable */
constexpr int32_t E_EQ0069_SOFT_KEYWORD = 0x8C0069;    /* word, statement, expected word */
constexpr int32_t E_EQ006A_WORD_EXPECTED = 0x8C006A;   /* word, statement */
constexpr int32_t E_EQ0070_WORD_MISSING = 0x8C0070;    /* missing word, following word */
constexpr int32_t E_EQ0090_BAD_HANDLER = 0x8C0090;     /* argument text */
constexpr int32_t E_EQ0129_NO_COLON = 0x8C0129;        /* name */
constexpr int32_t E_EQ0133_NO_FROM = 0x8C0133;
constexpr int32_t E_EQ0215_STRING_TOO_LONG = 0x8C0215; /* limit, string */
constexpr int32_t E_EQ0216_NAME_TOO_LONG = 0x8C0216;   /* limit, name */
constexpr int32_t E_EQ0316_TOO_MANY_ARGS = 0x8C0316;   /* limit */
constexpr int32_t E_EQ0317_ARG_MISSING = 0x8C0317;     /* count */
constexpr int32_t E_EQ0326_TOO_DEEP = 0x8C0326;        /* limit */
constexpr int32_t E_EQ0327_NO_BLOCK = 0x8C0327;
constexpr int32_t E_EQ0328_BAD_MODE = 0x8C0328;        /* mode, kind */
constexpr int32_t E_EQ0336_NO_CALLBACK = 0x8C0336;
constexpr int32_t E_EQ0341_BAD_MARK = 0x8C0341;
constexpr int32_t E_EQ0342_BAD_SIZE = 0x8C0342;        /* size */
constexpr int32_t E_EQ0343_BAD_RESERVE = 0x8C0343;     /* count */
constexpr int32_t E_EQ0344_STRING_CUT = 0x8C0344;      /* text, block size */
constexpr int32_t E_EQ051B_BAD_MOVE = 0x8C051B;
constexpr int32_t E_EQ051F_FIPS_OPTION = 0x8C051F;     /* option */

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

/* Reports the fatal internal error 0x8C0001 for an allocation of `size`
 * bytes that failed in `routine`. */
[[noreturn]] void er_no_memory(std::size_t size, const char *routine);

#endif
