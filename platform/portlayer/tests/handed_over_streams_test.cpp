// The services a tool's temporary files, child tools and last-resort
// handler use: unique names in a directory that pass over existing files,
// streams on descriptors a parent handed over, the process's unique text
// and the reports of system exceptions.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include <portlayer/ex.h>
#include <portlayer/pc.h>
#include <portlayer/sifile.h>

namespace {

TEST(UniqueNames, PrefixRandomPartAndSuffixInTheDirectoryNeverAnExistingFile)
{
    char pattern[] = "/tmp/unique_names_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::set<std::string> names;
    for (int i = 0; i < 50; ++i) {
        LOCATION loc{};
        ASSERT_EQ(LOfroms(LO_PATH, pattern, &loc), OK);
        ASSERT_EQ(LOuniq("qg", i % 2 == 0 ? "tmp" : "", &loc), OK);
        const std::string name = loc.lo_string;
        const std::string tail = name.substr(std::strlen(pattern));
        EXPECT_EQ(tail.rfind("/qg", 0), 0u) << name;
        EXPECT_EQ(tail.size(), i % 2 == 0 ? 3u + 6u + 4u : 3u + 6u) << name;
        EXPECT_NE(access(name.c_str(), F_OK), 0) << "an existing file was given: " << name;
        EXPECT_TRUE(names.insert(name).second) << name;
        // Created, so that a later name must differ from it.
        std::fclose(std::fopen(name.c_str(), "w"));
    }
    std::system((std::string("rm -rf ") + pattern).c_str());
}

TEST(HandedOverStreams, AStreamOnAnOpenDescriptorOnlyAndUnbuffered)
{
    char name[] = "/tmp/handed_over_XXXXXX";
    const int descriptor = mkstemp(name);
    ASSERT_GE(descriptor, 0);
    FILE *stream = nullptr;
    ASSERT_EQ(SIinitfp(descriptor, "w", &stream), OK);
    SIunbuf(stream);
    std::fputs("keys", stream);
    // Unbuffered: the bytes are in the file before any flush.
    char read_back[8] = {};
    EXPECT_EQ(pread(descriptor, read_back, sizeof read_back, 0), 4);
    EXPECT_STREQ(read_back, "keys");
    std::fclose(stream);
    EXPECT_EQ(SIinitfp(descriptor, "w", &stream), SI_CANT_OPEN_FILE);   // closed now
    EXPECT_EQ(stream, nullptr);
    EXPECT_EQ(SIinitfp(-1, "r", &stream), SI_CANT_OPEN_FILE);
    unlink(name);
}

TEST(ProcessText, IsTheProcessId)
{
    char text[PC_UNIQUE_SIZE];
    PCunique(text);
    EXPECT_EQ(std::string(text), std::to_string(getpid()));
}

TEST(SystemExceptions, KnownOnesHaveATextOthersNone)
{
    struct Case {
        int32_t number;
        const char *text;   // null: not a system exception
    } cases[] = {
        {EXSEGVIO, "System exception 0x10A20: segment violation: the program used an address outside its memory."},
        {EXINTDIV, "System exception 0x10A63: integer divide by zero."},
        {EXFLTOVF, "System exception 0x10A61: floating-point overflow."},
        {0x12345, nullptr},
        {EXFEBUG, nullptr},
    };
    for (const Case &c : cases) {
        EX_ARGS args{0, c.number, 0, nullptr};
        char buffer[EX_MAX_SYS_REP];
        EXPECT_EQ(EXsys_report(&args, buffer), c.text != nullptr ? 1 : 0) << std::hex << c.number;
        EXPECT_STREQ(buffer, c.text != nullptr ? c.text : "");
    }
}

}  // namespace
