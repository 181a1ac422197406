// Tests of the benchmark's workload: the generated programs, the child
// runner, both translators accepting the programs, and esql's memory staying
// flat as the program grows (its pools are reset per program element).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "child_process.h"
#include "program_generator.h"
#include "workspace.h"

namespace {

using bench::Dialect;

// Checks the benchmark's parts from the inside out: generated text by counting substrings, the
// child runner with small shell commands, then both translators on real workspaces. The generator
// tests need no files or processes. The runner tests share a fixture that gives them a directory
// and a log, and the translator tests set the default installation before starting a child, which
// inherits the environment.
int count(const std::string& text, const std::string& word) {
  int found = 0;
  // The search resumes one character past the last match's start, so overlapping matches count:
  // "aa" is found twice in "aaa".
  for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++found;
  return found;
}

TEST(ProgramGenerator, WritesExactlyTheLinesAskedForInBothDialects) {
  // Sizes that are not round, such as 10007, show that the generator fills up to the exact line
  // and not to a whole block.
  for (int lines : {400, 1000, 10007, 100000}) {
    SCOPED_TRACE(lines);
    const auto esql = bench::generate_program(Dialect::esql, lines);
    const auto ecpg = bench::generate_program(Dialect::ecpg, lines);
    EXPECT_EQ(esql.lines, lines);
    // Counting newlines checks the reported number against the text itself, and also requires the
    // last line to be ended.
    EXPECT_EQ(count(esql.text, "\n"), lines);
    EXPECT_EQ(ecpg.lines, lines);
    EXPECT_EQ(esql.statements, ecpg.statements);
  }
}

TEST(ProgramGenerator, HoldsAboutOneStatementInEightLines) {
  const auto program = bench::generate_program(Dialect::esql, 100000);
  // The declare section (a few hundred lines) holds none.
  EXPECT_GT(program.statements, 100000 / 10);
  // Together the bounds admit 10001 to 16665 statements; exactly one in eight would be 12500.
  EXPECT_LT(program.statements, 100000 / 6);
  // The semicolon in "EXEC SQL BEGIN;" keeps it from matching "EXEC SQL BEGIN DECLARE", which is
  // looked for on its own.
  for (const char* family : {"EXEC SQL SELECT", "EXEC SQL BEGIN;", "EXEC SQL INSERT", "EXEC SQL UPDATE",
                             "EXEC SQL DELETE", "EXEC SQL DECLARE c", "EXEC SQL OPEN", "EXEC SQL FETCH",
                             "EXEC SQL CLOSE", "EXEC SQL COMMIT", "EXEC SQL WHENEVER", "EXEC SQL BEGIN DECLARE"}) {
    EXPECT_GT(count(program.text, family), 0) << family;
  }
  EXPECT_GT(count(program.text, ":h"), program.statements) << "statements carry host values";
}

TEST(ProgramGenerator, IsTheSameForTheSameSeedAndDiffersOnlyWhereTheDialectsDo) {
  const auto first = bench::generate_program(Dialect::esql, 5000);
  EXPECT_EQ(first.text, bench::generate_program(Dialect::esql, 5000).text);
  EXPECT_NE(first.text, bench::generate_program(Dialect::esql, 5000, bench::kProgramSeed + 1).text);

  const auto ecpg = bench::generate_program(Dialect::ecpg, 5000);
  EXPECT_EQ(count(ecpg.text, "EXEC SQL BEGIN;"), 0) << "ecpg has no SELECT loop";
  EXPECT_EQ(count(ecpg.text, "INCLUDE SQLCA"), 0);
  // Where esql has a SELECT loop, ecpg declares a cursor whose name starts with l, so the two
  // counts must be equal.
  EXPECT_EQ(count(first.text, "EXEC SQL BEGIN;"), count(ecpg.text, "EXEC SQL DECLARE l"));
  EXPECT_EQ(count(first.text, "EXEC SQL UPDATE"), count(ecpg.text, "EXEC SQL UPDATE"));
}

class ChildRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // One directory a test and a process: the tests run side by side.
    directory_ = ::testing::TempDir() + "child_run_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                 std::to_string(::getpid());
    std::filesystem::create_directories(directory_);
  }
  // The error_code overload keeps a failed removal from throwing out of the teardown.
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }
  std::string log() const { return directory_ + "/child.log"; }
  // Both the child's working directory and the place of its log.
  std::string directory_;
};

