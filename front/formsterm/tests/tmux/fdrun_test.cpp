// fdrun in a real terminal (tmux), tried as a new user would: the order
// form from a "6.1" form image file shows with its default price; letters
// in the integer quantity are refused with the conversion error and the
// cursor stays; a good quantity updates the derived total. In a query
// ">5" typed into the quantity and the menu key show the qualification,
// and the next query display shows the last query again. A file of
// another version is refused before the terminal is touched. Each step's
// screen is a golden capture.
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

// Runs fdrun with $3 to $5 under a shell that writes `stty -g` into the
// file $1 before and after it and ends with fdrun's status.
const char kMeasured[] = "stty -g > \"$1\"; \"$2\" \"$3\" \"$4\" $5; status=$?; stty -g >> \"$1\"; exit $status";

class Fdrun : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zrfdrun.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory_ = pattern;
        ASSERT_EQ(std::system((std::string(ORDERFORM_PROGRAM) + " " + file("order.frm")).c_str()), 0);
        ASSERT_EQ(std::system((std::string(ORDERFORM_PROGRAM) + " " + file("newer.frm") + " 7.0").c_str()), 0);
    }

    void TearDown() override
    {
        session_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }

    std::string file(const std::string &name) const { return directory_ + "/" + name; }

    void run(const std::string &image, const std::string &mode = "")
    {
        session_ = std::make_unique<TmuxSession>(
            std::vector<std::string>{"/bin/sh", "-c", kMeasured, "measured", file("stty"), FDRUN_PROGRAM,
                                     file(image), "order", mode},
            std::vector<std::string>{"ZR_INSTALLATION=" ZR_BUILD_ROOT});
        ASSERT_TRUE(session_->started());
    }

    // The screen against the golden capture `name`.
    void expect_golden(const std::string &name)
    {
        ::expect_golden(session_->screen(), std::string(FDRUN_GOLDEN_DIR) + "/fdrun_" + name + ".txt");
    }

    std::string cursor()
    {
        return session_->tmux({"display-message", "-p", "-t", "zr", "#{cursor_x},#{cursor_y}"});
    }

    std::string directory_;
    std::unique_ptr<TmuxSession> session_;
};

TEST_F(Fdrun, TheOrderFormChecksAndDerivesItsFields)
{
    run("order.frm");
    ASSERT_TRUE(session_->waitFor("Price:    2.50"));
    expect_golden("shown");

    session_->text("abc");
    session_->keys({"Tab"});
    ASSERT_TRUE(session_->waitFor("the value is not an integer"));
    expect_golden("not_integer");
    session_->keys({"Enter"});
    ASSERT_TRUE(session_->waitFor("Quantity: abc"));
    EXPECT_EQ(cursor(), "12,2\n");

    session_->text("4  ");
    session_->keys({"Tab"});
    ASSERT_TRUE(session_->waitFor("Total:         10.00"));
    expect_golden("derived");

    session_->keys({"F1"});
    ASSERT_TRUE(session_->waitFor("Again  Quit"));
    session_->text("q");
    session_->keys({"Enter"});
    const auto end = session_->waitForEnd();
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->status, 0);
}

TEST_F(Fdrun, AQueryShowsItsQualificationAndComesBackAsTheLastQuery)
{
    run("order.frm", "query");
    ASSERT_TRUE(session_->waitFor("Quantity:"));
    session_->text(">5");
    session_->keys({"F1"});
    ASSERT_TRUE(session_->waitFor("t.qty > 5"));
    expect_golden("qualification");
    session_->keys({"Enter"});
    ASSERT_TRUE(session_->waitFor("Again  Quit"));

    // The next query display starts from the last query.
    session_->text("a");
    session_->keys({"Enter"});
    ASSERT_TRUE(session_->waitFor("Quantity: >5"));
    expect_golden("last_query");
    session_->keys({"F1"});
    ASSERT_TRUE(session_->waitFor("t.qty > 5"));
}

TEST_F(Fdrun, AFileOfAnotherVersionIsRefusedAndTheTerminalIsLeftAlone)
{
    run("newer.frm");
    const auto end = session_->waitForEnd();
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->status, 1);
    // The loader's error (E_FI0015, which tmux may show from its second
    // line on), then fdrun's own line.
    ASSERT_TRUE(session_->waitFor("cannot be had from"));
    EXPECT_NE(session_->screen().find("'7.0'; version '6.1' is expected."), std::string::npos) << session_->screen();
    expect_terminal_restored(file("stty"));
}

}  // namespace
