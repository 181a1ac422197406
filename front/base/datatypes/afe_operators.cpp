// Operators and functions of the datatype front end: an operator found by
// name, its kind, the instance chosen for given operands (exactly, or with
// the coercions the facility resolves) and the result's type and length.
// Forms and tools build expressions on values through these.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include <portlayer/cm.h>

#include "adf_errors.h"
#include "base/datatypes/afe_shared.h"
#include "fe_datatypes.h"
#include "fe_session.h"

namespace {

// ZRAFfifConv fills its pointer array for exactly two operands and call_instance copies at most
// two into the function block, so a larger limit needs changes in both places.
constexpr int32_t kMaxOperands = 2;
// These codes are compared with ad_errcode after a failed facility call. ZRAFfifConv takes the
// first as leave to try a second operator name; resolve turns the other three into front-end
// errors that name the operator and its operand types.
constexpr DB_STATUS kNoOperator = 0x22001;
constexpr DB_STATUS kNoArgCount = 0x22061;
constexpr DB_STATUS kNoFit = 0x22062;
constexpr DB_STATUS kAmbiguous = 0x22063;

// Works on the base id, so a nullable operand is matched to instances like a plain one. Code that
// must keep nullability reads db_datatype itself. A position past the last operand gives DB_NODT.
DB_DT_ID operand_type(const AFE_OPERS *ops, int32_t i)
{
    return i < ops->afe_opcnt ? static_cast<DB_DT_ID>(adf_base_id(ops->afe_ops[i]->db_datatype))
                              : DB_NODT;
}

// Records an instance error naming the operator and the two operand types.
DB_STATUS instance_error(ADF_CB *cb, int32_t number, int16_t opid, const AFE_OPERS *ops)
{
    // The texts start empty so that an absent operand is still reported: with one operand, the
    // second type goes out as length 0 and "".
    char op[ADI_MAXNAME] = "";
    char first[ADI_MAXNAME] = "";
    char second[ADI_MAXNAME] = "";
    adi_opname(cb, opid, op);
    if (ops->afe_opcnt > 0)
        adi_tyname(cb, operand_type(ops, 0), first);
    if (ops->afe_opcnt > 1)
        adi_tyname(cb, operand_type(ops, 1), second);
    // The 6 counts the arguments that follow: three pairs of a length and its text.
    return afe_error(cb, number, 6, static_cast<int32_t>(std::strlen(op)), op,
                     static_cast<int32_t>(std::strlen(first)), first,
                     static_cast<int32_t>(std::strlen(second)), second);
}

// Callers rely on this before they index afe_ops. An empty list passes even with a null afe_ops,
// because the loop then never looks at the array.
bool valid_list(const AFE_OPERS *ops)
{
    if (ops == nullptr || ops->afe_opcnt < 0 || ops->afe_opcnt > kMaxOperands)
        return false;
    for (int32_t i = 0; i < ops->afe_opcnt; ++i)
        if (ops->afe_ops == nullptr || ops->afe_ops[i] == nullptr)
            return false;
    return true;
}

// The facility's best fit; each coerced operand becomes the operand seen as
// the instance's argument type.
DB_STATUS resolve(ADF_CB *cb, int16_t opid, AFE_OPERS *ops, AFE_OPERS *coerced,
                  const ADI_FI_ENTRY **fi)
{
    ADI_RESOLVE_BLOCK rb{};
    rb.adi_op_id = opid;
    // The narrowing is harmless because afe_fdesc has already held the count to 0 through 2 with
    // valid_list.
    rb.adi_num_dts = static_cast<int16_t>(ops->afe_opcnt);
    for (int32_t i = 0; i < ops->afe_opcnt; ++i)
        rb.adi_dt[i] = operand_type(ops, i);
    DB_STATUS status = adi_resolve(cb, &rb);
    if (status != E_DB_OK) {
        // Only failures about the choice of an instance are reworded. Any other one keeps the
        // facility's own status and recorded error.
        switch (cb->adf_errcb.ad_errcode) {
        case kNoArgCount: return instance_error(cb, E_AF6019_ARGUMENT_COUNT, opid, ops);
        case kNoFit: return instance_error(cb, E_AF6006_NO_INSTANCE, opid, ops);
        case kAmbiguous: return instance_error(cb, E_AF6008_AMBIGUOUS_INSTANCE, opid, ops);
        default: return status;
        }
    }
    *fi = rb.adi_fidesc;
    // Needs as many values in coerced as in ops, which afe_fdesc checks first. Each output starts
    // as a copy of its operand, so one that needs no coercion is passed on unchanged.
    for (int32_t i = 0; i < ops->afe_opcnt; ++i) {
        DB_DATA_VALUE *operand = ops->afe_ops[i];
        DB_DATA_VALUE *into = coerced->afe_ops[i];
        const DB_DT_ID argument = (*fi)->adi_dt[i];
        *into = *operand;
        // An argument declared DB_ALL_TYPE accepts the operand as it is, and a matching base type
        // needs no conversion.
        if (argument == DB_ALL_TYPE || argument == operand_type(ops, i))
            continue;
        // The instance lists plain types, so the operand's nullability is carried over by the
        // sign: a nullable operand gets the negative of the argument's id. The type must be set
        // before afe_ficoerce, which is given this value as the target.
        into->db_datatype = operand->db_datatype < 0 ? static_cast<DB_DT_ID>(-argument) : argument;
        int16_t fiid = 0;
        // The coercion's instance id is not passed on; only the status matters here, and the first
        // operand that cannot be coerced ends the work.
        status = afe_ficoerce(cb, operand, into, &fiid);
        if (status != E_DB_OK)
            return status;
    }
    return E_DB_OK;
}

// The first instance of the operator that takes exactly the operands' types.
DB_STATUS exact_instance(ADF_CB *cb, int16_t opid, AFE_OPERS *ops, const ADI_FI_ENTRY **fi)
{
    ADI_FI_TAB tab{};
    const DB_STATUS status = adi_fitab(cb, opid, &tab);
    if (status != E_DB_OK)
        return status;
    // The first row's argument count stands for the operator's: a mismatch there is reported as a
    // wrong number of arguments, not as a type that does not fit.
    if (tab.adi_lntab <= 0 || tab.adi_tab_fi == nullptr ||
        tab.adi_tab_fi[0].adi_numargs != ops->afe_opcnt)
        return instance_error(cb, E_AF6019_ARGUMENT_COUNT, opid, ops);
    for (int32_t n = 0; n < tab.adi_lntab; ++n) {
        const ADI_FI_ENTRY &entry = tab.adi_tab_fi[n];
        // The count is compared again for each row before its types, so a row with another count
        // is passed over.
        bool same = entry.adi_numargs == ops->afe_opcnt;
        for (int32_t i = 0; same && i < ops->afe_opcnt; ++i)
            same = entry.adi_dt[i] == operand_type(ops, i);
        if (same) {
            *fi = &entry;
            return E_DB_OK;
        }
    }
    return instance_error(cb, E_AF6006_NO_INSTANCE, opid, ops);
}

}  // namespace

