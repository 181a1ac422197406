// Query texts into qualifications: the pieces a sink receives for each
// kind of text, in the DRAL and SQL dialects, and the errors of texts that
// do not make one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language_fixture.h"

namespace {

using namespace forms_test;
using Pieces = std::vector<std::string>;

// Text pieces as they are; values as "<value>" (a DRAL pattern "<p:...>").
int32_t collect(void *argument, QUALPIECE *piece)
{
    // The argument is the address of `pieces_`, which `qualify` hands to `FDrngchk` along with
    // this function.
    auto *pieces = static_cast<Pieces *>(argument);
    // `qp_kind` decides what `qp_pointer` points at: a C string for text, a `DB_DATA_VALUE`
    // otherwise, so it must be tested before the cast.
    if (piece->qp_kind == FD_QP_TEXT)
        pieces->emplace_back(static_cast<const char *>(piece->qp_pointer));
    else
        pieces->push_back(std::string(piece->qp_kind == FD_QP_PATTERN ? "<p:" : "<") +
                          value_text(*static_cast<DB_DATA_VALUE *>(piece->qp_pointer)) + ">");
    return 0;
}

class Qualification : public LanguageTest {
protected:
    void SetUp() override
    {
        LanguageTest::SetUp();
        FIELD *qty = simple_field({"qty", DB_INT_TYPE, 4, "-i10", 10}, 0);
        FIELD *name = simple_field({"name", DB_CHA_TYPE, 20, "c20", 20}, 1);
        // The negated type, with one byte more than `qty`, makes this the nullable field; the
        // tests use it for a bare "=" or "<>", which become null tests.
        FIELD *maybe = simple_field({"maybe", -DB_INT_TYPE, 5, "-i10", 10}, 2);
        frame_ = frame_of("qualify", {qty, name, maybe});
        // A fatal failure here keeps the test body from running on an incomplete frame.
        ASSERT_EQ(complete(frame_), 1);
    }

    // The status and pieces of `text` over `field`.
    int32_t qualify(const char *field, const std::string &text, int32_t dialect = 2, bool single = false,
                    const char *attribute = "qty")
    {
        // Tests call this repeatedly, so pieces left by an earlier text would otherwise spoil the
        // next comparison.
        pieces_.clear();
        // A longtext is a two-byte count followed by the characters without a terminator: ">=10"
        // takes 6 bytes and holds count 4. Texts must stay below 65536 characters for the count to
        // fit.
        std::vector<unsigned char> counted(text.size() + 2);
        const auto count = static_cast<uint16_t>(text.size());
        std::memcpy(counted.data(), &count, 2);
        std::memcpy(counted.data() + 2, text.data(), text.size());
        DB_DATA_VALUE value{counted.data(), static_cast<int32_t>(counted.size()), DB_LTXT_TYPE, 0};
        // `field` selects the form field the text is checked against, while "t" and `attribute`
        // only supply the name written out. That is why cases over `name` and `maybe` still expect
        // "t.qty".
        return FDrngchk(frame_, field, nullptr, &value, 1, "t", attribute, single ? 1 : 0, dialect, nullptr,
                        collect, &pieces_);
    }

