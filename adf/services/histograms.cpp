// Histogram mapping: a column's datatype maps onto a simple histogram
// datatype (char, integer, float or bit) whose values are the cells'
// boundaries. Here are the built-in routines of the histogram slots (type
// and length, element of a value, lowest and highest elements, default
// bounds) and the predecessor of a histogram value; the dispatchers of the
// type-and-length, element and bound slots are in dispatch.cpp.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "services/dispatch.h"
#include "adf_routines.h"
#include "adf_security.h"
#include <portlayer/cv.h>

namespace {

using adf::bytes_of;
using adf::load;
using adf::store;

constexpr int32_t kMaxCharElement = 1950;   // the longest char histogram element
constexpr int32_t kMaxBitElement = 8;       // the longest bit histogram element
constexpr int32_t kLabelElement = 64;       // char element of the security labels
constexpr int32_t kTextCount = 2;           // bytes of a varying string's count
constexpr int32_t kBitCount = 4;            // bytes of a bit varying value's count

void set_hist(DB_DATA_VALUE *hist, DB_DT_ID type, int32_t length, int16_t precision = 0)
{
    hist->db_datatype = type;
    hist->db_length = length;
    hist->db_prec = precision;
}

// The char element length of a string column of `length` bytes: the asked
// length when one is asked and shorter, at most kMaxCharElement.
int32_t char_element_length(int32_t length, int32_t asked)
{
    const int32_t chosen = asked > 0 ? std::min(asked, length) : length;
    return std::clamp(chosen, 0, kMaxCharElement);
}

// A bit column of `length` bytes and `precision` bits in its last byte.
void bit_element(DB_DATA_VALUE *hist, int32_t length, int16_t precision)
{
    if (length <= kMaxBitElement)
        set_hist(hist, DB_BIT_TYPE, length, precision);
    else
        set_hist(hist, DB_BIT_TYPE, kMaxBitElement, kMaxBitElement);
}

// Copies at most `count` bytes of `from` into the element and fills the
// rest of it with `fill`.
void copy_filled(const DB_DATA_VALUE &hist, const unsigned char *from, int32_t count,
                 unsigned char fill)
{
    const int32_t room = std::max(hist.db_length, 0);
    const int32_t n = std::clamp(count, 0, room);
    if (n > 0)
        std::memcpy(hist.db_data, from, static_cast<size_t>(n));
    std::memset(bytes_of(hist) + n, fill, static_cast<size_t>(room - n));
}

// The count of a varying string, within its buffer.
int32_t varying_count(const DB_DATA_VALUE &dv)
{
    if (dv.db_length < kTextCount)
        return 0;
    return std::min<int32_t>(load<uint16_t>(dv.db_data), dv.db_length - kTextCount);
}

// The histogram element of a security label: its text through the label's
// coercion into the char element.
DB_STATUS label_element(ADF_CB *cb, const DB_DATA_VALUE &value, DB_DATA_VALUE *hist)
{
    if (value.db_length < ADF_SECLABEL_LENGTH)
        return adf::bad_length(cb);
    unsigned char work[ADF_SECLABEL_LENGTH];
    std::memcpy(work, value.db_data, sizeof work);
    DB_DATA_VALUE label{work, ADF_SECLABEL_LENGTH, DB_SEC_TYPE, 0};
    const DB_STATUS status = adc_cvinto(cb, &label, hist);
    if (DB_FAILURE_MACRO(status) && (cb->adf_errcb.ad_errclass == ADF_USER_ERROR ||
                                     cb->adf_errcb.ad_errcode == E_AD2009_NOT_COERCIBLE))
        return adu_error(cb, E_AD1090_BAD_DEFAULT, 0);
    return status;
}

// ---- Bounds -----------------------------------------------------------

enum class BoundKind {
    fill,      // every byte of the element one value
    integer,   // an integer of the element's length (1, 2 or 4 bytes)
    real,      // a float of the element's length (4 or 8 bytes)
    none,      // no such bound: the internal error
};

enum Bound { kMin, kMax, kDefaultMin, kDefaultMax, kBounds };

// The four bounds of a column datatype: fill bytes, or numbers by the
// element's length (integers of 1, 2, 4 bytes; floats by the 4-byte value
// for either length unless the 8-byte one differs).
struct BoundRow {
    DB_DT_ID type;
    BoundKind kind[kBounds];
    unsigned char fill[kBounds];
    int64_t integer[kBounds][3];   // by element length 1, 2, 4
    double real[kBounds];
};

constexpr BoundKind F = BoundKind::fill, I = BoundKind::integer, R = BoundKind::real,
                    N = BoundKind::none;
constexpr int64_t kI4Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kI4Max = std::numeric_limits<int32_t>::max();

constexpr BoundRow kBoundRows[] = {
    {DB_DTE_TYPE, {I, I, I, I}, {}, {{0, 0, kI4Min}, {0, 0, kI4Max}, {0, 0, kI4Min}, {0, 0, kI4Max}}, {}},
    {DB_MNY_TYPE, {I, I, I, I}, {},
     {{0, 0, -999'999'999}, {0, 0, 999'999'999}, {0, 0, -999'999'999}, {0, 0, 999'999'999}}, {}},
    {DB_DEC_TYPE, {R, R, R, R}, {}, {}, {-1e31, 1e31, 0.0, 1000.0}},
    {DB_LOGKEY_TYPE, {F, F, F, F}, {0x00, 0xFF, 0x00, 0xFF}, {}, {}},
    {DB_TABKEY_TYPE, {F, F, F, F}, {0x00, 0xFF, 0x00, 0xFF}, {}, {}},
    {DB_SECID_TYPE, {N, N, F, F}, {0x00, 0x00, 0x00, 0xFF}, {}, {}},
    {DB_BIT_TYPE, {F, F, F, F}, {0x00, 0xFF, 0x00, 0xFF}, {}, {}},
    {DB_VBIT_TYPE, {F, F, F, F}, {0x00, 0xFF, 0x00, 0xFF}, {}, {}},
    {DB_CHA_TYPE, {F, F, F, F}, {0x00, 0xFF, 'A', 'z'}, {}, {}},
    {DB_VCH_TYPE, {F, F, F, F}, {0x00, 0xFF, 'A', 'z'}, {}, {}},
    {DB_BYTE_TYPE, {F, F, F, F}, {0x00, 0xFF, 0x00, 0xFF}, {}, {}},
    {DB_VBYTE_TYPE, {F, F, F, F}, {0x00, 0xFF, 0x00, 0xFF}, {}, {}},
    {DB_INT_TYPE, {I, I, I, I}, {},
     {{-128, -32'768, kI4Min}, {127, 32'767, kI4Max}, {0, 0, 0}, {100, 1'000, 5'000}}, {}},
    {DB_FLT_TYPE, {R, R, R, R}, {}, {}, {-1e37, 1e37, 0.0, 1000.0}},
    {DB_CHR_TYPE, {F, F, F, F}, {'!', '~', 'A', 'z'}, {}, {}},
    {DB_TXT_TYPE, {F, F, F, F}, {0x00, 0x7F, 'A', 'z'}, {}, {}},
    {DB_SEC_TYPE, {F, F, F, F}, {0x00, 0xFF, 0x00, 0xFF}, {}, {}},
};

// Writes one bound of the column's datatype into the element; an integer or
// float element of another length is left unwritten.
DB_STATUS write_bound(ADF_CB *cb, const DB_DATA_VALUE &column, const DB_DATA_VALUE &hist,
                      Bound bound)
{
    const BoundRow *row = nullptr;
    for (const BoundRow &r : kBoundRows)
        if (r.type == column.db_datatype)
            row = &r;
    if (row == nullptr || row->kind[bound] == BoundKind::none)
        return adf::internal_error(cb);
    switch (row->kind[bound]) {
    case BoundKind::fill:
        std::memset(hist.db_data, row->fill[bound], static_cast<size_t>(std::max(hist.db_length, 0)));
        break;
    case BoundKind::integer: {
        const int64_t *by_length = row->integer[bound];
        if (hist.db_length == 1)
            store<int8_t>(hist.db_data, static_cast<int8_t>(by_length[0]));
        else if (hist.db_length == 2)
            store<int16_t>(hist.db_data, static_cast<int16_t>(by_length[1]));
        else if (hist.db_length == 4)
            store<int32_t>(hist.db_data, static_cast<int32_t>(by_length[2]));
        break;
    }
    case BoundKind::real:
        if (hist.db_length == 4)
            store<float>(hist.db_data, static_cast<float>(row->real[bound]));
        else if (hist.db_length == 8)
            store<double>(hist.db_data, row->real[bound]);
        break;
    case BoundKind::none:
        break;
    }
    return E_DB_OK;
}

// ---- Predecessors -----------------------------------------------------

// The byte string just below `from`: trailing 0x00 bytes become 0xFF and
// the last nonzero byte is one less; all zeros stay zeros.
void byte_predecessor(const unsigned char *from, unsigned char *to, int32_t length)
{
    std::memmove(to, from, static_cast<size_t>(length));
    int32_t i = length - 1;
    while (i >= 0 && from[i] == 0x00)
        --i;
    if (i < 0)
        return;
    to[i] = static_cast<unsigned char>(from[i] - 1);
    std::memset(to + i + 1, 0xFF, static_cast<size_t>(length - 1 - i));
}

template <class T>
void integer_predecessor(const void *from, void *to)
{
    const T v = load<T>(from);
    store<T>(to, v == std::numeric_limits<T>::min() ? v : static_cast<T>(v - 1));
}

template <class T>
void float_predecessor(const void *from, void *to, T plus, T eps, T minus)
{
    const T v = load<T>(from);
    store<T>(to, v > 0 ? v * minus : v < 0 ? v * plus : -eps);
}

}  // namespace

