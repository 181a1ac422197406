// Minimum and maximum values: for every datatype a column can be keyed on,
// the smallest and the largest value a column of a given length can hold
// (adc_minmaxdv), and whether a value is one of them (adc_isminmax). Key
// building fills the open ends of a key range with these values, so each
// minimum orders at or before, and each maximum at or after, every value of
// its descriptor.
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "types/date/date_value.h"
#include "services/dispatch.h"
#include "types/families.h"
#include "adf_routines.h"

namespace {

using adf::bytes_of;
using adf::load;
using adf::store;

enum class End : uint8_t { Minimum, Maximum };

constexpr double kMoneyBound = 99999999999999.0;   // cents
constexpr double kFloatBound = 1e37;
constexpr int32_t kCountBytes = 2;                  // varchar, byte varying, text
constexpr int32_t kBitCountBytes = 4;               // bit varying
constexpr int32_t kMaxBitBytes = 2008;              // the longest bit value
constexpr unsigned char kDecimalMinimumSign = 0x9D; // last digit 9, negative
constexpr unsigned char kDecimalMaximumSign = 0x9C; // last digit 9, positive
constexpr uint8_t kAbsoluteAllParts = AD_DN_ABSOLUTE | AD_DN_YEARSPEC | AD_DN_MONTHSPEC |
                                      AD_DN_DAYSPEC | AD_DN_TIMESPEC;
// The last instant a date can hold: 2382-12-31 23:59:59.999.
constexpr ADU_DATE_VALUE kLastDate{kAbsoluteAllParts, 0, 2382, 12, 31, 86'399'999};

// How the length of a datatype's minimum and maximum is found.
enum class Sizing : uint8_t {
    Fixed,         // the two lengths of the table
    String,        // the minimum's length, and the session's largest string
    Counted,       // the same behind a 2-byte count
    Bits,          // as String, but never beyond the longest bit value
    CountedBits,   // as Counted behind a 4-byte count, never beyond it
};

struct BoundLengths {
    DB_DT_ID id;
    Sizing sizing;
    int32_t minimum;
    int32_t maximum;   // Fixed only
};

constexpr BoundLengths kBoundLengths[] = {
    {DB_DTE_TYPE, Sizing::Fixed, 12, 12},     {DB_MNY_TYPE, Sizing::Fixed, 8, 8},
    {DB_DEC_TYPE, Sizing::Fixed, 1, 16},      {DB_LOGKEY_TYPE, Sizing::Fixed, 16, 16},
    {DB_TABKEY_TYPE, Sizing::Fixed, 8, 8},    {DB_SEC_TYPE, Sizing::Fixed, 24, 24},
    {DB_SECID_TYPE, Sizing::Fixed, 8, 8},     {DB_INT_TYPE, Sizing::Fixed, 1, 4},
    {DB_FLT_TYPE, Sizing::Fixed, 4, 8},       {DB_BIT_TYPE, Sizing::Bits, 1, 0},
    {DB_CHA_TYPE, Sizing::String, 1, 0},      {DB_BYTE_TYPE, Sizing::String, 1, 0},
    {DB_CHR_TYPE, Sizing::String, 1, 0},      {DB_VBIT_TYPE, Sizing::CountedBits, 4, 0},
    {DB_VCH_TYPE, Sizing::Counted, 2, 0},     {DB_VBYTE_TYPE, Sizing::Counted, 2, 0},
    {DB_TXT_TYPE, Sizing::Counted, 2, 0},
};

const BoundLengths *bound_lengths(DB_DT_ID id)
{
    for (const BoundLengths &b : kBoundLengths)
        if (b.id == id)
            return &b;
    return nullptr;
}

int32_t bound_length(const ADF_CB &cb, const BoundLengths &b, End end)
{
    if (end == End::Minimum)
        return b.minimum;
    switch (b.sizing) {
    case Sizing::Fixed: return b.maximum;
    case Sizing::String: return cb.adf_maxstring;
    case Sizing::Counted: return cb.adf_maxstring + kCountBytes;
    case Sizing::Bits: return std::min(cb.adf_maxstring, kMaxBitBytes);
    case Sizing::CountedBits: return std::min(cb.adf_maxstring + kBitCountBytes, kMaxBitBytes);
    }
    return 0;
}

void fill(unsigned char *bytes, int32_t count, unsigned char byte)
{
    if (count > 0)
        std::memset(bytes, byte, static_cast<std::size_t>(count));
}

// A varying value of count `count` whose data (all of the buffer behind the
// count) is `byte`.
void fill_counted(unsigned char *bytes, int32_t length, uint16_t count, unsigned char byte)
{
    store<uint16_t>(bytes, count);
    fill(bytes + kCountBytes, length - kCountBytes, byte);
}

// Writes the minimum or maximum into a value whose length has been checked.
DB_STATUS write_bound(ADF_CB *cb, const DB_DATA_VALUE &dv, End end)
{
    const bool low = end == End::Minimum;
    const int32_t length = dv.db_length;
    unsigned char *bytes = bytes_of(dv);
    switch (dv.db_datatype) {
    case DB_DTE_TYPE:
        adf::date::write_date(bytes, low ? ADU_DATE_VALUE{} : kLastDate);
        return E_DB_OK;
    case DB_MNY_TYPE:
        store<double>(bytes, low ? -kMoneyBound : kMoneyBound);
        return E_DB_OK;
    case DB_DEC_TYPE:
        // All nines: an even precision leaves the first high half unused.
        fill(bytes, length, 0x99);
        if (DB_PREC_TO_PREC(dv.db_prec) % 2 == 0)
            bytes[0] = 0x09;
        bytes[length - 1] = low ? kDecimalMinimumSign : kDecimalMaximumSign;
        return E_DB_OK;
    case DB_LOGKEY_TYPE:
    case DB_TABKEY_TYPE:
    case DB_SEC_TYPE:
    case DB_SECID_TYPE:
    case DB_BIT_TYPE:
    case DB_CHA_TYPE:
    case DB_BYTE_TYPE:
        fill(bytes, length, low ? 0x00 : 0xFF);
        return E_DB_OK;
    case DB_CHR_TYPE:
        fill(bytes, length, low ? ' ' : 0xFF);
        return E_DB_OK;
    case DB_VBIT_TYPE:
        // The empty string orders first; every declared bit set orders last.
        if (length < kBitCountBytes)
            return adf::bad_length(cb);
        if (low) {
            store<int32_t>(bytes, 0);
        } else {
            store<int32_t>(bytes, static_cast<int32_t>(adf::bit_count(dv)));
            fill(bytes + kBitCountBytes, length - kBitCountBytes, 0xFF);
        }
        return E_DB_OK;
    case DB_VCH_TYPE:
        // Shorter values are padded with blanks, which order after 0x00.
        fill_counted(bytes, length, static_cast<uint16_t>(length - kCountBytes), low ? 0x00 : 0xFF);
        return E_DB_OK;
    case DB_VBYTE_TYPE:
    case DB_TXT_TYPE:
        // A prefix orders first, so the empty value is the minimum.
        if (low)
            store<uint16_t>(bytes, 0);
        else
            fill_counted(bytes, length, static_cast<uint16_t>(length - kCountBytes), 0xFF);
        return E_DB_OK;
    case DB_INT_TYPE:
        switch (length) {
        case 1: store<int8_t>(bytes, low ? INT8_MIN : INT8_MAX); break;
        case 2: store<int16_t>(bytes, low ? INT16_MIN : INT16_MAX); break;
        case 4: store<int32_t>(bytes, low ? INT32_MIN : INT32_MAX); break;
        default: break;
        }
        return E_DB_OK;
    case DB_FLT_TYPE:
        if (length == 4)
            store<float>(bytes, static_cast<float>(low ? -kFloatBound : kFloatBound));
        else
            store<double>(bytes, low ? -kFloatBound : kFloatBound);
        return E_DB_OK;
    default:
        return adf::internal_error(cb);
    }
}

DB_STATUS make_bound(ADF_CB *cb, DB_DATA_VALUE *dv, End end)
{
    const BoundLengths *lengths = bound_lengths(dv->db_datatype);
    if (lengths == nullptr)
        return adf::internal_error(cb);
    if (dv->db_length == -1) {
        dv->db_length = bound_length(*cb, *lengths, end);
        return E_DB_OK;
    }
    if (dv->db_data == nullptr)
        return E_DB_OK;
    if (const DB_STATUS status = adc_lenchk(cb, 0, dv, nullptr); status != E_DB_OK)
        return status;
    return write_bound(cb, *dv, end);
}

// The nullable descriptor's base view for the slot; a length query stays
// one.
bool base_for_slot(const DB_DATA_VALUE &dv, DB_DATA_VALUE *base)
{
    if (dv.db_length == -1) {
        *base = adf::base_type(dv, -1);
        base->db_data = dv.db_data;
        return true;
    }
    if (dv.db_length < 1)
        return false;
    *base = adf::base_view(dv);
    return true;
}

// What a nullable descriptor gets back from the slot: the length of a
// length query, with its null byte, or its null byte cleared.
void finish_nullable(DB_DATA_VALUE &dv, const DB_DATA_VALUE &base)
{
    if (dv.db_length == -1)
        dv.db_length = base.db_length + 1;
    else if (dv.db_data != nullptr)
        adf::null_byte(dv) = 0;
}

// Stores a finding of adc_isminmax as the error block's code, without a
// message.
DB_STATUS finding(ADF_CB *cb, int32_t code, DB_STATUS status)
{
    cb->adf_errcb.ad_errcode = code;
    cb->adf_errcb.ad_emsglen = 0;
    return status;
}

// Whether `count` bytes are all `byte` (the fill byte of a reference
// buffer), however long the value.
bool all_bytes(const unsigned char *bytes, int32_t count, char byte)
{
    for (int32_t i = 0; i < count; ++i)
        if (bytes[i] != static_cast<unsigned char>(byte))
            return false;
    return true;
}

bool counted_fill(const unsigned char *bytes, int32_t length, char byte)
{
    return load<uint16_t>(bytes) == length - kCountBytes &&
           all_bytes(bytes + kCountBytes, length - kCountBytes, byte);
}

// Whether a bit or bit varying value compares equal to its descriptor's
// minimum or maximum, made on the stack.
DB_STATUS is_bit_bound(ADF_CB *cb, const DB_DATA_VALUE &dv, End end, bool *is)
{
    std::array<unsigned char, kMaxBitBytes> bound{};
    DB_DATA_VALUE made{bound.data(), dv.db_length, dv.db_datatype, dv.db_prec};
    if (dv.db_datatype == DB_BIT_TYPE) {
        const char reference = end == End::Minimum ? Bit_min[0] : Bit_max[0];
        fill(bound.data(), dv.db_length, static_cast<unsigned char>(reference));
    } else if (const DB_STATUS status = write_bound(cb, made, end); status != E_DB_OK) {
        return status;
    }
    DB_DATA_VALUE value = dv;
    int32_t order = 0;
    const DB_STATUS status = adc_compare(cb, &value, &made, &order);
    *is = order == 0;
    return status;
}

// Whether a value whose length has been checked is its datatype's minimum
// or maximum. Lengths count over their low 16 bits.
DB_STATUS is_bound(ADF_CB *cb, const DB_DATA_VALUE &dv, End end, bool *is)
{
    const bool low = end == End::Minimum;
    const int32_t length = dv.db_length & 0xFFFF;
    const unsigned char *bytes = bytes_of(dv);
    switch (dv.db_datatype) {
    case DB_DTE_TYPE: {
        const ADU_DATE_VALUE d = adf::date::read_date(bytes);
        const ADU_DATE_VALUE &bound = low ? ADU_DATE_VALUE{} : kLastDate;
        const bool status_matches = low ? d.dn_status == 0
                                        : (d.dn_status & kAbsoluteAllParts) == kAbsoluteAllParts;
        *is = status_matches && d.dn_highday == bound.dn_highday && d.dn_year == bound.dn_year &&
              d.dn_month == bound.dn_month && d.dn_lowday == bound.dn_lowday &&
              d.dn_time == bound.dn_time;
        return E_DB_OK;
    }
    case DB_MNY_TYPE:
        *is = load<double>(bytes) == (low ? -kMoneyBound : kMoneyBound);
        return E_DB_OK;
    case DB_LOGKEY_TYPE:
    case DB_TABKEY_TYPE:
        *is = all_bytes(bytes, length, low ? Lke_min[0] : Lke_max[0]);
        return E_DB_OK;
    case DB_BIT_TYPE:
        return is_bit_bound(cb, dv, end, is);
    case DB_VBIT_TYPE:
        if (length < kBitCountBytes)
            return adf::bad_length(cb);
        if (low) {
            *is = load<int32_t>(bytes) == 0;
            return E_DB_OK;
        }
        return is_bit_bound(cb, dv, end, is);
    case DB_CHA_TYPE:
    case DB_BYTE_TYPE:
        *is = all_bytes(bytes, length, low ? Cha_min[0] : Cha_max[0]);
        return E_DB_OK;
    case DB_CHR_TYPE:
        *is = all_bytes(bytes, length, low ? Chr_min[0] : Chr_max[0]);
        return E_DB_OK;
    case DB_VCH_TYPE:
        *is = counted_fill(bytes, length, low ? Vch_min[0] : Vch_max[0]);
        return E_DB_OK;
    case DB_VBYTE_TYPE:
        *is = low ? load<uint16_t>(bytes) == 0 : counted_fill(bytes, length, Vch_max[0]);
        return E_DB_OK;
    case DB_TXT_TYPE:
        *is = low ? load<uint16_t>(bytes) == 0 : counted_fill(bytes, length, Txt_max[0]);
        return E_DB_OK;
    case DB_INT_TYPE: {
        int32_t v = 0;
        if (!adf::read_int(bytes, length, &v))
            return adf::bad_length(cb);
        const int32_t bits = length * 8 - 1;
        const int64_t bound = low ? -(int64_t{1} << bits) : (int64_t{1} << bits) - 1;
        *is = v == bound;
        return E_DB_OK;
    }
    case DB_FLT_TYPE:
        if (length == 4)
            *is = load<float>(bytes) == static_cast<float>(low ? -kFloatBound : kFloatBound);
        else
            *is = load<double>(bytes) == (low ? -kFloatBound : kFloatBound);
        return E_DB_OK;
    default:
        return adf::internal_error(cb);
    }
}

}  // namespace

