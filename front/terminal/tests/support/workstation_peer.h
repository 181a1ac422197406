// A stand-in for the workstation program at the other end of the line: it
// takes the bytes the system sends, checks each frame (framing, checksum,
// sequence letter), splits batches at 0x02 and keeps every message, and
// answers as a workstation would: X310 to X010, P260/P261/P262 to
// P005/P006/P007, X316 to X016, and the replies a test queued for prompts,
// questions and text queries. Long messages (X050, X051) are kept whole. Events (user input, questions about the
// logs, malformed frames) wait in a list until the system reads with
// nothing left to read. It runs on the fake terminal (attach) or over a
// pseudo-terminal's master side (answer and take the bytes yourself).
#ifndef FRONT_TERMINAL_TESTS_SUPPORT_WORKSTATION_PEER_H
#define FRONT_TERMINAL_TESTS_SUPPORT_WORKSTATION_PEER_H

#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class WorkstationPeer {
public:
    // What the workstation reports in the hand-shake.
    struct Settings {
        int version[4] = {6, 3, 3, 1};   // the display program's a.b.c.d
        int accept = 1;                  // X316's answer
        bool answer_begin = true;        // X310 to X010
        int terminal = 7;                // the seventh number of P262
    };

    WorkstationPeer() = default;
    explicit WorkstationPeer(const Settings &settings) : settings_(settings) {}
    ~WorkstationPeer();
    WorkstationPeer(const WorkstationPeer &) = delete;
    WorkstationPeer &operator=(const WorkstationPeer &) = delete;

    // On the fake terminal: every send reaches receive(), its answer and,
    // when the system finds no input, the next event join the input.
    void attach();
    void detach();

    // The bytes the system sent; the answer to them, framed.
    std::string receive(std::string_view bytes);
    // The next event, framed (or raw), or empty when none is left.
    std::string next_event();

    // A framed payload with the peer's next sequence letter (or "?").
    std::string frame(std::string_view payload, bool resync = false);
    // A frame with any letter, correct checksum.
    static std::string frame_with(std::string_view payload, char letter);

    // Queues an event payload (framed when it is delivered) or raw bytes.
    void event(std::string payload) { events_.push_back({std::move(payload), false}); }
    void raw_event(std::string bytes) { events_.push_back({std::move(bytes), true}); }
    // Queues the reply payload to the next message with this identifier
    // ("X124" → "X424..."); prompts and questions without one get an
    // empty answer (X333, X334) or yes (X336).
    void reply(const std::string &identifier, std::string payload)
    {
        replies_[identifier].push_back(std::move(payload));
    }

    Settings &settings() { return settings_; }
    // Every message received, in order; what was wrong with frames; the
    // bytes that were not in a frame.
    const std::vector<std::string> &messages() const { return messages_; }
    const std::vector<std::string> &faults() const { return faults_; }
    const std::vector<std::string> &frames() const { return frames_; }
    const std::string &other() const { return other_; }
    // The messages with this identifier.
    std::vector<std::string> with(std::string_view identifier) const;
    void clear() { messages_.clear(), faults_.clear(), frames_.clear(), other_.clear(); }

private:
    struct Event {
        std::string bytes;
        bool raw;
    };
    std::string answer(const std::string &message);
    void take_frame(const std::string &body);

    Settings settings_;
    std::map<std::string, std::deque<std::string>> replies_;
    std::deque<Event> events_;
    std::vector<std::string> messages_;
    std::vector<std::string> faults_;
    std::vector<std::string> frames_;   // each frame's payload as received
    std::string other_;
    std::string pending_;   // a frame begun
    std::string long_;      // a long message begun, and its announced length
    std::size_t long_left_ = 0;
    bool in_frame_ = false;
    bool after_soh_ = false;
    char in_letter_ = 'A';
    char out_letter_ = 'A';
    bool attached_ = false;
};

#endif
