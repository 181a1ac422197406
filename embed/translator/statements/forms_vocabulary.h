/* The vocabulary of the forms statements: the INQUIRE_FRS and SET_FRS
 * statement record with its object, constant and key tables and the
 * routines that check each word and write the calls; the activate queue
 * that display blocks fill and turn into registration calls; and the WITH
 * clause collector of DISPLAY, MESSAGE and PROMPT. */
#ifndef EMBED_TRANSLATOR_FORMS_VOCABULARY_H
#define EMBED_TRANSLATOR_FORMS_VOCABULARY_H

#include <cstdint>

#include "sym.h"

/* ---- INQUIRE_FRS and SET_FRS (frs_statements.cpp) ---- */

/* frs modes. */
constexpr int32_t FRS_INQUIRE = 0;
constexpr int32_t FRS_SET = 1;
constexpr int32_t FRS_ROW_ATTRIBUTES = 2;   /* the WITH clause of LOADTABLE and INSERTROW */

/* A row of the object table. */
struct FRS_OBJECT {
    const char *word;
    int32_t code;       /* FRS_OBJ_ */
    int32_t names;      /* parent names the object takes */
    int32_t bit;        /* its bit in a constant's objects */
    int32_t old_form;   /* more names select the obsolete form */
};

/* Argument rules of a constant. */
constexpr int32_t FRS_ARG_NONE = 0;
constexpr int32_t FRS_ARG_REQUIRED = 1;
constexpr int32_t FRS_ARG_OPTIONAL = 2;

/* Set types beside the host types: the constant cannot be set, or its
 * value is a key name. */
constexpr int32_t FRS_NOT_SET = 0;
constexpr int32_t FRS_KEY_NAME = -1;

/* Placeholder codes replaced through the argument. */
constexpr int32_t FRS_CODE_VALIDATE = -2;
constexpr int32_t FRS_CODE_ACTIVATE = -3;

/* A row of the constant table. */
struct FRS_CONSTANT {
    const char *word;
    int32_t code;          /* FRS_ATTR_, or a placeholder code */
    int32_t inquire_type;  /* T_INT or T_CHAR */
    int32_t set_type;      /* T_INT, T_CHAR, FRS_NOT_SET or FRS_KEY_NAME */
    int32_t argument;      /* FRS_ARG_ */
    int32_t objects;       /* object bits */
};

/* A word and its value (key names, validate and activate words, map
 * values). */
struct FRS_WORD {
    const char *word;
    int32_t value;
};

/* A name with its host-variable symbol (null for a constant). */
struct FRS_NAME {
    const char *text;
    SYM *sym;
};

/* The statement record of INQUIRE_FRS and SET_FRS. */
struct FRS_STATE {
    int32_t mode;                  /* FRS_INQUIRE, FRS_SET, FRS_ROW_ATTRIBUTES */
    int32_t err;                   /* an error in the object part */
    int32_t old;                   /* the obsolete form */
    const FRS_OBJECT *obj;
    FRS_NAME row;
    FRS_NAME pnames[3];
    int32_t args;
    const FRS_CONSTANT *constant;  /* set mode: the current item's constant */
    int32_t consterr;
    struct {
        const char *text;
        int32_t type;
    } var;                         /* inquire mode: the current item's variable */
};

extern FRS_STATE frs;

constexpr int32_t FRS_OBJECT_ROWS = 9;
constexpr int32_t FRS_CONSTANT_ROWS = 59;
constexpr int32_t FRS_KEYNAME_ROWS = 25;
constexpr int32_t FRS_VALIDATE_ROWS = 5;
constexpr int32_t FRS_ACTIVATE_ROWS = 6;
constexpr int32_t FRS_ARROWKEY_ROWS = 4;
constexpr int32_t FRS_CONTROLKEY_ROWS = 28;
constexpr int32_t FRS_MODE_ROWS = 4;
extern const FRS_OBJECT frs_objects[FRS_OBJECT_ROWS];
extern const FRS_CONSTANT frs_constants[FRS_CONSTANT_ROWS];
extern const FRS_WORD frs_keynames[FRS_KEYNAME_ROWS];
extern const FRS_WORD frs_validate[FRS_VALIDATE_ROWS];
extern const FRS_WORD frs_activate[FRS_ACTIVATE_ROWS];
extern const FRS_WORD frs_arrowkeys[FRS_ARROWKEY_ROWS];
extern const FRS_WORD frs_controlkeys[FRS_CONTROLKEY_ROWS];
extern const char *const frs_modes[FRS_MODE_ROWS];

/* The statement steps, in this order: start, object, parent names, open,
 * items, close. Each does nothing once the object part has failed; close
 * also ends a selection that a syntax error broke off, and does nothing
 * when none is open. */
