// Starting another tool: the child gets the database, the hand-over flag
// and the caller's values each as one argument, whatever they hold; a
// failing child is asked about, one that cannot start or is killed is
// reported, and in every case the forms get the terminal back, repainted,
// with the keypad (or a workstation's function-key mode) set for them.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/tests/support/session_for_test.h"
#include "embed_session.h"
#include "fe_catalog.h"
#include "fe_tools.h"
#include "fe_workstation.h"
#include "recorded_errors.h"
#include "runtime/tests/runtime_fixture.h"
#include "workstation_peer.h"

namespace {

// What a started tool does, and what FEspawn answers.
struct Outcome {
    const char *what;
    const char *program;
    const char *status;   // ZRCHILD_STATUS, or null
    const char *signal;   // ZRCHILD_SIGNAL, or null
    int32_t count;
    int32_t result;
};
const Outcome kOutcomes[] = {
    {"exits with 0", "zrchild", nullptr, nullptr, 0, 0},
    {"fails", "zrchild", "3", nullptr, 0, 1},
    {"cannot be found", "nosuchtool", nullptr, nullptr, 0, FE_SPAWN_NOT_STARTED},
    {"is given too many values", "zrchild", nullptr, nullptr, FE_SPAWN_ARGUMENTS + 1, FE_SPAWN_NOT_STARTED},
    {"is killed", "zrchild", nullptr, "9", 0, FE_SPAWN_SIGNALLED + 9},
    // The terminal is handed over again: the killed child's start put it
    // back.
    {"exits with 0 after all that", "zrchild", nullptr, nullptr, 0, 0},
};

class StartingTools : public runtime_test::FormsRunning {
protected:
    void SetUp() override
    {
        FormsRunning::SetUp();
        ASSERT_EQ(ZRforms(3), 1);
        ASSERT_EQ(ZRaddform(two_and_one("main", 6, 30)), 1);
        ASSERT_EQ(ZRdispfrm("main", "update"), 1);
        ASSERT_EQ(ZRredisp(), 1);
        log_ = scratch_.path() / "child.log";
        ::setenv("ZRCHILD_LOG", log_.c_str(), 1);
        // The stand-in session has no catalogs: the session record is
        // given its answers, and the error of asking for them is dropped.
        fake_embedrt::open_session();
        {
            RecordedErrors catalogs_missing;
            set_product_session_for_test();
        }
        FEsetdbname("shop");
    }

    void TearDown() override
    {
        for (const char *name : {"ZRCHILD_LOG", "ZRCHILD_STATUS", "ZRCHILD_SIGNAL"})
            ::unsetenv(name);
        FEsetdbname(nullptr);
        fake_embedrt::drop_session();
        FormsRunning::TearDown();
    }

    // Starts the tool of `outcome`, its failure question answered, and
    // checks FEspawn's answer.
    static void start_tool(const Outcome &outcome)
    {
        RecordedErrors errors;
        for (const auto &[name, value] :
             {std::pair{"ZRCHILD_STATUS", outcome.status}, std::pair{"ZRCHILD_SIGNAL", outcome.signal}})
            value != nullptr ? ::setenv(name, value, 1) : ::unsetenv(name);
        if (outcome.status != nullptr)
            type("\r");
        const char *values[FE_SPAWN_ARGUMENTS + 1] = {};
        EXPECT_EQ(FEspawn(outcome.program, "", outcome.count, values), outcome.result) << outcome.what;
    }

    std::string child_log() const
    {
        std::ifstream in(log_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    key_test::ScratchDirectory scratch_;
    std::filesystem::path log_;
};

TEST_F(StartingTools, EachValueIsOneArgumentAndTheFormComesBack)
{
    RecordedErrors errors;
    const char *values[] = {"t,1", "a = b \"c\""};
    EXPECT_EQ(FEspawn("zrchild", "table = %S, where = %S", 2, values), 0);
    EXPECT_EQ(child_log(), "database=shop\nedral=-Xsaved1\ntable=t,1\nwhere=a = b \"c\"\n");
    EXPECT_TRUE(error_codes_shown().empty());
    // Resumed: the form is painted again.
    ASSERT_EQ(ZRredisp(), 1);
    EXPECT_NE(text().find("Name"), std::string::npos) << text();

    EXPECT_EQ(FEspawn("zrchild", "", 0, nullptr), 0);
    EXPECT_EQ(child_log(), "database=shop\nedral=-Xsaved1\n");
}

// With C strings blank-padded the reply fills its whole length: the
// terminator must still fall inside the buffer.
TEST_F(StartingTools, APaddedReplyToTheFailureQuestionStaysInItsBuffer)
{
    ::setenv("ZRCHILD_STATUS", "3", 1);
    ZRlbqcb->lq_flags |= ZR_SF_BLANK_PAD;
    type("x\r");
    EXPECT_EQ(FEspawn("zrchild", "", 0, nullptr), 1);
    ZRlbqcb->lq_flags &= ~ZR_SF_BLANK_PAD;
}

TEST_F(StartingTools, FailuresAreReportedAndCounted)
{
    RecordedErrors errors;
    // A child that fails: the question waits for a reply.
    ::setenv("ZRCHILD_STATUS", "3", 1);
    type("\r");
    EXPECT_EQ(FEspawn("zrchild", "", 0, nullptr), 1);
    // The question was put (the screen has been repainted since).
    EXPECT_NE(sent().find("The program ended with an error"), std::string::npos);
    EXPECT_TRUE(error_codes_shown().empty());
    ::unsetenv("ZRCHILD_STATUS");

    EXPECT_EQ(FEspawn("nosuchtool", "", 0, nullptr), FE_SPAWN_NOT_STARTED);
    ASSERT_EQ(errors_shown.size(), 1u);
    EXPECT_NE(errors_shown[0].find("E_UT0018"), std::string::npos);
    EXPECT_NE(errors_shown[0].find("'nosuchtool'"), std::string::npos) << errors_shown[0];
    errors_shown.clear();
    // A name that would reach another directory does not run either.
    EXPECT_EQ(FEspawn("../bin/zrchild", "", 0, nullptr), FE_SPAWN_NOT_STARTED);
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{"E_UT0018"});
    // More values than the record holds: nothing runs.
    EXPECT_EQ(FEspawn("zrchild", "", FE_SPAWN_ARGUMENTS + 1, nullptr), FE_SPAWN_NOT_STARTED);
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{"E_UT0018"});

