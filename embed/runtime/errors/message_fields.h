/* The fields of one message the server sent on its own (a database event,
 * a prompt), read through the protocol client within that message: a read
 * that would pass the message's end fails instead of going on into the
 * next message, which belongs to the statement. Private to libembedrt. */
#ifndef EMBED_RUNTIME_MESSAGE_FIELDS_H
#define EMBED_RUNTIME_MESSAGE_FIELDS_H

#include <algorithm>
#include <array>
#include <cstdint>

#include "embed_protocol.h"
#include "wire_codec.h"

namespace embed {

class MessageFields {
public:
    MessageFields(ZR_CGC_CONN *conn, int32_t type) : conn_(conn), type_(type) {}

    // Exactly `size` bytes into `to`.
    bool bytes(void *to, int32_t size)
    {
        if (size == 0)
            return true;
        const int32_t left = conn_->cg_recv_length - conn_->cg_recv_consumed;
        if (size < 0 || ((conn_->cg_msg_flags & ZR_CGM_END_OF_DATA) != 0 && left < size))
            return false;
        DB_DATA_VALUE value{to, size, DB_CHA_TYPE, 0};
        return ZRcgc_get_value(conn_, type_, 0, &value) == size;
    }
    // Passes over `size` bytes.
    bool skip(int64_t size)
    {
        std::array<char, 256> scratch;
        while (size > 0) {
            const auto take = static_cast<int32_t>(std::min<int64_t>(size, scratch.size()));
            if (!bytes(scratch.data(), take))
                return false;
            size -= take;
        }
        return size == 0;
    }
    bool word(int32_t &value)
    {
        wire::Byte raw[4];
        if (!bytes(raw, sizeof raw))
            return false;
        value = wire::get_i4(raw);
        return true;
    }
    // A data value's head: datatype, precision and length.
    bool head(wire::ValueHead &head)
    {
        return word(head.type) && word(head.precision) && word(head.length);
    }

private:
    ZR_CGC_CONN *conn_;
    int32_t type_;
};

}  // namespace embed

#endif
