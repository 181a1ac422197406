// The scanner of the derivation formula language, and the context a
// formula is parsed in. Tokens are names and the five aggregate keywords,
// numbers (integers, floats and decimals, always with "." as the point),
// single-quoted strings and the operators + - * / ** ( ) [ ] and ".".
// Only the blank is white space, and a minus is always an operator. The
// token numbers come from the table ZRFVdTokens; the buffer of the last
// decimal constant is process-wide and reused by every token.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include <portlayer/cm.h>
#include <portlayer/cv.h>
#include <portlayer/er.h>

#include "fe_forms.h"
#include "forms/derive/derivation_shared.h"
#include "forms/derive/formula_grammar.h"
#include "forms/parse_shared.h"

namespace {

// Indexes of ZRFVdTokens.
enum Token : int32_t {
    // The order is that of ZRFVdTokens, from kInteger at 0 to kDecimal at 20. An entry inserted in
    // the middle would shift the later ones onto wrong token numbers.
    kInteger, kFloat, kName, kLeftParen, kRightParen, kLeftBracket, kRightBracket, kPeriod,
    kString, kPlus, kMinus, kStar, kSlash, kExp, kSum, kMax, kMin, kAvg, kCount, kUnaryMinus,
    kDecimal
};

// Must hold the packed form of the longest decimal number_token accepts, digits / 2 + 1 bytes; 16
// bytes are enough for 31 digits.
constexpr std::size_t kDecimalRoom = 16;
constexpr std::size_t kNumberMax = 239;   // the characters ZRFVfloat_str holds
// Each character listed here needs a branch in operator_token, or it ends up reported as illegal.
constexpr std::string_view kOperatorChars = "'()*+-./[]";

// The value of a decimal token points here, so the next decimal constant overwrites it. Code that
// keeps a constant has to copy the digits first.
alignas(8) unsigned char decimal_data[kDecimalRoom];
DB_DATA_VALUE decimal_value;
char token_buffer[FD_PARSE_MESSAGE_SIZE];
char no_text[1] = "";
// The text that reports quote. It points at no_text, at token_buffer or at a copied name or
// string, and ZRFVdlex resets it before each token.
char *token_text = no_text;
// The three extra bytes leave room for the two quotes and the ending null around the form name.
char form_description[FD_NAME_SIZE + 3];

// The cast keeps bytes above 127 from becoming negative indexes where char is signed.
bool has(char c, uint16_t bits) { return (CM_AttrTab[static_cast<unsigned char>(c)] & bits) != 0; }
bool is_digit(char c) { return has(c, CM_A_DIGIT); }

int32_t token(Token index) { return ZRFVdTokens[index]; }

void set_token_text(std::string_view text)
{
    // Overlong text is cut to fit. That touches only what a report quotes, since the token's value
    // is taken from the full text.
    const std::size_t n = std::min(text.size(), sizeof token_buffer - 1);
    std::memcpy(token_buffer, text.data(), n);
    token_buffer[n] = '\0';
    token_text = token_buffer;
}

[[noreturn]] void report(int32_t code)
{
    ZRFVdeErr(code, 1, token_text);
    fv::raise_parse_error();
}

[[noreturn]] void report_illegal(char c)
{
    const char alone[2] = {c, '\0'};
    // A control character is quoted in the printable form CMunctrl gives it.
    ZRFVdeErr(E_FD209E_FORMULA_CHARACTER, 1, has(c, CM_A_CONTROL) ? CMunctrl(static_cast<unsigned char>(c)) : alone);
    fv::raise_parse_error();
}

int32_t name_token(char first)
{
    std::string name(1, first);
    while (has(*vl_buffer, CM_A_NMSTART | CM_A_NMCHAR))
        name += *ZRFVgcGetChar();
    if (name.size() > VL_NAME_MAX)
        report(E_FD2080_FORMULA_NAME_LONG);
    struct Keyword {
        const char *text;
        Token token;
    };
    static constexpr Keyword kKeywords[] = {
        {"avg", kAvg}, {"count", kCount}, {"max", kMax}, {"min", kMin}, {"sum", kSum}};
    // Keywords match in any case, on a lowered copy: "Sum" gives the kSum token, while the quoted
    // text keeps the spelling of the formula. A name spelled like one of the five therefore never
    // comes out as kName.
    std::string folded = name;
    CVlower(folded.data());
    for (const Keyword &keyword : kKeywords)
        if (folded[0] == keyword.text[0] && folded == keyword.text) {
            set_token_text(name);
            return token(keyword.token);
        }
    // The parser's value and the quoted text are the same copy, so changing or freeing one affects
    // the other.
    ZRFVdlval.name = fv::copy_text(name.data(), name.size(), "ZRFVdlex");
    token_text = ZRFVdlval.name;
    return token(kName);
}

// Picks the narrowest kind that fits: 12 is an integer, 12.50 a decimal, 1.5e3 a float. The first
// character may be a period, handed over by operator_token for numbers such as .5.
int32_t number_token(char first)
{
    const fv::NumberText number = fv::scan_number(first, false);
    if (number.text.size() > kNumberMax)
        report(E_FD2081_FORMULA_NUMBER);
    const std::string &text = number.text;
    set_token_text(text);
    if (!number.fraction && !number.exponent) {
        int32_t value = 0;
        // A whole number that CVal rejects falls through and becomes a float: 3000000000 is above
        // the 32-bit limit of 2147483647 and has no fraction, so it takes the branch below.
        if (CVal(text.c_str(), &value) == 0) {
            ZRFVdlval.i4 = value;
            return token(kInteger);
        }
    }
    // Floats and decimals leave their source text here as well; an integer returns earlier and
    // leaves the buffer as it was.
    std::snprintf(ZRFVfloat_str, sizeof ZRFVfloat_str, "%s", text.c_str());
    if (number.exponent || number.digits > DB_MAX_DECPREC || !number.fraction) {
        double value = 0;
        if (CVaf(text.c_str(), '.', &value) != 0)
            report(E_FD2081_FORMULA_NUMBER);
        ZRFVdlval.f8 = value;
        return token(kFloat);
    }
    // Packed decimal stores two digits to a byte plus a half byte for the sign, so four digits
    // take 4 / 2 + 1 = 3 bytes.
    decimal_value = DB_DATA_VALUE{decimal_data, number.digits / 2 + 1, DB_DEC_TYPE, 0};
    if (fv::to_decimal(number, '.', &decimal_value) != E_DB_OK)
        report(E_FD2081_FORMULA_NUMBER);
    ZRFVdlval.decimal = &decimal_value;
    return token(kDecimal);
}

int32_t operator_token(char c)
{
    switch (c) {
    case '\'':
        return ZRFVdsDrvString();
    case '.':
        // A period directly before a digit starts a number; before anything else it is the
        // separator token.
        if (is_digit(*vl_buffer))
            return number_token(c);
        set_token_text(".");
        return token(kPeriod);
    case '*':
        // The longer operator is tried first, and the second star is consumed here. Otherwise "**"
        // would reach the parser as two multiplications.
        if (*vl_buffer == '*') {
            ++vl_buffer;
            set_token_text("**");
            return token(kExp);
        }
        set_token_text("*");
        return token(kStar);
    default: {
        static constexpr std::pair<char, Token> kSingles[] = {
            {'(', kLeftParen}, {')', kRightParen}, {'[', kLeftBracket}, {']', kRightBracket},
            {'+', kPlus},      {'-', kMinus},      {'/', kSlash}};
        set_token_text(std::string_view(&c, 1));
        for (const auto &[single, index] : kSingles)
            if (single == c)
                return token(index);
        // Does not return, which is why the default branch needs no value after the loop.
        report_illegal(c);
    }
    }
}

}  // namespace

