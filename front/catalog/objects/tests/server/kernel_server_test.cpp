// The object system's kernel on a tool session against the stand-in
// server: encoded texts stored in pieces and fetched back, a method
// selector already defined, copies, renames and destroys under the
// reference rules, and names confirmed before a save, quietly or by
// asking (the yes/no question answered by this program).
#include <cstdarg>
#include <cstring>
#include <string>

#include "catalog/objects/objects.h"
#include "catalog/objects/tests/server/object_server_fixture.h"
#include "fe_prompts.h"

namespace {

// How often the program was asked, and the reply it gives: 1 for yes, 0 for no. Both outlive a
// single test, so a test that counts questions from zero resets the first one.
int questions = 0;
int32_t answer = 1;

}  // namespace

// Takes the place of the yes/no prompt when the test program is linked. It stands outside the
// unnamed namespaces and has C linkage so that the object system's calls can reach it; the
// question's text is ignored.
extern "C" int32_t ZRUFver(const char *, int32_t, ...)
{
    ++questions;
    return answer;
}

namespace {

using namespace test_classes;

using fe::objects::send;

class Kernel : public ObjectServer {
protected:
    // A new Encoding of the object's text, not stored.
    static int32_t encoding(int32_t object_id, const char *text)
    {
        // A null text makes an Encoding that knows only its object, ready for a fetch to fill in.
        return static_cast<int32_t>(send(OO_ENCODING_CLASS, zrOOnew, OO_NEW_TEMPORARY, object_id, 0, text));
    }
    static OO_ENCODING *encoding_record(int32_t id) { return reinterpret_cast<OO_ENCODING *>(OOp(id)); }

    // The pieces stored for the object: "sequence:length".
    std::vector<std::string> pieces(int32_t object_id)
    {
        return column("db", "select encode_sequence || ':' || length(encode_estring) from zr_encodings "
                            "where encode_object = " + std::to_string(object_id) + " order by encode_sequence");
    }
    // Gives the count of matching rows, or 0 when the query did not return exactly one result row.
    std::size_t rows(const std::string &table, const std::string &where)
    {
        return column("db", "select count(*) from " + table + " where " + where).size() == 1
                   ? std::stoul(column("db", "select count(*) from " + table + " where " + where)[0])
                   : 0;
    }

