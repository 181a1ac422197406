// The prefix through which some terminals pass 8-bit characters: the
// terminal receives a byte with the high bit set as the output prefix (ZB)
// followed by the byte less the shift (ZC), and sends one as the input
// prefix (ZA) followed by the character less the shift. Every write of the
// output buffer goes through ITxout.
#include <cstring>
#include <string>

#include <portlayer/cm.h>

#include "fe_termcap.h"
#include "terminal/cells.h"
#include "terminal/driver.h"

namespace {

// ZA and ZB decoded from the entry.
char prefix_strings[TD_ENTRY_SIZE + 1];

// A present prefix, or null.
char *present(char *text) { return td::has(text) ? text : nullptr; }

char shifted(int32_t character, int32_t shift) { return static_cast<char>(character + shift); }

// The output prefix and the byte less the shift, at `out`; its new end.
char *prefixed(unsigned char byte, char *out)
{
    const std::size_t length = std::strlen(ZZB);
    std::memcpy(out, ZZB, length);
    out += length;
    *out++ = shifted(byte, -ZZC);
    return out;
}

bool prefix_out() { return td::has(ZZB); }

}  // namespace

extern "C" {

int32_t ITgetent(void)
{
    char *next = prefix_strings;
    ZZA = present(TDtgetstr("ZA", &next));
    ZZB = present(TDtgetstr("ZB", &next));
    ZZC = TDtgetnum("ZC");
    return ZZC;
}

int32_t ITinit(void)
{
    static bool done = false;
    static int32_t result = 1;
    if (done)
        return result;
    done = true;
    const std::string type = td::terminal_type(true);
    if (!type.empty() && TDtgetent(nullptr, type.c_str(), nullptr) == 1) {
        ITgetent();
        result = 0;
    }
    return result;
}

char *ITxin(const char *input, char *output)
{
    const std::size_t length = td::has(ZZA) ? std::strlen(ZZA) : 0;
    char *out = output;
    while (*input != '\0') {
        if (length > 0 && std::strncmp(input, ZZA, length) == 0 && input[length] != '\0') {
            *out++ = shifted(static_cast<unsigned char>(input[length]), ZZC);
            input += length + 1;
        } else {
            *out++ = *input++;
        }
    }
    *out = '\0';
    return out;
}

int32_t ITxout(const char *bytes, char *output, int32_t length)
{
    char *out = output;
    for (int32_t i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (prefix_out() && (byte & 0x80) != 0)
            out = prefixed(byte, out);
        else
            *out++ = static_cast<char>(byte);
    }
    *out = '\0';
    return static_cast<int32_t>(out - output);
}

char *ITout(int32_t character, char *output)
{
    const auto byte = static_cast<unsigned char>(character);
    char *out = output;
    if (prefix_out() && (byte & 0x80) != 0) {
        out = prefixed(byte, out);
    } else if ((CM_AttrTab[byte] & CM_A_CONTROL) != 0) {
        const char *shown = CMunctrl(byte);
        const std::size_t length = std::strlen(shown);
        std::memcpy(out, shown, length);
        out += length;
    } else {
        *out++ = static_cast<char>(byte);
    }
    *out = '\0';
    return out;
}

}  // extern "C"
