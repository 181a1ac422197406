// The routines a process runs at its end, and the terminal's interrupts
// held off by levels: an interrupt that comes while they are held arrives
// when the last hold is undone, or at once when they are switched on.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>

#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <portlayer/ex.h>
#include <portlayer/pc.h>
#include <portlayer/pc.h>

namespace {

int exit_pipe = -1;

void first_routine()
{
    (void)!write(exit_pipe, "1", 1);
}

void second_routine()
{
    (void)!write(exit_pipe, "2", 1);
}

// Runs `body` in a child whose exit routines write into a pipe; gives what
// they wrote and the child's exit status.
template <class Body>
std::pair<std::string, int> at_exit_of_child(Body body)
{
    int ends[2];
    if (pipe(ends) != 0)
        return {"no pipe", -1};
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        exit_pipe = ends[1];
        body();
        _exit(99);   // the body ends the process itself
    }
    close(ends[1]);
    std::string written;
    char c;
    while (read(ends[0], &c, 1) == 1)
        written += c;
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return {written, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(ExitRoutines, RunNewestFirstWhenTheProcessEndsThroughExit)
{
    const auto [through_pcexit, status] = at_exit_of_child([] {
        if (PCatexit(first_routine) == OK && PCatexit(second_routine) == OK)
            PCexit(3);
    });
    EXPECT_EQ(through_pcexit, "21");
    EXPECT_EQ(status, 3);

    const auto [twice, plain_status] = at_exit_of_child([] {
        PCatexit(first_routine);
        PCatexit(first_routine);
        std::exit(0);
    });
    EXPECT_EQ(twice, "11");
    EXPECT_EQ(plain_status, 0);
}

TEST(ExitRoutines, ANullRoutineIsRefused)
{
    EXPECT_EQ(PCatexit(nullptr), PC_NO_ROOM);
}

volatile std::sig_atomic_t interrupts_seen = 0;

void count_interrupt(int)
{
    interrupts_seen = interrupts_seen + 1;
}

// Counts SIGINT for the test and puts the old handler and mask back.
class Interrupts : public testing::Test {
protected:
    void SetUp() override
    {
        interrupts_seen = 0;
        struct sigaction counting {};
        counting.sa_handler = count_interrupt;
        sigemptyset(&counting.sa_mask);
        sigaction(SIGINT, &counting, &old_action_);
        pthread_sigmask(SIG_SETMASK, nullptr, &old_mask_);
    }
    void TearDown() override
    {
        EXinterrupt(EX_ON);
        pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
        sigaction(SIGINT, &old_action_, nullptr);
    }

    static bool blocked()
    {
        sigset_t mask;
        pthread_sigmask(SIG_SETMASK, nullptr, &mask);
        return sigismember(&mask, SIGINT) == 1 && sigismember(&mask, SIGQUIT) == 1;
    }

private:
    struct sigaction old_action_ {};
    sigset_t old_mask_{};
};

TEST_F(Interrupts, AHeldInterruptArrivesWhenTheLastHoldIsUndone)
{
    EXinterrupt(EX_OFF);
    EXinterrupt(EX_OFF);
    EXPECT_TRUE(blocked());
    raise(SIGINT);
    EXPECT_EQ(interrupts_seen, 0);
    EXinterrupt(EX_RESET);
    EXPECT_EQ(interrupts_seen, 0);   // the outer hold stays
    EXinterrupt(EX_RESET);
    EXPECT_EQ(interrupts_seen, 1);
    EXPECT_FALSE(blocked());
    EXinterrupt(EX_RESET);           // nothing left to undo
    EXPECT_FALSE(blocked());
}

TEST_F(Interrupts, SwitchingOnLetsThemThroughWhateverTheLevels)
{
    EXinterrupt(EX_OFF);
    EXinterrupt(EX_OFF);
    raise(SIGINT);
    EXinterrupt(EX_ON);
    EXPECT_EQ(interrupts_seen, 1);
    EXPECT_FALSE(blocked());
    raise(SIGINT);
    EXPECT_EQ(interrupts_seen, 2);
    EXinterrupt(7);                  // an unknown mode changes nothing
    EXPECT_FALSE(blocked());
}

TEST_F(Interrupts, UndoingTheHoldKeepsTheMaskTheProgramHadBefore)
{
    sigset_t interrupt_only;
    sigemptyset(&interrupt_only);
    sigaddset(&interrupt_only, SIGINT);
    pthread_sigmask(SIG_BLOCK, &interrupt_only, nullptr);
    EXinterrupt(EX_OFF);
    raise(SIGINT);
    EXinterrupt(EX_RESET);
    EXPECT_EQ(interrupts_seen, 0);   // the program itself blocks SIGINT
    sigset_t mask;
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    EXPECT_EQ(sigismember(&mask, SIGINT), 1);
    EXPECT_EQ(sigismember(&mask, SIGQUIT), 0);
    pthread_sigmask(SIG_UNBLOCK, &interrupt_only, nullptr);
    EXPECT_EQ(interrupts_seen, 1);
}

}  // namespace
