// The forms error reporter and the field extras: the last error kept, the
// application's error function, statements and events through the run
// time, changes of format with the list of formats not in use, the layout
// of visible columns, and the format of a whole scroll buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "forms_fixture.h"

namespace {

using namespace forms_test;

using Calls = std::vector<std::string>;

class Reporter : public FormsTest {};

// The kept number and the kept text belong together. Setting the number already held leaves the
// text as it was, while setting 0xB50000 leaves number 0 and an empty text.
TEST_F(Reporter, KeepsTheLastNumberAndItsText)
{
    ZRFDerror(E_FD1F41_NO_FORM, 1, "orders");
    EXPECT_EQ(ZRFDgterr(), 0x1F41);
    const std::string text = ZRFDgetGetErrorText();
    EXPECT_EQ(text.rfind("E_FD1F41", 0), 0u) << text;
    EXPECT_NE(text.find("'orders'"), std::string::npos);
    EXPECT_EQ(codes_shown(), std::vector<std::string>{"E_FD1F41"});
    // The run time is told the number in decimal: 0x1F41 is 8001.
    EXPECT_EQ(fake_embedrt::calls(), Calls{"ZRLQfrserror(8001)"});
    ZRFDsterr(0x1F41);
    EXPECT_EQ(ZRFDgetGetErrorText(), text);
    ZRFDsterr(0xB50000);
    EXPECT_EQ(ZRFDgterr(), 0);
    EXPECT_STREQ(ZRFDgetGetErrorText(), "");
}

TEST_F(Reporter, TheApplicationsErrorFunctionCanKeepItOffTheScreen)
{
    fake_embedrt::set_error_function_takes(true);
    int32_t datatype = 25;
    // The 2 is the count of parameters that follow. The integer is passed by address, and its
    // value 25 must turn up in the text.
    ZRFDerror(E_FD1F53_FIELD_DATATYPE, 2, "blob", &datatype);
    // When the application's function takes the error, nothing reaches the screen, yet the number
    // and text are kept for later inquiry.
    EXPECT_EQ(codes_shown(), std::vector<std::string>{});
    EXPECT_EQ(ZRFDgterr(), 0x1F53);
    EXPECT_NE(std::string(ZRFDgetGetErrorText()).find("25"), std::string::npos);
}

TEST_F(Reporter, AFormWaitingForRedisplayIsRedrawnFirst)
{
    frcurfrm = FDnewfrm("waiting");
    frcurfrm->frmflags = FD_FRM_REDISPLAY | FD_FRM_POPUP;
    // The redisplay shows in the screen-dump file.
    fddmpfile = std::tmpfile();
    ASSERT_NE(fddmpfile, nullptr);
    // Reads the dump file from its start each time. The flush and rewind are needed between
    // writing and reading the same stream, and reading to the end leaves the position there, so
    // later output is appended.
    const auto dumped = [] {
        std::fflush(fddmpfile);
        std::rewind(fddmpfile);
        std::string text;
        for (int c = std::fgetc(fddmpfile); c != EOF; c = std::fgetc(fddmpfile))
            text.push_back(static_cast<char>(c));
        return text;
    };
    ZRFDerror(E_FD2012_NO_FIELD, 1, "x");
    const std::string once = dumped();
    EXPECT_NE(once.find("%% FORM REDISPLAYED"), std::string::npos) << once;
    // Only the redisplay bit is cleared; the popup bit survives. The second error therefore finds
    // nothing waiting and adds nothing to the dump.
    EXPECT_EQ(frcurfrm->frmflags, FD_FRM_POPUP);
    ZRFDerror(E_FD2012_NO_FIELD, 1, "x");
    EXPECT_EQ(dumped(), once);
    std::fclose(fddmpfile);
    // The pointer is global, so it is reset along with the close; otherwise later output would go
    // to a closed file.
    fddmpfile = nullptr;
}

TEST_F(Reporter, ALongMessageIsCutNotOverrun)
{
    const std::string name(3000, 'x');
    ZRFDerror(E_FD2012_NO_FIELD, 1, name.c_str());
    // The message is formatted into 1000 bytes, which are laid out and shown.
    const std::string kept = ZRFDgetGetErrorText();
    EXPECT_LT(kept.size(), static_cast<std::size_t>(FD_ERROR_TEXT_SIZE));
    ASSERT_EQ(errors_shown.size(), 1u);
    // Counting the x's compares the texts regardless of how they are broken into lines. The fixed
    // words of the message use up part of the 1000 bytes, so the count must stay below 1000 but
    // above 900.
    const auto xs = [](const std::string &text) { return std::count(text.begin(), text.end(), 'x'); };
    EXPECT_GT(xs(errors_shown[0]), 900);
    EXPECT_LT(xs(errors_shown[0]), 1000);
    EXPECT_EQ(xs(kept), xs(errors_shown[0]));
}

// An empty or null statement makes no call at all, not even the initializing one. An event counts
// as seen, with a result of 1, once the run time has a name to give for it.
TEST_F(Reporter, StatementsAndEventsGoThroughTheRunTime)
{
    ZRFDesiExecSqlImm("");
    ZRFDesiExecSqlImm(nullptr);
    EXPECT_EQ(fake_embedrt::calls(), Calls{});
    ZRFDesiExecSqlImm("create table t (a integer)");
    EXPECT_EQ(fake_embedrt::calls(),
              (Calls{"ZRsqInit(null)", "ZRsqExImmed(create table t (a integer))", "ZRsyncup(null, 0)"}));
    // The fake keeps adding to one list, so it is emptied before the next sequence is compared.
    fake_embedrt::calls().clear();
    EXPECT_EQ(ZRFDaeAlerterEvent(), 0);
    EXPECT_EQ(fake_embedrt::calls(), (Calls{"ZRsqInit(null)", "ZRLQesEvStat(0, 0)",
                                            "ZRLQisInqSqlio(item 74, type 32, length 32)"}));
    fake_embedrt::set_event_name("stock_low");
    EXPECT_EQ(ZRFDaeAlerterEvent(), 1);
}

// Gives each test a completed, current form with a 20-column character field holding ten
// characters and a table field of one integer column. A failed assertion in the setup keeps the
// test body from running.
class FormatChanges : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        code_ = simple_field({"code", DB_CHA_TYPE, 20, "c20", 20}, 0);
        lines_ = table_field("lines", 1, 2, {{"qty", DB_INT_TYPE, 4, "i6", 6}});
        frame_ = frame_of("formats", {code_, lines_});
        ASSERT_EQ(FDcrfrm(&frame_), 1);
        frcurfrm = frame_;
        ASSERT_EQ(put(simple(code_)->flval.fldata, "abcdefghij"), 0);
    }

    FRAME *frame_ = nullptr;
    FIELD *code_ = nullptr, *lines_ = nullptr;
};

