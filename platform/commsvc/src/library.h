// Inside the communication library: faults, time-outs, byte order, the
// association record with its framing state, and the process-wide state that
// the services share (associations by id, the listening socket). Each
// service's source includes it.
#ifndef COMMSVC_LIBRARY_H
#define COMMSVC_LIBRARY_H

#include <commsvc/gca.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace commsvc {

// The outcome of a step: a status (0 success) and the errno behind it. It
// tests true when the step failed.
struct Fault {
    int32_t status = 0;
    int errnum = 0;
    explicit operator bool() const { return status != 0; }
};

// Stores the outcome in the block's head (status, errno and `detail`, the
// address or file concerned) and returns its status.
int32_t report(GCA_HEAD &head, Fault fault, std::string_view detail = {});

// A time-out in milliseconds turned into a point in time: negative waits for
// ever, 0 has expired at once.
class Deadline {
public:
    explicit Deadline(int timeout_ms);
    static Deadline forever() { return Deadline(-1); }
    // Milliseconds left for poll(): -1 for ever, 0 once expired.
    int remaining_ms() const;
    bool expired() const;
    bool endless() const { return forever_; }

private:
    bool forever_;
    bool now_ = false;   // time-out 0: expired from the start, no clock read
    std::chrono::steady_clock::time_point end_;
};

// Waits until `fd` is ready for `events`, restarting after signals with the
// time left. GC_TIME_OUT when the deadline passes first.
Fault wait_ready(int fd, short events, const Deadline &deadline);

// A socket or file descriptor owned by a scope.
class UniqueFd {
public:
    explicit UniqueFd(int fd = -1) : fd_(fd) {}
    ~UniqueFd();
    UniqueFd(const UniqueFd &) = delete;
    UniqueFd &operator=(const UniqueFd &) = delete;
    int get() const { return fd_; }
    // Hands the descriptor on; the scope no longer closes it.
    int release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// Little-endian words in byte buffers.
void put_u32(std::byte *to, uint32_t value);
uint32_t get_u32(const std::byte *from);

// Reads the fields of a received frame's data, each length checked against
// what is left of it: words, and counted fields (u32 length, bytes).
class FieldReader {
public:
    explicit FieldReader(std::span<const std::byte> bytes) : bytes_(bytes) {}

    bool word(uint32_t &value)
    {
        if (bytes_.size() < 4)
            return false;
        value = get_u32(bytes_.data());
        bytes_ = bytes_.subspan(4);
        return true;
    }

    // A counted field of at most `limit` bytes; it views the frame's data.
    bool counted(std::string_view &field, size_t limit)
    {
        uint32_t length = 0;
        if (!word(length) || length > limit || length > bytes_.size())
            return false;
        field = {reinterpret_cast<const char *>(bytes_.data()), length};
        bytes_ = bytes_.subspan(length);
        return true;
    }

    bool at_end() const { return bytes_.empty(); }

private:
    std::span<const std::byte> bytes_;
};

// A frame header as it travels.
struct FrameHeader {
    uint32_t length = 0;
    uint32_t type = 0;
    uint32_t flags = 0;
    uint32_t reserved = 0;
};
void encode_header(const FrameHeader &header, std::byte *to);
FrameHeader decode_header(const std::byte *from);
// Whether a received header keeps the rules: zero reserved word, known
// flags, a length the library takes.
bool header_valid(const FrameHeader &header);

// The bytes of a frame, or of the receive buffer, in storage that is wiped
// where it held data before it is freed or replaced: a frame may carry a
// password. It moves, and does not copy.
class FrameData {
public:
    FrameData() = default;
    // `size` bytes, not initialised, all of them wiped when they go.
    explicit FrameData(size_t size);
    ~FrameData() { release(); }
    FrameData(FrameData &&other) noexcept;
    FrameData &operator=(FrameData &&other) noexcept;

