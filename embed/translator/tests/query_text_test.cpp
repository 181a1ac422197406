// The query-text writer into a captured output record: pieces of at most
// 255 characters that never split an escape, blanks between words only,
// host values between pieces, the quoting of string constants (with the
// limit of 300 characters reported and nothing cut), the statement start
// in its SQLSTATE and SQLCODE forms, generated names, unique ids and the
// repeat-query frame.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <portlayer/tm.h>

#include "codegen/arguments.h"
#include "codegen/codegen.h"
#include "codegen/query_text.h"
#include "esq_state.h"
#include "generator_support.h"
#include "grammar_state.h"
#include "scan_support.h"
#include "test_support.h"

namespace {

using esqltest::CapturedCode;
using esqltest::CapturedStdout;
using esqltest::stdout_of;
using esqltest::mentions;
using esqltest::variable;

// The bodies of the string literals of the ZRwritio calls in `code`, their
// continuation lines joined, in order.
std::vector<std::string> pieces(const std::string &code)
{
    std::vector<std::string> found;
    for (std::size_t at = code.find("ZRwritio("); at != std::string::npos;
         at = code.find("ZRwritio(", at + 1)) {
        std::size_t c = code.find('"', at);
        // The end of the statement bounds the search for a literal. A call that passes a host
        // variable has no quote before it and is skipped, so that the literal of a later call is
        // not taken for its own.
        const std::size_t end = code.find(";\n", at);
        if (c == std::string::npos || c > end)
            continue;
        std::string body;
        for (++c; c < code.size() && code[c] != '"'; ++c) {
            // A backslash before a line break only continues the literal on the next source line.
            // It is dropped together with the indentation, and the loop's own step then moves on
            // to the next character of the text.
            if (code[c] == '\\' && code[c + 1] == '\n') {
                c += 1;
                while (c + 1 < code.size() && code[c + 1] == ' ')
                    ++c;   // the indentation of the continuation line
                continue;
            }
            body += code[c];
            // The character after a backslash is copied along with it. Otherwise the quote in \"
            // would end the literal early. The bodies thus keep their C escapes, and the expected
            // texts are written in that form.
            if (code[c] == '\\')
                body += code[++c];
        }
        found.push_back(body);
    }
    return found;
}

std::string joined(const std::vector<std::string> &parts)
{
    // For tests that care about the complete text and not about where it was divided.
    std::string whole;
    for (const std::string &part : parts)
        whole += part;
    return whole;
}

// The writer keeps text pending between calls, so both SetUp and TearDown close it into a capture
// that is then thrown away; without that, one test's remainder could show up in the next test's
// output. gen_sqlca_seen is 1 during a test, which makes the statement start name &sqlca, and goes
// back to 0 afterwards.
class QueryText : public ::testing::Test {
protected:
    void SetUp() override
    {
        esqltest::reset_state();
        esq->esq_inc = 0;
        gen_sqlca_seen = 1;
        // The capture has to exist before db_close() so that it receives whatever that call
        // writes.
        CapturedCode leftover;
        db_close();   // whatever an earlier test left pending
    }
    void TearDown() override
    {
        CapturedCode leftover;
        db_close();
        gen_sqlca_seen = 0;
        esq->esq_inc = 0;
    }
};

TEST_F(QueryText, ACreateTableStatementIsOnePieceBetweenInitAndSyncup)
{
    CapturedCode code;
    db_key("create table");
    db_sqlinit();
    // Words ask for a blank between them, but an operator suppresses it on both sides: "t" and "("
    // give "t(", and the "a" that follows joins directly. The blank after a comma is part of the
    // operator's own text.
    db_key("t");
    db_op("(");
    for (const char *word : {"a", "integer", "not", "null"})
        db_key(word);
    db_op(", ");
    db_key("b");
    db_key("varchar");
    db_op("(");
    db_key("20");
    db_op(")");
    db_op(", ");
    db_key("primary key");
    db_op("(");
    db_key("a");
    db_op(")");
    db_op(")");
    // The statement has been collecting since the first word and is written here, so the ZRsyncup
    // call generated next comes after it.
    db_close();
    gen_call(ZRSYNCUP);
    const std::string text = code.text();
    EXPECT_EQ(pieces(text), std::vector<std::string>{"create table t(a integer not null, b varchar(20), primary key(a))"})
        << text;
    // "create table" was passed before db_sqlinit(), yet the output begins with the ZRsqInit call,
    // because the words were still pending when that call was written.
    EXPECT_EQ(text.rfind("  ZRsqInit(&sqlca);\n", 0), 0u) << text;
    EXPECT_NE(text.find("ZRwritio(0,(short *)0,1,32,0,"), std::string::npos) << text;
    const std::string last = "\n  ZRsyncup((char *)0,0);\n";
    EXPECT_EQ(text.substr(text.size() - last.size()), last) << text;
}

TEST_F(QueryText, WordsGetOneBlankAndOperatorsNone)
{
    // Each case lists the calls as steps and the single piece they should give. A blank appears
    // only between two words: "count" and "(*" join, and so do ")" and "from". Blanks inside an
    // operator's text are kept as passed, as in ", " and " -".
    const struct {
        std::vector<std::pair<char, const char *>> steps;   // k: db_key, o: db_op
        const char *expected;
    } cases[] = {
        {{{'k', "select"}, {'k', "count"}, {'o', "(*"}, {'o', ")"}, {'k', "from"}, {'k', "t"}}, "select count(*)from t"},
        {{{'k', "a"}, {'o', "="}, {'k', "b"}}, "a=b"},
        {{{'k', "x"}, {'o', ", "}, {'k', "y"}}, "x, y"},
        {{{'k', "a"}, {'o', " -"}, {'k', "1"}}, "a -1"},
        {{{'k', "where"}, {'k', "a"}}, "where a"},
    };
    for (const auto &c : cases) {
        CapturedCode code;
        for (const auto &[kind, text] : c.steps)
            kind == 'k' ? db_key(text) : db_op(text);
        db_close();
        EXPECT_EQ(pieces(code.text()), std::vector<std::string>{c.expected});
    }
}

TEST_F(QueryText, ALongTextGoesInPiecesOf255)
{
    CapturedCode code;
    // One word of 600 characters is divided into 255 + 255 + 90.
    db_key(std::string(600, 'x').c_str());
    db_close();
    std::vector<std::string> parts = pieces(code.text());
    ASSERT_EQ(parts.size(), 3u) << code.text();
    EXPECT_EQ(parts[0].size(), 255u);
    EXPECT_EQ(parts[1].size(), 255u);
    EXPECT_EQ(parts[2].size(), 90u);
    EXPECT_EQ(joined(parts), std::string(600, 'x'));
    // Text pending before it goes first, in a piece of its own.
    code.clear();
    db_key("drop");
    // The long word does not fill up the piece already begun. "drop" goes out first, with the
    // blank that separates the two words, and the 600 characters then make three pieces of their
    // own, four in all.
    db_key(std::string(600, 'x').c_str());
    db_close();
    parts = pieces(code.text());
    ASSERT_EQ(parts.size(), 4u) << code.text();
    EXPECT_EQ(parts[0], "drop ");
    EXPECT_EQ(joined(parts), "drop " + std::string(600, 'x'));
}

TEST_F(QueryText, ATextThatDoesNotFitFlushesThePendingOneAndWaits)
{
    CapturedCode code;
    db_op(std::string(250, 'a').c_str());
    // 250 + 10 = 260 characters are more than a piece holds. The pending 250 are written at once,
    // and the 10 wait until db_close().
    db_op(std::string(10, 'b').c_str());
    EXPECT_EQ(pieces(code.text()), std::vector<std::string>{std::string(250, 'a')});
    db_close();
    EXPECT_EQ(pieces(code.text()), (std::vector<std::string>{std::string(250, 'a'), std::string(10, 'b')}));
}

TEST_F(QueryText, StringConstantsAreQuotedForSqlAndForC)
{
    // Two layers of quoting are at work. For SQL, db_sconst surrounds the text with single quotes
    // and doubles those inside, while db_dqconst uses double quotes and db_rawconst adds none. For
    // C, backslashes and double quotes then get a backslash in front, also in the raw form.
    const struct {
        void (*write)(const char *);
        const char *text;
        const char *body;   // the C literal body sent
    } cases[] = {
        {db_sconst, "it's", "'it''s'"},
        {db_sconst, "a\\b", "'a\\\\b'"},
        {db_sconst, "say \"hi\"", "'say \\\"hi\\\"'"},
        {db_sconst, "", "''"},
        {db_dqconst, "value", "\\\"value\\\""},
        {db_rawconst, "x\\y", "x\\\\y"},
        {db_rawconst, "plain", "plain"},
    };
    for (const auto &c : cases) {
        CapturedCode code;
        c.write(c.text);
        db_close();
        EXPECT_EQ(pieces(code.text()), std::vector<std::string>{c.body}) << c.text;
    }
}

TEST_F(QueryText, AConvertedCopyIsMadeOnlyWhenSomethingChanged)
{
    const char *plain = "nothing to do";
    // The pointer itself is compared: a text that needs no escape comes back as it was passed,
    // without a copy.
    EXPECT_EQ(db_convert(plain), plain);
    EXPECT_STREQ(db_convert("a\"b\\c"), "a\\\"b\\\\c");
    EXPECT_EQ(db_convert(nullptr), nullptr);
    // A copy too long for a block of the local string table is kept too.
    const std::string quotes(250, '"');
    std::string expected;
    for (int i = 0; i < 250; ++i)
        expected += "\\\"";
    std::string converted;
    // Each of the 250 quotes becomes two characters. The 500 that result are over the limit of
    // 300, so the message appears, yet the copy is complete.
    const std::string out = stdout_of([&] { converted = db_convert(quotes.c_str()); });
    EXPECT_EQ(converted, expected);
    EXPECT_TRUE(mentions(out, "E_EQ0215")) << out;
}

TEST_F(QueryText, AStringPast300CharactersIsReportedAndSentWhole)
{
    // 150 quotes double to 300 characters, 302 with the surrounding quotes.
    const std::string text = "x" + std::string(150, '\'');
    CapturedCode code;
    const std::string out = stdout_of([&] {
        // The x counts too: 1 + 300 + 2 = 303 characters are sent. The limit is reported but does
        // not shorten the text.
        db_sconst(text.c_str());
        db_close();
    });
    EXPECT_TRUE(mentions(out, "E_EQ0215")) << out;
    EXPECT_TRUE(mentions(out, "300")) << out;
    EXPECT_EQ(joined(pieces(code.text())), "'x" + std::string(300, '\'') + "'");
}

TEST_F(QueryText, AStringOf300CharactersIsNotReported)
{
    // The surrounding quotes count towards the limit: 298 + 2 = 300, the longest constant that
    // passes without a message. It is still longer than one piece, so the parts are joined before
    // the comparison.
    const std::string text(298, 's');
    CapturedCode code;
    const std::string out = stdout_of([&] {
        db_sconst(text.c_str());
        db_close();
    });
    EXPECT_EQ(out, "");
    EXPECT_EQ(joined(pieces(code.text())), "'" + text + "'");
}

TEST_F(QueryText, APieceNeverEndsInsideAnEscape)
{
    // The escaped quote falls on characters 255 and 256 of the text.
    const std::string text = std::string(253, 'x') + "\"";
    CapturedCode code;
    db_sconst(text.c_str());
    db_close();
    const std::vector<std::string> parts = pieces(code.text());
    ASSERT_EQ(parts.size(), 2u) << code.text();
    // The opening quote and 253 letters make 254 characters. There is room for one more, but the
    // escape needs two, so the piece ends one short and the whole escape opens the next.
    EXPECT_EQ(parts[0], "'" + std::string(253, 'x'));
    EXPECT_EQ(parts[1], "\\\"'");
    for (const std::string &part : parts) {
        // Backslashes at the end of a piece have to pair up. An odd number would mean that the
        // last one belongs to a character in the next piece, and that it would escape the closing
        // quote of the C literal.
        std::size_t backslashes = 0;
        while (backslashes < part.size() && part[part.size() - 1 - backslashes] == '\\')
            ++backslashes;
        EXPECT_EQ(backslashes % 2, 0u) << part;
    }
}

TEST_F(QueryText, HostVariablesGoBetweenPiecesByKind)
{
    SYM *buf = variable("buf", T_CHAR, 0, "30");
    SYM *i4 = variable("i4", T_INT, 4);
    SYM *ind = variable("ind", T_INT, 2);
    // A text variable goes through ZRwritio like the statement's own text, the other kinds through
    // calls of their own. An indicator is passed by address, and (short *)0 takes its place when
    // there is none. The handler case has no symbol; its argument is passed on as written. Kind 9
    // gives the same call as DB_VAR_VALUE.
    const struct {
        int32_t kind;
        const char *name;
        SYM *sym;
        const char *indname;
        SYM *indsym;
        const char *handler;
        const char *call;
    } cases[] = {
        {DB_VAR_TEXT, "buf", buf, nullptr, nullptr, nullptr, "  ZRwritio(1,(short *)0,1,32,0,buf);\n"},
        {DB_VAR_VALUE, "i4", i4, "ind", ind, nullptr, "  ZRputdomio(&ind,1,30,4,&i4);\n"},
        {DB_VAR_VALUE, "i4", i4, nullptr, nullptr, nullptr, "  ZRputdomio((short *)0,1,30,4,&i4);\n"},
        {DB_VAR_VARSTR, "i4", i4, nullptr, nullptr, nullptr, "  ZRvarstrio((short *)0,1,30,4,&i4);\n"},
        {DB_VAR_HANDLER, "&arg", nullptr, "ind", ind, "handler",
         "  ZRLQldh_LoDataHandler(2,&ind,handler,&arg);\n"},
        {9, "i4", i4, "ind", ind, nullptr, "  ZRputdomio(&ind,1,30,4,&i4);\n"},
    };
    for (const auto &c : cases) {
        CapturedCode code;
        db_key("where");
        db_key("a");
        db_op("=");
        // The pending "where a=" has to be written before the variable's call, since the order of
        // the calls is the order of the statement's parts.
        db_var(c.kind, c.name, c.sym, c.indname, c.indsym, c.handler);
        const std::string written = code.text();
        EXPECT_EQ(pieces(written), std::vector<std::string>{"where a="}) << written;
        // The text piece is the first statement written, so what follows the first ";\n" is the
        // variable's call alone.
        EXPECT_EQ(written.substr(written.find(";\n") + 2), c.call) << c.kind;
        db_close();
    }
}

TEST_F(QueryText, AVariableAfterAWordGetsItsBlankAndOnlyATextVariableIsAWord)
{
    SYM *i4 = variable("i4", T_INT, 4);
    SYM *buf = variable("buf", T_CHAR, 0, "30");
    CapturedCode code;
    db_key("where");
    // The blank after "where" is written with the word, ahead of the variable.
    db_var(DB_VAR_VALUE, "i4", i4, nullptr, nullptr, nullptr);
    db_key("and");
    db_var(DB_VAR_TEXT, "buf", buf, nullptr, nullptr, nullptr);
    db_key("or");
    db_close();
    // After the value variable the next word starts without a blank, "and ". After the text
    // variable it gets one, " or", because the contents of such a variable read as a word of the
    // statement.
    EXPECT_EQ(pieces(code.text()), (std::vector<std::string>{"where ", "and ", " or"}));
    EXPECT_NE(code.text().find("\"and \");\n  ZRwritio(1,(short *)0,1,32,0,buf);\n"), std::string::npos)
        << code.text();
}

TEST_F(QueryText, ALineBreakTrimsTheTextAndSendsTheControlCall)
{
    CapturedCode code;
    db_ctrl();   // nothing pending: nothing written
    EXPECT_EQ(code.text(), "");
    db_key("begin");
    // These blanks are still pending at the line break and are trimmed off, so the piece is
    // "begin" alone.
    db_op("   ");
    db_ctrl();
    EXPECT_EQ(pieces(code.text()), std::vector<std::string>{"begin"});
    EXPECT_NE(code.text().find(";\n  ZRputctrl(0);\n"), std::string::npos) << code.text();
}

TEST_F(QueryText, ACallAfterTheTextKeepsItsOwnArguments)
{
    CapturedCode code;
    db_key("commit");
    // The argument is added while "commit" is still pending. Writing that text needs a ZRwritio
    // call with arguments of its own, which must neither use up the 3 nor pass it on: it has to
    // arrive in ZRxact.
    arg_int_add(3);
    db_call(ZRXACT);
    EXPECT_EQ(pieces(code.text()), std::vector<std::string>{"commit"});
    EXPECT_NE(code.text().find("\"commit\");\n  ZRxact(3);\n"), std::string::npos) << code.text();
}

TEST_F(QueryText, TheStatementStartFollowsSqlstateSqlcodeAndTheSqlca)
{
    // The three inputs are the flags in eq, the include word and whether an SQLCA was seen.
    // Without an SQLCA the start passes a null pointer. SQLSTATE adds a call in front, whereas
    // SQLCODE replaces ZRsqInit by ZRsqlcdInit. In the last case SQLCODE is on without
    // ESQ_INC_SQLCA, which gives a message and the plain start.
    const struct {
        uint32_t flags;
        uint32_t include_word;
        int32_t sqlca_seen;
        const char *expected;
        bool warned;
    } cases[] = {
        {0, 0, 0, "  ZRsqInit((char *)0);\n", false},
        {0, ESQ_INC_SQLCA, 1, "  ZRsqInit(&sqlca);\n", false},
        {EQ_SQLSTATE, ESQ_INC_SQLCA, 1, "  ZRsqGdInit(32,SQLSTATE);\n  ZRsqInit(&sqlca);\n", false},
        {EQ_SQLCODE, ESQ_INC_SQLCA, 1, "  ZRsqlcdInit(&sqlca,&SQLCODE);\n", false},
        {EQ_SQLSTATE | EQ_SQLCODE, ESQ_INC_SQLCA, 1,
         "  ZRsqGdInit(32,SQLSTATE);\n  ZRsqlcdInit(&sqlca,&SQLCODE);\n", false},
        {EQ_SQLCODE, 0, 1, "  ZRsqInit(&sqlca);\n", true},
    };
    for (const auto &c : cases) {
        eq->eq_flags = c.flags;
        esq->esq_inc = c.include_word;
        gen_sqlca_seen = c.sqlca_seen;
        CapturedCode code;
        std::string out = stdout_of(db_sqlinit);
        EXPECT_EQ(code.text(), c.expected);
        EXPECT_EQ(mentions(out, "E_EQ050E"), c.warned) << out;
        if (c.warned) {
            // The message comes with a change of state: the flag is cleared, which is why the
            // second start takes the plain form silently.
            EXPECT_EQ(eq->eq_flags & EQ_SQLCODE, 0u);
            code.clear();
            out = stdout_of(db_sqlinit);   // SQLCODE stays off: no second warning
            EXPECT_EQ(code.text(), "  ZRsqInit(&sqlca);\n");
            EXPECT_EQ(out, "");
        }
    }
}

TEST_F(QueryText, TheFlushHookAddsTheStatementMode)
{
    CapturedCode code;
    // Mode 0 writes only the statement start; mode 1 adds ZRsqMods(1) after it.
    db_sqlflush(0);
    db_sqlflush(1);
    EXPECT_EQ(code.text(), "  ZRsqInit(&sqlca);\n  ZRsqInit(&sqlca);\n  ZRsqMods(1);\n");
}

TEST_F(QueryText, GeneratedNamesKeepLettersAndDigitsWithin32Characters)
{
    const std::string long_name(40, 'n');
    const std::string digit_first = "1" + long_name;
    // Characters other than letters and digits are dropped first; if nothing or a leading digit is
    // left, "ZR" goes in front, so "--9" becomes "ZR9". The number 0 adds no digits. To stay
    // within 32 characters the text is shortened and never the number: 29 + 3 for 123, and 3 + 28
    // + 1 for the name that starts with a digit.
    const struct {
        const char *text;
        int32_t num;
        std::string expected;
    } cases[] = {
        {"x", 1, "x1"},
        {"1ab", 2, "ZR1ab2"},
        {nullptr, 5, "ZR5"},
        {"", 3, "ZR3"},
        {"__my_file.sc", 12, "myfilesc12"},
        {"--9", 0, "ZR9"},
        {"x", 0, "x"},
        {long_name.c_str(), 123, std::string(29, 'n') + "123"},
        {digit_first.c_str(), 7, "ZR1" + std::string(28, 'n') + "7"},
    };
    for (const auto &c : cases) {
        // A std::string cannot be made from a null pointer, so the label for that case is written
        // out.
        const std::string text = c.text != nullptr ? c.text : "(null)";
        EXPECT_EQ(db_genname(c.text, c.num), c.expected) << text;
        EXPECT_LE(std::string(db_genname(c.text, c.num)).size(), 32u);
    }
    CapturedCode code;
    db_key("declare");
    // The generated name counts as a word and gets its blank after "declare".
    db_keyname("c", 4);
    db_close();
    EXPECT_EQ(pieces(code.text()), std::vector<std::string>{"declare c4"});
}

// The counter of unique ids starts with the run, so the run's first id is
// checked in a process of its own.
TEST(UniqueIds, TheFirstIdOfARunUnderQIsFixed)
{
    // In this style the child process starts the test program afresh and runs only this test, so
    // ids taken by other tests do not move the counter.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The checks run in the child, where a failed expectation would not reach the parent, so the
    // result travels as the exit status. The same name asked for twice still gets a new number.
    EXPECT_EXIT(
        {
            eq->eq_flags = EQ_QRYTST;
            EDB_UNIQUE_NAME first{};
            EDB_UNIQUE_NAME second{};
            edb_unique(&first, "c1");
            edb_unique(&second, "c1");
            const bool ok = first.edb_num1 == 1 && first.edb_num2 == 20480 &&
                            std::string(first.edb_name) == "c1" && second.edb_num1 == 2;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(UniqueIds, TheCounterRunsFrom1To1023AndNeverGives0)
{
    eq->eq_flags = EQ_QRYTST;
    EDB_UNIQUE_NAME id{};
    // Other tests may have moved the counter already, so the first id serves as the starting point
    // instead of being compared with a fixed number.
    edb_unique(&id, "x");
    int32_t previous = id.edb_num1;
    bool wrapped = false;
    // 1100 steps are more than the 1023 values, so the counter has to wrap at least once wherever
    // it started.
    for (int i = 0; i < 1100; ++i) {
        edb_unique(&id, "x");
        ASSERT_GE(id.edb_num1, 1);
        ASSERT_LE(id.edb_num1, 1023);
        // The one step allowed besides plus one is from 1023 back to 1.
        if (id.edb_num1 != previous + 1) {
            EXPECT_EQ(previous, 1023);
            EXPECT_EQ(id.edb_num1, 1);
            wrapped = true;
        }
        previous = id.edb_num1;
    }
    EXPECT_TRUE(wrapped);
    eq->eq_flags = 0;
}

TEST(UniqueIds, TheNameIsKeptTo32CharactersAndIdsUse15Bits)
{
    eq->eq_flags = EQ_QRYTST;
    EDB_UNIQUE_NAME id{};
    edb_unique(&id, std::string(40, 'z').c_str());
    EXPECT_EQ(std::string(id.edb_name), std::string(32, 'z'));
    // No bit above the low 15 may be set, which also rules out negative numbers.
    EXPECT_EQ(id.edb_num1 & ~0x7FFF, 0);
    EXPECT_EQ(id.edb_num2 & ~0x7FFF, 0);
    eq->eq_flags = 0;
}

TEST(UniqueIds, TwoIdsInTheSameMillisecondDifferEvenOnAStoppedClock)
{
    // Without EQ_QRYTST the ids depend on the clock, which is held at one moment here so that
    // waiting for a later millisecond cannot succeed.
    eq->eq_flags = 0;
    const SYSTIME stopped = {1700000000, 500};
    TMsetClockForTest(&stopped);
    EDB_UNIQUE_NAME a{};
    EDB_UNIQUE_NAME b{};
    edb_unique(&a, "q");
    edb_unique(&b, "q");   // waits for a later millisecond, then gives up
    // The test clock is taken away before the check, so that it does not stay in place for later
    // tests.
    TMsetClockForTest(nullptr);
    EXPECT_TRUE(a.edb_num1 != b.edb_num1 || a.edb_num2 != b.edb_num2);
}

class RepeatQueries : public QueryText {
protected:
    // The ids of the open query, read from the $_rep dump.
    static std::pair<std::string, std::string> ids()
    {
        // The dump prints the two ids as "rep_qry_nums = a,b" on one line. The label is 15
        // characters long, hence the offset; the first id ends at the comma and the second at the
        // line's end.
        const std::string text = stdout_of([] { rep_dump(nullptr); });
        const std::size_t at = text.find("rep_qry_nums = ");
        const std::size_t comma = text.find(',', at);
        const std::size_t end = text.find('\n', at);
        return {text.substr(at + 15, comma - at - 15), text.substr(comma + 1, end - comma - 1)};
    }
};

TEST_F(RepeatQueries, ARepeatedInsertRunsByIdsAndDefinesItselfOnlyWhenUnknown)
{
    eq->eq_flags = EQ_QRYTST;
    SYM *i4 = variable("i4", T_INT, 4);
    CapturedCode code;
    rep_begin(nullptr);
    db_key("insert into t values");
    db_op("(");
    rep_param("i4", i4, nullptr, nullptr, nullptr);
    db_op(")");
    const auto [first, second] = ids();
    rep_close(ZRSYNCUP, nullptr, 0);
    const std::string nums = first + "," + second;
    const std::string text = code.text();
    // The text searched for is 12 characters long, so quote points at the first character of the
    // generated query name. The name is read from the output, and only its beginning "prog" is
    // checked by itself.
    const std::size_t quote = text.find("ZRexExec(1,\"") + 12;
    const std::string query = text.substr(quote, text.find('"', quote) - quote);
    EXPECT_EQ(query.rfind("prog", 0), 0u) << text;
    // Each round first tries the query by its name and ids. Only if ZRnexec() is still 0 is it
    // defined, with the text and the parameter between the opening ZRexDefine(1 and the closing
    // ZRexDefine(0. The parameter is introduced by " $0=" in the text. ZRsexec is called again
    // only when ZRerrtest() gives 0.
    EXPECT_EQ(text, "  ZRsexec();\n"
                    "  while (ZRnexec() == 0) {\n"
                    "    ZRsqInit(&sqlca);\n"
                    "    ZRexExec(1,\"" + query + "\"," + nums + ");\n"
                    "    ZRsyncup((char *)0,0);\n"
                    "    if (ZRnexec() == 0) {\n"
                    "      ZRsqInit(&sqlca);\n"
                    "      ZRexDefine(1,\"" + query + "\"," + nums + ");\n"
                    "      ZRwritio(0,(short *)0,1,32,0,\"insert into t values(\");\n"
                    "      ZRwritio(0,(short *)0,1,32,0,\" $0=\");\n"
                    "      ZRputdomio((short *)0,1,30,4,&i4);\n"
                    "      ZRwritio(0,(short *)0,1,32,0,\")\");\n"
                    "      ZRexDefine(0,\"" + query + "\"," + nums + ");\n"
                    "      if (ZRerrtest() == 0) {\n"
                    "        ZRsexec();\n"
                    "      } /* ZRerrtest */\n"
                    "    } /* ZRnexec */\n"
                    "  } /* ZRnexec */\n");
}

TEST_F(RepeatQueries, ParametersAreNumberedAndNothingHappensOutsideARepeatQuery)
{
    SYM *i4 = variable("i4", T_INT, 4);
    CapturedCode code;
    rep_param("i4", i4, nullptr, nullptr, nullptr);   // no repeat query open
    EXPECT_EQ(code.text(), "");
    rep_begin(nullptr);
    // Numbers go by use and not by variable: the same i4 three times becomes $0, $1 and $2.
    for (int i = 0; i < 3; ++i)
        rep_param("i4", i4, nullptr, nullptr, nullptr);
    rep_close(ZRSYNCUP, nullptr, 0);
    EXPECT_EQ(pieces(code.text()), (std::vector<std::string>{" $0=", " $1=", " $2="}));
}

TEST_F(RepeatQueries, EndingTheTextOutsideARepeatQueryIsAnError)
{
    CapturedCode code;
    const std::string out = stdout_of(rep_endtext);
    EXPECT_TRUE(mentions(out, "E_EQ0376")) << out;
    EXPECT_EQ(code.text(), "");
}

// Before the run's first repeat query the dump says so; checked in a
// process of its own.
TEST(RepeatDump, BeforeAnyRepeatQueryTheDumpSaysSo)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The dump goes to stderr because that is the stream a death test compares with its pattern.
    // The pattern is a regular expression, so the full stop is escaped.
    EXPECT_EXIT(
        {
            eq->dumpfile = stderr;
            rep_dump(nullptr);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "REP_DUMP: Repeat_stats\n No Repeat Queries yet\\.\n");
}

TEST_F(RepeatQueries, TheDumpShowsTheLastQuery)
{
    CapturedCode code;
    rep_begin(nullptr);
    rep_close(ZRSYNCUP, nullptr, 0);
    // The query is closed by now, which the dump shows by rep_arg = -1, but its name is still
    // there. The argument becomes the heading, in the place where a null pointer gives
    // "Repeat_stats".
    const std::string text = stdout_of([] { rep_dump("after"); });
    EXPECT_EQ(text.rfind("REP_DUMP: after\n rep_num = ", 0), 0u) << text;
    EXPECT_NE(text.find(", rep_arg = -1 (<0 means not Repeat)\n rep_qry_name = 'prog"), std::string::npos) << text;
    EXPECT_NE(text.find("Repeat_string"), std::string::npos) << text;
}

}  // namespace
