// The query and data-change statements: the singleton SELECT and the
// SELECT loop with ENDSELECT, INTO targets, host values (always sent as
// values), INSERT, UPDATE and DELETE, the host condition, the errors that
// abandon or complete a statement, and the standards flags of search
// conditions and expressions.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "esq_state.h"
#include "parser_support.h"
#include "scan_support.h"
#include "test_support.h"

namespace {

using esqltest::compact;
using esqltest::contains;
using esqltest::count_of;
using esqltest::message_codes;
using esqltest::parse_text;
using esqltest::Parsed;

// The lengths expected below follow from these declarations. For example, b has 21 characters, so
// it is fetched with length 20, and it is sent with length -21 under the end-of-string check. The
// three int members of rec pair with the three elements of ind, and cond is character data that
// can stand as a whole search condition. Resizing a variable here means changing the expected
// calls too.
const char *const kVariables =
    "EXEC SQL BEGIN DECLARE SECTION;\n"
    "int n;\nint a;\nshort bi;\nchar b[21];\nchar cond[80];\nlong l;\ndouble d;\n"
    "struct { int a; int b; int c; } rec;\nshort ind[3];\nvarchar struct { short len; char text[20]; } vc;\n"
    "EXEC SQL END DECLARE SECTION;\n";

// The statements' framing: the SQLCA and its STOP test.
const char *const kFraming = "EXEC SQL INCLUDE SQLCA;\nEXEC SQL WHENEVER SQLERROR STOP;\n";

// Written without blanks because it is compared with compacted code. The WHENEVER in kFraming
// makes the translator write this test after a statement, so checks of a block's ending append it.
const std::string kStop = "if(sqlca.sqlcode<0)ZRsqStop(&sqlca);";

// Puts the framing and the declarations ahead of the statements, so that the SQLCA and the host
// variables are known when these are parsed. Tests that would be disturbed by messages about the
// framing call parse_text themselves.
Parsed translate(const std::string &statements, uint32_t flags = 0)
{
    // The first operand has to become a std::string, as two character pointers cannot be added.
    return parse_text(std::string(kFraming) + kVariables + statements, flags);
}

class ParserQueries : public ::testing::Test {
protected:
    // The parser keeps its state outside the returned Parsed, so it is reset after each test. A
    // test that parses several independent programs must also call reset_state between them.
    void TearDown() override { esqltest::reset_state(); }
};

// A singleton fetches at most one row: the target is filled under an if on ZRnextget, not in a
// loop, and the block has no labels. Mode 1 must be sent before the query text, and the ending is
// ZRsqFlush, where a loop has ZRflush.
TEST_F(ParserQueries, SingletonSelectWritesItsSequenceInOneBlock)
{
    const Parsed parsed = translate("EXEC SQL SELECT count(*) INTO :n FROM t;\n");
    // compact also removes the blanks inside string literals, which is why the query reads
    // selectcount(*)fromt here. The spacing of the text sent is checked separately against the
    // uncompacted code.
    EXPECT_TRUE(contains(compact(parsed.code),
                         "{ZRsqInit(&sqlca);ZRsqMods(1);ZRwritio(0,(short*)0,1,32,0,\"selectcount(*)fromt\");"
                         "ZRretinit((char*)0,0);if(ZRnextget()!=0){ZRgetdomio((short*)0,1,30,4,&n);}"
                         "/*ZRnextget*/ZRsqFlush((char*)0,0);" +
                             kStop + "}"))
        << parsed.code;
    // The blank after "select" and none before "from": the text as sent.
    EXPECT_TRUE(contains(parsed.code, "\"select count(*)from t\"")) << parsed.code;
    // An empty string of codes means that the translation reported nothing at all.
    EXPECT_EQ(message_codes(parsed.out), "");
}

// A statement followed by BEGIN becomes a while loop with a begin and an end label. The second,
// empty loop is there to show that the label numbers advance from 1 to 2, since two loops in one
// function would otherwise define the same labels twice.
TEST_F(ParserQueries, SelectLoopRunsTheUsersCodeForEachMovedRow)
{
    const Parsed parsed = translate(
        "EXEC SQL SELECT a INTO :n FROM t;\nEXEC SQL BEGIN;\nn = n + 1;\nEXEC SQL ENDSELECT;\nEXEC SQL END;\n"
        "EXEC SQL SELECT a INTO :n FROM t;\nEXEC SQL BEGIN;\nEXEC SQL END;\n");
    const std::string code = compact(parsed.code);
    // Mode 1 belongs to the singleton form, so neither loop may send it.
    EXPECT_EQ(count_of(code, "ZRsqMods(1)"), 0) << parsed.code;
    // An error before the first row jumps to the end label. An error while a row is being moved
    // jumps back to the begin label, so the user's code is skipped for that row and the next one
    // is asked for.
    EXPECT_TRUE(contains(code, "ZRretinit((char*)0,0);if(ZRerrtest()!=0)gotoZRrtE1;ZRrtB1:while(ZRnextget()!=0){"
                               "ZRgetdomio((short*)0,1,30,4,&n);if(ZRerrtest()!=0)gotoZRrtB1;"))
        << parsed.code;
    EXPECT_TRUE(contains(code, "n=n+1;")) << parsed.code;
    // ENDSELECT calls ZRbreak and then jumps past ZRflush, which is reached only when the rows run
    // out. The end label stands before the STOP test, so both ways out of the loop still run it.
    EXPECT_TRUE(contains(code, "{ZRbreak();gotoZRrtE1;}}/*ZRnextget*/ZRflush((char*)0,0);ZRrtE1:;" + kStop + "}"))
        << parsed.code;
    EXPECT_TRUE(contains(code, "gotoZRrtE2;ZRrtB2:")) << parsed.code;
    EXPECT_EQ(message_codes(parsed.out), "");
}

// Two cases of misplacement: ENDSELECT with no loop around it, and a DELETE inside a loop that is
// still fetching. They have different codes, and the first must not leave a ZRbreak or its jump in
// the program.
TEST_F(ParserQueries, StatementsOutOfPlaceAroundLoopsAreErrors)
{
    const Parsed outside = translate("EXEC SQL ENDSELECT;\n");
    EXPECT_EQ(message_codes(outside.out), "E_EQ0058");
    EXPECT_EQ(outside.code.find("ZRbreak"), std::string::npos) << outside.code;

    // Without this, the second program would be parsed on top of the state left by the first.
    esqltest::reset_state();
    const Parsed inside = translate("EXEC SQL SELECT a INTO :n FROM t;\nEXEC SQL BEGIN;\nEXEC SQL DELETE FROM u;\nEXEC SQL END;\n");
    EXPECT_EQ(message_codes(inside.out), "E_EQ0063");
}

// Covers the forms an INTO target can take. A structure is spread into one call per member, an
// indicator array is subscripted in step with the members, and a target without an indicator
// passes a null short pointer.
TEST_F(ParserQueries, TargetsMoveMembersIndicatorsAndHandlers)
{
    const Parsed structure = translate("EXEC SQL SELECT a, b, c INTO :rec:ind FROM t;\n");
    // The third column, for instance, goes to the member c of rec with ind[2] as its indicator, so
    // members and elements must keep the same order.
    EXPECT_TRUE(contains(compact(structure.code), "ZRgetdomio(&ind[0],1,30,4,&(rec).a);ZRgetdomio(&ind[1],1,30,4,&(rec).b);"
                                                  "ZRgetdomio(&ind[2],1,30,4,&(rec).c);"))
        << structure.code;

    esqltest::reset_state();
    const Parsed pair = translate("EXEC SQL SELECT a, b INTO :a, :b:bi FROM t;\n");
    // The colon after :b attaches bi to b alone, and a keeps the null indicator. The length 20
    // leaves one of the 21 characters of b for the terminator.
    EXPECT_TRUE(contains(compact(pair.code), "ZRgetdomio((short*)0,1,30,4,&a);ZRgetdomio(&bi,1,32,20,b);")) << pair.code;

    esqltest::reset_state();
    const Parsed handler = translate("EXEC SQL SELECT a INTO DATAHANDLER(get_row(&n)):bi FROM t;\n");
    // The handler and its argument are passed separately: get_row(&n) is taken apart into get_row
    // and &n, and the function is not called by the generated statement itself.
    EXPECT_TRUE(contains(compact(handler.code), "ZRLQldh_LoDataHandler(1,&bi,get_row,&n);")) << handler.code;

    esqltest::reset_state();
    const Parsed padded = translate("EXEC SQL SELECT a INTO :a FROM t;\n", EQ_BLANK_PAD);
    // With blank padding on, the modes 5 and 6 bracket the move, and the braces keep the three
    // calls together as the body of the row test.
    EXPECT_TRUE(contains(compact(padded.code), "{ZRsqMods(5);ZRgetdomio((short*)0,1,30,4,&a);ZRsqMods(6);}")) << padded.code;
}

// One faulty statement with what it must report and what must still be generated. The statement is
// given without EXEC SQL and the semicolon, which the test adds.
struct ErrorRow {
    const char *label;
    std::string statement;
    // The codes in the order reported, separated by blanks and compared as a whole, so an
    // additional or repeated message fails the row.
    std::string codes;
    std::string text;   // a piece of the generated code, compacted
};

// GoogleTest finds this by argument-dependent lookup and prints the label for a failed row, where
// it would otherwise dump the bytes of the structure.
void PrintTo(const ErrorRow &row, std::ostream *os) { *os << row.label; }

// Deriving from the fixture gives the rows its TearDown, so one row's error state does not reach
// the next.
class QueryErrors : public ParserQueries, public ::testing::WithParamInterface<ErrorRow> {};

TEST_P(QueryErrors, AreReportedAndTheStatementEndsAsTheyRequire)
{
    const ErrorRow &row = GetParam();
    const Parsed parsed = translate("EXEC SQL " + row.statement + ";\n");
    EXPECT_EQ(message_codes(parsed.out), row.codes) << parsed.out;
    // The code is compacted first, so the text of a row must be written without blanks, even
    // inside a quoted query.
    EXPECT_TRUE(contains(compact(parsed.code), row.text)) << parsed.code;
}

// Rows with SYNTAXERROR in their text are abandoned: the part already sent is closed with that
// marker. The others are reported but still sent in full; DELETE t, for example, has its missing
// FROM supplied and goes out as delete from t. In the structure row, the last member of rec is
// still sent after the message. The GROUP BY row has a HAVING as well, to show that the missing
// FROM is reported once for the two clauses.
INSTANTIATE_TEST_SUITE_P(
    Rows, QueryErrors,
    ::testing::Values(
        ErrorRow{"select_without_into", "SELECT a FROM t",
                 "E_EQ0070", "\"selecta...SYNTAXERROR\");ZRsyncup((char*)0,0);"},
        ErrorRow{"name_in_values", "INSERT INTO t VALUES (:a, x)", "E_EQ0129", "SYNTAXERROR\");ZRsyncup"},
        ErrorRow{"structure_in_expression", "INSERT INTO t VALUES (:rec + 1)", "E_EQ0132",
                 "ZRputdomio((short*)0,1,30,4,&(rec).c);"},
        ErrorRow{"where_without_from", "SELECT 1 INTO :a WHERE 1 = 1", "E_EQ0133", "\"select1where1=1\""},
        ErrorRow{"group_without_from_once", "SELECT 1 INTO :a GROUP BY x HAVING 1 = 1", "E_EQ0133", "groupbyx"},
        ErrorRow{"delete_without_from", "DELETE t WHERE a = 1", "E_EQ0070", "\"deletefromtwherea=1\");ZRsyncup"},
        ErrorRow{"integer_host_condition", "DELETE FROM t WHERE :n", "E_EQ0064", "\"deletefromtwheren\""},
        ErrorRow{"repeated_host_condition", "REPEATED DELETE FROM t WHERE :cond", "E_EQ0378", "...SYNTAXERROR"}),
    esqltest::row_label<ErrorRow>);

// A syntax error inside VALUES ends the list with its statement: the
// names of the next statement are columns again.
TEST_F(ParserQueries, ABrokenValuesListEndsWithItsStatement)
{
    // The two constants lack a comma between them, which breaks the list. In the second statement
    // c is a plain name; if the parser still believed it was inside VALUES, c would be reported
    // with E_EQ0129, as the row name_in_values shows.
    const Parsed parsed = translate("EXEC SQL INSERT INTO t VALUES (:a, 'x' 'y');\n"
                                    "EXEC SQL SELECT a INTO :n FROM t WHERE b = c;\n");
    // Just the one message: the second statement must add none.
    EXPECT_EQ(message_codes(parsed.out), "E_EQ0244") << parsed.out;
    EXPECT_TRUE(contains(parsed.code, "\"select a from t where b=c\"")) << parsed.code;
}

TEST_F(ParserQueries, HostValuesGoAsValuesOfTheirTypes)
{
    const Parsed parsed = translate("EXEC SQL INSERT INTO t (a, b) VALUES (:a, :b:bi);\n"
                                    "EXEC SQL UPDATE t SET a = :l, b = :d, c = :vc WHERE a = :a;\n");
    const std::string code = compact(parsed.code);
    // Checked against the uncompacted code because the blanks inside the query text matter here.
    EXPECT_TRUE(contains(parsed.code, "\"insert into t(a, b)values(\"")) << parsed.code;
    // The comma between two values is query text of its own, so it is sent by ZRwritio between the
    // two ZRputdomio calls. The indicator bi travels with b, and the length 0 is what a character
    // variable gets when the end-of-string check is off.
    EXPECT_TRUE(contains(code, "ZRputdomio((short*)0,1,30,4,&a);ZRwritio(0,(short*)0,1,32,0,\",\");"
                               "ZRputdomio(&bi,1,32,0,b);"))
        << parsed.code;
    // The int a was sent with length 4 and the same type; a long differs only in its length of 8.
    EXPECT_TRUE(contains(code, "ZRputdomio((short*)0,1,30,8,&l);")) << parsed.code;
    EXPECT_TRUE(contains(code, "ZRputdomio((short*)0,1,31,8,&d);")) << parsed.code;
    // The expected text stops after the type, so the length and the address passed for the varchar
    // structure are left open by this check.
    EXPECT_TRUE(contains(code, "ZRputdomio((short*)0,1,21,")) << parsed.code;
    EXPECT_EQ(message_codes(parsed.out), "");
}

// Mode 7 is switched on before a character variable and mode 8 ends it. The list has two character
// values with an integer between them, so switching for each value would give two of each call,
// where one of each is expected.
TEST_F(ParserQueries, CStringsUnderTheEndOfStringCheckSwitchTheModeOncePerStatement)
{
    const Parsed parsed = translate("EXEC SQL INSERT INTO t VALUES (:b, :a, :b);\n", EQ_CHECK_EOS);
    const std::string code = compact(parsed.code);
    EXPECT_EQ(count_of(code, "ZRsqMods(7);"), 1) << parsed.code;
    EXPECT_EQ(count_of(code, "ZRsqMods(8);"), 1) << parsed.code;
    // The length is the declared size of b, 21, made negative; without the option the same
    // variable is sent with length 0.
    EXPECT_TRUE(contains(code, "ZRsqMods(7);ZRputdomio((short*)0,1,32,-21,b);")) << parsed.code;
    EXPECT_TRUE(contains(code, "ZRputdomio((short*)0,1,32,-21,b);ZRsqMods(8);")) << parsed.code;
}

// A program's string never becomes query text: in every value position a
// character variable goes through ZRputdomio.
TEST_F(ParserQueries, CharacterVariablesInValuePositionsAreNeverQueryText)
{
    // When a value position is added here, the expected number of calls below must grow with it.
    const Parsed parsed = translate(
        "EXEC SQL SELECT a INTO :a FROM t WHERE b = :b OR b LIKE :b ESCAPE :b OR b IN (:b, 'x') "
        "OR b BETWEEN :b AND :b OR b = (SELECT c FROM u WHERE d = :b) GROUP BY a HAVING max(b) > :b;\n"
        "EXEC SQL UPDATE t SET b = :b;\nEXEC SQL DELETE FROM t WHERE b <> :b;\n");
    const std::string code = compact(parsed.code);
    // A first argument of 1 marks a variable sent as query text, the form used for a host
    // condition; the statement's own text has 0 there.
    EXPECT_EQ(count_of(code, "ZRwritio(1,"), 0) << parsed.code;
    // The ten are =, LIKE, ESCAPE, IN, the two bounds of BETWEEN, the subquery and HAVING, which
    // make eight in the SELECT, and then one each in the UPDATE and the DELETE.
    EXPECT_EQ(count_of(code, "ZRputdomio((short*)0,1,32,0,b);"), 10) << parsed.code;
    EXPECT_EQ(message_codes(parsed.out), "");
}

// This is the deliberate exception to the rule of the test above: a character variable standing
// alone after WHERE is the condition, so it must go out as text, with 1 as the first argument of
// ZRwritio.
TEST_F(ParserQueries, AHostConditionSendsItsValueAsTheCondition)
{
    const Parsed parsed = translate("EXEC SQL SELECT a INTO :a FROM t WHERE :cond;\n");
    EXPECT_TRUE(contains(compact(parsed.code), "\"selectafromtwhere\");ZRwritio(1,(short*)0,1,32,0,cond);")) << parsed.code;
    EXPECT_EQ(message_codes(parsed.out), "");
}

TEST_F(ParserQueries, RepeatedQueriesSendNumberedParameters)
{
    const Parsed parsed = translate("EXEC SQL REPEATED INSERT INTO t VALUES (:a);\n"
                                    "EXEC SQL REPEATED SELECT a INTO :n FROM t WHERE a = :a;\n");
    const std::string code = compact(parsed.code);
    // Numbering starts again at 0 in each query, so two queries with one parameter each give $0=
    // twice, not $0= and $1=.
    EXPECT_EQ(count_of(code, "$0="), 2) << parsed.code;
    EXPECT_EQ(count_of(code, "ZRexDefine("), 4) << parsed.code;
    // The singleton mode comes from the repeat end, and nothing is captured.
    EXPECT_EQ(count_of(code, "ZRsqMods(1);"), 1) << parsed.code;
    // The mode is set inside the branch taken when ZRnexec returns 0, after ZRretinit, and not
    // ahead of the query as in a plain singleton.
    EXPECT_TRUE(contains(code, "ZRretinit((char*)0,0);if(ZRnexec()==0){ZRsqInit(&sqlca);ZRsqMods(1);")) << parsed.code;
}

// One statement parsed under chosen options. An empty codes string says that the statement must
// pass without a message, which is how the unflagged rows show that the warnings depend on the
// options.
struct FlagRow {
    const char *label;
    std::string statement;
    std::string codes;
    uint32_t flags;
};

void PrintTo(const FlagRow &row, std::ostream *os) { *os << row.label; }

class QueryFlags : public ParserQueries, public ::testing::WithParamInterface<FlagRow> {};

TEST_P(QueryFlags, AreWarnedUnderTheirOptions)
{
    const FlagRow &row = GetParam();
    // Without the SQLCA and WHENEVER, which have flags of their own.
    const Parsed parsed = parse_text(std::string(kVariables) + "EXEC SQL " + row.statement + ";\n", row.flags);
    EXPECT_EQ(message_codes(parsed.out), row.codes) << parsed.out;
}

// Some constructs break both standards and give two codes, others only one, so the rows using this
// also fix which warnings come together and in what order.
constexpr uint32_t kBoth = EQ_COREWARN | EQ_FIPSWARN;

// In union_shape the first column pairs a name with a constant and the second a constant with a
// name, so the message comes twice; in union_same_shape names meet names and constants meet
// constants, and nothing is reported. The name nineteen_characters is 19 long, one more than the
// 18 of entry-level SQL-92. The row notrim_integer runs with no options because its code is an
// ordinary error, not a standards warning. Subqueries are tried on both sides of a comparison.
INSTANTIATE_TEST_SUITE_P(
    Rows, QueryFlags,
    ::testing::Values(
        FlagRow{"join", "SELECT a INTO :a FROM t JOIN u ON t.a = u.a", "E_EQ0504 E_EQ0506", kBoth},
        FlagRow{"join_unflagged", "SELECT a INTO :a FROM t LEFT JOIN u ON t.a = u.a", "", 0},
        FlagRow{"bang_equal", "DELETE FROM t WHERE a != 1", "E_EQ0508 E_EQ0513", kBoth},
        FlagRow{"caret_equal", "DELETE FROM t WHERE a ^= 1", "E_EQ0508 E_EQ0513", kBoth},
        FlagRow{"angle_not_equal", "DELETE FROM t WHERE a <> 1", "", kBoth},
        FlagRow{"any_aggregate", "SELECT any(a) INTO :a FROM t", "E_EQ0509 E_EQ0510", kBoth},
        FlagRow{"notrim", "INSERT INTO t VALUES (NOTRIM(:b))", "E_EQ0509 E_EQ0510", kBoth},
        FlagRow{"notrim_integer", "INSERT INTO t VALUES (NOTRIM(:a))", "E_EQ0067", 0},
        FlagRow{"union_shape", "SELECT a, 1 INTO :a, :n FROM t UNION SELECT 2, b FROM u", "E_EQ051D E_EQ051D",
                EQ_FIPSWARN},
        FlagRow{"union_same_shape", "SELECT a, 1 INTO :a, :n FROM t UNION SELECT b, 2 FROM u", "", EQ_FIPSWARN},
        FlagRow{"grouped_subquery", "DELETE FROM t WHERE a = (SELECT max(b) FROM u GROUP BY c)",
                "E_EQ0511 E_EQ0512", kBoth},
        FlagRow{"grouped_subquery_first", "DELETE FROM t WHERE (SELECT max(b) FROM u HAVING max(b) > 1) < a",
                "E_EQ0511 E_EQ0512", kBoth},
        FlagRow{"repeated", "REPEATED UPDATE t SET a = 1", "E_EQ0505", kBoth},
        FlagRow{"update_from", "UPDATE t FROM u SET a = u.b", "E_EQ0504 E_EQ0506", kBoth},
        FlagRow{"structure_values", "INSERT INTO t VALUES (:rec)", "E_EQ050D", kBoth},
        FlagRow{"select_without_from", "SELECT 1 INTO :a", "E_EQ0507", kBoth},
        // The table names of every statement get the identifier checks.
        FlagRow{"insert_table_name", "INSERT INTO _tmp VALUES (1)", "E_EQ0515", EQ_FIPSWARN},
        FlagRow{"update_table_name", "UPDATE _tmp SET a = 1", "E_EQ0515", EQ_FIPSWARN},
        FlagRow{"select_table_name", "SELECT a INTO :a FROM _tmp", "E_EQ0515", EQ_FIPSWARN},
        FlagRow{"delete_table_name", "DELETE FROM _tmp", "E_EQ0515", EQ_FIPSWARN},
        FlagRow{"delete_long_table_name", "DELETE FROM nineteen_characters WHERE a = 1", "E_EQ0514", EQ_FIPSWARN},
        FlagRow{"delete_owner_and_table", "DELETE FROM owner_.value x", "E_EQ0515 E_EQ0516", EQ_FIPSWARN},
        FlagRow{"delete_session_table", "DELETE FROM SESSION._tmp", "E_EQ0515", EQ_FIPSWARN},
        FlagRow{"delete_dollar_owner", "DELETE FROM $nobody.t", "E_EQ0066 E_EQ050F", EQ_FIPSWARN},
        FlagRow{"delete_table_unflagged", "DELETE FROM _tmp", "", 0}),
    esqltest::row_label<FlagRow>);

}  // namespace

