// Histogram types and lengths of columns, elements of values, bounds and
// predecessors of histogram values.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "adf.h"
#include "adf_errors.h"
#include "adf_routines.h"
#include "tests/security_object_service.h"
#include "tests/started_facility.h"

namespace {

// Follows a column into its statistics: adc_hg_dtln turns its type and length into a histogram
// type, adc_helem turns a value into an element of that type, the bound services give the ends of
// the range, and adc_hdec steps an element down to its predecessor. The tests that compare whole
// results prefill the buffer with 0x55, so a byte left unwritten shows up. Failures are checked by
// status and by the code left in the session block.
class Histograms : public StartedFacility {};

TEST_F(Histograms, ColumnTypesMapOntoHistogramTypesAndLengths)
{
    struct Case {
        DB_DT_ID type;
        int32_t length;
        int16_t prec;
        // The histogram's length on entry is the length asked for; zero or less asks for none in
        // particular.
        int32_t asked;
        DB_DT_ID hist_type;
        int32_t hist_length;
        int16_t hist_prec;
    };
    // Varying strings lose their 2 count bytes, so 100 becomes 98. A shorter request is honoured,
    // as 20 is, but one of 40 cannot exceed a 10-byte column, and 3000 is cut to 1950. Labels take
    // 64 whatever is asked. A nullable integer of 5 bytes maps like its 4-byte base type.
    const Case cases[] = {
        {DB_VCH_TYPE, 100, 0, 0, DB_CHA_TYPE, 98, 0},
        {DB_VCH_TYPE, 100, 0, 20, DB_CHA_TYPE, 20, 0},
        {DB_CHA_TYPE, 3000, 0, 0, DB_CHA_TYPE, 1950, 0},
        {DB_CHR_TYPE, 10, 0, 40, DB_CHA_TYPE, 10, 0},
        {DB_TXT_TYPE, 12, 0, -1, DB_CHA_TYPE, 10, 0},
        {DB_LOGKEY_TYPE, 16, 0, 0, DB_CHA_TYPE, 16, 0},
        {DB_DEC_TYPE, 8, DB_PREC_WORD(15, 2), 0, DB_FLT_TYPE, 8, 0},
        {DB_DTE_TYPE, 12, 0, 0, DB_INT_TYPE, 4, 0},
        {DB_MNY_TYPE, 8, 0, 0, DB_INT_TYPE, 4, 0},
        {DB_FLT_TYPE, 4, 0, 0, DB_FLT_TYPE, 4, 0},
        {-DB_INT_TYPE, 5, 0, 0, DB_INT_TYPE, 4, 0},
        {DB_SECID_TYPE, 8, 0, 0, DB_CHA_TYPE, 64, 0},
        {-DB_SEC_TYPE, 25, 0, 10, DB_CHA_TYPE, 64, 0},
    };
    for (const Case &c : cases) {
        DB_DATA_VALUE column{nullptr, c.length, c.type, c.prec};
        // The type of 0 and precision of 7 are stale values that the call has to replace.
        DB_DATA_VALUE hist{nullptr, c.asked, 0, 7};
        ASSERT_EQ(adc_hg_dtln(cb(), &column, &hist), E_DB_OK) << c.type;
        EXPECT_EQ(hist.db_datatype, c.hist_type) << c.type;
        EXPECT_EQ(hist.db_length, c.hist_length) << c.type;
        EXPECT_EQ(hist.db_prec, c.hist_prec) << c.type;
    }
}

TEST_F(Histograms, TypesWithoutHistogramAreRefused)
{
    // Bit types are refused by their attributes although the slot maps them.
    for (DB_DT_ID type : {DB_BIT_TYPE, DB_VBIT_TYPE, DB_BOO_TYPE, DB_LTXT_TYPE, DB_LVCH_TYPE}) {
        DB_DATA_VALUE column{nullptr, 100, type, 0};
        DB_DATA_VALUE hist{};
        EXPECT_EQ(adc_hg_dtln(cb(), &column, &hist), E_DB_ERROR) << type;
        EXPECT_EQ(code(), E_AD3011_NO_HISTOGRAM) << type;
    }
    // An id that is no datatype gets its own code, distinct from a known type that has no
    // histogram.
    DB_DATA_VALUE unknown{nullptr, 4, 99, 0};
    DB_DATA_VALUE hist{};
    EXPECT_EQ(adc_hg_dtln(cb(), &unknown, &hist), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD2004_BAD_DTID);

    // The slot itself maps the bit types.
    DB_DATA_VALUE bits{nullptr, 100, DB_BIT_TYPE, 0};
    // Calling the slot directly skips the attribute check of adc_hg_dtln; the 100-byte column is
    // cut to 8 bytes.
    ASSERT_EQ(adc_1hg_dtln_qmx(cb(), &bits, &hist), E_DB_OK);
    EXPECT_EQ(hist.db_datatype, DB_BIT_TYPE);
    EXPECT_EQ(hist.db_length, 8);
    EXPECT_EQ(hist.db_prec, 8);
}

TEST_F(Histograms, ElementsCopyAtMostTheValueAndFillTheRest)
{
    struct Case {
        Value value;
        int32_t hist_length;
        std::vector<unsigned char> element;
    };
    // The source type decides the fill: zero bytes for c, text and bits, blanks for char and
    // varchar. The count of 12 bits covers one whole byte, so 0xAB is expected and 0xC0 is not.
    // The integer -2 keeps its own byte order, low byte first.
    const Case cases[] = {
        {text_value(DB_CHR_TYPE, "a b"), 4, {'a', 'b', 0, 0}},
        {text_value(DB_CHA_TYPE, "ab"), 4, {'a', 'b', ' ', ' '}},
        {varying(DB_VCH_TYPE, "ab", 6), 4, {'a', 'b', ' ', ' '}},
        {varying(DB_TXT_TYPE, "ab", 6), 4, {'a', 'b', 0, 0}},
        // A count beyond the buffer copies only the buffer.
        {Value(DB_VCH_TYPE, {200, 0, 'x', 'y'}), 4, {'x', 'y', ' ', ' '}},
        {Value(DB_VBIT_TYPE, {12, 0, 0, 0, 0xAB, 0xC0}), 3, {0xAB, 0, 0}},
        {Value(DB_BIT_TYPE, std::vector<unsigned char>{0xF0}), 2, {0xF0, 0}},
        {integer(-2, 2), 2, {0xFE, 0xFF}},
    };
    for (const Case &c : cases) {
        Value value = c.value;
        Value hist(DB_CHA_TYPE, c.hist_length, 0x55);
        ASSERT_EQ(adc_helem(cb(), &value.dv, &hist.dv), E_DB_OK) << value.dv.db_datatype;
        EXPECT_EQ(hist.bytes, c.element) << value.dv.db_datatype;
    }
}

TEST_F(Histograms, ShortLabelElementReadsOnlyItsEightBytes)
{
    Value label(DB_SECID_TYPE, {1, 2, 3, 4, 5, 6, 7, 8});
    Value hist(DB_CHA_TYPE, 64, 0x55);
    ASSERT_EQ(adc_helem(cb(), &label.dv, &hist.dv), E_DB_OK);
    // Zeros are expected behind the 8 label bytes, so neither the 0x55 prefill nor anything read
    // past the label may remain.
    std::vector<unsigned char> expected(64, 0);
    for (int i = 0; i < 8; ++i)
        expected[i] = static_cast<unsigned char>(i + 1);
    EXPECT_EQ(hist.bytes, expected);
}

TEST_F(Histograms, LabelElementIsItsText)
{
    const Label bytes = make_label(3, {1, 5});
    Value label = Value(DB_SEC_TYPE, {bytes.begin(), bytes.end()}).nullable();
    Value hist(DB_CHA_TYPE, 64, 0x55);
    ASSERT_EQ(adc_helem(cb(), &label.dv, &hist.dv), E_DB_OK) << s.text();
    std::string expected = "L3:1,5";
    // The label's text is padded with blanks to the full 64 bytes, unlike the short label's zeros.
    expected.resize(64, ' ');
    EXPECT_EQ(std::string(hist.bytes.begin(), hist.bytes.end()), expected);
}

TEST_F(Histograms, LabelElementFailures)
{
    // A label without text, and a histogram type the label does not coerce
    // into, become 0x21090; an internal failure of the coercion stays itself.
    Label refused = make_label(3, {1});
    refused[20] = 1;   // a byte the label model keeps zero
    struct Case {
        Label label;
        DB_DT_ID hist_type;
        // Kept for each case because the internal failure is E_DB_SEVERE, where the others are
        // E_DB_ERROR.
        DB_STATUS status;
        int32_t code;
    };
    const Case cases[] = {
        {refused, DB_CHA_TYPE, E_DB_ERROR, E_AD1090_BAD_DEFAULT},
        {top_label(), DB_CHA_TYPE, E_DB_ERROR, E_AD1090_BAD_DEFAULT},
        {make_label(3, {1}), DB_INT_TYPE, E_DB_ERROR, E_AD1090_BAD_DEFAULT},
        {make_label(3, {1}), DB_SECID_TYPE, E_DB_SEVERE, E_AD9004_SECLABEL_INTERNAL},
    };
    for (const Case &c : cases) {
        Value label(DB_SEC_TYPE, {c.label.begin(), c.label.end()});
        Value hist(c.hist_type, 64);
        EXPECT_EQ(adc_helem(cb(), &label.dv, &hist.dv), c.status) << c.hist_type;
        EXPECT_EQ(code(), c.code) << c.hist_type;
    }
}

TEST_F(Histograms, ElementOfNullFailsAndNullableValuesPassAsBase)
{
    Value null = integer(5).nullable(true);
    Value hist(DB_INT_TYPE, 4);
    EXPECT_EQ(adc_helem(cb(), &null.dv, &hist.dv), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD1050_NULL_HISTOGRAM);

    // The null byte is present but 0, so the value passes as its 4-byte base integer.
    Value five = integer(5).nullable(false);
    ASSERT_EQ(adc_helem(cb(), &five.dv, &hist.dv), E_DB_OK);
    EXPECT_EQ(hist.as<int32_t>(), 5);
}

TEST_F(Histograms, DecimalElementIsItsFloat)
{
    // The digits 125 with scale 1 make 12.5, which a double holds exactly, so comparing for
    // equality is sound.
    Value dec(DB_DEC_TYPE, {0x12, 0x5C}, DB_PREC_WORD(3, 1));   // 12.5
    Value hist(DB_FLT_TYPE, 8);
    ASSERT_EQ(adc_helem(cb(), &dec.dv, &hist.dv), E_DB_OK);
    EXPECT_EQ(hist.as<double>(), 12.5);
}

TEST_F(Histograms, BoundsByColumnType)
{
    struct Case {
        // The lowest, highest and default bounds share one signature, so a single loop can run
        // them all.
        DB_STATUS (*bound)(ADF_CB *, DB_DATA_VALUE *, DB_DATA_VALUE *);
        DB_DT_ID column;
        int32_t hist_length;
        std::vector<unsigned char> expected;
    };
    // This and the two helpers after it give a number's bytes in the machine's own order, as the
    // bound routines store them.
    auto i2 = [](int16_t v) {
        std::vector<unsigned char> b(2);
        std::memcpy(b.data(), &v, 2);
        return b;
    };
    auto i4 = [](int32_t v) {
        std::vector<unsigned char> b(4);
        std::memcpy(b.data(), &v, 4);
        return b;
    };
    auto f8 = [](double v) {
        std::vector<unsigned char> b(8);
        std::memcpy(b.data(), &v, 8);
        return b;
    };
    // For integers the histogram length picks the bound: the default maximum is 1000 in 2 bytes
    // and 5000 in 4. Strings repeat one byte over the whole element, such as 'A' for the default
    // minimum and 'z' for the default maximum.
    const Case cases[] = {
        {adc_dhmax, DB_INT_TYPE, 2, i2(1000)},
        {adc_hmin, DB_INT_TYPE, 2, i2(-32768)},
        {adc_dhmax, DB_INT_TYPE, 4, i4(5000)},
        {adc_hmax, DB_INT_TYPE, 1, {127}},
        // An integer element of another length is not written.
        {adc_hmax, DB_INT_TYPE, 3, {0x55, 0x55, 0x55}},
        {adc_hmin, DB_DTE_TYPE, 4, i4(INT32_MIN)},
        {adc_hmax, DB_MNY_TYPE, 4, i4(999999999)},
        {adc_hmax, DB_DEC_TYPE, 8, f8(1e31)},
        {adc_dhmax, DB_FLT_TYPE, 8, f8(1000.0)},
        {adc_hmin, DB_FLT_TYPE, 8, f8(-1e37)},
        {adc_hmax, DB_TXT_TYPE, 3, {0x7F, 0x7F, 0x7F}},
        {adc_hmin, DB_CHR_TYPE, 2, {'!', '!'}},
        {adc_dhmin, DB_VCH_TYPE, 2, {'A', 'A'}},
        {adc_dhmax, DB_CHA_TYPE, 2, {'z', 'z'}},
        {adc_dhmax, DB_SECID_TYPE, 2, {0xFF, 0xFF}},
        {adc_hmax, DB_BYTE_TYPE, 2, {0xFF, 0xFF}},
        {adc_hmin, DB_SEC_TYPE, 64, std::vector<unsigned char>(64, 0x00)},
        {adc_hmax, DB_SEC_TYPE, 64, std::vector<unsigned char>(64, 0xFF)},
    };
    for (const Case &c : cases) {
        // The column carries no data and the same length of 10 for every type; the expected bounds
        // follow from its type and the histogram's length.
        DB_DATA_VALUE column{nullptr, 10, c.column, 0};
        Value hist(DB_CHA_TYPE, c.hist_length, 0x55);
        ASSERT_EQ(c.bound(cb(), &column, &hist.dv), E_DB_OK) << c.column;
        EXPECT_EQ(hist.bytes, c.expected) << c.column << " " << c.hist_length;
    }
    float f = 0;
    DB_DATA_VALUE column{nullptr, 4, DB_FLT_TYPE, 0};
    DB_DATA_VALUE hist{&f, 4, DB_FLT_TYPE, 0};
    ASSERT_EQ(adc_hmax(cb(), &column, &hist), E_DB_OK);
    // 1e37 has to be rounded to float for the comparison, as the double differs from the stored
    // float4.
    EXPECT_EQ(f, static_cast<float>(1e37));

    DB_DATA_VALUE label{nullptr, 8, DB_SECID_TYPE, 0};
    // The short label has a default maximum, tested above, but asking for its minimum is an
    // internal error.
    EXPECT_EQ(adc_hmin(cb(), &label, &hist), E_DB_SEVERE);
    EXPECT_EQ(code(), E_AD9999_INTERNAL_ERROR);
}

TEST_F(Histograms, PredecessorsOfHistogramValues)
{
    struct Case {
        Value value;
        std::vector<unsigned char> expected;
    };
    // Bytes count down with a borrow: a trailing 0x00 turns into 0xFF and the byte before it drops
    // by one, so 01 00 00 becomes 00 FF FF. The lowest values, all zero bits or -32768 in 2 bytes,
    // stay as they are instead of wrapping round. Floats move by a small fraction, so -2.0 grows
    // in magnitude, and 0.0, where a fraction would change nothing, becomes -1e-14.
    const Case cases[] = {
        {Value(DB_CHA_TYPE, {'a', 0x00}), {'a' - 1, 0xFF}},
        {Value(DB_BYTE_TYPE, {0x01, 0x00, 0x00}), {0x00, 0xFF, 0xFF}},
        {Value(DB_BIT_TYPE, {0x00, 0x00}), {0x00, 0x00}},
        {integer(-32768, 2), integer(-32768, 2).bytes},
        {integer(-128, 1), integer(-128, 1).bytes},
        {integer(10), integer(9).bytes},
        {number(DB_FLT_TYPE, 0.0), number(DB_FLT_TYPE, -1e-14).bytes},
        {number(DB_FLT_TYPE, 2.0f), number(DB_FLT_TYPE, 2.0f * static_cast<float>(1 - 1e-5)).bytes},
        {number(DB_FLT_TYPE, -2.0), number(DB_FLT_TYPE, -2.0 * (1 + 1e-14)).bytes},
    };
    for (const Case &c : cases) {
        Value value = c.value;
        Value result(value.dv.db_datatype, value.dv.db_length, 0x55);
        ASSERT_EQ(adc_hdec(cb(), &value.dv, &result.dv), E_DB_OK) << value.dv.db_datatype;
        // Floats are compared byte for byte too, so the expected values must round exactly as the
        // service's arithmetic does.
        EXPECT_EQ(result.bytes, c.expected) << value.dv.db_datatype;
    }
}

TEST_F(Histograms, PredecessorRefusals)
{
    struct Case {
        Value value;
        DB_DT_ID result_type;
        int32_t code;
    };
    // The nullable integer is refused although its base type works, and c is refused because its
    // histograms are of type char. The unknown type 99 is given on both sides, so that a mismatch
    // cannot be what is reported.
    const Case cases[] = {
        {integer(5).nullable(), -DB_INT_TYPE, E_AD3011_NO_HISTOGRAM},
        {integer(5), DB_FLT_TYPE, E_AD3001_DTS_NOT_SAME},
        {Value(DB_INT_TYPE, 3), DB_INT_TYPE, E_AD2005_BAD_LENGTH},
        {text_value(DB_CHR_TYPE, "ab"), DB_CHR_TYPE, E_AD3011_NO_HISTOGRAM},
        {Value(99, 2), 99, E_AD2004_BAD_DTID},
    };
    for (const Case &c : cases) {
        Value value = c.value;
        Value result(c.result_type, 8);
        EXPECT_EQ(adc_hdec(cb(), &value.dv, &result.dv), E_DB_ERROR) << c.code;
        EXPECT_EQ(code(), c.code);
    }
}

}  // namespace
