// Names, keywords, compound names, escapes and wildcards: classification
// under the case rules the test sets, the keyword levels, the scan of
// owner.name and the bounds of every output.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "catalog/tests/support/session_for_test.h"
#include "fe_catalog.h"
#include "base/tests/datatype_values.h"
#include "fe_names.h"

namespace {

// Exercises the name functions against a session whose case rules and SQL level each test can set.
// Most tests are tables of input and expected result, run through small helpers that give the
// functions writable text and recognisable output buffers. The session is shared by the whole
// program, so the fixture puts the usual settings back after each test, and the tests that never
// set it rely on those. The limits checked are 32 characters for a name, 66 for a written part and
// 132 for a compound text.
class SqlNames : public ::testing::Test {
protected:
    // Runs even when a test has failed, so a changed level or case rule does not reach the next
    // test.
    void TearDown() override { ZRUIsetSessionForTest(1000, 1000, "00605", 2); }
};

// A writable copy of a text, exactly its size.
std::vector<char> writable(const std::string &text) { return {text.begin(), text.end() + 1}; }

struct Classified {
    int32_t kind;
    std::string out;
};

// The text is copied because classification trims it in place. The output starts as "unchanged",
// which lets a caller see that a refused name wrote nothing.
Classified classify(const std::string &text, int32_t bare)
{
    auto buffer = writable(text);
    char out[UG_NAME_SIZE] = "unchanged";
    const int32_t kind = ZRUGdlm_ChkdlmBEobject(buffer.data(), out, bare);
    return {kind, out};
}

TEST_F(SqlNames, NamesAreClassifiedUnderTheCaseRules)
{
    // The same text can differ by the bare flag: "my name" is invalid as written, since it lacks
    // quotes, but is a delimited name when taken bare. The long rows sit at the limits: 33 letters
    // exceed a name, and 65 letters with two quotes make 67 characters, one more than a written
    // name may have.
    const struct {
        std::string text;
        int32_t bare;
        int32_t kind;
        const char *out;   // null: left alone
    } cases[] = {
        {"\"My Name\"", 0, 1, "my name"},
        {"my name", 0, -1, nullptr},
        {"my name", 1, 1, "my name"},
        {"select", 1, 1, "select"},
        {"SELECT", 0, -1, nullptr},
        {"MyTab", 1, 1, "mytab"},
        {"mytab", 1, 0, "mytab"},
        {"MyTab  ", 0, 0, "mytab"},
        {std::string(33, 'a'), 1, -1, nullptr},
        {std::string(32, 'a'), 1, 0, nullptr},
        {"\"" + std::string(65, 'a') + "\"", 0, -1, nullptr},
        {"\"a\"\"b\"", 0, 1, "a\"b"},
        {"\"a\"b\"", 0, -1, nullptr},
        {"\"\"", 0, -1, nullptr},
        {"a!b", 1, -1, nullptr},
        {"   ", 1, 1, " "},
        {"   ", 0, -1, nullptr},
        {"", 1, -1, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text + " bare " + std::to_string(c.bare));
        const Classified got = classify(c.text, c.bare);
        EXPECT_EQ(got.kind, c.kind);
        if (c.out != nullptr) {
            EXPECT_EQ(got.out, c.out);
        } else if (c.kind == -1) {
            // Rows without an expected text that are valid, such as the 32 letters, have only
            // their kind checked.
            EXPECT_EQ(got.out, "unchanged");
        }
    }
    EXPECT_EQ(ZRUGdlm_ChkdlmBEobject(nullptr, nullptr, 1), -1);
}

// The output pointer is null here, so the trimmed input is the only text that changes. Blanks
// alone shrink to one blank, not to an empty string.
TEST_F(SqlNames, TrailingWhiteSpaceIsRemovedInPlace)
{
    auto text = writable("name \t ");
    EXPECT_EQ(ZRUGdlm_ChkdlmBEobject(text.data(), nullptr, 1), 0);
    EXPECT_STREQ(text.data(), "name");
    auto blank = writable("  ");
    EXPECT_EQ(ZRUGdlm_ChkdlmBEobject(blank.data(), nullptr, 1), 1);
    EXPECT_STREQ(blank.data(), " ");
}

TEST_F(SqlNames, OtherCaseRules)
{
    // Regular names now fold to upper case and delimited ones keep their case. MYTAB therefore
    // equals its folded form and is regular, while a bare mytab differs and counts as delimited;
    // written without quotes, mytab is just folded to MYTAB.
    ZRUIsetSessionForTest(2000, 3000, "00605", 2);
    EXPECT_EQ(classify("MYTAB", 1).kind, 0);
    EXPECT_EQ(classify("mytab", 1).kind, 1);
    EXPECT_EQ(classify("mytab", 0).out, "MYTAB");
    EXPECT_EQ(classify("\"My Tab\"", 0).out, "My Tab");
    // Delimited names are switched off, so even a properly quoted one is refused. MyTab still
    // passes when written, because it only needs folding.
    ZRUIsetSessionForTest(1000, 4000, "00605", 2);
    // Every name that would be delimited is invalid.
    for (const char *text : {"my name", "select", "MyTab", "   "})
        EXPECT_EQ(classify(text, 1).kind, -1) << text;
    EXPECT_EQ(classify("\"My Tab\"", 0).kind, -1);
    EXPECT_EQ(classify("MyTab", 0).kind, 0);
    EXPECT_EQ(classify("mytab", 1).kind, 0);
}

TEST_F(SqlNames, FoldingAndRequoting)
{
    char name[] = "MiXed Name";
    // This call folds without classifying, so the blank in the name does not matter.
    ZRUGdbo_dlmBEobject(name, 0);
    EXPECT_STREQ(name, "mixed name");
    char lower[] = "MyTab";
    ZRUGlbo_lowerBEobject(lower);   // delimited: a catalog name in the wrong case
    EXPECT_STREQ(lower, "MyTab");
    char regular[] = "tab";
    ZRUGlbo_lowerBEobject(regular);
    EXPECT_STREQ(regular, "tab");

    char out[16];
    // Each inner quote is doubled and two are added outside: a"b becomes six characters.
    ZRUGrqd_Requote_dlm("a\"b", out);
    EXPECT_STREQ(out, "\"a\"\"b\"");
    ZRUGrqd_Requote_dlm(nullptr, out);
    EXPECT_STREQ(out, "\"\"");
}

TEST_F(SqlNames, NamesForSqlText)
{
    // A regular name comes back as it is and one that needs quotes gets them. The system owner
    // keeps its upper case and stays unquoted. A refused name leaves an empty string.
    const struct {
        const char *name;
        int32_t result;
        const char *out;
    } cases[] = {
        {"My Tab", 1, "\"My Tab\""},
        {"tab", 1, "tab"},
        {"$TAMRIS", 1, "$TAMRIS"},
        {"a!b", 0, ""},
        {"", 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Filled with 'x' and without a terminator, so a matching string proves that the call
        // wrote one, also for refused names.
        std::vector<char> out(UG_WRITTEN_NAME_SIZE, 'x');
        EXPECT_EQ(ZRUGxri_id(c.name, out.data()), c.result);
        EXPECT_STREQ(out.data(), c.out);
    }
    // 32 double quotes requote into 66 characters; "" "x" more would not fit.
    std::vector<char> out(UG_WRITTEN_NAME_SIZE, 'x');
    // Doubling 32 quotes gives 64 and the outer pair makes 66, just the limit. With 40 the result
    // would be 82, so the call returns 0.
    EXPECT_EQ(ZRUGxri_id(std::string(32, '"').c_str(), out.data()), 1);
    EXPECT_EQ(std::strlen(out.data()), 66u);
    EXPECT_EQ(ZRUGxri_id(std::string(40, '"').c_str(), out.data()), 0);
    EXPECT_EQ(ZRUGxri_id("tab", nullptr), 0);
}

TEST_F(SqlNames, KeywordsDependOnTheLevel)
{
    EXPECT_EQ(ZRUGIsSQLKeyWord("current_user"), 1);
    EXPECT_EQ(ZRUGIsSQLKeyWord("SELECT   "), 1);
    EXPECT_EQ(ZRUGIsSQLKeyWord("tab"), 0);
    EXPECT_EQ(ZRUGIsSQLKeyWord(nullptr), 0);
    EXPECT_EQ(ZRUGIsSQLKeyWord(""), 0);
    EXPECT_EQ(ZRUGIsSQLKeyWord(std::string(50, 'a').c_str()), 0);
    // One step below "00605", current_user is free again while select stays reserved.
    ZRUIsetSessionForTest(1000, 1000, "00600", 2);
    EXPECT_EQ(ZRUGIsSQLKeyWord("current_user"), 0);
    EXPECT_EQ(ZRUGIsSQLKeyWord("SELECT   "), 1);
    ZRUIsetSessionForTest(1000, 1000, "00000", 2);
    EXPECT_EQ(ZRUGIsSQLKeyWord("select"), 1);
}

TEST_F(SqlNames, EveryKeywordAtItsLevel)
{
    // The words reserved at every level, and those from level 00605 on.
    const std::string always =
        "abort add all alter and any as asc at avg between by check close commit copy count create "
        "current cursor declare delete describe distinct do drop else elseif endif endloop endwhile"
        " escape execute for from grant group having if immediate in index insert integrity into is"
        " like max message min modify not null of on open or order permit prepare privileges "
        "procedure public referencing relocate return revoke rollback save savepoint select set "
        "some sql sum table then to union unique until update user using values view where while "
        "with work ";
    const std::string from_00605 =
        "authorization begin byref callproc cascade constraint constraints continue current_user "
        "default define disable enable end excluding fetch foreign full global import initial_user "
        "inner join key left local module natural option preserve primary raise references register"
        " remove repeat restrict right rows schema session session_user system_user temporary when ";
    // Each list must end with a blank. Without it find returns npos, next + 1 wraps to 0 and the
    // loop starts over without end. Two blanks in a row would add an empty word.
    const auto words = [](const std::string &list) {
        std::vector<std::string> out;
        for (std::size_t at = 0, next; at < list.size(); at = next + 1) {
            next = list.find(' ', at);
            out.push_back(list.substr(at, next - at));
        }
        return out;
    };
    const auto all = words(always), later = words(from_00605);
    // The counts catch a word lost or two words run together where the string pieces join.
    ASSERT_EQ(all.size(), 90u);
    ASSERT_EQ(later.size(), 45u);
    for (const auto &w : all)
        EXPECT_EQ(ZRUGIsSQLKeyWord(w.c_str()), 1) << w;
    for (const auto &w : later)
        EXPECT_EQ(ZRUGIsSQLKeyWord(w.c_str()), 1) << w;
    // The lower level must free exactly the second list and leave the first reserved.
    ZRUIsetSessionForTest(1000, 1000, "00600", 2);
    for (const auto &w : all)
        EXPECT_EQ(ZRUGIsSQLKeyWord(w.c_str()), 1) << w;
    for (const auto &w : later)
        EXPECT_EQ(ZRUGIsSQLKeyWord(w.c_str()), 0) << w;
}

TEST_F(SqlNames, CompoundNames)
{
    // The scan stops at the first character that cannot belong to the name, so "own.tab rest"
    // would end before the blank. Blanks after the dot are consumed but not stored: "own. tab
    // rest" consumes 8 characters, yet the dot stays at 3 and the name is tab. The text "a"" reads
    // its last two quotes as a doubled one and ends with three quotes, hence status 4. A dot of 0
    // stands both for no dot and for a leading one; the status tells them apart.
    const struct {
        const char *text;
        int32_t allow_owner;
        int32_t ok, status, dot, consumed;
        const char *owner, *name;
    } cases[] = {
        {"own.tab", 1, 1, 0, 3, 7, "own", "tab"},
        {"own. tab rest", 1, 1, 0, 3, 8, "own", "tab"},
        {".tab", 1, 0, 2, 0, 4, "", "tab"},
        {"own.", 1, 0, 2, 3, 4, "own", ""},
        {"own.tab", 0, 1, 0, 0, 3, "", "own"},
        {"\"", 1, 0, 3, 0, 1, "", "\""},
        {"\"a\"\"", 1, 0, 4, 0, 4, "", "\"a\"\""},
        {"\"a b\".x", 1, 1, 0, 5, 7, "\"a b\"", "x"},
        {"", 1, 0, 1, 0, 0, "", ""},
        {"-x", 1, 0, 1, 0, 0, "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        UG_COMPOUND_ID id;
        // Bytes of 'x' make a field the call forgot to set show up in the comparisons.
        std::memset(&id, 'x', sizeof id);
        EXPECT_EQ(ZRUGgci_getcid(c.text, &id, c.allow_owner), c.ok);
        EXPECT_EQ(id.ug_status, c.status);
        EXPECT_EQ(id.ug_dot, c.dot);
        EXPECT_EQ(id.ug_consumed, c.consumed);
        EXPECT_STREQ(id.ug_owner, c.owner);
        EXPECT_STREQ(id.ug_name, c.name);
    }
}

TEST_F(SqlNames, CompoundNameBounds)
{
    UG_COMPOUND_ID id;
    // The whole text of 104 characters fits, but the owner is cut to 66, which makes the status
    // too long while the name part stays intact.
    const std::string long_owner = std::string(100, 'o') + ".tab";
    EXPECT_EQ(ZRUGgci_getcid(long_owner.c_str(), &id, 1), 0);
    EXPECT_EQ(id.ug_status, UG_CID_TOO_LONG);
    EXPECT_EQ(std::strlen(id.ug_owner), 66u);
    EXPECT_STREQ(id.ug_name, "tab");

    const std::string very_long(300, 'n');
    EXPECT_EQ(ZRUGgci_getcid(very_long.c_str(), &id, 1), 0);
    // Scanning goes on to the end of the input after the stored text is full, so the consumed
    // count is 300 although 132 characters were kept.
    EXPECT_EQ(id.ug_consumed, 300);
    EXPECT_EQ(std::strlen(id.ug_text), 132u);
    EXPECT_EQ(std::strlen(id.ug_name), 66u);

    std::memset(&id, 'x', sizeof id);
    // A null text counts as success with status 0 and empty fields, unlike an empty text, which
    // gives status 1 and returns 0.
    EXPECT_EQ(ZRUGgci_getcid(nullptr, &id, 1), 1);
    EXPECT_STREQ(id.ug_text, "");
    EXPECT_STREQ(id.ug_owner, "");
    EXPECT_STREQ(id.ug_name, "");
    EXPECT_EQ(id.ug_status, 0);
    EXPECT_EQ(ZRUGgci_getcid("own.tab", nullptr, 1), 0);
}

TEST_F(SqlNames, EscapesAndWildcards)
{
    char out[32];
    // The returned pointer is the terminator, one past the single apostrophe left.
    EXPECT_EQ(ZRUIuea_unescapos("''", out), out + 1);
    EXPECT_STREQ(out, "'");
    ZRUIuea_unescapos("'x", out);
    EXPECT_STREQ(out, "'x");
    // Apostrophes are undone in pairs: four become two, and the single one at the end is kept.
    ZRUIuea_unescapos("a''''b'", out);
    EXPECT_STREQ(out, "a''b'");

    // The escape character is itself escaped, so the closing backslash comes out doubled. A zero
    // escape turns the function into a plain copy.
    ZRUGewc_EscapeWildcard("a_b%c\\", out, '\\');
    EXPECT_STREQ(out, "a\\_b\\%c\\\\");
    ZRUGewc_EscapeWildcard("a_b%c", out, '\0');
    EXPECT_STREQ(out, "a_b%c");
    ZRUGewc_EscapeWildcard(nullptr, out, '\\');
    EXPECT_STREQ(out, "");

    char pattern[] = "a*b?";
    int32_t changed = 0;
    ZRUGwildcard(pattern, &changed);
    EXPECT_STREQ(pattern, "a%b_");
    EXPECT_EQ(changed, 1);
    char plain[] = "ab";
    // The flag still holds 1 from the call before, so this shows that it is set to 0 when nothing
    // is replaced.
    ZRUGwildcard(plain, &changed);
    EXPECT_EQ(changed, 0);

    // An escaped '%' does not count as a wildcard, but an escaped '[' does. An escape at the very
    // end has nothing to act on and gives 0.
    EXPECT_EQ(ZRUGscanwildcard("a%", '\\'), 1);
    EXPECT_EQ(ZRUGscanwildcard("x\\[", '\\'), 1);
    EXPECT_EQ(ZRUGscanwildcard("a\\%b", '\\'), 0);
    EXPECT_EQ(ZRUGscanwildcard("a\\", '\\'), 0);
    EXPECT_EQ(ZRUGscanwildcard("a_", '\0'), 1);
}

TEST_F(SqlNames, VariableAndFrontEndNames)
{
    EXPECT_EQ(ZRUGcvnCheckVarname("$abc"), 0);
    EXPECT_EQ(ZRUGcvnCheckVarname("abc_1"), 0);
    EXPECT_EQ(ZRUGcvnCheckVarname("1abc"), 1);
    EXPECT_EQ(ZRUGcvnCheckVarname("a-b"), 1);
    // After the optional '$' at least one character must follow.
    EXPECT_EQ(ZRUGcvnCheckVarname("$"), 1);
    EXPECT_EQ(ZRUGcvnCheckVarname(std::string(33, 'a').c_str()), 1);

    char out[UG_NAME_SIZE];
    // Leading blanks are skipped until a character that can start a name, and the hyphen further
    // on is left out.
    ZRUGfnFeName("  AB-c", out);
    EXPECT_STREQ(out, "abc");
    // Digits cannot start a name, so the search for a first character runs to the end and the
    // result is empty.
    ZRUGfnFeName("12-", out);
    EXPECT_STREQ(out, "");
    // Output stops at 32 characters, which with the terminator must fit the buffer.
    ZRUGfnFeName(std::string(40, 'Z').c_str(), out);
    EXPECT_EQ(std::string(out), std::string(32, 'z'));
}

TEST(Trim, TrailingBlanksOfFixedStrings)
{
    Value text = fixed(DB_CHA_TYPE, "ab   ");
    DB_DATA_VALUE result{};
    EXPECT_EQ(ZRftrim(&text.dv, &result), 0);
    EXPECT_EQ(result.db_length, 2);
    // Trimming shortens the length in the result; both descriptors point to the same characters,
    // so the value must outlive the result.
    EXPECT_EQ(result.db_data, text.dv.db_data);

    // A null value returns before trimming, so the result keeps the copied length of five
    // characters and the null byte.
    Value null_text = fixed(DB_CHA_TYPE, "ab   ").nullable(true);
    EXPECT_EQ(ZRftrim(&null_text.dv, &result), 0);
    EXPECT_EQ(result.db_length, 6);
    Value nullable_text = fixed(DB_CHA_TYPE, "ab   ").nullable(false);
    EXPECT_EQ(ZRftrim(&nullable_text.dv, &result), 0);
    EXPECT_EQ(result.db_length, 6);   // the null byte stays counted
}

}  // namespace
