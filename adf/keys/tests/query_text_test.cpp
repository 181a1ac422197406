// Query-text constants: the text adc_kcvt writes per datatype and quoting,
// that adc_klen gives its length first, and that a string constant reads
// back as the value it came from.
#include <cctype>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "value_bytes.h"

namespace {

// Fixture whose constant() makes the two calls in the order a caller needs: adc_klen for the room
// required, then adc_kcvt into a buffer of that size. Its checks therefore run with each text the
// tests ask for.
class QueryConstants : public StartedFacility {
protected:
    // The text kcvt writes, after checking that klen gives its length.
    std::string constant(Value &v, int32_t flags)
    {
        int32_t counted = -1;
        EXPECT_EQ(adc_klen(cb(), flags, &v.dv, &counted), E_DB_OK) << std::hex << code();
        // One spare byte beyond the counted length, filled with 0x7F so that the NUL found later
        // is one adc_kcvt wrote. A negative count is raised to 0 before the cast, as it would
        // otherwise turn into a huge size.
        std::string text(static_cast<std::size_t>(std::max(counted, 0)) + 1, '\x7F');
        int32_t written = -1;
        EXPECT_EQ(adc_kcvt(cb(), flags, &v.dv, text.data(), &written), E_DB_OK) << std::hex << code();
        EXPECT_GE(written, 1);
        if (written < 1)
            return {};
        EXPECT_EQ(text[static_cast<std::size_t>(written) - 1], '\0');
        // For key types adc_klen gives 4 bytes per key byte, more than is used: an 8-byte
        // table_key is counted as 32, but X'...' with 16 hex digits and the NUL takes 20.
        const bool key = v.dv.db_datatype == DB_LOGKEY_TYPE || v.dv.db_datatype == DB_TABKEY_TYPE;
        EXPECT_EQ(counted, key ? 4 * v.dv.db_length : written) << text;
        // The written length counts the closing NUL, which is dropped here.
        return text.substr(0, static_cast<std::size_t>(written) - 1);
    }
};

TEST_F(QueryConstants, WritesEachDatatypeAsItsConstant)
{
    struct Case {
        Value value;
        int32_t flags;
        std::string text;
    };
    // SQL doubles a quote inside the string and keeps a backslash as it is, and a control byte
    // turns the whole string into hex. DRAL uses backslash escapes, octal for 0x01. With both
    // flags set, SQL quoting wins. Money is held in hundredths, so 1250.0 reads 12.50. A 4-byte
    // float gets six decimals and an 8-byte one fifteen.
    const Case cases[] = {
        {varying(DB_VCH_TYPE, "it's"), ADC_QUOTE_SQL, "'it''s'"},
        {varying(DB_VCH_TYPE, "it's"), ADC_QUOTE_DRAL, "\"it's\""},
        {varying(DB_TXT_TYPE, "a\\b", 10), ADC_QUOTE_SQL, "'a\\b'"},
        {text_value(DB_CHA_TYPE, "a\tb"), ADC_QUOTE_SQL, "X'610962'"},
        {text_value(DB_CHA_TYPE, "a\tb"), ADC_QUOTE_DRAL, "\"a\\tb\""},
        {text_value(DB_CHA_TYPE, "\x01\"\\\b\n\f\r"), ADC_QUOTE_DRAL, "\"\\001\\\"\\\\\\b\\n\\f\\r\""},
        {text_value(DB_CHR_TYPE, "a b"), ADC_QUOTE_SQL | ADC_QUOTE_DRAL, "'a b'"},
        {varying(DB_VBYTE_TYPE, std::string_view("\0\x7F", 2)), ADC_QUOTE_SQL, "X'007F'"},
        {varying(DB_LTXT_TYPE, "x"), ADC_QUOTE_DRAL, "\"x\""},
        {number(DB_MNY_TYPE, 1250.0), 0, "money(12.50)"},
        {number(DB_MNY_TYPE, -5.0), 0, "money(-0.05)"},
        {integer(INT32_MIN), 0, "-2147483648"},
        {integer(-7, 1), 0, "-7"},
        {integer(300, 2), 0, "300"},
        {number(DB_FLT_TYPE, 1.5f), 0, "1.500000e+00"},
        {number(DB_FLT_TYPE, -0.25), 0, "-2.500000000000000e-01"},
        {packed("-12.5", 5, 2), 0, "-12.50"},
        {packed("0.5", 3, 3), 0, "0.500"},
        {Value(DB_TABKEY_TYPE, {0, 1, 0xAB, 0xFF, 0x10, 0x20, 0x7F, 0x80}), 0, "X'0001ABFF10207F80'"},
    };
    for (const Case &c : cases) {
        Value v = c.value;
        EXPECT_EQ(constant(v, c.flags), c.text);
    }
}

// klen gives the bytes kcvt writes for every datatype with a text form
// under both quotings (constant() checks it), control bytes included.
TEST_F(QueryConstants, LengthsEqualTheTextWrittenForEveryTypeAndQuoting)
{
    // Bytes 0xD1 0x07 are the year 2001 with the low byte first, followed by month 2 and day 3.
    const unsigned char date[12] = {0x1D, 0, 0xD1, 0x07, 2, 0, 3, 0, 0, 0, 0, 0};
    // The explicit length of 8 keeps the embedded NUL and the z after it.
    const std::string_view tricky("a'\"\\\t\x01\0z", 8);
    const Value values[] = {
        Value(DB_DTE_TYPE, std::vector<unsigned char>(date, date + 12)),
        Value(DB_DTE_TYPE, 12),
        number(DB_MNY_TYPE, -99999999999999.0),
        packed("-9999999999999999999999999999.999", 31, 3),
        packed("1", 1, 0),
        Value(DB_LOGKEY_TYPE, 16, 0xFE),
        Value(DB_TABKEY_TYPE, 8, 0x01),
        Value(DB_CHA_TYPE, std::vector<unsigned char>(tricky.begin(), tricky.end())),
        Value(DB_BYTE_TYPE, std::vector<unsigned char>(tricky.begin(), tricky.end())),
        text_value(DB_CHR_TYPE, "c value"),
        varying(DB_VCH_TYPE, tricky, 20),
        varying(DB_VCH_TYPE, "it's", 20),
        varying(DB_VBYTE_TYPE, tricky),
        varying(DB_TXT_TYPE, "a\\\"b'"),
        varying(DB_LTXT_TYPE, tricky),
        integer(-128, 1),
        integer(INT16_MIN, 2),
        integer(INT32_MAX),
        number(DB_FLT_TYPE, -1e37f),
        number(DB_FLT_TYPE, -1.7e308),
        integer(0).nullable(true),
    };
    for (const Value &value : values) {
        for (const int32_t flags : {ADC_QUOTE_SQL, ADC_QUOTE_DRAL}) {
            Value v = value;
            EXPECT_FALSE(constant(v, flags).empty()) << v.dv.db_datatype;
        }
    }
}

TEST_F(QueryConstants, WithoutFlagsTheSessionsLanguageQuotes)
{
    Value v = varying(DB_VCH_TYPE, "q");
    // With no quoting flag, adf_qlang decides between single and double quotes.
    s.cb.adf_qlang = DB_SQL;
    EXPECT_EQ(constant(v, 0), "'q'");
    s.cb.adf_qlang = DB_DRAL;
    EXPECT_EQ(constant(v, 0), "\"q\"");
    s.cb.adf_decimal_given = 1;
    s.cb.adf_decimal_char = ',';
    Value money = number(DB_MNY_TYPE, 1250.0);
    EXPECT_EQ(constant(money, 0), "money(12,50)");
}

TEST_F(QueryConstants, DatesAreQuotedDateConstantsOf34Bytes)
{
    const unsigned char date[12] = {0x1D, 0, 0xD1, 0x07, 2, 0, 3, 0, 0, 0, 0, 0};
    Value v(DB_DTE_TYPE, std::vector<unsigned char>(date, date + 12));
    const std::string text = constant(v, ADC_QUOTE_SQL);
    // The 34 bytes are 6 for date(', 25 for the date, 2 for ') and 1 for the NUL.
    ASSERT_EQ(text.size() + 1, 34u);
    EXPECT_EQ(text.substr(0, 6), "date('");
    EXPECT_EQ(text.substr(31), "')");
    EXPECT_NE(text.find("2001"), std::string::npos) << text;
}

TEST_F(QueryConstants, NullsBadLengthsAndTypesWithoutText)
{
    Value null = integer(1).nullable(true);
    EXPECT_EQ(constant(null, 0), "null");

    struct Refused {
        Value value;
        int32_t code;
    };
    const Refused refused[] = {
        {Value(DB_INT_TYPE, 3), E_AD2005_BAD_LENGTH},
        {Value(DB_FLT_TYPE, 6), E_AD2005_BAD_LENGTH},
        {Value(DB_BOO_TYPE, 1), E_AD2050_NO_ROUTINE},
        {Value(200, 4), E_AD2004_BAD_DTID},
    };
    // Both calls must refuse with the same code and leave their outputs alone, so the -1 and the
    // text put in beforehand have to survive.
    for (const Refused &r : refused) {
        Value v = r.value;
        int32_t length = -1;
        char text[8] = "intact";
        EXPECT_EQ(adc_klen(cb(), 0, &v.dv, &length), E_DB_ERROR);
        EXPECT_EQ(code(), r.code);
        EXPECT_EQ(adc_kcvt(cb(), 0, &v.dv, text, &length), E_DB_ERROR);
        EXPECT_EQ(code(), r.code);
        EXPECT_EQ(length, -1);
        EXPECT_STREQ(text, "intact");
    }
}

// Reads a string constant back as SQL or DRAL would; nothing when the text
// is not exactly one constant.
std::optional<std::string> read_back(const std::string &text, bool sql)
{
    std::string value;
    std::size_t i = 0;
    // The hex form is read two digits at a time from index 2. For X'610962' i stops at 8, the
    // closing quote, and 8 + 1 equals the size of 9; a text with anything after the quote gives no
    // value.
    if (sql && text.rfind("X'", 0) == 0) {
        for (i = 2; i + 1 < text.size() && text[i] != '\''; i += 2)
            value += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
        return i + 1 == text.size() && text[i] == '\'' ? std::optional(value) : std::nullopt;
    }
    const char q = sql ? '\'' : '"';
    if (text.empty() || text[0] != q)
        return std::nullopt;
    for (i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == q) {
            // In SQL a doubled quote stands for one quote; a single one closes the constant and
            // must then be the last character.
            if (sql && i + 1 < text.size() && text[i + 1] == q) {
                value += q;
                ++i;
                continue;
            }
            return i + 1 == text.size() ? std::optional(value) : std::nullopt;
        }
        if (!sql && c == '\\' && i + 1 < text.size()) {
            const char e = text[++i];
            // The two strings run in parallel: the letter at an index escapes the byte at the same
            // index, so n at 2 gives a newline.
            const std::string letters = "btnfr", bytes = "\b\t\n\f\r";
            // An octal escape has three digits: i is already on the first, so it moves on by 2 and
            // the loop's own step passes the third. \001 gives the byte 1.
            if (const auto at = letters.find(e); at != std::string::npos)
                value += bytes[at];
            else if (std::isdigit(static_cast<unsigned char>(e)))
                value += static_cast<char>(std::stoi(text.substr(i, 3), nullptr, 8)), i += 2;
            else
                value += e;
            continue;
        }
        value += c;
    }
    return std::nullopt;
}

TEST_F(QueryConstants, StringConstantsReadBackAsTheirValue)
{
    // Quotes and backslashes here would end a constant early or swallow its closing quote if they
    // were copied as they are.
    const std::string values[] = {
        "", "plain", "it's", "''", "'); drop table t; --", "\"", "\\", "\\'", "a\tb",
        std::string("\0x", 2), "\x1b[0m", "\xFF\xE9", "end\\",
    };
    for (const std::string &v : values) {
        for (const DB_DT_ID type : {DB_VCH_TYPE, DB_TXT_TYPE, DB_CHA_TYPE}) {
            // The appended blank gives the fixed-length type at least one byte, even for the empty
            // string.
            Value value = type == DB_CHA_TYPE ? text_value(type, v + " ") : varying(type, v);
            const std::string expected = type == DB_CHA_TYPE ? v + " " : v;
            for (const bool sql : {true, false}) {
                const std::string text = constant(value, sql ? ADC_QUOTE_SQL : ADC_QUOTE_DRAL);
                EXPECT_EQ(read_back(text, sql), expected) << text;
            }
        }
    }
}

}  // namespace
