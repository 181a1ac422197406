/* The parser's state: the semantic value every grammar symbol carries, the
 * C grammar's per-statement record GR_STATE (the host variable and
 * indicator last recognised, the statement flags, the declaration being
 * read and how the scanner's next name is classified), the SQL statement
 * record ESQ_STATE with its include word, and the framing every statement
 * shares: its start, its ends and the recovery after a syntax error. */
#ifndef EMBED_TRANSLATOR_GRAMMAR_STATE_H
#define EMBED_TRANSLATOR_GRAMMAR_STATE_H

#include <cstdint>
#include <span>

#include "pools.h"
#include "sym.h"

/* A grammar symbol's value, pointer-sized: a token's value is its text; a
 * nonterminal's is a text, a number or a pointer as its rule stores it.
 * The scanner assigns and reads token texts directly. */
union GR_VALUE {
    const char *s;
    intptr_t i;
    void *p;

    GR_VALUE &operator=(const char *text)
    {
        s = text;
        return *this;
    }
    operator const char *() const { return s; }
};

/* The text of the token the scanner read last (state.cpp); the parser takes
 * it as the token's value. */
extern GR_VALUE yylval;

/* How the scanner's next name is classified (C_dec). */
constexpr int32_t C_DEC_EXPRESSION = 0;   /* host function names */
constexpr int32_t C_DEC_SPECIFIERS = 1;   /* typedef names */
constexpr int32_t C_DEC_TAG = 2;          /* after struct, union or enum: tags */

/* C_storage. */
constexpr int32_t C_STORAGE_NONE = 0;
constexpr int32_t C_STORAGE_TYPEDEF = 3;
constexpr int32_t C_STORAGE_EXTERN = 4;

struct GR_STATE {
    SYM *gr_sym;            /* the host variable or name last recognised */
    const char *gr_id;      /* its text; an empty text when none */
    int32_t gr_type;        /* its host type (T_ codes), 0 when none */
    uint32_t gr_flag;       /* GR_F_ statement flags */
    int32_t gr_func;        /* the statement or clause being built */
    int32_t gr_mode;        /* the sub-mode of the current clause */
    int32_t gr_adjective;   /* 1 for an include name in angle brackets */
    SYM *gr_null;           /* the ".null" entry seeded at the start of a file */
    SYM *gr_nlsym;          /* the indicator of the host variable */
    const char *gr_nlid;
    int32_t gr_nltype;
    int32_t C_rec;          /* member nesting level of the declaration */
    int32_t C_storage;      /* C_STORAGE_ */
    int32_t C_size;         /* size of its type */
    int32_t C_indir;        /* indirection inherited from a typedef name */
    const char *C_dims;     /* dimension text inherited from a typedef name */
    int32_t C_dec;          /* C_DEC_ */
    int32_t C_varcharbyte;  /* T_VARCHAR or T_VARBYTE after the word, else 0 */
    SYM *C_struct;          /* the structure of the declaration */
    STR_TABLE *gr_pool;     /* saved texts, in 255-byte blocks */
};

/* Statement flags (gr_flag). */
constexpr uint32_t GR_F_REPEAT = 0x4;          /* a repeated query */
constexpr uint32_t GR_F_DONE = 0x8;            /* everything is emitted: no closing sync-up */
constexpr uint32_t GR_F_SELECT_LOOP = 0x10;    /* inside the BEGIN ... END block of a SELECT loop */
constexpr uint32_t GR_F_ANY_INDIRECTION = 0x40; /* the variable read is not checked for indirection (ADDFORM) */
constexpr uint32_t GR_F_HOST_CODE = 0x80;      /* host code has been marked since the last statement */
constexpr uint32_t GR_F_QUERY = 0x100;         /* query text has been started */
constexpr uint32_t GR_F_LATER_FAMILY = 0x200;  /* set by statements of the forms and 4GL families */
constexpr uint32_t GR_F_BLOCK = 0x1000;        /* the statement opened a block of generated code */
constexpr uint32_t GR_F_NO_TESTS = 0x2000;     /* no WHENEVER tests at the end */
constexpr uint32_t GR_F_HIGHDXID = 0x8000;     /* the CONNECT option highdxid was given */
constexpr uint32_t GR_F_LOWDXID = 0x10000;     /* the CONNECT option lowdxid was given */
constexpr uint32_t GR_F_EVENT_TESTS = 0x20000; /* end with the event form of the tests */
constexpr uint32_t GR_F_COPY_HANDLER_OPTION = 0x40000;   /* the WITH option being read is the copy handler */
constexpr uint32_t GR_F_COPY_PROGRAM = 0x80000;          /* COPY TABLE to or from PROGRAM */
constexpr uint32_t GR_F_COPY_HANDLER = 0x100000;         /* its WITH clause named a copy handler */

