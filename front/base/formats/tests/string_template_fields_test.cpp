// String templates in fields: text typed under a template read back into
// varchars (literals dropped, fill characters meaning nothing given), and
// the field editor's checks: characters position by position, the cursor's
// way around literals, and mandatory positions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "display_test.h"

namespace {

using StringTemplateFields = DisplaySession;

TEST_F(StringTemplateFields, CharactersCheckedPositionByPosition)
{
    // One call of fmt_stvalid: checking starts at pos, belonging is the count it returns, changed
    // says whether it altered the text, and after is how the text must then begin. Literals do not
    // add to the count. For x12a) under \(NNN\) the x becomes the literal parenthesis, 1 and 2
    // count, and the a becomes the fill 0, which gives (120), a count of 2 and changed 1.
    struct Case {
        const char *format;
        const char *typed;
        int32_t pos;
        int32_t belonging;
        int32_t changed;
        const char *after;
    };
    const std::vector<Case> cases = {
        {"s\"[#//*]\"", "a", 0, 0, 1, "*"},
        {"s\"[#]\"", "a", 0, 0, 1, " "},
        {"s\"[#]\"", "7", 0, 1, 0, "7"},
        {"s\"\\(NNN\\)\"", "x12a)", 0, 2, 1, "(120)"},
        {"s\"\\(NNN\\)\"", "(123)", 0, 3, 0, "(123)"},
        {"s\"\\(NNN\\)\"", "45)))", 2, 2, 0, "45)"},   // stops at the field's end
        {"s\"[@/U]aa\"", "abc", 0, 3, 1, "Abc"},
    };
    for (const Case &c : cases) {
        ParsedFormat f = parse_format(cb, c.format);
        ASSERT_EQ(f.status, E_DB_OK) << c.format;
        // A writable copy, since the check corrects the characters in place.
        std::string text = c.typed;
        int32_t changed = -1;
        EXPECT_EQ(fmt_stvalid(f.fmt, text.data(), static_cast<int32_t>(text.size()), c.pos, &changed),
                  c.belonging)
            << c.format << " " << c.typed;
        EXPECT_EQ(changed, c.changed) << c.format << " " << c.typed;
        // Only the beginning is compared, because the typed text may be longer than the field, as
        // 45))) is.
        EXPECT_EQ(text.substr(0, std::strlen(c.after)), c.after) << c.format;
    }
    ParsedFormat f = parse_format(cb, "s\"NN\"");
    char text[] = "12";
    // The value 7 is no result of a check, so finding it again shows that calls with a negative
    // position or no text return 0 without touching the flag.
    int32_t changed = 7;
    EXPECT_EQ(fmt_stvalid(f.fmt, text, 2, -1, &changed), 0);
    EXPECT_EQ(fmt_stvalid(f.fmt, text, 0, 0, &changed), 0);
    EXPECT_EQ(changed, 7);
    // A format without attributes has nothing to check against and gives 0.
    FMT plain = *f.fmt;
    plain.fmt_attrs = nullptr;
    EXPECT_EQ(fmt_stvalid(&plain, text, 2, 0, &changed), 0);
}

TEST_F(StringTemplateFields, TheCursorSkipsLiteralsAndTurnsAtTheEnds)
{
    // Positions: '(' 0, N 1-3, ')' 4, ' ' 5, N 6-8, '-' 9.
    ParsedFormat f = parse_format(cb, "s\"\\(NNN\\) NNN\\-\"");
    ASSERT_EQ(f.status, E_DB_OK);
    struct Case {
        int32_t pos, dir, expected;
    };
    // From a literal the cursor moves in the given direction to the next position that can be
    // typed in: 4 goes to 6 forwards and to 3 backwards. If only literals lie that way it turns
    // round, so 0 backwards gives 1 and 9 forwards gives 8. A position that can be typed in stays,
    // and one outside the field is first brought to its nearer end.
    for (const Case &c : std::vector<Case>{{4, 1, 6}, {4, -1, 3}, {5, -1, 3}, {0, -1, 1},
                                           {9, 1, 8}, {2, 1, 2}, {-5, 1, 1}, {40, -1, 8}}) {
        EXPECT_EQ(fmt_stposition(f.fmt, c.pos, c.dir), c.expected) << c.pos << " " << c.dir;
    }
    ParsedFormat first = parse_format(cb, "s\"N\\-N\"");
    EXPECT_EQ(fmt_stposition(first.fmt, 1, -1), 0);

    // A field of literals only (no template of the parser's gives one).
    unsigned char codes[6] = {'-', 0, '-', 0, '-', 0};
    unsigned char attrs[3] = {FMT_ST_LITERAL, FMT_ST_LITERAL, FMT_ST_LITERAL};
    FMT literals{};
    literals.fmt_type = FMT_STRING_TEMPLATE;
    literals.fmt_width = 3;
    literals.fmt_codes = codes;
    literals.fmt_attrs = attrs;
    // With nowhere to rest, the search must still end after turning. Which position it returns is
    // left open, provided that it lies outside the field.
    const int32_t outside = fmt_stposition(&literals, 1, 1);
    EXPECT_TRUE(outside < 0 || outside >= 3) << outside;
}

TEST_F(StringTemplateFields, MandatoryPositionsMustBeFilled)
{
    ParsedFormat f = parse_format(cb, "s\"NNn\"");
    ASSERT_EQ(f.status, E_DB_OK);
    // N marks a mandatory position and n an optional one. The first text leaves the second N blank
    // and fails; the other leaves only the n blank and passes.
    char blank[] = "1 3";
    char full[] = "12 ";
    EXPECT_EQ(fmt_stmand(f.fmt, blank, 3), 0);
    EXPECT_EQ(fmt_stmand(f.fmt, full, 3), 1);
    EXPECT_EQ(fmt_stmand(f.fmt, full, 1), 0);   // more mandatory positions than n
    // Without attributes no position is known to be mandatory, so even the text with a gap passes.
    FMT plain = *f.fmt;
    plain.fmt_attrs = nullptr;
    EXPECT_EQ(fmt_stmand(&plain, blank, 3), 1);
}

// One reading by f_inst. The empty flag is 1 when only fill characters were typed and the varchar
// can take a null: 000 under NNN is null when nullable, but is stored as 000 otherwise. Trailing
// blanks are dropped, and text beyond the template is ignored.
struct InstCase {
    const char *format;
    const char *typed;
    bool nullable;
    int32_t empty;
    std::string stored;   // the varchar's text when not empty
};

TEST_F(StringTemplateFields, TypedTextReadIntoVarchars)
{
    const std::vector<InstCase> cases = {
        {"s\"\\(NNN\\) NNN\\-NNNN\"", "(555) 123-4567", false, 0, "5551234567"},
        {"s\"\\(NNN\\) NNN\\-NNNN\"", "(555) 123-4567", true, 0, "5551234567"},
        {"s\"NNN\"", "000", true, 1, ""},
        {"s\"NNN\"", "000", false, 0, "000"},
        {"s\"aaaa\"", "ab  ", false, 0, "ab"},
        {"s\"aaaa\"", "    ", true, 1, ""},
        {"s\"[@/U]aaa\"", "abcdefgh", false, 0, "Abcd"},
        {"s\"aaaa\"", "ab", false, 0, "ab"},
    };
    for (const InstCase &c : cases) {
        ParsedFormat f = parse_format(cb, c.format);
        ASSERT_EQ(f.status, E_DB_OK) << c.format;
        Value typed = varying(DB_LTXT_TYPE, c.typed);
        Value result = c.nullable ? Value(DB_VCH_TYPE, 12, 0x55).nullable() : Value(DB_VCH_TYPE, 12, 0x55);
        int32_t empty = -1;
        ASSERT_EQ(f_inst(cb, f.fmt, &typed.dv, &result.dv, &empty), E_DB_OK) << c.format;
        EXPECT_EQ(empty, c.empty) << c.format << " " << c.typed;
        // The rows that expect this are nullable ones, so there is a null byte to check. The
        // stored text has no meaning then and is not compared.
        if (c.empty) {
            EXPECT_EQ(result.null_byte(), 1) << c.format;
            continue;
        }
        EXPECT_EQ(result.counted_text(), c.stored) << c.format << " " << c.typed;
        if (c.nullable) {
            EXPECT_EQ(result.null_byte(), 0);
        }
    }
    // Never more than the varchar holds.
    ParsedFormat f = parse_format(cb, "s\"aaaaaaaa\"");
    Value typed = varying(DB_LTXT_TYPE, "abcdefgh");
    // Five bytes are two for the count and three characters, so abcdefgh is cut to abc and the
    // call still succeeds.
    Value small(DB_VCH_TYPE, 5);
    int32_t empty = 0;
    ASSERT_EQ(f_inst(cb, f.fmt, &typed.dv, &small.dv, &empty), E_DB_OK);
    EXPECT_EQ(small.counted_text(), "abc");
    // A datatype that is no varchar gets its empty value.
    Value number = i4(77);
    ASSERT_EQ(f_inst(cb, f.fmt, &typed.dv, &number.dv, &empty), E_DB_OK);
    EXPECT_EQ(number.as<int32_t>(), 0);
}

}  // namespace
