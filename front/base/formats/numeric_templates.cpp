// Numeric templates: a number shown position by position under a quoted
// picture (digits with zero or blank fill, a floating currency symbol or
// sign, group separators, sign and credit/debit marks), typed text read
// back into a number, and the cursor and typing of the field editor.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include <portlayer/cv.h>
#include <portlayer/wayfarer.h>

#include "base/datatypes/afe_shared.h"
#include "base/formats/display_shared.h"
#include "fe_session.h"
#include "base/formats/format_shared.h"

namespace {

// Stands in front of a template character that is to be shown as it is, with no meaning of its
// own.
constexpr char kEscape = '\x01';
// Bounds the Position arrays and digit buffers on the stack; f_nt and fmt_ntmodify turn wider
// formats away before filling them.
constexpr int32_t kMaxTemplateWidth = 255;

// One display position. The escape byte is folded into the flag, so indexes into these arrays are
// also indexes into the displayed text.
struct Position {
    char c;
    bool escaped;
};

/* The template's display positions (at most fmt_width of them). */
int32_t template_positions(const FMT *fmt, Position *positions)
{
    const char *t = fmt->fmt_var.fmt_template;
    int32_t n = 0;
    while (t != nullptr && *t != '\0' && n < fmt->fmt_width) {
        // An escape byte with nothing behind it has no character to mark and is taken as a
        // position itself.
        const bool escaped = *t == kEscape && t[1] != '\0';
        if (escaped)
            ++t;
        positions[n++] = {*t++, escaped};
    }
    return n;
}

// strchr also finds the terminator of its list, so '\0' has to be excluded. '+' is not in the
// list, as it shows something for positive numbers too; callers test it separately.
bool is_sign_mark(char c) { return std::strchr("()<>[]{}-", c) != nullptr && c != '\0'; }
// Positions that can take a digit. Brackets and signs can take one as well while they float, which
// place_integer handles itself.
bool is_digit_position(char c) { return c == 'n' || c == 'z' || c == '*' || c == '$'; }
bool is_closing_mark(char c) { return c == ')' || c == '>' || c == ']' || c == '}'; }

/* Whether the positions hold a mark that can show a negative value. */
bool has_sign_position(const Position *pos, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) {
        if (pos[i].escaped)
            continue;
        const char c = fmt::lower(pos[i].c);
        // A '+' position counts, because it shows '-' for a negative number.
        if (is_sign_mark(c) || c == '+')
            return true;
        if (i + 1 < n && !pos[i + 1].escaped &&
            ((c == 'c' && fmt::lower(pos[i + 1].c) == 'r') ||
             (c == 'd' && fmt::lower(pos[i + 1].c) == 'b')))
            return true;
    }
    return false;
}

/* Whether positions i and i + 1 are a CR or DB pair. */
bool is_pair_start(const Position *pos, int32_t n, int32_t i)
{
    // Both letters must be unescaped; either case is accepted.
    if (i + 1 >= n || pos[i].escaped || pos[i + 1].escaped)
        return false;
    const char a = fmt::lower(pos[i].c), b = fmt::lower(pos[i + 1].c);
    return (a == 'c' && b == 'r') || (a == 'd' && b == 'b');
}

/* Shows the CR or DB pair at positions at and at + 1: the letters for a
 * negative value, else two blanks. */
void show_pair(const Position *pos, int32_t at, bool negative, char *out)
{
    out[at] = negative ? pos[at].c : ' ';
    out[at + 1] = negative ? pos[at + 1].c : ' ';
}

// A point as decimal character gives a comma between groups; other decimal characters give a
// point.
char group_separator(char decimal) { return decimal == '.' ? ',' : '.'; }

}  // namespace

