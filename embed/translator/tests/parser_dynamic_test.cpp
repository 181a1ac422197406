// Dynamic SQL, EXECUTE PROCEDURE and the DIRECT statements through the
// grammar: the one call of PREPARE and DESCRIBE, the EXECUTE forms that end
// with the sync-up, the dynamic SELECT of EXECUTE IMMEDIATE as one row or
// a loop, the procedure's status loop with its WHENEVER tests and BYREF
// values, the DIRECT text statements, the entry flags, and the recovery
// that keeps a broken statement's targets and block to itself.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "esq_state.h"
#include "parser_support.h"
#include "test_support.h"

namespace {

using esqltest::compact;
using esqltest::contains;
using esqltest::count_of;
using esqltest::message_codes;
using esqltest::parse_text;
using esqltest::Parsed;

// Each source that translate() builds opens with these lines. They bring in sqlca and set both
// conditions, which is why kTests is expected at a statement's end. The tests come out with NOT
// FOUND first, although it is set second here.
const char *const kFraming = "EXEC SQL INCLUDE SQLCA;\nEXEC SQL WHENEVER SQLERROR GOTO err;\n"
                             "EXEC SQL WHENEVER NOT FOUND GOTO nf;\n";

// The types decide the numbers in the expected calls: an int such as a is passed as 1,30,4,&a, the
// float as 1,31,4,&f, and a char array or pointer being sent as 1,32,0 with its bare name. rec is
// there to show a structure being expanded into its members.
const char *const kVariables = "EXEC SQL BEGIN DECLARE SECTION;\n"
                               "char q[100];\nchar sn[20];\nint a;\nint b;\nint n;\nint x;\nshort i;\nfloat f;\n"
                               "char *p;\nstruct { int a; int b; } rec;\n"
                               "EXEC SQL END DECLARE SECTION;\n";

// The tests at a statement's end, and those inside the procedure's loop.
const std::string kTests = "if(sqlca.sqlcode==100)gotonf;elseif(sqlca.sqlcode<0)gotoerr;";
// Within the status loop just the error condition is tested, and the ZRbreak() call must stand
// before the goto because the jump leaves a loop that is still running.
const std::string kLoopTests = "if(sqlca.sqlcode<0){ZRbreak();gotoerr;}";

// The brace stays open here, so an expected block has to add its own closing brace unless it
// deliberately stops short of the end.
const std::string kStart = "{ZRsqInit(&sqlca);";
// Where a block has this call, it stands after the statement's last call and before kTests, so
// that the tests look at the status after the sync-up.
const std::string kSyncup = "ZRsyncup((char*)0,0);";

// Nothing is added around the statements, so the caller supplies EXEC SQL and the semicolon, and
// may pass several statements at once.
Parsed translate(const std::string &statements, uint32_t flags = 0)
{
    // The first operand has to be a std::string, since two char pointers cannot be joined with a
    // plus sign.
    return parse_text(std::string(kFraming) + kVariables + statements, flags);
}

class ParserDynamic : public ::testing::Test {
protected:
    // Parser state outlives a parse. This clears it after the last parse of a test; a test that
    // parses again must call reset_state() in between, as expect_blocks does after each case.
    void TearDown() override { esqltest::reset_state(); }
};

// One statement, given without EXEC SQL and the semicolon, and what it must produce. Several codes
// in messages are separated by one blank, and an empty string demands that nothing is reported.
struct BlockCase {
    const char *statement;
    std::string block;      // the compacted block the statement writes
    const char *messages;   // the message codes it reports
};

// Runs each case as a parse of its own. The checks are non-fatal, so a failing case prints its
// statement and the rest still run.
void expect_blocks(const std::vector<BlockCase> &cases)
{
    for (const BlockCase &c : cases) {
        const Parsed parsed = translate(std::string("EXEC SQL ") + c.statement + ";\n");
        // This is a search and not a comparison, so a case may stop early: one that ends with
        // kSyncup leaves the tests and the closing brace after it unchecked.
        EXPECT_TRUE(contains(compact(parsed.code), c.block)) << c.statement << "\n" << parsed.code;
        EXPECT_EQ(message_codes(parsed.out), c.messages) << c.statement;
        esqltest::reset_state();
    }
}

// kTests directly after the call is what proves that no sync-up is written. The number near the
// end of ZRsqDescribe is 0 without a USING clause, 1 for NAMES and 2 for AdfTypes; the unknown
// word LABELS is reported and written as 1. Integer variables for both name and text give one
// E_EQ0067 each and are still passed.
TEST_F(ParserDynamic, PrepareAndDescribeWriteTheirOneCallWithoutSyncup)
{
    // Compacting removes the blanks inside C strings too, so 'select a from t' is expected as
    // selectafromt.
    expect_blocks({
        {"PREPARE s1 FROM :q", kStart + "ZRsqPrepare(0,\"s1\",(char*)0,0,q);" + kTests + "}", ""},
        // The string is the statement it stands for: its doubled quotes
        // are single ones in the C string.
        {"PREPARE own.s2 INTO d USING NAMES FROM 'select a from t where b = ''x'''",
         kStart + "ZRsqPrepare(0,\"own.s2\",d,1,\"selectafromtwhereb='x'\");" + kTests + "}", ""},
        {"PREPARE :sn FROM :q", kStart + "ZRsqPrepare(0,sn,(char*)0,0,q);" + kTests + "}", ""},
        {"PREPARE :n FROM :a", kStart + "ZRsqPrepare(0,n,(char*)0,0,a);" + kTests + "}", "E_EQ0067 E_EQ0067"},
        {"DESCRIBE s1 INTO d", kStart + "ZRsqDescribe(0,\"s1\",d,0);" + kTests + "}", ""},
        {"DESCRIBE s1 INTO d USING NAMES", kStart + "ZRsqDescribe(0,\"s1\",d,1);" + kTests + "}", ""},
        {"DESCRIBE s1 USING DESCRIPTOR d USING AdfTypes", kStart + "ZRsqDescribe(0,\"s1\",d,2);" + kTests + "}",
         ""},
        {"DESCRIBE s1 INTO d USING LABELS", kStart + "ZRsqDescribe(0,\"s1\",d,1);" + kTests + "}", "E_EQ0069"},
        {"DESCRIBE :sn INTO :&p->da", kStart + "ZRsqDescribe(0,sn,&p->da,0);" + kTests + "}", ""},
    });
}

// The second argument of ZRsqExStmt is 1 when values or a data handler follow and 0 when there is
// no USING or a descriptor supplies them. The values come after that call in USING order, with the
// structure rec written as two values, a and then b.
TEST_F(ParserDynamic, ExecuteFormsEndWithTheSyncupAndTheTests)
{
    expect_blocks({
        {"EXECUTE s1", kStart + "ZRsqExStmt(\"s1\",0);" + kSyncup + kTests + "}", ""},
        {"EXECUTE s1 USING :a, :b:i",
         kStart + "ZRsqExStmt(\"s1\",1);ZRputdomio((short*)0,1,30,4,&a);ZRputdomio(&i,1,30,4,&b);" + kSyncup +
             kTests + "}",
         ""},
        {"EXECUTE s1 USING :rec",
         kStart + "ZRsqExStmt(\"s1\",1);ZRputdomio((short*)0,1,30,4,&(rec).a);ZRputdomio((short*)0,1,30,4,&(rec).b);" +
             kSyncup,
         ""},
        {"EXECUTE s1 USING DATAHANDLER(put_row(arg)):i",
         kStart + "ZRsqExStmt(\"s1\",1);ZRLQldh_LoDataHandler(2,&i,put_row,arg);" + kSyncup, ""},
        {"EXECUTE s1 USING DESCRIPTOR d", kStart + "ZRsqExStmt(\"s1\",0);ZRsqDaIn(0,d);" + kSyncup + kTests + "}",
         ""},
        {"EXECUTE :n", kStart + "ZRsqExStmt(n,0);" + kSyncup, "E_EQ0067"},
        {"EXECUTE IMMEDIATE :q", kStart + "ZRsqExImmed(q);" + kSyncup + kTests + "}", ""},
        {"EXECUTE IMMEDIATE 'drop table t'", kStart + "ZRsqExImmed(\"droptablet\");" + kSyncup + kTests + "}", ""},
    });
}

TEST_F(ParserDynamic, ExecuteSwitchesTheEndOfStringModeOffAtItsEnd)
{
    const Parsed parsed = translate("EXEC SQL EXECUTE s1 USING :p;\nEXEC SQL EXECUTE s1 USING :p;\n", EQ_CHECK_EOS);
    // Mode 7 is set before the value and mode 8 after it, ahead of the sync-up. The same statement
    // runs twice because a mode remembered as still on would leave the second block without its
    // own ZRsqMods(7), and the count would drop to 1.
    const std::string block = "ZRsqExStmt(\"s1\",1);ZRsqMods(7);ZRputdomio((short*)0,1,32,0,p);ZRsqMods(8);" + kSyncup;
    EXPECT_EQ(count_of(compact(parsed.code), block), 2) << parsed.code;
}

// A single row is read under an if, not a while, and the whole block is checked from brace to
// brace. USING d gives the same calls with and without the word DESCRIPTOR.
TEST_F(ParserDynamic, ExecuteImmediateWithResultsReadsOneRow)
{
    const std::string head = kStart + "ZRsqMods(3);ZRsqMods(1);ZRsqExImmed(q);ZRretinit((char*)0,0);";
    // The first brace closes the if on ZRnextget, so the flush and the tests run whether or not a
    // row came back.
    const std::string tail = "}/*ZRnextget*/ZRsqFlush((char*)0,0);" + kTests + "}";
    expect_blocks({
        {"EXECUTE IMMEDIATE :q INTO :a", head + "if(ZRnextget()!=0){ZRgetdomio((short*)0,1,30,4,&a);" + tail, ""},
        {"EXECUTE IMMEDIATE :q INTO :a, :b:i",
         head + "if(ZRnextget()!=0){ZRgetdomio((short*)0,1,30,4,&a);ZRgetdomio(&i,1,30,4,&b);" + tail, ""},
        {"EXECUTE IMMEDIATE :q USING DESCRIPTOR d", head + "if(ZRnextget()!=0){ZRcsDaGet(0,d);" + tail, ""},
        {"EXECUTE IMMEDIATE :q USING d", head + "if(ZRnextget()!=0){ZRcsDaGet(0,d);" + tail, ""},
    });

    // Blank padding brackets the descriptor's read as it does the targets'.
    const Parsed padded = translate("EXEC SQL EXECUTE IMMEDIATE :q USING d;\n", EQ_BLANK_PAD);
    // The modes sit inside the if, next to the read they affect, so they are not switched when
    // there is no row.
    EXPECT_TRUE(contains(compact(padded.code), "if(ZRnextget()!=0){ZRsqMods(5);ZRcsDaGet(0,d);ZRsqMods(6);}"))
        << padded.code;
}

// A BEGIN block after the statement turns the single read into a loop. The block holds an ordinary
// line, an ENDSELECT and a PREPARE, so one parse shows the loop head, the early exit and the
// refusal of a database statement.
TEST_F(ParserDynamic, ExecuteImmediateWithABlockLoopsOverTheRows)
{
    const Parsed parsed = translate("EXEC SQL EXECUTE IMMEDIATE :q USING DESCRIPTOR d;\n"
                                    "EXEC SQL BEGIN;\n"
                                    "    n = n + 1;\n"
                                    "    EXEC SQL ENDSELECT;\n"
                                    "    EXEC SQL PREPARE s1 FROM :q;\n"
                                    "EXEC SQL END;\n");
    const std::string code = compact(parsed.code);
    // A failure at the start jumps to the end label ZRrtE1 and skips the loop. A failure while a
    // row is read jumps back to ZRrtB1, which stands before the while, so the row's block is
    // passed over and the next row is asked for.
    EXPECT_TRUE(contains(code, kStart + "ZRsqMods(3);ZRsqExImmed(q);ZRretinit((char*)0,0);"
                                        "if(ZRerrtest()!=0)gotoZRrtE1;ZRrtB1:while(ZRnextget()!=0){ZRcsDaGet(0,d);"
                                        "if(ZRerrtest()!=0)gotoZRrtB1;"))
        << parsed.code;
    // This is ENDSELECT: the break call first, then a jump to the end label.
    EXPECT_TRUE(contains(code, "ZRbreak();gotoZRrtE1;")) << parsed.code;
    // ZRrtE1 stands after ZRflush, so the flush runs when the rows run out, while both jumps to
    // the label skip it. The WHENEVER tests come after the label and are reached on each of these
    // paths.
    EXPECT_TRUE(contains(code, "}/*ZRnextget*/ZRflush((char*)0,0);ZRrtE1:;" + kTests + "}")) << parsed.code;
    // Mode 1 belongs to the form that reads one row; the loop sets mode 3 alone.
    EXPECT_FALSE(contains(code, "ZRsqMods(1)")) << parsed.code;
    // A database statement inside the loop's block.
    EXPECT_EQ(message_codes(parsed.out), "E_EQ0063");
}

// The second argument of ZRLQprvProcValio is 1 for the BYREF parameter b and 0 for a. Having a
// BYREF parameter also adds ZRsqMods(1) and, after the status loop, one read that stores the value
// back into x.
TEST_F(ParserDynamic, ExecuteProcedureTestsInsideItsStatusLoopAndReadsByrefValues)
{
    const Parsed parsed = translate("EXEC SQL EXECUTE PROCEDURE p (a = 1, b = BYREF(:x));\n");
    // The expected text runs unbroken from the opening to the closing brace, so it fixes the
    // order: parameters, status loop, BYREF read, flush.
    EXPECT_TRUE(contains(compact(parsed.code),
                         kStart + "ZRLQpriProcInit(2,\"p\");"
                                  "ZRLQprvProcValio(\"a\",0,(short*)0,1,30,4,(char*)ZRLQint(1));"
                                  "ZRLQprvProcValio(\"b\",1,(short*)0,1,30,4,&x);ZRsqMods(1);"
                                  "while(ZRLQprsProcStatus()!=0){" +
                             kLoopTests +
                             "}/*ZRLQprsProcStatus*/"
                             "if(ZRnextget()!=0){ZRgetdomio((short*)0,1,30,4,&x);}/*ZRnextget*/"
                             "ZRsqFlush((char*)0,0);}"))
        << parsed.code;
    // Neither the NOT FOUND test nor a sync-up anywhere.
    EXPECT_FALSE(contains(parsed.code, "sqlcode == 100")) << parsed.code;
    // This search and the one before it use the uncompacted code, hence the blanks in sqlcode ==
    // 100.
    EXPECT_FALSE(contains(parsed.code, "ZRsyncup")) << parsed.code;
    EXPECT_EQ(message_codes(parsed.out), "");
}

// A NULL is passed as 0,-50,1,0 with no address, -1.5 through ZRLQdbl, and a session table by its
// bare name, tmp. INTO adds one call after the loop, which fetches "zrret". Without BYREF there is
// neither ZRsqMods(1) nor a flush.
TEST_F(ParserDynamic, ExecuteProcedurePassesEachFormOfParameter)
{
    const std::string loop = "while(ZRLQprsProcStatus()!=0){" + kLoopTests + "}/*ZRLQprsProcStatus*/";
    expect_blocks({
        {"EXECUTE PROCEDURE own.p (a = :a:i, b = 'it''s', c = NULL, d = -1.5)",
         kStart + "ZRLQpriProcInit(2,\"own.p\");ZRLQprvProcValio(\"a\",0,&i,1,30,4,&a);"
                  "ZRLQprvProcValio(\"b\",0,(short*)0,1,32,0,\"it's\");"
                  "ZRLQprvProcValio(\"c\",0,(short*)0,0,-50,1,0);"
                  "ZRLQprvProcValio(\"d\",0,(short*)0,1,31,8,(char*)ZRLQdbl(-1.5));" +
             loop + "}",
         ""},
        {"EXECUTE PROCEDURE p (t = SESSION.tmp)",
         kStart + "ZRLQpriProcInit(2,\"p\");ZRLQprvProcGTTParm(\"t\",\"tmp\");" + loop + "}", ""},
        {"EXECUTE PROCEDURE p USING DESCRIPTOR d", kStart + "ZRLQpriProcInit(2,\"p\");ZRsqDaIn(0,d);" + loop + "}",
         ""},
        {"EXECUTE PROCEDURE p () INTO :x",
         kStart + "ZRLQpriProcInit(2,\"p\");" + loop + "ZReqiqio((short*)0,1,30,4,&x,\"zrret\");}", ""},
        // A float for the return value is refused and still passed.
        {"EXECUTE PROCEDURE p INTO :f",
         kStart + "ZRLQpriProcInit(2,\"p\");" + loop + "ZReqiqio((short*)0,1,31,4,&f,\"zrret\");}", "E_EQ0061"},
    });
}

TEST_F(ParserDynamic, DirectStatementsAreTextStatements)
{
    // Left open after the last comma; each case adds the statement text and closes the call. The
    // literal in DIRECT EXECUTE IMMEDIATE keeps its single quotes there, as it is part of a longer
    // statement.
    const std::string writio = "ZRwritio(0,(short*)0,1,32,0,";
    expect_blocks({
        {"DIRECT CONNECT", kStart + writio + "\"directconnect\");" + kSyncup + kTests + "}", ""},
        {"DIRECT CONNECT WITH node = vnode, database = db",
         kStart + writio + "\"directconnectwithnode=vnode,database=db\");" + kSyncup, ""},
        {"DIRECT DISCONNECT", kStart + writio + "\"directdisconnect\");" + kSyncup, ""},
        {"DIRECT EXECUTE IMMEDIATE 'drop table t' WITH node = v",
         kStart + writio + "\"directexecuteimmediate'droptablet'withnode=v\");" + kSyncup, ""},
        // A variable's text goes as a value, never into the query text.
        {"DIRECT EXECUTE IMMEDIATE :q",
         kStart + writio + "\"directexecuteimmediate\");ZRputdomio((short*)0,1,32,0,q);" + kSyncup, ""},
        {"DIRECT EXECUTE IMMEDIATE :n",
         kStart + writio + "\"directexecuteimmediate\");ZRputdomio((short*)0,1,30,4,&n);" + kSyncup, "E_EQ0067"},
    });
}

// Each statement is parsed twice, with and without EQ_FIPSWARN, so that both the flag and its
// absence are shown.
TEST_F(ParserDynamic, EachStatementIsFlaggedUnderEntrySql92Only)
{
    const std::vector<std::pair<const char *, const char *>> cases = {
        {"PREPARE s1 FROM :q", "PREPARE"},
        {"DESCRIBE s1 INTO d", "DESCRIBE"},
        {"EXECUTE s1", "EXECUTE"},
        {"EXECUTE IMMEDIATE :q", "EXECUTE IMMEDIATE"},
        {"EXECUTE PROCEDURE p", "EXECUTE PROCEDURE"},
        {"DIRECT CONNECT", "DIRECT CONNECT"},
        {"DIRECT DISCONNECT", "DIRECT DISCONNECT"},
        {"DIRECT EXECUTE IMMEDIATE :q", "DIRECT EXECUTE IMMEDIATE"},
    };
    for (const auto &[statement, name] : cases) {
        const std::string source = std::string("EXEC SQL ") + statement + ";\n";
        const Parsed flagged = translate(source, EQ_FIPSWARN);
        // The closing quote is part of the search: without it 'EXECUTE would also match the
        // message for 'EXECUTE IMMEDIATE'.
        EXPECT_EQ(count_of(flagged.out, std::string("E_EQ0505 The statement '") + name + "'"), 1)
            << statement << "\n" << flagged.out;
        esqltest::reset_state();
        EXPECT_EQ(message_codes(translate(source).out), "") << statement;
        esqltest::reset_state();
    }
}

TEST_F(ParserDynamic, ABrokenStatementKeepsItsTargetsAndBlockToItself)
{
    // The BYREF target of a broken EXECUTE PROCEDURE, or the INTO target of
    // a broken SELECT, must not receive the next SELECT's row.
    for (const char *broken : {"EXEC SQL EXECUTE PROCEDURE p (b = BYREF(:x), c = );\n",
                               "EXEC SQL SELECT a INTO :x FROM t WHERE = ;\n"}) {
        const Parsed parsed = translate(std::string(broken) + "EXEC SQL SELECT a INTO :a FROM t;\n");
        const std::string code = compact(parsed.code);
        // One read in the whole output means that x was not carried over from the broken
        // statement; the next check shows that the one read is for a.
        EXPECT_EQ(count_of(code, "ZRgetdomio("), 1) << parsed.code;
        EXPECT_TRUE(contains(code, "ZRgetdomio((short*)0,1,30,4,&a);")) << parsed.code;
        EXPECT_EQ(message_codes(parsed.out), "E_EQ0244") << broken;
        esqltest::reset_state();
    }

    // A syntax error right after an EXECUTE closes no block of its own.
    const Parsed parsed = translate("EXEC SQL EXECUTE s1;\nEXEC SQL nonsense;\n");
    // EXECUTE has already closed its block, so a further brace from the recovery would make the
    // two counts differ.
    EXPECT_EQ(count_of(parsed.code, "{"), count_of(parsed.code, "}")) << parsed.code;
}

}  // namespace
