// The aggregates of the datatype front end: an aggregate's instance for an
// operand, and the aggregates the forms offer (Afe_agtab) counted and listed
// for an operand type. The table is filled from the facility's operators on
// first use; a failed fill is tried again by the next call.
#include <cstring>

#include "adf_errors.h"
#include "base/datatypes/afe_shared.h"
#include "fe_datatypes.h"

namespace {

// Type ids from this value up have no bit in ag_types, so both bitmap helpers must test against it
// before indexing.
constexpr int32_t kTypeBits = AFE_AGTYPE_BYTES * 8;

// The bit for a type is bit type % 8 of byte type / 8: type 21 is bit 5 of byte 2. A negative or
// too large id gives false instead of reading outside the array.
bool holds(const AFE_AGINFO &row, int32_t type)
{
    return type >= 0 && type < kTypeBits && (row.ag_types[type / 8] & (1u << (type % 8))) != 0;
}

// A type outside the bitmap is dropped silently; its instance still counts in ag_ficount, but
// holds() will deny the type.
void add_type(AFE_AGINFO &row, int32_t type)
{
    if (type >= 0 && type < kTypeBits)
        row.ag_types[type / 8] |= static_cast<uint8_t>(1u << (type % 8));
}

// An empty name ends Afe_agtab, and the loops over the table rely on that end row.
bool is_row(const AFE_AGINFO &row) { return row.ag_name[0] != '\0'; }

// Stops at the first operator that cannot be resolved. The ag_opid of row 0 doubles as the mark
// that the whole table is filled.
DB_STATUS fill_table(ADF_CB *cb)
{
    for (AFE_AGINFO *row = Afe_agtab; is_row(*row); ++row) {
        int16_t opid = -1;
        ADI_FI_TAB tab{};
        DB_STATUS status = adi_opid(cb, row->ag_name, &opid);
        if (status == E_DB_OK)
            status = adi_fitab(cb, opid, &tab);
        if (status != E_DB_OK) {
            // Row 0 may already have been filled by an earlier pass of this loop, so its mark is
            // taken back; otherwise afe_numaggs would accept a half-filled table.
            Afe_agtab[0].ag_opid = -1;
            int32_t parameter = status;
            return afe_error(cb, E_AF601C_NO_AGGREGATE_TABLE, 2,
                             static_cast<int32_t>(sizeof parameter), &parameter);
        }
        // A retry after a failed fill meets rows that were already done, so the bits are cleared
        // before being gathered again.
        std::memset(row->ag_types, 0, sizeof row->ag_types);
        for (int32_t n = 0; n < tab.adi_lntab; ++n)
            add_type(*row, tab.adi_tab_fi[n].adi_dt[0]);
        row->ag_ficount = tab.adi_lntab;
        // The row keeps a pointer to the facility's entries, not a copy; instance_for reads
        // through it later.
        row->ag_fifirst = tab.adi_tab_fi;
        row->ag_opid = opid;
    }
    return E_DB_OK;
}

// The instance of a row whose first argument type is `type`, or null.
const ADI_FI_ENTRY *instance_for(const AFE_AGINFO &row, int32_t type)
{
    for (int32_t n = 0; n < row.ag_ficount; ++n)
        if (row.ag_fifirst[n].adi_dt[0] == type)
            return &row.ag_fifirst[n];
    return nullptr;
}

}  // namespace

extern "C" DB_STATUS ZRAFagFind(ADF_CB *cb, int16_t opid, DB_DATA_VALUE *operand,
                                ADI_FI_ENTRY *instance, DB_DATA_VALUE *result)
{
    if (operand == nullptr || instance == nullptr)
        return adu_error(cb, E_AD9999_INTERNAL_ERROR, 0);
    // The coerced list points at a copy of the descriptor, which keeps it apart from the caller's
    // operand.
    DB_DATA_VALUE *given[1] = {operand};
    DB_DATA_VALUE coerced_value = *operand;
    DB_DATA_VALUE *coerced[1] = {&coerced_value};
    AFE_OPERS operands{1, given};
    AFE_OPERS coerced_list{1, coerced};
    const DB_STATUS status = afe_fdesc(cb, opid, &operands, &coerced_list, result, instance);
    if (status != E_DB_OK)
        return status;
    // The kind of operator is known only once afe_fdesc has described the instance, so `instance`
    // and `result` may already be written when this error is returned.
    if (instance->adi_fitype != ADI_AGG_FUNC) {
        char name[ADI_MAXNAME] = "";
        adi_opname(cb, opid, name);
        return afe_error(cb, E_AF601A_NOT_AGGREGATE, 2, static_cast<int32_t>(std::strlen(name)),
                         name);
    }
    return E_DB_OK;
}

