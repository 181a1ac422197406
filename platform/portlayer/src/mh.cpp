// Arithmetic with packed decimals (comparison by value whatever the
// precision and scale of each side, the four operations, abs and negation)
// and integer powers of floats. The datatype facility's decimal operators
// and aggregates compute through it.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <portlayer/cv.h>
#include <portlayer/ex.h>
#include <portlayer/mh.h>

#include "packed.h"

namespace {

// The digit nibbles and sign of an operand; zero when its precision or
// scale is out of range.
[[gnu::always_inline]] inline portlayer::Nibbles nibbles_or_zero(const void *packed, int32_t precision, int32_t scale)
{
    if (packed == nullptr || !portlayer::valid_shape(precision, scale))
        return {0, 0xC};
    return portlayer::load_nibbles(packed, precision);
}

// -1, 0 or 1: zero digits are zero whatever the sign nibble says.
[[gnu::always_inline]] inline int32_t sign_of(bool nonzero, uint8_t sign)
{
    return !nonzero ? 0 : portlayer::negative_sign(sign) ? -1 : 1;
}

// The digit nibbles and sign of a packed value of a valid shape below
// 10^15, whatever its precision: its last eight bytes hold fifteen digit
// nibbles and the sign, and every byte before them must be zero. The digit
// nibbles are not checked.
[[gnu::always_inline]] inline bool read_short(const void *packed, int32_t precision, int32_t scale,
                                              uint64_t *digits, uint8_t *sign)
{
    if (packed == nullptr || !portlayer::valid_shape(precision, scale))
        return false;
    const auto *bytes = static_cast<const unsigned char *>(packed);
    const auto size = static_cast<std::size_t>(precision / 2 + 1);
    uint64_t last;
    if (size >= 8) {
        std::memcpy(&last, bytes + size - 8, 8);
        last = __builtin_bswap64(last);
        uint64_t first;
        std::memcpy(&first, bytes, 8);
        if (size > 8 && (__builtin_bswap64(first) >> (8 * (16 - size))) != 0)
            return false;
    } else {
        last = static_cast<uint64_t>(portlayer::load_big_endian(bytes, size));
    }
    *sign = static_cast<uint8_t>(last & 0x0F);
    *digits = (last >> 4) & static_cast<uint64_t>(portlayer::kDigitMasks[static_cast<std::size_t>(std::min(precision, 15))]);
    return true;
}

// The same for an operand of arithmetic, whose digits must be 0-9.
[[gnu::always_inline]] inline bool read_short_operand(const void *packed, int32_t precision, int32_t scale,
                                                      uint64_t *digits, uint8_t *sign)
{
    return read_short(packed, precision, scale, digits, sign) && portlayer::digits_valid(*digits);
}

// By sign, then digit by digit with the decimal points aligned: the digit
// nibbles as one number order as the digits do (a nibble above 9 included),
// and a shift by one nibble is a factor of ten. An operand whose precision
// or scale is out of range counts as zero.
[[gnu::noinline]] int32_t compare(const void *a, int32_t a_precision, int32_t a_scale, const void *b,
                                  int32_t b_precision, int32_t b_scale)
{
    const portlayer::Nibbles x = nibbles_or_zero(a, a_precision, a_scale);
    const portlayer::Nibbles y = nibbles_or_zero(b, b_precision, b_scale);
    const int32_t sign = sign_of(x.digits != 0, x.sign);
    const int32_t other_sign = sign_of(y.digits != 0, y.sign);
    if (sign != other_sign)
        return sign < other_sign ? -1 : 1;
    if (sign == 0)
        return 0;
    portlayer::u128 left = x.digits, right = y.digits;
    if (a_scale != b_scale) {
        // The side with fewer digits after the point moves left; past 128
        // bits it is above any 31-digit value.
        portlayer::u128 &lower = a_scale < b_scale ? left : right;
        const int32_t shift = 4 * (a_scale < b_scale ? b_scale - a_scale : a_scale - b_scale);
        if (shift >= 128 || (lower >> (128 - shift)) != 0)
            return sign * (a_scale < b_scale ? 1 : -1);
        lower <<= shift;
    }
    return sign * (left < right ? -1 : left > right ? 1 : 0);
}

}  // namespace

