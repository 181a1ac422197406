// A thousand seeded random sequences of single-byte adds, inserts, deletes,
// clears and moves, in both writing directions and on windows of random
// sizes, checked after every step against a plain model: a grid of
// characters and a cursor. The window's characters, cursor and results must
// equal the model's, no cell flag may appear, and every cell whose character
// changed must lie inside its row's change range (which is reset after each
// step, as a refresh would).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "terminal/tests/window_fixture.h"

namespace {

using window_test::flags_of;
using window_test::Rows;
using window_test::text_of;
using window_test::WindowTest;

// The grid the window should show. Left to right the cells read as one run,
// row after row; inserts and deletes shift that run.
struct Model {
    // Both must be at least 1, since cell() and at() index without a range check and the wrapping
    // code uses columns - 1 as a valid column.
    int32_t lines;
    int32_t columns;
    Rows rows;
    int32_t row = 0;
    int32_t column = 0;
    // Mirrors ZRNONL being 1: after a newline, add() goes on in the same column of the next row,
    // not at the row's start.
    bool keep_column_at_newline = false;

    Model(int32_t l, int32_t c) : lines(l), columns(c), rows(static_cast<std::size_t>(l), std::string(static_cast<std::size_t>(c), ' ')) {}

    std::string &at(int32_t r) { return rows[static_cast<std::size_t>(r)]; }
    char &cell(int32_t r, int32_t c) { return at(r)[static_cast<std::size_t>(c)]; }

    std::string run() const
    {
        std::string all;
        for (const std::string &r : rows)
            all += r;
        return all;
    }

    // Cuts the run back into rows, so it needs lines * columns characters; an edit must add or
    // drop one at the end to make up for what it removed or inserted.
    void set_run(const std::string &all)
    {
        for (int32_t r = 0; r < lines; ++r)
            at(r) = all.substr(static_cast<std::size_t>(r * columns), static_cast<std::size_t>(columns));
    }

    // A move to (r, c) after wrapping a column past either edge to the row
    // `past_end` or `before_start` away; false leaves the cursor.
    bool move(int32_t r, int32_t c, int32_t past_end, int32_t before_start)
    {
        // Rows are read rightward or leftward, so the same edge leads to opposite rows. With 5
        // columns, column 5 of row 2 becomes (3, 0) left to right but (1, 0) right to left.
        if (c >= columns) {
            c = 0;
            r += past_end;
        } else if (c < 0) {
            c = columns - 1;
            r += before_start;
        }
        // The row is checked only after the wrap, so a wrap can bring an outside row back in: left
        // to right, (-1, columns) ends at (0, 0).
        if (r < 0 || r >= lines || c < 0 || c >= columns)
            return false;
        row = r;
        column = c;
        return true;
    }
    bool move(int32_t r, int32_t c, bool right_to_left) { return right_to_left ? move(r, c, -1, 1) : move(r, c, 1, -1); }

    // Adds text; a failed add leaves the cursor on the row where it was last
    // stored, at that row's end.
    int32_t add(const std::string &text, bool right_to_left)
    {
        // The position runs ahead in r and c; row and column are stored only at a tab, a newline
        // or the end. On a 2 x 3 grid, "abcdef" from (0, 0) fills both rows, then fails with the
        // cursor at (0, 2), because row 0 was the last one stored.
        int32_t r = row;
        int32_t c = column;
        const int32_t start = right_to_left ? columns - 1 : 0;
        auto off_the_end = [&] {
            column = right_to_left ? 0 : columns - 1;
            return 1;
        };
        for (const char ch : text) {
            if (ch == '\t') {
                // The blanks are added by recursive calls that start from the stored cursor, so it
                // has to be brought up to date first and read back afterwards.
                row = r;
                column = c;
                // Left to right, a tab writes at least one blank: from column 8 it goes on to 16,
                // and a row that ends sooner stops it at column 0 of the next row. Right to left
                // it stops at the multiple of 8 at or below c, so column 11 gives three blanks and
                // column 8 none.
                const int32_t stop = c - c % 8;
                do {
                    if (right_to_left && column <= stop)
                        break;
                    if (add(" ", right_to_left) != 0)
                        return 1;
                } while (right_to_left || column % 8 != 0);
                r = row;
                c = column;
                continue;
            }
            if (ch == '\n') {
                // Stored before the row check below, so a newline on the last row fails with the
                // cursor on that row, after the rest of the row was blanked.
                row = r;
                column = c;
                for (int32_t k = right_to_left ? 0 : c; k <= (right_to_left ? c : columns - 1); ++k)
                    cell(r, k) = ' ';
                if (!keep_column_at_newline)
                    c = start;
                if (r + 1 >= lines)
                    return off_the_end();
                ++r;
                continue;
            }
            cell(r, c) = ch;
            c += right_to_left ? -1 : 1;
            if (c >= 0 && c < columns)
                continue;
            // A wrap at the row's edge goes to the start column even when keep_column_at_newline
            // is set; that flag matters for '\n' alone.
            c = start;
            if (r + 1 >= lines)
                return off_the_end();
            ++r;
        }
        row = r;
        column = c;
        return 0;
    }

