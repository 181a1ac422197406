// Value comparison: nulls sort last without a call of the compare routine,
// differing datatypes are refused, and the numeric, bit and byte routines
// order their values, never reading beyond a value whose stored count
// overstates its buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/started_facility.h"
#include "adf_routines.h"

namespace {

class Compare : public StartedFacility {};

// Reduces a result to -1, 0 or 1, for the cases whose size of result is left open.
int sign(int32_t n) { return n < 0 ? -1 : n > 0 ? 1 : 0; }

// The bytes hold two decimal digits each, except that the last half byte is the sign: 0x15 0x0C at
// precision 3, scale 2 is 1.50, and 0x02 0x0D at 2, 1 is -2.0. Precision and scale travel together
// in one word beside the bytes.
Value decimal(std::vector<unsigned char> packed, int precision, int scale)
{
    return Value(DB_DEC_TYPE, std::move(packed), DB_PREC_WORD(precision, scale));
}

// A bit varying value: its 4-byte count and the bytes of its bits.
Value bit_varying(int32_t bits, std::vector<unsigned char> data)
{
    // The count goes in as given, in the machine's byte order and unchecked against the data, so
    // that tests can build values whose count is negative or too large.
    std::vector<unsigned char> bytes(4);
    std::memcpy(bytes.data(), &bits, 4);
    bytes.insert(bytes.end(), data.begin(), data.end());
    return Value(DB_VBIT_TYPE, std::move(bytes));
}

struct CompareCase {
    std::string what;
    Value a;
    Value b;
    int32_t expected;   // the exact result
    bool exact;         // false: only the sign counts
};

TEST_F(Compare, OrdersValuesOfEachClass)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Less plain expectations: NaN is neither below nor above 1.0, so it yields 0. Bits 101 and
    // 1010 share the byte 0xA0, so the shorter sorts first. 0xB7 and 0xB1 agree in their first
    // four bits, the only ones counted, and the bit(12) values likewise differ only in the last
    // four bits of their second byte.
    const CompareCase cases[] = {
        {"null against 5", integer(0).nullable(true), integer(5).nullable(), 1, true},
        {"5 against null", integer(5).nullable(), integer(0).nullable(true), -1, true},
        {"null against null", integer(1).nullable(true), integer(2).nullable(true), 0, true},
        {"nullable 4 against 5", integer(4).nullable(), integer(5).nullable(), -1, true},
        {"-1 in 1 byte against -1 in 4", integer(-1, 1), integer(-1, 4), 0, true},
        {"300 in 2 bytes against -7 in 1", integer(300, 2), integer(-7, 1), 1, true},
        {"float4 0.1 against float8 0.1", number(DB_FLT_TYPE, 0.1f), number(DB_FLT_TYPE, 0.1), 0,
         true},
        {"0.1 against 0.1000000001", number(DB_FLT_TYPE, 0.1), number(DB_FLT_TYPE, 0.1000000001),
         -1, true},
        {"2.5 against 1.0", number(DB_FLT_TYPE, 2.5), number(DB_FLT_TYPE, 1.0), 1, true},
        {"NaN against 1.0", number(DB_FLT_TYPE, nan), number(DB_FLT_TYPE, 1.0), 0, true},
        {"decimal 1.50 against 1.5", decimal({0x15, 0x0C}, 3, 2), decimal({0x01, 0x5C}, 2, 1), 0,
         false},
        {"decimal -2.0 against 1.5", decimal({0x02, 0x0D}, 2, 1), decimal({0x01, 0x5C}, 2, 1), -1,
         false},
        {"bits 101 against 1010", bit_varying(3, {0xA0}), bit_varying(4, {0xA0}), -1, true},
        {"bits 1011 against 1001", bit_varying(4, {0xB0}), bit_varying(4, {0x90}), 1, false},
        {"bits 1011 against 1011 with other bits behind", bit_varying(4, {0xB7}),
         bit_varying(4, {0xB1}), 0, true},
        {"bit(12) against bit(12)", Value(DB_BIT_TYPE, {0xFF, 0xF1}, 4),
         Value(DB_BIT_TYPE, {0xFF, 0xFE}, 4), 0, true},
        {"byte varying ab against abc", varying(DB_VBYTE_TYPE, "ab"), varying(DB_VBYTE_TYPE, "abc"),
         -1, true},
        {"byte varying b against abc", varying(DB_VBYTE_TYPE, "b"), varying(DB_VBYTE_TYPE, "abc"), 1,
         false},
        {"byte 0xFF against 0x01", Value(DB_BYTE_TYPE, {0xFF}), Value(DB_BYTE_TYPE, {0x01}), 1,
         false},
    };
    for (const CompareCase &c : cases) {
        SCOPED_TRACE(c.what);
        Value a = c.a, b = c.b;
        // No case expects 99, so an exact case fails if the routine leaves the result unwritten.
        int32_t result = 99;
        ASSERT_EQ(adc_compare(cb(), &a.dv, &b.dv, &result), E_DB_OK);
        if (c.exact)
            EXPECT_EQ(result, c.expected);
        else
            EXPECT_EQ(sign(result), c.expected);
    }
}

