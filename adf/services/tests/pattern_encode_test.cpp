// Pattern encoding in place: pattern characters, ranges and their faults,
// backslash escapes, line counting, and how the value is padded or shortened
// by the characters removed. A value that fails stays as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "tests/started_facility.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes bytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

class PatternEncoding : public StartedFacility {};

TEST_F(PatternEncoding, OneTableOfTexts)
{
    constexpr int32_t P = ADI_PM_PATTERN, E = ADI_PM_ESCAPES;
    struct Case {
        const char *what;
        DB_DT_ID type;
        std::string_view text;
        int32_t flags;
        // Left empty in failing rows, where the loop compares the value with its old bytes and
        // never reads this.
        Bytes expected;     // the text after encoding (for varying types, the counted text)
        int32_t found;
        int32_t code;
    };
    // Pattern encoding turns * into 1, ? into 2, [ into 3 and ] into 4. With both flags a*b\*c
    // becomes a, 1, b, *, c: the escaped star loses its backslash and stays a plain character.
    // After a dash a backslash is an ordinary range end, so [a-\z] keeps it. Octal 101 is 65, the
    // letter A, while 400 is 256 and does not fit a byte. Without the pattern flag the byte 1 from
    // \001 is not reported as a pattern character.
    const Case cases[] = {
        {"a range", DB_CHR_TYPE, "[a-c]", P, {3, 'a', '-', 'c', 4}, 1, 0},
        {"wildcards", DB_CHA_TYPE, "a*b?", P, {'a', 1, 'b', 2}, 1, 0},
        {"codes already encoded", DB_CHA_TYPE, "\x01x", P, {1, 'x'}, 1, 0},
        {"an escaped wildcard", DB_CHR_TYPE, "ab\\*", P, bytes("ab* "), 0, 0},
        {"an escaped range end in a range", DB_CHR_TYPE, "[a\\]]", P, {3, 'a', ']', 4, ' '}, 1, 0},
        {"a range up to a backslash", DB_CHR_TYPE, "[a-\\z]", P, {3, 'a', '-', '\\', 'z', 4}, 1, 0},
        {"no flags", DB_CHA_TYPE, "a*[b]", 0, bytes("a*[b]"), 0, 0},
        {"both flags", DB_VCH_TYPE, "a*b\\*c", P | E, {'a', 1, 'b', '*', 'c'}, 1, 0},
        {"an octal escape", DB_TXT_TYPE, "\\101", E, bytes("A"), 0, 0},
        {"named escapes", DB_VCH_TYPE, "\\n\\t\\q", E, bytes("\n\tq"), 0, 0},
        {"a trailing backslash", DB_CHA_TYPE, "x\\", E, bytes("x\\"), 0, 0},
        {"a control byte in char", DB_CHA_TYPE, "\\001", E, {1, ' ', ' ', ' '}, 0, 0},
        {"an inverted range", DB_CHR_TYPE, "[c-a]", P, {}, 0, E_AD1015_BAD_PATTERN_RANGE},
        {"a range end alone", DB_CHR_TYPE, "]", P, {}, 0, E_AD1015_BAD_PATTERN_RANGE},
        {"an open range", DB_CHR_TYPE, "[ab", P, {}, 0, E_AD1015_BAD_PATTERN_RANGE},
        {"a wildcard in a range", DB_CHR_TYPE, "[a*]", P, {}, 0, E_AD1015_BAD_PATTERN_RANGE},
        {"a range in a range", DB_CHR_TYPE, "[a[b]", P, {}, 0, E_AD1015_BAD_PATTERN_RANGE},
        {"a dash before the end", DB_CHR_TYPE, "[a-]", P, {}, 0, E_AD1015_BAD_PATTERN_RANGE},
        {"a dash at the end of the text", DB_CHR_TYPE, "[a-", P, {}, 0,
         E_AD1015_BAD_PATTERN_RANGE},
        {"an octal escape above 255", DB_TXT_TYPE, "\\400", E, {}, 0, E_AD3050_BAD_CHAR_ESCAPE},
        {"a NUL in text", DB_TXT_TYPE, "\\0", E, {}, 0, E_AD3050_BAD_CHAR_ESCAPE},
        {"a control byte in c", DB_CHR_TYPE, "\\001", E, {}, 0, E_AD3050_BAD_CHAR_ESCAPE},
    };
    for (const Case &c : cases) {
        // These two types start with a 2-byte count, so their text begins at byte 2.
        const bool counted = c.type == DB_VCH_TYPE || c.type == DB_TXT_TYPE;
        Value v = counted ? varying(c.type, c.text) : text_value(c.type, c.text);
        // Copied first because encoding overwrites the value. It gives the bytes a failure must
        // leave and the length a success must keep.
        const Bytes before = v.bytes;
        // found starts at -1 so that a call that never sets it cannot pass for 0 or 1.
        int32_t lines = 0, found = -1;
        const DB_STATUS status = adi_pm_encode(cb(), c.flags, &v.dv, &lines, &found);
        if (c.code != 0) {
            EXPECT_EQ(status, E_DB_ERROR) << c.what;
            EXPECT_EQ(code(), c.code) << c.what;
            EXPECT_EQ(v.bytes, before) << c.what << ": the value changed";
            continue;
        }
        ASSERT_EQ(status, E_DB_OK) << c.what << ": 0x" << std::hex << code();
        EXPECT_EQ(found, c.found) << c.what;
        // Without ADI_PM_SHORTEN the descriptor keeps its length even when characters were
        // removed.
        EXPECT_EQ(v.dv.db_length, static_cast<int32_t>(before.size())) << c.what;
        if (counted) {
            ASSERT_EQ(v.as<uint16_t>(), c.expected.size()) << c.what;
            EXPECT_EQ(Bytes(v.bytes.begin() + 2, v.bytes.begin() + 2 + c.expected.size()),
                      c.expected)
                << c.what;
            // The characters removed leave NULs behind the shorter text.
            for (std::size_t i = 2 + c.expected.size(); i < v.bytes.size(); ++i)
                EXPECT_EQ(v.bytes[i], 0) << c.what << " at " << i;
        } else {
            Bytes expected = c.expected;
            // Fixed-length types fill the room of removed characters with blanks: the four bytes
            // ab\* become ab* and one blank.
            expected.resize(before.size(), ' ');
            EXPECT_EQ(v.bytes, expected) << c.what;
        }
    }
}

