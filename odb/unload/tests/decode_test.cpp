// The decoder of stored values: identifiers that cannot be named, the
// selection of classes, progress lines, and corrupt stored bytes, which
// must fail cleanly and never be read past.
#include "unload_fixture.h"

#include "decode.h"

#include <odb/utillib.h>

#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <tuple>

namespace {

std::string read_file(const std::string &path)
{
    // Binary mode keeps each \r\n as it was written, since the expected texts contain both
    // characters. A file that cannot be opened gives an empty string, which then fails the
    // comparison.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class Decoder : public UnloadTest {
protected:
    void SetUp() override
    {
        UnloadTest::SetUp();
        ASSERT_EQ(odb_OmsClClassName2Op(omt_getodbcb(), "shopCF", "Item", &item), 0);
        // The decoder names identifiers in relation to the current class, so one must be set
        // before the first decode.
        uld::set_current_class(item);
    }
    void TearDown() override
    {
        // The pointer is dropped before the fixture is taken down, so that the decoder does not
        // keep a class of the finished test.
        uld::set_current_class(nullptr);
        UnloadTest::TearDown();
    }

    /* Decodes bytes as a value of `type` with selector flags; the value is
     * freed before returning. */
    int32_t decode(const std::vector<uint8_t> &bytes, int32_t type, uint32_t flags, int32_t typeword = 0,
                   int32_t report = 0, uint32_t *value_flags = nullptr)
    {
        // The value starts zeroed, so the clearing below finds null pointers wherever decoding
        // stopped early.
        uld_value value{};
        // An empty vector may return any pointer from data(), so null is passed explicitly with
        // length 0.
        const ULD_STORED stored{static_cast<int32_t>(bytes.size()), bytes.empty() ? nullptr : bytes.data()};
        const int32_t status = uld_Byte2Value(&stored, &value, type, flags, typeword, item->cl_oid.oid_area, report);
        // The flags are copied out before the value is cleared.
        if (value_flags != nullptr) *value_flags = value.flags;
        // Clearing follows a failed decode too, because elements may already have been allocated
        // by then.
        uld_ClearUldValue(&value, 0);
        return status;
    }

    static std::vector<uint8_t> oid_bytes(ODB_OID oid)
    {
        std::vector<uint8_t> bytes(8);
        odbseed_EncodeOid(&oid, bytes.data(), 8);
        return bytes;
    }

    // Looked up anew in SetUp; its area also goes along with each decode.
    const ODB_CLASS *item = nullptr;
};

TEST_F(Decoder, SpecialIdentifiersAndDanglingOnesBecomeNil)
{
    uint32_t flags = 0;
    // These two fixed identifiers decode with status 0 and are marked by a flag of their own,
    // without any instance being looked up by the test.
    EXPECT_EQ(decode(oid_bytes({0, 0, 0}), ULD_TYPE_OID, 0, 0, 0, &flags), 0);
    EXPECT_EQ(flags & ULD_VAL_ZEROOID, ULD_VAL_ZEROOID);
    EXPECT_EQ(decode(oid_bytes({1, 1, 165}), ULD_TYPE_OID, 0, 0, 0, &flags), 0);
    EXPECT_EQ(flags & ULD_VAL_VOIDOID, ULD_VAL_VOIDOID);

    // With toolCF unmapped, area 11 can no longer be resolved and gives 0x1212F8. Area 10 is still
    // there, but instance 99 is not found and gives 0x1212F9. The first is shown to leave a NIL
    // value in spite of its status.
    ASSERT_EQ(odbseed_UnmapFamily("toolCF"), 0);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(decode(oid_bytes({11, 0x1A4, 1}), ULD_TYPE_OID, 0, 0, 0, &flags), 0x1212F8);
    EXPECT_EQ(flags & ULD_VAL_NIL, ULD_VAL_NIL);
    EXPECT_EQ(decode(oid_bytes({10, 0x1A2, 99}), ULD_TYPE_OID, 0, 0, 0, &flags), 0x1212F9);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");   // not reported without `report`
    EXPECT_EQ(logged(ODB_LOG_UTYERROR), (std::vector<int32_t>{}));
    ::testing::internal::CaptureStderr();
    // The same two identifiers are decoded again with report set to 1. The statuses stay the same,
    // and now each is logged, in the order of the calls.
    EXPECT_EQ(decode(oid_bytes({11, 0x1A4, 1}), ULD_TYPE_OID, 0, 0, 1), 0x1212F8);
    EXPECT_EQ(decode(oid_bytes({10, 0x1A2, 99}), ULD_TYPE_OID, 0, 0, 1), 0x1212F9);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(logged(ODB_LOG_UTYERROR), (std::vector<int32_t>{0x1212F8, 0x1212F9}));
}

// Corrupt stored bytes of every kind: each truncation and a seeded run of
// random byte changes either decodes or fails with 0x121002; the
// sanitizer build sees every read stay inside the bytes.
TEST_F(Decoder, CorruptBytesFailCleanly)
{
    // The buffers are larger than needed; each is cut to the length its encoder returns, since
    // spare bytes at the end would make the truncations below meaningless.
    std::vector<uint8_t> one(4), text(16), set(256), strings(256);
    odbseed_EncodeInteger(7, one.data(), 4);
    const char word[] = "hello";
    const int32_t text_length = odbseed_EncodeCounted(reinterpret_cast<const uint8_t *>(word), 5, text.data(), 16);
    text.resize(static_cast<std::size_t>(text_length));
    // The middle element is nil, so the damage can also hit the way a missing element is stored.
    const ODBSEED_ELEMENT numbers[] = {{one.data(), 4, 0}, {nullptr, 0, 1}, {one.data(), 4, 0}};
    // The fourth encoder argument, the 0 here and the 1 for the strings, selects the form; the
    // second form is the one decoded with ULD_SEL_INLINE.
    set.resize(static_cast<std::size_t>(odbseed_EncodeCollection(numbers, 3, 0, set.data(), 256)));
    const ODBSEED_ELEMENT words[] = {{reinterpret_cast<const uint8_t *>(word), 5, 0}};
    strings.resize(static_cast<std::size_t>(odbseed_EncodeCollection(words, 1, 1, strings.data(), 256)));
    const uint8_t packed[] = {0x12, 0x34, 0x5C};
    struct Kind {
        std::vector<uint8_t> bytes;
        int32_t type;
        uint32_t flags;
        int32_t typeword;
    };
    // A plain string is passed without its four count bytes, as its length comes from the stored
    // size. The type word of the decimal gives 3 bytes, 5 digits and 2 after the point, to match
    // packed.
    const Kind kinds[] = {
        {one, ULD_TYPE_INTEGER, 0, 0},
        {{1}, ULD_TYPE_BOOLEAN, 0, 0},
        {std::vector<uint8_t>(8, 1), ULD_TYPE_DATE, 0, 0},
        {std::vector<uint8_t>(16, 1), ULD_TYPE_TIME, 0, 0},
        {std::vector<uint8_t>(packed, packed + 3), ULD_TYPE_DECIMAL, 0, (3 << 8) | (5 << 16) | (2 << 24)},
        {std::vector<uint8_t>(text.begin() + 4, text.end()), ULD_TYPE_STRING, 0, 0},
        {oid_bytes({10, 0x1A3, 0}), ULD_TYPE_OID, 0, 0},
        {set, ULD_TYPE_INTEGER, ULD_SEL_COLLECTION, 0},
        {strings, ULD_TYPE_STRING, ULD_SEL_COLLECTION | ULD_SEL_INLINE, 0},
    };
    // The seed is fixed and the sequence of mt19937 is set by the standard, so a failing round
    // comes back on each run. Adding a kind or a draw shifts all later rounds.
    std::mt19937 random(20261227);
    for (const Kind &kind : kinds) {
        // The undamaged bytes must decode first; otherwise a mistake in the test data would pass
        // as a proper refusal of every cut.
        ASSERT_EQ(decode(kind.bytes, kind.type, kind.flags, kind.typeword), 0);
        for (std::size_t cut = 0; cut < kind.bytes.size(); ++cut) {
            // A heap copy of exactly `cut` bytes, so that any read past it is seen.
            std::vector<uint8_t> truncated(kind.bytes.begin(), kind.bytes.begin() + static_cast<std::ptrdiff_t>(cut));
            truncated.shrink_to_fit();
            const int32_t status = decode(truncated, kind.type, kind.flags, kind.typeword);
            // A plain string has no length of its own, so any cut is simply a shorter string and
            // no status is expected. It is decoded all the same, for the sake of the reads.
            const bool any_length = kind.type == ULD_TYPE_STRING && (kind.flags & ULD_SEL_COLLECTION) == 0;
            if (!any_length) {
                EXPECT_EQ(status, 0x121002) << "type " << kind.type << " cut at " << cut;
            }
        }
        for (int round = 0; round < 200; ++round) {
            std::vector<uint8_t> changed = kind.bytes;
            const std::size_t at = random() % changed.size();
            // Only the low eight bits are kept. The new byte may equal the old one, in which case
            // the bytes decode as before.
            changed[at] = static_cast<uint8_t>(random());
            const int32_t status = decode(changed, kind.type, kind.flags, kind.typeword);
            // The last two statuses are allowed because a changed byte can turn an identifier into
            // one whose family or instance cannot be found, which is not a damaged value.
            EXPECT_TRUE(status == 0 || status == 0x121002 || status == 0x1212F8 || status == 0x1212F9)
                << "type " << kind.type << " status " << std::hex << status;
        }
    }
    const ODB_LOGENTRY *entry = record_of(0x121002);
    ASSERT_NE(entry, nullptr);
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix and leaves open which of the decoding routines made the record.
    EXPECT_EQ(std::string(entry->le_routine).rfind("uld_Byte2", 0), 0u);
}

TEST_F(Decoder, CorruptTuplesFailCleanly)
{
    // The class has two attributes so that both ways of storage are met: count lies in the tuple
    // itself, label only as an offset to its text.
    ASSERT_EQ(odbseed_AddClass("shopCF", 0x1D0, "Pair", ODB_CL_DEFINED | ODB_CL_TUPLE, 2), 0);
    const ODB_CLASS *pair = nullptr;
    ASSERT_EQ(odb_OmsClClassName2Op(omt_getodbcb(), "shopCF", "Pair", &pair), 0);
    // The order of the names matters: attributes are added in it, and the stored bytes have count
    // before label.
    for (const char *name : {"count", "label"}) {
        ODB_SELECTOR attribute{};
        std::snprintf(attribute.sl_name, sizeof attribute.sl_name, "%s", name);
        attribute.sl_valtype = name[0] == 'c' ? ULD_TYPE_INTEGER : ULD_TYPE_STRING;
        // Four bytes fit both: the integer itself, and for the string its offset.
        attribute.sl_size = 4;
        ASSERT_EQ(odbseed_AddSelector(&pair->cl_oid, ODB_SET_INST_PROPS, &attribute), 0);
    }
    // Length, word, two flag bytes, the count, the label's offset (14),
    // then the label's length and text.
    const std::vector<uint8_t> stored = {20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0,
                                         14, 0, 0, 0, 2, 0, 0, 0, 'h', 'i'};
    // The length 20 leaves out its own four bytes, 24 in all. The offset 14 is also counted from
    // after the length, so the label's length is at 4 + 14 = 18 and its text at 22.
    ASSERT_EQ(decode(stored, 0x1D0, ULD_SEL_TUPLE), 0);
    std::mt19937 random(1227);
    // Every cut must fail: below four bytes the length is incomplete, and after that fewer bytes
    // follow than the 20 it announces.
    for (std::size_t cut = 0; cut < stored.size(); ++cut) {
        std::vector<uint8_t> truncated(stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(cut));
        truncated.shrink_to_fit();
        EXPECT_EQ(decode(truncated, 0x1D0, ULD_SEL_TUPLE), 0x121002) << "cut at " << cut;
    }
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> changed = stored;
        // Since C++17 the right side of an assignment is evaluated first, so the new byte is drawn
        // before its position, the reverse of the order in the test above.
        changed[random() % changed.size()] = static_cast<uint8_t>(random());
        const int32_t status = decode(changed, 0x1D0, ULD_SEL_TUPLE);
        // The tuple holds no identifier, so the two statuses for unnamed identifiers are not
        // accepted here.
        EXPECT_TRUE(status == 0 || status == 0x121002) << std::hex << status;
    }
}

