// What the aggregate tests share: a started facility with one aggregate
// work block over a caller-owned work area, a run of begin, next per value
// and end, and values of the families the aggregates take.
#ifndef ADF_TESTS_AGGREGATE_FIXTURE_H
#define ADF_TESTS_AGGREGATE_FIXTURE_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "adf_routines.h"
#include "started_facility.h"

class Aggregates : public StartedFacility {
protected:
    // Begins the aggregate with a work area of the given size.
    DB_STATUS begin(int16_t id, int32_t area = 4098)
    {
        work = ADF_AG_WORK{};
        space.assign(static_cast<std::size_t>(area), 0);
        work.adf_agfi = id;
        work.adf_agwork.db_data = space.data();
        work.adf_agwork.db_length = area;
        return adf_agbegin(cb(), &work);
    }

    // Begins, takes every value and ends into the result; the first failing
    // status.
    DB_STATUS run(int16_t id, std::vector<Value> values, Value &result, int32_t area = 4098)
    {
        DB_STATUS st = begin(id, area);
        for (Value &v : values)
            if (st == E_DB_OK)
                st = adf_agnext(cb(), &v.dv, &work);
        return st == E_DB_OK ? adf_agend(cb(), &work, &result.dv) : st;
    }

    ADF_AG_WORK work{};
    std::vector<unsigned char> space;
};

inline Value money(double cents) { return number(DB_MNY_TYPE, cents); }
inline Value flt(double v) { return number(DB_FLT_TYPE, v); }
inline Value flt4(float v) { return number(DB_FLT_TYPE, v); }

inline Value date(uint8_t status, int16_t year, int16_t month, uint16_t days, int32_t ms)
{
    std::vector<unsigned char> b(12, 0);
    b[0] = status;
    std::memcpy(&b[2], &year, 2);
    std::memcpy(&b[4], &month, 2);
    std::memcpy(&b[6], &days, 2);
    std::memcpy(&b[8], &ms, 4);
    return Value(DB_DTE_TYPE, std::move(b));
}
inline Value interval_days(uint16_t days) { return date(0x12, 0, 0, days, 0); }
inline Value interval_ms(int32_t ms) { return date(0x22, 0, 0, 0, ms); }
inline Value day_1998(uint16_t day) { return date(0x01, 1998, 1, day, 0); }
inline Value empty_date() { return date(0, 0, 0, 0, 0); }

// A packed decimal of precision p and scale s from its text ("-12.50"),
// which has exactly s digits after the point (a zero may have any): the
// digits high to low, two a byte, the sign in the last half byte (0xC,
// 0xD negative).
inline Value decimal(std::string_view text, int p, int s)
{
    const bool negative = !text.empty() && text.front() == '-';
    std::vector<int> digits;
    for (const char c : text)
        if (c >= '0' && c <= '9')
            digits.push_back(c - '0');
    const auto size = static_cast<std::size_t>((p + 2) / 2);
    std::vector<unsigned char> b(size, 0);
    b.back() = negative ? 0xD : 0xC;
    // Half bytes counted from the left; the one after the last digit's is the sign's.
    auto half = static_cast<std::ptrdiff_t>(2 * size - 2);
    for (auto d = digits.rbegin(); d != digits.rend() && half >= 0; ++d, --half) {
        unsigned char &byte = b[static_cast<std::size_t>(half / 2)];
        byte |= static_cast<unsigned char>(half % 2 == 0 ? *d << 4 : *d);
    }
    return Value(DB_DEC_TYPE, std::move(b), static_cast<int16_t>(p * 256 + s));
}

#endif
