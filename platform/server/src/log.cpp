// The debugging log: opened safely, written one whole line at a time with a
// time stamp and the association's number.
#include "log.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dbserver {

Log::~Log()
{
    // The descriptor stays -1 until open succeeds, so a log that was never opened has nothing to
    // close.
    if (fd_ >= 0)
        ::close(fd_);
}

bool Log::open(const std::string &path, std::string &error)
{
    // O_APPEND makes each write land at the file's current end, so earlier content is kept.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot open log file " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat status {};
    // The check is made on the open descriptor, not the path, so it concerns the very file that
    // will be written. A directory or a device is refused.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        error = "log file " + path + " is not a regular file";
        return false;
    }
    // Set only after both checks: until then on() is false and line() does nothing.
    fd_ = fd;
    return true;
}

void Log::line(int association, std::string_view text) const
{
    if (fd_ < 0)
        return;
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The remainder is the part within the second, which strftime cannot print: 5,123 ms since the
    // epoch gives 123, shown as ".123".
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm parts{};
    ::localtime_r(&seconds, &parts);
    char stamp[64];
    const size_t used = std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &parts);
    // strftime's count leaves out the terminating null, so this overwrites it and the two parts
    // join: with a four-digit year, 19 characters and then ".123 [7] ".
    std::snprintf(stamp + used, sizeof stamp - used, ".%03d [%d] ", static_cast<int>(millis),
                  association);

    // The line is put together first, so that session threads sharing the descriptor need no lock
    // around several writes.
    std::string whole(stamp);
    whole.append(text);
    whole.push_back('\n');
    size_t written = 0;
    while (written < whole.size()) {
        const ssize_t count = ::write(fd_, whole.data() + written, whole.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return;   // a log that cannot be written must not stop the server
        // After a short write the loop goes on with the rest of the line.
        written += static_cast<size_t>(count);
    }
}

void append_quoted(std::string &out, std::string_view text, size_t limit, char quote)
{
    out.push_back(quote);
    // The limit counts bytes of the input, not of the output, where one byte may become four
    // characters.
    const size_t shown = text.size() < limit ? text.size() : limit;
    for (size_t i = 0; i < shown; ++i) {
        // Unsigned, because a negative char such as 0xE9 would be widened with its sign and not
        // print as two digits.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == static_cast<unsigned char>(quote) || c == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
        } else if (c >= 0x20 && c < 0x7F) {
            out.push_back(static_cast<char>(c));
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out.append(escaped);
        }
    }
    out.push_back(quote);
    // The dots stand outside the closing quote, so they cannot be taken for part of the text:
    // "abcdef" with limit 3 gives "abc"... in quotes.
    if (shown < text.size())
        out.append("...");
}

}  // namespace dbserver
