// Conversions into and out of packed decimals: from another precision and
// scale, from 32-bit integers and from doubles, and to 32-bit integers. Each
// result that does not fit is CV_OVERFLOW with a zero result.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include <portlayer/cv.h>

#include "packed.h"

namespace {

using portlayer::Exact;
using portlayer::Wide;

int32_t store(const Exact &value, int32_t precision, int32_t scale, void *packed)
{
    return portlayer::store_packed(value, precision, scale, packed) ? OK : CV_OVERFLOW;
}

constexpr int32_t kDoubleDigits = 15;   // the decimal digits a double holds

}  // namespace

extern "C" {

int32_t CVpkpk(const void *packed, int32_t precision, int32_t scale, int32_t result_precision,
               int32_t result_scale, void *result)
{
    if (result == nullptr || !portlayer::valid_shape(result_precision, result_scale))
        return CV_SYNTAX;
    portlayer::Magnitude m;
    if (!portlayer::read_packed(packed, precision, scale, &m)) {
        portlayer::store_zero(result_precision, result);
        return CV_SYNTAX;
    }
    return store({Wide::of(m.value), scale, m.negative}, result_precision, result_scale, result);
}

int32_t CVlpk(int32_t value, int32_t precision, int32_t scale, void *packed)
{
    if (packed == nullptr || !portlayer::valid_shape(precision, scale))
        return CV_SYNTAX;
    const int64_t wide = value;
    return store({Wide::of(static_cast<portlayer::u128>(std::llabs(wide))), 0, wide < 0}, precision,
                 scale, packed);
}

int32_t CVpkl(const void *packed, int32_t precision, int32_t scale, int32_t *result)
{
    if (result == nullptr)
        return CV_SYNTAX;
    *result = 0;
    portlayer::Magnitude m;
    if (!portlayer::read_packed(packed, precision, scale, &m))
        return CV_SYNTAX;
    Wide whole = Wide::of(m.value);
    for (int32_t k = scale; k > 0; --k)
        whole.divide(10);
    const portlayer::u128 magnitude = whole.low_128();
    const portlayer::u128 limit = m.negative ? portlayer::u128{1} << 31 : (portlayer::u128{1} << 31) - 1;
    if (magnitude > limit)
        return CV_OVERFLOW;
    const auto v = static_cast<int64_t>(magnitude);
    *result = static_cast<int32_t>(m.negative ? -v : v);
    return OK;
}

// The double's value to 15 significant digits (the digits it holds), then
// rounded half away from zero to the scale: 12.345 gives 12.35 at scale 2.
int32_t CVfpk(double value, int32_t precision, int32_t scale, void *packed)
{
    if (packed == nullptr || !portlayer::valid_shape(precision, scale))
        return CV_SYNTAX;
    if (!std::isfinite(value)) {
        portlayer::store_zero(precision, packed);
        return CV_OVERFLOW;
    }
    // "d.dddddddddddddde+x"
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, std::fabs(value),
                                       std::chars_format::scientific, kDoubleDigits - 1);
    uint64_t digits = 0;
    const char *p = text;
    for (; *p != 'e'; ++p)
        if (*p != '.')
            digits = digits * 10 + static_cast<uint64_t>(*p - '0');
    int32_t exponent = 0;
    std::from_chars(p + (p[1] == '+' ? 2 : 1), written.ptr, exponent);
    // digits * 10^(exponent - 14)
    Exact exact{Wide::of(digits), kDoubleDigits - 1 - exponent, std::signbit(value)};
    if (exact.scale < 0) {
        if (!exact.magnitude.scale_up(-exact.scale)) {
            portlayer::store_zero(precision, packed);
            return CV_OVERFLOW;
        }
        exact.scale = 0;
    }
    return store(exact, precision, scale, packed);
}

}  // extern "C"
