// The code generator into a captured output record: every row of both call
// tables through its emitter, the layout rules (wrapping at column 78,
// indentation limits, literals split at column 70 between escapes), host
// values, handlers, the source position, line directives, include lines,
// control flow and the default output record.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "call_rows.h"
#include "codegen/arguments.h"
#include "codegen/codegen.h"
#include "diagnostics.h"
#include "esq_state.h"
#include "generator_support.h"
#include "test_support.h"

namespace {

using esqltest::CapturedCode;
using esqltest::variable;

// Drives the code generator as a translator would: arguments are pushed, an emitter turns them
// into C text, and the text caught by CapturedCode is compared character by character. Diagnostics
// are caught separately through CapturedStdout, and fatal exits through guarded. Arguments, flags,
// indentation and the output record are global, so SetUp calls reset_state before each test, and
// tests that change other globals put them back at their end. gen_call uses up the pushed
// arguments; tests that do not end in it call arg_free themselves.
class Generator : public ::testing::Test {
protected:
    void SetUp() override { esqltest::reset_state(); }
};

TEST_F(Generator, EveryRowOfBothTablesThroughItsEmitter)
{
    CapturedCode code;
    for (const CallRow &row : kCallRows) {
        code.clear();
        esqltest::push_all(row.pushes);
        // No arg_free follows, so each row relies on this call to empty the argument list;
        // leftovers would shift the argument numbers of the next row.
        gen_call(row.number);
        EXPECT_EQ(code.text(), row.expected) << row.name << " (" << row.number << ")";
    }
}

TEST_F(Generator, ASecondTableNumberWithoutTheTableIsFatal)
{
    // Takes the second call table away, so that a number carrying GEN_SECOND_TABLE has nowhere to
    // be looked up.
    dml->dml_calls = nullptr;
    esqltest::CapturedStdout out;
    CapturedCode code;
    EXPECT_EQ(esqltest::guarded([] { gen_call(GEN_SECOND_TABLE | 9); }), EQ_EX_FATAL);
    // The message prints the number with its table bit still set: 32768 + 9 = 32777.
    EXPECT_NE(out.text().find("E_EQ0002 Internal error: call 32777 names a second call table"),
              std::string::npos)
        << out.text();
    // Tests that call second-table entries need the table, so it is put back here.
    dml->dml_calls = gen_sqlcalls;
}

TEST_F(Generator, APieceThatWouldPassColumn78StartsANewIndentedLine)
{
    CapturedCode code;
    // The 68 characters and the 10 that follow make exactly 78, which still fits. One more
    // character would be the 79th, so it moves to a new line.
    out_emit(std::string(68, 'x').c_str());
    gen_text(1, "0123456789");   // ends exactly at column 78
    EXPECT_EQ(code.text(), std::string(68, 'x') + "0123456789");
    gen_text(1, "a");
    EXPECT_EQ(code.text(), std::string(68, 'x') + "0123456789\n  a");
    // The column counts the indentation of the new line: two blanks and the "a" make 3.
    EXPECT_EQ(code.record().o_col, 3);
}

TEST_F(Generator, IndentationStaysBetweenTwoAnd38Blanks)
{
    CapturedCode code;
    // The return value is the level after limiting, at two blanks a level: 19 stands for 38
    // blanks, 1 for two.
    EXPECT_EQ(gen_indent(25), 19);
    gen_text(1, "deep;\n");
    EXPECT_EQ(gen_indent(-25), 1);
    EXPECT_EQ(gen_indent(-5), 1);
    gen_text(1, "shallow;\n");
    // Only the level in use is limited, not the running count. From 1 the count goes to 26, 1 and
    // -4; adding 5 and then 1 gives 2, hence four blanks. A count cut off at the limits would give
    // 7 here and lose the balance between matching raises and drops.
    gen_indent(5);
    gen_indent(1);
    gen_text(1, "two;\n");
    gen_text(0, "none;\n");
    // Takes the count back to the 1 it started from.
    gen_indent(-1);
    EXPECT_EQ(code.text(), std::string(38, ' ') + "deep;\n  shallow;\n    two;\nnone;\n");
}

// The spans of the escapes in a literal's text: [start, end).
std::vector<std::pair<std::size_t, std::size_t>> escapes_of(const std::string &text)
{
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\')
            continue;
        std::size_t end = i + 1;
        // A numeric escape takes the backslash and up to four digits, so "\1234" is one span of
        // five characters.
        while (end < text.size() && end - i < 5 && std::isdigit(static_cast<unsigned char>(text[end])))
            ++end;
        // Without digits the escape is the backslash and one more character; the minimum keeps a
        // backslash at the very end of the text inside the string.
        if (end == i + 1)
            end = std::min(i + 2, text.size());
        spans.emplace_back(i, end);
        // Resumes after the whole escape. Otherwise the second backslash of an escaped backslash
        // would be taken for the start of another escape.
        i = end - 1;
    }
    return spans;
}

