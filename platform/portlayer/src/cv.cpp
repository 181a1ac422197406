// Conversions between text and numbers: decimal integers, floats in the
// fixed, exponent and general styles within a width, and packed decimals as
// text or floats. Every number-to-text routine of the system ends here.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <optional>
#include <string>
#include <string_view>

#include <portlayer/cv.h>

#include "packed.h"

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads an optionally signed integer of the base (10 or 8) with blanks
// around it.
int32_t text_to_integer(const char *text, int32_t *result, int base = 10)
{
    if (text == nullptr || result == nullptr)
        return CV_SYNTAX;
    std::string_view rest(text);
    while (!rest.empty() && is_blank(rest.front()))
        rest.remove_prefix(1);
    while (!rest.empty() && is_blank(rest.back()))
        rest.remove_suffix(1);
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    if (rest.empty())
        return CV_SYNTAX;
    // The magnitude of INT32_MIN is the largest one that fits.
    constexpr int64_t kLimit = int64_t{INT32_MAX} + 1;
    int64_t magnitude = 0;
    bool overflow = false;
    for (char c : rest) {
        if (!is_digit(c) || c - '0' >= base)
            return CV_SYNTAX;
        magnitude = magnitude * base + (c - '0');
        if (magnitude > kLimit) {
            overflow = true;
            magnitude = kLimit;
        }
    }
    if (overflow || (!negative && magnitude == kLimit))
        return CV_OVERFLOW;
    *result = static_cast<int32_t>(negative ? -magnitude : magnitude);
    return OK;
}

void integer_to_text(int32_t value, char *text)
{
    if (text == nullptr)
        return;
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const size_t size = static_cast<size_t>(end - digits);
    std::memcpy(text, digits, size);
    text[size] = '\0';
}

// Text to double in the C locale, whatever locale the application set.
double c_strtod(const char *text)
{
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return strtod_l(text, nullptr, c_locale);
}

// ---- floats as text -------------------------------------------------------

bool has_nonzero_digit(std::string_view text)
{
    for (char c : text) {
        if (c == 'e' || c == 'E')
            break;
        if (c >= '1' && c <= '9')
            return true;
    }
    return false;
}

// Digits after the point in a rendered number, up to any exponent.
int32_t fraction_digits_shown(std::string_view text)
{
    const size_t point = text.find('.');
    if (point == std::string_view::npos)
        return 0;
    const size_t end = std::min(text.find_first_of("eE"), text.size());
    return static_cast<int32_t>(end - point - 1);
}

// One rendering of `value`: fixed-point or exponent form with `precision`
// digits after the point; with `trim`, trailing zeros of the fraction and a
// bare point are dropped. A minus sign is dropped when no digit is nonzero.
std::string render(double value, bool exponent, int32_t precision, bool capital, bool trim)
{
    const char *format = !exponent ? "%.*f" : capital ? "%.*E" : "%.*e";
    const int size = std::snprintf(nullptr, 0, format, precision, value);
    std::string text(static_cast<size_t>(std::max(size, 0)), '\0');
    std::snprintf(text.data(), text.size() + 1, format, precision, value);
    if (trim && text.find('.') != std::string::npos) {
        const size_t mantissa_end = std::min(text.find_first_of("eE"), text.size());
        size_t cut = mantissa_end;
        while (text[cut - 1] == '0')
            --cut;
        if (text[cut - 1] == '.')
            --cut;
        text.erase(cut, mantissa_end - cut);
    }
    if (text.front() == '-' && !has_nonzero_digit(text))
        text.erase(0, 1);
    return text;
}