// Values below 10^15 on both sides, aligned within 64 bits, compare there;
// any others through the full comparison.
extern "C" int32_t MHpkcmp(const void *a, int32_t a_precision, int32_t a_scale,
                           const void *b, int32_t b_precision, int32_t b_scale)
{
    uint64_t left, right;
    uint8_t left_sign, right_sign;
    if (read_short(a, a_precision, a_scale, &left, &left_sign) &&
        read_short(b, b_precision, b_scale, &right, &right_sign)) {
        const int32_t sign = sign_of(left != 0, left_sign);
        const int32_t other_sign = sign_of(right != 0, right_sign);
        if (sign != other_sign)
            return sign < other_sign ? -1 : 1;
        // The side with fewer digits after the point moves left, when it
        // stays within 64 bits.
        const auto raise = [](uint64_t &v, int32_t digits) {
            if (digits != 0 && (digits >= 16 || (v >> (64 - 4 * digits)) != 0))
                return false;
            v <<= 4 * digits;
            return true;
        };
        if (a_scale < b_scale ? raise(left, b_scale - a_scale) : raise(right, a_scale - b_scale))
            return sign * (left < right ? -1 : left > right ? 1 : 0);
    }
    return compare(a, a_precision, a_scale, b, b_precision, b_scale);
}

// ---- Packed arithmetic ------------------------------------------------------
//
// Each routine computes the exact result and writes it rounded half away
// from zero to the result's precision and scale. A result that does not fit
// signals decimal overflow, a zero divisor decimal divide by zero; the result
// is zero when the handler lets the routine go on.

