// The key builders of numbers, dates, logical keys and bit strings, reached
// through adc_keybld with constants of another type or length.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "adf_routines.h"
#include "value_bytes.h"

namespace {

// StartedFacility supplies the control block from cb() and the last error from code(), so code()
// must be read straight after the build it belongs to.
class ValueKeys : public StartedFacility {
protected:
    // Holds copies of the key bytes, because the two key values are locals of build and are gone
    // once it returns.
    struct Built {
        DB_STATUS status;
        int32_t key_type;
        Bytes low, high;
        int16_t op;
    };

    // Builds keys of a column descriptor for a constant under an operator.
    Built build(Value value, int16_t op, DB_DT_ID column, int32_t length, int16_t prec = 0)
    {
        // Both keys start filled with 0xAB, so bytes a builder wrote can be told from bytes nobody
        // touched.
        Value low(column, length, 0xAB, prec), high(column, length, 0xAB, prec);
        ADC_KEY_BLOCK b{};
        b.adc_kdv = value.dv;
        b.adc_opkey = op;
        b.adc_lokey = low.dv;
        b.adc_hikey = high.dv;
        const DB_STATUS status = adc_keybld(cb(), &b);
        // The operator is read back from the block because a builder may change it: x > 1.5 on an
        // integer column returns as x >= 2.
        return {status, b.adc_tykey, low.bytes, high.bytes, b.adc_opkey};
    }
};

// The column is a 2-byte integer, -32768 to 32767. adu_ibldkey writes at most one key, so the
// column's minimum or maximum expected at the other end comes from adc_keybld.
TEST_F(ValueKeys, IntegerKeysFromOtherNumbers)
{
    struct Case {
        Value value;
        int16_t op;
        int32_t key_type;
        int16_t low, high;   // -1: not checked
        // It differs from op only where a bound was moved. 32767.5 under > rounds up to 32768,
        // which no longer fits, so the builder returns before touching the operator.
        int16_t op_after;
    };
    const int16_t any = -1;
    // Fractions are cut toward zero, then moved outward by sign: -1.5 under <= becomes -1, then
    // -2. Money is held in cents, so 300.0 is 3. Text is read as money, and "seven" fails that
    // conversion and matches nothing. A date is neither number nor text, so it gives no usable
    // bound and every row stays in.
    const Case cases[] = {
        {integer(40000), ADI_EQ_OP, ADC_KNOMATCH, any, any, ADI_EQ_OP},
        {integer(40000), ADI_LT_OP, ADC_KALLMATCH, -32768, 32767, ADI_LT_OP},
        {integer(40000), ADI_GT_OP, ADC_KNOMATCH, 32767, -32768, ADI_GT_OP},
        {integer(40000), ADI_NE_OP, ADC_KALLMATCH, -32768, 32767, ADI_NE_OP},
        {number(DB_FLT_TYPE, 1.5), ADI_EQ_OP, ADC_KNOMATCH, any, any, ADI_EQ_OP},
        {number(DB_FLT_TYPE, 1.5), ADI_LT_OP, ADC_KHIGHKEY, -32768, 1, ADI_LE_OP},
        {number(DB_FLT_TYPE, 1.5), ADI_GT_OP, ADC_KLOWKEY, 2, 32767, ADI_GE_OP},
        {number(DB_FLT_TYPE, -1.5), ADI_GT_OP, ADC_KLOWKEY, -1, 32767, ADI_GE_OP},
        {number(DB_FLT_TYPE, -1.5), ADI_LE_OP, ADC_KHIGHKEY, -32768, -2, ADI_LE_OP},
        {number(DB_FLT_TYPE, 32767.5), ADI_GT_OP, ADC_KNOMATCH, any, any, ADI_GT_OP},
        // A whole value of another length is stepped as the column's own.
        {integer(5), ADI_GT_OP, ADC_KLOWKEY, 6, 32767, ADI_GE_OP},
        {number(DB_MNY_TYPE, 300.0), ADI_EQ_OP, ADC_KEXACTKEY, 3, 3, ADI_EQ_OP},
        {packed("12.50", 5, 2), ADI_GE_OP, ADC_KLOWKEY, 13, 32767, ADI_GE_OP},
        {packed("-99999999999", 11, 0), ADI_GT_OP, ADC_KALLMATCH, -32768, 32767, ADI_GT_OP},
        {packed("99999999999", 11, 0), ADI_GT_OP, ADC_KNOMATCH, any, any, ADI_GT_OP},
        {text_value(DB_CHA_TYPE, "7"), ADI_EQ_OP, ADC_KEXACTKEY, 7, 7, ADI_EQ_OP},
        {text_value(DB_CHA_TYPE, "seven"), ADI_EQ_OP, ADC_KNOMATCH, any, any, ADI_EQ_OP},
        {Value(DB_DTE_TYPE, 12), ADI_EQ_OP, ADC_KALLMATCH, -32768, 32767, ADI_EQ_OP},
    };
    for (const Case &c : cases) {
        const Built k = build(c.value, c.op, DB_INT_TYPE, 2);
        const auto as16 = [](const Bytes &b) { int16_t v; std::memcpy(&v, b.data(), 2); return v; };
        // A constant that cannot match still returns E_DB_OK; only the key type tells the outcomes
        // apart.
        ASSERT_EQ(k.status, E_DB_OK) << std::hex << code();
        EXPECT_EQ(k.key_type, c.key_type) << c.value.dv.db_datatype << " " << c.op;
        if (c.low != any) {
            EXPECT_EQ(as16(k.low), c.low) << c.value.dv.db_datatype << " " << c.op;
        }
        if (c.high != any) {
            EXPECT_EQ(as16(k.high), c.high) << c.value.dv.db_datatype << " " << c.op;
        }
        EXPECT_EQ(k.op, c.op_after);
    }
    // A width of 3 is none of 1, 2 or 4, which is an internal error and not an empty range.
    EXPECT_EQ(build(integer(1), ADI_EQ_OP, DB_INT_TYPE, 3).status, E_DB_SEVERE);
    EXPECT_EQ(code(), E_AD9999_INTERNAL_ERROR);
    EXPECT_EQ(build(number(DB_FLT_TYPE, 1.0), ADI_LIKE_OP, DB_INT_TYPE, 4).status, E_DB_ERROR);
    EXPECT_EQ(code(), E_AD3002_BAD_KEYOP);
}

TEST_F(ValueKeys, FloatMoneyAndDecimalKeys)
{
    // Floats of both lengths, and values beyond a 4-byte float.
    Built k = build(integer(3), ADI_EQ_OP, DB_FLT_TYPE, 4);
    EXPECT_EQ(k.key_type, ADC_KEXACTKEY);
    EXPECT_EQ(k.low, bytes_of(3.0f));
    // 1e300 exceeds the largest 4-byte float, so every column value is below it; with the sign
    // turned, none is.
    k = build(number(DB_FLT_TYPE, 1e300), ADI_LT_OP, DB_FLT_TYPE, 4);
    EXPECT_EQ(k.key_type, ADC_KALLMATCH);
    k = build(number(DB_FLT_TYPE, -1e300), ADI_LT_OP, DB_FLT_TYPE, 4);
    EXPECT_EQ(k.key_type, ADC_KNOMATCH);
    k = build(packed("-2.5", 2, 1), ADI_GE_OP, DB_FLT_TYPE, 8);
    EXPECT_EQ(k.key_type, ADC_KLOWKEY);
    EXPECT_EQ(k.low, bytes_of(-2.5));

    // Money: cents, rounded; beyond the range matches nothing or everything.
    k = build(number(DB_FLT_TYPE, 1.006), ADI_EQ_OP, DB_MNY_TYPE, 8);
    EXPECT_EQ(k.key_type, ADC_KEXACTKEY);
    EXPECT_EQ(k.low, bytes_of(101.0));
    // adu_mbldkey itself stores 200 cents and leaves the operator at >; the step to 201 and >= is
    // made outside it.
    k = build(integer(2), ADI_GT_OP, DB_MNY_TYPE, 8);
    EXPECT_EQ(k.low, bytes_of(201.0));
    EXPECT_EQ(k.op, ADI_GE_OP);
    k = build(number(DB_FLT_TYPE, 1e20), ADI_GT_OP, DB_MNY_TYPE, 8);
    EXPECT_EQ(k.key_type, ADC_KNOMATCH);
    k = build(number(DB_FLT_TYPE, -1e20), ADI_GT_OP, DB_MNY_TYPE, 8);
    EXPECT_EQ(k.key_type, ADC_KALLMATCH);
    // Text too big for money must not be treated like unreadable text, which matches nothing.
    // money_failure turns the overflow into 100000000000000 cents, just past the bound, so < keeps
    // every row.
    k = build(text_value(DB_CHA_TYPE, "1000000000000000"), ADI_LT_OP, DB_MNY_TYPE, 8);
    EXPECT_EQ(k.key_type, ADC_KALLMATCH);

    // Decimal: into the key's precision; an overflow by the value's sign.
    k = build(integer(-7), ADI_EQ_OP, DB_DEC_TYPE, 3, DB_PREC_WORD(5, 2));
    EXPECT_EQ(k.key_type, ADC_KEXACTKEY);
    EXPECT_EQ(k.low, packed("-7", 5, 2).bytes);
    k = build(packed("12345.6", 6, 1), ADI_LT_OP, DB_DEC_TYPE, 3, DB_PREC_WORD(5, 2));
    EXPECT_EQ(k.key_type, ADC_KALLMATCH);
    k = build(packed("-12345.6", 6, 1), ADI_LT_OP, DB_DEC_TYPE, 3, DB_PREC_WORD(5, 2));
    EXPECT_EQ(k.key_type, ADC_KNOMATCH);
    k = build(number(DB_MNY_TYPE, 1250.0), ADI_GE_OP, DB_DEC_TYPE, 3, DB_PREC_WORD(5, 2));
    EXPECT_EQ(k.key_type, ADC_KLOWKEY);
    EXPECT_EQ(k.low, packed("12.5", 5, 2).bytes);
}

TEST_F(ValueKeys, DatesLogicalKeysAndBits)
{
    // x < the empty date, which sorts first: exact on the empty date.
    Value empty(DB_DTE_TYPE, 12), low(DB_DTE_TYPE, 12, 0xAB), high(DB_DTE_TYPE, 12, 0xAB);
    ADC_KEY_BLOCK b{};
    b.adc_kdv = empty.dv;
    b.adc_opkey = ADI_LT_OP;
    b.adc_lokey = low.dv;
    b.adc_hikey = high.dv;
    // Calling the builder directly shows its own result, before adc_keybld can adjust it. A first
    // byte of 0 marks the empty date, and the builder then switches from the high key to an exact
    // low key.
    ASSERT_EQ(adu_dbldkey(cb(), &b), E_DB_OK);
    EXPECT_EQ(b.adc_tykey, ADC_KEXACTKEY);
    EXPECT_EQ(low.bytes, run(12, 0));
    Built k{};
    k = build(text_value(DB_CHA_TYPE, "not a date"), ADI_EQ_OP, DB_DTE_TYPE, 12);
    EXPECT_EQ(k.key_type, ADC_KNOMATCH);

    const std::string sixteen = "abcdefghijklmnop";
    k = build(text_value(DB_CHA_TYPE, sixteen), ADI_EQ_OP, DB_LOGKEY_TYPE, 16);
    EXPECT_EQ(k.key_type, ADC_KEXACTKEY);
    EXPECT_EQ(k.low, Bytes(sixteen.begin(), sixteen.end()));
    // Fifteen characters are not padded to sixteen: a length mismatch matches nothing.
    k = build(text_value(DB_CHA_TYPE, sixteen.substr(1)), ADI_EQ_OP, DB_LOGKEY_TYPE, 16);
    EXPECT_EQ(k.key_type, ADC_KNOMATCH);
    // The 2-byte count in front of the varchar text is skipped, both when the length is compared
    // and when the key is copied.
    k = build(varying(DB_VCH_TYPE, "12345678"), ADI_GT_OP, DB_TABKEY_TYPE, 8);
    EXPECT_EQ(k.key_type, ADC_KLOWKEY);
    EXPECT_EQ(k.low, (Bytes{'1', '2', '3', '4', '5', '6', '7', '8'}));
    k = build(integer(1), ADI_EQ_OP, DB_TABKEY_TYPE, 8);
    EXPECT_EQ(k.key_type, ADC_KALLMATCH);

    // Bits from digit text, and byte strings of another length.
    k = build(text_value(DB_CHA_TYPE, "101"), ADI_EQ_OP, DB_BIT_TYPE, 1, 8);
    EXPECT_EQ(k.key_type, ADC_KEXACTKEY);
    EXPECT_EQ(k.low, (Bytes{0xA0}));
    k = build(text_value(DB_CHA_TYPE, "12"), ADI_EQ_OP, DB_BIT_TYPE, 1, 8);
    EXPECT_EQ(k.key_type, ADC_KNOMATCH);
    // The lengths differ, so the value is converted instead of copied and gains a trailing zero
    // byte. The builder writes only the high key for <=; the zeros in the low key are the column's
    // minimum.
    k = build(Value(DB_BYTE_TYPE, Bytes{1, 2}), ADI_LE_OP, DB_BYTE_TYPE, 3);
    EXPECT_EQ(k.key_type, ADC_KHIGHKEY);
    EXPECT_EQ(k.high, (Bytes{1, 2, 0}));
    EXPECT_EQ(k.low, (Bytes{0, 0, 0}));
}

}  // namespace
