// The state bits of fields and cells (changed, waiting for conversion,
// valid), the switch of scrolling display and the attributes of cells.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "forms_fixture.h"

namespace {

using namespace forms_test;

// Exercises the functions that set, clear and read the changed, waiting and valid bits, on one
// form with a simple field, a table field of three rows and two columns, and a display-only field.
// SetUp builds the form and makes it the current frame. The first test works in rounds:
// set_everywhere writes one flag word to the fields and cells, an event runs, and common_bits
// reads the state bits back. The later tests write single flag words themselves and check the
// header, cell or frame that a call should touch, along with neighbours it should leave alone.
class StateBits : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        name_ = simple_field({"name", DB_CHA_TYPE, 10, "c10", 10}, 0);
        lines_ = table_field("lines", 1, 3,
                             {{"qty", DB_INT_TYPE, 4, "i4", 4}, {"item", DB_CHA_TYPE, 8, "c8", 8}});
        shown_ = simple_field({"shown", DB_INT_TYPE, 4, "i4", 4}, -1);
        // Position in the first list is the entry number that the walks below pass to FDfldtrv:
        // name_ is 0 and lines_ is 1. The field in the second list is entry 0 too, but of the
        // display-only list, reached after FDFTsmode(0).
        frame_ = frame_of("state", {name_, lines_}, {shown_});
        ASSERT_EQ(FDcrfrm(&frame_), 1);
        frcurfrm = frame_;
    }

    // The three state bits of every field and cell, all equal, or -1.
    int32_t common_bits()
    {
        // name_ supplies the reference value and the rest are compared with it. The mask keeps
        // attribute and other flag bits from causing a false difference.
        int32_t bits = simple(name_)->flhdr.fldflags & FD_STATE_BITS;
        if ((simple(shown_)->flhdr.fldflags & FD_STATE_BITS) != bits)
            return -1;
        // The bounds repeat the table's size from SetUp, three display rows by two columns, and
        // have to change together with it.
        for (int32_t r = 0; r < 3; ++r)
            for (int32_t c = 0; c < 2; ++c)
                if ((cell_flags(lines_, r, c) & FD_STATE_BITS) != bits)
                    return -1;
        return bits;
    }

    // Overwrites whole flag words, so attributes or bits left by an earlier case are gone as well.
    void set_everywhere(int32_t bits)
    {
        simple(name_)->flhdr.fldflags = bits;
        simple(shown_)->flhdr.fldflags = bits;
        for (int32_t r = 0; r < 3; ++r)
            for (int32_t c = 0; c < 2; ++c)
                cell_flags(lines_, r, c) = bits;
    }

    FRAME *frame_ = nullptr;
    FIELD *name_ = nullptr, *lines_ = nullptr, *shown_ = nullptr;
};

TEST_F(StateBits, EachEventLeavesTheBitsItIsKnownFor)
{
    constexpr int32_t C = FD_CHANGED, W = FD_WAITING, V = FD_VALID;
    struct Case {
        const char *event;
        std::function<void()> happen;
        int32_t before;
        int32_t after;
    };
    // Walks both entries of the first list, then switches to the display-only list for shown_. The
    // final FDFTsmode(1) matters: the next case walks entry 1 again, and the display-only list has
    // just one entry.
    const auto clear_all = [this] {
        FDFTsetiofrm(frame_);
        FDfldtrv(0, FDclr, FD_ROWS_ALL);
        FDfldtrv(1, FDclr, FD_ROWS_ALL);
        FDFTsmode(0);
        FDfldtrv(0, FDclr, FD_ROWS_ALL);
        FDFTsmode(1);
    };
    // In FDschgbit the second argument is on or off and the third picks the bit, 0 for changed and
    // 1 for waiting. The bits are not independent: setting waiting on C | V gives C | W, so valid
    // is lost, while clearing waiting on C | W | V leaves C | V. A clear ends with waiting alone,
    // whatever was set before.
    const Case cases[] = {
        {"cleared", clear_all, C | V, W},
        {"cleared while waiting", clear_all, C | W, W},
        {"valid bit cleared", [this] { ZRFDcvbClearValidBit(frame_); }, C | W | V, C | W},
        {"changed set", [this] { FDschgbit(frame_, 1, 0); }, W, C | W},
        {"changed cleared", [this] { FDschgbit(frame_, 0, 0); }, C | W | V, W | V},
        {"waiting set", [this] { FDschgbit(frame_, 1, 1); }, C | V, C | W},
        {"waiting cleared", [this] { FDschgbit(frame_, 0, 1); }, C | W | V, C | V},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.event);
        set_everywhere(c.before);
        c.happen();
        // A disagreement between places shows up here as -1, which equals none of the expected
        // masks.
        EXPECT_EQ(common_bits(), c.after);
    }
    // The named and single-cell clears take all three bits.
    set_everywhere(C | W | V);
    // The field was made as "name", so finding it as "NAME" shows that the lookup ignores case. An
    // unknown name gives null.
    EXPECT_EQ(ZRFDfccb(frame_, "NAME"), &simple(name_)->flhdr);
    EXPECT_EQ(simple(name_)->flhdr.fldflags & FD_STATE_BITS, 0);
    EXPECT_EQ(ZRFDfccb(frame_, "nowhere"), nullptr);
    // Only the item cell of row 2 is cleared; qty in the same row keeps its three bits.
    ZRFDtccb(table(lines_), 2, "item");
    EXPECT_EQ(cell_flags(lines_, 2, 1) & FD_STATE_BITS, 0);
    EXPECT_EQ(cell_flags(lines_, 2, 0) & FD_STATE_BITS, C | W | V);
    ZRFDtccb(table(lines_), 2, "nothing");
}