namespace {

using portlayer::Exact;
using portlayer::Magnitude;
using portlayer::Wide;

using portlayer::kDigits128;
using portlayer::kPowers128;

// Reads both operands and checks the result's shape; CV_SYNTAX (and a zero
// result, when its shape allows one) for anything malformed.
[[gnu::always_inline]] inline int32_t read_operands(const void *a, int32_t pa, int32_t sa, const void *b, int32_t pb, int32_t sb,
                      void *result, int32_t pr, int32_t sr, Magnitude *x, Magnitude *y)
{
    if (result == nullptr || !portlayer::valid_shape(pr, sr))
        return CV_SYNTAX;
    if (!portlayer::read_packed(a, pa, sa, x) || (b != nullptr && !portlayer::read_packed(b, pb, sb, y))) {
        portlayer::store_zero(pr, result);
        return CV_SYNTAX;
    }
    return OK;
}

int32_t deliver(const Exact &value, void *result, int32_t pr, int32_t sr)
{
    if (!portlayer::store_packed(value, pr, sr, result))
        EXsignal(EXDECOVF, 0);
    return OK;
}

[[gnu::always_inline]] inline int32_t deliver(portlayer::u128 magnitude, int32_t scale, bool negative, void *result, int32_t pr,
                int32_t sr)
{
    if (!portlayer::store_packed(magnitude, scale, negative, pr, sr, result))
        EXsignal(EXDECOVF, 0);
    return OK;
}

// a + b exactly, at the larger of the two scales (at most 62 digits).
Exact exact_sum(Magnitude a, int32_t sa, Magnitude b, int32_t sb)
{
    const int32_t scale = std::max(sa, sb);
    Wide x = Wide::of(a.value), y = Wide::of(b.value);
    x.scale_up(scale - sa);
    y.scale_up(scale - sb);
    if (a.negative == b.negative) {
        add(x, y);
        return {x, scale, a.negative};
    }
    if (compare(x, y) >= 0) {
        subtract(x, y);
        return {x, scale, a.negative};
    }
    subtract(y, x);
    return {y, scale, b.negative};
}

// The digits a sum may hold in each width: 15 in 64 bits (the sixteenth
// nibble takes the carry), 31 in 128.
template <class Digits>
constexpr int32_t kSumDigits = sizeof(Digits) == 8 ? 15 : portlayer::kMaxPrecision;

// Moves digit nibbles `digits` places left: false when they would pass the
// digits a sum of the width may hold.
template <class Digits>
[[gnu::always_inline]] inline bool raise_digits(Digits &value, int32_t digits)
{
    if (digits > kSumDigits<Digits> ||
        value > portlayer::kDigitMasks[static_cast<std::size_t>(kSumDigits<Digits> - digits)])
        return false;
    value <<= 4 * digits;
    return true;
}

// The signed sum of the digit nibbles left and right, when both come to the
// result's scale (the one of the smaller scale moved left by whole digits)
// within the width and the sum fits the result's precision: writes the
// result and returns true. Otherwise writes nothing and returns false.
template <class Digits>
[[gnu::always_inline]] inline bool digit_sum_in(Digits left, bool x_negative, int32_t sa, Digits right,
                                                bool y_negative, int32_t sb, void *result, int32_t pr)
{
    if (sa < sb ? !raise_digits(left, sb - sa) : sb < sa && !raise_digits(right, sa - sb))
        return false;
    bool negative = x_negative;
    Digits digits;
    if (x_negative == y_negative) {
        digits = portlayer::add_digits(left, right);
    } else if (left >= right) {
        digits = portlayer::subtract_digits(left, right);
    } else {
        digits = portlayer::subtract_digits(right, left);
        negative = y_negative;
    }
    if (digits > portlayer::kDigitMasks[static_cast<std::size_t>(pr)])
        return false;
    portlayer::store_nibbles(digits, negative && digits != 0 ? 0xD : 0xC, pr, result);
    return true;
}

// The digit sum at the result's scale, in 128 bits.
[[gnu::always_inline]] inline bool digit_sum(portlayer::u128 left, bool x_negative, int32_t sa,
                                             portlayer::u128 right, bool y_negative, int32_t sb,
                                             void *result, int32_t pr, int32_t sr)
{
    return std::max(sa, sb) == sr && digit_sum_in(left, x_negative, sa, right, y_negative, sb, result, pr);
}

// x + y in 128 bits for operands of one scale (two 31-digit values add up
// to 32 digits), else through the wide sum. Out of line, so that the digit
// sum before it keeps its values in registers.
[[gnu::noinline]] int32_t binary_sum(Magnitude x, int32_t sa, Magnitude y, int32_t sb, void *result,
                                     int32_t pr, int32_t sr)
{
    // In registers: a reference to either operand would keep both in memory.
    portlayer::u128 left = x.value, right = y.value;
    if (sa != sb) {
        // The operand of the smaller scale brought to the larger one stays
        // below 10^38 when it can, and the sum then fits 128 bits.
        const bool raise_left = sa < sb;
        const auto shift = static_cast<std::size_t>(raise_left ? sb - sa : sa - sb);
        if ((raise_left ? left : right) >= kPowers128[kDigits128 - shift])
            return deliver(exact_sum(x, sa, y, sb), result, pr, sr);
        if (raise_left)
            left *= kPowers128[shift];
        else
            right *= kPowers128[shift];
        sa = std::max(sa, sb);
    }
    if (x.negative == y.negative)
        return deliver(left + right, sa, x.negative, result, pr, sr);
    return left >= right ? deliver(left - right, sa, x.negative, result, pr, sr)
                         : deliver(right - left, sa, y.negative, result, pr, sr);
}

// a + b, or a - b when `subtract`: digit by digit when digit_sum can, else
// through binary magnitudes. Out of line, with the routines' own arguments,
// so that the short cases before it need few registers and end in a jump.
template <bool subtract>
[[gnu::noinline]] int32_t sum(const void *a, int32_t pa, int32_t sa, const void *b, int32_t pb, int32_t sb,
                              void *result, int32_t pr, int32_t sr)
{
    if (result == nullptr || !portlayer::valid_shape(pr, sr))
        return CV_SYNTAX;
    // A missing second operand counts as zero, as in read_operands.
    portlayer::Nibbles a_digits, b_digits{0, 0xC};
    if (!portlayer::read_nibbles(a, pa, sa, &a_digits) ||
        (b != nullptr && !portlayer::read_nibbles(b, pb, sb, &b_digits))) {
        portlayer::store_zero(pr, result);
        return CV_SYNTAX;
    }
    const bool a_negative = portlayer::negative_sign(a_digits.sign);
    const bool b_negative = portlayer::negative_sign(b_digits.sign) != subtract;
    if (digit_sum(a_digits.digits, a_negative, sa, b_digits.digits, b_negative, sb, result, pr, sr))
        return OK;
    Magnitude y = portlayer::magnitude_of(b_digits);
    y.negative = b_negative;
    return binary_sum(portlayer::magnitude_of(a_digits), sa, y, sb, result, pr, sr);
}

// n / d for a nonzero d below 10^31; n holds the quotient afterwards and
// the remainder is returned.
portlayer::u128 divide(Wide &n, portlayer::u128 d)
{
    if ((d >> 64) == 0)
        return n.divide(static_cast<uint64_t>(d));
    if (n.fits_128()) {
        const portlayer::u128 v = n.low_128();
        n = Wide::of(v / d);
        return v % d;
    }
    // Bit by bit; the remainder stays below 2d, far inside 128 bits.
    Wide quotient;
    portlayer::u128 remainder = 0;
    for (int bit = 255; bit >= 0; --bit) {
        const auto limb = static_cast<std::size_t>(bit / 64);
        remainder = remainder << 1 | ((n.limb[limb] >> (bit % 64)) & 1);
        if (remainder >= d) {
            remainder -= d;
            quotient.limb[limb] |= uint64_t{1} << (bit % 64);
        }
    }
    n = quotient;
    return remainder;
}

// a * b in 128 bits, or through the wide product.
[[gnu::noinline]] int32_t product(const void *a, int32_t pa, int32_t sa, const void *b, int32_t pb, int32_t sb,
                                  void *result, int32_t pr, int32_t sr)
{
    Magnitude x, y;
    if (const int32_t status = read_operands(a, pa, sa, b, pb, sb, result, pr, sr, &x, &y); status != OK)
        return status;
    const bool negative = x.negative != y.negative;
    if ((x.value >> 64) == 0 && (y.value >> 64) == 0)
        return deliver(x.value * y.value, sa + sb, negative, result, pr, sr);
    return deliver({portlayer::multiply(x.value, y.value), sa + sb, negative}, result, pr, sr);
}

// ---- The common cases, in 64 bits ------------------------------------------
//
// Well-formed operands whose values are below 10^15, and a result at the
// scale the operation gives: digit nibbles and magnitudes fit 64 bits. Each
// writes the result and returns true when the case is one of these and the
// result fits; else it writes nothing and returns false, and the full
// routine takes the operation from the start (malformed operands, overflow
// and the signals included).

template <bool subtract>
[[gnu::always_inline]] inline bool short_sum(const void *a, int32_t pa, int32_t sa, const void *b, int32_t pb,
                                             int32_t sb, void *result, int32_t pr, int32_t sr)
{
    uint64_t x, y;
    uint8_t x_sign, y_sign;
    return result != nullptr && portlayer::valid_shape(pr, sr) && std::max(sa, sb) == sr &&
           read_short_operand(a, pa, sa, &x, &x_sign) && read_short_operand(b, pb, sb, &y, &y_sign) &&
           digit_sum_in(x, portlayer::negative_sign(x_sign), sa, y, portlayer::negative_sign(y_sign) != subtract,
                        sb, result, pr);
}

// A product of 16 digits or fewer is one 64-bit number; a longer one comes
// in two parts of 16 digits, high * 10^16 + low, from the eight-digit halves
// of each side.
[[gnu::always_inline]] inline bool short_product(const void *a, int32_t pa, int32_t sa, const void *b, int32_t pb,
                                                 int32_t sb, void *result, int32_t pr, int32_t sr)
{
    constexpr uint64_t kTen8 = 100000000;
    uint64_t x, y;
    uint8_t x_sign, y_sign;
    if (result == nullptr || !portlayer::valid_shape(pr, sr) || sa + sb != sr ||
        !read_short_operand(a, pa, sa, &x, &x_sign) || !read_short_operand(b, pb, sb, &y, &y_sign))
        return false;
    const uint64_t u = portlayer::nibbles_to_binary(x), v = portlayer::nibbles_to_binary(y);
    const auto power = [](int32_t digits) {
        return static_cast<uint64_t>(kPowers128[static_cast<std::size_t>(digits)]);
    };
    const portlayer::u128 p = portlayer::u128{u} * v;
    portlayer::u128 digits;
    if (p < portlayer::kTen16) {
        if (pr < 16 && static_cast<uint64_t>(p) >= power(pr))
            return false;
        digits = portlayer::binary_to_nibbles(static_cast<uint64_t>(p));
    } else {
        const uint64_t uh = u / kTen8, ul = u % kTen8, vh = v / kTen8, vl = v % kTen8;
        const uint64_t middle = uh * vl + ul * vh;   // below 2 * 10^15
        uint64_t low = ul * vl + middle % kTen8 * kTen8;
        uint64_t high = uh * vh + middle / kTen8;
        if (low >= portlayer::kTen16) {
            low -= portlayer::kTen16;
            ++high;
        }
        if (pr <= 16 || high >= power(pr - 16))
            return false;
        digits = portlayer::u128{portlayer::binary_to_nibbles(high)} << 64 | portlayer::binary_to_nibbles(low);
    }
    const bool negative = portlayer::negative_sign(x_sign) != portlayer::negative_sign(y_sign);
    portlayer::store_nibbles(digits, negative && p != 0 ? 0xD : 0xC, pr, result);
    return true;
}

}  // namespace