    // A Part "bolt" and an Assembly "gear" that is its detail.
    void seed_master_and_detail(int32_t master = 20001, int32_t detail = 20003)
    {
        // The id is appended to the names, so several pairs can be seeded in one database without
        // two objects sharing a name.
        const std::string m = std::to_string(master), d = std::to_string(detail);
        ASSERT_TRUE(seed_object(master, kPart, "bolt" + m) && seed_object(detail, kAssembly, "gear" + d));
        // An Assembly is also a Part, so the detail has a row in t9001 as well as in t9002. Its
        // t9002 row holds the master's id as owner_id, which is what makes it a detail.
        ASSERT_TRUE(seed("insert into t9001 values (" + m + ", 1, 'one', 0.5); insert into t9001 values (" + d +
                         ", 3, 'three', 0); insert into t9002 values (" + d + ", " + m + ", 'bee');" +
                         "insert into zr_longremarks values (" + d + ", 0, 'a long remark', 0)"));
    }
};

TEST_F(Kernel, AnEncodingIsStoredInPiecesAsWideAsTheColumnAndFetchedUnchanged)
{
    open();
    // The piece width that the cases below are built around: 1990 characters just fit, 1991 need a
    // second piece.
    EXPECT_EQ(ZROOencodedSize(), 1990);
    // In the third case the cut falls right after the blank: 1989 letters and the blank fill piece
    // 0, and "de" makes piece 1. That blank, and the three at the end of the last case (17
    // characters in all), must not be trimmed.
    const struct {
        std::string text;
        std::vector<std::string> stored;
    } cases[] = {
        {std::string(1990, 'a'), {"0:1990"}},
        {std::string(1991, 'b'), {"0:1990", "1:1"}},
        {std::string(1989, 'c') + " de", {"0:1990", "1:2"}},
        {"ends in blanks   ", {"0:17"}},
    };
    int32_t object_id = 700;
    for (const auto &c : cases) {
        // Each case gets an object of its own, 701 to 704, so the pieces of one case cannot be
        // counted for another.
        ++object_id;
        const int32_t id = encoding(object_id, c.text.c_str());
        EXPECT_EQ(send(id, zr_flushAll), id);
        EXPECT_NE(encoding_record(id)->header.flags & OO_ROW, 0u);
        EXPECT_EQ(pieces(object_id), c.stored) << c.text.substr(0, 10);
        // A second Encoding of the same object starts without a text, so what it holds after the
        // fetch can only have come from the stored pieces.
        const int32_t fetched = encoding(object_id, nullptr);
        EXPECT_EQ(send(fetched, _fetch, OO_ENCODING_CLASS), fetched);
        ASSERT_NE(encoding_record(fetched)->encode_estring, nullptr);
        EXPECT_EQ(std::string(encoding_record(fetched)->encode_estring), c.text);
        EXPECT_EQ(encoding_record(fetched)->header.flags & (OO_ROW | OO_PERSISTENT), OO_ROW | OO_PERSISTENT);
    }
    // A stored encoding written again replaces its rows.
    const int32_t again = encoding(object_id, "short");
    // The new record does not know that object 704 already has a row. Setting the flag by hand
    // marks it as stored, so the flush replaces the old 17-character piece instead of adding to
    // it.
    encoding_record(again)->header.flags |= OO_ROW;
    EXPECT_EQ(send(again, zr_flushAll), again);
    EXPECT_EQ(pieces(object_id), (std::vector<std::string>{"0:5"}));
    EXPECT_EQ(send(again, _destroy), again);
    EXPECT_TRUE(pieces(object_id).empty());
}

TEST_F(Kernel, AnEncodingWhoseSecondPieceIsRefusedLeavesNoRow)
{
    // The trigger lets piece 0 in and refuses piece 1, so the 1991-character text fails halfway
    // through its save.
    ASSERT_TRUE(seed("create trigger refuse_second before insert on zr_encodings when new.encode_sequence = 1 "
                     "begin select raise(abort, 'second piece refused'); end"));
    open();
    const int32_t id = encoding(900, std::string(1991, 'x').c_str());
    EXPECT_EQ(send(id, zr_flushAll), 0);
    EXPECT_TRUE(shown("E_OO0018"));
    // The failed save must leave nothing behind: the record is not marked as stored, the first
    // piece is gone again and no transaction stays open.
    EXPECT_EQ(encoding_record(id)->header.flags & OO_ROW, 0u);
    EXPECT_TRUE(pieces(900).empty());
    EXPECT_EQ(ZRUIinXaction(), 0);
}

TEST_F(Kernel, AMethodSelectorTheClassHasIsRefused)
{
    ASSERT_TRUE(seed_object(30001, OO_METHOD_CLASS, "greet"));
    // Class 9001, the Part class, already has a method "greet", which the first new method below
    // collides with.
    ASSERT_TRUE(seed("insert into zrmethod values (30001, 9001, 'greet', 0, 1, 0, 0, 0)"));
    open();
    const auto refused = static_cast<int32_t>(send(OO_METHOD_CLASS, _zrOOalloc, OO_NEW_TEMPORARY));
    // The arguments are the name, remark, class and procedure, then the argument count, with the
    // fetch level last. The refusal returns 0 and its report gives the class by name.
    EXPECT_EQ(send(refused, _initDb, "greet", "", kPart, "greet", 0, 1, 0, 0), 0);
    EXPECT_TRUE(shown("E_OO001E"));
    EXPECT_TRUE(shown("Part")) << errors_shown.back();
    const auto wave = static_cast<int32_t>(send(OO_METHOD_CLASS, _zrOOalloc, OO_NEW_TEMPORARY));
    // An unused selector returns the object's own id. The values 2 and 1 at the ends of the number
    // list must arrive as argcount and fetchlevel.
    EXPECT_EQ(send(wave, _initDb, "wave", "waves", kPart, "wave_proc", 2, 1, 0, 1), wave);
    const OO_METHOD *method = reinterpret_cast<OO_METHOD *>(OOp(wave));
    EXPECT_STREQ(method->header.name, "wave");
    EXPECT_STREQ(method->procname, "wave_proc");
    EXPECT_EQ(method->mclass, kPart);
    EXPECT_EQ(method->argcount, 2);
    EXPECT_EQ(method->fetchlevel, 1);
}

TEST_F(Kernel, ACopyIsANewObjectWithStringsOfItsOwn)
{
    ASSERT_TRUE(seed_object(20001, kPart, "bolt", "fred", "a bolt"));
    ASSERT_TRUE(seed("insert into t9001 values (20001, 1, 'one', 0.5);"
                     "insert into zr_longremarks values (20001, 0, 'the long remark', 0)"));
    open();
    OO_OBJECT *bolt = OOp(20001);
    ASSERT_NE(bolt, nullptr);
    const auto id = static_cast<int32_t>(send(20001, _copy));
    // Ids above 10000 are what the tests here expect for objects with a permanent id, so the copy
    // is not a temporary one, although it has no row yet.
    ASSERT_GT(id, 10000);
    EXPECT_NE(id, 20001);
    auto *copy = reinterpret_cast<PartRecord *>(OOp(id));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->header.id, id);
    EXPECT_EQ(copy->header.flags & OO_ROW, 0u);
    EXPECT_EQ(bolt->id, 20001);
    EXPECT_NE(bolt->flags & OO_ROW, 0u);
    // Frees the memory of the original, whose tag is kept in the upper bits of its flags. If the
    // copy shared a string with it, the comparisons below would read freed memory, so bolt must
    // not be used after this line.
    FEfree(static_cast<FE_TAG>(bolt->flags >> OO_TAG_SHIFT));
    EXPECT_STREQ(copy->header.name, "bolt");
    EXPECT_STREQ(copy->header.short_remark, "a bolt");
    EXPECT_STREQ(copy->header.long_remark, "the long remark");
    EXPECT_STREQ(copy->s, "one");
    EXPECT_EQ(copy->w, 0.5);
}

