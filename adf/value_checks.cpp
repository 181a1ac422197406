// Value checks: whether the bytes of a value are valid for its datatype
// (adc_valchk and the built-in routine adc_1valchk_qmx), the null test, the
// kind of a date, and date addition. Used wherever values arrive from
// outside: copy, host values and the front end.
#include <cstdint>

#include "dispatch.h"
#include "adf_routines.h"
#include <portlayer/bt.h>
#include <portlayer/cm.h>
#include <portlayer/tm.h>

namespace {

using adf::bytes_of;
using adf::load;

// Decides whether stored bytes form a legal value of their datatype. adc_valchk finds the
// datatype's check routine, settles nulls itself and hands on a base view; adc_1valchk_qmx is such
// a routine and picks the rule by datatype id. Where a layout is read, the length is tested first,
// because the helpers for dates and decimals trust it. The date entry points at the end use the
// same status bits but do not validate.
DB_STATUS invalid(ADF_CB *cb) { return adu_error(cb, E_AD1014_BAD_VALUE, 0); }

// The stored date: status, high bits of the day count, year, month, low bits
// of the day count, milliseconds.
constexpr int32_t kDateLength = 12;
constexpr uint8_t kAbsolute = 0x01;
constexpr uint8_t kInterval = 0x02;
// The year of an interval is range-checked only when this bit is set.
constexpr uint8_t kYears = 0x04;
// The bits a status may use; one outside them makes the date invalid.
constexpr uint8_t kDateBits = 0x3F;
constexpr int32_t kFirstYear = 1582;
constexpr int32_t kLastYear = 2382;
constexpr int32_t kMaxIntervalYears = 800;

// The month must be 1 to 12, since it indexes the table directly; valid_date tests it before
// calling.
int32_t days_in_month(int32_t month, int32_t year)
{
    constexpr int32_t kLeapYearDays = 366;
    const int32_t days = Adu_zr_dmsize[month - 1];
    return month == 2 && TMyrsize(year) == kLeapYearDays ? days + 1 : days;
}

bool valid_date(const unsigned char *d)
{
    const uint8_t status = d[0];
    // A status of 0 passes whatever the other fields hold; adc_date_chk gives kind 0 for it.
    if (status == 0)
        return true;
    const uint32_t word = status;
    // Exactly one of absolute and interval must be set, and an interval needs at least one further
    // bit saying what it holds: 0x01 and 0x06 pass, 0x02 alone and 0x03 do not.
    if ((status & ~kDateBits) != 0 || ((status & kInterval) && zrBTcount(&word, 32) < 2) ||
        ((status & kAbsolute) != 0) == ((status & kInterval) != 0))
        return false;
    const int32_t year = load<int16_t>(d + 2);
    if (status & kAbsolute) {
        const int32_t month = load<int16_t>(d + 4);
        // The high part is signed and the low part unsigned, so a high byte of -1 with 65535 gives
        // -1, while 0 with 31 gives 31.
        const int32_t day = static_cast<int8_t>(d[1]) * 65536 + load<uint16_t>(d + 6);
        return year >= kFirstYear && year <= kLastYear && month >= 1 && month <= 12 &&
               day >= 1 && day <= days_in_month(month, year);
    }
    return (status & kYears) == 0 || (year >= -kMaxIntervalYears && year <= kMaxIntervalYears);
}

// A packed decimal of precision p: p digits of 0 to 9, two a byte from the
// high half, with a sign of 10 to 15 in the low half of the last byte; for
// an even p the unused high half of the first byte is 0.
bool valid_decimal(const unsigned char *d, int32_t precision)
{
    if (precision % 2 == 0 && (d[0] >> 4) != 0)
        return false;
    const unsigned char *byte = d;
    // The parity of the digits still to come picks the half byte. Precision 5 starts in the high
    // half of the first byte, precision 4 in its low half, and both end in the high half of the
    // third.
    for (int32_t c = precision; c > 0; --c) {
        int digit;
        if (c % 2 != 0) {
            digit = *byte >> 4;
        } else {
            digit = *byte & 0x0F;
            ++byte;
        }
        if (digit > 9)
            return false;
    }
    // The last digit is a high half, which does not advance the pointer, so byte still points at
    // the one holding the sign.
    return (*byte & 0x0F) >= 10;
}

}  // namespace

extern "C" DB_STATUS adc_valchk(ADF_CB *cb, DB_DATA_VALUE *dv)
{
    decltype(ADI_ROUTINE::dv1) routine = nullptr;
    if (const DB_STATUS status = adf::find_routine(cb, *dv, &ADI_ROUTINE::dv1, ADI_SLOT_VALCHK,
                                                   "adc_valchk", &routine);
        status != E_DB_OK)
        return status;
    // A positive id is the form without nulls, so the value goes on as it is.
    if (dv->db_datatype > 0)
        return routine(cb, dv);
    // A null is valid whatever its data bytes hold, so it must be settled before the routine looks
    // at them.
    if (adf::is_null(*dv))
        return E_DB_OK;
    DB_DATA_VALUE base = adf::base_view(*dv);
    return routine(cb, &base);
}

