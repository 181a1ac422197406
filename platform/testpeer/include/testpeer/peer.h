// The scripted test peer: the far end of an association for tests of the
// protocol client and the stand-in server. It listens on the loopback (or
// connects to a listener), speaks the communication library's framing with
// its own socket and byte code, plays a script of byte-exact frames and
// records every frame it receives. Used only by tests.
#ifndef TESTPEER_PEER_H
#define TESTPEER_PEER_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace testpeer {

using Bytes = std::vector<std::uint8_t>;

// ---- Golden byte strings ------------------------------------------------

// The bytes that hex text spells: pairs of hex digits (either case), with
// blanks (space, tab, new line) allowed between bytes. Throws
// std::invalid_argument on any other character or a lone digit.
Bytes hex(std::string_view text);

// The bytes as lower-case hex pairs separated by single blanks, for
// readable failure messages.
std::string to_hex(std::span<const std::uint8_t> bytes);

// Builds a byte string piece by piece, little-endian, exactly as a test
// spells it: Golden().i4(2).i2(-21).text("abc").bytes().
class Golden {
public:
    // Two bytes; throws std::out_of_range outside -32768 to 65535.
    Golden &i2(std::int64_t value);
    // Four bytes; throws std::out_of_range outside -2^31 to 2^32 - 1.
    Golden &i4(std::int64_t value);
    Golden &hex(std::string_view text);   // as testpeer::hex
    Golden &text(std::string_view characters);   // the characters' bytes, no NUL
    Golden &append(std::span<const std::uint8_t> bytes);
    const Bytes &bytes() const { return bytes_; }

private:
    Bytes bytes_;
};

// ---- The framing ---------------------------------------------------------
// Every message travels as frames: a 16-byte header of four little-endian
// u32 {data length, message type, flags, reserved zero}, then the data.

constexpr std::size_t frame_header_size = 16;
constexpr std::uint32_t flag_end_of_message = 0x1;
constexpr std::uint32_t flag_expedited = 0x2;
// The association exchange: the client's peer info and the listener's
// 12-byte answer, each one frame.
constexpr std::uint32_t peer_info_type = 0x7F01;
constexpr std::uint32_t answer_type = 0x7F02;
// Request flags that decide which texts the peer info carries.
constexpr std::int32_t request_remote = 0x10;
constexpr std::int32_t request_password = 0x40;
// The longest frame data the peer takes; a longer header ends its reading.
constexpr std::uint32_t frame_data_limit = 0x1000000;
// The default time-out of every wait of the peer, in milliseconds.
constexpr int patience_ms = 10000;

struct FrameHeader {
    std::uint32_t length = 0;
    std::uint32_t type = 0;
    std::uint32_t flags = 0;
    std::uint32_t reserved = 0;
};

// A frame as it arrived: its header's four words and its data.
struct Frame {
    FrameHeader header;
    Bytes data;
};

// The frames of one channel (expedited or not) up to the one with end of
// message, joined. Its type is that of its first frame.
struct Message {
    std::uint32_t type = 0;
    bool expedited = false;
    Bytes data;
    std::size_t frame_count = 0;
};

// The peer info of a REQUEST: level, request flags and counted texts; the
// password goes only with request_password, the remote user and password
// only with request_remote.
struct PeerInfo {
    std::int32_t level = 0;
    std::int32_t flags = 0;
    std::string partner;
    std::string user;
    std::string password;
    std::string remote_user;
    std::string remote_password;
};

// The answer to a REQUEST: status (0 accepts, anything else refuses), the
// agreed level and the advised buffer size.
struct Answer {
    std::int32_t status = 0;
    std::int32_t level = 61;
    std::int32_t buffer_size = 8192;
};

// ---- Scripts -------------------------------------------------------------

