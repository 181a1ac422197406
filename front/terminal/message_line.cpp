// The message line and pictures of windows. Short messages of the forms
// show on the message line ZRstdmsg, the terminal's bottom line less its
// last column, which stands still whatever the view. The forms layer's test
// harness dumps windows as framed pictures into its test output, and print
// screen prints them under a time-stamped header with the line-drawing
// characters as '+', '-' and '|'.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include <portlayer/te.h>
#include <portlayer/tm.h>
#include <portlayer/tmstr.h>

#include "terminal/cells.h"
#include "terminal/refresh.h"

namespace {

// The attribute of the message line's cells.
int32_t message_attribute = 0;

constexpr int kBackspace = 8;

// The first character of a line-drawing capability, or 0.
char drawn(const char *capability) { return td::has(capability) ? capability[0] : '\0'; }

// A line-drawing cell's character as a printer shows it.
char printable(char character)
{
    const auto is_one_of = [character](std::initializer_list<const char *> capabilities) {
        for (const char *capability : capabilities)
            if (drawn(capability) != '\0' && character == drawn(capability))
                return true;
        return false;
    };
    // Each test sees the character the one before left.
    if (is_one_of({ZRQC, ZRQJ, ZRQB, ZRQE, ZRQA, ZRQD, ZRQI}))
        character = '+';
    if (is_one_of({ZRQF}))
        character = '-';
    if (is_one_of({ZRQK, ZRQH, ZRQG}))
        character = '|';
    return character;
}

}  // namespace

extern "C" {

int32_t TDwinmsg(const char *text)
{
    TDWINDOW *line = ZRstdmsg;
    if (line == nullptr)
        return 1;
    TDerase(line);
    TDhilite(line, 0, ZRTDAllocSize, message_attribute);
    // The add may write pad characters into the text it is given.
    std::string shown = text != nullptr ? text : "";
    TDmove(line, 0, 0);
    TDaddstr(line, shown.data());   // what does not fit is not shown
    TDtouchwin(line);
    TDmove(line, 0, 0);
    TDrefresh(line);
    return 0;
}

int32_t ZRTDssaSetStdmsgAttr(int32_t attribute)
{
    message_attribute = attribute;
    return attribute;
}

void TDdumpwin(TDWINDOW *window, FILE *stream, int32_t mark_cursor)
{
    if (window == nullptr)
        return;
    FILE *const test_output = ZRFTcommfile;
    const auto out = [&](int character) {
        if (test_output != nullptr)
            TCputc(character, test_output);
        else if (stream != nullptr)
            std::fputc(character, stream);
    };
    const auto text = [&](const char *characters) {
        for (; *characters != '\0'; ++characters)
            out(static_cast<unsigned char>(*characters));
    };
    const auto rule = [&] {
        for (int32_t i = 0; i < window->columns + 2; ++i)
            out('_');
        out('\n');
    };
    text("##\n");
    rule();
    for (int32_t row = 0; row < window->lines; ++row) {
        out('|');
        for (int32_t column = 0; column < window->columns; ++column) {
            if (mark_cursor != 0 && int64_t{window->begin_row} + row == window->cursor_row &&
                int64_t{window->begin_column} + column == window->cursor_column) {
                out('_');
                out(kBackspace);
            }
            out(static_cast<unsigned char>(window->text[row][column]));
        }
        out('|');
        out('\n');
    }
    rule();
    text("@@\n");
    TCflush(test_output);
}

int32_t TDprnwin(TDWINDOW *window, FILE *stream)
{
    if (window == nullptr || stream == nullptr)
        return 0;
    char stamp[TM_SIZE_STAMP];
    SYSTIME now{};
    TMnow(&now);
    TMstr(&now, stamp);
    std::size_t length = std::strlen(stamp);
    while (length > 0 && stamp[length - 1] == ' ')
        stamp[--length] = '\0';
    int32_t result = std::fprintf(stream, "___ %s __", stamp);
    for (int64_t column = int64_t{window->begin_column} + static_cast<int64_t>(length) + 7;
         column < int64_t{window->begin_column} + window->columns; ++column)
        result = std::fputc('_', stream);
    result = std::fputc('\n', stream);
    for (int32_t row = 0; row < window->lines; ++row) {
        for (int32_t column = 0; column < window->columns; ++column) {
            char character = window->text[row][column];
            if ((window->attributes[row][column] & TD_ATTR_LINE_DRAWING) != 0)
                character = printable(character);
            result = std::fputc(static_cast<unsigned char>(character), stream);
        }
        result = std::fputc('\n', stream);
    }
    for (int32_t column = 0; column < window->columns; ++column)
        result = std::fputc('_', stream);
    result = std::fputc('\n', stream);
    return result;
}

}  // extern "C"
