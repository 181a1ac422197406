// The second engine: instruction format and sizes, the special codes it
// compiles and runs, null handling over descriptors, the same results as the
// first engine over the same values, one CX over many descriptor arrays,
// jumps, malformed blocks, count(*), headers from a template, long values
// over resumed runs, and its dumps.
#include <portlayer/cv.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ade.h"
#include "adf_routines.h"
#include "cx_fixture.h"
#include "golden_text.h"
#include "tests/long_value_service.h"

namespace {

// Serves both as the code of the compiled instruction and as the adf_agfi of the work area that
// instruction counts in.
constexpr int16_t kCountStar = 396;

// An operand of the second engine: its base field is the descriptor index.
ADE_CX_OPERAND slot(int16_t index, DB_DT_ID type, int32_t length, int16_t prec = 0)
{
    // The offset stays 0 because the index alone picks the descriptor. A nullable operand is given
    // as the negative type with a length that includes the null byte, so a nullable 4-byte integer
    // is slot(i, -DB_INT_TYPE, 5).
    return {length, type, index, 0, prec, 0};
}

// The CX fixture's block compiled and run by the second engine.
class SecondEngineTest : public CxTest {
protected:
    // A fresh CX being compiled.
    void reset()
    {
        // Zeroing the whole block drops the instructions of an earlier round, so a loop can
        // compile one CX after another and expect the used bytes to start again from the header.
        cx.assign(1024, 0);
        ASSERT_EQ(afc_bgn_comp(cb(), cx.data(), static_cast<int32_t>(cx.size())), E_DB_OK);
    }

    // Returns the status unasserted, for the cases that expect a refusal; accept() is the form for
    // instructions that must compile.
    DB_STATUS gen_second(int16_t code, int32_t segment, std::vector<ADE_CX_OPERAND> ops = {})
    {
        // The operands are this function's own copy, so whatever afc_instr_gen writes back into
        // them is lost. A test that needs the written-back offset calls afc_instr_gen itself.
        return afc_instr_gen(cb(), cx.data(), code, segment, static_cast<int32_t>(ops.size()),
                             ops.data(), nullptr);
    }
    void accept(int16_t code, int32_t segment, std::vector<ADE_CX_OPERAND> ops = {})
    {
        // A failed ASSERT leaves just this helper, not the test that called it, so a test goes on
        // after a refused instruction and may report further failures that follow from the first.
        ASSERT_EQ(gen_second(code, segment, std::move(ops)), E_DB_OK)
            << "code " << code << " error 0x" << std::hex << code_of();
    }
    void finish()
    {
        int32_t used = 0;
        ASSERT_EQ(afc_end_comp(cb(), cx.data(), &used), E_DB_OK);
    }
    // Patches the compiled block directly, past the checks of the compiler; this is how a run is
    // made to meet a code that compiling would refuse.
    void put16(int32_t offset, int16_t v) { std::memcpy(cx.data() + offset, &v, 2); }

    // Runs a segment of the CX over the descriptors of `values`.
    DB_STATUS run(std::vector<Value> &values, int32_t segment = ADE_SMAIN)
    {
        // The descriptors are kept in the fixture rather than in a local because tests look at
        // them after the run, to see that they are unchanged or to compute distances from the
        // array. They are rebuilt on each call, so a changed Value is picked up by the next run.
        descriptors.clear();
        for (Value &v : values)
            descriptors.push_back(v.dv);
        return run_over(descriptors.data(), segment);
    }
    DB_STATUS run_over(DB_DATA_VALUE *array, int32_t segment = ADE_SMAIN)
    {
        // Sets everything a run needs except excb_continuation, which is left as the previous run
        // wrote it. Resumed runs depend on that: clearing it here would start the redeem over each
        // time.
        excb->excb_cx = cx.data();
        excb->excb_seg = segment;
        excb->excb_nbases = AFC_DVBASE;
        // -1 means no output base; another value makes the second engine refuse the run, as
        // OnlyRunsWithoutAnOutputBase shows with 3.
        excb->excb_limited_base = -1;
        excb->excb_bases[0] = reinterpret_cast<char *>(cx.data());
        // The array takes one base slot as a whole; an operand's index then counts descriptors
        // within it.
        excb->excb_bases[AFC_DVBASE] = reinterpret_cast<char *>(array);
        return capture_signal([&] { return afc_execute_cx(cb(), excb); }).status;
    }

