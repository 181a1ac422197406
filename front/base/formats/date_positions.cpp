// The positional analysis of date templates: a template whose elements each
// take exactly two positions (four for "1901") can be entered position by
// position. Each position gets an attribute (a digit of an element, a letter
// of a short name or of am/pm, a literal) and a 2-byte code whose first byte
// names a built-in character class or is the literal itself; the field
// editor and the display routines read them from the parsed format.
#include <array>
#include <cstring>

#include "base/formats/format_shared.h"

namespace {

// Built-in class codes of the positions of date elements.
enum ClassCode : unsigned char {
    kAnyDigit = 2,          // any digit, filled with '0'
    kYearBlank = 10,        // first digit of a blank-padded year
    kAmPmUpper = 11,        // first letter of am/pm, upper case
    kAmPmLower = 12,
    kNameUpper = 13,        // a letter of a short month or day name
    kNameLower = 14,
    kZeroToOneZero = 15,    // first digit of a zero-padded month or hour
    kZeroToTwoZero = 16,    // first digit of "16" and "1901"
    kZeroToThreeZero = 17,  // first digit of a zero-padded day
    kZeroToFiveZero = 18,   // first digit of a zero-padded minute or second
    kZeroToOneBlank = 19,
    kZeroToThreeBlank = 20,
    kZeroToFiveBlank = 21,
};

// The first position's code of elements '1' to '6', blank- and zero-padded.
struct FirstCodes {
    unsigned char blank_pad;
    unsigned char zero_pad;
};
constexpr std::array<FirstCodes, 6> kFirstCodes = {{
    {kYearBlank, kAnyDigit},                // year
    {kZeroToOneBlank, kZeroToOneZero},      // month
    {kZeroToThreeBlank, kZeroToThreeZero},  // day
    {kZeroToOneBlank, kZeroToOneZero},      // hour
    {kZeroToFiveBlank, kZeroToFiveZero},    // minute
    {kZeroToFiveBlank, kZeroToFiveZero},    // second
}};

// Most positions a positional template has: no wider template parses.
constexpr int32_t kMostPositions = 255;

struct Position {
    unsigned char code;
    unsigned char attr;
};

// The positions found by the analysis.
struct Positions {
    std::array<Position, kMostPositions> at{};
    int32_t count = 0;

