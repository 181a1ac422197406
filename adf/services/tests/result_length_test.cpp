// Result lengths by length rule: one table of rules over argument
// descriptors, with the failures that leave the result as it was, and the
// differences of the older length-only form.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "tests/started_facility.h"

namespace {

// An argument of a case: a descriptor, and for integers a value.
struct Arg {
    // Negative for the nullable form, whose length includes the null byte.
    DB_DT_ID type;
    int32_t length;
    int16_t prec = 0;
    // Matters to rules that take a number from an integer argument: the precision word in rule 36,
    // the requested length in rule 998.
    int32_t value = 0;
};

// Packs a precision word: dec(5, 2) is 5 * 256 + 2 = 1282.
constexpr int16_t dec(int p, int s) { return static_cast<int16_t>(p * 256 + s); }

// The precision a result starts with: a rule that keeps the caller's length
// writes nothing, and neither does a failure.
constexpr int16_t kUntouched = 99;

class ResultLengths : public StartedFacility {
protected:
    // A descriptor for an argument, its bytes holding the value when the
    // argument is an integer of 1, 2 or 4 bytes.
    DB_DATA_VALUE *describe(const std::optional<Arg> &arg, std::vector<unsigned char> &bytes,
                            DB_DATA_VALUE &dv)
    {
        // An absent argument reaches the call as a null descriptor.
        if (!arg)
            return nullptr;
        // At least one byte, so there is a real buffer for lengths 0 and -1 too; the descriptor
        // still carries the length as given.
        bytes.assign(static_cast<std::size_t>(std::max(arg->length, 1)), 0);
        if (adf_abs(arg->type) == DB_INT_TYPE) {
            const int32_t v = arg->value;
            // Copies no more bytes than the argument has, which are the low-order ones on a
            // little-endian machine. A 3-byte integer is filled too; refusing it is left to the
            // call.
            std::memcpy(bytes.data(), &v, std::min<std::size_t>(bytes.size(), 4));
        }
        // The descriptor points into the caller's vector, which must stay alive and keep its size
        // until the length call is done.
        dv = {bytes.data(), arg->length, arg->type, arg->prec};
        return &dv;
    }
    static DB_DT_ID adf_abs(DB_DT_ID id) { return static_cast<DB_DT_ID>(id < 0 ? -id : id); }

