// The table-field size and the value help on the current field, on forms
// built here and added to the running forms system; the object picker on a
// class without objects and without its list form.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "browser_fixture.h"
#include "fe_built_forms.h"
#include "fe_tools.h"

namespace {

using browser_test::Browsing;

class FieldServices : public Browsing {
protected:
    // A form "lists" with a field "title" on line 0 and a table field "list"
    // of 10 rows from line 2.
    static FRAME *add_lists()
    {
        FRAME *frame = ZRFDofOpenFrame("lists");
        EXPECT_NE(ZRFDacfAddCharFld(frame, "title", 0, 0, "", 0, 0, 20, 1, 20, 0), nullptr);
        TABLEFLD *table = ZRFDatfAddTblFld(frame, "list", 2, 0, 10, 0, 0);
        EXPECT_NE(ZRFDaccAddCharCol(frame, table, "name", "", 32, 1, 32, 0), nullptr);
        EXPECT_EQ(ZRFDcfCloseFrame(frame), 1);
        EXPECT_NE(ZRaddform(frame), 0);
        return frame;
    }
};

TEST_F(FieldServices, ATableFieldShowsTheSmallerCountAndItsFormFollows)
{
    FRAME *frame = add_lists();
    int32_t nonsequenced = 0;
    TABLEFLD *table = FDfndfld(frame, "list", &nonsequenced)->fld_var.fltblfld;
    struct Case {
        int32_t rows, limit, shown;
    } cases[] = {{12, 4, 4}, {3, 10, 3}, {10, 10, 10}};
    for (const Case &c : cases) {
        EXPECT_EQ(ZRUFatsAdjustTfSize("lists", "list", c.rows, c.limit), c.shown);
        EXPECT_EQ(table->tfrows, c.shown);
        EXPECT_EQ(table->tfhdr.flmaxy, c.shown + 2);
        EXPECT_EQ(frame->frmaxy, table->tfhdr.flposy + c.shown + 2);
    }
    // Once the table field is shown, its window follows too.
    ASSERT_NE(ZRdispfrm("lists", "r"), 0);
    ASSERT_NE(ZRtbinit("lists", "list", "r"), 0);
    ZRtfill();
    EXPECT_EQ(ZRUFatsAdjustTfSize("lists", "list", 5, 6), 5);
    EXPECT_EQ(ZRtfind(RTfindfrm("lists"), "list")->tb_window, 5);
    EXPECT_EQ(ZRUFatsAdjustTfSize("nosuch", "list", 5, 6), 0);
    EXPECT_EQ(ZRUFatsAdjustTfSize("lists", "title", 5, 6), 0);
    EXPECT_EQ(ZRUFatsAdjustTfSize("lists", "nosuch", 5, 6), 0);
}

TEST_F(FieldServices, ValueHelpGoesToTheCurrentField)
{
    EXPECT_EQ(ZRUFfieldHelp(), 0);   // no form shown
    add_lists();
    ASSERT_NE(ZRdispfrm("lists", "f"), 0);
    // The field has no check: its description is shown until a key.
    const std::size_t before = sent().size();
    type("\r");
    EXPECT_EQ(ZRUFfieldHelp(), 0);
    EXPECT_NE(sent().substr(before).find("'title'"), std::string::npos);
}

}  // namespace

namespace {

std::vector<std::string> shown;
int32_t record_shown(const char *, const char *text)
{
    shown.emplace_back(text);
    return 0;
}

TEST_F(FieldServices, AClassWithoutObjectsIsReportedAndGivesNoName)
{
    shown.clear();
    zrugfrs_setting(nullptr, record_shown);
    EXPECT_EQ(ZRUFopObjPik("Reports", "reports.hlp", "report", "reports", "Reading ...", "Reports"), nullptr);
    zrugfrs_setting(nullptr, nullptr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("E_FE0025"), std::string::npos) << shown[0];
    EXPECT_NE(shown[0].find("reports"), std::string::npos) << shown[0];
}

TEST_F(FieldServices, AListFormTheFormFileLacksEndsTheProcess)
{
    const std::string forms = (scratch_.path() / "other.fnx").string();
    std::ofstream(forms) << "";
    const terminal_test::ScopedVariable file("ZR_FORMFILE", forms.c_str());
    ZRUFlfiLocateFormInit = 0;
    zrugfrs_setting(nullptr, [](const char *, const char *text) {
        std::fprintf(stderr, "%s\n", text);
        return int32_t{0};
    });
    EXPECT_EXIT(ZRUFopObjPik("Reports", "reports.hlp", "report", "reports", "Reading ...", "Reports"),
                testing::ExitedWithCode(255), "E_FE0026.*uflistform|uflistform.*E_FE0026");
    zrugfrs_setting(nullptr, nullptr);
}

}  // namespace
