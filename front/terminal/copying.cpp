// Copying between windows and reading a window's characters back as text,
// in either writing direction; none of these marks changes. Copies take only
// the rows and columns both windows have.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>

#include <portlayer/st.h>

#include "terminal/cells.h"

namespace {

// Copies rectangles of cells between windows row by row and flattens a window into a C string.
// TDoverwrite and TDoverlay reach copy_run with attributes, TDtwincpy without them. copy_run
// checks nothing, so its callers first clip rows and width to both windows; a negative width would
// turn into a huge byte count. Its memmove calls allow source and target runs to overlap. The
// string readers need a buffer with one byte a cell plus the terminator.
void copy_run(const TDWINDOW *source, int32_t source_row, int32_t source_column, TDWINDOW *target,
              int32_t target_row, int32_t target_column, int32_t width, bool with_attributes)
{
    const auto bytes = static_cast<std::size_t>(width);
    std::memmove(target->text[target_row] + target_column, source->text[source_row] + source_column, bytes);
    std::memmove(target->cell_flags[target_row] + target_column,
                 source->cell_flags[source_row] + source_column, bytes);
    if (with_attributes)
        std::memmove(target->attributes[target_row] + target_column,
                     source->attributes[source_row] + source_column, bytes);
}

}  // namespace

extern "C" {

int32_t TDoverwrite(TDWINDOW *source, TDWINDOW *target)
{
    if (source == nullptr || target == nullptr)
        return 1;
    TDoverlay(source, 0, 0, target, 0, 0);
    return 0;
}

int32_t TDoverlay(TDWINDOW *source, int32_t source_row, int32_t source_column, TDWINDOW *target,
                  int32_t target_row, int32_t target_column)
{
    if (source == nullptr || target == nullptr || !td::inside(source, source_row, source_column) ||
        !td::inside(target, target_row, target_column))
        return 0;
    // The height is what remains below both start rows. With two 24-line windows, source row 20
    // and target row 5, it is min(24, 24, 4, 19) = 4, which is also the result returned.
    const int32_t rows = std::min({source->lines, target->lines, source->lines - source_row,
                                   target->lines - target_row});
    const int32_t width = std::min({source->columns, target->columns, source->columns - source_column,
                                    target->columns - target_column});
    for (int32_t row = 0; row < rows; ++row)
        copy_run(source, source_row + row, source_column, target, target_row + row, target_column, width,
                 true);
    return rows;
}

int32_t TDtwincpy(TDWINDOW *source, TDWINDOW *target, int32_t row, int32_t n)
{
    if (source == nullptr || target == nullptr || row < 0 || n < 0)
        return 1;
    const int32_t last = std::min(source->lines, target->lines) - 1;
    const int32_t width = std::min(source->columns, target->columns);
    // The distance from row is compared with n, because row + n could overflow for a large n. A
    // row past the shorter window copies nothing and still returns 0.
    for (int32_t at = row; at <= last && at - row < n; ++at)
        copy_run(source, at, 0, target, at, 0, width, false);
    return 0;
}

void TDwin_str(TDWINDOW *window, char *buffer, int32_t trim)
{
    if (buffer == nullptr)
        return;
    char *out = buffer;
    // Rows follow one another with no separator. A null window skips the loop and leaves an empty
    // string.
    for (int32_t row = 0; window != nullptr && row < window->lines; ++row)
        for (int32_t column = 0; column < window->columns; ++column)
            if (!td::is_pad(window, row, column))
                *out++ = window->text[row][column];
    *out = '\0';
    if (trim != 0)
        ZRSTtrmwhite(buffer);
}

void TDwin_rstr(TDWINDOW *window, char *buffer, int32_t trim)
{
    if (buffer == nullptr)
        return;
    char *out = buffer;
    // Only the columns are reversed; rows still run from top to bottom. Pad cells are kept here,
    // unlike in TDwin_str.
    for (int32_t row = 0; window != nullptr && row < window->lines; ++row)
        for (int32_t column = window->columns - 1; column >= 0; --column)
            *out++ = window->text[row][column];
    *out = '\0';
    if (trim != 0)
        ZRSTtrmwhite(buffer);
}

void TDfill(int32_t n, char byte, char *buffer)
{
    constexpr int32_t kPiece = 65535;
    // Filling 70000 bytes takes two pieces, 65535 and 4465. A null buffer or an n below 1 writes
    // nothing.
    for (int32_t done = 0; buffer != nullptr && done < n;) {
        const int32_t piece = std::min(n - done, kPiece);
        std::memset(buffer + done, static_cast<unsigned char>(byte), static_cast<std::size_t>(piece));
        done += piece;
    }
}

char *ZRTDgbGetBegin(char **rows, int32_t n)
{
    if (rows == nullptr || n < 1)
        return nullptr;
    // Picks the lowest address among the row pointers. std::less orders pointers into separate
    // arrays, which a plain < does not guarantee.
    return *std::min_element(rows, rows + n, std::less<char *>());
}

}
