// Readers of the message bodies a scripted peer received from the run time,
// for the session tests: the words of a body, the text and values of a
// query-text or invoke message, and the session parameters of GCA_MD_ASSOC.
// A body that does not read whole fails the test that reads it.
#ifndef EMBED_PROTOCOL_TESTS_MESSAGE_BODIES_H
#define EMBED_PROTOCOL_TESTS_MESSAGE_BODIES_H

#include <testpeer/peer.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "embed_protocol.h"

namespace message_bodies {

using testpeer::Bytes;

// The 4-byte word at `at`, least significant byte first; the caller has
// checked that it is inside `data`.
inline int32_t word_at(const Bytes &data, std::size_t at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | data[at + static_cast<std::size_t>(i)];
    return static_cast<int32_t>(value);
}

// One data value of a message.
struct Value {
    int32_t type = 0;
    int32_t prec = 0;
    int32_t length = 0;
    Bytes data;
    std::string text() const { return std::string(data.begin(), data.end()); }
};

// A query-text message (GCA_QUERY, GCA_DEFINE): its head, its text (each
// text value without its NUL) and its other values in order; or an
// invoke: the raw query id, then its values.
struct Message {
    int32_t language = 0;
    int32_t modifier = 0;
    Bytes raw_id;
    std::string text;
    std::vector<Value> values;
};

// Reads a query-text message, or with `query_text` false an invoke.
inline Message parse(const Bytes &data, bool query_text = true)
{
    Message message;
    std::size_t at = 0;
    if (query_text) {
        if (data.size() < GCA_Q_DATA_HEAD_SIZE) {
            ADD_FAILURE() << "no query head";
            return message;
        }
        message.language = word_at(data, 0);
        message.modifier = word_at(data, 4);
        at = GCA_Q_DATA_HEAD_SIZE;
    } else {
        if (data.size() < GCA_ID_SIZE) {
            ADD_FAILURE() << "no query id";
            return message;
        }
        message.raw_id.assign(data.begin(), data.begin() + GCA_ID_SIZE);
        at = GCA_ID_SIZE;
    }
    while (at + GCA_VALUE_HEAD_SIZE <= data.size()) {
        Value value{word_at(data, at), word_at(data, at + 4), word_at(data, at + 8), {}};
        at += GCA_VALUE_HEAD_SIZE;
        if (value.length < 0 || static_cast<std::size_t>(value.length) > data.size() - at) {
            ADD_FAILURE() << "a value runs past the message at " << at;
            return message;
        }
        value.data.assign(data.begin() + static_cast<long>(at),
                          data.begin() + static_cast<long>(at + value.length));
        at += static_cast<std::size_t>(value.length);
        if (value.type == GCA_QTXT_TYPE) {
            std::string piece = value.text();
            if (!piece.empty() && piece.back() == '\0')
                piece.pop_back();
            message.text += piece;
        } else {
            message.values.push_back(value);
        }
    }
    if (at != data.size())
        ADD_FAILURE() << "bytes after the last value";
    return message;
}

// One session parameter as it went on the wire.
struct Parm {
    int32_t code = 0;
    int32_t type = 0;
    int32_t precision = 0;
    Bytes value;
    std::string text() const { return std::string(value.begin(), value.end()); }
    bool operator==(const Parm &) const = default;
};

inline void PrintTo(const Parm &p, std::ostream *out)
{
    *out << p.code << " {" << p.type << ", " << p.precision << ", " << p.value.size() << "} ";
    if (p.type == 20)
        *out << '"' << p.text() << '"';
    else
        *out << testpeer::to_hex(p.value);
}

// The count and parameters of a GCA_MD_ASSOC body.
struct Association {
    int32_t count = -1;
    std::vector<Parm> parms;

    // The parameters of `code`, in order.
    std::vector<Parm> of(int32_t code) const
    {
        std::vector<Parm> found;
        for (const Parm &p : parms)
            if (p.code == code)
                found.push_back(p);
        return found;
    }
};

inline Association association(const Bytes &data)
{
    Association out;
    if (data.size() < 4) {
        ADD_FAILURE() << "no count";
        return out;
    }
    out.count = word_at(data, 0);
    std::size_t at = 4;
    while (at < data.size()) {
        if (data.size() - at < 16) {
            ADD_FAILURE() << "a parameter head is cut at " << at;
            return out;
        }
        Parm p;
        p.code = word_at(data, at);
        p.type = word_at(data, at + 4);
        p.precision = word_at(data, at + 8);
        const int32_t length = word_at(data, at + 12);
        at += 16;
        if (length < 0 || static_cast<std::size_t>(length) > data.size() - at) {
            ADD_FAILURE() << "a value runs past the message at " << at;
            return out;
        }
        p.value.assign(data.begin() + static_cast<long>(at),
                       data.begin() + static_cast<long>(at) + length);
        at += static_cast<std::size_t>(length);
        out.parms.push_back(p);
    }
    return out;
}

}  // namespace message_bodies

#endif
