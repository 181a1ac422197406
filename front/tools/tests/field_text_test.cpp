// A field's and a cell's text as the tools read and put it: at most the
// count of characters asked for, within a buffer of one more byte even
// when C strings are blank-padded, trailing white space cut. On the form
// of the editing tests: field "note" (c40), table field "lines" with the
// column "text" (c20). An inquired text is read the same way.
#include <string>
#include <vector>

#include "editing_fixture.h"
#include "embed_session.h"
#include "tools/field_text.h"
#include "tools/inquiry.h"

namespace {

class FieldText : public editing_test::Editing {
protected:
    void TearDown() override
    {
        ZRlbqcb->lq_flags &= ~ZR_SF_BLANK_PAD;
        Editing::TearDown();
    }
};

TEST(WhiteSpace, IsCutAtTheEndAndAtBothEndsAsAsked)
{
    const struct {
        const char *text, *trailing_cut, *both_cut;
    } cases[] = {
        {"abc", "abc", "abc"},
        {"abc  \t\r\n", "abc", "abc"},
        {" \t a b\tc \f\v", " \t a b\tc", "a b\tc"},
        {" \t\r\n\f\v", "", ""},
        {"", "", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(tools::without_trailing_white(c.text), c.trailing_cut) << '"' << c.text << '"';
        EXPECT_EQ(tools::without_surrounding_white(c.text), c.both_cut) << '"' << c.text << '"';
    }
}

TEST_F(FieldText, AFieldGivesAtMostTheCharactersAskedForWithoutPadding)
{
    tools::put_field_text("ed", "note", "abcdefghij");
    EXPECT_EQ(tools::field_text("ed", "note", 20), "abcdefghij");
    EXPECT_EQ(tools::field_text("ed", "note", 4), "abcd");
    // Padded C strings fill the count asked for: the padding is cut and
    // the terminator stays inside the buffer.
    ZRlbqcb->lq_flags |= ZR_SF_BLANK_PAD;
    tools::put_field_text("ed", "note", "ab");
    EXPECT_EQ(tools::field_text("ed", "note", 6), "ab");
    tools::put_field_text(nullptr, "note", nullptr);
    EXPECT_EQ(tools::field_text(nullptr, "note", 6), "");
    EXPECT_EQ(errors_shown, std::vector<std::string>{});
    EXPECT_EQ(tools::field_text("nosuch", "note", 6), "");
    EXPECT_EQ(errors_shown.size(), 1u);
}

TEST_F(FieldText, ACellGivesItsTextTheSameWayAndItsNumber)
{
    ASSERT_EQ(ZRtbact("ed", "lines", 1), 1);
    tools::put_cell_text("text", "xyz");
    ZRTBceColEnd();
    ZRlbqcb->lq_flags |= ZR_SF_BLANK_PAD;
    ASSERT_NE(ZRtbsetio(2, "ed", "lines", 1), 0);
    EXPECT_EQ(tools::cell_text("text", 2), "xy");
    EXPECT_EQ(tools::cell_text("text", 8), "xyz");
    EXPECT_EQ(tools::cell_number("_RECORD"), 1);
    ZRTBceColEnd();
    EXPECT_EQ(errors_shown, std::vector<std::string>{});
}

TEST_F(FieldText, AnInquiredTextStaysInsideItsBufferWhenPadded)
{
    ZRlbqcb->lq_flags |= ZR_SF_BLANK_PAD;
    EXPECT_EQ(tools::inquired_text({tools::Object::form}, tools::kName), "ed");
    EXPECT_EQ(errors_shown, std::vector<std::string>{});
}

}  // namespace
