// The scanner of the validation-check language. It reads the check text at
// vl_buffer one byte at a time (pushing a byte back moves vl_buffer back)
// and hands the parser tokens: names and keywords, numbers (integers,
// floats and decimals, read with the session's decimal character),
// operators, double-quoted strings encoded for pattern matching,
// single-quoted like patterns, and, after "in", delimited table names.
// Its state is process-wide: the decimal character is fixed at the first
// call, and the buffers of the last decimal constant and the last
// operator's text are reused by every token.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include <portlayer/cm.h>
#include <portlayer/cv.h>

#include "fe_datatypes.h"
#include "fe_forms.h"
#include "fe_session.h"
#include "forms/checks/check_grammar.h"
#include "forms/parse_shared.h"

namespace {

// Splits the text of a validation check into tokens for the parser. ZRFVvinit points vl_buffer at
// the check of a field, and each ZRFVvlex call then takes one token: next_token classes the next
// character and hands it to the reader for names, numbers or punctuation, which returns the token
// number, leaves the value in ZRFVvlval and the text in Lastok. The functions in namespace fv take
// their character tables and readers as arguments, so they are not tied to this one language.
// Errors go through reporting calls that do not return.
constexpr std::string_view kOperatorChars = "!\"'(),-.<=>[]";
// Room for the packed digits of one decimal constant, digits / 2 + 1 bytes. number_token turns
// numbers of more than DB_MAX_DECPREC digits into floats, which bounds what is stored here.
constexpr std::size_t kDecimalRoom = 16;

bool started = false;
char decimal_char = '.';
alignas(8) unsigned char decimal_data[kDecimalRoom];
DB_DATA_VALUE decimal_value;
char operator_text[248];
char number_text[VL_NUMBER_MAX + 1];
// A writable empty text, since vl_buffer and Lastok are plain char pointers.
char no_text[1] = "";
// While this is not zero, a double quote opens a delimited name instead of a string.
int32_t delimited_names = 0;

// The cast keeps a byte above 127 from becoming a negative index where char is signed.
bool has(char c, uint16_t bits) { return (CM_AttrTab[static_cast<unsigned char>(c)] & bits) != 0; }
bool is_digit(char c) { return has(c, CM_A_DIGIT); }
bool is_control(char c) { return has(c, CM_A_CONTROL); }

// An error of the scanner: the form, the field and the text it quotes.
[[noreturn]] void report(int32_t code, const char *text)
{
    fv::nopar_error(code, {fv::form_name(), fv::field_name(), text});
}

[[noreturn]] void report_illegal(char c)
{
    // A control character is quoted in its printable form, as the raw byte would not show in a
    // message.
    if (is_control(c))
        report(E_FD206D_CONTROL_CHARACTER, CMunctrl(static_cast<unsigned char>(c)));
    const char text[2] = {c, '\0'};
    report(E_FD2075_BAD_CHARACTER, text);
}

// The decimal character, fixed at the scanner's first call from the
// datatype session with the application's setting applied.
void start()
{
    // The flag is set at the very end of this function, so a setting that was refused is examined
    // again at the next call.
    if (started)
        return;
    ADF_CB *cb = FEadfcb();
    char bad = '\0';
    if (ZRUGlocal_decimal(cb, &bad) != 0) {
        const char text[2] = {bad, '\0'};
        fv::nopar_error(E_FD2270_BAD_DECIMAL, {text});
    }
    decimal_char = cb->adf_decimal_given != 0 ? static_cast<char>(cb->adf_decimal_char & 0xFF) : '.';
    started = true;
}

// A keyword's or operator's text becomes the token's text.
void operator_token(std::string_view text)
{
    // A longer text is cut to 247 characters, leaving room for the end mark.
    const std::size_t n = std::min(text.size(), sizeof operator_text - 1);
    std::memcpy(operator_text, text.data(), n);
    operator_text[n] = '\0';
    Lastok = operator_text;
}

// A number's text becomes the token's text.
void number_token_text(const std::string &text)
{
    std::snprintf(number_text, sizeof number_text, "%s", text.c_str());
    Lastok = number_text;
}

int32_t keyword_or_name(const std::string &name)
{
    struct Keyword {
        const char *text;
        int32_t token;
        int32_t code;
    };
    static constexpr Keyword kKeywords[] = {
        {"and", TK_LBOP, VL_OP_AND}, {"or", TK_LBOP, VL_OP_OR},     {"not", TK_NOT, VL_OP_NOT},
        {"null", TK_NULL, VL_OP_ISNULL}, {"like", TK_LIKE, VL_OP_LIKE}, {"in", TK_IN, 0},
        {"is", TK_IS, 0}};
    // The comparison uses a lower-case copy, while the token's text keeps the user's spelling:
    // "AND" matches "and" but is quoted as "AND".
    std::string folded = name;
    CVlower(folded.data());
    for (const Keyword &keyword : kKeywords)
        if (folded == keyword.text) {
            operator_token(name);
            ZRFVvlval.i4 = keyword.code;
            return keyword.token;
        }
    // A name gets memory of its own, so it outlasts the tokens after it, unlike operator_text and
    // number_text, which the next operator or number overwrites.
    ZRFVvlval.name = fv::copy_text(name.data(), name.size(), "vl_name");
    Lastok = ZRFVvlval.name;
    return TK_NAME;
}

int32_t name_token(char first)
{
    // The first character has already been taken from the buffer by next_token, so it is passed
    // in.
    std::string name(1, first);
    while (has(*vl_buffer, CM_A_NMSTART | CM_A_NMCHAR))
        name += *ZRFVgcGetChar();
    if (name.size() > VL_NAME_MAX)
        report(E_FD2071_NAME_TOO_LONG, Lastok);
    return keyword_or_name(name);
}

int32_t number_token(char first)
{
    const fv::NumberText number = fv::scan_number(first, true);
    if (number.text.size() > VL_NUMBER_MAX)
        report(E_FD2070_BAD_NUMBER, Lastok);
    const std::string &text = number.text;
    // An integer that CVal cannot convert falls through to the tests below.
    if (!number.fraction && !number.exponent) {
        int32_t value = 0;
        if (CVal(text.c_str(), &value) == 0) {
            ZRFVvlval.i4 = value;
            number_token_text(text);
            return TK_ICONST;
        }
    }
    // 99999999999 has no fraction and does not fit 32 bits, so it becomes a float. 1.25 has three
    // digits and a fraction and becomes a decimal, while 1.25e2 is a float because of its
    // exponent.
    const bool as_float = number.exponent || number.digits > DB_MAX_DECPREC || !number.fraction;
    if (as_float) {
        double value = 0;
        if (CVaf(text.c_str(), decimal_char, &value) != 0)
            report(E_FD2070_BAD_NUMBER, Lastok);
        ZRFVvlval.f8 = value;
        number_token_text(text);
        return TK_FCONST;
    }
    // For 1.25 the length is 3 / 2 + 1 = 2 bytes.
    decimal_value = DB_DATA_VALUE{decimal_data, number.digits / 2 + 1, DB_DEC_TYPE, 0};
    if (fv::to_decimal(number, decimal_char, &decimal_value) != E_DB_OK)
        report(E_FD2070_BAD_NUMBER, Lastok);
    // Kept for ZRFVndNegateDecimal, which rebuilds the constant from this text with a minus sign
    // in front.
    std::snprintf(ZRFVfloat_str, sizeof ZRFVfloat_str, "%s", text.c_str());
    // The token points at a shared buffer, so the parser must use or copy the value before the
    // next decimal constant is scanned.
    ZRFVvlval.decimal = &decimal_value;
    number_token_text(text);
    return TK_DECCONST;
}

int32_t operator_or_punctuation(char c)
{
    switch (c) {
    case '!':
        if (*vl_buffer != '=')
            report(E_FD2072_LONE_BANG, Lastok);
        ++vl_buffer;
        operator_token("!=");
        ZRFVvlval.i4 = VL_OP_NE;
        return TK_RELOP;
    case '"':
        if (delimited_names != 0) {
            ZRFVvlval.name = vl_delim();
            Lastok = ZRFVvlval.name;
            return TK_NAME;
        }
        return vl_string();
    case '\'':
        return vl_vchstr();
    case '.':
    case ',':
        // With "." as decimal character ".5" is one number; with "," it is a period followed by
        // the integer 5, and ",5" is the number.
        if (c == decimal_char && is_digit(*vl_buffer))
            return number_token(c);
        operator_token(std::string_view(&c, 1));
        ZRFVvlval.i4 = 0;
        return c == '.' ? TK_PERIOD : TK_COMMA;
    // The sign is a token of its own even before a digit, so the scanner hands out unsigned
    // constants.
    case '-':
        operator_token("-");
        ZRFVvlval.i4 = VL_OP_MINUS;
        return TK_MINUS;
    case '<':
    case '>': {
        const bool less = c == '<';
        std::string text(1, c);
        int32_t code = less ? VL_OP_LT : VL_OP_GT;
        // The longer operator wins: "<=" is one token and "<>" means the same as "!=". A ">" joins
        // only with "=", so "><" gives two tokens.
        if (*vl_buffer == '=') {
            text += *ZRFVgcGetChar();
            code = less ? VL_OP_LE : VL_OP_GE;
        } else if (less && *vl_buffer == '>') {
            text += *ZRFVgcGetChar();
            code = VL_OP_NE;
        }
        operator_token(text);
        ZRFVvlval.i4 = code;
        return TK_RELOP;
    }
    case '=':
        operator_token("=");
        ZRFVvlval.i4 = VL_OP_EQ;
        return TK_RELOP;
    default: {
        static constexpr std::array<std::pair<char, int32_t>, 4> kBrackets = {
            {{'(', TK_LPAREN}, {')', TK_RPAREN}, {'[', TK_LBRACKET}, {']', TK_RBRACKET}}};
        operator_token(std::string_view(&c, 1));
        ZRFVvlval.i4 = 0;
        for (const auto &[bracket, token] : kBrackets)
            if (bracket == c)
                return token;
        report_illegal(c);
    }
    }
}

// The counted string of `length` bytes of text, allocated.
unsigned char *counted_copy(const char *text, int32_t length)
{
    // Two bytes for the count come before the text, and no end mark follows it. The count is 16
    // bits wide; the string readers refuse texts longer than VL_STRING_MAX before they get here.
    auto *block = static_cast<unsigned char *>(fv::allocate(static_cast<std::size_t>(length) + 2,
                                                            "vl_strcnv"));
    const auto count = static_cast<uint16_t>(length);
    std::memcpy(block, &count, sizeof count);
    if (length > 0)
        std::memcpy(block + 2, text, static_cast<std::size_t>(length));
    return block;
}

}  // namespace

