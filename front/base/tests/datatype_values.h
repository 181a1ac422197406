/* What the tests of the front end's datatype layer share: values that own
 * exactly their bytes (so that the sanitizer build catches any access
 * beyond them), built as numbers, fixed or varying strings, in their
 * nullable form when asked, and the front end's session block with its
 * error block cleared. */
#ifndef FRONT_BASE_TESTS_DATATYPE_VALUES_H
#define FRONT_BASE_TESTS_DATATYPE_VALUES_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "adf.h"
#include "fe_session.h"

struct Value {
    std::vector<unsigned char> bytes;
    DB_DATA_VALUE dv{};

    Value(DB_DT_ID type, std::vector<unsigned char> data, int16_t prec = 0) : bytes(std::move(data))
    {
        dv = {bytes.data(), static_cast<int32_t>(bytes.size()), type, prec};
    }
    Value(DB_DT_ID type, int32_t length, unsigned char fill = 0, int16_t prec = 0)
        : Value(type, std::vector<unsigned char>(static_cast<std::size_t>(length), fill), prec)
    {
    }
    Value(const Value &other) : Value(other.dv.db_datatype, other.bytes, other.dv.db_prec) {}
    Value &operator=(const Value &) = delete;

    // The nullable form: a null byte (1 for null, else 0) after the bytes.
    Value nullable(bool null = false) const
    {
        std::vector<unsigned char> data = bytes;
        data.push_back(null ? 1 : 0);
        return Value(static_cast<DB_DT_ID>(-dv.db_datatype), std::move(data), dv.db_prec);
    }

    unsigned char null_byte() const { return bytes.back(); }

    template <class T>
    T as() const
    {
        T v;
        std::memcpy(&v, bytes.data(), sizeof v);
        return v;
    }

    // The characters of a fixed string, or those behind a varying one's count.
    std::string text() const { return std::string(bytes.begin(), bytes.end()); }
    uint16_t count() const { return as<uint16_t>(); }
    std::string counted_text() const
    {
        return std::string(bytes.begin() + 2, bytes.begin() + 2 + count());
    }
};

template <class T>
Value number(DB_DT_ID type, T v)
{
    std::vector<unsigned char> data(sizeof v);
    std::memcpy(data.data(), &v, sizeof v);
    return Value(type, std::move(data));
}

inline Value i1(int8_t v) { return number(DB_INT_TYPE, v); }
inline Value i2(int16_t v) { return number(DB_INT_TYPE, v); }
inline Value i4(int32_t v) { return number(DB_INT_TYPE, v); }
inline Value f4(float v) { return number(DB_FLT_TYPE, v); }
inline Value f8(double v) { return number(DB_FLT_TYPE, v); }

inline Value fixed(DB_DT_ID type, std::string_view text)
{
    return Value(type, std::vector<unsigned char>(text.begin(), text.end()));
}

// A varying value: a 2-byte count, then the text, in a buffer of `length`
// bytes (the count and the text when -1); `count` overrides the count.
inline Value varying(DB_DT_ID type, std::string_view text, int32_t length = -1, int32_t count = -1)
{
    const auto size = static_cast<std::size_t>(length < 0 ? text.size() + 2 : length);
    std::vector<unsigned char> data(size, 0);
    const auto word = static_cast<uint16_t>(count < 0 ? text.size() : count);
    std::memcpy(data.data(), &word, 2);
    std::memcpy(data.data() + 2, text.data(), std::min(text.size(), size - 2));
    return Value(type, std::move(data));
}

/* The front end's session block, its error block cleared for each test,
 * and its query language and null string put back afterwards. */
class FrontEndSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        cb = FEadfcb();
        ASSERT_NE(cb, nullptr);
        saved_ = *cb;
        cb->adf_errcb.ad_errcode = 0;
        cb->adf_errcb.ad_emsglen = 0;
    }
    void TearDown() override
    {
        cb->adf_qlang = saved_.adf_qlang;
        cb->adf_nullstr = saved_.adf_nullstr;
        cb->adf_nullstr_len = saved_.adf_nullstr_len;
        cb->adf_exmathopt = saved_.adf_exmathopt;
    }

    int32_t code() const { return cb->adf_errcb.ad_errcode; }
    std::string message() const
    {
        return std::string(cb->adf_errcb.ad_errmsgp, static_cast<std::size_t>(cb->adf_errcb.ad_emsglen));
    }

    ADF_CB *cb = nullptr;

private:
    ADF_CB saved_{};
};

#endif
