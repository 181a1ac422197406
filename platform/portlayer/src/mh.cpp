// Arithmetic with packed decimals: comparison by value, whatever the
// precision and scale of each side. The datatype facility orders and tests
// decimal values through it.
#include <algorithm>
#include <cstdint>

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

}  // namespace

// An operand whose precision or scale is out of range counts as zero.
extern "C" int32_t MHpkcmp(const void *a, int32_t a_precision, int32_t a_scale,
                           const void *b, int32_t b_precision, int32_t b_scale)
{
    const portlayer::Decimal zero{};
    const portlayer::Decimal left = portlayer::decode_packed(a, a_precision, a_scale).value_or(zero);
    const portlayer::Decimal right = portlayer::decode_packed(b, b_precision, b_scale).value_or(zero);
    const int32_t left_sign = is_zero(left) ? 0 : left.negative ? -1 : 1;
    const int32_t right_sign = is_zero(right) ? 0 : right.negative ? -1 : 1;
    if (left_sign != right_sign)
        return left_sign < right_sign ? -1 : 1;
    return left_sign * compare_magnitudes(left, right);
}
