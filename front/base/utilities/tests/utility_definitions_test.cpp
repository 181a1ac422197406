// The utility-definition reader: argument lists matched against a
// utility's definitions (values, positions, and each error followed by the
// usage text), values prompted for with standard input a pipe, the table
// of variables ZRUGuapParse fills, and the fatal ends of bad files and
// names. Everything that shows a message or ends the process runs in a
// child.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/tests/child_process.h"
#include "fe_errors.h"
#include "fe_utilities.h"

namespace {

namespace fs = std::filesystem;

// Fields are tab-separated; fields 2 and 3 of the utility line hold
// placeholders; '-' starts a flag.
constexpr const char *kDefinitions =
    "# utilities of the tests\n"
    "other\t-\t-\t-\tother things\n"
    "\tthing\t-t%S\n"
    "copydb\tp2\tp3\t-\t[-f file] [-v] database [numbers]\n"
    "\tfile\t-f%S\t1\tFile name\n"
    "\tsmall\t-s%s\t2\tSmall\n"
    "\tverbose\t-v\t3\n"
    "\tnumbers\t%0N\t4\tNumbers\n"
    "\tdatabase\t%1S\t5\tDatabase\n"
    "\tcount\t-c%N\t6\tCount\n"
    "\tratio\t-r%F\t7\tRatio\n"
    "\tquiet\t-q%_\t8\tQuiet\n"
    "\twith\t-w%0A\t9\tWith\n"
    "\tlist\t-l%2S.lst\t10\tList\n"
    "\"after\"\t-\n";

// Each test gets its own directory and definition file. The variable naming the file is set in the
// test process before a child starts, so the child reads the file that was written last.
class UtilityDefinitions : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the name keeps test processes that run at the same time out of each
        // other's directory.
        directory_ = fs::temp_directory_path() / ("utility-definitions-" + std::to_string(getpid()));
        fs::create_directories(directory_);
        use(kDefinitions);
    }
    void TearDown() override
    {
        unsetenv("ZR_UTEXE_DEF");
        fs::remove_all(directory_);
    }

    // Makes `text` the definition file that ZR_UTEXE_DEF names.
    void use(const std::string &text)
    {
        // One file name serves every call, so a second call in a test replaces the earlier
        // definitions. The stream is a temporary that closes at the end of its statement, which
        // puts the text on disk before a child opens it.
        const fs::path file = directory_ / "utexe.def";
        std::ofstream(file) << text;
        setenv("ZR_UTEXE_DEF", file.c_str(), 1);
    }

    fs::path directory_;
};

// FEutaopen of "copydb" with the arguments; prints its result, then each
// matched argument as position:name=value.
void open_and_list(const std::vector<std::string> &arguments)
{
    // The list has no null at its end. That is enough here because FEutaopen goes by argc, which
    // counts the program name too.
    std::vector<char *> argv{const_cast<char *>("copydb")};
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    // No newline follows the result, so the listing is one line that comes after the messages
    // FEutaopen has printed.
    std::printf("%d", FEutaopen(static_cast<int32_t>(argv.size()), argv.data(), "copydb"));
    char *name = nullptr;
    int32_t id = 0;
    FEUTA_VALUE value{};
    // Positions start at 1, and the first one past the last match ends the loop. A failed open
    // still lists what was matched before the failure, which is why "db1 db2" gives "1
    // 1:database=db1".
    for (int32_t position = 1; FEutapget(position, &name, &id, &value) == 0; ++position) {
        std::printf(" %d:%s=", position, name);
        switch (value.kind) {
        case FEUTA_TEXT: std::printf("%s", value.value.text); break;
        case FEUTA_INTEGER: std::printf("%d", value.value.integer); break;
        case FEUTA_FLOAT: std::printf("%g", value.value.number); break;
        case FEUTA_YESNO: std::printf("yes%d", value.value.yes); break;
        default: std::printf("none"); break;
        }
    }
    FEutaclose();
}

// The message codes in a text, in order.
std::vector<std::string> codes_in(const std::string &text)
{
    std::vector<std::string> codes;
    // A code is eight characters long, "E_UG" and four more. The search goes on one character
    // after each hit, so repeated codes are all kept in the order shown.
    for (std::size_t at = text.find("E_UG"); at != std::string::npos; at = text.find("E_UG", at + 1))
        codes.push_back(text.substr(at, 8));
    return codes;
}

