// Type texts of the front end: reading a text such as "varchar(20)",
// "decimal(10,2)", "i4", "c12" or "long varchar" into a value's datatype,
// length and precision (afe_tychk and its relatives), and writing a value's
// type back as such a text (afe_tyoutput and its relatives). Names given
// without a length take their defaults from a small sorted table of
// names. Forms, the catalogs and the copy utility describe columns and
// fields this way.
#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include <portlayer/cm.h>
#include <portlayer/cv.h>

#include "adf_errors.h"
#include "adf_tables.h"
#include "base/datatypes/afe_shared.h"
#include "fe_datatypes.h"
#include "fe_session.h"

namespace {

// The defaults of a name given without a length, and the short name that
// replaces it (empty: the name stays). Sorted by name for binary search.
struct TypeName {
    // Matched against lower-case names whose words are joined by one space, as parse builds them.
    std::string_view name;
    // A length as a user would write it; finish later turns it into the internal one.
    int32_t length;
    int16_t precision;
    std::string_view short_name;
};

// Precision 5 and scale 0 go with the length 3 in the decimal rows, the same 5 / 2 + 1 that
// apply_numbers computes.
constexpr int16_t kDecimalDefault = DB_PREC_WORD(5, 0);

// Several names share a short name and differ by length alone: "integer2" becomes "i" with 2,
// "integer4" becomes "i" with 4. A new row must go in at its sorted place, and the array size must
// grow with it.
constexpr std::array<TypeName, 23> kTypeNames = {{
    {"byte", 1, 0, ""},
    {"byte varying", 1, 0, ""},
    {"c", 1, 0, ""},
    {"char", 1, 0, ""},
    {"dec", 3, kDecimalDefault, ""},
    {"decimal", 3, kDecimalDefault, ""},
    {"f4", 4, 0, "f"},
    {"f8", 8, 0, "f"},
    {"float", 8, 0, "f"},
    {"float4", 4, 0, "f"},
    {"float8", 8, 0, "f"},
    {"i1", 1, 0, "i"},
    {"i2", 2, 0, "i"},
    {"i4", 4, 0, "i"},
    {"int", 4, 0, "i"},
    {"integer", 4, 0, "i"},
    {"integer1", 1, 0, "i"},
    {"integer2", 2, 0, "i"},
    {"integer4", 4, 0, "i"},
    {"numeric", 3, kDecimalDefault, ""},
    {"smallint", 2, 0, "i"},
    {"text", 1, 0, ""},
    {"varchar", 1, 0, ""},
}};

// Checked while compiling, so a misplaced row stops the build instead of making some names
// impossible to find.
static_assert(std::is_sorted(kTypeNames.begin(), kTypeNames.end(),
                             [](const TypeName &a, const TypeName &b) { return a.name < b.name; }),
              "the type-name table is searched by binary search");

// The names whose one number in parentheses is a decimal precision.
constexpr std::array<std::string_view, 3> kDecimalNames = {"dec", "decimal", "numeric"};

// Precision and scale are packed as precision * 256 + scale; a scale of 256 would spill into the
// precision.
constexpr int32_t kLargestPrecisionOrScale = 255;
// Bounds the digit buffer in zrafScanNum. Eleven digits can still exceed 32 bits, so CVan's status
// must be tested as well.
constexpr std::size_t kMostDigits = 11;
// Must stay within the array text_of returns, since the search runs over this many characters
// without looking for the end.
constexpr std::size_t kDigitSearch = 24;   // afe_vtychk looks this far for a written length

bool has_class(char c, uint16_t classes)
{
    // The cast keeps bytes above 127 from becoming negative indexes where char is signed.
    return (CM_AttrTab[static_cast<unsigned char>(c)] & classes) != 0;
}
bool is_white(char c) { return has_class(c, CM_A_SPACE); }
bool is_digit(char c) { return has_class(c, CM_A_DIGIT); }
bool starts_name(char c) { return has_class(c, CM_A_NMSTART); }
bool continues_name(char c) { return has_class(c, CM_A_NMSTART | CM_A_NMCHAR); }

const char *skip_white(const char *p)
{
    // Needs no length because it stops at the terminating NUL, which therefore must not be classed
    // as white space.
    while (is_white(*p))
        ++p;
    return p;
}

// A type description's text, ended with a NUL even when it fills its field.
std::array<char, AFE_TYPE_TEXT_SIZE + 1> text_of(const AFE_TYPEDESC &desc)
{
    // One byte more than the field and zeroed, so a text that fills the field is still terminated,
    // and the bytes behind a shorter one are NUL.
    std::array<char, AFE_TYPE_TEXT_SIZE + 1> text{};
    std::memcpy(text.data(), desc.afe_type_text, strnlen(desc.afe_type_text, AFE_TYPE_TEXT_SIZE));
    return text;
}

// Sets length and precision from the numbers in parentheses: a decimal's
// precision (and scale), or a length.
DB_STATUS apply_numbers(ADF_CB *cb, std::string_view name, int32_t first,
                        std::optional<int32_t> second, DB_DATA_VALUE *value)
{
    // A second number makes any name count as a decimal here. Whether the named type can take
    // these values is left to finish.
    const bool decimal = second.has_value() ||
                         std::find(kDecimalNames.begin(), kDecimalNames.end(), name) !=
                             kDecimalNames.end();
    if (!decimal) {
        value->db_length = first;
        return E_DB_OK;
    }
    const int32_t scale = second.value_or(0);
    if (first > kLargestPrecisionOrScale || scale > kLargestPrecisionOrScale)
        return afe_error(cb, E_AF6013_BAD_TYPE_NUMBER, 0);
    // For "decimal(10,2)" the length is 10 / 2 + 1 = 6 and the packed word 10 * 256 + 2 = 2562.
    // Without a scale, "decimal(10)" gives 2560.
    value->db_length = first / 2 + 1;
    value->db_prec = static_cast<int16_t>(first * 256 + scale);
    return E_DB_OK;
}

// What parsing found beyond the name, length and precision.
struct Parsed {
    bool parenthesized = false;   // a length or precision was written in parentheses
};

// Splits a text into a lower-case name and its numbers. The name buffer needs AFE_MAXNAME bytes.
// Only length and precision are set in value; the datatype is left to the callers, since the name
// has not yet been looked up.
DB_STATUS parse(ADF_CB *cb, const char *text, char *name, DB_DATA_VALUE *value, Parsed &parsed)
{
    const char *p = skip_white(text);
    std::string words;
    // Words are joined by one space however many separate them: "LONG   VarChar" becomes "long
    // varchar", the form in which names are looked up.
    while (starts_name(*p)) {
        if (!words.empty())
            words += ' ';
        // Start characters also count as continuing ones, so each pass takes at least one
        // character and the outer loop moves on.
        while (continues_name(*p))
            words += *p++;
        p = skip_white(p);
    }
    // No datatype has a longer name; it is unknown without being copied.
    if (words.size() >= AFE_MAXNAME)
        return adu_error(cb, E_AD2003_BAD_DTNAME, 0);
    std::memcpy(name, words.c_str(), words.size() + 1);
    CVlower(name);
    // Cleared so that nothing the caller left in value is taken for a written length or precision.
    value->db_length = 0;
    value->db_prec = 0;

    // Defaults and short names apply only to a bare name. With parentheses the name stays as
    // written: "integer(2)" keeps "integer" and takes the length 2.
    if (*p == '\0')
        return zrafTypeHack(cb, name, value);
    if (*p != '(')
        return afe_error(cb, E_AF6012_BAD_TYPE_TEXT, 0);
    ++p;
    int32_t first = 0;
    // Skips white space on both sides of the number, so "( 10 , 2 )" reads like "(10,2)" and the
    // next character can be tested directly.
    if (zrafScanNum(&p, &first) != 0)
        return afe_error(cb, E_AF6013_BAD_TYPE_NUMBER, 0);
    std::optional<int32_t> second;
    if (*p == ',') {
        ++p;
        int32_t scale = 0;
        if (zrafScanNum(&p, &scale) != 0)
            return afe_error(cb, E_AF6013_BAD_TYPE_NUMBER, 0);
        second = scale;
    }
    if (*p != ')')
        return afe_error(cb, E_AF600F_NO_CLOSING_PAREN, 0);
    // White space may follow the closing parenthesis; anything else rejects the whole text.
    if (*skip_white(p + 1) != '\0')
        return afe_error(cb, E_AF6010_TEXT_AFTER_PAREN, 0);
    parsed.parenthesized = true;
    return apply_numbers(cb, name, first, second, value);
}

// The value proper takes the facility's internal length for the user
// length it holds; the nullable form adds the null byte.
DB_STATUS finish(ADF_CB *cb, const char *name, int32_t nullability, DB_DATA_VALUE *value)
{
    DB_DT_ID id = DB_NODT;
    // This is where an unknown name is found out; parse and zrafTypeHack let it through.
    DB_STATUS status = adi_tyid(cb, name, &id);
    if (status != E_DB_OK)
        return status;
    DB_DATA_VALUE user{nullptr, value->db_length, id, value->db_prec};
    DB_DATA_VALUE internal{};
    // Only a failure stops here. A warning still fills in value and is returned at the end, so
    // callers should not take every status other than E_DB_OK to mean that nothing was set.
    status = adc_lenchk(cb, 1, &user, &internal);
    if (DB_FAILURE_MACRO(status))
        return status;
    value->db_datatype = id;
    value->db_length = internal.db_length;
    value->db_prec = internal.db_prec;
    // The null byte is added after the length check, which saw the plain type: an internal length
    // of 22 becomes 23 and the id turns negative.
    if (nullability == AFE_NULLABLE) {
        value->db_datatype = static_cast<DB_DT_ID>(-id);
        value->db_length += 1;
    }
    return status;
}

// A number written as a text of its own: white space around it only.
bool scan_whole(const char *text, int32_t *number)
{
    const char *p = text;
    return zrafScanNum(&p, number) == 0 && *p == '\0';
}

// A null pointer, an empty text and a blank one all count as not given.
bool is_given(const char *text) { return text != nullptr && *skip_white(text) != '\0'; }

void write_text(AFE_TYPEDESC *desc, const DB_DATA_VALUE &value, const char *format, ...)
    __attribute__((format(printf, 3, 4)));

// Writes the text, cut to fit its field and terminated, and takes the nullability from the sign of
// the value's datatype.
void write_text(AFE_TYPEDESC *desc, const DB_DATA_VALUE &value, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    std::vsnprintf(desc->afe_type_text, sizeof desc->afe_type_text, format, args);
    va_end(args);
    desc->afe_nullability = value.db_datatype < 0 ? AFE_NULLABLE : AFE_NOT_NULLABLE;
}

// The types whose length a front-end variable leaves open.
bool takes_open_length(int32_t type)
{
    return type == DB_TXT_TYPE || type == DB_VCH_TYPE || type == DB_CHR_TYPE ||
           type == DB_CHA_TYPE || type == DB_DEC_TYPE;
}

}  // namespace

