// The run time's session messages in the message files: each number has an
// English and a French text that starts with its code word and shows its
// arguments.
#include <gtest/gtest.h>

#include "embed_errors.h"
#include "tests/message_texts.h"

namespace {

TEST(SessionMessages, EveryNumberHasItsTextInEachLanguage)
{
    constexpr MessageText messages[] = {
        {E_LQ000F_NO_FREE_ID, 0},        {E_LQ00BA_ID_IN_USE, 1},
        {E_LQ00BB_NO_SESSION_MEMORY, 1}, {E_LQ00BC_ID_ZERO, 0},
        {E_LQ00C1_NO_STACK_MEMORY, 0},   {E_LQ00C2_SESSION_SWITCHED, 2},
        {E_LC0001_SERVICE_FAILED, 2},    {E_LC0025_RECEIVE_LOST, 1},
        {E_LC0031_SEND_LOST, 1},         {E_LQ00C5_NO_EVENT_MEMORY, 0},
        {E_LQ00C6_BAD_EVENT, 0},         {E_LQ00C7_NO_EVENT_WAIT, 0},
        {E_LQ00EA_NO_PROMPT_MEMORY, 0},  {E_LQ00EB_BAD_PROMPT, 0},
    };
    expect_message_texts(messages);
}

}  // namespace
