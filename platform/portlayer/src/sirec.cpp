// The record reader: one line (or the piece of it that fits) per call,
// over the C library's streams.
#include <cstdio>

#include <portlayer/si.h>

extern "C" int32_t SIgetrec(char *buffer, int32_t size, FILE *stream)
{
    if (buffer == nullptr || size < 2) {
        if (buffer != nullptr && size > 0)
            buffer[0] = '\0';
        return SI_ENDFILE;
    }
    buffer[0] = '\0';
    if (stream == nullptr || std::fgets(buffer, size, stream) == nullptr) {
        buffer[0] = '\0';
        return SI_ENDFILE;
    }
    return OK;
}
