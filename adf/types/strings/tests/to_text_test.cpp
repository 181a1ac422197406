// Values as text: adu_ascii by source type, the two-argument form's silent
// truncation, and the copy coercions that write numbers right-aligned.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "adf_routines.h"
#include "tests/started_facility.h"

namespace {

// Converts numbers, strings, dates, money and keys into result strings through adu_ascii, its
// two-argument form and adu_copascii, and checks the bytes that arrive. The fixture starts each
// test with the truncation option that refuses a loss, so a text that does not fit is an error
// unless the routine itself changes the option. Results begin as marker bytes, which shows whether
// a refused conversion wrote anything.
constexpr unsigned char kStale = 0xEE;

// Used both to size a result and to read it back, so result_of and held agree on which types carry
// a count.
bool is_varying(DB_DT_ID type)
{
    return type == DB_VCH_TYPE || type == DB_TXT_TYPE || type == DB_LTXT_TYPE;
}

Value result_of(DB_DT_ID type, int32_t length)
{
    return Value(type, is_varying(type) ? length + 2 : length, kStale);
}

// The filler of a fixed result is returned as well, so the expected texts also show on which side
// the blanks stand.
std::string held(const Value &v)
{
    if (is_varying(v.dv.db_datatype)) {
        uint16_t count = 0;
        std::memcpy(&count, v.bytes.data(), 2);
        return std::string(v.bytes.begin() + 2, v.bytes.begin() + 2 + count);
    }
    return std::string(v.bytes.begin(), v.bytes.end());
}

// 123.45 as decimal(5, 2).
Value decimal_123_45() { return Value(DB_DEC_TYPE, {0x12, 0x34, 0x5C}, 5 * 256 + 2); }

// A value converted into a result of a type and length, and the text the
// result holds afterwards.
struct TextCase {
    Value value;
    DB_DT_ID result_type;
    // Room for the text alone; result_of adds the two count bytes for a varying type.
    int32_t length;
    std::string expected;
};

class ToText : public StartedFacility {
protected:
    // The option is set after the base class has set up the session, so that its setup cannot
    // overwrite it.
    void SetUp() override
    {
        StartedFacility::SetUp();
        cb()->adf_strtrunc_opt = ADF_STRTRUNC_FAIL;
    }

    // N comes from the array itself, so no separate count can go wrong. The cases are not const
    // because the routines take non-const pointers to the values.
    template <std::size_t N>
    void check(DB_STATUS (*routine)(ADF_CB *, DB_DATA_VALUE *, DB_DATA_VALUE *),
               TextCase (&cases)[N])
    {
        for (TextCase &c : cases) {
            SCOPED_TRACE(c.expected);
            Value result = result_of(c.result_type, c.length);
            ASSERT_EQ(routine(cb(), &c.value.dv, &result.dv), E_DB_OK) << std::hex << code();
            EXPECT_EQ(held(result), c.expected);
        }
    }