    FRAME *frame_ = nullptr;
    Pieces pieces_;
};

// Adjacent comparisons are joined by "and", so "5 10" gives two of them. A typed connective keeps
// its case and opens the text piece that follows. The dialect changes the output: "ab*" becomes a
// `like` with "ab%" in dialect 2 but a pattern value in dialect 1.
TEST_F(Qualification, ComparisonsBecomeTextAndValuePieces)
{
    struct Case {
        const char *field;
        const char *text;
        int32_t dialect;
        Pieces pieces;
    } cases[] = {
        {"qty", ">=10", 2, {"t.qty >= ", "<10>"}},
        {"qty", "10", 2, {"t.qty = ", "<10>"}},
        {"qty", "5 10", 2, {"t.qty = ", "<5>", "and t.qty = ", "<10>"}},
        {"qty", "<5 or >10", 2, {"t.qty < ", "<5>", "or t.qty > ", "<10>"}},
        {"qty", "<5 OR >10", 2, {"t.qty < ", "<5>", "OR t.qty > ", "<10>"}},
        {"qty", "(5 or 10)", 2, {"( t.qty = ", "<5>", "or t.qty = ", "<10>", ") "}},
        {"qty", "!=3", 1, {"t.qty != ", "<3>"}},
        {"qty", "!=3", 2, {"t.qty <> ", "<3>"}},
        {"maybe", "=", 2, {"t.qty  is null  "}},
        {"maybe", "<>", 2, {"t.qty  is not null  "}},
        {"name", "ab*", 2, {"t.qty like ", "<\"ab%\">"}},
        {"name", "ab*", 1, {"t.qty = ", "<p:\"\"ab*\"\">"}},
        {"name", "\"a b\"", 2, {"t.qty = ", "<\"a b\">"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(qualify(c.field, c.text, c.dialect), 0) << testing::PrintToString(codes_shown());
        EXPECT_EQ(pieces_, c.pieces);
    }
}

// Malformed texts give status 1, a value that does not convert gives `E_DB_ERROR`, and blanks
// alone give their own status with no message. "5 and" fails without a message too.
TEST_F(Qualification, TextsThatMakeNoQualificationGiveTheirError)
{
    struct Case {
        const char *field;
        const char *text;
        int32_t dialect;
        int32_t status;
        std::vector<std::string> codes;
    } cases[] = {
        {"qty", "()", 2, 1, {"E_FQ0017"}},
        {"qty", ")", 2, 1, {"E_FQ0018"}},
        {"qty", "and 5", 2, 1, {"E_FQ0019"}},
        {"qty", "5 and", 2, 1, {}},
        {"qty", "(5", 2, 1, {"E_FQ001C"}},
        {"qty", "5)", 2, 1, {"E_FQ001E"}},
        {"qty", "\"5", 2, 1, {"E_FQ0020"}},
        {"qty", "<5 !x", 2, 1, {"E_FQ0025"}},
        {"qty", "abc", 2, E_DB_ERROR, {"E_FQ001A"}},
        {"name", ">ab*", 2, 1, {"E_FQ0026"}},
        {"name", "a%b*", 3, 1, {"E_FQ0027"}},
        {"maybe", "<", 2, 1, {"E_FQ0021"}},
        {"qty", "   ", 2, FQ_NOTHING_TO_QUALIFY, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(qualify(c.field, c.text, c.dialect), c.status);
        // Exact comparison works across the loop only because codes from one case do not carry
        // over into the next.
        EXPECT_EQ(codes_shown(), c.codes);
    }
}

TEST_F(Qualification, TheSingleValueFormTakesTheRestAsOneValue)
{
    // Without the single form, the blank would separate two comparisons, as in "5 10"; here it
    // stays in the value, and a leading operator is still taken off.
    EXPECT_EQ(qualify("name", "a b", 2, true), 0);
    EXPECT_EQ(pieces_, (Pieces{"t.qty = ", "<\"a b\">"}));
    EXPECT_EQ(qualify("name", ">a b", 2, true), 0);
    EXPECT_EQ(pieces_, (Pieces{"t.qty > ", "<\"a b\">"}));
}

TEST_F(Qualification, ALongComparisonNameGoesOutAsAPieceOfItsOwn)
{
    const std::string name(400, 'n');
    EXPECT_EQ(qualify("qty", "5", 2, false, name.c_str()), 0);
    // With a short name, the name and operator share one piece, "t.qty = "; here the 403
    // characters of prefix, name and blank go out first and "= " follows separately.
    EXPECT_EQ(pieces_, (Pieces{"t." + name + " ", "= ", "<5>"}));
}

TEST_F(Qualification, WithoutASinkTheTextIsOnlyCheckedAndASinkIsRequiredWhenAskedFor)
{
    // The unclosed parenthesis gives the check something to report even though no pieces can be
    // delivered.
    const std::string text = "(5";
    std::vector<unsigned char> counted(text.size() + 2);
    const auto count = static_cast<uint16_t>(text.size());
    std::memcpy(counted.data(), &count, 2);
    std::memcpy(counted.data() + 2, text.data(), text.size());
    DB_DATA_VALUE value{counted.data(), static_cast<int32_t>(counted.size()), DB_LTXT_TYPE, 0};
    EXPECT_EQ(FDrngchk(frame_, "qty", nullptr, &value, 0, nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(codes_shown(), std::vector<std::string>{"E_FQ001C"});
    // The same faulty text now yields the sink error instead of status 1, so the missing sink
    // takes precedence over the syntax error.
    EXPECT_EQ(FDrngchk(frame_, "qty", nullptr, &value, 1, nullptr, nullptr, 0, 2, nullptr, nullptr, nullptr),
              E_FD21FC_NO_SINK);
    // Only the type changes, not the bytes, so the refusal comes from the datatype alone.
    value.db_datatype = DB_VCH_TYPE;
    EXPECT_EQ(FDrngchk(frame_, "qty", nullptr, &value, 0, nullptr, nullptr, 0, 2, nullptr, nullptr, nullptr),
              E_FD21FD_NOT_QUERY_TEXT);
}

}  // namespace
