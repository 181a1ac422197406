// The display-format parser: a format string (a justification sign, a kind
// letter, a width and a precision, or a quoted numeric, date or string
// template) becomes an FMT in the caller's memory, whose size fmt_areasize
// gives beforehand. Every grammar error is reported by number; no input
// makes the parser read past the text's NUL or write past that size.
#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

#include <portlayer/bt.h>
#include <portlayer/er.h>
#include <portlayer/st.h>

#include "base/formats/format_shared.h"

namespace {

constexpr int32_t kMostTemplateWidth = 255;    // positions of any template
constexpr int32_t kMostTemplateText = 255;     // characters a template is read from
// A precision must stay at least two below its width, so this bound also keeps precisions at 253
// or less.
constexpr int32_t kMostNumberWidth = 255;      // f, e, g, n, i: the number routines' text
constexpr int32_t kMostTextWidth = 32767;      // widths and line widths of the other kinds
// Marks are stored next to the character they protect but take no position, so numeric_template
// leaves them out when it counts the width.
constexpr unsigned char kEscapeMark = 0x01;    // stored before an escaped numeric-template character

// The kinds of letters after c, as the parser reads them.
struct CharacterKind {
    const char *letters;   // after the c, lower case
    int32_t kind;
    int32_t reversed;
};
// The first match wins, so an entry must stand before its own prefixes: with "f" ahead of "fe",
// the text cfe10 would match "f" and then find an e where the width should be. Plain c has no
// entry; run falls back to FMT_C for it. The reversing r may stand on either side of f or j, so
// cfr10 and crf10 give the same format.
constexpr std::array<CharacterKind, 11> kCharacterKinds = {{
    {"fe", FMT_CFE, 0}, {"fr", FMT_CF, 1},  {"f", FMT_CF, 0},  {"je", FMT_CJE, 0},
    {"jr", FMT_CJ, 1},  {"j", FMT_CJ, 0},   {"rf", FMT_CF, 1}, {"rj", FMT_CJ, 1},
    {"r", FMT_C, 1},    {"ur", FMT_CU, 1},  {"u", FMT_CU, 0},
}};

bool is_blank_or_tab(char c) { return c == ' ' || c == '\t'; }

const char *skip_blanks(const char *p)
{
    while (is_blank_or_tab(*p))
        ++p;
    return p;
}

const char *skip_white(const char *p)
{
    while (fmt::is_white(*p))
        ++p;
    return p;
}

// The justification signs: p moves past them and the blanks around them.
// The sign code, or -1 when a second sign stands at p.
int32_t read_signs(const char *&p)
{
    // Zero means no sign so far, and it is also the result when there is none. On a second sign p
    // is left standing on it, so the error run reports points there.
    int32_t sign = 0;
    for (p = skip_blanks(p); *p == '+' || *p == '-' || *p == '*'; p = skip_blanks(p + 1)) {
        if (sign != 0)
            return -1;
        sign = *p == '+' ? 1 : *p == '-' ? 2 : 3;
    }
    return sign;
}

// The opening quote of the template a format string holds, found as the
// parser finds it, and the template's kind; null when it holds none.
const char *template_quote(const char *text, int32_t &kind)
{
    const char *p = text;
    // This walk must accept the same signs, letters and blanks as run and open_template do. If it
    // missed a template that the parser accepts, fmt_areasize would leave out the room for its
    // text.
    if (read_signs(p) < 0)
        return nullptr;
    if (fmt::is_quote(*p)) {
        kind = FMT_NUMERIC_TEMPLATE;
        return p;
    }
    const char letter = fmt::lower(*p);
    if (letter != 'd' && letter != 's')
        return nullptr;
    ++p;
    // The i of an interval template (di) is stepped over here and gives the same kind as a plain
    // d.
    if (letter == 'd' && fmt::lower(*p) == 'i')
        ++p;
    p = skip_white(p);
    if (!fmt::is_quote(*p))
        return nullptr;
    kind = letter == 'd' ? FMT_DATE_TEMPLATE : FMT_STRING_TEMPLATE;
    return p;
}

// What a date template's parse keeps track of besides the width.
struct DateState {
    int32_t width = 0;
    // Can be -1 just after an element or word that a blank follows; that blank brings it back to 0
    // and so counts as a separator, not as padding.
    int32_t pad = 0;                         // blanks and zeros before an element
    // Slots 1 to 6 are used. A month given by name leaves its slot at 0, as only digits are
    // measured here.
    std::array<int32_t, 7> element_width{};  // by flag bit: the positions the element takes
    bool day_name = false;
    bool am_pm = false;
    bool hour_24 = false;
};

// The unit word of a flag bit (year for bit 1 ... second for bit 6).
const char *unit_word(int32_t bit) { return F_Fullunit[bit - FMT_DATE_YEAR].dk_text; }

// One parse: the text, its start, the format being filled and the place
// reached, reported in *consumed on an error.
class Parser {
public:
    // The FMT is filled in place and the text is walked, not copied, so both must outlive the
    // parser. A null consumed is allowed and means the caller does not want the place.
    Parser(ADF_CB *cb, FMT *fmt, char *text, int32_t *consumed)
        : cb_(cb), fmt_(fmt), start_(text), p_(text), consumed_(consumed)
    {
    }

