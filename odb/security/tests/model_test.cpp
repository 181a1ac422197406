// The catalog model: the two tables' buckets, the lookups, the finders, the
// characteristic operation names, the status table, the family check and
// the security error record.
#include "security_fixture.h"

#include "security.h"

#include <cstring>

namespace {

using ModelTest = SecurityTest;

// Bytes are hashed as signed characters. \xff therefore counts as -1, and the ELF hash folds it to
// 0x0FFFFF0F; read as unsigned it would stay 255 and could land elsewhere.
TEST_F(ModelTest, OperationNamesHashIntoTheirBuckets)
{
    const struct {
        const char *name;
        uint32_t bucket;
    } cases[] = {{"", 0}, {"\xff", 41}, {"age.refer", 34}};
    EXPECT_EQ(sc::hash_operation(""), 0u);
    SC_OPENTRY **table = nullptr;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SC_OPENTRY *entry = nullptr;
        // The result tells whether the entry was there before the call. It is 0 here although the
        // entry was just added.
        EXPECT_EQ(odb_ScLookupOperation(&table, c.name, 48, 1, &entry), 0);
        ASSERT_NE(table, nullptr);
        // The new entry is the head of its chain, so the bucket itself points to it.
        EXPECT_EQ(table[c.bucket], entry);
        EXPECT_STREQ(entry->oe_name, c.name);
        EXPECT_EQ(entry->oe_type, 48);
    }
    odb_ScFreeOperationTable(table);
}

// The bucket follows the product of the keys in 32 bits: 3 times 5 gives 15, and 65536 times 65536
// is 2 to the 32nd, which leaves 0. A product of -1 must not become a negative index and lands in
// 508.
TEST_F(ModelTest, ClassKeysHashIntoTheirBuckets)
{
    const struct {
        int32_t key1, key2, bucket;
    } cases[] = {{65536, 65536, 0}, {-1, 1, 508}, {1, -1, 508}, {3, 5, 15}};
    SC_CLASSENTRY **table = nullptr;
    for (const auto &c : cases) {
        SC_CLASSENTRY *entry = nullptr;
        EXPECT_EQ(odb_ScLookupClass(&table, c.key1, c.key2, 1, &entry), 0);
        // Two of the rows share bucket 508. The check holds for the second as well, so a new entry
        // goes in front of the older one.
        EXPECT_EQ(table[c.bucket], entry) << c.key1 << " " << c.key2;
    }
    SC_CLASSENTRY *again = nullptr;
    // The entry for -1 and 1 now sits behind the one for 1 and -1. The search has to walk the
    // chain and compare both keys in order.
    EXPECT_EQ(odb_ScLookupClass(&table, -1, 1, 0, &again), 1);
    EXPECT_EQ(again->ce_key1, -1);
    odb_ScFreeClassTable(table);
}

TEST_F(ModelTest, LookupOperationCreatesTheTableAndFindsByNameAndType)
{
    SC_OPENTRY **table = nullptr;
    SC_OPENTRY *entry = nullptr;
    EXPECT_EQ(odb_ScLookupOperation(&table, "age.refer", 48, 0, &entry), 0);
    EXPECT_NE(table, nullptr);   // made even without add
    EXPECT_EQ(entry, nullptr);
    SC_OPENTRY *made = nullptr;
    EXPECT_EQ(odb_ScLookupOperation(&table, "age.refer", 48, 1, &made), 0);
    ASSERT_NE(made, nullptr);
    // A new entry starts with zeros, which reads as a denial at depth 0 until the caller fills it
    // in.
    EXPECT_EQ(made->oe_positive, 0);
    EXPECT_EQ(made->oe_depth, 0);
    EXPECT_EQ(odb_ScLookupOperation(&table, "age.refer", 48, 0, &entry), 1);
    // A second lookup gives the same entry and does not make a copy.
    EXPECT_EQ(entry, made);
    // The name is in the table, but the type is part of the key.
    EXPECT_EQ(odb_ScLookupOperation(&table, "age.refer", 32, 0, &entry), 0);
    EXPECT_EQ(entry, nullptr);
    odb_ScFreeOperationTable(table);
    // Freeing the table also releases its entries and their names.
    EXPECT_EQ(odb_AreaLiveBlocks(0), 0);
}

