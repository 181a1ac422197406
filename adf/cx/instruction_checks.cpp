// The instruction checks both compilers share: operand validity and
// alignment, the operand count and datatypes of an instance, its
// null-handling instruction and its query-constant bits.
#include <cstdint>

#include <portlayer/compat.h>

#include "adf_errors.h"
#include "cx/instruction_checks.h"
#include "setup/server_block.h"

namespace adf::cx {

namespace {

// A declared DB_ALL_TYPE accepts whatever is given; otherwise base ids are compared, so a nullable
// operand matches its non-nullable declaration.
bool type_matches(DB_DT_ID declared, DB_DT_ID given)
{
    return declared == DB_ALL_TYPE || adf_base_id(declared) == adf_base_id(given);
}

// Whether an operand's offset suits its type, or lies on a word.
bool aligned(const ADE_CX_OPERAND &op, bool word_aligned)
{
    const int32_t offset = op.opr_offset;
    if (word_aligned)
        return offset % 4 == 0;
    const int32_t type = adf_base_id(op.opr_dt);
    switch (type) {
    case DB_DEC_TYPE:
    case DB_CHA_TYPE:
    case DB_BYTE_TYPE:
    case DB_CHR_TYPE:
        return true;
    case DB_VCH_TYPE:
    case DB_VBYTE_TYPE:
    case DB_TXT_TYPE:
    case DB_LTXT_TYPE:
        return offset % 2 == 0;
    case DB_INT_TYPE:
    case DB_FLT_TYPE: {
        // The null byte is taken off first: a nullable 4-byte integer has length 5 and must still
        // lie on a multiple of 4.
        const int32_t length = op.opr_len - (op.opr_dt < 0 ? 1 : 0);
        // An 8-byte value needs only 4-byte alignment, a 2-byte one needs 2. A length of zero or
        // below gives unit 1, which keeps the modulo from dividing by zero.
        const int32_t unit = length >= 4 ? 4 : length > 0 ? length : 1;
        return offset % unit == 0;
    }
    default:
        return offset % 4 == 0;
    }
}

}  // namespace

DB_STATUS not_compiling(ADF_CB *cb)
{
    return adu_error(cb, E_AD550C_COMP_NOT_IN_PROG, 2, 4, SystemProductName);
}

bool valid(ADF_CB *cb, const ADE_CX_OPERAND &op, Check &check)
{
    const ADF_GLOBS *globs = cb->adf_srv_cb;
    // The null test must come first, since the lookup dereferences globs.
    if (globs == nullptr || adf::datatype_entry(*globs, op.opr_dt) == nullptr) {
        check.error = E_AD2004_BAD_DTID;
        return false;
    }
    // These two lengths are markers rather than sizes, so they skip the length check, but only
    // after the datatype has been found.
    if (op.opr_len == ADE_LEN_FROM_VALUE || op.opr_len == ADE_LEN_LONG)
        return true;
    DB_DATA_VALUE dv{nullptr, op.opr_len, op.opr_dt, op.opr_prec};
    check.status = adc_lenchk(cb, 0, &dv, nullptr);
    return check.status == E_DB_OK;
}

bool aligned_operand(const ADE_CX_OPERAND *ops, int32_t i, Check &check, bool word_aligned)
{
    if (aligned(ops[i], word_aligned))
        return true;
    // Only an alignment failure names the operand; after a validity failure bad_operand keeps its
    // -1.
    check.error = E_AD5505_UNALIGNED;
    check.bad_operand = i;
    return false;
}

bool valid_aligned(ADF_CB *cb, const ADE_CX_OPERAND *ops, int32_t i, Check &check,
                   bool word_aligned)
{
    return valid(cb, ops[i], check) && aligned_operand(ops, i, check, word_aligned);
}

bool count_is(int32_t count, int32_t wanted, Check &check)
{
    if (count == wanted)
        return true;
    check.error = E_AD5502_WRONG_NUM_OPRS;
    return false;
}

void check_escape(const ADE_CX_OPERAND &op, Check &check)
{
    // The signed id is compared, so a nullable char is refused as well. A wrong type is reported
    // ahead of a wrong length.
    if (op.opr_dt != DB_CHA_TYPE)
        check.error = E_AD5510_BAD_DTID_FOR_ESCAPE;
    else if (op.opr_len != 1)
        check.error = E_AD5511_BAD_DTLEN_FOR_ESCAPE;
}

void check_instance(ADF_CB *cb, const ADI_FI_ENTRY &fi, int32_t count, const ADE_CX_OPERAND *ops,
                    Check &check, InstanceRules rules)
{
    const bool first_engine = rules == InstanceRules::kFirstEngine;
    const bool comparison = fi.adi_fitype == ADI_COMPARISON;
    const bool aggregate = fi.adi_fitype == ADI_AGG_FUNC;
    const bool workspace = (fi.adi_fiflags & ADI_F4_WORKSPACE) != 0;
    // Every kind but a comparison has a result operand, and a workspace adds one more. A
    // two-argument function expects 3, or 4 with a workspace; a two-argument comparison expects 2.
    const int32_t expected = fi.adi_numargs + (comparison ? 0 : 1) + (workspace ? 1 : 0);
    // The datatype tests below index ops[1] and ops[2] on the strength of adi_numargs, so a wrong
    // count must return here.
    if (!count_is(count, expected, check))
        return;
    for (int32_t i = 0; i < count; ++i) {
        // An aggregate's operand 0 and a trailing workspace get neither validity nor alignment
        // checks.
        if ((aggregate && i == 0) || (workspace && i == count - 1))
            continue;
        if (first_engine ? !valid_aligned(cb, ops, i, check) : !valid(cb, ops[i], check))
            return;
    }
    bool ok = true;
    if (comparison) {
        ok = (count < 1 || type_matches(fi.adi_dt[0], ops[0].opr_dt)) &&
             (count < 2 || type_matches(fi.adi_dt[1], ops[1].opr_dt));
    } else if (aggregate && first_engine) {
        // Operand 0 is left out. Testing adi_numargs as well as count keeps a workspace from being
        // taken for an argument: one argument plus workspace gives count 3, yet ops[2] is not
        // compared.
        ok = (count < 2 || fi.adi_numargs < 1 || type_matches(fi.adi_dt[0], ops[1].opr_dt)) &&
             (count < 3 || fi.adi_numargs < 2 || type_matches(fi.adi_dt[1], ops[2].opr_dt));
    } else {
        ok = type_matches(fi.adi_dtresult, ops[0].opr_dt) &&
             (fi.adi_numargs < 1 || type_matches(fi.adi_dt[0], ops[1].opr_dt)) &&
             (fi.adi_numargs < 2 || type_matches(fi.adi_dt[1], ops[2].opr_dt));
    }
    if (!ok)
        check.error = E_AD5503_BAD_DTID_FOR_FIID;
}

void add_mask(int16_t code, int32_t *mask)
{
    // Bits accumulate over calls: 197 then 199 on a zero mask leaves 0xA. Code 397 sets every bit,
    // and an unlisted code leaves the mask alone.
    switch (code) {
    case 125: case 126: case 215: case 216: case 280: case 281: case 336: case 348: case 363:
    case 194: case 442:
        *mask |= 0x1;
        return;
    case 197: *mask |= 0x2; return;
    case 198: *mask |= 0x4; return;
    case 199: *mask |= 0x8; return;
    case 200: *mask |= 0x10; return;
    case 201: *mask |= 0x20; return;
    case 397: *mask = -1; return;
    default: return;
    }
}

NullInstruction null_instruction(const ADI_FI_ENTRY &fi, int32_t count, const ADE_CX_OPERAND *ops)
{
    NullInstruction ni;
    if (fi.adi_npre_instr == ADE_0CXI_IGNORE)
        return ni;
    const bool comparison = fi.adi_fitype == ADI_COMPARISON;
    const bool aggregate = fi.adi_fitype == ADI_AGG_FUNC;
    const bool result_copy = !comparison && !aggregate;
    int32_t nullable = 0;
    for (int32_t i = comparison ? 0 : 1; i < count; ++i)
        nullable += ops[i].opr_dt < 0;
    // A nullable result alone is enough for a kind that is neither comparison nor aggregate.
    if (nullable == 0 && !(result_copy && ops[0].opr_dt < 0))
        return ni;
    ni.code = fi.adi_npre_instr;
    // For these codes operand 0 leads the list whether or not it is nullable.
    const bool with_result =
        ni.code == ADE_1CXI_SET_SKIP || ni.code == ADE_4CXI_CMP_SET_SKIP;
    if (with_result)
        ni.ops[ni.count++] = ops[0];
    // Starting at 1 keeps an operand 0 already copied from appearing twice. With ADE_1CXI_SET_SKIP
    // and only operand 2 nullable, the list is operands 0 and 2.
    const int32_t from = ni.code == ADE_3CXI_CMP_SET_SKIP ? 0 : 1;
    for (int32_t i = from; i < count && ni.count < static_cast<int32_t>(ni.ops.size()); ++i)
        if (ops[i].opr_dt < 0)
            ni.ops[ni.count++] = ops[i];
    return ni;
}

bool is_count_instance(int16_t code)
{
    // The code alone decides, so a count instance not listed here yields false.
    switch (code) {
    case kCountStar: case 90: case 91: case 92: case 93: case 94: case 95: case 260: case 261:
    case 480: case 499: case 534: case 583: case 921:
        return true;
    default:
        return false;
    }
}

}  // namespace adf::cx
