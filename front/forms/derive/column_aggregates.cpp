// Aggregates over the columns of a table field: every kind used over one
// column (count, max, min, avg, sum, always in that order) is computed in
// one walk over the data set, either one value at a time through the
// datatype facility's aggregate calls or through each kind's compiled
// expression, and kept in the column's AGGINFO until an invalidation
// clears its current bit. Invalidation follows the column derivations so
// that the aggregates over columns computed from a changed one go too.
#include <algorithm>
#include <array>
#include <cstring>

#include "base/run_time_calls.h"
#include "fe_datatypes.h"
#include "fe_forms.h"
#include "fe_session.h"
#include "forms/derive/derivation_shared.h"
#include "forms_control.h"

namespace {

constexpr int32_t kErrorTextSize = 1000;
constexpr int32_t kMainBases = 9;     // MAIN runs with the value in base 9
constexpr int32_t kFinitBases = 10;   // FINIT writes the result in base 10
constexpr int32_t kValueBase = 9;

// The kinds of one column in the order every pass takes them.
struct Kind {
    int32_t type;
    AGGWORK *AGGINFO::*slot;
};
constexpr std::array<Kind, 5> kKinds = {{{DRV_COUNT, &AGGINFO::cntagg},
                                         {DRV_MAX, &AGGINFO::maxagg},
                                         {DRV_MIN, &AGGINFO::minagg},
                                         {DRV_AVG, &AGGINFO::avgagg},
                                         {DRV_SUM, &AGGINFO::sumagg}}};

// Reports `code` with the aggregate's name, a field's name and the
// session's last error text, shown even while the program hides errors.
void report(int32_t code, int32_t type, const char *name)
{
    char text[kErrorTextSize] = "";
    int32_t size = sizeof text;
    afe_errtostr(FEadfcb(), text, &size);
    ZR_ERROR_FUNCTION previous = ZRseterr != nullptr ? ZRseterr(nullptr) : nullptr;
    ZRFDerror(code, 3, fv::aggregate_name(type), name != nullptr ? name : "", text);
    if (ZRseterr != nullptr)
        ZRseterr(previous);
}

bool aggregates_allowed()
{
    return ZRFDevcb != nullptr && ZRFDevcb->deriving != 0;
}

bool setup(FRAME *frame, DRVNODE *node)
{
    return ZRFDrfcb != nullptr && ZRFDrfcb->rf_aggsetup != nullptr && ZRFDrfcb->rf_aggnext != nullptr &&
           ZRFDrfcb->rf_aggsetup(frame, node->fld, node->colno) == 0;
}

DB_DATA_VALUE *next_value()
{
    DB_DATA_VALUE *value = nullptr;
    ZRFDrfcb->rf_aggnext(&value);
    return value;
}

// Runs one kind's compiled aggregate at `segment` with `bases` as its
// highest base.
bool run(AGGWORK *work, int32_t segment, int32_t bases)
{
    if (work->excb == nullptr)
        return false;
    work->excb->excb_seg = segment;
    work->excb->excb_nbases = bases;
    return ade_execute_cx(FEadfcb(), work->excb) == E_DB_OK;
}

// The compiled pass over one column; false after a report.
bool compiled_pass(FRAME *frame, DRVNODE *node, AGGINFO *info)
{
    if (!setup(frame, node))
        return false;
    const char *column = node->agghdr->fldname;
    for (const Kind &kind : kKinds)
        if (AGGWORK *work = info->*kind.slot; work != nullptr && !run(work, ADE_SINIT, DRV_FIRST_BASE)) {
            report(E_FD20D4_AGG_INIT, kind.type, column);
            return false;
        }
    while (DB_DATA_VALUE *value = next_value())
        for (const Kind &kind : kKinds) {
            AGGWORK *work = info->*kind.slot;
            if (work == nullptr)
                continue;
            if (work->excb != nullptr)
                work->excb->excb_bases[kValueBase] = static_cast<char *>(value->db_data);
            if (!run(work, ADE_SMAIN, kMainBases)) {
                report(E_FD20D5_AGG_MAIN, kind.type, column);
                return false;
            }
        }
    for (const Kind &kind : kKinds)
        if (AGGWORK *work = info->*kind.slot; work != nullptr && !run(work, ADE_SFINIT, kFinitBases)) {
            report(E_FD20D6_AGG_FINIT, kind.type, column);
            return false;
        }
    info->aggflags |= AGG_CURRENT;
    return true;
}

}  // namespace

