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

/* Pushing: a host variable with its C text ("ZRargerr" when null), a text
 * of kind `typ` (ARG_CHAR, ARG_RAW, ...), or an integer. Past ARG_MAX
 * entries nothing more is kept, after E_EQ0316_TOO_MANY_ARGS once. */
void arg_var_add(SYM *sym, const char *text);
void arg_str_add(int32_t typ, const char *text);
void arg_int_add(int32_t n);

/* A call built inside another starts its own arguments at the present
 * end: from here on, argument 1 is the next one pushed. */
void arg_sub_start();

/* The number (1-based) of the next argument an emitter takes in turn; past
 * the last it gives 1 and notes the missing argument. */
int32_t arg_next();

/* Reading argument i (1-based in the current call): a number outside the
 * pushed arguments is noted (E_EQ0317_ARG_MISSING when the statement ends)
 * and argument 1 is read instead, or, with none, a raw "ZRargerr". The
 * name is the argument's text ("ZRargerr" for a number); arg_get copies an
 * integer (ARG_TAG_INT) or float (ARG_TAG_FLOAT) into `out` and gives 1
 * when the argument holds one of that tag, else 0. */
const char *arg_name(int32_t i);
int32_t arg_get(int32_t i, int32_t tag, void *out);
SYM *arg_sym(int32_t i);
int32_t arg_typ(int32_t i);
int32_t arg_tag(int32_t i);

/* Moves arguments lo to hi (1-based) of the current call behind the
 * others; a range outside them is the fatal E_EQ051B_BAD_MOVE. */
void arg_move(int32_t lo, int32_t hi);

/* Drops the current call's arguments, after E_EQ0317_ARG_MISSING when an
 * emitter read one that was never pushed; an enclosing call's arguments
 * stay and are the current ones again. */
void arg_free();

/* The number of the current call's arguments. */
int32_t arg_count();

/* The `arg` debug dump on the dump stream, under `title` (null: the
 * default title). */
void arg_dump(const char *title);

#endif
