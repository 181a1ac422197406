// Whole text unload files compared byte for byte with files written by
// hand, each with a database seeded here.
#include "unload_fixture.h"

#include <portlayer/tm.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>

#include <sys/stat.h>
#include <sstream>

namespace {

// A file that cannot be opened reads as an empty string, so a missing golden or unload file shows
// up as a failed comparison.
std::string read_file(const std::filesystem::path &path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string golden(const std::string &name)
{
    return read_file(std::filesystem::path(GOLDEN_DIR) / name);
}

constexpr int32_t cl_prop = 0x20;
// Instance properties and method arguments use this value, which is cl_prop with bit 0x10 added.
constexpr int32_t is_prop = 0x30;

/* Builds selectors and their stored values. */
struct Seeder {
    // Must be set before property() is called, which attaches the selectors to this class.
    ODB_OID cls{};
    std::vector<std::vector<uint8_t>> kept;   // stored bytes handed to the seed

    // Takes over the bytes and returns a pointer that later calls leave valid: when the outer
    // vector grows, the inner vectors are moved and their heap buffers stay where they are.
    const uint8_t *keep(std::vector<uint8_t> bytes)
    {
        kept.push_back(std::move(bytes));
        return kept.back().data();
    }

    // Runs the encoder on a 512-byte buffer, cuts the buffer to the length the encoder returns and
    // keeps it. An encoder has to return a positive count no larger than the size it was given.
    template <class Encode>
    ODB_XDESLOT stored(Encode encode)
    {
        std::vector<uint8_t> bytes(512);
        const int32_t count = encode(bytes.data(), static_cast<int32_t>(bytes.size()));
        EXPECT_GT(count, 0);
        bytes.resize(static_cast<std::size_t>(count));
        const uint8_t *data = keep(std::move(bytes));
        return ODB_XDESLOT{ODB_XDE_STORED, data, count};
    }

    ODB_XDESLOT text(const char *value)
    {
        return stored([&](uint8_t *b, int32_t n) {
            // The length comes from strlen(), so the terminating zero is not part of the stored
            // text.
            return odbseed_EncodeCounted(reinterpret_cast<const uint8_t *>(value), static_cast<int32_t>(std::strlen(value)), b, n);
        });
    }

    ODB_XDESLOT integer(int32_t value)
    {
        return stored([&](uint8_t *b, int32_t n) { return odbseed_EncodeInteger(value, b, n); });
    }

    ODB_XDESLOT oid(ODB_OID value)
    {
        return stored([&](uint8_t *b, int32_t n) { return odbseed_EncodeOid(&value, b, n); });
    }

    // Adds one selector to the given list of the class. Names and comments too long for their
    // fields are cut off by snprintf().
    void property(int32_t list, const char *name, int32_t flags, int32_t valtype, ODB_XDESLOT value,
                  int32_t typeword = 0, int32_t size = 0, int32_t index = 0, const char *comment = "")
    {
        ODB_SELECTOR selector{};
        std::snprintf(selector.sl_name, sizeof selector.sl_name, "%s", name);
        selector.sl_flags = flags;
        selector.sl_type = typeword;
        selector.sl_valtype = valtype;
        selector.sl_size = size;
        selector.sl_index = index;
        selector.sl_value = value;
        std::snprintf(selector.sl_comment, sizeof selector.sl_comment, "%s", comment);
        ASSERT_EQ(odbseed_AddSelector(&cls, list, &selector), 0);
        // An instance property also needs a value description, added in the same order as the
        // selectors. From the flags it takes bits 0x100 and 0x800, which this file sets for
        // collections and for tuples.
        if (list == ODB_SET_INST_PROPS) {
            const ODB_OIDVALINFO info{flags & 0x900, {}, valtype, typeword};
            ASSERT_EQ(odbseed_AddOidvalinfo(&cls, &info), 0);
        }
    }
};

class Golden : public UnloadTest {
protected:
    void SetUp() override
    {
        // The database starts afresh with myCF as its one family added here, so a test's output
        // depends on the classes that it seeds itself.
        fresh_start();
        ASSERT_EQ(odbseed_AddFamily(10, "myCF", ODB_CF_KIND_USER, scratch.c_str()), 0);
    }

    // A failed lookup is reported but does not stop the test; the caller then gets a zeroed oid.
    ODB_OID class_oid(const char *family, const char *name)
    {
        const ODB_CLASS *cls = nullptr;
        EXPECT_EQ(odb_OmsClClassName2Op(omt_getodbcb(), family, name, &cls), 0);
        return cls == nullptr ? ODB_OID{} : cls->cl_oid;
    }

    // Runs the unload with the output option placed before the given arguments and returns the
    // file's bytes. A bad status is reported without stopping, so the comparison of the text is
    // shown as well.
    std::string unloaded(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), {"-o", path("out.unl")});
        const UnloadRun run = unload(arguments);
        EXPECT_EQ(run.status, 0) << run.err;
        return read_file(path("out.unl"));
    }
};

