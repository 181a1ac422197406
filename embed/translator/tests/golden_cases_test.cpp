// Every recorded case under golden/ is two tests: its translation gives the
// recorded outputs, standard output and exit status; and, when it ended
// with status 0, its recorded outputs compile warning-free and link with
// the recording run time (the compile gate). With ZR_GOLDEN_UPDATE=1 the
// translation rewrites the recording instead, and the gate waits for the
// next ordinary run.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "golden_runner.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kCases = golden::case_list(GOLDEN_CASES);

fs::path case_directory(const std::string &name) { return fs::path(GOLDEN_DIRECTORY) / name; }

std::string name_of(const ::testing::TestParamInfo<std::string> &info) { return golden::test_name(info.param); }

class GoldenCase : public ::testing::TestWithParam<std::string> {};
class GoldenCompileGate : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenCase, TranslatesAsRecorded)
{
    const fs::path directory = case_directory(GetParam());
    const golden::Produced produced = golden::translate(directory);
    if (golden::update_requested()) {
        ASSERT_TRUE(golden::ran(produced)) << "esql did not run; nothing recorded\n" << produced.err;
        golden::record(directory, produced);
        std::cout << "recorded " << directory.string() << "\n";
    }
    for (const golden::Difference &difference : golden::compare(directory, produced)) {
        if (difference.expected != difference.actual)
            EXPECT_EQ(difference.expected, difference.actual) << difference.what;
        else
            ADD_FAILURE() << difference.what;
    }
}

TEST_P(GoldenCompileGate, RecordedOutputsCompileAndLink)
{
    if (golden::update_requested())
        GTEST_SKIP() << "the recording is being rewritten";
    const fs::path directory = case_directory(GetParam());
    const int status = golden::recorded_status(directory);
    if (status != 0)
        GTEST_SKIP() << "recorded exit status " << status;
    const golden::Built built = golden::compile_gate(directory);
    if (built.ok && built.programs == 0)
        GTEST_SKIP() << "no output file";
    EXPECT_TRUE(built.ok) << built.log;
}

// Forms programs link with the shipped libraries as well.
class ShippedLibrariesGate : public ::testing::TestWithParam<std::string> {};

std::vector<std::string> forms_cases()
{
    std::vector<std::string> forms;
    for (const std::string &name : kCases)
        for (const char *folder : {"forms/", "forms_blocks/", "table_fields/"})
            if (name.rfind(folder, 0) == 0)
                forms.push_back(name);
    return forms;
}

TEST_P(ShippedLibrariesGate, FormsOutputsLinkWithTheShippedLibraries)
{
    if (golden::update_requested())
        GTEST_SKIP() << "the recording is being rewritten";
    const fs::path directory = case_directory(GetParam());
    if (golden::recorded_status(directory) != 0)
        GTEST_SKIP() << "recorded exit status " << golden::recorded_status(directory);
    const golden::Built built = golden::compile_gate(directory, true);
    EXPECT_TRUE(built.ok) << built.log;
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenCase, ::testing::ValuesIn(kCases), name_of);
INSTANTIATE_TEST_SUITE_P(Golden, GoldenCompileGate, ::testing::ValuesIn(kCases), name_of);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(GoldenCase);
INSTANTIATE_TEST_SUITE_P(Golden, ShippedLibrariesGate, ::testing::ValuesIn(forms_cases()), name_of);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(GoldenCompileGate);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ShippedLibrariesGate);

}  // namespace
