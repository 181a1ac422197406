// The writer turn of one database: the sessions that are about to write
// take it in the order they asked for it, one at a time, before SQLite's
// write lock, whose own waiting is not fair.
#ifndef DBSERVER_WRITER_TURN_H
#define DBSERVER_WRITER_TURN_H

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

namespace dbserver {

class WriterTurn {
public:
    enum class Taken { yes, timed_out, interrupted };

    // Waits in line for the turn until `deadline`, asking `interrupt` now
    // and then whether to give up.
    Taken take(std::chrono::steady_clock::time_point deadline, const std::function<bool()> &interrupt);
    // The turn when it is free and nobody waits for it; false else.
    bool take_if_free();
    void release();
    // Waits until at least `count` sessions wait in line, as take() waits:
    // yes when they do, else timed_out or interrupted.
    Taken await_waiters(std::size_t count, std::chrono::steady_clock::time_point deadline,
                        const std::function<bool()> &interrupt);

private:
    // Waits under `lock` until `done` holds, until `deadline`, asking
    // `interrupt` every so often.
    Taken wait(std::unique_lock<std::mutex> &lock, const std::function<bool()> &done,
               std::chrono::steady_clock::time_point deadline, const std::function<bool()> &interrupt);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<uint64_t> waiting_;   // tickets in arrival order
    uint64_t next_ticket_ = 0;
    bool held_ = false;
};

}  // namespace dbserver

#endif