    std::byte *data() { return bytes_; }
    const std::byte *data() const { return bytes_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::byte *begin() { return bytes_; }
    std::byte *end() { return bytes_ + size_; }
    const std::byte *begin() const { return bytes_; }
    const std::byte *end() const { return bytes_ + size_; }

    // Grows to `size` bytes (not less than now), keeping the first `kept`;
    // the others are not initialised, nothing is filled in.
    void grow(size_t size, size_t kept);
    // Notes that the first `end` bytes hold data: the storage is wiped up
    // to the furthest end noted.
    void hold(size_t end) { held_ = std::max(held_, std::min(end, size_)); }

private:
    void release();

    std::byte *bytes_ = nullptr;
    size_t size_ = 0;
    size_t held_ = 0;   // the bytes from the start that have held data
};

struct Frame {
    FrameHeader header;
    FrameData data;
};

// One association: its socket, closed when the last user lets go, and the
// receive state that survives between calls: one receive buffer, reused,
// holding the bytes received and not yet taken (whole frames, then a frame
// begun), and frames kept for the other channel. The frames of the first
// messages, which may carry a password, are wiped in the buffer once taken;
// the buffer, which is never filled in beforehand, is wiped as far as data
// ever reached when it grows and when the association ends. Sends and
// receives are each serialized on it.
class Association {
public:
    explicit Association(int fd) : fd_(fd) {}
    ~Association();
    Association(const Association &) = delete;
    Association &operator=(const Association &) = delete;

    int fd() const { return fd_; }
    // Gives up the socket without closing it.
    void release() { fd_ = -1; }

    // Writes one whole frame, continuing partial writes, with MSG_NOSIGNAL;
    // while the output is held, adds it to what is held (written with it
    // when it would take what is held past GCA_HELD_BYTES_MAX).
    Fault send_frame(uint32_t type, std::span<const std::byte> data, uint32_t flags);
    // With `held` holds the output, and with `write` too writes what is
    // held first; without, writes what is held and ends the hold.
    Fault hold(bool held, bool write = false);
    // Notes that the socket's receive time-out is not known: another
    // process may have set it while it held the association.
    void forget_receive_timeout()
    {
        std::lock_guard lock(receive_mutex_);
        receive_timeout_ms_ = -1;
    }

    // The next frame of `channel`: its header, and its data copied to the
    // start of `into`. A frame longer than `into` gives GC_BUFFER_TOO_SMALL
    // and leaves the association unusable. Frames of the other channel met
    // on the way are kept, in order, for their receiver. GCA_CHANNEL_EITHER
    // takes an expedited frame that has come, else the next normal one.
    Fault receive(int channel, std::span<std::byte> into, const Deadline &deadline,
                  FrameHeader &header);

private:
    // Receives what the socket has into the free end of the buffer (at
    // least one byte), waiting until the deadline when nothing is there.
    Fault fill_inbox(const Deadline &deadline);
    // Sets the socket's receive time-out (0: none) unless it has it.
    Fault set_receive_timeout(int timeout_ms);
    // Whether the socket is a Unix socket (asked once).
    bool unix_socket();
    // Makes room for `need` bytes from the first byte not taken: moves them
    // to the front, or grows the buffer once more data has arrived.
    Fault make_room(size_t need, const Deadline &deadline);
    // Receives until a whole frame starts the bytes not taken; its header
    // goes to `header`. Without `look`, the socket is not read: no whole
    // frame there gives GC_TIME_OUT.
    Fault next_frame(int channel, size_t room, const Deadline &deadline, bool look,
                     FrameHeader &header);
    // receive() of one channel, under receive_mutex_; `look` as for
    // next_frame().
    Fault take(int channel, std::span<std::byte> into, const Deadline &deadline, bool look,
               FrameHeader &header);
    // Takes the whole frame that starts the buffer, wiping the bytes of the
    // first messages' frames.
    void consume(const FrameHeader &header);
    // Whether a frame for the channel not being received fits within the
    // bounds of what is kept for it (GCA_KEPT_).
    bool keepable(const FrameHeader &header) const;
    Fault unusable(Fault fault);
    // Writes the parts in order as one stream, continuing partial writes;
    // a write cut short leaves the association unusable. Under send_mutex_.
    Fault write_parts(std::span<const std::span<const std::byte>> parts);
    // Writes what is held with `more` after it, and empties it (wiped).
    // Under send_mutex_.
    Fault write_held(std::span<const std::span<const std::byte>> more);