TEST_F(Generator, LongLiteralsSplitAtColumn70BetweenEscapes)
{
    for (const std::string escape : {"\\\"", "\\\\", "\\1234", "\\n"}) {
        // A first line of 70 holds two blanks, the quote, 66 characters of text and the closing
        // backslash. The escape starts at text offsets 64 to 69, so the shifts place it before,
        // across and after offset 66: at shift 1 a two-character escape covers offsets 65 and 66.
        for (std::size_t shift = 0; shift < 6; ++shift) {
            // The escape sits across the first cut.
            std::string text = std::string(64 + shift, 'a') + escape;
            // Filling with "b" adds further escapes when the length reaches 74, 111, 148 and 185,
            // so that later lines have escapes to keep whole too.
            while (text.size() < 200)
                text += text.size() % 37 == 0 ? escape : std::string("b");
            CapturedCode code;
            gen_sconst(text.c_str());
            const std::string written = code.text();

            std::string joined;
            std::vector<std::size_t> cuts;
            std::size_t start = 0;
            for (;;) {
                const std::size_t newline = written.find('\n', start);
                // On the last line newline is npos, and the resulting huge count makes substr take
                // the rest of the text.
                const std::string line = written.substr(start, newline - start);
                EXPECT_LE(line.size(), 70u) << escape << " " << shift;
                if (newline == std::string::npos) {
                    joined += line;
                    break;
                }
                ASSERT_EQ(line.back(), '\\');
                // Drops the backslash and the newline, as a C compiler does when it splices lines.
                // Continuation lines must therefore start without indentation, or the added blanks
                // would become part of the literal and the joined text would differ.
                joined += line.substr(0, line.size() - 1);
                cuts.push_back(joined.size() - 3);   // in the text: less the indent and quote
                start = newline + 1;
            }
            EXPECT_EQ(joined, "  \"" + text + "\"");
            // The literal is at least 204 characters with indentation and quotes, and a cut line
            // carries at most 69 of them, so at least two cuts are needed.
            EXPECT_GE(cuts.size(), 2u);
            // The comparisons are strict: a cut right before or right after an escape is allowed,
            // one between its characters is not.
            for (const auto &[from, to] : escapes_of(text))
                for (const std::size_t cut : cuts)
                    EXPECT_FALSE(cut > from && cut < to) << escape << " cut at " << cut;
        }
    }
}

// One argument and the text gen_hostvar must write for it, without the two blanks of indentation.
// In the rows that name a variable, modes 0, 1 and 2 write a leading indicator field, and modes 3
// and 5 leave it out.
struct HostCase {
    const char *what;
    SYM *sym;          // null: a constant argument
    int32_t typ;       // kind of a constant argument
    const char *text;  // the argument's text
    int32_t mode;
    bool eos;
    const char *expected;
};

