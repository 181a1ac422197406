// The open test of a stream: its descriptor must name an open file (a
// program started with standard output closed has none behind stdout).
#include <cstdio>

#include <fcntl.h>

#include <portlayer/si.h>

extern "C" int32_t SIisopen(FILE *stream)
{
    if (stream == nullptr)
        return 0;
    const int descriptor = ::fileno(stream);
    if (descriptor < 0)
        return 0;
    return ::fcntl(descriptor, F_GETFD) != -1 ? 1 : 0;
}
