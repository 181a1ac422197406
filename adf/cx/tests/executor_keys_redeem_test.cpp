// The executor's key building (ADE_KEYBLD: key kinds, the key type at operand
// 0, the escape used once) and its long-value output (ADE_REDEEM: a value
// streamed into output areas over resumed runs, keeping the room of an
// output that follows it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "adf_routines.h"
#include "cx_fixture.h"
#include "tests/long_value_service.h"

namespace {

class ExecutorKeys : public CxTest {};

TEST_F(ExecutorKeys, KeyKindsAcceptAndRefuseKeyTypes)
{
    struct Case {
        int32_t kind;
        int16_t op;
        int32_t code;    // 0: accepted
        int16_t type;    // the key type stored when accepted
    };
    const Case cases[] = {
        {1, ADI_EQ_OP, 0, ADC_KEXACTKEY},      {1, ADI_LT_OP, 0, ADC_KHIGHKEY},
        {2, ADI_EQ_OP, 0x2550A, 0},            {2, ADI_LT_OP, 0, ADC_KHIGHKEY},
        {3, ADI_EQ_OP, 0, ADC_KEXACTKEY},      {3, ADI_LT_OP, 0x2550A, 0},
        {3, ADI_GT_OP, 0x2550A, 0},            {4, ADI_EQ_OP, E_AD9999_INTERNAL_ERROR, 0},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(ade_bgn_comp(cb(), cx.data(), static_cast<int32_t>(cx.size())), E_DB_OK);
        put<int32_t>(row, 8, 40);
        put<int16_t>(result, 0, -1);
        // The compiler refuses a kind above 3: kind 4 is written into the
        // compiled instruction afterwards.
        gen(ADE_KEYBLD, ADE_SMAIN,
            {opnd(2, DB_INT_TYPE, kResult, 0), opnd(4, DB_INT_TYPE, kResult, 4),
             opnd(4, DB_INT_TYPE, kResult, 8), opnd(4, DB_INT_TYPE, kRow, 8),
             opnd(std::min(c.kind, 3), c.op, 0, 0)});
        finish();
        const int32_t kind_at = at(ADE_HDR_MAIN_FIRST) + ADE_INSTR_HEAD +
                                4 * static_cast<int32_t>(sizeof(ADE_CX_OPERAND)) +
                                static_cast<int32_t>(offsetof(ADE_CX_OPERAND, opr_len));
        std::memcpy(cx.data() + kind_at, &c.kind, sizeof c.kind);
        const DB_STATUS st = run();
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " op " << c.op);
        if (c.code == 0) {
            ASSERT_EQ(st, E_DB_OK) << std::hex << code_of();
            EXPECT_EQ(get<int16_t>(result, 0), c.type);
        } else {
            EXPECT_TRUE(DB_FAILURE_MACRO(st));
            EXPECT_EQ(code_of(), c.code);
            EXPECT_EQ(get<int16_t>(result, 0), -1);
        }
    }
}

TEST_F(ExecutorKeys, TheEscapeCharacterServesOneKeyBuild)
{
    std::memcpy(row.data(), "a\\%", 3);
    row[4] = '\\';
    gen(ADE_ESC_CHAR, ADE_SMAIN, {opnd(1, DB_CHA_TYPE, kRow, 4)});
    for (int32_t at : {0, 16}) {
        gen(ADE_KEYBLD, ADE_SMAIN,
            {opnd(2, DB_INT_TYPE, kResult, at), opnd(3, DB_CHA_TYPE, kResult, at + 4),
             opnd(3, DB_CHA_TYPE, kResult, at + 8), opnd(3, DB_CHA_TYPE, kRow, 0),
             opnd(1, ADI_LIKE_OP, 0, 0)});
    }
    finish();
    ASSERT_EQ(run(), E_DB_OK) << std::hex << code_of();
    // With the escape '%' is a literal: the keys are "a%" and its filler.
    EXPECT_EQ(std::string(reinterpret_cast<char *>(result.data()) + 4, 2), "a%");
    EXPECT_EQ(std::string(reinterpret_cast<char *>(result.data()) + 8, 2), "a%");
    // Without it '%' is a wildcard after the literal "a\".
    EXPECT_EQ(get<int16_t>(result, 16), ADC_KRANGEKEY);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(result.data()) + 20, 2), "a\\");
    EXPECT_EQ(result[22], 0x00);
    EXPECT_EQ(result[26], 0xFF);
}

class ExecutorRedeem : public CxTest {};

TEST_F(ExecutorRedeem, ALongValueStreamsOverResumedRunsAndKeepsTheRoomOfWhatFollows)
{
    LongValueService svc;
    svc.segment = 1500;
    ASSERT_EQ(svc.install(cb()), E_DB_OK);
    std::string value(100000, '\0');
    for (std::size_t i = 0; i < value.size(); ++i)
        value[i] = static_cast<char>('a' + i % 23);
    const std::vector<unsigned char> coupon = svc.coupon(value);
    std::memcpy(row.data(), coupon.data(), coupon.size());
    put<int32_t>(row, 40, 77);
    // The work area lives in the result base, which is made large enough.
    result.assign(4096 + 16, 0);
    output.assign(1000, 0);

    gen(ADE_REDEEM, ADE_SMAIN,
        {opnd(ADE_LEN_LONG, DB_LVCH_TYPE, kOutput, 0), opnd(32, DB_LVCH_TYPE, kRow, 0),
         opnd(4016, DB_BYTE_TYPE, kResult, 0)});
    gen(ADE_MECOPY, ADE_SMAIN, {opnd(4, DB_INT_TYPE, kOutput, -1), opnd(4, DB_INT_TYPE, kRow, 40)});
    finish();

    excb->excb_limited_base = kOutput;
    excb->excb_continuation = 0;
    std::string stream;
    int runs = 0;
    for (;; ++runs) {
        ASSERT_LT(runs, 1000);
        excb->excb_size = 1000;
        const DB_STATUS st = run();
        ASSERT_TRUE(st == E_DB_OK || st == E_DB_INFO) << st << " " << std::hex << code_of();
        if (st == E_DB_INFO) {
            EXPECT_EQ(code_of(), E_AD0002_INCOMPLETE);
            EXPECT_NE(excb->excb_continuation, 0);
            // The integer that follows keeps its four bytes of room.
            EXPECT_LE(excb->excb_size, 996);
            stream.append(reinterpret_cast<char *>(output.data()),
                          static_cast<std::size_t>(excb->excb_size));
            continue;
        }
        EXPECT_EQ(excb->excb_continuation, 0);
        const int32_t used = excb->excb_size;
        ASSERT_GE(used, 4);
        stream.append(reinterpret_cast<char *>(output.data()), static_cast<std::size_t>(used - 4));
        EXPECT_EQ(get<int32_t>(output, used - 4), 77);
        break;
    }
    EXPECT_GT(runs, 90);

    // The stream reads back into the value.
    std::vector<uint64_t> work(4016 / 8);
    DB_DATA_VALUE work_dv{work.data(), 4016, DB_LVCH_TYPE, 0};
    std::vector<unsigned char> back(32, 0);
    DB_DATA_VALUE back_dv{back.data(), 32, DB_LVCH_TYPE, 0};
    DB_DATA_VALUE in{stream.data(), static_cast<int32_t>(stream.size()), DB_LVCH_TYPE, 0};
    ASSERT_EQ(adu_couponify(cb(), 0, &in, &work_dv, &back_dv), E_DB_OK) << std::hex << code_of();
    EXPECT_EQ(svc.value_of(back.data()), value);
}

}  // namespace
