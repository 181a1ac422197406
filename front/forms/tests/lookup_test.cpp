// Finding fields and columns by name and the accessors of entries and of
// the frame's current field.
#include <gtest/gtest.h>

#include <string>

#include "forms_fixture.h"

namespace {

using namespace forms_test;

// Looks up fields, columns, rows and current parts in one completed frame, and checks both what is
// found and what is reported when nothing matches. The frame has two simple fields and a table
// field of three rows in its updatable list, and one field in its display-only list. Many calls
// depend on position state kept in the frame and table, such as the current field, row and column,
// so tests set that state directly before calling. The fixture builds a new frame for each test,
// so such changes do not carry over.
class Lookup : public FormsTest {
protected:
    void SetUp() override
    {
        // The base class goes first because it opens the memory tag under which the builder
        // allocates; freeing that tag releases the whole frame, so nothing is deleted here.
        FormsTest::SetUp();
        name_ = simple_field({"name", DB_CHA_TYPE, 10, "c10", 10}, 0);
        mixed_ = simple_field({"Mixed", DB_CHA_TYPE, 10, "c10", 10}, 1);
        lines_ = table_field("lines", 2, 3,
                             {{"qty", DB_INT_TYPE, 4, "i4", 4}, {"item", DB_CHA_TYPE, 8, "c8", 8}});
        // The display-only list is numbered separately: total is its entry 0, just as name is
        // entry 0 of the updatable list.
        total_ = simple_field({"total", DB_INT_TYPE, 4, "i6", 6}, -1);
        frame_ = frame_of("orders", {name_, mixed_, lines_}, {total_});
        ASSERT_EQ(FDcrfrm(&frame_), 1);
    }