TEST_F(FormatChanges, ASmallerFormatShrinksTheFieldAndTheFirstComesBackFromTheList)
{
    SIMPLEFLD *field = simple(code_);
    // Kept so that the return to "c20" can be recognized by address: the very same format must
    // come back, not an equal one built anew.
    FMT *first = field->fltype.flfmt;
    // The trailing blanks are dropped, as the format string checked below is plain "c10".
    ASSERT_EQ(ZRFDfssFmtStructSetup(frame_, nullptr, "c10  ", code_), 1);
    EXPECT_EQ(field->flhdr.flmaxx, 10);
    EXPECT_EQ(field->fltype.flwidth, 10);
    EXPECT_EQ(field->fltype.fldataln, 10);
    EXPECT_STREQ(field->fltype.flfmtstr, "c10");
    EXPECT_NE(frame_->frmflags & FD_FRM_REBUILD, 0);
    // The value was taken in with the old format and shown with the new.
    EXPECT_EQ(shown(&field->flval), "abcdefghij");
    EXPECT_NE(field->flhdr.fldflags & FD_VALID, 0);
    ASSERT_NE(field->fltype.flfmtlist, nullptr);
    EXPECT_EQ(field->fltype.flfmtlist->fl_columns, 20);
    EXPECT_STREQ(field->fltype.flfmtlist->fl_first->fe_fmtstr, "c20");

    ASSERT_EQ(ZRFDfssFmtStructSetup(frame_, nullptr, "c20", code_), 1);
    EXPECT_EQ(field->fltype.flfmt, first);
    EXPECT_EQ(field->flhdr.flmaxx, 20);
    EXPECT_EQ(field->fltype.flwidth, 20);
    // The two formats have traded places. The list holds only what is not in use, so "c20" has
    // left it and "c10" is its single entry.
    EXPECT_STREQ(field->fltype.flfmtlist->fl_first->fe_fmtstr, "c10");
    EXPECT_EQ(field->fltype.flfmtlist->fl_first->fe_next, nullptr);
}

