// Translated query programs run on the recording run time: a cursor
// fetched until ZRcsRetrieve answers 0 moves two rows and closes, and a
// SELECT loop whose row could not be moved (ZRerrtest nonzero) skips the
// user's code for that row only.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "test_support.h"

namespace fs = std::filesystem;

namespace {

int run_command(const std::string &command)
{
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Translates `source` (as prog.sc), compiles it with the recording run time
// and runs it with `script`; returns its standard output.
std::string run_recorded(const std::string &source, const std::string &script)
{
    const fs::path directory = esqltest::fresh_directory();
    esqltest::write_file(directory / "prog.sc", source);
    esqltest::write_file(directory / "script.txt", script);
    const std::string in = "cd " + directory.string() + " && ";
    EXPECT_EQ(run_command(in + "ZR_INSTALLATION=" + std::getenv("ZR_INSTALLATION") + " " + ESQL_PROGRAM +
                          " -q prog.sc > esql.out"),
              0)
        << esqltest::read_file(directory / "esql.out");
    const std::string link = std::string(" -L") + RECRT_LIBRARY_DIR + " -L" + QA_LIBRARY_DIR + " -Wl,-rpath," +
                             RECRT_LIBRARY_DIR + " -Wl,-rpath," + QA_LIBRARY_DIR + " -lrecrt -lqa";
    EXPECT_EQ(run_command(in + C_COMPILER + " -std=gnu17 -Wall -Wextra -Werror " + SANITIZER_FLAGS +
                          " -o prog prog.c" + link),
              0);
    run_command(in + "ZR_RECRT_TRACE=trace ZR_RECRT_SCRIPT=script.txt ./prog > out");
    std::string out = esqltest::read_file(directory / "out");
    fs::remove_all(directory);
    return out;
}

const char *const kProgramStart = "#include <stdio.h>\n"
                                  "EXEC SQL BEGIN DECLARE SECTION;\nint x;\nEXEC SQL END DECLARE SECTION;\n"
                                  "int main(void)\n{\n";

TEST(RecordedQueries, ACursorFetchesUntilTheRunTimeHasNoRow)
{
    const std::string out = run_recorded(std::string(kProgramStart) +
                                             "EXEC SQL DECLARE c1 CURSOR FOR SELECT a FROM t;\n"
                                             "EXEC SQL OPEN c1;\n"
                                             "for (;;) {\n"
                                             "    x = -1;\n"
                                             "    EXEC SQL FETCH c1 INTO :x;\n"
                                             "    if (x < 0)\n        break;\n"
                                             "    printf(\"row %d\\n\", x);\n"
                                             "}\n"
                                             "EXEC SQL CLOSE c1;\nprintf(\"closed\\n\");\nreturn 0;\n}\n",
                                         "ZRcsRetrieve 1\nZRcsRetrieve 1\nZRcsRetrieve 0\n"
                                         "ZRcsGetio 0 7\nZRcsGetio 0 8\n");
    EXPECT_EQ(out, "row 7\nrow 8\nclosed\n");
}

TEST(RecordedQueries, ALoopRowThatCannotBeMovedSkipsOnlyItsCode)
{
    const std::string out = run_recorded(std::string(kProgramStart) +
                                             "EXEC SQL SELECT a INTO :x FROM t;\n"
                                             "EXEC SQL BEGIN;\n"
                                             "    printf(\"row %d\\n\", x);\n"
                                             "EXEC SQL END;\n"
                                             "printf(\"done\\n\");\nreturn 0;\n}\n",
                                         "ZRnextget 1\nZRnextget 1\nZRnextget 1\nZRnextget 0\n"
                                         "ZRgetdomio 0 1\nZRgetdomio 0 2\nZRgetdomio 0 3\n"
                                         "ZRerrtest 0\nZRerrtest 0\nZRerrtest 1\nZRerrtest 0\n");
    EXPECT_EQ(out, "row 1\nrow 3\ndone\n");
}

}  // namespace
