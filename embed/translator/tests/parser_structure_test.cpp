// The parser's program structure and statement framing: host code copied
// through with its line marker, the include statements, the prefix checks,
// the statement start of every kind, the statement ends, the recovery at
// the next ";" with its closed query text, the parse result at the end of
// the input, the stack limit, the parser trace and the $_gr dump.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "codegen/arguments.h"
#include "codegen/codegen.h"
#include "codegen/query_text.h"
#include "codegen/whenever.h"
#include "esq_state.h"
#include "grammar_state.h"
#include "parser_support.h"
#include "scan/scanner.h"
#include "scan_support.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

using esqltest::contains;
using esqltest::count_of;
using esqltest::message_codes;
using esqltest::parse_text;
using esqltest::Parsed;

// The generated code with its string literals joined again where the
// writer split them at column 70.
std::string joined(const std::string &code)
{
    // A backslash followed directly by a newline is dropped with the newline, so cre, backslash,
    // newline, ate reads create again. Other escapes stay as they are, and a backslash at the very
    // end is kept because there is no next character to look at.
    std::string result;
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (code[i] == '\\' && i + 1 < code.size() && code[i + 1] == '\n') {
            ++i;
            continue;
        }
        result += code[i];
    }
    return result;
}

// The translator keeps its state in globals (eq, gr, esq, dml, gen_sqlca_seen) that the tests of
// this program share. Resetting on both sides lets a test set flags by hand without reaching into
// its neighbours.
class ParserStructure : public ::testing::Test {
protected:
    void SetUp() override
    {
        esqltest::reset_state();
        gen_sqlca_seen = 0;
    }
    void TearDown() override
    {
        esqltest::reset_state();
        gen_sqlca_seen = 0;
    }
};

TEST_F(ParserStructure, AFileWithoutStatementsIsCopiedAsItStands)
{
    // The sources cover the empty input, a ';' inside a comment, two C statements on one line and
    // a preprocessor line. The comparison is byte for byte, so tabs and the blank line at the end
    // must survive.
    for (const std::string &source : {std::string{}, std::string("int main(void)\n{\n\treturn 0; /* ; */\n}\n\n"),
                                     std::string("x = 1; y = 2;\n#define A(b) (b)\n")}) {
        const Parsed parsed = parse_text(source);
        EXPECT_EQ(parsed.code, source);
        EXPECT_EQ(parsed.out, "");
        EXPECT_EQ(parsed.result, 0);
    }
}

TEST_F(ParserStructure, HostCodeAfterAStatementGetsOneLineMarker)
{
    const Parsed parsed = parse_text("int a;\nEXEC SQL COMMIT;\nint b;\nint c;\nEXEC SQL COMMIT; int d;\n");
    EXPECT_EQ(count_of(parsed.code, "/* host code */"), 2) << parsed.code;
    EXPECT_TRUE(contains(parsed.code, "/* # line 3 \"prog.sc\" */\t/* host code */\nint b;\nint c;\n")) << parsed.code;
    EXPECT_TRUE(contains(parsed.code, "/* # line 5 \"prog.sc\" */\t/* host code */\nint d;\n")) << parsed.code;
    EXPECT_EQ(parsed.code.rfind("int a;\n", 0), 0u) << "no marker before the first statement";
}

TEST_F(ParserStructure, IncludeSqlcaAndSqldaWriteTheirDeclarations)
{
    const std::string files = esqltest::files_directory();
    const Parsed sqlca = parse_text("EXEC SQL INCLUDE SQLCA;\n");
    EXPECT_EQ(sqlca.code, "# include \"" + files + "/eqsqlca.h\"\n    extern ZRSQLCA sqlca;   /* SQL Communications Area */\n");
    // parse_text() resets the state when it begins, not when it returns, so esq_inc still holds
    // what this parse recorded. It has to be read before the next parse_text() call.
    EXPECT_EQ(esq->esq_inc, ESQ_INC_SQLCA);
    EXPECT_EQ(sqlca.out, "");

    const Parsed sqlda = parse_text("exec sql include sqlda;\n");
    EXPECT_EQ(sqlda.code, "# include \"" + files + "/eqsqlda.h\"\n");
    EXPECT_EQ(esq->esq_inc, ESQ_INC_SQLDA);

    // Both are flagged under the entry-level option; any other name too.
    EXPECT_EQ(message_codes(parse_text("EXEC SQL INCLUDE SqlCa;\n", EQ_FIPSWARN).out), "E_EQ050A");
    EXPECT_EQ(message_codes(parse_text("EXEC SQL INCLUDE sqlda;\n", EQ_FIPSWARN).out), "E_EQ0505");
}

