// The form layer's test dumps and record prints: messages and screen
// pictures in the screen-dump and communication files, a form dumped as
// built afresh, and the frame, field and trim printed member by member.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <regex>
#include <string>

#include "fe_datatypes.h"
#include "forms_fixture.h"

namespace {

using formstest::add_field;
using formstest::add_table;
using formstest::add_trim;
using formstest::FieldSpec;
using formstest::golden;

const FieldSpec kName{"name", DB_CHA_TYPE, 10, "c10", 10};
// Serves twice in small_form, as the invisible field and as the only column of the table.
const FieldSpec kCode{"code", DB_CHA_TYPE, 4, "c4", 4};

// What a temporary file holds.
std::string contents(FILE *file)
{
    // Pushes buffered output into the file before it is read back. Reading leaves the position at
    // the end of the file.
    std::fflush(file);
    std::rewind(file);
    std::string text;
    // An int, since a char could not tell EOF from a byte of the file.
    for (int c; (c = std::fgetc(file)) != EOF;)
        text += static_cast<char>(c);
    return text;
}

// Printed records with every address replaced by a fixed token.
std::string without_addresses(const std::string &text)
{
    // Addresses differ from run to run and would break the golden comparison. The second
    // alternative is how glibc prints a null pointer.
    static const std::regex address(R"(0x[0-9a-f]+|\(nil\))");
    return std::regex_replace(text, address, "ADDR");
}

class FormDumps : public formstest::FormsShown {
protected:
    void SetUp() override
    {
        FormsShown::SetUp();
        dump_ = std::tmpfile();
        comm_ = std::tmpfile();
    }

    void TearDown() override
    {
        // The form layer's globals still point at these files, so they are cleared before the
        // files are closed; otherwise a later dump would write to a closed stream.
        fddmpfile = ZRFDcommfile = nullptr;
        std::fclose(dump_);
        std::fclose(comm_);
        FormsShown::TearDown();
    }

    // One form with a trim, a visible field, an invisible one and a table field, so that a dump
    // meets each kind.
    FRAME *small_form()
    {
        FRAME *form = formstest::new_form("small", 8, 30);
        add_trim(form, "Parts", 0, 1);
        add_field(form, kName, 1, 1, "Name");
        FIELD *code = add_field(form, kCode, 2, 1, "Code", false, true);
        code->fld_var.flregfld->flhdr.fldflags |= FD_FLD_INVISIBLE;
        add_table(form, "lines", 3, 1, 1, {kCode});
        EXPECT_TRUE(formstest::complete(form));
        return form;
    }

    FILE *dump_ = nullptr;
    FILE *comm_ = nullptr;
};

TEST_F(FormDumps, AMessageGoesIntoEachOpenFileAndNowhereElse)
{
    FDdmpmsg("FORM REDISPLAYED\n");   // neither file open: nothing anywhere
    FDdmpinit(dump_);
    FDdmpinit(nullptr);                // keeps the file
    FILE *given = nullptr;
    EXPECT_EQ(FDvfrbfdmp(&given), dump_);
    EXPECT_EQ(given, dump_);
    ZRFDcommfile = comm_;
    FDdmpmsg("FORM %s\n", "REDISPLAYED");
    // The message sent before a file was open is absent. This is a plain string and not a format,
    // so both percent signs really stand in the file.
    EXPECT_EQ(contents(dump_), "\n%% FORM REDISPLAYED\n");
    EXPECT_EQ(contents(comm_), "\n%% FORM REDISPLAYED\n");
}

TEST_F(FormDumps, ALongMessageIsCutToTheBuffer)
{
    FDdmpinit(dump_);
    const std::string long_text(3000, 'x');
    FDdmpmsg("%s", long_text.c_str());
    // The four characters of the lead-in and 2003 of the 3000 x's make 2007 in all; the rest is
    // dropped without an error.
    EXPECT_EQ(contents(dump_), "\n%% " + std::string(2003, 'x'));
}

TEST_F(FormDumps, TheScreenGoesIntoBothFiles)
{
    ASSERT_TRUE(start());
    FDdmpcur();   // neither open
    FDdmpinit(dump_);
    ZRFDcommfile = comm_;
    FDdmpcur();
    const std::string dumped = contents(dump_);
    // rfind() from position 0 can match only at the start, so this tests the beginning of the
    // dump.
    EXPECT_EQ(dumped.rfind("##\n_", 0), 0u) << dumped;
    // One line end for each screen line and four more: a screen of 24 lines would give 28.
    EXPECT_EQ(std::count(dumped.begin(), dumped.end(), '\n'), ZRcurscr->lines + 4);
    EXPECT_EQ(contents(comm_), dumped);
}

TEST_F(FormDumps, AFormIsDumpedAsBuiltAfreshWithTheFormWindowsKept)
{
    ASSERT_TRUE(start());
    FRAME *form = small_form();
    // The dump may use windows of its own while it builds; these pointers show that it puts the
    // layer's own back.
    TDWINDOW *const utility = FTutilwin;
    TDWINDOW *const current = FTcurwin;
    FTdumpscr(form, dump_, 0, 0);
    // Both dumps go to one file before it is read, so the golden file holds the two pictures in
    // this order.
    FTdumpscr(form, dump_, 0, 1);
    const std::string pictures = contents(dump_);
    EXPECT_EQ(pictures, golden("form_dump.txt", pictures));
    EXPECT_EQ(FTutilwin, utility);
    EXPECT_EQ(FTcurwin, current);
}

TEST_F(FormDumps, RecordsArePrintedMemberByMember)
{
    FRAME *form = small_form();
    // The record prints go to standard output, so capturing must begin before the first of them.
    // No start() is needed to print records.
    testing::internal::CaptureStdout();
    FDfrmdmp(form);
    FDflddmp(form->frfld[0]);
    FDflddmp(form->frfld[1]);
    FDtrmdmp(form->frtrim[0]);
    // Null records are accepted too, and whatever they print is part of the golden text.
    FDfrmdmp(nullptr);
    FDtrmdmp(nullptr);
    const std::string printed = without_addresses(testing::internal::GetCapturedStdout());
    EXPECT_EQ(printed, golden("record_dumps.txt", printed));
}

}  // namespace
