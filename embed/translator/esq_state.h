/* The translator's process-wide state: the run record EQ_STATE with its
 * option bits, the private option word, the dialect record DML_STATE, the
 * host-language table, and the driver's routines (command line, files,
 * exception handler) and the grammar hook that set them. Every unit of the
 * translator reads the state through `eq` and `dml`. */
#ifndef EMBED_TRANSLATOR_ESQ_STATE_H
#define EMBED_TRANSLATOR_ESQ_STATE_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct GEN_CALLDEF;

/* The run state. */
struct EQ_STATE {
    int32_t lang;          /* host language: EQ_C or EQ_CPLUSPLUS */
    int32_t line;          /* current source line of the current input, 0 before the first */
    const char *filename;  /* input name without extension ("stdin" for standard input) */
    const char *ext;       /* its extension, "" when none */
    const char *outname;   /* -f<file>'s text while options are read, then the output path */
    const char *in_ext;    /* extension of the include file resolved last */
    const char *out_ext;   /* extension of the outputs written for include files */
    const char *def_in;    /* default extension of the main input */
    const char *def_out;   /* extension of the main output */
    FILE *infile;
    FILE *outfile;
    FILE *listfile;        /* null without -l */
    FILE *dumpfile;        /* where the debug dumps go */
    uint32_t eq_flags;     /* EQ_ option bits below */
    char sql_quote;
    char host_quote;
    char quote_esc;
    int32_t lang_option;
};

/* Host languages. */
constexpr int32_t EQ_C = 0;
constexpr int32_t EQ_CPLUSPLUS = 9;

/* eq_flags bits. */
constexpr uint32_t EQ_IIDEBUG = 0x1;        /* -d: read and flush calls carry the source position */
constexpr uint32_t EQ_COMPATLIB = 0x2;      /* -c: library mode */
constexpr uint32_t EQ_STDIN = 0x4;          /* input from standard input */
constexpr uint32_t EQ_STDOUT = 0x8;         /* -f: output to standard output */
constexpr uint32_t EQ_LIST = 0x10;          /* -l: listing file */
constexpr uint32_t EQ_LSTOUT = 0x20;        /* -lo: generated code into the listing too */
constexpr uint32_t EQ_SETLINE = 0x40;       /* -# / -p: line directives */
constexpr uint32_t EQ_2PASS = 0x80;         /* $_kwl: pass-2 line mapping */
constexpr uint32_t EQ_FMTANSI = 0x100;
constexpr uint32_t EQ_NOREPEAT = 0x200;
constexpr uint32_t EQ_QRYTST = 0x400;       /* -q */
constexpr uint32_t EQ_INCNOWRT = 0x800;     /* -o: include files not written out */
constexpr uint32_t EQ_VERSWARN = 0x1000;    /* -w */
constexpr uint32_t EQ_SQLDECLARE = 0x2000;  /* inside a declare section */
constexpr uint32_t EQ_COREWARN = 0x4000;    /* -wopen, -wsql=open */
constexpr uint32_t EQ_FIPSWARN = 0x8000;    /* -wsql=entry_sql92 */
constexpr uint32_t EQ_SQLSTATE = 0x10000;   /* SQLSTATE declared */
constexpr uint32_t EQ_SQLCODE = 0x20000;    /* SQLCODE available */
constexpr uint32_t EQ_NOSQLCODE = 0x40000;  /* -nosqlcode */
constexpr uint32_t EQ_BLANK_PAD = 0x100000; /* -blank_pad */
constexpr uint32_t EQ_CHECK_EOS = 0x200000; /* -check_eos */

/* eq_private bits. */
constexpr uint32_t EQP_DUMP_LIST = 0x1;     /* -tl: dumps into the listing */
constexpr uint32_t EQP_DUMP_OUT = 0x2;      /* -to: dumps into the output */
constexpr uint32_t EQP_PROTOTYPES = 0x8;    /* -prototypes */

/* A hook of the dialect record: the C and C++ ones take nothing and answer 0. */
typedef int32_t (*DML_HOOK)(void);

