// A text kept in the column "text" (c20) of the table field "lines": long
// lines folded into rows, loading at the current row or appended, rows
// joined and broken, deleted rows never written out, and the text edited
// as a whole in the test editor.
#include <cstdarg>
#include <fstream>
#include <string>
#include <vector>

#include "editing_fixture.h"
#include "fe_fieldedit.h"
#include "fe_formsterm.h"

namespace {

using editing_test::Editing;
using editing_test::messages;

class TableText : public Editing {
protected:
    void SetUp() override
    {
        Editing::SetUp();
        current("lines");
    }

    void TearDown() override
    {
        ZRFTrfuoResetFldUpdOpt(ZRFTwffWindowForForm(ZRstkfrm->rf_frame, 0));
        ZRUFtfrTblFldRegister(nullptr);
        Editing::TearDown();
    }

    static void string_load(const std::string &text)
    {
        ASSERT_EQ(ZRUFtfsTblFldString(text.c_str(), "ed", "lines", "text"), 0);
    }

    static TABLEFLD *descriptor() { return ZRtfind(ZRstkfrm, "lines")->tb_descriptor; }

    // The screen column (from 1) where the first display row starts.
    static int32_t tools_row_start()
    {
        int32_t start = 0;
        ZRiqset(5, 1, "ed", "lines", nullptr);
        ZRiqfsio(nullptr, 1, ZR_HT_INTEGER, sizeof start, &start, 47, "text", 1);
        return start;
    }
};

TEST_F(TableText, LongLinesFoldIntoRowsAndAContinuationLosesItsExtraBlank)
{
    string_load(std::string(40, 'x'));
    EXPECT_EQ(rows(), (std::vector<std::string>{std::string(20, 'x'), std::string(20, 'x')}));

    ZRfldclear("lines");
    // Indented by two; the folding breaks at the blanks, and the piece
    // after the break keeps none of them.
    string_load("  aaaaaaaaaaaaaaaa   bbbb\n\nend");
    const std::vector<std::string> texts = rows();
    ASSERT_EQ(texts.size(), 4u) << testing::PrintToString(texts);
    EXPECT_EQ(texts[0], "  aaaaaaaaaaaaaaaa");
    EXPECT_EQ(texts[1], "bbbb");
    EXPECT_EQ(texts[2], "");   // an empty line is a row of a blank
    EXPECT_EQ(texts[3], "end");
}

TEST_F(TableText, LinesGoBeforeTheCurrentRowOrAreAppended)
{
    string_load("one\ntwo");
    EXPECT_EQ(rows(), (std::vector<std::string>{"one", "two"}));
    descriptor()->tfcurrow = 1;
    string_load("new");
    EXPECT_EQ(rows(), (std::vector<std::string>{"one", "new", "two"}));

    // A fill table field holding only its empty row: appended.
    ASSERT_EQ(ZRtbinit("ed", "lines", "fill"), 1);
    ZRtfill();
    string_load("first\nsecond");
    EXPECT_EQ(rows(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{});
}

TEST_F(TableText, JoiningAppendsTheNextRowOrOnlyDropsAnEmptyOne)
{
    string_load("ab  \n  cd\n\nlast");
    descriptor()->tfcurrow = 0;
    EXPECT_EQ(ZRUFtfjTblFldJoin("ed", "lines", "text"), 0);
    EXPECT_EQ(rows(), (std::vector<std::string>{"ab cd", "", "last"}));
    EXPECT_EQ(ZRUFtfjTblFldJoin("ed", "lines", "text"), 0);   // the empty row goes
    EXPECT_EQ(rows(), (std::vector<std::string>{"ab cd", "last"}));
    descriptor()->tfcurrow = 1;
    EXPECT_EQ(ZRUFtfjTblFldJoin("ed", "lines", "text"), 0);   // the last row: nothing
    EXPECT_EQ(rows(), (std::vector<std::string>{"ab cd", "last"}));

    ZRfldclear("lines");
    string_load("aaaaaaaaaaaa\nbbbbbbbbbb");
    descriptor()->tfcurrow = 0;
    messages_kept();
    EXPECT_EQ(ZRUFtfjTblFldJoin("ed", "lines", "text"), 1);
    EXPECT_EQ(rows(), (std::vector<std::string>{"aaaaaaaaaaaa", "bbbbbbbbbb"}));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "wait: The joined line would not fit in the column. Press Return to continue.");
}

TEST_F(TableText, BreakingSplitsTheRowAtTheCursor)
{
    string_load("abcdef\nnext");
    descriptor()->tfcurrow = 0;
    const int32_t start = tools_row_start();
    frs::event()->cursor_column = start - 1 + 3;   // on the 'd'
    EXPECT_EQ(ZRUFtfbTblFldBreak("ed", "lines", "text"), 0);
    EXPECT_EQ(rows(), (std::vector<std::string>{"abc", "def", "next"}));
}

TEST_F(TableText, DeletedRowsAreNeverWrittenOut)
{
    string_load("keep\ngone\nalso");
    descriptor()->tfcurrow = 1;
    EXPECT_EQ(ZRUFtfdTblFldDelete("ed", "lines"), 0);
    const std::string out = (scratch_.path() / "out.txt").string();
    type(out + "\r");
    char *error = nullptr;
    int32_t written = 0;
    EXPECT_FALSE(key_test::ends_input([&] {
        EXPECT_EQ(ZRUFtfuTblFldUnload("ed", "lines", "text", &error, &written), 0);
    }));
    EXPECT_EQ(written, 1);
    EXPECT_EQ(key_test::contents(out), "keep\nalso\n");

    // And loaded back at the current row without clearing the rows.
    type(out + "\r");
    descriptor()->tfcurrow = 0;
    EXPECT_FALSE(key_test::ends_input([&] {
        EXPECT_EQ(ZRUFtflTblFldLoad("ed", "lines", "text", &error), 0);
    }));
    EXPECT_EQ(rows(), (std::vector<std::string>{"keep", "also", "keep", "also"}));
}

std::vector<std::string> traced;
void trace_into(const char *format, ...)
{
    char line[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    traced.push_back(line);
}

TEST_F(TableText, EditingReplacesTheRowsWithTheEditedLines)
{
    traced.clear();
    ZRUFtfrTblFldRegister(trace_into);
    string_load("one\ntwo");
    editor_does("lines", "alpha\n" + std::string(30, 'y'));
    char *error = nullptr;
    EXPECT_EQ(ZRUFtfeTblFldEdit("ed", "lines", "text", &error), 0);
    EXPECT_EQ(seen(), "one\ntwo\n");
    EXPECT_EQ(rows(), (std::vector<std::string>{"alpha", std::string(20, 'y'), std::string(10, 'y')}));
    EXPECT_EQ(left_behind(), std::vector<std::string>{});
    ASSERT_EQ(traced.size(), 3u);
    EXPECT_EQ(traced[0].rfind("ZRUFtfeTblFldEdit: closing '" + temporary_.string() + "/tf", 0), 0u) << traced[0];
    EXPECT_EQ(traced[1].rfind("ZRUFtfeTblFldEdit: opening '", 0), 0u);

    // An editor that removes the file leaves the text as it was.
    editor_does("delete");
    messages_kept();
    EXPECT_EQ(ZRUFtfeTblFldEdit("ed", "lines", "text", &error), 0);
    EXPECT_EQ(rows().size(), 3u);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].find("is gone; the text is unchanged"), std::string::npos);
    EXPECT_EQ(left_behind(), std::vector<std::string>{});
}

}  // namespace