    // The instance of an operator whose first argument has the given type.
    int16_t instance_of(int16_t opid, DB_DT_ID first)
    {
        ADI_FI_TAB tab{};
        EXPECT_EQ(adi_fitab(cb(), opid, &tab), E_DB_OK);
        for (int i = 0; i < tab.adi_lntab; ++i)
            if (tab.adi_tab_fi[i].adi_dt[0] == first)
                return tab.adi_tab_fi[i].adi_finstid;
        return -1;
    }
};

struct LengthCase {
    const char *what;
    ADI_LENSPEC spec;
    std::optional<Arg> first;
    std::optional<Arg> second;
    // Its sign decides about the null byte: money as varchar with 5 characters requested takes 5 +
    // 2 for the count, and one more for the nullable result, so 8.
    DB_DT_ID result_type;
    // The length the result holds before the call. Rules 18 and 25 keep it if it is usable: rule
    // 18 refuses -1, and rule 25 replaces 1 by 5 + 2 + 1 = 8 for a char of 5 bytes as nullable
    // text.
    int32_t caller_length;
    int32_t length;     // expected, when the code is 0
    int16_t prec;
    // Rule 36 refuses a precision of 0 or 32 with one code, and a scale above the precision, as in
    // (5,6), with another.
    int32_t code;
};

// The meaning of the second number depends on the rule: a fixed length for rule 7, an instance id
// for rules 998 and 999.
constexpr ADI_LENSPEC rule(int32_t r, int32_t fixed = 0, int32_t prec = 0)
{
    return {r, fixed, prec};
}

// Traced strings: rule 6 adds the lengths and clamps to 1 through 2000, so 1500 + 1000 gives 2000
// and 0 + 0 gives 1. Rule 12 drops one of two counts, 12 + 22 - 2 = 32. Rule 21 needs two digits a
// byte plus the count, 4 * 2 + 2 = 10. Rule 38 turns 2 bytes with 4 bits in the last into 12
// characters, and rule 39 goes back. Rule 998 takes a requested length only when it is shorter: 25
// for a date becomes 10, but a request for 40 leaves 25.
TEST_F(ResultLengths, EachRuleFromTheArguments)
{
    const int16_t char_of_date = instance_of(ADI_CHAR_OP, DB_DTE_TYPE);
    const int16_t varchar_of_money = instance_of(ADI_VARCHAR_OP, DB_MNY_TYPE);
    const int16_t c_of_text = instance_of(ADI_ASCII_OP, DB_TXT_TYPE);
    // Without these instances the rows for rule 998 would run with id -1, so the test stops here.
    ASSERT_GE(char_of_date, 0);
    ASSERT_GE(varchar_of_money, 0);
    ASSERT_GE(c_of_text, 0);
    const Arg i4{DB_INT_TYPE, 4}, i2{DB_INT_TYPE, 2};
    // Traced decimals: the sum of (5,2) and (7,3) keeps scale 3 and 4 whole digits and adds one
    // for the carry, giving (8,3) in 8 / 2 + 1 = 5 bytes. i4 counts as precision 11, so (5,2)
    // times i4 is (16,2). Quotients have precision 31 and scale 31 - p1 + s1 - s2: (10,2) by (5,1)
    // gives 31 - 10 + 2 - 1 = 22. An average gains one digit of scale.
    const LengthCase cases[] = {
        {"1: first argument", rule(1), Arg{DB_DEC_TYPE, 3, dec(5, 2)}, {}, DB_DEC_TYPE, 0, 3,
         dec(5, 2), 0},
        {"1: nullable result", rule(1), Arg{-DB_CHR_TYPE, 11}, {}, -DB_CHR_TYPE, 0, 11, 0, 0},
        {"2: second argument", rule(2), Arg{DB_INT_TYPE, 4}, Arg{DB_FLT_TYPE, 8}, DB_FLT_TYPE, 0,
         8, 0, 0},
        {"3: the longer", rule(3), Arg{DB_FLT_TYPE, 4}, Arg{DB_FLT_TYPE, 8}, DB_FLT_TYPE, 0, 8, 0,
         0},
        {"4: the shorter", rule(4), Arg{DB_FLT_TYPE, 4}, Arg{DB_FLT_TYPE, 8}, DB_FLT_TYPE, 0, 4, 0,
         0},
        {"6: clamped above", rule(6), Arg{DB_CHR_TYPE, 1500}, Arg{DB_CHR_TYPE, 1000}, DB_CHR_TYPE,
         0, 2000, 0, 0},
        {"6: clamped below", rule(6), Arg{DB_CHR_TYPE, 0}, Arg{DB_CHR_TYPE, 0}, DB_CHR_TYPE, 0, 1,
         0, 0},
        {"7: fixed", rule(7, 12, 3), {}, {}, DB_DTE_TYPE, 0, 12, 3, 0},
        {"8: integer width", rule(8), i4, {}, DB_CHR_TYPE, 0, 13, 0, 0},
        {"15: integer width and count", rule(15), i4, {}, DB_VCH_TYPE, 0, 15, 0, 0},
        {"8: float width", rule(8), Arg{DB_FLT_TYPE, 8}, {}, DB_CHR_TYPE, 0, 11, 0, 0},
        {"8: decimal(5,2)", rule(8), Arg{DB_DEC_TYPE, 3, dec(5, 2)}, {}, DB_CHR_TYPE, 0, 7, 0, 0},
        {"8: decimal(2,2)", rule(8), Arg{DB_DEC_TYPE, 2, dec(2, 2)}, {}, DB_CHR_TYPE, 0, 5, 0, 0},
        {"9: fixed to varying", rule(9), Arg{DB_CHA_TYPE, 10}, {}, DB_VCH_TYPE, 0, 12, 0, 0},
        {"10: varying to fixed", rule(10), Arg{DB_VCH_TYPE, 12}, {}, DB_CHA_TYPE, 0, 10, 0, 0},
        {"12: at most M + 2", rule(12), Arg{DB_VCH_TYPE, 3000}, Arg{DB_VCH_TYPE, 3000},
         DB_VCH_TYPE, 0, 4098, 0, 0},
        {"12: both counts become one", rule(12), Arg{DB_VCH_TYPE, 12}, Arg{DB_VCH_TYPE, 22},
         DB_VCH_TYPE, 0, 32, 0, 0},
        {"18: the caller's length stays", rule(18), Arg{DB_INT_TYPE, 4}, {}, -DB_CHA_TYPE, 7, 7,
         kUntouched, 0},
        {"21: hex", rule(21), Arg{DB_INT_TYPE, 4}, {}, DB_VCH_TYPE, 0, 10, 0, 0},
        {"25: the caller's length stays", rule(25), Arg{DB_CHA_TYPE, 5}, {}, -DB_TXT_TYPE, 10, 10,
         kUntouched, 0},
        {"25: too short a caller's length", rule(25), Arg{DB_CHA_TYPE, 5}, {}, -DB_TXT_TYPE, 1, 8,
         0, 0},
        {"26: decimal sum", rule(26), Arg{DB_DEC_TYPE, 3, dec(5, 2)},
         Arg{DB_DEC_TYPE, 4, dec(7, 3)}, DB_DEC_TYPE, 0, 5, dec(8, 3), 0},
        {"37: ifnull of decimals", rule(37), Arg{DB_DEC_TYPE, 3, dec(5, 2)},
         Arg{DB_DEC_TYPE, 4, dec(7, 3)}, DB_DEC_TYPE, 0, 4, dec(7, 3), 0},
        {"28: decimal times integer", rule(28), Arg{DB_DEC_TYPE, 3, dec(5, 2)}, i4, DB_DEC_TYPE, 0,
         9, dec(16, 2), 0},
        {"29: integer times decimal", rule(29), i2, Arg{DB_DEC_TYPE, 3, dec(5, 2)}, DB_DEC_TYPE, 0,
         6, dec(10, 2), 0},
        {"30: decimal quotient", rule(30), Arg{DB_DEC_TYPE, 6, dec(10, 2)},
         Arg{DB_DEC_TYPE, 3, dec(5, 1)}, DB_DEC_TYPE, 0, 16, dec(31, 22), 0},
        {"31: decimal by integer", rule(31), Arg{DB_DEC_TYPE, 6, dec(10, 2)}, i4, DB_DEC_TYPE, 0,
         16, dec(31, 23), 0},
        {"32: integer by decimal", rule(32), i4, Arg{DB_DEC_TYPE, 3, dec(5, 1)}, DB_DEC_TYPE, 0,
         16, dec(31, 19), 0},
        {"33: average", rule(33), Arg{DB_DEC_TYPE, 3, dec(5, 2)}, {}, DB_DEC_TYPE, 0, 16,
         dec(31, 3), 0},
        {"34: sum", rule(34), Arg{DB_DEC_TYPE, 3, dec(5, 2)}, {}, DB_DEC_TYPE, 0, 16, dec(31, 2),
         0},
        {"35: integer to decimal", rule(35), i2, {}, DB_DEC_TYPE, 0, 3, dec(5, 0), 0},
        {"36: the value is the precision word", rule(36), Arg{DB_FLT_TYPE, 8},
         Arg{DB_INT_TYPE, 2, 0, dec(10, 2)}, DB_DEC_TYPE, 0, 6, dec(10, 2), 0},
        {"38: bit to char", rule(38), Arg{DB_BIT_TYPE, 2, 4}, {}, DB_CHA_TYPE, 0, 12, 0, 0},
        {"38: bit varying to varchar", rule(38), Arg{DB_VBIT_TYPE, 6, 4}, {}, DB_VCH_TYPE, 0, 14,
         0, 0},
        {"39: char to bit", rule(39), Arg{DB_CHA_TYPE, 12}, {}, DB_BIT_TYPE, 0, 2, 4, 0},
        {"39: varchar to bit varying", rule(39), Arg{DB_VCH_TYPE, 14}, {}, DB_VBIT_TYPE, 0, 6, 4,
         0},
        {"998: char of a date", rule(998, char_of_date), Arg{DB_DTE_TYPE, 12}, {}, DB_CHA_TYPE, 0,
         25, 0, 0},
        {"998: shortened by the second argument", rule(998, char_of_date), Arg{DB_DTE_TYPE, 12},
         Arg{DB_INT_TYPE, 4, 0, 10}, DB_CHA_TYPE, 0, 10, 0, 0},
        {"998: not lengthened by it", rule(998, char_of_date), Arg{DB_DTE_TYPE, 12},
         Arg{DB_INT_TYPE, 4, 0, 40}, DB_CHA_TYPE, 0, 25, 0, 0},
        {"998: varchar of money, nullable", rule(998, varchar_of_money), Arg{DB_MNY_TYPE, 8},
         Arg{DB_INT_TYPE, 1, 0, 5}, -DB_VCH_TYPE, 0, 8, 0, 0},
        {"998: c of text", rule(998, c_of_text), Arg{DB_TXT_TYPE, 22}, {}, DB_CHR_TYPE, 0, 20, 0,
         0},
        {"998: security label", rule(998, c_of_text), Arg{DB_SEC_TYPE, 24}, i4, DB_CHR_TYPE, 0,
         2002, 0, 0},

        {"11 is not a rule", rule(11), i4, i4, DB_INT_TYPE, 0, 0, 0, E_AD2020_BAD_LENSPEC},
        {"16 is not a rule", rule(16), i4, i4, DB_INT_TYPE, 0, 0, 0, E_AD2020_BAD_LENSPEC},
        {"17 is not a rule", rule(17), i4, i4, DB_INT_TYPE, 0, 0, 0, E_AD2020_BAD_LENSPEC},
        {"40 is not a rule", rule(40), i4, i4, DB_INT_TYPE, 0, 0, 0, E_AD2020_BAD_LENSPEC},
        {"8 on char", rule(8), Arg{DB_CHA_TYPE, 4}, {}, DB_CHR_TYPE, 0, 0, 0,
         E_AD2021_BAD_DT_FOR_PRINT},
        {"8 on a 3-byte integer", rule(8), Arg{DB_INT_TYPE, 3}, {}, DB_CHR_TYPE, 0, 0, 0,
         E_AD2005_BAD_LENGTH},
        {"an absent argument", rule(1), {}, {}, DB_INT_TYPE, 0, 0, 0, E_AD2022_UNKNOWN_LEN},
        {"an argument of length -1", rule(19), Arg{DB_CHA_TYPE, -1}, Arg{DB_CHA_TYPE, 4},
         DB_VCH_TYPE, 0, 0, 0, E_AD2022_UNKNOWN_LEN},
        {"18 with a caller's length of -1", rule(18), i4, {}, DB_INT_TYPE, -1, 0, 0,
         E_AD2022_UNKNOWN_LEN},
        {"36 with precision 0", rule(36), i4, Arg{DB_INT_TYPE, 4, 0, dec(0, 0)}, DB_DEC_TYPE, 0, 0,
         0, E_AD200B_BAD_DEC_PRECISION},
        {"36 with precision 32", rule(36), i4, Arg{DB_INT_TYPE, 4, 0, dec(32, 0)}, DB_DEC_TYPE, 0,
         0, 0, E_AD200B_BAD_DEC_PRECISION},
        {"36 with a scale above the precision", rule(36), i4, Arg{DB_INT_TYPE, 4, 0, dec(5, 6)},
         DB_DEC_TYPE, 0, 0, 0, E_AD200C_BAD_DEC_SCALE},
        {"36 without its second argument", rule(36), i4, {}, DB_DEC_TYPE, 0, 0, 0,
         E_AD2022_UNKNOWN_LEN},
        {"998 of an unknown instance", rule(998, 971), i4, {}, DB_CHA_TYPE, 0, 0, 0,
         E_AD2020_BAD_LENSPEC},
        {"998 of an operator it does not serve", rule(998, 50), i4, {}, DB_CHA_TYPE, 0, 0, 0,
         E_AD2020_BAD_LENSPEC},
        {"998 with a 3-byte integer", rule(998, char_of_date), Arg{DB_DTE_TYPE, 12},
         Arg{DB_INT_TYPE, 3, 0, 10}, DB_CHA_TYPE, 0, 0, 0, E_AD2005_BAD_LENGTH},
        {"999 of an instance without a length routine", rule(999, 50), i4, i4, DB_INT_TYPE, 0, 0,
         0, E_AD2020_BAD_LENSPEC},
        {"a negative length", rule(5), Arg{DB_CHA_TYPE, 2}, Arg{DB_CHA_TYPE, 5}, DB_CHA_TYPE, 0,
         0, 0, E_AD2022_UNKNOWN_LEN},
    };
    for (const LengthCase &c : cases) {
        // These buffers are declared before the descriptors are filled and live through the call,
        // because the descriptors point into them.
        std::vector<unsigned char> a_bytes, b_bytes;
        DB_DATA_VALUE a{}, b{};
        DB_DATA_VALUE *first = describe(c.first, a_bytes, a);
        DB_DATA_VALUE *second = describe(c.second, b_bytes, b);
        // The result type and the caller's length go in with the descriptor, since some rules
        // depend on them. It needs no data pointer, as only length and precision are computed.
        DB_DATA_VALUE result{nullptr, c.caller_length, c.result_type, kUntouched};
        const DB_STATUS status = adi_0calclen(cb(), &c.spec, first, second, &result);
        if (c.code == 0) {
            ASSERT_EQ(status, E_DB_OK) << c.what << ": 0x" << std::hex << code();
            EXPECT_EQ(result.db_length, c.length) << c.what;
            EXPECT_EQ(result.db_prec, c.prec) << c.what;
        } else {
            EXPECT_EQ(status, E_DB_ERROR) << c.what;
            EXPECT_EQ(code(), c.code) << c.what;
            // A refusal must leave both fields as the caller set them.
            EXPECT_EQ(result.db_length, c.caller_length) << c.what << ": result changed";
            EXPECT_EQ(result.db_prec, kUntouched) << c.what << ": result changed";
        }
    }
}

// Lengths near the largest a descriptor holds: a sum that does not fit is
// refused, never wrapped into a short or negative length.
TEST_F(ResultLengths, SumsPastTheLargestLengthAreRefusedNotWrapped)
{
    unsigned char byte = 0;
    // Only one byte stands behind a length close to INT32_MAX, so this works only with rules that
    // look at the length and not at the data.
    DB_DATA_VALUE big{&byte, INT32_MAX - 10, DB_TXT_TYPE, 0};
    struct Case {
        const char *what;
        int32_t rule;
        int32_t length;
        int32_t code;
    };
    // INT32_MAX - 10 twice is 4294967274, which would wrap to -22 in 32 bits. Rules 6 and 24 have
    // an upper limit and return it. Rule 13 adds one to a single length, and INT32_MAX - 9 still
    // fits. Rule 19 has to refuse the sum.
    const Case cases[] = {
        {"6 clamps the sum", 6, 2000, 0},
        {"24 holds the sum to the longest string", 24, cb()->adf_maxstring + 2, 0},
        {"13 adds one", 13, INT32_MAX - 9, 0},
        {"19 past the largest", 19, 0, E_AD2022_UNKNOWN_LEN},
    };
    for (const Case &c : cases) {
        const ADI_LENSPEC spec = rule(c.rule);
        DB_DATA_VALUE result{nullptr, 0, DB_TXT_TYPE, 0};
        // The same descriptor serves as both arguments, which doubles the length in the rules that
        // add.
        const DB_STATUS status = adi_0calclen(cb(), &spec, &big, &big, &result);
        if (c.code != 0) {
            EXPECT_EQ(status, E_DB_ERROR) << c.what;
            EXPECT_EQ(code(), c.code) << c.what;
        } else {
            ASSERT_EQ(status, E_DB_OK) << c.what << ": 0x" << std::hex << code();
            EXPECT_EQ(result.db_length, c.length) << c.what;
        }
    }
}

TEST_F(ResultLengths, UnknownRuleIsNamedInTheMessage)
{
    const ADI_LENSPEC spec = rule(16);
    DB_DATA_VALUE result{nullptr, 0, DB_INT_TYPE, 0};
    // Both arguments are null as well, yet the message has to name the rule, so an unknown rule
    // must be reported ahead of the absent arguments.
    ASSERT_EQ(adi_0calclen(cb(), &spec, nullptr, nullptr, &result), E_DB_ERROR);
    EXPECT_NE(s.text().find(": 16."), std::string::npos) << s.text();
}

TEST_F(ResultLengths, LengthOnlyFormCountsTheArgumentsNullByte)
{
    struct Case {
        const char *what;
        ADI_LENSPEC spec;
        std::optional<Arg> first;
        std::optional<Arg> second;
        // Goes in and comes out through the same variable, so rules 18 and 25 return it unchanged:
        // 5 stays 5 and 9 stays 9.
        int32_t caller_length;
        int32_t length;
        int32_t code;
    };
    const Arg i4{DB_INT_TYPE, 4};
    // No result type is passed, so the null byte comes from the arguments: rule 8 on a nullable
    // integer gives 13 + 1 = 14, and rule 6 adds 10 and 6 to 16 with the null byte included. Rules
    // 26 and 998 and decimals under rule 8, which adi_0calclen serves, are refused here.
    const Case cases[] = {
        {"1 on a nullable argument", rule(1), Arg{-DB_CHR_TYPE, 11}, {}, 0, 11, 0},
        {"1 on a plain argument", rule(1), Arg{DB_CHR_TYPE, 10}, {}, 0, 10, 0},
        {"6 with the second nullable", rule(6), Arg{DB_CHR_TYPE, 10}, Arg{-DB_CHR_TYPE, 6}, 0, 16,
         0},
        {"8 on an integer", rule(8), Arg{-DB_INT_TYPE, 5}, {}, 0, 14, 0},
        {"8 on a decimal", rule(8), Arg{DB_DEC_TYPE, 3, dec(5, 0)}, {}, 0, 0,
         E_AD2021_BAD_DT_FOR_PRINT},
        {"18 keeps the length", rule(18), Arg{-DB_INT_TYPE, 5}, {}, 5, 5, 0},
        {"18 with -1", rule(18), i4, {}, -1, 0, E_AD2022_UNKNOWN_LEN},
        {"25 keeps the length", rule(25), Arg{-DB_CHA_TYPE, 6}, {}, 9, 9, 0},
        {"26 is refused", rule(26), Arg{DB_DEC_TYPE, 3, dec(5, 0)}, Arg{DB_DEC_TYPE, 3, dec(5, 0)},
         0, 0, E_AD2020_BAD_LENSPEC},
        {"998 is refused", rule(998, 100), i4, {}, 0, 0, E_AD2020_BAD_LENSPEC},
        {"an absent argument", rule(1), {}, {}, 0, 0, E_AD2022_UNKNOWN_LEN},
    };
    for (const Case &c : cases) {
        std::vector<unsigned char> a_bytes, b_bytes;
        DB_DATA_VALUE a{}, b{};
        DB_DATA_VALUE *first = describe(c.first, a_bytes, a);
        DB_DATA_VALUE *second = describe(c.second, b_bytes, b);
        int32_t length = c.caller_length;
        const DB_STATUS status = adi_calclen(cb(), &c.spec, first, second, &length);
        if (c.code == 0) {
            ASSERT_EQ(status, E_DB_OK) << c.what << ": 0x" << std::hex << code();
            EXPECT_EQ(length, c.length) << c.what;
        } else {
            EXPECT_EQ(status, E_DB_ERROR) << c.what;
            EXPECT_EQ(code(), c.code) << c.what;
            // The length is written only on success; a failed call leaves the caller's value.
            EXPECT_EQ(length, c.caller_length) << c.what;
        }
    }
}

}  // namespace
