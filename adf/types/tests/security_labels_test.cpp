// Security labels and short security labels: compares and raw compares with
// the top and bottom values, text, hex, length, bounds, byte conversions,
// exports, the session label and read access; every id operation without a
// security-object service and with the test service; the aggregates.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "adf_errors.h"
#include "adf_routines.h"
#include "adf_security.h"
#include "tests/aggregate_fixture.h"
#include "cx/tests/cx_fixture.h"
#include "tests/security_object_service.h"
#include "tests/started_facility.h"
#include <portlayer/compat.h>
#include <portlayer/sl.h>

namespace {

// The braces build a byte vector from the iterator pair, so the value owns a copy of the label's
// bytes and takes its length from them.
Value label_value(const Label &bytes) { return Value(DB_SEC_TYPE, {bytes.begin(), bytes.end()}); }
Value lbl(int level, std::initializer_list<int> compartments = {})
{
    return label_value(make_label(level, compartments));
}
Value top() { return label_value(top_label()); }
// The bottom is a buffer of zero bytes at full label length. It is not a label that make_label(1)
// would give, and several tests below rely on that difference.
Value bottom() { return Value(DB_SEC_TYPE, ADF_SECLABEL_LENGTH, 0); }
Value id_value(const Id &bytes) { return Value(DB_SECID_TYPE, {bytes.begin(), bytes.end()}); }
// Ids have their own extremes, 0xFF or zero in each byte. They are told from ordinary ids by their
// bytes alone, which is why WhatWorksWithoutAService can compare them with no service installed.
Value top_id() { return Value(DB_SECID_TYPE, ADF_SECID_LENGTH, 0xFF); }
Value bottom_id() { return Value(DB_SECID_TYPE, ADF_SECID_LENGTH, 0); }

// Reads a counted value: a two-byte count in the machine's byte order, then that many characters.
// Bytes behind the count are ignored, so a large buffer with a short text compares equal to the
// text. The value must hold at least two bytes and a count that fits its buffer.
std::string counted_text(const Value &v)
{
    uint16_t count = 0;
    std::memcpy(&count, v.bytes.data(), 2);
    return std::string(reinterpret_cast<const char *>(v.bytes.data()) + 2, count);
}
// The descriptor of a temporary value, alive to the end of the full expression.
DB_DATA_VALUE *dv_of(Value &&v) { return &v.dv; }

// Returns the whole buffer, padding included, so an expected fixed-length text has to spell out
// its trailing blanks.
std::string fixed_text(const Value &v) { return std::string(v.bytes.begin(), v.bytes.end()); }

// Labels off (SLhaslabels nonzero) for the life of the object.
struct LabelsOff {
    // The switch is global to the label layer. The destructor sets it to 0 instead of restoring an
    // earlier value, so two of these objects must not overlap in one test.
    LabelsOff() { SLsetHasLabelsForTest(1); }
    ~LabelsOff() { SLsetHasLabelsForTest(0); }
};

// Helpers for reaching one operation through different entries: call goes through adf_func by
// instance id, slot_compare through the datatype's compare, raw straight into the raw compare
// routines. They zero the error code first, so a following code() belongs to that call. Tests that
// call a routine directly use clear() where an older code could mislead.
class SecurityLabels : public StartedFacility {
protected:
    // One instance through adf_func into `result`; the status.
    DB_STATUS call(int16_t fiid, Value &result, Value *a, Value *b = nullptr)
    {
        // The block gets copies of the descriptors, but their data pointers still lead to the
        // callers' buffers. Result bytes therefore arrive in `result`, while a change to the
        // descriptor itself would stay in this block.
        ADF_FN_BLOCK fn{};
        fn.adf_fi_id = fiid;
        // A null argument leaves its descriptor zeroed; instance 949, which takes no operand, is
        // called this way.
        if (a != nullptr)
            fn.adf_1_dv = a->dv;
        if (b != nullptr)
            fn.adf_2_dv = b->dv;
        fn.adf_r_dv = result.dv;
        s.cb.adf_errcb.ad_errcode = 0;
        return adf_func(cb(), &fn);
    }
    // Taking the operands by value lets tests pass temporaries and const table entries, and keeps
    // the tables unchanged whatever the routine does to its arguments.
    DB_STATUS call(int16_t fiid, Value &result, Value a) { return call(fiid, result, &a); }
    DB_STATUS call(int16_t fiid, Value &result, Value a, Value b) { return call(fiid, result, &a, &b); }

    int32_t slot_compare(Value a, Value b, DB_STATUS *status)
    {
        // 99 is no outcome of a compare, so a caller that gets it back knows the routine left the
        // result alone.
        int32_t order = 99;
        s.cb.adf_errcb.ad_errcode = 0;
        *status = adc_compare(cb(), &a.dv, &b.dv, &order);
        return order;
    }

    int32_t raw(int16_t fiid, Value a, Value b, DB_STATUS *status)
    {
        // The same marker as in slot_compare. Two labels go to the label routine; any other pair,
        // a label with an id included, goes to the id routine. The instance id is passed on
        // unchecked, so a test can pair it with operands it does not fit.
        int32_t outcome = 99;
        s.cb.adf_errcb.ad_errcode = 0;
        *status = a.dv.db_datatype == DB_SEC_TYPE && b.dv.db_datatype == DB_SEC_TYPE
                      ? adu_10seclbl_rawcmp(cb(), fiid, &a.dv, &b.dv, &outcome)
                      : adu_10secid_rawcmp(cb(), fiid, &a.dv, &b.dv, &outcome);
        return outcome;
    }

    void clear() { s.cb.adf_errcb.ad_errcode = 0; }
};

// The comparison instances on two labels, on two ids and with a label and an
// id, in the order =, !=, <, >, <=, >=.
constexpr int16_t kLabelOps[] = {577, 576, 578, 579, 580, 581};
// Same order as kLabelOps, so index i means the same operator in all four tables and in
// outcomes(). The ids are not ascending: 917 is = and 914 is !=.
constexpr int16_t kIdOps[] = {917, 914, 915, 918, 916, 919};
// Left operand an id, right operand a label; 937 is = and 945 is <.
constexpr int16_t kIdLabelOps[] = {937, 939, 945, 947, 943, 941};
// The mirrored set with the label on the left, so 946 is label < id.
constexpr int16_t kLabelIdOps[] = {938, 940, 946, 948, 944, 942};

// Outcomes of =, !=, <, >, <=, >= for a relation.
std::vector<int32_t> outcomes(int relation)
{
    // A relation of 1 gives 0, 1, 0, 1, 0, 1. The disjoint marker 2 used in the tables below must
    // not come here, because it would read as "greater"; callers test for it first and expect -1.
    return {relation == 0, relation != 0, relation < 0, relation > 0, relation <= 0, relation >= 0};
}

// The extremes are settled by their bytes before the label layer is asked. Collation and dominance
// agree for them, so one relation per case serves the slot, the six raw compares and the disjoint
// test.
TEST_F(SecurityLabels, TopAndBottomDecideWithoutTheLabelLayer)
{
    const struct {
        const char *what;
        Value a, b;
        int relation;
    } cases[] = {
        {"two tops", top(), top(), 0},
        {"two bottoms", bottom(), bottom(), 0},
        {"top over ordinary", top(), lbl(200, {1, 2, 3}), 1},
        {"ordinary under top", lbl(200, {1}), top(), -1},
        {"ordinary over bottom", lbl(1), bottom(), 1},
        {"bottom under ordinary", bottom(), lbl(1), -1},
        {"top over bottom", top(), bottom(), 1},
    };
    for (const auto &c : cases) {
        // Taken before any compare of the case and checked again after the last one, so a single
        // call into the label layer by any of the eight operations fails the case.
        const int32_t before = SLcallCountForTest();
        DB_STATUS st;
        EXPECT_EQ(slot_compare(c.a, c.b, &st), c.relation) << c.what;
        EXPECT_EQ(st, E_DB_OK);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(raw(kLabelOps[i], c.a, c.b, &st), outcomes(c.relation)[i]) << c.what << i;
            EXPECT_EQ(st, E_DB_OK);
        }
        // Starts at 7 so that a 0 has to be written by the instance. An extreme label is
        // comparable with every other, so 909 must answer 0 for all these pairs.
        Value disjoint = integer(7);
        ASSERT_EQ(call(909, disjoint, c.a, c.b), E_DB_OK);
        EXPECT_EQ(disjoint.as<int32_t>(), 0) << c.what;
        EXPECT_EQ(SLcallCountForTest(), before) << c.what;
    }
}

