// The esql program from outside: each row runs the program in a fresh
// directory with relative names and checks its exit status, what it wrote
// on standard output and which files it left.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <portlayer/er.h>

#include "test_support.h"

namespace fs = std::filesystem;
using esqltest::Input;
using esqltest::read_file;
using esqltest::run_esql;
using esqltest::write_file;

namespace {

// Runs the esql program in newly made directories and compares its exit status, its standard
// output and the files left behind with what is expected. Simple command lines are rows of one
// parameterized test; usage texts, listings, standard input, fatal ends, declare sections and the
// pager have tests of their own. The usual course is to write the sources, run, compare and remove
// the directory. The source below holds no embedded statements, so a translation should add
// nothing to it but the include lines at its head.
const std::string kSource = "int main(void)\n{\n    return 0;\n}\n";

// Builds the line as the translator writes it, with the space after the # and the full header
// path, because some tests compare whole files byte for byte.
std::string include_line(const char *header)
{
    return "# include \"" + esqltest::files_directory() + "/" + header + "\"\n";
}

// The files a run left in its directory, by name.
std::vector<std::string> files_in(const fs::path &directory)
{
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives the entries in no fixed order, so they are sorted before lists are
    // compared.
    std::sort(names.begin(), names.end());
    return names;
}

// One command line and its expected outcome. The members are filled by position in the rows below,
// so their order matters; output_lacks comes last and has a default so that most rows can leave it
// out.
struct Row {
    const char *what;
    std::vector<std::string> arguments;
    int status;
    std::vector<std::string> output_has;   // texts standard output holds
    // Lists just what the run adds; the test itself appends the inputs it has put there.
    std::vector<std::string> files;         // the directory afterwards
    std::vector<std::string> output_lacks = {};
};

// GoogleTest finds this overload through the namespace of Row and prints the row's label in
// failures instead of the raw bytes of the object.
void PrintTo(const Row &row, std::ostream *out) { *out << row.what; }

class CommandLine : public ::testing::TestWithParam<Row> {};

TEST_P(CommandLine, StatusOutputAndFiles)
{
    const Row &row = GetParam();
    const fs::path directory = esqltest::fresh_directory();
    // All rows get the same inputs, whether they use them or not: a.sc and b.sc serve the row with
    // two files, the others mostly translate prog.sc.
    write_file(directory / "prog.sc", kSource);
    write_file(directory / "a.sc", kSource);
    write_file(directory / "b.sc", kSource);
    // The link target is relative to the directory of the link, so link.c reaches prog.sc there.
    // It lets a row name the input as output under a name that no comparison of text would match.
    fs::create_symlink("prog.sc", directory / "link.c");
    const esqltest::Run run = run_esql(directory, row.arguments);
    EXPECT_EQ(run.status, row.status) << run.out << run.err;
    for (const std::string &text : row.output_has)
        EXPECT_NE(run.out.find(text), std::string::npos) << "missing '" << text << "' in\n" << run.out;
    for (const std::string &text : row.output_lacks)
        EXPECT_EQ(run.out.find(text), std::string::npos) << "unexpected '" << text << "' in\n" << run.out;
    // The comparison is exact: a stray output or listing fails the row just as a missing one does.
    std::vector<std::string> expected = row.files;
    for (const char *always : {"a.sc", "b.sc", "link.c", "prog.sc"})
        expected.push_back(always);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(files_in(directory), expected);
    // Matters most for the rows that name the input as output, where opening the output too early
    // would already have emptied the source.
    EXPECT_EQ(read_file(directory / "prog.sc"), kSource);
    fs::remove_all(directory);
}

const std::string kBadX = "E_EQ0009 ESQL: the option 'x'";
// An output name longer than the part of an option that is compared.
const std::string kLongName = std::string(230, 'o') + ".c";

// The braces after the status hold the expected texts, then the added files, then the forbidden
// texts. In "trailing group" the -l follows the last file and so applies to none: the run warns,
// still ends with 0 and leaves no prog.lis. "-s with a file" reads standard input and writes
// stdin.c, and prog is not translated. The long names have 230 characters before or after the dot.
INSTANTIATE_TEST_SUITE_P(
    Rows, CommandLine,
    ::testing::Values(
        Row{"plain", {"prog"}, 0, {"ESQL prog:"}, {"prog.c"}},
        Row{"listing", {"-l", "prog"}, 0, {"ESQL prog:"}, {"prog.c", "prog.lis"}},
        Row{"letters combine", {"-dl", "prog"}, 0, {}, {"prog.c", "prog.lis"}},
        Row{"-e lists", {"-e", "prog"}, 0, {}, {"prog.c", "prog.lis"}},
        Row{"bad letter", {"-x", "prog"}, 1, {kBadX, "Usage: esql"}, {}},
        Row{"-n alone", {"-n", "prog"}, 1, {"E_EQ0009"}, {}},
        Row{"standard output", {"-f", "prog"}, 0, {"return 0;"}, {}},
        Row{"-f twice", {"-f", "-fout.c", "prog"}, 1, {"E_EQ0006"}, {}},
        Row{"output is input", {"-fprog.sc", "prog"}, 1, {"E_EQ0011"}, {}},
        Row{"output is input by path", {"-f./prog.sc", "prog"}, 1, {"E_EQ0011"}, {}},
        Row{"output is input by link", {"-flink.c", "prog"}, 1, {"E_EQ0011"}, {}},
        Row{"-tl with -to", {"-tl", "-to", "prog"}, 1, {"E_EQ0004"}, {}},
        Row{"missing input", {"nothere"}, 1, {"E_EQ0005", "nothere.sc"}, {}},
        Row{"output directory missing", {"-fnodir/out.c", "prog"}, 1, {"E_EQ0007"}, {}},
        Row{"long output name", {"-f" + kLongName, "prog"}, 0, {"ESQL prog:"}, {kLongName}},
        Row{"long extension", {"-extension=" + std::string(230, 'x'), "prog"}, 0, {},
            {"prog." + std::string(230, 'x')}},
        Row{"trailing group", {"prog", "-l"}, 0, {"E_EQ000A"}, {"prog.c"}},
        Row{"options stay", {"-l", "a", "b"}, 0, {"ESQL a:", "ESQL b:"},
            {"a.c", "a.lis", "b.c", "b.lis"}},
        Row{"-s with a file", {"-s", "prog"}, 0, {"ESQL (standard input):"}, {"stdin.c"}},
        Row{"entry SQL92 flagging", {"-wsql=entry_sql92", "prog"}, 0,
            {"E_EQ051F", "option -blank_pad", "option -check_eos"}, {"prog.c"}},
        Row{"entry SQL92 with both options", {"-wsql=entry_sql92", "-blank_pad", "-check_eos", "prog"}, 0,
            {}, {"prog.c"}, {"E_EQ051F"}}),
    [](const ::testing::TestParamInfo<Row> &info) {
        // GoogleTest accepts only letters, digits and underscores in a test name, so "-e lists"
        // becomes "_e_lists". Labels that differ only in punctuation would end up as the same
        // name, which is not allowed.
        std::string name = info.param.what;
        for (char &c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

// The usage lines of a language, as the message files give them.
std::string usage_lines(const std::vector<int32_t> &numbers)
{
    // Joins the messages in the order of the numbers, one line each, so the order of a list is
    // part of what the usage tests check.
    std::string text;
    for (const int32_t number : numbers)
        text += std::string(ERget(number)) + "\n";
    return text;
}

TEST(Usage, NoArgumentsShowsTheCLines)
{
    const fs::path directory = esqltest::fresh_directory();
    const esqltest::Run run = run_esql(directory, {});
    EXPECT_EQ(run.status, 1);
    const std::string lines = usage_lines({0x108C0008, 0x108C0009, 0x108C000A, 0x108C000D, 0x108C000E,
                                           0x108C0010, 0x108C0011, 0x108C0025, 0x108C0012, 0x108C001D,
                                           0x108C001E, 0x108C001F, 0x108C0020, 0x108C0021, 0x108C0022,
                                           0x108C0016, 0x108C0017, 0x108C001C});
    // Compares the whole output, so a usage line too many, or any other text before or after,
    // fails as well.
    EXPECT_EQ(run.out, "ESQL translator for C. Usage: esql [options] file[.sc] ... (options apply to "
                       "the file that follows them and to all later files)\n" + lines);
    fs::remove_all(directory);
}

TEST(Usage, CplusplusAloneShowsTheCplusplusLines)
{
    const fs::path directory = esqltest::fresh_directory();
    const esqltest::Run run = run_esql(directory, {"-cplusplus"});
    EXPECT_EQ(run.status, 1);
    // Against the C list, 0x108C0023 is added after 0x108C000A, 0x108C0025 is dropped, and
    // 0x108C0024 stands in the place of 0x108C0017.
    const std::string lines = usage_lines({0x108C0008, 0x108C0009, 0x108C000A, 0x108C0023, 0x108C000D,
                                           0x108C000E, 0x108C0010, 0x108C0011, 0x108C0012, 0x108C001D,
                                           0x108C001E, 0x108C001F, 0x108C0020, 0x108C0021, 0x108C0022,
                                           0x108C0016, 0x108C0024, 0x108C001C});
    EXPECT_NE(run.out.find("ESQL translator for C++."), std::string::npos) << run.out;
    // The lines are searched for as one string, so they must follow each other without a gap.
    EXPECT_NE(run.out.find(lines), std::string::npos) << run.out;
    fs::remove_all(directory);
}

// The include lines at the head of each output, then the file's own bytes.
TEST(StandardIncludes, ByLanguageAndPrototypes)
{
    struct Case {
        std::vector<std::string> arguments;
        const char *input;
        const char *output;
        std::string head;
    };
    // The trailing blanks, the tab and the comment are there to show that host code is copied
    // without any tidying of white space.
    const std::string bytes = "/* no statements */\nint x;   \n\tint y;\n";
    // The third case gives only "x": with -cplusplus the input is found as x.scc and the output
    // gets the ending .cc. An explicit -extension changes the ending of the output but not the
    // header.
    const std::vector<Case> cases = {
        {{"prog"}, "prog.sc", "prog.c", include_line("eqdef.h")},
        {{"-prototypes", "prog"}, "prog.sc", "prog.c", include_line("eqpname.h") + include_line("eqdefc.h")},
        {{"-cplusplus", "x"}, "x.scc", "x.cc", include_line("eqpname.h") + include_line("eqdefcc.h")},
        {{"-extension=cpp", "prog"}, "prog.sc", "prog.cpp", include_line("eqdef.h")},
    };
    for (const Case &c : cases) {
        const fs::path directory = esqltest::fresh_directory();
        write_file(directory / c.input, bytes);
        const esqltest::Run run = run_esql(directory, c.arguments);
        EXPECT_EQ(run.status, 0) << run.out;
        // Equality with head plus bytes also rules out extra lines between the two or after the
        // source.
        EXPECT_EQ(read_file(directory / c.output), c.head + bytes) << c.output;
        fs::remove_all(directory);
    }
}

// The include line has no source line behind it and so appears once, while the four lines of the
// source appear twice.
TEST(Listing, LoCopiesTheGeneratedCode)
{
    const fs::path directory = esqltest::fresh_directory();
    write_file(directory / "prog.sc", kSource);
    const esqltest::Run run = run_esql(directory, {"-lo", "prog"});
    EXPECT_EQ(run.status, 0);
    // Each source line, then the same line copied as host code.
    EXPECT_EQ(read_file(directory / "prog.lis"), include_line("eqdef.h") +
                                                     "int main(void)\nint main(void)\n{\n{\n"
                                                     "    return 0;\n    return 0;\n}\n}\n");
    fs::remove_all(directory);
}

TEST(StandardInput, PromptsPerLineAndWritesStandardOutput)
{
    const fs::path directory = esqltest::fresh_directory();
    esqltest::RunOptions options;
    options.input = Input::Text;
    options.text = "int a;\nint b;\n";
    const esqltest::Run run = run_esql(directory, {"-s"}, options);
    EXPECT_EQ(run.status, 0);
    // The prompt carries the number of the line about to be read, so two lines of input must bring
    // both prompts.
    EXPECT_NE(run.out.find("1> "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("2> "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(include_line("eqdef.h")), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("int b;\n"), std::string::npos) << run.out;
    // With -s alone the code goes to standard output and no stdin.c is made, unlike the row that
    // also names a file.
    EXPECT_TRUE(fs::is_empty(directory));

    // The same options feed the same two lines again; a listing is a file even when the code is
    // not.
    const esqltest::Run listed = run_esql(directory, {"-s", "-l"}, options);
    EXPECT_EQ(listed.status, 0);
    EXPECT_TRUE(fs::exists(directory / "stdin.lis"));
    fs::remove_all(directory);
}

// A fatal error after the output was opened leaves no output behind; the
// listing stays.
TEST(FatalEnd, RemovesTheOutputAndKeepsTheListing)
{
    const fs::path directory = esqltest::fresh_directory();
    write_file(directory / "prog.sc", kSource);
    // A directory in the place of prog.lis makes the opening of the listing fail whatever rights
    // the test runs with.
    fs::create_directory(directory / "prog.lis");   // the listing cannot be opened
    const esqltest::Run refused = run_esql(directory, {"-l", "prog"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.out.find("E_EQ0008"), std::string::npos) << refused.out;
    // prog.lis is still the directory made above; the point is that no prog.c is left.
    EXPECT_EQ(files_in(directory), (std::vector<std::string>{"prog.lis", "prog.sc"}));
    // The name must be free again, or the next run would fail on the listing and never get to the
    // exception.
    fs::remove(directory / "prog.lis");

    // The fatal-error exception itself: the status is what was reported
    // (nothing here), the output goes, the listing stays.
    esqltest::RunOptions fatal;
    fatal.environment = {"ZR_ESQL_TEST_SIGNAL=0x10A06"};
    const esqltest::Run ended = run_esql(directory, {"-l", "prog"}, fatal);
    EXPECT_EQ(ended.status, 0);
    EXPECT_EQ(files_in(directory), (std::vector<std::string>{"prog.lis", "prog.sc"}));

    // An earlier output of the same name stays as it was.
    write_file(directory / "prog.c", "old");
    const esqltest::Run again = run_esql(directory, {"prog"}, fatal);
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(read_file(directory / "prog.c"), "old");
    fs::remove_all(directory);
}

// The user's interrupt while the translator waits for input ends the run
// as the interrupt exception does: reported, the unfinished output removed.
TEST(Interrupt, EndsTheRunAndRemovesTheUnfinishedOutput)
{
    const fs::path directory = esqltest::fresh_directory();
    esqltest::RunOptions options;
    // The interrupt has to arrive during the wait for input. The prompt "1> " tells that the
    // translator has got that far, and the input gives it no line to go on with.
    options.input = esqltest::Input::OpenPipe;
    options.interrupt_after = "1> ";
    // -s by itself writes to standard output, so -fout.c is needed for there to be an unfinished
    // file to remove.
    const esqltest::Run run = run_esql(directory, {"-s", "-fout.c"}, options);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("ESQL: interrupted; the translation is abandoned."), std::string::npos) << run.out;
    EXPECT_TRUE(files_in(directory).empty());
    fs::remove_all(directory);
}

TEST(UnexpectedException, ReportsAndEndsWithStatus255)
{
    const fs::path directory = esqltest::fresh_directory();
    write_file(directory / "prog.sc", kSource);
    esqltest::RunOptions options;
    options.environment = {"ZR_ESQL_TEST_SIGNAL=0x12345"};
    const esqltest::Run run = run_esql(directory, {"-l", "prog"}, options);
    EXPECT_EQ(run.status, 255);
    // The number is reported with eight digits, so 0x12345 appears as 0x00012345, and the file by
    // its name without ending.
    EXPECT_NE(run.out.find("unexpected exception 0x00012345 in file prog at line 0"), std::string::npos) << run.out;
    EXPECT_EQ(files_in(directory), (std::vector<std::string>{"prog.lis", "prog.sc"}));
    fs::remove_all(directory);
}

TEST(ExitStatus, WarningsAloneAreZeroAndErrorsOne)
{
    const fs::path directory = esqltest::fresh_directory();
    write_file(directory / "prog.sc", kSource);
    // A trailing -l applies to no file and brings only a warning. The three runs share one
    // directory, so later ones find the prog.c of the first; only their statuses are compared.
    EXPECT_EQ(run_esql(directory, {"prog", "-l"}).status, 0);
    EXPECT_EQ(run_esql(directory, {"-q", "-y", "prog"}).status, 0);
    EXPECT_EQ(run_esql(directory, {"-iX", "prog"}).status, 1);
    fs::remove_all(directory);
}

// A declaration in a declare section whose type word names no type is
// reported with the word and its line; the declaration is marked for the C
// compiler and the run ends with status 1. A statement after EXEC that has
// no place in the section is a syntax error at its first word.
TEST(DeclareSection, UnknownTypeWordsAreReportedWithTheirLine)
{
    struct Case {
        const char *declarations;   // the section's lines 2 and after
        int status;
        std::string message;        // the header and message, "" for none
        int markers;                // "...DECLARE ERROR;" lines written
    };
    const std::vector<Case> cases = {
        {"bool h;\n", 1, "line 2:\nE_EQ0268 The type name 'bool' is not known", 1},
        {"int a; mytype h;\n", 1, "line 2:\nE_EQ0268 The type name 'mytype' is not known", 1},
        {"int a;\n\nmytype h;\nint b;\n", 1, "line 4:\nE_EQ0268 The type name 'mytype' is not known", 1},
        {"struct rec { int m; } r;\nrec s;\n", 1, "line 3:\nE_EQ0268 The type name 'rec' is not known", 1},
        {"exec sql commit;\n", 1, "line 2:\nE_EQ0244 Syntax error at 'commit'.", 1},
        {"size_t n;\n", 0, "", 0},
        {"typedef int mytype;\nmytype h;\n", 0, "", 0},
    };
    for (const Case &c : cases) {
        const fs::path directory = esqltest::fresh_directory();
        // Puts the section statements around the declarations and a plain main after them.
        write_file(directory / "prog.sc", std::string("exec sql begin declare section;\n") + c.declarations +
                                              "exec sql end declare section;\n" + kSource);
        const esqltest::Run run = run_esql(directory, {"prog"});
        EXPECT_EQ(run.status, c.status) << c.declarations << run.out;
        // A case without a message must report nothing at all, so any "E_EQ" in the output fails
        // it.
        if (c.message.empty())
            EXPECT_EQ(run.out.find("E_EQ"), std::string::npos) << c.declarations << run.out;
        else
            EXPECT_NE(run.out.find("Error in file prog.sc, " + c.message), std::string::npos)
                << c.declarations << run.out;
        // The output is read even where the status is 1: these errors, unlike a fatal end, leave
        // prog.c in place with the markers in it.
        const std::string code = read_file(directory / "prog.c");
        // Counts the occurrences, searching on from one character past the last hit; find()
        // returns npos when there are no more.
        int markers = 0;
        for (std::size_t at = code.find("...DECLARE ERROR;"); at != std::string::npos;
             at = code.find("...DECLARE ERROR;", at + 1))
            ++markers;
        EXPECT_EQ(markers, c.markers) << c.declarations << code;
        fs::remove_all(directory);
    }
}

// Under -f the pager reads standard input only when both standard streams
// are terminals.
TEST(Pager, NeverWaitsWithoutATerminal)
{
    const fs::path directory = esqltest::fresh_directory();
    // A hundred lines are several pages of twenty, so a pager that asked at all would do so here.
    std::string source;
    for (int line = 1; line <= 100; ++line)
        source += "int v" + std::to_string(line) + ";\n";
    write_file(directory / "prog.sc", source);
    // The open pipe is the hard case: a read from it would wait without end, and the time limit
    // turns that into a failure. The other two would return at once and only hide such a read.
    for (const Input input : {Input::DevNull, Input::ClosedPipe, Input::OpenPipe}) {
        esqltest::RunOptions options;
        options.input = input;
        options.timeout_seconds = 15;
        const esqltest::Run run = run_esql(directory, {"-f", "prog"}, options);
        EXPECT_FALSE(run.timed_out);
        EXPECT_EQ(run.status, 0);
        // The source is searched for as one piece, so a prompt between any two of its lines would
        // fail this too.
        EXPECT_NE(run.out.find(source), std::string::npos);
    }
    fs::remove_all(directory);
}

// A terminal turns "\n" into "\r\n" on output; without the returns the text can be searched with
// plain line ends.
std::string without_returns(std::string text)
{
    std::erase(text, '\r');
    return text;
}

TEST(Pager, PromptsEveryTwentyLinesOnATerminal)
{
    const fs::path directory = esqltest::fresh_directory();
    std::string source;
    for (int line = 1; line <= 50; ++line)
        source += "int v" + std::to_string(line) + ";\n";
    write_file(directory / "prog.sc", source);

    esqltest::RunOptions go_on;
    go_on.input = Input::Terminal;
    // Empty answers let the output go on to its last line.
    go_on.answers = "\n\n\n";
    const esqltest::Run whole = run_esql(directory, {"-f", "prog"}, go_on);
    EXPECT_EQ(whole.status, 0);
    const std::string out = without_returns(whole.out);
    EXPECT_NE(out.find("int v50;"), std::string::npos) << out;
    // The first prompt follows the include line and 19 lines of code.
    const std::size_t prompt = out.find("-- more --");
    ASSERT_NE(prompt, std::string::npos) << out;
    // rfind() searches backwards from the prompt, so v19 must stand before it.
    EXPECT_NE(out.rfind("int v19;\n", prompt), std::string::npos);
    // The search from the start and the search from the prompt give the same position only if no
    // "int v20;" comes before the prompt.
    EXPECT_EQ(out.find("int v20;"), out.find("int v20;", prompt));

    esqltest::RunOptions quit;
    quit.input = Input::Terminal;
    // Q at the first prompt ends the output. Line v30 belongs to the second page and so must not
    // appear, yet the status stays 0.
    quit.answers = "Q\n";
    const esqltest::Run ended = run_esql(directory, {"-f", "prog"}, quit);
    EXPECT_EQ(ended.status, 0);
    EXPECT_EQ(without_returns(ended.out).find("int v30;"), std::string::npos) << ended.out;

    // Two warnings count 5 lines each: the prompt comes 10 lines earlier.
    const esqltest::Run warned = run_esql(directory, {"-wsql=entry_sql92", "-f", "prog"}, quit);
    const std::string warned_out = without_returns(warned.out);
    const std::size_t early = warned_out.find("-- more --");
    ASSERT_NE(early, std::string::npos) << warned_out;
    EXPECT_NE(warned_out.rfind("int v9;\n", early), std::string::npos) << warned_out;
    EXPECT_EQ(warned_out.find("int v10;"), std::string::npos) << warned_out;
    fs::remove_all(directory);
}

}  // namespace