TEST_F(ParserStructure, IncludeChecksItsPrefix)
{
    const Parsed frs = parse_text("EXEC FRS INCLUDE SQLCA;\n");
    EXPECT_TRUE(esqltest::mentions(frs.out, "E_EQ0127 The statement 'INCLUDE' must follow EXEC SQL.")) << frs.out;
    EXPECT_TRUE(contains(frs.code, "extern ZRSQLCA sqlca;")) << "still included";
    EXPECT_EQ(parse_text("EXEC 4GL INCLUDE SQLCA;\n").out, "");
}

TEST_F(ParserStructure, AnAngleBracketNameIsTheRawTextUpToTheBracket)
{
    // The name contains a slash, a blank and a dot, and the message must quote it unchanged. The
    // file does not exist, and the COMMIT after it shows that a missing include does not stop the
    // parse.
    const Parsed parsed = parse_text("EXEC SQL INCLUDE <sys/my types.h>;\nEXEC SQL COMMIT;\n");
    EXPECT_TRUE(esqltest::mentions(parsed.out, "E_EQ0226 The include file 'sys/my types.h' is not in any include directory."))
        << parsed.out;
    EXPECT_TRUE(contains(parsed.code, "ZRxact(3);")) << "the next statement is read";
}

// Includes read through the program: the included file translates into
// its own output, which the parent includes; an angle-bracket name is
// found in a -h directory.
TEST(ParserIncludes, IncludedFilesAreTranslatedAndIncluded)
{
    const fs::path directory = esqltest::fresh_directory();
    fs::create_directory(directory / "hdr");
    // The quoted name has no extension and is found as defs.sc; the angle-bracket name exists only
    // in hdr, so it needs the -h option passed below. Real files are read and written here, hence
    // run_esql() and not parse_text().
    esqltest::write_file(directory / "prog.sc", "EXEC SQL INCLUDE 'defs';\nEXEC SQL INCLUDE <file.h>;\nint main;\n");
    esqltest::write_file(directory / "defs.sc", "EXEC SQL COMMIT;\n");
    esqltest::write_file(directory / "hdr" / "file.h", "int from_header;\n");
    const esqltest::Run run = esqltest::run_esql(directory, {"-q", "-hhdr", "prog"});
    EXPECT_EQ(run.status, 0) << run.out;
    const std::string prog = esqltest::read_file(directory / "prog.c");
    EXPECT_TRUE(contains(prog, "# include \"defs.c\"\n")) << prog;
    EXPECT_TRUE(contains(prog, "# include \"hdr/file.c\"\n")) << prog;
    EXPECT_TRUE(contains(prog, "int main;\n")) << prog;
    EXPECT_TRUE(contains(esqltest::read_file(directory / "defs.c"), "ZRxact(3);"));
    EXPECT_TRUE(contains(esqltest::read_file(directory / "hdr" / "file.c"), "\nint from_header;\n"));
    fs::remove_all(directory);
}

TEST_F(ParserStructure, AStatementWithTheWrongPrefixIsReportedAndTranslated)
{
    const Parsed parsed = parse_text("EXEC FRS COMMIT;\n");
    EXPECT_TRUE(esqltest::mentions(parsed.out, "E_EQ0127 The statement 'commit' must follow EXEC SQL.")) << parsed.out;
    EXPECT_TRUE(contains(parsed.code, "ZRsqInit((char *)0);\n    ZRxact(3);\n")) << parsed.code;
}

TEST_F(ParserStructure, RecoveryClosesTheHalfBuiltQueryAndGoesOn)
{
    // The parenthesis is still open when ';' arrives, so the error falls in the middle of
    // collected query text. That text must be written with the SYNTAX ERROR mark, followed by
    // ZRsyncup and the closing brace, or the COMMIT would start inside the broken block.
    const Parsed parsed = parse_text("EXEC SQL CREATE TABLE t (a integer;\nEXEC SQL COMMIT;\n");
    EXPECT_EQ(message_codes(parsed.out), "E_EQ0244");
    EXPECT_TRUE(esqltest::mentions(parsed.out, "Syntax error at ';'.")) << parsed.out;
    const std::string code = joined(parsed.code);
    EXPECT_TRUE(contains(code, "ZRwritio(0,(short *)0,1,32,0,\"create table t(a integer ...SYNTAX ERROR\");\n"
                          "    ZRsyncup((char *)0,0);\n  }\n"))
        << code;
    EXPECT_TRUE(contains(code, "/* commit */\n  {\n    ZRsqInit((char *)0);\n    ZRxact(3);\n  }\n")) << code;
    EXPECT_EQ(parsed.result, 0);
}

