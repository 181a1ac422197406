// Help frames on the fake terminal: the reader's directives, cut lines and
// subtopic limit, a file found nowhere, subtopics found beside the first
// file and going back, paging items, the edit item, cut names and
// subjects, and the help names tools may give.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "browser_fixture.h"
#include "eqdefc.h"
#include "fe_errors.h"
#include "fe_keys.h"
#include "forms_codes.h"
#include "forms_control.h"
#include "fe_tools.h"

namespace {

// The escape sequence a VT100 sends for PF1. The tests type it before an item's name and a return
// to choose that item from the frame's menu.
const std::string kMenu = "\033OP";
const std::string kEnd = kMenu + "End\r";
const std::string kPrevious = kMenu + "Previous\r";

// The errors reported while a test runs, in place of the error box.
std::vector<std::string> reported;
// Has the signature of ZRugefa_err_function, in whose place a test puts it; it keeps the text and
// drops the first argument.
int32_t record_error(const char *, const char *text)
{
    reported.emplace_back(text);
    return 0;
}

class HelpFrame : public browser_test::Browsing {
protected:
    // The stream is a temporary, so the file is closed and its text written out by the end of the
    // statement, before a help call opens it. Relative paths land in the current directory.
    static void write(const std::string &path, const std::string &text) { std::ofstream(path) << text; }

