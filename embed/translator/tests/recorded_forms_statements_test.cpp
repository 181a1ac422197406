// The forms statements translated, compiled as C and as C++ and run on the
// recording run time: the calls reach it in statement order with the
// arguments the forms run time reads, and the values it stores for
// GETFORM, PROMPT and INQUIRE_FRS land in the program's variables.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "golden_runner.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// Source text is written to a scratch directory, translated once as C and once as C++, then
// compiled, linked with the recording library and run against a script of prepared answers. Two
// results are compared: the line the program prints shows that scripted values came back through
// the generated calls into its variables, and the trace pins the order and arguments of those
// calls. Program text, script and expected trace depend on one another, so a changed statement
// usually needs a matching change in the other two.
const char *const kProgram =
    "# include <stdio.h>\n"
    "EXEC SQL BEGIN DECLARE SECTION;\n"
    "int count; int errors; int length; short count_null; char name[16]; char answer[16]; int *empform;\n"
    "EXEC SQL END DECLARE SECTION;\n"
    "int form_image;\n"
    "int main(void)\n{\n"
    "    empform = &form_image;\n"
    "    count = 12;\n"
    "    EXEC FRS FORMS;\n"
    "    EXEC FRS ADDFORM :empform;\n"
    "    EXEC FRS FORMINIT empform;\n"
    "    EXEC FRS MESSAGE 'Loading' WITH STYLE = POPUP (STARTROW = 5);\n"
    "    EXEC FRS PROMPT ('Name', :answer) WITH STYLE = POPUP (COLUMNS = 30);\n"
    "    EXEC FRS PUTFORM empform (total = :count, title = 'Staff');\n"
    "    EXEC FRS GETFORM empform (:name = name, :count:count_null = total);\n"
    "    EXEC FRS INQUIRE_FRS FIELD empform (:length = length(name));\n"
    "    EXEC FRS INQUIRE_FRS FRS (:errors = errorno);\n"
    "    EXEC FRS SET_FRS FRS (map(frskey3) = pf5, timeout = 10);\n"
    "    EXEC FRS ENDFORMS;\n"
    "    printf(\"%s|%s|%d|%d|%d|%d\\n\", answer, name, count, count_null, length, errors);\n"
    "    return 0;\n}\n";

TEST(RecordedFormsStatements, CallsAndStoredValuesReachTheRunTime)
{
    // The directory name below is a reference into scratch, so scratch must live until the end of
    // the test.
    const esqltest::Scratch scratch;
    const fs::path &directory = scratch.path;
    // The same text is stored under two extensions because both translations are given the bare
    // name prog; the loop below then compiles prog.c from the plain run and prog.cc from the
    // -cplusplus run.
    esqltest::write_file(directory / "prog.sc", kProgram);
    esqltest::write_file(directory / "prog.scc", kProgram);
    const esqltest::Run c_translation = esqltest::run_esql(directory, {"-q", "prog"});
    ASSERT_EQ(c_translation.status, 0) << c_translation.out << c_translation.err;
    const esqltest::Run cxx_translation = esqltest::run_esql(directory, {"-q", "-cplusplus", "prog"});
    ASSERT_EQ(cxx_translation.status, 0) << cxx_translation.out << cxx_translation.err;

    const std::string libraries =
        golden::library_options({{RECRT_LIBRARY_DIR, "recrt"}, {QA_LIBRARY_DIR, "qa"}});
    for (const auto &[source, cplusplus, program] :
         {std::tuple{"prog.c", false, "prog_c"}, std::tuple{"prog.cc", true, "prog_cc"}}) {
        // The two builds get different program names, so the second neither overwrites the first
        // nor shares its trace file.
        const golden::Built built = golden::compile_and_link(directory, source, cplusplus, program, libraries);
        ASSERT_TRUE(built.ok) << built.log;

        // Every block is entered; the script stores the values read.
        const fs::path trace = directory / (std::string(program) + ".trace");
        // A line holds a call's name, the number it returns and, for a reading call, the value to
        // store. Lines with the same name are used up in order: the first ZRgetfldio gives Smith
        // to name, the second 41 to count. The third ZRiqset belongs to SET_FRS, which opens with
        // the same call as INQUIRE_FRS.
        esqltest::write_file(directory / "script", "ZRfsetio 1\nZRfsetio 1\nZRiqset 1\nZRiqset 1\nZRiqset 1\n"
                                                   "ZRprmptio 0 Ada\n"
                                                   "ZRgetfldio 0 Smith\nZRgetfldio 0 41\n"
                                                   "ZRiqfsio 0 16\nZRiqfsio 0 3\n");
        // With options.program set, run_esql starts the freshly built program instead of the
        // translator, and the environment tells the recording library where its trace and script
        // are.
        esqltest::RunOptions options;
        options.program = (directory / program).string();
        options.environment = {"ZR_RECRT_TRACE=" + trace.string(),
                               "ZR_RECRT_SCRIPT=" + (directory / "script").string()};
        const esqltest::Run run = esqltest::run_esql(directory, {}, options);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        // The values follow the printf: answer, name, count, count_null, length, errors. Seeing 41
        // rather than the 12 assigned at the start proves that GETFORM wrote to count.
        EXPECT_EQ(run.out, "Ada|Smith|41|0|16|3\n") << source;
        // An int argument appears as 30 4 and text as 32 with a length: name[16] and answer[16]
        // are passed as 15, which leaves a byte for the terminator, while a literal has 0. The
        // second ZRgetfldio starts with &0 where the first has 0, because of the two only total is
        // read with an indicator variable.
        EXPECT_EQ(esqltest::read_file(trace),
                  "ZRforms 0\n"
                  "ZRaddform ptr\n"
                  "ZRforminit \"empform\"\n"
                  "ZRFRgpcontrol 1 0\n"
                  "ZRFRgpsetio 6 0 1 30 4 301\n"
                  "ZRFRgpsetio 1 0 1 30 4 5\n"
                  "ZRFRgpcontrol 2 0\n"
                  "ZRmessage \"Loading\"\n"
                  "ZRFRgpcontrol 1 0\n"
                  "ZRFRgpsetio 6 0 1 30 4 301\n"
                  "ZRFRgpsetio 4 0 1 30 4 30\n"
                  "ZRFRgpcontrol 2 0\n"
                  "ZRprmptio 0 \"Name\" 0 1 32 15 out\n"
                  "ZRfsetio \"empform\"\n"
                  "ZRputfldio \"total\" 0 1 30 4 12\n"
                  "ZRputfldio \"title\" 0 1 32 0 \"Staff\"\n"
                  "ZRfsetio \"empform\"\n"
                  "ZRgetfldio 0 1 32 15 out \"name\"\n"
                  "ZRgetfldio &0 1 30 4 out \"total\"\n"
                  "ZRiqset 2 0 \"empform\" 0 0\n"
                  "ZRiqfsio 0 1 30 4 out 24 \"name\" 0\n"
                  "ZRiqset 0 0 0 0 0\n"
                  "ZRiqfsio 0 1 30 4 out 1 0 0\n"
                  "ZRiqset 0 0 0 0 0\n"
                  "ZRstfsio 8 0 4002 0 1 30 4 6004\n"
                  "ZRstfsio 50 0 0 0 1 30 4 10\n"
                  "ZRendforms\n")
            << source;
    }
}

}  // namespace
