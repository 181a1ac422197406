// Reports of the escape-command emulator (a terminal with WS), each
// introduced by the byte 0x1D 0x1D and a letter: A "(" version ")" 0x1D,
// H trim-item 0x1D, I menu-item "," position 0x1D, G field "," row ","
// column 0x1D (numbers in decimal). The terminal driver hands over when it
// reads the first 0x1D; the bytes come through the input function. What
// does not parse is put back and read as ordinary keys.
#include <string>
#include <vector>

#include <portlayer/cv.h>

#include "fe_keys.h"
#include "fe_terminal.h"
#include "formsterm/keys/key_input.h"
#include "formsterm/keys/recording.h"

namespace {

// A report is short; what grows longer is none.
constexpr std::size_t kMostReport = 48;
constexpr std::size_t kMostDigits = 10;

struct Kind {
    unsigned char letter;
    int32_t code;
    int32_t numbers;
    unsigned char after_first;   // what ends the first number
};
constexpr Kind kKinds[] = {
    {'A', TD_REPORT_VERSION, 1, ')'},
    {'H', TD_REPORT_TRIM, 1, TD_BYTE_REPORT},
    {'I', TD_REPORT_MENU_ITEM, 2, ','},
    {'G', TD_REPORT_FIELD, 3, ','},
};

const Kind *kind_of(unsigned char letter)
{
    for (const Kind &kind : kKinds)
        if (kind.letter == letter)
            return &kind;
    return nullptr;
}

// The bytes read of one report, its first 0x1D included.
class Report {
public:
    Report() : read_(1, static_cast<char>(TD_BYTE_REPORT)) {}

    // The next character of the input function; false when the key is none
    // (a function key, a time-out) or the report has grown too long.
    bool next(unsigned char &byte)
    {
        KEYSTROKE *key = in_func(stdin);
        if (key->code != 0 || ZRFTtmout != 0) {
            keep_key(key);
            return false;
        }
        byte = key->character;
        read_ += static_cast<char>(byte);
        return read_.size() <= kMostReport;
    }

    // Digits ended by `end`: false without a digit, another end, too many
    // digits or digits that do not convert.
    bool number(unsigned char end, int32_t &value)
    {
        std::string digits;
        unsigned char byte = 0;
        for (;;) {
            if (!next(byte))
                return false;
            if (byte < '0' || byte > '9')
                break;
            digits += static_cast<char>(byte);
            if (digits.size() > kMostDigits)
                return false;
        }
        return byte == end && !digits.empty() && CVan(digits.c_str(), &value) == 0;
    }

    // Not a report: what was read goes back where the input function reads
    // it, and the input function gives the next key stroke.
    KEYSTROKE *refused()
    {
        ft::push_back_for_input_function(
            {reinterpret_cast<const unsigned char *>(read_.data()), read_.size()});
        return in_func(stdin);
    }

    // The report's key stroke. The report is recorded unless the input
    // function has recorded its bytes already.
    KEYSTROKE *accepted(const Kind &kind, const int32_t *numbers)
    {
        const bool recorded = in_func == FKgetinput && infde_getch == 0 && Rcv_disabled == 0;
        if (!recorded) {
            const int32_t suspended = Rcv_disabled;
            Rcv_disabled = 0;
            TDrcvstr(read_.c_str());
            Rcv_disabled = suspended;
        }
        KEYSTROKE *key = TDgetKS();
        key->code = kind.code;
        key->first_word = numbers[0];
        key->second_word = kind.numbers > 1 ? numbers[1] : 0;
        key->third_word = kind.numbers > 2 ? numbers[2] : 0;
        // Under the no-echo guard the bytes the input function held are
        // the report's: written now, before a version report's next key
        // decides about its own.
        ft::key_stroke_read(key);
        return key;
    }

private:
    // A key that is not a character ends the report; an arrow or function
    // key goes back as its sequence, behind the bytes read.
    void keep_key(const KEYSTROKE *key)
    {
        if (key->code >= TD_KEY_UP && key->code < TD_KEY_UP + TD_KEY_COUNT)
            read_ += KEYSEQ[key->code - TD_KEY_UP];
    }

    std::string read_;
};

}  // namespace

extern "C" {

KEYSTROKE *ZRTDpgiParseGlimrInput(void)
{
    Report report;
    unsigned char byte = 0;
    if (!report.next(byte) || byte != TD_BYTE_REPORT || !report.next(byte))
        return report.refused();
    const Kind *kind = kind_of(byte);
    if (kind == nullptr)
        return report.refused();
    if (kind->letter == 'A' && (!report.next(byte) || byte != '('))
        return report.refused();
    int32_t numbers[3] = {0, 0, 0};
    if (!report.number(kind->after_first, numbers[0]))
        return report.refused();
    if (kind->letter == 'A' && (!report.next(byte) || byte != TD_BYTE_REPORT))
        return report.refused();
    for (int32_t i = 1; i < kind->numbers; ++i)
        if (!report.number(i + 1 == kind->numbers ? TD_BYTE_REPORT : ',', numbers[i]))
            return report.refused();
    return report.accepted(*kind, numbers);
}

KEYSTROKE *ZRTDgiGlimrInput(void)
{
    for (;;) {
        KEYSTROKE *key = ZRTDpgiParseGlimrInput();
        if (key->code != TD_REPORT_VERSION)
            return key;
        ZRTDgvGlimrVersion = key->first_word;
        key = in_func(stdin);
        if (key->code != 0 || key->character != TD_BYTE_REPORT)
            return key;
    }
}

}  // extern "C"
