// The compile gate: a program with one call of every row of both call
// tables, written by the emitters, compiles warning-free as C against
// "eqdef.h" and against "eqpname.h" with "eqdefc.h", and as C++ against
// "eqpname.h" with "eqdefcc.h"; linked with the recording run time and the
// QA stand-in it runs and traces every call in order. A second program shows
// results and stored values coming from the script.
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "call_rows.h"
#include "codegen/codegen.h"
#include "generator_support.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// Puts generated code through the real compilers and runs the result. One test emits a call for
// each row of kCallRows through the generator, wraps the calls in a program with program(),
// compiles and links that in three forms, and compares the trace of each run with the rows in
// order. Another compiles the headers alone and mixed, and the last runs a hand-written program
// whose results come from a script. The commands go through the shell, so an exit status is the
// only thing run_command() hands back; everything else is read from files.
std::string generated_calls()
{
    esqltest::reset_state();
    esqltest::CapturedCode code;
    for (const CallRow &row : kCallRows) {
        esqltest::push_all(row.pushes);
        gen_call(row.number);
    }
    return code.text();
}

// Takes the header names separated by blanks and keeps their order, so "eqpname.h eqdefc.h" gives
// two include lines. The SQLCA and SQLDA headers follow in each form.
std::string program(const std::string &includes, bool cplusplus, const std::string &calls)
{
    const std::string files = esqltest::files_directory();
    std::string text = "/* Every generated call, once. */\n";
    std::istringstream names(includes);
    for (std::string name; names >> name;)
        text += "# include \"" + files + "/" + name + "\"\n";
    text += "# include \"" + files + "/eqsqlca.h\"\n";
    text += "# include \"" + files + "/eqsqlda.h\"\n";
    text += "extern ZRSQLCA sqlca;\n";
    // In C before C23 empty parentheses leave the parameters unspecified, so the C form says void;
    // in C++ they already mean none.
    text += cplusplus ? "static int handler() { return 0; }\n" : "static int handler(void) { return 0; }\n";
    // These are the variables that the arguments of the calls refer to, and their values come back
    // in the trace: i4 as 42 and ind as &0 in the ZRputdomio line. Changing one means changing the
    // expected lines too.
    text += "int main(void)\n{\n"
            "  int i4 = 42;\n  short ind = 0;\n  char buf[30] = \"hello\";\n  double f8 = 2.5;\n"
            "  int seglen = 0;\n  int dataend = 0;\n  int SQLCODE = 0;\n"
            "  ZRSQLDA_DECLARE(area, 2);\n  SQLDA *da = (SQLDA *)&area;\n";
    text += calls;
    text += "  return 0;\n}\n";
    return text;
}

