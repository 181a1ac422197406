/* Routines of the translator's later parts (forms statements) that the
 * driver, the grammar hook and the debug commands call. Until those parts
 * are built they are link placeholders, defined in placeholders.cpp. */
#ifndef EMBED_TRANSLATOR_LATER_PARTS_H
#define EMBED_TRANSLATOR_LATER_PARTS_H

#include <cstdint>

/* The query writer, identifier buffers, retrieve list and WHENEVER store
 * are built; their headers declare what the driver, the grammar hook and
 * the debug commands call. */
#include "codegen/query_text.h"
#include "codegen/whenever.h"
#include "statements/retrieve_list.h"
#include "symbols/identifier_buffers.h"

/* The cursor table is built: ecs_reset and ecs_dump. */
#include "statements/cursor_table.h"

/* Forms statements: activate queues, frs record, WITH clauses. */
void act_dump();
void frs_dump();
void with_dump();

#endif