TEST_F(Generator, HostVariablesByTypeModeAndDimension)
{
    SYM *i4 = variable("x", 30, 4);
    SYM *varchar = variable("v", 21, 34);
    // The size of 34 is the dimension 32 plus 2. With a numeric dimension the stored size is
    // written; with a text such as N the sum goes into the output as "N+2", or as plain "N" in
    // mode 3.
    SYM *varchar_n = variable("v", 21, 34, "32");
    SYM *varchar_t = variable("v", 21, 34, "N");
    SYM *varbyte = variable("b", 24, 12, "10");
    SYM *byte = variable("c", 28, 1);
    SYM *f8 = variable("f", 31, 8);
    // The mode decides the length of a character array: modes 0 and 2 write 29, one less than the
    // size of 30, and modes 1, 3 and 5 write the full 30.
    SYM *buf = variable("buf", 32, 30, "30");
    // With size 0 the length comes from the dimension text, and only when the end-of-string check
    // is on: "LEN" gives "LEN-1" and "20" gives -20. Unchecked, the length is 0. A dimension of
    // "1" is a case of its own, written as type 20 with length 1.
    SYM *pointer = variable("p", 32, 0, "LEN");
    SYM *one = variable("one", 32, 0, "1");
    SYM *pointer_n = variable("p", 32, 0, "20");
    SYM *null = variable(".null", 50, 4);
    // A constant has no address to pass, so modes 1 and 5 wrap it in ZRLQint, while modes 0 and 3
    // write a plain "0".
    SYM *constant = variable("MAXV", 30, 4, nullptr, SY_CONSTANT);
    SYM *type_name = variable("t", 30, 4, nullptr, SY_TYPE);
    const std::vector<HostCase> cases = {
        {"int, by address", i4, 0, "x", 0, false, "1,30,4,&x"},
        {"int, mode 1", i4, 0, "x", 1, false, "1,30,4,&x"},
        {"int, mode 3", i4, 0, "x", 3, false, "30,4,&x"},
        {"int, mode 5", i4, 0, "x", 5, false, "30,4,&x"},
        {"pointer name", i4, 0, "*q", 1, false, "1,30,4,q"},
        {"varchar", varchar, 0, "v", 1, false, "1,21,34,&v"},
        {"varchar dims", varchar_n, 0, "v", 0, false, "1,21,34,&v"},
        {"varchar dims text", varchar_t, 0, "v", 0, false, "1,21,N+2,&v"},
        {"varchar dims text mode 3", varchar_t, 0, "v", 3, false, "21,N,&v"},
        {"varbyte", varbyte, 0, "b", 2, false, "1,24,12,&b"},
        {"byte", byte, 0, "c", 1, false, "1,30,1,&c"},
        {"float", f8, 0, "f", 0, false, "1,31,8,&f"},
        {"char array out", buf, 0, "buf", 0, false, "1,32,29,buf"},
        {"char array in", buf, 0, "buf", 1, false, "1,32,30,buf"},
        {"char array mode 2", buf, 0, "buf", 2, false, "1,32,29,buf"},
        {"char array mode 3", buf, 0, "buf", 3, false, "32,30,buf"},
        {"char array mode 5", buf, 0, "buf", 5, false, "32,30,buf"},
        {"one character out", one, 0, "one", 0, false, "1,20,1,one"},
        {"one character in", one, 0, "one", 1, false, "1,20,1,one"},
        {"one character in, checked", one, 0, "one", 1, true, "1,20,1,one"},
        {"one character mode 3", one, 0, "one", 3, false, "20,1,one"},
        {"char pointer checked", pointer, 0, "p", 1, true, "1,32,LEN-1,p"},
        {"char pointer checked, number", pointer_n, 0, "p", 1, true, "1,32,-20,p"},
        {"char pointer unchecked", pointer_n, 0, "p", 1, false, "1,32,0,p"},
        {"null", null, 0, ".null", 1, false, "0,-50,1,0"},
        {"constant symbol", constant, 0, "MAXV", 1, false, "1,30,4,(char *)ZRLQint(MAXV)"},
        {"constant symbol, mode 5", constant, 0, "MAXV", 5, false, "30,4,(char *)ZRLQint(MAXV)"},
        {"constant symbol, mode 0", constant, 0, "MAXV", 0, false, "0"},
        {"constant symbol, mode 3", constant, 0, "MAXV", 3, false, "0"},
        {"not a variable", type_name, 0, "t", 1, false, ""},
        {"integer constant", nullptr, ARG_INT, "5", 1, false, "1,30,4,(char *)ZRLQint(5)"},
        {"integer constant, mode 0", nullptr, ARG_INT, "5", 0, false, "0"},
        {"float constant", nullptr, ARG_FLOAT, "2.5", 1, false, "1,31,8,(char *)ZRLQdbl(2.5)"},
        {"string constant", nullptr, ARG_CHAR, "abc", 1, false, "1,32,0,\"abc\""},
        {"hex constant", nullptr, ARG_HEXCHAR, "0A", 1, false, "1,53,0,\"0A\""},
        {"text", nullptr, ARG_RAW, "N", 1, false, "1,32,0,N"},
    };
    CapturedCode code;
    for (const HostCase &c : cases) {
        code.clear();
        // Plain assignment clears the flag left by an earlier row. gen_eos_check is on for every
        // row, so this flag alone separates -20 from 0 for the same pointer.
        eq->eq_flags = c.eos ? EQ_CHECK_EOS : 0;
        gen_eos_check = 1;
        if (c.sym != nullptr)
            arg_var_add(c.sym, c.text);
        else
            arg_str_add(c.typ, c.text);
        gen_hostvar(c.mode, 1);
        // gen_hostvar is called directly here, not through gen_call, so the argument is dropped by
        // hand; index 1 would otherwise still find it in the next row.
        arg_free();
        // An empty expectation means no output at all, not even indentation, so the two blanks are
        // added only to the other rows.
        EXPECT_EQ(code.text(), c.text != nullptr && c.expected[0] == '\0' ? "" : std::string("  ") + c.expected)
            << c.what;
    }
    // The switch is a global that later tests expect to be off.
    gen_eos_check = 0;
}

