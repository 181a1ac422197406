// Translated programs against the stand-in server: every case under
// end_to_end/ is translated by esql as C and, with its .sc files renamed
// .scc, as C++ (-cplusplus), compiled warning-free, linked with the
// embedded run time, the forms run time with its data library and the QA
// stand-in, and run in its own process against a server of its own (the
// runs of a case marked "together" one after the other against one
// server); its standard output and exit status must be the recorded ones
// (end_to_end/README).
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <server_fixture.h>

#include "golden_runner.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

struct Program {
    std::string name;   // the case's directory under end_to_end/
    bool cplusplus;
    std::string run;    // one of the case's runs, empty for its only one or for all together
};

// A case whose runs share one server: they run in order in one test.
bool runs_together(const std::string &name)
{
    return fs::exists(fs::path(END_TO_END_DIRECTORY) / name / "together");
}

void PrintTo(const Program &program, std::ostream *out)
{
    *out << program.name << (program.cplusplus ? " as C++" : " as C");
    if (!program.run.empty())
        *out << ", run " << program.run;
}

std::vector<Program> programs()
{
    std::vector<Program> all;
    for (const std::string &name : golden::case_list(END_TO_END_CASES)) {
        std::vector<std::string> runs =
            golden::read_arguments(fs::path(END_TO_END_DIRECTORY) / name / "runs");
        if (runs.empty() || runs_together(name))
            runs.assign(1, std::string());
        for (const std::string &run : runs) {
            all.push_back({name, false, run});
            all.push_back({name, true, run});
        }
    }
    return all;
}

std::string name_of(const ::testing::TestParamInfo<Program> &info)
{
    const std::string run = info.param.run.empty() ? "" : "_" + golden::test_name(info.param.run);
    return golden::test_name(info.param.name) + run + (info.param.cplusplus ? "_cplusplus" : "_c");
}

// A file of the case, or of its run when the run has its own.
fs::path run_file(const fs::path &case_directory, const Program &program, const std::string &name)
{
    const fs::path own = case_directory / (name + "." + program.run);
    return !program.run.empty() && fs::exists(own) ? own : case_directory / name;
}

// The case's inputs, with .sc files as .scc for C++.
golden::Files inputs_of(const fs::path &case_directory, bool cplusplus)
{
    golden::Files inputs;
    for (auto &[name, text] : golden::read_tree(case_directory / "input")) {
        const bool source = fs::path(name).extension() == ".sc";
        inputs[cplusplus && source ? name + "c" : name] = std::move(text);
    }
    return inputs;
}

class EndToEnd : public dbserver_testing::ServerTest, public ::testing::WithParamInterface<Program> {};

TEST_P(EndToEnd, TranslatedProgramRunsAgainstTheServer)
{
    const Program &program = GetParam();
    const fs::path case_directory = fs::path(END_TO_END_DIRECTORY) / program.name;
    const esqltest::Scratch scratch;
    const fs::path &directory = scratch.path;
    golden::write_tree(directory, inputs_of(case_directory, program.cplusplus));

    std::vector<std::string> arguments = {"-q"};
    if (program.cplusplus)
        arguments.push_back("-cplusplus");
    for (std::string &argument : golden::read_arguments(case_directory / "options"))
        arguments.push_back(std::move(argument));
    arguments.push_back("prog");
    const esqltest::Run translation = esqltest::run_esql(directory, arguments);
    ASSERT_EQ(translation.status, 0) << translation.out << translation.err;

    const golden::Built built = golden::compile_and_link(
        directory, program.cplusplus ? "prog.cc" : "prog.c", program.cplusplus, "prog",
        golden::library_options(
            {{EMBEDRT_LIBRARY_DIR, "embedrt"}, {FORMSRT_LIBRARY_DIR, "formsrt"}, {FORMSRT_LIBRARY_DIR, "formsrtdata"},
             {QA_LIBRARY_DIR, "qa"}}),
        std::string("-I'") + ZR_INCLUDE_DIR + "' -I'" + ZR_PORTLAYER_INCLUDE_DIR + "'");
    ASSERT_TRUE(built.ok) << built.log;

    std::vector<Program> runs;
    if (runs_together(program.name))
        for (const std::string &run : golden::read_arguments(case_directory / "runs"))
            runs.push_back({program.name, program.cplusplus, run});
    else
        runs.push_back(program);
    for (const Program &each : runs) {
        SCOPED_TRACE("run " + each.run);
        esqltest::RunOptions options;
        options.program = (directory / "prog").string();
        options.timeout_seconds = 30;
        options.environment = golden::read_arguments(run_file(case_directory, each, "environment"));
        const esqltest::Run run = esqltest::run_esql(directory, {}, options);
        EXPECT_FALSE(run.timed_out);
        EXPECT_EQ(run.out, esqltest::read_file(run_file(case_directory, each, "stdout"))) << run.err;
        EXPECT_EQ(run.status, golden::recorded_status(case_directory)) << run.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, EndToEnd, ::testing::ValuesIn(programs()), name_of);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EndToEnd);

}  // namespace
