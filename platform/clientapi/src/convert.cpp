// ZRapi_convertData: a value of char, varchar, integer or float turned into
// its text and the text into the destination's type. Integers are written
// in decimal and floats in the shortest form that reads back; char is
// padded with blanks to its length, and text longer than the destination
// is cut. A value is read only within its length and its descriptor's.
#include <clientapi/zrapi.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "codec.h"

namespace {

bool integer_length(int length)
{
    return length == 1 || length == 2 || length == 4 || length == 8;
}

bool float_length(int length)
{
    return length == 4 || length == 8;
}

// The text of a value; none for a type or length the library does not take.
std::optional<std::string> to_text(const ZRAPI_DESCRIPTOR &descriptor, const ZRAPI_DATAVALUE &value)
{
    const int length = value.length;
    if (length < 0 || length > descriptor.length || (length > 0 && value.value == nullptr))
        return std::nullopt;
    const auto *bytes = static_cast<const unsigned char *>(value.value);
    switch (descriptor.datatype) {
    case ZRAPI_TYPE_CHAR:
        return std::string(reinterpret_cast<const char *>(bytes), static_cast<size_t>(length));
    case ZRAPI_TYPE_VARCHAR: {
        if (length < 2)
            return std::nullopt;
        const int64_t count = zrapi::little_endian(bytes, 2);
        if (count < 0 || count > length - 2)
            return std::nullopt;
        return std::string(reinterpret_cast<const char *>(bytes) + 2, static_cast<size_t>(count));
    }
    case ZRAPI_TYPE_INTEGER:
        if (!integer_length(length))
            return std::nullopt;
        return std::to_string(zrapi::little_endian(bytes, length));
    case ZRAPI_TYPE_FLOAT: {
        if (!float_length(length))
            return std::nullopt;
        char text[64];
        std::to_chars_result written;
        if (length == 4) {
            float number;
            std::memcpy(&number, bytes, sizeof number);
            written = std::to_chars(text, text + sizeof text, number);
        } else {
            double number;
            std::memcpy(&number, bytes, sizeof number);
            written = std::to_chars(text, text + sizeof text, number);
        }
        return std::string(text, written.ptr);
    }
    default:
        return std::nullopt;
    }
}

std::string_view trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A number that is the whole text, blanks around it allowed.
template <typename Number>
bool parse(std::string_view text, Number &number)
{
    const std::string_view digits = trimmed(text);
    const auto read = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return !digits.empty() && read.ec == std::errc() && read.ptr == digits.data() + digits.size();
}

void put_little_endian(unsigned char *out, uint64_t value, int width)
{
    for (int i = 0; i < width; ++i)
        out[i] = static_cast<unsigned char>((value >> (8 * i)) & 0xFF);
}

// Writes the text as the destination's type; false when it cannot be.
bool from_text(std::string_view text, const ZRAPI_DESCRIPTOR &descriptor, ZRAPI_DATAVALUE &value)
{
    const int capacity = descriptor.length;
    auto *out = static_cast<unsigned char *>(value.value);
    if (capacity < 0 || (capacity > 0 && out == nullptr))
        return false;
    switch (descriptor.datatype) {
    case ZRAPI_TYPE_CHAR: {
        const size_t copied = std::min(text.size(), static_cast<size_t>(capacity));
        std::memcpy(out, text.data(), copied);
        std::memset(out + copied, ' ', static_cast<size_t>(capacity) - copied);
        value.length = static_cast<int16_t>(capacity);
        return true;
    }
    case ZRAPI_TYPE_VARCHAR: {
        if (capacity < 2)
            return false;
        const size_t copied = std::min(text.size(), static_cast<size_t>(capacity - 2));
        put_little_endian(out, copied, 2);
        std::memcpy(out + 2, text.data(), copied);
        value.length = static_cast<int16_t>(2 + copied);
        return true;
    }
    case ZRAPI_TYPE_INTEGER: {
        if (!integer_length(capacity))
            return false;
        int64_t number = 0;
        const int bits = 8 * capacity - 1;
        if (!parse(text, number) ||
            (capacity < 8 && (number < -(int64_t{1} << bits) || number >= (int64_t{1} << bits))))
            return false;
        put_little_endian(out, static_cast<uint64_t>(number), capacity);
        value.length = static_cast<int16_t>(capacity);
        return true;
    }
    case ZRAPI_TYPE_FLOAT: {
        if (!float_length(capacity))
            return false;
        double number = 0;
        if (!parse(text, number) || !std::isfinite(number))
            return false;
        if (capacity == 4) {
            if (std::fabs(number) > std::numeric_limits<float>::max())
                return false;
            const float narrow = static_cast<float>(number);
            std::memcpy(out, &narrow, sizeof narrow);
        } else {
            std::memcpy(out, &number, sizeof number);
        }
        value.length = static_cast<int16_t>(capacity);
        return true;
    }
    default:
        return false;
    }
}

}  // namespace

extern "C" void ZRapi_convertData(ZRAPI_FORMATPARM *block)
{
    ZRAPI_DATAVALUE &destination = block->destination_value;
    if (block->source_value.null_flag != 0) {
        destination.null_flag = 1;
        destination.length = 0;
        block->status = ZRAPI_ST_SUCCESS;
        return;
    }
    const std::optional<std::string> text = to_text(block->source_descriptor, block->source_value);
    if (!text || !from_text(*text, block->destination_descriptor, destination)) {
        block->status = ZRAPI_ST_ERROR;
        return;
    }
    destination.null_flag = 0;
    block->status = ZRAPI_ST_SUCCESS;
}
