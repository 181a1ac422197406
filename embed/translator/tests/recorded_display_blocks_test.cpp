// Display blocks, table-field loops and 4GL calls translated, compiled as
// C and as C++ and run on the recording run time: the scripted results of
// ZRrunform, ZRretval, ZRtunload, ZRG4icInitCall and the registrations
// steer the program, and the trace shows the calls in the order the
// generated control flow makes them.
#include <filesystem>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "golden_runner.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// The traces and standard outputs of a program's C and C++ builds.
struct Runs {
    // In both arrays index 0 is the C build and index 1 the C++ build.
    std::string trace[2];
    std::string out[2];
};

// Translates `program` as C and C++, compiles, links and runs each with
// `script`.
Runs run_both(const std::string &program, const std::string &script)
{
    // The scratch directory has to last until the traces are read, so the object lives for the
    // whole function and directory only refers to its path.
    const esqltest::Scratch scratch;
    const fs::path &directory = scratch.path;
    esqltest::write_file(directory / "prog.sc", program);
    // The same source is stored under both extensions, so a difference between the two traces can
    // only come from the translation or the compiler.
    esqltest::write_file(directory / "prog.scc", program);
    esqltest::write_file(directory / "script", script);
    const esqltest::Run c_translation = esqltest::run_esql(directory, {"-q", "prog"});
    EXPECT_EQ(c_translation.status, 0) << c_translation.out << c_translation.err;
    const esqltest::Run cxx_translation = esqltest::run_esql(directory, {"-q", "-cplusplus", "prog"});
    EXPECT_EQ(cxx_translation.status, 0) << cxx_translation.out << cxx_translation.err;

    const std::string libraries =
        golden::library_options({{RECRT_LIBRARY_DIR, "recrt"}, {QA_LIBRARY_DIR, "qa"}});
    Runs runs;
    int index = 0;
    for (const auto &[source, cplusplus, name] :
         {std::tuple{"prog.c", false, "prog_c"}, std::tuple{"prog.cc", true, "prog_cc"}}) {
        // Failures are recorded with EXPECT here and above, because the ASSERT macros need a
        // function that returns void.
        const golden::Built built = golden::compile_and_link(directory, source, cplusplus, name, libraries);
        EXPECT_TRUE(built.ok) << built.log;
        const fs::path trace = directory / (std::string(name) + ".trace");
        esqltest::RunOptions options;
        options.program = (directory / name).string();
        // The run time learns from the environment where to write the trace and which script to
        // follow. Each build writes a trace file of its own, while both read the same script.
        options.environment = {"ZR_RECRT_TRACE=" + trace.string(),
                               "ZR_RECRT_SCRIPT=" + (directory / "script").string()};
        const esqltest::Run run = esqltest::run_esql(directory, {}, options);
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        runs.out[index] = run.out;
        // The index moves on only here, after both arrays have been filled for this build. If the
        // build failed there is no trace to read, and an empty string takes its place.
        runs.trace[index++] = built.ok ? esqltest::read_file(trace) : std::string();
    }
    return runs;
}

