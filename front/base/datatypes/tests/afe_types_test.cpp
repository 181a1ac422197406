// Type texts: parsing names, lengths, precisions and scales with their
// errors, the defaults of names given alone, afe_tychk and afe_tyoutput as
// a round trip, the variable forms afe_vtychk and afe_vtyoutput, the
// separate-text form afe_ctychk, and the gateway type map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "adf_errors.h"
#include "base/tests/datatype_values.h"
#include "fe_datatypes.h"

namespace {

using AfeTypes = FrontEndSession;

// Builds a type description from a literal. The structure is zeroed and at most the size of the
// field is copied, so a shorter text ends in a NUL and one that fills the field has none.
AFE_TYPEDESC desc(const char *text, int32_t nullability = AFE_NOT_NULLABLE)
{
    AFE_TYPEDESC d{};
    d.afe_nullability = nullability;
    std::memcpy(d.afe_type_text, text, std::min(std::strlen(text), sizeof d.afe_type_text));
    return d;
}

struct ParseCase {
    const char *text;
    DB_STATUS status;
    int32_t code;        // the error recorded; 0 when none
    const char *name;    // the name given back on success
    int32_t length;
    // Precision and scale packed into one word, precision in the high byte: decimal(10,2) is 10 *
    // 256 + 2 = 2562, and numeric(7) is 7 * 256 + 0 = 1792.
    int16_t precision;
};

TEST_F(AfeTypes, TypeTextsParseIntoNameLengthAndPrecision)
{
    // Lengths here are as written, so varchar(20) gives 20 without the count bytes. Decimals give
    // their packed size, precision / 2 + 1, so 10 digits take 6 bytes. Names come back in lower
    // case with inner blanks reduced to one. A c followed only by digits is a name with a length,
    // while cx12 is taken whole as a name. Precision and scale must each fit a byte, so 300 and
    // 256 are refused.
    const ParseCase cases[] = {
        {"decimal(10,2)", E_DB_OK, 0, "decimal", 6, 2562},
        {"varchar(20)", E_DB_OK, 0, "varchar", 20, 0},
        {"numeric(7)", E_DB_OK, 0, "numeric", 4, 1792},
        {"dec( 5 , 1 ) ", E_DB_OK, 0, "dec", 3, DB_PREC_WORD(5, 1)},
        {"  Long  Varchar ", E_DB_OK, 0, "long varchar", 0, 0},
        {"BYTE VARYING(12)", E_DB_OK, 0, "byte varying", 12, 0},
        {"c20", E_DB_OK, 0, "c", 20, 0},
        {"c", E_DB_OK, 0, "c", 1, 0},
        {"cx12", E_DB_OK, 0, "cx12", 0, 0},
        {"char", E_DB_OK, 0, "char", 1, 0},
        {"integer2", E_DB_OK, 0, "i", 2, 0},
        {"smallint", E_DB_OK, 0, "i", 2, 0},
        {"float", E_DB_OK, 0, "f", 8, 0},
        {"float4", E_DB_OK, 0, "f", 4, 0},
        {"decimal", E_DB_OK, 0, "decimal", 3, DB_PREC_WORD(5, 0)},
        {"date", E_DB_OK, 0, "date", 0, 0},
        {"char(5", E_DB_ERROR, E_AF600F_NO_CLOSING_PAREN, nullptr, 0, 0},
        {"char(5 6)", E_DB_ERROR, E_AF600F_NO_CLOSING_PAREN, nullptr, 0, 0},
        {"char(5)x", E_DB_ERROR, E_AF6010_TEXT_AFTER_PAREN, nullptr, 0, 0},
        {"char 5", E_DB_ERROR, E_AF6012_BAD_TYPE_TEXT, nullptr, 0, 0},
        {"char)", E_DB_ERROR, E_AF6012_BAD_TYPE_TEXT, nullptr, 0, 0},
        {"char(x)", E_DB_ERROR, E_AF6013_BAD_TYPE_NUMBER, nullptr, 0, 0},
        {"char()", E_DB_ERROR, E_AF6013_BAD_TYPE_NUMBER, nullptr, 0, 0},
        {"char(123456789012)", E_DB_ERROR, E_AF6013_BAD_TYPE_NUMBER, nullptr, 0, 0},
        {"char(99999999999)", E_DB_ERROR, E_AF6013_BAD_TYPE_NUMBER, nullptr, 0, 0},
        {"decimal(300,2)", E_DB_ERROR, E_AF6013_BAD_TYPE_NUMBER, nullptr, 0, 0},
        {"decimal(10,256)", E_DB_ERROR, E_AF6013_BAD_TYPE_NUMBER, nullptr, 0, 0},
        {"decimal(10,)", E_DB_ERROR, E_AF6013_BAD_TYPE_NUMBER, nullptr, 0, 0},
        {"c99999999999", E_DB_ERROR, E_AF6013_BAD_TYPE_NUMBER, nullptr, 0, 0},
        {"a_name_that_is_longer_than_any_datatype_name", E_DB_ERROR, E_AD2003_BAD_DTNAME, nullptr, 0, 0},
    };
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(c.text);
        char name[AFE_MAXNAME];
        // Length and precision start at -1, so rows that expect 0 pass only if the parser really
        // stores it.
        DB_DATA_VALUE value{nullptr, -1, 0, -1};
        EXPECT_EQ(zrafParseType(cb, c.text, name, &value), c.status);
        if (c.code != 0) {
            EXPECT_EQ(code(), c.code);
            // After an error the name and value are not examined; rows that fail carry no
            // expectations for them.
            continue;
        }
        EXPECT_STREQ(name, c.name);
        EXPECT_EQ(value.db_length, c.length);
        EXPECT_EQ(value.db_prec, c.precision);
    }
}