namespace fv {

NumberText scan_number(char first, bool comma_fraction)
{
    NumberText number;
    std::string &text = number.text;
    const auto take_digits = [&](int32_t &count) {
        while (is_digit(*vl_buffer)) {
            text += *ZRFVgcGetChar();
            ++count;
        }
    };
    int32_t integer_digits = 0;
    text += first;
    // Otherwise the number began with its decimal character, so it has no integer digits: ".5"
    // gives one digit in all and one in the fraction.
    if (is_digit(first)) {
        integer_digits = 1;
        take_digits(integer_digits);
        // A comma starts a fraction only before a digit, so that a list
        // written "[1, 2]" keeps its commas.
        if (*vl_buffer == '.' || (comma_fraction && *vl_buffer == ',' && is_digit(vl_buffer[1]))) {
            number.fraction = true;
            text += *ZRFVgcGetChar();
        }
    } else {
        number.fraction = true;
    }
    if (number.fraction)
        take_digits(number.fraction_digits);
    // An "e" directly after the digits is taken as an exponent whatever follows it, together with
    // the next character if there is one. A malformed exponent thus stays in the text for the
    // conversion to judge.
    if (*vl_buffer == 'e' || *vl_buffer == 'E') {
        number.exponent = true;
        text += *ZRFVgcGetChar();
        if (*vl_buffer != '\0') {
            const char after = *ZRFVgcGetChar();
            text += after;
            if (is_digit(after) || after == '+' || after == '-') {
                int32_t exponent_digits = 0;
                take_digits(exponent_digits);
            }
        }
    }
    // Digits of the exponent are not counted, but zeros are: "0.50" has three digits, two of them
    // in the fraction.
    number.digits = integer_digits + number.fraction_digits;
    return number;
}

// The order of the tests matters where the sets overlap: a character that may start a name is a
// name start even if it is also listed as an operator. The zero byte falls through to kOther.
int32_t char_class(const char *p, std::string_view operators, std::string_view white)
{
    const char c = *p;
    if (has(c, CM_A_NMSTART) || c == '_')
        return kNameStart;
    if (is_digit(c))
        return kDigit;
    if (c != '\0' && operators.find(c) != std::string_view::npos)
        return kOperator;
    if (c != '\0' && white.find(c) != std::string_view::npos)
        return kWhite;
    return kOther;
}

// Returns 0 at the end of the text without moving vl_buffer, so further calls return 0 again.
int32_t next_token(const TokenReaders &readers)
{
    for (;;) {
        if (*vl_buffer == '\0')
            return 0;
        const char c = *ZRFVgcGetChar();
        // The classifier gets the address of a local copy, so it may look at this one character
        // and not at the one after it.
        switch (readers.classify(&c)) {
        case kWhite: continue;
        case kNameStart: return readers.name(c);
        case kDigit: return readers.number(c);
        case kOperator: return readers.punctuation(c);
        default: readers.illegal(c); return 0;
        }
    }
}

// Expects the opening quote to be taken already and appends to the text without clearing it. The
// closing quote, or a refused control character, is consumed as well.
Quoted read_quoted(char quote, bool keep_doubled, bool controls_refused, std::string &text,
                   char *control)
{
    for (;;) {
        const char c = *vl_buffer;
        if (c == '\0')
            return Quoted::unclosed;
        ++vl_buffer;
        if (c == quote) {
            if (*vl_buffer != quote)
                return Quoted::closed;
            ++vl_buffer;
            // The character is added here and once more at the end of the loop, so a doubled quote
            // stays double. Without keep_doubled, it''s in single quotes is read as it's.
            if (keep_doubled)
                text += c;
        } else if (controls_refused && is_control(c)) {
            *control = c;
            return Quoted::control;
        }
        text += c;
    }
}

DB_STATUS to_decimal(const NumberText &number, char decimal_char, DB_DATA_VALUE *value)
{
    std::string counted(2, '\0');
    // The count covers the digits, sign and decimal character, not the two bytes that hold it.
    const auto count = static_cast<uint16_t>(number.text.size());
    std::memcpy(counted.data(), &count, sizeof count);
    counted += number.text;
    DB_DATA_VALUE text{counted.data(), static_cast<int32_t>(counted.size()), DB_LTXT_TYPE, 0};
    value->db_datatype = DB_DEC_TYPE;
    // The precision carries the total digits in its high byte and the fraction digits in the low
    // one: 1.25 gives 3 * 256 + 2 = 770.
    value->db_prec = static_cast<int16_t>(number.digits * 256 + number.fraction_digits);
    value->db_length = number.digits / 2 + 1;
    ADF_CB *cb = FEadfcb();
    const int32_t given = cb->adf_decimal_given;
    const int32_t character = cb->adf_decimal_char;
    // The conversion reads the decimal character from the session, so it is replaced for this one
    // call. Both settings are restored before returning, whether or not the conversion worked.
    cb->adf_decimal_given = 1;
    cb->adf_decimal_char = static_cast<unsigned char>(decimal_char);
    const DB_STATUS status = afe_cvinto(cb, &text, value);
    cb->adf_decimal_given = given;
    cb->adf_decimal_char = character;
    return status;
}

}  // namespace fv

