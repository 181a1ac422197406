// tekeys in a real terminal (tmux), tried as a new user would: TERM as tmux
// sets it (tmux-256color), the termcap file of the installation. Each key
// shows the bytes the program reads, the arrows in the keypad's
// application mode; a second without a key shows "--"; the terminal's
// settings (stty -g) are the same after the program as before it, also when
// SIGTERM ends it.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include <unistd.h>

#include "tmux_session.h"

namespace {

// Runs tekeys under a shell that writes `stty -g` into the file $1 before
// and after it, and ends with tekeys's status.
const char kMeasured[] = "stty -g > \"$1\"; \"$2\"; status=$?; stty -g >> \"$1\"; exit $status";

class Tekeys : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zrtekeys.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory_ = pattern;
        settings_ = directory_ + "/stty";
        session_ = std::make_unique<TmuxSession>(
            std::vector<std::string>{"/bin/sh", "-c", kMeasured, "measured", settings_,
                                     TEKEYS_PROGRAM},
            std::vector<std::string>{"ZR_INSTALLATION=" ZR_BUILD_ROOT});
        ASSERT_TRUE(session_->started());
        ASSERT_TRUE(session_->waitFor("keys of tmux-256color, 24 x 80; q ends"));
    }

    void TearDown() override
    {
        session_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }

    // The terminal's settings before and after tekeys.
    std::pair<std::string, std::string> settings() const
    {
        std::ifstream file(settings_);
        std::pair<std::string, std::string> both;
        std::getline(file, both.first);
        std::getline(file, both.second);
        return both;
    }

    // The number of lines that show "--" alone.
    int pauses()
    {
        const std::string shown = session_->screen();
        int count = 0;
        for (std::size_t at = 0; (at = shown.find("--\n", at)) != std::string::npos; at += 3)
            if (at == 0 || shown[at - 1] == '\n')
                ++count;
        return count;
    }

    std::string directory_;
    std::string settings_;
    std::unique_ptr<TmuxSession> session_;
};

TEST_F(Tekeys, EachKeyShowsTheBytesItSends)
{
    // Nothing typed: "--" about once a second.
    ASSERT_TRUE(session_->waitFor("--"));
    const auto first = std::chrono::steady_clock::now();
    while (pauses() < 4 && std::chrono::steady_clock::now() - first < std::chrono::seconds(10))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto three = std::chrono::steady_clock::now() - first;
    EXPECT_EQ(pauses(), 4) << session_->screen();
    EXPECT_GE(three, std::chrono::milliseconds(2500));
    EXPECT_LE(three, std::chrono::seconds(8));

    struct Key {
        const char *name;   // as tmux names it
        const char *shown;  // the bytes, then the pause after them
    };
    const Key keys[] = {
        {"F1", "1b 4f 50 --"},       {"F12", "1b 5b 32 34 7e --"},
        {"Up", "1b 4f 41 --"},       {"Enter", "0d --"},
        {"C-q", "11 --"},            {"C-s", "13 --"},
        {"C-d", "04 --"},            {"BSpace", "7f --"},
    };
    for (const Key &key : keys) {
        session_->keys({key.name});
        EXPECT_TRUE(session_->waitFor(key.shown)) << key.name;
    }
    session_->text("q");
    const std::optional<TmuxSession::End> end = session_->waitForEnd();
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->status, 0);
    EXPECT_EQ(end->signal, 0);
    const auto [before, after] = settings();
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(after, before);
}

TEST_F(Tekeys, SigtermLeavesTheTerminalAsItWas)
{
    const pid_t tekeys = session_->processNamed("tekeys");
    ASSERT_GT(tekeys, 0);
    ASSERT_EQ(kill(tekeys, SIGTERM), 0);
    const std::optional<TmuxSession::End> end = session_->waitForEnd();
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->signal, SIGTERM);
    const auto [before, after] = settings();
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(after, before);
}

}  // namespace