TEST_F(Generator, HostValueCallsOfTheDocumentedShapes)
{
    SYM *x = variable("x", 30, 4);
    CapturedCode code;
    // An indicator of integer 0 is written as a null pointer of the indicator's type, "(short
    // *)0".
    arg_int_add(0);
    arg_var_add(x, "x");
    gen_call(4);
    arg_int_add(0);
    // The call takes its value by address, so the literal 5 goes through ZRLQint, where the
    // variable x above is passed as &x.
    arg_int_add(5);
    gen_call(4);
    EXPECT_EQ(code.text(), "  ZRputdomio((short *)0,1,30,4,&x);\n"
                           "  ZRputdomio((short *)0,1,30,4,(char *)ZRLQint(5));\n");
}

TEST_F(Generator, HandlerArguments)
{
    struct Case {
        void (*push)();
        const char *expected;
        bool error;
    };
    // Zero, pushed as text or as an integer, becomes a null function pointer and a raw name is
    // passed as it stands. Another integer or a quoted string is reported, and the call is still
    // written, with 0 as the handler.
    const std::vector<Case> cases = {
        {[] { arg_str_add(ARG_INT, "0"); }, "  ZRLQshSetHandler(1,(int (*)())0);\n", false},
        {[] { arg_int_add(0); }, "  ZRLQshSetHandler(1,(int (*)())0);\n", false},
        {[] { arg_str_add(ARG_RAW, "myfunc"); }, "  ZRLQshSetHandler(1,myfunc);\n", false},
        {[] { arg_int_add(7); }, "  ZRLQshSetHandler(1,0);\n", true},
        {[] { arg_str_add(ARG_CHAR, "x"); }, "  ZRLQshSetHandler(1,0);\n", true},
    };
    CapturedCode code;
    for (const Case &c : cases) {
        code.clear();
        // A new capture for each case keeps the message of one case from counting for the next.
        esqltest::CapturedStdout out;
        arg_int_add(1);
        c.push();
        gen_call(18);
        EXPECT_EQ(code.text(), c.expected);
        // Comparing for equality fails on a missing message as well as on an unexpected one.
        EXPECT_EQ(out.text().find("E_EQ0090") != std::string::npos, c.error) << out.text();
    }
    // A data handler: the indicator, the handler, and "0" as a null argument.
    code.clear();
    arg_int_add(2);
    arg_int_add(0);
    arg_str_add(ARG_RAW, "get_blob");
    arg_str_add(ARG_INT, "0");
    gen_call(155);
    EXPECT_EQ(code.text(), "  ZRLQldh_LoDataHandler(2,(short *)0,get_blob,(char *)0);\n");
}