extern "C" DB_STATUS adc_1valchk_qmx(ADF_CB *cb, DB_DATA_VALUE *dv)
{
    const unsigned char *d = bytes_of(*dv);
    const int32_t length = dv->db_length;
    switch (dv->db_datatype) {
    case DB_DTE_TYPE:
        // valid_date reads up to byte 7 without a check of its own; the full 12 are asked for
        // although the milliseconds are not examined.
        if (length < kDateLength)
            return adf::bad_length(cb);
        return valid_date(d) ? E_DB_OK : invalid(cb);
    case DB_MNY_TYPE: {
        constexpr double kMaxMoney = 99999999999999.0;
        if (length < static_cast<int32_t>(sizeof(double)))
            return adf::bad_length(cb);
        const double value = load<double>(d);
        // Phrased as being inside the range, so that a NaN, for which both comparisons are false,
        // is refused. The limits themselves pass.
        return value >= -kMaxMoney && value <= kMaxMoney ? E_DB_OK : invalid(cb);
    }
    case DB_DEC_TYPE: {
        const int32_t precision = DB_PREC_TO_PREC(dv->db_prec);
        // Digits and sign take precision / 2 + 1 bytes: 3 for precision 4 as well as 5.
        if (length < (precision < 0 ? 0 : precision) / 2 + 1)
            return adf::bad_length(cb);
        return valid_decimal(d, precision) ? E_DB_OK : invalid(cb);
    }
    case DB_VBIT_TYPE: {
        if (length < 4)
            return adf::bad_length(cb);
        const int32_t bits = load<int32_t>(d);
        // The 4-byte bit count comes out of the room: length 6 leaves 16 bits. The sum is done in
        // 64 bits because eight times a large length would overflow 32.
        return bits >= 0 && int64_t{bits} <= int64_t{length} * 8 - 32 ? E_DB_OK : invalid(cb);
    }
    case DB_VCH_TYPE:
    case DB_VBYTE_TYPE:
    case DB_TXT_TYPE: {
        if (length < 2)
            return adf::bad_length(cb);
        const int32_t count = load<uint16_t>(d);
        // The count comes from the value itself, so it is held to the bytes behind it before the
        // loop below relies on it.
        if (count > length - 2)
            return invalid(cb);
        if (dv->db_datatype == DB_TXT_TYPE)
            for (int32_t i = 0; i < count; ++i)
                if (d[2 + i] == 0)
                    return invalid(cb);
        return E_DB_OK;
    }
    case DB_CHR_TYPE:
        if (length < 0)
            return invalid(cb);
        // This type carries no count, so every byte up to the length must be storable.
        for (int32_t i = 0; i < length; ++i)
            if ((CM_AttrTab[d[i]] & CM_A_STORABLE) == 0)
                return invalid(cb);
        return E_DB_OK;
    // For these types neither the bytes nor the length are examined here.
    case DB_INT_TYPE:
    case DB_FLT_TYPE:
    case DB_CHA_TYPE:
    case DB_BYTE_TYPE:
    case DB_BIT_TYPE:
    case DB_LOGKEY_TYPE:
    case DB_TABKEY_TYPE:
    case DB_LVCH_TYPE:
    case DB_LBYTE_TYPE:
    case DB_SEC_TYPE:
    case DB_SECID_TYPE:
        return E_DB_OK;
    default:
        return adf::internal_error(cb);
    }
}

extern "C" DB_STATUS adc_isnull(ADF_CB *cb, DB_DATA_VALUE *dv, int32_t *is_null)
{
    if (adf::find_datatype(dv->db_datatype) == nullptr)
        return adf::unknown_datatype(cb);
    *is_null = adf::is_null(*dv) ? 1 : 0;
    return E_DB_OK;
}

extern "C" DB_STATUS adc_date_chk(ADF_CB *cb, DB_DATA_VALUE *dv, int32_t *kind)
{
    if (dv == nullptr || dv->db_datatype != DB_DTE_TYPE)
        return adf::unknown_datatype(cb);
    if (dv->db_length < 1)
        return adf::bad_length(cb);
    // Only the status byte is read, hence the minimum length of 1. The kind is 1 for absolute, 2
    // for interval and 0 for neither.
    const uint8_t status = bytes_of(*dv)[0];
    *kind = (status & kAbsolute) ? 1 : (status & kInterval) ? 2 : 0;
    return E_DB_OK;
}

extern "C" DB_STATUS adc_date_add(ADF_CB *cb, DB_DATA_VALUE *a, DB_DATA_VALUE *b,
                                  DB_DATA_VALUE *result)
{
    return adu_1date_addu(cb, a, b, result);
}
