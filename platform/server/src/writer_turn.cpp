// The writer turn as a line of tickets under one lock: the front ticket
// takes the turn once it is free; a waiter that gives up leaves the line.
#include "writer_turn.h"

#include <algorithm>

namespace dbserver {

namespace {

// How often a waiter asks whether it is interrupted.
constexpr auto check_every = std::chrono::milliseconds(50);

}  // namespace

WriterTurn::Taken WriterTurn::wait(std::unique_lock<std::mutex> &lock, const std::function<bool()> &done,
                                   std::chrono::steady_clock::time_point deadline,
                                   const std::function<bool()> &interrupt)
{
    while (!done()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return Taken::timed_out;
        changed_.wait_until(lock, std::min(deadline, now + check_every));
        if (!done()) {
            lock.unlock();
            const bool stop = interrupt();
            lock.lock();
            if (stop)
                return Taken::interrupted;
        }
    }
    return Taken::yes;
}

WriterTurn::Taken WriterTurn::take(std::chrono::steady_clock::time_point deadline,
                                   const std::function<bool()> &interrupt)
{
    std::unique_lock lock(mutex_);
    const uint64_t ticket = next_ticket_++;
    waiting_.push_back(ticket);
    changed_.notify_all();   // for await_waiters
    const Taken taken = wait(lock, [&] { return !held_ && waiting_.front() == ticket; }, deadline, interrupt);
    if (taken != Taken::yes) {
        std::erase(waiting_, ticket);
        changed_.notify_all();   // the next in line may be at the front now
        return taken;
    }
    waiting_.pop_front();
    held_ = true;
    return taken;
}

WriterTurn::Taken WriterTurn::await_waiters(std::size_t count, std::chrono::steady_clock::time_point deadline,
                                            const std::function<bool()> &interrupt)
{
    std::unique_lock lock(mutex_);
    return wait(lock, [&] { return waiting_.size() >= count; }, deadline, interrupt);
}

bool WriterTurn::take_if_free()
{
    std::lock_guard lock(mutex_);
    if (held_ || !waiting_.empty())
        return false;
    held_ = true;
    return true;
}

void WriterTurn::release()
{
    std::lock_guard lock(mutex_);
    held_ = false;
    changed_.notify_all();
}

}  // namespace dbserver
