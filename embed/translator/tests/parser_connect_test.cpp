// CONNECT and DISCONNECT: the connect arguments kept in one group while
// the connection name, session number and user calls use their own, the
// flags and values passed to ZRsqConnect, the WITH options as ZRsqParms
// calls with the highdxid and lowdxid rules, the value forms and their
// errors, and the session selections of DISCONNECT.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "esq_state.h"
#include "parser_support.h"
#include "scan_support.h"
#include "test_support.h"

namespace {

using esqltest::compact;
using esqltest::message_codes;
using esqltest::parse_text;
using esqltest::Parsed;

// Translates CONNECT and DISCONNECT statements and compares the run-time calls written for them,
// and the message codes, with a table. Each row runs behind these declarations, which give :db,
// :conn, :n and :f the types that the value checks depend on. Expected calls are compacted text,
// and connect_call supplies the padding that every ZRsqConnect needs. Two further tests parse
// whole programs, for the error tests after a statement and for the entry-level flagger. The
// parser works on global state, which the fixture resets after each test.
const char *const kDeclarations =
    "EXEC SQL BEGIN DECLARE SECTION;\n"
    "char db[33];\nchar conn[33];\nint n;\nfloat f;\n"
    "EXEC SQL END DECLARE SECTION;\n";

// ZRsqConnect with `arguments`, padded to its 15 arguments.
std::string connect_call(const std::string &arguments) { return esqltest::padded_call("ZRsqConnect", arguments, 15); }

class ParserConnect : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so declarations, flags and sessions of one test do not
    // reach the next.
    void TearDown() override { esqltest::reset_state(); }
};

struct ConnectRow {
    const char *label;
    std::string statement;
    std::string calls;   // the statement's calls after ZRsqInit, compacted
    // Empty when the statement must pass without a message. A code does not mean that the calls
    // are dropped: SESSION 1.5 reports E_EQ0059, yet ZRLQsidSessID(0) and the connect are still
    // written.
    std::string codes;
};

// Failure reports show the label in place of the whole row.
void PrintTo(const ConnectRow &row, std::ostream *os) { *os << row.label; }

