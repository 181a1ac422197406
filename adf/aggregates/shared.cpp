// The begin checks and value access that every family's steps use.
#include <cstring>

#include "aggregates/steps.h"
#include "lookup/instance_lookup.h"

namespace adf::aggregates {

// Each begin step goes through here before any value is taken. The accumulators are left alone;
// adu_B0a_noagwork clears them for aggregates that use them.
DB_STATUS begin(ADF_CB *cb, ADF_AG_WORK *work, const ADI_FI_ENTRY **fi)
{
    const ADI_FI_ENTRY *found = nullptr;
    const DB_STATUS st = adi_fidesc(cb, work->adf_agfi, &found);
    if (st != E_DB_OK)
        return st;
    if (found == nullptr || found->adi_fitype != ADI_AGG_FUNC)
        return adu_error(cb, E_AD4002_NOT_AGGREGATE, 0);
    // Looked up only after adi_fidesc has accepted the id and the instance has proved to be an
    // aggregate.
    const ADI_FI_LKUP_ENTRY *entry = lookup_entry(work->adf_agfi);
    work->adf_agnext = entry->adi_func.agnext;
    work->adf_agend = entry->adi_agend.agend;
    // The next and end steps read a count of 0 as no value yet.
    work->adf_agcnt = 0;
    // Set on success only; after an error the caller's pointer is unchanged.
    if (fi != nullptr)
        *fi = found;
    return E_DB_OK;
}

DB_STATUS begin_with_area(ADF_CB *cb, ADF_AG_WORK *work, DB_DT_ID type)
{
    const ADI_FI_ENTRY *fi = nullptr;
    const DB_STATUS st = begin(cb, work, &fi);
    if (st != E_DB_OK)
        return st;
    // The caller must supply the buffer and its length beforehand; nothing is allocated here.
    if (work->adf_agwork.db_data == nullptr || work->adf_agwork.db_length < fi->adi_agwsdv_len)
        return adu_error(cb, E_AD4003_AG_WORK_TOO_SHORT, 0);
    work->adf_agwork.db_datatype = type != 0 ? type : fi->adi_dtresult;
    return E_DB_OK;
}

// Looks the id up again at each call without checking it, so adf_agfi must stay as it was at the
// begin step.
const ADI_FI_ENTRY &instance_of(const ADF_AG_WORK &work)
{
    return *lookup_entry(work.adf_agfi)->adi_fi;
}

// The length alone picks the format; the datatype is not examined. On false, *v is not written.
bool read_float(const DB_DATA_VALUE &dv, double *v)
{
    if (dv.db_length == 4) {
        *v = load<float>(dv.db_data);
        return true;
    }
    if (dv.db_length == 8) {
        *v = load<double>(dv.db_data);
        return true;
    }
    return false;
}

bool read_integer(const DB_DATA_VALUE &dv, int32_t *v)
{
    return read_int(dv.db_data, dv.db_length, v);
}

bool read_money(const DB_DATA_VALUE &dv, double *v)
{
    if (dv.db_length != 8)
        return false;
    *v = load<double>(dv.db_data);
    return true;
}

// Narrowing to 4 bytes is not range-checked here.
DB_STATUS write_float(ADF_CB *cb, DB_DATA_VALUE *result, double v)
{
    if (result->db_length == 4)
        store(result->db_data, static_cast<float>(v));
    else if (result->db_length == 8)
        store(result->db_data, v);
    else
        return internal_error(cb);
    return E_DB_OK;
}

DB_STATUS write_integer(ADF_CB *cb, DB_DATA_VALUE *result, int32_t v)
{
    switch (result->db_length) {
    case 1: store(result->db_data, static_cast<int8_t>(v)); break;
    case 2: store(result->db_data, static_cast<int16_t>(v)); break;
    case 4: store(result->db_data, v); break;
    default: return internal_error(cb);
    }
    return E_DB_OK;
}

DB_STATUS copy_work(ADF_CB *cb, const ADF_AG_WORK &work, DB_DATA_VALUE *result)
{
    const int32_t n = work.adf_agwork.db_length;
    // A negative length must be refused before the casts below, which would turn it into a huge
    // size.
    if (n < 0 || result->db_length < n)
        return internal_error(cb);
    std::memcpy(result->db_data, work.adf_agwork.db_data, static_cast<std::size_t>(n));
    const DB_DT_ID type = adf_base_id(result->db_datatype);
    // A 5-byte work value copied into an 8-byte result of either character type ends in three
    // blanks; other types get three zero bytes.
    const int fill = type == DB_CHR_TYPE || type == DB_CHA_TYPE ? ' ' : 0;
    std::memset(bytes_of(*result) + n, fill, static_cast<std::size_t>(result->db_length - n));
    return E_DB_OK;
}

}  // namespace adf::aggregates
