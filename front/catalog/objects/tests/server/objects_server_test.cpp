// The object system on a tool session against the stand-in server: the
// static records found without a statement, objects loaded level by level
// from zr_objects and the test classes' tables, looked up by name, written
// back level by level under permanent ids, a class known only from its
// catalog rows, and the detail collection of a reference.
#include <cstring>
#include <string>

#include <dbserver/dbserver.h>
#include <portlayer/er.h>

#include "catalog/objects/tests/server/object_server_fixture.h"

namespace {

using namespace test_classes;

// Packs up to twelve words into a zeroed array, so OOsnd gets twelve arguments of the same width
// and the ones left out arrive as 0. The cast widens plain ints but does not compile for pointers,
// so text has to go through word() first. A thirteenth word is a compile error, as the array has
// no room for it.
template <class... Words>
intptr_t send(int32_t id, const char *selector, Words... words)
{
    intptr_t w[12] = {static_cast<intptr_t>(words)...};
    return OOsnd(id, selector, w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], w[8], w[9], w[10], w[11]);
}

// The same packing for a record already in hand: OOsndSelf gets the record's address where send()
// passes an id.
template <class... Words>
intptr_t send_self(OO_OBJECT *record, const char *selector, Words... words)
{
    intptr_t w[12] = {static_cast<intptr_t>(words)...};
    return OOsndSelf(record, selector, w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], w[8], w[9], w[10], w[11]);
}

// Passes only the address. The text is not copied here, so it has to live at least until the send
// returns; literals do, and so do the local strings whose c_str() is passed below.
intptr_t word(const char *text) { return reinterpret_cast<intptr_t>(text); }

TEST_F(ObjectServer, TheStaticRecordsAreFoundWithoutAStatement)
{
    // The session is opened by hand because open() would also enter the test classes, and the
    // table size checked below is that of the static records alone.
    ASSERT_EQ(FEtamris("db", "-ufred", nullptr), 0);
    // TearDown ends the session only when this is set, and open(), which normally sets it, is not
    // used here.
    open_ = true;
    // Marked after the session is up and before ZROOinit, so the traffic of connecting is left out
    // while a message sent by the start of the object system would be caught.
    const std::size_t before = messages().size();
    ZROOinit(nullptr);
    EXPECT_EQ(zrOOsize, 98);
    // The list ends with a null pointer. Pointers are compared, not contents: a lookup has to give
    // the static record itself, not a copy.
    for (OO_OBJECT **record = ZRooObjects; *record != nullptr; ++record)
        EXPECT_EQ(OOp((*record)->id), *record);
    EXPECT_STREQ(reinterpret_cast<const char *>(send(1502, _name)), ERget(OO_LISTWRIGHT_NAME));
    EXPECT_EQ(send(OO_ENCODING_CLASS, _mlook, word("readfile"), 1), 34);
    EXPECT_TRUE(messages_since(before).empty());
}

TEST_F(ObjectServer, AnIdWithoutARowGivesNullAndItsBareRecordStays)
{
    open();
    EXPECT_EQ(OOp(12345), nullptr);
    EXPECT_TRUE(shown("E_OO0042"));
    // With a null record OOhash only looks the id up, and 0 means no slot. The failed load has
    // left a record in the table, so a slot alone does not prove that a row exists; the missing
    // OO_ROW flag tells the difference.
    const int32_t slot = OOhash(12345, nullptr);
    ASSERT_NE(slot, 0);
    EXPECT_EQ(zrOOtable[slot]->class_id, OO_OBJECT_CLASS);
    EXPECT_EQ(zrOOtable[slot]->flags & OO_ROW, 0u);
}