// The table is built on the first call and lives until the program ends, so the reference stays
// valid. The rows fix an order: connection name, session number and user calls come before
// ZRsqConnect, whatever their values, while passwords and OPTIONS become arguments of ZRsqConnect
// itself, a named one as a flag followed by its value. Compacting removes blanks inside quotes as
// well, so "my db" is expected as mydb and 'a b' as ab.
const std::vector<ConnectRow> &connect_rows()
{
    // With a WITH clause, ZRsqMods(2) precedes the connect and one ZRsqParms per option follows
    // it. The first argument is 0 for the first option, 1 for later ones and 2 for the closing
    // call. An integer travels in the last argument beside 30, a text in the fourth beside 32.
    // highdxid and lowdxid must both be there, be integers and stand without other options: one
    // alone, a text value or a third option gives E_EQ0079, though the calls are written all the
    // same.
    static const std::vector<ConnectRow> rows = {
        {"plain", "CONNECT db", connect_call("0,\"db\""), ""},
        {"to", "CONNECT TO :db", connect_call("0,db"), ""},
        {"as", "CONNECT db AS 'c1'", "ZRLQcnConName(\"c1\");" + connect_call("0,\"db\""), ""},
        {"as_variable", "CONNECT db AS :conn", "ZRLQcnConName(conn);" + connect_call("0,\"db\""), ""},
        {"session", "CONNECT db SESSION 2", "ZRLQsidSessID(2);" + connect_call("0,\"db\""), ""},
        {"negative_session", "CONNECT db SESSION -2", "ZRLQsidSessID(-2);" + connect_call("0,\"db\""), ""},
        {"session_variable", "CONNECT db SESSION :n", "ZRLQsidSessID(n);" + connect_call("0,\"db\""), ""},
        {"session_decimal", "CONNECT db SESSION 1.5", "ZRLQsidSessID(0);" + connect_call("0,\"db\""), "E_EQ0059"},
        {"session_float_variable", "CONNECT db SESSION :f", "ZRLQsidSessID(0);" + connect_call("0,\"db\""),
         "E_EQ0061"},
        {"identified", "CONNECT db AS 'c1' SESSION 3 IDENTIFIED BY 'me'",
         "ZRLQcnConName(\"c1\");ZRLQsidSessID(3);ZRsqUser(\"me\");" + connect_call("0,\"db\""), ""},
        {"dbms_password", "CONNECT db DBMS_PASSWORD = 'pw'", connect_call("0,\"db\",\"-dbms_password\",\"pw\""), ""},
        {"remote", "CONNECT db REMOTE SYSTEM_USER = 'ru' REMOTE SYSTEM_PASSWORD = :conn",
         connect_call("0,\"db\",\"-remote_system_user\",\"ru\",\"-remote_system_password\",conn"), ""},
        {"options", "CONNECT db OPTIONS = '-l', :conn", connect_call("0,\"db\",\"-l\",conn"), ""},
        {"options_misspelt", "CONNECT db OPTION = '-l'", connect_call("0,\"db\",\"-l\""), "E_EQ0069"},
        {"delimited", "CONNECT \"my db\"", connect_call("0,\"\\\"mydb\\\"\""), ""},
        {"quotes_escaped", "CONNECT 'a\"b\\c'", connect_call("0,\"a\\\"b\\\\c\""), ""},
        {"integer_database", "CONNECT :n", connect_call("0,n"), "E_EQ0067"},
        {"with_both", "CONNECT db WITH highdxid = 5, lowdxid = :n",
         "ZRsqMods(2);" + connect_call("0,\"db\"") +
             "ZRsqParms(0,\"highdxid\",30,(char*)0,5);ZRsqParms(1,\"lowdxid\",30,(char*)0,n);"
             "ZRsqParms(2,(char*)0,0,(char*)0,0);",
         ""},
        {"with_high_alone", "CONNECT db WITH highdxid = 5",
         "ZRsqMods(2);" + connect_call("0,\"db\"") +
             "ZRsqParms(0,\"highdxid\",30,(char*)0,5);ZRsqParms(2,(char*)0,0,(char*)0,0);",
         "E_EQ0079"},
        {"with_text_dxid", "CONNECT db WITH lowdxid = 'x', highdxid = 1",
         "ZRsqMods(2);" + connect_call("0,\"db\"") +
             "ZRsqParms(0,\"lowdxid\",32,\"x\",0);ZRsqParms(1,\"highdxid\",30,(char*)0,1);"
             "ZRsqParms(2,(char*)0,0,(char*)0,0);",
         "E_EQ0079"},
        {"with_after_both", "CONNECT db WITH highdxid = 1, lowdxid = 2, other = 3",
         "ZRsqMods(2);" + connect_call("0,\"db\"") +
             "ZRsqParms(0,\"highdxid\",30,(char*)0,1);ZRsqParms(1,\"lowdxid\",30,(char*)0,2);"
             "ZRsqParms(1,\"other\",30,(char*)0,3);ZRsqParms(2,(char*)0,0,(char*)0,0);",
         "E_EQ0079"},
        {"with_text_values", "CONNECT db WITH name = value, place = 'a b', dir = :conn",
         "ZRsqMods(2);" + connect_call("0,\"db\"") +
             "ZRsqParms(0,\"name\",32,\"value\",0);ZRsqParms(1,\"place\",32,\"ab\",0);"
             "ZRsqParms(1,\"dir\",32,conn,0);ZRsqParms(2,(char*)0,0,(char*)0,0);",
         ""},
        {"with_float_variable", "CONNECT db WITH size = :f",
         "ZRsqMods(2);" + connect_call("0,\"db\"") + "ZRsqParms(0,\"size\",32,f,0);ZRsqParms(2,(char*)0,0,(char*)0,0);",
         "E_EQ0060"},
        {"with_lone_variable", "CONNECT db WITH :conn",
         "ZRsqMods(2);" + connect_call("0,\"db\"") + "ZRsqParms(0,conn,32,(char*)0,0);ZRsqParms(2,(char*)0,0,(char*)0,0);",
         ""},
        {"disconnect", "DISCONNECT", "ZRsqDisconnect();", ""},
        {"disconnect_current", "DISCONNECT CURRENT", "ZRsqDisconnect();", ""},
        {"disconnect_all", "DISCONNECT ALL", "ZRLQsidSessID(-99);ZRsqDisconnect();", ""},
        {"disconnect_session", "DISCONNECT SESSION 3", "ZRLQsidSessID(3);ZRsqDisconnect();", ""},
        {"disconnect_name", "DISCONNECT 'c1'", "ZRLQcnConName(\"c1\");ZRsqDisconnect();", ""},
        {"disconnect_variable", "DISCONNECT :conn", "ZRLQcnConName(conn);ZRsqDisconnect();", ""},
    };
    return rows;
}

