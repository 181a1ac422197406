// The media file: its blocks, the bodies it copies and the bodies it
// refuses, and that a refused run leaves no file behind.
#include "unload_fixture.h"

#include "unload.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

namespace {

// Seeds a media family in a test database, runs the unload on it with -m and -M, then reads the
// media file back and checks words at fixed offsets. The fixture builds the classes once per test,
// helpers add instances whose bodies are files on disk, and two tests repeat their runs under
// three answers to openat2. The function pointer uld::openat2_call is shared by the whole process,
// so it has to be put back after a run. A file that cannot be opened reads as an empty string
// here.
std::string read_file(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Reads four bytes as a little-endian word whatever the byte order of the host: the loop starts at
// the highest byte and shifts it up. Bytes 22 22 00 00 give 0x2222. Because at() checks its range,
// a file that is too short throws instead of giving a stray value.
uint32_t u32(const std::string &bytes, std::size_t at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes.at(at + static_cast<std::size_t>(i)));
    return value;
}

long without_openat2(int, const char *, void *, std::size_t)
{
    errno = ENOSYS;
    return -1;
}

// The errno differs from the ENOSYS above, so a fallback that tested for ENOSYS alone would fail
// the runs made under this entry.
long filtered_openat2(int, const char *, void *, std::size_t)
{
    errno = EPERM;
    return -1;
}

/* How the kernel answers openat2: the call itself, missing, or refused by
 * a filter; the last two take the resolved-path check instead. */
struct Kernel {
    const char *name;
    long (*openat2)(int, const char *, void *, std::size_t);
};

// Both media classes share one slot layout, and the path of a body file is kept in a separate Body
// object that the media instance links to.
class Media : public UnloadTest {
protected:
    void SetUp() override
    {
        UnloadTest::SetUp();
        // Entry 0 saves the real function before a test replaces it, and TearDown reads it back.
        // It is filled ahead of the first ASSERT, so it exists even when seeding stops early.
        kernels = {{"openat2", uld::openat2_call}, {"no openat2", without_openat2}, {"filtered", filtered_openat2}};
        objects = path("objects");
        std::filesystem::create_directory(objects);
        ASSERT_EQ(odbseed_AddFamily(20, "mediaCF", ODB_CF_KIND_USER, objects.c_str()), 0);
        ASSERT_EQ(odbseed_AddClass("mediaCF", 0x200, "MMFile", ODB_CL_DEFINED, 4), 0);
        ASSERT_EQ(odbseed_AddClass("mediaCF", 0x201, "Image", ODB_CL_DEFINED, 4), 0);
        ASSERT_EQ(odbseed_AddClass("mediaCF", 0x202, "Body", ODB_CL_DEFINED, 2), 0);
        mmfile = class_of("MMFile");
        image = class_of("Image");
        body = class_of("Body");
        ASSERT_EQ(odbseed_AddSubclass(&mmfile, &image), 0);
        // These indexes are the positions of the slots array in add_body: type at 0, file at 1,
        // link at 2. Change the two together.
        for (const ODB_OID &cls : {mmfile, image}) {
            selector(cls, "bodytype", 0);
            selector(cls, "bodyfile", 1);
            selector(cls, "linkbody", 2);
        }
        selector(body, "body", 0);
    }

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. A failed
    // lookup is reported and gives a zeroed OID, so the caller goes on.
    ODB_OID class_of(const char *name)
    {
        const ODB_CLASS *cls = nullptr;
        EXPECT_EQ(odb_OmsClClassName2Op(omt_getodbcb(), "mediaCF", name, &cls), 0);
        return cls == nullptr ? ODB_OID{} : cls->cl_oid;
    }

    void selector(const ODB_OID &cls, const char *name, int32_t index)
    {
        ODB_SELECTOR entry{};
        std::snprintf(entry.sl_name, sizeof entry.sl_name, "%s", name);
        entry.sl_index = index;
        ASSERT_EQ(odbseed_AddSelector(&cls, ODB_SET_INST_PROPS, &entry), 0);
    }

