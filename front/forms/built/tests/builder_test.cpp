// The run-time builder: items land in the frame's arrays in the order of
// addition, the frame grows to cover them, fields and table fields get the
// sizes, formats and flags of their description, and the closed frame owns
// a tag of its own that frees everything.
#include <gtest/gtest.h>

#include <portlayer/me.h>

#include <string>

#include "fe_built_forms.h"
#include "fe_formsterm.h"
#include "forms_fixture.h"

namespace {

// Each test opens a frame, adds to it, closes it and only then reads its arrays and sizes, since
// frfld and frtrim head linked lists until the close. The close also turns the largest line and
// column used, counted from 0, into sizes one greater. The closed frame stays allocated until the
// test frees frtag2.
class Builder : public FormsTest {};

TEST_F(Builder, ItemsKeepTheirOrderAndTheFrameCoversThem)
{
    // Opening takes two tags, one for the form and one for the build lists. The count can return
    // to this value only if the close frees the second and the test the first.
    const int32_t live_before = MEliveTagCountForTest();
    FRAME *frame = ZRFDofOpenFrame("Order");
    ASSERT_NE(frame, nullptr);
    // All three fields share one place, so only the order of addition tells them apart. The lists
    // are newest first, and the close fills the arrays from the last element back.
    for (const char *name : {"a", "b", "c"})
        ASSERT_NE(ZRFDaifAddIntFld(frame, name, 0, 0, "", 0, 0, 6, 0), nullptr);
    ASSERT_NE(ZRFDattAddTextTrim(frame, 2, 5, 0, "Name"), nullptr);
    // Null text is replaced by one blank, so the trim still exists and takes one column.
    ASSERT_NE(ZRFDattAddTextTrim(frame, 0, 0, 0, nullptr), nullptr);
    TRIM *box = ZRFDabtAddBoxTrim(frame, 1, 1, 3, 10, 0);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(ZRFDcfCloseFrame(frame), 1);

    ASSERT_EQ(frame->frfldno, 3);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(std::string(frame->frfld[i]->fld_var.flregfld->flhdr.fldname), std::string(1, "abc"[i]));
        EXPECT_EQ(frame->frfld[i]->fld_var.flregfld->flhdr.flseq, i);
    }
    ASSERT_EQ(frame->frtrimno, 3);
    EXPECT_EQ(std::string(frame->frtrim[0]->trmstr), "Name");
    EXPECT_EQ(std::string(frame->frtrim[1]->trmstr), " ");
    EXPECT_EQ(frame->frtrim[2], box);
    EXPECT_EQ(std::string(box->trmstr), "3:10:2");
    EXPECT_EQ(box->trmflags & FD_TRIM_BOX, FD_TRIM_BOX);
    // Lines 0 to 3 and columns 0 to 10.
    EXPECT_EQ(frame->frmaxy, 4);
    EXPECT_EQ(frame->frmaxx, 11);
    // While the frame was open this held the build tag; it must be 0 before the arrays are
    // allocated, or it would be taken for a field count.
    EXPECT_EQ(frame->frnsno, 0);
    EXPECT_EQ(frame->frnsfld, nullptr);
    EXPECT_NE(frame->frmflags & FD_FRM_BUILT, 0);
    EXPECT_EQ(frame->frtag, 0);
    ASSERT_NE(frame->frtag2, 0);

    // The form's tag left the stack: the test's tag is current again.
    EXPECT_NE(zrUGcurTag, frame->frtag2);
    EXPECT_EQ(ZRUGtagFree(static_cast<FE_TAG>(frame->frtag2)), 0);
    EXPECT_EQ(MEliveTagCountForTest(), live_before);
}

TEST_F(Builder, ATextTrimAloneSizesTheFrame)
{
    FRAME *frame = ZRFDofOpenFrame("t");
    ZRFDattAddTextTrim(frame, 2, 5, 0, "abcd");
    ASSERT_EQ(ZRFDcfCloseFrame(frame), 1);
    EXPECT_EQ(frame->frmaxy, 3);
    EXPECT_EQ(frame->frmaxx, 9);
    ZRUGtagFree(static_cast<FE_TAG>(frame->frtag2));
}

