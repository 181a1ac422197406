// Display text read back into values: what a user typed into a field
// becomes a value of the field's datatype under the format that showed it.
// The session's null string means null, mirrored and justified text is
// undone, templates are read by their own routines with the plain
// conversion as fallback, and in query mode the user's wildcards are
// rewritten into the pattern syntax of the form's query language. Also the
// datatype a format implies for entered values.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <portlayer/st.h>

#include "base/datatypes/afe_shared.h"
#include "base/formats/display_shared.h"
#include "fe_datatypes.h"
#include "base/formats/format_shared.h"

namespace {

// Turns the text of a display value into a typed value, and separately works out which datatype a
// format implies. fmt_cvt calls fcvt_sql with no flags, and fcvt_sql runs read_value, which checks
// the call, settles null first and then branches on the format's kind. Character and FMT_T kinds
// are undone in a WorkText copy, passed through f_wildcard in query mode and handed to afe_cvinto;
// templates go to read_template; everything else is converted straight from the display.
// f_wildcard edits a counted text in place and picks dral_rewrite or sql_rewrite by query
// language. fmt_ftot stands apart from this path and only fills in a type, length and precision.
constexpr int32_t kWideText = 2000;   // the width a width-0 character kind takes in
constexpr int32_t kDateClass = 3;     // ZRAFddcDetermineDatatypeClass of dates
constexpr int32_t kKeepBrackets = 2;  // wildcard mode: brackets are pattern characters

bool is_character_kind(int32_t kind)
{
    return kind == FMT_C || (kind >= FMT_CF && kind <= FMT_CU);
}

// A longtext work text: its count and characters, sized by the caller.
class WorkText {
public:
    // A negative capacity counts as zero, so the buffer can always hold at least the count. The
    // vector zero-fills, so a fresh text has count 0.
    explicit WorkText(int32_t capacity)
        : bytes_(static_cast<std::size_t>(std::max(capacity, 0)) + afe::kCountBytes)
    {
    }
    char *text() { return reinterpret_cast<char *>(bytes_.data()) + afe::kCountBytes; }
    int32_t capacity() const { return static_cast<int32_t>(bytes_.size()) - afe::kCountBytes; }
    int32_t count() const
    {
        uint16_t n = 0;
        std::memcpy(&n, bytes_.data(), sizeof n);
        return n;
    }
    void set_count(int32_t n) { afe::store_count(bytes_.data(), n); }
    uint16_t *counted() { return reinterpret_cast<uint16_t *>(bytes_.data()); }
    // The returned value points into bytes_ and owns nothing, so it must be used while this
    // WorkText is alive. Its length is the whole buffer with the count included, not just the
    // characters in use.
    DB_DATA_VALUE value()
    {
        return {bytes_.data(), static_cast<int32_t>(bytes_.size()), DB_LTXT_TYPE, 0};
    }

private:
    std::vector<unsigned char> bytes_;
};

// The null string of the session stands in the display, or the display is
// empty where that means null.
bool shows_null(const ADF_CB *cb, const char *text, int32_t n, int32_t columns)
{
    // A session without a null string is treated like one whose null string has length 0.
    const int32_t m = cb->adf_nullstr == nullptr ? 0 : cb->adf_nullstr_len;
    // A null string wider than the field can't have been shown in it, so an empty display stands
    // for null there. With "N/A" and 2 columns an empty field is null; with 10 columns it is not,
    // and only "N/A" itself is.
    if (n == 0 && (m <= 0 || m > columns))
        return true;
    return m > 0 && m <= columns && n == m && ZRSTbcompare(text, n, cb->adf_nullstr, m, 1) == 0;
}

bool is_date_class(const DB_DATA_VALUE *value)
{
    int32_t dtclass = 0;
    ZRAFddcDetermineDatatypeClass(value->db_datatype, &dtclass);
    return dtclass == kDateClass;
}

// A character kind's display as the text the user meant: rows mirrored
// back, the leading blanks of a justified c dropped, wildcards rewritten.
DB_STATUS read_character_kind(ADF_CB *cb, FMT *fmt, const char *text, int32_t n, int32_t rows,
                              int32_t columns, DB_DATA_VALUE *value, int32_t qmode, int32_t qlang,
                              int32_t flags, int32_t *wild)
{
    int32_t reversed = 0;
    fmt_isreversed(cb, fmt, &reversed);
    // Computed in 64 bits because rows times columns can overflow an int32_t. It stays 0 when the
    // format isn't mirrored, so the buffer is then sized by the text alone.
    const int64_t area = reversed ? int64_t{rows} * columns : 0;
    // The size is capped at what a 16-bit count can express. The n characters still fit, since the
    // caller took n from such a count.
    WorkText work(static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(n, area), UINT16_MAX)));
    char *out = work.text();
    std::memcpy(out, text, static_cast<std::size_t>(n));
    int32_t length = n;
    // An area above the cap leaves the capacity smaller than the area, and the text is then not
    // mirrored back; going on would write past the buffer.
    if (reversed && columns > 0 && area <= work.capacity()) {
        // A display may be shorter than its area, and each row must have its full width before it
        // is mirrored or its characters land in the wrong columns. With 2 rows of 4 and 6
        // characters, 2 blanks are added so that the second row is turned as 4.
        std::memset(out + n, ' ', static_cast<std::size_t>(area - n > 0 ? area - n : 0));
        length = static_cast<int32_t>(std::max<int64_t>(area, n));
        for (int64_t row = 0; row + columns <= length; row += columns)
            f_revrsbuf(columns, 1, out + row);
        // Removes the blanks that the padding and the mirroring leave at the end, so they don't
        // become part of the value.
        length = f_lentrmwhite(out, length);
    }
    if (fmt->fmt_type == FMT_C && (fmt->fmt_sign == 1 || fmt->fmt_sign == 2)) {
        int32_t skip = 0;
        while (skip < length && out[skip] == ' ')
            ++skip;
        // Source and target overlap, hence memmove and not memcpy.
        std::memmove(out, out + skip, static_cast<std::size_t>(length - skip));
        length -= skip;
    }
    work.set_count(length);
    // Dates are left out: their text is converted as typed, with no wildcard rewriting.
    if (qmode && !is_date_class(value)) {
        // Room for the worst case: each character may gain a '\', and the DRAL form adds two
        // quotes. Three characters "***" under SQL-style wildcards become "\*\*\*" in quotes, 8
        // characters where 10 are available.
        WorkText rewritten(2 * length + 4);
        std::memcpy(rewritten.text(), out, static_cast<std::size_t>(length));
        rewritten.set_count(length);
        f_wildcard(rewritten.counted(), rewritten.capacity(), qlang, flags & FCVT_WILDCARD_MODE,
                   wild);
        DB_DATA_VALUE typed = rewritten.value();
        return afe_cvinto(cb, &typed, value);
    }
    DB_DATA_VALUE typed = work.value();
    return afe_cvinto(cb, &typed, value);
}

