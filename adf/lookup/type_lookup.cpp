// Datatypes by name and by id: the id of a name (adi_tyid), the name of an id
// (adi_tyname), a type's attributes (adi_dtinfo) and coercion vector
// (adi_tycoerce), and the underlying type of a long type (adi_per_under).
// The front end's datatype layer and the expression compiler ask these.
#include <cstdint>
#include <cstring>

#include "services/dispatch.h"
#include "lookup/table_walks.h"

namespace {

// The first entry, in name-lookup order, whose id is the absolute value of
// the given id; null when none or no facility is started.
const ADI_DT_ENTRY *first_entry_of(DB_DT_ID id)
{
    if (Adf_globs == nullptr)
        return nullptr;
    const DB_DT_ID wanted = adf_base_id(id);
    for (const ADI_DT_ENTRY &entry : adf::named_datatypes(*Adf_globs))
        if (entry.adi_dtid == wanted)
            return &entry;
    return nullptr;
}

}  // namespace

extern "C" DB_STATUS adi_tyid(ADF_CB *cb, const char *name, DB_DT_ID *id)
{
    *id = DB_NODT;
    if (Adf_globs != nullptr && name != nullptr) {
        const std::string_view wanted = adf::caller_name(name);
        for (const ADI_DT_ENTRY &entry : adf::named_datatypes(*Adf_globs)) {
            if (adf::table_name(entry.adi_dtname) == wanted) {
                *id = entry.adi_dtid;
                return E_DB_OK;
            }
        }
    }
    return adu_error(cb, E_AD2003_BAD_DTNAME, 0);
}

extern "C" DB_STATUS adi_tyname(ADF_CB *cb, DB_DT_ID id, char *name)
{
    const ADI_DT_ENTRY *entry = first_entry_of(id);
    if (entry == nullptr) {
        name[0] = '\0';
        return adf::unknown_datatype(cb);
    }
    adf::copy_name(adf::table_name(entry->adi_dtname), name, ADI_MAXNAME);
    return E_DB_OK;
}

extern "C" DB_STATUS adi_dtinfo(ADF_CB *cb, DB_DT_ID id, int32_t *attributes)
{
    const ADI_DT_ENTRY *entry = adf::find_datatype(id);
    if (entry == nullptr)
        return adf::unknown_datatype(cb);
    *attributes = entry->adi_dtstat_bits;
    return E_DB_OK;
}

extern "C" DB_STATUS adi_tycoerce(ADF_CB *cb, DB_DT_ID id, ADI_DT_BITMASK *vector)
{
    static_assert(sizeof vector->adi_dtbits == sizeof ADI_DT_ENTRY::adi_dtcoerce);
    const ADI_DT_ENTRY *entry = first_entry_of(id);
    if (entry == nullptr) {
        *vector = ADI_DT_BITMASK{};
        return adf::unknown_datatype(cb);
    }
    std::memcpy(vector->adi_dtbits, entry->adi_dtcoerce, sizeof vector->adi_dtbits);
    return E_DB_OK;
}

// The long-value service answers the segment length of the underlying type;
// without one (always, in a client) the answer is the internal error.
extern "C" DB_STATUS adi_per_under(ADF_CB *cb, DB_DT_ID id, DB_DATA_VALUE *under)
{
    const ADI_DT_ENTRY *entry = adf::find_datatype(id);
    if (entry == nullptr || (entry->adi_dtstat_bits & AD_PERIPHERAL) == 0 ||
        entry->adi_dtunder == DB_NODT)
        return adf::unknown_datatype(cb);
    under->db_prec = 0;
    under->db_length = 0;
    under->db_datatype = entry->adi_dtunder;

    const ADF_FEXI_TABLE *callbacks = Adf_globs->adf_fexi;
    const ADF_FEXI_FUNC service =
        callbacks == nullptr ? nullptr : callbacks->adf_fexi[1].adf_func;
    if (service == nullptr)
        return adf::internal_error(cb);

    DB_DATA_VALUE coupon{nullptr, 0, id, 0};
    ADU_PERIPH_REQUEST request{};
    request.pop_length = static_cast<int32_t>(sizeof request);
    request.pop_type = ADP_POP_TYPE;
    std::memcpy(&request.pop_ascii_id, "#POP", sizeof request.pop_ascii_id);
    request.pop_coupon = &coupon;
    request.pop_underdv = under;
    // Slot 1 holds the service under the callbacks' generic type.
    const auto periph = reinterpret_cast<ADP_PERIPH_FUNC>(reinterpret_cast<void (*)()>(service));
    if (periph(ADP_INFORMATION, &request) != E_DB_OK)
        return adu_error(cb, E_AD7000_ADP_BAD_INFO, 0);
    return adc_seglen(cb, id, under);
}