extern "C" {

int32_t ZRFVvinit(FRAME *frame, FLDHEAD *header, FLDTYPEINFO *type)
{
    // The current frame, header and type are updated as far as the arguments are given, even when
    // a later null makes the call return 0 with an empty text to scan.
    if (frame != nullptr) {
        vl_curfrm = frame;
        if (header != nullptr) {
            vl_curhdr = header;
            if (type != nullptr)
                vl_curtype = type;
        }
    }
    if (frame == nullptr || header == nullptr || type == nullptr) {
        vl_buffer = no_text;
        return 0;
    }
    // The check is scanned in place, so its text must stay unchanged until the parse is over.
    vl_buffer = type->flvalstr != nullptr ? type->flvalstr : no_text;
    Lastok = no_text;
    ZRFVflhdr = header;
    ZRFVxref = 0;
    delimited_names = 0;
    return 1;
}

int32_t vl_chtype(const char *p) { return fv::char_class(p, kOperatorChars, " \t\n\r"); }

char *ZRFVgcGetChar(void)
{
    char *at = vl_buffer;
    // At the end of the text the position stays put, so reading on yields the end mark again
    // instead of running past it.
    if (*at != '\0')
        ++vl_buffer;
    return at;
}

int32_t ZRFVvlex(void)
{
    static constexpr fv::TokenReaders kReaders = {vl_chtype, name_token, number_token,
                                                  operator_or_punctuation, report_illegal};
    start();
    // Clears the previous token's text, so that an error in the next one does not quote it.
    Lastok = no_text;
    return fv::next_token(kReaders);
}

int32_t vl_string(void)
{
    std::string text;
    for (;;) {
        const char c = *vl_buffer;
        if (c == '\0')
            report(E_FD2073_STRING_NOT_CLOSED, Lastok);
        ++vl_buffer;
        if (c == '"')
            break;
        if (c == '\\') {
            const char next = *vl_buffer;
            if (next == '\0')
                report(E_FD2073_STRING_NOT_CLOSED, Lastok);
            ++vl_buffer;
            // A backslash disappears only before a double quote. In other pairs both characters
            // are kept for the pattern encoding below: a\"b\* becomes a"b\*.
            if (next != '"')
                text += c;
            text += next;
            continue;
        }
        // Tabs and line ends may stand in a double-quoted string, unlike in a single-quoted one,
        // where read_quoted refuses any control character.
        if (is_control(c) && c != '\t' && c != '\r' && c != '\n')
            report_illegal(c);
        text += c;
    }
    if (text.size() > VL_STRING_MAX)
        report(E_FD2073_STRING_NOT_CLOSED, Lastok);
    return vl_strcnv(text.data(), static_cast<int32_t>(text.size()), 0);
}

int32_t vl_vchstr(void)
{
    std::string text;
    char control = '\0';
    const fv::Quoted end = fv::read_quoted('\'', false, true, text, &control);
    if (end == fv::Quoted::control)
        report_illegal(control);
    if (end == fv::Quoted::unclosed || text.size() > VL_STRING_MAX)
        report(E_FD2073_STRING_NOT_CLOSED, Lastok);
    return vl_strcnv(text.data(), static_cast<int32_t>(text.size()), 1);
}

char *vl_delim(void)
{
    std::string text;
    char control = '\0';
    if (fv::read_quoted('"', true, false, text, &control) != fv::Quoted::closed)
        report(E_FD2073_STRING_NOT_CLOSED, Lastok);
    // The quotes are put back and doubled ones were kept, so the name stays in its delimited form
    // and the limit counts them: "a""b" has six characters.
    text = '"' + text + '"';
    if (text.size() > VL_DELIMITED_MAX)
        report(E_FD2073_STRING_NOT_CLOSED, Lastok);
    return fv::copy_text(text.data(), text.size(), "vl_delim");
}

int32_t vl_strcnv(const char *text, int32_t length, int32_t single)
{
    unsigned char *counted = counted_copy(text, length);
    // Double-quoted text has its pattern characters encoded in the counted block, which becomes
    // the token's value. Lastok is copied from the original text, so messages show what the user
    // wrote.
    if (single == 0) {
        DB_DATA_VALUE value{counted, length + 2, DB_TXT_TYPE, 0};
        int32_t found = 0;
        if (ZRAFpmEncode(&value, vl_syntax == 0 ? 1 : 0, &found) != E_DB_OK) {
            Lastok = fv::copy_text(text, static_cast<std::size_t>(length), "vl_strcnv");
            fv::par_error("SCANNER", E_VL000B_PATTERN_FAILED, {Lastok});
        }
    }
    Lastok = fv::copy_text(text, static_cast<std::size_t>(length), "vl_strcnv");
    ZRFVvlval.string = counted;
    return single != 0 ? TK_VCHCONST : TK_SCONST;
}

void ZRFVndNegateDecimal(DB_DATA_VALUE *value, int32_t from_check)
{
    start();
    fv::NumberText negated;
    // Uses the text of the last decimal constant scanned, so this must run before another one
    // replaces it.
    negated.text = std::string("-") + ZRFVfloat_str;
    // Takes apart what to_decimal packed: 770 gives 3 digits and 2 in the fraction. The minus sign
    // is not counted as a digit.
    negated.digits = value->db_prec / 256;
    negated.fraction_digits = value->db_prec % 256;
    // Text that does not come from a check is converted with a period, whatever decimal character
    // the session uses, and has its own error.
    if (from_check == 0) {
        if (fv::to_decimal(negated, '.', value) != E_DB_OK)
            ZRFVdeErr(E_FD2081_FORMULA_NUMBER, 1, Lastok);
        return;
    }
    if (fv::to_decimal(negated, decimal_char, value) != E_DB_OK)
        report(E_FD2070_BAD_NUMBER, Lastok);
}

// Takes effect at the next double quote scanned; a token already handed to the parser is not read
// again. ZRFVvinit switches it off for each new check.
void ZRFVsdsScanDelimString(int32_t on) { delimited_names = on; }

}  // extern "C"
