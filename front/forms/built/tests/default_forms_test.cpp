// Default forms: record forms align their colons under a ruled heading,
// list forms spread a wide heading's extra columns over their columns, and
// forms that fit on the terminal become pop-ups.
#include <gtest/gtest.h>

#include <portlayer/me.h>

#include <string>
#include <vector>

#include "fe_built_forms.h"
#include "fe_formsterm.h"
#include "fe_terminal.h"
#include "forms_fixture.h"

namespace {

// The fixture pins the terminal at 24 lines by 80 columns, since the size decides whether a form
// becomes a pop-up. Its tests describe fields by type and length, let make() build the frame, and
// then read positions, trim and flags straight out of it. Frames that make() returns are
// remembered and their memory tags freed in TearDown, so a test that frees its own frame has to
// build it without make().
class DefaultForms : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        // ZRLINES and ZRCOLS are globals that outlive the test, so their values are kept here and
        // put back in TearDown, even after a test narrows the terminal further.
        lines_ = ZRLINES;
        columns_ = ZRCOLS;
        ZRLINES = 24;
        ZRCOLS = 80;
    }

    void TearDown() override
    {
        // Each frame carries the tag its memory hangs on, so one call per frame releases it with
        // its fields and trim. This comes before the base class closes down.
        for (FRAME *frame : frames_)
            ZRUGtagFree(static_cast<FE_TAG>(frame->frtag2));
        ZRLINES = lines_;
        ZRCOLS = columns_;
        FormsTest::TearDown();
    }

    // With rows at 0 the result is a record form; a positive count gives a list form whose one
    // field is a table. The checks here cannot stop the calling test, so the caller has to test
    // the result for null.
    FRAME *make(const char *heading, std::vector<FR_ATTR_DESC> attributes, int32_t rows, int32_t titles = 1)
    {
        FRAME *frame = nullptr;
        EXPECT_EQ(ZRFRmdfMakeDefaultForm(heading, "pick", titles, static_cast<int32_t>(attributes.size()),
                                         attributes.data(), rows, &frame),
                  0);
        if (frame != nullptr)
            frames_.push_back(frame);
        return frame;
    }

    // Valid for record forms only: in a list form the same union holds a table field, which the
    // tests read through fltblfld.
    static FLDHEAD *header(FRAME *frame, int32_t i) { return &frame->frfld[i]->fld_var.flregfld->flhdr; }

    // The lengths feed the width sums below: each list column takes its length plus one separator.
    // The data pointers stay null because only type and length are described.
    DB_DATA_VALUE text10_{nullptr, 10, DB_CHA_TYPE, 0};
    DB_DATA_VALUE text13_{nullptr, 13, DB_CHA_TYPE, 0};
    DB_DATA_VALUE text14_{nullptr, 14, DB_CHA_TYPE, 0};

private:
    std::vector<FRAME *> frames_;
    int32_t lines_ = 0;
    int32_t columns_ = 0;
};

TEST_F(DefaultForms, ARecordFormAlignsItsColonsUnderARuledHeading)
{
    FRAME *frame = make("Customer", {{(char *)"name", (char *)"Name", &text10_, 0},
                                     {(char *)"address", (char *)"Address", &text10_, 0}},
                        0);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->frfldno, 2);
    for (int32_t i = 0; i < 2; ++i) {
        const FLDHEAD *field = header(frame, i);
        const std::string title = field->fltitle;
        // The longest title sets the colon column: "Address:" is 8 long and starts at 0, so its
        // colon is at 7, and "Name:" is 5 long and has to start at 3.
        EXPECT_EQ(field->flposx + static_cast<int32_t>(title.size()) - 1, 7) << title;
        EXPECT_EQ(title.back(), ':');
        // In a record form fldatax counts from the field's own start, so it is added to flposx: 3
        // + 6 for the name and 0 + 9 for the address.
        EXPECT_EQ(field->flposx + frame->frfld[i]->fld_var.flregfld->fltype.fldatax, 9);
        EXPECT_EQ(field->flposy, 2 + i);
        EXPECT_EQ(field->flseq, i);
        EXPECT_NE(field->fldflags & FD_FLD_UNDERLINE, 0);
    }
    ASSERT_EQ(frame->frtrimno, 2);
    EXPECT_EQ(std::string(frame->frtrim[0]->trmstr), "Customer");
    EXPECT_EQ(frame->frtrim[1]->trmy, 1);
    EXPECT_EQ(std::string(frame->frtrim[1]->trmstr), "1:19:-1");
    // The data starts at column 9 and is 10 wide, which makes 19; the rule above is given the same
    // width.
    EXPECT_EQ(frame->frmaxx, 19);
    EXPECT_EQ(frame->frmaxy, 4);
    EXPECT_EQ(frame->frmflags & (FD_FRM_POPUP | FD_FRM_BORDER), FD_FRM_POPUP | FD_FRM_BORDER);
}

TEST_F(DefaultForms, AHeadingEndingInANewlineLeavesAnEmptyLine)
{
    FRAME *frame = make("Customer\n", {{(char *)"name", (char *)"Name", &text10_, 0}}, 0);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->frtrim[1]->trmy, 2);
    EXPECT_EQ(header(frame, 0)->flposy, 3);
    // Without a heading the fields start at the top, with no rule.
    frame = make(nullptr, {{(char *)"name", (char *)"Name", &text10_, 0}}, 0);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->frtrimno, 0);
    EXPECT_EQ(header(frame, 0)->flposy, 0);
}