namespace {

// A numeric template being filled: its positions, the display text it
// fills, the session's decimal character and group separator, and the
// number's sign.
struct Filling {
    // The display already holds `w` blanks when this is set up, and `n` is at most `w`, so
    // positions that are not written stay blank.
    const Position *pos;
    int32_t n;      // positions
    int32_t w;      // display width
    char *out;
    char d;
    char g;
    bool negative;
    char s;         // the sign a '+' position shows
};

// The positions after the decimal point: the fraction's digits (zeros when
// they run out), sign marks, escaped characters as they are.
void place_fraction(const Filling &t, int32_t dot, const char *fraction)
{
    // The template's '.' stands for the point whatever the session uses; the session's character
    // is what gets shown.
    t.out[dot] = t.d;
    for (int32_t i = dot + 1; i < t.n; ++i) {
        const char c = t.pos[i].c;
        if (t.pos[i].escaped)
            t.out[i] = c;
        else if (is_digit_position(c))
            t.out[i] = *fraction != '\0' && fmt::is_digit(*fraction) ? *fraction++ : '0';
        else if (is_sign_mark(c))
            t.out[i] = t.negative ? c : ' ';
        else if (c == '+')
            t.out[i] = t.s;
        else if (c == '.')
            t.out[i] = t.d;
        else if (is_pair_start(t.pos, t.n, i))
            show_pair(t.pos, i++, t.negative, t.out);
        else
            t.out[i] = c;
    }
}

// The integer digits, right to left from position `i` (which ends before
// the leading positions): E_DB_OK, W_FM1000_NO_ROOM when the digits do not
// fit, or E_FM600A_BAD_TEMPLATE.
int32_t place_integer(const Filling &t, int32_t dot, const char *number, int32_t int_len,
                      int32_t &i, bool &sign_shown)
{
    // `k` counts down the digits, while `i` moves over every position, so separators fall between
    // the digits. For 1234 under "zzz,zzn" the digits 4, 3 and 2 take positions 6, 5 and 4, the
    // separator 3 and the digit 1 position 2; `i` is left at 1 for fill_leading.
    int32_t k = int_len - 1;
    while (k >= 0) {
        if (i < 0)
            return W_FM1000_NO_ROOM;
        const char c = t.pos[i].c;
        // A sign mark at the very end of a template without a point is a fixed sign place, not a
        // digit place.
        const bool last = dot < 0 && i == t.n - 1;
        if (t.pos[i].escaped) {
            t.out[i] = c;
        } else if (is_closing_mark(c) && last) {
            t.out[i] = t.negative ? c : ' ';
            sign_shown = true;
        } else if ((c == '+' || c == '-') && last && i > 0 && t.pos[i - 1].c != '+' &&
                   t.pos[i - 1].c != '-') {
            t.out[i] = t.negative ? '-' : c == '+' ? '+' : ' ';
            sign_shown = true;
        } else if (is_digit_position(c) || c == '(' || c == '<' || c == '[' || c == '{' ||
                   is_closing_mark(c) || c == '+' || c == '-') {
            // Floating marks give way to digits as long as there are digits; fill_leading puts the
            // mark in a position left over.
            t.out[i] = number[k--];
        } else if (c == ',') {
            t.out[i] = t.g;
        } else if (c == '.') {
            t.out[i] = t.d;
        } else if (i > 0 && is_pair_start(t.pos, t.n, i - 1)) {
            // Reading goes right to left, so `i` is on the pair's second letter. Stepping to the
            // first makes the shared decrement pass both.
            show_pair(t.pos, --i, t.negative, t.out);
            sign_shown = true;
        } else if (c == ' ') {
            t.out[i] = ' ';
        } else {
            return E_FM600A_BAD_TEMPLATE;
        }
        --i;
    }
    return E_DB_OK;
}

// The leading positions, right to left from `i`: fill, the floating
// currency symbol and sign marks. E_DB_OK, W_FM1000_NO_ROOM when the
// currency symbol does not fit, or E_FM600A_BAD_TEMPLATE.
int32_t fill_leading(const ADF_CB *cb, const Filling &t, int32_t i)
{
    // Marks where the leading area begins. Positions to the right already hold digits, so
    // separator_right must not look beyond it.
    const int32_t leading = i;
    // Once a star has been placed, later stars, separators and points to its left become stars
    // too.
    bool stars = false;
    std::string blanked;   // characters left blank from here on
    // Tells whether the position just right of `at` is a separator with no digit in front of it.
    // It was already written as one, so the fill, sign or currency symbol now has to cover it.
    auto separator_right = [&](int32_t at) {
        return at + 1 <= leading && !t.pos[at + 1].escaped && t.pos[at + 1].c == ',';
    };
    char *out = t.out;
    for (; i >= 0; --i) {
        const char c = t.pos[i].c;
        if (t.pos[i].escaped) {
            out[i] = c;
            continue;
        }
        if (stars && (c == '*' || c == ',' || c == '.')) {
            out[i] = '*';
            continue;
        }
        // A floating mark is shown once: after it has been placed, its character and the
        // separators further left come out blank.
        if (blanked.find(c) != std::string::npos) {
            out[i] = ' ';
            continue;
        }
        if (c == 'n') {
            out[i] = '0';
        } else if (c == 'z') {
            out[i] = ' ';
            // For 123 under "zzz,zzn" the separator at position 3 is written first; the 'z' at
            // position 2 then blanks it, which leaves four blanks and "123".
            if (separator_right(i))
                out[i + 1] = ' ';
        } else if (c == '*') {
            out[i] = '*';
            if (separator_right(i))
                out[i + 1] = '*';
            stars = true;
        } else if (c == '$') {
            const char *symbol = cb->adf_mfmt_sign;
            // The length is bounded by the array's size, so a symbol that fills the array without
            // a terminator is not read past its end.
            const auto length = static_cast<int32_t>(strnlen(symbol, sizeof cb->adf_mfmt_sign));
            const int32_t end = separator_right(i) ? i + 1 : i;
            // The symbol ends at `end` and extends to the left, so it needs `length` positions
            // from 0 to `end`.
            if (end + 1 < length)
                return W_FM1000_NO_ROOM;
            out[end] = ' ';
            // With location 0 the symbol goes directly before the number: 1234.50 under
            // "$$$,$$n.nn" gives " $1,234.50". Otherwise the text behind `end` moves left by the
            // symbol's length and the symbol takes the last positions, giving " 1,234.50$".
            if (cb->adf_mfmt_locat == 0) {
                std::memcpy(out + end - length + 1, symbol, static_cast<std::size_t>(length));
            } else {
                std::memmove(out + end + 1 - length, out + end + 1,
                             static_cast<std::size_t>(t.w - end - 1));
                std::memcpy(out + t.w - length, symbol, static_cast<std::size_t>(length));
            }
            // The symbol may have covered several positions; the loop goes on to the left of its
            // first character.
            i = end - length + 1;
            blanked += "$,.";
        } else if (c == '+' || is_sign_mark(c)) {
            // The sign stands directly before the digits, on the separator's place if one is
            // there: -123 under "---,--n" gives three blanks and "-123". Only this mark joins
            // `blanked`, so a different mark further left is still shown.
            const int32_t at = separator_right(i) ? i + 1 : i;
            out[i] = ' ';
            out[at] = c == '+' ? t.s : t.negative ? c : ' ';
            blanked += c;
            blanked += ",.";
        } else if (c == ',') {
            out[i] = t.g;
        } else if (c == '.') {
            out[i] = t.d;
        } else if (i > 0 && is_pair_start(t.pos, t.n, i - 1)) {
            show_pair(t.pos, --i, t.negative, out);
        } else if (c == ' ') {
            out[i] = ' ';
        } else {
            return E_FM600A_BAD_TEMPLATE;
        }
    }
    return E_DB_OK;
}

}  // namespace

