// A check's list of a database column's values: the table, owner and
// column are checked as names in every parse, and a syntax-only parse
// queries nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language_fixture.h"

namespace {

using namespace forms_test;
using Codes = std::vector<std::string>;

// Loads a form with the single integer field code, whose check takes its list from a database
// column. Each test chooses the parse mode with FDsetparse before it calls form and complete,
// since the mode has to be in place when the check is parsed.
class ColumnLists : public LanguageTest {
protected:
    FRAME *form(const char *text)
    {
        code_ = simple_field({"code", DB_INT_TYPE, 4, "i6", 6}, 0);
        check(code_, text);
        return frame_of("lists", {code_});
    }

    FIELD *code_ = nullptr;
};

TEST_F(ColumnLists, ASyntaxOnlyParseChecksTheNamesAndQueriesNothing)
{
    FDsetparse(1);
    for (const char *text : {"code in parts.partno", "code in owner.parts.partno",
                             "code in \"Parts\".\"Part No\""}) {
        SCOPED_TRACE(text);
        FRAME *frame = form(text);
        ASSERT_EQ(complete(frame), 1) << testing::PrintToString(codes_shown());
        // The check still gets its tree, with the list marked as absent, and no variable for
        // fetching a list is left set.
        EXPECT_EQ(tree_text(code_), "(in code <no list>)");
        EXPECT_EQ(ZRFDggvGetGetlistVar(), nullptr);
    }
}

TEST_F(ColumnLists, AnInvalidNameIsRefusedInEveryParse)
{
    struct Case {
        const char *text;
        Codes codes;
    } cases[] = {
        {"code in \"\".partno", {"E_VL0027", "E_FD1F49"}},
        {"code in parts.\"\"", {"E_VL0029", "E_FD1F49"}},
        {"code in \"\".parts.partno", {"E_VL0028", "E_FD1F49"}},
    };
    // Both modes must give the same codes. Each case spoils one part of the name, and table,
    // column and owner each have their own code.
    for (int32_t syntax : {1, 0}) {
        FDsetparse(syntax);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.text);
            FRAME *frame = form(c.text);
            EXPECT_EQ(complete(frame), 0);
            EXPECT_EQ(codes_shown(), c.codes);
        }
    }
}

}  // namespace
