// Type descriptions, export types, table-id codes, hexadecimal forms, null
// replacement, permission texts, blank handling and the long-object key of a
// value: the routines behind the facility's descriptive and utility
// functions.
#include <array>
#include <cstring>
#include <string>

#include "adf_errors.h"
#include "adf_routines.h"
#include "services/dispatch.h"
#include "portlayer/cm.h"
#include "portlayer/cv.h"
#include "portlayer/st.h"
#include "types/strings/string_helpers.h"
#include "types/type_helpers.h"
#include "value_access.h"

namespace {

using adf::strings::integer_argument;
using adf::strings::integer_result;
using adf::strings::kMostText;
using adf::strings::Layout;
using adf::strings::layout_of;

// Room for the longest string and a few bytes of slack.
constexpr int32_t kWorkBytes = kMostText + 8;
// Upper bound of the table index that visible_entry accepts; an index outside 1 to 383 counts as
// no datatype.
constexpr int kLastIndex = 383;
// The position of a letter is the value of its four bits, a = 0 to p = 15. adu_tb2di indexes this
// string and adu_di2tb searches it, so a change to the order alters both directions and the
// meaning of codes already written out.
constexpr char kCodeLetters[] = "abcdefghijklmnop";

// The visible entry of a datatype id, or null.
const ADI_DT_ENTRY *visible_entry(DB_DT_ID id)
{
    // The index is checked before the lookup, because the id may come straight from a user's
    // integer operand. A hidden type is treated like an unknown one: adu_typename then answers
    // blanks, and exported returns its pair unchanged.
    const int index = adf::dt_index(id);
    if (index < 1 || index > kLastIndex)
        return nullptr;
    const ADI_DT_ENTRY *entry = adf::find_datatype(id);
    return entry != nullptr && (entry->adi_dtstat_bits & AD_VISIBLE) ? entry : nullptr;
}

// Marks a nullable value not null; a value that is not nullable is left.
void set_not_null(const DB_DATA_VALUE &dv)
{
    // A negative datatype id marks a nullable value. The length test keeps a value of no bytes,
    // which has no room for a null byte, from being written to.
    if (dv.db_datatype < 0 && dv.db_length > 0)
        adf::null_byte(dv) = 0;
}

// Export type or length of (id, length): the front end's form for the types
// that a front end may need converted, the pair unchanged otherwise.
DB_STATUS exported(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second, DB_DATA_VALUE *result,
                   bool want_type)
{
    // Both operands are read before anything is decided, so a bad length is reported even when
    // only the type is wanted.
    int32_t id = 0;
    int32_t length = 0;
    if (DB_STATUS status = integer_argument(cb, *first, &id); status != E_DB_OK)
        return status;
    if (DB_STATUS status = integer_argument(cb, *second, &length); status != E_DB_OK)
        return status;
    // The fallback answer is the operand itself, which covers unknown, hidden and never-converted
    // types without an error.
    int32_t answer = want_type ? id : length;
    const auto type = static_cast<DB_DT_ID>(id);
    const ADI_DT_ENTRY *entry = visible_entry(type);
    // Decimal stays out because adc_dbtoev can refuse it for a front end without decimal support,
    // while this function still has to answer: (10, 6) gives type 10. The pair carries no
    // precision to pass on either.
    if (entry != nullptr && (entry->adi_dtstat_bits & AD_CONVERT_CHECK) &&
        adf::dt_index(type) != DB_DEC_TYPE) {
        // Only a description is converted, so the data pointer is null and the precision 0. For
        // (23, 10) without byte support the external form is type 20, length 10.
        DB_DATA_VALUE internal{nullptr, length, type, 0};
        DB_DATA_VALUE external{};
        if (DB_STATUS status = adc_dbtoev(cb, &internal, &external); status != E_DB_OK)
            return status;
        answer = want_type ? external.db_datatype : external.db_length;
    }
    return integer_result(cb, *result, answer);
}

// The character types blank handling takes: c and char whole, text,
// varchar and longtext by their count.
bool blank_type(DB_DT_ID type)
{
    // Only base ids are listed, so a nullable id, being negative, is refused; callers pass values
    // with the null byte already taken off.
    return type == DB_CHR_TYPE || type == DB_CHA_TYPE || type == DB_TXT_TYPE ||
           type == DB_VCH_TYPE || type == DB_LTXT_TYPE;
}

// The text of a blank-handling source and the room of its result; 0x25001
// for a type blank handling does not take, 0x21014 for a text or a room
// beyond the longest string.
struct BlankOperands {
    // This is the address that adu_lenaddr hands back, not a copy made here, so the source value
    // must outlive the operands.
    const char *text;
    int32_t count;
    int32_t room;
};

// Shared entry check of adu_pad, adu_squeezewhite and adu_trim. It writes nothing to the result,
// and the operands are complete only when it returns E_DB_OK.
DB_STATUS blank_operands(ADF_CB *cb, DB_DATA_VALUE *dv, const DB_DATA_VALUE &result,
                         BlankOperands *operands)
{
    const char **text = &operands->text;
    int32_t *count = &operands->count;
    int32_t *room = &operands->room;
    if (!blank_type(dv->db_datatype) || !blank_type(result.db_datatype))
        return adf::strings::not_a_string(cb);
    *room = layout_of(result.db_datatype) == Layout::Fixed ? result.db_length
                                                          : result.db_length - 2;
    // A counted result needs two bytes for its count. A varchar of 7 bytes has room for 5
    // characters; one of 1 byte comes out at -1 and is refused.
    if (*room < 0)
        return adf::internal_error(cb);
    char *address = nullptr;
    if (DB_STATUS status = adu_lenaddr(cb, dv, count, &address); status != E_DB_OK)
        return status;
    // This limit is what makes the callers' fixed work buffers large enough: padding writes room
    // bytes and squeezing at most count bytes, and neither can now exceed kMostText.
    if (*count > kMostText || *room > kMostText)
        return adu_error(cb, E_AD1014_BAD_VALUE, 0);
    *text = address;
    return E_DB_OK;
}

// White space for squeezing includes the zero byte, so x, zero, y becomes "x y". Trimming does not
// use this test and removes blanks only.
bool is_white(unsigned char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f' || ch == '\0';
}

// One row of the permission table. Rows are searched from the top, so the order decides which name
// a mask with several bits gets, and a row whose bit is 0 can never match.
struct Permission {
    const char *name;
    int32_t bit;
};
// Kind 1 (tables) searches the first five rows, kind 0 all twelve.
constexpr std::array<Permission, 12> kPermissions{{
    {"SELECT", 0x1},
    {"UPDATE", 0x2},
    {"DELETE", 0x4},
    {"INSERT", 0x8},
    {"REFERENCES", 0x4000},
    {"OTHER", 0},
    {"COPY_FROM", 0x10000000},
    {"COPY_INTO", 0x8000000},
    {"EXECUTE", 0x40},
    {"REGISTER_EVENT", 0x100},
    {"RAISE_EVENT", 0x200},
    {"OTHER", 0},
}};
// Not a permission of its own: no table row has this bit. It only adds the suffix, and only for
// kind 0.
constexpr int32_t kGrantOption = 0x2000;
constexpr char kWithGrantOption[] = " WITH GRANT OPTION";
// Smallest result accepted. The longest answer, REGISTER_EVENT with the grant suffix, takes 14 +
// 18 = 32 bytes, so the unchecked copy in adu_perm_type always fits.
constexpr int32_t kPermissionResult = 64;

}  // namespace