namespace {

// Five messages are expected from three statements. The first CREATE TABLE gives only E_EQ0505;
// the second and third give it too, each followed by E_EQ0506 for their AS SELECT.
TEST_F(ParserQueries, CreateTableTakesCheckConstraintsAndFullselects)
{
    const Parsed parsed = parse_text(std::string(kVariables) +
                                     "EXEC SQL CREATE TABLE t (a integer, CHECK (a > :n));\n"
                                     "EXEC SQL CREATE TABLE t2 AS SELECT a FROM t WHERE a = :n;\n"
                                     "EXEC SQL CREATE TABLE t3 (x, y) AS SELECT a, b FROM t UNION SELECT c, d FROM u;\n",
                                     EQ_FIPSWARN);
    const std::string code = compact(parsed.code);
    EXPECT_TRUE(contains(code, "\"createtablet(ainteger,check(a>\");ZRputdomio((short*)0,1,30,4,&n);")) << parsed.code;
    // A host variable in the embedded query is sent as a value, just as in a SELECT of its own.
    EXPECT_TRUE(contains(code, "\"createtablet2asselectafromtwherea=\");ZRputdomio((short*)0,1,30,4,&n);")) << parsed.code;
    // With no host variable in it, the whole statement including the UNION goes out as one string.
    EXPECT_TRUE(contains(code, "\"createtablet3(x,y)asselecta,bfromtunionselectc,dfromu\"")) << parsed.code;
    // The statement's own flag comes with every CREATE TABLE.
    EXPECT_EQ(message_codes(parsed.out), "E_EQ0505 E_EQ0505 E_EQ0506 E_EQ0505 E_EQ0506") << parsed.out;
}

}  // namespace