TEST_F(AfeTypes, NumbersAreScannedWithTheirWhiteSpace)
{
    const char *text = "  42  ,";
    int32_t number = 0;
    // The scan moves the caller's pointer past the blanks on both sides of the number and stops at
    // the comma, where a parser can go on reading.
    EXPECT_EQ(zrafScanNum(&text, &number), 0);
    EXPECT_EQ(number, 42);
    EXPECT_STREQ(text, ",");
    const char *twelve = "123456789012";
    // Twelve digits do not fit a 32-bit integer, and the exact code is checked. For the text
    // without digits below, any nonzero answer will do.
    EXPECT_EQ(zrafScanNum(&twelve, &number), 0x10501);
    const char *none = " ,";
    EXPECT_NE(zrafScanNum(&none, &number), 0);
}

// The expected type is signed, negative for nullable, and the length is the internal one with
// count and null bytes included.
struct CheckCase {
    const char *text;
    int32_t nullability;
    DB_DT_ID type;
    int32_t length;
    int16_t precision;
};

TEST_F(AfeTypes, TypeDescriptionsGiveDatatypeAndInternalLength)
{
    // The internal length adds two count bytes for varchar and text and one null byte when
    // nullable: varchar(20) nullable is 20 + 2 + 1 = 23 with type -21, and text(100) is 102. A
    // nullable date is 12 + 1 = 13. The float4 row passes the number 2 as its nullability and
    // still gets the positive type.
    const CheckCase cases[] = {
        {"varchar(20)", AFE_NULLABLE, -21, 23, 0},
        {"i2", AFE_NOT_NULLABLE, 30, 2, 0},
        {"integer", AFE_NOT_NULLABLE, 30, 4, 0},
        {"text(100)", AFE_NOT_NULLABLE, 37, 102, 0},
        {"c12", AFE_NULLABLE, -32, 13, 0},
        {"decimal(10,2)", AFE_NOT_NULLABLE, 10, 6, 2562},
        {"date", AFE_NULLABLE, -3, 13, 0},
        {"money", AFE_NOT_NULLABLE, 5, 8, 0},
        {"long varchar", AFE_NOT_NULLABLE, 22, 32, 0},
        {"float4", 2, 31, 4, 0},
    };
    for (const CheckCase &c : cases) {
        SCOPED_TRACE(c.text);
        const AFE_TYPEDESC d = desc(c.text, c.nullability);
        DB_DATA_VALUE value{};
        EXPECT_EQ(afe_tychk(cb, &d, &value), E_DB_OK);
        EXPECT_EQ(value.db_datatype, c.type);
        EXPECT_EQ(value.db_length, c.length);
        EXPECT_EQ(value.db_prec, c.precision);
    }

    struct Refused {
        const char *text;
        int32_t code;
    };
    // Errors from reading the text and errors from checking the type against the facility both
    // come out of afe_tychk with their own codes. The unclosed parenthesis keeps the code that
    // zrafParseType gives it.
    for (const Refused &r : {Refused{"nosuchtype", E_AD2003_BAD_DTNAME},
                             Refused{"char(0)", E_AD2008_LENGTH_REQUIRED},
                             Refused{"date(5)", E_AD2007_NO_LENGTH_TAKEN},
                             Refused{"char(5", E_AF600F_NO_CLOSING_PAREN}}) {
        SCOPED_TRACE(r.text);
        const AFE_TYPEDESC d = desc(r.text);
        DB_DATA_VALUE value{};
        EXPECT_TRUE(DB_FAILURE_MACRO(afe_tychk(cb, &d, &value)));
        EXPECT_EQ(code(), r.code);
    }
}

