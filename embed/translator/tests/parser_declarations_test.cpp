// The declarations of declare sections: what each declaration records in
// the symbol table (type, indirection, size, dimension text), the VARCHAR
// structures, SQLCODE and SQLSTATE, # define constants, exclude sections,
// erroneous declarations and members, DECLARE TABLE inside a section, and
// the copy of every declaration to the output.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "esq_state.h"
#include "grammar_state.h"
#include "parser_support.h"
#include "scan_support.h"
#include "test_support.h"

namespace {

using esqltest::declared;
using esqltest::dimension_of;
using esqltest::message_codes;
using esqltest::parse_text;
using esqltest::Parsed;
using esqltest::squeezed;

// The closing EXEC SQL line is appended directly after the text, so each caller ends its last
// declaration with a newline; otherwise END would share a line with it.
std::string section(const std::string &declarations)
{
    return "EXEC SQL BEGIN DECLARE SECTION;\n" + declarations + "EXEC SQL END DECLARE SECTION;\n";
}

// The tests look at the symbol table and at the globals eq and gr after parse_text has returned.
// The state therefore has to outlive the parse and is reset only here, once the assertions of a
// test are done.
class ParserDeclarations : public ::testing::Test {
protected:
    void TearDown() override { esqltest::reset_state(); }
};

// One case of the parameterized test: a source text, and what must be found in the symbol table
// for one of the names it declares. A text may declare more than the name looked at, as in
// "initialized", where only c is checked after two initializers had to be passed over.
struct DeclarationRow {
    const char *label;
    std::string declarations;
    const char *name;          // the entry looked at
    // Serves twice: as the filter given to declared, and as the exact value expected for the four
    // kind bits of st_flags. An extern variable therefore has to list SY_VARIABLE and SY_FORWARD
    // together.
    uint16_t use;
    int32_t type;
    // For character variables the last array level or the pointer is not counted: buf[81] and *p
    // give 0, names[10][33] gives 1. Other types count every level, so int a[3][4] gives 2. A
    // typedef of char[33] is recorded with 1, while a variable of that type has 0.
    int32_t indirection;
    // Bytes of the base type, not of the whole array: int a[3][4] expects 4. Character strings and
    // structures expect 0, except that a string constant carries its length, 3 for "abc".
    int32_t size;
    // The dimension is compared as text, without the blanks around it, and only the last one is
    // kept: names[10][33] gives "33". Arrays of integers leave it empty.
    std::string dims;
    // Codes are joined by single blanks, and an empty string demands that no message was written
    // at all.
    std::string codes;         // the messages, in order
    uint32_t flags = 0;        // eq_flags for the parse
};

// googletest finds this by argument-dependent lookup and prints the label when a row fails,
// instead of a dump of the structure's bytes.
void PrintTo(const DeclarationRow &row, std::ostream *os) { *os << row.label; }

const std::vector<DeclarationRow> &declaration_rows()
{
    // Several rows pair an error with a declaration that is still recorded. A varchar structure
    // takes its dimension from arr, but with an int len it stays a plain T_STRUCT and E_EC0008 is
    // reported. A SQLCODE of another integer size is entered with that size next to E_EQ0517, and
    // EQ_NOSQLCODE silences the message. A single char is expected as a one-byte T_INT, not as
    // T_CHAR.
    static const std::vector<DeclarationRow> rows = {
        {"array", "char buf[81];\n", "buf", SY_VARIABLE, T_CHAR, 0, 0, "81", ""},
        {"array_blanks", "char buf[ 81 ];\n", "buf", SY_VARIABLE, T_CHAR, 0, 0, "81", ""},
        {"pointer", "char *p;\n", "p", SY_VARIABLE, T_CHAR, 0, 0, "", ""},
        {"character", "char c;\n", "c", SY_VARIABLE, T_INT, 0, 1, "", ""},
        {"two_dimensions", "char names[10][33];\n", "names", SY_VARIABLE, T_CHAR, 1, 0, "33", ""},
        {"int_pointer", "int *ip;\n", "ip", SY_VARIABLE, T_INT, 1, 4, "", ""},
        {"int_array", "static int a[3][4];\n", "a", SY_VARIABLE, T_INT, 2, 4, "", ""},
        {"typedef", "typedef char NAME[33];\n", "NAME", SY_TYPE, T_CHAR, 1, 0, "33", ""},
        {"typedef_used", "typedef char NAME[33];\nNAME n;\n", "n", SY_VARIABLE, T_CHAR, 0, 0, "33", ""},
        {"short_int", "short int s;\n", "s", SY_VARIABLE, T_INT, 0, 2, "", ""},
        {"unsigned", "unsigned u;\n", "u", SY_VARIABLE, T_INT, 0, 4, "", ""},
        {"unsigned_char", "unsigned char uc[4];\n", "uc", SY_VARIABLE, T_CHAR, 0, 0, "4", ""},
        {"long", "long l;\n", "l", SY_VARIABLE, T_INT, 0, 8, "", ""},
        {"long_long", "long long big;\n", "big", SY_VARIABLE, T_INT, 0, 8, "", ""},
        {"unsigned_long_long_int", "unsigned long long int ubig;\n", "ubig", SY_VARIABLE, T_INT, 0, 8, "", ""},
        {"long_float", "long float d;\n", "d", SY_VARIABLE, T_FLOAT, 0, 8, "", ""},
        {"double", "const double d;\n", "d", SY_VARIABLE, T_FLOAT, 0, 8, "", ""},
        {"fixed_width", "int16_t w;\n", "w", SY_VARIABLE, T_INT, 0, 2, "", ""},
        {"extern", "extern int e;\n", "e", SY_VARIABLE | SY_FORWARD, T_INT, 0, 4, "", ""},
        {"initialized", "int a = 5, b[2] = {1, 2}, c = f(1, 2);\n", "c", SY_VARIABLE, T_INT, 0, 4, "", ""},
        {"enum", "enum colour { red, green = 2 } shade;\n", "shade", SY_VARIABLE, T_INT, 0, 4, "", ""},
        {"enumerator", "enum colour { red, green = -2 } shade;\n", "green", SY_CONSTANT, T_INT, 0, 4, "", ""},
        {"structure", "struct rec { int m; char name[20]; } s;\n", "s", SY_VARIABLE, T_STRUCT, 0, 0, "", ""},
        {"varchar_structure", "varchar struct { short len; char arr[20]; } v;\n", "v", SY_VARIABLE, T_VARCHAR, 0, 0,
         "20", ""},
        {"varbyte_structure", "varbyte struct { short len; char arr[8]; } b;\n", "b", SY_VARIABLE, T_VARBYTE, 0, 0,
         "8", ""},
        {"varchar_alone", "varchar v[20];\n", "v", SY_VARIABLE, T_INT, 1, 0, "", "E_EC0008"},
        {"varchar_wrong_members", "varchar struct { int len; char arr[20]; } v;\n", "v", SY_VARIABLE, T_STRUCT, 0, 0,
         "", "E_EC0008"},
        {"varchar_enum", "varchar enum e { x } v;\n", "v", SY_VARIABLE, T_INT, 0, 4, "", "E_EC0008"},
        {"sqlcode", "int SQLCODE;\n", "SQLCODE", SY_VARIABLE, T_INT, 0, 4, "", ""},
        {"long_sqlcode", "long SQLCODE;\n", "SQLCODE", SY_VARIABLE, T_INT, 0, 8, "", "E_EQ0517"},
        {"short_sqlcode", "short SQLCODE;\n", "SQLCODE", SY_VARIABLE, T_INT, 0, 2, "", "E_EQ0517"},
        {"sqlcode_ignored", "short SQLCODE;\n", "SQLCODE", SY_VARIABLE, T_INT, 0, 2, "", "", EQ_NOSQLCODE},
        {"sqlstate", "char SQLSTATE[6];\n", "SQLSTATE", SY_VARIABLE, T_CHAR, 0, 0, "6", ""},
        {"short_sqlstate", "short SQLSTATE;\n", "SQLSTATE", SY_VARIABLE, T_INT, 0, 2, "", "E_EQ0517"},
        {"define_integer", "# define N 10\n", "N", SY_CONSTANT, T_INT, 0, 4, "", ""},
        {"define_negative", "#define N -10\n", "N", SY_CONSTANT, T_INT, 0, 4, "", ""},
        {"define_float", "#define PI 3.14\n", "PI", SY_CONSTANT, T_FLOAT, 0, 8, "", ""},
        {"define_string", "#define S \"abc\"\n", "S", SY_CONSTANT, T_CHAR, 0, 3, "", ""},
        {"define_without_hash", "define N 10\n", "N", SY_CONSTANT, T_INT, 0, 4, "", "E_EQ0070"},
        {"zero_fill_library", "int z ZERO_FILL;\n", "z", SY_VARIABLE, T_INT, 0, 4, "", "", EQ_COMPATLIB},
        {"zero_fill", "int z ZERO_FILL;\n", "z", SY_VARIABLE, T_INT, 0, 4, "", "E_EC0009"},
    };
    return rows;
}

// Deriving from the fixture gives each row its own TearDown, so no entry declared by one row can
// satisfy the next; names such as s, v and SQLCODE occur in several rows.
class Declarations : public ParserDeclarations, public ::testing::WithParamInterface<DeclarationRow> {};

TEST_P(Declarations, RecordTheirFacts)
{
    const DeclarationRow &row = GetParam();
    const Parsed parsed = parse_text(section(row.declarations), row.flags);
    EXPECT_EQ(message_codes(parsed.out), row.codes) << parsed.out;
    const SYM *entry = declared(row.name, row.use);
    // A fatal assertion, because the checks below dereference the entry. The generated code is
    // printed to show how far the parse got.
    ASSERT_NE(entry, nullptr) << parsed.code;
    // Only the kind bits are compared, so other bits in st_flags do not matter, but an unexpected
    // SY_FORWARD or SY_TYPE on a variable fails the row.
    EXPECT_EQ(entry->st_flags & (SY_VARIABLE | SY_TYPE | SY_CONSTANT | SY_FORWARD), row.use);
    EXPECT_EQ(entry->st_btype, row.type);
    EXPECT_EQ(entry->st_indir, row.indirection);
    EXPECT_EQ(entry->st_dsize, row.size);
    EXPECT_EQ(dimension_of(entry), row.dims);
}

// googletest requires the generated names to be unique and made of letters, digits and
// underscores, so new labels have to keep to that form.
INSTANTIATE_TEST_SUITE_P(Rows, Declarations, ::testing::ValuesIn(declaration_rows()),
                         esqltest::row_label<DeclarationRow>);

TEST_F(ParserDeclarations, SqlcodeAndSqlstateBecomeAvailable)
{
    parse_text(section("int SQLCODE;\nchar SQLSTATE[6];\n"));
    EXPECT_NE(eq->eq_flags & EQ_SQLCODE, 0u);
    EXPECT_NE(eq->eq_flags & EQ_SQLSTATE, 0u);
    // This parse follows one that set the flag, so the check also shows that availability does not
    // carry over from an earlier parse, besides showing that a long SQLCODE does not count.
    const Parsed wrong = parse_text(section("long SQLCODE;\n"));
    EXPECT_EQ(eq->eq_flags & EQ_SQLCODE, 0u);
    EXPECT_TRUE(esqltest::mentions(wrong.out, "E_EQ0517 SQLCODE must be declared as 'int SQLCODE;'.")) << wrong.out;
    // A member of that name is no SQLCODE.
    parse_text(section("struct { int SQLCODE; } s;\n"));
    EXPECT_EQ(eq->eq_flags & EQ_SQLCODE, 0u);
}

// Compares after squeezing, since blanks around declarators may change while the tokens and their
// order may not. The macro with parameters is copied too, although it is reported with E_EC0002
// and enters no constant.
TEST_F(ParserDeclarations, DeclarationsAreCopiedApartFromSpacing)
{
    const std::string declarations =
        "static int a = 5, b[3] = {1, 2, 3};\n"
        "char buf[81], *p;\n"
        "typedef struct rec { short len; char arr[20]; } REC;\n"
        "REC r;\n"
        "enum colour { red, green = 2 } c;\n"
        "long long big;\n"
        "#define F(x) x\n"
        "#define N 10\n";
    const Parsed parsed = parse_text(section(declarations));
    EXPECT_EQ(squeezed(parsed.code),
              "static int a = 5,b[3]= {1, 2, 3}; char buf[81],*p; typedef struct rec { short len; char arr[20]; "
              "} REC; REC r; enum colour {red,green =2 } c; long long big; # define F(x) x # define N 10")
        << parsed.code;
    EXPECT_EQ(message_codes(parsed.out), "E_EC0002");
    EXPECT_EQ(declared("F", SY_CONSTANT), nullptr);
    // REC has the members of a varchar structure, a short and a char array, but was not declared
    // with that word, so the word must not turn up in the output.
    EXPECT_EQ(parsed.code.find("varchar"), std::string::npos);
}

TEST_F(ParserDeclarations, AMemberPathResolvesThroughTheStructure)
{
    parse_text(section("typedef struct rec { int m; struct { char name[20]; } inner; } REC;\nREC r;\n"));
    // The entry is only read here; the cast is for the member functions, which are called with a
    // plain SYM pointer.
    SYM *r = const_cast<SYM *>(declared("r"));
    ASSERT_NE(r, nullptr);
    // The walk starts at the variable r, not at the typedef, so the members must be reachable
    // through the type name. It goes from m to its sibling inner, then down into the unnamed
    // structure to name, whose dimension is "20".
    SYM *m = sym_first_member(r);
    ASSERT_NE(m, nullptr);
    EXPECT_STREQ(sym_name(m), "m");
    SYM *inner = sym_next_member(m);
    ASSERT_NE(inner, nullptr);
    EXPECT_STREQ(sym_name(inner), "inner");
    const SYM *name = sym_first_member(inner);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(dimension_of(name), "20");
}

TEST_F(ParserDeclarations, DefinesOfOtherValuesDeclareNothing)
{
    // The declaration after the two defines proves that parsing resumes normally once they have
    // been reported.
    const Parsed parsed = parse_text(section("#define A B\n#define F(x, y) x\nint after;\n"));
    EXPECT_EQ(message_codes(parsed.out), "E_EC0001 E_EC0002");
    EXPECT_EQ(declared("A", SY_CONSTANT), nullptr);
    EXPECT_EQ(declared("F", SY_CONSTANT), nullptr);
    EXPECT_NE(declared("after"), nullptr);
}

TEST_F(ParserDeclarations, ExcludeSectionLinesAreCopiedAndNotDeclared)
{
    // The raw output is searched, not a squeezed form, so the leading blanks, the comment and the
    // directive must all survive exactly as written.
    const std::string excluded = "#include <stdio.h>\n  int hidden; /* kept */\n";
    const Parsed parsed = parse_text(section("int shown;\nEXEC SQL BEGIN EXCLUDE SECTION;\n" + excluded +
                                             "EXEC SQL END EXCLUDE SECTION;\nint after;\n"));
    EXPECT_NE(parsed.code.find(excluded), std::string::npos) << parsed.code;
    EXPECT_EQ(declared("hidden"), nullptr);
    EXPECT_NE(declared("shown"), nullptr);
    EXPECT_NE(declared("after"), nullptr);
    EXPECT_EQ(parsed.out, "");
}

TEST_F(ParserDeclarations, ErroneousDeclarationsAndMembersAreMarkedAndSkipped)
{
    // One error at the level of a declaration and one inside a structure. Each is reported once
    // and leaves its own marker in the code. The structure itself survives, and its member list
    // runs straight from m to o without an entry for the bad member.
    const Parsed parsed = parse_text(section("int 5;\nstruct { int m; int 7; int o; } s;\nint after;\n"));
    EXPECT_EQ(message_codes(parsed.out), "E_EQ0244 E_EQ0244");
    EXPECT_NE(parsed.code.find("...DECLARE ERROR;"), std::string::npos) << parsed.code;
    EXPECT_NE(parsed.code.find("...FIELD ERROR;"), std::string::npos) << parsed.code;
    SYM *s = const_cast<SYM *>(declared("s"));
    ASSERT_NE(s, nullptr);
    SYM *m = sym_first_member(s);
    ASSERT_NE(m, nullptr);
    ASSERT_NE(sym_next_member(m), nullptr);
    EXPECT_STREQ(sym_name(sym_next_member(m)), "o");
    EXPECT_NE(declared("after"), nullptr);
}

TEST_F(ParserDeclarations, SectionStatementsCheckTheirPrefix)
{
    // The wrong prefix on BEGIN is reported, yet the section still opens, as x is declared. The
    // 4GL prefix on END draws no message and still closes it, so the COMMIT that follows is
    // translated as an ordinary statement.
    const Parsed parsed = parse_text("EXEC FRS BEGIN DECLARE SECTION;\nint x;\nEXEC 4GL END DECLARE SECTION;\n"
                                     "EXEC SQL COMMIT;\n");
    EXPECT_EQ(message_codes(parsed.out), "E_EQ0127");
    EXPECT_TRUE(esqltest::mentions(parsed.out, "'BEGIN DECLARE' must follow EXEC SQL.")) << parsed.out;
    EXPECT_NE(declared("x"), nullptr);
    EXPECT_EQ(eq->eq_flags & EQ_SQLDECLARE, 0u);
    EXPECT_NE(parsed.code.find("ZRxact(3);"), std::string::npos);
}

TEST_F(ParserDeclarations, DeclareTableInsideASectionWritesNothing)
{
    // Both standards options are on, and each contributes one message for the default clause. The
    // declarations on either side are still copied and b is still entered, so the statement does
    // not end the section.
    const Parsed parsed = parse_text(section("int a;\nEXEC SQL DECLARE t TABLE (a integer not null, b char(10) with default);\n"
                                             "int b;\n"),
                                     EQ_FIPSWARN | EQ_COREWARN);
    EXPECT_EQ(squeezed(parsed.code), "int a; int b;") << parsed.code;
    EXPECT_EQ(message_codes(parsed.out), "E_EQ0504 E_EQ0505") << parsed.out;
    EXPECT_NE(declared("b"), nullptr);
    EXPECT_EQ(message_codes(parse_text(section("EXEC FRS DECLARE t TABLE (a integer);\n")).out), "E_EQ0127");
}

TEST_F(ParserDeclarations, TheSectionEndsTheDeclarationMode)
{
    // The same kind of line that would be a declaration inside the section must afterwards pass
    // through as host code. Both the section flag and the declaration mode in gr have to be back
    // at rest for that.
    const Parsed parsed = parse_text(section("int SQLCODE;\n") + "int not_declared;\n");
    EXPECT_EQ(declared("not_declared"), nullptr);
    EXPECT_EQ(eq->eq_flags & EQ_SQLDECLARE, 0u);
    EXPECT_EQ(gr->C_dec, C_DEC_EXPRESSION);
    EXPECT_NE(parsed.code.find("int not_declared;\n"), std::string::npos);
}

}  // namespace
