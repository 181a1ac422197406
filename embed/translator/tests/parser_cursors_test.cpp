// The cursor statements through the grammar: DECLARE CURSOR writes
// nothing where it stands and OPEN replays its SELECT; FETCH, CLOSE and
// the positioned UPDATE and DELETE write the cursor calls with the
// cursor's ids; what a declaration records shows in the checks of later
// statements; a broken declaration gives the output back.
#include <string>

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

// Translates small programs with cursors and checks the calls written, the messages and what the
// translator remembers between statements. A declaration is recorded in global state and shows
// only through later statements, so most tests declare a cursor and then open, fetch, update or
// delete through it. ids_of reads the cursor's ids back from the output, because they differ from
// run to run, and the expected calls are built around them. The later tests break a statement off
// on purpose and check that the next ones are unaffected. The fixture's reset makes the next test
// start without cursors.
const char *const kVariables = "EXEC SQL BEGIN DECLARE SECTION;\nint x;\nint y;\nint v;\nchar s[10];\nchar name[20];\n"
                               "EXEC SQL END DECLARE SECTION;\n";

// The identification c1 is passed with in the compacted `code`: its name
// and its two ids (which depend on the run's earlier ids).
std::string ids_of(const std::string &code)
{
    // Finds the first call that has c1 as its first argument. For ZRcsOpen("c1",5,6); the
    // parenthesis is at 8 and the closing one at 17, so 8 characters from position 9 are taken:
    // "c1",5,6 with its quotes.
    const std::size_t at = code.find("(\"c1\",");
    // Without such a call the placeholder ends up in the expected text, and the caller's check
    // fails with the code printed; going on with npos would give a meaningless position.
    if (at == std::string::npos)
        return "(none)";
    return code.substr(at + 1, code.find(')', at) - at - 1);
}

// Puts the shared variables in front of the statements. Flags given by a caller replace EQ_QRYTST
// and are not added to it.
Parsed translate(const std::string &statements, uint32_t flags = EQ_QRYTST)
{
    return parse_text(std::string(kVariables) + statements, flags);
}

class ParserCursors : public ::testing::Test {
protected:
    // Cursors outlive the parse in global state, so without this the next test's DECLARE of c1
    // would be reported as a second one.
    void TearDown() override { esqltest::reset_state(); }
};

TEST_F(ParserCursors, OpenReplaysTheDeclaredSelectAndFetchMovesTheTargets)
{
    const Parsed parsed = translate("EXEC SQL DECLARE c1 CURSOR FOR SELECT a FROM t;\n"
                                    "EXEC SQL OPEN c1;\nEXEC SQL FETCH c1 INTO :x;\nEXEC SQL CLOSE c1;\nEXEC SQL OPEN c1;\n");
    const std::string code = compact(parsed.code);
    const std::string kIds = ids_of(code);
    // The complete block of an OPEN: the select text is sent between ZRcsOpen and ZRcsQuery, all
    // in one piece.
    const std::string open = "{ZRsqInit((char*)0);ZRcsOpen(" + kIds + ");ZRwritio(0,(short*)0,1,32,0,\"selectafromt\");"
                             "ZRcsQuery(" + kIds + ");}";
    // Two OPEN statements must give the same block twice, which shows that the recorded SELECT is
    // replayed and not used up by the first OPEN.
    EXPECT_EQ(count_of(code, open), 2) << parsed.code;
    // The target is moved inside the test of ZRcsRetrieve, so x keeps its value when no row was
    // fetched.
    EXPECT_TRUE(contains(code, "if(ZRcsRetrieve(" + kIds + ")!=0){ZRcsGetio((short*)0,1,30,4,&x);ZRcsERetrieve();}"
                               "/*ZRcsRetrieve*/"))
        << parsed.code;
    EXPECT_TRUE(contains(code, "ZRcsClose(" + kIds + ");")) << parsed.code;
    // Nothing where the declaration stands.
    EXPECT_FALSE(contains(parsed.code, "declare")) << parsed.code;
    EXPECT_EQ(message_codes(parsed.out), "");
}

