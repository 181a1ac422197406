// Include files, resolved by inc_include, pushed by inc_push_file and read
// by yylex as the grammar will drive them: the output beside the include
// file and the parent's include line, the end of an include and the
// parent's lines after it, an include read twice and written once, files
// that include themselves, -o, an output that would be its own input,
// names that differ in case, line directives, and names taken from the
// environment.
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include <portlayer/lo.h>

#include "esq_state.h"
#include "scan/include_files.h"
#include "scan/scanner.h"
#include "scan_support.h"
#include "test_support.h"
#include "token_trace.h"

namespace fs = std::filesystem;

namespace {

using esqltest::mentions;
using esqltest::read_file;
using esqltest::write_file;

// A test writes include files into a scratch directory and calls translate, which sets up the
// global translator state, scans prog.sc to its end and returns the tokens as one string. The test
// then checks three results together: the tokens, the files on disk and the messages left in out.
// The token string shows whether an include was really read, since its lines and an INCLUDE_EOF
// appear between those of the parent. Some tests skip translate and call the include functions
// themselves, to see a single step. Flags and names in eq are set before translate, which leaves
// those it does not need as they are.
class Includes : public ::testing::Test {
protected:
    void SetUp() override
    {
        esqltest::reset_state();
        dir = esqltest::fresh_directory();
    }
    void TearDown() override
    {
        fs::remove_all(dir);
        esqltest::reset_state();
        // translate made the removed directory the base for includes, and the next test must not
        // inherit it.
        inc_basedir(nullptr);
    }

    // Reads prog.sc (holding `text`) as the driver reads a file, its
    // output going to prog.c; returns the tokens, leaves standard output
    // in `out`.
    std::string translate(const std::string &text)
    {
        const fs::path input_path = dir / "prog.sc";
        write_file(input_path, text);
        LOCATION input{};
        EXPECT_EQ(LOfroms(LO_PATH_FILE, input_path.c_str(), &input), OK);
        // Has to come before scanning, since names such as 'defs' are looked up beside this input.
        inc_basedir(&input);
        std::FILE *in = std::fopen(input_path.c_str(), "r");
        std::FILE *output = std::fopen((dir / "prog.c").c_str(), "w");
        eq->infile = in;
        eq->outfile = output;
        eq->filename = "prog";
        eq->ext = "sc";
        gr_mechanism(1);
        eq->line = 0;
        dml->dml_exec = 0;
        sc_needline();
        std::string tokens;
        {
            esqltest::CapturedStdout captured;
            token_trace(SC_COOKED, [&tokens](int32_t token, const char *token_text) {
                // Token 0 marks the end of input and is left out of the string.
                if (token != 0)
                    tokens += esqltest::token_text(token, token_text) + " ";
            });
            // Ends includes that may still be pushed before the streams are closed and the
            // messages are collected.
            inc_pop_all();
            out = captured.text();
        }
        // Closing also flushes, and the tests read prog.c as soon as translate returns.
        std::fclose(in);
        std::fclose(output);
        // eq must not be left pointing at streams that are now closed.
        eq->infile = stdin;
        eq->outfile = stdout;
        return tokens;
    }

    // Comparing the complete set of names also catches an output that should not have been
    // written.
    std::set<std::string> files() const
    {
        std::set<std::string> names;
        for (const auto &entry : fs::directory_iterator(dir))
            names.insert(entry.path().filename().string());
        return names;
    }

    // Include lines and messages carry the full path, so expected texts are built with this.
    std::string path(const char *name) const { return (dir / name).string(); }