TEST_F(AfeTypes, ATypeTextFillingItsFieldIsReadWhole)
{
    AFE_TYPEDESC d{};
    d.afe_nullability = AFE_NOT_NULLABLE;
    // Blanks fill the field to its last byte and leave no NUL, so the reader has to stop at the
    // size of the field. The 11 copied below is the length of "varchar(20)" without its
    // terminator.
    std::memset(d.afe_type_text, ' ', sizeof d.afe_type_text);
    std::memcpy(d.afe_type_text, "varchar(20)", 11);
    DB_DATA_VALUE value{};
    EXPECT_EQ(afe_tychk(cb, &d, &value), E_DB_OK);
    EXPECT_EQ(value.db_length, 22);
}

TEST_F(AfeTypes, TypeOutputReadsBackAsTheSameType)
{
    // The two texts differ where a type has several spellings: integer is written as i4, and
    // numeric(7) as decimal(7,0).
    struct RoundTrip {
        const char *text;
        const char *written;
    };
    const RoundTrip cases[] = {
        {"varchar(20)", "varchar(20)"}, {"char(5)", "char(5)"},   {"c12", "c12"},
        {"text(100)", "text(100)"},     {"i2", "i2"},             {"i4", "i4"},
        {"f4", "f4"},                   {"f8", "f8"},             {"decimal(10,2)", "decimal(10,2)"},
        {"date", "date"},               {"money", "money"},       {"integer", "i4"},
        {"numeric(7)", "decimal(7,0)"}, {"long varchar", "long varchar"},
    };
    for (const RoundTrip &c : cases) {
        // Nullability is varied because the null byte must be taken off again when writing: a
        // nullable varchar(20) has length 23 but must still be written with 20.
        for (int32_t nullability : {AFE_NULLABLE, AFE_NOT_NULLABLE}) {
            SCOPED_TRACE(std::string(c.text) + (nullability == AFE_NULLABLE ? " nullable" : ""));
            const AFE_TYPEDESC in = desc(c.text, nullability);
            DB_DATA_VALUE value{};
            ASSERT_EQ(afe_tychk(cb, &in, &value), E_DB_OK);
            AFE_TYPEDESC out{};
            EXPECT_EQ(afe_tyoutput(cb, &value, &out), E_DB_OK);
            EXPECT_STREQ(out.afe_type_text, c.written);
            EXPECT_EQ(out.afe_nullability, nullability);
            DB_DATA_VALUE again{};
            // The written text is read again and the values compared, so a changed spelling is
            // accepted only if it describes the same type, length and precision.
            EXPECT_EQ(afe_tychk(cb, &out, &again), E_DB_OK);
            EXPECT_EQ(again.db_datatype, value.db_datatype);
            EXPECT_EQ(again.db_length, value.db_length);
            EXPECT_EQ(again.db_prec, value.db_prec);
        }
    }
    // A value of type 44 must be refused instead of being written under some other name.
    DB_DATA_VALUE unknown{nullptr, 4, 44, 0};
    AFE_TYPEDESC out{};
    EXPECT_TRUE(DB_FAILURE_MACRO(afe_tyoutput(cb, &unknown, &out)));
}

