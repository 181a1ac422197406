// Validating fields: typed text converted under the format, refused with
// the datatype's message and the value and bits kept; mandatory values;
// the check run on the empty value; a valid field left alone; the
// conversion handler's answers; the activation check; whole-form checks
// stopping at the first refusal; and a long varchar within its buffers.
#include <gtest/gtest.h>

#include <portlayer/ex.h>

#include <string>
#include <vector>

#include "forms_control.h"
#include "language_fixture.h"

namespace {

using namespace forms_test;
using Codes = std::vector<std::string>;

// Fixture for the validation tests: one_field builds and completes a form, type stands in for the
// user's keystrokes, and the test then calls the validator and compares its answer, the state
// bits, the stored value and the message codes. A call of codes_shown gives only the codes since
// the previous one, so an assertion must take its codes before the next step adds more.
class FieldValidation : public LanguageTest {
protected:
    // One updatable field of `spec`, with `check` when given, completed.
    FRAME *one_field(const FieldSpec &spec, const char *check_text = nullptr, int32_t flags = 0)
    {
        field_ = simple_field(spec, 0);
        // The extra flags go in before the form is completed, so completion already sees a
        // mandatory field as mandatory.
        simple(field_)->flhdr.fldflags |= flags;
        if (check_text != nullptr)
            check(field_, check_text);
        FRAME *frame = frame_of("validate", {field_});
        EXPECT_EQ(complete(frame), 1) << testing::PrintToString(codes_shown());
        return frame;
    }

    void type(FIELD *entry, const std::string &text)
    {
        show(&simple(entry)->flval, text);
        // Clearing FD_VALID matters as much as setting FD_WAITING: a field still marked valid is
        // passed without its text being converted.
        simple(entry)->flhdr.fldflags = (simple(entry)->flhdr.fldflags | FD_WAITING) & ~FD_VALID;
    }

