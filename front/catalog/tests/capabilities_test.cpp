// The capabilities of a session's server: the rows of the capability
// catalog read into the record over the defaults, in the order the server
// sends them; read once; a failure; the owner read from the tables catalog
// on old common-SQL levels; and the program's languages from ZR_DML_DEF.
#include <cstdlib>
#include <functional>

#include "base/tests/child_process.h"
#include "base/tests/fresh_process.h"
#include "catalog/tests/fake_session.h"

namespace {

using Capabilities = FakeSession;

// What a record made from `rows` says.
struct Facts {
    // Held against ui_sql_language of the record, while query_language is held against what
    // ZRUIdml returns. In each case below the two agree: 2 once a tamris/sql_level of "00605" has
    // come, otherwise 3.
    int32_t sql_language;
    int32_t query_language;
    std::string tamris_level;
    std::string common_level;
    std::string catalog_level;
    int32_t dral_available;
};

// The record is built by the first ZRUIdbdata call after the rows are scripted, and the level
// functions are then compared with it. The order of rows matters: with "00605" in
// common/sql_level, a later "00601" under the same name changes nothing, but a "00601" in
// core/sql_level after it brings the level down to "00601".
TEST_F(Capabilities, RowsSetLevelsAndLanguagesInTheOrderTheyCome)
{
    // A row holds the value first and the capability name second, as the query selects them. The
    // case with "TAMRIS/SQL_LEVEL  " shows that a name counts in either letter case and with
    // trailing blanks. A level of "00000" is the same as none: it leaves the languages at 3 and
    // dral at 0.
    const struct {
        std::vector<Row> rows;
        Facts facts;
    } cases[] = {
        // Only the defaults: a common-SQL-only server.
        {{}, {3, 3, "00000", "00600", "00602", 0}},
        {{{"00605", "common/sql_level"}}, {3, 3, "00000", "00605", "00602", 0}},
        {{{"00605", "common/sql_level"}, {"00601", "common/sql_level"}}, {3, 3, "00000", "00605", "00602", 0}},
        {{{"00605", "common/sql_level"}, {"00601", "common/sql_level"}, {"00601", "core/sql_level"}},
         {3, 3, "00000", "00601", "00602", 0}},
        {{{"00000", "tamris/sql_level"}}, {3, 3, "00000", "00600", "00602", 0}},
        {{{"00605", "TAMRIS/SQL_LEVEL  "}}, {2, 2, "00605", "00600", "00602", 0}},
        {{{"00603", "standard_catalog_level"}}, {3, 3, "00000", "00600", "00603", 0}},
        {{{"00000", "tamris/dral_level"}}, {3, 3, "00000", "00600", "00602", 0}},
        {{{"00600", "tamris/dral_level"}}, {3, 3, "00000", "00600", "00602", 1}},
        // A level that is not five characters is not taken.
        {{{"006051", "common/sql_level"}}, {3, 3, "00000", "00600", "00602", 0}},
        {{{"00605", "some/other_level"}}, {3, 3, "00000", "00600", "00602", 0}},
    };
    // Each case needs a reset and a session of its own, because a record once read is not read
    // again and would answer with the rows of the case before.
    for (const auto &c : cases) {
        fake_embedrt::reset();
        fake_embedrt::open_session();
        script_any_catalogs(c.rows);
        const UI_DBDATA &record = *ZRUIdbdata();
        // The trace names the capability of the last row, the one that the case adds. The empty
        // case is tested first, since back() on an empty vector is undefined.
        SCOPED_TRACE(c.rows.empty() ? "no rows" : c.rows.back()[1]);
        EXPECT_EQ(record.ui_sql_language, c.facts.sql_language);
        EXPECT_EQ(ZRUIdml(), c.facts.query_language);
        // The expected levels are std::string, so these comparisons go by text and not by pointer.
        EXPECT_EQ(ZRUIisl_TamrisSQLLevel(), c.facts.tamris_level);
        EXPECT_EQ(ZRUIcsl_CommonSQLLevel(), c.facts.common_level);
        EXPECT_EQ(ZRUIscl_StdCatLevel(), c.facts.catalog_level);
        EXPECT_EQ(ZRUIdcq_dralLevel(), c.facts.dral_available);
        // The flag is set even when no row came: defaults alone count as known capabilities.
        EXPECT_NE(record.ui_capabilities & UI_CAP_KNOWN, 0u);
    }
}

// Each case scripts a single row and lets the accessor itself cause the read. An empty value
// counts as no, so "escape" gives 0 although its default is 1. For unique_key_req, "U" gives 3,
// "yes" 1 and "n" 2; a db_name_case of "other" falls back to lower case.
TEST_F(Capabilities, ValuesAreLowerCasedAndTheirFirstLetterDecides)
{
    // The reader is a std::function so that plain accessors and the lambdas that look at a field
    // of the record fit in one table. A width that is no number, such as "x", reads as 0.
    const struct {
        Row row;
        std::function<int32_t()> read;
        int32_t expected;
    } cases[] = {
        {{"Yes", "distributed"}, ZRUIdcd_dist, 1},
        {{"no", "distributed"}, ZRUIdcd_dist, 0},
        {{"T", "physical_source"}, ZRUIdct_use_zrtables, 1},
        {{"f", "physical_source"}, ZRUIdct_use_zrtables, 0},
        {{"", "escape"}, ZRUIdce_escape, 0},
        {{"y", "tamris"}, ZRUIdcn_tamris, 1},
        {{"Y", "tamris_rules"}, ZRUIdcu_rules, 1},
        {{"y", "tamris_logical_key"}, ZRUIdcl_logkeys, 1},
        {{"y", "tamris_udt"}, ZRUIdcy_udt, 1},
        {{"y", "tamris_auth_group"}, ZRUIdcg_group, 1},
        {{"y", "tamris_auth_role"}, ZRUIdco_role, 1},
        {{"Upper", "db_name_case"}, ZRUIcase, UI_UPPER_CASE},
        {{"mixed", "db_name_case"}, ZRUIcase, UI_MIXED_CASE},
        {{"other", "db_name_case"}, ZRUIcase, UI_LOWER_CASE},
        {{"UPPER", "db_delimited_case"}, ZRUIdlmcase, UI_UPPER_CASE},
        {{"lower", "db_delimited_case"}, ZRUIdlmcase, UI_LOWER_CASE},
        {{"lower", "db_name_case"}, ZRUIdlmcase, UI_NO_DELIMITED},
        {{"U", "unique_key_req"}, ZRUIdck_req, 3},
        {{"yes", "unique_key_req"}, ZRUIdck_req, 1},
        {{"n", "unique_key_req"}, ZRUIdck_req, 2},
        {{"64", "max_catalog_column_width"}, [] { return ZRUIdbdata()->ui_max_column_width; }, 64},
        {{"x", "max_catalog_column_width"}, [] { return ZRUIdbdata()->ui_max_column_width; }, 0},
    };
    for (const auto &c : cases) {
        fake_embedrt::reset();
        fake_embedrt::open_session();
        script_any_catalogs({c.row});
        EXPECT_EQ(c.read(), c.expected) << c.row[1] << " " << c.row[0];
    }
}

// With no rows at all, the unique key answer is 2, the same as an explicit "n" gives.
TEST_F(Capabilities, DefaultsGiveEscapeAndPhysicalInformation)
{
    fake_embedrt::open_session();
    script_any_catalogs({});
    EXPECT_EQ(ZRUIdce_escape(), 1);
    EXPECT_EQ(ZRUIdct_use_zrtables(), 1);
    EXPECT_EQ(ZRUIdlmcase(), UI_NO_DELIMITED);
    EXPECT_EQ(ZRUIdck_req(), 2);
}

TEST_F(Capabilities, ASecondReadSendsNothing)
{
    fake_embedrt::open_session();
    script_catalogs(product_capabilities());
    ZRUIdbdata();
    // Drops the calls of the first read, so that whatever is recorded afterwards belongs to
    // ZRUIdci_initcap.
    fake_embedrt::calls().clear();
    EXPECT_EQ(ZRUIdci_initcap(), 0);
    EXPECT_TRUE(fake_embedrt::calls().empty());
}

TEST_F(Capabilities, AMissingCatalogLeavesTheDefaults)
{
    fake_embedrt::open_session();
    ASSERT_EQ(ZRUIpsdPartialSessionData("db"), 0);
    UI_DBDATA &record = *ZRUIdbdata();
    // Clearing the bits also clears UI_CAP_KNOWN, so that ZRUIdci_initcap reads again. The query
    // language is zeroed so that the UI_DML_COMMON_SQL expected below must have been set by that
    // read.
    record.ui_capabilities = 0;
    record.ui_query_language = 0;
    fake_embedrt::script().failing["ZRretinit"] = 2753;
    EXPECT_EQ(ZRUIdci_initcap(), 0);
    EXPECT_FALSE(was_called("ZRnextget")) << "no row is read after the failed start";
    EXPECT_FALSE(was_called("ZRflush"));
    EXPECT_EQ(ZRUIdml(), UI_DML_COMMON_SQL);
    EXPECT_STREQ(ZRUIcsl_CommonSQLLevel(), "00600");
    EXPECT_NE(record.ui_capabilities & UI_CAP_KNOWN, 0u);
}

// The same 2753 that ZRUIdci_initcap turns into 0 comes back from ZRUIssdStoreSessionData as its
// result. The record stays reachable with its capabilities known, and the query for the owner is
// not sent.
TEST_F(Capabilities, OnACommonSqlServerTheMissingCatalogsErrorFailsTheRecord)
{
    fake_embedrt::open_session();
    fake_embedrt::script().failing["ZRretinit"] = 2753;
    int32_t fallback = 0;
    EXPECT_EQ(ZRUIssdStoreSessionData("db", 0, 0, &fallback), 2753);
    ASSERT_NE(ZRUIcddCheckDBdata(), nullptr);
    EXPECT_NE(ZRUIcddCheckDBdata()->ui_capabilities & UI_CAP_KNOWN, 0u);
    EXPECT_EQ(statements_sent(), (Calls{"ZRwritio(select cap_value, cap_capability from zrdbcapabilities)"}));
}

// Here the rows are scripted and the failure comes from ZRflush. Unlike the positive 2753, the
// negative number leaves UI_CAP_KNOWN clear.
TEST_F(Capabilities, ANegativeErrorIsReportedAndLeavesTheCapabilitiesUnknown)
{
    const ChildOutcome outcome = run_in_child([] {
        fake_embedrt::open_session();
        fake_embedrt::script().failing["ZRflush"] = -30100;
        fake_embedrt::script().results.push_back(product_capabilities());
        int32_t fallback = 0;
        const int32_t result = ZRUIssdStoreSessionData("db", 0, 0, &fallback);
        const UI_DBDATA *record = ZRUIcddCheckDBdata();
        // The child's findings are folded into its exit status, 0 when all three hold, which the
        // parent checks together with the captured output.
        std::_Exit(result == -30100 && record != nullptr && (record->ui_capabilities & UI_CAP_KNOWN) == 0 ? 0 : 1);
    });
    EXPECT_EQ(outcome.exit_status, 0);
    EXPECT_NE(outcome.out.find("E_UI0004"), std::string::npos) << outcome.out;
}

TEST_F(Capabilities, OldCommonSqlCatalogsGiveTheOwnerOfTheObjectCatalog)
{
    fake_embedrt::open_session();
    // Results are used up in the order they are pushed: first the capability rows, then the row of
    // the owner query.
    fake_embedrt::script().results.push_back({{"00600", "common/sql_level"}});
    fake_embedrt::script().results.push_back({{"sysown  ", "fred", "dba"}});
    fake_embedrt::script().items[8] = 1;
    const UI_DBDATA &record = *ZRUIdbdata();
    EXPECT_EQ(statements_sent(),
              (Calls{"ZRwritio(select cap_value, cap_capability from zrdbcapabilities)",
                     "ZRwritio(select table_owner, user_name, dba_name from zrtables, zrdbconstants "
                     "where table_name=)"}));
    // The statement text ends at "table_name=", and the name to look for is sent separately as a
    // value.
    EXPECT_TRUE(was_called("ZRputdomio(zr_objects)"));
    EXPECT_STREQ(record.ui_system_owner, "sysown");
    EXPECT_STREQ(record.ui_user, "fred");
    EXPECT_STREQ(record.ui_dba, "dba");
}

// A standard_catalog_level of "00604" is enough to move the owner query from zrtables to
// zrdbconstants alone; without such a row the level is "00602". The owner is now the last column,
// not the first.
TEST_F(Capabilities, NewCommonSqlCatalogsGiveTheOwnerInTheConstants)
{
    fake_embedrt::open_session();
    fake_embedrt::script().results.push_back({{"00604", "standard_catalog_level"}});
    fake_embedrt::script().results.push_back({{"fred", "dba", "sysown"}});
    EXPECT_STREQ(ZRUIdbdata()->ui_system_owner, "sysown");
    EXPECT_TRUE(was_called("ZRwritio(select user_name, dba_name, system_owner from zrdbconstants)"));
}

// The first empty result leaves the default levels, so the owner is sought in zrtables; the second
// gives that query no row. The result, 1, becomes the exit status, and the message names the table
// looked for.
TEST_F(Capabilities, NoOwnerRowIsReported)
{
    const ChildOutcome outcome = run_in_child([] {
        fake_embedrt::open_session();
        fake_embedrt::script().results.push_back({});
        fake_embedrt::script().results.push_back({});
        int32_t fallback = 0;
        std::_Exit(ZRUIssdStoreSessionData("db", 0, 0, &fallback));
    });
    EXPECT_EQ(outcome.exit_status, 1);
    EXPECT_NE(outcome.out.find("E_UI0037"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("zr_objects"), std::string::npos) << outcome.out;
}

// The default is kept for the process, so each setting is read by a
// process that has not asked before.
TEST(ProgramLanguages, TheDefaultComesFromZR_DML_DEFOncePerProcess)
{
    // The setting must match as a whole, in either letter case: "dral" selects DRAL, but "dralx"
    // gives SQL, as do an empty and an unset variable.
    const struct {
        const char *setting;
        int32_t expected;
    } cases[] = {{nullptr, FE_DML_SQL}, {"", FE_DML_SQL}, {"DRAL", FE_DML_DRAL}, {"dral", FE_DML_DRAL},
                 {"sql", FE_DML_SQL},   {"dralx", FE_DML_SQL}};
    for (const auto &c : cases) {
        IN_FRESH_PROCESS([&c] {
            const char *shown = c.setting != nullptr ? c.setting : "unset";
            if (c.setting != nullptr)
                setenv("ZR_DML_DEF", c.setting, 1);
            else
                unsetenv("ZR_DML_DEF");
            int32_t language = 0, available = 0;
            EXPECT_EQ(FEdml(&language, &available), FE_DML_BOTH) << shown;
            EXPECT_EQ(available, FE_DML_BOTH) << shown;
            EXPECT_EQ(language, c.expected) << shown;
            // Switches the variable to the opposite language, so that a second look at the
            // environment would show: after "DRAL" it is set to "sql", and FEdml must still answer
            // FE_DML_DRAL.
            setenv("ZR_DML_DEF", c.expected == FE_DML_DRAL ? "sql" : "DRAL", 1);
            int32_t again = 0;
            FEdml(&again, nullptr);
            EXPECT_EQ(again, language) << shown << ": the first answer is kept";
        });
    }
}

}  // namespace
