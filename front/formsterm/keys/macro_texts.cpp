// Macro texts of function keys in key-map files: a line "#n=text" gives
// PFn the macro `text`, translated into its stored form: "^x" a control
// character, "\x" an escape, "#n" a reference to PFn's macro (stored as
// TD_BYTE_MACRO_KEY and the byte n). The stored texts are owned here and
// freed when replaced.
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <portlayer/cm.h>
#include <portlayer/cv.h>

#include "fe_errors.h"
#include "fe_terminal.h"
#include "formsterm/keys/key_map.h"

namespace {

constexpr char kEsc = 0x1b;
constexpr char kDel = 0x7f;

// The macro texts read from files, by key.
std::array<char *, TD_KEY_COUNT_PF> owned_macros{};

bool is_digit(char c) { return (CM_AttrTab[static_cast<unsigned char>(c)] & CM_A_DIGIT) != 0; }

// Gives PFn+1 the macro `text` (KEYNULLDEF: none), freeing the one read
// before.
void set_macro(int32_t n, char *text, bool owned)
{
    char *&held = owned_macros[static_cast<std::size_t>(n)];
    std::free(held);
    held = owned ? text : nullptr;
    KEYDEFS[n] = text;
}

// One or two digits at `at` (moved past them) into `digits`.
void take_digits(const char *&at, std::string &digits)
{
    digits.clear();
    while (digits.size() < 2 && is_digit(*at))
        digits += *at++;
}

// The number of a key after "#": 0 with the number, or 1 after the message.
int32_t key_number(const std::string &digits, int32_t *n)
{
    if (CVan(digits.c_str(), n) != 0) {
        FKerrmsg(ft::message_text(E_TD000D_BAD_KEY_NUMBER, digits).c_str());
        return 1;
    }
    if (*n < 1 || *n > ZRKEYNUMS || *n > TD_KEY_COUNT_PF) {
        FKerrmsg(ft::message_text(E_TD000E_NO_SUCH_KEY, *n, ZRKEYNUMS).c_str());
        return 1;
    }
    return 0;
}

}  // namespace

extern "C" {

int32_t FK2parse(const char *text, char *out)
{
    const auto fail = [](const std::string &message) {
        FKerrmsg(message.c_str());
        return 0;
    };
    char *to = out;
    const char *at = text != nullptr ? text : "";
    while (*at != '\0') {
        const char c = *at++;
        if (c == '^') {
            if (*at == '\0')
                return fail(ft::message_text(E_TD001B_CARET_AT_END));
            const char d = *at++;
            if (d >= 'A' && d <= 'Z')
                *to++ = static_cast<char>(d - 64);
            else if (d >= 'a' && d <= 'z')
                *to++ = static_cast<char>(d - 96);
            else if (d == '[')
                *to++ = kEsc;
            else if (d == '?')
                *to++ = kDel;
            else
                return fail(ft::message_text(E_TD0008_BAD_CONTROL, std::string(1, d)));
        } else if (c == '\\') {
            if (*at == '\0')
                return fail(ft::message_text(E_TD000A_BACKSLASH_AT_END));
            const char d = *at++;
            switch (d) {
            case 'r': *to++ = '\r'; break;
            case 'n': *to++ = '\n'; break;
            case 't': *to++ = '\t'; break;
            case 'e':
            case 'E': *to++ = kEsc; break;
            case kDel: return fail(ft::message_text(E_TD0009_ESCAPED_DEL));
            default: *to++ = d; break;   // "\\", "\^", "\#" and any other character
            }
        } else if (c == '#') {
            if (*at == '\0')
                return fail(ft::message_text(E_TD000B_HASH_AT_END));
            if (!is_digit(*at))
                return fail(ft::message_text(E_TD000C_HASH_NO_DIGIT));
            std::string digits;
            take_digits(at, digits);
            int32_t n = 0;
            if (key_number(digits, &n) != 0)
                return 0;
            if (n == 4)
                return fail(ft::message_text(E_TD000F_REFERS_TO_PF4, 4));
            if (n == beingdef + 1)
                return fail(ft::message_text(E_TD0010_REFERS_TO_ITSELF, n));
            *to++ = TD_BYTE_MACRO_KEY;
            *to++ = static_cast<char>(n);
        } else {
            *to++ = c;
        }
    }
    *to = '\0';
    return 1;
}

void FK30parse(const char *line, int32_t number)
{
    const char *shown = line != nullptr ? line : "";
    const auto report = [&](const std::string &message) { FKprserr(message.c_str(), number, shown); };
    if (ZRKY == 0)
        return report(ft::message_text(E_TD0011_MACRO_NO_PF_KEYS));
    const char *at = shown[0] == '#' ? shown + 1 : shown;
    if (!is_digit(*at))
        return report(ft::message_text(E_TD0013_MACRO_NO_NUMBER));
    std::string digits;
    take_digits(at, digits);
    if (*at != '=')
        return report(ft::message_text(E_TD0014_MACRO_NO_EQUALS));
    ++at;
    int32_t n = 0;
    if (CVan(digits.c_str(), &n) != 0)
        return report(ft::message_text(E_TD000D_BAD_KEY_NUMBER, digits));
    if (n == 1 || n == 4)
        return report(ft::message_text(E_TD0015_MACRO_RESERVED, 1, 4));
    if (n < 1 || n > ZRKEYNUMS || n > TD_KEY_COUNT_PF)
        return report(ft::message_text(E_TD000E_NO_SUCH_KEY, n, ZRKEYNUMS));
    if (*at == '\0') {
        set_macro(n - 1, KEYNULLDEF, false);
        TDonmacro(n - 1);
        return;
    }
    beingdef = n - 1;
    std::vector<char> stored(std::strlen(at) + 1);
    if (FK2parse(at, stored.data()) == 0) {
        ft::position_lines(number, shown);
        return;
    }
    char *copy = strdup(stored.data());
    if (copy == nullptr)
        ZRUGbmaBadMemoryAllocation("FK30parse");
    set_macro(n - 1, copy, true);
    TDonmacro(n - 1);
    FKclrlbl(n - 1);
}

}  // extern "C"
