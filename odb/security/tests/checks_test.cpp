// Privilege checks over seeded catalogs: the DBA and the owner, the valid-
// operation table with its role walk (depth-first, cycles, diamonds), the
// privileged context, the system-class check and the security errors a
// refusal records.
#include "security_fixture.h"

#include <functional>

namespace {

// The members are public because the seeding lambdas of the role-walk test reach them through a
// ChecksTest reference, which protected access from a test's own subclass would not permit.
class ChecksTest : public SecurityTest {
public:
    void SetUp() override
    {
        SecurityTest::SetUp();
        // The family must be made before bob becomes the current user. Otherwise bob would own it,
        // and the owner rule would allow what the tests expect to be refused.
        cf = family("myCF");
        bob = user("bob");
        odb_ScTestSetUser(&bob, 0);
    }

    // Seeds one privilege of type 80 on the family. A positive of 0 makes it a denial, which is
    // stored like a grant. It goes straight to the catalog, past the grant routines and their
    // checks.
    void grant(const ODB_OID &grantee, int32_t positive, const char *op = "op")
    {
        ASSERT_EQ(odbseed_AddPrivileges(&cf, &grantee, op, 80, positive, 1), 0);
    }

    // The first argument receives the role given by the second, and the holder may itself be a
    // role.
    void give(const ODB_OID &holder, const ODB_OID &held) { ASSERT_EQ(odbseed_GiveRole(&holder, &held), 0); }

    void TearDown() override { SecurityTest::TearDown(); }

