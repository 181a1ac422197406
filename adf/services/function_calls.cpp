// One function instance applied to values (adf_func), one aggregate over a
// stream of values (adf_agbegin, adf_agnext, adf_agend) and an instance called
// with no checks (adf_exec_quick). Instances that the executor carries out
// itself run as a one-instruction compiled expression on the stack. Every
// refusal comes before any routine runs and leaves the result's length as
// the caller gave it.
#include <cstdint>
#include <cstring>

#include "ade.h"
#include "adf_errors.h"
#include "services/dispatch.h"
#include "lookup/instance_lookup.h"

namespace {

using adf::bytes_of;

constexpr int32_t kCxBytes = 152;
constexpr int16_t kResultBase = 8;
constexpr int16_t kFirstBase = 9;
constexpr int16_t kSecondBase = 10;
constexpr int16_t kEscapeBase = 11;

const ADI_FI_LKUP_ENTRY *entry_of(int16_t fiid)
{
    const ADI_FI_LKUP_ENTRY *entry = adf::lookup_entry(fiid);
    return entry != nullptr && entry->adi_fi != nullptr ? entry : nullptr;
}

bool type_fits(DB_DT_ID declared, const DB_DATA_VALUE &dv)
{
    return declared == DB_ALL_TYPE || adf_base_id(dv.db_datatype) == declared;
}

bool nullable(const DB_DATA_VALUE &dv) { return dv.db_datatype < 0; }

// The form a routine sees: without the null byte, the type made positive.
DB_DATA_VALUE plain(const DB_DATA_VALUE &dv)
{
    return nullable(dv) ? adf::base_view(dv) : dv;
}

// A comparison routine's outcome as the operator's truth value; -1 for an
// operator that writes nothing.
int32_t truth_of(int16_t op, int32_t r)
{
    switch (op) {
    case ADI_EQ_OP: case ADI_IS_NULL_OP: case ADI_LIKE_OP: return r == 0;
    case ADI_NE_OP: case ADI_IS_NOT_NULL_OP: case ADI_NOT_LIKE_OP: return r != 0;
    case ADI_LT_OP: return r < 0;
    case ADI_LE_OP: return r <= 0;
    case ADI_GT_OP: return r > 0;
    case ADI_GE_OP: return r >= 0;
    default: return -1;
    }
}

void write_truth(DB_DATA_VALUE *result, int32_t truth) { adf::store(result->db_data, truth); }

// The instance's routine on the descriptors given (result, first, second).
DB_STATUS call_routine(ADF_CB *cb, const ADI_FI_LKUP_ENTRY &entry, DB_DATA_VALUE *result,
                       DB_DATA_VALUE *first, DB_DATA_VALUE *second)
{
    const ADI_FI_ENTRY &fi = *entry.adi_fi;
    if (fi.adi_fitype == ADI_COMPARISON) {
        int32_t r = 0;
        const DB_STATUS st = entry.adi_func.compare(cb, first, second, &r);
        const int32_t truth = truth_of(fi.adi_fiopid, r);
        if (st == E_DB_OK && truth >= 0)
            write_truth(result, truth);
        return st;
    }
    switch (fi.adi_numargs) {
    case 0: return entry.adi_func.dv1(cb, result);
    case 1: return entry.adi_func.dv2(cb, first, result);
    case 2: return entry.adi_func.dv3(cb, first, second, result);
    default: return adf::internal_error(cb);
    }
}

ADE_CX_OPERAND operand_of(const DB_DATA_VALUE &dv, int16_t base)
{
    ADE_CX_OPERAND op{};
    op.opr_len = dv.db_length;
    op.opr_dt = dv.db_datatype;
    op.opr_base = base;
    op.opr_offset = 0;
    op.opr_prec = dv.db_prec;
    return op;
}

// The instance as the one instruction of a compiled expression. A comparison
// is followed by an AND, which the end of compiling removes again, so that
// the run's truth value is the comparison's, unknown included.
DB_STATUS run_compiled(ADF_CB *cb, const ADI_FI_ENTRY &fi, DB_DATA_VALUE *result,
                       DB_DATA_VALUE *first, DB_DATA_VALUE *second, unsigned char *escape)
{
    alignas(8) unsigned char cx[kCxBytes];
    DB_STATUS st = ade_bgn_comp(cb, cx, kCxBytes);
    if (st != E_DB_OK)
        return st;
    if (escape != nullptr) {
        ADE_CX_OPERAND esc{};
        esc.opr_len = 1;
        esc.opr_dt = DB_CHA_TYPE;
        esc.opr_base = kEscapeBase;
        st = ade_instr_gen(cb, cx, ADE_ESC_CHAR, ADE_SMAIN, 1, &esc, nullptr, nullptr);
        if (st != E_DB_OK)
            return st;
    }
    const bool comparison = fi.adi_fitype == ADI_COMPARISON;
    ADE_CX_OPERAND ops[3];
    int32_t count = 0;
    if (!comparison)
        ops[count++] = operand_of(*result, kResultBase);
    if (fi.adi_numargs >= 1)
        ops[count++] = operand_of(*first, kFirstBase);
    if (fi.adi_numargs >= 2)
        ops[count++] = operand_of(*second, kSecondBase);
    st = ade_instr_gen(cb, cx, fi.adi_finstid, ADE_SMAIN, count, ops, nullptr, nullptr);
    if (st == E_DB_OK && comparison)
        st = ade_instr_gen(cb, cx, ADE_AND, ADE_SMAIN, 0, nullptr, nullptr, nullptr);
    int32_t used = 0;
    if (st == E_DB_OK)
        st = ade_end_comp(cb, cx, &used);
    if (st != E_DB_OK)
        return st;

    alignas(8) unsigned char block[ADE_SZ_EXCB(kEscapeBase)] = {};
    auto *excb = reinterpret_cast<ADE_EXCB *>(block);
    excb->excb_cx = cx;
    excb->excb_seg = ADE_SMAIN;
    excb->excb_nbases = kEscapeBase;
    excb->excb_limited_base = -1;
    excb->excb_size = 0;
    excb->excb_continuation = 0;
    excb->excb_bases[ADE_CXBASE] = reinterpret_cast<char *>(cx);
    if (!comparison)
        excb->excb_bases[kResultBase] = static_cast<char *>(result->db_data);
    excb->excb_bases[kFirstBase] = static_cast<char *>(first->db_data);
    excb->excb_bases[kSecondBase] = static_cast<char *>(second->db_data);
    excb->excb_bases[kEscapeBase] = reinterpret_cast<char *>(escape);
    st = ade_execute_cx(cb, excb);
    if (st == E_DB_OK && comparison)
        write_truth(result, excb->excb_value);
    return st;
}

// The aggregate of a work area: 0x22010 for an id without an instance,
// 0x24002 for one that is no aggregate.
DB_STATUS aggregate_of(ADF_CB *cb, const ADF_AG_WORK &work, const ADI_FI_LKUP_ENTRY **entry)
{
    *entry = entry_of(work.adf_agfi);
    if (*entry == nullptr)
        return adu_error(cb, E_AD2010_BAD_FI_ID, 0);
    if ((*entry)->adi_fi->adi_fitype != ADI_AGG_FUNC)
        return adu_error(cb, E_AD4002_NOT_AGGREGATE, 0);
    return E_DB_OK;
}

}  // namespace

