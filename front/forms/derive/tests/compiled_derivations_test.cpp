// The compiled form of a derivation: the MAIN instructions of a formula
// over its value slots (slot k at base k + 8), the coercions in front of
// the operators that need them, the three segments of an aggregate, and a
// formula too long for its first buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "language_fixture.h"

namespace {

using namespace forms_test;

// One instruction of a compiled expression: its code and the bases of
// its operands.
struct Instruction {
    // Taken from a 16-bit field of the expression, so it compares directly with an adi_finstid, a
    // coer_fid or one of the ADE_ codes.
    int32_t code;
    // In the order the instruction stores them, which for the operators and coercions is the
    // result first: a sum into slot 2 of slots 0 and 1 reads 10, 8, 9.
    std::vector<int32_t> bases;
    bool operator==(const Instruction &) const = default;
};

// gtest prints a failed comparison through this operator, for example as "{5: 10 8 9}" for code 5
// over those bases.
std::ostream &operator<<(std::ostream &out, const Instruction &i)
{
    out << "{" << i.code << ":";
    for (int32_t base : i.bases)
        out << " " << base;
    return out << "}";
}

template <class T>
T read_at(const char *cx, int32_t offset)
{
    // Copying the bytes lets any offset be read, whatever the alignment of the value inside the
    // character buffer.
    T value;
    std::memcpy(&value, cx + offset, sizeof value);
    return value;
}

// The instructions of one segment, in order.
std::vector<Instruction> segment(const ADE_CX *cx_area, int32_t first_field, int32_t count_field)
{
    // Links inside an expression are byte offsets from its start, not pointers, so every read goes
    // through cx.
    const auto *cx = static_cast<const char *>(cx_area);
    std::vector<Instruction> found;
    int32_t count = read_at<int16_t>(cx, count_field);
    // An instruction begins with the offset of the next one and -1 ends the chain. The count from
    // the header bounds the walk too, so a damaged chain cannot keep it running for ever.
    for (int32_t at = read_at<int32_t>(cx, first_field); at != -1 && count-- > 0;
         at = read_at<int32_t>(cx, at)) {
        // After the four-byte link come the code at offset 4 and the number of operands at offset
        // 6, both 16 bits wide; the operands follow the head, 16 bytes apart.
        Instruction instruction{read_at<int16_t>(cx, at + 4), {}};
        const int32_t operands = read_at<int16_t>(cx, at + 6);
        for (int32_t o = 0; o < operands; ++o)
            instruction.bases.push_back(
                read_at<ADE_CX_OPERAND>(cx, at + ADE_INSTR_HEAD + 16 * o).opr_base);
        found.push_back(instruction);
    }
    return found;
}

std::vector<Instruction> main_segment(const ADE_EXCB *excb)
{
    return segment(excb->excb_cx, ADE_HDR_MAIN_FIRST, ADE_HDR_MAIN_COUNT);
}

ADE_CX_OPERAND operand_of(const DB_DATA_VALUE &value, int32_t slot)
{
    ADE_CX_OPERAND operand{};
    operand.opr_len = value.db_length;
    operand.opr_dt = value.db_datatype;
    // The first eight bases are not value slots, so slot 0 is base 8 and slot 2 is base 10.
    operand.opr_base = static_cast<int16_t>(slot + 8);
    operand.opr_prec = value.db_prec;
    return operand;
}

// A tree's instructions in evaluation order: each operand's coercion, then
// its operator.
void emit(ADF_CB *cb, char *cx, const DRVNODE *node)
{
    // Fields, constants and aggregates emit nothing, because their values already stand in their
    // slots. The test relies on the operator types lying together between DRV_PLUS and DRV_UMINUS.
    if (node == nullptr || node->type < DRV_PLUS || node->type > DRV_UMINUS)
        return;
    // Both subtrees come first, since the operator reads the slots that they fill.
    emit(cb, cx, node->left);
    emit(cb, cx, node->right);
    // The result operand leads the list, ahead of the left and right operands.
    std::vector<ADE_CX_OPERAND> operands{operand_of(*node->result, node->res_inx)};
    for (const DRVNODE *operand : {node->left, node->right}) {
        // A unary minus has one child only, which leaves two operands in the list instead of
        // three.
        if (operand == nullptr)
            continue;
        ADE_CX_OPERAND from = operand_of(*operand->result, operand->res_inx);
        // The operator must read the coerced copy, so the coercion's target replaces the operand's
        // own slot in the list.
        if (operand->cresult != nullptr) {
            ADE_CX_OPERAND coercion[2] = {operand_of(*operand->cresult, operand->cres_inx), from};
            ade_instr_gen(cb, cx, operand->coer_fid, ADE_SMAIN, 2, coercion, nullptr, nullptr);
            from = coercion[0];
        }
        operands.push_back(from);
    }
    ade_instr_gen(cb, cx, node->fdesc->adi_finstid, ADE_SMAIN, static_cast<int32_t>(operands.size()),
                  operands.data(), nullptr, nullptr);
}

class CompiledDerivations : public LanguageTest {
protected:
    // Integers a and b, a float f, a float field d for the formula and a
    // table field items of an integer column amount.
    FRAME *form(const std::string &text)
    {
        d_ = simple_field({"d", -DB_FLT_TYPE, 9, "-f12.2", 12}, 0);
        a_ = simple_field({"a", DB_INT_TYPE, 4, "i6", 6}, 1);
        b_ = simple_field({"b", DB_INT_TYPE, 4, "i6", 6}, 2);
        f_ = simple_field({"f", DB_FLT_TYPE, 8, "f8.2", 8}, 3);
        items_ = table_field("items", 4, 2, {{"amount", DB_INT_TYPE, 4, "i6", 6}});
        formula(d_, text.c_str());
        return frame_of("compiled", {d_, a_, b_, f_, items_});
    }

