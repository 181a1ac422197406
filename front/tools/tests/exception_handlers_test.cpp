// The tools' last-resort handler, each case in a process of its own: the
// exit handlers run first, one line reports the exception, the process ends
// with a status that names it (never 0), a system exception is reported
// and passed on, a second exception is passed on unreported; and the
// handler that brings an expression error back to its declaring point.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <portlayer/ex.h>

#include "child_process.h"
#include "fe_errors.h"
#include "fe_tools.h"

namespace {

// Raises `number` with the arguments under FEhandler in a child.
ChildOutcome raised(int32_t number, int32_t count = 0, void (*exit_handler)() = nullptr)
{
    return run_in_child([=] {
        if (exit_handler != nullptr)
            FEset_exit(exit_handler);
        EXguard(FEhandler, [=] {
            static const char first[] = "ZRfirst";
            static const char second[] = "ZRsecond";
            if (count == 0)
                EXsignal(number, 0);
            else if (count == 1)
                EXsignal(number, 1, first);
            else
                EXsignal(number, 2, first, second);
        });
        std::printf("handler returned\n");
    });
}

const std::string kStopped = "E_UG0031 The program was stopped by an exception:";
const std::string kTrailer = "Please report this problem with what the program was doing.";

TEST(LastResortHandler, ReportsOnceAndEndsWithTheExceptionsStatus)
{
    const struct {
        int32_t number;
        int32_t count;
        std::string report;
        int status;
    } cases[] = {
        {FE_EX_BUS_ERROR, 0, kStopped + " a bus error.", 3},
        {FE_EX_END_OF_INPUT, 0, kStopped + " the end of the input was reached.", 255},
        {EXFEBUG, 1, kStopped + " an internal error of the front end. (in routine ZRfirst) " + kTrailer, 0x10},
        {EXFEBUG, 2, kStopped + " an internal error of the front end. " + kTrailer, 0x10},
        {FE_EX_FORMS_BUG, 1, kStopped + " an internal error of the forms system. (in routine ZRfirst) " + kTrailer, 0x13},
        // Unknown: its number is reported; its low byte is the status.
        {0x12345, 0, "E_UG0038 Unknown exception 0x12345. " + kTrailer, 0x45},
        // A low byte of 0 would end the process as a success.
        {0x12300, 0, "E_UG0038 Unknown exception 0x12300. " + kTrailer, 1},
    };
    for (const auto &c : cases) {
        const ChildOutcome outcome = raised(c.number, c.count);
        EXPECT_EQ(outcome.exit_status, c.status) << std::hex << c.number;
        EXPECT_EQ(outcome.out, c.report + "\n") << std::hex << c.number;
    }
}

void exit_message_seen() { std::printf("exit handler ran\n"); }

void raises_again() { EXsignal(FE_EX_KILLED, 0); }

TEST(LastResortHandler, ExitHandlersRunFirstAndASecondExceptionIsPassedOn)
{
    ChildOutcome outcome = raised(FE_EX_KILLED, 0, exit_message_seen);
    EXPECT_EQ(outcome.exit_status, 4);
    const size_t handler = outcome.out.find("exit handler ran");
    const size_t report = outcome.out.find(kStopped + " the process was killed.");
    ASSERT_NE(handler, std::string::npos) << outcome.out;
    ASSERT_NE(report, std::string::npos) << outcome.out;
    EXPECT_LT(handler, report);

    // The exit handler's own exception reaches the handler of the frame
    // outside, which passes it on: nothing reports it, and the first
    // report is never written.
    outcome = run_in_child([] {
        FEset_exit(raises_again);
        EXguard(FEhandler, [] { EXguard(FEhandler, [] { EXsignal(FE_EX_BUS_ERROR, 0); }); });
    });
    EXPECT_EQ(outcome.out.find("E_UG0031"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.exit_status, 0);
}

TEST(LastResortHandler, ASystemExceptionIsReportedAndPassedOn)
{
    const ChildOutcome outcome = run_in_child([] {
        EXguard(FEhandler, [] { EXsignal(EXSEGVIO, 0); });
        std::printf("passed on\n");
    });
    // Passed on past the last frame, it ends the process through the layer.
    EXPECT_EQ(outcome.exit_status, 1);
    EXPECT_EQ(outcome.out.rfind("System exception 0x10A20: segment violation", 0), 0u) << outcome.out;
    EXPECT_NE(outcome.out.find(kTrailer), std::string::npos);
    EXPECT_EQ(outcome.out.find("passed on"), std::string::npos);
}

TEST(LastResortHandler, AnUnwindPassesBeforeItIsCounted)
{
    EX_ARGS unwind{0, EX_UNWIND, 0, nullptr};
    EXPECT_EQ(FEhandler(&unwind), EX_RESIGNAL);
    // Still the first exception the handler sees: it reports.
    const ChildOutcome outcome = run_in_child([] {
        EX_ARGS again{0, EX_UNWIND, 0, nullptr};
        FEhandler(&again);
        EXguard(FEhandler, [] { EXsignal(FE_EX_BUS_ERROR, 0); });
    });
    EXPECT_EQ(outcome.exit_status, 3);
}

TEST(ExpressionErrorHandler, UnwindsAnExpressionErrorOnly)
{
    EXPECT_EQ(EXguard(FEjmp_handler, [] { EXsignal(FE_EX_EXPRESSION_ERROR, 0); }), FE_EX_EXPRESSION_ERROR);
    EX_ARGS other{0, FE_EX_BUS_ERROR, 0, nullptr};
    EXPECT_EQ(FEjmp_handler(&other), EX_RESIGNAL);
    EX_ARGS expression{0, FE_EX_EXPRESSION_ERROR, 0, nullptr};
    EXPECT_EQ(FEjmp_handler(&expression), EX_DECLARE);
}

}  // namespace