/* A tuple class of one integer attribute "n". */
void add_tuple_class(const char *family, int32_t number, const char *name)
{
    // A failed ASSERT leaves only this function, not the test that called it; the caller goes on
    // and fails later for want of the class.
    ASSERT_EQ(odbseed_AddClass(family, number, name, ODB_CL_DEFINED | ODB_CL_TUPLE, 1), 0);
    const ODB_CLASS *cls = nullptr;
    ASSERT_EQ(odb_OmsClClassName2Op(omt_getodbcb(), family, name, &cls), 0);
    ODB_SELECTOR attribute{};
    std::snprintf(attribute.sl_name, sizeof attribute.sl_name, "n");
    attribute.sl_valtype = ULD_TYPE_INTEGER;
    attribute.sl_size = 4;
    ASSERT_EQ(odbseed_AddSelector(&cls->cl_oid, ODB_SET_INST_PROPS, &attribute), 0);
}

// The element type of a collection: primitive types keep theirs, 162
// keeps it only in the class manager, other classes give identifiers, or
// tuples when the class is a tuple class.
TEST_F(Decoder, CollectionElementsTakeTheirTypeFromTheElementClass)
{
    add_tuple_class("shopCF", 0x1D0, "Pair");
    // Number 162 is made a tuple class on purpose, so that the same type can be read as a tuple or
    // as an identifier depending on the current class.
    add_tuple_class("shopCF", 162, "Slot");
    const ODB_CLASS *manager = nullptr;
    ASSERT_EQ(odb_OmsClClassName2Op(omt_getodbcb(), "shopCF", "ClassManager", &manager), 0);
    // One element: its size, then the tuple's word, flag byte and n = 7.
    const std::vector<uint8_t> tuples = {1, 0, 0, 0, 13, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0};
    // In the tuple bytes above, the leading 1 is the element count. The size 13 includes its own
    // four bytes: 4 for the size, 4 for the word, 1 for the flag and 4 for n.
    std::vector<uint8_t> oids(64), shorts(64);
    const std::vector<uint8_t> zero = oid_bytes({0, 0, 0});
    const ODBSEED_ELEMENT oid_element[] = {{zero.data(), 8, 0}};
    oids.resize(static_cast<std::size_t>(odbseed_EncodeCollection(oid_element, 1, 1, oids.data(), 64)));
    // This is -2 as a 16-bit little-endian number, 0xFFFE. Read without its sign it would become
    // 65534.
    const uint8_t minus_two[] = {0xFE, 0xFF};
    const ODBSEED_ELEMENT short_element[] = {{minus_two, 2, 0}};
    shorts.resize(static_cast<std::size_t>(odbseed_EncodeCollection(short_element, 1, 1, shorts.data(), 64)));
    struct Case {
        const char *what;
        const ODB_CLASS *current;
        int32_t type;
        // A reference, so the vectors above must outlive the table.
        const std::vector<uint8_t> &stored;
        int32_t element_type;
        uint32_t element_flags;
    };
    // The second and third cases differ in the current class and the matching bytes: 162 gives
    // tuples while Item is current but identifiers while ClassManager is.
    const Case cases[] = {
        {"a tuple class", item, 0x1D0, tuples, ULD_TYPE_TUPLE, ULD_VAL_TUPLE},
        {"162 outside the class manager", item, 162, tuples, ULD_TYPE_TUPLE, ULD_VAL_TUPLE},
        {"162 in the class manager", manager, 162, oids, ULD_TYPE_OID, ULD_VAL_ZEROOID},
        {"another class", item, 0x1A3, oids, ULD_TYPE_OID, ULD_VAL_ZEROOID},
        {"shorts", item, ULD_TYPE_SHORT, shorts, ULD_TYPE_SHORT, 0},
    };
    for (const Case &c : cases) {
        // This must come before decoding, as the element type for 162 is chosen from the current
        // class.
        uld::set_current_class(c.current);
        uld_value value{};
        const ULD_STORED stored{static_cast<int32_t>(c.stored.size()), c.stored.data()};
        ASSERT_EQ(uld_Byte2Value(&stored, &value, c.type, ULD_SEL_COLLECTION | ULD_SEL_INLINE, 0, 10, 0), 0) << c.what;
        // For a collection the pointer leads to the first element. Type and flags are checked on
        // that element, not on the collection.
        const auto *element = static_cast<const uld_value *>(value.value.pointer);
        ASSERT_NE(element, nullptr) << c.what;
        EXPECT_EQ(element->type, c.element_type) << c.what;
        EXPECT_EQ(element->flags & (ULD_VAL_TUPLE | ULD_VAL_ZEROOID), c.element_flags) << c.what;
        if (c.type == ULD_TYPE_SHORT) {
            EXPECT_EQ(element->value.word, -2);
        }
        // This frees the elements as well, so element must not be used after it.
        uld_ClearUldValue(&value, 0);
    }
}

