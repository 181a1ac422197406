// The executor: truth values and jumps, null classes, inline instances,
// moves, stop-compares, routine calls, aggregates, temporaries and the
// output area with its resumed runs.
#include <portlayer/cv.h>

#include <cmath>

#include <string>

#include "cx_fixture.h"
#include "tests/date_clock.h"

namespace {

// The fixture's SetUp stores 1, 2, 3 and 3 in these four row integers, so kA against kB is an
// unequal pair and kC against kD an equal one. Many expected values below follow from that.
const ADE_CX_OPERAND kA = opnd(4, DB_INT_TYPE, kRow, 0);
const ADE_CX_OPERAND kB = opnd(4, DB_INT_TYPE, kRow, 4);
const ADE_CX_OPERAND kC = opnd(4, DB_INT_TYPE, kRow, 8);
const ADE_CX_OPERAND kD = opnd(4, DB_INT_TYPE, kRow, 12);
// A negative type marks a nullable operand: five bytes, the four of the integer at 16 and then the
// null byte at 20, which SetUp sets to 1.
const ADE_CX_OPERAND kNullable = opnd(5, -DB_INT_TYPE, kRow, 16);

// Shared by counted and warns, and set back to 0 by SetUp, so each test sees only its own calls.
int calls = 0;
// Leaves the result untouched, because the tests that install it ask only whether the instruction
// was reached.
DB_STATUS counted(ADF_CB *, DB_DATA_VALUE *, DB_DATA_VALUE *, DB_DATA_VALUE *)
{
    ++calls;
    return E_DB_OK;
}

// Gives each test the same small row and a way to plant a call-counting routine in the instance
// table. A test compiles with gen and finish, runs, and then reads excb_value, the result buffer
// or the error code.
class ExecutorTest : public CxTest {
protected:
    void SetUp() override
    {
        CxTest::SetUp();
        calls = 0;
        put(row, 0, int32_t{1});
        put(row, 4, int32_t{2});
        put(row, 8, int32_t{3});
        put(row, 12, int32_t{3});
        row[20] = 1;  // the nullable operand is null
    }
    // The concat of two chars (266), its routine counting calls.
    void counter(TestTables &tables)
    {
        // Only the three-value member is set, as the concat passes a result and two arguments.
        ADI_ROUTINE r{};
        r.dv3 = counted;
        tables.set_routine(266, r);
        // The result goes to offset 100, away from the low result offsets that tests read.
        gen(266, ADE_SMAIN, {opnd(4, DB_CHA_TYPE, kResult, 100), opnd(2, DB_CHA_TYPE, kRow, 40),
                             opnd(2, DB_CHA_TYPE, kRow, 42)});
    }
};

// The truth value starts as true, so a segment without instructions leaves 1.
TEST_F(ExecutorTest, EmptyMainIsTrue)
{
    finish();
    EXPECT_EQ(run(), E_DB_OK);
    EXPECT_EQ(excb->excb_value, 1);
}

// 1 = 2 is false, so ADE_AND ends the run there with 0. Had it gone on, 3 = 3 would have made the
// value 1 and the routine would have been called.
TEST_F(ExecutorTest, AndStopsBeforeTheRest)
{
    TestTables tables(block.get());
    gen(6, ADE_SMAIN, {kA, kB});
    gen(ADE_AND, ADE_SMAIN);
    gen(6, ADE_SMAIN, {kC, kD});
    counter(tables);
    finish();
    EXPECT_EQ(run(), E_DB_OK);
    EXPECT_EQ(excb->excb_value, 0);
    EXPECT_EQ(calls, 0);
}

// 1 = 1 is true, so ADE_OR passes over 1 = 2 and goes on at the ADE_AND, which lets a true value
// through to the counted call. Evaluating the second disjunct would give 0 and no call.
TEST_F(ExecutorTest, OrPassesOverTheOtherDisjunct)
{
    TestTables tables(block.get());
    gen(6, ADE_SMAIN, {kA, kA});
    gen(ADE_OR, ADE_SMAIN);
    gen(6, ADE_SMAIN, {kA, kB});
    gen(ADE_AND, ADE_SMAIN);
    counter(tables);
    finish();
    EXPECT_EQ(run(), E_DB_OK);
    EXPECT_EQ(excb->excb_value, 1);
    EXPECT_EQ(calls, 1);
}

// Unknown is the truth value -1. ADE_NOT leaves it as it is, while ADE_AND takes it for a failed
// condition and ends the run with 0.
TEST_F(ExecutorTest, UnknownTruth)
{
    struct Case {
        const char *what;
        std::vector<int16_t> tail;   // after "a = null"
        int32_t value;
    } cases[] = {
        {"null comparison", {}, -1},
        {"and stops", {ADE_AND}, 0},
        {"not keeps it", {ADE_NOT}, -1},
    };
    for (const Case &c : cases) {
        // Begins a new compilation in the same buffer, replacing the instructions of the case
        // before. The first compilation of a test needs no such call here.
        ASSERT_EQ(ade_bgn_comp(cb(), cx.data(), 4096), E_DB_OK);
        gen(6, ADE_SMAIN, {kA, kNullable});
        for (int16_t code : c.tail)
            gen(code, ADE_SMAIN);
        // Two NOTs cancel out on true and false and keep unknown, so the expected value is the
        // same whether the run passes through them or has already stopped at ADE_AND.
        gen(ADE_NOT, ADE_SMAIN);
        gen(ADE_NOT, ADE_SMAIN);
        finish();
        EXPECT_EQ(run(), E_DB_OK) << c.what;
        EXPECT_EQ(excb->excb_value, c.value) << c.what;
    }
    // NULL OR FALSE is unknown, and NOT keeps it so.
    ASSERT_EQ(ade_bgn_comp(cb(), cx.data(), 4096), E_DB_OK);
    gen(6, ADE_SMAIN, {kA, kNullable});
    gen(ADE_OR, ADE_SMAIN);
    // Taken alone this comparison gives 0, so the final -1 shows that the unknown of the first
    // disjunct is not overwritten by a later false.
    gen(6, ADE_SMAIN, {kA, kB});
    finish();
    EXPECT_EQ(run(), E_DB_OK);
    EXPECT_EQ(excb->excb_value, -1);
}

// 1 = 2 is false, so ADE_ANDL jumps to its label, the second NOT, which turns 0 into 1. Running
// both NOTs, or landing behind the last one, would leave 0.
TEST_F(ExecutorTest, JumpToTheLastInstructionRunsIt)
{
    ADE_CX_OPERAND label = opnd(0, DB_INT_TYPE, ADE_LABBASE, 0);
    gen(6, ADE_SMAIN, {kA, kB});
    // The operand passed to the generator must be the same object that is later given to
    // ade_lab_resolve, so it is kept in this vector and the plain label is not used again.
    std::vector<ADE_CX_OPERAND> ops{label};
    int32_t bad;
    ASSERT_EQ(ade_instr_gen(cb(), cx.data(), ADE_ANDL, ADE_SMAIN, 1, ops.data(), nullptr, &bad),
              E_DB_OK);
    gen(ADE_NOT, ADE_SMAIN);
    // The label resolves to the place of the next instruction to be generated, so this call has to
    // stand between the two NOTs.
    ade_lab_resolve(cb(), cx.data(), &ops[0]);
    gen(ADE_NOT, ADE_SMAIN);
    finish();
    EXPECT_EQ(run(), E_DB_OK);
    EXPECT_EQ(excb->excb_value, 1);   // false, jumped over one NOT, through the other
}

// Outside the error mode a math exception does not fail the run: the status stays E_DB_OK, the
// exception number is left in signalled, and a division by zero stores zero as its result.
TEST_F(ExecutorTest, ArithmeticExceptions)
{
    // Neither SetUp nor this test writes bytes 24 to 27 of the row, so the divisor is the zero
    // that the base fixture leaves there.
    const ADE_CX_OPERAND zero = opnd(4, DB_INT_TYPE, kRow, 24);
    gen(67, ADE_SMAIN, {opnd(4, DB_INT_TYPE, kResult, 0), kA, zero});
    finish();
    // A value other than 0 is put in first, so the 0 found afterwards must have been stored by the
    // division. The 5.0 below serves the float division in the same way.
    put(result, 0, int32_t{9});
    EXPECT_EQ(run(), E_DB_OK);
    EXPECT_EQ(signalled, EXINTDIV);
    EXPECT_EQ(get<int32_t>(result, 0), 0);

    ASSERT_EQ(ade_bgn_comp(cb(), cx.data(), 4096), E_DB_OK);
    put(row, 32, 1.0);
    put(row, 48, 0.0);
    put(result, 8, 5.0);
    gen(66, ADE_SMAIN, {opnd(8, DB_FLT_TYPE, kResult, 8), opnd(8, DB_FLT_TYPE, kRow, 32),
                        opnd(8, DB_FLT_TYPE, kRow, 48)});
    finish();
    EXPECT_EQ(run(), E_DB_OK);
    EXPECT_EQ(signalled, EXFLTDIV);
    EXPECT_EQ(get<double>(result, 8), 0.0);

    ASSERT_EQ(ade_bgn_comp(cb(), cx.data(), 4096), E_DB_OK);
    // The square is 1e600, beyond the largest double of about 1.8e308 and so beyond the four-byte
    // result as well.
    put(row, 48, 1e300);
    gen(59, ADE_SMAIN, {opnd(4, DB_FLT_TYPE, kResult, 8), opnd(8, DB_FLT_TYPE, kRow, 48),
                        opnd(8, DB_FLT_TYPE, kRow, 48)});
    finish();
    EXPECT_EQ(run(), E_DB_OK);
    EXPECT_EQ(signalled, EXFLTOVF);
}

// With patterns off, 0x01 is an ordinary character. "ab" is padded with blanks to the longer
// length, and as a blank (0x20) sorts above 0x01, "ab" is greater than "ab\x01": 244, less than,
// gives 0 and 240 gives 1.
TEST_F(ExecutorTest, BlankPaddedCompareAfterNoPatterns)
{
    const std::string ab = "ab  ";
    std::memcpy(row.data() + 40, "ab", 2);
    std::memcpy(row.data() + 44, ab.data(), 4);
    std::memcpy(row.data() + 50, "ab\x01", 3);
    struct {
        int16_t id;
        ADE_CX_OPERAND right;
        int32_t value;
    } cases[] = {
        {234, opnd(4, DB_CHA_TYPE, kRow, 44), 1},
        {244, opnd(3, DB_CHA_TYPE, kRow, 50), 0},
        {240, opnd(3, DB_CHA_TYPE, kRow, 50), 1},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(ade_bgn_comp(cb(), cx.data(), 4096), E_DB_OK);
        gen(ADE_NO_PMDRAL, ADE_SMAIN);
        gen(c.id, ADE_SMAIN, {opnd(2, DB_CHA_TYPE, kRow, 40), c.right});
        finish();
        EXPECT_EQ(run(), E_DB_OK) << c.id;
        EXPECT_EQ(excb->excb_value, c.value) << c.id;
    }
}

TEST_F(ExecutorTest, UnknownIdsAndSegments)
{
    gen(ADE_NOT, ADE_SMAIN);
    finish();
    const int16_t bad = -5;
    // The instruction's code is overwritten after finish, so the bad id meets the executor and not
    // the compiler. The first instruction starts at byte 64, the same place a resumed run reports
    // as its continuation.
    std::memcpy(cx.data() + 64 + 4, &bad, 2);
    EXPECT_EQ(run(), E_DB_ERROR);
    EXPECT_EQ(code_of(), 0x22010);
    // An unknown segment number is refused with a code of its own, different from that of an
    // unknown instruction.
    EXPECT_EQ(run(7), E_DB_ERROR);
    EXPECT_EQ(code_of(), 0x25500);
}

// One inline integer instance with the same operand length throughout. For an instance of one
// argument b is not passed, and for one of none neither a nor b is.
struct Arithmetic {
    int16_t id;
    int32_t length;   // of every operand
    int32_t a;
    int32_t b;
    int32_t expected;
};

TEST_F(ExecutorTest, InlineIntegerInstances)
{
    // The edge cases are the ones to keep: -7 / 2 truncates towards zero to -3, the remainder of
    // INT32_MIN by -1 is 0 although the matching quotient would overflow, and the remainder by 0
    // is 0 with an E_DB_OK status.
    const Arithmetic cases[] = {
        {50, 4, 7, 5, 12}, {57, 2, 7, 5, 2}, {60, 1, 7, 5, 35}, {67, 4, -7, 2, -3},
        {169, 4, 7, 5, 2}, {169, 4, INT32_MIN, -1, 0}, {169, 4, 7, 0, 0}, {112, 2, -7, 0, 7}, {79, 1, 7, 0, -7},
        {76, 4, 7, 0, 7}, {595, 4, 7, 0, 8}, {595, 4, 7, 1, 0}, {202, 4, 0, 0, 0},
    };
    for (const Arithmetic &c : cases) {
        ASSERT_EQ(ade_bgn_comp(cb(), cx.data(), 4096), E_DB_OK);
        const ADE_CX_OPERAND r = opnd(c.length, DB_INT_TYPE, kResult, 0);
        const ADE_CX_OPERAND a = opnd(c.length, DB_INT_TYPE, kRow, 64);
        const ADE_CX_OPERAND b = opnd(c.length, DB_INT_TYPE, kRow, 68);
        // Copying the first bytes of a 32-bit integer gives the shorter value only on a
        // little-endian machine: -7 in two bytes is F9 FF.
        std::memcpy(row.data() + 64, &c.a, c.length);
        std::memcpy(row.data() + 68, &c.b, c.length);
        const ADI_FI_ENTRY *fi;
        ASSERT_EQ(adi_fidesc(cb(), c.id, &fi), E_DB_OK);
        std::vector<ADE_CX_OPERAND> ops{r, a, b};
        // Cuts the list down to the result and as many arguments as the instance declares, so an
        // instance of one argument is generated with r and a alone.
        ops.resize(static_cast<size_t>(fi->adi_numargs + 1));
        gen(c.id, ADE_SMAIN, ops);
        finish();
        EXPECT_EQ(run(), E_DB_OK) << c.id;
        int32_t got = 0;
        std::memcpy(&got, result.data(), c.length);
        // Fewer than four bytes were copied into a zeroed integer, so the sign has to be restored:
        // a one-byte -7 arrives as 249 and the cast makes it -7 again.
        got = c.length == 1 ? static_cast<int8_t>(got) : c.length == 2 ? static_cast<int16_t>(got) : got;
        EXPECT_EQ(got, c.expected) << c.id;
    }
    // Negation of the most negative value signals integer overflow.
    ASSERT_EQ(ade_bgn_comp(cb(), cx.data(), 4096), E_DB_OK);
    // -32768 has no positive counterpart in two bytes, where the largest value is 32767.
    put(row, 64, int16_t{INT16_MIN});
    gen(79, ADE_SMAIN, {opnd(2, DB_INT_TYPE, kResult, 0), opnd(2, DB_INT_TYPE, kRow, 64)});
    finish();
    EXPECT_EQ(run(), E_DB_OK);
    EXPECT_EQ(signalled, EXINTOVF);
}

TEST_F(ExecutorTest, InlineFloatAndMixedInstances)
{
    put(row, 64, 6.0);
    put(row, 72, 1.5f);
    put(row, 80, int32_t{4});
    const ADE_CX_OPERAND f8 = opnd(8, DB_FLT_TYPE, kRow, 64);
    const ADE_CX_OPERAND f4 = opnd(4, DB_FLT_TYPE, kRow, 72);
    const ADE_CX_OPERAND i4 = opnd(4, DB_INT_TYPE, kRow, 80);
    struct {
        int16_t id;
        ADE_CX_OPERAND a;
        ADE_CX_OPERAND b;
        double expected;
    } results[] = {
        {49, f8, f4, 7.5}, {56, f8, f4, 4.5}, {59, f4, f4, 2.25}, {66, f8, f4, 4.0},
        {410, f8, i4, 24.0}, {412, f8, i4, 1.5}, {411, i4, f8, 24.0}, {413, i4, f4, 4.0 / 1.5},
        {73, f8, f4, std::pow(6.0, 1.5)},
    };
    for (const auto &c : results) {
        ASSERT_EQ(ade_bgn_comp(cb(), cx.data(), 4096), E_DB_OK);
        gen(c.id, ADE_SMAIN, {opnd(8, DB_FLT_TYPE, kResult, 0), c.a, c.b});
        finish();
        EXPECT_EQ(run(), E_DB_OK) << c.id;
        EXPECT_DOUBLE_EQ(get<double>(result, 0), c.expected) << c.id;
    }
    struct {
        int16_t id;
        ADE_CX_OPERAND a;
        ADE_CX_OPERAND b;
        // Traced with the row's values: 43 asks whether 1.5 is less than 6.0 and holds, while 44
        // asks whether 6.0 is less than 4 and does not. Given the integer 4 on both sides, 38
        // holds and 46 does not.
        int32_t value;
    } comparisons[] = {
        {3, f8, f8, 1}, {43, f4, f8, 1}, {44, f8, i4, 0}, {36, f8, i4, 1}, {13, i4, f8, 1},
        {38, i4, i4, 1}, {46, i4, i4, 0},
    };
    for (const auto &c : comparisons) {
        ASSERT_EQ(ade_bgn_comp(cb(), cx.data(), 4096), E_DB_OK);
        gen(c.id, ADE_SMAIN, {c.a, c.b});
        finish();
        EXPECT_EQ(run(), E_DB_OK) << c.id;
        EXPECT_EQ(excb->excb_value, c.value) << c.id;
    }
}

// A null test must look at the null byte itself. If it followed the usual rule for null arguments,
// its answer would be the unknown -1 and not 1 or 0.
TEST_F(ExecutorTest, NullTestsAndClasses)
{
    struct {
        int16_t id;
        ADE_CX_OPERAND a;
        int32_t value;
    } cases[] = {
        {380, kNullable, 1}, {380, kA, 0}, {388, kNullable, 0}, {388, kA, 1},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(ade_bgn_comp(cb(), cx.data(), 4096), E_DB_OK);
        const ADI_FI_ENTRY *fi;
        ASSERT_EQ(adi_fidesc(cb(), c.id, &fi), E_DB_OK);
        ASSERT_EQ(adf_base_id(fi->adi_dt[0]), DB_INT_TYPE) << c.id;
        gen(c.id, ADE_SMAIN, {c.a});
        finish();
        EXPECT_EQ(run(), E_DB_OK);
        EXPECT_EQ(excb->excb_value, c.value) << c.id;
    }
    // A null argument sets a nullable result null; a non-nullable one fails.
    ASSERT_EQ(ade_bgn_comp(cb(), cx.data(), 4096), E_DB_OK);
    gen(50, ADE_SMAIN, {opnd(5, -DB_INT_TYPE, kResult, 0), kA, kNullable});
    finish();
    EXPECT_EQ(run(), E_DB_OK);
    // Byte 4 is the null byte behind the four bytes of the result.
    EXPECT_EQ(result[4], 1);
    ASSERT_EQ(ade_bgn_comp(cb(), cx.data(), 4096), E_DB_OK);
    gen(50, ADE_SMAIN, {kA /* result in the row */, kA, kNullable});
    finish();
    EXPECT_EQ(run(), E_DB_ERROR);
    EXPECT_EQ(code_of(), 0x21012);
}

// Packed decimals from text and back.
std::vector<unsigned char> packed(const char *text, int p, int s)
{
    // A packed decimal holds two digits to a byte plus a half-byte for the sign: 15 digits take 8
    // bytes and 16 take 9, which is p / 2 + 1. The operand lengths in check use the same formula.
    std::vector<unsigned char> bytes(static_cast<size_t>(p / 2 + 1));
    CVapk(text, '.', p, s, bytes.data());
    return bytes;
}

std::string unpacked(const unsigned char *bytes, int p, int s)
{
    char text[64];
    int32_t length = 0;
    CVpka(bytes, p, s, '.', 40, s, 1, text, &length);
    // The string is built up to the terminating zero that CVpka must leave in text; length is not
    // consulted.
    return text;
}

// One decimal instance with its values as text. The p and s members are the precision and scale of
// a, b and the result; expected must show all sr fraction digits, and exception is 0 where nothing
// may be signalled.
struct DecimalCase {
    int16_t id;
    const char *a;
    int pa, sa;
    const char *b;
    int pb, sb;
    int pr, sr;
    const char *expected;
    int32_t exception;
};

#include "decimal_cases.inc"

class DecimalInstances : public ExecutorTest {
protected:
    // Compiles and runs one case. Precision and scale travel in the operand's precision word,
    // because the byte length alone cannot give them: 14 and 15 digits both take 8 bytes.
    void check(const DecimalCase &c)
    {
        ASSERT_EQ(ade_bgn_comp(cb(), cx.data(), 4096), E_DB_OK);
        const auto a = packed(c.a, c.pa, c.sa);
        const auto b = packed(c.b, c.pb, c.sb);
        std::memcpy(row.data() + 64, a.data(), a.size());
        std::memcpy(row.data() + 96, b.data(), b.size());
        gen(c.id, ADE_SMAIN,
            {opnd(c.pr / 2 + 1, DB_DEC_TYPE, kResult, 0, DB_PREC_WORD(c.pr, c.sr)),
             opnd(c.pa / 2 + 1, DB_DEC_TYPE, kRow, 64, DB_PREC_WORD(c.pa, c.sa)),
             opnd(c.pb / 2 + 1, DB_DEC_TYPE, kRow, 96, DB_PREC_WORD(c.pb, c.sb))});
        finish();
        EXPECT_EQ(run(), E_DB_OK) << c.id;
        EXPECT_EQ(signalled, c.exception) << c.id << " " << c.a << " " << c.b;
        EXPECT_EQ(unpacked(result.data(), c.pr, c.sr), c.expected) << c.id << " " << c.a << " " << c.b;
    }
};

TEST_F(DecimalInstances, AgainstPythonsDecimal)
{
    for (const DecimalCase &c : kDecimalCases)
        check(c);
}

TEST_F(DecimalInstances, InlineDecimalInstances)
{
    // The scale of the result decides the text: 12345.67 * 2.00 at scale 4 is 24691.3400, and 1 /
    // 3 at scale 16 is cut after sixteen digits. 999 + 1 needs four digits where three are
    // allowed, so it signals overflow and stores 0; division by zero also stores a zero.
    const DecimalCase cases[] = {
        {518, "12345.67", 15, 2, "0.33", 15, 2, 16, 2, "12346.00", 0},
        {519, "1.00", 15, 2, "2.50", 15, 2, 16, 2, "-1.50", 0},
        {520, "12345.67", 15, 2, "2.00", 15, 2, 30, 4, "24691.3400", 0},
        {525, "1.00", 15, 2, "3.00", 15, 2, 31, 16, "0.3333333333333333", 0},
        {518, "999", 3, 0, "1", 3, 0, 3, 0, "0", EXDECOVF},
        {525, "1", 3, 0, "0", 3, 0, 31, 28, "0.0000000000000000000000000000", EXDECDIV},
    };
    for (const DecimalCase &c : cases)
        check(c);
    // Decimal times integer through a work value; decimal comparison.
    ASSERT_EQ(ade_bgn_comp(cb(), cx.data(), 4096), E_DB_OK);
    const auto a = packed("2.50", 5, 2);
    std::memcpy(row.data() + 64, a.data(), a.size());
    // 2.50 times kC, which is 3, gives 7.50. The comparison that follows reads this product from
    // the result buffer in the same run, so the two instructions must stay in this order.
    gen(524, ADE_SMAIN, {opnd(9, DB_DEC_TYPE, kResult, 0, DB_PREC_WORD(16, 2)),
                         opnd(3, DB_DEC_TYPE, kRow, 64, DB_PREC_WORD(5, 2)), kC});
    gen(513, ADE_SMAIN, {opnd(9, DB_DEC_TYPE, kResult, 0, DB_PREC_WORD(16, 2)),
                         opnd(3, DB_DEC_TYPE, kRow, 64, DB_PREC_WORD(5, 2))});
    finish();
    EXPECT_EQ(run(), E_DB_OK);
    EXPECT_EQ(unpacked(result.data(), 16, 2), "7.50");
    EXPECT_EQ(excb->excb_value, 1);
}

// ADE_MECOPY moves bytes, while ADE_DBDV and ADE_PNAME store where a value lies and how long it
// is. The stored pointers lead into the row, so they hold only while the row stays in place.
TEST_F(ExecutorTest, MovesAndDescriptors)
{
    gen(ADE_MECOPY, ADE_SMAIN, {opnd(8, DB_CHA_TYPE, kResult, 0), opnd(8, DB_CHA_TYPE, kRow, 0)});
    gen(ADE_DBDV, ADE_SMAIN, {opnd(16, DB_CHA_TYPE, kResult, 16), kB});
    gen(ADE_PNAME, ADE_SMAIN, {opnd(12, DB_CHA_TYPE, kResult, 32), kC});
    finish();
    EXPECT_EQ(run(), E_DB_OK);
    // The eight bytes copied are kA and kB, so the second integer of the copy is 2.
    EXPECT_EQ(get<int32_t>(result, 4), 2);
    const auto dv = get<DB_DATA_VALUE>(result, 16);
    EXPECT_EQ(dv.db_data, row.data() + 4);
    EXPECT_EQ(dv.db_length, 4);
    // The twelve bytes are an eight-byte address followed by the four-byte length, which is read
    // at offset 40.
    EXPECT_EQ(get<unsigned char *>(result, 32), row.data() + 8);
    EXPECT_EQ(get<int32_t>(result, 40), 4);

    ASSERT_EQ(ade_bgn_comp(cb(), cx.data(), 4096), E_DB_OK);
    // Eight bytes cannot hold the sixteen-byte descriptor, so the run fails and does not write
    // past the operand.
    gen(ADE_DBDV, ADE_SMAIN, {opnd(8, DB_CHA_TYPE, kResult, 16), kB});
    finish();
    EXPECT_EQ(run(), E_DB_ERROR);
    EXPECT_EQ(code_of(), 0x22005);
}

// ADE_COMPARE reports nulls apart from the order: 3 for a null on the left, 4 on the right and 5
// on both sides. ADE_BYCOMPARE sorts instead, with two nulls equal and a null above a value. In
// both the truth value is 1 only when excb_cmp is 0.
TEST_F(ExecutorTest, CompareStops)
{
    ADE_CX_OPERAND other_null = opnd(5, -DB_INT_TYPE, kRow, 24);
    // Byte 28 is the null byte of the five-byte operand at 24.
    row[28] = 1;
    struct {
        int16_t code;
        ADE_CX_OPERAND a;
        ADE_CX_OPERAND b;
        int32_t cmp;
        int32_t value;
    } cases[] = {
        {ADE_COMPARE, kA, kB, -1, 0}, {ADE_COMPARE, kC, kD, 0, 1}, {ADE_COMPARE, kB, kA, 1, 0},
        {ADE_COMPARE, kNullable, other_null, 5, 0}, {ADE_COMPARE, kNullable, kA, 3, 0},
        {ADE_COMPARE, kA, kNullable, 4, 0}, {ADE_BYCOMPARE, kNullable, other_null, 0, 1},
        {ADE_BYCOMPARE, kNullable, kA, 1, 0}, {ADE_BYCOMPARE, kA, kNullable, -1, 0},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(ade_bgn_comp(cb(), cx.data(), 4096), E_DB_OK);
        gen(c.code, ADE_SMAIN, {c.a, c.b});
        finish();
        EXPECT_EQ(run(), E_DB_OK);
        EXPECT_EQ(excb->excb_cmp, c.cmp) << c.code << " " << c.a.opr_offset;
        EXPECT_EQ(excb->excb_value, c.value);
    }
}

TEST_F(ExecutorTest, CompareStopsByType)
{
    std::memcpy(row.data() + 40, "ab  ", 4);
    std::memcpy(row.data() + 44, "ab", 2);
    std::memcpy(row.data() + 46, "ac", 2);
    // A two-byte count followed by the characters: "ab" fills bytes 48 to 51 and "abc" bytes 52 to
    // 56. The varchar and text cases read the same bytes, and the shorter value sorts first.
    put(row, 48, uint16_t{2});
    std::memcpy(row.data() + 50, "ab", 2);
    put(row, 52, uint16_t{3});
    std::memcpy(row.data() + 54, "abc", 3);
    put(row, 64, 2.5);
    put(row, 72, 2.5f);
    put(row, 80, 100.0);
    put(row, 88, 250.0);
    struct {
        const char *what;
        ADE_CX_OPERAND a;
        ADE_CX_OPERAND b;
        int32_t cmp;
    } cases[] = {
        {"char padded", opnd(4, DB_CHA_TYPE, kRow, 40), opnd(2, DB_CHA_TYPE, kRow, 44), 0},
        {"varchar", opnd(4, DB_VCH_TYPE, kRow, 48), opnd(5, DB_VCH_TYPE, kRow, 52), -1},
        {"text", opnd(4, DB_TXT_TYPE, kRow, 48), opnd(5, DB_TXT_TYPE, kRow, 52), -1},
        {"c", opnd(2, DB_CHR_TYPE, kRow, 46), opnd(2, DB_CHR_TYPE, kRow, 44), 1},
        {"float widths", opnd(8, DB_FLT_TYPE, kRow, 64), opnd(4, DB_FLT_TYPE, kRow, 72), 0},
        {"money", opnd(8, DB_MNY_TYPE, kRow, 80), opnd(8, DB_MNY_TYPE, kRow, 88), -1},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(ade_bgn_comp(cb(), cx.data(), 4096), E_DB_OK);
        gen(ADE_COMPARE, ADE_SMAIN, {c.a, c.b});
        finish();
        EXPECT_EQ(run(), E_DB_OK) << c.what << std::hex << code_of();
        EXPECT_EQ(excb->excb_cmp, c.cmp) << c.what;
    }
}

TEST_F(ExecutorTest, PatternEncodingAndPrintableForm)
{
    std::memcpy(row.data() + 40, "a*b?", 4);
    put(row, 64, int32_t{-42});
    // The encoding happens in place, which is why the check below reads the row and not the
    // result.
    gen(ADE_PMENCODE, ADE_SMAIN, {opnd(4, DB_CHA_TYPE, kRow, 40)});
    gen(ADE_TMCVT, ADE_SMAIN, {opnd(24, DB_CHA_TYPE, kResult, 0), opnd(4, DB_INT_TYPE, kRow, 64)});
    finish();
    std::memset(result.data(), ' ', 24);
    EXPECT_EQ(run(), E_DB_OK) << std::hex << code_of();
    // '*' becomes 0x01 and '?' becomes 0x02. The literal is split because a hex escape would
    // otherwise take the following b as another digit.
    EXPECT_EQ(std::string(reinterpret_cast<char *>(row.data()) + 40, 4), "a\x01" "b\x02");
    EXPECT_NE(std::string(reinterpret_cast<char *>(result.data()), 24).find("-42"), std::string::npos);
}

// Does the same as counted but returns a warning, to show that a warning does not end the run.
DB_STATUS warns(ADF_CB *, DB_DATA_VALUE *, DB_DATA_VALUE *, DB_DATA_VALUE *)
{
    ++calls;
    return E_DB_WARN;
}

TEST_F(ExecutorTest, RoutineCalls)
{
    // The real concat of two chars.
    std::memcpy(row.data() + 40, "abcd", 4);
    gen(266, ADE_SMAIN, {opnd(4, DB_CHA_TYPE, kResult, 0), opnd(2, DB_CHA_TYPE, kRow, 40),
                         opnd(2, DB_CHA_TYPE, kRow, 42)});
    finish();
    EXPECT_EQ(run(), E_DB_OK) << std::hex << code_of();
    EXPECT_EQ(std::string(reinterpret_cast<char *>(result.data()), 4), "abcd");

    // A warning is remembered and the run goes on; a missing routine names
    // its operator.
    TestTables tables(block.get());
    ADI_ROUTINE r{};
    r.dv3 = warns;
    // Installed only after the first run, which needs the real concat.
    tables.set_routine(266, r);
    ASSERT_EQ(ade_bgn_comp(cb(), cx.data(), 4096), E_DB_OK);
    gen(266, ADE_SMAIN, {opnd(4, DB_CHA_TYPE, kResult, 0), opnd(2, DB_CHA_TYPE, kRow, 40),
                         opnd(2, DB_CHA_TYPE, kRow, 42)});
    gen(266, ADE_SMAIN, {opnd(4, DB_CHA_TYPE, kResult, 0), opnd(2, DB_CHA_TYPE, kRow, 40),
                         opnd(2, DB_CHA_TYPE, kRow, 42)});
    finish();
    EXPECT_EQ(run(), E_DB_WARN);
    // Both instructions were called, so the first warning did not stop the second, and the run
    // still ended with E_DB_WARN.
    EXPECT_EQ(calls, 2);
    // The expression is not compiled again: the routine is looked up when the instruction runs, so
    // clearing the entry now is enough to make the next run fail.
    tables.set_routine(266, ADI_ROUTINE{});
    EXPECT_EQ(run(), E_DB_ERROR);
    EXPECT_EQ(code_of(), 0x28999);
}

TEST_F(ExecutorTest, RoutineCallsOfMoneyAndDates)
{
    // money + money: a routine of two arguments.
    put(row, 64, 10025.0);
    put(row, 72, 250.0);
    gen(51, ADE_SMAIN, {opnd(8, DB_MNY_TYPE, kResult, 0), opnd(8, DB_MNY_TYPE, kRow, 64),
                        opnd(8, DB_MNY_TYPE, kRow, 72)});
    finish();
    EXPECT_EQ(run(), E_DB_OK) << std::hex << code_of();
    EXPECT_EQ(get<double>(result, 0), 10275.0);

    // date = date: a comparison routine whose outcome becomes the truth value.
    const Value june = value_of(day(1998, 6, 15));
    const Value july = value_of(day(1998, 7, 15));
    struct {
        const Value &b;
        int32_t value;
    } cases[] = {{june, 1}, {july, 0}};
    std::memcpy(row.data() + 80, june.bytes.data(), AD_DN_LENGTH);
    for (const auto &c : cases) {
        // Only the right-hand date changes between the cases. The left one stays at 80, so a date
        // must fit in the 16 bytes between the two offsets.
        std::memcpy(row.data() + 96, c.b.bytes.data(), AD_DN_LENGTH);
        ASSERT_EQ(ade_bgn_comp(cb(), cx.data(), 4096), E_DB_OK);
        gen(2, ADE_SMAIN, {opnd(AD_DN_LENGTH, DB_DTE_TYPE, kRow, 80),
                           opnd(AD_DN_LENGTH, DB_DTE_TYPE, kRow, 96)});
        finish();
        EXPECT_EQ(run(), E_DB_OK) << std::hex << code_of();
        EXPECT_EQ(excb->excb_value, c.value);
    }
}

// Counts calls of the begin step. The three steps below form a plain integer sum kept in
// adf_agirtn[0].
int begun = 0;
DB_STATUS test_begin(ADF_CB *, ADF_AG_WORK *work)
{
    ++begun;
    work->adf_agcnt = 0;
    work->adf_agirtn[0] = 0;
    return E_DB_OK;
}
// Reads the four bytes without looking for a null, so the executor has to pass over null rows
// first. It also counts the row itself, and that count decides later whether the result is null.
DB_STATUS test_next(ADF_CB *, DB_DATA_VALUE *value, ADF_AG_WORK *work)
{
    int32_t v;
    std::memcpy(&v, value->db_data, 4);
    work->adf_agirtn[0] += v;
    ++work->adf_agcnt;
    return E_DB_OK;
}
DB_STATUS test_end(ADF_CB *, ADF_AG_WORK *work, DB_DATA_VALUE *result)
{
    std::memcpy(result->db_data, &work->adf_agirtn[0], 4);
    return E_DB_OK;
}

// One work area is carried through three runs: INIT begins the sum, MAIN adds the rows and FINIT
// stores the result. The null row is skipped and noted in excb_nullskip, so the sum is the 3 of kC
// alone.
TEST_F(ExecutorTest, AggregateThroughItsSegments)
{
    TestTables tables(block.get());
    ADI_FI_LKUP_ENTRY &sum = tables.lookup(109);
    sum.adi_agbgn.agbegin = test_begin;
    sum.adi_func.agnext = test_next;
    sum.adi_agend.agend = test_end;
    ADF_AG_WORK work{};
    // ADE_AGBGN and the end instructions receive only the work area and no instance id, so they
    // find their routines through this member.
    work.adf_agfi = 109;
    const int16_t kWork = 6;
    const ADE_CX_OPERAND w = opnd(sizeof work, DB_INT_TYPE, kWork, 0);
    gen(ADE_AGBGN, ADE_SINIT, {w});
    gen(109, ADE_SMAIN, {w, kNullable});
    gen(109, ADE_SMAIN, {w, kC});
    gen(ADE_NAGEND, ADE_SFINIT, {opnd(5, -DB_INT_TYPE, kResult, 0), w});
    finish();
    excb->excb_bases[kWork] = reinterpret_cast<char *>(&work);
    ASSERT_EQ(run(ADE_SINIT), E_DB_OK);
    excb->excb_bases[kWork] = reinterpret_cast<char *>(&work);
    ASSERT_EQ(run(ADE_SMAIN), E_DB_OK);
    EXPECT_EQ(excb->excb_nullskip, 1);
    ASSERT_EQ(run(ADE_SFINIT), E_DB_OK);
    EXPECT_EQ(begun, 1);
    EXPECT_EQ(get<int32_t>(result, 0), 3);
    EXPECT_EQ(result[4], 0);

    // Over no rows the result is null.
    work.adf_agcnt = 0;
    // Cleared first, so the 1 found afterwards must come from this run. The sum of 3 is still in
    // the work area, which shows that the row count alone makes the result null.
    result[4] = 0;
    ASSERT_EQ(run(ADE_SFINIT), E_DB_OK);
    EXPECT_EQ(result[4], 1);

    // A work area naming no instance.
    work.adf_agfi = -3;
    EXPECT_EQ(run(ADE_SINIT), E_DB_ERROR);
    EXPECT_EQ(code_of(), 0x22010);
    work.adf_agfi = 109;

    // ADE_AGEND ends the aggregate even over no rows.
    ASSERT_EQ(ade_bgn_comp(cb(), cx.data(), 4096), E_DB_OK);
    gen(ADE_AGEND, ADE_SFINIT, {opnd(4, DB_INT_TYPE, kResult, 8), w});
    finish();
    put(result, 8, int32_t{-1});
    // With a count of 0 and a sum of 5, ADE_AGEND still runs the end step and stores 5, where
    // ADE_NAGEND would have set a null.
    work.adf_agirtn[0] = 5;
    ASSERT_EQ(run(ADE_SFINIT), E_DB_OK);
    EXPECT_EQ(get<int32_t>(result, 8), 5);

    // Over no rows into a result that cannot be null.
    ASSERT_EQ(ade_bgn_comp(cb(), cx.data(), 4096), E_DB_OK);
    gen(ADE_NAGEND, ADE_SFINIT, {opnd(4, DB_INT_TYPE, kResult, 8), w});
    finish();
    // The count is still 0 from above, so the result ought to be null, but this operand has no
    // null byte and the run fails with the same code as a null argument does.
    EXPECT_EQ(run(ADE_SFINIT), E_DB_ERROR);
    EXPECT_EQ(code_of(), 0x21012);
}

// Unlike the sum above, a count ended by ADE_NAGEND over no rows is 0 and not null.
TEST_F(ExecutorTest, CountOverNoRowsIsZero)
{
    ADF_AG_WORK work{};
    work.adf_agfi = 93;   // count (int), the facility's own steps
    const int16_t kWork = 6;
    const ADE_CX_OPERAND w = opnd(sizeof work, DB_INT_TYPE, kWork, 0);
    gen(ADE_AGBGN, ADE_SINIT, {w});
    gen(93, ADE_SMAIN, {w, kNullable});
    gen(ADE_NAGEND, ADE_SFINIT, {opnd(5, -DB_INT_TYPE, kResult, 0), w});
    finish();
    put(result, 0, int32_t{-1});
    // The result starts as a null -1, so the run has to write both the value and the null byte.
    result[4] = 1;
    excb->excb_bases[kWork] = reinterpret_cast<char *>(&work);
    // MAIN is left out here, which is how the test gives the aggregate no rows.
    for (const int32_t segment : {ADE_SINIT, ADE_SFINIT})
        ASSERT_EQ(run(segment), E_DB_OK) << std::hex << code_of();
    EXPECT_EQ(get<int32_t>(result, 0), 0);
    EXPECT_EQ(result[4], 0);
    // A null row is passed over and the count stays 0.
    for (const int32_t segment : {ADE_SINIT, ADE_SMAIN, ADE_SFINIT})
        ASSERT_EQ(run(segment), E_DB_OK) << std::hex << code_of();
    EXPECT_EQ(get<int32_t>(result, 0), 0);
}

DB_STATUS mapped_status = 0;
// The handler receives only the exception's arguments, so the session is handed over here and must
// be set before EXguard is entered.
ADF_CB *mapping_session = nullptr;
int32_t map_and_leave(EX_ARGS *args)
{
    // The unwinding pass is handed on. The exception itself is turned into a session error by
    // adx_handler, and EX_DECLARE then leaves the guarded call, so EXguard returns the exception's
    // number.
    if (args->exarg_num == EX_UNWIND)
        return EX_RESIGNAL;
    mapped_status = adx_handler(mapping_session, args);
    return EX_DECLARE;
}

// Calls the executor directly under a handler of the test's own and not through run, so the
// block's expression, segment and bases are filled in by hand.
TEST_F(ExecutorTest, DivideByZeroBecomesAnErrorInErrorMode)
{
    gen(67, ADE_SMAIN, {opnd(4, DB_INT_TYPE, kResult, 0), kA, opnd(4, DB_INT_TYPE, kRow, 24)});
    finish();
    excb->excb_cx = cx.data();
    excb->excb_seg = ADE_SMAIN;
    excb->excb_bases[0] = reinterpret_cast<char *>(cx.data());
    excb->excb_bases[kRow] = reinterpret_cast<char *>(row.data());
    excb->excb_bases[kResult] = reinterpret_cast<char *>(result.data());
    s.cb.adf_exmathopt = ADX_ERR_MATHEX;
    mapping_session = cb();
    const int32_t number = EXguard(map_and_leave, [&] { ade_execute_cx(cb(), excb); });
    EXPECT_EQ(number, EXINTDIV);
    EXPECT_EQ(code_of(), 0x21120);
}

// Under SQL no pattern switch is compiled in, and the char comparison still pads the shorter
// value: "ab" equals "ab" with two blanks.
TEST_F(ExecutorTest, NoPatternCodesUnderSql)
{
    s.cb.adf_qlang = DB_SQL;
    std::memcpy(row.data() + 40, "ab", 2);
    std::memcpy(row.data() + 44, "ab  ", 4);
    gen(234, ADE_SMAIN, {opnd(2, DB_CHA_TYPE, kRow, 40), opnd(4, DB_CHA_TYPE, kRow, 44)});
    finish();
    EXPECT_EQ(run(), E_DB_OK) << std::hex << code_of();
    EXPECT_EQ(excb->excb_value, 1);
}

TEST_F(ExecutorTest, TemporariesAndTheirSpace)
{
    // A char temporary of the fixed length 10 in base 7, and a varchar one
    // whose length follows the first argument (rule 1) in base 8.
    gen(ADE_CALCLEN, ADE_SVIRGIN, {opnd(10, ADI_FIXED, 7, 0), opnd(10, DB_CHA_TYPE, 7, 0)});
    gen(ADE_CALCLEN, ADE_SVIRGIN,
        {opnd(0, 1, 8, 0), opnd(12, DB_VCH_TYPE, 8, 0), opnd(-1, DB_CHA_TYPE, 7, 0)});
    finish();
    int32_t bytes = 0;
    char *bases[9] = {};
    // Works out the space before anything is laid out. The test then runs the VIRGIN segment and
    // checks that the forecast equals what was really used.
    ASSERT_EQ(ade_vlt_space(cb(), cx.data(), 0, bases, &bytes), E_DB_OK) << std::hex << code_of();
    ASSERT_EQ(run(ADE_SVIRGIN), E_DB_OK) << std::hex << code_of();
    char *first = excb->excb_bases[7];
    char *second = excb->excb_bases[8];
    // A two-byte count stands before the characters, and the base of the char temporary points
    // past it. The varchar's base points at its own count, which is why the count is read at
    // second itself.
    EXPECT_EQ(first, reinterpret_cast<char *>(vlt.data()) + 2);
    EXPECT_EQ(get<int16_t>(vlt, 0), 10);
    EXPECT_EQ((second - reinterpret_cast<char *>(vlt.data())) % 4, 0);
    // The end of the second temporary: its offset plus count and characters, rounded up to a
    // multiple of 4. With an offset of 12 and a count of 10 this is 12 + 12 = 24.
    const int32_t used = static_cast<int32_t>(second - reinterpret_cast<char *>(vlt.data())) +
                         ((get<int16_t>(vlt, second - reinterpret_cast<char *>(vlt.data())) + 2 + 3) & ~3);
    EXPECT_EQ(bytes, used);
}

// The static position survives between calls and returns to 0 only with the last piece, so the
// value must be drained completely before a new one is begun. With room for 4 bytes the pieces are
// 4, 4 and 2.
DB_STATUS long_value(ADF_CB *cb, DB_DATA_VALUE *, DB_DATA_VALUE *result)
{
    // Writes "abcdefghij" into the result in pieces as room allows.
    static int written = 0;
    const char *text = "abcdefghij";
    const int room = result->db_length;
    const int n = 10 - written < room ? 10 - written : room;
    std::memcpy(result->db_data, text + written, n);
    written += n;
    // The length goes in as the room and comes back as the bytes written, and excb_size then
    // reports it to the caller.
    result->db_length = n;
    if (written < 10)
        return adu_error(cb, E_AD0002_INCOMPLETE, 0);
    written = 0;
    return E_DB_OK;
}

TEST_F(ExecutorTest, OutputAreaAndResume)
{
    excb->excb_limited_base = kOutput;
    // On entry this is the room in the output area and after the run the bytes used, so it has to
    // be set again before each run.
    excb->excb_size = 12;
    // Offset -1 places the value behind the output before it: the first integer lands at 0 and the
    // second at 4.
    gen(ADE_MECOPY, ADE_SMAIN, {opnd(4, DB_INT_TYPE, kOutput, -1), kA});
    gen(ADE_MECOPY, ADE_SMAIN, {opnd(4, DB_INT_TYPE, kOutput, -1), kB});
    finish();
    EXPECT_EQ(run(), E_DB_OK);
    EXPECT_EQ(excb->excb_size, 8);
    EXPECT_EQ(get<int32_t>(output, 0), 1);
    EXPECT_EQ(get<int32_t>(output, 4), 2);
    // The first integer takes 4 of the 6 bytes, and the 2 that remain cannot hold the second.
    excb->excb_size = 6;
    EXPECT_EQ(run(), E_DB_ERROR);
    EXPECT_EQ(code_of(), 0x22005);

    // An instance writing a long value into a -2 output, in pieces.
    TestTables tables(block.get());
    ADI_ROUTINE r{};
    r.dv2 = long_value;
    tables.set_routine(266, r);
    // The concat is declared with one argument for this test, which matches the two-value routine
    // installed above.
    tables.instance(266).adi_numargs = 1;
    ASSERT_EQ(ade_bgn_comp(cb(), cx.data(), 4096), E_DB_OK);
    gen(266, ADE_SMAIN, {opnd(-2, DB_CHA_TYPE, kOutput, 0), opnd(2, DB_CHA_TYPE, kRow, 40)});
    finish();
    excb->excb_size = 4;
    excb->excb_continuation = 0;
    EXPECT_EQ(run(), E_DB_INFO);
    // The place of the unfinished instruction. The next run starts from it, so the caller leaves
    // it as it is and renews only the size; the last run sets it back to 0.
    EXPECT_EQ(excb->excb_continuation, 64);
    EXPECT_EQ(excb->excb_size, 4);
    std::string text(reinterpret_cast<char *>(output.data()), 4);
    excb->excb_size = 4;
    EXPECT_EQ(run(), E_DB_INFO);
    text.append(reinterpret_cast<char *>(output.data()), 4);
    excb->excb_size = 4;
    EXPECT_EQ(run(), E_DB_OK);
    EXPECT_EQ(excb->excb_continuation, 0);
    EXPECT_EQ(excb->excb_size, 2);
    text.append(reinterpret_cast<char *>(output.data()), 2);
    EXPECT_EQ(text, "abcdefghij");
}

TEST_F(ExecutorTest, CountStarInlineAndFound)
{
    ADF_AG_WORK work{};
    const ADE_CX_OPERAND w = opnd(sizeof work, DB_INT_TYPE, 6, 0);
    // Put in front so that the count is not the first instruction and has to be searched for.
    gen(ADE_NOT, ADE_SMAIN);
    gen(396, ADE_SMAIN, {w});
    finish();
    excb->excb_bases[6] = reinterpret_cast<char *>(&work);
    ASSERT_EQ(run(), E_DB_OK);
    EXPECT_EQ(work.adf_agcnt, 1);
    void *address = nullptr;
    int32_t count = 0;
    // The address is worked out from the block's bases, so base 6 must still point at the work
    // area. The 2 it gives matches the two instructions compiled.
    ade_countstar_loc(cb(), excb, &address, &count);
    EXPECT_EQ(address, &work);
    EXPECT_EQ(count, 2);
}

}  // namespace