TEST_F(ModelTest, UnknownNamesGiveTheirMessagesAndTheNullIdentifier)
{
    // The outputs start with a value that is not null, and are set again before each call, so the
    // test sees each finder clear them on failure.
    ODB_OID oid{1, 2, 3};
    ODB_OID cfres{1, 2, 3};
    EXPECT_EQ(odb_ScFindOB("nothing", &oid), SC_RESOURCE_NOT_FOUND);
    EXPECT_TRUE(is_null_oid(oid));
    oid = {1, 2, 3};
    EXPECT_EQ(odb_ScFindCF("nothing", &oid), SC_RESOURCE_NOT_FOUND);
    EXPECT_TRUE(is_null_oid(oid));
    oid = {1, 2, 3};
    // Both outputs are cleared, although the family is the part that is missing.
    EXPECT_EQ(odb_ScFindClass("myCF", "Person", &oid, &cfres), SC_RESOURCE_NOT_FOUND);
    EXPECT_TRUE(is_null_oid(oid));
    EXPECT_TRUE(is_null_oid(cfres));
    oid = {1, 2, 3};
    EXPECT_EQ(odb_ScFindUser("nobody", &oid), SC_NO_SUCH_USER);
    EXPECT_TRUE(is_null_oid(oid));
    oid = {1, 2, 3};
    EXPECT_EQ(odb_ScFindRoleOrUser("nobody", &oid), SC_NO_SUCH_USER);
    EXPECT_TRUE(is_null_oid(oid));
    // A name that is not found is an ordinary answer and must not be logged as an internal error.
    EXPECT_EQ(internal_errors(), 0);
}

TEST_F(ModelTest, FindClassGivesTheSystemClassOrTheFamilysClassThenTupleResource)
{
    ODB_OID oid{};
    ODB_OID cfres{1, 2, 3};
    ASSERT_EQ(odb_ScFindClass("systemCF", "Composite", &oid, &cfres), 0);
    EXPECT_EQ(sc::class_name_of(oid), "SysClassResource");
    // A system class comes without a family resource, so the preset value has to be replaced by
    // null.
    EXPECT_TRUE(is_null_oid(cfres));

    const ODB_OID mine = family("myCF");
    // Two families hold a class of the same name, so a search by class name alone could return the
    // wrong one.
    ASSERT_EQ(odbseed_AddFamily(11, "otherCF", ODB_CF_KIND_USER, ""), 0);
    const ODB_OID other = family("otherCF");
    ODB_OID person{}, other_person{}, point{};
    ASSERT_EQ(odb_ScAddClass("myCF", "Person", nullptr, &person), 0);
    ASSERT_EQ(odb_ScAddClass("otherCF", "Person", nullptr, &other_person), 0);
    // Point exists only as a tuple, which makes the search go on to the tuple resources after it
    // finds no class.
    ASSERT_EQ(odb_ScAddTuple("myCF", "Point", nullptr, &point), 0);

    ASSERT_EQ(odb_ScFindClass("otherCF", "Person", &oid, &cfres), 0);
    EXPECT_TRUE(same_oid(oid, other_person));
    EXPECT_TRUE(same_oid(cfres, other));
    ASSERT_EQ(odb_ScFindClass("myCF", "Person", &oid, &cfres), 0);
    EXPECT_TRUE(same_oid(oid, person));
    EXPECT_TRUE(same_oid(cfres, mine));
    ASSERT_EQ(odb_ScFindClass("myCF", "Point", &oid, &cfres), 0);
    EXPECT_TRUE(same_oid(oid, point));
    EXPECT_EQ(sc::class_name_of(oid), "TupleResource");
    ODB_OID cf{};
    // The tuple's resource refers back to the family it was added to.
    ASSERT_EQ(odb_ScGetCF(&point, &cf), 0);
    EXPECT_TRUE(same_oid(cf, mine));
}

// A property gives two operations, with .refer and .replace after its name. A method gives one,
// named like itself, and the second output is emptied. The preset x shows that it is really
// cleared.
TEST_F(ModelTest, CharacteristicOperationNames)
{
    const struct {
        int32_t type;
        const char *first, *second;
        int32_t method;
    } cases[] = {{48, "age.refer", "age.replace", 0}, {32, "age.refer", "age.replace", 0},
                 {80, "age", "", 1},                  {64, "age", "", 1},
                 {208, "age", "", 1}};
    for (const auto &c : cases) {
        char first[SC_OPNAME_SIZE] = "x";
        char second[SC_OPNAME_SIZE] = "x";
        int32_t method = -1;
        EXPECT_EQ(odb_ScGetCharacteristicOps("age", c.type, &method, first, second), 0);
        EXPECT_STREQ(first, c.first) << c.type;
        EXPECT_STREQ(second, c.second) << c.type;
        EXPECT_EQ(method, c.method) << c.type;
    }
}

