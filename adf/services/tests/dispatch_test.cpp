// The dispatchers' own rules: unknown datatypes, empty slots reported with
// the service and the datatype, the nullable rules of the key, histogram,
// segment and transform services, and the base views slot routines get.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/started_facility.h"

namespace {

// Calls the adc services directly and checks what they settle before, or instead of, a datatype's
// slot routine. Two tests put a recording routine into a slot; it copies what it receives into a
// global, which the test reads after the call. Each error code is read right after its call,
// before another failure can replace it.
class Dispatch : public StartedFacility {};

TEST_F(Dispatch, ReportsAnEmptySlotWithTheServiceAndTheDatatype)
{
    Value boolean(DB_BOO_TYPE, 4);
    int32_t length = 0;
    EXPECT_EQ(adc_klen(cb(), 0, &boolean.dv, &length), E_DB_ERROR);
    EXPECT_EQ(code(), 0x22050);
    EXPECT_NE(s.text().find("adc_klen"), std::string::npos) << s.text();
    // The blanks keep the 1 from matching inside a longer number in the message.
    EXPECT_NE(s.text().find(" 1 "), std::string::npos) << s.text();

    Value lvarchar(DB_LVCH_TYPE, 32);
    Value hist(DB_CHA_TYPE, 8);
    EXPECT_EQ(adc_hmin(cb(), &lvarchar.dv, &hist.dv), E_DB_ERROR);
    EXPECT_EQ(code(), 0x22050);
    // Null pointers will do here, because the empty slot is refused before they are used.
    EXPECT_EQ(adc_compr(cb(), &hist.dv, nullptr, nullptr, nullptr), E_DB_ERROR);
    EXPECT_EQ(code(), 0x22050);
}

TEST_F(Dispatch, SettlesNullsOfTheKeyAndHistogramServices)
{
    Value null = integer(0).nullable(true);
    int32_t length = 0;
    ASSERT_EQ(adc_klen(cb(), 0, &null.dv, &length), E_DB_OK);
    EXPECT_EQ(length, 5);

    char text[8];
    std::memset(text, 'x', sizeof text);
    length = 0;
    ASSERT_EQ(adc_kcvt(cb(), 0, &null.dv, text, &length), E_DB_OK);
    EXPECT_EQ(length, 5);
    // The 5 bytes are "null" and its zero byte; the three x's behind them must stay untouched.
    EXPECT_EQ(std::memcmp(text, "null\0xxx", sizeof text), 0);

    Value hist(DB_INT_TYPE, 4);
    EXPECT_EQ(adc_helem(cb(), &null.dv, &hist.dv), E_DB_ERROR);
    EXPECT_EQ(code(), 0x21050);
}

// Records what the histogram-minimum slot of integers receives.
DB_DATA_VALUE g_received{};
DB_STATUS record_hmin(ADF_CB *, DB_DATA_VALUE *dv, DB_DATA_VALUE *)
{
    g_received = *dv;
    return E_DB_OK;
}

TEST_F(Dispatch, GivesTheHistogramBoundsTheBaseTypeOnly)
{
    entry(DB_INT_TYPE).adi_dt_func[ADI_SLOT_HMIN].dv2 = record_hmin;
    Value value = integer(7).nullable();
    Value hist(DB_INT_TYPE, 4);
    ASSERT_EQ(adc_hmin(cb(), &value.dv, &hist.dv), E_DB_OK);
    // The routine gets no data pointer, and the 5-byte nullable integer arrives as its 4-byte
    // positive type.
    EXPECT_EQ(g_received.db_data, nullptr);
    EXPECT_EQ(g_received.db_length, 4);
    EXPECT_EQ(g_received.db_datatype, DB_INT_TYPE);

    // The histogram's type is checked too, even though the value's type has a routine.
    Value unknown_hist(200, 4);
    EXPECT_EQ(adc_hmin(cb(), &value.dv, &unknown_hist.dv), E_DB_ERROR);
    EXPECT_EQ(code(), 0x22004);
}

TEST_F(Dispatch, LetsOnlyLongTypesSetSegmentLengths)
{
    DB_DATA_VALUE segment{nullptr, 77, DB_VCH_TYPE, 0};
    EXPECT_EQ(adc_seglen(cb(), DB_LVCH_TYPE, &segment), E_DB_OK);
    EXPECT_EQ(adc_seglen(cb(), -DB_LVCH_TYPE, &segment), E_DB_OK);
    // Success leaves the caller's length of 77 as it was, for the nullable id as well.
    EXPECT_EQ(segment.db_length, 77);
    EXPECT_EQ(adc_seglen(cb(), DB_INT_TYPE, &segment), E_DB_ERROR);
    EXPECT_EQ(code(), 0x22004);
}

DB_DT_ID g_transformed_type = 0;
DB_STATUS record_xform(ADF_CB *, ADU_LONG_WORK *work)
{
    g_transformed_type = work->adw_lotype;
    return E_DB_OK;
}

TEST_F(Dispatch, RunsTransformsOfLongTypesOnThePositiveId)
{
    entry(DB_LVCH_TYPE).adi_dt_func[ADI_SLOT_XFORM].xform = record_xform;
    ADU_LONG_WORK work{};
    work.adw_lotype = -DB_LVCH_TYPE;
    ASSERT_EQ(adc_xform(cb(), &work), E_DB_OK);
    EXPECT_EQ(g_transformed_type, DB_LVCH_TYPE);
    // The routine saw the positive id, yet the caller's work block must still hold the negative
    // one afterwards.
    EXPECT_EQ(work.adw_lotype, -DB_LVCH_TYPE);

    for (const DB_DT_ID type : {DB_DT_ID{DB_INT_TYPE}, DB_DT_ID{200}}) {
        work.adw_lotype = type;
        EXPECT_EQ(adc_xform(cb(), &work), E_DB_ERROR);
        EXPECT_EQ(code(), 0x22004);
    }
}

}  // namespace
