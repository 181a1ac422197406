// The scanner: host code copied byte for byte, the line limits, the tokens
// of embedded statements in each mode (EXEC detection, labels, keywords,
// numbers, strings, hexadecimal strings, operators, comments), the keyword
// tables' order, the host-variable pointer, the classification of names
// by the grammar hook and the debug commands of source lines.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "diagnostics.h"
#include "esq_state.h"
#include "grammar_state.h"
#include "scan/scanner.h"
#include "scan_support.h"
#include "symbols/symbols.h"
#include "test_support.h"
#include "token_trace.h"

namespace {

using esqltest::mentions;
using esqltest::scan_text;
using esqltest::Scanned;

// Source texts are run through the scanner and compared with the expected tokens, copied host code
// and messages. Most checks go through scan_text, which scans a whole text and returns all three;
// tests that must change scanner state between two tokens create a Source and call yylex
// themselves. Flags, language, symbol table and scan pointer are globals, so the fixture resets
// them before and after each test, and a test sets its own values after that reset. The table of
// token rows is the place for a new input whose result can be stated as text.
class Scanner : public ::testing::Test {
protected:
    void SetUp() override { esqltest::reset_state(); }
    void TearDown() override { esqltest::reset_state(); }
};

bool has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

TEST_F(Scanner, HostCodeIsCopiedByteForByte)
{
    // EXEC SQL inside a comment, a string or a character constant is host text and must not open a
    // statement, even when the comment runs over several lines or the string holds an escaped
    // quote. The last entry has 254 characters before its newline, the longest line that passes
    // without a message.
    const std::vector<std::string> files = {
        "",
        "\n\n\t\n   \n",
        "int main(void)\n{\n\treturn 0;\n}\n",
        "/* EXEC SQL COMMIT;\n   EXEC SQL SELECT a; */\nx = 1;\n",
        "x = 1; /* opened\n\n EXEC SQL COMMIT; */ y = 2;\n",
        "printf(\"a;b{c)d:e\");\ns = \"x; EXEC SQL COMMIT;\";\n",
        "c = '\"'; d = ';'; e = '{';\n",
        "s = \"a\\\"; EXEC SQL COMMIT;\";\n",
        "\tx\t=\t1;\t y = 2 ;\n",
        "lab: x = 1;\ncase 2: y();\nstd::cout << z;\n",
        "if (a) { b(); } else { c(); }\n",
        "x = 1;\r\ny = 2;\r\n",
        "s = \"caf\xc3\xa9\"; t = 0x80;\n",
        "#define M(a) ((a) + 1)\n#include <stdio.h>\n",
        std::string(254, 'a') + "\n" + std::string(200, ' ') + "x;\n",
    };
    for (const std::string &file : files) {
        const Scanned scanned = scan_text(file);
        EXPECT_EQ(scanned.code, file) << scanned.tokens;
        EXPECT_EQ(scanned.out, "") << file;
        // The two sides must agree: a HOSTLINE token is missing exactly when the file holds
        // nothing but blanks, tabs and newlines. Such a file still has to be copied to the output,
        // which the first check covers.
        EXPECT_EQ(scanned.tokens.find("HOSTLINE") == std::string::npos, file.find_first_not_of(" \t\n") == std::string::npos)
            << scanned.tokens;
    }
}

TEST_F(Scanner, LinesOf255CharactersAreCutAndALastLineWithoutNewlineIsDropped)
{
    // The limit is reached at 255 characters before the newline. A line of 254 passes; one of 255
    // is reported although nothing is lost; one of 300 loses its last 45 characters but keeps its
    // newline, so the following x; is unharmed. In the last case y; is left out altogether, not
    // completed with a newline.
    const struct {
        std::string file;
        std::string code;
        std::string message;
    } cases[] = {
        {std::string(254, 'a') + "\n", std::string(254, 'a') + "\n", ""},
        {std::string(255, 'b') + "\n", std::string(255, 'b') + "\n", "E_EQ0212 A source line reaches the limit of 255 characters"},
        {std::string(300, 'c') + "\nx;\n", std::string(255, 'c') + "\nx;\n", "E_EQ0212"},
        {"x;\ny;", "x;\n", "E_EQ0205 The last line of the file has no newline"},
    };
    for (const auto &c : cases) {
        const Scanned scanned = scan_text(c.file);
        EXPECT_EQ(scanned.code, c.code);
        if (c.message.empty())
            EXPECT_EQ(scanned.out, "");
        else
            EXPECT_TRUE(mentions(scanned.out, c.message)) << scanned.out;
    }
}

// Rows are written as positional initialisers, so the order of the fields matters. Those from code
// on have defaults and can be left off, but a row that needs a flag or a language must spell out
// the fields before it.
struct TokenRow {
    const char *name;
    std::string source;
    std::string tokens;
    std::string message;   // a part of standard output, or empty for none
    std::string code = {}; // the host output, when the row checks it
    int32_t mode = SC_COOKED;
    uint32_t flags = 0;
    int32_t lang = EQ_C;
};

// Rows are named by their name in test listings.
void PrintTo(const TokenRow &row, std::ostream *os) { *os << row.name; }

// The rows show how the modes differ. Cooked mode gives keywords in lower case and takes the
// quotes off strings; raw mode keeps the spelling SeLeCt and the quotes, and returns the newline
// as OTHERCHAR. Two-word keywords are joined with one blank if both words are on the same line;
// with declare on the next line, begin and declare stay separate tokens. A label before EXEC goes
// to the host output as a line of its own, except under EQ_SQLDECLARE, where EXEC is an ordinary
// name.
const std::vector<TokenRow> &token_rows()
{
    // Several rows sit on a limit. 2147483647 is the largest INTCONST and 2147483648 becomes
    // DECCONST, while a number of 32 digits becomes FLOATCONST. 1e has no exponent digits, so it
    // splits into 1 and the name e. A number of 101 digits is reported and replaced by 0. A string
    // of 200 and 56 characters over two lines is cut from 256 to 255. A word of 70 letters keeps
    // 64 in a statement, but a label keeps 63.
    static const std::vector<TokenRow> rows = {
        {"upper", "EXEC SQL COMMIT;\n", "COMMIT[commit] TERMINATOR[;]", ""},
        {"lower", "exec sql commit;\n", "COMMIT[commit] TERMINATOR[;]", ""},
        {"mixed", "  Exec\tSql  Commit;\n", "COMMIT[commit] TERMINATOR[;]", ""},
        {"joined", "EXECSQL COMMIT;\n", "HOSTLINE[EXECSQL COMMIT;\n]", ""},
        {"longer_prefix", "EXEC SQLX COMMIT;\n", "HOSTLINE[EXEC SQLX COMMIT;\n]", ""},
        {"after_host", "x = 1; EXEC SQL COMMIT;\n", "HOSTLINE[x = 1;] COMMIT[commit] TERMINATOR[;]", ""},
        {"after_if", "if (x) EXEC SQL COMMIT;\n", "HOSTLINE[if (x)] COMMIT[commit] TERMINATOR[;]", ""},
        {"host_after", "EXEC SQL COMMIT; y = 2;\n", "COMMIT[commit] TERMINATOR[;] HOSTLINE[y = 2;\n]", ""},
        {"label", "lab: EXEC SQL COMMIT;\n", "COMMIT[commit] TERMINATOR[;]", "", "lab:\n"},
        {"long_label", std::string(70, 'l') + " : EXEC SQL COMMIT;\n", "COMMIT[commit] TERMINATOR[;]",
         "E_EQ0216 The name '" + std::string(63, 'l') + "' is cut at the limit of 64", std::string(63, 'l') + ":\n"},
        {"label_in_declare", "lab: EXEC SQL COMMIT;\n", "NAME[lab] OP_COLON[:] NAME[EXEC] NAME[SQL] NAME[COMMIT] TERMINATOR[;]",
         "", "", SC_COOKED, EQ_SQLDECLARE},
        {"two_words", "EXEC SQL BEGIN  Declare SECTION;\n", "BEGIN_DECLARE[begin declare] SECTION[section] TERMINATOR[;]", ""},
        {"two_words_raw", "BEGIN  Declare\n", "BEGIN_DECLARE[BEGIN Declare] OTHERCHAR[\n]", "", "", SC_RAW},
        {"second_word_on_next_line", "EXEC SQL begin\ndeclare;\n", "BEGIN[begin] DECLARE[declare] TERMINATOR[;]", ""},
        {"not_a_second_word", "EXEC SQL set x = 1;\n", "SET[set] NAME[x] OP_EQ[=] INTCONST[1] TERMINATOR[;]", ""},
        {"keyword_spelling_raw", "SeLeCt\n", "SELECT[SeLeCt] OTHERCHAR[\n]", "", "", SC_RAW},
        {"numbers",
         "EXEC SQL SELECT 2147483647, 2147483648, 1.5, 1.5e3, 12345678901234567890123456789012, .5, 1e, 007, 2E-2;\n",
         "SELECT[select] INTCONST[2147483647] OP_COMMA[,] DECCONST[2147483648] OP_COMMA[,] DECCONST[1.5] OP_COMMA[,] "
         "FLOATCONST[1.5e3] OP_COMMA[,] FLOATCONST[12345678901234567890123456789012] OP_COMMA[,] DECCONST[.5] "
         "OP_COMMA[,] INTCONST[1] NAME[e] OP_COMMA[,] INTCONST[007] OP_COMMA[,] FLOATCONST[2E-2] TERMINATOR[;]",
         ""},
        {"dot_then_digit_raw", ".5\n", "OP_DOT[.] INTCONST[5] OTHERCHAR[\n]", "", "", SC_RAW},
        {"too_many_digits", "EXEC SQL SELECT " + std::string(101, '7') + ";\n",
         "SELECT[select] INTCONST[0] TERMINATOR[;]", "E_EQ0214 A number has more than 100 digits"},
        {"float_overflow", "EXEC SQL SELECT 1e999;\n", "SELECT[select] FLOATCONST[1e999] TERMINATOR[;]",
         "E_EQ0220 The number '1e999' cannot be converted"},
        {"sql_strings", "EXEC SQL SELECT 'It''s', \"dq\", 'a\\b' FROM t;\n",
         "SELECT[select] SCONST[It's] OP_COMMA[,] DQSTRING[dq] OP_COMMA[,] SCONST[a\\b] FROM[from] NAME[t] TERMINATOR[;]",
         ""},
        {"string_newline", "EXEC SQL SELECT 'abc\n;\n", "SELECT[select] SCONST[abc] TERMINATOR[;]",
         "E_EQ0219 A string is not closed"},
        {"string_continued", "EXEC SQL SELECT 'ab\\\ncd';\n", "SELECT[select] SCONST[abcd] TERMINATOR[;]", ""},
        {"string_at_end", "EXEC SQL SELECT 'ab\\\n", "SELECT[select] SCONST[ab]", "E_EQ0206 The input ends inside a string"},
        {"string_too_long", "EXEC SQL SELECT '" + std::string(200, 's') + "\\\n" + std::string(56, 's') + "';\n",
         "SELECT[select] SCONST[" + std::string(255, 's') + "] TERMINATOR[;]", "E_EQ0215 A string is longer than 255"},
        {"host_rules_in_declare", "char *s = \"a\\\"b\"; char *t = 'c\\'d';\n",
         "CHAR[char] OP_STAR[*] NAME[s] OP_EQ[=] SCONST[a\\\"b] TERMINATOR[;] CHAR[char] OP_STAR[*] NAME[t] OP_EQ[=] "
         "SCONST[c\\'d] TERMINATOR[;]",
         "", "", SC_COOKED, EQ_SQLDECLARE},
        {"dqstring_in_declare_statement", "EXEC SQL SELECT \"a\";\n", "NAME[SELECT] DQSTRING[a] TERMINATOR[;]", "", "",
         SC_COOKED, EQ_SQLDECLARE},
        {"raw_strings", "'It''s' \"d\"\n", "SCONST['It'] SCONST['s'] SCONST[\"d\"] OTHERCHAR[\n]", "", "", SC_RAW},
        {"hex_odd", "EXEC SQL SELECT X'0A1';\n", "SELECT[select] HEXCONST[X'0A1'] TERMINATOR[;]",
         "E_EQ0228 A hexadecimal string has an odd number of digits"},
        {"hex_bad_digit", "EXEC SQL SELECT x'0G', X'0aff';\n",
         "SELECT[select] HEXCONST[x'0'] OP_COMMA[,] HEXCONST[X'0aff'] TERMINATOR[;]",
         "E_EQ0227 The character 'G' is not a hexadecimal digit"},
        {"dash_comment", "EXEC SQL SELECT a -- b ; c\n FROM t;\n", "SELECT[select] NAME[a] FROM[from] NAME[t] TERMINATOR[;]", ""},
        {"block_comment", "EXEC SQL SELECT /* one\n $_who two */ a;\n", "SELECT[select] NAME[a] TERMINATOR[;]",
         "TAMRIS Preprocessor -"},
        {"comment_at_end", "EXEC SQL SELECT /* never closed\n\n", "SELECT[select]", "E_EQ0204 The input ends inside a comment"},
        {"slashes_in_c", "EXEC SQL SELECT a // b\n;\n",
         "SELECT[select] NAME[a] OP_SLASH[/] OP_SLASH[/] NAME[b] TERMINATOR[;]", ""},
        {"slashes_in_cplusplus", "EXEC SQL SELECT a // b\n;\n", "SELECT[select] NAME[a] TERMINATOR[;]", "", "", SC_COOKED,
         0, EQ_CPLUSPLUS},
        {"int_in_declare", "int x;\n", "INT[int] NAME[x] TERMINATOR[;]", "", "", SC_COOKED, EQ_SQLDECLARE},
        {"int_outside", "EXEC SQL SELECT int FROM t;\n", "SELECT[select] NAME[int] FROM[from] NAME[t] TERMINATOR[;]", ""},
        {"storage_words", "static globalref auto x;\n", "STORAGE[static] STORAGE[globalref] STORAGE[auto] NAME[x] TERMINATOR[;]",
         "", "", SC_COOKED, EQ_SQLDECLARE},
        {"fourgl_table", "EXEC 4GL callproc p; EXEC 4GL describe d;\n",
         "CALLPROC[callproc] NAME[p] TERMINATOR[;] FGL_DESCRIBE[describe] NAME[d] TERMINATOR[;]", ""},
        {"fourgl_word_opens_sql", "EXEC SQL callproc p; EXEC SQL describe d;\n",
         "CALLPROC[callproc] NAME[p] TERMINATOR[;] DESCRIBE[describe] NAME[d] TERMINATOR[;]", ""},
        {"fourgl_word_inside_sql", "EXEC SQL DROP callproc;\n", "DROP[drop] NAME[callproc] TERMINATOR[;]", ""},
        {"synonyms", "EXEC SQL SELECT some(a), avgu(b) FROM t;\n",
         "SELECT[select] ANY[some] OP_LPAREN[(] NAME[a] OP_RPAREN[)] OP_COMMA[,] AVG[avgu] OP_LPAREN[(] NAME[b] "
         "OP_RPAREN[)] FROM[from] NAME[t] TERMINATOR[;]",
         ""},
        {"operators", "EXEC SQL SELECT a<>b, c!=d, e^=f, g<=h, (*i) -> j ** k;\n",
         "SELECT[select] NAME[a] OP_NE[<>] NAME[b] OP_COMMA[,] NAME[c] OP_NE[!=] NAME[d] OP_COMMA[,] NAME[e] OP_NE[^=] "
         "NAME[f] OP_COMMA[,] NAME[g] OP_LE[<=] NAME[h] OP_COMMA[,] OP_LPAREN_STAR[(*] NAME[i] OP_RPAREN[)] "
         "OP_ARROW[->] NAME[j] OP_POWER[**] NAME[k] TERMINATOR[;]",
         ""},
        {"unknown_operator", "EXEC SQL SELECT a @ b;\n", "SELECT[select] NAME[a] NAME[b] TERMINATOR[;]",
         "E_EQ0221 The character '@' is not valid"},
        {"raw_other_characters", "a @\x01\n", "NAME[a] NAME[@] OTHERCHAR[\x01] OTHERCHAR[\n]", "", "", SC_RAW},
        {"rare_other_characters", "a\x01\n", "NAME[a] OTHERCHAR[\x01] OTHERCHAR[\n]", "", "", SC_RARE},
        {"high_bytes_skipped", "EXEC SQL SELECT a \xe9 b;\n", "SELECT[select] NAME[a] NAME[b] TERMINATOR[;]", ""},
        {"blank_lines_in_statement", "EXEC SQL SELECT\n\n   \n a;\n", "SELECT[select] NAME[a] TERMINATOR[;]", "", ""},
        {"frs_flagged", "EXEC FRS message 'x';\n", "MESSAGE[message] SCONST[x] TERMINATOR[;]",
         "E_EQ050B EXEC FRS statements are not entry-level SQL92", "", SC_COOKED, EQ_FIPSWARN},
        {"fourgl_flagged", "EXEC 4GL callproc p;\n", "CALLPROC[callproc] NAME[p] TERMINATOR[;]",
         "E_EQ051C EXEC 4GL statements are not entry-level SQL92", "", SC_COOKED, EQ_FIPSWARN},
        {"long_word", "EXEC SQL SELECT " + std::string(70, 'w') + ";\n",
         "SELECT[select] NAME[" + std::string(64, 'w') + "] TERMINATOR[;]", "E_EQ0216"},
    };
    return rows;
}

// Deriving from Scanner gives each row the same reset as the plain tests, so flags and language
// set for one row do not reach the next.
class Tokens : public Scanner, public ::testing::WithParamInterface<TokenRow> {};

TEST_P(Tokens, Scan)
{
    const TokenRow &row = GetParam();
    // Both values have to be in place before scan_text, whose Source reads the first line at once.
    eq->eq_flags = row.flags;
    eq->lang = row.lang;
    const Scanned scanned = scan_text(row.source, row.mode);
    EXPECT_EQ(scanned.tokens, row.tokens);
    // An empty message is a demand, not an omission: the scan must print nothing at all. A message
    // that is given only has to occur somewhere in the output.
    if (row.message.empty())
        EXPECT_EQ(scanned.out, "");
    else
        EXPECT_TRUE(mentions(scanned.out, row.message)) << scanned.out;
    // Here an empty field means unchecked, unlike an empty message, so a row whose host output
    // matters has to state it.
    if (!row.code.empty()) {
        EXPECT_EQ(scanned.code, row.code);
    }
}

// GoogleTest builds the test names from these strings, so a row's name must be unique and consist
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, Tokens, ::testing::ValuesIn(token_rows()),
                         [](const ::testing::TestParamInfo<TokenRow> &info) { return std::string(info.param.name); });

