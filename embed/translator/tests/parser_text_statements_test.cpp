// The administration statements sent to the server as text: groups,
// grants, SET, views, indexes and database events, their soft keywords and
// standards flags, host values that travel as values and never inside the
// text, and HELP and PRINT, refused but still written.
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

constexpr uint32_t kEntry = EQ_FIPSWARN;
constexpr uint32_t kOpen = EQ_COREWARN;

const std::string kDeclarations =
    "EXEC SQL INCLUDE SQLCA;\n"
    "EXEC SQL BEGIN DECLARE SECTION;\nchar u[20]; char txt[30]; int n; float f;\nEXEC SQL END DECLARE SECTION;\n";

class ParserTextStatements : public ::testing::Test {
protected:
    void TearDown() override { esqltest::reset_state(); }
};

struct TextRow {
    const char *label;
    std::string statement;
    std::string code;    // the statement block, compacted
    std::string codes;   // the messages
    uint32_t flags = 0;
};

void PrintTo(const TextRow &row, std::ostream *os) { *os << row.label; }

std::string text_block(const std::string &text, const std::string &values = "")
{
    return "{ZRsqInit(&sqlca);ZRwritio(0,(short*)0,1,32,0,\"" + text + "\");" + values + "ZRsyncup((char*)0,0);}";
}

