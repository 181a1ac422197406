// fatalrun in a real terminal (tmux): a program whose outermost exception
// frame is the form layer's fatal-exception handler ends, on each fatal
// exception, with the terminal put back (stty -g as before) and status 1.
// With the forms not active it ends the same way;
// any other exception is passed on, here to the process's end.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "screen_files.h"
#include "tmux_session.h"

namespace {

// Runs fatalrun with $3 and $4 under a shell that writes `stty -g` into
// the file $1 before and after it and ends with fatalrun's status.
const char kMeasured[] =
    "stty -g > \"$1\"; \"$2\" \"$3\" $4; status=$?; stty -g >> \"$1\"; exit $status";

const char *const kFatal[] = {"0x10A67", "0x10A03", "0x10A04", "-1", "0x10A66", "0x10A65"};

class Fatalrun : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zrfatalrun.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory_ = pattern;
        settings_ = directory_ + "/stty";
    }

    void TearDown() override
    {
        session_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }

    void run(const char *exception, const char *mode)
    {
        session_ = std::make_unique<TmuxSession>(
            std::vector<std::string>{"/bin/sh", "-c", kMeasured, "measured", settings_, FATALRUN_PROGRAM,
                                     exception, mode},
            std::vector<std::string>{"ZR_INSTALLATION=" ZR_BUILD_ROOT});
        ASSERT_TRUE(session_->started());
    }

    std::string directory_;
    std::string settings_;
    std::unique_ptr<TmuxSession> session_;
};

TEST_F(Fatalrun, EachFatalExceptionClosesTheFormsAndFails)
{
    for (const char *exception : kFatal) {
        SCOPED_TRACE(exception);
        run(exception, "active");
        ASSERT_TRUE(session_->waitFor("fatalrun: the forms are running"));
        session_->text("x");
        const auto end = session_->waitForEnd();
        ASSERT_TRUE(end.has_value());
        EXPECT_EQ(end->status, 1);
        expect_terminal_restored(settings_);
        session_.reset();
    }
}

TEST_F(Fatalrun, WithTheFormsNotActiveTheEndIsPrinted)
{
    run("0x10A03", "inactive");
    const auto end = session_->waitForEnd();
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->status, 1);
}

// What fatalrun prints with the forms not active, and how it ends.
TEST(FatalrunOutput, TheEndAndTheExceptionArePrinted)
{
    const struct {
        const char *exception;
        const char *message;
    } cases[] = {{"0x10A67", "E_FQ000F"}, {"0x10A03", "E_FQ0010"}, {"0x10A04", "E_FQ0011"},
                 {"-1", "E_FQ0012"},      {"0x10A66", "E_FQ0013"}, {"0x10A65", "E_FQ0013"}};
    for (const auto &fatal : cases) {
        const std::string command = std::string("ZR_INSTALLATION=" ZR_BUILD_ROOT " " FATALRUN_PROGRAM " ") +
                                    fatal.exception + " inactive";
        FILE *pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string printed;
        for (int c; (c = std::fgetc(pipe)) != EOF;)
            printed += static_cast<char>(c);
        const int status = pclose(pipe);
        EXPECT_EQ(WEXITSTATUS(status), 1) << fatal.exception;
        EXPECT_EQ(printed.rfind("E_FQ000E ", 0), 0u) << printed;
        EXPECT_NE(printed.find(std::string("\n") + fatal.message + " "), std::string::npos) << printed;
    }
}

TEST_F(Fatalrun, OtherExceptionsArePassedOn)
{
    run("0x10A30", "inactive");
    const auto end = session_->waitForEnd();
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->status, 1);
}

}  // namespace