TEST_F(Kernel, ARenameTheServerRefusesKeepsTheOldName)
{
    ASSERT_TRUE(seed_object(20001, 1601, "bolt"));
    // One trigger guards updates and the other inserts, so the new name is refused whichever way
    // the rename writes its row.
    ASSERT_TRUE(seed("create trigger refuse_name before update on zr_objects when new.object_name = 'refused' "
                     "begin select raise(abort, 'name refused'); end;"
                     "create trigger refuse_new_name before insert on zr_objects when new.object_name = 'refused' "
                     "begin select raise(abort, 'name refused'); end"));
    open();
    OO_OBJECT *bolt = OOp(20001);
    ASSERT_NE(bolt, nullptr);
    // A refused rename returns 0 and leaves the loaded record's name as it was, in step with the
    // database.
    EXPECT_EQ(send(20001, zrOOrename, "refused"), 0);
    EXPECT_STREQ(bolt->name, "bolt");
    // A successful rename returns the old name, so the result is "bolt" while the record already
    // says "washer".
    EXPECT_STREQ(reinterpret_cast<const char *>(send(20001, zrOOrename, "washer")), "bolt");
    EXPECT_STREQ(bolt->name, "washer");
    EXPECT_EQ(column("db", "select object_name from zr_objects where object_id = 20001"),
              (std::vector<std::string>{"washer"}));
}

TEST_F(Kernel, ADestroyDeletesEveryLevelMostDerivedFirstAndTheLongRemark)
{
    seed_master_and_detail();
    open();
    // Remembers how many statements were sent so far, so that those of the seeding and opening are
    // not searched for deletes.
    const std::size_t before = sent().size();
    EXPECT_EQ(send(20003, _destroy, 0), 1);
    std::vector<std::string> deletes;
    // Keeps the statements prepared under the name oodo_s1 and strips the prefix. The delete of
    // the long remark does not appear among them, so it is checked by its rows instead.
    for (const std::string &statement : sent_since(before))
        if (statement.rfind("prepare oodo_s1 from ", 0) == 0)
            deletes.push_back(statement.substr(std::strlen("prepare oodo_s1 from ")));
    EXPECT_EQ(deletes, (std::vector<std::string>{"DELETE FROM t9002 WHERE id = ?", "DELETE FROM t9001 WHERE id = ?",
                                                 "DELETE FROM zr_objects WHERE object_id = ?"}));
    // Counts cannot be negative, so a sum of 0 means that each of the four tables has lost its
    // row.
    EXPECT_EQ(rows("t9002", "id = 20003") + rows("t9001", "id = 20003") + rows("zr_objects", "object_id = 20003") +
                  rows("zr_longremarks", "object_id = 20003"),
              0u);
    EXPECT_EQ(rows("t9001", "id = 20001"), 1u);
    EXPECT_NE(OOp(20003), nullptr) << "the record stays";
}