    fs::path dir;
    std::string out;
};

TEST_F(Includes, AnIncludeBesideTheInputIsTranslatedBesideIt)
{
    // The @ makes the scanner report an error with its line number, which shows whose lines are
    // being counted at that point.
    write_file(dir / "defs.sc", "int b;\nEXEC SQL SELECT @;\n");
    const std::string tokens = translate("int a;\nEXEC SQL INCLUDE 'defs';\nint c;\nEXEC SQL SELECT @;\n");
    EXPECT_EQ(tokens, "HOSTLINE[int a;\n] INCLUDE[include] SCONST[defs] TERMINATOR[;] HOSTLINE[int b;\n] "
                      "SELECT[select] TERMINATOR[;] INCLUDE_EOF[defs] HOSTLINE[int c;\n] SELECT[select] "
                      "TERMINATOR[;] ");
    EXPECT_EQ(read_file(dir / "prog.c"), "int a;\n# include \"" + path("defs.c") + "\"\n\nint c;\n");
    EXPECT_EQ(read_file(dir / "defs.c"), "int b;\n");
    EXPECT_EQ(files(), (std::set<std::string>{"prog.sc", "prog.c", "defs.sc", "defs.c"}));
    // The include's own second line, then the parent's fourth.
    const std::size_t inner = out.find("line 2:");
    ASSERT_NE(inner, std::string::npos) << out;
    EXPECT_NE(out.find("line 4:", inner), std::string::npos) << out;
    EXPECT_EQ(eq->line, 4);
    EXPECT_EQ(inc_active(), 0);
}

TEST_F(Includes, AFileIncludedTwiceIsReadAgainAndWrittenOnce)
{
    write_file(dir / "defs.sc", "int b;\n");
    // The two statements spell the name differently, without and with the extension, and must
    // still be recognized as one file. The parent gets its include line both times, while defs.c
    // holds a single copy.
    const std::string tokens = translate("EXEC SQL INCLUDE defs;\nEXEC SQL INCLUDE \"defs.sc\";\n");
    EXPECT_EQ(tokens, "INCLUDE[include] NAME[defs] TERMINATOR[;] HOSTLINE[int b;\n] INCLUDE_EOF[defs] "
                      "INCLUDE[include] DQSTRING[defs.sc] TERMINATOR[;] HOSTLINE[int b;\n] INCLUDE_EOF[defs] ");
    const std::string line = "# include \"" + path("defs.c") + "\"\n\n";
    EXPECT_EQ(read_file(dir / "prog.c"), line + line);
    EXPECT_EQ(read_file(dir / "defs.c"), "int b;\n");
    EXPECT_EQ(out, "");
}

TEST_F(Includes, AFileThatIncludesItselfIsNotReadAgain)
{
    write_file(dir / "defs.sc", "int b;\nEXEC SQL INCLUDE 'defs';\n");
    const std::string tokens = translate("EXEC SQL INCLUDE 'defs';\nEXEC SQL INCLUDE 'prog';\nint c;\n");
    // A refused include pushes nothing, so no INCLUDE_EOF follows it and reading goes on with the
    // next line of the same file. The one INCLUDE_EOF here ends the first, accepted include of
    // defs.
    EXPECT_EQ(tokens, "INCLUDE[include] SCONST[defs] TERMINATOR[;] HOSTLINE[int b;\n] INCLUDE[include] "
                      "SCONST[defs] TERMINATOR[;] INCLUDE_EOF[defs] INCLUDE[include] SCONST[prog] TERMINATOR[;] "
                      "HOSTLINE[int c;\n] ");
    EXPECT_TRUE(mentions(out, "E_EQ0209 The include file '" + path("defs.sc") + "' is already being read"))
        << out;
    EXPECT_TRUE(mentions(out, "E_EQ0209 The include file '" + path("prog.sc") + "'")) << out;
    EXPECT_EQ(read_file(dir / "defs.c"), "int b;\n");
}

// Another name of a file being read is the same file: "./", a link.
TEST_F(Includes, AFileReachedByAnotherNameIsNotReadAgain)
{
    // The link's target is relative to the link's own directory. It may be created before defs.sc
    // exists, which the loop writes.
    fs::create_symlink("defs.sc", dir / "alias.sc");
    for (const char *name : {"./defs", "alias", "./prog"}) {
        write_file(dir / "defs.sc", std::string("int b;\nEXEC SQL INCLUDE '") + name + "';\n");
        const std::string tokens = translate("EXEC SQL INCLUDE 'defs';\n");
        EXPECT_EQ(tokens, "INCLUDE[include] SCONST[defs] TERMINATOR[;] HOSTLINE[int b;\n] INCLUDE[include] SCONST[" +
                              std::string(name) + "] TERMINATOR[;] INCLUDE_EOF[defs] ")
            << name;
        EXPECT_TRUE(mentions(out, "E_EQ0209")) << name << out;
        // Gives the next name a fresh start instead of the state in which this round read defs.
        esqltest::reset_state();
    }
}

TEST_F(Includes, WithoutIncludeOutputsTheIncludesAreReadButNotWritten)
{
    eq->eq_flags = EQ_INCNOWRT;
    write_file(dir / "defs.sc", "int b;\nEXEC SQL INCLUDE 'more';\n");
    write_file(dir / "more.sc", "int m;\n");
    const std::string tokens = translate("EXEC SQL INCLUDE 'defs';\nint c;\n");
    EXPECT_EQ(tokens, "INCLUDE[include] SCONST[defs] TERMINATOR[;] HOSTLINE[int b;\n] INCLUDE[include] "
                      "SCONST[more] TERMINATOR[;] HOSTLINE[int m;\n] INCLUDE_EOF[more] INCLUDE_EOF[defs] "
                      "HOSTLINE[int c;\n] ");
    // The parent still names defs.c, although that file is not written in this run. The line for
    // more.c appears nowhere, since it would belong in the output of defs.
    EXPECT_EQ(read_file(dir / "prog.c"), "# include \"" + path("defs.c") + "\"\n\nint c;\n");
    EXPECT_EQ(files(), (std::set<std::string>{"prog.sc", "prog.c", "defs.sc", "more.sc"}));
}

TEST_F(Includes, AnOutputThatWouldBeItsInputIsRefused)
{
    // With this extension the output of defs.sc would be defs.sc itself. The include is refused
    // before it is read, so neither its host line nor an include line for it appears.
    eq->out_ext = "sc";
    const std::string defs = "int b;\n";
    write_file(dir / "defs.sc", defs);
    const std::string tokens = translate("EXEC SQL INCLUDE 'defs';\nint c;\n");
    EXPECT_EQ(tokens, "INCLUDE[include] SCONST[defs] TERMINATOR[;] HOSTLINE[int c;\n] ");
    EXPECT_TRUE(mentions(out, "E_EQ0210 The output file '" + path("defs.sc") + "'")) << out;
    EXPECT_EQ(read_file(dir / "defs.sc"), defs);
    EXPECT_EQ(read_file(dir / "prog.c"), "int c;\n");
    EXPECT_EQ(files(), (std::set<std::string>{"prog.sc", "prog.c", "defs.sc"}));

    // Nor may it overwrite a file that is being read: here the main input.
    write_file(dir / "prog.inc", defs);
    // out_ext is still "sc" from above, so prog.inc would be written to prog.sc, the file
    // translate is reading.
    const std::string source = "EXEC SQL INCLUDE 'prog.inc';\nint c;\n";
    EXPECT_EQ(translate(source), "INCLUDE[include] SCONST[prog.inc] TERMINATOR[;] HOSTLINE[int c;\n] ");
    EXPECT_TRUE(mentions(out, "E_EQ0210 The output file '" + path("prog.sc") + "'")) << out;
    EXPECT_EQ(read_file(dir / "prog.sc"), source);
}

// Nor one that would replace the output being written.
TEST_F(Includes, AnOutputThatWouldReplaceTheParentsOutputIsRefused)
{
    // translate does not set outname, so the test has to name the parent's output for the check to
    // find it. The string is a variable because the pointer must stay valid throughout the run.
    const std::string main_output = path("prog.c");
    eq->outname = main_output.c_str();
    write_file(dir / "prog.inc", "int b;\n");
    EXPECT_EQ(translate("int a;\nEXEC SQL INCLUDE 'prog.inc';\nint c;\n"),
              "HOSTLINE[int a;\n] INCLUDE[include] SCONST[prog.inc] TERMINATOR[;] HOSTLINE[int c;\n] ");
    EXPECT_TRUE(mentions(out, "E_EQ0210 The output file '" + main_output + "'")) << out;
    EXPECT_EQ(read_file(dir / "prog.c"), "int a;\nint c;\n");
}

TEST_F(Includes, NamesThatDifferInCaseAreDifferentFiles)
{
    // The files are nested on purpose: if names were compared case-blind, 'a' would be taken for
    // the file being read and refused with E_EQ0209. The test needs a file system that keeps the
    // two names apart.
    write_file(dir / "A.sc", "int upper;\nEXEC SQL INCLUDE 'a';\n");
    write_file(dir / "a.sc", "int lower;\n");
    const std::string tokens = translate("EXEC SQL INCLUDE 'A';\n");
    EXPECT_EQ(tokens, "INCLUDE[include] SCONST[A] TERMINATOR[;] HOSTLINE[int upper;\n] INCLUDE[include] "
                      "SCONST[a] TERMINATOR[;] HOSTLINE[int lower;\n] INCLUDE_EOF[a] INCLUDE_EOF[A] ");
    EXPECT_EQ(out, "");
    EXPECT_EQ(read_file(dir / "A.c"), "int upper;\n# include \"" + path("a.c") + "\"\n\n");
    EXPECT_EQ(read_file(dir / "a.c"), "int lower;\n");
}

TEST_F(Includes, LineDirectivesAtPushAndPop)
{
    eq->eq_flags = EQ_SETLINE;
    write_file(dir / "defs.sc", "int b;\n");
    translate("int a;\nEXEC SQL INCLUDE 'defs';\nint c;\n");
    EXPECT_EQ(read_file(dir / "defs.c"), "# line 1 \"defs.sc\"\t\nint b;\n");
    // The directive names the line that follows it: prog.sc's third.
    EXPECT_EQ(read_file(dir / "prog.c"),
              "int a;\n# include \"" + path("defs.c") + "\"\n\n# line 3 \"prog.sc\"\t\nint c;\n");
}

TEST_F(Includes, ANameFromTheEnvironment)
{
    write_file(dir / "other.sc", "int other;\n");
    write_file(dir / "ZR_TEST_DEFS.sc", "int own;\n");
    // Both other.sc and ZR_TEST_DEFS.sc exist, so reading other.sc shows that the variable's value
    // wins over the name itself. Once the variable is unset, the same statement reads
    // ZR_TEST_DEFS.sc.
    setenv("ZR_TEST_DEFS", "other", 1);
    EXPECT_EQ(translate("EXEC SQL INCLUDE ZR_TEST_DEFS;\n"),
              "INCLUDE[include] NAME[ZR_TEST_DEFS] TERMINATOR[;] HOSTLINE[int other;\n] INCLUDE_EOF[other] ");
    unsetenv("ZR_TEST_DEFS");
    EXPECT_EQ(translate("EXEC SQL INCLUDE ZR_TEST_DEFS;\n"),
              "INCLUDE[include] NAME[ZR_TEST_DEFS] TERMINATOR[;] HOSTLINE[int own;\n] INCLUDE_EOF[ZR_TEST_DEFS] ");
}

TEST_F(Includes, RequestsThatCannotBePushedAreReported)
{
    // A name in angle brackets is searched for at once, so a missing file already fails in
    // inc_include with 3. A plain name resolves to 1 without a look at the file, and the failure
    // comes when inc_push_file opens it.
    const struct {
        const char *name;
        int32_t angle;
        int32_t result;
        const char *message;
    } cases[] = {
        {"", 0, 3, "E_EQ0207"},
        {"missing", 1, 3, "E_EQ0226 The include file 'missing.sc' is not in any include directory."},
        {"missing", 0, 1, ""},
    };
    for (const auto &c : cases) {
        int32_t result = 0;
        std::string text;
        {
            esqltest::CapturedStdout captured;
            result = inc_include(c.name, c.angle);
            // Pushing makes sense only after a successful resolve, so the rows that gave 3 stop
            // here.
            if (result == 1)
                inc_push_file();   // resolved, but there is no such file
            text = captured.text();
        }
        EXPECT_EQ(result, c.result) << c.name;
        if (c.result == 3)
            EXPECT_TRUE(mentions(text, c.message)) << text;
        else
            EXPECT_TRUE(mentions(text, "E_EQ0208 The include file 'missing.sc' cannot be opened.")) << text;
        // A request that failed at either step must leave nothing on the stack.
        EXPECT_EQ(inc_active(), 0);
    }
}

TEST_F(Includes, TheIncDumpShowsTheStackAndTheWrittenOutputs)
{
    eq->outname = "prog.c";
    // The dump command stands inside the include, so it runs while defs.sc is on the stack and has
    // an entry to show.
    write_file(dir / "defs.sc", "$_inc\n");
    translate("EXEC SQL INCLUDE 'defs';\n");
    // The parts are looked up one by one because the address printed after "0x" changes from run
    // to run.
    for (const std::string &part :
         {std::string("INC_DUMP: (stack)\n  INC[ 0] = 0x"), std::string(", line # = 1, flags = 8, next = 0x0,\n"),
          "  f_pathfile(us) = '" + path("defs.sc") + "',\n",
          std::string("  f_file(parent) = 'prog', f_ext(parent) = 'sc',\n"),
          std::string("  f_more(us) = '', f_outname(parent) = 'prog.c'\n"),
          std::string("  String order: f_pathfile, f_file, f_more, f_outname, f_username, f_remotename.\n"),
          std::string("Name = \"Inc Table\""), std::string("  Old files:\n"), "    " + path("defs.c") + "\n"})
        EXPECT_NE(out.find(part), std::string::npos) << part << out;
    // The command line is used up by the scanner and does not reach the include's output.
    EXPECT_EQ(read_file(dir / "defs.c"), "");
}

// Only the cooked mode ends an include file; the others see the end of
// its input.
TEST_F(Includes, TheRawModeStopsAtTheEndOfAnInclude)
{
    write_file(dir / "defs.sc", "b\n");
    write_file(dir / "prog.sc", "a\n");
    LOCATION input{};
    ASSERT_EQ(LOfroms(LO_PATH_FILE, path("prog.sc").c_str(), &input), OK);
    inc_basedir(&input);
    std::FILE *in = std::fopen(path("prog.sc").c_str(), "r");
    eq->infile = in;
    eq->outfile = std::tmpfile();
    // Kept separately so that the test closes the file it opened, whatever outfile points to by
    // then.
    std::FILE *output = eq->outfile;
    sc_needline();
    ASSERT_EQ(inc_include("defs", 0), 1);
    inc_push_file();
    ASSERT_EQ(inc_active(), 1);
    EXPECT_EQ(yylex(SC_RAW), TK_NAME);
    EXPECT_STREQ(yylval, "b");
    // The second token is the newline after b, which this mode delivers as a character.
    EXPECT_EQ(yylex(SC_RAW), TK_OTHERCHAR);
    // The raw mode reports the end of the include as 0 and leaves it pushed. The cooked call below
    // meets the same end, pops the file and returns TK_INCLUDE_EOF.
    EXPECT_EQ(yylex(SC_RAW), 0);
    EXPECT_EQ(inc_active(), 1);
    EXPECT_EQ(yylex(SC_COOKED), TK_INCLUDE_EOF);
    EXPECT_EQ(inc_active(), 0);
    // The parent had not been read before the push, so its first word comes now.
    EXPECT_EQ(yylex(SC_RAW), TK_NAME);
    EXPECT_STREQ(yylval, "a");
    std::fclose(in);
    std::fclose(output);
    eq->infile = stdin;
    eq->outfile = stdout;
}

// Neither adds a directory (the -h directories of a run are tried from
// outside, in lextrace_test.cpp).
TEST_F(Includes, AnIncludeDirectoryNeedsAName)
{
    std::string text;
    {
        esqltest::CapturedStdout captured;
        inc_add_inc_dir("");
        inc_add_inc_dir(nullptr);
        text = captured.text();
    }
    EXPECT_TRUE(mentions(text, "E_EQ0225 An include directory is given without a name.")) << text;
    // The second search starts one character past the first hit, so finding nothing proves that
    // the two calls gave one message between them.
    EXPECT_EQ(text.find("E_EQ0225", text.find("E_EQ0225") + 1), std::string::npos) << text;
}

}  // namespace
