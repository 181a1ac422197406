// The executor's string instances: c, text and char comparisons with the
// pattern switch on and off, pattern encoding, LIKE and NOT LIKE with an
// escape character, comparisons by the weights of a collation table, and
// the "_bintim" constant through the server's clock request.
#include <string>

#include "cx_fixture.h"
#include "tests/collation_files.h"
#include "tests/date_clock.h"

namespace {

constexpr int32_t kWidth = 16;   // room of each string operand in the row

class ExecutorStrings : public CxTest {
protected:
    // Writes `bytes` as a value of `type` into the row's slot `slot` and
    // gives its operand: c and char as the bytes alone, text and varchar
    // with their count in a field of kWidth bytes.
    ADE_CX_OPERAND value(int32_t slot, DB_DT_ID type, const std::string &bytes)
    {
        const int32_t at = 16 + slot * kWidth;
        std::memset(row.data() + at, 0, kWidth);
        if (type == DB_TXT_TYPE || type == DB_VCH_TYPE) {
            put(row, at, static_cast<uint16_t>(bytes.size()));
            std::memcpy(row.data() + at + 2, bytes.data(), bytes.size());
            return opnd(kWidth, type, kRow, at);
        }
        std::memcpy(row.data() + at, bytes.data(), bytes.size());
        return opnd(static_cast<int32_t>(bytes.size()), type, kRow, at);
    }

    // Compiles `switch_code` (none when 0), then instance `id` over two
    // values, runs MAIN and gives the truth value.
    int32_t truth(int16_t switch_code, int16_t id, ADE_CX_OPERAND a, ADE_CX_OPERAND b)
    {
        EXPECT_EQ(ade_bgn_comp(cb(), cx.data(), 4096), E_DB_OK);
        if (switch_code != 0)
            gen(switch_code, ADE_SMAIN);
        gen(id, ADE_SMAIN, {a, b});
        finish();
        EXPECT_EQ(run(), E_DB_OK) << id << " 0x" << std::hex << code_of();
        return excb->excb_value;
    }

    int32_t compare_stop(ADE_CX_OPERAND a, ADE_CX_OPERAND b)
    {
        EXPECT_EQ(ade_bgn_comp(cb(), cx.data(), 4096), E_DB_OK);
        gen(ADE_COMPARE, ADE_SMAIN, {a, b});
        finish();
        EXPECT_EQ(run(), E_DB_OK) << std::hex << code_of();
        return excb->excb_cmp;
    }

