/* The C grammar's per-statement state, as far as the scanner's name
 * classification and the symbol seeding use it: how the next name is
 * classified, the ".null" entry and the grammar's pool of saved texts.
 * The parser adds the rest of the record. */
#ifndef EMBED_TRANSLATOR_GRAMMAR_STATE_H
#define EMBED_TRANSLATOR_GRAMMAR_STATE_H

#include <cstdint>

#include "pools.h"
#include "symbols.h"

/* How the scanner's next name is classified (C_dec). */
constexpr int32_t C_DEC_EXPRESSION = 0;   /* host function names */
constexpr int32_t C_DEC_SPECIFIERS = 1;   /* typedef names */
constexpr int32_t C_DEC_TAG = 2;          /* after struct, union or enum: tags */

struct GR_STATE {
    SYM *gr_null;          /* the ".null" entry seeded at the start of a file */
    int32_t C_dec;
    STR_TABLE *gr_pool;    /* saved texts, in 255-byte blocks */
};

extern GR_STATE *gr;

/* Seeds the symbol table with the built-in type names (gr_mechanism 1). */
void gr_seed_symbols();

#endif