    std::vector<DB_DATA_VALUE> descriptors;
};

TEST_F(SecondEngineTest, InstructionsTakeFourBytesAndTwoPerOperand)
{
    accept(ADE_AND, ADE_SMAIN);
    // The header ends at 64. ADE_AND has no operands and takes 4 bytes, giving 68; ADE_MECOPY
    // takes 4 + 2 * 2 = 8, giving 76.
    EXPECT_EQ(at(ADE_HDR_USED), 68);
    accept(ADE_MECOPY, ADE_SMAIN, {slot(0, DB_INT_TYPE, 4), slot(1, DB_INT_TYPE, 4)});
    EXPECT_EQ(at(ADE_HDR_USED), 76);
    // A nullable result and one nullable argument: the null-handling
    // instruction holds the two indexes, 8 bytes, then the instance's 10.
    accept(50, ADE_SMAIN, {slot(2, -DB_INT_TYPE, 5), slot(3, -DB_INT_TYPE, 5), slot(4, DB_INT_TYPE, 4)});
    EXPECT_EQ(at(ADE_HDR_USED), 94);
    // An instruction is its code, its operand count, then one 16-bit index per operand. The
    // null-handling one at 76 therefore reads code, 2, index 2 (the result), index 3 (the nullable
    // argument), and the instance follows at 84 with its three indexes at 88, 90 and 92.
    EXPECT_EQ(at16(76), ADE_1CXI_SET_SKIP);
    EXPECT_EQ(at16(78), 2);
    EXPECT_EQ(at16(80), 2);
    EXPECT_EQ(at16(82), 3);
    EXPECT_EQ(at16(84), 50);
    EXPECT_EQ(at16(86), 3);
    EXPECT_EQ(at16(92), 4);
    EXPECT_EQ(at(ADE_HDR_MAIN_FIRST), 64);
    EXPECT_EQ(at(ADE_HDR_MAIN_LAST), 84);
    // Four instructions from three accept() calls, since the inserted null-handling instruction is
    // counted like the others.
    EXPECT_EQ(at16(ADE_HDR_MAIN_COUNT), 4);
    EXPECT_EQ(at16(ADE_HDR_HIGH_BASE), 4);
    int32_t halves[3] = {};
    ASSERT_EQ(afc_cxinfo(cb(), cx.data(), ADE_12REQ_HALF_SIZES, halves), E_DB_OK);
    // Sizes are in 16-bit halves, with the main segment at index 1: AND 2, MECOPY 4, null handling
    // 4, instance 5. That is 15 halves, or 30 bytes, which is 94 less the 64 of the header.
    EXPECT_EQ(halves[1], 2 + 4 + 4 + 5);
    int32_t used = 0;
    ASSERT_EQ(afc_cxinfo(cb(), cx.data(), ADE_02REQ_BYTES_USED, &used), E_DB_OK);
    EXPECT_EQ(used, 94);
}

TEST_F(SecondEngineTest, SpaceEstimateIsExact)
{
    int32_t size = 0;
    ASSERT_EQ(afc_cx_space(cb(), 3, 1, 0, 0, &size), E_DB_OK);
    // The figures fit 64 for the header, 7 for each unit of the first count, 2 for each of the
    // second, 19 for each of the third, and the last argument added as it is: 64 + 3 * 7 + 1 * 2 =
    // 87.
    EXPECT_EQ(size, 87);
    ASSERT_EQ(afc_cx_space(cb(), 2, 5, 1, 8, &size), E_DB_OK);
    EXPECT_EQ(size, 64 + 14 + 10 + 19 + 8);
}

TEST_F(SecondEngineTest, EndingKeepsATrailingAnd)
{
    accept(6, ADE_SMAIN, {slot(0, DB_INT_TYPE, 4), slot(1, DB_INT_TYPE, 4)});
    accept(ADE_AND, ADE_SMAIN);
    int32_t used = 0;
    ASSERT_EQ(afc_end_comp(cb(), cx.data(), &used), E_DB_OK);
    // 64 + 8 for the comparison + 4 for the AND. Were the AND dropped at the end, this would be 72
    // and the last instruction would be the comparison.
    EXPECT_EQ(used, 76);
    EXPECT_EQ(at16(ADE_HDR_VERSION), ADE_CXVERSION);
    EXPECT_EQ(at16(ADE_HDR_MAIN_COUNT), 2);
    EXPECT_EQ(at16(at(ADE_HDR_MAIN_LAST)), ADE_AND);
}

// Every special code: what compiling it gives (with its operand count,
// and with one operand more), and what a run of it gives.
TEST_F(SecondEngineTest, SpecialCodesCompileAndRunByTheirRules)
{
    struct Row {
        int16_t code;
        int32_t operands;      // -1: refused
        // False means that the code has no step at run time, even where it compiles, as ADE_PNAME
        // does with two operands.
        bool runs;
    };
    const Row rows[] = {
        {ADE_AND, 0, true},         {ADE_OR, 0, true},           {ADE_NOT, 0, true},
        {ADE_MECOPY, 2, true},      {ADE_AGBGN, -1, false},      {ADE_AGEND, -1, false},
        {ADE_KEYBLD, -1, false},    {ADE_CALCLEN, -1, false},    {ADE_COMPARE, -1, false},
        {ADE_NAGEND, -1, false},    {ADE_PMDRAL, 0, false},      {ADE_NO_PMDRAL, 0, false},
        {ADE_PMFLIPFLOP, 0, false}, {ADE_PMENCODE, 1, true},     {ADE_BYCOMPARE, -1, false},
        {ADE_ESC_CHAR, 1, true},    {ADE_PNAME, 2, false},       {ADE_DBDV, 2, false},
        {ADE_TMCVT, 2, true},       {ADE_REDEEM, 3, true},       {ADE_ANDL, 1, true},
        {ADE_ORL, 1, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.code);
        reset();
        std::vector<ADE_CX_OPERAND> ops;
        // Refused codes still get two operands. One-character DB_CHA_TYPE slots satisfy the checks
        // of ADE_ESC_CHAR, and ADE_REDEEM needs ADE_LEN_LONG for its result, since a fixed length
        // there is refused with E_AD5504_BAD_RESULT_LEN.
        for (int16_t i = 0; i < (row.operands < 0 ? 2 : row.operands); ++i)
            ops.push_back(slot(i, DB_CHA_TYPE, i == 0 && row.code == ADE_REDEEM ? ADE_LEN_LONG : 1));
        const DB_STATUS st = gen_second(row.code, ADE_SMAIN, ops);
        if (row.operands < 0) {
            EXPECT_EQ(st, E_DB_ERROR);
            EXPECT_EQ(code_of(), E_AD2010_BAD_FI_ID);
            // A refused instruction must leave the used bytes at the bare header.
            EXPECT_EQ(at(ADE_HDR_USED), ADE_HEADER_SIZE);
        } else {
            EXPECT_EQ(st, E_DB_OK) << std::hex << code_of();
            EXPECT_EQ(at(ADE_HDR_USED), ADE_HEADER_SIZE + AFC_INSTR_SIZE(row.operands));
            // One operand beyond the accepted number; the count is what must be reported, whatever
            // the operand describes.
            ops.push_back(slot(5, DB_CHA_TYPE, 1));
            EXPECT_EQ(gen_second(row.code, ADE_SMAIN, ops), E_DB_ERROR);
            EXPECT_EQ(code_of(), E_AD5502_WRONG_NUM_OPRS);
        }
        // Codes that do run are exercised with real operands elsewhere: most of them in
        // SameResultsAsTheFirstEngine, ADE_REDEEM in the long value test, ADE_ANDL and ADE_ORL in
        // the jump tests.
        if (row.runs)
            continue;
        // A run of the code, put in place of a compiled ADE_NOT.
        reset();
        accept(ADE_NOT, ADE_SMAIN);
        finish();
        // Just the 2-byte code at offset 64 is replaced. The operand count stays 0 from the
        // ADE_NOT, so the empty descriptor array is enough and the error has to come from the code
        // itself.
        put16(ADE_HEADER_SIZE, row.code);
        std::vector<Value> none;
        EXPECT_EQ(run(none), E_DB_ERROR);
        EXPECT_EQ(code_of(), E_AD2010_BAD_FI_ID);
    }
}

TEST_F(SecondEngineTest, FurtherChecksOfSpecialCodes)
{
    // Each case has one thing wrong for its code: for instance 50 takes a result and two
    // arguments, so two operands are a wrong number, while three with a float result are the right
    // number with a wrong type.
    const struct {
        int16_t code;
        std::vector<ADE_CX_OPERAND> ops;
        int32_t error;
    } cases[] = {
        {ADE_ESC_CHAR, {slot(0, DB_CHR_TYPE, 1)}, E_AD5510_BAD_DTID_FOR_ESCAPE},
        {ADE_ESC_CHAR, {slot(0, DB_CHA_TYPE, 2)}, E_AD5511_BAD_DTLEN_FOR_ESCAPE},
        {ADE_REDEEM, {slot(0, DB_LVCH_TYPE, 40), slot(1, DB_LVCH_TYPE, 32), slot(2, DB_BYTE_TYPE, 8)},
         E_AD5504_BAD_RESULT_LEN},
        {ADE_PMENCODE, {slot(0, 99, 4)}, E_AD2004_BAD_DTID},
        {ADE_TMCVT, {slot(0, 99, 4), slot(1, 98, 4)}, E_AD2004_BAD_DTID},
        {50, {slot(0, DB_INT_TYPE, 4), slot(1, DB_INT_TYPE, 4)}, E_AD5502_WRONG_NUM_OPRS},
        {50, {slot(0, DB_FLT_TYPE, 8), slot(1, DB_INT_TYPE, 4), slot(2, DB_INT_TYPE, 4)},
         E_AD5503_BAD_DTID_FOR_FIID},
        {9999, {}, E_AD2010_BAD_FI_ID},
        {ADE_2CXI_SKIP, {}, E_AD2010_BAD_FI_ID},
        // An aggregate other than count(*) has no step in this engine.
        {90, {slot(0, DB_INT_TYPE, 4), slot(1, DB_CHR_TYPE, 4)}, E_AD2010_BAD_FI_ID},
    };
    accept(ADE_NOT, ADE_SMAIN);
    // The snapshot is taken with one instruction already in the block, so the comparison after
    // each refusal covers the header's counts and offsets as well as the instruction bytes.
    const std::vector<unsigned char> before = cx;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        std::vector<ADE_CX_OPERAND> ops = c.ops;
        EXPECT_EQ(gen_second(c.code, ADE_SMAIN, ops), E_DB_ERROR);
        EXPECT_EQ(code_of(), c.error);
        EXPECT_EQ(cx, before);
    }
    // Alignment is not checked.
    ADE_CX_OPERAND odd = slot(0, DB_INT_TYPE, 4);
    // An offset of 3 is no multiple of the integer's 4 bytes, yet the instruction is accepted.
    odd.opr_offset = 3;
    accept(6, ADE_SMAIN, {odd, odd});
}