// The slot needs a total order for sorting, while the raw compares follow dominance, which is
// partial. L3:1 against L2:2 shows the split: the slot says 1, yet neither label dominates,
// because compartment 2 is missing from the first and the level is lower in the second.
TEST_F(SecurityLabels, OrdinaryLabelsCollateInTheSlotAndDominateInRawCompares)
{
    const struct {
        Value a, b;
        int collation;
        int dominance;   // 2: disjoint
    } cases[] = {
        {lbl(3, {1, 5}), lbl(3, {1, 5}), 0, 0},
        {lbl(3, {1, 5}), lbl(2, {1}), 1, 1},
        {lbl(2, {1}), lbl(3, {1, 5}), -1, -1},
        {lbl(3, {1}), lbl(2, {2}), 1, 2},
        {lbl(2, {2}), lbl(3, {1}), -1, 2},
    };
    for (const auto &c : cases) {
        DB_STATUS st;
        EXPECT_EQ(slot_compare(c.a, c.b, &st), c.collation);
        EXPECT_EQ(st, E_DB_OK);
        for (int i = 0; i < 6; ++i) {
            // For disjoint labels all six operators give -1, unknown. Even != does not turn true,
            // although the labels plainly differ.
            const int32_t expected = c.dominance == 2 ? -1 : outcomes(c.dominance)[i];
            EXPECT_EQ(raw(kLabelOps[i], c.a, c.b, &st), expected) << kLabelOps[i];
            EXPECT_EQ(st, E_DB_OK);
        }
        Value disjoint = integer(7);
        ASSERT_EQ(call(909, disjoint, c.a, c.b), E_DB_OK);
        EXPECT_EQ(disjoint.as<int32_t>(), c.dominance == 2 ? 1 : 0);
    }
}

// Failing compares must leave the outcome at its preset value and report a code. Wrong shapes and
// wrong instances give the internal error; bytes of the right shape that are no label give
// E_AD1095_BAD_SECLABEL.
TEST_F(SecurityLabels, ComparesRefuseBadOperandsAndStatuses)
{
    DB_STATUS st;
    // A label type with 8 bytes in place of 24, so the length check has to catch it before any
    // byte is compared.
    Value short_label(DB_SEC_TYPE, 8, 3);
    slot_compare(lbl(3), short_label, &st);
    EXPECT_EQ(code(), E_AD9004_SECLABEL_INTERNAL);
    EXPECT_EQ(raw(577, lbl(3), short_label, &st), 99);
    EXPECT_EQ(code(), E_AD9004_SECLABEL_INTERNAL);
    // An instance that is no comparison of two labels.
    raw(917, lbl(3), lbl(4), &st);
    EXPECT_EQ(code(), E_AD9004_SECLABEL_INTERNAL);
    // The reverse mismatch: a label instance reaching the id routine. The second operand is the
    // top id, which would otherwise decide without a service, so the instance is refused even for
    // an extreme.
    raw(577, id_value(make_id(1)), top_id(), &st);
    EXPECT_EQ(code(), E_AD9004_SECLABEL_INTERNAL);
    // Bytes the label layer refuses.
    Value level_zero = lbl(0, {4});
    // Level 0 with compartment 4 is not the all-zero bottom, so no shortcut applies and the label
    // layer gets to see and refuse it.
    slot_compare(level_zero, lbl(3), &st);
    EXPECT_EQ(code(), E_AD1095_BAD_SECLABEL);
    raw(577, level_zero, lbl(3), &st);
    EXPECT_EQ(code(), E_AD1095_BAD_SECLABEL);

    // A status the label layer never gives fails every compare, so that no
    // comparison (not even != or <=) turns true on a failure.
    SLforceCompareStatusForTest(0x12999);
    slot_compare(lbl(3), lbl(4), &st);
    EXPECT_EQ(code(), E_AD9004_SECLABEL_INTERNAL);
    // Tried with every operator because a status mapped to "not equal" or "less" would satisfy
    // some of them; for L3 against L4 that would be !=, < and <=.
    for (int16_t fiid : kLabelOps) {
        EXPECT_EQ(raw(fiid, lbl(3), lbl(4), &st), 99) << fiid;
        EXPECT_EQ(st, E_DB_SEVERE);
        EXPECT_EQ(code(), E_AD9004_SECLABEL_INTERNAL);
    }
    Value disjoint = integer(7);
    EXPECT_EQ(call(909, disjoint, lbl(3), lbl(4)), E_DB_SEVERE);
    EXPECT_EQ(disjoint.as<int32_t>(), 7);
    // The forced status is global and would fail compares in later tests. The checks since it was
    // set are EXPECTs, which carry on after a failure, so this line is reached; an ASSERT among
    // them could leave the status forced.
    SLforceCompareStatusForTest(0);
}

// The result's type and room decide what is written: the external text, the text cut short, or the
// label's raw bytes when the room is exactly 24.
TEST_F(SecurityLabels, LabelsIntoText)
{
    // 2002 bytes are a two-byte count and room for 2000 characters, far from both the cut and the
    // 24-byte case.
    Value external = varying(DB_VCH_TYPE, "", 2002);
    ASSERT_EQ(call(675, external, lbl(3, {1, 5})), E_DB_OK);
    EXPECT_EQ(counted_text(external), "L3:1,5");

    // Filled with '#' so that the four blanks after the six characters of "L3:1,5" are seen to be
    // written.
    Value fixed = text_value(DB_CHA_TYPE, "##########");
    ASSERT_EQ(adc_cvinto(cb(), dv_of(lbl(3, {1, 5})), &fixed.dv), E_DB_OK);
    EXPECT_EQ(fixed_text(fixed), "L3:1,5    ");

    // Cut to the room: the last character becomes '>'.
    Value small = varying(DB_VCH_TYPE, "", 6);
    // Six bytes less the count leave four characters. The full text "L3:1,5,17" does not fit, so
    // three characters are kept and the fourth is the mark.
    ASSERT_EQ(adu_3seclbltostr(cb(), dv_of(lbl(3, {1, 5, 17})), &small.dv), E_DB_OK);
    EXPECT_EQ(counted_text(small), "L3:>");
    // A fixed text has no count, so all five bytes are room: "L3:1" and the mark.
    Value small_char = text_value(DB_CHA_TYPE, "#####");
    ASSERT_EQ(adc_cvinto(cb(), dv_of(lbl(3, {1, 5})), &small_char.dv), E_DB_OK);
    EXPECT_EQ(fixed_text(small_char), "L3:1>");

    // A room of exactly 24 takes the label's bytes, a counted one with the
    // count 24.
    const Label bytes = make_label(9, {0, 127});
    Value internal = text_value(DB_CHA_TYPE, std::string(24, '#'));
    ASSERT_EQ(call(673, internal, label_value(bytes)), E_DB_OK);
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.end()), internal.bytes);
    // 26 is the two-byte count plus 24, which makes the room behind the count exactly a label
    // long.
    Value counted = varying(DB_VCH_TYPE, "", 26);
    ASSERT_EQ(adc_cvinto(cb(), dv_of(label_value(bytes)), &counted.dv), E_DB_OK);
    EXPECT_EQ(counted_text(counted), std::string(bytes.begin(), bytes.end()));

    // The top label has no text.
    EXPECT_EQ(call(675, external, top()), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD1063_SL_EXTERNAL);

    // While labels are not in force the text is empty or blank.
    LabelsOff off;
    // The object lives to the end of the test, so checks that need labels in force must stand
    // above it. The same label gave "L3:1,5" at the start.
    ASSERT_EQ(call(675, external, lbl(3, {1, 5})), E_DB_OK);
    EXPECT_EQ(counted_text(external), "");
    ASSERT_EQ(adc_cvinto(cb(), dv_of(lbl(3, {1, 5})), &fixed.dv), E_DB_OK);
    EXPECT_EQ(fixed_text(fixed), std::string(10, ' '));
}