TEST_F(ObjectServer, AnObjectLoadsItsLevelsWhenAskedAndTheMasterFieldIsMarkedUnfetched)
{
    // Name and owner are seeded with capitals to show that loading lowers them. The date goes the
    // same way: it is seeded with "GMT" and read back with "gmt".
    ASSERT_TRUE(seed_object(20003, kAssembly, "Gear", "Fred", "a gear"));
    ASSERT_TRUE(seed("insert into t9001 values (20003, 7, 'seven', 2.5);"
                     "insert into t9002 values (20003, 20001, 'bee')"));
    open();
    const std::size_t before = sent().size();
    auto *gear = reinterpret_cast<AssemblyRecord *>(OOp(20003));
    ASSERT_NE(gear, nullptr);
    EXPECT_EQ(gear->part.header.class_id, kAssembly);
    EXPECT_STREQ(gear->part.header.name, "gear") << "names are kept in lower case";
    EXPECT_STREQ(gear->part.header.owner, "fred");
    EXPECT_STREQ(gear->part.header.short_remark, "a gear");
    EXPECT_STREQ(gear->part.header.create_date, "2026_01_05 10:00:00 gmt");
    // Each loaded level sets one bit. OOp reads only the zr_objects row, level 0, hence 0x1; after
    // fetchAll levels 1 (t9001) and 2 (t9002) are in as well, and 1 + 2 + 4 gives 0x7.
    EXPECT_EQ(gear->part.header.flags & (OO_ROW | OO_PERSISTENT | OO_LEVEL_BITS), OO_ROW | OO_PERSISTENT | 0x1);
    EXPECT_EQ(gear->part.parts, 0);
    EXPECT_EQ(send_self(&gear->part.header, _fetchAll), 20003);
    EXPECT_EQ(gear->part.header.flags & OO_LEVEL_BITS, 0x7u);
    EXPECT_EQ(gear->part.a, 7);
    EXPECT_STREQ(gear->part.s, "seven");
    EXPECT_EQ(gear->part.w, 2.5);
    EXPECT_EQ(gear->owner_id, 20001);
    EXPECT_STREQ(gear->b, "bee");
    // The master field is 0 while its level is not loaded. Loading the level sets it to -1, which
    // means the details exist as a reference but have not been fetched.
    EXPECT_EQ(gear->part.parts, -1);
    EXPECT_EQ(sent_since(before), (Sent{"GCA_DEFINE", "GCA_INVOKE", "SELECT owner_id, b FROM t9002 WHERE id = 20003",
                                        "SELECT a, s, w FROM t9001 WHERE id = 20003"}))
        << "the zr_objects row, then the most derived level first";
    const std::size_t loaded = sent().size();
    EXPECT_EQ(send_self(&gear->part.header, _fetchAll), 20003);
    EXPECT_EQ(sent().size(), loaded) << "fetchAll loads only what is missing";
    // The row is changed behind the object system's back, so an 8 in the record can only come from
    // a second read. The span counted below starts before the idle fetchAll, so its two statements
    // belong to fetchDb alone.
    ASSERT_TRUE(seed("update t9001 set a = 8 where id = 20003"));
    EXPECT_EQ(send_self(&gear->part.header, _fetchDb), 20003);
    EXPECT_EQ(sent_since(loaded).size(), 2u) << "fetchDb loads every level again";
    EXPECT_EQ(gear->part.a, 8);

    // The field still holds -1, so there is no collection to give: the answer is 0 with a report.
    // Any other value, such as the made-up -77 below, is handed back as it stands.
    EXPECT_EQ(OOcheckRef(&gear->part.header, kParts, kPartsOffset), 0);
    EXPECT_TRUE(shown("E_OO0044"));
    gear->part.parts = -77;
    EXPECT_EQ(OOcheckRef(&gear->part.header, kParts, kPartsOffset), -77);
    // The offset belongs to a field of the Part level but is asked for through the Assembly class,
    // so the search has to reach the inherited references. Offset 12 is no master field and gives
    // 0.
    EXPECT_EQ(masterOff(kAssembly, kPartsOffset), kParts);
    EXPECT_EQ(masterOff(kAssembly, 12), 0);
}

TEST_F(ObjectServer, LevelsThatGiveTwoRowsOrNoneFailAndALevelWithoutAttributesNeedsNoStatement)
{
    ASSERT_TRUE(seed_object(20001, kPart, "bolt"));
    // Two rows under one id make the level ambiguous. The nut gets no t9001 row at all, which is
    // the opposite failure.
    ASSERT_TRUE(seed("insert into t9001 values (20001, 1, 'one', 0); insert into t9001 values (20001, 2, 'two', 0)"));
    ASSERT_TRUE(seed_object(20002, kPart, "nut"));
    ASSERT_TRUE(seed_object(20005, 1601, "form"));
    open();
    OO_OBJECT *bolt = OOp(20001);
    ASSERT_NE(bolt, nullptr);
    EXPECT_EQ(send_self(bolt, _fetch, kPart), 0);
    ASSERT_TRUE(shown("E_OO001B"));
    EXPECT_TRUE(shown("Part was found for 20001")) << errors_shown.back();
    // Only level 0 stays marked. Were the failed level marked too, a later fetchAll would skip it
    // and leave its fields unfilled.
    EXPECT_EQ(bolt->flags & OO_LEVEL_BITS, 0x1u) << "a failed level is not marked";
    // Emptied so that the report looked for next can only come from the nut.
    errors_shown.clear();
    OO_OBJECT *nut = OOp(20002);
    ASSERT_NE(nut, nullptr);
    EXPECT_EQ(send_self(nut, _fetch, kPart), 0);
    EXPECT_TRUE(shown("E_OO0042"));

    OO_OBJECT *form = OOp(20005);
    ASSERT_NE(form, nullptr);
    // Counted after OOp, which does read the zr_objects row. From here on the level has no columns
    // to select, so both fetches succeed without a message.
    const std::size_t before = messages().size();
    EXPECT_EQ(send_self(form, _fetch, 1601), 20005);
    EXPECT_EQ(send_self(form, _fetchAll), 20005);
    EXPECT_TRUE(messages_since(before).empty());
}

