// Table descriptions and sequence values against the stand-in server: the
// query of each catalog level, the user's table among two of one name, the
// page size of the newest level, expiry seconds turned into date text, and
// sequences started above a column's largest value, with their refusals.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "base/tests/recorded_errors.h"
#include "catalog/tests/server/tool_session_fixture.h"
#include "fe_catalog.h"
#include "fe_tables.h"

namespace {

// Asks for sequence values and table descriptions through a front-end session and checks the
// results, the errors shown and the queries sent. A test first seeds the database file directly,
// setting the capabilities, owners or duplicate tables it needs, then opens the session and makes
// its calls. The open_ flag connects open() with TearDown(), which closes a session the test has
// left open. What was sent is judged from sent() or from the server's log file.
class DescriptionServer : public ToolSessionServer {
protected:
    // Works on the database file and not through a session, so it can run before open() and needs
    // no catalog-write privilege.
    void seed(const char *database, const std::string &sql)
    {
        ASSERT_TRUE(dbserver_testing::run_sql(server().database_file(database), sql));
    }
    void SetUp() override
    {
        // The base comes first, since seed() needs its server.
        ToolSessionServer::SetUp();
        seed("db", "create table t (k integer not null, f float, v varchar(10)); create table e (k integer);"
                   "create table m (k integer); insert into m values (41); insert into m values (7)");
    }
    void TearDown() override
    {
        // Closes the session also when a failed ASSERT has left the test early, and before the
        // base class is torn down.
        if (open_)
            FEtmz_exit();
        ToolSessionServer::TearDown();
    }
    void open(const char *database = "db")
    {
        ASSERT_EQ(FEtamris(database, "-ufred", nullptr), 0);
        // Reached only when the session has opened, because a failed ASSERT returns from this
        // function first.
        open_ = true;
    }
    static bool shown(const std::string &code)
    {
        return std::any_of(errors_shown.begin(), errors_shown.end(),
                           [&code](const std::string &text) { return text.find(code) != std::string::npos; });
    }
    // Whether the server's log shows `text` after the first `from` bytes.
    bool logged_since(std::size_t from, const std::string &text) const
    {
        std::ifstream log(scratch() / "server.log");
        const std::string all((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        // An offset beyond the end of the log finds nothing.
        return all.find(text, from) != std::string::npos;
    }
    std::size_t log_size() const
    {
        // Opened at its end, so the position is the file's size in bytes, the offset that
        // logged_since() takes.
        std::ifstream log(scratch() / "server.log", std::ios::ate);
        return static_cast<std::size_t>(log.tellg());
    }
    static std::size_t count_holding(const Sent &sent, const std::string &text)
    {
        // Counts the messages that hold the text; one that holds it twice still counts once.
        return static_cast<std::size_t>(std::count_if(
            sent.begin(), sent.end(), [&text](const std::string &s) { return s.find(text) != std::string::npos; }));
    }

    RecordedErrors errors_;
    bool open_ = false;
};

TEST_F(DescriptionServer, SequencesStartAboveTheLargestValueAndStep)
{
    open();
    // The table is empty, so the value comes from the start. The error text is guarded because a
    // wrong value may come without any error shown.
    EXPECT_EQ(ZRUIsequence_value("e", "k", 1, 1), 1) << (errors_shown.empty() ? "" : errors_shown[0]);
    // The result is the last value of the block taken: with start 100 and increment 10 the block
    // is 100 to 109.
    EXPECT_EQ(ZRUIsequence_value("t", "k", 10, 100), 109);
    // The largest value in the column is 41, so the start of 1 gives way and the sequence begins
    // at 42. The next call steps to 43 although no row was added.
    EXPECT_EQ(ZRUIsequence_value("m", "k", 1, 1), 42);
    EXPECT_EQ(ZRUIsequence_value("m", "k", 1, 1), 43);
    // The name with its owner reaches the same sequence as plain e, which already stood at 1.
    EXPECT_EQ(ZRUIsequence_value("dba.e", "k", 1, 1), 2);
    EXPECT_EQ(ZRUIdbdata()->ui_catalog_write, 0);
}

TEST_F(DescriptionServer, SequenceRefusals)
{
    open();
    struct Case {
        const char *table;
        const char *column;
        int32_t increment;
        int32_t start;
        const char *code;
    };
    const Case cases[] = {
        {"t", "f", 1, 1, "E_UI003D"},      {"t", "k", 0, 1, "E_UI003A"},    {"t", "k", 1, 0, "E_UI003A"},
        {"missing", "k", 1, 1, "E_UI003B"}, {"t", "a; drop", 1, 1, "E_UI003E"}, {"t x", "k", 1, 1, "E_UI003E"},
    };
    for (const Case &c : cases) {
        errors_shown.clear();
        const std::size_t before = sent().size();
        // A refusal returns 0, and the reason is found only in the error shown.
        EXPECT_EQ(ZRUIsequence_value(c.table, c.column, c.increment, c.start), 0) << c.table << " " << c.column;
        EXPECT_TRUE(shown(c.code)) << c.code;
        // Bad names and numbers are refused before anything is sent. The other two cases, a float
        // column and a missing table, are not held to that.
        if (std::string(c.code) == "E_UI003E" || std::string(c.code) == "E_UI003A") {
            EXPECT_TRUE(sent_since(before).empty()) << c.table << " " << c.column;
        }
    }
    // A bad increment and a bad start share one code, so the text has to name the parameter at
    // fault.
    errors_shown.clear();
    EXPECT_EQ(ZRUIsequence_value("t", "k", 0, 1), 0);
    ASSERT_EQ(errors_shown.size(), 1u);
    EXPECT_NE(errors_shown[0].find("increment"), std::string::npos) << errors_shown[0];
    errors_shown.clear();
    EXPECT_EQ(ZRUIsequence_value("t", "k", 1, 0), 0);
    ASSERT_EQ(errors_shown.size(), 1u);
    EXPECT_NE(errors_shown[0].find("start_value"), std::string::npos) << errors_shown[0];
    EXPECT_EQ(ZRUIdbdata()->ui_catalog_write, 0);
}

TEST_F(DescriptionServer, ATableIsDescribedWithItsExpiry)
{
    // An expiry of 0 stands for none: the description gives an empty text and sends no date query.
    seed("db", "update dbserver_owners set expire_date = 0");
    open();
    UI_REL_HELP *help = nullptr;
    const std::size_t before = sent().size();
    ASSERT_EQ(ZRUIrel_help("t", nullptr, &help), 0);
    ASSERT_NE(help, nullptr);
    EXPECT_STREQ(help->table_name, "t");
    EXPECT_STREQ(help->table_owner, "dba");
    EXPECT_STREQ(help->alter_date, help->create_date);
    EXPECT_EQ(help->num_rows, -1);
    EXPECT_EQ(help->number_pages, -1);
    EXPECT_EQ(help->overflow_pages, -1);
    EXPECT_STREQ(help->storage_structure, "heap");
    EXPECT_EQ(help->row_width, 22);
    EXPECT_EQ(help->table_pagesize, 2048) << "below level 00800";
    EXPECT_STREQ(help->expire_date, "");
    EXPECT_EQ(count_holding(sent_since(before), "uirelhlp5"), 0u) << "repeat queries go by their ids";
    EXPECT_EQ(count_holding(sent_since(before), "date_gmt"), 0u) << "no expiry, no date query";
    // A missing table is not an error: the result is 0 and the pointer, still set from the call
    // before, becomes null. Callers must test the pointer as well as the result.
    EXPECT_EQ(ZRUIrel_help("missing", nullptr, &help), 0);
    EXPECT_EQ(help, nullptr);
}

TEST_F(DescriptionServer, ExpiriesBeforeAndAfterTheCenturyComeAsTheirDates)
{
    // The expiries are seconds since the start of 1970. 915148800 is 10592 whole days, which gives
    // 1 January 1999, and 1893456000 is 21915 days, which gives 1 January 2030.
    seed("db", "insert or replace into dbserver_owners values ('t', 'dba', '2026_01_05 14:05:09 GMT', 915148800);"
               "insert or replace into dbserver_owners values ('e', 'dba', '2026_01_05 14:05:09 GMT', 1893456000)");
    open();
    UI_REL_HELP *help = nullptr;
    ASSERT_EQ(ZRUIrel_help("t", nullptr, &help), 0);
    ASSERT_NE(help, nullptr);
    EXPECT_STREQ(help->expire_date, "1999_01_01 00:00:00 GMT");
    ASSERT_EQ(ZRUIrel_help("e", nullptr, &help), 0);
    ASSERT_NE(help, nullptr);
    EXPECT_STREQ(help->expire_date, "2030_01_01 00:00:00 GMT");
}

TEST_F(DescriptionServer, TheNewestLevelGivesThePageSizeAndADuplicateRowIsAmbiguous)
{
    // Set before the session opens, as is the lower level further down, so each session runs
    // wholly at one level.
    seed("db", "update zrdbcapabilities set cap_value = '00800' where cap_capability = 'standard_catalog_level'");
    open();
    UI_REL_HELP *help = nullptr;
    ASSERT_EQ(ZRUIrel_help("t", nullptr, &help), 0);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->table_pagesize, 4096);
    EXPECT_EQ(help->table_reltotwid, 22);
    FEtmz_exit();
    // Keeps TearDown() from closing the session a second time should the test stop before the next
    // open().
    open_ = false;
    seed("db", "update zrdbcapabilities set cap_value = '00605' where cap_capability = 'standard_catalog_level';"
               "insert into dbserver_extra_tables values ('t', 'dba', '2026_01_05 14:05:09 GMT', "
               "'2026_01_05 14:05:09 GMT', 'T', 'ZR6.0', 'U', 'D')");
    open();
    // Both rows have the owner dba, so the owner cannot decide between them and the call fails
    // with 1.
    EXPECT_EQ(ZRUIrel_help("t", nullptr, &help), 1);
}

TEST_F(DescriptionServer, AtAnOldLevelTheUsersTableOfTwoIsChosen)
{
    // The added row has its own owner and dates, so the checks below can tell which of the two
    // tables was described.
    seed("gw", "create table t (k integer not null);"
               "insert into dbserver_extra_tables values ('t', 'fred', '2026_01_06 10:00:00 GMT', "
               "'2026_01_06 10:00:00 GMT', 'T', 'ZR6.0', 'U', 'D')");
    open("gw");
    UI_REL_HELP *help = nullptr;
    ASSERT_EQ(ZRUIrel_help("t", nullptr, &help), 0);
    ASSERT_NE(help, nullptr);
    EXPECT_STREQ(help->table_owner, "fred");
    EXPECT_STREQ(help->create_date, "2026_01_06 10:00:00 GMT");
    EXPECT_EQ(help->table_pagesize, 2048);
}

TEST_F(DescriptionServer, ThePhysicalQueryFillsThePhysicalFields)
{
    seed("db", "update zrdbcapabilities set cap_value = 'f' where cap_capability = 'physical_source'");
    open();
    // The offset leaves out whatever opening the session logged, so a match must come from the
    // description itself.
    const std::size_t before = log_size();
    UI_REL_HELP *help = nullptr;
    ASSERT_EQ(ZRUIrel_help("t", nullptr, &help), 0);
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(logged_since(before, "zrphysical_tables"));
    EXPECT_EQ(help->row_width, 22);
    EXPECT_STREQ(help->storage_structure, "heap");
}

}  // namespace

namespace {

TEST_F(DescriptionServer, ATableIsToldByItsDralRangeOnAPartialRecord)
{
    open();
    // Replaces nothing in the order of calls: the session is open first, and the partial record is
    // then filled for the same database.
    ASSERT_EQ(ZRUIpsdPartialSessionData("db"), 0);
    ASSERT_EQ(ZRUIdbdata()->ui_dral_available, 1);
    errors_shown.clear();
    // Here 0 means that the table exists and 1 that it does not; neither answer may show an error.
    EXPECT_EQ(FErelexists("t", nullptr), 0);
    EXPECT_EQ(FErelexists("missing", nullptr), 1);
    // The streamed text is evaluated only when the check fails, and then the list has a first
    // entry.
    EXPECT_TRUE(errors_shown.empty()) << errors_shown.front();
}

}  // namespace