extern "C" DB_STATUS afe_agfind(ADF_CB *cb, const char *name, DB_DATA_VALUE *operand,
                                int16_t *fiid, DB_DATA_VALUE *result, int32_t *work_size)
{
    if (fiid == nullptr || work_size == nullptr)
        return adu_error(cb, E_AD9999_INTERNAL_ERROR, 0);
    int16_t opid = -1;
    DB_STATUS status = afe_opid(cb, name, &opid);
    if (status != E_DB_OK)
        return status;
    // A local instance is used so that fiid and work_size are set only on success.
    ADI_FI_ENTRY instance{};
    status = ZRAFagFind(cb, opid, operand, &instance, result);
    if (status != E_DB_OK)
        return status;
    *fiid = instance.adi_finstid;
    *work_size = instance.adi_agwsdv_len;
    return E_DB_OK;
}

extern "C" DB_STATUS afe_numaggs(ADF_CB *cb, DB_DATA_VALUE *operand, int32_t *count)
{
    if (cb == nullptr || count == nullptr)
        return adu_error(cb, E_AD9999_INTERNAL_ERROR, 0);
    // Declared before the assignment below, while adf_qlang still holds the caller's language.
    afe::Restore<int32_t> language(cb->adf_qlang);
    cb->adf_qlang = DB_DRAL;
    // Testing row 0 is enough, because a failed fill resets it.
    if (Afe_agtab[0].ag_opid == -1) {
        const DB_STATUS status = fill_table(cb);
        if (status != E_DB_OK)
            return status;
    }
    *count = 0;
    // A null operand counts every row. The base id is used because holds() rejects negative ids,
    // which nullable types have.
    for (const AFE_AGINFO *row = Afe_agtab; is_row(*row); ++row)
        if (operand == nullptr || holds(*row, adf_base_id(operand->db_datatype)))
            ++*count;
    return E_DB_OK;
}

extern "C" DB_STATUS afe_agnames(ADF_CB *cb, DB_DATA_VALUE *operand, AFE_AGINFO *array,
                                 int32_t capacity, int32_t *count)
{
    if (array == nullptr || count == nullptr)
        return adu_error(cb, E_AD9999_INTERNAL_ERROR, 0);
    // This call also fills the table on first use, so it must come before the rows are read.
    DB_STATUS status = afe_numaggs(cb, operand, count);
    if (status != E_DB_OK)
        return status;
    // Tested before anything is written to `array`. With 5 matches and room for 3 the call fails,
    // and *count stays 5, the room needed.
    if (capacity < *count) {
        int32_t parameters[3] = {*count, capacity,
                                 operand != nullptr ? adf_base_id(operand->db_datatype) : -1};
        // The 6 counts words, three pairs of size and value, which is the most afe_error accepts.
        return afe_error(cb, E_AF601B_TOO_MANY_AGGREGATES, 6, 4, &parameters[0], 4,
                         &parameters[1], 4, &parameters[2]);
    }
    const int32_t type = operand != nullptr ? adf_base_id(operand->db_datatype) : -1;
    AFE_AGINFO *next = array;
    for (const AFE_AGINFO *row = Afe_agtab; is_row(*row); ++row) {
        if (operand == nullptr) {
            // Without an operand there is no type to choose an instance by, so ag_fiid is not set
            // from one here.
            std::memcpy(next++, row, AFE_AGINFO_HEAD_SIZE);
            continue;
        }
        if (!holds(*row, type))
            continue;
        const ADI_FI_ENTRY *fi = instance_for(*row, type);
        // The count came from the bitmap; lowering it for a skipped row keeps it equal to the
        // entries written.
        if (fi == nullptr) {
            --*count;
            continue;
        }
        std::memcpy(next, row, AFE_AGINFO_HEAD_SIZE);
        // Set after the copy, so the row's head cannot overwrite the instance chosen for this
        // operand.
        next->ag_fiid = fi->adi_finstid;
        ++next;
    }
    return E_DB_OK;
}
