/* Routines of the translator's later parts (parser, query writer,
 * identifier buffers, retrieve list, WHENEVER store, cursor table, forms
 * statements) that the driver, the grammar hook and the debug commands
 * call. Until those parts are built they are link placeholders, defined in
 * placeholders.cpp. */
#ifndef EMBED_TRANSLATOR_LATER_PARTS_H
#define EMBED_TRANSLATOR_LATER_PARTS_H

#include <cstdint>

/* Query-text writer: the statement flush hook, the repeat-query dump. */
void db_sqlflush(int32_t mods);
void rep_dump();

/* Parser state, identifiers, retrieve list. */
void gr_dump();
void id_dump();
void ret_dump();

/* WHENEVER store and cursor table. */
void esqlca_set(int32_t kind);
void esqlca_dump();
void ecs_reset();
void ecs_dump();

/* Forms statements: activate queues, frs record, WITH clauses. */
void act_dump();
void frs_dump();
void with_dump();

#endif
