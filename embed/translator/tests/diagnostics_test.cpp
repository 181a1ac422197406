// The error writer: position headers (chosen once per run, none before the
// first source line), a message after a partly written line of code on
// standard output, the copy in the listing, the error-seen status and the
// fatal error's exception. The header choice is once per process, so each
// case runs in a process of its own.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>

#include <gtest/gtest.h>

#include "codegen/codegen.h"
#include "diagnostics.h"
#include "esq_state.h"
#include "test_support.h"

namespace {

// Runs `check` in a fresh process; it prints what went wrong.
void in_fresh_process(const std::function<bool()> &check)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(check() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

// The report starts with `start` (the header and the message code; the
// text after the code is laid out by the front end's error layout).
bool starts(const std::string &got, const std::string &start)
{
    if (got.rfind(start, 0) == 0)
        return true;
    std::cerr << "got:\n[" << got << "]\nexpected a start of:\n[" << start << "]\n";
    return false;
}

// A file stands for the input, so the file forms of the headers are chosen.
void open_a_file_input()
{
    esqltest::reset_state();
    eq->infile = std::tmpfile();
}

TEST(Diagnostics, NoHeaderBeforeTheFirstLine)
{
    in_fresh_process([] {
        open_a_file_input();
        esqltest::CapturedStdout out;
        er_write(E_EQ000A_NO_FILE, EQ_WARN, 0);
        return starts(out.text(), "E_EQ000A The options after the last file name") &&
               er_status() == 0;
    });
}

TEST(Diagnostics, HeaderCarriesFileAndLineAndAnErrorSetsTheStatus)
{
    in_fresh_process([] {
        open_a_file_input();
        eq->line = 12;
        esqltest::CapturedStdout out;
        int32_t count = 3;
        er_write(E_EQ0317_ARG_MISSING, EQ_ERROR, 1, &count);
        return starts(out.text(), "Error in file prog.sc, line 12:\nE_EQ0317 Internal error") &&
               er_status() == 1;
    });
}

TEST(Diagnostics, StandardInputHeadersTakeTheLineAlone)
{
    in_fresh_process([] {
        esqltest::reset_state();
        eq->eq_flags |= EQ_STDIN;
        eq->line = 4;
        esqltest::CapturedStdout out;
        er_write(E_EQ051F_FIPS_OPTION, EQ_WARN, 1, "-blank_pad");
        const std::string text = out.text();
        // The standard-input form ends the report with a newline of its own.
        return starts(text, "Warning on line 4:\nE_EQ051F Entry-level SQL92 flagging is on "
                            "without the option -blank_pad.\n") &&
               text.size() >= 2 && text.substr(text.size() - 2) == "\n\n";
    });
}

TEST(Diagnostics, UnderStandardOutputAMessageStartsItsOwnLine)
{
    in_fresh_process([] {
        open_a_file_input();
        eq->eq_flags |= EQ_STDOUT;
        esqltest::CapturedStdout out;
        out_emit("  ZRsyncup(");
        std::fflush(eq->outfile);
        char text[] = "x";
        er_write(E_EQ0090_BAD_HANDLER, EQ_ERROR, 1, text);
        return starts(out.text(), "  ZRsyncup(\nE_EQ0090 'x' is not a handler routine");
    });
}

TEST(Diagnostics, TheListingGetsHeaderAndMessage)
{
    in_fresh_process([] {
        open_a_file_input();
        eq->eq_flags |= EQ_LIST;
        eq->listfile = std::tmpfile();
        eq->line = 7;
        esqltest::CapturedStdout out;
        er_write(E_EQ051F_FIPS_OPTION, EQ_WARN, 1, "-check_eos");
        std::rewind(eq->listfile);
        std::string listing;
        for (int c; (c = std::fgetc(eq->listfile)) != EOF;)
            listing += static_cast<char>(c);
        return starts(listing, "Warning in file prog.sc, line 7:\nE_EQ051F Entry-level SQL92 "
                               "flagging is on without the option -check_eos.\n") &&
               er_status() == 0;
    });
}

TEST(Diagnostics, AFatalErrorRaisesTheFatalException)
{
    esqltest::reset_state();
    esqltest::CapturedStdout out;
    const int32_t raised = esqltest::guarded([] { er_write(E_EQ0327_NO_BLOCK, EQ_FATAL, 0); });
    EXPECT_EQ(raised, EQ_EX_FATAL);
    EXPECT_NE(out.text().find("E_EQ0327"), std::string::npos);
    EXPECT_EQ(er_status(), 1);
}

TEST(Diagnostics, OutOfMemoryNamesTheRealSize)
{
    esqltest::reset_state();
    esqltest::CapturedStdout out;
    EXPECT_EQ(esqltest::guarded([] { er_no_memory(sizeof(OUT_DESC), "out_init_state()"); }),
              EQ_EX_FATAL);
    EXPECT_NE(out.text().find("E_EQ0001 Out of memory: " + std::to_string(sizeof(OUT_DESC)) +
                              " bytes could not be allocated in"),
              std::string::npos)
        << out.text();
}

}  // namespace
