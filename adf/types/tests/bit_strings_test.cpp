// Bit strings: to and from "0"/"1" text, their length and size, the move
// between bit values, and their query-text constants.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "adf_routines.h"
#include "tests/started_facility.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Builds a bit varying value as a four-byte bit count followed by the data bytes. The count is not
// checked against the data, so a test can leave stray bits behind the counted ones.
Value bit_varying(int32_t count, Bytes data, int16_t precision = 0)
{
    Bytes b(4);
    // The count is copied in the machine's byte order; the expected bytes in these tests, such as
    // {10, 0, 0, 0}, have the low byte first.
    std::memcpy(b.data(), &count, 4);
    b.insert(b.end(), data.begin(), data.end());
    return Value(DB_VBIT_TYPE, b, precision);
}

class BitStrings : public StartedFacility {};

TEST_F(BitStrings, BitsBecomeDigits)
{
    // Ten declared bits: length 2, precision 2.
    Value ten(DB_BIT_TYPE, Bytes{0xB3, 0x80}, 2);
    // The 'x' fill shows that the two places after the ten digits are really overwritten with
    // blanks.
    Value chars(DB_CHA_TYPE, 12, 'x');
    ASSERT_EQ(adu_bit2str(cb(), &ten.dv, &chars.dv), E_DB_OK);
    EXPECT_EQ(std::string(chars.bytes.begin(), chars.bytes.end()), "1011001110  ");

    // Five bits of 0xF8 are 11111; the 0xFF behind them lies past the count and must not turn into
    // digits.
    Value five = bit_varying(5, Bytes{0xF8, 0xFF});
    // Eight bytes are a two-byte count and room for six characters, so one byte stays zero after
    // the five digits.
    Value text = varying(DB_VCH_TYPE, "", 8);
    ASSERT_EQ(adu_bit2str(cb(), &five.dv, &text.dv), E_DB_OK);
    EXPECT_EQ(text.bytes, (Bytes{5, 0, '1', '1', '1', '1', '1', 0}));

    // ascii() of a bit value gives the same digits.
    Value ascii = varying(DB_VCH_TYPE, "", 14);
    // Goes through the bit case of adu_ascii, which passes the value on to adu_bit2str.
    ASSERT_EQ(adu_ascii(cb(), &ten.dv, &ascii.dv), E_DB_OK);
    EXPECT_EQ(std::string(ascii.bytes.begin() + 2, ascii.bytes.begin() + 2 + ascii.as<uint16_t>()),
              "1011001110");

    // Ten digits do not fit eight characters, and the conversion reports that instead of cutting
    // them.
    Value short_chars(DB_CHA_TYPE, 8, 'x');
    EXPECT_EQ(adu_bit2str(cb(), &ten.dv, &short_chars.dv), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD1070_BIT_RESULT_SHORT);
    Value number = integer(1);
    EXPECT_EQ(adu_bit2str(cb(), &ten.dv, &number.dv), E_DB_SEVERE);
    EXPECT_EQ(code(), E_AD9999_INTERNAL_ERROR);
}

TEST_F(BitStrings, DigitsBecomeBits)
{
    // One conversion: bytes is the entire result value afterwards, so for bit varying it starts
    // with the four-byte count, and code is 0 on success.
    struct Case {
        Value text;
        Value result;
        DB_STATUS status;
        int32_t code;
        Bytes bytes;
    };
    // With n data bytes and precision p a result holds (n - 1) * 8 + p bits: two bytes with
    // precision 4 take 12. Blanks between digits are skipped, so "1 0 1" gives 101, stored as
    // 0xA0. Shorter text clears the remaining bits of a fixed result, and the refused rows keep
    // their 0x11 fill, which shows that nothing was written.
    const Case cases[] = {
        {text_value(DB_CHA_TYPE, "1 0 1"), bit_varying(0, Bytes{0}, 8), E_DB_OK, 0, {3, 0, 0, 0, 0xA0}},
        {text_value(DB_CHA_TYPE, "1011001110"), bit_varying(0, Bytes{0, 0}, 4), E_DB_OK, 0,
         {10, 0, 0, 0, 0xB3, 0x80}},
        {varying(DB_VCH_TYPE, "11"), Value(DB_BIT_TYPE, Bytes{0xFF, 0xFF}, 4), E_DB_OK, 0, {0xC0, 0}},
        // Blanks after the last digit are read past: eight digits fill bit(8).
        {text_value(DB_CHA_TYPE, "10101010  "), Value(DB_BIT_TYPE, Bytes{0}, 8), E_DB_OK, 0, {0xAA}},
        {text_value(DB_CHA_TYPE, "101010101"), Value(DB_BIT_TYPE, Bytes{0x11}, 8), E_DB_ERROR,
         E_AD1072_TOO_MANY_BITS, {0x11}},
        {text_value(DB_CHA_TYPE, "102"), Value(DB_BIT_TYPE, Bytes{0x11}, 8), E_DB_ERROR,
         E_AD1071_NOT_BIT_TEXT, {0x11}},
        {text_value(DB_CHA_TYPE, "11111"), bit_varying(0, Bytes{0x11}, 4), E_DB_ERROR,
         E_AD1072_TOO_MANY_BITS, {0, 0, 0, 0, 0x11}},
    };
    for (const Case &c : cases) {
        // The table is const and the routine writes through the descriptor, so each row works on
        // copies.
        Value text = c.text, result = c.result;
        EXPECT_EQ(adu_str2bit(cb(), &text.dv, &result.dv), c.status);
        EXPECT_EQ(code(), c.code);
        EXPECT_EQ(result.bytes, c.bytes) << std::string(text.bytes.begin(), text.bytes.end());
        // Without this reset the code of a refused row would still be there when a later row
        // expects 0.
        s.cb.adf_errcb.ad_errcode = 0;
    }
    Value bad = text_value(DB_CHA_TYPE, "102");
    Value result(DB_BIT_TYPE, 1, 0, 8);
    ASSERT_EQ(adu_str2bit(cb(), &bad.dv, &result.dv), E_DB_ERROR);
    // The message has to quote the offending text itself.
    EXPECT_NE(s.text().find("'102'"), std::string::npos) << s.text();
}

