// The ASCII character tables: attribute bits and the case of every byte.
// Every routine that classifies or folds characters reads these tables, so a
// character set loaded over them changes the whole layer at once.
#include <array>
#include <cstdint>

#include <portlayer/cm.h>

namespace {

constexpr bool is_upper(int c) { return c >= 'A' && c <= 'Z'; }
constexpr bool is_lower(int c) { return c >= 'a' && c <= 'z'; }
constexpr bool is_digit(int c) { return c >= '0' && c <= '9'; }
constexpr bool is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr bool is_hex(int c)
{
    return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The attribute word of an ASCII byte; bytes above 0x7F have none.
constexpr uint16_t attributes(int c)
{
    if (c > 0x7F)
        return 0;
    const bool letter = is_upper(c) || is_lower(c);
    uint16_t bits = 0;
    if (is_upper(c))
        bits |= CM_A_UPPER;
    if (is_lower(c))
        bits |= CM_A_LOWER;
    if (is_digit(c))
        bits |= CM_A_DIGIT | CM_A_NMCHAR;
    if (is_space(c))
        bits |= CM_A_SPACE;
    if (c >= 0x20 && c < 0x7F && !letter && !is_digit(c))
        bits |= CM_A_PRINT;
    if (c < 0x20 || c == 0x7F)
        bits |= CM_A_CONTROL;
    if (letter || c == '_')
        bits |= CM_A_NMSTART;
    if (is_hex(c))
        bits |= CM_A_HEX;
    return bits;
}

constexpr unsigned char other_case(int c)
{
    if (is_upper(c))
        return static_cast<unsigned char>(c - 'A' + 'a');
    if (is_lower(c))
        return static_cast<unsigned char>(c - 'a' + 'A');
    return static_cast<unsigned char>(c);
}

template <class T, T (*rule)(int)>
constexpr std::array<T, 256> table()
{
    std::array<T, 256> values{};
    for (int c = 0; c < 256; ++c)
        values[c] = rule(c);
    return values;
}

constexpr auto kAsciiAttributes = table<uint16_t, attributes>();
constexpr auto kAsciiCase = table<unsigned char, other_case>();

// The printable form of every byte: "^" and the character 0x40 above a
// control character below 0x20, "^?" for DEL, the byte itself otherwise.
using Printable = std::array<char, 3>;
constexpr Printable printable(int c)
{
    if (c < 0x20)
        return {'^', static_cast<char>(c + 0x40), '\0'};
    if (c == 0x7F)
        return {'^', '?', '\0'};
    return {static_cast<char>(c), '\0', '\0'};
}
constexpr auto kPrintable = table<Printable, printable>();

void fold(char *text, uint16_t from)
{
    if (text == nullptr)
        return;
    for (; *text != '\0'; ++text) {
        const auto c = static_cast<unsigned char>(*text);
        if ((CM_AttrTab[c] & from) != 0)
            *text = static_cast<char>(CM_CaseTab[c]);
    }
}

}  // namespace

extern "C" {

uint16_t CM_AttrTab[256];
unsigned char CM_CaseTab[256];

void CVlower(char *text) { fold(text, CM_A_UPPER); }
void CVupper(char *text) { fold(text, CM_A_LOWER); }

const char *CMunctrl(int32_t character)
{
    return kPrintable[static_cast<unsigned char>(character)].data();
}

}

// Loads the ASCII tables when the library is loaded, before any library
// that depends on it runs its own start-up code.
[[gnu::constructor]] static void load_ascii_tables()
{
    for (int c = 0; c < 256; ++c) {
        CM_AttrTab[c] = kAsciiAttributes[c];
        CM_CaseTab[c] = kAsciiCase[c];
    }
}
