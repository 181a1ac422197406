// The run-time statements that become calls of their own: CALL of a
// subsystem, ENDDATA, GET DBEVENT with its wait and the event form of the
// WHENEVER tests, COPY SQLERROR and the printf statement, with their value
// forms, soft words, errors and standards flags.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "parser_support.h"

namespace {

using namespace esqltest;

// A std::string, so that it can be joined to literals with +. The size of buf shows up in the
// table as 199, one less than declared.
const std::string kDeclarations =
    "EXEC SQL BEGIN DECLARE SECTION;\n"
    "int n; char t[64]; char buf[200]; float f;\n"
    "EXEC SQL END DECLARE SECTION;\n";

class ParserRuntimeStatements : public ParserFixture {};

// QAprintf with `arguments`, padded to its 13 arguments.
std::string printf_call(const std::string &arguments) { return esqltest::padded_call("QAprintf", arguments, 13); }

// The rows include no SQLCA, so the statement starts with a null pointer here; rows whose
// statements begin without this call leave it out.
const std::string kInit = "ZRsqInit((char*)0);";

// Each row gives a label, the statement, the end of the block it must generate, the codes and,
// where needed, the options. The expected code is compacted, so 'ls -l' appears as ls-l.
const std::vector<BlockRow> &runtime_rows()
{
    // CALL opens with ZRutsys(0) and the subsystem, has one ZRutsys(1) per parameter and closes
    // with ZRutsys(2); a name in double quotes keeps them, escaped in the C string. The wait of
    // GET DBEVENT is 0 for none, -1 for WAIT without a time, and otherwise the number given.
    // TIMEOUT is reported but its value is still used. COPY SQLERROR takes its length from buf,
    // 200 less one for the terminator, so WITH 200, WITH :n and no WITH all give 199.
    static const std::vector<BlockRow> rows = {
        {"call", "CALL system (command = 'ls -l')",
         kInit + "ZRutsys(0,\"system\",(char*)0);ZRutsys(1,\"command\",\"ls-l\");ZRutsys(2,(char*)0,(char*)0);}", ""},
        {"call_parameters", "CALL :t (table = t1, flags = :t, name = \"Big\")",
         kInit + "ZRutsys(0,t,(char*)0);ZRutsys(1,\"table\",\"t1\");ZRutsys(1,\"flags\",t);"
                 "ZRutsys(1,\"name\",\"\\\"Big\\\"\");ZRutsys(2,(char*)0,(char*)0);}",
         ""},
        {"call_integer_value", "CALL report (flags = :n)",
         kInit + "ZRutsys(0,\"report\",(char*)0);ZRutsys(1,\"flags\",n);ZRutsys(2,(char*)0,(char*)0);}", "E_EQ0067"},
        {"call_entry", "CALL report (command = x)",
         kInit + "ZRutsys(0,\"report\",(char*)0);ZRutsys(1,\"command\",\"x\");ZRutsys(2,(char*)0,(char*)0);}", "E_EQ0505",
         EQ_FIPSWARN},
        {"enddata", "ENDDATA", "ZRLQled_LoEndData();}", ""},
        {"enddata_entry", "ENDDATA", "ZRLQled_LoEndData();}", "E_EQ0505", EQ_FIPSWARN},
        {"dbevent", "GET DBEVENT", kInit + "ZRLQesEvStat(0,0);}", ""},
        {"dbevent_wait", "GET DBEVENT WITH WAIT", kInit + "ZRLQesEvStat(0,-1);}", ""},
        {"dbevent_nowait", "GET DBEVENT WITH NoWait", kInit + "ZRLQesEvStat(0,0);}", ""},
        {"dbevent_wait_seconds", "GET DBEVENT WITH WAIT = 30", kInit + "ZRLQesEvStat(0,30);}", ""},
        {"dbevent_wait_variable", "GET DBEVENT WITH WAIT = :n", kInit + "ZRLQesEvStat(0,n);}", ""},
        {"dbevent_wait_float", "GET DBEVENT WITH WAIT = :f", kInit + "ZRLQesEvStat(0,0);}", "E_EQ0061"},
        {"dbevent_timeout", "GET DBEVENT WITH TIMEOUT", kInit + "ZRLQesEvStat(0,0);}", "E_EQ0069"},
        {"dbevent_timeout_seconds", "GET DBEVENT WITH TIMEOUT = 5", kInit + "ZRLQesEvStat(0,5);}", "E_EQ0069"},
        {"dbevent_flags", "GET DBEVENT", kInit + "ZRLQesEvStat(0,0);}", "E_EQ0504 E_EQ0505", EQ_COREWARN | EQ_FIPSWARN},
        {"copy_sqlerror", "COPY SQLERROR INTO :buf WITH 200", "ZReqiqio((short*)0,1,32,199,buf,\"errortext\");}", ""},
        {"copy_sqlerror_length_variable", "COPY SQLERROR INTO :buf WITH :n",
         "ZReqiqio((short*)0,1,32,199,buf,\"errortext\");}", ""},
        {"copy_sqlerror_without_into", "COPY SQLERROR :buf", "ZReqiqio((short*)0,1,32,199,buf,\"errortext\");}",
         "E_EQ0070"},
        {"copy_sqlerror_integer", "COPY SQLERROR INTO :n", "ZReqiqio((short*)0,1,30,4,&n,\"errortext\");}", "E_EQ0067"},
        {"copy_sqlerror_flags", "COPY SQLERROR INTO :buf", "ZReqiqio((short*)0,1,32,199,buf,\"errortext\");}",
         "E_EQ0504 E_EQ0505", EQ_COREWARN | EQ_FIPSWARN},
        {"printf", "ZRPRINTF ('%d rows', :n)", printf_call("\"%drows\",n") + "}", ""},
        {"printf_constants", "ZRPRINTF ('%s %d %d', :t, -4, 7)", printf_call("\"%s%d%d\",t,-4,7") + "}", ""},
        {"printf_undeclared", "ZRPRINTF ('%d', :count)", printf_call("\"%d\",count") + "}", "E_EQ0502"},
    };
    return rows;
}

class RuntimeStatementRows : public ParserRuntimeStatements, public ::testing::WithParamInterface<BlockRow> {};

// The declarations are passed along so that the host variables in the rows are known, which leaves
// printf_undeclared as the one row that names an undeclared one.
TEST_P(RuntimeStatementRows, WriteTheirCalls) { esqltest::expect_block_row(kDeclarations, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Rows, RuntimeStatementRows, ::testing::ValuesIn(runtime_rows()),
                         esqltest::row_label<BlockRow>);

// CALL and GET DBEVENT end with the WHENEVER tests, GET DBEVENT in the
// event form that leaves out the DBEVENT test (the statement itself reads
// the event); COPY SQLERROR, the printf statement and ENDDATA have none.
TEST_F(ParserRuntimeStatements, TheTestsAtTheirEnds)
{
    // The WHENEVER settings stand before the statements because they act on what follows them.
    // With both SQLERROR and DBEVENT set, a statement that had the full tests would show both, so
    // a missing part is visible.
    const Parsed parsed = parse_text("EXEC SQL INCLUDE SQLCA;\n" + kDeclarations +
                                     "int myfunc();\n"
                                     "EXEC SQL WHENEVER SQLERROR STOP;\n"
                                     "EXEC SQL WHENEVER DBEVENT CALL myfunc;\n"
                                     "EXEC SQL CALL system (command = 'ls');\n"
                                     "EXEC SQL GET DBEVENT WITH WAIT;\n"
                                     "EXEC SQL COPY SQLERROR INTO :buf;\n"
                                     "EXEC SQL ZRPRINTF ('%d', :n);\n"
                                     "EXEC SQL ENDDATA;\n");
    const std::string code = compact(parsed.code);
    // For an event, sqlcode 710, the generated code first fetches the event with ZRLQesEvStat(1,0)
    // and then calls the user's function; the second closing brace ends the statement's block.
    const std::string all_tests = "if(sqlca.sqlcode<0)ZRsqStop(&sqlca);elseif(sqlca.sqlcode==710){"
                                  "ZRLQesEvStat(1,0);myfunc();}}";
    EXPECT_NE(code.find("ZRutsys(2,(char*)0,(char*)0);" + all_tests), std::string::npos) << parsed.code;
    // The closing brace directly after the STOP test is what proves that the event test was left
    // out.
    EXPECT_NE(code.find("ZRLQesEvStat(0,-1);if(sqlca.sqlcode<0)ZRsqStop(&sqlca);}"), std::string::npos)
        << parsed.code;
    // Here the brace follows the call itself, so COPY SQLERROR has no tests at all.
    EXPECT_NE(code.find("\"errortext\");}"), std::string::npos) << parsed.code;
    // Five statements, two STOP tests: those of CALL and GET DBEVENT.
    EXPECT_EQ(esqltest::count_of(code, "ZRsqStop(&sqlca);"), 2) << parsed.code;
    // The event form is for one statement only.
    const Parsed next = parse_text("EXEC SQL INCLUDE SQLCA;\nint myfunc();\n"
                                   "EXEC SQL WHENEVER DBEVENT CALL myfunc;\n"
                                   "EXEC SQL GET DBEVENT;\nEXEC SQL CALL system (command = 'ls');\n");
    // The one event test belongs to the CALL. A count of 0 would mean that the shortened form had
    // carried over from GET DBEVENT, and 2 that GET DBEVENT had been given the full form.
    EXPECT_EQ(esqltest::count_of(compact(next.code), "ZRLQesEvStat(1,0);myfunc();"), 1) << next.code;
}

// A word after COPY other than SQLERROR is reported and makes the
// statement a syntax error, recovered at its terminator.
TEST_F(ParserRuntimeStatements, CopyOfSomethingElse)
{
    // The word is only one letter longer than SQLERROR, so a comparison by prefix would accept it.
    // The ENDDATA after it shows whether parsing resumes at the next statement.
    const Parsed parsed = parse_text(kDeclarations + "EXEC SQL COPY sqlerrors INTO :buf;\n"
                                                     "EXEC SQL ENDDATA;\n");
    EXPECT_EQ(message_codes(parsed.out), "E_EQ0070");
    // The message names TABLE, the other word that can follow COPY.
    EXPECT_TRUE(esqltest::mentions(parsed.out, "TABLE")) << parsed.out;
    // No part of the COPY SQLERROR call may be written for the rejected statement.
    EXPECT_EQ(parsed.code.find("ZReqiqio"), std::string::npos) << parsed.code;
    // The last block is that of ENDDATA, complete and undisturbed by the error before it.
    EXPECT_EQ(last_block(parsed), "ZRLQled_LoEndData();}") << parsed.code;
}

}  // namespace
