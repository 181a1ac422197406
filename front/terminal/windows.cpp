// Window records of the terminal driver: creating windows and sub-windows,
// their per-row arrays and row memory, growing them, the scratch window and
// the form window set, and deleting them.
//
// The six per-row arrays of a window (text, attributes, flags and storage
// pointers, first and last changed columns) live in one block that starts
// with the number of rows it has room for, so that a record handed back for
// reuse is checked against its room. A window's rows come from one block of
// lines x columns x 3 bytes (all text rows, then all attribute rows, then
// all flag rows) recorded in the storage slot of its first row, or, when
// that block cannot be had, from one block of 3 x columns bytes per row
// (text, attributes, flags) recorded in that row's slot. All memory is
// requested under no tag and released block by block.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include <portlayer/me.h>

#include "terminal/cells.h"

namespace {

// Room at the start of an arrays block for the number of rows it holds.
constexpr std::size_t kArraysHeader = alignof(std::max_align_t);

// The bytes per row of the six arrays.
constexpr std::size_t kArraysPerRow =
    sizeof(char *) + 2 * sizeof(unsigned char *) + sizeof(void *) + 2 * sizeof(int32_t);

unsigned char *arrays_block(const TDWINDOW *window)
{
    return reinterpret_cast<unsigned char *>(window->text) - kArraysHeader;
}

int32_t room_of(const TDWINDOW *window)
{
    int32_t rows = 0;
    std::memcpy(&rows, arrays_block(window), sizeof rows);
    return rows;
}

// A window's per-row arrays as one value, to swap them in and out.
struct RowArrays {
    char **text;
    unsigned char **attributes;
    unsigned char **cell_flags;
    void **storage;
    int32_t *first_changed;
    int32_t *last_changed;
};

RowArrays arrays_of(const TDWINDOW *window)
{
    return {window->text,    window->attributes,    window->cell_flags,
            window->storage, window->first_changed, window->last_changed};
}

void install(TDWINDOW *window, const RowArrays &arrays)
{
    window->text = arrays.text;
    window->attributes = arrays.attributes;
    window->cell_flags = arrays.cell_flags;
    window->storage = arrays.storage;
    window->first_changed = arrays.first_changed;
    window->last_changed = arrays.last_changed;
}

// Arrays for `rows` rows with null pointers and unchanged rows; false when
// memory runs out.
bool new_arrays(int32_t rows, RowArrays &arrays)
{
    if (rows < 1)
        return false;
    const uint64_t size = kArraysHeader + uint64_t{static_cast<uint32_t>(rows)} * kArraysPerRow;
    if (size > UINT32_MAX)
        return false;
    auto *block = static_cast<unsigned char *>(ZRMEreqmem(0, static_cast<uint32_t>(size), 1, nullptr));
    if (block == nullptr)
        return false;
    std::memcpy(block, &rows, sizeof rows);
    unsigned char *at = block + kArraysHeader;
    const auto count = static_cast<std::size_t>(rows);
    auto take = [&at, count](auto *&array) {
        array = reinterpret_cast<std::remove_reference_t<decltype(array)>>(at);
        at += count * sizeof *array;
    };
    take(arrays.text);
    take(arrays.attributes);
    take(arrays.cell_flags);
    take(arrays.storage);
    take(arrays.first_changed);
    take(arrays.last_changed);
    std::fill_n(arrays.first_changed, count, -1);
    std::fill_n(arrays.last_changed, count, -1);
    return true;
}

void release_arrays(const RowArrays &arrays)
{
    MEfree(reinterpret_cast<unsigned char *>(arrays.text) - kArraysHeader);
}

void blank_row(TDWINDOW *window, int32_t row)
{
    const auto width = static_cast<std::size_t>(window->columns);
    std::memset(window->text[row], ' ', width);
    std::memset(window->attributes[row], 0, width);
    std::memset(window->cell_flags[row], 0, width);
}

// Gives the window arrays for at least `rows` rows, carrying every slot it
// had over (the change ranges only when `keep_ranges`); the old arrays are
// returned in `old` for the caller to release or put back.
bool grow_arrays(TDWINDOW *window, int32_t rows, bool keep_ranges, RowArrays &old)
{
    const int32_t had = room_of(window);
    RowArrays arrays{};
    if (!new_arrays(std::max(rows, had), arrays))
        return false;
    old = arrays_of(window);
    const auto count = static_cast<std::size_t>(had);
    std::copy_n(old.text, count, arrays.text);
    std::copy_n(old.attributes, count, arrays.attributes);
    std::copy_n(old.cell_flags, count, arrays.cell_flags);
    std::copy_n(old.storage, count, arrays.storage);
    if (keep_ranges) {
        std::copy_n(old.first_changed, count, arrays.first_changed);
        std::copy_n(old.last_changed, count, arrays.last_changed);
    }
    install(window, arrays);
    return true;
}

// The flags a window gets from its place on the screen.
uint32_t position_flags(int64_t lines, int64_t columns, int64_t begin_row, int64_t begin_column)
{
    if (begin_column + columns != ZRCOLS)
        return 0;
    uint32_t flags = TD_WIN_RIGHT_EDGE;
    if (begin_column == 0 && begin_row == 0 && lines == ZRLINES)
        flags |= TD_WIN_FULL_SCREEN;
    if (begin_row + lines == ZRLINES)
        flags |= TD_WIN_BOTTOM_LINE;
    return flags;
}

bool fits_int32(int64_t value) { return value >= INT32_MIN && value <= INT32_MAX; }

// The last scratch window TDtmpwin made, and its size.
struct Scratch {
    TDWINDOW *window = nullptr;
    int32_t lines = 0;
    int32_t columns = 0;
};
Scratch scratch;

}  // namespace

