// The connection log: when ZR_CONNECT_LOG names a file at the process's
// first connect, every connect writes how it hunts for its server there,
// one flushed line at a time with the process id in front. The file is
// opened for appending, created with mode 0600, and never through a
// symbolic link or onto anything but a regular file.
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <portlayer/mhrand.h>
#include <portlayer/nm.h>
#include <portlayer/pcproc.h>
#include <portlayer/tmstr.h>

#include "protocol_client.h"

namespace {

std::once_flag started;
int log_fd = -1;

// Writes the whole text, resuming after signals; the log is best effort.
void write_all(const std::string &text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(log_fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        done += static_cast<std::size_t>(written);
    }
}

// The log file opened for appending, or -1: a name that is a symbolic link
// or anything but a regular file is refused. Opening does not wait on a
// FIFO without a reader.
int open_log(const char *path)
{
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK,
                          0600);
    if (fd < 0)
        return -1;
    struct stat facts {};
    if (::fstat(fd, &facts) != 0 || !S_ISREG(facts.st_mode)) {
        ::close(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

void start()
{
    SYSTIME now{};
    TMnow(&now);
    MHsrand(static_cast<uint32_t>(now.TM_secs) * 1000u + static_cast<uint32_t>(now.TM_msecs));
    char *path = nullptr;
    NMgtAt("ZR_CONNECT_LOG", &path);
    if (path == nullptr || path[0] == '\0')
        return;
    log_fd = open_log(path);
    if (log_fd < 0)
        return;
    char stamp[TM_SIZE_STAMP];
    TMstr(&now, stamp);
    char head[128];
    const int32_t pid = PCpid();
    std::snprintf(head, sizeof head, "Process %d (0x%x) at %s\n", pid, static_cast<unsigned>(pid),
                  stamp);
    write_all(head);
}

}  // namespace

namespace embed::protocol {

void connection_log_start()
{
    std::call_once(started, start);
}

void connection_log(const char *format, ...)
{
    if (log_fd < 0)
        return;
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string line = std::to_string(PCpid()) + ": ";
    if (length > 0) {
        const std::size_t prefix = line.size();
        line.resize(prefix + static_cast<std::size_t>(length) + 1);
        std::vsnprintf(line.data() + prefix, static_cast<std::size_t>(length) + 1, format, again);
        line.resize(prefix + static_cast<std::size_t>(length));
    }
    va_end(again);
    write_all(line);
}

}  // namespace embed::protocol
