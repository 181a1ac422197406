// Values formatted into display text, named access to values and formats,
// and clearing fields and cells.
#include <gtest/gtest.h>

#include <string>

#include "forms_fixture.h"

namespace {

using namespace forms_test;

// Completes small frames built in code, turns values into display text and text back to empty, and
// checks text, flags and data after each step. The builder makes the fields, FDcrfrm completes the
// frame, put() or show() fills a value or a text, and then a call of the form layer is tried. The
// frame is kept in the fixture, and its memory belongs to the tag that the base class frees after
// the test. Calls that show no text or fail are checked through the recorded error codes as well.
class DisplayText : public FormsTest {
protected:
    // A one-field frame, completed, with `text` converted into the value.
    FIELD *field_showing(const FieldSpec &spec, const char *text)
    {
        // The field is the frame's single updatable one, so it has number 0 in the FDputdata and
        // FDclr calls of the tests.
        FIELD *field = simple_field(spec, 0);
        frame_ = frame_of("shown", {field});
        // Completion comes before put(), which writes through flval.fldata; the builder itself
        // does not set that pointer.
        EXPECT_EQ(FDcrfrm(&frame_), 1);
        EXPECT_EQ(put(simple(field)->flval.fldata, text), 0) << text;
        return field;
    }

    FRAME *frame_ = nullptr;
};

TEST_F(DisplayText, ValuesAreShownUnderTheirFormatsWithoutTrailingBlanks)
{
    struct Case {
        FieldSpec spec;
        const char *value;
        const char *shown;
    };
    // The decimal's precision word is 10 * 256 + 2 = 2562, which put() splits again into 2562 /
    // 256 = 10 digits and 2562 % 256 = 2 decimals. The folded text has lines of 10: "alpha beta"
    // fills the first, "gamma" is padded with five blanks, and "delta" loses its padding because
    // it ends the text, so 10 + 10 + 5 = 25 characters are shown.
    const Case cases[] = {
        {{"n", DB_INT_TYPE, 4, "-i8", 8}, "12345", "12345"},
        {{"n", DB_INT_TYPE, 4, "i8", 8}, "12345", "   12345"},
        {{"c", DB_CHA_TYPE, 10, "c10", 10}, "abc", "abc"},
        {{"d", DB_DEC_TYPE, 6, "f10.2", 10, 10, 10 * 256 + 2}, "1234.5", "   1234.50"},
        {{"t", DB_DTE_TYPE, 12, "d\"03/02/1901\"", 10}, "12-jan-1998", "12/01/1998"},
        // Folded lines run together.
        {{"f", DB_CHA_TYPE, 30, "cf30.10", 30, 10}, "alpha beta gamma delta",
         "alpha betagamma     delta"},
        // A numeric template too small for the value keeps what was made.
        {{"m", DB_FLT_TYPE, 8, "\"nn\"", 2}, "12345", "**"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.spec.format);
        FIELD *field = field_showing(c.spec, c.value);
        EXPECT_EQ(FDputdata(frame_, 0, 1, 0, 0, 0), 1);
        EXPECT_EQ(shown(&simple(field)->flval), c.shown);
        EXPECT_EQ(codes_shown(), std::vector<std::string>{});
    }
}

TEST_F(DisplayText, AScrollingFieldIsShownOverItsWholeBuffer)
{
    // The window is 10 characters wide over a value of 20, so the 16 letters would not fit the
    // format "c10".
    FIELD *memo = field_showing({"memo", DB_CHA_TYPE, 20, "c10", 10, 10, 0, 0, FD_FLD2_SCROLLING},
                                "abcdefghijklmnop");
    EXPECT_EQ(FDputdata(frame_, 0, 1, 0, 0, 0), 1);
    EXPECT_EQ(shown(&simple(memo)->flval), "abcdefghijklmnop");
    // The scroll part has a format of its own, as wide as the value's 20 characters and not the
    // window's 10.
    const FMT *buffer_format = simple(memo)->flval.flscroll->scr_fmt;
    ASSERT_NE(buffer_format, nullptr);
    EXPECT_EQ(buffer_format->fmt_width, 20);
}

TEST_F(DisplayText, NamedFieldsAndCellsByNameAndRow)
{
    FIELD *name = simple_field({"name", DB_CHA_TYPE, 8, "c8", 8}, 0);
    FIELD *lines = table_field("lines", 1, 5, {{"qty", DB_INT_TYPE, 4, "i4", 4}});
    frame_ = frame_of("named", {name, lines});
    ASSERT_EQ(FDcrfrm(&frame_), 1);

    DB_DATA_VALUE *value = nullptr;
    // A simple field takes a null column. The pointer returned is the field's own value and not a
    // copy, so writing through it changes the form.
    EXPECT_EQ(FDdbvget(frame_, "NAME", nullptr, 0, &value), 0);
    EXPECT_EQ(value, simple(name)->flval.fldata);
    // Rows count from 0: row 3 of this one-column table is tfvalues[3 * 1 + 0].
    EXPECT_EQ(FDdbvget(frame_, "lines", "qty", 3, &value), 0);
    EXPECT_EQ(value, cell(lines, 3, 0)->fldata);
    FMT *format = nullptr;
    // The format belongs to the column, and cells in its rows share it.
    EXPECT_EQ(FDfmtget(frame_, "lines", "QTY", 0, &format), 0);
    EXPECT_EQ(format, table(lines)->tfflds[0]->fltype.flfmt);

    struct Case {
        const char *field;
        const char *column;
        int32_t row;
        std::vector<std::string> codes;
    };
    // Unknown names show a message, while a row out of range fails silently. The table has rows 0
    // to 4, so 5 and -1 lie just outside it.
    const Case failures[] = {
        {"nothing", nullptr, 0, {"E_FD2012"}},
        {"lines", "nothing", 0, {"E_FD2041"}},
        {"lines", "qty", 5, {}},
        {"lines", "qty", -1, {}},
    };
    for (const Case &c : failures) {
        // The return values run opposite ways: the two lookups give 1 on failure and 0 on success,
        // FDdispupd gives 0 on failure and 1 on success.
        EXPECT_EQ(FDdbvget(frame_, c.field, c.column, c.row, &value), 1);
        EXPECT_EQ(FDfmtget(frame_, c.field, c.column, c.row, &format), 1);
        EXPECT_EQ(FDdispupd(frame_, c.field, c.column, c.row), 0);
        std::vector<std::string> expected;
        // Three calls were made since the last look, and each one shows the case's code.
        for (int i = 0; i < 3; ++i)
            expected.insert(expected.end(), c.codes.begin(), c.codes.end());
        EXPECT_EQ(codes_shown(), expected) << c.field << " " << c.row;
    }

    // Showing a cell past the last used row makes it the last used one.
    table(lines)->tflastrow = 1;
    ASSERT_EQ(put(cell(lines, 4, 0)->fldata, "42"), 0);
    EXPECT_EQ(FDdispupd(frame_, "lines", "qty", 4), 1);
    EXPECT_EQ(table(lines)->tflastrow, 4);
    EXPECT_EQ(shown(cell(lines, 4, 0)), "  42");
    // Row 2 lies before the last used row, 4, so tflastrow stays where it is.
    EXPECT_EQ(FDdispupd(frame_, "lines", "qty", 2), 1);
    EXPECT_EQ(table(lines)->tflastrow, 4);
    // The hook of the terminal layer formats the same way.
    ASSERT_EQ(put(cell(lines, 2, 0)->fldata, "7"), 0);
    // The arguments pick field 1 (lines), column 0 and row 2; the 7 is right-aligned in the four
    // places of "i4".
    EXPECT_EQ(FDfieldval(frame_, 1, 1, 1, 0, 2), 1);
    EXPECT_EQ(shown(cell(lines, 2, 0)), "   7");
}

TEST_F(DisplayText, ClearingEmptiesTheTextAndKeepsTheValue)
{
    FIELD *name = field_showing({"name", DB_CHA_TYPE, 8, "c8", 8}, "robert");
    SIMPLEFLD *field = simple(name);
    ASSERT_EQ(FDputdata(frame_, 0, 1, 0, 0, 0), 1);
    // Both state bits are set beforehand, so that the check below can tell a replaced state from
    // one that was merely added to.
    field->flhdr.fldflags |= FD_CHANGED | FD_VALID;
    EXPECT_EQ(FDclr(frame_, 0, 1, 0, 0, 0), 1);
    EXPECT_EQ(shown(&field->flval), "");
    EXPECT_EQ(field->flhdr.fldflags & FD_STATE_BITS, FD_WAITING);
    // Clearing works on the display text alone: the data still holds the six letters and the two
    // blanks that pad them to 8.
    EXPECT_EQ(std::string(static_cast<char *>(field->flval.fldata->db_data), 8), "robert  ");
    // Setting the value empty.
    EXPECT_EQ(FDdat(&field->flhdr, &field->fltype, &field->flval), 1);
    EXPECT_EQ(std::string(static_cast<char *>(field->flval.fldata->db_data), 8), "        ");
}

TEST_F(DisplayText, ClearingACellUsesItsOwnFlagWord)
{
    FIELD *lines = table_field("lines", 0, 2, {{"qty", DB_INT_TYPE, 4, "i4", 4}});
    frame_ = frame_of("cells", {lines});
    ASSERT_EQ(FDcrfrm(&frame_), 1);
    show(cell(lines, 1, 0), "12");
    // The reverse bit is not part of the state. It has to survive the clearing, while FD_CHANGED
    // and FD_VALID give way to FD_WAITING.
    cell_flags(lines, 1, 0) = FD_CHANGED | FD_VALID | FD_CELL_SET2_REVERSE;
    EXPECT_EQ(FDersfld(frame_, 0, 1, 1, 0, 1), 1);
    EXPECT_EQ(shown(cell(lines, 1, 0)), "");
    EXPECT_EQ(cell_flags(lines, 1, 0), FD_WAITING | FD_CELL_SET2_REVERSE);
    // The state of a cell lives in tfflags, so the table's own header must show no state bits
    // afterwards.
    EXPECT_EQ(table(lines)->tfhdr.fldflags & FD_STATE_BITS, 0);
}

TEST_F(DisplayText, DerivedFieldsAreNotClearedAndDependentsAreDerivedAgain)
{
    FIELD *price = simple_field({"price", DB_INT_TYPE, 4, "i6", 6}, 0);
    FIELD *total = simple_field({"total", DB_INT_TYPE, 4, "i6", 6, 0, 0, 0, FD_FLD2_DERIVED}, 1);
    FIELD *lines = table_field("lines", 2, 2, {{"qty", DB_INT_TYPE, 4, "i4", 4}});
    FIELD *note = simple_field({"note", DB_CHA_TYPE, 6, "c6", 6}, -1);
    frame_ = frame_of("derive", {price, total, lines}, {note});
    ASSERT_EQ(FDcrfrm(&frame_), 1);
    // price has a dependent: total.
    DRVREL dependent = {total, -1, nullptr};
    // The dependency is linked by hand, since total carries the derived flag but no formula to
    // parse. Both records are locals and must outlive the calls that follow fldrv; the pointer is
    // reset further down.
    DERIVE link = {nullptr, &dependent, nullptr, 0};
    simple(price)->flhdr.fldrv = &link;
    for (FIELD *field : {price, total, note})
        show(&simple(field)->flval, "9");
    show(cell(lines, 1, 0), "3");

    // Here the list comes before the field number, the reverse of FDputdata. Field 1 is total,
    // which is refused with a message and keeps its text.
    FDfldclr(frame_, 1, 1);
    EXPECT_EQ(codes_shown(), std::vector<std::string>{"E_FD2267"});
    EXPECT_EQ(shown(&simple(total)->flval), "9");

    // The cleared price is no longer valid: total, derived from it, is
    // marked invalid and cleared too.
    FDfldclr(frame_, 1, 0);
    EXPECT_EQ(shown(&simple(price)->flval), "");
    EXPECT_EQ(shown(&simple(total)->flval), "");
    EXPECT_EQ(simple(total)->flhdr.fldflags & FD_VALID, 0);

    // Without dependents, clearing the form leaves derived fields alone.
    simple(price)->flhdr.fldrv = nullptr;
    // The clearing above emptied both texts, so they are filled again to make the difference
    // between them visible.
    show(&simple(total)->flval, "9");
    show(&simple(price)->flval, "9");
    // A current field other than 0 makes the reset to the first field observable.
    frame_->frcurfld = 2;
    FRAME *other = FDnewfrm("other");
    // FDclrflds has to leave this traversal frame in place although it is asked to clear a
    // different one.
    FDFTsetiofrm(other);
    EXPECT_EQ(FDclrflds(frame_), 1);
    EXPECT_EQ(FDFTgetiofrm(), other);
    EXPECT_EQ(frame_->frcurfld, 0);
    EXPECT_EQ(shown(&simple(price)->flval), "");
    EXPECT_EQ(shown(&simple(total)->flval), "9");
    // The clearing reaches table cells and the display-only list too, not just simple updatable
    // fields.
    EXPECT_EQ(shown(cell(lines, 1, 0)), "");
    EXPECT_EQ(shown(&simple(note)->flval), "");
}

}  // namespace
