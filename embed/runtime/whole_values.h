// Values taken straight out of the buffer received: the retrieve loop and
// the value reader move a value that the current message holds whole
// without reading it piece by piece.
#ifndef EMBED_RUNTIME_WHOLE_VALUES_H
#define EMBED_RUNTIME_WHOLE_VALUES_H

#include <cstdint>

#include "embed_protocol.h"

namespace embed {

// The next `size` bytes of the current message of `type` when the buffer
// received holds them whole (and no copy stream reads them): taken, and
// their address there; else null with nothing taken, and the caller reads
// the value with ZRcgc_get_value.
inline const char *take_whole_value(ZR_CGC_CONN &conn, int32_t type, int32_t size)
{
    if ((conn.cg_stream != nullptr && (conn.cg_stream->cs_flags & ZR_CS_READING) != 0) ||
        conn.cg_recv_type != type || size <= 0 ||
        conn.cg_recv_length - conn.cg_recv_consumed < size)
        return nullptr;
    const char *whole = conn.cg_recv_data + conn.cg_recv_consumed;
    conn.cg_recv_consumed += size;
    return whole;
}

}  // namespace embed

#endif
