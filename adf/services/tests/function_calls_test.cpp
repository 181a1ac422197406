// adf_func through a routine and through the compiled path, its refusals,
// and adf_exec_quick.
#include <cstring>

#include "tests/started_facility.h"

namespace {

class FunctionCalls : public StartedFacility {
protected:
    // adf_func of the instance; the escape byte applies when given is nonzero.
    DB_STATUS call(int16_t id, Value &result, Value &first, Value &second, char escape = 0,
                   uint8_t given = 0)
    {
        ADF_FN_BLOCK fn{};
        fn.adf_fi_id = id;
        fn.adf_r_dv = result.dv;
        fn.adf_1_dv = first.dv;
        fn.adf_2_dv = second.dv;
        fn.adf_escape = static_cast<uint8_t>(escape);
        fn.adf_isescape = given;
        const DB_STATUS st = adf_func(cb(), &fn);
        result.dv.db_length = fn.adf_r_dv.db_length;
        return st;
    }
};

Value day_1998(uint16_t day)
{
    std::vector<unsigned char> b(12, 0);
    b[0] = 0x01;
    const int16_t year = 1998, month = 1;
    std::memcpy(&b[2], &year, 2);
    std::memcpy(&b[4], &month, 2);
    std::memcpy(&b[6], &day, 2);
    return Value(DB_DTE_TYPE, std::move(b));
}

TEST_F(FunctionCalls, CompiledPathAndNulls)
{
    Value r = integer(0), a = integer(2), b = integer(3);
    ASSERT_EQ(call(50, r, a, b), E_DB_OK);
    EXPECT_EQ(r.as<int32_t>(), 5);

    Value nr = integer(0).nullable(), na = integer(2).nullable(true);
    ASSERT_EQ(call(50, nr, na, b), E_DB_OK);
    EXPECT_EQ(nr.last(), 1);

    // A date comparison writes its truth value; a null argument unknown.
    Value truth(DB_BOO_TYPE, 4, 7);
    Value d1 = day_1998(1), d5 = day_1998(5);
    ASSERT_EQ(call(42, truth, d1, d5), E_DB_OK);
    EXPECT_EQ(truth.as<int32_t>(), 1);
    ASSERT_EQ(call(42, truth, d5, d1), E_DB_OK);
    EXPECT_EQ(truth.as<int32_t>(), 0);
    Value dn = day_1998(1).nullable(true);
    ASSERT_EQ(call(42, truth, dn, d5), E_DB_OK);
    EXPECT_EQ(truth.as<int32_t>(), -1);
}

TEST_F(FunctionCalls, Refusals)
{
    Value r = integer(0), a = integer(2), b = integer(3), f = number(DB_FLT_TYPE, 1.0);
    struct Case {
        int16_t id;
        Value *first;
        int32_t code;
    } cases[] = {{971, &a, 0x22010}, {88, &a, 0x24001}, {50, &f, 0x25503}};
    for (const Case &c : cases) {
        EXPECT_EQ(call(c.id, r, *c.first, b), E_DB_ERROR) << c.id;
        EXPECT_EQ(code(), c.code) << c.id;
        EXPECT_EQ(r.dv.db_length, 4);
    }
}

// The escape character applies only when the escape-given byte says so.
TEST_F(FunctionCalls, LikeWithAndWithoutTheEscape)
{
    cb()->adf_qlang = DB_SQL;
    Value truth(DB_BOO_TYPE, 4, 7);
    Value pattern = text_value(DB_CHA_TYPE, "a\\%");
    const struct {
        const char *subject;
        uint8_t given;
        int32_t want;
    } cases[] = {{"a%", 0, 0}, {"a%", 1, 1}, {"a\\x", 0, 1}, {"a\\x", 1, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.subject << " given " << int(c.given));
        Value subject = text_value(DB_CHA_TYPE, c.subject);
        ASSERT_EQ(call(247, truth, subject, pattern, '\\', c.given), E_DB_OK) << std::hex << code();
        EXPECT_EQ(truth.as<int32_t>(), c.want);
    }
}

// A result shorter than the rule's length is refused with its length kept;
// a coercion writes into the length given.
TEST_F(FunctionCalls, ResultLengths)
{
    Value a = text_value(DB_CHA_TYPE, "abcdef"), b = text_value(DB_CHA_TYPE, "ghijkl");
    Value short_result(DB_CHA_TYPE, 8);
    EXPECT_EQ(call(266, short_result, a, b), E_DB_ERROR);   // char + char: 12 bytes
    EXPECT_EQ(code(), 0x25504);
    EXPECT_EQ(short_result.dv.db_length, 8);

    Value f4 = number(DB_FLT_TYPE, 0.0f), i = integer(42), unused = integer(0);
    ASSERT_EQ(call(213, f4, i, unused), E_DB_OK) << std::hex << code();   // int -> float (8)
    EXPECT_EQ(f4.as<float>(), 42.0f);
}

// A nullable argument under an instance whose null class is neither of the
// two the call knows is an internal error; the routine is not run.
TEST_F(FunctionCalls, NullableArgumentUnderAnotherNullClass)
{
    TestTables tables(block.get());
    tables.instance(50).adi_npre_instr = ADE_2CXI_SKIP;
    Value r = integer(9), a = integer(2).nullable(), b = integer(3);
    EXPECT_EQ(call(50, r, a, b), E_DB_SEVERE);
    EXPECT_EQ(code(), 0x29999);
    EXPECT_EQ(r.as<int32_t>(), 9);
}

TEST_F(FunctionCalls, QuickCall)
{
    Value values[3] = {number(DB_MNY_TYPE, 0.0), number(DB_MNY_TYPE, 150.0),
                       number(DB_MNY_TYPE, 250.0)};
    DB_DATA_VALUE dvs[3] = {values[0].dv, values[1].dv, values[2].dv};
    ASSERT_EQ(adf_exec_quick(cb(), 51, dvs), E_DB_OK);
    EXPECT_EQ(values[0].as<double>(), 400.0);
    EXPECT_EQ(adf_exec_quick(cb(), 971, dvs), E_DB_ERROR);
    EXPECT_EQ(code(), 0x22010);
    EXPECT_EQ(adf_exec_quick(cb(), 0x7000, dvs), E_DB_ERROR);
}

}  // namespace
