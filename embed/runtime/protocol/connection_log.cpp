// The connection log: when ZR_CONNECT_LOG names a file at the process's
// first connect, every connect writes how it hunts for its server there,
// one flushed line at a time with the process id in front. The file is
// opened for appending as a private file: created with mode 0600, never
// through a symbolic link, and only a regular file of the process's user.
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

#include <unistd.h>

#include <portlayer/mhrand.h>
#include <portlayer/nm.h>
#include <portlayer/pcproc.h>
#include <portlayer/sifile.h>
#include <portlayer/tmstr.h>

#include "protocol_client.h"

namespace {

std::once_flag started;
int log_fd = -1;
FILE *log_stream = nullptr;   // holds log_fd open; lines go straight to log_fd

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

// The log file opened for appending through the private-file opener, or -1.
int open_log(const char *path)
{
    FILE *stream = nullptr;
    if (SIopen_private(path, 1, &stream) != OK)
        return -1;
    log_stream = stream;
    return fileno(stream);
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
