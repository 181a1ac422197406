/* Reading and writing packed decimals, shared by the conversions and the
 * arithmetic. A packed decimal of precision p has p / 2 + 1 bytes: the digits
 * two a byte, high half first, then the sign in the low half of the last
 * byte; for an even p the first half byte is padding. Every value up to 31
 * digits fits a 128-bit integer, so the routines read a magnitude, compute
 * with it exactly (through Wide where a step needs more bits) and write the
 * result rounded to its scale; sums at the result's scale add the digit
 * nibbles directly. Private to the layer. */
#ifndef PORTLAYER_SRC_PACKED_H
#define PORTLAYER_SRC_PACKED_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

namespace portlayer {

// The largest precision a packed decimal has.
constexpr int32_t kMaxPrecision = 31;

using u128 = unsigned __int128;

// 1 <= precision <= kMaxPrecision and 0 <= scale <= precision, in two
// unsigned comparisons.
inline bool valid_shape(int32_t precision, int32_t scale)
{
    return static_cast<uint32_t>(precision - 1) < static_cast<uint32_t>(kMaxPrecision) &&
           static_cast<uint32_t>(scale) <= static_cast<uint32_t>(precision);
}

inline bool negative_sign(uint8_t sign) { return sign == 0xB || sign == 0xD; }

// ---- The byte layout: the one place that reads and writes packed bytes ----

// The packed bytes as a number of nibbles: the p digit nibbles, most
// significant first (an even precision's padding nibble dropped), and the
// sign nibble.
struct Nibbles {
    u128 digits;
    uint8_t sign;
};

// The bytes as a big-endian number (fewer than 16 of them): the last eight
// in one load when there are eight or more.
[[gnu::always_inline]] inline u128 load_big_endian(const unsigned char *bytes, std::size_t count)
{
    uint64_t high = 0, low = 0;
    std::size_t i = 0;
    if (count >= 8) {
        for (; i + 8 < count; ++i)
            high = high << 8 | bytes[i];
        std::memcpy(&low, bytes + i, 8);
        low = __builtin_bswap64(low);
    } else {
        for (; i < count; ++i)
            low = low << 8 | bytes[i];
    }
    return u128{high} << 64 | low;
}

[[gnu::always_inline]] inline void store_big_endian(u128 value, unsigned char *bytes, std::size_t count)
{
    uint64_t low = static_cast<uint64_t>(value), high = static_cast<uint64_t>(value >> 64);
    if (count >= 8) {
        const uint64_t swapped = __builtin_bswap64(low);
        std::memcpy(bytes + count - 8, &swapped, 8);
        for (std::size_t i = count - 8; i > 0; high >>= 8)
            bytes[--i] = static_cast<unsigned char>(high);
    } else {
        for (std::size_t i = count; i > 0; low >>= 8)
            bytes[--i] = static_cast<unsigned char>(low);
    }
}

// The low 4 p bits, for precisions p = 0 .. kMaxPrecision.
constexpr std::array<u128, kMaxPrecision + 1> kDigitMasks = [] {
    std::array<u128, kMaxPrecision + 1> m{};
    for (std::size_t p = 0; p < m.size(); ++p)
        m[p] = (u128{1} << (4 * p)) - 1;
    return m;
}();

// The two commonest sizes, eight bytes (precision 14 or 15) and sixteen
// (precision 30 or 31), go in 64-bit halves; the top digit nibble of an even
// precision is padding.
[[gnu::always_inline]] inline Nibbles load_nibbles(const void *packed, int32_t precision)
{
    if (precision >= 30) {
        uint64_t high, low;
        std::memcpy(&high, packed, 8);
        std::memcpy(&low, static_cast<const unsigned char *>(packed) + 8, 8);
        high = __builtin_bswap64(high);
        low = __builtin_bswap64(low);
        const uint64_t digits_high = (high >> 4) & (~0ull >> (4 * (32 - precision)));
        return {u128{digits_high} << 64 | (high << 60 | low >> 4), static_cast<uint8_t>(low & 0x0F)};
    }
    if (precision >= 14 && precision <= 15) {
        uint64_t all;
        std::memcpy(&all, packed, 8);
        all = __builtin_bswap64(all);
        return {(all >> 4) & (~0ull >> (4 * (16 - precision))), static_cast<uint8_t>(all & 0x0F)};
    }
    const u128 all = load_big_endian(static_cast<const unsigned char *>(packed),
                                     static_cast<std::size_t>(precision / 2 + 1));
    return {(all >> 4) & kDigitMasks[static_cast<std::size_t>(precision)],
            static_cast<uint8_t>(all & 0x0F)};
}

[[gnu::always_inline]] inline void store_nibbles(u128 digits, uint8_t sign, int32_t precision, void *packed)
{
    const auto low = static_cast<uint64_t>(digits);
    if (precision >= 30) {
        const auto high = static_cast<uint64_t>(digits >> 64);
        const uint64_t halves[2] = {__builtin_bswap64(high << 4 | low >> 60), __builtin_bswap64(low << 4 | sign)};
        std::memcpy(packed, halves, 16);
        return;
    }
    if (precision >= 14 && precision <= 15) {
        const uint64_t all = __builtin_bswap64(low << 4 | sign);
        std::memcpy(packed, &all, 8);
        return;
    }
    store_big_endian(digits << 4 | sign, static_cast<unsigned char *>(packed),
                     static_cast<std::size_t>(precision / 2 + 1));
}

// ---- Sixteen decimal digits at a time, as nibbles and as a number ----------

// Six in every nibble, and the lowest bit of every nibble above the first:
// the bits a carry out of the nibble below reaches.
constexpr uint64_t kDigitSixes = 0x6666666666666666ull;
constexpr uint64_t kCarryBits = 0x1111111111111110ull;

// Whether every nibble of x is 0-9: adding 6 to each carries out of exactly
// the nibbles above 9.
[[gnu::always_inline]] inline bool digits_valid(uint64_t x)
{
    return (((x + kDigitSixes) ^ x ^ kDigitSixes) & kCarryBits) == 0 && (x >> 60) <= 9;
}

[[gnu::always_inline]] inline uint64_t nibbles_to_binary(uint64_t x)
{
    if ((x >> 32) == 0) {   // eight digits or fewer: the same steps on 32 bits
        auto y = static_cast<uint32_t>(x);
        y = (y & 0x0F0F0F0Fu) + ((y >> 4) & 0x0F0F0F0Fu) * 10;
        y = (y & 0x00FF00FFu) + ((y >> 8) & 0x00FF00FFu) * 100;
        return (y & 0xFFFFu) + (y >> 16) * 10000;
    }
    x = (x & 0x0F0F0F0F0F0F0F0Full) + ((x >> 4) & 0x0F0F0F0F0F0F0F0Full) * 10;
    x = (x & 0x00FF00FF00FF00FFull) + ((x >> 8) & 0x00FF00FF00FF00FFull) * 100;
    x = (x & 0x0000FFFF0000FFFFull) + ((x >> 16) & 0x0000FFFF0000FFFFull) * 10000;
    return (x & 0xFFFFFFFFull) + (x >> 32) * 100000000;
}

constexpr std::array<uint8_t, 100> kDigitPairs = [] {
    std::array<uint8_t, 100> pairs{};
    for (std::size_t n = 0; n < pairs.size(); ++n)
        pairs[n] = static_cast<uint8_t>((n / 10) << 4 | n % 10);
    return pairs;
}();

// v below 10^16 as sixteen digit nibbles.
[[gnu::always_inline]] inline uint64_t binary_to_nibbles(uint64_t v)
{
    const auto quad = [](uint64_t q) {   // q below 10^4 as four nibbles
        return uint64_t{kDigitPairs[q / 100]} << 8 | kDigitPairs[q % 100];
    };
    if (v < 100000000)
        return quad(v / 10000) << 16 | quad(v % 10000);
    const uint64_t high = v / 100000000, low = v % 100000000;
    return quad(high / 10000) << 48 | quad(high % 10000) << 32 | quad(low / 10000) << 16 |
           quad(low % 10000);
}

// Sums and differences of digit nibbles, a decimal carry or borrow at each
// nibble: 6 added to every digit makes a nibble carry exactly when its
// decimal sum does, and each nibble that did not carry (or that borrowed)
// takes 6 back. The carry into nibble i shows in bit 4 i of a ^ b ^ (a +- b).
// In 128 bits the operands are below 10^31; in 64 bits below 10^15, and the
// sixteenth nibble takes the last carry and needs no six.
template <class Digits>
struct DigitCarries;
template <>
struct DigitCarries<u128> {
    static constexpr u128 sixes = u128{kDigitSixes >> 4} << 64 | kDigitSixes;
    static constexpr u128 bits = u128{kCarryBits | 1} << 64 | kCarryBits;
};
template <>
struct DigitCarries<uint64_t> {
    static constexpr uint64_t sixes = kDigitSixes >> 4;
    static constexpr uint64_t bits = kCarryBits;
};

// Six in each nibble whose bit in `carries` (bit 4 i + 4 for nibble i) is set.
template <class Digits>
[[gnu::always_inline]] inline Digits sixes_at(Digits carries) { return (carries >> 2) | (carries >> 3); }

// a + b, one digit more than the operands at most.
template <class Digits>
[[gnu::always_inline]] inline Digits add_digits(Digits a, Digits b)
{
    const Digits biased = a + DigitCarries<Digits>::sixes;
    const Digits total = biased + b;
    return total - sixes_at(~(total ^ biased ^ b) & DigitCarries<Digits>::bits);
}

// a - b, for a >= b.
template <class Digits>
[[gnu::always_inline]] inline Digits subtract_digits(Digits a, Digits b)
{
    const Digits difference = a - b;
    return difference - sixes_at((a ^ b ^ difference) & DigitCarries<Digits>::bits);
}

constexpr uint64_t kTen16 = 10000000000000000ull;

// 10^0 to 10^38, the largest power of ten in 128 bits.
constexpr int32_t kDigits128 = 38;
constexpr std::array<u128, kDigits128 + 1> kPowers128 = [] {
    std::array<u128, kDigits128 + 1> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 10;
    return p;
}();

// A packed value as a signed magnitude.
struct Magnitude {
    u128 value = 0;
    bool negative = false;
};

// Reads a packed decimal's digit nibbles and sign: false when the precision
// or scale is out of range or a digit is not 0-9.
[[gnu::always_inline]] inline bool read_nibbles(const void *packed, int32_t precision, int32_t scale, Nibbles *out)
{
    if (packed == nullptr || !valid_shape(precision, scale))
        return false;
    *out = load_nibbles(packed, precision);
    const auto low = static_cast<uint64_t>(out->digits), high = static_cast<uint64_t>(out->digits >> 64);
    return digits_valid(low) && (high == 0 || digits_valid(high));
}

// Valid digit nibbles as a signed magnitude.
[[gnu::always_inline]] inline Magnitude magnitude_of(const Nibbles &n)
{
    const auto low = static_cast<uint64_t>(n.digits), high = static_cast<uint64_t>(n.digits >> 64);
    Magnitude m{nibbles_to_binary(low), negative_sign(n.sign)};
    if (high != 0)
        m.value += u128{nibbles_to_binary(high)} * kTen16;
    return m;
}

// Reads a packed decimal: false when the precision or scale is out of range
// or a digit is not 0-9.
[[gnu::always_inline]] inline bool read_packed(const void *packed, int32_t precision, int32_t scale, Magnitude *out)
{
    Nibbles n;
    if (!read_nibbles(packed, precision, scale, &n))
        return false;
    *out = magnitude_of(n);
    return true;
}

// Writes a magnitude below 10^precision; a zero has a positive sign.
[[gnu::always_inline]] inline void write_magnitude(u128 v, bool negative, int32_t precision, void *packed)
{
    u128 digits;
    if (v < kTen16) {
        digits = binary_to_nibbles(static_cast<uint64_t>(v));
    } else {
        const u128 high = v / kTen16;
        digits = u128{binary_to_nibbles(static_cast<uint64_t>(high))} << 64 |
                 binary_to_nibbles(static_cast<uint64_t>(v - high * kTen16));
    }
    store_nibbles(digits, negative && v != 0 ? 0xD : 0xC, precision, packed);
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
    const Nibbles n = load_nibbles(packed, precision);
    Decimal value;
    value.count = precision;
    value.scale = scale;
    value.negative = negative_sign(n.sign);
    for (int32_t i = 0; i < precision; ++i) {
        const auto d = static_cast<uint8_t>((n.digits >> (4 * (precision - 1 - i))) & 0x0F);
        value.digits[static_cast<std::size_t>(i)] = d;
        value.digits_valid = value.digits_valid && d <= 9;
    }
    return value;
}

// An unsigned integer of 256 bits, enough for any exact sum or product of
// two 31-digit values at a common scale.
struct Wide {
    std::array<uint64_t, 4> limb{};   // least significant first

    static Wide of(u128 v)
    {
        Wide w;
        w.limb[0] = static_cast<uint64_t>(v);
        w.limb[1] = static_cast<uint64_t>(v >> 64);
        return w;
    }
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

// The same for a magnitude of 128 bits, without a wide step when it is
// already at the scale.
[[gnu::always_inline]] inline bool store_packed(u128 magnitude, int32_t magnitude_scale, bool negative,
                                                int32_t precision, int32_t scale, void *packed)
{
    if (magnitude_scale != scale)
        return store_packed(Exact{Wide::of(magnitude), magnitude_scale, negative}, precision, scale,
                            packed);
    if (magnitude >= kPowers128[static_cast<std::size_t>(precision)]) {
        store_zero(precision, packed);
        return false;
    }
    write_magnitude(magnitude, negative, precision, packed);
    return true;
}
// Writes `precision` digits, most significant first, and the sign.
void put_packed(const uint8_t *digits, int32_t precision, bool negative, void *packed);

}  // namespace portlayer

#endif