    /* A media instance of `cls` of body type `type` whose body is `file`. */
    void add_body(const ODB_OID &cls, int32_t type, const std::string &file)
    {
        // The buffer leaves eight bytes beyond the text for what the counted encoding adds; the
        // encoder returns the length used, and that is what the slot stores.
        std::vector<uint8_t> counted(file.size() + 8);
        const int32_t length = odbseed_EncodeCounted(reinterpret_cast<const uint8_t *>(file.data()),
                                                     static_cast<int32_t>(file.size()), counted.data(),
                                                     static_cast<int32_t>(counted.size()));
        const ODB_XDESLOT body_slot{ODB_XDE_STORED, counted.data(), length};
        ODB_OID linked{};
        // The Body object must come first, since its OID is encoded into the link of the media
        // instance.
        ASSERT_EQ(odbseed_NewObject(&body, &body_slot, 1, &linked), 0);
        uint8_t type_bytes[4], link_bytes[8];
        odbseed_EncodeInteger(type, type_bytes, 4);
        odbseed_EncodeOid(&linked, link_bytes, 8);
        // The bodyfile slot stays nil, so the unload can find the path only by following linkbody.
        const ODB_XDESLOT slots[3] = {{ODB_XDE_STORED, type_bytes, 4}, {ODB_XDE_NIL, nullptr, 0},
                                      {ODB_XDE_STORED, link_bytes, 8}};
        ASSERT_EQ(odbseed_NewObject(&cls, slots, 3, nullptr), 0);
    }

    /* Deletes every media instance seeded so far. */
    void remove_bodies()
    {
        ODB_CB *cb = omt_getodbcb();
        const ODB_CLASS *cls = nullptr;
        ASSERT_EQ(odb_OmsOpGet(cb, &mmfile, &cls), 0);
        // The OIDs are gathered and the scan closed before the first delete, so the class does not
        // change under an open scan. The linked Body objects stay behind, no longer referred to by
        // the deleted instances.
        std::vector<ODB_OID> found;
        ODB_OBSCAN *scan = nullptr;
        ASSERT_EQ(odb_OmsObOpenScan(cb, cls, &scan), 0);
        for (ODB_OID oid; odb_OmsObGet(cb, scan, &oid) == 0;) found.push_back(oid);
        odb_OmsObCloseScan(cb, scan);
        for (const ODB_OID &oid : found) ASSERT_EQ(odb_OmsObDel(cb, &oid), 0);
    }

    std::string body_file(const std::string &name, std::size_t size)
    {
        const std::string file = objects + "/" + name;
        // The temporary stream closes at the end of the statement, so the file is complete on
        // return. Size 0 still creates the file, which sets an empty body apart from a missing
        // one.
        std::ofstream(file, std::ios::binary) << std::string(size, 'b');
        return file;
    }

    UnloadRun media(std::vector<std::string> more = {})
    {
        // No operand is given: the family named by -M is enough. Extra arguments go last.
        std::vector<std::string> arguments{"-o", path("out.unl"), "-m", path("out.media"), "-M", "mediaCF"};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return unload(arguments);
    }

    void TearDown() override
    {
        uld::openat2_call = kernels[0].openat2;
        UnloadTest::TearDown();
    }

    /* Runs the media unload under a kernel, from no files of a former run. */
    UnloadRun media_under(const Kernel &kernel, std::vector<std::string> more = {})
    {
        // An output file that already exists makes the unload fail, so a second run in the same
        // test needs both paths cleared. Removing a path that does not exist is no error.
        std::filesystem::remove(path("out.unl"));
        std::filesystem::remove(path("out.media"));
        uld::openat2_call = kernel.openat2;
        UnloadRun run = media(std::move(more));
        uld::openat2_call = kernels[0].openat2;
        return run;
    }

