/* Services of the front-end tools (libformsrt): line prompts on a terminal
 * or a pipe, yes/no answers in the session language, an in-place sort, the
 * parser of one option argument (-name=value,value), the longest line of a
 * text, path checks, the texts of the comparison operators and the
 * catalogs' read-lock statements; and the reader of the utility-definition
 * file "utexe.def", which matches a command line against a utility's
 * parameter definitions, prompts for what is missing and fills a table of
 * the caller's variables. */
#ifndef FE_UTILITIES_H
#define FE_UTILITIES_H

#include <stdint.h>

#include "fe_memory.h"

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

/* ------------------------------------------------------------------ */
/* Messages (facility 0x89).                                           */

#define E_UG0004_ANSWER_YES        0x890004
#define E_UG0005_ANSWER_NO         0x890005
#define E_UG0006_ANSWER_EMPTY      0x890006  /* argument: the prompt text */
#define E_UG0007_ANSWER_NEITHER    0x890007  /* argument: the prompt text */
#define E_UG0008_ANSWER_REQUIRED   0x890008  /* an empty answer where one is required */
#define E_UG0010_NO_VALUE          0x890010  /* argument: the prompt or prefix text */
#define E_UG0011_USAGE             0x890011  /* arguments: utility name, usage text */
#define E_UG0012_FLAG_NEEDS_VALUE  0x890012  /* argument: the argument */
#define E_UG0013_NOT_EXPECTED      0x890013  /* argument: the argument or the prefix */
#define E_UG0014_UNKNOWN_FLAG      0x890014  /* argument: the argument */
#define E_UG0015_REQUIRED_MISSING  0x890015  /* argument: the prompt text */
#define E_UG0019_NOT_INTEGER       0x890019  /* argument: the prompt text */
#define E_UG001A_NOT_FLOAT         0x89001A  /* argument: the prompt text */
#define E_UG001B_TOO_MANY_DEFS     0x89001B  /* fatal; argument: the limit */
#define E_UG001C_UNDEFINED_NAME    0x89001C  /* fatal; argument: the name */
#define E_UG001D_NO_UTILITY        0x89001D  /* fatal; argument: the utility */
#define E_UG001E_NO_DEF_FILE       0x89001E  /* fatal; argument: "utexe.def" or the path */
#define E_UG001F_BAD_DEF_LINE      0x89001F  /* fatal; argument: definitions read */

#define E_UG00C0_BAD_REQUIREMENT   0x8900C0  /* no argument */
#define E_UG00C1_NO_PATH           0x8900C1  /* the rest: argument the path */
#define E_UG00C2_NO_DIRECTORY      0x8900C2
#define E_UG00C3_BAD_PATH          0x8900C3
#define E_UG00C4_IS_DIRECTORY      0x8900C4
#define E_UG00C5_NOT_DIRECTORY     0x8900C5
#define E_UG00C6_WRITABLE_DIR      0x8900C6
#define E_UG00C7_NOT_WRITABLE_DIR  0x8900C7
#define E_UG00C8_IS_FILE           0x8900C8
#define E_UG00C9_NOT_FILE          0x8900C9
#define E_UG00CA_NOT_WRITABLE_FILE 0x8900CA
#define E_UG00CB_WRITABLE_FILE     0x8900CB
#define E_UG00CC_CANT_SPLIT        0x8900CC
#define E_UG00CD_NEW_FILE          0x8900CD

/* The yes words are the plain texts UG_YES_WORD + 0..4, the no words
 * UG_NO_WORD + 0..4. */
#define UG_YES_WORD  0x10890001
#define UG_NO_WORD   0x10890006
#define UG_YES_NO_WORDS 5

/* ------------------------------------------------------------------ */
/* Prompts and answers.                                                */

#define UG_PROMPT_ENDED 9900   /* the input ended before an answer */

/* Reads one answer line into `buffer` (at most size - 1 characters,
 * trailing white space removed). The prompt (expanded with ZRUGfmt when
 * nargs > 0, up to 10 text arguments) and a tab go to standard error when
 * standard input is a terminal. `raw` nonzero reads keys without echo on
 * a terminal. An empty answer counts one try: `tries` 1 is one attempt, 0
 * no limit; once they are used up the empty answer is returned; off a
 * terminal an empty answer before that is fatal E_UG0010. The prompts
 * "Database", "Database?" and "Report or Table" pre-fill the buffer with
 * "DBDLG" or "REP_TABLE" when that fits, kept when nothing can be read.
 * Returns 0 with an answer, else the read's status (UG_PROMPT_ENDED at the
 * end of input). */
