// Type descriptions, export types, table-id codes, hexadecimal forms, null
// replacement, permission texts, blank handling and long-object keys.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "adf_routines.h"
#include "portlayer/compat.h"
#include "tests/started_facility.h"

namespace {

using Utilities = StartedFacility;

// Reads the two-byte count at the front of the value and returns that many bytes from behind it.
// The count is not compared with the size of the buffer, so the value must hold a well-formed
// counted text.
std::string counted(const Value &v)
{
    uint16_t n = 0;
    std::memcpy(&n, v.bytes.data(), 2);
    return std::string(reinterpret_cast<const char *>(v.bytes.data()) + 2, n);
}

// Returns the bytes from the start of the buffer with no count taken off. The default length of -1
// takes the whole buffer; a caller whose routine shortened db_length has to pass that length, as
// the permission test does.
std::string fixed(const Value &v, int32_t length = -1)
{
    return std::string(reinterpret_cast<const char *>(v.bytes.data()),
                       length < 0 ? v.bytes.size() : static_cast<size_t>(length));
}

using Unary = DB_STATUS (*)(ADF_CB *, DB_DATA_VALUE *, DB_DATA_VALUE *);
using Binary = DB_STATUS (*)(ADF_CB *, DB_DATA_VALUE *, DB_DATA_VALUE *, DB_DATA_VALUE *);

// Runs one-operand routines that yield text from a single table and compares the complete result.
// Padding blanks count as part of a fixed result, while a varying result is compared only up to
// its count.
TEST_F(Utilities, TextResultsOfTheListedCases)
{
    struct Case {
        const char *what;
        Unary routine;
        Value in;
        Value out;
        // Selects how the result is read back: true goes through counted, false through fixed over
        // the full buffer.
        bool varying_out;
        std::string expected;
    };
    // The less obvious rows: 0x1001E keeps only its low 16 bits, 0x1E or 30, and so names integer.
    // A varchar of 22 bytes has 2 count bytes, hence varchar(20). Precision 10 * 256 + 2 reads as
    // (10, 2). "hex cut" has 5 - 2 = 3 bytes of room, enough for one digit pair. "hex integer"
    // shows the stored byte order, so 0x0102 prints as 0201 on a little-endian machine.
    const Case cases[] = {
        {"typename 30", adu_typename, integer(30), Value(DB_CHA_TYPE, 32), false,
         "integer" + std::string(25, ' ')},
        {"typename 200", adu_typename, integer(200, 2), Value(DB_CHA_TYPE, 32), false,
         std::string(32, ' ')},
        {"typename 0x1001e", adu_typename, integer(0x1001E), Value(DB_CHA_TYPE, 32), false,
         "integer" + std::string(25, ' ')},
        {"dv_desc varchar", adu_dvdsc, varying(DB_VCH_TYPE, "", 22).nullable(),
         Value(DB_VCH_TYPE, 34), true, "nullable varchar(20)"},
        {"dv_desc i2", adu_dvdsc, integer(1, 2), Value(DB_VCH_TYPE, 34), true, "integer2"},
        {"dv_desc c10", adu_dvdsc, Value(DB_CHR_TYPE, 10), Value(DB_VCH_TYPE, 34), true, "c10"},
        {"dv_desc date", adu_dvdsc, Value(DB_DTE_TYPE, 12).nullable(), Value(DB_VCH_TYPE, 34),
         true, "nullable date"},
        {"dv_desc decimal", adu_dvdsc, Value(DB_DEC_TYPE, 6, 0, 10 * 256 + 2),
         Value(DB_VCH_TYPE, 34), true, "decimal(10, 2)"},
        {"hex", adu_hex, text_value(DB_CHA_TYPE, "AB"), Value(DB_VCH_TYPE, 10), true, "4142"},
        {"hex cut", adu_hex, text_value(DB_CHA_TYPE, "AB"), Value(DB_VCH_TYPE, 5), true, "41"},
        {"hex integer", adu_hex, integer(0x0102, 2), Value(DB_VCH_TYPE, 10), true, "0201"},
        {"squeeze", adu_squeezewhite, varying(DB_VCH_TYPE, std::string("  a \t\n b  ")),
         Value(DB_VCH_TYPE, 12), true, "a b"},
        {"squeeze nul", adu_squeezewhite, text_value(DB_CHR_TYPE, std::string("x\0y", 3)),
         Value(DB_VCH_TYPE, 12), true, "x y"},
        {"trim", adu_trim, text_value(DB_CHA_TYPE, "ab  "), Value(DB_VCH_TYPE, 12), true, "ab"},
        {"trim keeps tabs", adu_trim, text_value(DB_CHA_TYPE, "ab\t "), Value(DB_VCH_TYPE, 12),
         true, "ab\t"},
        {"pad", adu_pad, varying(DB_VCH_TYPE, "ab"), Value(DB_VCH_TYPE, 7), true, "ab   "},
        {"pad c into text", adu_pad, text_value(DB_CHR_TYPE, "ab"), Value(DB_TXT_TYPE, 6), true,
         "ab  "},
        {"pad varchar into text", adu_pad, varying(DB_VCH_TYPE, "ab"), Value(DB_TXT_TYPE, 6),
         true, "ab  "},
    };
    for (const Case &c : cases) {
        // The routines take non-const descriptors and write through them, so each case works on
        // its own copies of the constant operands.
        Value in = c.in;
        Value out = c.out;
        ASSERT_EQ(c.routine(cb(), &in.dv, &out.dv), E_DB_OK) << c.what << std::hex << code();
        EXPECT_EQ(c.varying_out ? counted(out) : fixed(out), c.expected) << c.what;
    }
}

// The result starts out null, so the zero in its last byte proves that adu_dvdsc cleared the null
// mark, not just that it wrote the text in front of it.
TEST_F(Utilities, DescriptionIntoANullableResult)
{
    Value in(DB_CHR_TYPE, 10);
    Value out = Value(DB_VCH_TYPE, 34).nullable(true);
    ASSERT_EQ(adu_dvdsc(cb(), &in.dv, &out.dv), E_DB_OK);
    EXPECT_EQ(out.last(), 0);
    EXPECT_EQ(counted(out), "c10");
}

// Checks the routines that take a type id and a length, or an encoded length, as two integers. The
// first table runs at the fixture's initial protocol level; the last case repeats one row with
// byte support switched on.
TEST_F(Utilities, IntegerResultsOfTheListedCases)
{
    struct Case {
        const char *what;
        Binary routine;
        Value a;
        Value b;
        int32_t expected;
    };
    // For adu_userlen the second operand is length * 65536 + precision: 6 * 65536 + 0x0A02 is 6
    // bytes with precision 10 and scale 2, which answers 10, and 22 * 65536 is a 22-byte varchar,
    // which answers 20. The export rows turn byte (23) into char (20) and byte varying (24) into
    // varchar (21) with the length kept, while decimal and integer pass unchanged.
    const Case cases[] = {
        {"userlen decimal", adu_userlen, integer(10), integer(6 * 65536 + 0x0A02), 10},
        {"userlen varchar", adu_userlen, integer(21), integer(22 * 65536), 20},
        {"exttype byte", adu_exttype, integer(23), integer(10), 20},
        {"extlength byte", adu_extlength, integer(23), integer(10), 10},
        {"exttype byte varying", adu_exttype, integer(24), integer(12), 21},
        {"extlength byte varying", adu_extlength, integer(24), integer(12), 12},
        {"exttype bit", adu_exttype, integer(14), integer(2), 14},
        {"extlength bit", adu_extlength, integer(14), integer(2), 2},
        {"exttype decimal", adu_exttype, integer(10), integer(6), 10},
        {"exttype integer", adu_exttype, integer(30), integer(4), 30},
    };
    for (const Case &c : cases) {
        Value a = c.a;
        Value b = c.b;
        // No row expects -99, so a routine that reports success without storing a result fails the
        // comparison.
        Value out = integer(-99);
        ASSERT_EQ(c.routine(cb(), &a.dv, &b.dv, &out.dv), E_DB_OK) << c.what << std::hex << code();
        EXPECT_EQ(out.as<int32_t>(), c.expected) << c.what;
    }
    // With the byte protocol level set, the same pair (23, 10) is no longer converted and the
    // answer is 23 itself. This must come after the table, whose byte rows expect the converted
    // type.
    s.cb.adf_proto_level = AD_BYTE_PROTO;
    Value a = integer(23);
    Value b = integer(10);
    Value out = integer(0);
    ASSERT_EQ(adu_exttype(cb(), &a.dv, &b.dv, &out.dv), E_DB_OK);
    EXPECT_EQ(out.as<int32_t>(), 23);
}

// Covers both directions of the table-id code: ids to letters, letters back to an id, then the
// refusals of bad letters and of a non-integer id.
TEST_F(Utilities, TableIdCodes)
{
    struct Case {
        int32_t base, index;
        const char *letters;
    };
    // 257 is 0x00000101, whose digits 0,0,0,0,0,1,0,1 become aaaaabab. A nonzero index replaces
    // the base, so (257, 3) encodes 3 and ends in d. For -1 each of the eight digits is 15, the
    // letter p.
    for (const Case &c : {Case{257, 0, "aaaaabab"}, Case{257, 3, "aaaaaaad"},
                          Case{-1, 0, "pppppppp"}}) {
        Value base = integer(c.base);
        Value index = integer(c.index, 2);
        Value out(DB_CHA_TYPE, 8);
        ASSERT_EQ(adu_tb2di(cb(), &base.dv, &index.dv, &out.dv), E_DB_OK);
        EXPECT_EQ(fixed(out), c.letters);
    }
    // Two blanks follow the eight letters; they are dropped before decoding, so a padded char
    // column can be passed as it is.
    Value text = text_value(DB_CHA_TYPE, "aaaaabab  ");
    Value out = integer(-1);
    ASSERT_EQ(adu_di2tb(cb(), &text.dv, &out.dv), E_DB_OK);
    EXPECT_EQ(out.as<int32_t>(), 257);
    // The first text has seven letters and fails on its length; the second has eight, but capitals
    // are not code letters. Both messages must quote the text, and the result must read 0 although
    // it held 257 before the loop.
    for (const char *bad : {"aaaaaba", "AAAAABAB"}) {
        Value t = text_value(DB_CHA_TYPE, bad);
        ASSERT_EQ(adu_di2tb(cb(), &t.dv, &out.dv), E_DB_ERROR) << bad;
        EXPECT_EQ(code(), E_AD5005_BAD_TABLE_ID_TEXT);
        EXPECT_NE(s.text().find(bad), std::string::npos) << s.text();
        EXPECT_EQ(out.as<int32_t>(), 0);
    }
    // A float operand is an internal error with severe status, unlike a malformed text, which is
    // an ordinary error.
    Value word = number<float>(DB_FLT_TYPE, 1.0f);
    Value index = integer(0);
    Value letters(DB_CHA_TYPE, 8);
    EXPECT_EQ(adu_tb2di(cb(), &word.dv, &index.dv, &letters.dv), E_DB_SEVERE);
}

// Checks hexadecimal text to a four-byte integer, including the sign, the blanks around the digits
// and the limit of 32 bits.
TEST_F(Utilities, HexadecimalText)
{
    struct Case {
        const char *text;
        DB_STATUS status;
        int32_t value;
    };
    // "0000000ff" has nine digits but fits, because leading zeros add nothing to the value;
    // "100000000" needs 33 bits and is refused. "ffffffff" fills all 32 bits and reads as -1. An
    // empty text gives 0. Blanks may surround the digits but not split them, so "f f" fails.
    for (const Case &c : {Case{"ffffffff", E_DB_OK, -1}, Case{"0000000ff", E_DB_OK, 255},
                          Case{"  ff ", E_DB_OK, 255}, Case{"", E_DB_OK, 0},
                          Case{"AbC", E_DB_OK, 0xABC}, Case{"100000000", E_DB_ERROR, 0},
                          Case{"fg", E_DB_ERROR, 0}, Case{"f f", E_DB_ERROR, 0}}) {
        Value text = varying(DB_VCH_TYPE, c.text);
        Value out = integer(0);
        ASSERT_EQ(adu_hxnum(cb(), &text.dv, &out.dv), c.status) << c.text;
        if (c.status == E_DB_OK)
            EXPECT_EQ(out.as<int32_t>(), c.value) << c.text;
        else
            EXPECT_EQ(code(), E_AD5003_BAD_NUMBER_TEXT);
    }
}

// Exercises adu_ifnull on its converting and its copying path, then adu_iftrue with both outcomes
// and with operands it refuses.
TEST_F(Utilities, NullReplacement)
{
    // The nullable operands and the result carry a null byte that the plain integer lacks.
    // Choosing five therefore needs a conversion, while three has the result's length and is
    // copied whole.
    Value null_int = integer(0).nullable(true);
    Value five = integer(5);
    Value three = integer(3).nullable();
    // The result begins as null, so the zero last byte after the first call shows that the mark
    // was cleared.
    Value out = integer(-1).nullable(true);
    ASSERT_EQ(adu_ifnull(cb(), &null_int.dv, &five.dv, &out.dv), E_DB_OK);
    EXPECT_EQ(out.as<int32_t>(), 5);
    EXPECT_EQ(out.last(), 0);
    ASSERT_EQ(adu_ifnull(cb(), &three.dv, &five.dv, &out.dv), E_DB_OK);
    EXPECT_EQ(out.as<int32_t>(), 3);
    // The same length copies the null byte too.
    ASSERT_EQ(adu_ifnull(cb(), &null_int.dv, &null_int.dv, &out.dv), E_DB_OK);
    EXPECT_EQ(out.last(), 1);

    // The conditions are two bytes and one byte wide, since the integer width of a condition does
    // not matter.
    Value zero = integer(0, 2);
    Value one = integer(1, 1);
    ASSERT_EQ(adu_iftrue(cb(), &zero.dv, &five.dv, &out.dv), E_DB_OK);
    EXPECT_EQ(out.last(), 1);
    ASSERT_EQ(adu_iftrue(cb(), &one.dv, &five.dv, &out.dv), E_DB_OK);
    EXPECT_EQ(out.last(), 0);
    EXPECT_EQ(out.as<int32_t>(), 5);
    Value real = number<float>(DB_FLT_TYPE, 1.0f);
    EXPECT_EQ(adu_iftrue(cb(), &real.dv, &five.dv, &out.dv), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD2080_CONDITION_TYPE);
    // A false condition has to yield null, so a result that is not nullable is refused even though
    // the condition here is true.
    Value plain = integer(0);
    EXPECT_EQ(adu_iftrue(cb(), &one.dv, &five.dv, &plain.dv), E_DB_SEVERE);
}

// Checks which permission name a mask gives for each kind, the grant suffix, and the shortened
// result length.
TEST_F(Utilities, PermissionText)
{
    struct Case {
        int32_t mask, kind;
        const char *text;
    };
    // 0x2001 is the select bit with the grant bit 0x2000. Kind 0 appends the suffix, kind 1 does
    // not. 0x40 is EXECUTE in the full table, but kind 1 stops after five rows and falls back to
    // OTHER, as a mask of 0 does for both kinds.
    for (const Case &c : {Case{0x2001, 0, "SELECT WITH GRANT OPTION"}, Case{0x2001, 1, "SELECT"},
                          Case{0, 0, "OTHER"}, Case{0, 1, "OTHER"}, Case{0x40, 1, "OTHER"},
                          Case{0x40, 0, "EXECUTE"}}) {
        Value mask = integer(c.mask);
        Value kind = integer(c.kind, 2);
        // The buffer starts as zero bytes, so the blank expected at byte 63 shows that all 64
        // bytes were blanked even though the reported length is much shorter.
        Value out(DB_CHA_TYPE, 64, 0);
        ASSERT_EQ(adu_perm_type(cb(), &mask.dv, &kind.dv, &out.dv), E_DB_OK);
        EXPECT_EQ(fixed(out, out.dv.db_length), c.text);
        EXPECT_EQ(out.dv.db_datatype, DB_CHA_TYPE);
        EXPECT_EQ(out.bytes[63], ' ');
    }
    Value mask = integer(1);
    Value kind = integer(0);
    // SELECT would fit into 20 bytes, yet the routine demands the full 64 whatever the answer is.
    Value small(DB_CHA_TYPE, 20);
    EXPECT_EQ(adu_perm_type(cb(), &mask.dv, &kind.dv, &small.dv), E_DB_SEVERE);
    // Only kinds 0 and 1 exist; here the mask and the result are acceptable, so the kind alone
    // causes the refusal.
    Value two = integer(2);
    Value out(DB_CHA_TYPE, 64);
    EXPECT_EQ(adu_perm_type(cb(), &mask.dv, &two.dv, &out.dv), E_DB_SEVERE);
}

// The three blank-handling routines share their operand check, so each must refuse a long source,
// a large result and a wrong type with the same codes.
TEST_F(Utilities, BlankHandlingRefusesTooLongTexts)
{
    const std::string long_text(4097, 'x');
    for (Unary routine : {adu_pad, adu_squeezewhite, adu_trim}) {
        Value in = varying(DB_LTXT_TYPE, long_text);
        // The 0xEE fill serves as a marker: finding it in the first byte afterwards shows that the
        // refusal came before anything was stored there.
        Value out(DB_VCH_TYPE, 100, 0xEE);
        EXPECT_EQ(routine(cb(), &in.dv, &out.dv), E_DB_ERROR);
        EXPECT_EQ(code(), E_AD1014_BAD_VALUE);
        EXPECT_EQ(out.bytes[0], 0xEE);
        // The source is short here; the result is what breaks the limit, with 4099 - 2 = 4097
        // bytes of room.
        Value big(DB_VCH_TYPE, 4099);
        Value small = varying(DB_VCH_TYPE, "ab");
        EXPECT_EQ(routine(cb(), &small.dv, &big.dv), E_DB_ERROR);
        EXPECT_EQ(code(), E_AD1014_BAD_VALUE);
        Value bytes(DB_BYTE_TYPE, 4);
        EXPECT_EQ(routine(cb(), &bytes.dv, &out.dv), E_DB_ERROR);
        EXPECT_EQ(code(), E_AD5001_BAD_STRING_TYPE);
    }
}

// The key depends on the datatype alone: zero bytes for a long object, 0xFF for another known
// type. The 0x55 fill matches neither answer, and id 200 is not a known datatype.
TEST_F(Utilities, LongObjectKey)
{
    Value long_byte(DB_LBYTE_TYPE, 32);
    Value other = integer(1);
    Value out(DB_TABKEY_TYPE, 8, 0x55);
    ASSERT_EQ(adu_lolk(cb(), &long_byte.dv, &out.dv), E_DB_OK);
    EXPECT_EQ(out.bytes, std::vector<unsigned char>(8, 0x00));
    ASSERT_EQ(adu_lolk(cb(), &other.dv, &out.dv), E_DB_OK);
    EXPECT_EQ(out.bytes, std::vector<unsigned char>(8, 0xFF));
    Value unknown(200, 4);
    EXPECT_EQ(adu_lolk(cb(), &unknown.dv, &out.dv), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD2004_BAD_DTID);
}

// Follows adc_dbtoev through conversion, no conversion and refusal while the protocol level
// changes. The level lives in the shared control block, so the order of the steps matters.
TEST_F(Utilities, ExportTypes)
{
    Value bits(DB_BIT_TYPE, 2, 0, 4);   // bit(12): 2 bytes, 4 unused bits
    DB_DATA_VALUE ev{};
    // Without bit support the value travels as varchar with one character per bit: 2 * 8 - 4 = 12
    // characters and 2 count bytes make 14.
    ASSERT_EQ(adc_dbtoev(cb(), &bits.dv, &ev), E_DB_OK) << std::hex << code();
    EXPECT_EQ(ev.db_datatype, DB_VCH_TYPE);
    EXPECT_EQ(ev.db_length, 14);
    s.cb.adf_proto_level = AD_BIT_PROTO;
    ASSERT_EQ(adc_dbtoev(cb(), &bits.dv, &ev), E_DB_OK);
    EXPECT_EQ(ev.db_datatype, DB_BIT_TYPE);
    EXPECT_EQ(ev.db_length, 2);
    // Support is withdrawn again, because the byte varying case below expects a conversion and the
    // decimal case a refusal.
    s.cb.adf_proto_level = 0;

    // Twelve bytes and the null byte make 13. The exported type stays nullable, hence the negative
    // id, and the length is unchanged.
    Value vbyte = varying(DB_VBYTE_TYPE, "abc", 12).nullable();
    ev = {};
    // Only its address matters: the call must describe the exported type without replacing the
    // data pointer that the caller had set.
    unsigned char marker = 0;
    ev.db_data = &marker;
    ASSERT_EQ(adc_dbtoev(cb(), &vbyte.dv, &ev), E_DB_OK);
    EXPECT_EQ(ev.db_datatype, -DB_VCH_TYPE);
    EXPECT_EQ(ev.db_length, 13);
    EXPECT_EQ(ev.db_data, &marker);

    // An integer needs no conversion. That is reported as a warning, and the output descriptor
    // equals the input one byte for byte.
    Value i = integer(3);
    ASSERT_EQ(adc_dbtoev(cb(), &i.dv, &ev), E_DB_WARN);
    EXPECT_EQ(std::memcmp(&ev, &i.dv, sizeof ev), 0);

    // A decimal has no substitute type: without decimal support it is an error that mentions the
    // product name, and with support it passes with its precision, 5 * 256 for five digits and
    // scale 0.
    Value dec(DB_DEC_TYPE, 3, 0, 5 * 256);
    EXPECT_EQ(adc_dbtoev(cb(), &dec.dv, &ev), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD101A_NO_DECIMAL_PROTO);
    EXPECT_NE(s.text().find(std::string(SystemProductName, 4)), std::string::npos) << s.text();
    s.cb.adf_proto_level = AD_DECIMAL_PROTO;
    ASSERT_EQ(adc_dbtoev(cb(), &dec.dv, &ev), E_DB_OK);
    EXPECT_EQ(ev.db_prec, 5 * 256);

    Value unknown(200, 4);
    EXPECT_EQ(adc_dbtoev(cb(), &unknown.dv, &ev), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD2004_BAD_DTID);
}

}  // namespace

