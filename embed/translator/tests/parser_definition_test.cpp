// The definition statements sent to the server as text (CREATE TABLE with
// its columns, constraints, location, session and WITH forms; DROP), the
// flags both standards options raise for them and for their names, the
// user functions, and the declarations that write no code (DECLARE TABLE,
// DECLARE STATEMENT, WHENEVER) with the WHENEVER tests they set up.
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

// The texts of the ZRwritio calls in `code`, their literals joined where
// the writer continued them on the next line.
std::vector<std::string> written(const std::string &code)
{
    std::vector<std::string> texts;
    // Only calls beginning with exactly these arguments are collected, and the next quote after
    // them opens the text. A change to the leading arguments in the writer makes the result empty,
    // so the comparisons fail.
    const std::string call = "ZRwritio(0,(short *)0,1,32,0,";
    for (std::size_t at = code.find(call); at != std::string::npos; at = code.find(call, at + 1)) {
        std::size_t i = code.find('"', at + call.size());
        std::string text;
        for (++i; i < code.size() && code[i] != '"'; ++i) {
            // A backslash at the end of a line continues the literal and is not part of the text.
            // This step moves to the newline and the loop's own increment passes it, so the halves
            // join without a gap.
            if (code[i] == '\\' && code[i + 1] == '\n') {
                ++i;
                continue;
            }
            // For other escapes the backslash is copied first and the character after it next, so
            // an escaped quote does not end the loop. The text keeps its C spelling: a delimited
            // name comes back with a backslash before each quote, as the rows expect it.
            if (code[i] == '\\')
                text += code[i++];
            text += code[i];
        }
        // One entry for each call, in order of appearance. Pieces of one statement are not joined
        // here, so callers can check how many calls were written.
        texts.push_back(text);
    }
    return texts;
}

// parse_text works on global translator state, which is cleared after each test so that flags and
// WHENEVER settings cannot reach the next one.
class ParserDefinition : public ::testing::Test {
protected:
    void TearDown() override { esqltest::reset_state(); }
};

// One statement and what it must produce. The same row checks the text sent and the messages,
// because a statement that is reported is still expected to be sent.
struct TextRow {
    const char *label;
    // Without the EXEC SQL prefix and the closing semicolon, which the test adds.
    std::string statement;
    std::string query;   // the text sent, as written in the C literal
    // Compared as one string, so the order of the messages counts as well as their number: two
    // offending names give "E_EQ0515 E_EQ0515".
    std::string codes;
    uint32_t flags = 0;
};

void PrintTo(const TextRow &row, std::ostream *os) { *os << row.label; }

// With this option each CREATE TABLE row begins with E_EQ050A E_EQ0505 for the statement itself,
// followed by the codes for its clauses, types and names.
constexpr uint32_t kEntry = EQ_FIPSWARN;
// This option alone reports single clauses with E_EQ0504 and leaves a plain CREATE TABLE
// unreported.
constexpr uint32_t kOpen = EQ_COREWARN;

