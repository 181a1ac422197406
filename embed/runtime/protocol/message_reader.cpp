// The protocol client's message reader: each buffer the server sends is
// received, interpreted and either handed to the caller (descriptors, rows,
// copy data, acknowledgements) or handled here by its message type:
// responses and procedure returns go into the connection record; errors,
// traces, events, prompts, copy maps and a lost link go to the session's
// callback. After an ATTENTION the reader is in interrupt mode and hands
// nearly everything back unread. Above it: reading results up to a wanted
// type, asking for more data of a message, loading the rest of an answer
// into a pre-fetch stream, and waiting for an event.
#include <algorithm>
#include <cstring>
#include <optional>

#include "protocol_client.h"
#include "wire_codec.h"

namespace {

using namespace embed::protocol;
namespace wire = embed::wire;

// Types handed to the caller as they come.
bool for_caller(int32_t type)
{
    constexpr int32_t kTypes[] = {GCA_MD_ASSOC, GCA_ATTENTION, GCA_QC_ID,
                                  GCA_TDESCR,   GCA_TUPLES,    GCA_CDATA,
                                  GCA_ACK,      GCA_NP_INTERRUPT};
    return std::find(std::begin(kTypes), std::end(kTypes), type) != std::end(kTypes);
}

int16_t short_length(int32_t length) { return static_cast<int16_t>(std::min(length, 0x7FFF)); }

// The next buffer of a message that an error list goes on in.
Receipt next_buffer(ZR_CGC_CONN &conn) { return receive(conn, -1, GCA_CHANNEL_NORMAL); }

// Adds a buffer of a response or procedure return to the bytes of its
// message so far, at most the body's size over all its buffers (further
// bytes are ignored), and decodes the record from them. The first buffer
// of a message starts from the record as it stands, so fields the server
// leaves out keep their values (a first buffer that holds the whole body
// leaves none out).
template <class Record, std::size_t N>
void take_body(ZR_CGC_CONN &conn, bool first, unsigned char (&bytes)[N], int32_t &got,
               Record &record)
{
    if (first) {
        if (conn.cg_recv_length < static_cast<int32_t>(N)) {
            wire::Writer writer(bytes);
            wire::encode(writer, record);
        }
        got = 0;
    }
    const int32_t take = std::min(static_cast<int32_t>(N) - got, conn.cg_recv_length);
    if (take > 0) {
        std::memcpy(bytes + got, conn.cg_recv_data, static_cast<std::size_t>(take));
        got += take;
    }
    wire::Reader reader(std::span<const wire::Byte>(bytes, N));
    wire::decode(reader, record);
    conn.cg_recv_consumed = conn.cg_recv_length;
}

// One RECEIVE and INTERPRET; the buffer's facts go into the record.
Receipt receive_one(ZR_CGC_CONN &conn, GCA_RECEIVE_BLOCK &block, int32_t timeout_ms,
                    int32_t channel, bool interrupt)
{
    for (;;) {
        const int32_t status =
            ZRgca_receive(&block, conn.cg_assoc_id, channel, conn.cg_recv_buffer,
                          conn.cg_recv_size, conn.cg_row_descriptor, timeout_ms);
        if (status == 0)
            break;
        if (timeout_ms >= 0 && status == GC_TIME_OUT) {
            conn.cg_recv_type = 0;
            conn.cg_recv_data = nullptr;
            conn.cg_recv_length = 0;
            conn.cg_recv_consumed = 0;
            return Receipt::nothing;
        }
        if (interrupt && status == GC_PURGED)
            continue;
        const StatusText text(block.head);
        if (status == GC_ASSOC_FAIL)
            fault(conn, E_LC0025_RECEIVE_LOST, {text.get()});
        else
            fault(conn, E_LC0001_SERVICE_FAILED, {"GCA_RECEIVE", text.get()});
        lost_link_raise(conn, mark_link_lost(conn));
        set_complete(conn);
        return Receipt::failed;
    }
    GCA_INTERPRET_BLOCK interpret;   // filled by the call
    int32_t status = ZRgca_interpret(&interpret, conn.cg_recv_buffer);
    // The library checked the frame against the buffer; a length it gives
    // outside the buffer is taken as its failure all the same.
    if (status == 0 &&
        (interpret.data_length < 0 ||
         interpret.data_length > conn.cg_recv_size - GCA_FRAME_HEADER_SIZE ||
         (interpret.data == nullptr && interpret.data_length > 0)))
        status = GC_INTERNAL;
    if (status != 0) {
        const StatusText text(status);
        fault(conn, E_LC0001_SERVICE_FAILED, {"GCA_INTERPRET", text.get()});
        return Receipt::failed;
    }
    conn.cg_recv_type = interpret.message_type;
    conn.cg_recv_data = static_cast<char *>(interpret.data);
    conn.cg_recv_length = interpret.data_length;
    conn.cg_recv_consumed = 0;
    if (interpret.end_of_data != 0)
        conn.cg_msg_flags |= ZR_CGM_END_OF_DATA;
    else
        conn.cg_msg_flags &= ~ZR_CGM_END_OF_DATA;
    return Receipt::buffer;
}

// Handles a buffer of a message that is not the caller's: a response or
// procedure return goes into the record, an error, trace, event, prompt or
// copy map to the session's callback. The receipt to give the caller, or
// nothing when the reader goes on to the next buffer.
std::optional<Receipt> handle_message(ZR_CGC_CONN &conn, int32_t type, bool continues, bool ended,
                                      bool interrupt)
{
    const bool reading_error = (conn.cg_msg_flags & ZR_CGM_READING_ERROR) != 0;
    switch (type) {
    case GCA_ACCEPT:
    case GCA_S_BTRAN:
    case GCA_IACK:
        set_complete(conn);
        return Receipt::buffer;
    case GCA_REJECT:
        if (conn.cg_recv_length > 0 && !reading_error && !interrupt)
            ZRcc2_read_error(&conn);
        set_complete(conn);
        return Receipt::buffer;
    case GCA_RELEASE: {
        const bool first = mark_link_lost(conn);
        if (conn.cg_recv_length > 0 && !reading_error)
            ZRcc2_read_error(&conn);
        lost_link_raise(conn, first);
        set_complete(conn);
        return Receipt::buffer;
    }
    case GCA_DONE:
    case GCA_REFUSE:
    case GCA_RESPONSE:
    case GCA_S_ETRAN:
        if (!interrupt)
            take_body(conn, !continues, conn.cg_rd_response, conn.cg_rd_response_got,
                      conn.cg_response);
        conn.cg_recv_consumed = conn.cg_recv_length;
        if (ended) {
            set_complete(conn);
            return Receipt::buffer;
        }
        return std::nullopt;
    case GCA_C_INTO:
    case GCA_C_FROM:
    case GCA1_C_INTO:
    case GCA1_C_FROM:
        // A map's later buffers go to whoever reads the map.
        if (continues || (conn.cg_flags & ZR_CG_COPY) != 0 || interrupt)
            return Receipt::buffer;
        {
            ZR_CGC_CBREC record{};
            record.cb_code = type;
            raise(conn, ZR_CB_COPY, &record);
        }
        return Receipt::buffer;
    case GCA_ERROR:
        if (!reading_error && !interrupt)
            ZRcc2_read_error(&conn);
        return Receipt::buffer;
    case GCA_TRACE: {
        if (interrupt)
            return Receipt::buffer;
        ZR_CGC_CBREC record{};
        record.cb_code = (conn.cg_rd_flags & ZR_CGR_TRACE_RUN) != 0 ? 0 : 1;
        record.cb_count = 1;
        record.cb_length = short_length(conn.cg_recv_length);
        record.cb_data = conn.cg_recv_data;
        conn.cg_rd_flags |= ZR_CGR_TRACE_RUN;
        raise(conn, ZR_CB_TRACE, &record);
        conn.cg_recv_consumed = conn.cg_recv_length;
        return std::nullopt;
    }
    case GCA_RETPROC:
        if (!interrupt)
            take_body(conn, !continues, conn.cg_rd_procreturn, conn.cg_rd_procreturn_got,
                      conn.cg_procreturn);
        conn.cg_recv_consumed = conn.cg_recv_length;
        if (!ended)
            return std::nullopt;
        // From level 60 a response follows the return.
        if (conn.cg_level < 60)
            set_complete(conn);
        return Receipt::buffer;
    case GCA_EVENT:
        // The callback reads the event, across its later buffers.
        if (continues)
            return Receipt::buffer;
        if ((conn.cg_msg_flags & ZR_CGM_HOLD_EVENTS) == 0)
            raise(conn, ZR_CB_EVENT, nullptr);
        if ((conn.cg_msg_flags & ZR_CGM_EVENT_WAIT) != 0)
            return Receipt::buffer;
        drop_message(conn);
        return std::nullopt;
    case GCA_PROMPT: {
        if (continues)
            return Receipt::buffer;
        ZR_CGC_CBREC record{};
        record.cb_count = 1;
        record.cb_length = short_length(conn.cg_recv_length);
        record.cb_data = conn.cg_recv_data;
        raise(conn, ZR_CB_PROMPT, &record);
        drop_message(conn);
        return std::nullopt;
    }
    default:
        if (interrupt)
            return Receipt::buffer;
        {
            const TypeName name(type);
            fault(conn, E_LC0024_NOT_EXPECTED, {name.get()});
        }
        drop_message(conn);
        return Receipt::buffer;
    }
}

}  // namespace