using Codes = std::vector<std::string>;

// Every list runs in a child of its own, so counts used up by one case do not reach the next.
TEST_F(UtilityDefinitions, ArgumentListsMatchTheDefinitions)
{
    struct Case {
        std::vector<std::string> arguments;
        // The leading digit is FEutaopen's result, 0 or 1, and the matches follow it as
        // position:name=value.
        std::string listed;   // what open_and_list prints after the messages
        Codes codes;
    };
    // Definitions are tried in file order. "numbers" stands before "database", so 1, 2 and 3 all
    // become numbers, while "db" does not convert and falls through to the database. "-s" has a
    // lower-case type and must have its value attached, "-f" may take the next argument unless
    // that starts a flag. "-w" keeps the flag in its value, so "-w" and "y" give "-wy". "-l" drops
    // its suffix and may occur twice. "-tx" fits a parameter of another utility, and so is unknown
    // here.
    const Case cases[] = {
        {{"-fname"}, "0 1:file=name", {}},
        {{"-f", "name"}, "0 1:file=name", {}},
        {{"-sname", "-v"}, "0 1:small=name 2:verbose=yes1", {}},
        {{"-s"}, "1", {"E_UG0014", "E_UG0011"}},
        {{"-vx"}, "1", {"E_UG0014", "E_UG0011"}},
        {{"db1", "db2"}, "1 1:database=db1", {"E_UG0013", "E_UG0011"}},
        {{"1", "2", "3"}, "0 1:numbers=1 2:numbers=2 3:numbers=3", {}},
        {{"db", "-c", "7", "-r2.5", "-q"}, "0 1:database=db 2:count=7 3:ratio=2.5 4:quiet=yes1", {}},
        {{"-c", "seven"}, "1", {"E_UG0014", "E_UG0011"}},
        {{"-f"}, "1", {"E_UG0012", "E_UG0011"}},
        {{"-f", "-v"}, "1", {"E_UG0012", "E_UG0011"}},
        {{"-x"}, "1", {"E_UG0014", "E_UG0011"}},
        {{"-wx", "-w", "y"}, "0 1:with=-wx 2:with=-wy", {}},
        {{"-la.lst", "-lb.lst", "-lc.lst"}, "1 1:list=a 2:list=b", {"E_UG0013", "E_UG0011"}},
        {{"-la.txt"}, "1", {"E_UG0014", "E_UG0011"}},
        {{"  ", "db"}, "0 1:=none 2:database=db", {}},
        {{"-tx"}, "1", {"E_UG0014", "E_UG0011"}},
    };
    for (const Case &c : cases) {
        const ChildOutcome outcome = run_in_child([&] { open_and_list(c.arguments); });
        std::string label;
        for (const std::string &argument : c.arguments)
            label += "[" + argument + "]";
        EXPECT_EQ(outcome.exit_status, 0) << label;
        // Without a newline rfind gives npos, and adding 1 to that wraps to 0, so the whole output
        // is the listing.
        const std::size_t listing = outcome.out.rfind('\n') + 1;   // 0 without messages
        EXPECT_EQ(outcome.out.substr(listing), c.listed) << label << ": " << outcome.out;
        EXPECT_EQ(codes_in(outcome.out), c.codes) << label << ": " << outcome.out;
        // Each error message is followed by the usage text, so a case that expects codes expects
        // the usage line of the file too.
        if (!c.codes.empty()) {
            EXPECT_NE(outcome.out.find("Usage: copydb [-f file] [-v] database [numbers]"), std::string::npos)
                << outcome.out;
        }
    }
}

// The two refusals take different paths. A used-up positional definition is passed over, and the
// argument itself is reported at the end, whereas a used-up flag is reported at once by its
// prefix.
TEST_F(UtilityDefinitions, ErrorsNameTheArgumentOrThePrefix)
{
    const ChildOutcome second = run_in_child([] { open_and_list({"db1", "db2"}); });
    EXPECT_NE(second.out.find("'db2'"), std::string::npos) << second.out;
    const ChildOutcome too_often = run_in_child([] { open_and_list({"-la.lst", "-lb.lst", "-lc.lst"}); });
    EXPECT_NE(too_often.out.find("'-l'"), std::string::npos) << too_often.out;
}

