// Print screen: pictures appended to the file named, under a header with
// the time and with line drawing as plain characters; the printer's
// private temporary file handed to the print command as one argument and
// gone afterwards on every path; a pop-up below the form makes the picture
// taller for the print only; a window handed over serves one print; an
// empty answer prints nothing and a file that cannot be opened is shown.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>

#include <portlayer/tm.h>

#include "catalog/tests/support/session_for_test.h"
#include "forms_fixture.h"

namespace {

using formstest::add_trim;
using key_test::contents;
using key_test::ScratchDirectory;
using terminal_test::ScopedVariable;

class PrintScreen : public formstest::FormsShown {
protected:
    void SetUp() override
    {
        FormsShown::SetUp();
        ASSERT_TRUE(start());
        ZRUIsetTestModeForTest(1);   // keys typed ahead are the user's answers
        tzset();
        TMsetClockForTest(&kFixed);
    }

    void TearDown() override
    {
        TMsetClockForTest(nullptr);
        ZRUIsetTestModeForTest(0);
        FormsShown::TearDown();
    }

    // A full-screen form with a heading and a box, shown.
    static FRAME *shown_form(int32_t lines = 6)
    {
        FRAME *form = formstest::new_form("parts", lines, 40);
        add_trim(form, "Parts list", 0, 2);
        add_trim(form, "3:12", 1, 1, FD_TRIM_BOX);
        add_trim(form, "end", lines - 1, 0);
        EXPECT_TRUE(formstest::complete(form));
        EXPECT_EQ(FTsyncdisp(form, 1), 0);
        ZRFTrRedisp();
        return form;
    }

    // The picture's rows without the header and the closing rule, trailing
    // blanks dropped.
    static std::vector<std::string> rows_of(const std::string &picture)
    {
        std::vector<std::string> rows;
        std::size_t start = picture.find('\n') + 1;
        for (std::size_t end; (end = picture.find('\n', start)) != std::string::npos; start = end + 1) {
            std::string row = picture.substr(start, end - start);
            row.erase(row.find_last_not_of(' ') + 1);
            rows.push_back(row);
        }
        rows.pop_back();
        return rows;
    }

