// The message line and pictures of windows: a message shows on the bottom
// line in the message attribute, what does not fit cut off and the last
// column never written; a dump frames a window's rows, marking the cursor
// cell, into the test output when there is one; a print shows line drawing
// as plain characters under a time-stamped header.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <string>

#include <portlayer/tm.h>

#include "screen_fixture.h"

namespace {

using screen_test::ScreenTest;
using terminal_test::ScopedVariable;

// What was written to a scratch stream.
class Stream {
public:
    // An anonymous temporary file, which the system removes once it is closed. tmpfile returns
    // null on failure, hence the check in the destructor.
    Stream() : file_(std::tmpfile()) {}
    ~Stream()
    {
        if (file_ != nullptr)
            std::fclose(file_);
    }
    // A copy would close the same FILE a second time.
    Stream(const Stream &) = delete;
    Stream &operator=(const Stream &) = delete;

    FILE *file() const { return file_; }
    std::string text() const
    {
        // Output must be flushed before the same stream is read. Rewinding first means the whole
        // content is returned on each call.
        std::fflush(file_);
        std::string bytes;
        std::rewind(file_);
        // An int, so that a byte 0xFF stays distinct from EOF.
        for (int c = std::fgetc(file_); c != EOF; c = std::fgetc(file_))
            bytes += static_cast<char>(c);
        return bytes;
    }

private:
    FILE *file_;
};

class MessageLine : public ScreenTest {};

TEST_F(MessageLine, AMessageShowsWhatFitsOnTheBottomLine)
{
    ASSERT_TRUE(open("zr-xterm"));
    const std::string long_text(100, 'm');
    struct Case {
        std::string text;
        int32_t attribute;
        std::string shown;
    };
    // Each picture is 79 cells wide on a row of 80: "Saved." is 6 characters plus 73 blanks. The
    // cases run in turn on one screen, so the empty message also has to wipe out the 79 characters
    // left by the one before.
    const Case cases[] = {
        {"Saved.", 0, "Saved." + std::string(73, ' ')},
        {long_text, TD_ATTR_REVERSE, std::string(79, 'm')},
        {"", TD_ATTR_BOLD, std::string(79, ' ')},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ZRTDssaSetStdmsgAttr(c.attribute), c.attribute);
        EXPECT_EQ(TDwinmsg(c.text.c_str()), 0);
        EXPECT_EQ(differences(), "") << c.text;
        EXPECT_EQ(oracle().row(23), c.shown + " ") << c.text;
        // The first and the last cell a message may fill; the attribute has to reach both.
        for (int32_t column : {0, 78})
            EXPECT_EQ(oracle().cell(23, column).reverse, c.attribute == TD_ATTR_REVERSE) << column;
        EXPECT_EQ(oracle().cell(23, 0).bold, c.attribute == TD_ATTR_BOLD);
        EXPECT_FALSE(oracle().cell(23, 79).reverse);
    }
    ZRTDssaSetStdmsgAttr(0);
}

TEST_F(MessageLine, ADumpFramesTheRowsAndMarksTheCursor)
{
    TDWINDOW *window = keep(TDnewwin(2, 3, 0, 0));
    ASSERT_NE(window, nullptr);
    TDmvstrwadd(window, 0, 0, const_cast<char *>("abc"));
    TDmvstrwadd(window, 1, 0, const_cast<char *>("def"));
    const std::string frame = "##\n_____\n";
    const std::string end = "_____\n@@\n";
    struct Case {
        int32_t begin_row, begin_column, cursor_row, cursor_column, mark;
        std::string picture;
    };
    // A marked cell is an underscore, a backspace and then its character. The row marked is the
    // cursor row less the begin row: 1 - 1 = 0 puts the mark on "abc", while 1 - 5 lies outside
    // the window and marks nothing.
    const Case cases[] = {
        {0, 0, 1, 1, 0, frame + "|abc|\n|def|\n" + end},
        {0, 0, 1, 1, 1, frame + "|abc|\n|d_\be" "f|\n" + end},
        {1, 0, 1, 1, 1, frame + "|a_\bb" "c|\n|def|\n" + end},   // counted from the begin row
        {5, 5, 1, 1, 1, frame + "|abc|\n|def|\n" + end},
    };
    for (const Case &c : cases) {
        window->begin_row = c.begin_row;
        window->begin_column = c.begin_column;
        window->cursor_row = c.cursor_row;
        window->cursor_column = c.cursor_column;
        Stream stream;
        TDdumpwin(window, stream.file(), c.mark);
        EXPECT_EQ(stream.text(), c.picture) << c.begin_row << "," << c.begin_column << " " << c.mark;
    }

    // The test output takes it instead.
    Stream stream;
    Stream test_output;
    // This global overrides the stream passed in. It is cleared right after the dump, since
    // test_output closes its file when the test ends.
    ZRFTcommfile = test_output.file();
    TDdumpwin(window, stream.file(), 0);
    ZRFTcommfile = nullptr;
    EXPECT_EQ(stream.text(), "");
    EXPECT_EQ(test_output.text(), frame + "|abc|\n|def|\n" + end);
}

TEST_F(MessageLine, APrintShowsLinesAsPlainCharactersUnderItsTime)
{
    ASSERT_TRUE(open("zr-xterm"));
    const ScopedVariable zone("TZ", "UTC");
    // Makes the C library take up the changed TZ before any time is formatted.
    tzset();
    const SYSTIME fixed{1709647629, 0};   // 05-Mar-2024 14:07:09 Greenwich time
    TMsetClockForTest(&fixed);
    TDWINDOW *window = keep(TDnewwin(4, 40, 0, 0));
    ASSERT_NE(window, nullptr);
    // A box of 4 rows and 10 columns; the line down column 5 meets its top and bottom borders,
    // where the print shows '+'.
    TDsbox(window, 0, 4, 0, 10, '|', '-', '+', 0, 0, 1);
    TDvline(window, 0, 5, 4, 0, 0);
    TDmvstrwadd(window, 1, 12, const_cast<char *>("total"));
    TDboxfix(window);
    Stream stream;
    EXPECT_EQ(TDprnwin(window, stream.file()), '\n');
    TMsetClockForTest(nullptr);
    // The header is filled up to the window's 40 columns: 4 characters, 20 of date and time, 3
    // more, then 13 underscores.
    const std::string header = "___ 05-Mar-2024 14:07:09 __" + std::string(13, '_') + "\n";
    const std::string rows = "+----+---+                              \n"
                             "|    |   |  total                       \n"
                             "|    |   |                              \n"
                             "+----+---+                              \n";
    EXPECT_EQ(stream.text(), header + rows + std::string(40, '_') + "\n");
    // Without a window or a stream the result is 0 instead of the newline a finished print
    // returns.
    EXPECT_EQ(TDprnwin(nullptr, stream.file()), 0);
    EXPECT_EQ(TDprnwin(window, nullptr), 0);
}

}  // namespace