TEST_F(ChildRun, ReportsTheChildsOwnPeakNotTheCallers) {
  // Grow the caller well past any small program's footprint first.
  std::string ballast(64u << 20, 'x');
  const auto result = bench::run_child({"true"}, directory_, log());
  EXPECT_EQ(result.status, 0);
  EXPECT_GT(result.peak_kb, 0);
  // The filled string alone takes 65536 KB, twice this limit, so a peak that counted the caller's
  // memory would fail.
  EXPECT_LT(result.peak_kb, 32 * 1024) << "the child's peak includes the caller's " << ballast.size() << " bytes";
}

TEST_F(ChildRun, ReportsStatusOutputAndWorkingDirectory) {
  const auto result = bench::run_child({"sh", "-c", "pwd; echo oops >&2; exit 3"}, directory_, log());
  // A non-zero exit is an ordinary status and leaves failure empty; failure is filled when a
  // signal ends the child, as tested below.
  EXPECT_EQ(result.failure, "");
  EXPECT_EQ(result.status, 3);
  EXPECT_GT(result.peak_kb, 0);
  const std::string output = bench::file_tail(log());
  // The shell may print its directory with symbolic links resolved, so the expected path is
  // resolved as well.
  EXPECT_NE(output.find(std::filesystem::canonical(directory_).string()), std::string::npos) << output;
  EXPECT_NE(output.find("oops"), std::string::npos) << output;
}

TEST_F(ChildRun, StartsTheChildWithItsStandardInputClosed) {
  // A redirection from a closed descriptor fails; from an open one it works.
  const auto result = bench::run_child({"sh", "-c", "exec 3<&0"}, directory_, log());
  EXPECT_EQ(result.failure, "");
  EXPECT_NE(result.status, 0);
}

TEST_F(ChildRun, ReportsAProgramThatCannotStartOrIsKilled) {
  const auto missing = bench::run_child({"no-such-program-here"}, directory_, log());
  EXPECT_EQ(missing.status, 127);
  EXPECT_NE(bench::file_tail(log()).find("cannot run no-such-program-here"), std::string::npos);
  // The shell expands $$ to its own process id and so kills itself, leaving no exit status to
  // report; -1 stands in its place.
  const auto killed = bench::run_child({"sh", "-c", "kill -9 $$"}, directory_, log());
  EXPECT_NE(killed.failure.find("signal 9"), std::string::npos) << killed.failure;
  EXPECT_EQ(killed.status, -1);
}

TEST(Translators, BothAcceptTheGeneratedProgram) {
  bench::default_installation();
  const bench::Workspace workspace(10000);
  const auto esql = workspace.run_esql();
  EXPECT_EQ(esql.failure, "");
  EXPECT_EQ(esql.status, 0) << bench::file_tail(workspace.esql_log());
  // A zero status alone would not show that a translation was written, so the output file is
  // checked too.
  EXPECT_TRUE(std::filesystem::exists(workspace.directory() + "/esql/prog.c"));
  const auto ecpg = workspace.run_ecpg();
  EXPECT_EQ(ecpg.failure, "");
  EXPECT_EQ(ecpg.status, 0) << bench::file_tail(workspace.ecpg_log());
  EXPECT_TRUE(std::filesystem::exists(workspace.directory() + "/ecpg/prog.c"));
}

TEST(Translators, EsqlPeakMemoryStaysFlatFromTenThousandToAHundredThousandLines) {
  bench::default_installation();
#if defined(__SANITIZE_ADDRESS__)
  // Freed blocks would wait in AddressSanitizer's quarantine instead of
  // being reused, so every pool reset would count as growth.
  std::string options = "quarantine_size_mb=0:thread_local_quarantine_size_kb=0";
  // Options already set are kept in front: "detect_leaks=0" becomes
  // "detect_leaks=0:quarantine_size_mb=0:" and so on.
  if (const char* given = std::getenv("ASAN_OPTIONS")) options = std::string(given) + ":" + options;
  setenv("ASAN_OPTIONS", options.c_str(), 1);
#endif
  // A fixed allowance, not a ratio: if the small run peaks at 20000 KB, the large one may reach
  // 24096 KB although its input is ten times as long.
  constexpr long kAllowanceKb = 4 * 1024;
  const bench::Workspace small(10000);
  const bench::Workspace large(100000);
  const auto small_run = small.run_esql();
  const auto large_run = large.run_esql();
  ASSERT_EQ(small_run.status, 0) << bench::file_tail(small.esql_log());
  ASSERT_EQ(large_run.status, 0) << bench::file_tail(large.esql_log());
  EXPECT_LE(large_run.peak_kb, small_run.peak_kb + kAllowanceKb)
      << "10,000 lines: " << small_run.peak_kb << " KB, 100,000 lines: " << large_run.peak_kb << " KB";
}

}  // namespace
