// Whole messages over one association of the communication library, for a
// session thread: receiving gathers a message's frames (checking their type,
// the message size and the time between them) and watches the expedited
// channel for interrupts; sending cuts a message into frames that fit the
// advised buffer size and logs it.
#ifndef DBSERVER_CONNECTION_H
#define DBSERVER_CONNECTION_H

#include <atomic>
#include <chrono>
#include <concepts>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "codec.h"
#include "eager_wait.h"
#include "log.h"

namespace dbserver {

// What a wait for the next message gave.
enum class Arrival {
    message,     // a whole message: type() and body()
    attention,   // a GCA_ATTENTION, on either channel: attention_kind()
    idle,        // nothing before the deadline
    stopping,    // the server is stopping
    lost,        // the peer is gone
    broken,      // framing broken, or a message past the size limit: drop the peer
};

class Connection {
public:
    Connection(int association, const Log &log, const std::atomic<bool> &stopping);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    int association() const { return association_; }
    void set_level(int32_t level) { level_ = level; }
    int32_t level() const { return level_; }

    // Waits for the next message or interrupt until `deadline` (none: for
    // ever). `why` says what broke.
    Arrival next(std::chrono::steady_clock::time_point deadline, std::string &why);
    static std::chrono::steady_clock::time_point never()
    {
        return std::chrono::steady_clock::time_point::max();
    }
    int32_t type() const { return type_; }
    ByteSpan body() const { return message_; }
    int32_t attention_kind() const { return attention_kind_; }
    // Overwrites the received bytes (they may hold a password).
    void wipe();

    // Polls the expedited channel once: attention (consumed; see
    // attention_kind()), idle, lost or broken.
    Arrival poll_attention(std::string &why);
    // Drops the messages of the normal channel that came before an
    // attention, which the attention overtakes: they belong to the request
    // it interrupts. They have all arrived with it, and the client sends
    // nothing more until it has the acknowledgement. The frames dropped.
    int drop_before_attention();

    // Sends one message; false when the peer is gone. The log line is
    // "> <name> <description>".
    bool send(int32_t type, ByteSpan body, const std::string &description);
    // The same with the description made by `describe()`, called only when
    // the log is written.
    template <std::invocable Describe>
    bool send(int32_t type, ByteSpan body, Describe describe)
    {
        return send(type, body, logging() ? std::string(describe()) : std::string());
    }
    // Holds what is sent from now to the end of the answer, so that the
    // client reads a whole answer at once: it leaves together at
    // end_answer() (in pieces of GCA_HELD_BYTES_MAX before). What is sent
    // outside an answer is not held.
    void hold_answer();
    // Ends the answer: what is held is written. Each wait for the client's
    // next message ends it first. False when what was held could not be
    // sent: the peer is gone.
    bool end_answer();

    // The time the current send began, or 0 when none runs (for the
    // watchdog of stalled peers), in steady-clock milliseconds.
    int64_t sending_since() const { return sending_since_; }
    // Cuts the association off under a send that does not end: the send
    // then fails. Called by the watchdog and on stop.
    void cut_off();

    // Writes "<text>" into the log for this association.
    void note(std::string_view text) const { log_.line(association_, text); }
    // The same with the text made by `make()`, called only when the log is
    // written.
    template <std::invocable Make>
    void note(Make make) const
    {
        if (logging())
            log_.line(association_, make());
    }
    // Whether the log is written: a costly line is made only then.
    bool logging() const { return log_.on(); }

    // Ends the association (DISASSOC); further calls do nothing.
    void close();

private:
    // Holds the output, or writes what is held and ends the hold.
    bool hold_output(bool held);
    // One frame of `channel` into the buffer (frame_type_, frame_,
    // frame_end_); 0 or the status.
    int receive_frame(int channel, int timeout_ms);
    // The first frame of the next message or an attention when it comes
    // while the wait looks for it (see EagerWait): 0 or the status, else
    // GC_TIME_OUT.
    int look_for_frame();
    // The kind word of an attention frame's body (0 when it has none).
    Arrival take_attention();
    // An expedited frame received: an attention, or a broken peer.
    Arrival expedited_frame(std::string &why);
    // Appends the frame to the message; growing the message wipes the
    // memory it leaves.
    void append_frame();

    int association_;
    int32_t level_ = 0;
    const Log &log_;
    const std::atomic<bool> &stopping_;
    std::unique_ptr<std::byte[]> buffer_;
    ByteSpan frame_;
    size_t buffer_used_ = 0;   // the most of buffer_ any frame filled since the last wipe
    bool frame_end_ = false;
    int32_t type_ = 0;
    Bytes message_;
    int32_t attention_kind_ = 0;
    int32_t frame_type_ = 0;
    int32_t frame_channel_ = 0;   // the channel of the frame received last
    EagerWait eager_;
    std::mutex state_mutex_;   // orders close() and cut_off(): never cut a closed socket
    std::atomic<int64_t> sending_since_{0};
    bool closed_ = false;
    bool held_ = false;        // output held
    bool answering_ = false;   // within an answer held
    size_t held_bytes_ = 0;   // the frames' bytes held since the hold began or the last write
};

// Steady-clock milliseconds now.
int64_t now_ms();

}  // namespace dbserver

#endif
