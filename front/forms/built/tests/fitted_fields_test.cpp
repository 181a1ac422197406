// Fields and columns fitted to a value: where a field goes within the
// width it is given, when it folds or scrolls, what it refuses, and the
// titles made from column names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/tests/support/session_for_test.h"
#include "fe_built_forms.h"
#include "fe_catalog.h"
#include "fe_formsterm.h"
#include "forms_fixture.h"

namespace {

// These tests call the field, column and title makers directly, without building a form. A value
// is described by datatype and length alone, and the finished header and type parts are compared
// with sums worked out by hand. Placement cases run from tables, and the errors shown are checked
// along with the return codes, so a case has to fail in the expected way and not just fail. The
// title test also changes the session's name case and has to put it back.
class Fitting : public FormsTest {
protected:
    // A value of `datatype` and `length` without data: only its description counts.
    static DB_DATA_VALUE value_of(int32_t datatype, int32_t length) { return {nullptr, length, static_cast<DB_DT_ID>(datatype), 0}; }

    // Reads the regular-field side of the union, which is what the field maker fills for these
    // values.
    static SIMPLEFLD *simple(FIELD *entry) { return entry->fld_var.flregfld; }
};

TEST_F(Fitting, AFieldStaysOnItsLineMovesToTheNextOrFolds)
{
    struct Case {
        int32_t datatype, length;
        int32_t title_column, data_column, continuation;
        const char *title;
        // Expected:
        int32_t column, line, relative_data, data_width, height;
        const char *format;
    };
    // With a width of 80, data at 68 and 10 long ends at 78 and stays. At 75 it would end at 85,
    // so the field moves to the next line, keeping its data 75 - 60 = 15 after the title. The 200
    // characters fold into 3 lines of 67, which hold 201, where two would hold only 134.
    const Case cases[] = {
        {DB_CHA_TYPE, 10, 60, 68, 0, "Amount", 60, 4, 8, 10, 1, "c10"},
        {DB_CHA_TYPE, 10, 60, 75, 0, "Amount", 0, 5, 15, 10, 1, "c10"},
        {DB_CHA_TYPE, 200, 0, 8, 2, "Notes", 0, 5, 8, 67, 3, "c200.67"},
        {DB_INT_TYPE, 4, 0, 8, 0, "Count", 0, 4, 8, 13, 1, "-f13"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        DB_DATA_VALUE value = value_of(c.datatype, c.length);
        FIELD *entry = nullptr;
        // The data column comes before the title column in the call, the reverse of their order in
        // Case. The last number is the scroll limit, 0 here, so long text folds.
        ASSERT_EQ(ZRFDffFormatField("f", 3, 4, c.data_column, c.title_column, c.title, 80, 0, &value,
                                    c.continuation, 0, &entry),
                  0);
        const SIMPLEFLD *field = simple(entry);
        EXPECT_EQ(field->flhdr.flposx, c.column);
        EXPECT_EQ(field->flhdr.flposy, c.line);
        EXPECT_EQ(field->fltype.fldatax, c.relative_data);
        EXPECT_EQ(field->fltype.fldataln, c.data_width);
        EXPECT_EQ(field->flhdr.flmaxy, c.height);
        // The field's width runs from its title's start to the end of the data, not over the data
        // alone.
        EXPECT_EQ(field->flhdr.flmaxx, c.relative_data + c.data_width);
        EXPECT_EQ(std::string(field->fltype.flfmtstr), c.format);
        // flwidth is the whole length, 200 for the folded text, while fldataln is the 67 of one
        // line. The four-byte integer takes its 13 from the format.
        EXPECT_EQ(field->fltype.flwidth, c.length == 4 ? 13 : c.length);
        EXPECT_EQ(field->fltype.fldatatype, c.datatype);
        EXPECT_EQ(field->flhdr.flseq, 3);
        EXPECT_EQ(field->flhdr.fldflags & FD_FLD_COLOURS, FD_FLD_COLOUR(1));
        EXPECT_EQ(std::string(field->flhdr.fltitle), c.title);
    }
    // Read once after the loop, so it covers every case above.
    EXPECT_EQ(codes_shown(), std::vector<std::string>{});
}

TEST_F(Fitting, WhatDoesNotFitIsRefused)
{
    struct Case {
        int32_t datatype, length;
        int32_t title_column, data_column, continuation, max_width;
        const char *title;
        const char *code;
    };
    // The integer needs 8 + 13 = 21 columns where 20 are allowed, and a number is not folded, so
    // it has a code of its own. The fourth case is refused although 12 + 10 fits on the first
    // line: the continuation column has to be usable even when it is not needed.
    const Case cases[] = {
        {DB_INT_TYPE, 4, 0, 8, 0, 20, "Count", "E_FE0033"},
        {DB_CHA_TYPE, 10, 0, 3, 0, 80, "Amount", "E_FE0032"},    // title runs into the data
        {DB_CHA_TYPE, 10, 0, 80, 0, 80, "", "E_FE0032"},         // data outside the width
        {DB_CHA_TYPE, 10, 10, 12, 79, 80, "", "E_FE0032"},       // no room on the next line
        {DB_CHA_TYPE, 10, -1, 12, 0, 80, "", "E_FE0032"},
    };
    for (const Case &c : cases) {
        DB_DATA_VALUE value = value_of(c.datatype, c.length);
        FIELD *entry = nullptr;
        EXPECT_EQ(ZRFDffFormatField("f", 0, 0, c.data_column, c.title_column, c.title, c.max_width, 0,
                                    &value, c.continuation, 0, &entry),
                  -1);
        EXPECT_EQ(entry, nullptr);
        // Exactly one code per case: reading the codes also empties the list, or the second round
        // would find two.
        EXPECT_EQ(codes_shown(), std::vector<std::string>{c.code});
    }
    // An integer of three bytes has no default format.
    DB_DATA_VALUE odd = value_of(DB_INT_TYPE, 3);
    FIELD *entry = nullptr;
    // A missing format gives -2, which callers can tell from the -1 of a field that has no room.
    EXPECT_EQ(ZRFDffFormatField("f", 0, 0, 8, 0, "", 80, 0, &odd, 0, 0, &entry), -2);
    EXPECT_EQ(codes_shown().back(), "E_FE0035");
}

TEST_F(Fitting, AScrollLimitMakesLongTextScroll)
{
    DB_DATA_VALUE value = value_of(DB_CHA_TYPE, 50);
    FIELD *entry = nullptr;
    ASSERT_EQ(ZRFDffFormatField("f", 0, 0, 8, 0, "Text", 80, 0, &value, 0, 20, &entry), 0);
    const SIMPLEFLD *field = simple(entry);
    EXPECT_EQ(std::string(field->fltype.flfmtstr), "c20");
    EXPECT_EQ(field->fltype.flwidth, 20);
    EXPECT_EQ(field->fltype.fldataln, 20);
    // The limit cuts what is shown to 20, but the value keeps its full 50 characters, which
    // scrolling then reaches.
    EXPECT_EQ(field->fltype.fllength, 50);
    EXPECT_NE(field->flhdr.fld2flags & FD_FLD2_SCROLLING, 0);

    // A column: the same limit, the same format, the name lower-cased.
    TFCOLUMN *column = nullptr;
    ASSERT_EQ(ZRFDfcFormatColumn("Remark", 2, "A remark", &value, 20, &column), 0);
    EXPECT_EQ(std::string(column->flhdr.fldname), "remark");
    EXPECT_EQ(column->flhdr.flseq, 2);
    EXPECT_EQ(std::string(column->fltype.flfmtstr), "c20");
    EXPECT_EQ(column->fltype.fldataln, 20);
    // A column leaves room for an attribute on each side of its data, which is why FTspace()
    // counts twice.
    EXPECT_EQ(column->flhdr.flmaxx, 2 * FTspace() + 20);
    EXPECT_EQ(column->flhdr.fltity, 1);
    EXPECT_NE(column->flhdr.fld2flags & FD_FLD2_SCROLLING, 0);
    // A number never scrolls, and a long title widens its column.
    DB_DATA_VALUE number = value_of(DB_INT_TYPE, 2);
    ASSERT_EQ(ZRFDfcFormatColumn("n", 0, "A rather long title", &number, 3, &column), 0);
    EXPECT_EQ(std::string(column->fltype.flfmtstr), "-f6");
    // The title is 19 characters and the number's format only 6 wide, so the title decides the
    // width. The limit of 3 passed above has no effect on a number.
    EXPECT_EQ(column->flhdr.flmaxx, 2 * FTspace() + 19);
    EXPECT_EQ(column->flhdr.fld2flags & FD_FLD2_SCROLLING, 0);
}

TEST_F(Fitting, ColumnNamesBecomeTitles)
{
    struct Case {
        int32_t name_case;
        const char *name;
        const char *title;
    };
    // Underscores become blanks and each word gets a capital. Upper-case names are lowered after
    // the first letter of a word; in mixed case the first letter of the name stays as it was, so
    // "order" keeps its small o.
    const Case cases[] = {
        {UI_LOWER_CASE, "order_date_2", "Order Date 2"},
        {UI_UPPER_CASE, "ORDER_DATE", "Order Date"},
        {UI_MIXED_CASE, "order_date_2", "order Date 2"},
        {UI_LOWER_CASE, "_x_", " X "},
        {UI_LOWER_CASE, "", ""},
    };
    for (const Case &c : cases) {
        ZRUIsetSessionForTest(c.name_case, 0, nullptr, 0);
        // The title maker takes writable text, so each literal is copied first.
        std::string text = c.name;
        EXPECT_EQ(std::string(ZRFDftFormatTitle(text.data())), c.title) << c.name;
    }
    // The name case belongs to the session and would otherwise carry over into later tests.
    set_product_session_for_test();
    EXPECT_EQ(ZRFDftFormatTitle(nullptr), nullptr);
}

}  // namespace