int32_t ZRUGprompt(const char *prompt, int32_t tries, int32_t raw, char *buffer, int32_t size,
                   int32_t nargs, ...);

/* ZRUGprompt with echo; `insist` nonzero asks until an answer comes, 0
 * takes one empty answer. Returns 0. */
int32_t FEprompt(const char *prompt, int32_t insist, int32_t size, char *buffer);

/* 1 when the text (at most 200 characters, trailing white space and case
 * ignored) is a yes word of the session language, else 0. *status is
 * E_UG0004 yes, E_UG0005 no, E_UG0006 for a null, empty or blank text,
 * E_UG0007 for anything else. */
int32_t ZRUGyn(const char *text, int32_t *status);

/* ------------------------------------------------------------------ */
/* Sorting.                                                            */

typedef int32_t (*UG_COMPARE)(const void *a, const void *b);

/* Sorts `count` elements of `size` bytes in place, ascending by compare
 * (negative, 0, positive); not stable. No memory for the exchange area is
 * fatal E_UG0009 naming "ZRUGqsort". */
void ZRUGqsort(void *array, int32_t count, int32_t size, UG_COMPARE compare);

/* ------------------------------------------------------------------ */
/* One option argument: -name=value,value.                             */

/* A value of an option, in the caller's tagged memory. */
typedef struct UG_ARGVALUE {
    char               *value;
    struct UG_ARGVALUE *next;
} UG_ARGVALUE;

/* Kinds of argument. */
#define UG_PX_WORD         0    /* a plain word */
#define UG_PX_OPTION       10   /* starts with '-' or '+' */
#define UG_PX_SLASH        20   /* starts with "-/" */
#define UG_PX_SLASH_SLASH  30   /* starts with "-/-/" */

/* Statuses. */
#define UG_PX_OK            0
#define UG_PX_NO_MEMORY     10
#define UG_PX_UNBALANCED    20   /* a quote of the values is not closed */
#define UG_PX_NO_VALUE      30   /* '=' and nothing after it */
#define UG_PX_EMPTY_VALUE   32   /* an empty value in a list */
#define UG_PX_NO_EQUALS     40   /* text after the name without '=' */
#define UG_PX_BAD_NAME      50   /* the name does not start with a name character */
#define UG_PX_BAD_SLASH     52   /* "-/" followed by neither '-' nor a name character */
#define UG_PX_NO_SLASH      54   /* "-/-" not followed by '/' */

typedef struct UG_PARMXTRACT {
    int32_t      kind;
    int32_t      status;
    char        *name;
    UG_ARGVALUE *values;   /* the first value, null when none */
} UG_PARMXTRACT;

/* Parses one argument into `result`, copies under `tag`: 1 when it parsed
 * with status UG_PX_OK, else 0 (also for a null result). Not re-entrant. */
int32_t ZRUGpx_parmxtract(const char *argument, UG_PARMXTRACT *result, FE_TAG tag);

/* The length of the longest line of a text (lines end at '\n'); 0 for a
 * null text. */
int32_t ZRUGmllMaxLineLen(const char *text);

/* ------------------------------------------------------------------ */
/* Path checks.                                                        */

/* What a path must name. */
#define UG_VF_DIRECTORY          1
#define UG_VF_WRITABLE_DIRECTORY 2
#define UG_VF_NEW_FILE           3   /* does not exist, its directory does */
#define UG_VF_FILE               4
#define UG_VF_WRITABLE_FILE      5

#define UG_VF_MAX_PATH 261   /* characters of a path checked */

/* 0 when the path names what the requirement asks, else 1. Failures are
 * reported (with `severity`) when `report_failure` is set, successes (with
 * severity 0) when `report_success` is set. */
int32_t ZRUGvfVerifyFile(const char *path, int32_t requirement, int32_t report_success,
                         int32_t report_failure, int32_t severity);

/* ------------------------------------------------------------------ */
/* Operators and read locks.                                           */

/* "=" for 1, "!=" 2, "<" 3, ">" 4, "<=" 5, ">=" 6; "" otherwise. */
const char *zrugOpRep(int32_t op);