TEST_F(Scanner, AStringOfMoreThan255CharactersIsReportedOnce)
{
    // Each piece ends in a backslash and a newline, which continue the string without becoming
    // part of it, so the three make 600 characters. The limit of 255 is passed within the second
    // piece, and the third must not raise the message again.
    const std::string part = std::string(200, 'q') + "\\\n";
    const Scanned scanned = scan_text("EXEC SQL SELECT '" + part + part + part + "';\n");
    EXPECT_EQ(scanned.tokens, "SELECT[select] SCONST[" + std::string(255, 'q') + "] TERMINATOR[;]");
    const std::size_t first = scanned.out.find("E_EQ0215");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(scanned.out.find("E_EQ0215", first + 1), std::string::npos);
}

// Every row of a table is found by the search, so the table is in the
// order the search folds.
void expect_searchable(const KEY_WORD *table, int32_t count, const char *title)
{
    // Comparing addresses shows that the search ends at this very row and not at another with an
    // equal key. The comparison of neighbours is strict, so a duplicate fails there too.
    for (int32_t i = 0; i < count; ++i) {
        EXPECT_EQ(sc_bsearch(table, count, table[i].key_term), &table[i]) << title << ": " << table[i].key_term;
        if (i > 0) {
            EXPECT_LT(sc_wordcmp(table[i - 1].key_term, table[i].key_term), 0) << title << ": " << table[i].key_term;
        }
    }
}

