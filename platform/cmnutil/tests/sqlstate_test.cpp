// SQLSTATE words round-trip, and SQLSTATEs map to generic errors by class.
#include <string>

#include <gtest/gtest.h>

#include <cmnutil/sqlstate.h>

namespace {

// The length is passed to the string because ss_decode writes no NUL.
std::string decode(int32_t word)
{
    char text[SS_LENGTH];
    ss_decode(word, text);
    return std::string(text, SS_LENGTH);
}

TEST(SqlstateWord, EncodesSixBitsACharacterFirstHighest)
{
    // 0x23 is 35, the number of 'Z', so "ZZZZZ" is the highest word. Each pair is checked in both
    // directions.
    const std::pair<const char *, int32_t> cases[] = {
        {"00000", 0}, {"42500", 0x04085000}, {"00001", 1}, {"0000Z", 35},
        {"Z0000", 35 << 24}, {"ZZZZZ", 0x23 << 24 | 0x23 << 18 | 0x23 << 12 | 0x23 << 6 | 0x23},
    };
    for (const auto &[text, word] : cases) {
        EXPECT_EQ(ss_encode(text), word) << text;
        EXPECT_EQ(decode(word), text);
    }
}

TEST(SqlstateWord, WordsNoSqlstateEncodesDecodeToQuestionMarks)
{
    // -1, 1 << 30 and 0x7FFFFFFF have bits above the thirty; 36 and 36 << 6 put a number past 'Z'
    // in the last and the fourth character.
    for (int32_t word : {-1, 1 << 30, 36, 36 << 6, 0x7FFFFFFF})
        EXPECT_EQ(decode(word), "?????") << std::hex << word;
    // A lower-case letter is no digit, and a string of three characters fails at its NUL.
    EXPECT_EQ(ss_encode("4250a"), -1);
    EXPECT_EQ(ss_encode("425"), -1);
}

TEST(GenericError, FollowsTheSqlstateClass)
{
    // 02001, 21001 and 5000K differ from an exact entry in their last character and get 0, as does
    // HY000, whose class has no entry.
    const std::pair<const char *, int32_t> cases[] = {
        {"00000", 0},     {"01004", 50},    {"02000", 100},   {"02001", 0},
        {"07001", 31000}, {"08004", 38100}, {"0A000", 31000}, {"21000", 40100},
        {"21001", 0},     {"22012", 40200}, {"23505", 40200}, {"24000", 30120},
        {"40001", 49900}, {"42500", 31000}, {"5000G", 0},     {"5000K", 0},
        {"53100", 39100}, {"58030", 39100}, {"HY000", 0},
    };
    for (const auto &[sqlstate, generic] : cases)
        EXPECT_EQ(ss_2_ge(sqlstate, 0), generic) << sqlstate;
}

}  // namespace