TEST_F(AfeTypes, VariableTypesLeaveStringAndDecimalLengthsOpen)
{
    struct VariableCase {
        const char *text;
        DB_STATUS status;
        DB_DT_ID type;
        int32_t length;
    };
    // String and decimal types come back with length 0, meaning open, while fixed types keep their
    // full size. A written length is refused for the strings but accepted and dropped for
    // decimal(5,2), which also gives precision 0. For byte and long varchar the status is a plain
    // 1.
    const VariableCase cases[] = {
        {"varchar", E_DB_OK, 21, 0},
        {"decimal(5,2)", E_DB_OK, 10, 0},
        {"text", E_DB_OK, 37, 0},
        {"char", E_DB_OK, 20, 0},
        {"i4", E_DB_OK, 30, 4},
        {"float", E_DB_OK, 31, 8},
        {"date", E_DB_OK, 3, 12},
        {"c5", E_AF601F_LENGTH_NOT_ALLOWED, 0, 0},
        {"varchar(20)", E_AF601F_LENGTH_NOT_ALLOWED, 0, 0},
        {"char(5)", E_AF601F_LENGTH_NOT_ALLOWED, 0, 0},
        {"byte", 1, 0, 0},
        {"long varchar", 1, 0, 0},
    };
    for (const VariableCase &c : cases) {
        SCOPED_TRACE(c.text);
        // Cleared for each row, since a code left by an earlier call would make the check for
        // nothing recorded fail.
        cb->adf_errcb.ad_errcode = 0;
        const AFE_TYPEDESC d = desc(c.text);
        DB_DATA_VALUE value{nullptr, -1, 0, -1};
        EXPECT_EQ(afe_vtychk(cb, &d, &value), c.status);
        if (c.status != E_DB_OK) {
            EXPECT_EQ(code(), 0);   // returned, not recorded
            continue;
        }
        EXPECT_EQ(value.db_datatype, c.type);
        EXPECT_EQ(value.db_length, c.length);
        EXPECT_EQ(value.db_prec, 0);
    }
    const AFE_TYPEDESC nullable = desc("varchar", AFE_NULLABLE);
    DB_DATA_VALUE value{};
    EXPECT_EQ(afe_vtychk(cb, &nullable, &value), E_DB_OK);
    // The length is open, but nullability is still carried by the sign of the type.
    EXPECT_EQ(value.db_datatype, -21);

    struct Written {
        DB_DATA_VALUE value;
        const char *text;
    };
    // Lengths of strings and decimals are left out on the way back, so 22 bytes of varchar give
    // just "varchar". The nullable float of 9 bytes is 8 plus the null byte and becomes f8.
    for (const Written &w : {Written{{nullptr, 4, 30, 0}, "i4"}, Written{{nullptr, 9, -31, 0}, "f8"},
                             Written{{nullptr, 22, 21, 0}, "varchar"},
                             Written{{nullptr, 6, 10, 2562}, "decimal"}}) {
        SCOPED_TRACE(w.text);
        AFE_TYPEDESC out{};
        EXPECT_EQ(afe_vtyoutput(cb, &w.value, &out), E_DB_OK);
        EXPECT_STREQ(out.afe_type_text, w.text);
    }
}