// A class without supers, properties or instances gives two records: the version and the class
// header, both ending in CR LF.
TEST_F(Golden, AnEmptyClassWritesItsHeaderAfterTheVersion)
{
    ASSERT_EQ(odbseed_AddClass("myCF", 0x1A2, "Empty", ODB_CL_DEFINED, 0), 0);
    EXPECT_EQ(unloaded({"myCF"}), "Pelwyn/unload_format_1.0.0\r\n\"myCF\",\"Empty\",4,0,0,0,0,0,0,NIL\r\n");
}

TEST_F(Golden, TwoClassesShareOneVersionRecord)
{
    ASSERT_EQ(odbseed_AddClass("myCF", 0x1A2, "First", ODB_CL_DEFINED, 0), 0);
    ASSERT_EQ(odbseed_AddClass("myCF", 0x1A3, "Second", ODB_CL_DEFINED, 0), 0);
    EXPECT_EQ(unloaded({"myCF"}), golden("two_classes.unl"));
}

/* A class with a super, class properties of several types and instances
 * whose references name their targets relative to the class. */
class PersonGolden : public Golden {
protected:
    void SetUp() override
    {
        // Has to come first, because it resets the database and adds myCF, which the classes below
        // need.
        Golden::SetUp();
        ASSERT_EQ(odbseed_AddFamily(5, "systemCF", 2, scratch.c_str()), 0);
        ASSERT_EQ(odbseed_AddFamily(11, "fam", ODB_CF_KIND_USER, scratch.c_str()), 0);
        ASSERT_EQ(odbseed_AddClass("systemCF", 2, "Composite", ODB_CL_DEFINED, 0), 0);
        ASSERT_EQ(odbseed_AddClass("myCF", 0x1A2, "Person", ODB_CL_DEFINED, 4), 0);
        // The names Class and Person occur in both myCF and fam, so a reference to one of them is
        // not clear from the class name alone.
        ASSERT_EQ(odbseed_AddClass("myCF", 0x1A3, "Class", ODB_CL_DEFINED, 1), 0);
        ASSERT_EQ(odbseed_AddClass("fam", 0x1B0, "Class", ODB_CL_DEFINED, 1), 0);
        ASSERT_EQ(odbseed_AddClass("fam", 0x1B1, "Person", ODB_CL_DEFINED, 1), 0);
        // Selectors, the super and the comment are attached through this oid, so it is looked up
        // before they are seeded.
        seed.cls = class_oid("myCF", "Person");
        const ODB_OID composite = class_oid("systemCF", "Composite");
        ASSERT_EQ(odbseed_AddSuper(&seed.cls, &composite), 0);
        ASSERT_EQ(odbseed_SetClassComment(&seed.cls, "people\nof the shop"), 0);

        constexpr int32_t set_flags = 0x100 | 0x800000;
        // A slot with a code and no bytes. "none" and "tags" use it, so a single value and a
        // collection are both tested without a value.
        const ODB_XDESLOT nil{ODB_XDE_NIL, nullptr, 0};
        seed.property(ODB_SET_CLASS_PROPS, "count", cl_prop, ULD_TYPE_INTEGER, seed.integer(42));
        seed.property(ODB_SET_CLASS_PROPS, "title", cl_prop, ULD_TYPE_STRING, seed.text("Mr \"X\""), 0, 40);
        seed.property(ODB_SET_CLASS_PROPS, "none", cl_prop, ULD_TYPE_STRING, nil, 0, 0, 0, "no value");
        seed.property(ODB_SET_CLASS_PROPS, "tags", cl_prop | set_flags, ULD_TYPE_INTEGER, nil);
        // This collection and the next also have no stored bytes but carry other codes than nil,
        // so the three forms can be told apart in the output.
        seed.property(ODB_SET_CLASS_PROPS, "empty", cl_prop | set_flags, ULD_TYPE_INTEGER,
                      ODB_XDESLOT{ODB_XDE_NOTSET, nullptr, 0});
        seed.property(ODB_SET_CLASS_PROPS, "braces", cl_prop | set_flags, ULD_TYPE_INTEGER,
                      ODB_XDESLOT{240, nullptr, 0});
        std::vector<uint8_t> one(4), two(4);
        odbseed_EncodeInteger(1, one.data(), 4);
        odbseed_EncodeInteger(2, two.data(), 4);
        // Three elements, 1, nil and 2. The middle one has no bytes and is marked by the 1 in its
        // last field.
        const ODBSEED_ELEMENT elements[] = {{one.data(), 4, 0}, {nullptr, 0, 1}, {two.data(), 4, 0}};
        std::vector<uint8_t> set(128);
        const int32_t set_length = odbseed_EncodeCollection(elements, 3, 0, set.data(), 128);
        ASSERT_GT(set_length, 0);
        // The collection is encoded twice: first the elements into a set of set_length bytes, then
        // that set as one counted value, which is what the slot holds.
        seed.property(ODB_SET_CLASS_PROPS, "numbers", cl_prop | set_flags, ULD_TYPE_INTEGER,
                      seed.stored([&](uint8_t *b, int32_t n) {
                          return odbseed_EncodeCounted(set.data(), set_length, b, n);
                      }));

        add_typed_properties();

        seed.property(ODB_SET_INST_PROPS, "name", is_prop, ULD_TYPE_STRING, nil, 0, 20, 0);
        // The value type is 0x1A2, the number of Person itself, so "friend" refers to the class
        // that declares it. The last arguments of these three calls, 0, 1 and 2, are the slot
        // positions that add_person() fills.
        seed.property(ODB_SET_INST_PROPS, "friend", is_prop, 0x1A2, nil, 0, 8, 1);
        seed.property(ODB_SET_INST_PROPS, "age", is_prop, ULD_TYPE_INTEGER, seed.integer(18), 0, 4, 2);

        const ODB_OID own_class = seed.cls;
        const ODB_OID other_class = class_oid("myCF", "Class");
        const ODB_OID other_family = class_oid("fam", "Class");
        const ODB_OID fam_person = class_oid("fam", "Person");
        ODB_OID other{}, far{}, gone{};
        ASSERT_EQ(odbseed_NewObject(&other_class, nullptr, 0, &other), 0);
        ASSERT_EQ(odbseed_NewObject(&other_family, nullptr, 0, &far), 0);
        ASSERT_EQ(odbseed_NewObject(&other_family, nullptr, 0, &gone), 0);
        // The five references cover different targets: an oid within Person itself, an object of
        // another class in the family, an object in another family, the oid of a class, and an
        // object that is deleted afterwards.
        add_person("Ann", ODB_OID{own_class.oid_area, own_class.oid_class, 2}, 30);
        add_person("Bob", other, 40);
        add_person("Cy", far, 50);
        add_person("Di", fam_person, 60);
        add_person("Ed", gone, 70);
        // Deleted after Ed was stored, so Ed's slot keeps an oid whose object no longer exists.
        ASSERT_EQ(odb_OmsObDel(omt_getodbcb(), &gone), 0);
    }