// Counts the calls of the integer compare slot.
int g_slot_calls = 0;
// Stands in for the integer routine and passes the call on to it. A nullable type is negative and
// carries one extra byte for its null flag, so a positive type and a length of 4 show that the
// flag was stripped before the call.
DB_STATUS counting_compare(ADF_CB *cb, DB_DATA_VALUE *a, DB_DATA_VALUE *b, int32_t *result)
{
    ++g_slot_calls;
    EXPECT_GT(a->db_datatype, 0);
    EXPECT_EQ(a->db_length, 4);
    return adc_int_compare(cb, a, b, result);
}

TEST_F(Compare, SettlesNullsWithoutTheRoutineAndGivesItBaseViews)
{
    // Must come before the comparisons, which are to reach the counting routine through this slot.
    entry(DB_INT_TYPE).adi_dt_func[ADI_SLOT_COMPARE].compare = counting_compare;
    g_slot_calls = 0;
    Value null = integer(0).nullable(true), five = integer(5).nullable();
    int32_t result = 0;
    EXPECT_EQ(adc_compare(cb(), &null.dv, &five.dv, &result), E_DB_OK);
    EXPECT_EQ(adc_compare(cb(), &five.dv, &null.dv, &result), E_DB_OK);
    EXPECT_EQ(adc_compare(cb(), &null.dv, &null.dv, &result), E_DB_OK);
    EXPECT_EQ(g_slot_calls, 0);
    // Two non-null values must reach the routine once; without this call, the zero count above
    // would also hold if the replacement were never used.
    EXPECT_EQ(adc_compare(cb(), &five.dv, &five.dv, &result), E_DB_OK);
    EXPECT_EQ(g_slot_calls, 1);
    EXPECT_EQ(result, 0);
}

TEST_F(Compare, RefusesWithoutTouchingTheResult)
{
    struct Refusal {
        const char *what;
        Value a;
        Value b;
        int32_t code;
    };
    // Two null booleans are refused although two null integers compare equal, so nulls do not hide
    // a datatype that cannot be compared. The last case is too short because five digits and a
    // sign need 5 / 2 + 1 = 3 bytes.
    const Refusal refusals[] = {
        {"nullable against non-nullable", integer(5).nullable(), integer(5), 0x23001},
        {"integer against float", integer(5), number(DB_FLT_TYPE, 5.0), 0x23001},
        {"unknown datatype", Value(200, 4), Value(200, 4), 0x22004},
        {"boolean", Value(DB_BOO_TYPE, 4), Value(DB_BOO_TYPE, 4), 0x22050},
        {"long byte", Value(DB_LBYTE_TYPE, 32), Value(DB_LBYTE_TYPE, 32), 0x22050},
        {"nullable boolean, both null", Value(DB_BOO_TYPE, 4).nullable(true),
         Value(DB_BOO_TYPE, 4).nullable(true), 0x22050},
        {"integer of 3 bytes", Value(DB_INT_TYPE, 3), Value(DB_INT_TYPE, 3), 0x22005},
        {"float of 6 bytes", Value(DB_FLT_TYPE, 6), Value(DB_FLT_TYPE, 6), 0x22005},
        {"decimal(5) in 2 bytes", decimal({0, 0}, 5, 0), decimal({0, 0}, 5, 0), 0x22005},
    };
    for (const Refusal &r : refusals) {
        SCOPED_TRACE(r.what);
        Value a = r.a, b = r.b;
        // A value to recognise afterwards: a refused comparison must leave it in place.
        int32_t result = 99;
        EXPECT_TRUE(DB_FAILURE_MACRO(adc_compare(cb(), &a.dv, &b.dv, &result)));
        EXPECT_EQ(code(), r.code);
        EXPECT_EQ(result, 99);
    }
}

TEST_F(Compare, CutsStoredCountsToTheBuffer)
{
    // A byte varying of 4 bytes claiming 0xFFFF bytes holds 2.
    Value long_claim(DB_VBYTE_TYPE, {0xFF, 0xFF, 'a', 'b'});
    // The other value's 4 bytes less the 2 of its count leave 2 characters, so it must equal this
    // one.
    Value ab = varying(DB_VBYTE_TYPE, "ab");
    int32_t result = 99;
    ASSERT_EQ(adc_compare(cb(), &long_claim.dv, &ab.dv, &result), E_DB_OK);
    EXPECT_EQ(result, 0);

    // A bit varying claiming -1 bits holds none; one claiming more than its
    // buffer holds what the buffer holds.
    Value negative = bit_varying(-1, {0xFF});
    Value empty = bit_varying(0, {});
    ASSERT_EQ(adc_compare(cb(), &negative.dv, &empty.dv, &result), E_DB_OK);
    EXPECT_EQ(result, 0);
    // One data byte follows the 4-byte count, so the claim of 1000 bits is cut to 8 and the value
    // equals the next one.
    Value overstated = bit_varying(1000, {0xF0});
    Value eight = bit_varying(8, {0xF0});
    ASSERT_EQ(adc_compare(cb(), &overstated.dv, &eight.dv, &result), E_DB_OK);
    EXPECT_EQ(result, 0);

    // Values too short to hold their counts hold nothing.
    Value stub(DB_VBYTE_TYPE, {0x05});
    // The single byte 0x05 is shorter than the 2-byte count, so it must not be taken as a length
    // of 5; the value equals an empty one.
    Value nothing = varying(DB_VBYTE_TYPE, "");
    ASSERT_EQ(adc_compare(cb(), &stub.dv, &nothing.dv, &result), E_DB_OK);
    EXPECT_EQ(result, 0);
}

}  // namespace
