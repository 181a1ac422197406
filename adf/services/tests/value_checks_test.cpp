// Value checks and empty values: which stored values each datatype accepts,
// what an empty value holds, and the null test and date kind.
#include <gtest/gtest.h>

#include <string>

#include "tests/started_facility.h"

namespace {

class ValueChecks : public StartedFacility {};

// A stored date: status, high day bits, year, month, low day bits, time.
Value date(uint8_t status, int16_t year, int16_t month, int32_t day, int32_t time = 0)
{
    std::vector<unsigned char> d(12, 0);
    d[0] = status;
    d[1] = static_cast<unsigned char>(day >> 16);
    std::memcpy(&d[2], &year, 2);
    std::memcpy(&d[4], &month, 2);
    const auto low = static_cast<uint16_t>(day & 0xFFFF);
    std::memcpy(&d[6], &low, 2);
    std::memcpy(&d[8], &time, 4);
    return Value(DB_DTE_TYPE, std::move(d));
}

// The first 4 bytes count bits, not bytes. A length of 6 leaves 2 bytes of room, that is 16 bits,
// so a count of 17 is too large.
Value bit_varying(int32_t bits, int32_t length)
{
    Value v(DB_VBIT_TYPE, length);
    std::memcpy(v.bytes.data(), &bits, 4);
    return v;
}

struct ValidityCase {
    std::string what;
    Value value;
    // Values that are wrong in themselves expect 0x21014, and lengths that do not suit the
    // datatype expect 0x22005.
    int32_t code;   // 0: valid
};

TEST_F(ValueChecks, AcceptOnlyValidValues)
{
    Value garbage_date = date(0xFF, 0, 0, 0);
    // Cases mostly come in pairs on either side of a limit. Status 0x01 marks an absolute date and
    // 0x02 an interval; 0x04 says that years are present, so 801 years are refused under 0x06 but
    // ignored under 0x12. Decimal(4) fills five of its six half bytes, and the spare first one
    // must be zero. Decimal(5) needs all six, so 2 bytes are too few.
    const ValidityCase cases[] = {
        {"a null date, whatever its bytes", garbage_date.nullable(true), 0},
        {"the empty date", date(0, 0, 0, 0), 0},
        {"31 January 2001", date(0x01, 2001, 1, 31), 0},
        {"31 February 2001", date(0x01, 2001, 2, 31), 0x21014},
        {"29 February 1900", date(0x01, 1900, 2, 29), 0x21014},
        {"29 February 2000", date(0x01, 2000, 2, 29), 0},
        {"day 0", date(0x01, 2000, 3, 0), 0x21014},
        {"year 1581", date(0x01, 1581, 6, 1), 0x21014},
        {"year 2382", date(0x01, 2382, 12, 31), 0},
        {"month 13", date(0x01, 2000, 13, 1), 0x21014},
        {"a status bit above 0x3F", date(0x41, 2000, 1, 1), 0x21014},
        {"an interval with no part", date(0x02, 0, 0, 0), 0x21014},
        {"absolute and interval at once", date(0x03, 2000, 1, 1), 0x21014},
        {"an interval of 800 years", date(0x06, 800, 0, 0), 0},
        {"an interval of 801 years", date(0x06, 801, 0, 0), 0x21014},
        {"an interval of 801 years not marked", date(0x12, 801, 0, 5), 0},
        {"a nullable valid date", date(0x01, 2000, 2, 29).nullable(), 0},
        {"a nullable invalid date", date(0x01, 2001, 2, 29).nullable(), 0x21014},
        {"a date of 11 bytes", Value(DB_DTE_TYPE, 11), 0x22005},
        {"money at its largest", number(DB_MNY_TYPE, 99999999999999.0), 0},
        {"money beyond its largest", number(DB_MNY_TYPE, 100000000000000.0), 0x21014},
        {"decimal(4) 0123+", Value(DB_DEC_TYPE, {0x01, 0x23, 0x4C}, DB_PREC_WORD(4, 0)), 0},
        {"decimal(4) with a high first half", Value(DB_DEC_TYPE, {0x10, 0x00, 0x0C}, DB_PREC_WORD(4, 0)),
         0x21014},
        {"decimal(4) with sign 5", Value(DB_DEC_TYPE, {0x01, 0x23, 0x45}, DB_PREC_WORD(4, 0)),
         0x21014},
        {"decimal(3) with a digit 10", Value(DB_DEC_TYPE, {0x1A, 0x2C}, DB_PREC_WORD(3, 0)),
         0x21014},
        {"decimal(5) in 2 bytes", Value(DB_DEC_TYPE, {0x12, 0x3C}, DB_PREC_WORD(5, 0)), 0x22005},
        {"bit varying holding its room", bit_varying(16, 6), 0},
        {"bit varying beyond its room", bit_varying(17, 6), 0x21014},
        {"bit varying with -1 bits", bit_varying(-1, 6), 0x21014},
        {"varchar of count 3 in 5 bytes", varying(DB_VCH_TYPE, "abc"), 0},
        {"varchar of count 4 in 5 bytes", Value(DB_VCH_TYPE, {4, 0, 'a', 'b', 'c'}), 0x21014},
        {"byte varying of count 4 in 5 bytes", Value(DB_VBYTE_TYPE, {4, 0, 1, 2, 3}), 0x21014},
        {"text without NUL", varying(DB_TXT_TYPE, "abc", 8), 0},
        {"text holding a NUL", varying(DB_TXT_TYPE, std::string("a\0c", 3)), 0x21014},
        {"c of letters", text_value(DB_CHR_TYPE, "ab c"), 0},
        {"c holding a tab", text_value(DB_CHR_TYPE, "a\tc"), 0x21014},
        {"char holding a tab", text_value(DB_CHA_TYPE, "a\tc"), 0},
        {"any integer", integer(-5), 0},
    };
    for (const ValidityCase &c : cases) {
        SCOPED_TRACE(c.what);
        // The cases are const while the check takes a pointer to a modifiable value, so each run
        // works on a copy.
        Value v = c.value;
        const DB_STATUS status = adc_valchk(cb(), &v.dv);
        if (c.code == 0) {
            EXPECT_EQ(status, E_DB_OK);
        } else {
            EXPECT_EQ(status, E_DB_ERROR);
            EXPECT_EQ(code(), c.code);
        }
    }
}

TEST_F(ValueChecks, ReportDatatypesWithoutAValueCheck)
{
    // These datatypes are known but have no value check, which gives a different code from the
    // unknown datatype 200 below.
    for (DB_DT_ID type : {DB_BOO_TYPE, DB_LTXT_TYPE}) {
        Value v(type, 4);
        EXPECT_EQ(adc_valchk(cb(), &v.dv), E_DB_ERROR);
        EXPECT_EQ(code(), 0x22050);
    }
    Value unknown(200, 4);
    EXPECT_EQ(adc_valchk(cb(), &unknown.dv), E_DB_ERROR);
    EXPECT_EQ(code(), 0x22004);
}

struct EmptyCase {
    const char *what;
    DB_DT_ID type;
    int32_t length;
    // A position that still holds 0xAB here is one that the routine must leave unwritten.
    std::vector<unsigned char> expected;   // the value's bytes after; prefilled with 0xAB
};

TEST_F(ValueChecks, MakeEmptyValues)
{
    constexpr unsigned char X = 0xAB;
    // A null long value has 1 in its first byte and zeros in the other 11. The nullable case is
    // these 12 bytes, 20 untouched ones and the null byte, 33 in all.
    const std::vector<unsigned char> long_null = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::vector<unsigned char> nullable_long_varchar = long_null;
    nullable_long_varchar.resize(32, X);
    nullable_long_varchar.push_back(1);
    // The long value that is empty but not null has 12 zero bytes at its start, and the remaining
    // 20 stay untouched.
    std::vector<unsigned char> long_byte(12, 0);
    long_byte.resize(32, X);
    // Nullable types become null and, apart from long varchar, have just their last byte written.
    // The others get a zero or blank value: decimal ends in 0x0C, a zero digit and the plus sign,
    // and varying types have only their count cleared.
    const EmptyCase cases[] = {
        {"nullable long varchar", -22, 33, nullable_long_varchar},
        {"nullable integer", -30, 5, {X, X, X, X, 1}},
        {"nullable boolean", -1, 5, {X, X, X, X, 1}},
        {"decimal", 10, 3, {0, 0, 0x0C}},
        {"date", 3, 12, std::vector<unsigned char>(12, 0)},
        {"money", 5, 8, std::vector<unsigned char>(8, 0)},
        {"char", 20, 3, {' ', ' ', ' '}},
        {"c", 32, 2, {' ', ' '}},
        {"varchar", 21, 5, {0, 0, X, X, X}},
        {"bit varying", 15, 6, {0, 0, 0, 0, X, X}},
        {"byte", 23, 2, {0, 0}},
        {"long byte", 25, 32, long_byte},
        {"integer of 2 bytes", 30, 2, {0, 0}},
        {"float of 4 bytes", 31, 4, {0, 0, 0, 0}},
        {"security label", 60, 24, std::vector<unsigned char>(24, 0)},
    };
    for (const EmptyCase &c : cases) {
        SCOPED_TRACE(c.what);
        Value v(c.type, c.length, X);
        ASSERT_EQ(adc_getempty(cb(), &v.dv), E_DB_OK);
        EXPECT_EQ(v.bytes, c.expected);
    }
}

TEST_F(ValueChecks, RefuseEmptyValuesOfImpossibleLengthsWritingNothing)
{
    struct Refusal {
        const char *what;
        DB_DT_ID type;
        int32_t length;
        int32_t code;
    };
    // Boolean is refused here, although its nullable form succeeds in the test above: a null can
    // be stored without knowing the datatype's empty value.
    const Refusal refusals[] = {
        {"integer of 3 bytes", 30, 3, 0x22005},
        {"float of 6 bytes", 31, 6, 0x22005},
        {"date of 8 bytes", 3, 8, 0x22005},
        {"nullable long varchar of 12 bytes", -22, 12, 0x22005},
        {"boolean", 1, 4, 0x22050},
        {"unknown datatype", 200, 4, 0x22004},
    };
    for (const Refusal &r : refusals) {
        SCOPED_TRACE(r.what);
        Value v(r.type, r.length, 0xAB);
        // Any failing status is accepted here; the code checked next is what tells the refusals
        // apart.
        EXPECT_TRUE(DB_FAILURE_MACRO(adc_getempty(cb(), &v.dv)));
        EXPECT_EQ(code(), r.code);
        // Compares the whole buffer with its fill, which shows that the length was refused before
        // any byte was written.
        EXPECT_EQ(v.bytes, std::vector<unsigned char>(static_cast<std::size_t>(r.length), 0xAB));
    }
}

TEST_F(ValueChecks, TestNulls)
{
    Value null = integer(5).nullable(true);
    Value odd_indicator = integer(5).nullable();
    // Only the lowest bit of the indicator means null: 0x03 has it set and 0x02 does not, although
    // neither is zero.
    odd_indicator.last() = 0x03;
    Value not_null = integer(5).nullable();
    not_null.last() = 0x02;
    // The last byte is 1, but the type is not nullable, so that byte belongs to the integer and
    // must not be taken for an indicator.
    Value plain(DB_INT_TYPE, {0, 0, 0, 1});
    const std::pair<Value *, int32_t> cases[] = {
        {&null, 1}, {&odd_indicator, 1}, {&not_null, 0}, {&plain, 0}};
    for (const auto &[value, expected] : cases) {
        // -1 is neither answer, so a call that succeeds without writing its result is noticed.
        int32_t is_null = -1;
        ASSERT_EQ(adc_isnull(cb(), &value->dv, &is_null), E_DB_OK);
        EXPECT_EQ(is_null, expected);
    }
    // The negative number makes it the nullable form of an unknown datatype, which is refused
    // rather than judged by its last byte.
    Value unknown(-200, 5);
    int32_t is_null = -1;
    EXPECT_EQ(adc_isnull(cb(), &unknown.dv, &is_null), E_DB_ERROR);
    EXPECT_EQ(code(), 0x22004);
}

TEST_F(ValueChecks, TellTheKindOfADate)
{
    // An absolute date gives 1, an interval 2 and the empty date 0.
    const std::pair<Value, int32_t> cases[] = {
        {date(0x01, 2000, 1, 1), 1}, {date(0x12, 0, 0, 5), 2}, {date(0, 0, 0, 0), 0}};
    for (const auto &[value, expected] : cases) {
        Value v = value;
        int32_t kind = -1;
        ASSERT_EQ(adc_date_chk(cb(), &v.dv, &kind), E_DB_OK);
        EXPECT_EQ(kind, expected);
    }
    // A nullable date is refused even when it holds a valid value, with the code used for an
    // unknown datatype.
    Value nullable = date(0x01, 2000, 1, 1).nullable();
    int32_t kind = -1;
    EXPECT_EQ(adc_date_chk(cb(), &nullable.dv, &kind), E_DB_ERROR);
    EXPECT_EQ(code(), 0x22004);
    EXPECT_EQ(adc_date_chk(cb(), nullptr, &kind), E_DB_ERROR);
    // Covers both failed calls above, since kind is not reset between them.
    EXPECT_EQ(kind, -1);
}

}  // namespace