// Reads an unsigned number and moves the cursor past it and the white space around it. On failure
// the cursor is left where the digits stopped.
extern "C" int32_t zrafScanNum(const char **cursor, int32_t *number)
{
    const char *p = skip_white(*cursor);
    // Zeroed with room for one more than the most digits, so CVan gets a terminated string.
    std::array<char, kMostDigits + 1> digits{};
    std::size_t count = 0;
    for (; is_digit(*p); ++p) {
        // Reached at a twelfth digit; the number is refused before it could overrun the buffer.
        if (count == kMostDigits) {
            *cursor = p;
            return CV_SYNTAX;
        }
        digits[count++] = *p;
    }
    *cursor = p;
    if (const int32_t status = CVan(digits.data(), number); status != 0)
        return status;
    *cursor = skip_white(p);
    return 0;
}

// Works in place on a writable, lower-case name. A name it does not know is no error: it keeps its
// text and the length and precision already in value.
extern "C" DB_STATUS zrafTypeHack(ADF_CB *cb, char *name, DB_DATA_VALUE *value)
{
    const std::string_view n = name;
    // "c12" is split into the name "c" and the length 12. A bare "c" is too short for this branch
    // and takes its default from the table.
    if (n.size() > 1 && n[0] == 'c') {
        if (std::all_of(n.begin() + 1, n.end(), is_digit)) {
            int32_t length = 0;
            if (CVan(name + 1, &length) != 0)
                return afe_error(cb, E_AF6013_BAD_TYPE_NUMBER, 0);
            value->db_length = length;
            name[1] = '\0';
            return E_DB_OK;
        }
        // "char" is the one longer table name that starts with c, so other such names can skip the
        // search.
        if (n[1] != 'h')
            return E_DB_OK;
    }
    const auto *hit = std::lower_bound(kTypeNames.begin(), kTypeNames.end(), n,
                                       [](const TypeName &row, std::string_view wanted) {
                                           return row.name < wanted;
                                       });
    // lower_bound gives the first row not less than the name, which may be a different name, so
    // equality must be tested.
    if (hit == kTypeNames.end() || hit->name != n)
        return E_DB_OK;
    value->db_length = hit->length;
    value->db_prec = hit->precision;
    if (!hit->short_name.empty()) {
        // Never longer than the name it replaces.
        std::memcpy(name, hit->short_name.data(), hit->short_name.size());
        // Ends the shortened name: "float8" becomes "f", while the 8 lives on in the length. From
        // here on n no longer matches the buffer it views.
        name[hit->short_name.size()] = '\0';
    }
    return E_DB_OK;
}

