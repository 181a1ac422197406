// Structure images: sharing, cycles, empty arrays, padding, the unit on an
// open file, a form through an image and back, the golden bytes of a form,
// and damaged images refused without reading outside them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "fe_images.h"
#include "forms_fixture.h"
#include "image_support.h"

namespace {

using images_test::dump;
using images_test::loaded;
using images_test::order_form;
using images_test::stored_image;
using images_test::word_at;

// A caller's own table: a pair of strings, a chain link, a 100-byte blob.
struct Pair {
    char *first;
    char *second;
};
struct Link {
    Link *next;
};
struct Blob {
    char bytes[100];
};
// Offsets in the stored record, where a pointer takes 4 bytes: the second string sits at 4
// although it is at 8 in the struct.
constexpr DSFIELDDESC kPairEntries[] = {{0, DS_STRING, 0, 0}, {4, DS_STRING, 0, 0}};
// Maps stored bytes to memory: stored offset and size, then offset and size in the struct. The 8s
// assume a build with 8-byte pointers, so Pair is 8 bytes in an image and 16 in memory.
constexpr DSMEMBER kPairMembers[] = {{0, 4, 0, 8, DS_MEMBER_POINTER}, {4, 4, 8, 8, DS_MEMBER_POINTER}};
// The 200 is the id of kLink itself, so a link leads to another record of the same template. That
// makes chains possible, and also the cycle tested below.
constexpr DSFIELDDESC kLinkEntries[] = {{0, DS_RECORD, 0, 200}};
constexpr DSMEMBER kLinkMembers[] = {{0, 4, 0, 8, DS_MEMBER_POINTER}};
constexpr DSMEMBER kBlobMembers[] = {{0, 100, 0, 100, DS_MEMBER_BYTES}};
constexpr DSTEMPLATE kPair = {100, 8, 2, 1, kPairEntries, 0, 0, sizeof(Pair), 2, kPairMembers};
constexpr DSTEMPLATE kLink = {200, 4, 1, 1, kLinkEntries, 0, 0, sizeof(Link), 1, kLinkMembers};
// A record without pointers: no entries, a null entry list, and one member that copies all 100
// bytes.
constexpr DSTEMPLATE kBlob = {300, 100, 0, 1, nullptr, 0, 0, sizeof(Blob), 1, kBlobMembers};
constexpr const DSTEMPLATE *kOwn[] = {&kPair, &kLink, &kBlob};
// The count has to match kOwn; a template added there needs it raised.
constexpr DSTEMPTAB kOwnTable = {3, kOwn};

class StructureImagesTest : public FormsTest {};

TEST_F(StructureImagesTest, SharedStringIsStoredOnceAndPaddedBeforeTheRecord)
{
    char shared[] = "hi";   // 3 bytes with its NUL
    // Both members hold the same address, not just equal text. The image is expected to keep one
    // copy of the string and two words that lead to it.
    Pair pair{shared, shared};
    const std::vector<uint8_t> image = stored_image(&pair, 100, &kOwnTable);
    // "hi\0" at 1, one byte of padding, the record at 5 (4k + 1), trailer.
    ASSERT_EQ(image.size(), 4u + 8u + 8u);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(image.data())), "hi");
    // word_at counts from 0 and image offsets from 1, so the record at offset 5 is read at 4. Both
    // of its words hold 1, the place of "hi"; the trailer then gives the root's offset 5 and its
    // template id 100.
    EXPECT_EQ(word_at(image, 4), 1u);
    EXPECT_EQ(word_at(image, 8), 1u);
    EXPECT_EQ(word_at(image, 12), 5u);
    EXPECT_EQ(word_at(image, 16), 100u);
    auto *back = static_cast<Pair *>(loaded(image, &kOwnTable));
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->first, "hi");
    // Compares addresses and not text, so two separate copies of "hi" after the load would fail
    // here.
    EXPECT_EQ(back->first, back->second);
}

