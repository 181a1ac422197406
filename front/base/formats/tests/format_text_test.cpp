// The text helpers of display formats and the date keyword table: text and
// length of character values, trailing white space, the t format both ways,
// a c-format line, mirroring, and the keyword texts in each language.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/tests/datatype_values.h"
#include "fe_formats.h"
#include "base/tests/fresh_process.h"

namespace {

// f_strT over the whole of `source` into `room` positions.
std::pair<std::string, std::string> t_format(const std::string &source, int32_t room)
{
    // f_strT moves src and srclen past what it has consumed, so it works on a copy. The second
    // string of the pair is the source still to be shown.
    std::vector<char> bytes(source.begin(), source.end());
    char *src = bytes.data();
    auto srclen = static_cast<int32_t>(bytes.size());
    // Exactly room bytes with no place for a terminator, so the result is built from the returned
    // count.
    const auto out = std::make_unique<char[]>(static_cast<std::size_t>(room));
    const int32_t written = f_strT(&src, &srclen, out.get(), room);
    return {std::string(out.get(), static_cast<std::size_t>(written)),
            std::string(src, static_cast<std::size_t>(srclen))};
}

// The opposite direction, from escapes back to bytes. f_Tstr takes its source by value, so there
// is no remainder to return.
std::string t_read(const std::string &source, int32_t room)
{
    std::vector<char> bytes(source.begin(), source.end());
    const auto out = std::make_unique<char[]>(static_cast<std::size_t>(room));
    const int32_t written =
        f_Tstr(bytes.data(), static_cast<int32_t>(bytes.size()), out.get(), room);
    return std::string(out.get(), static_cast<std::size_t>(written));
}

// Like t_format, gives the line written and the source left over for the next line.
std::pair<std::string, std::string> c_line(const std::string &source, int32_t width)
{
    std::vector<char> bytes(source.begin(), source.end());
    char *src = bytes.data();
    auto srclen = static_cast<int32_t>(bytes.size());
    const auto out = std::make_unique<char[]>(static_cast<std::size_t>(width));
    const int32_t written = f_strCformat(&src, &srclen, out.get(), width, 1);
    return {std::string(out.get(), static_cast<std::size_t>(written)),
            std::string(src, static_cast<std::size_t>(srclen))};
}

TEST(FormatText, TFormatBothWays)
{
    using Pair = std::pair<std::string, std::string>;
    EXPECT_EQ(t_format("a\tb", 10), (Pair{"a\\tb", ""}));
    EXPECT_EQ(t_format(std::string("\x01", 1), 10), (Pair{"\\001", ""}));
    EXPECT_EQ(t_format("\\\b\f\n\r", 20), (Pair{"\\\\\\b\\f\\n\\r", ""}));
    // An escape is never split. After "ab" one position is left, too few for \t, so it is blanked
    // and the tab stays in the source. In the next case \177 would need four positions and only
    // three are left.
    EXPECT_EQ(t_format("ab\tc", 3), (Pair{"ab ", "\tc"}));
    EXPECT_EQ(t_format("a\x7f" "b", 4), (Pair{"a   ", "\x7f" "b"}));
    EXPECT_EQ(t_format("\xe9t\xe9", 3), (Pair{"\xe9t\xe9", ""}));

    EXPECT_EQ(t_read("\\nx", 10), "\nx");
    EXPECT_EQ(t_read("\\101", 10), "A");
    // An octal escape takes at most three digits, so 077 makes one byte and the last 7 is plain
    // text. A lone backslash at the end is dropped, and an unknown escape loses just its
    // backslash.
    EXPECT_EQ(t_read("\\0777", 10), "\077" "7");
    EXPECT_EQ(t_read("a\\", 10), "a");
    EXPECT_EQ(t_read("\\q\\\\", 10), "q\\");
    EXPECT_EQ(t_read("abcdef", 3), "abc");
}

TEST(FormatText, CFormatLines)
{
    using Pair = std::pair<std::string, std::string>;
    // The tab runs to the next multiple of 8: one letter and 7 blanks, then b.
    EXPECT_EQ(c_line("a\tb", 20), (Pair{"a       b", ""}));
    EXPECT_EQ(c_line("ab\ncd", 20), (Pair{"ab", "cd"}));
    // The tab would end past the width of 5, so it fills the line with blanks and is used up, and
    // the next line starts at "def".
    EXPECT_EQ(c_line("abc\tdef", 5), (Pair{"abc  ", "def"}));
    // Other control characters show as a dot and a vertical tab as a blank. A zero byte ends the
    // line but, unlike the newline above, stays in the source.
    EXPECT_EQ(c_line(std::string("a\x01\vb\0c", 6), 20), (Pair{"a. b", std::string("\0c", 2)}));
    EXPECT_EQ(c_line("abcdef", 4), (Pair{"abcd", "ef"}));
}

TEST(FormatText, LengthsCopiesAndMirroring)
{
    char text[] = "ab \t";
    EXPECT_EQ(f_lentrmwhite(text, 4), 2);
    char blanks[] = "   ";
    EXPECT_EQ(f_lentrmwhite(blanks, 3), 0);

    // The x after the copied text must survive, since f_stcopy writes no terminator.
    char out[8] = "xxxxxxx";
    char source[] = "abc";
    f_stcopy(source, out);
    EXPECT_STREQ(out, "abcxxxx");

    // With 1 as the second argument brackets are also turned round, so "(ab]" becomes "[ba)". With
    // 0 only the order changes.
    char mirrored[] = "(ab]";
    f_revrsbuf(4, 1, mirrored);
    EXPECT_STREQ(mirrored, "[ba)");
    char reversed[] = "<x{";
    f_revrsbuf(3, 0, reversed);
    EXPECT_STREQ(reversed, "{x<");
}

TEST(FormatText, TextAndLengthOfCharacterValues)
{
    struct Case {
        Value value;
        int32_t length;
        int32_t offset;   // of the text in the value's bytes
    };
    // Varying types begin with a 2-byte count, so their text starts at offset 2. The count is held
    // to the space behind it: 6 bytes leave room for 4 characters, and 2 bytes for none.
    const std::vector<Case> cases = {
        {fixed(DB_CHA_TYPE, "abcd"), 4, 0},
        {fixed(DB_CHR_TYPE, "abcd").nullable(), 4, 0},
        {varying(DB_VCH_TYPE, "abc", 10), 3, 2},
        {varying(DB_TXT_TYPE, "abc", 10).nullable(), 3, 2},
        {varying(DB_VCH_TYPE, "abc", 6, 50), 4, 2},    // a count past the buffer
        {varying(DB_LTXT_TYPE, "abc", 8), 3, 2},
        {varying(DB_VCH_TYPE, "", 2, 5), 0, 2},
    };
    for (Case c : cases) {
        char *text = nullptr;
        int32_t length = -1;
        f_strlen(&c.value.dv, &text, &length);
        EXPECT_EQ(length, c.length);
        // The pointer must lie in the value's own bytes, as f_strlen hands out no copy.
        EXPECT_EQ(text, reinterpret_cast<char *>(c.value.bytes.data()) + c.offset);
    }
    // For a datatype without text both outputs stay as they were.
    Value integer = i4(7);
    char *text = nullptr;
    int32_t length = -1;
    f_strlen(&integer.dv, &text, &length);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(length, -1);
}

TEST(DateKeywords, TableWidthsAndLookups)
{
    f_initlen();
    for (int32_t i = 0; i < F_KEYWORD_ROWS; ++i)
        ASSERT_NE(F_Keywords[i].dk_text, nullptr) << i;
    // A null text in the row after the last keyword ends the table.
    EXPECT_EQ(F_Keywords[F_KEYWORD_ROWS].dk_text, nullptr);
    // 8 and 6 are the lengths of "february" and "sunday", and 9 that of the longest names,
    // "september" and "wednesday".
    EXPECT_EQ(F_monlen, 8);
    EXPECT_EQ(F_monmax, 9);
    EXPECT_EQ(F_dowlen, 6);
    EXPECT_EQ(F_dowmax, 9);
    EXPECT_EQ(F_pmlen, 2);
    // Weekdays are counted from thursday as 0, which makes sunday 3 in the lookups below. Ordinals
    // are indexed by the number itself, so 11 gives "th" and 22 "nd".
    EXPECT_STREQ(F_Fulldow[0].dk_text, "thursday");
    EXPECT_STREQ(F_Ordinal[11].dk_text, "th");
    EXPECT_STREQ(F_Ordinal[22].dk_text, "nd");
    EXPECT_STREQ(F_SFullunit[5].dk_text, "seconds");

    struct Case {
        std::string word;
        char kind;
        int32_t value;
    };
    // Words match in any case, in full or abbreviated. The whole word has to match: "21st" is no
    // keyword although "st" is an ordinal ending. A kind of 0 marks a word that must not be found.
    const std::vector<Case> cases = {
        {"FEB", 'm', 2},  {"th", 'o', 0},   {"Sunday", 'd', 3}, {"su", 'd', 3},
        {"pm", 'p', 12},  {"a", 'p', 0},    {"years", 'u', 6},  {"may", 'm', 5},
        {"21st", 0, 0},   {"fortnight", 0, 0},
    };
    for (const Case &c : cases) {
        std::string word = c.word;
        char kind = 0;
        int32_t value = -1;
        EXPECT_EQ(f_dkeyword(word.data(), &kind, &value), c.kind != 0 ? 1 : 0) << c.word;
        if (c.kind != 0) {
            EXPECT_EQ(kind, c.kind) << c.word;
            EXPECT_EQ(value, c.value) << c.word;
        }
    }
}

// A word longer than the word buffer is read whole but stored cut.
TEST(DateKeywords, WordsLongerThanTheBuffer)
{
    std::string text = "  " + std::string(150, 'x') + "/";
    char *p = text.data();
    char word[F_WORD_MAX + 1];
    // The result counts all 150 letters even though fewer are stored, and p moves over the 2
    // blanks as well, hence 152.
    EXPECT_EQ(f_getword(&p, 0, word), 150);
    EXPECT_EQ(p, text.data() + 152);
    EXPECT_EQ(std::strlen(word), static_cast<std::size_t>(F_WORD_MAX));
    p = text.data();
    // The limit of 12 includes the leading blanks, leaving 10 letters.
    EXPECT_EQ(f_getword(&p, 12, word), 10);
    EXPECT_STREQ(word, "xxxxxxxxxx");

    char copy[8] = "-------";
    char *at = copy;
    char feb[] = "feb";
    // Moves at behind the copied text and writes no terminator, so the dashes remain.
    f_copyword(feb, &at);
    EXPECT_EQ(at, copy + 3);
    EXPECT_STREQ(copy, "feb----");
}

TEST(DateKeywords, FrenchTextsInAFrenchProcess)
{
    // The language must be set before f_initlen runs, and a process of its own keeps the French
    // texts away from the other tests.
    IN_FRESH_PROCESS([] {
        setenv("ZR_LANGUAGE", "french", 1);
        f_initlen();
        char fevrier[] = "Fevrier";
        char kind = 0;
        int32_t value = 0;
        EXPECT_EQ(f_dkeyword(fevrier, &kind, &value), 1);
        EXPECT_EQ(kind, 'm');
        EXPECT_EQ(value, 2);
        EXPECT_STREQ(F_Fulldow[3].dk_text, "dimanche");
        EXPECT_EQ(F_monlen, 7);
        EXPECT_EQ(F_dowlen, 8);
        // French texts replace the English ones, so an English month is now unknown.
        char february[] = "february";
        EXPECT_EQ(f_dkeyword(february, &kind, &value), 0);
    });
}

}  // namespace