extern "C" DB_STATUS adc_1hg_dtln_qmx(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *hist)
{
    const int32_t length = dv->db_length;
    const int32_t asked = hist->db_length;
    switch (dv->db_datatype) {
    case DB_DTE_TYPE:
    case DB_MNY_TYPE:
        set_hist(hist, DB_INT_TYPE, 4);
        return E_DB_OK;
    case DB_DEC_TYPE:
        set_hist(hist, DB_FLT_TYPE, 8);
        return E_DB_OK;
    case DB_INT_TYPE:
    case DB_FLT_TYPE:
        set_hist(hist, dv->db_datatype, length);
        return E_DB_OK;
    case DB_LOGKEY_TYPE:
    case DB_TABKEY_TYPE:
    case DB_CHA_TYPE:
    case DB_BYTE_TYPE:
    case DB_CHR_TYPE:
        set_hist(hist, DB_CHA_TYPE, char_element_length(length, asked));
        return E_DB_OK;
    case DB_VCH_TYPE:
    case DB_VBYTE_TYPE:
    case DB_TXT_TYPE:
        set_hist(hist, DB_CHA_TYPE, char_element_length(length - kTextCount, asked));
        return E_DB_OK;
    case DB_BIT_TYPE:
        bit_element(hist, length, dv->db_prec);
        return E_DB_OK;
    case DB_VBIT_TYPE:
        bit_element(hist, length - kBitCount, dv->db_prec);
        return E_DB_OK;
    case DB_SEC_TYPE:
    case DB_SECID_TYPE:
        set_hist(hist, DB_CHA_TYPE, kLabelElement);
        return E_DB_OK;
    default:
        return adf::internal_error(cb);
    }
}