    void use_comma()
    {
        // The flag is set together with the character, for both number routes used below.
        cb()->adf_decimal_given = 1;
        cb()->adf_decimal_char = ',';
    }
};

TEST_F(ToText, NumbersAndStrings)
{
    // Numbers start at the left here, and fixed results are filled with blanks behind them. The
    // bytes 00 5D hold the digits 005 and a minus sign; with precision 2 and scale 2, packed as 2
    // * 256 + 2, that reads -0.05. Trailing blanks of a char and zeros of a byte value are
    // dropped.
    TextCase cases[] = {
        {integer(-5), DB_CHR_TYPE, 6, "-5    "},
        {integer(-5, 1), DB_VCH_TYPE, 6, "-5"},
        {integer(-300, 2), DB_TXT_TYPE, 6, "-300"},
        {integer(0), DB_CHA_TYPE, 3, "0  "},
        {decimal_123_45(), DB_VCH_TYPE, 10, "123.45"},
        {Value(DB_DEC_TYPE, {0x00, 0x5D}, 2 * 256 + 2), DB_VCH_TYPE, 10, "-0.05"},
        {text_value(DB_CHA_TYPE, "ab  "), DB_VCH_TYPE, 10, "ab"},
        {varying(DB_TXT_TYPE, "x y"), DB_CHR_TYPE, 4, "x y "},
        {text_value(DB_BYTE_TYPE, std::string("ab\0\0", 4)), DB_VCH_TYPE, 10, "ab"},
    };
    check(adu_ascii, cases);
}

TEST_F(ToText, TheSessionsDecimalCharacterSeparates)
{
    use_comma();
    Value dec = decimal_123_45();
    Value result = result_of(DB_VCH_TYPE, 20);
    ASSERT_EQ(adu_ascii(cb(), &dec.dv, &result.dv), E_DB_OK);
    EXPECT_EQ(held(result), "123,45");
    Value f = number(DB_FLT_TYPE, 1.5);
    ASSERT_EQ(adu_ascii(cb(), &f.dv, &result.dv), E_DB_OK);
    // Searched for and not compared whole, since only the separator matters here and adu_ascii may
    // put other characters around the digits.
    EXPECT_NE(held(result).find("1,5"), std::string::npos) << held(result);
    // The f suffix passes a float where the 1.5 above is a double. Both numbers are exact in
    // binary, so rounding cannot change their digits.
    Value f4 = number(DB_FLT_TYPE, 2.25f);
    ASSERT_EQ(adu_copascii(cb(), &f4.dv, &result.dv), E_DB_OK);
    EXPECT_EQ(held(result).substr(0, 4), "2,25") << held(result);   // no leading blanks
}

TEST_F(ToText, OtherFamiliesGoThroughTheirRoutines)
{
    Value key = text_value(DB_LOGKEY_TYPE, "abcdefghijklmnop");
    Value result = result_of(DB_VCH_TYPE, 20);
    ASSERT_EQ(adu_ascii(cb(), &key.dv, &result.dv), E_DB_OK) << std::hex << code();
    EXPECT_EQ(held(result), "abcdefghijklmnop");
    // Date and money text come from their families' routines.
    Value date(DB_DTE_TYPE, 12, 0);
    Value day = text_value(DB_CHA_TYPE, "05-jan-1998");
    // The date is made from text first, so the test is a round trip and needs no knowledge of the
    // 12 bytes.
    ASSERT_EQ(adu_14strtodate(cb(), &day.dv, &date.dv), E_DB_OK) << std::hex << code();
    Value date_text = result_of(DB_VCH_TYPE, 20);
    ASSERT_EQ(adu_ascii(cb(), &date.dv, &date_text.dv), E_DB_OK) << std::hex << code();
    EXPECT_EQ(held(date_text), "05-jan-1998");
    // Money is held in hundredths, so 150.0 is $1.50. The text is right-aligned over the whole 20
    // places, 15 blanks and 5 characters.
    Value money = number(DB_MNY_TYPE, 150.0);
    Value money_text = result_of(DB_VCH_TYPE, 20);
    ASSERT_EQ(adu_ascii(cb(), &money.dv, &money_text.dv), E_DB_OK) << std::hex << code();
    EXPECT_EQ(held(money_text), std::string(15, ' ') + "$1.50");
}

TEST_F(ToText, TypesWithoutTextFail)
{
    Value boolean(DB_BOO_TYPE, 1, 1);
    Value result = result_of(DB_VCH_TYPE, 10);
    EXPECT_NE(adu_ascii(cb(), &boolean.dv, &result.dv), E_DB_OK);
    EXPECT_EQ(code(), E_AD2090_NO_TEXT_FORM);
    // Dates do have a text through adu_ascii, but adu_copascii takes only numbers and answers with
    // a different code.
    Value date(DB_DTE_TYPE, 12, 0);
    EXPECT_NE(adu_copascii(cb(), &date.dv, &result.dv), E_DB_OK);
    EXPECT_EQ(code(), E_AD5002_NOT_A_NUMBER);
}

TEST_F(ToText, TwoArgumentFormTruncatesSilentlyAndRestoresTheMode)
{
    Value long_text = varying(DB_VCH_TYPE, "abcdef");
    Value length = integer(3);
    Value result = result_of(DB_CHA_TYPE, 3);
    // The plain form obeys the session's option and refuses six characters for three places. The
    // next call has the same value and result and must succeed.
    EXPECT_NE(adu_ascii(cb(), &long_text.dv, &result.dv), E_DB_OK);
    EXPECT_EQ(code(), E_AD1082_STRING_TRUNCATED);
    ASSERT_EQ(adu_ascii_2arg(cb(), &long_text.dv, &length.dv, &result.dv), E_DB_OK);
    EXPECT_EQ(held(result), "abc");
    EXPECT_EQ(cb()->adf_strtrunc_opt, ADF_STRTRUNC_FAIL);
    Value boolean(DB_BOO_TYPE, 1, 1);
    // The failing path matters too: the option must be put back even when the conversion ends in
    // an error.
    EXPECT_NE(adu_ascii_2arg(cb(), &boolean.dv, &length.dv, &result.dv), E_DB_OK);
    EXPECT_EQ(cb()->adf_strtrunc_opt, ADF_STRTRUNC_FAIL);
}

TEST_F(ToText, CopyCoercionsAlignNumbersRight)
{
    // Unlike adu_ascii, the blanks go in front: -5 in six places gets four of them. Varying
    // results get none and simply count the digits.
    TextCase cases[] = {
        {integer(-5), DB_CHA_TYPE, 6, "    -5"},
        {integer(-5), DB_CHR_TYPE, 2, "-5"},
        {integer(-5), DB_VCH_TYPE, 8, "-5"},
        {integer(7), DB_TXT_TYPE, 8, "7"},
        {decimal_123_45(), DB_CHA_TYPE, 8, "  123.45"},
        {decimal_123_45(), DB_VCH_TYPE, 8, "123.45"},
    };
    check(adu_copascii, cases);
}

TEST_F(ToText, CopyCoercionsRefuseANumberLongerThanTheResult)
{
    Value ints = integer(12345);
    Value dec = decimal_123_45();
    // Even 1.5 is refused for three places, because the text made for a float is longer than those
    // three characters.
    Value flt = number(DB_FLT_TYPE, 1.5);
    for (Value *v : {&ints, &dec, &flt}) {
        Value result = result_of(DB_CHA_TYPE, 3);
        EXPECT_NE(adu_copascii(cb(), &v->dv, &result.dv), E_DB_OK);
        EXPECT_EQ(code(), E_AD1030_NUMBER_TOO_LONG);
        EXPECT_EQ(result.bytes, std::vector<unsigned char>(3, kStale));   // nothing written
    }
    Value ints_v = integer(12345);
    // Five digits would fit the value's 6 bytes, but two of them are the count, so the room is 4
    // and the number is refused.
    Value varying_result = result_of(DB_VCH_TYPE, 4);
    EXPECT_NE(adu_copascii(cb(), &ints_v.dv, &varying_result.dv), E_DB_OK);
    EXPECT_EQ(code(), E_AD1030_NUMBER_TOO_LONG);
}

}  // namespace
