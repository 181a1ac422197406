// The standards flagger: the identifier checks of entry-level SQL92 with
// each message once per name, delimited names checked for length only,
// silence without the options, every flag message under its own option,
// the UNION type-sequence check within its table; and the statement modes
// that -check_eos switches once per statement.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "codegen/arguments.h"
#include "codegen/codegen.h"
#include "codegen/query_text.h"
#include "codegen/statement_modes.h"
#include "esq_state.h"
#include "flagger.h"
#include "generator_support.h"
#include "scan_support.h"
#include "test_support.h"

namespace {

using esqltest::CapturedCode;
using esqltest::CapturedStdout;
using esqltest::stdout_of;
using esqltest::count_of;
using esqltest::mentions;
using esqltest::variable;

// The codes of the messages in `out` ("0514 0516"), in order.
std::string codes(const std::string &out)
{
    std::string list;
    // A search hit lands on the underscore of a code in the 05xx range, and the next search starts
    // one character later, so repeated codes are listed again. That is how a message given twice
    // for one name would show up as "0515 0515" and fail the comparison.
    for (std::size_t at = out.find("_EQ05"); at != std::string::npos; at = out.find("_EQ05", at + 1)) {
        if (!list.empty())
            list += ' ';
        // Skips the three characters "_EQ" and takes the four digits: E_EQ0514 yields "0514".
        list += out.substr(at + 3, 4);
    }
    return list;
}

class Flagger : public ::testing::Test {
protected:
    void SetUp() override
    {
        esqltest::reset_state();
        // Assigned rather than or-ed in, so -fips style flagging is the single option on when a
        // test starts. Tests that need another set overwrite it.
        eq->eq_flags = EQ_FIPSWARN;
    }
    // The translator state behind eq outlives the fixture, so the option is dropped here rather
    // than carried into whichever test runs next.
    void TearDown() override { eq->eq_flags = 0; }
};

TEST_F(Flagger, NamesOutsideEntrySql92AreFlaggedOnceEach)
{
    // The rows sit on the edges of the checks. "eighteen_character" has 18 characters and passes,
    // while "nineteen_characters" has 19 and gets 0514. An underscore is refused at either end but
    // accepted inside, as in "a_b". "a$b#c" holds two bad characters and still gets a single 0515,
    // and "_nineteen_character" breaks two rules and gets both codes, length first. "VALUE" passes
    // where "value" does not: the word lookup expects lower case.
    const struct {
        const char *name;
        const char *codes;
    } cases[] = {
        {"_tmp", "0515"},
        {"a$b#c", "0515"},
        {"tmp_", "0515"},
        {"at@home", "0515"},
        {"a_b", ""},
        {"nineteen_characters", "0514"},
        {"eighteen_character", ""},
        {"_nineteen_character", "0514 0515"},
        {"value", "0516"},
        {"character_length", "0516"},
        {"char_length", "0516"},
        {"zone", "0516"},
        {"absolute", "0516"},
        {"values", ""},
        {"VALUE", ""},
    };
    for (const auto &c : cases) {
        const std::string out = stdout_of([&] { ident_check(c.name); });
        EXPECT_EQ(codes(out), c.codes) << c.name << "\n" << out;
        // A row that expects silence has no message to look into; for the others the report must
        // also quote the offending name.
        if (c.codes[0] != '\0') {
            EXPECT_TRUE(mentions(out, std::string("'") + c.name + "'")) << out;
        }
    }
}

TEST_F(Flagger, ADelimitedNameIsCheckedForLengthOnly)
{
    // The length is counted without the outer quotes and with a doubled quote as one character.
    // "nineteen", a quote, "quotes", a quote and "xyz" make 8+1+6+1+3 = 19, one over the limit of
    // 18. The 16-character row takes 20 characters as written, so counting the raw text would flag
    // it wrongly.
    const struct {
        const char *name;
        const char *codes;
    } cases[] = {
        {"\"value\"", ""},
        {"\"_odd$name\"", ""},
        {"value", ""},
        {"\"nineteen_characters\"", "0514"},
        {"\"eighteen\"\"quotes\"\"\"", ""},   // 16 characters once undoubled
        {"\"nineteen\"\"quotes\"\"xyz\"", "0514"},
    };
    for (const auto &c : cases) {
        const std::string out = stdout_of([&] { delim_check(c.name); });
        EXPECT_EQ(codes(out), c.codes) << c.name << "\n" << out;
    }
}

TEST_F(Flagger, WithoutTheOptionsNothingIsFlagged)
{
    eq->eq_flags = 0;
    const std::string out = stdout_of([] {
        for (const char *name : {"_tmp", "a$b#c", "nineteen_characters", "value"})
            ident_check(name);
        delim_check("\"nineteen_characters\"");
        flag_warn(E_EQ0505_NOT_ENTRY, "INCLUDE SQLDA");
        flag_warn(E_EQ0504_NOT_OPEN, "CREATE TABLE");
        // Records a column and then compares a constant with it, a mismatch that brings E_EQ051D
        // when flagging is on. Silence here therefore comes from the missing option, not from
        // matching types.
        typeseq(TS_RECORD, TS_COLUMN);
        typeseq(TS_REWIND, 0);
        typeseq(TS_COMPARE, TS_CONSTANT);
        typeseq(TS_CLEAR, 0);
    });
    EXPECT_EQ(out, "");
}

TEST_F(Flagger, EachFlagMessageAnswersToItsOwnOption)
{
    const struct {
        int32_t message;
        uint32_t option;
    } cases[] = {
        {E_EQ0504_NOT_OPEN, EQ_COREWARN},          {E_EQ0505_NOT_ENTRY, EQ_FIPSWARN},
        {E_EQ0506_CLAUSE_NOT_ENTRY, EQ_FIPSWARN},  {E_EQ0507_WORD_REQUIRED, EQ_FIPSWARN},
        {E_EQ0508_NOT_EQUAL_ENTRY, EQ_FIPSWARN},   {E_EQ0509_FUNCTION_ENTRY, EQ_FIPSWARN},
        {E_EQ050A_USES_SQLCA, EQ_FIPSWARN},        {E_EQ050C_COLUMN_TYPE, EQ_FIPSWARN},
        {E_EQ050D_STRUCT_LIST, EQ_FIPSWARN},       {E_EQ050F_USER_FUNCTION, EQ_FIPSWARN},
        {E_EQ0510_FUNCTION_OPEN, EQ_COREWARN},     {E_EQ0511_GROUPED_SUBQUERY, EQ_FIPSWARN},
        {E_EQ0512_GROUPED_OPEN, EQ_COREWARN},      {E_EQ0513_NOT_EQUAL_OPEN, EQ_COREWARN},
        {E_EQ0514_NAME_TOO_LONG, EQ_FIPSWARN},     {E_EQ0515_NAME_CHARACTER, EQ_FIPSWARN},
        {E_EQ0516_RESERVED_WORD, EQ_FIPSWARN},     {E_EQ051D_UNION_SHAPE, EQ_FIPSWARN},
    };
    for (const auto &c : cases) {
        char code[8];
        // Rebuilds the four digits of the message code from the low 16 bits of its number, so the
        // table needs no second column of strings.
        std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(c.message & 0xFFFF));
        for (const uint32_t option : {EQ_COREWARN, EQ_FIPSWARN}) {
            // Replaces the flags, so exactly one of the two options is on. The equality below then
            // checks both directions: the message appears under its own option and stays away
            // under the other.
            eq->eq_flags = option;
            const std::string out = stdout_of([&] { flag_warn(c.message, "first", "second"); });
            EXPECT_EQ(out.find(std::string("E_EQ") + code) != std::string::npos, option == c.option)
                << code << " under " << option << "\n" << out;
        }
    }
}

