// The run-time and item statements translated, compiled and run on the
// recording run time: the calls reach it in statement order with the
// arguments the run time reads, and the values it stores for INQUIRE_SQL
// and COPY SQLERROR land in the program's variables.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "golden_runner.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// A C program made of run-time statements is translated, compiled, linked with the recording
// library and run with scripted answers. It prints nothing that the test compares; instead its own
// ZRPRINTF statement passes the fetched variables on, so the trace alone shows both the calls and
// the values that came back. The variables stand at file scope and therefore start out as zero or
// empty, which the expected trace relies on.
const char *const kProgram =
    "EXEC SQL INCLUDE SQLCA;\n"
    "EXEC SQL BEGIN DECLARE SECTION;\n"
    "int rows; short rows_null; char text[32]; char errbuf[40]; char seg[16]; int seglen; int done;\n"
    "EXEC SQL END DECLARE SECTION;\n"
    "int on_error(void);\n"
    "int on_error(void) { return 0; }\n"
    "int main(void)\n{\n"
    "    EXEC SQL SET_SQL (errorhandler = on_error, printqry = 1, errortype = 'dbmserror');\n"
    "    EXEC SQL INQUIRE_SQL (:rows:rows_null = rowcount, :text = errortext);\n"
    "    EXEC SQL COPY SQLERROR INTO :errbuf;\n"
    "    EXEC SQL CALL system (command = 'ls');\n"
    "    EXEC SQL GET DBEVENT WITH WAIT = 5;\n"
    "    EXEC SQL GET DATA (:seg = segment, :seglen = segmentlength, :done = dataend)\n"
    "        WITH maxlength = 15;\n"
    "    EXEC SQL PUT DATA (segment = :seg, segmentlength = 3, dataend = 1);\n"
    "    EXEC SQL ZRPRINTF ('%d %s|%s', :rows, :text, :errbuf);\n"
    "    EXEC SQL ENDDATA;\n"
    "    return 0;\n}\n";

TEST(RecordedRuntimeStatements, CallsAndStoredValuesReachTheRunTime)
{
    const esqltest::Scratch scratch;
    const fs::path &directory = scratch.path;
    esqltest::write_file(directory / "prog.sc", kProgram);
    const esqltest::Run translation = esqltest::run_esql(directory, {"-q", "prog"});
    ASSERT_EQ(translation.status, 0) << translation.out << translation.err;

    // Only the C output is built here, so one program name and one trace file are enough.
    const golden::Built built = golden::compile_and_link(
        directory, "prog.c", false, "prog",
        golden::library_options({{RECRT_LIBRARY_DIR, "recrt"}, {QA_LIBRARY_DIR, "qa"}}));
    ASSERT_TRUE(built.ok) << built.log;

    // The first number on a line is the call's return value and the rest is the stored value,
    // blanks included: the second ZRLQisInqSqlio puts the whole of "no such table" into text. COPY
    // SQLERROR takes its value from ZReqiqio, not from the inquiry call.
    esqltest::write_file(directory / "script", "ZRLQisInqSqlio 0 7\nZRLQisInqSqlio 0 no such table\n"
                                               "ZReqiqio 0 E_US0845 table t is gone\n");
    esqltest::RunOptions options;
    options.program = (directory / "prog").string();
    options.environment = {"ZR_RECRT_TRACE=" + (directory / "trace").string(),
                           "ZR_RECRT_SCRIPT=" + (directory / "script").string()};
    const esqltest::Run run = esqltest::run_esql(directory, {}, options);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // The error handler has a call of its own, apart from the two other SET_SQL settings. Buffers
    // are passed one byte short, text[32] as 31 and errbuf[40] as 39, to leave room for the
    // terminator. GET DATA has no script line, so seg is still empty when PUT DATA sends it. The
    // QAprintf line is the proof of the round trip: 7 and both messages were read from the
    // program's variables.
    EXPECT_EQ(esqltest::read_file(directory / "trace"),
              "ZRLQshSetHandler 1 fn\n"
              "ZRLQssSetSqlio 47 0 1 30 4 1\n"
              "ZRLQssSetSqlio 3 0 1 32 0 \"dbmserror\"\n"
              "ZRLQisInqSqlio &0 1 30 4 out 8\n"
              "ZRLQisInqSqlio 0 1 32 31 out 63\n"
              "ZReqiqio 0 1 32 39 out \"errortext\"\n"
              "ZRsqInit ptr\n"
              "ZRutsys 0 \"system\" 0\n"
              "ZRutsys 1 \"command\" \"ls\"\n"
              "ZRutsys 2 0 0\n"
              "ZRsqInit ptr\n"
              "ZRLQesEvStat 0 5\n"
              "ZRLQlgd_LoGetData 3 32 16 ptr 15 ptr ptr\n"
              "ZRLQlpd_LoPutData 3 32 16 \"\" 3 1\n"
              "QAprintf \"%d %s|%s\" 7 \"no such table\" \"E_US0845 table t is gone\"\n"
              "ZRLQled_LoEndData\n");
}

}  // namespace