extern "C" {

void ZRFVliaLocInvalAgg(FLDHEAD *header, int32_t mode)
{
    DERIVE *derive = header->fldrv;
    if (derive == nullptr)
        return;
    if (derive->agginfo != nullptr)
        derive->agginfo->aggflags &= ~AGG_CURRENT;
    if (mode == 1) {
        header->fld2flags |= FD_FLD2_GUARD;
        for (DRVREL *rel = derive->deplist; rel != nullptr; rel = rel->next) {
            if (rel->colno == -1)
                continue;
            if (FLDHEAD *dependent = fv::header_of(rel->fld, rel->colno)) {
                ZRFVliaLocInvalAgg(dependent, 2);
                ZRFVliaLocInvalAgg(dependent, 1);
            }
        }
        header->fld2flags &= ~FD_FLD2_GUARD;
    } else if (mode == 2) {
        for (DRVREL *rel = derive->srclist; rel != nullptr; rel = rel->next) {
            if (rel->colno == -1)
                continue;
            FLDHEAD *source = fv::header_of(rel->fld, rel->colno);
            if (source != nullptr && (source->fld2flags & FD_FLD2_GUARD) == 0)
                ZRFVliaLocInvalAgg(source, 2);
        }
    }
}

void ZRFViaInvalidateAgg(FLDHEAD *header, int32_t mode)
{
    if (header == nullptr || header->fldrv == nullptr)
        return;
    switch (mode) {
    case 1:
        ZRFVliaLocInvalAgg(header, 1);
        break;
    case 2:
        ZRFVliaLocInvalAgg(header, 2);
        ZRFVliaLocInvalAgg(header, 1);
        break;
    case 3:
        ZRFVliaLocInvalAgg(header, 3);
        break;
    default:
        break;
    }
}

int32_t ZRFVcaCalcAgg(FRAME *frame, DRVNODE *node, FLDHEAD *header, AGGINFO *agginfo)
{
    if (!setup(frame, node))
        return 1;
    ADF_CB *cb = FEadfcb();
    const char *name = header != nullptr ? header->fldname : "";
    for (const Kind &kind : kKinds)
        if (AGGWORK *work = agginfo->*kind.slot; work != nullptr && adf_agbegin(cb, &work->work) != E_DB_OK) {
            report(E_FD20CD_AGG_BEGIN, kind.type, name);
            return 1;
        }
    while (DB_DATA_VALUE *value = next_value())
        for (const Kind &kind : kKinds)
            if (AGGWORK *work = agginfo->*kind.slot;
                work != nullptr && adf_agnext(cb, value, &work->work) != E_DB_OK) {
                report(E_FD20CE_AGG_NEXT, kind.type, name);
                return 1;
            }
    for (const Kind &kind : kKinds)
        if (AGGWORK *work = agginfo->*kind.slot;
            work != nullptr && adf_agend(cb, &work->work, &work->result) != E_DB_OK) {
            report(E_FD20CF_AGG_END, kind.type, name);
            return 1;
        }
    return 0;
}

int32_t ZRFVeaEvalAgg(FRAME *frame, DRVNODE *node)
{
    if (!aggregates_allowed())
        return 1;
    if (node == nullptr)
        return 0;
    if (node->type >= DRV_MAX && node->type <= DRV_COUNT) {
        AGGINFO *info = node->agghdr != nullptr && node->agghdr->fldrv != nullptr ? node->agghdr->fldrv->agginfo
                                                                                  : nullptr;
        AGGWORK **slot = info != nullptr ? fv::aggregate_slot(info, node->type) : nullptr;
        if (slot == nullptr || *slot == nullptr)
            return 1;
        if ((info->aggflags & AGG_CURRENT) == 0) {
            // Under SQL an empty column gives null, as the walk's does.
            const int32_t language = ZRAFdsDmlSet(DB_SQL);
            const bool done = compiled_pass(frame, node, info);
            ZRAFdsDmlSet(language);
            if (!done)
                return 1;
        }
        const int32_t length = std::min(node->result->db_length, (*slot)->result.db_length);
        std::memcpy(node->result->db_data, (*slot)->result.db_data, static_cast<std::size_t>(length));
    }
    if (node->left != nullptr && ZRFVeaEvalAgg(frame, node->left) != 0)
        return 1;
    if (node->right != nullptr && ZRFVeaEvalAgg(frame, node->right) != 0)
        return 1;
    return 0;
}

}  // extern "C"
