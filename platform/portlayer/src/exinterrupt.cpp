// Exceptions: the terminal's interrupt and quit signals held off by levels.
// Holding off blocks the two signals, so the system keeps one that arrives
// pending and delivers it when they are unblocked; the mask they had before
// the outermost hold comes back when the last hold is undone.
#include <csignal>
#include <initializer_list>

#include <pthread.h>

#include <portlayer/ex.h>

namespace {

int32_t hold_levels = 0;
sigset_t mask_before_hold;   // the signal mask when the outermost hold began

sigset_t interrupt_signals()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGQUIT);
    return signals;
}

// Unblocks those of the interrupt signals that were not blocked before the
// outermost hold.
void restore_mask_before_hold()
{
    sigset_t release;
    sigemptyset(&release);
    for (int signal : {SIGINT, SIGQUIT})
        if (sigismember(&mask_before_hold, signal) == 0)
            sigaddset(&release, signal);
    pthread_sigmask(SIG_UNBLOCK, &release, nullptr);
}

}  // namespace

extern "C" void EXinterrupt(int32_t mode)
{
    const sigset_t signals = interrupt_signals();
    switch (mode) {
    case EX_OFF:
        if (hold_levels == 0)
            pthread_sigmask(SIG_BLOCK, &signals, &mask_before_hold);
        ++hold_levels;
        break;
    case EX_RESET:
        if (hold_levels > 0 && --hold_levels == 0)
            restore_mask_before_hold();
        break;
    case EX_ON:
        hold_levels = 0;
        pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
        break;
    default:
        break;
    }
}
