// R-tree support of a datatype (adi_dt_rtree): the neighbour, key, overlap,
// inside and perimeter functions a spatial datatype brings as user operators,
// resolved for the type and its range type, with the key's length. Only an
// augmented facility can have them; the built-in operators have none.
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "services/dispatch.h"
#include "lookup/operator_lookup.h"

namespace {

// The instance of an operator for the given argument types and its routine.
DB_STATUS resolve_routine(ADF_CB *cb, int16_t opid, int16_t count, DB_DT_ID first,
                          DB_DT_ID second, const ADI_FI_ENTRY **fi, ADI_ROUTINE *routine)
{
    ADI_RESOLVE_BLOCK rb{opid, nullptr, count, {first, second}};
    if (const DB_STATUS status = adi_resolve(cb, &rb); status != E_DB_OK)
        return status;
    *fi = rb.adi_fidesc;
    return adi_function(cb, *fi, routine);
}

// The internal length of a datatype's values at its default length.
DB_STATUS internal_length(ADF_CB *cb, DB_DT_ID type, DB_DATA_VALUE *internal)
{
    const ADI_DT_ENTRY *entry = adf::find_datatype(type);
    if (entry == nullptr)
        return adf::unknown_datatype(cb);
    DB_DATA_VALUE user{nullptr, entry->adi_dtdeflen, type, 0};
    return adc_lenchk(cb, 1, &user, internal);
}

}  // namespace

extern "C" DB_STATUS adi_dt_rtree(ADF_CB *cb, DB_DT_ID id, ADI_RTREE_DESC *desc)
{
    *desc = ADI_RTREE_DESC{};
    desc->adi_dtid = id;
    int16_t nbr = 0, hilbert = 0, overlaps = 0, inside = 0;
    for (auto [name, opid] : {std::pair{"nbr", &nbr}, std::pair{"hilbert", &hilbert},
                              std::pair{"OVERLAPS", &overlaps}, std::pair{"INSIDE", &inside}})
        if (const DB_STATUS status = adi_opid(cb, name, opid); status != E_DB_OK)
            return status;

    // The neighbour of a value gives the range type; the key is built on
    // ranges.
    const ADI_FI_ENTRY *nbr_fi = nullptr;
    DB_STATUS status =
        resolve_routine(cb, nbr, 2, id, DB_ALL_TYPE, &nbr_fi, &desc->adi_nbr);
    if (status != E_DB_OK)
        return status;
    const DB_DT_ID range = nbr_fi->adi_dtresult;
    desc->adi_nbr_fiid = nbr_fi->adi_finstid;
    desc->adi_range_dtid = range;
    desc->adi_nbr_dtid = nbr_fi->adi_dt[1];

    const ADI_FI_ENTRY *key_fi = nullptr;
    const ADI_FI_ENTRY *unused = nullptr;
    if ((status = resolve_routine(cb, hilbert, 1, range, DB_NODT, &key_fi, &desc->adi_key)) !=
            E_DB_OK ||
        (status = resolve_routine(cb, overlaps, 2, range, range, &unused, &desc->adi_overlaps)) !=
            E_DB_OK ||
        (status = resolve_routine(cb, inside, 2, range, range, &unused, &desc->adi_inside)) !=
            E_DB_OK ||
        (status = resolve_routine(cb, nbr, 2, range, range, &unused, &desc->adi_range_nbr)) !=
            E_DB_OK)
        return status;
    desc->adi_key_fiid = key_fi->adi_finstid;

    // The key's length, from a range of its default length; 'F' when each
    // third of the key takes 16 times the bytes of the neighbour's argument.
    DB_DATA_VALUE range_value{}, nbr_argument{};
    if ((status = internal_length(cb, range, &range_value)) != E_DB_OK)
        return status;
    DB_DATA_VALUE key{nullptr, 0, key_fi->adi_dtresult, 0};
    if ((status = adi_0calclen(cb, &key_fi->adi_lenspec, &range_value, nullptr, &key)) != E_DB_OK)
        return status;
    desc->adi_keylen = static_cast<int16_t>(key.db_length);
    desc->adi_keylen_third = static_cast<int16_t>(key.db_length / 3);
    if ((status = internal_length(cb, desc->adi_nbr_dtid, &nbr_argument)) != E_DB_OK)
        return status;
    desc->adi_range_form = desc->adi_keylen_third * 16 == nbr_argument.db_length ? 'F' : 'I';

    // The perimeter is optional.
    const int16_t perimeter = adf::find_operator("PERIMETER", cb->adf_qlang);
    if (perimeter == ADI_NOOP)
        return E_DB_OK;
    return resolve_routine(cb, perimeter, 1, range, DB_NODT, &unused, &desc->adi_perimeter);
}