namespace fv {

namespace {

// ZRFVdeErr with `leading` (when not null) before the text arguments, and
// the end of the parse.
[[noreturn]] void report_formula(int32_t code, const char *leading,
                                 std::initializer_list<const char *> arguments)
{
    char *p[5] = {};
    int32_t count = 0;
    // The leading name takes one of the five slots, leaving room for four of the caller's
    // arguments; further ones are dropped.
    if (leading != nullptr)
        p[count++] = const_cast<char *>(leading);
    for (const char *argument : arguments)
        if (count < 5)
            p[count++] = const_cast<char *>(argument);
    ZRFVdeErr(code, count, p[0], p[1], p[2], p[3], p[4]);
    raise_parse_error();
}

}  // namespace

void formula_error(int32_t code, std::initializer_list<const char *> arguments)
{
    report_formula(code, nullptr, arguments);
}

void formula_pair_error(int32_t simple_code, int32_t column_code,
                        std::initializer_list<const char *> arguments)
{
    // This report does not return, so the line below runs only for a column's formula, where
    // ZRFVcfCurFld must be a table field.
    if (!formula_of_column())
        report_formula(simple_code, nullptr, arguments);
    report_formula(column_code, ZRFVcfCurFld->fld_var.fltblfld->tfhdr.fldname, arguments);
}

}  // namespace fv

// The token numbers the scanner hands out are the parser's.
static_assert(TK_I4CONST == 275 && TK_F8CONST == 276 && TK_NAME == 273 && TK_LPAREN == 257 &&
              TK_RPAREN == 258 && TK_LBRACKET == 271 && TK_RBRACKET == 272 && TK_PERIOD == 259 &&
              TK_STRING == 274 && TK_PLUS == 266 && TK_MINUS == 267 && TK_STAR == 268 &&
              TK_SLASH == 269 && TK_EXP == 265 && TK_SUM == 260 && TK_MAX == 261 &&
              TK_MIN == 262 && TK_AVG == 263 && TK_COUNT == 264 && TK_UMINUS == 270 &&
              TK_DECCONST == 277);