/* The SQL statement record. */
struct ESQ_STATE {
    uint32_t esq_flag;   /* ESQ_F_ bits, cleared at the end of every program element */
    uint32_t esq_inc;    /* ESQ_INC_ bits, cleared at the start of every file */
};

/* esq_flag bits. */
constexpr uint32_t ESQ_F_NO_CODE = 0x4;         /* no statement block and no WHENEVER tests */
constexpr uint32_t ESQ_F_CAPTURE = 0x10;        /* the generated text of a SELECT is captured */
constexpr uint32_t ESQ_F_DESCRIPTOR = 0x20;     /* the rows of a dynamic SELECT go to a descriptor */
constexpr uint32_t ESQ_F_SCHEMA = 0x80;         /* inside CREATE SCHEMA: its elements join its text */
constexpr uint32_t ESQ_F_BYREF = 0x100;         /* EXECUTE PROCEDURE has a BYREF parameter to read back */

/* esq_inc bits. */
constexpr uint32_t ESQ_INC_SQLCA = 0x1;
constexpr uint32_t ESQ_INC_SQLDA = 0x8;

extern GR_STATE *gr;
extern ESQ_STATE *esq;

/* Whether the host reference just read names no declared variable (its
 * error is reported already). */
inline bool gr_unresolved() { return gr->gr_sym == nullptr || gr->gr_type == T_UNDEF; }
/* Whether the host reference just read is a character variable. */
inline bool gr_character() { return gr->gr_type == T_CHAR || gr->gr_type == T_VARCHAR; }

/* Seeds the symbol table with the built-in type names (gr_mechanism 1). */
void gr_seed_symbols();

/* Statement kinds of the statement start (gr_mechanism 7). */
constexpr int32_t GR_K_REPEATED = 1;   /* INSERT, UPDATE, DELETE or SELECT with REPEATED */
constexpr int32_t GR_K_CALLS = 2;      /* generates its own calls */
constexpr int32_t GR_K_FORMS = 3;      /* a forms statement: EXEC FRS */
constexpr int32_t GR_K_TEXT = 4;       /* sent to the server as text */
constexpr int32_t GR_K_PLAIN = 5;
constexpr int32_t GR_K_RUNTIME = 6;    /* a run-time statement, ENDSELECT */
constexpr int32_t GR_K_4GL = 7;        /* a 4GL statement: EXEC 4GL */
constexpr int32_t GR_KINDS = 8;

/* What a kind of statement adds to the framing: the end of its query text
 * before the sync-up (the copy handler of COPY TABLE to or from PROGRAM, a
 * text statement) and its clean-up after a syntax error (a forms or 4GL
 * statement broken off inside its block); null routines do nothing. The
 * host-language hook installs the table, indexed by kind (statement
 * framing). */
struct GR_KIND_ROUTINES {
    void (*gk_query_end)();
    void (*gk_recover)();
};
extern std::span<const GR_KIND_ROUTINES> gr_kind_routines;

/* The start of a statement (gr_mechanism 7): the block with its line
 * marker and name, the prefix check (E_EQ0127_WRONG_PREFIX), and what the
 * kind asks for. `second` may be null. */
void gr_statement_start(int32_t kind, const char *first, const char *second);

/* Whether the scanner's recorded prefix is one of the DML_ kinds in
 * `allowed` (a mask of DML_SQL, DML_FRS and DML_4GL kind bits); when not,
 * error E_EQ0127_WRONG_PREFIX with `expected` and `name`. The prefix is
 * reset either way. */
bool gr_prefix_check(int32_t allowed, const char *expected, const char *name);

/* The statement terminator: the rest of the line is classified anew and
 * the prefix is reset. */
void gr_terminator();

/* The ends of the statement alternatives. `tests` of a run-time statement
 * is 1 when it ends with the WHENEVER tests. */
void gr_end_sql();
void gr_end_cursor();
void gr_end_runtime(int32_t tests);
void gr_end_block();
void gr_end_execute();
void gr_end_select();
void gr_end_recovery();

/* The end of a program element (gr_mechanism 3). */
void gr_element_end();

/* The parser's error reporter (esql.y): the stack overflow is fatal
 * E_EQ0240_STACK_OVERFLOW; a syntax error is E_EQ0241_SYNTAX_NO_TEXT to
 * E_EQ0245_SYNTAX_AT_END by the lookahead and its text. */
void gr_parse_error(const char *message);

/* The $_gr dump (gr_mechanism 5). */
void gr_dump();

/* A copy of `text` in the grammar's string pool. */
const char *gr_save(const char *text);

#endif
