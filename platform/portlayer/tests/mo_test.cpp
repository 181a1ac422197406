// Management objects: a group of classes over a small table of objects, read
// back by instance and walked instance by instance, and the get and output
// routines with buffers too small.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <portlayer/cv.h>
#include <portlayer/mo.h>

namespace {

// Drives the management object routines through classes defined in small static tables. A class
// ties a name to a getter, a setter, an offset and size, and an index routine that turns instance
// text into an object pointer, which the getter or setter then works on. MOget, MOgetnext and
// MOset are first tested through such classes, and the getters, output routines and MOcdata_index
// are also called directly. Definitions last for the whole process, so class names must not clash
// between tests. A shared record shows which set calls reached the set routine.
struct Item {
    char name[8];
    int16_t id;
};

// Entry 0 is never listed, nor an entry whose id is not positive.
Item items[] = {{"zero", 5}, {"alpha", -7}, {"nolist", 0}, {"gamma", 12}, {"omega", 3}};
constexpr int32_t kItems = sizeof items / sizeof items[0];

// Entry 0 is left out whatever its id, and so is an entry with id 0. A negative id does not hide
// an entry: alpha, with -7, is listed.
bool listed(int32_t n) { return n >= 1 && n < kItems && items[n].id != 0; }

// Instance n names entry n; the next instance is written back as text.
int32_t item_index(int32_t message, void *class_data, int32_t instance_length, char *instance,
                   void **object)
{
    // The class data given in the definition is handed back on each call, so a class using this
    // routine must name the table there.
    EXPECT_EQ(class_data, static_cast<void *>(items));
    int32_t n = 0;
    const bool known = CVal(instance, &n) == OK;
    switch (message) {
    case MO_GET:
        if (!known || !listed(n))
            return MO_NO_INSTANCE;
        *object = &items[n];
        return 0;
    case MO_GETNEXT:
        // The walk resumes after the given instance, or at entry 1 when the text is not a number.
        // From "1" it tries 2, which has id 0, and stops at 3.
        for (int32_t m = known ? n + 1 : 1; m < kItems; ++m)
            if (listed(m)) {
                *object = &items[m];
                // The caller's instance text is replaced, so it can be passed straight back for
                // the next step. A buffer too small for the number gives MO_VALUE_TRUNC.
                return MOlongout(MO_VALUE_TRUNC, m, instance_length, instance);
            }
        return MO_NO_INSTANCE;
    default:
        return MO_BAD_MSG;
    }
}

// All three classes share one index routine and differ in what they read from the object it finds:
// its address, the name field, or the id field. Offset and size must describe the field, because
// the getter sees only raw memory. The empty record ends the table.
MO_CLASS_DEF item_classes[] = {
    {0, "test.item.ix", 0, 0x2492, "test.item.ix", 0, MOpvget, MOnoset, items, item_index},
    {0, "test.item.name", sizeof(Item::name), 0x2492, "test.item.ix", offsetof(Item, name), MOstrget,
     MOnoset, items, item_index},
    {0, "test.item.id", sizeof(Item::id), 0x2492, "test.item.ix", offsetof(Item, id), MOintget,
     MOnoset, items, item_index},
    {},
};

class ManagementObjects : public ::testing::Test {
protected:
    // Classes are defined once per process, however many times the suite runs.
    static void SetUpTestSuite()
    {
        static const int32_t defined = MOclassdef(0x7fff, item_classes);
        ASSERT_EQ(defined, 0);
    }

