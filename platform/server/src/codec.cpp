// Message bodies on the wire, for the server: little-endian words read and
// written byte by byte, data values with their 12-byte head and the text or
// number they hold, query ids, row descriptions, and the table of message
// types with the names the log prints.
#include "codec.h"

#include <dbserver/dbserver.h>

#include <cmnutil/sqlstate.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "log.h"

namespace dbserver {

namespace {

// One row of the type table. find_type hands out pointers to these rows, which stay valid for the
// whole run because the table is a constant with static storage.
struct TypeEntry {
    int32_t type;
    std::string_view name;
    bool from_client;
};

// The rows stand in order of type, but the lookup is a linear search, so nothing depends on that
// order or on the numbers being without gaps. The flag in each row is the whole answer of
// client_message, so a wrong flag changes which messages count as a client's.
constexpr auto message_types = std::to_array<TypeEntry>({
    {2, "GCA_MD_ASSOC", true},      {3, "GCA_ACCEPT", false},      {4, "GCA_REJECT", false},
    {5, "GCA_RELEASE", true},       {6, "GCA_Q_BTRAN", true},      {7, "GCA_S_BTRAN", false},
    {8, "GCA_ABORT", true},         {9, "GCA_SECURE", true},       {10, "GCA_DONE", false},
    {11, "GCA_REFUSE", false},      {12, "GCA_COMMIT", true},      {13, "GCA_QUERY", true},
    {14, "GCA_DEFINE", true},       {15, "GCA_INVOKE", true},      {16, "GCA_FETCH", true},
    {17, "GCA_DELETE", true},       {18, "GCA_CLOSE", true},       {19, "GCA_ATTENTION", true},
    {20, "GCA_QC_ID", false},       {21, "GCA_TDESCR", false},     {22, "GCA_TUPLES", false},
    {23, "GCA_C_INTO", false},      {24, "GCA_C_FROM", false},     {25, "GCA_CDATA", true},
    {26, "GCA_ACK", true},          {27, "GCA_RESPONSE", true},    {28, "GCA_ERROR", false},
    {29, "GCA_TRACE", false},       {30, "GCA_Q_ETRAN", true},     {31, "GCA_S_ETRAN", false},
    {32, "GCA_IACK", true},         {33, "GCA_NP_INTERRUPT", false}, {34, "GCA_ROLLBACK", true},
    {35, "GCA_Q_STATUS", true},     {36, "GCA_CREPROC", true},     {37, "GCA_DRPPROC", true},
    {38, "GCA_INVPROC", true},      {39, "GCA_RETPROC", false},    {40, "GCA_EVENT", false},
    {41, "GCA1_C_INTO", false},     {42, "GCA1_C_FROM", false},    {43, "GCA1_DELETE", true},
    {44, "GCA_XA_SECURE", true},    {45, "GCA1_INVPROC", true},    {46, "GCA_PROMPT", false},
    {47, "GCA_PRREPLY", true},      {48, "GCA1_FETCH", true},
});

// Null for a type with no row; both callers test for it, since the type may come straight from a
// message.
const TypeEntry *find_type(int32_t type)
{
    const auto found = std::find_if(message_types.begin(), message_types.end(),
                                    [type](const TypeEntry &entry) { return entry.type == type; });
    return found == message_types.end() ? nullptr : &*found;
}

// Session parameters whose values never reach the log: the passwords, and
// the WITH clause of a CONNECT (1024, 1280, 1536), which carries what a
// program keeps secret and the client's identification.
constexpr std::array<int32_t, 5> secret_parameters = {522, 525, 1024, 1280, 1536};

// The head is three 4-byte words: type, precision, then the length of the data behind it.
constexpr size_t value_head_size = 12;
// GCA_TX_DATA: a query id and the transaction type word.
constexpr size_t transaction_data_size = QueryId::size + 4;
// Result modifier of a row description: column names follow.
constexpr int32_t names_follow = 0x1;

// Reads four bytes without a length check, so callers make sure beforehand that they are there.
// Going from the highest byte down, 01 02 00 00 gives 0x0201, which is 513, whatever the byte
// order of the host. The work is done unsigned, so the sign bit moves only in the final cast.
int32_t get_i32(const std::byte *from)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | std::to_integer<uint32_t>(from[i]);
    return static_cast<int32_t>(value);
}

// Unsigned, so counts up to 65535 come out whole; a caller that wants a signed length casts the
// result itself, as the segment length of a long value does. The two bytes must be there already.
uint16_t get_u16(const std::byte *from)
{
    return static_cast<uint16_t>(std::to_integer<uint16_t>(from[0]) |
                                 (std::to_integer<uint16_t>(from[1]) << 8));
}

void put_i32(Bytes &out, int32_t value)
{
    put_little_endian(out, static_cast<uint32_t>(value), 4);
}

void put_chars(Bytes &out, std::string_view text)
{
    const auto *bytes = reinterpret_cast<const std::byte *>(text.data());
    out.insert(out.end(), bytes, bytes + text.size());
}

// A complete data value: the 12-byte head with precision 0, then the characters without a count or
// a null byte. "abc" takes 15 bytes.
void put_text_value(Bytes &out, std::string_view text)
{
    put_i32(out, DT_CHAR);
    put_i32(out, 0);
    put_i32(out, static_cast<int32_t>(text.size()));
    put_chars(out, text);
}

// A view on the same bytes, not a copy, so it lasts no longer than the buffer under the span.
std::string_view as_chars(ByteSpan bytes)
{
    return {reinterpret_cast<const char *>(bytes.data()), bytes.size()};
}

// For at most 8 bytes; of a longer span only the first 8 would remain in the result. No bytes give
// 0. 10 27 gives 0x2710, which is 10000.
uint64_t little_endian(ByteSpan bytes)
{
    uint64_t value = 0;
    for (size_t i = bytes.size(); i > 0; --i)
        value = (value << 8) | std::to_integer<uint64_t>(bytes[i - 1]);
    return value;
}

}  // namespace