    int fd_;
    std::atomic<bool> broken_{false};   // a framing fault: every later call fails
    std::mutex send_mutex_;
    bool holding_ = false;                   // the output is held
    std::vector<std::byte> held_output_;     // the frames held, headers and data
    std::mutex receive_mutex_;
    FrameData inbox_;                        // the receive buffer
    size_t inbox_start_ = 0;                 // its first byte not taken
    size_t inbox_end_ = 0;                   // the end of the bytes received
    int messages_taken_ = 0;                 // whole messages taken, counted up to the first few
    bool drained_ = false;                   // the last receive from the socket found nothing
    int receive_timeout_ms_ = 0;             // the socket's receive time-out: 0 none, -1 not known
    int domain_ = -1;                        // the socket's address family, once asked
    std::array<std::deque<Frame>, 2> kept_;  // whole frames by channel
    size_t kept_bytes_ = 0;                  // their headers and data
};

// The registered listening socket; a Unix socket's path is removed when the
// process that made it lets go.
class Listener {
public:
    Listener(int fd, std::string address, bool unix_path);
    ~Listener();
    Listener(const Listener &) = delete;
    Listener &operator=(const Listener &) = delete;

    int fd() const { return fd_; }
    const std::string &address() const { return address_; }

    // A connection accepted whose peer info has not come whole, and the
    // time it has for it.
    struct Waiting {
        std::shared_ptr<Association> association;
        Deadline deadline;
    };
    // One LISTEN at a time accepts and watches the waiting connections.
    std::timed_mutex &listening() { return listening_; }
    std::vector<Waiting> &waiting() { return waiting_; }

private:
    int fd_;
    std::string address_;
    bool unix_path_;
    pid_t owner_;
    std::timed_mutex listening_;
    std::vector<Waiting> waiting_;
};

// The process-wide state, guarded by one lock; I/O runs outside it.
class Library {
public:
    static Library &instance();

    void initiate();
    // Ends the library: gives up every association and the listener.
    void terminate();
    bool initiated();

    // Enters a new association under its socket's number.
    void add(std::shared_ptr<Association> association);
    // The association of socket `fd`, entered anew when the library has none.
    std::shared_ptr<Association> adopt(int fd);
    std::shared_ptr<Association> find(int id);
    // Takes the association out of the table; null when unknown.
    std::shared_ptr<Association> remove(int id);

    // Notes the association that this process SAVEd under `name`.
    void note_hand_over(const std::string &name, const std::shared_ptr<Association> &association);
    // Takes the note of `name` out: the association this process saved
    // under it, or null when it saved none (or that association has ended).
    std::shared_ptr<Association> take_hand_over(const std::string &name);

    // Sets the listener unless one exists; false then.
    bool set_listener(std::shared_ptr<Listener> listener);
    std::shared_ptr<Listener> listener();

private:
    std::mutex mutex_;
    std::atomic<bool> initiated_{false};   // read without the lock on every call
    std::map<int, std::shared_ptr<Association>> associations_;
    std::map<std::string, std::weak_ptr<Association>> hand_overs_;   // saved names, not taken back
    std::shared_ptr<Listener> listener_;
};

// Makes `directory` (mode 0700) when it does not exist and checks that it
// is a directory (not a link) of this user, open to no one else: 0, or the
// errno that says why not.
int make_private_directory(const std::string &directory);

// The services, each on its own block type; each returns the status it
// stored in the head.
int32_t service_request(GCA_REQUEST_BLOCK &block, int timeout_ms);
int32_t service_register(GCA_REGISTER_BLOCK &block);
int32_t service_listen(GCA_LISTEN_BLOCK &block, int timeout_ms);
// LISTEN until `deadline`, each client accepted having `client_ms` from its
// accept for its peer info, however little of the deadline is left.
int32_t service_listen(GCA_LISTEN_BLOCK &block, const Deadline &deadline, int client_ms);
// LISTEN with a completion routine: management requests answered, the
// routine called with the block before the return.
int32_t service_listen_completing(GCA_LISTEN_BLOCK &block, int timeout_ms,
                                  void (*completion)(void *));
int32_t service_answer(GCA_RQRESP_BLOCK &block);
int32_t service_save(GCA_SAVE_BLOCK &block);
int32_t service_restore(GCA_RESTORE_BLOCK &block);
int32_t service_format(GCA_FORMAT_BLOCK &block);
int32_t service_send(GCA_SEND_BLOCK &block);
int32_t service_hold(GCA_HOLD_BLOCK &block);
int32_t service_receive(GCA_RECEIVE_BLOCK &block, int timeout_ms);
int32_t service_interpret(GCA_INTERPRET_BLOCK &block);

}  // namespace commsvc

#endif