TEST_F(ParserCursors, PositionedChangesWriteTheCursorCalls)
{
    const Parsed parsed = translate("EXEC SQL DECLARE c1 CURSOR FOR SELECT a FROM t FOR UPDATE OF a;\n"
                                    "EXEC SQL UPDATE t SET a = :v WHERE CURRENT OF c1;\n"
                                    "EXEC SQL DELETE FROM t WHERE CURRENT OF c1;\n");
    const std::string code = compact(parsed.code);
    // Here the ids come from ZRcsERplace, since there is no OPEN. ZRcsDelete has the table as its
    // first argument and would not be found by ids_of.
    const std::string kIds = ids_of(code);
    // The text stops at the equals sign, v follows as a value and ZRcsERplace ends the statement:
    // WHERE CURRENT OF is expressed by the ids and is not sent as text.
    EXPECT_TRUE(contains(code, "\"updatetseta=\");ZRputdomio((short*)0,1,30,4,&v);ZRcsERplace(" + kIds +
                                   ");}"))
        << parsed.code;
    EXPECT_TRUE(contains(code, "{ZRsqInit((char*)0);ZRcsDelete(\"t\"," + kIds + ");}")) << parsed.code;
    // ZRcsERplace and ZRcsDelete each end their own block, so the sync-up of ordinary statements
    // must not be added.
    EXPECT_EQ(code.find("ZRsyncup"), std::string::npos) << parsed.code;
    EXPECT_EQ(message_codes(parsed.out), "");
}

// One program and the messages it must give. The codes are listed in the order reported and
// separated by blanks; a code that is reported three times stands there three times.
struct CursorRow {
    const char *label;
    std::string statements;
    std::string codes;
    std::string absent;   // a call the statements must not write, or ""
};

void PrintTo(const CursorRow &row, std::ostream *os) { *os << row.label; }

// Takes the reset from ParserCursors and only adds the row parameter.
class CursorChecks : public ParserCursors, public ::testing::WithParamInterface<CursorRow> {};

TEST_P(CursorChecks, ReportTheirErrors)
{
    const CursorRow &row = GetParam();
    const Parsed parsed = translate(row.statements);
    EXPECT_EQ(message_codes(parsed.out), row.codes) << parsed.out;
    // An empty text is found at position 0 of any string, so without this condition every row that
    // names no call would fail.
    if (!row.absent.empty()) {
        // Searches the code as written, not compacted, so a row's text must match the real
        // spacing; a bare call name does.
        EXPECT_EQ(parsed.code.find(row.absent), std::string::npos) << parsed.code;
    }
}

// A plain pointer, so rows wrap it in std::string before adding to it: two character pointers
// cannot be joined with +.
const char *const kDeclare = "EXEC SQL DECLARE c1 CURSOR FOR SELECT a FROM t;\n";