// Appends the low `width` bytes of the value, lowest first: 258 in width 4 goes out as 02 01 00
// 00. Higher bytes that do not fit are dropped without notice, and a width above 8 writes 8 bytes.
void put_little_endian(Bytes &out, uint64_t value, size_t width)
{
    std::array<std::byte, 8> bytes{};
    for (size_t i = 0; i < width && i < bytes.size(); ++i)
        bytes[i] = static_cast<std::byte>(value >> (8 * i));
    out.insert(out.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(width, bytes.size())));
}

std::string message_name(int32_t type)
{
    if (const TypeEntry *entry = find_type(type))
        return std::string(entry->name);
    // An unknown type is still named by its number, so the log can show it: 80 becomes
    // GCA_MSG_0X0050. The four digits are a minimum; a negative type prints eight, 18 characters
    // in all, which the buffer holds.
    char name[32];
    std::snprintf(name, sizeof name, "GCA_MSG_0X%04X", static_cast<unsigned>(type));
    return name;
}

// False for an unknown type as well as for one that only the server sends, so the answer alone
// does not tell the two apart.
bool client_message(int32_t type)
{
    const TypeEntry *entry = find_type(type);
    return entry != nullptr && entry->from_client;
}

// A nullable value carries one extra byte at its end, whose lowest bit says NULL. A nullable value
// with no bytes at all has no such byte and counts as not null.
bool DataValue::is_null() const
{
    return nullable() && !bytes.empty() &&
           (std::to_integer<unsigned>(bytes.back()) & 0x1u) != 0;
}

// Leaves out the null byte, so a nullable 4-byte integer, 5 bytes on the wire, gives 4 here. The
// bytes in front of the null byte come back even when the value is NULL, so callers ask is_null
// first where that matters.
ByteSpan DataValue::data() const
{
    return nullable() && !bytes.empty() ? bytes.first(bytes.size() - 1) : bytes;
}

