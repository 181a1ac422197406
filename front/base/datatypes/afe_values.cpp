// Small value routines of the front end's datatype layer: checking a
// decimal literal, trimming a fixed string's blanks, the session's null
// string, alignment padding in row buffers, and placing text into a varchar
// value with or without a strict length check.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <portlayer/cm.h>

#include "adf_errors.h"
#include "base/datatypes/afe_shared.h"
#include "fe_datatypes.h"

namespace {

// Validates and measures text, and fills counted text values in place. The two routines that fill
// values, afe_vchconst and afe_dpvalue, take the value proper from afe::base_view, write
// characters behind a count of kCountBytes and store that count last. afe_vchconst leaves the
// copying to afe_sqltrans, whose room argument goes in as capacity and comes back as bytes
// written. afe_nullstring leaves a pointer and length in the session block, which afe_dpvalue
// reads when its value is null.
constexpr int32_t kAlignment = 4;

bool has_class(char c, uint16_t classes)
{
    // Without the cast, a char above 127 could be negative where char is signed and index before
    // the table.
    return (CM_AttrTab[static_cast<unsigned char>(c)] & classes) != 0;
}

const char *skip_white(const char *p)
{
    // There is no length to stop this loop, so it relies on NUL not being of the space class.
    while (has_class(*p, CM_A_SPACE))
        ++p;
    return p;
}

// Moves past digits; returns how many there were.
std::size_t skip_digits(const char *&p)
{
    const char *start = p;
    while (has_class(*p, CM_A_DIGIT))
        ++p;
    return static_cast<std::size_t>(p - start);
}

// Static because adf_nullstr goes on pointing here after afe_nullstring returns.
char empty_null_string[1] = "";

}  // namespace

// Returns 0 for a valid literal and 1 otherwise. With '.' as decimal character, " -12.50 " gives
// precision 4, scale 2 and length 3. Leading zeros count as digits, so "007" has precision 3.
extern "C" int32_t afe_dec_info(const char *text, char decimal_char, int32_t *length,
                                int32_t *precision, int32_t *scale)
{
    // Results the caller did not ask for land in these spare slots, so the code below can write
    // all three unconditionally.
    int32_t unused[3];
    int32_t &len = length != nullptr ? *length : unused[0];
    int32_t &prec = precision != nullptr ? *precision : unused[1];
    int32_t &sc = scale != nullptr ? *scale : unused[2];
    len = prec = sc = 0;
    if (text == nullptr)
        return 1;
    const char *p = skip_white(text);
    if (*p == '+' || *p == '-')
        ++p;
    std::size_t digits = skip_digits(p);
    std::size_t fraction = 0;
    // A NUL decimal character must not match, or the end of the text would be taken for the point
    // and p would step past it.
    if (decimal_char != '\0' && *p == decimal_char) {
        ++p;
        fraction = skip_digits(p);
        digits += fraction;
    }
    // Only blanks may follow the number. "5." and ".5" pass, but a sign or point alone has no
    // digits and fails.
    if (*skip_white(p) != '\0' || digits < 1 || digits > std::size_t{DB_MAX_DECPREC})
        return 1;
    prec = static_cast<int32_t>(digits);
    sc = static_cast<int32_t>(fraction);
    // Packed decimal holds two digits a byte, with a half byte for the sign: 4 or 5 digits both
    // take 3 bytes.
    len = prec / 2 + 1;
    return 0;
}

extern "C" DB_STATUS afe_dtrimlen(ADF_CB *, DB_DATA_VALUE *value)
{
    // A nullable value's last byte is its null byte, not a character.
    if (value == nullptr || value->db_data == nullptr || !afe::is_fixed_string(value->db_datatype))
        return E_DB_OK;
    const auto *bytes = static_cast<const unsigned char *>(value->db_data);
    // Only the length shrinks; the blanks stay in the buffer. An all-blank value ends with length
    // 0.
    while (value->db_length > 0 && bytes[value->db_length - 1] == ' ')
        --value->db_length;
    return E_DB_OK;
}

extern "C" DB_STATUS afe_nullstring(ADF_CB *cb, char *text)
{
    if (cb == nullptr)
        return E_DB_ERROR;
    // The pointer is kept, not a copy, so the caller's text must outlive its use through the
    // session block. The length is measured once, here.
    cb->adf_nullstr = text != nullptr ? text : empty_null_string;
    cb->adf_nullstr_len = static_cast<int32_t>(std::strlen(cb->adf_nullstr));
    return E_DB_OK;
}

extern "C" DB_STATUS afe_pad(ADF_CB *cb, int32_t offset, DB_DT_ID, int32_t *pad)
{
    if (pad == nullptr)
        return adu_error(cb, E_AD9999_INTERNAL_ERROR, 0);
    // The remainder of a negative offset is negative in C++, hence the second step: -3 gives 1 and
    // a pad of 3. Offset 6 gives a pad of 2, and the last modulo turns 4 into 0 for aligned
    // offsets.
    const int32_t past = ((offset % kAlignment) + kAlignment) % kAlignment;
    *pad = (kAlignment - past) % kAlignment;
    return E_DB_OK;
}

