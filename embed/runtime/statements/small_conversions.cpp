// Small conversions that generated code and front-end code call: a host
// string copied into a buffer (trimmed, lower-cased), a number moved
// between integer and float types and lengths with range checks, and the
// front-end entry points kept with no effect.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "embed_statements.h"

namespace {

constexpr int kTrimBlanks = 0x1;
constexpr int kLowerCase = 0x2;
constexpr int kDefaultLength = 4096;

// A number read from its type and length: an integer or a float.
struct Number {
    bool is_float = false;
    int64_t integer = 0;
    double real = 0;
};

bool read_number(const void *from, int type, int length, Number &number)
{
    number.is_float = type == DB_FLT_TYPE;
    if (type == DB_INT_TYPE) {
        switch (length) {
        case 1: { int8_t v; std::memcpy(&v, from, 1); number.integer = v; return true; }
        case 2: { int16_t v; std::memcpy(&v, from, 2); number.integer = v; return true; }
        case 4: { int32_t v; std::memcpy(&v, from, 4); number.integer = v; return true; }
        default: return false;
        }
    }
    if (type == DB_FLT_TYPE) {
        switch (length) {
        case 4: { float v; std::memcpy(&v, from, 4); number.real = v; return true; }
        case 8: std::memcpy(&number.real, from, 8); return true;
        default: return false;
        }
    }
    return false;
}

// Writes `value` as an integer of type T: 0, or -1 when it does not fit.
template <class T>
int store_integer(int64_t value, void *to)
{
    if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
        return -1;
    const auto narrowed = static_cast<T>(value);
    std::memcpy(to, &narrowed, sizeof narrowed);
    return 0;
}

// Whether `value` lies within [low, high]; NaN lies within no range.
bool within(double value, double low, double high) { return value >= low && value <= high; }

}  // namespace

extern "C" {

char *ZRstrconv(int flags, const char *from, char *to, int length)
{
    if (from == nullptr || to == nullptr || length < 0)
        return nullptr;
    const size_t room = static_cast<size_t>(length == 0 ? kDefaultLength : length);
    size_t size = strnlen(from, room - 1);
    if ((flags & kTrimBlanks) != 0)
        while (size > 0 && from[size - 1] == ' ')
            --size;
    for (size_t i = 0; i < size; ++i)
        to[i] = (flags & kLowerCase) != 0
                    ? static_cast<char>(std::tolower(static_cast<unsigned char>(from[i])))
                    : from[i];
    to[size] = '\0';
    return to;
}

int ZRconvert(void *from, void *to, int from_type, int from_length, int to_type, int to_length)
{
    if (from == nullptr || to == nullptr)
        return -1;
    Number number;
    if (!read_number(from, from_type, from_length, number))
        return -1;
    if (from_type == to_type && from_length == to_length) {
        std::memcpy(to, from, static_cast<size_t>(to_length));
        return 0;
    }
    if (to_type == DB_FLT_TYPE) {
        const double value = number.is_float ? number.real : static_cast<double>(number.integer);
        if (to_length == 8) {
            std::memcpy(to, &value, 8);
            return 0;
        }
        if (to_length != 4)
            return -1;
        const auto narrowed = static_cast<float>(value);
        if (!std::isfinite(narrowed))   // only an 8-byte float can fail to fit
            return -1;
        std::memcpy(to, &narrowed, 4);
        return 0;
    }
    if (to_type != DB_INT_TYPE)
        return -1;
    int64_t value = number.integer;
    if (number.is_float) {
        if (!within(number.real, -2147483648.0, 2147483647.0))
            return -1;
        value = static_cast<int64_t>(std::trunc(number.real));
    }
    switch (to_length) {
    case 1: return store_integer<int8_t>(value, to);
    case 2: return store_integer<int16_t>(value, to);
    case 4: return store_integer<int32_t>(value, to);
    default:
        return -1;
    }
}

int ZRdml(void) { return 0; }
int ZRfeddb(void) { return 0; }
int ZRfePrepare(void) { return -1; }
int ZRfeDescribe(void) { return -1; }

}  // extern "C"