namespace {

// The bytes behind a counted value's 2-byte count; false for a count past
// the value.
bool counted_bytes(ByteSpan data, std::string_view &bytes)
{
    // This test also keeps the subtraction below from wrapping round. Bytes behind the counted
    // ones are allowed and ignored: 03 00 followed by "abc" and seven more bytes gives "abc".
    if (data.size() < 2)
        return false;
    const size_t count = get_u16(data.data());
    if (count > data.size() - 2)
        return false;
    bytes = as_chars(data.subspan(2, count));
    return true;
}

}  // namespace

// The text is a view into the value's bytes and lives only as long as they do. Fixed-length types
// give their whole width, trailing blanks included; the counted types give what their count says,
// and fail when it runs past the value. Long values are not among the types accepted here.
bool value_text(const DataValue &value, std::string_view &text)
{
    const ByteSpan data = value.data();
    switch (value.base_type()) {
    case DT_CHAR:
    case DT_C:
        text = as_chars(data);
        return true;
    case DT_VARCHAR:
    case DT_TEXT:
        return counted_bytes(data, text);
    default:
        return false;
    }
}

// Works as value_text does, for the byte types alone; a text value is refused here, and a byte
// value there, so a caller that takes both has to try both.
bool value_bytes(const DataValue &value, std::string_view &bytes)
{
    const ByteSpan data = value.data();
    switch (value.base_type()) {
    case DT_BYTE:
        bytes = as_chars(data);
        return true;
    case DT_VARBYTE:
        return counted_bytes(data, bytes);
    default:
        return false;
    }
}

// Takes widths 1, 2 and 4 only; other widths, 8 among them, give false. A NULL integer still gives
// the number its bytes hold, so the null test comes first in the caller.
bool value_integer(const DataValue &value, int64_t &number)
{
    const ByteSpan data = value.data();
    const size_t size = data.size();
    if (value.base_type() != DT_INTEGER || (size != 1 && size != 2 && size != 4))
        return false;
    // Sign-extend from the value's width.
    const unsigned shift = static_cast<unsigned>(64 - 8 * size);
    // Moves the value's sign bit up to bit 63, then shifts back arithmetically. The single byte FF
    // with shift 56 becomes 0xFF00000000000000 and then -1. The width test above also rules out an
    // empty value, whose shift would be 64, which the language leaves undefined.
    number = static_cast<int64_t>(little_endian(data) << shift) >> shift;
    return true;
}

// The bits are put together as an integer first and then copied into the floating type, so the
// host's byte order does not matter and no pointer of the wrong type is read through. A 4-byte
// float is widened to double; other widths give false.
bool value_real(const DataValue &value, double &number)
{
    const ByteSpan data = value.data();
    if (value.base_type() != DT_FLOAT)
        return false;
    if (data.size() == 4) {
        float single = 0;
        const auto bits = static_cast<uint32_t>(little_endian(data));
        std::memcpy(&single, &bits, sizeof single);
        number = single;
        return true;
    }
    if (data.size() == 8) {
        const uint64_t bits = little_endian(data);
        std::memcpy(&number, &bits, sizeof number);
        return true;
    }
    return false;
}

// With fewer than 4 bytes left, neither the value nor the position changes.
bool Reader::i32(int32_t &value)
{
    if (remaining() < 4)
        return false;
    value = get_i32(bytes_.data() + at_);
    at_ += 4;
    return true;
}

// Matches a code and its negative, the nullable form. The 64-bit parameter lets even the lowest
// 32-bit code be negated without overflow.
bool long_datatype(int64_t datatype)
{
    const int64_t base = datatype < 0 ? -datatype : datatype;
    return base == DT_LONG_VARCHAR || base == DT_LONG_BYTE;
}

