// The line-drawing table: for the line-drawing codes that the output
// browser's and printed reports' text carries, what the terminal shows
// (its ld, le, ls and qa .. qk strings) and what a printer shows ('+', '-'
// and '|'); text is turned into either form, or written into a window with
// the line-drawing cells marked.
#include <array>
#include <cstring>

#include <portlayer/me.h>
#include <portlayer/st.h>

#include "fe_termcap.h"
#include "terminal/cells.h"
#include "terminal/driver.h"

namespace {

// The termcap names and defaults of the entries, in table order.
constexpr std::array<const char *, IT_ENTRIES> kNames = {
    "ld", "le", "ls", "qa", "qb", "qc", "qd", "qe", "qf", "qg", "qh", "qi", "qj", "qk",
};
constexpr std::array<char **, IT_ENTRIES> kDefaults = {
    &CHLD, &CHLE, &CHLS, &CHQA, &CHQB, &CHQC, &CHQD, &CHQE, &CHQF, &CHQG, &CHQH, &CHQI, &CHQJ, &CHQK,
};

constexpr int kFormFeed = 12;

// The terminal strings decoded from the entry.
char terminal_strings[TD_ENTRY_SIZE + 1];
// The vertical line's print string that ITsetvl gave, if any.
char *own_vertical = nullptr;
// ITlndraw's output is inside the line-drawing set.
bool inside_set = false;

// The entry of a line-drawing code, or -1: codes 14 .. 20 are entries
// 3 .. 9, codes 22 .. 25 entries 10 .. 13.
int entry_of(char code)
{
    const auto c = static_cast<unsigned char>(code);
    if (c >= 14 && c <= 20)
        return c - 14 + IT_QA;
    if (c >= 22 && c <= 25)
        return c - 22 + IT_QA + 7;
    return -1;
}

int32_t length_of(const char *text) { return text != nullptr ? static_cast<int32_t>(std::strlen(text)) : 0; }

char *append(char *out, const char *text, int32_t length)
{
    if (text != nullptr && length > 0)
        out = static_cast<char *>(std::memcpy(out, text, static_cast<std::size_t>(length))) + length;
    return out;
}

// Each byte of `input` up to its NUL, at most `length`, through `convert`
// (which writes its form and returns the new end); terminated; the bytes
// written.
template <class Convert>
int32_t translate(const char *input, char *output, int32_t length, Convert convert)
{
    char *out = output;
    for (; length > 0 && *input != '\0'; --length, ++input)
        out = convert(*input, out);
    *out = '\0';
    return static_cast<int32_t>(out - output);
}

// A cell written with a plain character leaves the line-drawing set.
void plain(TDWINDOW *window, int32_t row, int32_t column)
{
    unsigned char &attribute = window->attributes[row][column];
    if ((attribute & TD_ATTR_LINE_DRAWING) != 0) {
        attribute = static_cast<unsigned char>(attribute & ~TD_ATTR_LINE_DRAWING);
        td::mark_changed(window, row, column);
    }
}

}  // namespace

