// One association with the server through the communication library:
// REQUEST, whole messages sent in frames of the server's advised size and
// received frame by frame up to a bound, and DISASSOC.
#ifndef CLIENTAPI_LINK_H
#define CLIENTAPI_LINK_H

#include <cstdint>
#include <string>
#include <vector>

namespace zrapi {

struct Message {
    int32_t type = 0;
    std::string body;
};

class Link {
public:
    Link() = default;
    ~Link() { close(); }
    Link(const Link &) = delete;
    Link &operator=(const Link &) = delete;

    // Opens the association to `partner` (a direct address when `direct`)
    // as `user`, without a password; 0 or the communication status.
    int32_t open(const std::string &partner, bool direct, const std::string &user);
    // 0 or the communication status.
    int32_t send(int32_t type, const std::string &body);
    // The next whole message; 0 or the communication status, or
    // message_too_long for a message past the library's bound.
    int32_t receive(Message &message);
    void close();

    bool is_open() const { return association_ >= 0; }
    int32_t level() const { return level_; }
    int32_t buffer_size() const { return buffer_size_; }

    // The status of a message longer than the library takes.
    static constexpr int32_t message_too_long = -1;

private:
    int32_t association_ = -1;
    int32_t level_ = 0;
    int32_t buffer_size_ = 0;
    std::vector<char> buffer_;
};

}  // namespace zrapi

#endif
