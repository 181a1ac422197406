// Form image files of the three versions: directories searched by
// bisection and by scan, images in one piece and in chunks, files refused,
// created and deleted, damaged offsets and sizes, and the one file kept
// open between loads.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include <portlayer/lo.h>

#include "fe_images.h"
#include "fe_window.h"
#include "form_image_writer.h"
#include "forms_fixture.h"
#include "image_support.h"

namespace {

using form_images::Version;

// Descriptors of the process open on `path`.
int descriptors_on(const std::string &path)
{
    char wanted[PATH_MAX];
    // The links under /proc/self/fd show resolved paths, so the wanted path is resolved too before
    // comparing. A file that does not exist counts as 0.
    if (realpath(path.c_str(), wanted) == nullptr)
        return 0;
    int count = 0;
    DIR *directory = opendir("/proc/self/fd");
    while (dirent *entry = readdir(directory)) {
        const std::string link = std::string("/proc/self/fd/") + entry->d_name;
        // readlink writes no terminator; the zeroed array and the byte held back supply it.
        char target[PATH_MAX] = {};
        if (readlink(link.c_str(), target, sizeof target - 1) > 0 && std::string(target) == wanted)
            ++count;
    }
    closedir(directory);
    return count;
}

// Gives each test its own temporary directory, and closes the loader's file before that directory
// is removed.
class ImageFilesTest : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        // mkdtemp replaces the X's in place, so the pattern must be a writable array and not a
        // string literal.
        char pattern[] = "/tmp/imagefilesXXXXXX";
        directory_ = mkdtemp(pattern);
    }
    void TearDown() override
    {
        // The loader keeps its last file open across calls, so without this a descriptor would
        // carry over into the next test. It has to come before the base TearDown and while
        // directory_ is still set.
        ZRFDfrcrfle("", nullptr_location());   // closes the file kept open
        std::system(("rm -rf " + directory_).c_str());
        FormsTest::TearDown();
    }

    std::string path(const std::string &name) const { return directory_ + "/" + name; }

    static LOCATION location(const std::string &path)
    {
        LOCATION loc{};
        LOfroms(LO_PATH_FILE, path.c_str(), &loc);
        return loc;
    }

    // A location of no file, to make the loader let go of its open file.
    const LOCATION *nullptr_location()
    {
        // The result is the address of a member, never null, so it stays valid after the return.
        // No test writes none.fnx.
        none_ = location(path("none.fnx"));
        return &none_;
    }

    std::string write(const std::string &name, Version version, const std::vector<form_images::Form> &forms,
                      const form_images::Options &options = {})
    {
        const std::string file = path(name);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(form_images::write_file(file, version, forms, options));
        return file;
    }

    // Built when the fixture object is constructed, which is before SetUp runs.
    std::vector<uint8_t> image_ = images_test::stored_image(images_test::order_form());
    std::string directory_;
    LOCATION none_{};
};

TEST_F(ImageFilesTest, NewestDirectoryIsSearchedByBisection)
{
    // The names are given out of order and in mixed case. Ignoring case they sort as alpha, Beta,
    // gamma, which is the order the checks below rely on.
    const std::string file = write("sorted.fnx", Version::v6_1, {{"gamma", image_}, {"alpha", image_}, {"Beta", image_}});
    const LOCATION loc = location(file);
    FIHANDLE *handle = ZRFDfiOpen(&loc, 0, 1);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->fi_hdrsize, 64);
    // fi_last points at the last entry in use, not one past it: three forms give index 2.
    EXPECT_EQ(handle->fi_last, handle->fi_dir + 2);
    FIENTRY *entry = nullptr;
    ASSERT_EQ(ZRFDfiFind(handle, "BETA", &entry), 1);
    EXPECT_STREQ(entry->fi_name, "Beta");
    EXPECT_EQ(ZRFDfiFind(handle, "delta", &entry), 0);
    // On a miss the entry is the place where the name would go: "delta" sorts after Beta and
    // before gamma, so index 2.
    EXPECT_EQ(entry, handle->fi_dir + 2);
    int32_t size = 0;
    const char *data = ZRFDfiRead(handle, "alpha", &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(data, data + size), image_);
    EXPECT_EQ(ZRFDfiRead(handle, "delta", &size), nullptr);
    ZRFDfiClose(handle);
    // Asking for a name that is not in the directory returns null without showing any message.
    EXPECT_TRUE(codes_shown().empty());
}

