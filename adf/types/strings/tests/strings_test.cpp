// String helpers and string functions: the functions through their
// instances in the lookup table, moves by the storing and truncation rules,
// counts read from outside, and soundex against answers taken from SQLite's
// soundex() (with "0000" where SQLite gives "?000" for text without
// letters).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "adf_routines.h"
#include "tests/started_facility.h"

namespace {

// Calls string functions by their index in the facility's function table, and the helpers beneath
// them directly, then compares the complete result with the expected text or number. Results start
// out filled with one marker byte, which shows whether a routine that refuses its arguments has
// already written something. The Strings fixture picks the routine form by the number of
// arguments; Moves adds direct string moves, which depend on the truncation option, the largest
// string length and the warning counters, all kept in the session block. Tests that change one of
// these do so before the calls it should affect.
constexpr unsigned char kStale = 0xEE;   // what a result holds before a routine writes it

Value fixed(DB_DT_ID type, std::string_view text) { return text_value(type, text); }

// An empty result of a type: a fixed one of `length` bytes, a varying one
// of that capacity.
Value result_of(DB_DT_ID type, int32_t length)
{
    // Must name the same types as held(), since one reserves the two count bytes and the other
    // reads them.
    const bool varying = type == DB_VCH_TYPE || type == DB_TXT_TYPE || type == DB_VBYTE_TYPE ||
                         type == DB_LTXT_TYPE;
    // For a varying type the count comes on top: a capacity of 4 gives a value of 6 bytes, a CHA
    // of length 4 one of 4 bytes.
    return Value(type, varying ? length + 2 : length, kStale);
}

// What a string value holds: its bytes, or its counted bytes.
std::string held(const Value &v)
{
    // For a varying value only the counted bytes are returned, so whatever lies behind them is not
    // compared. For a fixed one the whole buffer is returned, which is why the expected texts of
    // fixed results spell out their blanks or zeros.
    const DB_DT_ID type = v.dv.db_datatype;
    if (type == DB_VCH_TYPE || type == DB_TXT_TYPE || type == DB_VBYTE_TYPE || type == DB_LTXT_TYPE) {
        uint16_t count = 0;
        std::memcpy(&count, v.bytes.data(), 2);
        return std::string(v.bytes.begin() + 2, v.bytes.begin() + 2 + count);
    }
    return std::string(v.bytes.begin(), v.bytes.end());
}

class Strings : public StartedFacility {
protected:
    // The number in each case row is used directly as the index into adf_fil_table. The entry
    // holds the routine in several call forms, and the caller has to use the one that fits the
    // function.
    const ADI_ROUTINE &instance(int16_t fiid) { return block->adf_fil_table[fiid].adi_func; }