// Parsing is tried from each character type. Failures must leave the target as it was, so it
// starts as a valid label, L9, that none of the texts produce.
TEST_F(SecurityLabels, TextIntoLabels)
{
    // The first text has trailing blanks, which a fixed-length char normally carries and which the
    // parse must accept. An empty text is refused rather than read as the bottom. The label column
    // is unused for failing cases.
    const struct {
        Value text;
        DB_STATUS status;
        Label label;
    } cases[] = {
        {text_value(DB_CHA_TYPE, "L3:1,5   "), E_DB_OK, make_label(3, {1, 5})},
        {varying(DB_VCH_TYPE, "L2:2"), E_DB_OK, make_label(2, {2})},
        {varying(DB_TXT_TYPE, "L7"), E_DB_OK, make_label(7)},
        {text_value(DB_CHR_TYPE, "L1:0"), E_DB_OK, make_label(1, {0})},
        {varying(DB_LTXT_TYPE, "L254:127"), E_DB_OK, make_label(254, {127})},
        {text_value(DB_CHA_TYPE, "L3:x"), E_DB_ERROR, {}},
        {varying(DB_VCH_TYPE, ""), E_DB_ERROR, {}},
    };
    for (const auto &c : cases) {
        Value into = lbl(9);
        // The table is const, but the routine takes a pointer to a writable descriptor, hence the
        // copy.
        Value text = c.text;
        // adc_cvinto is called without a helper here, so the code of the previous failing case has
        // to be removed by hand.
        clear();
        ASSERT_EQ(adc_cvinto(cb(), &text.dv, &into.dv), c.status);
        if (c.status == E_DB_OK) {
            EXPECT_EQ(into.bytes, label_value(c.label).bytes);
        } else {
            EXPECT_EQ(code(), E_AD1061_SL_INTERNAL);
            EXPECT_EQ(into.bytes, lbl(9).bytes);   // untouched
        }
    }

    // 24 bytes the label layer takes for a label are the label, byte for
    // byte; with one more character they are text to parse.
    const Label bytes = make_label(5, {3});
    // Built from an iterator pair so that zero bytes inside the label stay part of the string; a C
    // string would end at the first one.
    std::string raw(bytes.begin(), bytes.end());
    Value into = lbl(9);
    ASSERT_EQ(call(620, into, text_value(DB_CHA_TYPE, raw)), E_DB_OK);
    EXPECT_EQ(into.bytes, label_value(bytes).bytes);
    // L1 has the lowest level that counts as a label; lbl(0, ...) is refused elsewhere. The byte
    // check must not confuse it with the bottom.
    const Label lowest = make_label(1);
    ASSERT_EQ(call(620, into, text_value(DB_CHA_TYPE, std::string(lowest.begin(), lowest.end()))), E_DB_OK);
    EXPECT_EQ(into.bytes, lbl(1).bytes);   // the lowest label is taken too
    // 25 characters are past the one length that is taken as raw bytes, so this goes to the
    // parser, which finds no label text in it.
    EXPECT_EQ(call(620, into, text_value(DB_CHA_TYPE, raw + "x")), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD1061_SL_INTERNAL);

    // The result must be a label of a label's length.
    Value eight(DB_SEC_TYPE, 8, 0xEE);
    // A wrong length is an ordinary error, a wrong type a severe one. The 0xEE fill proves that
    // not even part of a label was written into the short buffer.
    Value text = text_value(DB_CHA_TYPE, "L3");
    EXPECT_EQ(adu_4strtoseclbl(cb(), &text.dv, &eight.dv), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD1098_BAD_SECLABEL_LEN);
    EXPECT_EQ(eight.bytes, std::vector<unsigned char>(8, 0xEE));
    Value wrong_type = integer(0);
    EXPECT_EQ(adu_4strtoseclbl(cb(), &text.dv, &wrong_type.dv), E_DB_SEVERE);
    EXPECT_EQ(code(), E_AD9004_SECLABEL_INTERNAL);
}

TEST_F(SecurityLabels, HexAndLength)
{
    // Chosen so that the digits show the order and the case: a letter digit first, then zeros,
    // then two set compartments in neighbouring bytes.
    const Label bytes = make_label(0xA5, {0, 8});   // 0xA5, ..., 0x01, 0x01
    Value hex = varying(DB_VCH_TYPE, "", 100);
    ASSERT_EQ(call(900, hex, label_value(bytes)), E_DB_OK);
    // Two digits a byte make 48 digits for the 24 bytes: 2 + 28 + 4 + 14.
    EXPECT_EQ(counted_text(hex), "A5" + std::string(28, '0') + "0101" + std::string(14, '0'));
    // 20 bytes less the count hold 18 digits, which is nine whole bytes of the label. Unlike the
    // external text, cut hex carries no mark.
    Value twenty = varying(DB_VCH_TYPE, "", 20);
    ASSERT_EQ(adu_6seclbl_hex(cb(), dv_of(label_value(bytes)), &twenty.dv), E_DB_OK);
    EXPECT_EQ(counted_text(twenty), "A5" + std::string(16, '0'));
    // Room for three characters takes one pair of digits. Half a byte is never shown, so the third
    // place stays unused and the count is 2.
    Value odd = varying(DB_VCH_TYPE, "", 5);
    ASSERT_EQ(adu_6seclbl_hex(cb(), dv_of(label_value(bytes)), &odd.dv), E_DB_OK);
    EXPECT_EQ(counted_text(odd), "A5");

    Value length = integer(-1);
    ASSERT_EQ(call(902, length, lbl(3, {1, 5})), E_DB_OK);
    // The length is that of the external text, "L3:1,5", not the 24 stored bytes.
    EXPECT_EQ(length.as<int32_t>(), 6);
    // With labels in force the bottom has no external text and so no length. Once they are off the
    // same operand gives 0 without an error.
    EXPECT_EQ(call(902, length, bottom()), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD1064_SL_EXTLEN);
    LabelsOff off;
    ASSERT_EQ(call(902, length, bottom()), E_DB_OK);
    EXPECT_EQ(length.as<int32_t>(), 0);
}

// The bound takes the higher level and the union of the compartments: L3:1,5 and L2:2 give level 3
// with 1, 2 and 5, a label equal to neither operand. The bottom leaves the other operand as it is,
// and the top absorbs it.
TEST_F(SecurityLabels, LeastUpperBound)
{
    const struct {
        Value a, b, bound;
    } cases[] = {
        {lbl(3, {1, 5}), lbl(2, {2}), lbl(3, {1, 2, 5})},
        {lbl(2), lbl(2), lbl(2)},
        {bottom(), lbl(4, {9}), lbl(4, {9})},
        {lbl(4, {9}), top(), top()},
        {bottom(), bottom(), bottom()},
    };
    for (const auto &c : cases) {
        Value bound = lbl(9);
        ASSERT_EQ(call(908, bound, c.a, c.b), E_DB_OK);
        EXPECT_EQ(bound.bytes, c.bound.bytes);
    }
    Value bound = lbl(9);
    // A wrong operand type and bytes that are no label both end in the one code for a failed
    // bound.
    EXPECT_EQ(call(908, bound, lbl(3), integer(1)), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD1062_SL_LUB);
    EXPECT_EQ(call(908, bound, lbl(0, {3}), lbl(3)), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD1062_SL_LUB);
    // Checked after both failures, so neither of them may have touched the result.
    EXPECT_EQ(bound.bytes, lbl(9).bytes);
}

// Between bytes and labels the 24 bytes are copied unchanged, but going into a label they are
// first checked for length and then for being a label.
TEST_F(SecurityLabels, BytesAndLabels)
{
    const Label bytes = make_label(6, {2});
    Value as_byte(DB_BYTE_TYPE, 24, 0xEE);
    ASSERT_EQ(call(663, as_byte, label_value(bytes)), E_DB_OK);
    EXPECT_EQ(as_byte.bytes, label_value(bytes).bytes);

    Value into = lbl(9);
    ASSERT_EQ(call(623, into, Value(DB_BYTE_TYPE, {bytes.begin(), bytes.end()})), E_DB_OK);
    EXPECT_EQ(into.bytes, label_value(bytes).bytes);
    // The braces make two elements, the count 24 with its low byte first. Parentheses would make
    // 24 zero bytes instead.
    std::vector<unsigned char> counted{24, 0};
    counted.insert(counted.end(), bytes.begin(), bytes.end());
    counted.push_back(0x77);   // room behind the count
    Value varbyte(DB_VBYTE_TYPE, counted);
    Value from_varbyte = lbl(9);
    ASSERT_EQ(adc_cvinto(cb(), &varbyte.dv, &from_varbyte.dv), E_DB_OK);
    EXPECT_EQ(from_varbyte.bytes, label_value(bytes).bytes);

    // "count beyond the buffer" claims 30 bytes where three follow, so the count must be checked
    // against the buffer before it is used. The 24 zero bytes are those of bottom(), yet this
    // conversion does not accept them as a label.
    const struct {
        const char *what;
        Value from;
        int32_t code;
    } refused[] = {
        {"short byte", Value(DB_BYTE_TYPE, 23, 1), E_AD1098_BAD_SECLABEL_LEN},
        {"count beyond the buffer", Value(DB_VBYTE_TYPE, {30, 0, 1, 2, 3}), E_AD1098_BAD_SECLABEL_LEN},
        {"bytes that are no label", Value(DB_BYTE_TYPE, 24, 0), E_AD1095_BAD_SECLABEL},
        {"not bytes", integer(1), E_AD9004_SECLABEL_INTERNAL},
    };
    for (const auto &r : refused) {
        Value target = lbl(9);
        Value from = r.from;
        clear();
        // The cases differ in how severe they are, so the status is checked for failure alone and
        // the code tells them apart.
        EXPECT_NE(adu_12byte_seclbl(cb(), &from.dv, &target.dv), E_DB_OK) << r.what;
        EXPECT_EQ(code(), r.code) << r.what;
        EXPECT_EQ(target.bytes, lbl(9).bytes) << r.what;
    }
    // 20 bytes cannot hold a label, and bytes are refused rather than cut, unlike text and hex.
    Value short_byte(DB_BYTE_TYPE, 20, 0);
    EXPECT_EQ(adu_11seclbl_byte(cb(), dv_of(lbl(3)), &short_byte.dv), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD1098_BAD_SECLABEL_LEN);
}

