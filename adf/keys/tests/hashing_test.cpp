// Hash forms: values that compare equal give equal hash bytes, the forms'
// lengths, nulls and short results.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "value_bytes.h"

namespace {

// Checks that adc_hashprep brings values which compare equal to the same bytes, so that they land
// in the same hash bucket, and pins the exact bytes and length of several forms. The hash helper
// runs the call into a byte result as long as the value and cuts it to the length reported; the
// pair test sets those bytes beside the answer of adc_compare. The last test calls adc_hashprep
// directly, because it needs results too short for the form. Expected counts and numbers are
// spelled low byte first.
class Hashing : public StartedFacility {
protected:
    // The hash form of a value, into a result as long as the value.
    Bytes hash(Value &v, int32_t *length = nullptr)
    {
        Bytes out(static_cast<std::size_t>(v.dv.db_length), 0xAB);
        DB_DATA_VALUE result{out.data(), v.dv.db_length, DB_BYTE_TYPE, 0};
        // EXPECT, not ASSERT, because an ASSERT returns without a value and cannot stand in a
        // function that returns one.
        EXPECT_EQ(adc_hashprep(cb(), &v.dv, &result), E_DB_OK) << std::hex << code();
        // A form may be shorter than its value: "ab  " in an 8-byte varchar comes back as four
        // bytes.
        out.resize(static_cast<std::size_t>(result.db_length));
        if (length != nullptr)
            *length = result.db_length;
        return out;
    }
};

Value with_sign(Value v, unsigned char sign)
{
    // The last byte of a packed decimal has its final digit in the high half and the sign in the
    // low half, so only the low half is replaced.
    v.last() = static_cast<unsigned char>((v.last() & 0xF0) | sign);
    return v;
}

Value date(uint8_t status, uint8_t high_day, int16_t year, int16_t month, uint16_t day)
{
    // The last four of the twelve bytes stay zero. The fields are copied in the machine's byte
    // order, as a stored value has them.
    Bytes b(12, 0);
    b[0] = status;
    b[1] = high_day;
    std::memcpy(&b[2], &year, 2);
    std::memcpy(&b[4], &month, 2);
    std::memcpy(&b[6], &day, 2);
    return Value(DB_DTE_TYPE, b);
}

// Pairs that compare equal, of each datatype with a hash form.
TEST_F(Hashing, ValuesThatCompareEqualHashEqual)
{
    struct Pair {
        Value a, b;
        bool compare_equal = true;   // false: a harmless collision
    };
    // Each pair is one value in two spellings: trailing blanks of a varchar, blanks anywhere in a
    // DB_CHR_TYPE, the signs of zero, and the sign codes of packed decimals, where A, C, E and F
    // mean plus and B and D minus. In the 12-bit pair only the top half of the second byte belongs
    // to the value, so 0xC3 and 0xC0 are equal there.
    const Pair pairs[] = {
        {varying(DB_VCH_TYPE, "ab  ", 8), varying(DB_VCH_TYPE, "ab", 8)},
        {varying(DB_VCH_TYPE, "", 6), varying(DB_VCH_TYPE, "    ", 6)},
        {text_value(DB_CHR_TYPE, "a b"), text_value(DB_CHR_TYPE, "ab ")},
        {text_value(DB_CHR_TYPE, " a  b"), text_value(DB_CHR_TYPE, "ab   ")},
        {packed("-0", 5, 0), packed("0", 5, 0)},
        {packed("5", 1, 0), packed("0", 1, 0), false},
        {with_sign(packed("1.5", 3, 1), 0xA), with_sign(packed("1.5", 3, 1), 0xC)},
        {with_sign(packed("-1.5", 4, 1), 0xB), packed("-1.5", 4, 1)},
        {with_sign(packed("7", 3, 0), 0xF), with_sign(packed("7", 3, 0), 0xE)},
        {number(DB_FLT_TYPE, -0.0), number(DB_FLT_TYPE, 0.0)},
        {number(DB_FLT_TYPE, -0.0f), number(DB_FLT_TYPE, 0.0f)},
        {number(DB_MNY_TYPE, -0.0), number(DB_MNY_TYPE, 0.0)},
        {text_value(DB_CHA_TYPE, "ab "), text_value(DB_CHA_TYPE, "ab ")},
        {varying(DB_TXT_TYPE, "ab", 6), varying(DB_TXT_TYPE, "ab", 6)},
        {Value(DB_VBIT_TYPE, {12, 0, 0, 0, 0xAB, 0xC3, 0x77}),
         Value(DB_VBIT_TYPE, {12, 0, 0, 0, 0xAB, 0xC0, 0x00})},
        {varying(DB_VBYTE_TYPE, std::string_view("a\0\0", 3), 6), varying(DB_VBYTE_TYPE, "a", 6),
         false},
    };
    for (const Pair &p : pairs) {
        Value a = p.a, b = p.b;
        // Starts away from 0 so that a comparison which sets nothing is not read as equal.
        int32_t order = 1;
        ASSERT_EQ(adc_compare(cb(), &a.dv, &b.dv, &order), E_DB_OK);
        EXPECT_EQ(order == 0, p.compare_equal) << "type " << a.dv.db_datatype;
        // Checked for the unequal pairs too: equal values must hash alike, but unequal ones may
        // share a form.
        EXPECT_EQ(hash(a), hash(b)) << "type " << a.dv.db_datatype;
    }
}

TEST_F(Hashing, FormsAndTheirLengths)
{
    struct Case {
        Value value;
        Bytes form;
    };
    // Worked forms: -0 takes the plus sign C, while -120 keeps D. A bit string's partly used last
    // byte becomes zero, so 12 bits of AB C3 give AB 00 and 16 bits keep C3. A date's form leaves
    // out its first two bytes and starts with the year, 2001 being 0x07D1.
    const Case cases[] = {
        {varying(DB_VCH_TYPE, "ab  ", 8), {2, 0, 'a', 'b'}},
        {text_value(DB_CHR_TYPE, "a b "), {'a', 'b'}},
        {varying(DB_TXT_TYPE, "ab ", 8), {3, 0, 'a', 'b', ' '}},
        {text_value(DB_CHA_TYPE, "ab "), {'a', 'b', ' '}},
        {packed("-0", 5, 0), {0, 0, 0x0C}},
        {packed("-120", 5, 0), {0, 0x12, 0x0D}},
        {Value(DB_VBIT_TYPE, {12, 0, 0, 0, 0xAB, 0xC3, 0x77}), {12, 0, 0, 0, 0xAB, 0}},
        {Value(DB_VBIT_TYPE, {16, 0, 0, 0, 0xAB, 0xC3, 0x77}), {16, 0, 0, 0, 0xAB, 0xC3}},
        {date(0x1D, 1, 2001, 2, 3), {0xD1, 0x07, 2, 0, 3, 0, 0, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        Value v = c.value;
        EXPECT_EQ(hash(v), c.form) << "type " << v.dv.db_datatype;
    }
    Value bits(DB_BIT_TYPE, {0xF0, 0x80}, 1);
    Bytes out(2);
    // The result begins with precision 0, so the 1 found after the call was set by it.
    DB_DATA_VALUE result{out.data(), 2, DB_BIT_TYPE, 0};
    ASSERT_EQ(adc_hashprep(cb(), &bits.dv, &result), E_DB_OK);
    EXPECT_EQ(out, (Bytes{0xF0, 0x80}));
    EXPECT_EQ(result.db_length, 2);
    EXPECT_EQ(result.db_prec, 1);
}

TEST_F(Hashing, NullsShortResultsAndTypesWithoutAForm)
{
    // The value takes two bytes, one of data and one for the null mark, yet the form of a null
    // takes three.
    Value null = integer(0, 1).nullable(true);
    unsigned char out[5] = {0, 0, 0, 0, 0};
    DB_DATA_VALUE two{out, 2, DB_BYTE_TYPE, 0};
    EXPECT_EQ(adc_hashprep(cb(), &null.dv, &two), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD3010_BAD_HASHPREP_LEN);
    // A refused call leaves the result bytes as they were.
    EXPECT_EQ(out[0], 0);
    DB_DATA_VALUE three{out, 3, DB_BYTE_TYPE, 0};
    ASSERT_EQ(adc_hashprep(cb(), &null.dv, &three), E_DB_OK);
    // The fourth byte is looked at as well, to show that exactly three are written.
    EXPECT_EQ(Bytes(out, out + 4), (Bytes{0xFF, 0xFF, 0xFF, 0}));
    EXPECT_EQ(three.db_length, 3);

    // The three-byte result is used again: a four-byte integer needs all four bytes and is
    // refused, not cut.
    Value four = integer(7);
    EXPECT_EQ(adc_hashprep(cb(), &four.dv, &three), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD3010_BAD_HASHPREP_LEN);
    Value boolean(DB_BOO_TYPE, 1);
    EXPECT_EQ(adc_hashprep(cb(), &boolean.dv, &three), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD2050_NO_ROUTINE);

    Value nullable = integer(9).nullable();
    DB_DATA_VALUE room{out, 5, DB_BYTE_TYPE, 0};
    ASSERT_EQ(adc_hashprep(cb(), &nullable.dv, &room), E_DB_OK);
    // The null byte is not part of the form, so a nullable 9 gives the four bytes of a plain one
    // although five were offered.
    EXPECT_EQ(room.db_length, 4);
    EXPECT_EQ(out[0], 9);
}

}  // namespace