TEST_F(PatternEncoding, LinesAreCountedAndNamedInAnEscapeFault)
{
    Value v = varying(DB_TXT_TYPE, "a\nb\nc");
    // New lines are added to what the caller passes in: two newlines on top of 5 give 7.
    int32_t lines = 5, found = 0;
    ASSERT_EQ(adi_pm_encode(cb(), ADI_PM_ESCAPES, &v.dv, &lines, &found), E_DB_OK);
    EXPECT_EQ(lines, 7);

    Value bad = varying(DB_TXT_TYPE, "a\nb\n\\400");
    // Set back to 0 because the counter accumulates. Two newlines come before the bad escape, so
    // counter and message both say 2, and the counter is written although the call fails.
    lines = 0;
    ASSERT_EQ(adi_pm_encode(cb(), ADI_PM_ESCAPES, &bad.dv, &lines, &found), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD3050_BAD_CHAR_ESCAPE);
    EXPECT_EQ(lines, 2);
    EXPECT_NE(s.text().find("line 2."), std::string::npos) << s.text();
}

TEST_F(PatternEncoding, ShorteningDropsTheRemovedCharacters)
{
    constexpr int32_t flags = ADI_PM_ESCAPES | ADI_PM_SHORTEN;
    int32_t lines = 0, found = 0;

    // Four characters become three and the length drops to 3, but the buffer still has its fourth
    // byte, now a blank.
    Value fixed = text_value(DB_CHA_TYPE, "a\\tb");
    ASSERT_EQ(adi_pm_encode(cb(), flags, &fixed.dv, &lines, &found), E_DB_OK);
    EXPECT_EQ(fixed.dv.db_length, 3);
    EXPECT_EQ(fixed.bytes, bytes("a\tb "));

    // Five bytes with the null byte. After one removal the null byte must move from index 4 to
    // index 3, right behind the shorter text.
    Value nullable = text_value(DB_CHA_TYPE, "a\\tb").nullable();
    ASSERT_EQ(adi_pm_encode(cb(), flags, &nullable.dv, &lines, &found), E_DB_OK);
    EXPECT_EQ(nullable.dv.db_length, 4);
    EXPECT_EQ(Bytes(nullable.bytes.begin(), nullable.bytes.begin() + 3), bytes("a\tb"));
    EXPECT_EQ(nullable.bytes[3], 0) << "the null byte of the shorter value";

    // The whole value is 8 bytes here. Only the one removed character is taken off, giving 7; the
    // unused room stays, and the count goes from 4 to 3.
    Value counted = varying(DB_VCH_TYPE, "x\\ny", 8);
    ASSERT_EQ(adi_pm_encode(cb(), flags, &counted.dv, &lines, &found), E_DB_OK);
    EXPECT_EQ(counted.dv.db_length, 7);
    EXPECT_EQ(counted.as<uint16_t>(), 3);
    EXPECT_EQ(Bytes(counted.bytes.begin() + 2, counted.bytes.end()),
              Bytes({'x', '\n', 'y', 0, 0, 0}));
}

TEST_F(PatternEncoding, OtherValuesAreLeftAlone)
{
    int32_t lines = 0, found = -1;
    // A null value is accepted with its bytes untouched, yet found is still set to 0.
    Value null = text_value(DB_CHA_TYPE, "a*").nullable(true);
    const Bytes before = null.bytes;
    EXPECT_EQ(adi_pm_encode(cb(), ADI_PM_PATTERN, &null.dv, &lines, &found), E_DB_OK);
    EXPECT_EQ(null.bytes, before);
    EXPECT_EQ(found, 0);

    Value number = integer(42);
    EXPECT_EQ(adi_pm_encode(cb(), ADI_PM_PATTERN, &number.dv, &lines, &found), E_DB_OK);
    EXPECT_EQ(number.as<int32_t>(), 42);

    // A stored count above the buffer is read as the buffer.
    Value overlong = varying(DB_VCH_TYPE, "a*", 4);
    // The buffer has room for the count and two characters. The scan has to stop there despite the
    // stored 9000, and the star at index 3 still becomes 1.
    const uint16_t count = 9000;
    std::memcpy(overlong.bytes.data(), &count, sizeof count);
    EXPECT_EQ(adi_pm_encode(cb(), ADI_PM_PATTERN, &overlong.dv, &lines, &found), E_DB_OK);
    EXPECT_EQ(overlong.bytes[3], 1);

    EXPECT_EQ(adi_pm_encode(cb(), ADI_PM_PATTERN, nullptr, &lines, &found), E_DB_SEVERE);
    EXPECT_EQ(code(), E_AD9999_INTERNAL_ERROR);
    // A descriptor with a length but no data is refused with the same severity as a missing
    // descriptor.
    DB_DATA_VALUE no_data{nullptr, 4, DB_CHA_TYPE, 0};
    EXPECT_EQ(adi_pm_encode(cb(), ADI_PM_PATTERN, &no_data, &lines, &found), E_DB_SEVERE);
}

}  // namespace
