// Values taken straight out of the buffer received: the retrieve loop and
// the value reader move a value that the current message holds whole
// without reading it piece by piece.
#ifndef EMBED_RUNTIME_WHOLE_VALUES_H
#define EMBED_RUNTIME_WHOLE_VALUES_H

#include <cstdint>

#include "embed_protocol.h"

namespace embed {

// The next `size` bytes of the rows of a pre-fetch stream being read, when
// its first saved message holds them whole and printcsr is off: taken, and
// their address there (good until the stream is read again); else null.
const char *take_whole_streamed(ZR_CGA_STREAM &stream, int32_t size);

// Whether a pre-fetch stream still holds rows: the saved messages read to
// their end are freed first.
bool stream_holds_rows(ZR_CGA_STREAM &stream);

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
