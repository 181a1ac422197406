// Every code the error reporter looks up, and every user error number it
// shows, has a text in the installation's message files.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "adf.h"
#include "error_table.h"
#include <portlayer/er.h>

namespace {

int32_t lookup(int32_t number)
{
    char buffer[1000];
    char sqlstate[5];
    int32_t length = 0;
    CL_ERR_DESC error{};
    return ERslookup(number, nullptr, 1, sqlstate, buffer, sizeof buffer, 1, &length, &error, 0,
                     nullptr);
}

TEST(MessageTexts, EveryReportedNumberHasAText)
{
    for (const adf::ErrorCodeRange &range : adf::error_code_table()) {
        for (int32_t code = range.first; code <= range.last; ++code) {
            switch (range.kind) {
            case adf::ErrorKind::OwnUserNumber:
                EXPECT_EQ(lookup(range.user_number), 0) << "user number " << range.user_number;
                break;
            case adf::ErrorKind::CodeIsUserNumber:
            case adf::ErrorKind::Internal:
                EXPECT_EQ(lookup(code), 0) << std::hex << "code 0x" << code;
                break;
            case adf::ErrorKind::InternalNoText:
                break;
            }
        }
    }
}

// Every text of the facility's own message file names its code: "W_AD" for a
// warning, "I_AD" for the informational codes below the warnings, "E_AD" for
// the rest, then the four upper-case hex digits of the code's low half.
TEST(MessageTexts, FacilityTextsNameTheirCode)
{
    const char *root = std::getenv("ZR_INSTALLATION");
    ASSERT_NE(root, nullptr);
    std::ifstream file(std::string(root) + "/files/english/messages/fac002.msg");
    ASSERT_TRUE(file.is_open());
    int checked = 0;
    for (std::string line; std::getline(file, line);) {
        std::istringstream fields(line);
        std::string number, sqlstate, text;
        if (!(fields >> number) || number[0] == '#')
            continue;
        fields >> sqlstate >> std::ws;
        std::getline(fields, text);
        const auto code = static_cast<int32_t>(std::stol(number, nullptr, 0));
        const int32_t status = adf::error_status(code);
        char expected[16];
        std::snprintf(expected, sizeof expected, "%s%04X",
                      status == E_DB_WARN ? "W_AD" : status < E_DB_WARN ? "I_AD" : "E_AD",
                      static_cast<unsigned>(code & 0xFFFF));
        EXPECT_EQ(text.rfind(expected, 0), 0u) << line;
        ++checked;
    }
    EXPECT_GT(checked, 200);
}

}  // namespace
