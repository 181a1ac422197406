// Operators by name and by id: the id of a name in the session's query
// language (adi_opid), the name and the information of an id (adi_opname,
// adi_op_info) and the run of its instances (adi_fitab). Several names may
// share an id; lookups by id answer from the first entry of the id.
#include <cstdint>

#include "adf_errors.h"
#include "lookup/operator_lookup.h"
#include "lookup/table_walks.h"

namespace adf {

int16_t find_operator(std::string_view name, int32_t query_language)
{
    if (Adf_globs == nullptr)
        return ADI_NOOP;
    for (const ADI_OP_ENTRY &op : operations(*Adf_globs)) {
        if (!same_folded(table_name(op.adi_opname), name))
            continue;
        // The first entry of the name decides, even when its language does not
        // allow it and a later entry of the same name would.
        return (op.adi_opqlangs & query_language) != 0 ? op.adi_opid : ADI_NOOP;
    }
    return ADI_NOOP;
}

}  // namespace adf

namespace {

const ADI_OP_ENTRY *first_operation(int16_t opid)
{
    return Adf_globs == nullptr ? nullptr : adf::find_operation(*Adf_globs, opid);
}

DB_STATUS unknown_operator(ADF_CB *cb) { return adu_error(cb, E_AD2002_BAD_OPID, 0); }

}  // namespace

extern "C" DB_STATUS adi_opid(ADF_CB *cb, const char *name, int16_t *opid)
{
    *opid = adf::find_operator(adf::caller_name(name), cb->adf_qlang);
    if (*opid == ADI_NOOP)
        return adu_error(cb, E_AD2001_BAD_OPNAME, 0);
    return E_DB_OK;
}

extern "C" DB_STATUS adi_opname(ADF_CB *cb, int16_t opid, char *name)
{
    const ADI_OP_ENTRY *op = first_operation(opid);
    if (op == nullptr) {
        name[0] = '\0';
        return unknown_operator(cb);
    }
    adf::copy_name(adf::table_name(op->adi_opname), name, ADI_MAXNAME);
    return E_DB_OK;
}

extern "C" DB_STATUS adi_op_info(ADF_CB *cb, int16_t opid, ADI_OP_INFO *info)
{
    const ADI_OP_ENTRY *op = first_operation(opid);
    if (op == nullptr) {
        info->adi_opid = ADI_NOOP;
        return unknown_operator(cb);
    }
    info->adi_opid = op->adi_opid;
    adf::copy_name(adf::table_name(op->adi_opname), info->adi_opname, sizeof info->adi_opname);
    info->adi_use = op->adi_opuse;
    info->adi_optype = op->adi_optype;
    info->adi_opqlangs = op->adi_opqlangs;
    info->adi_opsystems = op->adi_opsystems;
    return E_DB_OK;
}

extern "C" DB_STATUS adi_fitab(ADF_CB *cb, int16_t opid, ADI_FI_TAB *tab)
{
    *tab = ADI_FI_TAB{0, nullptr};
    const ADI_OP_ENTRY *op = first_operation(opid);
    if (op == nullptr)
        return unknown_operator(cb);
    if (op->adi_opfitab < 0 || op->adi_opcntfi <= 0)
        return E_DB_OK;
    const int64_t instances =
        int64_t{Adf_globs->adf_fi_size} / static_cast<int64_t>(sizeof(ADI_FI_ENTRY));
    if (int64_t{op->adi_opfitab} + op->adi_opcntfi > instances)
        return adu_error(cb, E_AD9999_INTERNAL_ERROR, 0);
    tab->adi_lntab = op->adi_opcntfi;
    tab->adi_tab_fi = &Adf_globs->adf_fi_table[op->adi_opfitab];
    return E_DB_OK;
}
