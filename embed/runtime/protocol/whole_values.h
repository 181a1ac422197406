// Values taken straight out of the buffer received: the retrieve loop and
// the value reader move a value that the current message holds whole
// without reading it piece by piece.
#ifndef EMBED_RUNTIME_WHOLE_VALUES_H
#define EMBED_RUNTIME_WHOLE_VALUES_H

#include <cstdint>

#include "embed_protocol.h"

// One saved message of a pre-fetch stream: a GCA_TUPLES message's bytes, or
// a GCA_ERROR's callback record, its SQLSTATE and its text.
struct ZR_CGA_MESSAGE {
    ZR_CGA_MESSAGE *cm_next;
    int32_t         cm_type;
    int32_t         cm_consumed;
    int32_t         cm_length;
    char           *bytes() { return reinterpret_cast<char *>(this + 1); }
};

namespace embed {

// take_whole_streamed once the saved messages read to their end are freed.
const char *take_whole_after_read(ZR_CGA_STREAM &stream, int32_t size);

// The next `size` bytes of the rows of a pre-fetch stream being read, when
// its first saved message holds them whole and printcsr (which traces each
// read ZRcga5_get_data makes) is off: taken, and their address there (good
// until the stream is read again); else null.
inline const char *take_whole_streamed(ZR_CGA_STREAM &stream, int32_t size)
{
    ZR_CGA_MESSAGE *node = stream.cs_messages;
    if (node == nullptr || (stream.cs_flags & ZR_CS_TRACE) != 0)
        return nullptr;
    const int32_t left = node->cm_length - node->cm_consumed;
    if (left >= size && node->cm_type == GCA_TUPLES) {
        const char *whole = node->bytes() + node->cm_consumed;
        node->cm_consumed += size;
        return whole;
    }
    return left <= 0 ? take_whole_after_read(stream, size) : nullptr;
}

// stream_holds_rows once the saved messages read to their end are freed.
bool holds_rows_after_read(ZR_CGA_STREAM &stream);

// Whether a pre-fetch stream still holds rows: the saved messages read to
// their end are freed first.
inline bool stream_holds_rows(ZR_CGA_STREAM &stream)
{
    const ZR_CGA_MESSAGE *node = stream.cs_messages;
    if (node != nullptr && node->cm_consumed < node->cm_length)
        return true;
    return holds_rows_after_read(stream);
}

// The next `size` bytes of the current message of `type` when the buffer
// received (or the pre-fetch stream being read) holds them whole: taken,
// and their address there; else null with nothing taken, and the caller
// reads the value with ZRcgc_get_value.
inline const char *take_whole_value(ZR_CGC_CONN &conn, int32_t type, int32_t size)
{
    if (conn.cg_stream != nullptr && (conn.cg_stream->cs_flags & ZR_CS_READING) != 0)
        return type == GCA_TUPLES && size > 0 ? take_whole_streamed(*conn.cg_stream, size)
                                              : nullptr;
    if (conn.cg_recv_type != type || size <= 0 ||
        conn.cg_recv_length - conn.cg_recv_consumed < size)
        return nullptr;
    const char *whole = conn.cg_recv_data + conn.cg_recv_consumed;
    conn.cg_recv_consumed += size;
    return whole;
}

}  // namespace embed

#endif