// Adds only the parameter interface, because ParserConnect already derives from ::testing::Test;
// TestWithParam would bring in a second Test base.
class ConnectStatements : public ParserConnect, public ::testing::WithParamInterface<ConnectRow> {};

TEST_P(ConnectStatements, WriteTheirCalls)
{
    const ConnectRow &row = GetParam();
    esqltest::expect_calls_after_init(kDeclarations, row.statement, row.calls, row.codes);
}

// googletest needs the names made by the last argument to be unique within the suite, so a new row
// needs a label of its own.
INSTANTIATE_TEST_SUITE_P(Rows, ConnectStatements, ::testing::ValuesIn(connect_rows()),
                         esqltest::row_label<ConnectRow>);

TEST_F(ParserConnect, TheStatementsEndWithTheWheneverTests)
{
    // SQLCA has to be included for the generated test to have a sqlca to look at, and WHENEVER has
    // to come before the statements it governs.
    const Parsed parsed = parse_text("EXEC SQL INCLUDE SQLCA;\nEXEC SQL WHENEVER SQLERROR STOP;\n"
                                     "EXEC SQL CONNECT db;\nEXEC SQL DISCONNECT;\n");
    const std::string code = compact(parsed.code);
    // Joining the call and the test in one search text proves that nothing stands between them,
    // and the final brace that the test is inside the statement's block.
    EXPECT_NE(code.find(connect_call("0,\"db\"") + "if(sqlca.sqlcode<0)ZRsqStop(&sqlca);}"), std::string::npos)
        << parsed.code;
    EXPECT_NE(code.find("ZRsqDisconnect();if(sqlca.sqlcode<0)ZRsqStop(&sqlca);}"), std::string::npos) << parsed.code;
    EXPECT_EQ(parsed.out, "");
}

TEST_F(ParserConnect, TheEntryLevelFlaggerNamesBothStatements)
{
    // EQ_FIPSWARN turns the flagger on; the "plain" and "disconnect" rows hold the same statements
    // and expect no message.
    const Parsed parsed = parse_text("EXEC SQL CONNECT db;\nEXEC SQL DISCONNECT;\n", EQ_FIPSWARN);
    // One code for each statement, so neither is flagged twice; the two checks below tell which
    // message belongs to which statement.
    EXPECT_EQ(message_codes(parsed.out), "E_EQ050A E_EQ050A");
    EXPECT_TRUE(esqltest::mentions(parsed.out, "E_EQ050A CONNECT relies on the SQLCA")) << parsed.out;
    EXPECT_TRUE(esqltest::mentions(parsed.out, "E_EQ050A DISCONNECT relies on the SQLCA")) << parsed.out;
}

}  // namespace
