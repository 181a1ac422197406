// Comparison of rows and keys kept as fixed-width records: attribute by
// attribute, an attribute whose bytes are equal passed at once, the common
// types compared inline and the rest through adc_compare. These routines sit
// in the inner loops of sorts and key searches: they allocate nothing and
// read values with memcpy, never past an attribute's length or a varying
// count past its buffer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "services/dispatch.h"
#include "adf_routines.h"
#include "adf_rows.h"
#include "adf_security.h"
#include <portlayer/mh.h>
#include <portlayer/st.h>

static_assert(sizeof(ADT_ATTRIBUTE) == 92 && offsetof(ADT_ATTRIBUTE, att_offset) == 32 &&
              offsetof(ADT_ATTRIBUTE, att_key_offset) == 44 &&
              offsetof(ADT_ATTRIBUTE, att_skip) == 80);
static_assert(sizeof(ADT_SORT_KEY) == 12 && offsetof(ADT_SORT_KEY, key_direction) == 8);

namespace {

using adf::load;

constexpr int32_t kTextCount = 2;     // bytes of a varying string's count

// What is compared: a value's bytes by its attribute's type.
struct Field {
    DB_DT_ID type;
    int32_t length;
    int16_t prec;
};

// Where the comparisons differ: whether security labels take the label
// order directly (the key, sort and change routines) or the general path.
enum class Labels { general, direct };

int32_t sign(int64_t v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

template <class T>
int32_t order(T a, T b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

const ADU_COLL_TABLE *collation(const ADF_CB *cb)
{
    return static_cast<const ADU_COLL_TABLE *>(cb->adf_collation);
}

// Unsigned bytes, the shorter padded with blanks.
int32_t blank_padded(const unsigned char *a, int32_t na, const unsigned char *b, int32_t nb)
{
    const int32_t common = std::min(na, nb);
    if (const int c = std::memcmp(a, b, static_cast<size_t>(common)); c != 0)
        return sign(c);
    for (int32_t i = common; i < na; ++i)
        if (a[i] != ' ')
            return a[i] < ' ' ? -1 : 1;
    for (int32_t i = common; i < nb; ++i)
        if (b[i] != ' ')
            return b[i] < ' ' ? 1 : -1;
    return 0;
}

// Common length by bytes, then the shorter first.
int32_t by_length(const unsigned char *a, int32_t na, const unsigned char *b, int32_t nb)
{
    const int32_t common = std::min(na, nb);
    if (const int c = std::memcmp(a, b, static_cast<size_t>(common)); c != 0)
        return sign(c);
    return order(na, nb);
}

// The characters of a varying string, its count clamped to the buffer.
int32_t counted(const unsigned char *value, int32_t length)
{
    if (length < kTextCount)
        return 0;
    return std::min<int32_t>(load<uint16_t>(value), length - kTextCount);
}

// Orders two strings of one kind: mode 0 text, 1 blank padded, 2 blanks
// not significant; through the session's collation when it has one.
int32_t strings(const ADF_CB *cb, int32_t mode, const unsigned char *a, int32_t na,
                const unsigned char *b, int32_t nb)
{
    if (const ADU_COLL_TABLE *table = collation(cb))
        return sign(adugcmp(table, mode, a, a + na, b, b + nb));
    switch (mode) {
    case 0:
        return by_length(a, na, b, nb);
    case 1:
        return blank_padded(a, na, b, nb);
    default:
        return sign(ZRSTscompare(reinterpret_cast<const char *>(a), static_cast<size_t>(na),
                                 reinterpret_cast<const char *>(b), static_cast<size_t>(nb)));
    }
}

DB_STATUS general(ADF_CB *cb, const Field &f, const unsigned char *a, const unsigned char *b,
                  int32_t *result)
{
    DB_DATA_VALUE va{const_cast<unsigned char *>(a), f.length, f.type, f.prec};
    DB_DATA_VALUE vb{const_cast<unsigned char *>(b), f.length, f.type, f.prec};
    int32_t r = 0;
    if (const DB_STATUS status = adc_compare(cb, &va, &vb, &r); status != E_DB_OK)
        return status;
    *result = sign(r);
    return E_DB_OK;
}

// Orders two non-null values of one attribute.
DB_STATUS values(ADF_CB *cb, const Field &f, const unsigned char *a, const unsigned char *b,
                 Labels labels, int32_t *result)
{
    switch (f.type) {
    case DB_FLT_TYPE:
    case DB_MNY_TYPE:
        if (f.length == 4) {
            *result = order<double>(load<float>(a), load<float>(b));
            return E_DB_OK;
        }
        if (f.length == 8) {
            *result = order(load<double>(a), load<double>(b));
            return E_DB_OK;
        }
        break;
    case DB_INT_TYPE: {
        int32_t x = 0, y = 0;
        if (adf::read_int(a, f.length, &x) && adf::read_int(b, f.length, &y)) {
            *result = order(x, y);
            return E_DB_OK;
        }
        break;
    }
    case DB_DEC_TYPE: {
        const int32_t p = DB_PREC_TO_PREC(f.prec), s = DB_PREC_TO_SCALE(f.prec);
        if (f.length < p / 2 + 1)
            break;
        *result = sign(MHpkcmp(a, p, s, b, p, s));
        return E_DB_OK;
    }
    case DB_CHA_TYPE:
        *result = strings(cb, 1, a, f.length, b, f.length);
        return E_DB_OK;
    case DB_VCH_TYPE:
        *result = strings(cb, 1, a + kTextCount, counted(a, f.length), b + kTextCount,
                          counted(b, f.length));
        return E_DB_OK;
    case DB_CHR_TYPE:
        *result = strings(cb, 2, a, f.length, b, f.length);
        return E_DB_OK;
    case DB_TXT_TYPE:
        *result = strings(cb, 0, a + kTextCount, counted(a, f.length), b + kTextCount,
                          counted(b, f.length));
        return E_DB_OK;
    case DB_SEC_TYPE: {
        if (labels == Labels::general || f.length < ADF_SECLABEL_LENGTH)
            break;
        unsigned char la[ADF_SECLABEL_LENGTH], lb[ADF_SECLABEL_LENGTH];
        std::memcpy(la, a, sizeof la);
        std::memcpy(lb, b, sizeof lb);
        DB_DATA_VALUE va{la, ADF_SECLABEL_LENGTH, DB_SEC_TYPE, 0};
        DB_DATA_VALUE vb{lb, ADF_SECLABEL_LENGTH, DB_SEC_TYPE, 0};
        int32_t r = 0;
        if (const DB_STATUS status = adu_1seclbl_cmp(cb, &va, &vb, &r); status != E_DB_OK)
            return status;
        *result = sign(r);
        return E_DB_OK;
    }
    default:
        break;
    }
    return general(cb, f, a, b, result);
}

// Whether two values of an attribute are null or not: both null, only one
// (*result 1 when the first), or neither (the field then its base type).
enum class Nulls { both, one, neither };

Nulls nulls(Field &f, const unsigned char *a, const unsigned char *b, int32_t *result)
{
    if (f.type >= 0 || f.length < 1)
        return Nulls::neither;
    const bool na = (a[f.length - 1] & ADF_NVL_BIT) != 0;
    const bool nb = (b[f.length - 1] & ADF_NVL_BIT) != 0;
    if (na && nb)
        return Nulls::both;
    if (na || nb) {
        *result = na ? 1 : -1;
        return Nulls::one;
    }
    f.type = static_cast<DB_DT_ID>(adf_base_id(f.type));
    f.length -= 1;
    return Nulls::neither;
}

// Orders one attribute of two records; equal byte images are equal at once.
DB_STATUS attribute(ADF_CB *cb, Field f, const unsigned char *a, const unsigned char *b,
                    Labels labels, int32_t *result)
{
    *result = 0;
    if (f.length <= 0 || std::memcmp(a, b, static_cast<size_t>(f.length)) == 0)
        return E_DB_OK;
    switch (nulls(f, a, b, result)) {
    case Nulls::both:
    case Nulls::one:
        return E_DB_OK;
    case Nulls::neither:
        break;
    }
    return values(cb, f, a, b, labels, result);
}

Field field_of(const ADT_ATTRIBUTE &att) { return {att.att_type, att.att_length, att.att_prec}; }

const unsigned char *at(const void *record, int16_t offset)
{
    return static_cast<const unsigned char *>(record) + offset;
}

// Where an attribute lies in a record: at its row or at its key offset.
enum class Place { row, key };

const unsigned char *at(const void *record, const ADT_ATTRIBUTE &att, Place place)
{
    return at(record, place == Place::row ? att.att_offset : att.att_key_offset);
}

// The two records a walk compares and where their attributes lie.
struct Records {
    const void *first;
    Place first_place;
    const void *second;
    Place second_place;
};

// Walks `count` attributes, the i-th given by `attribute_at(i)`, until one
// differs.
template <class AttributeAt>
DB_STATUS walk(ADF_CB *cb, int32_t count, AttributeAt attribute_at, const Records &r, Labels labels,
               int32_t *result)
{
    for (int32_t i = 0; i < count; ++i) {
        const ADT_ATTRIBUTE &att = attribute_at(i);
        int32_t order = 0;
        if (const DB_STATUS status = attribute(cb, field_of(att), at(r.first, att, r.first_place),
                                               at(r.second, att, r.second_place), labels, &order);
            status != E_DB_OK)
            return status;
        if (order != 0) {
            *result = order;
            return E_DB_OK;
        }
    }
    *result = 0;
    return E_DB_OK;
}

void set_bit(uint32_t *bits, int32_t i) { bits[i / 32] |= 1u << (i % 32); }

}  // namespace

extern "C" {

DB_STATUS adt_tupcmp(ADF_CB *cb, int32_t count, ADT_ATTRIBUTE *attributes, void *row1,
                     void *row2, int32_t *result)
{
    return walk(cb, count, [&](int32_t i) -> const ADT_ATTRIBUTE & { return attributes[i + 1]; },
                {row1, Place::row, row2, Place::row}, Labels::general, result);
}

DB_STATUS adt_ktktcmp(ADF_CB *cb, int32_t count, ADT_ATTRIBUTE **keys, void *row1, void *row2,
                      int32_t *result)
{
    return walk(cb, count, [&](int32_t i) -> const ADT_ATTRIBUTE & { return *keys[i]; },
                {row1, Place::row, row2, Place::row}, Labels::general, result);
}

DB_STATUS adt_kkcmp(ADF_CB *cb, int32_t count, ADT_ATTRIBUTE **keys, void *key1, void *key2,
                    int32_t *result)
{
    return walk(cb, count, [&](int32_t i) -> const ADT_ATTRIBUTE & { return *keys[i]; },
                {key1, Place::key, key2, Place::key}, Labels::direct, result);
}

DB_STATUS adt_keytupcmp(ADF_CB *cb, int32_t count, void *key, ADT_ATTRIBUTE **keys, void *row,
                        int32_t *result)
{
    return walk(cb, count, [&](int32_t i) -> const ADT_ATTRIBUTE & { return *keys[i]; },
                {key, Place::key, row, Place::row}, Labels::direct, result);
}

int32_t adt_sortcmp(ADF_CB *cb, ADT_SORT_KEY *keys, int32_t count, void *row1, void *row2,
                    int32_t different)
{
    for (int32_t k = 0; k < count; ++k) {
        const ADT_SORT_KEY &key = keys[k];
        const unsigned char *a = at(row1, key.key_offset);
        const unsigned char *b = at(row2, key.key_offset);
        const Field f{key.key_type, key.key_length, key.key_prec};
        if (adf_base_id(f.type) == DB_DIF_TYPE) {
            if (f.length > 0 && std::memcmp(a, b, static_cast<size_t>(f.length)) != 0)
                return different;
            continue;
        }
        int32_t r = 0;
        if (const DB_STATUS status = attribute(cb, f, a, b, Labels::direct, &r); status != E_DB_OK)
            return status;
        if (r != 0) {
            const int32_t number = k + 1;
            return (r > 0) == (key.key_direction == 0) ? number : -number;
        }
    }
    return 0;
}

DB_STATUS adt_compute_change(ADF_CB *cb, int32_t count, ADT_ATTRIBUTE *attributes, void *row1,
                             void *row2, uint32_t *bytes_changed, uint32_t *values_changed,
                             int32_t *key_change, int32_t *other_change)
{
    for (int32_t i = 1; i <= count; ++i) {
        const ADT_ATTRIBUTE &att = attributes[i];
        Field f = field_of(att);
        const unsigned char *a = at(row1, att.att_offset);
        const unsigned char *b = at(row2, att.att_offset);
        if (att.att_skip != 0 || f.length <= 0 ||
            std::memcmp(a, b, static_cast<size_t>(f.length)) == 0)
            continue;
        set_bit(bytes_changed, i);
        int32_t &change = att.att_key_seq != 0 ? *key_change : *other_change;
        int32_t r = 0;
        bool value_differs = false;
        switch (nulls(f, a, b, &r)) {
        case Nulls::both:
            break;
        case Nulls::one:
            value_differs = true;
            break;
        case Nulls::neither: {
            const ADI_DT_ENTRY *entry = adf::find_datatype(f.type);
            if (f.type == DB_LVCH_TYPE || f.type == DB_LBYTE_TYPE ||
                (entry != nullptr && (entry->adi_dtstat_bits & AD_NO_COMPARE) != 0)) {
                value_differs = true;
                break;
            }
            if (const DB_STATUS status = values(cb, f, a, b, Labels::direct, &r); status != E_DB_OK)
                return status;
            value_differs = r != 0;
            break;
        }
        }
        if (value_differs) {
            change |= 2;
            set_bit(values_changed, i);
        } else {
            change |= 1;
        }
    }
    return E_DB_OK;
}

}  // extern "C"