    // Tabs and newlines become repeated inserts of blanks; other characters shift everything after
    // the cursor by one cell, and the character pushed out of the last row is lost. Returns 1 only
    // when writing left to right into the very last cell.
    int32_t insert(char ch, bool right_to_left)
    {
        // With 10 columns and the cursor at column 3, a newline inserts 7 blanks left to right,
        // which moves the old character at 3 to column 0 of the next row, and 4 blanks right to
        // left. A right-to-left tab on a multiple of 8 inserts nothing and succeeds.
        const int32_t blanks = ch == '\t'   ? (right_to_left ? column % 8 : 8 - column % 8)
                               : ch == '\n' ? (right_to_left ? column + 1 : columns - column)
                                            : -1;
        if (blanks >= 0) {
            for (int32_t i = 0; i < blanks; ++i)
                if (insert(' ', right_to_left) != 0)
                    return 1;
            return 0;
        }
        if (right_to_left) {
            std::string &first = at(row);
            char pushed = first[0];
            // Cells 0 to the cursor move one to the left and the cells right of the cursor stay: X
            // inserted at column 2 of "abcd" gives "bcXd", and the 'a' enters the row below at its
            // right edge.
            first = first.substr(1, static_cast<std::size_t>(column)) + ch + first.substr(static_cast<std::size_t>(column + 1));
            for (int32_t r = row + 1; r < lines; ++r) {
                const char next = at(r)[0];
                at(r) = at(r).substr(1) + pushed;
                pushed = next;
            }
            // The result is ignored on purpose of the model's rule: in the last row's column 0 the
            // move fails, the cursor stays and the insert still returns 0, unlike left to right.
            move(row, column - 1, true);
            return 0;
        }
        const int32_t index = row * columns + column;
        std::string all = run();
        all.insert(static_cast<std::size_t>(index), 1, ch);
        all.pop_back();
        set_run(all);
        // The character has already been put in the last cell; only the cursor cannot advance, so
        // it stays there and the result is 1.
        if (index == lines * columns - 1)
            return 1;
        row = (index + 1) / columns;
        column = (index + 1) % columns;
        return 0;
    }

    void erase_character(bool right_to_left)
    {
        if (!right_to_left) {
            std::string all = run();
            all.erase(static_cast<std::size_t>(row * columns + column), 1);
            set_run(all + ' ');
            return;
        }
        // Top to bottom, because each row takes the last character of the row below before that
        // row is shifted. Deleting at column 2 of "abcd" above "efgh" gives "habd" and " efg".
        for (int32_t r = row; r < lines; ++r) {
            const char entering = r + 1 < lines ? at(r + 1).back() : ' ';
            const int32_t through = r == row ? column : columns - 1;
            std::string &line = at(r);
            line = entering + line.substr(0, static_cast<std::size_t>(through)) + line.substr(static_cast<std::size_t>(through + 1));
        }
    }