const std::vector<TextRow> &text_rows()
{
    // Keywords are sent in lower case while names keep their case, and blanks are normalized: none
    // before an opening parenthesis and none after a closing one, hence "char(3)default". Wrong
    // words are handled in two ways: "with system" is reported and sent as system_maintained,
    // whereas the bad direction "upward" is reported and sent as written.
    static const std::vector<TextRow> rows = {
        {"create_table", "CREATE TABLE t (a integer not null, b varchar(20), primary key (a))",
         "create table t(a integer not null, b varchar(20), primary key(a))", ""},
        {"names_as_written", "Create Table T (Col Integer Not Null)", "create table T(Col Integer not null)", ""},
        {"owner", "CREATE TABLE o.t (a decimal(10, 2))", "create table o.t(a decimal(10, 2))", ""},
        {"dollar_owner", "CREATE TABLE $dba.t (a integer)", "create table $dba.t(a integer)", ""},
        {"unknown_dollar_owner", "CREATE TABLE $me.t (a integer)", "create table $me.t(a integer)", "E_EQ0066"},
        {"session_table", "CREATE TABLE session.t (a integer)", "create table session.t(a integer)", ""},
        {"location", "CREATE TABLE loc:t (a integer)", "create table loc:t(a integer)", ""},
        {"delimited", "CREATE TABLE \"My T\" (\"A\" integer)", "create table \\\"My T\\\"(\\\"A\\\" integer)", ""},
        {"constraints",
         "CREATE TABLE t (a integer, b integer, CONSTRAINT k UNIQUE (a, b), FOREIGN KEY (b) REFERENCES u (c))",
         "create table t(a integer, b integer, constraint k unique(a, b), foreign key(b)references u(c))", ""},
        {"column_constraints", "CREATE TABLE t (a integer unique references u, b integer constraint p primary key)",
         "create table t(a integer unique references u, b integer constraint p primary key)", ""},
        {"defaults",
         "CREATE TABLE t (a integer default -1, b char(3) default 'x', c char(8) default user, d integer with null)",
         "create table t(a integer default -1, b char(3)default 'x', c char(8)default user, d integer with null)", ""},
        {"quoted_default", "CREATE TABLE t (b char(9) default 'it''s \\ \"x\"')",
         "create table t(b char(9)default 'it''s \\\\ \\\"x\\\"')", ""},
        {"system_maintained", "CREATE TABLE t (k table_key with system_maintained, l object_key not system_maintained)",
         "create table t(k table_key with system_maintained, l object_key not system_maintained)", ""},
        {"misspelt_soft_word", "CREATE TABLE t (k table_key with system)", "create table t(k table_key with system_maintained)",
         "E_EQ0069"},
        {"with_options", "CREATE TABLE t (a integer) WITH journaling, location = (l1, l2), key = (a asc, b)",
         "create table t(a integer)with journaling, location=(l1, l2), key=(a asc, b)", ""},
        {"with_bad_direction", "CREATE TABLE t (a integer) WITH key = (a upward)",
         "create table t(a integer)with key=(a upward)", "E_EQ0126"},
        {"drop_table", "DROP TABLE t", "drop table t", ""},
        {"drop_names", "DROP t, o.u, session.v", "drop t, o.u, session.v", ""},
        {"drop_view", "DROP VIEW v", "drop view v", ""},
        {"drop_index_with", "DROP INDEX i WITH nolog", "drop index i with nolog", ""},
        // The flags of the standards options.
        {"flag_with_default", "CREATE TABLE t (c integer WITH DEFAULT)", "create table t(c integer with default)",
         "E_EQ050A E_EQ0505 E_EQ0506", kEntry},
        {"flag_with_default_open", "CREATE TABLE t (c integer WITH DEFAULT)", "create table t(c integer with default)",
         "E_EQ0504", kOpen},
        {"flag_other_type", "CREATE TABLE t (c date, d varchar(3))", "create table t(c date, d varchar(3))",
         "E_EQ050A E_EQ0505 E_EQ050C", kEntry},
        {"flag_type_replaces_options", "CREATE TABLE t (c date with default)", "create table t(c date with default)",
         "E_EQ050A E_EQ0505 E_EQ050C", kEntry},
        {"flag_table_key", "CREATE TABLE t (k table_key)", "create table t(k table_key)", "E_EQ050A E_EQ0505 E_EQ0504 E_EQ0506",
         kOpen | kEntry},
        {"flag_location", "CREATE TABLE l:t (a integer)", "create table l:t(a integer)", "E_EQ050A E_EQ0505 E_EQ0506", kEntry},
        {"flag_with", "CREATE TABLE t (a integer) WITH nojournaling", "create table t(a integer)with nojournaling",
         "E_EQ050A E_EQ0505 E_EQ0506", kEntry},
        {"flag_names", "CREATE TABLE t (_tmp integer, tmp_ integer, abcdefghijklmnopqrs integer, value integer, \"value\" integer)",
         "create table t(_tmp integer, tmp_ integer, abcdefghijklmnopqrs integer, value integer, \\\"value\\\" integer)",
         "E_EQ050A E_EQ0505 E_EQ0515 E_EQ0515 E_EQ0514 E_EQ0516", kEntry},
        {"flag_user_functions", "CREATE TABLE t (a char(8) default system_user, b char(8) default initial_user)",
         "create table t(a char(8)default system_user, b char(8)default initial_user)",
         "E_EQ050A E_EQ0505 E_EQ050F E_EQ050F E_EQ0510", kOpen | kEntry},
        {"flag_drop", "DROP t", "drop t", "E_EQ050A E_EQ0504 E_EQ0505", kOpen | kEntry},
        {"flag_drop_table", "DROP TABLE t", "drop table t", "E_EQ050A E_EQ0505", kOpen | kEntry},
        {"flag_drop_table_with", "DROP TABLE t WITH x", "drop table t with x", "E_EQ050A E_EQ0505 E_EQ0504", kOpen | kEntry},
    };
    return rows;
}

class TextStatements : public ParserDefinition, public ::testing::WithParamInterface<TextRow> {};

