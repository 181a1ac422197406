// The recorded-case runner itself, on cases made up in a scratch
// directory: a recording taken from a run compares equal to the next run,
// every kind of departure from it is found, standard input reaches the
// program, and the compile gate picks its sources, compiles them as the
// case's language and refuses warnings and unresolved calls.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "golden_runner.h"
#include "test_support.h"

namespace fs = std::filesystem;
using esqltest::read_file;
using esqltest::write_file;

namespace {

// Tests here make up a case directory, let translate run esql over it, and then judge the
// recording, the differences from it, or the result of compile_gate. The fixture gives each test
// its own directory and removes it afterwards, so nothing carries over. This source holds no
// embedded statement, so the translator is expected to pass it on unchanged behind one include
// line, and expected outputs can be written as that line plus this constant.
const std::string kSource = "int main(void)\n{\n    return 0;\n}\n";

// A scratch case: input/prog.sc and options "prog".
class GoldenRunner : public ::testing::Test {
protected:
    void SetUp() override
    {
        directory_ = esqltest::fresh_directory();
        fs::create_directories(directory_ / "input");
        write_file(directory_ / "input" / "prog.sc", kSource);
        // One argument a line. The name without an extension is enough for the run to read prog.sc
        // and write prog.c.
        write_file(directory_ / "options", "prog\n");
    }
    void TearDown() override { fs::remove_all(directory_); }

    // The differences after a fresh recording has been changed by `change`.
    std::vector<golden::Difference> after(const std::function<void(const fs::path &)> &change)
    {
        // Recording afresh also undoes the change made by the table row before. An other.c left in
        // expected/ would otherwise add a second difference to the next row.
        golden::record(directory_, golden::translate(directory_));
        change(directory_);
        return golden::compare(directory_, golden::translate(directory_));
    }