TEST_F(StateBits, FrameWideChangesPutTheTraversalFrameBack)
{
    FRAME *other = FDnewfrm("other");
    // The traversal state is set to another frame and to the display-only list, so a frame-wide
    // change that forgets to restore either one is noticed.
    FDFTsetiofrm(other);
    FDFTsmode(0);
    EXPECT_EQ(FDschgbit(frame_, 1, 1), other);
    EXPECT_EQ(ZRFDcvbClearValidBit(frame_), other);
    EXPECT_EQ(FDFTgetiofrm(), other);
    // FDFTsmode returns the mode it replaces. The 0 proves the list mode survived both calls, and
    // the same call sets it back to 1.
    EXPECT_EQ(FDFTsmode(1), 0);
    // Waiting and not valid everywhere, so that everything is converted again.
    set_everywhere(FD_VALID);
    FDschgbit(frame_, 1, 1);
    EXPECT_EQ(common_bits(), FD_WAITING);
}

TEST_F(StateBits, ChangedBitOfAnEntryAndBitsOfNamedCells)
{
    EXPECT_EQ(ZRFDgcb(name_), 0);
    // Setting or clearing the changed bit returns the header it worked on, and ZRFDgcb reads the
    // result back as 0 or 1.
    EXPECT_EQ(ZRFDfscb(name_, 1), &simple(name_)->flhdr);
    EXPECT_EQ(ZRFDgcb(name_), 1);
    ZRFDfscb(name_, 0);
    EXPECT_EQ(ZRFDgcb(name_), 0);

    TABLEFLD *tf = table(lines_);
    tf->tfcurrow = 1;
    // Each row gets a different state bit, so the bits returned tell which row was read. The
    // reverse attribute on row 2 must not appear in the answer.
    cell_flags(lines_, 2, 1) = FD_CHANGED | FD_CELL_SET1_REVERSE;
    cell_flags(lines_, 1, 1) = FD_VALID;
    cell_flags(lines_, 0, 1) = FD_WAITING;
    struct Case {
        int32_t row;
        int32_t bits;
    };
    // -2 is the last display row, not the last used one (0 here).
    for (const Case &c : {Case{-2, FD_CHANGED}, Case{-3, FD_VALID}, Case{-1, FD_WAITING},
                          Case{2, FD_CHANGED}}) {
        // Starting from -1 ensures that an output left unwritten cannot pass for a result.
        int32_t bits = -1;
        EXPECT_EQ(ZRFDgccb(tf, c.row, "item", &bits), 1);
        // With tfcurrow at 1, the codes resolve as -1 to row 0, -2 to row 2 and -3 to the current
        // row 1. Plain numbers such as 2 are display rows.
        EXPECT_EQ(bits, c.bits) << c.row;
    }
    int32_t bits = 0;
    EXPECT_EQ(ZRFDgccb(tf, 0, "nothing", &bits), 0);
    // Row 3 is one past the last display row; like an unknown column, it is answered with 0.
    EXPECT_EQ(ZRFDgccb(tf, 3, "item", &bits), 0);
    EXPECT_EQ(ZRFDtscb(tf, 2, "qty", FD_CELL_ROW_CHANGED, 1), 1);
    // The whole word is compared, which works because only the item column was written above and
    // qty still holds 0.
    EXPECT_EQ(cell_flags(lines_, 2, 0), FD_CELL_ROW_CHANGED);
    EXPECT_EQ(ZRFDtscb(tf, 2, "qty", FD_CELL_ROW_CHANGED, 0), 1);
    EXPECT_EQ(cell_flags(lines_, 2, 0), 0);
    EXPECT_EQ(ZRFDtscb(tf, 2, "nothing", FD_CELL_ROW_CHANGED, 1), 0);
}

