// The compiler of compiled expressions: it checks each instruction the
// caller gives against the instance table and the rules of the special
// instructions, places it with its null-handling instruction in a segment of
// the caller's block, and keeps the header's counts. A failing call leaves
// the block as it was.
#include <array>
#include <cstdint>
#include <cstring>

#include "ade.h"
#include "adf_errors.h"
#include "cx/instruction_checks.h"
#include "cx/layout.h"

namespace {

using namespace adf::cx;

// The minor-version word holds, while compiling, whether a label was
// resolved to the used offset and no instruction has been placed there yet.
constexpr int16_t kLabelPending = 1;

// A mismatch is recorded in `check` rather than raised, so the caller can chain this test with &&
// and leave the reporting to ade_instr_gen.
bool segment_is(int32_t segment, int32_t wanted, Check &check)
{
    if (segment == wanted)
        return true;
    check.error = E_AD5501_SEG_DOES_NOT_MATCH;
    return false;
}

// ADE_KEYBLD carries its operator id in the type field of operand 4; an id missing from this list
// is refused with E_AD3002_BAD_KEYOP.
bool key_operator(int32_t op)
{
    static constexpr std::array<int32_t, 11> kOperators{0, 6, 7, 8, 9, 10, 45, 46, 80, 81, 117};
    for (int32_t k : kOperators)
        if (k == op)
            return true;
    return false;
}

// Runs before ade_instr_gen writes to the block, so a failure costs nothing but the error left in
// `check`. It can change the caller's operands: the aggregate cases set a length to 0, and that 0
// is what later gets written into the block.
void check_special(ADF_CB *cb, const char *cx, int16_t code, int32_t segment, int32_t count,
                   ADE_CX_OPERAND *ops, Check &check)
{
    switch (code) {
    case ADE_AND:
    case ADE_OR:
    case ADE_NOT:
    case ADE_PMDRAL:
    case ADE_NO_PMDRAL:
    case ADE_PMFLIPFLOP:
        count_is(count, 0, check);
        return;
    case ADE_ANDL:
    case ADE_ORL:
        count_is(count, 1, check);
        return;
    case ADE_MECOPY:
    case ADE_PNAME:
    case ADE_DBDV:
        count_is(count, 2, check);
        return;
    case ADE_ESC_CHAR:
        // The count is tested before an operand is read, because `ops` may be null when the count
        // is 0.
        if (count_is(count, 1, check))
            check_escape(ops[0], check);
        return;
    case ADE_PMENCODE:
        if (count_is(count, 1, check))
            valid_aligned(cb, ops, 0, check);
        return;
    case ADE_COMPARE:
    case ADE_BYCOMPARE:
        // The tests are chained so that operand 1 is looked at only when operand 0 has passed, and
        // `check` keeps describing the first operand at fault.
        if (count_is(count, 2, check) && valid_aligned(cb, ops, 0, check))
            valid_aligned(cb, ops, 1, check);
        return;
    case ADE_TMCVT:
        if (count_is(count, 2, check))
            valid_aligned(cb, ops, 1, check, true);
        return;
    case ADE_REDEEM:
        if (!count_is(count, 3, check))
            return;
        // The result must be declared with the length ADE_LEN_LONG; operand 1 is tested for
        // alignment only once that holds.
        if (ops[0].opr_len != ADE_LEN_LONG)
            check.error = E_AD5504_BAD_RESULT_LEN;
        else
            aligned_operand(ops, 1, check, true);
        return;
    case ADE_AGBGN:
        // Allowed in the INIT segment only. The length is cleared after all tests have passed, so
        // a refused instruction leaves the caller's operand as it was.
        if (count_is(count, 1, check) && segment_is(segment, ADE_SINIT, check) &&
            aligned_operand(ops, 0, check, true))
            ops[0].opr_len = 0;
        return;
    case ADE_AGEND:
    case ADE_NAGEND:
        // The counterpart in the FINIT segment: operand 0 gets the full operand test, while
        // operand 1 is tested for alignment and then stored with length 0.
        if (count_is(count, 2, check) && segment_is(segment, ADE_SFINIT, check) &&
            valid_aligned(cb, ops, 0, check) && aligned_operand(ops, 1, check, true))
            ops[1].opr_len = 0;
        return;
    case ADE_CALCLEN: {
        // The header counts the ADE_CALCLEN instructions placed so far. ade_vlt_space keeps its
        // temporaries in an array of ADE_MAX_VLTS entries, so the limit is enforced here, before
        // one more is placed.
        if (rd16(cx + ADE_HDR_VLTS) >= ADE_MAX_VLTS) {
            check.error = E_AD550E_TOO_MANY_VLTS;
            return;
        }
        // The executor reads operands 0 to 3; more are refused.
        if (count < 2 || count > 4) {
            check.error = E_AD5502_WRONG_NUM_OPRS;
            return;
        }
        // ade_vlt_space walks the VIRGIN list alone, so a length calculation in another segment
        // would get no room.
        if (!segment_is(segment, ADE_SVIRGIN, check))
            return;
        // Starts at 1 because operand 0 names the temporary itself. Operand 1 gives the type of
        // the result, and operands 2 and 3 are the inputs whose lengths decide its length.
        for (int32_t i = 1; i < count; ++i) {
            if (!valid(cb, ops[i], check))
                return;
            aligned_operand(ops, i, check);
        }
        return;
    }
    // Operand 0 must be a 2-byte integer and operands 1 to 3 are ordinary data operands. Operand 4
    // names no data: its type field holds the operator and its length field a flag from 1 to 3.
    case ADE_KEYBLD:
        if (!count_is(count, 5, check))
            return;
        if (ops[0].opr_dt != DB_INT_TYPE) {
            check.error = E_AD5507_BAD_DTID_FOR_KEYBLD;
            return;
        }
        if (ops[0].opr_len != 2) {
            check.error = E_AD5508_BAD_DTLEN_FOR_KEYBLD;
            return;
        }
        if (!aligned_operand(ops, 0, check))
            return;
        if (!valid_aligned(cb, ops, 1, check) || !valid_aligned(cb, ops, 2, check))
            return;
        if (!key_operator(ops[4].opr_dt)) {
            check.error = E_AD3002_BAD_KEYOP;
            return;
        }
        // The two null tests compare with no value, so operand 3 is left unchecked for them.
        if (ops[4].opr_dt != ADI_IS_NULL_OP && ops[4].opr_dt != ADI_IS_NOT_NULL_OP &&
            !valid_aligned(cb, ops, 3, check))
            return;
        if (ops[4].opr_len < 1 || ops[4].opr_len > 3)
            check.error = E_AD5509_BAD_RANGEKEY_FLAG;
        return;
    default:
        // ade_instr_gen sends every code from ADE_ORL to ADE_AND here, so a code added to that
        // range needs a case of its own or it ends in this error.
        check.error = E_AD9999_INTERNAL_ERROR;
        return;
    }
}

// Writes an instruction at `offset` and links it at the end of its segment.
void link_at_end(char *cx, int32_t segment, int32_t offset)
{
    // Only links and header fields change here. The new instruction's own link is already -1,
    // because write_instruction runs first.
    const SegmentFields f = segment_fields(segment);
    const int32_t last = rd32(cx + f.last);
    // In an empty segment the new instruction also becomes the first. Otherwise the link word of
    // the old last one is pointed at it: with instructions at 200 and 240, adding 280 stores 280
    // in the word at 240.
    if (last == -1)
        wr32(cx + f.first, offset);
    else
        wr32(cx + last, offset);
    wr32(cx + f.last, offset);
    // The walks over a segment stop at this count as well as at a link of -1, so it has to grow
    // with each link.
    wr16(cx + f.count, static_cast<int16_t>(rd16(cx + f.count) + 1));
}

// An instruction is a 4-byte link, a 2-byte code, a 2-byte operand count and then the operands of
// 16 bytes each. The caller must have made sure that the room is there, since nothing is tested
// here.
void write_instruction(char *cx, int32_t offset, int16_t code, int32_t count,
                       const ADE_CX_OPERAND *ops)
{
    // -1 marks the end of a segment's list; link_at_end replaces it when another instruction
    // follows.
    wr32(cx + offset, -1);
    wr16(cx + offset + 4, code);
    wr16(cx + offset + 6, static_cast<int16_t>(count));
    if (count > 0)
        std::memcpy(cx + offset + ADE_INSTR_HEAD, ops, sizeof(ADE_CX_OPERAND) * count);
    // The header remembers the highest base number used by any operand, those of labels and
    // null-handling instructions included.
    for (int32_t i = 0; i < count; ++i)
        if (ops[i].opr_base > rd16(cx + ADE_HDR_HIGH_BASE))
            wr16(cx + ADE_HDR_HIGH_BASE, ops[i].opr_base);
}

// Whether the new copy continues the segment's last copy exactly; merges it
// when it does.
bool merge_copy(char *cx, int32_t segment, const ADE_CX_OPERAND *ops)
{
    // A pending label points at the offset of the next instruction. Merging would put the new
    // bytes into the copy before that offset, and a jump to the label would miss them.
    if (rd16(cx + ADE_HDR_MINOR) == kLabelPending)
        return false;
    // Only the last instruction of the segment can be extended; with anything placed in between,
    // the order of execution would change.
    const int32_t last = rd32(cx + segment_fields(segment).last);
    if (last == -1 || rd16(cx + last + 4) != ADE_MECOPY)
        return false;
    const int32_t at0 = last + ADE_INSTR_HEAD;
    const int32_t at1 = at0 + 16;
    ADE_CX_OPERAND dst = operand_at(cx, at0);
    ADE_CX_OPERAND src = operand_at(cx, at1);
    // Both sides must go on exactly where the old copy ends, on the same bases. A copy of 8 bytes
    // from offset 40 to offset 0, followed by one of 4 bytes from 48 to 8, becomes a copy of 12
    // bytes from 40 to 0. Negative lengths are left out, as they cannot be added up.
    if (dst.opr_base != ops[0].opr_base || src.opr_base != ops[1].opr_base ||
        dst.opr_len < 0 || ops[0].opr_len < 0 ||
        dst.opr_offset + dst.opr_len != ops[0].opr_offset ||
        src.opr_offset + dst.opr_len != ops[1].opr_offset)
        return false;
    dst.opr_len += ops[0].opr_len;
    src.opr_len = dst.opr_len;
    std::memcpy(cx + at0, &dst, sizeof dst);
    std::memcpy(cx + at1, &src, sizeof src);
    wr32(cx + last, -1);
    return true;
}

// Moves every resolved reference to `from` on to `to`.
void move_label_targets(char *cx, int32_t from, int32_t to)
{
    // Labels can be used in any segment, so all lists are searched. `from` is the used offset,
    // which lies beyond every operand placed, so the chain link in an unresolved label cannot be
    // mistaken for it.
    for (int32_t segment = ADE_SINIT; segment <= ADE_SVIRGIN; ++segment) {
        const SegmentFields f = segment_fields(segment);
        int32_t n = rd16(cx + f.count);
        for (int32_t at = rd32(cx + f.first); at != -1 && n-- > 0; at = rd32(cx + at)) {
            const int32_t count = rd16(cx + at + 6);
            for (int32_t i = 0; i < count; ++i) {
                const int32_t op = at + ADE_INSTR_HEAD + 16 * i;
                // Within an operand the base lies at byte 6 and the offset at byte 8; the offset
                // of a resolved label is its jump target.
                if (rd16(cx + op + 6) == ADE_LABBASE && rd32(cx + op + 8) == from)
                    wr32(cx + op + 8, to);
            }
        }
    }
}

}  // namespace