    // The screen after `keys` were typed into the help of `file`.
    static int32_t show(const std::string &file, const std::string &keys, const char *subject = "Colours")
    {
        // The keys are queued before the call because ZRhelpfile returns only when the help is
        // over; they must therefore include a way out, such as kEnd.
        type(keys);
        return ZRhelpfile(subject, file.c_str());
    }
};

TEST_F(HelpFrame, DirectivesAreHiddenOrShownAndLongLinesAreCut)
{
    // One line for each case of the reader: plain text, a comment to hide, an unknown directive, a
    // subtopic line that lacks its file name, and a line of 90 characters.
    write("a.hlp", "first line\n"
                   "/# -- a comment\n"
                   "/# note shown as text\n"
                   "/# subtopic two\n" +
                       std::string(90, 'y') + "\nlast");
    EXPECT_EQ(show("a.hlp", kEnd), 0);
    const std::string screen = text();
    EXPECT_NE(screen.find("Colours"), std::string::npos) << screen;
    EXPECT_NE(screen.find("first line"), std::string::npos);
    EXPECT_EQ(screen.find("a comment"), std::string::npos);
    EXPECT_NE(screen.find("/# note shown as text"), std::string::npos);
    // A subtopic line of two words declares nothing and is text.
    EXPECT_NE(screen.find("/# subtopic two"), std::string::npos);
    // The pair of checks pins the cut exactly: of the 90 letters a run of 78 is on the screen and
    // a run of 79 is not.
    EXPECT_NE(screen.find(std::string(78, 'y')), std::string::npos);
    EXPECT_EQ(screen.find(std::string(79, 'y')), std::string::npos) << screen;
    EXPECT_NE(screen.find("last"), std::string::npos);
    // The capital and the plural keep this from matching the "/# subtopic two" shown as text; what
    // must be absent is the menu item.
    EXPECT_EQ(screen.find("Subtopics"), std::string::npos);
}

TEST_F(HelpFrame, AFileFoundNowhereGivesAnEmptyFrameAndNullArgumentsShowNothing)
{
    EXPECT_EQ(show("missing.hlp", kEnd), 0);
    EXPECT_NE(text().find("No help is available on Colours"), std::string::npos) << text();
    // No keys are typed for these two calls, so they have to return 0 without opening a frame that
    // waits for input.
    EXPECT_EQ(ZRhelpfile(nullptr, "a.hlp"), 0);
    EXPECT_EQ(ZRhelpfile("Colours", nullptr), 0);
}

TEST_F(HelpFrame, ASubtopicIsShownAndPreviousGoesBack)
{
    // The quotes make the two words one subtopic name; the word after them is the file.
    write("top.hlp", "/# subtopic \"Red things\" red.hlp\nthe top text\n");
    write("red.hlp", "all about red\n");
    // The subtopic is chosen from the list; Previous on it goes back to
    // the first topic, which offers no Previous item.
    EXPECT_EQ(show("top.hlp", kMenu + "Subtopics\r" + kMenu + "Select\r" + kEnd), 0);
    // text() is read after the help has ended and still gives the last screen drawn, here the
    // subtopic's.
    EXPECT_NE(text().find("all about red"), std::string::npos) << text();
    EXPECT_EQ(text().find("the top text"), std::string::npos);
    EXPECT_NE(text().find("Previous"), std::string::npos);
    EXPECT_EQ(show("top.hlp", kMenu + "Subtopics\r" + kMenu + "Select\r" + kPrevious + kEnd), 0);
    EXPECT_NE(text().find("the top text"), std::string::npos) << text();
}

TEST_F(HelpFrame, ThirtySubtopicsAreOfferedAndTheThirtyFirstLineIsText)
{
    std::string file;
    // Writes t1 to t31, one directive more than the thirty that are accepted.
    for (int n = 1; n <= 31; ++n)
        file += "/# subtopic t" + std::to_string(n) + " f" + std::to_string(n) + ".hlp\n";
    write("many.hlp", file + "body\n");
    EXPECT_EQ(show("many.hlp", kEnd), 0);
    EXPECT_NE(text().find("/# subtopic t31 f31.hlp"), std::string::npos) << text();
    // The thirtieth directive was taken as a subtopic and so is hidden from the text, unlike the
    // thirty-first.
    EXPECT_EQ(text().find("t30"), std::string::npos);
    EXPECT_NE(text().find("Subtopics"), std::string::npos);
}

TEST_F(HelpFrame, PagingItemsExistOnlyWhenTheTextIsLongerThanTheTable)
{
    // The table shows 24 - 5 rows.
    auto lines = [](int count) {
        std::string text;
        for (int n = 1; n <= count; ++n)
            text += "line " + std::to_string(n) + "\n";
        return text;
    };
    // Exactly as many lines as the table has rows, 24 - 5 = 19, the longest text that still needs
    // no paging.
    write("fits.hlp", lines(19));
    EXPECT_EQ(show("fits.hlp", kEnd), 0);
    EXPECT_EQ(text().find("NextPage"), std::string::npos) << text();
    write("long.hlp", lines(40));
    EXPECT_EQ(show("long.hlp", kMenu + "NextPage\r" + kEnd), 0);
    EXPECT_NE(text().find("NextPage"), std::string::npos) << text();
    EXPECT_NE(text().find("line 37"), std::string::npos) << text();
    EXPECT_EQ(text().find("line 3 "), std::string::npos);
}

TEST_F(HelpFrame, LongNamesAndSubjectsAreCut)
{
    const std::string directory(200, 'd');
    std::filesystem::create_directory(directory);
    // 200 + 1 + 60 = 261. The path is split between a directory and a file because many file
    // systems allow no more than 255 characters in one name.
    const std::string name = directory + "/" + std::string(60, 'f');   // 261 characters
    write(name, "found through the first 261 characters\n");
    const std::string subject = std::string(70, 's') + std::string(30, 't');
    // The name passed has 261 + 39 = 300 characters and names no file as it stands; the file is
    // found only if the name is cut to its first 261.
    EXPECT_EQ(show(name + std::string(39, 'z'), kEnd, subject.c_str()), 0);
    EXPECT_NE(text().find("found through the first 261"), std::string::npos) << text();
    EXPECT_NE(text().find(std::string(70, 's')), std::string::npos);
    // Looks for two t's in a row, since a single one occurs in the text itself. Any pair would
    // come from the subject's 30 t's, which start after the 70 that are kept.
    EXPECT_EQ(text().find('t' + std::string(1, 't')), std::string::npos);
}

TEST_F(HelpFrame, ABareSubtopicNameIsFoundInTheFirstFilesDirectory)
{
    std::filesystem::create_directory("sub");
    write("sub/top.hlp", "/# subtopic Red red.hlp\ntop\n");
    // The test puts red.hlp only under "sub", while the directive gives the bare name, so it is
    // found through the directory of top.hlp.
    write("sub/red.hlp", "red beside the first file\n");
    EXPECT_EQ(show("sub/top.hlp", kMenu + "Subtopics\r" + kMenu + "Select\r" + kEnd), 0);
    EXPECT_NE(text().find("red beside the first file"), std::string::npos) << text();
}

TEST_F(HelpFrame, TheEditItemExistsOnlyWhenAskedFor)
{
    write("e.hlp", "text\n");
    EXPECT_EQ(show("e.hlp", kEnd), 0);
    EXPECT_EQ(text().find("Edit"), std::string::npos) << text();
    // Set after the first showing, so that the same file is seen once without the variable and
    // once with it.
    terminal_test::ScopedVariable editing{"ZR_HELP_EDIT", "1"};
    EXPECT_EQ(show("e.hlp", kEnd), 0);
    EXPECT_NE(text().find("Edit"), std::string::npos) << text();
}

TEST_F(HelpFrame, ToolsNameOnlyPlainFilesOfTheHelpDirectory)
{
    reported.clear();
    UG_ERR_FUNCTION saved = ZRugefa_err_function;
    // The checks up to the restoring line are EXPECT and not ASSERT, so a failed one still lets
    // the test put the old function back.
    ZRugefa_err_function = record_error;
    EXPECT_EQ(FEfehelp("../x", "Subject", 6), 0);
    EXPECT_EQ(FEfehelp("dir/x.hlp", "Subject", 6), 0);
    ZRugefa_err_function = saved;
    // Both names point outside the plain help directory, one upwards and one into a subdirectory,
    // and each must have given one report.
    EXPECT_EQ(reported.size(), 2u);
    terminal_test::ScopedVariable directory{"ZR_HELPDIR", std::filesystem::current_path().c_str()};
    write("tool.hlp", "help of a tool\n");
    type(kEnd);
    FEhelp("tool.hlp", "Tool");
    EXPECT_NE(text().find("help of a tool"), std::string::npos) << text();
}

}  // namespace