// A template's reading failed: the plain conversion of the display is
// tried once, the template routine's error kept when that fails too.
DB_STATUS plain_fallback(ADF_CB *cb, DB_DATA_VALUE *display, DB_DATA_VALUE *value,
                         DB_STATUS template_status)
{
    ADF_ERR_BLOCK &block = cb->adf_errcb;
    const ADF_ERR_BLOCK saved_block = block;
    // Copying the block copies only the pointer to the message, and the second conversion may
    // overwrite the buffer behind it, so the characters are saved too. The length is held to the
    // buffer's size in case the recorded message length is larger.
    const std::string saved_text =
        block.ad_errmsgp != nullptr && block.ad_emsglen > 0
            ? std::string(block.ad_errmsgp,
                          static_cast<std::size_t>(std::min(block.ad_emsglen, block.ad_ebuflen)))
            : std::string();
    block.ad_emsglen = 0;
    if (afe_cvinto(cb, display, value) == E_DB_OK)
        return E_DB_OK;
    // Block first, then text: the restored block supplies the pointer and length that the saved
    // characters belong to.
    block = saved_block;
    if (!saved_text.empty())
        std::memcpy(block.ad_errmsgp, saved_text.data(), saved_text.size());
    return template_status;
}

// Dispatches to the reading routine of the template's kind; any kind other than numeric or string
// is read as a date. A failure normally goes on to plain_fallback, but a failed date read under
// FCVT_EMPTY_DATE ends here without it.
DB_STATUS read_template(ADF_CB *cb, FMT *fmt, DB_DATA_VALUE *display, DB_DATA_VALUE *value,
                        int32_t flags)
{
    int32_t empty = 0;
    DB_STATUS status = E_DB_OK;
    switch (fmt->fmt_type) {
    case FMT_NUMERIC_TEMPLATE: status = f_innt(cb, fmt, display, value); break;
    case FMT_STRING_TEMPLATE: status = f_inst(cb, fmt, display, value, &empty); break;
    default:
        status = f_indate(cb, fmt, display, value);
        if (status != E_DB_OK && (flags & FCVT_EMPTY_DATE) && fmt->fmt_var.fmt_template != nullptr) {
            // A positive datatype is not nullable, so the date error stands and the empty reading
            // isn't tried.
            if (value->db_datatype > 0)
                return status;
            // The date template is read again as a string template, just to learn whether the user
            // entered nothing. Success counts only when f_inst also reports empty; otherwise the
            // status of f_indate is returned.
            if (f_inst(cb, fmt, display, value, &empty) == E_DB_OK && empty)
                return E_DB_OK;
            return status;
        }
        break;
    }
    if (status == E_DB_OK)
        return status;
    return plain_fallback(cb, display, value, status);
}

