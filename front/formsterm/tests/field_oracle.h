// The check the field editing tests make after each refresh: an
// independent emulator fed every byte the terminal was sent shows the
// field window's cells as the screen image holds them, with the cursor
// where the driver believes it is.
#ifndef FRONT_FORMSTERM_TESTS_FIELD_ORACLE_H
#define FRONT_FORMSTERM_TESTS_FIELD_ORACLE_H

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "fe_screen.h"
#include "screen_fixture.h"
#include "screen_oracle.h"

class FieldOracle {
public:
    // Watches the terminal from the bytes after `from`.
    explicit FieldOracle(std::size_t from) : oracle_(ZRLINES, ZRCOLS), fed_(from) {}

    // Feeds what was sent since the last check (`sent`, every byte so far)
    // and compares the window's cells and the cursor.
    void check(const std::string &sent, const TDWINDOW *window)
    {
        oracle_.feed(std::string_view(sent).substr(fed_));
        fed_ = sent.size();
        if (window == nullptr)
            return;
        std::string found;
        for (int32_t row = 0; row < window->lines; ++row)
            for (int32_t column = 0; column < window->columns; ++column) {
                const int32_t at_row = window->begin_row + row;
                const int32_t at_column = window->begin_column + column;
                if (!screen_test::shows(oracle_.cell(at_row, at_column), ZRcurscr->text[at_row][at_column],
                                        ZRcurscr->attributes[at_row][at_column]))
                    found += std::to_string(at_row) + "," + std::to_string(at_column) + " ";
            }
        EXPECT_EQ(found, "") << "the terminal does not show the field window";
        EXPECT_EQ(oracle_.cursor(), (ScreenOracle::Position{ZRly, ZRlx}));
    }

private:
    ScreenOracle oracle_;
    std::size_t fed_;
};

#endif
