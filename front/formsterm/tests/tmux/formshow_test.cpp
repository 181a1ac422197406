// formshow in a real terminal (tmux), tried as a new user would: TERM as
// tmux sets it and the installation's termcap file. The order form shows
// as its golden capture; a pop-up message over it goes at Return and
// leaves the form as it was; a prompt answered with "abc" shows the
// answer; an error's "h" opens its long text; and after "q" the terminal's
// settings (stty -g) are those of before.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

#include "screen_files.h"
#include "tmux_session.h"

namespace {

// Runs formshow under a shell that writes `stty -g` into the file $1
// before and after it, and ends with formshow's status.
const char kMeasured[] = "stty -g > \"$1\"; \"$2\"; status=$?; stty -g >> \"$1\"; exit $status";

class Formshow : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zrformshow.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory_ = pattern;
        settings_ = directory_ + "/stty";
        session_ = std::make_unique<TmuxSession>(
            std::vector<std::string>{"/bin/sh", "-c", kMeasured, "measured", settings_, FORMSHOW_PROGRAM},
            std::vector<std::string>{"ZR_INSTALLATION=" ZR_BUILD_ROOT});
        ASSERT_TRUE(session_->started());
        ASSERT_TRUE(session_->waitFor("p pop-up, a ask, e error, q quit"));
    }

    void TearDown() override
    {
        session_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }

    std::string directory_;
    std::string settings_;
    std::unique_ptr<TmuxSession> session_;
};

TEST_F(Formshow, ShowsTheFormItsBoxesAndTheAnswers)
{
    const std::string form = session_->screen();
    expect_golden(form, FORMSHOW_GOLDEN);

    session_->text("p");
    ASSERT_TRUE(session_->waitFor("The order is kept until the end of the day"));
    session_->keys({"Enter"});
    ASSERT_TRUE(session_->waitFor("p pop-up, a ask, e error, q quit"));
    EXPECT_EQ(session_->screen(), form);

    session_->text("a");
    ASSERT_TRUE(session_->waitFor("Your name:"));
    session_->text("abc");
    session_->keys({"Enter"});
    ASSERT_TRUE(session_->waitFor("You typed abc"));

    session_->text("e");
    ASSERT_TRUE(session_->waitFor("The quantity is not a number"));
    session_->text("h");
    ASSERT_TRUE(session_->waitFor("A quantity is a whole number of items"));
    session_->keys({"Enter"});
    ASSERT_TRUE(session_->waitFor("You typed abc"));

    session_->text("q");
    const std::optional<TmuxSession::End> end = session_->waitForEnd();
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->status, 0);
    std::ifstream file(settings_);
    std::string before;
    std::string after;
    std::getline(file, before);
    std::getline(file, after);
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(after, before);
}

}  // namespace
