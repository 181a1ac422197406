// Pattern encoding of a character value in place (adi_pm_encode): the DRAL
// pattern characters "*", "?", "[" and "]" become the codes the pattern
// comparison matches by, backslashes escape them, and backslash escapes such
// as "\n" or "\101" become the characters they stand for. The expression
// executor and the front end encode query constants this way.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>

#include "services/dispatch.h"
#include <portlayer/cm.h>

namespace {

// The outcome of one walk over the text.
struct Walk {
    int32_t code = E_DB_OK;
    int32_t written = 0;   // bytes of the encoded text
    int32_t lines = 0;     // the line count after the walk
    bool found = false;    // a pattern character was encoded
};

bool is_pattern_char(unsigned char c) { return c == '*' || c == '?' || c == '[' || c == ']'; }
bool is_octal(unsigned char c) { return c >= '0' && c <= '7'; }

// The character a backslash escape stands for, or -1 for an octal value the
// value's datatype cannot hold. `at` is on the character after the backslash
// and is left on the escape's last character.
int32_t escaped(std::span<const unsigned char> in, std::size_t &at, DB_DT_ID type)
{
    switch (in[at]) {
    case 'n': return '\n';
    case 't': return '\t';
    case 'b': return '\b';
    case 'r': return '\r';
    case 'f': return '\f';
    default: break;
    }
    if (!is_octal(in[at]))
        return in[at];
    int32_t value = 0;
    const std::size_t last = std::min(at + 3, in.size());
    for (std::size_t i = at; i < last && is_octal(in[i]); ++i) {
        value = value * 8 + (in[i] - '0');
        at = i;
    }
    if (value > 255 || (type == DB_TXT_TYPE && value == 0) ||
        (type == DB_CHR_TYPE && (CM_AttrTab[value] & CM_A_STORABLE) == 0))
        return -1;
    return value;
}

// Encodes `in` into `out` (which may be `in` itself, since the encoded text
// is never longer), or only checks it when `out` is null.
Walk encode(std::span<const unsigned char> in, int32_t flags, DB_DT_ID type, int32_t lines,
            unsigned char *out)
{
    const bool pattern = (flags & ADI_PM_PATTERN) != 0;
    const bool escapes = (flags & ADI_PM_ESCAPES) != 0;
    Walk w;
    w.lines = lines;
    bool in_range = false;
    int32_t last = -1;   // the byte written last
    const auto put = [&](int32_t c) {
        if (out != nullptr)
            out[w.written] = static_cast<unsigned char>(c);
        ++w.written;
        last = c;
    };
    const auto fail = [&](int32_t code) {
        w.code = code;
        return w;
    };

    for (std::size_t i = 0; i < in.size(); ++i) {
        const unsigned char c = in[i];
        if (c == '\n')
            ++w.lines;
        if (c == '\\' && i + 1 < in.size()) {
            if (escapes) {
                ++i;
                if (in[i] == '\n')
                    ++w.lines;
                const int32_t e = escaped(in, i, type);
                if (e < 0)
                    return fail(E_AD3050_BAD_CHAR_ESCAPE);
                put(e);
                continue;
            }
            if (pattern && is_pattern_char(in[i + 1])) {
                put(in[++i]);
                continue;
            }
        }
        if (!pattern) {
            put(c);
            continue;
        }
        switch (c) {
        case '*':
        case DB_PAT_ANY:
        case '?':
        case DB_PAT_ONE:
            if (in_range)
                return fail(E_AD1015_BAD_PATTERN_RANGE);
            put(c == '*' || c == DB_PAT_ANY ? DB_PAT_ANY : DB_PAT_ONE);
            w.found = true;
            break;
        case '[':
        case DB_PAT_LBRAC:
            if (in_range)
                return fail(E_AD1015_BAD_PATTERN_RANGE);
            put(DB_PAT_LBRAC);
            in_range = true;
            break;
        case ']':
        case DB_PAT_RBRAC:
            if (!in_range)
                return fail(E_AD1015_BAD_PATTERN_RANGE);
            put(DB_PAT_RBRAC);
            in_range = false;
            w.found = true;
            break;
        case '-':
            if (in_range) {
                // A range runs upwards to a character that follows: "[a-c]".
                if (i + 1 >= in.size())
                    return fail(E_AD1015_BAD_PATTERN_RANGE);
                const unsigned char next = in[i + 1];
                if (next == ']' || next == DB_PAT_RBRAC || (next != '\\' && last > next))
                    return fail(E_AD1015_BAD_PATTERN_RANGE);
            }
            put(c);
            break;
        default:
            put(c);
            break;
        }
    }
    if (in_range)
        return fail(E_AD1015_BAD_PATTERN_RANGE);
    return w;
}

bool is_fixed_text(DB_DT_ID type) { return type == DB_CHR_TYPE || type == DB_CHA_TYPE; }
bool is_varying_text(DB_DT_ID type)
{
    return type == DB_TXT_TYPE || type == DB_VCH_TYPE || type == DB_LTXT_TYPE;
}

}  // namespace

extern "C" DB_STATUS adi_pm_encode(ADF_CB *cb, int32_t flags, DB_DATA_VALUE *dv, int32_t *lines,
                                   int32_t *found)
{
    if (dv == nullptr || dv->db_data == nullptr)
        return adf::internal_error(cb);
    int32_t no_lines = 0, not_found = 0;
    if (lines == nullptr)
        lines = &no_lines;
    if (found == nullptr)
        found = &not_found;
    *found = 0;
    const DB_DT_ID type = adf_base_id(dv->db_datatype);
    if (adf_is_null(dv) || (!is_fixed_text(type) && !is_varying_text(type)))
        return E_DB_OK;

    const bool nullable = dv->db_datatype < 0;
    const int32_t body = dv->db_length - (nullable ? 1 : 0);
    unsigned char *const data = adf::bytes_of(*dv);
    unsigned char *text = data;
    int32_t size = body;
    if (is_varying_text(type)) {
        if (body < 2)
            return E_DB_OK;
        text = data + 2;
        size = std::min<int32_t>(adf::load<uint16_t>(data), body - 2);
    }
    if (size <= 0)
        return E_DB_OK;

    // Check first, so that a value that fails is left as it was.
    const std::span<const unsigned char> in{text, static_cast<std::size_t>(size)};
    Walk w = encode(in, flags, type, *lines, nullptr);
    *lines = w.lines;
    *found = w.found ? 1 : 0;
    if (w.code == E_AD3050_BAD_CHAR_ESCAPE) {
        int32_t line = w.lines;
        return adu_error(cb, w.code, 2, static_cast<int>(sizeof line), &line);
    }
    if (w.code != E_DB_OK)
        return adu_error(cb, w.code, 0);
    w = encode(in, flags, type, 0, text);

    const int32_t removed = size - w.written;
    if (removed == 0)
        return E_DB_OK;
    if (is_fixed_text(type)) {
        std::memset(text + w.written, ' ', static_cast<std::size_t>(removed));
    } else {
        adf::store(data, static_cast<uint16_t>(w.written));
        std::memset(text + w.written, 0, static_cast<std::size_t>(removed));
    }
    if ((flags & ADI_PM_SHORTEN) != 0) {
        dv->db_length -= removed;
        if (nullable)
            adf::null_byte(*dv) = 0;
    }
    return E_DB_OK;
}
