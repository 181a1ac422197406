// The cursor table, driven the way the cursor statements' rules drive it:
// a declaration that writes nothing and an OPEN that replays its SELECT,
// FETCH blocks and the type checks of later FETCHes, CLOSE, positioned
// DELETE and UPDATE with their checks, the read-only and update clauses,
// the recorded tables and columns, REPEATED cursors, the statement-error
// flag, the per-file reset and the csr dump.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <portlayer/me.h>

#include "codegen/codegen.h"
#include "codegen/query_text.h"
#include "diagnostics.h"
#include "esq_state.h"
#include "generator_support.h"
#include "grammar_state.h"
#include "pools.h"
#include "scan_support.h"
#include "statements/cursor_table.h"
#include "statements/debug_commands.h"
#include "statements/records.h"
#include "test_support.h"

namespace {

using esqltest::CapturedCode;
using esqltest::CapturedStdout;
using esqltest::stdout_of;
using esqltest::count_of;
using esqltest::mentions;
using esqltest::variable;

// The messages that `out` holds, by code word, in order.
std::vector<std::string> codes(const std::string &out)
{
    // Resuming the search one character past each hit keeps repeated messages, so a test can tell
    // one report from two. The eight characters kept are "E_EQ" and four digits, as in "E_EQ0402".
    std::vector<std::string> found;
    for (std::size_t at = out.find("E_EQ"); at != std::string::npos; at = out.find("E_EQ", at + 1))
        found.push_back(out.substr(at, 8));
    return found;
}

using Codes = std::vector<std::string>;

// A symbol's address differs from run to run.
std::string without_addresses(std::string text)
{
    // The digits after "Sym=0x" become a single "#", whatever their number. The next search starts
    // at + 1, past the "S" of this match, so the text just replaced is not found again and the
    // loop ends.
    for (std::size_t at = text.find("Sym=0x"); at != std::string::npos; at = text.find("Sym=0x", at + 1)) {
        std::size_t end = at + 6;
        // The cast matters because isxdigit is undefined for a negative value, which a plain char
        // can hold.
        while (end < text.size() && std::isxdigit(static_cast<unsigned char>(text[end])) != 0)
            ++end;
        text.replace(at + 6, end - at - 6, "#");
    }
    return text;
}

constexpr int32_t kBlock = 1;   // the indentation a statement block adds

// The helpers make the same calls, in the same order, as the rules for one statement, and return
// the generated code as text. The cursor table, the output state and the string tables are globals
// shared by the tests, so SetUp and TearDown both clear them.
class CursorTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        esqltest::reset_state();
        // The error writer picks its position headers at the run's first
        // report: a file input gives the file forms the parser's tests see.
        input_ = std::tmpfile();
        // The flag gen_sqlca_seen set with this is why the expected code holds ZRsqInit(&sqlca)
        // calls. TearDown puts both back.
        eq->infile = input_;
        esq->esq_inc = 0;
        gen_sqlca_seen = 1;
        // The capture lives to the end of SetUp and swallows what closing a half-written statement
        // might still write, so none of it shows up in the test's own expected code.
        CapturedCode leftover;
        db_close();
        ecs_reset();
    }
    void TearDown() override
    {
        // As in SetUp, the capture has to exist before the calls that may write. Text that a
        // failed test left pending ends here and not in the next test.
        CapturedCode leftover;
        ecs_reset();
        db_close();
        rec_reset(1);
        // The texts of the test's statements end with it, as a program
        // element's do: both local string tables start again.
        str_switch();
        // One call moves on from the current string table and the second comes round to it again,
        // so both are cleared.
        str_switch();
        gen_sqlca_seen = 0;
        // Some tests set EQ_QRYTST or EQ_BLANK_PAD. Clearing the flags here means that a test's
        // expected code does not depend on which test ran before it.
        eq->eq_flags = 0;
        // The global goes back to stdin before the temporary file is closed, so it never holds a
        // closed stream.
        eq->infile = stdin;
        std::fclose(input_);
    }

    std::FILE *input_ = nullptr;

    // DECLARE name CURSOR FOR <select>: the SELECT's text as one word, its
    // tables, and whatever else the rules record; returns what was written.
    static std::string declare(const char *name, const char *select, SYM *sym = nullptr,
                               const std::function<void()> &parts = {})
    {
        // The order is the contract of a declaration. ecs_declcsr makes the cursor current,
        // ecs_query with 0 starts collecting, and parts runs inside the collection, where a null
        // cursor name means the current cursor. db_close must end the SELECT's text before
        // ecs_query with 1 ends the collection, or the text would not belong to the cursor. The
        // capture sees what escapes to the normal output, which for a good declaration is nothing.
        CapturedCode code;
        ecs_declcsr(name, sym);
        ecs_query(nullptr, 0);
        db_key(select);
        if (parts)
            parts();
        db_close();
        ecs_query(nullptr, 1);
        return code.text();
    }

    // "name",num1,num2 of the cursor declared last (or current).
    static std::string ids()
    {
        // The result follows the current cursor, so a test takes it straight after the declaration
        // it is about and keeps the string for its later comparisons.
        const EDB_UNIQUE_NAME *id = ecs_curid();
        return "\"" + std::string(id->edb_name) + "\"," + std::to_string(id->edb_num1) + "," +
               std::to_string(id->edb_num2);
    }

    // The cursor steps of a statement, inside a statement block.
    template <class Body>
    static std::string in_block(Body &&body)
    {
        // Code written here starts four spaces in, against two outside a block. The closing
        // gen_indent takes back exactly what the first one added, so successive calls start from
        // the same depth.
        CapturedCode code;
        gen_indent(kBlock);
        body();
        gen_indent(-kBlock);
        return code.text();
    }

    static std::string open(const char *name, const char *forword = nullptr, int32_t isvar = 0)
    {
        // An OPEN is a pair of calls with the statement's FOR clause handed to the first. isvar
        // tells whether the statement names the cursor by a host variable, which must agree with
        // the declaration.
        return in_block([&] {
            ecs_open(name, forword, isvar);
            ecs_openend(name);
        });
    }

    // The type is given apart from the symbol because a data handler has no symbol: its target is
    // a null sym with T_DATAHANDLER. The text is what appears in the generated call and in
    // messages.
    struct Target {
        const char *text;
        SYM *sym;
        int32_t type;
    };

    static std::string fetch(const char *name, const std::vector<Target> &targets, int32_t isvar = 0)
    {
        // ecs_get takes no cursor name and works on the current cursor, so the targets must come
        // between ecs_fetch, which selects it, and ecs_fetchend, which closes the retrieve block.
        // An empty target list is allowed and tests the cursor checks alone.
        return in_block([&] {
            ecs_fetch(name, isvar);
            for (const Target &t : targets)
                ecs_get(t.text, t.sym, t.type, nullptr, nullptr, nullptr);
            ecs_fetchend(name, 0);
        });
    }

    static std::string dump()
    {
        return without_addresses(stdout_of(ecs_dump));
    }
};

