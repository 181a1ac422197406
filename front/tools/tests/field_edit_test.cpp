// Editing a field in the system editor: what the file holds for a simple
// field and for a column, what comes back, an editor that removes the
// file, a value longer than any fixed buffer, and a field that hides what
// is typed; no temporary file stays behind on any path.
#include <string>
#include <vector>

#include "editing_fixture.h"

namespace {

using editing_test::Editing;
using editing_test::messages;

TEST_F(Editing, ASimpleFieldGoesOutAsOneLineAndTakesTheFirstLineBack)
{
    current("note");
    // Empty: one blank line, and empty again when it comes back unchanged.
    editor_does("");
    EXPECT_EQ(FEfedit(), 0);
    EXPECT_EQ(seen(), " \n");
    EXPECT_EQ(got("note"), "");

    put("note", "old text");
    editor_does("lines", "first line   \nsecond line");
    EXPECT_EQ(FEfedit(), 0);
    EXPECT_EQ(seen(), "old text\n");
    EXPECT_EQ(got("note"), "first line");
    EXPECT_EQ(left_behind(), std::vector<std::string>{});
    EXPECT_TRUE(errors_shown.empty()) << testing::PrintToString(errors_shown);
}

TEST_F(Editing, ALongValueComesBackWhole)
{
    current("long");
    std::string value;
    for (int i = 0; value.size() < 400; ++i)
        value += static_cast<char>('a' + i % 26);
    put("long", value);
    editor_does("");
    EXPECT_EQ(FEfedit(), 0);
    EXPECT_EQ(seen(), value + "\n");
    EXPECT_EQ(got("long"), value);
}

TEST_F(Editing, AColumnGoesOutRowByRowAndEachLineBecomesARow)
{
    current("lines");
    editor_does("append", "one\ntwo");
    EXPECT_EQ(FEfedit(), 0);
    EXPECT_EQ(seen(), "");   // no rows: an empty file
    EXPECT_EQ(rows(), (std::vector<std::string>{"one", "two"}));

    editor_does("lines", "three");
    EXPECT_EQ(FEfedit(), 0);
    EXPECT_EQ(seen(), "one\ntwo\n");
    EXPECT_EQ(rows(), std::vector<std::string>{"three"});
    EXPECT_EQ(left_behind(), std::vector<std::string>{});
}

TEST_F(Editing, AFileTheEditorRemovedLeavesTheFieldAsItWas)
{
    current("note");
    put("note", "kept");
    editor_does("delete");
    messages_kept();
    EXPECT_EQ(FEfedit(), 0);
    EXPECT_EQ(got("note"), "kept");
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[0], "no wait: Editing field 'note'...");
    EXPECT_NE(messages()[1].find("wait: The edited file '" + temporary_.string() + "/fs"), std::string::npos)
        << messages()[1];
    EXPECT_NE(messages()[1].find(".edt' is gone; the field keeps its value."), std::string::npos);
    EXPECT_EQ(left_behind(), std::vector<std::string>{});
}

TEST_F(Editing, AFieldThatHidesWhatIsTypedIsNeverWrittenOut)
{
    current("note");
    put("note", "secret");
    int32_t display_only = 0;
    FIELD *field = FDfndfld(ZRstkfrm->rf_frame, "note", &display_only);
    ASSERT_NE(field, nullptr);
    field->fld_var.flregfld->flhdr.fldflags |= FD_FLD_NO_ECHO;
    editor_does("lines", "changed");
    const size_t before = sent().size();
    EXPECT_EQ(FEfedit(), 1);
    EXPECT_NE(sent().find('\a', before), std::string::npos);   // the bell
    EXPECT_EQ(seen(), "(not run)");
    EXPECT_EQ(got("note"), "secret");
    EXPECT_EQ(left_behind(), std::vector<std::string>{});
}

}  // namespace