// The rendering with the most fraction digits (at most `precision`) that
// fits `width`. With `significant`, a fixed form that shows no nonzero digit
// of a nonzero value does not count.
std::optional<std::string> fit(double value, bool exponent, int32_t precision, int32_t width,
                               bool capital, bool trim, bool significant)
{
    for (;;) {
        std::string text = render(value, exponent, precision, capital, trim);
        const bool shows_value = !significant || value == 0 || has_nonzero_digit(text);
        const auto size = static_cast<int32_t>(text.size());
        if (size <= width)
            return shows_value ? std::optional(std::move(text)) : std::nullopt;
        if (precision == 0)
            return std::nullopt;
        // Each fraction digit given up shortens the text by one.
        precision = std::max(0, std::min(precision, fraction_digits_shown(text)) - (size - width));
    }
}

std::string float_text(double value, int32_t width, int32_t precision, char style)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Inf" : "Inf";
    const bool capital = style >= 'A' && style <= 'Z';
    std::optional<std::string> text;
    switch (capital ? style - 'A' + 'a' : style) {
    case 'e':
        text = fit(value, true, precision, width, capital, false, false);
        break;
    case 'g':
    case 'n': {
        const bool trim = style == 'n' || style == 'N';
        text = fit(value, false, precision, width, capital, trim, true);
        if (!text)
            text = fit(value, true, precision, width, capital, trim, false);
        break;
    }
    default:
        text = fit(value, false, precision, width, capital, false, false);
        break;
    }
    return text ? *text : std::string();
}

// ---- packed decimals as text ------------------------------------------------

// The digits of a decimal with `fraction` digits after the point, rounded
// half away from zero or padded with zeros; its text without sign.
struct Rounded {
    std::string integer;
    std::string fraction;
};

Rounded round_decimal(const portlayer::Decimal &value, int32_t fraction)
{
    std::string digits;
    for (int32_t i = 0; i < value.count; ++i)
        digits.push_back(static_cast<char>('0' + value.digits[i]));
    const int32_t integer_count = value.count - value.scale;
    if (fraction < value.scale) {
        const size_t keep = static_cast<size_t>(integer_count + fraction);
        const bool up = digits[keep] >= '5';
        digits.resize(keep);
        for (size_t i = keep; up; --i) {
            if (i == 0) {
                digits.insert(digits.begin(), '1');
                break;
            }
            if (digits[i - 1] != '9') {
                ++digits[i - 1];
                break;
            }
            digits[i - 1] = '0';
        }
    } else {
        digits.append(static_cast<size_t>(fraction - value.scale), '0');
    }
    Rounded rounded;
    const size_t split = digits.size() - static_cast<size_t>(fraction);
    rounded.integer = digits.substr(0, split);
    rounded.fraction = digits.substr(split);
    const size_t first = rounded.integer.find_first_not_of('0');
    rounded.integer.erase(0, first == std::string::npos ? rounded.integer.size() : first);
    if (rounded.integer.empty())
        rounded.integer = "0";
    return rounded;
}

}  // namespace