// The rows mark where a rule begins and ends. DISTINCT conflicts with FOR UPDATE in the outer
// select and inside EXISTS, but not inside an IN subquery. A cursor declared through :name cannot
// be opened as the constant name. The varchar variable is refused once each by DECLARE, OPEN and
// FETCH, hence three codes. A cursor declared twice writes no retrieval, and the FROM and REPEATED
// forms of a positioned UPDATE write no ZRcsERplace.
INSTANTIATE_TEST_SUITE_P(
    Rows, CursorChecks,
    ::testing::Values(
        CursorRow{"declared_twice",
                  std::string(kDeclare) + kDeclare + "EXEC SQL OPEN c1;\nEXEC SQL FETCH c1 INTO :x;\n",
                  "E_EQ0402", "ZRcsRetrieve"},
        CursorRow{"undeclared", "EXEC SQL OPEN c9;\n", "E_EQ0398", "ZRcsOpen"},
        CursorRow{"varchar_name",
                  "EXEC SQL BEGIN DECLARE SECTION;\nvarchar struct { short len; char arr[20]; } vc;\n"
                  "EXEC SQL END DECLARE SECTION;\nEXEC SQL DECLARE :vc CURSOR FOR SELECT a FROM t;\n"
                  "EXEC SQL OPEN :vc;\nEXEC SQL FETCH :vc INTO :x;\n",
                  "E_EQ0067 E_EQ0067 E_EQ0067", "(vc,"},
        CursorRow{"variable_opened_by_constant",
                  "EXEC SQL DECLARE :name CURSOR FOR SELECT a FROM t;\nEXEC SQL OPEN name;\n", "E_EQ0428", ""},
        CursorRow{"fetch_types",
                  std::string(kDeclare) + "EXEC SQL FETCH c1 INTO :x, :s;\nEXEC SQL FETCH c1 INTO :x, :y;\n"
                                          "EXEC SQL FETCH c1 INTO :x, :s, :y;\nEXEC SQL FETCH c1 INTO :x;\n",
                  "E_EQ0396 E_EQ0421 E_EQ0422", ""},
        CursorRow{"distinct_for_update", "EXEC SQL DECLARE c1 CURSOR FOR SELECT DISTINCT a FROM t FOR UPDATE;\n",
                  "E_EQ0408", ""},
        CursorRow{"distinct_in_a_subquery",
                  "EXEC SQL DECLARE c1 CURSOR FOR SELECT a FROM t WHERE b IN (SELECT DISTINCT c FROM u) FOR UPDATE OF a;\n",
                  "", ""},
        CursorRow{"distinct_in_exists",
                  "EXEC SQL DECLARE c1 CURSOR FOR SELECT a FROM t WHERE EXISTS (SELECT DISTINCT c FROM u) FOR UPDATE OF a;\n",
                  "E_EQ0408", ""},
        CursorRow{"update_of_all", "EXEC SQL DECLARE c1 CURSOR FOR SELECT a FROM t FOR UPDATE OF ALL;\n", "E_EQ0411",
                  ""},
        CursorRow{"using_not_dynamic", std::string(kDeclare) + "EXEC SQL OPEN c1 USING :x;\n", "E_EQ0425", ""},
        CursorRow{"readonly_misspelt", std::string(kDeclare) + "EXEC SQL OPEN c1 FOR reading;\n", "E_EQ0069", ""},
        CursorRow{"correlation", std::string(kDeclare) + "EXEC SQL UPDATE t x SET a = 1 WHERE CURRENT OF c1;\n",
                  "E_EQ0424", ""},
        CursorRow{"update_from", std::string(kDeclare) + "EXEC SQL UPDATE t FROM u SET a = 1 WHERE CURRENT OF c1;\n",
                  "E_EQ0429", "ZRcsERplace"},
        CursorRow{"repeated_update", std::string(kDeclare) + "EXEC SQL REPEATED UPDATE t SET a = 1 WHERE CURRENT OF c1;\n",
                  "E_EQ0423", "ZRcsERplace"},
        CursorRow{"delete_other_table", std::string(kDeclare) + "EXEC SQL DELETE FROM t2 WHERE CURRENT OF c1;\n",
                  "E_EQ0427", ""},
        CursorRow{"fetch_without_into", std::string(kDeclare) + "EXEC SQL FETCH c1;\n", "E_EQ0070", ""}),
    esqltest::row_label<CursorRow>);

TEST_F(ParserCursors, TheDeclarationRecordsTablesAndUpdateColumns)
{
    // The two DELETE statements differ only in their table, and one code is expected for both
    // together. The update column b is not in the select list, which must not cause a message
    // either.
    const Parsed parsed = translate("EXEC SQL DECLARE c1 CURSOR FOR SELECT t.a FROM s.t x WHERE a IN (SELECT b FROM u) "
                                    "FOR UPDATE OF b;\nEXEC SQL DELETE FROM s.t WHERE CURRENT OF c1;\n"
                                    "EXEC SQL DELETE FROM u WHERE CURRENT OF c1;\n");
    // Only s.t is the cursor's table: the subquery's u is refused.
    EXPECT_EQ(message_codes(parsed.out), "E_EQ0427") << parsed.out;
}