extern "C" {

// An estimate for the caller's first allocation, not an upper bound. For SQL, 10 instructions, 20
// operands and 2 constants of 16 bytes together give a base of 548, plus 280 and 200, so 1028
// bytes.
DB_STATUS ade_cx_space(ADF_CB *cb, int32_t instructions, int32_t operands, int32_t constants,
                       int32_t constant_bytes, int32_t *size)
{
    const int32_t base = 64 + 11 * instructions + 19 * constants + 16 * operands + constant_bytes;
    const float f = cb != nullptr && cb->adf_qlang == DB_SQL ? 0.5f : 0.2f;
    double estimate = instructions * static_cast<double>(f) * 56.0 + operands * 0.25 * 40.0 + base;
    // However large the expression, no more than 16000 bytes are suggested; a caller that needs
    // more can record a larger size through ade_inform_space.
    if (estimate > 16000.0)
        estimate = 16000.0;
    *size = round4(static_cast<int32_t>(estimate));
    return E_DB_OK;
}

// Has to come before the other compile calls: it writes the version word by which they recognise a
// block being compiled. Only the header is cleared, and the bytes after it are set as each piece
// is added.
DB_STATUS ade_bgn_comp(ADF_CB *cb, ADE_CX *cx_area, int32_t size)
{
    if (static_cast<uint32_t>(size) < ADE_HEADER_SIZE)
        return adu_error(cb, E_AD5506_NO_SPACE, 0);
    char *cx = static_cast<char *>(cx_area);
    std::memset(cx, 0, ADE_HEADER_SIZE);
    wr16(cx + ADE_HDR_VERSION, ADE_CXCOMPILING);
    wr32(cx + ADE_HDR_ALLOCATED, size);
    wr32(cx + ADE_HDR_USED, ADE_HEADER_SIZE);
    // The clearing left 0 in these fields, which would read as an offset; -1 is what the walks
    // take for an empty list.
    for (int at : {ADE_HDR_INIT_FIRST, ADE_HDR_INIT_LAST, ADE_HDR_MAIN_FIRST, ADE_HDR_MAIN_LAST,
                   ADE_HDR_FINIT_FIRST, ADE_HDR_FINIT_LAST, ADE_HDR_LAST_CONST,
                   ADE_HDR_VIRGIN_FIRST, ADE_HDR_VIRGIN_LAST})
        wr32(cx + at, -1);
    wr16(cx + ADE_HDR_ALIGNMENT, ADE_ALIGNMENT);
    return E_DB_OK;
}

// Works in two stages. Everything that can fail, from operand checks to the space test, comes
// before the first write to the block; after that the instruction is merged or written, linked and
// counted. A new check belongs in the first stage.
DB_STATUS ade_instr_gen(ADF_CB *cb, ADE_CX *cx_area, int16_t code, int32_t segment, int32_t count,
                        ADE_CX_OPERAND *ops, int32_t *mask, int32_t *bad_operand)
{
    char *cx = static_cast<char *>(cx_area);
    if (!compiling(cx))
        return not_compiling(cb);
    if (segment < ADE_SINIT || segment > ADE_SVIRGIN)
        return adu_error(cb, E_AD5500_BAD_SEG, 0);
    if (count < 0 || (count > 0 && ops == nullptr))
        return adu_error(cb, E_AD5502_WRONG_NUM_OPRS, 0);

    Check check;
    NullInstruction ni;
    const ADI_FI_ENTRY *fi = nullptr;
    // Codes from ADE_ORL up to ADE_AND are the special instructions. All others are looked up as
    // function instances, and only those can bring a null-handling instruction with them.
    if (code >= ADE_ORL && code <= ADE_AND) {
        check_special(cb, cx, code, segment, count, ops, check);
    } else {
        const DB_STATUS status = adi_fidesc(cb, code, &fi);
        if (status != E_DB_OK)
            return status;
        check_instance(cb, *fi, count, ops, check, InstanceRules::kFirstEngine);
        if (!check.failed())
            ni = null_instruction(*fi, count, ops);
    }
    // A status from a called routine is passed on unchanged, while an error code noted in `check`
    // is raised here.
    if (check.status != E_DB_OK)
        return check.status;
    if (check.error != 0) {
        // The operand number is handed out for an alignment error only, so the caller can tell
        // which operand to realign; for other errors `bad_operand` is not written.
        if (check.error == E_AD5505_UNALIGNED && bad_operand != nullptr)
            *bad_operand = check.bad_operand;
        return adu_error(cb, check.error, 0);
    }

    const int32_t used = rd32(cx + ADE_HDR_USED);
    // Room for both instructions is asked for at once, so the null-handling one can never be
    // placed without the one it belongs to.
    const int32_t needed = ni.size() + round4(ADE_INSTR_SIZE(count));
    if (needed > rd32(cx + ADE_HDR_ALLOCATED) - used)
        return adu_error(cb, E_AD5506_NO_SPACE, 0);
    if (mask != nullptr)
        add_mask(code, mask);
    // A merged copy takes no new bytes, so the used offset and the counts stay as they are.
    if (code == ADE_MECOPY && merge_copy(cx, segment, ops))
        return E_DB_OK;

    int32_t at = used;
    // The null-handling instruction goes directly before its instruction in the same segment. A
    // label resolved to the old used offset therefore lands on it, and the null handling is not
    // jumped over.
    if (ni.code != ADE_0CXI_IGNORE) {
        write_instruction(cx, at, ni.code, ni.count, ni.ops.data());
        link_at_end(cx, segment, at);
        at += ni.size();
    }
    write_instruction(cx, at, code, count, ops);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t op_at = at + ADE_INSTR_HEAD + 16 * i;
        ADE_CX_OPERAND op = ops[i];
        const bool aggregate_work = fi != nullptr && fi->adi_fitype == ADI_AGG_FUNC && i == 0;
        // With the nulls dealt with beforehand, the instruction works on the plain type: type -20
        // with length 5 is stored as 20 with length 4, the null byte dropped. Operand 0 of an
        // aggregate keeps its type, and a length that is read from the value is not reduced.
        if (ni.code != ADE_0CXI_IGNORE && op.opr_dt < 0 && !aggregate_work) {
            op.opr_dt = static_cast<DB_DT_ID>(-op.opr_dt);
            if (op.opr_len != ADE_LEN_FROM_VALUE)
                op.opr_len -= 1;
        }
        // Uses of an unresolved label form a chain through their offset fields. The block keeps
        // the caller's old link and the caller gets the place of this operand: uses at 100 and
        // then 160 leave 0 at 100, 100 at 160 and 160 with the caller, who must pass it on to the
        // next use and to ade_lab_resolve.
        if (op.opr_base == ADE_LABBASE) {
            op.opr_offset = ops[i].opr_offset;
            ops[i].opr_offset = op_at;
        }
        std::memcpy(cx + op_at, &op, sizeof op);
    }
    link_at_end(cx, segment, at);
    if (code == ADE_CALCLEN)
        wr16(cx + ADE_HDR_VLTS, static_cast<int16_t>(rd16(cx + ADE_HDR_VLTS) + 1));
    wr32(cx + ADE_HDR_USED, used + needed);
    // An instruction now lies at the offset where a pending label points, so later copies may be
    // merged again and constants no longer move the label.
    wr16(cx + ADE_HDR_MINOR, 0);
    return E_DB_OK;
}