    DB_STATUS run();

private:
    DB_STATUS character_kind(int32_t kind, int32_t reversed);
    DB_STATUS number_kind(char letter);
    DB_STATUS blank_kind();
    DB_STATUS q_kind();
    DB_STATUS numeric_template();
    DB_STATUS date_template();
    DB_STATUS date_keyword(const char *at, const char *word, int32_t length, char kind,
                           int32_t value, DateState &state, const char *out);
    DB_STATUS string_template();

    // Reads a number into n; false when none stands at the parser's place.
    bool read_number(int32_t &n)
    {
        // f_gnum gives -1 when no digit stands here, so n is written in both cases and callers
        // that allow a missing number clamp it to 0 afterwards.
        p_ = f_gnum(p_, &n);
        return n >= 0;
    }

    // Records an error found at `at` (the parser's place when null).
    DB_STATUS fail_at(const char *at, int32_t number, int32_t count = 0, int size1 = 0,
                      const void *value1 = nullptr, int size2 = 0, const void *value2 = nullptr)
    {
        // The place is an offset from the start of the text as passed in, signs and leading blanks
        // included.
        if (consumed_ != nullptr)
            *consumed_ = static_cast<int32_t>((at != nullptr ? at : p_) - start_);
        return report(number, count, size1, value1, size2, value2);
    }
    // Records an error without moving *consumed.
    DB_STATUS report(int32_t number, int32_t count = 0, int size1 = 0, const void *value1 = nullptr,
                     int size2 = 0, const void *value2 = nullptr)
    {
        // count takes the size and the value of a parameter as two, so one value is passed as 2
        // and two values as 4. Callers give -1 as the size of NUL-terminated text.
        return afe_error(cb_, number, count, size1, value1, size2, value2);
    }
    DB_STATUS fail_char(int32_t number, const char *at)
    {
        return fail_at(at, number, 2, 1, at);
    }
    DB_STATUS fail_width(const char *at, int32_t width)
    {
        return fail_at(at, E_FM200A_TOO_WIDE, 2, static_cast<int>(sizeof width), &width);
    }
    DB_STATUS fail_precision(const char *at, int32_t precision, int32_t width)
    {
        const std::array<int32_t, 2> values = {precision, width};
        return fail_at(at, E_FM2012_PRECISION_TOO_BIG, 4, 4, &values[0], 4, &values[1]);
    }
    DB_STATUS fail_no_number()
    {
        return fail_at(nullptr, E_FM2001_NUMBER_MISSING, 2, -1, p_);
    }
    DB_STATUS fail_template(int32_t number)
    {
        // Shows the template as stored so far, so the NUL must already be written; close_template
        // does that before it calls this.
        return report(number, 2, -1, fmt_->fmt_var.fmt_template);
    }

    // The template's opening quote at the parser's place; false (with the
    // error) when there is none.
    bool open_template(char &quote);
    // The closing quote: the same as the opening one.
    bool close_template(char quote, char *stored_end);

    DB_STATUS succeed()
    {
        // The parser stops behind the format and does not look at what follows: for "f10 abc" it
        // succeeds with 3 in *consumed. A caller that wants the whole text used must compare this
        // with its length.
        if (consumed_ != nullptr)
            *consumed_ = static_cast<int32_t>(p_ - start_);
        return E_DB_OK;
    }

