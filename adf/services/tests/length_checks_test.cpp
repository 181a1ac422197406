// Length checks: user lengths to internal lengths and back for every
// built-in datatype, the nullable form, and the defaults a failed check
// leaves in the result.
#include <gtest/gtest.h>

#include "tests/started_facility.h"

namespace {

// Directions for adc_lenchk: kUser gives a user length and asks for the internal one, kInternal
// asks for the way back.
constexpr int32_t kUser = 1;
constexpr int32_t kInternal = 0;

// One row of the table: the descriptor and direction given to adc_lenchk, then the code and result
// to expect. A negative type is the nullable form, whose internal length has one byte more.
struct LengthCase {
    const char *what;
    DB_DT_ID type;
    int32_t length;
    // For decimals this is precision * 256 + scale, so 1282 is (5,2). For bit types it counts the
    // bits used in the last byte.
    int16_t prec;
    int32_t user;
    // When false the call gets a null result pointer. Float precision 7 then fails, though with a
    // result it converts to 4 bytes.
    bool with_result;
    int32_t code;            // 0: success
    DB_DT_ID result_type;    // on failure: the defaults
    // The length in the opposite form from the input, for the defaults too: a refused varchar
    // leaves 3 for a user length (one character and the 2-byte count) but 1 for an internal
    // length.
    int32_t result_length;
    int16_t result_prec;
};

// Traced examples: a nullable varchar of 13 bytes loses the 2-byte count and the null byte and
// gives 10. bit(12) takes 2 bytes with 4 bits used in the last, and the way back is (2 - 1) * 8 +
// 4 = 12; bit varying needs 4 bytes more. Decimal precision 5 takes 5 / 2 + 1 = 3 bytes, so 4
// bytes are refused.
constexpr LengthCase kCases[] = {
    {"nullable char(10)", -20, 10, 0, kUser, true, 0, -20, 11, 0},
    {"nullable varchar of 13 bytes", -21, 13, 0, kInternal, true, 0, -21, 10, 0},
    {"char(10)", 20, 10, 0, kUser, true, 0, 20, 10, 0},
    {"varchar(10)", 21, 10, 0, kUser, true, 0, 21, 12, 0},
    {"varchar of the maximum", 21, 4096, 0, kUser, true, 0, 21, 4098, 0},
    {"varchar above the maximum", 21, 4097, 0, kUser, true, 0x22006, 21, 3, 0},
    {"varchar internal above the maximum", 21, 4099, 0, kInternal, true, 0x22005, 21, 1, 0},
    {"longtext(5000)", 41, 5000, 0, kUser, true, 0, 41, 5002, 0},
    {"decimal(5,2) in 3 bytes", 10, 3, 1282, kInternal, true, 0, 10, 3, 1282},
    {"decimal(5,2) user 3", 10, 3, 1282, kUser, true, 0, 10, 3, 1282},
    {"decimal(5,2) in 4 bytes", 10, 4, 1282, kInternal, true, 0x2200b, 10, 1, 256},
    {"decimal(5,6)", 10, 3, 1286, kInternal, true, 0x2200c, 10, 1, 256},
    {"decimal(32,0)", 10, 17, 32 * 256, kUser, true, 0x22006, 10, 1, 256},
    {"float precision 7", 31, 7, 0, kUser, true, 0, 31, 4, 0},
    {"float precision 8", 31, 8, 0, kUser, true, 0, 31, 8, 0},
    {"float precision 53", 31, 53, 0, kUser, true, 0, 31, 8, 0},
    {"float4", 31, 4, 0, kUser, true, 0, 31, 4, 0},
    {"float precision 54", 31, 54, 0, kUser, true, 0x22006, 31, 4, 0},
    {"float precision 0", 31, 0, 0, kUser, true, 0x22006, 31, 4, 0},
    {"float precision -1", 31, -1, 0, kUser, true, 0x22006, 31, 4, 0},
    {"float precision without a result", 31, 7, 0, kUser, false, 0x22005, 0, 0, 0},
    {"float of 7 bytes", 31, 7, 0, kInternal, true, 0x22005, 31, 4, 0},
    {"bit(12)", 14, 12, 0, kUser, true, 0, 14, 2, 4},
    {"bit of 2 bytes, precision 4", 14, 2, 4, kInternal, true, 0, 14, 12, 4},
    {"bit(16)", 14, 16, 0, kUser, true, 0, 14, 2, 8},
    {"bit(0)", 14, 0, 0, kUser, true, 0x22008, 14, 1, 1},
    {"bit(16065)", 14, 16065, 0, kUser, true, 0x22005, 14, 1, 1},
    {"bit varying(12)", 15, 12, 0, kUser, true, 0, 15, 6, 4},
    {"bit varying of 6 bytes, precision 4", 15, 6, 4, kInternal, true, 0, 15, 12, 4},
    {"char(0)", 20, 0, 0, kUser, true, 0x22008, 20, 1, 0},
    {"integer(3)", 30, 3, 0, kUser, true, 0x22006, 30, 2, 0},
    {"integer of 3 bytes", 30, 3, 0, kInternal, true, 0x22005, 30, 2, 0},
    {"integer(0)", 30, 0, 0, kUser, true, 0x22008, 30, 2, 0},
    {"date", 3, 0, 0, kUser, true, 0, 3, 12, 0},
    {"date(5)", 3, 5, 0, kUser, true, 0x22007, 3, 12, 0},
    {"date of 12 bytes", 3, 12, 0, kInternal, true, 0, 3, 0, 0},
    {"date of 11 bytes", 3, 11, 0, kInternal, true, 0x22005, 3, 0, 0},
    {"long varchar", 22, 0, 0, kUser, true, 0, 22, 32, 0},
    {"security label of 24", 60, 24, 0, kUser, true, 0, 60, 24, 0},
    {"security label(8)", 60, 8, 0, kUser, true, 0x22007, 60, 24, 0},
    {"security label of 23 bytes", 60, 23, 0, kInternal, true, 0x21098, 60, 0, 0},
    {"short security label", 61, 0, 0, kUser, true, 0, 61, 8, 0},
    {"boolean with a user length", 1, 4, 0, kUser, true, 0x29999, 1, 0, 0},
    {"boolean of 4 bytes", 1, 4, 0, kInternal, true, 0, 1, 0, 0},
    {"boolean of 3 bytes", 1, 3, 0, kInternal, true, 0x22005, 1, 0, 0},
    {"nullable decimal that fails", -10, 5, 1282, kInternal, true, 0x2200b, 10, 1, 256},
};

class LengthChecks : public StartedFacility {};

TEST_F(LengthChecks, GiveTheOtherFormOrTheDefaults)
{
    for (const LengthCase &c : kCases) {
        SCOPED_TRACE(c.what);
        DB_DATA_VALUE dv{nullptr, c.length, c.type, c.prec};
        // Start values that no row expects, so a field adc_lenchk leaves unwritten fails the
        // comparison below.
        DB_DATA_VALUE result{nullptr, -77, 99, 99};
        const DB_STATUS status = adc_lenchk(cb(), c.user, &dv, c.with_result ? &result : nullptr);
        if (c.code == 0) {
            EXPECT_EQ(status, E_DB_OK);
        } else {
            // The rows hold no status, so any failing severity is accepted and the error code
            // tells the refusals apart.
            EXPECT_TRUE(DB_FAILURE_MACRO(status));
            EXPECT_EQ(code(), c.code);
        }
        if (c.with_result) {
            EXPECT_EQ(result.db_datatype, c.result_type);
            EXPECT_EQ(result.db_length, c.result_length);
            EXPECT_EQ(result.db_prec, c.result_prec);
        }
    }
}

TEST_F(LengthChecks, RefuseAnUnknownDatatype)
{
    DB_DATA_VALUE dv{nullptr, 4, 200, 0};
    DB_DATA_VALUE result{nullptr, -77, 99, 99};
    EXPECT_EQ(adc_lenchk(cb(), kUser, &dv, &result), E_DB_ERROR);
    EXPECT_EQ(code(), 0x22004);
    // For an unknown datatype no defaults are written: the result keeps its start value, unlike
    // after the failed checks in the table.
    EXPECT_EQ(result.db_length, -77);
}

TEST_F(LengthChecks, UseTheSessionsMaximumStringLength)
{
    // The limit comes from the session's control block: 101 is refused, while 100, the limit
    // itself, passes. This type has no count, so internal and user length are equal.
    s.cb.adf_maxstring = 100;
    DB_DATA_VALUE dv{nullptr, 101, DB_CHR_TYPE, 0};
    DB_DATA_VALUE result{};
    EXPECT_EQ(adc_lenchk(cb(), kUser, &dv, &result), E_DB_ERROR);
    EXPECT_EQ(code(), 0x22006);
    dv.db_length = 100;
    EXPECT_EQ(adc_lenchk(cb(), kUser, &dv, &result), E_DB_OK);
    EXPECT_EQ(result.db_length, 100);
}

TEST_F(LengthChecks, ReportADatatypeWithoutALengthRoutine)
{
    DB_DATA_VALUE dv{nullptr, 4, DB_QTXT_TYPE, 0};
    // The lack of a routine is reported even when there is no result to fill, and the message has
    // to name the called function.
    EXPECT_EQ(adc_lenchk(cb(), kUser, &dv, nullptr), E_DB_ERROR);
    EXPECT_EQ(code(), 0x22050);
    EXPECT_NE(s.text().find("adc_lenchk"), std::string::npos) << s.text();
    EXPECT_NE(s.text().find("40"), std::string::npos) << s.text();
}

}  // namespace
