// Key building: the key type and keys of a comparison, on the direct path
// (constants of the column's own type and length) and through a test key
// builder installed in the column's datatype entry.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "value_bytes.h"

namespace {

// Checks what adc_keybld leaves in the caller's block: key type, low and high key bytes, and the
// operator. The first tests use integers, money and floats, whose keys come from copying the
// constant and filling the open side. The KeyBuilder tests put test_builder into the varchar entry
// and steer it through the global builder, which also records what it was given. A block only
// points at the bytes of the values it is made from, so those must outlive it, and a test can read
// the keys, or change them before the call, through its own values.
class KeyBuild : public StartedFacility {
protected:
    // A block over a value and two keys of the column's descriptor.
    ADC_KEY_BLOCK block(Value &value, int16_t op, Value &low, Value &high)
    {
        ADC_KEY_BLOCK b{};
        b.adc_kdv = value.dv;
        b.adc_opkey = op;
        b.adc_lokey = low.dv;
        b.adc_hikey = high.dv;
        return b;
    }
};

TEST_F(KeyBuild, CopiesConstantsOfTheColumnsOwnTypeIntoTheKeys)
{
    struct Case {
        Value value;
        int16_t op;
        int32_t key_type;
        Bytes low, high;
        int16_t op_after;
    };
    // A strict bound is moved to the next value where there is one: > 5 becomes >= 6, and < 5
    // becomes <= 4. At the end of the range there is no next value, so > INT32_MAX keeps both its
    // constant and its operator. Money steps by 1.0, from 100.0 to 101.0. The side without a bound
    // gets the type's largest or smallest value.
    const Case cases[] = {
        {integer(5), ADI_GT_OP, ADC_KLOWKEY, bytes_of<int32_t>(6), bytes_of<int32_t>(INT32_MAX), ADI_GE_OP},
        {integer(INT32_MAX), ADI_GT_OP, ADC_KLOWKEY, bytes_of<int32_t>(INT32_MAX),
         bytes_of<int32_t>(INT32_MAX), ADI_GT_OP},
        {integer(5), ADI_GE_OP, ADC_KLOWKEY, bytes_of<int32_t>(5), bytes_of<int32_t>(INT32_MAX), ADI_GE_OP},
        {integer(5, 2), ADI_LT_OP, ADC_KHIGHKEY, bytes_of<int16_t>(-32768), bytes_of<int16_t>(4), ADI_LE_OP},
        {integer(-32768, 2), ADI_LT_OP, ADC_KHIGHKEY, bytes_of<int16_t>(-32768),
         bytes_of<int16_t>(-32768), ADI_LT_OP},
        {integer(3), ADI_EQ_OP, ADC_KEXACTKEY, bytes_of<int32_t>(3), bytes_of<int32_t>(3), ADI_EQ_OP},
        {integer(3), ADI_NE_OP, ADC_KNOTEQUAL, bytes_of<int32_t>(3), bytes_of<int32_t>(3), ADI_NE_OP},
        {number(DB_MNY_TYPE, 100.0), ADI_GT_OP, ADC_KLOWKEY, bytes_of(101.0),
         bytes_of(99999999999999.0), ADI_GE_OP},
        {number(DB_MNY_TYPE, 100.0), ADI_LT_OP, ADC_KHIGHKEY, bytes_of(-99999999999999.0),
         bytes_of(99.0), ADI_LE_OP},
        // Floats have no next value: the strict bound stays.
        {number(DB_FLT_TYPE, 2.5), ADI_GT_OP, ADC_KLOWKEY, bytes_of(2.5), bytes_of(1e37), ADI_GT_OP},
    };
    for (const Case &c : cases) {
        Value value = c.value;
        // The keys take the constant's own datatype and length, which is what the direct path
        // requires.
        Value low(value.dv.db_datatype, value.dv.db_length, 0xAB);
        Value high = low;
        ADC_KEY_BLOCK b = block(value, c.op, low, high);
        // A leftover code is planted so that the check for 0 shows the call clears it.
        s.cb.adf_errcb.ad_errcode = 12345;
        ASSERT_EQ(adc_keybld(cb(), &b), E_DB_OK) << c.op;
        EXPECT_EQ(code(), 0);
        EXPECT_EQ(b.adc_tykey, c.key_type) << c.op;
        EXPECT_EQ(low.bytes, c.low) << c.op << " " << value.dv.db_datatype;
        EXPECT_EQ(high.bytes, c.high) << c.op << " " << value.dv.db_datatype;
        EXPECT_EQ(b.adc_opkey, c.op_after) << c.op;
    }
}

TEST_F(KeyBuild, NullsAndNullTestsGiveExactOrEmptyRanges)
{
    // x = null under the null-matching equality: both keys null.
    Value null = integer(0).nullable(true);
    // Both keys start as a non-null 7, so the null marks seen afterwards come from the call.
    Value low = integer(7).nullable(), high = integer(7).nullable();
    ADC_KEY_BLOCK b = block(null, ADC_EQ_NULLS_OP, low, high);
    ASSERT_EQ(adc_keybld(cb(), &b), E_DB_OK);
    EXPECT_EQ(b.adc_tykey, ADC_KEXACTKEY);
    EXPECT_EQ(low.last(), 1);
    EXPECT_EQ(high.last(), 1);

    // x = null under plain equality matches nothing.
    b = block(null, ADI_EQ_OP, low, high);
    ASSERT_EQ(adc_keybld(cb(), &b), E_DB_OK);
    EXPECT_EQ(b.adc_tykey, ADC_KNOMATCH);
    // The low key is the maximum and the high key the minimum, a range no value can lie in. The
    // byte added is the null mark, which must be 0 here.
    EXPECT_EQ(low.bytes, bytes_of<int32_t>(INT32_MAX) + Bytes{0});
    EXPECT_EQ(high.bytes, bytes_of<int32_t>(INT32_MIN) + Bytes{0});

    // is null on a column without nulls: low the maximum, high the minimum.
    Value any = integer(1), plain_low = integer(7), plain_high = integer(7);
    // The constant plays no part in a null test: its 1 appears in neither key.
    b = block(any, ADI_IS_NULL_OP, plain_low, plain_high);
    ASSERT_EQ(adc_keybld(cb(), &b), E_DB_OK);
    EXPECT_EQ(b.adc_tykey, ADC_KNOMATCH);
    EXPECT_EQ(plain_low.bytes, bytes_of<int32_t>(INT32_MAX));
    EXPECT_EQ(plain_high.bytes, bytes_of<int32_t>(INT32_MIN));

    // is null and is not null on a nullable column.
    b = block(any, ADI_IS_NULL_OP, low, high);
    // The null marks are cleared through the values after the block is made. This reaches the
    // keys, as the block points at the same bytes.
    low.last() = high.last() = 0;
    ASSERT_EQ(adc_keybld(cb(), &b), E_DB_OK);
    EXPECT_EQ(b.adc_tykey, ADC_KEXACTKEY);
    EXPECT_EQ(low.last(), 1);
    b = block(any, ADI_IS_NOT_NULL_OP, low, high);
    ASSERT_EQ(adc_keybld(cb(), &b), E_DB_OK);
    EXPECT_EQ(b.adc_tykey, ADC_KHIGHKEY);
    // The range covers every value that is not null, from the smallest to the largest, though the
    // key type names only a high bound.
    EXPECT_EQ(low.bytes, bytes_of<int32_t>(INT32_MIN) + Bytes{0});
    EXPECT_EQ(high.bytes, bytes_of<int32_t>(INT32_MAX) + Bytes{0});
    // Not like excludes rows but bounds nothing, so the whole table qualifies for the scan.
    b = block(any, ADI_NOT_LIKE_OP, plain_low, plain_high);
    ASSERT_EQ(adc_keybld(cb(), &b), E_DB_OK);
    EXPECT_EQ(b.adc_tykey, ADC_KALLMATCH);
}

TEST_F(KeyBuild, WithoutValueDataOnlyTheKeyTypeIsGiven)
{
    struct Case {
        DB_DT_ID value, column;
        int16_t op;
        int32_t key_type;
    };
    // The type pair decides as much as the operator. An integer against a float column still gives
    // a low key for >=, but a float against a char column, or a DB_CHR_TYPE constant against a
    // varchar column, gives no bound even for < or =.
    const Case cases[] = {
        {DB_INT_TYPE, DB_INT_TYPE, ADI_LT_OP, ADC_KHIGHKEY},
        {DB_INT_TYPE, DB_INT_TYPE, ADI_NE_OP, ADC_KNOTEQUAL},
        {DB_INT_TYPE, DB_FLT_TYPE, ADI_GE_OP, ADC_KLOWKEY},
        {DB_FLT_TYPE, DB_CHA_TYPE, ADI_LT_OP, ADC_KALLMATCH},
        {DB_CHR_TYPE, DB_VCH_TYPE, ADI_EQ_OP, ADC_KALLMATCH},
        {DB_CHR_TYPE, DB_CHR_TYPE, ADC_EQ_NULLS_OP, ADC_KEXACTKEY},
        {DB_VCH_TYPE, DB_CHA_TYPE, ADI_LIKE_OP, ADC_KRANGEKEY},
        // money takes no implicit coercion into another type.
        {DB_MNY_TYPE, DB_FLT_TYPE, ADI_EQ_OP, ADC_KALLMATCH},
    };
    for (const Case &c : cases) {
        ADC_KEY_BLOCK b{};
        // The descriptors carry a datatype and a length but no data, so there is no constant to
        // read and no key to write.
        b.adc_kdv = {nullptr, 4, c.value, 0};
        b.adc_opkey = c.op;
        b.adc_lokey = {nullptr, 4, c.column, 0};
        b.adc_hikey = b.adc_lokey;
        ASSERT_EQ(adc_keybld(cb(), &b), E_DB_OK);
        EXPECT_EQ(b.adc_tykey, c.key_type) << c.value << " " << c.column << " " << c.op;
    }
}

TEST_F(KeyBuild, RefusesUnknownOperatorsAndDatatypes)
{
    Value value = integer(1), low = integer(0), high = integer(0);
    // 12 stands for an operator that adc_keybld has no key type for.
    ADC_KEY_BLOCK b = block(value, 12, low, high);
    EXPECT_EQ(adc_keybld(cb(), &b), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD3002_BAD_KEYOP);
    Value unknown(200, 4);
    b = block(value, ADI_EQ_OP, unknown, unknown);
    EXPECT_EQ(adc_keybld(cb(), &b), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD2004_BAD_DTID);
    // The keys still have their initial zeros, so the refusal comes before anything is written.
    EXPECT_EQ(unknown.bytes, Bytes(4, 0));
}

// What the test key builder saw and what it answers.
struct Builder {
    int calls = 0;
    int16_t op = 0;
    DB_DT_ID value_id = 0, low_id = 0, high_id = 0;
    // -1 means not looked at, which sets it apart from the marks 0 and 1.
    int low_null_byte = -1, high_null_byte = -1;
    int32_t key_type = ADC_KHIGHKEY;
    bool write_low = true, write_high = true;
    bool nullable_keys = false;   // the caller's keys have a null byte to look at
};
// A global, because the datatype entry holds a plain function pointer with no room for a test's
// own state. It outlives each test, so it has to be reset before every use.
Builder builder;

// Writes the constant's text into the keys it is asked to, as a varchar.
DB_STATUS test_builder(ADF_CB *, ADC_KEY_BLOCK *b)
{
    ++builder.calls;
    builder.op = b->adc_opkey;
    builder.value_id = b->adc_kdv.db_datatype;
    builder.low_id = b->adc_lokey.db_datatype;
    builder.high_id = b->adc_hikey.db_datatype;
    auto *low = static_cast<unsigned char *>(b->adc_lokey.db_data);
    auto *high = static_cast<unsigned char *>(b->adc_hikey.db_data);
    // A base view of a nullable key ends just before its null byte.
    if (builder.nullable_keys) {
        builder.low_null_byte = low != nullptr ? low[b->adc_lokey.db_length] : -1;
        builder.high_null_byte = high != nullptr ? high[b->adc_hikey.db_length] : -1;
    }
    const auto copy = [&](const DB_DATA_VALUE &key) {
        // The key is cleared first so that the bytes past the text are known: "ab" in an 8-byte
        // key ends in four zeros. The copy is limited to the shorter of the two lengths.
        std::memset(key.db_data, 0, static_cast<std::size_t>(key.db_length));
        std::memcpy(key.db_data, b->adc_kdv.db_data,
                    static_cast<std::size_t>(std::min(key.db_length, b->adc_kdv.db_length)));
    };
    if (low != nullptr && builder.write_low)
        copy(b->adc_lokey);
    // For an exact key only the low key is written, which leaves it to adc_keybld to fill the high
    // one. ExactKeysFillTheHighKey depends on this.
    if (high != nullptr && builder.write_high && builder.key_type != ADC_KEXACTKEY)
        copy(b->adc_hikey);
    b->adc_tykey = builder.key_type;
    return E_DB_OK;
}

class KeyBuilder : public KeyBuild {
protected:
    void SetUp() override
    {
        // The base class has to run first, as the datatype entry changed next belongs to the
        // started facility.
        KeyBuild::SetUp();
        entry(DB_VCH_TYPE).adi_dt_func[ADI_SLOT_KEYBLD].keybld = test_builder;
        builder = Builder{};
    }
};

// A count of 2, low byte first, then the text and four zero bytes: what test_builder writes for
// "ab" into an 8-byte varchar key.
const Bytes kVarcharAb = {2, 0, 'a', 'b', 0, 0, 0, 0};

TEST_F(KeyBuilder, StringBoundsKeepTheConstantAndTheStrictOperator)
{
    Value value = varying(DB_VCH_TYPE, "ab");
    Value low(DB_VCH_TYPE, 8, 0xAB), high(DB_VCH_TYPE, 8, 0xAB);
    ADC_KEY_BLOCK b = block(value, ADI_LT_OP, low, high);
    // With the low key left alone by the builder, its bytes show what adc_keybld itself puts on
    // the open side.
    builder.write_low = false;
    ASSERT_EQ(adc_keybld(cb(), &b), E_DB_OK);
    EXPECT_EQ(b.adc_tykey, ADC_KHIGHKEY);
    EXPECT_EQ(high.bytes, kVarcharAb);
    // The smallest varchar has the full count of 6, the 8 bytes less 2 for the count, followed by
    // zero bytes.
    EXPECT_EQ(low.bytes, (Bytes{6, 0, 0, 0, 0, 0, 0, 0}));
    // Unlike an integer bound, a string bound is not moved to a next value, so the strict operator
    // must stay.
    EXPECT_EQ(b.adc_opkey, ADI_LT_OP);

    // Resets the record as well as the answers before the second half runs.
    builder = Builder{};
    builder.key_type = ADC_KLOWKEY;
    builder.write_high = false;
    b = block(value, ADI_GT_OP, low, high);
    ASSERT_EQ(adc_keybld(cb(), &b), E_DB_OK);
    EXPECT_EQ(b.adc_tykey, ADC_KLOWKEY);
    EXPECT_EQ(low.bytes, kVarcharAb);
    EXPECT_EQ(high.bytes, (Bytes{6, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(b.adc_opkey, ADI_GT_OP);
}

TEST_F(KeyBuilder, NullableColumnsAreBuiltOnBaseViews)
{
    Value value = varying(DB_VCH_TYPE, "ab");
    // Both keys start marked null, so the 0 the builder sees there shows that the marks are
    // cleared before it is called.
    Value low = Value(DB_VCH_TYPE, 8).nullable(true), high = Value(DB_VCH_TYPE, 8).nullable(true);
    ADC_KEY_BLOCK b = block(value, ADC_EQ_NULLS_OP, low, high);
    builder.key_type = ADC_KRANGEKEY;
    builder.nullable_keys = true;
    ASSERT_EQ(adc_keybld(cb(), &b), E_DB_OK);
    // The builder is given plain equality in place of the null-matching one, and the caller's
    // operator is back in the block once the call returns.
    EXPECT_EQ(builder.op, ADI_EQ_OP);
    EXPECT_EQ(builder.value_id, DB_VCH_TYPE);
    EXPECT_EQ(builder.low_id, DB_VCH_TYPE);
    EXPECT_EQ(builder.high_id, DB_VCH_TYPE);
    EXPECT_EQ(builder.low_null_byte, 0);
    EXPECT_EQ(builder.high_null_byte, 0);
    EXPECT_EQ(b.adc_tykey, ADC_KRANGEKEY);
    EXPECT_EQ(b.adc_opkey, ADC_EQ_NULLS_OP);
}

TEST_F(KeyBuilder, ExactKeysFillTheHighKey)
{
    // Both keys given: the low key is copied into the high key.
    Value value = varying(DB_VCH_TYPE, "ab");
    // The high key starts null and full of 0xAB, so its text and its cleared null mark can both
    // only come from the copy.
    Value low = Value(DB_VCH_TYPE, 8).nullable(), high = Value(DB_VCH_TYPE, 8, 0xAB).nullable(true);
    builder.key_type = ADC_KEXACTKEY;
    ADC_KEY_BLOCK b = block(value, ADI_EQ_OP, low, high);
    ASSERT_EQ(adc_keybld(cb(), &b), E_DB_OK);
    EXPECT_EQ(b.adc_tykey, ADC_KEXACTKEY);
    EXPECT_EQ(high.bytes, kVarcharAb + Bytes{0});
    EXPECT_EQ(builder.calls, 1);

    // Only the high key given: built once more into it, and no further.
    builder = Builder{};
    builder.key_type = ADC_KEXACTKEY;
    Value plain_high(DB_VCH_TYPE, 8, 0xAB);
    // With no low key to write and an exact answer, the first call of the builder writes nothing
    // at all.
    b.adc_lokey = {nullptr, 8, DB_VCH_TYPE, 0};
    b.adc_hikey = plain_high.dv;
    ASSERT_EQ(adc_keybld(cb(), &b), E_DB_OK);
    // The second call must pass the caller's high key as the low one, since test_builder writes no
    // other key for an exact answer. The count also shows that the exact answer of that call does
    // not start a third.
    EXPECT_EQ(builder.calls, 2);
    EXPECT_EQ(b.adc_tykey, ADC_KEXACTKEY);
    EXPECT_EQ(plain_high.bytes, kVarcharAb);
}

}  // namespace