// A state machine that can stop wherever the bytes run out and go on in a later call, since the
// phase, the rest of the segment and the data gathered so far are members. `at` moves past what
// was consumed. On `more` within a fixed-size field the incomplete bytes are not consumed, so the
// next call must be given them again with the bytes that follow. `at` must not lie past the end of
// the bytes.
LongValueReader::Step LongValueReader::read(ByteSpan bytes, size_t &at)
{
    const auto left = [&] { return bytes.size() - at; };
    for (;;) {
        switch (phase_) {
        case Phase::header:
            if (left() < long_header_size)
                return Step::more;
            at += long_header_size;
            phase_ = Phase::indicator;
            break;
        case Phase::indicator: {
            if (left() < 4)
                return Step::more;
            const int32_t indicator = get_i32(bytes.data() + at);
            at += 4;
            // 0 ends the segments and 1 announces another. Only a nullable value has a byte after
            // the closing 0, so a wrong nullable flag would put the reader one byte off for
            // whatever follows.
            if (indicator == 0) {
                phase_ = nullable_ ? Phase::null_byte : Phase::done;
            } else if (indicator == 1) {
                phase_ = Phase::length;
            } else {
                why_ = "a long value's segment indicator is " + std::to_string(indicator);
                return Step::bad;
            }
            break;
        }
        case Phase::length: {
            if (left() < 2)
                return Step::more;
            // The length is signed on the wire: the bytes 00 80 read as -32768 and are refused, so
            // a segment holds at most 32767 bytes.
            const auto length = static_cast<int16_t>(get_u16(bytes.data() + at));
            at += 2;
            if (length < 0) {
                why_ = "a long value's segment length is " + std::to_string(length);
                return Step::bad;
            }
            // Tested on the announced length, before a byte of the segment is stored, so the
            // gathered data stays within the limit. The null byte added at the end is not counted.
            if (value_.size() + static_cast<size_t>(length) > DBS_MAX_LONG_VALUE) {
                why_ = "a long value is longer than " + std::to_string(DBS_MAX_LONG_VALUE) + " bytes";
                return Step::oversize;
            }
            segment_left_ = static_cast<size_t>(length);
            phase_ = Phase::data;
            break;
        }
        case Phase::data: {
            // Takes what there is, which may be part of a segment; the rest is awaited in this
            // same phase. A segment of length 0 takes nothing and goes straight on to the next
            // indicator.
            const size_t take = std::min(segment_left_, left());
            value_.insert(value_.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                          bytes.begin() + static_cast<std::ptrdiff_t>(at + take));
            at += take;
            segment_left_ -= take;
            if (segment_left_ > 0)
                return Step::more;
            phase_ = Phase::indicator;
            break;
        }
        case Phase::null_byte:
            if (left() < 1)
                return Step::more;
            // The null byte is kept at the end of the gathered data, so a long value has the same
            // shape as any other nullable value, and is_null and data work on it unchanged.
            value_.push_back(bytes[at++]);
            phase_ = Phase::done;
            break;
        // Consumes nothing, so calling again after the end gives `done` again.
        case Phase::done:
            return Step::done;
        }
    }
}

// The counterpart of LongValueReader, from the three header words on; the data value head is left
// to the caller. A nullable "hello" in one segment takes 12 header bytes, 4 of indicator, 2 of
// length, 5 of data, the closing 4 and the null byte: 28. Empty and NULL data both write no
// segment and differ only in the null byte, so `null` has meaning only together with `nullable`.
void put_long_value(Bytes &out, std::string_view data, bool nullable, bool null)
{
    put_i32(out, 3);
    put_i32(out, 0);
    put_i32(out, 0);
    for (size_t at = 0; !null && at < data.size(); at += long_segment_size) {
        const size_t piece = std::min(long_segment_size, data.size() - at);
        put_i32(out, 1);
        put_little_endian(out, piece, 2);
        put_chars(out, data.substr(at, piece));
    }
    put_i32(out, 0);
    if (nullable)
        out.push_back(null ? std::byte{1} : std::byte{0});
}

