// The DERIVE records that tie derived fields to their sources: when a
// parsed formula is closed, its field or column gets a DERIVE whose source
// list names every field, column and aggregated column the formula reads,
// and each of those gets this field in its dependents' list. An aggregate
// over a column gets that column's AGGINFO and, once per kind and column,
// an AGGWORK with its compiled expression, shared by every formula that
// uses it. While a formula is compiled, the walk also binds each node's
// data to its value slots and emits each operator's instructions, in
// evaluation order.
#include "fe_forms.h"
#include "forms/derive/derivation_shared.h"
#include "forms/field_parts.h"
#include "forms/parse_shared.h"

namespace {

constexpr const char *kSetSource = "ZRFVsdsSetDeriveSource";

DRVREL *push_link(DRVREL *next, FIELD *entry, int32_t colno)
{
    auto *link = fv::allocate<DRVREL>(kSetSource);
    link->fld = entry;
    link->colno = colno;
    link->next = next;
    return link;
}

bool is_aggregate(const DRVNODE *node) { return node->type >= DRV_MAX && node->type <= DRV_COUNT; }

// The shared work record of an aggregate over a column: its result, work
// block and compiled expression.
void make_aggregate(DRVNODE *node, FLDHEAD *column_header, DERIVE *source)
{
    TABLEFLD *table = node->fld->fld_var.fltblfld;
    column_header->fld2flags |= FD_FLD2_FEEDS_AGGREGATE;
    table->tfhdr.fld2flags |= FD_FLD2_FEEDS_AGGREGATE;
    node->agghdr = column_header;
    if (source->agginfo == nullptr)
        source->agginfo = fv::allocate<AGGINFO>(kSetSource);
    AGGWORK **slot = fv::aggregate_slot(source->agginfo, node->type);
    if (*slot != nullptr)
        return;
    auto *work = fv::allocate<AGGWORK>(kSetSource);
    work->result = *node->result;
    work->result.db_data = fv::allocate(static_cast<std::size_t>(node->result->db_length), kSetSource);
    work->work.adf_agfi = node->fid;
    work->work.adf_agwork.db_length = node->workspace;
    if (node->workspace != 0)
        work->work.adf_agwork.db_data = fv::allocate(static_cast<std::size_t>(node->workspace), kSetSource);
    *slot = work;
    DB_DATA_VALUE column = fv::described(fv::type_of(node->fld, node->colno));
    ZRFVcanCompAggNode(node, work, &column);
}

// A part of a simple field, or of column `colno` of a table field; null
// when there is none.
template <class Part>
Part *part_of(FIELD *entry, int32_t colno, Part SIMPLEFLD::*simple_part, Part TFCOLUMN::*column_part)
{
    if (entry == nullptr || entry->fld_var.flregfld == nullptr)
        return nullptr;
    if (entry->fltag != FD_TABLE)
        return &(entry->fld_var.flregfld->*simple_part);
    TFCOLUMN *column = fd::column_at(entry->fld_var.fltblfld, colno);
    return column != nullptr ? &(column->*column_part) : nullptr;
}

}  // namespace

namespace fv {

FLDHEAD *header_of(FIELD *entry, int32_t colno) { return part_of(entry, colno, &SIMPLEFLD::flhdr, &TFCOLUMN::flhdr); }

FLDTYPEINFO *type_of(FIELD *entry, int32_t colno)
{
    return part_of(entry, colno, &SIMPLEFLD::fltype, &TFCOLUMN::fltype);
}

DERIVE *derive_of(FLDHEAD *header, const char *routine)
{
    if (header->fldrv == nullptr)
        header->fldrv = allocate<DERIVE>(routine);
    return header->fldrv;
}

AGGWORK **aggregate_slot(AGGINFO *info, int32_t type)
{
    switch (type) {
    case DRV_MAX: return &info->maxagg;
    case DRV_MIN: return &info->minagg;
    case DRV_AVG: return &info->avgagg;
    case DRV_SUM: return &info->sumagg;
    case DRV_COUNT: return &info->cntagg;
    default: return nullptr;
    }
}

const char *aggregate_name(int32_t type)
{
    switch (type) {
    case DRV_MAX: return "max";
    case DRV_MIN: return "min";
    case DRV_AVG: return "avg";
    case DRV_SUM: return "sum";
    case DRV_COUNT: return "count";
    default: return nullptr;
    }
}

}  // namespace fv

extern "C" {

void ZRFVbsBuildSupport(DRVNODE *root)
{
    DERIVE *derive = fv::derive_of(vl_curhdr, "ZRFVbsBuildSupport");
    switch (root->type) {
    case DRV_ICONST:
    case DRV_FCONST:
    case DRV_SCONST:
    case DRV_DCONST:
        fv::bind_slots(root);
        break;
    default:
        if (root->type >= DRV_PLUS && root->type <= DRV_COLUMN)
            ZRFVsdsSetDeriveSource(derive, root);
        break;
    }
    ZRFVddDbgDump(derive);
}

void ZRFVsdsSetDeriveSource(DERIVE *derive, DRVNODE *node)
{
    if (node->left != nullptr)
        ZRFVsdsSetDeriveSource(derive, node->left);
    if (node->right != nullptr)
        ZRFVsdsSetDeriveSource(derive, node->right);
    fv::bind_slots(node);
    if (node->type == DRV_FIELD || node->type == DRV_COLUMN || is_aggregate(node)) {
        derive->srclist = push_link(derive->srclist, node->fld, node->colno);
        const bool table = node->fld->fltag == FD_TABLE;
        FLDHEAD *source_header = fv::header_of(node->fld, table ? node->colno : -1);
        if (node->type == DRV_COLUMN)
            derive->drvflags |= DRV_CURRENT_ROW;
        DERIVE *source = fv::derive_of(source_header, kSetSource);
        source->deplist = push_link(source->deplist, ZRFVcfCurFld,
                                    fv::formula_of_column() ? vl_curhdr->flseq : -1);
        if (node->workspace != -1)
            derive->drvflags |= DRV_AGGREGATES;
        if (vl_syntax == 0 && is_aggregate(node))
            make_aggregate(node, source_header, source);
        return;
    }
    if (fv::compiling() && node->type >= DRV_PLUS && node->type <= DRV_UMINUS)
        ZRFVcmnCompMathNode(node);
}

}  // extern "C"