TEST_F(Scanner, KeywordTablesAreInSearchOrder)
{
    expect_searchable(kw_sql, KW_SQL_ROWS, "kw_sql");
    expect_searchable(kw_4gl, KW_4GL_ROWS, "kw_4gl");
    expect_searchable(kw_c, KW_C_ROWS, "kw_c");
    expect_searchable(kw_ops, KW_OPS_ROWS, "kw_ops");
    expect_searchable(exec_prefixes, EXEC_PREFIX_ROWS, "exec_prefixes");
    // Several of these words differ from a neighbour where one has an underscore and the other a
    // letter, as in help_frs and helpfile. In ASCII the underscore lies between the upper-case and
    // the lower-case letters, so the order depends on which case the comparison folds to.
    for (const char *word : {"end-exec", "help_frs", "helpfile", "initial_user", "initialize", "inquire_tamris"})
        EXPECT_NE(sc_bsearch(kw_sql, KW_SQL_ROWS, word), nullptr) << word;
    // The upper-case spelling must find its row too, and that row shares its token with SET_SQL.
    EXPECT_EQ(sc_bsearch(kw_sql, KW_SQL_ROWS, "SET_TAMRIS")->key_tok, TK_SET_SQL);

    // Each first word owns a range of rows in kw_double. The running count proves that the ranges
    // join without gap or overlap: if one word owns rows 0 to 2, the next must start at 3.
    int32_t rows = 0;
    for (int32_t f = 0; f < KW_FIRST_ROWS; ++f) {
        const KW_FIRST &first = kw_double_first[f];
        if (f > 0) {
            EXPECT_LT(sc_wordcmp(kw_double_first[f - 1].kw_word, first.kw_word), 0) << first.kw_word;
        }
        EXPECT_EQ(first.kw_first, rows) << first.kw_word;
        for (int32_t r = first.kw_first; r <= first.kw_last; ++r, ++rows) {
            const KW_SECOND &second = kw_double[r];
            // The full spelling is stored apart from its two words, so a row edited in one place
            // only fails here.
            EXPECT_EQ(std::string(second.kw_full), std::string(first.kw_word) + " " + second.kw_word);
            if (r > first.kw_first) {
                EXPECT_LT(sc_wordcmp(kw_double[r - 1].kw_word, second.kw_word), 0) << second.kw_full;
            }
        }
    }
    // A remainder would be rows at the end of kw_double that no first word leads to.
    EXPECT_EQ(rows, KW_DOUBLE_ROWS);
}

