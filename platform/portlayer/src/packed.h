/* Reading packed decimals, shared by the conversions and the arithmetic.
 * Private to the layer. */
#ifndef PORTLAYER_SRC_PACKED_H
#define PORTLAYER_SRC_PACKED_H

#include <array>
#include <cstdint>
#include <optional>

namespace portlayer {

// The largest precision a packed decimal has.
constexpr int32_t kMaxPrecision = 31;

// A packed decimal's digits, most significant first, `scale` of them after
// the decimal point.
struct Decimal {
    std::array<uint8_t, kMaxPrecision> digits{};
    int32_t count = 0;
    int32_t scale = 0;
    bool negative = false;
    bool digits_valid = true;   // every digit nibble is 0-9
};

// Reads `precision` digits and the sign from precision / 2 + 1 bytes (for an
// even precision the first nibble is padding). Empty when the precision is
// not 1..kMaxPrecision or the scale not 0..precision.
inline std::optional<Decimal> decode_packed(const void *packed, int32_t precision, int32_t scale)
{
    if (packed == nullptr || precision < 1 || precision > kMaxPrecision || scale < 0 ||
        scale > precision)
        return std::nullopt;
    const auto *bytes = static_cast<const unsigned char *>(packed);
    const auto nibble = [bytes](int32_t i) {
        const unsigned char byte = bytes[i / 2];
        return static_cast<uint8_t>(i % 2 == 0 ? byte >> 4 : byte & 0x0F);
    };
    Decimal value;
    value.count = precision;
    value.scale = scale;
    const int32_t first = precision % 2 == 0 ? 1 : 0;
    for (int32_t i = 0; i < precision; ++i) {
        value.digits[i] = nibble(first + i);
        if (value.digits[i] > 9)
            value.digits_valid = false;
    }
    const uint8_t sign = nibble(first + precision);
    value.negative = sign == 0xB || sign == 0xD;
    return value;
}

}  // namespace portlayer

#endif
