// The run time's session messages in the message files: each number has an
// English and a French text that starts with its code word and shows its
// arguments.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <portlayer/er.h>

#include "embed_errors.h"

namespace {

// Both languages go through the same table; a failed ASSERT ends the whole test at that message,
// while a failed EXPECT lets the remaining checks run.
TEST(SessionMessages, EveryNumberHasItsTextInEachLanguage)
{
    const struct {
        int32_t number;
        int32_t arguments;
    } messages[] = {
        {E_LQ000F_NO_FREE_ID, 0},        {E_LQ00BA_ID_IN_USE, 1},
        {E_LQ00BB_NO_SESSION_MEMORY, 1}, {E_LQ00BC_ID_ZERO, 0},
        {E_LQ00C1_NO_STACK_MEMORY, 0},   {E_LQ00C2_SESSION_SWITCHED, 2},
        {E_LC0001_SERVICE_FAILED, 2},    {E_LC0025_RECEIVE_LOST, 1},
        {E_LC0031_SEND_LOST, 1},
    };
    char first[] = "4711";
    char second[] = "815";
    // The table's count says how many of these are passed and looked for, so a message with more
    // than two arguments needs another entry here.
    ER_ARGUMENT arguments[] = {{-1, first}, {-1, second}};
    for (const char *language : {"english", "french"}) {
        int32_t code = 0;
        ASSERT_EQ(ERlangcode(language, &code), OK) << language;
        for (const auto &m : messages) {
            SCOPED_TRACE(std::string(language) + " " + std::to_string(m.number));
            char text[400];
            char sqlstate[5];
            int32_t length = 0;
            ASSERT_EQ(ERslookup(m.number, nullptr, 0, sqlstate, text, sizeof text, code, &length,
                                nullptr, m.arguments, arguments),
                      OK);
            char word[16];
            // The high half of the number picks the prefix and the low half gives four hexadecimal
            // digits: 0x9700BA becomes "E_LQ00BA ". Any high half but 0x97 is taken as LC.
            std::snprintf(word, sizeof word, "E_%s%04X ", (m.number >> 16) == 0x97 ? "LQ" : "LC",
                          static_cast<unsigned>(m.number & 0xFFFF));
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test.
            EXPECT_EQ(std::string(text).rfind(word, 0), 0u) << text;
            for (int32_t a = 0; a < m.arguments; ++a)
                EXPECT_NE(std::string(text).find(a == 0 ? first : second), std::string::npos)
                    << text;
            EXPECT_EQ(std::string(text).find('%'), std::string::npos) << text;
        }
    }
}

}  // namespace