    FRAME *frame_ = nullptr;
    FIELD *name_ = nullptr, *mixed_ = nullptr, *lines_ = nullptr, *total_ = nullptr;
};

TEST_F(Lookup, NamesAreFoundCaseBlindAndTheListIsTold)
{
    struct Case {
        const char *name;
        FIELD *found;
        int32_t nonseq;
    };
    // A failed search also reports 1 for the list, the same as for total, so that number means
    // something only when a field was returned.
    const Case cases[] = {
        {"name", name_, 0},
        {"NAME", name_, 0},
        {"NaMe", name_, 0},
        {"LINES", lines_, 0},
        {"Total", total_, 1},
        // A stored name with capitals matches no spelling.
        {"Mixed", nullptr, 1},
        {"mixed", nullptr, 1},
        {"nowhere", nullptr, 1},
        {"", nullptr, 1},
    };
    for (const Case &c : cases) {
        // The start value -1 is neither answer, so a call that left the number unset would fail
        // the check.
        int32_t nonseq = -1;
        FIELD *found = FDfndfld(frame_, c.name, &nonseq);
        EXPECT_EQ(found, c.found) << c.name;
        EXPECT_EQ(nonseq, c.nonseq) << c.name;
    }
}

TEST_F(Lookup, ANameLongerThanThirtyTwoMatchesNothing)
{
    // Thirty-two characters is the longest name that matches. Cutting the longer name to 32 would
    // make it equal to the stored one and find the wrong field.
    const std::string stored(32, 'k');
    FIELD *entry = simple_field({stored.c_str(), DB_INT_TYPE, 4, "i4", 4}, 0);
    FRAME *frame = frame_of("long", {entry});
    ASSERT_EQ(FDcrfrm(&frame), 1);
    int32_t nonseq = 0;
    EXPECT_EQ(FDfndfld(frame, stored.c_str(), &nonseq), entry);
    EXPECT_EQ(FDfndfld(frame, (stored + "k").c_str(), &nonseq), nullptr);
    EXPECT_EQ(FDfndcol(table(lines_), std::string(33, 'q').c_str()), nullptr);
    EXPECT_EQ(FDfndcol(table(lines_), "ITEM"), table(lines_)->tfflds[1]);
}

TEST_F(Lookup, ChecksumIsTheExclusiveOrOfTheCharacters)
{
    EXPECT_EQ(ZRFDcncCreateNameChecksum(""), 0);
    EXPECT_EQ(ZRFDcncCreateNameChecksum("a"), 'a');
    EXPECT_EQ(ZRFDcncCreateNameChecksum("ab"), 'a' ^ 'b');
    // The two equal bytes cancel each other and leave 't', whether or not characters are signed.
    EXPECT_EQ(ZRFDcncCreateNameChecksum("\xe9t\xe9"), 't');
    // A stored checksum that does not match hides the field.
    simple(name_)->flhdr.flchksum ^= 1;
    int32_t nonseq = 0;
    EXPECT_EQ(FDfndfld(frame_, "name", &nonseq), nullptr);
}

TEST_F(Lookup, PartsOfATableFieldAreThoseOfItsCurrentColumnAndCell)
{
    // Row 2 and column 1 select tfvalues[2 * 2 + 1], entry 5, the last of the six cells.
    TABLEFLD *tf = table(lines_);
    tf->tfcurrow = 2;
    tf->tfcurcol = 1;
    // For a table field this is the header of the current column, not the table's own tfhdr.
    EXPECT_EQ(FDgethdr(lines_), &tf->tfflds[1]->flhdr);
    EXPECT_EQ(FDgettype(lines_), &tf->tfflds[1]->fltype);
    EXPECT_EQ(FDgetval(lines_), cell(lines_, 2, 1));
    // With row 2 this column would give entry 2 * 2 + 2 = 6, one past the last cell, so callers
    // must be ready for null.
    tf->tfcurcol = 2;   // outside the table
    EXPECT_EQ(FDgethdr(lines_), nullptr);
    EXPECT_EQ(FDgetval(lines_), nullptr);
    EXPECT_EQ(FDgethdr(name_), &simple(name_)->flhdr);
    EXPECT_EQ(FDgetval(name_), &simple(name_)->flval);
}

TEST_F(Lookup, CurrentFieldAccessorsReadTheFieldOrTheTable)
{
    table(lines_)->tfupcode = -33;
    struct Case {
        int32_t current;
        const char *name;
        int32_t type;
        int32_t length;
        const char *format;
    };
    // Numbers from 0 up index the updatable list and negative ones the display-only list, with -1
    // as its entry 0. With three and one fields, 3 and -2 are the first numbers outside; they give
    // empty strings and -1. The format shown for the table is that of its column qty.
    const Case cases[] = {
        {0, "name", DB_CHA_TYPE, 10, "c10"},
        // A table field: its display rows and its up code.
        {2, "lines", 3, -33, "i4"},
        {-1, "total", DB_INT_TYPE, 4, "i6"},
        {3, "", -1, -1, ""},
        {-2, "", -1, -1, ""},
    };
    for (const Case &c : cases) {
        frame_->frcurfld = c.current;
        SCOPED_TRACE(c.current);
        EXPECT_STREQ(FDfldnm(frame_), c.name);
        EXPECT_EQ(FDfldtype(frame_), c.type);
        EXPECT_EQ(FDfldlen(frame_), c.length);
        EXPECT_STREQ(FDfldfmt(frame_), c.format);
        EXPECT_STREQ(FDfldval(frame_), "");
    }
    EXPECT_EQ(FDfrmchg(nullptr), 0);
    frame_->frchange = 1;
    EXPECT_EQ(FDfrmchg(frame_), 1);
}

TEST_F(Lookup, FieldNumbersAndTheFrameOfATable)
{
    FLDHEAD *header = nullptr;
    // Unlike FDgethdr, this call hands back the header of the table itself.
    EXPECT_EQ(FDgtfldno(1, frame_, lines_, &header), 2);
    EXPECT_EQ(header, &table(lines_)->tfhdr);
    EXPECT_EQ(FDgtfldno(0, frame_, total_, &header), 0);
    // The count of the searched list stands for not found, so a caller must compare the result
    // with it before using it as an index.
    EXPECT_EQ(FDgtfldno(0, frame_, name_, &header), 1);   // not there: frnsno
    EXPECT_EQ(FDcmptbl(frame_, table(lines_)), 2);
    FRAME *holder = nullptr;
    int32_t index = -1;
    FDftbl(table(lines_), &holder, &index);
    EXPECT_EQ(holder, nullptr);   // neither the traversal frame nor the current one
    // The fixture clears both the traversal frame and frcurfrm, which is why the first search had
    // nowhere to look.
    frcurfrm = frame_;
    FDftbl(table(lines_), &holder, &index);
    EXPECT_EQ(holder, frame_);
    EXPECT_EQ(index, 2);
    frame_->frcurfld = 2;
    EXPECT_EQ(FDactive(frame_, table(lines_)), 1);
    EXPECT_EQ(FDfldofmd(frame_, 3, 1), nullptr);
    EXPECT_EQ(FDfldofmd(frame_, 0, 0), total_);
}

TEST_F(Lookup, SetParseGivesThePreviousSyntaxSwitch)
{
    EXPECT_EQ(FDsetparse(1), 0);
    EXPECT_EQ(vl_syntax, 1);
    EXPECT_EQ(FDsetparse(0), 1);
}

TEST_F(Lookup, SpecialRowNumbersNameDisplayRows)
{
    TABLEFLD *tf = table(lines_);
    tf->tfcurrow = 1;
    struct Case {
        int32_t row;
        int32_t mapped;
        int32_t ok;
    };
    // With three rows and row 1 current, the special numbers become 1, 2 and 0. A row outside 0 to
    // 2 is refused and left as it was given.
    for (const Case &c : {Case{FD_ROW_CURRENT, 1, 1}, Case{FD_ROW_LAST, 2, 1},
                          Case{FD_ROW_FIRST, 0, 1}, Case{2, 2, 1}, Case{3, 3, 0},
                          Case{-4, -4, 0}}) {
        // FDtblOK writes the mapped row back through the pointer, so it gets a copy and the case
        // stays intact.
        int32_t row = c.row;
        EXPECT_EQ(FDtblOK(tf, &row), c.ok) << c.row;
        EXPECT_EQ(row, c.mapped) << c.row;
    }
    int32_t row = 0;
    EXPECT_EQ(FDtblOK(nullptr, &row), 0);
}

TEST_F(Lookup, ARowIsEmptyWhenNoColumnThatIsNotDerivedShowsText)
{
    TABLEFLD *tf = table(lines_);
    EXPECT_EQ(FDemptyrow(tf, 1), 1);
    show(cell(lines_, 1, 1), "x");
    EXPECT_EQ(FDemptyrow(tf, 1), 0);
    // The text "x" is still in the cell; marking its column derived is enough to make the row
    // count as empty again.
    tf->tfflds[1]->flhdr.fld2flags |= FD_FLD2_DERIVED;
    EXPECT_EQ(FDemptyrow(tf, 1), 1);
}

}  // namespace
