// The unload's command line: the option word it leaves, its usage errors,
// the shapes of operands and the path limit.
#include "unload_fixture.h"

#include "child_process.h"

#include <fstream>

namespace {

// Runs the unload in process with many argument lists and compares the option word, standard
// output and the files left behind. The parameterised suite covers accepted and rejected command
// lines; separate tests cover the family count, the path length and a failed message lookup. The
// lookup test runs in a child process because it changes the environment. Rejected command lines
// must print exactly this text, so a change to the usage message has to be made here too.
const std::string usage_text =
    "usage: odbunload -o file [-s] [-c] [-d class|instance|all] [-l file | -L file] [-m file -M family] "
    "family[::class] ...\n";

struct OptionCase {
    std::vector<std::string> arguments;   // "@" stands for the output path, "@name" for a scratch file
    // Put into uld_optflag before the call, to show which bits set by a caller survive and which
    // are rejected.
    uint32_t caller_bits;
    uint32_t expected;                    // uld_optflag after the call, or 0 for a usage error
};

class Options : public UnloadTest, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(Options, LeaveTheirBitsOrGiveTheUsageText)
{
    std::vector<std::string> arguments;
    // Paths are filled in here because the cases are built before a fixture, and so its scratch
    // directory, exists. "@lib" becomes the path of "lib" in that directory.
    for (const std::string &argument : GetParam().arguments)
        arguments.push_back(argument == "@" ? path("out.unl") : (argument[0] == '@' ? path(argument.substr(1)) : argument));
    uld_optflag = GetParam().caller_bits;
    const UnloadRun run = unload(arguments);
    if (GetParam().expected == 0) {
        EXPECT_EQ(run.status, -1);
        EXPECT_EQ(run.out, usage_text);
        EXPECT_FALSE(std::filesystem::exists(path("out.unl")));
    } else {
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(uld_optflag, GetParam().expected);
        EXPECT_EQ(run.out, "");
    }
    // Holds on both branches: a usage error must leave the area closed just as a finished run
    // does.
    EXPECT_EQ(odb_AreaIsOpen(ULD_AREA), 0);
}

// The expected words add up from the options. With neither -s nor -d the low bits are 0x7; -s
// alone gives 0x1, and -d gives 0x2, 0x4 or 0x6. On top of these -c adds 0x10000, -l 0x100, -L
// 0x200, and -m with -M 0x3000000, so -c alone gives 0x10007. Caller bit 0x80000000 beside 0x400
// is kept, while 0x400 alone is a usage error. Tests are named by position, so a case inserted in
// the middle renames those after it.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, Options,
    ::testing::Values(
        OptionCase{{"-o", "@", "shopCF"}, 0, 0x7},
        OptionCase{{"-o", "@", "-s", "shopCF"}, 0, 0x1},
        OptionCase{{"-o", "@", "-d", "class", "shopCF"}, 0, 0x2},
        OptionCase{{"-o", "@", "-d", "instance", "shopCF"}, 0, 0x4},
        OptionCase{{"-o", "@", "-d", "all", "shopCF"}, 0, 0x6},
        OptionCase{{"-o", "@", "-c", "shopCF"}, 0, 0x10007},
        OptionCase{{"-sc", "-o", "@", "shopCF::Item"}, 0, 0x10001},
        OptionCase{{"-o", "@", "-l", "@lib", "shopCF"}, 0, 0x107},
        OptionCase{{"-o", "@", "-L", "@lib", "-s", "shopCF"}, 0, 0x201},
        OptionCase{{"-o", "@", "-M", "shopCF", "-m", "@media", "-d", "class"}, 0, 0x3000002},
        OptionCase{{"-o", "@", "shopCF"}, 0x80000400u, 0x80000407u},
        OptionCase{{"-d", "instance", "-l", "@lib", "-o", "@", "shopCF"}, 0, 0},
        OptionCase{{"-o", "@", "-l", "@a", "-L", "@b", "shopCF"}, 0, 0},
        OptionCase{{"-o", "@", "-m", "@media", "shopCF"}, 0, 0},
        OptionCase{{"-o", "@", "-M", "shopCF"}, 0, 0},
        OptionCase{{"-o", "@", "-M", "shopCF::Item", "-m", "@media"}, 0, 0},
        OptionCase{{"-o", "@", "-M", "shopCF", "-M", "toolCF", "-m", "@media"}, 0, 0},
        OptionCase{{"-o", "@", "-d", "x", "shopCF"}, 0, 0},
        OptionCase{{"-o", "@", "-q", "shopCF"}, 0, 0},
        OptionCase{{"shopCF", "-o"}, 0, 0},
        OptionCase{{"-o", "@", "-d"}, 0, 0},
        OptionCase{{"-o", "@"}, 0, 0},
        OptionCase{{"shopCF"}, 0, 0},
        OptionCase{{"-o", "@", "shopCF"}, 0x400, 0},
        OptionCase{{"-o", "@", "shopCF:Item"}, 0, 0},
        OptionCase{{"-o", "@", "shopCF:::Item"}, 0, 0},
        OptionCase{{"-o", "@", "shopCF::"}, 0, 0},
        OptionCase{{"-o", "@", "shopCF::a::b"}, 0, 0},
        OptionCase{{"-o", "@", "::Item"}, 0, 0}),
    [](const ::testing::TestParamInfo<OptionCase> &info) { return "case_" + std::to_string(info.index); });

