// The session block's list of open cursors: an entry per cursor with its
// ids, name, server cursor id, row description and pre-fetch stream. The
// cursor statements add and use entries; the end of a transaction and of
// a session free them all. Private to libembedrt.
#ifndef EMBED_RUNTIME_CURSOR_LIST_H
#define EMBED_RUNTIME_CURSOR_LIST_H

#include <cstdint>

#include "embed_protocol.h"
#include "embed_session.h"
#include "gca_protocol.h"

struct ZR_CURSOR {
    ZR_CURSOR     *cr_next;
    int32_t        cr_id1;
    int32_t        cr_id2;
    char           cr_name[GCA_NAME_SIZE];   // blank-padded
    GCA_ID         cr_server_id;
    int32_t        cr_generated;             // the ids came from the session's counter
    int32_t        cr_column;                // the next column of the current row
    ZR_LBQ_RDESC   cr_rdesc;
    ZR_CGA_STREAM *cr_stream;
};

// The current session's entry of a cursor: with both ids 0 the entry of
// that name (case-blind) among those with generated ids, otherwise the
// entry with both ids among those without; null when there is none.
ZR_CURSOR *ZRcs_find(const char *name, int32_t id1, int32_t id2);

// A new entry holding a copy of `entry` (its link aside), put at the head of
// the current session's list; null when there is no memory (nothing
// reported, nothing linked).
ZR_CURSOR *ZRcs_new(const ZR_CURSOR &entry);

// Closes the entry's stream, frees its row description, unlinks it from the
// current session's list (it is no longer the current cursor) and frees it.
void ZRcs_free(ZR_CURSOR *cursor);

namespace embed {

// A name as an id holds it: at most GCA_NAME_SIZE characters, blank-padded.
void pad_cursor_name(const char *name, char (&to)[GCA_NAME_SIZE]);

// Frees what a row description holds and empties it.
void free_row_description(ZR_LBQ_RDESC &rd);

}  // namespace embed


#endif