// A null text is read as an empty one, which succeeds with an empty name and zero length and
// precision. The name is not checked against the facility's types.
extern "C" DB_STATUS zrafParseType(ADF_CB *cb, const char *text, char *name, DB_DATA_VALUE *value)
{
    Parsed parsed;
    return parse(cb, text != nullptr ? text : "", name, value, parsed);
}

// For "i4", parse leaves the name "i" with length 4, and finish looks up "i" and sets the
// datatype. Length and precision in value may already have changed when an error is returned.
extern "C" DB_STATUS afe_tychk(ADF_CB *cb, const AFE_TYPEDESC *desc, DB_DATA_VALUE *value)
{
    if (desc == nullptr || value == nullptr)
        return adu_error(cb, E_AD9999_INTERNAL_ERROR, 0);
    const auto text = text_of(*desc);
    std::array<char, AFE_MAXNAME> name{};
    Parsed parsed;
    const DB_STATUS status = parse(cb, text.data(), name.data(), value, parsed);
    if (status != E_DB_OK)
        return status;
    return finish(cb, name.data(), desc->afe_nullability, value);
}

// Takes the length and scale as texts of their own, so the type text must be a bare name. It is
// lowered but not parsed, and parentheses in it would count as part of the name.
extern "C" DB_STATUS afe_ctychk(ADF_CB *cb, const AFE_TYPEDESC *desc, const char *length_text,
                                const char *scale_text, DB_DATA_VALUE *value)
{
    if (desc == nullptr || value == nullptr)
        return adu_error(cb, E_AD9999_INTERNAL_ERROR, 0);
    const std::size_t size = strnlen(desc->afe_type_text, AFE_TYPE_TEXT_SIZE);
    // Refusing a name of AFE_MAXNAME characters or more keeps the last byte of the zeroed buffer
    // as the terminator.
    if (size >= AFE_MAXNAME)
        return adu_error(cb, E_AD2003_BAD_DTNAME, 0);
    std::array<char, AFE_MAXNAME> name{};
    std::memcpy(name.data(), desc->afe_type_text, size);
    CVlower(name.data());
    value->db_length = 0;
    value->db_prec = 0;

    DB_STATUS status = E_DB_OK;
    if (!is_given(length_text)) {
        // A scale means nothing without a precision, so it is refused when the length is left out.
        if (is_given(scale_text))
            return afe_error(cb, E_AF6013_BAD_TYPE_NUMBER, 0);
        status = zrafTypeHack(cb, name.data(), value);
    } else {
        int32_t length = 0;
        int32_t scale = 0;
        if (!scan_whole(length_text, &length) ||
            (is_given(scale_text) && !scan_whole(scale_text, &scale)))
            return afe_error(cb, E_AF6013_BAD_TYPE_NUMBER, 0);
        // Passing no second number, rather than 0, matters: any second number, even 0, would make
        // a "char" be treated as a decimal.
        status = apply_numbers(cb, name.data(), length,
                               is_given(scale_text) ? std::optional<int32_t>(scale) : std::nullopt,
                               value);
    }
    if (status != E_DB_OK)
        return status;
    return finish(cb, name.data(), desc->afe_nullability, value);
}