TEST_F(Generator, LargeObjectsWithAbsentArgumentsAndConstants)
{
    CapturedCode code;
    // A null text stands for an absent argument; the call still gets all of its parameters, each
    // as a zero of the type it needs.
    arg_str_add(ARG_CHAR, nullptr);
    arg_str_add(ARG_CHAR, nullptr);
    arg_str_add(ARG_CHAR, nullptr);
    arg_str_add(ARG_CHAR, nullptr);
    arg_int_add(0);
    gen_call(156);
    arg_str_add(ARG_CHAR, "ab\\ncd");
    arg_int_add(5);
    arg_int_add(1);
    // The value pushed last is written first, so the order of the pushes is not the order of the
    // parameters.
    arg_int_add(3);
    gen_call(157);
    EXPECT_EQ(code.text(), "  ZRLQlgd_LoGetData(0,0,0,(char *)0,0,(int *)0,(int *)0);\n"
                           "  ZRLQlpd_LoPutData(3,32,5,\"ab\\ncd\",5,1);\n");
}

TEST_F(Generator, SourcePosition)
{
    CapturedCode code;
    gen_call(11);
    eq->eq_flags |= EQ_IIDEBUG;
    eq->filename = "a";
    eq->ext = "sc";
    eq->line = 12;
    gen_call(11);
    eq->eq_flags |= EQ_STDIN;
    eq->filename = "stdin";
    // With an empty extension the name is written without a dot, as "stdin".
    eq->ext = "";
    eq->line = 3;
    gen_call(GEN_SECOND_TABLE | 8);
    EXPECT_EQ(code.text(), "  ZRsyncup((char *)0,0);\n  ZRsyncup(\"a.sc\",12);\n"
                           "  ZRsqFlush(\"stdin\",3);\n");
}

TEST_F(Generator, LineInformation)
{
    CapturedCode code;
    eq->filename = "a";
    eq->ext = "sc";
    // Without EQ_SETLINE the position goes out inside a C comment, so a compiler ignores it; the
    // flag further down turns it into a real directive starting at column 0.
    gen_line("select");
    eq->line = 5;
    out_emit("x = 1;");
    // The statement before left its line open, so gen_line has to end it first. A null text leaves
    // only the tab after the position.
    gen_line(nullptr);
    eq->eq_flags |= EQ_SETLINE;
    gen_line("select");
    eq->eq_flags |= EQ_STDIN;
    // The extension is still "sc", yet EQ_STDIN makes the directive name "stdin" alone.
    eq->filename = "stdin";
    gen_line(nullptr);
    EXPECT_EQ(code.text(), "  /* # line 1 \"a.sc\" */\t/* select */\n"
                           "x = 1;\n  /* # line 5 \"a.sc\" */\t\n"
                           "# line 5 \"a.sc\"\t/* select */\n"
                           "# line 5 \"stdin\"\t\n");
}