namespace {

// The sequences of the terminal keys that HelpKeys maps to frs keys 3 and 9.
const std::string kPF3 = "\033OR";
const std::string kPF9 = "\033[20~";

// The mapping and label of each command and menu item the frame lends the
// scroll keys to.
std::vector<std::string> bindings()
{
    std::vector<std::string> found;
    for (int32_t object : {2017, 2018, 3000, 3001, 3002, 3003, 3004})
        for (int32_t attribute : {FRS_ATTR_MAP, FRS_ATTR_LABEL}) {
            // Cleared anew for each inquiry, so a binding that cannot be read is recorded as empty
            // instead of repeating the one before.
            char text[64] = "";
            if (ZRiqset(FRS_OBJ_FRS, 0, nullptr, nullptr, nullptr) != 0)
                ZRiqfsio(nullptr, 1, 32, 60, text, attribute, nullptr, object);
            // Added even when the inquiry failed. The list thus has 7 x 2 = 14 entries in a fixed
            // order, and two lists can be compared as a whole.
            found.emplace_back(text);
        }
    return found;
}

class HelpKeys : public HelpFrame {
protected:
    void SetUp() override
    {
        HelpFrame::SetUp();
        // Frs key 1 goes on PF2, because the tests already use PF1 as the menu key.
        FTsetmap(FK_CODE_FRSKEY(1), FRS_KEY_PF_BASE + 2);
        FTsetmap(FK_CODE_FRSKEY(3), FRS_KEY_PF_BASE + 3);
        FTsetmap(FK_CODE_FRSKEY(9), FRS_KEY_PF_BASE + 9);
    }

