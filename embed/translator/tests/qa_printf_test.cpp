// ZRPRINTF translated and linked with the QA routines: the values print in
// the format's conversions, and a conversion past the twelve values a
// translated call passes prints as it stands instead of reading past them.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "golden_runner.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

TEST(QaPrintf, ConversionsPastTheTwelveValuesPrintAsTheyStand)
{
    const fs::path directory = esqltest::fresh_directory();
    esqltest::write_file(directory / "prog.sc",
                         "EXEC SQL BEGIN DECLARE SECTION;\n"
                         "int n; char name[8];\n"
                         "EXEC SQL END DECLARE SECTION;\n"
                         "int main(void)\n{\n"
                         "    n = 7;\n"
                         "    name[0] = 'a'; name[1] = 0;\n"
                         "    EXEC SQL ZRPRINTF ('%d %s 100%% %x|', :n, :name);\n"
                         "    EXEC SQL ZRPRINTF ('%d%d%d%d%d%d%d%d%d%d%d%d %d %s|', :n, :n, :n, :n, :n, :n,\n"
                         "        :n, :n, :n, :n, :n, :n);\n"
                         "    return 0;\n}\n");
    const esqltest::Run translation = esqltest::run_esql(directory, {"-q", "prog"});
    ASSERT_EQ(translation.status, 0) << translation.out << translation.err;
    const golden::Built built = golden::compile_and_link(
        directory, "prog.c", false, "prog",
        golden::library_options({{QA_LIBRARY_DIR, "qa"}, {RECRT_LIBRARY_DIR, "recrt"}}));
    ASSERT_TRUE(built.ok) << built.log;

    esqltest::RunOptions options;
    options.program = (directory / "prog").string();
    const esqltest::Run run = esqltest::run_esql(directory, {}, options);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "7 a 100% %x|777777777777 %d %s|");
    fs::remove_all(directory);
}

}  // namespace