// What a client is sent depends on what it declared: with AD_SECLABEL_PROTO a 24-byte label,
// without it 128 characters. An id follows the same rule and is described as a label or as text,
// never as an id.
TEST_F(SecurityLabels, ExportTypesFollowTheCapability)
{
    const struct {
        int32_t capabilities;
        Value value;
        DB_DT_ID type;
        int32_t length;
    } cases[] = {
        {AD_SECLABEL_PROTO, lbl(3), DB_SEC_TYPE, 24},
        {0, lbl(3), DB_CHA_TYPE, 128},
        {AD_SECLABEL_PROTO, id_value(make_id(1)), DB_SEC_TYPE, 24},
        {0, id_value(make_id(1)), DB_CHA_TYPE, 128},
    };
    for (const auto &c : cases) {
        s.cb.adf_proto_level = c.capabilities;
        Value v = c.value;
        // The precision starts at 7 so that the 0 checked below has to come from adc_dbtoev.
        DB_DATA_VALUE exported{nullptr, 0, 0, 7};
        ASSERT_EQ(adc_dbtoev(cb(), &v.dv, &exported), E_DB_OK);
        EXPECT_EQ(exported.db_datatype, c.type);
        EXPECT_EQ(exported.db_length, c.length);
        EXPECT_EQ(exported.db_prec, 0);
        // A nullable value has the negated type and one more byte for the null indicator, so 24
        // becomes 25 and 128 becomes 129.
        Value nullable = c.value.nullable();
        ASSERT_EQ(adc_dbtoev(cb(), &nullable.dv, &exported), E_DB_OK);
        EXPECT_EQ(exported.db_datatype, -c.type);
        EXPECT_EQ(exported.db_length, c.length + 1);
    }
    Value v = integer(1);
    DB_DATA_VALUE exported{};
    EXPECT_EQ(adu_5seclbl_exp(cb(), &v.dv, &exported), E_DB_SEVERE);
    EXPECT_EQ(code(), E_AD9004_SECLABEL_INTERNAL);
}

// Instance 949 has no operands; it depends wholly on a request the server block may or may not
// offer. The default block offers none, and the result keeps its old bytes.
TEST_F(SecurityLabels, SessionLabelComesFromTheServersAnswer)
{
    // Without a "security_label" request (the client) there is no label.
    Value result = lbl(9);
    EXPECT_EQ(call(949, result, nullptr), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD1065_SESSION_LABEL);
    EXPECT_EQ(result.bytes, lbl(9).bytes);
}

// A server block whose request list answers "security_label" with the
// bytes of `answer` as a char value of its length.
class SessionLabel : public SecurityLabels {
protected:
    // `give` is a plain function pointer and gets no fixture pointer, so the answer sits in a
    // static that it can reach. It outlives a test, and start() sets it anew.
    static std::string &answer()
    {
        static std::string text;
        return text;
    }
    // Copies the whole answer with no check of the result's size. That holds because start()
    // declares the same size in dbi_length.
    static DB_STATUS give(ADF_DBMSINFO *, DB_DATA_VALUE *, DB_DATA_VALUE *result, int32_t *)
    {
        std::memcpy(result->db_data, answer().data(), answer().size());
        return E_DB_OK;
    }

    // Can be called repeatedly in one test. The list is rebuilt from zero, a new server block is
    // started with it, and the session is pointed at the new block.
    void start(const std::string &text)
    {
        answer() = text;
        requests = ADF_DBMSINFO_LIST{};
        requests.dbi_length = sizeof requests;
        requests.dbi_type = ADF_DBMSINFO_LIST_TYPE;
        requests.dbi_ascii_id = ADF_DBMSINFO_LIST_ID;
        requests.dbi_num_entries = 1;
        ADF_DBMSINFO &e = requests.dbi_entries[0];
        e.dbi_func = give;
        std::strcpy(e.dbi_reqname, "security_label");
        e.dbi_lenspec_rule = 7;
        // The declared length follows the answer, so the routine under test sees an answer of 23,
        // 25 or 60 bytes as such and not one padded or cut to 24.
        e.dbi_length = static_cast<int32_t>(text.size());
        e.dbi_dtr = DB_CHA_TYPE;
        // The assignment destroys the block of an earlier start(), which the session still points
        // to until adf_srv_cb is set below. Nothing may use the session in between.
        own = std::make_unique<ServerBlock>();
        ASSERT_EQ(own->start(&requests), E_DB_OK);
        s.cb.adf_srv_cb = own->get();
    }

    // Declared before `own`, so on destruction the block goes first and the list it was started
    // with is still there.
    ADF_DBMSINFO_LIST requests{};
    std::unique_ptr<ServerBlock> own;
};

TEST_F(SessionLabel, ALabelOfExactlyTwentyFourBytes)
{
    const Label bytes = make_label(4, {2, 30});
    start(std::string(bytes.begin(), bytes.end()));
    Value result = lbl(9);
    ASSERT_EQ(call(949, result, nullptr), E_DB_OK);
    EXPECT_EQ(result.bytes, label_value(bytes).bytes);
}

// One byte less, one more and far more than a label. None of them may be padded or cut into one,
// and the old result must survive.
TEST_F(SessionLabel, AnAnswerOfAnotherLengthIsNoLabel)
{
    for (const std::string &text : {std::string(23, 'x'), std::string(25, 'x'), std::string(60, 'x')}) {
        start(text);
        Value result = lbl(9);
        EXPECT_EQ(call(949, result, nullptr), E_DB_ERROR) << text.size();
        EXPECT_EQ(code(), E_AD1065_SESSION_LABEL);
        EXPECT_EQ(result.bytes, lbl(9).bytes);
    }
}

// Mode 2 is answered with 0 on the spot; mode 1 goes to the service. The mode and the result are
// tried in integer widths of 1, 2 and 4 bytes.
TEST_F(SecurityLabels, ReadAccessModesOtherThanOneAskNothing)
{
    SecurityObjectService service;
    ASSERT_EQ(service.install(cb()), E_DB_OK);
    for (int32_t width : {1, 2, 4}) {
        // The preset 7 makes both the 0 and the 1 visible as written, and comparing all the bytes
        // catches a write of the wrong width.
        Value result = integer(7, width);
        ASSERT_EQ(adu_13secid_mac(cb(), dv_of(lbl(3)), dv_of(integer(2, width)), &result.dv), E_DB_OK);
        EXPECT_EQ(result.bytes, integer(0, width).bytes);
        ASSERT_EQ(adu_13secid_mac(cb(), dv_of(lbl(3)), dv_of(integer(1, width)), &result.dv), E_DB_OK);
        EXPECT_EQ(result.bytes, integer(1, width).bytes);
    }
    // One request for each of the three widths, from the mode 1 calls; the mode 2 calls added
    // none.
    EXPECT_EQ(service.count(ADF_SOP_MAC_READ), 3);
    Value result = integer(7);
    EXPECT_EQ(adu_13secid_mac(cb(), dv_of(lbl(3)), dv_of(text_value(DB_CHA_TYPE, "1")), &result.dv), E_DB_SEVERE);
    EXPECT_EQ(code(), E_AD9004_SECLABEL_INTERNAL);
}

// ---- Without a security-object service -------------------------------------