TEST(RecordedDisplayBlocks, SectionsRunInTheOrderTheRunTimeChoosesThem)
{
    const std::string program =
        "EXEC SQL BEGIN DECLARE SECTION;\n"
        "char name[16];\n"
        "EXEC SQL END DECLARE SECTION;\n"
        "int main(void)\n{\n"
        "    EXEC FRS DISPLAY f;\n"
        "    EXEC FRS ACTIVATE MENUITEM 'One';\n"
        "    EXEC FRS BEGIN;\n"
        "        EXEC FRS MESSAGE 'one';\n"
        "    EXEC FRS END;\n"
        "    EXEC FRS ACTIVATE MENUITEM 'Two';\n"
        "    EXEC FRS BEGIN;\n"
        "        EXEC FRS MESSAGE 'two';\n"
        "        EXEC FRS SUBMENU;\n"
        "        EXEC FRS ACTIVATE MENUITEM 'Sub';\n"
        "        EXEC FRS BEGIN;\n"
        "            EXEC FRS MESSAGE 'sub';\n"
        "        EXEC FRS END;\n"
        "    EXEC FRS END;\n"
        "    EXEC FRS FINALIZE (:name = name);\n"
        "    return 0;\n}\n";
    // ZRretval answers each test of the if/else chain: 1 for section 1,
    // then 2 twice for section 2; the submenu's test gets 0.
    const std::string script = "ZRdispfrm 1\nZRinitmu 1\nZRinitmu 1\nZRnmuact 1\nZRnmuact 1\nZRnmuact 1\n"
                               "ZRendmu 1\nZRendmu 1\nZRrunform 1\nZRrunform 1\nZRrunform 0\n"
                               "ZRretval 1\nZRretval 2\nZRretval 2\nZRchkfrm 1\nZRfsetio 1\n";
    const Runs runs = run_both(program, script);
    // The trace follows the scripted results. The first ZRrunform leads to one ZRretval, which
    // gives 1 and runs 'One'. After the second, the test for section 1 gets 2 and fails, the next
    // gets 2 and runs 'Two' with its submenu. The third ZRrunform gives 0 and ends the loop, and
    // the FINALIZE values are read before ZRendfrm. The 15 in the ZRgetfldio line is one less than
    // the size of name[16].
    const std::string expected = "ZRdispfrm \"f\" \"f\"\n"
                                 "ZRinitmu\n"
                                 "ZRnmuact \"One\" 0 2 2 1\n"
                                 "ZRnmuact \"Two\" 0 2 2 2\n"
                                 "ZRendmu\n"
                                 "ZRrunform\n"
                                 "ZRretval\n"
                                 "ZRmessage \"one\"\n"
                                 "ZRrunform\n"
                                 "ZRretval\n"
                                 "ZRretval\n"
                                 "ZRmessage \"two\"\n"
                                 "ZRmuonly\n"
                                 "ZRinitmu\n"
                                 "ZRnmuact \"Sub\" 0 2 2 1\n"
                                 "ZRendmu\n"
                                 "ZRrunmu 0\n"
                                 "ZRretval\n"
                                 "ZRrunform\n"
                                 "ZRchkfrm\n"
                                 "ZRfsetio 0\n"
                                 "ZRgetfldio 0 1 32 15 out \"name\"\n"
                                 "ZRendfrm\n";
    // Both builds have to make exactly the same calls in the same order.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(runs.trace[i], expected);
}

TEST(RecordedDisplayBlocks, LeavingStatementsCloseTheLoopsTheyLeave)
{
    // Three ways out of nested blocks are tried: RESUME from an activate section, ENDLOOP from a
    // FORMDATA block inside a section, and BREAKDISPLAY from a SELECT loop inside the display.
    const std::string program =
        "EXEC SQL INCLUDE SQLCA;\n"
        "EXEC SQL BEGIN DECLARE SECTION;\n"
        "int n;\n"
        "EXEC SQL END DECLARE SECTION;\n"
        "int main(void)\n{\n"
        "    EXEC FRS DISPLAY f;\n"
        "    EXEC FRS ACTIVATE MENUITEM 'Again';\n"
        "    EXEC FRS BEGIN;\n"
        "        EXEC FRS RESUME FIELD name;\n"
        "    EXEC FRS END;\n"
        "    EXEC FRS ACTIVATE MENUITEM 'Names';\n"
        "    EXEC FRS BEGIN;\n"
        "        EXEC FRS FORMDATA f;\n"
        "        EXEC FRS BEGIN;\n"
        "            EXEC FRS ENDLOOP;\n"
        "        EXEC FRS END;\n"
        "        EXEC SQL SELECT a INTO :n FROM t;\n"
        "        EXEC SQL BEGIN;\n"
        "            EXEC FRS BREAKDISPLAY;\n"
        "        EXEC SQL END;\n"
        "    EXEC FRS END;\n"
        "    return 0;\n}\n";
    // The first pass gets 1 and runs 'Again', whose RESUME leads to the second pass. There the
    // results 2 and 2 pass over section 1 and choose 'Names'. ZRfnames and ZRnextget each give 1
    // once, enough to enter the FORMDATA block and the SELECT loop.
    const std::string script = "ZRdispfrm 1\nZRdispfrm 1\nZRinitmu 1\nZRnmuact 1\nZRnmuact 1\nZRendmu 1\n"
                               "ZRrunform 1\nZRrunform 1\nZRretval 1\nZRretval 2\nZRretval 2\n"
                               "ZRfnames 1\nZRnextget 1\n";
    const Runs runs = run_both(program, script);
    for (const std::string &trace : runs.trace) {
        // RESUME goes back to the loop's top; ENDLOOP leaves FORMDATA for
        // its end; BREAKDISPLAY in the SELECT loop ends the loop first.
        EXPECT_NE(trace.find("ZRretval\nZRresfld \"name\"\nZRrunform\n"), std::string::npos) << trace;
        // ZRfnames appears once between the start and ZRendfrm, so ENDLOOP went straight to the
        // end of the block without asking for another field.
        EXPECT_NE(trace.find("ZRdispfrm \"f\" \"Names\"\nZRfnames\nZRendfrm\n"), std::string::npos) << trace;
        // ZRbreak has to come before ZRendfrm: the SELECT loop is closed while the display around
        // it is still open.
        EXPECT_NE(trace.find("ZRnextget\nZRgetdomio 0 1 30 4 out\nZRerrtest\nZRbreak\nZRendfrm\n"),
                  std::string::npos)
            << trace;
        // Three ZRrunform calls in a row would mean that the display loop went round without
        // testing for a section.
        EXPECT_EQ(trace.find("ZRrunform\nZRrunform\nZRrunform"), std::string::npos) << trace;
    }
}

