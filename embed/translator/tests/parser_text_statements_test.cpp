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

// The option whose messages the rows below expect as E_EQ0505, E_EQ0506, E_EQ0507 and E_EQ050A;
// kOpen brings E_EQ0504. With both set, a statement's E_EQ0504 comes before its E_EQ0505, as in
// alter_group_flags.
constexpr uint32_t kEntry = EQ_FIPSWARN;
constexpr uint32_t kOpen = EQ_COREWARN;

// INCLUDE SQLCA makes the blocks start with ZRsqInit(&sqlca), as text_block() expects, and adds
// one E_EQ050A of its own under kEntry. The variables cover the types the rows need: u and txt are
// character, n is an integer and f a float, and they show up in ZRputdomio calls with 32,0 and
// 30,4 and 31,4.
const std::string kDeclarations =
    "EXEC SQL INCLUDE SQLCA;\n"
    "EXEC SQL BEGIN DECLARE SECTION;\nchar u[20]; char txt[30]; int n; float f;\nEXEC SQL END DECLARE SECTION;\n";

// No SetUp() is needed because parse_text() resets the state before it parses. The reset
// afterwards keeps the last parse's symbols and flags from reaching a test that runs later in the
// same program.
class ParserTextStatements : public ::testing::Test {
protected:
    void TearDown() override { esqltest::reset_state(); }
};

// One statement with its expected output. The label is also the name of the test case, so it must
// be unique within the table and consist of letters, digits and underscores, as GoogleTest
// requires of parameter names.
struct TextRow {
    const char *label;
    // Written without EXEC SQL and without the closing ';', which expect_code_within() adds.
    std::string statement;
    // Blanks may be written for readability, since both sides are compacted before comparing; the
    // rows therefore prove the words, their order and their punctuation, not the spacing between
    // them.
    std::string code;    // the statement block, compacted
    // The codes for the whole parse, declarations included, in the order they are reported.
    // grant_all_entry lists E_EQ050A for the INCLUDE SQLCA of kDeclarations and then E_EQ0507 for
    // the GRANT itself; with PRIVILEGES written out, E_EQ050A alone remains.
    std::string codes;   // the messages
    // 0 leaves the standards options off, so a code in such a row is a complaint about the
    // statement itself, such as a misspelt word.
    uint32_t flags = 0;
};

// GoogleTest finds this by argument-dependent lookup and prints the label of a failing row;
// without it the struct would be shown as raw bytes.
void PrintTo(const TextRow &row, std::ostream *os) { *os << row.label; }

// Builds the block of a statement whose text starts with one literal. values holds whatever has to
// come between that literal and the closing ZRsyncup: the calls that pass host variables, and
// further ZRwritio pieces where the text goes on after one.
std::string text_block(const std::string &text, const std::string &values = "")
{
    // For raise_host, text is "raise dbevent o.e " and values is the ZRputdomio call for txt, so
    // the block runs ZRsqInit, ZRwritio, ZRputdomio, ZRsyncup. create_rule has y = :n in the
    // middle of its text, so its values holds the ZRputdomio for &n and a second ZRwritio that
    // resumes with ", z=f(1, 'a')".
    return "{ZRsqInit(&sqlca);ZRwritio(0,(short*)0,1,32,0,\"" + text + "\");" + values + "ZRsyncup((char*)0,0);}";
}