    ODB_OID cf{}, bob{};
};

TEST_F(ChecksTest, ADbaIsAllowedWithoutReadingTheCatalog)
{
    // The second argument is the DBA answer. Bob owns nothing and holds no privilege, so that
    // answer alone allows him.
    odb_ScTestSetUser(&bob, 1);
    // The fixture has already read the catalog while seeding, so the count starts again here.
    odbseed_ClearCallCounts();
    EXPECT_EQ(odb_ScCheckCFOperation("myCF", "op", 80), 0);
    // No such object base exists. Success shows that the DBA answer comes before the name is
    // looked up.
    EXPECT_EQ(odb_ScCheckOBOperation("noOB", "op", 80), 0);
    EXPECT_EQ(odb_ScCheckSystemOperation("Composite", "op", 80), 0);
    EXPECT_EQ(odbseed_CatalogReads(), 0);
    // Neither privileged nor given a table, so only the DBA answer can make the check return 1.
    const SC_CHECKCONTEXT context{0, nullptr};
    EXPECT_EQ(odb_ScCheckPrivilege(&context, "op", 80), 1);
}

TEST_F(ChecksTest, TheOwnerIsAllowedWithoutPrivileges)
{
    // The family is first added to the database and then given its resource in the catalog, whose
    // owner is the user of that moment.
    ASSERT_EQ(odbseed_AddFamily(12, "bobCF", ODB_CF_KIND_USER, ""), 0);
    family("bobCF");   // made while bob is the current user
    EXPECT_EQ(odb_ScCheckCFOperation("bobCF", "anything", 80), 0);
    EXPECT_EQ(odb_ScCheckCFOperation("myCF", "anything", 80), SC_PRIVILEGE_VIOLATION);
    // A family without a resource is reported as missing, not as a refusal.
    EXPECT_EQ(odb_ScCheckCFOperation("noCF", "anything", 80), SC_RESOURCE_NOT_FOUND);
}

TEST_F(ChecksTest, WithoutPrivilegesTheTableIsNullAndTheRefusalIsRecordedOnce)
{
    // Any non-null start value will do. It shows that the routine itself writes the null.
    SC_OPENTRY **table = reinterpret_cast<SC_OPENTRY **>(&cf);
    // Passing an address here asks for the role walk; a null pointer leaves it out.
    int32_t walk = 1;
    EXPECT_EQ(odb_ScGetValidOpers(&cf, &table, &walk), 0);
    EXPECT_EQ(table, nullptr);
    // This routine answers 1 or 0 for allowed or not, so 0 is a refusal. The operation checks
    // return a status, where 0 means allowed.
    EXPECT_EQ(odb_ScCheckPrivilegeByName("myCF", nullptr, &cf, nullptr, "op", 80), 0);

    EXPECT_EQ(odb_ScCheckCFOperation("myCF", "op", 80), SC_PRIVILEGE_VIOLATION);
    std::vector<ODB_LOGENTRY> errors = security_errors();
    ASSERT_EQ(errors.size(), 1u);
    const char *expected[] = {"myCF", "", "op", "CF", "execute", "<*NO-ROLEORUSER*>"};
    for (int i = 0; i < 6; ++i) EXPECT_STREQ(errors[0].le_values[i], expected[i]);
    // The record keeps the operation type as its message number.
    EXPECT_EQ(errors[0].le_message, 80);

    grant(bob, 1);
    // Drops the refusal recorded above, so an empty log proves that the allowed check adds none.
    odbseed_LogClear();
    EXPECT_EQ(odb_ScCheckCFOperation("myCF", "op", 80), 0);
    EXPECT_TRUE(security_errors().empty());
    EXPECT_EQ(odb_ScCheckCFOperation("myCF", "op", 64), SC_PRIVILEGE_VIOLATION);   // the type counts
}

// A grant, once met, stands. A denial is lifted by a later grant only when that grant lies no
// deeper. For example, a denial at depth 2 yields to a grant at depth 1 or 2, while a denial at
// depth 1 outlasts a grant at depth 2. The user's own privileges have depth 0 and are read first.
TEST_F(ChecksTest, TheRoleWalkIsDepthFirstAndSkipsOnlyTheRolesAboveIt)
{
    struct Case {
        const char *what;
        std::function<void(ChecksTest &, const ODB_OID *roles)> seed;
        int32_t expected;
    };
    // Roles A, B, C, D, X are made for every case; each case links and grants.
    const Case cases[] = {
        {"denied directly, granted through a role",
         [](ChecksTest &t, const ODB_OID *r) { t.grant(t.bob, 0); t.give(t.bob, r[0]); t.grant(r[0], 1); },
         SC_PRIVILEGE_VIOLATION},
        {"granted directly, denied through a role",
         [](ChecksTest &t, const ODB_OID *r) { t.grant(t.bob, 1); t.give(t.bob, r[0]); t.grant(r[0], 0); }, 0},
        {"granted at depth 1, denied at depth 2 later",
         [](ChecksTest &t, const ODB_OID *r) { t.give(t.bob, r[0]); t.give(t.bob, r[1]); t.give(r[1], r[2]);
                                               // The grant from A is already in the table when C's
                                               // denial is met at depth 2, so nothing changes.
                                               t.grant(r[0], 1); t.grant(r[2], 0); }, 0},
        {"denied at depth 1, granted at depth 2 later",
         [](ChecksTest &t, const ODB_OID *r) { t.give(t.bob, r[0]); t.give(t.bob, r[1]); t.give(r[1], r[2]);
                                               // C's grant at depth 2 is deeper than A's denial at
                                               // depth 1 and cannot lift it.
                                               t.grant(r[0], 0); t.grant(r[2], 1); }, SC_PRIVILEGE_VIOLATION},
        {"denied at depth 2, granted at depth 1 later",
         [](ChecksTest &t, const ODB_OID *r) { t.give(t.bob, r[0]); t.give(r[0], r[2]); t.give(t.bob, r[1]);
                                               // C is reached through A before B is read. Its
                                               // denial at depth 2 is then lifted by B's grant at
                                               // depth 1.
                                               t.grant(r[2], 0); t.grant(r[1], 1); }, 0},
        {"a role's own roles come before the next role",
         [](ChecksTest &t, const ODB_OID *r) { t.give(t.bob, r[0]); t.give(r[0], r[2]); t.give(t.bob, r[1]);
                                               // C's grant at depth 2 is met before B's denial at
                                               // depth 1. A walk level by level would read B first
                                               // and refuse.
                                               t.grant(r[2], 1); t.grant(r[1], 0); }, 0},
        {"a cycle ends", [](ChecksTest &t, const ODB_OID *r) { t.give(t.bob, r[0]); t.give(r[0], r[1]);
                                                              // Below B the walk meets A again, which is already
                                                              // on the path above it, and turns back.
                                                              t.give(r[1], r[0]); t.grant(r[1], 1); }, 0},
        {"a cycle denies as the walk without the repeat",
         [](ChecksTest &t, const ODB_OID *r) { t.give(t.bob, r[0]); t.give(r[0], r[1]); t.give(r[1], r[0]);
                                               t.grant(r[0], 0); t.grant(r[1], 1); }, SC_PRIVILEGE_VIOLATION},
        // C is met at depth 3 under A (too deep to lift D's denial) and
        // again at depth 2 under B, where its grant lifts it.
        {"a diamond visits the shared role twice",
         [](ChecksTest &t, const ODB_OID *r) { t.give(t.bob, r[0]); t.give(t.bob, r[1]); t.give(r[0], r[3]);
                                               t.give(r[0], r[4]); t.give(r[4], r[2]); t.give(r[1], r[2]);
                                               // Skipping each role seen before would miss C under
                                               // B and leave D's denial standing.
                                               t.grant(r[3], 0); t.grant(r[2], 1); }, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a fresh catalog. The test framework has already called SetUp once and
        // calls TearDown once more at the end, so the fixture has to bear both being repeated.
        SetUp();
        // The order matters: the lambdas name the roles by index, r[0] for A up to r[4] for X.
        ODB_OID roles[5] = {role("A"), role("B"), role("C"), role("D"), role("X")};
        c.seed(*this, roles);
        EXPECT_EQ(odb_ScCheckCFOperation("myCF", "op", 80), c.expected);
        TearDown();
    }
}

TEST_F(ChecksTest, TheTableRecordsSourceAndDepth)
{
    const ODB_OID a = role("A"), b = role("B");
    give(bob, a);
    give(a, b);
    grant(bob, 1, "own");
    // Bob holds A and A holds B, so this denial is met two steps away from him.
    grant(b, 0, "deep");
    SC_OPENTRY **table = nullptr;
    int32_t walk = 1;
    ASSERT_EQ(odb_ScGetValidOpers(&cf, &table, &walk), 0);
    SC_OPENTRY *entry = nullptr;
    ASSERT_EQ(odb_ScLookupOperation(&table, "own", 80, 0, &entry), 1);
    // Source 1 marks the user's own privilege and source 2, below, one that came through a role.
    EXPECT_EQ(entry->oe_source, 1);
    EXPECT_EQ(entry->oe_depth, 0);
    ASSERT_EQ(odb_ScLookupOperation(&table, "deep", 80, 0, &entry), 1);
    EXPECT_EQ(entry->oe_source, 2);
    EXPECT_EQ(entry->oe_depth, 2);
    // The lookup above returned 1 for a denial as well: being found in the table does not mean
    // being allowed.
    EXPECT_EQ(entry->oe_positive, 0);
    // The privileged context carries no table, so its success for the denied operation comes from
    // the flag alone.
    const SC_CHECKCONTEXT plain{0, table}, privileged{1, nullptr};
    EXPECT_EQ(odb_ScCheckPrivilege(&plain, "own", 80), 1);
    EXPECT_EQ(odb_ScCheckPrivilege(&plain, "deep", 80), 0);
    EXPECT_EQ(odb_ScCheckPrivilege(&privileged, "deep", 80), 1);
    // The table belongs to the caller and has to be freed before the variable is used for the next
    // one.
    odb_ScFreeOperationTable(table);
    // Without the walk only the user's own privileges count.
    ASSERT_EQ(odb_ScGetValidOpers(&cf, &table, nullptr), 0);
    EXPECT_EQ(odb_ScLookupOperation(&table, "deep", 80, 0, &entry), 0);
    odb_ScFreeOperationTable(table);
}

TEST_F(ChecksTest, SystemClassCheckAllowsTheOwnersOfTheClassAndOfTheFamily)
{
    ODB_OID composite{}, system{};
    ASSERT_EQ(odb_ScFindSysClass("Composite", &composite), 0);
    ASSERT_EQ(odb_ScFindCF("systemCF", &system), 0);
    EXPECT_EQ(odb_ScCheckSystemOperation("Composite", "new", 80), SC_PRIVILEGE_VIOLATION);
    std::vector<ODB_LOGENTRY> errors = security_errors();
    ASSERT_EQ(errors.size(), 1u);
    const char *expected[] = {"systemCF", "Composite", "new", "?resType?", "execute", "<*NO-ROLEORUSER*>"};
    for (int i = 0; i < 6; ++i) EXPECT_STREQ(errors[0].le_values[i], expected[i]);

    // Owning the class's resource is enough; bob has no privilege and does not own systemCF.
    ASSERT_EQ(odbseed_SetOwner(&composite, &bob), 0);
    EXPECT_EQ(odb_ScCheckSystemOperation("Composite", "new", 80), 0);
    EXPECT_EQ(odb_ScCheckSystemOperation("", "new", 80), SC_PRIVILEGE_VIOLATION);
    ASSERT_EQ(odbseed_SetOwner(&system, &bob), 0);
    EXPECT_EQ(odb_ScCheckSystemOperation("", "new", 80), 0);
    // Owning the family does not hide a wrong name: an unknown class is still reported as missing.
    EXPECT_EQ(odb_ScCheckSystemOperation("NoSuchClass", "new", 80), SC_RESOURCE_NOT_FOUND);
}

TEST_F(ChecksTest, ObjectBaseCheckRecordsNoError)
{
    ODB_OID root{};
    ASSERT_EQ(odbseed_AddUser("root", "pw", &root), 0);
    // The object base is made as root, so root owns it and bob is a stranger to it.
    odb_ScTestSetUser(&root, 0);
    ASSERT_EQ(odb_ScNewOB("base"), 0);
    EXPECT_EQ(odb_ScCheckOBOperation("base", "createCF", 80), 0);
    odb_ScTestSetUser(&bob, 0);
    EXPECT_EQ(odb_ScCheckOBOperation("base", "createCF", 80), SC_PRIVILEGE_VIOLATION);
    // Unlike a refusal for a family or a system class, this one returns its status without writing
    // to the log.
    EXPECT_TRUE(security_errors().empty());
}

}  // namespace
