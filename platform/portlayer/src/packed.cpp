// Packed decimals as exact integers: 256-bit steps for sums, products and
// quotients, and writing a value rounded half away from zero to the scale
// asked for.
#include <algorithm>
#include <array>
#include <cstdint>

#include "packed.h"

namespace portlayer {

namespace {

constexpr int32_t kChunk = 19;       // 10^19 is the largest power of ten in 64 bits
constexpr int32_t kWideDigits = 78;  // no 256-bit value has more digits

constexpr std::array<uint64_t, kChunk + 1> kPowers64 = [] {
    std::array<uint64_t, kChunk + 1> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 10;
    return p;
}();

}  // namespace

// Works in place from limb 0, the least significant. A carry left after the top limb means the
// product passed 256 bits, and the value then holds only its low 256 bits.
bool Wide::multiply(uint64_t factor)
{
    u128 carry = 0;
    for (uint64_t &l : limb) {
        const u128 product = u128{l} * factor + carry;
        l = static_cast<uint64_t>(product);
        carry = product >> 64;
    }
    return carry == 0;
}

// Long division from the top limb down: the quotient replaces the value and the remainder is
// returned. The divisor must not be zero.
uint64_t Wide::divide(uint64_t divisor)
{
    u128 remainder = 0;
    for (int i = 3; i >= 0; --i) {
        // A leading limb smaller than the divisor gives a zero quotient limb and becomes the
        // remainder itself, which saves a 128-bit division.
        if (remainder == 0 && limb[static_cast<std::size_t>(i)] < divisor) {
            remainder = limb[static_cast<std::size_t>(i)];
            limb[static_cast<std::size_t>(i)] = 0;
            continue;
        }
        // The remainder is below the divisor here, so the quotient fits one limb.
        const u128 current = (remainder << 64) | limb[static_cast<std::size_t>(i)];
        limb[static_cast<std::size_t>(i)] = static_cast<uint64_t>(current / divisor);
        remainder = current % divisor;
    }
    return static_cast<uint64_t>(remainder);
}

// Multiplies in steps of at most 19 digits: k = 25 takes 10^19, then 10^6. After false the value
// may be partly scaled and must not be used.
bool Wide::scale_up(int32_t k)
{
    for (; k > 0; k -= kChunk)
        if (!multiply(kPowers64[static_cast<std::size_t>(std::min(k, kChunk))]))
            return false;
    return true;
}

void Wide::scale_down(int32_t k)
{
    if (k <= 0)
        return;
    // From 79 dropped digits on, the first one dropped is a leading zero, so the result rounds to
    // zero.
    if (k > kWideDigits) {
        *this = Wide{};
        return;
    }
    // Half away from zero: only the first digit dropped decides.
    for (int32_t rest = k - 1; rest > 0; rest -= kChunk)
        divide(kPowers64[static_cast<std::size_t>(std::min(rest, kChunk))]);
    // With k = 3, 12650 is first cut to 126; this division leaves 12 and returns 6, so the result
    // is 13.
    if (divide(10) >= 5)
        add(*this, Wide::of(1));
}

Wide multiply(u128 a, u128 b)
{
    const uint64_t a0 = static_cast<uint64_t>(a), a1 = static_cast<uint64_t>(a >> 64);
    const uint64_t b0 = static_cast<uint64_t>(b), b1 = static_cast<uint64_t>(b >> 64);
    if (a1 == 0 && b1 == 0)
        return Wide::of(u128{a0} * b0);
    const u128 p00 = u128{a0} * b0, p01 = u128{a0} * b1, p10 = u128{a1} * b0, p11 = u128{a1} * b1;
    const auto low = [](u128 v) { return static_cast<uint64_t>(v); };
    const auto high = [](u128 v) { return static_cast<uint64_t>(v >> 64); };
    Wide w;
    w.limb[0] = low(p00);
    // Summed in 128 bits because three 64-bit terms can carry; the high half moves into the next
    // limb.
    const u128 middle = u128{high(p00)} + low(p01) + low(p10);
    w.limb[1] = low(middle);
    const u128 upper = u128{high(middle)} + high(p01) + high(p10) + low(p11);
    w.limb[2] = low(upper);
    w.limb[3] = high(upper) + high(p11);
    return w;
}

void add(Wide &a, const Wide &b)
{
    uint64_t carry = 0;
    for (std::size_t i = 0; i < a.limb.size(); ++i) {
        const u128 sum = u128{a.limb[i]} + b.limb[i] + carry;
        a.limb[i] = static_cast<uint64_t>(sum);
        carry = static_cast<uint64_t>(sum >> 64);
    }
}

// Needs a >= b, otherwise the result wraps modulo 2^256.
void subtract(Wide &a, const Wide &b)
{
    uint64_t borrow = 0;
    for (std::size_t i = 0; i < a.limb.size(); ++i) {
        const uint64_t x = a.limb[i], y = b.limb[i];
        a.limb[i] = x - y - borrow;
        // Equal limbs still borrow when the limb below did, since x - y - 1 wraps.
        borrow = (x < y || (x == y && borrow != 0)) ? 1 : 0;
    }
}

int compare(const Wide &a, const Wide &b)
{
    for (int i = 3; i >= 0; --i) {
        const auto index = static_cast<std::size_t>(i);
        if (a.limb[index] != b.limb[index])
            return a.limb[index] < b.limb[index] ? -1 : 1;
    }
    return 0;
}

// Takes one decimal digit per byte, most significant first; a byte above 9 would spill into its
// neighbour's nibble or store an invalid digit.
void put_packed(const uint8_t *digits, int32_t precision, bool negative, void *packed)
{
    u128 nibbles = 0;
    for (int32_t i = 0; i < precision; ++i)
        nibbles = nibbles << 4 | digits[i];
    store_nibbles(nibbles, negative ? 0xD : 0xC, precision, packed);
}

void store_zero(int32_t precision, void *packed) { store_nibbles(0, 0xC, precision, packed); }

bool store_packed(Exact value, int32_t precision, int32_t scale, void *packed)
{
    Wide &m = value.magnitude;
    if (value.scale > scale)
        m.scale_down(value.scale - scale);
    // Checked after rounding, which can add a digit: 9995 at scale 3 becomes 1000 at scale 2, too
    // long for precision 3. The 128-bit test must precede the use of the low half.
    const bool fits = (value.scale >= scale || m.scale_up(scale - value.scale)) && m.fits_128() &&
                      m.low_128() < kPowers128[static_cast<std::size_t>(precision)];
    if (!fits) {
        store_zero(precision, packed);
        return false;
    }
    write_magnitude(m.low_128(), value.negative, precision, packed);
    return true;
}

}  // namespace portlayer
