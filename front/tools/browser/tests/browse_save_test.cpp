// Saving and printing a browse session's output on the fake terminal:
// a new file is created and an existing one appended to; a name in a
// directory that cannot be written is refused and the pop-up stays; the
// output produced so far or all of it; everything after moving to the top,
// with the view reading on afterwards; the time stamp; printing with the
// default printer, and a print into an existing file only once the user
// confirms it; a pop-up the form file lacks. Each save pauses 2 seconds
// after its message.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "browser_fixture.h"
#include "fe_keys.h"
#include "tools/browser/browser.h"

namespace {

using browser_test::Browsing;
using browser_test::line_text;
using terminal_test::ScopedVariable;

constexpr int32_t kControlT = 0x14 - 1;   // key-map entries of control-T and -Y
constexpr int32_t kControlY = 0x19 - 1;
const std::string kOk = "\024";         // frs key 4
const std::string kCancel = "\031";     // frs key 9
const std::string kSoFar = "\033OPPartial\r";

std::vector<std::string> lines_in(const std::string &path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The more-output routine: 10 lines a call until `last`.
struct Producer {
    int32_t next = 1;
    int32_t last = 0;
};

// The errors reported while a test runs, in place of the error box.
std::vector<std::string> reported;
int32_t record_error(const char *, const char *text)
{
    reported.emplace_back(text);
    return 0;
}

int32_t produce(BCB *bcb, char *, int32_t, void *argument, int32_t *count)
{
    auto *producer = static_cast<Producer *>(argument);
    int32_t added = 0;
    for (; added < 10 && producer->next <= producer->last; ++added)
        ZRUFadd_AddRec(bcb, line_text(producer->next++, 20).c_str(), 1);
    if (producer->next > producer->last)
        bcb->output_complete = 1;
    *count = added > 0 ? added : -1;
    return added > 0 ? 0 : -1;
}

class BrowseSave : public Browsing {
protected:
    void SetUp() override
    {
        Browsing::SetUp();
        saved_[0] = keymap[kControlT];
        saved_[1] = keymap[kControlY];
        keymap[kControlT].code = FK_CODE_FRSKEY(4);
        keymap[kControlY].code = FK_CODE_FRSKEY(9);
        reported.clear();
        zrugfrs_setting(ZRugmfa_msg_function, record_error);
    }

    void TearDown() override
    {
        keymap[kControlT] = saved_[0];
        keymap[kControlY] = saved_[1];
        Browsing::TearDown();
    }

    BCB *filled(int32_t count, int32_t length = 20)
    {
        BCB *bcb = block();
        for (int32_t n = 1; n <= count; ++n)
            ZRUFadd_AddRec(bcb, line_text(n, length).c_str(), 1);
        return bcb;
    }

    // Saves (or prints) with `keys` typed into the pop-up: its result.
    static int32_t save(BCB *bcb, const std::string &keys, int32_t tofile = 1, void *argument = nullptr)
    {
        type(keys);
        return zrufBrSave(bcb, tofile, 1, 1, "Print the output", "Save the output", argument);
    }

    static std::vector<std::string> numbered(int32_t first, int32_t last, int32_t length = 20)
    {
        std::vector<std::string> lines;
        for (int32_t n = first; n <= last; ++n)
            lines.push_back(line_text(n, length));
        return lines;
    }

    KEYMAPENT saved_[2]{};
};

TEST_F(BrowseSave, SavingCreatesANewFileAndAppendsToAnExistingOne)
{
    BCB *bcb = filled(30);
    EXPECT_EQ(save(bcb, "new.txt" + kOk), 0);
    EXPECT_NE(text().find("Writing the output into the new file 'new.txt'"), std::string::npos) << text();
    EXPECT_EQ(lines_in("new.txt"), numbered(1, 30));
    std::ofstream("old.txt") << "kept\n";
    EXPECT_EQ(save(bcb, "old.txt" + kOk), 0);
    EXPECT_NE(text().find("Adding the output at the end of the file 'old.txt'"), std::string::npos);
    std::vector<std::string> expected{"kept"};
    for (const std::string &line : numbered(1, 30))
        expected.push_back(line);
    EXPECT_EQ(lines_in("old.txt"), expected);
}

TEST_F(BrowseSave, ANameInADirectoryThatCannotBeWrittenIsRefusedAndThePopupStays)
{
    BCB *bcb = filled(5);
    EXPECT_EQ(save(bcb, "nowhere/out.txt" + kOk + kCancel), 0);
    // The refusal was shown; the pop-up stayed with the name as typed
    // until it was cancelled, and nothing was made.
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find("(E_FE0058)"), std::string::npos) << reported[0];
    EXPECT_NE(text().find("File name:  nowhere/out.txt"), std::string::npos) << text();
    EXPECT_FALSE(std::filesystem::exists("nowhere"));
}

TEST_F(BrowseSave, TheOutputSoFarOrAllOfItAfterFetchingTheRest)
{
    Producer producer{11, 100};
    BCB *bcb = filled(10);
    bcb->output_complete = 0;
    bcb->more_output = produce;
    EXPECT_EQ(save(bcb, "part.txt" + kSoFar, 1, &producer), 0);
    EXPECT_EQ(lines_in("part.txt"), numbered(1, 10));
    EXPECT_EQ(save(bcb, "all.txt" + kOk, 1, &producer), 0);
    EXPECT_EQ(lines_in("all.txt"), numbered(1, 100));
    EXPECT_EQ(bcb->output_complete, 1);
}

TEST_F(BrowseSave, AfterTheTopEveryRecordIsSavedAndTheViewReadsOn)
{
    BCB *bcb = filled(3000, 100);
    fe::browser::move_to_top(bcb);
    const int32_t newest = bcb->newest_number;
    ASSERT_LT(newest, 3000);
    EXPECT_EQ(save(bcb, "top.txt" + kOk), 0);
    EXPECT_EQ(lines_in("top.txt"), numbered(1, 3000, 100));
    ASSERT_EQ(ZRUFmro_MoreOutput(bcb, 5, nullptr), 1);
    EXPECT_EQ(bcb->newest_number, newest + 5);
    EXPECT_EQ(std::string(fe::browser::record_text(bcb->newest)), line_text(newest + 5, 100));
}

TEST_F(BrowseSave, WithTheStampFlagTheFileIsFramedByATimeStampAndARule)
{
    BCB *bcb = filled(3);
    bcb->stamp = 1;
    EXPECT_EQ(save(bcb, "stamped.txt" + kOk), 0);
    const std::vector<std::string> lines = lines_in("stamped.txt");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].rfind("___ ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[0].substr(lines[0].size() - 4), "____");
    EXPECT_EQ(lines[1], line_text(1, 20));
    EXPECT_EQ(lines[4], std::string(80, '_'));
}

TEST_F(BrowseSave, PrintingHandsTheFileToThePrintCommandAndAnUnconfirmedOverwritePrintsNothing)
{
    const std::string record = (scratch_.path() / "printed").string();
    const ScopedVariable command("TMZ_PRINT", RECPRINT_PROGRAM " -x");
    const ScopedVariable log("RECPRINT_LOG", record.c_str());
    BCB *bcb = filled(12);
    EXPECT_EQ(save(bcb, "\t\tprint.txt" + kOk, 0), 0);
    // The printer left at its default names none; one copy.
    std::ifstream in(record);
    std::stringstream recorded;
    recorded << in.rdbuf();
    EXPECT_EQ(recorded.str(), "-x\n-T\nprint.txt\nprint.txt\n");
    EXPECT_EQ(lines_in(record + ".file"), numbered(1, 12));
    // The file exists now: answered no, nothing is printed; answered yes,
    // it is written again and printed.
    std::filesystem::remove(record);
    ZRUFadd_AddRec(bcb, "one more", 1);
    EXPECT_EQ(save(bcb, "\t\tprint.txt" + kOk + "no\r", 0), 0);
    EXPECT_FALSE(std::filesystem::exists(record));
    EXPECT_EQ(lines_in("print.txt"), numbered(1, 12));
    EXPECT_EQ(save(bcb, "\t\tprint.txt" + kOk + "yes\r", 0), 0);
    EXPECT_TRUE(std::filesystem::exists(record));
    EXPECT_EQ(lines_in("print.txt").size(), 13u);
}

TEST_F(BrowseSave, APopupTheFormFileLacksIsReportedAndEndsTheBrowse)
{
    const std::string forms = (scratch_.path() / "other.fnx").string();
    std::ofstream(forms) << "";
    const ScopedVariable file("ZR_FORMFILE", forms.c_str());
    ZRUFlfiLocateFormInit = 0;
    BCB *bcb = filled(3);
    for (const int32_t tofile : {1, 0}) {
        reported.clear();
        EXPECT_EQ(zrufBrSave(bcb, tofile, 1, 1, "Print the output", "Save the output", nullptr), 1);
        ASSERT_FALSE(reported.empty());
        EXPECT_NE(reported.back().find("(E_FE0051)"), std::string::npos) << reported.back();
        EXPECT_NE(reported.back().find(tofile != 0 ? "uffile" : "ufprint"), std::string::npos) << reported.back();
    }
}

}  // namespace
