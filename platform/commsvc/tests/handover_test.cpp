// SAVE and RESTORE within one process: the private file and its modes, the
// close-on-exec flag, and what RESTORE refuses (bad names, links, FIFOs,
// other owners, damaged files, a directory open to others). The hand-over to
// a real child program is in link_test.cpp.
#include "peer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Gives each test a TMPDIR of its own and an association whose two ends, client_ and server_, are
// both in this process. SAVE and RESTORE then work on client_, and a test can look at the files in
// between.
class Handover : public ::testing::Test {
protected:
    void SetUp() override
    {
        char name[] = "/tmp/commsvc-test-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        temporary_ = name;
        // Kept for TearDown, as the variable belongs to the whole process; an empty optional means
        // that it was not set.
        if (const char *old = std::getenv("TMPDIR"))
            saved_tmpdir_ = old;
        ::setenv("TMPDIR", temporary_.c_str(), 1);
        ASSERT_EQ(peer::initiate(), 0);

        // An association of this process to itself: a thread listens and
        // answers while the test requests.
        GCA_REGISTER_BLOCK listener{};
        ASSERT_EQ(peer::call(GCA_REGISTER, listener), 0);
        // LISTEN and REQUEST need each other to finish, so one of them has to run in a second
        // thread. If a call fails there, server_ stays -1 and the ASSERT_GE below reports it.
        std::thread server([this] {
            GCA_LISTEN_BLOCK listen{};
            if (peer::call(GCA_LISTEN, listen) != 0)
                return;
            GCA_RQRESP_BLOCK answer{};
            answer.assoc_id = listen.assoc_id;
            if (peer::call(GCA_RQRESP, answer) == 0)
                server_ = listen.assoc_id;
        });
        GCA_REQUEST_BLOCK request{};
        EXPECT_EQ(peer::request(request, listener.address), 0);
        // The thread writes server_, so the member may be read only after this join.
        server.join();
        client_ = request.assoc_id;
        ASSERT_GE(server_, 0);
    }

    void TearDown() override
    {
        EXPECT_EQ(peer::terminate(), 0);
        if (saved_tmpdir_)
            ::setenv("TMPDIR", saved_tmpdir_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        // A test may have changed the directory's mode, so the owner's access is put back before
        // the removal. The error goes to ignored_ because the directory need not exist, as when
        // the test that needs root is skipped before any SAVE.
        fs::permissions(directory(), fs::perms::owner_all, fs::perm_options::replace,
                        ignored_);
        fs::remove_all(temporary_);
    }

    // Where SAVE is expected to put its files: for effective user 1000, the prefix followed by
    // "1000" under the test's TMPDIR.
    fs::path directory() const
    {
        return fs::path(temporary_) / (GCA_SAVE_DIRECTORY_PREFIX + std::to_string(::geteuid()));
    }

    // SAVE of the client's association; the saved name, empty on failure.
    std::string save(const std::string &text, int *status = nullptr)
    {
        char name[GCA_SAVE_NAME_SIZE] = {};
        GCA_SAVE_BLOCK block{};
        block.assoc_id = client_;
        block.text = text.c_str();
        // The length counts the closing NUL, which SAVE insists on (see SaveChecksItsBlock).
        block.text_length = static_cast<int32_t>(text.size() + 1);
        block.name = name;
        block.name_size = sizeof name;
        const int result = peer::call(GCA_SAVE, block);
        if (status != nullptr)
            *status = result;
        return result == 0 ? std::string(name) : std::string();
    }

    // The block keeps a pointer into `name`, so the string has to outlive the call.
    static int restore(const std::string &name, GCA_RESTORE_BLOCK &block)
    {
        block.name = name.c_str();
        return peer::call(GCA_RESTORE, block);
    }

    std::string temporary_;
    std::optional<std::string> saved_tmpdir_;
    int client_ = -1;
    int server_ = -1;
    std::error_code ignored_;
};

bool close_on_exec(int fd)
{
    return (::fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0;
}

// Follows one hand-over round: the close-on-exec flag is set at first, cleared by SAVE and set
// again by RESTORE, and the file lives just between the two.
TEST_F(Handover, SaveWritesAPrivateFileThatRestoreTakesBack)
{
    EXPECT_TRUE(close_on_exec(client_));
    const std::string text = "association=5,database=db,client=(a,b),";
    const std::string name = save(text);
    ASSERT_EQ(name.size(), 32u);
    EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), std::string::npos);
    // With the flag cleared the descriptor stays open across an exec, which a hand-over to another
    // program depends on.
    EXPECT_FALSE(close_on_exec(client_));

