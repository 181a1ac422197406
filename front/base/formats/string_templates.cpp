// String templates: the analysis of a template such as "\(NNN\) NNN\-NNNN"
// or "[I=0-9A-F/U]iiii" into one class code and one attribute per position
// (mandatory, literal) and the table of the classes the template defines,
// and the class check of one character against a class text, which may
// turn the character's case or replace it by the class's fill character.
// Positional date templates use the same check through the built-in classes.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/formats/format_shared.h"

namespace {

// The built-in classes, by code, as class texts.
constexpr std::array<const char *, 22> kBuiltInClasses = {
    "@]",       ":/U]",     "#//0]",    "+]",       "*]",     "&]",     "%]",   " +]",
    " *]",      "#@]",      "#]",       "ap/U//A]", "ap/L//A]", "@/U//_]", "@/L//_]", "01//0]",
    "0-2//0]",  "0-3//0]",  "0-5//0]",  "01]",      "0-3]",   "0-5]",
};

// The template letters of the built-in classes 0 to 10.
constexpr std::string_view kClassLetters = "ahnopqrstxz";

// The number of the last class-text error the class check found.
int32_t class_error = 0;

// Keeps the number aside because the returned bits can only say that something failed. The next
// failure overwrites it, so analyse reads it directly after its check.
int32_t class_failure(int32_t number)
{
    class_error = number;
    return FMT_CLASS_ERROR;
}

// The argument is unsigned so that characters above 127 do not index the table with a negative
// number.
bool has_attr(unsigned char c, uint16_t bits) { return (CM_AttrTab[c] & bits) != 0; }

// A member of a class text read at q: a blank, letter or digit, or an
// escaped character. Returns false (with the error) when there is none.
bool read_member(const char *&q, unsigned char &member, int32_t &error)
{
    // The backslash admits characters that would otherwise steer the scan, such as ']', '-' or
    // '/'. Both bytes are consumed, so the caller goes on behind the escaped one.
    if (*q == '\\') {
        const auto escaped = static_cast<unsigned char>(q[1]);
        if (escaped == '\0') {
            error = E_FM300A_BAD_CLASS_CHAR;
            return false;
        }
        if (has_attr(escaped, CM_A_CONTROL)) {
            error = E_FM3009_CONTROL_MEMBER;
            return false;
        }
        member = escaped;
        q += 2;
        return true;
    }
    const auto c = static_cast<unsigned char>(*q);
    // Unescaped punctuation is refused here, which also keeps '=' free to mark a class name in
    // analyse.
    if (c != ' ' && !has_attr(c, CM_A_ALPHA | CM_A_DIGIT)) {
        error = E_FM300A_BAD_CLASS_CHAR;
        return false;
    }
    member = c;
    ++q;
    return true;
}

// The attribute sets of the one-character members.
bool matches_set(char set, unsigned char c)
{
    switch (set) {
    case '#': return has_attr(c, CM_A_DIGIT);
    case '@': return has_attr(c, CM_A_ALPHA);
    case '&': return has_attr(c, CM_A_NMSTART);
    case '%': return has_attr(c, CM_A_NMSTART | CM_A_NMCHAR);
    case ':': return has_attr(c, CM_A_HEX);
    case '*': return has_attr(c, CM_A_STORABLE);
    case '+': return has_attr(c, CM_A_STORABLE) && c != 127;
    default: return false;
    }
}

constexpr std::string_view kSets = "#@&%:*+";

// Checks c against the class text at q (up to its ']').
int32_t check_class(char *c, const char *q)
{
    const auto original = static_cast<unsigned char>(*c);
    const auto folded = static_cast<unsigned char>(fmt::lower(*c));
    bool match = false, upper = false, lower = false, has_fill = false;
    char fill = ' ';
    int32_t members = 0;
    while (*q != ']') {
        if (fmt::ends_template(*q))
            return class_failure(E_FM3002_NO_CLASS_END);
        if (kSets.find(*q) != std::string_view::npos) {
            match = match || matches_set(*q, original);
            ++members;
            ++q;
            continue;
        }
        // Modifiers may stand between members, but they do not count as members themselves.
        if (*q == '/') {
            const char modifier = q[1];
            if (modifier == 'U' || modifier == 'u') {
                if (upper)
                    return class_failure(E_FM3003_UPPER_TWICE);
                if (lower)
                    return class_failure(E_FM3005_UPPER_AND_LOWER);
                upper = true;
                q += 2;
            } else if (modifier == 'L' || modifier == 'l') {
                if (lower)
                    return class_failure(E_FM3004_LOWER_TWICE);
                if (upper)
                    return class_failure(E_FM3005_UPPER_AND_LOWER);
                lower = true;
                q += 2;
            } else if (modifier == '/') {
                if (has_fill)
                    return class_failure(E_FM3006_FILL_TWICE);
                if (q[2] == ']' || fmt::ends_template(q[2]) || fmt::is_control(q[2]))
                    return class_failure(E_FM3007_BAD_FILL);
                // In "#//0]" the fill is '0': an 'x' is no member and becomes '0', while a '7'
                // stays as it is.
                has_fill = true;
                fill = q[2];
                q += 3;
            } else {
                return class_failure(E_FM3008_BAD_MODIFIER);
            }
            continue;
        }
        unsigned char from = 0;
        int32_t error = 0;
        if (!read_member(q, from, error))
            return class_failure(error);
        unsigned char to = from;
        // A '-' directly behind a member makes a range; as a member of its own it has to be
        // escaped.
        const bool range = *q == '-';
        if (range) {
            ++q;
            if (!read_member(q, to, error))
                return class_failure(error);
        }
        // Bounds and character are compared in lower case, so "A-F" also takes 'c'. With "/U" that
        // 'c' is then turned into 'C'.
        const auto low = static_cast<unsigned char>(fmt::lower(static_cast<char>(from)));
        const auto high = static_cast<unsigned char>(fmt::lower(static_cast<char>(to)));
        // A range has to rise, so "9-0" and "5-5" are errors. A single member has equal bounds and
        // passes by this test.
        if (range && low >= high)
            return class_failure(E_FM300B_BAD_RANGE);
        match = match || (folded >= low && folded <= high);
        ++members;
    }
    // A text of modifiers alone, such as "/U]", could match nothing and is refused.
    if (members == 0)
        return class_failure(E_FM300C_EMPTY_CLASS);

    int32_t result = match ? FMT_CLASS_MEMBER : 0;
    // Compares the character as it was typed, before any replacement, so the caller can tell a
    // typed fill from one put in by the check.
    if (has_fill && static_cast<char>(original) == fill)
        result |= FMT_CLASS_FILL;
    // Replacement comes before the case steps, so the fill follows them too: with "#/U//x]" a
    // wrong character ends as 'X'. Without a named fill it becomes a blank.
    if (!match)
        *c = fill;
    if (upper && fmt::has_class(*c, CM_A_LOWER))
        *c = static_cast<char>(CM_CaseTab[static_cast<unsigned char>(*c)]);
    if (lower && fmt::is_upper(*c))
        *c = fmt::lower(*c);
    return result;
}

// The analysed template: per position a code and attributes, and the
// offsets of the class texts in the template.
struct Analysis {
    std::array<unsigned char, FMT_ST_MAX_POSITIONS> codes{};
    std::array<unsigned char, FMT_ST_MAX_POSITIONS> attrs{};
    // Offsets from the start of the template; f_stsetup turns them into pointers.
    std::array<int32_t, FMT_ST_MAX_CLASSES> class_offsets{};
    int32_t positions = 0;
    int32_t classes = 0;
};

DB_STATUS report_letter(ADF_CB *cb, int32_t number, char letter)
{
    const char text[2] = {letter, '\0'};
    return fmt::error_with_text(cb, number, text);
}

// The class text that starts at q runs to the first ']' not escaped; the
// pointer behind it, or null when the template ends first.
const char *class_end(const char *q)
{
    while (*q != ']') {
        if (fmt::ends_template(*q))
            return nullptr;
        // An escaped ']' is stepped over with its backslash, so it does not end the class. A
        // backslash at the very end moves one byte, onto the terminator.
        q += (*q == '\\' && q[1] != '\0') ? 2 : 1;
    }
    return q + 1;
}

// Reads the template from left to right, and each pass adds exactly one position.
// "[I=0-9A-F/U]iiii" gives five positions and one class: the bracket is itself the first position,
// and each 'i' reuses its class.
DB_STATUS analyse(ADF_CB *cb, const char *tmpl, Analysis &out)
{
    std::array<int32_t, 5> named;   // the classes named I to M, -1 while undefined
    named.fill(-1);
    bool any_class = false;
    const char *p = tmpl;
    while (!fmt::ends_template(*p)) {
        // Tested before the position is written, which keeps the index inside both arrays.
        if (out.positions == FMT_ST_MAX_POSITIONS)
            return fmt::error_with_number(cb, E_FM3000_TOO_MANY_POSITIONS, FMT_ST_MAX_POSITIONS);
        const char c = *p;
        const char folded = fmt::lower(c);
        unsigned char code = 0;
        unsigned char attr = 0;
        if (const auto builtin = kClassLetters.find(folded);
            fmt::is_letter(c) && builtin != std::string_view::npos) {
            code = static_cast<unsigned char>(builtin);
            // Case carries the attribute: 'N' and 'n' are the same class, but only 'N' must be
            // filled.
            attr = fmt::is_upper(c) ? FMT_ST_MANDATORY : 0;
            ++p;
        } else if (fmt::is_letter(c) && folded >= 'i' && folded <= 'm') {
            const int32_t index = named[static_cast<std::size_t>(folded - 'i')];
            // A name has to be defined to the left of its first use, because the template is read
            // only once.
            if (index < 0)
                return report_letter(cb, E_FM300E_CLASS_UNDEFINED, c);
            code = static_cast<unsigned char>(FMT_ST_FIRST_CLASS + index);
            attr = fmt::is_upper(c) ? FMT_ST_MANDATORY : 0;
            ++p;
        } else if (c == '[') {
            ++p;
            int32_t name = -1;
            // Without "=" the class has no name. It then serves this one position and is not
            // mandatory.
            if (fmt::is_letter(p[0]) && p[1] == '=') {
                const char letter = fmt::lower(p[0]);
                if (letter < 'i' || letter > 'm')
                    return report_letter(cb, E_FM3001_BAD_CLASS_NAME, p[0]);
                name = letter - 'i';
                attr = fmt::is_upper(p[0]) ? FMT_ST_MANDATORY : 0;
                p += 2;
            }
            // The end is looked for first, so a class that is never closed is reported before its
            // members are examined.
            const char *end = class_end(p);
            if (end == nullptr)
                return afe_error(cb, E_FM3002_NO_CLASS_END, 0);
            if (out.classes == FMT_ST_MAX_CLASSES)
                return fmt::error_with_number(cb, E_FM300D_TOO_MANY_CLASSES, FMT_ST_MAX_CLASSES);
            // The probe is thrown away; only the error bit of the check matters here.
            char probe = '\0';
            if (check_class(&probe, p) & FMT_CLASS_ERROR)
                return afe_error(cb, class_error, 0);
            const auto index = static_cast<std::size_t>(out.classes++);
            out.class_offsets[index] = static_cast<int32_t>(p - tmpl);
            // A name defined again replaces the earlier one for the letters that follow, while
            // positions already analysed keep their old class.
            if (name >= 0)
                named[static_cast<std::size_t>(name)] = static_cast<int32_t>(index);
            code = static_cast<unsigned char>(FMT_ST_FIRST_CLASS + index);
            p = end;
        } else if (c == '\\' && p[1] != '\0') {
            // A literal's code is the character itself, so only the attribute tells it from a
            // class number.
            code = static_cast<unsigned char>(p[1]);
            attr = FMT_ST_LITERAL;
            p += 2;
        } else if (c == ' ') {
            code = ' ';
            attr = FMT_ST_LITERAL;
            ++p;
        } else {
            return report_letter(cb, E_FM300F_BAD_ST_CHAR, c);
        }
        any_class = any_class || (attr & FMT_ST_LITERAL) == 0;
        out.codes[static_cast<std::size_t>(out.positions)] = code;
        out.attrs[static_cast<std::size_t>(out.positions)] = attr;
        ++out.positions;
    }
    // An empty template ends here as well, since it has no position that could be typed into.
    if (!any_class)
        return afe_error(cb, E_FM3010_ONLY_LITERALS, 0);
    return E_DB_OK;
}

}  // namespace

