// What the object system sends, against the recording stand-in of the run
// time: the name lookup's condition for each kind of class, owner and
// user, and its choice between the user's and the DBA's object; the
// reservation of ids inside and outside a front-end transaction; the DRAL
// statements of a detail collection; and the classes whose table, key or
// width the loader refuses before any statement.
#include "base/tests/fresh_process.h"
#include "catalog/objects/tests/object_fixture.h"

namespace {

using fe::objects::call;
using fe::objects::send_self;
using fe::objects::words;
using namespace test_classes;

// The receiver of a class method for a class of any id.
OO_OBJECT class_object(int32_t id)
{
    // The record lives on the caller's stack and is not entered in the object table.
    OO_OBJECT record{};
    record.id = id;
    record.class_id = OO_CLASS_CLASS;
    return record;
}

// The statement texts sent whole (ZRwritio of a text), in order.
Calls texts_written()
{
    Calls texts;
    // The prefix is 9 characters long and the closing parenthesis is dropped too: "ZRwritio(abc)"
    // has 13 characters, so substr(9, 3) gives "abc".
    for (const std::string &c : fake_embedrt::calls())
        if (c.rfind("ZRwritio(", 0) == 0)
            texts.push_back(c.substr(9, c.size() - 10));
    return texts;
}

// The conditions below begin with a space of their own, so the full text has two spaces after
// "where".
constexpr const char *kHead = "select object_id, object_name, object_owner from zr_objects where ";
constexpr const char *kOrder = " order by object_name, object_owner";

TEST_F(ObjectTest, TheNameLookupsConditionFollowsTheClassTheOwnerAndTheUser)
{
    // Class 1601 searches its whole hundred, 1600 to 1699, while 2001, 2201, 150 and 1 search for
    // exactly themselves. 2050 searches 2000 to 2099 with no owner condition. A given owner
    // replaces the pair of user and DBA, a user who is the DBA searches only his own objects, and
    // quotes inside names are doubled.
    const struct {
        int32_t class_id;
        const char *name;
        const char *owner;
        int32_t is_dba;
        const char *condition;
    } cases[] = {
        {1601, "f1", nullptr, 0,
         " object_name = 'f1' AND ( object_owner='fred' OR object_owner='dba') AND object_class>=1600 AND "
         "object_class<=1699"},
        {1601, "f1", "ann", 0, " object_name = 'f1' AND ( object_owner='ann') AND object_class>=1600 AND object_class<=1699"},
        {1601, "f1", nullptr, 1, " object_name = 'f1' AND ( object_owner='fred') AND object_class>=1600 AND object_class<=1699"},
        {2001, "f1", nullptr, 0,
         " object_name = 'f1' AND ( object_owner='fred' OR object_owner='dba') AND object_class=2001"},
        {2201, "f1", nullptr, 0,
         " object_name = 'f1' AND ( object_owner='fred' OR object_owner='dba') AND object_class=2201"},
        {2050, "f1", nullptr, 0, " object_name = 'f1' AND object_class>=2000 AND object_class<=2099"},
        {150, "f1", nullptr, 0, " object_name = 'f1' AND ( object_owner='fred' OR object_owner='dba') AND object_class=150"},
        {1, "f1", nullptr, 0, " object_name = 'f1' AND ( object_owner='fred' OR object_owner='dba') AND object_class=1"},
        {1601, "o'neil", "d'arcy", 0,
         " object_name = 'o''neil' AND ( object_owner='d''arcy') AND object_class>=1600 AND object_class<=1699"},
    };
    for (const auto &c : cases) {
        ZRUIdbdata()->ui_is_dba = c.is_dba;
        fake_embedrt::calls().clear();
        OO_OBJECT cls = class_object(c.class_id);
        // No rows are scripted, so the lookup finds nothing and answers 0; only the text it sent
        // matters here.
        EXPECT_EQ(call(zrooCwithName, &cls, words(c.name, c.owner)), 0);
        EXPECT_EQ(texts_written(), Calls{std::string(kHead) + c.condition + kOrder}) << c.class_id;
    }
}

TEST_F(ObjectTest, TheNameLookupPrefersTheUsersObjectWhenTheUserSortsAfterTheDba)
{
    ASSERT_EQ(ZRuserIndex, 1);   // fred sorts after dba
    // Rows come sorted by name and owner, and user_index is the user's place in a pair of the same
    // name. With 1, fred's row 6 follows dba's row 5 and wins, but a second row named f2 is no
    // match, so 5 stays. With 0, ann's row comes first and is taken. The ending tells whether the
    // loop was left early (ZRbreak) or ran out of rows (ZRflush).
    const struct {
        int32_t user_index;
        std::vector<Row> rows;
        int32_t found;
        const char *ending;
    } cases[] = {
        {1, {{"5", "f1", "dba"}, {"6", "f1", "fred"}}, 6, "ZRbreak()"},
        {1, {{"5", "f1", "dba"}, {"7", "f2", "fred"}}, 5, "ZRbreak()"},
        {1, {{"5", "f1", "fred"}}, 5, "ZRflush"},
        {0, {{"5", "f1", "ann"}, {"6", "f1", "dba"}}, 5, "ZRbreak()"},
        {1, {}, 0, "ZRflush"},
    };
    OO_OBJECT cls = class_object(1601);
    for (const auto &c : cases) {
        // The index is set directly, so both sort orders are tried without changing the session's
        // user.
        ZRuserIndex = c.user_index;
        fake_embedrt::calls().clear();
        fake_embedrt::script().results.push_back(c.rows);
        EXPECT_EQ(call(zrooCwithName, &cls, words("f1", nullptr)), c.found);
        EXPECT_EQ(fake_embedrt::calls().back(), c.ending);
    }
    // OOsetuser derives the index by comparing with the DBA's name: "fred" sorts after "dba" and
    // gives 1, "alice" sorts before it and gives 0.
    OOsetuser("fred");
    EXPECT_EQ(ZRuserIndex, 1);
    OOsetuser("alice");
    EXPECT_EQ(ZRuserIndex, 0);
}

// The expected ids start from an untouched counter, so the body runs in a process where no other
// test has drawn an id.
TEST(ObjectIds, TemporaryIdsCountDownAndPermanentOnesComeInBlocksOutsideTheCallersTransaction)
{
    const auto body = [] {
        fake_embedrt::reset();
        make_session();
        const struct {
            int32_t id;
            int32_t temporary;
        } before[] = {{-1, 1}, {-17, 1}, {-48, 1}, {-49, 0}, {0, 0}, {5, 0}};
        // Before any temporary id is drawn, the range ends at -48, the lowest id a static record
        // may have. Each draw moves that end down: after three, -51 is temporary and -52 is not
        // yet.
        for (const auto &c : before)
            EXPECT_EQ(OOisTempId(c.id), c.temporary) << c.id;
        EXPECT_EQ(ZROOtmpId(), -49);
        EXPECT_EQ(ZROOtmpId(), -50);
        EXPECT_EQ(ZROOtmpId(), -51);
        EXPECT_EQ(OOisTempId(-51), 1);
        EXPECT_EQ(OOisTempId(-52), 0);

        // Inside the caller's transaction: no begin, no end.
        fake_embedrt::script().items[ZR_ITEM_ROWCOUNT] = 1;
        fake_embedrt::script().results.push_back({{"10001"}});
        ASSERT_EQ(ZRUIbeginXaction(), 0);
        // Cleared after the begin, so that the transaction's own AUTOCOMMIT statement does not
        // count against the reservation.
        fake_embedrt::calls().clear();
        EXPECT_EQ(ZROOnewId(), 10001);
        // The update's text stops at the plus sign because the amount is sent separately, and
        // texts_written keeps only whole texts.
        EXPECT_EQ(texts_written(), (Calls{"update zr_id set object_id=object_id +", "select object_id from zr_id"}));
        EXPECT_FALSE(was_called("ZRwritio(set AUTOCOMMIT on)"));
        EXPECT_EQ(ZRUIinXaction(), 1);
        ASSERT_EQ(ZRUIendXaction(), 0);

        // Outside one: a transaction of its own.
        fake_embedrt::script().results.push_back({{"10002"}});
        fake_embedrt::calls().clear();
        EXPECT_EQ(ZROOnewId(), 10002);
        // The same two statements, now between an AUTOCOMMIT OFF and an on of the reservation's
        // own.
        EXPECT_EQ(texts_written(), (Calls{"set AUTOCOMMIT OFF", "update zr_id set object_id=object_id +",
                                          "select object_id from zr_id", "set AUTOCOMMIT on"}));
    };
    IN_FRESH_PROCESS(body);
}

TEST_F(ObjectTest, ADetailCollectionInDralIsCountedThenRead)
{
    ZRUIsetSessionForTest(UI_LOWER_CASE, UI_LOWER_CASE, "00605", UI_DML_DRAL);
    OO_OBJECT *part = made(kPart, "bolt");
    ASSERT_NE(part, nullptr);
    // Results are used up in the order they are queued: first the count, 2, then the two detail
    // ids.
    fake_embedrt::script().results.push_back({{"2"}});
    fake_embedrt::script().results.push_back({{"501"}, {"502"}});
    fake_embedrt::calls().clear();
    const int32_t id = fetchRef(part, kParts);
    ASSERT_NE(id, 0);
    // The count statement shows as two texts because the master's id goes between them as a value.
    // The second statement ends just before that value.
    EXPECT_EQ(texts_written(), (Calls{"retrieve(cnt=count(t9002.id where ", "=t9002.owner_id))",
                                      "retrieve(ooid=t9002.id)where t9002.owner_id="}));
    EXPECT_FALSE(was_called("ZRsqInit(null)")) << "DRAL statements";
    // The collection's elements are the detail ids in row order, counted from 0.
    EXPECT_EQ(fe::objects::send(id, zrOOat, 0), 501);
    EXPECT_EQ(fe::objects::send(id, zrOOat, 1), 502);

    // More rows than counted: the reference is named with the master.
    fake_embedrt::script().results.push_back({{"1"}});
    // The count promised one row, so the second row makes the fetch fail with 0 instead of giving
    // a cut-off collection.
    fake_embedrt::script().results.push_back({{"501"}, {"502"}});
    EXPECT_EQ(fetchRef(part, kParts), 0);
    EXPECT_TRUE(shown("E_OO001B"));
    EXPECT_TRUE(shown("bolt (" + std::to_string(part->id) + ")"));
    // Fewer.
    fake_embedrt::script().results.push_back({{"3"}});
    // One row against a count of 3 also answers 0, with a code other than the E_OO001C that tooFew
    // reports.
    fake_embedrt::script().results.push_back({{"501"}});
    EXPECT_EQ(fetchRef(part, kParts), 0);
    EXPECT_TRUE(shown("E_OO0042"));
    // None: an empty collection at once.
    fake_embedrt::script().results.push_back({{"0"}});
    const int32_t none = fetchRef(part, kParts);
    // An empty collection still has an id, which sets it apart from the 0 of a failed fetch.
    ASSERT_NE(none, 0);
    EXPECT_EQ(fe::objects::send(none, _isEmpty), 1);
}

TEST_F(ObjectTest, TablesKeysAndWidthsTheLoaderRefusesSendNothing)
{
    const struct {
        int32_t class_id;
        const char *code;
    } cases[] = {
        {kBadTable, "E_UI0041"},
        {kBadKey, "E_UI0041"},
        {kTooWide, "E_OO0054"},
    };
    for (const auto &c : cases) {
        OO_OBJECT *record = made(c.class_id);
        ASSERT_NE(record, nullptr);
        // Two of the cases expect the same code, so an error left from the case before would hide
        // a missing report.
        errors_shown.clear();
        fake_embedrt::calls().clear();
        EXPECT_EQ(send_self(record, _fetch, c.class_id), 0) << c.class_id;
        EXPECT_TRUE(shown(c.code)) << c.class_id;
        // Stricter than a check of texts: no recorded run-time call of any kind may precede the
        // refusal.
        EXPECT_TRUE(fake_embedrt::calls().empty()) << c.class_id;
        // Writing the level is refused the same way.
        record->flags |= OO_PERSISTENT;
        record->id = 20000 + c.class_id;
        // OOhash files a record by the id it is given, so it is entered after the id has changed;
        // OOp then finds it under the new id.
        OOhash(record->id, record);
        errors_shown.clear();
        fake_embedrt::calls().clear();
        EXPECT_EQ(send_self(record, zr_flush, c.class_id), 0) << c.class_id;
        EXPECT_TRUE(shown(c.code)) << c.class_id;
        // Only statement texts are ruled out here; the flush may make other run-time calls before
        // it refuses.
        EXPECT_TRUE(texts_written().empty()) << c.class_id;
    }
}

}  // namespace