    /* Class properties of the other value types, a tuple among them. */
    void add_typed_properties()
    {
        seed.property(ODB_SET_CLASS_PROPS, "active", cl_prop, ULD_TYPE_BOOLEAN,
                      seed.stored([](uint8_t *b, int32_t n) { return odbseed_EncodeBoolean(1, b, n); }));
        seed.property(ODB_SET_CLASS_PROPS, "born", cl_prop, ULD_TYPE_DATE,
                      seed.stored([](uint8_t *b, int32_t n) { return odbseed_EncodeDate(2024, 3, 7, 1, b, n); }));
        seed.property(ODB_SET_CLASS_PROPS, "ratio", cl_prop, ULD_TYPE_REAL,
                      seed.stored([](uint8_t *b, int32_t n) { return odbseed_EncodeDouble(1.0, b, n); }));
        // Packed decimal holds two digits to a byte with the sign in the last half byte: 12 34 5C
        // is the digits 1, 2, 3, 4, 5 and the sign C.
        const uint8_t packed[] = {0x12, 0x34, 0x5C};
        seed.property(ODB_SET_CLASS_PROPS, "price", cl_prop, ULD_TYPE_DECIMAL,
                      seed.stored([&](uint8_t *b, int32_t n) {
                          std::memcpy(b, packed, 3);
                          return n >= 3 ? 3 : -1;
                      }),
                      (3 << 8) | (5 << 16) | (2 << 24));
        // 0x01 and 0x9E are not printable ASCII while 0x42 is the letter B, so the output of both
        // kinds of byte is tested.
        const uint8_t raw[] = {0x01, 0x9E, 0x42};
        seed.property(ODB_SET_CLASS_PROPS, "raw", cl_prop, ULD_TYPE_BYTES,
                      seed.stored([&](uint8_t *b, int32_t n) { return odbseed_EncodeCounted(raw, 3, b, n); }), 0, 3);
        seed.property(ODB_SET_CLASS_PROPS, "at", cl_prop, ULD_TYPE_TIME,
                      seed.stored([](uint8_t *b, int32_t n) { return odbseed_EncodeTime(14, 5, 9, 500000, b, n); }),
                      6 << 24);
        seed.property(ODB_SET_CLASS_PROPS, "stamp", cl_prop, ULD_TYPE_TIMESTAMP,
                      seed.stored([](uint8_t *b, int32_t n) {
                          return odbseed_EncodeTimeStamp(2024, 3, 7, 1, 14, 5, 9, 0, b, n);
                      }));
        // A tuple class Point of two integers and a text, and its stored
        // form written out: length, word, three flag bytes, the slots of x
        // and y, the offset of the text, then the text's length and bytes.
        ASSERT_EQ(odbseed_AddClass("myCF", 0x1D0, "Point", ODB_CL_DEFINED | ODB_CL_TUPLE, 3), 0);
        // A local Seeder is enough here: the slots of Point are nil, so it keeps no bytes that
        // something else could still point to.
        Seeder point{class_oid("myCF", "Point"), {}};
        const ODB_XDESLOT none{ODB_XDE_NIL, nullptr, 0};
        point.property(ODB_SET_INST_PROPS, "x", is_prop, ULD_TYPE_INTEGER, none, 0, 4, 0);
        point.property(ODB_SET_INST_PROPS, "y", is_prop, ULD_TYPE_INTEGER, none, 0, 4, 1);
        point.property(ODB_SET_INST_PROPS, "label", is_prop, ULD_TYPE_STRING, none, 0, 8, 2);
        // The array has 31 bytes, and 27 is what follows the four length bytes. Offsets count from
        // there: the word at 0, the flags at 4, x at 7, y at 11, the label's slot at 15 and its
        // text at 19. Adding or widening a field changes both numbers.
        const std::vector<uint8_t> tuple = {
            27, 0, 0, 0,                  // length of what follows
            0, 0, 0, 0,                   // word
            0, 0, 0,                      // flag bytes: all stored
            1, 0, 0, 0, 2, 0, 0, 0,       // x, y
            19, 0, 0, 0,                  // label: its length and text at offset 19
            4, 0, 0, 0, 'p', 0, 0, 0};
        // Kept in the fixture's seed and not in the local point, which is destroyed on return
        // while the slot still refers to the bytes.
        const uint8_t *bytes = seed.keep(tuple);
        // The value type 0x1D0 is the number given to Point above, and flag 0x800 marks the value
        // as a tuple.
        seed.property(ODB_SET_CLASS_PROPS, "where", cl_prop | 0x800, 0x1D0,
                      ODB_XDESLOT{ODB_XDE_STORED, bytes, static_cast<int32_t>(tuple.size())});
    }

