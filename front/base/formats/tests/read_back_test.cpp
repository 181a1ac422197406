// Display text read back into values: null strings, mirrored and justified
// fields, the decimal character in integer fields, templates with the plain
// conversion as their fallback, the datatype a format implies, query-mode
// wildcards under each ZR_PATTERN_MATCH setting (each in a fresh process,
// since the setting is read once), and the round trip of fmt_format and
// fmt_cvt over formats of every kind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "date_template_test.h"
#include "base/tests/fresh_process.h"

namespace {

using ReadBack = DateSession;

// One typed text and what reading it must give. The mode is passed to fcvt_sql as its flags. In
// the rows below, wild is 0 when no pattern character was rewritten or recognised, 1 when there
// was one, 2 when a literal character also had to be escaped with a backslash, and 3 for DB_DRAL,
// whose result comes back in double quotes.
struct Query {
    const char *typed;
    int32_t qlang;
    int32_t mode;
    std::string expected;
    int32_t wild;
};

// Reads each typed text in query mode under c format into a varchar.
void expect_queries(const std::vector<Query> &queries)
{
    ADF_CB *cb = FEadfcb();
    ParsedFormat f = parse_format(cb, "c40");
    for (const Query &q : queries) {
        // The typed text has to be long text, since fcvt_sql refuses other datatypes with
        // E_FM6003_NOT_LONGTEXT.
        Value display = varying(DB_LTXT_TYPE, q.typed);
        // The length counts the two-byte count as well, which leaves 88 characters, ample for the
        // backslashes and quotes the rewriting adds.
        Value value(DB_VCH_TYPE, 90);
        // Starts at a value no row expects, so a call that leaves it unset fails the check.
        int32_t wild = -1;
        EXPECT_EQ(fcvt_sql(cb, f.fmt, &display.dv, &value.dv, 1, q.qlang, q.mode, &wild), E_DB_OK)
            << q.typed;
        EXPECT_EQ(value.counted_text(), q.expected) << q.typed << " " << q.qlang << " " << q.mode;
        EXPECT_EQ(wild, q.wild) << q.typed << " " << q.qlang << " " << q.mode;
    }
}

// Under this setting * and ? are the wildcards. A typed % stays as it is while the text holds no
// wildcard ("a%b" gives 0), but once a * makes the text a pattern the % must be escaped to keep
// its literal meaning, so "a%b*" becomes a\%b% with 2. A backslash takes the special meaning from
// the character after it, so a\*b is stored as a*b.
TEST(QueryWildcards, DralStyleWhenThePatternMatchVariableIsUnset)
{
    IN_FRESH_PROCESS([] {
        // The variable must be settled before the first conversion in this process, because later
        // changes to it are not seen.
        unsetenv("ZR_PATTERN_MATCH");
        expect_queries({
            {"a*b?", DB_SQL, 1, "a%b_", 1},
            {"a%b", DB_SQL, 1, "a%b", 0},
            {"a%b*", DB_SQL, 1, "a\\%b%", 2},
            {"a\\b", DB_SQL, 1, "ab", 0},
            {"a\\*b", DB_SQL, 1, "a*b", 0},
            {"a\\\\b*", DB_SQL, 1, "a\\b%", 1},
            {"a[b", DB_SQL, 1, "a\\[b", 2},
            {"a[b", DB_SQL, 2, "a[b", 0},
            {"a*b", DB_SQL, 0, "a*b", 0},
            {"a*b", DB_DRAL, 1, "\"a*b\"", 3},
            {"say \"hi\"", DB_DRAL, 1, "\"say \\\"hi\\\"\"", 3},
            {"ab\\", DB_DRAL, 1, "\"ab\\\\\"", 3},
            {"a\\\"b", DB_DRAL, 1, "\"a\\\"b\"", 3},
        });
    });
}

// Here % and _ are the wildcards and * is an ordinary character. For DB_DRAL the text is
// translated the other way: % becomes *, _ becomes ?, and a typed * is escaped, so a*b_ turns into
// "a\*b?" inside its quotes. The variable is given in mixed case and must still be recognised.
TEST(QueryWildcards, SqlStyleWhenThePatternMatchVariableSaysSo)
{
    IN_FRESH_PROCESS([] {
        setenv("ZR_PATTERN_MATCH", "Sql", 1);
        expect_queries({
            {"a%b", DB_SQL, 1, "a%b", 1},
            {"a*b", DB_SQL, 1, "a*b", 0},
            {"a[b", DB_SQL, 1, "a\\[b", 2},
            {"a%b", DB_DRAL, 1, "\"a*b\"", 3},
            {"a*b_", DB_DRAL, 1, "\"a\\*b?\"", 3},
            {"a\\%b", DB_DRAL, 1, "\"a%b\"", 3},
            {"a\\[b", DB_DRAL, 1, "\"a\\[b\"", 3},
            {"a\\[b", DB_DRAL, 2, "\"a[b\"", 3},
        });
    });
}

// A long query text is rewritten whole, and one that would not fit the
// work text is left as it was.
TEST(QueryWildcards, LongTextsAreRewrittenWhole)
{
    IN_FRESH_PROCESS([] {
        unsetenv("ZR_PATTERN_MATCH");
        ADF_CB *cb = FEadfcb();
        ParsedFormat f = parse_format(cb, "c5000");
        // The typed text is 5000 characters, exactly the width of the format, with the wildcard
        // last, so a rewriting that stopped early would lose it.
        const std::string typed = std::string(4999, 'a') + "*";
        Value display = varying(DB_LTXT_TYPE, typed);
        // Two count bytes and 5000 characters. The rewritten text is as long as the typed one, so
        // it fits with nothing to spare.
        Value value(DB_VCH_TYPE, 5002);
        int32_t wild = 0;
        EXPECT_EQ(fcvt_sql(cb, f.fmt, &display.dv, &value.dv, 1, DB_SQL, 1, &wild), E_DB_OK);
        EXPECT_EQ(value.counted_text(), std::string(4999, 'a') + "%");
        EXPECT_EQ(wild, 1);

        // Eight bytes hold the count and six characters, enough for the five of a\%b% when the
        // text is rewritten in place.
        Value text = varying(DB_LTXT_TYPE, "a%b*", 8);
        // The result needs five characters and the limit is 4, so the call reports 1 and leaves
        // the text alone. The next call, with a limit of 6, therefore starts from the same text
        // and succeeds.
        EXPECT_EQ(f_wildcard(reinterpret_cast<uint16_t *>(text.bytes.data()), 4, DB_SQL, 1, &wild), 1);
        EXPECT_EQ(text.counted_text(), "a%b*");
        // The variable still held 1 from the conversion above, so this shows that a refused
        // rewriting sets it back to 0.
        EXPECT_EQ(wild, 0);
        EXPECT_EQ(f_wildcard(reinterpret_cast<uint16_t *>(text.bytes.data()), 6, DB_SQL, 1, &wild), 0);
        EXPECT_EQ(text.counted_text(), "a\\%b%");
    });
}

// The two mappings run in opposite directions: dral_patternmatch turns * and ? into % and _, and
// sql_patternmatch turns them back, passing other characters such as * through. The found flag may
// be omitted, as the call with nullptr shows.
TEST(QueryWildcards, PatternCharacters)
{
    int32_t found = 0;
    EXPECT_EQ(dral_patternmatch('x', &found), 'x');
    EXPECT_EQ(found, 0);
    EXPECT_EQ(dral_patternmatch('*', &found), '%');
    EXPECT_EQ(found, 1);
    EXPECT_EQ(dral_patternmatch('?', nullptr), '_');
    EXPECT_EQ(sql_patternmatch('%'), '*');
    EXPECT_EQ(sql_patternmatch('_'), '?');
    EXPECT_EQ(sql_patternmatch('*'), '*');
}

// Reads a typed text into the caller's value, whose datatype, length and nullability decide the
// conversion. It passes 0 where expect_queries passes 1, so this is a plain read and not a query.
// The parsed format lives only for the call, and the wildcard result is dropped.
DB_STATUS read_into(ADF_CB *cb, const std::string &format, const std::string &typed, Value &value,
                    int32_t flags = 0)
{
    ParsedFormat f = parse_format(cb, format);
    EXPECT_EQ(f.status, E_DB_OK) << format;
    Value display = varying(DB_LTXT_TYPE, typed);
    int32_t wild = 0;
    return fcvt_sql(cb, f.fmt, &display.dv, &value.dv, 0, DB_SQL, flags, &wild);
}

TEST_F(ReadBack, NullStringsAndEmptyTexts)
{
    use_null_string("n/a");
    // The value starts out as ordinary text, so the null byte checked afterwards must have been
    // set by the read. The typed N/A matches the null string n/a whatever its case.
    Value value = varying(DB_VCH_TYPE, "xxxxxxxx", 12).nullable();
    EXPECT_EQ(read_into(cb, "c10", "N/A", value), E_DB_OK);
    EXPECT_EQ(value.null_byte(), 1);
    // The reverse case starts as null. Only the whole null string counts, so n/ab is ordinary text
    // and must clear the null byte.
    Value other = varying(DB_VCH_TYPE, "", 12).nullable(true);
    EXPECT_EQ(read_into(cb, "c10", "n/ab", other), E_DB_OK);
    EXPECT_EQ(other.null_byte(), 0);
    EXPECT_EQ(other.counted_text(), "n/ab");
    // While a null string is defined, an empty text is an empty value and not null.
    Value empty_with_null_string = varying(DB_VCH_TYPE, "", 12).nullable();
    EXPECT_EQ(read_into(cb, "c10", "", empty_with_null_string), E_DB_OK);
    EXPECT_EQ(empty_with_null_string.null_byte(), 0);

    // Without a null string, an empty text is the way to type a null: a nullable value becomes
    // null, and one that can't be null becomes empty.
    cb->adf_nullstr = nullptr;
    cb->adf_nullstr_len = 0;
    Value nullable = varying(DB_VCH_TYPE, "", 12).nullable();
    EXPECT_EQ(read_into(cb, "c10", "", nullable), E_DB_OK);
    EXPECT_EQ(nullable.null_byte(), 1);
    Value plain = varying(DB_VCH_TYPE, "x", 12);
    EXPECT_EQ(read_into(cb, "c10", "", plain), E_DB_OK);
    EXPECT_EQ(plain.counted_text(), "");
}

TEST_F(ReadBack, MirroredAndJustifiedTextIsUndone)
{
    // The 20 characters are two rows of ten. The first, five blanks and olleh, turns into hello
    // and five blanks. The second, six blanks and (x)f, turns into f(x), with each parenthesis
    // swapped for its partner. The blanks between the rows stay and those at the end go.
    Value two_rows = varying(DB_VCH_TYPE, "", 22);
    EXPECT_EQ(read_into(cb, "cr20.10", "     olleh      (x)f", two_rows), E_DB_OK);
    EXPECT_EQ(two_rows.counted_text(), "hello     f(x)");
    // Under +c the leading blanks come from right justification and are dropped, whereas plain c10
    // keeps them as part of the text.
    Value right = varying(DB_VCH_TYPE, "", 12);
    EXPECT_EQ(read_into(cb, "+c10", "     hello", right), E_DB_OK);
    EXPECT_EQ(right.counted_text(), "hello");
    Value kept = varying(DB_VCH_TYPE, "", 12);
    EXPECT_EQ(read_into(cb, "c10", "  hello", kept), E_DB_OK);
    EXPECT_EQ(kept.counted_text(), "  hello");
}

TEST_F(ReadBack, NumbersAndTheDecimalCharacter)
{
    // An integer field refuses a fraction whichever decimal character is in force, so 12.5 and
    // then 12,5 must both fail with the same code. Leading blanks are accepted.
    Value integer = i4(0);
    EXPECT_NE(read_into(cb, "i6", "12.5", integer), E_DB_OK);
    EXPECT_EQ(code(), E_FM2006_BAD_TEMPLATE_CHAR);
    use_decimal(',');
    EXPECT_NE(read_into(cb, "i6", "12,5", integer), E_DB_OK);
    EXPECT_EQ(code(), E_FM2006_BAD_TEMPLATE_CHAR);
    EXPECT_EQ(read_into(cb, "i6", "  125", integer), E_DB_OK);
    EXPECT_EQ(integer.as<int32_t>(), 125);
    // The template is written with a comma for thousands and a point for decimals even when the
    // decimal character is a comma. The typed text follows the setting, so in 1.234,50 the point
    // only groups digits and the value is 1234.5.
    Value number = f8(0);
    EXPECT_EQ(read_into(cb, "\"zzz,zzn.nn\"", "1.234,50", number), E_DB_OK);
    EXPECT_EQ(number.as<double>(), 1234.5);
    // A numeric template's text that its reading refuses, read plainly.
    EXPECT_EQ(read_into(cb, "\"nnn\"", "1e2", number), E_DB_OK);
    EXPECT_EQ(number.as<double>(), 100.0);
}

TEST_F(ReadBack, DateTemplatesFallBackToThePlainConversion)
{
    Value value(DB_DTE_TYPE, AD_DN_LENGTH);
    // The text does not have the template's shape, so the value can only come from the plain date
    // conversion.
    EXPECT_EQ(read_into(cb, "d\"03/02/1901\"", "25-dec-2020", value), E_DB_OK) << message();
    EXPECT_EQ(value.bytes, date("2020-12-25").bytes);

    // Clears the code so that the one checked next belongs to this read. When the template and the
    // plain conversion both refuse the text, the error must quote what was typed.
    cb->adf_errcb.ad_errcode = 0;
    EXPECT_NE(read_into(cb, "d\"03/02/1901\"", "xyz", value), E_DB_OK);
    EXPECT_EQ(code(), E_FM2001_NUMBER_MISSING);
    EXPECT_NE(message().find("xyz"), std::string::npos) << message();

    // The null string is now a dash, so blanks do not match it, and it is FCVT_EMPTY_DATE that
    // turns a blank date into a null. The flag helps neither a field with other characters in it,
    // such as 1x, nor a date that can't be null; both are refused.
    use_null_string("-");
    Value nullable = date("2020-12-25").nullable();
    EXPECT_EQ(read_into(cb, "d\"03/02/1901\"", "          ", nullable, FCVT_EMPTY_DATE), E_DB_OK);
    EXPECT_EQ(nullable.null_byte(), 1);
    Value again = date("2020-12-25").nullable();
    EXPECT_NE(read_into(cb, "d\"03/02/1901\"", "1x        ", again, FCVT_EMPTY_DATE), E_DB_OK);
    Value required(DB_DTE_TYPE, AD_DN_LENGTH);
    EXPECT_NE(read_into(cb, "d\"03/02/1901\"", "          ", required, FCVT_EMPTY_DATE), E_DB_OK);
}

TEST_F(ReadBack, ArgumentsAreChecked)
{
    ParsedFormat f = parse_format(cb, "c10");
    Value value = varying(DB_VCH_TYPE, "", 12);
    Value wrong = varying(DB_VCH_TYPE, "abc");
    int32_t wild = 0;
    EXPECT_NE(fcvt_sql(cb, f.fmt, &wrong.dv, &value.dv, 0, DB_SQL, 0, &wild), E_DB_OK);
    EXPECT_EQ(code(), E_FM6003_NOT_LONGTEXT);
    EXPECT_NE(message().find("21"), std::string::npos) << message();
    // This call has two faults, a null format and a display that is no long text. The code
    // expected shows that the null check comes first.
    EXPECT_NE(fcvt_sql(cb, nullptr, &wrong.dv, &value.dv, 0, DB_SQL, 0, &wild), E_DB_OK);
    EXPECT_EQ(code(), E_FM6000_NULL_ARGUMENT);
}

TEST_F(ReadBack, DatatypesThatFormatsImply)
{
    // The type and length are those of a value that can't be null. Varchar lengths include the two
    // count bytes: c10 gives 12, cf12.4 gives 14 because the whole width counts and not the row
    // width, and the string template NNN\-NN gives 8 because its literal dash counts too. In a
    // numeric template a decimal point alone makes the type floating, while an escaped dollar sign
    // does not make it money.
    struct Case {
        const char *format;
        DB_DT_ID type;
        int32_t length;
        int32_t error;
    };
    const std::vector<Case> cases = {
        {"c10", DB_VCH_TYPE, 12, 0},       {"cf12.4", DB_VCH_TYPE, 14, 0},
        {"cfe8", DB_VCH_TYPE, 10, 0},      {"cj8", DB_VCH_TYPE, 10, 0},
        {"cje8", DB_VCH_TYPE, 10, 0},      {"cu8", DB_VCH_TYPE, 10, 0},
        {"c0", DB_VCH_TYPE, 2002, 0},      {"t6", DB_VCH_TYPE, 8, 0},
        {"q0", DB_VCH_TYPE, 2002, 0},      {"b5", 0, 0, E_FM600C_BLANK_FORMAT},
        {"i5", DB_INT_TYPE, 4, 0},         {"f10.2", DB_FLT_TYPE, 8, 0},
        {"e10.2", DB_FLT_TYPE, 8, 0},      {"g10.2", DB_FLT_TYPE, 8, 0},
        {"n10.2", DB_FLT_TYPE, 8, 0},      {"\"$$$$n.nn\"", DB_MNY_TYPE, 8, 0},
        {"\"nnnn\"", DB_INT_TYPE, 4, 0},   {"\"nnnn.\"", DB_FLT_TYPE, 8, 0},
        {"\"nn.nn\"", DB_FLT_TYPE, 8, 0},  {"\"nn\\$\"", DB_INT_TYPE, 4, 0},
        {"d\"3/2/1\"", DB_DTE_TYPE, 12, 0}, {"s\"NNN\\-NN\"", DB_VCH_TYPE, 8, 0},
    };
    // Under DB_SQL the implied types are nullable, which shows as a negated datatype and one more
    // byte for the null byte. c10 therefore gives a length of 12 under DB_DRAL and 13 under
    // DB_SQL.
    for (const int32_t language : {DB_DRAL, DB_SQL}) {
        cb->adf_qlang = language;
        for (const Case &c : cases) {
            ParsedFormat f = parse_format(cb, c.format);
            ASSERT_EQ(f.status, E_DB_OK) << c.format;
            Value value(DB_INT_TYPE, 4);
            const DB_STATUS status = fmt_ftot(cb, f.fmt, &value.dv);
            if (c.error != 0) {
                EXPECT_NE(status, E_DB_OK) << c.format;
                EXPECT_EQ(code(), c.error) << c.format;
                continue;
            }
            const bool sql = language == DB_SQL;
            EXPECT_EQ(value.dv.db_datatype, sql ? -c.type : c.type) << c.format << " " << language;
            EXPECT_EQ(value.dv.db_length, c.length + (sql ? 1 : 0)) << c.format << " " << language;
            EXPECT_EQ(value.dv.db_prec, 0) << c.format;
        }
    }
    ParsedFormat f = parse_format(cb, "d\"3/2/1\"");
    // A copy of the FMT is altered, so the parsed one stays whole. The template pointer is still
    // null when the kind is set to 99, and the unknown kind is what gets reported.
    FMT no_text = *f.fmt;
    no_text.fmt_var.fmt_template = nullptr;
    Value value(DB_INT_TYPE, 4);
    EXPECT_NE(fmt_ftot(cb, &no_text, &value.dv), E_DB_OK);
    EXPECT_EQ(code(), E_FM6001_NO_TEMPLATE);
    no_text.fmt_type = 99;
    EXPECT_NE(fmt_ftot(cb, &no_text, &value.dv), E_DB_OK);
    EXPECT_EQ(code(), E_FM6007_BAD_KIND);
}

// What fmt_format shows, fmt_cvt reads back as the value shown.
TEST_F(ReadBack, ShownValuesReadBackUnderTheirFormats)
{
    // The value is both what is shown and the pattern for the value read back, as its datatype and
    // length tell fmt_cvt what to produce.
    struct Case {
        const char *format;
        Value value;
    };
    const std::vector<Case> cases = {
        {"f10.2", f8(3.25)},
        {"-e12.4", f8(-1234.5)},
        {"i6", i4(-42)},
        {"\"zzz,zzn.nn-\"", f8(-1234.5)},
        {"\"$$$,$$n.nn\"", money(123456)},
        {"\"nnnn\"", i4(17)},
        {"c12", fixed(DB_CHA_TYPE, "hello world ")},
        {"cr12", varying(DB_VCH_TYPE, "(a) <b>", 14)},
        {"+c12", varying(DB_VCH_TYPE, "right", 14)},
        {"-c12", fixed(DB_CHA_TYPE, "left        ")},
        {"cf12", fixed(DB_CHA_TYPE, "folded      ")},
        {"t12", fixed(DB_CHA_TYPE, "a\tb        ")},
        {"d\"03/02/1901 16:05:06\"", date("2020-12-25 16:05:06")},
        {"d\"Sunday, February 3rd 1901|\"", date("2021-01-22")},
        {"di\"3 4:05:06\"", date("5 days 3 hours 2 minutes 1 second")},
        {"di\"1 years 2 months\"", date("1 year 6 months")},
        {"s\"\\(NNN\\) NNN\\-NNNN\"", varying(DB_VCH_TYPE, "5551234567", 14)},
        {"s\"[@/U]aaa\"", varying(DB_VCH_TYPE, "Abcd", 14)},
    };
    for (const Case &c : cases) {
        ParsedFormat f = parse_format(cb, c.format);
        ASSERT_EQ(f.status, E_DB_OK) << c.format;
        Value value = c.value;
        int32_t rows = 0, columns = 0;
        // The size comes first because the display has to be made as wide as the columns it
        // reports.
        ASSERT_EQ(fmt_size(cb, f.fmt, &value.dv, &rows, &columns), E_DB_OK) << c.format;
        Value display = display_of(columns);
        ASSERT_EQ(fmt_format(cb, f.fmt, &value.dv, &display.dv, 1), E_DB_OK) << c.format;
        // Copied for its datatype and length, then zeroed, so that a match cannot be left over
        // from the original bytes.
        Value back = c.value;
        std::fill(back.bytes.begin(), back.bytes.end(), 0);
        ASSERT_EQ(fmt_cvt(cb, f.fmt, &display.dv, &back.dv, 0, DB_SQL), E_DB_OK)
            << c.format << " [" << display.counted_text() << "] " << message();
        // Starts as unequal, so the comparison itself has to set it to 0.
        int32_t order = 1;
        ASSERT_EQ(adc_compare(cb, &back.dv, &value.dv, &order), E_DB_OK) << c.format;
        EXPECT_EQ(order, 0) << c.format << " [" << display.counted_text() << "]";
        // Varchars must also match in their exact text, besides comparing as equal. The absolute
        // value admits nullable varchars, whose datatype is negative.
        if (std::abs(value.dv.db_datatype) == DB_VCH_TYPE) {
            EXPECT_EQ(back.counted_text(), value.counted_text()) << c.format;
        }
    }
}

}  // namespace