// Rewrites the text for a DRAL form: a quoted string, in which the user's
// SQL-style wildcards (style 2) become DRAL ones.
std::string dral_rewrite(std::string_view in, int32_t mode)
{
    std::string body;
    if (afe::wildcard_style() == afe::kSqlWildcards) {
        // Characters special to DRAL but not to SQL-style users get a '\', and the SQL wildcards
        // are swapped for DRAL ones: a%b* becomes a*b\*. An escaped character keeps its '\' only
        // if DRAL would otherwise treat it as special, so \% comes out as a plain %.
        for (std::size_t i = 0; i < in.size(); ++i) {
            const char c = in[i];
            if (c == '\\' && i + 1 < in.size()) {
                const char next = in[++i];
                const bool bracket = next == '[' || next == ']';
                if (next == '\\' || next == '*' || next == '?' || (bracket && mode != kKeepBrackets))
                    body += '\\';
                body += next;
            } else if (c == '\\') {
                continue;   // a '\' before nothing escapes nothing
            } else if (c == '*' || c == '?') {
                body += '\\';
                body += c;
            } else {
                body += sql_patternmatch(c);
            }
        }
    } else {
        body.assign(in);
    }
    // Inside the quotes a '"' that is not escaped, and a '\' left alone at
    // the end, would end the string early.
    std::string quoted = "\"";
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c == '\\') {
            quoted += c;
            // An escaped pair is copied whole, so a \" already in the body isn't escaped twice. A
            // lone '\' at the end is doubled so that it can't swallow the closing quote.
            quoted += i + 1 < body.size() ? body[++i] : '\\';
        } else {
            if (c == '"')
                quoted += '\\';
            quoted += c;
        }
    }
    quoted += '"';
    return quoted;
}