    // The slots follow the positions of the instance properties: name 0, friend 1, age 2. A change
    // to that order has to be made in both places.
    void add_person(const char *name, ODB_OID friend_oid, int32_t age)
    {
        const ODB_XDESLOT slots[3] = {seed.text(name), seed.oid(friend_oid), seed.integer(age)};
        ODB_OID oid{};
        ASSERT_EQ(odbseed_NewObject(&seed.cls, slots, 3, &oid), 0);
    }

    Seeder seed;
};

TEST_F(PersonGolden, SupersPropertiesAndInstancesAreWritten)
{
    EXPECT_EQ(unloaded({"myCF::Person"}), golden("person.unl"));
}

TEST_F(PersonGolden, AClassFailingMidFileLeavesNoFile)
{
    // The first two scans succeed, so the failure comes when part of the work is done. The file
    // must go, and no block of the unload's area may stay allocated.
    odbseed_InjectFailure("odb_OmsObXdeScan", 3, 0x121999, 0);
    const UnloadRun run = unload({"-o", path("out.unl"), "myCF::Person"});
    EXPECT_EQ(run.status, -1);
    EXPECT_FALSE(std::filesystem::exists(path("out.unl")));
    EXPECT_EQ(odb_AreaLiveBlocks(ULD_AREA), 0);
}

TEST_F(PersonGolden, AStoreWithoutSlotsWritesNoInstanceSection)
{
    ASSERT_EQ(odbseed_AddClass("myCF", 0x1A9, "Slotless", ODB_CL_DEFINED, 1), 0);
    const ODB_OID cls = class_oid("myCF", "Slotless");
    // The class has an object but no instance property, so there is nothing to list for it: the
    // header ends the file. The new oid is not needed, hence the null pointer.
    ASSERT_EQ(odbseed_NewObject(&cls, nullptr, 0, nullptr), 0);
    EXPECT_EQ(unloaded({"myCF::Slotless"}),
              "Pelwyn/unload_format_1.0.0\r\n\"myCF\",\"Slotless\",4,0,0,0,0,0,1,NIL\r\n");
}