// Codes from 0 name the built-in classes, those from FMT_ST_FIRST_CLASS the template's own. The
// code has to come from the template the table was built for, because its index is not compared
// with the table's size.
extern "C" int32_t f_chkclass(char *c, int32_t code, char **classes)
{
    if (c == nullptr)
        return 0;
    const char *text = nullptr;
    if (code >= 0 && code < static_cast<int32_t>(kBuiltInClasses.size()))
        text = kBuiltInClasses[static_cast<std::size_t>(code)];
    else if (code >= FMT_ST_FIRST_CLASS && classes != nullptr)
        text = classes[code - FMT_ST_FIRST_CLASS];
    if (text == nullptr)
        return class_failure(E_FM300A_BAD_CLASS_CHAR);
    return check_class(c, text);
}

// Runs the same analysis as f_stsetup but keeps just the two counts, which are written only on
// success.
extern "C" DB_STATUS f_stcheck(ADF_CB *cb, char *template_, int32_t *positions, int32_t *classes)
{
    if (template_ == nullptr || positions == nullptr || classes == nullptr)
        return afe_error(cb, E_FM6000_NULL_ARGUMENT, 0);
    Analysis found;
    const DB_STATUS status = analyse(cb, template_, found);
    if (status != E_DB_OK)
        return status;
    *positions = found.positions;
    *classes = found.classes;
    return E_DB_OK;
}