// Fills `display_data`, a two-byte count followed by fmt_width characters, with `number` as the
// conversion wrote it. The point and fraction come first, then the integer digits from right to
// left, then the leading positions. The caller supplies the zero, negative and fraction flags, and
// they must agree with `number`. Returns E_DB_OK, W_FM1000_NO_ROOM or E_FM600A_BAD_TEMPLATE.
extern "C" int32_t f_nt(ADF_CB *cb, char *number, FMT *fmt, uint16_t *display_data, int32_t is_zero,
                        int32_t is_negative, int32_t is_fraction)
{
    const int32_t w = std::clamp(fmt->fmt_width, 0, kMaxTemplateWidth);
    char *out = reinterpret_cast<char *>(display_data) + 2;
    display::set_count(display_data, w);
    // Blanked ahead of the checks, so the early returns leave a blank field with a proper count.
    std::memset(out, ' ', static_cast<std::size_t>(w));
    Position pos[kMaxTemplateWidth];
    // A format wider than the array yields no positions and is reported as a bad template, like an
    // empty one.
    const int32_t n = fmt->fmt_width > kMaxTemplateWidth ? 0 : template_positions(fmt, pos);
    if (n == 0)
        return E_FM600A_BAD_TEMPLATE;
    const char d = display::decimal_char(cb);
    int32_t dot = -1;
    bool has_n = false;
    for (int32_t i = 0; i < n; ++i) {
        // If there are several unescaped points, the last one is the decimal point.
        if (!pos[i].escaped && pos[i].c == '.')
            dot = i;
        has_n = has_n || (!pos[i].escaped && pos[i].c == 'n');
    }
    // A zero shows as blanks unless an 'n' position demands a digit.
    if (!has_n && is_zero && !is_negative)
        return E_DB_OK;
    if (is_negative && !has_sign_position(pos, n))
        return W_FM1000_NO_ROOM;
    const Filling t{pos, n, w, out, d, group_separator(d), is_negative != 0, is_negative ? '-' : '+'};
    while (*number == ' ')
        ++number;
    // The sign is skipped in the text because is_negative carries it.
    if (*number == '-')
        ++number;
    while (*number == ' ')
        ++number;
    if (std::strchr(number, '*') != nullptr)
        return W_FM1000_NO_ROOM;   // the conversion found no room for the number
    const char *point = std::strchr(number, d);
    const auto int_len = static_cast<int32_t>(point != nullptr ? point - number : std::strlen(number));
    const char *fraction = point != nullptr ? point + 1 : "";

    if (dot >= 0)
        place_fraction(t, dot, fraction);
    // Integer digits start left of the point, or at the last position if the template has none.
    int32_t i = dot >= 0 ? dot - 1 : n - 1;
    bool sign_shown = false;
    // Zero and pure fractions have no integer digits to place. Their leading positions go straight
    // to fill_leading, where 'n' shows '0' and 'z' a blank: a half under "zz.nn" has no zero
    // before its point.
    if (!is_zero && !is_fraction) {
        if (const int32_t status = place_integer(t, dot, number, int_len, i, sign_shown);
            status != E_DB_OK)
            return status;
    }
    // The digits have reached position 0 and place_integer met no sign place, as with -123 under
    // "---". Going on would show it as 123.
    if (is_negative && i < 0 && !sign_shown)
        return W_FM1000_NO_ROOM;
    return fill_leading(cb, t, i);
}

