// SQLSTATE words and the mapping of SQLSTATEs to generic errors, for the
// run time's error reader and the stand-in server.
#include <array>
#include <cstring>
#include <string_view>

#include <cmnutil/sqlstate.h>

namespace {

// A character's position is its number, for encoding and decoding alike: '0' is 0, 'A' is 10, 'Z'
// is 35.
constexpr std::string_view kDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int kBits = 6;

// A pattern's 'x' matches any character.
struct GenericError {
    std::string_view pattern;
    int32_t generic;
};

// The first matching entry wins. A pattern without 'x' stands for one SQLSTATE, so 02000 gives 100
// while 02001 matches nothing and gives 0.
constexpr auto kGenericErrors = std::to_array<GenericError>({
    {"00000", 0},     {"01xxx", 50},    {"02000", 100},   {"07xxx", 31000},
    {"08xxx", 38100}, {"0Axxx", 31000}, {"21000", 40100}, {"22xxx", 40200},
    {"23xxx", 40200}, {"24000", 30120}, {"40xxx", 49900}, {"42xxx", 31000},
    {"5000G", 0},     {"53xxx", 39100}, {"58xxx", 39100},
});

bool matches(std::string_view pattern, const char *sqlstate)
{
    for (size_t i = 0; i < SS_LENGTH; ++i)
        if (pattern[i] != 'x' && pattern[i] != sqlstate[i])
            return false;
    return true;
}

}  // namespace

extern "C" int32_t ss_encode(const char *sqlstate)
{
    int32_t word = 0;
    for (size_t i = 0; i < SS_LENGTH; ++i) {
        // A NUL ends the loop with -1, so a string shorter than five characters is not read past
        // its end.
        const size_t digit = sqlstate[i] == '\0' ? std::string_view::npos : kDigits.find(sqlstate[i]);
        if (digit == std::string_view::npos)
            return -1;
        // Each step moves the earlier characters up six bits: "42500" becomes 4 << 24 | 2 << 18 |
        // 5 << 12, which is 0x04085000.
        word = (word << kBits) | static_cast<int32_t>(digit);
    }
    return word;
}

extern "C" void ss_decode(int32_t encoded, char *sqlstate)
{
    char text[SS_LENGTH];
    uint32_t word = static_cast<uint32_t>(encoded);
    // The two bits above the thirty must be clear, which rules out -1 and other negative words.
    bool valid = (word >> (kBits * SS_LENGTH)) == 0;
    // The last character sits in the lowest bits, so the text is filled from its end. Six bits
    // reach 63, and a value from 36 up has no character and makes the whole word invalid.
    for (int i = SS_LENGTH - 1; i >= 0 && valid; --i) {
        const uint32_t digit = word & ((1u << kBits) - 1);
        word >>= kBits;
        valid = digit < kDigits.size();
        if (valid)
            text[i] = kDigits[digit];
    }
    // The caller's buffer is written once, with five characters and no NUL, whether the word is
    // valid or not.
    std::memcpy(sqlstate, valid ? text : "?????", SS_LENGTH);
}

extern "C" int32_t ss_2_ge(const char *sqlstate, int32_t)
{
    for (const GenericError &entry : kGenericErrors)
        if (matches(entry.pattern, sqlstate))
            return entry.generic;
    return 0;
}
