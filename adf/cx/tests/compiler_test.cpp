// The compiler: the block's bytes, space estimates, refusals that leave the
// block unchanged, null-handling instructions, copy merging, labels and the
// information items.
#include <cstdio>
#include <string>

#include "cx_fixture.h"

namespace {

// Gives two lower-case digits per byte in memory order, so a 4-byte 64 reads "40000000". The
// buffer of 3 holds the two digits and the terminator.
std::string hex(const unsigned char *p, int n)
{
    std::string out;
    char b[3];
    for (int i = 0; i < n; ++i) {
        std::snprintf(b, sizeof b, "%02x", p[i]);
        out += b;
    }
    return out;
}

TEST_F(CxTest, HeaderOnlyBlockBytes)
{
    // The first word is -1114, the version a block carries while it is being compiled. Then come
    // 4096 bytes allocated and 64 used, seven offsets of -1 for the empty segments and the absent
    // last constant, six zero counts, alignment 4, and the empty VIRGIN fields.
    EXPECT_EQ(hex(cx.data(), 64),
              "a6fb0000" "00100000" "40000000" "ffffffff" "ffffffff" "ffffffff" "ffffffff"
              "ffffffff" "ffffffff" "ffffffff" "0000" "0000" "0000" "0000" "0000" "0000" "0400"
              "0000" "ffffffff" "ffffffff");
    // Finishing replaces the version word with 1 and 0, which is what a finished block is told by.
    finish();
    EXPECT_EQ(hex(cx.data(), 4), "01000000");
}

// a > 100 over a 4-byte integer of the row, finished: the header, the
// constant, then the instruction with its two operands.
TEST_F(CxTest, FinishedBlockBytes)
{
    // The constant takes 64 to 83: 16 bytes of head and 4 of value, so its operand has offset 80
    // (hex 50). The instruction follows at 84 (hex 54) and takes 8 + 2 * 16 = 40 bytes, which
    // brings the used size to 124 (hex 7c).
    const ADE_CX_OPERAND hundred = constant(integer(100, 4));
    gen(30, ADE_SMAIN, {opnd(4, DB_INT_TYPE, kRow, 8), hundred});
    finish();
    EXPECT_EQ(hex(cx.data(), 124),
              // version 1.0, allocated, used; INIT, MAIN, FINIT first and last; last constant
              "01000000" "00100000" "7c000000" "ffffffff" "ffffffff" "54000000" "54000000"
              "ffffffff" "ffffffff" "40000000"
              // counts INIT, MAIN, FINIT, constants, temporaries; highest base; alignment;
              // VIRGIN count, first and last
              "0000" "0100" "0000" "0100" "0000" "0200" "0400" "0000" "ffffffff" "ffffffff"
              // the constant: link, length, type, precision, reserved, value
              "ffffffff" "04000000" "1e00" "0000" "00000000" "64000000"
              // the instruction: next, code 30, 2 operands (length, type, base, offset,
              // precision, reserved)
              "ffffffff" "1e00" "0200"
              "04000000" "1e00" "0200" "08000000" "0000" "0000"
              "04000000" "1e00" "0000" "50000000" "0000" "0000");
}

TEST_F(CxTest, ConstantsChainAndRoundToFour)
{
    // The 2-byte value is padded to 4, so the second constant starts at 64 + 16 + 4 = 84. Its 5
    // bytes are padded to 8, which ends the block at 108. Each constant links back to the one
    // before it, and the header points to the newest.
    const ADE_CX_OPERAND first = constant(integer(7, 2));
    const ADE_CX_OPERAND second = constant(text_value(DB_CHA_TYPE, "abcde"));
    EXPECT_EQ(hex(cx.data() + 64, 20), "ffffffff" "02000000" "1e00" "0000" "00000000" "07000000");
    EXPECT_EQ(hex(cx.data() + 84, 24),
              "40000000" "05000000" "1400" "0000" "00000000" "6162636465000000");
    EXPECT_EQ(at(ADE_HDR_LAST_CONST), 84);
    EXPECT_EQ(at(ADE_HDR_USED), 108);
    EXPECT_EQ(at16(ADE_HDR_CONSTS), 2);
    EXPECT_EQ(first.opr_offset, 80);
    EXPECT_EQ(second.opr_offset, 100);
    // The operand keeps the true length of 5, not the padded 8. Base 0 is the block itself, so the
    // offset leads straight to the value.
    EXPECT_EQ(second.opr_len, 5);
    EXPECT_EQ(second.opr_base, 0);
}

TEST_F(CxTest, InstructionSizesAndLabelChain)
{
    // An instruction without operands is just its 8-byte head: link, code and count. "17fc" is
    // -1001, the code of ADE_AND.
    gen(ADE_AND, ADE_SMAIN);
    EXPECT_EQ(at(ADE_HDR_USED), 72);
    EXPECT_EQ(hex(cx.data() + 64, 8), "ffffffff" "17fc" "0000");
    gen(ADE_MECOPY, ADE_SMAIN, {opnd(4, DB_INT_TYPE, kResult, 0), opnd(4, DB_INT_TYPE, kRow, 0)});
    EXPECT_EQ(at(ADE_HDR_USED), 112);
    // Adding the second instruction fills in the link of the first, which was -1 until then.
    EXPECT_EQ(at(64), 72);
    ADE_CX_OPERAND label = opnd(0, DB_INT_TYPE, ADE_LABBASE, 0);
    // Each call receives the operand that the previous call wrote back, so the three unresolved
    // operands form a chain. The instructions lie at 112, 136 and 160, and the label ends up
    // holding 168, the position of the last one's operand.
    for (int i = 0; i < 3; ++i) {
        std::vector<ADE_CX_OPERAND> ops{label};
        int32_t bad;
        ASSERT_EQ(ade_instr_gen(cb(), cx.data(), ADE_ORL, ADE_SMAIN, 1, ops.data(), nullptr, &bad),
                  E_DB_OK);
        label = ops[0];
    }
    EXPECT_EQ(label.opr_offset, 112 + 2 * 24 + 8);
    // Resolving follows that chain and writes the current end, 112 + 3 * 24 = 184, into all three.
    // The second 8 in the offset below skips the operand's length, type and base.
    ade_lab_resolve(cb(), cx.data(), &label);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(at(112 + 24 * i + 8 + 8), 184) << i;
}

TEST_F(CxTest, SpaceEstimates)
{
    int32_t size = 0;
    // The same four numbers are asked for twice because the estimate depends on the query language
    // set in the control block, so the assignment has to stay between the two calls.
    ade_cx_space(cb(), 4, 4, 0, 0, &size);
    EXPECT_EQ(size, 256);
    s.cb.adf_qlang = DB_SQL;
    ade_cx_space(cb(), 4, 4, 0, 0, &size);
    EXPECT_EQ(size, 324);
    // The result is not a plain sum here: 1500 operands of 16 bytes would alone take 24000.
    ade_cx_space(cb(), 500, 1500, 10, 100, &size);
    EXPECT_EQ(size, 16000);
}

TEST_F(CxTest, FullBlockGrowsByCopy)
{
    // 64 bytes are exactly the header. One byte less is refused at the start, and at 64 the block
    // opens but has no room for an 8-byte ADE_NOT.
    std::vector<unsigned char> small(64);
    EXPECT_EQ(ade_bgn_comp(cb(), small.data(), 63), E_DB_ERROR);
    EXPECT_EQ(code_of(), 0x25506);
    ASSERT_EQ(ade_bgn_comp(cb(), small.data(), 64), E_DB_OK);
    int32_t bad;
    EXPECT_EQ(ade_instr_gen(cb(), small.data(), ADE_NOT, ADE_SMAIN, 0, nullptr, nullptr, &bad),
              E_DB_ERROR);
    EXPECT_EQ(code_of(), 0x25506);
    std::vector<unsigned char> larger(128);
    // The caller does the copying. ade_inform_space then tells the copied header its new size,
    // after which the same instruction fits.
    std::memcpy(larger.data(), small.data(), 64);
    ASSERT_EQ(ade_inform_space(cb(), larger.data(), 128), E_DB_OK);
    EXPECT_EQ(ade_instr_gen(cb(), larger.data(), ADE_NOT, ADE_SMAIN, 0, nullptr, nullptr, &bad),
              E_DB_OK);
    int32_t used;
    ade_end_comp(cb(), larger.data(), &used);
    // Once finished, the block refuses a size of 200 but accepts the 72 bytes it uses: the header
    // and one ADE_NOT.
    EXPECT_EQ(ade_inform_space(cb(), larger.data(), 200), E_DB_ERROR);
    EXPECT_EQ(code_of(), 0x2550C);
    EXPECT_EQ(ade_inform_space(cb(), larger.data(), used), E_DB_OK);
}

// One rejected call: the arguments, the error expected, and the index of the operand at fault, or
// -1 when the refusal points to no single operand.
struct Refusal {
    const char *what;
    int16_t code;
    int32_t segment;
    std::vector<ADE_CX_OPERAND> ops;
    int32_t error;
    int32_t bad_operand;
};

TEST_F(CxTest, RefusalsLeaveTheBlockUnchanged)
{
    const ADE_CX_OPERAND i4 = opnd(4, DB_INT_TYPE, kRow, 0);
    const ADE_CX_OPERAND i2 = opnd(2, DB_INT_TYPE, kRow, 0);
    const ADE_CX_OPERAND c1 = opnd(1, DB_CHA_TYPE, kRow, 1);
    // The operands are sound except for the point being tested. In "misaligned", for instance, the
    // types suit instance 50 and only the third operand, a 4-byte integer at offset 2, breaks the
    // alignment of 4, so the bad operand is 2.
    const std::vector<Refusal> cases = {
        {"segment", ADE_AND, 5, {}, 0x25500, -1},
        {"count", ADE_AND, ADE_SMAIN, {i4}, 0x25502, -1},
        {"agbgn segment", ADE_AGBGN, ADE_SMAIN, {i4}, 0x25501, -1},
        {"agend segment", ADE_AGEND, ADE_SINIT, {i4, i4}, 0x25501, -1},
        {"instance types", 50, ADE_SMAIN, {i4, opnd(8, DB_FLT_TYPE, kRow, 0), i4}, 0x25503, -1},
        {"instance count", 50, ADE_SMAIN, {i4, i4}, 0x25502, -1},
        {"redeem length", ADE_REDEEM, ADE_SMAIN, {i4, i4, i4}, 0x25504, -1},
        {"misaligned", 50, ADE_SMAIN, {i4, i4, opnd(4, DB_INT_TYPE, kRow, 2)}, 0x25505, 2},
        {"keybld type", ADE_KEYBLD, ADE_SMAIN, {c1, i4, i4, i4, i4}, 0x25507, -1},
        {"keybld length", ADE_KEYBLD, ADE_SMAIN, {i4, i4, i4, i4, i4}, 0x25508, -1},
        {"keybld kind", ADE_KEYBLD, ADE_SMAIN, {i2, i4, i4, i4, opnd(4, 8, 0, 0)}, 0x25509, -1},
        {"keybld operator", ADE_KEYBLD, ADE_SMAIN, {i2, i4, i4, i4, opnd(1, 1, 0, 0)}, 0x23002, -1},
        {"escape type", ADE_ESC_CHAR, ADE_SMAIN, {opnd(1, DB_CHR_TYPE, kRow, 0)}, 0x25510, -1},
        {"escape length", ADE_ESC_CHAR, ADE_SMAIN, {opnd(2, DB_CHA_TYPE, kRow, 0)}, 0x25511, -1},
        {"unknown type", ADE_COMPARE, ADE_SMAIN, {opnd(4, 99, kRow, 0), i4}, 0x22004, -1},
        {"bad length", ADE_COMPARE, ADE_SMAIN, {opnd(3, DB_INT_TYPE, kRow, 0), i4}, 0x22005, -1},
        {"calclen operands", ADE_CALCLEN, ADE_SVIRGIN, {i4, i4, i4, i4, i4}, 0x25502, -1},
        {"unknown instance", 2000, ADE_SMAIN, {}, 0x22010, -1},
    };
    // The whole buffer is compared, not just the used part, so a stray write behind the used mark
    // would show too. The cases run on one block, which works only because none of them changes
    // it.
    const std::vector<unsigned char> before = cx;
    for (const Refusal &c : cases) {
        std::vector<ADE_CX_OPERAND> ops = c.ops;
        // Set anew for each case, so that an index left by an earlier refusal cannot pass for this
        // one's.
        int32_t bad = -1;
        EXPECT_NE(ade_instr_gen(cb(), cx.data(), c.code, c.segment, static_cast<int32_t>(ops.size()),
                                ops.data(), nullptr, &bad),
                  E_DB_OK)
            << c.what;
        EXPECT_EQ(code_of(), c.error) << c.what;
        EXPECT_EQ(bad, c.bad_operand) << c.what;
        EXPECT_EQ(cx, before) << c.what;
    }
    // The 101st temporary.
    for (int i = 0; i < 100; ++i)
        gen(ADE_CALCLEN, ADE_SVIRGIN,
            {opnd(4, ADI_FIXED, static_cast<int16_t>(10), 0), opnd(4, DB_INT_TYPE, 10, 0)});
    // The snapshot is taken again because the hundred accepted instructions have changed the
    // block. The next one needs a further temporary and must leave this state as it is.
    const std::vector<unsigned char> full = cx;
    std::vector<ADE_CX_OPERAND> ops{opnd(4, ADI_FIXED, 10, 0), i4};
    int32_t bad;
    EXPECT_NE(ade_instr_gen(cb(), cx.data(), ADE_CALCLEN, ADE_SVIRGIN, 2, ops.data(), nullptr, &bad),
              E_DB_OK);
    EXPECT_EQ(code_of(), 0x2550E);
    EXPECT_EQ(cx, full);
    finish();
    // Even an instruction without operands, which was acceptable before, is refused once the block
    // is finished.
    EXPECT_NE(ade_instr_gen(cb(), cx.data(), ADE_AND, ADE_SMAIN, 0, nullptr, nullptr, &bad), E_DB_OK);
    EXPECT_EQ(code_of(), 0x2550C);
}

TEST_F(CxTest, NullHandlingInstructions)
{
    // No nullable operand: the instance alone.
    gen(50, ADE_SMAIN, {opnd(4, DB_INT_TYPE, kResult, 0), opnd(4, DB_INT_TYPE, kRow, 0),
                        opnd(4, DB_INT_TYPE, kRow, 4)});
    EXPECT_EQ(at16(ADE_HDR_MAIN_COUNT), 1);
    EXPECT_EQ(at16(64 + 4), 50);
    // A nullable result only: the class instruction holds the result copy.
    gen(50, ADE_SMAIN, {opnd(5, -DB_INT_TYPE, kResult, 8), opnd(4, DB_INT_TYPE, kRow, 0),
                        opnd(4, DB_INT_TYPE, kRow, 4)});
    // The count goes from 1 to 3 because one call now adds two instructions: the class instruction
    // at 120 with one operand, 24 bytes, and the instance at 144. The first instance took 8 + 3 *
    // 16 = 56 bytes, from 64 to 119.
    EXPECT_EQ(at16(ADE_HDR_MAIN_COUNT), 3);
    EXPECT_EQ(at16(120 + 4), ADE_1CXI_SET_SKIP);
    EXPECT_EQ(at16(120 + 6), 1);
    EXPECT_EQ(at16(120 + 8 + 4), -DB_INT_TYPE);
    EXPECT_EQ(at(120), 144);
    // The instance's own operand is written non-nullable.
    EXPECT_EQ(at16(144 + 8 + 4), DB_INT_TYPE);
    // The nullable operand of length 5 is written with length 4, without its null byte, since the
    // class instruction deals with the null.
    EXPECT_EQ(at(144 + 8), 4);
    // A comparison with a nullable second operand: class 3 with that copy.
    gen(6, ADE_SMAIN, {opnd(4, DB_INT_TYPE, kRow, 0), opnd(5, -DB_INT_TYPE, kRow, 8)});
    // The second instance also takes 56 bytes, so the next class instruction starts at 200. The
    // offset of 8 checked below shows that its copy is of the nullable operand, not of the first
    // one at 0.
    const int32_t pre = 144 + 56;
    EXPECT_EQ(at16(pre + 4), ADE_3CXI_CMP_SET_SKIP);
    EXPECT_EQ(at16(pre + 6), 1);
    EXPECT_EQ(at(pre + 8 + 8), 8);
    // The query-constant mask.
    int32_t mask = 0x40;
    int32_t bad;
    ADE_CX_OPERAND dbms[2] = {opnd(34, DB_VCH_TYPE, kResult, 0), opnd(34, DB_VCH_TYPE, kRow, 0)};
    ASSERT_EQ(ade_instr_gen(cb(), cx.data(), 397, ADE_SMAIN, 2, dbms, &mask, &bad), E_DB_OK)
        << std::hex << code_of();
    // The mask does not just gain a bit beside the 0x40 it held: this instance sets all of them.
    EXPECT_EQ(mask, -1);
}

TEST_F(CxTest, TouchingCopiesMergeUnlessALabelIsBound)
{
    // The copies touch on both sides: the result goes on at 0 + 4 = 4 and the row at 8 + 4 = 12.
    // They become one copy of 4 + 6 = 10 bytes, and both operands carry the new length.
    gen(ADE_MECOPY, ADE_SMAIN, {opnd(4, DB_INT_TYPE, kResult, 0), opnd(4, DB_INT_TYPE, kRow, 8)});
    gen(ADE_MECOPY, ADE_SMAIN, {opnd(6, DB_CHA_TYPE, kResult, 4), opnd(6, DB_CHA_TYPE, kRow, 12)});
    EXPECT_EQ(at16(ADE_HDR_MAIN_COUNT), 1);
    EXPECT_EQ(at(64 + 8), 10);
    EXPECT_EQ(at(64 + 24), 10);
    ADE_CX_OPERAND label = opnd(0, DB_INT_TYPE, ADE_LABBASE, 0);
    // Binding a label at the current end makes that place a possible jump target. The third copy
    // touches as well, at 10 and 18, but merging it would leave the label behind part of the work
    // it should lead to.
    ade_lab_resolve(cb(), cx.data(), &label);
    gen(ADE_MECOPY, ADE_SMAIN, {opnd(2, DB_CHA_TYPE, kResult, 10), opnd(2, DB_CHA_TYPE, kRow, 18)});
    EXPECT_EQ(at16(ADE_HDR_MAIN_COUNT), 2);
}

TEST_F(CxTest, ConstantAfterResolveMovesTheLabel)
{
    std::vector<ADE_CX_OPERAND> ops{opnd(0, DB_INT_TYPE, ADE_LABBASE, 0)};
    int32_t bad;
    ASSERT_EQ(ade_instr_gen(cb(), cx.data(), ADE_ANDL, ADE_SMAIN, 1, ops.data(), nullptr, &bad),
              E_DB_OK);
    ade_lab_resolve(cb(), cx.data(), &ops[0]);
    // The ADE_ANDL takes 64 to 87, so the label is bound to 88, where the next instruction would
    // go.
    EXPECT_EQ(at(64 + 8 + 8), 88);
    // The constant takes 88 to 107. The next instruction therefore lands at 108, and the bound
    // label has to follow it there, or the jump would lead into the constant.
    constant(integer(1));
    gen(ADE_NOT, ADE_SMAIN);
    EXPECT_EQ(at(64 + 8 + 8), 108);
    EXPECT_EQ(at(ADE_HDR_MAIN_LAST), 108);
}

TEST_F(CxTest, EndDropsATrailingAndOnlyBehindOthers)
{
    // A lone ADE_AND stays, so finishing does not empty the segment.
    gen(ADE_AND, ADE_SMAIN);
    finish();
    EXPECT_EQ(at16(ADE_HDR_MAIN_COUNT), 1);

    // Starting again on the same buffer resets the header, so the second half does not see the
    // first. Here the ADE_AND at 72 is dropped: the used size goes back to 72, and the ADE_NOT at
    // 64 becomes the last, with its link back at -1.
    ASSERT_EQ(ade_bgn_comp(cb(), cx.data(), 4096), E_DB_OK);
    gen(ADE_NOT, ADE_SMAIN);
    gen(ADE_AND, ADE_SMAIN);
    finish();
    EXPECT_EQ(at16(ADE_HDR_MAIN_COUNT), 1);
    EXPECT_EQ(at(ADE_HDR_USED), 72);
    EXPECT_EQ(at(ADE_HDR_MAIN_LAST), 64);
    EXPECT_EQ(at(64), -1);
}

TEST_F(CxTest, InformationItems)
{
    // The ADE_NOT takes 64 to 71 and the copy 72 to 111. This gives the used size 112, the first
    // offsets 64 and 72, and 4 and 20 half-words for item 12. Base 7 is used so that item 6, the
    // highest base, has a distinctive answer.
    gen(ADE_NOT, ADE_SINIT);
    gen(ADE_MECOPY, ADE_SMAIN, {opnd(4, DB_INT_TYPE, 7, 0), opnd(4, DB_INT_TYPE, kRow, 0)});
    finish();
    int32_t words[3];
    const struct {
        int32_t item;
        int32_t expected[3];
        int n;
    } cases[] = {
        {1, {4096}, 1}, {2, {112}, 1}, {3, {1, 1, 0}, 3}, {4, {0}, 1}, {5, {0}, 1},
        {6, {7}, 1}, {7, {4}, 1}, {8, {1}, 1}, {9, {64}, 1}, {10, {64, 72, -1}, 3},
        {12, {4, 20, 0}, 3}, {13, {1}, 1}, {14, {64, 72, -1}, 3},
    };
    for (const auto &c : cases) {
        std::memset(words, 0, sizeof words);
        ASSERT_EQ(ade_cxinfo(cb(), cx.data(), c.item, words), E_DB_OK) << c.item;
        for (int i = 0; i < c.n; ++i)
            EXPECT_EQ(words[i], c.expected[i]) << "item " << c.item << " word " << i;
    }
    // Items 11 and 15 give addresses inside the block instead of offsets, so they need an array of
    // pointers.
    char *addresses[3];
    ASSERT_EQ(ade_cxinfo(cb(), cx.data(), 11, addresses), E_DB_OK);
    EXPECT_EQ(addresses[1], reinterpret_cast<char *>(cx.data()) + 72);
    ASSERT_EQ(ade_cxinfo(cb(), cx.data(), 15, addresses), E_DB_OK);
    EXPECT_EQ(addresses[0], reinterpret_cast<char *>(cx.data()) + 64);
    EXPECT_EQ(ade_cxinfo(cb(), cx.data(), 16, words), E_DB_ERROR);
    EXPECT_EQ(code_of(), 0x2550F);
}

}  // namespace