TEST_F(ObjectServer, ALevelOfTwentyLongTextsLoadsWhole)
{
    ASSERT_TRUE(seed_object(20004, kWide, "wide"));
    std::string values = "insert into t9003 values (20004";
    // Each column gets 599 copies of its own letter and a closing z, 600 characters in all: column
    // 0 is a...az, column 19 is t...tz. A wrong first letter shows columns mixed up, a wrong last
    // one a text cut short; the whole row comes to 12000 characters.
    for (int i = 0; i < 20; ++i)
        values += ", '" + std::string(599, static_cast<char>('a' + i)) + "z'";
    ASSERT_TRUE(seed(values + ")"));
    open();
    auto *wide = reinterpret_cast<WideRecord *>(OOp(20004));
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(send_self(&wide->header, _fetchAll), 20004);
    for (int i = 0; i < 20; ++i) {
        ASSERT_NE(wide->c[i], nullptr) << i;
        EXPECT_EQ(std::strlen(wide->c[i]), 600u) << i;
        EXPECT_EQ(wide->c[i][0], 'a' + i);
        EXPECT_EQ(wide->c[i][599], 'z');
    }
}

TEST_F(ObjectServer, TheNameLookupSendsItsConditionAndPrefersTheUsersObject)
{
    // Three objects are called f1: one of the DBA's, one of fred's, and one of class 1502, which
    // the class range 1600 to 1699 in the query has to leave out. The quote in o'neil is doubled
    // here because the name is pasted into an SQL literal.
    ASSERT_TRUE(seed_object(20010, 1601, "f1", "dba") && seed_object(20011, 1601, "f1", "fred") &&
                seed_object(20012, 1601, "o''neil", "fred") && seed_object(20013, 1502, "f1", "fred"));
    open();
    const std::size_t before = sent().size();
    EXPECT_EQ(send(1601, _withName, word("f1"), 0), 20011);
    // Ordered by owner, dba's row comes before fred's, so the first row cannot simply be taken:
    // both are read, and fred's wins as he is the session's user.
    EXPECT_EQ(sent_since(before),
              (Sent{"select object_id, object_name, object_owner from zr_objects where  object_name = 'f1' AND ( "
                   "object_owner='fred' OR object_owner='dba') AND object_class>=1600 AND object_class<=1699 order "
                   "by object_name, object_owner",
                   "GCA_ATTENTION"}))
        << "the rows after the two read are not wanted";
    // Naming an owner overrides the preference for the user's own object.
    EXPECT_EQ(send(1601, _withName, word("f1"), word("dba")), 20010);
    const std::size_t quoted = sent().size();
    // The caller passes the name with a single quote; the lookup doubles it when it builds the
    // condition.
    EXPECT_EQ(send(1601, _withName, word("o'neil"), 0), 20012);
    ASSERT_FALSE(sent_since(quoted).empty());
    EXPECT_NE(sent_since(quoted)[0].find("object_name = 'o''neil'"), std::string::npos);
    EXPECT_EQ(send(1601, _withName, word("f2"), 0), 0);
}