    static constexpr SYSTIME kFixed{1709647629, 0};   // 05-Mar-2024 14:07:09 Greenwich time
    ScopedVariable zone_{"TZ", "UTC"};
    ScopedVariable file_{"ZR_PRINTSCREEN_FILE", nullptr};
    ScratchDirectory scratch_;
};

TEST_F(PrintScreen, TwoPrintsToOneFileAppendTheSecondUnderATimeStampedHeader)
{
    shown_form();
    FTprnscr("shot.txt");
    const std::string once = contents("shot.txt");
    EXPECT_NE(text().find("The screen is written to the new file 'shot.txt'."), std::string::npos);
    // The header is as wide as the window, 80 columns.
    const std::string header = "___ 05-Mar-2024 14:07:09 __" + std::string(53, '_') + "\n";
    ASSERT_EQ(once.substr(0, header.size()), header);
    const std::vector<std::string> rows = rows_of(once);
    ASSERT_EQ(rows.size(), 23u);
    EXPECT_EQ(rows[0], "  Parts list");
    EXPECT_EQ(rows[1], " +----------+");
    EXPECT_EQ(rows[2], " |          |");
    EXPECT_EQ(rows[5], "end");
    EXPECT_EQ(once.substr(once.size() - 81), std::string(80, '_') + "\n");

    const ScopedVariable variable("ZR_PRINTSCREEN_FILE", "shot.txt");
    FTprnscr(nullptr);
    EXPECT_EQ(contents("shot.txt"), once + once);
    EXPECT_NE(text().find("The screen is added to the end of the file 'shot.txt'."), std::string::npos);
}

TEST_F(PrintScreen, TheNameIsAskedAnEmptyAnswerPrintsNothingAndAnUnopenableFileIsShown)
{
    shown_form();
    type("\r");
    FTprnscr("");
    EXPECT_NE(text().find("File for the picture of the screen:"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(scratch_.path()));

    type("missing/shot.txt\r\r");   // the name, then Return after the error
    FTprnscr(nullptr);
    EXPECT_NE(text().find("E_FT000C The file 'missing/shot.txt' cannot be opened"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(scratch_.path()));
}

TEST_F(PrintScreen, ThePrinterGetsAPrivateFileAsOneArgumentAndItIsGoneOnEveryPath)
{
    shown_form();
    const std::filesystem::path temporary = scratch_.path() / "tmp";
    std::filesystem::create_directory(temporary);
    const ScopedVariable directory("TMPDIR", temporary.c_str());
    const std::string record = (scratch_.path() / "record").string();
    const std::string script = (scratch_.path() / "print").string();
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do last=\"$a\"; printf '%s\\n' \"$a\"; done > " << record
                          << "\nstat -c %a \"$last\" >> " << record << "\ncat \"$last\" >> " << record
                          << "\nexit ${PRINT_EXIT:-0}\n";
    ::chmod(script.c_str(), 0700);
    const struct {
        std::string command;
        const char *exit_status;
        bool printed;
    } cases[] = {
        {script + " a;b", "0", true},
        {script + " a;b", "1", true},
        {script + ".missing", "0", false},
    };
    for (const auto &c : cases) {
        const ScopedVariable command("TMZ_PRINT", c.command.c_str());
        const ScopedVariable status("PRINT_EXIT", c.exit_status);
        std::filesystem::remove(record);
        const bool failed = !c.printed || c.exit_status[0] != '0';
        if (failed)
            type("\r");   // Return after the error
        FTprnscr("PRINTER");
        // The message line ends with the notice, or with the failure.
        const std::string shown = text();
        EXPECT_EQ(shown.find("The screen is written to the new file 'printer'.") != std::string::npos, !failed)
            << c.command;
        EXPECT_EQ(shown.find("E_FT0011 The picture of the screen could not be printed.") != std::string::npos,
                  failed)
            << c.command;
        EXPECT_TRUE(std::filesystem::is_empty(temporary)) << c.command;
        if (!c.printed) {
            EXPECT_FALSE(std::filesystem::exists(record));
            continue;
        }
        const std::string recorded = contents(record);
        // "a;b", the title, the file in the temporary directory, its mode
        // and the picture.
        const std::string prefix = "a;b\n-T\nprsc";
        EXPECT_EQ(recorded.substr(0, prefix.size()), prefix) << recorded;
        EXPECT_NE(recorded.find("\n" + temporary.string() + "/prsc"), std::string::npos) << recorded;
        const std::size_t mode = recorded.find(".lis\n600\n___ 05-Mar-2024 14:07:09 __");
        EXPECT_NE(mode, std::string::npos) << recorded;
        EXPECT_NE(recorded.find("  Parts list"), std::string::npos);
    }
}

TEST_F(PrintScreen, APopupBelowTheFormMakesThePictureTallerForThePrintOnly)
{
    // A form of 30 lines seen from its line 10: a pop-up down to screen
    // line 23 reaches form line 33.
    shown_form(30);
    ZRcurscr->begin_row = -10;
    ZRFTsccSetCurCoord();
    FRAME *popup = formstest::new_form("note", 3, 20);
    add_trim(popup, "A note", 0, 1);
    popup->frmflags |= FD_FRM_POPUP | FD_FRM_BORDER;
    popup->frposy = 19;
    popup->frposx = 30;
    ASSERT_EQ(FTsyncdisp(popup, 1), 0);
    const int32_t lines = FTfullwin->lines;
    EXPECT_EQ(lines, 30);
    FTprnscr("shot.txt");
    EXPECT_EQ(FTfullwin->lines, lines);
    const std::vector<std::string> rows = rows_of(contents("shot.txt"));
    ASSERT_EQ(rows.size(), 33u);
    const std::string border = "+" + std::string(20, '-') + "+";
    EXPECT_EQ(rows[0], "  Parts list");   // the whole form, from its first line
    EXPECT_EQ(rows[28], std::string(29, ' ') + border);
    EXPECT_EQ(rows[29], "end" + std::string(26, ' ') + "| A note             |");
    EXPECT_EQ(rows[30], std::string(29, ' ') + "|" + std::string(20, ' ') + "|");
    EXPECT_EQ(rows[32], std::string(29, ' ') + border);
}

TEST_F(PrintScreen, AWindowHandedOverServesOnePrint)
{
    shown_form();
    TDWINDOW *window = TDnewwin(2, 10, 0, 0);
    ASSERT_NE(window, nullptr);
    TDmvstrwadd(window, 1, 0, const_cast<char *>("handed"));
    FTprvfwin(window);
    FTprnscr("first.txt");
    FTprnscr("second.txt");
    TDdelwin(window);
    EXPECT_EQ(rows_of(contents("first.txt")), (std::vector<std::string>{"", "handed"}));
    EXPECT_EQ(rows_of(contents("second.txt")).size(), 23u);
}

}  // namespace