// Reads one value at the position and moves past it only on success; on failure why_ holds the
// reason and the position stays at the head. An ordinary value is a view into the message, so the
// message must outlive it. A long value is gathered into memory of its own, which the value
// shares.
bool Reader::value(DataValue &value)
{
    if (remaining() < value_head_size) {
        why_ = "a value head is cut";
        return false;
    }
    const std::byte *head = bytes_.data() + at_;
    const int32_t type = get_i32(head);
    if (long_datatype(type)) {
        LongValueReader reader(type < 0);
        // The length word of the head is not used for a long value: its segments tell where it
        // ends, and `at` comes back just past it. A local position is used so that a failed read
        // leaves at_ alone.
        size_t at = at_ + value_head_size;
        const LongValueReader::Step step = reader.read(bytes_, at);
        if (step != LongValueReader::Step::done) {
            why_ = step == LongValueReader::Step::more ? "a long value is cut" : reader.why();
            return false;
        }
        auto gathered = std::make_shared<const Bytes>(std::move(reader.value()));
        value.type = type;
        value.precision = get_i32(head + 4);
        // The span has to be taken before the pointer is moved from on the next line. The move
        // does not relocate the bytes themselves, so the span stays good for as long as `gathered`
        // is held.
        value.bytes = ByteSpan(*gathered);
        value.gathered = std::move(gathered);
        at_ = at;
        return true;
    }
    const int32_t length = get_i32(head + 8);
    // The negative test must come first, as the cast would turn a negative length into a huge one.
    // The subtraction cannot wrap, because the head was found complete above.
    if (length < 0 || static_cast<size_t>(length) > remaining() - value_head_size) {
        why_ = "a value passes the message";
        return false;
    }
    value.type = type;
    value.precision = get_i32(head + 4);
    value.bytes = bytes_.subspan(at_ + value_head_size, static_cast<size_t>(length));
    at_ += value_head_size + static_cast<size_t>(length);
    return true;
}

// For bytes behind a bare length word, with no type or precision. Unlike value, a bad length
// leaves the position already past that word, so the reader should not be used further after
// false. The span points into the message.
bool Reader::counted(ByteSpan &bytes)
{
    int32_t length = 0;
    if (!i32(length) || length < 0 || static_cast<size_t>(length) > remaining())
        return false;
    bytes = bytes_.subspan(at_, static_cast<size_t>(length));
    at_ += static_cast<size_t>(length);
    return true;
}

// The parameters come back filled only with `ok`; the other results leave the list empty. Their
// ordinary values point into `body`, which must outlive them.
Decoded decode_session_parameters(ByteSpan body, std::vector<SessionParameter> &parameters,
                                  std::string &why)
{
    parameters.clear();
    Reader reader(body);
    int32_t count = 0;
    if (!reader.i32(count) || count < 0) {
        why = "no parameter count";
        return Decoded::malformed;
    }
    // Each parameter takes at least its code and a value head.
    constexpr size_t smallest = 4 + value_head_size;
    // Limits the count by the bytes present before the list is sized from it. With 16 bytes as the
    // least for a parameter, 100 remaining bytes allow 6, so a count of 7 is malformed. Only a
    // count the message could hold gets as far as the `oversize` test.
    if (static_cast<size_t>(count) > reader.remaining() / smallest) {
        why = "parameter count " + std::to_string(count) + " past the message";
        return Decoded::malformed;
    }
    if (count > DBS_MAX_VALUES) {
        why = std::to_string(count) + " parameters";
        return Decoded::oversize;
    }
    parameters.resize(static_cast<size_t>(count));
    for (SessionParameter &parameter : parameters) {
        if (!reader.i32(parameter.code) || !reader.value(parameter.value)) {
            // The place of the parameter in the list, counted from 1.
            why = "parameter " + std::to_string(&parameter - parameters.data() + 1) +
                  " past the message";
            parameters.clear();
            return Decoded::malformed;
        }
    }
    if (reader.remaining() != 0) {
        why = std::to_string(reader.remaining()) + " bytes after the parameters";
        parameters.clear();
        return Decoded::malformed;
    }
    return Decoded::ok;
}