TEST_F(SecondEngineTest, ASegmentsInstructionsLieTogether)
{
    accept(ADE_NOT, ADE_SMAIN);
    accept(ADE_NOT, ADE_SINIT);
    const std::vector<unsigned char> before = cx;
    // Once ADE_SINIT has been started, ADE_SMAIN cannot be taken up again: its instructions would
    // no longer be contiguous between the segment's first and last offsets.
    EXPECT_EQ(gen_second(ADE_NOT, ADE_SMAIN), E_DB_ERROR);
    EXPECT_EQ(code_of(), E_AD5501_SEG_DOES_NOT_MATCH);
    EXPECT_EQ(cx, before);
    // The refusal does not end the segment being compiled, which still takes instructions.
    accept(ADE_NOT, ADE_SINIT);
}

TEST_F(SecondEngineTest, UnknownInstanceAtRunTime)
{
    accept(6, ADE_SMAIN, {slot(0, DB_INT_TYPE, 4), slot(1, DB_INT_TYPE, 4)});
    finish();
    // One above the highest instance id is patched in after compiling, because the compiler
    // refuses an unknown id before it could reach a run.
    put16(ADE_HEADER_SIZE, static_cast<int16_t>(block->adf_hi_fi_id + 1));
    std::vector<Value> v{integer(1), integer(1)};
    EXPECT_EQ(run(v), E_DB_ERROR);
    EXPECT_EQ(code_of(), E_AD2010_BAD_FI_ID);
}

TEST_F(SecondEngineTest, OnlyRunsWithoutAnOutputBase)
{
    accept(ADE_NOT, ADE_SMAIN);
    finish();
    // A real array of one descriptor is supplied, so that the refusal cannot be put down to a
    // missing descriptor base. The block is filled by hand because run_over() would set
    // excb_limited_base to -1.
    std::vector<DB_DATA_VALUE> none(1);
    excb->excb_cx = cx.data();
    excb->excb_seg = ADE_SMAIN;
    excb->excb_limited_base = 3;
    excb->excb_bases[AFC_DVBASE] = reinterpret_cast<char *>(none.data());
    EXPECT_NE(afc_execute_cx(cb(), excb), E_DB_OK);
    EXPECT_EQ(code_of(), E_AD9999_INTERNAL_ERROR);
}