// Searches the escaped characters alone, ignoring case. The increment inside the condition steps
// onto the escaped character, so that it is not looked at again by itself.
extern "C" int32_t f_escchrin(char *template_, char *c)
{
    if (template_ == nullptr || c == nullptr)
        return 0;
    for (const char *t = template_; *t != '\0'; ++t)
        if (*t == kEscape && t[1] != '\0' && fmt::lower(*++t) == fmt::lower(*c))
            return 1;
    return 0;
}

extern "C" int32_t f_substr(char *template_, char *word)
{
    if (template_ == nullptr || word == nullptr || *word == '\0')
        return 0;
    const std::size_t length = std::strlen(word);
    for (const char *t = template_; *t != '\0'; ++t) {
        // An escaped character cannot be part of the word. The escape is skipped here and the
        // loop's increment passes the character behind it.
        if (*t == kEscape) {
            if (*++t == '\0')
                break;
            continue;
        }
        std::size_t k = 0;
        while (k < length && t[k] != '\0' && fmt::lower(t[k]) == fmt::lower(word[k]))
            ++k;
        if (k == length)
            return 1;
    }
    return 0;
}

namespace {

// Tables indexed by unsigned byte, so that looking up a typed character needs no search. `has`
// also counts escaped occurrences; `escaped` tells that the character appears at least once as
// plain text.
struct TemplateHolds {
    bool has[256] = {};
    bool escaped[256] = {};
    bool cr = false, db = false;
};

TemplateHolds template_holds(char *t)
{
    TemplateHolds h;
    for (char *p = t; *p != '\0'; ++p) {
        const bool escaped = *p == kEscape && p[1] != '\0';
        if (escaped)
            ++p;
        const auto c = static_cast<unsigned char>(*p);
        h.has[c] = true;
        h.escaped[c] = h.escaped[c] || escaped;
        // The lower-case form is marked as well, so text typed in lower case matches an escaped
        // capital.
        h.escaped[static_cast<unsigned char>(fmt::lower(*p))] |= escaped;
    }
    // f_substr takes char *, to which a string literal does not convert, hence the arrays.
    char cr[] = "cr", db[] = "db";
    h.cr = f_substr(t, cr) != 0;
    h.db = f_substr(t, db) != 0;
    return h;
}

DB_STATUS refuse(ADF_CB *cb, char c)
{
    const char text[2] = {c, '\0'};
    return fmt::error_with_text(cb, E_FM2006_BAD_TEMPLATE_CHAR, text);
}

DB_STATUS expected(ADF_CB *cb, const char *rest, const char *at, const char *end)
{
    // At the end of the text there is no character to report, and `at` must not be read; the error
    // then carries the expected text alone.
    if (at >= end)
        return fmt::error_with_text(cb, E_FM2000_EXPECTED_CHAR, rest);
    const char found[2] = {*at, '\0'};
    return afe_error(cb, E_FM2000_EXPECTED_CHAR, 4, -1, rest, -1, found);
}

}  // namespace

