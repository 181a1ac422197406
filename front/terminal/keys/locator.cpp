// Locator (mouse) reports of terminals that send them, read after an ESC
// that starts no key: the decimal form of DT terminals, ESC "[" event ";"
// button ";" row ";" column, an optional ";" page, and "&w"; the compact
// form of XT terminals, ESC "[" CR and three bytes (button, column + 33,
// row + 33). A report becomes a key stroke TD_REPORT_LOCATOR with row and
// column from 0; what is not a report is pushed back and read as ordinary
// keys. The locator trace "zrprtloc.log" records reports and the objects
// they pick while ZRTDdpDebugPrint is set.
#include <cstdio>
#include <string>
#include <vector>

#include <portlayer/cv.h>
#include <portlayer/lo.h>
#include <portlayer/sifile.h>

#include "fe_keys.h"
#include "fe_terminal.h"
#include "formsterm/keys/key_input.h"

namespace {

constexpr unsigned char kCarriageReturn = 0x0D;
constexpr int32_t kCompactOffset = 33;
// A report is short; a longer run of digits is no report (and would not
// convert).
constexpr std::size_t kMostReport = 40;
constexpr std::size_t kMostDigits = 10;

// The bytes a parser has read, the ESC first, to be pushed back when they
// are no report.
class Report {
public:
    Report() { read_.push_back(ft::last_byte()); }

    // The next byte; false for a time-out or a report grown too long.
    bool next(unsigned char &byte)
    {
        FKnxtch();
        const ft::Byte got = ft::last_byte();
        read_.push_back(got);
        byte = got.value;
        return got.origin != ft::Origin::timeout && read_.size() <= kMostReport;
    }

    // Digits up to the byte that ends them, which `end` gets: false when
    // there are none (with `needed`), too many, or the input fails.
    bool number(std::string &digits, unsigned char &end, bool needed)
    {
        digits.clear();
        for (;;) {
            if (!next(end))
                return false;
            if (end < '0' || end > '9')
                return !needed || !digits.empty();
            digits += static_cast<char>(end);
            if (digits.size() > kMostDigits)
                return false;
        }
    }

    // Not a report: everything read goes back, and the first of it (the
    // ESC) is the key stroke.
    KEYSTROKE *refused()
    {
        ft::push_back(read_);
        return FKnxtch();
    }

    // A report at `row`, `column` (from 0), traced.
    KEYSTROKE *accepted(int32_t row, int32_t column)
    {
        std::string text;
        for (std::size_t i = 1; i < read_.size(); ++i)
            text += static_cast<char>(read_[i].value);
        ZRTDpliPrtLocInfo(text.c_str());
        KEYSTROKE *key = TDgetKS();
        key->code = TD_REPORT_LOCATOR;
        key->first_word = row;
        key->second_word = column;
        return key;
    }

private:
    std::vector<ft::Byte> read_;
};

bool converted(const std::string &digits, int32_t &value) { return CVan(digits.c_str(), &value) == 0; }

// The locator trace.
FILE *trace = nullptr;

bool tracing()
{
    if (ZRTDdpDebugPrint == 0)
        return false;
    if (trace == nullptr)
        ZRTDltoLocTraceOn();
    return trace != nullptr;
}

void trace_line(const std::string &line)
{
    std::fputs(line.c_str(), trace);
    std::fflush(trace);
}

}  // namespace

extern "C" {

KEYSTROKE *ZRTDplsParseLocString(void)
{
    return ZRTDDT != 0 ? ZRTDpdlParseDecLoc() : ZRTDpxlParseXLoc();
}

KEYSTROKE *ZRTDpdlParseDecLoc(void)
{
    Report report;
    unsigned char byte = 0;
    std::string digits;
    if (!report.next(byte) || byte != '[')
        return report.refused();
    // The event and the button.
    for (int field = 0; field < 2; ++field)
        if (!report.number(digits, byte, false) || byte != ';')
            return report.refused();
    int32_t row = 0;
    if (!report.number(digits, byte, true) || byte != ';' || !converted(digits, row))
        return report.refused();
    int32_t column = 0;
    if (!report.number(digits, byte, true) || (byte != '&' && byte != ';') ||
        !converted(digits, column))
        return report.refused();
    // The page.
    if (byte == ';' && (!report.number(digits, byte, true) || byte != '&'))
        return report.refused();
    if (!report.next(byte) || byte != 'w')
        return report.refused();
    return report.accepted(row - 1, column - 1);
}

KEYSTROKE *ZRTDpxlParseXLoc(void)
{
    Report report;
    unsigned char byte = 0;
    if (!report.next(byte) || byte != '[' || !report.next(byte) || byte != kCarriageReturn)
        return report.refused();
    unsigned char button = 0;
    unsigned char column = 0;
    unsigned char row = 0;
    if (!report.next(button) || !report.next(column) || !report.next(row))
        return report.refused();
    return report.accepted(row - kCompactOffset, column - kCompactOffset);
}

int32_t ZRTDlioLocInObj(const TD_LOCATOR_RECT *rectangle, int32_t row, int32_t column)
{
    return rectangle != nullptr && rectangle->top <= row && row <= rectangle->bottom &&
                   rectangle->left <= column && column <= rectangle->right
               ? 1
               : 0;
}

void ZRTDltoLocTraceOn(void)
{
    if (trace != nullptr)
        return;
    LOCATION location;
    if (ZRTDlsLocSupport == 0 || LOfroms(LO_FILENAME, "zrprtloc.log", &location) != 0 ||
        SIopen_private(LOtos(&location), 0, &trace) != 0) {
        trace = nullptr;
        ZRTDdpDebugPrint = 0;
    }
}

void ZRTDpliPrtLocInfo(const char *report)
{
    if (tracing())
        trace_line(std::string("Locator string:  <ESC>") + (report != nullptr ? report : "") + "\n");
}

void ZRTDpciPrtCoordInfo(const char *routine, const char *object, const TD_LOCATOR_RECT *rectangle)
{
    if (!tracing() || rectangle == nullptr)
        return;
    char line[512];
    const std::string name = routine != nullptr ? std::string(routine) + "():" : "";
    std::snprintf(line, sizeof line, "%s  '%s' coords are:  (%d,%d) x (%d,%d)\n", name.c_str(),
                  object != nullptr ? object : "", static_cast<int>(rectangle->top),
                  static_cast<int>(rectangle->left), static_cast<int>(rectangle->bottom),
                  static_cast<int>(rectangle->right));
    trace_line(line);
}

void ZRTDposPrtObjSelected(const char *object)
{
    if (tracing())
        trace_line(std::string("Object selected is '") + (object != nullptr ? object : "") + "'\n");
}

void ZRTDptiPrtTraceInfo(const char *text)
{
    if (tracing())
        trace_line(std::string(text != nullptr ? text : "") + "\n");
}

}  // extern "C"
