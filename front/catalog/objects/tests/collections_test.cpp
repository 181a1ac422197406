// Collections and the simple methods of Object: a collection made by
// "new" with its elements after the record, reading and writing by index
// with the reports outside it, the walk with "first", "next" and "atEnd",
// "do" over the elements, the lookup by name; "init" with null remarks
// and dates, the nil tests, the change mark, the demotion of a record to
// its super class.
#include "catalog/objects/tests/object_fixture.h"

namespace {

using fe::objects::send;
using fe::objects::send_self;
using namespace test_classes;

// The count goes after the temporary marker and a zero. The answer is a machine word, narrowed
// here to the object's id.
int32_t new_collection(int32_t count)
{
    return static_cast<int32_t>(send(OO_COLLECTION_CLASS, zrOOnew, OO_NEW_TEMPORARY, 0, count));
}

TEST_F(ObjectTest, ACollectionIsReadAndWrittenByIndexAndReportsIndexesOutsideIt)
{
    const int32_t id = new_collection(3);
    ASSERT_LT(id, 0);
    OO_COLLECTION *c = fe::objects::as_collection(OOp(id));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->size, 3);
    // The elements lie directly behind the fixed record, so for three elements array must equal
    // the record's address plus its size.
    EXPECT_EQ(reinterpret_cast<unsigned char *>(c->array),
              reinterpret_cast<unsigned char *>(c) + sizeof(OO_COLLECTION));
    EXPECT_EQ(c->header.flags & OO_LEVEL_BITS, LevelMask[1]);
    const struct {
        int32_t index;
        int32_t element;
        intptr_t stored;   // what atPut answers
    } puts[] = {{0, 11, 11}, {2, 33, 33}, {3, 44, 0}, {-1, 55, 0}};
    // A stored element is answered back, and an index outside 0 to 2 answers 0. Index 3 is one
    // past the last element and -1 is one before the first, so both edges are tried.
    for (const auto &p : puts)
        EXPECT_EQ(send(id, _atPut, p.index, p.element), p.stored) << p.index;
    EXPECT_TRUE(shown("E_OO0011"));
    const struct {
        int32_t index;
        intptr_t element;
    } gets[] = {{0, 11}, {1, 0}, {2, 33}, {3, 0}, {-1, 0}};
    // The reports of atPut are dropped first, so that the count of 2 below covers just the reads
    // at 3 and -1. Index 1 was never written and also reads 0, so only the report tells an unset
    // element from a wrong index.
    errors_shown.clear();
    for (const auto &g : gets)
        EXPECT_EQ(send(id, zrOOat, g.index), g.element) << g.index;
    EXPECT_EQ(errors_shown.size(), 2u);
    EXPECT_TRUE(shown("E_OO0010"));
    EXPECT_EQ(send(id, _isEmpty), 0);
}

TEST_F(ObjectTest, TheWalkOfACollectionEndsAfterItsLastElement)
{
    const int32_t empty = new_collection(0);
    EXPECT_EQ(send(empty, _first), 0);
    EXPECT_EQ(send(empty, _atEnd), 1);
    EXPECT_EQ(send(empty, _isEmpty), 1);
    EXPECT_EQ(send(empty, zrOOnext), 0);
    EXPECT_EQ(send(empty, _currentName), 0);

    const int32_t two = new_collection(2);
    send(two, _atPut, 0, 1601);
    send(two, _atPut, 1, 1502);
    EXPECT_EQ(send(two, _first), 1601);
    EXPECT_EQ(send(two, _atEnd), 0);
    // The name is that of the object the current element identifies, here 1601, and not the
    // collection's own.
    EXPECT_STREQ(reinterpret_cast<const char *>(send(two, _currentName)), ERget(OO_FORM_NAME));
    EXPECT_EQ(send(two, zrOOnext), 1502);
    // Reaching the last element does not end the walk. Only the next step past it answers 0 and
    // sets atEnd, so a loop that tests atEnd still sees 1502.
    EXPECT_EQ(send(two, _atEnd), 0);
    EXPECT_EQ(send(two, zrOOnext), 0);
    EXPECT_EQ(send(two, _atEnd), 1);
    EXPECT_EQ(send(two, _currentName), 0);
    EXPECT_EQ(send(two, _first), 1601) << "a new walk starts again";

    // These two calls hand the receiver over directly, without a lookup by id. Both a null pointer
    // and the nil object count as empty.
    EXPECT_EQ(fe::objects::call(zroCOisEmpty, nullptr, {}), 1);
    EXPECT_EQ(fe::objects::call(zroCOisEmpty, &zrOOnil, {}), 1);
}