// Identifiers of the two managers' instances are named after the manager;
// one of a class the version manager keeps (513 to 768) after its class.
TEST_F(Decoder, ManagerInstancesAreNamedAfterTheirManager)
{
    ASSERT_EQ(odbseed_AddClass("toolCF", 33, "Versions", ODB_CL_DEFINED, 1), 0);
    ASSERT_EQ(odbseed_AddClass("toolCF", 600, "Revision", ODB_CL_DEFINED, 1), 0);
    ASSERT_EQ(odbseed_AddClass("shopCF", 33, "Versions", ODB_CL_DEFINED, 1), 0);
    ODB_OID version{}, revision{}, own_version{};
    // The tuples hold pointers, so although the bindings are copies, the new identifiers land in
    // the three variables above. Each class is new and gets its first instance here, which is why
    // the expected texts end in 1.
    for (auto [number, area, oid] : {std::tuple{33, 11, &version}, std::tuple{600, 11, &revision},
                                     std::tuple{33, 10, &own_version}}) {
        const ODB_OID cls{static_cast<uint16_t>(area), static_cast<uint16_t>(number), 0};
        ASSERT_EQ(odbseed_NewObject(&cls, nullptr, 0, oid), 0);
    }
    const ODB_CLASS *versions = nullptr;
    ASSERT_EQ(odb_OmsClClassName2Op(omt_getodbcb(), "shopCF", "Versions", &versions), 0);
    struct Case {
        const ODB_CLASS *current;
        ODB_OID oid;
        const char *text;
    };
    // As much of the name is left out as the current class makes plain: own_version keeps its
    // manager's name when seen from Item but is only <1> from Versions of the same family. Seen
    // from there, version has the same class number 33, yet it lies in area 11 and is written in
    // full. The class's own name, Versions, does not appear. The last case names an instance that
    // was not created and becomes NIL.
    const Case cases[] = {
        {item, {11, 1, 2}, "<toolCF::ClassManager::2>"},
        {item, version, "<toolCF::odb_VersionManager::1>"},
        {item, revision, "<toolCF::Revision::1>"},
        {item, own_version, "<odb_VersionManager::1>"},
        {versions, own_version, "<1>"},
        {versions, version, "<toolCF::odb_VersionManager::1>"},
        {item, {11, 33, 9}, "NIL"},
    };
    for (const Case &c : cases) {
        uld::set_current_class(c.current);
        uld_value value{};
        const std::vector<uint8_t> bytes = oid_bytes(c.oid);
        const ULD_STORED stored{8, bytes.data()};
        const int32_t status = uld_Byte2Value(&stored, &value, ULD_TYPE_OID, 0, 0, 10, 0);
        // Only the missing instance gives a status; its value is still converted below, because
        // the NIL flag is a valid result.
        EXPECT_EQ(status, std::string(c.text) == "NIL" ? 0x1212F9 : 0) << c.text;
        ULD_BUFFER buffer;
        uld_OidToStr(&value, &buffer);
        EXPECT_EQ(buffer.text, c.text);
        uld_ClearUldValue(&value, 0);
    }
}

