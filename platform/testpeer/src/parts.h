// The test peer's inner parts, shared by its sources: little-endian words,
// the frame and association-exchange codecs, message reassembly, the link
// that reads and writes a socket, the script runner and the report a child
// hands its parent. None of it is shared with the library under test.
#ifndef TESTPEER_PARTS_H
#define TESTPEER_PARTS_H

#include <testpeer/peer.h>

#include <array>
#include <chrono>
#include <stdexcept>

namespace testpeer {

// ---- Words and codecs (framing.cpp) ---------------------------------------

void put_u32(Bytes &out, std::uint32_t value);
std::uint32_t get_u32(const std::uint8_t *from);

// A counted text or byte string: u32 length, then the bytes.
void put_text(Bytes &out, std::string_view text);
void put_bytes(Bytes &out, std::span<const std::uint8_t> bytes);

// Takes words and counted strings off the front of received bytes, each
// length checked against the bytes left; false when one runs past them.
class FieldReader {
public:
    explicit FieldReader(std::span<const std::uint8_t> data) : data_(data) {}
    bool word(std::int32_t &value);
    bool bytes(Bytes &value);
    bool text(std::string &value);
    bool at_end() const { return data_.empty(); }

private:
    std::span<const std::uint8_t> data_;
};

std::array<std::uint8_t, frame_header_size> encode_header(const FrameHeader &header);
FrameHeader decode_header(const std::uint8_t *from);

// The peer-info frame's data for `info`, its texts chosen by its flags.
Bytes encode_peer_info(const PeerInfo &info);
// The fields of a peer-info frame; nothing when a length runs past the data
// or bytes are left over.
std::optional<PeerInfo> decode_peer_info(std::span<const std::uint8_t> data);

Bytes encode_answer(const Answer &answer);
// The fields of an answer frame; nothing unless it is exactly 12 bytes.
std::optional<Answer> decode_answer(std::span<const std::uint8_t> data);

// Joins frames into messages, one open message per channel.
class Reassembler {
public:
    // Adds a frame; a message it completes goes to `messages`.
    void add(const Frame &frame, std::vector<Message> &messages);

private:
    std::array<std::optional<Message>, 2> open_;   // normal, expedited
};

// ---- Script failures --------------------------------------------------------

// A step that could not be carried out; its text goes to Record::error.
class ScriptFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using Clock = std::chrono::steady_clock;

inline Clock::time_point after_ms(int ms)
{
    return Clock::now() + std::chrono::milliseconds(ms);
}

// ---- The link (link.cpp) ------------------------------------------------------

// One connected socket, non-blocking, read whenever the peer waits, so that
// every frame the partner sends is recorded and neither side can block the
// other. A readable `stop` descriptor aborts any wait.
class Link {
public:
    Link(int fd, int stop, Record &record);
    ~Link();
    Link(const Link &) = delete;
    Link &operator=(const Link &) = delete;

    // Waits until `done()` holds, reading meanwhile. Throws ScriptFailure,
    // naming `what`, when the deadline passes or the partner closes first.
    // A header the peer cannot take, or a failing socket, throws too.
    template <class Done>
    void wait_for(Done done, Clock::time_point deadline, std::string_view what)
    {
        while (!done()) {
            if (partner_gone_)
                fail_closed(what);
            if (Clock::now() >= deadline)
                fail_late(what);
            serve(false, deadline);
        }
    }
    // Reads (when the link is open) until `deadline`.
    void idle(Clock::time_point deadline);
    // Writes all of `bytes`, reading meanwhile.
    void write(std::span<const std::uint8_t> bytes, Clock::time_point deadline);
    // Closes the socket at once.
    void close();
    // Shuts the sending side, then reads until the partner closes.
    void finish(Clock::time_point deadline);

    bool closed() const { return fd_ < 0; }

private:
    // One wait for input (and for room to write when `writing`); reads what
    // came. True when the socket takes more bytes.
    bool serve(bool writing, Clock::time_point deadline);
    void read_available();
    // Moves every whole frame of the input to the record.
    void take_frames();
    [[noreturn]] void fail_closed(std::string_view what);
    [[noreturn]] void fail_late(std::string_view what);

    int fd_;
    int stop_;
    Record &record_;
    Reassembler reassembler_;
    Bytes input_;                 // bytes read, not yet a whole frame
    bool partner_gone_ = false;   // end of file or reset: nothing more to read
};

// Accepts one connection on `listener` within the deadline; throws
// ScriptFailure when none comes.
int accept_one(int listener, int stop, Clock::time_point deadline);

// ---- Scripts (script.cpp) -----------------------------------------------------

// Throws std::invalid_argument when a step cannot be played as written.
void validate(const Script &script);

// Plays the script on the connected socket `fd` (or, with `listener`, on the
// client it accepts first) and records into `record`. Never throws.
void run_script(const Script &script, int fd, int listener, int stop, Record &record);

// ---- The child's report (report.cpp) -------------------------------------------

Bytes encode_record(const Record &record);
// The record, its messages rebuilt from its frames; false when damaged.
bool decode_record(std::span<const std::uint8_t> bytes, Record &record);

}  // namespace testpeer

#endif