TEST_F(ObjectServer, SingleValuesAreReadForObjectsWithRowsOnly)
{
    ASSERT_TRUE(seed_object(20006, 1601, "form"));
    ASSERT_TRUE(seed("insert into zr_longremarks values (20006, 0, 'a remark of some length', 0)"));
    open();
    char buffer[OO_LONG_REMARK_SIZE + 1];
    const int32_t temporary = ZROOtmpId();
    std::size_t before = messages().size();
    // A temporary id has no row to read, so the answer is the id with an empty text, and the
    // server is not asked.
    EXPECT_EQ(OOrd_seqText(temporary, buffer, _zr_longremarks, _long_remark), temporary);
    EXPECT_STREQ(buffer, "");
    EXPECT_TRUE(messages_since(before).empty());
    EXPECT_EQ(OOrd_seqText(20006, buffer, _zr_longremarks, _long_remark), 20006);
    EXPECT_STREQ(buffer, "a remark of some length");
    EXPECT_EQ(OOisInDb(20006), 1);
    EXPECT_EQ(OOisInDb(20007), 0);
    // Changed straight in the file, so OOalter_date has to read the database. It also renews the
    // date in the record: the upper-case GMT found there is not what a load by OOp gives, which
    // would be in lower case.
    ASSERT_TRUE(seed("update zr_objects set alter_date = '2026_02_01 09:00:00 GMT' where object_id = 20006"));
    char date[OO_DATE_SIZE + 1];
    EXPECT_EQ(OOalter_date(20006, date), 20006);
    EXPECT_STREQ(date, "2026_02_01 09:00:00 GMT");
    EXPECT_STREQ(OOp(20006)->alter_date, "2026_02_01 09:00:00 GMT");
    EXPECT_FALSE(holding(before, "GCA_DEFINE").empty()) << "the reads are repeat queries";
}

TEST_F(ObjectServer, ANewObjectIsWrittenLevelByLevelUnderOnePermanentId)
{
    open();
    OO_OBJECT *made = OOp(static_cast<int32_t>(
        send(kAssembly, zrOOnew, OO_NEW_TEMPORARY, word("gear"), 0, word("fred"), 1, word("a gear"))));
    ASSERT_NE(made, nullptr);
    auto *gear = reinterpret_cast<AssemblyRecord *>(made);
    const int32_t temporary = made->id;
    gear->part.a = 5;
    gear->part.s = const_cast<char *>("five");
    gear->part.w = 0.5;
    gear->owner_id = 42;
    gear->b = const_cast<char *>("b");
    // Set by hand because an object made as temporary lacks it, and flushAll writes nothing for an
    // object without it.
    made->flags |= OO_PERSISTENT;
    const std::size_t before = sent().size();
    const std::size_t messages_before = messages().size();
    const auto id = static_cast<int32_t>(send_self(made, zr_flushAll));
    ASSERT_GT(id, 10000);
    // The record stays at its address and only its id changes: it is found under the permanent id,
    // and the temporary one no longer has a slot.
    EXPECT_EQ(made->id, id);
    EXPECT_EQ(OOp(id), made);
    EXPECT_EQ(OOhash(temporary, nullptr), 0);
    // Other statements, such as the reservation of ids, also fall in this span, so only the
    // inserts are kept. The zr_objects insert is a repeat query, which sent() does not show by its
    // text; it is looked for in messages() instead.
    Sent inserts;
    for (const std::string &statement : sent_since(before))
        if (statement.find("INSERT") != std::string::npos || statement.find("insert") != std::string::npos)
            inserts.push_back(statement);
    EXPECT_EQ(inserts, (Sent{"prepare uiup_s1 from INSERT INTO t9002 (owner_id, b, id) VALUES (?, ?, ?)",
                             "prepare uiup_s1 from INSERT INTO t9001 (a, s, w, id) VALUES (?, ?, ?, ?)"}))
        << "the level-2 insert, then the level-1 insert";
    EXPECT_EQ(holding(messages_before, "insert into zr_objects").size(), 1u) << "then the Object level";
    const std::string key = std::to_string(id);
    EXPECT_EQ(column("db", "select owner_id || b from t9002 where id = " + key), (std::vector<std::string>{"42b"}));
    EXPECT_EQ(column("db", "select a || s || w from t9001 where id = " + key),
              (std::vector<std::string>{"5five0.5"}));
    // The columns run together: class 9002, name gear, owner fred, alter_count 0, last altered by
    // fred. The second flush raises the count to 1.
    EXPECT_EQ(column("db", "select object_class || object_name || object_owner || alter_count || last_altered_by "
                           "from zr_objects where object_id = " + key),
              (std::vector<std::string>{"9002gearfred0fred"}));

    // Written again: every level by UPDATE.
    gear->part.a = 6;
    const std::size_t again = sent().size();
    EXPECT_EQ(send_self(made, zr_flushAll), id);
    Sent updates;
    for (const std::string &statement : sent_since(again))
        if (statement.find("UPDATE") != std::string::npos)
            updates.push_back(statement);
    EXPECT_EQ(updates,
              (Sent{"prepare uiup_s1 from UPDATE t9002 SET owner_id = ?, b = ?, id = ? WHERE id = " + key,
                    "prepare uiup_s1 from UPDATE t9001 SET a = ?, s = ?, w = ?, id = ? WHERE id = " + key}));
    EXPECT_EQ(column("db", "select a from t9001 where id = " + key), (std::vector<std::string>{"6"}));
    EXPECT_EQ(column("db", "select alter_count from zr_objects where object_id = " + key),
              (std::vector<std::string>{"1"}));

    // The catalog-write privilege was given back.
    EXPECT_EQ(ZRUIdbdata()->ui_catalog_write, 0);
    // Checks the server's side as well as the client's flag: a plain insert into a catalog has to
    // be refused again after the flush.
    EXPECT_NE(run("insert into zr_id values (1)"), 0);
    EXPECT_EQ(item(0), DBS_ERR_CATALOG_WRITE);
}

