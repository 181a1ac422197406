// The connect's messages in the message files: each number has an English
// and a French text that starts with its code word and shows its argument,
// and the SQLSTATE of a connect that failed.
#include <gtest/gtest.h>

#include "../../tests/message_texts.h"
#include "embed_errors.h"

namespace {

TEST(ConnectMessages, EveryNumberHasItsTextInEachLanguage)
{
    constexpr MessageText messages[] = {
        {E_LC0010_CONNECT_READ, 1, "08001"},   {E_LC0012_INHERITED_TEXT, 1, "08001"},
        {E_LC0014_NO_MEMORY, 1, "50000"},      {E_LC0035_RETRIES_NUMBER, 1, "08001"},
        {E_LC0036_RETRIES_END, 1, "08001"},    {E_LC0037_NO_TIME_ZONE, 0, "08001"},
    };
    expect_message_texts(messages);
}

}  // namespace