// The recorder's state is at namespace scope because a routine is installed as a plain function
// pointer and cannot carry state of its own.
int calls = 0;
DB_DATA_VALUE seen[3];
// Copies the descriptors it is handed and writes no data. The result comes last in the parameters
// but goes into seen[0], so that seen follows the operand order of the instruction.
DB_STATUS recorded(ADF_CB *, DB_DATA_VALUE *a, DB_DATA_VALUE *b, DB_DATA_VALUE *result)
{
    ++calls;
    seen[0] = *result;
    seen[1] = *a;
    seen[2] = *b;
    return E_DB_OK;
}

TEST_F(SecondEngineTest, ANullArgumentSetsTheResultNullAndSkipsTheInstance)
{
    // Instance 266 is given the recorder as its routine, so the test sees whether it was called
    // and with which descriptors, apart from what a real concatenation would do.
    TestTables tables(block.get());
    ADI_ROUTINE r{};
    r.dv3 = recorded;
    tables.set_routine(266, r);
    // Concatenation (class ADE_1CXI_SET_SKIP) of a nullable and a plain char.
    accept(266, ADE_SMAIN, {slot(0, -DB_CHA_TYPE, 5), slot(1, -DB_CHA_TYPE, 3), slot(2, DB_CHA_TYPE, 2)});
    finish();
    std::vector<Value> v{text_value(DB_CHA_TYPE, "....").nullable(false),
                         text_value(DB_CHA_TYPE, "ab").nullable(true), text_value(DB_CHA_TYPE, "cd")};
    calls = 0;
    // The null argument ends in status OK: skipping the instance is a normal outcome, with the
    // null byte of the result as its trace.
    ASSERT_EQ(run(v), E_DB_OK);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(v[0].last(), 1);

    // Makes the argument a value again. The result's null byte is still 1 from the first run, so
    // the 0 expected below shows that the null handling clears it as well as sets it.
    v[1].last() = 0;
    ASSERT_EQ(run(v), E_DB_OK) << std::hex << code_of();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(v[0].last(), 0);
    // The routine sees plain types: the negative type turned positive and the length without the
    // null byte, 5 to 4 for the result and 3 to 2 for the argument. The data address stays that of
    // the caller.
    EXPECT_EQ(seen[0].db_datatype, DB_CHA_TYPE);
    EXPECT_EQ(seen[0].db_length, 4);
    EXPECT_EQ(seen[0].db_data, v[0].dv.db_data);
    EXPECT_EQ(seen[1].db_datatype, DB_CHA_TYPE);
    EXPECT_EQ(seen[1].db_length, 2);
    EXPECT_EQ(seen[2].db_length, 2);
    // The caller's descriptors are read, never changed.
    EXPECT_EQ(descriptors[1].db_datatype, -DB_CHA_TYPE);
    EXPECT_EQ(descriptors[1].db_length, 3);
}

// The same instructions compiled for both engines over the same values: in
// the first engine each value lies in the row (base 2) at 32 bytes per
// value; in the second, descriptor k describes the row's k-th place (the
// descriptor array takes base slot 2).
class EnginesAgreeTest : public StartedFacility {};

// One value in the row. Its length includes the null byte when the type is negative, and its bytes
// must fit the 32 that each place has.
struct Place {
    DB_DT_ID type;
    int32_t length;
    std::vector<unsigned char> value;
    int16_t prec = 0;
};
// The places are indexes into Case::places in operand order, with the result first where the
// instruction has one: {50, {2, 0, 1}} adds places 0 and 1 into place 2.
struct Instruction {
    int16_t code;
    std::vector<int16_t> places;
};
struct Case {
    const char *name;
    std::vector<Place> places;
    std::vector<Instruction> instructions;
    // The excb_value expected after the run: 1 true, 0 false, -1 unknown.
    int32_t truth;
};

std::vector<unsigned char> packed(const char *number, int32_t precision, int32_t scale)
{
    // Two digits to a byte, with a half byte left for the sign: precision 5 takes 5 / 2 + 1 = 3
    // bytes.
    std::vector<unsigned char> p(static_cast<std::size_t>(precision / 2 + 1));
    // EXPECT rather than ASSERT, since gtest's fatal assertions need a function that returns void.
    EXPECT_EQ(CVapk(number, '.', precision, scale, p.data()), 0);
    return p;
}

struct Outcome {
    DB_STATUS status;
    int32_t truth;
    // The whole row as the run left it, so arguments and the gaps between places are compared too,
    // not just the results.
    std::vector<unsigned char> row;
};

