// The text helpers the display formats build on: the text and length of a
// character value, the length without trailing white space, the t format's
// backslash sequences in both directions, one line of a c format, the
// mirroring of right-to-left text, text placed right, left or centred, the
// session's decimal character, and the checks of a display value.
#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "base/datatypes/afe_shared.h"
#include "base/formats/display_shared.h"
#include "base/formats/format_shared.h"

namespace {

// The control characters the t format writes as a backslash and a letter.
constexpr std::array<std::pair<char, char>, 6> kSequences = {{
    {'\b', 'b'}, {'\t', 't'}, {'\n', 'n'}, {'\f', 'f'}, {'\r', 'r'}, {'\\', '\\'},
}};

// '\0' means that there is no letter sequence. A NUL byte also gets this answer, and f_strT then
// writes it in octal if it is classed as a control character.
char sequence_letter(char c)
{
    for (const auto &[byte, letter] : kSequences)
        if (byte == c)
            return letter;
    return '\0';
}

// The backslash is left out because f_Tstr takes a character without a sequence as itself, which
// already turns a doubled backslash into one.
char sequence_byte(char letter)
{
    for (const auto &[byte, sequence] : kSequences)
        if (sequence == letter && letter != '\\')
            return byte;
    return '\0';
}

// Columns between the tab stops that f_strCformat fills up to.
constexpr int32_t kTabStop = 8;

// The pairs of brackets that mirroring swaps.
constexpr std::array<std::pair<char, char>, 4> kMirrored = {{
    {'(', ')'}, {'[', ']'}, {'{', '}'}, {'<', '>'},
}};

}  // namespace

// `text` and `len` are left untouched for a null argument or a value that is not a string, so
// callers set defaults first; read_numeric starts with a null pointer and 0.
extern "C" void f_strlen(DB_DATA_VALUE *value, char **text, int32_t *len)
{
    if (value == nullptr || text == nullptr || len == nullptr)
        return;
    const DB_DATA_VALUE proper = afe::base_view(*value);
    if (!afe::is_string(proper.db_datatype))
        return;
    const afe::StringText found = afe::string_text(proper);
    *text = reinterpret_cast<char *>(found.text);
    *len = found.length;
}

// Counts back from the end and changes nothing in the text. A null text or a negative length gives
// 0.
extern "C" int32_t f_lentrmwhite(char *text, int32_t len)
{
    if (text == nullptr)
        return 0;
    while (len > 0 && fmt::is_white(text[len - 1]))
        --len;
    return std::max(len, 0);
}

// Writes one line and moves *src and *srclen past what was taken, so the next call carries on from
// there. A sequence is not split between lines, and a byte that needs octal is taken only if four
// places are free, so a caller that loops must offer at least 4 columns.
extern "C" int32_t f_strT(char **src, int32_t *srclen, char *out, int32_t outlen)
{
    if (src == nullptr || *src == nullptr || srclen == nullptr || out == nullptr)
        return 0;
    char *p = *src;
    int32_t left = *srclen;
    int32_t written = 0;
    while (left > 0 && written < outlen) {
        const char c = *p;
        const int32_t room = outlen - written;
        // Tested before is_control, so that a newline becomes a backslash and 'n' instead of its
        // octal form.
        if (const char letter = sequence_letter(c); letter != '\0') {
            if (room < 2) {
                out[written++] = ' ';   // the sequence goes on the next line
                break;
            }
            out[written++] = '\\';
            out[written++] = letter;
        } else if (fmt::is_control(c)) {
            // The rest of the line is blanked and the byte stays in the source, to open the next
            // line.
            if (room < 4) {
                std::memset(out + written, ' ', static_cast<std::size_t>(room));
                written = outlen;
                break;
            }
            // Unsigned, so that the shift below cannot bring in sign bits from a byte above 127.
            // Byte 27 gives the digits 0, 3 and 3.
            const auto byte = static_cast<unsigned char>(c);
            char octal[] = "\\000";
            octal[1] = static_cast<char>('0' + (byte >> 6));
            octal[2] = static_cast<char>('0' + ((byte >> 3) & 7));
            octal[3] = static_cast<char>('0' + (byte & 7));
            std::memcpy(out + written, octal, 4);
            written += 4;
        } else {
            out[written++] = c;
        }
        ++p;
        --left;
    }
    *src = p;
    *srclen = left;
    return written;
}