// Covers the lookups by name and by position after a successful open, including the ends of both
// ranges.
TEST_F(UtilityDefinitions, OccurrencesAndPositions)
{
    const ChildOutcome outcome = run_in_child([] {
        char *argv[] = {const_cast<char *>("copydb"), const_cast<char *>("1"),
                        const_cast<char *>("2"), const_cast<char *>("3"), nullptr};
        // A failed open prints no listing, so the comparison below fails as well.
        if (FEutaopen(4, argv, "copydb") != 0)
            return;
        FEUTA_VALUE value{};
        int32_t position = 0;
        // Occurrences count from 0, and a negative one asks for the last, so -1 gives the third
        // number at position 3.
        for (int32_t occurrence : {0, 1, 2, -1}) {
            FEutaget("numbers", occurrence, FEUTA_OPTIONAL, &value, &position);
            std::printf("%d@%d ", value.value.integer, position);
        }
        // Three numbers were given, so occurrence 3 does not exist, and the optional mode answers
        // 1 without a prompt.
        std::printf("%d ", FEutaget("numbers", 3, FEUTA_OPTIONAL, &value, &position));
        // The name is defined but was not on the command line, which gives 1 in the optional mode.
        // An undefined name would end the process.
        std::printf("%d ", FEutaget("file", 0, FEUTA_OPTIONAL, &value, &position));
        char *name = nullptr;
        int32_t id = 0;
        // Positions 0 and 4 lie just outside the range 1 to 3.
        std::printf("%d %d ", FEutapget(0, &name, &id, &value), FEutapget(4, &name, &id, &value));
        // Id 6 belongs to "count", whose prefix is "-c". An id that no definition has gives an
        // empty text.
        std::printf("%s %s [%s]", FEutaname(), FEutapfx(6), FEutapfx(99));
        FEutaclose();
    });
    EXPECT_EQ(outcome.out, "1@1 2@2 3@3 3@3 1 1 1 1 copydb -c []");
}

// The input has one line for each call of ask, in the same order, so adding or moving a call means
// changing the input as well.
TEST_F(UtilityDefinitions, PromptsReadStandardInput)
{
    const ChildOutcome outcome = run_in_child(
        [] {
            char *argv[] = {const_cast<char *>("copydb"), nullptr};
            FEutaopen(1, argv, "copydb");
            FEUTA_VALUE value{};
            int32_t position = 0;
            const auto ask = [&](const char *name, int32_t mode) {
                // Value and position are cleared first, so a result that FEutaget does not set
                // shows as 0 and not as the one from the call before.
                value = FEUTA_VALUE{};
                position = 0;
                const int32_t result = FEutaget(name, 0, mode, &value, &position);
                std::printf("[%d kind %d @%d", result, value.kind, position);
                if (value.kind == FEUTA_INTEGER)
                    std::printf(" %d", value.value.integer);
                if (value.kind == FEUTA_FLOAT)
                    std::printf(" %g", value.value.number);
                if (value.kind == FEUTA_YESNO)
                    std::printf(" yes%d", value.value.yes);
                std::printf("]\n");
            };
            // The first answer is "x", which is no integer, and the second is 12. A refused answer
            // is not asked for again by the reader, it takes a new call.
            ask("count", FEUTA_PROMPT);
            ask("count", FEUTA_PROMPT);
            ask("ratio", FEUTA_PROMPT);
            ask("quiet", FEUTA_PROMPT);
            ask("quiet", FEUTA_PROMPT);
            // The same empty answer is refused in this mode and accepted in the next, where it
            // gives a value of kind 0.
            ask("file", FEUTA_PROMPT);
            ask("file", FEUTA_PROMPT_EMPTY);
            FEutaclose();
        },
        "x\n12\n2.5\nmaybe\nno\n\n\n");
    EXPECT_EQ(outcome.exit_status, 0);
    // "x" gives E_UG0019 and "maybe" gives E_UG0007, each followed by E_UG0010 and the usage. The
    // empty answer for "file" gives just the last two.
    EXPECT_EQ(codes_in(outcome.out),
              (Codes{"E_UG0019", "E_UG0010", "E_UG0011", "E_UG0007", "E_UG0010", "E_UG0011",
                     "E_UG0010", "E_UG0011"}))
        << outcome.out;
    // Accepted answers are numbered from 1000 without gaps, so refused ones use up no position.
    for (const char *line : {"[1 kind 0 @0]", "[0 kind 2 @1000 12]", "[0 kind 3 @1001 2.5]",
                             "[0 kind 4 @1002 yes0]", "[0 kind 0 @1003]"})
        EXPECT_NE(outcome.out.find(line), std::string::npos) << line << " in " << outcome.out;
    EXPECT_NE(outcome.out.find("'-c'"), std::string::npos) << outcome.out;
}

