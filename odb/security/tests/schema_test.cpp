// Catalog maintenance through the schema hooks: families with their
// Composite class, classes defined again, characteristics and their
// operations, super-class removal, and deleting families with everything
// that hangs on them.
#include "security_fixture.h"

#include "security.h"

#include <string>
#include <vector>

namespace {

// Runs the schema hooks against a freshly seeded catalog and reads the resulting resource objects
// back through helpers that follow a set attribute, turn operations into names and count
// instances. Apart from the test that uses odb_ScAddCFAndClasses, the tests make the family
// resource with family() before they add classes, because a class is refused while its family has
// none. What is compared afterwards is the operations, owners, supers and privs sets that tie the
// resources together. The helpers use EXPECT, so a failed read is reported and the test goes on
// with what was collected.
class SchemaTest : public SecurityTest {
protected:
    std::vector<ODB_OID> members(const ODB_OID &oid, const char *attribute)
    {
        std::vector<ODB_OID> found;
        EXPECT_EQ(sc::members(oid, attribute, found), 0);
        return found;
    }

    std::vector<std::string> operation_names(const ODB_OID &resource)
    {
        std::vector<std::string> found;
        for (const ODB_OID &op : members(resource, "operations")) {
            std::optional<std::string> name;
            EXPECT_EQ(sc::get_text(op, "name", name), 0);
            // An operation without a name stays in the list as "?", so a comparison fails on it
            // instead of seeing a shorter list.
            found.push_back(name.value_or("?"));
        }
        return found;
    }

