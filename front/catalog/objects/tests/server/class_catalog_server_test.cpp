// Classes defined in the catalogs against the stand-in server: a class
// object's Class level with its methods, references and attributes; its
// instances loaded, answering a method found by its procedure's name,
// changed and written back; names checked for new classes; renaming,
// sub-classing with the kind-of rows, and destroying a class with its
// table, never a catalog.
#include <cstring>
#include <string>
#include <vector>

#include <dbserver/dbserver.h>
#include <server_fixture.h>

#include "catalog/objects/objects.h"
#include "catalog/objects/tests/server/object_server_fixture.h"

namespace {

using fe::objects::send;
using fe::objects::send_self;

// The class under test. The seeded SQL below spells the same id out as 20100, so the two must
// change together.
constexpr int32_t kWidget = 20100;

// An instance of the class: its attributes after the header, as its field
// table lays them out.
struct WidgetRecord {
    // The header has to come first, because OOp returns a pointer to it that the tests cast to
    // this record.
    OO_OBJECT header;
    // The three fields follow the order and types of the columns count, weight and label in table
    // wt; the key column id has no field, since the header holds the id.
    int32_t count;
    double weight;
    char *label;
};

class ClassCatalogServer : public ObjectServer {
protected:
    void SetUp() override
    {
        ObjectServer::SetUp();
        // Each object needs two rows under one id: a general one, seeded here, and one in the
        // catalog of its class, seeded below. The instance w1 follows the same pattern, with its
        // second row in wt.
        ASSERT_TRUE(seed_object(kWidget, OO_CLASS_CLASS, "widget") && seed_object(20101, OO_METHOD_CLASS, "tell") &&
                    seed_object(20102, OO_METHOD_CLASS, "loadall") &&
                    seed_object(20103, OO_REFERENCE_CLASS, "parts") && seed_object(20104, OO_METHOD_CLASS, "nameOk") &&
                    seed_object(20110, kWidget, "w1"));
        // The reference names class 20100 as both its master and its detail, so the class shows up
        // with one reference on each side. The owner row records wt as a table of fred.
        ASSERT_TRUE(seed("insert into zrclass values (20100, 'wt', 'id', 1, 1, 0, 0, 60);"
                         "insert into zrmethod values (20101, 20100, 'OBname', 0, 1, 0, 0, 0);"
                         "insert into zrmethod values (20102, 20100, 'fetchAll', 0, 1, 0, 0, 0);"
                         "insert into zrmethod values (20104, 20100, 'CnameOk', 1, 1, 0, 0, 1);"
                         "insert into zrreference values (20103, 20100, 0, 64, 'count', 20100, 0, 48);"
                         "create table wt (id integer not null, count integer, weight float, label varchar(20));"
                         "insert into dbserver_owners values ('wt', 'fred', '2026_01_05 10:00:00 GMT', 0);"
                         "insert into wt values (20110, 7, 2.5, 'seven')"));
    }
    // The elements of a collection.
    static std::vector<intptr_t> elements(int32_t id)
    {
        // A missing collection, or an id that belongs to some other kind of object, gives an empty
        // list, so a failed load shows as a wrong size and not as a bad cast.
        const auto *collection = reinterpret_cast<const OO_COLLECTION *>(OOp(id));
        if (id == 0 || collection == nullptr || collection->header.class_id != OO_COLLECTION_CLASS)
            return {};
        return std::vector<intptr_t>(collection->array, collection->array + collection->size);
    }
};

TEST_F(ClassCatalogServer, AClassLoadsItsCatalogsAndItsInstancesLiveByThem)
{
    open();
    OO_CLASS *widget = OOpclass(kWidget);
    ASSERT_NE(widget, nullptr) << (errors_shown.empty() ? "" : errors_shown.back());
    // The level bit in the flags tells that the Class level was loaded, beyond the plain object
    // header.
    EXPECT_NE(widget->header.flags & fe::objects::level_bit(1), 0u);
    // Loading the class brings in its methods, references and attributes, but leaves the
    // subclasses and instances at -1.
    EXPECT_EQ(widget->subClasses, -1);
    EXPECT_EQ(widget->instances, -1);
    const auto methods = elements(widget->methods);
    ASSERT_EQ(methods.size(), 3u);
    // The elements of the methods collection are object ids and go through OOp. Those of the
    // attributes collection, further down, are pointers to the records themselves.
    const auto *tell = reinterpret_cast<const OO_METHOD *>(OOp(static_cast<int32_t>(methods[0])));
    ASSERT_NE(tell, nullptr);
    EXPECT_STREQ(tell->header.name, "tell");
    EXPECT_STREQ(tell->procname, "OBname");
    EXPECT_EQ(tell->mclass, kWidget);
    EXPECT_EQ(elements(widget->masterRefs).size(), 1u);
    EXPECT_EQ(elements(widget->detailRefs).size(), 1u);
    std::vector<const OO_ATTRIBUTE *> attributes;
    for (const intptr_t element : elements(widget->attributes))
        attributes.push_back(reinterpret_cast<const OO_ATTRIBUTE *>(element));
    // Table wt has four columns, of which the key id is left out. Positions still count it, so the
    // first attribute, count, is at position 2.
    ASSERT_EQ(attributes.size(), 3u) << "the key is no attribute";
    EXPECT_EQ(attributes[0]->position, 2);
    EXPECT_STREQ(attributes[0]->name, "count");
    EXPECT_EQ(attributes[1]->datatype, OO_DT_FLOAT);
    EXPECT_EQ(attributes[2]->datatype, OO_DT_TEXT);
    EXPECT_EQ(attributes[2]->length, 20);

    OO_OBJECT *w1 = OOp(20110);
    ASSERT_NE(w1, nullptr) << (errors_shown.empty() ? "" : errors_shown.back());
    // The selector is "tell" but its catalog row names the procedure OBname, so the answer is the
    // object's own name.
    EXPECT_STREQ(reinterpret_cast<const char *>(send(20110, "tell")), "w1") << "a method found by its procname";
    // "loadall" runs fetchAll, which brings the row of wt into the fields that the next checks
    // read.
    EXPECT_EQ(send(20110, "loadall"), 20110);
    auto *widget_1 = reinterpret_cast<WidgetRecord *>(OOp(20110));
    EXPECT_EQ(widget_1->count, 7);
    EXPECT_EQ(widget_1->weight, 2.5);
    EXPECT_STREQ(widget_1->label, "seven");
    // The change is made in memory only. After the flush the value is read from the database file
    // itself, so it cannot come from the loaded record.
    widget_1->count = 8;
    EXPECT_EQ(send_self(&widget_1->header, zr_flushAll), 20110);
    EXPECT_EQ(dbserver_testing::database_rows(server().database_file("db"), "select count from wt where id = 20110"),
              std::vector<dbserver_testing::DatabaseRow>{{"8"}});
}

TEST_F(ClassCatalogServer, NamesOfNewClassesAreChecked)
{
    open();
    OO_CLASS *widget = OOpclass(kWidget);
    ASSERT_NE(widget, nullptr);
    // Three names, three outcomes: "9lives" begins with a digit and is refused, "widget" is
    // already the name of a class and is refused with another code, and "gizmo" is accepted with
    // 1.
    EXPECT_EQ(fe::objects::call(CnameOk, &widget->header, fe::objects::words("9lives")), 0);
    EXPECT_TRUE(shown("E_OO0038"));
    EXPECT_EQ(fe::objects::call(CnameOk, &widget->header, fe::objects::words("widget")), 0);
    EXPECT_TRUE(shown("E_OO0039"));
    EXPECT_EQ(fe::objects::call(CnameOk, &widget->header, fe::objects::words("gizmo")), 1);
}

TEST_F(ClassCatalogServer, ASubClassIsWrittenWithItsKindsAndDestroyedWithItsTable)
{
    // The parent needs its own kind-of rows, for class 1 and for itself, because the new class
    // takes them over and adds one for itself.
    ASSERT_TRUE(seed("insert into zrakindof values (20100, 1); insert into zrakindof values (20100, 20100);"
                     "create table gt (id integer not null, size integer, depth float, mass float);"
                     "insert into dbserver_owners values ('gt', 'fred', '2026_01_05 10:00:00 GMT', 0)"));
    open();
    OO_CLASS *widget = OOpclass(kWidget);
    ASSERT_NE(widget, nullptr);
    // Set only in the loaded record; the new class must come out one deeper, at level 3.
    widget->level = 2;   // a class of the second level
    const auto id = static_cast<int32_t>(
        fe::objects::call(CsubClass, &widget->header, fe::objects::words("gizmo", "a gizmo", "gt", "id", 0)));
    ASSERT_NE(id, 0) << (errors_shown.empty() ? "" : errors_shown.back());
    EXPECT_TRUE(errors_shown.empty()) << errors_shown.front();
    const auto rows = [this](const std::string &sql) {
        return dbserver_testing::database_rows(server().database_file("db"), sql);
    };
    using Rows = std::vector<dbserver_testing::DatabaseRow>;
    const std::string key = std::to_string(id);
    // 4 x (largest attid 4 - 1 + 2 floats) over the parent's 60.
    EXPECT_EQ(rows("select super, level, memsize, \"table\" from zrclass where id = " + key),
              (Rows{{"20100", "3", "80", "gt"}}));
    // The rows are sorted by number, and the expected order puts the new id between 1 and 20100.
    // It therefore relies on new ids being lower than the seeded class id.
    EXPECT_EQ(rows("select akindof from zrakindof where class = " + key + " order by akindof"),
              (Rows{{"1"}, {key}, {"20100"}}));
    EXPECT_EQ(ZRUIdbdata()->ui_catalog_write, 0);

    // A class whose table is a catalog, or a static class's, keeps it.
    OO_CLASS *gizmo = OOpclass(id);
    ASSERT_NE(gizmo, nullptr);
    for (const char *kept : {"zr_objects", "zrmethod"}) {
        errors_shown.clear();
        // The real table name is kept aside and put back after each refusal. The final destroy
        // drops whatever table the record names, so it must name gt again by then.
        char *table = gizmo->table;
        gizmo->table = const_cast<char *>(kept);
        EXPECT_EQ(fe::objects::call(Cdestroy, &gizmo->header, {}), 0);
        EXPECT_TRUE(shown("E_OO0057")) << kept;
        gizmo->table = table;
    }
    // With its own table back in place the class goes completely: its kind-of rows, the table gt
    // and its object row are all checked.
    EXPECT_EQ(fe::objects::call(Cdestroy, &gizmo->header, {}), 1) << (errors_shown.empty() ? "" : errors_shown.back());
    EXPECT_TRUE(rows("select akindof from zrakindof where class = " + key).empty());
    EXPECT_TRUE(rows("select name from sqlite_schema where name = 'gt'").empty());
    EXPECT_EQ(rows("select count(*) from zr_objects where object_id = " + key), (Rows{{"0"}}));
}

}  // namespace