TEST_F(Scanner, AHostVariableNameIsNoKeywordAndItsStartIsSaved)
{
    esqltest::CapturedStdout out;
    esqltest::CapturedCode code;
    esqltest::Source source("EXEC SQL select begin declare;\n");
    ASSERT_EQ(yylex(SC_COOKED), TK_SELECT);
    // With this set, words are taken as variable names. Without it, begin declare on one line
    // would come back as the single token BEGIN_DECLARE.
    sc_hostvar = 1;
    EXPECT_EQ(yylex(SC_COOKED), TK_NAME);
    EXPECT_STREQ(yylval, "begin");
    EXPECT_EQ(yylex(SC_COOKED), TK_NAME);
    EXPECT_STREQ(yylval, "declare");
    // This goes back to the start of the name read last, declare, and not to begin: each name read
    // in this state replaces the saved position.
    sc_popscptr();
    sc_hostvar = 0;
    EXPECT_EQ(yylex(SC_COOKED), TK_DECLARE);   // read again, now a keyword
    EXPECT_EQ(out.text(), "");
    sc_popscptr();   // nothing saved any more
    EXPECT_TRUE(mentions(out.text(), "E_EQ0003 Internal error in routine sc_popscptr")) << out.text();
}

TEST_F(Scanner, TheTraceShowsEachTokenAndWord)
{
    esqltest::CapturedStdout out;
    esqltest::Source source("EXEC SQL COMMIT;\n");
    // Tracing is switched on after the Source is made, because its constructor sets yydebug to 0.
    yydebug = 1;
    EXPECT_EQ(yylex(SC_COOKED), TK_COMMIT);
    yydebug = 0;
    // The pointer is shown as an offset into the line: EXEC SQL and its blank take 9 characters
    // and COMMIT 6, which gives 15. The word buffer still has the source's spelling, while yylval
    // is already in lower case.
    EXPECT_TRUE(has(out.text(), "wbuf is COMMIT, HV=0, SC_PTR=15\n")) << out.text();
    EXPECT_TRUE(has(out.text(), "yylex(cooked) = " + std::to_string(TK_COMMIT) + ", yylval = 'commit'\n"))
        << out.text();
}

