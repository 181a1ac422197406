// Standard streams: printf onto standard output, a stream or the null
// stream, flushing, and the check that the three standard streams are open
// before the front end reports on them.
#include <cerrno>
#include <cstdarg>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

#include <portlayer/si.h>

extern "C" {

void SIfprintf(FILE *stream, const char *format, ...)
{
    if (stream == SI_NULL_STREAM || format == nullptr)
        return;
    va_list args;
    va_start(args, format);
    std::vfprintf(stream, format, args);
    va_end(args);
}

void SIprintf(const char *format, ...)
{
    if (format == nullptr)
        return;
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
}

void SIflush(FILE *stream)
{
    std::fflush(stream);   // a null stream flushes every stream
}

int32_t SIeqinit(void)
{
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lower descriptors are open by now, so open() takes this one.
        const int opened = open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened == -1)
            return SI_CANT_OPEN;
        if (opened != descriptor) {
            const bool moved = dup2(opened, descriptor) == descriptor;
            close(opened);
            if (!moved)
                return SI_CANT_OPEN;
        }
    }
    return OK;
}

}