TEST(RecordedDisplayBlocks, UnloadtableReadsEachRowIntoTheVariables)
{
    const std::string program =
        "# include <stdio.h>\n"
        "EXEC SQL BEGIN DECLARE SECTION;\n"
        "char name[16]; int n;\n"
        "EXEC SQL END DECLARE SECTION;\n"
        "int main(void)\n{\n"
        "    EXEC FRS UNLOADTABLE f t (:name = c1, :n = c2);\n"
        "    EXEC FRS BEGIN;\n"
        "        printf(\"%s|%d\\n\", name, n);\n"
        "    EXEC FRS END;\n"
        "    return 0;\n}\n";
    // ZRtunload gives 1 for two rows and then 0, which ends the loop. The values for ZRtcogetio
    // are listed in the order of the calls, row by row and, within a row, name before n.
    const std::string script = "ZRtbact 1\nZRtunload 1\nZRtunload 1\nZRtunload 0\n"
                               "ZRtcogetio 0 Ada\nZRtcogetio 0 7\nZRtcogetio 0 Bob\nZRtcogetio 0 8\n";
    const Runs runs = run_both(program, script);
    const std::string row = "ZRtunload\n"
                            "ZRtcogetio 0 1 32 15 out \"c1\"\n"
                            "ZRtcogetio 0 1 30 4 out \"c2\"\n"
                            "ZRTBceColEnd\n";
    // ZRtunload is called once more than there are rows, and that last call is followed by
    // ZRtunend without any column being read.
    const std::string expected = "ZRtbact \"f\" \"t\" 0\n" + row + row + "ZRtunload\nZRtunend\n";
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(runs.trace[i], expected);
        // The trace shows only the calls. The program's own output shows that the values had
        // reached the host variables by the time the block's body ran.
        EXPECT_EQ(runs.out[i], "Ada|7\nBob|8\n");
    }
}

TEST(RecordedDisplayBlocks, CallprocSkipsItsParametersWhenTheCallCannotStart)
{
    const std::string program =
        "EXEC SQL BEGIN DECLARE SECTION;\n"
        "int x; int r;\n"
        "EXEC SQL END DECLARE SECTION;\n"
        "int main(void)\n{\n"
        "    EXEC 4GL CALLPROC p (a = 1, BYREF(:x)) INTO :r;\n"
        "    EXEC 4GL CALLPROC q (b = 2);\n"
        "    return 0;\n}\n";
    // The result 1 for p skips everything up to the next statement; the result 0 for q lets its
    // call go ahead.
    const Runs runs = run_both(program, "ZRG4icInitCall 1\nZRG4icInitCall 0\n");
    // For p only the ZRG4icInitCall line appears: neither its two parameters nor the INTO variable
    // nor the completing call is reached. For q the value 2 is passed and ZRG4ccCallComp follows.
    const std::string expected = "ZRG4icInitCall \"p\" 0\n"
                                 "ZRG4icInitCall \"q\" 0\n"
                                 "ZRG4vpValParam \"b\" 0 1 30 4 2\n"
                                 "ZRG4ccCallComp\n";
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(runs.trace[i], expected);
}

}  // namespace
