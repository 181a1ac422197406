// Host-value conversion: how a program variable, named by its host type,
// length, address and null indicator, becomes a database value to send and
// how a database value comes back into a program variable. Sending uses
// the host data in place wherever it can; the conversions themselves go
// through the front end's afe_cvinto. The statement calls, INQUIRE and SET,
// long values and the forms run time convert through these routines.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

#include <portlayer/cv.h>

#include "adf_errors.h"
#include "embed_host_values.h"
#include "fe_datatypes.h"
#include "statements/host_values.h"
#include "runtime_calls.h"

namespace {

using embed::get_count;
using embed::kCountSize;
using embed::put_count;

// The date and security-label texts a host variable needs whole.
constexpr int32_t kDateText = 25;
// Two more than kDateText, as kLabelVarchar is to kLabelText: the varchar form needs room for its
// count before the characters.
constexpr int32_t kDateVarchar = 27;
constexpr int32_t kLabelText = 128;
constexpr int32_t kLabelVarchar = 130;
// The most characters of a conversion into a C string without a length.
constexpr int32_t kStringRoom = 4096;
// The longest number text taken, and packed decimals.
constexpr std::size_t kNumberText = 128;
// Packed decimals hold two digits a byte plus a half byte of sign: 31 digits need 31 / 2 + 1 = 16
// bytes.
constexpr int32_t kPackedSize = DB_MAX_DECPREC / 2 + 1;

// The facility's overflow codes, reported as a host variable's overflow.
constexpr int32_t kOverflowCodes[] = {E_AD0121_INTOVF_WARN, E_AD1121_INTOVF_ERROR,
                                      E_AD0123_FLTOVF_WARN, E_AD1123_FLTOVF_ERROR,
                                      E_AD0127_DECOVF_WARN, E_AD1127_DECOVF_ERROR};

// The types adh_evcvtdb accepts. Another host type, such as ZR_HT_POINTER, is refused there before
// its data is looked at, so a new type must be added here as well as in describe and
// describe_source.
constexpr int16_t kHostTypes[] = {ZR_HT_DATE,    ZR_HT_DECIMAL, ZR_HT_CHAR,    ZR_HT_VARCHAR,
                                  ZR_HT_BYTE,    ZR_HT_VARBYTE, ZR_HT_INTEGER, ZR_HT_FLOAT,
                                  ZR_HT_CSTRING, ZR_HT_DBV,     ZR_HT_NUMBER_TEXT,
                                  ZR_HT_SECLABEL, ZR_HT_NULL};

template <class T, std::size_t N>
bool one_of(const T (&list)[N], T value)
{
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

// Records the code in the control block and returns the resulting status, so a refusal can be
// returned in one step. For a truncation the callers drop this status and still return E_DB_OK;
// the code alone tells of it.
DB_STATUS report(ADF_CB *cb, int32_t code) { return adu_error(cb, code, 0); }

// Reads the session block that is current at the time of the call, not the control block passed to
// the conversion, so the same conversion can end a string differently after a session switch.
bool session_flag(int32_t flag) { return (ZRlbqcb->lq_flags & flag) != 0; }

// Exactly -1 means NULL. Another negative indicator, -2 for instance, leaves the value to be sent
// as it stands.
bool indicates_null(const ZR_HOST_VALUE &host)
{
    return host.hv_indicator != nullptr && *host.hv_indicator == -1;
}

// The sign of a datatype carries its nullability: a negative type is the nullable form of the
// positive one and has a null byte at the end of its length.
int32_t base_type(int32_t datatype) { return std::abs(datatype); }

// The value less its null byte.
DB_DATA_VALUE base_view(const DB_DATA_VALUE &value)
{
    // The view shares the value's data and owns nothing. As the null byte comes last, shortening
    // the length is enough to leave it out: a nullable value of length 5 becomes one of length 4.
    DB_DATA_VALUE view = value;
    view.db_datatype = static_cast<DB_DT_ID>(base_type(value.db_datatype));
    if (value.db_datatype < 0)
        view.db_length = std::max(value.db_length - 1, 0);
    return view;
}

// Takes a type of either sign, unlike fixed_string_type, which compares the type as given.
bool varying_type(int32_t datatype)
{
    const int32_t base = base_type(datatype);
    return base == DB_VCH_TYPE || base == DB_VBYTE_TYPE || base == DB_TXT_TYPE ||
           base == DB_LTXT_TYPE;
}

// Expects a type already passed through base_type; a nullable, negative type would match none of
// these.
bool fixed_string_type(int32_t base)
{
    return base == DB_CHA_TYPE || base == DB_CHR_TYPE || base == DB_BYTE_TYPE;
}

bool string_type(int32_t base) { return fixed_string_type(base) || varying_type(base); }

bool string_host(int32_t host_type)
{
    return host_type == ZR_HT_CHAR || host_type == ZR_HT_VARCHAR || host_type == ZR_HT_VARBYTE ||
           host_type == ZR_HT_BYTE || host_type == ZR_HT_CSTRING;
}

bool decimal_allowed(const ADF_CB *cb) { return (cb->adf_proto_level & AD_DECIMAL_PROTO) != 0; }

// Whether a decimal's length word gives a precision of 1 to 31 and a scale
// within it.
bool decimal_word_valid(int32_t word)
{
    // The scale may equal the precision, which leaves no digits before the point. This check must
    // come before decimal_length, whose result is used as a byte count.
    const int32_t precision = DB_PREC_TO_PREC(word), scale = DB_PREC_TO_SCALE(word);
    return word >= 0 && precision >= 1 && precision <= DB_MAX_DECPREC && scale <= precision;
}

// A precision of 5 gives 5 / 2 + 1 = 3 bytes, and so does 4, where half a byte stays unused.
int32_t decimal_length(int32_t word) { return DB_PREC_TO_PREC(word) / 2 + 1; }

// The text of a host number (NUL-terminated, or of its given length),
// into `text`; false when it is longer than any number.
bool number_text(const ZR_HOST_VALUE &host, std::array<char, kNumberText> &text)
{
    const char *data = static_cast<const char *>(host.hv_data);
    // A positive host length bounds the scan, so text without a NUL is accepted; with a length of
    // 0 the scan stops at the NUL or after 128 characters.
    const std::size_t limit = host.hv_length > 0 ? static_cast<std::size_t>(host.hv_length)
                                                 : text.size();
    const std::size_t length = strnlen(data, std::min(limit, text.size()));
    // One byte must stay free for the NUL added below, so 127 characters pass and 128 are refused.
    if (length >= text.size())
        return false;
    std::memcpy(text.data(), data, length);
    text[length] = '\0';
    return true;
}

// How a number text goes: as a decimal when it holds a point and the
// server takes decimals (its precision and scale from the text), else as a
// float.
struct NumberForm {
    bool decimal;
    int32_t length;
    int16_t precision;
};

// Both describe and describe_source choose the form here, so the type and length announced for a
// number text match the value later built from it.
DB_STATUS number_form(ADF_CB *cb, const char *text, NumberForm &form)
{
    // The form without a usable point is an 8-byte float: "12" goes as a float, and so does
    // "12.50" when the server takes no decimals. Otherwise "12.50" goes as a decimal.
    form = {false, 8, 0};
    if (std::strchr(text, '.') == nullptr || !decimal_allowed(cb))
        return E_DB_OK;
    int32_t length = 0, precision = 0, scale = 0;
    if (afe_dec_info(text, '.', &length, &precision, &scale) != 0)
        return report(cb, E_AD1080_BAD_DECIMAL_TEXT);
    form = {true, length, DB_PREC_WORD(precision, scale)};
    return E_DB_OK;
}

// afe_cvinto, with the facility's overflow codes reported as a host
// variable's overflow. afe_cvinto words every refusal of the facility as
// E_AF2001; a refusal because a routine of the facility is not there yet
// keeps the facility's internal error, which callers report as such.
DB_STATUS convert(ADF_CB *cb, DB_DATA_VALUE &source, DB_DATA_VALUE &target)
{
    // A warning is no failure here and is returned as it came, with its code left in the error
    // block.
    DB_STATUS status = afe_cvinto(cb, &source, &target);
    if (!DB_FAILURE_MACRO(status))
        return status;
    const int32_t code = cb->adf_errcb.ad_errcode;
    if (one_of(kOverflowCodes, code))
        return report(cb, E_AD1013_HOST_OVERFLOW);
    // The general refusal hides the facility's own code, so the conversion is tried again directly
    // through adc_cvinto to see it. That call overwrites the error block, so block and message are
    // kept first.
    if (code == E_AF2001_CANNOT_CONVERT) {
        // Copying the block copies just the pointer to the message, not its text, which is why the
        // text is saved separately.
        const ADF_ERR_BLOCK kept = cb->adf_errcb;
        std::array<char, 1024> text{};
        // The message length comes from the control block, so it is held to the local buffer: a
        // negative length keeps nothing, and a longer message keeps its first 1024 bytes.
        const auto kept_length = static_cast<std::size_t>(
            std::clamp<int32_t>(kept.ad_emsglen, 0, static_cast<int32_t>(text.size())));
        if (kept.ad_errmsgp != nullptr)
            std::memcpy(text.data(), kept.ad_errmsgp, kept_length);
        // The direct call works on the plain types, without null bytes.
        DB_DATA_VALUE from = base_view(source), into = base_view(target);
        if (DB_FAILURE_MACRO(adc_cvinto(cb, &from, &into)) &&
            cb->adf_errcb.ad_errcode == E_AD9999_INTERNAL_ERROR)
            return report(cb, E_AD9999_INTERNAL_ERROR);
        // The second try found no internal error, so the first refusal is put back with its text,
        // and the caller sees the block as afe_cvinto left it.
        cb->adf_errcb = kept;
        if (kept.ad_errmsgp != nullptr)
            std::memcpy(kept.ad_errmsgp, text.data(), kept_length);
    }
    return status;
}

// ---- Describing a host value to send ------------------------------------

// The description of a host value: type (negative: nullable), length,
// precision, and where its data is.
struct Description {
    int32_t type = 0;
    int32_t length = 0;
    int16_t precision = 0;
    // True lets the result point at the host variable itself. False points it at the work buffer,
    // which adh_evtodb does not fill; the value gets there through adh_evcvtdb.
    bool in_place = true;
    // Set for a value above ZR_LONG_VALUE_SIZE when the protocol takes long values; adh_evtodb
    // then adds no null byte to its length.
    bool is_long = false;
};

// The characters of a C string: up to its NUL, and within a positive
// length.
int32_t c_string_length(const char *data, int32_t length)
{
    // Without a positive length the NUL alone ends the string. The limit stays a little below
    // INT32_MAX so that a count's size can still be added to the result without overflow.
    const std::size_t limit = length > 0 ? static_cast<std::size_t>(length) : INT32_MAX - 3;
    return static_cast<int32_t>(strnlen(data, limit));
}

// The length of a char or byte host value: the given one, or for 0 the
// result's own length when that is beyond a host length.
int32_t fixed_length(const ZR_HOST_VALUE &host, const DB_DATA_VALUE &result)
{
    // A negative length counts as 0 here.
    if (host.hv_length != 0)
        return std::max<int32_t>(host.hv_length, 0);
    // A host length is 16 bits wide, so a longer value passes its length in the result: 40000
    // there is taken, while 500 is ignored and gives 0.
    return result.db_length > std::numeric_limits<int16_t>::max() ? result.db_length : 0;
}

// The characters of a char or C-string host value that go; a NULL one is
// not read.
DB_STATUS string_length(ADF_CB *cb, const ZR_HOST_VALUE &host, const DB_DATA_VALUE &result,
                        bool null, int32_t &length)
{
    // Trailing blanks of a char variable are padding and do not go: "ab  " with length 4 gives 2,
    // and a variable full of blanks gives 0. A C string keeps its trailing blanks.
    const char *data = static_cast<const char *>(host.hv_data);
    if (host.hv_type == ZR_HT_CHAR) {
        length = fixed_length(host, result);
        if (!null)
            while (length > 0 && data[length - 1] == ' ')
                --length;
        return E_DB_OK;
    }
    // This refuses a string when the session asks for the check, the length is negative and no NUL
    // lies within that many bytes; for other lengths adh_chkeos gives 0.
    if (session_flag(ZR_SF_NUL_TERM) && adh_chkeos(data, host.hv_length) != 0)
        return report(cb, E_AD9999_INTERNAL_ERROR);
    length = null ? 0 : c_string_length(data, host.hv_length);
    return E_DB_OK;
}

// Chooses between char in place and varchar in the work buffer, from the length that string_length
// leaves after trimming.
DB_STATUS describe_string(ADF_CB *cb, const ZR_HOST_VALUE &host, const DB_DATA_VALUE &result,
                          bool null, int32_t keep_char, int32_t work_size, Description &d)
{
    int32_t length = 0;
    if (const DB_STATUS status = string_length(cb, host, result, null, length); status != E_DB_OK)
        return status;
    d.type = DB_CHA_TYPE;
    if (null) {
        // The content of a NULL does not matter, so a char of length 1 stands for it; adh_evtodb
        // adds the null byte.
        d.length = 1;
    } else if (length > ZR_LONG_VALUE_SIZE && (cb->adf_proto_level & ZR_LONG_PROTO) != 0) {
        d.length = length;
        // With keep_char set, even an empty string stays a char, of length 0, and is not turned
        // into a varchar.
        d.is_long = true;
    } else if ((length >= 1 && length <= ZR_LONG_VALUE_SIZE) || keep_char != 0) {
        d.length = length;
    } else {
        // Two cases end here: an empty string, which becomes a varchar holding just a zero count,
        // and a string over ZR_LONG_VALUE_SIZE on a protocol without long values, which is cut to
        // the work buffer.
        d.type = DB_VCH_TYPE;
        d.length = std::min(length + kCountSize, work_size);
        d.in_place = false;
    }
    return E_DB_OK;
}

// The host type's code is used directly as the datatype, so the variable, count and bytes
// together, can go in place.
DB_STATUS describe_varying(ADF_CB *cb, const ZR_HOST_VALUE &host, bool null, Description &d)
{
    d.type = host.hv_type;
    if (null) {
        d.length = kCountSize;
        return E_DB_OK;
    }
    // The count is read from the variable itself and must fit it: with a two-byte count, a
    // variable of length 12 may hold 10 characters but not 11. A host length of 0 means no limit
    // is known.
    const int32_t count = get_count(host.hv_data);
    if (count < 0 || (host.hv_length > 0 && count + kCountSize > host.hv_length))
        return report(cb, E_AD1011_BAD_HOST_LENGTH);
    d.length = count + kCountSize;
    d.is_long = count > ZR_LONG_VALUE_SIZE && (cb->adf_proto_level & ZR_LONG_PROTO) != 0;
    return E_DB_OK;
}

// A whole DB_DATA_VALUE: itself, except that of a varchar only the used
// part goes (with its null byte after it when nullable). An indicator of
// -1 makes it a NULL of its type, in the work buffer.
DB_STATUS describe_dbv(ADF_CB *cb, const DB_DATA_VALUE &value, bool null, int32_t work_size,
                       Description &d)
{
    d.type = value.db_datatype;
    d.length = value.db_length;
    d.precision = value.db_prec;
    // The descriptor holds a value but the indicator overrules it. The NULL is built in the work
    // buffer, so the program's own data and null byte stay as they are.
    if (null && !adf_is_null(&value)) {
        const DB_DATA_VALUE base = base_view(value);
        d.type = -base.db_datatype;
        d.length = std::min(varying_type(base.db_datatype) ? kCountSize + 1 : base.db_length + 1,
                            work_size);
        d.in_place = false;
        return E_DB_OK;
    }
    // Other types go whole at their declared length, null byte included; a descriptor without data
    // cannot have its count read.
    if (base_type(value.db_datatype) != DB_VCH_TYPE || value.db_data == nullptr)
        return E_DB_OK;
    const bool nullable = value.db_datatype < 0;
    // Just the count and the byte after it go, which is why store_null also sets the null bit
    // right behind the count and not in the last byte alone.
    if (adf_is_null(&value)) {
        d.length = kCountSize + 1;
        return E_DB_OK;
    }
    // A buffer too short for a count is turned into -1 without being read, so the next test
    // refuses it.
    const int32_t count = value.db_length >= kCountSize ? get_count(value.db_data) : -1;
    if (count < 0 || count + kCountSize + (nullable ? 1 : 0) > value.db_length)
        return report(cb, E_AD1011_BAD_HOST_LENGTH);
    // With a two-byte count, a nullable varchar of length 13 holding 3 characters goes as 2 + 3 +
    // 1 = 6 bytes. Its null byte is then read at offset 5, where adh_evcvtdb puts it. A long value
    // goes without one.
    d.length = count + kCountSize + (nullable && count <= ZR_LONG_VALUE_SIZE ? 1 : 0);
    return E_DB_OK;
}

// Decides the shape in which a host value goes, without converting it. The lengths set here leave
// out the null byte that adh_evtodb adds when there is an indicator; descriptors and ZR_HT_NULL
// already carry theirs.
DB_STATUS describe(ADF_CB *cb, const ZR_HOST_VALUE &host, const DB_DATA_VALUE &result,
                   int32_t keep_char, int32_t work_size, bool null, Description &d)
{
    switch (host.hv_type) {
    case ZR_HT_DATE:
        d.type = DB_DTE_TYPE;
        d.length = 12;
        return E_DB_OK;
    case ZR_HT_DECIMAL:
        if (!decimal_word_valid(host.hv_length))
            return report(cb, E_AD1011_BAD_HOST_LENGTH);
        if (decimal_allowed(cb)) {
            d.type = DB_DEC_TYPE;
            d.length = decimal_length(host.hv_length);
            d.precision = host.hv_length;
        } else {
            // Without decimals in the protocol the value goes as an 8-byte float, so the packed
            // bytes cannot be used in place.
            d.type = DB_FLT_TYPE;
            d.length = 8;
            d.in_place = false;
        }
        return E_DB_OK;
    case ZR_HT_INTEGER:
        if (host.hv_length != 1 && host.hv_length != 2 && host.hv_length != 4 &&
            host.hv_length != 8)
            return report(cb, E_AD1011_BAD_HOST_LENGTH);
        d.type = DB_INT_TYPE;
        // A C long goes as a 4-byte integer when it fits.
        d.length = std::min<int32_t>(host.hv_length, 4);
        // An 8-byte integer must be narrowed into the work buffer. Whether its value fits is
        // tested in describe_source during the conversion, not here.
        d.in_place = host.hv_length != 8;
        return E_DB_OK;
    case ZR_HT_FLOAT:
        if (host.hv_length != 4 && host.hv_length != 8)
            return report(cb, E_AD1011_BAD_HOST_LENGTH);
        d.type = DB_FLT_TYPE;
        d.length = host.hv_length;
        return E_DB_OK;
    case ZR_HT_CHAR:
    case ZR_HT_CSTRING:
        return describe_string(cb, host, result, null, keep_char, work_size, d);
    case ZR_HT_VARCHAR:
    case ZR_HT_VARBYTE:
        return describe_varying(cb, host, null, d);
    case ZR_HT_BYTE:
        d.type = DB_BYTE_TYPE;
        d.length = null ? 1 : fixed_length(host, result);
        d.is_long = !null && d.length > ZR_LONG_VALUE_SIZE &&
                    (cb->adf_proto_level & ZR_LONG_PROTO) != 0;
        return E_DB_OK;
    case ZR_HT_DBV:
        return describe_dbv(cb, *static_cast<const DB_DATA_VALUE *>(host.hv_data), null,
                            work_size, d);
    case ZR_HT_NUMBER_TEXT: {
        d.in_place = false;
        d.type = DB_FLT_TYPE;
        d.length = 8;
        // The text of a NULL is not read, so it keeps the float form whatever it holds.
        if (null)
            return E_DB_OK;
        std::array<char, kNumberText> text{};
        if (!number_text(host, text))
            return report(cb, E_AD1080_BAD_DECIMAL_TEXT);
        NumberForm form{};
        if (const DB_STATUS status = number_form(cb, text.data(), form); status != E_DB_OK)
            return status;
        if (form.decimal) {
            d.type = DB_DEC_TYPE;
            d.length = form.length;
            d.precision = form.precision;
        }
        return E_DB_OK;
    }
    case ZR_HT_SECLABEL:
        d.type = DB_SEC_TYPE;
        d.length = host.hv_length;
        return E_DB_OK;
    case ZR_HT_NULL:
        // A NULL without a type of its own goes as a nullable varying text; store_null clears its
        // three bytes and sets the null bit in the last.
        d.type = -DB_LTXT_TYPE;
        d.length = 3;
        d.in_place = false;
        return E_DB_OK;
    default:
        return report(cb, E_AD1010_BAD_HOST_TYPE);
    }
}

// ---- Converting a host value into a database value ----------------------

// The datatype a host type stands for.
int32_t host_datatype(const ZR_HOST_VALUE &host)
{
    // Used to ask whether the types can be converted at all when the value is NULL. Beyond the
    // three listed types, the host type code is itself the datatype code.
    switch (host.hv_type) {
    case ZR_HT_CSTRING:
        return DB_CHA_TYPE;
    case ZR_HT_NUMBER_TEXT:
        return DB_FLT_TYPE;
    case ZR_HT_DBV:
        return base_type(static_cast<const DB_DATA_VALUE *>(host.hv_data)->db_datatype);
    default:
        return host.hv_type;
    }
}

DB_STATUS store_null(ADF_CB *cb, const ZR_HOST_VALUE &host, DB_DATA_VALUE &target)
{
    // A NULL needs a nullable target with at least the null byte in its length; without this test
    // the write to the last byte would fall outside the buffer.
    if (target.db_datatype > 0 || target.db_length < 1 || target.db_data == nullptr)
        return report(cb, E_AD1012_NULL_TO_NONNULL);
    // A NULL must still be of a type that converts to the target's, so a wrong pairing fails
    // whatever the data. ZR_HT_NULL has no type and skips this.
    if (host.hv_type != ZR_HT_NULL &&
        afe_tycoerce(cb, static_cast<DB_DT_ID>(host_datatype(host)),
                     static_cast<DB_DT_ID>(base_type(target.db_datatype))) == 0)
        return E_DB_ERROR;
    // The bytes of a NULL are cleared: they leave the process.
    auto *bytes = static_cast<unsigned char *>(target.db_data);
    std::memset(bytes, 0, static_cast<std::size_t>(target.db_length));
    // A varying NULL is marked twice, behind its count and in its last byte, since it may be sent
    // at its short or its full length. At length 3 with a two-byte count both are the same byte.
    if (varying_type(target.db_datatype) && target.db_length > kCountSize)
        bytes[kCountSize] = ADF_NVL_BIT;
    bytes[target.db_length - 1] |= ADF_NVL_BIT;
    return E_DB_OK;
}

// Room for what a host value is read from when it is not read in place.
struct SourceWork {
    // The source made by describe_source may point into this struct, so it must live until the
    // conversion is done.
    int32_t integer = 0;
    double number = 0;
    std::array<unsigned char, kPackedSize> packed{};
};

// Gives the conversion a non-nullable view of the host value. The caller has dealt with NULLs by
// now, so the data is read without asking the indicator.
DB_STATUS describe_source(ADF_CB *cb, const ZR_HOST_VALUE &host, SourceWork &work,
                          DB_DATA_VALUE &source)
{
    // Starts from the host type, length and address as a ready datatype; the cases below correct
    // what differs. Char, byte and label values go through unchanged.
    source = {host.hv_data, host.hv_length, host.hv_type, 0};
    switch (host.hv_type) {
    case ZR_HT_DATE:
        source.db_length = 12;
        return E_DB_OK;
    case ZR_HT_DECIMAL:
        if (!decimal_word_valid(host.hv_length))
            return report(cb, E_AD1011_BAD_HOST_LENGTH);
        source.db_length = decimal_length(host.hv_length);
        source.db_prec = host.hv_length;
        return E_DB_OK;
    case ZR_HT_VARCHAR:
    case ZR_HT_VARBYTE: {
        const int32_t count = get_count(host.hv_data);
        // Without a host length the count sets the length, so the test below can then refuse just
        // a negative count.
        if (host.hv_length == 0)
            source.db_length = count + kCountSize;
        if (count < 0 || count + kCountSize > source.db_length)
            return report(cb, E_AD1011_BAD_HOST_LENGTH);
        return E_DB_OK;
    }
    case ZR_HT_CSTRING: {
        const char *text = static_cast<const char *>(host.hv_data);
        if (session_flag(ZR_SF_NUL_TERM) && adh_chkeos(text, host.hv_length) != 0)
            return report(cb, E_AD9999_INTERNAL_ERROR);
        // The string becomes a char of its exact length, without the NUL.
        source.db_datatype = DB_CHA_TYPE;
        source.db_length = c_string_length(text, host.hv_length);
        return E_DB_OK;
    }
    case ZR_HT_INTEGER:
        if (host.hv_length == 8) {
            int64_t wide = 0;
            // The value is copied out rather than read through a cast, so the host address needs
            // no alignment.
            std::memcpy(&wide, host.hv_data, sizeof wide);
            // The server side gets 4 bytes, so 2147483647 passes and 2147483648 is refused rather
            // than cut.
            if (wide < std::numeric_limits<int32_t>::min() ||
                wide > std::numeric_limits<int32_t>::max())
                return report(cb, E_AD1013_HOST_OVERFLOW);
            work.integer = static_cast<int32_t>(wide);
            source = {&work.integer, 4, DB_INT_TYPE, 0};
        } else if (host.hv_length != 1 && host.hv_length != 2 && host.hv_length != 4) {
            return report(cb, E_AD1011_BAD_HOST_LENGTH);
        }
        return E_DB_OK;
    case ZR_HT_FLOAT:
        if (host.hv_length != 4 && host.hv_length != 8)
            return report(cb, E_AD1011_BAD_HOST_LENGTH);
        return E_DB_OK;
    case ZR_HT_NUMBER_TEXT: {
        std::array<char, kNumberText> text{};
        NumberForm form{};
        if (!number_text(host, text))
            return report(cb, E_AD1081_BAD_FLOAT_TEXT);
        if (const DB_STATUS status = number_form(cb, text.data(), form); status != E_DB_OK)
            return status;
        // The same form that describe announced: packed into the work area with the precision and
        // scale found in the text, or else an 8-byte float.
        if (form.decimal) {
            if (CVapk(text.data(), '.', DB_PREC_TO_PREC(form.precision),
                      DB_PREC_TO_SCALE(form.precision), work.packed.data()) != 0)
                return report(cb, E_AD1080_BAD_DECIMAL_TEXT);
            source = {work.packed.data(), form.length, DB_DEC_TYPE, form.precision};
        } else {
            if (CVaf(text.data(), '.', &work.number) != 0)
                return report(cb, E_AD1081_BAD_FLOAT_TEXT);
            source = {&work.number, 8, DB_FLT_TYPE, 0};
        }
        return E_DB_OK;
    }
    case ZR_HT_DBV:
        // Dropping the null byte loses nothing here, as adh_evcvtdb has already sent a descriptor
        // holding NULL to store_null.
        source = base_view(*static_cast<const DB_DATA_VALUE *>(host.hv_data));
        return E_DB_OK;
    default:
        return E_DB_OK;
    }
}

// A move between the same type and length that differ only in the
// target's nullability: a copy and a cleared null byte.
bool plain_move(const DB_DATA_VALUE &source, DB_DATA_VALUE &target)
{
    const DB_DATA_VALUE into = base_view(target);
    // The precision must match too: two decimals of equal length can differ in scale, and copying
    // the bytes would then change the number.
    if (source.db_datatype != into.db_datatype || source.db_length != into.db_length ||
        source.db_prec != into.db_prec || source.db_data == nullptr || into.db_data == nullptr)
        return false;
    // The two areas may overlap when both lie in the same program buffer, hence memmove.
    std::memmove(into.db_data, source.db_data, static_cast<std::size_t>(into.db_length));
    if (target.db_datatype < 0)
        static_cast<unsigned char *>(target.db_data)[target.db_length - 1] = 0;
    return true;
}

// ---- Converting a database value into a host variable -------------------

// The bytes of a string value: a fixed value less its null byte, or a
// varying value's count (kept within its buffer) and bytes.
std::string_view string_bytes(const DB_DATA_VALUE &value)
{
    const DB_DATA_VALUE view = base_view(value);
    const char *data = static_cast<const char *>(view.db_data);
    if (!varying_type(view.db_datatype))
        return {data, static_cast<std::size_t>(std::max(view.db_length, 0))};
    // A buffer too short to hold a count gives an empty string instead of a read past its end.
    if (view.db_length < kCountSize)
        return {};
    // A count beyond the buffer is cut to it: with a two-byte count, a count of 20 in a buffer of
    // 12 gives 10 characters.
    const int32_t count = std::clamp<int32_t>(get_count(data), 0, view.db_length - kCountSize);
    return {data + kCountSize, static_cast<std::size_t>(count)};
}

// Does nothing without an indicator. A length beyond 16 bits is held at the limit, so 40000 is
// stored as 32767 and cannot wrap to a negative number that might read as NULL.
void set_indicator(ZR_HOST_VALUE &host, int32_t value)
{
    if (host.hv_indicator != nullptr)
        *host.hv_indicator = static_cast<int16_t>(
            std::clamp<int32_t>(value, std::numeric_limits<int16_t>::min(),
                                std::numeric_limits<int16_t>::max()));
}

// Copies string to string without the facility, so bytes move unconverted between char, varchar
// and byte types.
DB_STATUS string_into_host(ADF_CB *cb, const DB_DATA_VALUE &value, ZR_HOST_VALUE &host)
{
    const std::string_view source = string_bytes(value);
    const bool counted = host.hv_type == ZR_HT_VARCHAR || host.hv_type == ZR_HT_VARBYTE;
    const int32_t source_length = static_cast<int32_t>(source.size());
    // A host length of 0 gives no limit, so the whole value is written and the variable must have
    // room for it. A varying variable's length includes its count, which is taken off.
    const int32_t room = host.hv_length == 0 ? source_length
                                             : std::max(host.hv_length - (counted ? kCountSize : 0), 0);
    const int32_t moved = std::min(source_length, room);
    // A cut value still succeeds: the code tells of the truncation and the indicator gets the full
    // length. Ten characters into a char variable of 4 move 4 and set the indicator to 10.
    if (source_length > room) {
        report(cb, E_AD0101_TRUNCATED);
        set_indicator(host, source_length);
    }
    char *data = static_cast<char *>(host.hv_data);
    char *out = counted ? data + kCountSize : data;
    std::memmove(out, source.data(), static_cast<std::size_t>(moved));
    switch (host.hv_type) {
    case ZR_HT_CHAR:
    case ZR_HT_BYTE:
    case ZR_HT_CSTRING:
        // The rest of the room is filled as the type demands. A C string cut at its room gets its
        // NUL right behind it, so such a variable needs one byte more than its host length.
        adh_charend(host.hv_type, data, out + moved, out + room);
        break;
    default:
        put_count(data, moved);
        break;
    }
    return E_DB_OK;
}

// A conversion into a C string: into a varchar of the string's room, then
// the characters and the terminator.
DB_STATUS into_c_string(ADF_CB *cb, const DB_DATA_VALUE &value, ZR_HOST_VALUE &host)
{
    // Handles values that are not strings, since adh_dbcvtev sends string values to
    // string_into_host.
    const int32_t base = base_type(value.db_datatype);
    int32_t room = host.hv_length > 0 ? host.hv_length : kStringRoom;
    // A date gets at most 25 characters: a host length of 40 or 0 gives 25, and one of 10 stays
    // 10.
    if (base == DB_DTE_TYPE)
        room = host.hv_length > 0 && host.hv_length <= kDateText ? host.hv_length : kDateText;
    else if (base == DB_SEC_TYPE && host.hv_length == 0)
        room = kLabelText;
    // The work array is sized for kStringRoom characters and a count, so a longer host length must
    // be cut before it becomes the target's length.
    room = std::min(room, kStringRoom);
    std::array<char, kStringRoom + kCountSize> work;
    DB_DATA_VALUE source = value, target{work.data(), room + kCountSize, DB_VCH_TYPE, 0};
    if (const DB_STATUS status = convert(cb, source, target); DB_FAILURE_MACRO(status))
        return status;
    const int32_t count = std::clamp<int32_t>(get_count(work.data()), 0, room);
    char *data = static_cast<char *>(host.hv_data);
    std::memcpy(data, work.data() + kCountSize, static_cast<std::size_t>(count));
    adh_charend(ZR_HT_CSTRING, data, data + count, data + room);
    // The cut is judged by the room, not by the text: a date into 10 characters succeeds but
    // reports truncation, since a date text needs 25.
    if ((base == DB_DTE_TYPE && room < kDateText) || (base == DB_SEC_TYPE && room < kLabelText))
        report(cb, E_AD0101_TRUNCATED);
    return E_DB_OK;
}

// Sends a value that is no plain string copy through the facility, with a target built from the
// host variable.
DB_STATUS convert_into_host(ADF_CB *cb, const DB_DATA_VALUE &value, ZR_HOST_VALUE &host)
{
    const int32_t base = base_type(value.db_datatype);
    if (host.hv_type == ZR_HT_CSTRING)
        return into_c_string(cb, value, host);
    DB_DATA_VALUE source = value;
    // A descriptor brings its own type, length and null byte, so a NULL also takes this way and
    // needs no indicator.
    if (host.hv_type == ZR_HT_DBV)
        return convert(cb, source, *static_cast<DB_DATA_VALUE *>(host.hv_data));
    int32_t narrow = 0;
    DB_DATA_VALUE target{host.hv_data, host.hv_length, host.hv_type, 0};
    switch (host.hv_type) {
    case ZR_HT_DECIMAL:
        if (!decimal_word_valid(host.hv_length))
            return report(cb, E_AD1011_BAD_HOST_LENGTH);
        target.db_length = decimal_length(host.hv_length);
        target.db_prec = host.hv_length;
        break;
    case ZR_HT_VARCHAR:
        if (host.hv_length == 0)
            target.db_length = base == DB_DTE_TYPE   ? kDateVarchar
                               : base == DB_SEC_TYPE ? kLabelVarchar
                                                     : kCountSize;
        break;
    case ZR_HT_DATE:
        target.db_length = 12;
        break;
    case ZR_HT_INTEGER:
        // The conversion goes into a 4-byte integer and is widened afterwards. If it fails, the
        // program's 8-byte variable has not been touched.
        if (host.hv_length == 8)
            target = {&narrow, 4, DB_INT_TYPE, 0};
        break;
    default:
        break;
    }
    if (const DB_STATUS status = convert(cb, source, target); DB_FAILURE_MACRO(status))
        return status;
    if (host.hv_type == ZR_HT_INTEGER && host.hv_length == 8) {
        // Widening through a signed type keeps the sign, so -5 stays -5 in all eight bytes.
        const int64_t wide = narrow;
        std::memcpy(host.hv_data, &wide, sizeof wide);
    }
    // The conversion has succeeded by now; a room below the full date text gets the truncation
    // code on top. A char of 10 is reported, one of 25 is not.
    const bool date_cut = base == DB_DTE_TYPE &&
                          ((host.hv_type == ZR_HT_CHAR && target.db_length < kDateText) ||
                           (host.hv_type == ZR_HT_VARCHAR && target.db_length < kDateVarchar));
    const bool label_cut = base == DB_SEC_TYPE &&
                           ((host.hv_type == ZR_HT_CHAR && target.db_length < kLabelText) ||
                            (host.hv_type == ZR_HT_VARCHAR && target.db_length < kLabelVarchar));
    if (date_cut || label_cut)
        report(cb, E_AD0101_TRUNCATED);
    return E_DB_OK;
}

}  // namespace

extern "C" {

// Describes the value to send and points the result at its data, but converts nothing. The result
// is also an input: its length on entry may hold a long value's length, so the caller must set it
// first.
DB_STATUS adh_evtodb(ADF_CB *cb, const ZR_HOST_VALUE *host, DB_DATA_VALUE *result,
                     const DB_DATA_VALUE *work, int32_t keep_char)
{
    if (cb == nullptr || host == nullptr || result == nullptr || work == nullptr)
        return E_DB_ERROR;
    const bool null = indicates_null(*host);
    // Only a NULL may come without data, and a descriptor never.
    if (host->hv_data == nullptr && host->hv_type != ZR_HT_NULL &&
        (!null || host->hv_type == ZR_HT_DBV))
        return report(cb, E_AD1011_BAD_HOST_LENGTH);
    Description d;
    if (const DB_STATUS status =
            describe(cb, *host, *result, keep_char, work->db_length, null, d);
        status != E_DB_OK)
        return status;
    // For a descriptor the data in question is what it points to, not the descriptor itself.
    void *data = host->hv_type == ZR_HT_DBV
                     ? static_cast<const DB_DATA_VALUE *>(host->hv_data)->db_data
                     : host->hv_data;
    // The presence of an indicator, not its value, makes the type nullable. The host variable has
    // no null byte behind it, so the value moves to the work buffer: a 4-byte integer goes as a
    // nullable integer of length 5.
    if (host->hv_indicator != nullptr && host->hv_type != ZR_HT_DBV &&
        host->hv_type != ZR_HT_NULL) {
        d.type = -d.type;
        d.in_place = false;
        if (!d.is_long)
            d.length = std::min(d.length + 1, work->db_length);
    }
    result->db_datatype = static_cast<DB_DT_ID>(d.type);
    result->db_length = d.length;
    result->db_prec = d.precision;
    result->db_data = d.in_place ? data : work->db_data;
    return E_DB_OK;
}

// Fills a target whose type, length and buffer are already set, as adh_evtodb leaves them. The
// order of the tests matters: in-place data first, then NULL, then a missing address.
DB_STATUS adh_evcvtdb(ADF_CB *cb, const ZR_HOST_VALUE *host, DB_DATA_VALUE *target)
{
    if (cb == nullptr || host == nullptr || target == nullptr)
        return E_DB_ERROR;
    if (!one_of(kHostTypes, host->hv_type))
        return report(cb, E_AD1010_BAD_HOST_TYPE);
    if (base_type(target->db_datatype) == ZR_POINTER_TYPE)
        return report(cb, E_AD2004_BAD_DTID);
    const auto *dbv = host->hv_type == ZR_HT_DBV
                          ? static_cast<const DB_DATA_VALUE *>(host->hv_data)
                          : nullptr;
    // Data sent in place is already where it belongs. A varying target that shares a descriptor's
    // data goes on instead, because the null byte behind its characters may still have to be
    // cleared.
    if (target->db_data == host->hv_data ||
        (dbv != nullptr && !varying_type(target->db_datatype) && target->db_data == dbv->db_data))
        return E_DB_OK;
    // This comes before the test for a missing address, because a NULL may come without data.
    if (host->hv_type == ZR_HT_NULL || indicates_null(*host) ||
        (dbv != nullptr && adf_is_null(dbv)))
        return store_null(cb, *host, *target);
    if (host->hv_data == nullptr)
        return report(cb, E_AD1011_BAD_HOST_LENGTH);

    // Declared beside the source, which may point into it, so both last until the conversion below
    // ends.
    SourceWork work;
    DB_DATA_VALUE source{};
    if (const DB_STATUS status = describe_source(cb, *host, work, source); status != E_DB_OK)
        return status;
    // Equal shapes are copied directly; the facility is called when type, length or precision
    // differ.
    if (!plain_move(source, *target)) {
        if (const DB_STATUS status = convert(cb, source, *target); DB_FAILURE_MACRO(status))
            return status;
    }
    // A nullable varying value carries its null byte right after its data.
    if (target->db_datatype < 0 && varying_type(target->db_datatype) &&
        target->db_length > kCountSize) {
        // With a two-byte count, 3 characters in a nullable target of length 13 put the null byte
        // at offset 5. The bounds leave the buffer alone when the count is negative or reaches
        // past its end.
        const int32_t after = kCountSize + get_count(target->db_data);
        if (after >= kCountSize && after < target->db_length)
            static_cast<unsigned char *>(target->db_data)[after] = 0;
    }
    return E_DB_OK;
}

// Proposes a host type and length able to take a database value, for a program that has not chosen
// its own. The data address and indicator of the host value are left alone.
DB_STATUS adh_dbtoev(ADF_CB *cb, const DB_DATA_VALUE *value, ZR_HOST_VALUE *host)
{
    if (cb == nullptr || value == nullptr || host == nullptr)
        return E_DB_ERROR;
    // The host length leaves out the null byte, as a NULL is told through the indicator.
    const int32_t length = value->db_datatype < 0 ? value->db_length - 1 : value->db_length;
    int32_t type = 0, host_length = length;
    switch (base_type(value->db_datatype)) {
    case DB_DTE_TYPE:
        type = ZR_HT_CSTRING;
        host_length = kDateText;
        break;
    case DB_MNY_TYPE:
    case DB_DEC_TYPE:
        // Money and decimals are proposed as an 8-byte float, so a decimal with more digits than a
        // double can hold comes back rounded.
        type = ZR_HT_FLOAT;
        host_length = 8;
        break;
    case DB_CHA_TYPE:
        type = ZR_HT_CSTRING;
        break;
    case DB_VCH_TYPE:
    case DB_VBYTE_TYPE:
    case DB_TXT_TYPE:
    case DB_LTXT_TYPE:
        type = ZR_HT_CSTRING;
        // The count is taken off as well: with a two-byte count, a nullable varchar of length 23
        // gives 23 - 1 - 2 = 20 characters.
        host_length = length - kCountSize;
        break;
    case DB_BYTE_TYPE:
    case DB_INT_TYPE:
    case DB_FLT_TYPE:
    case DB_CHR_TYPE:
    case DB_SEC_TYPE:
        type = base_type(value->db_datatype);
        break;
    case ZR_POINTER_TYPE:
        type = ZR_HT_POINTER;
        host_length = sizeof(void *);
        break;
    default:
        return report(cb, E_AD2004_BAD_DTID);
    }
    host->hv_type = static_cast<int16_t>(type);
    // A host length has 16 bits, so 40000 is held at 32767, and a length below 0 becomes 0.
    host->hv_length = static_cast<int16_t>(
        std::clamp<int32_t>(host_length, 0, std::numeric_limits<int16_t>::max()));
    return E_DB_OK;
}

DB_STATUS adh_dbcvtev(ADF_CB *cb, const DB_DATA_VALUE *value, ZR_HOST_VALUE *host)
{
    if (cb == nullptr || value == nullptr || host == nullptr)
        return E_DB_ERROR;
    // Truncation is reported through the code alone, beside E_DB_OK. Without this reset, a code
    // left from an earlier call would look like a truncated value.
    cb->adf_errcb.ad_errcode = 0;
    // No place for the value: no address, a descriptor without data, or a
    // varying variable too short for its count.
    const bool counted = host->hv_type == ZR_HT_VARCHAR || host->hv_type == ZR_HT_VARBYTE;
    if (host->hv_data == nullptr ||
        (host->hv_type == ZR_HT_DBV &&
         static_cast<const DB_DATA_VALUE *>(host->hv_data)->db_data == nullptr) ||
        (counted && host->hv_length != 0 && host->hv_length < kCountSize))
        return report(cb, E_AD1011_BAD_HOST_LENGTH);
    const int32_t base = base_type(value->db_datatype);
    // Starts as "not NULL, whole"; a NULL later sets -1, and a cut string sets its full length.
    set_indicator(*host, 0);
    // A pointer is copied as it is, and just into a pointer variable of the right size.
    if (base == ZR_POINTER_TYPE && host->hv_type == ZR_HT_POINTER &&
        host->hv_length == static_cast<int16_t>(sizeof(void *))) {
        std::memcpy(host->hv_data, value->db_data, sizeof(void *));
        return E_DB_OK;
    }
    // A NULL does not touch the program variable. The type pairing is checked even so, so a
    // program with the wrong variable type fails on a NULL as it would on a value.
    if (host->hv_type != ZR_HT_DBV && adf_is_null(value)) {
        const int32_t into = host->hv_type == ZR_HT_CSTRING ? DB_CHA_TYPE : host->hv_type;
        if (afe_tycoerce(cb, static_cast<DB_DT_ID>(base), static_cast<DB_DT_ID>(into)) == 0)
            return E_DB_ERROR;
        // Without an indicator the program could not learn of the NULL, so this is an error and
        // not an empty value.
        if (host->hv_indicator == nullptr)
            return report(cb, E_AD1012_NULL_TO_NONNULL);
        set_indicator(*host, -1);
        return E_DB_OK;
    }
    if (string_host(host->hv_type) && string_type(base))
        return string_into_host(cb, *value, *host);
    return convert_into_host(cb, *value, *host);
}

// Finishes a variable whose bytes are already in place: count is the number of bytes received, and
// a nonzero whole says that the value ended. No characters are moved here.
void adh_losegcvt(int32_t host_type, int32_t host_length, void *value, int32_t count,
                  int32_t whole)
{
    if (value == nullptr || count < 0)
        return;
    char *data = static_cast<char *>(value);
    int32_t usable = host_length;
    int32_t type = host_type;
    if (host_type == ZR_HT_DBV) {
        auto *dbv = static_cast<DB_DATA_VALUE *>(value);
        data = static_cast<char *>(dbv->db_data);
        if (data == nullptr)
            return;
        usable = dbv->db_length;
        if (dbv->db_datatype < 0) {
            usable = std::max(usable - 1, 0);
            // Clears the null bit and keeps the byte's other bits, since a received value is not
            // NULL.
            data[usable] = static_cast<char>(data[usable] & ~ADF_NVL_BIT);
        }
        type = base_type(dbv->db_datatype);
        // A descriptor of characters ends by the rules of char.
        if (type == DB_CHR_TYPE)
            type = ZR_HT_CHAR;
    }
    const int32_t base = base_type(type);
    if (base == ZR_HT_VARCHAR || base == ZR_HT_VARBYTE || base == ZR_HT_LONGTEXT) {
        // A count has 16 bits, so a value of 40000 bytes gets -1 instead of a wrapped number.
        put_count(data, count > std::numeric_limits<int16_t>::max() ? -1 : count);
        return;
    }
    if (type != ZR_HT_CHAR && type != ZR_HT_CSTRING)
        return;
    usable = std::max(usable, 0);
    const int32_t received = std::min(count, usable);
    // A variable filled to its end with more to come is left unfinished. With 10 usable bytes, 4
    // received are padded or terminated, while 10 received are finished just when whole is set.
    if (received < usable || whole != 0)
        adh_charend(type, data, data + received, data + usable);
}

// Ends a value at end within a room that stops at limit, and returns where it now ends: the limit
// for padded types, the place of the NUL for a C string.
char *adh_charend(int32_t host_type, char *buffer, char *end, char *limit)
{
    if (buffer == nullptr || end == nullptr)
        return end;
    // Putting the three addresses in order keeps the rest from becoming negative, which memset
    // would take as a huge size.
    end = std::max(end, buffer);
    limit = std::max(limit, end);
    const std::size_t rest = static_cast<std::size_t>(limit - end);
    switch (host_type) {
    case ZR_HT_BYTE:
        std::memset(end, 0, rest);
        return limit;
    case ZR_HT_CHAR:
        std::memset(end, ' ', rest);
        return limit;
    case ZR_HT_CSTRING:
        // With "ab" in a room of 5, padding writes three blanks and the NUL at offset 5; without
        // it the NUL goes to offset 2. So the buffer needs one byte beyond limit.
        if (session_flag(ZR_SF_BLANK_PAD)) {
            std::memset(end, ' ', rest);
            end = limit;
        }
        *end = '\0';
        return end;
    default:
        return end;
    }
}

// A negative length asks for the check: -10 means that a NUL must lie within the first 10 bytes.
// The result is 1 when it does not, and 0 when it does or no check was asked for.
int32_t adh_chkeos(const char *text, int32_t length)
{
    if (length >= 0 || text == nullptr)
        return 0;
    // The length is widened before its sign is changed, because the lowest 32-bit number has no
    // positive counterpart in 32 bits.
    return std::memchr(text, '\0', static_cast<std::size_t>(-static_cast<int64_t>(length))) ==
                   nullptr
               ? 1
               : 0;
}

}  // extern "C"
