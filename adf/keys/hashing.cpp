// Hash forms: adc_hashprep puts a value into the bytes that are hashed, so
// that values that compare equal hash equal: trailing blanks of a varchar
// and every blank of a c value are dropped, decimal signs and zeros are
// made one form, minus zero becomes zero, a date loses its status and high
// day bytes.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "services/dispatch.h"
#include "types/families.h"
#include "adf_routines.h"

namespace {

using adf::bytes_of;
using adf::load;
using adf::store;

constexpr int32_t kCountBytes = 2;       // varchar, byte varying, text
constexpr int32_t kBitCountBytes = 4;    // bit varying
constexpr int32_t kDateHashed = 10;      // year, month, low day, time
constexpr int32_t kDateHashFrom = 2;     // behind the status and the high day
constexpr unsigned char kNullHash = 0xFF;
constexpr int32_t kNullHashLength = 3;
constexpr unsigned char kPositiveSign = 0x0C;
constexpr unsigned char kNegativeSign = 0x0D;

DB_STATUS result_too_short(ADF_CB *cb) { return adu_error(cb, E_AD3010_BAD_HASHPREP_LEN, 0); }

void copy_bytes(unsigned char *to, const unsigned char *from, int32_t count)
{
    if (count > 0)
        std::memcpy(to, from, static_cast<std::size_t>(count));
}

// A number whose zero may carry a sign bit: minus zero hashes as zero.
template <class T>
void number_form(const unsigned char *from, unsigned char *to)
{
    T v = load<T>(from);
    if (v == 0)
        v = 0;
    store<T>(to, v);
}

// Decimal: one sign per sign (0x0C positive, 0x0D negative), and zero
// always positive. A value whose only nonzero digit is the last one hashes
// as zero too: a harmless collision.
void decimal_form(unsigned char *d, int32_t length, int32_t precision)
{
    unsigned char &last = d[length - 1];
    const unsigned char sign = last & 0x0F;
    const bool negative = sign == 0x0B || sign == 0x0D;
    last = static_cast<unsigned char>((last & 0xF0) | (negative ? kNegativeSign : kPositiveSign));
    // Digit i (0 first) sits in the high half of byte (i + offset) / 2 when
    // i + offset is even; an even precision leaves the first high half empty.
    const int32_t offset = precision % 2 == 0 ? 1 : 0;
    for (int32_t i = 0; i < precision - 1; ++i) {
        const int32_t at = i + offset;
        const int digit = at % 2 == 0 ? d[at / 2] >> 4 : d[at / 2] & 0x0F;
        if (digit != 0)
            return;
    }
    last = kPositiveSign;
}

// The count of the first `count` bytes left when trailing `pad` bytes are
// dropped.
int32_t without_trailing(const unsigned char *bytes, int32_t count, unsigned char pad)
{
    while (count > 0 && bytes[count - 1] == pad)
        --count;
    return count;
}

int32_t stored_count(const DB_DATA_VALUE &dv)
{
    return std::clamp<int32_t>(load<uint16_t>(dv.db_data), 0, dv.db_length - kCountBytes);
}

}  // namespace

extern "C" DB_STATUS adc_hashprep(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    adf::Slot<ADI_SLOT_HASHPREP>::Routine routine = nullptr;
    if (const DB_STATUS status = adf::find_routine<ADI_SLOT_HASHPREP>(cb, *dv, &routine);
        status != E_DB_OK)
        return status;
    if (result->db_length < dv->db_length)
        return result_too_short(cb);
    if (dv->db_datatype > 0)
        return routine(cb, dv, result);
    if (adf_is_null(dv)) {
        if (result->db_length < kNullHashLength)
            return result_too_short(cb);
        std::memset(result->db_data, kNullHash, kNullHashLength);
        result->db_length = kNullHashLength;
        return E_DB_OK;
    }
    if (dv->db_length < 1)
        return adf::bad_length(cb);
    DB_DATA_VALUE base = adf::base_view(*dv);
    return routine(cb, &base, result);
}

extern "C" DB_STATUS adc_1hashprep_qmx(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    if (const DB_STATUS status = adc_lenchk(cb, 0, dv, nullptr); status != E_DB_OK)
        return status;
    const int32_t length = dv->db_length;
    if (result->db_length < length)
        return result_too_short(cb);
    const unsigned char *from = bytes_of(*dv);
    unsigned char *to = bytes_of(*result);
    int32_t hashed = length;
    switch (dv->db_datatype) {
    case DB_DTE_TYPE:
        copy_bytes(to, from + kDateHashFrom, kDateHashed);
        hashed = kDateHashed;
        break;
    case DB_MNY_TYPE:
        number_form<double>(from, to);
        break;
    case DB_FLT_TYPE:
        if (length == 4)
            number_form<float>(from, to);
        else
            number_form<double>(from, to);
        break;
    case DB_DEC_TYPE:
        copy_bytes(to, from, length);
        decimal_form(to, length, DB_PREC_TO_PREC(dv->db_prec));
        break;
    case DB_LOGKEY_TYPE:
    case DB_TABKEY_TYPE:
    case DB_CHA_TYPE:
    case DB_BYTE_TYPE:
    case DB_INT_TYPE:
    case DB_SEC_TYPE:
    case DB_SECID_TYPE:
        copy_bytes(to, from, length);
        break;
    case DB_BIT_TYPE:
        copy_bytes(to, from, length);
        result->db_prec = dv->db_prec;
        break;
    case DB_VBIT_TYPE: {
        // The bits of a last partial byte are not hashed.
        if (length < kBitCountBytes)
            return adf::bad_length(cb);
        const int32_t bits = static_cast<int32_t>(
            std::clamp<int64_t>(load<int32_t>(from), 0, adf::bit_count(*dv)));
        store<int32_t>(to, bits);
        copy_bytes(to + kBitCountBytes, from + kBitCountBytes, bits / 8);
        hashed = kBitCountBytes + bits / 8;
        if (bits % 8 != 0)
            to[hashed++] = 0;
        break;
    }
    case DB_VCH_TYPE:
    case DB_VBYTE_TYPE: {
        const unsigned char pad = dv->db_datatype == DB_VCH_TYPE ? ' ' : 0x00;
        const int32_t count = without_trailing(from + kCountBytes, stored_count(*dv), pad);
        store<uint16_t>(to, static_cast<uint16_t>(count));
        copy_bytes(to + kCountBytes, from + kCountBytes, count);
        hashed = count + kCountBytes;
        break;
    }
    case DB_CHR_TYPE:
        // c values order without their blanks and NULs.
        hashed = 0;
        for (int32_t i = 0; i < length; ++i)
            if (from[i] != ' ' && from[i] != '\0')
                to[hashed++] = from[i];
        break;
    case DB_TXT_TYPE: {
        const int32_t count = stored_count(*dv);
        store<uint16_t>(to, static_cast<uint16_t>(count));
        copy_bytes(to + kCountBytes, from + kCountBytes, count);
        hashed = count + kCountBytes;
        break;
    }
    default:
        return adf::internal_error(cb);
    }
    result->db_length = hashed;
    return E_DB_OK;
}
