// Stored-form texts written and read back; reading checks every character.
#include "stored_values.h"

#include <charconv>

namespace dbserver {

namespace {

constexpr char stored_mark = '\x01';
constexpr std::string_view hex_digits = "0123456789abcdef";

// The number before the next ':' of `text` from `at`; false without one.
bool read_field(std::string_view text, size_t &at, int32_t &number)
{
    const size_t colon = text.find(':', at);
    if (colon == std::string_view::npos)
        return false;
    const auto [end, failure] = std::from_chars(text.data() + at, text.data() + colon, number);
    // The number must fill the field up to the colon: "10:" reads as 10, while "10x:" and an empty
    // field are refused, as is a number too large for int32_t.
    if (failure != std::errc() || end != text.data() + colon || colon == at)
        return false;
    at = colon + 1;
    return true;
}

}  // namespace

bool stored_datatype(int64_t datatype)
{
    return datatype == DT_DATE || datatype == DT_MONEY || datatype == DT_DECIMAL;
}

std::string stored_text(int32_t datatype, int32_t precision, std::string_view bytes)
{
    std::string out(1, stored_mark);
    out += std::to_string(datatype) + ":" + std::to_string(precision) + ":";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // The high half of the byte comes first: 0x3c is written as "3c".
        out.push_back(hex_digits[byte >> 4]);
        out.push_back(hex_digits[byte & 0xf]);
    }
    return out;
}

bool read_stored(std::string_view text, StoredValue &value)
{
    if (text.empty() || text.front() != stored_mark)
        return false;
    size_t at = 1;
    // The fields are read straight into the caller's value, so after a false return it may be
    // partly overwritten and must not be used.
    if (!read_field(text, at, value.datatype) || !read_field(text, at, value.precision) ||
        !stored_datatype(value.datatype))
        return false;
    const std::string_view digits = text.substr(at);
    // Two digits make a byte, so at most 32 digits pass; none at all gives a value of no bytes.
    if (digits.size() % 2 != 0 || digits.size() / 2 > largest_stored_value)
        return false;
    value.bytes.clear();
    for (size_t i = 0; i < digits.size(); i += 2) {
        // Only the lower-case digits that stored_text writes are found here; "3C" is refused.
        const size_t high = hex_digits.find(digits[i]), low = hex_digits.find(digits[i + 1]);
        if (high == std::string_view::npos || low == std::string_view::npos)
            return false;
        value.bytes.push_back(static_cast<char>(high << 4 | low));
    }
    return true;
}

}  // namespace dbserver