TEST_F(FormatChanges, FormatsThatDoNotFitTheFieldAreRefused)
{
    SIMPLEFLD *field = simple(code_);
    struct Case {
        const char *format;
        const char *code;
    };
    const Case cases[] = {
        {"c30", "E_FD1FEB"},
        {"c10.5", "E_FD1FEB"},
        {"   ", "E_FD1F48"},
        {"zz", "E_FD1F48"},
        {"f10.2", "E_FD1FEA"},
        {"cr20", "E_FD1FEE"},
    };
    // All cases run on the same field, which works only because a refusal leaves the format and
    // width untouched. "c30", for example, is wider than the field's 20 columns.
    for (const Case &c : cases) {
        EXPECT_EQ(ZRFDfssFmtStructSetup(frame_, nullptr, c.format, code_), 0) << c.format;
        EXPECT_EQ(codes_shown(), std::vector<std::string>{c.code}) << c.format;
        EXPECT_STREQ(field->fltype.flfmtstr, "c20");
        EXPECT_EQ(field->flhdr.flmaxx, 20);
    }
    EXPECT_EQ(field->fltype.flfmtlist->fl_first, nullptr);
    // A field whose value cannot be taken in keeps its format.
    field->flhdr.fld2flags |= FD_FLD2_SCROLLING;
    EXPECT_EQ(ZRFDfssFmtStructSetup(frame_, nullptr, "-c20", code_), 0);
    EXPECT_EQ(codes_shown(), std::vector<std::string>{"E_FD1FF0"});
    // Cleared again so that the next refusal is due to the right-to-left flag alone; "c10" is
    // accepted on this field without it.
    field->flhdr.fld2flags &= ~FD_FLD2_SCROLLING;
    field->flhdr.fldflags |= FD_FLD_RIGHT_TO_LEFT;
    EXPECT_EQ(ZRFDfssFmtStructSetup(frame_, nullptr, "c10", code_), 0);
    EXPECT_EQ(codes_shown(), std::vector<std::string>{"E_FD1FED"});
}

TEST_F(FormatChanges, AColumnChangesOverEveryUsedRowAndKeepsItsSize)
{
    TABLEFLD *tf = table(lines_);
    // Rows count from 0, so a last row of 1 means two rows in use, and both are checked below.
    tf->tflastrow = 1;
    tf->tfcurrow = 1;
    tf->tfcurcol = 0;
    // A column has no entry in the form, so a temporary one tagged `FD_COLUMN` wraps it for the
    // call.
    FIELD column_entry = {FD_COLUMN, {nullptr}};
    column_entry.fld_var.flcolfld = tf->tfflds[0];
    ASSERT_EQ(ZRFDfssFmtStructSetup(frame_, tf, "-i4", &column_entry), 1);
    EXPECT_STREQ(tf->tfflds[0]->fltype.flfmtstr, "-i4");
    EXPECT_EQ(tf->tfflds[0]->flhdr.flmaxx, 6);
    // Every used row was taken in under the old format.
    EXPECT_NE(cell_flags(lines_, 0, 0) & FD_VALID, 0);
    EXPECT_NE(cell_flags(lines_, 1, 0) & FD_VALID, 0);
    // The current row is where it was, although every used row has been visited.
    EXPECT_EQ(tf->tfcurrow, 1);
}