    void clear_row(bool right_to_left)
    {
        for (int32_t k = right_to_left ? 0 : column; k <= (right_to_left ? column : columns - 1); ++k)
            cell(row, k) = ' ';
    }
};

// Drives a real window and a Model through the same random steps and compares them after each one,
// so a failure points at the single call that caused it.
class TextProperty : public WindowTest {
protected:
    // Runs one seeded sequence; false after the first step that differs.
    bool sequence(uint32_t seed)
    {
        // All choices are drawn from this one generator, so the order of the pick() calls is part
        // of what a seed means; an added or moved call changes the sequences of all seeds.
        std::mt19937 random(seed);
        auto pick = [&random](int32_t low, int32_t high) {
            return std::uniform_int_distribution<int32_t>(low, high)(random);
        };
        const int32_t lines = pick(1, 5);
        // Narrow windows make text wrap often, while about one in ten is wide enough to hold
        // several tab stops.
        const int32_t columns = pick(0, 9) == 0 ? pick(30, 36) : pick(1, 12);
        TDWINDOW *window = make(lines, columns);
        if (window == nullptr) {
            ADD_FAILURE() << "no window";
            return false;
        }
        Model model(lines, columns);
        model.keep_column_at_newline = pick(0, 1) == 1;
        ZRNONL = model.keep_column_at_newline ? 1 : 0;
        const std::string letters = "abcxyz";

        bool same = true;
        for (int step = 0; same && step < 40; ++step) {
            const bool right_to_left = pick(0, 1) == 1;
            const Rows before = text_of(window);
            int32_t got = 0;
            int32_t expected = 0;
            std::string what;
            // Adds and inserts each take two of the nine equally likely numbers, the other
            // operations one. Operations that leave `expected` alone must return 0.
            switch (pick(0, 8)) {
            case 0:
            case 1: {
                std::string text;
                for (int32_t i = pick(0, 6); i > 0; --i) {
                    const int32_t kind = pick(0, 11);
                    text += kind == 0 ? '\t' : kind == 1 ? '\n' : letters[static_cast<std::size_t>(pick(0, 5))];
                }
                what = "add \"" + text + "\"";
                std::vector<char> bytes(text.begin(), text.end());
                bytes.push_back('\0');
                got = right_to_left ? TDraddstr(window, bytes.data()) : TDaddstr(window, bytes.data());
                expected = model.add(text, right_to_left);
                break;
            }
            case 2:
            case 3: {
                const int32_t kind = pick(0, 7);
                char character[2] = {kind == 0 ? '\t' : kind == 1 ? '\n' : letters[static_cast<std::size_t>(pick(0, 5))], '\0'};
                what = std::string("insert ") + (character[0] == '\t' ? "tab" : character[0] == '\n' ? "newline" : character);
                got = right_to_left ? TDrinsstr(window, character) : TDinsstr(window, character);
                expected = model.insert(character[0], right_to_left);
                break;
            }
            case 4:
                what = "delete";
                got = right_to_left ? TDrdelch(window) : TDdelch(window);
                model.erase_character(right_to_left);
                break;
            case 5:
                what = "clear to the row end";
                got = right_to_left ? TDrclreol(window) : TDclreol(window);
                model.clear_row(right_to_left);
                break;
            case 6:
                if (pick(0, 3) == 0) {
                    what = "clear to the bottom";
                    got = TDclrbot(window, right_to_left ? 1 : 0);
                    // The cursor is moved last, since the row clear and the loop below both start
                    // from its old place.
                    model.clear_row(right_to_left);
                    for (int32_t r = model.row + 1; r < lines; ++r)
                        model.at(r) = std::string(static_cast<std::size_t>(columns), ' ');
                    model.row = 0;
                    model.column = right_to_left ? columns - 1 : 0;
                } else {
                    what = "erase";
                    got = TDerase(window);
                    // A new model puts the cursor at (0, 0) in either direction, unlike the clear
                    // to the bottom, and loses the newline setting, which is therefore taken back
                    // from ZRNONL.
                    model = Model(lines, columns);
                    model.keep_column_at_newline = ZRNONL == 1;
                }
                break;
            case 7: {
                // One beyond each edge is included, so that failing rows and wrapping columns both
                // come up.
                const int32_t r = pick(-1, lines);
                const int32_t c = pick(-1, columns);
                what = "move to " + std::to_string(r) + "," + std::to_string(c);
                got = right_to_left ? TDrmove(window, r, c) : TDmove(window, r, c);
                expected = model.move(r, c, right_to_left) ? 0 : 1;
                break;
            }
            default: {
                const int32_t direction = pick(1, 4);
                const int32_t n = pick(0, std::max(lines, columns));
                what = "cursor " + std::to_string(direction) + " by " + std::to_string(n);
                got = TDmvcrsr(direction, window, n, right_to_left ? 1 : 0);
                bool moved = false;
                // Directions 1 and 2 are up and down and keep the column, so no wrap happens; 3
                // and 4 are left and right. Those are cut to one cell past the edge: from column
                // 2, left by 9 counts as 3 and wraps to the last column of the neighbouring row.
                if (direction <= 2)
                    moved = model.move(model.row + (direction == 1 ? -n : n), model.column, 1, -1);
                else if (direction == 3)
                    moved = model.move(model.row, model.column - std::min(n, model.column + 1), right_to_left);
                else
                    moved = model.move(model.row, model.column + std::min(n, columns - model.column), right_to_left);
                expected = moved ? 0 : 1;
                break;
            }
            }

            // Placed after the switch because `what` is filled in there; it labels the failures of
            // the checks below until the step ends.
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << lines << " x " << columns << ", step "
                                            << step << ": " << what << (right_to_left ? " right to left" : ""));
            const Rows after = text_of(window);
            EXPECT_EQ(got, expected);
            EXPECT_EQ(after, model.rows);
            EXPECT_EQ(window->cursor_row, model.row);
            EXPECT_EQ(window->cursor_column, model.column);
            EXPECT_EQ(flags_of(window), Rows(static_cast<std::size_t>(lines), std::string(static_cast<std::size_t>(columns), '0')));
            for (int32_t r = 0; r < lines; ++r)
                for (int32_t c = 0; c < columns; ++c) {
                    const auto y = static_cast<std::size_t>(r);
                    const auto x = static_cast<std::size_t>(c);
                    // Cells that were rewritten with the same character are not held against the
                    // range, and a range wider than the change passes.
                    if (before[y][x] == after[y][x])
                        continue;
                    EXPECT_TRUE(window->first_changed[r] >= 0 && window->first_changed[r] <= c &&
                                c <= window->last_changed[r])
                        << "cell " << r << "," << c << " changed outside its row's range";
                }
            same = !HasFailure();
            // Without this reset, ranges left by earlier steps could cover a cell that the current
            // step failed to record.
            window_test::unchange(window);
        }
        forget(window);
        TDdelwin(window);
        return same;
    }
};
INSTANTIATE_ROW_LAYOUTS(TextProperty);

TEST_P(TextProperty, RandomEditsMatchAPlainModel)
{
    // Stops at the first failing seed, whose number is in the trace and can be run alone to repeat
    // it.
    for (uint32_t seed = 1; seed <= 1000; ++seed)
        if (!sequence(seed))
            return;
}

}  // namespace
