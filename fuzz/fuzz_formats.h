// What the fuzz targets of display formats share: the input cut into
// lines, a format parsed the way callers do it (the text in a heap buffer of
// exactly its bytes, the FMT in exactly fmt_areasize heap bytes), longtext
// displays of exactly their capacity, and the end of the process on a fault
// found (libFuzzer and the replay test report it).
#ifndef FUZZ_FUZZ_FORMATS_H
#define FUZZ_FUZZ_FORMATS_H

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fe_formats.h"
#include "fe_session.h"

namespace fuzz {

[[noreturn]] inline void fail(const char *target, const char *what, const std::string &text)
{
    std::fprintf(stderr, "%s: %s: [%s]\n", target, what, text.c_str());
    std::abort();
}

// The next line of the input (without its line end); p moves behind it.
inline std::string next_line(const char *&p, const char *end)
{
    const char *start = p;
    while (p < end && *p != '\n')
        ++p;
    std::string line(start, p);
    if (p < end)
        ++p;
    return line;
}

struct Parsed {
    std::unique_ptr<char[]> text;
    std::unique_ptr<unsigned char[]> area;
    FMT *fmt = nullptr;
};

// Parses the format; false when it does not parse.
inline bool parse(ADF_CB *cb, const std::string &format, Parsed &p, const char *target)
{
    p.text = std::make_unique<char[]>(format.size() + 1);
    std::memcpy(p.text.get(), format.c_str(), format.size() + 1);
    int32_t size = 0;
    if (fmt_areasize(cb, p.text.get(), &size) != E_DB_OK || size < static_cast<int32_t>(sizeof(FMT)))
        fail(target, "no area size", format);
    p.area = std::make_unique<unsigned char[]>(static_cast<size_t>(size));
    return fmt_setfmt(cb, p.text.get(), p.area.get(), &p.fmt, nullptr) == E_DB_OK;
}

// What a target works on: the front end's session block, the input's
// first line parsed as a format, and the rest of the input.
struct Input {
    ADF_CB *cb = nullptr;
    std::string format;
    Parsed parsed;
    const char *rest = nullptr;
    const char *end = nullptr;
};

// Opens the input; false when there is no session or the first line does
// not parse into a format of `kind` (any kind when kind is 0).
inline bool open_input(const uint8_t *data, size_t size, int32_t kind, const char *target, Input &in)
{
    in.cb = FEadfcb();
    if (in.cb == nullptr)
        return false;
    in.rest = reinterpret_cast<const char *>(data);
    in.end = in.rest + size;
    in.format = next_line(in.rest, in.end);
    return parse(in.cb, in.format, in.parsed, target) && (kind == 0 || in.parsed.fmt->fmt_type == kind);
}

// A longtext of exactly `capacity` characters (at most 65,535), its count
// and text set from `text` (cut to the capacity).
struct Longtext {
    std::vector<unsigned char> bytes;
    DB_DATA_VALUE dv{};

    explicit Longtext(int32_t capacity, const std::string &text = std::string())
        : bytes(static_cast<size_t>(capacity) + 2)
    {
        const auto count = static_cast<uint16_t>(std::min<size_t>(text.size(), static_cast<size_t>(capacity)));
        std::memcpy(bytes.data(), &count, sizeof count);
        std::memcpy(bytes.data() + 2, text.data(), count);
        dv = {bytes.data(), capacity + 2, DB_LTXT_TYPE, 0};
    }
    uint16_t count() const
    {
        uint16_t n = 0;
        std::memcpy(&n, bytes.data(), sizeof n);
        return n;
    }
};

// The varying value's count must stay within its bytes.
inline void check_count(const unsigned char *bytes, int32_t capacity, const char *target,
                        const std::string &format)
{
    uint16_t n = 0;
    std::memcpy(&n, bytes, sizeof n);
    if (n > capacity)
        fail(target, "count beyond the capacity", format);
}

}  // namespace fuzz

#endif
