// keyread in a real terminal (tmux), tried as a new user would: TERM as
// tmux sets it (tmux-256color) with the installation's termcap file. Each
// key shows as the key stroke the forms read; a run recorded in a recovery
// file and typed again from the file's bytes shows the same lines; on a
// terminal whose description says it sends compact locator reports, a
// report shows as a locator key stroke with its row and column.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "tmux_session.h"

namespace {

const char kEnvironment[] = "ZR_INSTALLATION=" ZR_BUILD_ROOT;

// The lines keyread wrote for key strokes, in order.
std::vector<std::string> key_lines(const std::string &screen)
{
    std::vector<std::string> lines;
    std::istringstream in(screen);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("code ", 0) == 0)
            lines.push_back(line);
    return lines;
}

std::string hex_of(const std::string &bytes)
{
    std::string hex;
    char two[4];
    for (const char byte : bytes) {
        std::snprintf(two, sizeof two, "%02x ", static_cast<unsigned char>(byte));
        hex += two;
    }
    return hex;
}

// Waits up to 10 s until keyread has shown `count` key strokes.
bool wait_for_lines(TmuxSession &session, std::size_t count)
{
    for (int tries = 0; tries < 500; ++tries) {
        if (key_lines(session.screen()).size() >= count)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

class Keyread : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zrkeyread.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory_ = pattern;
    }

    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }

    // keyread started in a session of its own, its first line shown.
    std::unique_ptr<TmuxSession> start(const std::vector<std::string> &arguments,
                                       const std::vector<std::string> &environment,
                                       const std::string &type)
    {
        std::vector<std::string> command = {KEYREAD_PROGRAM};
        command.insert(command.end(), arguments.begin(), arguments.end());
        auto session = std::make_unique<TmuxSession>(command, environment);
        EXPECT_TRUE(session->started());
        EXPECT_TRUE(session->waitFor("keys of " + type + "; q twice ends"));
        return session;
    }

    // Types "q" twice and waits for the program's end with status 0.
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

TEST_F(Keyread, EachKeyShowsTheKeyStrokeTheFormsRead)
{
    auto session = start({}, {kEnvironment}, "tmux-256color");
    struct Key {
        const char *name;   // as tmux names it
        const char *shown;
    };
    const Key keys[] = {
        {"F1", "code 261 PF1 character 00 words 0 0 0"},
        {"F12", "code 272 PF12 character 00"},
        {"Up", "code 257 up character 00"},
        {"Left", "code 260 left character 00"},
        {"Tab", "code 0 char character 09"},
        {"Enter", "code 0 char character 0d"},
        {"a", "code 0 char character 61"},
        {"C-d", "code 0 char character 04"},
        {"q", "code 0 char character 71"},
        {"x", "code 0 char character 78"},
    };
    for (const Key &key : keys) {
        session->keys({key.name});
        EXPECT_TRUE(session->waitFor(key.shown)) << key.name;
    }
    end(*session);
}

TEST_F(Keyread, ARecordedRunReplaysToTheSameLines)
{
    const std::string file = directory_ + "/keys.rec";
    auto recording = start({file}, {kEnvironment}, "tmux-256color");
    std::size_t typed_keys = 0;
    for (const char *key : {"F1", "a", "Up", "Tab", "F5", "b"}) {
        recording->keys({key});
        ASSERT_TRUE(wait_for_lines(*recording, ++typed_keys)) << key;
    }
    const std::vector<std::string> recorded = key_lines(recording->screen());
    end(*recording);
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // The keys, the two q's that ended the run and the newline that ends
    // the file.
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string kept = bytes.str();
    ASSERT_GE(kept.size(), 3u);
    ASSERT_EQ(kept.substr(kept.size() - 3), "qq\n");
    EXPECT_EQ(kept.substr(0, kept.size() - 3), "\x1bOPa\x1bOA\t\x1b[15~b");

    auto replay = start({}, {kEnvironment}, "tmux-256color");
    replay->hex(hex_of(kept.substr(0, kept.size() - 3)));
    ASSERT_TRUE(wait_for_lines(*replay, recorded.size()));
    EXPECT_EQ(key_lines(replay->screen()), recorded);
    end(*replay);
}

TEST_F(Keyread, ACompactLocatorReportShowsItsRowAndColumn)
{
    auto session = start({},
                         {kEnvironment, "TERM_TAMRIS=zr-keys-xt",
                          "ZR_TERMCAP_FILE=" ZR_FIXTURE_TERMCAP},
                         "zr-keys-xt");
    session->hex("1b 5b 0d 20 35 2b");
    EXPECT_TRUE(session->waitFor("code -5 locator character 00 words 10 20 0"));
    end(*session);
}

}  // namespace
