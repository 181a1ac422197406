// Translated query programs run on the recording run time: a cursor
// fetched until ZRcsRetrieve answers 0 moves two rows and closes, a
// SELECT loop whose row could not be moved (ZRerrtest nonzero) skips the
// user's code for that row only, and EXECUTE PROCEDURE runs its WHENEVER
// tests on every pass of its status loop and reads its BYREF value back.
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
// and runs it with `script`; returns its standard output, and the calls it
// made in `trace` when one is given.
std::string run_recorded(const std::string &source, const std::string &script, std::string *trace = nullptr)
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
    if (trace != nullptr)
        *trace = esqltest::read_file(directory / "trace");
    fs::remove_all(directory);
    return out;
}

const char *const kProgramStart = "#include <stdio.h>\n"
                                  "EXEC SQL BEGIN DECLARE SECTION;\nint x;\nEXEC SQL END DECLARE SECTION;\n"
                                  "int main(void)\n{\n";

TEST(RecordedQueries, ACursorFetchesUntilTheRunTimeHasNoRow)
{
    std::string trace;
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
                                         "ZRcsGetio 0 7\nZRcsGetio 0 8\n", &trace);
    EXPECT_EQ(out, "row 7\nrow 8\nclosed\n");
    // The run time saw the cursor closed after its last fetch.
    const std::size_t closed = trace.find("ZRcsClose");
    EXPECT_NE(closed, std::string::npos) << trace;
    EXPECT_GT(closed, trace.rfind("ZRcsRetrieve")) << trace;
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

const char *const kProcedureProgram = "#include <stdio.h>\n"
                                      "EXEC SQL INCLUDE SQLCA;\n"
                                      "EXEC SQL BEGIN DECLARE SECTION;\nint x;\nEXEC SQL END DECLARE SECTION;\n"
                                      "int main(void)\n{\n"
                                      "x = -1;\n"
                                      "EXEC SQL WHENEVER SQLERROR GOTO failed;\n"
                                      "EXEC SQL WHENEVER NOT FOUND GOTO missing;\n"
                                      "EXEC SQL EXECUTE PROCEDURE p (a = 1, b = BYREF(:x));\n"
                                      "if (x == -2)\n    goto missing;\n"
                                      "printf(\"x %d\\n\", x);\nreturn 0;\n"
                                      "missing:\nprintf(\"missing\\n\");\nreturn 2;\n"
                                      "failed:\nprintf(\"failed\\n\");\nreturn 1;\n}\n";

// The calls of a trace, one name per line, without their arguments.
std::string call_names(const std::string &trace)
{
    std::string names;
    std::size_t start = 0;
    while (start < trace.size()) {
        const std::size_t end = trace.find('\n', start);
        const std::string line = trace.substr(start, end - start);
        names += line.substr(0, line.find(' ')) + ' ';
        start = end == std::string::npos ? trace.size() : end + 1;
    }
    return names;
}

TEST(RecordedQueries, AProcedureErrorLeavesTheStatusLoopWithBreakAndTheJump)
{
    // The first pass reports no row, which the loop does not test; the
    // second fails.
    std::string trace;
    const std::string out = run_recorded(kProcedureProgram,
                                         "ZRLQprsProcStatus 1 sqlcode=100\nZRLQprsProcStatus 1 sqlcode=-1\n"
                                         "ZRLQprsProcStatus 0\n",
                                         &trace);
    EXPECT_EQ(out, "failed\n");
    EXPECT_EQ(call_names(trace), "ZRsqInit ZRLQpriProcInit ZRLQprvProcValio ZRLQprvProcValio ZRsqMods "
                                 "ZRLQprsProcStatus ZRLQprsProcStatus ZRbreak ")
        << trace;
}

TEST(RecordedQueries, AProcedureReadsItsByrefValueBackAfterTheStatusLoop)
{
    std::string trace;
    const std::string out = run_recorded(kProcedureProgram,
                                         "ZRLQprsProcStatus 1\nZRLQprsProcStatus 0\nZRnextget 1\nZRgetdomio 0 42\n",
                                         &trace);
    EXPECT_EQ(out, "x 42\n");
    EXPECT_EQ(call_names(trace), "ZRsqInit ZRLQpriProcInit ZRLQprvProcValio ZRLQprvProcValio ZRsqMods "
                                 "ZRLQprsProcStatus ZRLQprsProcStatus ZRnextget ZRgetdomio ZRsqFlush ")
        << trace;
}

}  // namespace