// A wrong soft keyword is reported and the right one goes into the text: ADD usrs (a) is sent as
// add users(a) with E_EQ0069, and GRANT's CURRENT instalation as current installation with
// E_EQ006A, a slip that REVOKE reports as E_EQ0069. E_EQ0126 differs: the direction upward is sent
// the way it was written. A row for a misspelt word needs the corrected word in code, not the one
// in statement.
const std::vector<TextRow> &text_rows()
{
    // The replacement is a fixed word and not the nearest match: REFERENCNG neww AS o is sent as
    // referencing old as o, and IF failure, win as if failure, success. The three slips in
    // create_rule_misspelt give three E_EQ0069. The float in raise_float is reported with E_EQ0060
    // and still passed with ZRputdomio. alter_audit_empty does not use text_block(), because its
    // text ends in the SYNTAX ERROR mark that recovery adds.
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
        {"help_all", "HELP ALL", text_block("help all"), "E_EQ0076"},
        {"help_integrity", "HELP INTEGRITY t1 t2", text_block("help integrity t1 t2"), "E_EQ0076"},
        {"help_permit", "HELP PERMIT t1", text_block("help permit t1"), "E_EQ0076"},
        {"help_view", "HELP VIEW v1", text_block("help view v1"), "E_EQ0076"},
        {"alter_user", "ALTER USER ann ADD privileges (createdb, trace) WITH default_group = g",
         text_block("alter user ann add privileges(createdb, trace)with default_group=g"), ""},
        {"alter_user_misspelt", "ALTER USER DROP privilege (trace)", text_block("alter user drop privileges(trace)"),
         "E_EQ0069"},
        {"alter_profile", "ALTER PROFILE p1 WITH noexpire_date", text_block("alter profile p1 with noexpire_date"), ""},
        {"alter_default_profile", "ALTER DEFAULT profile WITH expire_date = '1 week'",
         text_block("alter default profile with expire_date='1 week'"), ""},
        {"alter_default_misspelt", "ALTER DEFAULT profil DROP privileges (trace desc)",
         text_block("alter default profile drop privileges(trace desc)"), "E_EQ0069"},
        {"alter_role", "ALTER ROLE r1, r2 ADD privileges (auditor) WITH password = 'x'",
         text_block("alter role r1, r2 add privileges(auditor)with password='x'"), ""},
        {"alter_audit_resume", "ALTER SECURITY_AUDIT RESUME", text_block("alter security_audit resume"), ""},
        {"alter_audit_named", "ALTER SECURITY_AUDIT a1 WITH restart",
         text_block("alter security_audit a1 with restart"), ""},
        {"alter_audit_with", "ALTER SECURITY_AUDIT WITH audit_log = 'f'",
         text_block("alter security_audit with audit_log='f'"), ""},
        {"alter_audit_empty", "ALTER SECURITY_AUDIT",
         "ZRwritio(0,(short*)0,1,32,0,\"alter security_audit ...SYNTAX ERROR\");", "E_EQ0244"},
        {"alter_table_column", "ALTER TABLE t ADD c char(10) NOT NULL",
         text_block("alter table t add c char(10)not null"), ""},
        {"alter_table_constraint", "ALTER TABLE o.t ADD CONSTRAINT k PRIMARY KEY (a, b) WITH index = base",
         text_block("alter table o.t add constraint k primary key(a, b)with index=base"), ""},
        {"alter_table_check", "ALTER TABLE t ADD CHECK (a > 0)", text_block("alter table t add check(a>0)"), ""},
        {"alter_table_drop", "ALTER TABLE t DROP c CASCADE", text_block("alter table t drop c cascade"), ""},
        {"alter_table_drop_constraint", "ALTER TABLE t DROP CONSTRAINT k RESTRICT",
         text_block("alter table t drop constraint k restrict"), ""},
        {"create_domain", "CREATE DOMAIN d IS decimal(10, 2) NOT NULL WITH x = 1",
         text_block("create domain d is decimal(10, 2)not null with x=1"), ""},
        {"create_integrity", "CREATE INTEGRITY ON t x IS x.a > 0 AND x.b IS NOT NULL",
         text_block("create integrity on t x is x.a>0 and x.b is not null"), ""},
        {"create_link", "CREATE LINK o.l (a, b) WITH node = n1, database = d1",
         text_block("create link o.l(a, b)with node=n1, database=d1"), ""},
        {"create_permit", "CREATE PERMIT select, update ON t c (a, b) TO ann AT tty1 FROM 8:00 TO 17:30 ON mon TO fri "
                          "WHERE c.a > 0",
         text_block("create permit select, update on t c(a, b)to ann at tty1 from 8:00 to 17:30 on mon to fri where "
                    "c.a>0"),
         ""},
        {"create_permit_all", "CREATE PERMIT ALL OF t TO ALL", text_block("create permit all of t to all"), ""},
        {"create_permit_string", "CREATE PERMIT delete, insert TO o.t TO 'ann'",
         text_block("create permit delete, insert to o.t to 'ann'"), ""},
        {"create_permit_public", "CREATE PERMIT insert ON t TO PUBLIC",
         text_block("create permit insert on t to public"), ""},
        {"create_rule", "CREATE RULE r1 AFTER insert, update (a) ON t REFERENCING old AS o new AS n WHERE n.a > 1 "
                        "FOR EACH ROW EXECUTE PROCEDURE p (x = n.a, y = :n, z = f(1, 'a'), w = -2)",
         text_block("create rule r1 after insert, update(a)on t referencing old as o new as n where n.a>1 for each row "
                    "execute procedure p(x=n.a, y=",
                    "ZRputdomio((short*)0,1,30,4,&n);ZRwritio(0,(short*)0,1,32,0,\", z=f(1, 'a'), w= -2)\");"),
         ""},
        {"create_rule_at", "CREATE RULE o.r2 AT '10:00' REPEAT 'daily' FOR EACH STATEMENT EXECUTE PROCEDURE o.p",
         text_block("create rule o.r2 at '10:00' repeat 'daily' for each statement execute procedure o.p"), ""},
        {"create_rule_misspelt", "CREATE RULE r AFTR delete FROM t REFERENCNG neww AS o EXECUTE PROCEDURE p (a = u())",
         text_block("create rule r after delete from t referencing old as o execute procedure p(a=u())"),
         "E_EQ0069 E_EQ0069 E_EQ0069"},
        {"create_rule_float", "CREATE RULE r AFTER delete OF t EXECUTE PROCEDURE p (a = :f)",
         text_block("create rule r after delete of t execute procedure p(a=",
                    "ZRputdomio((short*)0,1,31,4,&f);ZRwritio(0,(short*)0,1,32,0,\")\");"),
         "E_EQ0060"},
        {"create_schema", "CREATE SCHEMA AUTHORIZATION ann CREATE TABLE t (a integer) CREATE VIEW v AS SELECT a FROM t "
                          "GRANT select ON t TO public",
         text_block("create schema authorization ann create table t(a integer)create view v as select a from t grant "
                    "select on t to public"),
         ""},
        {"create_schema_empty", "CREATE SCHEMA AUTHORIZATION ann", text_block("create schema authorization ann"), ""},
        {"create_synonym", "CREATE SYNONYM s FOR o.t", text_block("create synonym s for o.t"), ""},
        {"declare_temporary", "DECLARE GLOBAL TEMPORARY TABLE SESSION.tt (a integer NOT NULL) ON COMMIT PRESERVE ROWS "
                              "WITH norecovery",
         text_block("declare global temporary table session.tt(a integer not null)on commit preserve rows with "
                    "norecovery"),
         ""},
        {"declare_temporary_select", "DECLARE GLOBAL TEMPORARY TABLE SESSION.tt AS SELECT a FROM t ON COMMIT "
                                     "PRESERVE ROWS WITH norecovery",
         text_block("declare global temporary table session.tt as select a from t on commit preserve rows with "
                    "norecovery"),
         ""},
        {"disable_audit", "DISABLE SECURITY_AUDIT ALL", text_block("disable security_audit all"), ""},
        {"enable_audit", "ENABLE SECURITY_AUDIT alarm", text_block("enable security_audit alarm"), ""},
        {"drop_integrity", "DROP INTEGRITY ON t 1, 2", text_block("drop integrity on t 1, 2"), ""},
        {"drop_permit_kind", "DROP PERMIT ON dbevent o.e ALL", text_block("drop permit on dbevent o.e all"), ""},
        {"drop_permit_procedure", "DROP PERMIT ON PROCEDURE p 3", text_block("drop permit on procedure p 3"), ""},
        {"drop_link", "DROP LINK l1, l2", text_block("drop link l1, l2"), ""},
        {"drop_link_bare", "DROP LINK", text_block("drop link"), ""},
        {"drop_alarm", "DROP SECURITY_ALARM ON TABLE t ALL", text_block("drop security_alarm on table t all"), ""},
        {"drop_alarm_installation", "DROP SECURITY_ALARM ON CURRENT instal 1, a2",
         text_block("drop security_alarm on current installation 1, a2"), "E_EQ006A"},
        {"revoke", "REVOKE GRANT option FOR ALL ON TABLE t, u FROM a, b CASCADE",
         text_block("revoke grant option for all on table t, u from a, b cascade"), ""},
        {"revoke_misspelt", "REVOKE GRANT opton FOR select ON databse d FROM USER u",
         text_block("revoke grant option for select on database d from user u"), "E_EQ0069 E_EQ0069"},
        {"revoke_installation", "REVOKE ALL privilege ON CURRENT instal FROM PUBLIC RESTRICT",
         text_block("revoke all privileges on current installation from public restrict"), "E_EQ0069 E_EQ0069"},
        {"revoke_database", "REVOKE access ON DATABASE d1, d2 FROM GROUP g",
         text_block("revoke access on database d1, d2 from group g"), ""},
        {"modify", "MODIFY TABLE t TO btree UNIQUE ON a asc, b WITH fillfactor = 50",
         text_block("modify table t to btree unique on a asc, b with fillfactor=50"), ""},
        {"modify_relocate", "MODIFY t TO RELOCATE WITH oldlocation = (l1), newlocation = (l2)",
         text_block("modify t to relocate with oldlocation=(l1), newlocation=(l2)"), ""},
        {"modify_with", "MODIFY t WITH nopersistence", text_block("modify t with nopersistence"), ""},
        {"register_table", "REGISTER TABLE t (a integer IS 'c1', b char(10)) AS link FROM 'ds' WITH node = n1",
         text_block("register table t(a integer is 'c1', b char(10))as link from 'ds' with node=n1"), ""},
        {"register_index", "REGISTER UNIQUE INDEX i ON t (a, b desc) AS lnk FROM o.x",
         text_block("register unique index i on t(a, b desc)as link from o.x"), "E_EQ0069"},
        {"register_dbevent", "REGISTER DBEVENT o.e", text_block("register dbevent o.e"), ""},
        {"remove", "REMOVE TABLE o.t", text_block("remove table o.t"), ""},
        {"remove_dbevent", "REMOVE DBEVENT e", text_block("remove dbevent e"), ""},
        {"save", "SAVE t UNTIL dec 31 2027", text_block("save t until dec 31 2027"), ""},
        {"set_locations", "SET work locations add (l1, l2)", text_block("set work locations add(l1, l2)"), ""},
        {"set_locations_misspelt", "SET work locatons drop (l1)", text_block("set work locations drop(l1)"),
         "E_EQ0069"},
        {"set_locations_named", "SET work locations dbloc (l1)", text_block("set work locations dbloc(l1)"), ""},
        {"set_two_words", "SET trace point qe90 1 2", text_block("set trace point qe90 1 2"), ""},
        {"set_session_word", "SET autocommit session off", text_block("set autocommit session off"), ""},
        {"set_value_list", "SET lockmode session WHERE readlock = (a, b)",
         text_block("set lockmode session where readlock=(a, b)"), ""},
        {"set_group_session", "SET GROUP SESSION GROUP", text_block("set group session group"), ""},
        {"set_session_bare", "SET SESSION", text_block("set session"), ""},
        {"set_session_all",
         "SET SESSION AUTHORIZATION $dba ADD privileges (trace) WITH on_error = rollback transaction",
         text_block("set session authorization $dba add privileges(trace)with on_error=rollback transaction"), ""},
        {"set_session_function", "SET SESSION AUTHORIZATION SESSION_USER READ ONLY",
         text_block("set session authorization session_user read only"), ""},
    };
    return rows;
}