// Undoes the sequences of f_strT and returns the length, without writing a terminator. At least
// one source byte is used up for each byte written, so the output never overtakes the reading
// position.
extern "C" int32_t f_Tstr(char *src, int32_t srclen, char *out, int32_t outmax)
{
    if (src == nullptr || out == nullptr)
        return 0;
    int32_t written = 0;
    int32_t i = 0;
    while (i < srclen && written < outmax) {
        char c = src[i++];
        if (c == '\\') {
            if (i == srclen)
                break;   // a backslash at the end gives nothing
            const char next = src[i++];
            // Takes up to three octal digits and stops early at another character: 101 after the
            // backslash gives 1 * 64 + 0 * 8 + 1 = 65, the letter A in ASCII.
            if (next >= '0' && next <= '7') {
                int32_t byte = next - '0';
                for (int32_t digits = 1; digits < 3 && i < srclen && src[i] >= '0' && src[i] <= '7';
                     ++digits)
                    byte = byte * 8 + (src[i++] - '0');
                c = static_cast<char>(byte);
            } else {
                const char byte = sequence_byte(next);
                c = byte != '\0' ? byte : next;
            }
        }
        out[written++] = c;
    }
    return written;
}

// Fills one line of at most `width` characters and moves *src and *srclen to the start of the
// next. The result is not padded to the width; the return value is the number of characters
// written.
extern "C" int32_t f_strCformat(char **src, int32_t *srclen, char *out, int32_t width,
                                int32_t ctlflag)
{
    if (src == nullptr || *src == nullptr || srclen == nullptr || out == nullptr)
        return 0;
    char *p = *src;
    int32_t left = *srclen;
    int32_t written = 0;
    while (left > 0 && written < width) {
        const char c = *p;
        if (c == '\0')
            break;   // ends the line without being taken
        // The character is taken before it is looked at, so a newline that ends the line is not
        // met again by the next call.
        ++p;
        --left;
        if (c == '\t') {
            // Moves to the next multiple of 8: from column 3 to 8, and from column 8 to 16. A stop
            // beyond the line is cut to `width`, and the rest of the tab is not carried over.
            const int32_t stop = std::min((written / kTabStop + 1) * kTabStop, width);
            while (written < stop)
                out[written++] = ' ';
        } else if (c == '\n' || c == '\r') {
            break;
        } else if (fmt::is_white(c)) {
            out[written++] = ' ';
        } else if (fmt::is_control(c) && ctlflag != 0) {
            // With ctlflag 0 a control character that is not white space goes through unchanged.
            out[written++] = '.';
        } else {
            out[written++] = c;
        }
    }
    *src = p;
    *srclen = left;
    return written;
}

// Copies the characters without their terminator, so what follows them in `out` stays. The two
// areas must not overlap, because memcpy is used.
extern "C" void f_stcopy(char *src, char *out)
{
    if (src != nullptr && out != nullptr)
        std::memcpy(out, src, std::strlen(src));
}

// Reverses in place. With `mirror`, brackets are swapped as well so that they still enclose the
// text: "(ab)" becomes ")ba(" and then "(ba)".
extern "C" void f_revrsbuf(int32_t len, int32_t mirror, char *buf)
{
    if (buf == nullptr || len <= 0)
        return;
    std::reverse(buf, buf + len);
    if (mirror == 0)
        return;
    for (char *p = buf; p < buf + len; ++p)
        for (const auto &[open, close] : kMirrored) {
            if (*p == open) {
                *p = close;
                // Without leaving the loop here, the test for `close` below would swap the bracket
                // straight back.
                break;
            }
            if (*p == close) {
                *p = open;
                break;
            }
        }
}

