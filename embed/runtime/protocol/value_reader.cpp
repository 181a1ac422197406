// Reading values out of received messages: a value is copied straight into
// the caller's buffer from as many buffers (and, for rows, messages) as it
// spans. Varying values of a row may arrive compressed (their count, that
// many bytes and the null byte); they are read to their full length with
// the null byte moved to its end. Errors met on the way are raised and make
// the result -1; faults of the message stream complete the results.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "protocol_client.h"
#include "whole_values.h"
#include "wire_codec.h"

namespace {

using namespace embed::protocol;

bool varying_type(int32_t base)
{
    return base == DB_VCH_TYPE || base == DB_VBYTE_TYPE || base == DB_TXT_TYPE ||
           base == DB_LTXT_TYPE;
}

// Types that come in one message: a value read that needs more of them
// after their message ended is a fault.
bool single_message_type(int32_t type) { return type == GCA_TDESCR || is_copy_map(type); }

}  // namespace

extern "C" {

int32_t ZRcgc_get_value(ZR_CGC_CONN *conn, int32_t type, int32_t kind, DB_DATA_VALUE *value)
{
    if (conn == nullptr || value == nullptr)
        return 0;
    int32_t mode = 0;
    if (kind == ZR_GET_COMPRESSED && type == GCA_TUPLES &&
        varying_type(std::abs(value->db_datatype)))
        mode = value->db_datatype < 0 ? -1 : 1;
    return ZRcc1_read_bytes(conn, type, mode, value->db_length,
                            static_cast<char *>(value->db_data));
}

int32_t ZRcc1_read_bytes(ZR_CGC_CONN *conn, int32_t type, int32_t variable_mode, int32_t size,
                         char *destination)
{
    if (conn == nullptr || destination == nullptr || size <= 0)
        return 0;
    if (conn->cg_stream != nullptr && (conn->cg_stream->cs_flags & ZR_CS_READING) != 0)
        return ZRcga5_get_data(conn, type, size, destination, variable_mode);
    // A value read as it stands that the buffer holds whole.
    if (variable_mode == 0 || size < 3) {
        if (const char *whole = embed::take_whole_value(*conn, type, size)) {
            std::memcpy(destination, whole, static_cast<std::size_t>(size));
            return size;
        }
    }
    ValueWant want(size, variable_mode);
    const int32_t mode = want.mode;
    const int32_t null_byte = want.null_byte;
    bool &counted = want.counted;
    int32_t &wanted = want.wanted;
    int32_t got = 0;
    bool errors = false;
    while (got < wanted) {
        if (left(*conn) == 0) {
            if (complete(*conn)) {
                if (!errors) {
                    const TypeName name(type);
                    const NumberText want(size), read(got);
                    fault(*conn, E_LC0021_MESSAGE_SHORT, {name.get(), want.get(), read.get()});
                }
                break;
            }
            if ((conn->cg_msg_flags & ZR_CGM_END_OF_DATA) != 0 && conn->cg_recv_type == type &&
                single_message_type(type)) {
                const TypeName name(type);
                fault(*conn, E_LC0023_SPLIT_MESSAGE, {name.get()});
                break;
            }
            if (embed::protocol::receive(*conn, -1, GCA_CHANNEL_NORMAL) != Receipt::buffer)
                break;
            if (conn->cg_recv_type == GCA_ERROR && (conn->cg_msg_flags & ZR_CGM_READING_ERROR) == 0)
                errors = true;
            continue;
        }
        if (conn->cg_recv_type != type) {
            if (!errors) {
                const TypeName received(conn->cg_recv_type), name(type);
                const NumberText read(got);
                fault(*conn, E_LC0022_WRONG_TYPE, {received.get(), name.get(), read.get()});
                drop_message(*conn);
            }
            break;
        }
        const int32_t take = std::min(left(*conn), wanted - got);
        std::memcpy(destination + got, conn->cg_recv_data + conn->cg_recv_consumed,
                    static_cast<std::size_t>(take));
        conn->cg_recv_consumed += take;
        got += take;
        if (!counted && got == 2) {
            // The count decides the bytes that arrive: the count itself, the
            // characters and, for a nullable value, the null byte.
            const auto count = static_cast<uint16_t>(
                embed::wire::get_i2(reinterpret_cast<const embed::wire::Byte *>(destination)));
            want.count_read(count);
            if (wanted > size) {
                const NumberText count_text(count), length(size);
                const TypeName name(type);
                fault(*conn, E_LC0026_COUNT_TOO_LONG, {count_text.get(), length.get(), name.get()});
                drop_message(*conn);
                break;
            }
        }
    }
    const bool whole = counted && got == wanted;
    if (whole && null_byte != 0)
        destination[size - 1] = destination[wanted - 1];
    if (errors) {
        embed::protocol::raise(*conn, ZR_CB_ERROR, nullptr);
        return -1;
    }
    return whole && mode != 0 ? size : got;
}

}  // extern "C"
