// The second expression engine's compiler and its services: instructions
// whose operands are indexes into a descriptor array that the caller binds
// when the CX runs, placed one after another with no link and no alignment.
// The header and the instruction codes are the first engine's; the run is
// the first engine's dispatch (run_by_size), and the dumps are beside the
// first engine's.
#include <cstdint>
#include <cstring>

#include "ade.h"
#include "adf_errors.h"
#include "cx/instruction_checks.h"
#include "cx/layout.h"
#include "cx/second_engine.h"

namespace {

using namespace adf::cx;

// The checks of a special code the engine compiles.
void check_special(ADF_CB *cb, int16_t code, int32_t count, const ADE_CX_OPERAND *ops, Check &check)
{
    // The count is settled before the switch because the cases below read ops[0] and ops[1] by
    // fixed index. The table asks for 1 operand for ADE_PMENCODE and ADE_ESC_CHAR, 2 for ADE_TMCVT
    // and 3 for ADE_REDEEM, so these reads stay in range.
    if (!count_is(count, second_engine_special(code).operands, check))
        return;
    switch (code) {
    case ADE_PMENCODE:
        valid(cb, ops[0], check);
        return;
    case ADE_ESC_CHAR:
        check_escape(ops[0], check);
        return;
    case ADE_TMCVT:
        valid(cb, ops[1], check);
        return;
    case ADE_REDEEM:
        if (ops[0].opr_len != ADE_LEN_LONG)
            check.error = E_AD5504_BAD_RESULT_LEN;
        return;
    default:
        return;
    }
}

// Writes an instruction at `at` as the segment's last: its code, count and
// each operand's base index, raising the header's highest base.
void place(char *cx, int32_t segment, int32_t at, int16_t code, int32_t count,
           const ADE_CX_OPERAND *ops)
{
    wr16(cx + at, code);
    wr16(cx + at + 2, static_cast<int16_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        // Just the 2-byte base goes into the block. The operand's length, type and offset are left
        // out, since the run takes them from the caller's descriptors.
        wr16(cx + at + AFC_INSTR_HEAD + 2 * i, ops[i].opr_base);
        if (ops[i].opr_base > rd16(cx + ADE_HDR_HIGH_BASE))
            wr16(cx + ADE_HDR_HIGH_BASE, ops[i].opr_base);
    }
    const SegmentFields f = segment_fields(segment);
    // -1 marks an empty segment, so the first offset is set once while the last moves with each
    // instruction placed. afc_instr_gen reads the last to decide whether the segment may still
    // grow.
    if (rd32(cx + f.first) == -1)
        wr32(cx + f.first, at);
    wr32(cx + f.last, at);
    wr16(cx + f.count, static_cast<int16_t>(rd16(cx + f.count) + 1));
}

}  // namespace

