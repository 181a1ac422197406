// The clean-up of the front end's catalogs against the stand-in server, on
// catalogs seeded straight into the database file: orphan rows deleted by
// mask, the dependency catalog's names and application ids repaired, the
// lock rows of ended sessions, and the catalog-write privilege given back.
#include <algorithm>
#include <string>
#include <vector>

#include <dbserver/dbserver.h>

#include "catalog/tests/server/tool_session_fixture.h"
#include "fe_catalog_cleanup.h"

namespace {

using Column = std::vector<std::string>;

// Objects, application objects and dependencies, and rows of the other
// catalogs that refer to objects that are there or gone. Object 1 of the
// fid class is named by dependency row fid123, object 10 of that class by
// none; object 7 is the application of objects 5 and 9 (9 is gone);
// dependency x names a gone object, y one that is no application object;
// encoding 50 belongs to an entity when zr_entities exists.
constexpr const char *kSeed =
    "insert into zr_objects values "
    "(1, 2010, 'fid123', 'fred', 0, 1, ' ', 0, 'd', 'd', 0, 'fred'), "
    "(2, 1000, 'fid456', 'fred', 0, 1, ' ', 0, 'd', 'd', 0, 'fred'), "
    "(5, 1000, 'app5', 'fred', 0, 1, ' ', 0, 'd', 'd', 0, 'fred'), "
    "(6, 1000, 'obj6', 'fred', 0, 1, ' ', 0, 'd', 'd', 0, 'fred'), "
    "(7, 2001, 'app7', 'fred', 0, 1, ' ', 0, 'd', 'd', 0, 'fred'), "
    "(10, 2010, 'plain', 'fred', 0, 1, ' ', 0, 'd', 'd', 0, 'fred');"
    "insert into zr_kzpobjects values "
    "('s', 'y', 0, 't', 0, 0, 0, '', '', '', '', '', '', NULL, 7, 5), "
    "('s', 'y', 0, 't', 0, 0, 0, '', '', '', '', '', '', NULL, 7, 9);"
    "insert into zr_kzpdependencies values "
    "('fid123', 'fred', 2010, 1, NULL, NULL, 5, NULL), "
    "('x', 'fred', 1000, 1, NULL, NULL, 8, 7), "
    "('y', 'fred', 1000, 1, NULL, NULL, 6, NULL);"
    "insert into zr_encodings values (0, 'a', 1, 1), (0, 'b', 99, 99), (0, 'c', 50, 50);"
    "insert into zr_longremarks values (1, 0, 'r', 0), (98, 0, 'o', 0);"
    "insert into zr_framevars values (0, 'f', 'c', 't', 'x', 97), (0, 'f', 'c', 't', 'x', 1);"
    "insert into zr_kzpclasses values (7, 5, 96, 0, 30, 'integer', 4, 0);"
    "insert into zr_vqtables values (0, 0, 't', 'o', 0, 0, 0, 95);"
    "insert into zr_locks values (0, 1), (3, 1), (4, 2);";

constexpr const char *kEntities = "create table zr_entities (entity_id integer not null);"
                                  "insert into zr_entities values (50);";

class CleanupServer : public ToolSessionServer {
protected:
    void seed(const std::string &database, const std::string &sql)
    {
        ASSERT_TRUE(dbserver_testing::run_sql(server().database_file(database), sql)) << sql;
    }

    // A product database of DBA "dba" holding the seeded rows (and
    // zr_entities when asked).
    void seeded(const std::string &database, bool entities)
    {
        ASSERT_TRUE(dbserver_testing::create_database(server(), database, "product", "dba"));
        seed(database, kSeed);
        if (entities)
            seed(database, kEntities);
    }

    static void open(const std::string &database)
    {
        ASSERT_EQ(FEntamris(nullptr, 0, database.c_str(), "-ufred", nullptr), 0);
    }