TEST_F(PersonGolden, CommentsAddTheirBlocksWithCarriageReturns)
{
    EXPECT_EQ(unloaded({"-c", "myCF::Person"}), golden("person_comments.unl"));
}

/* A class with two methods (arguments and sources), a trigger and two
 * indexes, one of them internal. */
class ShopGolden : public Golden {
protected:
    void SetUp() override
    {
        Golden::SetUp();
        ASSERT_EQ(odbseed_AddClass("myCF", 0x1C0, "Shop", ODB_CL_DEFINED, 0), 0);
        // The 26 slots must agree with code_object(), which builds an array of that size.
        ASSERT_EQ(odbseed_AddClass("myCF", 0x1C1, "Code", ODB_CL_DEFINED, 26), 0);
        // seed.cls and code are both needed before the first code object, method or trigger is
        // made below.
        seed.cls = class_oid("myCF", "Shop");
        code = class_oid("myCF", "Code");

        // The pairs give slot number and value: 15 is the source, 8 the text "kcc" and 17 the
        // index that the library file shows as 3. The other slots stay nil.
        const ODB_OID buy = code_object({{15, seed.text("int buy() {}")}, {8, seed.text("kcc")}, {17, seed.integer(3)}});
        // The library file holds this name as "buy": the colon and what follows are left out
        // there.
        add_method("buy:x", buy, ULD_TYPE_INTEGER, 0, "buys");
        // A code object with nil in every slot, so "sell" tests a method with neither source nor
        // index.
        const ODB_OID sell = code_object({});
        add_method("sell", sell, ULD_TYPE_STRING, 0, "");
        // This argument has a stored value and the others are nil. In the library file, that adds
        // bit 0x200 to its flags.
        argument(buy, "count", ULD_TYPE_INTEGER, 0, seed.integer(5));
        argument(buy, "who", ULD_TYPE_STRING, 10, ODB_XDESLOT{ODB_XDE_NIL, nullptr, 0});
        argument(sell, "price", ULD_TYPE_INTEGER, 0, ODB_XDESLOT{ODB_XDE_NIL, nullptr, 0});

        // The library file test expects these bits without 0x40000, so a change here has to be
        // made there as well.
        const int32_t trigger_flags = 3 | 0x200 | 0x800 | 0x8000 | (2 << 23) | 0x40000;
        // Slot 3 holds the trigger's name, 23 its flags, 25 the text "stock" and 24 the index. The
        // library file test finds them again at fixed offsets of the trigger entry.
        const ODB_OID audit = code_object({{3, seed.text("audit")}, {23, seed.integer(trigger_flags)},
                                           {12, seed.integer(0x20)}, {25, seed.text("stock")},
                                           {15, seed.text("log();")}, {8, seed.text("kcc")}, {24, seed.integer(9)}});
        ASSERT_EQ(odbseed_AddTrigger(&seed.cls, &audit), 0);

        // The key is the four letters without a terminating zero.
        const ODBSEED_ELEMENT keys[] = {{reinterpret_cast<const uint8_t *>("name"), 4, 0}};
        std::vector<uint8_t> key_set(64);
        const int32_t key_length = odbseed_EncodeCollection(keys, 1, 1, key_set.data(), 64);
        const ODB_XDESLOT key_slot = seed.stored([&](uint8_t *b, int32_t n) {
            return odbseed_EncodeCounted(key_set.data(), key_length, b, n);
        });
        seed.property(ODB_SET_INDEXES, "byName", 0, ULD_TYPE_STRING, key_slot);
        // Same key as byName, so the two indexes differ in name alone, and the "u:" in front is
        // what sets this one apart.
        seed.property(ODB_SET_INDEXES, "u:hidden", 0, ULD_TYPE_STRING, key_slot);
    }

    // Starts with 26 nil slots and puts the given values over them. Slot numbers must be 0 to 25,
    // as the vector access does not check them.
    ODB_OID code_object(std::vector<std::pair<int, ODB_XDESLOT>> values)
    {
        std::vector<ODB_XDESLOT> slots(26, ODB_XDESLOT{ODB_XDE_NIL, nullptr, 0});
        for (const auto &value : values) slots[static_cast<std::size_t>(value.first)] = value.second;
        ODB_OID oid{};
        EXPECT_EQ(odbseed_NewObject(&code, slots.data(), 26, &oid), 0);
        return oid;
    }

