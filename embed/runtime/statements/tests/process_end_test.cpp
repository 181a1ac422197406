// The ends of a program, each in a child process: WHENEVER ... STOP shows
// the error, "SQL STOP." and ends every session before the program exits
// with -1; the exit routine at the process's end ends every session once,
// also when a session's end comes back into it, and leaves only
// savepassword in the option word.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <portlayer/pc.h>

#include "child_process.h"
#include "tests/error_fixture.h"

namespace {

class ProcessEnd : public ErrorRoad {};

// Registered before the exit routine, so it runs after it.
void show_what_is_left()
{
    std::printf("sessions left: %d, options 0x%x\n", ZRglbcb->lg_session_count,
                static_cast<unsigned>(ZRglbcb->lg_options));
}

TEST_F(ProcessEnd, StopShowsTheErrorEndsEverySessionAndExits)
{
    make(2, "second");
    use(session_);
    const ChildOutcome child = run_in_child([] {
        PCatexit(show_what_is_left);
        ZRseterr(ZRno_err);
        ZRSQLCA area = fresh_area();
        ZRsqInit(&area);
        ZRlocerr(31000, 0x970010, 0, 0);
        std::fflush(stdout);
        std::printf("stopping\n");
        ZRsqStop(&area);
        std::printf("the program went on\n");
    });
    EXPECT_EQ(child.exit_status, 255);
    const std::size_t stopping = child.out.find("stopping\n");
    ASSERT_NE(stopping, std::string::npos) << child.out;
    const std::string after = child.out.substr(stopping + 9);
    // The error is shown once (not again by the end of the sessions).
    const std::size_t error = after.find("E_LQ0010");
    ASSERT_NE(error, std::string::npos) << child.out;
    EXPECT_EQ(after.find("E_LQ0010", error + 1), std::string::npos) << child.out;
    const std::size_t stop = after.find("SQL STOP.\n");
    EXPECT_LT(error, stop) << child.out;
    EXPECT_NE(after.find("sessions left: 0"), std::string::npos) << child.out;
    EXPECT_EQ(child.out.find("went on"), std::string::npos) << child.out;
}

TEST_F(ProcessEnd, StopWithoutAnErrorShowsOnlyItsLine)
{
    const ChildOutcome child = run_in_child([] {
        ZRSQLCA area = fresh_area();
        ZRsqInit(&area);
        ZRsqStop(&area);
    });
    EXPECT_EQ(child.exit_status, 255);
    EXPECT_EQ(child.out, "SQL STOP.\n");
}

TEST_F(ProcessEnd, TheExitRoutineEndsEverySessionOnceAlsoWhenReEntered)
{
    make(2, "second");
    make(-2, "tool");
    use(session_);
    ZRglbcb->lg_options |= ZR_OPT_PRINTQRY | ZR_OPT_PROGRAMQUIT | ZR_OPT_SAVEPASSWORD;
    const ChildOutcome child = run_in_child([] {
        static int forms_ends;
        ZRLIBQgdata->gd_forms_active = 1;
        ZRLIBQgdata->gd_forms_end = [](int32_t) {
            // A fatal end met while the sessions end comes back here.
            ++forms_ends;
            ZRlqExit();
            std::printf("re-entered with %d sessions\n", ZRglbcb->lg_session_count);
        };
        PCatexit(show_what_is_left);
        PCatexit(ZRlqExit);
        std::exit(0);
    });
    EXPECT_EQ(child.exit_status, 0);
    EXPECT_EQ(child.out, "re-entered with 3 sessions\nsessions left: 0, options 0x10000\n");
}

}  // namespace
