// What a column's catalog row turns into without a server: the kind of its
// default, its value descriptor and its type as the user sees it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <portlayer/er.h>

#include "fe_tables.h"

namespace {

// Checks, from tables of cases, two conversions that need no server: the text naming the kind of a
// column's default, and a column record's value descriptor and displayed type. For the default, a
// null indicator of -1 leaves the decision to the two flags, while with 0 the value's own text
// decides. For the type, the same FE_ATT_INFO is passed first to FEatt_dbdata and then to
// FEatt_utype, so both are held to one set of fields.
TEST(ColumnAttributes, TheDefaultKindFollowsTheValueOrTheNullsAndDefaultFlags)
{
    const struct {
        const char *value;
        int16_t indicator;
        const char *has_default;
        const char *nulls;
        int32_t kind;   // 0: nothing written
    } cases[] = {
        {"", -1, "U", "Y", F_UI0006_NULL_DEFAULT},
        {"", -1, "N", "Y", F_UI0005_NO_DEFAULT},
        {"", -1, "Y", "Y", F_UI0009_UNKNOWN_DEFAULT},
        {"", -1, "N", "N", F_UI0005_NO_DEFAULT},
        {"", -1, "U", "N", F_UI0005_NO_DEFAULT},
        {"", -1, "Y", "N", F_UI0009_UNKNOWN_DEFAULT},
        {"", -1, "U", "X", 0},
        {"CURRENT_USER", 0, "Y", "N", F_UI0007_USER_DEFAULT},
        {"NULL", 0, "Y", "Y", F_UI0006_NULL_DEFAULT},
        {"0", 0, "Y", "N", F_UI0004_DEFAULT_VALUE},
        {"' '", 0, "Y", "N", F_UI0004_DEFAULT_VALUE},
        {"5", 0, "Y", "N", F_UI0008_GIVEN_DEFAULT},
        {"'abc'", 0, "", "X", F_UI0008_GIVEN_DEFAULT},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.value) + " " + c.has_default + " " + c.nulls);
        // Starts with a known text because one case, "U" with "X", must leave the buffer alone; an
        // empty start could not tell that from writing an empty text.
        char out[FE_KIND_SIZE] = "unchanged";
        ZRUIgdt_GetDefaultType(c.value, c.indicator, c.has_default, c.nulls, out);
        EXPECT_STREQ(out, c.kind != 0 ? ERget(c.kind) : "unchanged");
        // The kind has to leave room for its terminator in a buffer of FE_KIND_SIZE.
        EXPECT_LE(std::strlen(out), static_cast<std::size_t>(FE_KIND_SIZE - 1));
    }
}

TEST(ColumnAttributes, AColumnGivesItsValueDescriptorAndItsTypeText)
{
    // Lengths are stored lengths. The nullable i4 has a negative type and 4 + 1 = 5 bytes,
    // varchar(20) has 20 + 2 for its count, and decimal(10,2) packs its precision as 10 * 256 + 2
    // = 2562 and takes 10 / 2 + 1 = 6 bytes.
    const struct {
        DB_DT_ID datatype;
        int32_t length;
        int16_t prec;
        int32_t nullable;
        int32_t defaults;
        const char *text;
        int32_t null_code;
    } cases[] = {
        {-DB_INT_TYPE, 5, 0, 1, 0, "i4", FE_NULL_NULLABLE},
        {DB_VCH_TYPE, 22, 0, 0, 1, "varchar(20)", FE_NULL_DEFAULT},
        {DB_DEC_TYPE, 6, 2562, 0, 0, "decimal(10,2)", FE_NULL_NOT_NULL},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        FE_ATT_INFO column{};
        column.ai_datatype = c.datatype;
        column.ai_db_length = c.length;
        column.ai_prec = c.prec;
        column.ai_nullable = c.nullable;
        column.ai_defaults = c.defaults;
        char data[8];
        // Only the data pointer is set beforehand: the call must fill in type, length and
        // precision and leave the pointer as it was.
        DB_DATA_VALUE value{data, 0, 0, 0};
        FEatt_dbdata(&column, &value);
        EXPECT_EQ(value.db_data, data);
        EXPECT_EQ(value.db_datatype, c.datatype);
        EXPECT_EQ(value.db_length, c.length);
        EXPECT_EQ(value.db_prec, c.prec);
        AFE_TYPEDESC type{};
        FEatt_utype(&column, &type);
        EXPECT_STREQ(type.afe_type_text, c.text);
        EXPECT_EQ(type.afe_nullability, c.null_code);
    }
}

}  // namespace
