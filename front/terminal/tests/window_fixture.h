/* What the window tests share: a fixture that runs each test twice, once
 * with windows whose rows come from one block and once with one block per
 * row (the row block's request made to fail), on a 24 x 80 screen with no
 * capabilities; and helpers that fill windows from text and read them back.
 * Rows of cell flags are written as digits, one per cell. */
#ifndef FRONT_TERMINAL_TESTS_WINDOW_FIXTURE_H
#define FRONT_TERMINAL_TESTS_WINDOW_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <portlayer/me.h>

#include "fe_terminal.h"

namespace window_test {

enum class RowLayout { one_block, per_row };

inline std::string layout_name(const testing::TestParamInfo<RowLayout> &info)
{
    return info.param == RowLayout::one_block ? "OneBlock" : "PerRow";
}

using Rows = std::vector<std::string>;

inline Rows text_of(const TDWINDOW *window)
{
    Rows rows;
    for (int32_t row = 0; row < window->lines; ++row)
        rows.emplace_back(window->text[row], static_cast<std::size_t>(window->columns));
    return rows;
}

inline Rows flags_of(const TDWINDOW *window)
{
    Rows rows;
    for (int32_t row = 0; row < window->lines; ++row) {
        std::string digits;
        for (int32_t column = 0; column < window->columns; ++column)
            digits += static_cast<char>('0' + window->cell_flags[row][column]);
        rows.push_back(digits);
    }
    return rows;
}

/* Each row's change range as "first-last", "-" when unchanged. */
inline Rows ranges_of(const TDWINDOW *window)
{
    Rows rows;
    for (int32_t row = 0; row < window->lines; ++row)
        rows.push_back(window->first_changed[row] < 0
                           ? std::string("-")
                           : std::to_string(window->first_changed[row]) + "-" +
                                 std::to_string(window->last_changed[row]));
    return rows;
}

inline void unchange(TDWINDOW *window)
{
    for (int32_t row = 0; row < window->lines; ++row)
        window->first_changed[row] = window->last_changed[row] = -1;
}

/* Blocks the portability layer holds under no tag. */
inline int32_t untagged_blocks() { return MErequestSizesForTest(0, nullptr, 0); }

class WindowTest : public testing::TestWithParam<RowLayout> {
protected:
    void SetUp() override
    {
        saved_ = Globals::now();
        ZRLINES = 24;
        ZRCOLS = 80;
        ZRNONL = 0;
        tdprform = 0;
        ZRTDflu_firstlineused = 0;
        for (char **capability : capabilities())
            *capability = absent_;
        ZRtempwin = TDtmpwin(ZRtempwin, 24, 80);
        ASSERT_NE(ZRtempwin, nullptr);
    }

    void TearDown() override
    {
        for (auto at = made_.rbegin(); at != made_.rend(); ++at)
            TDdelwin(*at);
        saved_.restore();
    }

    /* A new window in the layout of the run, deleted at the end. */
    TDWINDOW *make(int32_t lines, int32_t columns, int32_t begin_row = 0, int32_t begin_column = 0)
    {
        if (GetParam() == RowLayout::per_row)
            MEfailRequestForTest(3);   // after the record and its arrays
        TDWINDOW *window = TDnewwin(lines, columns, begin_row, begin_column);
        MEfailRequestForTest(0);
        if (window != nullptr) {
            expect_layout(window);
            made_.push_back(window);
        }
        return window;
    }

    /* A window holding the given rows, with the given flag digits, all rows
     * unchanged and the cursor at `row`, `column`. */
    TDWINDOW *holding(const Rows &rows, const Rows &flags = {}, int32_t row = 0, int32_t column = 0)
    {
        TDWINDOW *window = make(static_cast<int32_t>(rows.size()), static_cast<int32_t>(rows[0].size()));
        if (window == nullptr)
            return nullptr;
        fill(window, rows, flags);
        window->cursor_row = row;
        window->cursor_column = column;
        return window;
    }

    static void fill(TDWINDOW *window, const Rows &rows, const Rows &flags = {})
    {
        for (int32_t row = 0; row < window->lines && row < static_cast<int32_t>(rows.size()); ++row)
            for (int32_t column = 0; column < window->columns; ++column) {
                window->text[row][column] = rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
                window->cell_flags[row][column] =
                    row < static_cast<int32_t>(flags.size())
                        ? static_cast<unsigned char>(flags[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] - '0')
                        : 0;
            }
        unchange(window);
    }

    /* Marks a window as deleted by the test itself. */
    void forget(TDWINDOW *window) { std::erase(made_, window); }

    /* Keeps a window the test made another way for deletion at the end. */
    TDWINDOW *keep(TDWINDOW *window)
    {
        if (window != nullptr)
            made_.push_back(window);
        return window;
    }

    /* Writable capability strings for tests to point the globals at. */
    char present_[2] = "x";

private:
    static std::vector<char **> capabilities()
    {
        return {&ZRRV, &ZRBL, &ZRUS, &ZRBO, &ZRYA, &ZRLD, &ZRQA, &ZRQB, &ZRQC, &ZRQD, &ZRQE,
                &ZRQF, &ZRQG, &ZRQH, &ZRQI, &ZRQJ, &ZRQK};
    }

    void expect_layout(const TDWINDOW *window) const
    {
        for (int32_t row = 1; row < window->lines; ++row)
            EXPECT_EQ(window->storage[row] != nullptr, GetParam() == RowLayout::per_row) << "row " << row;
        EXPECT_NE(window->storage[0], nullptr);
    }

    struct Globals {
        int32_t lines, columns, nonl, plain, first_line;
        std::vector<char *> strings;
        static Globals now()
        {
            Globals globals{ZRLINES, ZRCOLS, ZRNONL, tdprform, ZRTDflu_firstlineused, {}};
            for (char **capability : capabilities())
                globals.strings.push_back(*capability);
            return globals;
        }
        void restore() const
        {
            ZRLINES = lines;
            ZRCOLS = columns;
            ZRNONL = nonl;
            tdprform = plain;
            ZRTDflu_firstlineused = first_line;
            const std::vector<char **> all = capabilities();
            for (std::size_t i = 0; i < all.size(); ++i)
                *all[i] = strings[i];
        }
    };

    char absent_[1] = "";
    Globals saved_{};
    std::vector<TDWINDOW *> made_;
};

}  // namespace window_test

#define INSTANTIATE_ROW_LAYOUTS(suite)                                                            \
    INSTANTIATE_TEST_SUITE_P(RowLayouts, suite,                                                   \
                             testing::Values(window_test::RowLayout::one_block,                   \
                                             window_test::RowLayout::per_row),                    \
                             window_test::layout_name)

#endif