// Combines the fixture with WithParamInterface and not TestWithParam, because the fixture already
// derives from ::testing::Test and a second base of that type would be ambiguous.
class TextStatementRows : public ParserTextStatements, public ::testing::WithParamInterface<TextRow> {};

// Each row: the statement block written and the messages, with the options.
TEST_P(TextStatementRows, WriteTheirBlock)
{
    const TextRow &row = GetParam();
    // The block is searched for anywhere in the generated code, so what the declarations write in
    // front of it does not matter. The messages are compared as a whole, so an extra one fails the
    // row as surely as a missing one.
    esqltest::expect_code_within(kDeclarations, row.statement, row.code, row.codes, row.flags);
}

// row_label() gives the cases their names, so a row can be run alone, for example
// Rows/TextStatementRows.WriteTheirBlock/grant_all.
INSTANTIATE_TEST_SUITE_P(Rows, TextStatementRows, ::testing::ValuesIn(text_rows()),
                         esqltest::row_label<TextRow>);

// One statement parsed three times: without options, with kOpen and with kEntry. It is parsed
// without kDeclarations, so no E_EQ050A from INCLUDE SQLCA appears in entry, and the statement
// cannot use the host variables declared there.
struct FlagRow {
    const char *label;
    std::string statement;
    // An empty string means that the option must stay silent for this statement, not that the
    // check is skipped; create_synonym, for one, is flagged by entry alone.
    std::string open;            // the messages under -wopen
    std::string entry;           // the messages under -wsql=entry_sql92
    // Here, unlike in open and entry, an empty string does skip the check. The text goes with its
    // quotes, as the message prints them.
    std::string flagged = "";    // a text the flags must name, when the row chooses one
};