// Three parses share the variables: one that succeeds, one whose needed value is missing, and one
// that fails after its first value was found.
TEST_F(UtilityDefinitions, ParseFillsTheVariables)
{
    const ChildOutcome outcome = run_in_child([] {
        char *file = nullptr;
        int32_t count = 0;
        double ratio = 0;
        int32_t verbose = 0;
        int32_t quiet = 0;
        // The type in each row must suit the variable its pointer names, because the value is
        // written through a cast. A row with a null name ends the table.
        UG_ARG_DESC descriptors[] = {
            {"file", 32, FEUTA_OPTIONAL, &file},      {"count", 30, FEUTA_OPTIONAL, &count},
            {"ratio", 31, FEUTA_OPTIONAL, &ratio},    {"verbose", UG_ARG_PRESENCE, FEUTA_OPTIONAL, &verbose},
            {"quiet", UG_ARG_PRESENCE, FEUTA_OPTIONAL, &quiet}, {nullptr, 0, 0, nullptr},
        };
        char *argv[] = {const_cast<char *>("copydb"), const_cast<char *>("-fname"),
                        const_cast<char *>("-c7"), const_cast<char *>("-r2.5"),
                        const_cast<char *>("-v"), nullptr};
        // "-q" is not given, so "quiet" keeps the 0 it was set to, while "-v" sets "verbose" to 1.
        const int32_t result = ZRUGuapParse(5, argv, "copydb", descriptors);
        std::printf("%d %s %d %g %d %d;", result, file, count, ratio, verbose, quiet);
        UG_ARG_DESC required[] = {{"file", 32, FEUTA_PROMPT, &file}, {nullptr, 0, 0, nullptr}};
        // The same array serves again with just the program name, so "file" has to be prompted for
        // and gets no answer.
        argv[1] = nullptr;
        std::printf("%d ", ZRUGuapParse(1, argv, "copydb", required));
        // A failure leaves every variable as it was.
        UG_ARG_DESC partly[] = {{"count", 30, FEUTA_OPTIONAL, &count}, {"ratio", 31, FEUTA_PROMPT, &ratio},
                                {nullptr, 0, 0, nullptr}};
        // "-c9" is matched and found first, then "ratio" gets no answer and the parse fails. The 9
        // must be dropped, leaving the 7 of the first parse.
        char *counted[] = {const_cast<char *>("copydb"), const_cast<char *>("-c9"), nullptr};
        std::printf("%d %d %g", ZRUGuapParse(2, counted, "copydb", partly), count, ratio);
    });
    // The semicolon ends the output of the first parse, so messages of the later ones stay out of
    // this comparison.
    EXPECT_EQ(outcome.out.substr(0, outcome.out.find(';')), "0 name 7 2.5 1 0");
    // Each failed parse shows its error and the usage text before its result.
    EXPECT_NE(outcome.out.find("\n1 E_UG0010"), std::string::npos) << outcome.out;
    // The last line holds the third result, with count and ratio still at 7 and 2.5.
    EXPECT_EQ(outcome.out.substr(outcome.out.rfind('\n') + 1), "1 7 2.5") << outcome.out;
}

// Leaves a mark in the child's output that shows the exit handler was run.
void report_exit() { std::printf("exit handler ran\n"); }

