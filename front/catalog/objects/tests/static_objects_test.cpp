// The static records after the start: their count, that each is found
// without a statement, the names the message files give, the lookups of
// class methods, the logical layout each kernel class's field table gives
// with the real offsets of the C records, and the refusals of a tool's
// list.
#include <portlayer/er.h>

#include <cstddef>

#include "base/tests/fresh_process.h"
#include "catalog/objects/tests/object_fixture.h"

namespace {

using fe::objects::send;

// The comparison is of pointers, so two static records that shared an id could not both pass: one
// lookup would give the other record's address. The walk depends on the null entry that ends
// ZRooObjects.
TEST_F(ObjectTest, EveryStaticRecordIsFoundWithoutAStatement)
{
    int count = 0;
    for (OO_OBJECT **record = ZRooObjects; *record != nullptr; ++record, ++count)
        EXPECT_EQ(OOp((*record)->id), *record) << (*record)->id;
    EXPECT_EQ(count, 98);
    // A lookup that went to the catalogs could still return a right answer, so the absence of
    // recorded calls is checked apart from the results.
    EXPECT_TRUE(fake_embedrt::calls().empty());
}

// Start-up fills process-wide state, and zrOOsize grows with each list. The body therefore runs in
// a process of its own, where it makes its own session and can count from 98.
TEST(ObjectStart, TheStaticRecordsAreCountedAndAToolListJoinsThemUnlessItsIdsAreTaken)
{
    const auto body = [] {
        fake_embedrt::reset();
        make_session();
        ZROOinit(nullptr);
        EXPECT_EQ(zrOOsize, 98);
        // The 11 are the entries of part_list before its null: three methods, five collections,
        // two classes and one reference. A record added to that list changes this sum.
        ZROOinit(test_classes::part_and_assembly());
        EXPECT_EQ(zrOOsize, 98 + 11);
        EXPECT_EQ(OOp(test_classes::kAssembly), &test_classes::class_record(test_classes::kAssembly).header);

        // Two records to be refused come before the good one, which shows that a refusal does not
        // end the reading of the list. The id 9001 already belongs to Part, and -50 is refused
        // where -30 is accepted.
        OO_OBJECT taken{test_classes::kPart, 0x3, 1, const_cast<char *>("again"), 0, nullptr, 1,
                        nullptr, nullptr, nullptr, nullptr};
        OO_OBJECT temporary{-50, 0x3, 1, const_cast<char *>("low"), 0, nullptr, 1, nullptr, nullptr, nullptr, nullptr};
        OO_OBJECT fine{-30, 0x3, 1, const_cast<char *>("fine"), 0, nullptr, 1, nullptr, nullptr, nullptr, nullptr};
        OO_OBJECT *list[] = {&taken, &temporary, &fine, nullptr};
        const RecordedErrors errors;
        ZROOinit(list);
        EXPECT_EQ(errors_shown.size(), 2u);
        for (const std::string &text : errors_shown)
            EXPECT_NE(text.find("E_OO0053"), std::string::npos) << text;
        // Of the three records only `fine` adds to the count, giving 110.
        EXPECT_EQ(zrOOsize, 98 + 11 + 1);
        // The refused record must not have displaced the one already entered: 9001 still leads to
        // Part and not to "again".
        EXPECT_EQ(OOp(test_classes::kPart), &test_classes::class_record(test_classes::kPart).header);
        EXPECT_EQ(OOhash(-50, nullptr), 0);
        // The lookup gives the address of the local itself, so the table holds the caller's
        // pointer and no copy. A record handed to ZROOinit must live as long as it can be looked
        // up.
        EXPECT_EQ(OOp(-30), &fine);
    };
    IN_FRESH_PROCESS(body);
}

TEST_F(ObjectTest, ClassesNamedByMessagesTakeTheirTexts)
{
    // Each of these classes carries in env the number of the message that names it, so the
    // expected text is fetched by that number and not written out here.
    for (const int32_t id : {1002, 1501, 1502, 1511, 1601, 2201}) {
        const OO_OBJECT *cls = OOp(id);
        ASSERT_NE(cls, nullptr);
        EXPECT_STREQ(reinterpret_cast<const char *>(send(id, _name)), ERget(cls->env)) << id;
    }
    EXPECT_STREQ(reinterpret_cast<const char *>(send(1502, _name)), ERget(OO_LISTWRIGHT_NAME));
    EXPECT_STREQ(reinterpret_cast<const char *>(send(2190, _name)), "UnProc");
    EXPECT_STREQ(zrOODBA, ERget(OO_DBA_TEXT));
    // Pointers are compared here, so the call must hand out the same string and not merely an
    // equal one.
    EXPECT_EQ(ZROOgdGetDBA(), zrOODBA);
}

TEST_F(ObjectTest, ClassMethodLookupsFindTheMethodsOfTheTables)
{
    // A class_message of 1 asks for a class method and 0 for an instance method; the answer is the
    // method's id, or 0 when there is none. The selector alone does not decide: "isEmpty" gives 42
    // for the collection class but 37 for 1601.
    const struct {
        int32_t class_id;
        const char *selector;
        int32_t class_message;
        int32_t method;
    } cases[] = {
        {OO_ENCODING_CLASS, "new", 1, 22},
        {OO_ENCODING_CLASS, "readfile", 1, 34},
        {OO_ENCODING_CLASS, "decode", 0, 23},
        {OO_ENCODING_CLASS, "decode", 1, 0},   // the fall-back sees only Object's instance methods
        {OO_ENCODING_CLASS, "isNil", 1, 36},
        {OO_COLLECTION_CLASS, "alloc", 1, 111},
        {OO_OBJECT_CLASS, "alloc", 1, 117},
        {OO_COLLECTION_CLASS, "isEmpty", 0, 42},
        {1601, "isEmpty", 0, 37},
        {1601, "withName", 0, 0},   // a class method is not an instance's
        {1601, "nosuch", 1, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(send(c.class_id, _mlook, c.selector, c.class_message), c.method)
            << c.class_id << " " << c.selector << " " << c.class_message;
}

TEST_F(ObjectTest, TheKernelsFieldTablesGiveTheLogicalLayoutAndTheRecordsRealOffsets)
{
    // Logically a pointer takes four bytes whatever the machine. The object header has eleven
    // fields of four bytes, which gives 44, while the size of the C record follows the compiler's
    // pointer width and padding.
    const struct {
        OO_CLASS *cls;
        int32_t memsize;
        std::size_t real_size;
    } sizes[] = {
        {&O1, 44, sizeof(OO_OBJECT)},     {&O2, 96, sizeof(OO_CLASS)},      {&O3, 72, sizeof(OO_REFERENCE)},
        {&O4, 76, sizeof(OO_METHOD)},     {&O5, 60, sizeof(OO_COLLECTION)}, {&O12, 56, sizeof(OO_ENCODING)},
        {&O1601, 44, sizeof(OO_OBJECT)},
    };
    for (const auto &s : sizes) {
        const fe::objects::FieldTable *table = fe::objects::field_table(s.cls);
        ASSERT_NE(table, nullptr) << s.cls->header.id;
        EXPECT_EQ(table->logical_size, s.memsize) << s.cls->header.id;
        EXPECT_EQ(table->logical_size, s.cls->memsize) << s.cls->header.id;
        EXPECT_EQ(table->size, s.real_size) << s.cls->header.id;
    }
    // Each row pairs a logical offset with the C offset it must map to. With eight-byte pointers
    // `name` moves from logical 12 to real 16, since three integers precede it and the pointer
    // needs alignment.
    const struct {
        OO_CLASS *cls;
        int32_t logical;
        std::size_t real;
    } fields[] = {
        {&O1, 8, offsetof(OO_OBJECT, class_id)},       {&O1, 12, offsetof(OO_OBJECT, name)},
        {&O1, 40, offsetof(OO_OBJECT, long_remark)},   {&O2, 44, offsetof(OO_CLASS, table)},
        {&O2, 52, offsetof(OO_CLASS, super)},          {&O2, 68, offsetof(OO_CLASS, memsize)},
        {&O2, 72, offsetof(OO_CLASS, subClasses)},     {&O2, 76, offsetof(OO_CLASS, instances)},
        {&O2, 80, offsetof(OO_CLASS, masterRefs)},     {&O2, 84, offsetof(OO_CLASS, detailRefs)},
        {&O2, 88, offsetof(OO_CLASS, methods)},        {&O2, 92, offsetof(OO_CLASS, attributes)},
        {&O3, 44, offsetof(OO_REFERENCE, master)},     {&O3, 52, offsetof(OO_REFERENCE, moffset)},
        {&O3, 60, offsetof(OO_REFERENCE, detail)},     {&O3, 68, offsetof(OO_REFERENCE, doffset)},
        {&O4, 44, offsetof(OO_METHOD, mclass)},        {&O4, 52, offsetof(OO_METHOD, procedure)},
        {&O4, 72, offsetof(OO_METHOD, classmeth)},     {&O5, 52, offsetof(OO_COLLECTION, atend)},
        {&O12, 52, offsetof(OO_ENCODING, encode_estring)},
        // A class the object system does not know: natural alignment.
        {&test_classes::class_record(test_classes::kPart), 48, offsetof(test_classes::PartRecord, s)},
        {&test_classes::class_record(test_classes::kPart), 52, offsetof(test_classes::PartRecord, w)},
        {&test_classes::class_record(test_classes::kPart), 60, offsetof(test_classes::PartRecord, parts)},
        {&test_classes::class_record(test_classes::kAssembly), 64, offsetof(test_classes::AssemblyRecord, owner_id)},
        {&test_classes::class_record(test_classes::kAssembly), 68, offsetof(test_classes::AssemblyRecord, b)},
        {&test_classes::class_record(test_classes::kAssembly), 12, offsetof(OO_OBJECT, name)},
    };
    for (const auto &f : fields) {
        const fe::objects::Field *found = fe::objects::field_at(*fe::objects::field_table(f.cls), f.logical);
        // The test must stop on a missing field, because the next line reads through the pointer.
        ASSERT_NE(found, nullptr) << f.cls->header.id << " " << f.logical;
        EXPECT_EQ(found->offset, f.real) << f.cls->header.id << " " << f.logical;
    }
    // Offset 58 lies inside the four-byte field that starts at 56. Only the start of a field finds
    // it, so the answer is null.
    EXPECT_EQ(fe::objects::field_at(*fe::objects::field_table(&O2), 56 + 2), nullptr);
    // The real size includes padding at the end. PartRecord ends in a four-byte integer after a
    // double, so with eight-byte alignment four more bytes follow, and Assembly's own fields start
    // after them.
    EXPECT_EQ(fe::objects::real_size(&test_classes::class_record(test_classes::kPart)),
              sizeof(test_classes::PartRecord));
    EXPECT_EQ(fe::objects::real_size(&test_classes::class_record(test_classes::kAssembly)),
              sizeof(test_classes::AssemblyRecord));
    // Part's 64 logical bytes, four for owner_id and four for the pointer b.
    EXPECT_EQ(fe::objects::field_table(&test_classes::class_record(test_classes::kAssembly))->logical_size, 72);
}

}  // namespace
