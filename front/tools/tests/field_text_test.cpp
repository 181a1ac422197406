// A field's and a cell's text as the tools read and put it: at most the
// count of characters asked for, within a buffer of one more byte even
// when C strings are blank-padded, trailing white space cut. A form "ft"
// with a field "answer" (c20) and a table field "rows" of two rows with
// the columns name (c10) and age (i4).
#include <string>
#include <vector>

#include "embed_host_values.h"
#include "embed_session.h"
#include "recorded_errors.h"
#include "runtime/tests/runtime_fixture.h"
#include "tools/field_text.h"

namespace {

const formstest::FieldSpec kAnswer{"answer", DB_CHA_TYPE, 20, "c20", 20};

class FieldText : public runtime_test::FormsRunning {
protected:
    void SetUp() override
    {
        FormsRunning::SetUp();
        ASSERT_EQ(ZRforms(3), 1);
        errors_shown.clear();
        zrugfrs_setting(ZRugmfa_msg_function, record_error);
        FRAME *frame = formstest::new_form("ft", 12, 40);
        formstest::add_field(frame, kAnswer, 1, 2, "Answer");
        formstest::add_table(frame, "rows", 3, 2, 2, {runtime_test::kName, runtime_test::kAge});
        ASSERT_EQ(ZRaddform(frame), 1);
        ASSERT_EQ(ZRdispfrm("ft", "update"), 1);
        ASSERT_EQ(ZRtbinit("ft", "rows", "update"), 1);
        ZRtfill();
    }

    void TearDown() override
    {
        ZRlbqcb->lq_flags &= ~ZR_SF_BLANK_PAD;
        zrugfrs_setting(nullptr, nullptr);
        FormsRunning::TearDown();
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
    tools::put_field_text("ft", "answer", "abcdefghij");
    EXPECT_EQ(tools::field_text("ft", "answer", 20), "abcdefghij");
    EXPECT_EQ(tools::field_text("ft", "answer", 4), "abcd");
    // Padded C strings fill the count asked for: the padding is cut and
    // the terminator stays inside the buffer.
    ZRlbqcb->lq_flags |= ZR_SF_BLANK_PAD;
    tools::put_field_text("ft", "answer", "ab");
    EXPECT_EQ(tools::field_text("ft", "answer", 6), "ab");
    tools::put_field_text(nullptr, "answer", nullptr);
    EXPECT_EQ(tools::field_text(nullptr, "answer", 6), "");
    EXPECT_EQ(errors_shown, std::vector<std::string>{});
    EXPECT_EQ(tools::field_text("nosuch", "answer", 6), "");
    EXPECT_EQ(errors_shown.size(), 1u);
}

TEST_F(FieldText, ACellGivesItsTextTheSameWayAndItsNumber)
{
    ASSERT_EQ(ZRtbact("ft", "rows", 1), 1);
    tools::put_cell_text("name", "xyz");
    tools::put_cell_number("age", 42);
    ZRTBceColEnd();
    ZRlbqcb->lq_flags |= ZR_SF_BLANK_PAD;
    ASSERT_NE(ZRtbsetio(2, "ft", "rows", 1), 0);
    EXPECT_EQ(tools::cell_text("name", 2), "xy");
    EXPECT_EQ(tools::cell_text("name", 8), "xyz");
    EXPECT_EQ(tools::cell_number("age"), 42);
    ZRTBceColEnd();
    EXPECT_EQ(errors_shown, std::vector<std::string>{});
}

}  // namespace
