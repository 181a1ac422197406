// Column specifications: datatype names with length suffixes or parameters
// turned into internal descriptors, and the faults of each part.
#include <gtest/gtest.h>

#include <vector>

#include "tests/started_facility.h"

namespace {

// Sets the protocol level that decimal names depend on: at level 0 the same "decimal" is refused
// as an unknown name, as the last test shows.
class ColumnSpecs : public StartedFacility {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so nothing it does can overwrite the level set afterwards.
        StartedFacility::SetUp();
        cb()->adf_proto_level = AD_DECIMAL_PROTO;
    }
};

TEST_F(ColumnSpecs, NamesSuffixesAndParametersGiveDescriptors)
{
    // An expected code of 0 marks a success; in the other cases type, length and prec are
    // placeholders that are not compared.
    struct Case {
        const char *name;
        std::vector<int32_t> params;
        int32_t flags;
        DB_DT_ID type;      // expected, when the code is 0
        int32_t length;
        int16_t prec;
        int32_t code;
    };
    // Lengths are stored sizes: varchar(20) gives 22, two bytes beyond its text, and a nullable
    // c10 gives 11 with the type negated. For decimals, prec holds the precision in the high byte
    // and the scale in the low one, so (10, 2) gives 0x0A02 and a length of 10 / 2 + 1 = 6. The
    // parameter of float is a precision, so 7 gives 4 bytes, while the suffix in float3 is a byte
    // length and is refused.
    const Case cases[] = {
        {"c10", {}, 0, DB_CHR_TYPE, 10, 0, 0},
        {"C10", {}, 0, DB_CHR_TYPE, 10, 0, 0},
        {"float8", {}, 0, DB_FLT_TYPE, 8, 0, 0},
        {"f4", {}, 0, DB_FLT_TYPE, 4, 0, 0},
        {"float3", {}, 0, 0, 0, 0, E_AD2006_BAD_USER_LENGTH},
        {"f3", {}, 0, 0, 0, 0, E_AD2006_BAD_USER_LENGTH},
        {"float", {7}, 0, DB_FLT_TYPE, 4, 0, 0},
        {"char", {5}, 0, DB_CHA_TYPE, 5, 0, 0},
        {"varchar", {20}, 0, DB_VCH_TYPE, 22, 0, 0},
        {"INTEGER", {}, 0, DB_INT_TYPE, 4, 0, 0},
        {"int2", {}, 0, DB_INT_TYPE, 2, 0, 0},
        {"int3", {}, 0, 0, 0, 0, E_AD2006_BAD_USER_LENGTH},
        {"smallint", {}, 0, DB_INT_TYPE, 2, 0, 0},
        {"date", {}, 0, DB_DTE_TYPE, 12, 0, 0},
        {"bit varying", {12}, 0, DB_VBIT_TYPE, 6, 4, 0},
        {"integer", {7}, 0, 0, 0, 0, E_AD2071_NO_PARAMS_ALLOWED},
        {"decimal", {10, 2}, 0, DB_DEC_TYPE, 6, 0x0A02, 0},
        {"numeric", {7}, 0, DB_DEC_TYPE, 4, 0x0700, 0},
        {"decimal", {}, 0, DB_DEC_TYPE, 3, 0x0500, 0},
        {"c10", {5}, 0, 0, 0, 0, E_AD2072_EMBED_AND_PARAMS},
        {"char5", {}, 0, 0, 0, 0, E_AD2070_NO_EMBED_ALLOWED},
        {"decimal", {32}, 0, 0, 0, 0, E_AD2073_BAD_DEC_PRECISION},
        {"decimal", {5, 6}, 0, 0, 0, 0, E_AD2074_BAD_DEC_SCALE},
        {"kzrtsstr", {}, 0, 0, 0, 0, E_AD2003_BAD_DTNAME},
        {"nosuchtype", {}, 0, 0, 0, 0, E_AD2003_BAD_DTNAME},
        {"c10", {}, ADI_COLSPEC_NULLABLE, -DB_CHR_TYPE, 11, 0, 0},
        {"char", {0}, ADI_COLSPEC_ZERO_LENGTH, DB_CHA_TYPE, 0, 0, 0},
        {"char", {0}, 0, 0, 0, 0, E_AD2008_LENGTH_REQUIRED},
        {"c99999999999", {}, 0, 0, 0, 0, E_AD2006_BAD_USER_LENGTH},
    };
    for (const Case &c : cases) {
        // A fresh, zeroed descriptor for each case keeps one result from passing as the next.
        DB_DATA_VALUE dv{};
        const DB_STATUS status =
            adi_encode_colspec(cb(), c.name, static_cast<int32_t>(c.params.size()),
                               c.params.data(), c.flags, &dv);
        if (c.code == 0) {
            ASSERT_EQ(status, E_DB_OK) << c.name << ": 0x" << std::hex << code();
            EXPECT_EQ(dv.db_datatype, c.type) << c.name;
            EXPECT_EQ(dv.db_length, c.length) << c.name;
            EXPECT_EQ(dv.db_prec, c.prec) << c.name;
        } else {
            EXPECT_EQ(status, E_DB_ERROR) << c.name;
            EXPECT_EQ(code(), c.code) << c.name;
        }
    }
}

TEST_F(ColumnSpecs, DecimalFaultsNameTheirParameters)
{
    DB_DATA_VALUE dv{};
    // The scale may not exceed the precision. The punctuation in the searched text ties each
    // number to its place in the message, so swapped parameters would fail.
    const int32_t scale_above[] = {5, 6};
    ASSERT_EQ(adi_encode_colspec(cb(), "decimal", 2, scale_above, 0, &dv), E_DB_ERROR);
    EXPECT_NE(s.text().find("scale 6;"), std::string::npos) << s.text();
    EXPECT_NE(s.text().find("precision 5."), std::string::npos) << s.text();
    const int32_t too_precise[] = {32};
    ASSERT_EQ(adi_encode_colspec(cb(), "decimal", 1, too_precise, 0, &dv), E_DB_ERROR);
    EXPECT_NE(s.text().find("precision 32;"), std::string::npos) << s.text();
}

TEST_F(ColumnSpecs, DecimalNeedsTheFrontEndsCapability)
{
    // Undoes the fixture's level. The name without parameters succeeds in the first test, so the
    // level alone causes this refusal.
    cb()->adf_proto_level = 0;
    DB_DATA_VALUE dv{};
    EXPECT_EQ(adi_encode_colspec(cb(), "decimal", 0, nullptr, 0, &dv), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD2003_BAD_DTNAME);
}

}  // namespace
