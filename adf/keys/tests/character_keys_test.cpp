// Character keys through adc_keybld: bounds, LIKE patterns with sets and
// escapes, DRAL pattern codes, and the errors of malformed patterns.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "value_bytes.h"

namespace {

// Feeds character constants to adc_keybld and checks the key type, the key bytes, the operator
// left in the block and the error code. Each test goes through build, which makes two keys of the
// column's type, makes the call and hands back a snapshot; like is the same path with a char
// constant under LIKE. The session's query language is shared state: with DRAL the bytes 1, 3 and
// 4 in an equality act as pattern codes, with SQL they are plain characters. Literals with a NUL
// inside go through a string_view with an explicit length, as they would otherwise end at the NUL.
Bytes text_bytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

class CharacterKeys : public StartedFacility {
protected:
    // Holds copies of the key bytes, because the values they were built in are gone once build
    // returns.
    struct Built {
        DB_STATUS status;
        int32_t code;
        int32_t key_type;
        Bytes low, high;
        int16_t op;
    };

    // Keys of a column of `length` bytes for a char (or other) constant.
    Built build(Value value, int16_t op, DB_DT_ID column, int32_t length, int escape = -1)
    {
        // The 0xAB fill shows which key bytes the call leaves alone: a text column's low key for
        // ab% ends in two 0xAB bytes.
        Value low(column, length, 0xAB), high(column, length, 0xAB);
        ADC_KEY_BLOCK b{};
        b.adc_kdv = value.dv;
        b.adc_opkey = op;
        b.adc_lokey = low.dv;
        b.adc_hikey = high.dv;
        // A negative escape means none, so any byte value, 0 included, can be given as the escape
        // character.
        if (escape >= 0) {
            b.adc_escape = static_cast<uint8_t>(escape);
            b.adc_isescape = 1;
        }
        // Cleared so that a code left by an earlier call is not taken for this one's.
        s.cb.adf_errcb.ad_errcode = 0;
        const DB_STATUS status = adc_keybld(cb(), &b);
        // The operator is read back from the block because the call may change it, as it does from
        // < to <= for a cut constant.
        return {status, code(), b.adc_tykey, low.bytes, high.bytes, b.adc_opkey};
    }
    Built like(std::string_view pattern, DB_DT_ID column, int32_t length, int escape = -1)
    {
        return build(text_value(DB_CHA_TYPE, pattern), ADI_LIKE_OP, column, length, escape);
    }
};

// Checks the range a pattern spans: low takes the smallest character each position allows, high
// the largest. A pattern that starts with % bounds nothing and matches all, and one that needs
// more characters than the column holds matches nothing.
TEST_F(CharacterKeys, LikePatternsBecomeRanges)
{
    struct Case {
        std::string pattern;
        DB_DT_ID column;
        int32_t length;
        int32_t key_type;
        Bytes low, high;   // empty: not checked
    };
    const Case cases[] = {
        {"ab%", DB_CHA_TYPE, 5, ADC_KRANGEKEY, text_bytes(std::string_view("ab\0\0\0", 5)),
         text_bytes("ab\xFF\xFF\xFF")},
        {"ab%", DB_CHR_TYPE, 5, ADC_KRANGEKEY, text_bytes("ab   "), text_bytes("ab\xFF\xFF\xFF")},
        {"%ab", DB_CHA_TYPE, 5, ADC_KALLMATCH, {}, {}},
        {"a_c", DB_CHA_TYPE, 3, ADC_KRANGEKEY, text_bytes(std::string_view("a\0c", 3)),
         text_bytes("a\xFF" "c")},
        {"a_c", DB_CHR_TYPE, 3, ADC_KRANGEKEY, text_bytes("a!c"), text_bytes("a\xFF" "c")},
        {"a\\[b-d\\]", DB_CHR_TYPE, 5, ADC_KRANGEKEY, text_bytes("ab   "), text_bytes("ad   ")},
        {"a\\[x\\]", DB_CHR_TYPE, 5, ADC_KRANGEKEY, text_bytes("ax   "), text_bytes("ax   ")},
        {"a\\[x\\]", DB_CHA_TYPE, 5, ADC_KNOMATCH, {}, {}},
        {"\\[ca-b\\]z%", DB_CHA_TYPE, 3, ADC_KRANGEKEY, text_bytes(std::string_view("az\0", 3)),
         text_bytes("cz\xFF")},
        {"\\[d-a\\]x", DB_CHR_TYPE, 2, ADC_KRANGEKEY, text_bytes("x "), text_bytes("x ")},
        {"a\\%", DB_CHA_TYPE, 2, ADC_KRANGEKEY, text_bytes("a%"), text_bytes("a%")},
        {"a-b", DB_CHA_TYPE, 3, ADC_KRANGEKEY, text_bytes("a-b"), text_bytes("a-b")},
        {"\\[-a\\]", DB_CHR_TYPE, 2, ADC_KRANGEKEY, text_bytes("- "), text_bytes("a ")},
        {"x\\[\\]", DB_CHR_TYPE, 2, ADC_KRANGEKEY, text_bytes("x "), text_bytes("x ")},
        {"abc_", DB_CHA_TYPE, 3, ADC_KNOMATCH, {}, {}},
        // varchar: the low key ends at the text with kind 2 only.
        {"ab%", DB_VCH_TYPE, 6, ADC_KRANGEKEY, text_bytes(std::string_view("\4\0ab\0\0", 6)),
         text_bytes(std::string_view("\4\0ab\xFF\xFF", 6))},
        {"ab%", DB_TXT_TYPE, 6, ADC_KRANGEKEY, text_bytes(std::string_view("\2\0ab\xAB\xAB", 6)),
         text_bytes(std::string_view("\4\0ab\xFF\xFF", 6))},
    };
    for (const Case &c : cases) {
        // Every row gets the backslash as escape, also those that do not use it, so a-b shows that
        // a dash outside a set is a plain character.
        const Built k = like(c.pattern, c.column, c.length, '\\');
        ASSERT_EQ(k.status, E_DB_OK) << c.pattern << std::hex << " " << k.code;
        EXPECT_EQ(k.key_type, c.key_type) << c.pattern << " " << c.column;
        // An empty low key skips the check of both keys, not just its own.
        if (!c.low.empty()) {
            EXPECT_EQ(k.low, c.low) << c.pattern << " " << c.column;
            EXPECT_EQ(k.high, c.high) << c.pattern << " " << c.column;
        }
    }
}

// What a pattern that ends before the keys are full gives, by the key's
// type and the kind of comparison.
TEST_F(CharacterKeys, PatternsEndingEarlyByKeyType)
{
    // The whole constant is part of the case, as its datatype decides the outcome along with the
    // column's.
    struct Case {
        Value value;
        DB_DT_ID column;
        int32_t key_type;
        Bytes low;   // empty: not checked
    };
    // The same pattern a_ shows the difference: a DB_CHA_TYPE constant gives no match, while a
    // DB_VCH_TYPE one on a varchar column gives a range whose low key has the count 2, the a and a
    // zero byte for the open position.
    const Case cases[] = {
        {text_value(DB_CHR_TYPE, "a"), DB_CHA_TYPE, ADC_KALLMATCH, {}},
        {varying(DB_TXT_TYPE, "a"), DB_CHA_TYPE, ADC_KRANGEKEY, text_bytes("a  ")},
        {text_value(DB_CHA_TYPE, "a_"), DB_CHA_TYPE, ADC_KNOMATCH, {}},
        {text_value(DB_CHA_TYPE, "ab"), DB_CHA_TYPE, ADC_KRANGEKEY, text_bytes("ab ")},
        {text_value(DB_CHR_TYPE, "a"), DB_VCH_TYPE, ADC_KALLMATCH, {}},
        {varying(DB_TXT_TYPE, "a"), DB_VCH_TYPE, ADC_KRANGEKEY, text_bytes(std::string_view("\1\0a", 3))},
        {text_value(DB_CHA_TYPE, "a_"), DB_VCH_TYPE, ADC_KNOMATCH, {}},
        {varying(DB_VCH_TYPE, "a_"), DB_VCH_TYPE, ADC_KRANGEKEY,
         text_bytes(std::string_view("\2\0a\0", 4))},
        {text_value(DB_CHA_TYPE, "a"), DB_CHR_TYPE, ADC_KRANGEKEY, text_bytes("a  ")},
        {text_value(DB_CHR_TYPE, "a"), DB_TXT_TYPE, ADC_KALLMATCH, {}},
        {text_value(DB_CHA_TYPE, "a"), DB_TXT_TYPE, ADC_KRANGEKEY, text_bytes(std::string_view("\1\0a", 3))},
    };
    for (const Case &c : cases) {
        const bool counted = c.column == DB_VCH_TYPE || c.column == DB_TXT_TYPE;
        // Both lengths leave room for three characters: a counted column spends two of its five
        // bytes on the count.
        const Built k = build(c.value, ADI_LIKE_OP, c.column, counted ? 5 : 3);
        ASSERT_EQ(k.status, E_DB_OK) << c.column << std::hex << " " << k.code;
        EXPECT_EQ(k.key_type, c.key_type) << c.column << " " << c.value.dv.db_datatype;
        if (!c.low.empty()) {
            // Compares only as many leading bytes as the case lists, so "\1\0a" checks three of
            // the five and says nothing about the rest.
            const Bytes start(k.low.begin(), k.low.begin() + static_cast<std::ptrdiff_t>(c.low.size()));
            EXPECT_EQ(start, c.low) << c.column << " " << c.value.dv.db_datatype;
        }
    }
    // A longtext key has no end action.
    const Built k = build(text_value(DB_CHA_TYPE, "a"), ADI_LIKE_OP, DB_LTXT_TYPE, 5);
    // The status is severe here, where a malformed pattern gives a plain E_DB_ERROR.
    EXPECT_EQ(k.status, E_DB_SEVERE);
    EXPECT_EQ(k.code, E_AD9999_INTERNAL_ERROR);
}

TEST_F(CharacterKeys, MalformedPatternsAreRefused)
{
    struct Case {
        std::string pattern;
        int32_t code;
    };
    // The code depends on what is met first. In \[a-% a wildcard stands inside a set, which gives
    // the pattern-in-set code; \[a- merely ends with the set open, which gives the bad-range code,
    // as does a closing bracket with no set open. An escape as the last character and an escape
    // before an ordinary letter have codes of their own.
    const Case cases[] = {
        {"a\\[%\\]", E_AD1016_PATTERN_IN_SET},   {"\\[a_\\]", E_AD1016_PATTERN_IN_SET},
        {"\\[a\\[", E_AD1016_PATTERN_IN_SET},    {"\\[a-%", E_AD1016_PATTERN_IN_SET},
        {"\\[a-b%", E_AD1016_PATTERN_IN_SET},    {"a\\]", E_AD1015_BAD_PATTERN_RANGE},
        {"\\[ab", E_AD1015_BAD_PATTERN_RANGE},   {"\\[", E_AD1015_BAD_PATTERN_RANGE},
        {"\\[a-\\]", E_AD1015_BAD_PATTERN_RANGE}, {"\\[a--", E_AD1015_BAD_PATTERN_RANGE},
        {"\\[a-b-", E_AD1015_BAD_PATTERN_RANGE}, {"\\[a-bc", E_AD1015_BAD_PATTERN_RANGE},
        {"ab\\", E_AD1017_ESCAPE_AT_END},        {"\\ab", E_AD1018_BAD_ESCAPE},
        {"\\[%", E_AD1016_PATTERN_IN_SET},      {"\\[a-", E_AD1015_BAD_PATTERN_RANGE},
        {"\\[a-b", E_AD1015_BAD_PATTERN_RANGE},
    };
    for (const Case &c : cases) {
        const Built k = like(c.pattern, DB_CHA_TYPE, 5, '\\');
        EXPECT_EQ(k.status, E_DB_ERROR) << c.pattern;
        EXPECT_EQ(k.code, c.code) << c.pattern;
    }
    // Without an escape character the brackets are plain characters.
    const Built plain = like("[a]", DB_CHA_TYPE, 3);
    // LIKE gives a range key even when the pattern has no wildcard and both ends are the same
    // text.
    EXPECT_EQ(plain.key_type, ADC_KRANGEKEY);
    EXPECT_EQ(plain.low, text_bytes("[a]"));
}

TEST_F(CharacterKeys, EqualityAndBounds)
{
    // Four characters cannot equal any value of a three-byte column, so no key is needed.
    Built k = build(text_value(DB_CHA_TYPE, "abcd"), ADI_EQ_OP, DB_CHA_TYPE, 3);
    EXPECT_EQ(k.key_type, ADC_KNOMATCH);
    // Blanks past the column's end do not count: six characters still give an exact key on "abc".
    k = build(text_value(DB_CHA_TYPE, "abc   "), ADI_EQ_OP, DB_CHA_TYPE, 3);
    EXPECT_EQ(k.key_type, ADC_KEXACTKEY);
    EXPECT_EQ(k.low, text_bytes("abc"));
    EXPECT_EQ(k.high, text_bytes("abc"));
    k = build(text_value(DB_CHA_TYPE, "a"), ADI_EQ_OP, DB_CHA_TYPE, 3);
    EXPECT_EQ(k.key_type, ADC_KEXACTKEY);
    EXPECT_EQ(k.low, text_bytes("a  "));
    // A DB_CHR_TYPE key drops the blank inside the constant and is padded at the end, so "a b"
    // becomes "ab ".
    k = build(text_value(DB_CHA_TYPE, "a b"), ADI_NE_OP, DB_CHR_TYPE, 3);
    EXPECT_EQ(k.key_type, ADC_KNOTEQUAL);
    EXPECT_EQ(k.low, text_bytes("ab "));

    // Bounds: the constant as far as it fits; a cut one ends x < inclusive.
    k = build(text_value(DB_CHA_TYPE, "b"), ADI_LT_OP, DB_CHA_TYPE, 3);
    EXPECT_EQ(k.key_type, ADC_KHIGHKEY);
    EXPECT_EQ(k.high, text_bytes("b  "));
    // The side without a bound gets the column's smallest value, here three zero bytes.
    EXPECT_EQ(k.low, text_bytes(std::string_view("\0\0\0", 3)));
    EXPECT_EQ(k.op, ADI_LT_OP);
    // Cut to three characters the bound is "abc", which itself satisfies x < "abcd". The operator
    // must become <= or that row would be lost.
    k = build(text_value(DB_CHA_TYPE, "abcd"), ADI_LT_OP, DB_CHA_TYPE, 3);
    EXPECT_EQ(k.high, text_bytes("abc"));
    EXPECT_EQ(k.op, ADI_LE_OP);
    // Five bytes hold the count and three characters. The cut bound stays strict, since "abc" is
    // not greater than "abcd" and nothing is lost by leaving it out.
    k = build(varying(DB_VCH_TYPE, "abcd"), ADI_GT_OP, DB_VCH_TYPE, 5);
    EXPECT_EQ(k.key_type, ADC_KLOWKEY);
    EXPECT_EQ(k.low, text_bytes(std::string_view("\3\0abc", 5)));
    EXPECT_EQ(k.op, ADI_GT_OP);
    // An integer constant yields no bound on a character column, so every row has to be looked at.
    k = build(integer(1), ADI_LT_OP, DB_CHA_TYPE, 3);
    EXPECT_EQ(k.key_type, ADC_KALLMATCH);
}

TEST_F(CharacterKeys, DralPatternCodes)
{
    s.cb.adf_qlang = DB_DRAL;
    // The byte 1 acts as % does in LIKE: the rest of the key is zeros in the low key and 0xFF in
    // the high one.
    Built k = build(text_value(DB_CHA_TYPE, "ab\x01"), ADI_EQ_OP, DB_CHA_TYPE, 4);
    EXPECT_EQ(k.key_type, ADC_KRANGEKEY);
    EXPECT_EQ(k.low, text_bytes(std::string_view("ab\0\0", 4)));
    EXPECT_EQ(k.high, text_bytes("ab\xFF\xFF"));
    // The bytes 3 and 4 open and close a set, so this gives the same range as a\[b-d\] under LIKE.
    // The literal is split because b would be read as a further digit of \x03.
    k = build(text_value(DB_CHA_TYPE, "a\x03" "b-d\x04"), ADI_EQ_OP, DB_CHR_TYPE, 3);
    EXPECT_EQ(k.key_type, ADC_KRANGEKEY);
    EXPECT_EQ(k.low, text_bytes("ab "));
    EXPECT_EQ(k.high, text_bytes("ad "));
    // A pattern code in a constant under < gives no usable bound, so the key type falls back to
    // matching all.
    k = build(text_value(DB_CHA_TYPE, "a\x01"), ADI_LT_OP, DB_CHA_TYPE, 3);
    EXPECT_EQ(k.key_type, ADC_KALLMATCH);
    // The pattern is still checked under >, and a set closed without being opened is refused with
    // the code LIKE gives.
    k = build(text_value(DB_CHA_TYPE, "a\x04"), ADI_GT_OP, DB_CHA_TYPE, 3);
    EXPECT_EQ(k.status, E_DB_ERROR);
    EXPECT_EQ(k.code, E_AD1015_BAD_PATTERN_RANGE);

    // Under SQL every byte of an equality is a character.
    s.cb.adf_qlang = DB_SQL;
    k = build(text_value(DB_CHA_TYPE, "ab\x01"), ADI_EQ_OP, DB_CHA_TYPE, 3);
    EXPECT_EQ(k.key_type, ADC_KEXACTKEY);
    EXPECT_EQ(k.low, text_bytes("ab\x01"));
}

}  // namespace