TEST_F(ImageFilesTest, OlderDirectoriesAreScannedAndTheirImagesComeInChunks)
{
    // The third value is the directory slot. Slot 112 is the last of 113, so the scan has to pass
    // over the empty slots to reach it.
    const std::string old = write("old.fnx", Version::v5_0, {{"first", image_, 3}, {"last", image_, 112}},
                                  {.count_word = -1, .chunks = 5});
    const LOCATION loc = location(old);
    FIHANDLE *handle = ZRFDfiOpen(&loc, 0, 1);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->fi_count, 113);
    EXPECT_EQ(handle->fi_hdrsize, 36);
    FIENTRY *entry = nullptr;
    ASSERT_EQ(ZRFDfiFind(handle, "LAST", &entry), 1);
    EXPECT_EQ(entry, handle->fi_dir + 112);
    EXPECT_EQ(ZRFDfiFind(handle, "other", &entry), 0);
    // Unlike the sorted directory, a miss here yields a free slot; slots 0 to 2 are empty, so it
    // is the first.
    EXPECT_EQ(entry, handle->fi_dir);   // the first free entry
    int32_t size = 0;
    const char *data = ZRFDfiRead(handle, "last", &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(data, data + size), image_);
    ZRFDfiClose(handle);

    // The count word of a "6.01" file is not read: 284 entries.
    const std::string middle = write("middle.fnx", Version::v6_01, {{"deep", image_, 283}}, {.count_word = 0});
    // Slot 283 is the last of 284; a loader that believed the count of 0 would not find the form.
    const LOCATION middle_loc = location(middle);
    handle = ZRFDfiOpen(&middle_loc, 0, 1);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->fi_count, 284);
    ASSERT_EQ(ZRFDfiFind(handle, "deep", &entry), 1);
    EXPECT_NE(ZRFDfiRead(handle, "deep", &size), nullptr);
    ZRFDfiClose(handle);
}

TEST_F(ImageFilesTest, OtherVersionIsRefusedAndNothingStaysOpen)
{
    std::vector<uint8_t> bytes = form_images::file_bytes(Version::v6_1, {{"form", image_}});
    // Four bytes, so the terminating zero is copied too and the whole version word is replaced.
    std::memcpy(bytes.data(), "7.0", 4);
    const std::string file = path("seven.fnx");
    images_test::write_file(file, bytes);
    const LOCATION loc = location(file);
    EXPECT_EQ(ZRFDfiOpen(&loc, 0, 1), nullptr);
    EXPECT_EQ(codes_shown(), std::vector<std::string>{"E_FI0015"});
    // A refusal must also close the file it had opened to read the version.
    EXPECT_EQ(descriptors_on(file), 0);
    const LOCATION missing = location(path("missing.fnx"));
    EXPECT_EQ(ZRFDfiOpen(&missing, 0, 1), nullptr);
    // Only the new code is listed, so codes_shown hands over the codes gathered so far and starts
    // afresh.
    EXPECT_EQ(codes_shown(), std::vector<std::string>{"E_FI0014"});
}

TEST_F(ImageFilesTest, CreatedFileLeftUnchangedIsGoneAfterClose)
{
    const std::string file = path("new.fnx");
    const LOCATION loc = location(file);
    // With 1, 0 the open creates a missing file; with 0, 1 it fails, as the test above shows.
    FIHANDLE *handle = ZRFDfiOpen(&loc, 1, 0);
    ASSERT_NE(handle, nullptr);
    // The full directory is on disk as soon as the open returns, before any form is added.
    EXPECT_EQ(images_test::read_file(file).size(), 10240u);
    FIENTRY *entry = nullptr;
    EXPECT_EQ(ZRFDfiFind(handle, "any", &entry), 0);
    EXPECT_EQ(entry, handle->fi_dir);
    ZRFDfiClose(handle);
    // LOexist returns 0 for a file that exists, so nonzero means it is gone.
    EXPECT_NE(LOexist(&loc), 0);
}