// Compiles a case for one engine and runs it over a fresh row.
Outcome run_case(ADF_CB *cb, const Case &c, bool second)
{
    std::vector<char> cx(2048);
    // Both engines begin with the same call here; they part ways at the instructions, the ending
    // and the run.
    EXPECT_EQ(ade_bgn_comp(cb, cx.data(), static_cast<int32_t>(cx.size())), E_DB_OK);
    for (const Instruction &in : c.instructions) {
        std::vector<ADE_CX_OPERAND> ops;
        for (int16_t p : in.places) {
            const Place &place = c.places[static_cast<std::size_t>(p)];
            // Place 3 becomes descriptor index 3 for the second engine, and base kRow with offset
            // 96 for the first.
            ops.push_back(second ? slot(p, place.type, place.length, place.prec)
                                 : ADE_CX_OPERAND{place.length, place.type, kRow, 32 * p, place.prec, 0});
        }
        const int32_t count = static_cast<int32_t>(ops.size());
        int32_t bad = -1;
        EXPECT_EQ(second ? afc_instr_gen(cb, cx.data(), in.code, ADE_SMAIN, count, ops.data(), nullptr)
                         : ade_instr_gen(cb, cx.data(), in.code, ADE_SMAIN, count, ops.data(), nullptr, &bad),
                  E_DB_OK)
            << in.code;
    }
    int32_t used = 0;
    (second ? afc_end_comp : ade_end_comp)(cb, cx.data(), &used);
    // Sized once and not resized afterwards, because the descriptors built below point into it.
    // Bytes that no value covers stay 0 for both engines, which makes the final rows comparable.
    std::vector<unsigned char> row(32 * c.places.size());
    std::vector<DB_DATA_VALUE> dvs;
    for (std::size_t i = 0; i < c.places.size(); ++i) {
        const Place &p = c.places[i];
        std::copy(p.value.begin(), p.value.end(), row.begin() + 32 * i);
        dvs.push_back({row.data() + 32 * i, p.length, p.type, p.prec});
    }
    // The execution block ends in its array of bases, so the area is sized for slots up to kRow.
    // The vector zeroes it, and fields not set below start at 0.
    std::vector<char> area(ADE_SZ_EXCB(kRow));
    auto *excb = reinterpret_cast<ADE_EXCB *>(area.data());
    excb->excb_cx = cx.data();
    excb->excb_seg = ADE_SMAIN;
    excb->excb_limited_base = -1;
    excb->excb_bases[0] = cx.data();
    // The same slot holds the row itself for the first engine and the descriptors of the row's
    // places for the second.
    excb->excb_bases[kRow] = second ? reinterpret_cast<char *>(dvs.data()) : reinterpret_cast<char *>(row.data());
    const DB_STATUS st =
        capture_signal([&] { return (second ? afc_execute_cx : ade_execute_cx)(cb, excb); }).status;
    return {st, excb->excb_value, row};
}

