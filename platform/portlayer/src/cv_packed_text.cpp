// Decimal text to packed decimal: the digits are placed by the decimal
// point and the exponent into the precision and scale asked for, rounded
// half away from zero past the scale, with the sign in the last nibble.
#include <cstdint>
#include <string>

#include <portlayer/cv.h>

#include "packed.h"

namespace {

constexpr int32_t kExponentLimit = 1000;   // far beyond any digit a packed decimal holds

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The digits of the text and the power of ten of the place just left of
// the first digit (the number is 0.d1d2... x 10^place); false for bad text.
bool read_number(const char *p, char decimal, std::string &digits, int32_t &place, bool &negative)
{
    while (is_blank(*p))
        ++p;
    negative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    int32_t before_point = -1;
    for (;; ++p) {
        if (is_digit(*p)) {
            digits += *p;
        } else if (*p == decimal && before_point < 0) {
            before_point = static_cast<int32_t>(digits.size());
        } else {
            break;
        }
    }
    if (digits.empty())
        return false;
    place = before_point < 0 ? static_cast<int32_t>(digits.size()) : before_point;
    if (*p == 'e' || *p == 'E') {
        ++p;
        const bool minus = *p == '-';
        if (*p == '+' || *p == '-')
            ++p;
        if (!is_digit(*p))
            return false;
        int32_t exponent = 0;
        for (; is_digit(*p); ++p)
            if (exponent < kExponentLimit)
                exponent = exponent * 10 + (*p - '0');
        place += minus ? -exponent : exponent;
    }
    while (is_blank(*p))
        ++p;
    return *p == '\0';
}

}  // namespace

extern "C" int32_t CVapk(const char *text, char decimal, int32_t precision, int32_t scale, void *packed)
{
    if (text == nullptr || packed == nullptr || precision < 1 || precision > portlayer::kMaxPrecision ||
        scale < 0 || scale > precision)
        return CV_SYNTAX;
    std::string digits;
    int32_t place = 0;
    bool negative = false;
    if (!read_number(text, decimal != '\0' ? decimal : '.', digits, place, negative))
        return CV_SYNTAX;

    // Result digit k stands for the source digit at index first + k.
    const int32_t size = static_cast<int32_t>(digits.size());
    const int32_t first = place - (precision - scale);
    const auto digit_at = [&](int32_t index) {
        return index >= 0 && index < size ? digits[static_cast<std::size_t>(index)] - '0' : 0;
    };
    for (int32_t index = 0; index < first && index < size; ++index)
        if (digit_at(index) != 0) {
            portlayer::store_zero(precision, packed);
            return CV_OVERFLOW;
        }
    uint8_t result[portlayer::kMaxPrecision] = {};
    for (int32_t k = 0; k < precision; ++k)
        result[k] = static_cast<uint8_t>(digit_at(first + k));
    if (digit_at(first + precision) >= 5) {
        int32_t k = precision - 1;
        for (; k >= 0 && result[k] == 9; --k)
            result[k] = 0;
        if (k < 0) {
            portlayer::store_zero(precision, packed);
            return CV_OVERFLOW;
        }
        ++result[k];
    }

    bool zero = true;
    for (int32_t k = 0; k < precision; ++k)
        zero = zero && result[k] == 0;
    portlayer::put_packed(result, precision, negative && !zero, packed);
    return OK;
}
