// The compiled form of a derivation: while a formula's links are made, its
// operators become the MAIN instructions of a compiled expression whose
// bases are the formula's value slots (slot k is base k + 8), so that the
// whole formula runs in one call of the executor with no allocation: a
// field's slot is the field's own data, a column's the node's buffer that
// the current row is copied into. Each aggregate kind over a column gets
// an expression of its own: begin in INIT, one value in MAIN, end in
// FINIT. The compile state serves one formula at a time.
#include <cstring>

#include <portlayer/ex.h>

#include "ade.h"
#include "fe_catalog.h"
#include "fe_datatypes.h"
#include "fe_forms.h"
#include "fe_session.h"
#include "forms/derive/derivation_shared.h"
#include "forms/parse_shared.h"

namespace {

constexpr int16_t kWorkBase = DRV_FIRST_BASE;   // an aggregate's work block
constexpr int16_t kValueBase = 9;               // the value fed to it
constexpr int16_t kResultBase = 10;             // its result
constexpr int32_t kAggregateBases = 12;

bool compiling_now = false;
ADE_CX *buffer = nullptr;
int32_t buffer_size = 0;
ADE_EXCB *control = nullptr;

ADE_CX_OPERAND operand_of(const DB_DATA_VALUE &value, int32_t slot)
{
    ADE_CX_OPERAND operand{};
    operand.opr_len = value.db_length;
    operand.opr_dt = value.db_datatype;
    operand.opr_base = static_cast<int16_t>(slot + DRV_FIRST_BASE);
    operand.opr_prec = value.db_prec;
    return operand;
}

ADE_CX_OPERAND work_block()
{
    ADE_CX_OPERAND operand{};
    operand.opr_base = kWorkBase;
    return operand;
}

// An operand's operand: its coerced result, after the instruction that
// coerces it, or its result.
ADE_CX_OPERAND coerced_operand(ADF_CB *cb, DRVNODE *operand)
{
    ADE_CX_OPERAND from = operand_of(*operand->result, operand->res_inx);
    if (operand->cresult == nullptr)
        return from;
    ADE_CX_OPERAND coercion[2] = {operand_of(*operand->cresult, operand->cres_inx), from};
    ZRFVcaiCallAdeInst(cb, operand->coer_fid, ADE_SMAIN, 2, coercion, nullptr, nullptr);
    return coercion[0];
}

}  // namespace

namespace fv {

void stop_compiling() { compiling_now = false; }

bool compiling() { return compiling_now; }

void begin_compile()
{
    compiling_now = true;
    ADF_CB *cb = FEadfcb();
    int32_t size = 0;
    if (ade_cx_space(cb, ZRFVorcOprCnt + 2, ZRFVodcOpdCnt + 2, 0, 0, &size) != E_DB_OK)
        formula_pair_error(E_FD208A_CX_SIZE, E_FD2094_CX_SIZE_COLUMN);
    buffer = allocate(static_cast<std::size_t>(size), "cx-alloc");
    buffer_size = size;
    control = static_cast<ADE_EXCB *>(
        allocate(ADE_SZ_EXCB(ZRFVodcOpdCnt + DRV_FIRST_BASE), "excb-alloc"));
    if (ade_bgn_comp(cb, buffer, size) != E_DB_OK)
        formula_pair_error(E_FD208B_CX_BEGIN, E_FD2095_CX_BEGIN_COLUMN);
    control->excb_bases[ADE_CXBASE] = static_cast<char *>(buffer);
}

void bind_slots(DRVNODE *node)
{
    if (!compiling_now)
        return;
    control->excb_bases[node->res_inx + DRV_FIRST_BASE] = static_cast<char *>(node->result->db_data);
    if (node->cresult != nullptr)
        control->excb_bases[node->cres_inx + DRV_FIRST_BASE] =
            static_cast<char *>(node->cresult->db_data);
}

void finish_compile(DRVNODE *root)
{
    int32_t used = 0;
    if (ade_end_comp(FEadfcb(), buffer, &used) != E_DB_OK)
        formula_pair_error(E_FD208C_CX_END, E_FD2096_CX_END_COLUMN);
    control->excb_cx = buffer;
    control->excb_seg = ADE_SMAIN;
    control->excb_nbases = ZRFVodcOpdCnt + DRV_FIRST_BASE - 1;
    control->excb_limited_base = -1;
    root->drv_excb = control;
}

}  // namespace fv