// Rewrites the text for an SQL form into LIKE form; *wild as f_wildcard.
std::string sql_rewrite(std::string_view in, int32_t mode, int32_t *wild)
{
    const bool dral_style = afe::wildcard_style() != afe::kSqlWildcards;
    // These four decide at the end whether the escapes stay. escaped is set for a literal %, _ or
    // bracket, escaped_backslash for a typed \\, backslash for any typed '\', and pattern for a
    // live wildcard or an unescaped bracket that had to be escaped.
    bool escaped = false, escaped_backslash = false, backslash = false, pattern = false;
    std::string out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c == '\\') {
            backslash = true;
            if (i + 1 >= in.size())
                break;
            const char next = in[++i];
            // Only characters that LIKE gives a meaning keep their '\'; before any other character
            // it is dropped, so \* becomes a plain *.
            if (next == '\\' || next == '%' || next == '_') {
                (next == '\\' ? escaped_backslash : escaped) = true;
                out += '\\';
            }
            out += next;
        } else if ((c == '[' || c == ']') && mode != kKeepBrackets) {
            out += '\\';
            out += c;
            // Setting pattern as well keeps the escaped form from being stripped below: a[b comes
            // out as a\[b with FMT_WILD_ESCAPED.
            pattern = escaped = true;
        } else if (c == '%' || c == '_') {
            // Users of DRAL-style wildcards mean % and _ literally, so they are escaped; for
            // SQL-style users they are already the wildcards wanted.
            if (dral_style) {
                out += '\\';
                escaped = true;
            } else {
                pattern = true;
            }
            out += c;
        } else if (dral_style) {
            int32_t found = 0;
            out += dral_patternmatch(c, &found);
            pattern = pattern || found != 0;
        } else {
            out += c;
        }
    }
    const bool anything_escaped = escaped || escaped_backslash || backslash;
    if ((!anything_escaped || pattern) && (!pattern || !escaped_backslash || escaped)) {
        *wild = escaped_backslash || escaped ? FMT_WILD_ESCAPED : pattern ? FMT_WILD_PATTERN : FMT_WILD_NONE;
        return out;
    }
    // Escapes that nothing needs: the text again, every '\' taken out.
    out.clear();
    for (std::size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        if (c == '\\') {
            if (i + 1 >= in.size())
                break;
            // The character after a '\' is taken as it stands and not mapped, so an escaped *
            // doesn't turn into a wildcard here.
            c = in[++i];
        } else if (dral_style) {
            int32_t found = 0;
            c = dral_patternmatch(c, &found);
        }
        out += c;
    }
    *wild = pattern ? FMT_WILD_PATTERN : FMT_WILD_NONE;
    return out;
}

}  // namespace

// Maps a DRAL wildcard to its LIKE counterpart and passes other characters through. *found is set
// to 1 on a match but never cleared, so the caller must zero it first; it may be null.
extern "C" char dral_patternmatch(char c, int32_t *found)
{
    if (c != '*' && c != '?')
        return c;
    if (found != nullptr)
        *found = 1;
    return c == '*' ? '%' : '_';
}

// The reverse mapping of dral_patternmatch, without reporting whether anything matched.
extern "C" char sql_patternmatch(char c)
{
    return c == '%' ? '*' : c == '_' ? '?' : c;
}

// Rewrites a counted text in place; capacity is the room for characters, without the count.
// Returns 0 when done or when there is nothing to do (null text or mode 0), and 1 when the result
// doesn't fit. In that last case the text and its count are unchanged and *wild is FMT_WILD_NONE.
extern "C" int32_t f_wildcard(uint16_t *text, int32_t capacity, int32_t qlang, int32_t mode,
                              int32_t *wild)
{
    int32_t unused = 0;
    int32_t &answer = wild != nullptr ? *wild : unused;
    answer = FMT_WILD_NONE;
    if (text == nullptr || mode == 0)
        return 0;
    uint16_t count = 0;
    std::memcpy(&count, text, sizeof count);
    char *chars = reinterpret_cast<char *>(text) + afe::kCountBytes;
    // The count is held to the capacity, so a wrong count can't make the view run past the buffer.
    // The rewriters build a separate string, which lets the result be copied back over the
    // characters this view covers.
    const std::string_view in(chars, std::min<std::size_t>(count, static_cast<std::size_t>(std::max(capacity, 0))));
    int32_t outcome = FMT_WILD_NONE;
    std::string out;
    if (qlang == DB_DRAL) {
        out = dral_rewrite(in, mode);
        // DRAL text is reported as quoted even if it holds no wildcard, since dral_rewrite adds
        // the quotes in every case.
        outcome = FMT_WILD_QUOTED;
    } else {
        out = sql_rewrite(in, mode, &outcome);
    }
    if (static_cast<int64_t>(out.size()) > std::min(capacity, static_cast<int32_t>(UINT16_MAX)))
        return 1;
    std::memcpy(chars, out.data(), out.size());
    afe::store_count(reinterpret_cast<unsigned char *>(text), static_cast<int32_t>(out.size()));
    answer = outcome;
    return 0;
}