    ADF_CB *cb_;
    FMT *fmt_;
    char *start_;
    char *p_;
    int32_t *consumed_;
};

DB_STATUS Parser::run()
{
    ZRSTtrmwhite(start_);
    // The type stays -1 until a kind's checks have passed; the number and date checks can already
    // have changed other fields by then. fmt_var is left alone here because it brings in the
    // template area that open_template needs.
    fmt_->fmt_type = -1;
    // fmt_prec must start at 0: a date template collects its flag bits in it.
    fmt_->fmt_width = fmt_->fmt_prec = fmt_->fmt_aux = 0;
    fmt_->fmt_attrs = fmt_->fmt_codes = nullptr;
    fmt_->fmt_classes = nullptr;

    const char *signs = p_;
    const int32_t sign = read_signs(signs);
    p_ = const_cast<char *>(signs);
    if (sign < 0)
        return fail_at(nullptr, E_FM2014_TWO_SIGNS);
    fmt_->fmt_sign = sign;

    if (fmt::is_quote(*p_))
        return numeric_template();
    // The d, q and s parsers step past their letter themselves; for the other kinds it is done
    // here. For q this lets a forbidden sign be reported at the letter.
    switch (fmt::lower(*p_)) {
    case 'b': ++p_; return blank_kind();
    case 'c': {
        ++p_;
        for (const CharacterKind &kind : kCharacterKinds) {
            const std::size_t n = std::strlen(kind.letters);
            bool same = true;
            // A NUL in the text differs from every table letter and ends the comparison, so
            // nothing behind it is read.
            for (std::size_t i = 0; i < n && same; ++i)
                same = fmt::lower(p_[i]) == kind.letters[i];
            if (same) {
                p_ += n;
                return character_kind(kind.kind, kind.reversed);
            }
        }
        return character_kind(FMT_C, 0);
    }
    case 'd': return date_template();
    case 'e': case 'f': case 'g': case 'i': case 'n': return number_kind(*p_++);
    case 'q': return q_kind();
    case 's': return string_template();
    case 't': ++p_; return character_kind(FMT_T, 0);
    default: return fail_char(E_FM2007_BAD_KIND, p_);
    }
}

DB_STATUS Parser::character_kind(int32_t kind, int32_t reversed)
{
    const char *number = p_;
    int32_t width = 0;
    if (!read_number(width))
        return fail_no_number();
    if (width > kMostTextWidth)
        return fail_width(number, width);
    int32_t line = 0;
    if (*p_ == '.') {
        ++p_;
        const char *line_number = p_;
        // For "c20." the number is missing and line becomes -1, which the next step turns into 0:
        // a bare point means the same as no point.
        if (read_number(line) && line > kMostTextWidth)
            return fail_width(line_number, line);
        line = std::max(line, 0);
    }
    // A width of 0 sets no limit on the line width: c0.30 is accepted, while c20.30 fails with 30
    // and 20 as the values. This error leaves *consumed as the caller had it.
    if (width != 0 && width < line) {
        const std::array<int32_t, 2> values = {line, width};
        return report(E_FM2012_PRECISION_TOO_BIG, 4, 4, &values[0], 4, &values[1]);
    }
    fmt_->fmt_type = kind;
    fmt_->fmt_width = width;
    fmt_->fmt_prec = line;
    if (kind == FMT_T)
        fmt_->fmt_var.fmt_value = 0;
    else
        fmt_->fmt_var.fmt_value = reversed;
    return succeed();
}

DB_STATUS Parser::number_kind(char letter)
{
    // The letter is kept as written, upper or lower case. Without a point e, f, g and n all become
    // FMT_I, and then this is the one field that still tells them apart.
    fmt_->fmt_var.fmt_value = static_cast<unsigned char>(letter);
    const char *number = p_;
    int32_t width = 0;
    if (!read_number(width))
        return fail_no_number();
    if (width > kMostNumberWidth)
        return fail_width(number, width);
    int32_t kind = FMT_I;
    int32_t precision = 0;
    if (*p_ == '.') {
        switch (fmt::lower(letter)) {
        case 'f': kind = FMT_F; fmt_->fmt_aux = 1; break;
        case 'e': kind = FMT_E; break;
        case 'g': kind = FMT_G; break;
        case 'n': kind = FMT_N; break;
        // The place is still on the point here, since it is stepped over after the switch.
        default: return fail_at(nullptr, E_FM2011_PRECISION_ON_I);
        }
        ++p_;
        // A point without digits is precision 0, held to the same bound, so
        // that the format reads back as written.
        read_number(precision);
        precision = std::max(precision, 0);
        // f10.8 passes because 10 - 2 is not below 8, and f10.9 fails. A width of 0 or 1 fails
        // with a point even when no digits follow it.
        if (width - 2 < precision)
            return fail_precision(nullptr, precision, width);
    }
    fmt_->fmt_type = kind;
    fmt_->fmt_width = width;
    fmt_->fmt_prec = precision;
    return succeed();
}

DB_STATUS Parser::blank_kind()
{
    const char *number = p_;
    int32_t width = 0;
    // A missing number is no error for b, unlike the other kinds: it gives -1, stored as width 0.
    if (read_number(width) && width > kMostTextWidth)
        return fail_width(number, width);
    fmt_->fmt_type = FMT_B;
    fmt_->fmt_width = std::max(width, 0);
    fmt_->fmt_var.fmt_value = 0;
    return succeed();
}

DB_STATUS Parser::q_kind()
{
    if (fmt_->fmt_sign != 0)
        return fail_at(nullptr, E_FM2017_SIGN_BEFORE_Q);
    ++p_;
    int32_t width = 0;
    // Both "q" and "q5" fail here. The number has been read by then, so the reported place is
    // behind it.
    if (!read_number(width) || width != 0)
        return fail_at(nullptr, E_FM2018_Q_NOT_0);
    fmt_->fmt_type = FMT_Q;
    fmt_->fmt_var.fmt_value = 0;
    return succeed();
}

// Must run before anything is stored, as this is where a missing template area is caught. A caller
// that uses f_setfmt directly has to set fmt_template itself; fmt_setfmt does so when the format
// holds a quote.
bool Parser::open_template(char &quote)
{
    p_ = const_cast<char *>(skip_white(p_));
    if (!fmt::is_quote(*p_)) {
        fail_at(nullptr, E_FM2000_EXPECTED_CHAR, 4, -1, "\"", 1, p_);
        return false;
    }
    if (fmt_->fmt_var.fmt_template == nullptr) {
        report(E_FM6000_NULL_ARGUMENT);
        return false;
    }
    quote = *p_++;
    return true;
}

// The loops before it stop at a character that ends a template, whichever quote opened it, or at
// their length limits. Comparing with the opening quote therefore catches a missing quote, the
// wrong one and an overlong template, all as the same error. The NUL goes in first so that the
// error can show the stored text.
bool Parser::close_template(char quote, char *stored_end)
{
    *stored_end = '\0';
    if (*p_ != quote) {
        fail_template(E_FM2016_BAD_QUOTE);
        return false;
    }
    ++p_;
    return true;
}

DB_STATUS Parser::numeric_template()
{
    char quote = 0;
    if (!open_template(quote))
        return E_DB_ERROR;
    // The characters between the quotes and the stored ones match one for one, an escape being two
    // in both, so the text and its NUL fit in the length fmt_areasize counts from the opening
    // quote.
    char *out = fmt_->fmt_var.fmt_template;
    int32_t integer = 0, fraction = 0, taken = 0;
    bool point = false, dollar_after_point = false, plus = false, minus = false;
    // The limit is tested before each step and a step may take two characters, so a pair begun at
    // 254 ends at 256.
    while (!fmt::ends_template(*p_) && taken < kMostTemplateText) {
        const char c = *p_;
        const int32_t at_start = taken;
        switch (c) {
        case '$':
            dollar_after_point = dollar_after_point || point;
            [[fallthrough]];
        case '*': case 'n': case 'z': case 'N': case 'Z':
            *out++ = fmt::lower(c);
            ++(point ? fraction : integer);
            ++taken;
            break;
        case '+': case '-':
            *out++ = c;
            // A sign ahead of the point counts as an integer position; the flag takes one back
            // later. In --zn the first minus is thus room for the sign and the second a digit
            // position. A sign behind the point counts as no digit.
            if (!point) {
                ++integer;
                (c == '+' ? plus : minus) = true;
            }
            ++taken;
            break;
        case '(': case ')': case ',': case '<': case '>': case '[': case ']': case '{': case '}':
        case ' ':
            *out++ = c;
            ++taken;
            break;
        case '.':
            *out++ = c;
            point = true;
            fraction = 0;
            ++taken;
            break;
        case 'C': case 'c': case 'D': case 'd': {
            const char second = fmt::lower(c) == 'c' ? 'r' : 'b';
            // At the end of the text this reads the NUL, which matches neither letter, so a lone c
            // or d fails without reading further. Case is ignored in the comparison but kept in
            // the stored pair.
            if (fmt::lower(p_[1]) != second) {
                const char expected[2] = {second, '\0'};
                return fail_at(p_ + 1, E_FM2009_BAD_PAIR, 4, -1, expected, 1, p_ + 1);
            }
            *out++ = c;
            *out++ = p_[1];
            taken += 2;
            break;
        }
        case '\\':
            if (p_[1] == '\0')
                return fail_at(nullptr, E_FM2008_ESCAPE_AT_END);
            // The mark itself cannot be escaped: it would not read back.
            if (static_cast<unsigned char>(p_[1]) == kEscapeMark)
                return fail_char(E_FM2006_BAD_TEMPLATE_CHAR, p_ + 1);
            *out++ = static_cast<char>(kEscapeMark);
            *out++ = p_[1];
            taken += 2;
            break;
        default:
            return fail_char(E_FM2006_BAD_TEMPLATE_CHAR, p_);
        }
        // taken grew by exactly the characters used, 1 or 2, so each case above has to keep it in
        // step with what it stores.
        p_ += taken - at_start;
    }
    if (!close_template(quote, out))
        return E_DB_ERROR;
    const char *stored = fmt_->fmt_var.fmt_template;
    // An escaped character counts once, without its mark; cr, db, commas and brackets count in
    // full. For zz,zzn.nn the width is 9.
    const auto width = static_cast<int32_t>(
        std::count_if(stored, static_cast<const char *>(out),
                      [](char c) { return static_cast<unsigned char>(c) != kEscapeMark; }));
    if (width > kMostTemplateWidth)
        return fail_width(nullptr, width);
    // An empty template is reported as a quote error.
    if (width < 1)
        return fail_template(E_FM2016_BAD_QUOTE);
    const int32_t precision = integer - dollar_after_point - plus - minus;
    fmt_->fmt_type = FMT_NUMERIC_TEMPLATE;
    fmt_->fmt_width = width;
    fmt_->fmt_prec = fraction;
    // Packs the integer positions into the high part and the fraction into the low byte: zz,zzn.nn
    // has 5 and 2, giving 5 * 256 + 2 = 1282, and -zzn.nn has 4 less the sign, giving 3 * 256 + 2
    // = 770. Zero says that no such pair fits, as for .nn with no integer position.
    fmt_->fmt_aux = precision >= 1 && fraction <= precision
                        ? static_cast<int16_t>(precision * 256 + fraction)
                        : 0;
    return succeed();
}

DB_STATUS Parser::string_template()
{
    ++p_;
    char quote = 0;
    if (!open_template(quote))
        return E_DB_ERROR;
    char *out = fmt_->fmt_var.fmt_template;
    for (int32_t taken = 0; !fmt::ends_template(*p_) && taken < kMostTemplateText; ++taken) {
        // The backslash is stored along with the character behind it, unlike in a numeric
        // template, where a mark replaces it. Both count toward the text limit.
        if (*p_ == '\\') {
            if (p_[1] == '\0')
                return fail_at(nullptr, E_FM2008_ESCAPE_AT_END);
            *out++ = *p_++;
            ++taken;
        }
        *out++ = *p_++;
    }
    if (!close_template(quote, out))
        return E_DB_ERROR;
    // out stands on the NUL, so out + 1 is the first free byte of the area; f_stsetup needs it for
    // the room that fmt_areasize added behind the text. The width is checked after this call
    // because the loop above does not count positions.
    const DB_STATUS status = f_stsetup(cb_, fmt_, out + 1);
    if (status != E_DB_OK) {
        // The status is passed on as it came, with the place filled in and no further error
        // recorded here.
        if (consumed_ != nullptr)
            *consumed_ = static_cast<int32_t>(p_ - start_);
        return status;
    }
    if (fmt_->fmt_width > kMostTemplateWidth)
        return fail_width(nullptr, fmt_->fmt_width);
    fmt_->fmt_type = FMT_STRING_TEMPLATE;
    fmt_->fmt_prec = 0;
    return succeed();
}

// A keyword of a date template, read at `at` behind the stored text `out`:
// checked against the reference moment and the elements before it; it sets
// its flags and widens the template where a longer form may be shown.
DB_STATUS Parser::date_keyword(const char *at, const char *word, int32_t length, char kind,
                               int32_t value, DateState &state, const char *out)
{
    // For a date template fmt_prec is not a precision but the set of flag bits, for elements as
    // well as interval and absolute.
    int32_t &flags = fmt_->fmt_prec;
    const bool interval = zrBTtest(FMT_DATE_INTERVAL, &flags) != 0;
    // An interval has no weekday, month name, ordinal or half of the day, so unit words are the
    // only keywords it takes.
    if (interval && kind != 'u')
        return fail_at(at, E_FM200C_NOT_INTERVAL, 2, -1, word);
    switch (kind) {
    case 'd':
        if (value != 3)
            return fail_at(at, E_FM200D_NOT_REFERENCE, 4, -1, word, -1,
                           ERget(F_TEXT_DAY_NAME));
        if (state.day_name)
            return fail_at(at, E_FM200B_ELEMENT_TWICE, 2, -1, ERget(F_TEXT_DAY_NAME));
        state.day_name = true;
        zrBTset(FMT_DATE_ABSOLUTE, &flags);
        // The caller adds the word's own length, so just the difference to the longest name is
        // added here. A name of another length keeps the room it was written with.
        if (length == F_dowlen)
            state.width += F_dowmax - F_dowlen;
        break;
    case 'm':
        if (value != 2)
            return fail_at(at, E_FM200D_NOT_REFERENCE, 4, -1, word, -1,
                           unit_word(FMT_DATE_MONTH));
        // The month number and the month name share this bit, so a template with both fails,
        // whichever comes first.
        if (zrBTtest(FMT_DATE_MONTH, &flags))
            return fail_at(at, E_FM200B_ELEMENT_TWICE, 2, -1,
                           unit_word(FMT_DATE_MONTH));
        zrBTset(FMT_DATE_ABSOLUTE, &flags);
        zrBTset(FMT_DATE_MONTH, &flags);
        if (length == F_monlen)
            state.width += F_monmax - F_monlen;
        break;
    case 'o': {
        // The word itself is not stored yet, so out ends at what stands before it. Blanks are
        // passed over, so the ordinal may stand apart from its digit.
        const char *before = out;
        while (before > fmt_->fmt_var.fmt_template && before[-1] == ' ')
            --before;
        if (before == fmt_->fmt_var.fmt_template || !fmt::is_element_digit(before[-1]))
            return fail_at(at, E_FM200F_ORDINAL_ALONE, 2, -1, word);
        const char digit[2] = {before[-1], '\0'};
        char lowered[F_WORD_MAX + 1];
        // The caller has checked that length is at most F_WORD_MAX, so the word and its NUL fit. A
        // copy is lowered because the caller still stores the word in its own case.
        std::memcpy(lowered, word, static_cast<std::size_t>(length) + 1);
        CVlower(lowered);
        // The digit before the word picks the ordinal it must match, so behind a 3 just the entry
        // F_Ordinal[3] is accepted.
        if (std::strcmp(lowered, F_Ordinal[digit[0] - '0'].dk_text) != 0)
            return fail_at(at, E_FM200E_WRONG_ORDINAL, 4, -1, word, -1, digit);
        zrBTset(FMT_DATE_ABSOLUTE, &flags);
        break;
    }
    case 'p':
        if (value != 12)
            return fail_at(at, E_FM200D_NOT_REFERENCE, 4, -1, word, -1,
                           F_Fullpm[1].dk_text);
        if (state.am_pm)
            return fail_at(at, E_FM200B_ELEMENT_TWICE, 2, -1, F_Fullpm[1].dk_text);
        state.am_pm = true;
        zrBTset(FMT_DATE_ABSOLUTE, &flags);
        break;
    default:   // a unit word: an interval makes room for its other form
        if (interval) {
            // The two forms of a unit stand six entries apart in the table, so 2 and 8 are
            // partners. If the word has 4 letters and its other form 5, 1 is added here and 4 by
            // the caller. Outside an interval the word is plain text and sets no flag.
            const int32_t other = value < 6 ? value + 6 : value - 6;
            const auto other_length =
                static_cast<int32_t>(std::strlen(F_Fullunit[other].dk_text));
            state.width += std::max(length, other_length) - length;
        }
        break;
    }
    return E_DB_OK;
}

DB_STATUS Parser::date_template()
{
    f_initlen();
    ++p_;
    int32_t &flags = fmt_->fmt_prec;
    const bool interval = fmt::lower(*p_) == 'i';
    if (interval) {
        zrBTset(FMT_DATE_INTERVAL, &flags);
        ++p_;
    }
    char quote = 0;
    if (!open_template(quote))
        return E_DB_ERROR;
    char *out = fmt_->fmt_var.fmt_template;
    DateState state;
    char word[F_WORD_MAX + 1];
    int32_t taken = 0;
    // Stopping at either limit leaves the place short of the closing quote, and close_template
    // then reports the error.
    while (!fmt::ends_template(*p_) && state.width < kMostTemplateWidth &&
           taken < kMostTemplateText) {
        char *at = p_;
        const char c = *p_;
        bool element_or_word = true;
        // Tested first, so a zero is always taken as padding and never reaches the digit tests
        // below.
        if (c == '0' || c == ' ') {
            *out++ = *p_++;
            ++state.width;
            ++state.pad;
            element_or_word = false;
        } else if (fmt::is_four_digit_year(p_) || fmt::is_24_hour(p_) || fmt::is_element_digit(c)) {
            // The year is tried first, then the 24-hour form, then one digit; otherwise the first
            // digit of a longer form could be taken as an element by itself.
            const bool year_4 = fmt::is_four_digit_year(p_);
            const bool hour_24 = !year_4 && fmt::is_24_hour(p_);
            const int32_t digits = year_4 ? 4 : hour_24 ? 2 : 1;
            const int32_t bit = year_4 ? FMT_DATE_YEAR : hour_24 ? FMT_DATE_HOUR : c - '0';
            if ((year_4 || hour_24) && interval) {
                const char text[5] = {p_[0], p_[1], year_4 ? p_[2] : '\0', year_4 ? p_[3] : '\0',
                                      '\0'};
                return fail_at(at, E_FM200C_NOT_INTERVAL, 2, -1, text);
            }
            // The four-digit year and the 24-hour form share a bit with their one-digit forms, so
            // using both is caught as a repeat.
            if (zrBTtest(bit, &flags))
                return fail_at(at, E_FM200B_ELEMENT_TWICE, 2, -1, unit_word(bit));
            zrBTset(bit, &flags);
            if (year_4 || hour_24)
                zrBTset(FMT_DATE_ABSOLUTE, &flags);
            state.hour_24 = state.hour_24 || hour_24;
            // An element gets at least two positions, padding included. "3" has no padding and
            // grows by 2; "03" has one position already and grows by 1; with two blanks before it
            // the total is 3.
            const int32_t grow = std::max(2 - state.pad, digits);
            state.width += grow;
            state.element_width[static_cast<std::size_t>(bit)] = std::max(state.pad, 0) + grow;
            std::memcpy(out, p_, static_cast<std::size_t>(digits));
            out += digits;
            p_ += digits;
        } else if (c >= '7' && c <= '9') {
            return fail_char(E_FM2006_BAD_TEMPLATE_CHAR, p_);
        } else if (c == '\\') {
            // An escaped character is two in the text but one position shown, and it breaks off
            // any padding before it.
            if (p_[1] == '\0')
                return fail_at(nullptr, E_FM2008_ESCAPE_AT_END);
            *out++ = *p_++;
            *out++ = *p_++;
            ++state.width;
            state.pad = 0;
            element_or_word = false;
        } else if (c == '|') {
            *out++ = *p_++;
            state.pad = 0;
            element_or_word = false;
        } else if (fmt::is_letter(c)) {
            const int32_t length = f_getword(&p_, kMostTemplateText - taken, word);
            char kind = 0;
            int32_t value = 0;
            // The length test must come first: f_dkeyword may be asked only about a word that fits
            // the buffer. A longer word is literal text, copied from the source instead of from
            // word.
            if (length <= F_WORD_MAX && f_dkeyword(word, &kind, &value)) {
                // out is passed as it is before the word is stored, since the ordinal check looks
                // back from it.
                const DB_STATUS status = date_keyword(at, word, length, kind, value, state, out);
                if (status != E_DB_OK)
                    return status;
                f_copyword(word, &out);
            } else {
                std::memcpy(out, at, static_cast<std::size_t>(length));
                out += length;
            }
            state.width += length;
        } else {
            *out++ = *p_++;
            ++state.width;
            state.pad = 0;
            element_or_word = false;
        }
        // In "Feb 3" the blank separates, so pad goes from -1 to 0 and the 3 still grows by 2,
        // leaving room for a two-digit day. Starting from 0, the blank would count as padding and
        // the day would get one position.
        if (element_or_word)
            state.pad = *p_ == ' ' ? -1 : 0;
        taken += static_cast<int32_t>(p_ - at);
    }
    if (!close_template(quote, out))
        return E_DB_ERROR;
    // Checked at the end because the two may stand in either order.
    if (state.am_pm && state.hour_24)
        return fail_at(nullptr, E_FM2010_AMPM_WITH_24);
    // Day names and am/pm words set no element bit, so they are asked for separately; a template
    // of such a word alone is accepted.
    if (zrBThigh(&flags, FMT_DATE_SECOND + 1) < FMT_DATE_YEAR && !state.day_name && !state.am_pm)
        return report(E_FM2015_NO_ELEMENT);

    // Room for values wider than two digits; elements only grow.
    auto grow_to = [&state](int32_t bit, int32_t positions) {
        int32_t &own = state.element_width[static_cast<std::size_t>(bit)];
        if (own < positions) {
            state.width += positions - own;
            own = positions;
        }
    };
    const bool year = zrBTtest(FMT_DATE_YEAR, &flags) != 0;
    const bool month = zrBTtest(FMT_DATE_MONTH, &flags) != 0;
    // Without a month the day has to hold a larger count: with a year up to 366, three digits, and
    // otherwise six positions.
    if (zrBTtest(FMT_DATE_DAY, &flags) && !month)
        grow_to(FMT_DATE_DAY, year ? 3 : 6);
    // Month names are refused in an interval, so the month measured here was written as a digit.
    if (interval && month && !year)
        grow_to(FMT_DATE_MONTH, 4);
    // Finds the next smaller unit present below the day. If that is the minute, no hour takes up
    // the excess and a day's 1440 minutes need four digits; if it is the second, 86400 needs five.
    // The template "5" thus goes from 2 positions to 4.
    const int32_t after_day = zrBTnext(FMT_DATE_DAY, &flags, FMT_DATE_SECOND + 1);
    if (after_day == FMT_DATE_MINUTE)
        grow_to(FMT_DATE_MINUTE, 4);
    else if (after_day == FMT_DATE_SECOND)
        grow_to(FMT_DATE_SECOND, 5);

    // Needed although the loop tests the width: that test comes before each step, and the last
    // step or the widening above can go past the limit.
    if (state.width > kMostTemplateWidth)
        return fail_width(nullptr, state.width);
    if (state.width < 1)
        return fail_template(E_FM2016_BAD_QUOTE);
    fmt_->fmt_type = FMT_DATE_TEMPLATE;
    fmt_->fmt_width = state.width;
    // Comes last, when the flags and the final width are in place. Its room starts behind the
    // stored NUL, where fmt_areasize allows three bytes for each position.
    f_dtsetup(fmt_, out + 1);
    return succeed();
}

}  // namespace