    // Ties a selector in the class's method list to a code object through sl_object. The arguments
    // are not given here: they hang on that object and are added by argument().
    void add_method(const char *name, ODB_OID object, int32_t rettype, int32_t length, const char *comment)
    {
        ODB_SELECTOR method{};
        std::snprintf(method.sl_name, sizeof method.sl_name, "%s", name);
        method.sl_flags = 0x50 | 0x2003;   // bits that only the library file clears
        method.sl_valtype = rettype;
        method.sl_size = length;
        method.sl_object = object;
        std::snprintf(method.sl_comment, sizeof method.sl_comment, "%s", comment);
        ASSERT_EQ(odbseed_AddSelector(&seed.cls, 16, &method), 0);
    }

    // An argument is a selector in the class property list of the method's code object, not of the
    // class, so the method's object must exist first. Calls for one method give the order of its
    // arguments.
    void argument(ODB_OID method, const char *name, int32_t type, int32_t length, ODB_XDESLOT value)
    {
        ODB_SELECTOR argument{};
        std::snprintf(argument.sl_name, sizeof argument.sl_name, "%s", name);
        argument.sl_flags = is_prop;
        argument.sl_valtype = type;
        argument.sl_size = length;
        argument.sl_value = value;
        ASSERT_EQ(odbseed_AddSelector(&method, ODB_SET_CLASS_PROPS, &argument), 0);
    }

    Seeder seed;
    ODB_OID code{};
};

TEST_F(ShopGolden, MethodsTriggersAndIndexesAreWritten)
{
    EXPECT_EQ(unloaded({"myCF::Shop"}), golden("shop.unl"));
}

TEST_F(ShopGolden, CommentsRepeatPerMethodAndTrigger)
{
    EXPECT_EQ(unloaded({"-c", "myCF::Shop"}), golden("shop_comments.unl"));
}

TEST_F(ShopGolden, WithTheLibraryFileSourcesAndLanguagesAreNilAndTheTimeIsShown)
{
    // The version record shows local time, so the zone is fixed; tzset() makes the C library take
    // up the change.
    setenv("TZ", "UTC", 1);
    tzset();
    const SYSTIME fixed{1796565659, 0};
    TMsetClockForTest(&fixed);
    const std::string text = unloaded({"-s", "-L", path("shop.lib"), "myCF::Shop"});
    // The clock is released before the comparison, so that the fixed time does not reach later
    // tests.
    TMsetClockForTest(nullptr);
    EXPECT_EQ(text, golden("shop_library.unl"));
}

// Puts four bytes together, lowest first: 12 11 00 00 in hexadecimal gives 0x1112. at() throws if
// the offset lies outside the file, so a file that is too short fails the test.
uint32_t u32(const std::string &bytes, std::size_t at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes.at(at + static_cast<std::size_t>(i)));
    return value;
}

// Reads up to the first zero byte, which suits fields padded with zeros. The offset must lie
// within the string, as it is not checked.
std::string text_at(const std::string &bytes, std::size_t at)
{
    return std::string(bytes.c_str() + at);
}