// Each is sent as one piece between the statement's start and its sync-up.
TEST_P(TextStatements, SendTheirText)
{
    // The row's options apply to the whole source, so the INCLUDE line placed in front is parsed
    // under them too and must add no message of its own.
    const TextRow &row = GetParam();
    const Parsed parsed = parse_text("EXEC SQL INCLUDE SQLCA;\nEXEC SQL " + row.statement + ";\n", row.flags);
    // Comparing with a vector of one element also fails when the statement is split over several
    // calls or sent twice.
    EXPECT_EQ(written(parsed.code), std::vector<std::string>{row.query}) << parsed.code;
    const std::string code = compact(parsed.code);
    // The INCLUDE SQLCA line is what makes the address of sqlca the expected argument here. Blanks
    // are removed first, so the layout of the generated block does not matter.
    EXPECT_NE(code.find("{ZRsqInit(&sqlca);ZRwritio("), std::string::npos) << parsed.code;
    // The sync-up must come directly after the end of the literal, and the block must close right
    // behind it.
    EXPECT_NE(code.find("\");ZRsyncup((char*)0,0);}"), std::string::npos) << parsed.code;
    EXPECT_EQ(message_codes(parsed.out), row.codes) << parsed.out;
}

INSTANTIATE_TEST_SUITE_P(Rows, TextStatements, ::testing::ValuesIn(text_rows()),
                         esqltest::row_label<TextRow>);

TEST_F(ParserDefinition, FlaggingNeverChangesTheCode)
{
    // Chosen to touch many checks at once: a name with a leading underscore, a table_key type with
    // a default, a date column, a WITH clause and a DROP without TABLE, followed by statements
    // that are not definitions.
    const std::string source = "EXEC SQL CREATE TABLE t (_c table_key with default, d date) WITH x;\nEXEC SQL DROP t;\n"
                               "EXEC SQL CONNECT db;\nEXEC SQL ROLLBACK TO s;\n";
    const Parsed plain = parse_text(source);
    const Parsed flagged = parse_text(source, EQ_FIPSWARN | EQ_COREWARN);
    EXPECT_EQ(plain.out, "");
    // Without this the comparison of the code could pass simply because nothing had been flagged.
    EXPECT_NE(flagged.out, "");
    EXPECT_EQ(plain.code, flagged.code);
}

TEST_F(ParserDefinition, TheFlagsNameTheClauses)
{
    // The rows above compare codes only; here the wording is checked, so that a message names the
    // right statement and clause. The first parse uses the entry-level option and the second the
    // open SQL one, since each has its own text.
    const Parsed parsed = parse_text("EXEC SQL CREATE TABLE t (c integer WITH DEFAULT);\n", EQ_FIPSWARN);
    EXPECT_TRUE(esqltest::mentions(parsed.out, "E_EQ0505 The statement 'CREATE TABLE' is not entry-level SQL92.")) << parsed.out;
    EXPECT_TRUE(esqltest::mentions(parsed.out, "E_EQ0506 The clause 'WITH DEFAULT' of CREATE TABLE")) << parsed.out;
    const Parsed open = parse_text("EXEC SQL DROP TABLE t WITH x;\n", EQ_COREWARN);
    EXPECT_TRUE(esqltest::mentions(open.out, "'DROP TABLE table_name_list' is not in the open SQL subset.")) << open.out;
}

// A string whose quoting passes 300 characters is reported and still sent
// whole, in pieces.
TEST_F(ParserDefinition, ALongQuotedStringIsReportedAndSentWhole)
{
    std::string quotes;
    // Makes 160 doubled quotes, 320 characters in all, which is past the limit of 300.
    for (int i = 0; i < 160; ++i)
        quotes += "''";
    // The cut at 200 falls between two pairs, since every pair takes two characters. The backslash
    // and newline put there continue the string in the source and must not appear in the text
    // sent.
    const std::string source = "EXEC SQL CREATE TABLE t (a char(400) default '" + quotes.substr(0, 200) + "\\\n" +
                               quotes.substr(200) + "');\n";
    const Parsed parsed = parse_text(source);
    EXPECT_EQ(message_codes(parsed.out), "E_EQ0215") << parsed.out;
    std::string whole;
    // The pieces are simply appended, so the test does not depend on where the writer cuts the
    // text, only on nothing being lost, repeated or reordered.
    for (const std::string &piece : written(parsed.code))
        whole += piece;
    EXPECT_EQ(whole, "create table t(a char(400)default '" + quotes + "')");
}