// Constants share the growing block with the instructions and are chained backwards from the
// header's last one. The operand handed back refers to the data by its offset from the start of
// the block.
DB_STATUS ade_const_gen(ADF_CB *cb, ADE_CX *cx_area, DB_DATA_VALUE *value, ADE_CX_OPERAND *operand)
{
    char *cx = static_cast<char *>(cx_area);
    if (!compiling(cx))
        return not_compiling(cb);
    const DB_STATUS status = adc_lenchk(cb, 0, value, nullptr);
    if (status != E_DB_OK)
        return status;
    const int32_t used = rd32(cx + ADE_HDR_USED);
    const int32_t needed = round4(ADE_CONST_HEAD + value->db_length);
    if (needed > rd32(cx + ADE_HDR_ALLOCATED) - used)
        return adu_error(cb, E_AD5506_NO_SPACE, 0);
    // Clears the padding, and also the data when the value has a length but no data pointer, so
    // such a constant is all zeros.
    std::memset(cx + used, 0, needed);
    // The first constant gets the -1 set by ade_bgn_comp as its link, which ends the chain.
    wr32(cx + used, rd32(cx + ADE_HDR_LAST_CONST));
    wr32(cx + used + 4, value->db_length);
    wr16(cx + used + 8, value->db_datatype);
    wr16(cx + used + 10, value->db_prec);
    if (value->db_length > 0 && value->db_data != nullptr)
        std::memcpy(cx + used + ADE_CONST_HEAD, value->db_data, value->db_length);
    wr32(cx + ADE_HDR_LAST_CONST, used);
    wr32(cx + ADE_HDR_USED, used + needed);
    wr16(cx + ADE_HDR_CONSTS, static_cast<int16_t>(rd16(cx + ADE_HDR_CONSTS) + 1));
    // A label resolved to this offset binds to the instruction after the
    // constant.
    if (rd16(cx + ADE_HDR_MINOR) == kLabelPending)
        move_label_targets(cx, used, used + needed);
    *operand = {value->db_length, value->db_datatype, ADE_CXBASE, used + ADE_CONST_HEAD,
                value->db_prec, 0};
    return E_DB_OK;
}