TEST_F(StructureImagesTest, RecordPointingBackToAnAncestorIsACycle)
{
    Link second{nullptr};
    Link first{&second};
    // The loop can be closed only now, because first needs the address of second when it is made.
    second.next = &first;
    testing::internal::CaptureStderr();
    DSDESC desc{};
    desc.ds_mode = DS_MODE_FILE;
    EXPECT_EQ(DSstore(&desc, 200, &first, &kOwnTable), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "cycling reference data structure\n");
    EXPECT_EQ(ZRFSretstat, 1);
    // A refused store may leave its file open or on disk, so the test closes and removes whatever
    // the descriptor still names.
    if (desc.ds_fp != nullptr)
        std::fclose(desc.ds_fp);
    if (desc.ds_file != nullptr)
        std::remove(desc.ds_file);
}

TEST_F(StructureImagesTest, EmptyArrayIsStoredAsZeroAndLoadsAsNull)
{
    FRAME *frame = FDnewfrm("empty");
    const std::vector<uint8_t> image = stored_image(frame);
    // A frame without fields or trims is stored as its 172-byte record and the 8-byte trailer
    // alone; the empty arrays take no block.
    ASSERT_EQ(image.size(), 172u + 8u);
    // Byte 44 of a frame record holds the offset of frfld. The frame is the only block here and
    // starts at index 0, so no base is added.
    EXPECT_EQ(word_at(image, 44), 0u);
    auto *back = static_cast<FRAME *>(loaded(image));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->frfld, nullptr);
    EXPECT_EQ(back->frtrim, nullptr);
    EXPECT_STREQ(back->frname, "empty");
}

TEST_F(StructureImagesTest, AppendedUnitCarriesItsLengthAndLoadsFromTheFile)
{
    Blob blob{};
    std::memset(blob.bytes, 'x', sizeof blob.bytes);
    FILE *file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    // Four bytes of other content come first, which shows that the unit is written at the current
    // position and not at the start of the file.
    std::fputs("head", file);
    DSDESC desc{};
    desc.ds_mode = DS_MODE_APPEND;
    desc.ds_fp = file;
    ASSERT_EQ(DSstore(&desc, 300, &blob, &kOwnTable), 0);
    // The unit is 4 bytes of length, 100 of the blob and 8 of trailer. Its length word counts
    // itself, hence 112 and not 108.
    EXPECT_EQ(std::ftell(file), 4 + 112);
    std::fseek(file, 4, SEEK_SET);
    uint8_t length[4];
    ASSERT_EQ(std::fread(length, 1, 4, file), 4u);
    EXPECT_EQ(images_test::word_at({length, length + 4}, 0), 112u);
    // Reading the length moved the position to 8. DSload expects to start at the length word, so
    // the file goes back to 4.
    std::fseek(file, 4, SEEK_SET);
    void *root = nullptr;
    ASSERT_EQ(DSload(&desc, &root, &kOwnTable), 0);
    EXPECT_EQ(std::memcmp(static_cast<Blob *>(root)->bytes, blob.bytes, sizeof blob.bytes), 0);
    std::fclose(file);
}

TEST_F(StructureImagesTest, FormComesBackMemberByMemberAndStoresToTheSameBytes)
{
    FRAME *frame = order_form();
    const std::vector<uint8_t> image = stored_image(frame);
    ASSERT_FALSE(image.empty());
    auto *back = static_cast<FRAME *>(loaded(image));
    ASSERT_NE(back, nullptr);
    // The dump compares what the frames hold and not their addresses, which differ after a load.
    EXPECT_EQ(dump(back), dump(frame));
    EXPECT_EQ(back->frscr, nullptr);
    // Storing the loaded frame again also checks what the dump leaves out, such as the order of
    // blocks, the padding and the offsets.
    EXPECT_EQ(stored_image(back), image);

    // A file of mode 1 loads too, and is deleted unless it is kept.
    DSDESC desc{};
    desc.ds_mode = DS_MODE_FILE;
    ASSERT_EQ(DSstore(&desc, DS_FRAME_TEMPLATE, frame, &FdDStab), 0);
    EXPECT_EQ(desc.ds_size, static_cast<int32_t>(image.size()));
    // The store's file is a private temporary file "ds??????.ds".
    const std::string file = desc.ds_file;
    const std::string base = file.substr(file.rfind('/') + 1);
    // 2 for "ds", 6 characters that vary and 3 for ".ds" make 11.
    EXPECT_EQ(base.size(), 11u);
    EXPECT_EQ(base.rfind("ds", 0), 0u);
    EXPECT_EQ(base.substr(8), ".ds");
    struct stat facts {};
    ASSERT_EQ(stat(desc.ds_file, &facts), 0);
    EXPECT_EQ(facts.st_mode & 0777, 0600u);
    void *root = nullptr;
    ASSERT_EQ(DSload(&desc, &root, &FdDStab), 0);
    EXPECT_EQ(dump(static_cast<FRAME *>(root)), dump(frame));
    // After the store ds_size counted the whole file; after the load it leaves out the 8 bytes of
    // trailer, so 1032 becomes 1024.
    EXPECT_EQ(desc.ds_size, static_cast<int32_t>(image.size()) - 8);
    // Opening has to fail because the load has deleted the file. The descriptor did not ask to
    // keep it.
    EXPECT_EQ(std::fopen(desc.ds_file, "rb"), nullptr);
}