TEST_F(SecurityLabels, RequestsFailFirstWithoutAService)
{
    // The arguments are null on purpose. The missing service has to be noticed before any argument
    // is looked at; with a service, FindFillsTheMissingHalf expects a different code for a null
    // argument.
    int32_t result = 0;
    EXPECT_EQ(adu_sop_present(cb()), 0);
    clear();
    EXPECT_EQ(adu_1sop_find(cb(), nullptr, nullptr), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD1066_NO_SOP_SERVICE);
    clear();
    EXPECT_EQ(adu_3sop_rawcmp(cb(), nullptr, nullptr, nullptr), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD1066_NO_SOP_SERVICE);
    clear();
    EXPECT_EQ(adu_4sop_collate(cb(), nullptr, nullptr, &result), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD1066_NO_SOP_SERVICE);
    clear();
    EXPECT_EQ(adu_5sop_mac_read(cb(), nullptr), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD1066_NO_SOP_SERVICE);
}

// Every conversion that must turn an id into a label, or a label into an id, needs the service.
// Without it the code says so and the result stays at its preset bytes.
TEST_F(SecurityLabels, IdOperationsFailWithoutAService)
{
    const Id one = make_id(1);
    const struct {
        const char *what;
        int16_t fiid;
        Value a;
        Value b;   // DB_NODT: no second argument
        Value result;
        int32_t code;
    } cases[] = {
        {"id to label", 622, id_value(one), Value(DB_NODT, 0), lbl(9), E_AD1066_NO_SOP_SERVICE},
        {"label to id", 679, lbl(3), Value(DB_NODT, 0), id_value(make_id(9)), E_AD1066_NO_SOP_SERVICE},
        {"text to id", 678, varying(DB_VCH_TYPE, "L3"), Value(DB_NODT, 0), id_value(make_id(9)), E_AD1066_NO_SOP_SERVICE},
        {"bytes to id", 677, Value(DB_BYTE_TYPE, lbl(3).bytes), Value(DB_NODT, 0), id_value(make_id(9)), E_AD1066_NO_SOP_SERVICE},
        {"id text", 676, id_value(one), Value(DB_NODT, 0), varying(DB_VCH_TYPE, "", 2002), E_AD1066_NO_SOP_SERVICE},
        {"id hex", 901, id_value(one), Value(DB_NODT, 0), varying(DB_VCH_TYPE, "", 50), E_AD1066_NO_SOP_SERVICE},
        {"id length", 903, id_value(one), Value(DB_NODT, 0), integer(7), E_AD1066_NO_SOP_SERVICE},
        {"id bytes", 664, id_value(one), Value(DB_NODT, 0), Value(DB_BYTE_TYPE, 24, 0xEE), E_AD1066_NO_SOP_SERVICE},
        {"lub of ids", 908, id_value(one), id_value(make_id(2)), lbl(9), E_AD1066_NO_SOP_SERVICE},
    };
    for (const auto &c : cases) {
        Value result = c.result;
        Value a = c.a, b = c.b;
        // An entry of type DB_NODT becomes a null pointer, which leaves the second descriptor of
        // the function block zeroed.
        EXPECT_EQ(call(c.fiid, result, &a, c.b.dv.db_datatype == DB_NODT ? nullptr : &b), E_DB_ERROR)
            << c.what;
        EXPECT_EQ(code(), c.code) << c.what;
        EXPECT_EQ(result.bytes, c.result.bytes) << c.what;
    }
    DB_STATUS st;
    // Compares do not pass on the missing-service code; they report every failed request as the
    // internal error.
    slot_compare(id_value(one), id_value(make_id(2)), &st);
    EXPECT_EQ(code(), E_AD9004_SECLABEL_INTERNAL);
    for (int16_t fiid : {917, 937, 938}) {
        EXPECT_EQ(raw(fiid, id_value(one), fiid == 938 ? lbl(3) : id_value(make_id(2)), &st), 99);
        EXPECT_EQ(code(), E_AD9004_SECLABEL_INTERNAL);
    }
    // mode 1 of zrmacaccess: 0 and the failure's status.
    Value granted = integer(7);
    EXPECT_EQ(call(953, granted, id_value(one), integer(1)), E_DB_ERROR);
    // Unlike the conversions above, this operation writes its result on failure. The 7 must become
    // 0, so a caller that looks at the value alone reads "no access".
    EXPECT_EQ(granted.as<int32_t>(), 0);
    EXPECT_EQ(code(), E_AD1066_NO_SOP_SERVICE);
}

// Some id operations need no label behind the id: compares with an extreme, plain copies and the
// raw 8 bytes. They have to go on working with no service installed.
TEST_F(SecurityLabels, WhatWorksWithoutAService)
{
    DB_STATUS st;
    // Extreme ids compare without the service, also against labels.
    EXPECT_EQ(slot_compare(top_id(), id_value(make_id(1)), &st), 1);
    EXPECT_EQ(slot_compare(id_value(make_id(1)), top_id(), &st), -1);
    EXPECT_EQ(slot_compare(bottom_id(), bottom_id(), &st), 0);
    EXPECT_EQ(st, E_DB_OK);
    // 938 is label = id and 948 is label > id, so L3 is not equal to the bottom id but above it.
    // In the line after, 945 sets the bottom id below the top label.
    EXPECT_EQ(raw(938, lbl(3), bottom_id(), &st), 0);
    EXPECT_EQ(raw(948, lbl(3), bottom_id(), &st), 1);
    EXPECT_EQ(raw(945, bottom_id(), top(), &st), 1);
    EXPECT_EQ(st, E_DB_OK);
    // The lowest label counts as the bottom where an id takes part.
    EXPECT_EQ(raw(937, bottom_id(), lbl(1), &st), 1);
    // This rule belongs to the id routine. Between two labels,
    // TopAndBottomDecideWithoutTheLabelLayer expects L1 to be above the bottom.
    EXPECT_EQ(st, E_DB_OK);

    // Copies and the 8-byte text of an id.
    const Id one = make_id(1);
    Value copy = id_value(make_id(9));
    ASSERT_EQ(call(680, copy, id_value(one)), E_DB_OK);
    EXPECT_EQ(copy.bytes, id_value(one).bytes);
    // A room of exactly eight characters takes the id's own bytes, as a room of 24 takes a
    // label's. Longer text would need the label and so the service.
    Value raw_text = text_value(DB_CHA_TYPE, "########");
    ASSERT_EQ(adc_cvinto(cb(), dv_of(id_value(one)), &raw_text.dv), E_DB_OK);
    EXPECT_EQ(raw_text.bytes, id_value(one).bytes);
    // Ten bytes are the count and eight characters.
    Value counted = varying(DB_VCH_TYPE, "", 10);
    ASSERT_EQ(adc_cvinto(cb(), dv_of(id_value(one)), &counted.dv), E_DB_OK);
    EXPECT_EQ(counted_text(counted), std::string(one.begin(), one.end()));
    Value long_copy(DB_SECID_TYPE, 9, 0);
    EXPECT_EQ(adu_2secidtosecid(cb(), dv_of(id_value(one)), &long_copy.dv), E_DB_SEVERE);
    EXPECT_EQ(code(), E_AD9004_SECLABEL_INTERNAL);

    // While labels are not in force, text and labels become the bottom id
    // without the service or the text being read.
    LabelsOff off;
    Value id = id_value(make_id(9));
    // This text would fail to parse and there is no service to find an id, so success proves that
    // neither step was tried.
    ASSERT_EQ(call(678, id, varying(DB_VCH_TYPE, "not a label")), E_DB_OK);
    EXPECT_EQ(id.bytes, bottom_id().bytes);
    Value from_label = id_value(make_id(9));
    ASSERT_EQ(call(679, from_label, lbl(3)), E_DB_OK);
    EXPECT_EQ(from_label.bytes, bottom_id().bytes);
}

// ---- With the test service ---------------------------------------------------

class WithService : public SecurityLabels {
protected:
    // The base has to run first, because install() needs the session that it starts.
    void SetUp() override
    {
        SecurityLabels::SetUp();
        // The entries are related on purpose. Id 3 is the least upper bound of ids 1 and 2, which
        // are disjoint; id 4 lies below id 1 and is disjoint from id 2. Ids 8 and 9 are left out:
        // 8 serves as an unknown id and 9 as a preset that a result must replace or keep.
        service.table = {{make_id(1), make_label(3, {1, 5})},
                         {make_id(2), make_label(2, {2})},
                         {make_id(3), make_label(3, {1, 2, 5})},
                         {make_id(4), make_label(2, {1})}};
        ASSERT_EQ(service.install(cb()), E_DB_OK);
    }
    SecurityObjectService service;
};