    static std::pair<int32_t, std::string> get(const char *classid, const char *instance,
                                               int32_t room = 32)
    {
        char buffer[32];
        // The fill leaves no NUL in the buffer, so a getter that forgot to end its text would not
        // pass unnoticed.
        std::memset(buffer, '#', sizeof buffer);
        const int32_t status = MOget(classid, instance, room, buffer);
        // The buffer is turned into a string only for statuses that promise ended text. After
        // other errors it may hold nothing but the fill, with no end to stop at.
        return {status, status == 0 || status == MO_VALUE_TRUNC ? buffer : ""};
    }
};

TEST_F(ManagementObjects, GetReadsEachClassOfAnInstance)
{
    EXPECT_EQ(get("test.item.name", "1"), std::make_pair(0, std::string("alpha")));
    EXPECT_EQ(get("test.item.id", "1"), std::make_pair(0, std::string("-7")));
    EXPECT_EQ(get("test.item.id", "3"), std::make_pair(0, std::string("12")));
    // This getter gives the object's address as a signed decimal number, hence the cast to
    // intptr_t.
    EXPECT_EQ(get("test.item.ix", "4"),
              std::make_pair(0, std::to_string(reinterpret_cast<intptr_t>(&items[4]))));
    EXPECT_EQ(get("test.item.name", "0").first, MO_NO_INSTANCE);   // entry 0
    EXPECT_EQ(get("test.item.name", "2").first, MO_NO_INSTANCE);   // id 0
    EXPECT_EQ(get("test.item.name", "5").first, MO_NO_INSTANCE);
    EXPECT_EQ(get("test.item.name", "x").first, MO_NO_INSTANCE);
    EXPECT_EQ(get("test.item.size", "1").first, MO_NO_CLASS);
    EXPECT_EQ(get(nullptr, "1").first, MO_NO_CLASS);
    // Room for 4 bytes means three characters and the NUL: "alp" out of "alpha".
    EXPECT_EQ(get("test.item.name", "1", 4), std::make_pair(MO_VALUE_TRUNC, std::string("alp")));
}

TEST_F(ManagementObjects, GetNextWalksTheListedInstances)
{
    std::vector<std::pair<std::string, std::string>> walked;
    // Empty text asks for the first instance. Each call then overwrites it with the instance
    // found, which is the input of the next call.
    char instance[8] = "";
    char value[32];
    int32_t status;
    while ((status = MOgetnext("test.item.name", sizeof instance, instance, sizeof value, value)) == 0)
        walked.emplace_back(instance, value);
    EXPECT_EQ(status, MO_NO_INSTANCE);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"1", "alpha"}, {"3", "gamma"}, {"4", "omega"}};
    EXPECT_EQ(walked, expected);

    // A walk keeps no state between calls, so it can begin after any instance and with another
    // class of the same index.
    std::strcpy(instance, "1");
    ASSERT_EQ(MOgetnext("test.item.id", sizeof instance, instance, sizeof value, value), 0);
    EXPECT_STREQ(instance, "3");
    EXPECT_STREQ(value, "12");
    EXPECT_EQ(MOgetnext("test.item.nothing", sizeof instance, instance, sizeof value, value),
              MO_NO_CLASS);
}

TEST_F(ManagementObjects, ClassesAreDefinedOnce)
{
    // The first record is new and valid, but the second clashes with a class the suite has already
    // defined with a different size. The whole table must be refused, including the record before
    // the clash.
    MO_CLASS_DEF again[] = {
        {0, "test.once.a", 0, 0, "test.once.a", 0, MOpvget, MOnoset, nullptr, item_index},
        {0, "test.item.name", 0, 0, "test.once.a", 0, MOpvget, MOnoset, nullptr, item_index},
        {},
    };
    EXPECT_EQ(MOclassdef(0x7fff, again), MO_CLASS_EXISTS);
    EXPECT_EQ(get("test.once.a", "1").first, MO_NO_CLASS);   // the table defined nothing

    // The two records differ only in size, 0 against 4, which is enough to make them a conflict
    // and not a repeat.
    MO_CLASS_DEF twice[] = {
        {0, "test.twice", 0, 0, "test.twice", 0, MOpvget, MOnoset, nullptr, item_index},
        {0, "test.twice", 4, 0, "test.twice", 0, MOpvget, MOnoset, nullptr, item_index},
        {},
    };
    EXPECT_EQ(MOclassdef(0x7fff, twice), MO_CLASS_EXISTS);
    // A record repeated exactly is defined once.
    MO_CLASS_DEF repeated[] = {
        {0, "test.repeated", 0, 0, "test.repeated", 0, MOpvget, MOnoset, items, item_index},
        {0, "test.repeated", 0, 0, "test.repeated", 0, MOpvget, MOnoset, items, item_index},
        {},
    };
    EXPECT_EQ(MOclassdef(0x7fff, repeated), 0);
    EXPECT_EQ(get("test.repeated", "1").first, 0);

    // The count bounds how many records are read.
    MO_CLASS_DEF bounded[] = {
        {0, "test.bounded.first", 0, 0, "test.bounded.first", 0, MOpvget, MOnoset, items, item_index},
        {0, "test.bounded.second", 0, 0, "test.bounded.first", 0, MOpvget, MOnoset, items, item_index},
        {},
    };
    // A count of 1 stops before the second record, although the table goes on to its empty one.
    EXPECT_EQ(MOclassdef(1, bounded), 0);
    EXPECT_EQ(get("test.bounded.first", "1").first, 0);
    EXPECT_EQ(get("test.bounded.second", "1").first, MO_NO_CLASS);
}