TEST_F(Generator, IncludeLines)
{
    CapturedCode code;
    gen_include("/files/eqdef.h", nullptr, nullptr);
    // An extension in the second argument is joined with a dot; a suffix in the third already has
    // its own.
    gen_include("x", "h", nullptr);
    gen_include("x", nullptr, ".inc");
    gen_include("<stdio.h>", nullptr, nullptr);
    // From here a name starting with "<" is written as it stands; before, it was put inside
    // quotes.
    eq->eq_flags |= EQ_COMPATLIB;
    gen_include("<stdio.h>", nullptr, nullptr);
    gen_include("<gl", "h", nullptr);
    // With EQ_COMPATLIB set, names ending in "sh", here in lower and upper case, become an
    // embedded INCLUDE statement instead of a preprocessor line. "c.h" stays a preprocessor line.
    gen_include("a.sh", nullptr, nullptr);
    gen_include("<b.HS>", nullptr, nullptr);
    gen_include("c.h", nullptr, nullptr);
    EXPECT_EQ(code.text(), "# include \"/files/eqdef.h\"\n# include \"x.h\"\n# include \"x.inc\"\n"
                           "# include \"<stdio.h>\"\n# include <stdio.h>\n# include <gl.h\n"
                           "EXEC SQL INCLUDE 'a.sh';\nEXEC SQL INCLUDE <b.HS>;\n# include \"c.h\"\n");
}

TEST_F(Generator, ControlFlowLabelsAndComments)
{
    CapturedCode code;
    // The first argument opens with 0 and closes with 1. Opening raises the indentation for what
    // follows, and closing lowers it and names the call again in a trailing comment.
    gen_if(0, 3, C_NOTEQ, 0);
    gen_call(21);
    gen_if(1, 3, C_NOTEQ, 0);
    gen_loop(0, 68, C_NOTEQ, 0);
    gen_if_goto(66, C_EQ, 2, 4, 7);
    gen_goto(0, 1, 3);
    gen_loop(1, 68, 0, 0);
    gen_loop(1, 68, 0, 0);   // no loop open: nothing
    // Label kind 1 with number 3 must match the gen_goto above for the jump to resolve: both write
    // ZRfdI3. The two-blank indentation here also shows that the surplus loop close did not lower
    // the level.
    gen_label(1, 3);
    gen_label(0, 2);
    gen_block(0, "select");
    gen_comment(1, "inside");
    gen_block(1, nullptr);
    gen_else(0, 0, 0, 0);
    gen_else(2, 0, 0, 0);
    // The brace completes the open line "} else ", so it gets no indentation of its own.
    gen_text(1, "{\n");
    EXPECT_EQ(code.text(), "  if (ZRnextget() != 0) {\n    ZRbreak();\n  } /* ZRnextget */\n"
                           "  while (ZRrunform() != 0) {\n    if (ZRretval() == 2) goto ZRfdE7;\n"
                           "    if (1) goto ZRfdI3;\n  } /* ZRrunform */\n  ZRfdI3:;\n  ZRl_2:\n"
                           "  /* # line 1 \"prog.sc\" */\t/* select */\n  {\n    /* inside */\n"
                           "  }\n  {\n  } else {\n");
}

TEST_F(Generator, HostTokens)
{
    CapturedCode code;
    // Two words in a row are parted by a blank, while "[" attaches to the word before it.
    // G_H_NEWLINE ends the line after its token.
    gen_host(G_H_KEY, "int");
    gen_host(G_H_KEY, "x");
    gen_host(G_H_OP, "[");
    gen_host(G_H_OP, "2");
    gen_host(G_H_OP | G_H_NEWLINE, "];");
    // A leading "#" starts at column 0, without the indentation that "int" and "puts" get.
    gen_host(G_H_OP, "#");
    gen_host(G_H_KEY, "define");
    gen_host(G_H_KEY | G_H_NEWLINE, "N");
    gen_host(G_H_KEY, "puts");
    gen_host(G_H_OP, "(");
    gen_host(G_H_SCONST, "hi");
    gen_host(G_H_OP | G_H_NEWLINE, ");");
    // G_H_CODE text is copied as it is, so its two blanks come from the argument and not from the
    // indentation.
    gen_host(G_H_CODE | G_H_NEWLINE, "  raw text");
    EXPECT_EQ(code.text(), "  int x[2];\n# define N\n  puts (\"hi\" );\n  raw text\n");
}