int32_t frs_inqset(int32_t mode);
void frs_object(const char *word);
void frs_parentname(const char *text, int32_t type, SYM *sym);
void frs_open();
void frs_iqsave(const char *text, int32_t type);
void frs_inqvar(const char *text, int32_t type, SYM *sym, const char *indtext, SYM *indsym);
void frs_item(const char *word, const char *argument, int32_t argtype, SYM *argsym);
void frs_setvalue(const char *text, int32_t type, SYM *sym, const char *indtext, SYM *indsym);
void frs_close();

/* The checks: the attribute code of an item (-1 after an error, `number`
 * the key code or -1), the key code of a map value (0 after an error), a
 * display mode word ("f" after an error), and the number of an frskey word
 * (n for "frskey" n with 1 <= n <= 40, -1 for another number, 0 for a word
 * that is no frskey). */
int32_t frsck_constant(const char *word, const char *argument, int32_t argtype, int32_t isvar, int32_t *number);
int32_t frsck_valmap(const char *word);
const char *frsck_mode(const char *statement, const char *word);
void frs_modearg(const char *statement, const char *word);
int32_t frsck_key(const char *word);

/* The frs debug dump. */
void frs_dump();

/* ---- The activate queue (activate_queue.cpp) ---- */

/* Activation types. */
constexpr int32_t ACT_NONE = -1;
constexpr int32_t ACT_MARK = 0;
constexpr int32_t ACT_COMMAND = 1;
constexpr int32_t ACT_FIELD = 2;
constexpr int32_t ACT_MENUITEM = 3;
constexpr int32_t ACT_COLUMN = 4;
constexpr int32_t ACT_SCROLL = 5;
constexpr int32_t ACT_FRSKEY = 6;
constexpr int32_t ACT_TIMEOUT = 7;
constexpr int32_t ACT_DBEVENT = 8;

constexpr int32_t ACT_LEVELS = 10;

/* The options of an ACTIVATE clause. */
struct ACT_OPTIONS {
    const char *expl;
    SYM *evar;
    const char *valid;
    SYM *vvar;
    const char *activ;
    SYM *avar;
    const char *frskey;
    SYM *fvar;
};

struct ACT_ELEM {
    ACT_ELEM *next;
    int32_t type;
    const char *name;   /* the mark: the string pool's position */
    SYM *var;
    int32_t intrp;
    int32_t val;
    ACT_OPTIONS options;
};

void act_open();
ACT_ELEM *act_name(const char *text);
ACT_ELEM *act_namevar(SYM *sym, const char *text);
void act_option(int32_t set, const char *word, const char *value, int32_t type, SYM *sym);
void act_frskeyvar(const char *word, const char *text, int32_t type, SYM *sym);
void act_add(int32_t type, int32_t number, int32_t val, ACT_ELEM *element);
void act_close(int32_t label);
void act_dump();

/* ---- WITH clauses (with_clauses.cpp) ---- */

/* The statements that take a clause, by their call numbers. */
constexpr int32_t WITH_DISPLAY = 40;
constexpr int32_t WITH_MESSAGE = 58;
constexpr int32_t WITH_PROMPT = 41;

constexpr int32_t WITH_VALUES = 10;

struct WITH_WORD {
    const char *word;
    int32_t id;
    int32_t value;
    int32_t kind;    /* WITH_K_ bits */
    int32_t klass;   /* sub-option values: the sub-options they may follow */
};
constexpr int32_t WITH_K_SUBOPTION = 0x1;
constexpr int32_t WITH_K_SUBVALUE = 0x2;
constexpr int32_t WITH_K_OPTION = 0x4;
constexpr int32_t WITH_K_STYLE = 0x8;

struct WITH_STYLE {
    int32_t option;
    int32_t value;
    int32_t pair;
    int32_t statements;
};

struct WITH_PAIR {
    int32_t wcid;
    int32_t word;
    int32_t pid;
    int32_t reserved;
    int32_t statements;
    int32_t type;
    int32_t default_value;
};

constexpr int32_t WITH_WORD_ROWS = 17;
constexpr int32_t WITH_STYLE_ROWS = 4;
constexpr int32_t WITH_PAIR_ROWS = 9;
extern const WITH_WORD with_words[WITH_WORD_ROWS];
extern const WITH_STYLE with_styles[WITH_STYLE_ROWS];
extern const WITH_PAIR with_pairs[WITH_PAIR_ROWS];

struct WITH_VALUE {
    const char *pval;
    SYM *varinfo;
    const WITH_PAIR *pair;
};

struct EQFWGI_INFO {
    int32_t gi_stmtid;
    int32_t gi_curwcid;
    int32_t gi_rtopenflag;
    int32_t gi_err;
    WITH_VALUE gi_values[WITH_VALUES];
};

extern EQFWGI_INFO EQFWGIinfo;

EQFWGI_INFO *EQFWopen(int32_t stmtid);
void EQFWwcoption(const char *option, const char *value);
void EQFWsuboption(const char *suboption, int32_t type, const char *value, SYM *sym);
EQFWGI_INFO *EQFWgiget();
void with_gen();
void with_dump();

#endif