extern "C" {

int32_t CVal(const char *text, int32_t *result) { return text_to_integer(text, result); }
int32_t CVan(const char *text, int32_t *result) { return text_to_integer(text, result); }
int32_t CVol(const char *text, int32_t *result) { return text_to_integer(text, result, 8); }

void CVla(int32_t value, char *text) { integer_to_text(value, text); }
void CVna(int32_t value, char *text) { integer_to_text(value, text); }

int32_t CVaf(const char *text, char decimal, double *result)
{
    if (text == nullptr || result == nullptr)
        return CV_SYNTAX;
    if (decimal == '\0')
        decimal = '.';
    // Check the form ourselves (strtod would take hex, "inf" and "nan") and
    // hand strtod the number with '.' as its point.
    std::string_view rest(text);
    while (!rest.empty() && is_blank(rest.front()))
        rest.remove_prefix(1);
    while (!rest.empty() && is_blank(rest.back()))
        rest.remove_suffix(1);
    std::string number;
    size_t at = 0;
    const auto take_digits = [&] {
        size_t count = 0;
        for (; at < rest.size() && is_digit(rest[at]); ++at, ++count)
            number.push_back(rest[at]);
        return count;
    };
    const auto take_sign = [&] {
        if (at < rest.size() && (rest[at] == '+' || rest[at] == '-'))
            number.push_back(rest[at++]);
    };
    take_sign();
    size_t mantissa_digits = take_digits();
    if (at < rest.size() && rest[at] == decimal) {
        number.push_back('.');
        ++at;
        mantissa_digits += take_digits();
    }
    if (mantissa_digits == 0)
        return CV_SYNTAX;
    if (at < rest.size() && (rest[at] == 'e' || rest[at] == 'E')) {
        number.push_back('e');
        ++at;
        take_sign();
        if (take_digits() == 0)
            return CV_SYNTAX;
    }
    if (at != rest.size())
        return CV_SYNTAX;
    const double value = c_strtod(number.c_str());
    if (!std::isfinite(value))
        return CV_OVERFLOW;
    *result = value;
    return OK;
}

int32_t CVfa(double value, int32_t width, int32_t precision, char style, char decimal,
             char *text, int16_t *length)
{
    if (text == nullptr)
        return CV_OVERFLOW;
    if (width < 1 || width > INT16_MAX) {
        text[0] = '\0';
        if (length != nullptr)
            *length = 0;
        return CV_OVERFLOW;
    }
    // More fraction digits than the width can never fit.
    precision = std::clamp(precision, 0, width);
    std::string number = float_text(value, width, precision, style);
    if (number.empty() || static_cast<int32_t>(number.size()) > width)
        number.assign(static_cast<size_t>(width), '*');
    if (decimal != '\0')
        std::replace(number.begin(), number.end(), '.', decimal);
    const size_t pad = static_cast<size_t>(width) - number.size();
    std::memset(text, ' ', pad);
    std::memcpy(text + pad, number.data(), number.size());
    text[width] = '\0';
    if (length != nullptr)
        *length = static_cast<int16_t>(width);
    return OK;
}

int32_t CVpka(const void *packed, int32_t precision, int32_t scale, char decimal,
              int32_t width, int32_t fraction_digits, int32_t options, char *text,
              int32_t *length)
{
    if (text == nullptr || length == nullptr)
        return CV_SYNTAX;
    text[0] = '\0';
    *length = 0;
    const auto value = portlayer::decode_packed(packed, precision, scale);
    if (!value || !value->digits_valid)
        return CV_SYNTAX;
    if (width < 1)
        return CV_OVERFLOW;
    // A fraction wider than the width cannot be written.
    const int32_t fraction = std::clamp(fraction_digits, 0, width);
    const Rounded digits = round_decimal(*value, fraction);

    std::string number;
    if (value->negative && has_nonzero_digit(digits.integer + digits.fraction))
        number.push_back('-');
    number += digits.integer;
    if (fraction > 0) {
        number.push_back(decimal != '\0' ? decimal : '.');
        number += digits.fraction;
    }
    const auto size = static_cast<int32_t>(number.size());
    if (size > width)
        return CV_OVERFLOW;
    if ((options & 1) != 0) {
        std::memcpy(text, number.data(), number.size());
        text[size] = '\0';
        *length = size;
    } else {
        const size_t pad = static_cast<size_t>(width - size);
        std::memset(text, ' ', pad);
        std::memcpy(text + pad, number.data(), number.size());
        text[width] = '\0';
        *length = width;
    }
    return OK;
}

int32_t CVpkf(const void *packed, int32_t precision, int32_t scale, double *result)
{
    if (result == nullptr)
        return CV_SYNTAX;
    const auto value = portlayer::decode_packed(packed, precision, scale);
    if (!value || !value->digits_valid)
        return CV_SYNTAX;
    // The digits as "-ddde-s", which strtod rounds correctly.
    std::string number = value->negative ? "-" : "";
    for (int32_t i = 0; i < value->count; ++i)
        number.push_back(static_cast<char>('0' + value->digits[i]));
    number += "e-" + std::to_string(value->scale);
    *result = c_strtod(number.c_str());
    return OK;
}

}
