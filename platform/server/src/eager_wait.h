// Whether a wait for a client's next message first looks for it, awake,
// before it sleeps. A client that runs statement after statement sends its
// next request within microseconds of the answer, while a thread asleep in
// poll is woken through an interrupt from another processor, which on a
// virtual machine also has to wake a halted processor: that costs more than
// looking. So the wait looks for up to `window` first. A look that finds
// nothing makes the next wait sleep at once, and each further empty look
// doubles the waits that sleep at once, up to `most_skipped`; a look that
// finds the message makes the next wait look again. A client that pauses
// between statements so costs one empty look in every `most_skipped` + 1
// waits at most.
#ifndef DBSERVER_EAGER_WAIT_H
#define DBSERVER_EAGER_WAIT_H

#include <algorithm>
#include <chrono>

namespace dbserver {

class EagerWait {
public:
    static constexpr std::chrono::microseconds window{50};
    static constexpr int most_skipped = 16;

    // Whether this wait looks first.
    bool looks()
    {
        if (skipped_ == 0)
            return true;
        --skipped_;
        return false;
    }
    // What the look found within the window.
    void looked(bool found)
    {
        skip_after_miss_ = found ? 0 : std::clamp(2 * skip_after_miss_, 1, most_skipped);
        skipped_ = skip_after_miss_;
    }

private:
    int skipped_ = 0;           // the waits left that sleep at once
    int skip_after_miss_ = 0;   // how many the last empty look made sleep
};

}  // namespace dbserver

#endif
