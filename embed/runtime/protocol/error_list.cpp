// Error lists (GCA_ER_DATA of GCA_ERROR, GCA_REJECT and GCA_RELEASE): each
// element's generic error and SQLSTATE, found by the protocol level, its
// local error, severity and text, raised through the callback (or queued in
// a loading pre-fetch stream). The list is read within its message, across
// the buffers that continue it, which the message reader hands in.
#include <algorithm>
#include <cstring>

#include <cmnutil/sqlstate.h>

#include "protocol_client.h"
#include "wire_codec.h"

namespace {

using namespace embed::protocol;
namespace wire = embed::wire;

constexpr int32_t kMostItems = 10;     // more elements or parameters count as one

// The bytes of the message current when the reading began: never past its
// last buffer, and only from buffers of its type.
class MessageBytes {
public:
    MessageBytes(ZR_CGC_CONN &conn, NextBuffer next)
        : conn_(conn), next_(next), type_(conn.cg_recv_type)
    {
    }

    // Copies `size` bytes into `to`, or passes over them when `to` is null;
    // false when the message ends first.
    bool take(wire::Byte *to, int64_t size)
    {
        while (size > 0) {
            if (left(conn_) == 0) {
                if ((conn_.cg_msg_flags & ZR_CGM_END_OF_DATA) != 0 ||
                    next_(conn_) != Receipt::buffer ||
                    conn_.cg_recv_type != type_)
                    return false;
                continue;
            }
            const int32_t take = static_cast<int32_t>(std::min<int64_t>(left(conn_), size));
            if (to != nullptr) {
                std::memcpy(to, conn_.cg_recv_data + conn_.cg_recv_consumed,
                            static_cast<std::size_t>(take));
                to += take;
            }
            conn_.cg_recv_consumed += take;
            size -= take;
        }
        return true;
    }

private:
    ZR_CGC_CONN &conn_;
    NextBuffer next_;
    int32_t type_;
};

void raise_element(ZR_CGC_CONN &conn, const wire::ErrorHead &head, bool has_text,
                   const char *text, int32_t length)
{
    char sqlstate[SS_LENGTH];
    int32_t generic = head.first_word;
    if (conn.cg_level < GCA_SQLSTATE_LEVEL) {
        std::memcpy(sqlstate, "5000K", SS_LENGTH);
    } else {
        ss_decode(head.first_word, sqlstate);
        generic = ss_2_ge(sqlstate, head.local_error);
        if (generic == 0 && std::memcmp(sqlstate, "5000G", SS_LENGTH) != 0) {
            std::memcpy(sqlstate, "5000K", SS_LENGTH);
            generic = ZR_GE_SERVER;
        }
    }
    ZR_CGC_CBREC record{};
    record.cb_code = generic;
    record.cb_number = head.local_error;
    record.cb_severity = head.severity;
    record.cb_sqlstate = sqlstate;
    record.cb_count = has_text ? 1 : 0;
    record.cb_length = static_cast<int16_t>(length);
    record.cb_data = text;
    if (conn.cg_stream != nullptr && (conn.cg_stream->cs_flags & ZR_CS_LOADING) != 0 &&
        ZRcga4_load_error(&conn, &record) == 0)
        return;
    raise(conn, ZR_CB_ERROR, &record);
}

}  // namespace

void embed::protocol::read_error_list(ZR_CGC_CONN &conn, NextBuffer next)
{
    MessageBytes message(conn, next);
    conn.cg_msg_flags |= ZR_CGM_READING_ERROR;
    wire::Byte word[4];
    if (!message.take(word, sizeof word))
        return;
    int32_t elements = wire::get_i4(word);
    const bool too_many_elements = elements > kMostItems;
    if (too_many_elements)
        elements = 1;
    for (int32_t element = 0; element < elements; ++element) {
        conn.cg_msg_flags |= ZR_CGM_READING_ERROR;
        wire::Byte head_bytes[GCA_ER_ELEMENT_HEAD_SIZE];
        if (!message.take(head_bytes, sizeof head_bytes))
            return;
        wire::ErrorHead head;
        wire::Reader head_reader(head_bytes);
        wire::decode(head_reader, head);
        const bool too_many_parameters = head.parm_count > kMostItems;
        const int32_t parameters = too_many_parameters ? 1 : std::max(head.parm_count, 0);
        // One text buffer for every parameter: the last one's text stays.
        char text[ZR_CGC_ERROR_TEXT + 1];
        int32_t text_length = 0;
        for (int32_t parameter = 0; parameter < parameters; ++parameter) {
            wire::Byte value_head[GCA_VALUE_HEAD_SIZE];
            if (!message.take(value_head, sizeof value_head))
                return;
            wire::ValueHead value;
            wire::Reader value_reader(value_head);
            value_reader.get(value);
            if (value.length < 0)
                return;
            const int32_t kept = std::min(value.length, ZR_CGC_ERROR_TEXT);
            if (!message.take(reinterpret_cast<wire::Byte *>(text), kept) ||
                !message.take(nullptr, value.length - kept))
                return;
            text_length = kept;
        }
        text[text_length] = '\0';
        raise_element(conn, head, parameters > 0, text, text_length);
        conn.cg_msg_flags &= ~ZR_CGM_READING_ERROR;
        if (too_many_parameters)
            return;
    }
}