TEST_F(CursorTable, TheDeclarationWritesNothingAndEveryOpenReplaysItsSelect)
{
    EXPECT_EQ(declare("c1", "select a from t", nullptr, [] { ecs_addtable(nullptr, "t"); }), "");
    // The numbers in a cursor's identification differ between runs, so the expected text is built
    // from the identification read back here.
    const std::string id = ids();
    const std::string expected = "    ZRcsOpen(" + id + ");\n"
                                 "    ZRwritio(0,(short *)0,1,32,0,\"select a from t\");\n"
                                 "    ZRcsQuery(" + id + ");\n";
    // Opening twice with the same result shows that replaying the SELECT does not use up the
    // collected code.
    EXPECT_EQ(open("c1"), expected);
    EXPECT_EQ(open("C1"), expected);   // names are looked up case-blind
}

TEST_F(CursorTable, FetchMovesEachTargetInsideABlockAndCloseEndsTheCursor)
{
    declare("c1", "select a, b from t");
    const std::string id = ids();
    SYM *x = variable("x", T_INT, 4);
    SYM *s = variable("s", T_CHAR, 0, "21");
    // The integer is passed by address and the character array by name. The array has dimension 21
    // and goes out with length 20, one less than declared. The moves are indented one step deeper
    // than the retrieve that guards them.
    EXPECT_EQ(fetch("c1", {{"x", x, T_INT}, {"s", s, T_CHAR}}),
              "    if (ZRcsRetrieve(" + id + ") != 0) {\n"
              "      ZRcsGetio((short *)0,1,30,4,&x);\n"
              "      ZRcsGetio((short *)0,1,32,20,s);\n"
              "      ZRcsERetrieve();\n"
              "    } /* ZRcsRetrieve */\n");
    EXPECT_EQ(in_block([] { ecs_close("c1", 0); }), "    ZRcsClose(" + id + ");\n");
}