namespace {

// The work of f_innt.
DB_STATUS read_numeric(ADF_CB *cb, FMT *fmt, DB_DATA_VALUE *text, DB_DATA_VALUE *result)
{
    // Collects the digits and decimal point of the typed text, checks the other characters against
    // the template, and lets afe_cvinto convert the result into the result's datatype.
    // "(1,234.50)" under a template with those marks becomes "-1234.50".
    if (fmt == nullptr || fmt->fmt_type != FMT_NUMERIC_TEMPLATE || fmt->fmt_var.fmt_template == nullptr)
        return afe_error(cb, E_FM6001_NO_TEMPLATE, 0);
    if (text == nullptr || result == nullptr)
        return afe_error(cb, E_FM6000_NULL_ARGUMENT, 0);
    char *p = nullptr;
    int32_t length = 0;
    f_strlen(text, &p, &length);
    // f_strlen leaves `p` null for a value that is not a string; length 0 then makes the loop
    // below end at once.
    length = p == nullptr ? 0 : f_lentrmwhite(p, length);
    const char *const end = p + length;
    const TemplateHolds h = template_holds(fmt->fmt_var.fmt_template);
    const char d = display::decimal_char(cb);
    const char g = group_separator(d);
    const char *symbol = cb->adf_mfmt_sign;
    const auto symbol_length = strnlen(symbol, sizeof cb->adf_mfmt_sign);
    std::string number(2, '\0');   // the count, then '-' and the collected text
    bool negative = false;
    bool collected = false;
    for (const char *at = p; at < end; ++at) {
        const char c = *at;
        const auto u = static_cast<unsigned char>(c);
        if (std::strchr("()<>[]{}", c) != nullptr && c != '\0') {
            // An escaped bracket is plain text and says nothing about the sign. Otherwise the
            // template must hold the bracket, and either half of a pair makes the number negative.
            if (h.escaped[u])
                continue;
            if (!h.has[u])
                return refuse(cb, c);
            negative = true;
        } else if (c == '-') {
            if (h.escaped[u])
                continue;
            // A '+' position shows '-' for negative numbers, so a typed '-' is valid under it too.
            if (!h.has['-'] && !h.has['+'])
                return refuse(cb, c);
            negative = true;
        } else if (c == '*' || c == '+') {
            // Fill stars and plus signs are skipped if the template has them; they do not alter
            // the number.
            if (!h.has[u])
                return refuse(cb, c);
        } else if ((fmt::lower(c) == 'c' && h.cr) || (fmt::lower(c) == 'd' && h.db)) {
            // Reached just when the template holds the pair. Its first letter then requires the
            // second; otherwise 'c' and 'd' go on to the tests below.
            const char partner = fmt::lower(c) == 'c' ? 'r' : 'b';
            if (at + 1 >= end || fmt::lower(at[1]) != partner)
                return expected(cb, partner == 'r' ? "r" : "b", at + 1, end);
            ++at;
            negative = true;
        } else if (fmt::is_digit(c) || c == d) {
            number += c;
            collected = true;
        } else if (symbol_length > 0 && c == symbol[0]) {
            if (!h.has['$'])
                return refuse(cb, c);
            // The whole currency symbol has to follow its first character. The loop's own
            // increment accounts for the last one, hence the `- 1` below.
            for (std::size_t k = 1; k < symbol_length; ++k)
                if (at + k >= end || at[k] != symbol[k])
                    return expected(cb, symbol + k, at + k, end);
            at += symbol_length - 1;
        } else if (c == g && h.has[',']) {
            continue;
        } else if (fmt::is_white(c)) {
            // Blanks are accepted until the first digit or point has been collected. Trailing ones
            // were cut off above, so a blank found here lies inside the number or before a closing
            // mark.
            if (collected)
                return refuse(cb, c);
        } else if (!h.escaped[u]) {
            return refuse(cb, c);
        }
    }
    // The sign may be known only at the end of the text, so it is inserted now, behind the two
    // count bytes. The count is set afterwards, to include it: 8 for "-1234.50".
    if (negative)
        number.insert(number.begin() + 2, '-');
    display::set_count(number.data(), static_cast<int32_t>(number.size() - 2));
    DB_DATA_VALUE typed = {number.data(), static_cast<int32_t>(number.size()), DB_LTXT_TYPE, 0};
    return afe_cvinto(cb, &typed, result);
}

}  // namespace

