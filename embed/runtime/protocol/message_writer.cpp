// The protocol client's message writer: a statement's message is opened,
// filled part by part (query text, query ids, data values, raw words and
// counted bytes) straight into the send buffer, and sent as buffers of at
// most the data area's size, the last with end of message. Query text is
// gathered in the connection's text area and leaves as query-text values
// when the area fills and when the message ends.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>

#include "embed_session.h"
#include "protocol_client.h"
#include "wire_codec.h"

namespace {

using namespace embed::protocol;
namespace wire = embed::wire;


// The types listed here open with a query head and gather their text in the connection's text
// area. ZRcgc_init_msg records the answer as ZR_CGM_QUERY_TEXT, and put_query_id and ZRcgc_end_msg
// test that flag rather than the type.
bool query_text_message(int32_t type)
{
    return type == GCA_QUERY || type == GCA_DEFINE || type == GCA_CREPROC ||
           type == GCA_DRPPROC;
}

// Messages whose data values go described.
bool described_message(int32_t type)
{
    // Invocations carry no query text, yet their values are described too, so a DB_CHA_TYPE
    // argument leaves in its varying form. For a fetch or another type not named here,
    // ZRcc2_put_gcv gets 0 and keeps the value fixed.
    return query_text_message(type) || type == GCA_INVOKE || type == GCA_INVPROC ||
           type == GCA1_INVPROC;
}

// Datatypes whose data bytes may be split across buffers.
bool splittable(int32_t base)
{
    // A type missing from this list, such as DB_INT_TYPE, goes out whole and so must fit in one
    // empty send buffer. The counted types below are all in the list, so the bytes after their
    // count may be split.
    constexpr int32_t kTypes[] = {DB_CHA_TYPE,  DB_VCH_TYPE,   DB_LVCH_TYPE, DB_BYTE_TYPE,
                                  DB_VBYTE_TYPE, DB_LBYTE_TYPE, DB_LBIT_TYPE, DB_CHR_TYPE,
                                  DB_TXT_TYPE,  DB_LTXT_TYPE,  GCA_QTXT_TYPE};
    return std::find(std::begin(kTypes), std::end(kTypes), base) != std::end(kTypes);
}

// Datatypes that carry their own 2-byte count.
bool counted_type(int32_t base)
{
    // The count is the first two bytes of the value's own data and is included in db_length.
    // ZRcc2_put_gcv therefore sends two bytes from there and then db_length - 2 more, without
    // building a count itself.
    return base == DB_VCH_TYPE || base == DB_TXT_TYPE || base == DB_VBYTE_TYPE ||
           base == DB_LTXT_TYPE;
}

// What the query trace hears when a message opens: the statement's name and
// whether the message's parts are traced.
struct OpenTrace {
    int32_t type;
    // Names that a query id follows end in a space so the pieces join: a fetch opened from SQL is
    // heard as "fetch " and then, for an id named c1, as "(c1) ".
    const char *text;
    const char *sql_text;   // null: as `text`
    // True makes ZRcgc_init_msg set ZR_CGM_TRACE_TEXT, which traced() tests for the parts. With
    // false the hook still hears the open and the end.
    bool trace_parts;
};

// The four query-text types have an empty name because the statement's text follows piece by piece
// through ZR_QT_ADD.
constexpr OpenTrace kOpenTraces[] = {
    {GCA_MD_ASSOC, "modify association", nullptr, false},
    {GCA_RELEASE, "release session", nullptr, false},
    {GCA_Q_BTRAN, "begin transaction", nullptr, false},
    {GCA_ABORT, "abort", nullptr, false},
    {GCA_SECURE, "prepare to commit", nullptr, false},
    {GCA_COMMIT, "commit", nullptr, false},
    {GCA_QUERY, "", nullptr, true},
    {GCA_DEFINE, "", nullptr, true},
    {GCA_CREPROC, "", nullptr, true},
    {GCA_DRPPROC, "", nullptr, true},
    {GCA_INVOKE, "execute query ", nullptr, true},
    {GCA_FETCH, "retrieve cursor ", "fetch ", true},
    {GCA1_FETCH, "retrieve cursor ", "fetch ", true},
    {GCA_DELETE, "delete cursor ", "delete where current of ", true},
    {GCA1_DELETE, "delete cursor ", "delete where current of ", true},
    {GCA_CLOSE, "close cursor ", "close ", true},
    {GCA_ATTENTION, "interrupt query", nullptr, false},
    {GCA_Q_ETRAN, "end transaction", nullptr, false},
    {GCA_ROLLBACK, "rollback", nullptr, false},
    {GCA_INVPROC, "execute procedure ", nullptr, true},
    {GCA1_INVPROC, "execute procedure ", nullptr, true},
    {GCA_XA_SECURE, "xa - prepare to commit", nullptr, false},
    {GCA_PRREPLY, "reply to prompt", nullptr, false},
};

DB_DATA_VALUE text_value(std::string_view text)
{
    // The value points at the caller's characters and copies nothing, so they must outlive its
    // use. The cast is there because db_data is not const; the writer itself just reads through
    // it.
    return {const_cast<char *>(text.data()), static_cast<int32_t>(text.size()), GCA_QTXT_TYPE, 0};
}

bool traced(const ZR_CGC_CONN &conn)
{
    return (conn.cg_msg_flags & ZR_CGM_TRACE_TEXT) != 0 && conn.cg_qry_hook != nullptr;
}

// Query text of the writer itself (markers), not heard by the query trace.
void append_text(ZR_CGC_CONN &conn, std::string_view text)
{
    // Markers share the text area with the caller's text and so keep their place within it. This
    // path skips the statement copy as well as the hook.
    DB_DATA_VALUE value = text_value(text);
    ZRcc1_put_qry(&conn, &value);
}

// The text area as one query-text value; the area is empty afterwards.
void flush_text(ZR_CGC_CONN &conn)
{
    DB_DATA_VALUE value{conn.cg_text, conn.cg_text_length, GCA_QTXT_TYPE, 0};
    // The value already holds its own length, so the area can be emptied before the send. A failed
    // send therefore does not leave the same text behind to go out a second time.
    conn.cg_text_length = 0;
    ZRcc2_put_gcv(&conn, 0, &value);
}

// The hook hears a piece of text the writer composes (at most 72 bytes).
void trace_composed(ZR_CGC_CONN &conn, std::string_view before, std::string_view middle,
                    std::string_view after)
{
    std::array<char, 80> text{};
    std::size_t used = 0;
    for (std::string_view piece : {before, middle, after}) {
        // Each piece is cut to the room left, so an overlong name shortens the trace instead of
        // writing past the array.
        const std::size_t take = std::min(piece.size(), text.size() - used);
        std::memcpy(text.data() + used, piece.data(), take);
        used += take;
    }
    DB_DATA_VALUE value = text_value(std::string_view(text.data(), used));
    conn.cg_qry_hook(ZR_QT_ADD, &value);
}

void put_query_id(ZR_CGC_CONN &conn, bool marker, const GCA_ID &id)
{
    // A query-text message carries the id as three typed values, two integers and a name. Other
    // messages carry it as one raw block without value heads. The marker applies to the first form
    // alone.
    if ((conn.cg_msg_flags & ZR_CGM_QUERY_TEXT) != 0) {
        if (marker)
            append_text(conn, " ~Q ");
        std::array<wire::Byte, 4> index0{}, index1{};
        wire::put_i4(index0.data(), id.gca_index[0]);
        wire::put_i4(index1.data(), id.gca_index[1]);
        DB_DATA_VALUE parts[] = {
            {index0.data(), 4, DB_INT_TYPE, 0},
            {index1.data(), 4, DB_INT_TYPE, 0},
            {const_cast<char *>(id.gca_name), GCA_NAME_SIZE, DB_CHA_TYPE, 0},
        };
        // These values go straight into the send buffer while the marker waits in the text area,
        // so on the wire the text and the values do not follow the order of the calls.
        for (DB_DATA_VALUE &part : parts)
            ZRcc2_put_gcv(&conn, 0, &part);
    } else {
        std::array<wire::Byte, GCA_ID_SIZE> raw{};
        wire::Writer writer(raw);
        writer.put(id);
        // The id is asked for whole: if it does not fit in the rest of the buffer, that buffer is
        // sent first and the id starts the next one.
        ZRcc3_put_bytes(&conn, 1, GCA_ID_SIZE, raw.data());
    }
    if (traced(conn)) {
        std::string_view name(id.gca_name, GCA_NAME_SIZE);
        // A name that fills its field has no null byte; find then returns npos and substr keeps
        // the full width. The loop below drops the blank padding.
        name = name.substr(0, name.find('\0'));
        while (!name.empty() && name.back() == ' ')
            name.remove_suffix(1);
        trace_composed(conn, "(", name, ") ");
    }
}

void put_counted(ZR_CGC_CONN &conn, const DB_DATA_VALUE &value)
{
    const int32_t length = std::max(value.db_length, 0);
    std::array<wire::Byte, 4> count{};
    wire::put_i4(count.data(), length);
    // The count is kept in one piece and the bytes after it may split. If the count fails the
    // bytes are not tried, and for length 0 the count goes alone, since ZRcc3_put_bytes accepts an
    // empty part.
    if (ZRcc3_put_bytes(&conn, 1, 4, count.data()) == 0)
        ZRcc3_put_bytes(&conn, 0, length, value.db_data);
    if (traced(conn) && value.db_data != nullptr)
        trace_composed(conn, " ",
                       std::string_view(static_cast<const char *>(value.db_data),
                                        static_cast<std::size_t>(std::min(length, 64))),
                       "= ");
}

// The bytes of a part that does not fit in what is left of the send buffer:
// the buffer goes out first, and a split part fills buffer after buffer.
[[gnu::noinline]] int32_t put_past_buffer(ZR_CGC_CONN &conn, int32_t whole, int32_t length,
                                          const char *from)
{
    const int32_t size = conn.cg_send_size;
    if (whole != 0) {
        // Sending the buffer cannot help a part larger than an empty one, so it is refused before
        // anything is sent or copied.
        if (length > size) {
            const TypeName type(conn.cg_send_type);
            const StatusText status(GC_BAD_BLOCK);
            fault(conn, E_LC0030_SEND_FAILED, {"GCA_SEND", type.get(), status.get()});
            return 1;
        }
        // A successful send sets cg_send_used back to 0, so the copy below starts at the front.
        // With size 100, 90 bytes used and a whole part of 25, a 90-byte buffer leaves first and
        // the part fills bytes 0 to 24.
        if (conn.cg_send_used + length > size && ZRcc1_send(&conn, 0) != 0)
            return 1;
        std::memcpy(conn.cg_send_data + conn.cg_send_used, from,
                    static_cast<std::size_t>(length));
        conn.cg_send_used += length;
        return 0;
    }
    while (length > 0) {
        // A full buffer is sent when further bytes need room, not as soon as it fills, so the last
        // one stays for ZRcgc_end_msg to mark as the end. With size 100, 90 used and 25 to add, 10
        // bytes are copied, the buffer goes, and 15 follow.
        if (conn.cg_send_used >= size && ZRcc1_send(&conn, 0) != 0)
            return 1;
        const int32_t take = std::min(length, size - conn.cg_send_used);
        std::memcpy(conn.cg_send_data + conn.cg_send_used, from, static_cast<std::size_t>(take));
        conn.cg_send_used += take;
        from += take;
        length -= take;
    }
    return 0;
}

}  // namespace