TEST(ManagementGetters, IntegersOfEachSize)
{
    // The fields lie at 1, 3 to 4, 5 to 8 and 9 to 16, so they do not overlap, and the wider ones
    // are off their natural alignment. A getter has to copy the bytes out, since reading through a
    // cast pointer would be undefined.
    unsigned char object[20] = {};
    const int8_t one = -100;
    const int16_t two = -30000;
    const int32_t four = -2000000000;
    const int64_t eight = -9000000000000000000;
    std::memcpy(object + 1, &one, 1);
    std::memcpy(object + 3, &two, 2);   // unaligned on purpose
    std::memcpy(object + 5, &four, 4);
    std::memcpy(object + 9, &eight, 8);
    const struct {
        int32_t offset, size;
        const char *text;
    } cases[] = {{1, 1, "-100"}, {3, 2, "-30000"}, {5, 4, "-2000000000"}, {9, 8, "-9000000000000000000"}};
    for (const auto &c : cases) {
        // The longest text, the 8-byte value, takes 20 characters and a NUL.
        char buffer[24];
        EXPECT_EQ(MOintget(c.offset, c.size, object, sizeof buffer, buffer), 0) << c.size;
        EXPECT_STREQ(buffer, c.text);
    }
    char buffer[24];
    // Only sizes 1, 2, 4 and 8 are integers here, and 3 must give an error instead of a partial
    // number.
    EXPECT_NE(MOintget(0, 3, object, sizeof buffer, buffer), 0);
}

TEST(ManagementGetters, TextsAndOutputsWithinTheBuffer)
{
    // With no NUL in the field, the getter must stop at the size it is given. Offset 2 and size 3
    // later pick out "cde" in the same way.
    const char field[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};   // fills its size
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(MOstrget(0, sizeof field, const_cast<char *>(field), sizeof buffer, buffer), 0);
    EXPECT_STREQ(buffer, "abcdefgh");
    EXPECT_EQ(MOstrget(2, 3, const_cast<char *>(field), sizeof buffer, buffer), 0);
    EXPECT_STREQ(buffer, "cde");

    EXPECT_EQ(MOstrout(0xD54011, "OPERATOR", 9, buffer), 0);
    EXPECT_STREQ(buffer, "OPERATOR");
    // Eight characters need nine bytes. With eight, seven characters and a NUL are stored, and the
    // status passed as the first argument comes back, so the caller chooses how truncation is
    // reported.
    EXPECT_EQ(MOstrout(0xD54011, "OPERATOR", 8, buffer), 0xD54011);
    EXPECT_STREQ(buffer, "OPERATO");
    EXPECT_EQ(MOlongout(MO_VALUE_TRUNC, -12345, 7, buffer), 0);
    EXPECT_STREQ(buffer, "-12345");
    EXPECT_EQ(MOlongout(MO_VALUE_TRUNC, -12345, 3, buffer), MO_VALUE_TRUNC);
    EXPECT_STREQ(buffer, "-1");
    buffer[0] = '#';
    // With no room at all not even a NUL may be written, which the marker byte confirms.
    EXPECT_EQ(MOlongout(MO_VALUE_TRUNC, 5, 0, buffer), MO_VALUE_TRUNC);
    EXPECT_EQ(buffer[0], '#');
    EXPECT_EQ(MOnoset(0, 0, nullptr, 0, nullptr), MO_NO_WRITE);
}

// What a set routine was given, and the status it answers.
struct Written {
    int calls = 0;
    void *object = nullptr;
    std::string bytes;
};
// The set routine has no other way to report to the test, so its calls are recorded here. Each
// check clears the record first.
Written written;

int32_t record_set(int32_t, int32_t, void *object, int32_t length, char *bytes)
{
    ++written.calls;
    written.object = object;
    // The length is used and not the NUL, so bytes after an embedded NUL are kept.
    written.bytes.assign(bytes, static_cast<size_t>(length));
    return bytes[length] == '\0' ? 0 : MO_BAD_MSG;   // the bytes come NUL-ended
}

int one_object;