    // The deletes and updates sent since `before` (a count from sent()).
    Sent changes_since(std::size_t before) const
    {
        Sent changes;
        for (const std::string &statement : sent_since(before))
            if (statement.find("DELETE") != std::string::npos || statement.find("delete") != std::string::npos ||
                statement.find("update") != std::string::npos)
                changes.push_back(statement);
        return changes;
    }

    // How many of what was sent since `before` are protect requests.
    std::size_t requests_since(std::size_t before) const
    {
        const Sent since = sent_since(before);
        return static_cast<std::size_t>(std::count(since.begin(), since.end(), "GCA_MD_ASSOC"));
    }

    Column ids(const std::string &database, const std::string &table, const std::string &column = "object_id")
    {
        return this->column(database.c_str(), "select " + column + " from " + table + " order by 1");
    }
};

TEST_F(CleanupServer, TheObjectCatalogsAloneLoseTheirOrphansAndEntitiesKeepTheirEncodings)
{
    for (const bool entities : {true, false}) {
        SCOPED_TRACE(entities ? "with entities" : "without entities");
        const std::string database = entities ? "entities" : "plain";
        seeded(database, entities);
        open(database);
        const std::size_t before = sent().size();
        int32_t rows = -1;
        EXPECT_EQ(ZRUIdgDeleteGarbage(UI_CLEAN_OBJECTS, 0, &rows), 0);
        EXPECT_EQ(rows, entities ? 2 : 3);
        const std::string encodings =
            entities ? "execute immediate DELETE FROM zr_encodings WHERE encode_object NOT IN ( SELECT object_id "
                       "FROM zr_objects ) AND encode_object NOT IN ( SELECT entity_id FROM zr_entities )"
                     : "execute immediate DELETE FROM zr_encodings WHERE encode_object NOT IN ( SELECT object_id "
                       "FROM zr_objects )";
        EXPECT_EQ(changes_since(before),
                  (Sent{encodings, "execute immediate DELETE FROM zr_longremarks WHERE object_id NOT IN ( SELECT "
                                   "object_id FROM zr_objects )"}));
        EXPECT_EQ(ids(database, "zr_encodings", "encode_object"), (entities ? Column{"1", "50"} : Column{"1"}));
        EXPECT_EQ(ids(database, "zr_longremarks"), Column{"1"});
        EXPECT_EQ(ids(database, "zr_framevars"), (Column{"1", "97"})) << "another mask's catalog";
        EXPECT_EQ(ids(database, "zr_kzpdependencies"), (Column{"5", "6", "8"}));
        FEtmz_exit();
    }
}

TEST_F(CleanupServer, MaskZeroCleansEverythingAsAllBitsDo)
{
    for (const int32_t mask : {0, UI_CLEAN_ALL}) {
        SCOPED_TRACE(mask);
        const std::string database = "mask" + std::to_string(mask);
        seeded(database, true);
        open(database);
        int32_t rows = -1;
        // All bits, verbose: the progress is shown.
        const int32_t verbose = mask != 0 ? 1 : 0;
        testing::internal::CaptureStdout();
        EXPECT_EQ(ZRUIdgDeleteGarbage(mask, verbose, &rows), 0);
        const std::string shown = testing::internal::GetCapturedStdout();
        for (const char *progress : {"Removing orphan rows from the application dependencies",
                                     "Repairing the names and application ids",
                                     "Removing orphan rows from zr_encodings (entry 2, 10 catalogs to clean)",
                                     "Removing orphan rows from zr_vqtables (entry 9, 10 catalogs to clean)"})
            EXPECT_EQ(shown.find(progress) != std::string::npos, verbose != 0) << shown;
        // x, y and the fid class's unnamed object 10; one application id
        // filled; then object 9's application row, encoding 99, frame
        // variable 97, remark 98, attribute 96 and query table 95.
        EXPECT_EQ(rows, 10);
        EXPECT_EQ(column(database.c_str(), "select object_name from zr_objects order by object_id"),
                  (Column{"123", "fid456", "app5", "obj6", "app7"}));
        EXPECT_EQ(column(database.c_str(), "select kzpdef_name || ' ' || kzpdef_applid from zr_kzpdependencies"),
                  Column{"123 7"});
        EXPECT_EQ(ids(database, "zr_kzpobjects"), Column{"5"});
        EXPECT_EQ(ids(database, "zr_encodings", "encode_object"), (Column{"1", "50"}));
        EXPECT_EQ(ids(database, "zr_framevars"), Column{"1"});
        EXPECT_EQ(ids(database, "zr_longremarks"), Column{"1"});
        EXPECT_EQ(ids(database, "zr_kzpclasses", "catt_id"), Column{});
        EXPECT_EQ(ids(database, "zr_vqtables"), Column{});
        EXPECT_EQ(ids(database, "zr_locks", "session_id"), (Column{"0", "3", "4"})) << "locks are not garbage";
        // The privilege is given back: a catalog write without it fails.
        EXPECT_EQ(ZRUIdbdata()->ui_catalog_write, 0);
        EXPECT_NE(run("delete from zr_locks"), 0);
        EXPECT_EQ(item(0), DBS_ERR_CATALOG_WRITE);
        FEtmz_exit();
    }
}

TEST_F(CleanupServer, WithoutTheDependencyCatalogTheOthersAreCleanedAndAFailingStepIsRemembered)
{
    seeded("db2", false);
    // A class catalog whose column is missing fails its delete.
    seed("db2", "drop table zr_kzpdependencies; drop table zr_kzpclasses;"
                "create table zr_kzpclasses (appl_id integer not null)");
    open("db2");
    const std::size_t before = sent().size();
    int32_t rows = -1;
    const int32_t error = ZRUIdgDeleteGarbage(0, 0, &rows);
    EXPECT_NE(error, 0);
    EXPECT_EQ(rows, 6) << "object 9, encodings 99 and 50, variable 97, remark 98, query table 95";
    EXPECT_EQ(ids("db2", "zr_vqtables"), Column{}) << "after the failed step";
    for (const std::string &change : changes_since(before))
        EXPECT_EQ(change.find("zr_kzpdependencies"), std::string::npos) << change;
    FEtmz_exit();
}

TEST_F(CleanupServer, NamesOfTheFidClassLoseTheirPrefix)
{
    seeded("db2", false);
    seed("db2", "insert into zr_kzpdependencies values ('fid9', 'fred', 2010, 1, NULL, NULL, 5, 7), "
                "('fid8', 'fred', 1000, 1, NULL, NULL, 5, 7)");
    open("db2");
    const std::size_t before = sent().size();
    EXPECT_EQ(ZRUIffuFidFixUp(), 0);
    EXPECT_EQ(column("db2", "select object_name from zr_objects where object_name like '%123' or object_name "
                            "like '%456' order by object_id"),
              (Column{"123", "fid456"}));
    EXPECT_EQ(column("db2", "select kzpdef_name from zr_kzpdependencies order by kzpdef_name"),
              (Column{"123", "9", "fid8", "x", "y"}));
    EXPECT_EQ(changes_since(before),
              (Sent{"open  ~Q  cursor for select object_name from zr_objects where object_name like 'fid%' and "
                    "object_class= ~V for update of object_name",
                    "update zr_objects set object_name= ~V  where current of  ~Q ",
                    "open  ~Q  cursor for select kzpdef_name from zr_kzpdependencies where kzpdef_name like 'fid%' "
                    "and object_class= ~V for update of kzpdef_name",
                    "update zr_kzpdependencies set kzpdef_name= ~V  where current of  ~Q ",
                    "update zr_kzpdependencies set kzpdef_name= ~V  where current of  ~Q "}));
    EXPECT_EQ(requests_since(before), 2u) << "the privilege taken and given back";
    EXPECT_EQ(ZRUIdbdata()->ui_catalog_write, 0);
    FEtmz_exit();
}

TEST_F(CleanupServer, ApplicationIdsComeFromTheObjectsApplication)
{
    seeded("db2", false);
    // Object 11 of application 7's sibling 12; object 13 has no application
    // row.
    seed("db2", "insert into zr_kzpobjects values ('s', 'y', 0, 't', 0, 0, 0, '', '', '', '', '', '', NULL, 12, 11);"
                "insert into zr_kzpdependencies values ('d11', 'fred', 1000, 1, NULL, NULL, 11, NULL), "
                "('d13', 'fred', 1000, 1, NULL, NULL, 13, NULL)");
    open("db2");
    const auto applications = [this] {
        return column("db2", "select kzpdef_name || ' ' || coalesce(kzpdef_applid, '-') from zr_kzpdependencies "
                             "order by kzpdef_name");
    };

    // One application: one statement.
    std::size_t before = sent().size();
    int32_t rows = -1;
    EXPECT_EQ(ZRUIadaAddDepAppl(7, 0, 0, &rows), 0);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(applications(), (Column{"d11 -", "d13 -", "fid123 7", "x 7", "y -"}));
    EXPECT_EQ(changes_since(before).size(), 1u);

    // Every row: one by one inside a transaction, a row without an
    // application object left alone.
    before = sent().size();
    EXPECT_EQ(ZRUIadaAddDepAppl(-1, 0, 0, &rows), 0);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(applications(), (Column{"d11 12", "d13 -", "fid123 7", "x 7", "y -"}));
    const Sent since = sent_since(before);
    const auto at = [&since](const std::string &statement) {
        return std::find(since.begin(), since.end(), statement) - since.begin();
    };
    const std::string update = "update zr_kzpdependencies set kzpdef_applid= ~V  where current of  ~Q ";
    ASSERT_LT(at(update), static_cast<std::ptrdiff_t>(since.size()));
    EXPECT_LT(at("set AUTOCOMMIT OFF"), at(update));
    EXPECT_LT(at(update), at("GCA_CLOSE"));
    EXPECT_LT(at("GCA_CLOSE"), at("GCA_COMMIT")) << "the cursor closes before the transaction ends";
    EXPECT_EQ(ZRUIinXaction(), 0);
    EXPECT_EQ(ZRUIdbdata()->ui_catalog_write, 0);

    // With the caller's privilege said to be held when it is not, the
    // update fails and the transaction is rolled back.
    seed("db2", "update zr_kzpdependencies set kzpdef_applid = NULL where kzpdef_name = 'd11'");
    before = sent().size();
    testing::internal::CaptureStdout();
    EXPECT_NE(ZRUIadaAddDepAppl(-1, 0, 1, &rows), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("catalog-write privilege"), std::string::npos);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(requests_since(before), 0u);
    EXPECT_EQ(applications()[0], "d11 -");
    EXPECT_EQ(ZRUIinXaction(), 0);

    // Nothing missing: nothing is asked of the privilege.
    seed("db2", "update zr_kzpdependencies set kzpdef_applid = 1 where kzpdef_applid is null");
    before = sent().size();
    EXPECT_EQ(ZRUIadaAddDepAppl(-1, 0, 0, &rows), 0);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(requests_since(before), 0u);
    EXPECT_EQ(changes_since(before), Sent{});
    FEtmz_exit();
}

TEST_F(CleanupServer, TheLocksOfEndedSessionsGo)
{
    seeded("db2", false);
    open("db2");
    const std::size_t before = sent().size();
    ZRUIcnb_CatNolockBegin("zr_objects");
    ZRUIcne_CatNolockEnd("zr_objects");
    EXPECT_EQ(sent().size(), before);
    EXPECT_EQ(ZRUInslNoSessionLocks(), 0);
    EXPECT_EQ(ids("db2", "zr_locks", "session_id"), Column{"0"});
    EXPECT_EQ(ZRUIdbdata()->ui_catalog_write, 0);
    FEtmz_exit();
    seed("db2", "drop table zr_locks");
    open("db2");
    EXPECT_EQ(ZRUInslNoSessionLocks(), 0);
    FEtmz_exit();
}

}  // namespace