TEST_F(WithService, FindFillsTheMissingHalf)
{
    // A build check on the block's size, so a changed field or new padding is noticed at compile
    // time.
    static_assert(sizeof(ADF_SEC_OBJECT) == 36);
    EXPECT_EQ(adu_sop_present(cb()), 1);
    Value label = lbl(9);
    // The same routine works both ways: the first operand's type says which half is known, and the
    // second receives the other half.
    ASSERT_EQ(adu_1sop_find(cb(), dv_of(id_value(make_id(2))), &label.dv), E_DB_OK);
    EXPECT_EQ(label.bytes, lbl(2, {2}).bytes);
    Value id = id_value(make_id(9));
    ASSERT_EQ(adu_1sop_find(cb(), dv_of(lbl(3, {1, 5})), &id.dv), E_DB_OK);
    EXPECT_EQ(id.bytes, id_value(make_id(1)).bytes);

    // An ASSERT, because the next lines index into the list and would read past its end if a
    // request were missing.
    ASSERT_EQ(service.requests.size(), 2u);
    const auto &r = service.requests[1];
    EXPECT_EQ(r.code, ADF_SOP_FIND);
    EXPECT_EQ(r.length, static_cast<int32_t>(sizeof(ADF_SOP_REQUEST)));
    EXPECT_EQ(r.type, ADF_SOP_BLOCK_TYPE);
    EXPECT_EQ(r.tag, "#SOP");
    // Set for a find; OutcomesOfRawCompareAndCollate expects 0 for the two comparing requests,
    // which carry a second object instead.
    EXPECT_EQ(r.find, 1);
    EXPECT_FALSE(r.has_second);
    EXPECT_EQ(r.first.so_kind, ADF_SOP_BY_LABEL);
    EXPECT_EQ(service.requests[0].first.so_kind, ADF_SOP_BY_ID);

    // While labels are not in force an id is sent as zeros.
    LabelsOff off;
    // The status is not looked at, since the point is what was sent: eight zero bytes in place of
    // id 2.
    adu_1sop_find(cb(), dv_of(id_value(make_id(2))), &label.dv);
    EXPECT_EQ(std::memcmp(service.requests.back().first.so_id, bottom_id().bytes.data(), 8), 0);

    // Null and malformed arguments, with the service there.
    clear();
    // With a service present the argument checks are reached, and a null operand is a severe
    // internal error.
    EXPECT_EQ(adu_1sop_find(cb(), nullptr, &label.dv), E_DB_SEVERE);
    EXPECT_EQ(code(), E_AD9004_SECLABEL_INTERNAL);
    Value no_data = lbl(3);
    // Here the descriptor is valid and its data pointer is null, a case apart from a null
    // descriptor.
    no_data.dv.db_data = nullptr;
    int32_t result = 0;
    EXPECT_EQ(adu_4sop_collate(cb(), &no_data.dv, &label.dv, &result), E_DB_SEVERE);
    EXPECT_EQ(adu_3sop_rawcmp(cb(), &label.dv, &label.dv, nullptr), E_DB_SEVERE);
    Value seven(DB_SECID_TYPE, 7, 1);
    EXPECT_EQ(adu_5sop_mac_read(cb(), &seven.dv), E_DB_SEVERE);
    EXPECT_EQ(code(), E_AD9004_SECLABEL_INTERNAL);
}

// The service answers with a number from 1 to 4, and the request maps it: 1 to 1, 2 to 0, 3 to -1
// and, for the raw compare alone, 4 to -2 for disjoint. A collation has to order every pair, so 4
// is an error there. On an error the result stays at 99.
TEST_F(WithService, OutcomesOfRawCompareAndCollate)
{
    const struct {
        int32_t request;
        int32_t outcome;
        DB_STATUS status;
        int32_t result;
    } cases[] = {
        {ADF_SOP_RAWCMP, 1, E_DB_OK, 1},  {ADF_SOP_RAWCMP, 2, E_DB_OK, 0},
        {ADF_SOP_RAWCMP, 3, E_DB_OK, -1}, {ADF_SOP_RAWCMP, 4, E_DB_OK, -2},
        {ADF_SOP_RAWCMP, 5, E_DB_ERROR, 99}, {ADF_SOP_RAWCMP, -1, E_DB_ERROR, 99},
        {ADF_SOP_COLLATE, 1, E_DB_OK, 1}, {ADF_SOP_COLLATE, 2, E_DB_OK, 0},
        {ADF_SOP_COLLATE, 3, E_DB_OK, -1}, {ADF_SOP_COLLATE, 4, E_DB_ERROR, 99},
    };
    for (const auto &c : cases) {
        service.forced_outcome = c.outcome;
        int32_t result = 99;
        Value a = id_value(make_id(1)), b = lbl(2);
        clear();
        const DB_STATUS st = c.request == ADF_SOP_RAWCMP ? adu_3sop_rawcmp(cb(), &a.dv, &b.dv, &result)
                                                         : adu_4sop_collate(cb(), &a.dv, &b.dv, &result);
        EXPECT_EQ(st, c.status) << c.request << " " << c.outcome;
        EXPECT_EQ(result, c.result) << c.request << " " << c.outcome;
        if (st != E_DB_OK) {
            EXPECT_EQ(code(), c.request == ADF_SOP_RAWCMP ? E_AD1068_SOP_RAWCMP : E_AD1069_SOP_COLLATE);
        }
        // Both comparing requests must carry two objects and must not be marked as a find,
        // whatever the outcome.
        EXPECT_EQ(service.requests.back().find, 0);
        EXPECT_TRUE(service.requests.back().has_second);
    }
}

TEST_F(WithService, AFailingServiceNamesTheProduct)
{
    service.fail_status = E_DB_ERROR;
    Value label = lbl(9);
    EXPECT_EQ(adu_1sop_find(cb(), dv_of(id_value(make_id(1))), &label.dv), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD1067_SOP_FIND);
    // The message has to contain the first four characters of the product name followed by a
    // colon.
    EXPECT_NE(s.text().find(std::string(SystemProductName, 4) + ":"), std::string::npos) << s.text();
    EXPECT_EQ(label.bytes, lbl(9).bytes);
    int32_t result = 99;
    EXPECT_EQ(adu_3sop_rawcmp(cb(), &label.dv, &label.dv, &result), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD1068_SOP_RAWCMP);
    EXPECT_EQ(adu_4sop_collate(cb(), &label.dv, &label.dv, &result), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD1069_SOP_COLLATE);
    // Checked after both failing requests, so neither wrote a result.
    EXPECT_EQ(result, 99);
    EXPECT_EQ(adu_5sop_mac_read(cb(), &label.dv), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD1073_SOP_MAC_READ);

    // Inside id compares the failure becomes 0x29004.
    DB_STATUS st;
    // Called directly, each request has its own code; underneath a compare that code is replaced
    // by the internal one.
    slot_compare(id_value(make_id(1)), id_value(make_id(2)), &st);
    EXPECT_EQ(code(), E_AD9004_SECLABEL_INTERNAL);
    EXPECT_EQ(raw(917, id_value(make_id(1)), id_value(make_id(2)), &st), 99);
    EXPECT_EQ(code(), E_AD9004_SECLABEL_INTERNAL);
    service.fail_status = 0;
    // Now the service itself succeeds but answers 9, which stands for no relation. The compare
    // must fail just as it does for a failing status.
    service.forced_outcome = 9;
    slot_compare(id_value(make_id(1)), id_value(make_id(2)), &st);
    EXPECT_EQ(code(), E_AD9004_SECLABEL_INTERNAL);
}

TEST_F(WithService, ReadAccessGrantedAndRefused)
{
    // Reading is granted up to level 2 here: id 2 stands for L2:2 and passes, id 1 stands for
    // L3:1,5 and does not.
    service.read_level = 2;
    Value granted = integer(7);
    ASSERT_EQ(call(953, granted, id_value(make_id(2)), integer(1)), E_DB_OK);
    EXPECT_EQ(granted.as<int32_t>(), 1);
    ASSERT_EQ(call(953, granted, id_value(make_id(1)), integer(1)), E_DB_OK);
    // A refusal is an answer, not a failure: the status is E_DB_OK and no code is set. The unknown
    // id at the end also gives 0, but with an error, so the status is what tells the two apart.
    EXPECT_EQ(granted.as<int32_t>(), 0);
    EXPECT_EQ(code(), 0);
    // Refused straight from the request: status 4 and nothing recorded.
    clear();
    EXPECT_EQ(adu_5sop_mac_read(cb(), dv_of(lbl(3))), ADF_SOP_REFUSED);
    EXPECT_EQ(code(), 0);
    // An id the service does not know.
    EXPECT_EQ(call(953, granted, id_value(make_id(8)), integer(1)), E_DB_ERROR);
    EXPECT_EQ(granted.as<int32_t>(), 0);
    EXPECT_EQ(code(), E_AD1073_SOP_MAC_READ);
}

