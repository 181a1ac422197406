// Building forms into their windows, as the terminal shows them: trim,
// boxes, titled and boxed fields and table fields with their junctions,
// where columns stand in a table field, the rebuild of the same form, the
// growth of the form windows, pop-ups that are not repainted, invisible
// fields, and the attributes of cells.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "fe_datatypes.h"
#include "forms_fixture.h"

namespace {

using formstest::add_field;
using formstest::add_table;
using formstest::add_trim;
using formstest::cell;
using formstest::cell_flags;
using formstest::FieldSpec;
using formstest::golden;
using formstest::show;

// Ten columns wide, so a shorter value is padded to ten: "Jones" is expected as "Jones" and five
// blanks.
const FieldSpec kName{"name", DB_CHA_TYPE, 10, "c10", 10};
// The widths fix where the columns stand: the first starts at 1, right of the table's edge, and
// each next one at the previous start plus its width plus one separator. So 1 + 4 + 1 = 6, 6 + 6 +
// 1 = 13 and 13 + 6 + 1 = 20, the positions the column test expects. Change a width and that test
// and the golden files change with it.
const std::vector<FieldSpec> kColumns{{"qty", DB_CHA_TYPE, 4, "c4", 4},
                                      {"item", DB_CHA_TYPE, 6, "c6", 6},
                                      {"price", DB_CHA_TYPE, 6, "c6", 6},
                                      {"note", DB_CHA_TYPE, 5, "c5", 5}};

// Tests call start() first, then order_form(), which sets name_ and lines_; until then both are
// null.
class FormBuild : public formstest::FormsShown {
protected:
    // The order form: a heading, a box trim, a titled boxed field and a
    // titled 3 x 4 table field.
    FRAME *order_form(int32_t table_flags = 0)
    {
        FRAME *form = formstest::new_form("order", 20, 60);
        add_trim(form, "Orders", 0, 2);
        add_trim(form, "3:10", 1, 40, FD_TRIM_BOX);
        name_ = add_field(form, kName, 1, 2, "Name", true);
        name_->fld_var.flregfld->flhdr.fldflags |= FD_FLD_UNDERLINE;
        lines_ = add_table(form, "lines", 5, 2, 3, kColumns, table_flags, "Lines");
        // An EXPECT, because the ASSERT macros of googletest return without a value and cannot
        // stand in a function that returns a form. The values below are filled in only after this
        // step.
        EXPECT_TRUE(formstest::complete(form));
        show(&name_->fld_var.flregfld->flval, "Smith");
        // Only three of the twelve cells get text. Price and note stay empty in the first row,
        // which is why the column test has no cell text to look for there.
        show(cell(lines_, 0, 0), "2");
        show(cell(lines_, 0, 1), "nails");
        show(cell(lines_, 1, 1), "screws");
        return form;
    }

    // Syncs the form to the display, then refreshes FTwin so that text() reads a screen that has
    // the new contents. Tests that look at FTwin->text directly need no refresh.
    std::string shown_after(FRAME *form)
    {
        EXPECT_EQ(FTsyncdisp(form, 1), 0);
        TDrefresh(FTwin);
        return text();
    }