/* "set lockmode on <table> where readlock = nolock" (On) or "= shared"
 * (Off) as an immediate statement of the current session: the result of
 * ending it. 3 and nothing sent on a common-SQL-only server; -1 and
 * nothing sent for a table name that is not a well-formed [owner.]name,
 * or when the embedded run time is not loaded. */
int32_t zruicr1_CatReadOn(const char *table);
int32_t zruicr0_CatReadOff(const char *table);

/* ------------------------------------------------------------------ */
/* The utility-definition file.                                        */

#define FEUTA_MAX_DEFS  40    /* parameter definitions of a utility */
#define FEUTA_LINE_SIZE 480   /* bytes of a line; a longer one is bad */
#define FEUTA_FIRST_PROMPTED 1000   /* position of the first prompted value */

/* A parameter definition. Type letters: 'S' 's' text, 'A' 'a' '-' text
 * with the flag, 'N' 'n' integer, 'F' 'f' float, '_' yes/no (a plain flag
 * when the pattern has no '%'), '?' set by prompting only; upper case takes
 * the next argument too. */
typedef struct FEUTA_DEF {
    char   *name;
    char   *prefix;
    char   *suffix;
    char   *prompt;
    int16_t id;
    int16_t suffix_length;
    int16_t prefix_length;
    int16_t occurrences;    /* still allowed */
    char    type;
} FEUTA_DEF;

/* Kinds of value. */
#define FEUTA_NONE    0
#define FEUTA_TEXT    1
#define FEUTA_INTEGER 2
#define FEUTA_FLOAT   3
#define FEUTA_YESNO   4

/* A value; a text is a ZRSTalloc copy that outlives FEutaclose. */
typedef struct FEUTA_VALUE {
    int16_t kind;
    union {
        char   *text;
        int32_t integer;
        double  number;
        int32_t yes;
    } value;
} FEUTA_VALUE;

/* Modes of FEutaget. */
#define FEUTA_OPTIONAL     1
#define FEUTA_REQUIRED     2   /* absent: E_UG0015 and the process ends with status 1 */
#define FEUTA_PROMPT       3
#define FEUTA_PROMPT_EMPTY 4   /* prompts and takes an empty answer */

/* Reads the definitions of `utility` and matches argv[1..argc-1] against
 * them: 0, or 1 after the error and the usage text have been shown. No
 * file, no utility line, more than 40 definitions or a bad definition line
 * are fatal. */
int32_t FEutaopen(int32_t argc, char **argv, const char *utility);

/* The value of parameter `name`: occurrence 0 the first given, n the
 * (n+1)-th, negative the last; *position its 1-based argument position, or
 * 1000 up for a prompted value. 1 when absent in mode FEUTA_OPTIONAL or
 * when the prompt failed. An undefined name is fatal E_UG001C. */
int32_t FEutaget(const char *name, int32_t occurrence, int32_t mode, FEUTA_VALUE *value,
                 int32_t *position);

/* The definition name, id and value of the argument at a 1-based
 * position: 0, or 1 out of range. */
int32_t FEutapget(int32_t position, char **name, int32_t *id, FEUTA_VALUE *value);

/* The program name (argument 0). */
const char *FEutaname(void);

/* The prefix of the definition with that id; "" when there is none. */
const char *FEutapfx(int32_t id);

/* Frees the reader's memory and resets it. */
void FEutaclose(void);

/* Shows `message` with up to 10 arguments (pointers, as ZRUGerr takes
 * them) on standard output, then the usage message E_UG0011 with the
 * utility name and usage text. */
void FEutaerr(int32_t message, int32_t nargs, ...);

/* A variable ZRUGuapParse fills: `type` DB_CHR_TYPE (32) a text (char *),
 * DB_INT_TYPE (30) an int32_t, DB_FLT_TYPE (31) a double, 1 a presence
 * flag (int32_t, set to 1); `mode` as FEutaget takes it. A null name ends
 * the table. */
typedef struct UG_ARG_DESC {
    const char *name;
    int16_t     type;
    int8_t      mode;
    void       *variable;
} UG_ARG_DESC;

#define UG_ARG_PRESENCE 1

/* FEutaopen, then FEutaget(name, 0, mode) for each descriptor, then
 * FEutaclose: 0 with each value found stored into its variable (a value
 * of another kind than the variable's is not stored), or 1 with no
 * variable changed when opening failed or a mode-3 parameter is absent or
 * an empty text. */
int32_t ZRUGuapParse(int32_t argc, char **argv, const char *utility, UG_ARG_DESC *descriptors);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