// The golden image of the order form. Blocks come children first, each on
// a 4-byte boundary from offset 1 (record sizes: FRAME 172, SIMPLEFLD 188,
// TABLEFLD 196, TFCOLUMN 168, TRIM 28, FIELD 8):
//     1 "Qty:"        9 "-i5"          13 SIMPLEFLD qty   201 FIELD of qty
//   209 "c3"        213 TFCOLUMN a    381 "c4"           385 TFCOLUMN b
//   553 column array (2 pointers)     561 TABLEFLD items 757 FIELD of items
//   765 frfld (2 pointers)            773 "Order"        781 TRIM
//   809 "Items"     817 TRIM          845 frtrim (2)     853 FRAME
// 1024 image bytes, then the trailer {853, 1003}.
TEST_F(StructureImagesTest, OrderFormMatchesTheGoldenImage)
{
    const std::vector<uint8_t> image = stored_image(order_form());
    ASSERT_EQ(image.size(), 1032u);
    struct Fact {
        std::size_t at;   // image offset - 1 of a pointer word
        uint32_t offset;
    };
    // Each index is a record's offset less 1, plus the place of the pointer in it. The frame at
    // 853 starts at index 852, so 852 + 44 holds frfld, 765. In a simple field or column 112 skips
    // the header to the type part: 12 + 112 + 44 = 168 holds 9, the place of qty's format "-i5".
    const Fact facts[] = {
        {852 + 44, 765}, {852 + 60, 845}, {852 + 52, 0},    // frfld, frtrim, frnsfld
        {764, 201}, {768, 757},                              // the field entries
        {200 + 4, 13}, {756 + 4, 561},                       // FIELD -> its record
        {12 + 44, 1}, {12 + 112 + 44, 9},                    // qty: title, format
        {560 + 164, 553}, {552, 213}, {556, 385},            // the columns
        {212 + 112 + 44, 209}, {384 + 112 + 44, 381},        // their formats
        {844, 781}, {848, 817}, {780 + 24, 773}, {816 + 24, 809},
        {1024, 853}, {1028, 1003},
    };
    for (const Fact &fact : facts)
        EXPECT_EQ(word_at(image, fact.at), fact.offset) << "at " << fact.at;
    // Compares every byte, including the plain values and padding that the facts above do not
    // name. The facts come first because they tell which pointer moved.
    EXPECT_EQ(image, images_test::read_file(IMAGES_FILES_DIR "/order_form.image"));
}

