// Protocol message bodies the library writes and reads (see codec.h).
#include "codec.h"

#include <cmnutil/sqlstate.h>

#include <cstdint>
#include <cstring>

namespace zrapi {

namespace {

constexpr int32_t language_sql = 2;
// Type numbers written into outgoing values; char and integer have the same numbers as
// ZRAPI_TYPE_CHAR and ZRAPI_TYPE_INTEGER in zrapi.h.
constexpr int32_t type_char = 20;
constexpr int32_t type_integer = 30;
constexpr int32_t type_query_text = 51;
constexpr int32_t parameter_language = 259;
constexpr int32_t parameter_database = 513;
constexpr int32_t parameter_user = 516;
constexpr int32_t parameter_password = 525;
constexpr int32_t parameter_time_zone = 275;
constexpr size_t response_size = 56;
// The bytes a column takes before its name: two 4-byte words, two 2-byte words and the 4-byte name
// length.
constexpr size_t column_head_size = 16;
// Counts in a message past which it is taken as malformed.
constexpr int32_t most_items = 10000;

// Keeps the low 32 bits, least significant byte first: 259 goes out as 03 01 00 00.
void put_i4(std::string &out, int64_t value)
{
    const auto word = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((word >> (8 * i)) & 0xFF));
}

// Type, a zero precision word, byte count, then the bytes: the same layout decode_errors reads for
// each parameter.
void put_value(std::string &out, int32_t type, std::string_view bytes)
{
    put_i4(out, type);
    put_i4(out, 0);
    put_i4(out, static_cast<int64_t>(bytes.size()));
    out.append(bytes);
}

// Reads words and byte runs, refusing to go past the end.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    bool i4(int32_t &value)
    {
        // at_ never passes the size, so the unsigned subtraction cannot wrap. A refused read moves
        // nothing and leaves the output as it was.
        if (bytes_.size() - at_ < 4)
            return false;
        value = static_cast<int32_t>(little_endian(data() + at_, 4));
        at_ += 4;
        return true;
    }
    bool i2(int32_t &value)
    {
        if (bytes_.size() - at_ < 2)
            return false;
        // The sign is kept because a negative datatype marks a nullable column.
        value = static_cast<int16_t>(little_endian(data() + at_, 2));
        at_ += 2;
        return true;
    }
    // The result is a view into the body, not a copy, so it must be copied if it is to outlive the
    // body.
    bool take(size_t length, std::string_view &out)
    {
        if (bytes_.size() - at_ < length)
            return false;
        out = bytes_.substr(at_, length);
        at_ += length;
        return true;
    }
    bool at_end() const { return at_ == bytes_.size(); }

private:
    const unsigned char *data() const { return reinterpret_cast<const unsigned char *>(bytes_.data()); }
    std::string_view bytes_;
    size_t at_ = 0;
};

}  // namespace

// Builds the value from the highest byte down, then extends the sign. FE FF at width 2 gives
// 0xFFFE; bit 15 is set, so the upper 48 bits are filled and the result is -2. Width must be 1 to
// 8; 8 skips the extension, since a shift by 64 is undefined.
int64_t little_endian(const unsigned char *at, int width)
{
    uint64_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | at[i];
    if (width < 8 && (value >> (8 * width - 1)) != 0)
        value |= ~uint64_t{0} << (8 * width);
    return static_cast<int64_t>(value);
}

std::string session_parameters(std::string_view database, std::string_view user,
                               std::string_view password, std::string_view time_zone)
{
    std::string body;
    // Language and database are written even when the database is empty. The count must match the
    // conditional blocks below: a user without password or time zone makes 3.
    const int count = 2 + (user.empty() ? 0 : 1) + (password.empty() ? 0 : 1) + (time_zone.empty() ? 0 : 1);
    put_i4(body, count);
    std::string language;
    put_i4(language, language_sql);
    put_i4(body, parameter_language);
    put_value(body, type_integer, language);
    put_i4(body, parameter_database);
    put_value(body, type_char, database);
    if (!user.empty()) {
        put_i4(body, parameter_user);
        put_value(body, type_char, user);
    }
    if (!time_zone.empty()) {
        put_i4(body, parameter_time_zone);
        put_value(body, type_char, time_zone);
    }
    if (!password.empty()) {
        put_i4(body, parameter_password);
        put_value(body, type_char, password);
    }
    return body;
}

