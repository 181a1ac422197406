// The executor running the real aggregate steps: begin in INIT, a step per
// row in MAIN, the end in FINIT.
#include "cx/tests/cx_fixture.h"

namespace {

constexpr int16_t kWork = 6;

class AggregateExecutor : public CxTest {
protected:
    // Runs INIT, MAIN once per row value (null when absent) and FINIT.
    DB_STATUS over(const std::vector<const int32_t *> &rows)
    {
        excb->excb_bases[kWork] = reinterpret_cast<char *>(&work);
        DB_STATUS st = run(ADE_SINIT);
        for (const int32_t *v : rows) {
            if (st != E_DB_OK)
                return st;
            put(row, 0, v == nullptr ? 0 : *v);
            row[4] = v == nullptr ? 1 : 0;
            excb->excb_bases[kWork] = reinterpret_cast<char *>(&work);
            st = run(ADE_SMAIN);
        }
        excb->excb_bases[kWork] = reinterpret_cast<char *>(&work);
        return st == E_DB_OK ? run(ADE_SFINIT) : st;
    }
    ADF_AG_WORK work{};
};

TEST_F(AggregateExecutor, SumOverANullableColumn)
{
    work.adf_agfi = 109;
    const ADE_CX_OPERAND w = opnd(sizeof work, DB_INT_TYPE, kWork, 0);
    gen(ADE_AGBGN, ADE_SINIT, {w});
    gen(109, ADE_SMAIN, {w, opnd(5, -DB_INT_TYPE, kRow, 0)});
    gen(ADE_NAGEND, ADE_SFINIT, {opnd(5, -DB_INT_TYPE, kResult, 0), w});
    finish();
    const int32_t a = 4, b = 38;
    ASSERT_EQ(over({&a, nullptr, &b}), E_DB_OK);
    EXPECT_EQ(get<int32_t>(result, 0), 42);
    EXPECT_EQ(result[4], 0);
    ASSERT_EQ(over({}), E_DB_OK);
    EXPECT_EQ(result[4], 1);
}

TEST_F(AggregateExecutor, CountStar)
{
    work.adf_agfi = 396;
    const ADE_CX_OPERAND w = opnd(sizeof work, DB_INT_TYPE, kWork, 0);
    gen(ADE_AGBGN, ADE_SINIT, {w});
    gen(396, ADE_SMAIN, {w});
    gen(ADE_NAGEND, ADE_SFINIT, {opnd(4, DB_INT_TYPE, kResult, 0), w});
    finish();
    const int32_t v = 1;
    ASSERT_EQ(over({&v, &v, &v}), E_DB_OK);
    EXPECT_EQ(get<int32_t>(result, 0), 3);
}

}  // namespace