namespace {

// The DRAL of the object system's earlier paths, now served for real.
TEST_F(ClassCatalogServer, StatusTimingsAndReferenceNamesRunInDral)
{
    // The object starts at revision 1. The logged call must copy that row to the history as it is,
    // then raise the current one to 2 with the method's name as its remarks.
    ASSERT_TRUE(seed("insert into _zrcurstat values (20110, 'fred', 0, '2026_01_05 10:00:00 GMT', 1, '')"));
    open();
    OO_OBJECT *w1 = OOp(20110);
    auto *tell = reinterpret_cast<OO_METHOD *>(OOp(20101));
    ASSERT_NE(w1, nullptr);
    ASSERT_NE(tell, nullptr);
    EXPECT_EQ(putstatus(w1, tell), 0) << (errors_shown.empty() ? "" : errors_shown.back());
    const auto rows = [this](const std::string &sql) {
        return dbserver_testing::database_rows(server().database_file("db"), sql);
    };
    using Rows = std::vector<dbserver_testing::DatabaseRow>;
    EXPECT_EQ(rows("select revision from _zrhiststat where id = 20110"), (Rows{{"1"}}));
    EXPECT_EQ(rows("select revision, remarks from _zrcurstat where id = 20110"), (Rows{{"2", "tell"}}));

    // The timed message still returns the object's name, while the timing row records the object's
    // id and the selector "name".
    EXPECT_STREQ(reinterpret_cast<const char *>(send(20110, zrOOtime, _name)), "w1");
    EXPECT_EQ(rows("select id, op from zrperform"), (Rows{{"20110", "name"}}));
    EXPECT_EQ(ZRUIdbdata()->ui_catalog_write, 0);

    OO_OBJECT *parts = OOp(20103);
    ASSERT_NE(parts, nullptr);
    errors_shown.clear();
    // The same master refuses both names for different reasons: "parts" is already one of its
    // references, and "label" is a column of its table wt. The reports are cleared in between so
    // each code belongs to its own call.
    EXPECT_EQ(fe::objects::call(REinitDb, parts, fe::objects::words("parts", 0, kWidget)), 0);
    EXPECT_TRUE(shown("E_OO003A"));
    errors_shown.clear();
    EXPECT_EQ(fe::objects::call(REinitDb, parts, fe::objects::words("label", 0, kWidget)), 0);
    EXPECT_TRUE(shown("E_OO003B"));
}

}  // namespace

namespace {

// Method 20109 has a row in zrmethod but none among the objects. One such method is enough to make
// the whole class fail to load, rather than load without it.
TEST_F(ClassCatalogServer, AMethodRowWithoutItsObjectRowIsTooFew)
{
    ASSERT_TRUE(seed("insert into zrmethod values (20109, 20100, 'OBname', 0, 1, 0, 0, 0)"));
    open();
    EXPECT_EQ(OOpclass(kWidget), nullptr);
    EXPECT_TRUE(shown("E_OO001C")) << (errors_shown.empty() ? "" : errors_shown.back());
}

}  // namespace