// With mdelete at -1 a master that has details is refused, unless the skip argument is 1, which
// destroys it and leaves the detail pointing at the old id. With 0 the detail's owner_id is
// cleared to 0, and with 1 the detail is destroyed too.
TEST_F(Kernel, TheReferenceRulesOfAMasterRefuseClearOrDestroyItsDetails)
{
    const struct {
        int32_t mdelete;
        int32_t skip;
        intptr_t destroyed;
        std::size_t master_rows;   // its t9001 and zr_objects rows afterwards
        std::size_t detail_rows;   // the detail's t9002 row
        const char *owner;         // the detail's owner_id afterwards, "" for no row
    } cases[] = {
        {-1, 0, 0, 2, 1, "master"},
        {-1, 1, 1, 0, 1, "master"},
        {0, 0, 1, 0, 1, "0"},
        {1, 0, 1, 0, 0, ""},
    };
    // Each case has its own pair: 20101 and 20103, 20201 and 20203, and so on. One case may
    // therefore destroy its objects without touching the next.
    for (int i = 0; i < 4; ++i)
        seed_master_and_detail(20101 + 100 * i, 20103 + 100 * i);
    open();
    OO_REFERENCE *parts = reinterpret_cast<OO_REFERENCE *>(OOp(kParts));
    for (int i = 0; i < 4; ++i) {
        const auto &c = cases[i];
        SCOPED_TRACE(c.mdelete);
        const int32_t master = 20101 + 100 * i, detail = 20103 + 100 * i;
        const std::string m = std::to_string(master), d = std::to_string(detail);
        // The rule is changed in the loaded reference, not in its catalog row, so one session can
        // run through all four cases.
        parts->mdelete = c.mdelete;
        errors_shown.clear();
        EXPECT_EQ(send(master, _destroy, c.skip), c.destroyed);
        EXPECT_EQ(shown("E_OO0022"), c.destroyed == 0);
        EXPECT_EQ(rows("t9001", "id = " + m) + rows("zr_objects", "object_id = " + m), c.master_rows);
        EXPECT_EQ(rows("t9002", "id = " + d), c.detail_rows);
        // The word "master" in the table stands for the id of this round's master, which is known
        // only inside the loop. An empty owner means that no row is expected at all.
        const std::string owner = std::strcmp(c.owner, "master") == 0 ? m : c.owner;
        const std::vector<std::string> expected =
            owner.empty() ? std::vector<std::string>{} : std::vector<std::string>{owner};
        EXPECT_EQ(column("db", "select owner_id from t9002 where id = " + d), expected);
    }
    parts->mdelete = -1;
}

