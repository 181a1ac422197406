// The copy reader's stack of the ids of the objects an object nests in.
#include <gtest/gtest.h>

#include "fe_copyutil.h"

TEST(IdStack, PushesBeyondFourAreIgnoredAndAnEmptyPopDoesNothing)
{
    int32_t stack[CU_IDSTACK_SIZE] = {};
    initid(stack);
    EXPECT_EQ(stack[0], -1);
    popid(stack);
    EXPECT_EQ(stack[0], -1);
    for (int32_t id = 1; id <= 5; ++id)
        pushid(stack, id * 10);
    EXPECT_EQ(stack[0], 3);
    EXPECT_EQ(stack[1], 10);
    EXPECT_EQ(stack[4], 40);
    popid(stack);
    pushid(stack, 99);
    EXPECT_EQ(stack[0], 3);
    EXPECT_EQ(stack[4], 99);
}