    struct stat facts {};
    // lstat does not follow links, so a link in place of the directory or the file would fail the
    // type checks.
    ASSERT_EQ(::lstat(directory().c_str(), &facts), 0);
    EXPECT_TRUE(S_ISDIR(facts.st_mode));
    EXPECT_EQ(facts.st_mode & 0777, 0700u);
    const fs::path file = directory() / name;
    ASSERT_EQ(::lstat(file.c_str(), &facts), 0);
    EXPECT_TRUE(S_ISREG(facts.st_mode));
    EXPECT_EQ(facts.st_mode & 0777, 0600u);
    // Eight bytes of head, then the text and its NUL: 8 + 39 + 1 = 48 here.
    EXPECT_EQ(facts.st_size, static_cast<off_t>(8 + text.size() + 1));
    // This second SAVE leaves the first file valid, as the RESTORE of `name` below shows.
    EXPECT_NE(save(text), name);   // every SAVE gets a fresh name

    GCA_RESTORE_BLOCK block{};
    ASSERT_EQ(restore(name, block), 0);
    EXPECT_EQ(block.assoc_id, client_);
    ASSERT_NE(block.text, nullptr);
    EXPECT_EQ(std::string(block.text), text);
    EXPECT_EQ(block.text_length, static_cast<int32_t>(text.size() + 1));
    // The text comes from malloc and belongs to the caller.
    std::free(block.text);
    EXPECT_TRUE(close_on_exec(client_));
    EXPECT_FALSE(fs::exists(file));

    // The association goes on working.
    ASSERT_EQ(peer::send(client_, 13, "still here"), 0);
    EXPECT_EQ(peer::receive(server_, GCA_CHANNEL_NORMAL).data, "still here");

    GCA_RESTORE_BLOCK again{};
    // A name works once: the first RESTORE removed the file.
    EXPECT_EQ(restore(name, again), GC_RESTORE_FAIL);
    EXPECT_EQ(again.text, nullptr);
}

// Each row but the last spoils one argument of an otherwise good SAVE; the last is the longest
// text that is taken.
TEST_F(Handover, SaveChecksItsBlock)
{
    char name[GCA_SAVE_NAME_SIZE];
    // With its NUL this is GCA_SAVE_TEXT_MAX + 1 bytes. The last row starts one character further
    // on and so has exactly GCA_SAVE_TEXT_MAX.
    const std::string longest(GCA_SAVE_TEXT_MAX, 't');   // one too many with the NUL
    const struct {
        const char *text;
        int length;
        char *name;
        int name_size;
        int expected;
    } cases[] = {
        {nullptr, 1, name, sizeof name, GC_BAD_BLOCK},
        {"abc", 0, name, sizeof name, GC_BAD_BLOCK},
        {"abc", 3, name, sizeof name, GC_BAD_BLOCK},   // no NUL at the end
        {longest.c_str(), GCA_SAVE_TEXT_MAX + 1, name, sizeof name, GC_BAD_BLOCK},
        {"abc", 4, nullptr, sizeof name, GC_BAD_BLOCK},
        {"abc", 4, name, sizeof name - 1, GC_BUFFER_TOO_SMALL},
        {longest.c_str() + 1, GCA_SAVE_TEXT_MAX, name, sizeof name, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.length);
        GCA_SAVE_BLOCK block{};
        block.assoc_id = client_;
        block.text = c.text;
        block.text_length = c.length;
        block.name = c.name;
        block.name_size = c.name_size;
        EXPECT_EQ(peer::call(GCA_SAVE, block), c.expected);
    }
}