extern "C" DB_STATUS f_innt(ADF_CB *cb, FMT *fmt, DB_DATA_VALUE *text, DB_DATA_VALUE *result)
{
    // read_numeric builds a std::string, which can throw, so it runs inside entry_guarded instead
    // of directly under this C entry point.
    return afe::entry_guarded(cb, [&] { return read_numeric(cb, fmt, text, result); });
}

// Finds a place for the cursor, moving from `pos` in direction `dir` until it stands next to a
// digit or on the point. With "  12.50", position 0 and direction 1 the answer is 2.
extern "C" int32_t fmt_ntposition(char *text, int32_t len, int32_t pos, int32_t dir)
{
    if (text == nullptr || len < 0)
        return 0;
    const char d = display::decimal_char(FEadfcb());
    const int32_t start = std::clamp(pos, 0, len);
    const char *point = static_cast<const char *>(std::memchr(text, d, static_cast<std::size_t>(len)));
    const int32_t i = point != nullptr ? static_cast<int32_t>(point - text) : len;
    // Positions lie between characters, so both neighbours count. Left of the point or on it, the
    // point itself will do as the right neighbour; behind it there has to be a digit. `p > i`
    // implies p >= 1, which keeps text[p - 1] inside the text.
    auto acceptable = [&](int32_t p) {
        if (p > i)
            return (p < len && fmt::is_digit(text[p])) || fmt::is_digit(text[p - 1]);
        return (p > 0 && fmt::is_digit(text[p - 1])) ||
               (p < len && (text[p] == d || fmt::is_digit(text[p])));
    };
    int32_t p = start;
    int32_t reversals = 0;
    dir = dir < 0 ? -1 : 1;
    while (!acceptable(p)) {
        const int32_t next = p + dir;
        if (next < 0 || next > len) {
            dir = -dir;
            // Two turns have covered the text in both directions, so at the third there is no
            // acceptable place and the clamped start is returned.
            if (++reversals == 3)
                return start;
            continue;
        }
        p = next;
    }
    return p;
}