/* The dialect record. */
struct DML_STATE {
    int32_t dml_lang;              /* DML_DRAL or DML_ESQL */
    int32_t dml_exec;              /* statement-mode bits; cleared for each file */
    const GEN_CALLDEF *dml_calls;  /* the second generated-call table */
    int32_t dml_left;
    int32_t dml_right;
    int32_t (*dml_scan)(int32_t mode);
    void *dml_slot;
    DML_HOOK dml_string_continue;  /* a string literal reaches the end of a line */
    DML_HOOK dml_comment;          /* the comment recogniser */
    void *dml_unused[4];
    void (*dml_flush)(int32_t mods);  /* the statement flush of the query writer */
};

constexpr int32_t DML_DRAL = 1;
constexpr int32_t DML_ESQL = 2;

/* One row of the host-language table. */
struct LANG_ROW {
    uint16_t bit;
    const char *short_name;
    const char *long_name;
};

/* One named bit of eq_flags, for the $_eq dump; the table ends with {0, null}. */
struct EQ_FLAG_NAME {
    uint32_t bit;
    const char *name;
};

extern EQ_STATE _eq;
extern EQ_STATE *eq;
extern DML_STATE _dml;
extern DML_STATE *dml;
extern uint32_t eq_private;
extern const LANG_ROW lang_table[10];
extern const EQ_FLAG_NAME eq_flag_names[];

/* The debug switch of the symbol table, set by the $_sym command: with
 * SY_DEBUG_TRACE the lookups print their steps. */
extern int32_t _db_debug;

/* The translator's name in messages: "ESQL" once the dialect is ESQL,
 * "EDRAL" before. */
const char *esq_name();

/* An output record: the routine that takes each character (the output's
 * default callback, out_put_def, when null), the column (characters since
 * the last newline) and the last character written. The code generator
 * writes through the current record (codegen/codegen.h); the default one
 * is the run's, and the error writer starts a message on a line of its own
 * when generated code shown on standard output stands inside a line. */
struct OUT_DESC {
    void (*o_charout)(char c);
    int32_t o_col;
    char o_lastch;
};

extern OUT_DESC out_default;

/* The pager of generated code shown on a terminal under -f, which stops
 * the output every 20 lines: out_pager_line counts a line of output and
 * tells when the page is full (the count starts again); out_pager_add adds
 * lines that others showed (an error report counts 5). Both count only
 * while the code is paged, which out_paging tells. */
bool out_paging();
bool out_pager_line();
void out_pager_add(int32_t lines);

/* The interrupt of the run (state.cpp): the terminal's interrupt and quit
 * signals are noted by esq_note_interrupt, and esq_check_interrupt raises
 * the interrupt exception when one was noted since the last check. */
extern "C" void esq_note_interrupt(int signal);
void esq_check_interrupt();

/* What the options of one file group ask of the driver, beyond the state
 * they set as they are read: the -h directories in order, the size of int
 * (-i; 0 when not given) and the bad option that ended the reading, whose
 * text is empty when the option asks for the usage alone. */
struct ESQ_GROUP_OPTIONS {
    std::vector<std::string> include_dirs;
    int32_t int_size = 0;
    bool refused = false;
    std::string bad_option;
};

/* Reads the options of the group at `*argv` up to its file (options.cpp),
 * which goes to `*file` with `*argv` past it; a bad option ends the
 * reading. */
void esq_read_options(char ***argv, char **file, ESQ_GROUP_OPTIONS &options);

/* The driver. */
[[noreturn]] void esq_main(int argc, char **argv);
int32_t esq_flags(char ***argv, char **file);
int32_t esq_file(char *file);
void esq_newfile();
[[noreturn]] void esq_badflag(int32_t report, int32_t c1, int32_t c2, int32_t c3, int32_t c4);
void esq_samefile(const struct LOCATION *a, const struct LOCATION *b, int32_t which);

/* The size that the -i options give the integer type (gr_mechanism 9). */
extern int32_t gr_int_size;

/* The host-language hook: operations 0 (C defaults), 1 (seed the symbol
 * table), 2 (classify a name), 3 (end of a program element), 5 (the
 * grammar dump), 7 (start a statement), 9 ("int" and a size); the others
 * do nothing. */
int32_t gr_mechanism(int32_t operation, ...);

/* The parser: 0 when the file was accepted. */
int32_t yyparse();
extern int32_t yydebug;

#endif
