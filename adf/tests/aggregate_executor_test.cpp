// The executor running the real aggregate steps: begin in INIT, a step per
// row in MAIN, the end in FINIT.
#include <string>

#include "collation_files.h"
#include "cx/tests/cx_fixture.h"

namespace {

// Slot of excb_bases that holds the work block's address. An operand built with opnd(..., kWork,
// 0) therefore reaches the fixture's own work member.
constexpr int16_t kWork = 6;

class AggregateExecutor : public CxTest {
protected:
    // Runs INIT, MAIN once per row value (null when absent) and FINIT.
    DB_STATUS over(const std::vector<const int32_t *> &rows)
    {
        // The base is set before INIT, before each MAIN and before FINIT, so all three segments
        // work on the same block and the state carries from row to row.
        excb->excb_bases[kWork] = reinterpret_cast<char *>(&work);
        DB_STATUS st = run(ADE_SINIT);
        for (const int32_t *v : rows) {
            // A failed INIT or row ends the run with that status, and FINIT is not reached.
            if (st != E_DB_OK)
                return st;
            // The row is a nullable integer: four bytes of value, then a null byte that is 1 for
            // null.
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
    // The id has to be in the block before INIT, because ADE_AGBGN is given nothing but the block
    // to find its aggregate by.
    work.adf_agfi = 109;
    const ADE_CX_OPERAND w = opnd(sizeof work, DB_INT_TYPE, kWork, 0);
    gen(ADE_AGBGN, ADE_SINIT, {w});
    gen(109, ADE_SMAIN, {w, opnd(5, -DB_INT_TYPE, kRow, 0)});
    gen(ADE_NAGEND, ADE_SFINIT, {opnd(5, -DB_INT_TYPE, kResult, 0), w});
    finish();
    const int32_t a = 4, b = 38;
    // The null row adds nothing: 4 + 38 = 42, and the result's null byte stays 0.
    ASSERT_EQ(over({&a, nullptr, &b}), E_DB_OK);
    EXPECT_EQ(get<int32_t>(result, 0), 42);
    EXPECT_EQ(result[4], 0);
    // The block still holds the sum of the first run, so a null result here shows that INIT starts
    // the group afresh.
    ASSERT_EQ(over({}), E_DB_OK);
    EXPECT_EQ(result[4], 1);
}

TEST_F(AggregateExecutor, CountStar)
{
    work.adf_agfi = 396;
    const ADE_CX_OPERAND w = opnd(sizeof work, DB_INT_TYPE, kWork, 0);
    gen(ADE_AGBGN, ADE_SINIT, {w});
    // The row instruction has the work block as its sole operand, so the column value and its null
    // byte play no part in the count.
    gen(396, ADE_SMAIN, {w});
    gen(ADE_NAGEND, ADE_SFINIT, {opnd(4, DB_INT_TYPE, kResult, 0), w});
    finish();
    const int32_t v = 1;
    ASSERT_EQ(over({&v, &v, &v}), E_DB_OK);
    EXPECT_EQ(get<int32_t>(result, 0), 3);
}

// max of char(5) values by the session's collation table: reversed letters
// make "apple" the largest.
TEST_F(AggregateExecutor, StringMaxByTheSessionsCollation)
{
    std::vector<unsigned char> area(4098, 0);
    const ADE_CX_OPERAND w = opnd(sizeof work, DB_INT_TYPE, kWork, 0);
    gen(ADE_AGBGN, ADE_SINIT, {w});
    gen(262, ADE_SMAIN, {w, opnd(5, DB_CHA_TYPE, kRow, 0)});
    gen(ADE_NAGEND, ADE_SFINIT, {opnd(5, DB_CHA_TYPE, kResult, 0), w});
    finish();
    const auto largest = [&] {
        // Clearing the block also drops its id and its work area, so both are set again before
        // INIT.
        work = ADF_AG_WORK{};
        work.adf_agfi = 262;
        work.adf_agwork.db_data = area.data();
        work.adf_agwork.db_length = static_cast<int32_t>(area.size());
        excb->excb_bases[kWork] = reinterpret_cast<char *>(&work);
        EXPECT_EQ(run(ADE_SINIT), E_DB_OK) << std::hex << code_of();
        for (const char *v : {"pear ", "apple", "fig  "}) {
            std::memcpy(row.data(), v, 5);
            excb->excb_bases[kWork] = reinterpret_cast<char *>(&work);
            EXPECT_EQ(run(ADE_SMAIN), E_DB_OK) << std::hex << code_of();
        }
        excb->excb_bases[kWork] = reinterpret_cast<char *>(&work);
        EXPECT_EQ(run(ADE_SFINIT), E_DB_OK) << std::hex << code_of();
        return std::string(reinterpret_cast<const char *>(result.data()), 5);
    };
    EXPECT_EQ(largest(), "pear ");

    CollationRoot root;
    CollationFile reversed = CollationFile::identity();
    // Mirrored weights: 'a' gets 122 * 16 = 1952 and 'z' gets 97 * 16 = 1552, which puts "apple"
    // above "fig" and "fig" above "pear".
    for (int32_t b = 'a'; b <= 'z'; ++b)
        reversed.weights[static_cast<std::size_t>(b)] = static_cast<int16_t>(('a' + 'z' - b) * 16);
    const LoadedTable loaded = root.write_and_load("reversed", reversed);
    ASSERT_EQ(loaded.status, 0);
    // The code generated above runs again unchanged, so the new order comes from the session at
    // run time and not from generation.
    cb()->adf_collation = loaded.table;
    EXPECT_EQ(largest(), "apple");
    // The table was loaded for this test alone, so the session must not keep pointing at it
    // afterwards.
    cb()->adf_collation = nullptr;
}

}  // namespace