    int32_t instances(const char *cls)
    {
        int32_t count = 0;
        // The comma expression counts the instance and then yields true, which lets the scan go on
        // to the next one; the family deletion test depends on this to reach 2.
        EXPECT_EQ(sc::scan(cls, [&](const ODB_OID &) { return ++count, true; }), 0);
        return count;
    }
};

TEST_F(SchemaTest, ANewFamilyGetsItsCompositeClassWithTheSystemOperations)
{
    const ODB_OID cf = family("myCF");
    // family() has already made the resource, so the same name a second time must be refused and
    // not make a twin.
    EXPECT_EQ(odb_ScNewCF("myCF"), SC_RESOURCE_EXISTS);
    ODB_OID composite{}, cfres{}, system{};
    ASSERT_EQ(odb_ScFindClass("myCF", "Composite", &composite, &cfres), 0);
    EXPECT_TRUE(same_oid(cfres, cf));
    ODB_OID owner{};
    int32_t built = 0;
    ASSERT_EQ(odb_ScGetResourceInfo(&cf, &owner, &built), 0);
    EXPECT_EQ(built, 1);
    ASSERT_EQ(odb_ScGetResourceInfo(&composite, &owner, &built), 0);
    EXPECT_EQ(built, 1);
    ASSERT_EQ(odb_ScFindSysClass("Composite", &system), 0);
    EXPECT_EQ(operation_names(composite), (std::vector<std::string>{"new", "delete", "copy"}));
    // Operations are shared, not copied per family: "new" must list both the system Composite and
    // the Composite of myCF among its owners. Removing a family can therefore only take its own
    // classes out of the owners, not drop the operation.
    for (const ODB_OID &op : members(composite, "operations")) {
        const std::vector<ODB_OID> owners = members(op, "owners");
        bool has_system = false, has_new = false;
        for (const ODB_OID &each : owners) {
            has_system = has_system || same_oid(each, system);
            has_new = has_new || same_oid(each, composite);
        }
        EXPECT_TRUE(has_system && has_new);
    }
}

TEST_F(SchemaTest, ClassesTuplesAndObjectBases)
{
    // SetUp has seeded the schema family myCF, but its security resource comes only from
    // odb_ScNewCF, so this call has to stand before family().
    EXPECT_EQ(odb_ScNewClass("myCF", "Person", nullptr), SC_RESOURCE_NOT_FOUND);   // no family yet
    family("myCF");
    ODB_CLASS tuple{};
    // The flag makes odb_ScNewClass create a tuple resource, which is then looked up with
    // odb_ScFindTuple and not with odb_ScFindClass.
    tuple.cl_flags = ODB_CL_TUPLE;
    ASSERT_EQ(odb_ScNewClass("myCF", "Point", &tuple), 0);
    EXPECT_EQ(odb_ScNewClass("myCF", "Point", &tuple), SC_RESOURCE_EXISTS);
    ASSERT_EQ(odb_ScNewClass("myCF", "Person", nullptr), 0);
    EXPECT_EQ(odb_ScNewClass("myCF", "Person", nullptr), SC_RESOURCE_EXISTS);   // its flag is set
    ODB_OID point{}, person{}, cfres{}, owner{};
    // -1 is neither answer, so the 1 for Point and the 0 for Person must both have been written by
    // the calls.
    int32_t built = -1;
    ASSERT_EQ(odb_ScFindTuple("myCF", "Point", &point, &cfres), 0);
    ASSERT_EQ(odb_ScGetResourceInfo(&point, &owner, &built), 0);
    EXPECT_EQ(built, 1);
    ASSERT_EQ(odb_ScFindClass("myCF", "Person", &person, &cfres), 0);
    ASSERT_EQ(odb_ScGetResourceInfo(&person, &owner, &built), 0);
    EXPECT_EQ(built, 0);
    std::optional<int32_t> type;
    ASSERT_EQ(sc::get_integer(person, "type", type), 0);
    EXPECT_EQ(type, SC_RES_CLASS);

    EXPECT_EQ(odb_ScNewOB("base"), 0);
    EXPECT_EQ(odb_ScNewOB("base"), SC_RESOURCE_EXISTS);
    EXPECT_EQ(odb_ScDeleteOB("base"), 0);
    EXPECT_EQ(odb_ScFindOB("base", &owner), SC_RESOURCE_NOT_FOUND);
}

TEST_F(SchemaTest, AClassDefinedAgainStartsAfresh)
{
    // The flags are 0 here, where SetUp gives Person ODB_CL_DEFINED; Draft can thus be added twice
    // below without SC_RESOURCE_EXISTS.
    ASSERT_EQ(odbseed_AddClass("myCF", 302, "Draft", 0, 1), 0);   // definition flag clear
    family("myCF");
    ODB_OID draft{};
    ASSERT_EQ(odb_ScAddClass("myCF", "Draft", nullptr, &draft), 0);
    ASSERT_EQ(odb_ScNewCharacteristic(&draft, "age", 48), 0);
    const ODB_OID bob = user("bob");
    ASSERT_EQ(odbseed_AddPrivileges(&draft, &bob, "age.refer", 48, 1, 1), 0);
    ODB_OID again{};
    ASSERT_EQ(odb_ScAddClass("myCF", "Draft", nullptr, &again), 0);
    // The second definition keeps the identifier and empties the resource, so references held
    // elsewhere still lead to the same class.
    EXPECT_TRUE(same_oid(again, draft));
    EXPECT_TRUE(members(draft, "operations").empty());
    EXPECT_TRUE(members(draft, "privs").empty());
    // Emptying the privs set is not enough: the Privilege objects themselves must be gone from the
    // catalog too.
    EXPECT_EQ(instances("Privilege"), 0);
    ODB_OID op{};
    // find_operation answers 0 when the operation exists and 1 when it does not, so 1 is the
    // expected result and not a failure.
    EXPECT_EQ(sc::find_operation("age.refer", 48, &op), 1);   // no owner left
}

TEST_F(SchemaTest, CharacteristicsAddAndDeleteTheirOperations)
{
    family("myCF");
    ODB_OID person{}, other{};
    ASSERT_EQ(odbseed_AddClass("myCF", 301, "Other", ODB_CL_DEFINED, 1), 0);
    ASSERT_EQ(odb_ScAddClass("myCF", "Person", nullptr, &person), 0);
    ASSERT_EQ(odb_ScAddClass("myCF", "Other", nullptr, &other), 0);
    // One characteristic of type 48 yields two operations, "age.refer" and "age.replace", while
    // "run" with type 80 yields a single operation under its own name.
    ASSERT_EQ(odb_ScNewCharacteristic(&person, "age", 48), 0);
    EXPECT_EQ(operation_names(person), (std::vector<std::string>{"age.refer", "age.replace"}));

    ASSERT_EQ(odb_ScNewCharacteristic(&person, "run", 80), 0);
    // The same name and type on a second class join the existing operation, which then has Person
    // and Other as owners.
    ASSERT_EQ(odb_ScNewCharacteristic(&other, "run", 80), 0);
    const ODB_OID bob = user("bob");
    ASSERT_EQ(odbseed_AddPrivileges(&person, &bob, "run", 80, 1, 1), 0);
    ASSERT_EQ(odbseed_AddPrivileges(&other, &bob, "run", 80, 1, 1), 0);
    // This is the identifier of the schema class, {10, 300, 0}; person is the security resource of
    // that class, and the delete call takes both.
    const ODB_OID cls = class_oid();
    ASSERT_EQ(odb_ScDeleteCharacteristic(&cls, &person, "run", 80), 0);
    ODB_OID run{};
    EXPECT_EQ(sc::find_operation("run", 80, &run), 0);   // Other still owns it
    EXPECT_EQ(members(run, "owners").size(), 1u);
    EXPECT_TRUE(members(person, "privs").empty());
    EXPECT_EQ(members(other, "privs").size(), 1u);
    // Deleting an operation that exists but belongs to another class succeeds and changes nothing;
    // a name unknown to the catalog, such as "walk", is an error.
    EXPECT_EQ(odb_ScDeleteCharacteristic(&cls, &person, "run", 80), 0);   // not an owner any more
    EXPECT_EQ(odb_ScDeleteCharacteristic(&cls, &person, "walk", 80), SC_OPERATION_NOT_FOUND);

    ASSERT_EQ(odb_ScDeleteCharacteristic(&cls, &person, "age", 48), 0);
    EXPECT_TRUE(operation_names(person).empty());
    // Person was the only owner of "age.refer", so the operation object goes with it, unlike "run"
    // above. The variable run merely serves as the output here.
    EXPECT_EQ(sc::find_operation("age.refer", 48, &run), 1);
}

TEST_F(SchemaTest, ClassOperationsComeFromItsOwnSelectors)
{
    ASSERT_EQ(odbseed_AddClass("myCF", 4, "Classes", ODB_CL_DEFINED, 0), 0);
    const ODB_OID manager = class_oid(4), cls = class_oid();
    ASSERT_EQ(odbseed_AddSubclass(&manager, &cls), 0);
    ODB_SELECTOR age{}, run{};
    std::snprintf(age.sl_name, sizeof age.sl_name, "age");
    age.sl_type = 48;
    std::snprintf(run.sl_name, sizeof run.sl_name, "run");
    run.sl_type = 80;
    ASSERT_EQ(odbseed_AddSelector(&cls, ODB_OWN_SELECTOR_FIRST, &age), 0);
    // The second selector sits three places after the first, and both must still turn into
    // operations, so a gap between own selectors may not end the search.
    ASSERT_EQ(odbseed_AddSelector(&cls, ODB_OWN_SELECTOR_FIRST + 3, &run), 0);
    ODB_SESPARM parm{};
    ASSERT_EQ(odb_OmsSsStart(omt_getodbcb(), &parm), 0);
    // family() is not called in this test: this one call makes the family resource, the class
    // resources and their operations.
    ASSERT_EQ(odb_ScAddCFAndClasses("myCF", nullptr), 0);
    odb_OmsSsEnd(omt_getodbcb());
    ODB_OID person{}, cfres{}, owner{};
    ASSERT_EQ(odb_ScFindClass("myCF", "Person", &person, &cfres), 0);
    EXPECT_EQ(operation_names(person), (std::vector<std::string>{"age.refer", "age.replace", "run"}));
    int32_t built = 0;
    ASSERT_EQ(odb_ScGetResourceInfo(&person, &owner, &built), 0);
    EXPECT_EQ(built, 1);   // the class is built
}

TEST_F(SchemaTest, RemovingCompositeOrTupleAsSuperDoesNothing)
{
    family("myCF");
    // Comparing the whole dump as text shows a change anywhere in the catalog, not just in the
    // sets that a test would think to look at.
    const std::string before = odbseed_SecurityDump();
    for (const char *super : {"Composite", "Tuple", "Person"}) EXPECT_EQ(odb_ScDeleteSuper("myCF", "Person", super), 0);
    EXPECT_EQ(odbseed_SecurityDump(), before);
    EXPECT_EQ(odb_ScNewSuper(), 0);
}

TEST_F(SchemaTest, DeletingAFamilyRemovesItsResourcesAndPrivileges)
{
    const ODB_OID cf = family("myCF");
    ODB_OID person{}, point{};
    ASSERT_EQ(odb_ScAddClass("myCF", "Person", nullptr, &person), 0);
    ASSERT_EQ(odb_ScAddTuple("myCF", "Point", nullptr, &point), 0);
    ASSERT_EQ(odbseed_AddFamily(11, "otherCF", ODB_CF_KIND_USER, ""), 0);
    family("otherCF");
    ODB_OID kept{};
    ASSERT_EQ(odb_ScAddClass("otherCF", "Person", nullptr, &kept), 0);
    // Makes a class of the surviving family point to a super in the family about to be deleted;
    // the link has to be taken out of kept when person goes, as checked below.
    ASSERT_EQ(sc::add_member(kept, "supers", person), 0);
    const ODB_OID bob = user("bob");
    ASSERT_EQ(odbseed_AddPrivileges(&person, &bob, "new", 80, 1, 1), 0);
    // This privilege hangs on the family resource itself, so the deletion must clear the privs of
    // the family as well as those of its classes.
    ASSERT_EQ(odbseed_AddPrivileges(&cf, &bob, "many", 80, 1, 70000), 0);
    ASSERT_EQ(odb_ScDeleteCF("myCF"), 0);
    ODB_OID found{}, cfres{};
    EXPECT_EQ(odb_ScFindCF("myCF", &found), SC_RESOURCE_NOT_FOUND);
    EXPECT_EQ(odb_ScFindClass("myCF", "Person", &found, &cfres), SC_RESOURCE_NOT_FOUND);
    EXPECT_EQ(odb_ScFindClass("otherCF", "Person", &found, &cfres), 0);
    EXPECT_EQ(instances("Privilege"), 0);
    EXPECT_EQ(instances("ClassResource"), 2);   // otherCF's Composite and Person
    EXPECT_EQ(instances("TupleResource"), 0);
    EXPECT_TRUE(members(kept, "supers").empty());
    ODB_OID op{};
    EXPECT_EQ(sc::find_operation("new", 80, &op), 0);   // the system classes still own it
    EXPECT_EQ(sc::find_operation("many", 80, &op), 0);  // made by the seed without owners
    EXPECT_EQ(odb_ScDeleteCF("myCF"), SC_RESOURCE_NOT_FOUND);
}

}  // namespace
