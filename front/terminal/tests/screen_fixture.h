// What the tests of the refresh share: a terminal set up on the fake
// terminal, an independent emulator (the screen oracle) fed every byte the
// terminal was sent, and the check made after every refresh: the oracle
// shows the screen image cell for cell (character, video attributes, the
// line-drawing set) with the cursor where the driver believes it is, and
// the bottom-right cell was never written.
#ifndef FRONT_TERMINAL_TESTS_SCREEN_FIXTURE_H
#define FRONT_TERMINAL_TESTS_SCREEN_FIXTURE_H

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <portlayer/te.h>

#include "fe_screen.h"
#include "screen_oracle.h"
#include "terminal_fixture.h"

namespace screen_test {

// The letters of the line-drawing set that draw lines, corners, tees and
// the cross: what the forms draw with.
inline bool box_letter(char character)
{
    return std::string_view("jklmnqtuvwx").find(character) != std::string_view::npos;
}

// Whether the oracle's cell shows `character` in `attribute`. The set's
// other symbols (from '`' to '~') show as their letter or as '?' (a symbol
// the oracle has no letter for), in the set or not.
inline bool shows(const ScreenOracle::Cell &shown, char character, unsigned char attribute)
{
    const bool in_set = (attribute & TD_ATTR_LINE_DRAWING) != 0;
    if (in_set && !box_letter(character) && character >= '`' && character <= '~')
        return shown.character == character || shown.character == '?';
    return shown.character == character && shown.line_drawing == (in_set && box_letter(character));
}

// A window's rows as text.
inline std::vector<std::string> rows_of(const TDWINDOW *window)
{
    std::vector<std::string> rows;
    for (int32_t row = 0; row < window->lines; ++row)
        rows.emplace_back(window->text[row], static_cast<std::size_t>(window->columns));
    return rows;
}

class ScreenTest : public terminal_test::TerminalTest {
protected:
    void TearDown() override
    {
        for (auto at = made_.rbegin(); at != made_.rend(); ++at)
            TDdelwin(*at);
        made_.clear();
        TerminalTest::TearDown();
    }

    // Sets the terminal up and starts the oracle on what it was sent.
    bool open(const char *type, bool fixture = false)
    {
        fed_ = taken_ = sent().size();
        if (!set_up(type, fixture))
            return false;
        oracle_ = std::make_unique<ScreenOracle>(ZRLINES, ZRCOLS);
        feed();
        oracle_->watch(ZRLINES - 1, ZRCOLS - 1);
        return true;
    }

    // A window deleted at the end of the test.
    TDWINDOW *window(int32_t lines, int32_t columns, int32_t begin_row, int32_t begin_column)
    {
        TDWINDOW *made = TDnewwin(lines, columns, begin_row, begin_column);
        if (made != nullptr)
            made_.push_back(made);
        return made;
    }
    TDWINDOW *keep(TDWINDOW *made)
    {
        if (made != nullptr)
            made_.push_back(made);
        return made;
    }

    // A window of `lines` rows over the screen's width, each row's text
    // "row NN" and its number, as tall forms are; the cursor at 0,0.
    TDWINDOW *tall_form(int32_t lines)
    {
        TDWINDOW *form = window(lines, ZRCOLS, 0, 0);
        for (int32_t row = 0; form != nullptr && row < lines; ++row)
            TDmvwprintw(form, row, 0, "row %02d %s|", row, std::string(static_cast<std::size_t>(row % 50), '.').c_str());
        if (form != nullptr)
            TDmove(form, 0, 0);
        return form;
    }

    // The bytes sent since the last call (and since the terminal was opened
    // for the first).
    std::string fresh()
    {
        const std::string all = sent();
        const std::string bytes = all.substr(taken_);
        taken_ = all.size();
        return bytes;
    }

    // Feeds the oracle what the terminal was sent since it was last fed.
    void feed()
    {
        const std::string all = sent();
        oracle_->feed(std::string_view(all).substr(fed_));
        fed_ = all.size();
    }

    // The oracle, fed all, against the screen image; a text of every
    // difference, empty when there is none.
    std::string differences()
    {
        feed();
        std::string found;
        const TDWINDOW *screen = ZRcurscr;
        for (int32_t row = 0; row < ZRLINES; ++row)
            for (int32_t column = 0; column < ZRCOLS; ++column) {
                const char character = screen->text[row][column];
                const unsigned char attribute = screen->attributes[row][column];
                const ScreenOracle::Cell shown = oracle_->cell(row, column);
                if (!shows(shown, character, attribute) ||
                    shown.bold != ((attribute & TD_ATTR_BOLD) != 0) ||
                    shown.underline != ((attribute & TD_ATTR_UNDERLINE) != 0) ||
                    shown.blink != ((attribute & TD_ATTR_BLINK) != 0) ||
                    shown.reverse != ((attribute & TD_ATTR_REVERSE) != 0)) {
                    found += "cell " + std::to_string(row) + "," + std::to_string(column) + ": image '" +
                             std::string(1, character) + "' " + std::to_string(attribute) + ", shown '" +
                             std::string(1, shown.character) + "'" + (shown.line_drawing ? " line" : "") +
                             (shown.reverse ? " reverse" : "") + (shown.bold ? " bold" : "") + "\n";
                    if (found.size() > 2000)
                        return found;
                }
            }
        const ScreenOracle::Position cursor = oracle_->cursor();
        if (cursor != ScreenOracle::Position{ZRly, ZRlx})
            found += "cursor shown at " + std::to_string(cursor.row) + "," + std::to_string(cursor.column) +
                     ", believed at " + std::to_string(ZRly) + "," + std::to_string(ZRlx) + "\n";
        const ScreenOracle::Position image{screen->begin_row + screen->cursor_row,
                                           screen->begin_column + screen->cursor_column};
        if (image != ScreenOracle::Position{ZRly, ZRlx})
            found += "the screen image's cursor at " + std::to_string(image.row) + "," +
                     std::to_string(image.column) + "\n";
        if (oracle_->written_at_watched() != 0)
            found += "the bottom-right cell was written\n";
        return found;
    }

    // Refreshes and checks; the refresh's result.
    int32_t refresh(TDWINDOW *refreshed)
    {
        const int32_t result = TDrefresh(refreshed);
        EXPECT_EQ(differences(), "");
        return result;
    }

    const ScreenOracle &oracle() const { return *oracle_; }

    // Sends of the terminal so far (TEflush calls).
    static int32_t flushes() { return TEflushPointsForTest(nullptr, 0); }

private:
    std::unique_ptr<ScreenOracle> oracle_;
    std::size_t fed_ = 0;
    std::size_t taken_ = 0;
    std::vector<TDWINDOW *> made_;
};

// How many times `part` occurs in `bytes`.
inline std::size_t count_of(const std::string &bytes, const std::string &part)
{
    std::size_t count = 0;
    for (std::size_t at = bytes.find(part); at != std::string::npos; at = bytes.find(part, at + part.size()))
        ++count;
    return count;
}

}  // namespace screen_test

#endif
