// The server's message codec: message type numbers and names, the bodies it
// reads (session parameters, queries, invocations, interrupts) and writes
// (responses, errors, row descriptions, query ids, acknowledgements), each
// field little-endian at its wire width, every length and count checked
// against the bytes of the message.
#ifndef DBSERVER_CODEC_H
#define DBSERVER_CODEC_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dbserver {

using Bytes = std::vector<std::byte>;
using ByteSpan = std::span<const std::byte>;

// Message types the server reads or writes.
enum MessageType : int32_t {
    GCA_MD_ASSOC = 2,
    GCA_ACCEPT = 3,
    GCA_REJECT = 4,
    GCA_RELEASE = 5,
    GCA_Q_BTRAN = 6,
    GCA_ABORT = 8,
    GCA_SECURE = 9,
    GCA_COMMIT = 12,
    GCA_QUERY = 13,
    GCA_DEFINE = 14,
    GCA_INVOKE = 15,
    GCA_FETCH = 16,
    GCA_DELETE = 17,
    GCA_CLOSE = 18,
    GCA_ATTENTION = 19,
    GCA_QC_ID = 20,
    GCA_TDESCR = 21,
    GCA_TUPLES = 22,
    GCA_C_INTO = 23,
    GCA_C_FROM = 24,
    GCA_CDATA = 25,
    GCA_ACK = 26,
    GCA_RESPONSE = 27,
    GCA_ERROR = 28,
    GCA_TRACE = 29,
    GCA_Q_ETRAN = 30,
    GCA_IACK = 32,
    GCA_NP_INTERRUPT = 33,
    GCA_ROLLBACK = 34,
    GCA_CREPROC = 36,
    GCA_DRPPROC = 37,
    GCA_INVPROC = 38,
    GCA_RETPROC = 39,
    GCA_EVENT = 40,
    GCA1_DELETE = 43,
    GCA_XA_SECURE = 44,
    GCA1_INVPROC = 45,
    GCA_PROMPT = 46,
    GCA_PRREPLY = 47,
};

// The protocol name of a message type, "GCA_MSG_<n>" for one it has none.
std::string message_name(int32_t type);

// Whether a client may send messages of this type at all. In this phase the
// server answers the client types it does not serve with "not supported";
// any other type breaks the protocol.
bool client_message(int32_t type);

// Datatype ids of values.
enum Datatype : int32_t {
    DT_DATE = 3,
    DT_MONEY = 5,
    DT_DECIMAL = 10,
    DT_CHAR = 20,
    DT_VARCHAR = 21,
    DT_BYTE = 23,
    DT_VARBYTE = 24,
    DT_INTEGER = 30,
    DT_FLOAT = 31,
    DT_C = 32,
    DT_TEXT = 37,
    DT_LONG_VARCHAR = 22,
    DT_LONG_BYTE = 25,
    DT_QUERY_TEXT = 51,
};

// A long value in a row, copy data or a query: a 12-byte header, segments
// of {i4 1, i2 length, bytes}, the i4 0 and a null byte when nullable.
constexpr size_t long_header_size = 12;
constexpr size_t long_segment_size = 2000;   // the most the server writes in one segment
bool long_datatype(int64_t datatype);

// One data value as it travelled: head fields and its bytes.
struct DataValue {
    int32_t type = 0;
    int32_t precision = 0;
    ByteSpan bytes;   // gca_l_value bytes, null byte included
    // A long value's bytes gathered from its segments (with the null byte
    // of a nullable one); `bytes` then spans them.
    std::shared_ptr<const Bytes> gathered;

    bool nullable() const { return type < 0; }
    // The datatype without the nullable sign (wide enough for any word).
    int64_t base_type() const { return type < 0 ? -int64_t{type} : type; }
    // Only for a nullable value with at least one byte.
    bool is_null() const;
    // The bytes without the null byte.
    ByteSpan data() const;
};

// The character text of a char, c, varchar or text value (without a
// nullable value's null byte); false for other types or a count past the
// value.
bool value_text(const DataValue &value, std::string_view &text);

// The bytes of a byte or byte varying value, as value_text gives a text.
bool value_bytes(const DataValue &value, std::string_view &bytes);

// The number of an integer value of 1, 2 or 4 bytes, sign-extended; false
// for other types or widths. A null value is the caller's to test first.
bool value_integer(const DataValue &value, int64_t &number);

// The number of a float value of 4 or 8 bytes; false for other types or
// widths. A null value is the caller's to test first.
bool value_real(const DataValue &value, double &number);

// Reads a long value's header, segments and end (and the null byte of a
// nullable one) into its bytes (the data, then that null byte), from bytes
// that may come in several pieces: each read() takes what it can of them
// from `at` on and tells whether the value is done, needs more bytes, or
// cannot be one (a segment indicator other than 0 and 1, a negative
// length, more than DBS_MAX_LONG_VALUE bytes), with the reason.
class LongValueReader {
public:
    enum class Step { done, more, bad, oversize };

    explicit LongValueReader(bool nullable) : nullable_(nullable) {}
    Step read(ByteSpan bytes, size_t &at);
    Bytes &value() { return value_; }
    const std::string &why() const { return why_; }

private:
    enum class Phase { header, indicator, length, data, null_byte, done };
    bool nullable_;
    Phase phase_ = Phase::header;
    size_t segment_left_ = 0;
    Bytes value_;
    std::string why_;
};
// Appends a long value of `data` as the server writes it (NULL: the header
// and the end alone, the null byte 1).
void put_long_value(Bytes &out, std::string_view data, bool nullable, bool null);