// The area must hold three bytes per position, the padding and one pointer per class. For five
// positions and one class, with 8-byte pointers and an aligned area, that is 15 bytes, the table
// at offset 16 and 24 bytes in all. On an error the format is left unchanged.
extern "C" DB_STATUS f_stsetup(ADF_CB *cb, FMT *fmt, void *area)
{
    if (fmt == nullptr || area == nullptr || fmt->fmt_var.fmt_template == nullptr)
        return afe_error(cb, E_FM6000_NULL_ARGUMENT, 0);
    char *tmpl = fmt->fmt_var.fmt_template;
    Analysis found;
    const DB_STATUS status = analyse(cb, tmpl, found);
    if (status != E_DB_OK)
        return status;
    const auto n = static_cast<std::size_t>(found.positions);
    auto *codes = static_cast<unsigned char *>(area);
    unsigned char *attrs = codes + 2 * n;
    for (std::size_t i = 0; i < n; ++i) {
        codes[2 * i] = found.codes[i];
        codes[2 * i + 1] = 0;
        attrs[i] = found.attrs[i];
    }
    // The class table starts at the next pointer boundary behind the attributes.
    auto table_at = reinterpret_cast<uintptr_t>(attrs + n);
    // Adding the alignment less one and clearing the low bits rounds up: 15 becomes 16, and 16
    // stays 16 with 8-byte pointers.
    table_at = (table_at + alignof(char *) - 1) & ~static_cast<uintptr_t>(alignof(char *) - 1);
    auto **table = reinterpret_cast<char **>(table_at);
    // The entries point into the template itself, so the template must stay in place and unchanged
    // as long as the format is used.
    for (int32_t i = 0; i < found.classes; ++i)
        table[i] = tmpl + found.class_offsets[static_cast<std::size_t>(i)];
    fmt->fmt_width = found.positions;
    fmt->fmt_codes = codes;
    fmt->fmt_attrs = attrs;
    fmt->fmt_classes = table;
    fmt->fmt_aux = found.classes;
    return E_DB_OK;
}
