// Table names, table lists, lookups and column attributes against the
// stand-in server: names resolved through synonyms and owners, the lists of
// both catalog levels with same-named tables of several owners (rows of the
// tables catalog that the server keeps besides its own objects), and a
// table's columns as value descriptors.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <portlayer/er.h>

#include "catalog/tests/server/tool_session_fixture.h"
#include "fe_tables.h"

namespace {

// Fills both date columns of an added row. The tests do not compare it.
constexpr const char *kDate = "2026_01_05 14:05:09 GMT";

// A table as a list gives it: name, owner and type code.
struct Listed {
    std::string name;
    std::string owner;
    int32_t type;
    // Lets the tests compare whole vectors, so a list with a wrong order, a row too many or a row
    // missing fails.
    bool operator==(const Listed &) const = default;
};

// GoogleTest finds this by the argument's namespace, so it must stay beside Listed; without it a
// failure would print raw bytes.
void PrintTo(const Listed &listed, std::ostream *out)
{
    *out << listed.owner << "." << listed.name << " " << listed.type;
}

// A column as the column cursor gives it: name, datatype id, internal
// length, key sequence, default kind and value.
struct Column {
    std::string name;
    int32_t datatype;
    int32_t length;
    // Position in the key counted from 1, or 0 for a column outside it.
    int32_t key;
    std::string kind;
    std::string value;
    bool operator==(const Column &) const = default;
};

void PrintTo(const Column &c, std::ostream *out)
{
    *out << c.name << " " << c.datatype << "/" << c.length << " key " << c.key << " [" << c.kind << "] ["
         << c.value << "]";
}

// Fixture of the table tests, with rows put straight into the database file and sessions opened as
// fred. Besides the results it reads the server's log, since the choice of query is part of what
// is tested.
class TablesServer : public ToolSessionServer {
protected:
    void seed(const char *database, const std::string &sql)
    {
        ASSERT_TRUE(dbserver_testing::run_sql(server().database_file(database), sql));
    }

    // A row of the tables catalog kept besides the server's own objects.
    void extra_table(const char *database, const char *name, const char *owner, const char *system_use = "U")
    {
        // The values are set between quotes as they are, so a name must hold no single quote. Rows
        // with system_use "G" or "S" are left out of a list without catalogs, as a test below
        // relies on.
        seed(database, std::string("insert into dbserver_extra_tables values ('") + name + "', '" + owner +
                           "', '" + kDate + "', '" + kDate + "', 'T', 'ZR6.0', '" + system_use + "', 'U')");
    }

    void open(const char *database)
    {
        ASSERT_EQ(FEtamris(database, "-ufred", nullptr), 0);
    }

    // Every table of the list, and the fetch's answer after the last.
    static std::vector<Listed> listed(const char *pattern, int32_t catalogs, int32_t *after = nullptr)
    {
        FEREL_CURSOR cursor{};
        std::vector<Listed> tables;
        // An expectation and not an assertion, because ASSERT macros cannot be used in a function
        // that returns a value.
        EXPECT_EQ(FErel_open(&cursor, pattern, nullptr, catalogs, 1), 0);
        FE_REL_INFO info{};
        int32_t status = 0;
        // The limit of 100 ends the loop if the end of the list is never reported; the status is
        // then 0 and not the end code that the tests expect.
        while ((status = FErel_fetch(&cursor, &info)) == 0 && tables.size() < 100)
            tables.push_back({info.ri_name, info.ri_owner, info.ri_type});
        if (after != nullptr)
            *after = status;
        FErel_close(&cursor);
        return tables;
    }