// Reads words and values from the bytes of a message, never past its end.
// A long value is read whole after its head, whatever the head's length.
class Reader {
public:
    explicit Reader(ByteSpan bytes) : bytes_(bytes) {}
    bool i32(int32_t &value);
    bool value(DataValue &value);
    // Why the last value() failed.
    const std::string &why() const { return why_; }
    // A 4-byte count, then that many bytes.
    bool counted(ByteSpan &bytes);
    size_t remaining() const { return bytes_.size() - at_; }

private:
    ByteSpan bytes_;
    size_t at_ = 0;
    std::string why_;
};

// Outcome of decoding a message body.
enum class Decoded {
    ok,
    malformed,   // well framed but not understood: an error answer
    oversize,    // past a limit: the association is dropped
};

struct SessionParameter {
    int32_t code = 0;
    DataValue value;
};

// GCA_SESSION_PARMS: the count, then code and value per parameter. `why`
// tells what was wrong.
Decoded decode_session_parameters(ByteSpan body, std::vector<SessionParameter> &parameters,
                                  std::string &why);

// GCA_Q_DATA: language, query modifier, then the values to the end.
struct QueryData {
    int32_t language = 0;
    int32_t modifier = 0;
    std::vector<DataValue> values;
};
Decoded decode_query(ByteSpan body, QueryData &query, std::string &why);

// GCA_AT_DATA and GCA_AK_DATA: one word; false when the body is not 4 bytes.
bool decode_word(ByteSpan body, int32_t &word);

// GCA_ID, 72 bytes: two words and a name of 64 characters.
struct QueryId {
    static constexpr size_t name_size = 64;
    static constexpr size_t size = 8 + name_size;
    int32_t first = 0;
    int32_t second = 0;
    std::string name;   // name_size characters

    bool operator==(const QueryId &) const = default;
};
// The id at the start of `bytes`; false when fewer than 72 bytes are there.
bool decode_query_id(ByteSpan bytes, QueryId &id);
// The 72 bytes, the name blank-padded or cut to 64 characters.
Bytes encode_query_id(const QueryId &id);

// GCA_IV_DATA: the query id, then the values to the end.
struct InvokeData {
    QueryId id;
    std::vector<DataValue> values;
};
Decoded decode_invoke(ByteSpan body, InvokeData &invoke, std::string &why);

// Whether a GCA_Q_BTRAN body is empty or one GCA_TX_DATA (a query id and
// a word).
bool valid_transaction_data(ByteSpan body);

// One column of a row description.
struct ColumnDescription {
    int32_t datatype = 0;   // negative when nullable
    int32_t length = 0;     // bytes of the column in a row, the null byte included
    std::string name;
    int32_t precision = 0;  // decimal: precision * 256 + scale

    bool operator==(const ColumnDescription &) const = default;
};
// GCA_TD_DATA: row size, result modifier (0x1 when names follow), the
// description's id, the column count, then per column its 12-byte
// description (db_data 0, length, datatype, precision), the name's length
// and the name (length 0 without names).
Bytes encode_descriptor(std::span<const ColumnDescription> columns, int32_t id, bool names = true);
// Gives an encoded description the id `id`.
void renumber_descriptor(Bytes &descriptor, int32_t id);

// Appends `value` as `width` little-endian bytes.
void put_little_endian(Bytes &out, uint64_t value, size_t width);

// GCA_RE_DATA, 56 bytes, with every field but these zero.
struct Response {
    int32_t status = 0;
    int32_t row_count = -1;
};
inline constexpr size_t response_size = 56;
using ResponseBytes = std::array<std::byte, response_size>;
ResponseBytes encode_response(const Response &response);

// Status bits of a response. The server is an independent peer of the
// client: it keeps its own copy of the protocol numbers it uses.
constexpr int32_t RESPONSE_UNKNOWN_QUERY = 0x8;     // no repeat query has the id invoked
constexpr int32_t RESPONSE_NO_ROWS = 0x10;          // no row qualified
constexpr int32_t RESPONSE_NO_TRANSACTION = 0x80;   // no transaction is open afterwards

// One error element and its one text parameter.
struct ErrorElement {
    std::string sqlstate;   // five characters
    int32_t local_error = 0;
    std::string text;
    int32_t severity = 0;   // 0 an error; 1 a message of the server
};

// GCA_ER_DATA of the elements. Below protocol level 60 an element's first
// word is the generic error of its SQLSTATE, from level 60 the encoded
// SQLSTATE.
Bytes encode_errors(std::span<const ErrorElement> elements, int32_t level);

Bytes encode_word(int32_t word);

// One-line descriptions of bodies for the log. Parameters 522 and 525 (the
// passwords) and 1024, 1280 and 1536 (the WITH clause) read "not logged".
std::string describe_value(const DataValue &value);
std::string describe_session_parameters(std::span<const SessionParameter> parameters);
std::string describe_query(const QueryData &query);
std::string describe_invoke(const InvokeData &invoke);
std::string describe_query_id(const QueryId &id);
std::string describe_descriptor(std::span<const ColumnDescription> columns);
std::string describe_response(const Response &response);
std::string describe_errors(std::span<const ErrorElement> elements);

}  // namespace dbserver

#endif