const std::vector<TextRow> &text_rows()
{
    static const std::vector<TextRow> rows = {
        {"alter_group_add", "ALTER GROUP g, h ADD users (a, b)", text_block("alter group g, h add users(a, b)"), ""},
        {"alter_group_misspelt", "ALTER GROUP g ADD usrs (a)", text_block("alter group g add users(a)"), "E_EQ0069"},
        {"alter_group_drop_all", "ALTER GROUP g DROP ALL", text_block("alter group g drop all"), ""},
        {"alter_group_flags", "ALTER GROUP g DROP ALL", text_block("alter group g drop all"),
         "E_EQ050A E_EQ0504 E_EQ0505", kOpen | kEntry},
        {"grant_all", "GRANT ALL ON t TO public", text_block("grant all on t to public"), ""},
        {"grant_all_entry", "GRANT ALL ON t TO public", text_block("grant all on t to public"), "E_EQ050A E_EQ0507", kEntry},
        {"grant_all_privileges", "GRANT ALL PRIVILEGES ON t TO public", text_block("grant all privileges on t to public"),
         "E_EQ050A", kEntry},
        {"grant_all_misspelt", "GRANT ALL foo ON t TO public", text_block("grant all privileges on t to public"),
         "E_EQ0069"},
        {"grant_open", "GRANT select ON TABLE t TO u1", text_block("grant select on table t to u1"), "E_EQ0504", kOpen},
        {"grant_clauses",
         "GRANT select, insert (a), execute, register, update excluding (b), references (c), lockmode 3 "
         "ON t, o.u TO a, b",
         text_block("grant select, insert(a), execute, register, update excluding(b), references(c), lockmode 3 on t,"
                    " o.u to a, b"),
         "E_EQ050A E_EQ0506 E_EQ0506 E_EQ0506 E_EQ0506 E_EQ0506 E_EQ0506", kEntry},
        {"grant_database", "GRANT access ON DATABASE d TO USER a", text_block("grant access on database d to user a"),
         "E_EQ050A E_EQ0506 E_EQ0506 E_EQ0506", kEntry},
        {"grant_group", "GRANT select ON t TO GROUP g WITH GRANT OPTION",
         text_block("grant select on t to group g with grant OPTION"), ""},
        {"grant_installation", "GRANT access ON CURRENT instalation TO public",
         text_block("grant access on current installation to public"), "E_EQ006A"},
        {"set_lockmode", "SET lockmode session WHERE readlock = nolock",
         text_block("set lockmode session where readlock=nolock"), ""},
        {"set_lockmode_open", "SET lockmode ON t WHERE level = table", text_block("set lockmode on t where level=table"),
         "E_EQ0504", kOpen},
        {"set_autocommit_open", "SET autocommit on", text_block("set autocommit on"), "", kOpen},
        {"set_entry", "SET autocommit off", text_block("set autocommit off"), "E_EQ050A E_EQ0505", kEntry},
        {"set_group", "SET GROUP g", text_block("set group g"), "E_EQ0504", kOpen},
        {"set_session", "SET SESSION WITH on_error = rollback", text_block("set session with on_error=rollback"),
         "E_EQ0504", kOpen},
        {"set_session_user", "SET SESSION AUTHORIZATION :u", text_block("set session authorization ",
                                                                        "ZRputdomio((short*)0,1,32,0,u);"), ""},
        {"set_option_integer", "SET lockmode session WHERE timeout = :n",
         text_block("set lockmode session where timeout=", "ZRputdomio((short*)0,1,30,4,&n);"), "E_EQ0064"},
        {"create_view", "CREATE VIEW v (a) AS SELECT a FROM t WHERE a > 1",
         text_block("create view v(a)as select a from t where a>1"), ""},
        {"create_view_flags", "CREATE VIEW v AS SELECT a FROM t", text_block("create view v as select a from t"),
         "E_EQ050A E_EQ0505", kOpen | kEntry},
        {"create_index", "CREATE UNIQUE INDEX i ON t (a asc, b) WITH structure = btree",
         text_block("create unique index i on t(a asc, b)with structure=btree"), ""},
        {"create_index_direction", "CREATE INDEX i ON t (a upward)", text_block("create index i on t(a upward)"),
         "E_EQ0126"},
        {"raise_text", "RAISE DBEVENT e 'done'", text_block("raise dbevent e 'done'"), ""},
        {"raise_host", "RAISE DBEVENT o.e :txt", text_block("raise dbevent o.e ", "ZRputdomio((short*)0,1,32,0,txt);"),
         ""},
        {"raise_float", "RAISE DBEVENT e :f", text_block("raise dbevent e ", "ZRputdomio((short*)0,1,31,4,&f);"),
         "E_EQ0060"},
        {"alarm_failure", "CREATE SECURITY_ALARM a1 ON TABLE t IF failure WHEN select, update BY ann",
         text_block("create security_alarm a1 on table t if failure when select, update by ann"), ""},
        {"alarm_other_word", "CREATE SECURITY_ALARM ON t IF failure, win RAISE DBEVENT ev 'x'",
         text_block("create security_alarm on t if failure, success raise dbevent ev 'x'"), "E_EQ0069"},
        {"alarm_entry", "CREATE SECURITY_ALARM ON DATABASE d", text_block("create security_alarm on database d"),
         "E_EQ050A E_EQ0505 E_EQ0506", kEntry},
        {"alarm_installation", "CREATE SECURITY_ALARM ON CURRENT instal IF success",
         text_block("create security_alarm on current installation if success"), "E_EQ006A"},
        {"create_user", "CREATE USER ann WITH privileges = (createdb)",
         text_block("create user ann with privileges=(createdb)"), "E_EQ0504", kOpen},
        {"create_location", "CREATE LOCATION loc WITH area = '/tmp', usage = (database)",
         text_block("create location loc with area='/tmp', usage=(database)"), ""},
        {"create_role", "CREATE ROLE r1, r2 WITH password = 'x'", text_block("create role r1, r2 with password='x'"),
         ""},
        {"create_group", "CREATE GROUP g1 WITH users = (ann)", text_block("create group g1 with users=(ann)"), ""},
        {"create_dbevent", "CREATE DBEVENT o.ev", text_block("create dbevent o.ev"), "E_EQ050A E_EQ0504 E_EQ0505",
         kOpen | kEntry},
        {"drop_profile", "DROP PROFILE p CASCADE", text_block("drop profile p cascade"), ""},
        {"drop_group", "DROP GROUP g1, g2", text_block("drop group g1, g2"), "E_EQ0504", kOpen},
        {"drop_dbevent_bare", "DROP DBEVENT", text_block("drop dbevent"), ""},
        {"drop_synonym", "DROP SYNONYM s1, o.s2", text_block("drop synonym s1, o.s2"), "", kOpen},
        {"comment_column", "COMMENT ON COLUMN t.c IS 'the c'", text_block("comment on column t.c is 'the c'"), ""},
        {"comment_table", "COMMENT ON TABLE o.t IS 'a table'", text_block("comment on table o.t is 'a table'"), ""},
        {"relocate", "RELOCATE db TO loc2", text_block("relocate db to loc2"), ""},
        {"help", "HELP x", text_block("help x"), "E_EQ0076"},
        {"print", "PRINT a b", text_block("print a b"), "E_EQ0076"},
    };
    return rows;
}

class TextStatementRows : public ParserTextStatements, public ::testing::WithParamInterface<TextRow> {};

// Each row: the statement block written and the messages, with the options.
TEST_P(TextStatementRows, WriteTheirBlock)
{
    const TextRow &row = GetParam();
    const Parsed parsed = parse_text(kDeclarations + "EXEC SQL " + row.statement + ";\n", row.flags);
    EXPECT_NE(compact(parsed.code).find(compact(row.code)), std::string::npos) << parsed.code;
    EXPECT_EQ(message_codes(parsed.out), row.codes) << parsed.out;
}

