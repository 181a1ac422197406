// String tables, queues, the word search and the debug commands.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "diagnostics.h"
#include "esq_state.h"
#include "pools.h"
#include "statements/debug_commands.h"
#include "test_support.h"

namespace {

// Each test starts from the state that reset_state() sets up, because the tests share globals: the
// local string tables behind str_local(), the eq record and yydebug. Tables and queues that a test
// needs for itself it makes with str_new() or q_init().
class Pools : public ::testing::Test {
protected:
    void SetUp() override { esqltest::reset_state(); }
};

TEST_F(Pools, ATextOfBlockSizeLessOneIsStoredWholeAndOneMoreIsCut)
{
    STR_TABLE *table = str_new(16);
    esqltest::CapturedStdout out;
    // 15 characters and the terminating null fill the 16-byte block exactly, so the text is stored
    // without a message.
    const std::string fits(15, 'a');
    EXPECT_STREQ(str_add(table, fits.c_str()), fits.c_str());
    EXPECT_EQ(out.text(), "");
    // 16 characters need 17 bytes. The first 15 are stored, while the message quotes the whole
    // text and not the cut one.
    const std::string longer(16, 'b');
    EXPECT_STREQ(str_add(table, longer.c_str()), std::string(15, 'b').c_str());
    EXPECT_NE(out.text().find("E_EQ0344 The text '" + longer + "'"), std::string::npos) << out.text();
    EXPECT_EQ(str_add(table, nullptr), nullptr);
}

TEST_F(Pools, TextsMoveToNewBlocksAndResetReusesThem)
{
    STR_TABLE *table = str_new(8);
    // With their nulls the texts take 4 and 3 bytes, so mark lies 4 bytes after first and one byte
    // of the block stays free, too little for the 4 bytes of "fgh".
    char *first = str_add(table, "abc");
    char *mark = str_add(table, "de");   // fills to 7 of 8
    char *next = str_add(table, "fgh");  // does not fit: a second block
    EXPECT_EQ(mark, first + 4);
    EXPECT_NE(table->s_first.s_next, nullptr);
    EXPECT_EQ(next, table->s_first.s_next->s_start);

    // Resetting to a mark gives back the marked text and what was added after it. The text before
    // the mark stays valid, so "abc" is still readable once "xy" has taken the place of "de".
    str_reset(table, mark);
    char *again = str_add(table, "xy");
    EXPECT_EQ(again, mark);
    EXPECT_STREQ(first, "abc");
    // A null mark empties the whole table, and the next text starts at the first block again. "z"
    // and its null leave 6 bytes there, so the 8 bytes of "1234567" have to go to the second
    // block.
    str_reset(table, nullptr);
    EXPECT_EQ(str_add(table, "z"), first);
    // The second block is kept for reuse.
    EXPECT_EQ(str_add(table, "1234567"), table->s_first.s_next->s_start);
}

TEST_F(Pools, ReplayPassesTheCharactersAfterTheMarkAcrossBlocks)
{
    STR_TABLE *table = str_new(4);
    // '<' and "hello" make six characters in blocks of 4, so the replay has to follow the text
    // from one block to the next. The marked character itself is not passed on.
    char *mark = str_chadd(table, '<');
    for (const char c : std::string("hello"))
        str_chadd(table, c);
    // Static, because a lambda without captures, which converts to a plain function pointer, can
    // still reach it.
    static std::string replayed;
    replayed.clear();
    str_replay(table, mark, [](char c) { replayed += c; });
    EXPECT_EQ(replayed, "hello");
}

TEST_F(Pools, MisuseIsReported)
{
    esqltest::CapturedStdout out;
    EXPECT_EQ(str_new(0), nullptr);
    STR_TABLE *table = str_new(10);
    EXPECT_NE(str_reserve(table, 3), nullptr);          // rounded to 4
    EXPECT_EQ(table->s_pos - table->s_first.s_start, 4);
    EXPECT_NE(str_reserve(table, 11), nullptr);         // too big: the block size
    char outside = 0;
    // The address of a local variable lies in no block of the table, so it cannot be a mark.
    str_reset(table, &outside);
    const std::string text = out.text();
    for (const char *code : {"E_EQ0342", "E_EQ0343", "E_EQ0341"})
        EXPECT_NE(text.find(code), std::string::npos) << code << text;
}

TEST_F(Pools, LocalTablesTakeTurns)
{
    STR_TABLE *first = str_local();
    // A null table stands for the current local table.
    char *text = str_add(nullptr, "kept");
    str_switch();
    EXPECT_NE(str_local(), first);
    // The second switch comes back to the first table and empties it. A local text therefore
    // survives one switch but not two: "new" lands at the address where "kept" was.
    str_switch();
    EXPECT_EQ(str_local(), first);
    EXPECT_EQ(str_add(nullptr, "new"), text);   // the table was reset
}

TEST_F(Pools, TheDumpShowsNullsBlanksAndThePosition)
{
    STR_TABLE *table = str_new(8);
    str_add(table, "a b");
    esqltest::CapturedStdout out;
    str_dump(table, "T");
    // "a b" is stored as a, blank, b and null, which print as a~b$. The '@' then stands at the
    // next free position.
    EXPECT_EQ(out.text(), "STR_DUMP: null as '$', spaces as '~', Char pointer preceded by '@'.\n"
                          " Name = \"T\", Buffer size = 8,\n s_buf[ 0] = a~b$@ ...\n");
}

// The link has to be the first member: the queue deals in Q_ELM pointers, and the tests cast them
// back to Element.
struct Element {
    Q_ELM link;
    int value;
};

TEST_F(Pools, TheTwentyFirstElementComesFromASecondBatch)
{
    Q_DESC q;
    q_init(&q, static_cast<int32_t>(sizeof(Element)));
    std::vector<Q_ELM *> elements;
    for (int i = 0; i < 21; ++i) {
        Q_ELM *elem = q_newelm(&q);
        EXPECT_EQ(elem->q_next, nullptr);
        reinterpret_cast<Element *>(elem)->value = i;
        q_append(&q, elem);
        elements.push_back(elem);
    }
    const auto *batch = reinterpret_cast<const char *>(elements[0]);
    // The first twenty elements lie side by side. The distance between them is taken from the
    // descriptor's q_elmsize and not from sizeof(Element).
    for (int i = 1; i < 20; ++i)
        EXPECT_EQ(reinterpret_cast<const char *>(elements[static_cast<std::size_t>(i)]) - batch,
                  static_cast<std::ptrdiff_t>(i) * q.q_elmsize);
    const auto *twenty_first = reinterpret_cast<const char *>(elements[20]);
    // The second batch may lie below or above the first in memory, so both sides are accepted.
    EXPECT_TRUE(twenty_first < batch || twenty_first >= batch + 20 * q.q_elmsize);

    static int sum;
    sum = 0;
    // A callback result of 0 ends the walk. Element 9 is added before its 0 is returned, so the
    // sum is 0 + 1 + ... + 9 = 45.
    q_walk(&q, [](Q_ELM *elem) -> int32_t {
        sum += reinterpret_cast<Element *>(elem)->value;
        return reinterpret_cast<Element *>(elem)->value < 9 ? 1 : 0;   // stops after 9
    });
    EXPECT_EQ(sum, 45);

    q_free(&q, nullptr);
    EXPECT_EQ(q.q_head, nullptr);
    EXPECT_EQ(q_newelm(&q), elements[0]);   // freed elements come back first
    Q_ELM *list = elements[1];
    Q_ELM *taken = nullptr;
    // The head of the list comes back twice, as the result and through the second argument.
    EXPECT_EQ(q_take(&list, &taken), elements[1]);
    EXPECT_EQ(taken, elements[1]);
}

TEST_F(Pools, TheSearchFoldsUpperCaseAndSortsPunctuationFirst)
{
    // The binary search needs the table in this order: where the words first differ, '_' sorts
    // before 'f' and before 'i'.
    static const KEY_WORD table[] = {
        {"help", 1}, {"help_frs", 2}, {"helpfile", 3}, {"initial_user", 4}, {"initialize", 5},
    };
    EXPECT_EQ(sc_bsearch(table, 5, "HELP_FRS")->key_tok, 2);
    EXPECT_EQ(sc_bsearch(table, 5, "HelpFile")->key_tok, 3);
    EXPECT_EQ(sc_bsearch(table, 5, "Initial_User")->key_tok, 4);
    // Only whole words match: neither the beginning of an entry nor an entry with a letter added
    // is found.
    EXPECT_EQ(sc_bsearch(table, 5, "help_"), nullptr);
    EXPECT_EQ(sc_bsearch(table, 5, "helpfiles"), nullptr);
    static const char *const list[] = {"and", "or", "select"};
    // The result is 0 for a word in the list and 1 for one that is not, the reverse of a truth
    // value.
    EXPECT_EQ(sc_inlist(list, 3, "SELECT"), 0);
    EXPECT_EQ(sc_inlist(list, 3, "not"), 1);
    EXPECT_EQ(sc_wordcmp("ABC", "abc"), 0);
    EXPECT_LT(sc_wordcmp("a_b", "aab"), 0);
}

// Runs a debug command line (the text after "$_") and returns standard output.
std::string command(const char *line, std::string *rest = nullptr)
{
    static char text[128];
    // At most 127 characters are copied, so the last byte of the static buffer keeps its initial
    // zero and the text stays terminated.
    std::strncpy(text, line, sizeof text - 1);
    char *scan = text;
    esqltest::CapturedStdout out;
    // The command moves scan past what it has read; what is left from there on is handed back
    // through rest.
    sc_dbgcomment(&scan);
    if (rest != nullptr)
        *rest = scan;
    return out.text();
}

TEST_F(Pools, DebugCommands)
{
    EXPECT_EQ(command("help?"), "    $_help\t\tGive a list of comment commands.\n");
    EXPECT_EQ(command("nosuchcommand"), "");
    const std::string help = command("help");
    EXPECT_EQ(help.rfind("Internal debugging commands are:\n", 0), 0u);
    EXPECT_NE(help.find("    $_yy\t\tToggle yydebug.\n"), std::string::npos);
    EXPECT_EQ(help.find("$_kwl"), std::string::npos);   // mask 0: callable, not listed
    EXPECT_EQ(help.find("$_who"), std::string::npos);

    command("kwl=10");
    // The command gives the number of the line that follows, so eq->line holds one less: 9 after
    // kwl=10.
    EXPECT_EQ(eq->line + 1, 10);
    EXPECT_NE(eq->eq_flags & EQ_2PASS, 0u);
    std::string rest;
    // The quotes are removed, and reading stops right after the closing one, so the blank before
    // "tail" is left over.
    EXPECT_EQ(command("echo 'hi there' tail", &rest), " hi there\n");
    EXPECT_EQ(rest, " tail");
    command("kwl=0");
    EXPECT_EQ(eq->eq_flags & EQ_2PASS, 0u);
    // The name is found in upper case too, but then the text is printed after "EXEC" instead of
    // after a single blank.
    EXPECT_EQ(command("ECHO \"x\""), "EXEC x\n");
    EXPECT_EQ(command("who"), "TAMRIS Preprocessor -\n");

    const int32_t before = yydebug;
    command("yy");
    EXPECT_NE(yydebug, before);
    // The second toggle also puts the global back as it was before the test.
    command("yy");
    EXPECT_EQ(yydebug, before);
}

TEST_F(Pools, TheEqDumpNamesTheSetBits)
{
    eq->eq_flags = EQ_LIST | EQ_SQLCODE;
    const std::string dump = command("eq");
    EXPECT_NE(dump.find("EQ_DUMP:\n dml: dml_lang = 2, dml_exec = 00\n"), std::string::npos) << dump;
    // The expected text runs to the end of the line, so the name of a third bit would make the
    // search fail.
    EXPECT_NE(dump.find("     eq_flags = list, SQLCODE available\n\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("sql_quote = <'>, host_quote = <\">, quote_esc = <\\>"), std::string::npos);
}

// The forms statements' commands print their state: the frs record, the
// WITH clause collector and (nothing while no display block is open) the
// activate queue.
TEST_F(Pools, CommandsOfTheFormsStatementsPrintTheirState)
{
    const std::vector<std::pair<const char *, const char *>> commands = {
        {"frs", "FRS:\n  mode = "},
        {"with", "\nEQFWGIinfo: Global Information Structure Dump\n"},
        {"act", ""},
    };
    for (const auto &[name, start] : commands) {
        static char text[16];
        std::strncpy(text, name, sizeof text - 1);
        char *scan = text;
        const std::string dump = esqltest::stdout_of([&scan] { sc_dbgcomment(&scan); });
        EXPECT_NE(dump.find(start), std::string::npos) << name << ": " << dump;
        EXPECT_EQ(dump.find("E_EQ0003"), std::string::npos) << name;
    }
}

}  // namespace
