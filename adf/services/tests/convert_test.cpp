// Conversion between datatypes and the default check: coercion instances by
// datatype pair, instance entries by id, nulls into nullable and
// non-nullable targets, coercions with work areas, and whether defaults fit
// their columns. The coercion routines here are the tests' own, installed
// in a copy of the lookup table of the test's server block.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "tests/started_facility.h"
#include "value_access.h"

namespace {

// Drives the coercion lookup, adc_cvinto and adc_defchk with small routines installed under chosen
// instance ids. Conversion builds its table copy after the base fixture has started, and install()
// replaces a routine in it, so a test installs before it converts. DefaultCheck adds three numeric
// routines and sets both session modes to failing values. The named routines note the modes they
// see in two globals, from which a test learns that a routine ran and under which modes.
constexpr int16_t kIntToFloat = 213;
constexpr int16_t kFloatToFloat = 230;
constexpr int16_t kIntToInt = 231;

// The modes a test routine found while it ran.
int16_t g_math_mode = 0;
// Both globals are zeroed before each default case, so a value left at zero means that none of the
// noting routines ran.
int16_t g_truncation_mode = 0;

// Called first in each routine, so the modes are noted even when the routine then fails.
void note_modes(const ADF_CB *cb)
{
    g_math_mode = cb->adf_exmathopt;
    g_truncation_mode = cb->adf_strtrunc_opt;
}

// The target's length picks the format: 4 bytes for a float4, and any other length is written as 8
// bytes, so the target must have room for them.
void write_float(DB_DATA_VALUE *into, double value)
{
    if (into->db_length == 4) {
        // Casting a double beyond the float range is undefined in C++, so such values become a
        // signed infinity by hand: 1e39 gives +infinity, while -2e38 is in range and takes the
        // cast.
        const float narrow = std::fabs(value) > FLT_MAX
                                 ? std::copysign(std::numeric_limits<float>::infinity(), value)
                                 : static_cast<float>(value);
        std::memcpy(into->db_data, &narrow, 4);
    } else {
        std::memcpy(into->db_data, &value, 8);
    }
}

// A float4 widens to double exactly, so 1.5f reads back as 1.5.
double read_float(const DB_DATA_VALUE *from)
{
    if (from->db_length == 4) {
        float v;
        std::memcpy(&v, from->db_data, 4);
        return v;
    }
    double v;
    std::memcpy(&v, from->db_data, 8);
    return v;
}

DB_STATUS int_to_float(ADF_CB *cb, DB_DATA_VALUE *from, DB_DATA_VALUE *into)
{
    note_modes(cb);
    int32_t v = 0;
    // A length that read_int does not take ends here, before anything is written to the target.
    if (!adf::read_int(from->db_data, from->db_length, &v))
        return adu_error(cb, E_AD2005_BAD_LENGTH, 0);
    write_float(into, v);
    return E_DB_OK;
}

// Loss is not reported: 1e39 into a float4 becomes infinity with E_DB_OK, so the 0x21090 expected
// for that case has to come from adc_defchk itself.
DB_STATUS float_to_float(ADF_CB *cb, DB_DATA_VALUE *from, DB_DATA_VALUE *into)
{
    note_modes(cb);
    write_float(into, read_float(from));
    return E_DB_OK;
}

// Keeps the low bytes, as a narrowing integer move does.
DB_STATUS int_to_int(ADF_CB *cb, DB_DATA_VALUE *from, DB_DATA_VALUE *into)
{
    note_modes(cb);
    int32_t v = 0;
    if (!adf::read_int(from->db_data, from->db_length, &v))
        return adu_error(cb, E_AD2005_BAD_LENGTH, 0);
    // On a little-endian machine the low bytes come first: 70000 is 0x11170, so a 2-byte target
    // gets 0x1170, which is 4464. The target may be at most 4 bytes long, or the copy would read
    // past v.
    std::memcpy(into->db_data, &v, static_cast<std::size_t>(into->db_length));
    return E_DB_OK;
}

// Serves two purposes: a conversion that still succeeds proves the routine was not called, and one
// that fails shows how the caller treats an error from the routine.
DB_STATUS failing(ADF_CB *cb, DB_DATA_VALUE *, DB_DATA_VALUE *)
{
    note_modes(cb);
    return adu_error(cb, E_AD1121_INTOVF_ERROR, 0);
}

// Keeps the descriptor, not the bytes. After the call the tests look only at its address and
// length, since the area need not outlive the conversion.
DB_DATA_VALUE g_work{};
DB_STATUS int_to_float_with_work(ADF_CB *cb, DB_DATA_VALUE *from, DB_DATA_VALUE *work,
                                 DB_DATA_VALUE *into)
{
    g_work = *work;
    // Fills every byte the descriptor claims, so an area smaller than its stated length would be
    // overrun here instead of passing unnoticed.
    std::memset(work->db_data, 0x5A, static_cast<std::size_t>(work->db_length));
    return int_to_float(cb, from, into);
}

class Conversion : public StartedFacility {
protected:
    void SetUp() override
    {
        StartedFacility::SetUp();
        // The copy is made from the base fixture's block, so the base set-up has to come first.
        tables = std::make_unique<TestTables>(block.get());
    }
    // Takes routines with a source and a target only; one that also needs a work area is set
    // through dv3 instead.
    void install(int16_t fiid, decltype(ADI_ROUTINE::dv2) routine)
    {
        tables->set_routine(fiid, {.dv2 = routine});
    }
    std::unique_ptr<TestTables> tables;
};

TEST_F(Conversion, FindsCoercionInstancesByDatatypePair)
{
    struct Pair {
        DB_DT_ID from, into;
        int32_t code;
        int16_t fiid;
    };
    // A negative id is the nullable form, and -3 into 3 finds the same instance as 3 into 3. Known
    // types without a coercion give 0x22009, while type 200 gives 0x22004 on either side.
    const Pair pairs[] = {
        {3, 3, 0, 233},       {-3, 3, 0, 233},      {30, 31, 0, kIntToFloat},
        {30, 3, 0x22009, 0},  {30, 200, 0x22004, 0}, {200, 30, 0x22004, 0},
        {DB_BOO_TYPE, 30, 0x22009, 0},
    };
    for (const Pair &p : pairs) {
        SCOPED_TRACE(::testing::Message() << p.from << " into " << p.into);
        // No case expects -5, so a lookup that reports success without setting the id fails the
        // test.
        int16_t fiid = -5;
        const DB_STATUS status = adi_ficoerce(cb(), p.from, p.into, &fiid);
        if (p.code == 0) {
            EXPECT_EQ(status, E_DB_OK);
            EXPECT_EQ(fiid, p.fiid);
        } else {
            EXPECT_EQ(status, E_DB_ERROR);
            EXPECT_EQ(code(), p.code);
        }
    }
}

TEST_F(Conversion, DescribesInstancesByTheirIds)
{
    const ADI_FI_ENTRY *fi = nullptr;
    ASSERT_EQ(adi_fidesc(cb(), 50, &fi), E_DB_OK);
    ASSERT_NE(fi, nullptr);
    EXPECT_EQ(fi->adi_finstid, 50);
    EXPECT_EQ(fi->adi_fiopid, ADI_ADD_OP);
    EXPECT_EQ(fi->adi_dt[0], DB_INT_TYPE);
    EXPECT_EQ(fi->adi_dt[1], DB_INT_TYPE);
    for (int16_t fiid : {433, -1, 971, 16383}) {
        SCOPED_TRACE(fiid);
        // Starts from the table's address, so the null expected below must have been written by
        // the failing call.
        fi = Adi_fis;
        EXPECT_EQ(adi_fidesc(cb(), fiid, &fi), E_DB_ERROR);
        EXPECT_EQ(code(), 0x22010);
        EXPECT_EQ(fi, nullptr);
    }
}

TEST_F(Conversion, SettlesNullsBeforeTheRoutine)
{
    // With a routine that can only fail, success below means that the null was settled without
    // calling it.
    install(kIntToFloat, failing);
    Value null = integer(0).nullable(true);
    Value into = number(DB_FLT_TYPE, 1.0).nullable();
    ASSERT_EQ(adc_cvinto(cb(), &null.dv, &into.dv), E_DB_OK);
    // last() reads the trailing null byte, 1 for a null. The value bytes in front of it keep their
    // old 1.0.
    EXPECT_EQ(into.last(), 1);
    EXPECT_EQ(into.as<double>(), 1.0);

    // A target without a null byte cannot hold the null, so the same source is refused.
    Value plain = number(DB_FLT_TYPE, 1.0);
    EXPECT_EQ(adc_cvinto(cb(), &null.dv, &plain.dv), E_DB_ERROR);
    EXPECT_EQ(code(), 0x21012);
}

TEST_F(Conversion, RefusesWhatCannotBeCoerced)
{
    Value day(DB_DTE_TYPE, 12);
    Value whole = integer(0);
    EXPECT_EQ(adc_cvinto(cb(), &day.dv, &whole.dv), E_DB_ERROR);
    EXPECT_EQ(code(), 0x22009);
    Value unknown(200, 4);
    EXPECT_EQ(adc_cvinto(cb(), &whole.dv, &unknown.dv), E_DB_ERROR);
    EXPECT_EQ(code(), 0x22004);
}

TEST_F(Conversion, ConvertsThroughTheCoercionRoutine)
{
    install(kIntToFloat, int_to_float);
    Value from = integer(7, 2).nullable();
    // The target starts out as null, so the conversion has to clear the null byte as well as write
    // the 7.
    Value into = number(DB_FLT_TYPE, 0.0).nullable(true);
    ASSERT_EQ(adc_cvinto(cb(), &from.dv, &into.dv), E_DB_OK);
    EXPECT_EQ(into.as<double>(), 7.0);
    EXPECT_EQ(into.last(), 0);

    // The 0.0f makes a 4-byte target, so the same instance must now produce a float4.
    Value narrow = number(DB_FLT_TYPE, 0.0f);
    ASSERT_EQ(adc_cvinto(cb(), &from.dv, &narrow.dv), E_DB_OK);
    EXPECT_EQ(narrow.as<float>(), 7.0f);
}

TEST_F(Conversion, LeavesTheNullByteWhenTheRoutineFails)
{
    install(kIntToFloat, failing);
    Value from = integer(7).nullable();
    // Starts as null and must end as null: a failed conversion may not make the target look like a
    // value.
    Value into = number(DB_FLT_TYPE, 0.0).nullable(true);
    EXPECT_EQ(adc_cvinto(cb(), &from.dv, &into.dv), E_DB_ERROR);
    EXPECT_EQ(code(), 0x21121);
    EXPECT_EQ(into.last(), 1);
}

TEST_F(Conversion, GivesWorkAreasOnItsStack)
{
    ADI_FI_ENTRY &fi = tables->instance(kIntToFloat);
    fi.adi_fiflags |= ADI_F4_WORKSPACE;
    tables->set_routine(kIntToFloat, {.dv3 = int_to_float_with_work});
    // There are two sizes, and the boundary is exact: 2048 still gets the small area, 2049 already
    // the large one. Asking for 0 still gives 2048 bytes.
    const std::pair<int32_t, int32_t> sizes[] = {{0, 2048}, {2048, 2048}, {2049, 4096}, {4096, 4096}};
    for (const auto &[asked, given] : sizes) {
        SCOPED_TRACE(asked);
        fi.adi_agwsdv_len = asked;
        // Cleared in each round, so an area noted in the round before cannot satisfy the checks.
        g_work = {};
        Value from = integer(3);
        Value into = number(DB_FLT_TYPE, 0.0);
        ASSERT_EQ(adc_cvinto(cb(), &from.dv, &into.dv), E_DB_OK);
        EXPECT_EQ(into.as<double>(), 3.0);
        ASSERT_NE(g_work.db_data, nullptr);
        EXPECT_EQ(g_work.db_length, given);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(g_work.db_data) % alignof(std::max_align_t), 0u);
    }

