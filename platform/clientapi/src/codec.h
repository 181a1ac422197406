// The library's own encoders and decoders of the protocol messages it uses:
// session parameters, query, attention and release bodies written, and
// error lists, responses and row descriptions read, each field by field in
// little-endian words. A decoder checks every count and length against the
// bytes it has before it takes them.
#ifndef CLIENTAPI_CODEC_H
#define CLIENTAPI_CODEC_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zrapi {

// Message types.
enum : int32_t {
    GCA_MD_ASSOC = 2, GCA_ACCEPT = 3, GCA_REJECT = 4, GCA_RELEASE = 5, GCA_COMMIT = 12,
    GCA_QUERY = 13, GCA_ATTENTION = 19, GCA_TDESCR = 21, GCA_TUPLES = 22, GCA_RESPONSE = 27,
    GCA_ERROR = 28, GCA_IACK = 32, GCA_ROLLBACK = 34,
};

// The protocol level the library asks for, and the first that carries
// SQLSTATEs in error elements.
constexpr int32_t protocol_level = 61;
constexpr int32_t sqlstate_level = 60;

// Response status bit: no transaction is open afterwards.
constexpr int32_t response_no_transaction = 0x80;

// GCA_SESSION_PARMS: SQL as the query language, the database, and the user,
// the password and the name of the session's time zone when they are not
// empty.
std::string session_parameters(std::string_view database, std::string_view user,
                               std::string_view password, std::string_view time_zone);
// GCA_Q_DATA: SQL, no modifier, the text as one query-text value.
std::string query_body(std::string_view text);
// GCA_AT_DATA of an interrupt.
std::string attention_body();
// GCA_ER_DATA with no element.
std::string release_body();

struct ServerError {
    char sqlstate[6] = "";   // five characters and a NUL
    int32_t local_error = 0;
    int32_t generic_error = 0;
    std::string text;
};
// A GCA_ER_DATA at the agreed level; false when it is malformed.
bool decode_errors(std::string_view body, int32_t level, std::vector<ServerError> &errors);

struct Response {
    int32_t status = 0;
    int32_t row_count = -1;
};
// A GCA_RE_DATA; false when its size is wrong.
bool decode_response(std::string_view body, Response &response);

struct ColumnDescription {
    int32_t datatype = 0;   // negative when nullable
    int32_t length = 0;     // bytes in a row, the null byte included
    int32_t precision = 0;
    std::string name;
};
// A GCA_TD_DATA; false when it is malformed or its row size is not the sum
// of its columns' lengths.
bool decode_description(std::string_view body, int32_t &row_size,
                        std::vector<ColumnDescription> &columns);

// A little-endian word of `width` bytes at `at`.
int64_t little_endian(const unsigned char *at, int width);

}  // namespace zrapi

#endif