TEST_F(Generator, ArgumentsBeyondFifteenAreDroppedWithOneError)
{
    esqltest::CapturedStdout out;
    for (int i = 1; i <= 16; ++i)
        arg_int_add(i);
    EXPECT_EQ(arg_count(), 15);
    arg_free();
    // Freeing must also end the overflow state, or this argument would be dropped as well.
    arg_int_add(1);
    EXPECT_EQ(arg_count(), 1);
    arg_free();
    const std::string text = out.text();
    EXPECT_NE(text.find("E_EQ0316 A statement has more than 15 arguments"), std::string::npos) << text;
    // Searching again from one past the first match must find nothing, which proves a single
    // report.
    EXPECT_EQ(text.find("E_EQ0316", text.find("E_EQ0316") + 1), std::string::npos);
}

TEST_F(Generator, AnEmitterReadingAMissingArgumentIsReported)
{
    esqltest::CapturedStdout out;
    CapturedCode code;
    arg_int_add(1);
    gen_call(40);   // ZRdispfrm takes two
    // The missing second argument is filled with the first, so the 1 appears twice.
    EXPECT_EQ(code.text(), "  ZRdispfrm(1,1);\n");
    EXPECT_NE(out.text().find("E_EQ0317 Internal error: a call read an argument"), std::string::npos)
        << out.text();
}

// Reads of the argument array: a missing text stands as "ZRargerr", an
// index out of range reads the first argument and is reported at the
// statement's end, a value is copied only under its own tag; the dump.
TEST_F(Generator, ArgumentReadsAndTheDump)
{
    esqltest::CapturedStdout out;
    arg_var_add(nullptr, nullptr);
    arg_int_add(7);
    EXPECT_STREQ(arg_name(1), "ZRargerr");
    EXPECT_STREQ(arg_name(2), "ZRargerr");   // an integer has no text
    int32_t value = 0;
    double real = 0;
    // Asking for a float where an integer is stored returns 0; the next read, under the right tag,
    // returns 1 and copies 7.
    EXPECT_EQ(arg_get(2, ARG_TAG_FLOAT, &real), 0);
    EXPECT_EQ(arg_get(2, ARG_TAG_INT, &value), 1);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(out.text(), "");
    arg_dump(nullptr);
    EXPECT_EQ(arg_typ(3), ARG_HOSTVAR);   // out of range: the first
    // The bad read stays silent until arg_free, which plays the part of the statement's end here.
    EXPECT_EQ(out.text().find("E_EQ0317"), std::string::npos);
    arg_free();
    const std::string text = out.text();
    // rfind with position 0 tests for a prefix. The text stops before the symbol, whose printed
    // form is not fixed. arg_ierr is still 0 because the dump was taken before the bad read.
    EXPECT_EQ(text.rfind("ARG_DUMP: Arg_array\n  arg_icnt = 2, arg_ierr = 0, arg_isub = 0, arg_ocnt = 0, "
                         "arg_oerr = 0\n  arg[ 0]: sym = ", 0), 0u) << text;
    EXPECT_NE(text.find(", typ = 0, tag = 3, data = (s) ZRargerr,\n  arg[ 1]: sym = "), std::string::npos) << text;
    EXPECT_NE(text.find(", typ = 1, tag = 1, data = (i) 7\n"), std::string::npos) << text;
    EXPECT_NE(text.find("E_EQ0317"), std::string::npos) << text;
    EXPECT_EQ(arg_count(), 0);
}

