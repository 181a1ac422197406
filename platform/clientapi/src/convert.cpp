// ZRapi_convertData: a value of any type the server sends but the long
// ones turned into its text and the text into the destination's type.
// Integers are written in decimal and floats in the shortest form that
// reads back; dates, money and decimals are written by the datatype
// facility, in its default formats (those of a session that names none, as
// the library's sessions are) and the zone the library names to the server;
// char is padded with blanks to its length, and text longer than the
// destination is cut. A value is read only within its length and its
// descriptor's.
#include <clientapi/zrapi.h>

#include <adf.h>
#include <adf_routines.h>
#include <portlayer/tm.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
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

std::string_view trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The datatype facility's session of the library's conversions, started
// once: the facility's own defaults and the process's zone (that of
// ZR_TIMEZONE_NAME, else TZ's, else the machine's). Null when the facility
// cannot start.
ADF_CB *facility()
{
    static ADF_CB *const session = []() -> ADF_CB * {
        static ADF_CB block{};
        static char messages[1000];
        const int32_t size = adg_srv_size();
        auto *server = size > 0 ? static_cast<ADF_GLOBS *>(std::calloc(1, static_cast<size_t>(size))) : nullptr;
        if (server == nullptr || adg_startup(server, size, nullptr) != E_DB_OK) {
            std::free(server);
            return nullptr;
        }
        block.adf_srv_cb = server;
        block.adf_errcb.ad_errmsgp = messages;
        block.adf_errcb.ad_ebuflen = static_cast<int32_t>(sizeof messages);
        block.adf_c_width = block.adf_t_width = block.adf_i1_width = block.adf_i2_width = -1;
        block.adf_i4_width = block.adf_f4_width = block.adf_f8_width = -1;
        block.adf_f4_prec = block.adf_f8_prec = -1;
        block.adf_qlang = DB_SQL;
        block.adf_slang = 1;
        block.adf_exmathopt = ADX_ERR_MATHEX;
        block.adf_maxstring = 4096;
        std::strcpy(block.adf_mfmt_sign, "$");
        block.adf_mfmt_prec = 2;
        TMtz_init(&block.adf_tzcb);
        return adg_init(&block) == E_DB_OK ? &block : nullptr;
    }();
    return session;
}

// The bytes a date, money or decimal value of the descriptor has.
int facility_length(const ZRAPI_DESCRIPTOR &descriptor)
{
    switch (descriptor.datatype) {
    case ZRAPI_TYPE_DATE:
        return AD_DN_LENGTH;
    case ZRAPI_TYPE_MONEY:
        return 8;
    default: {
        const int precision = descriptor.precision / 256;
        return precision >= 1 && precision <= 31 && descriptor.precision % 256 <= precision
                   ? precision / 2 + 1
                   : -1;
    }
    }
}

// A date, money or decimal value as the facility writes it, without the
// blanks around it.
std::optional<std::string> facility_text(const ZRAPI_DESCRIPTOR &descriptor, const ZRAPI_DATAVALUE &value)
{
    ADF_CB *cb = facility();
    if (cb == nullptr || value.length != facility_length(descriptor))
        return std::nullopt;
    DB_DATA_VALUE source{value.value, value.length, descriptor.datatype, descriptor.precision};
    unsigned char text[2 + 256];
    DB_DATA_VALUE result{text, static_cast<int32_t>(sizeof text), DB_LTXT_TYPE, 0};
    if (adu_ascii(cb, &source, &result) != E_DB_OK)
        return std::nullopt;
    const auto count = static_cast<size_t>(zrapi::little_endian(text, 2));
    return std::string(trimmed(std::string_view(reinterpret_cast<const char *>(text) + 2, count)));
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
    case ZRAPI_TYPE_C:
    case ZRAPI_TYPE_BYTE:
        return std::string(reinterpret_cast<const char *>(bytes), static_cast<size_t>(length));
    case ZRAPI_TYPE_VARCHAR:
    case ZRAPI_TYPE_TEXT:
    case ZRAPI_TYPE_VARBYTE: {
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
    case ZRAPI_TYPE_DATE:
    case ZRAPI_TYPE_MONEY:
    case ZRAPI_TYPE_DECIMAL:
        return facility_text(descriptor, value);
    default:
        return std::nullopt;
    }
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