TEST_F(Scanner, TheGrammarHookClassifiesNames)
{
    esqltest::CapturedStdout out;
    // The words of this text are used up one per step below, so the text and the steps must stay
    // in line. The symbols are declared after the Source, which starts with a freshly seeded
    // symbol table.
    esqltest::Source source("EXEC SQL myint myint rec colour fn fn nothing;\n");
    SYM *type = sym_declare("myint", 0, 1, SY_TYPE, 0, SY_SPACE_NAMES);
    SYM *tag = sym_declare("rec", 0, 1, SY_TAG, 0, SY_SPACE_TAGS);
    // The type stored with a tag decides its token: T_STRUCT leads to STRUCT_TAG, and the T_INT
    // given to colour leads to ENUM_TAG.
    tag->st_btype = T_STRUCT;
    SYM *colour = sym_declare("colour", 0, 1, SY_TAG, 0, SY_SPACE_TAGS);
    colour->st_btype = T_INT;
    // The symbol keeps a pointer to this value, and the symbol table outlives the test body until
    // TearDown, so both objects are static.
    static char dims[] = "";
    static C_VALUE function = {1, dims};
    SYM *fn = sym_declare("fn", 0, 1, SY_VARIABLE, 0, SY_SPACE_NAMES);
    fn->st_value = &function;
    ASSERT_NE(type, nullptr);

    // A name's token depends on C_dec as well as on its symbol: myint is a type name where
    // specifiers are expected and a plain name inside an expression, and fn is a function name
    // only in the expression. A tag is asked for once; after the next name the state is back at
    // specifiers, even when, as with nothing, no such tag exists.
    const struct {
        int32_t c_dec;
        int32_t token;
        int32_t c_dec_after;
    } steps[] = {
        {C_DEC_SPECIFIERS, TK_TYPEDEF_NAME, C_DEC_SPECIFIERS},
        {C_DEC_EXPRESSION, TK_NAME, C_DEC_EXPRESSION},
        {C_DEC_TAG, TK_STRUCT_TAG, C_DEC_SPECIFIERS},
        {C_DEC_TAG, TK_ENUM_TAG, C_DEC_SPECIFIERS},
        {C_DEC_EXPRESSION, TK_FUNCTION_NAME, C_DEC_EXPRESSION},
        {C_DEC_SPECIFIERS, TK_NAME, C_DEC_SPECIFIERS},
        {C_DEC_TAG, TK_NAME, C_DEC_SPECIFIERS},
    };
    for (const auto &step : steps) {
        // The state is set before the call because the name is classified while yylex reads it.
        gr->C_dec = step.c_dec;
        EXPECT_EQ(yylex(SC_COOKED), step.token) << yylval;
        EXPECT_EQ(gr->C_dec, step.c_dec_after) << yylval;
    }
    EXPECT_EQ(out.text(), "");
}

