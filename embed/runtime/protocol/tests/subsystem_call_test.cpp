// CALL against the stand-in server: a program of the installation gets its
// parameters as arguments, with the connection handed over after a
// database parameter, takes the association over and leaves it to the
// caller, whose next statement works; CALL system runs its command line;
// and the calls that cannot or must not run report 38100 with E_LQ0030, or
// E_LQ00D5 under a session hook, without running anything.
#include "server_program_fixture.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

#include "embed_errors.h"
#include "embed_protocol.h"
#include "embed_session.h"
#include "embed_statements.h"

namespace {

namespace fs = std::filesystem;

int32_t refuse_everything(int32_t, int32_t, intptr_t, intptr_t, void *, intptr_t) { return 1; }

int forms_end_calls[2];
void count_forms_end(int32_t leaving) { ++forms_end_calls[leaving != 0 ? 1 : 0]; }

class SubsystemCall : public ServerProgram {
protected:
    // An installation root of the test's own: the build root's files and
    // zrtestutil, and "record", which writes its arguments one a line.
    void SetUp() override
    {
        ServerProgram::SetUp();
        root_ = scratch() / "root";
        fs::create_directories(root_ / "bin");
        fs::create_symlink(fs::path(ZR_BUILD_ROOT) / "files", root_ / "files");
        fs::create_symlink(fs::path(ZR_BUILD_ROOT) / "bin" / "zrtestutil", root_ / "bin" / "zrtestutil");
        const fs::path record = root_ / "bin" / "record";
        std::ofstream(record) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \""
                              << recorded_file().string() << "\"\n";
        fs::permissions(record, fs::perms::owner_all);
        environment_.set("ZR_INSTALLATION", root_.c_str());
    }

    void TearDown() override
    {
        ZRglbcb->lg_session_hook = nullptr;
        ZRLIBQgdata->gd_forms_active = 0;
        ZRLIBQgdata->gd_forms_end = nullptr;
        ServerProgram::TearDown();
    }

    fs::path recorded_file() const { return scratch() / "recorded"; }

    // Whether the session's association is closed on exec, so that no
    // program the caller starts later inherits it.
    static bool association_closed_on_exec()
    {
        const int flags = ::fcntl(ZRlbqcb->lq_cgc->cg_assoc_id, F_GETFD);
        return flags >= 0 && (flags & FD_CLOEXEC) != 0;
    }