TEST_F(Generator, SubListsAndMoves)
{
    CapturedCode code;
    arg_int_add(1);
    arg_int_add(2);
    arg_int_add(3);
    arg_move(1, 1);   // 2, 3, 1
    // Opens an inner list, so the next call uses only what is pushed after this point; when it is
    // done, the outer 2, 3, 1 are current again.
    arg_sub_start();
    arg_str_add(ARG_CHAR, "inner");
    gen_call(58);     // ZRmessage("inner"); the outer arguments wait
    gen_call(35);     // ZRactscrl(2,3,1)
    EXPECT_EQ(code.text(), "  ZRmessage(\"inner\");\n  ZRactscrl(2,3,1);\n");
    esqltest::CapturedStdout out;
    arg_int_add(1);
    // Only one argument is pushed, so a move that reaches for a second one is fatal.
    EXPECT_EQ(esqltest::guarded([] { arg_move(1, 2); }), EQ_EX_FATAL);
    EXPECT_NE(out.text().find("E_EQ051B"), std::string::npos) << out.text();
    arg_free();
}

TEST_F(Generator, SqlcaArguments)
{
    CapturedCode code;
    // Until gen_sqlca_seen is set, the argument is written as a null pointer instead of &sqlca.
    gen_sqlca_arg();
    gen_call(GEN_SECOND_TABLE | 9);
    gen_sqlca_seen = 1;
    eq->eq_flags |= EQ_SQLCODE;
    gen_sqlca_arg();
    gen_sqlcode_arg();
    gen_call(GEN_SECOND_TABLE | 17);
    // Writes a whole call by itself, with no pushes and no gen_call.
    gen_sqlstate_init();
    gen_sqlca_seen = 0;
    EXPECT_EQ(code.text(), "  ZRsqInit((char *)0);\n  ZRsqlcdInit(&sqlca,&SQLCODE);\n"
                           "  ZRsqGdInit(32,SQLSTATE);\n");
}

// The default record: the output file, the listing copy under -lo only
// while the output is the listing's own, and the column rule of out_emit.
TEST_F(Generator, TheDefaultRecordAndTheListingCopy)
{
    std::FILE *output = std::tmpfile();
    std::FILE *listing = std::tmpfile();
    std::FILE *include_output = std::tmpfile();
    eq->outfile = output;
    eq->listfile = listing;
    eq->eq_flags |= EQ_LSTOUT;
    out_emit("ab\n");
    EXPECT_EQ(out_default.o_col, 0);
    EXPECT_EQ(out_default.o_lastch, '\n');
    // The listing belongs to the first output file, so text sent to this one must not show up in
    // it.
    eq->outfile = include_output;
    out_emit("cd");
    EXPECT_EQ(out_default.o_col, 2);
    eq->outfile = output;
    out_suspend = 1;
    out_emit("hidden");
    out_suspend = 0;
    auto contents = [](std::FILE *file) {
        // Flushing and rewinding are needed before a stream that was just written can be read from
        // its start.
        std::fflush(file);
        std::rewind(file);
        std::string text;
        for (int c; (c = std::fgetc(file)) != EOF;)
            text += static_cast<char>(c);
        return text;
    };
    EXPECT_EQ(contents(output), "ab\n");
    EXPECT_EQ(contents(listing), "ab\n");
    EXPECT_EQ(contents(include_output), "cd");
    // The globals must let go of the temporary files before these are closed, or later output
    // would go to a closed stream.
    eq->outfile = stdout;
    eq->listfile = nullptr;
    for (std::FILE *file : {output, listing, include_output})
        std::fclose(file);
    // "cd" left the shared default record at column 2; the next test would otherwise start in
    // mid-line.
    out_default.o_col = 0;
    out_default.o_lastch = 0;

    esqltest::CapturedStdout out;
    // Without a name and a writer, the record falls back to out_put_def and the lack is reported.
    OUT_DESC *record = out_init_state(nullptr, nullptr);
    EXPECT_EQ(record->o_charout, out_put_def);
    EXPECT_NE(out.text().find("E_EQ0336"), std::string::npos);
    // out_switch returns the record that was current before, and null selects the default one, so
    // this pair ends where it began.
    EXPECT_EQ(out_switch(record), &out_default);
    EXPECT_EQ(out_switch(nullptr), record);
    EXPECT_EQ(out_cur, &out_default);
}

}  // namespace