namespace display {

// The session's character counts once it has been given; the templates and fmt_ntposition both
// take it from here, so that they agree on the point.
char decimal_char(const ADF_CB *cb)
{
    return cb->adf_decimal_given ? static_cast<char>(cb->adf_decimal_char & 0xff) : '.';
}

DB_STATUS check_kind(ADF_CB *cb, const DB_DATA_VALUE *d)
{
    if (d->db_datatype == DB_LTXT_TYPE)
        return E_DB_OK;
    return fmt::error_with_number(cb, E_FM6003_NOT_LONGTEXT, d->db_datatype);
}

DB_STATUS check_capacity(ADF_CB *cb, const DB_DATA_VALUE *d, int32_t columns)
{
    // Compares what the value can hold with the columns needed. The error reports db_length
    // itself, not the capacity.
    if (capacity(d) >= columns)
        return E_DB_OK;
    const int32_t length = d->db_length;
    return afe_error(cb, E_FM6004_DISPLAY_TOO_SMALL, 4, 4, &length, 4, &columns);
}

}  // namespace display

// The source is first cut to the destination's length, then its trailing white space is dropped.
// "ab" in a field of 6 ends up behind four blanks.
extern "C" void f_strrgt(char *src, int32_t srclen, char *dst, int32_t dstlen)
{
    if (src == nullptr || dst == nullptr || dstlen <= 0)
        return;
    const int32_t n = f_lentrmwhite(src, std::max(0, std::min(srclen, dstlen)));
    if (src + n == dst + dstlen)
        return;
    // Copies from the end, so that text moved to the right within one buffer is not overwritten
    // before it is read. The blanks come last for the same reason.
    for (int32_t i = n - 1; i >= 0; --i)
        dst[dstlen - n + i] = src[i];
    std::memset(dst, ' ', static_cast<std::size_t>(dstlen - n));
}

// Drops leading white space and copies forwards, which suits a move to the left within one buffer.
// What remains beyond `dstlen` is cut.
extern "C" void f_strlft(char *src, int32_t srclen, char *dst, int32_t dstlen)
{
    if (src == nullptr || dst == nullptr || dstlen <= 0)
        return;
    int32_t skip = 0;
    while (skip < srclen && fmt::is_white(src[skip]))
        ++skip;
    if (src == dst && srclen == dstlen && skip == 0)
        return;
    const int32_t n = std::min(srclen - skip, dstlen);
    for (int32_t i = 0; i < n; ++i)
        dst[i] = src[skip + i];
    std::memset(dst + n, ' ', static_cast<std::size_t>(dstlen - n));
}

extern "C" void f_strctr(char *src, int32_t srclen, char *dst, int32_t dstlen)
{
    if (src == nullptr || dst == nullptr || dstlen <= 0)
        return;
    int32_t skip = 0;
    while (skip < srclen && src[skip] == ' ')
        ++skip;
    char *start = src + skip;
    // Leading blanks are skipped before the text is cut to `dstlen`, so they cost no characters of
    // the text.
    const int32_t n = f_lentrmwhite(start, std::max(0, std::min(srclen - skip, dstlen)));
    if (dst == src && skip == 0 && n >= dstlen)
        return;   // already in place
    // An odd blank goes to the right: "ab" in 5 positions gets 1 blank before it and 2 after.
    const int32_t left = (dstlen - n) / 2;
    char *target = dst + left;
    // The copying direction depends on which way the text moves, because `src` and `dst` may be
    // the same buffer; the blanks are written once the text is in place.
    if (target > start)
        for (int32_t i = n - 1; i >= 0; --i)
            target[i] = start[i];
    else
        for (int32_t i = 0; i < n; ++i)
            target[i] = start[i];
    std::memset(dst, ' ', static_cast<std::size_t>(left));
    std::memset(target + n, ' ', static_cast<std::size_t>(dstlen - n - left));
}
