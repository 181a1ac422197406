// The small value routines and the coercion tests of the datatype layer:
// decimal literals, padding, text moves with and without a strict length,
// varchar constants, trimming, the null string, coercions and preferred
// types.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "adf_errors.h"
#include "adf_tables.h"
#include "base/tests/datatype_values.h"
#include "fe_datatypes.h"

namespace {

using AfeValues = FrontEndSession;

// Runs without the session fixture because afe_dec_info takes no control block.
TEST(AfeDecimalLiterals, CheckedWithTheirLengthPrecisionAndScale)
{
    struct DecimalCase {
        const char *text;
        char decimal_char;
        int32_t result, length, precision, scale;
    };
    // Precision counts the digits on both sides of the point and scale those after it, so -12.345
    // gives 5 and 3. The length is the packed size, precision / 2 + 1, which is 3 bytes for 5
    // digits and 16 for 31. 31 digits are accepted and 32 refused. Only the given decimal
    // character counts as a point, so "12,5" fails when it is a full stop.
    const DecimalCase cases[] = {
        {" -12.345 ", '.', 0, 3, 5, 3},
        {"+7", '.', 0, 1, 1, 0},
        {"12,5", ',', 0, 2, 3, 1},
        {".5", '.', 0, 1, 1, 1},
        {"5.", '.', 0, 1, 1, 0},
        {"1234567890123456789012345678901", '.', 0, 16, 31, 0},
        {"12345678901234567890123456789012", '.', 1, 0, 0, 0},
        {"1.2.3", '.', 1, 0, 0, 0},
        {"12,5", '.', 1, 0, 0, 0},
        {".", '.', 1, 0, 0, 0},
        {"", '.', 1, 0, 0, 0},
        {"- 1", '.', 1, 0, 0, 0},
        {"1e5", '.', 1, 0, 0, 0},
        {"12", '\0', 0, 2, 2, 0},
    };
    for (const DecimalCase &c : cases) {
        SCOPED_TRACE(c.text);
        // Starting at -1 shows that refused literals set all three outputs to 0 and do not leave
        // them untouched.
        int32_t length = -1, precision = -1, scale = -1;
        EXPECT_EQ(afe_dec_info(c.text, c.decimal_char, &length, &precision, &scale), c.result);
        EXPECT_EQ(length, c.length);
        EXPECT_EQ(precision, c.precision);
        EXPECT_EQ(scale, c.scale);
    }
}

TEST_F(AfeValues, PaddingReachesTheNextMultipleOfFour)
{
    // The pad is what must be added to reach a multiple of four: 5 needs 3 to reach 8, and 8 needs
    // nothing. The negative offset checks that -1 moves up to 0 with a pad of 1.
    const std::array<std::array<int32_t, 2>, 6> cases = {{{5, 3}, {8, 0}, {7, 1}, {0, 0}, {2, 2}, {-1, 1}}};
    for (const auto &[offset, pad] : cases) {
        SCOPED_TRACE(offset);
        int32_t got = -1;
        EXPECT_EQ(afe_pad(cb, offset, DB_FLT_TYPE, &got), E_DB_OK);
        EXPECT_EQ(got, pad);
    }
}

TEST_F(AfeValues, TextMovesKeepWithinTheirRoom)
{
    struct MoveCase {
        const char *what;
        int32_t strict;
        const char *source;
        int32_t length;
        int32_t room;
        DB_STATUS status;
        int32_t copied;
    };
    // The strict flag decides whether a given length that exceeds the room is an error or a silent
    // cut. Length 0 means up to the NUL, and there a text that is too long fails even without the
    // flag. In each case the part that fits is copied.
    const MoveCase cases[] = {
        {"cut silently", 0, "0123456789", 10, 4, E_DB_OK, 4},
        {"strictly too long", 1, "0123456789", 10, 4, E_DB_ERROR, 4},
        {"strictly fitting", 1, "0123", 4, 4, E_DB_OK, 4},
        {"up to the NUL", 0, "abc", 0, 10, E_DB_OK, 3},
        {"up to the NUL, too long", 0, "abcdef", 0, 3, E_DB_ERROR, 3},
        {"a NUL within the length is copied", 0, "ab\0cd", 5, 10, E_DB_OK, 5},
    };
    for (const MoveCase &c : cases) {
        SCOPED_TRACE(c.what);
        cb->adf_errcb.ad_errcode = 0;
        std::array<char, 16> target;
        target.fill('#');
        // Passed in as the space available and returned as the number of characters copied, so it
        // needs a fresh copy for each row.
        int32_t room = c.room;
        EXPECT_EQ(afe_sqltrans(cb, c.strict, c.source, c.length, target.data(), &room), c.status);
        // Stops here on a mismatch because room is used below as a string length and as an index
        // into target.
        ASSERT_EQ(room, c.copied);
        EXPECT_EQ(std::string(target.data(), static_cast<std::size_t>(room)),
                  std::string(c.source, static_cast<std::size_t>(room)));
        // The filler right after the text must survive, which shows that the copy neither overruns
        // nor adds a NUL.
        EXPECT_EQ(target[static_cast<std::size_t>(room)], '#');
        EXPECT_EQ(code(), c.status == E_DB_OK ? 0 : E_AF600E_TEXT_TOO_LONG);
    }
}

TEST_F(AfeValues, VarcharConstants)
{
    // Ten bytes less the two-byte count leave eight characters, so the ten-character constant
    // below is cut to "abcdefgh", or refused when the last argument is 1.
    Value value = varying(21, "", 10);
    EXPECT_EQ(afe_vchconst(cb, "abc", 0, &value.dv, 0), E_DB_OK);
    EXPECT_EQ(value.counted_text(), "abc");

    EXPECT_EQ(afe_vchconst(cb, "abcdefghij", 10, &value.dv, 0), E_DB_OK);
    EXPECT_EQ(value.counted_text(), "abcdefgh");
    EXPECT_EQ(afe_vchconst(cb, "abcdefghij", 10, &value.dv, 1), E_DB_ERROR);
    EXPECT_EQ(code(), E_AF600E_TEXT_TOO_LONG);
    EXPECT_EQ(value.counted_text(), "abcdefgh");

    EXPECT_EQ(afe_vchconst(cb, "abc", -1, &value.dv, 0), E_DB_ERROR);
    EXPECT_EQ(code(), E_AF600B_NEGATIVE_LENGTH);

    Value fixed_value(20, 10);
    EXPECT_EQ(afe_vchconst(cb, "abc", 3, &fixed_value.dv, 0), E_DB_ERROR);
    EXPECT_EQ(code(), E_AF601E_NOT_VARCHAR);

    // A nullable varchar keeps its null byte out of the text.
    Value nullable = varying(21, "", 5).nullable(true);
    EXPECT_EQ(afe_vchconst(cb, "abcdef", 6, &nullable.dv, 0), E_DB_OK);
    // Three characters fit in the 5 bytes after the count is taken off. Counting the added null
    // byte as room would have let a fourth through.
    EXPECT_EQ(nullable.counted_text(), "abc");
    // The value began as null, so storing a constant must also clear its null byte.
    EXPECT_EQ(nullable.null_byte(), 0);
}

TEST_F(AfeValues, TrimmingAndTheNullString)
{
    Value value = fixed(20, "ab   ");
    EXPECT_EQ(afe_dtrimlen(cb, &value.dv), E_DB_OK);
    EXPECT_EQ(value.dv.db_length, 2);
    Value blanks = fixed(32, "   ");
    EXPECT_EQ(afe_dtrimlen(cb, &blanks.dv), E_DB_OK);
    EXPECT_EQ(blanks.dv.db_length, 0);
    Value text = varying(21, "ab  ");
    Value nullable = fixed(20, "ab ").nullable();
    // Only the plain fixed types above are trimmed. A varchar has its own count and a nullable
    // value ends in its null byte, so shortening db_length would break the layout of either.
    for (Value *untouched : {&text, &nullable}) {
        const int32_t length = untouched->dv.db_length;
        EXPECT_EQ(afe_dtrimlen(cb, &untouched->dv), E_DB_OK);
        EXPECT_EQ(untouched->dv.db_length, length);
    }

    char shown[] = "<null>";
    EXPECT_EQ(afe_nullstring(cb, shown), E_DB_OK);
    // Compares addresses: the session points at the caller's string, which must therefore outlive
    // its use as the null text.
    EXPECT_EQ(cb->adf_nullstr, shown);
    EXPECT_EQ(cb->adf_nullstr_len, 6);
    EXPECT_EQ(afe_nullstring(cb, nullptr), E_DB_OK);
    // Passing null resets to an empty string and not to a null pointer, so readers of adf_nullstr
    // can go on using it as a string.
    EXPECT_STREQ(cb->adf_nullstr, "");
    EXPECT_EQ(cb->adf_nullstr_len, 0);
}

TEST_F(AfeValues, CoercionsBetweenTypes)
{
    int16_t fiid = 0;
    // Whether money goes into an integer is asked of the facility at run time, and that answer
    // becomes the expected value for its row instead of a fixed one.
    const int32_t money_into_integer = adi_ficoerce(cb, DB_MNY_TYPE, DB_INT_TYPE, &fiid) == E_DB_OK;
    struct CoercionCase {
        DB_DT_ID a, b;
        int32_t yes;
    };
    const CoercionCase cases[] = {
        {3, 21, 1},   {-20, 41, 1}, {41, 3, 1},   {30, 5, 1},    {-10, -31, 1},
        {31, 41, 1},  {37, 32, 1},  {3, 30, 0},   {5, 30, money_into_integer},
        {30, 3, 0},   {23, 23, 1},
    };
    for (const CoercionCase &c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " into " + std::to_string(c.b));
        EXPECT_EQ(afe_tycoerce(cb, c.a, c.b), c.yes);
        const DB_DATA_VALUE a{nullptr, 4, c.a, 0};
        const DB_DATA_VALUE b{nullptr, 4, c.b, 0};
        int32_t yes = -1;
        // The status says that the question was answered, and the answer itself is in yes. A pair
        // that cannot be coerced therefore still returns E_DB_OK, with yes set to 0.
        EXPECT_EQ(afe_cancoerce(cb, &a, &b, &yes), E_DB_OK);
        EXPECT_EQ(yes, c.yes);
    }
}

TEST(AfePreferredTypes, RanksOfAbsoluteTypes)
{
    struct PreferCase {
        DB_DT_ID a, b;
        int32_t preferred;
    };
    // A 1 means that the first type ranks above the second. Swapped pairs such as 30 and 31 give
    // opposite answers, and a type is not preferred to itself. The sign is ignored, so -20 still
    // ranks above 21.
    const PreferCase cases[] = {
        {30, 31, 0}, {31, 30, 1}, {-20, 21, 1}, {21, -20, 0}, {0, 31, 1},  {3, 31, 1},
        {3, 10, 1},  {10, 30, 1}, {32, 37, 1},  {21, 41, 1},  {41, 41, 0}, {31, 3, 0},
    };
    for (const PreferCase &c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " against " + std::to_string(c.b));
        EXPECT_EQ(afe_preftype(c.a, c.b), c.preferred);
    }
}

}  // namespace