TEST_F(ObjectServer, TheObjectLevelIsWrittenWithItsRemarksCutToTheirColumns)
{
    open();
    // Sixty characters just fit the short remark and sixty-one are one too many; the long remark
    // is likewise one over its 600. The extra character differs from the rest, and the length
    // queries show it dropped.
    const std::string sixty(60, 's');
    const std::string sixty_one = sixty + "t";
    const std::string long_remark = std::string(600, 'l') + "m";
    const auto first = static_cast<int32_t>(send(1601, _newDb, 0, word("first"), 0, word("fred"), 1,
                                                 word(sixty.c_str()), 0, 0, word(long_remark.c_str())));
    const auto second = static_cast<int32_t>(
        send(1601, _newDb, 1, word("second"), 0, word("fred"), 1, word(sixty_one.c_str())));
    ASSERT_GT(first, 10000);
    ASSERT_GT(second, first);
    OO_OBJECT *record = OOp(first);
    EXPECT_EQ(record->flags & (OO_ROW | OO_PERSISTENT), OO_PERSISTENT) << "newDb with 0 writes nothing yet";
    EXPECT_EQ(column("db", "select count(*) from zr_objects where object_id = " + std::to_string(first)),
              (std::vector<std::string>{"0"}));
    EXPECT_EQ(send_self(record, zr_flushAll), first);
    EXPECT_EQ(column("db", "select length(short_remark) from zr_objects order by object_id"),
              (std::vector<std::string>{"60", "60"}));
    EXPECT_EQ(std::strlen(OOp(second)->short_remark), 60u);
    // Length and sequence are joined, so "6000" reads as 600 characters in the row of sequence 0.
    EXPECT_EQ(column("db", "select length(long_remark) || remark_sequence from zr_longremarks where object_id = " +
                               std::to_string(first)),
              (std::vector<std::string>{"6000"}));
    EXPECT_EQ(std::strlen(record->long_remark), 600u);

    // An update that finds no row inserts it.
    ASSERT_TRUE(seed("delete from zr_objects where object_id = " + std::to_string(second)));
    const std::size_t before = messages().size();
    EXPECT_EQ(send_self(OOp(second), zr_flush0), second);
    EXPECT_EQ(holding(before, "update zr_objects").size(), 1u) << "memory2, defined";
    EXPECT_EQ(holding(before, "GCA_INVOKE id=(").size(), 2u) << "memory2 run, then memory3";
    EXPECT_EQ(holding(before, "\"memory3\")").size(), 1u);
    EXPECT_EQ(column("db", "select object_name from zr_objects where object_id = " + std::to_string(second)),
              (std::vector<std::string>{"second"}));
}

TEST_F(ObjectServer, AnObjectThatIsNotPersistentIsNeverWritten)
{
    open();
    OO_OBJECT *temporary =
        OOp(static_cast<int32_t>(send(1601, zrOOnew, OO_NEW_TEMPORARY, word("scratch"), 0, word("fred"), 1)));
    ASSERT_NE(temporary, nullptr);
    const int32_t id = temporary->id;
    EXPECT_EQ(temporary->flags & OO_PERSISTENT, 0u);
    const std::size_t before = messages().size();
    // Both flushes answer with the id, as a successful write would, so the return value does not
    // tell whether anything was stored.
    EXPECT_EQ(send_self(temporary, zr_flushAll), id);
    EXPECT_EQ(send_self(temporary, zr_flush0), id);
    EXPECT_EQ(temporary->id, id);
    EXPECT_TRUE(messages_since(before).empty());
}

