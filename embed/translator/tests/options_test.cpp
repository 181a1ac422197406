// The options of one file group, read in the process: which bits, texts
// and language each command line leaves in the translator state, and the
// bad options that end the run with the usage.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "esq_state.h"
#include "test_support.h"

namespace {

// Feeds command-line words to esq_flags and compares the global translator state they leave with
// the state written in each row. read_group stands in for the program's argument vector: it hands
// over one group and returns the words the reader did not consume, so a test can pass them on as
// the next group. Flags, extensions and language live in globals shared by the tests here, so each
// in-process test calls esqltest::reset_state before its first read. Bad options end the process,
// so they are tried in death tests and in separate runs of the translator.
struct OptionRow {
    std::vector<std::string> arguments;
    uint32_t flags;
    uint32_t private_bits;
    std::string in_ext;
    std::string out_ext;
    std::string def_out;
    int32_t lang;
    std::string file;   // the group's file, "" for none
};

// Reads one group from the arguments and returns what was left unread.
std::vector<std::string> read_group(const std::vector<std::string> &arguments, char **file)
{
    // Static because *file may point into these strings after the return. The next call overwrites
    // them, so a caller checks its file name before reading another group.
    static std::vector<std::string> storage;
    storage = arguments;
    static std::vector<char *> argv;
    argv.clear();
    for (std::string &argument : storage)
        argv.push_back(argument.data());
    // The null pointer marks the end of the words, as in main's argv; the loop below that collects
    // the rest stops at it.
    argv.push_back(nullptr);
    char **at = argv.data();
    // Moves `at` past the words it consumes, so what `at` points to afterwards is the unread rest.
    esq_flags(&at, file);
    std::vector<std::string> rest;
    for (; *at != nullptr; ++at)
        rest.emplace_back(*at);
    return rest;
}

// googletest calls this when a row fails, so the report shows the command line and not the bytes
// of the structure.
void PrintTo(const OptionRow &row, std::ostream *out)
{
    for (const std::string &argument : row.arguments)
        *out << argument << ' ';
}

class Options : public ::testing::TestWithParam<OptionRow> {};

TEST_P(Options, SetTheState)
{
    const OptionRow &row = GetParam();
    esqltest::reset_state();
    // Both extensions are preset, so a row that expects "sc" and "c" shows that its options left
    // them alone, while "-cplusplus" has to replace them with "scc" and "cc".
    eq->in_ext = "sc";
    eq->out_ext = "c";
    char *file = nullptr;
    read_group(row.arguments, &file);
    EXPECT_EQ(eq->eq_flags, row.flags);
    EXPECT_EQ(eq_private, row.private_bits);
    EXPECT_STREQ(eq->in_ext, row.in_ext.c_str());
    EXPECT_STREQ(eq->out_ext, row.out_ext.c_str());
    EXPECT_STREQ(eq->def_out, row.def_out.c_str());
    EXPECT_EQ(eq->lang, row.lang);
    // A group without a file leaves the pointer null; it is compared as "", the value such rows
    // hold.
    EXPECT_STREQ(file != nullptr ? file : "", row.file.c_str());
}

// Letters combine in one word: "-lod" sets the list, list-to-output and debug bits. Whole words
// win over letters: "-nosqlcode" sets a flag and not the extension "sqlcode", and "-sqlcode"
// differs from "-sq", which is s and q. The extension follows "-no" or "-n.", so "-nofoo" gives
// "foo". "-pr" already means prototypes, whereas "-p" alone sets EQ_SETLINE. The blank_pad pair
// ends at 0 because the second word takes back the first.
INSTANTIATE_TEST_SUITE_P(
    Rows, Options,
    ::testing::Values(
        OptionRow{{"-dl", "prog"}, EQ_IIDEBUG | EQ_LIST, 0, "sc", "c", "c", EQ_C, "prog"},
        OptionRow{{"-lo"}, EQ_LIST | EQ_LSTOUT, 0, "sc", "c", "c", EQ_C, ""},
        OptionRow{{"-eo"}, EQ_LIST | EQ_LSTOUT, 0, "sc", "c", "c", EQ_C, ""},
        OptionRow{{"-lod"}, EQ_LIST | EQ_LSTOUT | EQ_IIDEBUG, 0, "sc", "c", "c", EQ_C, ""},
        OptionRow{{"-nofoo"}, 0, 0, "foo", "c", "c", EQ_C, ""},
        OptionRow{{"-n.inc"}, 0, 0, "inc", "c", "c", EQ_C, ""},
        OptionRow{{"-nosqlcode"}, EQ_NOSQLCODE, 0, "sc", "c", "c", EQ_C, ""},
        OptionRow{{"-NOSQLCODE"}, EQ_NOSQLCODE, 0, "sc", "c", "c", EQ_C, ""},
        OptionRow{{"-o"}, EQ_INCNOWRT, 0, "sc", "c", "c", EQ_C, ""},
        OptionRow{{"-o.h"}, 0, 0, "sc", "h", "c", EQ_C, ""},
        OptionRow{{"-extension=cpp"}, 0, 0, "sc", "c", "cpp", EQ_C, ""},
        OptionRow{{"-cplusplus", "x"}, 0, 0, "scc", "cc", "cc", EQ_CPLUSPLUS, "x"},
        OptionRow{{"-check_eosXYZ"}, EQ_CHECK_EOS, 0, "sc", "c", "c", EQ_C, ""},
        OptionRow{{"-blank_pad", "-noblank_pad"}, 0, 0, "sc", "c", "c", EQ_C, ""},
        OptionRow{{"-prototypes"}, 0, EQP_PROTOTYPES, "sc", "c", "c", EQ_C, ""},
        OptionRow{{"-pr"}, 0, EQP_PROTOTYPES, "sc", "c", "c", EQ_C, ""},
        OptionRow{{"-p"}, EQ_SETLINE, 0, "sc", "c", "c", EQ_C, ""},
        OptionRow{{"-#"}, EQ_SETLINE, 0, "sc", "c", "c", EQ_C, ""},
        OptionRow{{"-sqlcode"}, EQ_SQLCODE, 0, "sc", "c", "c", EQ_C, ""},
        OptionRow{{"-sq"}, EQ_STDIN | EQ_QRYTST, 0, "sc", "c", "c", EQ_C, ""},
        OptionRow{{"-tl"}, 0, EQP_DUMP_LIST, "sc", "c", "c", EQ_C, ""},
        OptionRow{{"-w"}, EQ_VERSWARN, 0, "sc", "c", "c", EQ_C, ""},
        OptionRow{{"-wopen"}, EQ_COREWARN, 0, "sc", "c", "c", EQ_C, ""},
        OptionRow{{"-wsql=open"}, EQ_COREWARN, 0, "sc", "c", "c", EQ_C, ""},
        OptionRow{{"-wsql=entry_sql92"}, EQ_FIPSWARN, 0, "sc", "c", "c", EQ_C, ""},
        OptionRow{{"-f"}, EQ_STDOUT, 0, "sc", "c", "c", EQ_C, ""},
        OptionRow{{"-c", "-q"}, EQ_COMPATLIB | EQ_QRYTST, 0, "sc", "c", "c", EQ_C, ""}),
    [](const ::testing::TestParamInfo<OptionRow> &info) {
        // Test names must be unique, and "-#" would reduce to "_" characters alone; the index
        // keeps it apart as "row17__".
        std::string name = "row" + std::to_string(info.index);
        // Characters other than letters and digits become underscores, since googletest rejects
        // them in names. The cast matters because std::isalnum is undefined for negative values.
        for (const std::string &argument : info.param.arguments)
            for (const char c : argument)
                name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(OptionGroups, FlagsStayAndAGroupEndsAtItsFile)
{
    esqltest::reset_state();
    char *file = nullptr;
    // Reading stops right after "a", so "-d" and "b" come back unread.
    std::vector<std::string> rest = read_group({"-s", "-l", "a", "-d", "b"}, &file);
    EXPECT_STREQ(file, "a");
    EXPECT_EQ(rest, (std::vector<std::string>{"-d", "b"}));
    // Cleared so that "b" can only come from the second call.
    file = nullptr;
    read_group(rest, &file);
    EXPECT_STREQ(file, "b");
    // No reset lies between the groups, so the bits of both add up: two from the first, EQ_IIDEBUG
    // from the second.
    EXPECT_EQ(eq->eq_flags, EQ_STDIN | EQ_LIST | EQ_IIDEBUG);
}

TEST(OptionGroups, IncludeExtensionsAreSetOnlyOnce)
{
    esqltest::reset_state();
    char *file = nullptr;
    read_group({"-nofoo", "a"}, &file);
    // A second group without an extension option must not put the default back; def_in still holds
    // that default, "sc".
    read_group({"b"}, &file);
    EXPECT_STREQ(eq->in_ext, "foo");
    EXPECT_STREQ(eq->def_in, "sc");
}

TEST(OptionGroups, IntegerSizeOption)
{
    esqltest::reset_state();
    char *file = nullptr;
    read_group({"-i2"}, &file);
    EXPECT_EQ(gr_int_size, 2);
    read_group({"-i4"}, &file);
    EXPECT_EQ(gr_int_size, 4);
}

// A bad option reports 0x8C0009 with the translator name and the
// offending letters, shows the usage and ends the run with status 1.
TEST(BadOptions, EndTheRunWithTheUsage)
{
    // The second text is what the message quotes, which is not always the whole option: in "-dx"
    // the d is accepted and only 'x' is named, while "-blank" is cut to 'blan'.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"-x", "'x'"}, {"-dx", "'x'"}, {"-", "'-'"}, {"-n", "'n'"}, {"-tx", "'tx'"},
        {"-wsql=foo", "'ws'"}, {"-i3", "'i3'"}, {"-blank", "'blan'"}, {"-cx", "'cx'"},
    };
    // EXPECT_EXIT runs the block in a child process, so the exit does not end the test program.
    // The empty pattern matches any error output, which leaves the wording to the second loop.
    for (const auto &[option, shown] : cases) {
        EXPECT_EXIT(
            {
                esqltest::reset_state();
                char *file = nullptr;
                read_group({option, "prog"}, &file);
            },
            ::testing::ExitedWithCode(1), "")
            << option;
    }
    // What is printed, checked once.
    esqltest::RunOptions none;
    const auto directory = esqltest::fresh_directory();
    for (const auto &[option, shown] : cases) {
        const esqltest::Run run = esqltest::run_esql(directory, {option, "prog"}, none);
        EXPECT_NE(run.out.find("E_EQ0009 ESQL: the option " + shown), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("Usage: esql"), std::string::npos);
    }
    std::filesystem::remove_all(directory);
}

TEST(BadOptions, UsageOnlyWordsEndWithoutAnError)
{
    const auto directory = esqltest::fresh_directory();
    for (const char *option : {"--", "-?", "-a", "-u"}) {
        const esqltest::Run run = esqltest::run_esql(directory, {option});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out.find("E_EQ"), std::string::npos) << option;
        // rfind with position 0 matches only at the very start, so nothing may be printed before
        // the heading.
        EXPECT_EQ(run.out.rfind("ESQL translator for C.", 0), 0u) << option;
    }
    std::filesystem::remove_all(directory);
}

}  // namespace