// Puts one flawed entry after another beside a genuine file. Each must fail without handing out a
// text, and the genuine file must still restore at the end.
TEST_F(Handover, RestoreRefusesWhatIsNotAHandOver)
{
    ASSERT_FALSE(save("first").empty());   // makes the private directory
    const std::string good = save("genuine");
    ASSERT_FALSE(good.empty());
    const fs::path dir = directory();

    // A file at a valid name with the given bytes.
    const auto plant = [&](const std::string &name, const std::string &bytes) {
        // The temporary stream closes the file at the end of this statement. The mode is then set
        // to 0600, as SAVE gives it, so that the bytes are what gets refused.
        std::ofstream(dir / name, std::ios::binary) << bytes;
        fs::permissions(dir / name, fs::perms::owner_read | fs::perms::owner_write,
                        fs::perm_options::replace);
    };
    // The head starts with the descriptor in four bytes, lowest first; one byte is enough for the
    // small number client_ has here. The text's length follows in four more.
    const std::string head = {static_cast<char>(client_), 0, 0, 0};
    // All have the form SAVE gives, 32 lowercase hex digits, so a refusal is due to what lies at
    // the name.
    const std::string names[] = {"a0000000000000000000000000000001", "a0000000000000000000000000000002",
                                 "a0000000000000000000000000000003", "a0000000000000000000000000000004",
                                 "a0000000000000000000000000000005", "a0000000000000000000000000000006",
                                 "a0000000000000000000000000000007"};
    fs::create_symlink(dir / good, dir / names[0]);
    // Nobody writes to this FIFO: a RESTORE that opened it for reading and waited for a writer
    // would hang the test.
    ASSERT_EQ(::mkfifo((dir / names[1]).c_str(), 0600), 0);
    fs::create_directory(dir / names[2]);
    plant(names[3], head + std::string("\x02\0\0\0ab", 6));           // no NUL at the end
    // The length says 9, but only the 3 bytes "ab" and NUL follow.
    plant(names[4], head + std::string("\x09\0\0\0ab\0", 7));         // length beyond the file
    plant(names[5], head.substr(0, 3));                                 // shorter than its head
    // FF FF 00 00 is descriptor 65535. The length of 1 and the lone NUL after it are well formed,
    // so the descriptor is the only thing wrong.
    plant(names[6], std::string("\xff\xff\x00\x00\x01\0\0\0\0", 9));   // not an open socket

    // The first five are malformed names: empty, with a path, of 31 and of 33 characters, and with
    // a capital letter. The rest are the entries made above.
    const std::string refused[] = {
        "", "../" + good, good.substr(1), good + "0", "A0000000000000000000000000000001",
        names[0], names[1], names[2], names[3], names[4], names[5], names[6],
    };
    for (const std::string &name : refused) {
        SCOPED_TRACE(name);
        GCA_RESTORE_BLOCK block{};
        EXPECT_EQ(restore(name, block), GC_RESTORE_FAIL);
        EXPECT_EQ(block.text, nullptr);
    }
    GCA_RESTORE_BLOCK block{};
    ASSERT_EQ(restore(good, block), 0);   // the link's target is untouched
    std::free(block.text);
}

TEST_F(Handover, RestoreRefusesAnotherUsersFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give a file away";
    const std::string name = save("genuine");
    ASSERT_FALSE(name.empty());
    // The mode and the contents stay as SAVE left them, so the owner alone is at fault.
    ASSERT_EQ(::chown((directory() / name).c_str(), 65534, 65534), 0);
    GCA_RESTORE_BLOCK block{};
    EXPECT_EQ(restore(name, block), GC_RESTORE_FAIL);
}

TEST_F(Handover, DirectoryOpenToOthersIsRefused)
{
    // Saved while the directory is still private, so that the RESTORE below has a genuine file to
    // refuse.
    const std::string name = save("genuine");
    ASSERT_FALSE(name.empty());
    // This is mode 0755: others may read but not write, and that is already too much for both SAVE
    // and RESTORE.
    fs::permissions(directory(), fs::perms::owner_all | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read |
                                     fs::perms::others_exec,
                    fs::perm_options::replace);
    int status = 0;
    EXPECT_TRUE(save("again", &status).empty());
    EXPECT_EQ(status, GC_SAVE_FAIL);
    GCA_RESTORE_BLOCK block{};
    EXPECT_EQ(restore(name, block), GC_RESTORE_FAIL);
}

// The link has to be there before the first SAVE, which would otherwise make a real directory at
// that path.
TEST_F(Handover, LinkedDirectoryIsRefused)
{
    const fs::path elsewhere = fs::path(temporary_) / "elsewhere";
    fs::create_directory(elsewhere);
    // The target is private and has the right owner, which leaves the link as the only reason to
    // refuse.
    fs::permissions(elsewhere, fs::perms::owner_all, fs::perm_options::replace);
    fs::create_directory_symlink(elsewhere, directory());
    int status = 0;
    EXPECT_TRUE(save("text", &status).empty());
    EXPECT_EQ(status, GC_SAVE_FAIL);
    // The refusal must come before anything is written through the link.
    EXPECT_TRUE(fs::is_empty(elsewhere));
}

}  // namespace