    // The arguments "record" got, or "(not run)".
    std::string recorded() const
    {
        std::ifstream in(recorded_file());
        if (!in)
            return "(not run)";
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // A CALL as generated code makes it: op 0, op 1 for each parameter,
    // op 2.
    void call(const char *program, const std::vector<std::pair<const char *, const char *>> &parameters)
    {
        ZRsqInit(&sqlca_);
        ZRutsys(0, program, nullptr);
        for (const auto &[name, value] : parameters)
            ZRutsys(1, name, value);
        ZRutsys(2, nullptr, nullptr);
    }

    void expect_call_failed(const char *program)
    {
        EXPECT_EQ(sqlca_.sqlcode, -ZR_GE_CONNECTION);
        EXPECT_EQ(ZRlbqcb->lq_error.err_other, E_LQ0030_CALL_FAILED) << message_text();
        EXPECT_NE(message_text().find("E_LQ0030"), std::string::npos) << message_text();
        EXPECT_NE(message_text().find(program), std::string::npos) << message_text();
    }

    fs::path root_;
};

TEST_F(SubsystemCall, TheChildTakesTheConnectionOverAndLeavesItToTheCaller)
{
    connect("db");
    sql("create table calls (n integer)");
    sql("commit");
    call("zrtestutil", {{"database", "db"}, {"statement", "insert into calls values (7)"}});
    EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();
    EXPECT_NE(ZRglbcb->lg_options & ZR_OPT_HANDED_OVER, 0);
    EXPECT_TRUE(association_closed_on_exec());
    sql("commit");
    ASSERT_EQ(sqlca_.sqlcode, 0) << message_text();
    const std::vector<dbserver_testing::DatabaseRow> rows =
        dbserver_testing::database_rows(server().database_file("db"), "select n from calls");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "7");
}

TEST_F(SubsystemCall, ParametersBecomeArgumentsWithTheConnectionAfterTheDatabase)
{
    connect("db");
    call("record", {{"database", "db"}, {"flags", "-x"}});
    EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();
    EXPECT_TRUE(std::regex_match(recorded(), std::regex("database=db\nedral=[0-9a-f]{32}\nflags=-x\n")))
        << recorded();
    sql("select 1");   // the association is back in step
    EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();

    // Values as given (trailing blanks trimmed), a database name that no
    // connection can be handed with (the save reports it, the program runs
    // without), and an eleventh parameter that is ignored.
    call("record", {{"database", "d,b"}, {"a", "x; $(id)  "}, {"b", ""}, {"c", "3"}, {"d", "4"},
                    {"e", "5"}, {"f", "6"}, {"g", "7"}, {"h", "8"}, {"i", "9"}, {"k", "11"}});
    EXPECT_NE(message_text().find("E_LC0012"), std::string::npos) << message_text();
    EXPECT_EQ(recorded(), "database=d,b\na=x; $(id)\nb=\nc=3\nd=4\ne=5\nf=6\ng=7\nh=8\ni=9\n");
}

TEST_F(SubsystemCall, AConnectionNoChildTookOverIsTakenBack)
{
    const fs::path temporary = scratch() / "tmp";
    fs::create_directories(temporary);
    environment_.set("TMPDIR", temporary.c_str());
    const fs::path saved = temporary / ("commsvc-" + std::to_string(::geteuid()));
    connect("db");
    // A program that is not found, a call refused after the hand-over, one
    // that a session hook keeps and the next call drops, and a program that
    // runs without restoring: no hand-over file stays behind.
    call("nosuchprog", {{"database", "db"}});
    expect_call_failed("nosuchprog");
    EXPECT_TRUE(association_closed_on_exec());
    call("record", {{"database", "db"}, {"a=b", "1"}});
    expect_call_failed("record");
    EXPECT_EQ(recorded(), "(not run)");
    EXPECT_TRUE(association_closed_on_exec());
    ZRglbcb->lg_session_hook = refuse_everything;
    call("record", {{"database", "db"}});
    ZRglbcb->lg_session_hook = nullptr;
    call("record", {{"database", "db"}});
    EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();
    EXPECT_NE(recorded().find("edral="), std::string::npos) << recorded();
    EXPECT_TRUE(association_closed_on_exec());
    ASSERT_TRUE(fs::is_directory(saved));
    EXPECT_TRUE(fs::is_empty(saved));
    sql("select 1");
    EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();
}

TEST_F(SubsystemCall, CallSystemRunsItsCommandLine)
{
    const std::string made = (scratch() / "made").string();
    call("SYSTEM", {{"command", ("touch " + made).c_str()}});
    EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();
    EXPECT_TRUE(fs::exists(made));

    call("system", {{"command", ""}});   // nothing to run, nothing to report
    EXPECT_EQ(sqlca_.sqlcode, 0);
    call("system", {{"other", "exit 3"}, {"command", "exit 3"}});   // only the first counts
    EXPECT_EQ(sqlca_.sqlcode, 0);
    call("system", {{"command", "exit 3"}});
    expect_call_failed("system");
}

TEST_F(SubsystemCall, CallsThatCannotOrMustNotRunReportWithoutRunning)
{
    const std::string long_name(31, 'r');
    const struct {
        const char *what;
        std::function<void()> steps;
        const char *program;
    } cases[] = {
        {"not found", [&] { call("nosuchprog", {{"database", "db"}}); }, "nosuchprog"},
        {"a parameter before the call",
         [&] {
             ZRsqInit(&sqlca_);
             ZRutsys(1, "a", "1");
             ZRutsys(2, nullptr, nullptr);
         },
         ""},
        {"a name holding %", [&] { call("record", {{"a%S", "1"}}); }, "record"},
        {"a name holding =", [&] { call("record", {{"a=b", "1"}}); }, "record"},
        {"a program name over 30", [&] { call(long_name.c_str(), {}); }, "rrrrrrrr"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.steps();
        expect_call_failed(c.program);
        EXPECT_EQ(recorded(), "(not run)");
    }
}

TEST_F(SubsystemCall, UnderASessionHookTheCallIsRefusedAndKept)
{
    ZRLIBQgdata->gd_forms_active = 1;
    ZRLIBQgdata->gd_forms_end = count_forms_end;
    ZRglbcb->lg_session_hook = refuse_everything;
    call("record", {{"a", "1"}});
    EXPECT_EQ(sqlca_.sqlcode, -ZR_GE_CONNECTION);
    EXPECT_EQ(ZRlbqcb->lq_error.err_other, E_LQ00D5_HOOK_REFUSES);
    EXPECT_EQ(recorded(), "(not run)");
    ZRglbcb->lg_session_hook = nullptr;

    // The call kept its state: op 2 alone runs it, between the forms end
    // hook's calls.
    forms_end_calls[0] = forms_end_calls[1] = 0;
    ZRsqInit(&sqlca_);
    ZRutsys(2, nullptr, nullptr);
    EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();
    EXPECT_EQ(recorded(), "a=1\n");
    EXPECT_EQ(forms_end_calls[1], 1);
    EXPECT_EQ(forms_end_calls[0], 1);
}

}  // namespace