    void SetUp() override
    {
        CxTest::SetUp();
        excb->excb_limited_base = -1;
    }
};

constexpr int16_t kCEq = 0;
constexpr int16_t kTextEq = 1;
constexpr int16_t kCharEq = 234;
constexpr int16_t kCharLt = 244;

TEST_F(ExecutorStrings, ComparisonsWithThePatternSwitch)
{
    struct Case {
        const char *what;
        int16_t switch_code;
        int16_t id;
        DB_DT_ID type;
        std::string a;
        std::string b;
        int32_t value;
    } cases[] = {
        {"c, any", ADE_PMDRAL, kCEq, DB_CHR_TYPE, "a\x01", "abc", 1},
        {"c, any off", ADE_NO_PMDRAL, kCEq, DB_CHR_TYPE, "a\x01", "abc", 0},
        {"c, blanks off", ADE_NO_PMDRAL, kCEq, DB_CHR_TYPE, "a b", "ab", 1},
        {"text, one", ADE_PMDRAL, kTextEq, DB_TXT_TYPE, "a\x02" "c", "abc", 1},
        {"text, one needs one", ADE_PMDRAL, kTextEq, DB_TXT_TYPE, "a\x02" "c", "ac", 0},
        {"text, one off", ADE_NO_PMDRAL, kTextEq, DB_TXT_TYPE, "a\x02" "c", "abc", 0},
        {"text, blank counts", ADE_NO_PMDRAL, kTextEq, DB_TXT_TYPE, "ab", "ab ", 0},
        {"text, set", ADE_PMDRAL, kTextEq, DB_TXT_TYPE, "a\x03" "b-d\x04" "e", "ace", 1},
        {"char, any through the lexical order", 0, kCharEq, DB_CHA_TYPE, "ab\x01", "abxyz", 1},
        {"char, any off", ADE_NO_PMDRAL, kCharEq, DB_CHA_TYPE, "ab\x01", "abxyz", 0},
        {"char, padded", 0, kCharEq, DB_CHA_TYPE, "ab", "ab   ", 1},
        {"char, code on the right", 0, kCharLt, DB_CHA_TYPE, "abc", "a\x01", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(truth(c.switch_code, c.id, value(0, c.type, c.a), value(1, c.type, c.b)), c.value)
            << c.what;
}

TEST_F(ExecutorStrings, PatternEncodingThenComparison)
{
    const ADE_CX_OPERAND pattern = value(0, DB_CHA_TYPE, "a*");
    const ADE_CX_OPERAND subject = value(1, DB_CHA_TYPE, "abxyz");
    EXPECT_EQ(truth(0, kCharEq, pattern, subject), 0);
    ASSERT_EQ(ade_bgn_comp(cb(), cx.data(), 4096), E_DB_OK);
    gen(ADE_PMENCODE, ADE_SMAIN, {pattern});
    gen(kCharEq, ADE_SMAIN, {pattern, subject});
    finish();
    EXPECT_EQ(run(), E_DB_OK) << std::hex << code_of();
    EXPECT_EQ(excb->excb_value, 1);
}

TEST_F(ExecutorStrings, LikeAndNotLikeWithAnEscapeUsedOnce)
{
    const ADE_CX_OPERAND escape = value(4, DB_CHA_TYPE, "\\");
    const ADE_CX_OPERAND pattern = value(0, DB_VCH_TYPE, "a\\%b");
    struct Case {
        std::string string;
        int32_t like_escaped;    // LIKE 'a\%b' ESCAPE '\', then
        int32_t like_plain;      // the same pattern again, its '\' ordinary
    } cases[] = {
        {"a%b", 1, 0},
        {"a\\zzb", 0, 1},
        {"a\\b", 0, 1},
        {"ab", 0, 0},
    };
    // ADE_ESC_CHAR, then `predicates` of `like` in one run: the escape
    // applies to the first only, the last gives the truth value.
    const auto run_like = [&](int16_t like, ADE_CX_OPERAND string, int predicates) {
        EXPECT_EQ(ade_bgn_comp(cb(), cx.data(), 4096), E_DB_OK);
        gen(ADE_ESC_CHAR, ADE_SMAIN, {escape});
        for (int i = 0; i < predicates; ++i)
            gen(like, ADE_SMAIN, {string, pattern});
        finish();
        EXPECT_EQ(run(), E_DB_OK) << std::hex << code_of();
        return excb->excb_value;
    };
    for (const Case &c : cases) {
        const ADE_CX_OPERAND string = value(1, DB_VCH_TYPE, c.string);
        for (const int16_t like : {249, 253}) {   // varchar LIKE, NOT LIKE
            const int32_t negated = like == 253;
            EXPECT_EQ(run_like(like, string, 1), c.like_escaped ^ negated) << c.string << " " << like;
            EXPECT_EQ(run_like(like, string, 2), c.like_plain ^ negated) << c.string << " " << like;
        }
    }
    // A pattern ending in its escape character fails before matching.
    ASSERT_EQ(ade_bgn_comp(cb(), cx.data(), 4096), E_DB_OK);
    gen(ADE_ESC_CHAR, ADE_SMAIN, {escape});
    gen(249, ADE_SMAIN, {value(1, DB_VCH_TYPE, "x"), value(0, DB_VCH_TYPE, "a\\")});
    finish();
    EXPECT_EQ(run(), E_DB_ERROR);
    EXPECT_EQ(code_of(), 0x21017);
}

TEST_F(ExecutorStrings, WeightsOfTheSessionsTable)
{
    CollationRoot root;
    CollationFile file = CollationFile::identity();
    file.weights['x'] = ADU_COLL_IGNORE;
    const LoadedTable loaded = root.write_and_load("x_ignored", file);
    ASSERT_EQ(loaded.status, 0);
    ASSERT_NE(loaded.table, nullptr);
    struct Case {
        int16_t id;
        DB_DT_ID type;
    } cases[] = {{kCharEq, DB_CHA_TYPE}, {kTextEq, DB_TXT_TYPE}, {kCEq, DB_CHR_TYPE},
                 {235, DB_VCH_TYPE}};
    for (const bool weights : {false, true}) {
        cb()->adf_collation = weights ? loaded.table : nullptr;
        for (const Case &c : cases) {
            const ADE_CX_OPERAND a = value(0, c.type, "axb");
            const ADE_CX_OPERAND b = value(1, c.type, "ab");
            EXPECT_EQ(truth(ADE_NO_PMDRAL, c.id, a, b), weights ? 1 : 0) << c.id;
            EXPECT_EQ(compare_stop(a, b), weights ? 0 : 1) << c.id;
        }
    }
    cb()->adf_collation = nullptr;
}

// "_bintim" with the session's clock request answering.
class ExecutorClock : public DateFacility {};

TEST_F(ExecutorClock, BintimAsksTheServersClock)
{
    std::vector<unsigned char> cx(1024);
    int32_t result = 0;
    ADE_CX_OPERAND into = opnd(4, DB_INT_TYPE, kResult, 0);
    int32_t bad = -1;
    ASSERT_EQ(ade_bgn_comp(cb(), cx.data(), static_cast<int32_t>(cx.size())), E_DB_OK);
    ASSERT_EQ(ade_instr_gen(cb(), cx.data(), 194, ADE_SMAIN, 1, &into, nullptr, &bad), E_DB_OK);
    int32_t used = 0;
    ASSERT_EQ(ade_end_comp(cb(), cx.data(), &used), E_DB_OK);

    std::vector<char> excb_area(ADE_SZ_EXCB(4), 0);
    auto *excb = reinterpret_cast<ADE_EXCB *>(excb_area.data());
    excb->excb_cx = cx.data();
    excb->excb_seg = ADE_SMAIN;
    excb->excb_nbases = 4;
    excb->excb_limited_base = -1;
    excb->excb_bases[0] = reinterpret_cast<char *>(cx.data());
    excb->excb_bases[kResult] = reinterpret_cast<char *>(&result);
    ASSERT_EQ(ade_execute_cx(cb(), excb), E_DB_OK) << std::hex << code();
    EXPECT_EQ(result, k1998_06_15_1600);
    TestClock::seconds += 5;
    ASSERT_EQ(ade_execute_cx(cb(), excb), E_DB_OK);
    EXPECT_EQ(result, k1998_06_15_1600 + 5);
    EXPECT_EQ(TestClock::reads, 2);

    TestClock::failure = E_DB_ERROR;
    EXPECT_EQ(ade_execute_cx(cb(), excb), E_DB_ERROR);
}

}  // namespace
