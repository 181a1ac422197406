// Questions about a parsed display format: the rows and columns it shows,
// its class, the datatypes it can show and the field length it implies,
// whether it justifies or reverses, a picture of its display and the format
// written back as a format string that parses into the same FMT.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include <portlayer/bt.h>

#include "base/datatypes/afe_shared.h"
#include "base/formats/format_shared.h"

namespace {

// The datatypes a kind of format can show.
enum class Shows { strings_and_date, strings, numbers, everything, date, varchar };

// One row per fmt_type, found through kind_info. The queries take their answers from these fields,
// so a new kind needs a row before fmt_isvalid, fmt_kind and fmt_fmtstr stop refusing it.
struct KindInfo {
    int32_t kind;
    bool character;         // a character kind: rows and columns from width and line width
    bool reversible;        // c, cf, cfe, cj, cje, cu
    int32_t class_;         // fmt_kind's class (a character kind of width 0 gives 1)
    Shows shows;
    const char *text;       // as written back; null when the kind writes its letter or template
    const char *reversed;   // the text of the reversed form
};

// A null `text` sends fmt_fmtstr to the letter kept in fmt_value, or to its template branch for
// the three template kinds. A row marked reversible must carry `reversed` too, because fmt_fmtstr
// hands that pointer to "%s" once fmt_value is nonzero.
constexpr std::array<KindInfo, 17> kKinds = {{
    {FMT_C, true, true, 0, Shows::strings_and_date, "c", "cr"},
    {FMT_F, false, false, 0, Shows::numbers, nullptr, nullptr},
    {FMT_E, false, false, 0, Shows::numbers, nullptr, nullptr},
    {FMT_G, false, false, 0, Shows::numbers, nullptr, nullptr},
    {FMT_N, false, false, 0, Shows::numbers, nullptr, nullptr},
    {FMT_B, false, false, 2, Shows::everything, "b", nullptr},
    {FMT_I, false, false, 0, Shows::numbers, nullptr, nullptr},
    {FMT_NUMERIC_TEMPLATE, false, false, 0, Shows::numbers, nullptr, nullptr},
    {FMT_DATE_TEMPLATE, false, false, 0, Shows::date, nullptr, nullptr},
    {FMT_CF, true, true, 0, Shows::strings, "cf", "cfr"},
    {FMT_CFE, true, true, 0, Shows::strings, "cfe", "cfer"},
    {FMT_CJ, true, true, 0, Shows::strings, "cj", "cjr"},
    {FMT_CJE, true, true, 0, Shows::strings, "cje", "cjer"},
    {FMT_CU, true, true, 0, Shows::strings, "cu", "cur"},
    {FMT_T, true, false, 0, Shows::strings, "t", nullptr},
    {FMT_Q, false, false, 3, Shows::strings, "q", nullptr},
    {FMT_STRING_TEMPLATE, false, false, 0, Shows::varchar, nullptr, nullptr},
}};

// Linear search by kind; null means the kind has no row, and callers must test for it before
// reading a field. `const auto *` relies on the array's iterator being a plain pointer.
const KindInfo *kind_info(int32_t kind)
{
    const auto *found = std::find_if(kKinds.begin(), kKinds.end(),
                                     [kind](const KindInfo &info) { return info.kind == kind; });
    return found != kKinds.end() ? found : nullptr;
}

DB_STATUS unknown_kind(ADF_CB *cb, int32_t kind)
{
    return fmt::error_with_number(cb, E_FM6007_BAD_KIND, kind);
}

DB_STATUS null_argument(ADF_CB *cb) { return afe_error(cb, E_FM6000_NULL_ARGUMENT, 0); }

// Long text (DB_LTXT_TYPE) is not listed, so the character kinds refuse it and, of the rows above,
// just the `everything` kind accepts it.
constexpr std::array<int32_t, 5> kStrings = {DB_CHA_TYPE, DB_VCH_TYPE, DB_CHR_TYPE, DB_TXT_TYPE,
                                             DB_SEC_TYPE};
constexpr std::array<int32_t, 4> kNumbers = {DB_MNY_TYPE, DB_DEC_TYPE, DB_INT_TYPE, DB_FLT_TYPE};

template <std::size_t N>
bool among(int32_t type, const std::array<int32_t, N> &types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

// `type` must already be a base id, as fmt_isvalid passes it from adf_base_id; the comparisons
// here are exact.
bool can_show(Shows shows, int32_t type)
{
    switch (shows) {
    case Shows::strings_and_date: return type == DB_DTE_TYPE || among(type, kStrings);
    case Shows::strings: return among(type, kStrings);
    case Shows::numbers: return among(type, kNumbers);
    case Shows::everything: return true;
    case Shows::date: return type == DB_DTE_TYPE;
    case Shows::varchar: return type == DB_VCH_TYPE;
    }
    return false;
}

// The columns a width-0 character format takes from its value.
DB_STATUS value_columns(ADF_CB *cb, const DB_DATA_VALUE &value, int32_t &columns)
{
    // The cases test and measure the base view of the value, while the default case hands the
    // value itself to afe_dplen.
    const DB_DATA_VALUE proper = afe::base_view(value);
    switch (proper.db_datatype) {
    case DB_DTE_TYPE: columns = 25; return E_DB_OK;
    case DB_CHA_TYPE: case DB_CHR_TYPE: columns = proper.db_length; return E_DB_OK;
    // db_length includes the count in front of the text, which takes no columns, so it is
    // subtracted.
    case DB_VCH_TYPE: case DB_TXT_TYPE: columns = proper.db_length - afe::kCountBytes; return E_DB_OK;
    case DB_SEC_TYPE: columns = 35; return E_DB_OK;
    default: {
        int32_t length = 0;
        // `columns` is set even when afe_dplen fails, so the caller has to look at the status
        // before using it.
        const DB_STATUS status = afe_dplen(cb, const_cast<DB_DATA_VALUE *>(&value), &length);
        columns = length - afe::kCountBytes;
        return status;
    }
    }
}

// Writes text at `out` within `end` (the terminator's place); the end of
// what was written.
char *put(char *out, const char *end, const char *text)
{
    // No terminator is written. `end` is the byte kept for it, so the returned pointer is at most
    // `end` and the caller can store the '\0' there; text that does not fit is cut.
    for (; *text != '\0' && out < end; ++text)
        *out++ = *text;
    return out;
}

const char *sign_text(int32_t sign)
{
    // The values 1 to 3 are the same ones fmt_justify reports as justifying; other values write
    // nothing.
    switch (sign) {
    case 1: return "+";
    case 2: return "-";
    case 3: return "*";
    default: return "";
    }
}

}  // namespace

// Looks up the format's row and tests the value's base datatype against it. A datatype that cannot
// be shown is an answer (*valid 0, E_DB_OK), not an error; errors are kept for null arguments and
// kinds without a row.
extern "C" DB_STATUS fmt_isvalid(ADF_CB *cb, FMT *fmt, DB_DATA_VALUE *value, int32_t *valid)
{
    if (fmt == nullptr || value == nullptr || valid == nullptr)
        return null_argument(cb);
    const KindInfo *info = kind_info(fmt->fmt_type);
    if (info == nullptr)
        return unknown_kind(cb, fmt->fmt_type);
    *valid = can_show(info->shows, adf_base_id(value->db_datatype)) ? 1 : 0;
    return E_DB_OK;
}

// A character kind of width 0 overrides the table's class: c0 gives 1 and c20 gives 0, while b
// gives 2 and q gives 3 whatever their width. fmt_vfvalid depends on class 1 to tell that the
// width holds no length.
extern "C" DB_STATUS fmt_kind(ADF_CB *cb, FMT *fmt, int32_t *class_)
{
    if (fmt == nullptr || class_ == nullptr)
        return null_argument(cb);
    const KindInfo *info = kind_info(fmt->fmt_type);
    if (info == nullptr)
        return unknown_kind(cb, fmt->fmt_type);
    *class_ = info->character && fmt->fmt_width == 0 ? 1 : info->class_;
    return E_DB_OK;
}

// `value` may be null. The datatype check is then skipped and a character format with neither
// width nor line width reports 0 columns, which fmt_dispinfo turns into an empty picture.
extern "C" DB_STATUS fmt_size(ADF_CB *cb, FMT *fmt, DB_DATA_VALUE *value, int32_t *rows,
                              int32_t *columns)
{
    if (fmt == nullptr || rows == nullptr || columns == nullptr)
        return null_argument(cb);
    if (value != nullptr) {
        int32_t valid = 0;
        const DB_STATUS status = fmt_isvalid(cb, fmt, value, &valid);
        if (status != E_DB_OK)
            return status;
        if (!valid) {
            const int32_t kind = fmt->fmt_type;
            const int16_t datatype = value->db_datatype;
            // The 4 counts the size and pointer arguments that follow, two for each parameter; the
            // sizes 4 and 2 match the int32_t kind and the int16_t datatype.
            return afe_error(cb, E_FM600B_CANNOT_SHOW, 4, 4, &kind, 2, &datatype);
        }
    }
    // Reached with an unknown kind just when `value` is null, since fmt_isvalid refuses it
    // otherwise. Rows and columns are then left as the caller set them, so the caller should
    // initialise them, as fmt_dispinfo does.
    const KindInfo *info = kind_info(fmt->fmt_type);
    if (info == nullptr)
        return E_DB_OK;
    const int32_t w = fmt->fmt_width;
    const int32_t l = fmt->fmt_prec;
    if (fmt->fmt_type == FMT_Q) {
        *columns = 0;
        *rows = 1;
        return E_DB_OK;
    }
    if (!info->character) {
        *columns = w;
        *rows = 1;
        return E_DB_OK;
    }
    // fmt_prec is the line width of a character kind. With width 35 and line width 10 there are 10
    // columns and (35 + 9) / 10 = 4 rows, the last one partly filled. Width 0 with a line width
    // gives 0 rows, and no line width gives one row of the full width.
    int32_t found_columns = l == 0 ? w : l;
    const int32_t found_rows = l == 0 ? 1 : w == 0 ? 0 : (w + l - 1) / l;
    // Zero columns here means that both width and line width are 0, so the value's own length
    // decides. Under t0, a DB_CHA_TYPE value of db_length 10 gives 10 * 4 = 40 columns, matching
    // the longest sequence f_strT writes for a byte.
    if (found_columns == 0 && value != nullptr) {
        const DB_STATUS status = value_columns(cb, *value, found_columns);
        if (status != E_DB_OK)
            return status;
        if (fmt->fmt_type == FMT_T)
            found_columns *= 4;   // every byte may show as four characters
    }
    *columns = found_columns;
    *rows = found_rows;
    return E_DB_OK;
}

// Gives `value` the length, and for a decimal the precision and scale, that the format implies. A
// bare 1 is returned, with no error recorded here, when the datatype cannot be shown or the format
// implies no length for it; `length_set` is not written on the first two of these returns.
extern "C" DB_STATUS fmt_vfvalid(ADF_CB *cb, FMT *fmt, DB_DATA_VALUE *value, int32_t *valid,
                                 int32_t *length_set)
{
    if (fmt == nullptr || value == nullptr || valid == nullptr || length_set == nullptr)
        return null_argument(cb);
    DB_STATUS status = fmt_isvalid(cb, fmt, value, valid);
    if (status != E_DB_OK)
        return status;
    if (!*valid)
        return 1;
    const int32_t type = adf_base_id(value->db_datatype);
    const int32_t kind = fmt->fmt_type;
    // A decimal needs a precision and scale, which are worked out below for numeric templates, f
    // and i; the other kinds stop here.
    if (type == DB_DEC_TYPE && kind != FMT_NUMERIC_TEMPLATE && kind != FMT_F && kind != FMT_I)
        return 1;
    *length_set = 0;

    int32_t user_length = 0;
    if (afe::is_string(type) && type != DB_LTXT_TYPE) {
        int32_t class_ = 0;
        if (fmt_kind(cb, fmt, &class_) != E_DB_OK)
            return 1;
        // Class 1 means width 0, so the line width has to serve as the length. Without one there
        // is nothing to take: c0 is refused, while c0.20 gives 20.
        if (class_ == 1 && fmt->fmt_prec == 0)
            return 1;
        user_length = class_ == 1 ? fmt->fmt_prec : fmt->fmt_width;
        value->db_length = user_length;
    } else if (type == DB_DEC_TYPE) {
        int32_t p = 0, s = 0;
        if (kind == FMT_NUMERIC_TEMPLATE) {
            // fmt_aux packs precision and scale as p * 256 + s: 2562 gives precision 10 and scale
            // 2.
            p = fmt->fmt_aux / 256;
            s = fmt->fmt_aux % 256;
        } else {
            s = fmt->fmt_prec;
            // Two positions of the width are not counted as digits when there is a scale or
            // fmt_aux is set, otherwise one. f10.2 gives p = 8 and s = 2, and a width of 10 with
            // both at 0 gives p = 9.
            p = s != 0 || fmt->fmt_aux != 0 ? fmt->fmt_width - 2 : fmt->fmt_width - 1;
        }
        user_length = p;
        // For p = 8 and s = 2 the length is 8 / 2 + 1 = 5 bytes and db_prec is 8 * 256 + 2 = 2050.
        value->db_length = p / 2 + 1;
        value->db_prec = static_cast<int16_t>(p * 256 + s);
    } else {
        // Datatypes other than strings and decimals keep their length, and so does long text;
        // `length_set` stays 0.
        return E_DB_OK;
    }

    DB_DATA_VALUE internal{};
    // adc_lenchk checks the length set above and reports the internal one, which replaces it in
    // `value`. `length_set` becomes 1 for strings; a decimal is changed as well but leaves it at
    // 0.
    status = adc_lenchk(cb, 1, value, &internal);
    if (status == E_DB_OK) {
        value->db_length = internal.db_length;
        if (type != DB_DEC_TYPE)
            *length_set = 1;
        return E_DB_OK;
    }
    // The refused length is replaced by 1, and a decimal gets precision 1 and scale 0 (1 * 256 +
    // 0), before afe_vtyoutput names the type. The error still reports the refused figure, which
    // is why it was kept in user_length.
    value->db_length = 1;
    if (type == DB_DEC_TYPE)
        value->db_prec = 256;
    AFE_TYPEDESC name{};
    afe_vtyoutput(cb, value, &name);
    return afe_error(cb, E_FM600D_BAD_LENGTH, 4, -1, name.afe_type_text,
                     static_cast<int>(sizeof user_length), &user_length);
}

// Answers 1 for the signs that sign_text writes as "+", "-" and "*"; a null format answers 0
// instead of an error.
extern "C" int32_t fmt_justify(ADF_CB *, FMT *fmt)
{
    return fmt != nullptr && fmt->fmt_sign >= 1 && fmt->fmt_sign <= 3 ? 1 : 0;
}

extern "C" DB_STATUS fmt_isreversed(ADF_CB *cb, FMT *fmt, int32_t *reversed)
{
    if (fmt == nullptr || reversed == nullptr)
        return null_argument(cb);
    // fmt_value tells about reversal just for reversible kinds; for the number kinds it holds
    // their letter, so `reversible` has to be tested with it. A kind without a row answers 0 with
    // E_DB_OK.
    const KindInfo *info = kind_info(fmt->fmt_type);
    *reversed = info != nullptr && info->reversible && fmt->fmt_var.fmt_value != 0 ? 1 : 0;
    return E_DB_OK;
}

// Fills the picture with `fill` and then overwrites the positions that identify the format. `buf`
// needs room for the format's columns plus the terminator, so callers should size it with fmt_size
// first.
extern "C" DB_STATUS fmt_dispinfo(ADF_CB *cb, FMT *fmt, char fill, char *buf)
{
    if (fmt == nullptr || buf == nullptr)
        return null_argument(cb);
    int32_t rows = 0, c = 0;
    const DB_STATUS status = fmt_size(cb, fmt, nullptr, &rows, &c);
    if (status != E_DB_OK)
        return status;
    if (c <= 0) {
        buf[0] = '\0';
        return E_DB_OK;
    }
    // The terminator goes in while `c` is still the full width; the e case below shortens `c`.
    buf[c] = '\0';
    std::memset(buf, fill, static_cast<std::size_t>(c));
    const auto letter = static_cast<char>(fmt->fmt_var.fmt_value & 0xFF);
    const KindInfo *info = kind_info(fmt->fmt_type);
    switch (fmt->fmt_type) {
    case FMT_E:
        // The exponent takes the last four positions, behind the letter.
        if (c >= 4) {
            // With `c` reduced, the shared code below places the point in front of the exponent.
            // For e12.3 and fill 'x' the second letter is at 8, `c` becomes 8, the point lands at
            // 8 - 3 - 1 = 4, and the picture is "exxx.xxxexxx".
            buf[c - 4] = letter;
            c -= 4;
        }
        [[fallthrough]];
    case FMT_F: case FMT_G: case FMT_N:
        // The point stands so that fmt_prec positions follow it: f10.2 puts it at index 7. The
        // letter is stored afterwards and wins if both fall on position 0.
        if (fmt->fmt_prec >= 0 && fmt->fmt_prec < c)
            buf[c - fmt->fmt_prec - 1] = '.';
        buf[0] = letter;
        break;
    case FMT_I:
        buf[0] = letter;
        break;
    case FMT_NUMERIC_TEMPLATE: {
        const char *t = fmt->fmt_var.fmt_template;
        for (int32_t position = 0; t != nullptr && *t != '\0' && position < c; ++position) {
            // The byte 0x01 marks the next character as literal and takes no display position
            // itself, so `position` does not move for it.
            const bool escaped = static_cast<unsigned char>(*t) == 0x01 && t[1] != '\0';
            if (escaped)
                ++t;
            const char shown = *t++;
            // The first position shows whatever the template has there unless it is blank; later
            // ones show separators, points and escaped characters. "$zz,zzn.nn" with fill 'x'
            // gives "$xx,xxx.xx".
            if (position == 0 ? shown != ' '
                              : shown == ',' || shown == '.' || (escaped && shown != ' '))
                buf[position] = shown;
        }
        break;
    }
    case FMT_DATE_TEMPLATE: {
        buf[0] = 'd';
        const char *t = fmt->fmt_var.fmt_template;
        if (t == nullptr)
            break;
        int32_t characters = 0;
        for (const char *q = t; *q != '\0'; ++q) {
            if (*q == '\\' && q[1] != '\0')
                ++q;
            if (*q != '|')
                ++characters;
        }
        // Template characters line up with display positions just when their number equals the
        // width. If an element is shown wider or narrower than it is written, the punctuation
        // would land in the wrong place, so the picture stays at 'd' and fill.
        if (characters != fmt->fmt_width)
            break;
        int32_t position = 0;
        for (const char *q = t; *q != '\0' && position < c; ++q) {
            if (*q == '\\' && q[1] != '\0')
                ++q;
            else if (*q == '|')
                continue;
            const bool punctuation = !fmt::is_letter(*q) && !fmt::is_digit(*q) && *q != ' ';
            // Position 0 keeps the 'd' stored above, even if the template begins with punctuation.
            if (position > 0 && punctuation)
                buf[position] = *q;
            ++position;
        }
        break;
    }
    case FMT_STRING_TEMPLATE:
        buf[0] = 's';
        break;
    default:
        // Of the table's kinds, b is the one that ends up with '?': q has 0 columns and has
        // already returned an empty picture.
        buf[0] = info != nullptr && info->character ? (fmt->fmt_type == FMT_T ? 't' : 'c') : '?';
        break;
    }
    return E_DB_OK;
}

// `buf` must hold FMT_FMTSTR_MAX bytes. Templates are copied out between quotes, the other kinds
// are written as sign, kind text, width and, where needed, the precision.
extern "C" DB_STATUS fmt_fmtstr(ADF_CB *cb, FMT *fmt, char *buf)
{
    if (fmt == nullptr || buf == nullptr)
        return null_argument(cb);
    const KindInfo *info = kind_info(fmt->fmt_type);
    if (info == nullptr)
        return unknown_kind(cb, fmt->fmt_type);
    const char *sign = sign_text(fmt->fmt_sign);
    const char *end = buf + FMT_FMTSTR_MAX - 1;
    char *out = buf;
    const char *tmpl = fmt->fmt_var.fmt_template;
    switch (fmt->fmt_type) {
    case FMT_NUMERIC_TEMPLATE:
    case FMT_DATE_TEMPLATE:
    case FMT_STRING_TEMPLATE: {
        out = put(out, end, sign);
        // For a date template fmt_prec holds flag bits, not a precision; the interval bit chooses
        // between "di" and "d".
        if (fmt->fmt_type == FMT_DATE_TEMPLATE)
            out = put(out, end, zrBTtest(FMT_DATE_INTERVAL, &fmt->fmt_prec) ? "di" : "d");
        else if (fmt->fmt_type == FMT_STRING_TEMPLATE)
            out = put(out, end, "s");
        out = put(out, end, "\"");
        for (; tmpl != nullptr && *tmpl != '\0' && out < end; ++tmpl) {
            // A numeric template stores its escape as 0x01, so it is turned back into a backslash.
            // The other templates are copied byte for byte.
            const bool mark = fmt->fmt_type == FMT_NUMERIC_TEMPLATE &&
                              static_cast<unsigned char>(*tmpl) == 0x01;
            *out++ = mark ? '\\' : *tmpl;
        }
        out = put(out, end, "\"");
        *out = '\0';
        return E_DB_OK;
    }
    default:
        break;
    }
    char kind_text[2] = {static_cast<char>(fmt->fmt_var.fmt_value & 0xFF), '\0'};
    const char *kind = info->text == nullptr ? kind_text
                       : info->reversible && fmt->fmt_var.fmt_value != 0 ? info->reversed
                                                                          : info->text;
    // f, e, g and n always show their point, so that they read back as such.
    const bool point = info->text == nullptr ? fmt->fmt_type != FMT_I : fmt->fmt_prec > 0;
    // Width 35 with precision 10 writes "c35.10", and "c35" with precision 0. f of width 10 writes
    // "f10.0", and i writes "i10" whatever its precision.
    if (point)
        std::snprintf(buf, FMT_FMTSTR_MAX, "%s%s%d.%d", sign, kind, fmt->fmt_width, fmt->fmt_prec);
    else
        std::snprintf(buf, FMT_FMTSTR_MAX, "%s%s%d", sign, kind, fmt->fmt_width);
    return E_DB_OK;
}