TEST_F(Flagger, AFlagMessageCarriesItsParameters)
{
    const std::string out =
        stdout_of([] { flag_warn(E_EQ0506_CLAUSE_NOT_ENTRY, "WITH DEFAULT", "CREATE TABLE"); });
    EXPECT_TRUE(mentions(out, "E_EQ0506")) << out;
    EXPECT_TRUE(mentions(out, "WITH DEFAULT")) << out;
    EXPECT_TRUE(mentions(out, "CREATE TABLE")) << out;
}

TEST_F(Flagger, UnionBranchesAreComparedWithTheFirst)
{
    // Recording, rewinding and comparing share one table and one position in it, so the order of
    // calls matters: clear, record the first branch, rewind, compare the next branch. A rewind
    // returns 1 when the table is empty and 0 otherwise.
    typeseq(TS_CLEAR, 0);
    EXPECT_EQ(typeseq(TS_REWIND, 0), 1) << "nothing recorded";
    for (const int32_t code : {TS_COLUMN, TS_COMPUTED, TS_CONSTANT})
        EXPECT_EQ(typeseq(TS_RECORD, code), 0);
    EXPECT_EQ(typeseq(TS_REWIND, 0), 0);
    std::string out = stdout_of([] {
        for (const int32_t code : {TS_COLUMN, TS_COMPUTED, TS_CONSTANT})
            typeseq(TS_COMPARE, code);
    });
    EXPECT_EQ(out, "");
    // Puts the position back on the first column; without it the next comparisons would start
    // after the third one.
    typeseq(TS_REWIND, 0);
    out = stdout_of([] {
        typeseq(TS_COMPARE, TS_COLUMN);
        typeseq(TS_COMPARE, TS_COLUMN);     // differs from the computed column
        typeseq(TS_COMPARE, TS_CONSTANT);
        typeseq(TS_COMPARE, TS_CONSTANT);   // a column the first branch lacks
    });
    // The recorded branch is column, computed, constant. The second comparison meets a column
    // against the computed entry, and the fourth has no recorded partner, which gives two reports
    // for four calls.
    EXPECT_EQ(count_of(out, "E_EQ051D"), 2) << out;
    typeseq(TS_CLEAR, 0);
    EXPECT_EQ(typeseq(TS_REWIND, 0), 1);
    out = stdout_of([] { typeseq(TS_COMPARE, TS_COLUMN); });   // nothing recorded: nothing compared
    EXPECT_EQ(out, "");
}