// Every case must end the child inside FEutaopen or FEutaget, with the right status and message
// and after the exit handler.
TEST_F(UtilityDefinitions, FatalEnds)
{
    // Builds 41 well-formed parameter lines, so the number of definitions is the one thing that
    // can be refused.
    std::string many = "copydb\t-\t-\t-\tusage\n";
    for (int i = 0; i < 41; ++i)
        many += "\tp" + std::to_string(i) + "\t-p" + std::to_string(i) + "\n";
    struct Case {
        std::string definitions;
        const char *utility;
        const char *name;   // FEutaget of this name after opening, or null
        int32_t mode;
        // PCexit(-1) is seen as 255, since a process status keeps just the low eight bits. A
        // missing required argument ends with 1 instead.
        int status;
        const char *code;
        // The message for an undefined name goes to standard error, the others here to standard
        // output.
        bool on_error_stream;
    };
    // The bad lines are, in order: one field alone, a count without a type letter, an unknown type
    // letter, an id that is no number, a pattern of two quotes, which are skipped and leave one
    // field, and a line that is too long.
    const Case cases[] = {
        {kDefinitions, "nosuch", nullptr, 0, 255, "E_UG001D", false},
        {many, "copydb", nullptr, 0, 255, "E_UG001B", false},
        {"copydb\t-\t-\t-\tu\n\tbad\n", "copydb", nullptr, 0, 255, "E_UG001F", false},
        {"copydb\t-\t-\t-\tu\n\tx\t-x%9\n", "copydb", nullptr, 0, 255, "E_UG001F", false},
        {"copydb\t-\t-\t-\tu\n\tx\t-x%Q\n", "copydb", nullptr, 0, 255, "E_UG001F", false},
        {"copydb\t-\t-\t-\tu\n\tx\t-x\tnine\n", "copydb", nullptr, 0, 255, "E_UG001F", false},
        {"copydb\t-\t-\t-\tu\n\tx\t\"\"\n", "copydb", nullptr, 0, 255, "E_UG001F", false},
        {"copydb\t-\t-\t-\tu\n\tx\t-x" + std::string(500, 'x') + "\n", "copydb", nullptr, 0, 255,
         "E_UG001F", false},
        {kDefinitions, "copydb", "nosuch", FEUTA_OPTIONAL, 255, "E_UG001C", true},
        {kDefinitions, "copydb", "database", FEUTA_REQUIRED, 1, "E_UG0015", false},
    };
    for (const Case &c : cases) {
        use(c.definitions);
        const ChildOutcome outcome = run_in_child([&] {
            // The handler must be in place before the open, because most cases end the process
            // there.
            FEset_exit(report_exit);
            char *argv[] = {const_cast<char *>("copydb"), nullptr};
            FEutaopen(1, argv, c.utility);
            if (c.name != nullptr) {
                FEUTA_VALUE value{};
                int32_t position = 0;
                FEutaget(c.name, 0, c.mode, &value, &position);
            }
            // Reached only if the call that should end the process comes back, which the last
            // check of the loop looks for.
            std::printf("returned\n");
        });
        const std::string &stream = c.on_error_stream ? outcome.err : outcome.out;
        EXPECT_EQ(outcome.exit_status, c.status) << c.code << ": " << outcome.out << outcome.err;
        EXPECT_NE(stream.find(c.code), std::string::npos) << c.code << ": " << outcome.out << outcome.err;
        EXPECT_NE(outcome.out.find("exit handler ran"), std::string::npos) << c.code;
        EXPECT_EQ(outcome.out.find("returned"), std::string::npos) << c.code;
    }
    // A path that does not exist passes as a location and fails when opened, so the message is
    // expected to hold the path itself.
    setenv("ZR_UTEXE_DEF", (directory_ / "none").c_str(), 1);
    const ChildOutcome missing = run_in_child([] {
        char *argv[] = {const_cast<char *>("copydb"), nullptr};
        FEutaopen(1, argv, "copydb");
    });
    EXPECT_EQ(missing.exit_status, 255);
    EXPECT_NE(missing.out.find("E_UG001E"), std::string::npos) << missing.out;
    EXPECT_NE(missing.out.find((directory_ / "none").string()), std::string::npos) << missing.out;
}

// Without ZR_UTEXE_DEF the reader looks for "utexe.def" in the "files" directory of the
// installation.
TEST_F(UtilityDefinitions, DefaultFileIsInTheInstallationFiles)
{
    const fs::path root = directory_ / "root";
    fs::create_directories(root / "files");
    std::ofstream(root / "files" / "utexe.def") << kDefinitions;
    const ChildOutcome outcome = run_in_child([&] {
        // SetUp has set this variable, and it would win over the installation. It is removed in
        // the child, so the test process keeps its own setting.
        unsetenv("ZR_UTEXE_DEF");
        setenv("ZR_INSTALLATION", root.c_str(), 1);
        open_and_list({"-fname"});
    });
    EXPECT_EQ(outcome.out, "0 1:file=name");
}

}  // namespace
