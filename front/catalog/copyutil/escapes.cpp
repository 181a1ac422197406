// The backslash escapes that let a varying-character value stand on one
// line of a copy file: the usual letters for backspace, TAB, newline, form
// feed, carriage return and backslash, three octal digits for any other
// control character.
#include <cstdio>

#include <portlayer/cm.h>
#include <portlayer/cv.h>

#include "fe_copyutil.h"

namespace {

struct Escape {
    char character;
    char letter;
};

constexpr Escape kEscapes[] = {
    {'\b', 'b'}, {'\t', 't'}, {'\n', 'n'}, {'\f', 'f'}, {'\r', 'r'}, {'\\', '\\'},
};

constexpr int kOctalDigits = 3;

bool is_octal(char c) { return c >= '0' && c <= '7'; }

bool is_control(char c) { return (CM_AttrTab[static_cast<unsigned char>(c)] & CM_A_CONTROL) != 0; }

}  // namespace

extern "C" {

char *ZRCUbseBSEncode(const char *source, char *destination)
{
    char *out = destination;
    for (const char *in = source; *in != '\0'; ++in) {
        const Escape *escape = nullptr;
        for (const Escape &e : kEscapes)
            if (e.character == *in)
                escape = &e;
        if (escape != nullptr) {
            *out++ = '\\';
            *out++ = escape->letter;
        } else if (is_control(*in)) {
            std::snprintf(out, kOctalDigits + 2, "\\%03o", static_cast<unsigned char>(*in));
            out += kOctalDigits + 1;
        } else {
            *out++ = *in;
        }
    }
    *out = '\0';
    return out;
}

char *ZRCUbsdBSDecode(char *text)
{
    char *out = text;
    for (const char *in = text; *in != '\0'; ++in) {
        if (*in != '\\') {
            *out++ = *in;
            continue;
        }
        const char next = *++in;
        if (next == '\0')
            break;   // a backslash at the very end is dropped
        if (next >= '0' && next <= '3') {
            const bool octal = is_octal(in[1]) && is_octal(in[2]);
            const char digits[kOctalDigits + 1] = {next, octal ? in[1] : '\0', octal ? in[2] : '\0', '\0'};
            int32_t value = 0;
            if (octal && CVol(digits, &value) == 0) {
                *out++ = static_cast<char>(value);
                in += kOctalDigits - 1;
                continue;
            }
            *out++ = next;   // not three octal digits: the digit stands for itself
            continue;
        }
        char decoded = next;
        for (const Escape &e : kEscapes)
            if (e.letter == next)
                decoded = e.character;
        *out++ = decoded;
    }
    *out = '\0';
    return out;
}

}  // extern "C"
