// Host-variable references: the path of names, members, subscripts and
// pointers resolved through the symbol table, its indirection checked, an
// undeclared name reported once, a host function with its arguments, the
// word after a reference read again as a keyword, and the indicator kept
// beside its variable.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "esq_state.h"
#include "grammar_actions.h"
#include "grammar_state.h"
#include "parser_support.h"
#include "scan_support.h"
#include "statements/records.h"
#include "test_support.h"

namespace {

using esqltest::message_codes;
using esqltest::parse_text;
using esqltest::Parsed;

// Each declaration serves a kind of path: p and a have one level of indirection to remove, s and
// sp reach the members of rec by dot and by arrow, and user has the name of a keyword to show that
// a colon makes it an ordinary name.
const char *const kDeclarations =
    "EXEC SQL BEGIN DECLARE SECTION;\n"
    "char db[33];\nchar user[10];\nint n;\nint *p;\nint a[3];\nfloat f;\nshort ind;\n"
    "struct rec { int m; char name[20]; } s, *sp;\n"
    "EXEC SQL END DECLARE SECTION;\n";

class ParserReferences : public ::testing::Test {
protected:
    // Declared symbols and reported names live in the parser's state, so a row must not inherit
    // them from the one before.
    void TearDown() override { esqltest::reset_state(); }
};

// One program fragment with the code and messages it must give. Unlike the tables that compare
// compacted code, this one compares the text as generated, so blanks, line breaks and indentation
// count.
struct ReferenceRow {
    const char *label;
    std::string statement;
    std::string code;    // a part of the generated code
    std::string codes;   // the messages
    // Defaults to no options, so only the rows that need one name it.
    uint32_t flags = 0;
};

void PrintTo(const ReferenceRow &row, std::ostream *os) { *os << row.label; }

// The table is built on the first call and kept for the rest of the run, so the reference returned
// stays valid.
const std::vector<ReferenceRow> &reference_rows()
{
    // Indirection is counted as declared minus used: :p has one level left over and gives
    // E_EC0003, while :*p and :a[n + 1] each remove it and pass. A reference that fails a check is
    // mostly still written as it stands, as in ZRsqConnect(0,n, for an integer, but a float where
    // a number is needed is replaced by 0. In keyword_after, AS and IDENTIFIED must be recognised
    // again right after a variable, and the name and user calls come before the connect although
    // they are written after the database.
    static const std::vector<ReferenceRow> rows = {
        {"character", "EXEC SQL CONNECT :db;", "ZRsqConnect(0,db,", ""},
        {"integer_as_value", "EXEC SQL CONNECT :n;", "ZRsqConnect(0,n,", "E_EQ0067"},
        {"keyword_name", "EXEC SQL CONNECT :user;", "ZRsqConnect(0,user,", ""},
        {"undeclared_once", "EXEC SQL CONNECT :x;\nEXEC SQL CONNECT :x;", "ZRsqConnect(0,x,", "E_EQ0502"},
        {"pointer", "EXEC SQL DISCONNECT SESSION :p;", "ZRLQsidSessID(p);", "E_EC0003"},
        {"pointer_deref", "EXEC SQL DISCONNECT SESSION :*p;", "ZRLQsidSessID(*p);", ""},
        {"subscript", "EXEC SQL DISCONNECT SESSION :a[n + 1];", "ZRLQsidSessID(a[n + 1]);", ""},
        {"array_alone", "EXEC SQL DISCONNECT SESSION :a;", "ZRLQsidSessID(a);", "E_EC0003"},
        {"member", "EXEC SQL DISCONNECT :s.name;", "ZRLQcnConName(s.name);", ""},
        {"member_integer", "EXEC SQL DISCONNECT SESSION :s.m;", "ZRLQsidSessID(s.m);", ""},
        {"arrow", "EXEC SQL DISCONNECT SESSION :sp->m;", "ZRLQsidSessID(sp->m);", ""},
        {"parenthesised", "EXEC SQL DISCONNECT SESSION :(*sp).m;", "ZRLQsidSessID((*sp).m);", ""},
        {"no_member", "EXEC SQL DISCONNECT :s.nope;", "ZRLQcnConName(s.nope);", "E_EC0004"},
        {"structure", "EXEC SQL DISCONNECT :s;", "ZRLQcnConName(s);", "E_EQ0057 E_EQ0067"},
        {"float_number", "EXEC SQL DISCONNECT SESSION :f;", "ZRLQsidSessID(0);", "E_EQ0061"},
        {"host_function", "EXEC SQL DISCONNECT :ERget(n, 'x');", "ZRLQcnConName(ERget(n, 'x'));", "", EQ_COMPATLIB},
        {"keyword_after", "EXEC SQL CONNECT :db AS :user IDENTIFIED BY :db;",
         "ZRLQcnConName(user);\n    ZRsqUser(db);\n    ZRsqConnect(0,db,", ""},
        {"keyword_on_the_next_line", "EXEC SQL CONNECT :db\n  AS 'c1';", "ZRLQcnConName(\"c1\");", ""},
    };
    return rows;
}

class References : public ParserReferences, public ::testing::WithParamInterface<ReferenceRow> {};

// Runs each fragment after the common declarations and looks for the reference in the generated
// code, so a row can check that the text of the path survives even when a message is expected.
TEST_P(References, ResolveAsWritten)
{
    const ReferenceRow &row = GetParam();
    const Parsed parsed = parse_text(std::string(kDeclarations) + row.statement + "\n", row.flags);
    EXPECT_NE(parsed.code.find(row.code), std::string::npos) << parsed.code;
    EXPECT_EQ(message_codes(parsed.out), row.codes) << parsed.out;
    // The scanner must have left its host-variable mode; this variable is 1 while a reference is
    // being read.
    EXPECT_EQ(sc_hostvar, 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, References, ::testing::ValuesIn(reference_rows()),
                         esqltest::row_label<ReferenceRow>);

// The rows above compare only codes; here the wording is checked too, including the two counts: p
// is declared with 1 level and used with 0.
TEST_F(ParserReferences, TheMessagesNameTheReference)
{
    const Parsed parsed = parse_text(std::string(kDeclarations) + "EXEC SQL DISCONNECT SESSION :p;\nEXEC SQL CONNECT :zz;\n");
    EXPECT_TRUE(esqltest::mentions(parsed.out, "E_EC0003 The host variable 'p' is declared with 1 levels of indirection but used with 0."))
        << parsed.out;
    EXPECT_TRUE(esqltest::mentions(parsed.out, "E_EQ0502 The C host variable 'zz' is not declared.")) << parsed.out;
}

TEST_F(ParserReferences, AReferenceLeavesItsSymbolTextAndType)
{
    // There is no terminator and no further statement, so nothing after the reference can replace
    // what it left in gr.
    parse_text(std::string(kDeclarations) + "EXEC SQL DISCONNECT :s.name\n");
    // An ASSERT, because the next line hands the pointer to sym_name.
    ASSERT_NE(gr->gr_sym, nullptr);
    // The symbol is that of the last member on the path, whereas gr_id keeps the whole path as
    // written.
    EXPECT_STREQ(sym_name(gr->gr_sym), "name");
    EXPECT_STREQ(gr->gr_id, "s.name");
    EXPECT_EQ(gr->gr_type, T_CHAR);
}

// The indicator after a host variable keeps its own symbol, text and type
// beside the variable's.
TEST_F(ParserReferences, AnIndicatorIsKeptBesideItsVariable)
{
    // The indicator must be a two-byte integer: ind is declared below with size 2 and passes,
    // while n is an integer of size 4 and gives E_EQ0073.
    const struct {
        const char *indicator;
        const char *codes;
    } cases[] = {{"ind", ""}, {"n", "E_EQ0073"}, {"undeclared", "E_EQ0502"}};
    for (const auto &c : cases) {
        // The same names are declared again in each pass, so the symbols of the last one must go
        // first.
        esqltest::reset_state();
        esqltest::CapturedStdout out;
        esqltest::Source source(std::string(c.indicator) + " rest\n");
        // Enters a variable directly in the symbol table with its type and size, which spares the
        // test a declare section.
        const auto variable = [](const char *name, int32_t type, int32_t size) {
            SYM *entry = sym_declare(name, 0, 1, SY_VARIABLE, 0, SY_SPACE_NAMES);
            entry->st_btype = static_cast<uint8_t>(type);
            entry->st_dsize = size;
            return entry;
        };
        SYM *db = variable("db", T_CHAR, 0);
        variable("ind", T_INT, 2);
        variable("n", T_INT, 4);
        // Stands in for a finished reference to db, whose values the indicator must not overwrite.
        gr->gr_sym = db;
        gr->gr_id = "db";
        gr->gr_type = T_CHAR;
        dml->dml_exec = DML_SQL;
        // The actions are called in the order the grammar needs: begin, the name, the end of the
        // path, then the end of the indicator. Beginning also puts the scanner in host-variable
        // mode, so it must come before the first yylex.
        ref_indicator_begin();
        EXPECT_EQ(sc_hostvar, 1);
        ref_name(yylex(SC_COOKED) == TK_NAME ? yylval.s : "");
        // The token that ends the path has to be read to know that the path is over. It is handed
        // to ref_end, and the check further down shows that rest is then delivered by yylex a
        // second time.
        ref_end(yylex(SC_COOKED), 0);
        ref_indicator_end();
        EXPECT_EQ(gr->gr_sym, db) << c.indicator;
        EXPECT_STREQ(gr->gr_id, "db");
        EXPECT_EQ(gr->gr_type, T_CHAR);
        // The text is kept even for the undeclared indicator, so it can still be written out.
        EXPECT_STREQ(gr->gr_nlid, c.indicator);
        EXPECT_EQ(message_codes(out.text()), c.codes) << c.indicator;
        EXPECT_EQ(yylex(SC_COOKED), TK_NAME) << "the word after it is read again";
        EXPECT_STREQ(yylval.s, "rest");
        // A variable without an indicator must not pick up the one of an earlier variable, so
        // symbol and type are both cleared.
        ref_no_indicator();
        EXPECT_EQ(gr->gr_nlsym, nullptr);
        EXPECT_EQ(gr->gr_nltype, T_NONE);
    }
}

// A structure in a target or value list stands for its members, each
// with its indicator.
TEST_F(ParserReferences, AStructureInAListStandsForItsMembers)
{
    // Only the declarations are parsed; the symbols they leave are then used by calling the
    // grammar actions directly.
    parse_text("EXEC SQL BEGIN DECLARE SECTION;\nstruct { int a; char b[10]; } s;\nshort inds[2];\nshort one;\n"
               "short **pp;\nstruct { struct { int x; } in; int *p; } bad;\nEXEC SQL END DECLARE SECTION;\n");
    // A reference that is a bare name, with the statement's terminator as the token following it.
    const auto reference = [](const char *name) {
        ref_begin();
        ref_name(name);
        ref_end(TK_TERMINATOR, 0);
    };
    const auto indicator = [](const char *name) {
        ref_indicator_begin();
        ref_name(name);
        ref_end(TK_TERMINATOR, 0);
        ref_indicator_end();
    };
    // With the array inds, element i goes to member i; the single variable one is given to the
    // first member, a. A pointer of two levels is no usable indicator and is dumped as $. In bad,
    // a nested structure and a pointer are each reported, yet both members stay in the list, so
    // the count is still 2.
    const struct {
        const char *variable;
        const char *indicator;   // null: none
        int32_t members;
        std::vector<std::string> dumped;
        const char *codes;
    } cases[] = {
        {"s", "inds", 2, {"member=(s).a,", "ind=inds[0],", "member=(s).b,", "ind=inds[1],"}, ""},
        {"s", "one", 2, {"member=(s).a,", "ind=one,", "member=(s).b,"}, ""},
        {"s", "pp", 2, {"member=(s).a,", "ind=$,"}, "E_EC0003"},
        {"one", nullptr, 1, {"member=one,"}, ""},
        {"bad", nullptr, 2, {"member=(bad).in,", "member=(bad).p,"}, "E_EQ0057 E_EC0003"},
    };
    for (const auto &c : cases) {
        std::string text;
        int32_t members = 0;
        {
            // Messages and the dump both go to standard output. The inner block ends the capture
            // before the checks, so that GoogleTest's own failure reports are not swallowed.
            esqltest::CapturedStdout out;
            // Empties the list, as entries left from the previous case would appear in this dump.
            rec_reset(1);
            reference(c.variable);
            members = ref_list_entry();
            if (c.indicator != nullptr)
                indicator(c.indicator);
            rec_dump();
            text = out.text();
        }
        EXPECT_EQ(members, c.members) << c.variable;
        for (const std::string &part : c.dumped)
            EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
        EXPECT_EQ(message_codes(text), c.codes) << text;
    }
    rec_reset(1);
    std::string text;
    {
        esqltest::CapturedStdout out;
        // The two calls, one with 0 and one with 1, must give a single E_EQ0129 between them.
        ref_target(0);
        ref_target(1);
        text = out.text();
    }
    EXPECT_EQ(message_codes(text), "E_EQ0129");
}

}  // namespace
