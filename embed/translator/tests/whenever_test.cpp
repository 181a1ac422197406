// WHENEVER and the SQL communications area: the settings and their dump,
// the condition tests after a statement in their three forms, the
// conditions and actions of a WHENEVER with its errors and flags, the
// reset of a new file, and the lines of INCLUDE SQLCA and INCLUDE SQLDA.
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "codegen/codegen.h"
#include "codegen/whenever.h"
#include "esq_state.h"
#include "grammar_state.h"
#include "scan_support.h"
#include "test_support.h"

namespace {

using esqltest::CapturedCode;
using esqltest::CapturedStdout;
using esqltest::stdout_of;
using esqltest::count_of;
using esqltest::mentions;

// Checks how WHENEVER settings become condition tests in the generated C, and how wrong or
// non-standard ones are reported. Most cases store settings with esqlca_set() or esqlca_action(),
// then call tests(), which has esq_sqlca() write into a CapturedCode and compares the exact text.
// Reports go to standard output and are caught with stdout_of(). The settings and flags are
// globals, so SetUp() and TearDown() both put them back. The last test runs the whole program on
// two files instead.
class Whenever : public ::testing::Test {
protected:
    void SetUp() override
    {
        esqltest::reset_state();
        // Each condition is set singly with a null name, because ESQ_RESET_ALL would leave old
        // names in the store.
        for (int32_t condition = 0; condition < ESQ_CONDITIONS; ++condition)
            esqlca_set(condition, ESQ_CONTINUE, nullptr);
        // Two separate flags: without gen_sqlca_seen no tests are generated, and without the
        // ESQ_INC_SQLCA bit the first real action is reported as an error. A test that needs
        // either case clears the flag itself.
        gen_sqlca_seen = 1;
        esq->esq_inc = ESQ_INC_SQLCA;
    }
    void TearDown() override
    {
        for (int32_t condition = 0; condition < ESQ_CONDITIONS; ++condition)
            esqlca_set(condition, ESQ_CONTINUE, nullptr);
        gen_sqlca_seen = 0;
        esq->esq_inc = 0;
        eq->eq_flags = 0;
    }
    // Returns a copy, since the next capture empties the string that code.text() refers to.
    static std::string tests(int32_t kind)
    {
        CapturedCode code;
        esq_sqlca(kind);
        return code.text();
    }
};

TEST_F(Whenever, StopOnErrorAndGotoOnNotFoundEndAStatement)
{
    esqlca_set(ESQ_SQLERROR, ESQ_STOP, nullptr);
    esqlca_set(ESQ_NOT_FOUND, ESQ_GOTO, "done");
    // The not-found test comes first although it was set second: the order of the chain is fixed
    // by the condition, not by the order of the calls.
    EXPECT_EQ(tests(ESQ_TESTS), "  if (sqlca.sqlcode == 100) \n"
                                "    goto done;\n"
                                "  else if (sqlca.sqlcode < 0) \n"
                                "    ZRsqStop(&sqlca);\n");
}

TEST_F(Whenever, NoTestsWithoutActionsOrBeforeTheSqlcaIsIncluded)
{
    EXPECT_EQ(tests(ESQ_TESTS), "");
    // An action is now stored, so the empty result that follows is due to the cleared flag alone.
    esqlca_set(ESQ_SQLERROR, ESQ_STOP, nullptr);
    gen_sqlca_seen = 0;
    EXPECT_EQ(tests(ESQ_TESTS), "");
    EXPECT_EQ(tests(2), "") << "not a kind";
}

TEST_F(Whenever, EachActionHasItsCode)
{
    // The name sqlprint, in either spelling, becomes the library's print routine with the area as
    // argument, while other names are called without arguments. A missing name yields a visible
    // placeholder in the generated code.
    const struct {
        int32_t action;
        const char *name;
        const char *line;
    } cases[] = {
        {ESQ_CALL, "SqlPrint", "    ZRsqPrint(&sqlca);\n"},
        {ESQ_CALL, "sqlprint", "    ZRsqPrint(&sqlca);\n"},
        {ESQ_CALL, "f", "    f();\n"},
        {ESQ_CALL, nullptr, "    ZR?call();\n"},
        {ESQ_GOTO, "err", "    goto err;\n"},
        {ESQ_GOTO, nullptr, "    goto ZR?lab;\n"},
        {ESQ_STOP, nullptr, "    ZRsqStop(&sqlca);\n"},
    };
    for (const auto &c : cases) {
        // Each pass replaces the setting of the same condition, so one test is generated per case
        // and just its action line differs.
        esqlca_set(ESQ_SQLWARNING, c.action, c.name);
        EXPECT_EQ(tests(ESQ_TESTS), std::string("  if (sqlca.sqlwarn.sqlwarn0 == 'W') \n") + c.line);
    }
}

TEST_F(Whenever, ADbeventActionStartsWithTheEventStatus)
{
    esqlca_set(ESQ_DBEVENT, ESQ_CALL, "h");
    esqlca_set(ESQ_SQLMESSAGE, ESQ_CALL, "m");
    // The event action needs braces because the status call makes it two statements; the message
    // action, being one, goes without.
    EXPECT_EQ(tests(ESQ_TESTS), "  if (sqlca.sqlcode == 700) \n"
                                "    m();\n"
                                "  else if (sqlca.sqlcode == 710) {\n"
                                "    ZRLQesEvStat(1,0);\n"
                                "    h();\n"
                                "  }\n");
    // The event form leaves out the 710 test and keeps the others, here the one for 700.
    EXPECT_EQ(tests(ESQ_TESTS_EVENT), "  if (sqlca.sqlcode == 700) \n    m();\n");
}

TEST_F(Whenever, InTheStatusLoopAGotoLeavesTheLoopFirstAndNotFoundIsNotTested)
{
    esqlca_set(ESQ_NOT_FOUND, ESQ_GOTO, "done");
    esqlca_set(ESQ_SQLERROR, ESQ_GOTO, "err");
    esqlca_set(ESQ_DBEVENT, ESQ_GOTO, "ev");
    // ZRbreak() has to stand before the goto, which would otherwise jump out without reaching it.
    // The 100 test is missing although NOT FOUND has an action.
    EXPECT_EQ(tests(ESQ_TESTS_STATUS), "  if (sqlca.sqlcode < 0) {\n"
                                       "    ZRbreak();\n"
                                       "    goto err;\n"
                                       "  }\n"
                                       "  else if (sqlca.sqlcode == 710) {\n"
                                       "    ZRbreak();\n"
                                       "    ZRLQesEvStat(1,0);\n"
                                       "    goto ev;\n"
                                       "  }\n");
    const std::string after_statement = tests(ESQ_TESTS);
    // rfind() with position 0 can match only at the start, so this checks that the text begins
    // with the not-found test.
    EXPECT_EQ(after_statement.rfind("  if (sqlca.sqlcode == 100) \n    goto done;\n", 0), 0u) << after_statement;
    EXPECT_EQ(after_statement.find("ZRbreak"), std::string::npos);
}

TEST_F(Whenever, TheConditionWordsAndTheirErrors)
{
    // Case does not matter in the words, but "found" without "not" is no condition. The report
    // quotes the words as they were written, with both joined when there are two.
    const struct {
        const char *not_word;
        const char *word;
        int32_t condition;
        const char *reported;   // the parameter of 0x8C0130, or null
    } cases[] = {
        {nullptr, "sqlerror", ESQ_SQLERROR, nullptr},
        {nullptr, "SQLERROR", ESQ_SQLERROR, nullptr},
        {nullptr, "SqlWarning", ESQ_SQLWARNING, nullptr},
        {nullptr, "sqlmessage", ESQ_SQLMESSAGE, nullptr},
        {nullptr, "dbevent", ESQ_DBEVENT, nullptr},
        {"not", "found", ESQ_NOT_FOUND, nullptr},
        {"NOT", "FOUND", ESQ_NOT_FOUND, nullptr},
        {nullptr, "found", ESQ_NO_CONDITION, "'found'"},
        {nullptr, "sqlerr", ESQ_NO_CONDITION, "'sqlerr'"},
        {"Not", "there", ESQ_NO_CONDITION, "'Not there'"},
    };
    for (const auto &c : cases) {
        int32_t condition = -1;
        const std::string out = stdout_of([&] { condition = esqlca_condition(c.not_word, c.word); });
        EXPECT_EQ(condition, c.condition) << c.word;
        if (c.reported != nullptr) {
            EXPECT_TRUE(mentions(out, "E_EQ0130")) << out;
            EXPECT_TRUE(mentions(out, c.reported)) << out;
        } else {
            EXPECT_EQ(out, "") << c.word;
        }
    }
}

TEST_F(Whenever, EntrySql92FlagsTheExtraConditionsAndActions)
{
    eq->eq_flags = EQ_FIPSWARN;
    const struct {
        const char *word;
        const char *flagged;
    } conditions[] = {
        {"sqlerror", nullptr}, {"sqlwarning", "SQLWARNING"}, {"sqlmessage", "SQLMESSAGE"}, {"dbevent", "DBEVENT"},
    };
    for (const auto &c : conditions) {
        const std::string out = stdout_of([&] { esqlca_condition(nullptr, c.word); });
        // Compares two truth values, so a missing report and an unexpected one both fail.
        EXPECT_EQ(mentions(out, "E_EQ0506"), c.flagged != nullptr) << c.word << out;
        if (c.flagged != nullptr) {
            EXPECT_TRUE(mentions(out, c.flagged) && mentions(out, "WHENEVER")) << out;
        }
    }
    const struct {
        int32_t action;
        const char *flagged;
    } actions[] = {
        {ESQ_CONTINUE, nullptr}, {ESQ_GOTO, nullptr}, {ESQ_CALL, "CALL"}, {ESQ_STOP, "STOP"},
    };
    for (const auto &a : actions) {
        // The condition is SQLERROR throughout, which is not flagged itself, so a report here
        // comes from the action.
        const std::string out = stdout_of([&] { esqlca_action(ESQ_SQLERROR, a.action, "x"); });
        EXPECT_EQ(mentions(out, "E_EQ0506"), a.flagged != nullptr) << out;
        if (a.flagged != nullptr) {
            EXPECT_TRUE(mentions(out, a.flagged)) << out;
        }
    }
    // The same kinds of condition and action pass silently once the flag is off, which ties the
    // reports to EQ_FIPSWARN.
    eq->eq_flags = 0;
    const std::string out = stdout_of([] {
        esqlca_condition(nullptr, "dbevent");
        esqlca_action(ESQ_DBEVENT, ESQ_STOP, nullptr);
    });
    EXPECT_EQ(out, "");
}

TEST_F(Whenever, NotFoundCannotStop)
{
    const std::string out = stdout_of([] { esqlca_action(ESQ_NOT_FOUND, ESQ_STOP, nullptr); });
    EXPECT_TRUE(mentions(out, "E_EQ0131")) << out;
    // The refused STOP is not stored: the condition stays at CONTINUE and so generates no test.
    EXPECT_EQ(esqlca_store[ESQ_NOT_FOUND].action, ESQ_CONTINUE);
    EXPECT_EQ(tests(ESQ_TESTS), "");
}

TEST_F(Whenever, AnActionInAFileWithoutTheSqlcaIsReportedOncePerFile)
{
    esq->esq_inc = 0;
    // CONTINUE needs no SQLCA, so it is accepted without a report even here.
    std::string out = stdout_of([] { esqlca_action(ESQ_SQLERROR, ESQ_CONTINUE, nullptr); });
    EXPECT_EQ(out, "");
    // The first action reports the missing SQLCA and sets the ESQ_INC_SQLCA bit; the second finds
    // the bit set and stays silent, hence a count of 1. The error does not stop the second action
    // from being stored.
    out = stdout_of([] {
        esqlca_action(ESQ_SQLWARNING, ESQ_STOP, nullptr);
        esqlca_action(ESQ_SQLERROR, ESQ_GOTO, "err");
    });
    EXPECT_EQ(count_of(out, "E_EQ0128"), 1) << out;
    EXPECT_NE(esq->esq_inc & ESQ_INC_SQLCA, 0u);
    EXPECT_EQ(esqlca_store[ESQ_SQLERROR].action, ESQ_GOTO);
    EXPECT_STREQ(esqlca_store[ESQ_SQLERROR].name, "err");
}

TEST_F(Whenever, ANewFileStartsAtContinueWhileTheSqlcaFlagStays)
{
    esqlca_action(ESQ_SQLERROR, ESQ_GOTO, "err");
    esqlca_action(ESQ_NOT_FOUND, ESQ_CALL, "nf");
    // Resets the actions alone. The stored names remain but have no effect under CONTINUE, and
    // gen_sqlca_seen is untouched, so actions set in a later file generate tests again.
    esqlca_set(ESQ_RESET_ALL);
    EXPECT_EQ(tests(ESQ_TESTS), "");
    EXPECT_EQ(gen_sqlca_seen, 1);
    EXPECT_STREQ(esqlca_store[ESQ_SQLERROR].name, "err") << "names stay";
    esqlca_set(ESQ_NO_CONDITION, ESQ_STOP, nullptr);   // does nothing
    esqlca_set(-1, ESQ_STOP, nullptr);
    EXPECT_EQ(tests(ESQ_TESTS), "");
}

TEST_F(Whenever, TheStoreOwnsItsNames)
{
    char label[] = "first";
    esqlca_set(ESQ_SQLERROR, ESQ_GOTO, label);
    // Overwriting the caller's buffer would show through if the store had kept the pointer instead
    // of a copy.
    std::strcpy(label, "other");
    EXPECT_STREQ(esqlca_store[ESQ_SQLERROR].name, "first");
    for (int i = 0; i < 100; ++i)
        esqlca_set(ESQ_SQLERROR, ESQ_GOTO, "again");   // each old copy is freed
    esqlca_set(ESQ_SQLERROR, ESQ_CONTINUE, nullptr);
    EXPECT_EQ(esqlca_store[ESQ_SQLERROR].name, nullptr);
}

TEST_F(Whenever, TheDumpListsTheFiveSettings)
{
    esqlca_set(ESQ_SQLERROR, ESQ_STOP, nullptr);
    esqlca_set(ESQ_NOT_FOUND, ESQ_GOTO, "done");
    esqlca_set(ESQ_DBEVENT, ESQ_CALL, "h");
    int32_t result = -1;
    const std::string out = stdout_of([&] { result = esqlca_dump(); });
    EXPECT_EQ(result, 0);
    // The rows come in the order in which the tests are generated. Conditions are right-aligned to
    // ten columns and actions to eight; a setting without a name leaves two trailing blanks.
    EXPECT_EQ(out, "SQLCA Structure Dump:\n"
                   "  - Condition  - Action -\n"
                   "  [  NotFound] :     Goto  done\n"
                   "  [  SqlError] :     Stop  \n"
                   "  [SqlWarning] : Continue  \n"
                   "  [SqlMessage] : Continue  \n"
                   "  [   Dbevent] :     Call  h\n");
}

TEST_F(Whenever, IncludeSqlcaDeclaresTheAreaAndSqldaOnlyIncludes)
{
    // Starts from 0 to show that INCLUDE SQLCA itself raises the flag, while INCLUDE SQLDA below
    // leaves it at 0.
    gen_sqlca_seen = 0;
    const std::string files = esqltest::files_directory();
    EXPECT_EQ(tests(ESQ_INCLUDE_SQLCA), "# include \"" + files + "/eqsqlca.h\"\n"
                                        "    extern ZRSQLCA sqlca;   /* SQL Communications Area */\n");
    EXPECT_EQ(gen_sqlca_seen, 1);
    gen_sqlca_seen = 0;
    EXPECT_EQ(tests(ESQ_INCLUDE_SQLDA), "# include \"" + files + "/eqsqlda.h\"\n");
    EXPECT_EQ(gen_sqlca_seen, 0);
}

// Through the translator: the settings of one file do not reach the next,
// while the SQLCA included by the first still brings the tests.
TEST(WheneverRun, ASecondFileStartsAtContinueWithTheSqlcaStillDeclared)
{
    const auto directory = esqltest::fresh_directory();
    esqltest::write_file(directory / "a.sc", "EXEC SQL INCLUDE SQLCA;\n"
                                             "EXEC SQL WHENEVER SQLERROR STOP;\n"
                                             "EXEC SQL COMMIT;\n");
    // This file never includes the SQLCA. Its first COMMIT comes before any WHENEVER, to show
    // whether the STOP of a.sc has leaked in, and its two actions should give one report between
    // them.
    esqltest::write_file(directory / "b.sc", "EXEC SQL COMMIT;\n"
                                             "EXEC SQL WHENEVER SQLERROR GOTO err;\n"
                                             "EXEC SQL ROLLBACK;\n"
                                             "EXEC SQL WHENEVER SQLWARNING CALL w;\n");
    const esqltest::Run run = esqltest::run_esql(directory, {"-q", "a.sc", "b.sc"});
    // The status is 1 with the one error reported, yet both output files are written and can be
    // examined.
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_EQ(count_of(run.out, "E_EQ0128"), 1) << run.out;
    const std::string a = esqltest::read_file(directory / "a.c");
    const std::string b = esqltest::read_file(directory / "b.c");
    EXPECT_NE(a.find("    ZRxact(3);\n    if (sqlca.sqlcode < 0) \n      ZRsqStop(&sqlca);\n"), std::string::npos) << a;
    // The closing brace directly after the COMMIT call shows that no test was generated there.
    EXPECT_NE(b.find("    ZRxact(3);\n  }\n"), std::string::npos) << b;
    // The ROLLBACK does get its test, from the GOTO set in this file and the SQLCA flag left on by
    // a.sc.
    EXPECT_NE(b.find("    ZRxact(2);\n    if (sqlca.sqlcode < 0) \n      goto err;\n  }\n"), std::string::npos) << b;
    EXPECT_EQ(b.find("ZRsqStop"), std::string::npos) << b;
    // Reached even after a failed check, because the EXPECT macros let the test go on.
    std::filesystem::remove_all(directory);
}

}  // namespace