TEST_F(BitStrings, LengthSizeAndMove)
{
    // Two bytes with precision 8 declare 16 bits, of which 5 are in use: the size is the former,
    // the length the latter.
    Value sixteen = bit_varying(5, Bytes{0xF8, 0}, 8);
    Value two(DB_INT_TYPE, 2), four(DB_INT_TYPE, 4), one(DB_INT_TYPE, 1);
    ASSERT_EQ(adu_bitsize(cb(), &sixteen.dv, &two.dv), E_DB_OK);
    EXPECT_EQ(two.as<int16_t>(), 16);
    ASSERT_EQ(adu_bitlength(cb(), &sixteen.dv, &four.dv), E_DB_OK);
    EXPECT_EQ(four.as<int32_t>(), 5);
    // A one-byte integer is not accepted as the result of the length.
    EXPECT_EQ(adu_bitlength(cb(), &sixteen.dv, &one.dv), E_DB_SEVERE);
    EXPECT_EQ(code(), E_AD9999_INTERNAL_ERROR);

    // 0xBF has bits set past the tenth. Only its first two, 10, belong to the value, so the move
    // must clear the rest and store 0x80.
    Value ten(DB_BIT_TYPE, Bytes{0xB3, 0xBF}, 2);
    Value into_varying = bit_varying(0, Bytes{0xFF, 0xFF}, 4);
    ASSERT_EQ(adu_mb_move_bits(cb(), &ten.dv, &into_varying.dv), E_DB_OK);
    EXPECT_EQ(into_varying.bytes, (Bytes{10, 0, 0, 0, 0xB3, 0x80}));
    // A shorter target keeps the leading bits without an error: 1011 of 1011001110, stored as
    // 0xB0.
    Value four_bits(DB_BIT_TYPE, Bytes{0xFF}, 4);
    ASSERT_EQ(adu_mb_move_bits(cb(), &ten.dv, &four_bits.dv), E_DB_OK);
    EXPECT_EQ(four_bits.bytes, (Bytes{0xB0}));
    // A longer fixed target is filled up with zero bits, over the 0xFF that was there.
    Value wide(DB_BIT_TYPE, Bytes{0xFF, 0xFF, 0xFF}, 8);
    ASSERT_EQ(adu_mb_move_bits(cb(), &ten.dv, &wide.dv), E_DB_OK);
    EXPECT_EQ(wide.bytes, (Bytes{0xB3, 0x80, 0}));
}

TEST_F(BitStrings, QueryTextConstantsQuoteTheDigits)
{
    Value ten(DB_BIT_TYPE, Bytes{0xB3, 0x80}, 2);
    Value five = bit_varying(5, Bytes{0xF8, 0});
    for (Value *v : {&ten, &five}) {
        for (const int32_t flags : {ADC_QUOTE_SQL, ADC_QUOTE_DRAL}) {
            int32_t length = 0, written = 0;
            // adc_klen has to announce exactly what adc_kcvt writes, because the buffer is sized
            // from it: ten digits, two quotes and a closing null make 13.
            ASSERT_EQ(adc_klen(cb(), flags, &v->dv, &length), E_DB_OK);
            std::string text(static_cast<std::size_t>(length), '?');
            ASSERT_EQ(adc_kcvt(cb(), flags, &v->dv, text.data(), &written), E_DB_OK);
            EXPECT_EQ(written, length);
            const char q = flags == ADC_QUOTE_SQL ? '\'' : '"';
            const std::string digits = v == &ten ? "1011001110" : "11111";
            EXPECT_EQ(text, q + digits + q + std::string(1, '\0'));
        }
    }
}

}  // namespace