// Checks the type of a front-end variable. Types with an open length come back with length 0; the
// others are finished just as in afe_tychk.
extern "C" DB_STATUS afe_vtychk(ADF_CB *cb, const AFE_TYPEDESC *desc, DB_DATA_VALUE *value)
{
    if (desc == nullptr || value == nullptr)
        return adu_error(cb, E_AD9999_INTERNAL_ERROR, 0);
    const auto text = text_of(*desc);
    std::array<char, AFE_MAXNAME> name{};
    Parsed parsed;
    DB_STATUS status = parse(cb, text.data(), name.data(), value, parsed);
    if (status != E_DB_OK)
        return status;
    DB_DT_ID id = DB_NODT;
    status = adi_tyid(cb, name.data(), &id);
    if (status != E_DB_OK)
        return status;
    const DB_DATA_VALUE typed{nullptr, 0, id, 0};
    if (ZRAFfedatatype(&typed) == 0)
        return 1;
    if (!takes_open_length(id))
        return finish(cb, name.data(), desc->afe_nullability, value);

    // Digits are sought in the original text because zrafTypeHack has already cut "c12" down to
    // "c". Parentheses are refused except for a decimal, whose numbers are accepted but then
    // dropped.
    if (parsed.parenthesized ? id != DB_DEC_TYPE
                             : std::any_of(text.begin(), text.begin() + kDigitSearch, is_digit))
        return E_AF601F_LENGTH_NOT_ALLOWED;
    // Nullability shows only in the sign here. Unlike in finish, no null byte is added, so the
    // open length stays 0.
    value->db_datatype = desc->afe_nullability == AFE_NULLABLE ? static_cast<DB_DT_ID>(-id) : id;
    value->db_length = 0;
    value->db_prec = 0;
    return E_DB_OK;
}