// The library file, field by field: header, the Shop class's method block
// (two entries, their arguments, the end record, the library part) and
// trigger block, then the Code class's empty blocks.
class LibraryFile : public ShopGolden {
protected:
    // Unloads Shop and Code at a fixed time and returns the library file's bytes. With a library,
    // it first puts a ten-byte file with mode 0755 where the run looks for it; 01C0 is Shop's
    // class number 0x1C0 in four hexadecimal digits.
    std::string written(bool with_library, int32_t seconds = 1796565659)
    {
        if (with_library) {
            std::ofstream(path("01C0.so"), std::ios::binary) << "0123456789";
            std::filesystem::permissions(path("01C0.so"), std::filesystem::perms(0755));
        }
        const SYSTIME fixed{seconds, 0};
        TMsetClockForTest(&fixed);
        const UnloadRun run = unload({"-o", path("out.unl"), "-s", "-l", path("shop.lib"), "myCF::Shop", "myCF::Code"});
        TMsetClockForTest(nullptr);
        EXPECT_EQ(run.status, 0) << run.err;
        err = run.err;
        struct stat status;
        EXPECT_EQ(stat(path("shop.lib").c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0640u);
        return read_file(path("shop.lib"));
    }
    std::string err;
};

TEST_F(LibraryFile, HoldsHeaderBlocksEntriesAndTheLibrary)
{
    setenv("TZ", "UTC", 1);
    tzset();
    const std::string bytes = written(true);
    const std::string text = read_file(path("out.unl"));
    // The text up to the first CR is the version record, here with the time in brackets. The
    // library file holds the same moment as seconds, at offset 52.
    EXPECT_EQ(text.substr(0, text.find('\r')), "Pelwyn/unload_format_1.0.0[Sun-Dec--6-14:00:59-2026]");
    EXPECT_EQ(u32(bytes, 0), 0x1112u);
    EXPECT_EQ(u32(bytes, 4), 0x464a01bbu);
    // The length 4 is given because the literal contains zero bytes, at which the string would
    // otherwise end.
    EXPECT_EQ(bytes.substr(8, 4), std::string("\x01\0\0\0", 4));
    EXPECT_EQ(bytes.substr(12, 40), std::string(40, '\0'));
    EXPECT_EQ(u32(bytes, 52), 1796565659u);

    // The header takes 4 + 4 + 4 + 40 + 4 = 56 bytes. Each block then begins with 72 bytes, the
    // family and class names in fields of 36 bytes each.
    std::size_t at = 56;
    EXPECT_EQ(text_at(bytes, at), "myCF");
    EXPECT_EQ(text_at(bytes, at + 36), "Shop");
    at += 72;
    const std::size_t buy = at;
    // The method was seeded with 0x50 | 0x2003 = 0x2053, which leaves 0x50.
    EXPECT_EQ(u32(bytes, buy + 8), 0x50u);          // bits 0x1, 0x2 and 0x2000 cleared
    EXPECT_EQ(text_at(bytes, buy + 12), "buy");
    EXPECT_EQ(u32(bytes, buy + 128), 0u);
    EXPECT_EQ(u32(bytes, buy + 132), 2u);
    EXPECT_EQ(u32(bytes, buy + 136), 3u);            // its library exists
    EXPECT_EQ(u32(bytes, buy + 144), 0u);
    EXPECT_EQ(u32(bytes, buy + 152), 0u);
    at += 192;
    EXPECT_EQ(u32(bytes, at + 4), 0x230u);           // the argument "count": its flags with DEFAULT
    EXPECT_EQ(text_at(bytes, at + 8), "count");
    // Steps over the two arguments of "buy", which take 128 bytes each and directly follow their
    // method's 192-byte entry.
    at += 2 * 128;
    EXPECT_EQ(text_at(bytes, at + 12), "sell");
    // "sell" has nothing in slot 17, and a missing index is written with all bits set.
    EXPECT_EQ(u32(bytes, at + 136), 0xFFFFFFFFu);
    // Past the entry of "sell" and its single argument.
    at += 192 + 128;
    // An entry of 192 zero bytes ends the list, so a reader needs no count of the methods.
    EXPECT_EQ(bytes.substr(at, 192), std::string(192, '\0'));
    at += 192;
    EXPECT_EQ(u32(bytes, at), 10u);
    EXPECT_EQ(u32(bytes, at + 4), 0755u);
    EXPECT_EQ(bytes.substr(at + 8, 10), "0123456789");
    // The library part is 4 bytes of length, 4 of mode and the 10 bytes of the file.
    at += 18;

    EXPECT_EQ(text_at(bytes, at + 36), "Shop");      // the trigger block
    at += 72;
    EXPECT_EQ(u32(bytes, at + 8), 0x20u);
    EXPECT_EQ(text_at(bytes, at + 12), "audit");
    EXPECT_EQ(u32(bytes, at + 128), 9u);
    // The trigger was seeded with 9 in slot 24, but there is no library for triggers, so the index
    // is replaced.
    EXPECT_EQ(u32(bytes, at + 136), 0xFFFFFFFFu);
    EXPECT_EQ(u32(bytes, at + 152), static_cast<uint32_t>(3 | 0x200 | 0x800 | 0x8000 | (2 << 23)));
    EXPECT_EQ(text_at(bytes, at + 156), "stock");
    // The trigger's entry and the zero entry that ends the list; triggers have no argument
    // records.
    at += 192 + 192;
    EXPECT_EQ(u32(bytes, at), 0u);                    // no trigger library
    // Without a library the length 0 stands alone, with no mode or contents after it.
    at += 4;

    EXPECT_EQ(text_at(bytes, at + 36), "Code");      // a class without methods or triggers
    EXPECT_EQ(bytes.substr(at + 72, 192), std::string(192, '\0'));
    EXPECT_EQ(u32(bytes, at + 72 + 192), 0u);
    // A class with nothing to list still gets both blocks, each with names, end record and a zero
    // length: 2 * 268 = 536 bytes.
    at += 2 * (72 + 192 + 4);
    // The steps have to add up to the whole file, 2102 bytes, so extra bytes at the end would fail
    // here.
    EXPECT_EQ(at, bytes.size());
}

TEST_F(LibraryFile, AMissingLibraryTakesTheIndexAndWarnsOnce)
{
    const std::string bytes = written(false);
    const std::size_t buy = 56 + 72;
    // The same field is 3 when the library exists. The run still succeeds, as written() checks.
    EXPECT_EQ(u32(bytes, buy + 136), 0xFFFFFFFFu);
    // Shop has two methods, yet each of the two warnings is logged once before the final record.
    EXPECT_EQ(logged(ODB_LOG_UTYERROR), (std::vector<int32_t>{0x1212F5, 0x121387, ULD_DONE}));
}

// The time is taken once per run: a later run shows its own in both files.
TEST_F(LibraryFile, EachRunShowsItsOwnTimeInBothFiles)
{
    setenv("TZ", "UTC", 1);
    tzset();
    written(false);
    // Both files have to go, because the unload refuses output paths that already exist.
    for (const char *file : {"out.unl", "shop.lib"}) std::filesystem::remove(path(file));
    const std::string bytes = written(false, 1796565659 + 61);
    const std::string text = read_file(path("out.unl"));
    // 61 seconds after 14:00:59 is 14:02:00. A time kept from the first run would still show the
    // old value.
    EXPECT_EQ(text.substr(0, text.find('\r')), "Pelwyn/unload_format_1.0.0[Sun-Dec--6-14:02:00-2026]");
    EXPECT_EQ(u32(bytes, 52), 1796565659u + 61);
}

TEST_F(ShopGolden, AnExistingLibraryPathIsRefusedAndNothingIsLeft)
{
    std::ofstream(path("shop.lib")) << "kept";
    UnloadRun run = unload({"-o", path("out.unl"), "-s", "-l", path("shop.lib"), "myCF::Shop"});
    EXPECT_EQ(run.status, -1);
    EXPECT_NE(record_of(0x121302), nullptr);
    EXPECT_FALSE(std::filesystem::exists(path("out.unl")));
    EXPECT_EQ(read_file(path("shop.lib")), "kept");

    std::filesystem::create_directory(path("dir.lib"));
    run = unload({"-o", path("out.unl"), "-s", "-l", path("dir.lib"), "myCF::Shop"});
    EXPECT_EQ(run.status, -1);
    // A directory is refused under another number than the file above, so the record of the first
    // run cannot satisfy this check.
    EXPECT_NE(record_of(0x121306), nullptr);
    EXPECT_FALSE(std::filesystem::exists(path("out.unl")));
    EXPECT_TRUE(std::filesystem::is_directory(path("dir.lib")));

    // A library that exists but cannot be read is refused; the run's files go.
    std::filesystem::create_symlink(path("elsewhere"), path("01C0.so"));
    run = unload({"-o", path("out.unl"), "-s", "-l", path("new.lib"), "myCF::Shop"});
    EXPECT_EQ(run.status, -1);
    EXPECT_FALSE(std::filesystem::exists(path("out.unl")));
    EXPECT_FALSE(std::filesystem::exists(path("new.lib")));
}

TEST_F(ShopGolden, AMethodNameListThatCannotBeNamedEndsTheUnload)
{
    // This fixture seeds no class 0x1A2 and no family 77, so the oid cannot be turned into a name.
    const ODB_OID nowhere{77, 0x1A2, 0};
    std::vector<uint8_t> oid(8);
    odbseed_EncodeOid(&nowhere, oid.data(), 8);
    const ODBSEED_ELEMENT names[] = {{oid.data(), 8, 0}};
    std::vector<uint8_t> list(64);
    const int32_t length = odbseed_EncodeCollection(names, 1, 1, list.data(), 64);
    // Slot 20 takes the list of oids, encoded first as a collection and then as one counted value,
    // like the index keys in SetUp().
    const ODB_OID object = code_object({{20, seed.stored([&](uint8_t *b, int32_t n) {
                                            return odbseed_EncodeCounted(list.data(), length, b, n);
                                        })}});
    add_method("lost", object, ULD_TYPE_INTEGER, 0, "");
    const UnloadRun run = unload({"-o", path("out.unl"), "-s", "-l", path("shop.lib"), "myCF::Shop"});
    EXPECT_EQ(run.status, -1);
    const ODB_LOGENTRY *entry = record_of(0x12138D);
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->le_routine, "setMtdProcInfo");
    // The record names the method whose list failed, not the oid that could not be resolved.
    EXPECT_STREQ(entry->le_values[0], "lost");
    EXPECT_FALSE(std::filesystem::exists(path("out.unl")));
}

}  // namespace