// Two words, then values up to the end of the body; no count is sent, so the body must end exactly
// where a value does. A body with the head alone is a good query without values. The language and
// modifier may be set even when the result is not `ok`, and ordinary values point into `body`.
Decoded decode_query(ByteSpan body, QueryData &query, std::string &why)
{
    query.values.clear();
    Reader reader(body);
    if (!reader.i32(query.language) || !reader.i32(query.modifier)) {
        why = "no query head";
        return Decoded::malformed;
    }
    while (reader.remaining() != 0) {
        // Asked only when more bytes follow, so exactly DBS_MAX_VALUES values pass and one more is
        // refused. The values read so far stay in the list then, while a malformed value empties
        // it.
        if (query.values.size() == DBS_MAX_VALUES) {
            why = "more than " + std::to_string(DBS_MAX_VALUES) + " values";
            return Decoded::oversize;
        }
        DataValue value;
        if (!reader.value(value)) {
            why = "value " + std::to_string(query.values.size() + 1) + ": " + reader.why();
            query.values.clear();
            return Decoded::malformed;
        }
        query.values.push_back(value);
    }
    return Decoded::ok;
}

// The body must be exactly one word; a longer one is refused as well as a shorter one.
bool decode_word(ByteSpan body, int32_t &word)
{
    if (body.size() != 4)
        return false;
    word = get_i32(body.data());
    return true;
}

// Longer input is accepted, since decode_invoke passes a whole body that begins with the id. The
// name keeps its padding, so names from the wire compare equal only with names padded alike.
bool decode_query_id(ByteSpan bytes, QueryId &id)
{
    if (bytes.size() < QueryId::size)
        return false;
    id.first = get_i32(bytes.data());
    id.second = get_i32(bytes.data() + 4);
    id.name.assign(as_chars(bytes.subspan(8, QueryId::name_size)));
    return true;
}

Bytes encode_query_id(const QueryId &id)
{
    Bytes out;
    out.reserve(QueryId::size);
    put_i32(out, id.first);
    put_i32(out, id.second);
    // The name has a fixed width on the wire: a longer one is cut and a shorter one filled with
    // blanks, which describe_query_id takes off again for the log.
    std::string name = id.name.substr(0, QueryId::name_size);
    name.resize(QueryId::name_size, ' ');
    put_chars(out, name);
    return out;
}

// A query id, then values up to the end, under the same limit and the same rules for the list as
// decode_query. The id may be set even when a value turns out malformed.
Decoded decode_invoke(ByteSpan body, InvokeData &invoke, std::string &why)
{
    invoke.values.clear();
    if (!decode_query_id(body, invoke.id)) {
        why = "no query id";
        return Decoded::malformed;
    }
    Reader reader(body.subspan(QueryId::size));
    while (reader.remaining() != 0) {
        if (invoke.values.size() == DBS_MAX_VALUES) {
            why = "more than " + std::to_string(DBS_MAX_VALUES) + " values";
            return Decoded::oversize;
        }
        DataValue value;
        if (!reader.value(value)) {
            why = "value " + std::to_string(invoke.values.size() + 1) + " past the message";
            invoke.values.clear();
            return Decoded::malformed;
        }
        invoke.values.push_back(value);
    }
    return Decoded::ok;
}

// Looks at the length alone; the id and the type word are not examined.
bool valid_transaction_data(ByteSpan body)
{
    return body.empty() || body.size() == transaction_data_size;
}