TEST_F(ModelTest, CharacteristicOperationsRefuseBadTypesAndLongNames)
{
    char first[SC_OPNAME_SIZE] = "x";
    char second[SC_OPNAME_SIZE] = "x";
    int32_t method = -1;
    ::testing::internal::CaptureStderr();
    // A bad type is reported on stderr while the status stays 0, so a caller notices it only by
    // the empty names.
    EXPECT_EQ(odb_ScGetCharacteristicOps("age", 16, &method, first, second), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "ERROR - odb_ScGetCharacteristicOps: Bad characteristic type (16)\n");
    EXPECT_STREQ(first, "");
    EXPECT_STREQ(second, "");

    // Two outputs side by side with a guard after them.
    char outputs[2 * SC_OPNAME_SIZE + 8];
    // The fill makes a write past the second output visible in the last 8 bytes.
    std::memset(outputs, 'G', sizeof outputs);
    // The longest name allowed must still fit with .replace, 8 characters, and the terminating
    // zero.
    const std::string longest(SC_CHARNAME_MAX, 'n');
    EXPECT_EQ(odb_ScGetCharacteristicOps(longest.c_str(), 48, &method, outputs, outputs + SC_OPNAME_SIZE), 0);
    EXPECT_EQ(std::string(outputs + SC_OPNAME_SIZE), longest + ".replace");
    std::memset(outputs, 'G', sizeof outputs);
    // One character more is refused as a whole. Both outputs become empty texts instead of
    // shortened names.
    const std::string too_long(SC_CHARNAME_MAX + 1, 'n');
    EXPECT_EQ(odb_ScGetCharacteristicOps(too_long.c_str(), 48, &method, outputs, outputs + SC_OPNAME_SIZE),
              SC_INTERNAL);
    EXPECT_EQ(outputs[0], '\0');
    EXPECT_EQ(outputs[SC_OPNAME_SIZE], '\0');
    // Checked after both calls wrote to the outputs, though the fill was renewed in between; it
    // covers the refused name.
    for (std::size_t i = 2 * SC_OPNAME_SIZE; i < sizeof outputs; ++i) EXPECT_EQ(outputs[i], 'G');
}

// Several codes share a message, such as 100 and 103. Codes without a row of their own, here 0, 5,
// 999 and -1, all give 0x12B0A9.
TEST_F(ModelTest, StatusCodesTranslateToMessages)
{
    const struct {
        int32_t code, message;
    } rows[] = {{1, 0x12B0A2},   {2, 0x12B0A3},   {3, 0x12B0A4},   {4, 0x12B0A5},   {6, 0x12B0A7},
                {7, 0x12B0A8},   {8, 0x12B0AE},   {104, 0x12B0AE}, {100, 0x12B0AA}, {103, 0x12B0AA},
                {101, 0x12B0B5}, {102, 0x12B0B5}, {105, 0x12B0BA}, {106, 0x12B0BB}, {107, 0x12B0BC},
                {108, 0x12B0AF}, {109, 0x12B0BD}, {110, 0x12B0B0}, {111, 0x12B0B4}, {112, 0x12B0B9},
                {113, 0x12B0BE}, {114, 0x12B0BF}, {115, 0x12B0B1}, {116, 0x12B0B2}, {117, 0x12B0B3},
                {150, 0x1262AC}, {0, 0x12B0A9},   {5, 0x12B0A9},   {999, 0x12B0A9}, {-1, 0x12B0A9}};
    for (const auto &row : rows) EXPECT_EQ(odb_ScTranslateErrNo(row.code), row.message) << row.code;
}