TEST_F(AfeTypes, NamesWithSeparateLengthTexts)
{
    // The length and scale texts may each be null or empty, and both mean that none was given.
    struct SeparateCase {
        const char *name;
        const char *length;
        const char *scale;
        DB_STATUS status;
        DB_DT_ID type;
        int32_t value_length;
        int16_t precision;
    };
    // An empty scale counts as 0, so numeric with 7 gives 7 * 256 = 1792, and blanks around a
    // number are ignored. With an empty length text, c12 still takes its length from the name.
    // Refused are a number with text after it, a scale without a length, and a 32-character name
    // given with a length.
    const SeparateCase cases[] = {
        {"VARCHAR", "20", nullptr, E_DB_OK, 21, 22, 0},
        {"decimal", "10", " 2 ", E_DB_OK, 10, 6, 2562},
        {"numeric", "7", "", E_DB_OK, 10, 4, 1792},
        {"integer", nullptr, nullptr, E_DB_OK, 30, 4, 0},
        {"c12", "", nullptr, E_DB_OK, 32, 12, 0},
        {"char", "5x", nullptr, E_DB_ERROR, 0, 0, 0},
        {"decimal", nullptr, "2", E_DB_ERROR, 0, 0, 0},
        {"a_name_of_thirty_two_characters_", "5", nullptr, E_DB_ERROR, 0, 0, 0},
    };
    for (const SeparateCase &c : cases) {
        SCOPED_TRACE(c.name);
        const AFE_TYPEDESC d = desc(c.name);
        DB_DATA_VALUE value{};
        EXPECT_EQ(afe_ctychk(cb, &d, c.length, c.scale, &value), c.status);
        if (c.status != E_DB_OK)
            continue;
        EXPECT_EQ(value.db_datatype, c.type);
        EXPECT_EQ(value.db_length, c.value_length);
        EXPECT_EQ(value.db_prec, c.precision);
    }
    // This reads the error left by the last row of the table, so the row with the long name must
    // stay last among the failing ones.
    EXPECT_EQ(code(), E_AD2003_BAD_DTNAME);
}

TEST_F(AfeTypes, GatewayTypeNames)
{
    struct GatewayCase {
        DB_DATA_VALUE value;
        int32_t result;
        const char *text;   // null: not looked at
    };
    // The null byte is taken off first: length 3 with type -30 is a 2-byte integer, and 23 with
    // -21 is 23 - 1 - 2 = 20 characters. A result of 1 does not mean that no text was written: the
    // 4-byte float returns 1 and still gives "float4".
    const GatewayCase cases[] = {
        {{nullptr, 4, 30, 0}, 0, "integer"},
        {{nullptr, 3, -30, 0}, 0, "smallint"},
        {{nullptr, 1, 30, 0}, 1, nullptr},
        {{nullptr, 8, 31, 0}, 0, "float"},
        {{nullptr, 4, 31, 0}, 1, "float4"},
        {{nullptr, 12, 3, 0}, 0, "date"},
        {{nullptr, 10, 20, 0}, 0, "char(10)"},
        {{nullptr, 23, -21, 0}, 0, "varchar(20)"},
        {{nullptr, 8, 5, 0}, 1, nullptr},
    };
    for (const GatewayCase &c : cases) {
        SCOPED_TRACE(c.value.db_datatype);
        AFE_TYPEDESC out{};
        EXPECT_EQ(ZRAFgtm_gtwTypeMap(&c.value, &out), c.result);
        if (c.text != nullptr) {
            EXPECT_STREQ(out.afe_type_text, c.text);
        }
    }
    AFE_TYPEDESC out{};
    // A null value is answered with 1 like the types that do not map, so callers need no check of
    // their own.
    EXPECT_EQ(ZRAFgtm_gtwTypeMap(nullptr, &out), 1);
}

}  // namespace
