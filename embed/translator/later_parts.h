/* The routines of the translator's later parts that the driver, the
 * grammar hook and the debug commands call, by the headers that declare
 * them. */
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

/* The forms statements are built: act_dump, frs_dump and with_dump. */
#include "statements/forms_vocabulary.h"

#endif