namespace embed::protocol {

Receipt receive(ZR_CGC_CONN &conn, int32_t timeout_ms, int32_t channel)
{
    if (closed(conn) || conn.cg_recv_buffer == nullptr) {
        set_complete(conn);
        return Receipt::failed;
    }
    const bool interrupt = conn.cg_send_type == GCA_ATTENTION;
    GCA_RECEIVE_BLOCK &block = conn.cg_receive[interrupt ? 1 : 0];
    const bool normal = channel == GCA_CHANNEL_NORMAL;
    for (;;) {
        const Receipt receipt = receive_one(conn, block, timeout_ms, channel, interrupt);
        if (receipt != Receipt::buffer)
            return receipt;
        const bool ended = (conn.cg_msg_flags & ZR_CGM_END_OF_DATA) != 0;
        // Whether this buffer goes on with a message begun in an earlier
        // one; expedited frames are messages of their own.
        const bool continues = normal && (conn.cg_rd_flags & ZR_CGR_IN_MESSAGE) != 0;
        if (normal) {
            if (ended)
                conn.cg_rd_flags &= ~ZR_CGR_IN_MESSAGE;
            else
                conn.cg_rd_flags |= ZR_CGR_IN_MESSAGE;
        }
        if (conn.cg_trace.ct_writer != nullptr) {
            ZR_CGC_TRACE_BUFFER buffer{GCA_RECEIVE,        conn.cg_assoc_id, conn.cg_recv_type,
                                       conn.cg_recv_length, conn.cg_recv_data,
                                       conn.cg_row_descriptor, ended ? 1 : 0};
            ZRcgct2_gen_trace(&conn.cg_trace, &buffer);
        }
        if (normal && (conn.cg_rd_flags & ZR_CGR_DISCARD) != 0) {
            // The rest of a message the reader stopped taking: never read
            // as the start of a new one.
            if (ended)
                conn.cg_rd_flags &= ~ZR_CGR_DISCARD;
            continue;
        }
        const int32_t type = conn.cg_recv_type;
        if ((conn.cg_rd_flags & ZR_CGR_TRACE_RUN) != 0 && type != GCA_TRACE) {
            conn.cg_rd_flags &= ~ZR_CGR_TRACE_RUN;
            ZR_CGC_CBREC record{};
            record.cb_code = -1;
            raise(conn, ZR_CB_TRACE, &record);
        }
        if (for_caller(type))
            return Receipt::buffer;
        if (const std::optional<Receipt> receipt = handle_message(conn, type, continues, ended, interrupt))
            return *receipt;
    }
}

}  // namespace embed::protocol

