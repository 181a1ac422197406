// Fuzz target of date templates: the input's first line is a d or di
// format, parsed into exactly the bytes fmt_areasize gives; the rest is text
// typed under it for f_indate into a date and a nullable date, and fixed
// dates and intervals are shown by f_fmtdate into longtexts of exactly the
// template's width and of one position less. Every buffer has exactly its
// size, so the sanitizers catch any access beyond it; a display count past
// its capacity ends the process.
#include <cstdint>
#include <string>
#include <vector>

#include "fe_datatypes.h"
#include "fuzz_formats.h"

namespace {

constexpr const char *kTarget = "date_template";

// Dates and intervals from 1582 to 2382 and of up to 800 years, and the
// empty date.
const std::vector<std::vector<unsigned char>> &fixed_dates(ADF_CB *cb)
{
    static std::vector<std::vector<unsigned char>> dates;
    if (!dates.empty())
        return dates;
    const int32_t format = cb->adf_dfmt;
    cb->adf_dfmt = DB_FIN_DFMT;
    for (const char *text : {"1582-01-01", "1901-02-03 16:05:06", "2020-12-25 00:30:00",
                             "2382-12-31 23:59:59", "800 years", "-800 years",
                             "100 years 11 months 30 days 23 hours 59 minutes 59 seconds",
                             "1 day -13 hours", ""}) {
        std::string copy = text;
        std::vector<unsigned char> date(AD_DN_LENGTH);
        DB_DATA_VALUE from = {copy.data(), static_cast<int32_t>(copy.size()), DB_CHR_TYPE, 0};
        DB_DATA_VALUE into = {date.data(), AD_DN_LENGTH, DB_DTE_TYPE, 0};
        if (copy.empty() || afe_cvinto(cb, &from, &into) == E_DB_OK)
            dates.push_back(date);
    }
    cb->adf_dfmt = format;
    return dates;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input in;
    if (!fuzz::open_input(data, size, FMT_DATE_TEMPLATE, kTarget, in))
        return 0;
    ADF_CB *cb = in.cb;
    FMT *fmt = in.parsed.fmt;
    const int32_t width = fmt->fmt_width;

    const std::string typed(in.rest, in.end);
    if (typed.size() <= UINT16_MAX) {
        fuzz::Longtext text(static_cast<int32_t>(typed.size()), typed);
        std::vector<unsigned char> date(AD_DN_LENGTH);
        DB_DATA_VALUE result = {date.data(), AD_DN_LENGTH, DB_DTE_TYPE, 0};
        f_indate(cb, fmt, &text.dv, &result);
        std::vector<unsigned char> nullable(AD_DN_LENGTH + 1);
        DB_DATA_VALUE nullable_result = {nullable.data(), AD_DN_LENGTH + 1, -DB_DTE_TYPE, 0};
        f_indate(cb, fmt, &text.dv, &nullable_result);
    }

    for (const auto &fixed : fixed_dates(cb)) {
        std::vector<unsigned char> date = fixed;
        DB_DATA_VALUE value = {date.data(), AD_DN_LENGTH, DB_DTE_TYPE, 0};
        for (const int32_t capacity : {width, width - 1}) {
            if (capacity < 0)
                continue;
            fuzz::Longtext shown(capacity);
            f_fmtdate(cb, &value, fmt, &shown.dv);
            if (shown.count() > capacity)
                fuzz::fail(kTarget, "display count beyond its capacity", in.format);
        }
    }
    return 0;
}