// Works out the exact size first and then writes through a bare pointer, so the two passes must
// agree on the names and on the 16 bytes of head and of each column. Columns "id" and "name" with
// names take 16 + 18 + 20 = 54 bytes; without names, 48.
Bytes encode_descriptor(std::span<const ColumnDescription> columns, int32_t id, bool names)
{
    int64_t row_size = 0;
    size_t size = 16;
    for (const ColumnDescription &column : columns) {
        row_size += column.length;
        size += 16 + (names ? column.name.size() : 0);
    }
    Bytes out(size);
    std::byte *at = out.data();
    const auto word = [&at](uint64_t value, size_t width) {
        for (size_t i = 0; i < width; ++i)
            *at++ = static_cast<std::byte>(value >> (8 * i));
    };
    word(static_cast<uint32_t>(row_size), 4);
    word(static_cast<uint32_t>(names ? names_follow : 0), 4);
    word(static_cast<uint32_t>(id), 4);
    word(static_cast<uint32_t>(columns.size()), 4);
    for (const ColumnDescription &column : columns) {
        word(0, 4);   // db_data: no meaning on the wire
        word(static_cast<uint32_t>(column.length), 4);
        // The low 16 bits are sent, so a nullable type keeps its sign in two's complement: -30
        // goes out as 65506.
        word(static_cast<uint16_t>(column.datatype), 2);
        word(static_cast<uint16_t>(column.precision), 2);   // db_prec
        // The length word is written even without names, as 0, which keeps the column's fixed part
        // at 16 bytes.
        word(names ? column.name.size() : 0, 4);
        if (names)
            at = std::copy_n(reinterpret_cast<const std::byte *>(column.name.data()), column.name.size(), at);
    }
    return out;
}

// Changes the id in a descriptor that is already encoded, sparing a new encoding. The id is the
// third word, behind the row size and the modifier, hence offset 8; this must follow
// encode_descriptor if its head changes. In a shorter buffer, bytes that are not there are
// skipped.
void renumber_descriptor(Bytes &descriptor, int32_t id)
{
    constexpr size_t id_at = 8;
    for (size_t i = 0; i < 4 && id_at + i < descriptor.size(); ++i)
        descriptor[id_at + i] = static_cast<std::byte>(static_cast<uint32_t>(id) >> (8 * i));
}

ResponseBytes encode_response(const Response &response)
{
    // gca_rid, the status and the row count; the stamps, cost, errd words
    // and logical key zero.
    ResponseBytes out{};
    const auto word = [&out](size_t at, int32_t value) {
        for (size_t i = 0; i < 4; ++i)
            out[at + i] = static_cast<std::byte>(static_cast<uint32_t>(value) >> (8 * i));
    };
    word(4, response.status);
    word(8, response.row_count);
    return out;
}

// An element count, then for each element six words and its text as one data value. No elements
// give just the count 0.
Bytes encode_errors(std::span<const ErrorElement> elements, int32_t level)
{
    Bytes out;
    put_i32(out, static_cast<int32_t>(elements.size()));
    for (const ErrorElement &element : elements) {
        // The first word depends on the level given: from 60 it comes from the SQLSTATE alone,
        // below that from the SQLSTATE and the local error together. At level 59 ss_2_ge is used,
        // at 60 ss_encode.
        const int32_t first = level >= 60 ? ss_encode(element.sqlstate.c_str())
                                          : ss_2_ge(element.sqlstate.c_str(), element.local_error);
        put_i32(out, first);
        put_i32(out, 0);   // gca_id_server
        put_i32(out, 0);   // gca_server_type
        put_i32(out, element.severity);
        put_i32(out, element.local_error);
        put_i32(out, 1);   // one parameter: the text
        // Only the copy on the wire is cut to DBS_MAX_ERROR_TEXT; describe_errors works from the
        // uncut text.
        put_text_value(out, std::string_view(element.text).substr(0, DBS_MAX_ERROR_TEXT));
    }
    return out;
}