extern "C" DB_STATUS adc_minmaxdv(ADF_CB *cb, DB_DATA_VALUE *min, DB_DATA_VALUE *max)
{
    if (min == nullptr && max == nullptr)
        return E_DB_OK;
    if (min != nullptr && max != nullptr && min->db_datatype != max->db_datatype)
        return adu_error(cb, E_AD3001_DTS_NOT_SAME, 0);
    const DB_DATA_VALUE &typed = min != nullptr ? *min : *max;
    adf::Slot<ADI_SLOT_MINMAXDV>::Routine routine = nullptr;
    if (const DB_STATUS status = adf::find_routine<ADI_SLOT_MINMAXDV>(cb, typed, &routine);
        status != E_DB_OK)
        return status;
    if (typed.db_datatype > 0)
        return routine(cb, min, max);

    DB_DATA_VALUE min_base{}, max_base{};
    if ((min != nullptr && !base_for_slot(*min, &min_base)) ||
        (max != nullptr && !base_for_slot(*max, &max_base)))
        return adf::bad_length(cb);
    const DB_STATUS status = routine(cb, min != nullptr ? &min_base : nullptr,
                                     max != nullptr ? &max_base : nullptr);
    if (DB_FAILURE_MACRO(status))
        return status;
    if (min != nullptr)
        finish_nullable(*min, min_base);
    if (max != nullptr)
        finish_nullable(*max, max_base);
    return status;
}