    static std::string lines(int count)
    {
        std::string text;
        for (int n = 1; n <= count; ++n)
            text += "line " + std::to_string(n) + "\n";
        return text;
    }
};

TEST_F(HelpKeys, FrameNamesComeFromOneCounter)
{
    write("one.hlp", "one topic\n");
    terminal_test::ScopedVariable directory{"ZR_HELPDIR", std::filesystem::current_path().c_str()};
    // The form each ended last.
    std::vector<std::string> forms_shown;
    // Queues one way out for each of the three calls below.
    type(kEnd + kEnd + kEnd);
    EXPECT_EQ(FEhframe("one.hlp", "One", 1, nullptr, nullptr, nullptr, 0), 1);
    forms_shown.emplace_back(ZRFRpfnPrevFormName);
    EXPECT_EQ(FEhframe("one.hlp", "One", 1, nullptr, nullptr, nullptr, 0), 1);
    forms_shown.emplace_back(ZRFRpfnPrevFormName);
    EXPECT_EQ(FEhhelp("one.hlp", "One"), 0);
    forms_shown.emplace_back(ZRFRpfnPrevFormName);
    // An ASSERT, since the number is read from the seventh character on and a name with another
    // beginning would make std::stoi throw or mislead.
    ASSERT_EQ(forms_shown[0].rfind("hframe", 0), 0u) << forms_shown[0];
    // Earlier tests in the same process may have used up numbers, so the later names are compared
    // with the first: after hframe7 come hframe8 and h2frame9.
    const int first = std::stoi(forms_shown[0].substr(6));
    EXPECT_EQ(forms_shown[1], "hframe" + std::to_string(first + 1));
    EXPECT_EQ(forms_shown[2], "h2frame" + std::to_string(first + 2));
    // Each pass deleted its form.
    for (const std::string &name : forms_shown)
        EXPECT_EQ(RTfindfrm(name.c_str()), nullptr) << name;
}

TEST_F(HelpKeys, FrsKeyNineOnTheFirstTopicEndsTheHelp)
{
    write("top.hlp", "/# subtopic Red red.hlp\nthe top text\n");
    write("red.hlp", "all about red\n");
    // No kEnd follows, so the key alone has to end the help.
    EXPECT_EQ(show("top.hlp", kPF9), 0);
    // From a subtopic it goes back first.
    EXPECT_EQ(show("top.hlp", kMenu + "Subtopics\r" + kMenu + "Select\r" + kPF9 + kPF9), 0);
    EXPECT_NE(text().find("the top text"), std::string::npos) << text();
}

TEST_F(HelpKeys, TheHistoryKeepsTheLastTenTopics)
{
    // A chain of files: t0 offers t1 as its one subtopic, t1 offers t2, and so on to t10, which
    // offers none.
    for (int n = 0; n < 10; ++n)
        write("t" + std::to_string(n) + ".hlp",
              "/# subtopic s" + std::to_string(n + 1) + " t" + std::to_string(n + 1) + ".hlp\ntopic " +
                  std::to_string(n) + " text\n");
    write("t10.hlp", "topic 10 text\n");
    std::string down;
    for (int n = 0; n < 10; ++n)
        down += kMenu + "Subtopics\r" + kMenu + "Select\r";
    std::string back;
    for (int n = 0; n < 9; ++n)
        back += kPF9;
    // Ten levels down, nine steps back reach the second topic: the first
    // was forgotten.
    EXPECT_EQ(show("t0.hlp", down + back + kEnd), 0);
    // Nine steps back from topic 10 arrive at topic 1. Topics 1 to 10 are the ten that are kept.
    EXPECT_NE(text().find("topic 1 text"), std::string::npos) << text();
    // One more step back ends the help.
    EXPECT_EQ(show("t0.hlp", down + back + kPF9), 0);
    // The tenth step back finds no earlier topic, so topic 1 remains the last screen.
    EXPECT_NE(text().find("topic 1 text"), std::string::npos) << text();
    EXPECT_EQ(text().find("topic 0 text"), std::string::npos);
}

TEST_F(HelpKeys, AnEditShowsTheEditedTextAndAFailingEditorIsReported)
{
    write("e.hlp", "before the edit\n");
    // Overwrites the file named by its first argument, the way an editor saves. The doubled
    // backslash leaves the newline for the shell's printf to make.
    write("edit.sh", "#!/bin/sh\nprintf 'after the edit\\n' > \"$1\"\n");
    write("fail.sh", "#!/bin/sh\nexit 3\n");
    // The scripts are run as programs, so they need the owner's execute permission, which a newly
    // written file does not have.
    for (const char *script : {"edit.sh", "fail.sh"})
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    terminal_test::ScopedVariable editing{"ZR_HELP_EDIT", "1"};
    terminal_test::ScopedVariable visual{"VISUAL", ""};
    {
        terminal_test::ScopedVariable editor{"EDITOR", (std::filesystem::current_path() / "edit.sh").c_str()};
        EXPECT_EQ(show("e.hlp", kMenu + "Edit\r" + kEnd), 0);
        EXPECT_NE(text().find("after the edit"), std::string::npos) << text();
    }
    terminal_test::ScopedVariable editor{"EDITOR", (std::filesystem::current_path() / "fail.sh").c_str()};
    EXPECT_EQ(show("e.hlp", kMenu + "Edit\r" + kEnd), 0);
    EXPECT_NE(text().find("could not be edited"), std::string::npos) << text();
    // The file still holds the text of the first edit, so its absence here shows that the report
    // has taken the place of the text.
    EXPECT_EQ(text().find("after the edit"), std::string::npos);
}

TEST_F(HelpKeys, TheScrollKeysPageAndTheirBindingsComeBackOnEveryWayOut)
{
    write("long.hlp", lines(40));
    terminal_test::ScopedVariable directory{"ZR_HELPDIR", std::filesystem::current_path().c_str()};
    write("helpfrm.hlp", "help on the frame\n");
    // Taken before any frame is shown; every way out below is compared with this list.
    const std::vector<std::string> before = bindings();
    // Scroll-up selects the next page, scroll-down the page before.
    EXPECT_EQ(show("long.hlp", "\006" + kEnd), 0);
    EXPECT_NE(text().find("line 37"), std::string::npos) << text();
    EXPECT_EQ(bindings(), before);
    EXPECT_EQ(show("long.hlp", "\006\002" + kEnd), 0);
    EXPECT_NE(text().find("xline 1 "), std::string::npos) << text();
    EXPECT_EQ(bindings(), before);
    // Out through frs key 9, and through the plain frame of help on the frame.
    EXPECT_EQ(show("long.hlp", kPF9), 0);
    EXPECT_EQ(bindings(), before);
    // Frs key 1 opens the nested help, PF3 closes it, and the scroll key must then still page: the
    // frame has to lend its keys again on return.
    EXPECT_EQ(show("long.hlp", "\033OQ" + kPF3 + "\006" + kEnd), 0);
    EXPECT_NE(text().find("line 37"), std::string::npos) << text();
    EXPECT_EQ(bindings(), before);
    // And through the key listing, which lends them for its own paging.
    EXPECT_EQ(show("long.hlp", kMenu + "Keys\r" + kMenu + "End\r" + "\006" + kEnd), 0);
    // The listing puts back what it found, which here are the frame's lent keys, so the scroll key
    // still turns the page.
    EXPECT_NE(text().find("line 37"), std::string::npos) << text();
    EXPECT_EQ(bindings(), before);
}

}  // namespace