    ::setenv("ZRCHILD_SIGNAL", "9", 1);
    EXPECT_EQ(FEspawn("zrchild", "", 0, nullptr), FE_SPAWN_SIGNALLED + 9);
    ASSERT_EQ(errors_shown.size(), 1u);
    EXPECT_NE(errors_shown[0].find("E_UT0042"), std::string::npos);
    EXPECT_NE(errors_shown[0].find("zrchild: was ended by signal 9 (Killed)"), std::string::npos)
        << errors_shown[0];
}

TEST_F(StartingTools, TheTerminalAndItsKeypadComeBackWhateverTheOutcome)
{
    // The entry's keypad strings and clear-screen string.
    const std::string keypad_on = "\x1b[?1h\x1b=";
    const std::string keypad_off = "\x1b[?1l\x1b>";
    const std::string clear = "\x1b[H\x1b[2J";
    for (const Outcome &c : kOutcomes) {
        const std::size_t mark = sent().size();
        start_tool(c);
        const std::string bytes = sent_since(mark);
        // The child gets the terminal with the keypad as it was before
        // the forms started; the forms get it back, cleared and repainted,
        // and the keypad in their mode is the last thing set.
        const std::size_t handed = bytes.find(keypad_off);
        ASSERT_NE(handed, std::string::npos) << c.what;
        const std::size_t repainted = bytes.find(clear, handed);
        EXPECT_NE(repainted, std::string::npos) << c.what;
        EXPECT_GT(bytes.rfind(keypad_on), bytes.rfind(keypad_off)) << c.what;
        EXPECT_GT(bytes.rfind(keypad_on), repainted) << c.what;
    }
}

TEST_F(StartingTools, OnAWorkstationTheFunctionKeyModeIsSetWhateverTheOutcome)
{
    // The forms again, on a workstation's line.
    ZRendforms();
    WorkstationPeer peer;
    use("zr-keys-qw");
    peer.attach();
    ASSERT_EQ(ZRforms(3), 1);
    ASSERT_EQ(ZRQWqws, 1);
    ASSERT_EQ(ZRaddform(two_and_one("desk", 6, 30)), 1);
    ASSERT_EQ(ZRdispfrm("desk", "update"), 1);
    ASSERT_EQ(ZRredisp(), 1);
    for (const Outcome &c : kOutcomes) {
        peer.clear();
        start_tool(c);
        ZRQWsbSoundBell();   // sends what waits in the batch
        // Suspended for the child, resumed, then told the forms' key mode.
        std::vector<std::string> handing;
        for (const std::string &message : peer.messages())
            if (message.starts_with("X012") || message.starts_with("X013") || message.starts_with("X028"))
                handing.push_back(message);
        EXPECT_EQ(handing, (std::vector<std::string>{"X012", "X013", "X0280"})) << c.what;
    }
}

TEST_F(StartingTools, InTestModeTheChildGetsTestFlagsAskedOfTheUser)
{
    RecordedErrors errors;
    std::filesystem::current_path(scratch_.path());
    ASSERT_EQ(FEtstbegin(nullptr, "rec.key", nullptr), 0);
    const char *values[] = {"t"};
    // The input, output and frames files, asked on the prompt line.
    type("in.key\rout.txt\rframes.txt\r");
    EXPECT_EQ(FEspawn("zrchild", "table = %S", 1, values), 0);
    EXPECT_EQ(child_log(), "database=shop\nedral=-Xsaved1\ntestflags=-Iin.key\ntable=t\n");
    // The printing programs are not asked for test flags and get empty ones
    // (the build root's report is the test child too): no keys are read.
    key_test::ends_input([] { EXPECT_EQ(FEspawn("report", "", 0, nullptr), 0); });
    EXPECT_EQ(child_log(), "database=shop\nedral=-Xsaved1\ntestflags=\n");
    EXPECT_EQ(FEtstend(), 0);
}

}  // namespace