extern "C" {

// Writes a blank-padded name over the full length of the result, with no count in front. An id
// without a visible datatype gives all blanks and still succeeds.
DB_STATUS adu_typename(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    int32_t id = 0;
    if (DB_STATUS status = integer_argument(cb, *dv, &id); status != E_DB_OK)
        return status;
    auto *target = static_cast<char *>(result->db_data);
    // Narrowing to 16 bits drops the upper half of the integer, so 0x1001E is looked up as 0x1E,
    // the same type as 30.
    const ADI_DT_ENTRY *entry = visible_entry(static_cast<DB_DT_ID>(static_cast<int16_t>(id)));
    const auto length = static_cast<size_t>(result->db_length);
    if (entry != nullptr)
        ZRSTmove(entry->adi_dtname, ' ', length, target);
    else
        std::memset(target, ' ', length);
    return E_DB_OK;
}

// Builds the description from left to right: the nullable prefix, the type name, then a length
// glued on, a parameter in parentheses, or nothing, as the datatype's entry says. An i2 reads
// integer2, a date just date.
DB_STATUS adu_dvdsc(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    const ADI_DT_ENTRY *entry = adf::find_datatype(dv->db_datatype);
    if (entry == nullptr)
        return adf::unknown_datatype(cb);
    std::string text;
    int32_t length = dv->db_length;
    if (dv->db_datatype < 0) {
        // The null byte is part of db_length but not of the declared size, so it must come off
        // before the length is used as a suffix.
        --length;
        text = "nullable ";
    }
    text += entry->adi_dtname;
    char digits[16];
    if (entry->adi_dtsuffix == 1) {
        CVna(length, digits);
        text += digits;
    } else if (entry->adi_dtparams == 1 || (entry->adi_dtstat_bits & AD_USER_DEFINED)) {
        if (adf::dt_index(dv->db_datatype) == DB_DEC_TYPE) {
            // Precision is in the high byte and scale in the low one: 10 * 256 + 2 = 2562 gives
            // 2562 / 256 = 10 and 2562 % 256 = 2, written as (10, 2).
            CVna(dv->db_prec / 256, digits);
            text += "(" + std::string(digits) + ", ";
            CVna(dv->db_prec % 256, digits);
            text += std::string(digits) + ")";
        } else {
            DB_DATA_VALUE user{};
            // adc_lenchk turns the stored length into the one a user declares, 22 bytes of varchar
            // into 20. It gets the original descriptor, null byte included, and not the local
            // length reduced above.
            if (adc_lenchk(cb, 0, dv, &user) != E_DB_OK)
                return adf::internal_error(cb);
            CVna(user.db_length, digits);
            text += "(" + std::string(digits) + ")";
        }
    }
    // Narrowing happens on a copy, so the caller's descriptor keeps its nullable type and full
    // length.
    DB_DATA_VALUE target = *result;
    if (result->db_datatype < 0) {
        if (result->db_length < 1)
            return adf::internal_error(cb);
        // The mark has to be cleared through the original descriptor, since the base view taken
        // next no longer covers the null byte.
        set_not_null(*result);
        target = adf::base_view(*result);
    }
    return adu_movestring(cb, text.data(), static_cast<int32_t>(text.size()), &target);
}

DB_STATUS adu_exttype(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                      DB_DATA_VALUE *result)
{
    return exported(cb, first, second, result, true);
}

DB_STATUS adu_extlength(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                        DB_DATA_VALUE *result)
{
    return exported(cb, first, second, result, false);
}

DB_STATUS adu_userlen(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                      DB_DATA_VALUE *result)
{
    int32_t id = 0;
    int32_t encoded = 0;
    if (DB_STATUS status = integer_argument(cb, *first, &id); status != E_DB_OK)
        return status;
    if (DB_STATUS status = integer_argument(cb, *second, &encoded); status != E_DB_OK)
        return status;
    const auto type = static_cast<DB_DT_ID>(id);
    // Takes apart length * 65536 + precision: 6 * 65536 + 0x0A02 gives length 6 and precision word
    // 0x0A02. There is no value behind this descriptor, so its data pointer is null.
    DB_DATA_VALUE internal{nullptr, encoded / 65536, type, static_cast<int16_t>(encoded % 65536)};
    DB_DATA_VALUE user{};
    if (DB_STATUS status = adc_lenchk(cb, 0, &internal, &user); status != E_DB_OK)
        return status;
    // The size a user declares for a decimal is its number of digits, not its bytes, so it comes
    // from the high byte of the precision; 0x0A02 gives 10.
    const bool decimal = adf::dt_index(type) == DB_DEC_TYPE;
    return integer_result(cb, *result, decimal ? user.db_prec / 256 : user.db_length);
}

DB_STATUS adu_tb2di(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second, DB_DATA_VALUE *result)
{
    // Ids are compared exactly, so nullable integers are refused along with other types.
    if (first->db_datatype != DB_INT_TYPE || second->db_datatype != DB_INT_TYPE)
        return adf::internal_error(cb);
    int32_t base = 0;
    int32_t index = 0;
    if (DB_STATUS status = integer_argument(cb, *first, &base); status != E_DB_OK)
        return status;
    if (DB_STATUS status = integer_argument(cb, *second, &index); status != E_DB_OK)
        return status;
    // A nonzero index id identifies the table by itself and replaces the base id. The unsigned
    // type makes the shifts below work on plain bits for negative ids too.
    const auto value = static_cast<uint32_t>(index != 0 ? index : base);
    char letters[8];
    // Takes four bits at a time from the top, with shifts 28, 24 and so on down to 0. 257 is
    // 0x00000101 and gives aaaaabab.
    for (int i = 0; i < 8; ++i)
        letters[i] = kCodeLetters[value >> (28 - 4 * i) & 0xF];
    return adu_movestring(cb, letters, 8, result);
}

DB_STATUS adu_di2tb(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    if (result->db_datatype != DB_INT_TYPE || result->db_length != 4)
        return adf::internal_error(cb);
    // The zero is stored before the text is examined, so a caller that ignores the error status
    // finds 0 and not an old id.
    adf::store<int32_t>(result->db_data, 0);
    int32_t count = 0;
    char *text = nullptr;
    if (DB_STATUS status = adu_lenaddr(cb, dv, &count, &text); status != E_DB_OK)
        return status;
    // Only blanks beyond the eighth character are dropped. A blank among the first eight stays and
    // fails as a letter, and a shorter text fails on its length.
    while (count > 8 && text[count - 1] == ' ')
        --count;
    uint32_t value = 0;
    bool valid = count == 8;
    for (int32_t i = 0; valid && i < count; ++i) {
        const char *letter = std::strchr(kCodeLetters, text[i]);
        // strchr also finds the string's terminator, so a zero byte in the text would otherwise
        // pass as a seventeenth letter with value 16.
        valid = text[i] != '\0' && letter != nullptr;
        if (valid)
            value = value << 4 | static_cast<uint32_t>(letter - kCodeLetters);
    }
    if (!valid)
        return adu_error(cb, E_AD5005_BAD_TABLE_ID_TEXT, 2, count, text);
    // Eight letters of four bits fill exactly 32 bits, so no overflow test is needed; pppppppp
    // comes back as -1.
    adf::store<int32_t>(result->db_data, static_cast<int32_t>(value));
    return E_DB_OK;
}

DB_STATUS adu_hex(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    // Types outside the list below are shown as they are stored, byte by byte over the full
    // length, so the digits of an integer follow the machine's byte order. String types replace
    // both values with their text and its count.
    int32_t count = dv->db_length;
    const char *source = static_cast<const char *>(dv->db_data);
    switch (dv->db_datatype) {
    case DB_CHR_TYPE:
    case DB_CHA_TYPE:
    case DB_TXT_TYPE:
    case DB_VCH_TYPE:
    case DB_BYTE_TYPE:
    case DB_VBYTE_TYPE:
    case DB_LTXT_TYPE: {
        char *address = nullptr;
        if (DB_STATUS status = adu_lenaddr(cb, dv, &count, &address); status != E_DB_OK)
            return status;
        source = address;
        break;
    }
    default:
        break;
    }
    // The result may be too small for all digits: a 5-byte varchar has 3 bytes of room and
    // receives one whole pair, "41" for "AB".
    return adf::hex_digits(cb, source, count, result);
}

DB_STATUS adu_hxnum(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    // The operand's datatype is not looked at; it must be a counted text, so it needs at least the
    // two count bytes, and the count may not reach beyond the value.
    if (dv->db_length < 2)
        return adf::internal_error(cb);
    const int32_t count = adf::load<uint16_t>(dv->db_data);
    if (count > dv->db_length - 2)
        return adf::internal_error(cb);
    const auto *text = adf::bytes_of(*dv) + 2;
    int32_t i = 0;
    while (i < count && text[i] == ' ')
        ++i;
    uint32_t value = 0;
    // Stops at the first character that is not a hexadecimal digit and leaves it to the checks
    // below to decide whether that is a closing blank or an error. Capitals and small letters
    // weigh the same, so AbC is 0xABC.
    for (; i < count && (CM_AttrTab[text[i]] & CM_A_HEX); ++i) {
        const unsigned char ch = text[i];
        uint32_t digit;
        if (CM_AttrTab[ch] & CM_A_DIGIT)
            digit = ch - '0';
        else if (CM_AttrTab[ch] & CM_A_UPPER)
            digit = ch - 'A' + 10u;
        else
            digit = ch - 'a' + 10u;
        // A ninth significant digit does not fit 32 bits.
        if (value > 0x0FFFFFFFu)
            return adu_error(cb, E_AD5003_BAD_NUMBER_TEXT, 0);
        // The value before this step is at most 0x0FFFFFFF, so it still fits 32 bits afterwards.
        // Leading zeros keep it at 0, which is why more than eight digits can be valid.
        value = value * 16 + digit;
    }
    while (i < count && text[i] == ' ')
        ++i;
    // Anything left after the closing blanks makes the text invalid: "fg" stops at g, "f f" at the
    // second f.
    if (i < count)
        return adu_error(cb, E_AD5003_BAD_NUMBER_TEXT, 0);
    return integer_result(cb, *result, static_cast<int32_t>(value));
}

DB_STATUS adu_ifnull(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                     DB_DATA_VALUE *result)
{
    // The second value is taken without a null test of its own, so the result can still be null
    // when both are.
    DB_DATA_VALUE *chosen = adf_is_null(first) ? second : first;
    // Equal length and precision are taken to mean the same form, and the bytes are copied with
    // the null byte among them. The datatypes are not compared, so the caller must pass operands
    // that already agree in type.
    if (chosen->db_length == result->db_length && chosen->db_prec == result->db_prec) {
        std::memcpy(result->db_data, chosen->db_data, static_cast<size_t>(chosen->db_length));
        return E_DB_OK;
    }
    // The conversion path clears the mark first: a null first value replaced by a plain 5 has to
    // leave a nullable result that is not null.
    set_not_null(*result);
    return adc_cvinto(cb, chosen, result);
}

DB_STATUS adu_iftrue(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                     DB_DATA_VALUE *result)
{
    if (first->db_datatype != DB_INT_TYPE)
        return adu_error(cb, E_AD2080_CONDITION_TYPE, 0);
    // The result must be the nullable form of the second operand's type, because a false condition
    // yields null. Its length equals the second's if that is nullable too, or is one greater to
    // hold the null byte.
    const int base = adf_base_id(second->db_datatype);
    if (result->db_datatype != -base ||
        (result->db_length != second->db_length && result->db_length != second->db_length + 1))
        return adf::internal_error(cb);
    int32_t condition = 0;
    if (DB_STATUS status = integer_argument(cb, *first, &condition); status != E_DB_OK)
        return status;
    if (condition != 0) {
        // Clearing comes before the copy on purpose: if the second value is nullable, its own null
        // byte is copied over the cleared one, so a null stays null.
        set_not_null(*result);
        std::memcpy(result->db_data, second->db_data, static_cast<size_t>(second->db_length));
    } else {
        // Only the null byte is written; the value bytes keep what they held and mean nothing
        // while the mark is set.
        adf::null_byte(*result) = ADF_NVL_BIT;
    }
    return E_DB_OK;
}

DB_STATUS adu_perm_type(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                        DB_DATA_VALUE *result)
{
    if (first->db_datatype != DB_INT_TYPE || second->db_datatype != DB_INT_TYPE ||
        result->db_datatype != DB_CHA_TYPE || result->db_length < kPermissionResult)
        return adf::internal_error(cb);
    int32_t mask = 0;
    int32_t kind = 0;
    if (DB_STATUS status = integer_argument(cb, *first, &mask); status != E_DB_OK)
        return status;
    if (DB_STATUS status = integer_argument(cb, *second, &kind); status != E_DB_OK)
        return status;
    if (kind != 0 && kind != 1)
        return adf::internal_error(cb);
    // Blanks cover the full original length, before db_length is shortened below, so the bytes
    // behind the name are defined as well.
    std::memset(result->db_data, ' ', static_cast<size_t>(result->db_length));
    const size_t rows = kind == 1 ? 5 : kPermissions.size();
    const char *answer = "OTHER";
    for (size_t row = 0; row < rows; ++row) {
        // The first matching row wins: a mask of 0x3 holds both SELECT and UPDATE and answers
        // SELECT. With no match the preset OTHER remains.
        if (mask & kPermissions[row].bit) {
            answer = kPermissions[row].name;
            break;
        }
    }
    std::string text = answer;
    if (kind == 0 && (mask & kGrantOption))
        text += kWithGrantOption;
    std::memcpy(result->db_data, text.data(), text.size());
    result->db_datatype = DB_CHA_TYPE;
    // The descriptor itself is changed: 0x2001 with kind 0 leaves a length of 6 + 18 = 24. A
    // caller that uses the same descriptor again must restore the length first, or the size check
    // above refuses it.
    result->db_length = static_cast<int32_t>(text.size());
    return E_DB_OK;
}

// Fills the result to its full room with blanks behind the text, so a varying result ends up with
// a count equal to its room: "ab" into a 7-byte varchar becomes "ab" and three blanks, count 5.
DB_STATUS adu_pad(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    BlankOperands operands{};
    if (DB_STATUS status = blank_operands(cb, dv, *result, &operands); status != E_DB_OK)
        return status;
    auto [text, count, room] = operands;
    const DB_DT_ID from = dv->db_datatype;
    const DB_DT_ID into = result->db_datatype;
    // A c result from another type, or a text result from anything but c or text, is padded in a
    // work buffer and then stored by adu_movestring. The remaining pairs are written straight into
    // the result.
    if ((into == DB_CHR_TYPE && from != DB_CHR_TYPE) ||
        (into == DB_TXT_TYPE && from != DB_CHR_TYPE && from != DB_TXT_TYPE)) {
        char work[kWorkBytes];
        ZRMEmove(count, text, ' ', room, work);
        return adu_movestring(cb, work, room, result);
    }
    if (layout_of(into) == Layout::Fixed) {
        ZRMEmove(count, text, ' ', room, result->db_data);
    } else {
        ZRMEmove(count, text, ' ', room, adf::bytes_of(*result) + 2);
        // The count is the room, not the source's count, because the padding belongs to the text.
        adf::store<uint16_t>(result->db_data, static_cast<uint16_t>(room));
    }
    return E_DB_OK;
}

// Drops leading white space and turns each later run of it into one blank, working in a buffer and
// storing only at the end. A text of nothing but white space becomes empty.
DB_STATUS adu_squeezewhite(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    BlankOperands operands{};
    if (DB_STATUS status = blank_operands(cb, dv, *result, &operands); status != E_DB_OK)
        return status;
    auto [text, count, room] = operands;
    // Each character put here uses up at least one from the source, so n never exceeds count,
    // which the operand check has limited.
    char work[kWorkBytes];
    int32_t n = 0;
    int32_t i = 0;
    while (i < count && is_white(static_cast<unsigned char>(text[i])))
        ++i;
    while (i < count) {
        if (is_white(static_cast<unsigned char>(text[i]))) {
            work[n++] = ' ';
            while (i < count && is_white(static_cast<unsigned char>(text[i])))
                ++i;
        } else {
            work[n++] = text[i++];
        }
    }
    // The loop leaves at most one blank at the end, so removing one is enough. A fixed result
    // keeps it, as blanks fill out such a value anyway.
    if (layout_of(result->db_datatype) == Layout::Counted && n > 0 && work[n - 1] == ' ')
        --n;
    return adu_movestring(cb, work, n, result);
}

DB_STATUS adu_trim(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    BlankOperands operands{};
    if (DB_STATUS status = blank_operands(cb, dv, *result, &operands); status != E_DB_OK)
        return status;
    auto [text, count, room] = operands;
    // Only blanks are removed, not other white space: "ab", tab, blank keeps the tab. A text of
    // blanks alone ends with count 0.
    while (count > 0 && text[count - 1] == ' ')
        --count;
    return adu_movestring(cb, text, count, result);
}

// Looks only at the datatype and never at the value's bytes. A long-object type fills the result
// with zero bytes, another known type with 0xFF, and an unknown id is an error that leaves the
// result alone.
DB_STATUS adu_lolk(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    const ADI_DT_ENTRY *entry = adf::find_datatype(dv->db_datatype);
    if (entry == nullptr)
        return adf::unknown_datatype(cb);
    const int fill = (entry->adi_dtstat_bits & AD_PERIPHERAL) ? 0x00 : 0xFF;
    std::memset(result->db_data, fill, static_cast<size_t>(result->db_length));
    return E_DB_OK;
}

}  // extern "C"