TEST_F(Kernel, NamesAreConfirmedQuietly)
{
    ASSERT_TRUE(seed_object(20001, 1601, "f1") && seed_object(20002, 1601, "f2") &&
                seed_object(20004, 1601, "theirs", "mary"));
    // Moves the object to the user dba, so that the name "theirs" belongs to somebody else for the
    // checks below.
    ASSERT_TRUE(seed("update zr_objects set object_owner = 'dba' where object_id = 20004"));
    open();
    OO_OBJECT *f1 = OOp(20001);
    ASSERT_NE(f1, nullptr);
    std::size_t before = sent().size();
    // With 1 as the last argument a different name gives -1, and with 0 the object's present name
    // gives its own id. Neither needs a query, as the comparison below shows.
    EXPECT_EQ(send(20001, zrOOconfirmName, "f2", 1), -1);
    EXPECT_EQ(send(20001, zrOOconfirmName, "f1", 0), 20001);
    EXPECT_EQ(sent_since(before), Sent{}) << "nothing is looked up";

    // The object is stored as "f1", so confirming a free name yields a new object under that name
    // and leaves the stored one alone. The copy has no creation date, as it has not been saved.
    const auto copy = static_cast<int32_t>(send(20001, zrOOconfirmName, "f3", 0));
    ASSERT_GT(copy, 10000);
    EXPECT_NE(copy, 20001);
    EXPECT_STREQ(OOp(copy)->name, "f3");
    EXPECT_EQ(OOp(copy)->create_date, nullptr);
    EXPECT_STREQ(f1->name, "f1");
    EXPECT_NE(f1->flags & OO_ROW, 0u);

    // This object has no row yet, so there is nothing to preserve: the new name goes into the same
    // object and its id is returned.
    OO_OBJECT *fresh = OOp(static_cast<int32_t>(
        send(1601, zrOOnew, OO_NEW_TEMPORARY, "new", 0, "fred", 1, "", 0, 0, 0)));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(send(fresh->id, zrOOconfirmName, "f4", 0), fresh->id);
    EXPECT_STREQ(fresh->name, "f4");

    // A name in use is refused without a question, with one code when the user's own object has it
    // and another when it belongs to a different user.
    EXPECT_EQ(send(20001, zrOOconfirmName, "f2", 0), 0);
    EXPECT_TRUE(shown("E_OO002E"));
    errors_shown.clear();
    EXPECT_EQ(send(20001, zrOOconfirmName, "theirs", 0), 0);
    EXPECT_TRUE(shown("E_OO002C"));
    EXPECT_EQ(questions, 0);

    EXPECT_EQ(send(20001, zrOOauthorized), 1);
    EXPECT_EQ(send(20004, zrOOauthorized), 0);
    // An object with an empty owner belongs to nobody, so the user is not authorized for it
    // either.
    fresh->owner = const_cast<char *>("");
    EXPECT_EQ(send(fresh->id, zrOOauthorized), 0);
}

TEST_F(Kernel, NamesAreConfirmedByAskingOnceATurnsItOn)
{
    ASSERT_TRUE(seed_object(20001, 1601, "f1") && seed_object(20002, 1601, "f2") &&
                seed_object(20004, 1601, "theirs", "dba"));
    open();
    // Called twice on purpose: the second call must not switch asking off again or make a
    // confirmation ask twice.
    zrooInteractive();
    zrooInteractive();
    questions = 0;
    // Answering no returns 0 and keeps the existing "f2".
    answer = 0;
    EXPECT_EQ(send(20001, zrOOconfirmName, "f2", 0), 0);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(rows("zr_objects", "object_id = 20002"), 1u);

    // Answering yes gives a new object named "f2" and destroys the one that had the name, so the
    // result is neither 20001 nor 20002.
    answer = 1;
    const auto saved = static_cast<int32_t>(send(20001, zrOOconfirmName, "f2", 0));
    EXPECT_GT(saved, 10000);
    EXPECT_NE(saved, 20001);
    EXPECT_EQ(questions, 2);
    EXPECT_EQ(rows("zr_objects", "object_id = 20002"), 0u) << "the old f2 is destroyed";
    EXPECT_STREQ(OOp(saved)->name, "f2");

    // Another user's name also leads to a question and is still reported. After a yes the copy is
    // owned by fred, so both users then have an object called "theirs", and 20001 keeps its name
    // "f1".
    const auto own = static_cast<int32_t>(send(20001, zrOOconfirmName, "theirs", 0));
    EXPECT_EQ(questions, 3);
    EXPECT_TRUE(shown("E_OO002C"));
    ASSERT_GT(own, 10000);
    EXPECT_NE(own, 20001);
    EXPECT_STREQ(OOp(own)->name, "theirs");
    EXPECT_STREQ(OOp(own)->owner, "fred");
    EXPECT_EQ(rows("zr_objects", "object_id = 20004"), 1u) << "the other user's object is left alone";
    EXPECT_STREQ(OOp(20001)->name, "f1");
}

}  // namespace
