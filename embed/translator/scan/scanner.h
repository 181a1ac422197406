/* The scanner: reads the source a line at a time, tells host code, embedded
 * statements and debug commands apart, copies host code through as
 * host-line tokens and cuts statements into tokens for the parser. Its
 * terminal numbers come from the grammar (esql.y), its keyword tables are
 * in keywords.cpp. */
#ifndef EMBED_TRANSLATOR_SCANNER_H
#define EMBED_TRANSLATOR_SCANNER_H

#include <cstddef>
#include <cstdint>
#include <span>

#include "esql_grammar.h"
#include "pools.h"
#include "scan/include_files.h"

/* Scanning modes: raw and rare tokenise every line; only cooked classifies
 * lines, ends include files and classifies names through the grammar. */
constexpr int32_t SC_RAW = 0;
constexpr int32_t SC_RARE = 1;
constexpr int32_t SC_COOKED = 2;

/* The current source line: at most 255 characters, its newline and a NUL. */
constexpr std::size_t SC_LINE_MAX = 255;
constexpr std::size_t SC_LINE_ROOM = 260;

extern char sc_linebuf[SC_LINE_ROOM];
extern char *SC_PTR;             /* the scan pointer into sc_linebuf */
extern int32_t lex_is_newline;   /* the scanner stands at a line start */
extern int32_t sc_hostvar;       /* set by the grammar while a host variable is read */
extern char *sc_saveptr;         /* the start of the last word read under sc_hostvar */
extern int32_t (*sc_linecont)(void);   /* called by the operator recogniser when set */

/* Statement modes of dml_exec. */
constexpr int32_t DML_HOST = 0;
constexpr int32_t DML_DECLARE = 1;     /* inside a declaration section */
constexpr int32_t DML_STATEMENT = 0x2; /* inside an embedded statement */
constexpr int32_t DML_SQL = 0x202;     /* EXEC SQL */
constexpr int32_t DML_FRS = 0x402;     /* EXEC FRS */
constexpr int32_t DML_4GL = 0x802;     /* EXEC 4GL */
constexpr int32_t DML_KINDS = 0xE00;

/* Token classes: indexes of sc_tokmap, whose values are the terminals. */
constexpr int32_t SC_NAME = 0;
constexpr int32_t SC_SCONST = 1;
constexpr int32_t SC_INTCONST = 2;
constexpr int32_t SC_FLOATCONST = 3;
constexpr int32_t SC_QUOTE = 4;
constexpr int32_t SC_COMMENT = 5;
constexpr int32_t SC_HOSTLINE = 6;
constexpr int32_t SC_TERMINATOR = 7;
constexpr int32_t SC_INCLUDE = 8;
constexpr int32_t SC_INCLUDE_EOF = 10;
constexpr int32_t SC_HEXCONST = 11;
constexpr int32_t SC_OTHERCHAR = 12;
constexpr int32_t SC_DECCONST = 13;
constexpr int32_t SC_DQSTRING = 14;
constexpr int32_t SC_SLASH = 15;
constexpr int32_t SC_TOKMAP_ROWS = 16;

extern const int32_t sc_tokmap[SC_TOKMAP_ROWS];

/* The codes of the words after EXEC (line classes of the scanner). */
constexpr int32_t SC_EXEC_SQL = 4;
constexpr int32_t SC_EXEC_FRS = 5;
constexpr int32_t SC_EXEC_4GL = 11;

/* A first word of the two-word keywords and its rows in kw_double. */
struct KW_FIRST {
    const char *kw_word;
    int16_t kw_first;
    int16_t kw_last;
};

/* A second word: its terminal and the full name of the keyword. */
struct KW_SECOND {
    const char *kw_word;
    int32_t kw_tok;
    const char *kw_full;
};

constexpr int32_t KW_SQL_ROWS = 197;
constexpr int32_t KW_4GL_ROWS = 16;
constexpr int32_t KW_C_ROWS = 26;
constexpr int32_t KW_OPS_ROWS = 32;
constexpr int32_t KW_FIRST_ROWS = 25;
constexpr int32_t KW_DOUBLE_ROWS = 68;
constexpr int32_t EXEC_PREFIX_ROWS = 3;

extern const KEY_WORD kw_sql[KW_SQL_ROWS];
extern const KEY_WORD kw_4gl[KW_4GL_ROWS];
extern const KEY_WORD kw_c[KW_C_ROWS];
extern const KEY_WORD kw_ops[KW_OPS_ROWS];
extern const KW_FIRST kw_double_first[KW_FIRST_ROWS];
extern const KW_SECOND kw_double[KW_DOUBLE_ROWS];
extern const KEY_WORD exec_prefixes[EXEC_PREFIX_ROWS];

/* Returns the next terminal (0 at the end of the input) and leaves its
 * text in yylval; host code and blank lines between statements go to the
 * output. */
int32_t yylex(int32_t mode);

/* Reads the next source line into sc_linebuf (empty at the end of the
 * input) and sets the scan pointer to its start. */
void sc_readline();

/* A new line is read before the next token, and the scanner starts afresh
 * (at each file). */
void sc_needline();

/* Restores the scan pointer saved at the last word read under sc_hostvar;
 * without one, internal error E_EQ0003_INTERNAL. */
void sc_popscptr();

/* The rest of the current line is classified again as a line start (the
 * grammar calls it when a statement ends inside a line). */
void sc_rescan();

/* Puts `c` back in front of the scanner's input, in the place of the
 * character just read (the grammar holds no lookahead then); refused with
 * internal error E_EQ0003_INTERNAL at the start of the line. */
void sc_push_back(char c);

/* The terminal of a name in cooked mode (gr_mechanism 2): `*token` becomes
 * a typedef name after a storage or type word, a tag after struct, union
 * or enum, or a host function name in an expression, by the symbol table
 * and the grammar's C_dec (which a tag resets to the specifiers). */
void sc_classify_name(const char *name, int32_t *token);

/* The $_scan dump: the statement mode and the current line. */
void sc_dump();

/* One debug command: dialect mask (1 DRAL, 2 ESQL), name, action with its
 * argument, description. The action receives the scan pointer (just after
 * the name) and may move it. */
struct DBG_CMD {
    int32_t dbg_mask;
    const char *dbg_name;
    void (*dbg_func)(char **scan, int32_t argument);
    int32_t dbg_arg;
    const char *dbg_desc;
};

/* The translator's debug commands (dbg_tab, installed by the host-language
 * hook with the scanner) and the language-specific ones (null for C and
 * C++), ended by a row with a null name. */
extern std::span<const DBG_CMD> sc_dbgtab;
extern const DBG_CMD *sc_dbglang;

/* Runs the command at `*scan` (just after "$_"): up to 10 letters name it;
 * "?" after the name prints its description. Moves `*scan` past what the
 * command used and flushes standard output. */
void sc_dbgcomment(char **scan);

#endif