TEST_F(Scanner, TheScanDumpShowsTheModeAndThePointer)
{
    esqltest::CapturedStdout out;
    esqltest::Source source("EXEC 4GL a\tb;\n");
    EXPECT_EQ(yylex(SC_COOKED), TK_NAME);
    sc_dump();
    // The @ stands in front of the next character to be read, here the tab after a. Control
    // characters are shown in octal, so the tab is \011 and the newline \012.
    EXPECT_EQ(out.text(), "SCAN_DUMP:\n"
                          "EXEC 4GL: lex_need_input = 0, lex_is_newline = 0\n"
                          "Current line: delimited by '<>', character pointer preceded by '@'.\n"
                          "   <EXEC 4GL a@\\011b;\\012>\n");
}

// The grammar's part in the classification, as the C declarations will
// play it: a storage or type word asks for a type name, struct, union and
// enum for a tag, a declarator's name for nothing; a terminator starts the
// next declaration.
TEST_F(Scanner, NamesAreClassifiedByTheWordBeforeThem)
{
    // Under this flag plain C text is scanned as declarations, with no EXEC SQL in front of it.
    eq->eq_flags = EQ_SQLDECLARE;
    esqltest::CapturedStdout out;
    esqltest::CapturedCode code;
    esqltest::Source source("static myint a; myint b; struct rec r; enum colour c; union rec u; struct myint s;\n");
    ASSERT_NE(sym_declare("myint", 0, 1, SY_TYPE, 0, SY_SPACE_NAMES), nullptr);
    SYM *tag = sym_declare("rec", 0, 1, SY_TAG, 0, SY_SPACE_TAGS);
    SYM *colour = sym_declare("colour", 0, 1, SY_TAG, 0, SY_SPACE_TAGS);
    ASSERT_NE(tag, nullptr);
    ASSERT_NE(colour, nullptr);
    tag->st_btype = T_STRUCT;
    colour->st_btype = T_INT;

    std::string tokens;
    gr->C_dec = C_DEC_SPECIFIERS;
    // The loop takes the grammar's place and must choose the state for the next word before it is
    // read. For static myint a, the storage word leaves specifiers in force, so myint is a type
    // name; that in turn sets the expression state, so a is a plain name.
    for (int32_t token = yylex(SC_COOKED); token != 0; token = yylex(SC_COOKED)) {
        tokens += esqltest::token_text(token, yylval) + " ";
        if (token == TK_STORAGE || token == TK_TERMINATOR)
            gr->C_dec = C_DEC_SPECIFIERS;
        else if (token == TK_STRUCT || token == TK_UNION || token == TK_ENUM)
            gr->C_dec = C_DEC_TAG;
        else
            gr->C_dec = C_DEC_EXPRESSION;
    }
    // After union, rec is still STRUCT_TAG, since both keywords share the tag symbol. In struct
    // myint the name is looked up among the tags, where the type myint does not appear, so it
    // comes back as NAME.
    EXPECT_EQ(tokens, "STORAGE[static] TYPEDEF_NAME[myint] NAME[a] TERMINATOR[;] TYPEDEF_NAME[myint] NAME[b] "
                      "TERMINATOR[;] STRUCT[struct] STRUCT_TAG[rec] NAME[r] TERMINATOR[;] ENUM[enum] "
                      "ENUM_TAG[colour] NAME[c] TERMINATOR[;] UNION[union] STRUCT_TAG[rec] NAME[u] "
                      "TERMINATOR[;] STRUCT[struct] NAME[myint] NAME[s] TERMINATOR[;] ");
    EXPECT_EQ(out.text(), "");
}