namespace {

// The work of fcvt_sql (and so of fmt_cvt).
DB_STATUS read_value(ADF_CB *cb, FMT *fmt, DB_DATA_VALUE *display, DB_DATA_VALUE *value, int32_t qmode, int32_t qlang, int32_t flags, int32_t *wild)
{
    int32_t unused = 0;
    int32_t *wildcards = wild != nullptr ? wild : &unused;
    *wildcards = FMT_WILD_NONE;
    int32_t rows = 0, columns = 0;
    // Must come before the display is read: it validates the arguments and supplies the rows and
    // columns used for the null test and for mirroring.
    const DB_STATUS checked = display::check_call(cb, fmt, value, display, &rows, &columns);
    if (checked != E_DB_OK)
        return checked;
    uint16_t count = 0;
    std::memcpy(&count, display->db_data, sizeof count);
    // The stored count is limited to the display's own capacity, so later reads stay within its
    // buffer.
    const int32_t n = std::clamp<int32_t>(count, 0, std::max(display::capacity(display), 0));
    const char *text = display::text(display);

    // A negative datatype marks a nullable value. For others the null string is ordinary text and
    // goes on to the conversion.
    if (value->db_datatype < 0 && shows_null(cb, text, n, columns))
        return adc_getempty(cb, value);

    const int32_t type = fmt->fmt_type;
    if (is_character_kind(type)) {
        int32_t reversed = 0;
        fmt_isreversed(cb, fmt, &reversed);
        // Plain character kinds with nothing to undo and no query fall through to the direct
        // conversion at the end, which needs no copy.
        if (reversed || fmt->fmt_sign == 1 || fmt->fmt_sign == 2 || qmode)
            return read_character_kind(cb, fmt, text, n, rows, columns, value, qmode, qlang, flags,
                                       wildcards);
    } else if (type == FMT_NUMERIC_TEMPLATE || type == FMT_STRING_TEMPLATE ||
               type == FMT_DATE_TEMPLATE) {
        return read_template(cb, fmt, display, value, flags);
    } else if (type == FMT_T) {
        WorkText work(n);
        // The output buffer has the size of the input, and f_Tstr is told that limit; the length
        // it returns becomes the count.
        work.set_count(f_Tstr(const_cast<char *>(text), n, work.text(), work.capacity()));
        if (qmode && !is_date_class(value)) {
            WorkText rewritten(2 * work.count() + 4);
            std::memcpy(rewritten.text(), work.text(), static_cast<std::size_t>(work.count()));
            rewritten.set_count(work.count());
            f_wildcard(rewritten.counted(), rewritten.capacity(), qlang,
                       flags & FCVT_WILDCARD_MODE, wildcards);
            DB_DATA_VALUE typed = rewritten.value();
            return afe_cvinto(cb, &typed, value);
        }
        DB_DATA_VALUE typed = work.value();
        return afe_cvinto(cb, &typed, value);
    }
    if (std::abs(value->db_datatype) == DB_INT_TYPE) {
        const char decimal = display::decimal_char(cb);
        // A decimal character is refused for an integer value before the conversion sees it, so
        // with '.' as decimal character "3.7" is an error. Templates and FMT_T have returned by
        // now and don't pass this test.
        if (std::memchr(text, decimal, static_cast<std::size_t>(n)) != nullptr)
            return afe_error(cb, E_FM2006_BAD_TEMPLATE_CHAR, 2, 1, &decimal);
    }
    return afe_cvinto(cb, display, value);
}

}  // namespace