namespace {

bool makes_invalid(char c) { return c != '\0' && std::strchr("!\"#%&'/:;=?\\^_~@`", c) != nullptr; }

// The number a field holds once the typed character is in it: its digits
// and decimal point, its sign (a minus before the digits, brackets, "cr"
// or "db"), and where the typed digit went.
struct TypedNumber {
    // Digits and decimal point alone; group separators, currency signs and fill do not get in, so
    // CVaf can read it.
    std::string number;
    bool negative = false;
    bool first_zero = false;     // the first digit is 0
    bool replaced = false;       // the typed digit replaced a fraction digit
    // Counts the point as well, which is why cursor_after counts digits and points in the new
    // display.
    std::size_t typed_count = 0; // the number's length up to the typed digit
};

// Reads the field with the digit `ch` (when `typing`) typed at `insert_at`;
// a character that makes the field invalid sets *invalid. False when a
// digit typed after the point has no digit to replace (the field is then
// invalid).
bool read_typed(const std::string &field, std::size_t insert_at, char ch, bool typing, char d,
                TypedNumber &typed, int32_t *invalid)
{
    bool have_point = false, have_digit = false;
    std::size_t j = 0;
    while (j < field.size() && fmt::is_white(field[j]))
        ++j;
    // Runs one step past the end before it stops, so that a digit can also be typed behind the
    // last character.
    for (;; ++j) {
        if (typing && j == insert_at) {
            typed.number += ch;
            typed.typed_count = typed.number.size();
            if (!have_digit)
                typed.first_zero = ch == '0';
            have_digit = true;
            // Before the point a digit is inserted, behind it one is replaced, which keeps the
            // number of decimals: 7 typed into "12.50" gives "172.50" at position 1 and "12.70" at
            // position 3.
            if (have_point) {
                if (j >= field.size() || !fmt::is_digit(field[j])) {
                    *invalid = 1;
                    return false;
                }
                typed.replaced = true;
                continue;   // the typed digit takes the place of this one
            }
        }
        if (j >= field.size())
            break;
        const char c = field[j];
        const char next = j + 1 < field.size() ? fmt::lower(field[j + 1]) : '\0';
        // Reading goes on after an invalid character, so the number is still collected and the
        // caller can show the field anew.
        if (makes_invalid(c)) {
            *invalid = 1;
        } else if (std::strchr("()<>[]{}", c) != nullptr) {
            typed.negative = true;
        } else if (c == '-') {
            // A minus behind the first digit does not change the sign.
            typed.negative = typed.negative || !have_digit;
        } else if ((fmt::lower(c) == 'c' && next == 'r') || (fmt::lower(c) == 'd' && next == 'b')) {
            typed.negative = true;
            ++j;
        } else if (fmt::is_digit(c)) {
            if (!have_digit)
                typed.first_zero = c == '0';
            have_digit = true;
            typed.number += c;
        } else if (c == d) {
            // Further points are dropped, so the number has at most one.
            if (!have_point)
                typed.number += c;
            have_point = true;
        } else if (fmt::is_letter(c)) {
            *invalid = 1;
        } else if (fmt::is_white(c) && have_digit) {
            *invalid = 1;
        }
    }
    return true;
}

// The cursor in the field `out` shown anew (width w) after `ch`: after the
// point or the last digit, or at the template's point when the point was
// typed into a field without digits (which then shows a zero for each
// digit position after the point); after a typed digit, past that digit.
// Other characters leave `current`.
int32_t cursor_after(FMT *fmt, char ch, char d, bool typing, const TypedNumber &typed, char *out,
                     int32_t w, int32_t current)
{
    auto has_digit = [&] {
        for (int32_t k = 0; k < w; ++k)
            if (fmt::is_digit(out[k]))
                return true;
        return false;
    };
    // '\0' stands for showing the field anew without a key; the typed point differs in that the
    // cursor goes one position further.
    if (ch == '\0' || ch == d) {
        const char *point = std::strchr(out, d);
        int32_t at = 0;
        if (point != nullptr) {
            at = static_cast<int32_t>(point - out);
        } else if (has_digit()) {
            for (int32_t k = 0; k < w; ++k)
                if (fmt::is_digit(out[k]))
                    at = k + 1;
        } else if (ch == d) {
            Position tpos[kMaxTemplateWidth];
            const int32_t n = template_positions(fmt, tpos);
            int32_t dot = -1;
            for (int32_t k = 0; k < n; ++k)
                if (!tpos[k].escaped && tpos[k].c == '.')
                    dot = k;
            if (dot >= 0) {
                // The display is blank here, so the point and the zeros behind it are written in
                // directly to give the next digits something to replace.
                out[dot] = d;
                int32_t k = dot + 1;
                for (int32_t t = dot + 1; t < n && k < w; ++t)
                    if (!tpos[t].escaped && (tpos[t].c == 'n' || tpos[t].c == 'z'))
                        out[k++] = '0';
                at = dot;
            }
        }
        return at + (ch == d ? 1 : 0);
    }
    if (!typing)
        return current;
    auto k = static_cast<int32_t>(typed.typed_count);
    // A leading zero that was inserted disappears from the number shown: "0" followed by 5 is
    // collected as "05" with a count of 2 but shown as "5", so the cursor belongs behind the first
    // digit.
    if (typed.first_zero && !typed.replaced)
        --k;
    k = std::max(k, 1);
    int32_t seen = 0;
    // Counting skips separators, currency signs and fill, so the cursor follows the typed digit
    // even if the display has gained a separator.
    for (int32_t c = 0; c < w; ++c)
        if ((fmt::is_digit(out[c]) || out[c] == d) && ++seen == k)
            return c + 1;
    return static_cast<int32_t>(std::strlen(out)) + 1;
}

}  // namespace