extern "C" {

// Estimates from the counts alone: 4 instructions with 4 operands and no constants give 64 + 28 +
// 8 = 100 bytes.
DB_STATUS afc_cx_space(ADF_CB *, int32_t instructions, int32_t operands, int32_t constants,
                       int32_t constant_bytes, int32_t *size)
{
    *size = 64 + 7 * instructions + 2 * operands + 19 * constants + constant_bytes;
    return E_DB_OK;
}

DB_STATUS afc_bgn_comp(ADF_CB *cb, ADE_CX *cx, int32_t size) { return ade_bgn_comp(cb, cx, size); }

DB_STATUS afc_instr_gen(ADF_CB *cb, ADE_CX *cx_area, int16_t code, int32_t segment, int32_t count,
                        ADE_CX_OPERAND *ops, int32_t *mask)
{
    char *cx = static_cast<char *>(cx_area);
    if (!compiling(cx))
        return not_compiling(cb);
    if (segment < ADE_SINIT || segment > ADE_SVIRGIN)
        return adu_error(cb, E_AD5500_BAD_SEG, 0);
    // The upper limit is INT16_MAX because place stores the count in 16 bits. A null operand array
    // is accepted only with a count of zero.
    if (count < 0 || count > INT16_MAX || (count > 0 && ops == nullptr))
        return adu_error(cb, E_AD5502_WRONG_NUM_OPRS, 0);
    // A segment is stepped through by size, so its instructions must lie
    // together: nothing may have been placed behind its last.
    const int32_t used = rd32(cx + ADE_HDR_USED);
    // With MAIN placed, then FINIT, a further MAIN instruction is refused, because MAIN's last no
    // longer ends at the used mark. An empty segment has -1 here and may start at the current end.
    const int32_t last = rd32(cx + segment_fields(segment).last);
    if (last != -1 && last + instruction_size(cx, last) != used)
        return adu_error(cb, E_AD5501_SEG_DOES_NOT_MATCH, 0);

    Check check;
    NullInstruction ni;
    // The range test has to come first, since second_engine_special uses ADE_AND - code as an
    // unchecked array index. Codes the table marks kNotSpecial go on to the instance lookup.
    if (is_special(code) && second_engine_special(code).operands != kNotSpecial) {
        check_special(cb, code, count, ops, check);
    } else {
        const ADI_FI_ENTRY *fi = nullptr;
        const DB_STATUS status = adi_fidesc(cb, code, &fi);
        if (status != E_DB_OK)
            return status;
        // The run has no aggregate step: only count(*), carried out inline.
        if (fi->adi_fitype == ADI_AGG_FUNC && code != kCountStar)
            return adu_error(cb, E_AD2010_BAD_FI_ID, 0);
        check_instance(cb, *fi, count, ops, check, InstanceRules::kSecondEngine);
        // The null-handling instruction is worked out only from operands that passed the checks.
        // Special codes do not come this way, so ni keeps its initial value for them.
        if (!check.failed())
            ni = null_instruction(*fi, count, ops);
    }
    // A check can end in two ways: a status that is returned as it stands, or an error code that
    // is still to be reported through adu_error.
    if (check.status != E_DB_OK)
        return check.status;
    if (check.error != 0)
        return adu_error(cb, check.error, 0);

    const bool with_null_instruction = ni.code != ADE_0CXI_IGNORE;
    const int32_t ni_size = with_null_instruction ? AFC_INSTR_SIZE(ni.count) : 0;
    // Both instructions are measured together before either is written, so a lack of space leaves
    // no null-handling instruction without its instance. The caller's mask is also touched only
    // after this last refusal.
    const int32_t needed = ni_size + AFC_INSTR_SIZE(count);
    if (needed > rd32(cx + ADE_HDR_ALLOCATED) - used)
        return adu_error(cb, E_AD5506_NO_SPACE, 0);
    if (mask != nullptr)
        add_mask(code, mask);
    // The null-handling instruction goes directly in front of its instance, in the same segment.
    // Each of the two calls to place adds one to the segment's count.
    if (with_null_instruction)
        place(cx, segment, used, ni.code, ni.count, ni.ops.data());
    const int32_t at = used + ni_size;
    place(cx, segment, at, code, count, ops);
    // A label operand gets back the position of its own 2-byte word in the block. It is counted
    // from `at`, so a null-handling instruction in front is already allowed for.
    for (int32_t i = 0; i < count; ++i)
        if (ops[i].opr_base == ADE_LABBASE)
            ops[i].opr_offset = at + AFC_INSTR_HEAD + 2 * i;
    wr32(cx + ADE_HDR_USED, used + needed);
    return E_DB_OK;
}

DB_STATUS afc_end_comp(ADF_CB *, ADE_CX *cx_area, int32_t *used)
{
    char *cx = static_cast<char *>(cx_area);
    // These stamps replace the version ade_bgn_comp left in the header. Nothing else in the block
    // changes here.
    wr16(cx + ADE_HDR_VERSION, ADE_CXVERSION);
    wr16(cx + ADE_HDR_MINOR, ADE_CXMINOR);
    *used = rd32(cx + ADE_HDR_USED);
    return E_DB_OK;
}

DB_STATUS afc_inform_space(ADF_CB *cb, ADE_CX *cx, int32_t size)
{
    return ade_inform_space(cb, cx, size);
}

DB_STATUS afc_cxinfo(ADF_CB *cb, ADE_CX *cx_area, int32_t item, void *value)
{
    // This item needs its own walk because these instructions carry no link and are found by size.
    // The other items are answered from the header format both engines share.
    if (item != ADE_12REQ_HALF_SIZES)
        return ade_cxinfo(cb, cx_area, item, value);
    const char *cx = static_cast<const char *>(cx_area);
    int32_t words[3] = {};
    int32_t i = 0;
    for (int32_t segment : {ADE_SINIT, ADE_SMAIN, ADE_SFINIT}) {
        const SegmentFields f = segment_fields(segment);
        const int32_t last = rd32(cx + f.last);
        int32_t at = rd32(cx + f.first);
        // The count, the header size and the last offset all bound the walk. An empty segment
        // starts at -1, fails the test at once and leaves its word at 0.
        for (int32_t n = rd16(cx + f.count); n > 0 && at >= ADE_HEADER_SIZE && at <= last; --n) {
            words[i] += instruction_size(cx, at) / 2;
            at += instruction_size(cx, at);
        }
        ++i;
    }
    std::memcpy(value, words, sizeof words);
    return E_DB_OK;
}

DB_STATUS afc_execute_cx(ADF_CB *cb, ADE_EXCB *excb)
{
    if (excb->excb_seg == ADE_SMAIN && excb->excb_limited_base != -1)
        return adu_error(cb, E_AD9999_INTERNAL_ERROR, 0);
    return run_by_size(cb, excb);
}

DB_STATUS afc_countstar_loc(ADF_CB *, ADE_EXCB *excb, void **address, int32_t *count)
{
    const char *cx = static_cast<const char *>(excb->excb_cx);
    const auto *descriptors = reinterpret_cast<const DB_DATA_VALUE *>(excb->excb_bases[AFC_DVBASE]);
    const int32_t last = rd32(cx + ADE_HDR_MAIN_LAST);
    int32_t at = rd32(cx + ADE_HDR_MAIN_FIRST);
    if (at < ADE_HEADER_SIZE)
        return E_DB_OK;
    // Both ends of the walk are negative, -1 after the last instruction and kMalformedStep for a
    // step past it, so one test stops on either.
    for (; at >= 0; at = step_by_size(cx, at, last)) {
        const int16_t code = rd16(cx + at);
        // An instruction without operands is passed over, since its first operand index is read
        // next. If nothing matches, address and count keep the caller's values.
        if (!is_count_instance(code) || rd16(cx + at + 2) < 1)
            continue;
        *address = descriptors[static_cast<uint16_t>(rd16(cx + at + AFC_INSTR_HEAD))].db_data;
        // The count is set only for count(*), to the number of instructions in MAIN. For another
        // count instance only the address is given.
        if (code == kCountStar)
            *count = rd16(cx + ADE_HDR_MAIN_COUNT);
        return E_DB_OK;
    }
    return E_DB_OK;
}

DB_STATUS afc_cxhead_init(ADF_CB *, ADE_CX *cx_area, const AFC_CX_TEMPLATE *header,
                          const int32_t offsets[6])
{
    char *cx = static_cast<char *>(cx_area);
    wr16(cx + ADE_HDR_VERSION, header->afc_version);
    wr16(cx + ADE_HDR_MINOR, header->afc_minor);
    wr32(cx + ADE_HDR_ALLOCATED, 0);
    wr32(cx + ADE_HDR_USED, 0);
    // The order here fixes the meaning of the caller's array: first and last offset of INIT, then
    // of MAIN, then of FINIT.
    const int fields[6] = {ADE_HDR_INIT_FIRST, ADE_HDR_INIT_LAST, ADE_HDR_MAIN_FIRST,
                           ADE_HDR_MAIN_LAST, ADE_HDR_FINIT_FIRST, ADE_HDR_FINIT_LAST};
    for (int i = 0; i < 6; ++i)
        wr32(cx + fields[i], offsets[i]);
    wr32(cx + ADE_HDR_LAST_CONST, 0);
    for (int at : {ADE_HDR_INIT_COUNT, ADE_HDR_MAIN_COUNT, ADE_HDR_FINIT_COUNT, ADE_HDR_CONSTS,
                   ADE_HDR_VLTS, ADE_HDR_HIGH_BASE})
        wr16(cx + at, 0);
    wr16(cx + ADE_HDR_ALIGNMENT, header->afc_alignment);
    return E_DB_OK;
}

}  // extern "C"