TEST_F(Builder, CharacterFieldsScrollWhenNarrowerThanTheirLength)
{
    struct Case {
        int32_t data_width;
        int32_t lines;
        const char *format;
        int32_t per_line;
        bool scrolls;
    };
    // The length is 40 in each case. Only a single-line field narrower than that scrolls; with two
    // lines the format carries both length and width, and a line gets (20 + 2 - 1) / 2 = 10
    // columns.
    const Case cases[] = {
        {20, 1, "c20", 20, true},
        {40, 1, "c40", 40, false},
        {20, 2, "c40.20", 10, false},
    };
    for (const Case &c : cases) {
        FRAME *frame = ZRFDofOpenFrame("f");
        SIMPLEFLD *field = ZRFDacfAddCharFld(frame, "note", 1, 2, "Note:", 1, 8, c.data_width, c.lines, 40, 0);
        ASSERT_NE(field, nullptr);
        ASSERT_EQ(ZRFDcfCloseFrame(frame), 1);
        SCOPED_TRACE(c.format);
        EXPECT_EQ(std::string(field->fltype.flfmtstr), c.format);
        EXPECT_EQ(field->fltype.fldatatype, DB_VCH_TYPE);
        // The 40 characters plus the two bytes of the count.
        EXPECT_EQ(field->fltype.fllength, 42);
        EXPECT_EQ(field->fltype.flwidth, c.data_width);
        EXPECT_EQ(field->fltype.fldataln, c.per_line);
        EXPECT_EQ((field->flhdr.fld2flags & FD_FLD2_SCROLLING) != 0, c.scrolls);
        EXPECT_EQ((frame->frmflags & FD_FRM_SCROLLING_ON) != 0, c.scrolls);
        // The field starts at its title; the data lies 6 columns in.
        EXPECT_EQ(field->flhdr.flposx, 2);
        EXPECT_EQ(field->flhdr.flposy, 1);
        EXPECT_EQ(field->fltype.fldatax, 6);
        // The data ends at column 8 + width - 1, past the title's end at column 6; measured from
        // column 2 that is 6 + width.
        EXPECT_EQ(field->flhdr.flmaxx, 6 + c.data_width);
        EXPECT_EQ(field->flhdr.flmaxy, c.lines);
        EXPECT_EQ(frame->frmaxx, 8 + c.data_width);
        // No colour given: colour 1.
        EXPECT_EQ(field->flhdr.fldflags & FD_FLD_COLOURS, FD_FLD_COLOUR(1));
        ZRUGtagFree(static_cast<FE_TAG>(frame->frtag2));
    }
}

TEST_F(Builder, TableFieldsGrowWithTheirColumns)
{
    struct Case {
        bool title_row;
        bool separators;
        int32_t column_lines;
        int32_t height;
    };
    // Five rows of one line, 4 separators, 2 lines for title and rule and 2 borders make 13.
    // Two-line rows make 10 + 4 + 2 + 2 = 18, and bare rows 5 + 2 = 7.
    const Case cases[] = {
        {true, true, 1, 13},
        {true, true, 2, 18},
        {false, false, 1, 7},
    };
    for (const Case &c : cases) {
        FRAME *frame = ZRFDofOpenFrame("t");
        TABLEFLD *table = ZRFDatfAddTblFld(frame, "lines", 1, 0, 5, c.title_row, c.separators);
        ASSERT_NE(table, nullptr);
        TFCOLUMN *item = ZRFDaccAddCharCol(frame, table, "item", "Item", 10, c.column_lines, 20,
                                           FD_FLD_COLOUR(3));
        // This one-line column comes second, so it also shows that a later, lower column does not
        // shrink the rows again.
        TFCOLUMN *count = ZRFDaicAddIntCol(frame, table, "count", "Number of", 5, 0);
        ASSERT_NE(item, nullptr);
        ASSERT_NE(count, nullptr);
        ASSERT_EQ(ZRFDcfCloseFrame(frame), 1);
        SCOPED_TRACE(c.height);
        EXPECT_EQ(table->tfhdr.flmaxy, c.height);
        EXPECT_EQ(frame->frfld[0]->fltag, FD_TABLE);
        ASSERT_EQ(table->tfcols, 2);
        EXPECT_EQ(table->tfflds[0], item);
        EXPECT_EQ(table->tfflds[1], count);
        EXPECT_EQ(count->flhdr.flseq, 1);
        // Columns side by side after the left border, each followed by a rule.
        const int32_t space = FTspace();
        EXPECT_EQ(item->flhdr.flposx, space + 1);
        EXPECT_EQ(item->flhdr.flmaxx, 2 * space + 10);
        // A column is as wide as the larger of its title and its data with a space on both sides.
        // The 9 is the length of "Number of" and holds while FTspace() is at most 2; without a
        // title row the title is empty and the data decides.
        const int32_t count_width = c.title_row ? 9 : 2 * space + 5;
        EXPECT_EQ(count->flhdr.flposx, space + 1 + 2 * space + 10 + 1);
        EXPECT_EQ(count->flhdr.flmaxx, count_width);
        EXPECT_EQ(table->tfhdr.flmaxx, count->flhdr.flposx + count_width + 1);
        EXPECT_EQ(std::string(count->flhdr.fltitle), c.title_row ? "Number of" : "");
        EXPECT_EQ(count->flhdr.fltity, c.title_row ? 1 : -1);
        EXPECT_EQ(std::string(count->fltype.flfmtstr), "i5");
        EXPECT_EQ(item->flhdr.fldflags & FD_FLD_COLOURS, FD_FLD_COLOUR(3));
        EXPECT_EQ(table->tfstart, c.title_row ? 3 : 1);
        EXPECT_EQ(table->tfhdr.fldflags, 0x40000001 | (c.title_row ? 0 : FD_TBL_NO_TITLES)
                                             | (c.separators ? 0 : FD_TBL_NO_ROW_LINES));
        EXPECT_EQ(frame->frmaxy, 1 + c.height);
        EXPECT_EQ(frame->frmaxx, table->tfhdr.flmaxx);
        ZRUGtagFree(static_cast<FE_TAG>(frame->frtag2));
    }
}