TEST_F(ObjectServer, AClassKnownOnlyFromItsRowsLoadsItsCatalogsAndItsObjectsAnswerObjectsMethods)
{
    // The values after the id follow the order of the SELECT below: table gadgets, surrogate id,
    // super 1, level 1, keepstatus 0, hasarray 0, memsize 44.
    ASSERT_TRUE(seed_object(2001, OO_CLASS_CLASS, "gadget", "dba") && seed_object(20020, 2001, "widget") &&
                seed("insert into zrclass values (2001, 'gadgets', 'id', 1, 1, 0, 0, 44)"));
    open();
    const std::size_t before = sent().size();
    OO_CLASS *gadget = OOpclass(2001);
    ASSERT_NE(gadget, nullptr) << (errors_shown.empty() ? "" : errors_shown.back());
    const Sent loaded = sent_since(before);
    // Guards the range of three taken next, which would run past the end of a shorter list.
    ASSERT_GE(loaded.size(), 3u);
    EXPECT_EQ(Sent(loaded.begin(), loaded.begin() + 3),
              (Sent{"GCA_DEFINE", "GCA_INVOKE",
                    "SELECT \\\"table\\\", surrogate, super, level, keepstatus, hasarray, memsize FROM zrclass WHERE id = 2001"}))
        << "the zr_objects row and the Class level, then the class's catalogs";
    EXPECT_STREQ(gadget->table, "gadgets");
    EXPECT_STREQ(gadget->surrogate, "id");
    EXPECT_EQ(gadget->super, OO_OBJECT_CLASS);
    EXPECT_EQ(gadget->level, 1);
    EXPECT_EQ(gadget->memsize, 44);
    // -1 marks a collection not fetched yet, while the 0 checked below means fetched and found
    // empty.
    EXPECT_EQ(gadget->subClasses, -1);
    EXPECT_EQ(gadget->instances, -1);
    for (const int32_t collection : {gadget->masterRefs, gadget->detailRefs, gadget->methods, gadget->attributes})
        EXPECT_EQ(collection, 0) << "a class without methods, references or attributes";
    const std::size_t fetched = sent().size();
    EXPECT_EQ(OOpclass(2001), gadget);
    EXPECT_EQ(sent().size(), fetched);
    // The class has no methods of its own, so _name is answered by the one inherited from Object.
    EXPECT_STREQ(reinterpret_cast<const char *>(send(20020, _name)), "widget");
    EXPECT_STREQ(reinterpret_cast<const char *>(send(2001, _name)), "gadget");
    EXPECT_EQ(send(20020, _fetchAll), 20020);
}

TEST_F(ObjectServer, AReferencesDetailsAreCountedAndCollected)
{
    // Two t9002 rows point at the frame and the third at 99, so two details are expected. None of
    // the three has a zr_objects row here: collecting needs only their ids.
    ASSERT_TRUE(seed_object(20030, kPart, "frame") && seed("insert into t9001 values (20030, 1, 'one', 0)") &&
                seed("insert into t9002 values (20031, 20030, 'x'); insert into t9002 values (20032, 20030, 'y');"
                     "insert into t9002 values (20033, 99, 'z')"));
    open();
    OO_OBJECT *frame = OOp(20030);
    ASSERT_NE(frame, nullptr);
    const std::size_t before = sent().size();
    const int32_t details = fetchRef(frame, kParts);
    ASSERT_NE(details, 0);
    EXPECT_EQ(send(details, zrOOat, 0), 20031);
    EXPECT_EQ(send(details, zrOOat, 1), 20032);
    // Position 2 is past the last detail and gives 0.
    EXPECT_EQ(send(details, zrOOat, 2), 0);
    Sent selects;
    for (const std::string &statement : sent_since(before))
        if (statement.find("SELECT") != std::string::npos)
            selects.push_back(statement);
    EXPECT_EQ(selects, (Sent{"prepare uica_s1 from SELECT id FROM t9002 WHERE owner_id = 20030",
                             "prepare uica_s1 from SELECT id FROM t9002 WHERE owner_id = 20030"}))
        << "counted, then collected";
}

}  // namespace