// Debug commands on lines of their own: none of them reaches the output.
TEST_F(Scanner, DebugCommandsRunFromSourceLines)
{
    const struct {
        const char *name;
        std::string source;
        std::vector<std::string> shown;
        std::vector<std::string> hidden;
    } cases[] = {
        {"help", "$_help\n",
         {"Internal debugging commands are:\n", "    $_act\t\tDump all activate queues.\n",
          "    $_rec\t\tDump info on current record.\n", "    $_sqlca\t\tDump the SQLCA structure.\n",
          "    $_yy\t\tToggle yydebug.\n"},
         {"$_kwl", "$_who"}},
        {"eq", "$_eq\n", {"EQ_DUMP:\n dml: dml_lang = 2, dml_exec = 00\n", "     filename = 'prog', ext = 'sc'"}, {}},
        {"scan", "EXEC SQL COMMIT\n$_scan\n;\n",
         {"SCAN_DUMP:\nEXEC SQL: lex_need_input = 0, lex_is_newline = 0\n", "   <@$_scan\\012>\n"}, {}},
        {"kwl", "$_kwl=10\nEXEC SQL SELECT @;\n", {"line 10:", "E_EQ0221"}, {}},
        {"yy", "$_yy\nEXEC SQL COMMIT;\n$_yy\nEXEC SQL ROLLBACK;\n",
         {"yylex(cooked) = " + std::to_string(TK_COMMIT) + ", yylval = 'commit'\n"}, {"rollback"}},
    };
    for (const auto &c : cases) {
        const Scanned scanned = scan_text(c.source);
        for (const std::string &part : c.shown)
            EXPECT_TRUE(has(scanned.out, part)) << c.name << ": " << scanned.out;
        for (const std::string &part : c.hidden)
            EXPECT_FALSE(has(scanned.out, part)) << c.name << ": " << scanned.out;
        // Host lines would be copied to the output, so an empty result proves that the command
        // lines were taken out and not passed on as C.
        EXPECT_EQ(scanned.code, "") << c.name;
    }
    // The yy case runs last and toggles twice, so this checks its second toggle; a Source clears
    // yydebug only when it is created.
    EXPECT_EQ(yydebug, 0);
}

}  // namespace
