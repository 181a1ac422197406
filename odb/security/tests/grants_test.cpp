// Grants, revokes, the operation lists, the privilege listing and the
// selector check of an operation.
#include "security_fixture.h"

#include "security.h"

#include <string>
#include <vector>

namespace {

// Starts with a family, a user and the class Person with one property. The tests grant to bob but
// do not make him the current user.
class GrantsTest : public SecurityTest {
protected:
    void SetUp() override
    {
        SecurityTest::SetUp();
        cf = family("myCF");
        bob = user("bob");
        ASSERT_EQ(odb_ScAddClass("myCF", "Person", nullptr, &person), 0);
        // Type 48 is a property, so this makes two operations, age.refer and age.replace.
        ASSERT_EQ(odb_ScNewCharacteristic(&person, "age", 48), 0);
    }

    // Collects the item names in list order. The list stays the caller's to free.
    std::vector<std::string> names(const SC_LIST *list)
    {
        std::vector<std::string> found;
        for (; list != nullptr; list = list->li_next) {
            std::optional<std::string> name;
            EXPECT_EQ(sc::get_text(list->li_item, "name", name), 0);
            // An item without a name keeps its place as a question mark, so the order can still be
            // compared.
            found.push_back(name.value_or("?"));
        }
        return found;
    }