    // One byte more than the largest area is refused, and the target's null byte stays set.
    fi.adi_agwsdv_len = 4097;
    Value from = integer(3).nullable();
    Value into = number(DB_FLT_TYPE, 0.0).nullable(true);
    EXPECT_EQ(adc_cvinto(cb(), &from.dv, &into.dv), E_DB_ERROR);
    EXPECT_EQ(code(), 0x27012);
    EXPECT_EQ(into.last(), 1);
}

class DefaultCheck : public Conversion {
protected:
    void SetUp() override
    {
        Conversion::SetUp();
        install(kIntToFloat, int_to_float);
        install(kFloatToFloat, float_to_float);
        install(kIntToInt, int_to_int);
        // These differ from the quiet modes the routines are to see, so both the switch and the
        // return to the session's own modes are visible.
        s.cb.adf_exmathopt = ADX_ERR_MATHEX;
        s.cb.adf_strtrunc_opt = ADF_STRTRUNC_FAIL;
    }
    // The session's modes are as the test set them, whatever happened.
    void expect_modes_kept()
    {
        EXPECT_EQ(s.cb.adf_exmathopt, ADX_ERR_MATHEX);
        EXPECT_EQ(s.cb.adf_strtrunc_opt, ADF_STRTRUNC_FAIL);
    }
};

