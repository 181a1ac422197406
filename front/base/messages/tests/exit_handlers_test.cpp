// Exit handlers and fatal reports, each in a child process: the table's
// limit, removal keeping the order, newest-first runs, a handler that ends in
// a fatal report, an exception unwinding through FEexits, and what a fatal
// report shows before the process ends with status 255.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <portlayer/ex.h>

#include "base/tests/child_process.h"
#include "fe_errors.h"

namespace {

// Each instantiation is a separate function with its own address, so handler<1> and handler<2> can
// be registered and removed independently. The number printed shows which one ran, and the order
// of the lines shows the order of the runs.
template <int N>
void handler()
{
    std::printf("h%d\n", N);
}

// Makes its fatal report while FEexits is still working through the table, so the exit handlers
// are entered a second time from inside one of them.
void fatal_handler()
{
    std::printf("fatal\n");
    ZRUGerr(E_UG0009_NO_MEMORY, UG_ERR_FATAL, 1, "inner");
}

// Leaves FEexits by an exception in the middle of a run. The single argument is the text's
// address, cast because exception arguments travel as integers.
void raising_handler()
{
    std::printf("raising\n");
    EXsignal(EXFEBUG, 1, reinterpret_cast<intptr_t>("raising_handler"));
}

// EX_DECLARE makes EXguard unwind and give back the exception's number. Everything except EXFEBUG
// is passed on, so an unexpected exception is not mistaken for the one under test.
int32_t unwind_here(EX_ARGS *args) { return args->exarg_num == EXFEBUG ? EX_DECLARE : EX_RESIGNAL; }

std::size_t count(const std::string &text, const std::string &part)
{
    std::size_t found = 0;
    // The search resumes one character after the last hit, so overlapping occurrences count too:
    // "aa" is found twice in "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

TEST(ExitHandlers, RunNewestFirstAndRemovalKeepsTheOrder)
{
    const ChildOutcome outcome = run_in_child([] {
        FEset_exit(handler<1>);
        FEset_exit(handler<2>);
        FEset_exit(handler<3>);
        // Takes out the oldest entry. Handlers 2 and 3 have to keep their places, which gives h3
        // and then h2.
        FEclr_exit(handler<1>);
        FEexits(nullptr);
        std::printf("--\n");
        FEexits(nullptr);   // the table was emptied
        FEset_exit(handler<1>);
        FEset_exit(handler<2>);
        FEset_exit(handler<3>);
        // The table was emptied by the earlier runs and is filled again; this time the entry in
        // the middle goes, leaving h3 and then h1.
        FEclr_exit(handler<2>);
        FEexits(nullptr);
    });
    EXPECT_EQ(outcome.exit_status, 0);
    EXPECT_EQ(outcome.out, "h3\nh2\n--\nh3\nh1\n");
    EXPECT_EQ(outcome.err, "");
}

TEST(ExitHandlers, ANinthHandlerIsFatal)
{
    const ChildOutcome outcome = run_in_child([] {
        FEset_exit(handler<1>);
        FEset_exit(handler<2>);
        FEset_exit(handler<3>);
        FEset_exit(handler<4>);
        FEset_exit(handler<5>);
        FEset_exit(handler<6>);
        FEset_exit(handler<7>);
        FEset_exit(handler<8>);
        // Eight entries fill the table. The ninth call ends the process through a fatal report,
        // which still runs the eight handlers already registered, newest first, and never
        // handler<9>.
        FEset_exit(handler<9>);
    });
    EXPECT_EQ(outcome.exit_status, 255);
    EXPECT_EQ(outcome.out, "E_UG000B No more than 8 exit handlers can be registered.\n\n"
                           "h8\nh7\nh6\nh5\nh4\nh3\nh2\nh1\n");
    // The report itself is on standard output. Standard error holds just the newline of the empty
    // last message.
    EXPECT_EQ(outcome.err, "\n");
}

TEST(ExitHandlers, RemovingAnUnknownHandlerIsFatal)
{
    const ChildOutcome outcome = run_in_child([] {
        FEset_exit(handler<1>);
        // handler<2> was never registered. The failed removal must leave handler<1> in place, as
        // the h1 after the report shows.
        FEclr_exit(handler<2>);
    });
    EXPECT_EQ(outcome.exit_status, 255);
    EXPECT_EQ(outcome.out,
              "E_UG000C The exit handler to be removed was never registered.\n\nh1\n");
}

TEST(ExitHandlers, AHandlerEndingInAFatalReportRunsOnceAndTheOthersStillRun)
{
    const ChildOutcome outcome = run_in_child([] {
        FEset_exit(handler<1>);
        FEset_exit(fatal_handler);
        FEset_exit(handler<3>);
        // h3 runs first, then fatal_handler, whose report runs what is left of the table (h1) and
        // ends the process. FEexits therefore never comes back here and "returned" is not printed.
        FEexits(nullptr);
        std::printf("returned\n");
    });
    EXPECT_EQ(outcome.exit_status, 255);
    EXPECT_EQ(outcome.out, "h3\nfatal\nE_UG0009 Out of memory in routine 'inner'.\n\nh1\n");
    // If an entry were still in the table while its handler runs, the nested run would call
    // fatal_handler again and report without end.
    EXPECT_EQ(count(outcome.out, "fatal\n"), 1u);
}

TEST(ExitHandlers, AnExceptionThroughFEexitsLeavesTheTableUsable)
{
    const ChildOutcome outcome = run_in_child([] {
        FEset_exit(handler<1>);
        FEset_exit(raising_handler);
        FEset_exit(handler<3>);
        // handler<3> and raising_handler have been started when the exception unwinds through
        // FEexits. EXguard gives the number of the exception, printed in hexadecimal as 10a10.
        const int32_t caught = EXguard(unwind_here, [] { FEexits(nullptr); });
        std::printf("caught %x\n", static_cast<unsigned>(caught));
        // Only handler<1> is left: the entries already started, including the one that raised, are
        // not run again.
        FEexits(nullptr);
        std::printf("--\n");
        // Filling all eight places proves that the unwound run left no entry behind, since one
        // leftover would make the last registration fatal. The same function may be registered
        // repeatedly, and one removal takes out one entry, so seven h2 lines follow.
        for (int i = 0; i < 8; ++i)
            FEset_exit(handler<2>);
        FEclr_exit(handler<2>);
        FEexits(nullptr);
    });
    EXPECT_EQ(outcome.exit_status, 0);
    EXPECT_EQ(outcome.out, "h3\nraising\ncaught 10a10\nh1\n--\nh2\nh2\nh2\nh2\nh2\nh2\nh2\n");
}

TEST(FatalReports, ShowTheTextRunTheHandlersAndExitWith255)
{
    const ChildOutcome outcome = run_in_child([] {
        FEset_exit(handler<1>);
        FEset_exit(handler<2>);
        // A fatal report does not return to its caller, so the next line must leave no trace in
        // the output.
        ZRUGerr(E_UG0009_NO_MEMORY, UG_ERR_FATAL, 1, "x");
        std::printf("returned\n");
    });
    EXPECT_EQ(outcome.exit_status, 255);
    EXPECT_EQ(outcome.out, "E_UG0009 Out of memory in routine 'x'.\n\nh2\nh1\n");
    EXPECT_EQ(outcome.err, "\n");
}

TEST(FatalReports, BadMemoryAllocationNamesTheRoutine)
{
    // The lambdas capture nothing and so convert to plain function pointers. The routine's name is
    // shown unchanged, with its double space, and the variant without an argument reports
    // 'unknown'.
    const struct {
        void (*report)();
        const char *expected;
    } cases[] = {
        {[] { ZRUGbmaBadMemoryAllocation("fetag:  tag stack"); },
         "E_UG0009 Out of memory in routine 'fetag:  tag stack'.\n\n"},
        {[] { zrugbma_BadMemoryAllocation(); }, "E_UG0009 Out of memory in routine 'unknown'.\n\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        const ChildOutcome outcome = run_in_child(c.report);
        EXPECT_EQ(outcome.exit_status, 255);
        EXPECT_EQ(outcome.out, c.expected);
        EXPECT_EQ(outcome.err, "\n");
    }
}

}  // namespace
