// The object table: the slot each id starts at, the walk past the last
// slot, forgetting, and a long run of objects made and forgotten, and of
// temporary objects that take permanent ids, that never fills the table.
#include <array>
#include <vector>

#include "catalog/objects/tests/object_fixture.h"

namespace {

using fe::objects::send;

// Empties the object table for a test and puts the started one back.
class EmptyTable {
public:
    EmptyTable()
    {
        std::copy(std::begin(zrOOtable), std::end(zrOOtable), saved_.begin());
        std::fill(std::begin(zrOOtable), std::end(zrOOtable), nullptr);
    }
    ~EmptyTable() { std::copy(saved_.begin(), saved_.end(), std::begin(zrOOtable)); }
    EmptyTable(const EmptyTable &) = delete;
    EmptyTable &operator=(const EmptyTable &) = delete;

private:
    std::array<OO_OBJECT *, OO_TABLE_SIZE> saved_{};
};

OO_OBJECT record_of(int32_t id)
{
    OO_OBJECT record{};
    record.id = id;
    record.class_id = OO_OBJECT_CLASS;
    return record;
}

TEST_F(ObjectTest, AnIdStartsAtItsSlotAndAProbePastTheLastSlotGoesOnAtTheFirst)
{
    const EmptyTable empty;
    const struct {
        int32_t id;
        int32_t slot;
    } starts[] = {{1, 2}, {4094, 4095}, {0, 1}, {-1, 256}};
    std::vector<OO_OBJECT> records;
    records.reserve(8);
    for (const auto &s : starts) {
        records.push_back(record_of(s.id));
        EXPECT_EQ(OOhash(s.id, &records.back()), s.slot) << s.id;
        EXPECT_EQ(OOhash(s.id, nullptr), s.slot) << s.id;
    }
    records.push_back(record_of(4096));   // 4096 modulo 4095 is 1, like id 1
    EXPECT_EQ(OOhash(4096, &records.back()), 3);
    records.push_back(record_of(4094 + 4095));   // starts at 4095, which id 4094 holds
    EXPECT_EQ(OOhash(4094 + 4095, &records.back()), 4);
    EXPECT_EQ(OOhash(8189, nullptr), 4);
    EXPECT_EQ(OOhash(77, nullptr), 0);
}

TEST_F(ObjectTest, AForgottenSlotIsPassedOverAndTakenAgain)
{
    const EmptyTable empty;
    OO_OBJECT first = record_of(1), second = record_of(4096), third = record_of(8191);
    ASSERT_EQ(OOhash(1, &first), 2);
    ASSERT_EQ(OOhash(4096, &second), 3);
    EXPECT_EQ(ZROOforget(&first), &zrOOnil);
    EXPECT_EQ(OOhash(1, nullptr), 0);
    EXPECT_EQ(OOhash(4096, nullptr), 3) << "the lookup walks past the forgotten slot";
    EXPECT_EQ(ZROOforget(&first), nullptr);
    EXPECT_EQ(OOhash(8191, &third), 2) << "8191 starts at slot 2 too and takes the forgotten one";
    EXPECT_EQ(OOhash(8191, nullptr), 2);
}

TEST_F(ObjectTest, MakingAndForgettingManyObjectsNeverFillsTheTable)
{
    std::vector<int32_t> kept;
    for (int i = 0; i < 10000; ++i) {
        const auto id = static_cast<int32_t>(send(1601, _zrOOalloc, OO_NEW_TEMPORARY));
        ASSERT_NE(id, 0) << i;
        if (i % 1000 == 0)
            kept.push_back(id);
        else
            ASSERT_EQ(ZROOforget(OOp(id)), &zrOOnil);
    }
    // Temporary objects written take permanent ids; their old slots are
    // forgotten, and so is each written one, but a few.
    ZROOsetidDelta(5000);
    fake_embedrt::script().items[ZR_ITEM_ROWCOUNT] = 1;
    fake_embedrt::script().results.push_back({{"15000"}});
    std::vector<int32_t> written;
    for (int i = 0; i < 5000; ++i) {
        OO_OBJECT *record = made(1601);
        ASSERT_NE(record, nullptr) << i;
        record->flags |= OO_PERSISTENT;
        const int32_t temporary = record->id;
        const auto id = static_cast<int32_t>(fe::objects::send_self(record, zr_flushAll));
        ASSERT_GT(id, 10000) << i;
        ASSERT_EQ(OOhash(temporary, nullptr), 0) << "the temporary id's slot is forgotten";
        if (i % 1000 == 0)
            written.push_back(id);
        else
            ASSERT_EQ(ZROOforget(record), &zrOOnil);
    }
    EXPECT_FALSE(shown("E_OO000E"));
    for (const int32_t id : kept) {
        ASSERT_NE(OOhash(id, nullptr), 0) << id;
        EXPECT_EQ(OOp(id)->id, id);
    }
    EXPECT_EQ(written, (std::vector<int32_t>{10001, 11001, 12001, 13001, 14001}));
    for (const int32_t id : written)
        EXPECT_EQ(OOp(id)->id, id);
    EXPECT_EQ(OOp(OO_OBJECT_CLASS), &O1.header);
}

}  // namespace
