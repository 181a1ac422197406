// Listing display: column widths by datatype and length, the text of each
// datatype right-justified or escaped and padded, nulls as the session's
// null string, and the refusal, writing nothing, of a result too short for
// what a value would write.
#include <gtest/gtest.h>

#include <string>

#include "tests/started_facility.h"

namespace {

// Checks adc_tmlen, which gives a column's widths, and adc_tmcvt, which writes a value's text.
// Display puts a null string into the session, and it must be set before a call whose width or
// text depends on it. DisplayText adds show(), which converts into a '#'-filled buffer of a chosen
// size, so that a test sees the text, the returned length and whether a refused call wrote
// anything.
class Display : public StartedFacility {
protected:
    void use_null_string(const char *text)
    {
        null_string = text;
        // The session gets a bare pointer into null_string, so the string must be a member that
        // outlives the calls, and pointer and length must be set again whenever it changes.
        s.cb.adf_nullstr = null_string.data();
        s.cb.adf_nullstr_len = static_cast<int32_t>(null_string.size());
    }
    std::string null_string;
};

struct WidthCase {
    const char *what;
    Value value;
    int32_t code;   // 0: success
    int16_t width;
    int16_t worst;
};

TEST_F(Display, GivesColumnWidths)
{
    use_null_string("NULLNULL");
    // An escaped character can take 4 places, so char(10) has a worst width of 40. The null string
    // of 8 raises the nullable 1-byte integer from 6 to 8 but not char(3), whose worst is already
    // 12. varchar(1) would need 4 and gets the minimum of 6. bit(12) is one full byte and 4 bits
    // of the next.
    const WidthCase cases[] = {
        {"nullable char(3)", Value(DB_CHA_TYPE, 3).nullable(), 0, 6, 12},
        {"nullable 1-byte integer", integer(0, 1).nullable(), 0, 6, 8},
        {"4-byte integer", integer(0), 0, 13, 11},
        {"float8", number(DB_FLT_TYPE, 0.0), 0, 11, 11},
        {"date", Value(DB_DTE_TYPE, 12), 0, 25, 25},
        {"money", Value(DB_MNY_TYPE, 8), 0, 20, 20},
        {"decimal(5,2)", Value(DB_DEC_TYPE, 3, 0, DB_PREC_WORD(5, 2)), 0, 7, 7},
        {"decimal(2,2)", Value(DB_DEC_TYPE, 2, 0, DB_PREC_WORD(2, 2)), 0, 5, 5},
        {"object_key", Value(DB_LOGKEY_TYPE, 16), 0, 64, 64},
        {"bit(12)", Value(DB_BIT_TYPE, 2, 0, 4), 0, 12, 12},
        {"bit varying(12)", Value(DB_VBIT_TYPE, 6, 0, 4), 0, 12, 12},
        {"char(10)", Value(DB_CHA_TYPE, 10), 0, 10, 40},
        {"varchar(10)", Value(DB_VCH_TYPE, 12), 0, 10, 40},
        {"varchar(1)", Value(DB_VCH_TYPE, 3), 0, 6, 6},
        {"security label", Value(DB_SEC_TYPE, 24), 0, 128, 2000},
        {"integer of 3 bytes", Value(DB_INT_TYPE, 3), 0x22005, 0, 0},
        {"float of 6 bytes", Value(DB_FLT_TYPE, 6), 0x22005, 0, 0},
        {"long varchar", Value(DB_LVCH_TYPE, 32), 0x22004, 0, 0},
        {"boolean", Value(DB_BOO_TYPE, 4), 0x22050, 0, 0},
    };
    for (const WidthCase &c : cases) {
        SCOPED_TRACE(c.what);
        Value v = c.value;
        // No case expects -1, so a width the call fails to set is noticed.
        int16_t width = -1, worst = -1;
        const DB_STATUS status = adc_tmlen(cb(), &v.dv, &width, &worst);
        if (c.code != 0) {
            EXPECT_TRUE(DB_FAILURE_MACRO(status));
            EXPECT_EQ(code(), c.code);
            continue;
        }
        ASSERT_EQ(status, E_DB_OK);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(worst, c.worst);
    }
}

// Packed decimals hold two digits to a byte, with the sign in the last half byte, C for plus and D
// for minus: 0x12 0x34 0x5C with scale 2 is 123.45.
Value packed(std::vector<unsigned char> bytes, int precision, int scale)
{
    return Value(DB_DEC_TYPE, std::move(bytes), DB_PREC_WORD(precision, scale));
}

struct TextCase {
    std::string what;
    Value value;
    std::string text;
};

// Shows a value into a result of `room` bytes prefilled with '#'.
struct Shown {
    DB_STATUS status;
    std::string text;
    // Stays -1 when the call did not set a length.
    int32_t length;
    // The whole result including unwritten '#' bytes, where text is only the part the length
    // covers.
    std::string buffer;
};

class DisplayText : public Display {
protected:
    Shown show(Value &v, int32_t room)
    {
        Value result(DB_CHA_TYPE, room, '#');
        int32_t length = -1;
        const DB_STATUS status = adc_tmcvt(cb(), &v.dv, &result.dv, &length);
        const std::string buffer(result.bytes.begin(), result.bytes.end());
        // The check for a negative length matters: -1 cast to size_t would make substr return the
        // whole buffer.
        return {status, length < 0 ? std::string() : buffer.substr(0, static_cast<std::size_t>(length)),
                length, buffer};
    }
};

TEST_F(DisplayText, ShowsEachDatatypeAndRefusesAResultOneByteShort)
{
    use_null_string("NULL");
    Value nullable_char = text_value(DB_CHA_TYPE, "ab").nullable(true);
    // Numbers are right-justified and strings padded on the right, to at least 6 places. A c value
    // ends at its zero byte. A varchar count of -1 shows as empty, and 0x7FFF is cut to the 2
    // characters the buffer holds. Unprintable bytes become a backslash and three octal digits, so
    // 0xFF shows as \377.
    const TextCase cases[] = {
        {"2-byte integer -5", integer(-5, 2), "    -5"},
        {"nullable 2-byte integer -5", integer(-5, 2).nullable(), "    -5"},
        {"4-byte integer 123", integer(123), "          123"},
        {"1-byte integer -128", integer(-128, 1), "  -128"},
        {"float8 1.5", number(DB_FLT_TYPE, 1.5), "        1.5"},
        {"float4 2.25", number(DB_FLT_TYPE, 2.25f), "       2.25"},
        {"decimal(5,2) 123.45", packed({0x12, 0x34, 0x5C}, 5, 2), " 123.45"},
        {"decimal(3,1) -1.5", packed({0x01, 0x5D}, 3, 1), " -1.5"},
        {"money 1234 cents", number(DB_MNY_TYPE, 1234.0), "              $12.34"},
        {"c with a zero byte", text_value(DB_CHR_TYPE, std::string("ab\0z", 4)), "ab    "},
        {"c(8)", text_value(DB_CHR_TYPE, "abcdefgh"), "abcdefgh"},
        {"char a, tab, backslash, b", text_value(DB_CHA_TYPE, "a\t\\b"), "a\\t\\\\b"},
        {"char(2) ab", text_value(DB_CHA_TYPE, "ab"), "ab    "},
        {"byte holding 0x01 and 0x0D", Value(DB_BYTE_TYPE, {0x01, 0x0D}), "\\001\\r"},
        {"varchar holding a and 0x01", varying(DB_VCH_TYPE, "a\x01", 5), "a\\001 "},
        {"text of 10 characters", varying(DB_TXT_TYPE, "0123456789"), "0123456789"},
        {"varchar claiming -1 characters", Value(DB_VCH_TYPE, {0xFF, 0xFF, 'a', 'b'}), "      "},
        {"varchar claiming 0x7FFF characters", Value(DB_VCH_TYPE, {0xFF, 0x7F, 'a', 'b'}),
         "ab    "},
        {"table_key", Value(DB_TABKEY_TYPE, {0, 1, 8, 0xFF, 'A', 0, 0, 7}),
         "\\000\\001\\010\\377\\101\\000\\000\\007"},
        {"a null 2-byte integer", integer(0, 2).nullable(true), "NULL  "},
        {"a null 4-byte integer", integer(0).nullable(true), "NULL         "},
        {"a null char(2)", nullable_char, "NULL  "},
    };
    for (const TextCase &c : cases) {
        SCOPED_TRACE(c.what);
        Value v = c.value;
        // The expected text includes its padding, so its size is exactly the room needed.
        const auto size = static_cast<int32_t>(c.text.size());
        const Shown fits = show(v, size);
        ASSERT_EQ(fits.status, E_DB_OK);
        EXPECT_EQ(fits.text, c.text);
        EXPECT_EQ(fits.length, size);

        const Shown short_by_one = show(v, size - 1);
        EXPECT_EQ(short_by_one.status, E_DB_ERROR);
        EXPECT_EQ(code(), 0x21060);
        EXPECT_EQ(short_by_one.length, -1);
        // An untouched buffer shows that the room is checked before the first byte is written.
        EXPECT_EQ(short_by_one.buffer, std::string(static_cast<std::size_t>(size - 1), '#'));
    }
}

TEST_F(DisplayText, FollowsTheSessionsMoneyAndDecimalSettings)
{
    // With this setting the currency sign follows the amount: -1234 cents becomes -12,34EUR, 9
    // characters behind 11 blanks.
    s.cb.adf_mfmt_locat = 1;
    std::strcpy(s.cb.adf_mfmt_sign, "EUR");
    s.cb.adf_decimal_char = ',';
    Value money = number(DB_MNY_TYPE, -1234.0);
    const Shown shown = show(money, 20);
    ASSERT_EQ(shown.status, E_DB_OK);
    EXPECT_EQ(shown.text, "           -12,34EUR");
}

TEST_F(DisplayText, ChecksTheRoomOfValuesShownByOtherRoutines)
{
    struct Room {
        const char *what;
        Value value;
        int32_t room;
    };
    // Each room is one byte short: 24 of 25 for a date, 127 of 128 for a label, 11 of 12 bits, 5
    // of the minimum 6, and 9 for the null string of 10.
    const Room rooms[] = {
        {"date", Value(DB_DTE_TYPE, 12), 24},
        {"security label", Value(DB_SEC_TYPE, 24), 127},
        {"bit(12)", Value(DB_BIT_TYPE, 2, 0, 4), 11},
        {"bit(4) shown at the minimum width", Value(DB_BIT_TYPE, 1, 0, 4), 5},
        {"a null with a longer null string", integer(0).nullable(true), 9},
    };
    use_null_string("0123456789");
    for (const Room &r : rooms) {
        SCOPED_TRACE(r.what);
        Value v = r.value;
        const Shown shown = show(v, r.room);
        EXPECT_EQ(shown.status, E_DB_ERROR);
        EXPECT_EQ(code(), 0x21060);
        EXPECT_EQ(shown.buffer, std::string(static_cast<std::size_t>(r.room), '#'));
    }
}

TEST_F(DisplayText, RefusesDatatypesWithoutListingText)
{
    const std::pair<Value, int32_t> refusals[] = {
        {Value(DB_SECID_TYPE, 8), 0x22004},
        {Value(DB_LVCH_TYPE, 32), 0x22004},
        {Value(DB_INT_TYPE, 3), 0x22005},
        {Value(DB_FLT_TYPE, 6), 0x22005},
        {Value(DB_BOO_TYPE, 4), 0x22050},
    };
    for (const auto &[value, expected] : refusals) {
        Value v = value;
        // 200 bytes are ample, so a refusal here is about the datatype or its length and not about
        // room.
        const Shown shown = show(v, 200);
        EXPECT_TRUE(DB_FAILURE_MACRO(shown.status));
        EXPECT_EQ(code(), expected);
    }
}

}  // namespace
