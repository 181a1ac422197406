// The keystroke recovery file: opened once, private (mode 0600), ended by a
// newline, removed on request; what a field that does not show its text is
// typed never reaches it while the no-echo guard is set; a file that
// cannot be created (a symbolic link, a directory, another user's file in
// its place) is fatal, reported through the form layer's error routine.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "fe_errors.h"
#include "formsterm/keys/recording.h"
#include "key_fixture.h"

namespace {

using key_test::contents;
using key_test::named;
namespace fs = std::filesystem;

// Each test in a scratch directory of its own, as the recovery file lands
// in the current directory.
class RecoveryFile : public key_test::KeyFileTest {
protected:
    void TearDown() override
    {
        FTsvclose(0);
        ft::hold_no_echo_keys(false);
        KeyFileTest::TearDown();
    }
};

TEST_F(RecoveryFile, RecordsUntilClosedAndEndsWithANewline)
{
    open("zr-keys");
    FTsvinput("first.rec");
    FTsvinput("second.rec");
    EXPECT_STREQ(fdrcvname, "first.rec");
    EXPECT_EQ(fdrecover, 1);
    EXPECT_FALSE(fs::exists("second.rec"));
    type("a\x1bOP");
    EXPECT_EQ(keys(FTgetch), named({"'a'", "PF1", "end"}));
    FTsvclose(0);
    EXPECT_EQ(fdrecover, 0);
    EXPECT_EQ(fdrcvname, nullptr);
    EXPECT_EQ(contents("first.rec"), "a\x1bOP\n");
    EXPECT_EQ(fs::status("first.rec").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    FTsvclose(0);   // nothing open: nothing happens
    EXPECT_EQ(contents("first.rec"), "a\x1bOP\n");

    FTsvinput("first.rec");
    FTsvclose(1);
    EXPECT_FALSE(fs::exists("first.rec"));
}

TEST_F(RecoveryFile, ATimeOutIsNotRecorded)
{
    open("zr-keys");
    FTsvinput("keys.rec");
    type_event(TE_TIMEOUT);
    type("b");
    EXPECT_EQ(keys(FTgetch), named({"0x20", "'b'", "end"}));
    FTsvclose(0);
    EXPECT_EQ(contents("keys.rec"), "b\n");
}

TEST_F(RecoveryFile, TheNoEchoGuardKeepsWhatIsTypedOut)
{
    struct Case {
        const char *terminal;
        bool guarded;
        std::string typed;
        std::string recorded;
    };
    const Case cases[] = {
        {"zr-keys", true, "pw\t", "\t"},
        {"zr-keys", false, "pw\t", "pw\t"},
        {"zr-nocm", true, "pw\t", "\t"},
        {"zr-nocm", false, "pw\t", "pw\t"},
        // The keys that move on are still recorded, sequences whole; a
        // lone ESC and what followed it are one printable key.
        {"zr-keys", true, "x\x1bOBy\x7f\x1bz", "\x1bOB\x7f"},
        {"zr-keys", true, std::string("\xff\0", 2), std::string("\0", 1)},
        // An emulator's report is no key typed: it is recorded whole, the
        // key after a version report as any other.
        {"zr-keys-ws", true, "\x1d\x1d" "A(12)\x1d" "z\x1d\x1d" "H7\x1d",
         "\x1d\x1d" "A(12)\x1d\x1d\x1d" "H7\x1d"},
        {"zr-emulator", true, "\x1d\x1d" "A(12)\x1d" "z", "\x1d\x1d" "A(12)\x1d"},
    };
    for (const Case &c : cases) {
        open(c.terminal);
        FTsvinput("keys.rec");
        ft::hold_no_echo_keys(c.guarded);
        type(c.typed);
        keys(FTgetch);
        ft::hold_no_echo_keys(false);
        FTsvclose(0);
        EXPECT_EQ(contents("keys.rec"), c.recorded + "\n") << c.terminal << " " << c.guarded;
        TDendwin();
    }
}

// The form layer's error routine of the death tests: the message's text on
// standard error.
void error_to_stderr(int32_t msgid, int32_t nargs, ...)
{
    char text[1001];
    va_list arguments;
    va_start(arguments, nargs);
    const char *name = nargs > 0 ? va_arg(arguments, const char *) : "";
    va_end(arguments);
    ZRUGber(text, sizeof text, msgid, UG_ERR_ERROR, 1, name);
    std::fprintf(stderr, "%s\n", text);
}

TEST_F(RecoveryFile, AFileThatCannotBeCreatedEndsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "fast");   // the child begins here, in this directory
    open("zr-keys");
    FTgeterr = error_to_stderr;
    fs::create_directory("a directory");
    { std::ofstream("target") << "kept"; }
    fs::create_symlink("target", "a link");
    fs::create_symlink("nowhere", "a dangling link");
    std::vector<std::string> names = {"a directory", "a link", "a dangling link",
                                      "no such directory/keys.rec", ""};
    if (geteuid() == 0) {
        { std::ofstream("someone else's") << "theirs"; }
        ASSERT_EQ(chown("someone else's", 65534, 65534), 0);
        names.push_back("someone else's");
    } else {
        names.push_back("/etc/hostname");   // a file of root's, which this user may not write
    }
    for (const std::string &name : names) {
        EXPECT_EXIT(FTsvinput(name.c_str()), testing::ExitedWithCode(1), "E_FT0039.*cannot be created")
            << name;
    }
    FTgeterr = nullptr;
    EXPECT_EQ(contents("target"), "kept");
    EXPECT_FALSE(fs::exists("nowhere"));
    if (geteuid() == 0) {
        EXPECT_EQ(contents("someone else's"), "theirs");
    }
}

}  // namespace
