// The character-expression evaluator: values and precedence, the messages
// of bad expressions, checked 32-bit arithmetic, the allocation routine, and
// the exported helpers. A test allocator keeps every block it gives until
// the test ends; a test error hook catches the reports.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <portlayer/ex.h>

#include "fe_errors.h"
#include "fe_expr.h"

namespace {

// Feeds expression texts to ZRUGeceEvalCharExpr and compares the text it returns, or the null and
// the report that come instead. The fixture installs test_allocator and record_error before each
// test and removes them afterwards; both work on globals of this file, which the tests read and
// reset. Returned values lie in memory from the allocator, so they must be compared before
// TearDown frees the blocks. The report hook only appends, so a test with several cases clears the
// list before each one.
std::vector<std::unique_ptr<char[]>> blocks;
int allocations_left = -1;   // negative: no limit

// Hands out zeroed blocks until the allowance is used up, which lets a test choose the request
// that fails: with allocations_left at 2 the third request gets null. A negative allowance is
// never counted down.
char *test_allocator(int32_t size, int32_t flag)
{
    EXPECT_EQ(flag, 0);
    if (allocations_left == 0 || size <= 0)
        return nullptr;
    if (allocations_left > 0)
        --allocations_left;
    blocks.push_back(std::make_unique<char[]>(static_cast<std::size_t>(size)));
    // The pointer stays good while the vector grows, because only the owning pointers move and not
    // the arrays.
    return blocks.back().get();
}

std::vector<std::string> errors_shown;

// Keeps a copy of the text, so that a test can examine it after the evaluation has returned.
int32_t record_error(const char *, const char *text)
{
    errors_shown.emplace_back(text);
    return 0;
}

// The code of the one report a case gave ("E_UG0043"), or "" for none.
std::string reported_code()
{
    if (errors_shown.empty())
        return "";
    const std::string &text = errors_shown.back();
    // The search runs from the end, so a "(E_" quoted earlier in the message cannot be mistaken
    // for the code.
    const std::size_t open = text.rfind("(E_");
    // Skips the parenthesis and takes the eight characters of a code such as E_UG0043. A report
    // without a code is returned whole, so that a failed comparison shows it.
    return open == std::string::npos ? text : text.substr(open + 1, 8);
}

// Builds the code from the low 16 bits of the message number as four upper-case hex digits: low
// bits 0x004F give "E_UG004F", the form reported_code returns.
std::string code_of(int32_t msgid)
{
    char code[16];
    std::snprintf(code, sizeof code, "E_UG%04X", static_cast<unsigned>(msgid & 0xFFFF));
    return code;
}

class Evaluator : public testing::Test {
protected:
    void SetUp() override
    {
        errors_shown.clear();
        allocations_left = -1;
        zrugfrs_setting(nullptr, record_error);
        ZRUGrefRegisterExpFns(test_allocator);
    }
    void TearDown() override
    {
        // Both hooks are taken out before the blocks go, so no registered routine outlives the
        // test that relies on it.
        zrugfrs_setting(nullptr, nullptr);
        ZRUGrefRegisterExpFns(nullptr);
        blocks.clear();
    }
};

// The text is a std::string because some cases are built by repeating a character.
struct ValueCase {
    std::string text;
    const char *value;
};

// Truth values come back as "1" and "0". '^' groups from the right, so 2 ^ 3 ^ 2 is 2 ^ 9, or 512,
// while '-' groups from the left, so 10 - 4 - 3 is 3. Several cases sit at the edge of 32 bits:
// 46340 * 46340 is 2147395600, just below 2147483647, and -2 ^ 31 is exactly the smallest value. 2
// ^ -1 is one half, cut to 0.
TEST_F(Evaluator, ExpressionsGiveTheirValuesAsText)
{
    const ValueCase cases[] = {
        {"1 + 2 * 3", "7"},
        {"2 ^ 3 ^ 2", "512"},
        {"(1 + 2) * 3", "9"},
        {"-5 + 2", "-3"},
        {"-2 ^ 2", "4"},                       // the sign binds tighter than '^'
        {"+4 - -3", "7"},
        {"7 / 2", "3"},
        {"-7 / 2", "-3"},                      // truncated toward zero
        {"10 - 4 - 3", "3"},
        {"3 > 2 AND 'a' = 'a'", "1"},
        {"true or false", "1"},
        {"TRUE and False", "0"},
        {"1 = 2 OR 3", "1"},
        {"1 < 2 AND 0", "0"},
        {"'ab' + 'cd'", "abcd"},
        {"\"ab\" < 'b'", "1"},
        {"'b' <= 'ab'", "0"},
        {"'abc' <> 'abd'", "1"},
        {"'' = ''", "1"},
        {"\"it's\"", "it's"},
        {"TRUE = 1", "1"},
        {"5 != 5", "0"},
        {"5 >= 5", "1"},
        {"1 2", "1"},                          // the rest is not read
        {"(4) )", "4"},
        {"0", "0"},
        {"2147483647", "2147483647"},
        {"-2147483647 - 1", "-2147483648"},
        {"-2 ^ 31", "-2147483648"},
        {"46340 * 46340", "2147395600"},
        {"2 ^ 0", "1"},
        {"0 ^ 0", "1"},
        {"2 ^ -1", "0"},
        {"-1 ^ -3", "-1"},
        {"-1 ^ -2", "1"},
        {"1 ^ -5", "1"},
        {"1" + std::string(249, ' '), "1"},   // 250 characters left after the number
        {std::string(300, ' ') + "8", "8"},  // blanks are skipped before the count
    };
    for (const ValueCase &c : cases) {
        SCOPED_TRACE(c.text);
        errors_shown.clear();
        const char *value = ZRUGeceEvalCharExpr(c.text.c_str());
        // A null ends the whole test here and prints the code of the report that explains it.
        ASSERT_NE(value, nullptr) << reported_code();
        EXPECT_STREQ(value, c.value);
        EXPECT_TRUE(errors_shown.empty());
    }
}

struct ErrorCase {
    std::string text;
    int32_t msgid;
    const char *argument;   // a text the report must show, or null
};

// Each case must give null and exactly one report. The 251 digits expect the length message and
// not overflow, so the length has to be judged before the number. (-2147483647 - 1) / -1 would be
// 2147483648, one more than 32 bits hold, and 0 ^ -1 counts as a division by zero.
TEST_F(Evaluator, BadExpressionsReportAndGiveNull)
{
    const ErrorCase cases[] = {
        {"1 / 0", E_UG0043_DIVIDE_BY_ZERO, nullptr},
        {"1 + 'a'", E_UG004B_STRING_ARITH, nullptr},
        {"'a' - 'b'", E_UG004B_STRING_ARITH, nullptr},
        {"'a' * 2", E_UG004B_STRING_ARITH, nullptr},
        {"4 / 'a'", E_UG004B_STRING_ARITH, nullptr},
        {"'a' ^ 2", E_UG004B_STRING_ARITH, nullptr},
        {"-'a'", E_UG004B_STRING_ARITH, nullptr},
        {"'a' = 1", E_UG0047_TYPE_MISMATCH, nullptr},
        {"TRUE < 'x'", E_UG0047_TYPE_MISMATCH, nullptr},
        {"'a' AND TRUE", E_UG0045_LOGIC_ON_STRING, nullptr},
        {"1 OR 'b'", E_UG0045_LOGIC_ON_STRING, nullptr},
        {"(1 + 2", E_UG0041_NO_CLOSING, nullptr},
        {"12x", E_UG0040_VALUE_EXPECTED, nullptr},
        {"", E_UG0040_VALUE_EXPECTED, nullptr},
        {"1 +", E_UG0040_VALUE_EXPECTED, nullptr},
        {"--1", E_UG0040_VALUE_EXPECTED, nullptr},
        {"* 2", E_UG0040_VALUE_EXPECTED, nullptr},
        {"'abc", E_UG0050_OPEN_STRING, "'"},
        {"\"abc'", E_UG0050_OPEN_STRING, "\""},
        {"maybe", E_UG0044_UNKNOWN_WORD, "maybe"},
        {"1 + x2", E_UG0044_UNKNOWN_WORD, "x2"},
        {"AND", E_UG0048_LOGIC_AS_VALUE, nullptr},
        {"1 = or", E_UG0048_LOGIC_AS_VALUE, nullptr},
        {std::string(251, '1'), E_UG004F_TEXT_TOO_LONG, "250"},
        {"1" + std::string(250, ' '), E_UG004F_TEXT_TOO_LONG, "250"},
        {"2147483647 + 1", E_UG0046_OVERFLOW, nullptr},
        {"65536 * 65536", E_UG0046_OVERFLOW, nullptr},
        {"-2147483647 - 2", E_UG0046_OVERFLOW, nullptr},
        {"99999999999", E_UG0046_OVERFLOW, nullptr},
        {"-2147483648", E_UG0046_OVERFLOW, nullptr},   // the literal comes before its sign
        {"2 ^ 2000000000", E_UG0046_OVERFLOW, nullptr},
        {"2 ^ 31", E_UG0046_OVERFLOW, nullptr},
        {"(-2147483647 - 1) / -1", E_UG0046_OVERFLOW, nullptr},
        {"-(-2147483647 - 1)", E_UG0046_OVERFLOW, nullptr},
        {"0 ^ -1", E_UG0043_DIVIDE_BY_ZERO, nullptr},
    };
    for (const ErrorCase &c : cases) {
        SCOPED_TRACE(c.text);
        errors_shown.clear();
        EXPECT_EQ(ZRUGeceEvalCharExpr(c.text.c_str()), nullptr);
        // Stops the test unless there is exactly one report, which also makes the use of
        // errors_shown[0] below valid.
        ASSERT_EQ(errors_shown.size(), 1u);
        EXPECT_EQ(reported_code(), code_of(c.msgid));
        if (c.argument != nullptr) {
            EXPECT_NE(errors_shown[0].find(c.argument), std::string::npos) << errors_shown[0];
        }
    }
}

// The length limit must act before nesting can use up the stack: 200000 open parentheses would be
// dangerous for an evaluator that calls itself for each one. Even depth 260 makes 521 characters,
// well over the limit of 250.
TEST_F(Evaluator, DeepParenthesesEndWithTheLengthMessage)
{
    for (const std::size_t depth : {std::size_t{260}, std::size_t{200000}}) {
        SCOPED_TRACE(depth);
        errors_shown.clear();
        const std::string text = std::string(depth, '(') + "1" + std::string(depth, ')');
        EXPECT_EQ(ZRUGeceEvalCharExpr(text.c_str()), nullptr);
        EXPECT_EQ(reported_code(), code_of(E_UG004F_TEXT_TOO_LONG));
    }
    // 100 levels make 201 characters, which fits the limit, so nesting itself is not refused.
    const std::string nested = std::string(100, '(') + "1" + std::string(100, ')');
    const char *value = ZRUGeceEvalCharExpr(nested.c_str());
    ASSERT_NE(value, nullptr);
    EXPECT_STREQ(value, "1");
}

// The expression needs three blocks, so allowances of 0, 1 and 2 make the first, second and third
// request fail in turn. Every failure must end in one report that names the evaluating routine.
TEST_F(Evaluator, AFailedAllocationReportsAndGivesNull)
{
    for (int allowed = 0; allowed < 3; ++allowed) {
        SCOPED_TRACE(allowed);   // the copies of 'ab' and 'cd', then the joined text
        errors_shown.clear();
        allocations_left = allowed;
        EXPECT_EQ(ZRUGeceEvalCharExpr("'ab' + 'cd'"), nullptr);
        ASSERT_EQ(errors_shown.size(), 1u);
        EXPECT_EQ(reported_code(), code_of(E_UG0009_NO_MEMORY));
        EXPECT_NE(errors_shown[0].find("ZRUGeceEvalCharExpr"), std::string::npos);
    }
    allocations_left = 0;
    errors_shown.clear();
    EXPECT_EQ(ZRUGeceEvalCharExpr("1 + 1"), nullptr);   // the result's digits
    EXPECT_EQ(reported_code(), code_of(E_UG0009_NO_MEMORY));
}

// With no allocator the evaluator returns null silently. 1 / 0 shows that it stops before
// evaluating, since a division by zero would otherwise leave a report.
TEST_F(Evaluator, WithoutAnAllocatorNothingIsEvaluated)
{
    ZRUGrefRegisterExpFns(nullptr);
    EXPECT_EQ(ZRUGeceEvalCharExpr("1 + 1"), nullptr);
    EXPECT_EQ(ZRUGeceEvalCharExpr("1 / 0"), nullptr);
    EXPECT_TRUE(errors_shown.empty());
    // Registering returns the routine now in force and stores it in ZRUGecbExprCallBack. With the
    // allocator back, the null result below can come only from the null text.
    EXPECT_EQ(ZRUGrefRegisterExpFns(test_allocator), test_allocator);
    EXPECT_EQ(ZRUGecbExprCallBack, test_allocator);
    EXPECT_EQ(ZRUGeceEvalCharExpr(nullptr), nullptr);
    EXPECT_TRUE(errors_shown.empty());
}

// An error inside the evaluator must be dealt with there and not reach a handler the caller has
// set up. The evaluation of 6 * 7 after the failed one shows that the failure leaves nothing
// behind that disturbs the next call.
TEST_F(Evaluator, AnEvaluationInsideACallersFrameLeavesTheFrameAlone)
{
    // Static so that the handler, a lambda without captures, can reach it. It is set to 0 again
    // below because a static keeps its count when the test is repeated in one process.
    static int outer_calls = 0;
    outer_calls = 0;
    const EX_HANDLER outer = [](EX_ARGS *) -> int32_t {
        ++outer_calls;
        return EX_RESIGNAL;
    };
    const char *value = nullptr;
    // A result of 0 means that the guarded body ran to its end without being cut short by an
    // exception.
    EXPECT_EQ(EXguard(outer, [&] {
                  EXPECT_EQ(ZRUGeceEvalCharExpr("1 / 0"), nullptr);
                  value = ZRUGeceEvalCharExpr("6 * 7");
              }),
              0);
    EXPECT_EQ(outer_calls, 0);
    ASSERT_NE(value, nullptr);
    EXPECT_STREQ(value, "42");
}

std::vector<int32_t> raised;

// Notes the exception number and lets the raising call return, so that all three calls in the
// guarded body below are reached.
int32_t note_and_continue(EX_ARGS *args)
{
    raised.push_back(args->exarg_num);
    return EX_CONTINUES;
}

// UG_EXPR_END_FLAG makes the routine raise UG_EXPR_ERROR, and a flag of 0 makes it raise
// UG_EXPR_PARSE_ERROR. The numbers are compared in call order, and each call must also leave one
// report.
TEST_F(Evaluator, ExprErrReportsThenRaisesByItsFlag)
{
    raised.clear();
    EXPECT_EQ(EXguard(note_and_continue, [] {
                  ZRUGeeExprErr(E_UG0044_UNKNOWN_WORD, UG_EXPR_END_FLAG, 1, "w1");
                  ZRUGeeExprErr(E_UG0040_VALUE_EXPECTED, 0, 0);
                  ZRUGeeExprErr(E_UG0044_UNKNOWN_WORD, 0, 7, "w2", "x", "y");   // cut to three
              }),
              0);
    EXPECT_EQ(raised, (std::vector<int32_t>{UG_EXPR_ERROR, UG_EXPR_PARSE_ERROR, UG_EXPR_PARSE_ERROR}));
    ASSERT_EQ(errors_shown.size(), 3u);
    EXPECT_NE(errors_shown[0].find("'w1'"), std::string::npos) << errors_shown[0];
    EXPECT_NE(errors_shown[1].find("(E_UG0040)"), std::string::npos) << errors_shown[1];
    EXPECT_NE(errors_shown[2].find("'w2'"), std::string::npos) << errors_shown[2];
}

// Stands outside the fixture because the comparison needs neither allocator nor error hook. Types
// that are not values, such as UG_EXPR_OPERATOR, do not match even themselves.
TEST(TypeMatch, BooleansAndIntegersMatchAndStringsMatchStrings)
{
    const struct {
        int32_t a, b, matches;
    } cases[] = {
        {UG_EXPR_BOOLEAN, UG_EXPR_BOOLEAN, 1}, {UG_EXPR_BOOLEAN, UG_EXPR_INTEGER, 1},
        {UG_EXPR_INTEGER, UG_EXPR_INTEGER, 1}, {UG_EXPR_STRING, UG_EXPR_STRING, 1},
        {UG_EXPR_STRING, UG_EXPR_INTEGER, 0},  {UG_EXPR_BOOLEAN, UG_EXPR_STRING, 0},
        {UG_EXPR_END, UG_EXPR_INTEGER, 0},     {UG_EXPR_OPERATOR, UG_EXPR_OPERATOR, 0},
        {UG_EXPR_AND, UG_EXPR_BOOLEAN, 0},     {UG_EXPR_STRING, UG_EXPR_OR, 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ZRUGtcTypeMatch(c.a, c.b), c.matches) << std::hex << c.a << " " << c.b;
        // The same pair with its sides exchanged must give the same answer, so the table lists
        // each pair only once.
        EXPECT_EQ(ZRUGtcTypeMatch(c.b, c.a), c.matches) << std::hex << c.b << " " << c.a;
    }
}

}  // namespace