    ODB_OID cf{}, bob{}, person{};
};

// The count tells how many privileges the call added, and the status how that compares with what
// the pattern matched: all new, none new, some new or no operation at all.
TEST_F(GrantsTest, GrantingCountsWhatIsNew)
{
    // A value the routine does not return, so each later comparison shows that it was written.
    int32_t count = -1;
    EXPECT_EQ(odb_ScAddPrivileges(nullptr, &cf, &bob, "createClass", 80, 1, &count), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(odb_ScAddPrivileges(nullptr, &cf, &bob, "createClass", 80, 1, &count), SC_NOTHING_GRANTED);
    EXPECT_EQ(count, 0);
    // The pattern matches createClass, which bob already holds, and dropClass. One of the two is
    // new, which makes it a partial grant.
    EXPECT_EQ(odb_ScAddPrivileges(nullptr, &cf, &bob, "*Class", 80, 1, &count), SC_PARTLY_GRANTED);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(odb_ScAddPrivileges(nullptr, &cf, &bob, "nothing*", 0, 1, &count), SC_OPERATION_NOT_FOUND);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(odb_ScCheckCFOperation("myCF", "dropClass", 80), 0);   // null user owns; the grant stands
}

TEST_F(GrantsTest, TwoPrivilegesForOneOperationAreAmbiguous)
{
    // Seeds the same privilege twice directly in the catalog. The grant routine would not do this,
    // as it answers SC_NOTHING_GRANTED for a repeated grant.
    ASSERT_EQ(odbseed_AddPrivileges(&cf, &bob, "createClass", 80, 1, 2), 0);
    int32_t count = -1;
    EXPECT_EQ(odb_ScAddPrivileges(nullptr, &cf, &bob, "createClass", 80, 1, &count), SC_AMBIGUOUS_PRIVILEGE);
    EXPECT_EQ(count, 0);
}

// A privilege is removed only when grantee, operation pattern and type all match; a type of 0
// accepts the stored type.
TEST_F(GrantsTest, RevokingMatchesGranteePatternAndType)
{
    int32_t count = -1;
    const ODB_OID cls = class_oid();
    // The pattern covers both operations of the property, hence a count of 2.
    ASSERT_EQ(odb_ScAddPrivileges(&cls, &person, &bob, "age.*", 48, 1, &count), 0);
    EXPECT_EQ(count, 2);
    const ODB_OID ann = user("ann");
    EXPECT_EQ(odb_ScRemovePrivileges(&person, &ann, "age.*", 0, &count), SC_NO_SUCH_PRIVILEGE);
    EXPECT_EQ(count, 0);
    // The grantee and the pattern fit, but the privileges were stored with type 48.
    EXPECT_EQ(odb_ScRemovePrivileges(&person, &bob, "age.*", 80, &count), SC_NO_SUCH_PRIVILEGE);
    EXPECT_EQ(odb_ScRemovePrivileges(&person, &bob, "age.*", 0, &count), 0);
    EXPECT_EQ(count, 2);
    SC_PRIVINFO *list = nullptr;
    ASSERT_EQ(odb_ScGetPrivInfo(&person, &list), 0);
    EXPECT_EQ(list, nullptr);
    // One deletion for each removed privilege, so the two failed calls above deleted nothing.
    EXPECT_EQ(odbseed_CallCount("odb_OmsObDel"), 2);
}

TEST_F(GrantsTest, SingularRoutinesFindTheGranteeByName)
{
    SC_GRANTCOUNT count{-1, -1};
    EXPECT_EQ(odb_ScAddPrivilege(nullptr, &cf, "nobody", "createClass", 80, 1, &count), SC_NO_SUCH_USER);
    EXPECT_EQ(count.gc_count, 0);
    // The type is handed back even when the grantee is unknown and nothing is granted.
    EXPECT_EQ(count.gc_type, 80);
    // Users and roles are found by the same name lookup, so a role can be the grantee.
    role("clerks");
    EXPECT_EQ(odb_ScAddPrivilege(nullptr, &cf, "clerks", "createClass", 80, 1, &count), 0);
    EXPECT_EQ(count.gc_count, 1);
    SC_PRIVINFO *list = nullptr;   // granted by the null user of security mode 0: no grantor name
    ASSERT_EQ(odb_ScGetPrivInfo(&cf, &list), 0);
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(list->pi_grantor, "");
    EXPECT_STREQ(list->pi_grantee, "clerks");
    odb_ScFreePrivInfoList(list);
    EXPECT_EQ(odb_ScRemovePrivilege(&cf, "clerks", "createClass", 80, &count), 0);
    EXPECT_EQ(count.gc_count, 1);
    // The unknown name is reported before the pattern plays a part; otherwise the status would be
    // SC_NO_SUCH_PRIVILEGE.
    EXPECT_EQ(odb_ScRemovePrivilege(&cf, "nobody", "*", 0, &count), SC_NO_SUCH_USER);
}

TEST_F(GrantsTest, OperationListsAddTheSuperClassesAndTheSystemClass)
{
    // The class is added to the database as number 301 first and to the security catalog after
    // that. The link to its super class is made between the database classes.
    ASSERT_EQ(odbseed_AddClass("myCF", 301, "Employee", ODB_CL_DEFINED, 2), 0);
    ODB_OID employee{};
    ASSERT_EQ(odb_ScAddClass("myCF", "Employee", nullptr, &employee), 0);
    ASSERT_EQ(odb_ScNewCharacteristic(&employee, "pay", 80), 0);
    const ODB_OID cls = class_oid(301), super = class_oid();
    ASSERT_EQ(odbseed_AddSuper(&cls, &super), 0);

    SC_LIST *list = nullptr;
    // The direct list holds the resource's own operations and nothing inherited.
    ASSERT_EQ(odb_ScGetDirectOperations(&employee, nullptr, 0, &list), 0);
    EXPECT_EQ(names(list), std::vector<std::string>{"pay"});
    odb_ScFreeList(list);
    list = nullptr;
    ASSERT_EQ(odb_ScGetOperations(&cls, &employee, nullptr, 0, &list), 0);
    // The farthest come first: the system class's operations, then the super class's, then the
    // class's own.
    EXPECT_EQ(names(list), (std::vector<std::string>{"copy", "delete", "new", "age.replace", "age.refer", "pay"}));
    odb_ScFreeList(list);
    list = nullptr;
    ASSERT_EQ(odb_ScGetOperations(nullptr, &employee, "*e*", 0, &list), 0);
    EXPECT_EQ(names(list), (std::vector<std::string>{"createClass"}));
    odb_ScFreeList(list);
    // A question mark stands for one character, and the pattern has to cover the whole text, which
    // is why age alone fails below.
    EXPECT_EQ(odb_ScStringMatch("age.refer", "age.?efer"), 1);
    EXPECT_EQ(odb_ScStringMatch("age.refer", "age"), 0);
}

TEST_F(GrantsTest, ListingOrdersByBucketAndAppendsTheSupers)
{
    const ODB_OID ann = user("ann");
    // The seeding order differs from the expected order on purpose: b is added between the two
    // entries for a.
    ASSERT_EQ(odbseed_AddPrivileges(&cf, &bob, "a", 80, 1, 1), 0);
    ASSERT_EQ(odbseed_AddPrivileges(&cf, &ann, "b", 80, 0, 1), 0);
    ASSERT_EQ(odbseed_AddPrivileges(&cf, &ann, "a", 80, 0, 1), 0);
    SC_PRIVINFO *list = nullptr;
    ASSERT_EQ(odb_ScGetPrivInfo(&cf, &list), 0);
    std::vector<std::string> seen;
    for (const SC_PRIVINFO *each = list; each != nullptr; each = each->pi_next)
        seen.push_back(std::string(each->pi_operation) + ":" + each->pi_grantee + ":" + each->pi_resource + ":" +
                       each->pi_grantor + ":" + std::to_string(each->pi_positive) + ":" +
                       std::to_string(each->pi_optype));
    // The ELF hash of a single letter is its code, 98 for b and 97 for a, and b comes out first.
    // The two entries for a share a bucket and keep their seeding order. Denials are listed too,
    // with a 0.
    EXPECT_EQ(seen, (std::vector<std::string>{"b:ann:myCF::0:80", "a:bob:myCF::1:80", "a:ann:myCF::0:80"}));
    odb_ScFreePrivInfoList(list);

    ASSERT_EQ(odbseed_AddClass("myCF", 301, "Employee", ODB_CL_DEFINED, 2), 0);
    ODB_OID employee{};
    ASSERT_EQ(odb_ScAddClass("myCF", "Employee", nullptr, &employee), 0);
    const ODB_OID cls = class_oid(301), super = class_oid();
    ASSERT_EQ(odbseed_AddSuper(&cls, &super), 0);
    ASSERT_EQ(odbseed_AddPrivileges(&employee, &bob, "pay", 80, 1, 1), 0);
    ASSERT_EQ(odbseed_AddPrivileges(&person, &ann, "age.refer", 48, 1, 1), 0);
    // Takes the resource and its database class, since the super classes are found through the
    // latter.
    ASSERT_EQ(odb_ScGetPrivInfo2(&employee, &cls, &list), 0);
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(list->pi_operation, "pay");
    ASSERT_NE(list->pi_next, nullptr);
    EXPECT_STREQ(list->pi_next->pi_operation, "age.refer");
    // An inherited entry names the resource it was granted on, not the one that was asked about.
    EXPECT_STREQ(list->pi_next->pi_resource, "Person");
    EXPECT_EQ(list->pi_next->pi_next, nullptr);
    odb_ScFreePrivInfoList(list);
    // Both listings were freed in full, with the texts they held.
    EXPECT_EQ(odb_AreaLiveBlocks(0), 0);
}

// The selector is stored under the bare name age, so a suffix such as .refer is dropped before the
// search. The type must fit as well: 32 and 80 do not find an instance property.
TEST_F(GrantsTest, OperationExistsLooksForTheSelector)
{
    ODB_SELECTOR age{};
    std::snprintf(age.sl_name, sizeof age.sl_name, "age");
    age.sl_type = 48;
    const ODB_OID cls = class_oid();
    ASSERT_EQ(odbseed_AddSelector(&cls, ODB_SET_INST_PROPS, &age), 0);
    EXPECT_EQ(odb_ScOperationExists(&cls, "age.refer", 48), 1);
    EXPECT_EQ(odb_ScOperationExists(&cls, "age", 48), 1);
    EXPECT_EQ(odb_ScOperationExists(&cls, "age.refer", 32), 0);
    EXPECT_EQ(odb_ScOperationExists(&cls, "age.refer", 80), 0);
    ::testing::internal::CaptureStderr();
    // An unknown type is answered with 0, like a missing selector, and only the text on stderr
    // tells the two apart.
    EXPECT_EQ(odb_ScOperationExists(&cls, "age", 16), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "odb_ScOperationExists - Unknown optype - 16\n");
}

}  // namespace