TEST_F(WithService, IdsCompareAndConvertThroughTheirLabels)
{
    DB_STATUS st;
    // The compare slot collates two ordinary ids through the service.
    EXPECT_EQ(slot_compare(id_value(make_id(1)), id_value(make_id(2)), &st), 1);
    // Ids 4 and 2 stand for L2:1 and L2:2, which are disjoint, and still the slot orders them; the
    // raw compares below would call such a pair unknown.
    EXPECT_EQ(slot_compare(id_value(make_id(4)), id_value(make_id(2)), &st), -1);
    EXPECT_EQ(slot_compare(id_value(make_id(1)), id_value(make_id(1)), &st), 0);
    EXPECT_EQ(st, E_DB_OK);
    // Raw compares by dominance; disjoint ones are unknown.
    const Value pairs[][2] = {
        {id_value(make_id(3)), id_value(make_id(1))},   // above
        {id_value(make_id(1)), id_value(make_id(1))},   // equal
        {id_value(make_id(2)), id_value(make_id(3))},   // below
        {id_value(make_id(1)), id_value(make_id(2))},   // incomparable
    };
    // One entry for each pair above, with 2 for disjoint as in the label tests.
    const int relations[] = {1, 0, -1, 2};
    for (int p = 0; p < 4; ++p) {
        for (int i = 0; i < 6; ++i) {
            const int32_t expected = relations[p] == 2 ? -1 : outcomes(relations[p])[i];
            EXPECT_EQ(raw(kIdOps[i], pairs[p][0], pairs[p][1], &st), expected) << p << " " << i;
            EXPECT_EQ(st, E_DB_OK);
        }
    }
    // Id 3 stands for L3:1,2,5, which dominates L2:2. With the operands swapped the relation turns
    // round, hence 1 and -1.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(raw(kIdLabelOps[i], id_value(make_id(3)), lbl(2, {2}), &st), outcomes(1)[i]);
        EXPECT_EQ(raw(kLabelIdOps[i], lbl(2, {2}), id_value(make_id(3)), &st), outcomes(-1)[i]);
    }

    // Text both ways, hex and length show the id's label.
    Value external = varying(DB_VCH_TYPE, "", 2002);
    ASSERT_EQ(call(676, external, id_value(make_id(1))), E_DB_OK);
    EXPECT_EQ(counted_text(external), "L3:1,5");
    Value internal = text_value(DB_CHA_TYPE, std::string(24, '#'));
    // In a room of 24 the id is shown as the bytes of its label, not as its own eight bytes.
    ASSERT_EQ(call(674, internal, id_value(make_id(1))), E_DB_OK);
    EXPECT_EQ(internal.bytes, lbl(3, {1, 5}).bytes);
    Value id = id_value(make_id(9));
    ASSERT_EQ(call(678, id, varying(DB_VCH_TYPE, "L2:2")), E_DB_OK);
    EXPECT_EQ(id.bytes, id_value(make_id(2)).bytes);
    // Eight digits show the first four bytes of L2:2, the level 02 and three zero bytes.
    Value hex = varying(DB_VCH_TYPE, "", 10);
    ASSERT_EQ(adu_6secid_hex(cb(), dv_of(id_value(make_id(2))), &hex.dv), E_DB_OK);
    EXPECT_EQ(counted_text(hex), "02" + std::string(6, '0'));
    Value length = integer(0);
    ASSERT_EQ(call(903, length, id_value(make_id(3))), E_DB_OK);
    // "L3:1,2,5" has eight characters.
    EXPECT_EQ(length.as<int32_t>(), 8);

    // Bytes, labels and bounds.
    Value bytes(DB_BYTE_TYPE, 24, 0);
    ASSERT_EQ(call(664, bytes, id_value(make_id(4))), E_DB_OK);
    EXPECT_EQ(bytes.bytes, lbl(2, {1}).bytes);
    Value from_bytes = id_value(make_id(9));
    ASSERT_EQ(call(677, from_bytes, Value(DB_BYTE_TYPE, lbl(2, {2}).bytes)), E_DB_OK);
    EXPECT_EQ(from_bytes.bytes, id_value(make_id(2)).bytes);
    Value label = lbl(9);
    ASSERT_EQ(call(622, label, id_value(make_id(2))), E_DB_OK);
    EXPECT_EQ(label.bytes, lbl(2, {2}).bytes);
    Value bound = lbl(9);
    // An id and a label can be mixed. The bound is a label, so this form does not need the bound
    // to have an id.
    ASSERT_EQ(call(908, bound, id_value(make_id(1)), lbl(2, {2})), E_DB_OK);
    EXPECT_EQ(bound.bytes, lbl(3, {1, 2, 5}).bytes);
    Value id_bound = id_value(make_id(9));
    // This form returns an id: both labels are found, their bound L3:1,2,5 is formed, and that
    // label is looked up again. It works because the table gives the label to id 3.
    ASSERT_EQ(adu_8secid_lub(cb(), dv_of(id_value(make_id(1))), dv_of(id_value(make_id(2))), &id_bound.dv),
              E_DB_OK);
    EXPECT_EQ(id_bound.bytes, id_value(make_id(3)).bytes);
    // A label the service does not know has no id.
    Value unknown = id_value(make_id(9));
    EXPECT_EQ(call(679, unknown, lbl(7)), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD1067_SOP_FIND);
    EXPECT_EQ(unknown.bytes, id_value(make_id(9)).bytes);
}

// The same conversions reached through the entries that handle all types, which must pick the
// label and id routines from the operands' types.
TEST_F(WithService, TextThroughTheGenericConversions)
{
    Value text = varying(DB_VCH_TYPE, "", 40);
    ASSERT_EQ(adu_ascii(cb(), dv_of(lbl(3, {1, 5})), &text.dv), E_DB_OK);
    EXPECT_EQ(counted_text(text), "L3:1,5");
    ASSERT_EQ(adu_ascii(cb(), dv_of(id_value(make_id(2))), &text.dv), E_DB_OK);
    EXPECT_EQ(counted_text(text), "L2:2");
    Value id = id_value(make_id(9));
    ASSERT_EQ(adc_cvinto(cb(), dv_of(lbl(2, {2})), &id.dv), E_DB_OK);
    EXPECT_EQ(id.bytes, id_value(make_id(2)).bytes);
    Value label = lbl(9);
    ASSERT_EQ(adc_cvinto(cb(), dv_of(id_value(make_id(4))), &label.dv), E_DB_OK);
    EXPECT_EQ(label.bytes, lbl(2, {1}).bytes);
}

TEST_F(WithService, QueryTextConstantsOfLabelsAndIds)
{
    // Id 1 stands for L3:1,5, so the label and the id must give the very same constant.
    for (Value v : {lbl(3, {1, 5}), id_value(make_id(1))}) {
        int32_t length = 0;
        ASSERT_EQ(adc_klen(cb(), 0, &v.dv, &length), E_DB_OK);
        // Eight '#' beyond the announced length are a guard zone that shows whether adc_kcvt
        // writes further than adc_klen promised.
        std::string text(static_cast<std::size_t>(length) + 8, '#');
        int32_t written = 0;
        ASSERT_EQ(adc_kcvt(cb(), 0, &v.dv, text.data(), &written), E_DB_OK);
        EXPECT_EQ(written, length);
        // The first 24 characters are the function name, the parenthesis, the quote, the six
        // characters of the label and two blanks, so the text inside the quotes is blank-padded.
        EXPECT_EQ(text.substr(0, 24), "security_label(\"L3:1,5  ");
        // The length counts a closing zero byte: the last three positions hold the quote, the
        // parenthesis and that zero. The fourth character is the first of the guard zone, still
        // '#'.
        EXPECT_EQ(text.substr(static_cast<std::size_t>(length) - 3, 4), "\")" + std::string(1, '\0') + "#");
    }
}