// The classes differ only in name and permission word, so a different outcome can come only from
// the permission check. MOcdata_index makes the class data itself the object, under the single
// instance "0".
MO_CLASS_DEF guarded_classes[] = {
    {0, "test.guard.read_all", 1, 0x2492, nullptr, 0, MOzeroget, record_set, &one_object,
     MOcdata_index},
    {0, "test.guard.write_all", 1, 0x6db6, nullptr, 0, MOzeroget, record_set, &one_object,
     MOcdata_index},
    {0, "test.guard.write_highest", 1, 0x6492, nullptr, 0, MOzeroget, record_set, &one_object,
     MOcdata_index},
    {},
};

TEST(ManagementWrites, ThePermissionWordDecidesWhichWriterMayWrite)
{
    ASSERT_EQ(MOclassdef(0x7fff, guarded_classes), 0);
    // Writer classes 0 to 4 are valid. With write_highest 3 is refused and 4 passes, while 5 and
    // MO_WRITER_NONE are refused even by write_all.
    const struct {
        const char *classid;
        int32_t writer_class;
        bool allowed;
    } cases[] = {
        {"test.guard.read_all", 0, false},     {"test.guard.read_all", 4, false},
        {"test.guard.write_all", 0, true},     {"test.guard.write_all", 2, true},
        {"test.guard.write_all", 4, true},     {"test.guard.write_highest", 0, false},
        {"test.guard.write_highest", 3, false}, {"test.guard.write_highest", 4, true},
        {"test.guard.write_all", MO_WRITER_NONE, false},
        {"test.guard.write_highest", MO_WRITER_NONE, false},
        {"test.guard.write_all", 5, false},
    };
    for (const auto &c : cases) {
        written = {};
        // The value is three bytes with a NUL in the middle, so it arrives whole only if the
        // length is honoured.
        const int32_t status = MOset(c.writer_class, c.classid, "0", 3, "a\0b");
        EXPECT_EQ(status, c.allowed ? 0 : MO_NO_PERMISSION) << c.classid << " " << c.writer_class;
        // A refused write must also never reach the set routine, not just return an error.
        EXPECT_EQ(written.calls, c.allowed ? 1 : 0) << c.classid << " " << c.writer_class;
        if (c.allowed) {
            EXPECT_EQ(written.bytes, std::string("a\0b", 3));
            EXPECT_EQ(written.object, &one_object);
        }
    }
    written = {};
    EXPECT_EQ(MOset(4, "test.guard.nothing", "0", 1, "x"), MO_NO_CLASS);
    EXPECT_EQ(MOset(4, "test.guard.write_all", "1", 1, "x"), MO_NO_INSTANCE);
    EXPECT_EQ(MOset(4, "test.guard.write_all", "0", -1, "x"), MO_BAD_MSG);
    // The set routine reads the byte after the value, so null with length 0 must reach it as an
    // empty, NUL-ended text. This is the only accepted call since the record was cleared, hence
    // the count of 1 below.
    EXPECT_EQ(MOset(4, "test.guard.write_all", "0", 0, nullptr), 0);
    EXPECT_EQ(written.calls, 1);
}

TEST(ManagementWrites, OneObjectClassesReadAsZero)
{
    char buffer[8];
    // A null object is fine here because the answer is "0" whatever the object.
    EXPECT_EQ(MOzeroget(0, 0, nullptr, sizeof buffer, buffer), 0);
    EXPECT_STREQ(buffer, "0");
    void *object = nullptr;
    char instance[4] = "0";
    EXPECT_EQ(MOcdata_index(MO_GET, &one_object, sizeof instance, instance, &object), 0);
    EXPECT_EQ(object, &one_object);
    char first[4] = "";
    // Cleared so that the check below proves that MO_GETNEXT stores the object as well as the
    // instance text.
    object = nullptr;
    EXPECT_EQ(MOcdata_index(MO_GETNEXT, &one_object, sizeof first, first, &object), 0);
    EXPECT_STREQ(first, "0");
    EXPECT_EQ(object, &one_object);
    // The text is now "0", the only instance, so the next step ends the walk.
    EXPECT_EQ(MOcdata_index(MO_GETNEXT, &one_object, sizeof first, first, &object), MO_NO_INSTANCE);
    char other[4] = "1";
    EXPECT_EQ(MOcdata_index(MO_GET, &one_object, sizeof other, other, &object), MO_NO_INSTANCE);
    EXPECT_EQ(MOcdata_index(7, &one_object, sizeof instance, instance, &object), MO_BAD_MSG);
}

}  // namespace