TEST_F(ModelTest, FamilyCheckAnswersWhetherTheSecurityFamilyExists)
{
    ODB_SESPARM parm{};
    ASSERT_EQ(odb_OmsSsStart(omt_getodbcb(), &parm), 0);
    EXPECT_EQ(odb_ScCFCheck(), 0);
    // Starts as 1, so the 0 below must come from the transaction check.
    int32_t active = 1;
    EXPECT_EQ(odb_OmsTrCheck(omt_getodbcb(), &active), 0);
    EXPECT_EQ(active, 0);   // its own transaction is ended
    odb_OmsSsEnd(omt_getodbcb());
    // Clears the seeded database, and the security family with it. The session is ended before and
    // a new one started after, so none spans the reset.
    odbseed_Reset();
    ASSERT_EQ(odb_OmsSsStart(omt_getodbcb(), &parm), 0);
    EXPECT_EQ(odb_ScCFCheck(), SC_NO_SECURITY_FAMILY);
    odb_OmsSsEnd(omt_getodbcb());
}

TEST_F(ModelTest, SecurityErrorsFillMissingTexts)
{
    // A missing class becomes an empty text, while the other missing texts get a visible marker,
    // so a record has no null among its values.
    EXPECT_EQ(odb_ScSetError("myCF", nullptr, nullptr, 48, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(odb_ScSetError("myCF", "Person", "age", 80, "CLASS", "execute", "bob"), 0);
    const std::vector<ODB_LOGENTRY> errors = security_errors();
    ASSERT_EQ(errors.size(), 2u);
    const char *expected[2][6] = {{"myCF", "", "<*NO-PROP*>", "<*NO-RESTYPE*>", "<*NO-ACCESSTYPE*>", "<*NO-ROLEORUSER*>"},
                                  {"myCF", "Person", "age", "CLASS", "execute", "bob"}};
    for (int e = 0; e < 2; ++e)
        for (int i = 0; i < 6; ++i) EXPECT_STREQ(errors[e].le_values[i], expected[e][i]);
    // The operation type is stored as the message number.
    EXPECT_EQ(errors[0].le_message, 48);
}

// Only identifiers marked as kept come back unchanged; the rest become null. Not being a tuple is
// not enough for that, as 33, 164 and 600 show. 221 counts as a tuple class and 222 does not.
TEST_F(ModelTest, TupleClassesAndFixedIdentifiers)
{
    const struct {
        ODB_OID oid;
        int32_t tuple;
        bool kept;
    } cases[] = {{{10, 4, 1}, 1, false},   {{10, 214, 1}, 1, false}, {{10, 221, 1}, 1, false},
                 {{10, 222, 1}, 0, true},  {{10, 33, 1}, 0, false},  {{10, 164, 1}, 0, false},
                 {{10, 600, 1}, 0, false}, {{10, 300, 1}, 0, true}};
    for (const auto &c : cases) {
        EXPECT_EQ(ODB_ScCheckOidTuple(&c.oid), c.tuple) << c.oid.oid_class;
        ODB_OID out{};
        EXPECT_EQ(odb_ScFixOid(&c.oid, &out), 0);
        EXPECT_TRUE(c.kept ? same_oid(out, c.oid) : is_null_oid(out)) << c.oid.oid_class;
    }
}

}  // namespace

namespace {

TEST_F(ModelTest, ResourceInformationAndOwnerNames)
{
    const ODB_OID bob = user("bob");
    // Bob has to be the current user before the family is made, since that is how he becomes its
    // owner.
    odb_ScTestSetUser(&bob, 0);
    const ODB_OID cf = family("myCF");
    char *name = nullptr;
    ASSERT_EQ(odb_ScGetOwnerName("myCF", nullptr, &name), 0);
    EXPECT_STREQ(name, "bob");
    // The name is a copy in area memory that the caller must release.
    odb_ScFreeArea(name);
    ASSERT_EQ(odb_ScGetOwnerName("myCF", "Composite", &name), 0);
    EXPECT_STREQ(name, "bob");
    odb_ScFreeArea(name);
    EXPECT_EQ(odb_ScGetOwnerName("myCF", "Nothing", &name), SC_RESOURCE_NOT_FOUND);

    ODB_OID cfof{};
    ASSERT_EQ(odb_ScGetCF(&cf, &cfof), 0);
    EXPECT_TRUE(is_null_oid(cfof));   // NIL
    // Bob serves only as an identifier that is easy to recognise; the routine stores the reference
    // it is given.
    ASSERT_EQ(odb_ScSetCF(&cf, &bob), 0);
    ASSERT_EQ(odb_ScGetCF(&cf, &cfof), 0);
    EXPECT_TRUE(same_oid(cfof, bob));
    // A null pointer takes the reference away, and reading it then gives the null identifier
    // again.
    ASSERT_EQ(odb_ScSetCF(&cf, nullptr), 0);
    ASSERT_EQ(odb_ScGetCF(&cf, &cfof), 0);
    EXPECT_TRUE(is_null_oid(cfof));
    ODB_OID owner{};
    int32_t built = -1;
    ASSERT_EQ(odb_ScSetBuiltFlag(&cf, 0), 0);
    ASSERT_EQ(odb_ScGetResourceInfo(&cf, &owner, &built), 0);
    EXPECT_EQ(built, 0);
    // The changes to the family reference and the built flag have left the owner alone.
    EXPECT_TRUE(same_oid(owner, bob));

    const char *real = nullptr;
    ASSERT_EQ(odb_ScGetRealCFName("myCF", &real), 0);
    EXPECT_STREQ(real, "myCF");
    // The name lies inside the thread's own security block, 16 bytes from its start, so the caller
    // must not free it.
    EXPECT_EQ(real, reinterpret_cast<const char *>(omt_getodbcb()->__odb_secTSD) + 16);
    // An unknown family is no error here. The status is 0 and the text empty, so callers have to
    // look at the text.
    ASSERT_EQ(odb_ScGetRealCFName("noCF", &real), 0);
    EXPECT_STREQ(real, "");
}

TEST_F(ModelTest, ObjectsListsAndComparisons)
{
    const ODB_OID person{10, person_class, 7};
    SC_OBJECT object{};
    // The object form names the family instead of the area number. Going back, the area is found
    // again through that name, while class and instance are carried over.
    ASSERT_EQ(odb_ScOid2Object(&person, &object), 0);
    EXPECT_STREQ(object.ob_family, "myCF");
    EXPECT_EQ(object.ob_class, person_class);
    EXPECT_EQ(object.ob_inst, 7u);
    ODB_OID back{};
    ASSERT_EQ(odb_ScObject2Oid(&object, &back), 0);
    EXPECT_TRUE(same_oid(back, person));

    SC_LIST *list = nullptr;
    const ODB_OID a{1, 2, 3}, b{1, 2, 4};
    ASSERT_EQ(odb_ScAddToList(&list, &a), 0);
    ASSERT_EQ(odb_ScAddToList(&list, &b), 0);
    EXPECT_TRUE(same_oid(list->li_item, b));   // newest first
    SC_LIST *node = nullptr;
    ASSERT_EQ(odb_ScFindInList(list, &a, &node), 0);
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(same_oid(node->li_item, a));
    const ODB_OID c{1, 2, 5};
    // The status is 0 whether the item is there or not; a null node is the only sign that it is
    // missing.
    ASSERT_EQ(odb_ScFindInList(list, &c, &node), 0);
    EXPECT_EQ(node, nullptr);
    odb_ScFreeList(list);

    EXPECT_EQ(odb_ScCompareClassOid(&a, &b), -1);
    EXPECT_EQ(odb_ScCompareClassOid(&b, &a), 1);
    EXPECT_EQ(odb_ScCompareClassOid(&a, &a), 0);
    SC_CLASSENTRY x{}, y{};
    // Keys compare as signed numbers. As an unsigned value -5 would be larger than 3 and the
    // result would turn round.
    x.ce_key1 = -5;
    y.ce_key1 = 3;
    EXPECT_EQ(odb_ScCompareClass(&x, &y), -1);
    y.ce_key1 = -5;
    // The first keys are now equal, so the second ones decide: 0 is greater than -1.
    y.ce_key2 = -1;
    EXPECT_EQ(odb_ScCompareClass(&x, &y), 1);
    // Arrays instead of literals, because a name is changed in place below.
    char first[] = "age", second[] = "age";
    SC_OPENTRY p{first, 48, 0, 0, 0, nullptr}, q{second, 32, 0, 0, 0, nullptr};
    // With equal names the type decides, and 48 is greater than 32.
    EXPECT_EQ(odb_ScCompareOperation(&p, &q), 1);
    // The name comes before the type: age sorts before bge although its type is the larger one.
    q.oe_name[0] = 'b';
    EXPECT_EQ(odb_ScCompareOperation(&p, &q), -1);
    EXPECT_EQ(odb_AreaLiveBlocks(0), 0);
}

}  // namespace
