// Arithmetic with packed decimals (comparison by value whatever the
// precision and scale of each side, the four operations, abs and negation)
// and integer powers of floats. The datatype facility's decimal operators
// and aggregates compute through it.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include <portlayer/cv.h>
#include <portlayer/ex.h>
#include <portlayer/mh.h>

#include "packed.h"

namespace {

// The digit `position` places left of the decimal point (negative: right
// of it), 0 outside the stored digits.
int32_t digit_at(const portlayer::Decimal &value, int32_t position)
{
    const int32_t index = value.count - value.scale - 1 - position;
    return index >= 0 && index < value.count ? value.digits[index] : 0;
}

bool is_zero(const portlayer::Decimal &value)
{
    return std::all_of(value.digits.begin(), value.digits.begin() + value.count,
                       [](uint8_t digit) { return digit == 0; });
}

// -1, 0 or 1 as the magnitude of a is below, equal to or above that of b.
int32_t compare_magnitudes(const portlayer::Decimal &a, const portlayer::Decimal &b)
{
    const int32_t highest = std::max(a.count - a.scale, b.count - b.scale) - 1;
    const int32_t lowest = -std::max(a.scale, b.scale);
    for (int32_t position = highest; position >= lowest; --position) {
        const int32_t difference = digit_at(a, position) - digit_at(b, position);
        if (difference != 0)
            return difference < 0 ? -1 : 1;
    }
    return 0;
}

// The order of two valid values by sign, then by magnitude at the larger
// scale: a magnitude that would pass 10^38 when scaled is above any
// 31-digit one.
int32_t compare_values(const portlayer::Magnitude &x, int32_t sx, const portlayer::Magnitude &y,
                       int32_t sy)
{
    const int32_t x_sign = x.value == 0 ? 0 : x.negative ? -1 : 1;
    const int32_t y_sign = y.value == 0 ? 0 : y.negative ? -1 : 1;
    if (x_sign != y_sign)
        return x_sign < y_sign ? -1 : 1;
    portlayer::u128 left = x.value, right = y.value;
    portlayer::u128 &lower = sx < sy ? left : right;
    const auto shift = static_cast<std::size_t>(sx < sy ? sy - sx : sx - sy);
    if (lower >= portlayer::kPowers128[portlayer::kDigits128 - shift])
        return x_sign * (sx < sy ? 1 : -1);
    lower *= portlayer::kPowers128[shift];
    return x_sign * (left < right ? -1 : left > right ? 1 : 0);
}

}  // namespace

// An operand whose precision or scale is out of range counts as zero; one
// with a nibble above 9 is compared digit by digit.
extern "C" int32_t MHpkcmp(const void *a, int32_t a_precision, int32_t a_scale,
                           const void *b, int32_t b_precision, int32_t b_scale)
{
    portlayer::Magnitude x, y;
    if (portlayer::read_packed(a, a_precision, a_scale, &x) &&
        portlayer::read_packed(b, b_precision, b_scale, &y))
        return compare_values(x, a_scale, y, b_scale);
    const portlayer::Decimal zero{};
    const portlayer::Decimal left = portlayer::decode_packed(a, a_precision, a_scale).value_or(zero);
    const portlayer::Decimal right = portlayer::decode_packed(b, b_precision, b_scale).value_or(zero);
    const int32_t left_sign = is_zero(left) ? 0 : left.negative ? -1 : 1;
    const int32_t right_sign = is_zero(right) ? 0 : right.negative ? -1 : 1;
    if (left_sign != right_sign)
        return left_sign < right_sign ? -1 : 1;
    return left_sign * compare_magnitudes(left, right);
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
Exact exact_sum(const Magnitude &a, int32_t sa, const Magnitude &b, int32_t sb)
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

// a + b, or a - b when `subtract`: in 128 bits for operands of one scale
// (two 31-digit values add up to 32 digits), else through the wide sum.
[[gnu::always_inline]] inline int32_t sum(bool subtract, const void *a, int32_t pa, int32_t sa,
                                          const void *b, int32_t pb, int32_t sb, void *result,
                                          int32_t pr, int32_t sr)
{
    Magnitude x, y;
    if (const int32_t status = read_operands(a, pa, sa, b, pb, sb, result, pr, sr, &x, &y); status != OK)
        return status;
    y.negative = y.negative != subtract;
    if (sa != sb) {
        // The operand of the smaller scale brought to the larger one stays
        // below 10^38 when it can, and the sum then fits 128 bits.
        Magnitude &lower = sa < sb ? x : y;
        const auto shift = static_cast<std::size_t>(sa < sb ? sb - sa : sa - sb);
        if (lower.value >= kPowers128[kDigits128 - shift])
            return deliver(exact_sum(x, sa, y, sb), result, pr, sr);
        lower.value *= kPowers128[shift];
        sa = sb = std::max(sa, sb);
    }
    if (x.negative == y.negative)
        return deliver(x.value + y.value, sa, x.negative, result, pr, sr);
    return x.value >= y.value ? deliver(x.value - y.value, sa, x.negative, result, pr, sr)
                              : deliver(y.value - x.value, sa, y.negative, result, pr, sr);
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

}  // namespace

extern "C" int32_t MHpkadd(const void *a, int32_t pa, int32_t sa, const void *b, int32_t pb,
                           int32_t sb, void *result, int32_t pr, int32_t sr)
{
    return sum(false, a, pa, sa, b, pb, sb, result, pr, sr);
}

extern "C" int32_t MHpksub(const void *a, int32_t pa, int32_t sa, const void *b, int32_t pb,
                           int32_t sb, void *result, int32_t pr, int32_t sr)
{
    return sum(true, a, pa, sa, b, pb, sb, result, pr, sr);
}

extern "C" int32_t MHpkmul(const void *a, int32_t pa, int32_t sa, const void *b, int32_t pb,
                           int32_t sb, void *result, int32_t pr, int32_t sr)
{
    Magnitude x, y;
    if (const int32_t status = read_operands(a, pa, sa, b, pb, sb, result, pr, sr, &x, &y); status != OK)
        return status;
    const bool negative = x.negative != y.negative;
    if ((x.value >> 64) == 0 && (y.value >> 64) == 0)
        return deliver(x.value * y.value, sa + sb, negative, result, pr, sr);
    return deliver({portlayer::multiply(x.value, y.value), sa + sb, negative}, result, pr, sr);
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
