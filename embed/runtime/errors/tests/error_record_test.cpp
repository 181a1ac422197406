// Copying an error record: numbers and text, a target buffer that grows,
// a source without text, and a target that cannot grow.
#include <string>

#include "tests/session_fixture.h"

namespace {

// The text is a ZRSTalloc copy that release gives back, and its size counts the NUL: "short" gives
// 6. A null text leaves the pointer null and the size 0.
ZR_LBQ_ERROR error_with(int32_t number, const char *text)
{
    ZR_LBQ_ERROR error{};
    error.err_number = number;
    error.err_other = ZR_GE_STATE;
    error.err_severity = 2;
    error.err_saved = 11;
    if (text != nullptr) {
        error.err_text = ZRSTalloc(text);
        error.err_text_size = static_cast<int32_t>(std::string(text).size()) + 1;
    }
    return error;
}

// Clearing the pointer lets a record be released twice without a double free.
void release(ZR_LBQ_ERROR &error)
{
    if (error.err_text != nullptr)
        MEfree(error.err_text);
    error.err_text = nullptr;
}

TEST_F(Sessions, CopyTakesTheNumbersAndTheText)
{
    ZR_LBQ_ERROR from = error_with(0x9700bc, "a long text of the error that happened");
    ZR_LBQ_ERROR to = error_with(5, "short");
    // The source holds 11 here, so a copy that also carried over err_saved would show.
    to.err_saved = 3;
    ZRLQcseCopySessionError(&from, &to);
    EXPECT_EQ(to.err_number, 0x9700bc);
    EXPECT_EQ(to.err_other, ZR_GE_STATE);
    EXPECT_EQ(to.err_severity, 2);
    EXPECT_EQ(to.err_saved, 3);             // only the three numbers
    EXPECT_STREQ(to.err_text, from.err_text);
    EXPECT_GT(to.err_text_size, static_cast<int32_t>(std::string(from.err_text).size()));

    // A text that fits reuses the buffer.
    char *buffer = to.err_text;
    // "tiny" needs 5 bytes and the buffer already holds a text of 38 characters, so the pointer
    // must not change.
    ZR_LBQ_ERROR shorter = error_with(1, "tiny");
    ZRLQcseCopySessionError(&shorter, &to);
    EXPECT_EQ(to.err_text, buffer);
    EXPECT_STREQ(to.err_text, "tiny");
    release(from);
    release(to);
    release(shorter);
}

TEST_F(Sessions, SourceWithoutTextLeavesNoText)
{
    // A null text and an empty one must both wipe the older text, but leave an empty string
    // instead of a null pointer.
    for (const char *source_text : {static_cast<const char *>(nullptr), ""}) {
        ZR_LBQ_ERROR from = error_with(7, source_text);
        ZR_LBQ_ERROR to = error_with(5, "the text of an older error");
        ZRLQcseCopySessionError(&from, &to);
        EXPECT_EQ(to.err_number, 7);
        EXPECT_STREQ(to.err_text, "");
        release(from);
        release(to);
    }
}

TEST_F(Sessions, TargetThatCannotGrowHasNoText)
{
    ZR_LBQ_ERROR from = error_with(8, "a text longer than the old one");
    ZR_LBQ_ERROR to = error_with(5, "old");
    // Set only after both records are built, because error_with allocates too and would take the
    // failure meant for the copy.
    MEfailRequestForTest(1);
    ZRLQcseCopySessionError(&from, &to);
    EXPECT_EQ(to.err_number, 8);
    EXPECT_STREQ(to.err_text, "");
    release(from);
    release(to);

    // With no buffer to empty, the text stays null, yet the number is still copied.
    ZR_LBQ_ERROR empty{};
    ZR_LBQ_ERROR source = error_with(9, "text");
    MEfailRequestForTest(1);
    ZRLQcseCopySessionError(&source, &empty);
    EXPECT_EQ(empty.err_number, 9);
    EXPECT_EQ(empty.err_text, nullptr);
    release(source);
    ZRLQcseCopySessionError(nullptr, &empty);   // nothing to copy
}

}  // namespace
