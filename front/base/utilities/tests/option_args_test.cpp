// One option argument taken apart (kinds, names, values and statuses in
// one table), the longest line of a text and the operators' texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fe_memory.h"
#include "fe_utilities.h"

namespace {

// One row of the table: an argument and everything its extraction must give. In these rows parsed
// is 1 exactly when status is UG_PX_OK, and values lists the expected values in order, including
// those kept when the argument is refused, as "a" is for "-out=a,".
struct Case {
    const char *argument;
    int32_t parsed;
    int32_t kind;
    int32_t status;
    const char *name;
    std::vector<std::string> values;
};

TEST(OptionArguments, KindsNamesValuesAndStatuses)
{
    // Blanks around the equals sign and the commas are dropped, so "+out = a , b" gives a and b. A
    // comma inside quotes does not split: "-a='x,y',z" gives 'x,y' and z, with the quotes kept,
    // and a doubled quote does not end the quoted part.
    const Case cases[] = {
        {"-out=a,b,c", 1, UG_PX_OPTION, UG_PX_OK, "out", {"a", "b", "c"}},
        {"+out = a , b", 1, UG_PX_OPTION, UG_PX_OK, "out", {"a", "b"}},
        {"-out=", 0, UG_PX_OPTION, UG_PX_NO_VALUE, "out", {}},
        {"-out=a,", 0, UG_PX_OPTION, UG_PX_EMPTY_VALUE, "out", {"a"}},
        {"-out=a,,b", 0, UG_PX_OPTION, UG_PX_EMPTY_VALUE, "out", {"a", "b"}},
        {"-out x", 0, UG_PX_OPTION, UG_PX_NO_EQUALS, "out", {"x"}},
        {"-/-/path", 1, UG_PX_SLASH_SLASH, UG_PX_OK, "-/path", {}},
        {"-/name=v", 1, UG_PX_SLASH, UG_PX_OK, "name", {"v"}},
        {"-/-x", 0, UG_PX_SLASH, UG_PX_NO_SLASH, "-x", {}},
        {"-/9", 0, UG_PX_SLASH, UG_PX_BAD_SLASH, "9", {}},
        {"-9", 0, UG_PX_OPTION, UG_PX_BAD_NAME, "9", {}},
        {"plain", 1, UG_PX_WORD, UG_PX_OK, "plain", {}},
        {"", 1, UG_PX_WORD, UG_PX_OK, "", {}},
        {"-flag", 1, UG_PX_OPTION, UG_PX_OK, "flag", {}},
        {"-a='x,y',z", 1, UG_PX_OPTION, UG_PX_OK, "a", {"'x,y'", "z"}},
        {"-a='it''s,',z", 1, UG_PX_OPTION, UG_PX_OK, "a", {"'it''s,'", "z"}},
        {"-a=\"x,y", 0, UG_PX_OPTION, UG_PX_UNBALANCED, "a", {"\"x,y"}},
        {"-a=one value  ", 1, UG_PX_OPTION, UG_PX_OK, "a", {"one value"}},
    };
    // One tag serves every extraction in this test and is freed once at the end, after the last
    // result has been read.
    const FE_TAG tag = FEgettag();
    ASSERT_NE(tag, 0);
    for (const Case &c : cases) {
        // Zeroed for each row, so nothing from the row before can satisfy a check.
        UG_PARMXTRACT result{};
        EXPECT_EQ(ZRUGpx_parmxtract(c.argument, &result, tag), c.parsed) << c.argument;
        EXPECT_EQ(result.kind, c.kind) << c.argument;
        EXPECT_EQ(result.status, c.status) << c.argument;
        ASSERT_NE(result.name, nullptr) << c.argument;
        EXPECT_STREQ(result.name, c.name) << c.argument;
        std::vector<std::string> values;
        for (const UG_ARGVALUE *node = result.values; node != nullptr; node = node->next)
            values.emplace_back(node->value);
        // Comparing whole vectors also catches missing, extra or reordered values.
        EXPECT_EQ(values, c.values) << c.argument;
    }
    UG_PARMXTRACT result{};
    // A null argument is taken like the empty one, as a word with an empty name, while a null
    // result makes the call return 0.
    EXPECT_EQ(ZRUGpx_parmxtract(nullptr, &result, tag), 1);
    EXPECT_STREQ(result.name, "");
    EXPECT_EQ(ZRUGpx_parmxtract("-a", nullptr, tag), 0);
    EXPECT_EQ(ZRUGtagFree(tag), 0);
}

TEST(OptionArguments, LongestLine)
{
    EXPECT_EQ(ZRUGmllMaxLineLen("abc\nde"), 3);
    EXPECT_EQ(ZRUGmllMaxLineLen("abcdefg"), 7);
    // The newline is not counted and an empty line has length 0, so the longest here is "abcd"
    // with 4.
    EXPECT_EQ(ZRUGmllMaxLineLen("a\n\nabcd\n"), 4);
    EXPECT_EQ(ZRUGmllMaxLineLen(""), 0);
    EXPECT_EQ(ZRUGmllMaxLineLen(nullptr), 0);
}

TEST(OptionArguments, OperatorTexts)
{
    // Codes 1 to 6 have a text; 0, 7 and -1 give an empty string, not a null pointer.
    const char *expected[] = {"", "=", "!=", "<", ">", "<=", ">=", ""};
    for (int32_t op = 0; op <= 7; ++op)
        EXPECT_STREQ(zrugOpRep(op), expected[op]) << op;
    EXPECT_STREQ(zrugOpRep(-1), "");
}

}  // namespace