extern "C" {

// Has to run before ZRFVdlex is first called for a formula. It makes the form, field and formula
// current for scanner and reports, and returns 0 when one of them is missing.
int32_t ZRFVdinit(FRAME *frame, FIELD *entry, FLDHEAD *header, FLDTYPEINFO *type)
{
    ZRFVdtDrvTrace(frame, entry, header, type);
    // The globals are set in order up to the first missing argument. With a null header, for
    // example, only vl_curfrm changes and the other three keep their earlier values.
    if (frame != nullptr) {
        vl_curfrm = frame;
        if (header != nullptr) {
            vl_curhdr = header;
            if (type != nullptr) {
                vl_curtype = type;
                if (entry != nullptr)
                    ZRFVcfCurFld = entry;
            }
        }
    }
    if (frame == nullptr || entry == nullptr || header == nullptr || type == nullptr) {
        // Even on refusal the scanner gets a valid, empty text to read.
        vl_buffer = no_text;
        return 0;
    }
    // The formula is scanned in place, so its string must stay unchanged until the parse ends.
    vl_buffer = type->flvalstr != nullptr ? type->flvalstr : no_text;
    // Reports of this formula quote no token of an earlier parse.
    Lastok = no_text;
    // The formula counts as constant-only at the start, with no operators or operands, so nothing
    // carries over from the one before.
    ZRFVocOnlyCnst = 1;
    ZRFVorcOprCnt = 0;
    ZRFVodcOpdCnt = 0;
    return 1;
}

int32_t ZRFVctCharType(const char *p) { return fv::char_class(p, kOperatorChars, " "); }

int32_t ZRFVdlex(void)
{
    static constexpr fv::TokenReaders kReaders = {ZRFVctCharType, name_token, number_token,
                                                  operator_token, report_illegal};
    // Cleared first, so an error inside this token cannot quote the previous one.
    token_text = no_text;
    return fv::next_token(kReaders);
}

// Called with the opening quote already consumed. A control character, a missing closing quote and
// a text over VL_STRING_MAX each end the parse.
int32_t ZRFVdsDrvString(void)
{
    std::string text;
    char control = '\0';
    const fv::Quoted end = fv::read_quoted('\'', false, true, text, &control);
    if (end == fv::Quoted::control)
        report_illegal(control);
    if (end == fv::Quoted::unclosed || text.size() > VL_STRING_MAX)
        report(E_FD2083_FORMULA_STRING);
    return ZRFVdscDrvStrCnv(text.data(), static_cast<int32_t>(text.size()));
}

// Makes the string constant: a 2-byte count in the machine's byte order, then the characters
// without an ending null. "ab" becomes 4 bytes, the count 2 and the two letters. The length must
// be non-negative and fit 16 bits; an empty string is just a zero count.
int32_t ZRFVdscDrvStrCnv(const char *text, int32_t length)
{
    auto *counted = static_cast<unsigned char *>(
        fv::allocate(static_cast<std::size_t>(length) + 2, "ZRFVdscDrvStrCnv"));
    const auto count = static_cast<uint16_t>(length);
    std::memcpy(counted, &count, sizeof count);
    if (length > 0)
        std::memcpy(counted + 2, text, static_cast<std::size_t>(length));
    ZRFVdlval.string = counted;
    // Reports need null-ended text, which the counted form is not, hence the second copy.
    token_text = fv::copy_text(text, static_cast<std::size_t>(length), "ZRFVdscDrvStrCnv");
    return token(kString);
}

// The variable arguments are read as pointers, so callers must pass character pointers and no
// integers. This only reports and then returns; ending the parse is left to the caller.
void ZRFVdeErr(int32_t code, int32_t count, ...)
{
    void *p[5] = {};
    va_list list;
    va_start(list, count);
    for (int32_t i = 0; i < count && i < 5; ++i)
        p[i] = va_arg(list, void *);
    va_end(list);
    // Two is added for the form and field names that go ahead of the caller's arguments: a count
    // of 1 reports three. The count is held to 0 through 5, matching the slots.
    const int32_t given = count < 0 ? 0 : count > 5 ? 5 : count;
    ZRFVdpError(code, given + 2, ZRFVdfnDrvFrmName(), const_cast<char *>(fv::field_name()), p[0],
                p[1], p[2], p[3], p[4]);
}

void ZRFVdError(const char *) { ZRFVdeErr(E_FD20D2_FORMULA_SYNTAX, 0); }

// The quoted name sits in one static buffer that the next call overwrites, so it must be used
// before then. During a syntax check a message text stands in for the form name.
char *ZRFVdfnDrvFrmName(void)
{
    if (vl_syntax != 0)
        return const_cast<char *>(ERget(VL_FORM_IN_SYNTAX_CHECK));
    std::snprintf(form_description, sizeof form_description, "`%s'", fv::form_name());
    return form_description;
}

// Any non-null pointer turns the trace on, and the log is opened at the next ZRFVdinit. Null stops
// the writing but does not close the file.
void *ZRFVddfDeriveDbgFlg(void *p)
{
    ZRFVddpDebugPrint = p;
    return p;
}

}  // extern "C"
