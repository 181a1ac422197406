// Widening forms for attribute bytes: features that carry attributes get
// a free column on each side, the width of a form that needs no room, box
// trims rewritten with their new width, a second run that changes
// nothing, an overlapping form ending the process; and the graph tool's
// query of the terminal's capabilities.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "fe_datatypes.h"
#include "forms_fixture.h"

namespace {

using formstest::add_trim;

// Builds small forms with the fixture's helpers, stretches them in place with
// ZRFTsffaStretchFormForAttrs, and compares columns, widths and flags afterwards. The pointers
// returned by add_trim, add_field and add_table are read again after the call, since the new
// positions are written into the same structures. Most checks compare distances between features,
// not fixed columns. The last test builds no form: it reads a termcap entry through
// ZRFTgptGetPlotrunTcap and depends on the TERM_TAMRIS and TERM variables.
class Stretch : public formstest::FormsShown {};

TEST_F(Stretch, AdjacentAttributeTrimsGetAFreeColumnBetweenThem)
{
    // A fills column 0 and B starts at column 1, so they touch. A distance of 2 afterwards leaves
    // one column between them, wherever A itself ends up.
    FRAME *form = formstest::new_form("pair", 1, 10);
    TRIM *a = add_trim(form, "A", 0, 0);
    TRIM *b = add_trim(form, "B", 0, 1);
    ZRFTsffaStretchFormForAttrs(form);
    EXPECT_EQ(b->trmx - a->trmx, 2);
    EXPECT_NE(form->frmflags & FD_FRM_WIDENED, 0);
    EXPECT_LT(b->trmx, form->frmaxx);
}

TEST_F(Stretch, AFormThatNeedsNoRoomKeepsItsWidthUnlessItIsEightyWide)
{
    // The lone title has free columns on both sides, so the width changes only by the rule under
    // test: 80 drops to 79, while the bordered 77 loses two columns and becomes 75.
    const struct {
        int32_t width;
        int32_t flags;
        int32_t stretched;
    } cases[] = {{80, 0, 79}, {79, 0, 79}, {40, 0, 40}, {77, FD_FRM_BORDER, 75}};
    for (const auto &c : cases) {
        FRAME *form = formstest::new_form("wide", 3, c.width);
        form->frmflags |= c.flags;
        add_trim(form, "Title", 1, 10);
        ZRFTsffaStretchFormForAttrs(form);
        EXPECT_EQ(form->frmaxx, c.stretched) << c.width;
    }
}

TEST_F(Stretch, ABoxKeepsItsHeightAndThirdValueAndTheFormIsStretchedOnce)
{
    // The box string reads height:width:third value. "ab" touches the box's left edge at column 0
    // and "cd" follows "ab" directly, so the box has to grow wider than 6 to hold the added
    // columns.
    FRAME *form = formstest::new_form("boxed", 5, 30);
    TRIM *box = add_trim(form, "4:6:2", 0, 0, FD_TRIM_BOX);
    TRIM *ab = add_trim(form, "ab", 1, 1);
    TRIM *cd = add_trim(form, "cd", 1, 3);
    ZRFTsffaStretchFormForAttrs(form);
    EXPECT_GE(ab->trmx - box->trmx, 2);   // a free column after the box's edge
    EXPECT_GE(cd->trmx - ab->trmx, 3);
    int height = 0, width = 0, third = 0;
    ASSERT_EQ(std::sscanf(box->trmstr, "%d:%d:%d", &height, &width, &third), 3) << box->trmstr;
    EXPECT_EQ(height, 4);
    EXPECT_EQ(third, 2);
    EXPECT_GT(width, 6);
    // The text is copied, because a kept pointer would compare equal to itself if the second run
    // rewrote the string in place.
    const std::string text = box->trmstr;
    const int32_t columns = form->frmaxx;
    ZRFTsffaStretchFormForAttrs(form);
    EXPECT_EQ(box->trmstr, text);
    EXPECT_EQ(form->frmaxx, columns);
}

TEST_F(Stretch, FieldsAndTableFieldsMoveWithTheirTitlesAndColumns)
{
    FRAME *form = formstest::new_form("order", 12, 60);
    FIELD *name = formstest::add_field(form, {"name", DB_CHA_TYPE, 10, "c10", 10}, 0, 0, "Name");
    FIELD *lines = formstest::add_table(form, "lines", 2, 0, 3,
                                        {{"qty", DB_CHA_TYPE, 4, "c4", 4}, {"item", DB_CHA_TYPE, 6, "c6", 6}});
    ASSERT_TRUE(formstest::complete(form));
    name->fld_var.flregfld->fltype.fldatax = 4;   // the data right after the title
    const FLDHEAD before = name->fld_var.flregfld->flhdr;
    // This copy is shallow: the header keeps its old values, but the columns behind tfflds are
    // shared with the stretched table field and cannot serve as "before" values.
    const TABLEFLD table = *lines->fld_var.fltblfld;
    ZRFTsffaStretchFormForAttrs(form);
    const FLDHEAD &after = name->fld_var.flregfld->flhdr;
    // The title "Name" and the data are separate features on one line.
    EXPECT_GT(after.flmaxx, before.flmaxx);
    EXPECT_EQ(name->fld_var.flregfld->fltype.fldatax - (after.fltitx + 4), 1);
    const TABLEFLD &stretched = *lines->fld_var.fltblfld;
    EXPECT_GE(stretched.tfhdr.flmaxx, table.tfhdr.flmaxx);
    EXPECT_EQ(stretched.tfflds[0]->flhdr.flposx, 1);
    EXPECT_GT(stretched.tfflds[1]->flhdr.flposx, stretched.tfflds[0]->flhdr.flposx);
}

TEST_F(Stretch, AnOverlappingFormEndsTheProcess)
{
    // "abc" covers columns 0 to 2 and "xyz" starts at column 2. EXPECT_EXIT runs the block in a
    // child process and matches only its standard error, so dup2 sends standard output there too.
    EXPECT_EXIT(
        {
            FRAME *form = formstest::new_form("overlap", 2, 20);
            add_trim(form, "abc", 0, 0);
            add_trim(form, "xyz", 0, 2);
            dup2(2, 1);
            ZRFTsffaStretchFormForAttrs(form);
        },
        testing::ExitedWithCode(255), "FTstrtch: overlapping features");
}

TEST_F(Stretch, TheGraphToolReadsNamedCapabilities)
{
    setenv("TERM_TAMRIS", "zr-xterm", 1);
    int32_t flags[3] = {-9, -9, -9};
    int32_t numbers[2] = {-9, -9};
    char *strings[2] = {};
    // Names are packed two characters each, and results fill the arrays in that order: "coli" puts
    // co in numbers[0] and li in numbers[1].
    EXPECT_EQ(ZRFTgptGetPlotrunTcap("amxnq", flags, "coli", numbers, "clcm", strings), 0);
    EXPECT_EQ(flags[0], 1);
    EXPECT_EQ(flags[1], 1);
    EXPECT_EQ(flags[2], -9);   // the odd last character names nothing
    EXPECT_EQ(numbers[0], 80);
    EXPECT_EQ(numbers[1], 24);
    ASSERT_NE(strings[0], nullptr);
    EXPECT_STREQ(strings[0], "\033[H\033[2J");
    ASSERT_NE(strings[1], nullptr);
    EXPECT_STREQ(strings[1], "\033[%i%d;%dH");
    EXPECT_EQ(ZRFTgptGetPlotrunTcap(nullptr, flags, "co", nullptr, nullptr, nullptr), 0);
    unsetenv("TERM_TAMRIS");
    const char *term = std::getenv("TERM");
    // Copied before unsetenv, after which the pointer from getenv may no longer be valid.
    const std::string saved = term != nullptr ? term : "";
    unsetenv("TERM");
    EXPECT_EQ(ZRFTgptGetPlotrunTcap("am", flags, nullptr, nullptr, nullptr, nullptr), 1);
    if (term != nullptr)
        setenv("TERM", saved.c_str(), 1);
}

}  // namespace
