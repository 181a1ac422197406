// Key building: adc_keybld turns a comparison of a column with a constant
// into a key type and the low and high keys a keyed search uses. Values of
// the column's own fixed-size datatype and length are copied straight into
// the keys; any other constant goes to the key builder of the column's
// datatype, and the open ends are filled with the datatype's minimum and
// maximum. Every range built holds every row the comparison can be true
// for. It runs on the expression executor's path: nothing is allocated,
// copies live on the stack.
#include <cstdint>
#include <cstring>

#include "services/dispatch.h"

namespace {

using adf::bytes_of;

constexpr double kMoneyBound = 99999999999999.0;   // cents

bool has_data(const DB_DATA_VALUE &dv) { return dv.db_data != nullptr; }
bool nullable(const DB_DATA_VALUE &dv) { return dv.db_datatype < 0; }

// The bytes of a value or key without its null byte.
int32_t base_length(const DB_DATA_VALUE &dv)
{
    return nullable(dv) ? dv.db_length - 1 : dv.db_length;
}

DB_DATA_VALUE base_of(const DB_DATA_VALUE &dv) { return nullable(dv) ? adf::base_view(dv) : dv; }

bool keyed_operator(int32_t op)
{
    switch (op) {
    case ADI_NE_OP: case ADI_LT_OP: case ADI_LE_OP: case ADI_EQ_OP: case ADI_GT_OP:
    case ADI_GE_OP: case ADI_LIKE_OP: case ADC_EQ_NULLS_OP:
        return true;
    default:
        return false;
    }
}

// The datatypes whose keys are the value's bytes when the constant has the
// column's type and length.
bool copied_directly(int32_t type)
{
    switch (type) {
    case DB_FLT_TYPE: case DB_INT_TYPE: case DB_DEC_TYPE: case DB_MNY_TYPE: case DB_DTE_TYPE:
    case DB_SEC_TYPE: case DB_SECID_TYPE: case DB_LOGKEY_TYPE: case DB_TABKEY_TYPE:
        return true;
    default:
        return false;
    }
}

bool string_type(int32_t type)
{
    return type == DB_CHR_TYPE || type == DB_CHA_TYPE || type == DB_VCH_TYPE || type == DB_TXT_TYPE;
}

DB_STATUS empty_range(ADF_CB *cb, ADC_KEY_BLOCK &b)
{
    b.adc_tykey = ADC_KNOMATCH;
    return adc_minmaxdv(cb, &b.adc_hikey, &b.adc_lokey);
}

DB_STATUS full_range(ADF_CB *cb, ADC_KEY_BLOCK &b, int32_t key_type)
{
    b.adc_tykey = key_type;
    return adc_minmaxdv(cb, &b.adc_lokey, &b.adc_hikey);
}

// Sets the null byte of each nullable key that has data.
DB_STATUS set_key_null_bytes(ADF_CB *cb, ADC_KEY_BLOCK &b, unsigned char byte)
{
    for (DB_DATA_VALUE *key : {&b.adc_lokey, &b.adc_hikey}) {
        if (has_data(*key) && nullable(*key) && key->db_length < 1)
            return adf::bad_length(cb);
    }
    for (DB_DATA_VALUE *key : {&b.adc_lokey, &b.adc_hikey})
        if (has_data(*key) && nullable(*key))
            adf::null_byte(*key) = byte;
    return E_DB_OK;
}

// Moves a key one step of its datatype toward the inside of the range:
// integers by 1, money by one cent. False, with the key unchanged, for a key
// already at the end of its range and for every other datatype.
bool step_key(const DB_DATA_VALUE &key, bool up)
{
    const DB_DATA_VALUE k = base_of(key);
    switch (adf_base_id(k.db_datatype)) {
    case DB_INT_TYPE: {
        int32_t v = 0;
        if (!adf::read_int(k.db_data, k.db_length, &v))
            return false;
        const int32_t bits = k.db_length * 8 - 1;
        const int64_t end = up ? (int64_t{1} << bits) - 1 : -(int64_t{1} << bits);
        if (v == end)
            return false;
        v += up ? 1 : -1;
        switch (k.db_length) {
        case 1: adf::store<int8_t>(k.db_data, static_cast<int8_t>(v)); break;
        case 2: adf::store<int16_t>(k.db_data, static_cast<int16_t>(v)); break;
        default: adf::store<int32_t>(k.db_data, v); break;
        }
        return true;
    }
    case DB_MNY_TYPE: {
        if (k.db_length != static_cast<int32_t>(sizeof(double)))
            return false;
        const double v = adf::load<double>(k.db_data);
        if (up ? v >= kMoneyBound : v <= -kMoneyBound)
            return false;
        adf::store<double>(k.db_data, v + (up ? 1.0 : -1.0));
        return true;
    }
    default:
        // Strings have no next value: x > 'ab' holds for 'abc'.
        return false;
    }
}

// A strict bound becomes the inclusive one of the next value: x > 5 reads
// x >= 6, x < 5 reads x <= 4.
void tighten_strict_bound(ADC_KEY_BLOCK &b)
{
    if (b.adc_opkey == ADI_GT_OP && has_data(b.adc_lokey) && step_key(b.adc_lokey, true))
        b.adc_opkey = ADI_GE_OP;
    else if (b.adc_opkey == ADI_LT_OP && has_data(b.adc_hikey) && step_key(b.adc_hikey, false))
        b.adc_opkey = ADI_LE_OP;
}

// Fills the open end of a one-sided range (key type 4 or 5) with the
// datatype's minimum or maximum, then tightens a strict bound.
DB_STATUS fill_open_end(ADF_CB *cb, ADC_KEY_BLOCK &b)
{
    const DB_STATUS status = b.adc_tykey == ADC_KHIGHKEY
                                 ? adc_minmaxdv(cb, &b.adc_lokey, nullptr)
                                 : adc_minmaxdv(cb, nullptr, &b.adc_hikey);
    if (status == E_DB_OK)
        tighten_strict_bound(b);
    return status;
}

// Writes `count` value bytes into a key and clears its null byte.
void put_key(const DB_DATA_VALUE &key, const void *value, int32_t count)
{
    std::memcpy(key.db_data, value, static_cast<std::size_t>(count));
    if (nullable(key))
        adf::null_byte(key) = 0;
}

// The key type alone, for a constant without data.
int32_t key_type_only(const ADC_KEY_BLOCK &b, const ADI_DT_ENTRY &value_entry, int32_t column)
{
    const int32_t value = adf_base_id(b.adc_kdv.db_datatype);
    if ((value_entry.adi_dtstat_bits & AD_IMPLICIT_COERCE) == 0 && value != column)
        return ADC_KALLMATCH;
    if ((value == DB_INT_TYPE || value == DB_FLT_TYPE) && string_type(column))
        return ADC_KALLMATCH;
    switch (b.adc_opkey) {
    case ADI_NE_OP: return ADC_KNOTEQUAL;
    case ADI_LT_OP: case ADI_LE_OP: return ADC_KHIGHKEY;
    case ADI_EQ_OP: case ADC_EQ_NULLS_OP:
        return value == DB_CHR_TYPE && column != DB_CHR_TYPE ? ADC_KALLMATCH : ADC_KEXACTKEY;
    case ADI_GT_OP: case ADI_GE_OP: return ADC_KLOWKEY;
    default: return ADC_KRANGEKEY;
    }
}

// The constant has the column's fixed-size datatype and length: its bytes
// are the key.
DB_STATUS copy_value(ADF_CB *cb, ADC_KEY_BLOCK &b)
{
    const int32_t count = base_length(b.adc_kdv);
    if (count < 1 || (has_data(b.adc_hikey) && base_length(b.adc_hikey) != count))
        return adf::bad_length(cb);
    const void *value = b.adc_kdv.db_data;
    switch (b.adc_opkey) {
    case ADI_NE_OP:
    case ADI_EQ_OP:
    case ADC_EQ_NULLS_OP:
        b.adc_tykey = b.adc_opkey == ADI_NE_OP ? ADC_KNOTEQUAL : ADC_KEXACTKEY;
        for (const DB_DATA_VALUE *key : {&b.adc_lokey, &b.adc_hikey})
            if (has_data(*key))
                put_key(*key, value, count);
        return E_DB_OK;
    case ADI_LT_OP:
    case ADI_LE_OP:
    case ADI_GT_OP:
    case ADI_GE_OP: {
        const bool high = b.adc_opkey == ADI_LT_OP || b.adc_opkey == ADI_LE_OP;
        b.adc_tykey = high ? ADC_KHIGHKEY : ADC_KLOWKEY;
        if (const DB_DATA_VALUE &key = high ? b.adc_hikey : b.adc_lokey; has_data(key))
            put_key(key, value, count);
        return fill_open_end(cb, b);
    }
    default:
        // like on a datatype without patterns: no key type.
        return E_DB_OK;
    }
}

// Completes the keys the column's key builder left, by the key type it set.
DB_STATUS complete_keys(ADF_CB *cb, ADC_KEY_BLOCK &b)
{
    switch (b.adc_tykey) {
    case ADC_KNOMATCH:
        return empty_range(cb, b);
    case ADC_KEXACTKEY: {
        if (!has_data(b.adc_hikey))
            return E_DB_OK;
        if (!has_data(b.adc_lokey)) {
            // The builder wrote no key: build once more into the high key.
            ADC_KEY_BLOCK again = b;
            again.adc_lokey = b.adc_hikey;
            again.adc_hikey.db_data = nullptr;
            const DB_STATUS status = adc_keybld(cb, &again);
            b.adc_tykey = again.adc_tykey;
            return status;
        }
        const int32_t count = base_length(b.adc_lokey);
        if (count < 0 || base_length(b.adc_hikey) < count)
            return adf::bad_length(cb);
        put_key(b.adc_hikey, b.adc_lokey.db_data, count);
        return E_DB_OK;
    }
    case ADC_KHIGHKEY:
    case ADC_KLOWKEY:
        return fill_open_end(cb, b);
    case ADC_KALLMATCH:
        return adc_minmaxdv(cb, &b.adc_lokey, &b.adc_hikey);
    default:
        return E_DB_OK;
    }
}

// The key builder of the column's datatype makes the keys. It sees base
// views and reads the null-matching equality as plain equality.
DB_STATUS build_through_builder(ADF_CB *cb, ADC_KEY_BLOCK &b, const ADI_DT_ENTRY &column)
{
    const auto builder = adf::slot_routine<ADI_SLOT_KEYBLD>(column);
    if (builder == nullptr)
        return adf::no_routine(cb, adf::Slot<ADI_SLOT_KEYBLD>::service, column.adi_dtid);
    DB_STATUS status = E_DB_OK;
    if (b.adc_opkey == ADC_EQ_NULLS_OP || nullable(b.adc_kdv) || nullable(b.adc_lokey)) {
        if (const DB_STATUS cleared = set_key_null_bytes(cb, b, 0); cleared != E_DB_OK)
            return cleared;
        if (nullable(b.adc_kdv) && b.adc_kdv.db_length < 1)
            return adf::bad_length(cb);
        ADC_KEY_BLOCK copy = b;
        copy.adc_kdv = base_of(b.adc_kdv);
        copy.adc_lokey = base_of(b.adc_lokey);
        copy.adc_hikey = base_of(b.adc_hikey);
        if (copy.adc_opkey == ADC_EQ_NULLS_OP)
            copy.adc_opkey = ADI_EQ_OP;
        status = builder(cb, &copy);
        b.adc_tykey = copy.adc_tykey;
        // A builder that made a strict bound inclusive says so.
        if (b.adc_opkey != ADC_EQ_NULLS_OP)
            b.adc_opkey = copy.adc_opkey;
    } else {
        status = builder(cb, &b);
    }
    if (DB_FAILURE_MACRO(status))
        return status;
    return complete_keys(cb, b);
}

DB_STATUS build_keys(ADF_CB *cb, ADC_KEY_BLOCK &b)
{
    const int32_t column = adf_base_id(b.adc_lokey.db_datatype);
    const bool nullable_keys = nullable(b.adc_lokey);
    const int32_t op = b.adc_opkey;

    if (op == ADI_IS_NULL_OP) {
        if (!nullable_keys)
            return empty_range(cb, b);
        b.adc_tykey = ADC_KEXACTKEY;
        return set_key_null_bytes(cb, b, ADF_NVL_BIT);
    }
    // Nulls sort after every value.
    if (op == ADI_IS_NOT_NULL_OP)
        return full_range(cb, b, nullable_keys ? ADC_KHIGHKEY : ADC_KALLMATCH);

    const ADI_DT_ENTRY *value_entry = adf::find_datatype(b.adc_kdv.db_datatype);
    const ADI_DT_ENTRY *column_entry = adf::find_datatype(b.adc_lokey.db_datatype);
    if (value_entry == nullptr || column_entry == nullptr)
        return adf::unknown_datatype(cb);
    if (op == ADI_NOT_LIKE_OP)
        return full_range(cb, b, nullable_keys ? ADC_KHIGHKEY : ADC_KALLMATCH);
    if (!keyed_operator(op))
        return adu_error(cb, E_AD3002_BAD_KEYOP, 0);

    if (!has_data(b.adc_kdv)) {
        b.adc_tykey = key_type_only(b, *value_entry, column);
        return E_DB_OK;
    }
    if (adf_is_null(&b.adc_kdv)) {
        if (op == ADC_EQ_NULLS_OP && nullable_keys && nullable(b.adc_hikey)) {
            b.adc_tykey = ADC_KEXACTKEY;
            return set_key_null_bytes(cb, b, ADF_NVL_BIT);
        }
        return empty_range(cb, b);
    }

    const int32_t value = adf_base_id(b.adc_kdv.db_datatype);
    const bool same_form = value == column &&
                           (column != DB_DEC_TYPE || b.adc_kdv.db_prec == b.adc_lokey.db_prec) &&
                           base_length(b.adc_kdv) == base_length(b.adc_lokey);
    if (!same_form || !copied_directly(value))
        return build_through_builder(cb, b, *column_entry);
    return copy_value(cb, b);
}

}  // namespace

extern "C" DB_STATUS adc_keybld(ADF_CB *cb, ADC_KEY_BLOCK *block)
{
    const DB_STATUS status = build_keys(cb, *block);
    if (status == E_DB_OK)
        cb->adf_errcb.ad_errcode = 0;
    return status;
}