TEST_F(StateBits, ScrollingDisplaySwitchesOnlyWhenTheFrameSaysSo)
{
    FLDHEAD &name = simple(name_)->flhdr;
    FLDHEAD &qty = table(lines_)->tfflds[0]->flhdr;
    FLDHEAD &item = table(lines_)->tfflds[1]->flhdr;
    FLDHEAD &shown = simple(shown_)->flhdr;
    for (FLDHEAD *header : {&name, &qty, &item, &shown})
        header->fld2flags = FD_FLD2_SCROLLABLE;
    item.fldflags |= FD_COL_DISPLAY_ONLY;
    // Without the frame's bit nothing changes.
    EXPECT_EQ(ZRFDsfsSetFieldScrolling(frame_, 1), frame_);
    EXPECT_EQ(name.fld2flags, FD_FLD2_SCROLLABLE);
    // The switch works only on a frame that carries the off or the on bit, and each change
    // replaces one by the other.
    frame_->frmflags = FD_FRM_SCROLLING_OFF;
    ZRFDsfsSetFieldScrolling(frame_, 1);
    EXPECT_EQ(frame_->frmflags, FD_FRM_SCROLLING_ON);
    EXPECT_EQ(name.fld2flags, FD_FLD2_SCROLLING);
    EXPECT_EQ(qty.fld2flags, FD_FLD2_SCROLLING);
    EXPECT_EQ(item.fld2flags, FD_FLD2_SCROLLABLE);    // a display-only column
    EXPECT_EQ(shown.fld2flags, FD_FLD2_SCROLLABLE);   // display-only fields are not visited
    // Switching on a second time must change nothing, and switching off then brings back the
    // scrollable bit.
    ZRFDsfsSetFieldScrolling(frame_, 1);
    EXPECT_EQ(name.fld2flags, FD_FLD2_SCROLLING);
    ZRFDsfsSetFieldScrolling(frame_, 0);
    EXPECT_EQ(frame_->frmflags, FD_FRM_SCROLLING_OFF);
    EXPECT_EQ(name.fld2flags, FD_FLD2_SCROLLABLE);
    EXPECT_EQ(qty.fld2flags, FD_FLD2_SCROLLABLE);
}

TEST_F(StateBits, CellAttributesGoIntoTheSetAskedFor)
{
    TABLEFLD *tf = table(lines_);
    int32_t &flags = cell_flags(lines_, 1, 1);
    struct Case {
        const char *what;
        int32_t before;
        int32_t attributes;
        int32_t on;
        int32_t first_set;
        int32_t after;
    };
    // Attributes are passed in their field form and stored in the cell form of set 1 or set 2, as
    // first_set says. A new colour replaces the old one in its set, while video attributes are
    // added or removed singly; the other set and the valid bit stay as they were.
    const Case cases[] = {
        {"colour 3 over colour 5, set 1", FD_CELL_SET1_COLOUR(5) | FD_VALID, FD_FLD_COLOUR(3), 1, 1,
         FD_CELL_SET1_COLOUR(3) | FD_VALID},
        {"colour 3 over colour 5, set 2", FD_CELL_SET2_COLOUR(5), FD_FLD_COLOUR(3), 1, 0,
         FD_CELL_SET2_COLOUR(3)},
        {"reverse keeps the colour", FD_CELL_SET1_COLOUR(5), FD_FLD_REVERSE, 1, 1,
         FD_CELL_SET1_COLOUR(5) | FD_CELL_SET1_REVERSE},
        {"set 2 video", 0, FD_FLD_BLINK | FD_FLD_INTENSITY, 1, 0,
         FD_CELL_SET2_BLINK | FD_CELL_SET2_INTENSITY},
        {"set 2 leaves set 1", FD_CELL_SET1_COLOUR(2), FD_FLD_COLOUR(7), 1, 0,
         FD_CELL_SET1_COLOUR(2) | FD_CELL_SET2_COLOUR(7)},
        {"off", FD_CELL_SET1_REVERSE | FD_CELL_SET1_UNDERLINE, FD_FLD_REVERSE, 0, 1,
         FD_CELL_SET1_UNDERLINE},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        flags = c.before;
        // Zeroed for each case, so the changed mark checked below must come from this call.
        frame_->frmflags = 0;
        ZRFDscaSetCellAttr(frame_, tf, "item", 1, c.attributes, c.on, c.first_set, 0);
        EXPECT_EQ(flags, c.after);
        EXPECT_EQ(frame_->frmflags, FD_FRM_ATTRS_CHANGED);
    }
    // Shown at once, the attributes reach the terminal layer, which shows
    // nothing of a form that is not on the screen.
    ZRFDscaSetCellAttr(frame_, tf, "item", 1, FD_FLD_REVERSE, 1, 1, 1);
    ZRFDscaSetCellAttr(frame_, tf, "nothing", 1, FD_FLD_REVERSE, 1, 1, 1);
    // Exactly one code is expected: the known column reports nothing and the unknown one gives
    // E_FD2041.
    EXPECT_EQ(codes_shown(), std::vector<std::string>{"E_FD2041"});
}

}  // namespace