struct DefaultCase {
    const char *what;
    Value default_value;
    Value column;
    int32_t code;     // 0: fits
    bool converted;   // a routine ran, under quiet modes
};

TEST_F(DefaultCheck, TellsWhetherADefaultFitsItsColumn)
{
    // 1e39 is above the float4 maximum of about 3.4e38 and 1e-40 is below its smallest normal
    // value, but -2e38 fits. Equal type and length need no routine, so 1e39 into float8 passes
    // unconverted, whereas float4 into float8 runs one. 300 survives the cut to 2 bytes, but 70000
    // does not.
    const DefaultCase cases[] = {
        {"integer 5 into an integer", integer(5), integer(0), 0, false},
        {"integer 0 into float4", integer(0), number(DB_FLT_TYPE, 9.0f), 0, true},
        {"integer 3 into nullable float4", integer(3), number(DB_FLT_TYPE, 9.0f).nullable(true), 0,
         true},
        {"a null into nullable float4", integer(0).nullable(true),
         number(DB_FLT_TYPE, 9.0f).nullable(), 0, false},
        {"float8 1e-40 into float4", number(DB_FLT_TYPE, 1e-40), number(DB_FLT_TYPE, 0.0f),
         0x21090, true},
        {"float8 1e39 into float4", number(DB_FLT_TYPE, 1e39), number(DB_FLT_TYPE, 0.0f), 0x21090,
         true},
        {"float8 -2e38 into float4", number(DB_FLT_TYPE, -2e38), number(DB_FLT_TYPE, 0.0f), 0,
         true},
        {"float8 1e39 into float8", number(DB_FLT_TYPE, 1e39), number(DB_FLT_TYPE, 0.0), 0, false},
        {"float4 into float8", number(DB_FLT_TYPE, 1.5f), number(DB_FLT_TYPE, 0.0), 0, true},
        {"integer 300 into int2", integer(300), integer(0, 2), 0, true},
        {"integer 70000 into int2", integer(70000), integer(0, 2), 0x21090, true},
        {"a date into char", Value(DB_DTE_TYPE, 12), Value(DB_CHA_TYPE, 25), 0x21090, false},
        {"an integer into a date", integer(1), Value(DB_DTE_TYPE, 12), 0x22009, false},
    };
    for (const DefaultCase &c : cases) {
        SCOPED_TRACE(c.what);
        Value d = c.default_value, col = c.column;
        g_math_mode = g_truncation_mode = 0;
        const DB_STATUS status = adc_defchk(cb(), &d.dv, &col.dv);
        if (c.code == 0) {
            EXPECT_EQ(status, E_DB_OK);
        } else {
            EXPECT_EQ(status, E_DB_ERROR);
            EXPECT_EQ(code(), c.code);
        }
        if (c.converted) {
            EXPECT_EQ(g_math_mode, ADX_IGN_MATHEX);
            EXPECT_EQ(g_truncation_mode, 1);
        } else {
            // Says only that no noting routine ran; a routine from elsewhere in the table leaves
            // no mark here.
            EXPECT_EQ(g_math_mode, 0);
        }
        expect_modes_kept();
    }
}