    FIELD *name_ = nullptr;
    FIELD *lines_ = nullptr;
};

TEST_F(FormBuild, AFormShowsItsTrimBoxedFieldAndTableField)
{
    ASSERT_TRUE(start());
    const std::string screen = shown_after(order_form());
    EXPECT_EQ(screen, golden("order_form.txt", screen));
    // Attributes are compared apart from the text, so a lost underline fails here even when every
    // character is right.
    const std::string shown = attributes();
    EXPECT_EQ(shown, golden("order_form.attributes", shown));
}

// A column's position, title column and data column all count from the
// table field's left edge; none is added to another.
TEST_F(FormBuild, ColumnTitlesAndCellsStandAtTheirPositionInTheTable)
{
    ASSERT_TRUE(start());
    FRAME *form = order_form();
    // The lambda is called on the spot so that the vector can be const. Splitting at line ends
    // makes lines[n] the screen line n, which the sums below rely on.
    const std::vector<std::string> lines = [&] {
        std::vector<std::string> split;
        std::istringstream in(shown_after(form));
        for (std::string line; std::getline(in, line);)
            split.push_back(line);
        return split;
    }();
    const TABLEFLD *table = lines_->fld_var.fltblfld;
    const int32_t left = table->tfhdr.flposx;
    struct Case {
        int32_t column;
        const char *title;
        const char *cell;  // of the first row, or null
        int32_t at;        // screen column of both, from the table's edge
    };
    // Null stands for a column whose first cell is empty; only its title and separator are
    // checked.
    for (const Case &c : {Case{0, "qty", "2", 1}, Case{1, "item", "nails", 6}, Case{2, "price", nullptr, 13},
                          Case{3, "note", nullptr, 20}}) {
        const FLDHEAD &own = table->tfflds[c.column]->flhdr;
        ASSERT_EQ(own.flposx, c.at);
        ASSERT_EQ(own.fltitx, c.at);
        ASSERT_EQ(table->tfflds[c.column]->fltype.fldatax, c.at);
        // Three offsets add up to the title's line: the table in the form, the column in the table
        // and the title in the column. The first data row needs only the table's line and tfstart.
        const std::size_t title_line = table->tfhdr.flposy + own.flposy + own.fltity;
        const std::size_t row_line = table->tfhdr.flposy + table->tfstart;
        ASSERT_LT(row_line, lines.size());
        // find() gives the first match, so a second copy further left fails as well; a missing
        // title gives npos, which equals no column.
        EXPECT_EQ(lines[title_line].find(c.title), static_cast<std::size_t>(left + c.at)) << lines[title_line];
        if (c.cell != nullptr) {
            EXPECT_EQ(lines[row_line].find(c.cell), static_cast<std::size_t>(left + c.at)) << lines[row_line];
        }
        // An 'x' is the vertical bar of the VT100 line-drawing set. For qty it is the table's own
        // left edge (1 - 1 = 0), for the others the line between two columns.
        EXPECT_EQ(lines[row_line][left + c.at - 1], 'x') << "the separator left of " << c.title;
    }
}

TEST_F(FormBuild, WithoutRowLinesOnlyTheTitleLineHasCrosses)
{
    ASSERT_TRUE(start());
    const std::string screen = shown_after(order_form(FD_TBL_NO_ROW_LINES));
    EXPECT_EQ(screen, golden("order_form_no_row_lines.txt", screen));
}

TEST_F(FormBuild, TheSameFormBuiltAgainKeepsItsTrimAndRedrawsValues)
{
    ASSERT_TRUE(start());
    FRAME *form = order_form();
    ASSERT_EQ(FTsyncdisp(form, 1), 0);
    // Zero after the first build; the second build of the same form must turn it to 1.
    ASSERT_EQ(samefrm, 0);
    // A mark over the heading would be painted over by a new trim pass.
    FTwin->text[0][2] = 'X';
    show(&name_->fld_var.flregfld->flval, "Jones");
    ASSERT_EQ(FTbuild(form, 0, FTwin, 0), 0);
    EXPECT_EQ(samefrm, 1);
    EXPECT_EQ(FTwin->text[0][2], 'X');
    EXPECT_EQ(std::string(FTwin->text[2] + 3, 10), "Jones     ");
    TDrefresh(FTwin);
    EXPECT_NE(text().find("xJones     x"), std::string::npos) << text();
    // A rebuild request repaints everything.
    form->frmflags |= FD_FRM_REBUILD;
    // The request is served once: the build repaints the trim, bringing back the 'O' of "Orders",
    // and clears the flag itself, so a later build can take the short way again.
    ASSERT_EQ(FTbuild(form, 0, FTwin, 0), 0);
    EXPECT_EQ(samefrm, 0);
    EXPECT_EQ(FTwin->text[0][2], 'O');
    EXPECT_EQ(form->frmflags & FD_FRM_REBUILD, 0);
}

TEST_F(FormBuild, TallFormsGrowTheFormWindows)
{
    ASSERT_TRUE(start());
    // FTwmaxy need not equal the form's height: 60 lines end in 72, while 100 lines give exactly
    // 100. FTfullwin always has the form's own number of lines here.
    const struct {
        int32_t lines;
        int32_t grown;
    } cases[] = {{100, 100}, {60, 72}};
    for (const auto &c : cases) {
        // Each case needs freshly started windows; otherwise the 60-line form could find those
        // already grown to 100 by the case before it.
        end_forms();
        ASSERT_TRUE(start());
        FRAME *form = formstest::new_form("tall", c.lines, 40);
        ASSERT_EQ(FTbuild(form, 1, FTfullwin, 0), 0);
        EXPECT_EQ(FTwmaxy, c.grown) << c.lines;
        EXPECT_EQ(FTwmaxx, 2 * ZRTDAllocSize);
        EXPECT_EQ(FTfullwin->lines, c.lines);
        EXPECT_EQ(FTwin, FTfullwin);
    }
}

TEST_F(FormBuild, APopupNeitherNewNorFlaggedIsNotRepainted)
{
    ASSERT_TRUE(start());
    FRAME *form = formstest::new_form("pop", 3, 10);
    add_trim(form, "hello", 0, 0);
    form->frmflags |= FD_FRM_POPUP;
    TDWINDOW *window = TDnewwin(3, 10, 5, 5);
    // The build reports success although it paints nothing, so the blanks in the window are the
    // real check. Passing 1 as the second argument below marks the form as new and gets it
    // painted.
    ASSERT_EQ(FTbuild(form, 0, window, 0), 0);
    EXPECT_EQ(std::string(window->text[0], 5), "     ");
    ASSERT_EQ(FTbuild(form, 1, window, 0), 0);
    EXPECT_EQ(std::string(window->text[0], 5), "hello");
    TDdelwin(window);
}

TEST_F(FormBuild, InvisibleFieldsAreDrawnOnlyForALayout)
{
    ASSERT_TRUE(start());
    FRAME *form = formstest::new_form("hidden", 5, 40);
    FIELD *secret = add_field(form, kName, 1, 0, "Secret");
    ASSERT_TRUE(formstest::complete(form));
    secret->fld_var.flregfld->flhdr.fldflags |= FD_FLD_INVISIBLE;
    show(&secret->fld_var.flregfld->flval, "hush");
    ASSERT_EQ(FTbuild(form, 1, nullptr, 0), 0);
    EXPECT_EQ(std::string(FTfullwin->text[1], 6), "      ");
    // Clears the remembered form, so that the layout build does not count as a repeat of the one
    // before.
    ZRFTspfSetPrevFrm(nullptr);
    ASSERT_EQ(FTbuild(form, 1, nullptr, 1), 0);
    // The layout shows the field, without its value.
    EXPECT_EQ(std::string(FTfullwin->text[1], 11), "Secret     ");
}

TEST_F(FormBuild, CellsOfTheCurrentRowLoseTheirHighlightWhenAnotherFieldIsCurrent)
{
    ASSERT_TRUE(start());
    FRAME *form = order_form();
    ASSERT_EQ(FTsyncdisp(form, 1), 0);
    TABLEFLD *table = lines_->fld_var.fltblfld;
    // The highlight is set by hand, as if the row had been current earlier; the build has to take
    // it away because the name field is current.
    cell_flags(lines_, 0, 1) |= FD_CELL_HIGHLIGHT;
    table->tfcurrow = 0;
    form->frcurfld = 0;   // the name field
    form->frmflags |= FD_FRM_REBUILD;
    ASSERT_EQ(FTbuild(form, 0, FTwin, 0), 0);
    EXPECT_EQ(cell_flags(lines_, 0, 1) & FD_CELL_HIGHLIGHT, 0);
    // Screen position of the first letter of "nails": the table's origin plus the cell's line and
    // the column's position.
    const int32_t line = table->tfhdr.flposy + cell(lines_, 0, 1)->fldatay;
    const int32_t column = table->tfhdr.flposx + table->tfflds[1]->flhdr.flposx;
    EXPECT_EQ(FTwin->attributes[line][column] & TD_ATTR_REVERSE, 0);

    // The table field current, its highlighted row is shown in reverse.
    table->tfhdr.fldflags |= FD_TBL_HIGHLIGHT;
    form->frcurfld = 1;
    form->frmflags |= FD_FRM_REBUILD;
    ASSERT_EQ(FTbuild(form, 0, FTwin, 0), 0);
    // The earlier build cleared this flag and the test did not set it again, so finding it set
    // shows that the build did it.
    EXPECT_NE(cell_flags(lines_, 0, 1) & FD_CELL_HIGHLIGHT, 0);
    EXPECT_NE(FTwin->attributes[line][column] & TD_ATTR_REVERSE, 0);
}

TEST_F(FormBuild, AColumnWhoseValueIsNotDrawnKeepsItsAttributes)
{
    ASSERT_TRUE(start());
    FRAME *form = order_form();
    TABLEFLD *table = lines_->fld_var.fltblfld;
    // One flag hides the value, the other must still show: five blanks stand where "nails" would
    // be, yet they are underlined.
    table->tfflds[1]->flhdr.fldflags |= FD_FLD_NO_ECHO | FD_FLD_UNDERLINE;
    ASSERT_EQ(FTsyncdisp(form, 1), 0);
    const int32_t line = table->tfhdr.flposy + cell(lines_, 0, 1)->fldatay;
    const int32_t column = table->tfhdr.flposx + table->tfflds[1]->flhdr.flposx;
    EXPECT_EQ(std::string(FTwin->text[line] + column, 5), "     ");
    EXPECT_NE(FTwin->attributes[line][column] & TD_ATTR_UNDERLINE, 0);
}

TEST_F(FormBuild, AValueAsLongAsItsFieldIsWrittenWithoutBlankingFirst)
{
    ASSERT_TRUE(start());
    FRAME *form = formstest::new_form("exact", 5, 40);
    FIELD *entry = add_field(form, kName, 1, 0);
    ASSERT_TRUE(formstest::complete(form));
    SIMPLEFLD *field = entry->fld_var.flregfld;
    ASSERT_EQ(FTsyncdisp(form, 1), 0);
    // In the second case only the tenth character differs, so the change starts at index 9. In the
    // third "abc" starts with the same letters, but blanking the row first makes the change start
    // at 0.
    const struct {
        const char *before;
        const char *after;
        int32_t first_changed;   // of the field's row after the redraw
    } cases[] = {
        {"abcdefghij", "abcdefghij", -1},   // nothing blanked, nothing changed
        {"abcdefghij", "abcdefghiX", 9},
        {"abcdefghij", "abc", 0},           // shorter: blanked first
    };
    for (const auto &c : cases) {
        show(&field->flval, c.before);
        ASSERT_EQ(FTstr_fld(&field->flhdr, &field->fltype, &field->flval, form), 1);
        // Refreshing settles the changes of the first drawing, so that first_changed tells only
        // about the second.
        TDrefresh(FTwin);
        show(&field->flval, c.after);
        ASSERT_EQ(FTstr_fld(&field->flhdr, &field->fltype, &field->flval, form), 1);
        // The field's window (FTutilwin) keeps what changed in it.
        EXPECT_EQ(FTutilwin->first_changed[0], c.first_changed) << c.after;
        EXPECT_EQ(std::string(FTwin->text[1], 10), (std::string(c.after) + "          ").substr(0, 10));
        TDrefresh(FTwin);
    }
}

TEST_F(FormBuild, AFormMissingFromTheDisplayListIsFatal)
{
    // In this style googletest runs the test anew in a child process, so start() and the form are
    // made there again before the exit.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_TRUE(start());
    FRAME *form = formstest::new_form("lost", 5, 40);
    // This form was never synced with 1 as the others are, so it is not on the list. The empty
    // pattern accepts any error output; only the exit code 255 counts.
    EXPECT_EXIT(FTsyncdisp(form, 0), testing::ExitedWithCode(255), "");
}

TEST_F(FormBuild, GraphicsControlWithoutAGraphicsPackageIsFatal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(FTgtctl(1, 2), testing::ExitedWithCode(255), "");
}

// The first call in the process settles the answer, so it must be made while the variable says
// yes; the later "no" then changes nothing.
TEST(AttributeBytes, TheAnswerIsAskedOnce)
{
    terminal_test::ScopedVariable yes("ZR_ATTRBYTES_DEFAULT", "yes");
    EXPECT_EQ(FTspace(), 1);
    terminal_test::ScopedVariable no("ZR_ATTRBYTES_DEFAULT", "no");
    EXPECT_EQ(FTspace(), 1);
}

TEST(CellAttributes, EachStoredBitDecodesToItsDisplayBit)
{
    // Several stored bits share one display bit: 0x100 and 0x80000 both give 0x100, and 0x2 and
    // 0x1000 both give 0x10000. The last two rows are bits that add nothing.
    const struct {
        int32_t stored;
        int32_t shown;
    } cases[] = {
        {0x100, 0x100},       {0x200, 0x200},       {0x400, 0x400},       {0x800, 0x800},
        {0x80000, 0x100},     {0x100000, 0x200},    {0x200000, 0x400},    {0x400000, 0x800},
        {0x2, 0x10000},       {0x4, 0x20000},       {0x8, 0x40000},       {0x10, 0x80000},
        {0x20, 0x100000},     {0x40, 0x200000},     {0x80, 0x400000},     {0x1000, 0x10000},
        {0x2000, 0x20000},    {0x4000, 0x40000},    {0x8000, 0x80000},    {0x10000, 0x100000},
        {0x20000, 0x200000},  {0x40000, 0x400000},  {0x1, 0},             {0x40000000, 0},
    };
    for (const auto &c : cases) {
        // Starts with a bit already set to show that decoding adds to the attributes and does not
        // replace them: stored 0x80000 must end as 0x101.
        int32_t attributes = 0x1;
        ZRFTdcaDecodeCellAttr(c.stored, &attributes);
        EXPECT_EQ(attributes, c.shown | 0x1) << std::hex << c.stored;
    }
}

TEST(FieldAttributes, ReverseBlinkAndColourThreeTranslate)
{
    // Three bits go in and four come out (0x20, 0x10, 0x8 and 0x4), so the translation is no
    // one-to-one move of bits. The two inputs of the next line fill the remaining low bits, 0x3.
    EXPECT_EQ(FTattrxlate(0x200 | 0x100 | 0x40000), 0x3C);
    EXPECT_EQ(FTattrxlate(0x800 | 0x400), 0x3);
}

}  // namespace