extern "C" {

int32_t ZRTD1waWinAlloc(TDWINDOW *window)
{
    if (window == nullptr)
        return 1;
    RowArrays arrays{};
    if (!new_arrays(window->lines, arrays))
        return 1;
    install(window, arrays);
    return 0;
}

int32_t ZRTD2waWinAlloc(TDWINDOW *window, int32_t first_row)
{
    if (window == nullptr || first_row < 0 || window->columns < 1)
        return 1;
    if (first_row >= window->lines)
        return 0;
    const int32_t rows = window->lines - first_row;
    const auto width = static_cast<uint64_t>(window->columns);
    const uint64_t run = uint64_t{static_cast<uint32_t>(rows)} * width;

    void *block = run * 3 <= UINT32_MAX ? ZRMEreqlng(0, static_cast<uint32_t>(run * 3), 0, nullptr)
                                        : nullptr;
    if (block != nullptr) {
        auto *bytes = static_cast<unsigned char *>(block);
        for (int32_t r = 0; r < rows; ++r) {
            const int32_t row = first_row + r;
            window->text[row] = reinterpret_cast<char *>(bytes + r * width);
            window->attributes[row] = bytes + run + r * width;
            window->cell_flags[row] = bytes + 2 * run + r * width;
            window->storage[row] = nullptr;
            blank_row(window, row);
        }
        window->storage[first_row] = block;
        return 0;
    }

    if (width * 3 > UINT32_MAX)
        return 1;
    for (int32_t row = first_row; row < window->lines; ++row) {
        auto *bytes = static_cast<unsigned char *>(ZRMEreqmem(0, static_cast<uint32_t>(width * 3), 0, nullptr));
        if (bytes == nullptr) {
            for (int32_t got = first_row; got < row; ++got) {
                MEfree(window->storage[got]);
                window->storage[got] = nullptr;
                window->text[got] = nullptr;
                window->attributes[got] = nullptr;
                window->cell_flags[got] = nullptr;
            }
            return 1;
        }
        window->text[row] = reinterpret_cast<char *>(bytes);
        window->attributes[row] = bytes + width;
        window->cell_flags[row] = bytes + 2 * width;
        window->storage[row] = bytes;
        blank_row(window, row);
    }
    return 0;
}

void ZRTD2dDelwin(TDWINDOW *window)
{
    if (window == nullptr || window->storage == nullptr)
        return;
    const int32_t rows = room_of(window);
    for (int32_t row = 0; row < rows; ++row)
        if (window->storage[row] != nullptr) {
            MEfree(window->storage[row]);
            window->storage[row] = nullptr;
        }
}

void ZRTD1dDelwin(TDWINDOW *window)
{
    if (window == nullptr || window->text == nullptr)
        return;
    release_arrays(arrays_of(window));
    install(window, RowArrays{});
}

TDWINDOW *TDmakenew(int32_t lines, int32_t columns, int32_t begin_row, int32_t begin_column)
{
    if (lines < 1 || columns < 1)
        return nullptr;
    auto *window = static_cast<TDWINDOW *>(ZRMEreqmem(0, sizeof(TDWINDOW), 1, nullptr));
    if (window == nullptr)
        return nullptr;
    window->lines = lines;
    window->columns = columns;
    window->begin_row = begin_row;
    window->begin_column = begin_column;
    window->flags = position_flags(lines, columns, begin_row, begin_column);
    window->clear = lines == ZRLINES && columns == ZRCOLS ? 1 : 0;
    window->viewport_relative = 1;
    if (ZRTD1waWinAlloc(window) != 0) {
        MEfree(window);
        return nullptr;
    }
    return window;
}

TDWINDOW *TDnewwin(int32_t lines, int32_t columns, int32_t begin_row, int32_t begin_column)
{
    const int64_t rows = lines == 0 ? int64_t{ZRLINES} - begin_row : lines;
    const int64_t width = columns == 0 ? int64_t{ZRCOLS} - begin_column : columns;
    if (!fits_int32(rows) || !fits_int32(width))
        return nullptr;
    TDWINDOW *window = TDmakenew(static_cast<int32_t>(rows), static_cast<int32_t>(width), begin_row,
                                 begin_column);
    if (window == nullptr)
        return nullptr;
    if (ZRTD2waWinAlloc(window, 0) != 0) {
        TDdelwin(window);
        return nullptr;
    }
    return window;
}

TDWINDOW *TDsubwin(TDWINDOW *parent, int32_t lines, int32_t columns, int32_t begin_row,
                   int32_t begin_column, TDWINDOW *record)
{
    if (parent == nullptr || record == parent || lines < 0 || columns < 0)
        return nullptr;
    const int64_t parent_bottom = int64_t{parent->begin_row} + parent->lines;
    const int64_t parent_right = int64_t{parent->begin_column} + parent->columns;
    if (begin_row < parent->begin_row || begin_column < parent->begin_column ||
        begin_row + int64_t{lines} > parent_bottom || begin_column + int64_t{columns} > parent_right)
        return nullptr;
    if (lines == 0)
        lines = static_cast<int32_t>(parent_bottom - begin_row);
    if (columns == 0)
        columns = static_cast<int32_t>(parent_right - begin_column);
    if (lines < 1 || columns < 1)
        return nullptr;

    TDWINDOW *window = record;
    if (window != nullptr) {
        if (window->text == nullptr || room_of(window) < lines)
            return nullptr;
        if ((window->flags & TD_WIN_SUBWINDOW) == 0)
            for (int32_t row = 0; row < room_of(window); ++row)
                if (window->storage[row] != nullptr)
                    return nullptr;   // it owns rows that would be lost
        window->begin_row = begin_row;
        window->begin_column = begin_column;
        window->lines = lines;
        window->columns = columns;
        window->cursor_row = 0;
        window->cursor_column = 0;
        std::fill_n(window->first_changed, lines, -1);
        std::fill_n(window->last_changed, lines, -1);
    } else {
        window = TDmakenew(lines, columns, begin_row, begin_column);
        if (window == nullptr)
            return nullptr;
    }

    const int32_t first = begin_row - parent->begin_row;
    const int32_t offset = begin_column - parent->begin_column;
    for (int32_t row = 0; row < lines; ++row) {
        window->text[row] = parent->text[first + row] + offset;
        window->attributes[row] = parent->attributes[first + row] + offset;
        window->cell_flags[row] = parent->cell_flags[first + row] + offset;
    }
    window->flags |= TD_WIN_SUBWINDOW;
    window->parent = parent;
    return window;
}

int32_t TDdelwin(TDWINDOW *window)
{
    if (window == nullptr)
        return 1;
    if ((window->flags & TD_WIN_SUBWINDOW) == 0)
        ZRTD2dDelwin(window);
    ZRTD1dDelwin(window);
    if (scratch.window == window)
        scratch = Scratch{};
    MEfree(window);
    return 0;
}

TDWINDOW *TDtmpwin(TDWINDOW *window, int32_t lines, int32_t columns)
{
    if (lines < 1 || columns < 1)
        return window;
    if (window != nullptr && window == scratch.window && scratch.lines >= lines &&
        scratch.columns >= columns) {
        window->lines = lines;
        window->columns = columns;
        return window;
    }
    TDdelwin(window);
    TDWINDOW *made = TDnewwin(lines, columns, 0, 0);
    if (made != nullptr)
        scratch = Scratch{made, lines, columns};
    return made;
}

int32_t TDonewin(TDWINDOW **form_window, TDWINDOW **current_window, TDWINDOW **utility_window,
                 int32_t lines, int32_t columns)
{
    if (form_window == nullptr || current_window == nullptr || utility_window == nullptr)
        return 1;
    *form_window = *current_window = *utility_window = nullptr;
    TDWINDOW *form = TDnewwin(lines, columns, 0, 0);
    if (form == nullptr)
        return 1;
    form->leave = 1;
    form->clear = 0;
    form->origin_row = ZRTDflu_firstlineused;
    TDWINDOW *parts[2] = {};
    for (TDWINDOW *&part : parts) {
        part = TDmakenew(form->lines, form->columns, 0, 0);
        if (part == nullptr) {
            TDdelwin(parts[0]);
            TDdelwin(form);
            return 1;
        }
        part->flags = (part->flags | TD_WIN_SUBWINDOW) & ~uint32_t{TD_WIN_FULL_SCREEN | TD_WIN_BOTTOM_LINE};
        part->parent = form;
    }
    *form_window = form;
    *current_window = parts[0];
    *utility_window = parts[1];
    return 0;
}

TDWINDOW *TDextend(TDWINDOW *window, int32_t n)
{
    if (n < 1)
        return window;
    if (window == nullptr || window->parent != nullptr || !fits_int32(int64_t{window->lines} + n))
        return nullptr;
    const int32_t lines = window->lines;
    const int32_t had = room_of(window);
    RowArrays old{};
    if (!grow_arrays(window, lines + n, true, old))
        return nullptr;
    if (lines + n > had) {
        window->lines = lines + n;
        if (ZRTD2waWinAlloc(window, had) != 0) {
            release_arrays(arrays_of(window));
            install(window, old);
            window->lines = lines;
            return nullptr;
        }
    }
    // Rows a scratch window was shrunk away from already have memory.
    for (int32_t row = lines; row < std::min(had, lines + n); ++row) {
        blank_row(window, row);
        window->first_changed[row] = -1;
        window->last_changed[row] = -1;
    }
    release_arrays(old);
    window->lines = lines + n;
    return window;
}

TDWINDOW *TDsextend(TDWINDOW *window, int32_t n)
{
    if (window == nullptr || n < 1)
        return window;
    if (!fits_int32(int64_t{window->lines} + n))
        return nullptr;
    RowArrays old{};
    if (!grow_arrays(window, window->lines + n, false, old))
        return nullptr;
    release_arrays(old);
    window->lines += n;
    return window;
}

}