TEST_F(Flagger, PastTheTableNothingIsRecordedOrCompared)
{
    typeseq(TS_CLEAR, 0);
    // All 400 recorded entries are columns, and the comparison turns to constants from position
    // 301 on. Those would be reported if the table reached that far, so silence shows that both
    // recording and comparing stop before it.
    for (int i = 0; i < 400; ++i)
        typeseq(TS_RECORD, TS_COLUMN);
    typeseq(TS_REWIND, 0);
    const std::string out = stdout_of([] {
        for (int i = 0; i < 300; ++i)
            typeseq(TS_COMPARE, TS_COLUMN);
        for (int i = 0; i < 100; ++i)
            typeseq(TS_COMPARE, TS_CONSTANT);
    });
    EXPECT_EQ(out, "");
    typeseq(TS_CLEAR, 0);
}

class StatementModes : public ::testing::Test {
protected:
    void SetUp() override
    {
        esqltest::reset_state();
        // Takes up the code that the calls below may generate, so it does not reach the output a
        // test captures.
        CapturedCode discard;
        sqmods(SQ_EOS_OFF);   // a known mode, whatever came before
        db_close();
    }
    void TearDown() override
    {
        CapturedCode discard;
        sqmods_switch(SQ_EOS_OFF);
        db_close();
        eq->eq_flags = 0;
    }
};

TEST_F(StatementModes, TheEndOfStringModeIsSwitchedOnceEachWay)
{
    eq->eq_flags = EQ_CHECK_EOS;
    CapturedCode code;
    // Idle means that no mode needs switching back: the result is 1 while the mode is off and 0
    // between the on and off switches.
    EXPECT_EQ(sqmods_idle(), 1);
    sqmods_switch(SQ_EOS_OFF);   // already off
    sqmods_switch(SQ_EOS_ON);
    sqmods_switch(SQ_EOS_ON);
    EXPECT_EQ(sqmods_idle(), 0);
    sqmods_switch(SQ_EOS_OFF);
    sqmods_switch(SQ_EOS_OFF);
    EXPECT_EQ(sqmods_idle(), 1);
    // Five switches after the idle check produce two calls, because a switch to the mode already
    // in force writes nothing: ZRsqMods(7) turns the check on and ZRsqMods(8) turns it off.
    EXPECT_EQ(code.text(), "  ZRsqMods(7);\n  ZRsqMods(8);\n");
    eq->eq_flags = 0;
    sqmods(SQ_EOS_ON);
    EXPECT_EQ(sqmods_idle(), 1) << "idle without -check_eos";
}

TEST_F(StatementModes, TwoCStringsInOneStatementSwitchTheModeOnce)
{
    SYM *s1 = variable("s1", T_CHAR, 0, "20");
    SYM *s2 = variable("s2", T_CHAR, 0, "20");
    // With the option, the first string turns the mode on and the second finds it on already. The
    // length argument changes too: the declared size 20 is passed as -20 under -check_eos and as 0
    // without it.
    const struct {
        uint32_t flags;
        const char *expected;
    } cases[] = {
        {EQ_CHECK_EOS,
         "  ZRsqMods(7);\n  ZRputdomio((short *)0,1,32,-20,s1);\n"
         "  ZRputdomio((short *)0,1,32,-20,s2);\n  ZRsqMods(8);\n"},
        {0, "  ZRputdomio((short *)0,1,32,0,s1);\n  ZRputdomio((short *)0,1,32,0,s2);\n"},
    };
    for (const auto &c : cases) {
        eq->eq_flags = c.flags;
        CapturedCode code;
        db_var(DB_VAR_VALUE, "s1", s1, nullptr, nullptr, nullptr);
        db_var(DB_VAR_VALUE, "s2", s2, nullptr, nullptr, nullptr);
        sqmods_switch(SQ_EOS_OFF);   // the statement's end
        EXPECT_EQ(code.text(), c.expected);
    }
}

TEST_F(StatementModes, AModeCallKeepsTheArgumentsOfTheCallBeingBuilt)
{
    CapturedCode code;
    // The 3 is queued for a call not yet written. The mode call must go out first with its own
    // argument and leave the queue alone; otherwise ZRxact would lose its 3 or ZRsqMods would pick
    // it up.
    arg_int_add(3);
    sqmods(SQ_BLANK_PAD_ON);
    gen_call(ZRXACT);
    EXPECT_EQ(code.text(), "  ZRsqMods(5);\n  ZRxact(3);\n");
}

}  // namespace
