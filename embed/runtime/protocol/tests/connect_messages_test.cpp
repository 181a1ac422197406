// The connect's messages in the message files: each number has an English
// and a French text that starts with its code word and shows its argument.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <portlayer/er.h>

#include "embed_errors.h"

namespace {

TEST(ConnectMessages, EveryNumberHasItsTextInEachLanguage)
{
    const struct {
        int32_t number;
        int32_t arguments;
    } messages[] = {
        {E_LC0010_CONNECT_READ, 1},   {E_LC0012_INHERITED_TEXT, 1}, {E_LC0014_NO_MEMORY, 1},
        {E_LC0035_RETRIES_NUMBER, 1}, {E_LC0036_RETRIES_END, 1},    {E_LC0037_NO_TIME_ZONE, 0},
    };
    char argument[] = "4711";
    ER_ARGUMENT arguments[] = {{-1, argument}};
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
            std::snprintf(word, sizeof word, "E_LC%04X ", static_cast<unsigned>(m.number & 0xFFFF));
            EXPECT_EQ(std::string(text).rfind(word, 0), 0u) << text;
            if (m.arguments > 0) {
                EXPECT_NE(std::string(text).find(argument), std::string::npos) << text;
            }
            EXPECT_EQ(std::string(text).find('%'), std::string::npos) << text;
            EXPECT_EQ(std::string(sqlstate, 5), m.number == E_LC0014_NO_MEMORY ? "50000" : "08001");
        }
    }
}

}  // namespace
