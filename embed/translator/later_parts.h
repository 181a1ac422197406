/* Routines of the translator's later parts (forms statements) that the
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

/* The cursor table is built: ecs_reset and ecs_dump. */
#include "cursor_table.h"

/* Forms statements: activate queues, frs record, WITH clauses. */
void act_dump();
void frs_dump();
void with_dump();

#endif
