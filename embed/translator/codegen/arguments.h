/* The argument array of the next generated call: grammar actions push the
 * arguments of a statement's call here, and the code generator's emitters
 * read them back by position. A variable argument carries its symbol-table
 * entry. */
#ifndef EMBED_TRANSLATOR_ARGUMENTS_H
#define EMBED_TRANSLATOR_ARGUMENTS_H

#include <cstdint>

#include "sym.h"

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
