/* Reading and writing packed decimals, shared by the conversions and the
 * arithmetic. A packed decimal of precision p has p / 2 + 1 bytes: the digits
 * two a byte, high half first, then the sign in the low half of the last
 * byte; for an even p the first half byte is padding. Every value up to 31
 * digits fits a 128-bit integer, so the routines read a magnitude, compute
 * with it exactly (through Wide where a step needs more bits) and write the
 * result rounded to its scale. Private to the layer. */
#ifndef PORTLAYER_SRC_PACKED_H
#define PORTLAYER_SRC_PACKED_H

#include <array>
#include <cstdint>
#include <optional>

namespace portlayer {

// The largest precision a packed decimal has.
constexpr int32_t kMaxPrecision = 31;

using u128 = unsigned __int128;

inline bool valid_shape(int32_t precision, int32_t scale)
{
    return precision >= 1 && precision <= kMaxPrecision && scale >= 0 && scale <= precision;
}

inline bool negative_sign(uint8_t sign) { return sign == 0xB || sign == 0xD; }

// Calls digit(index, value) for the p digits, most significant first, and
// returns the sign half byte.
template <class Digit>
uint8_t walk_digits(const void *packed, int32_t precision, Digit &&digit)
{
    const auto *byte = static_cast<const unsigned char *>(packed);
    int32_t index = 0;
    if (precision % 2 == 0)
        digit(index++, static_cast<uint8_t>(*byte++ & 0x0F));
    for (; index + 1 < precision; index += 2, ++byte) {
        digit(index, static_cast<uint8_t>(*byte >> 4));
        digit(index + 1, static_cast<uint8_t>(*byte & 0x0F));
    }
    digit(index, static_cast<uint8_t>(*byte >> 4));
    return static_cast<uint8_t>(*byte & 0x0F);
}

// A packed decimal's digits, most significant first, `scale` of them after
// the decimal point.
struct Decimal {
    std::array<uint8_t, kMaxPrecision> digits{};
    int32_t count = 0;
    int32_t scale = 0;
    bool negative = false;
    bool digits_valid = true;   // every digit nibble is 0-9
};

// Empty when the precision is not 1..kMaxPrecision or the scale not
// 0..precision.
inline std::optional<Decimal> decode_packed(const void *packed, int32_t precision, int32_t scale)
{
    if (packed == nullptr || !valid_shape(precision, scale))
        return std::nullopt;
    Decimal value;
    value.count = precision;
    value.scale = scale;
    value.negative = negative_sign(walk_digits(packed, precision, [&](int32_t i, uint8_t d) {
        value.digits[static_cast<std::size_t>(i)] = d;
        value.digits_valid = value.digits_valid && d <= 9;
    }));
    return value;
}

// A packed value as a signed magnitude.
struct Magnitude {
    u128 value = 0;
    bool negative = false;
};

// Reads a packed decimal: false when the precision or scale is out of range
// or a digit is not 0-9.
bool read_packed(const void *packed, int32_t precision, int32_t scale, Magnitude *out);

// An unsigned integer of 256 bits, enough for any exact sum or product of
// two 31-digit values at a common scale.
struct Wide {
    std::array<uint64_t, 4> limb{};   // least significant first

    static Wide of(u128 v);
    bool fits_128() const { return limb[2] == 0 && limb[3] == 0; }
    u128 low_128() const { return (u128{limb[1]} << 64) | limb[0]; }
    bool is_zero() const { return (limb[0] | limb[1] | limb[2] | limb[3]) == 0; }
    // *this *= factor; false when the product needs more than 256 bits.
    bool multiply(uint64_t factor);
    // *this /= divisor; returns the remainder.
    uint64_t divide(uint64_t divisor);
    // Multiplies by 10^k; false when the product needs more than 256 bits.
    bool scale_up(int32_t k);
    // Divides by 10^k, rounding half away from zero.
    void scale_down(int32_t k);
};

Wide multiply(u128 a, u128 b);
void add(Wide &a, const Wide &b);
// a -= b, for a >= b.
void subtract(Wide &a, const Wide &b);
int compare(const Wide &a, const Wide &b);

// An exact signed value with a scale.
struct Exact {
    Wide magnitude;
    int32_t scale = 0;
    bool negative = false;
};

// Writes value rounded half away from zero to `scale` digits after the point
// as a packed decimal of `precision` digits; when it does not fit, writes
// zero and returns false. Zero is written with a positive sign.
bool store_packed(Exact value, int32_t precision, int32_t scale, void *packed);
void store_zero(int32_t precision, void *packed);
// Writes `precision` digits, most significant first, and the sign.
void put_packed(const uint8_t *digits, int32_t precision, bool negative, void *packed);

}  // namespace portlayer

#endif
