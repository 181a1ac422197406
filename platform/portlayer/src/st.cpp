// Strings and memory moves: formatting, bounded copies, padding moves, trimming
// and the two text orderings (byte order with optional case folding, and an
// order in which blanks are not significant); searching, skipping blanks;
// joined texts and copies in untagged memory; splitting a line into words.
#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include <portlayer/cm.h>
#include <portlayer/me.h>
#include <portlayer/st.h>

namespace {

// The text of `length` bytes (0: up to the NUL), ending early at a NUL.
std::string_view bounded(const char *text, size_t length)
{
    // A null text becomes an empty view, so the comparisons treat it as an empty text and a search
    // finds nothing in it.
    if (text == nullptr)
        return {};
    return {text, length == 0 ? std::strlen(text) : strnlen(text, length)};
}

// The parameter is an unsigned char so that bytes from 128 up index the tables from 128 on; a
// plain signed char would give a negative index.
unsigned char fold_case(unsigned char c)
{
    return (CM_AttrTab[c] & CM_A_UPPER) != 0 ? CM_CaseTab[c] : c;
}

// Byte order of two texts; the shorter of two texts that agree is smaller.
template <class Key>
int32_t order(std::string_view a, std::string_view b, Key key)
{
    // Only the common part is compared byte by byte, and the sizes decide when it agrees: "ab"
    // against "abc" matches for 2 bytes, then 2 < 3 gives -1.
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        // The cast keeps the order the same whether plain char is signed or not: bytes from 0x80
        // up sort after ASCII.
        const int x = key(static_cast<unsigned char>(a[i]));
        const int y = key(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

}  // namespace

extern "C" {

char *ZRSTprintf(char *buffer, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    std::vsprintf(buffer, format, args);
    va_end(args);
    return buffer;
}

// Here n bounds the bytes taken from the source, not the size of the target, which needs room for
// n + 1: n = 3 with "hello" writes "hel" and a NUL and returns 3. A null source gives an empty
// text.
size_t STlcopy(const char *source, char *target, size_t n)
{
    if (target == nullptr)
        return 0;
    const std::string_view text = source != nullptr ? std::string_view(source, strnlen(source, n))
                                                    : std::string_view();
    if (!text.empty())
        std::memcpy(target, text.data(), text.size());
    target[text.size()] = '\0';
    return text.size();
}

char *ZRSTcat(char *target, const char *source)
{
    if (target != nullptr && source != nullptr)
        std::strcat(target, source);
    return target;
}

char *ZRSTpolycat(int32_t count, ...)
{
    // The destination comes after the texts: find it first, then join.
    va_list args;
    va_start(args, count);
    // The copy is made before the first walk uses up the list, so the second walk starts again at
    // the first text.
    va_list texts;
    va_copy(texts, args);
    for (int32_t i = 0; i < count; ++i)
        va_arg(args, const char *);
    char *destination = va_arg(args, char *);
    va_end(args);

    size_t length = 0;
    for (int32_t i = 0; destination != nullptr && i < count; ++i) {
        const char *text = va_arg(texts, const char *);
        if (text == nullptr)
            continue;
        const size_t piece = std::strlen(text);
        // The length is measured before the move and the NUL is written only at the end, so the
        // destination may also be the first text: that piece moves onto itself and the others
        // follow it.
        std::memmove(destination + length, text, piece);
        length += piece;
    }
    va_end(texts);
    if (destination != nullptr)
        destination[length] = '\0';
    return destination;
}

char *ZRSTalloc(const char *text)
{
    if (text == nullptr)
        return nullptr;
    const size_t length = std::strlen(text);
    // The size with its NUL has to fit 32 bits. A length of UINT32_MAX would wrap to a request for
    // 0 bytes; one less still fits.
    if (length >= UINT32_MAX)
        return nullptr;
    auto *copy = static_cast<char *>(ZRMEreqmem(0, static_cast<uint32_t>(length + 1), 0, nullptr));
    if (copy != nullptr)
        std::memcpy(copy, text, length + 1);
    return copy;
}

// Fills exactly `length` bytes and adds no NUL: "ab" with pad '.' and length 5 gives "ab...",
// while a longer source is cut at 5.
void ZRSTmove(const char *source, char pad, size_t length, char *target)
{
    if (target == nullptr)
        return;
    const size_t copied = source != nullptr ? strnlen(source, length) : 0;
    // The source is moved before the padding is written, so a source that overlaps the target is
    // read before the pad bytes can cover it.
    if (copied > 0)
        std::memmove(target, source, copied);
    std::memset(target + copied, pad, length - copied);
}

// Unlike ZRSTmove, the source is measured by its given length alone, so NUL bytes in it are moved
// like others. A source length of 3 and a target length of 8 give 3 moved bytes and 5 pad bytes.
void ZRMEmove(int32_t source_length, const void *source, char pad, int32_t target_length,
              void *target)
{
    if (target == nullptr || target_length <= 0)
        return;
    // The early return guarantees a target length of at least 1, which std::clamp needs for its
    // bounds to be in order. A negative source length counts as 0 and leaves only padding.
    const int32_t copied = source != nullptr ? std::clamp(source_length, 0, target_length) : 0;
    auto *bytes = static_cast<unsigned char *>(target);
    if (copied > 0)
        std::memmove(bytes, source, static_cast<size_t>(copied));
    std::memset(bytes + copied, static_cast<unsigned char>(pad),
                static_cast<size_t>(target_length - copied));
}

size_t ZRSTtrmwhite(char *text)
{
    if (text == nullptr)
        return 0;
    size_t length = std::strlen(text);
    // The length test comes first, so a text made up of blanks stops at 0 instead of reading
    // before its start.
    while (length > 0 && (CM_AttrTab[static_cast<unsigned char>(text[length - 1])] & CM_A_SPACE) != 0)
        --length;
    text[length] = '\0';
    return length;
}

// Only the first byte of `ch` is searched for; the rest of that string has no effect.
char *ZRSTindex(const char *text, const char *ch, size_t length)
{
    if (ch == nullptr || *ch == '\0')
        return nullptr;
    const std::string_view view = bounded(text, length);
    const size_t at = view.find(*ch);
    return at == std::string_view::npos ? nullptr : const_cast<char *>(text + at);
}

char *ZRSTskipblank(const char *text, size_t length)
{
    if (text == nullptr)
        return nullptr;
    // A length other than 0 is taken as it stands, without looking for a NUL, so that many bytes
    // must be readable.
    const std::string_view view(text, length == 0 ? std::strlen(text) : length);
    for (size_t at = 0; at < view.size(); ++at)
        if ((CM_AttrTab[static_cast<unsigned char>(view[at])] & CM_A_SPACE) == 0)
            return const_cast<char *>(text + at);
    return nullptr;
}

// On entry `*count` is the room in `words`, on return the number found. The words point into
// `text`, which is cut up in place: "a  bc " with room for 4 gives "a" and "bc" and a count of 2.
// Once the room is used up, the rest of the line stays unsplit.
void ZRSTgetwords(char *text, int32_t *count, char **words)
{
    const int32_t most = count != nullptr ? *count : 0;
    int32_t found = 0;
    const auto blank = [](char c) { return (CM_AttrTab[static_cast<unsigned char>(c)] & CM_A_SPACE) != 0; };
    char *at = text;
    while (at != nullptr && found < most) {
        while (*at != '\0' && blank(*at))
            ++at;
        if (*at == '\0')
            break;
        words[found++] = at;
        while (*at != '\0' && !blank(*at))
            ++at;
        // The last word already ends at the line's own NUL; stepping past it would read beyond the
        // text.
        if (*at == '\0')
            break;
        *at++ = '\0';
    }
    if (count != nullptr)
        *count = found;
}

int32_t ZRSTbcompare(const char *a, int32_t a_length, const char *b, int32_t b_length,
                     int32_t nocase)
{
    // A negative length becomes 0, which `bounded` reads as "up to the NUL", not as an empty text.
    const std::string_view left = bounded(a, static_cast<size_t>(std::max(a_length, 0)));
    const std::string_view right = bounded(b, static_cast<size_t>(std::max(b_length, 0)));
    if (nocase != 0)
        return order(left, right, fold_case);
    return order(left, right, [](unsigned char c) { return c; });
}

int32_t ZRSTscompare(const char *a, size_t a_length, const char *b, size_t b_length)
{
    // Skipping NULs as well as blanks makes a NUL-padded field equal to a blank-padded one: "a b"
    // and "ab " compare as 0. Lengths are exact here, so 0 means an empty text, unlike in
    // ZRSTbcompare.
    const auto skipped = [](char c) { return c == ' ' || c == '\0'; };
    std::string_view left = a != nullptr ? std::string_view(a, a_length) : std::string_view();
    std::string_view right = b != nullptr ? std::string_view(b, b_length) : std::string_view();
    for (;;) {
        while (!left.empty() && skipped(left.front()))
            left.remove_prefix(1);
        while (!right.empty() && skipped(right.front()))
            right.remove_prefix(1);
        // Tested only after both sides have skipped, so trailing blanks don't make a text longer.
        // The side that runs out first is the smaller.
        if (left.empty() || right.empty())
            return left.empty() == right.empty() ? 0 : left.empty() ? -1 : 1;
        const auto x = static_cast<unsigned char>(left.front());
        const auto y = static_cast<unsigned char>(right.front());
        if (x != y)
            return x < y ? -1 : 1;
        left.remove_prefix(1);
        right.remove_prefix(1);
    }
}

}
