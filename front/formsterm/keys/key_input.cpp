// The key input of the forms terminal layer: the two input functions of
// the terminal driver (FKgetc for a terminal without function keys,
// FKgetinput for one with them), the raw reader FKnxtch over the push-back
// buffer INBUF, and the matching of the byte sequences the terminal sends
// for its arrow and function keys (KEYSEQ, tried in order, the first full
// match winning). Each raw byte taken from the terminal is recorded for
// keystroke recovery. A terminal byte 0xFF is a character like any other;
// only the menu key a macro inserts reads back as PF1.
#include "formsterm/keys/key_input.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include <portlayer/ex.h>

#include "fe_errors.h"
#include "fe_terminal.h"
#include "formsterm/keys/recording.h"
#include "terminal/keys/raw_input.h"

namespace {

constexpr unsigned char kEscape = 0x1B;
constexpr unsigned char kFirstPrintable = 0x20;

// Where each byte of INBUF came from, index for index.
std::array<ft::Origin, FK_BUFFER_SIZE> origins{};

ft::Byte last{};

// The number of bytes INBUF holds, kept inside it.
int32_t held()
{
    if (kbufp < 0)
        kbufp = 0;
    if (kbufp > FK_BUFFER_SIZE)
        kbufp = FK_BUFFER_SIZE;
    return kbufp;
}

// Pops the top of INBUF into `byte`: false when it is empty.
bool pop(ft::Byte &byte)
{
    if (held() == 0)
        return false;
    --kbufp;
    byte.value = static_cast<unsigned char>(INBUF[kbufp]);
    byte.origin = origins[static_cast<std::size_t>(kbufp)];
    return true;
}

KEYSTROKE *character_key(int32_t byte) { return TDsetKS(TDgetKS(), byte, 1); }

// One character of a file other than the standard input; its end ends the
// input.
KEYSTROKE *file_character(FILE *file)
{
    const int byte = std::getc(file);
    if (byte == EOF) {
        EXsignal(TD_END_OF_INPUT, 0);
        return character_key(' ');
    }
    return character_key(byte);
}

// The sequence of KEYSEQ entry i, or null for a key the terminal lacks.
const unsigned char *sequence(int32_t i)
{
    const char *text = KEYSEQ[i];
    return text != nullptr && text[0] != '\0' ? reinterpret_cast<const unsigned char *>(text)
                                              : nullptr;
}

int32_t keys_in_use() { return MAXFKEYS < 0 ? 0 : MAXFKEYS > TD_KEY_COUNT ? TD_KEY_COUNT : MAXFKEYS; }

// The key stroke of a function key (TD_KEY_PF1 .. TD_KEY_PF40): its
// macro's first key stroke when it expands, else the key itself.
KEYSTROKE *function_key(int32_t code)
{
    if (macexp[code - TD_KEY_PF1] != 0) {
        if (KEYSTROKE *first = FKexpmac(code))
            return ft::as_key(first, ft::last_byte().origin);
    }
    return TDsetKS(TDgetKS(), code, 1);
}

}  // namespace

bool ft::push_back(std::span<const Byte> bytes)
{
    if (bytes.size() > static_cast<std::size_t>(FK_BUFFER_SIZE - held())) {
        show_key_message(E_TD0016_KEYS_OVERFLOW);
        return false;
    }
    for (std::size_t i = bytes.size(); i > 0; --i) {
        INBUF[kbufp] = static_cast<char>(bytes[i - 1].value);
        origins[static_cast<std::size_t>(kbufp)] = bytes[i - 1].origin;
        ++kbufp;
    }
    return true;
}

ft::Byte ft::last_byte() { return last; }

KEYSTROKE *ft::as_key(KEYSTROKE *key, Origin origin)
{
    return origin == Origin::menu_key ? TDsetKS(key, TD_KEY_PF1, 1) : key;
}

void ft::push_back_for_input_function(std::span<const unsigned char> bytes)
{
    if (in_func == FKgetinput) {
        std::vector<Byte> plain;
        for (const unsigned char byte : bytes)
            plain.push_back({byte, Origin::plain});
        push_back(plain);
    } else {
        td::push_back(bytes.data(), bytes.size());
    }
}

extern "C" {

KEYSTROKE *FKnxtch(void)
{
    if (pop(last)) {
        ZRFTtmout = last.origin == ft::Origin::timeout ? 1 : 0;
        return character_key(last.value);
    }
    KEYSTROKE *key = ITin();
    last = {key->character, ZRFTtmout != 0 ? ft::Origin::timeout : ft::Origin::plain};
    // A time-out is no key of the user's: nothing to replay.
    if (last.origin == ft::Origin::plain && infde_getch == 0)
        ft::record_byte(last.value);
    return key;
}

void FKungetch(const char *text, int32_t length)
{
    if (text == nullptr || length <= 0)
        return;
    std::vector<ft::Byte> bytes;
    for (int32_t i = 0; i < length; ++i)
        bytes.push_back({static_cast<unsigned char>(text[i]), ft::Origin::plain});
    ft::push_back(bytes);
}

int32_t FKmapfkeys(int32_t first)
{
    const ft::Byte started{static_cast<unsigned char>(first), last.origin};
    std::vector<ft::Byte> read;
    for (int32_t i = 0; i < keys_in_use(); ++i) {
        const unsigned char *bytes = sequence(i);
        if (bytes == nullptr || bytes[0] != started.value)
            continue;
        read.clear();
        bool full = true;
        for (std::size_t j = 1; bytes[j] != '\0'; ++j) {
            FKnxtch();
            read.push_back(last);
            if (last.origin == ft::Origin::timeout || last.value != bytes[j]) {
                full = false;
                break;
            }
        }
        if (full)
            return TD_KEY_UP + i;
        ft::push_back(read);
    }
    ft::push_back(std::span(&started, 1));
    return FK_NO_KEY;
}

KEYSTROKE *FKgetc(FILE *file)
{
    if (file == stdin)
        return ITin();
    ft::Byte byte;
    if (pop(byte))
        return ft::as_key(character_key(byte.value), byte.origin);
    return file_character(file);
}

KEYSTROKE *FKgetinput(FILE *file)
{
    if (file != stdin)
        return file_character(file);
    for (;;) {
        KEYSTROKE *key = FKnxtch();
        if (key->character >= kFirstPrintable)
            return ft::as_key(key, last.origin);
        const int32_t code = FKmapfkeys(key->character);
        if (code == FK_NO_KEY) {
            key = FKnxtch();
            if (key->character != kEscape)
                return key;
            if (ZRTDlsLocSupport != 0)
                return ZRTDplsParseLocString();
            continue;   // a lone ESC is no key of its own
        }
        if (code <= TD_KEY_LEFT) {
            if (ZRXF == 0)
                return TDsetKS(TDgetKS(), code, 1);
            const char *bytes = KEYSEQ[code - TD_KEY_UP];
            return character_key(static_cast<unsigned char>(bytes[std::strlen(bytes) - 1]));
        }
        return function_key(code);
    }
}

char *ZRTDmfkMapFuncKeys(int32_t n, char **sequence)
{
    char *found = n >= 0 && n < TD_KEY_COUNT && KEYSEQ[n] != nullptr ? KEYSEQ[n] : KEYNULLDEF;
    if (sequence != nullptr)
        *sequence = found;
    return found;
}

}  // extern "C"
