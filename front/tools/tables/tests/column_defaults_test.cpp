// The default list of the tables utility's columns: handles after a
// clear, texts kept and deleted, the keywords of the default column, the
// not-nullable null check, quotes doubled, and the list read from the
// columns catalog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_embedrt/fake_embedrt.h"
#include "fe_tools.h"

namespace {

// The default list is state of the whole process, reached through defitem and handle numbers, and
// the tests compare literal handles such as 1 and 2. It is therefore cleared on both sides of each
// test: before, so that numbering starts at 1, and after, so that no node reaches a later test.
class DefaultList : public ::testing::Test {
protected:
    void SetUp() override { ZRTUcdlClearDefaultList(); }
    void TearDown() override { ZRTUcdlClearDefaultList(); }
};

TEST_F(DefaultList, HandlesStartAtOneAfterAClearAndFindTheirTexts)
{
    EXPECT_EQ(ZRTUadAddDefault(const_cast<char *>("x")), 1);
    EXPECT_EQ(ZRTUadAddDefault(const_cast<char *>("0")), 2);
    ASSERT_NE(defitem, nullptr);
    // Looked at before any lookup, so this is what the add itself leaves behind: defitem on the
    // newest node, handle 2.
    EXPECT_EQ(defitem->handle, 2);
    EXPECT_STREQ(ZRTUgcdGetColumnDefault(1), "x");
    EXPECT_STREQ(ZRTUgcdGetColumnDefault(2), "0");
    EXPECT_EQ(ZRTUgcdGetColumnDefault(3), nullptr);
    ZRTUdndDefaultNodeDelete(2);
    EXPECT_EQ(ZRTUgcdGetColumnDefault(2), nullptr);
    // The node deleted is the one defitem stood for, so defitem has to be null afterwards and not
    // point at a freed node.
    EXPECT_EQ(defitem, nullptr);
    ZRTUdndDefaultNodeDelete(7);   // no such node: nothing happens
    EXPECT_STREQ(ZRTUgcdGetColumnDefault(1), "x");
    ZRTUcdlClearDefaultList();
    EXPECT_EQ(ZRTUgcdGetColumnDefault(1), nullptr);
    // Clearing restarts the numbering as well: the third text added in this test gets handle 1,
    // not 3.
    EXPECT_EQ(ZRTUadAddDefault(const_cast<char *>("y")), 1);
}

TEST_F(DefaultList, TheKeywordsAreRecognisedWhateverTheirCaseAndBlanks)
{
    // A word of 0 means the text is no keyword. Blanks around a keyword are ignored and "val"
    // counts as value, but the whole text must match: "nullable" begins with null and "value x"
    // with value, and both give 0.
    const struct {
        const char *text;
        int32_t word;
    } cases[] = {
        {"value", TU_WORD_VALUE}, {"  VALUE  ", TU_WORD_VALUE}, {"val", TU_WORD_VALUE},
        {"User", TU_WORD_USER},   {"null", TU_WORD_NULL},       {" NULL", TU_WORD_NULL},
        {"yes", 0},               {"no", 0},                    {"", 0},
        {"   ", 0},               {"nullable", 0},              {"value x", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZRTUvunValueUserNull(const_cast<char *>(c.text)), c.word) << "'" << c.text << "'";
    EXPECT_EQ(ZRTUvunValueUserNull(nullptr), 0);
}

TEST_F(DefaultList, NotNullableWithDefaultNullIsCaught)
{
    // An empty nullable answer counts as "no", so it is caught together with a null default. A
    // default of "no" on a not-nullable column is a legal pair and is not caught.
    const struct {
        const char *nullable;
        const char *defval;
        int32_t caught;
    } cases[] = {
        {"no", "null", 1}, {"", "null", 1}, {"yes", "null", 0}, {"no", "value", 0}, {"no", "no", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZRTUnndNotNullDefaultNull(const_cast<char *>(c.nullable), const_cast<char *>(c.defval)),
                  c.caught)
            << c.nullable << " " << c.defval;
}

TEST_F(DefaultList, QuotesAreDoubled)
{
    // Each quote takes two places in the output, so a text of n characters can need 2n + 1 bytes;
    // "''" grows to four quotes and the terminator.
    char out[32];
    EXPECT_STREQ(ZRTUeqEscapeQuotes(const_cast<char *>("O'Brien"), out), "O''Brien");
    EXPECT_STREQ(ZRTUeqEscapeQuotes(const_cast<char *>("''"), out), "''''");
    EXPECT_STREQ(ZRTUeqEscapeQuotes(const_cast<char *>(""), out), "");
}

TEST_F(DefaultList, TheCatalogGivesOneNodePerColumn)
{
    fake_embedrt::reset();
    fake_embedrt::open_session();
    // The fields of a scripted row follow the select list, default text first and column name
    // second.
    fake_embedrt::script().results.push_back({{"0", "qty"}, {"'none'", "item"}});
    ZRTUdlcDefaultListCreate(const_cast<char *>("orders"), const_cast<char *>("ann"));
    const std::vector<std::string> &calls = fake_embedrt::calls();
    // Only the calls that build the select are compared, six of them. The min keeps the range
    // inside the vector when fewer were made, so that case ends as a failed comparison and not as
    // a read past the end.
    const std::vector<std::string> sent(calls.begin(), calls.begin() + std::min<std::size_t>(calls.size(), 6));
    EXPECT_EQ(sent, (std::vector<std::string>{
                        "ZRsqInit(null)",
                        "ZRwritio(select column_default_val, column_name from zrcolumns where(table_name=)",
                        "ZRputdomio(orders)", "ZRwritio()and(table_owner=)", "ZRputdomio(ann)", "ZRwritio())"}));
    // Handles follow the order of the rows fetched, qty 1 and item 2, and the catalog's text is
    // kept as it came, quotes included.
    EXPECT_STREQ(ZRTUgcdGetColumnDefault(1), "0");
    EXPECT_STREQ(ZRTUgcdGetColumnDefault(2), "'none'");
    fake_embedrt::drop_session();
    fake_embedrt::reset();
}

}  // namespace
