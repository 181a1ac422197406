// A read-only cursor's pre-fetch stream: the rest of a multi-row answer
// is kept as a list of saved messages (row bytes, and error elements in
// their place among them), which the value reader then reads row by row
// instead of the connection. The bytes a load keeps are bounded by the rows
// asked for times the row length, so a server cannot make it grow without
// limit.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "embed_errors.h"
#include "protocol_client.h"
#include "whole_values.h"
#include "wire_codec.h"

using namespace embed::protocol;

namespace {

// This applies when no row count is asked for, and kMostLoadBytes caps a count that is.
// ZRcga1_open_stream rounds both down to a multiple of the send size before dividing by the row
// length.
constexpr int32_t kDefaultLoadBytes = 8192;
constexpr int32_t kMostLoadBytes = 150000;
// It stands in gca_rowcount until load_end stores the real response, and again after a reset.
constexpr int32_t kNoResponse = -99;
// Besides the rows, the error elements a load may keep.
constexpr int64_t kErrorAllowance = 64 * 1024;

bool tracing(const ZR_CGA_STREAM &stream) { return (stream.cs_flags & ZR_CS_TRACE) != 0; }

// A node of `length` bytes of `type`, linked last; null without memory.
ZR_CGA_MESSAGE *append(ZR_CGA_STREAM &stream, int32_t type, int32_t length)
{
    // Header and bytes share one allocation, so one delete frees both. The bytes start unset and
    // the caller must fill them.
    auto *node = static_cast<ZR_CGA_MESSAGE *>(
        ::operator new(sizeof(ZR_CGA_MESSAGE) + static_cast<std::size_t>(length), std::nothrow));
    if (node == nullptr)
        return nullptr;
    *node = ZR_CGA_MESSAGE{nullptr, type, 0, length};
    // Walking to the end keeps arrival order, which is what puts an error between the rows it came
    // between.
    ZR_CGA_MESSAGE **link = &stream.cs_messages;
    while (*link != nullptr)
        link = &(*link)->cm_next;
    *link = node;
    return node;
}

void free_first(ZR_CGA_STREAM &stream)
{
    // The list must not be empty here; the callers test that first.
    ZR_CGA_MESSAGE *node = stream.cs_messages;
    stream.cs_messages = node->cm_next;
    ::operator delete(node);
}

// Frees the saved messages at the head that were read to their end.
void free_read(ZR_CGA_STREAM &stream)
{
    // The loop stops at the first node with unread bytes, so an error not yet raised stays at the
    // head.
    while (stream.cs_messages != nullptr &&
           stream.cs_messages->cm_consumed >= stream.cs_messages->cm_length)
        free_first(stream);
}

int32_t free_all(ZR_CGA_STREAM &stream)
{
    int32_t count = 0;
    while (stream.cs_messages != nullptr) {
        free_first(stream);
        ++count;
    }
    return count;
}

// The bytes the stream's nodes hold, and how many of them are rows.
void held(const ZR_CGA_STREAM &stream, int64_t &all, int64_t &rows, int32_t &messages,
          int32_t &errors)
{
    all = rows = 0;
    messages = errors = 0;
    for (const ZR_CGA_MESSAGE *node = stream.cs_messages; node != nullptr; node = node->cm_next) {
        // Full lengths are counted, including bytes already read. The difference between all and
        // rows is what the errors take.
        all += node->cm_length;
        if (node->cm_type == GCA_TUPLES) {
            rows += node->cm_length;
            ++messages;
        } else {
            ++errors;
        }
    }
}

int64_t load_bound(const ZR_CGA_STREAM &stream)
{
    // The product is formed in 64 bits so that a large row count times a long row does not
    // overflow.
    return static_cast<int64_t>(stream.cs_rows) * stream.cs_row_length;
}

// A failed load: the fault raised, the stream reset; 1.
int32_t load_fault(ZR_CGC_CONN &conn, int32_t number, std::initializer_list<const char *> args)
{
    fault(conn, number, args);
    // The reset works through cg_stream, which load_begin has set. It frees what was loaded and
    // detaches the stream.
    ZRcga6_reset_stream(&conn);
    return 1;
}

// Raises an error saved in the stream as the reader meets it.
void raise_saved_error(ZR_CGC_CONN &conn, ZR_CGA_MESSAGE &node)
{
    ZR_CGC_CBREC record;
    std::memcpy(&record, node.bytes(), sizeof record);
    // The pointers in the saved record date from load time, so they are set again to the copies in
    // the node: the record, then the SQLSTATE, then the text. The node must therefore stay
    // allocated until raise returns.
    record.cb_sqlstate = node.bytes() + sizeof record;
    record.cb_data = record.cb_length > 0 ? node.bytes() + sizeof record + DB_SQLSTATE_LENGTH : "";
    raise(conn, ZR_CB_ERROR, &record);
}

}  // namespace