extern "C" DB_STATUS afe_sqltrans(ADF_CB *cb, int32_t strict, const char *source, int32_t length,
                                  char *target, int32_t *room)
{
    if (source == nullptr || target == nullptr || room == nullptr)
        return adu_error(cb, E_AD9999_INTERNAL_ERROR, 0);
    const int32_t space = std::max(*room, 0);
    // Without strict, text of a given length is cut to the space silently. Strict calls, and text
    // that runs to its NUL, take the loop below and report an overflow.
    if (strict == 0 && length >= 1) {
        *room = std::min(length, space);
        std::memcpy(target, source, static_cast<std::size_t>(*room));
        return E_DB_OK;
    }
    // A length below 1: the text runs to its NUL.
    int32_t copied = 0;
    for (; length < 1 ? source[copied] != '\0' : copied < length; ++copied) {
        // Tested before the write, so text that exactly fills the space succeeds. With space 3,
        // "abcd" leaves "abc" in the target, room at 3 and an error. No NUL is added.
        if (copied == space) {
            *room = copied;
            return afe_error(cb, E_AF600E_TEXT_TOO_LONG, 0);
        }
        target[copied] = source[copied];
    }
    *room = copied;
    return E_DB_OK;
}

extern "C" DB_STATUS afe_vchconst(ADF_CB *cb, const char *text, int32_t length,
                                  DB_DATA_VALUE *value, int32_t strict)
{
    if (value == nullptr || adf_base_id(value->db_datatype) != DB_VCH_TYPE)
        return afe_error(cb, E_AF601E_NOT_VARCHAR, 0);
    if (length < 0)
        return afe_error(cb, E_AF600B_NEGATIVE_LENGTH, 0);
    const DB_DATA_VALUE proper = afe::base_view(*value);
    if (proper.db_data == nullptr || proper.db_length < afe::kCountBytes)
        return adu_error(cb, E_AD2005_BAD_LENGTH, 0);
    auto *bytes = static_cast<unsigned char *>(proper.db_data);
    int32_t room = proper.db_length - afe::kCountBytes;
    const DB_STATUS status = afe_sqltrans(cb, strict, text != nullptr ? text : "", length,
                                          reinterpret_cast<char *>(bytes + afe::kCountBytes), &room);
    // Stored even when the text was too long, so the count matches the characters that were
    // copied.
    afe::store_count(bytes, room);
    // The null byte lies behind the value proper; the value is not null
    // once it holds the text.
    if (value->db_datatype < 0 && !DB_FAILURE_MACRO(status))
        bytes[proper.db_length] = 0;
    return status;
}

extern "C" DB_STATUS afe_dpvalue(ADF_CB *cb, DB_DATA_VALUE *value, DB_DATA_VALUE *display)
{
    if (cb == nullptr || value == nullptr || display == nullptr)
        return adu_error(cb, E_AD9999_INTERNAL_ERROR, 0);
    if (adf_base_id(display->db_datatype) != DB_LTXT_TYPE)
        return afe_error(cb, E_AF6004_NOT_DISPLAY_TYPE, 0);
    const DB_DATA_VALUE target = afe::base_view(*display);
    auto *bytes = static_cast<unsigned char *>(target.db_data);
    if (bytes == nullptr || target.db_length < afe::kCountBytes)
        return afe_error(cb, E_AF6004_NOT_DISPLAY_TYPE, 0);
    if (display->db_datatype < 0)
        bytes[display->db_length - 1] = 0;   // the display is not null
    const int32_t room = target.db_length - afe::kCountBytes;

    // The whole text: the null string, or the value coerced into display text.
    std::string text;
    // With no null string set, the text stays empty and the display gets a count of 0.
    if (adf_is_null(value)) {
        if (cb->adf_nullstr != nullptr && cb->adf_nullstr_len > 0)
            text.assign(cb->adf_nullstr, static_cast<std::size_t>(cb->adf_nullstr_len));
    } else {
        DB_DATA_VALUE proper = afe::base_view(*value);
        int32_t length = 0;
        DB_STATUS status = afe_dplen(cb, &proper, &length);
        if (status != E_DB_OK)
            return status;
        // Sized by afe_dplen, not by the display, so that a cut can be noticed below; never
        // smaller than the count itself.
        std::vector<unsigned char> whole(
            static_cast<std::size_t>(std::max(length, afe::kCountBytes)));
        DB_DATA_VALUE coerced{whole.data(), static_cast<int32_t>(whole.size()), DB_LTXT_TYPE, 0};
        status = afe_cvinto(cb, &proper, &coerced);
        if (status != E_DB_OK)
            return status;
        const afe::StringText written = afe::string_text(coerced);
        if (written.text != nullptr)
            text.assign(reinterpret_cast<const char *>(written.text),
                        static_cast<std::size_t>(written.length));
    }
    const int32_t kept = std::min<int32_t>(static_cast<int32_t>(text.size()), room);
    afe::move_bytes(bytes + afe::kCountBytes, text.data(), kept);
    afe::store_count(bytes, kept);
    // The error comes after the shortened text and its count are stored: "abcdefg" with room 5
    // leaves "abcde" and count 5.
    if (kept < static_cast<int32_t>(text.size()))
        return afe_error(cb, E_AF5000_DISPLAY_CUT, 0);
    return E_DB_OK;
}