extern "C" char *f_gnum(char *p, int32_t *n)
{
    if (p == nullptr || n == nullptr)
        return p;
    // The place is returned unmoved and -1 is the sign of no number; a minus is not a digit, so no
    // negative number is ever read.
    if (!fmt::is_digit(*p)) {
        *n = -1;
        return p;
    }
    // Held at INT32_MAX after each digit, so one more step still fits 64 bits. A very long run of
    // digits is used up whole and then fails the callers' width tests instead of wrapping.
    int64_t value = 0;
    for (; fmt::is_digit(*p); ++p)
        value = std::min<int64_t>(value * 10 + (*p - '0'), INT32_MAX);
    *n = static_cast<int32_t>(value);
    return p;
}

// Works on an FMT the caller has prepared: fmt_var.fmt_template must point to room for the
// template or be null, in which case a quoted format fails.
extern "C" DB_STATUS f_setfmt(ADF_CB *cb, FMT *fmt, char *fmtstr, int32_t *consumed)
{
    if (fmt == nullptr || fmtstr == nullptr)
        return afe_error(cb, E_FM6000_NULL_ARGUMENT, 0);
    return Parser(cb, fmt, fmtstr, consumed).run();
}

extern "C" DB_STATUS fmt_setfmt(ADF_CB *cb, char *fmtstr, void *area, FMT **fmt, int32_t *consumed)
{
    if (fmtstr == nullptr || area == nullptr || fmt == nullptr)
        return afe_error(cb, E_FM6000_NULL_ARGUMENT, 0);
    // The FMT is the start of area itself, so area needs the size and alignment of an FMT and must
    // live as long as the result. *fmt is set before parsing and so also after a failure; the
    // returned status decides whether it may be used.
    FMT *parsed = static_cast<FMT *>(area);
    *fmt = parsed;
    // A coarser test than template_quote: a quote behind a finished format, as in f10', sets the
    // pointer too, but number_kind stores no template there.
    const bool quoted = std::strpbrk(fmtstr, "\"'") != nullptr;
    parsed->fmt_var.fmt_template = quoted ? fmt::template_area(parsed) : nullptr;
    return f_setfmt(cb, parsed, fmtstr, consumed);
}