const char *embed::take_whole_after_read(ZR_CGA_STREAM &stream, int32_t size)
{
    // Dropping finished nodes first means the helper finds unread bytes at the head, or an empty
    // list.
    free_read(stream);
    return take_whole_streamed(stream, size);
}

bool embed::holds_rows_after_read(ZR_CGA_STREAM &stream)
{
    free_read(stream);
    // A saved error counts as well, so an answer whose rows are used up is not taken as finished
    // while an error waits to be raised.
    return stream.cs_messages != nullptr;
}

void embed::protocol::load_begin(ZR_CGC_CONN &conn, ZR_CGA_STREAM &stream)
{
    // ZRcga4_load_error accepts errors while this flag is set and cg_stream points here, so this
    // call must come before the messages are loaded.
    stream.cs_flags |= ZR_CS_LOADING;
    conn.cg_stream = &stream;
    if (tracing(stream))
        std::printf("PRTCSR* - Load %s: asked-rows = %d, row-length = %ld\n", stream.cs_cursor,
                    stream.cs_rows, static_cast<long>(stream.cs_row_length));
}

int32_t embed::protocol::load_rows(ZR_CGC_CONN &conn, ZR_CGA_STREAM &stream, int32_t left_bytes,
                                   int32_t &message_number)
{
    int64_t all = 0, row_bytes = 0;
    int32_t messages = 0, errors = 0;
    held(stream, all, row_bytes, messages, errors);
    // The row test rounds down, so the byte test catches a partial row too many. With 10 rows of
    // 100 bytes asked and 950 held, 60 more give 1010 / 100 = 10 rows, which passes, but 1010
    // exceeds 1000. The check precedes the allocation, so a refused message takes no memory.
    if ((row_bytes + left_bytes) / stream.cs_row_length > stream.cs_rows ||
        row_bytes + left_bytes > load_bound(stream)) {
        const NumberText asked(stream.cs_rows),
            came((row_bytes + left_bytes) / stream.cs_row_length);
        return load_fault(conn, E_LC0029_STREAM_TOO_MANY, {"GCA_TUPLES", asked.get(), came.get()});
    }
    ZR_CGA_MESSAGE *node = append(stream, GCA_TUPLES, left_bytes);
    if (node == nullptr) {
        const NumberText size(left_bytes);
        return load_fault(conn, E_LC0028_STREAM_NO_MEMORY, {"GCA_TUPLES", size.get()});
    }
    std::memcpy(node->bytes(), conn.cg_recv_data + conn.cg_recv_consumed,
                static_cast<std::size_t>(left_bytes));
    // The received message is marked used up because its rows now live in the node; otherwise they
    // could be read again from the connection.
    conn.cg_recv_consumed = conn.cg_recv_length;
    if (tracing(stream))
        std::printf("PRTCSR* - Load: GCA_TUPLES, data-length = %ld, message-# = %d\n",
                    static_cast<long>(left_bytes), ++message_number);
    return 0;
}

int32_t embed::protocol::load_end(ZR_CGC_CONN &conn, ZR_CGA_STREAM &stream)
{
    if (conn.cg_recv_type != GCA_RESPONSE) {
        const TypeName received(conn.cg_recv_type);
        return load_fault(conn, E_LC002A_STREAM_UNEXPECTED,
                          {"GCA_TUPLES, GCA_ERROR, GCA_RESPONSE", received.get()});
    }
    // The response is copied because ZRcgc_init_msg clears the connection's own when the next
    // message opens.
    stream.cs_response = conn.cg_response;
    const int32_t rows = stream.cs_response.gca_rowcount;
    if (rows > stream.cs_rows) {
        const NumberText asked(stream.cs_rows), came(rows);
        return load_fault(conn, E_LC0029_STREAM_TOO_MANY, {"GCA_RESPONSE", asked.get(), came.get()});
    }
    stream.cs_flags &= ~ZR_CS_LOADING;
    // The saved messages stay with the stream, but it is detached. It must be attached again
    // before ZRcga5_get_data, which reads through cg_stream.
    conn.cg_stream = nullptr;
    if (tracing(stream)) {
        int64_t all = 0, row_bytes = 0;
        int32_t messages = 0, errors = 0;
        held(stream, all, row_bytes, messages, errors);
        const int32_t status = stream.cs_response.gca_rqstatus;
        std::printf("PRTCSR* - Load: total-data-length = %ld, #-messages = %d, "
                    "#-errors = %d\n",
                    static_cast<long>(row_bytes), messages, errors);
        std::printf("PRTCSR* - Load: load-rows = %d, resp-rows = %d, status = 0x%x, "
                    "eoq = %c\n",
                    rows - 1, rows, static_cast<unsigned>(status),
                    (status & GCA_RS_END_QUERY) != 0 ? 'Y' : 'N');
    }
    return 0;
}