// Follows the chain built by ade_instr_gen from the latest use back to the first and gives each
// the current used offset, where the next instruction will lie.
void ade_lab_resolve(ADF_CB *, ADE_CX *cx_area, ADE_CX_OPERAND *label)
{
    char *cx = static_cast<char *>(cx_area);
    const int32_t target = rd32(cx + ADE_HDR_USED);
    int32_t link = label->opr_offset;
    // Ends at a link of 0 or less, and also at one whose 16-byte operand would not lie whole
    // within the used bytes.
    while (link > 0 && link + 16 <= target) {
        // The link and the target share the same field, so the link must be read before it is
        // overwritten.
        const int32_t next = rd32(cx + link + 8);
        wr32(cx + link + 8, target);
        link = next;
    }
    if (compiling(cx))
        wr16(cx + ADE_HDR_MINOR, kLabelPending);
}

DB_STATUS ade_end_comp(ADF_CB *, ADE_CX *cx_area, int32_t *used_out)
{
    char *cx = static_cast<char *>(cx_area);
    // This takes the place of the compiling mark, and the word after it stops being the label flag
    // and becomes the minor version.
    wr16(cx + ADE_HDR_VERSION, ADE_CXVERSION);
    wr16(cx + ADE_HDR_MINOR, ADE_CXMINOR);
    const int32_t last = rd32(cx + ADE_HDR_MAIN_LAST);
    const int32_t count = rd16(cx + ADE_HDR_MAIN_COUNT);
    // An ADE_AND at the very end of MAIN is dropped from the list, unless it is the only
    // instruction there.
    if (last != -1 && count > 1 && rd16(cx + last + 4) == ADE_AND) {
        int32_t used = rd32(cx + ADE_HDR_USED);
        // ADE_AND has no operands, so it takes ADE_INSTR_HEAD bytes. They are given back only when
        // nothing was placed after it; otherwise they stay in the block, unlinked.
        if (last + ADE_INSTR_HEAD == used)
            wr32(cx + ADE_HDR_USED, used - ADE_INSTR_HEAD);
        // The links go forward only, so the predecessor is found from the start. A count above 1
        // guarantees that there is one.
        int32_t previous = rd32(cx + ADE_HDR_MAIN_FIRST);
        while (rd32(cx + previous) != last)
            previous = rd32(cx + previous);
        wr32(cx + previous, -1);
        wr32(cx + ADE_HDR_MAIN_LAST, previous);
        wr16(cx + ADE_HDR_MAIN_COUNT, static_cast<int16_t>(count - 1));
    }
    *used_out = rd32(cx + ADE_HDR_USED);
    return E_DB_OK;
}

