/* The retrieve list: the INTO targets of a SELECT wait here until the
 * row-moving calls are written, one ZRgetdomio per target in order. */
#ifndef EMBED_TRANSLATOR_RETRIEVE_LIST_H
#define EMBED_TRANSLATOR_RETRIEVE_LIST_H

#include <cstdint>

#include "pools.h"
#include "sym.h"

/* One INTO target. */
struct RET_ENTRY {
    Q_ELM ret_link;         /* the queue's link to the next target */
    const char *ret_name;   /* the target's C text (a DATAHANDLER: the handler) */
    SYM *ret_varptr;        /* the target's symbol (null for a DATAHANDLER) */
    const char *ret_ind;    /* the indicator's C text, "$" when there is none */
    SYM *ret_indptr;        /* the indicator's symbol, or null */
    const char *ret_dims;   /* a DATAHANDLER: the handler's argument text */
    int32_t ret_type;       /* T_DATAHANDLER, or the type the caller gave */
};

/* Appends a target. One without a symbol (other than a DATAHANDLER) is
 * error E_EQ0386_NO_TARGET; the word "ZRretv" goes into the query text in
 * its place and nothing is added. */
void ret_add(SYM *varsym, const char *name, SYM *indsym, const char *indname, const char *dims,
             int32_t type);

/* Writes ZRgetdomio (or, for a DATAHANDLER, ZRLQldh_LoDataHandler between
 * the blank-pad switches of -blank_pad) for every target in order, then
 * empties the list. */
void ret_emit();

/* Empties the list without writing anything (error recovery: the targets
 * of a broken statement must not receive the next statement's row). */
void ret_free();

/* The $_ret dump on the dump stream, under `title` (null: "Retrieve_list"). */
void ret_dump(const char *title = nullptr);

#endif