extern "C" {

int32_t ZRcga1_open_stream(ZR_CGC_CONN *conn, int32_t trace, const char *cursor,
                           int32_t row_length, int32_t rows_asked, ZR_CGA_STREAM **stream)
{
    *stream = nullptr;
    if (conn == nullptr || row_length <= 0)
        return 1;
    auto *made = new (std::nothrow) ZR_CGA_STREAM{};
    if (made == nullptr)
        return 1;
    // At least 1, so the remainders below do not divide by zero.
    const int32_t block = std::max(conn->cg_send_size, 1);
    const char *reason;
    int64_t rows;
    if (rows_asked <= 0) {
        // With a send size of 4096 and rows of 100 bytes, 8192 / 100 gives 81 rows. A row longer
        // than the rounded size still gives 1.
        rows = std::max((kDefaultLoadBytes - kDefaultLoadBytes % block) / row_length, 1);
        reason = "default";
    } else if (static_cast<int64_t>(rows_asked) * row_length <= kMostLoadBytes) {
        rows = rows_asked;
        reason = "user count";
    } else {
        // For 5000 rows of 100 bytes and a send size of 4096, 150000 is rounded down to 147456,
        // which gives 1474 rows.
        rows = (kMostLoadBytes - kMostLoadBytes % block) / row_length;
        reason = "user exceeded maximum";
    }
    made->cs_flags = trace != 0 ? ZR_CS_TRACE : 0;
    std::snprintf(made->cs_cursor, sizeof made->cs_cursor, "%s", cursor != nullptr ? cursor : "");
    made->cs_row_length = row_length;
    made->cs_rows = static_cast<int32_t>(rows);
    made->cs_response.gca_rowcount = kNoResponse;
    if (tracing(*made))
        std::printf("PRTCSR* - Open %s: row-length = %ld, #-rows = %d (%s)\n", made->cs_cursor,
                    static_cast<long>(row_length), made->cs_rows, reason);
    *stream = made;
    return 0;
}

void ZRcga2_close_stream(ZR_CGC_CONN *conn, ZR_CGA_STREAM *stream)
{
    if (stream == nullptr)
        return;
    const int32_t count = free_all(*stream);
    if (tracing(*stream))
        std::printf("PRTCSR* - Close %s: free %d message buffer(s)\n", stream->cs_cursor, count);
    // The connection is detached before the stream is deleted, so it keeps no pointer to freed
    // memory. Another stream attached to it is left alone.
    if (conn != nullptr && conn->cg_stream == stream)
        conn->cg_stream = nullptr;
    delete stream;
}

int32_t ZRcga4_load_error(ZR_CGC_CONN *conn, ZR_CGC_CBREC *record)
{
    // The result 1 means the error was not saved, here because no load is under way; below it
    // means the allowance or memory ran out.
    if (conn == nullptr || record == nullptr || conn->cg_stream == nullptr ||
        (conn->cg_stream->cs_flags & ZR_CS_LOADING) == 0)
        return 1;
    ZR_CGA_STREAM &stream = *conn->cg_stream;
    const int32_t text = std::max<int32_t>(record->cb_length, 0);
    const int64_t length = static_cast<int64_t>(sizeof(ZR_CGC_CBREC)) + DB_SQLSTATE_LENGTH + text;
    int64_t all = 0, rows = 0;
    int32_t messages = 0, errors = 0;
    held(stream, all, rows, messages, errors);
    // Errors have their own limit, apart from the rows: with 65000 bytes of them held, a new one
    // of 600 is refused, since 65600 exceeds 65536.
    if (all - rows + length > kErrorAllowance)
        return 1;
    ZR_CGA_MESSAGE *node = append(stream, GCA_ERROR, static_cast<int32_t>(length));
    if (node == nullptr)
        return 1;
    std::memcpy(node->bytes(), record, sizeof *record);
    char *sqlstate = node->bytes() + sizeof *record;
    if (record->cb_sqlstate != nullptr)
        std::memcpy(sqlstate, record->cb_sqlstate, DB_SQLSTATE_LENGTH);
    else
        std::memset(sqlstate, '0', DB_SQLSTATE_LENGTH);
    if (text > 0)
        std::memcpy(sqlstate + DB_SQLSTATE_LENGTH, record->cb_data, static_cast<std::size_t>(text));
    stream.cs_flags |= ZR_CS_ERRORS;
    if (tracing(stream))
        std::printf("PRTCSR* - Load: GCA_ERROR, data-length = %ld, message-# = %d\n",
                    static_cast<long>(length), messages + errors + 1);
    return 0;
}

int32_t ZRcga5_get_data(ZR_CGC_CONN *conn, int32_t type, int32_t size, char *destination,
                        int32_t variable_mode)
{
    ZR_CGA_STREAM &stream = *conn->cg_stream;
    const bool trace = tracing(stream);
    if (trace)
        std::printf("PRTCSR* - Get from %s: %s %d bytes\n", stream.cs_cursor,
                    destination != nullptr ? "requesting" : "skipping", size);
    ValueWant want(size, variable_mode);
    int32_t got = 0;
    bool errors = false;
    // A value may run across several saved messages, so the loop takes what the head node has and
    // moves on until enough bytes are read or the list is empty.
    while (got < want.wanted) {
        ZR_CGA_MESSAGE *node = stream.cs_messages;
        if (node == nullptr)
            break;
        if (node->cm_consumed >= node->cm_length) {
            if (trace)
                std::printf("PRTCSR* - Get: free %s message, %d bytes used\n",
                            node->cm_type == GCA_TUPLES ? "GCA_TUPLES" : "GCA_ERROR",
                            node->cm_consumed);
            free_first(stream);
            continue;
        }
        if (node->cm_type == GCA_ERROR) {
            if (trace)
                std::printf("PRTCSR* - Get: processing an error\n");
            // The node is marked read before it is raised and freed on the next turn, after raise
            // has returned, because the raised record points into it.
            node->cm_consumed = node->cm_length;
            raise_saved_error(*conn, *node);
            errors = true;
            continue;
        }
        const int32_t take = std::min(node->cm_length - node->cm_consumed, want.wanted - got);
        if (destination != nullptr)
            std::memcpy(destination + got, node->bytes() + node->cm_consumed,
                        static_cast<std::size_t>(take));
        node->cm_consumed += take;
        got += take;
        if (!want.counted && got == 2) {
            if (destination == nullptr)
                break;   // a skipped varying value has no count to read
            // The count is taken as unsigned, so 0xFFFF means 65535 and not -1. The bytes wanted
            // then become 2 plus the count plus the null byte, if there is one.
            want.count_read(static_cast<uint16_t>(
                embed::wire::get_i2(reinterpret_cast<const embed::wire::Byte *>(destination))));
            // This test comes before further bytes are copied and keeps a long count from running
            // past the destination.
            if (want.wanted > size) {
                const NumberText count(want.wanted - 2 - want.null_byte), length(size);
                const TypeName name(type);
                fault(*conn, E_LC0026_COUNT_TOO_LONG, {count.get(), length.get(), name.get()});
                return got;
            }
        }
    }
    if (ZR_CGA_MESSAGE *node = stream.cs_messages;
        node != nullptr && node->cm_type == GCA_TUPLES && node->cm_consumed >= node->cm_length) {
        if (trace)
            std::printf("PRTCSR* - Get: free GCA_TUPLES message on exit, %d bytes used\n",
                        node->cm_consumed);
        // The used-up rows are freed now rather than at the next read. An error next in line is
        // left for the following call to raise.
        free_first(stream);
    }
    const bool whole = want.counted && got == want.wanted;
    // The null byte arrives right after the characters but belongs in the last byte of the
    // destination. With a count of 5 and size 12, 8 bytes are read and byte 7 is copied to byte
    // 11.
    if (whole && want.null_byte != 0 && destination != nullptr)
        destination[size - 1] = destination[want.wanted - 1];
    // A null record follows the saved errors once the reading is done.
    if (errors)
        raise(*conn, ZR_CB_ERROR, nullptr);
    if (whole)
        return want.mode != 0 ? size : got;
    // A short read is reported as -1 if errors explain it, and otherwise raises a fault of its
    // own. A value read whole is returned even when errors came with it.
    if (errors)
        return -1;
    const NumberText wanted(size), read(got);
    const TypeName name(type);
    fault(*conn, E_LC002B_STREAM_SHORT, {wanted.get(), read.get(), name.get()});
    return got;
}

void ZRcga6_reset_stream(ZR_CGC_CONN *conn)
{
    if (conn == nullptr || conn->cg_stream == nullptr)
        return;
    ZR_CGA_STREAM &stream = *conn->cg_stream;
    const int32_t count = free_all(stream);
    stream.cs_response = GCA_RE_DATA{};
    stream.cs_response.gca_rowcount = kNoResponse;
    // Everything but the trace flag is cleared, including the loading and error marks. The stream
    // itself, its row length and its row limit remain.
    stream.cs_flags &= ZR_CS_TRACE;
    if (tracing(stream))
        std::printf("PRTCSR* - Reset %s: free %d message buffer(s)\n", stream.cs_cursor, count);
    conn->cg_stream = nullptr;
}

}  // extern "C"