TEST_F(WithService, AKeyForALabelColumn)
{
    Value constant = lbl(3, {1, 5});
    Value low = lbl(9), high = lbl(9);
    ADC_KEY_BLOCK key{};
    // The key block copies the descriptors, so the built key lands in the buffers of `low` and
    // `high`, which must outlive the call.
    key.adc_kdv = constant.dv;
    key.adc_opkey = ADI_EQ_OP;
    key.adc_lokey = low.dv;
    key.adc_hikey = high.dv;
    ASSERT_EQ(adc_keybld(cb(), &key), E_DB_OK);
    EXPECT_EQ(key.adc_tykey, ADC_KEXACTKEY);
    EXPECT_EQ(low.bytes, constant.bytes);
    // Text converts into the column's type.
    Value text = varying(DB_VCH_TYPE, "L2:2");
    // The low key still has the label type, and that is the type the text is converted to.
    key.adc_kdv = text.dv;
    ASSERT_EQ(adc_keybld(cb(), &key), E_DB_OK);
    EXPECT_EQ(low.bytes, lbl(2, {2}).bytes);
}

// ---- Compiled expressions --------------------------------------------------------

class LabelExpressions : public CxTest {
protected:
    void SetUp() override
    {
        CxTest::SetUp();
        // Ids 1 and 2 are disjoint here too, but id 1 lacks compartment 5, so L3:1,5 lies above
        // it.
        service.table = {{make_id(1), make_label(3, {1})}, {make_id(2), make_label(2, {2})}};
        ASSERT_EQ(service.install(cb()), E_DB_OK);
    }

    // Puts a label or id at a row offset; its operand.
    ADE_CX_OPERAND place(const Value &v, int32_t offset)
    {
        // The value's bytes go into the row and the operand describes them there by type, length
        // and offset. Values in one expression must not overlap; the tests step by 32, which
        // leaves room for a 24-byte label.
        std::memcpy(row.data() + offset, v.bytes.data(), v.bytes.size());
        return opnd(static_cast<int32_t>(v.bytes.size()), v.dv.db_datatype, kRow, offset);
    }

    SecurityObjectService service;
};

TEST_F(LabelExpressions, ComparisonsGiveTrueFalseOrUnknown)
{
    // 1 is true, 0 false and -1 unknown. Disjoint operands give -1 for =, != and > alike. In the
    // 946 case L3:1,5 is above id 1, so "less than" is false, not unknown.
    const struct {
        int16_t fiid;
        Value a, b;
        int32_t truth;
    } cases[] = {
        {577, lbl(3, {1, 5}), lbl(3, {1, 5}), 1},
        {576, lbl(3, {1, 5}), lbl(3, {1, 5}), 0},
        {579, lbl(3, {1, 5}), lbl(2, {1}), 1},
        {580, lbl(3, {1, 5}), lbl(2, {1}), 0},
        {577, lbl(3, {1}), lbl(2, {2}), -1},
        {576, lbl(3, {1}), lbl(2, {2}), -1},
        {581, top(), top(), 1},
        {917, id_value(make_id(1)), id_value(make_id(1)), 1},
        {915, id_value(make_id(1)), top_id(), 1},
        {918, id_value(make_id(1)), id_value(make_id(2)), -1},
        {947, id_value(make_id(1)), lbl(2), 1},
        {946, lbl(3, {1, 5}), id_value(make_id(1)), 0},
        {940, lbl(3, {1}), id_value(make_id(2)), -1},
    };
    for (const auto &c : cases) {
        // Compilation starts afresh for every case in the same buffer, so no instruction of the
        // previous expression is left to run.
        ASSERT_EQ(ade_bgn_comp(cb(), cx.data(), 4096), E_DB_OK);
        gen(c.fiid, ADE_SMAIN, {place(c.a, 0), place(c.b, 32)});
        finish();
        EXPECT_EQ(run(), E_DB_OK) << c.fiid << " 0x" << std::hex << code_of();
        EXPECT_EQ(excb->excb_value, c.truth) << c.fiid;
    }
}

TEST_F(LabelExpressions, AndStopsAfterAnUnknownComparison)
{
    // L3:1 and L2:2 are disjoint, so the first comparison is unknown.
    gen(577, ADE_SMAIN, {place(lbl(3, {1}), 0), place(lbl(2, {2}), 32)});
    gen(ADE_AND, ADE_SMAIN);
    // Two equal labels, a comparison that would be true and would add a call to the label layer if
    // it ran.
    gen(577, ADE_SMAIN, {place(lbl(4), 64), place(lbl(4), 96)});
    finish();
    const int32_t before = SLcallCountForTest();
    EXPECT_EQ(run(), E_DB_OK);
    // A lone comparison of disjoint labels ends with -1, as in the test above; stopped at the AND,
    // the expression ends with 0.
    EXPECT_EQ(excb->excb_value, 0);
    EXPECT_EQ(SLcallCountForTest() - before, 1);   // the second compare did not run
}

TEST_F(LabelExpressions, AFailedRequestEndsTheRun)
{
    // The failure must not pass for an unknown comparison: the run itself ends with a severe
    // status.
    service.fail_status = E_DB_ERROR;
    gen(917, ADE_SMAIN, {place(id_value(make_id(1)), 0), place(id_value(make_id(2)), 32)});
    finish();
    EXPECT_EQ(run(), E_DB_SEVERE);
    EXPECT_EQ(code_of(), E_AD9004_SECLABEL_INTERNAL);
}

// ---- Aggregates ----------------------------------------------------------------

class LabelAggregates : public Aggregates {
protected:
    void SetUp() override
    {
        Aggregates::SetUp();
        service.table = {{make_id(1), make_label(3, {1, 5})},
                         {make_id(2), make_label(2, {2})},
                         {make_id(3), make_label(3, {1, 2, 5})}};
        ASSERT_EQ(service.install(cb()), E_DB_OK);
    }
    SecurityObjectService service;
};

// Max can return a label that was not among the inputs: L3:1,5 and L2:2 give L3:1,2,5. Min returns
// one of them, the first in collation order, so L2:2 wins over L2:5. With no rows, both give the
// bottom.
TEST_F(LabelAggregates, MaxIsTheLeastUpperBoundAndMinFollowsTheCollation)
{
    const struct {
        int16_t fiid;
        std::vector<Value> values;
        Value result;
    } cases[] = {
        {584, {lbl(3, {1, 5}), lbl(2, {2})}, lbl(3, {1, 2, 5})},
        {584, {lbl(2, {2}), bottom(), lbl(1, {7})}, lbl(2, {2, 7})},
        {584, {lbl(2, {2})}, lbl(2, {2})},
        {585, {lbl(3, {1}), lbl(2, {5}), lbl(2, {2}), lbl(4)}, lbl(2, {2})},
        {585, {lbl(3, {1}), bottom(), lbl(2)}, bottom()},
        {968, {id_value(make_id(1)), id_value(make_id(2))}, id_value(make_id(3))},
        {968, {id_value(make_id(2)), id_value(make_id(3))}, id_value(make_id(3))},
        {584, {}, bottom()},
        {585, {}, bottom()},
        {968, {}, bottom_id()},
    };
    for (const auto &c : cases) {
        // Filled with 0xEE at the expected type and length, so bytes the aggregate fails to write
        // show up in the comparison.
        Value result(c.result.dv.db_datatype, c.result.dv.db_length, 0xEE);
        ASSERT_EQ(run(c.fiid, c.values, result, 24), E_DB_OK) << c.fiid << " 0x" << std::hex << code();
        EXPECT_EQ(result.bytes, c.result.bytes) << c.fiid << " " << c.values.size();
    }
}

TEST_F(LabelAggregates, FailuresOfTheSteps)
{
    Value result = lbl(9);
    // One byte short of the 24 that the running label takes.
    EXPECT_EQ(run(584, {lbl(3)}, result, 23), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD4003_AG_WORK_TOO_SHORT);
    ASSERT_EQ(run(584, {lbl(3)}, result, 24), E_DB_OK);
    Value number = integer(1);
    // The step is called directly here, after a good run, with an integer it must refuse.
    EXPECT_EQ(adu_N6o_max_sec(cb(), &number.dv, &work), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD1062_SL_LUB);
    // The second value brings the bad label, so the failure arises when it is compared with the
    // first. Min passes on the code of the compare, where max reports a failed bound.
    EXPECT_EQ(run(585, {lbl(3), lbl(0, {1})}, result, 24), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD1095_BAD_SECLABEL);
    Value id = bottom_id();
    // Id 8 is not in the service's table, so its label cannot be found and the bound of ids cannot
    // begin.
    EXPECT_EQ(run(968, {id_value(make_id(8))}, id, 24), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD1067_SOP_FIND);
}

}  // namespace