Bytes encode_word(int32_t word)
{
    Bytes out;
    put_i32(out, word);
    return out;
}

std::string describe_value(const DataValue &value)
{
    std::string out = std::to_string(value.type) + "/" + std::to_string(value.bytes.size());
    // Has to come before the integer test, which would print a number for a NULL. The size printed
    // counts the null byte, so a nullable 4-byte integer holding 7 ends in "/5 7" and a plain one
    // in "/4 7".
    if (value.is_null())
        return out + " NULL";
    const ByteSpan data = value.data();
    std::string_view text;
    if (int64_t number = 0; value_integer(value, number))
        return out + " " + std::to_string(number);
    out.push_back(' ');
    if (value_text(value, text))
        append_quoted(out, text, 200);
    else
        out.append("(" + std::to_string(data.size()) + " bytes)");
    return out;
}

// The code of a secret parameter is still shown, only its value is held back. A new parameter that
// carries a secret must be added to secret_parameters, or its value is printed here.
std::string describe_session_parameters(std::span<const SessionParameter> parameters)
{
    std::string out = "count=" + std::to_string(parameters.size());
    for (const SessionParameter &parameter : parameters) {
        out += " " + std::to_string(parameter.code) + "=";
        const bool secret = std::find(secret_parameters.begin(), secret_parameters.end(),
                                      parameter.code) != secret_parameters.end();
        out += secret ? "not logged" : describe_value(parameter.value);
    }
    return out;
}

std::string describe_query(const QueryData &query)
{
    std::string out = "language=" + std::to_string(query.language) +
                      " modifier=" + std::to_string(query.modifier) + " text=";
    std::string text;
    size_t values = 0;
    // The query text may come in several values; they are joined in order into one text, wherever
    // they stand among the others. The remaining values are counted here and printed by a second
    // pass, because the text and the count go in front of them.
    for (const DataValue &value : query.values) {
        if (value.type == DT_QUERY_TEXT)
            text.append(as_chars(value.bytes));
        else
            ++values;
    }
    append_quoted(out, text);
    out += " values=" + std::to_string(values);
    for (const DataValue &value : query.values)
        if (value.type != DT_QUERY_TEXT)
            out += " [" + describe_value(value) + "]";
    return out;
}

std::string describe_query_id(const QueryId &id)
{
    std::string out = "(" + std::to_string(id.first) + "," + std::to_string(id.second) + ",";
    std::string_view name = id.name;
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    append_quoted(out, name, QueryId::name_size);
    return out + ")";
}

std::string describe_invoke(const InvokeData &invoke)
{
    std::string out = "id=" + describe_query_id(invoke.id) +
                      " values=" + std::to_string(invoke.values.size());
    for (const DataValue &value : invoke.values)
        out += " [" + describe_value(value) + "]";
    return out;
}

std::string describe_descriptor(std::span<const ColumnDescription> columns)
{
    std::string out = "columns=" + std::to_string(columns.size());
    for (const ColumnDescription &column : columns) {
        out += " [";
        append_quoted(out, column.name, 64);
        out += " " + std::to_string(column.datatype) + "/" + std::to_string(column.length) + "]";
    }
    return out;
}

std::string describe_response(const Response &response)
{
    char out[64];
    // At most 8 hexadecimal digits and 11 characters of row count, 38 characters in all, so the
    // buffer does not cut the line.
    std::snprintf(out, sizeof out, "status=0x%x rowcount=%d", static_cast<unsigned>(response.status),
                  response.row_count);
    return out;
}

std::string describe_errors(std::span<const ErrorElement> elements)
{
    std::string out = "elements=" + std::to_string(elements.size());
    for (const ErrorElement &element : elements) {
        out += " [sqlstate=" + element.sqlstate + " local=" + std::to_string(element.local_error) +
               " text=";
        append_quoted(out, element.text);
        out += "]";
    }
    return out;
}

}  // namespace dbserver