extern "C" DB_STATUS adc_1helem_qmx(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *hist)
{
    const DB_DATA_VALUE &value = *dv;
    const unsigned char *bytes = bytes_of(value);
    switch (value.db_datatype) {
    case DB_DTE_TYPE:
        return adu_3datehmap(cb, dv, hist);
    case DB_MNY_TYPE:
        return adu_5mnyhmap(cb, dv, hist);
    case DB_DEC_TYPE: {
        const int32_t precision = DB_PREC_TO_PREC(value.db_prec);
        if (value.db_length < precision / 2 + 1 || hist->db_length != 8)
            return adf::bad_length(cb);
        double element = 0;
        if (CVpkf(value.db_data, precision, DB_PREC_TO_SCALE(value.db_prec), &element) != 0)
            return adu_error(cb, E_AD1014_BAD_VALUE, 0);
        store<double>(hist->db_data, element);
        return E_DB_OK;
    }
    case DB_LOGKEY_TYPE:
    case DB_TABKEY_TYPE:
    case DB_INT_TYPE:
    case DB_FLT_TYPE:
    case DB_SECID_TYPE:
    case DB_BIT_TYPE:
        copy_filled(*hist, bytes, value.db_length, 0x00);
        return E_DB_OK;
    case DB_CHA_TYPE:
    case DB_BYTE_TYPE:
        copy_filled(*hist, bytes, value.db_length, ' ');
        return E_DB_OK;
    case DB_VCH_TYPE:
    case DB_VBYTE_TYPE:
        copy_filled(*hist, bytes + kTextCount, varying_count(value), ' ');
        return E_DB_OK;
    case DB_TXT_TYPE:
        copy_filled(*hist, bytes + kTextCount, varying_count(value), 0x00);
        return E_DB_OK;
    case DB_CHR_TYPE: {
        // The characters without their blanks, gathered in place.
        const int32_t room = std::max(hist->db_length, 0);
        unsigned char *out = bytes_of(*hist);
        int32_t n = 0;
        for (int32_t i = 0; i < value.db_length && n < room; ++i)
            if (bytes[i] != ' ')
                out[n++] = bytes[i];
        std::memset(out + n, 0x00, static_cast<size_t>(room - n));
        return E_DB_OK;
    }
    case DB_VBIT_TYPE: {
        if (value.db_length < kBitCount)
            return adf::bad_length(cb);
        const int64_t bits = std::max<int64_t>(load<int32_t>(bytes), 0);
        const int32_t whole = static_cast<int32_t>(
            std::min<int64_t>(bits / 8, value.db_length - kBitCount));
        copy_filled(*hist, bytes + kBitCount, whole, 0x00);
        return E_DB_OK;
    }
    case DB_SEC_TYPE:
        return label_element(cb, value, hist);
    default:
        return adf::internal_error(cb);
    }
}

