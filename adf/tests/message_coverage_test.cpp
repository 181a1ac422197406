// Every code the error reporter looks up, and every user error number it
// shows, has a text in the installation's message files.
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

}  // namespace