extern "C" {

void ZRcgc_init_msg(ZR_CGC_CONN *conn, int32_t type, int32_t language, int32_t modifier)
{
    if (conn == nullptr || closed(*conn))
        return;
    conn->cg_language = language;
    // Clearing the flags drops the query-text, trace and part-sent marks of the previous message.
    // Used length and type must be set before the query head below, because putting bytes relies
    // on both.
    conn->cg_msg_flags = 0;
    conn->cg_send_used = 0;
    conn->cg_send_type = type;
    copy_statement_open(*conn, type);
    if (query_text_message(type)) {
        conn->cg_msg_flags |= ZR_CGM_QUERY_TEXT;
        conn->cg_text_length = 0;
        std::array<wire::Byte, GCA_Q_DATA_HEAD_SIZE> head{};
        wire::Writer writer(head);
        wire::encode(writer, wire::QueryHead{language, modifier});
        ZRcc3_put_bytes(conn, 1, GCA_Q_DATA_HEAD_SIZE, head.data());
    }
    conn->cg_recv_length = 0;
    conn->cg_recv_consumed = 0;
    conn->cg_recv_data = nullptr;
    conn->cg_recv_type = 0;
    conn->cg_response.gca_rid = 0;
    conn->cg_response.gca_rqstatus = 0;
    // The old answer is forgotten when a new message opens. -99 is the same value the pre-fetch
    // streams use for a response that has not come.
    conn->cg_response.gca_rowcount = -99;
    conn->cg_response.gca_rhistamp = 0;
    conn->cg_response.gca_rlostamp = 0;
    if (conn->cg_qry_hook == nullptr)
        return;
    const auto entry = std::find_if(std::begin(kOpenTraces), std::end(kOpenTraces),
                                    [type](const OpenTrace &t) { return t.type == type; });
    // A type outside the table is still announced, with a null value, and its parts are not traced
    // because ZR_CGM_TRACE_TEXT stays off.
    if (entry == std::end(kOpenTraces)) {
        conn->cg_qry_hook(ZR_QT_OPEN, nullptr);
        return;
    }
    if (entry->trace_parts)
        conn->cg_msg_flags |= ZR_CGM_TRACE_TEXT;
    const char *text =
        language == ZR_DML_SQL && entry->sql_text != nullptr ? entry->sql_text : entry->text;
    DB_DATA_VALUE value = text_value(text);
    conn->cg_qry_hook(ZR_QT_OPEN, &value);
}

void ZRcgc_put_msg(ZR_CGC_CONN *conn, int32_t marker, int32_t kind, DB_DATA_VALUE *value)
{
    if (conn == nullptr || closed(*conn) || value == nullptr)
        return;
    const bool query_text = (conn->cg_msg_flags & ZR_CGM_QUERY_TEXT) != 0;
    switch (kind) {
    case ZR_PUT_TEXT:
        copy_statement_add(*conn, *value, false);
        // The text is copied into the area here, so the caller's buffer is not needed for it after
        // the call.
        ZRcc1_put_qry(conn, value);
        if (traced(*conn))
            conn->cg_qry_hook(ZR_QT_ADD, value);
        break;
    case ZR_PUT_QUERY_ID:
        if (value->db_data != nullptr)
            put_query_id(*conn, marker != 0, *static_cast<const GCA_ID *>(value->db_data));
        break;
    case ZR_PUT_VALUE:
        if (query_text)
            copy_statement_add(*conn, *value, true);
        if (query_text && marker != 0)
            append_text(*conn, " ~V ");
        // Whether the value is described depends on the message's type, not on the marker. Outside
        // query-text messages the marker is ignored.
        ZRcc2_put_gcv(conn, described_message(conn->cg_send_type) ? 1 : 0, value);
        if (traced(*conn))
            conn->cg_qry_hook(ZR_QT_ADD, value);
        break;
    case ZR_PUT_RAW: {
        const int32_t base = std::abs(value->db_datatype);
        // Raw words carry no head. Integers and floats are kept in one piece and other data may be
        // split; abs is taken because a nullable type has a negative number.
        ZRcc3_put_bytes(conn, base == DB_INT_TYPE || base == DB_FLT_TYPE ? 1 : 0,
                        value->db_length, value->db_data);
        break;
    }
    case ZR_PUT_COUNTED:
        put_counted(*conn, *value);
        break;
    default:
        break;
    }
}

void ZRcc1_put_qry(ZR_CGC_CONN *conn, DB_DATA_VALUE *value)
{
    if (conn == nullptr || value == nullptr || value->db_data == nullptr ||
        conn->cg_text == nullptr)
        return;
    const int32_t capacity = std::clamp(conn->cg_text_capacity, 1, ZR_CGC_TEXT_CAPACITY);
    const char *text = static_cast<const char *>(value->db_data);
    int32_t remaining = std::max(value->db_length, 0);
    while (remaining > 0) {
        // The area is flushed when more text arrives and finds it full. With a capacity of 10 and
        // 7 bytes held, adding 5 copies 3, flushes 10, and leaves 2 waiting.
        if (conn->cg_text_length >= capacity)
            flush_text(*conn);
        const int32_t take = std::min(remaining, capacity - conn->cg_text_length);
        std::memcpy(conn->cg_text + conn->cg_text_length, text, static_cast<std::size_t>(take));
        conn->cg_text_length += take;
        text += take;
        remaining -= take;
    }
}

void ZRcc2_put_gcv(ZR_CGC_CONN *conn, int32_t described, DB_DATA_VALUE *value)
{
    if (conn == nullptr || value == nullptr)
        return;
    const int32_t base = std::abs(value->db_datatype);
    const bool nullable = value->db_datatype < 0;
    const int32_t length = std::max(value->db_length, 0);
    const auto *data = static_cast<const wire::Byte *>(value->db_data);
    std::array<wire::Byte, GCA_VALUE_HEAD_SIZE> head{};
    wire::Writer writer(head);

    if (described != 0 && (base == DB_CHA_TYPE || base == DB_CHR_TYPE || base == DB_BYTE_TYPE)) {
        // Sent as its varying form: a count of the characters (the null
        // byte not counted), then every byte of the value.
        const int32_t varying = base == DB_BYTE_TYPE ? DB_VBYTE_TYPE : DB_VCH_TYPE;
        // The head's length covers the 2-byte count as well as the data. A nullable DB_CHA_TYPE of
        // length 10 goes out as -DB_VCH_TYPE with length 12, a count of 9, and then its 10 bytes.
        writer.put(wire::ValueHead{nullable ? -varying : varying, value->db_prec, length + 2});
        std::array<wire::Byte, 2> count{};
        wire::put_i2(count.data(), static_cast<int16_t>(length - (nullable ? 1 : 0)));
        if (ZRcc3_put_bytes(conn, 1, GCA_VALUE_HEAD_SIZE, head.data()) == 0 &&
            ZRcc3_put_bytes(conn, 1, 2, count.data()) == 0)
            ZRcc3_put_bytes(conn, 0, length, data);
        return;
    }

    // The older types are renamed for the wire, but the choices below still test the value's own
    // type, so DB_TXT_TYPE is treated as counted and splittable.
    const int32_t sent = base == DB_CHR_TYPE   ? DB_CHA_TYPE
                         : base == DB_TXT_TYPE ? DB_VCH_TYPE
                                               : base;
    writer.put(wire::ValueHead{nullable ? -sent : sent, value->db_prec, length});
    if (ZRcc3_put_bytes(conn, 1, GCA_VALUE_HEAD_SIZE, head.data()) != 0)
        return;
    const int32_t whole = splittable(base) ? 0 : 1;
    if (counted_type(base) && length >= 2) {
        // The two count bytes must not be separated by a buffer boundary, so they are put whole. A
        // value shorter than 2 bytes has no full count and takes the other branch.
        if (ZRcc3_put_bytes(conn, 1, 2, data) == 0)
            ZRcc3_put_bytes(conn, whole, length - 2, data + 2);
    } else {
        ZRcc3_put_bytes(conn, whole, length, data);
    }
}

int32_t ZRcc3_put_bytes(ZR_CGC_CONN *conn, int32_t whole, int32_t length, const void *bytes)
{
    // An empty part succeeds without touching the buffer, even with null bytes. Zero means the
    // part was accepted, not that it has been sent.
    if (conn == nullptr || length <= 0)
        return 0;
    if (bytes == nullptr || conn->cg_send_data == nullptr || conn->cg_send_size <= 0)
        return 1;
    // The usual case, split or whole alike: the bytes fit in the buffer.
    if (length <= conn->cg_send_size - conn->cg_send_used) {
        std::memcpy(conn->cg_send_data + conn->cg_send_used, bytes, static_cast<std::size_t>(length));
        conn->cg_send_used += length;
        return 0;
    }
    return put_past_buffer(*conn, whole, length, static_cast<const char *>(bytes));
}

void ZRcgc_end_msg(ZR_CGC_CONN *conn)
{
    if (conn == nullptr || closed(*conn))
        return;
    if ((conn->cg_msg_flags & ZR_CGM_QUERY_TEXT) != 0 && conn->cg_text != nullptr) {
        // The null byte ends the statement's text and gives the final text value at least one
        // byte, even when no text was put.
        conn->cg_text[conn->cg_text_length++] = '\0';
        flush_text(*conn);
    }
    if (conn->cg_qry_hook != nullptr)
        conn->cg_qry_hook(ZR_QT_END, nullptr);
    // This runs even when no part was put, so a message such as a commit goes out with zero data
    // bytes and the end mark.
    ZRcc1_send(conn, 1);
}

int32_t ZRcc1_send(ZR_CGC_CONN *conn, int32_t end_of_message)
{
    if (conn == nullptr)
        return 1;
    if ((conn->cg_flags & ZR_CG_LINK_LOST) != 0) {
        // The loss was raised when it happened; nothing more goes out.
        conn->cg_send_used = 0;
        // The bytes are dropped and the statement is marked complete without raising the loss
        // again; the 1 makes the put methods stop.
        set_complete(*conn);
        return 1;
    }
    // An attention message uses a send block of its own, apart from the one for other messages.
    GCA_SEND_BLOCK &block = conn->cg_send[conn->cg_send_type == GCA_ATTENTION ? 1 : 0];
    if (conn->cg_trace.ct_writer != nullptr) {
        ZR_CGC_TRACE_BUFFER buffer{GCA_SEND,          conn->cg_assoc_id, conn->cg_send_type,
                                   conn->cg_send_used, conn->cg_send_data,
                                   conn->cg_row_descriptor, end_of_message};
        // The trace runs before the send because the used length is reset right after it.
        ZRcgct2_gen_trace(&conn->cg_trace, &buffer);
    }
    const int32_t status =
        ZRgca_send(&block, conn->cg_assoc_id, conn->cg_send_type, conn->cg_send_data,
                   conn->cg_send_used, end_of_message, conn->cg_row_descriptor);
    // The buffer is emptied whether or not the send worked, so bytes from a failed send are not
    // sent again with later parts.
    conn->cg_send_used = 0;
    if (status == 0) {
        // ZR_CGM_PART_SENT stays set while a message has left in part and its end has not.
        if (end_of_message != 0)
            conn->cg_msg_flags &= ~ZR_CGM_PART_SENT;
        else
            conn->cg_msg_flags |= ZR_CGM_PART_SENT;
        return 0;
    }
    const StatusText text(block.head);
    if (status == GC_ASSOC_FAIL) {
        fault(*conn, E_LC0031_SEND_LOST, {text.get()});
    } else {
        const TypeName type(conn->cg_send_type);
        fault(*conn, E_LC0030_SEND_FAILED, {"GCA_SEND", type.get(), text.get()});
    }
    // Either kind of failure marks the link lost, so later sends stop at the check at the top. The
    // send fault is raised before the lost link is.
    lost_link_raise(*conn, mark_link_lost(*conn));
    set_complete(*conn);
    return 1;
}

}  // extern "C"
