/* The argument array of the next generated call: grammar actions push the
 * arguments of a statement's call here, and the code generator's emitters
 * read them back by position. Also the symbol-table entry of a host
 * declaration, which a variable argument carries. */
#ifndef EMBED_TRANSLATOR_ARGUMENTS_H
#define EMBED_TRANSLATOR_ARGUMENTS_H

#include <cstdint>

/* One host declaration of the symbol table. */
struct SYM {
    SYM *st_hash;        /* next entry of the same hash bucket */
    char *st_name;       /* interned name: length byte, characters, NUL */
    SYM *st_type;        /* the entry whose type this one takes */
    SYM *st_prev;        /* the older entry of the same name */
    SYM *st_parent;      /* the enclosing record of a member */
    SYM *st_child;       /* first member of a record */
    SYM *st_sibling;     /* next member of the same parent */
    void *st_value;      /* in C: the C_VALUE record */
    int8_t st_vis;       /* visibility level; negative: visible at every closure */
    int8_t st_block;
    int8_t st_reclev;    /* member nesting level */
    uint8_t st_btype;    /* base type: host type code */
    uint8_t st_dims;     /* array dimensions */
    uint8_t st_space;    /* 0 identifiers, 1 tags */
    uint16_t st_hval;    /* hash bucket */
    int16_t st_indir;    /* levels of pointer */
    uint16_t st_flags;   /* SY_ use flags */
    int32_t st_dsize;    /* data size in bytes */
};

/* The C value record of an entry. */
struct C_VALUE {
    uint8_t cv_flags;    /* 1: a host function name */
    char *cv_dims;       /* the declared array dimension as text, or null */
};

/* Use flags of SYM. */
constexpr uint16_t SY_VARIABLE = 0x01;
constexpr uint16_t SY_TYPE = 0x02;
constexpr uint16_t SY_CONSTANT = 0x04;
constexpr uint16_t SY_TAG = 0x08;
constexpr uint16_t SY_SYSTEM = 0x20;

/* Host type codes that the generator writes. */
constexpr int32_t T_VARCHAR = 21;
constexpr int32_t T_VARBYTE = 24;
constexpr int32_t T_BYTE = 28;
constexpr int32_t T_INT = 30;
constexpr int32_t T_FLOAT = 31;
constexpr int32_t T_CHAR = 32;
constexpr int32_t T_NUL = 50;
constexpr int32_t T_HEXCHAR = 53;

/* Kinds of argument. */
constexpr int32_t ARG_HOSTVAR = 0;   /* a host variable: data is its C text */
constexpr int32_t ARG_INT = 1;       /* an integer: its value, or a number's text */
constexpr int32_t ARG_FLOAT = 2;
constexpr int32_t ARG_CHAR = 3;      /* a text to write as a quoted C string */
constexpr int32_t ARG_RAW = 4;       /* a text to write as it stands */
constexpr int32_t ARG_HEXCHAR = 5;   /* a hexadecimal string constant */

/* How an argument's data is held. */
constexpr int32_t ARG_TAG_INT = 1;
constexpr int32_t ARG_TAG_FLOAT = 2;
constexpr int32_t ARG_TAG_TEXT = 3;

struct ARG_ENTRY {
    SYM *arg_sym;
    int32_t arg_typ;
    int32_t arg_tag;
    union {
        int32_t i;
        double f;
        char *s;
    } arg_data;
};

/* The most arguments one statement holds. */
constexpr int32_t ARG_MAX = 15;

void arg_var_add(SYM *sym, const char *text);
void arg_str_add(int32_t typ, const char *text);
void arg_int_add(int32_t n);
void arg_sub_start();
int32_t arg_next();
const char *arg_name(int32_t i);
int32_t arg_get(int32_t i, int32_t tag, void *out);
SYM *arg_sym(int32_t i);
int32_t arg_typ(int32_t i);
int32_t arg_tag(int32_t i);
void arg_move(int32_t lo, int32_t hi);
void arg_free();

/* Entries in use and the start of the current call's arguments. */
int32_t arg_count();

/* The `arg` debug dump on the dump stream, under `title` (null: the
 * default title). */
void arg_dump(const char *title);

#endif
