// Default display formats: the format a field or column of a datatype and
// length gets when a form or report gives none, fitted to the widest
// display the caller can give, on one line, over several rows or folded.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "base/datatypes/afe_shared.h"
#include "base/formats/format_shared.h"

namespace {

// Chooses a display format from a value's datatype, length and precision and writes its text into
// the caller's buffer. fmt_ideffmt does the work and the other two entry points forward to it. Its
// switch on the datatype fills a Default with the width and row count that belong to the text just
// written. Character data, and datatypes without a case of their own, go through text_format,
// which fits them to maxwidth. Width and rows are handed back only on success, and only where the
// caller gave a pointer.
constexpr std::string_view kMoneyTemplate = "$---------------.nn";
constexpr int32_t kMoneyDashes = 16;     // the dollar sign and 15 dashes
constexpr int32_t kLabelLength = 128;    // the text of a security label

struct Default {
    int32_t width;
    int32_t rows;
};

// Returns shown untouched, so the caller must pass a width and row count that match the text.
// snprintf ignores arguments the format has no place for.
Default write(char *buf, Default shown, const char *format, int32_t a, int32_t b = 0)
{
    std::snprintf(buf, FMT_DEFFMT_MAX, format, a, b);
    return shown;
}

// A character format for a text of n characters: one line when it fits,
// else folded or cut into rows of equal width.
Default text_format(char *buf, int32_t n, int32_t maxwidth, bool fold)
{
    // A counted text shorter than its count gives a negative n, which becomes c0 with width 0 and
    // one row.
    n = std::max(n, 0);
    if (maxwidth < 1 || maxwidth >= n)
        return write(buf, {n, 1}, "c%d", n);
    if (fold)
        return write(buf, {maxwidth, 1}, "cf0.%d", maxwidth);
    // Both divisions round up, in 64 bits so the sums cannot overflow. For n = 100 and maxwidth =
    // 30, rows = 129 / 30 = 4 and width = 103 / 4 = 25, written as c100.25.
    const int32_t rows = static_cast<int32_t>((int64_t{maxwidth} + n - 1) / maxwidth);
    const int32_t width = static_cast<int32_t>((int64_t{rows} + n - 1) / rows);
    return write(buf, {width, rows}, "c%d.%d", n, width);
}

DB_STATUS no_default(ADF_CB *cb, int32_t length, DB_DT_ID datatype)
{
    return afe_error(cb, E_FM6005_NO_DEFAULT, 4, static_cast<int>(sizeof length), &length,
                     static_cast<int>(sizeof datatype), &datatype);
}

}  // namespace

extern "C" DB_STATUS fmt_ideffmt(ADF_CB *cb, DB_DATA_VALUE *value, int32_t maxwidth, int32_t fold,
                                 char *buf, int32_t *width, int32_t *rows)
{
    if (value == nullptr || buf == nullptr || cb == nullptr)
        return afe_error(cb, E_FM6000_NULL_ARGUMENT, 0);
    const DB_DATA_VALUE proper = afe::base_view(*value);
    const int32_t length = proper.db_length;
    Default shown{};
    switch (proper.db_datatype) {
    case DB_DTE_TYPE:
        shown = write(buf, {25, 1}, "c25", 0);
        break;
    case DB_MNY_TYPE: {
        const int32_t precision = cb->adf_mfmt_prec;
        // Precision 0 takes 16 characters of the template, 1 takes 18 and 2 or more take all 19.
        // The quotes written around it are not counted in the width.
        const auto taken = static_cast<int32_t>(std::min<std::size_t>(
            static_cast<std::size_t>(kMoneyDashes + (precision > 0 ? precision + 1 : 0)),
            kMoneyTemplate.size()));
        std::snprintf(buf, FMT_DEFFMT_MAX, "\"%.*s\"", static_cast<int>(taken), kMoneyTemplate.data());
        shown = {taken, 1};
        break;
    }
    case DB_DEC_TYPE: {
        // db_prec holds precision * 256 + scale: 2562 is precision 10 and scale 2, giving f12.2,
        // two columns more than the digits.
        const int32_t p = static_cast<uint16_t>(proper.db_prec) / 256;
        const int32_t s = static_cast<uint16_t>(proper.db_prec) % 256;
        shown = s != 0 ? write(buf, {p + 2, 1}, "f%d.%d", p + 2, s) : write(buf, {p + 1, 1}, "f%d", p + 1);
        // Of the cases here only the decimal one sets these two globals, so they outlast the call.
        ZRprecision = shown.width;
        ZRscale = s;
        break;
    }
    case DB_INT_TYPE:
        if (length == 1 || length == 2)
            shown = write(buf, {6, 1}, "f6", 0);
        else if (length == 4)
            shown = write(buf, {13, 1}, "f13", 0);
        else
            return no_default(cb, length, proper.db_datatype);
        break;
    case DB_FLT_TYPE:
        if (length != 4 && length != 8)
            return no_default(cb, length, proper.db_datatype);
        shown = fold ? write(buf, {10, 1}, "n10.3", 0) : write(buf, {20, 1}, "n20.3", 0);
        break;
    case DB_SEC_TYPE:
        if (maxwidth < 1 || maxwidth >= kLabelLength) {
            shown = write(buf, {kLabelLength, 1}, "c%d", kLabelLength);
        } else if (fold) {
            shown = write(buf, {maxwidth, 1}, "c0.%d", maxwidth);
        } else {
            // maxwidth is 1 to 127 here. With 50, r = 177 / 50 = 3 and w = 130 / 3 = 43, written
            // as c128.43.
            const int32_t r = (maxwidth + kLabelLength - 1) / maxwidth;
            const int32_t w = (r + kLabelLength - 1) / r;
            shown = write(buf, {w, r}, "c%d.%d", kLabelLength, w);
        }
        break;
    case DB_CHA_TYPE:
    case DB_CHR_TYPE:
        shown = text_format(buf, length, maxwidth, fold != 0);
        break;
    case DB_VCH_TYPE:
    case DB_TXT_TYPE:
        shown = text_format(buf, length - afe::kCountBytes, maxwidth, fold != 0);
        break;
    default: {
        int32_t display = 0;
        const DB_STATUS status = afe_dplen(cb, value, &display);
        if (status != E_DB_OK)
            return status;
        shown = text_format(buf, display - afe::kCountBytes, maxwidth, fold != 0);
        break;
    }
    }
    if (width != nullptr)
        *width = shown.width;
    if (rows != nullptr)
        *rows = shown.rows;
    return E_DB_OK;
}

extern "C" DB_STATUS fmt_sdeffmt(ADF_CB *cb, DB_DATA_VALUE *value, int32_t maxwidth, int32_t fold,
                                 char *buf, int32_t *width, int32_t *rows)
{
    return fmt_ideffmt(cb, value, maxwidth, fold, buf, width, rows);
}

extern "C" DB_STATUS fmt_deffmt(ADF_CB *cb, DB_DATA_VALUE *value, int32_t maxwidth, int32_t fold,
                                char *buf)
{
    return fmt_ideffmt(cb, value, maxwidth, fold, buf, nullptr, nullptr);
}