extern "C" DB_STATUS adc_1minmaxdv_qmx(ADF_CB *cb, DB_DATA_VALUE *min, DB_DATA_VALUE *max)
{
    if (min != nullptr)
        if (const DB_STATUS status = make_bound(cb, min, End::Minimum); status != E_DB_OK)
            return status;
    return max != nullptr ? make_bound(cb, max, End::Maximum) : E_DB_OK;
}

extern "C" DB_STATUS adc_isminmax(ADF_CB *cb, DB_DATA_VALUE *dv)
{
    if (dv == nullptr)
        return finding(cb, E_AD9000_BAD_REQUEST, E_DB_SEVERE);
    adf::Slot<ADI_SLOT_ISMINMAX>::Routine routine = nullptr;
    if (const DB_STATUS status = adf::find_routine<ADI_SLOT_ISMINMAX>(cb, *dv, &routine);
        status != E_DB_OK)
        return status;
    if (dv->db_datatype > 0)
        return routine(cb, dv);
    if (adf_is_null(dv))
        return finding(cb, E_AD0119_IS_NULL, E_DB_WARN);
    if (dv->db_length < 1)
        return adf::bad_length(cb);
    DB_DATA_VALUE base = adf::base_view(*dv);
    return routine(cb, &base);
}

extern "C" DB_STATUS adc_1isminmax_qmx(ADF_CB *cb, DB_DATA_VALUE *dv)
{
    cb->adf_errcb.ad_errcode = 0;
    DB_DATA_VALUE value = *dv;
    if (dv->db_datatype < 0) {
        if (adf_is_null(dv))
            return finding(cb, E_AD0119_IS_NULL, E_DB_WARN);
        if (dv->db_length < 1)
            return adf::bad_length(cb);
        value = adf::base_view(*dv);
    }
    if (const DB_STATUS status = adc_lenchk(cb, 0, &value, nullptr); status != E_DB_OK)
        return status;
    if (value.db_data == nullptr)
        return adf::internal_error(cb);
    for (const auto &[end, code] : {std::pair{End::Minimum, E_AD0117_IS_MINIMUM},
                                   std::pair{End::Maximum, E_AD0118_IS_MAXIMUM}}) {
        bool is = false;
        if (const DB_STATUS status = is_bound(cb, value, end, &is); status != E_DB_OK)
            return status;
        if (is)
            return finding(cb, code, E_DB_WARN);
    }
    return E_DB_OK;
}
