/* Routines of the translator's later parts (cursor table, forms statements) that the
 * driver, the grammar hook and the debug commands call. Until those parts
 * are built they are link placeholders, defined in placeholders.cpp. */
#ifndef EMBED_TRANSLATOR_LATER_PARTS_H
#define EMBED_TRANSLATOR_LATER_PARTS_H

#include <cstdint>

/* The query writer, identifier buffers, retrieve list and WHENEVER store
 * are built; their headers declare what the driver, the grammar hook and
 * the debug commands call. */
#include "identifier_buffers.h"
#include "query_text.h"
#include "retrieve_list.h"
#include "whenever.h"

/* Cursor table. */
void ecs_reset();
void ecs_dump();

/* Forms statements: activate queues, frs record, WITH clauses. */
void act_dump();
void frs_dump();
void with_dump();

#endif