    bool add(unsigned char code, unsigned char attr)
    {
        if (count == kMostPositions)
            return false;
        at[static_cast<std::size_t>(count++)] = {code, attr};
        return true;
    }
    bool add_literal(char c) { return add(static_cast<unsigned char>(c), FMT_DT_LITERAL); }
};

// A word of the template at p, of `length` letters (the word buffer holds
// its first F_WORD_MAX): false when it makes the template not positional.
bool add_word(Positions &out, const char *p, int32_t length, char *word)
{
    char kind = 0;
    int32_t value = 0;
    if (length > F_WORD_MAX || !f_dkeyword(word, &kind, &value)) {
        for (int32_t i = 0; i < length; ++i)
            if (!out.add_literal(p[i]))
                return false;
        return true;
    }
    switch (kind) {
    case 'm':
    case 'd':
        if (length == (kind == 'm' ? F_monlen : F_dowlen))
            return false;   // a full name varies in length
        for (int32_t i = 0; i < length; ++i)
            if (!out.add(fmt::is_upper(p[i]) ? kNameUpper : kNameLower, FMT_DT_LETTER))
                return false;
        return true;
    case 'p': {
        if (!out.add(fmt::is_upper(p[0]) ? kAmPmUpper : kAmPmLower, FMT_DT_LETTER))
            return false;
        const char *pm = (length == F_pmlen ? F_Fullpm : F_Abbrpm)[1].dk_text;
        const auto pm_length = static_cast<int32_t>(std::strlen(pm));
        for (int32_t i = 1; i < pm_length; ++i)
            if (!out.add_literal(fmt::in_case_of(p, length, pm, i)))
                return false;
        return true;
    }
    default:
        return false;   // ordinal suffixes and unit words vary in length
    }
}

// Walks the template up to its closing quote or end; false when it is not
// positional.
bool analyse(const char *p, Positions &out)
{
    int32_t pad = 0;     // blanks and zeros in front of an element
    int32_t zeros = 0;   // the zeros among them
    char word[F_WORD_MAX + 1];
    while (!fmt::ends_template(*p)) {
        const char c = *p;
        bool element_or_word = true;
        if (c == ' ') {
            if (!out.add_literal(c))
                return false;
            ++pad;
            ++p;
            element_or_word = false;
        } else if (c == '0') {
            zeros = 0;
            for (; *p == '0'; ++p)
                ++zeros;
            pad += zeros;
            element_or_word = false;
        } else if (fmt::is_four_digit_year(p) || fmt::is_24_hour(p)) {
            if (zeros > 0)
                return false;
            const int32_t digits = fmt::is_24_hour(p) ? 2 : 4;
            if (!out.add(kZeroToTwoZero, FMT_DT_DIGIT))
                return false;
            for (int32_t i = 1; i < digits; ++i)
                if (!out.add(kAnyDigit, FMT_DT_DIGIT))
                    return false;
            p += digits;
        } else if (fmt::is_element_digit(c)) {
            if (pad < 1 || zeros > 1)
                return false;
            const FirstCodes &first = kFirstCodes[static_cast<std::size_t>(c - '1')];
            if (zeros == 0) {
                // The blank in front becomes the element's first position.
                out.at[static_cast<std::size_t>(out.count - 1)] = {first.blank_pad, FMT_DT_DIGIT};
            } else if (!out.add(first.zero_pad, FMT_DT_DIGIT)) {
                return false;
            }
            if (!out.add(kAnyDigit, FMT_DT_DIGIT))
                return false;
            ++p;
        } else if (c == '\\') {
            if (p[1] == '\0' || !out.add_literal(p[1]))
                return false;
            p += 2;
            pad = zeros = 0;
            element_or_word = false;
        } else if (c == '|') {
            return false;
        } else if (fmt::is_letter(c)) {
            const char *start = p;
            char *cursor = const_cast<char *>(p);
            const int32_t length = f_getword(&cursor, 0, word);
            p = cursor;
            if (!add_word(out, start, length, word))
                return false;
        } else {
            if (!out.add_literal(c))
                return false;
            ++p;
            pad = zeros = 0;
            element_or_word = false;
        }
        if (element_or_word) {
            pad = *p == ' ' ? -1 : 0;
            zeros = 0;
        }
    }
    return true;
}

}  // namespace

extern "C" int32_t f_dtcheck(char *template_, int32_t *positions)
{
    if (template_ == nullptr || positions == nullptr)
        return 0;
    Positions found;
    if (!analyse(template_, found))
        return 0;
    *positions = found.count;
    return 1;
}

extern "C" int32_t f_dtsetup(FMT *fmt, void *area)
{
    if (fmt == nullptr || area == nullptr || fmt->fmt_var.fmt_template == nullptr)
        return 0;
    Positions found;
    if (!analyse(fmt->fmt_var.fmt_template, found))
        return 0;
    auto *codes = static_cast<unsigned char *>(area);
    unsigned char *attrs = codes + 2 * found.count;
    for (int32_t i = 0; i < found.count; ++i) {
        const Position &position = found.at[static_cast<std::size_t>(i)];
        codes[2 * i] = position.code;
        codes[2 * i + 1] = 0;
        attrs[i] = position.attr;
    }
    fmt->fmt_codes = codes;
    fmt->fmt_attrs = attrs;
    fmt->fmt_width = found.count;
    fmt->fmt_classes = nullptr;
    fmt->fmt_aux = 0;
    return 1;
}