extern "C" DB_STATUS adc_1hmin_qmx(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *hist)
{
    return write_bound(cb, *dv, *hist, kMin);
}

extern "C" DB_STATUS adc_1hmax_qmx(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *hist)
{
    return write_bound(cb, *dv, *hist, kMax);
}

extern "C" DB_STATUS adc_2dhmin_qmx(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *hist)
{
    return write_bound(cb, *dv, *hist, kDefaultMin);
}

extern "C" DB_STATUS adc_1dhmax_qmx(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *hist)
{
    return write_bound(cb, *dv, *hist, kDefaultMax);
}

extern "C" DB_STATUS adc_hdec(ADF_CB *cb, DB_DATA_VALUE *value, DB_DATA_VALUE *result)
{
    if (adf::find_datatype(value->db_datatype) == nullptr ||
        adf::find_datatype(result->db_datatype) == nullptr)
        return adf::unknown_datatype(cb);
    if (adf::dt_index(value->db_datatype) != adf::dt_index(result->db_datatype))
        return adu_error(cb, E_AD3001_DTS_NOT_SAME, 0);
    const int32_t length = value->db_length;
    switch (value->db_datatype) {
    case DB_BIT_TYPE:
    case DB_CHA_TYPE:
    case DB_BYTE_TYPE:
        if (length < 0 || result->db_length < length)
            return adf::bad_length(cb);
        byte_predecessor(bytes_of(*value), bytes_of(*result), length);
        return E_DB_OK;
    case DB_INT_TYPE:
        if (result->db_length < length)
            return adf::bad_length(cb);
        switch (length) {
        case 1: integer_predecessor<int8_t>(value->db_data, result->db_data); return E_DB_OK;
        case 2: integer_predecessor<int16_t>(value->db_data, result->db_data); return E_DB_OK;
        case 4: integer_predecessor<int32_t>(value->db_data, result->db_data); return E_DB_OK;
        default: return adf::bad_length(cb);
        }
    case DB_FLT_TYPE: {
        if (result->db_length < length)
            return adf::bad_length(cb);
        const ADF_GLOBS &g = *Adf_globs;
        if (length == 4)
            float_predecessor<float>(value->db_data, result->db_data, g.adf_f4_plus, g.adf_f4_eps,
                                     g.adf_f4_minus);
        else if (length == 8)
            float_predecessor<double>(value->db_data, result->db_data, g.adf_f8_plus, g.adf_f8_eps,
                                      g.adf_f8_minus);
        else
            return adf::bad_length(cb);
        return E_DB_OK;
    }
    default:
        return adu_error(cb, E_AD3011_NO_HISTOGRAM, 0);
    }
}
