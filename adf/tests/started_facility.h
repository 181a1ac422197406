// What the tests of the per-datatype services share: a started facility with
// a session block set up as a front end sets one up, values that own exactly
// their bytes (so that the sanitizer build catches any access beyond them),
// and copies of the instance tables in which a test replaces routines.
#ifndef ADF_TESTS_STARTED_FACILITY_H
#define ADF_TESTS_STARTED_FACILITY_H

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "adf.h"
#include "adf_errors.h"
#include "adf_tables.h"
#include "facility_fixture.h"
#include "session_fixture.h"

class StartedFacility : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(block.start(), E_DB_OK);
        ADF_CB &c = s.cb;
        c.adf_srv_cb = block.get();
        std::strcpy(c.adf_mfmt_sign, "$");
        c.adf_mfmt_prec = 2;
        s.default_widths();
        c.adf_qlang = DB_DRAL;
        c.adf_maxstring = 4096;
        ASSERT_EQ(adg_init(&c), E_DB_OK);
    }

    ADF_CB *cb() { return &s.cb; }
    int32_t code() const { return s.err().ad_errcode; }

    // The run-time datatype entry of an id, whose slots a test may replace.
    ADI_DT_ENTRY &entry(DB_DT_ID id) { return *block->adf_dt_ptrs[id]; }

    ServerBlock block;
    TestSession s;
};

// A value that owns exactly its bytes.
struct Value {
    std::vector<unsigned char> bytes;
    DB_DATA_VALUE dv{};

    Value(DB_DT_ID type, std::vector<unsigned char> data, int16_t prec = 0)
        : bytes(std::move(data))
    {
        dv = {bytes.data(), static_cast<int32_t>(bytes.size()), type, prec};
    }
    Value(DB_DT_ID type, int32_t length, unsigned char fill = 0, int16_t prec = 0)
        : Value(type, std::vector<unsigned char>(static_cast<std::size_t>(length), fill), prec)
    {
    }
    Value(const Value &other) : Value(other.dv.db_datatype, other.bytes, other.dv.db_prec) {}
    Value &operator=(const Value &) = delete;

    unsigned char &last() { return bytes.back(); }

    // The nullable form: the null byte (0, or 1 for null) after the bytes.
    Value nullable(bool null = false) const
    {
        std::vector<unsigned char> data = bytes;
        data.push_back(null ? 1 : 0);
        return Value(static_cast<DB_DT_ID>(-dv.db_datatype), std::move(data), dv.db_prec);
    }

    template <class T>
    T as() const
    {
        T v;
        std::memcpy(&v, bytes.data(), sizeof v);
        return v;
    }
};

template <class T>
Value number(DB_DT_ID type, T v)
{
    std::vector<unsigned char> data(sizeof v);
    std::memcpy(data.data(), &v, sizeof v);
    return Value(type, std::move(data));
}

inline Value integer(int32_t v, int32_t length = 4)
{
    switch (length) {
    case 1:
        return number(DB_INT_TYPE, static_cast<int8_t>(v));
    case 2:
        return number(DB_INT_TYPE, static_cast<int16_t>(v));
    default:
        return number(DB_INT_TYPE, v);
    }
}

inline Value text_value(DB_DT_ID type, std::string_view text)
{
    return Value(type, std::vector<unsigned char>(text.begin(), text.end()));
}

// A varying value: a 2-byte count, then the text, in a buffer of the given
// length (at least the text's).
inline Value varying(DB_DT_ID type, std::string_view text, int32_t length = -1)
{
    const auto size = static_cast<std::size_t>(length < 0 ? text.size() + 2 : length);
    std::vector<unsigned char> data(size, 0);
    const auto count = static_cast<uint16_t>(text.size());
    std::memcpy(data.data(), &count, 2);
    std::memcpy(data.data() + 2, text.data(), text.size());
    return Value(type, std::move(data));
}

// Copies of the instance table and its lookup table, installed into a
// started server block, in which a test replaces routines and instance
// properties. The copies live as long as this object; the block must not
// outlive it.
class TestTables {
public:
    explicit TestTables(ADF_GLOBS *globs)
        : fis_(Adi_fis, Adi_fis + Adi_fis_size / sizeof(ADI_FI_ENTRY)),
          lookup_(Adi_fi_lkup, Adi_fi_lkup + Adi_fil_size / sizeof(ADI_FI_LKUP_ENTRY))
    {
        for (ADI_FI_LKUP_ENTRY &e : lookup_)
            if (e.adi_fi != nullptr)
                e.adi_fi = &fis_[static_cast<std::size_t>(e.adi_fi - Adi_fis)];
        globs->adf_fi_table = fis_.data();
        globs->adf_fil_table = lookup_.data();
    }

    void set_routine(int16_t fiid, ADI_ROUTINE routine) { lookup_[fiid].adi_func = routine; }

    ADI_FI_LKUP_ENTRY &lookup(int16_t fiid) { return lookup_[fiid]; }

    ADI_FI_ENTRY &instance(int16_t fiid)
    {
        return fis_[static_cast<std::size_t>(lookup_[fiid].adi_fi - fis_.data())];
    }

private:
    std::vector<ADI_FI_ENTRY> fis_;
    std::vector<ADI_FI_LKUP_ENTRY> lookup_;
};

// One instance call, checked against the direct call of its routine (the
// unary or the binary one).
using UnaryRoutine = DB_STATUS (*)(ADF_CB *, DB_DATA_VALUE *, DB_DATA_VALUE *);
using BinaryRoutine = DB_STATUS (*)(ADF_CB *, DB_DATA_VALUE *, DB_DATA_VALUE *, DB_DATA_VALUE *);
struct InstanceCall {
    int16_t id;
    UnaryRoutine unary;
    BinaryRoutine binary;
    Value a;
    Value b;
    Value result;
};

// Calls the instance through adf_func and its routine directly, on copies
// of the same values: the statuses, error codes and result bytes must be
// equal. Returns the status through adf_func.
inline DB_STATUS expect_lookup_matches_routine(TestSession &s, const InstanceCall &c)
{
    Value a = c.a;
    Value b = c.b;
    Value through = c.result;
    Value direct = c.result;
    ADF_FN_BLOCK fn{};
    fn.adf_fi_id = c.id;
    fn.adf_1_dv = a.dv;
    fn.adf_2_dv = b.dv;
    fn.adf_r_dv = through.dv;
    const DB_STATUS via_lookup = adf_func(&s.cb, &fn);
    const int32_t via_code = s.err().ad_errcode;
    const DB_STATUS called = c.unary != nullptr ? c.unary(&s.cb, &a.dv, &direct.dv)
                                                : c.binary(&s.cb, &a.dv, &b.dv, &direct.dv);
    EXPECT_EQ(via_lookup, called) << c.id;
    EXPECT_EQ(via_code, s.err().ad_errcode) << c.id;
    EXPECT_EQ(through.bytes, direct.bytes) << c.id;
    return via_lookup;
}

#endif