extern "C" {

void itprset(void)
{
    for (std::size_t i = 0; i < IT_ENTRIES; ++i) {
        drchtbl[i].print = *kDefaults[i];
        drchtbl[i].print_length = length_of(*kDefaults[i]);
    }
}

void itlsetdef(void)
{
    for (std::size_t i = 0; i < IT_ENTRIES; ++i) {
        drchtbl[i].terminal = *kDefaults[i];
        drchtbl[i].terminal_length = length_of(*kDefaults[i]);
    }
}

void itlzap(void)
{
    std::array<char *, IT_ENTRIES> found{};
    char *next = terminal_strings;
    for (std::size_t i = 0; i < IT_ENTRIES; ++i) {
        found[i] = TDtgetstr(kNames[i], &next);
        if (found[i] == nullptr) {
            itlsetdef();
            return;
        }
    }
    for (std::size_t i = 0; i < IT_ENTRIES; ++i) {
        drchtbl[i].terminal = found[i];
        drchtbl[i].terminal_length = length_of(found[i]);
    }
}

void itlsetterm(const char *type)
{
    itprset();
    if (type == nullptr || type[0] == '\0' || TDtgetent(nullptr, type, nullptr) != 1)
        itlsetdef();
    else
        itlzap();
}

char *ITldopen(void)
{
    itlsetterm(td::terminal_type(true).c_str());
    return drchtbl[IT_LD].terminal;
}

char *ITldclose(void) { return drchtbl[IT_LE].terminal; }

void ITsetvl(const char *line)
{
    char *copy = ZRSTalloc(line);
    if (copy == nullptr)
        return;
    if (own_vertical != nullptr)
        MEfree(own_vertical);
    own_vertical = copy;
    drchtbl[IT_QK].print = copy;
    drchtbl[IT_QK].print_length = length_of(copy);
}

int32_t ITlinewindow(TDWINDOW *window, char *text)
{
    if (!td::cursor_inside(window) || text == nullptr)
        return 1;
    int32_t row = window->cursor_row;
    int32_t column = window->cursor_column;
    for (char *at = text; *at != '\0'; ++at) {
        if (*at == '\t') {
            window->cursor_row = row;
            window->cursor_column = column;
            do {
                const int32_t blank_row = window->cursor_row;
                const int32_t blank_column = window->cursor_column;
                if (TDadch(window, ' ') != 0)
                    return 1;
                plain(window, blank_row, blank_column);
            } while (window->cursor_column % 8 != 0);
            row = window->cursor_row;
            column = window->cursor_column;
            continue;
        }
        if (*at == '\n') {
            const int32_t cursor_row = window->cursor_row;
            const int32_t cursor_column = window->cursor_column;
            window->cursor_row = row;
            window->cursor_column = column;
            TDclreol(window);
            window->cursor_row = cursor_row;
            window->cursor_column = cursor_column;
            column = 0;
            continue;
        }
        if (*at == '\r') {
            column = 0;
            continue;
        }
        char character = *at == kFormFeed ? ' ' : *at;
        auto attribute = static_cast<unsigned char>(window->attributes[row][column] & ~TD_ATTR_LINE_DRAWING);
        const int entry = entry_of(*at);
        if (entry >= 0) {
            const IT_DRCH &line = drchtbl[entry];
            character = line.terminal_length > 0 ? line.terminal[0] : line.print[0];
            attribute = TD_ATTR_LINE_DRAWING;
        }
        if (window->text[row][column] != character || window->attributes[row][column] != attribute)
            td::mark_changed(window, row, column);
        *at = character;
        window->text[row][column] = character;
        window->attributes[row][column] = attribute;
        window->cell_flags[row][column] = 0;
        if (++column >= window->columns)
            return 0;
    }
    return 0;
}

int32_t ITlndraw(const char *input, char *output, int32_t length)
{
    return translate(input, output, length, [](char byte, char *out) {
        const int entry = entry_of(byte);
        if (entry >= 0) {
            if (!inside_set) {
                out = append(out, drchtbl[IT_LS].terminal, drchtbl[IT_LS].terminal_length);
                inside_set = true;
            }
            return append(out, drchtbl[entry].terminal, drchtbl[entry].terminal_length);
        }
        if (inside_set) {
            out = append(out, drchtbl[IT_LE].terminal, drchtbl[IT_LE].terminal_length);
            inside_set = false;
        }
        *out = byte;
        return out + 1;
    });
}

int32_t ITlnprint(const char *input, char *output, int32_t length)
{
    return translate(input, output, length, [](char byte, char *out) {
        const int entry = entry_of(byte);
        if (entry < 0) {
            *out = byte;
            return out + 1;
        }
        return append(out, drchtbl[entry].print, drchtbl[entry].print_length);
    });
}

}  // extern "C"