// Looks up a lower-case copy, so the caller's name stays untouched and its case does not matter.
// The length limit is tested before the copy is made.
extern "C" DB_STATUS afe_opid(ADF_CB *cb, const char *name, int16_t *opid)
{
    if (cb == nullptr || name == nullptr || opid == nullptr)
        return adu_error(cb, E_AD9999_INTERNAL_ERROR, 0);
    const std::size_t length = std::strlen(name);
    if (length > AFE_MAXOPNAME)
        return afe_error(cb, E_AF600A_NAME_TOO_LONG, 2, static_cast<int32_t>(length), name);
    std::string folded(name);
    CVlower(folded.data());
    // The error buffer length is negative only during the lookup. The guard restores it after the
    // return value is computed, on success and failure alike.
    afe::Restore<int32_t> buffer_size(cb->adf_errcb.ad_ebuflen);
    cb->adf_errcb.ad_ebuflen = -cb->adf_errcb.ad_ebuflen;
    return adi_opid(cb, folded.c_str(), opid);
}

// Gives both the operator's id and its kind. If the second lookup fails, opid is already set but
// kind keeps its old value, so callers must test the status first.
extern "C" DB_STATUS ZRAFfiType(ADF_CB *cb, const char *name, int16_t *opid, int32_t *kind)
{
    if (opid == nullptr || kind == nullptr)
        return adu_error(cb, E_AD9999_INTERNAL_ERROR, 0);
    DB_STATUS status = afe_opid(cb, name, opid);
    if (status != E_DB_OK)
        return status;
    ADI_OP_INFO info{};
    status = adi_op_info(cb, *opid, &info);
    if (status == E_DB_OK)
        *kind = info.adi_optype;
    return status;
}

