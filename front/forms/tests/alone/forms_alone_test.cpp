// The form layer in a program without the embedded run time: a frame is
// completed without asking for a language or a transaction, errors are
// printed, no statement is sent and no event is waiting.
#include <gtest/gtest.h>

#include <string>

#include "fe_built_forms.h"
#include "fe_forms.h"
#include "form_builder.h"

namespace {

using namespace forms_test;

TEST(WithoutTheRunTime, AFrameCompletesTheSame)
{
    const FE_TAG tag = FEbegintag();
    FIELD *name = simple_field({"name", DB_CHA_TYPE, 8, "c8", 8}, 0);
    FIELD *odd = simple_field({"odd", DB_INT_TYPE, 4, "x9", 4}, 1);
    FRAME *frame = frame_of("alone", {name, odd});
    simple(odd)->fltype.flvalstr = FEsalloc("odd > 0");
    testing::internal::CaptureStdout();
    ASSERT_EQ(FDcrfrm(&frame), 1);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(frame->frmode, 2);
    EXPECT_NE(simple(name)->fltype.flfmt, nullptr);
    EXPECT_NE(simple(odd)->fltype.flvalchk, nullptr);
    // The format that does not parse is reported, nothing is interrupted.
    EXPECT_NE(printed.find("E_FD1F52"), std::string::npos) << printed;
    FEendtag();
    ZRUGtagFree(tag);
}

TEST(WithoutTheRunTime, ErrorsArePrintedAndNothingIsSent)
{
    testing::internal::CaptureStdout();
    ZRFDerror(E_FD2012_NO_FIELD, 1, "nothing");
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("E_FD2012"), std::string::npos) << printed;
    EXPECT_NE(printed.find("'nothing'"), std::string::npos) << printed;
    EXPECT_EQ(ZRFDgterr(), 0x2012);
    ZRFDesiExecSqlImm("create table t (a integer)");
    EXPECT_EQ(ZRFDaeAlerterEvent(), 0);
}

TEST(WithoutTheRunTime, ATableFieldWithoutColumnsIsToldOnStandardError)
{
    const FE_TAG tag = FEbegintag();
    FIELD *entry = FDnewfld("empty", 0, FD_TABLE);
    entry->fld_var.fltblfld->tfrows = 2;
    testing::internal::CaptureStderr();
    EXPECT_EQ(FDwtblalloc(entry->fld_var.fltblfld), 0);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find("E_FQ0014"), std::string::npos) << told;
    EXPECT_NE(told.find("'empty'"), std::string::npos) << told;
    FEendtag();
    ZRUGtagFree(tag);
}

TEST(WithoutTheRunTime, AListOfADatabaseColumnsValuesCannotBeLoaded)
{
    const FE_TAG tag = FEbegintag();
    FIELD *code = simple_field({"code", DB_INT_TYPE, 4, "i6", 6}, 0);
    code->fld_var.flregfld->fltype.flvalstr = FEsalloc("code in parts.partno");
    FRAME *frame = frame_of("lists", {code});
    testing::internal::CaptureStdout();
    EXPECT_EQ(FDcrfrm(&frame), 0);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("E_VL0007"), std::string::npos) << printed;
    EXPECT_NE(printed.find("'parts'"), std::string::npos) << printed;
    EXPECT_NE(ZRFDggvGetGetlistVar(), nullptr);
    FEendtag();
    ZRUGtagFree(tag);
}

TEST(WithoutTheRunTime, AListPickEndsAtOnceWithNothingChosen)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(ZRFDlpListPick("Fruit", "apple\npear", 0, 0, 0, nullptr, nullptr, nullptr, nullptr), -1);
    // The form is made but cannot be added with the forms system off;
    // nothing is displayed.
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("E_FD1FA5"), std::string::npos) << printed;
}

}  // namespace