extern "C" DB_STATUS fmt_areasize(ADF_CB *cb, char *fmtstr, int32_t *size)
{
    if (fmtstr == nullptr || size == nullptr)
        return afe_error(cb, E_FM6000_NULL_ARGUMENT, 0);
    int64_t bytes = sizeof(FMT);
    int32_t kind = 0;
    if (const char *quote = template_quote(fmtstr, kind); quote != nullptr) {
        // Counts from the opening quote to the end of the text. The opening quote is not stored,
        // so its byte pays for the NUL, and trailing text only makes the result larger.
        bytes += static_cast<int64_t>(std::strlen(quote));
        char *text = const_cast<char *>(quote + 1);
        // If the check refuses the template, just the text is counted; a numeric template needs
        // nothing beyond its text.
        int32_t positions = 0, classes = 0;
        if (kind == FMT_DATE_TEMPLATE && f_dtcheck(text, &positions))
            bytes += 3 * positions;
        else if (kind == FMT_STRING_TEMPLATE && f_stcheck(nullptr, text, &positions, &classes) == 0)
            bytes += 3 * positions + static_cast<int64_t>(sizeof(char *)) * (classes + 1);
    }
    *size = static_cast<int32_t>(std::min<int64_t>(bytes, INT32_MAX));
    return E_DB_OK;
}