    // For functions of one argument: dv2 takes two data values, the argument and the result. The
    // overload below uses dv3, with two arguments and the result.
    DB_STATUS call(int16_t fiid, Value &a, Value &result)
    {
        return instance(fiid).dv2(cb(), &a.dv, &result.dv);
    }
    DB_STATUS call(int16_t fiid, Value &a, Value &b, Value &result)
    {
        return instance(fiid).dv3(cb(), &a.dv, &b.dv, &result.dv);
    }
};

TEST_F(Strings, FunctionsThroughTheirInstances)
{
    struct Case {
        const char *what;
        int16_t fiid;
        Value a;
        // Left empty for a function of one argument; this decides further down which overload of
        // call() runs.
        std::optional<Value> b;
        Value result;
        std::string expected;
    };
    // The rows fix the edges. concat keeps the blanks of a char argument, 5 + 2 = 7 characters,
    // but a c value of blanks adds just one; what exceeds the result is cut. A count of -1 means
    // the whole string to left and nothing to right. shift by 2 puts two blanks in front, or zeros
    // for bytes, and by -1 drops the first character; shifting out more than there is leaves an
    // empty string. charextract at 0 gives a blank.
    const Case cases[] = {
        {"concat char, varchar", 267, fixed(DB_CHA_TYPE, "ab   "), varying(DB_VCH_TYPE, "cd"),
         result_of(DB_CHA_TYPE, 7), "ab   cd"},
        {"concat varchar, char", 271, varying(DB_VCH_TYPE, "cd"), fixed(DB_CHA_TYPE, "ab   "),
         result_of(DB_CHA_TYPE, 7), "cdab   "},
        {"concat blank c, c", 196, fixed(DB_CHR_TYPE, "   "), fixed(DB_CHR_TYPE, "x"),
         result_of(DB_CHR_TYPE, 3), " x "},
        {"concat cut to the result", 272, varying(DB_VCH_TYPE, "abc"), varying(DB_VCH_TYPE, "def"),
         result_of(DB_VCH_TYPE, 4), "abcd"},
        {"concat byte keeps its zeros", 277, text_value(DB_BYTE_TYPE, std::string("a\0", 2)),
         text_value(DB_BYTE_TYPE, std::string("b\0", 2)), result_of(DB_BYTE_TYPE, 4),
         std::string("a\0b\0", 4)},
        {"left -1", 314, varying(DB_VCH_TYPE, "abc"), integer(-1), result_of(DB_VCH_TYPE, 10), "abc"},
        {"left 2 of char", 312, fixed(DB_CHA_TYPE, "abcd"), integer(2, 2), result_of(DB_CHA_TYPE, 4),
         "ab  "},
        {"right -1", 362, varying(DB_VCH_TYPE, "abc"), integer(-1), result_of(DB_VCH_TYPE, 10), ""},
        {"right 2", 362, varying(DB_VCH_TYPE, "abc"), integer(2, 1), result_of(DB_VCH_TYPE, 10), "bc"},
        {"right -1 into char", 360, fixed(DB_CHA_TYPE, "abc"), integer(-1), result_of(DB_CHA_TYPE, 3),
         "   "},
        {"shift 2", 405, varying(DB_VCH_TYPE, "ab"), integer(2), result_of(DB_VCH_TYPE, 10), "  ab"},
        {"shift -1", 405, varying(DB_VCH_TYPE, "ab"), integer(-1), result_of(DB_VCH_TYPE, 10), "b"},
        {"shift -5", 405, varying(DB_VCH_TYPE, "ab"), integer(-5), result_of(DB_VCH_TYPE, 10), ""},
        {"shift byte", 406, text_value(DB_BYTE_TYPE, "ab"), integer(1), result_of(DB_BYTE_TYPE, 4),
         std::string("\0ab\0", 4)},
        {"lowercase", 354, varying(DB_VCH_TYPE, "AbC-1"), std::nullopt, result_of(DB_VCH_TYPE, 10),
         "abc-1"},
        {"uppercase char", 588, fixed(DB_CHA_TYPE, "ab"), std::nullopt, result_of(DB_CHA_TYPE, 3), "AB "},
        {"charextract 2", 195, varying(DB_VCH_TYPE, "abc"), integer(2), result_of(DB_CHA_TYPE, 1), "b"},
        {"charextract 0", 195, varying(DB_VCH_TYPE, "abc"), integer(0), result_of(DB_CHA_TYPE, 1), " "},
        {"zrstructure 4", 310, integer(4), std::nullopt, result_of(DB_CHA_TYPE, 16), std::string(16, ' ')},
        {"zrstructure 11", 310, integer(11), std::nullopt, result_of(DB_CHA_TYPE, 16),
         "BTREE           "},
        {"zr_notrm_vch", 302, fixed(DB_CHA_TYPE, "ab  "), std::nullopt, result_of(DB_VCH_TYPE, 10), "ab  "},
        {"zrchar12 of varchar", 309, varying(DB_VCH_TYPE, "ab  "), std::nullopt, result_of(DB_CHA_TYPE, 6),
         "ab    "},
    };
    for (const Case &c : cases) {
        // The routines take non-const values and write the result, so they work on copies and the
        // table stays as declared.
        Value a = c.a, result = c.result;
        std::optional<Value> b;
        if (c.b)
            b.emplace(*c.b);
        // With a second argument the call goes through dv3, without one through dv2.
        const DB_STATUS status = b ? call(c.fiid, a, *b, result) : call(c.fiid, a, result);
        EXPECT_EQ(status, E_DB_OK) << c.what << " " << std::hex << code();
        EXPECT_EQ(held(result), c.expected) << c.what;
    }
}

TEST_F(Strings, LengthsSizesAndPositions)
{
    struct Case {
        const char *what;
        int16_t fiid;
        Value a;
        std::optional<Value> b;
        int16_t expected;
    };
    // length leaves out trailing blanks of a char and trailing zeros of a byte value, but counts
    // those of a varchar. The 10 given to varying() is the length of the whole value including the
    // two count bytes, so its size is 8. locate returns the size plus one when it finds nothing: 3
    // + 1 = 4 for the char, 8 + 1 = 9 for that varchar. An empty pattern counts as not found.
    const Case cases[] = {
        {"length of char", 327, fixed(DB_CHA_TYPE, "ab  "), std::nullopt, 2},
        {"length of varchar", 330, varying(DB_VCH_TYPE, "ab  "), std::nullopt, 4},
        {"length of byte", 334, text_value(DB_BYTE_TYPE, std::string("a\0\0", 3)), std::nullopt, 1},
        {"size of char", 414, fixed(DB_CHA_TYPE, "ab  "), std::nullopt, 4},
        {"size of varchar(10)", 416, varying(DB_VCH_TYPE, "ab", 10), std::nullopt, 8},
        {"locate in char(3)", 345, fixed(DB_CHA_TYPE, "abc"), fixed(DB_CHA_TYPE, "x"), 4},
        {"locate an empty pattern", 339, fixed(DB_CHA_TYPE, "abc"), varying(DB_VCH_TYPE, ""), 4},
        {"locate found", 346, varying(DB_VCH_TYPE, "abcbc"), varying(DB_VCH_TYPE, "bc"), 2},
        {"locate in varchar(10)", 346, varying(DB_VCH_TYPE, "abc", 10), varying(DB_VCH_TYPE, "x"), 9},
        {"locate a longer pattern", 344, varying(DB_TXT_TYPE, "ab"), varying(DB_TXT_TYPE, "abc"), 3},
    };
    for (const Case &c : cases) {
        // Two marker bytes read as an int16_t give -4370, which no row expects, so an unwritten
        // result fails.
        Value a = c.a, result(DB_INT_TYPE, 2, kStale);
        std::optional<Value> b;
        if (c.b)
            b.emplace(*c.b);
        const DB_STATUS status = b ? call(c.fiid, a, *b, result) : call(c.fiid, a, result);
        EXPECT_EQ(status, E_DB_OK) << c.what;
        EXPECT_EQ(result.as<int16_t>(), c.expected) << c.what;
    }
    // The long types: their coupon's length, and no size.
    Value coupon(DB_LVCH_TYPE, 32);
    // Too large for 16 bits, so the answer is right only if all four bytes of the length are used.
    const uint32_t length = 70000;
    // The length is placed at byte 8 of the 32-byte coupon, which is where the function reads it.
    std::memcpy(coupon.bytes.data() + 8, &length, 4);
    Value wide(DB_INT_TYPE, 4, kStale);
    ASSERT_EQ(call(333, coupon, wide), E_DB_OK);
    EXPECT_EQ(wide.as<int32_t>(), 70000);
    ASSERT_EQ(call(419, coupon, wide), E_DB_OK);
    // wide still held 70000 from the call before, so the 0 has to be written by this one.
    EXPECT_EQ(wide.as<int32_t>(), 0);
}

TEST_F(Strings, RefusalsComeBeforeAnyByteOfTheResult)
{
    struct Case {
        const char *what;
        int16_t fiid;
        Value a;
        Value b;
        Value result;
        int32_t code;
    };
    // The rows differ in what is refused: the type of an argument, the width of a count, or the
    // type of the result. Each has its own code, so a refusal for another reason is noticed.
    const Case cases[] = {
        {"locate of an integer", 339, integer(1), varying(DB_VCH_TYPE, "x"), Value(DB_INT_TYPE, 2, kStale),
         E_AD2085_LOCATE_ARGS},
        {"locate of bytes", 339, text_value(DB_BYTE_TYPE, "ab"), varying(DB_VCH_TYPE, "x"),
         Value(DB_INT_TYPE, 2, kStale), E_AD2085_LOCATE_ARGS},
        {"left with an 8-byte count", 314, varying(DB_VCH_TYPE, "abc"), Value(DB_INT_TYPE, 8),
         result_of(DB_VCH_TYPE, 4), E_AD9999_INTERNAL_ERROR},
        {"left into an integer", 314, varying(DB_VCH_TYPE, "abc"), integer(1), Value(DB_INT_TYPE, 4, kStale),
         E_AD5001_BAD_STRING_TYPE},
        {"concat of a long varchar", 272, Value(DB_LVCH_TYPE, 32), varying(DB_VCH_TYPE, "x"),
         result_of(DB_VCH_TYPE, 4), E_AD5001_BAD_STRING_TYPE},
    };
    for (const Case &c : cases) {
        Value a = c.a, b = c.b, result = c.result;
        EXPECT_TRUE(DB_FAILURE_MACRO(call(c.fiid, a, b, result))) << c.what;
        EXPECT_EQ(code(), c.code) << c.what;
        // c.result was never passed to a routine and still holds its starting bytes. Equality
        // shows that the arguments were checked before the first byte was stored.
        EXPECT_EQ(result.bytes, c.result.bytes) << c.what;
    }
    Value bytes = text_value(DB_BYTE_TYPE, "AB"), upper = result_of(DB_BYTE_TYPE, 2);
    EXPECT_EQ(call(351, bytes, upper), E_DB_ERROR);   // "lowercase" writes no byte result
    EXPECT_EQ(code(), E_AD5001_BAD_STRING_TYPE);
    // A fresh result has the same marker bytes, so it serves as the picture of an untouched one.
    EXPECT_EQ(upper.bytes, result_of(DB_BYTE_TYPE, 2).bytes);
}

TEST_F(Strings, XyzzyIsReachedOnlyByADirectCall)
{
    // The table entry has no instance behind it, so the routine is called by name here and not
    // through call().
    EXPECT_EQ(block->adf_fil_table[433].adi_fi, nullptr);
    Value in = varying(DB_VCH_TYPE, ""), result = result_of(DB_VCH_TYPE, 20);
    ASSERT_EQ(adu_xyzzy(cb(), &in.dv, &result.dv), E_DB_OK);
    EXPECT_EQ(held(result), "Nothing happens.");
}

class Moves : public Strings {
protected:
    // Passes the length along with the pointer, so a NUL inside the text is moved like any other
    // byte and does not end it.
    DB_STATUS move(std::string_view text, Value &target)
    {
        return adu_movestring(cb(), text.data(), static_cast<int32_t>(text.size()), &target.dv);
    }
};

TEST_F(Moves, CBlanksWhatItCannotStoreAndTextBlanksNuls)
{
    Value c = result_of(DB_CHR_TYPE, 3);
    // The tab becomes a blank, and the move adds one to the no-print counter. The next move has
    // two tabs but again adds one, which makes 2.
    ASSERT_EQ(move("a\tb", c), E_DB_OK);
    EXPECT_EQ(held(c), "a b");
    ASSERT_EQ(move("\t\t", c), E_DB_OK);
    EXPECT_EQ(cb()->adf_warncb.ad_noprint_cnt, 2);   // once per move, not per byte
    // adx_chkwarn turns what the counters have gathered into a warning status and code. It also
    // clears them: the next check reports the NUL in the text value, and both counters are 0
    // further down.
    EXPECT_EQ(adx_chkwarn(cb()), E_DB_WARN);
    EXPECT_EQ(code(), E_AD0100_NOPRINT_CHAR);

    Value text = result_of(DB_TXT_TYPE, 4);
    // The length is given because a view made from the bare literal would end at the NUL.
    ASSERT_EQ(move(std::string_view("a\0b", 3), text), E_DB_OK);
    EXPECT_EQ(held(text), "a b");
    EXPECT_EQ(adx_chkwarn(cb()), E_DB_WARN);
    EXPECT_EQ(code(), E_AD0102_TEXT_NUL);

    // Of the bytes tried here c replaces only the tab; 0x01 and 0xFF are stored as they are, and a
    // blank fills the third place.
    ASSERT_EQ(move("\x01\xff", c), E_DB_OK);
    EXPECT_EQ(held(c), "\x01\xff ");
    Value varchar = result_of(DB_VCH_TYPE, 4);
    // varchar takes NUL and tab unchanged and raises neither counter, which the two checks below
    // confirm.
    ASSERT_EQ(move(std::string_view("\0\t", 2), varchar), E_DB_OK);
    EXPECT_EQ(held(varchar), std::string("\0\t", 2));
    EXPECT_EQ(cb()->adf_warncb.ad_noprint_cnt, 0);
    EXPECT_EQ(cb()->adf_warncb.ad_textnull_cnt, 0);
    Value bytes = result_of(DB_BYTE_TYPE, 3);
    ASSERT_EQ(move("a", bytes), E_DB_OK);
    // A byte result is filled up with zeros where c and char get blanks.
    EXPECT_EQ(held(bytes), std::string("a\0\0", 3));
}

TEST_F(Moves, TruncationModeThreeRefusesToLoseMoreThanTrailingFiller)
{
    cb()->adf_strtrunc_opt = ADF_STRTRUNC_FAIL;
    Value target = result_of(DB_CHA_TYPE, 3);
    // Five characters go into three, but the two lost ones are trailing blanks, so even the strict
    // option accepts the move.
    ASSERT_EQ(move("abc  ", target), E_DB_OK);
    EXPECT_EQ(held(target), "abc");
    // A new target, so that the bytes compared after the refusal are still the markers and not the
    // "abc" of the move before.
    Value untouched = result_of(DB_CHA_TYPE, 3);
    EXPECT_EQ(move("abcd  ", untouched), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD1082_STRING_TRUNCATED);
    // The message quotes the text without its trailing blanks, "abcd" and not "abcd  ".
    EXPECT_NE(s.text().find("'abcd'"), std::string::npos) << s.text();
    EXPECT_EQ(untouched.bytes, result_of(DB_CHA_TYPE, 3).bytes);
    // Filler depends on the target's type: a byte value may lose trailing zeros, but losing the
    // same number of blanks is refused.
    Value bytes = result_of(DB_VBYTE_TYPE, 2);
    EXPECT_EQ(move(std::string_view("ab\0\0", 4), bytes), E_DB_OK);
    EXPECT_EQ(move("ab  ", bytes), E_DB_ERROR);

    // With the option at 1 the same kind of loss succeeds, and the 'd' is dropped.
    cb()->adf_strtrunc_opt = 1;
    ASSERT_EQ(move("abcd", target), E_DB_OK);
    EXPECT_EQ(held(target), "abc");
}

TEST_F(Moves, CountsFromOutsideAreCheckedAndCut)
{
    // A count above the session's largest string is refused.
    cb()->adf_maxstring = 10;
    Value over = varying(DB_VCH_TYPE, std::string(11, 'x'));
    // A refused call must leave the caller's count alone, so -1 has to survive it.
    int32_t count = -1;
    EXPECT_EQ(adu_5strcount(cb(), &over.dv, &count), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD1014_BAD_VALUE);
    EXPECT_EQ(count, -1);
    // Raised again for what follows: under a maximum of 10 the count of 1000 below would be
    // refused before the size of the buffer came into play.
    cb()->adf_maxstring = 4096;

    // A count above the buffer is read as the buffer, by every helper.
    Value past = varying(DB_VCH_TYPE, "abcd");
    // The value has room for 4 bytes but says 1000. Each helper has to stop at 4, or it would read
    // beyond the buffer.
    const uint16_t claimed = 1000;
    std::memcpy(past.bytes.data(), &claimed, 2);
    ASSERT_EQ(adu_5strcount(cb(), &past.dv, &count), E_DB_OK);
    EXPECT_EQ(count, 4);
    ASSERT_EQ(adu_size(cb(), &past.dv, &count), E_DB_OK);
    EXPECT_EQ(count, 4);
    Value copy = result_of(DB_CHA_TYPE, 8);
    ASSERT_EQ(call(309, past, copy), E_DB_OK);
    EXPECT_EQ(held(copy), "abcd    ");
    // Room for the 4096 characters of the longest text below and the closing NUL.
    char text[4097];
    EXPECT_STREQ(adu_13strtocstr(&past.dv, text), "abcd");

    // Types the helpers do not take.
    Value number = integer(5);
    char *address = nullptr;
    EXPECT_EQ(adu_3straddr(cb(), &number.dv, &address), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD5001_BAD_STRING_TYPE);
    EXPECT_EQ(adu_size(cb(), &number.dv, &count), E_DB_ERROR);
    // Returns a string and no status, so for a type it does not take the answer is an empty text.
    EXPECT_STREQ(adu_13strtocstr(&number.dv, text), "");
    Value longest = varying(DB_TXT_TYPE, std::string(4096, 'y'));
    EXPECT_EQ(std::strlen(adu_13strtocstr(&longest.dv, text)), 4096u);
}

struct Soundex {
    const char *text;
    const char *code;
};

// A letter adds no digit when the character just before it has the same digit, so the 'z' of
// "Tymczak" adds nothing after 'c', while the 'k' counts again after the 'a': T522. An 'h'
// separates as well, which gives "Ashcraft" 2 for 's' and another 2 for 'c': A226. The first
// letter's own digit counts too, so "Bb" is B000. Characters before the first letter are passed
// over, and zeros fill the code up to four places.
constexpr Soundex kSoundex[] = {
    {"Robert", "R163"},
    {"Rupert", "R163"},
    {"Rubin", "R150"},
    {"Tymczak", "T522"},
    {"Pfister", "P236"},
    {"Ashcraft", "A226"},
    {"Ashcroft", "A226"},
    {"Lee", "L000"},
    {"", "0000"},
    {"Washington", "W252"},
    {"Jackson", "J250"},
    {"Gutierrez", "G362"},
    {"Honeyman", "H555"},
    {"Lloyd", "L300"},
    {"Euler", "E460"},
    {"Ellery", "E460"},
    {"Gauss", "G200"},
    {"Ghosh", "G200"},
    {"Hilbert", "H416"},
    {"Heilbronn", "H416"},
    {"Knuth", "K530"},
    {"Kant", "K530"},
    {"Ladd", "L300"},
    {"Lukasiewicz", "L222"},
    {"Lissajous", "L222"},
    {"O'Brien", "O165"},
    {"  van-Dyke 2nd", "V532"},
    {"mcdonald", "M235"},
    {"McDonald", "M235"},
    {"MACDONALD", "M235"},
    {"smith", "S530"},
    {"Smyth", "S530"},
    {"Schmidt", "S530"},
    {"de la Cruz", "D426"},
    {"Jean-Luc", "J542"},
    {"123", "0000"},
    {"1st Avenue", "S315"},
    {"--Zed", "Z300"},
    {"x", "X000"},
    {"Bb", "B000"},
    {"Wu", "W000"},
    {"Yyyy", "Y000"},
    {"Aeiou", "A000"},
    {"Shaw", "S000"},
    {"Hwang", "H520"},
    {"Pfeiffer", "P160"},
    {"Tsai", "T200"},
    {"A1b2c3", "A120"},
};

TEST_F(Strings, SoundexOfNames)
{
    for (const Soundex &s : kSoundex) {
        Value in = fixed(DB_CHA_TYPE, s.text), result = result_of(DB_CHA_TYPE, 4);
        ASSERT_EQ(call(450, in, result), E_DB_OK) << s.text;
        EXPECT_EQ(held(result), s.code) << "'" << s.text << "'";
    }
    // The result has room for 10, yet the code stays at four characters and is not padded.
    Value in = varying(DB_VCH_TYPE, "Tymczak"), result = result_of(DB_VCH_TYPE, 10);
    ASSERT_EQ(call(454, in, result), E_DB_OK);
    EXPECT_EQ(held(result), "T522");
}

// Conversions among the string types and into keys go through adc_cvinto.
TEST_F(Strings, ConversionsReachTheseRoutines)
{
    // Into a char the text is filled up with blanks, from 4 characters to 6.
    Value varchar = varying(DB_VCH_TYPE, "ab  "), chars = result_of(DB_CHA_TYPE, 6);
    ASSERT_EQ(adc_cvinto(cb(), &varchar.dv, &chars.dv), E_DB_OK) << std::hex << code();
    EXPECT_EQ(held(chars), "ab    ");
    // In the other direction the trailing blanks of the char are taken as filler, and the text
    // gets a count of 2.
    Value from = fixed(DB_CHA_TYPE, "ab  "), text = result_of(DB_TXT_TYPE, 10);
    ASSERT_EQ(adc_cvinto(cb(), &from.dv, &text.dv), E_DB_OK);
    EXPECT_EQ(held(text), "ab");
    // A key has 16 bytes, so of the 20 letters the first 16 are kept and the rest is dropped
    // without an error.
    Value key_text = fixed(DB_CHA_TYPE, "abcdefghijklmnopqrst"), key(DB_LOGKEY_TYPE, 16);
    ASSERT_EQ(adc_cvinto(cb(), &key_text.dv, &key.dv), E_DB_OK);
    EXPECT_EQ(held(key), "abcdefghijklmnop");
}

}  // namespace
