// The tables utility as a new user meets it: the sample tables_tool in a
// real terminal (tmux, 80 x 24) against the stand-in server, on a database
// of the product's profile holding the user's tables t1 and t2, a view v1
// and a table of another user. The query tool and the report writer it
// starts are the test child, which logs its arguments. The terminal's
// modes must be those it started with.
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "eqdefc.h"
#include "fe_catalog.h"
#include "server_fixture.h"
#include "tmux_session.h"

namespace {

namespace fs = std::filesystem;

// One stamp serves for both date columns of the table row that SetUp() inserts.
constexpr const char *kDate = "2026_01_05 14:05:09 GMT";

// The login name of the account running the tests, which the tools are expected to receive as the
// owner of t1. It is empty when the account has no password entry.
std::string user_name()
{
    const passwd *entry = getpwuid(getuid());
    return entry != nullptr ? entry->pw_name : "";
}

// A file that does not exist yet reads as empty text, so a caller can poll a log before the
// process that writes it has started.
std::string contents(const fs::path &path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Whether `holds` comes true within 10 s, looked at every 0.1 s.
template <typename Condition> bool eventually(Condition holds)
{
    // 100 tries with 100000 microseconds after each make the 10 s; the call after the loop looks
    // once more when the last sleep is over.
    for (int tries = 0; tries < 100; ++tries) {
        if (holds())
            return true;
        usleep(100000);
    }
    return holds();
}

// The shell around the tool writes `stty -g` into $1 before and after it,
// then shows how it ended and waits for a line.
const char kMeasured[] = "f=$1; shift; stty -g > \"$f\"; \"$@\"; s=$?; stty -g >> \"$f\"; echo \"ended $s\"; "
                         "read line; exit $s";

// Each test gets a server, a prepared database and a scratch directory from SetUp(), then calls
// start() to run the tool and drives it with menu() and keys. Two logs in the scratch directory
// show what cannot be seen on the screen: the statements the server got and the arguments the
// started tools got. A test closes the tool itself and ends with expect_clean_end().
class TablesTool : public dbserver_testing::ServerTest {
protected:
    dbserver_testing::ServerOptions server_options() override
    {
        dbserver_testing::ServerOptions options;
        // The same path is read back by server_log().
        options.log_file = (scratch() / "server.log").string();
        return options;
    }

    void SetUp() override
    {
        ServerTest::SetUp();
        // The session opened here belongs to the test process and is ended before the tool starts;
        // run() needs it to be open. The tables it creates belong to the user running the tests,
        // unlike the one inserted below.
        ASSERT_TRUE(dbserver_testing::create_database(server(), "db", "product"));
        ASSERT_EQ(FEtamris("db", nullptr), 0);
        for (const char *statement : {"create table t1 (a integer, b varchar(10))", "create table t2 (c integer)",
                                      "create view v1 as select a from t1"})
            ASSERT_EQ(run(statement), 0) << statement;
        FEtmz_exit();
        // A table of another owner is written straight into the database file, since what run()
        // creates belongs to the session's user. The second row gives access to PUBLIC. The
        // leading std::string makes each following + a string concatenation.
        ASSERT_TRUE(dbserver_testing::run_sql(server().database_file("db"),
                                              std::string("insert into dbserver_extra_tables values ('other', "
                                                          "'someone', '") +
                                                  kDate + "', '" + kDate + "', 'T', 'ZR6.0', 'U', 'U'); "
                                                          "insert into zraccess values ('other', 'someone', 'T', "
                                                          "'U', 'PUBLIC')"));
        // The tests press these keys directly: F2 opens the help, F3 quits from the list, and F4
        // leaves the help or the list. F1 is not mapped here, and menu() uses it to reach the
        // menu.
        std::ofstream keys(scratch() / "keys.map");
        keys << "frskey1 = pf2\nfrskey2 = pf3\nfrskey3 = pf4\nfrskey4 = pf5\n";
    }

    // Sends one statement over the open session and returns the status asked for after it, 0 when
    // it worked. The order is fixed: the text is written, ZRsyncup() completes the statement, and
    // only then does the inquiry speak of this statement.
    static int run(const char *text)
    {
        ZRsqInit(nullptr);
        ZRwritio(0, nullptr, 1, 32, 0, text);
        ZRsyncup(nullptr, 0);
        int value = 0;
        ZRLQisInqSqlio(nullptr, 1, 30, sizeof value, &value, 2);
        return value;
    }

    // Starts tables_tool on the database with the flags.
    void start(const std::string &flags, const std::string &database = "db")
    {
        // Hands a variable of the test process on to the tool as "NAME=value"; one that is not set
        // becomes "NAME=" because a null pointer must not be added to a string.
        auto variable = [](const char *name) {
            const char *value = std::getenv(name);
            return std::string(name) + "=" + (value != nullptr ? value : "");
        };
        // The last two entries tie the tool to the scratch directory: the key map written by
        // SetUp(), and the log that child_log() reads.
        const std::vector<std::string> environment{
            "ZR_INSTALLATION=" ZR_BUILD_ROOT, "TERM_TAMRIS=zr-tmux", variable("ZR_DBMS_SERVER"),
            variable("ZR_TIMEZONE_NAME"), "TAMRIS_KEYS=" + (scratch() / "keys.map").string(),
            "ZRCHILD_LOG=" + (scratch() / "child.log").string()};
        // After -c and its script, "measured" becomes $0 and the stty file $1. The script shifts
        // that one away, so "$@" is the tool, the database and the flags, for example db and 7,
        // each kept as one argument.
        session_ = std::make_unique<TmuxSession>(
            std::vector<std::string>{"/bin/sh", "-c", kMeasured, "measured", (scratch() / "stty").string(),
                                     TABLES_TOOL, database, flags},
            environment);
        // A fatal failure here returns only from start(), which is why the tests wrap the call in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(session_->started());
    }

    // Chooses a menu item by the start of its name.
    void menu(const std::string &item)
    {
        session_->keys({"F1"});
        session_->text(item);
        session_->keys({"Enter"});
    }

    // The tool ended with status 0 and left the terminal as it found it.
    void expect_clean_end()
    {
        // The script prints this line after its second stty, so the file is complete once it is on
        // the screen. It also requires the status 0.
        ASSERT_TRUE(session_->waitFor("ended 0"));
        std::istringstream modes(contents(scratch() / "stty"));
        std::string before;
        std::string after;
        std::getline(modes, before);
        std::getline(modes, after);
        // Two missing lines would compare equal, so the first must hold something before the
        // comparison means anything.
        EXPECT_FALSE(before.empty());
        EXPECT_EQ(before, after);
    }

    std::string child_log() const { return contents(scratch() / "child.log"); }
    std::string server_log() const { return contents(scratch() / "server.log"); }

    // Empty until start() is called; the terminal lives as long as the fixture of one test.
    std::unique_ptr<TmuxSession> session_;
};

TEST_F(TablesTool, ListsTheRelationsWithTheirKindsAndOwners)
{
    ASSERT_NO_FATAL_FAILURE(start("7"));
    ASSERT_TRUE(session_->waitFor("v1"));
    const std::string screen = session_->screen();
    // The frame's title is the utility's name followed by the suffix for the list.
    EXPECT_NE(screen.find("Tables - Tables"), std::string::npos) << screen;
    for (const char *shown : {"t1", "t2", "v1", "view", "other", "someone", "Query", "Report"})
        EXPECT_NE(screen.find(shown), std::string::npos) << shown << "\n" << screen;
    // F2 covers the list with its help and F4 goes back. Waiting for Create makes sure the list is
    // there again before the menu is used.
    session_->keys({"F2"});
    ASSERT_TRUE(session_->waitFor("The list shows the tables"));
    session_->keys({"F4"});
    ASSERT_TRUE(session_->waitFor("Create"));
    menu("End");
    expect_clean_end();
}

TEST_F(TablesTool, WithoutFlagsOffersNoQueryReportOrQuitYetItsKeyQuits)
{
    // The same list as with 7, but three menu items are missing. Quitting by F3 does not depend on
    // the Quit item being offered.
    ASSERT_NO_FATAL_FAILURE(start("0"));
    ASSERT_TRUE(session_->waitFor("Examine"));
    const std::string screen = session_->screen();
    for (const char *absent : {"Query", "Report", "Quit"})
        EXPECT_EQ(screen.find(absent), std::string::npos) << absent << "\n" << screen;
    session_->keys({"F3"});
    expect_clean_end();
}

TEST_F(TablesTool, QueryAndReportStartTheirToolsWithSeparateArguments)
{
    ASSERT_NO_FATAL_FAILURE(start("7"));
    ASSERT_TRUE(session_->waitFor("someone"));
    session_->keys({"Down"});   // from other to t1
    menu("Query");
    // Query does not start the tool at once: it first asks for the kind of form, and TableField is
    // the choice that appears as -t in the logged flags.
    ASSERT_TRUE(session_->waitFor("SimpleFields"));
    menu("TableField");
    // The tool gets the table as owner.table: the session's catalogs know
    // owners.
    const std::string table = "table=" + user_name() + ".t1\n";
    // The child is a separate process that writes its log in its own time, so the log is polled
    // rather than read once.
    ASSERT_TRUE(eventually([&] { return child_log().find(table) != std::string::npos; })) << child_log();
    EXPECT_NE(child_log().find("flags= -mtables -t"), std::string::npos) << child_log();
    // The list must be back after the child has ended, or the next menu keys would go to the wrong
    // place.
    ASSERT_TRUE(session_->waitFor("Examine"));
    // With the log removed, what is found below can only come from the report writer; until that
    // has written, child_log() gives empty text.
    std::filesystem::remove(scratch() / "child.log");
    menu("Report");
    ASSERT_TRUE(session_->waitFor("Column"));
    menu("Wrap");
    ASSERT_TRUE(session_->waitFor("File for the report"));
    // A file name with a semicolon and blanks must arrive as one argument. Had a shell split it,
    // the log could not show the whole text after file=.
    session_->text("out; rm -rf x");
    session_->keys({"Enter"});
    ASSERT_TRUE(eventually([&] { return child_log().find("name=" + user_name() + ".t1\n") != std::string::npos; }))
        << child_log();
    EXPECT_NE(child_log().find("mode=wrap\nfile=out; rm -rf x\n"), std::string::npos) << child_log();
    ASSERT_TRUE(session_->waitFor("Examine"));
    menu("Quit");
    expect_clean_end();
}

TEST_F(TablesTool, AnotherUsersTableIsNotDestroyedNorAskedAbout)
{
    ASSERT_NO_FATAL_FAILURE(start("7"));
    ASSERT_TRUE(session_->waitFor("someone"));
    // The rows are t1, t2, v1 and other in name order: other is the first.
    menu("Destroy");
    ASSERT_TRUE(session_->waitFor("Only the owner may destroy"));
    // The refusal comes instead of the question, so no Yes is on the screen. Enter then closes the
    // message.
    EXPECT_EQ(session_->screen().find("Yes"), std::string::npos);
    session_->keys({"Enter"});
    menu("Quit");
    expect_clean_end();
}

TEST_F(TablesTool, DestroyingAskedAndConfirmedDropsAndKeepsThePlace)
{
    ASSERT_NO_FATAL_FAILURE(start("7"));
    ASSERT_TRUE(session_->waitFor("someone"));
    session_->keys({"Down", "Down"});   // t2, the third of four rows
    menu("Destroy");
    ASSERT_TRUE(session_->waitFor("Yes"));
    const std::string asked = session_->screen();
    // The question names the table, which shows the row the cursor was really on.
    EXPECT_NE(asked.find("'t2'"), std::string::npos) << asked;
    session_->keys({"Down", "Enter"});   // No comes first, then Yes
    // The blank after t2 fits the padded row of the list but not the quoted name in the question.
    ASSERT_TRUE(eventually([&] { return session_->screen().find("t2 ") == std::string::npos; }))
        << session_->screen();
    // The table must be gone from the database file too, not just from the list.
    EXPECT_TRUE(dbserver_testing::database_rows(server().database_file("db"),
                                                "select name from sqlite_master where name = 't2'")
                    .empty());
    // The cursor stays on the third row, now v1: destroying it is asked about v1.
    menu("Destroy");
    ASSERT_TRUE(session_->waitFor("Yes"));
    EXPECT_NE(session_->screen().find("'v1'"), std::string::npos) << session_->screen();
    session_->keys({"Down", "Enter"});
    ASSERT_TRUE(eventually([&] { return session_->screen().find("v1 ") == std::string::npos; }))
        << session_->screen();
    // v1 was the last row: the cursor goes to the new last row, t1.
    menu("Destroy");
    ASSERT_TRUE(session_->waitFor("Yes"));
    EXPECT_NE(session_->screen().find("'t1'"), std::string::npos) << session_->screen();
    // Cancel answers the last question without a drop, so the utility can be left from the list as
    // usual.
    menu("Cancel");
    menu("Quit");
    expect_clean_end();
}

TEST_F(TablesTool, ExamineShowsTheColumnsAndAViewWithoutStorage)
{
    ASSERT_NO_FATAL_FAILURE(start("7"));
    ASSERT_TRUE(session_->waitFor("someone"));
    // One step down from other, the first row, is t1.
    session_->keys({"Down"});
    menu("Examine");
    ASSERT_TRUE(session_->waitFor("DefaultValue"));
    std::string screen = session_->screen();
    // The two columns and their types come from the create statement in SetUp(). The storage line
    // is the one the view below must not have.
    for (const char *shown : {"Tables - Examine a table", "Name:        t1", "a  ", "b  ", "varchar(10)", "Columns:    2",
                              "Storage:     heap"})
        EXPECT_NE(screen.find(shown), std::string::npos) << shown << "\n" << screen;
    // Examine in the frame asks for another name: v1, a view.
    menu("Examine");
    ASSERT_TRUE(session_->waitFor("Table name:"));
    session_->text("v1");
    menu("OK");
    // The second table appears in the frame that is already open, so the test waits for text that
    // belongs to the view and not to the frame.
    ASSERT_TRUE(eventually([&] { return session_->screen().find(" view") != std::string::npos; }))
        << session_->screen();
    screen = session_->screen();
    // A view has no storage of its own, so these captions vanish along with their values.
    for (const char *hidden : {"Storage:", "Pages/overflow:", "Journaled: "})
        EXPECT_EQ(screen.find(hidden), std::string::npos) << hidden << "\n" << screen;
    // Cancelled, the prompt asks no more.
    menu("Examine");
    ASSERT_TRUE(session_->waitFor("Table name:"));
    menu("Cancel");
    ASSERT_TRUE(eventually([&] { return session_->screen().find("Table name:") == std::string::npos; }));
    // The product's server keeps the key sequences with the columns: no
    // query of its own asks for them.
    EXPECT_EQ(server_log().find("helptbl1"), std::string::npos);
    menu("End");
    // Back in the list, the cursor is on v1, the table examined last.
    ASSERT_TRUE(session_->waitFor("Create"));
    menu("Examine");
    // Examine is chosen without moving the cursor, so getting the view again proves that the list
    // was left on v1 and not on t1, where it started.
    ASSERT_TRUE(eventually([&] { return session_->screen().find(" view") != std::string::npos; }))
        << session_->screen();
    menu("End");
    ASSERT_TRUE(session_->waitFor("Create"));
    menu("Quit");
    expect_clean_end();
}

TEST_F(TablesTool, OnAGatewayTheKeySequencesAreAskedOfTheCatalogs)
{
    // This database has the gateway profile instead of the product's. It is created and filled in
    // a session of its own, closed before the tool opens it; db from SetUp() is not used.
    ASSERT_TRUE(dbserver_testing::create_database(server(), "gw", "gateway"));
    ASSERT_EQ(FEtamris("gw", nullptr), 0);
    ASSERT_EQ(run("create table g1 (k integer, n varchar(8))"), 0);
    FEtmz_exit();
    ASSERT_NO_FATAL_FAILURE(start("7", "gw"));
    ASSERT_TRUE(session_->waitFor("g1"));
    menu("Examine");
    ASSERT_TRUE(session_->waitFor("DefaultValue"));
    const std::string screen = session_->screen();
    EXPECT_NE(screen.find("varchar(8)"), std::string::npos) << screen;
    // The counterpart of the check on the product's server, where the same search of the log must
    // find nothing.
    EXPECT_NE(server_log().find("helptbl1"), std::string::npos);
    menu("End");
    ASSERT_TRUE(session_->waitFor("Create"));
    menu("Quit");
    expect_clean_end();
}

TEST_F(TablesTool, APatternTypedInEmptyCatalogModeFillsTheListForTheRepeatedCommand)
{
    // With these flags the list comes up empty, although the database has tables to show.
    ASSERT_NO_FATAL_FAILURE(start("23"));
    ASSERT_TRUE(session_->waitFor("Create"));
    EXPECT_EQ(session_->screen().find("t1"), std::string::npos);
    // The first Examine takes the typed t* as a pattern and only fills the list, with t1 and t2.
    // The frame must not open yet, which the missing DefaultValue shows.
    session_->text("t*");
    menu("Examine");
    ASSERT_TRUE(session_->waitFor("t2"));
    EXPECT_EQ(session_->screen().find("DefaultValue"), std::string::npos);
    // Now the list has rows, and the same command examines the current one: t2, whose only column
    // is c.
    session_->keys({"Down"});
    menu("Examine");
    ASSERT_TRUE(session_->waitFor("DefaultValue"));
    EXPECT_NE(session_->screen().find("c "), std::string::npos) << session_->screen();
    menu("End");
    ASSERT_TRUE(session_->waitFor("Create"));
    menu("Quit");
    expect_clean_end();
}

TEST_F(TablesTool, ThePickerGivesAnotherUsersTableAsOwnerDotTable)
{
    // In this mode the sample tool runs the picker and prints the choice. Enter without an arrow
    // key takes the first row, other, which needs its owner in front because it is not the user's
    // own.
    ASSERT_NO_FATAL_FAILURE(start("pick"));
    ASSERT_TRUE(session_->waitFor("someone"));
    const std::string screen = session_->screen();
    for (const char *shown : {"Examine", "Create", "t1", "v1"})
        EXPECT_NE(screen.find(shown), std::string::npos) << shown << "\n" << screen;
    session_->keys({"Enter"});
    ASSERT_TRUE(session_->waitFor("chosen [someone.other], main tool 1"));
    expect_clean_end();
}

TEST_F(TablesTool, APlainPickOffersNeitherExamineNorCreate)
{
    ASSERT_NO_FATAL_FAILURE(start("plainpick"));
    ASSERT_TRUE(session_->waitFor("someone"));
    const std::string screen = session_->screen();
    for (const char *absent : {"Examine", "Create"})
        EXPECT_EQ(screen.find(absent), std::string::npos) << absent << "\n" << screen;
    // One step down is t1. It belongs to the user, so it comes back without an owner.
    session_->keys({"Down", "Enter"});
    ASSERT_TRUE(session_->waitFor("chosen [t1], main tool 1"));
    expect_clean_end();
}

TEST_F(TablesTool, ExaminingAnotherTableFromThePickReopensItThere)
{
    ASSERT_NO_FATAL_FAILURE(start("pick"));
    ASSERT_TRUE(session_->waitFor("someone"));
    // The pick starts on other, moves to t1 and examines it. From that frame v1 is examined next,
    // so three different rows could be current on return.
    session_->keys({"Down"});
    menu("Examine");
    ASSERT_TRUE(session_->waitFor("DefaultValue"));
    menu("Examine");
    ASSERT_TRUE(session_->waitFor("Table name:"));
    session_->text("v1");
    menu("OK");
    ASSERT_TRUE(eventually([&] { return session_->screen().find(" view") != std::string::npos; }));
    menu("End");
    ASSERT_TRUE(session_->waitFor("someone"));
    // Enter alone picks, so the result shows where the reopened list put its cursor: on v1, the
    // last table examined.
    session_->keys({"Enter"});
    ASSERT_TRUE(session_->waitFor("chosen [v1], main tool 1"));
    expect_clean_end();
}

// Delimited names are created and listed; a table name, a column name, a
// datatype or a default that would change the statement is refused with
// the rows kept, and nothing of it reaches the server.
TEST_F(TablesTool, CreatingTakesDelimitedNamesAndRefusesTextThatWouldChangeTheStatement)
{
    ASSERT_NO_FATAL_FAILURE(start("7"));
    ASSERT_TRUE(session_->waitFor("someone"));
    menu("Create");
    ASSERT_TRUE(session_->waitFor("Table name:"));
    const std::string log = (scratch() / "server.log").string();
    // The log already holds the statements of SetUp(). Its length now marks where to start, so the
    // searches below see only what was sent while the create frame was in use.
    const std::size_t sent_before = contents(log).size();
    const struct {
        const char *table;
        const char *column;
        const char *datatype;
        // Each case spoils one field and leaves those before it valid. The first would end the
        // statement and start another, the second has a blank outside quotes, and the third would
        // close the column list's bracket early: a integer), x int.
        const char *shown;
    } refused[] = {
        {"x; drop table y", "a", "integer", "not a valid table name"},
        {"good", "a b", "integer", "not a valid column name"},
        {"good", "a", "integer), x int", "is not a datatype"},
    };
    for (const auto &r : refused) {
        // A refused table stays in the frame, so the rows of the case before must be cleared
        // first. Enter then leads from the table name to the column name and on to the datatype.
        menu("Blank");
        session_->text(r.table);
        session_->keys({"Enter"});
        session_->text(r.column);
        session_->keys({"Enter"});
        session_->text(r.datatype);
        session_->keys({"Enter"});
        menu("End");
        ASSERT_TRUE(session_->waitFor(r.shown)) << session_->screen();
        session_->keys({"Enter"});
        // The message must be closed before the next round, or its Blank would not reach the
        // create frame.
        ASSERT_TRUE(eventually([&] { return session_->screen().find(r.shown) == std::string::npos; }));
        // The typed datatype is still on the screen, so the refusal has not cost the user the
        // rows.
        EXPECT_NE(session_->screen().find(r.datatype), std::string::npos) << session_->screen();
    }
    const std::string sent = contents(log).substr(sent_before);
    EXPECT_EQ(sent.find("CREATE"), std::string::npos) << sent;
    EXPECT_EQ(sent.find("drop"), std::string::npos) << sent;
    menu("Blank");
    // Quotes make the blank legal. The list shows the name in lower case and without its quotes,
    // as order items.
    session_->text("\"Order Items\"");
    session_->keys({"Enter"});
    // Inside quotes a doubled quote stands for one, so the column is really named a"b. The
    // database is asked for exactly that name.
    session_->text("\"a\"\"b\"");
    session_->keys({"Enter"});
    session_->text("integer");
    session_->keys({"Enter"});
    menu("End");
    ASSERT_TRUE(eventually([&] { return session_->screen().find("order items") != std::string::npos; }))
        << session_->screen();
    EXPECT_FALSE(dbserver_testing::database_rows(server().database_file("db"),
                                                 "select name from pragma_table_info('order items') "
                                                 "where name = 'a\"b'")
                     .empty());
    // The new row is the current one: examining it shows the column.
    menu("Examine");
    ASSERT_TRUE(session_->waitFor("a\"b")) << session_->screen();
    menu("End");
    ASSERT_TRUE(session_->waitFor("someone"));
    menu("Quit");
    expect_clean_end();
}

// As a new user would: an orders table created with a key and a value
// default, put into the list in its place, examined, destroyed again, and
// the query tool started on the table that takes its place.
TEST_F(TablesTool, ANewUserCreatesExaminesAndDestroysATable)
{
    ASSERT_NO_FATAL_FAILURE(start("7"));
    ASSERT_TRUE(session_->waitFor("someone"));
    menu("Create");
    ASSERT_TRUE(session_->waitFor("Table name:"));
    // Marks the start of what creating sends, so that the check on reading the list again does not
    // see the reading done at the start.
    const std::size_t sent_before = server_log().size();
    // Fills the cells in order, with Enter moving on to the next; an empty string passes over a
    // cell.
    auto type = [this](std::initializer_list<const char *> cells) {
        for (const char *cell : cells) {
            session_->text(cell);
            session_->keys({"Enter"});
        }
    };
    // After the table name come five cells for each column: name, datatype, key sequence and two
    // more. So id has key 1, item has no key, and "value" in the last cell of qty opens the pop-up
    // for the default.
    type({"orders", "id", "integer", "1", "", "", "item", "varchar(20)", "", "", "", "qty", "integer", "", "",
          "value"});
    ASSERT_TRUE(session_->waitFor("Default value:"));
    session_->text("0");
    menu("OK");
    // The pop-up must be gone before End, which would otherwise act on the pop-up and not on the
    // create frame.
    ASSERT_TRUE(eventually([&] { return session_->screen().find("Default value:") == std::string::npos; }));
    EXPECT_NE(session_->screen().find("value"), std::string::npos) << session_->screen();
    menu("End");
    // Because id has a key sequence, the tool asks about uniqueness before it creates the table.
    // Enter takes the choice offered first, and the MODIFY statement below shows it was the unique
    // one.
    ASSERT_TRUE(session_->waitFor("unique"));
    session_->keys({"Enter"});
    // The new table takes its place in name order, the list not read again.
    ASSERT_TRUE(session_->waitFor("someone"));
    const std::string listed = session_->screen();
    // If orders were not listed, find() would give npos, the largest value, and the comparison
    // would fail, so this checks presence as well as order.
    EXPECT_LT(listed.find("orders"), listed.find("other")) << listed;
    const std::string sent = server_log().substr(sent_before);
    EXPECT_NE(sent.find("MODIFY orders TO btree UNIQUE ON id"), std::string::npos) << sent;
    // The new row is put into the list from what the tool already knows; a query on ferelacc would
    // mean the list had been read again.
    EXPECT_EQ(sent.find("ferelacc"), std::string::npos) << sent;
    // The cursor is on the new row: Examine shows it.
    menu("Examine");
    ASSERT_TRUE(session_->waitFor("DefaultValue"));
    const std::string examined = session_->screen();
    for (const char *shown : {"Name:        orders", "Storage:     btree unique", "Columns:    3", "id ", "item ",
                              "qty "})
        EXPECT_NE(examined.find(shown), std::string::npos) << shown << "\n" << examined;
    // The row of id: key sequence 1, then "no" in each of the next two columns, with x between the
    // columns.
    EXPECT_NE(examined.find("1   xno   xno "), std::string::npos) << examined;
    menu("End");
    ASSERT_TRUE(session_->waitFor("Create"));
    // Destroyed, the list is read again with the cursor on the same record,
    // the first: other now. Query starts the query tool on t1 below it.
    menu("Destroy");
    ASSERT_TRUE(session_->waitFor("Yes"));
    EXPECT_NE(session_->screen().find("'orders'"), std::string::npos) << session_->screen();
    session_->keys({"Down", "Enter"});
    ASSERT_TRUE(eventually([&] { return session_->screen().find("orders") == std::string::npos; }))
        << session_->screen();
    // The refusal shows that the cursor is on other, which now stands where orders was.
    menu("Destroy");
    ASSERT_TRUE(session_->waitFor("Only the owner may destroy"));
    session_->keys({"Enter"});
    // From other down to t1, which the query tool must then receive with its owner.
    session_->keys({"Down"});
    menu("Query");
    ASSERT_TRUE(session_->waitFor("SimpleFields"));
    menu("SimpleFields");
    ASSERT_TRUE(eventually([&] { return child_log().find("table=" + user_name() + ".t1\n") != std::string::npos; }))
        << child_log();
    ASSERT_TRUE(session_->waitFor("Create"));
    session_->keys({"F2"});
    ASSERT_TRUE(session_->waitFor("The list shows the tables"));
    session_->keys({"F4"});
    ASSERT_TRUE(session_->waitFor("Create"));
    // The first F4 closed the help; this one leaves the list and ends the tool.
    session_->keys({"F4"});
    expect_clean_end();
}

TEST_F(TablesTool, AValueDefaultShowsOnceUnquotedInTheDefaultPopUp)
{
    // Column queries read the defaults where the server has logical keys.
    ASSERT_TRUE(dbserver_testing::run_sql(server().database_file("db"),
                                          "insert into zrdbcapabilities values ('tamris_logical_key', 'y')"));
    ASSERT_EQ(FEtamris("db", nullptr), 0);
    // The statement has the quote doubled, as SQL requires within a quoted text. The value itself
    // is O'Brien.
    ASSERT_EQ(run("create table names (n integer, who varchar(20) default 'O''Brien')"), 0);
    FEtmz_exit();
    ASSERT_NO_FATAL_FAILURE(start("7"));
    ASSERT_TRUE(session_->waitFor("someone"));
    menu("Examine");   // names, the first row
    ASSERT_TRUE(session_->waitFor("DefaultValue"));
    ASSERT_NE(session_->screen().find("Name:        names"), std::string::npos) << session_->screen();
    session_->keys({"Down"});   // who
    menu("DefaultValue");
    ASSERT_TRUE(session_->waitFor("Default value:"));
    const std::string shown = session_->screen();
    EXPECT_NE(shown.find("O'Brien"), std::string::npos) << shown;
    // The text with two quotes does not contain the one with a single quote, so the two checks
    // cannot both pass on the stored form.
    EXPECT_EQ(shown.find("O''Brien"), std::string::npos) << shown;
    menu("End");
    ASSERT_TRUE(eventually([&] { return session_->screen().find("Default value:") == std::string::npos; }));
    // A column without a value default has none to show.
    session_->keys({"Up"});
    menu("DefaultValue");
    ASSERT_TRUE(session_->waitFor("has no default value to show"));
    session_->keys({"Enter"});
    menu("End");
    ASSERT_TRUE(session_->waitFor("Create"));
    menu("Quit");
    expect_clean_end();
}

TEST_F(TablesTool, OnAGatewayOnlyTheFirstAlternateKeyGivesKeySequences)
{
    ASSERT_TRUE(dbserver_testing::create_database(server(), "gw", "gateway"));
    ASSERT_EQ(FEtamris("gw", nullptr), 0);
    // g2first lists b before a, so b has sequence 1 and a has 2, the reverse of their order in the
    // table. g2second has c alone, and c must get no sequence from it.
    for (const char *statement :
         {"create table g2 (a integer not null, b integer not null, c integer not null)",
          "create unique index g2first on g2 (b, a)", "create unique index g2second on g2 (c)"})
        ASSERT_EQ(run(statement), 0) << statement;
    FEtmz_exit();
    ASSERT_NO_FATAL_FAILURE(start("7", "gw"));
    ASSERT_TRUE(session_->waitFor("g2"));
    menu("Examine");
    ASSERT_TRUE(session_->waitFor("DefaultValue"));
    const std::string screen = session_->screen();
    // The blanks are part of the comparison, so each number must stand in the key column, and for
    // c that column must be empty.
    for (const char *row : {"xa                       xinteger                 x2   x",
                            "xb                       xinteger                 x1   x",
                            "xc                       xinteger                 x    x"})
        EXPECT_NE(screen.find(row), std::string::npos) << row << "\n" << screen;
    menu("End");
    ASSERT_TRUE(session_->waitFor("Create"));
    menu("Quit");
    expect_clean_end();
}

TEST_F(TablesTool, ThePickOfAnEmptyDatabaseOffersToCreateAndPicksTheNewTable)
{
    // Nothing is created in this database, so the picker has no row to offer and asks whether to
    // create a table.
    ASSERT_TRUE(dbserver_testing::create_database(server(), "empty", "product"));
    ASSERT_NO_FATAL_FAILURE(start("pick", "empty"));
    ASSERT_TRUE(session_->waitFor("Create one now?"));
    session_->keys({"Enter"});   // Yes comes first
    ASSERT_TRUE(session_->waitFor("Table name:"));
    for (const char *cell : {"first", "n", "integer"}) {
        session_->text(cell);
        session_->keys({"Enter"});
    }
    // No key was given, so End creates the table without the question about uniqueness.
    menu("End");
    ASSERT_TRUE(session_->waitFor("first"));
    // The name was typed into the create frame and is on the screen already, so Select is what
    // shows that the picker has opened.
    ASSERT_TRUE(session_->waitFor("Select"));
    session_->keys({"Enter"});
    ASSERT_TRUE(session_->waitFor("chosen [first], main tool 1"));
    expect_clean_end();
}

TEST_F(TablesTool, CreatingFromThePickReloadsItOnTheNewTable)
{
    ASSERT_NO_FATAL_FAILURE(start("pick"));
    ASSERT_TRUE(session_->waitFor("someone"));
    menu("Create");
    ASSERT_TRUE(session_->waitFor("Table name:"));
    for (const char *cell : {"u9", "n", "integer"}) {
        session_->text(cell);
        session_->keys({"Enter"});
    }
    menu("End");
    ASSERT_TRUE(session_->waitFor("u9"));
    ASSERT_TRUE(session_->waitFor("Select"));
    // By name u9 stands between t2 and v1. Enter without an arrow key picks it, so the reloaded
    // list must have put its cursor there.
    session_->keys({"Enter"});
    ASSERT_TRUE(session_->waitFor("chosen [u9], main tool 1"));
    expect_clean_end();
}

TEST_F(TablesTool, ThePickerQuotesADelimitedNameOfTheUser)
{
    ASSERT_EQ(FEtamris("db", nullptr), 0);
    ASSERT_EQ(run("create table \"a b\" (n integer)"), 0);
    FEtmz_exit();
    ASSERT_NO_FATAL_FAILURE(start("plainpick"));
    ASSERT_TRUE(session_->waitFor("someone"));
    session_->keys({"Enter"});   // a b, the first row
    // A name with a blank comes back in quotes, ready for use in a statement, while plain names
    // such as t1 come back bare.
    ASSERT_TRUE(session_->waitFor("chosen [\"a b\"], main tool 1"));
    expect_clean_end();
}

// The columns of another table are copied into the create frame, and the
// table made from them is created.
TEST_F(TablesTool, CreatingCopiesTheColumnsOfAnotherTable)
{
    // The table to copy from is made before the tool starts, in a session of the test's own.
    ASSERT_EQ(FEtamris("db", nullptr), 0);
    ASSERT_EQ(run("create table words (w varchar(10), d date)"), 0);
    FEtmz_exit();
    ASSERT_NO_FATAL_FAILURE(start("7"));
    ASSERT_TRUE(session_->waitFor("someone"));
    menu("Create");
    ASSERT_TRUE(session_->waitFor("Table name:"));
    // The new table is named first; GetTableDef then asks for the table whose columns are to be
    // copied, so the two names stay apart.
    session_->text("copy1");
    session_->keys({"Enter"});
    menu("GetTableDef");
    ASSERT_TRUE(session_->waitFor("Table name:")) << session_->screen();
    session_->text("words");
    menu("OK");
    // This datatype was never typed, so it can only have come from words.
    ASSERT_TRUE(session_->waitFor("varchar(10)")) << session_->screen();
    menu("End");
    // Back in the list, the new table in its place.
    ASSERT_TRUE(session_->waitFor("someone")) << session_->screen();
    EXPECT_NE(session_->screen().find("copy1"), std::string::npos) << session_->screen();
    // Ordering by cid gives the columns in table order, so the copy must have w before d and
    // nothing besides them.
    EXPECT_EQ(dbserver_testing::database_rows(server().database_file("db"),
                                              "select name from pragma_table_info('copy1') order by cid"),
              (std::vector<dbserver_testing::DatabaseRow>{{"w"}, {"d"}}));
    menu("Quit");
    expect_clean_end();
}

}  // namespace