INSTANTIATE_TEST_SUITE_P(Rows, TextStatementRows, ::testing::ValuesIn(text_rows()),
                         [](const ::testing::TestParamInfo<TextRow> &info) { return std::string(info.param.label); });

// A character host variable carrying hostile SQL goes as a value: its name
// never enters a ZRwritio piece, whatever it would hold at run time.
TEST_F(ParserTextStatements, HostTextIsNeverSplicedIntoTheQuery)
{
    const Parsed parsed = parse_text(kDeclarations + "EXEC SQL SET SESSION AUTHORIZATION :u;\n"
                                                     "EXEC SQL RAISE DBEVENT e :txt WITH now;\n");
    const std::string code = compact(parsed.code);
    EXPECT_EQ(code.find("ZRwritio(0,(short*)0,1,32,0,u)"), std::string::npos) << parsed.code;
    EXPECT_EQ(code.find("ZRwritio(0,(short*)0,1,32,0,txt)"), std::string::npos) << parsed.code;
    EXPECT_NE(code.find("\"raisedbevente\");ZRputdomio((short*)0,1,32,0,txt);"), std::string::npos) << parsed.code;
    EXPECT_EQ(message_codes(parsed.out), "");
}

// The body goes raw into the text with its nested block, its strings as
// written, tabs to the next multiple of eight and each line break (a form
// feed as two) as ZRputctrl(0); the name goes to the run time first.
TEST_F(ParserTextStatements, CreateProcedureCopiesItsBody)
{
    const Parsed parsed = parse_text("EXEC SQL INCLUDE SQLCA;\n"
                                     "EXEC SQL CREATE PROCEDURE p AS\nBEGIN\n\tINSERT INTO t VALUES ('it''s');\n"
                                     "  IF a > 1 THEN BEGIN\n\tx\t= 1;\f\n  END; ENDIF;\nEND;\n");
    const std::string code = compact(parsed.code);
    const std::string expected = compact(
        "{ZRsqInit(&sqlca);ZRLQpriProcInit(0,\"p\");ZRwritio(0,(short*)0,1,32,0,\"create procedure p AS\");"
        "ZRputctrl(0);ZRwritio(0,(short*)0,1,32,0,\"BEGIN\");ZRputctrl(0);");
    EXPECT_NE(code.find(expected), std::string::npos) << parsed.code;
    // Blanks count inside the literals, so these are checked with only the
    // literals' continuations joined.
    std::string joined = parsed.code;
    for (std::size_t at = joined.find("\\\n"); at != std::string::npos; at = joined.find("\\\n", at))
        joined.erase(at, 2);
    EXPECT_NE(joined.find("\"        INSERT INTO t VALUES ('it''s');\""), std::string::npos) << parsed.code;
    EXPECT_NE(joined.find("\"  IF a > 1 THEN BEGIN\""), std::string::npos) << parsed.code;
    EXPECT_NE(joined.find("\"        x       = 1;\");\n    ZRputctrl(0);\n    ZRputctrl(0);\n    ZRputctrl(0);"),
              std::string::npos)
        << parsed.code;
    EXPECT_NE(code.find("\"END;ENDIF;\");ZRputctrl(0);ZRwritio(0,(short*)0,1,32,0,\"END\");ZRsyncup((char*)0,0);}"),
              std::string::npos)
        << parsed.code;
    EXPECT_EQ(message_codes(parsed.out), "");
}

TEST_F(ParserTextStatements, ProcedureBodyAtEndOfInput)
{
    const Parsed parsed = parse_text("EXEC SQL CREATE PROCEDURE p AS BEGIN x;\n");
    EXPECT_EQ(message_codes(parsed.out).rfind("E_EQ0231", 0), 0u) << parsed.out;
}

TEST_F(ParserTextStatements, DropProcedureNamesTheFirst)
{
    const Parsed parsed = parse_text("EXEC SQL INCLUDE SQLCA;\nEXEC SQL DROP PROCEDURE p, o.q;\n", kOpen);
    EXPECT_NE(compact(parsed.code).find("{ZRsqInit(&sqlca);ZRLQpriProcInit(1,\"p\");ZRwritio(0,(short*)0,1,32,0,"
                                        "\"dropprocedurep,o.q\");ZRsyncup((char*)0,0);}"),
              std::string::npos)
        << parsed.code;
    EXPECT_EQ(message_codes(parsed.out), "E_EQ0504");
}

}  // namespace