// A qualified select-list column is recorded under its own name, so the
// update list finds it; an update column not in the list is added.
TEST_F(ParserCursors, TheUpdateListFindsQualifiedColumnsAndAddsOthers)
{
    // The $_csr line makes the translator print its cursor records among the messages, which is
    // how the test can look at the column list.
    const Parsed parsed = translate("EXEC SQL DECLARE c1 CURSOR FOR SELECT x.a, s.t.b FROM s.t x FOR UPDATE OF a, b, z;\n"
                                    "$_csr\n");
    EXPECT_TRUE(contains(parsed.out, "NumUpdCols=3")) << parsed.out;
    // Column a was selected as x.a and b as s.t.b, yet both appear under the bare name. z was
    // added by the update list and carries the same flags. Blanks and order count here because the
    // output is not compacted.
    EXPECT_TRUE(contains(parsed.out, "    Col=a, Flags=EXISTS,UPDATE\n    Col=b, Flags=EXISTS,UPDATE\n"
                                     "    Col=z, Flags=EXISTS,UPDATE\n"))
        << parsed.out;
}

TEST_F(ParserCursors, FetchOfAStructureHandsEachMemberToTheCursor)
{
    // Uses parse_text directly because the structure needs a declaration section of its own in
    // place of the shared variables.
    const Parsed parsed = parse_text("EXEC SQL BEGIN DECLARE SECTION;\nstruct { int a; char b[5]; } r;\n"
                                     "EXEC SQL END DECLARE SECTION;\n"
                                     "EXEC SQL DECLARE c1 CURSOR FOR SELECT a, b FROM t;\nEXEC SQL FETCH c1 INTO :r;\n",
                                     EQ_QRYTST);
    // One call per member, in the order declared. The integer is passed by address, the character
    // array by its name with length 4, one less than its size of 5.
    EXPECT_TRUE(contains(compact(parsed.code), "ZRcsGetio((short*)0,1,30,4,&(r).a);ZRcsGetio((short*)0,1,32,4,(r).b);"))
        << parsed.code;
}

TEST_F(ParserCursors, ARepeatedCursorsFrameIsClosedByItsQuery)
{
    const Parsed parsed = translate("EXEC SQL DECLARE c1 CURSOR FOR REPEATED SELECT a FROM t WHERE a = :v;\n"
                                    "EXEC SQL OPEN c1;\n");
    const std::string code = compact(parsed.code);
    // The host variable in the WHERE clause is sent as parameter $0, its name in the text and its
    // value in a separate call, and ZRcsRdO follows once the parameters are done.
    EXPECT_TRUE(contains(code, "$0=\");ZRputdomio((short*)0,1,30,4,&v);ZRcsRdO(3,(char*)0);")) << parsed.code;
    EXPECT_TRUE(contains(code, "ZRcsQuery(\"c1\",")) << parsed.code;
    // A plain cursor's OPEN starts with ZRcsOpen; for a repeated one only ZRcsQuery names the
    // cursor.
    EXPECT_FALSE(contains(code, "ZRcsOpen(")) << parsed.code;
}

TEST_F(ParserCursors, ABrokenDeclarationGivesTheOutputBack)
{
    // The syntax error comes after the declaration has begun to hold text back. The line of C
    // after it must reach the output again and not be swallowed with the declaration.
    const Parsed parsed = translate("EXEC SQL DECLARE c1 CURSOR FOR SELECT a FROM WHERE;\nint after_the_error;\n"
                                    "EXEC SQL OPEN c1;\n");
    EXPECT_TRUE(contains(parsed.code, "int after_the_error;")) << parsed.code;
    const std::string code = compact(parsed.code);
    // The cursor stays known after the error, so OPEN still writes its calls, but no select text
    // stands between them.
    EXPECT_TRUE(contains(code, "ZRcsOpen(" + ids_of(code) + ");ZRcsQuery(")) << parsed.code;
}