    // The field one_field built last; each call replaces it, so in a loop it belongs to the
    // current case.
    FIELD *field_ = nullptr;
};

TEST_F(FieldValidation, TypedTextIsConvertedOrRefusedWithTheDatatypesMessage)
{
    // A row gives the field, flags for its header and for the frame, an optional check, the typed
    // text, and the answer and codes expected. The two mandatory rows differ only in the frame
    // flag, which changes the code from E_FD21CA to E_FD226E.
    struct Case {
        FieldSpec spec;
        int32_t flags;
        int32_t frame_flags;
        const char *check;
        const char *text;
        int32_t valid;
        Codes codes;
    } cases[] = {
        {{"qty", DB_INT_TYPE, 4, "-i10", 10}, 0, 0, nullptr, "42", 1, {}},
        {{"qty", DB_INT_TYPE, 4, "-i10", 10}, FD_FLD_MANDATORY, 0, nullptr, "", 0, {"E_FD21CA"}},
        {{"qty", DB_INT_TYPE, 4, "-i10", 10}, FD_FLD_MANDATORY, FD_FRM_MANDATORY_CHECK, nullptr, "", 0,
         {"E_FD226E"}},
        // Not mandatory: the check runs on the empty value.
        {{"qty", DB_INT_TYPE, 4, "-i10", 10}, 0, 0, "qty > 0", "", 0, {"E_FD2198"}},
        {{"qty", DB_INT_TYPE, 4, "-i10", 10}, 0, 0, "qty = 0", "", 1, {}},
        {{"qty", DB_INT_TYPE, 4, "-i10", 10}, 0, 0, nullptr, "abc", 0, {"E_FD21CB"}},
        // Too large: the conversion's overflow, never a wrapped value.
        {{"qty", DB_INT_TYPE, 4, "-i10", 10}, 0, 0, nullptr, "2147483648", 0, {"E_FD21CE"}},
        {{"price", DB_FLT_TYPE, 8, "-f10.2", 10}, 0, 0, nullptr, "abc", 0, {"E_FD21CC"}},
        {{"due", DB_DTE_TYPE, 12, "c25", 25}, 0, 0, nullptr, "abc", 0, {"E_FD21CD"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.spec.name) + " '" + c.text + "'");
        FRAME *frame = one_field(c.spec, c.check, c.flags);
        frame->frmflags |= c.frame_flags;
        // A known value is stored before typing, so that a refused conversion can be seen to have
        // left it alone.
        put_value(data(field_), "7");
        type(field_, c.text);
        EXPECT_EQ(ZRFDvfValidateFld(frame, 0, 1, 0, 0, 0, 1), c.valid);
        EXPECT_EQ(codes_shown(), c.codes);
        // Only the state bits are compared. Success must leave FD_VALID without FD_WAITING; a
        // refusal must leave FD_WAITING, so the field is still due for validation.
        const int32_t state = simple(field_)->flhdr.fldflags & FD_STATE_BITS;
        EXPECT_EQ(state, c.valid != 0 ? FD_VALID : FD_WAITING);
        // A refused conversion keeps the value it had.
        if (c.codes == Codes{"E_FD21CB"} || c.codes == Codes{"E_FD21CE"}) {
            // 2147483648 is one more than a signed four-byte integer holds; a wrapped result would
            // show here as -2147483648 instead of 7.
            EXPECT_EQ(value_text(*data(field_)), "7");
        }
    }
}

TEST_F(FieldValidation, AValidFieldIsNotCheckedAgainUnlessItAlwaysValidates)
{
    FRAME *frame = one_field({"qty", DB_INT_TYPE, 4, "-i10", 10}, "qty > 0");
    // The value breaks the check and the text set next is no number, so an answer of 1 proves that
    // neither was looked at.
    put_value(data(field_), "-5");
    show(&simple(field_)->flval, "as typed");
    simple(field_)->flhdr.fldflags |= FD_VALID;
    EXPECT_EQ(ZRFDvfValidateFld(frame, 0, 1, 0, 0, 0, 1), 1);
    EXPECT_EQ(shown(&simple(field_)->flval), "as typed");
    simple(field_)->flhdr.fldflags |= static_cast<int32_t>(FD_FLD_ALWAYS_VALIDATE);
    EXPECT_EQ(ZRFDvfValidateFld(frame, 0, 1, 0, 0, 0, 1), 0);
    // The code is the check's, not E_FD21CB, so the stored -5 was tested and the text was not
    // converted again.
    EXPECT_EQ(codes_shown(), Codes{"E_FD2198"});
}

TEST_F(FieldValidation, ALongVarcharConvertsWithinItsBuffers)
{
    // 6002 bytes are the 6000 characters and the two-byte count in front of them.
    FRAME *frame = one_field({"note", DB_VCH_TYPE, 6002, "c6000", 6000});
    const std::string text(6000, 'w');
    type(field_, text);
    EXPECT_EQ(ZRFDvfValidateFld(frame, 0, 1, 0, 0, 0, 0), 1) << testing::PrintToString(codes_shown());
    EXPECT_EQ(value_text(*data(field_)), "\"" + text + "\"");
}

TEST_F(FieldValidation, TheConversionHandlerReportsArithmeticFaultsAndPassesOthersOn)
{
    // EX_DECLARE ends the guarded conversion, which then counts as refused; EX_RESIGNAL passes the
    // exception on and must show no message. Decimal division by zero shares the overflow code,
    // while integer division by zero is passed on.
    struct Case {
        int32_t exception;
        int32_t answer;
        Codes codes;
    } cases[] = {
        {EXFLTOVF, EX_DECLARE, {"E_FD21CE"}}, {EXINTOVF, EX_DECLARE, {"E_FD21CE"}},
        {EXDECOVF, EX_DECLARE, {"E_FD21CE"}}, {EXDECDIV, EX_DECLARE, {"E_FD21CE"}},
        {EXFLTUND, EX_DECLARE, {"E_FD21CF"}}, {EXINTDIV, EX_RESIGNAL, {}},
    };
    for (const Case &c : cases) {
        EX_ARGS args{0, c.exception, 0, nullptr};
        EXPECT_EQ(FDadfxhdlr(&args), c.answer) << std::hex << c.exception;
        EXPECT_EQ(codes_shown(), c.codes);
    }
}

TEST_F(FieldValidation, AMenuItemValidatesTheCurrentFieldAsTheOptionsSay)
{
    FRAME *frame = one_field({"qty", DB_INT_TYPE, 4, "-i10", 10});
    // An arbitrary nonzero code, so that the last assertion can tell activation from the plain 0
    // of a passed validation.
    simple(field_)->flhdr.flintrp = 12;
    FRS_AVCB options{};
    FRS_EVCB event{};
    FRS_CB control{&options, &event, nullptr};
    event.event = FRS_EV_MENU_ITEM;
    event.validate = 2;
    event.activate = 2;
    options.av_switch[FRS_AV_VALIDATE_MENUITEM] = 1;
    type(field_, "abc");
    EXPECT_EQ(FDavchk(frame, &control, 0), -1);
    EXPECT_EQ(codes_shown(), Codes{"E_FD21CB"});
    type(field_, "3");
    EXPECT_EQ(FDavchk(frame, &control, 0), 0);
    EXPECT_EQ(value_text(*data(field_)), "3");
    // Activating on menu items gives the field's code.
    options.av_switch[FRS_AV_ACTIVATE_MENUITEM] = 1;
    EXPECT_EQ(FDavchk(frame, &control, 0), 12);
}

TEST_F(FieldValidation, TheWholeFormStopsAtTheFirstRefusalAndChecksDisplayOnlyFieldsLast)
{
    FIELD *a = simple_field({"a", DB_INT_TYPE, 4, "-i6", 6}, 0);
    FIELD *b = simple_field({"b", DB_INT_TYPE, 4, "-i6", 6}, 1);
    FIELD *c = simple_field({"c", DB_INT_TYPE, 4, "-i6", 6}, 2);
    FIELD *shown_only = simple_field({"d", DB_INT_TYPE, 4, "-i6", 6}, -1);
    FRAME *frame = frame_of("whole", {a, b, c}, {shown_only});
    ASSERT_EQ(complete(frame), 1);
    type(a, "1");
    type(b, "x");
    type(c, "y");
    type(shown_only, "2");
    // Both b and c hold bad text, yet one code is expected: the check stops at b, makes it the
    // current field and never reaches c.
    EXPECT_EQ(FDchkfrm(frame), 0);
    EXPECT_EQ(frame->frcurfld, 1);
    EXPECT_EQ(codes_shown(), Codes{"E_FD21CB"});
    // Its text "2" would convert, so a missing FD_VALID shows that the display-only field was not
    // reached.
    EXPECT_EQ(simple(shown_only)->flhdr.fldflags & FD_VALID, 0);
    type(b, "2");
    type(c, "3");
    EXPECT_EQ(FDchkfrm(frame), 1);
    EXPECT_NE(simple(shown_only)->flhdr.fldflags & FD_VALID, 0);
    EXPECT_EQ(value_text(*data(shown_only)), "2");
}

TEST_F(FieldValidation, NamedFieldsMustBeSimpleFieldsOfTheForm)
{
    FIELD *qty = simple_field({"qty", DB_INT_TYPE, 4, "-i6", 6}, 0);
    FIELD *items = table_field("items", 1, 2, {{"n", DB_INT_TYPE, 4, "i4", 4}});
    FRAME *frame = frame_of("named", {qty, items});
    ASSERT_EQ(complete(frame), 1);
    DB_DATA_VALUE *value = nullptr;
    EXPECT_EQ(FDgetfld(frame, "items", &value), 0);
    EXPECT_EQ(FDgetfld(frame, "nothing", &value), 0);
    EXPECT_EQ(codes_shown(), (Codes{"E_FD200C", "E_FD2008"}));
    type(qty, "8");
    EXPECT_EQ(FDgetfld(frame, "qty", &value), 1);
    // The same pointer, not just an equal value: the caller is given the field's own storage.
    EXPECT_EQ(value, data(qty));
    EXPECT_EQ(value_text(*value), "8");
}

TEST_F(FieldValidation, RowsAndCellsOfATableFieldAreCheckedAndReadBack)
{
    FIELD *items = table_field("items", 0, 3, {{"n", DB_INT_TYPE, 4, "-i4", 4}, {"m", DB_INT_TYPE, 4, "-i4", 4}});
    FRAME *frame = frame_of("cells", {items});
    ASSERT_EQ(complete(frame), 1);
    frcurfrm = frame;
    TABLEFLD *tf = table(items);
    // Puts text in a cell and overwrites all its flags, so a cell validated earlier is due again.
    const auto type_cell = [&](int32_t row, int32_t c, const char *text) {
        show(cell(items, row, c), text);
        cell_flags(items, row, c) = FD_WAITING;
    };
    type_cell(1, 0, "4");
    type_cell(1, 1, "x");
    // Column 0 converts and column 1 is refused, so the cursor must land on row 1, column 1.
    EXPECT_EQ(FDckrow(tf, 1), 0);
    EXPECT_EQ(codes_shown(), Codes{"E_FD21CB"});
    EXPECT_EQ(tf->tfcurrow, 1);
    EXPECT_EQ(tf->tfcurcol, 1);
    type_cell(1, 1, "5");
    // The cursor is moved off the checked row to show that a passing check leaves it where it was.
    tf->tfcurrow = 2;
    EXPECT_EQ(FDckrow(tf, 1), 1);
    EXPECT_EQ(tf->tfcurrow, 2);
    EXPECT_EQ(FDckcol(tf, 1, "nothing"), 0);
    EXPECT_EQ(codes_shown(), Codes{"E_FD2041"});
    DB_DATA_VALUE *value = nullptr;
    EXPECT_EQ(FDgetcol(1, tf, 1, "m", &value), 1);
    EXPECT_EQ(value_text(*value), "5");
    // In query mode a cell left is a query text: its operator is taken.
    tf->tfhdr.fldflags |= FD_TBL_QUERY;
    type_cell(2, 0, ">3");
    // Starts at a value the call would not give, so the 0 below must have been written by it.
    int32_t changed = 9;
    EXPECT_EQ(FDvalidate(frame, 0, 1, 0, 2, &changed), 1);
    EXPECT_EQ(changed, 0);
    // The operator is kept in the column's type, not in the cell, so reading another row of the
    // column replaces it.
    EXPECT_EQ(column(items, 0)->fltype.floper, FD_OP_GT);
    int32_t oper = 0;
    // FDcolop parses the cell's text afresh through FDqrydata. It finds FD_OP_GT only because the
    // earlier pass put the ">" back; a text left as "3" would give FD_OP_EQ.
    EXPECT_EQ(FDcolop(tf, 2, "n", &oper), 1);
    EXPECT_EQ(oper, FD_OP_GT);
}

}  // namespace
