/* Item statements: the word tables of SET_SQL, INQUIRE_SQL, GET DATA, PUT
 * DATA and the 4GL attributes, and the collector that checks each item of
 * a statement and, at its end, writes the statement's run-time calls. The
 * grammar actions of those statements call it. */
#ifndef EMBED_TRANSLATOR_ITEMS_H
#define EMBED_TRANSLATOR_ITEMS_H

#include <cstdint>
#include <span>

#include "codegen/call_numbers.h"
#include "sym.h"

/* Statement kinds of the item statements (also the call numbers of their
 * run-time calls for GET DATA and PUT DATA). */
constexpr int32_t ITEM_SET_SQL = 16;
constexpr int32_t ITEM_INQUIRE_SQL = 17;
constexpr int32_t ITEM_GET_DATA = ZRLQLGD_LOGETDATA;
constexpr int32_t ITEM_PUT_DATA = ZRLQLPD_LOPUTDATA;
constexpr int32_t ITEM_INQUIRE_4GL = 183;

/* One row of an item table: the word, the run time's item code and the
 * item's value type (30 integer, 32 string, 0 handler, 11 and 12 keys). */
struct ITEM_WORD {
    const char *iw_word;
    int32_t iw_code;
    int32_t iw_type;
};

/* One row of a 4GL attribute table. */
struct ATTR4GL_WORD {
    const char *aw_word;
    bool aw_object;    /* the attribute names an object */
    int32_t aw_code;
};

/* The table of words for a statement kind (empty for other kinds). */
std::span<const ITEM_WORD> item_table(int32_t kind);

/* The 4GL attribute table for a statement kind: INQUIRE_4GL's, or else
 * SET_4GL's. */
std::span<const ATTR4GL_WORD> attr4gl_table(int32_t kind);

/* The number of items the current item statement accepts. */
extern int32_t max_attribs;

/* Starts an item statement of `kind`: resets the collector and selects
 * the table and limit; another kind makes the statement not applicable,
 * and its items are then ignored. */
void item_start(int32_t kind);

/* Checks one item (its word known, within the limit, the host type suited
 * to the item) and stores it; a refused item is reported and dropped.
 * `variable` is the host variable's text, or the constant's text when
 * `var_sym` is null; the indicator is optional. */
void item_add(const char *variable, SYM *var_sym, const char *indicator, SYM *ind_sym,
              int32_t host_type, const char *word);

/* Ends the item statement of `kind`: writes one call per item (SET_SQL,
 * INQUIRE_SQL) or one call for the statement (GET DATA, PUT DATA); reports
 * E_EQ0080_ITEM_KIND when the statement began as another kind or not at
 * all. */
void item_end(int32_t kind);

/* The code of 4GL attribute `word` for statement `kind`, or -1 when the
 * word is unknown or its object is missing or not taken (reported). */
int32_t attr4gl_code(int32_t kind, const char *word, int32_t has_object);

#endif
