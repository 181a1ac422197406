// What the units of the protocol client share: the state tests of a
// connection, the raising of callback operations and faults, the end of a
// link and of a message the reader stops taking, and short texts for
// message arguments. Private to the protocol client.
#ifndef EMBED_PROTOCOL_PROTOCOL_CLIENT_H
#define EMBED_PROTOCOL_PROTOCOL_CLIENT_H

#include <array>
#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "embed_errors.h"
#include "embed_protocol.h"
#include "service_calls.h"

namespace embed::protocol {

inline bool complete(const ZR_CGC_CONN &conn) { return (conn.cg_msg_flags & ZR_CGM_COMPLETE) != 0; }
inline void set_complete(ZR_CGC_CONN &conn) { conn.cg_msg_flags |= ZR_CGM_COMPLETE; }
inline bool closed(const ZR_CGC_CONN &conn) { return (conn.cg_flags & ZR_CG_CLOSED) != 0; }

// Bytes of the received buffer not yet taken.
inline int32_t left(const ZR_CGC_CONN &conn) { return conn.cg_recv_length - conn.cg_recv_consumed; }

inline bool is_copy_map(int32_t type)
{
    return type == GCA_C_INTO || type == GCA_C_FROM || type == GCA1_C_INTO || type == GCA1_C_FROM;
}

// The statement kept for COPY (copy_statement.cpp): a message of `type`
// opens (a query message starts a new text, any other but the COPY's own
// messages ends what was kept), and a part of a query message is added,
// text as it is and a value as a literal.
void copy_statement_open(ZR_CGC_CONN &conn, int32_t type);
void copy_statement_add(ZR_CGC_CONN &conn, const DB_DATA_VALUE &value, bool literal);

// Calls the connection's callback, when it has one.
void raise(ZR_CGC_CONN &conn, int32_t operation, ZR_CGC_CBREC *record);

// A protocol fault: operation 4 with generic error 37000, the message and
// its argument texts (at most four); the results are complete.
void fault(ZR_CGC_CONN &conn, int32_t number, std::initializer_list<const char *> args);

// Marks the link lost; true when it was not lost before, so that the loss
// is raised once (lost_link_raise).
bool mark_link_lost(ZR_CGC_CONN &conn);
// Raises operation 7 for a loss marked first now, unless connecting.
void lost_link_raise(ZR_CGC_CONN &conn, bool first);

// What a receive gave: a buffer, now the current one (handled or for the
// caller); nothing within the time-out (the received type is 0); or a
// failure, already raised, that completed the results.
enum class Receipt { buffer, nothing, failed };

// Receives and handles buffers as ZRcc3_read_buffer does.
Receipt receive(ZR_CGC_CONN &conn, int32_t timeout_ms, int32_t channel);

// Where an error list finds the buffers that continue its message: the
// next one received.
using NextBuffer = Receipt (*)(ZR_CGC_CONN &conn);

// Reads the error list of the current message (error_list.cpp) and raises
// each element, or keeps it in a loading pre-fetch stream, until the list
// ends, a count says more than the reader takes or the message runs short.
void read_error_list(ZR_CGC_CONN &conn, NextBuffer next);

// The steps of loading the rest of an answer into a pre-fetch stream
// (prefetch_stream.cpp): the load begins (the stream becomes the
// connection's loading stream); `left_bytes` row bytes of the current
// buffer are kept (0, or 1 after a fault when they are more than the rows
// asked for or find no memory; the stream is reset); the load ends at the
// response (0, or 1 after a fault when it is no response or counts more
// rows than were asked for).
void load_begin(ZR_CGC_CONN &conn, ZR_CGA_STREAM &stream);
int32_t load_rows(ZR_CGC_CONN &conn, ZR_CGA_STREAM &stream, int32_t left_bytes,
                  int32_t &message_number);
int32_t load_end(ZR_CGC_CONN &conn, ZR_CGA_STREAM &stream);


// The reader stops taking the current message: the rest of the buffer is
// dropped, and so are the buffers that continue it, up to its last one.
void drop_message(ZR_CGC_CONN &conn);

// The connection log (ZR_CONNECT_LOG): started once per process, with the
// random generator of the hunt for a server seeded from the clock; each
// line is written, prefixed with the process id, only while the log is open.
void connection_log_start();
void connection_log(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Frees a record with its message memory, client text and trace buffer;
// the pointer is null afterwards.
void free_connection(ZR_CGC_CONN *&conn);

// A number as decimal text, for message arguments.
class NumberText {
public:
    explicit NumberText(long long value)
    {
        std::snprintf(text_.data(), text_.size(), "%lld", value);
    }
    const char *get() const { return text_.data(); }

private:
    std::array<char, 24> text_{};
};

// What a value read wants: `size` bytes as they stand, or for a
// compressed varying value (variable mode 1, -1 when nullable; a value too
// short for a count and a null byte is read as it stands) its 2-byte count
// first, after which the count decides the bytes (count_read).
struct ValueWant {
    ValueWant(int32_t size, int32_t variable_mode)
        : mode(size < 3 ? 0 : variable_mode), null_byte(mode < 0 ? 1 : 0), counted(mode == 0),
          wanted(counted ? size : 2)
    {
    }
    // The count, the characters and the null byte, once the count is read.
    void count_read(uint16_t count)
    {
        wanted = 2 + count + null_byte;
        counted = true;
    }
    int32_t mode;
    int32_t null_byte;
    bool counted;
    int32_t wanted;
};

// A message type's name, kept apart from the one buffer that names of
// unnamed types share, so that two names can go into one message.
class TypeName {
public:
    explicit TypeName(int32_t type)
    {
        std::snprintf(text_.data(), text_.size(), "%s", ZRcc2_util_type_name(type));
    }
    const char *get() const { return text_.data(); }

private:
    std::array<char, 32> text_{};
};

// The text of a failed service's status (ZRcc3_util_status).
class StatusText {
public:
    explicit StatusText(const GCA_HEAD &head)
    {
        ZRcc3_util_status(head.status, &head.syserr, text_.data());
    }
    explicit StatusText(int32_t status) { ZRcc3_util_status(status, nullptr, text_.data()); }
    const char *get() const { return text_.data(); }

private:
    std::array<char, ZR_GCA_STATUS_TEXT_SIZE> text_{};
};

}  // namespace embed::protocol

#endif