// A listed family costs one ClassManager lookup and one per class (two
// for shopCF): a fourth lookup would mean the family was listed twice.
TEST_F(UnloadTest, TheMediaFamilyIsListedOnceAsTheOperand)
{
    // Armed for the fourth lookup, the failure is never reached when the family is listed once:
    // one ClassManager lookup and two classes make three.
    odbseed_InjectFailure("odb_OmsClClassName2Op", 4, 0x121999, 0);
    UnloadRun run = unload({"-o", path("out.unl"), "-d", "class", "-M", "shopCF", "-m", path("media")});
    EXPECT_EQ(run.status, 0) << run.err;
    odbseed_ClearFailures();
    odbseed_InjectFailure("odb_OmsClClassName2Op", 4, 0x121999, 0);
    // Names the family by -M and again as an operand, which must still cost three lookups. The
    // output names are new because existing files are refused.
    run = unload({"-o", path("again.unl"), "-d", "class", "-M", "shopCF", "-m", path("media2"), "shopCF"});
    EXPECT_EQ(run.status, 0) << run.err;
    odbseed_ClearFailures();
    // The counterpart of the two runs above: failing the third lookup does stop the run, which
    // proves that the injection works and that three lookups are made.
    odbseed_InjectFailure("odb_OmsClClassName2Op", 3, 0x121999, 0);
    EXPECT_EQ(unload({"-o", path("third.unl"), "-d", "class", "-M", "shopCF", "-m", path("media3")}).status, -1);
}

TEST_F(UnloadTest, APathOverTheLimitIsRefusedBeforeAnySession)
{
    // The slash and 256 letters make 257 characters, one over the limit.
    const std::string long_path = "/" + std::string(256, 'p');
    const UnloadRun run = unload({"-o", long_path, "shopCF"});
    EXPECT_EQ(run.status, -1);
    const ODB_LOGENTRY *entry = record_of(ULD_PATH_TOO_LONG);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->le_source, ODB_LOG_UTYERROR);
    ASSERT_EQ(entry->le_count, 1);
    EXPECT_EQ(entry->le_kinds[0], ODB_KIND_TEXT);
    EXPECT_EQ(entry->le_values[0], long_path);
    // Read before the accepted run further down, which would start a session of its own.
    ODB_SESPARM parm{};
    odbseed_LastSessionParm(&parm);
    EXPECT_EQ(parm.sp_words[0], 0);   // no session was started
    EXPECT_EQ(run.out, "");

    // Pads the scratch prefix to exactly 256 characters, the longest path accepted. A prefix of 30
    // would get 226 letters.
    const std::string longest = path(std::string(256 - path("").size(), 'p'));
    ASSERT_EQ(longest.size(), 256u);
    EXPECT_EQ(unload({"-o", longest, "shopCF"}).status, 0);
    EXPECT_TRUE(std::filesystem::exists(longest));
}

TEST_F(UnloadTest, AUsageTextThatCannotBeLookedUpIsNamedSo)
{
    // A root whose messages have the unload's file but not the usage text's.
    const std::filesystem::path root = scratch / "root";
    std::filesystem::create_directories(root / "files/english/messages");
    std::filesystem::copy_file(std::filesystem::path(ZR_BUILD_ROOT_DIR) / "files/english/messages/fac012.msg",
                               root / "files/english/messages/fac012.msg");
    // The child keeps the changed ZR_INSTALLATION away from the other tests in this process.
    const ChildOutcome outcome = run_in_child([&] {
        setenv("ZR_INSTALLATION", root.c_str(), 1);
        char program[] = "odbunload";
        char *argv[] = {program, nullptr};
        // With argc 1 the call is a usage error and returns -1, which is turned into exit status
        // 0; another result exits with 1 and fails the check below.
        std::exit(odb_UtyUnload(1, argv) == -1 ? 0 : 1);
    });
    EXPECT_EQ(outcome.exit_status, 0);
    EXPECT_EQ(outcome.out, "ERlookup failed\n");
}

}  // namespace
