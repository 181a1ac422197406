// keytest in a real terminal (tmux), tried as a new user would: TERM as
// tmux sets it (tmux-256color) with the installation's termcap file and
// frs.map. Each key shows the command the key maps hold for it; a user's
// key-map file named by TAMRIS_KEYS moves a command to another key with
// its label.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tmux_session.h"

namespace {

const char kEnvironment[] = "ZR_INSTALLATION=" ZR_BUILD_ROOT;

struct Key {
    const char *name;   // as tmux names it
    const char *shown;
};

class Keytest : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zrkeytest.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory_ = pattern;
    }

    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }

    // keytest started in the scratch directory, its first line shown.
    std::unique_ptr<TmuxSession> start(const std::vector<std::string> &environment)
    {
        std::vector<std::string> command = {"sh", "-c",
                                            "cd '" + directory_ + "' && exec " KEYTEST_PROGRAM};
        auto session = std::make_unique<TmuxSession>(command, environment);
        EXPECT_TRUE(session->started());
        EXPECT_TRUE(session->waitFor("key map of tmux-256color; q twice ends"));
        return session;
    }

    static void expect_keys(TmuxSession &session, std::initializer_list<Key> keys)
    {
        for (const Key &key : keys) {
            session.keys({key.name});
            EXPECT_TRUE(session.waitFor(key.shown)) << key.name << "\n" << session.screen();
        }
    }

    static void end(TmuxSession &session)
    {
        session.text("q");
        session.text("q");
        const std::optional<TmuxSession::End> ended = session.waitForEnd();
        ASSERT_TRUE(ended.has_value());
        EXPECT_EQ(ended->status, 0);
    }

    std::string directory_;
};

TEST_F(Keytest, TheDefaultKeysGiveTheirCommands)
{
    auto session = start({kEnvironment});
    expect_keys(*session, {
        {"F1", "key PF1: command -40 mode 6"},
        {"Tab", "key Control-I: command -29 mode 6"},
        {"Up", "key UpArrow: command -4 mode 6"},
        {"BSpace", "key Delete: command -36 mode 2"},
        {"Enter", "key Control-M: command -37 mode 6"},
        {"C-w", "key Control-W: command -31 mode 6"},
        {"C-d", "key Control-D: command -25 mode 2"},
        {"a", "key 'a': data"},
        {"C-t", "key Control-T: no command"},
    });
    end(*session);
}

TEST_F(Keytest, TheUsersFileMovesACommandWithItsLabel)
{
    const std::string keys = directory_ + "/keys.map";
    std::ofstream(keys) << "nextfield = pf3 (Next)\n";
    auto session = start({kEnvironment, "TAMRIS_KEYS=" + keys});
    expect_keys(*session, {
        {"F3", "key PF3: command -29 mode 6 label Next"},
        {"Tab", "key Control-I: no command"},
    });
    end(*session);
    EXPECT_FALSE(std::filesystem::exists(directory_ + "/tmzkey.err"));
}

}  // namespace