TEST_F(ImageFilesTest, DamagedOffsetsAndSizesAreRefused)
{
    const std::vector<uint8_t> good = form_images::file_bytes(Version::v6_1, {{"form", image_}});
    struct Case {
        std::size_t at;   // the word changed
        uint32_t value;
    };
    // The first value of each pair is just out of bounds. 0x7FFFFFF0 is so near the signed 32-bit
    // limit that adding a header size of 64 would overflow, and 0xFFFFFFFF reads as -1 when
    // signed.
    const Case cases[] = {
        {8 + 32, static_cast<uint32_t>(good.size())},   // the entry's offset past the file
        {8 + 32, 0x7FFFFFF0u},
        {10240 + 32, static_cast<uint32_t>(image_.size() + 1)},   // T past the file
        {10240 + 32, 0xFFFFFFFFu},
    };
    for (const Case &c : cases) {
        std::vector<uint8_t> bytes = good;
        // Stores the word low byte first: 0x7FFFFFF0 becomes F0 FF FF 7F.
        for (int i = 0; i < 4; ++i)
            bytes[c.at + i] = static_cast<uint8_t>(c.value >> (8 * i));
        const std::string file = path("damaged.fnx");
        images_test::write_file(file, bytes);
        const LOCATION loc = location(file);
        FIHANDLE *handle = ZRFDfiOpen(&loc, 0, 1);
        // The open still succeeds, since the damage is only noticed when the form is read.
        ASSERT_NE(handle, nullptr);
        int32_t size = 0;
        EXPECT_EQ(ZRFDfiRead(handle, "form", &size), nullptr) << c.at;
        EXPECT_EQ(codes_shown(), std::vector<std::string>{"E_FI0030"}) << c.at;
        ZRFDfiClose(handle);
    }
    // An older chunk longer than what is left of T.
    std::vector<uint8_t> old = form_images::file_bytes(Version::v5_0, {{"form", image_, 0}});
    // The 113 entries of 36 bytes start at byte 4 and a 36-byte header follows them: 4 + 4068 + 36
    // = 4108, where the first chunk begins.
    const std::size_t chunk = 4 + 113 * 36 + 36;
    old[chunk] = 0xFF;
    const std::string file = path("chunk.fnx");
    images_test::write_file(file, old);
    const LOCATION loc = location(file);
    FIHANDLE *handle = ZRFDfiOpen(&loc, 0, 1);
    ASSERT_NE(handle, nullptr);
    int32_t size = 0;
    EXPECT_EQ(ZRFDfiRead(handle, "form", &size), nullptr);
    EXPECT_EQ(codes_shown(), std::vector<std::string>{"E_FI0030"});
    ZRFDfiClose(handle);
}

TEST_F(ImageFilesTest, FormsLoadedFromOneFileOpenItOnce)
{
    const std::string file = write("two.fnx", Version::v6_1, {{"orders", image_}, {"more", image_}});
    const LOCATION loc = location(file);
    FRAME *first = ZRFDfrcrfle("orders", &loc);
    ASSERT_NE(first, nullptr) << ::testing::PrintToString(codes_shown());
    // Still 1 after the load has returned, so the file was kept; 2 after the next load would mean
    // it had been opened again.
    EXPECT_EQ(descriptors_on(file), 1);
    FRAME *second = ZRFDfrcrfle("more", &loc);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(descriptors_on(file), 1);
    // Both entries hold the same image, so the frame's name cannot come from the image alone.
    EXPECT_STREQ(second->frname, "more");
    EXPECT_EQ(second->frmode, 2);
    // Loading leaves the frame without a screen window, but its field formats are already set up.
    EXPECT_EQ(second->frscr, nullptr);
    EXPECT_NE(second->frfld[0]->fld_var.flregfld->fltype.flfmt, nullptr);
    // A name the file does not hold is no form, and the file stays open.
    EXPECT_EQ(ZRFDfrcrfle("absent", &loc), nullptr);
    EXPECT_EQ(descriptors_on(file), 1);
}

// The form-print setting of form tools reaches the terminal layer, which
// then draws boxes with plain characters.
TEST(FormPrint, TheSettingIsKeptAndHandedToTheTerminalLayer)
{
    FDfrprint(1);
    EXPECT_EQ(fdprform, 1);
    EXPECT_EQ(tdprform, 1);
    // Also leaves both process-wide settings at 0 for whatever test runs next.
    FDfrprint(0);
    EXPECT_EQ(fdprform, 0);
    EXPECT_EQ(tdprform, 0);
}

}  // namespace
