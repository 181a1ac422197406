// Function-key macros: a function key whose macro expands is replaced by
// its macro text, which goes into the push-back buffer and is read from
// there key by key. A text may refer to another key's macro (expanded in
// place, each key at most twice in one expansion) and to PF1, which
// inserts the menu key. The expansion is built in the buffer MACBUF (its
// write position mp, its end MACBUFEND) before it is pushed back.
#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>
#include <vector>

#include <portlayer/pcproc.h>
#include <portlayer/sifile.h>
#include <portlayer/te.h>

#include "fe_errors.h"
#include "fe_keys.h"
#include "fe_screen.h"
#include "fe_terminal.h"
#include "formsterm/keys/key_input.h"

namespace {

constexpr unsigned char kMostNesting = 2;
constexpr int32_t kMessageSize = 1001;
constexpr char kBell = 7;
// How long a person at the terminal is given to read a macro message
// before the bottom line comes back.
constexpr int32_t kReadingTime = 2000;

// Which bytes of the expansion are an inserted menu key, by their offset
// from MACBUF.
std::array<bool, FK_BUFFER_SIZE> menu_keys{};

// The key input's own expansion buffer, MACBUF unless a caller gave one.
char own_buffer[FK_BUFFER_SIZE];

bool has_text(int32_t n) { return KEYDEFS[n] != nullptr && KEYDEFS[n][0] != '\0'; }

// Appends a byte of the expansion: false, after E_TD0018, when it fills the
// buffer (the terminator needs the last byte).
bool append(unsigned char byte, bool menu_key, int32_t n)
{
    if (MACBUF == nullptr || mp < MACBUF || mp >= MACBUFEND ||
        mp - MACBUF >= FK_BUFFER_SIZE) {
        ft::show_key_message(E_TD0018_MACRO_TOO_LONG, n + 1);
        return false;
    }
    menu_keys[static_cast<std::size_t>(mp - MACBUF)] = menu_key;
    *mp++ = static_cast<char>(byte);
    if (mp >= MACBUFEND || mp - MACBUF >= FK_BUFFER_SIZE) {
        ft::show_key_message(E_TD0018_MACRO_TOO_LONG, n + 1);
        return false;
    }
    return true;
}

// The expansion, with its inserted menu keys, as bytes to push back.
std::vector<ft::Byte> expansion_bytes()
{
    std::vector<ft::Byte> bytes;
    for (char *at = MACBUF; at < mp; ++at) {
        const bool menu_key = menu_keys[static_cast<std::size_t>(at - MACBUF)];
        bytes.push_back({static_cast<unsigned char>(*at),
                         menu_key ? ft::Origin::menu_key : ft::Origin::plain});
    }
    return bytes;
}

}  // namespace

void ft::show_key_message(int32_t number)
{
    char text[kMessageSize];
    ZRUGber(text, kMessageSize, number, UG_ERR_ERROR, 0);
    FKmacmsg(text);
}

void ft::show_key_message(int32_t number, int32_t key_number)
{
    char text[kMessageSize];
    ZRUGber(text, kMessageSize, number, UG_ERR_ERROR, 1, &key_number);
    FKmacmsg(text);
}

extern "C" {

int32_t FKmacro(int32_t n)
{
    if (n < 0 || n >= TD_KEY_COUNT_PF) {
        ft::show_key_message(E_TD0017_MACRO_BAD_KEY, n + 1);
        return 0;
    }
    if (KEYUSE[n]++ >= kMostNesting) {
        ft::show_key_message(E_TD0002_MACRO_TOO_DEEP, n + 1);
        return 0;
    }
    const auto *text = reinterpret_cast<const unsigned char *>(KEYDEFS[n] != nullptr ? KEYDEFS[n] : "");
    for (const unsigned char *at = text; *at != '\0'; ++at) {
        if (*at != TD_BYTE_MACRO_KEY) {
            if (!append(*at, false, n))
                return 0;
            continue;
        }
        const int32_t key = at[1];
        if (key < 1 || key > TD_KEY_COUNT_PF) {
            ft::show_key_message(E_TD0017_MACRO_BAD_KEY, key);
            return 0;
        }
        ++at;
        if (key == 1) {
            if (!append(TD_BYTE_MENU_KEY, true, n))
                return 0;
        } else if (!has_text(key - 1)) {
            ft::show_key_message(E_TD0019_MACRO_NO_TEXT, key);
            return 0;
        } else if (FKmacro(key - 1) == 0) {
            return 0;
        }
    }
    --KEYUSE[n];
    return 1;
}

void FKmacmsg(const char *text)
{
    const char *shown = text != nullptr ? text : "";
    if (TDisopen == 0 || ZRcurscr == nullptr || ZRstdmsg == nullptr) {
        std::fprintf(stderr, "%s\n", shown);
        return;
    }
    const int32_t row = ZRly;
    const int32_t column = ZRlx;
    char saved[TD_SAVE_ROW_SIZE];
    const int32_t attribute = TDsaveLast(saved);
    TEput(kBell);
    TDwinmsg(shown);
    if (SIterminal(stdin) != 0)
        PCsleep(kReadingTime);
    TDaddLast(saved, attribute);
    TDrstcur(ZRly, ZRlx, row, column);
    ZRly = row;
    ZRlx = column;
}

KEYSTROKE *FKexpmac(int32_t code)
{
    const int32_t n = code - TD_KEY_PF1;
    if (n < 0 || n >= TD_KEY_COUNT_PF || !has_text(n))
        return nullptr;
    if (MACBUF == nullptr)
        MACBUF = own_buffer;
    mp = MACBUF;
    MACBUFEND = MACBUF + FK_BUFFER_SIZE;
    const int32_t done = FKmacro(n);
    // Every counter, not only those of the terminal's keys: a macro may
    // name any key.
    std::fill(std::begin(KEYUSE), std::end(KEYUSE), 0);
    if (done == 0)
        return nullptr;
    *mp = '\0';
    if (mp == MACBUF) {
        ft::show_key_message(E_TD001A_MACRO_EMPTY, n + 1);
        return nullptr;
    }
    if (!ft::push_back(expansion_bytes()))
        return nullptr;
    return FKnxtch();
}

}  // extern "C"