DB_STATUS ade_inform_space(ADF_CB *cb, ADE_CX *cx_area, int32_t size)
{
    char *cx = static_cast<char *>(cx_area);
    // A finished block accepts just one size, its used bytes, as after trimming. Nothing is moved
    // here; links and operands hold offsets, so the caller may copy the block to a new place
    // before telling its size.
    if (!compiling(cx) && size != rd32(cx + ADE_HDR_USED))
        return not_compiling(cb);
    wr32(cx + ADE_HDR_ALLOCATED, size);
    return E_DB_OK;
}

// The item decides how much is written to `value`: one 4-byte integer, three of them, three
// pointers, or two 2-byte version numbers. The caller must provide that much room; the copies go
// through memcpy, so it need not be aligned.
DB_STATUS ade_cxinfo(ADF_CB *cb, ADE_CX *cx_area, int32_t item, void *value)
{
    char *cx = static_cast<char *>(cx_area);
    // Items with three answers give INIT, MAIN and FINIT in this order; VIRGIN is not reported.
    constexpr int kSegs[3] = {ADE_SINIT, ADE_SMAIN, ADE_SFINIT};
    int32_t words[3];
    auto put32 = [value](int32_t v) { std::memcpy(value, &v, 4); };
    auto put3 = [value, &words] { std::memcpy(value, words, sizeof words); };
    switch (item) {
    case ADE_01REQ_BYTES_ALLOCATED: put32(rd32(cx + ADE_HDR_ALLOCATED)); break;
    case ADE_02REQ_BYTES_USED: put32(rd32(cx + ADE_HDR_USED)); break;
    case ADE_03REQ_NUM_INSTRS:
        for (int i = 0; i < 3; ++i)
            words[i] = rd16(cx + segment_fields(kSegs[i]).count);
        put3();
        break;
    case ADE_04REQ_NUM_CONSTS: put32(rd16(cx + ADE_HDR_CONSTS)); break;
    case ADE_05REQ_NUM_VLTS: put32(rd16(cx + ADE_HDR_VLTS)); break;
    case ADE_06REQ_HIGHEST_BASE: put32(rd16(cx + ADE_HDR_HIGH_BASE)); break;
    case ADE_07REQ_ALIGNMENT: put32(rd16(cx + ADE_HDR_ALIGNMENT)); break;
    case ADE_08REQ_VERSION: std::memcpy(value, cx, 4); break;
    case ADE_09REQ_SIZE_OF_HEADER: put32(ADE_HEADER_SIZE); break;
    case ADE_10REQ_FIRST_OFFSETS:
    case ADE_14REQ_LAST_OFFSETS:
        for (int i = 0; i < 3; ++i) {
            const SegmentFields f = segment_fields(kSegs[i]);
            words[i] = rd32(cx + (item == ADE_10REQ_FIRST_OFFSETS ? f.first : f.last));
        }
        put3();
        break;
    case ADE_11REQ_FIRST_ADDRESSES:
    case ADE_15REQ_LAST_ADDRESSES: {
        char *addresses[3];
        for (int i = 0; i < 3; ++i) {
            const SegmentFields f = segment_fields(kSegs[i]);
            addresses[i] = cx + rd32(cx + (item == ADE_11REQ_FIRST_ADDRESSES ? f.first : f.last));
        }
        std::memcpy(value, addresses, sizeof addresses);
        break;
    }
    case ADE_12REQ_HALF_SIZES: {
        const int32_t used = rd32(cx + ADE_HDR_USED);
        for (int i = 0; i < 3; ++i) {
            const SegmentFields f = segment_fields(kSegs[i]);
            words[i] = 0;
            int32_t at = rd32(cx + f.first);
            for (int32_t n = rd16(cx + f.count); n > 0 && at >= 0 && at + 8 <= used; --n) {
                const int32_t size = ADE_INSTR_SIZE(rd16(cx + at + 6));
                words[i] += size / 2;
                at += size;
            }
        }
        put3();
        break;
    }
    // Gives the version that ade_end_comp will write, so it can be asked for while the block
    // itself still carries the compiling mark.
    case ADE_13REQ_FINISHED_VERSION: {
        const int16_t version[2] = {ADE_CXVERSION, ADE_CXMINOR};
        std::memcpy(value, version, sizeof version);
        break;
    }
    default:
        return adu_error(cb, E_AD550F_BAD_CX_REQUEST, 2, 4, &item);
    }
    return E_DB_OK;
}

