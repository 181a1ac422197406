// String templates in fields: text typed under a template read back into a
// varchar (literal positions dropped), and what the field editor asks while
// the user types: checking characters position by position, the cursor's
// next position that is not a literal, and whether every mandatory position
// is filled. Positional date templates use the same position attributes.
#include <algorithm>
#include <cstring>
#include <vector>

#include "base/datatypes/afe_shared.h"
#include "base/formats/display_shared.h"
#include "base/formats/format_shared.h"

namespace {

// Ask this before taking a position's code as a class number: at a literal position the code is
// the character to show.
bool is_literal(const FMT *fmt, int32_t i) { return (fmt->fmt_attrs[i] & FMT_ST_LITERAL) != 0; }
// Codes lie two bytes apart, so position 3 is read at index 6; f_stsetup writes them with the same
// stride.
int32_t code_at(const FMT *fmt, int32_t i) { return fmt->fmt_codes[2 * i]; }

}  // namespace

// Checks text in place, text[0] standing at position pos, and returns how many characters at
// non-literal positions belong to their class. Bad arguments give 0 and leave *changed unwritten.
extern "C" int32_t fmt_stvalid(FMT *fmt, char *text, int32_t len, int32_t pos, int32_t *changed)
{
    if (fmt == nullptr || fmt->fmt_attrs == nullptr || text == nullptr || pos < 0 || len < 1)
        return 0;
    int32_t belonging = 0;
    bool any_change = false;
    for (int32_t i = 0; i < len && pos + i < fmt->fmt_width; ++i) {
        const int32_t at = pos + i;
        char &c = text[i];
        if (is_literal(fmt, at)) {
            const auto literal = static_cast<char>(code_at(fmt, at));
            any_change = any_change || c != literal;
            c = literal;
            continue;
        }
        const char before = c;
        const int32_t bits = f_chkclass(&c, code_at(fmt, at), fmt->fmt_classes);
        if (bits & FMT_CLASS_MEMBER)
            ++belonging;
        // A character outside its class counts as a change even if its replacement looks the same,
        // as when a blank is replaced by a blank fill.
        any_change = any_change || (bits & FMT_CLASS_MEMBER) == 0 || c != before;
    }
    if (changed != nullptr)
        *changed = any_change ? 1 : 0;
    return belonging;
}

extern "C" int32_t fmt_stposition(FMT *fmt, int32_t pos, int32_t dir)
{
    if (fmt == nullptr || fmt->fmt_attrs == nullptr || fmt->fmt_width < 1)
        return pos;
    const int32_t width = fmt->fmt_width;
    int32_t p = std::clamp(pos, 0, width - 1);
    int32_t step = dir < 0 ? -1 : 1;
    // Without a direction the clamped position is returned even if it is a literal.
    if (dir == 0)
        return p;
    int32_t turns = 0;
    // Walks in the wanted direction and turns round at an edge, so a cursor behind the last open
    // position falls back to it. With literals throughout, the third turn is followed by a result
    // outside the field: -1 when starting forward, the width when starting backward.
    while (is_literal(fmt, p)) {
        const int32_t next = p + step;
        if (next >= 0 && next < width) {
            p = next;
        } else if (turns < 3) {
            step = -step;
            ++turns;
        } else {
            return next;   // every reachable position is a literal
        }
    }
    return p;
}

extern "C" int32_t fmt_stmand(FMT *fmt, char *text, int32_t n)
{
    // A format without position attributes has nothing mandatory, so this answer comes before the
    // text is looked at.
    if (fmt == nullptr || fmt->fmt_attrs == nullptr)
        return 1;
    if (text == nullptr)
        return 0;
    for (int32_t i = 0; i < fmt->fmt_width; ++i) {
        if ((fmt->fmt_attrs[i] & FMT_ST_MANDATORY) == 0 || is_literal(fmt, i))
            continue;
        if (n <= 0 || (f_chkclass(&text[i], code_at(fmt, i), fmt->fmt_classes) & FMT_CLASS_MEMBER) == 0)
            return 0;
        --n;
    }
    return 1;
}

namespace {

// The work of f_inst.
DB_STATUS read_string(ADF_CB *cb, FMT *fmt, DB_DATA_VALUE *text, DB_DATA_VALUE *result, int32_t *empty)
{
    if (fmt == nullptr || text == nullptr || result == nullptr || empty == nullptr ||
        text->db_data == nullptr || result->db_data == nullptr)
        return afe_error(cb, E_FM6000_NULL_ARGUMENT, 0);
    *empty = 0;
    const DB_DATA_VALUE proper = afe::base_view(*result);
    const bool nullable = result->db_datatype < 0;
    const bool varchar = proper.db_datatype == DB_VCH_TYPE && proper.db_length >= afe::kCountBytes;
    if (!varchar && proper.db_datatype != DB_DTE_TYPE)
        return adc_getempty(cb, result);

    uint16_t count = 0;
    std::memcpy(&count, text->db_data, sizeof count);
    // The stored count is cut to what the value can hold, so a count that is too large does not
    // lead the loop past the text.
    const int32_t typed = std::clamp<int32_t>(count, 0, std::max(display::capacity(text), 0));
    char *in = display::text(text);
    // A date is only checked for emptiness: its characters go nowhere.
    std::vector<char> scratch(varchar ? 0 : static_cast<std::size_t>(std::max(fmt->fmt_width, 0)));
    char *out = varchar ? static_cast<char *>(proper.db_data) + afe::kCountBytes : scratch.data();
    const int32_t room = varchar ? proper.db_length - afe::kCountBytes
                                 : static_cast<int32_t>(scratch.size());
    // A date template that is not positional has no classes: any character
    // but white space counts as given.
    const bool positional = fmt->fmt_attrs != nullptr && fmt->fmt_codes != nullptr;
    int32_t stored = 0;
    bool given = false;
    // Template and text advance together, so the typed text must still hold its literals: "(212)"
    // under "\(NNN\)" stores "212".
    for (int32_t i = 0, j = 0; i < fmt->fmt_width && j < typed && stored < room; ++i, ++j) {
        if (positional && is_literal(fmt, i))
            continue;
        bool belongs = !fmt::is_white(in[j]);
        if (positional) {
            // The check may change in[j], so what is stored below has the class's case or fill
            // already applied.
            const int32_t bits = f_chkclass(&in[j], code_at(fmt, i), fmt->fmt_classes);
            // A fill character belongs to its class but is not counted as given: "000" under "NNN"
            // leaves a nullable result empty.
            belongs = (bits & FMT_CLASS_MEMBER) != 0 && (bits & FMT_CLASS_FILL) == 0;
        }
        given = given || belongs;
        out[stored++] = in[j];
    }
    stored = f_lentrmwhite(out, stored);
    // A result that is not nullable skips this and keeps the fills or an empty string as its
    // value.
    if (nullable && (stored == 0 || !given)) {
        *empty = 1;
        return adc_getempty(cb, result);
    }
    if (varchar)
        afe::store_count(static_cast<unsigned char *>(proper.db_data), stored);
    // The null byte is the last byte of the value, and zero marks it as not null.
    if (nullable && varchar)
        static_cast<unsigned char *>(result->db_data)[result->db_length - 1] = 0;
    return E_DB_OK;
}

}  // namespace

extern "C" DB_STATUS f_inst(ADF_CB *cb, FMT *fmt, DB_DATA_VALUE *text, DB_DATA_VALUE *result,
                            int32_t *empty)
{
    return afe::entry_guarded(cb, [&] { return read_string(cb, fmt, text, result, empty); });
}