// std::system() returns a wait status, not the exit status: on Linux an exit with 3 comes back as
// 768 and is unpacked here to 3. Anything but a normal exit gives -1, which matches no expected
// status.
int run_command(const std::string &command)
{
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The text starts with a blank because it is appended directly to the source name, and it belongs
// after that name since linkers take libraries in order. The rpath entries let the program find
// shared libraries at run time without a setting in the environment.
std::string link_flags()
{
    return std::string(" -L") + RECRT_LIBRARY_DIR + " -L" + QA_LIBRARY_DIR + " -Wl,-rpath," +
           RECRT_LIBRARY_DIR + " -Wl,-rpath," + QA_LIBRARY_DIR + " -lrecrt -lqa";
}

struct Form {
    const char *compiler;
    const char *options;
    const char *includes;
    // The ending tells the compiler driver the language, and the name also serves as the stem of
    // the .run and .trace files.
    const char *source;
    bool cplusplus;
};

TEST(CompileGate, EveryCallCompilesAndRunsInOrder)
{
    // Generated once, so the three forms compile exactly the same calls and differ only in headers
    // and language.
    const std::string calls = generated_calls();
    const fs::path directory = esqltest::fresh_directory();
    const std::vector<Form> forms = {
        {C_COMPILER, "-std=gnu17", "eqdef.h", "plain.c", false},
        {C_COMPILER, "-std=gnu17", "eqpname.h eqdefc.h", "prototypes.c", false},
        {CXX_COMPILER, "-std=gnu++17", "eqpname.h eqdefcc.h", "cplusplus.cc", true},
    };
    for (const Form &form : forms) {
        SCOPED_TRACE(form.source);
        const fs::path source = directory / form.source;
        const fs::path binary = directory / (std::string(form.source) + ".run");
        esqltest::write_file(source, program(form.includes, form.cplusplus, calls));
        const std::string compile = std::string(form.compiler) + " " + form.options +
                                    " -Wall -Wextra -Werror " + SANITIZER_FLAGS + " -o " +
                                    binary.string() + " " + source.string() + link_flags() + " 2> " +
                                    (directory / "compile.log").string();
        // Must stop the test here, since without a binary there is nothing to run; the log holds
        // what the compiler wrote to standard error.
        ASSERT_EQ(run_command(compile), 0) << esqltest::read_file(directory / "compile.log");

        const fs::path trace = directory / (std::string(form.source) + ".trace");
        ASSERT_EQ(run_command("ZR_RECRT_TRACE=" + trace.string() + " " + binary.string() + " > " +
                              (directory / "run.out").string()),
                  0);
        std::istringstream lines(esqltest::read_file(trace));
        std::string line;
        // Walks rows and trace lines side by side, so a call that is lost or out of place shows at
        // the first row where they part.
        for (const CallRow &row : kCallRows) {
            ASSERT_TRUE(std::getline(lines, line)) << "no trace of " << row.name;
            // A call without arguments has no blank in its line; find() then gives npos and
            // substr() takes the whole line.
            EXPECT_EQ(line.substr(0, line.find(' ')), row.name);
        }
        // A further line would mean that more calls ran than there are rows.
        EXPECT_FALSE(std::getline(lines, line)) << line;

        // A few lines in full: a host value, a padded list, an output value.
        const std::string all = esqltest::read_file(trace);
        // The newlines at both ends make the text match a complete line, not a part of a longer
        // one.
        EXPECT_NE(all.find("\nZRputdomio &0 1 30 4 42\n"), std::string::npos);
        EXPECT_NE(all.find("\nZRsqConnect 0 \"db\" \"-dbms_password\" \"pw\"\n"), std::string::npos);
        EXPECT_NE(all.find("\nZRgetdomio &0 1 32 29 out\n"), std::string::npos);
        EXPECT_NE(all.find("\nQAprintf \"%d %s %f\" 7 \"x\" 2.5\n"), std::string::npos);
        EXPECT_NE(all.find("\nZRLQshSetHandler 1 fn\n"), std::string::npos);
    }
    fs::remove_all(directory);
}

// Each header of generated code stands alone and in any order.
TEST(CompileGate, EachHeaderStandsAloneInAnyOrder)
{
    const fs::path directory = esqltest::fresh_directory();
    // The list in f.c names the headers in an order the generated programs do not use, to show
    // that none relies on another coming first.
    const std::vector<Form> forms = {
        {C_COMPILER, "-std=gnu17", "eqdef.h", "a.c", false},
        {C_COMPILER, "-std=gnu17", "eqdefc.h", "b.c", false},
        {C_COMPILER, "-std=gnu17", "eqpname.h", "c.c", false},
        {C_COMPILER, "-std=gnu17", "eqsqlca.h", "d.c", false},
        {C_COMPILER, "-std=gnu17", "eqsqlda.h", "e.c", false},
        {C_COMPILER, "-std=gnu17", "eqsqlda.h eqsqlca.h eqdefc.h eqpname.h eqdef.h", "f.c", false},
        {CXX_COMPILER, "-std=gnu++17", "eqdefcc.h", "g.cc", true},
        {CXX_COMPILER, "-std=gnu++17", "eqsqlda.h eqdefcc.h eqsqlca.h eqpname.h", "h.cc", true},
    };
    for (const Form &form : forms) {
        std::string text;
        std::istringstream names(form.includes);
        for (std::string name; names >> name;)
            text += "# include \"" + esqltest::files_directory() + "/" + name + "\"\n";
        text += "int main(void) { return 0; }\n";
        const fs::path source = directory / form.source;
        esqltest::write_file(source, text);
        const std::string compile = std::string(form.compiler) + " " + form.options + " -Wall -Wextra -Werror -c -o " +
                                    (directory / "x.o").string() + " " + source.string() + " 2> " +
                                    (directory / "compile.log").string();
        // A failed form does not end the loop, so one run shows all the headers that are at fault.
        // With -c nothing is linked and no library is needed.
        EXPECT_EQ(run_command(compile), 0) << form.includes << "\n" << esqltest::read_file(directory / "compile.log");
    }
    fs::remove_all(directory);
}

TEST(CompileGate, ResultsAndStoredValuesComeFromTheScript)
{
    const fs::path directory = esqltest::fresh_directory();
    const std::string files = esqltest::files_directory();
    esqltest::write_file(directory / "script.c",
                         "# include \"" + files + "/eqdef.h\"\n"
                         "# include <stdio.h>\n"
                         "int main(void)\n{\n"
                         "  int n = 0;\n  short ind = 5;\n  char name[8];\n"
                         "  while (ZRnextget() != 0) {\n"
                         "    ZRgetdomio(&ind,1,30,4,&n);\n"
                         "    ZRgetdomio((short *)0,1,32,8,name);\n"
                         "    ZRputdomio(&ind,1,30,4,&n);\n"
                         "    ZRputdomio((short *)0,1,32,0,name);\n"
                         "  }\n"
                         "  ZRgetdomio(&ind,1,30,4,&n);\n"
                         "  printf(\"%d %d\\n\", n, ind);\n"
                         "  return ZRerrtest();\n}\n");
    // The lines for a routine are used up in order. Two 1s give two passes, and the third
    // ZRnextget has no line and ends the loop. The passes read 7 and 8 into n; "abcdefghijk" is
    // cut to "abcdefg" to fit name[8] with its end mark. The final null sets ind to -1 and leaves
    // n at 8, and ZRerrtest gives the exit status 3.
    esqltest::write_file(directory / "script.txt", "ZRnextget 1\nZRnextget 1\nZRgetdomio 0 7\n"
                                                   "ZRgetdomio 0 abcdefghijk\nZRgetdomio 0 8\n"
                                                   "ZRgetdomio 0 x\nZRgetdomio 0 null\nZRerrtest 3\n");
    const fs::path binary = directory / "script";
    ASSERT_EQ(run_command(std::string(C_COMPILER) + " -std=gnu17 -Wall -Wextra -Werror " +
                          SANITIZER_FLAGS + " -o " + binary.string() + " " +
                          (directory / "script.c").string() + link_flags()),
              0);
    const fs::path trace = directory / "trace";
    EXPECT_EQ(run_command("ZR_RECRT_TRACE=" + trace.string() + " ZR_RECRT_SCRIPT=" +
                          (directory / "script.txt").string() + " " + binary.string() + " > " +
                          (directory / "out").string()),
              3);
    EXPECT_EQ(esqltest::read_file(directory / "out"), "8 -1\n");
    // The first ZRgetdomio shows &5, the value ind had before the call stored 0 in it; likewise
    // the last one shows &0 although it sets -1. The ZRputdomio lines prove that the stored values
    // reached the variables.
    EXPECT_EQ(esqltest::read_file(trace),
              "ZRnextget\nZRgetdomio &5 1 30 4 out\nZRgetdomio 0 1 32 8 out\n"
              "ZRputdomio &0 1 30 4 7\nZRputdomio 0 1 32 0 \"abcdefg\"\n"
              "ZRnextget\nZRgetdomio &0 1 30 4 out\nZRgetdomio 0 1 32 8 out\n"
              "ZRputdomio &0 1 30 4 8\nZRputdomio 0 1 32 0 \"x\"\n"
              "ZRnextget\nZRgetdomio &0 1 30 4 out\nZRerrtest\n");
    fs::remove_all(directory);
}

}  // namespace
