// Fuzz target of string templates: the input's first line is an s format,
// parsed into exactly the bytes fmt_areasize gives; the second is text
// typed under it for f_inst into varchars and nullable varchars of several
// lengths, and the rest are pairs of a position and a direction for
// fmt_stvalid, fmt_stmand and fmt_stposition on that text. Every buffer has
// exactly its size, so the sanitizers catch any access beyond it; a varchar
// count past its capacity ends the process.
#include <cstdint>
#include <string>
#include <vector>

#include "fe_datatypes.h"
#include "fuzz_formats.h"

namespace {

constexpr const char *kTarget = "string_template";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input in;
    if (!fuzz::open_input(data, size, FMT_STRING_TEMPLATE, kTarget, in))
        return 0;
    ADF_CB *cb = in.cb;
    FMT *fmt = in.parsed.fmt;
    const int32_t width = fmt->fmt_width;
    const char *p = in.rest;
    const std::string typed = fuzz::next_line(p, in.end);
    if (typed.size() > UINT16_MAX)
        return 0;

    for (const int32_t length : {2, 3, 7, width + 2, width + 40}) {
        for (const bool nullable : {false, true}) {
            fuzz::Longtext text(static_cast<int32_t>(typed.size()), typed);
            const int32_t bytes = length + (nullable ? 1 : 0);
            std::vector<unsigned char> varchar(static_cast<size_t>(bytes));
            DB_DATA_VALUE result = {varchar.data(), bytes,
                                    static_cast<DB_DT_ID>(nullable ? -DB_VCH_TYPE : DB_VCH_TYPE), 0};
            int32_t empty = 0;
            if (f_inst(cb, fmt, &text.dv, &result, &empty) == E_DB_OK && !empty)
                fuzz::check_count(varchar.data(), length - 2, kTarget, in.format);
        }
    }

    // The field editor works on a field of exactly the template's width.
    std::vector<char> field(static_cast<size_t>(width));
    for (int32_t i = 0; i < width; ++i)
        field[static_cast<size_t>(i)] = i < static_cast<int32_t>(typed.size()) ? typed[static_cast<size_t>(i)] : ' ';
    while (in.end - p >= 2) {
        const int32_t pos = static_cast<signed char>(*p++);
        const int32_t dir = static_cast<signed char>(*p++);
        fmt_stposition(fmt, pos, dir);
        if (pos >= 0 && pos < width) {
            int32_t changed = 0;
            fmt_stvalid(fmt, field.data() + pos, width - pos, pos, &changed);
        }
        fmt_stmand(fmt, field.data(), dir & 0x7f);
    }
    return 0;
}