extern "C" {

DB_STATUS adf_func(ADF_CB *cb, ADF_FN_BLOCK *fn)
{
    const ADI_FI_LKUP_ENTRY *entry = entry_of(fn->adf_fi_id);
    if (entry == nullptr)
        return adu_error(cb, E_AD2010_BAD_FI_ID, 0);
    const ADI_FI_ENTRY &fi = *entry->adi_fi;
    if (fi.adi_fitype == ADI_AGG_FUNC)
        return adu_error(cb, E_AD4001_FUNC_IS_AGGREGATE, 0);
    const int32_t args = fi.adi_numargs;
    if (args > 2)
        return adf::internal_error(cb);
    DB_DATA_VALUE *used[2] = {&fn->adf_1_dv, &fn->adf_2_dv};
    if (!type_fits(fi.adi_dtresult, fn->adf_r_dv))
        return adu_error(cb, E_AD5503_BAD_DTID_FOR_FIID, 0);
    for (int32_t i = 0; i < args; ++i)
        if (!type_fits(fi.adi_dt[i], *used[i]))
            return adu_error(cb, E_AD5503_BAD_DTID_FOR_FIID, 0);
    DB_STATUS st = adc_lenchk(cb, 0, &fn->adf_r_dv, nullptr);
    for (int32_t i = 0; st == E_DB_OK && i < args; ++i)
        st = adc_lenchk(cb, 0, used[i], nullptr);
    if (st != E_DB_OK)
        return st;
    if (fi.adi_fitype != ADI_COERCION && fi.adi_fitype != ADI_COPY_COERCION) {
        DB_DATA_VALUE wanted = fn->adf_r_dv;
        if (adi_0calclen(cb, &fi.adi_lenspec, args >= 1 ? used[0] : nullptr,
                         args >= 2 ? used[1] : nullptr, &wanted) != E_DB_OK)
            return adf::internal_error(cb);
        if (wanted.db_length > fn->adf_r_dv.db_length)
            return adu_error(cb, E_AD5504_BAD_RESULT_LEN, 0);
    }
    if (fi.adi_fitype == ADI_COMPARISON && fn->adf_r_dv.db_length < 4)
        return adu_error(cb, E_AD5504_BAD_RESULT_LEN, 0);
    const bool escape_applies = (fi.adi_fiopid == ADI_LIKE_OP || fi.adi_fiopid == ADI_NOT_LIKE_OP) &&
                                fn->adf_isescape != 0;

    bool any_nullable = nullable(fn->adf_r_dv);
    bool any_null = false;
    for (int32_t i = 0; i < args; ++i) {
        any_nullable = any_nullable || nullable(*used[i]);
        any_null = any_null || (nullable(*used[i]) && adf_is_null(used[i]));
    }
    if (fi.adi_npre_instr != ADE_0CXI_IGNORE && any_nullable) {
        if (fi.adi_npre_instr != ADE_1CXI_SET_SKIP && fi.adi_npre_instr != ADE_3CXI_CMP_SET_SKIP)
            return adf::internal_error(cb);
        if (any_null) {
            // A comparison with a null is unknown, whatever its result's form.
            if (fi.adi_fitype == ADI_COMPARISON) {
                write_truth(&fn->adf_r_dv, -1);
                return E_DB_OK;
            }
            if (!nullable(fn->adf_r_dv))
                return adu_error(cb, E_AD1012_NULL_TO_NONNULL, 0);
            adf::null_byte(fn->adf_r_dv) = 1;
            return E_DB_OK;
        }
    }
    // A function that handles nulls itself (ifnull, zr_iftrue, zr_dv_desc)
    // sees every descriptor as given, null bytes included.
    const bool as_given = fi.adi_npre_instr == ADE_0CXI_IGNORE && fi.adi_fitype != ADI_COMPARISON;
    if (nullable(fn->adf_r_dv) && fi.adi_fitype != ADI_COMPARISON && !as_given)
        adf::null_byte(fn->adf_r_dv) = 0;
    DB_DATA_VALUE result =
        fi.adi_fitype == ADI_COMPARISON || as_given ? fn->adf_r_dv : plain(fn->adf_r_dv);
    DB_DATA_VALUE first = as_given ? fn->adf_1_dv : plain(fn->adf_1_dv);
    DB_DATA_VALUE second = as_given ? fn->adf_2_dv : plain(fn->adf_2_dv);
    if (entry->adi_func.dv1 == nullptr)
        return run_compiled(cb, fi, &result, &first, &second,
                            escape_applies ? &fn->adf_escape : nullptr);
    return call_routine(cb, *entry, &result, &first, &second);
}

DB_STATUS adf_agbegin(ADF_CB *cb, ADF_AG_WORK *work)
{
    const ADI_FI_LKUP_ENTRY *entry = nullptr;
    const DB_STATUS st = aggregate_of(cb, *work, &entry);
    if (st != E_DB_OK)
        return st;
    return entry->adi_agbgn.agbegin(cb, work);
}

DB_STATUS adf_agnext(ADF_CB *cb, DB_DATA_VALUE *value, ADF_AG_WORK *work)
{
    const ADI_FI_LKUP_ENTRY *entry = nullptr;
    const DB_STATUS st = aggregate_of(cb, *work, &entry);
    if (st != E_DB_OK)
        return st;
    const ADI_FI_ENTRY &fi = *entry->adi_fi;
    if (fi.adi_numargs == 0)
        return entry->adi_func.agnext(cb, nullptr, work);
    if (!type_fits(fi.adi_dt[0], *value))
        return adu_error(cb, E_AD4004_AG_BAD_TYPE, 0);
    DB_DATA_VALUE taken = *value;
    if (fi.adi_npre_instr != ADE_0CXI_IGNORE && nullable(*value)) {
        if (fi.adi_npre_instr != ADE_2CXI_SKIP)
            return adf::internal_error(cb);
        if (adf_is_null(value))
            return E_DB_OK;
        taken = plain(*value);
    }
    return entry->adi_func.agnext(cb, &taken, work);
}

// Under SQL an empty group is null, count and count(*) aside; under DRAL the
// end step decides.
DB_STATUS adf_agend(ADF_CB *cb, ADF_AG_WORK *work, DB_DATA_VALUE *result)
{
    const ADI_FI_LKUP_ENTRY *entry = nullptr;
    const DB_STATUS st = aggregate_of(cb, *work, &entry);
    if (st != E_DB_OK)
        return st;
    const ADI_FI_ENTRY &fi = *entry->adi_fi;
    if (!type_fits(fi.adi_dtresult, *result))
        return adu_error(cb, E_AD4004_AG_BAD_TYPE, 0);
    if (work->adf_agcnt == 0 && cb->adf_qlang == DB_SQL && fi.adi_fiopid != ADI_COUNT_OP &&
        fi.adi_fiopid != ADI_COUNT_STAR_OP) {
        if (!nullable(*result))
            return adu_error(cb, E_AD1012_NULL_TO_NONNULL, 0);
        adf::null_byte(*result) = 1;
        return E_DB_OK;
    }
    DB_DATA_VALUE taken = *result;
    if (nullable(*result)) {
        adf::null_byte(*result) = 0;
        taken = plain(*result);
    }
    return entry->adi_agend.agend(cb, work, &taken);
}

// The id is checked as adf_func checks it, so that no id reads outside the
// lookup table.
DB_STATUS adf_exec_quick(ADF_CB *cb, int16_t fiid, DB_DATA_VALUE *values)
{
    const ADI_FI_LKUP_ENTRY *entry = entry_of(fiid);
    if (entry == nullptr || entry->adi_func.dv1 == nullptr)
        return adu_error(cb, E_AD2010_BAD_FI_ID, 0);
    return call_routine(cb, *entry, &values[0], &values[1], &values[2]);
}

}  // extern "C"
