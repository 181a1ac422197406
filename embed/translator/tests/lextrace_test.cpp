// The scanner and the include files from outside, through the token-trace
// program: its token lines and modes, the file names and line numbers in
// messages from an include file, the -h directories and the angle-bracket
// form, and a fatal error while include files are open. Each run is a
// process of its own, so the -h directories and the outputs written in a
// run start empty.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scan_support.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

using esqltest::mentions;
using esqltest::read_file;
using esqltest::write_file;

class Lextrace : public ::testing::Test {
protected:
    // Each test gets its own directory and removes it afterwards, so exact lists of the files left
    // behind are possible.
    void SetUp() override { dir = esqltest::fresh_directory(); }
    void TearDown() override { fs::remove_all(dir); }

    esqltest::Run run(const std::vector<std::string> &arguments, std::vector<std::string> environment = {})
    {
        esqltest::RunOptions options;
        options.program = LEXTRACE_PROGRAM;
        options.environment = std::move(environment);
        // The program works inside `dir`: source names and -h directories are given relative to
        // it, and the outputs are looked for there.
        return esqltest::run_esql(dir, arguments, options);
    }

    // The files left in the directory and its subdirectories, by relative name.
    std::vector<std::string> files() const
    {
        std::vector<std::string> names;
        for (const auto &entry : fs::recursive_directory_iterator(dir))
            if (entry.is_regular_file())
                names.push_back(fs::relative(entry.path(), dir).string());
        // The order of a directory iteration is unspecified; sorting lets the tests compare the
        // names with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
};

// The main output begins with this line. The output of an include file doesn't, so the tests add
// it only when they compare prog.c.
std::string standard_include() { return "# include \"" + esqltest::files_directory() + "/eqdef.h\"\n"; }

bool has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

TEST_F(Lextrace, PrintsEveryTokenByNameAndWritesTheHostCode)
{
    write_file(dir / "prog.sc", "EXEC SQL COMMIT;\nint x;\n");
    const esqltest::Run cooked = run({"prog"});
    EXPECT_EQ(cooked.status, 0) << cooked.out;
    // In cooked mode EXEC SQL only switches the scanner and isn't a token, keywords come in lower
    // case, and host text comes as one HOSTLINE with its newline.
    for (const char *line : {"yylex(cooked) = COMMIT, yylval = 'commit'\n", "yylex(cooked) = TERMINATOR, yylval = ';'\n",
                             "yylex(cooked) = HOSTLINE, yylval = 'int x;\n'\n",
                             "yylex(cooked) = YYEOF, yylval = '<End-Of-File>'\n"})
        EXPECT_TRUE(has(cooked.out, line)) << line << cooked.out;
    EXPECT_EQ(read_file(dir / "prog.c"), standard_include() + "int x;\n");

    const esqltest::Run raw = run({"raw", "prog"});
    EXPECT_EQ(raw.status, 0) << raw.out;
    // Raw mode shows the pieces before that treatment: EXEC and SQL are plain names, COMMIT keeps
    // its case, and the host line falls apart into words and single characters.
    for (const char *line : {"yylex(raw) = NAME, yylval = 'EXEC'\n", "yylex(raw) = NAME, yylval = 'SQL'\n",
                             "yylex(raw) = COMMIT, yylval = 'COMMIT'\n", "yylex(raw) = NAME, yylval = 'int'\n",
                             "yylex(raw) = OTHERCHAR, yylval = '\n'\n"})
        EXPECT_TRUE(has(raw.out, line)) << line << raw.out;
}

TEST_F(Lextrace, MessagesOfAnIncludeNameItAndItsOwnLines)
{
    write_file(dir / "defs.sc", "int b;\nEXEC SQL SELECT @;\n");
    write_file(dir / "prog.sc", "int a;\nEXEC SQL INCLUDE 'defs';\nEXEC SQL SELECT @;\n");
    const esqltest::Run traced = run({"prog"});
    EXPECT_EQ(traced.status, 1);
    const std::size_t inner = traced.out.find("Error in file defs.sc, line 2:");
    ASSERT_NE(inner, std::string::npos) << traced.out;
    EXPECT_NE(traced.out.find("Error in file prog.sc, line 3:", inner), std::string::npos) << traced.out;
    EXPECT_TRUE(has(traced.out, "yylex(cooked) = INCLUDE_EOF, yylval = 'defs'\n")) << traced.out;
    // An error doesn't stop the outputs from being written: the status is 1, but both files hold
    // their host code, and the faulty statements leave nothing in them.
    EXPECT_EQ(read_file(dir / "prog.c"), standard_include() + "int a;\n# include \"defs.c\"\n\n");
    EXPECT_EQ(read_file(dir / "defs.c"), "int b;\n");
}

TEST_F(Lextrace, AngleBracketNamesAreSearchedInTheIncludeDirectories)
{
    fs::create_directories(dir / "first");
    fs::create_directories(dir / "second");
    write_file(dir / "first/hdr.sc", "int first;\n");
    write_file(dir / "second/hdr.sc", "int second;\n");
    write_file(dir / "second/only.sc", "int only;\n");
    write_file(dir / "prog.sc", "EXEC SQL INCLUDE <hdr>;\nEXEC SQL INCLUDE <only.sc>;\n");

    // Directories are tried in the order given. hdr is in both, so first/hdr.sc is taken; only.sc
    // is found in the second. A name without an extension is searched for as .sc.
    const esqltest::Run searched = run({"-hfirst", "-hsecond", "prog"});
    EXPECT_EQ(searched.status, 0) << searched.out;
    EXPECT_EQ(read_file(dir / "prog.c"),
              standard_include() + "# include \"first/hdr.c\"\n\n# include \"second/only.c\"\n\n");
    EXPECT_EQ(read_file(dir / "first/hdr.c"), "int first;\n");
    EXPECT_EQ(read_file(dir / "second/only.c"), "int only;\n");
    // The copy that lost the search must not be processed at all, so no output may appear beside
    // it.
    EXPECT_FALSE(fs::exists(dir / "second/hdr.c"));

    // In library mode the parent includes the output by its angle-bracket name.
    const esqltest::Run library = run({"-c", "-hsecond", "prog"});
    EXPECT_EQ(library.status, 0) << library.out;
    EXPECT_EQ(read_file(dir / "prog.c"), standard_include() + "# include <hdr.c>\n\n# include <only.c>\n\n");

    // Without -h there is nowhere to look for an angle-bracket name, even though files of that
    // name exist below the directory. The run also replaces prog.c from the run before, which
    // leaves just the standard include line.
    const esqltest::Run unsearched = run({"prog"});
    EXPECT_EQ(unsearched.status, 1);
    EXPECT_TRUE(mentions(unsearched.out, "E_EQ0226 The include file 'hdr.sc' is not in any include directory."))
        << unsearched.out;
    EXPECT_EQ(read_file(dir / "prog.c"), standard_include());
}

TEST_F(Lextrace, IncludeDirectoriesMustBeDirectoriesAndAtMostSeven)
{
    write_file(dir / "prog.sc", "int a;\n");
    // A file and a missing name get the same message, and both are reported in one run, so the
    // check goes on after the first bad directory.
    const esqltest::Run file = run({"-hprog.sc", "-hmissing", "prog"});
    EXPECT_EQ(file.status, 1);
    EXPECT_TRUE(mentions(file.out, "E_EQ0224 The include directory 'prog.sc' is not a directory.")) << file.out;
    EXPECT_TRUE(mentions(file.out, "E_EQ0224 The include directory 'missing' is not a directory.")) << file.out;

    std::vector<std::string> arguments;
    // All eight directories exist, so the only thing wrong is their number, one above the limit of
    // seven.
    for (int i = 1; i <= 8; ++i) {
        fs::create_directories(dir / ("d" + std::to_string(i)));
        arguments.push_back("-hd" + std::to_string(i));
    }
    arguments.push_back("prog");
    const esqltest::Run eight = run(arguments);
    EXPECT_EQ(eight.status, 1);
    EXPECT_TRUE(mentions(eight.out, "E_EQ0223 More than 7 include directories are given")) << eight.out;
    // Searching again from one past the first hit shows that the message is given once and not for
    // each argument.
    EXPECT_EQ(eight.out.find("E_EQ0223", eight.out.find("E_EQ0223") + 1), std::string::npos) << eight.out;
}

TEST_F(Lextrace, AFatalErrorLeavesNoIncludeOutputBehind)
{
    write_file(dir / "prog.sc", "int p;\nEXEC SQL INCLUDE 'a';\n");
    write_file(dir / "a.sc", "int a;\nEXEC SQL INCLUDE 'b';\nint after;\n");
    write_file(dir / "b.sc", "int b;\nEXEC SQL SELECT boom;\n");
    // The variable names the word that triggers the fatal error. It stands in b.sc, two includes
    // deep, so the error strikes while prog.sc and a.sc are still being read.
    const esqltest::Run ended = run({"prog"}, {"ZR_LEXTRACE_FATAL=boom"});
    EXPECT_EQ(ended.status, 1);
    EXPECT_TRUE(mentions(ended.out, "Fatal error in file b.sc, line 2:")) << ended.out;
    EXPECT_TRUE(mentions(ended.out, "E_EQ0003 Internal error in routine lextrace.")) << ended.out;
    // The exact list proves that no .c file is left, neither for the main program nor for either
    // include.
    EXPECT_EQ(files(), (std::vector<std::string>{"a.sc", "b.sc", "prog.sc"}));

    // The listing is kept and records the fatal message.
    const esqltest::Run listed = run({"-l", "prog"}, {"ZR_LEXTRACE_FATAL=boom"});
    EXPECT_EQ(listed.status, 1);
    EXPECT_EQ(files(), (std::vector<std::string>{"a.sc", "b.sc", "prog.lis", "prog.sc"}));
    EXPECT_TRUE(mentions(read_file(dir / "prog.lis"), "Fatal error in file b.sc, line 2:\nE_EQ0003"))
        << read_file(dir / "prog.lis");
    // The listing has to go, or it would appear in the file list of the complete run below.
    fs::remove(dir / "prog.lis");

    // Without the error both outputs are complete.
    const esqltest::Run complete = run({"prog"});
    // The sources are unchanged: without the variable "boom" is an ordinary word, which shows that
    // the error above came from the variable alone.
    EXPECT_EQ(complete.status, 0) << complete.out;
    EXPECT_EQ(files(), (std::vector<std::string>{"a.c", "a.sc", "b.c", "b.sc", "prog.c", "prog.sc"}));
    // The line after the include must be there, so a.sc was read on to its end once b.sc was
    // finished.
    EXPECT_EQ(read_file(dir / "a.c"), "int a;\n# include \"b.c\"\n\nint after;\n");
}

// The listing receives the lines of the files whose code goes to the main
// output: an include with an output of its own is not listed, one that is
// not written out is.
TEST_F(Lextrace, TheListingHoldsTheLinesOfTheMainOutput)
{
    write_file(dir / "defs.sc", "int in_defs;\n");
    write_file(dir / "prog.sc", "int a;\nEXEC SQL INCLUDE 'defs';\nint c;\n");
    const esqltest::Run listed = run({"-l", "prog"});
    EXPECT_EQ(listed.status, 0) << listed.out;
    EXPECT_EQ(read_file(dir / "prog.lis"), "int a;\nEXEC SQL INCLUDE 'defs';\nint c;\n");

    // With -o the include gets no output of its own, so its lines go to the main output and appear
    // in the listing right after the statement that includes them.
    const esqltest::Run unwritten = run({"-l", "-o", "prog"});
    EXPECT_EQ(unwritten.status, 0) << unwritten.out;
    EXPECT_EQ(read_file(dir / "prog.lis"), "int a;\nEXEC SQL INCLUDE 'defs';\nint in_defs;\nint c;\n");
}

}  // namespace
