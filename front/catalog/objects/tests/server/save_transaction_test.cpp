// The catalog frames' save transaction against the stand-in server: the
// dates an object gets, the tool's save routine that refuses, a write the
// server refuses, and the catalog-write privilege put back as it was.
#include <string>

#include "catalog/objects/objects.h"
#include "catalog/objects/tests/server/object_server_fixture.h"
#include "fe_catalog.h"
#include "fe_catalog_frames.h"

namespace {

using namespace test_classes;

using fe::objects::send;

// A save routine that always refuses. It counts its calls through data, and its 7 cannot be
// mistaken for the 0 of a successful save or the 1 that ZROOsave gives for its own failures.
int32_t refuse(int32_t, void *data)
{
    ++*static_cast<int *>(data);
    return 7;
}

// Each test has to call open() before new_part, which sends to the Part class that open() enters.
class SaveTransaction : public ObjectServer {
protected:
    // A new part of fred's, in memory only.
    int32_t new_part(const char *name)
    {
        return static_cast<int32_t>(send(kPart, _newDb, 0, name, 0, "fred", 0, "short", nullptr, nullptr, nullptr));
    }
    // Gives one joined text per row, so an object that was not stored shows as an empty list.
    std::vector<std::string> stored(int32_t id)
    {
        return column("db", "select object_name || '|' || create_date || '|' || alter_date from zr_objects "
                            "where object_id = " + std::to_string(id));
    }
};

TEST_F(SaveTransaction, AnObjectGetsACreateDateOnceAndANewAlterDateOnEverySave)
{
    open();
    int32_t id = new_part("s1");
    ASSERT_GT(id, 0);
    OO_OBJECT *record = OOp(id);
    ASSERT_EQ(record->create_date, nullptr);
    ASSERT_EQ(ZROOsave(&id, nullptr, nullptr), 0);
    // The save takes the id by address, so the record is looked up again under whatever id it
    // holds now.
    record = OOp(id);
    ASSERT_NE(record->create_date, nullptr);
    const std::string created = record->create_date;
    EXPECT_FALSE(created.empty());
    EXPECT_EQ(stored(id), std::vector<std::string>{"s1|" + created + "|" + record->alter_date});

    // Both dates are moved far back because two saves within one second could give the same alter
    // date. The old create date has to survive the save and the old alter date has to go.
    record->create_date = zrooStrAlloc(record, "2020_01_01 00:00:00 GMT");
    record->alter_date = zrooStrAlloc(record, "2020_01_02 00:00:00 GMT");
    ASSERT_EQ(ZROOsave(&id, nullptr, nullptr), 0);
    EXPECT_STREQ(record->create_date, "2020_01_01 00:00:00 GMT");
    EXPECT_STRNE(record->alter_date, "2020_01_02 00:00:00 GMT");
    EXPECT_EQ(ZRUIdbdata()->ui_catalog_write, 0);
}

TEST_F(SaveTransaction, ARefusingSaveRoutineOrServerStoresNothingAndKeepsThePrivilegeAsFound)
{
    open();
    int calls = 0;
    int32_t id = new_part("s2");
    EXPECT_EQ(ZROOsave(&id, &calls, refuse), 7);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(stored(id).empty());
    EXPECT_EQ(ZRUIdbdata()->ui_catalog_write, 0);

    // The trigger fires only for the name s2, so it is the insert of this object that the server
    // refuses.
    ASSERT_TRUE(seed("create trigger no_s2 before insert on zr_objects when new.object_name = 's2' "
                     "begin select raise(abort, 'refused'); end"));
    // Switched on before the save, which has to leave it at 1. With the 0 checked above, this
    // shows that the save restores the state it found and does not simply switch the privilege
    // off.
    zruicw1_CatWriteOn();
    EXPECT_EQ(ZROOsave(&id, nullptr, nullptr), 1);
    EXPECT_TRUE(stored(id).empty());
    EXPECT_EQ(ZRUIdbdata()->ui_catalog_write, 1);
    zruicw0_CatWriteOff();

    // Once the server takes it, the same object is stored under its id.
    ASSERT_TRUE(seed("drop trigger no_s2"));
    // The refused saves must not have cost the object its id: the one it got in memory is the one
    // it is stored under.
    const int32_t before = id;
    EXPECT_EQ(ZROOsave(&id, nullptr, nullptr), 0);
    EXPECT_EQ(id, before);
    EXPECT_EQ(stored(id).size(), 1u);
}

TEST_F(SaveTransaction, AnIdWithoutARecordIsReportedByTheSaveAndTheSaveSequence)
{
    open();
    int32_t id = 987654;
    EXPECT_EQ(ZROOsave(&id, nullptr, nullptr), 1);
    EXPECT_TRUE(shown("E_OO0028"));
    // The reports are emptied and another unknown id is taken, so the second E_OO0028 can only
    // come from the save sequence.
    errors_shown.clear();
    id = 987655;
    EXPECT_EQ(OOsaveSequence(&id, "x", "zrcatalog", "cattable", "zrsave", "Save", nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr, 0),
              1);
    EXPECT_TRUE(shown("E_OO0028"));
}

}  // namespace
