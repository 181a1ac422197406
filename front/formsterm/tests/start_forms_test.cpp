// Starting the forms terminal layer: the hooks installed slot by slot, the
// form windows, the key-find switch, suspend and resume, and the size of a
// terminal read from the termcap file.
#include <gtest/gtest.h>

#include "forms_fixture.h"

namespace {

using formstest::FormsShown;
using terminal_test::ScopedVariable;

TEST_F(FormsShown, FTinitInstallsEveryHookFromItsSlot)
{
    // Taken before the start, so that the last check can show the label tag to be a different one
    // from the tag in use until then.
    const FE_TAG before = FEgettag();
    ASSERT_TRUE(start());
    const FT_PROC *table = fdutprocs;
    // The position in this list is the slot. An entry left out at the end would be a null pointer
    // and be compared as such, so a new slot needs its hook added here in the same place.
    const FT_PROC hooks[FT_PROC_COUNT] = {
        reinterpret_cast<FT_PROC>(FTgethdr), reinterpret_cast<FT_PROC>(FTgettype),
        reinterpret_cast<FT_PROC>(FTgetval), reinterpret_cast<FT_PROC>(FTgeterr), FTrngchk,
        reinterpret_cast<FT_PROC>(FTvalfld), reinterpret_cast<FT_PROC>(FTdmpmsg),
        reinterpret_cast<FT_PROC>(FTdmpcur), reinterpret_cast<FT_PROC>(FTfieldval),
        reinterpret_cast<FT_PROC>(FTsqlexec), reinterpret_cast<FT_PROC>(ZRFTiaInvalidateAgg),
        reinterpret_cast<FT_PROC>(ZRFTpadProcessAggDeps), reinterpret_cast<FT_PROC>(ZRFTiaaInvalidAllAggs),
        reinterpret_cast<FT_PROC>(ZRFTgtcGoToChk), reinterpret_cast<FT_PROC>(ZRFTldrLastDsRow),
        reinterpret_cast<FT_PROC>(ZRFTdsrDSRecords)};
    for (int slot = 0; slot < FT_PROC_COUNT; ++slot)
        EXPECT_EQ(hooks[slot], table[slot]) << "slot " << slot + 1;
    EXPECT_EQ(reinterpret_cast<FT_PROC>(FTgeterr), reinterpret_cast<FT_PROC>(ZRFDerror));
    EXPECT_EQ(reinterpret_cast<FT_PROC>(FTsqlexec), reinterpret_cast<FT_PROC>(ZRFDesiExecSqlImm));
    // This hook is still null after the start, so for the last slot the loop above has compared
    // null with null.
    EXPECT_EQ(ZRFTdsrDSRecords, nullptr);
    EXPECT_NE(ZRFTltLabelTag, 0);
    EXPECT_NE(ZRFTltLabelTag, static_cast<int16_t>(before));
}

// With 24 screen lines the form part takes rows 0 to 22 and the mode window row 23. That window
// covers columns 65 to 78, which leaves the last column, 79, free.
TEST_F(FormsShown, FormWindowsHoldTwiceTheScreenAndShowItsFormPart)
{
    ASSERT_TRUE(start());
    EXPECT_EQ(FTwmaxy, 48);
    EXPECT_EQ(FTwmaxx, 2 * ZRTDAllocSize);
    EXPECT_EQ(FTfullwin->lines, 23);
    EXPECT_EQ(FTfullwin->columns, 80);
    EXPECT_EQ(FTwin, FTfullwin);
    EXPECT_EQ(frmodewin->begin_row, 23);
    EXPECT_EQ(frmodewin->begin_column, 65);
    EXPECT_EQ(frmodewin->columns, 14);
}

TEST_F(FormsShown, ATerminalAskingForTheWorkstationCannotStartTheFormsWhenNoneAnswers)
{
    use("zr-keys-qw");
    EXPECT_FALSE(start());
    EXPECT_NE(sent().find(std::string("\x02X010?*\x01\r")), std::string::npos);   // the hand-shake began
}

TEST_F(FormsShown, KeyFindIsOnUnlessTheVariableNamesItsWord)
{
    // A null value leaves the variable unset. Only "off", in either case, clears the option; an
    // empty text or another word such as "no" keeps it on.
    const struct {
        const char *value;
        bool on;
    } cases[] = {{nullptr, true}, {"", true}, {"off", false}, {"OFF", false}, {"no", true}};
    for (const auto &c : cases) {
        ScopedVariable variable("ZR_FRS_KEYFIND", c.value);
        ASSERT_TRUE(start());
        EXPECT_EQ((ZRFTglcb->options & FRS_GL_KEY_FIND) != 0, c.on) << (c.value ? c.value : "unset");
        // The forms are ended in each round, so that the next start reads the variable afresh.
        end_forms();
    }
}

TEST_F(FormsShown, FTrestoreSuspendsOnceAndResumingRepaints)
{
    ASSERT_TRUE(start());
    // Zeroed by hand, so that the 1 found at the end can only come from the resume; both suspends
    // must leave it alone.
    ZRFTscScreenCleared = 0;
    EXPECT_EQ(FTrestore(1), 1);
    // Marked after the first suspend: the second must send nothing, and the clearing sequence
    // found past the mark belongs to the resume.
    const std::size_t mark = sent().size();
    EXPECT_EQ(FTrestore(1), 1);
    EXPECT_EQ(sent().size(), mark);
    EXPECT_EQ(ZRFTscScreenCleared, 0);
    FTrestore(0);
    EXPECT_EQ(ZRFTscScreenCleared, 1);
    EXPECT_NE(sent_since(mark).find("\x1b[H\x1b[2J"), std::string::npos);
}

TEST_F(FormsShown, TheTerminalsTypeAndSizeAndAClearedScreen)
{
    ASSERT_TRUE(start());
    FT_TERMINFO info{};
    FTterminfo(&info);
    EXPECT_STREQ(info.type, "zr-xterm");
    EXPECT_EQ(info.columns, 80);
    EXPECT_EQ(info.lines, 24);
    ZRFTscScreenCleared = 0;
    FTclear();
    EXPECT_EQ(ZRFTscScreenCleared, 1);
    FTfrprint(1);
    EXPECT_EQ(tdprform, 1);
    // The switch is a global, so it is put back for the tests that follow.
    FTfrprint(0);
}

TEST_F(FormsShown, FTtermsizeWithoutATerminalTypeKeepsTheDefaults)
{
    ScopedVariable tamris("TERM_TAMRIS", nullptr);
    ScopedVariable term("TERM", nullptr);
    // Starting from 0 shows that the call itself fills in 80 and 24, even though it returns 1 for
    // want of a terminal type.
    int32_t columns = 0;
    int32_t lines = 0;
    char *init = nullptr;
    EXPECT_EQ(FTtermsize(&columns, &lines, &init), 1);
    EXPECT_EQ(columns, 80);
    EXPECT_EQ(lines, 24);

    // The type is accepted in upper case, and the result turns to 0. Scoped variables end in
    // reverse order, so this one goes before the outer setting of the same name is restored.
    ScopedVariable type("TERM_TAMRIS", "ZR-XTERM");
    EXPECT_EQ(FTtermsize(&columns, &lines, &init), 0);
    EXPECT_EQ(columns, 80);
    EXPECT_EQ(lines, 24);
}

TEST_F(FormsShown, SwitchesForHostProgramsReadAndWriteByNumber)
{
    // Indexed by switch number: 0 and 5 begin on, the others off.
    const int32_t initial[] = {1, 0, 0, 0, 0, 1, 0};
    for (int32_t which = 0; which < 7; ++which)
        EXPECT_EQ(FTinqvalidate(which), initial[which]) << which;
    FTsetvalidate(3, 1);
    EXPECT_EQ(ftvalanymenu, 1);
    FTsetvalidate(3, 0);
    // Numbers run from 0 to 6. Setting 7 has no effect that can be read back, and a number outside
    // the range reads as 0.
    FTsetvalidate(7, 1);
    EXPECT_EQ(FTinqvalidate(7), 0);
    EXPECT_EQ(FTinqvalidate(-1), 0);
}

}  // namespace