// Instance values whose class lies in the class manager's range are read
// against that class, loaded first: a tuple class of another family gives
// tuples without the tuple flag in the property's information.
TEST_F(UnloadTest, InstanceTuplesOfAClassManagerRangeClassAreReadAgainstIt)
{
    add_tuple_class("toolCF", 0x1D0, "Pair");
    const ODB_CLASS *item = nullptr;
    ASSERT_EQ(odb_OmsClClassName2Op(omt_getodbcb(), "shopCF", "Item", &item), 0);
    // The class of the value is filled in for "where" alone: 0x1D0 exists in toolCF, area 11, not
    // in the family being unloaded. The other property leaves it zero.
    const struct {
        const char *name;
        int32_t type;
        ODB_OID valclass;
    } properties[] = {{"where", 0x1D0, {11, 0x1D0, 0}}, {"order", 0x1A3, {}}};
    for (int32_t i = 0; i < 2; ++i) {
        ODB_SELECTOR selector{};
        std::snprintf(selector.sl_name, sizeof selector.sl_name, "%s", properties[i].name);
        selector.sl_valtype = properties[i].type;
        selector.sl_index = i;
        ASSERT_EQ(odbseed_AddSelector(&item->cl_oid, ODB_SET_INST_PROPS, &selector), 0);
        // The flags are 0, so nothing here says that "where" holds tuples; that has to come from
        // the class itself. One such record is added for each selector, in the same order.
        const ODB_OIDVALINFO info{0, properties[i].valclass, properties[i].type, 0};
        ASSERT_EQ(odbseed_AddOidvalinfo(&item->cl_oid, &info), 0);
    }
    const ODB_CLASS *order = nullptr;
    ASSERT_EQ(odb_OmsClClassName2Op(omt_getodbcb(), "shopCF", "Order", &order), 0);
    ODB_OID placed{};
    // The order must really exist, or the reference to it would be written as NIL.
    ASSERT_EQ(odbseed_NewObject(&order->cl_oid, nullptr, 0, &placed), 0);
    const std::vector<uint8_t> pair = {9, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0};   // length, word, flag, n
    uint8_t reference[8];
    odbseed_EncodeOid(&placed, reference, 8);
    // The slots follow the order of the properties. The pair takes 13 bytes: its length of 9,
    // which leaves itself out, and then 4 + 1 + 4 bytes.
    const ODB_XDESLOT slots[2] = {{ODB_XDE_STORED, pair.data(), 13}, {ODB_XDE_STORED, reference, 8}};
    ASSERT_EQ(odbseed_NewObject(&item->cl_oid, slots, 2, nullptr), 0);
    const UnloadRun run = unload({"-o", path("out.unl"), "-d", "instance", "shopCF::Item"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The tuple is written in square brackets with its value only, and the reference without a
    // family because Order belongs to the same one as Item. The 1 before NIL in the second line
    // equals the number of instance lines.
    EXPECT_EQ(read_file(path("out.unl")), "Pelwyn/unload_format_1.0.0\r\n"
                                             "\"shopCF\",\"Item\",12,0,0,0,0,0,1,NIL\r\n"
                                             "\"where\",\"order\"\r\n"
                                             "[7],<Order::1>\r\n");
}

TEST_F(UnloadTest, ClassesAreSelectedByTheOptionsAndHighNumbersAnnounced)
{
    // Neither has instances: with -d instance alone neither is written.
    UnloadRun run = unload({"-o", path("instances.unl"), "-d", "instance", "shopCF::Order", "shopCF::Item"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The file is created but stays empty: without a class to write, not even the format line is
    // put out.
    EXPECT_EQ(std::filesystem::file_size(path("instances.unl")), 0u);
    ASSERT_EQ(odbseed_AddClass("shopCF", 1025, "Large", ODB_CL_DEFINED, 0), 0);
    run = unload({"-o", path("large.unl"), "shopCF::Large"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The log runs on over both unloads: the first ULD_DONE ends the one without instances, and
    // 0x1212F0 comes from the second, for the class with number 1025.
    EXPECT_EQ(logged(ODB_LOG_UTYERROR), (std::vector<int32_t>{ULD_DONE, 0x1212F0, ULD_DONE}));
}

TEST_F(UnloadTest, ProgressLinesCountTheInstancesWritten)
{
    const ODB_CLASS *item = nullptr;
    ASSERT_EQ(odb_OmsClClassName2Op(omt_getodbcb(), "shopCF", "Item", &item), 0);
    ODB_SELECTOR name{};
    std::snprintf(name.sl_name, sizeof name.sl_name, "name");
    name.sl_valtype = ULD_TYPE_INTEGER;
    ASSERT_EQ(odbseed_AddSelector(&item->cl_oid, ODB_SET_INST_PROPS, &name), 0);
    const ODB_OIDVALINFO info{0, {}, ULD_TYPE_INTEGER, 0};
    // The selector names and types the property, and this record describes its stored values; an
    // instance unload is given both.
    ASSERT_EQ(odbseed_AddOidvalinfo(&item->cl_oid, &info), 0);
    uint8_t number[4];
    odbseed_EncodeInteger(5, number, 4);
    const ODB_XDESLOT slot{ODB_XDE_STORED, number, 4};
    for (int i = 0; i < 3; ++i) ASSERT_EQ(odbseed_NewObject(&item->cl_oid, &slot, 1, nullptr), 0);
    // The option is set before the run, and progress goes to the error stream, apart from the
    // unload file.
    uld_optflag = ULD_OPT_PROGRESS | ULD_OPT_SYSTEM;
    const UnloadRun run = unload({"-o", path("out.unl"), "-d", "instance", "shopCF::Item"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Percentages are cut off, not rounded: 2 * 100 / 3 = 66. They are padded to three places, so
    // 100 lines up with the rest.
    const std::string progress = "\t 33% instances were unloaded (1/3)\n"
                                 "\t 66% instances were unloaded (2/3)\n"
                                 "\t100% instances were unloaded (3/3)\n";
    // The lines are searched for as one block, so they must follow each other directly, while
    // other messages may stand before or after them.
    EXPECT_NE(run.err.find(progress), std::string::npos) << run.err;
}

}  // namespace

namespace {

TEST_F(UnloadTest, ASystemUnloadWritesClassManagerEntriesAsTwoTexts)
{
    // ClassManager is among the refused system classes, so without this option the command line
    // would not accept the operand.
    uld_optflag = ULD_OPT_SYSTEM;
    const UnloadRun run = unload({"-o", path("out.unl"), "-d", "instance", "shopCF::ClassManager"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Each entry of the class manager becomes one line with its family and class name as texts,
    // under the two names cfname and clsname. The 2 before NIL agrees with the two entries, Item
    // and Order.
    EXPECT_EQ(read_file(path("out.unl")), "Pelwyn/unload_format_1.0.0\r\n"
                                             "\"shopCF\",\"ClassManager\",8,0,0,0,0,0,2,NIL\r\n"
                                             "\"cfname\",\"clsname\"\r\n"
                                             "\"shopCF\",\"Item\"\r\n"
                                             "\"shopCF\",\"Order\"\r\n");
    EXPECT_EQ(logged(ODB_LOG_UTYERROR), (std::vector<int32_t>{0x1212F0, ULD_DONE}));
}

}  // namespace
