// Logical keys: comparison through adc_compare, copies, keys to and from
// character text through their instances, and the type a front end
// receives.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "adf_routines.h"
#include "tests/started_facility.h"

namespace {

// Fill for result values, so that a byte the routine did not write can be told from one it did.
constexpr unsigned char kStale = 0xEE;

// Makes a key of consecutive byte values, 16 for an object key and 8 for a table key: 'a' gives
// "abcdefghijklmnop" or "abcdefgh". Distinct bytes let a shifted or cut copy show.
Value key(DB_DT_ID type, unsigned char first)
{
    std::vector<unsigned char> bytes(type == DB_LOGKEY_TYPE ? 16 : 8);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(first + i);
    return Value(type, std::move(bytes));
}

// Reads the bytes from `from` to the end as text; 2 skips the count of a varchar.
std::string bytes_text(const std::vector<unsigned char> &bytes, std::size_t from = 0)
{
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end());
}

class LogicalKeys : public StartedFacility {
protected:
    // Runs a function instance through the facility's table, with the id as a direct index. It
    // uses the dv2 form of the pointer, so it suits instances with one operand and a result.
    DB_STATUS call(int16_t fiid, Value &in, Value &result)
    {
        return block->adf_fil_table[fiid].adi_func.dv2(cb(), &in.dv, &result.dv);
    }
};

TEST_F(LogicalKeys, CompareByteByByteOverTheWholeKey)
{
    Value a = key(DB_LOGKEY_TYPE, 'a'), b = key(DB_LOGKEY_TYPE, 'a');
    int32_t result = 99;
    ASSERT_EQ(adc_compare(cb(), &a.dv, &b.dv, &result), E_DB_OK);
    EXPECT_EQ(result, 0);
    // Only the 16th byte differs, so a comparison that stops early would still give 0. 0xFF must
    // also rank above 'p', which holds for unsigned bytes but not for signed ones.
    b.last() = 0xFF;
    ASSERT_EQ(adc_compare(cb(), &a.dv, &b.dv, &result), E_DB_OK);
    EXPECT_EQ(result, -1);
    ASSERT_EQ(adc_compare(cb(), &b.dv, &a.dv, &result), E_DB_OK);
    EXPECT_EQ(result, 1);

    Value table = key(DB_TABKEY_TYPE, 'a');
    // The 99 must survive the refused call, which shows that no order is stored for keys of
    // different types.
    result = 99;
    EXPECT_EQ(adu_1logkey_cmp(cb(), &a.dv, &table.dv, &result), E_DB_SEVERE);
    EXPECT_EQ(code(), E_AD9999_INTERNAL_ERROR);
    EXPECT_EQ(result, 99);
    Value copy(DB_LOGKEY_TYPE, 16);
    ASSERT_EQ(adu_2logkeytologkey(cb(), &a.dv, &copy.dv), E_DB_OK);
    EXPECT_EQ(copy.bytes, a.bytes);
    // The copy, too, refuses a result of the other key type.
    EXPECT_EQ(adu_2logkeytologkey(cb(), &a.dv, &table.dv), E_DB_SEVERE);
}

TEST_F(LogicalKeys, KeysToCharacterText)
{
    Value table = key(DB_TABKEY_TYPE, 'a');
    Value chars(DB_CHA_TYPE, 8, kStale);
    ASSERT_EQ(call(492, table, chars), E_DB_OK);   // "char" (table_key)
    EXPECT_EQ(chars.bytes, table.bytes);

    // Six bytes leave room for four characters after the count; the key is cut to "abcd" and the
    // call still succeeds.
    Value varchar(DB_VCH_TYPE, 6, kStale);   // varchar(4)
    ASSERT_EQ(call(609, table, varchar), E_DB_OK);
    EXPECT_EQ(varchar.as<uint16_t>(), 4);
    EXPECT_EQ(bytes_text(varchar.bytes, 2), "abcd");

    Value object = key(DB_LOGKEY_TYPE, 'A');
    Value c(DB_CHR_TYPE, 16, kStale);
    ASSERT_EQ(call(483, object, c), E_DB_OK);   // "c" (object_key)
    EXPECT_EQ(c.bytes, object.bytes);

    // The rest of a longer char result is blank.
    Value wide(DB_CHA_TYPE, 20, kStale);
    ASSERT_EQ(call(477, object, wide), E_DB_OK);
    EXPECT_EQ(bytes_text(wide.bytes), "ABCDEFGHIJKLMNOP    ");

    // An integer cannot take the text, and its bytes must keep the fill after the refusal.
    Value number(DB_INT_TYPE, 4, kStale);
    EXPECT_EQ(adu_3logkeytostr(cb(), &object.dv, &number.dv), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD5001_BAD_STRING_TYPE);
    EXPECT_EQ(number.bytes, Value(DB_INT_TYPE, 4, kStale).bytes);
}

TEST_F(LogicalKeys, KeysFromCharacterText)
{
    // Twenty characters are more than the key's 16; the first 16 are taken and "qrst" is dropped
    // without an error.
    Value text = text_value(DB_CHA_TYPE, "abcdefghijklmnopqrst");
    Value object(DB_LOGKEY_TYPE, 16, kStale);
    ASSERT_EQ(call(474, text, object), E_DB_OK);   // "object_key" (char)
    EXPECT_EQ(bytes_text(object.bytes), "abcdefghijklmnop");

    // Ten characters cannot fill 16 bytes. The key is not padded: the call fails, names both
    // lengths in its message and leaves the result as it was.
    Value shorter = text_value(DB_CHA_TYPE, "abcdefghij");
    Value untouched(DB_LOGKEY_TYPE, 16, kStale);
    EXPECT_EQ(call(474, shorter, untouched), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD5080_KEY_TEXT_SHORT);
    EXPECT_NE(s.text().find("16"), std::string::npos) << s.text();
    EXPECT_NE(s.text().find("10"), std::string::npos) << s.text();
    EXPECT_EQ(untouched.bytes, Value(DB_LOGKEY_TYPE, 16, kStale).bytes);

    Value varchar = varying(DB_VCH_TYPE, "12345678");
    Value table(DB_TABKEY_TYPE, 8, kStale);
    ASSERT_EQ(call(610, varchar, table), E_DB_OK);
    EXPECT_EQ(bytes_text(table.bytes), "12345678");
}

TEST_F(LogicalKeys, AFrontEndReceivesAKeyAsCharOfItsLength)
{
    for (const DB_DT_ID type : {DB_LOGKEY_TYPE, DB_TABKEY_TYPE}) {
        Value k = key(type, 'a');
        // The precision starts at 5 so that the 0 expected below must have been written by the
        // call.
        DB_DATA_VALUE export_type{nullptr, 0, 0, 5};
        ASSERT_EQ(adu_5logkey_exp(cb(), &k.dv, &export_type), E_DB_OK);
        EXPECT_EQ(export_type.db_datatype, DB_CHA_TYPE);
        // The length follows the key type, 16 or 8.
        EXPECT_EQ(export_type.db_length, k.dv.db_length);
        EXPECT_EQ(export_type.db_prec, 0);
    }
    // A value that is no logical key is refused as an internal error.
    Value other = integer(1);
    DB_DATA_VALUE export_type{};
    EXPECT_EQ(adu_5logkey_exp(cb(), &other.dv, &export_type), E_DB_SEVERE);
}

}  // namespace