// The half-built text of a broken declaration, plain or REPEATED, stays
// with the broken cursor: the next cursor and the next repeated query
// send only their own text.
TEST_F(ParserCursors, ABrokenDeclarationLeavesNoTextToTheNextQuery)
{
    // Both kinds of broken declaration are followed by a good query of the same kind, c2 after the
    // plain one and the INSERT after the REPEATED one, so leftover text would turn up there.
    const Parsed parsed = translate("EXEC SQL DECLARE c1 CURSOR FOR SELECT a FROM t FOR READONLY;\n"
                                    "EXEC SQL DECLARE c2 CURSOR FOR SELECT b FROM u;\nEXEC SQL OPEN c2;\n"
                                    "EXEC SQL DECLARE c3 CURSOR FOR REPEATED SELECT a FROM t WHERE a = :x ORDER;\n"
                                    "EXEC SQL REPEATED INSERT INTO t VALUES (:x);\nEXEC SQL COMMIT;\n");
    EXPECT_EQ(message_codes(parsed.out), "E_EQ0244 E_EQ0244") << parsed.out;
    const std::string code = compact(parsed.code);
    EXPECT_TRUE(contains(code, "ZRwritio(0,(short*)0,1,32,0,\"selectbfromu\");ZRcsQuery(\"c2\",")) << parsed.code;
    EXPECT_EQ(count_of(code, "selectafromt"), 0) << parsed.code;
    // c3 is not opened, so the repeated INSERT alone accounts for the two definition calls; a
    // higher count would mean that c3 left something behind.
    EXPECT_EQ(count_of(code, "ZRexDefine("), 2) << parsed.code;
    // The indentation is back at the statement level.
    EXPECT_TRUE(contains(parsed.code, "*/\n  {\n    ZRsqInit((char *)0);\n    ZRxact(3);\n  }\n")) << parsed.code;
}

// A broken FETCH closes the block its targets opened; the statements
// after it stand at their own level.
TEST_F(ParserCursors, ABrokenFetchClosesItsBlock)
{
    // The comma before the semicolon breaks the statement after :x has already opened the
    // retrieval block.
    const Parsed parsed = translate(std::string(kDeclare) + "EXEC SQL FETCH c1 INTO :x,;\nEXEC SQL COMMIT;\n");
    EXPECT_EQ(message_codes(parsed.out), "E_EQ0244") << parsed.out;
    // Equal counts show that no brace stays open; the next two checks show that the closing
    // happens at the right place and that COMMIT is indented as usual.
    EXPECT_EQ(count_of(parsed.code, "{"), count_of(parsed.code, "}")) << parsed.code;
    EXPECT_TRUE(contains(compact(parsed.code), "ZRcsERetrieve();}/*ZRcsRetrieve*/}")) << parsed.code;
    EXPECT_TRUE(contains(parsed.code, "*/\n  {\n    ZRsqInit((char *)0);\n    ZRxact(3);\n  }\n")) << parsed.code;
}

// The text of a query that follows a repeated query starts without a
// blank, after a complete one and after a broken one.
TEST_F(ParserCursors, TheTextAfterARepeatedQueryStartsAfresh)
{
    // The first query is complete, the second breaks off at a stray parenthesis; both must leave
    // the text buffer ready for a new start.
    for (const char *repeated : {"EXEC SQL REPEATED SELECT a INTO :x FROM t;\n",
                                 "EXEC SQL REPEATED UPDATE t SET a = :x WHERE b = :y );\n"}) {
        const Parsed parsed = translate(std::string(repeated) + kDeclare + "EXEC SQL OPEN c1;\n");
        // Compares the code as written, because compacting would remove the very blank this looks
        // for in front of "select".
        EXPECT_TRUE(contains(parsed.code, "ZRwritio(0,(short *)0,1,32,0,\"select a from t\");")) << parsed.code;
        // TearDown runs only after the whole test. Without a reset here the second pass would
        // declare c1 again while the first one is still recorded.
        esqltest::reset_state();
    }
}

TEST_F(ParserCursors, TheNextInputFileKnowsNoneOfTheCursors)
{
    translate(kDeclare);
    // The reset plays the change to the next input file; the OPEN after it must give the same code
    // as a cursor that was not declared at all.
    esqltest::reset_state();
    const Parsed second = translate("EXEC SQL OPEN c1;\n");
    EXPECT_EQ(message_codes(second.out), "E_EQ0398") << second.out;
}

}  // namespace
