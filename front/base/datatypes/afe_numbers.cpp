// The front end's fast conversion between numbers: 1-, 2- and 4-byte
// integers and 4- and 8-byte floats, without the facility's coercion
// tables. afe_cvinto takes this road for every integer or float source
// going into an integer or float target. Values may sit at any offset, so
// they are read and written with memcpy.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

#include "adf_errors.h"
#include "base/datatypes/afe_shared.h"
#include "fe_datatypes.h"

namespace {

constexpr int32_t kLargestNumber = 8;

// A number read at its own length, kept as a 32-bit integer or a double.
struct Number {
    bool is_float = false;
    int32_t integer = 0;
    double real = 0;
};

std::optional<Number> read_number(int32_t type, int32_t length, const void *data)
{
    Number n;
    if (type == DB_INT_TYPE) {
        switch (length) {
        case 1: { int8_t v; std::memcpy(&v, data, 1); n.integer = v; return n; }
        case 2: { int16_t v; std::memcpy(&v, data, 2); n.integer = v; return n; }
        case 4: { std::memcpy(&n.integer, data, 4); return n; }
        default: return std::nullopt;
        }
    }
    if (type == DB_FLT_TYPE) {
        n.is_float = true;
        if (length == 4) {
            float v;
            std::memcpy(&v, data, 4);
            n.real = v;
            return n;
        }
        if (length == 8) {
            std::memcpy(&n.real, data, 8);
            return n;
        }
    }
    return std::nullopt;
}

template <class T>
void store(void *data, T value)
{
    std::memcpy(data, &value, sizeof value);
}

// A double as a 4-byte float: values beyond the float range become the
// infinity of their sign (no range test, but no undefined cast either).
float narrow_to_float(double v)
{
    constexpr double kFloatMax = std::numeric_limits<float>::max();
    if (v > kFloatMax)
        return std::numeric_limits<float>::infinity();
    if (v < -kFloatMax)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}

bool fits(int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; }

}  // namespace

extern "C" DB_STATUS zrafCvtNum(ADF_CB *cb, DB_DT_ID source_type, int32_t source_length,
                                const void *source_data, DB_DT_ID target_type,
                                int32_t target_length, void *target_data)
{
    if (source_type == target_type && source_length == target_length && source_length > 0 &&
        source_length <= kLargestNumber) {
        std::memcpy(target_data, source_data, static_cast<std::size_t>(source_length));
        return E_DB_OK;
    }
    const std::optional<Number> read = read_number(source_type, source_length, source_data);
    if (!read || source_length > kLargestNumber || target_length > kLargestNumber)
        return afe::record_without_text(cb, E_AD2005_BAD_LENGTH);
    Number n = *read;

    if (target_type == DB_FLT_TYPE) {
        const double v = n.is_float ? n.real : static_cast<double>(n.integer);
        if (target_length == 8)
            store(target_data, v);
        else if (target_length == 4)
            store(target_data, narrow_to_float(v));
        else
            return afe::record_without_text(cb, E_AD2005_BAD_LENGTH);
        return E_DB_OK;
    }
    if (target_type != DB_INT_TYPE)
        return afe::record_without_text(cb, E_AD2005_BAD_LENGTH);

    if (n.is_float) {
        // Tested before the cast: a NaN or a double out of range has no
        // defined integer value.
        constexpr double kLow = std::numeric_limits<int32_t>::min();
        constexpr double kHigh = std::numeric_limits<int32_t>::max();
        if (!(n.real >= kLow && n.real <= kHigh))
            return afe::record_without_text(cb, E_AD0121_INTOVF_WARN);
        n.integer = static_cast<int32_t>(n.real);
    }
    switch (target_length) {
    case 4:
        store(target_data, n.integer);
        return E_DB_OK;
    case 2:
        if (!fits(n.integer, INT16_MIN, INT16_MAX))
            return afe::record_without_text(cb, E_AD0121_INTOVF_WARN);
        store(target_data, static_cast<int16_t>(n.integer));
        return E_DB_OK;
    case 1:
        if (!fits(n.integer, INT8_MIN, INT8_MAX))
            return afe::record_without_text(cb, E_AD0121_INTOVF_WARN);
        store(target_data, static_cast<int8_t>(n.integer));
        return E_DB_OK;
    default:
        return afe::record_without_text(cb, E_AD2005_BAD_LENGTH);
    }
}
