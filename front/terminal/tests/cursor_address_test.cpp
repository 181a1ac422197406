// Cursor addressing: each code of a cm string expanded for a row and a
// column, the bytes stepped past the ones a line acts on with the move back
// appended, results that hold a NUL, long formats, and formats that cannot
// be expanded.
#include <gtest/gtest.h>

#include <string>

#include "fe_terminal.h"

namespace {

// The result of TDtgoto with every byte, by ZRTDgotolen or as a text.
std::string expanded(const char *format, int32_t column, int32_t row)
{
    const char *result = TDtgoto(format, column, row);
    return ZRTDgotolen != 0 ? std::string(result, static_cast<std::size_t>(ZRTDgotolen)) : std::string(result);
}

class CursorAddress : public testing::Test {
protected:
    void SetUp() override
    {
        kept_up_ = ZRUP;
        kept_bc_ = ZRBC;
        ZRUP = nullptr;
        ZRBC = nullptr;
    }
    void TearDown() override
    {
        ZRUP = kept_up_;
        ZRBC = kept_bc_;
    }

    char up_[4] = "\x1b[A";
    char left_[4] = "\x1b[D";

private:
    char *kept_up_ = nullptr;
    char *kept_bc_ = nullptr;
};

struct Case {
    const char *format;
    int32_t column;
    int32_t row;
    std::string bytes;
};

TEST_F(CursorAddress, ExpandsEachCode)
{
    const Case cases[] = {
        {"\x1b[%i%d;%dH", 9, 4, "\x1b[5;10H"},
        {"%r%d;%d", 9, 4, "9;4"},
        {"%2,%3", 9, 4, "04,009"},
        {"%i%2;%2", 9, 4, "05;10"},
        {"\x1b=%+ %+ ", 9, 4, "\x1b=$)"},
        {"%O", 9, 4, "@D"},
        {"%*\003%d", 9, 4, "12"},
        {"%%%d", 9, 4, "%4"},
        {"%d;%d", 123, 7, "7;123"},
        {"%s%d;%d", 5, 3, "2;5"},
        {"%d%s;%d%d", 5, 3, "3;52"},
        {"plain", 1, 2, "plain"},
        {"", 1, 2, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(expanded(c.format, c.column, c.row), c.bytes) << c.format;
}

TEST_F(CursorAddress, UnknownCodesAndIncompleteFormatsGiveOops)
{
    const char *const bad[] = {"%x", "\x1b[%i%d;%>%dH", "%B%d", "%d%", "%+", "%d%*", nullptr};
    for (const char *format : bad) {
        EXPECT_STREQ(TDtgoto(format, 9, 4), "OOPS") << (format != nullptr ? format : "null");
        EXPECT_EQ(ZRTDgotolen, 0);
    }
}

TEST_F(CursorAddress, BytesALineActsOnAreSentOneHigherWithAMoveBack)
{
    ZRUP = up_;
    EXPECT_EQ(expanded("%.", 3, 0), "\x01\x1b[A");
    EXPECT_EQ(expanded("%.%.", 4, 0), std::string("\x01\x05") + "\x1b[A\b");
    EXPECT_EQ(ZRTDgotolen, 0);
    ZRUP = nullptr;
    // The column steps past 9 and then past 10: two moves back.
    EXPECT_EQ(expanded("%r%.", 9, 4), "\x0b\b\b");
    ZRBC = left_;
    EXPECT_EQ(expanded("%r%.", 9, 4), "\x0b\x1b[D\x1b[D");
    // Without up the row is sent as it is, a NUL among the bytes.
    EXPECT_EQ(expanded("%.", 7, 0), std::string(1, '\0'));
    EXPECT_EQ(ZRTDgotolen, 1);
    EXPECT_EQ(expanded("%.%.", 9, 0), std::string("\0\x0b", 2) + "\x1b[D\x1b[D");
}

TEST_F(CursorAddress, LongFormatsExpandWhole)
{
    std::string format;
    std::string bytes;
    for (int i = 0; i < 10; ++i) {
        format += "\x1b[%d;%dHab";
        bytes += "\x1b[4;9Hab";
    }
    ASSERT_EQ(format.size(), 100u);
    EXPECT_EQ(expanded(format.c_str(), 9, 4), bytes);
    const std::string plain(400, 'a');
    EXPECT_EQ(expanded(plain.c_str(), 0, 0), plain);
}

}  // namespace