std::string query_body(std::string_view text)
{
    std::string body;
    put_i4(body, language_sql);
    put_i4(body, 0);
    // The NUL is part of the value and of its length: "commit" is sent with length 7.
    std::string with_nul(text);
    with_nul.push_back('\0');
    put_value(body, type_query_text, with_nul);
    return body;
}

std::string attention_body()
{
    std::string body;
    put_i4(body, 0);
    return body;
}

// The zero is the element count that decode_errors reads first, so this body reads back as an
// empty list.
std::string release_body()
{
    std::string body;
    put_i4(body, 0);
    return body;
}

// Elements are appended as they are decoded, so after a false return the vector may hold those
// read before the fault.
bool decode_errors(std::string_view body, int32_t level, std::vector<ServerError> &errors)
{
    Reader reader(body);
    int32_t count = 0;
    if (!reader.i4(count) || count < 0 || count > most_items)
        return false;
    for (int32_t e = 0; e < count; ++e) {
        int32_t first = 0, server = 0, server_type = 0, severity = 0, parameters = 0;
        ServerError error;
        if (!reader.i4(first) || !reader.i4(server) || !reader.i4(server_type) ||
            !reader.i4(severity) || !reader.i4(error.local_error) || !reader.i4(parameters) ||
            parameters < 0 || parameters > most_items)
            return false;
        // From sqlstate_level on, the first word encodes the SQLSTATE and the generic error is
        // derived from it. Below that level the word is the generic error itself, and a fixed
        // SQLSTATE stands in.
        if (level >= sqlstate_level) {
            ss_decode(first, error.sqlstate);
            error.generic_error = ss_2_ge(error.sqlstate, error.local_error);
        } else {
            std::memcpy(error.sqlstate, "5000K", 5);
            error.generic_error = first;
        }
        error.sqlstate[5] = '\0';
        // Only the first parameter becomes the text, but the others must still be read, or the
        // next element would start at the wrong offset. With no parameters the text stays empty.
        for (int32_t p = 0; p < parameters; ++p) {
            int32_t type = 0, precision = 0, length = 0;
            std::string_view bytes;
            if (!reader.i4(type) || !reader.i4(precision) || !reader.i4(length) || length < 0 ||
                !reader.take(static_cast<size_t>(length), bytes))
                return false;
            if (p == 0)
                error.text.assign(bytes);
        }
        errors.push_back(std::move(error));
    }
    return reader.at_end();
}

bool decode_response(std::string_view body, Response &response)
{
    // Only the first three words are used, yet the whole fixed size is required.
    if (body.size() != response_size)
        return false;
    Reader reader(body);
    int32_t id = 0;
    return reader.i4(id) && reader.i4(response.status) && reader.i4(response.row_count);
}

bool decode_description(std::string_view body, int32_t &row_size,
                        std::vector<ColumnDescription> &columns)
{
    Reader reader(body);
    int32_t modifier = 0, id = 0, count = 0;
    // Bounds the count by the body's size before the loop: 40 bytes allow at most 2 columns. The
    // four header words are not deducted, so the reader's own checks still catch a short body.
    if (!reader.i4(row_size) || !reader.i4(modifier) || !reader.i4(id) || !reader.i4(count) ||
        count < 0 || count > most_items || body.size() / column_head_size < static_cast<size_t>(count))
        return false;
    int64_t total = 0;
    for (int32_t c = 0; c < count; ++c) {
        ColumnDescription column;
        int32_t data = 0, name_length = 0;
        std::string_view name;
        // The upper limit on the length lets it fit the int16_t length of ZRAPI_DESCRIPTOR.
        if (!reader.i4(data) || !reader.i4(column.length) || !reader.i2(column.datatype) ||
            !reader.i2(column.precision) || !reader.i4(name_length) || name_length < 0 ||
            !reader.take(static_cast<size_t>(name_length), name) || column.length <= 0 ||
            column.length > INT16_MAX)
            return false;
        column.name.assign(name);
        total += column.length;
        columns.push_back(std::move(column));
    }
    // Columns of 5 and 8 bytes need a row size of 13, so offsets summed from the lengths end
    // exactly at the row's end.
    return reader.at_end() && total == row_size;
}

}  // namespace zrapi