TEST_F(Builder, ItemsMadeElsewhereAreShiftedAndNumbered)
{
    FRAME *frame = ZRFDofOpenFrame("outer");
    ZRFDaifAddIntFld(frame, "first", 0, 0, "", 0, 0, 4, 0);
    // The sequence number 7 is replaced by the entry's place in this frame, 1.
    FIELD *entry = FDnewfld("moved", 7, FD_REGULAR);
    FLDHEAD *header = &entry->fld_var.flregfld->flhdr;
    header->flposx = 1;
    header->flposy = 1;
    header->flmaxx = 10;
    header->flmaxy = 2;
    header->fld2flags = FD_FLD2_SCROLLING;
    ASSERT_EQ(ZRFDaefAddExistFld(frame, entry, 3, 4), 0);
    TRIM *box = FDnewtrim("2:6", 0, 0);
    box->trmflags = FD_TRIM_BOX;
    ASSERT_EQ(ZRFDaetAddExistTrim(frame, box, 20, 1), 0);
    TRIM *bad = FDnewtrim("wide", 0, 0);
    bad->trmflags = FD_TRIM_BOX;
    // The text of a box must give its lines and columns; this one is refused before it reaches the
    // list, so the trim count stays 1.
    EXPECT_EQ(ZRFDaetAddExistTrim(frame, bad, 0, 0), 1);
    ASSERT_EQ(ZRFDcfCloseFrame(frame), 1);

    ASSERT_EQ(frame->frfldno, 2);
    EXPECT_EQ(frame->frfld[1], entry);
    EXPECT_EQ(header->flseq, 1);
    EXPECT_EQ(header->flposx, 4);
    EXPECT_EQ(header->flposy, 5);
    EXPECT_NE(frame->frmflags & FD_FRM_SCROLLING_ON, 0);
    ASSERT_EQ(frame->frtrimno, 1);
    // The size text is rewritten with the trim count at that moment, 0.
    EXPECT_EQ(std::string(box->trmstr), "2:6:0");
    EXPECT_EQ(box->trmx, 20);
    // The field reaches line 6, the box column 25.
    EXPECT_EQ(frame->frmaxy, 7);
    EXPECT_EQ(frame->frmaxx, 26);
    ZRUGtagFree(static_cast<FE_TAG>(frame->frtag2));
}

TEST_F(Builder, RunningOutOfMemoryFailsTheStepAndCloseStillReleasesTheTag)
{
    const int32_t live_before = MEliveTagCountForTest();
    FRAME *frame = ZRFDofOpenFrame("short");
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(ZRFDaifAddIntFld(frame, "a", 0, 0, "", 0, 0, 4, 0), nullptr);
    // A title longer than a block of the tag needs a request of its own.
    const std::string title(2000, 't');
    MEfailRequestForTest(1);
    EXPECT_EQ(ZRFDaifAddIntFld(frame, "b", 0, 0, title.c_str(), 0, 0, 4, 0), nullptr);
    // Ended before the close, which requests memory for the arrays itself.
    MEfailRequestForTest(0);
    ZRFDcfCloseFrame(frame);
    // The close moves the form's tag to frtag2 whether or not the arrays could be made, so this
    // one call releases a partly built frame too.
    EXPECT_EQ(ZRUGtagFree(static_cast<FE_TAG>(frame->frtag2)), 0);
    EXPECT_EQ(MEliveTagCountForTest(), live_before);
}

}  // namespace
