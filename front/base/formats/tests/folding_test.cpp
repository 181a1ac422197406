// Folding a value over several lines: word wrap, justification, kept
// blanks, tabs and line ends, quoted strings of cu, fixed and variable
// heights, nulls and the errors of the folding routines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display_test.h"

namespace {

using Folding = DisplaySession;

/* Every line fmt_multi makes for the text under the format. */
std::vector<std::string> fold(ADF_CB *cb, const std::string &format, Value value)
{
    // The calls must come in this order: fmt_workspace gives the size, ZRfmt_init prepares the
    // workspace for this value, and each fmt_multi continues from where the workspace says the
    // last one stopped.
    ParsedFormat f = parse_format(cb, format);
    EXPECT_EQ(f.status, E_DB_OK) << format;
    int32_t size = 0;
    EXPECT_EQ(fmt_workspace(cb, f.fmt, &value.dv, &size), E_DB_OK);
    EXPECT_EQ(size, static_cast<int32_t>(sizeof(FMT_WORKSPACE)));
    FMT_WORKSPACE ws{};
    EXPECT_EQ(ZRfmt_init(cb, f.fmt, &value.dv, &ws), E_DB_OK);
    int32_t rows = 0, columns = 0;
    fmt_size(cb, f.fmt, &value.dv, &rows, &columns);
    std::vector<std::string> lines;
    // The limit ends the test if fmt_multi never reports the end; no case here expects anywhere
    // near 50 lines.
    for (int guard = 0; guard < 50; ++guard) {
        // A new display for each line keeps text of the line before from passing as output.
        Value d = display_of(columns);
        int32_t more = -1;
        EXPECT_EQ(fmt_multi(cb, f.fmt, &value.dv, &ws, &d.dv, &more, 0, 1), E_DB_OK);
        // A value of 1 means that the display holds a line. The call that finds nothing left
        // reports something else, and its display is not kept.
        if (more != 1)
            break;
        lines.push_back(d.counted_text());
    }
    return lines;
}

using Lines = std::vector<std::string>;

TEST_F(Folding, WordsWrapAndJustify)
{
    const Value text = fixed(DB_CHA_TYPE, "abc defg hi");
    EXPECT_EQ(fold(cb, "cf0.10", text), (Lines{"abc defg  ", "hi        "}));
    // The two columns left over by "abc defg" widen its only gap from one blank to three. The last
    // line is padded on the right, not justified.
    EXPECT_EQ(fold(cb, "cj0.10", text), (Lines{"abc   defg", "hi        "}));
    // The first line has ten characters and three gaps for two extra blanks; they go to the second
    // and third gap, and the first stays single.
    EXPECT_EQ(fold(cb, "cj0.12", fixed(DB_CHA_TYPE, "a bb cc dd eeeeee")),
              (Lines{"a bb  cc  dd", "eeeeee      "}));
    EXPECT_EQ(fold(cb, "cf0.4", fixed(DB_CHA_TYPE, "abcdefghij")), (Lines{"abcd", "efgh", "ij  "}));
    EXPECT_EQ(fold(cb, "cf0.6", fixed(DB_CHA_TYPE, "ab,cd)efgh")), (Lines{"ab,cd)", "efgh  "}));
}

TEST_F(Folding, BlanksAfterAFullLine)
{
    // The first word fills the line exactly, so the two blanks fall at the break. The plain kinds
    // drop them there, and the e kinds carry them to the next line.
    const Value text = fixed(DB_CHA_TYPE, "abcd  ef");
    EXPECT_EQ(fold(cb, "cf0.4", text), (Lines{"abcd", "ef  "}));
    EXPECT_EQ(fold(cb, "cj0.4", text), (Lines{"abcd", "ef  "}));
    EXPECT_EQ(fold(cb, "cfe0.4", text), (Lines{"abcd", "  ef"}));
    EXPECT_EQ(fold(cb, "cje0.4", text), (Lines{"abcd", "  ef"}));
}

TEST_F(Folding, TabsAndLineEnds)
{
    // The tab stop at column 8 puts the c in the ninth column, and the line end closes the line
    // before its width is used up.
    EXPECT_EQ(fold(cb, "cf0.12", fixed(DB_CHA_TYPE, "ab\tc\nde")),
              (Lines{"ab      c   ", "de          "}));
}

TEST_F(Folding, QuotedStringsStayWhole)
{
    // Each line starts with a blank, so the nine characters of the quoted string just fill the ten
    // columns. The blank inside the quotes is no place to break.
    EXPECT_EQ(fold(cb, "cu0.10", fixed(DB_CHA_TYPE, "ab 'cdef gh'")),
              (Lines{" ab       ", " 'cdef gh'"}));
    // The x in front belongs to the string and may not be parted from it.
    EXPECT_EQ(fold(cb, "cu0.10", fixed(DB_CHA_TYPE, "ab x'0a0b0c'")),
              (Lines{" ab       ", " x'0a0b0c'"}));
    // F_inquote lies outside the workspace, so it must be back at 0 when a value is finished or it
    // would carry over into the next.
    EXPECT_EQ(F_inquote, 0);
    // The leading blank takes the only column, so no text can ever be placed; folding must stop
    // after one line instead of going on without progress.
    EXPECT_EQ(fold(cb, "cu0.1", fixed(DB_CHA_TYPE, "abc")), (Lines{" "}));   // no room: ends
}

TEST_F(Folding, FixedAndVariableHeights)
{
    // With 25 characters, c20.10 has 20 / 10 = 2 lines and drops the last five, while c0.10 takes
    // as many lines as needed. In cf25.10 the height is 25 / 10 rounded up, and unused lines are
    // blank.
    const Value text = fixed(DB_CHA_TYPE, std::string(25, 'a'));
    EXPECT_EQ(fold(cb, "c20.10", text), (Lines{std::string(10, 'a'), std::string(10, 'a')}));
    EXPECT_EQ(fold(cb, "c0.10", text).size(), 3u);
    EXPECT_EQ(fold(cb, "cf25.10", fixed(DB_CHA_TYPE, "ab")),
              (Lines{"ab        ", std::string(10, ' '), std::string(10, ' ')}));
}

TEST_F(Folding, NullsAndTextKind)
{
    use_null_string("nullvalue");
    const Value null_text = fixed(DB_CHA_TYPE, "x").nullable(true);
    // Two lines of four hold eight characters, one fewer than the null string, so blanks are
    // shown. With variable height the string folds like any other text.
    EXPECT_EQ(fold(cb, "cf8.4", null_text), (Lines{"    ", "    "}));
    EXPECT_EQ(fold(cb, "cf0.4", null_text), (Lines{"null", "valu", "e   "}));
    EXPECT_EQ(fold(cb, "t0.4", fixed(DB_CHA_TYPE, "a\tbc")), (Lines{"a\\tb", "c   "}));
}

TEST_F(Folding, Errors)
{
    ParsedFormat one = parse_format(cb, "c10");
    ParsedFormat folded = parse_format(cb, "c20.10");
    Value v = fixed(DB_CHA_TYPE, "abc");
    int32_t size = 0;
    FMT_WORKSPACE ws{};
    EXPECT_NE(fmt_workspace(cb, one.fmt, nullptr, &size), E_DB_OK);
    EXPECT_EQ(code(), E_FM6009_ONE_ROW);
    EXPECT_NE(ZRfmt_init(cb, one.fmt, &v.dv, &ws), E_DB_OK);
    EXPECT_EQ(code(), E_FM6009_ONE_ROW);
    EXPECT_NE(ZRfmt_init(cb, folded.fmt, nullptr, &ws), E_DB_OK);
    EXPECT_EQ(code(), E_FM6000_NULL_ARGUMENT);
    // This call must succeed, because the fmt_multi calls below need a prepared workspace to reach
    // the checks they test.
    ASSERT_EQ(ZRfmt_init(cb, folded.fmt, &v.dv, &ws), E_DB_OK);
    // The 7 is a mark: it must still be there at the end, which proves that no failing call wrote
    // the flag.
    int32_t more = 7;
    Value d = display_of(10);
    EXPECT_NE(fmt_multi(cb, one.fmt, &v.dv, &ws, &d.dv, &more, 0, 1), E_DB_OK);
    EXPECT_EQ(code(), E_FM6009_ONE_ROW);
    Value small = display_of(9);
    EXPECT_NE(fmt_multi(cb, folded.fmt, &v.dv, &ws, &small.dv, &more, 0, 1), E_DB_OK);
    EXPECT_EQ(code(), E_FM6004_DISPLAY_TOO_SMALL);
    Value wrong(DB_VCH_TYPE, 12);
    EXPECT_NE(fmt_multi(cb, folded.fmt, &v.dv, &ws, &wrong.dv, &more, 0, 1), E_DB_OK);
    EXPECT_EQ(code(), E_FM6003_NOT_LONGTEXT);
    EXPECT_NE(fmt_multi(cb, folded.fmt, &v.dv, &ws, &d.dv, nullptr, 0, 1), E_DB_OK);
    EXPECT_EQ(code(), E_FM6000_NULL_ARGUMENT);
    // This comes last because it spoils the format that the calls above use.
    folded.fmt->fmt_prec = -1;
    EXPECT_NE(fmt_multi(cb, folded.fmt, &v.dv, &ws, &d.dv, &more, 0, 1), E_DB_OK);
    EXPECT_EQ(code(), E_FM6002_BAD_LINE_WIDTH);
    EXPECT_EQ(more, 7);
}

TEST_F(Folding, SecurityLabelTakesTheConversionToText)
{
    // Labels as text are not built yet: the conversion's refusal comes back.
    ParsedFormat f = parse_format(cb, "c0.10");
    Value label(DB_SEC_TYPE, 8);
    FMT_WORKSPACE ws{};
    EXPECT_NE(ZRfmt_init(cb, f.fmt, &label.dv, &ws), E_DB_OK);
    EXPECT_NE(code(), 0);
}

TEST_F(Folding, WideLineGrowsTheScratchLine)
{
    const std::string words(5000, 'w');
    // The word is longer than the line and is cut at 3000; the other 2000 characters are padded
    // with 1000 blanks.
    const Lines lines = fold(cb, "cf0.3000", varying(DB_VCH_TYPE, words));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(3000, 'w'));
    EXPECT_EQ(lines[1], std::string(2000, 'w') + std::string(1000, ' '));
}

}  // namespace
