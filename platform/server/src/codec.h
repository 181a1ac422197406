// The server's message codec: message type numbers and names, the bodies it
// reads (session parameters, query data, interrupts) and the bodies it
// writes (responses, error lists, acknowledgements). Every field is read and
// written byte by byte in little-endian order at its wire width; every
// length and count is checked against the bytes of the message.
#ifndef DBSERVER_CODEC_H
#define DBSERVER_CODEC_H

#include <cstddef>
#include <cstdint>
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
    GCA_ABORT = 8,
    GCA_COMMIT = 12,
    GCA_QUERY = 13,
    GCA_ATTENTION = 19,
    GCA_RESPONSE = 27,
    GCA_ERROR = 28,
    GCA_IACK = 32,
    GCA_ROLLBACK = 34,
};

// The protocol name of a message type, "GCA_MSG_<n>" for one it has none.
std::string message_name(int32_t type);

// Whether a client may send messages of this type at all. In this phase the
// server answers the client types it does not serve with "not supported";
// any other type breaks the protocol.
bool client_message(int32_t type);

// Datatype ids of values.
enum Datatype : int32_t {
    DT_CHAR = 20,
    DT_VARCHAR = 21,
    DT_INTEGER = 30,
    DT_FLOAT = 31,
    DT_C = 32,
    DT_TEXT = 37,
    DT_QUERY_TEXT = 51,
};

// One data value as it travelled: head fields and its bytes.
struct DataValue {
    int32_t type = 0;
    int32_t precision = 0;
    ByteSpan bytes;   // gca_l_value bytes, null byte included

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

// Reads words and values from the bytes of a message, never past its end.
class Reader {
public:
    explicit Reader(ByteSpan bytes) : bytes_(bytes) {}
    bool i32(int32_t &value);
    bool value(DataValue &value);
    size_t remaining() const { return bytes_.size() - at_; }

private:
    ByteSpan bytes_;
    size_t at_ = 0;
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

// GCA_RE_DATA, 56 bytes, with every field but these zero.
struct Response {
    int32_t status = 0;
    int32_t row_count = -1;
};
Bytes encode_response(const Response &response);

// Status bit of a response: no transaction is open after the statement.
constexpr int32_t RESPONSE_NO_TRANSACTION = 0x80;

// One error element and its one text parameter.
struct ErrorElement {
    std::string sqlstate;   // five characters
    int32_t local_error = 0;
    std::string text;
};

// GCA_ER_DATA of the elements. Below protocol level 60 an element's first
// word is the generic error of its SQLSTATE, from level 60 the encoded
// SQLSTATE.
Bytes encode_errors(std::span<const ErrorElement> elements, int32_t level);

Bytes encode_word(int32_t word);

// One-line descriptions of bodies for the log. Parameters 522 and 525 read
// "not logged".
std::string describe_value(const DataValue &value);
std::string describe_session_parameters(std::span<const SessionParameter> parameters);
std::string describe_query(const QueryData &query);
std::string describe_response(const Response &response);
std::string describe_errors(std::span<const ErrorElement> elements);

}  // namespace dbserver

#endif