TEST_F(ParserStructure, ErrorsWithinAStatementAreReportedOnceAndEachStatementGetsItsOwn)
{
    const struct {
        const char *source;
        const char *codes;
    } cases[] = {
        {"EXEC SQL FOO x y z;\n", "E_EQ0244"},
        {"EXEC SQL COMMIT ) ) );\n", "E_EQ0244"},
        {"EXEC SQL FOO;\nEXEC SQL BAR;\n", "E_EQ0244 E_EQ0244"},
        {"EXEC SQL FOO;EXEC SQL BAR;\n", "E_EQ0244 E_EQ0244"},
        {"EXEC SQL FOO;\nEXEC SQL COMMIT;\nEXEC SQL BAR;\n", "E_EQ0244 E_EQ0244"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(message_codes(parse_text(c.source).out), c.codes) << c.source;
}

TEST_F(ParserStructure, TheEndOfTheInputInsideAStatementEndsTheParse)
{
    // No ';' follows COMMIT, so recovery has nothing to stop at and yyparse() returns 1. exception
    // stays 0: the parse comes back by its ordinary return, unlike a fatal end that guarded()
    // catches.
    const Parsed parsed = parse_text("EXEC SQL COMMIT\n");
    EXPECT_EQ(message_codes(parsed.out), "E_EQ0245");
    EXPECT_EQ(parsed.result, 1);
    EXPECT_EQ(parsed.exception, 0);
}

TEST_F(ParserStructure, AStatementBrokenBeforeItStartsClosesNoBlock)
{
    // The COMMIT's block is closed by its own end; the broken statement
    // after it opened none.
    const Parsed parsed = parse_text("EXEC SQL COMMIT;\nEXEC SQL FOO;\n");
    EXPECT_EQ(count_of(parsed.code, "{"), count_of(parsed.code, "}")) << parsed.code;
    // parse_text() lowers a level above 1 itself, so this catches the opposite case: a level below
    // 1, left by a recovery that closes a block the broken statement did not open. gen_indent(0)
    // reads the level without changing it.
    EXPECT_EQ(gen_indent(0), 1);
}

// A nesting deeper than the parser's stack is fatal and the output goes.
TEST(ParserLimits, NestingPastTheStackIsFatalAndLeavesNoOutput)
{
    const fs::path directory = esqltest::fresh_directory();
    std::string nested = "EXEC SQL BEGIN DECLARE SECTION;\n";
    // Nineteen nested structures, opened and closed again, must still fit on the stack; without
    // this run a parser that rejected all nesting would pass the check below.
    for (int i = 0; i < 19; ++i)
        nested += "struct {\n";
    nested += "int x;\n";
    for (int i = 0; i < 19; ++i)
        nested += "} m;\n";
    nested += "EXEC SQL END DECLARE SECTION;\n";
    esqltest::write_file(directory / "ok.sc", nested);
    const esqltest::Run ok = esqltest::run_esql(directory, {"-q", "ok"});
    EXPECT_EQ(ok.status, 0) << ok.out;

    std::string deep = "EXEC SQL BEGIN DECLARE SECTION;\n";
    for (int i = 0; i < 60; ++i)
        deep += "struct {\n";
    esqltest::write_file(directory / "deep.sc", deep);
    const esqltest::Run run = esqltest::run_esql(directory, {"-q", "deep"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(contains(run.out, "E_EQ0240")) << run.out;
    EXPECT_FALSE(fs::exists(directory / "deep.c"));
    fs::remove_all(directory);
}

TEST_F(ParserStructure, TheTraceShowsTheParsersSteps)
{
    // The first $_yy turns the trace on and the second turns it off. The ROLLBACK between them is
    // traced, its ';' included, whereas a traced TK_COMMIT would mean that the trace began too
    // early or went on too long.
    const Parsed quiet = parse_text("EXEC SQL COMMIT;\n$_yy\nEXEC SQL ROLLBACK;\n$_yy\nEXEC SQL COMMIT;\n");
    EXPECT_FALSE(contains(quiet.out, "yylex(cooked) = " + std::to_string(TK_COMMIT)));
    EXPECT_TRUE(contains(quiet.out, "yylex(cooked) = " + std::to_string(TK_TERMINATOR) + ", yylval = ';'")) << quiet.out;
    EXPECT_TRUE(contains(quiet.out, "Reducing stack by rule")) << quiet.out;
    EXPECT_TRUE(contains(quiet.out, "Shifting token \";\"")) << quiet.out;
    EXPECT_EQ(yydebug, 0);
}

TEST_F(ParserStructure, TheGrDumpShowsBothStateRecords)
{
    const Parsed parsed = parse_text("EXEC SQL INCLUDE SQLCA;\n$_gr\n");
    EXPECT_TRUE(contains(parsed.out, "GR_DUMP: gr_ \n  sym = 0x0, id = '', type = 0, flag = 0200\n"
                                "  func = 0, mode = 00\n  C_rec = 0, C_storage = 0, C_size = 0, C_indir = 0\n"
                                "  C_dec = 1, C_struct = 0x0\n  C_varcharbyte = 0\n"
                                "ESQ: esq_ \n  flag = 00, inc = 01, dml_exec = 00\n"))
        << parsed.out;
}

// The start of a statement by its kind, called as the leading keywords'
// rules call it.
TEST_F(ParserStructure, TheStatementStartDependsOnTheKind)
{
    // Each row sets the flags before the call and gives the flags after it, the code written after
    // the marker line and the messages. The select-loop rows show that E_EQ0063 does not stop the
    // statement: its block is still opened.
    const struct {
        const char *name;
        int32_t kind;
        int32_t prefix;
        uint32_t flags_before;
        uint32_t esq_before;
        uint32_t flags_after;
        std::string code;
        std::string codes;
    } cases[] = {
        {"calls", GR_K_CALLS, DML_SQL, 0, 0, GR_F_BLOCK, "  {\n", ""},
        {"text", GR_K_TEXT, DML_SQL, 0, 0, GR_F_QUERY, "  {\n    ZRsqInit((char *)0);\n", ""},
        {"plain", GR_K_PLAIN, DML_SQL, 0, 0, 0, "  {\n", ""},
        {"runtime", GR_K_RUNTIME, DML_SQL, 0, 0, GR_F_BLOCK, "  {\n", ""},
        {"no_code", GR_K_RUNTIME, DML_SQL, 0, ESQ_F_NO_CODE, GR_F_BLOCK, "", ""},
        {"forms", GR_K_FORMS, DML_FRS, 0, 0, GR_F_BLOCK, "  {\n", ""},
        {"forms_as_sql", GR_K_FORMS, DML_SQL, 0, 0, GR_F_BLOCK, "  {\n", "E_EQ0127"},
        {"fourgl", GR_K_4GL, DML_4GL, 0, 0, GR_F_BLOCK, "  {\n", ""},
        {"in_select_loop", GR_K_CALLS, DML_SQL, GR_F_SELECT_LOOP, 0, GR_F_SELECT_LOOP | GR_F_BLOCK, "  {\n", "E_EQ0063"},
        {"text_in_select_loop", GR_K_TEXT, DML_SQL, GR_F_SELECT_LOOP, 0, GR_F_SELECT_LOOP | GR_F_QUERY,
         "  {\n    ZRsqInit((char *)0);\n", "E_EQ0063"},
    };
    for (const auto &c : cases) {
        esqltest::reset_state();
        esqltest::CapturedStdout out;
        esqltest::CapturedCode code;
        eq->line = 7;
        // GR_F_HOST_CODE is added here but is in no row's flags_after, so the start of a statement
        // has to clear it. C_dec is likewise set to a value that the call must replace.
        gr->gr_flag = c.flags_before | GR_F_HOST_CODE;
        esq->esq_flag = c.esq_before;
        dml->dml_exec = c.prefix;
        gr->C_dec = C_DEC_SPECIFIERS;
        gr_statement_start(c.kind, "alter", "thing");
        EXPECT_EQ(gr->gr_flag, c.flags_after) << c.name;
        EXPECT_EQ(gr->C_dec, C_DEC_EXPRESSION) << c.name;
        EXPECT_EQ(dml->dml_exec, DML_STATEMENT) << c.name << ": the prefix is reset";
        // The calls and plain kinds put the first word alone in the marker comment, alter; the
        // other kinds put both, alter thing.
        const bool two_words = c.kind != GR_K_CALLS && c.kind != GR_K_PLAIN;
        const std::string marker = std::string("  /* # line 7 \"prog.sc\" */\t/* ") + (two_words ? "alter thing" : "alter") + " */\n";
        EXPECT_EQ(code.text(), c.code.empty() ? "" : marker + c.code) << c.name;
        EXPECT_EQ(message_codes(out.text()), c.codes) << c.name;
        // The query text starts with the statement's name.
        if (c.kind == GR_K_TEXT) {
            // The text is still pending at this point: clearing the captured start and then
            // calling db_close() leaves just the ZRwritio call that carries it.
            code.clear();
            db_close();
            EXPECT_EQ(code.text(), "    ZRwritio(0,(short *)0,1,32,0,\"alter thing\");\n") << c.name;
        }
        // gr_statement_start() leaves the block open, so the level is lowered by hand before the
        // next row. The no_code row opened none and must not lower it.
        if (!c.code.empty())
            gen_indent(-1);
    }
}

TEST_F(ParserStructure, ARepeatedQueryStartsWithItsSecondWord)
{
    eq->eq_flags = EQ_QRYTST;
    esqltest::CapturedStdout out;
    esqltest::CapturedCode code;
    dml->dml_exec = DML_SQL;
    gr_statement_start(GR_K_REPEATED, "repeated", "select");
    EXPECT_EQ(gr->gr_flag & (GR_F_REPEAT | GR_F_QUERY), GR_F_REPEAT | GR_F_QUERY);
    EXPECT_TRUE(contains(code.text(), "ZRsexec();")) << code.text();
    // The query text stays pending until rep_close() writes it, and it must open with select, not
    // with repeated. The block is still open afterwards, hence the gen_indent(-1) below.
    rep_close(11, nullptr, 0);
    EXPECT_TRUE(contains(code.text(), "\"select")) << code.text();
    gen_indent(-1);
}

// The ends of the statement alternatives: what each writes and the flags
// it leaves.
TEST_F(ParserStructure, EachStatementEndClosesItsBlock)
{
    // end is a plain function pointer; gr_end_runtime() takes an argument, so its two rows wrap it
    // in lambdas without captures, which convert to one.
    const struct {
        const char *name;
        void (*end)();
        uint32_t flags;
        uint32_t esq_flags;
        uint32_t flags_after;
        uint32_t esq_after;
        std::string tail;
    } cases[] = {
        {"sql", gr_end_sql, GR_F_QUERY | GR_F_BLOCK, 0, 0, 0, "ZRsyncup((char *)0,0);\n    if (sqlca.sqlcode < 0) \n"},
        {"sql_done", gr_end_sql, GR_F_DONE, 0, 0, 0, "  {\n    if (sqlca.sqlcode < 0) \n"},
        {"sql_no_tests", gr_end_sql, GR_F_DONE | GR_F_NO_TESTS, 0, 0, 0, "  {\n  }\n"},
        {"cursor", gr_end_cursor, GR_F_QUERY, 0, 0, 0, "  {\n    if (sqlca.sqlcode < 0) \n"},
        {"cursor_no_code", gr_end_cursor, GR_F_QUERY, ESQ_F_NO_CODE, 0, ESQ_F_NO_CODE, "  {\n"},
        {"runtime", [] { gr_end_runtime(1); }, GR_F_BLOCK, 0, 0, 0, "  {\n    if (sqlca.sqlcode < 0) \n"},
        {"runtime_quiet", [] { gr_end_runtime(0); }, GR_F_BLOCK, 0, 0, 0, "  {\n  }\n"},
        {"block", gr_end_block, GR_F_BLOCK, 0, 0, 0, "  {\n  }\n"},
        {"execute", gr_end_execute, 0, ESQ_F_CAPTURE | ESQ_F_DESCRIPTOR, 0, 0,
         "ZRsyncup((char *)0,0);\n    if (sqlca.sqlcode < 0) \n"},
        {"select", gr_end_select, GR_F_REPEAT | GR_F_BLOCK, ESQ_F_CAPTURE, 0, 0, "  {\n    if (sqlca.sqlcode < 0) \n"},
    };
    for (const auto &c : cases) {
        esqltest::reset_state();
        // With the SQLCA mark and a WHENEVER SQLERROR STOP in force, an end that writes error
        // tests shows it by the sqlcode line. Without them the rows with and without tests would
        // look alike.
        gen_sqlca_seen = 1;
        esqlca_set(ESQ_SQLERROR, ESQ_STOP, nullptr);
        esqltest::CapturedStdout out;
        esqltest::CapturedCode code;
        gen_block(0, nullptr);
        gr->gr_flag = c.flags;
        esq->esq_flag = c.esq_flags;
        c.end();
        EXPECT_EQ(gr->gr_flag, c.flags_after) << c.name;
        EXPECT_EQ(esq->esq_flag, c.esq_after) << c.name;
        EXPECT_TRUE(contains(code.text(), c.tail)) << c.name << ":\n" << code.text();
        const bool closed = c.esq_flags != ESQ_F_NO_CODE;
        EXPECT_EQ(code.text().substr(code.text().size() - 4), closed ? "  }\n" : "  {\n") << c.name;
        if (!closed)
            gen_indent(-1);
        EXPECT_EQ(out.text(), "") << c.name;
    }
    esqlca_set(ESQ_RESET_ALL);
    gen_sqlca_seen = 0;
}

// GET DBEVENT marks its statement so that no DBEVENT test follows it.
TEST_F(ParserStructure, ARunTimeStatementMarkedForEventsLeavesOutTheEventTest)
{
    // Both an SQLERROR and a DBEVENT action are set, so an unmarked statement gets two tests. The
    // marked one loses the 710 test and keeps the other, and the mark is cleared with the rest of
    // the flags, so it does not carry over to the next statement.
    gen_sqlca_seen = 1;
    esqlca_set(ESQ_SQLERROR, ESQ_STOP, nullptr);
    esqlca_set(ESQ_DBEVENT, ESQ_CALL, "handler");
    for (const uint32_t marked : {GR_F_EVENT_TESTS, 0u}) {
        esqltest::CapturedCode code;
        gen_block(0, nullptr);
        gr->gr_flag = GR_F_BLOCK | marked;
        gr_end_runtime(1);
        EXPECT_TRUE(contains(code.text(), "(sqlca.sqlcode < 0)")) << code.text();
        EXPECT_EQ(contains(code.text(), "(sqlca.sqlcode == 710)"), marked == 0) << code.text();
        EXPECT_EQ(gr->gr_flag, 0u);
    }
    esqlca_set(ESQ_RESET_ALL);
}

TEST_F(ParserStructure, StatementsStartWithTheDeclaredSqlstateAndSqlcode)
{
    const std::string declarations = "EXEC SQL BEGIN DECLARE SECTION;\nint SQLCODE;\nchar SQLSTATE[6];\n"
                                     "EXEC SQL END DECLARE SECTION;\n";
    // SQLSTATE is initialised first in both cases. With an SQLCA, ZRsqlcdInit takes the place of
    // ZRsqInit and receives SQLCODE's address; without one, the block falls back to
    // ZRsqInit((char*)0) and E_EQ050E is reported.
    const Parsed with = parse_text("EXEC SQL INCLUDE SQLCA;\n" + declarations + "EXEC SQL COMMIT;\n");
    EXPECT_TRUE(contains(esqltest::compact(with.code), "{ZRsqGdInit(32,SQLSTATE);ZRsqlcdInit(&sqlca,&SQLCODE);ZRxact(3);}"))
        << with.code;
    EXPECT_EQ(with.out, "");
    const Parsed without = parse_text(declarations + "EXEC SQL COMMIT;\n");
    EXPECT_TRUE(contains(esqltest::compact(without.code), "{ZRsqGdInit(32,SQLSTATE);ZRsqInit((char*)0);ZRxact(3);}"))
        << without.code;
    EXPECT_EQ(message_codes(without.out), "E_EQ050E");
}

TEST_F(ParserStructure, RecoveryInsideARepeatedQueryEndsTheRepeatedQuery)
{
    eq->eq_flags = EQ_QRYTST | EQ_BLANK_PAD;
    esqltest::CapturedStdout out;
    esqltest::CapturedCode code;
    dml->dml_exec = DML_SQL;
    gr_statement_start(GR_K_REPEATED, "repeated", "delete");
    // Called directly, as if a syntax error had struck after the first words. It must end the
    // repeated query, put the blank-pad mode back and close the block, which is why no
    // gen_indent(-1) follows here.
    gr_end_recovery();
    const std::string text = joined(code.text());
    EXPECT_TRUE(contains(text, "delete ...SYNTAX ERROR")) << text;
    EXPECT_TRUE(contains(text, "ZRsqMods(6);")) << "the blank-pad mode goes back";
    EXPECT_EQ(gr->gr_flag & (GR_F_REPEAT | GR_F_QUERY | GR_F_BLOCK), 0u);
    EXPECT_EQ(gen_indent(0), 1) << text;
}

}  // namespace
