// The tool session against the stand-in server through the run time:
// opening on a product and on a gateway database with what goes to the
// server, the record's facts, closing, the clean-up at the end of a
// process, a child program that takes the session over, and further
// sessions.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "base/tests/child_process.h"
#include "catalog/tests/server/tool_session_fixture.h"
#include "fe_errors.h"

namespace {

// Sessions opened through FEtamris or ZRUISQLconnect are checked from two sides: the accessors and
// run-time items show what the client holds, and the server's log shows what was sent. The texts
// below are compared whole and in order with that log, so an extra, missing or swapped message
// fails a test. Where a call ends the process or prints its error, it runs in a child process that
// reports by exit status and output. The takeover tests start a separate program on the flag from
// ZRxflag while the parent's session stays open.
constexpr const char *kCapabilityQuery = "select cap_value, cap_capability from zrdbcapabilities";
constexpr const char *kConstantsQuery = "select user_name, dba_name from zrdbconstants";
constexpr const char *kAutocommitQuery = "select dbmsinfo('AUTOCOMMIT_STATE')";
constexpr const char *kAutocommitOn = "set AUTOCOMMIT on";
// What the dictionary check of TAMRIS 2 sends on a fresh database: the
// lookup of zr_dict_modules, then the client's needed and installed counts.
constexpr const char *kCheckLookup = "select resolve_table( ~V ,  ~V )";
// The missing blank in "count(*)from" and the blank after the last ~V belong to the expected text,
// because the log is compared character by character.
constexpr const char *kCheckNeeded = "select count(*)from zr_client_dep_mod where client_name= ~V and "
                                     "client_version= ~V ";
constexpr const char *kCheckInstalled =
    "select count(*)from zr_client_dep_mod, zr_dict_modules where client_name= ~V and client_version= ~V and "
    "zr_client_dep_mod.module_name=zr_dict_modules.module_name and "
    "zr_client_dep_mod.module_version=zr_dict_modules.module_version";

// What the child tool prints of the session it takes over from a parent
// of user fred on the product database.
constexpr const char *kChildFacts = "open 0\n"
                                    "session -2, language 2, levels 00605 00605 00605 00000\n"
                                    "user fred, DBA dba, owner $tamris, DBA flag 0\n"
                                    "handed over 1, autocommit 1\n"
                                    "closed\n";

// Runs the child tool with the database and flag; its standard output, or
// "failed" and its status.
std::string run_child(const std::string &database, const std::string &flag)
{
    // popen gives the line to a shell, so both arguments stand in single quotes to keep characters
    // such as $ as they are; neither may contain a single quote itself.
    const std::string command = std::string(TOOL_SESSION_CHILD) + " '" + database + "' '" + flag + "'";
    FILE *pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return "failed to start";
    std::string out;
    char chunk[512];
    // Reads until the child closes its end, so its whole output is in hand before pclose waits for
    // it.
    for (std::size_t count; (count = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        out.append(chunk, count);
    const int status = ::pclose(pipe);
    // The number is the wait status from pclose, which on Linux is 256 for an exit code of 1. The
    // output stays in front of it, so a failed comparison still shows how far the child came.
    return status == 0 ? out : out + "failed " + std::to_string(status);
}

TEST_F(ToolSessionServer, OpeningOnAProductDatabaseReadsItsFactsAndSwitchesAutocommitOn)
{
    ASSERT_EQ(FEtamris("db", "-ufred", nullptr), 0);
    // Item 11 is the number of the current session: -2 for the one FEtamris opens, the caller's
    // own number after ZRUISQLconnect, and 0 when there is none.
    EXPECT_EQ(item(11), -2);
    EXPECT_EQ(item(7), 1);
    const auto sent = sent_by_association();
    ASSERT_EQ(sent.size(), 1u);
    // The commit has to stand between the two catalog reads and the switch to autocommit, and the
    // dictionary check comes last.
    EXPECT_EQ(sent.begin()->second,
              (Sent{"REQUEST", "GCA_MD_ASSOC", kCapabilityQuery, kConstantsQuery, "GCA_COMMIT", kAutocommitOn,
                    kCheckLookup, kCheckNeeded, kCheckInstalled}));
    EXPECT_EQ(ZRUIdml(), UI_DML_SQL);
    EXPECT_EQ(ZRUIcase(), UI_LOWER_CASE);
    EXPECT_EQ(ZRUIdlmcase(), UI_LOWER_CASE);
    EXPECT_EQ(ZRUIdcn_tamris(), 1);
    EXPECT_STREQ(ZRUIisl_TamrisSQLLevel(), "00605");
    EXPECT_STREQ(ZRUIcsl_CommonSQLLevel(), "00605");
    EXPECT_STREQ(ZRUIscl_StdCatLevel(), "00605");
    const UI_DBDATA &record = *ZRUIdbdata();
    EXPECT_STREQ(record.ui_user, "fred");
    EXPECT_STREQ(record.ui_dba, "dba");
    EXPECT_STREQ(record.ui_system_owner, "$tamris");
    EXPECT_EQ(record.ui_is_dba, 0);
    EXPECT_EQ(FEinMST(), 0) << "autocommit is on";

    // A second capability read sends nothing.
    const std::size_t before = sent_by_association().begin()->second.size();
    EXPECT_EQ(ZRUIdci_initcap(), 0);
    EXPECT_EQ(sent_by_association().begin()->second.size(), before);

    // The record belongs to the session, so the reference taken above is not read after this call.
    FEtmz_exit();
    EXPECT_EQ(ZRUIcddCheckDBdata(), nullptr) << "the record went with the session";
    EXPECT_EQ(item(11), 0) << "no session is current";
}

TEST_F(ToolSessionServer, ClosingTwiceIsFatal)
{
    // The second close ends the process, so both run in a child. Status 3 means the session did
    // not open and 4 that the second close returned; neither can be mistaken for the expected 255.
    const ChildOutcome outcome = run_in_child([] {
        if (FEtamris("db", "-ufred", nullptr) != 0)
            std::_Exit(3);
        FEtmz_exit();
        FEtmz_exit();
        std::_Exit(4);
    });
    EXPECT_EQ(outcome.exit_status, 255);
    EXPECT_NE((outcome.out + outcome.err).find("E_UG000C"), std::string::npos) << outcome.out << outcome.err;
}

TEST_F(ToolSessionServer, AProcessThatEndsInsideAFrontEndTransactionLeavesNothingOfIt)
{
    ASSERT_EQ(FEtamris("db", "-ufred", nullptr), 0);
    ASSERT_EQ(run("create table t (a integer)"), 0);
    // Closed before the children start, so that each of them opens a session of its own and the
    // table is already in place.
    FEtmz_exit();
    // _Exit skips the handlers registered with atexit, so the first ending shows what FEexits does
    // by itself; std::exit runs those handlers, so the second shows that they do the clean-up too.
    const struct {
        const char *how;
        void (*end)();
    } endings[] = {
        {"the front end's exit handlers", [] {
             FEexits(nullptr);
             std::_Exit(0);
         }},
        {"the program's exit", [] { std::exit(0); }},
    };
    for (const auto &ending : endings) {
        const ChildOutcome outcome = run_in_child([&ending] {
            if (FEtamris("db", "-ufred", nullptr) != 0 || ZRUIbeginXaction() != 0)
                std::_Exit(3);
            int32_t a = 7;
            DB_DATA_VALUE value{&a, 4, DB_INT_TYPE, 0};
            // The insert must have counted one row before the process ends; otherwise an empty
            // table afterwards would prove nothing.
            if (ZRUIinsert("t", "a", &value, 1) != 0 || FEinqrows() != 1)
                std::_Exit(4);
            ending.end();
            // Reached only if the ending returns, which then shows as status 5.
            std::_Exit(5);
        });
        EXPECT_EQ(outcome.exit_status, 0) << ending.how << outcome.out;
        // Counted in the database file from the parent, after the child is gone: "0" means the
        // child's row was never committed.
        EXPECT_EQ(column("db", "select count(*) from t"), (std::vector<std::string>{"0"})) << ending.how;
    }
}

TEST_F(ToolSessionServer, AGatewayReadsItsSystemOwnerFromTheTablesCatalog)
{
    ASSERT_EQ(FEtamris("gw", "-ufred", nullptr), 0);
    EXPECT_EQ(ZRUIdml(), UI_DML_COMMON_SQL);
    EXPECT_EQ(ZRUIdlmcase(), UI_NO_DELIMITED);
    EXPECT_STREQ(ZRUIcsl_CommonSQLLevel(), "00600");
    EXPECT_STREQ(ZRUIscl_StdCatLevel(), "00602");
    EXPECT_EQ(ZRUIdcn_tamris(), 0);
    const UI_DBDATA &record = *ZRUIdbdata();
    EXPECT_STREQ(record.ui_system_owner, "$tamris");
    EXPECT_STREQ(record.ui_user, "fred");
    EXPECT_STREQ(record.ui_dba, "dba");
    const Sent sent = sent_by_association().begin()->second;
    ASSERT_GE(sent.size(), 4u);
    // Index 3 is where a product database gets the plain query on zrdbconstants. The gateway's
    // query joins zrtables to it, which brings the system owner along with the user and the DBA.
    // Only the beginning is compared; what follows "table_name=" is left open.
    EXPECT_EQ(sent[3].rfind("select table_owner, user_name, dba_name from zrtables, zrdbconstants where "
                            "table_name=",
                            0),
              0u)
        << sent[3];
    FEtmz_exit();
}

TEST_F(ToolSessionServer, AGatewayWithoutTheObjectCatalogsRowRefusesTheSession)
{
    ASSERT_TRUE(dbserver_testing::run_sql(server().database_file("gw"), "drop table zr_objects"));
    // The return value of FEtamris becomes the exit status, and the child's output holds the
    // message it printed.
    const ChildOutcome outcome = run_in_child([] { std::_Exit(FEtamris("gw", "-ufred", nullptr)); });
    EXPECT_EQ(outcome.exit_status, 1);
    EXPECT_NE(outcome.out.find("E_UI0037"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("zr_objects"), std::string::npos) << outcome.out;
}

TEST_F(ToolSessionServer, SeededCapabilityRowsCountInTheOrderTheyCome)
{
    // In the second case a later common/sql_level row of 00601 does not displace the 00605 already
    // read. In the third a core/sql_level row of 00601 follows, and the common level ends as
    // 00601.
    const struct {
        const char *rows;
        const char *common_level;
    } cases[] = {
        {"('common/sql_level', '00605')", "00605"},
        {"('common/sql_level', '00605'), ('common/sql_level', '00601')", "00605"},
        {"('common/sql_level', '00605'), ('common/sql_level', '00601'), ('core/sql_level', '00601')", "00601"},
    };
    for (const auto &c : cases) {
        // The rows are replaced as a whole, so no tamris/sql_level row is left and the language
        // comes out as common SQL in all three cases.
        ASSERT_TRUE(dbserver_testing::run_sql(server().database_file("db"),
                                              std::string("delete from zrdbcapabilities; insert into "
                                                          "zrdbcapabilities (cap_capability, cap_value) values ") +
                                                  c.rows));
        ASSERT_EQ(FEtamris("db", "-ufred", nullptr), 0);
        EXPECT_STREQ(ZRUIcsl_CommonSQLLevel(), c.common_level) << c.rows;
        EXPECT_EQ(ZRUIdml(), UI_DML_COMMON_SQL) << "no tamris/sql_level row";
        // Without this close the next round would not start from a new session and a new record,
        // and its rows would go unread.
        FEtmz_exit();
    }
}

TEST_F(ToolSessionServer, AChildTakesTheSessionOverWithoutAskingTheServer)
{
    ASSERT_EQ(FEtamris("db", "-ufred", nullptr), 0);
    const std::string flag = ZRxflag();
    ASSERT_EQ(flag.rfind("-X", 0), 0u) << flag;
    // Counted after the flag is made and just before the child starts; the parent sends nothing
    // until the child has ended, so what is added is the child's.
    const std::size_t before = sent().size();
    EXPECT_EQ(run_child("db", flag), kChildFacts);
    // The child commits what the start left open, checks the dictionary,
    // and gives autocommit back when it closes.
    EXPECT_EQ(sent_since(before), (Sent{"GCA_COMMIT", kCheckLookup, kCheckNeeded, kCheckInstalled, kAutocommitOn}));
}

TEST_F(ToolSessionServer, AChildWithoutItsParentsStringReadsTheCatalogs)
{
    ASSERT_EQ(FEtamris("db", "-ufred", nullptr), 0);
    ZRLQssSetSqlio(10, nullptr, 1, 32, 0, "");
    const std::string flag = ZRxflag();
    const std::size_t before = sent().size();
    EXPECT_EQ(run_child("db", flag), kChildFacts);
    // Against a takeover with the string, three queries come first: capabilities, constants and
    // the autocommit state. The facts printed are the same, so the child's output alone would not
    // show the difference.
    EXPECT_EQ(sent_since(before),
              (Sent{kCapabilityQuery, kConstantsQuery, kAutocommitQuery, "GCA_COMMIT", kCheckLookup, kCheckNeeded,
                    kCheckInstalled, kAutocommitOn}));
}

TEST_F(ToolSessionServer, AFurtherSessionOfACheckedDatabaseSendsNothing)
{
    ASSERT_EQ(ZRUISQLconnect("db", 1, "TAMRIS", 2, "-ufred", nullptr), 0);
    // Another user, but the same database, client name and version as session 1, so the dictionary
    // check is not repeated.
    ASSERT_EQ(ZRUISQLconnect("db", 2, "TAMRIS", 2, "-uann", nullptr), 0);
    const auto sent = sent_by_association();
    ASSERT_EQ(sent.size(), 2u);
    // The check makes the session's record first.
    EXPECT_EQ(sent.begin()->second,
              (Sent{"REQUEST", "GCA_MD_ASSOC", kAutocommitQuery, "GCA_COMMIT", kAutocommitOn, kCapabilityQuery,
                    kConstantsQuery, kCheckLookup, kCheckNeeded, kCheckInstalled, "set AUTOCOMMIT OFF"}));
    // The map is ordered by association number, so the second entry is the second session: it
    // holds the two messages that make an association and no statement.
    EXPECT_EQ(std::next(sent.begin())->second, (Sent{"REQUEST", "GCA_MD_ASSOC"}));
    EXPECT_EQ(item(11), 2);
}

TEST_F(ToolSessionServer, WithoutASessionTheSharedRecordIsGiven)
{
    UI_DBDATA *record = ZRUIdbdata();
    const UI_DBDATA zero{};
    EXPECT_EQ(std::memcmp(record, &zero, sizeof zero), 0);
    // Written through the first pointer and read back through a new call, which shows that both
    // calls give the same storage.
    std::strcpy(record->ui_user, "written");
    EXPECT_STREQ(ZRUIdbdata()->ui_user, "written");
    EXPECT_EQ(item(11), 0);
}

}  // namespace