TEST_F(StructureImagesTest, DamagedImagesLoadOrFailAsDamaged)
{
    const std::vector<uint8_t> golden = images_test::read_file(IMAGES_FILES_DIR "/order_form.image");
    // The cuts and flips below use fixed positions up to 1031, so the file must have its full size
    // before they are applied.
    ASSERT_EQ(golden.size(), 1032u);
    std::vector<std::vector<uint8_t>> cases;
    // The cuts include an empty image, sizes below the 8-byte trailer, the trailer size itself, an
    // end just before the frame record (852), a missing or half trailer (1024 and 1028) and one
    // byte short (1031).
    for (std::size_t cut : {0u, 4u, 7u, 8u, 100u, 852u, 1024u, 1028u, 1031u})
        cases.emplace_back(golden.begin(), golden.begin() + static_cast<std::ptrdiff_t>(cut));
    struct Flip {
        std::size_t at;
        uint8_t value;
    };
    // Each flip changes one byte. At 1028 the id 1003 (0x03EB) becomes 1012 with 0xF4, an id no
    // form template has, or 1011 with 0xF3, the id of a trim. At 1025 the root offset 853 becomes
    // 0x1055 = 4181, past the image. Index 11 is the NUL that ends "-i5".
    const Flip flips[] = {
        {852 + 44, 0xFF},  {852 + 48, 0x7F}, {852 + 51, 0x80}, {764, 0xF0},   {200, 7},
        {200 + 4, 0xFF},   {560 + 144, 50},  {560 + 164, 0},   {560 + 165, 9}, {8, 'x'},
        {9 + 2, 'y'},      {1024, 0xFF},     {1025, 0x10},     {1028, 0xF4},  {1028, 0xF3},
        {780 + 24, 0x30},  {852 + 124, 1},   {200, 13},   {12 + 44, 0xFE},  {560 + 168, 1}, {844, 13},
    };
    for (const Flip &flip : flips) {
        std::vector<uint8_t> bytes = golden;
        bytes[flip.at] = flip.value;
        cases.push_back(bytes);
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        testing::internal::CaptureStderr();
        DSDESC desc{};
        desc.ds_mode = DS_MODE_MEMORY;
        desc.ds_size = static_cast<int32_t>(cases[i].size());
        // data() of an empty vector may or may not be null, so the empty case passes null
        // explicitly.
        void *root = cases[i].empty() ? nullptr : cases[i].data();
        const int32_t status = DSload(&desc, &root, &FdDStab);
        const std::string line = testing::internal::GetCapturedStderr();
        if (status == 0) {
            EXPECT_EQ(line, "") << "case " << i;
            // The load takes the type of the root from the trailer, so an image whose id was
            // changed can load as another record. Only a root stored as a frame may be read as
            // one.
            if (word_at(cases[i], cases[i].size() - 4) == DS_FRAME_TEMPLATE) {
                // The dump follows the loaded pointers, so this checks more than the return
                // status: the frame must also be readable throughout.
                EXPECT_FALSE(dump(static_cast<FRAME *>(root)).empty());
            }
        } else {
            // A refusal has one form only, status 1 and a single fixed line, whichever byte was
            // damaged.
            EXPECT_EQ(status, 1) << "case " << i;
            EXPECT_EQ(line, "damaged data structure image\n") << "case " << i;
        }
    }
}

TEST_F(StructureImagesTest, FormTemplatesAreFoundByIdLastFirst)
{
    EXPECT_EQ(ZRFDgfdGetFdDstab(), &FdDStab);
    ASSERT_EQ(FdDStab.ds_number, 15);
    // Ids and sizes run in parallel and fix the order of the table as well as its content, so a
    // template added or moved needs both lists changed.
    const int32_t ids[] = {1003, 1004, 1005, 0, 1006, 1, 1007, 1008, 1009, 1010, 1011, 13, 5, 6, 8};
    // Sizes as stored, with 4-byte pointers, and not those of the structs in memory. The frame's
    // 172 agrees with the golden image, where it runs from 853 to 1024.
    const int32_t sizes[] = {172, 8, 188, 4, 196, 4, 112, 56, 20, 168, 28, 4, 8, 1, 4};
    for (int32_t i = 0; i < 15; ++i) {
        EXPECT_EQ(FdDStab.ds_templates[i]->ds_id, ids[i]);
        EXPECT_EQ(FdDStab.ds_templates[i]->ds_size, sizes[i]);
    }
    EXPECT_EQ(ZRDSstring, &DSstring);
    EXPECT_EQ(DSptrim.ds_entries[0].ds_sub, 1011);
    EXPECT_EQ(DSpfield.ds_entries[0].ds_sub, 1004);
}

}  // namespace