    fs::path directory_;
};

TEST_F(GoldenRunner, RecordingOfARunMatchesTheNextRun)
{
    const golden::Produced produced = golden::translate(directory_);
    golden::record(directory_, produced);
    // The installation path is recorded as the marker, so the recording does not depend on where
    // the files directory lies.
    EXPECT_EQ(read_file(directory_ / "expected" / "prog.c"), "# include \"<files>/eqdef.h\"\n" + kSource);
    EXPECT_EQ(read_file(directory_ / "stdout"), "ESQL prog:\n");
    EXPECT_EQ(read_file(directory_ / "status"), "0\n");
    EXPECT_FALSE(fs::exists(directory_ / "expected" / "prog.sc")) << "an unchanged input is not an output";
    EXPECT_TRUE(golden::compare(directory_, golden::translate(directory_)).empty());
}

struct Departure {
    const char *what;
    std::function<void(const fs::path &)> change;
    std::string reported;   // the start of the one difference's description
};

TEST_F(GoldenRunner, EveryDepartureFromTheRecordingIsFound)
{
    // An empty file and a missing one are different recordings. The recorded other.c is empty, yet
    // the run's failure to write it must still be reported, and prog.c is both emptied and deleted
    // in rows of their own.
    const std::vector<Departure> departures = {
        {"changed output", [](const fs::path &d) { write_file(d / "expected" / "prog.c", "int x;\n"); },
         "file prog.c"},
        {"empty recorded output", [](const fs::path &d) { write_file(d / "expected" / "prog.c", ""); },
         "file prog.c"},
        {"output not written",
         [](const fs::path &d) { write_file(d / "expected" / "other.c", ""); },
         "file other.c: recorded, but the run did not write it"},
        {"output not recorded", [](const fs::path &d) { fs::remove(d / "expected" / "prog.c"); },
         "file prog.c: written by the run, but not recorded"},
        {"standard output", [](const fs::path &d) { write_file(d / "stdout", "ESQL other:\n"); },
         "standard output"},
        {"no standard output recorded", [](const fs::path &d) { fs::remove(d / "stdout"); }, "standard output"},
        {"exit status", [](const fs::path &d) { write_file(d / "status", "1\n"); }, "exit status"},
        {"no exit status recorded", [](const fs::path &d) { fs::remove(d / "status"); }, "exit status"},
    };
    for (const Departure &departure : departures) {
        SCOPED_TRACE(departure.what);
        const std::vector<golden::Difference> differences = after(departure.change);
        // Exactly one difference: a change must not be reported twice or upset an unrelated check.
        // It is an ASSERT because the next line reads element 0.
        ASSERT_EQ(differences.size(), 1u);
        EXPECT_EQ(differences[0].what.substr(0, departure.reported.size()), departure.reported);
    }
}

TEST_F(GoldenRunner, StandardInputComesFromTheCase)
{
    // With these options the translated text is expected on standard output, where the marker
    // replaces the path as it does in files.
    write_file(directory_ / "options", "-s\n-f\n");
    write_file(directory_ / "stdin", "int from_standard_input;\n");
    const golden::Produced produced = golden::translate(directory_);
    EXPECT_EQ(produced.status, 0) << produced.out;
    EXPECT_NE(produced.out.find("int from_standard_input;\n"), std::string::npos) << produced.out;
    EXPECT_NE(produced.out.find("# include \"<files>/eqdef.h\""), std::string::npos) << produced.out;
}

TEST_F(GoldenRunner, GateSourcesAreTheOutputsNothingElseIncludes)
{
    // A quoted name counts from the including file's directory: sub/more.c includes "inner.c",
    // which takes out sub/inner.c. Blanks around the # do not hide an include. With defs.c,
    // sub/more.c and the listing gone too, prog.c and second.c remain.
    const golden::Files outputs = {
        {"prog.c", "# include \"<files>/eqdef.h\"\n# include \"defs.c\"\n  #  include \"sub/more.c\"\n"},
        {"defs.c", "int d;\n"},
        {"sub/more.c", "# include \"inner.c\"\n"},
        {"sub/inner.c", "int i;\n"},
        {"second.c", "int s;\n"},
        {"prog.lis", "listing\n"},
    };
    EXPECT_EQ(golden::gate_sources(outputs), (std::vector<std::string>{"prog.c", "second.c"}));
}

struct GateRow {
    const char *what;
    const char *options;
    const char *output_name;
    std::string output;
    bool compiles;
};

TEST_F(GoldenRunner, CompileGateTakesTheCaseLanguageAndRefusesFaults)
{
    const std::string include_c = "# include \"<files>/eqdef.h\"\n";
    const std::string include_cc = "# include \"<files>/eqpname.h\"\n# include \"<files>/eqdefcc.h\"\n";
    // The same namespace line is refused as C and accepted once the options hold -cplusplus. The
    // row without a main still links, through the gate's weak main.
    const std::vector<GateRow> rows = {
        {"host code", "prog\n", "prog.c", include_c + kSource, true},
        {"no main of its own", "prog\n", "prog.c", include_c + "int f(void) { return ZRerrtest(); }\n", true},
        {"a warning", "prog\n", "prog.c", include_c + "int main(void) { int unused; return 0; }\n", false},
        {"a call nothing defines", "prog\n", "prog.c",
         include_c + "extern int ZRnothing(void);\nint main(void) { return ZRnothing(); }\n", false},
        {"C++ as C", "prog\n", "prog.c", include_c + "namespace n {}\n" + kSource, false},
        {"C++", "-cplusplus\nprog\n", "prog.cc", include_cc + "namespace n {}\nint main() { return ZRerrtest(); }\n",
         true},
    };
    for (const GateRow &row : rows) {
        SCOPED_TRACE(row.what);
        // The rows use different output names. A prog.c left from an earlier row would be a second
        // gate source beside prog.cc and make programs 2.
        fs::remove_all(directory_ / "expected");
        write_file(directory_ / "options", row.options);
        fs::create_directories(directory_ / "expected");
        write_file(directory_ / "expected" / row.output_name, row.output);
        const golden::Built built = golden::compile_gate(directory_);
        EXPECT_EQ(built.ok, row.compiles) << built.log;
        // A program that fails to compile or link is counted as well, so the refused rows also
        // expect 1.
        EXPECT_EQ(built.programs, 1);
    }
}

}  // namespace