void PrintTo(const FlagRow &row, std::ostream *os) { *os << row.label; }

// The REGISTER rows fix which name is reported when several clauses could be flagged, with one
// message for the statement: object_key and table_key together name TABLE_KEY, object_key with a
// WITH DEFAULT column names OBJECT_KEY, and NOT SYSTEM_MAINTAINED alone names
// DEFAULT/SYSTEM_MAINTAINED. Plain columns are not flagged under the open option.
const std::vector<FlagRow> &flag_rows()
{
    // The reported name can differ from the words as written: ALTER DEFAULT PROFILE is flagged as
    // ALTER PROFILE and SET GROUP as SET [NO]GROUP, while SET Work keeps the spelling of the
    // source. drop_alarm is the row with two codes under one option, E_EQ0505 and E_EQ0506.
    static const std::vector<FlagRow> rows = {
        {"alter_profile", "ALTER PROFILE p WITH noexpire_date", "E_EQ0504", "E_EQ0505", "'ALTER PROFILE'"},
        {"alter_default_profile", "ALTER DEFAULT PROFILE WITH noexpire_date", "E_EQ0504", "E_EQ0505",
         "'ALTER PROFILE'"},
        {"alter_role", "ALTER ROLE r WITH nopassword", "E_EQ0504", "E_EQ0505"},
        {"alter_security_audit", "ALTER SECURITY_AUDIT STOP", "E_EQ0504", "E_EQ0505"},
        {"alter_table", "ALTER TABLE t DROP c", "E_EQ0504", "E_EQ0505"},
        {"alter_user", "ALTER USER WITH nogroup", "E_EQ0504", "E_EQ0505"},
        {"create_domain", "CREATE DOMAIN d IS integer", "E_EQ0504", "E_EQ0505"},
        {"create_integrity", "CREATE INTEGRITY ON t IS a > 0", "E_EQ0504", "E_EQ0505"},
        {"create_link", "CREATE LINK l", "E_EQ0504", "E_EQ0505"},
        {"create_permit", "CREATE PERMIT ALL ON t TO ALL", "E_EQ0504", "E_EQ0505"},
        {"create_rule", "CREATE RULE r AFTER delete FROM t EXECUTE PROCEDURE p", "E_EQ0504", "E_EQ0505"},
        // The elements are no statements of their own: only the schema is flagged.
        {"create_schema", "CREATE SCHEMA AUTHORIZATION a CREATE TABLE t (a integer) CREATE VIEW v AS SELECT a FROM t "
                          "GRANT select ON t TO public",
         "E_EQ0504", "", "'CREATE SCHEMA'"},
        {"create_synonym", "CREATE SYNONYM s FOR t", "", "E_EQ0505"},
        {"declare_temporary", "DECLARE GLOBAL TEMPORARY TABLE SESSION.t (a integer) ON COMMIT PRESERVE ROWS WITH "
                              "norecovery",
         "E_EQ0504", "E_EQ0505"},
        {"disable_audit", "DISABLE SECURITY_AUDIT USER", "E_EQ0504", "E_EQ0505"},
        {"enable_audit", "ENABLE SECURITY_AUDIT VIEW", "E_EQ0504", "E_EQ0505"},
        {"drop_integrity", "DROP INTEGRITY ON TABLE t ALL", "E_EQ0504", "E_EQ0505", "'DROP INTEGRITY'"},
        {"drop_permit", "DROP PERMIT ON t 1", "E_EQ0504", "E_EQ0505", "'DROP PERMIT'"},
        {"drop_link", "DROP LINK l", "E_EQ0504", "E_EQ0505"},
        {"drop_alarm", "DROP SECURITY_ALARM ON t ALL", "E_EQ0504", "E_EQ0505 E_EQ0506"},
        // REVOKE shares GRANT's privileges and grantees, not their clause flags.
        {"revoke", "REVOKE execute, lockmode 3 ON PROCEDURE p FROM GROUP g", "E_EQ0504", "E_EQ0505"},
        {"revoke_users", "REVOKE insert (a) ON t FROM a, b", "E_EQ0504", "E_EQ0505"},
        {"modify", "MODIFY t TO merge", "E_EQ0504", "E_EQ0505"},
        {"register", "REGISTER t AS link", "", "E_EQ0505", "'REGISTER'"},
        {"register_table_key", "REGISTER t (a object_key, b table_key) AS link", "E_EQ0504", "E_EQ0505",
         "'REGISTER ... TABLE_KEY'"},
        {"register_object_key", "REGISTER t (a object_key, b integer WITH DEFAULT) AS link", "E_EQ0504", "E_EQ0505",
         "'REGISTER ... OBJECT_KEY'"},
        {"register_default", "REGISTER t (a integer NOT SYSTEM_MAINTAINED) AS link", "E_EQ0504", "E_EQ0505",
         "'REGISTER ... DEFAULT/SYSTEM_MAINTAINED'"},
        {"register_plain_columns", "REGISTER t (a integer, b char(8)) AS link", "", "E_EQ0505"},
        {"register_index", "REGISTER INDEX i ON t AS link", "", "E_EQ0505", "'REGISTER INDEX'"},
        {"register_dbevent", "REGISTER DBEVENT e", "E_EQ0504", "E_EQ0505"},
        {"remove", "REMOVE VIEW v", "", "E_EQ0505"},
        {"remove_dbevent", "REMOVE DBEVENT e", "E_EQ0504", "E_EQ0505", "'REMOVE DBEVENT'"},
        {"save", "SAVE t", "E_EQ0504", "E_EQ0505"},
        {"set_locations", "SET Work locations add (l1)", "E_EQ0504", "E_EQ0505", "'SET Work'"},
        {"set_group_session", "SET GROUP SESSION GROUP", "E_EQ0504", "E_EQ0505", "'SET [NO]GROUP'"},
        {"set_session", "SET SESSION READ WRITE", "E_EQ0504", "E_EQ0505", "'SET SESSION'"},
        {"help_all", "HELP ALL", "E_EQ0076", "E_EQ0076"},
        {"help_view", "HELP VIEW v", "E_EQ0076", "E_EQ0076"},
    };
    return rows;
}