extern "C" {

void ZRcc2_read_error(ZR_CGC_CONN *conn)
{
    if (conn == nullptr)
        return;
    read_error_list(*conn, next_buffer);
    conn->cg_msg_flags &= ~ZR_CGM_READING_ERROR;
    drop_message(*conn);
}

void ZRcc3_read_buffer(ZR_CGC_CONN *conn, int32_t timeout_ms, int32_t channel)
{
    if (conn != nullptr)
        receive(*conn, timeout_ms, channel);
}

int32_t ZRcgc_read_results(ZR_CGC_CONN *conn, int32_t wait, int32_t type)
{
    if (conn == nullptr)
        return 0;
    if (complete(*conn) || closed(*conn)) {
        conn->cg_flags &= ~ZR_CG_COPY;
        return 0;
    }
    const Receipt receipt = receive(*conn, -1, GCA_CHANNEL_NORMAL);
    const int32_t received = conn->cg_recv_type;
    if (wait == 0) {
        if (receipt == Receipt::buffer && received != type && received != GCA_ERROR &&
            received != GCA_EVENT && received != GCA_RESPONSE) {
            const TypeName wanted(type), got(received);
            const NumberText length(conn->cg_recv_length);
            fault(*conn, E_LC0020_UNEXPECTED, {wanted.get(), got.get(), length.get()});
        }
        return complete(*conn) ? 0 : 1;
    }
    if (received == GCA_ERROR && (conn->cg_flags & ZR_CG_COPY) != 0)
        receive(*conn, 0, GCA_CHANNEL_EXPEDITED);
    if (!complete(*conn) && received != type)
        return 1;
    conn->cg_flags &= ~ZR_CG_COPY;
    return 0;
}

int32_t ZRcgc_more_data(ZR_CGC_CONN *conn, int32_t type)
{
    if (conn == nullptr || closed(*conn) || complete(*conn))
        return 0;
    bool errors = false;
    while (left(*conn) == 0 && !complete(*conn)) {
        if (receive(*conn, -1, GCA_CHANNEL_NORMAL) == Receipt::failed)
            break;
        if (conn->cg_recv_type == GCA_ERROR) {
            // Errors a loading stream keeps are raised when it is read.
            errors = errors || conn->cg_stream == nullptr ||
                     (conn->cg_stream->cs_flags & ZR_CS_LOADING) == 0 ||
                     (conn->cg_stream->cs_flags & ZR_CS_ERRORS) == 0;
            continue;
        }
        if (conn->cg_recv_type != type) {
            if (errors)
                raise(*conn, ZR_CB_ERROR, nullptr);
            return errors ? -1 : 0;
        }
    }
    if (errors)
        raise(*conn, ZR_CB_ERROR, nullptr);
    return left(*conn);
}

int32_t ZRcga3_load_stream(ZR_CGC_CONN *conn, ZR_CGA_STREAM *stream)
{
    if (conn == nullptr || stream == nullptr)
        return 1;
    load_begin(*conn, *stream);
    int32_t message_number = 0;
    for (;;) {
        const int32_t left_bytes = ZRcgc_more_data(conn, GCA_TUPLES);
        if (left_bytes <= 0)
            return load_end(*conn, *stream);
        if (load_rows(*conn, *stream, left_bytes, message_number) != 0)
            return 1;
    }
}

int32_t ZRcgc_event_read(ZR_CGC_CONN *conn, int32_t timeout_ms)
{
    if (conn == nullptr)
        return 1;
    conn->cg_msg_flags |= ZR_CGM_EVENT_WAIT;
    const Receipt receipt = receive(*conn, timeout_ms, GCA_CHANNEL_NORMAL);
    conn->cg_msg_flags &= ~ZR_CGM_EVENT_WAIT;
    if (receipt == Receipt::failed || conn->cg_recv_type == GCA_ERROR)
        return 1;
    if (receipt == Receipt::nothing || conn->cg_recv_type == GCA_EVENT)
        return 0;
    const TypeName name(conn->cg_recv_type);
    const NumberText length(conn->cg_recv_length);
    fault(*conn, E_LC0020_UNEXPECTED, {"GCA_EVENT", name.get(), length.get()});
    return 1;
}

}  // extern "C"