    // The names of the repeat queries the server ran, in order.
    std::vector<std::string> repeat_queries() const
    {
        // Reads the log from its start on every call, so the opening's queries are included. Tests
        // that want only their own take the size first and compare with it.
        std::vector<std::string> names;
        std::ifstream log(scratch() / "server.log");
        for (std::string line; std::getline(log, line);) {
            const std::size_t id = line.find("< GCA_INVOKE id=(");
            if (id == std::string::npos)
                continue;
            const std::size_t open = line.find('"', id);
            // Takes what stands between the first two quotes after the id: with quotes at
            // positions 40 and 50, the 9 characters from 41, as in ferelacc4.
            names.push_back(line.substr(open + 1, line.find('"', open + 1) - open - 1));
        }
        return names;
    }
};

// One name of each form is resolved: through a synonym, by the user's own table, with an owner, in
// upper case, and two that fail. The name dba.u fails although fred has a u, so a given owner is
// not replaced by the user.
TEST_F(TablesServer, ANameResolvesThroughTheUsersSynonymAndTheOwnersOwnTable)
{
    open("db");
    ASSERT_EQ(run("create table u (a integer)"), 0);
    extra_table("db", "t", "o");
    seed("db", "insert into zrsynonyms values ('s', 'fred', 't', 'o')");
    const struct {
        const char *name;
        int32_t found;
        const char *owner;
        const char *table;
        // Is 1 for the synonym s, which ends at a table of another name; adding the owner to u, or
        // folding FRED.U to lower case, does not count as different.
        int32_t differs;
    } cases[] = {
        {"s", 1, "o", "t", 1},
        {"u", 1, "fred", "u", 0},
        {"fred.u", 1, "fred", "u", 0},
        {"FRED.U", 1, "fred", "u", 0},
        {"o.t", 1, "o", "t", 0},
        {"missing", 0, "", "", 0},
        {"dba.u", 0, "", "", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        char text[FE_WRITTEN_PART_SIZE];
        std::strcpy(text, c.name);
        // Preset to "x", so that the empty strings expected for an unresolved name show that the
        // call cleared them.
        char owner[FE_NAME_SIZE] = "x";
        char table[FE_NAME_SIZE] = "x";
        FE_RSLV_NAME name{text, owner, table, 0, 0, 0, 0, 7};
        EXPECT_EQ(FE_fullresolve(&name), c.found);
        EXPECT_STREQ(owner, c.owner);
        EXPECT_STREQ(table, c.table);
        EXPECT_EQ(name.fr_differs, c.differs);
        // Expected to be 1 for s and u too, which were written without an owner, so after the call
        // it follows the resolved name.
        EXPECT_EQ(name.fr_owner_given, c.found);
        EXPECT_EQ(name.fr_owner_delimited + name.fr_table_delimited, 0);
    }
    FEtmz_exit();
}

// The rows are chosen so that t belongs to both fred and the DBA, v to the DBA alone and w to a
// third user. The list must give fred's t once, v, and nothing of ann's.
TEST_F(TablesServer, OnAGatewayTheUsersTableHidesTheDbasOfTheSameName)
{
    extra_table("gw", "t", "dba");
    extra_table("gw", "t", "fred");
    extra_table("gw", "v", "dba");
    extra_table("gw", "w", "ann");
    open("gw");
    // Opening ran the dictionary check's lookups; the list runs one query.
    const std::size_t opened = repeat_queries().size();
    int32_t after = 0;
    EXPECT_EQ(listed("%", 0, &after),
              (std::vector<Listed>{{"t", "fred", FE_TABLE}, {"v", "dba", FE_TABLE}}));
    EXPECT_EQ(after, E_UI0002_NO_MORE_ROWS);
    EXPECT_EQ(repeat_queries().size(), opened + 1);
    EXPECT_EQ(repeat_queries().back(), "ferelacc2");
    // With the catalogs, the system's own come too.
    const std::vector<Listed> all = listed("zr%", 1);
    EXPECT_NE(std::find(all.begin(), all.end(), Listed{"zrtables", "$tamris", FE_VIEW}), all.end());

    // A lookup takes the user's of two; of three owners it is ambiguous.
    FE_REL_INFO info{};
    ASSERT_EQ(FErel_ffetch("t", nullptr, &info), 0);
    EXPECT_STREQ(info.ri_owner, "fred");
    EXPECT_EQ(info.ri_unique, 1);
    EXPECT_EQ(info.ri_system_owned, 0);
    // A third owner changes the answer for the same name: between fred and dba the user's table
    // was taken, with $tamris added the lookup refuses to choose.
    extra_table("gw", "t", "$tamris");
    EXPECT_EQ(FErel_ffetch("t", nullptr, &info), E_UI0003_AMBIGUOUS_NAME);
    EXPECT_EQ(FErel_ffetch("missing", nullptr, &info), E_UI0002_NO_MORE_ROWS);
    // 0 means that the table exists and 1 that it does not, the reverse of a truth value.
    EXPECT_EQ(FErelexists("v", nullptr), 0);
    EXPECT_EQ(FErelexists("w", nullptr), 1) << "ann's table is not the user's to reach";
    EXPECT_EQ(repeat_queries().back(), "ferelexi1");
    FEtmz_exit();
}

TEST_F(TablesServer, AtTheNewLevelsEveryReachableTableComesOrderedByOwner)
{
    open("db");
    ASSERT_EQ(run("create table t (a integer)"), 0);
    ASSERT_EQ(run("create view tv as select a from t"), 0);
    extra_table("db", "t", "dba");
    extra_table("db", "g", "fred", "G");
    extra_table("db", "sys", "fred", "S");
    // The grant to PUBLIC is what lets fred see the DBA's t in the lists that follow.
    seed("db", "insert into zraccess values ('t', 'dba', 'T', 'U', 'PUBLIC')");
    seed("db", "insert into zrsynonyms values ('st', 'fred', 't', 'dba')");
    int32_t after = 0;
    // Ordered by name and then by owner, so dba's t comes before fred's and neither hides the
    // other. The tables g and sys are absent because of their system_use.
    EXPECT_EQ(listed("%", 0, &after), (std::vector<Listed>{{"st", "fred", FE_SYNONYM},
                                                           {"t", "dba", FE_TABLE},
                                                           {"t", "fred", FE_TABLE},
                                                           {"tv", "fred", FE_VIEW}}));
    EXPECT_EQ(after, E_UI0002_NO_MORE_ROWS);
    EXPECT_EQ(listed("t%", 0), (std::vector<Listed>{{"t", "dba", FE_TABLE},
                                                    {"t", "fred", FE_TABLE},
                                                    {"tv", "fred", FE_VIEW}}));
    const std::vector<Listed> with_catalogs = listed("zr%", 1);
    EXPECT_NE(std::find(with_catalogs.begin(), with_catalogs.end(), Listed{"zrcolumns", "$tamris", FE_VIEW}),
              with_catalogs.end());
    // One query for each of the three lists, in the order they were made: "%" alone, a narrower
    // pattern, and a pattern with the catalogs. The comparison of the whole log also shows that
    // nothing else ran one.
    EXPECT_EQ(repeat_queries(), (std::vector<std::string>{"ferelacc4", "ferelacc5", "ferelacc3"}));

    // A list ended, then closed.
    FEREL_CURSOR cursor{};
    FE_REL_INFO info{};
    ASSERT_EQ(FErel_open(&cursor, "tv", nullptr, 0, 0), 0);
    EXPECT_EQ(FErel_fetch(&cursor, &info), 0);
    EXPECT_EQ(FErel_fetch(&cursor, &info), E_UI0002_NO_MORE_ROWS);
    // Fetching past the end may be repeated and gives the same answer, and the cursor can then be
    // opened again without a close.
    EXPECT_EQ(FErel_fetch(&cursor, &info), E_UI0002_NO_MORE_ROWS);
    ASSERT_EQ(FErel_open(&cursor, "%", nullptr, 0, 0), 0);
    EXPECT_EQ(FErel_fetch(&cursor, &info), 0);
    // Closed with rows still to come, after which a fetch reports a cursor that is not open and
    // not the end of a list.
    EXPECT_EQ(FErel_close(&cursor), 0);
    EXPECT_EQ(FErel_fetch(&cursor, &info), E_UI0001_CURSOR_NOT_OPEN);
    EXPECT_EQ(run("select count(*) from t"), 0) << "the list's loop has ended";

    // Looked up, the table is resolved first; the synonym reaches the
    // DBA's table.
    ASSERT_EQ(FErel_ffetch("st", nullptr, &info), 0);
    // The lookup gives the table behind the synonym, whereas the list above showed st itself as an
    // FE_SYNONYM of fred.
    EXPECT_STREQ(info.ri_owner, "dba");
    EXPECT_STREQ(info.ri_name, "t");
    EXPECT_EQ(FErelexists("tv", nullptr), 0);
    EXPECT_EQ(FErelexists("missing", nullptr), 1);
    EXPECT_EQ(FEnumatts("t", nullptr), 1);
    EXPECT_EQ(FEnumatts("missing", nullptr), 0);
    EXPECT_EQ(FEnumatts("", nullptr), 0);
    FEtmz_exit();
}

TEST_F(TablesServer, AnOlderCommonLevelPairsTheRowsOfTheNewQueries)
{
    // Written before open(), so that the session finds the lowered level when it starts.
    seed("db", "update zrdbcapabilities set cap_value = '00600' where cap_capability = 'common/sql_level'");
    open("db");
    ASSERT_STREQ(ZRUIcsl_CommonSQLLevel(), "00600");
    // Opening ran the dictionary check's lookups; the list runs one query.
    const std::size_t opened = repeat_queries().size();
    ASSERT_EQ(run("create table t (a integer)"), 0);
    // Grants access to a dba.t that does not exist here. The row must find no partner and add
    // nothing, leaving fred's t alone in the list.
    seed("db", "insert into zraccess values ('t', 'dba', 'T', 'U', 'PUBLIC')");
    EXPECT_EQ(listed("%", 0), (std::vector<Listed>{{"t", "fred", FE_TABLE}}));
    EXPECT_EQ(repeat_queries().size(), opened + 1);
    EXPECT_EQ(repeat_queries().back(), "ferelacc4");
    FEtmz_exit();
}

// Reads the same table twice, without and with the logical key capability, which decides the query
// used and whether defaults are reported.
TEST_F(TablesServer, ATablesColumnsComeAsValueDescriptors)
{
    for (const bool logical_keys : {false, true}) {
        SCOPED_TRACE(logical_keys ? "with logical keys" : "without");
        if (logical_keys)
            seed("db", "insert into zrdbcapabilities values ('tamris_logical_key', 'y')");
        open("db");
        // The database is kept between the rounds, so the table is made in the first only;
        // creating it again would fail.
        if (!logical_keys) {
            ASSERT_EQ(run("create table items (id integer not null primary key, name varchar(20), "
                          "price float, c char(5) default ' ')"),
                      0);
        }
        FEATT_CURSOR cursor{};
        ASSERT_EQ(FEatt_open(&cursor, "items", nullptr), 0);
        std::vector<Column> columns;
        FE_ATT_INFO info{};
        // Ten is well above the four columns expected, and only stops a cursor that does not end.
        int32_t status = 0;
        while ((status = FEatt_fetch(&cursor, &info)) == 0 && columns.size() < 10)
            columns.push_back({info.ai_column, info.ai_datatype, info.ai_db_length, info.ai_key_sequence,
                               info.ai_default_kind, info.ai_default_value});
        EXPECT_EQ(status, E_UI0002_NO_MORE_ROWS);
        // Without the capability the kind and value stay empty even for c, which has a default of
        // one blank.
        const std::string kind = logical_keys ? ERget(F_UI0004_DEFAULT_VALUE) : "";
        const std::string value = logical_keys ? "' '" : "";
        const std::string none = logical_keys ? ERget(F_UI0005_NO_DEFAULT) : "";
        // The id column is not null and has a positive datatype; the three that allow null have
        // negative ones and a byte more. So char(5) gives 6 and float 9, while varchar(20) gives
        // 23, with two further bytes for its length.
        EXPECT_EQ(columns, (std::vector<Column>{{"id", 30, 4, 1, none, ""},
                                                {"name", -21, 23, 0, none, ""},
                                                {"price", -31, 9, 0, none, ""},
                                                {"c", -20, 6, 0, kind, value}}));
        EXPECT_EQ(FEatt_close(&cursor), 0);
        EXPECT_EQ(repeat_queries().back(), logical_keys ? "feattacc3" : "feattacc1");
        EXPECT_EQ(FEnumatts("items", nullptr), 4);
        FEtmz_exit();
    }
}

}  // namespace