class StatementFlagRows : public ParserTextStatements, public ::testing::WithParamInterface<FlagRow> {};

// Each row: the statement's flags under either option, and none without
// them (HELP's refusal stays an error under every option).
TEST_P(StatementFlagRows, FlagUnderTheirOptionsOnly)
{
    const FlagRow &row = GetParam();
    const std::string source = "EXEC SQL " + row.statement + ";\n";
    // Parsed with eq_flags 0 as the reference run: a statement that is merely outside a standard
    // must translate without a message here.
    const Parsed plain = parse_text(source);
    // The rows for HELP are told apart by their code and not by a field of their own. A row
    // expecting E_EQ0076 in open is taken as refused and must give that code in the plain run as
    // well.
    const bool refused = row.open == "E_EQ0076";
    EXPECT_EQ(message_codes(plain.out), refused ? row.open : "") << plain.out;
    const Parsed open = parse_text(source, kOpen);
    EXPECT_EQ(message_codes(open.out), row.open) << open.out;
    const Parsed entry = parse_text(source, kEntry);
    EXPECT_EQ(message_codes(entry.out), row.entry) << entry.out;
    // The outputs of both flagged runs are joined, so the name may come from either one.
    // create_schema depends on this: its entry run is silent, and the name 'CREATE SCHEMA' can
    // come from the open run alone.
    if (!row.flagged.empty()) {
        EXPECT_NE((open.out + entry.out).find(row.flagged), std::string::npos) << open.out << entry.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, StatementFlagRows, ::testing::ValuesIn(flag_rows()),
                         esqltest::row_label<FlagRow>);

// A character host variable carrying hostile SQL goes as a value: its name
// never enters a ZRwritio piece, whatever it would hold at run time.
TEST_F(ParserTextStatements, HostTextIsNeverSplicedIntoTheQuery)
{
    // u and txt are the character variables of kDeclarations. The statements put them in three
    // kinds of place: at the end of the text, in the middle with WITH now after it, and as a
    // procedure argument inside parentheses.
    const Parsed parsed = parse_text(kDeclarations + "EXEC SQL SET SESSION AUTHORIZATION :u;\n"
                                                     "EXEC SQL RAISE DBEVENT e :txt WITH now;\n"
                                                     "EXEC SQL CREATE RULE r AFTER delete FROM t\n"
                                                     "  EXECUTE PROCEDURE p (a = :txt);\n");
    const std::string code = compact(parsed.code);
    // These two look for the way a variable would be spliced: as the last argument of ZRwritio,
    // without quotes. A quoted literal in that position is fixed text and does not match.
    EXPECT_EQ(code.find("ZRwritio(0,(short*)0,1,32,0,u)"), std::string::npos) << parsed.code;
    EXPECT_EQ(code.find("ZRwritio(0,(short*)0,1,32,0,txt)"), std::string::npos) << parsed.code;
    // The compacted literal reads raisedbevente because blanks inside strings are removed as well.
    // It must be closed before ZRputdomio takes txt, which shows that the text and the value
    // travel in separate calls.
    EXPECT_NE(code.find("\"raisedbevente\");ZRputdomio((short*)0,1,32,0,txt);"), std::string::npos) << parsed.code;
    EXPECT_NE(code.find("procedurep(a=\");ZRputdomio((short*)0,1,32,0,txt);"), std::string::npos) << parsed.code;
    EXPECT_EQ(message_codes(parsed.out), "");
}

// A wrong soft keyword names the statement it was written in, also for
// the column definitions that several statements share.
TEST_F(ParserTextStatements, SoftKeywordErrorsNameTheirStatement)
{
    // The message uses the statement's general name: ALTER DEFAULT is reported as ALTER PROFILE,
    // and SET SESSION as SET. The full wording is checked because the codes alone would not show a
    // name left over from an earlier statement.
    const Parsed parsed = parse_text("EXEC SQL ALTER TABLE t ADD k table_key WITH sys;\n"
                                     "EXEC SQL ALTER DEFAULT profil WITH noexpire_date;\n"
                                     "EXEC SQL SET SESSION ADD privilege (trace);\n");
    EXPECT_TRUE(esqltest::mentions(parsed.out, "The word 'sys' of ALTER TABLE should be SYSTEM_MAINTAINED."))
        << parsed.out;
    EXPECT_TRUE(esqltest::mentions(parsed.out, "The word 'profil' of ALTER PROFILE should be PROFILE.")) << parsed.out;
    EXPECT_TRUE(esqltest::mentions(parsed.out, "The word 'privilege' of SET should be PRIVILEGES.")) << parsed.out;
}

// A schema's elements join its text up to its terminator only: the next
// CREATE TABLE starts a statement of its own, after a schema that failed
// too.
TEST_F(ParserTextStatements, SchemaElementsEndWithTheSchema)
{
    // The fourth statement lacks TO and its grantee, so it fails at ';' while a schema is being
    // read. If the schema state outlived the error, the CREATE VIEW after it would be taken for a
    // schema element and would lose its own block and its own E_EQ0505.
    const Parsed parsed = parse_text("EXEC SQL INCLUDE SQLCA;\n"
                                     "EXEC SQL CREATE SCHEMA AUTHORIZATION a CREATE TABLE t (a integer);\n"
                                     "EXEC SQL CREATE TABLE t2 (b integer);\n"
                                     "EXEC SQL CREATE SCHEMA AUTHORIZATION a GRANT ALL ON t;\n"
                                     "EXEC SQL CREATE VIEW v AS SELECT b FROM t2;\n",
                                     kEntry);
    const std::string code = compact(parsed.code);
    // The schema and its table must form one literal in one block, with no ZRsqInit or ZRsyncup
    // between them.
    EXPECT_NE(code.find(compact(text_block("create schema authorization a create table t(a integer)"))),
              std::string::npos)
        << parsed.code;
    // Since text_block() has ZRsqInit at the front and ZRsyncup at the back, a match here shows
    // that the statement has a complete block and is not a piece of the schema's text.
    EXPECT_NE(code.find(compact(text_block("create table t2(b integer)"))), std::string::npos) << parsed.code;
    EXPECT_NE(code.find(compact(text_block("create view v as select b from t2"))), std::string::npos) << parsed.code;
    // The table and the view are flagged as statements; GRANT's missing
    // PRIVILEGES is flagged inside the schema before its syntax error.
    EXPECT_EQ(message_codes(parsed.out), "E_EQ050A E_EQ0505 E_EQ0507 E_EQ0244 E_EQ0505") << parsed.out;
}

// The body goes raw into the text with its nested block, its strings as
// written, tabs to the next multiple of eight and each line break (a form
// feed as two) as ZRputctrl(0); the name goes to the run time first.
TEST_F(ParserTextStatements, CreateProcedureCopiesItsBody)
{
    // The body mixes what a copy made token by token would lose: tabs, runs of blanks, a form feed
    // and line breaks. It also holds a nested BEGIN whose END; must not be taken for the end of
    // the procedure.
    const Parsed parsed = parse_text("EXEC SQL INCLUDE SQLCA;\n"
                                     "EXEC SQL CREATE PROCEDURE p AS\nBEGIN\n\tINSERT INTO t VALUES ('it''s');\n"
                                     "  IF a > 1 THEN BEGIN\n\tx\t= 1;\f\n  END; ENDIF;\nEND;\n");
    const std::string code = compact(parsed.code);
    // The words up to the name are sent in lower case while AS and the body keep their spelling.
    // The line breaks after AS and after BEGIN each become ZRputctrl(0), so the two lines are
    // separate ZRwritio calls.
    const std::string expected = compact(
        "{ZRsqInit(&sqlca);ZRLQpriProcInit(0,\"p\");ZRwritio(0,(short*)0,1,32,0,\"create procedure p AS\");"
        "ZRputctrl(0);ZRwritio(0,(short*)0,1,32,0,\"BEGIN\");ZRputctrl(0);");
    EXPECT_NE(code.find(expected), std::string::npos) << parsed.code;
    // Blanks count inside the literals, so these are checked with only the
    // literals' continuations joined.
    std::string joined = parsed.code;
    // After an erase the search resumes at the same position, since the following text has moved
    // there. Starting at + 1 could step over a continuation that follows directly.
    for (std::size_t at = joined.find("\\\n"); at != std::string::npos; at = joined.find("\\\n", at))
        joined.erase(at, 2);
    // The tab in front of INSERT stands at the start of the line and becomes eight blanks. The
    // quote in it''s stays doubled, as the text is itself SQL.
    EXPECT_NE(joined.find("\"        INSERT INTO t VALUES ('it''s');\""), std::string::npos) << parsed.code;
    EXPECT_NE(joined.find("\"  IF a > 1 THEN BEGIN\""), std::string::npos) << parsed.code;
    // The source line is a tab, x, a tab, = 1; and a form feed. The first tab gives eight blanks,
    // x takes the ninth column, and the second tab fills up to column sixteen with seven blanks.
    // The form feed counts as two line breaks and the newline as one, hence three ZRputctrl(0)
    // calls.
    EXPECT_NE(joined.find("\"        x       = 1;\");\n    ZRputctrl(0);\n    ZRputctrl(0);\n    ZRputctrl(0);"),
              std::string::npos)
        << parsed.code;
    // The ';' after ENDIF is part of the body, but the last END is sent without one: its ';' ends
    // the EXEC SQL statement.
    EXPECT_NE(code.find("\"END;ENDIF;\");ZRputctrl(0);ZRwritio(0,(short*)0,1,32,0,\"END\");ZRsyncup((char*)0,0);}"),
              std::string::npos)
        << parsed.code;
    EXPECT_EQ(message_codes(parsed.out), "");
}

TEST_F(ParserTextStatements, ProcedureBodyAtEndOfInput)
{
    // A ';' inside the body does not end the statement, so the copy runs on in search of the
    // closing END and meets the end of the input.
    const Parsed parsed = parse_text("EXEC SQL CREATE PROCEDURE p AS BEGIN x;\n");
    // Only the first code is fixed: rfind() from position 0 tests for a prefix, so messages that
    // follow E_EQ0231 are allowed.
    EXPECT_EQ(message_codes(parsed.out).rfind("E_EQ0231", 0), 0u) << parsed.out;
}

TEST_F(ParserTextStatements, DropProcedureNamesTheFirst)
{
    // The first argument of ZRLQpriProcInit is 1 here and 0 for CREATE PROCEDURE. The call
    // receives p alone, before the text is sent, while the text keeps both names.
    const Parsed parsed = parse_text("EXEC SQL INCLUDE SQLCA;\nEXEC SQL DROP PROCEDURE p, o.q;\n", kOpen);
    EXPECT_NE(compact(parsed.code).find("{ZRsqInit(&sqlca);ZRLQpriProcInit(1,\"p\");ZRwritio(0,(short*)0,1,32,0,"
                                        "\"dropprocedurep,o.q\");ZRsyncup((char*)0,0);}"),
              std::string::npos)
        << parsed.code;
    // kOpen alone gives no E_EQ050A for INCLUDE SQLCA, so the one code left is DROP PROCEDURE's
    // own.
    EXPECT_EQ(message_codes(parsed.out), "E_EQ0504");
}

}  // namespace
