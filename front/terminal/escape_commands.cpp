// Escape commands to the terminal emulator of a WS terminal: ESC ESC, a
// command letter, its arguments and, for most, a closing ESC. They tell the
// emulator what the forms show (screens, regions, table fields, fields and
// their titles, pull-down menus, the menu line, hot spots, the view
// offsets, the display loop's mode) so that it can offer mouse and menu
// handling of its own. Command A turns the emulator's command mode on and Z
// turns it off; set-up appends them to the visual start and end strings, so
// that every vs sent (at the start and on resume) and every ve turns the
// mode on and off with them. Nothing is sent while fenex_flag is 0. Each
// command is built to its own length and written whole; the commands that
// end a description are flushed at once.
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include <portlayer/me.h>
#include <portlayer/te.h>

#include "fe_screen.h"

namespace {

constexpr char kEscape = 0x1B;
constexpr char kReportMark = 0x1D;

enum class Flush { no, yes };

std::string number(int32_t value) { return std::to_string(value); }

std::string hexadecimal(int32_t value)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%x", static_cast<unsigned>(value));
    return digits;
}

// The numbers between parentheses, separated by commas.
std::string listed(std::initializer_list<int32_t> values)
{
    std::string text = "(";
    for (const int32_t value : values) {
        if (text.size() > 1)
            text += ',';
        text += number(value);
    }
    return text + ")";
}

std::string text_of(const char *text) { return text != nullptr ? text : ""; }

// ESC ESC, the letter and the arguments, and the closing ESC unless
// `closed` is false.
std::string command(char letter, const std::string &arguments = "", bool closed = true)
{
    std::string text{kEscape, kEscape, letter};
    text += arguments;
    if (closed)
        text += kEscape;
    return text;
}

void send(const std::string &text, Flush flush)
{
    if (fenex_flag == 0)
        return;
    TEwrite(text.data(), static_cast<int32_t>(text.size()));
    if (flush == Flush::yes)
        TEflush();
}

// `text` in memory of its own, or null.
char *copied(const std::string &text)
{
    auto *copy = static_cast<char *>(ZRMEreqmem(0, static_cast<uint32_t>(text.size() + 1), 0, nullptr));
    if (copy != nullptr)
        std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

}  // namespace

extern "C" {

void ZRTDfixvsve(char **vs, char **ve)
{
    fenex_flag = 0;
    const std::string start = text_of(*vs) + command('A', "(64)");
    const std::string end = text_of(*ve) + command('Z');
    char *new_vs = copied(start);
    if (new_vs == nullptr)
        return;
    char *new_ve = copied(end);
    if (new_ve == nullptr) {
        MEfree(new_vs);
        return;
    }
    *vs = new_vs;
    *ve = new_ve;
    fenex_flag = 1;
}

void ZRTDenscrn(void) { send(command('E'), Flush::yes); }
void ZRTDdsscrn(void) { send(command('D'), Flush::yes); }
void ZRTDgvmode(int32_t mode) { send(command('Q', number(mode)), Flush::yes); }
void ZRTDxoff(int32_t offset) { send(command('X', number(offset)), Flush::yes); }
void ZRTDyoff(int32_t offset) { send(command('Y', number(offset)), Flush::yes); }

void ZRTDnwscrn(const char *name, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f)
{
    send(command('S', text_of(name) + listed({a, b, c, d, e, f})), Flush::no);
}

void ZRTDedscrn(void) { send(command('s'), Flush::yes); }
void ZRTDnwrsec(int32_t flags) { send(command('R', "0x" + hexadecimal(flags)), Flush::no); }
void ZRTDedrsec(void) { send(command('r'), Flush::yes); }

void ZRTDnwtbl(int32_t rows, int32_t flags)
{
    send(command('T', listed({rows}) + "0x" + hexadecimal(flags)), Flush::no);
}

void ZRTDedtbl(void) { send(command('t'), Flush::yes); }

void ZRTDfield(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g, int32_t h)
{
    send(command('F', listed({a, b, c, d, e, f, g, h})), Flush::no);
}

void ZRTDfldtitle(int32_t row, int32_t column, const char *title)
{
    send(command('B', "(" + number(row) + "," + number(column) + "," + text_of(title) + ")"), Flush::no);
}

void ZRTDnwpdmenu(void) { send(command('P', "", false), Flush::no); }

void ZRTDpdmenuitem(const char *name, const char *explanation)
{
    send(text_of(name) + "(" + text_of(explanation) + ") ", Flush::no);
}

void ZRTDedpdmenu(void) { send(std::string(1, kEscape), Flush::yes); }

void ZRTDmnline(int32_t row, int32_t column, const char *text)
{
    send(command('L', listed({row, column}) + text_of(text)), Flush::yes);
}

void ZRTDenmenus(void) { send(command('M'), Flush::yes); }
void ZRTDdsmenus(void) { send(command('m'), Flush::yes); }
void ZRTDentolmex(void) { send(command('V'), Flush::yes); }
void ZRTDdstolmex(void) { send(command('v'), Flush::yes); }
void ZRTDfalsestop(void) { send(command('f'), Flush::yes); }

void ZRTDhotspot(int32_t top, int32_t left, int32_t bottom, int32_t right, const char *label, int32_t value)
{
    const std::string rectangle = number(top) + "," + number(left) + "," + number(bottom) + "," + number(right);
    send(command('H', "(" + rectangle + "," + text_of(label) + "," + number(value) + ")"), Flush::yes);
}

void ZRTDkillspots(void) { send(command('K'), Flush::yes); }

void ZRTDgksGlimrKeySet(const char *k1, const char *k2, const char *k3, const char *k4, const char *k5,
                        const char *k6, const char *k7)
{
    std::string keys = "(";
    for (const char *key : {k1, k2, k3, k4, k5, k6, k7}) {
        if (keys.size() > 1)
            keys += ',';
        keys += "`" + text_of(key) + "`";
    }
    send(command('a', keys + ")"), Flush::yes);
}

void ZRTDhsHotspotString(int32_t value, char *buffer)
{
    if (buffer == nullptr)
        return;
    std::snprintf(buffer, TD_HOTSPOT_REPORT_SIZE, "%c%cH%d%c", kReportMark, kReportMark, value, kReportMark);
}

}  // extern "C"