extern "C" DB_STATUS afe_fitype(ADF_CB *cb, const char *name, int32_t *kind)
{
    int16_t opid = 0;
    return ZRAFfiType(cb, name, &opid, kind);
}

// Answers 1 only for an ordinary function. An unknown name and an operator of another kind both
// give 0, and the second parameter is ignored.
extern "C" int32_t ZRAFckFuncName(const char *name, int32_t)
{
    int16_t opid = 0;
    int32_t kind = 0;
    return ZRAFfiType(FEadfcb(), name, &opid, &kind) == E_DB_OK && kind == ADI_NORM_FUNC ? 1 : 0;
}

// The result's datatype must be set before the call, as afe_fdesc does; absent operands are passed
// to the facility as null pointers.
extern "C" DB_STATUS zrafComputeLen(ADF_CB *cb, const ADI_FI_ENTRY *instance, AFE_OPERS *operands,
                                    DB_DATA_VALUE *result)
{
    if (!valid_list(operands))
        return afe_error(cb, E_AF6001_OPERAND_COUNT, 0);
    if (instance == nullptr || result == nullptr)
        return adu_error(cb, E_AD9999_INTERNAL_ERROR, 0);
    DB_DATA_VALUE *first = operands->afe_opcnt > 0 ? operands->afe_ops[0] : nullptr;
    DB_DATA_VALUE *second = operands->afe_opcnt > 1 ? operands->afe_ops[1] : nullptr;
    return adi_0calclen(cb, &instance->adi_lenspec, first, second, result);
}

// With a coerced list and at least one operand, the facility's best fit is used and coerced is
// filled. Otherwise the operand types must match an instance exactly.
extern "C" DB_STATUS afe_fdesc(ADF_CB *cb, int16_t opid, AFE_OPERS *operands, AFE_OPERS *coerced,
                               DB_DATA_VALUE *result, ADI_FI_ENTRY *instance)
{
    if (!valid_list(operands))
        return afe_error(cb, E_AF6001_OPERAND_COUNT, 0);
    if (result == nullptr || instance == nullptr)
        return adu_error(cb, E_AD9999_INTERNAL_ERROR, 0);
    const bool coercing = coerced != nullptr && operands->afe_opcnt > 0;
    if (coercing && (!valid_list(coerced) || coerced->afe_opcnt != operands->afe_opcnt))
        return afe_error(cb, E_AF6001_OPERAND_COUNT, 0);

    const ADI_FI_ENTRY *fi = nullptr;
    DB_STATUS status = coercing ? resolve(cb, opid, operands, coerced, &fi)
                                : exact_instance(cb, opid, operands, &fi);
    if (status != E_DB_OK)
        return status;

    // Type and length are worked out from the values the instance will really receive, so after a
    // coercion these are the coerced ones.
    AFE_OPERS *used = coercing ? coerced : operands;
    if (fi->adi_npre_instr == ADE_0CXI_IGNORE) {
        result->db_datatype = fi->adi_dtresult;
    } else {
        // The signed datatypes are passed here, not the base ids used to find the instance, so the
        // facility can see which operands are nullable.
        const DB_DT_ID first = used->afe_opcnt > 0 ? used->afe_ops[0]->db_datatype : DB_NODT;
        const DB_DT_ID second = used->afe_opcnt > 1 ? used->afe_ops[1]->db_datatype : DB_NODT;
        adi_res_type(cb, fi, first, second, &result->db_datatype);
    }
    status = zrafComputeLen(cb, fi, used, result);
    *instance = *fi;
    return status;
}