    // Null where the formula has no compiled form, as for an aggregate standing alone.
    const ADE_EXCB *control() const { return root_of(d_)->drv_excb; }

    FIELD *d_ = nullptr, *a_ = nullptr, *b_ = nullptr, *f_ = nullptr, *items_ = nullptr;
};

TEST_F(CompiledDerivations, AnOperatorOverTwoFieldsIsOneInstructionOverTheirSlots)
{
    FRAME *frame = form("a + b");
    ASSERT_EQ(complete(frame), 1) << testing::PrintToString(codes_shown());
    ASSERT_NE(control(), nullptr);
    const int16_t plus = root_of(d_)->fdesc->adi_finstid;
    // The fields take slots 0 and 1 and the sum slot 2, hence bases 8, 9 and 10.
    EXPECT_EQ(main_segment(control()), (std::vector<Instruction>{{plus, {10, 8, 9}}}));
    // The fields' slots are their own data; the sum's its node's.
    EXPECT_EQ(control()->excb_bases[8], data(a_)->db_data);
    EXPECT_EQ(control()->excb_bases[9], data(b_)->db_data);
    EXPECT_EQ(control()->excb_bases[10], root_of(d_)->result->db_data);
    EXPECT_EQ(control()->excb_seg, ADE_SMAIN);
    // The expected number is the index of the last base in use, that of the sum.
    EXPECT_EQ(control()->excb_nbases, 10);
}

TEST_F(CompiledDerivations, ACoercedOperandIsCoercedIntoItsOwnSlotFirst)
{
    FRAME *frame = form("a + f");
    ASSERT_EQ(complete(frame), 1) << testing::PrintToString(codes_shown());
    const DRVNODE *root = root_of(d_);
    ASSERT_NE(root->left->cresult, nullptr);
    // Slots go to a (0), f (1), the coerced a (2) and the sum (3). The coercion therefore reads
    // base 8 into base 10, and the addition reads 10 and 9 into 11.
    EXPECT_EQ(root->left->cres_inx, 2);
    EXPECT_EQ(main_segment(control()),
              (std::vector<Instruction>{{root->left->coer_fid, {10, 8}}, {root->fdesc->adi_finstid, {11, 10, 9}}}));
}

TEST_F(CompiledDerivations, TheUnaryMinusTakesTwoOperands)
{
    FRAME *frame = form("-a");
    ASSERT_EQ(complete(frame), 1) << testing::PrintToString(codes_shown());
    const std::vector<Instruction> main = main_segment(control());
    ASSERT_EQ(main.size(), 1u);
    // The result is in slot 1 and a in slot 0; no constant zero or other third operand is added.
    EXPECT_EQ(main[0].bases, (std::vector<int32_t>{9, 8}));
}

TEST_F(CompiledDerivations, AnAggregateIsCompiledWhetherOrNotItsFormulaIs)
{
    FRAME *frame = form("sum(items[*].amount)");
    ASSERT_EQ(complete(frame), 1) << testing::PrintToString(codes_shown());
    // The root is the aggregate itself, with no operator above it to compile.
    EXPECT_EQ(control(), nullptr);
    const AGGWORK *work = column(items_, 0)->flhdr.fldrv->agginfo->sumagg;
    ASSERT_NE(work, nullptr);
    ASSERT_NE(work->excb, nullptr);
    const ADE_CX *cx = work->excb->excb_cx;
    // Base 8 is the work area shared by the three segments: the first begins it, the main one
    // takes base 9 into it, and the last writes the result to base 10 from it.
    EXPECT_EQ(segment(cx, ADE_HDR_INIT_FIRST, ADE_HDR_INIT_COUNT),
              (std::vector<Instruction>{{ADE_AGBGN, {8}}}));
    EXPECT_EQ(segment(cx, ADE_HDR_MAIN_FIRST, ADE_HDR_MAIN_COUNT),
              (std::vector<Instruction>{{work->work.adf_agfi, {8, 9}}}));
    EXPECT_EQ(segment(cx, ADE_HDR_FINIT_FIRST, ADE_HDR_FINIT_COUNT),
              (std::vector<Instruction>{{ADE_NAGEND, {10, 8}}}));
    EXPECT_EQ(work->excb->excb_bases[8], reinterpret_cast<const char *>(&work->work));
    EXPECT_EQ(work->excb->excb_bases[10], work->result.db_data);
    // The control block is left at the first segment, so that running it starts with the begin
    // instruction.
    EXPECT_EQ(work->excb->excb_seg, ADE_SINIT);

    // A new form replaces the members, so the pointers checked from here on belong to the second
    // formula.
    frame = form("sum(items[*].amount) * 2");
    ASSERT_EQ(complete(frame), 1) << testing::PrintToString(codes_shown());
    ASSERT_NE(control(), nullptr);
    EXPECT_NE(column(items_, 0)->flhdr.fldrv->agginfo->sumagg->excb, nullptr);
    // The aggregate's result enters the formula through its node's slot.
    const DRVNODE *sum = root_of(d_)->left;
    EXPECT_EQ(control()->excb_bases[sum->res_inx + 8], sum->result->db_data);
}

TEST_F(CompiledDerivations, AFormulaOutgrowingItsBufferCompilesAsIntoOneLargeEnough)
{
    std::string text = "a";
    // Even steps add b and odd ones subtract a, which makes 300 operators over integers alone.
    for (int i = 0; i < 300; ++i)
        text += i % 2 == 0 ? " + b" : " - a";
    FRAME *frame = form(text);
    ASSERT_EQ(complete(frame), 1) << testing::PrintToString(codes_shown());
    const ADE_EXCB *excb = control();
    ASSERT_NE(excb, nullptr);
    ADF_CB *cb = FEadfcb();
    int32_t first_size = 0;
    ade_cx_space(cb, 302, ZRFVodcOpdCnt + 2, 0, 0, &first_size);
    // The size of the first buffer is pinned down so that the two comparisons with it below prove
    // that the buffer grew.
    EXPECT_EQ(first_size, 16000);
    int32_t allocated = 0, used = 0;
    ade_cxinfo(cb, excb->excb_cx, ADE_01REQ_BYTES_ALLOCATED, &allocated);
    ade_cxinfo(cb, excb->excb_cx, ADE_02REQ_BYTES_USED, &used);
    EXPECT_GT(allocated, first_size);
    EXPECT_GT(used, first_size);
    // The expression's own base must point at the buffer now in use, not at the one it outgrew.
    EXPECT_EQ(excb->excb_bases[ADE_CXBASE], static_cast<char *>(excb->excb_cx));

    // The same instructions into a buffer large enough from the start:
    // every byte but the allocated size is the same.
    std::vector<char> large(static_cast<std::size_t>(allocated) * 2);
    // Twice the final size leaves emit no need to grow the buffer, which it could not do.
    ASSERT_EQ(ade_bgn_comp(cb, large.data(), static_cast<int32_t>(large.size())), E_DB_OK);
    emit(cb, large.data(), root_of(d_));
    int32_t large_used = 0;
    ade_end_comp(cb, large.data(), &large_used);
    // The sizes must agree before the bytes are compared, since the comparison reads that many
    // bytes from both buffers. It also catches an instruction that emit failed to add.
    ASSERT_EQ(large_used, used);
    const auto *grown = static_cast<const char *>(excb->excb_cx);
    // Two comparisons step over the allocated size, which has to differ: one ends where that field
    // starts and the other resumes at the used size.
    EXPECT_EQ(std::memcmp(grown, large.data(), ADE_HDR_ALLOCATED), 0);
    EXPECT_EQ(std::memcmp(grown + ADE_HDR_USED, large.data() + ADE_HDR_USED,
                          static_cast<std::size_t>(used - ADE_HDR_USED)),
              0);
    // One instruction for each operator; with integers throughout there are no coercions to add to
    // the 300.
    EXPECT_EQ(main_segment(excb).size(), 300u);
}

}  // namespace