namespace {

// Every instance of the utilities, called through adf_func, gives what the
// direct call of its routine gives.
TEST_F(Utilities, InstancesGiveTheDirectCallsResult)
{
    // Stands in the second operand's place for instances that take only one.
    const Value none(DB_INT_TYPE, 0);
    // Blanks at both ends and a double blank inside make the three blank routines differ:
    // squeezing leaves "a b", trimming leaves " a  b", and padding fills the 8 bytes of room in a
    // 10-byte result.
    const Value chars = text_value(DB_CHA_TYPE, " a  b ");
    const Value cs = text_value(DB_CHR_TYPE, " a  b ");
    const Value txt = varying(DB_TXT_TYPE, " a  b ");
    const Value vch = varying(DB_VCH_TYPE, " a  b ");
    // Each row gives the instance id, a one-operand or a two-operand routine with the other
    // pointer null, both operands and the result. Several ids can share a routine and differ in
    // operand types, as 368 to 371 do for adu_hex.
    const InstanceCall cases[] = {
        {398, adu_typename, nullptr, integer(30), none, Value(DB_CHA_TYPE, 32)},
        {654, adu_dvdsc, nullptr, integer(1, 2), none, Value(DB_VCH_TYPE, 34)},
        {456, adu_dvdsc, nullptr, Value(DB_DTE_TYPE, 12), none, Value(DB_VCH_TYPE, 34)},
        {459, adu_dvdsc, nullptr, integer(1), none, Value(DB_VCH_TYPE, 34)},
        {463, adu_dvdsc, nullptr, vch, none, Value(DB_VCH_TYPE, 34)},
        {504, nullptr, adu_exttype, integer(23), integer(10), integer(0)},
        {505, nullptr, adu_extlength, integer(24), integer(12), integer(0)},
        {400, nullptr, adu_userlen, integer(21), integer(22 * 65536), integer(0)},
        {443, nullptr, adu_tb2di, integer(257), integer(0), Value(DB_CHA_TYPE, 8)},
        {444, adu_di2tb, nullptr, text_value(DB_CHA_TYPE, "aaaaabab"), none, integer(0)},
        {368, adu_hex, nullptr, integer(258), none, Value(DB_VCH_TYPE, 10)},
        {369, adu_hex, nullptr, chars, none, Value(DB_VCH_TYPE, 14)},
        {370, adu_hex, nullptr, txt, none, Value(DB_VCH_TYPE, 14)},
        {371, adu_hex, nullptr, vch, none, Value(DB_VCH_TYPE, 14)},
        {438, adu_hxnum, nullptr, varying(DB_TXT_TYPE, "ff"), none, integer(0)},
        {439, adu_hxnum, nullptr, varying(DB_VCH_TYPE, "ff"), none, integer(0)},
        {376, nullptr, adu_ifnull, integer(3), integer(5), integer(0)},
        {373, nullptr, adu_ifnull, chars, chars, Value(DB_CHA_TYPE, 6)},
        {604, nullptr, adu_iftrue, integer(1), integer(5), integer(0).nullable()},
        {789, nullptr, adu_perm_type, integer(1), integer(0), Value(DB_CHA_TYPE, 64)},
        {446, adu_pad, nullptr, cs, none, Value(DB_TXT_TYPE, 10)},
        {447, adu_pad, nullptr, chars, none, Value(DB_VCH_TYPE, 10)},
        {174, adu_pad, nullptr, txt, none, Value(DB_TXT_TYPE, 10)},
        {308, adu_pad, nullptr, vch, none, Value(DB_VCH_TYPE, 10)},
        {445, adu_squeezewhite, nullptr, cs, none, Value(DB_TXT_TYPE, 10)},
        {315, adu_squeezewhite, nullptr, chars, none, Value(DB_VCH_TYPE, 10)},
        {183, adu_squeezewhite, nullptr, txt, none, Value(DB_TXT_TYPE, 10)},
        {316, adu_squeezewhite, nullptr, vch, none, Value(DB_VCH_TYPE, 10)},
        {190, adu_trim, nullptr, cs, none, Value(DB_TXT_TYPE, 10)},
        {319, adu_trim, nullptr, chars, none, Value(DB_VCH_TYPE, 10)},
        {191, adu_trim, nullptr, txt, none, Value(DB_TXT_TYPE, 10)},
        {320, adu_trim, nullptr, vch, none, Value(DB_VCH_TYPE, 10)},
        {750, adu_lolk, nullptr, integer(1), none, Value(DB_TABKEY_TYPE, 8)},
    };
    for (const InstanceCall &c : cases)
        EXPECT_EQ(expect_lookup_matches_routine(s, c), E_DB_OK) << c.id << std::hex << " " << code();
}

}  // namespace