extern "C" int32_t MHpkadd(const void *a, int32_t pa, int32_t sa, const void *b, int32_t pb,
                           int32_t sb, void *result, int32_t pr, int32_t sr)
{
    return short_sum<false>(a, pa, sa, b, pb, sb, result, pr, sr) ? OK
                                                                   : sum<false>(a, pa, sa, b, pb, sb, result, pr, sr);
}

extern "C" int32_t MHpksub(const void *a, int32_t pa, int32_t sa, const void *b, int32_t pb,
                           int32_t sb, void *result, int32_t pr, int32_t sr)
{
    return short_sum<true>(a, pa, sa, b, pb, sb, result, pr, sr) ? OK
                                                                 : sum<true>(a, pa, sa, b, pb, sb, result, pr, sr);
}

extern "C" int32_t MHpkmul(const void *a, int32_t pa, int32_t sa, const void *b, int32_t pb,
                           int32_t sb, void *result, int32_t pr, int32_t sr)
{
    return short_product(a, pa, sa, b, pb, sb, result, pr, sr) ? OK
                                                               : product(a, pa, sa, b, pb, sb, result, pr, sr);
}

extern "C" int32_t MHpkdiv(const void *a, int32_t pa, int32_t sa, const void *b, int32_t pb,
                           int32_t sb, void *result, int32_t pr, int32_t sr)
{
    Magnitude x, y;
    if (const int32_t status = read_operands(a, pa, sa, b, pb, sb, result, pr, sr, &x, &y); status != OK)
        return status;
    if (y.value == 0) {
        portlayer::store_zero(pr, result);
        EXsignal(EXDECDIV, 0);
        return OK;
    }
    const bool negative = x.negative != y.negative;
    Wide quotient = Wide::of(x.value);
    // The quotient at the result's scale is a * 10^shift / b.
    const int32_t shift = sr + sb - sa;
    if (shift < 0) {
        // Fewer digits than the operands give: the whole quotient at scale
        // sa - sb, rounded by the store.
        divide(quotient, y.value);
        return deliver({quotient, sa - sb, negative}, result, pr, sr);
    }
    // In 128 bits when the scaled dividend fits (10^38 does) and the divisor
    // is below 2^64.
    if (shift <= kDigits128 && x.value < kPowers128[static_cast<std::size_t>(kDigits128 - shift)] &&
        (y.value >> 64) == 0) {
        const portlayer::u128 n = x.value * kPowers128[static_cast<std::size_t>(shift)];
        const auto d = static_cast<uint64_t>(y.value);
        portlayer::u128 q = n / d;
        if ((n - q * d) * 2 >= d)
            ++q;
        return deliver(q, sr, negative, result, pr, sr);
    }
    if (!quotient.scale_up(shift)) {
        // Beyond 256 bits, and the divisor has at most 31 digits.
        portlayer::store_zero(pr, result);
        EXsignal(EXDECOVF, 0);
        return OK;
    }
    const portlayer::u128 remainder = divide(quotient, y.value);
    if (remainder * 2 >= y.value)
        add(quotient, Wide::of(1));
    return deliver({quotient, sr, negative}, result, pr, sr);
}

extern "C" int32_t MHpkabs(const void *a, int32_t p, int32_t s, void *result)
{
    Magnitude x;
    if (const int32_t status = read_operands(a, p, s, nullptr, 0, 0, result, p, s, &x, nullptr); status != OK)
        return status;
    return deliver({Wide::of(x.value), s, false}, result, p, s);
}

extern "C" int32_t MHpkneg(const void *a, int32_t p, int32_t s, void *result)
{
    Magnitude x;
    if (const int32_t status = read_operands(a, p, s, nullptr, 0, 0, result, p, s, &x, nullptr); status != OK)
        return status;
    return deliver({Wide::of(x.value), s, !x.negative}, result, p, s);
}

// A zero base with a negative exponent is a division by zero; any other
// result that is not finite is an overflow.
extern "C" double MHipow(double base, int32_t exponent)
{
    const double value = std::pow(base, static_cast<double>(exponent));
    if (base == 0.0 && exponent < 0)
        EXsignal(EXFLTDIV, 0);
    else if (!std::isfinite(value))
        EXsignal(EXFLTOVF, 0);
    return value;
}