enum class Action {
    answer,          // take the client's peer info, send `reply`
    request,         // send `info` as peer info, take the listener's answer
    send,            // send a message as frames
    raw_frame,       // send `header` exactly as given, then `data`
    expect,          // wait for a message of `type`
    stall,           // do nothing (but record) for `ms`
    close,           // close the link now
    cut_next_frame,  // the next frame sent stops after `keep` bytes; then close
};

// One step of a script; make it with the named constructors.
struct Step {
    Action action = Action::stall;
    std::uint32_t type = 0;        // send, expect
    Bytes data;                    // send, raw_frame
    std::vector<std::size_t> frame_sizes;   // send: data bytes of each frame; empty: one frame
    std::vector<std::uint32_t> frame_flags; // send: each frame's flags; empty: the default
    bool is_expedited = false;     // send
    FrameHeader header;            // raw_frame
    int ms = 0;                    // expect's time-out, stall's length
    std::size_t keep = 0;          // cut_next_frame: bytes of the frame written, header included
    Answer reply;                  // answer
    PeerInfo info;                 // request

    // Reads the client's peer-info message (recorded like any other) and
    // sends the answer frame.
    static Step answer(Answer reply = {});
    // Sends the peer-info frame of `info` and waits for the answer frame;
    // for a peer that connected to a listener.
    static Step request(PeerInfo info);
    // A message of `type`: by default one frame with end of message.
    static Step send(std::uint32_t type, Bytes data);
    // A frame whose header words go as given, whatever `data` holds: a
    // length past the data (then close), a length beyond the client's
    // buffer, a nonzero reserved word or unknown flags make it malformed.
    static Step raw_frame(FrameHeader header, Bytes data);
    // Waits for the next message of `type` after the one the last expect
    // matched; messages of other types meanwhile are only recorded.
    static Step expect(std::uint32_t type, int timeout_ms = patience_ms);
    static Step stall(int ms);
    static Step close();
    // Applies to the frame of the following send or raw_frame step: it is
    // written up to `keep` bytes (0 < keep < the frame's size), then the
    // link closes and the rest of that step is dropped.
    static Step cut_next_frame(std::size_t keep);

    // A send's data cut into frames of these sizes, which add up to the data.
    Step &frames(std::vector<std::size_t> sizes);
    // A send's frames with flag_expedited (the default flags then have it).
    Step &expedited();
    // A send's flag words, one per frame, replacing the default of end of
    // message on the last frame only.
    Step &flags(std::vector<std::uint32_t> words);
};

using Script = std::vector<Step>;

// What the peer saw; complete once Peer::wait returns.
struct Record {
    std::string error;               // why the script stopped; empty when all of it ran
    std::optional<PeerInfo> peer_info;   // what an answer step took
    std::optional<Answer> answer;    // what a request step took
    std::vector<Frame> frames;       // every frame received, in order of arrival
    std::vector<Message> messages;   // those frames reassembled, in order of completion
    bool partner_closed = false;     // the partner closed or reset its end
};

// ---- The peer ------------------------------------------------------------

struct ListenOn {
    std::string unix_path;   // empty: TCP on 127.0.0.1 at a free port
};

struct ConnectTo {
    std::string address;     // "127.x.y.z:port" or the path of a Unix socket
};

// One association's far end. A listening peer accepts one client when its
// script starts. The script runs in a thread or in a forked child; when it
// ends without a close step, the peer shuts its sending side and records
// until the partner closes (within patience_ms). Socket failures while
// setting up and faulty scripts throw std::system_error or
// std::invalid_argument; faults while the script runs go to Record::error.
class Peer {
public:
    explicit Peer(ListenOn where = {});
    explicit Peer(ConnectTo partner);
    ~Peer();   // stops a script still running
    Peer(const Peer &) = delete;
    Peer &operator=(const Peer &) = delete;

    // The address for a client's direct REQUEST (listening peers).
    const std::string &address() const;

    void start(Script script);            // in a thread of this process
    void start_in_child(Script script);   // in a child process
    // Waits for the script's end and gives what the peer recorded.
    const Record &wait();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace testpeer

#endif
