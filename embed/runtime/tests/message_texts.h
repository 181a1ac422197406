// The check of the run time's messages in the message files, for the tests
// of the run time and of its protocol client: each number of a table has
// a text in every language that starts with its code word, shows each of
// its arguments and keeps no unexpanded marker.
#ifndef EMBED_RUNTIME_TESTS_MESSAGE_TEXTS_H
#define EMBED_RUNTIME_TESTS_MESSAGE_TEXTS_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include <portlayer/er.h>

// A message of a table: its number, how many arguments its text shows and,
// when given, the SQLSTATE the lookup gives for it.
struct MessageText {
    int32_t number = 0;
    int32_t arguments = 0;
    const char *sqlstate = nullptr;
};

// Looks each message up in English and in French with the arguments
// "4711", "815", "3" and "42" (as many as it takes) and checks its text: the
// code word first (E_LQ for the run time's numbers, E_LC for its protocol
// client's, E_CO for its COPY client's, then the number's last four
// hexadecimal digits), each argument
// in it, no '%' left; and its SQLSTATE where the table gives one.
inline void expect_message_texts(std::span<const MessageText> messages)
{
    char first[] = "4711";
    char second[] = "815";
    char third[] = "3";
    char fourth[] = "42";
    ER_ARGUMENT arguments[] = {{-1, first}, {-1, second}, {-1, third}, {-1, fourth}};
    for (const char *language : {"english", "french"}) {
        int32_t code = 0;
        ASSERT_EQ(ERlangcode(language, &code), OK) << language;
        for (const MessageText &m : messages) {
            SCOPED_TRACE(std::string(language) + " " + std::to_string(m.number));
            ASSERT_LE(m.arguments, static_cast<int32_t>(std::size(arguments)));
            char text[600];
            char sqlstate[5];
            int32_t length = 0;
            ASSERT_EQ(ERslookup(m.number, nullptr, 0, sqlstate, text, sizeof text, code, &length,
                                nullptr, m.arguments, arguments),
                      OK);
            const unsigned facility = static_cast<unsigned>(m.number) >> 16;
            char word[16];
            std::snprintf(word, sizeof word, "E_%s%04X ",
                          facility == 0x97   ? "LQ"
                          : facility == 0x98 ? "LC"
                          : facility == 0xB8 ? "CO"
                                             : "??",
                          static_cast<unsigned>(m.number & 0xFFFF));
            EXPECT_EQ(std::string(text).rfind(word, 0), 0u) << text;
            for (int32_t a = 0; a < m.arguments; ++a)
                EXPECT_NE(std::string(text).find(static_cast<const char *>(arguments[a].er_value)),
                          std::string::npos)
                    << text;
            EXPECT_EQ(std::string(text).find('%'), std::string::npos) << text;
            if (m.sqlstate != nullptr) {
                EXPECT_EQ(std::string(sqlstate, 5), m.sqlstate);
            }
        }
    }
}

#endif