// Entry point with all options. wild may be null when the caller doesn't need to know what the
// rewriting produced.
extern "C" DB_STATUS fcvt_sql(ADF_CB *cb, FMT *fmt, DB_DATA_VALUE *display, DB_DATA_VALUE *value,
                              int32_t qmode, int32_t qlang, int32_t flags, int32_t *wild)
{
    return afe::entry_guarded(cb, [&] { return read_value(cb, fmt, display, value, qmode, qlang, flags, wild); });
}

// With flags 0 the wildcard mode is 0, so even in query mode f_wildcard returns at once and
// wildcards stay as typed. The special handling of empty dates is off too.
extern "C" DB_STATUS fmt_cvt(ADF_CB *cb, FMT *fmt, DB_DATA_VALUE *display, DB_DATA_VALUE *value,
                             int32_t qmode, int32_t qlang)
{
    int32_t wild = 0;
    return fcvt_sql(cb, fmt, display, value, qmode, qlang, 0, &wild);
}

// Sets the datatype, length and precision of value but not its data pointer, so providing storage
// of that length is left to the caller. On an error value is unchanged.
extern "C" DB_STATUS fmt_ftot(ADF_CB *cb, FMT *fmt, DB_DATA_VALUE *value)
{
    if (fmt == nullptr || value == nullptr)
        return afe_error(cb, E_FM6000_NULL_ARGUMENT, 0);
    const int32_t kind = fmt->fmt_type;
    char *tmpl = fmt->fmt_var.fmt_template;
    const bool template_kind =
        kind == FMT_NUMERIC_TEMPLATE || kind == FMT_DATE_TEMPLATE || kind == FMT_STRING_TEMPLATE;
    // Checked before the branches below, which search the template text for numeric kinds.
    if (template_kind && tmpl == nullptr)
        return afe_error(cb, E_FM6001_NO_TEMPLATE, 0);
    DB_DT_ID type = 0;
    int32_t length = 0;
    char dollar[] = "$", point[] = ".";
    if (is_character_kind(kind) || kind == FMT_T || kind == FMT_Q || kind == FMT_STRING_TEMPLATE) {
        type = DB_VCH_TYPE;
        length = (fmt->fmt_width == 0 ? kWideText : fmt->fmt_width) + afe::kCountBytes;
    } else if (kind == FMT_B) {
        return afe_error(cb, E_FM600C_BLANK_FORMAT, 0);
    } else if (kind == FMT_I) {
        type = DB_INT_TYPE;
        length = 4;
    } else if (kind == FMT_F || kind == FMT_E || kind == FMT_G || kind == FMT_N) {
        type = DB_FLT_TYPE;
        length = 8;
    } else if (kind == FMT_NUMERIC_TEMPLATE) {
        // The dollar test comes first, so "$zz9.99" is money despite its point. Without a dollar,
        // "zz9" with precision 0 is a 4-byte integer and "zz9.99" an 8-byte float.
        if (f_substr(tmpl, dollar)) {
            type = DB_MNY_TYPE;
            length = 8;
        } else if (!f_substr(tmpl, point) && fmt->fmt_prec == 0) {
            type = DB_INT_TYPE;
            length = 4;
        } else {
            type = DB_FLT_TYPE;
            length = 8;
        }
    } else if (kind == FMT_DATE_TEMPLATE) {
        type = DB_DTE_TYPE;
        length = AD_DN_LENGTH;
    } else {
        return fmt::error_with_number(cb, E_FM6007_BAD_KIND, kind);
    }
    // SQL sessions get a nullable type: the datatype is negated and one byte is added for the null
    // indicator, so an integer becomes -DB_INT_TYPE with length 5. A null cb gives the
    // non-nullable type.
    if (cb != nullptr && cb->adf_qlang == DB_SQL) {
        type = static_cast<DB_DT_ID>(-type);
        ++length;
    }
    value->db_datatype = type;
    value->db_length = length;
    value->db_prec = 0;
    return E_DB_OK;
}