// Column a takes 1 to 5 after the left border. With b hidden, a separator at 6 puts c at 7 to 9,
// and the right border makes the width 11. With b shown the sum is 1 + 5 + 1 + 8 + 1 + 3 + 1 = 20.
TEST(ColumnLayout, VisibleColumnsSitSideBySide)
{
    const FE_TAG tag = FEbegintag();
    FIELD *entry = table_field("grid", 0, 2,
                               {{"a", DB_INT_TYPE, 4, "i5", 5},
                                {"b", DB_INT_TYPE, 4, "i8", 8},
                                {"c", DB_INT_TYPE, 4, "i3", 3}});
    TABLEFLD *tf = table(entry);
    tf->tfflds[1]->flhdr.fldflags |= FD_FLD_INVISIBLE;
    ZRFDdvcDetermineVisCols(tf);
    EXPECT_EQ(tf->tfflds[0]->flhdr.flposx, 1);
    EXPECT_EQ(tf->tfflds[0]->flhdr.fltitx, 1);
    EXPECT_EQ(tf->tfflds[0]->fltype.fldatax, 1);
    EXPECT_EQ(tf->tfflds[2]->flhdr.flposx, 7);
    EXPECT_EQ(tf->tfhdr.flmaxx, 11);
    // Without separators the columns touch.
    tf->tfhdr.fldflags |= FD_TBL_NO_SEPARATORS;
    ZRFDtvcTblVisibilityChg(tf);
    EXPECT_EQ(tf->tfflds[2]->flhdr.flposx, 6);
    EXPECT_EQ(tf->tfhdr.flmaxx, 10);
    tf->tfhdr.fldflags &= ~FD_TBL_NO_SEPARATORS;
    // Every column visible again.
    FRAME *frame = frame_of("grid", {entry});
    ZRFDmcvMakeColsVisible(frame);
    EXPECT_EQ(tf->tfflds[1]->flhdr.fldflags & FD_FLD_INVISIBLE, 0);
    EXPECT_EQ(tf->tfflds[2]->flhdr.flposx, 16);
    EXPECT_EQ(tf->tfhdr.flmaxx, 20);
    // None visible.
    for (int32_t c = 0; c < 3; ++c)
        tf->tfflds[c]->flhdr.fldflags |= FD_FLD_INVISIBLE;
    ZRFDtvcTblVisibilityChg(tf);
    EXPECT_NE(tf->tfhdr.fldflags & FD_TBL_NO_VISIBLE_COLUMN, 0);
    tf->tfflds[0]->flhdr.fldflags &= ~FD_FLD_INVISIBLE;
    ZRFDtvcTblVisibilityChg(tf);
    EXPECT_EQ(tf->tfhdr.fldflags & FD_TBL_NO_VISIBLE_COLUMN, 0);
    FEendtag();
    ZRUGtagFree(tag);
}

// The format is sized by the buffer, not by the width written in the string. The second pointer
// marks the last byte, so `buffer + 99` gives 100 columns and `buffer + 49` gives 50, whether the
// string says 20 or 20.10.
TEST(ScrollFormat, FillsTheWholeBufferAndIsBuiltOnce)
{
    char buffer[100];
    SCROLLFLD scroll = {buffer, buffer + 99, buffer, buffer, nullptr};
    FMT *format = nullptr;
    ZRFDssfSetScrollFmt("c20", 0, &scroll, &format);
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->fmt_type, FMT_C);
    EXPECT_EQ(format->fmt_width, 100);
    FMT *again = nullptr;
    ZRFDssfSetScrollFmt("c20", 0, &scroll, &again);
    EXPECT_EQ(again, format);
    // The kind keeps its justification.
    SCROLLFLD other = {buffer, buffer + 49, buffer, buffer, nullptr};
    ZRFDssfSetScrollFmt("-cf20.10", 0, &other, &format);
    EXPECT_EQ(format->fmt_type, FMT_CF);
    EXPECT_EQ(format->fmt_width, 50);
    EXPECT_EQ(format->fmt_sign, 2);
}

}  // namespace