TEST_F(DefaultForms, AListFormSpreadsAWideHeadingOverItsColumns)
{
    // The heading needs 60 columns plus 2 for its box, 62 in all. The table alone takes 30, so 32
    // are left over, 16 for each of the two columns.
    const std::string wide(60, 'h');
    const std::string heading = "Pick one\n" + wide;
    // Table width: 1 + (13 + 1) + (14 + 1) = 30 without attribute bytes.
    FRAME *frame = make(heading.c_str(), {{(char *)"left", (char *)"", &text13_, 0},
                                          {(char *)"right", (char *)"", &text14_, 0}},
                        5, 0);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->frfldno, 1);
    TABLEFLD *table = frame->frfld[0]->fld_var.fltblfld;
    // The sums below hold only where attributes take no screen position. TearDown still frees the
    // frame after a skip.
    if (FTspace() != 0)
        GTEST_SKIP() << "attribute bytes widen the columns";
    EXPECT_EQ(std::string(table->tfhdr.fldname), "pick");
    EXPECT_EQ(table->tfhdr.flposy, 3);
    EXPECT_EQ(frame->frmaxx, 62);
    EXPECT_EQ(table->tfhdr.flmaxx, 62);
    ASSERT_EQ(table->tfcols, 2);
    const TFCOLUMN *left = table->tfflds[0];
    const TFCOLUMN *right = table->tfflds[1];
    EXPECT_EQ(left->flhdr.flposx, 1);
    EXPECT_EQ(left->flhdr.flmaxx, 13 + 16);
    EXPECT_EQ(left->fltype.fldataln, 13 + 16);
    // One border, the left column's 29 and one separator come first: 1 + 29 + 1 = 31. With the
    // right column's 30 and the closing border the table is 62 wide again.
    EXPECT_EQ(right->flhdr.flposx, 15 + 16);
    // Unlike in a record form, a column's data position is counted from the table's edge, so it
    // equals flposx here.
    EXPECT_EQ(right->fltype.fldatax, 15 + 16);
    EXPECT_EQ(right->flhdr.flmaxx, 14 + 16);
    // The box frames the two heading lines; its bottom is the table's top.
    ASSERT_EQ(frame->frtrimno, 3);
    EXPECT_EQ(std::string(frame->frtrim[2]->trmstr), "4:62:-1");
    EXPECT_EQ(frame->frtrim[0]->trmx, 1);
    EXPECT_EQ(frame->frtrim[0]->trmy, 1);
    // Without titles or row lines: 5 rows and two borders.
    EXPECT_EQ(table->tfhdr.flmaxy, 7);
    EXPECT_EQ(frame->frmaxy, 10);
    EXPECT_EQ(frame->frmflags & (FD_FRM_POPUP | FD_FRM_BORDER), FD_FRM_POPUP);
}

TEST_F(DefaultForms, OddColumnsTakeTheRemainderFirstAndLargeFormsAreNoPopups)
{
    // Narrower than the 52 columns the form will need, so it cannot become a pop-up; TearDown
    // restores the width.
    ZRCOLS = 40;
    const std::string heading(50, 'h');
    FRAME *frame = make(heading.c_str(), {{(char *)"a", (char *)"A", &text10_, 0},
                                          {(char *)"b", (char *)"B", &text10_, 0},
                                          {(char *)"c", (char *)"C", &text10_, 0}},
                        3);
    ASSERT_NE(frame, nullptr);
    if (FTspace() != 0)
        GTEST_SKIP() << "attribute bytes widen the columns";
    TABLEFLD *table = frame->frfld[0]->fld_var.fltblfld;
    // 1 + 3 x 11 = 34 columns, 52 wanted: 18 more, 6 each.
    EXPECT_EQ(table->tfhdr.flmaxx, 52);
    EXPECT_EQ(table->tfflds[0]->flhdr.flmaxx, 16);
    // Each column is now 16 wide plus a separator, so the third starts after the border and two
    // steps of 17, at 35.
    EXPECT_EQ(table->tfflds[2]->flhdr.flposx, 1 + 2 * 17);
    EXPECT_EQ(frame->frmflags & FD_FRM_POPUP, 0);

    // 1 + 2 x 11 = 23 columns, 24 wanted: the one more goes to the first.
    const std::string narrower(22, 'h');
    frame = make(narrower.c_str(), {{(char *)"a", (char *)"A", &text10_, 0}, {(char *)"b", (char *)"B", &text10_, 0}}, 3);
    ASSERT_NE(frame, nullptr);
    table = frame->frfld[0]->fld_var.fltblfld;
    EXPECT_EQ(table->tfflds[0]->flhdr.flmaxx, 11);
    // The border, the first column's 11 and a separator put the second column at 13.
    EXPECT_EQ(table->tfflds[1]->flhdr.flposx, 13);
    EXPECT_EQ(table->tfflds[1]->flhdr.flmaxx, 10);
}

TEST_F(DefaultForms, AFieldThatCannotBeMadeFailsTheForm)
{
    DB_DATA_VALUE odd{nullptr, 3, DB_INT_TYPE, 0};
    std::vector<FR_ATTR_DESC> attributes = {{(char *)"odd", (char *)"Odd", &odd, 0}};
    // Counted before the call, so that the comparison at the end shows that freeing the returned
    // frame's tag gives back what the failed call took.
    const int32_t live_before = MEliveTagCountForTest();
    FRAME *frame = nullptr;
    // Called directly because make() expects success and would leave the frame for TearDown to
    // free a second time.
    EXPECT_NE(ZRFRmdfMakeDefaultForm(nullptr, "bad", 1, 1, attributes.data(), 0, &frame), 0);
    EXPECT_EQ(codes_shown().back(), "E_FE0035");
    // The closed frame comes back so that its tag can be freed.
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(frame->frmflags & FD_FRM_BUILT, 0);
    EXPECT_EQ(ZRUGtagFree(static_cast<FE_TAG>(frame->frtag2)), 0);
    EXPECT_EQ(MEliveTagCountForTest(), live_before);
}

}  // namespace
