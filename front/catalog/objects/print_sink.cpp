// The print sink of the object system: the printing methods and the
// writer of encoded text hand it printf-style pieces, and it puts them
// into a file or standard stream (a newline after each piece) or into a
// growing memory buffer whose address the caller's variable follows. A
// buffer grows by doubling, into a new block under the same tag, before a
// piece that would not fit and once fewer than kSpare bytes remain.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <portlayer/lo.h>
#include <portlayer/si.h>
#include <portlayer/sifile.h>

#include "fe_errors.h"
#include "fe_objects.h"

namespace {

constexpr uint32_t kSmallest = 2048;
constexpr uint32_t kSpare = 1024;

enum class Writer { file, buffer };

struct Sink {
    Writer writer = Writer::file;
    FILE *stream = nullptr;   // null: standard output
    char *buffer = nullptr;
    uint32_t used = 0;        // bytes of text, the NUL not counted
    uint32_t capacity = 0;
    FE_TAG tag = 0;
    char **where = nullptr;
};

Sink sink;

// Doubles the buffer until more than `needed` bytes are free, copying the
// text into the new block; the fatal memory error names `routine`.
void grow(uint32_t needed, const char *routine)
{
    uint64_t capacity = sink.capacity;
    while (capacity - sink.used <= needed)
        capacity *= 2;
    if (capacity > UINT32_MAX)
        ZRUGbmaBadMemoryAllocation(routine);
    auto *bigger = static_cast<char *>(FEreqlng(sink.tag, static_cast<uint32_t>(capacity), 0, nullptr));
    if (bigger == nullptr)
        ZRUGbmaBadMemoryAllocation(routine);
    std::memcpy(bigger, sink.buffer, sink.used + 1);
    sink.buffer = bigger;
    sink.capacity = static_cast<uint32_t>(capacity);
    if (sink.where != nullptr)
        *sink.where = bigger;
}

void to_buffer(const char *format, va_list arguments)
{
    if (sink.buffer == nullptr || format == nullptr)
        return;
    va_list counting;
    va_copy(counting, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, counting);
    va_end(counting);
    if (length < 0)
        return;
    const auto piece = static_cast<uint32_t>(length);
    if (sink.capacity - sink.used <= piece)
        grow(piece, "Sprint");
    std::vsnprintf(sink.buffer + sink.used, sink.capacity - sink.used, format, arguments);
    sink.used += piece;
    if (sink.capacity - sink.used < kSpare)
        grow(kSpare, "Sprint");
}

void to_file(const char *format, va_list arguments)
{
    FILE *stream = sink.stream != nullptr ? sink.stream : stdout;
    if (format != nullptr)
        std::vfprintf(stream, format, arguments);
    std::fputc('\n', stream);
    SIflush(stream);
}

}  // namespace

extern "C" {

void P(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    if (sink.writer == Writer::buffer)
        to_buffer(format, arguments);
    else
        to_file(format, arguments);
    va_end(arguments);
}

void Pfile(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    to_file(format, arguments);
    va_end(arguments);
}

void Pbuf(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    to_buffer(format, arguments);
    va_end(arguments);
}

void Psetbuf(uint32_t size, FE_TAG tag, char **where)
{
    const uint32_t capacity = size > kSmallest ? size : kSmallest;
    auto *buffer = static_cast<char *>(FEreqlng(tag, capacity, 0, nullptr));
    if (buffer == nullptr)
        ZRUGbmaBadMemoryAllocation("Psetbuf");
    buffer[0] = '\0';
    sink.buffer = buffer;
    sink.used = 0;
    sink.capacity = capacity;
    sink.tag = tag;
    sink.where = where;
    if (where != nullptr)
        *where = buffer;
    sink.writer = Writer::buffer;
}

void Psetfile(const void *stream_or_name)
{
    sink.writer = Writer::file;
    if (stream_or_name == stdout || stream_or_name == stderr) {
        sink.stream = static_cast<FILE *>(const_cast<void *>(stream_or_name));
        return;
    }
    if (sink.stream == nullptr)
        sink.stream = stdout;
    LOCATION location;
    FILE *opened = nullptr;
    if (stream_or_name != nullptr &&
        LOfroms(LO_PATH_FILE, static_cast<const char *>(stream_or_name), &location) == 0 &&
        SIopen(&location, "w", &opened) == 0)
        sink.stream = opened;
}

}  // extern "C"