TEST_F(DefaultCheck, RestoresTheModesWhenTheConversionFails)
{
    install(kIntToFloat, failing);
    Value d = integer(1), col = number(DB_FLT_TYPE, 0.0);
    EXPECT_EQ(adc_defchk(cb(), &d.dv, &col.dv), E_DB_ERROR);
    // The routine's own error comes through, not the 0x21090 of a default that does not fit.
    EXPECT_EQ(code(), 0x21121);
    expect_modes_kept();
}

TEST_F(DefaultCheck, RefusesADefaultLongerThanItsWorkArea)
{
    int16_t fiid = 0;
    ASSERT_EQ(adi_ficoerce(cb(), DB_CHA_TYPE, DB_VCH_TYPE, &fiid), E_DB_OK);
    // Reports success without writing anything, so the refusal below cannot come from the routine.
    install(fiid, [](ADF_CB *, DB_DATA_VALUE *, DB_DATA_VALUE *) { return E_DB_OK; });
    // A varchar's length includes its 2 count bytes: 4098 leaves room for 4096 characters, 9 fewer
    // than the default has.
    Value d(DB_CHA_TYPE, 4105, 'a'), col(DB_VCH_TYPE, 4098);
    EXPECT_EQ(adc_defchk(cb(), &d.dv, &col.dv), E_DB_ERROR);
    EXPECT_EQ(code(), 0x21090);
    expect_modes_kept();
}

}  // namespace