TEST_F(EnginesAgreeTest, SameResultsAsTheFirstEngine)
{
    const auto i4 = [](int32_t v) { return Place{DB_INT_TYPE, 4, integer(v).bytes}; };
    const auto f8 = [](double v) { return Place{DB_FLT_TYPE, 8, number(DB_FLT_TYPE, v).bytes}; };
    const auto dec = [](const char *v) {
        return Place{DB_DEC_TYPE, 3, packed(v, 5, 2), DB_PREC_WORD(5, 2)};
    };
    // The fifth byte is the null byte: 1 marks null, and some_i4 differs from null_i4 in that byte
    // alone.
    const Place null_i4{-DB_INT_TYPE, 5, {0, 0, 0, 0, 1}};
    const Place some_i4{-DB_INT_TYPE, 5, {0, 0, 0, 0, 0}};
    const auto chars = [](DB_DT_ID type, const std::string &s) {
        return Place{type, static_cast<int32_t>(s.size()), text_value(type, s).bytes};
    };
    // In the first case 3 + 1 = 4 goes into place 2 and 4 > 5 is false, hence 0. In the true
    // disjunct case 1 = 1 holds, so the OR must pass over 1 = 2 and its AND; were they run, the
    // result would be 0. With a false disjunct, 1 = 2 is evaluated and the AND stops the run.
    const Case cases[] = {
        {"integer sum and comparison", {i4(3), i4(1), i4(0), i4(5)}, {{50, {2, 0, 1}}, {30, {2, 3}}}, 0},
        {"float product and comparison", {f8(2.5), f8(3.0), f8(0), f8(7.5)}, {{59, {2, 0, 1}}, {35, {2, 3}}}, 1},
        {"decimal sum and comparison", {dec("1.25"), dec("2.50"), dec("0"), dec("3.00")},
         {{518, {2, 0, 1}}, {513, {2, 3}}}, 1},
        {"char equal past trailing blanks", {chars(DB_CHA_TYPE, "ab"), chars(DB_CHA_TYPE, "ab  ")},
         {{234, {0, 1}}}, 1},
        {"c less", {chars(DB_CHR_TYPE, "abc"), chars(DB_CHR_TYPE, "abd")}, {{40, {0, 1}}}, 1},
        {"like with an escape", {chars(DB_CHA_TYPE, "\\"), chars(DB_CHA_TYPE, "a%b"), chars(DB_CHA_TYPE, "a\\%b")},
         {{ADE_ESC_CHAR, {0}}, {247, {1, 2}}}, 1},
        {"like without the escape", {chars(DB_CHA_TYPE, "a%b"), chars(DB_CHA_TYPE, "a\\%b")}, {{247, {0, 1}}}, 0},
        {"is null", {null_i4}, {{380, {0}}}, 1},
        {"is null of a value", {some_i4}, {{380, {0}}}, 0},
        {"copy then compare", {i4(0), i4(9)}, {{ADE_MECOPY, {0, 1}}, {6, {0, 1}}}, 1},
        {"not", {i4(1), i4(2)}, {{6, {0, 1}}, {ADE_NOT, {}}}, 1},
        {"a true disjunct passes over the other and its and", {i4(1), i4(2)},
         {{6, {0, 0}}, {ADE_OR, {}}, {6, {0, 1}}, {ADE_AND, {}}, {6, {0, 0}}}, 1},
        {"a false disjunct lets the other decide", {i4(1), i4(2)},
         {{6, {0, 1}}, {ADE_OR, {}}, {6, {0, 1}}, {ADE_AND, {}}, {6, {0, 0}}}, 0},
        {"a null comparison is unknown", {null_i4, i4(1)}, {{6, {0, 1}}}, -1},
        {"a null argument makes the sum null", {some_i4, null_i4, i4(1)}, {{50, {0, 1, 2}}, {380, {0}}}, 1},
        {"pattern characters encoded", {chars(DB_CHA_TYPE, "a*?")}, {{ADE_PMENCODE, {0}}}, 1},
        {"printable form", {chars(DB_CHR_TYPE, std::string(20, '.')), i4(42)}, {{ADE_TMCVT, {0, 1}}}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome first = run_case(cb(), c, false);
        const Outcome second = run_case(cb(), c, true);
        // The first engine is held to the table and the second to the first, down to the bytes of
        // the row, so a wrong expectation shows up apart from a disagreement between the engines.
        EXPECT_EQ(first.status, E_DB_OK);
        EXPECT_EQ(first.truth, c.truth);
        EXPECT_EQ(second.status, first.status);
        EXPECT_EQ(second.truth, first.truth);
        EXPECT_EQ(second.row, first.row);
    }
}

TEST_F(SecondEngineTest, OneCxServesAnyNumberOfDescriptorArrays)
{
    accept(50, ADE_SMAIN, {slot(3, DB_INT_TYPE, 4), slot(0, DB_INT_TYPE, 4), slot(1, DB_INT_TYPE, 4)});
    accept(30, ADE_SMAIN, {slot(3, DB_INT_TYPE, 4), slot(2, DB_INT_TYPE, 4)});
    finish();
    // Taken after the ending, to show at the end that three runs over two arrays wrote nothing
    // into the CX.
    const std::vector<unsigned char> compiled = cx;
    std::vector<Value> low{integer(3), integer(1), integer(5), Value(DB_INT_TYPE, 4)};
    std::vector<Value> high{integer(7), integer(1), integer(5), Value(DB_INT_TYPE, 4)};
    ASSERT_EQ(run(low), E_DB_OK);
    EXPECT_EQ(excb->excb_value, 0);
    EXPECT_EQ(low[3].as<int32_t>(), 4);
    ASSERT_EQ(run(high), E_DB_OK);
    EXPECT_EQ(excb->excb_value, 1);
    EXPECT_EQ(high[3].as<int32_t>(), 8);
    // Going back to the first values checks that nothing of the other array is remembered: 3 + 1 =
    // 4 is again not above 5, after 7 + 1 = 8 was.
    ASSERT_EQ(run(low), E_DB_OK);
    EXPECT_EQ(excb->excb_value, 0);
    EXPECT_EQ(cx, compiled);
}

// ANDL and ORL take their target from the integer of their operand's
// descriptor; the caller's operand of base 4 learns where its index lies.
TEST_F(SecondEngineTest, JumpsToTheOffsetTheirDescriptorHolds)
{
    const ADE_CX_OPERAND a = slot(0, DB_INT_TYPE, 4);
    const ADE_CX_OPERAND b = slot(1, DB_INT_TYPE, 4);
    accept(6, ADE_SMAIN, {a, b});                  // 64: a = b
    ADE_CX_OPERAND target = slot(ADE_LABBASE, DB_INT_TYPE, 4);
    // Called directly instead of through accept(), which would lose the offset written back into
    // its copy of the operand.
    ASSERT_EQ(afc_instr_gen(cb(), cx.data(), ADE_ANDL, ADE_SMAIN, 1, &target, nullptr), E_DB_OK);
    // The index lies behind the 2-byte code and the 2-byte count of the instruction at 72. The
    // offset is that of the index within the CX, not the jump target, which is read from the
    // descriptor's data at run time.
    EXPECT_EQ(target.opr_offset, 72 + 4);          // 72: ANDL
    accept(ADE_NOT, ADE_SMAIN);                    // 78
    accept(ADE_NOT, ADE_SMAIN);                    // 82, the last
    finish();
    // Places 2 and 3 are fillers; the array must reach index ADE_LABBASE, where the target integer
    // is.
    std::vector<Value> v{integer(1), integer(2),
                         Value(DB_INT_TYPE, 4), Value(DB_INT_TYPE, 4), Value(DB_INT_TYPE, 4)};
    const auto jump_to = [&](int32_t offset) {
        std::memcpy(v[ADE_LABBASE].bytes.data(), &offset, 4);
        return run(v);
    };
    // a = b is false: to the last NOT, one NOT runs; to the first, both.
    ASSERT_EQ(jump_to(82), E_DB_OK);
    EXPECT_EQ(excb->excb_value, 1);
    ASSERT_EQ(jump_to(78), E_DB_OK);
    EXPECT_EQ(excb->excb_value, 0);
    // Beyond the last: the run stops false.
    ASSERT_EQ(jump_to(200), E_DB_OK);
    EXPECT_EQ(excb->excb_value, 0);
    // Before the first, and into an instruction: a malformed target.
    for (int32_t offset : {10, 74, 80}) {
        SCOPED_TRACE(offset);
        EXPECT_EQ(jump_to(offset), E_DB_ERROR);
        EXPECT_EQ(code_of(), E_AD2010_BAD_FI_ID);
    }
    // A true a = b does not jump.
    std::memcpy(v[1].bytes.data(), v[0].bytes.data(), 4);
    // The target 10 was refused above, but with 1 = 1 it is not followed; both NOTs run and turn
    // true to false and back to true.
    ASSERT_EQ(jump_to(10), E_DB_OK);
    EXPECT_EQ(excb->excb_value, 1);
}

TEST_F(SecondEngineTest, OrlJumpsWhenTrue)
{
    const ADE_CX_OPERAND a = slot(0, DB_INT_TYPE, 4);
    const ADE_CX_OPERAND b = slot(1, DB_INT_TYPE, 4);
    accept(6, ADE_SMAIN, {a, a});                  // 64: true
    accept(ADE_ORL, ADE_SMAIN, {slot(2, DB_INT_TYPE, 4)});   // 72
    accept(6, ADE_SMAIN, {a, b});                  // 78: false
    finish();
    // The target 500 is beyond the last instruction, so the run ends there with the truth that
    // caused the jump, 1. The comparison at 78, which would give 0, is not reached.
    std::vector<Value> v{integer(1), integer(2), integer(500)};
    ASSERT_EQ(run(v), E_DB_OK);
    EXPECT_EQ(excb->excb_value, 1);
    // With the target on the last instruction the jump lands on it, and 1 = 2 makes the result 0.
    const int32_t target = 78;
    std::memcpy(v[2].bytes.data(), &target, 4);
    ASSERT_EQ(run(v), E_DB_OK);
    EXPECT_EQ(excb->excb_value, 0);
}

// A header from a template over instructions already in a block: they run
// and dump; a step that passes the last offset without landing on it is a
// malformed block.
TEST_F(SecondEngineTest, HeaderFromATemplate)
{
    accept(50, ADE_SMAIN, {slot(3, DB_INT_TYPE, 4), slot(0, DB_INT_TYPE, 4), slot(1, DB_INT_TYPE, 4)});
    accept(30, ADE_SMAIN, {slot(3, DB_INT_TYPE, 4), slot(2, DB_INT_TYPE, 4)});
    const int32_t first = at(ADE_HDR_MAIN_FIRST);
    const int32_t last = at(ADE_HDR_MAIN_LAST);
    // Garbage in place of the compiled header, so the values checked below must come from
    // afc_cxhead_init. The instructions from offset 64 on are kept.
    std::fill(cx.begin(), cx.begin() + ADE_HDR_VIRGIN_COUNT, 0x55);
    // A marker for a field that the template call leaves alone: it must still be 7 afterwards.
    const int16_t virgin_count = 7;
    std::memcpy(cx.data() + ADE_HDR_VIRGIN_COUNT, &virgin_count, 2);
    std::fill(cx.begin() + ADE_HDR_VIRGIN_FIRST, cx.begin() + ADE_HEADER_SIZE, 0xFF);
    const AFC_CX_TEMPLATE header{ADE_CXVERSION, ADE_CXMINOR, ADE_ALIGNMENT};
    // First and last offsets in pairs, one per segment, with -1 for a segment without
    // instructions; here just the main segment has any.
    const int32_t offsets[6] = {-1, -1, first, last, -1, -1};
    ASSERT_EQ(afc_cxhead_init(cb(), cx.data(), &header, offsets), E_DB_OK);
    EXPECT_EQ(at16(ADE_HDR_VERSION), ADE_CXVERSION);
    EXPECT_EQ(at(ADE_HDR_USED), 0);
    EXPECT_EQ(at(ADE_HDR_LAST_CONST), 0);
    EXPECT_EQ(at16(ADE_HDR_MAIN_COUNT), 0);
    EXPECT_EQ(at16(ADE_HDR_ALIGNMENT), ADE_ALIGNMENT);
    EXPECT_EQ(at16(ADE_HDR_VIRGIN_COUNT), 7);
    EXPECT_EQ(at(ADE_HDR_VIRGIN_FIRST), -1);

    std::vector<Value> v{integer(7), integer(1), integer(5), Value(DB_INT_TYPE, 4)};
    // The run succeeds with the used bytes and the main count at 0, so it finds its way by the
    // first and last offsets and not by the counts.
    ASSERT_EQ(run(v), E_DB_OK) << std::hex << code_of();
    EXPECT_EQ(excb->excb_value, 1);
    testing::internal::CaptureStdout();
    afc_cxbrief_print(excb->excb_bases, cx.data(), nullptr);
    std::fflush(stdout);
    const std::string dump = testing::internal::GetCapturedStdout();
    // The dump gives offsets in hex: 0x40 is 64, and 0x4a is 74, where the sum's 4 + 3 * 2 = 10
    // bytes end.
    EXPECT_NE(dump.find("40: +(2["), std::string::npos) << dump;
    EXPECT_NE(dump.find("4a: >(2["), std::string::npos) << dump;

    // Each operand's offset is the whole distance from the array to the
    // descriptor's data, wherever the two lie.
    const auto distance = [&](int i) {
        // Subtracted as integers because the data and the descriptor array are separate
        // allocations, between which pointer subtraction is undefined. The descriptors are still
        // those of the last run.
        return std::to_string(reinterpret_cast<intptr_t>(v[static_cast<std::size_t>(i)].dv.db_data) -
                              reinterpret_cast<intptr_t>(descriptors.data()));
    };
    EXPECT_NE(dump.find("40: +(2[" + distance(3) + "]{DB_INT_TYPE(4)} , 2[" + distance(0) + "]"),
              std::string::npos)
        << dump;
    // The last instruction is at 74, so this gives 72. The step from 64 goes to 74 and passes 72
    // without meeting it.
    const int32_t misplaced[6] = {-1, -1, first, last - 2, -1, -1};
    ASSERT_EQ(afc_cxhead_init(cb(), cx.data(), &header, misplaced), E_DB_OK);
    EXPECT_EQ(run(v), E_DB_ERROR);
    EXPECT_EQ(code_of(), E_AD2010_BAD_FI_ID);
}

TEST_F(SecondEngineTest, CountStarRunsInlineAndIsFound)
{
    accept(ADE_NOT, ADE_SMAIN);
    accept(kCountStar, ADE_SMAIN, {slot(1, DB_INT_TYPE, static_cast<int32_t>(sizeof(ADF_AG_WORK)))});
    finish();
    ADF_AG_WORK work{};
    work.adf_agfi = kCountStar;
    // The first descriptor has no data, as no operand names index 0; the count's operand is index
    // 1.
    std::vector<DB_DATA_VALUE> dvs{{nullptr, 0, DB_INT_TYPE, 0},
                                   {&work, static_cast<int32_t>(sizeof work), DB_INT_TYPE, 0}};
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(run_over(dvs.data()), E_DB_OK) << std::hex << code_of();
    // Each run adds one to the same work area, so the count lives with the caller and carries over
    // from run to run.
    EXPECT_EQ(work.adf_agcnt, 3);
    void *address = nullptr;
    int32_t count = 0;
    // The CX holds just the index 1, so the address has to come from the descriptors bound in
    // excb, which still names the array of the last run.
    ASSERT_EQ(afc_countstar_loc(cb(), excb, &address, &count), E_DB_OK);
    EXPECT_EQ(address, &work);
    EXPECT_EQ(count, 2);
}

// A long value redeemed into the area of operand 0's descriptor: status 2
// stops the run at the instruction, the output-bytes field tells what went
// into the area, and the next run continues into the area the descriptor
// then names.
TEST_F(SecondEngineTest, ALongValueStreamsOverResumedRuns)
{
    LongValueService svc;
    svc.segment = 700;
    ASSERT_EQ(svc.install(cb()), E_DB_OK);
    std::string value(20000, '\0');
    // A period of 19 divides neither the 700-byte segments nor the 1000-byte area, so a piece
    // lost, repeated or out of order would change the text.
    for (std::size_t i = 0; i < value.size(); ++i)
        value[i] = static_cast<char>('a' + i % 19);
    std::vector<unsigned char> coupon = svc.coupon(value);
    // 64-bit elements give the work area 8-byte alignment.
    std::vector<uint64_t> work(4016 / 8);
    std::vector<unsigned char> area(1000);
    // Puts the redeem at 68 instead of at the segment's start, so the continuation offset checked
    // below is that of the redeem and not just the first instruction's.
    accept(ADE_NOT, ADE_SMAIN);
    accept(ADE_REDEEM, ADE_SMAIN,
           {slot(0, DB_LVCH_TYPE, ADE_LEN_LONG), slot(1, DB_LVCH_TYPE, 32), slot(2, DB_BYTE_TYPE, 4016)});
    finish();
    std::vector<DB_DATA_VALUE> dvs{{area.data(), 1000, DB_LVCH_TYPE, 0},
                                   {coupon.data(), 32, DB_LVCH_TYPE, 0},
                                   {work.data(), 4016, DB_BYTE_TYPE, 0}};
    // Zero starts the segment from its first instruction; from here on the engine sets this field
    // itself, and the loop leaves it alone.
    excb->excb_continuation = 0;
    std::string stream;
    int runs = 0;
    for (;; ++runs) {
        // Keeps a redeem that never completes from looping forever.
        ASSERT_LT(runs, 1000);
        // Old bytes are wiped so that output of the previous run cannot pass for output of this
        // one.
        std::fill(area.begin(), area.end(), 0);
        const DB_STATUS st = run_over(dvs.data());
        ASSERT_TRUE(st == E_DB_OK || st == E_DB_INFO) << st << " " << std::hex << code_of();
        ASSERT_GE(excb->excb_size, 0);
        ASSERT_LE(excb->excb_size, 1000);
        // Appends excb_size bytes, not the whole area, since a run may fill less than the 1000
        // offered.
        stream.append(reinterpret_cast<char *>(area.data()), static_cast<std::size_t>(excb->excb_size));
        if (st == E_DB_OK)
            break;
        EXPECT_EQ(code_of(), E_AD0002_INCOMPLETE);
        EXPECT_EQ(excb->excb_continuation, 68);
    }
    EXPECT_EQ(excb->excb_continuation, 0);
    // The loop counts the runs that stopped early. 20000 characters through 1000 bytes at a time
    // need at least 20 runs, so more than 15 such stops must occur.
    EXPECT_GT(runs, 15);
    std::vector<uint64_t> back_work(4016 / 8);
    DB_DATA_VALUE work_dv{back_work.data(), 4016, DB_LVCH_TYPE, 0};
    std::vector<unsigned char> back(32, 0);
    DB_DATA_VALUE back_dv{back.data(), 32, DB_LVCH_TYPE, 0};
    DB_DATA_VALUE in{stream.data(), static_cast<int32_t>(stream.size()), DB_LVCH_TYPE, 0};
    // The stream is not compared with the text directly: it is turned back into a coupon, with a
    // work area and a coupon of its own, and the value the service holds for that coupon must be
    // the one put in.
    ASSERT_EQ(adu_couponify(cb(), 0, &in, &work_dv, &back_dv), E_DB_OK) << std::hex << code_of();
    EXPECT_EQ(svc.value_of(back.data()), value);
}

// The dumps over descriptors that lie behind their array, so that the
// printed offsets do not depend on where the test's memory is.
TEST_F(SecondEngineTest, DumpsOntoStandardOutput)
{
    accept(50, ADE_SMAIN, {slot(3, -DB_INT_TYPE, 5), slot(0, -DB_INT_TYPE, 5), slot(1, DB_INT_TYPE, 4)});
    accept(30, ADE_SMAIN, {slot(3, -DB_INT_TYPE, 5), slot(2, DB_INT_TYPE, 4)});
    // An instruction in a second segment, so the dumps have more than the main segment to show.
    accept(ADE_NOT, ADE_SFINIT);
    finish();
    // One struct fixes the distance from the array to each value: data[i] lies 8 * i bytes past
    // data[0] in every process, which keeps the golden files stable.
    struct {
        DB_DATA_VALUE dvs[4];
        unsigned char data[4][8];
    } bound{};
    const DB_DT_ID types[4] = {-DB_INT_TYPE, DB_INT_TYPE, DB_INT_TYPE, -DB_INT_TYPE};
    for (int i = 0; i < 4; ++i)
        bound.dvs[i] = {bound.data[i], types[i] < 0 ? 5 : 4, types[i], 0};
    char *bases[AFC_DVBASE + 1] = {reinterpret_cast<char *>(cx.data()), nullptr,
                                   reinterpret_cast<char *>(bound.dvs)};
    testing::internal::CaptureStdout();
    afc_cx_print(bases, cx.data());
    // The dump is written through C stdio; the flush pushes it out while the capture is still on.
    std::fflush(stdout);
    expect_golden("second_engine_full.txt", masked_address(testing::internal::GetCapturedStdout()));
    testing::internal::CaptureStdout();
    // Bound to the same descriptors as the full dump, with a caller's text passed along; its
    // output goes to the comparison unmasked.
    afc_cxbrief_print(bases, cx.data(), "a + 1 > 5");
    std::fflush(stdout);
    expect_golden("second_engine_brief.txt", testing::internal::GetCapturedStdout());
}

}  // namespace
