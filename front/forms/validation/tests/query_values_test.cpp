// Query values: the leading operator taken off a field's or cell's text
// into its query operator, the rest converted, the text as it was after;
// right-to-left fields with the operator mirrored at the end; operators
// put back, never at the cost of the value's characters; the raw text of
// a field cut to its width.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fe_formsterm.h"
#include "language_fixture.h"

namespace {

using namespace forms_test;

class QueryValues : public LanguageTest {
protected:
    FRAME *form()
    {
        qty_ = simple_field({"qty", DB_INT_TYPE, 4, "-i10", 10}, 0);
        name_ = simple_field({"name", DB_CHA_TYPE, 10, "c10", 10}, 1);
        items_ = table_field("items", 2, 2, {{"n", DB_INT_TYPE, 4, "-i4", 4}});
        FIELD *age = simple_field({"age", DB_INT_TYPE, 4, "i4", 4}, 3);
        FRAME *frame = frame_of("query", {qty_, name_, items_, age});
        EXPECT_EQ(complete(frame), 1) << testing::PrintToString(codes_shown());
        return frame;
    }
    void TearDown() override
    {
        FDqrytest(1);
        LanguageTest::TearDown();
    }
    FIELD *qty_ = nullptr, *name_ = nullptr, *items_ = nullptr;
};

TEST_F(QueryValues, TheLeadingOperatorIsSeparatedAndTheRestConverted)
{
    struct Case {
        int32_t field;
        bool right_to_left;
        const char *text;
        int32_t oper;
        const char *value;
    } cases[] = {
        {0, false, ">=100", FD_OP_GE, "100"},
        {0, false, "<", FD_OP_LT, "0"},
        {0, false, "<>", FD_OP_LT, nullptr},   // ">" is no integer
        {0, false, "=7", FD_OP_EQ, "7"},
        {0, false, "7", FD_OP_EQ, "7"},
        {1, false, "!x", FD_OP_EQ, "\"!x\""},
        {1, false, "!=x", FD_OP_NE, "\"x\""},
        // Mirrored: what was typed first stands at the end.
        {0, true, "      001=<", FD_OP_GE, "100"},
        {0, true, "         >", FD_OP_LT, "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        FRAME *frame = form();
        FIELD *entry = c.field == 0 ? qty_ : name_;
        if (c.right_to_left)
            simple(entry)->flhdr.fldflags |= FD_FLD_RIGHT_TO_LEFT;
        show(&simple(entry)->flval, c.text);
        EXPECT_EQ(FDqrydata(frame, c.field, 1, 0, 0, 0), c.value != nullptr ? 1 : 0);
        EXPECT_EQ(simple(entry)->fltype.floper, c.oper);
        if (c.value != nullptr && !c.right_to_left) {
            EXPECT_EQ(value_text(*data(entry)), c.value);
        }
        EXPECT_EQ(shown(&simple(entry)->flval), c.text);
        codes_shown();
    }
}

TEST_F(QueryValues, AnEmptyCellHasNoOperatorAndItsEmptyBit)
{
    FRAME *frame = form();
    cell_flags(items_, 1, 0) = 0;
    EXPECT_EQ(FDqrydata(frame, 2, 1, 1, 0, 1), 1);
    EXPECT_EQ(column(items_, 0)->fltype.floper, FD_OP_NONE);
    EXPECT_NE(cell_flags(items_, 1, 0) & FD_CELL_QUERY_EMPTY, 0);
    show(cell(items_, 1, 0), "<3");
    EXPECT_EQ(FDqrydata(frame, 2, 1, 1, 0, 1), 1);
    EXPECT_EQ(column(items_, 0)->fltype.floper, FD_OP_LT);
    EXPECT_EQ(cell_flags(items_, 1, 0) & FD_CELL_QUERY_EMPTY, 0);
}

TEST_F(QueryValues, WithoutConversionTheOperatorIsOnlyTakenOff)
{
    FRAME *frame = form();
    put_value(data(qty_), "9");
    show(&simple(qty_)->flval, "<=5");
    FDqrytest(0);
    EXPECT_EQ(FDqrydata(frame, 0, 1, 0, 0, 0), 1);
    EXPECT_EQ(simple(qty_)->fltype.floper, FD_OP_LE);
    EXPECT_EQ(shown(&simple(qty_)->flval), "5");
    EXPECT_EQ(value_text(*data(qty_)), "9");
}

TEST_F(QueryValues, OperatorsPutBackAndRawTextsWithinTheWidth)
{
    FRAME *frame = form();
    show(&simple(qty_)->flval, "12");
    EXPECT_EQ(FDputoper(7, frame, 0, 1, 0, 0, 0), 0);
    EXPECT_EQ(FDputoper(FD_OP_EQ, frame, 0, 1, 0, 0, 0), 1);
    EXPECT_EQ(shown(&simple(qty_)->flval), "12");
    EXPECT_EQ(FDputoper(FD_OP_NONE, frame, 0, 1, 0, 0, 0), 1);
    EXPECT_EQ(shown(&simple(qty_)->flval), "");
    // The raw text is cut to the display width.
    char text[64] = "0123456789abcdef";
    EXPECT_EQ(FDvzkraw(frame, qty_, 0, text, 1), text);
    EXPECT_EQ(shown(&simple(qty_)->flval), "0123456789");
    char back[64] = "";
    EXPECT_EQ(FDvzkraw(frame, qty_, 0, back, 0), back + 10);
    EXPECT_STREQ(back, "0123456789");
    simple(name_)->flhdr.fldflags |= FD_FLD_RIGHT_TO_LEFT;
    char word[] = "abc";
    FDvzkraw(frame, name_, 0, word, 1);
    EXPECT_EQ(shown(&simple(name_)->flval), "       cba");
    EXPECT_EQ(FDvzkraw(frame, name_, 0, back, 0), back + 10);
    EXPECT_STREQ(back, "abc       ");
}

TEST_F(QueryValues, AnOperatorPutInFrontKeepsEveryCharacterOfTheValue)
{
    // A text of four characters at most: the operator takes blanks the
    // text ends or begins with, or is refused.
    struct Case {
        bool right_to_left;
        const char *text;
        int32_t oper;
        const char *after;   // null: refused, the text unchanged
    } cases[] = {
        {false, "  30", FD_OP_GT, "> 30"},
        {false, "  30", FD_OP_GE, ">=30"},
        {false, "30", FD_OP_LT, "<30"},
        {false, "30  ", FD_OP_NE, "!=30"},
        {false, " 30 ", FD_OP_LE, "<=30"},
        {false, "", FD_OP_GT, ">"},
        {false, "1234", FD_OP_GT, nullptr},
        {false, " 123", FD_OP_GE, nullptr},
        // Mirrored: the operator stands mirrored at the end, the text's
        // first bytes give way.
        {true, "  03", FD_OP_GT, " 03<"},
        {true, "1203", FD_OP_GT, nullptr},
    };
    // The terminal layer inserts the text, reaching the fields through
    // the form layer.
    struct TerminalHooks {
        TerminalHooks()
        {
            FTgethdr = FDgethdr;
            FTgettype = FDgettype;
            FTgetval = FDgetval;
        }
        ~TerminalHooks()
        {
            FTgethdr = nullptr;
            FTgettype = nullptr;
            FTgetval = nullptr;
        }
    } hooks;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        FRAME *frame = form();
        FIELD *entry = frame->frfld[3];
        if (c.right_to_left)
            simple(entry)->flhdr.fldflags |= FD_FLD_RIGHT_TO_LEFT;
        show(&simple(entry)->flval, c.text);
        EXPECT_EQ(FDputoper(c.oper, frame, 3, 1, 0, 0, 0), c.after != nullptr ? 1 : 0);
        EXPECT_EQ(shown(&simple(entry)->flval), c.after != nullptr ? c.after : c.text);
        EXPECT_EQ(codes_shown(), c.after != nullptr ? std::vector<std::string>{} : std::vector<std::string>{"E_FD21D1"});
        // The operator and the value read back from the text.
        if (c.after != nullptr && c.text[0] != '\0') {
            EXPECT_EQ(FDqrydata(frame, 3, 1, 0, 0, 0), 1);
            EXPECT_EQ(simple(entry)->fltype.floper, c.oper);
            if (!c.right_to_left) {
                EXPECT_EQ(value_text(*data(entry)), "30");
            }
        }
    }
}

TEST_F(QueryValues, NamedFieldsGiveTheirOperatorAndValue)
{
    FRAME *frame = form();
    show(&simple(qty_)->flval, ">4");
    int32_t oper = -1;
    EXPECT_EQ(FDqryop(frame, "qty", &oper), 1);
    EXPECT_EQ(oper, FD_OP_GT);
    EXPECT_EQ(FDqryop(frame, "qty", nullptr), 0);
    DB_DATA_VALUE *value = nullptr;
    EXPECT_EQ(FDqryfld(frame, "qty", &value), 1);
    EXPECT_EQ(value_text(*value), "4");
    EXPECT_EQ(FDqryfld(frame, "items", &value), 0);
    EXPECT_EQ(codes_shown(), std::vector<std::string>{"E_FD200C"});
}

}  // namespace