// Under -q the run's first unique id is fixed, so the whole statement
// sequence of a cursor can be pinned; checked in a process of its own.
TEST_F(CursorTable, UnderQTheFirstCursorOfARunHasFixedIds)
{
    // The threadsafe style starts the test program afresh for the child and runs just this test in
    // it. A plain fork would inherit the unique ids already handed out by earlier tests, and the
    // pinned 1,20480 would not match.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child exits with 0 only if the declaration wrote nothing and the statements match
    // exactly. Otherwise it prints the code it got and exits with 1. The empty pattern accepts
    // whatever is on the child's error stream.
    EXPECT_EXIT(
        {
            eq->eq_flags = EQ_QRYTST;
            SYM *x = variable("x", T_INT, 4);
            const std::string declared = declare("c1", "select a from t");
            CapturedCode code;
            gen_indent(kBlock);
            db_sqlinit();
            ecs_open("c1", nullptr, 0);
            ecs_openend("c1");
            db_sqlinit();
            ecs_fetch("c1", 0);
            ecs_get("x", x, T_INT, nullptr, nullptr, nullptr);
            ecs_fetchend("c1", 0);
            db_sqlinit();
            ecs_close("c1", 0);
            gen_indent(-kBlock);
            const std::string expected = "    ZRsqInit(&sqlca);\n"
                                         "    ZRcsOpen(\"c1\",1,20480);\n"
                                         "    ZRwritio(0,(short *)0,1,32,0,\"select a from t\");\n"
                                         "    ZRcsQuery(\"c1\",1,20480);\n"
                                         "    ZRsqInit(&sqlca);\n"
                                         "    if (ZRcsRetrieve(\"c1\",1,20480) != 0) {\n"
                                         "      ZRcsGetio((short *)0,1,30,4,&x);\n"
                                         "      ZRcsERetrieve();\n"
                                         "    } /* ZRcsRetrieve */\n"
                                         "    ZRsqInit(&sqlca);\n"
                                         "    ZRcsClose(\"c1\",1,20480);\n";
            const bool ok = declared.empty() && code.text() == expected;
            if (!ok)
                std::fprintf(stderr, "%s", code.text().c_str());
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(CursorTable, ACursorDeclaredTwiceIsErroredAndWritesOnlyItsOpenAndQuery)
{
    declare("c1", "select a from t", nullptr, [] { ecs_addtable(nullptr, "t"); });
    // Read before the second declaration. The OPEN further down is still expected to carry it, so
    // the first declaration's entry and identification survive the duplicate.
    const std::string id = ids();
    std::string second;
    const std::string out = stdout_of([&] {
        second = declare("c1", "select b from u", nullptr, [] {
            ecs_addtable(nullptr, "u");
            ecs_addcolumn(nullptr, "b", ECS_C_ADD);
        });
    });
    EXPECT_EQ(codes(out), Codes{"E_EQ0402"}) << out;
    EXPECT_TRUE(mentions(out, "'c1'")) << out;
    EXPECT_EQ(second, "");   // its SELECT code goes nowhere
    std::string opened;
    std::string fetched;
    const std::string later = stdout_of([&] {
        opened = open("c1");
        fetched = fetch("c1", {{"x", variable("x", T_INT, 4), T_INT}});
    });
    // Neither SELECT is replayed: the first is dropped too once the cursor is in error. The two
    // calls that remain still name the cursor.
    EXPECT_EQ(opened, "    ZRcsOpen(" + id + ");\n    ZRcsQuery(" + id + ");\n");
    EXPECT_EQ(fetched, "");
    // The error was reported at the declaration, so later statements on the cursor stay silent and
    // one mistake gives one message.
    EXPECT_EQ(later, "");
    const std::string text = dump();
    EXPECT_NE(text.find("  NumFetched=0 Flags=ERROR\n"), std::string::npos) << text;
    // The duplicate's table and column were passed while the cursor was already in error, and must
    // not be added to the first declaration's lists.
    EXPECT_EQ(text.find("Tbl=u"), std::string::npos) << text;
    EXPECT_EQ(text.find("Col=b"), std::string::npos) << text;
}

TEST_F(CursorTable, AnUnknownCursorIsReportedOnceAndItsStatementWritesNoCursorCall)
{
    SYM *x = variable("x", T_INT, 4);
    // Each row holds the steps of one statement on a cursor that does not exist and the code that
    // may still come out. The steps run inside a block, so what is expected starts with four
    // spaces.
    const struct {
        const char *statement;
        std::function<void()> steps;
        std::string code;
    } cases[] = {
        {"OPEN", [] { ecs_open("nope", nullptr, 0); ecs_openend("nope"); }, ""},
        {"FETCH",
         [x] {
             // The failed lookup is followed by three more calls, two of them targets. They must
             // all keep quiet, since the row expects a single E_EQ0398 for the whole statement.
             ecs_fetch("nope", 0);
             ecs_get("x", x, T_INT, nullptr, nullptr, nullptr);
             ecs_get("x", x, T_INT, nullptr, nullptr, nullptr);
             ecs_fetchend("nope", 0);
         },
         ""},
        {"DELETE", [] { ecs_delete("nope", "t", 0); }, ""},
        // The UPDATE's own text still goes out, so it cannot run into the
        // next statement.
        {"UPDATE",
         [] {
             ecs_replace(1, "nope", 0);
             db_key("update t set a=1");
             ecs_replace(0, "nope", 0);
         },
         "    ZRwritio(0,(short *)0,1,32,0,\"update t set a=1\");\n"},
        // CLOSE goes on without a cursor: a null name and 0, 0.
        {"CLOSE", [] { ecs_close("nope", 0); }, "    ZRcsClose((char *)0,0,0);\n"},
    };
    // A declared cursor keeps the table from being empty, so the lookup of "nope" has to fail by
    // name.
    declare("c1", "select a from t");
    for (const auto &c : cases) {
        std::string code;
        const std::string out = stdout_of([&] { code = in_block(c.steps); });
        EXPECT_EQ(codes(out), Codes{"E_EQ0398"}) << c.statement << "\n" << out;
        EXPECT_TRUE(mentions(out, "'nope'")) << c.statement << "\n" << out;
        EXPECT_EQ(code, c.code) << c.statement;
        EXPECT_EQ(ecs_flags("c1"), 0u) << c.statement;   // the flag is set
    }
}

TEST_F(CursorTable, ACursorIsNamedTheWayItsDeclarationNamesIt)
{
    SYM *cname = variable("cname", T_CHAR, 0, "33");
    // A row is refused exactly when the two ways of naming differ: a cursor declared by a constant
    // but used with isvar 1, or declared by a variable but used with isvar 0.
    const struct {
        bool declared_by_variable;
        int32_t isvar;
        bool refused;
    } cases[] = {{false, 0, false}, {false, 1, true}, {true, 1, false}, {true, 0, true}};
    // The last row leaves "cname" declared by a variable, and the OPEN after the loop uses that
    // cursor, so the order of the rows matters.
    for (const auto &c : cases) {
        // Without the reset the second row would declare "c1" again and bring in the duplicate
        // error.
        ecs_reset();
        declare(c.declared_by_variable ? "cname" : "c1", "select a from t",
                c.declared_by_variable ? cname : nullptr);
        const char *name = c.declared_by_variable ? "cname" : "c1";
        const std::string out = stdout_of([&] {
            open(name, nullptr, c.isvar);
            fetch(name, {}, c.isvar);
            in_block([&] { ecs_close(name, c.isvar); });
        });
        // Three messages, because OPEN, FETCH and CLOSE each check the naming for themselves.
        EXPECT_EQ(count_of(out, "E_EQ0428"), c.refused ? 3 : 0) << out;
    }
    // A cursor named by a variable passes the variable and 0, 0.
    EXPECT_EQ(open("cname", nullptr, 1), "    ZRcsOpen(cname,0,0);\n"
                                         "    ZRwritio(0,(short *)0,1,32,0,\"select a from t\");\n"
                                         "    ZRcsQuery(cname,0,0);\n");
}

TEST_F(CursorTable, LaterFetchesAreCheckedAgainstTheTypesOfTheFirst)
{
    SYM *i = variable("i", T_INT, 4);
    SYM *d = variable("d", T_FLOAT, 8);
    SYM *s = variable("s", T_CHAR, 0, "21");
    SYM *v = variable("v", T_VARCHAR, 22, "20");
    SYM *u = variable("u", T_UNDEF, 0);
    declare("c1", "select a, b from t");
    // The rows are successive FETCHes of one cursor and must stay in order, as the first sets the
    // types, numeric then string, that the others are compared with by position. A wrong type is
    // reported but still moved, so row three gives 2 moves. A surplus target is reported and left
    // out, so three targets also give 2 moves. Too few targets give a report and just the moves
    // named, here 1.
    const struct {
        std::vector<Target> targets;
        Codes messages;
        int moves;
    } steps[] = {
        {{{"i", i, T_INT}, {"s", s, T_CHAR}}, {}, 2},               // the first FETCH
        {{{"d", d, T_FLOAT}, {"v", v, T_VARCHAR}}, {}, 2},          // same kinds of value
        {{{"i", i, T_INT}, {"i2", i, T_INT}}, {"E_EQ0396"}, 2},     // the second is no string
        {{{"u", u, T_UNDEF}, {"u", u, T_UNDEF}}, {}, 2},            // undefined types match all
        {{{"i", i, T_INT}, {"s", s, T_CHAR}, {"i", i, T_INT}}, {"E_EQ0421"}, 2},
        {{{"i", i, T_INT}}, {"E_EQ0422"}, 1},
    };
    for (const auto &step : steps) {
        std::string code;
        const std::string out = stdout_of([&] { code = fetch("c1", step.targets); });
        EXPECT_EQ(codes(out), step.messages) << out;
        EXPECT_EQ(count_of(code, "ZRcsGetio("), step.moves) << code;
        // The same symbol is passed under the texts "i" and "i2", so the name in the message shows
        // that it was the second position that failed.
        if (step.messages == Codes{"E_EQ0396"}) {
            EXPECT_TRUE(mentions(out, "'i2'")) << out;
        }
    }
}

TEST_F(CursorTable, TheFirstFetchsTypesAreListedNewestFirstThenFixedInTargetOrder)
{
    SYM *i = variable("i", T_INT, 4);
    SYM *s = variable("s", T_CHAR, 0, "21");
    // No SELECT is collected here. The type list comes from the targets of the FETCH alone.
    ecs_declcsr("c1", nullptr);
    fetch("c1", {{"i", i, T_INT}, {"s", s, T_CHAR}, {"h", nullptr, T_DATAHANDLER}});
    // After the first FETCH the types are still in a temporary list with the last target at its
    // head: i, s, h are shown as 5, CHAR, NUMERIC. NumVals stays 0 while the list is temporary.
    std::string text = dump();
    EXPECT_NE(text.find("NumVals=0 NumUpdCols=0\n  NumFetched=0 Flags=NONE\n"
                        "  Temp Type List:\n    Typ=5    Typ=CHAR    Typ=NUMERIC\n"),
              std::string::npos)
        << text;
    // The second FETCH is what turns the temporary list into the fixed one. It names one target of
    // three, hence the message, and the dump below shows NumVals=3 beside NumFetched=1.
    const std::string out = stdout_of([i] { fetch("c1", {{"i", i, T_INT}}); });
    EXPECT_EQ(codes(out), Codes{"E_EQ0422"}) << out;
    text = dump();
    EXPECT_NE(text.find("NumVals=3 NumUpdCols=0\n  NumFetched=1 Flags=NONE\n"
                        "    Typ=5    Typ=CHAR    Typ=NUMERIC\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("Temp Type List"), std::string::npos) << text;
}

TEST_F(CursorTable, StructureMembersAndDataHandlersAreFetchTargets)
{
    eq->eq_flags = EQ_BLANK_PAD;
    SYM *a = variable("a", T_INT, 4);
    SYM *b = variable("b", T_CHAR, 0, "11");
    SYM *ind = variable("ind", T_INT, 2);
    declare("c1", "select a, b, c from t");
    const std::string id = ids();
    // The record list is filled before the FETCH and written out by rec_emit. A reset with 1
    // clears it all, while the later reset with 0 starts a new group and keeps the members already
    // added, as the generated code shows.
    rec_reset(1);
    rec_add("(rec).a", a, T_INT);
    rec_add("(rec).b", b, T_CHAR);
    // The indicator's format is filled in with the member's position, so member a gets &ind[0] and
    // member b gets &ind[1]. The data handler, added after the reset with 0, gets a null
    // indicator.
    rec_ind(0, "ind", "[%d]", ind);
    rec_reset(0);
    rec_add("getter", nullptr, T_DATAHANDLER);
    rec_dims("&arg");
    const std::string code = in_block([] {
        ecs_fetch("c1", 0);
        rec_emit(REC_FETCH, 0, nullptr);
        ecs_fetchend("c1", 0);
    });
    EXPECT_EQ(code, "    if (ZRcsRetrieve(" + id + ") != 0) {\n"
                    "      ZRcsGetio(&ind[0],1,30,4,&(rec).a);\n"
                    "      ZRcsGetio(&ind[1],1,32,10,(rec).b);\n"
                    "      ZRsqMods(6);\n"
                    "      ZRLQldh_LoDataHandler(1,(short *)0,getter,&arg);\n"
                    "      ZRsqMods(5);\n"
                    "      ZRcsERetrieve();\n"
                    "    } /* ZRcsRetrieve */\n");
    // Emitting the list also empties it, so the next statement cannot pick up these targets.
    EXPECT_EQ(rec_count(), 0);
}

TEST_F(CursorTable, ForReadonlyIsSentAfterTheSelect)
{
    declare("c1", "select a from t");
    const std::string id = ids();
    // The clause goes out word for word, blanks included, in a call of its own. It has to come
    // after the replayed SELECT and before ZRcsQuery, which ends the query.
    EXPECT_EQ(open("c1", " for readonly "),
              "    ZRcsOpen(" + id + ");\n"
              "    ZRwritio(0,(short *)0,1,32,0,\"select a from t\");\n"
              "    ZRwritio(0,(short *)0,1,32,0,\" for readonly \");\n"
              "    ZRcsQuery(" + id + ");\n");
}

TEST_F(CursorTable, AnUpdateModeIsRefusedWhereTheCursorCannotBeUpdated)
{
    // Each row builds a cursor with the flags in before and the given number of tables, then asks
    // for an update mode. For example, two tables and ECS_UPDATE give E_EQ0407 and no mode, while
    // one table and the same request give no message and the mode set.
    const struct {
        uint32_t before;
        int32_t tables;
        uint32_t request;
        Codes messages;
        const char *clause;
        bool updatable;
    } cases[] = {
        {0, 1, ECS_UPDATE, {}, nullptr, true},
        {0, 1, ECS_DIRECT, {}, nullptr, true},
        {ECS_UNIQUE, 1, ECS_UPDATE, {"E_EQ0408"}, "DISTINCT", false},
        {ECS_SORT, 1, ECS_UPDATE, {"E_EQ0408"}, "ORDER BY", false},
        {ECS_UNION, 1, ECS_DEFERRED, {"E_EQ0408"}, "UNION", false},
        {ECS_GROUP_BY, 1, ECS_UPDATE, {"E_EQ0408"}, "GROUP BY", false},
        {ECS_HAVING, 1, ECS_UPDATE, {"E_EQ0408"}, "HAVING", false},
        {ECS_FUNCTION, 1, ECS_UPDATE, {"E_EQ0410"}, nullptr, false},
        {0, 2, ECS_UPDATE, {"E_EQ0407"}, nullptr, false},
        {ECS_REPEAT, 1, ECS_UPDATE, {"E_EQ0426"}, nullptr, false},
        // A request made from inside WHERE is refused without a report.
        {ECS_UNIQUE, 1, ECS_UPDATE | ECS_WHERE, {}, nullptr, false},
        {0, 2, ECS_UPDATE | ECS_WHERE, {}, nullptr, false},
    };
    int n = 0;
    for (const auto &c : cases) {
        // The table is not reset between rows, so each row needs a new name to avoid the duplicate
        // error.
        const std::string name = "c" + std::to_string(++n);
        ecs_declcsr(name.c_str(), nullptr);
        ecs_setflags(nullptr, c.before);
        for (int32_t t = 0; t < c.tables; ++t)
            ecs_addtable(nullptr, ("t" + std::to_string(t)).c_str());
        const std::string out = stdout_of([&] { ecs_setflags(nullptr, c.request); });
        EXPECT_EQ(codes(out), c.messages) << name << "\n" << out;
        if (c.clause != nullptr) {
            EXPECT_TRUE(mentions(out, std::string("has ") + c.clause + ".")) << out;
        }
        // A refused request must leave no update mode behind, and the check after it shows that
        // the flags set earlier are still there.
        EXPECT_EQ((ecs_flags(name.c_str()) & ECS_UPDMODE) != 0, c.updatable) << name;
        EXPECT_EQ(ecs_flags(name.c_str()) & c.before, c.before) << name;
    }
}

TEST_F(CursorTable, ColumnsAreRecordedOnceAndTheUpdateListMarksThem)
{
    ecs_declcsr("c1", nullptr);
    // The calls build on each other, so their order is part of the test. "t.b" is stored as "b",
    // which is why marking "b" finds it. Marking "c" returns 0 and adds nothing, so the ADD that
    // follows also returns 0 and "c" does not become MANY.
    const struct {
        const char *column;
        int32_t request;
        int32_t returned;
    } calls[] = {
        {"", ECS_C_ADD | ECS_C_ISWILD, 0},
        {"a", ECS_C_ADD, 0},
        {"A", ECS_C_ADD, ECS_C_EXISTS},     // named again: MANY
        {"t.b", ECS_C_ADD, 0},              // recorded under its own name
        {"", ECS_C_ADD | ECS_C_EXPR, 0},
        {"", ECS_C_ADD | ECS_C_CONSTANT, ECS_C_EXISTS | ECS_C_EXPR},   // unnamed columns share an entry
        {"s.t.*", ECS_C_ADD | ECS_C_ISWILD, ECS_C_EXISTS | ECS_C_ISWILD},
        // FOR UPDATE OF b, c: mark what exists, add what does not.
        {"b", ECS_C_MARK | ECS_C_UPDATE, ECS_C_EXISTS},
        {"c", ECS_C_MARK | ECS_C_UPDATE, 0},
        {"c", ECS_C_ADD | ECS_C_UPDATE, 0},
    };
    for (const auto &call : calls)
        EXPECT_EQ(ecs_addcolumn(nullptr, call.column, call.request), call.returned) << call.column;
    ecs_setflags(nullptr, ECS_UPDATE);
    ecs_declend(nullptr);
    const std::string text = dump();
    // Two columns count as updatable, b from the mark and c from the add. The wildcard is shown as
    // an empty name in quotes and the shared entry of the unnamed columns as no name at all.
    EXPECT_NE(text.find("NumVals=0 NumUpdCols=2\n  NumFetched=0 Flags=UPDATE,UPDLIST\n"
                        "    Col=\"\", Flags=EXISTS,ISWILD\n"
                        "    Col=a, Flags=EXISTS,MANY\n"
                        "    Col=b, Flags=EXISTS,UPDATE\n"
                        "    Col=, Flags=EXISTS,EXPR,MANY,CONSTANT\n"
                        "    Col=c, Flags=EXISTS,UPDATE\n"),
              std::string::npos)
        << text;
}

TEST_F(CursorTable, AHostConditionMakesEveryPlainColumnUpdatable)
{
    ecs_declcsr("c1", nullptr);
    ecs_addcolumn(nullptr, "", ECS_C_ADD | ECS_C_ISWILD);
    ecs_addcolumn(nullptr, "a", ECS_C_ADD);
    ecs_addcolumn(nullptr, "", ECS_C_ADD | ECS_C_EXPR);
    ecs_addcolumn(nullptr, "k", ECS_C_ADD | ECS_C_CONSTANT);
    ecs_addtable(nullptr, "t");
    // The plain column and the wildcard become updatable, giving NumUpdCols=2, while the
    // expression and the constant stay as they were. Nothing may be reported on the way.
    const std::string out = stdout_of([] {
        ecs_setflags(nullptr, ECS_WHERE | ECS_UPDATE);
        ecs_setflags(nullptr, ECS_UPDVAR);
        ecs_declend(nullptr);
    });
    EXPECT_EQ(out, "");
    // An exact comparison: ECS_UPDVAR itself must not remain among the cursor's flags, and
    // ECS_UPDLIST must have joined them.
    EXPECT_EQ(ecs_flags("c1"), ECS_UPDATE | ECS_WHERE | ECS_UPDLIST);
    const std::string text = dump();
    EXPECT_NE(text.find("NumUpdCols=2\n"), std::string::npos) << text;
    EXPECT_NE(text.find("    Col=\"\", Flags=EXISTS,UPDATE,ISWILD\n"
                        "    Col=a, Flags=EXISTS,UPDATE\n"
                        "    Col=, Flags=EXISTS,EXPR\n"
                        "    Col=k, Flags=EXISTS,CONSTANT\n"),
              std::string::npos)
        << text;
}

TEST_F(CursorTable, TablesAreRecordedAsWrittenWithoutDuplicates)
{
    ecs_declcsr("c1", nullptr);
    // The second name differs from the first in case alone and is dropped without a message. The
    // null name is the one reported, as E_EQ0401.
    const std::string out = stdout_of([] {
        ecs_addtable(nullptr, "s.t");
        ecs_addtable(nullptr, "S.T");
        ecs_addtable(nullptr, "u");
        ecs_addtable(nullptr, nullptr);
    });
    EXPECT_EQ(codes(out), Codes{"E_EQ0401"}) << out;
    EXPECT_TRUE(mentions(out, "'c1'")) << out;
    const std::string text = dump();
    // A name is padded to eight characters and four blanks separate it from the next, so "s.t" is
    // followed by 5 + 4 = 9 blanks and the last name, "u", by 7.
    EXPECT_NE(text.find("  NumFetched=0 Flags=NONE\n    Tbl=s.t         Tbl=u       \n"), std::string::npos)
        << text;
}

TEST_F(CursorTable, OnlyACursorForAPreparedStatementIsDynamic)
{
    ecs_declcsr("d1", nullptr);
    ecs_query(nullptr, 0);
    ecs_setflags(nullptr, ECS_DYNAMIC);
    ecs_query(nullptr, 1);
    declare("c1", "select a from t");
    EXPECT_EQ(ecs_flags("d1"), ECS_DYNAMIC);
    EXPECT_EQ(ecs_flags("c1") & ECS_DYNAMIC, 0u);
    // Asking for the flags of an unknown cursor is a plain question: it answers ECS_NOT_FOUND and
    // reports nothing, unlike a statement that uses such a cursor.
    const std::string out = stdout_of([] { EXPECT_EQ(ecs_flags("zz"), ECS_NOT_FOUND); });
    EXPECT_EQ(out, "");
}

TEST_F(CursorTable, APositionedDeleteChecksItsTableAndTheCursor)
{
    // Table names are compared case-blind. A second table is refused even though "t" is among the
    // cursor's tables, and a dynamic cursor skips the table check because its list is empty.
    const struct {
        const char *table;
        uint32_t flags;
        std::vector<const char *> tables;
        Codes messages;
        const char *mentioned;
    } cases[] = {
        {"t", 0, {"t"}, {}, nullptr},
        {"T", 0, {"t"}, {}, nullptr},
        {"s.t", 0, {"S.t"}, {}, nullptr},
        {"t2", 0, {"t"}, {"E_EQ0427"}, "'t2'"},
        {"t", ECS_UNIQUE, {"t"}, {"E_EQ0400"}, "DELETE"},
        {"t", 0, {"t", "u"}, {"E_EQ0419"}, "DELETE"},
        {"t", ECS_DYNAMIC, {}, {}, nullptr},   // a prepared cursor names no table
    };
    for (const auto &c : cases) {
        ecs_reset();
        ecs_declcsr("c1", nullptr);
        ecs_setflags(nullptr, c.flags);
        for (const char *table : c.tables)
            ecs_addtable(nullptr, table);
        const std::string id = ids();
        std::string code;
        const std::string out = stdout_of([&] { code = in_block([&] { ecs_delete("c1", c.table, 0); }); });
        EXPECT_EQ(codes(out), c.messages) << c.table << "\n" << out;
        if (c.mentioned != nullptr) {
            EXPECT_TRUE(mentions(out, c.mentioned)) << out;
        }
        // The delete call is written in every row, reported or not, and carries the table as the
        // statement spells it: "T" stays "T" although the cursor recorded "t".
        EXPECT_EQ(code, "    ZRcsDelete(\"" + std::string(c.table) + "\"," + id + ");\n");
    }
}

TEST_F(CursorTable, APositionedUpdateEndsItsTextWithTheCursorsPosition)
{
    SYM *v = variable("v", T_INT, 4);
    declare("c1", "select a from t", nullptr, [] {
        ecs_addtable(nullptr, "t");
        ecs_addcolumn(nullptr, "a", ECS_C_ADD);
        ecs_setflags(nullptr, ECS_UPDATE);
    });
    const std::string id = ids();
    // The call with 1 opens the statement and writes nothing itself. The host variable splits the
    // text, so "update t set a=" goes out first and the value follows in its own call. The call
    // with 0 then ends the statement with the cursor's identification.
    const std::string code = in_block([v] {
        ecs_replace(1, "c1", 0);
        db_key("update t set a");
        db_op("=");
        db_var(DB_VAR_VALUE, "v", v, nullptr, nullptr, nullptr);
        ecs_replace(0, "c1", 0);
    });
    // ZRcsReplace starts the older query language's replace statement and
    // has no place in an SQL UPDATE.
    EXPECT_EQ(code, "    ZRwritio(0,(short *)0,1,32,0,\"update t set a=\");\n"
                    "    ZRputdomio((short *)0,1,30,4,&v);\n"
                    "    ZRcsERplace(" + id + ");\n");
}

TEST_F(CursorTable, APositionedUpdateNeedsOneTableAndColumnsToChange)
{
    // The number of tables and the columns are checked when the cursor has an update mode: two
    // tables give E_EQ0419 with ECS_UPDATE but no message without a mode. A mode with no recorded
    // column gives E_EQ0412.
    const struct {
        uint32_t flags;
        int32_t tables;
        bool columns;
        Codes messages;
    } cases[] = {
        {ECS_UPDATE, 1, true, {}},
        {ECS_UPDATE, 2, true, {"E_EQ0419"}},
        {ECS_DIRECT, 1, false, {"E_EQ0412"}},
        {ECS_DYNAMIC, 0, false, {}},
        {0, 2, false, {}},   // not declared for update: left to the server
    };
    for (const auto &c : cases) {
        ecs_reset();
        ecs_declcsr("c1", nullptr);
        // The mode has to be set before the tables are added. Asked for afterwards, it would be
        // refused for the two-table row, and the UPDATE's own check would never be reached.
        ecs_setflags(nullptr, c.flags);
        for (int32_t t = 0; t < c.tables; ++t)
            ecs_addtable(nullptr, ("t" + std::to_string(t)).c_str());
        if (c.columns)
            ecs_addcolumn(nullptr, "a", ECS_C_ADD);
        std::string code;
        const std::string out = stdout_of([&] {
            code = in_block([] {
                ecs_replace(1, "c1", 0);
                ecs_replace(0, "c1", 0);
            });
        });
        EXPECT_EQ(codes(out), c.messages) << out;
        // The closing call is written once whether or not a message was given.
        EXPECT_EQ(count_of(code, "ZRcsERplace("), 1) << code;
    }
}

// A REPEATED cursor's SELECT is a repeat query, opened under the cursor's
// identification inside the collection and closed by ZRcsQuery, so OPEN
// writes neither ZRcsOpen nor a second ZRcsQuery.
TEST_F(CursorTable, ARepeatedCursorOpensThroughItsRepeatQuery)
{
    std::string declared;
    std::string id;
    {
        CapturedCode code;
        ecs_declcsr("rc", nullptr);
        id = ids();
        // The repeat query is built inside the collection. For this cursor ecs_query with 1 does
        // not end the collecting, because rep_close still writes the closing part of the frame
        // into it. The call with 2 does, and leaves no current cursor.
        ecs_query(nullptr, 0);
        rep_begin(ecs_curid());
        ecs_setflags(nullptr, ECS_REPEAT);
        db_key("select a from t");
        ecs_addtable(nullptr, "t");
        db_close();
        ecs_query(nullptr, 1);
        rep_close(ZRCSQUERY, ecs_curid(), 0);
        ecs_query(nullptr, 2);
        declared = code.text();
    }
    EXPECT_EQ(declared, "");
    EXPECT_EQ(ecs_name(), nullptr);
    const std::string frame = "    ZRsexec();\n"
                              "    while (ZRnexec() == 0) {\n"
                              "      ZRsqInit(&sqlca);\n"
                              "      ZRexExec(2," + id + ");\n"
                              "      ZRcsQuery(" + id + ");\n"
                              "      if (ZRnexec() == 0) {\n"
                              "        ZRsqInit(&sqlca);\n"
                              "        ZRexDefine(2," + id + ");\n"
                              "        ZRwritio(0,(short *)0,1,32,0,\"select a from t\");\n"
                              "        ZRcsRdO(3,(char *)0);\n"
                              "        ZRexDefine(0," + id + ");\n"
                              "        if (ZRerrtest() == 0) {\n"
                              "          ZRsexec();\n"
                              "        } /* ZRerrtest */\n"
                              "      } /* ZRnexec */\n"
                              "    } /* ZRnexec */\n";
    EXPECT_EQ(open("rc"), frame);
    // Here the clause is not written as text. It is set by a ZRcsRdO call in front of the frame
    // and taken back by one behind it, and the ZRcsRdO inside the frame stands at the point where
    // the clause belongs. The frame itself is the same with and without the clause.
    EXPECT_EQ(open("rc", " for readonly "),
              "    ZRcsRdO(1,(char *)0);\n" + frame + "    ZRcsRdO(0,(char *)0);\n");
    // The collection left the indentation as it found it.
    CapturedCode after;
    db_key("x");
    db_flush();
    EXPECT_EQ(after.text(), "  ZRwritio(0,(short *)0,1,32,0,\"x\");\n");
}

TEST_F(CursorTable, ANamelessDeclarationIsReportedAndWritesNothing)
{
    std::string code;
    const std::string out = stdout_of([&] { code = declare(nullptr, "select a from t"); });
    EXPECT_EQ(codes(out), Codes{"E_EQ0397"}) << out;
    EXPECT_EQ(code, "");
    // The cursor is still entered, under a placeholder name and with the error flag, so the rest
    // of the declaration has a current cursor to work on and adds no further messages.
    EXPECT_STREQ(ecs_name(), "??ZR");
    EXPECT_EQ(ecs_flags(nullptr), ECS_ERROR);
}

TEST_F(CursorTable, AnAbandonedCollectionGivesTheOutputAndIndentationBack)
{
    CapturedCode code;
    ecs_declcsr("c1", nullptr);
    ecs_query(nullptr, 0);
    db_key("select a");
    // The SELECT is still unfinished when the collection is abandoned with 2. Its text then goes
    // to the normal output at the normal two-space depth, which shows that both were restored.
    ecs_query(nullptr, 2);
    EXPECT_EQ(ecs_name(), nullptr);
    db_flush();
    EXPECT_EQ(code.text(), "  ZRwritio(0,(short *)0,1,32,0,\"select a\");\n");
}

TEST_F(CursorTable, CodeWithoutACursorToTakeItGoesBackToTheOutputOnce)
{
    CapturedCode code;
    ecs_declcsr("c1", nullptr);
    ecs_query(nullptr, 0);
    // A failed lookup leaves no current cursor while the collection is still running. The flush
    // below then has no cursor to hand its code to, reports E_EQ0399 and writes the code out
    // instead.
    std::string out = stdout_of([] { ecs_addtable("zz", "t"); });   // no current cursor now
    EXPECT_EQ(codes(out), Codes{"E_EQ0398"}) << out;
    out = stdout_of([] {
        db_key("select a");
        db_flush();
    });
    EXPECT_EQ(codes(out), Codes{"E_EQ0399"}) << out;
    // Ending the collection afterwards must not write the same code again. The text stands four
    // spaces in because it was flushed before the collection's indentation was taken back.
    ecs_query(nullptr, 1);
    EXPECT_EQ(code.text(), "    ZRwritio(0,(short *)0,1,32,0,\"select a\");\n");
}

TEST_F(CursorTable, NamesLongerThanAnIdKeepTheirWholeText)
{
    const std::string constant(40, 'k');
    const std::string path = "sessions[current_session].cursor_name";   // 37 characters
    declare(constant.c_str(), "select a from t");
    declare(path.c_str(), "select b from u", variable("cursor_name", T_CHAR, 0, "65"));
    std::string by_constant;
    std::string by_variable;
    const std::string out = stdout_of([&] {
        by_constant = open(constant.c_str());
        by_variable = open(path.c_str(), nullptr, 1);
    });
    EXPECT_EQ(out, "");
    // The quoted identification is cut to 32 characters, so 40 letters come out as 32, yet the
    // OPEN finds its cursor. The variable's text is an expression in the generated program and
    // must stay whole. Searching backwards from position 0 makes this a test of the beginning of
    // the string.
    EXPECT_EQ(by_constant.rfind("    ZRcsOpen(\"" + std::string(32, 'k') + "\",", 0), 0u) << by_constant;
    EXPECT_EQ(by_variable.rfind("    ZRcsOpen(" + path + ",0,0);\n", 0), 0u) << by_variable;
}

TEST_F(CursorTable, AnEmptyNameOrAMissingCurrentCursorIsReported)
{
    const std::string empty = stdout_of([] { ecs_open("", nullptr, 0); });
    EXPECT_EQ(codes(empty), Codes{"E_EQ0420"}) << empty;
    ecs_reset();
    const std::string none = stdout_of([] {
        ecs_addtable(nullptr, "t");
        ecs_get("x", nullptr, T_INT, nullptr, nullptr, nullptr);
    });
    // Both calls report, so the missing cursor is not limited to one message here. The outer
    // parentheses keep the comma between the codes from splitting the macro's arguments.
    EXPECT_EQ(codes(none), (Codes{"E_EQ0399", "E_EQ0399"})) << none;
}

TEST_F(CursorTable, TheNextInputFileKnowsNoneOfTheCursors)
{
    declare("c1", "select a from t", nullptr, [] { ecs_addtable(nullptr, "t"); });
    ecs_reset();
    std::string code;
    const std::string out = stdout_of([&] { code = open("c1"); });
    EXPECT_EQ(codes(out), Codes{"E_EQ0398"}) << out;
    EXPECT_EQ(code, "");
    // This reset comes after an OPEN that failed, so the dump also shows the statement-error flag
    // back at FALSE. An empty table is just the heading between its two rules.
    ecs_reset();
    EXPECT_EQ(dump(), "\n" + std::string(48, '-') + "\nCursor Table Dump:\n [Statement Error = FALSE]\n" +
                          std::string(48, '-') + "\n");
}

TEST_F(CursorTable, TheDumpShowsEachCursorNewestFirst)
{
    eq->eq_flags = EQ_QRYTST;
    SYM *cname = variable("cname", T_CHAR, 0, "33");
    ecs_declcsr("cname", cname);
    ecs_setflags(nullptr, ECS_DYNAMIC);
    ecs_declcsr("c2", nullptr);
    ecs_addtable(nullptr, "t");
    ecs_addtable(nullptr, "owner.long_table");
    ecs_addcolumn(nullptr, "", ECS_C_ADD | ECS_C_ISWILD);
    ecs_setflags(nullptr, ECS_SORT | ECS_UNIQUE);
    char num[32];
    // The buffer fits exactly with 32-bit numbers: 7 characters for the first label, 8 for the
    // second with its blank, twice 8 hex digits and the terminating null make 32.
    std::snprintf(num, sizeof num, "Num1=0x%x Num2=0x%x", static_cast<unsigned>(ecs_curid()->edb_num1),
                  static_cast<unsigned>(ecs_curid()->edb_num2));
    const std::string line(48, '-');
    // The star marks the current cursor, which is the one declared last. The cursor named by a
    // variable has no numbers of its own and shows 0x0 twice. Flags print in a fixed order, so
    // SORT and UNIQUE come out as UNIQUE,SORT.
    EXPECT_EQ(dump(), "\n" + line + "\nCursor Table Dump:\n [Statement Error = FALSE]\n" + line + "\n" +
                          "*Name='c2' " + num + " Sym=0x# NumVals=0 NumUpdCols=0\n"
                          "  NumFetched=0 Flags=UNIQUE,SORT\n"
                          "    Tbl=t           Tbl=owner.long_table\n"
                          "    Col=\"\", Flags=EXISTS,ISWILD\n" +
                          line + "\n" +
                          " Name='cname' Num1=0x0 Num2=0x0 Sym=0x# NumVals=0 NumUpdCols=0\n"
                          "  NumFetched=0 Flags=DYNAMIC\n" +
                          line + "\n");
    // The csr debug command writes the same dump.
    static char command[] = "csr";
    char *scan = command;
    // Both texts come from the same process and the same table, so the symbol addresses agree and
    // need no masking.
    EXPECT_EQ(stdout_of([&scan] { sc_dbgcomment(&scan); }), stdout_of(ecs_dump));
    // A collected SELECT shows as the cursor's query pool.
    declare("c3", "select a from t");
    const std::string text = dump();
    EXPECT_NE(text.find(" Name = \"Cursor Query\""), std::string::npos) << text;
    // The pool's dump shows each blank of the collected text as a tilde.
    EXPECT_NE(text.find("select~a~from~t"), std::string::npos) << text;
}

TEST_F(CursorTable, AFailedAllocationIsFatal)
{
    int32_t raised = 0;
    const std::string out = stdout_of([&] {
        raised = esqltest::guarded([] {
            // The failure is requested inside the guarded body, directly before the declaration,
            // so the declaration's own allocation is the one that fails and not one made by the
            // test's helpers.
            MEfailRequestForTest(1);
            ecs_declcsr("c1", nullptr);
        });
    });
    // The request is withdrawn before anything else runs, so neither the checks nor TearDown can
    // meet a failing allocation.
    MEfailRequestForTest(0);
    EXPECT_EQ(raised, EQ_EX_FATAL);
    EXPECT_EQ(codes(out), Codes{"E_EQ0001"}) << out;
    EXPECT_TRUE(mentions(out, "ecs_malloc()")) << out;
}

}  // namespace