TEST_F(ObjectTest, DoSendsToEveryElementAndNothingOverAnEmptyCollection)
{
    const int32_t empty = new_collection(0);
    errors_shown.clear();
    // No class answers "spin", so a send to even one element would leave a report. An empty list
    // of reports proves that the loop body never ran.
    EXPECT_EQ(send(empty, _do, "spin"), 0);
    EXPECT_TRUE(errors_shown.empty()) << "nothing was sent";

    OO_OBJECT *first = made(1601, "bolt");
    OO_OBJECT *second = made(1601, "nut");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const int32_t both = new_collection(2);
    send(both, _atPut, 0, first->id);
    send(both, _atPut, 1, second->id);
    // A new object starts with is_current 1, so a 0 in both records shows that each element got
    // the message. The collection is left at its end afterwards, so a walk under way on it does
    // not keep its place across "do".
    EXPECT_EQ(send(both, _do, _markChange), 0);
    EXPECT_EQ(first->is_current, 0);
    EXPECT_EQ(second->is_current, 0);
    EXPECT_EQ(send(both, _atEnd), 1);

    auto *c = fe::objects::as_collection(OOp(both));
    // The lookup compares the names of the elements' objects and answers the id of the match. No
    // match and a null collection both answer 0.
    EXPECT_EQ(zroCOmatchName(c, "nut"), second->id);
    EXPECT_EQ(zroCOmatchName(c, "screw"), 0);
    EXPECT_EQ(zroCOmatchName(nullptr, "nut"), 0);
}

TEST_F(ObjectTest, InitKeepsOldDatesForNullOnesAndAnEmptyRemarkForANullOne)
{
    OO_OBJECT *part = made(kPart, "bolt");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(send_self(part, _zrOOinit, "washer", 7, "ann", 0, "short", "2026_01_05 10:00:00 GMT",
                        "2026_01_06 10:00:00 GMT", "long"),
              part->id);
    EXPECT_STREQ(part->name, "washer");
    EXPECT_EQ(part->env, 7);
    EXPECT_STREQ(part->owner, "ann");
    EXPECT_EQ(part->is_current, 0);
    EXPECT_STREQ(part->long_remark, "long");
    // The second call repeats the first with nulls, so what it leaves alone can be told from what
    // it resets. The dates keep their earlier values, the short remark becomes an empty text, and
    // the long remark becomes null.
    EXPECT_EQ(send_self(part, _initDb, "washer", 7, "ann", 1, nullptr, nullptr, nullptr, nullptr), part->id);
    EXPECT_STREQ(part->short_remark, "");
    EXPECT_STREQ(part->create_date, "2026_01_05 10:00:00 GMT");
    EXPECT_STREQ(part->alter_date, "2026_01_06 10:00:00 GMT");
    EXPECT_EQ(part->long_remark, nullptr);
    EXPECT_EQ(part->is_current, 1);
}

TEST_F(ObjectTest, TheSimpleMethodsAnswerForEveryObject)
{
    OO_OBJECT *part = made(kPart, "bolt");
    ASSERT_NE(part, nullptr);
    const struct {
        OO_OBJECT *receiver;
        intptr_t nil;
    } nils[] = {{nullptr, 1}, {&zrOOnil, 1}, {part, 0}, {&O1.header, 0}};
    // Null and the nil object answer 1. A made object and the class record of Object answer 0, and
    // isEmpty agrees with isNil for all four.
    for (const auto &n : nils) {
        EXPECT_EQ(fe::objects::call(OBisNil, n.receiver, {}), n.nil);
        EXPECT_EQ(fe::objects::call(OBisEmpty, n.receiver, {}), n.nil);
    }
    EXPECT_EQ(send_self(part, _isNil), 0);
    EXPECT_EQ(send(OO_NIL, _isNil), 1);
    // The answer is the state before the call: 1 while the record was still current, then 0
    // because the first call cleared it.
    EXPECT_EQ(send_self(part, _markChange), 1);
    EXPECT_EQ(send_self(part, _markChange), 0);
    EXPECT_EQ(send_self(part, _setPermit, 1, 2, 3), 0);
    errors_shown.clear();
    EXPECT_EQ(send_self(part, _edit), 0);
    ASSERT_EQ(errors_shown.size(), 1u);
    EXPECT_NE(errors_shown[0].find("E_OO0021"), std::string::npos);
    EXPECT_NE(errors_shown[0].find("'edit'"), std::string::npos) << errors_shown[0];
    // Sent by name, this method reports like a failed lookup but answers the receiver's id, where
    // a failed send answers 0.
    EXPECT_EQ(send_self(part, _noMethod, "spin"), part->id);
    EXPECT_TRUE(shown("E_OO0020"));
}

TEST_F(ObjectTest, ARecordIsDemotedToItsSuperClassAndPromotedBack)
{
    OO_OBJECT *assembly = made(kAssembly, "gear");
    ASSERT_NE(assembly, nullptr);
    // Each call moves class_id one step up, from kAssembly to kPart to OO_OBJECT_CLASS. Null is
    // answered only when there is no further step.
    EXPECT_EQ(ZROBdemote(assembly), assembly);
    EXPECT_EQ(assembly->class_id, kPart);
    EXPECT_STREQ(reinterpret_cast<const char *>(send_self(assembly, _name)), kOverride);
    EXPECT_EQ(ZROBdemote(assembly), assembly);
    EXPECT_EQ(assembly->class_id, OO_OBJECT_CLASS);
    EXPECT_EQ(ZROBdemote(assembly), nullptr) << "Object has no super class";
    // Promotion takes the target class record and goes from Object down to Assembly in one call,
    // past Part.
    ZROBpromote(assembly, &test_classes::class_record(kAssembly));
    EXPECT_EQ(assembly->class_id, kAssembly);
    EXPECT_EQ(ZROBdemote(nullptr), nullptr);
    // A record whose class_id is 0 is answered as it is, unlike a record of class Object, which
    // gives null.
    OO_OBJECT classless{};
    EXPECT_EQ(ZROBdemote(&classless), &classless);
}

}  // namespace