// Finds the conversion to value's type by using that type's name as an operator name. The answer
// is an instance id, or 0xFFFF for any failure.
extern "C" int32_t ZRAFfifConv(ADF_CB *cb, AFE_OPERS *operands, DB_DATA_VALUE *value)
{
    constexpr int32_t kNoInstance = 0xFFFF;
    if (cb == nullptr || value == nullptr || !valid_list(operands))
        return kNoInstance;
    AFE_TYPEDESC desc{};
    if (afe_vtyoutput(cb, value, &desc) != E_DB_OK)
        return kNoInstance;
    int16_t id = -1;
    DB_STATUS status = afe_opid(cb, desc.afe_type_text, &id);
    const int32_t type = adf_base_id(value->db_datatype);
    // A numeric type may have its conversion under a longer name: "i4" is retried as "int4" and
    // "f8" as "float8". base_view takes off the null byte first, so a nullable 4-byte integer,
    // stored in 5 bytes, also gives "int4".
    if (status != E_DB_OK && cb->adf_errcb.ad_errcode == kNoOperator &&
        (type == DB_INT_TYPE || type == DB_FLT_TYPE)) {
        const int32_t length = afe::base_view(*value).db_length;
        const std::string name = (type == DB_INT_TYPE ? "int" : "float") + std::to_string(length);
        status = afe_opid(cb, name.c_str(), &id);
    }
    if (status != E_DB_OK)
        return kNoInstance;

    // Scratch room for the coerced operands and the result; just the instance id leaves this
    // function, and the caller's values stay as they were.
    DB_DATA_VALUE copies[kMaxOperands] = {};
    DB_DATA_VALUE *coerced_values[kMaxOperands] = {&copies[0], &copies[1]};
    AFE_OPERS coerced{operands->afe_opcnt, coerced_values};
    DB_DATA_VALUE result = *value;
    ADI_FI_ENTRY instance{};
    if (afe_fdesc(cb, id, operands, &coerced, &result, &instance) != E_DB_OK)
        return kNoInstance;
    // Going through uint16_t keeps the answer non-negative: a stored id of -2 comes back as 65534.
    return static_cast<uint16_t>(instance.adi_finstid);
}

namespace {

// The work of afe_clinstd.
DB_STATUS call_instance(ADF_CB *cb, int16_t fiid, AFE_OPERS *operands, DB_DATA_VALUE *result)
{
    if (!valid_list(operands))
        return afe_error(cb, E_AF6001_OPERAND_COUNT, 0);
    if (result == nullptr)
        return adu_error(cb, E_AD9999_INTERNAL_ERROR, 0);
    ADF_FN_BLOCK fn{};
    fn.adf_fi_id = fiid;
    // The result descriptor goes in as well as out: it tells the facility the wanted type and the
    // room, and is copied back whatever the status.
    fn.adf_r_dv = *result;
    if (operands->afe_opcnt > 0)
        fn.adf_1_dv = *operands->afe_ops[0];
    if (operands->afe_opcnt > 1)
        fn.adf_2_dv = *operands->afe_ops[1];
    const DB_STATUS status = adf_func(cb, &fn);
    *result = fn.adf_r_dv;
    return status;
}

}  // namespace

extern "C" DB_STATUS afe_clinstd(ADF_CB *cb, int16_t fiid, AFE_OPERS *operands,
                                 DB_DATA_VALUE *result)
{
    // The lambda may capture by reference because entry_guarded runs it before returning. The
    // operand checks run inside the guard too.
    return afe::entry_guarded(cb, [&] { return call_instance(cb, fiid, operands, result); });
}

extern "C" DB_STATUS afe_clfunc(ADF_CB *cb, const char *name, AFE_OPERS *operands,
                                DB_DATA_VALUE *result)
{
    int16_t id = -1;
    DB_STATUS status = afe_opid(cb, name, &id);
    if (status != E_DB_OK)
        return status;
    DB_DATA_VALUE described = *result;
    ADI_FI_ENTRY instance{};
    // No coerced list is given, so operands must already have the types of an instance. The
    // description goes to a copy, which leaves result unchanged if no instance is found.
    status = afe_fdesc(cb, id, operands, nullptr, &described, &instance);
    if (status != E_DB_OK)
        return status;
    // The result's room stays the caller's when smaller: the facility then
    // refuses the call instead of writing past it.
    result->db_datatype = described.db_datatype;
    result->db_prec = described.db_prec;
    result->db_length = std::min(result->db_length, described.db_length);
    return afe_clinstd(cb, instance.adi_finstid, operands, result);
}