    std::string objects;
    ODB_OID mmfile{}, image{}, body{};
    std::vector<Kernel> kernels;
};

TEST_F(Media, WithoutInstancesTheFileHoldsItsHeadAndEndBlocks)
{
    // The instance is there but -d class leaves instances out, so its body must not show: 512
    // bytes of head and 512 of end block make 1024.
    add_body(mmfile, 5, body_file("a.body", 10));
    const UnloadRun run = media({"-d", "class"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string bytes = read_file(path("out.media"));
    ASSERT_EQ(bytes.size(), 1024u);
    EXPECT_EQ(bytes.substr(0, 4), "HEAD");
    EXPECT_EQ(u32(bytes, 4), 0x2222u);
    EXPECT_EQ(u32(bytes, 8), 512u);
    EXPECT_EQ(u32(bytes, 32), 0x364a00bcu);
    EXPECT_STREQ(bytes.c_str() + 44, "mediaCF");
    EXPECT_EQ(u32(bytes, 512), 0u);
    EXPECT_EQ(u32(bytes, 516), 0x2222u);
    // The end block repeats the word the head has at offset 32.
    EXPECT_EQ(u32(bytes, 520), 0x364a00bcu);
    EXPECT_EQ(u32(bytes, 532), 1u);
    struct stat status;
    ASSERT_EQ(stat(path("out.media").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
}

TEST_F(Media, BodiesAreCopiedWholeAfterTheirBlocksAndMissingOnesLeftOut)
{
    const std::string empty = body_file("empty.body", 0);
    const std::string exact = body_file("exact.body", 8192);
    const std::string more = body_file("more.body", 8193);
    add_body(mmfile, 5, empty);
    add_body(mmfile, 2, exact);   // another body type contributes nothing
    // Never created on disk. A missing body is skipped and the run still succeeds, unlike the
    // refused bodies of the next test.
    add_body(mmfile, 5, objects + "/gone.body");
    add_body(image, 5, exact);
    add_body(image, 5, more);
    for (const Kernel &kernel : kernels) {
        const UnloadRun run = media_under(kernel);
        ASSERT_EQ(run.status, 0) << kernel.name << run.err;
        const std::string bytes = read_file(path("out.media"));
        std::size_t at = 512;
        // Walks the file block by block in seeding order. The blocks start at 512, 1536 and 10752,
        // and the end block at 19969, for 20481 bytes in all. Had the type 2 instance been copied,
        // the second block would show 2 where 5 is expected.
        for (const auto &[file, size] : {std::pair{empty, 0u}, std::pair{exact, 8192u}, std::pair{more, 8193u}}) {
            EXPECT_EQ(bytes.substr(at, 4), "PROP") << kernel.name;
            EXPECT_EQ(u32(bytes, at + 272), 5u);
            EXPECT_STREQ(bytes.c_str() + at + 276, file.c_str());
            EXPECT_EQ(u32(bytes, at + 616), size);
            EXPECT_EQ(bytes.substr(at + 1024, size), std::string(size, 'b'));
            // A body follows its 1024-byte block with no padding, which the odd size 8193 brings
            // out: rounding up would move the end block.
            at += 1024 + size;
        }
        EXPECT_EQ(u32(bytes, at + 4), 0x2222u);
        EXPECT_EQ(at + 512, bytes.size()) << kernel.name;
    }
}

TEST_F(Media, BodiesOutsideTheObjectDirectoryOrNotRegularAreRefused)
{
    const std::string outside = path("outside.body");
    std::ofstream(outside) << "secret";
    std::filesystem::create_symlink(outside, objects + "/link.body");
    std::filesystem::create_directory_symlink(scratch, objects + "/away");   // a directory link leading out
    // Opening a fifo for reading in the ordinary blocking way waits for a writer, and none comes
    // here, so such an open would hang the test.
    ASSERT_EQ(mkfifo((objects + "/fifo.body").c_str(), 0600), 0);
    // The last path is 341 characters long whatever the length of the directory: its size, one
    // slash and 340 less its size. The block has 340 bytes for the path, from offset 276 to 616,
    // so it cannot fit, and the run fails although the file does not exist.
    const std::string cases[] = {objects + "/link.body", objects + "/away/outside.body", objects + "/fifo.body", outside,
                                 objects + "/../outside.body", objects + "/" + std::string(340 - objects.size(), 'n')};
    for (const Kernel &kernel : kernels)
        for (const std::string &file : cases) {
            // With the former instance left in place, its refusal could be the one logged, and the
            // check of the path would compare the wrong file. The log is cleared for the same
            // reason.
            remove_bodies();
            odbseed_LogClear();
            add_body(mmfile, 5, file);
            const UnloadRun run = media_under(kernel);
            EXPECT_EQ(run.status, -1) << kernel.name << " " << file;
            const ODB_LOGENTRY *entry = record_of(0x1213BA);
            ASSERT_NE(entry, nullptr) << kernel.name << " " << file;
            EXPECT_STREQ(entry->le_values[0], file.c_str());
            EXPECT_FALSE(std::filesystem::exists(path("out.media")));
            EXPECT_FALSE(std::filesystem::exists(path("out.unl")));
        }
}

TEST_F(Media, AnExistingMediaPathIsRefusedAndKept)
{
    // No body is seeded, so the refusal can come only from the path itself.
    std::ofstream(path("out.media")) << "kept";
    UnloadRun run = media();
    EXPECT_EQ(run.status, -1);
    EXPECT_NE(record_of(0x1213F8), nullptr);
    EXPECT_EQ(read_file(path("out.media")), "kept");
    EXPECT_FALSE(std::filesystem::exists(path("out.unl")));

    // Anything else at the path, a directory here, is refused with 0x1213F9.
    std::filesystem::remove(path("out.media"));
    std::filesystem::create_directory(path("out.media"));
    run = media();
    EXPECT_EQ(run.status, -1);
    EXPECT_NE(record_of(0x1213F9), nullptr);
    EXPECT_TRUE(std::filesystem::is_directory(path("out.media")));
    EXPECT_FALSE(std::filesystem::exists(path("out.unl")));
}

}  // namespace