// Replays the length calculations of the VIRGIN segment on the actual values and adds up the room
// for their results. Values whose length is not fixed are read through `bases`, so these must be
// set before the call.
DB_STATUS ade_vlt_space(ADF_CB *cb, ADE_CX *cx_area, int32_t, char **bases, int32_t *bytes)
{
    const char *cx = static_cast<const char *>(cx_area);
    *bytes = 0;
    if (rd16(cx + ADE_HDR_VLTS) == 0)
        return E_DB_OK;
    struct Temporary {
        int16_t base;
        int32_t length;
    };
    // Results already worked out, by base, since a later calculation may take an earlier temporary
    // as its input.
    std::array<Temporary, ADE_MAX_VLTS> temps{};
    int32_t ntemps = 0;
    int32_t total = 0;
    int32_t n = rd16(cx + ADE_HDR_VIRGIN_COUNT);
    for (int32_t at = rd32(cx + ADE_HDR_VIRGIN_FIRST); at != -1 && n-- > 0; at = rd32(cx + at)) {
        if (rd16(cx + at + 4) != ADE_CALCLEN)
            continue;
        const int32_t count = rd16(cx + at + 6);
        ADE_CX_OPERAND ops[4];
        std::memcpy(ops, cx + at + ADE_INSTR_HEAD, sizeof(ADE_CX_OPERAND) * (count < 4 ? count : 4));
        int32_t lengths[2] = {0, 0};
        // An input that the instruction does not have keeps the length 0.
        for (int32_t i = 2; i < count && i < 4; ++i) {
            int32_t length = ops[i].opr_len;
            if (length == ADE_LEN_FROM_VALUE) {
                bool found = false;
                // Earlier temporaries are searched first, as the room for them is only being
                // worked out and their length cannot be read from memory yet.
                for (int32_t t = 0; t < ntemps && !found; ++t)
                    if (temps[t].base == ops[i].opr_base) {
                        // Lengths are kept as if each temporary had a 2-byte count. A fixed-length
                        // result of 10 is remembered as 12, read back as 10 for a fixed type and
                        // as 12 for a varying one.
                        length = temps[t].length - (is_varying(ops[i].opr_dt) ? 0 : 2);
                        found = true;
                    }
                if (!found)
                    length = length_from_value(bases[ops[i].opr_base] + ops[i].opr_offset,
                                               ops[i].opr_dt);
            }
            lengths[i - 2] = length;
        }
        int32_t length = 0;
        // On failure `*bytes` keeps the 0 set at the start, not a partial sum.
        if (temporary_length(cb, ops, count < 4 ? count : 4, lengths, &length) != E_DB_OK)
            return adu_error(cb, cb->adf_errcb.ad_errcode, 0);
        if (ntemps < ADE_MAX_VLTS)
            temps[ntemps++] = {ops[0].opr_base, length + (is_varying(ops[1].opr_dt) ? 0 : 2)};
        total += temporary_room(ops[1].opr_dt, length);
    }
    *bytes = total;
    return E_DB_OK;
}

// Looks for the first count instance in MAIN and hands out the address of its first operand. With
// none there, both outputs stay untouched and the status is still E_DB_OK, so the caller should
// set them beforehand.
DB_STATUS ade_countstar_loc(ADF_CB *, ADE_EXCB *excb, void **address, int32_t *count)
{
    const char *cx = static_cast<const char *>(excb->excb_cx);
    const int32_t main_count = rd16(cx + ADE_HDR_MAIN_COUNT);
    int32_t n = main_count;
    for (int32_t at = rd32(cx + ADE_HDR_MAIN_FIRST); at != -1 && n-- > 0; at = rd32(cx + at)) {
        const int16_t code = rd16(cx + at + 4);
        if (!is_count_instance(code))
            continue;
        const ADE_CX_OPERAND op = operand_at(cx, at + ADE_INSTR_HEAD);
        *address = excb->excb_bases[op.opr_base] + op.opr_offset;
        // `*count` is written only for this one instance; for other count instances just the
        // address is given.
        if (code == kCountStar)
            *count = main_count;
        return E_DB_OK;
    }
    return E_DB_OK;
}

}  // extern "C"