extern "C" DB_STATUS afe_tyoutput(ADF_CB *cb, const DB_DATA_VALUE *value, AFE_TYPEDESC *desc)
{
    if (value == nullptr || desc == nullptr)
        return adu_error(cb, E_AD9999_INTERNAL_ERROR, 0);
    std::array<char, ADI_MAXNAME> name{};
    DB_STATUS status = adi_tyname(cb, value->db_datatype, name.data());
    if (status != E_DB_OK)
        return status;
    DB_DATA_VALUE internal = *value;
    DB_DATA_VALUE user{};
    // The 0 asks for the opposite direction to the call in finish: from the stored length to the
    // one a user would write.
    status = adc_lenchk(cb, 0, &internal, &user);
    if (DB_FAILURE_MACRO(status))
        return status;

    switch (adf_base_id(value->db_datatype)) {
    // Precision and scale are unpacked from the value's own word: 2562 is written as (10,2).
    case DB_DEC_TYPE:
        write_text(desc, *value, "%s(%d,%d)", name.data(), DB_PREC_TO_PREC(value->db_prec),
                   DB_PREC_TO_SCALE(value->db_prec));
        break;
    case DB_INT_TYPE:
        write_text(desc, *value, "i%d", user.db_length);
        break;
    case DB_FLT_TYPE:
        write_text(desc, *value, "f%d", user.db_length);
        break;
    // Written without parentheses, as "c12", a form zrafTypeHack can read back.
    case DB_CHR_TYPE:
        write_text(desc, *value, "%s%d", name.data(), user.db_length);
        break;
    default:
        // A type without a user length is written as its name alone, so no "(0)" appears.
        if (user.db_length == 0)
            write_text(desc, *value, "%s", name.data());
        else
            write_text(desc, *value, "%s(%d)", name.data(), user.db_length);
        break;
    }
    return status;
}

// Describes a variable's type: numbers keep their size, as in "i4", while other types are written
// without a length. ZRAFfifConv uses this text as an operator name.
extern "C" DB_STATUS afe_vtyoutput(ADF_CB *cb, const DB_DATA_VALUE *value, AFE_TYPEDESC *desc)
{
    if (value == nullptr || desc == nullptr)
        return adu_error(cb, E_AD9999_INTERNAL_ERROR, 0);
    const int32_t type = adf_base_id(value->db_datatype);
    if (type == DB_INT_TYPE || type == DB_FLT_TYPE) {
        write_text(desc, *value, "%c%d", type == DB_INT_TYPE ? 'i' : 'f',
                   afe::base_view(*value).db_length);
        return E_DB_OK;
    }
    std::array<char, ADI_MAXNAME> name{};
    const DB_STATUS status = adi_tyname(cb, value->db_datatype, name.data());
    if (status == E_DB_OK)
        write_text(desc, *value, "%s", name.data());
    return status;
}

// Returns 0 when the type has been mapped and a nonzero value otherwise. The number cases write
// only the text and leave afe_nullability as it was, while the date and string cases set both
// through afe_tyoutput.
extern "C" int32_t ZRAFgtm_gtwTypeMap(const DB_DATA_VALUE *value, AFE_TYPEDESC *desc)
{
    if (value == nullptr || desc == nullptr)
        return 1;
    const int32_t length = afe::base_view(*value).db_length;
    const auto put = [desc](const char *text) {
        std::snprintf(desc->afe_type_text, sizeof desc->afe_type_text, "%s", text);
    };
    switch (adf_base_id(value->db_datatype)) {
    case DB_INT_TYPE:
        // Uses the length without the null byte, so a nullable 2-byte integer still maps to
        // "smallint". A 1-byte integer is not mapped.
        if (length == 4 || length == 2) {
            put(length == 4 ? "integer" : "smallint");
            return 0;
        }
        return 1;
    case DB_FLT_TYPE:
        put(length == 8 ? "float" : "float4");
        return length == 8 ? 0 : 1;
    case DB_DTE_TYPE:
    case DB_CHA_TYPE:
    case DB_VCH_TYPE: {
        ADF_CB *cb = FEadfcb();
        return cb != nullptr ? afe_tyoutput(cb, value, desc) : 1;
    }
    default:
        return 1;
    }
}