TEST_F(ParserDefinition, DeclarationsWriteNoCode)
{
    // The cases include faulty and flagged statements, because messages must not cause any code to
    // be written either.
    const struct {
        const char *statement;
        const char *codes;
        uint32_t flags;
    } cases[] = {
        {"DECLARE t TABLE (a integer not null)", "", 0},
        {"DECLARE o.t TABLE (a integer not null with default, b char(10), c integer not system_maintained)", "", 0},
        {"DECLARE t TABLE (a integer with default)", "E_EQ0504 E_EQ0505", EQ_COREWARN | EQ_FIPSWARN},
        {"DECLARE t TABLE (a integer with sys)", "E_EQ0069", 0},
        {"DECLARE s1, o.s2 STATEMENT", "", 0},
        {"DECLARE s1 STATEMENT", "E_EQ0505", EQ_FIPSWARN},
        {"DECLARE s1 STATEMNT", "E_EQ0069", 0},
        {"WHENEVER SQLERROR CONTINUE", "", 0},
    };
    for (const auto &c : cases) {
        // Host lines stand before and after the statement, so a lost or swallowed neighbour would
        // show in the exact comparison.
        const Parsed parsed = parse_text(std::string("int x;\nEXEC SQL ") + c.statement + ";\nint y;\n", c.flags);
        EXPECT_EQ(parsed.code, "int x;\n  /* # line 3 \"prog.sc\" */\t/* host code */\nint y;\n") << c.statement;
        EXPECT_EQ(message_codes(parsed.out), c.codes) << c.statement << "\n" << parsed.out;
    }
    const Parsed soft = parse_text("EXEC SQL DECLARE t TABLE (a integer with sys);\n");
    EXPECT_TRUE(esqltest::mentions(soft.out, "E_EQ0069 The word 'sys' of  should be SYSTEM_MAINTAINED.")) << soft.out;
}

TEST_F(ParserDefinition, WheneverSettingsEndTheStatementsThatFollow)
{
    // NOT FOUND is set after SQLERROR, but its test is expected first. The order in the generated
    // code is therefore not the order of the WHENEVER statements, and the second test hangs on an
    // else.
    const Parsed parsed = parse_text("EXEC SQL INCLUDE SQLCA;\nEXEC SQL WHENEVER SQLERROR STOP;\n"
                                     "EXEC SQL WHENEVER NOT FOUND GOTO done;\nEXEC SQL COMMIT;\n");
    // Searched in the raw output, so the indentation and the blank after each condition are part
    // of what is checked.
    EXPECT_NE(parsed.code.find("    ZRxact(3);\n"
                               "    if (sqlca.sqlcode == 100) \n"
                               "      goto done;\n"
                               "    else if (sqlca.sqlcode < 0) \n"
                               "      ZRsqStop(&sqlca);\n  }\n"),
              std::string::npos)
        << parsed.code;
    EXPECT_EQ(parsed.out, "");
}

TEST_F(ParserDefinition, WheneverActionsAndConditions)
{
    const struct {
        const char *whenever;
        // A lone closing brace means that no test was set up: the block ends directly after the
        // call.
        const char *test;   // compacted
        const char *codes;
    } cases[] = {
        {"WHENEVER SQLERROR GO TO :failed", "if(sqlca.sqlcode<0)gotofailed;", ""},
        {"WHENEVER SQLWARNING GOTO 'warned'", "if(sqlca.sqlwarn.sqlwarn0=='W')gotowarned;", ""},
        {"WHENEVER SQLERROR CALL SqlPrint", "if(sqlca.sqlcode<0)ZRsqPrint(&sqlca);", ""},
        {"WHENEVER SQLMESSAGE CALL shown", "if(sqlca.sqlcode==700)shown();", ""},
        {"WHENEVER DBEVENT CALL h", "if(sqlca.sqlcode==710){ZRLQesEvStat(1,0);h();}", ""},
        {"WHENEVER NOT FOUND STOP", "}", "E_EQ0131"},
        {"WHENEVER SQLOOPS STOP", "}", "E_EQ0130"},
    };
    for (const auto &c : cases) {
        const Parsed parsed = parse_text(std::string("EXEC SQL INCLUDE SQLCA;\nEXEC SQL ") + c.whenever + ";\nEXEC SQL COMMIT;\n");
        // The test is joined to the call before searching, so it has to follow the COMMIT
        // immediately.
        EXPECT_NE(compact(parsed.code).find(std::string("ZRxact(3);") + c.test), std::string::npos)
            << c.whenever << "\n" << parsed.code;
        EXPECT_EQ(message_codes(parsed.out), c.codes) << c.whenever;
    }
    // Two WHENEVER statements without an included SQLCA give a single E_EQ0128, so the message is
    // not repeated for the second one.
    const Parsed without = parse_text("EXEC SQL WHENEVER SQLERROR STOP;\nEXEC SQL WHENEVER SQLWARNING STOP;\n");
    EXPECT_EQ(message_codes(without.out), "E_EQ0128");
}

}  // namespace