extern "C" {

void ZRFVcmnCompMathNode(DRVNODE *node)
{
    ADF_CB *cb = FEadfcb();
    ADE_CX_OPERAND operands[3];
    int32_t count = 0;
    operands[count++] = operand_of(*node->result, node->res_inx);
    operands[count++] = coerced_operand(cb, node->left);
    if (node->type != DRV_UMINUS)
        operands[count++] = coerced_operand(cb, node->right);
    ZRFVcaiCallAdeInst(cb, node->fdesc->adi_finstid, ADE_SMAIN, count, operands, nullptr, nullptr);
}

DB_STATUS ZRFVcaiCallAdeInst(ADF_CB *cb, int16_t instance, int32_t segment, int32_t count,
                             ADE_CX_OPERAND *operands, int32_t *mask, int32_t *bad_operand)
{
    for (;;) {
        const DB_STATUS status =
            ade_instr_gen(cb, buffer, instance, segment, count, operands, mask, bad_operand);
        if (status == E_DB_OK)
            return status;
        if (cb->adf_errcb.ad_errcode != E_AD5506_NO_SPACE)
            fv::formula_pair_error(E_FD208D_CX_INSTRUCTION, E_FD2097_CX_INSTRUCTION_COLUMN);
        // A full buffer grows by a tenth; the instruction is tried again.
        const int32_t size = buffer_size + buffer_size / 10;
        ADE_CX *larger = fv::allocate(static_cast<std::size_t>(size), "cx-realloc");
        std::memcpy(larger, buffer, static_cast<std::size_t>(buffer_size));
        if (ade_inform_space(cb, larger, size) != E_DB_OK) {
            FEafeerr(cb);
            EXsignal(EXFEBUG, 1, "ZRFVcmnCompMathNode(realloc)");
        }
        buffer = larger;
        buffer_size = size;
        control->excb_cx = larger;
        control->excb_bases[ADE_CXBASE] = static_cast<char *>(larger);
    }
}

void ZRFVcanCompAggNode(DRVNODE *aggnode, AGGWORK *aggwork, DB_DATA_VALUE *column)
{
    ADF_CB *cb = FEadfcb();
    int32_t size = 0;
    if (ade_cx_space(cb, 4, 4, 0, 0, &size) != E_DB_OK)
        fv::formula_error(E_FD208E_AGG_SIZE);
    ADE_CX *cx = fv::allocate(static_cast<std::size_t>(size), "aggcx-alloc");
    auto *excb = static_cast<ADE_EXCB *>(fv::allocate(ADE_SZ_EXCB(kAggregateBases), "aggcx-alloc"));
    if (ade_bgn_comp(cb, cx, size) != E_DB_OK)
        fv::formula_error(E_FD208F_AGG_BEGIN);
    ADE_CX_OPERAND begin[1] = {work_block()};
    ADE_CX_OPERAND result = operand_of(*aggnode->result, kResultBase - DRV_FIRST_BASE);
    ADE_CX_OPERAND end[2] = {result, work_block()};
    ADE_CX_OPERAND value = operand_of(*column, kValueBase - DRV_FIRST_BASE);
    ADE_CX_OPERAND step[2] = {work_block(), value};
    if (ade_instr_gen(cb, cx, ADE_AGBGN, ADE_SINIT, 1, begin, nullptr, nullptr) != E_DB_OK ||
        ade_instr_gen(cb, cx, ADE_NAGEND, ADE_SFINIT, 2, end, nullptr, nullptr) != E_DB_OK ||
        ade_instr_gen(cb, cx, aggwork->work.adf_agfi, ADE_SMAIN, 2, step, nullptr, nullptr) != E_DB_OK)
        fv::formula_error(E_FD2090_AGG_INSTRUCTION);
    int32_t used = 0;
    if (ade_end_comp(cb, cx, &used) != E_DB_OK)
        fv::formula_error(E_FD2091_AGG_END);
    excb->excb_cx = cx;
    excb->excb_seg = ADE_SINIT;
    excb->excb_nbases = kResultBase;
    excb->excb_limited_base = -1;
    excb->excb_bases[ADE_CXBASE] = static_cast<char *>(cx);
    excb->excb_bases[kWorkBase] = reinterpret_cast<char *>(&aggwork->work);
    excb->excb_bases[kResultBase] = static_cast<char *>(aggwork->result.db_data);
    aggwork->excb = excb;
}

}  // extern "C"
