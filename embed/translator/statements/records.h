/* The record list: a structure host variable written where a statement
 * takes a list of values (INTO lists, VALUES lists, cursor fetch lists)
 * stands for its members, each with its indicator, and the list hands them
 * on to the statement that takes them. Also the descriptor of a dynamic
 * SELECT loop, whose rows are read into it. */
#ifndef EMBED_TRANSLATOR_RECORDS_H
#define EMBED_TRANSLATOR_RECORDS_H

#include <cstdint>

#include "pools.h"
#include "sym.h"

/* The type of an entry that stands for a DATAHANDLER. */
constexpr int32_t T_DATAHANDLER = 46;

/* What rec_emit hands the members to. */
constexpr int32_t REC_RETRIEVE = 7;   /* the retrieve list */
constexpr int32_t REC_QUERY = 9;      /* the query text, as host values */
constexpr int32_t REC_FETCH = 123;    /* the fetch list of the cursor statement */

/* One member of a structure variable. */
struct REC_ENTRY {
    Q_ELM rec_link;        /* the queue's link to the next entry */
    const char *rec_member;  /* the member's C reference text */
    int32_t rec_count;     /* on a variable's first entry: its number of members */
    SYM *rec_memsym;
    const char *rec_ind;   /* the member's indicator text, or null */
    SYM *rec_indsym;
    int32_t rec_typ;       /* the member's base type, or T_DATAHANDLER */
    int32_t rec_first;     /* 1 on the first entry of a variable */
    const char *rec_dims;  /* a DATAHANDLER entry: the handler's argument text */
};

/* Members of the variable being built. */
extern int32_t rec_vars;

/* Ends the variable being built; with `free` the list is emptied too. */
void rec_reset(int32_t free);

/* Adds a member: its text and either its symbol or T_DATAHANDLER. */
void rec_add(const char *member, SYM *member_sym, int32_t typ);

/* Gives member k of the current variable the indicator `ind` followed by
 * `format` applied to first + k ("[%d]" for an indicator array, "" when
 * one indicator serves all). */
void rec_ind(int32_t first, const char *ind, const char *format, SYM *ind_sym);

/* Stores the handler argument text on the last entry. */
void rec_dims(const char *text);

/* The member count of the current variable (0 when none). */
int32_t rec_count();

/* Hands every member on (mode REC_RETRIEVE, REC_QUERY or REC_FETCH, with
 * `separator` between members and a repeat-query parameter under
 * `repeat`), then empties the list. */
void rec_emit(int32_t mode, int32_t repeat, const char *separator);

/* With a name, remembers the descriptor of a dynamic SELECT loop; with
 * null, writes ZRcsDaGet(0, descriptor) and forgets it. */
void da_pending(const char *name);

/* The $_rec dump. */
void rec_dump();

#endif