// Applies one key to the field: reads it with the key in it, converts the number, has f_nt show it
// again and places the cursor. Returns 1 once `out` and *pos are set, and 0 with both untouched.
// `out` needs fmt_width + 1 bytes. *invalid may also be 1 when the field has been rebuilt.
extern "C" int32_t fmt_ntmodify(FMT *fmt, int32_t emptyok, char ch, char *text, int32_t *pos,
                                char *out, int32_t *invalid)
{
    if (invalid != nullptr)
        *invalid = 0;
    if (fmt == nullptr || text == nullptr || pos == nullptr || out == nullptr || invalid == nullptr ||
        fmt->fmt_type != FMT_NUMERIC_TEMPLATE || fmt->fmt_width > kMaxTemplateWidth)
        return 0;
    ADF_CB *cb = FEadfcb();
    const char d = display::decimal_char(cb);
    const bool digit_typed = fmt::is_digit(ch);
    if (!digit_typed && ch != '+' && ch != '-' && ch != d && ch != '@' && ch != '\0')
        return 0;
    std::string field = text;
    auto insert_at = static_cast<std::size_t>(std::clamp(*pos, 0, static_cast<int32_t>(field.size())));
    if (field.empty() && digit_typed) {
        // The digit becomes the whole field and the key is cleared, so the steps below do not
        // insert it a second time.
        field.assign(1, ch);
        ch = '\0';
    }
    field.resize(static_cast<std::size_t>(f_lentrmwhite(field.data(), static_cast<int32_t>(field.size()))));
    const bool typing = fmt::is_digit(ch);
    // Without the Wayfarer style a position inside the trimmed text is moved to its end; with it
    // the position stands, unless it lies beyond the end.
    if (!GetWayfarerStyle() ? insert_at < field.size() : insert_at > field.size())
        insert_at = field.size();

    TypedNumber typed;
    if (!read_typed(field, insert_at, ch, typing, d, typed, invalid))
        return 0;
    // An emptied field may stay empty if the caller allows it. A sign key goes on instead and
    // shows a zero.
    if (typed.number.empty() && emptyok && ch != '-' && ch != '+') {
        out[0] = '\0';
        *pos = 0;
        return 1;
    }
    double value = 0;
    if (CVaf(typed.number.c_str(), d, &value) != 0)
        value = 0;
    bool negative = typed.negative;
    // A sign key overrides the sign found in the field, wherever the cursor stands.
    if (ch == '-')
        negative = true;
    else if (ch == '+')
        negative = false;
    const bool zero = value == 0;
    // Clearing the key makes cursor_after place the cursor at the point or behind the last digit.
    if (zero && negative)
        ch = '\0';
    const bool fraction = !zero && value > -1 && value < 1;
    char digits[kMaxTemplateWidth + 2];
    int16_t digits_length = 0;
    // The conversion gets the absolute value, and the sign is put in front afterwards. A number
    // too wide for the format makes f_nt refuse it below.
    CVfa(std::fabs(value), std::max(fmt->fmt_width, 1), fmt->fmt_prec, 'f', d, digits, &digits_length);
    std::string shown = negative ? std::string("-") + digits : std::string(digits);
    char built[kMaxTemplateWidth + 2];
    // Warnings count as failures too, so a key that would make the number too long leaves the
    // field as it was.
    if (f_nt(cb, shown.data(), fmt, reinterpret_cast<uint16_t *>(built), zero, negative, fraction) != 0)
        return 0;
    const int32_t w = fmt->fmt_width;
    // Drops the two count bytes; `out` is a terminated string, as cursor_after expects.
    std::memcpy(out, built + 2, static_cast<std::size_t>(w));
    out[w] = '\0';
    *pos = cursor_after(fmt, ch, d, typing, typed, out, w, *pos);
    return 1;
}
