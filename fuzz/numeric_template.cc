// Fuzz target of numeric templates: the input's first line, quoted, is
// parsed into exactly the bytes fmt_areasize gives; when it makes a numeric
// template, the second line is a number text for f_nt (and, read as a
// float, a value for fmt_format under the template and under f, e, g, n and
// i formats of several widths), the third is typed text for f_innt, and the
// rest are pairs of a cursor position and a typed character for
// fmt_ntposition and fmt_ntmodify. Every display and `out` is a heap buffer
// of exactly its size, so the sanitizers catch any write beyond it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <portlayer/cv.h>

#include "fe_datatypes.h"
#include "fe_formats.h"
#include "fe_session.h"
#include "fuzz_formats.h"

namespace {

constexpr const char *kTarget = "numeric_template";

/* A display of exactly `capacity` characters, its count checked after. */
void format_into(ADF_CB *cb, FMT *fmt, double number, int32_t capacity)
{
    DB_DATA_VALUE value = {&number, sizeof number, DB_FLT_TYPE, 0};
    auto bytes = std::make_unique<unsigned char[]>(static_cast<size_t>(capacity) + 2);
    DB_DATA_VALUE display = {bytes.get(), capacity + 2, DB_LTXT_TYPE, 0};
    if (fmt_format(cb, fmt, &value, &display, 1) == E_DB_OK) {
        uint16_t count = 0;
        std::memcpy(&count, bytes.get(), sizeof count);
        if (count > capacity)
            fuzz::fail(kTarget, "display count beyond its capacity", std::to_string(count));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ADF_CB *cb = FEadfcb();
    if (cb == nullptr)
        return 0;
    const char *p = reinterpret_cast<const char *>(data);
    const char *const end = p + size;
    const std::string format = "\"" + fuzz::next_line(p, end) + "\"";
    fuzz::Parsed tmpl;
    if (!fuzz::parse(cb, format, tmpl, kTarget) || tmpl.fmt->fmt_type != FMT_NUMERIC_TEMPLATE)
        return 0;
    FMT *fmt = tmpl.fmt;
    const int32_t w = fmt->fmt_width;

    std::string number = fuzz::next_line(p, end);
    double value = 0;
    if (CVaf(number.c_str(), '.', &value) != 0)
        value = 0;
    auto shown = std::make_unique<unsigned char[]>(static_cast<size_t>(w) + 2);
    std::vector<char> number_text(number.begin(), number.end());
    number_text.push_back('\0');
    f_nt(cb, number_text.data(), fmt, reinterpret_cast<uint16_t *>(shown.get()), value == 0, value < 0,
         value != 0 && value > -1 && value < 1);
    format_into(cb, fmt, value, w);
    for (const char *plain : {"f10.2", "e12.4", "g8.3", "n6.1", "i4", "-f3", "*e30.20"}) {
        fuzz::Parsed other;
        if (fuzz::parse(cb, plain, other, kTarget))
            format_into(cb, other.fmt, value, other.fmt->fmt_width);
    }

    const std::string typed = fuzz::next_line(p, end);
    std::vector<unsigned char> typed_bytes(2 + typed.size());
    const auto count = static_cast<uint16_t>(typed.size());
    std::memcpy(typed_bytes.data(), &count, sizeof count);
    std::memcpy(typed_bytes.data() + 2, typed.data(), typed.size());
    DB_DATA_VALUE typed_value = {typed_bytes.data(), static_cast<int32_t>(typed_bytes.size()),
                                 DB_LTXT_TYPE, 0};
    double read = 0;
    DB_DATA_VALUE result = {&read, sizeof read, DB_FLT_TYPE, 0};
    if (typed.size() <= UINT16_MAX)
        f_innt(cb, fmt, &typed_value, &result);

    std::string field;
    while (end - p >= 2) {
        const int32_t pos = static_cast<unsigned char>(*p++) % (w + 2);
        const char ch = *p++;
        std::vector<char> text(field.begin(), field.end());
        text.push_back('\0');
        fmt_ntposition(text.data(), static_cast<int32_t>(field.size()), pos, ch & 1 ? 1 : -1);
        auto out = std::make_unique<char[]>(static_cast<size_t>(w) + 1);
        int32_t cursor = pos, invalid = 0;
        if (fmt_ntmodify(fmt, ch & 2, ch, text.data(), &cursor, out.get(), &invalid) == 1)
            field.assign(out.get(), strnlen(out.get(), static_cast<size_t>(w) + 1));
    }
    return 0;
}
