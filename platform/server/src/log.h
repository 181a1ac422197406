// The server's debugging log (--log FILE): one line per message received or
// sent, with its decoded fields. Every session thread writes to it; a line
// goes out whole with one write. Callers never pass a password: they write
// "not logged" in its place.
#ifndef DBSERVER_LOG_H
#define DBSERVER_LOG_H

#include <string>
#include <string_view>

namespace dbserver {

class Log {
public:
    Log() = default;
    ~Log();
    Log(const Log &) = delete;
    Log &operator=(const Log &) = delete;

    // Opens `path` for appending (created with mode 0600, never through a
    // symbolic link, only a regular file). False with the reason in `error`.
    bool open(const std::string &path, std::string &error);

    // Writes "<time> [<association>] <text>" as one line.
    void line(int association, std::string_view text) const;
    // Whether lines are written at all: callers make a costly line only then.
    bool on() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Appends `text` between `quote` characters, with bytes outside printable
// ASCII as \xNN, cut after `limit` bytes with "...".
void append_quoted(std::string &out, std::string_view text, size_t limit = 1000, char quote = '"');

}  // namespace dbserver

#endif
