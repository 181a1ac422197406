// Operator resolution over the built-in tables: the instance that needs the
// fewest coercions and scores lowest, the special operator -2, and the result
// types of instances on nullable arguments in both query languages.
#include <gtest/gtest.h>

#include "tests/started_facility.h"

namespace {

class Resolution : public StartedFacility {
protected:
    // Uses EXPECT because ASSERT returns without a value and cannot stand in a function that
    // returns one. After a failure the result may be null, so callers check it.
    const ADI_FI_ENTRY *instance(int16_t fiid)
    {
        const ADI_FI_ENTRY *fi = nullptr;
        EXPECT_EQ(adi_fidesc(cb(), fiid, &fi), E_DB_OK) << fiid;
        return fi;
    }

    // The instance of an operator with the given first argument type.
    const ADI_FI_ENTRY *instance_of(int16_t opid, DB_DT_ID first)
    {
        ADI_FI_TAB tab{};
        EXPECT_EQ(adi_fitab(cb(), opid, &tab), E_DB_OK);
        // The first match in table order wins. The pointer returned leads into the instance table
        // and not into the local tab, so it outlives this call.
        for (int i = 0; i < tab.adi_lntab; ++i)
            if (tab.adi_tab_fi[i].adi_dt[0] == first)
                return &tab.adi_tab_fi[i];
        // ADD_FAILURE records the failure but does not leave the function, hence the null returned
        // next.
        ADD_FAILURE() << "no instance of " << opid << " on " << first;
        return nullptr;
    }
};

TEST_F(Resolution, BestInstanceOrTheReason)
{
    int16_t coercion = 0;
    // Asks for the id of this coercion instead of fixing a number; the "-2 on long types" case
    // must resolve to the same instance.
    ASSERT_EQ(adi_ficoerce(cb(), DB_LVCH_TYPE, DB_LBYTE_TYPE, &coercion), E_DB_OK);
    struct Case {
        const char *what;
        int16_t opid;
        int16_t count;
        DB_DT_ID first, second;
        int16_t expected;   // instance id when the code is 0
        int32_t code;
    };
    // Integer + float has no exact instance, so the integer is coerced and 49 is chosen, whereas
    // integer = float has its own instance, 5. Nullability plays no part in the choice: a nullable
    // integer still gives 50. The two count errors differ: one argument is a valid count that +
    // does not accept, while three is more than can be resolved for any operator.
    const Case cases[] = {
        {"+ exact", ADI_ADD_OP, 2, DB_INT_TYPE, DB_INT_TYPE, 50, 0},
        {"+ nullable", ADI_ADD_OP, 2, -DB_INT_TYPE, DB_INT_TYPE, 50, 0},
        {"+ coerced to float", ADI_ADD_OP, 2, DB_INT_TYPE, DB_FLT_TYPE, 49, 0},
        {"= exact", ADI_EQ_OP, 2, DB_INT_TYPE, DB_FLT_TYPE, 5, 0},
        {"-2 on numbers", ADI_SAME_TYPE_OP, 2, DB_INT_TYPE, DB_FLT_TYPE, 3, 0},
        {"-2 on long types", ADI_SAME_TYPE_OP, 2, DB_LVCH_TYPE, DB_LBYTE_TYPE, coercion, 0},
        {"any matches all", ADI_IS_NULL_OP, 1, DB_BYTE_TYPE, 0, 516, 0},
        {"+ one argument", ADI_ADD_OP, 1, DB_INT_TYPE, 0, 0, E_AD2061_BAD_OP_COUNT},
        {"+ date and integer", ADI_ADD_OP, 2, DB_DTE_TYPE, DB_INT_TYPE, 0, E_AD2062_NO_FUNC_FOUND},
        {"exists has none", ADI_EXISTS_OP, 1, DB_INT_TYPE, 0, 0, E_AD2062_NO_FUNC_FOUND},
        {"three arguments", ADI_ADD_OP, 3, DB_INT_TYPE, DB_INT_TYPE, 0, E_AD2060_BAD_DT_COUNT},
        {"unknown type", ADI_ADD_OP, 2, 200, DB_INT_TYPE, 0, E_AD2004_BAD_DTID},
        {"unknown operator", 500, 2, DB_INT_TYPE, DB_INT_TYPE, 0, E_AD2002_BAD_OPID},
        {"-2 without a coercion", ADI_SAME_TYPE_OP, 2, DB_LVCH_TYPE, DB_INT_TYPE, 0,
         E_AD2009_NOT_COERCIBLE},
    };
    for (const Case &c : cases) {
        // The descriptor starts null and must still be null after a failure, so a caller cannot
        // pick up an instance from a failed resolution.
        ADI_RESOLVE_BLOCK rb{c.opid, nullptr, c.count, {c.first, c.second}};
        const DB_STATUS status = adi_resolve(cb(), &rb);
        if (c.code == 0) {
            ASSERT_EQ(status, E_DB_OK) << c.what << ": 0x" << std::hex << code();
            ASSERT_NE(rb.adi_fidesc, nullptr) << c.what;
            EXPECT_EQ(rb.adi_fidesc->adi_finstid, c.expected) << c.what;
        } else {
            EXPECT_EQ(status, E_DB_ERROR) << c.what;
            EXPECT_EQ(code(), c.code) << c.what;
            EXPECT_EQ(rb.adi_fidesc, nullptr) << c.what;
        }
    }
}

TEST_F(Resolution, ResultTypesAreNullableWhereNullsCanComeOut)
{
    struct Case {
        const char *what;
        const ADI_FI_ENTRY *fi;
        int32_t language;
        DB_DT_ID first, second;
        DB_DT_ID result;
    };
    const ADI_FI_ENTRY *count = instance(93);
    const ADI_FI_ENTRY *any = instance(83);
    const ADI_FI_ENTRY *count_star = instance(396);
    const ADI_FI_ENTRY *sum = instance(109);
    const ADI_FI_ENTRY *average = instance(88);
    const ADI_FI_ENTRY *plus = instance(50);
    // Found by its first argument type, since the operator's instances differ in what they test.
    const ADI_FI_ENTRY *iftrue = instance_of(ADI_ZR_IFTRUE_OP, DB_INT_TYPE);
    const ADI_FI_ENTRY *unary = instance(79);
    // In SQL a sum or average over no rows is null, so the result is nullable even for a plain
    // integer argument; a count is 0 then and stays plain. In DB_DRAL the sum of a nullable
    // integer is plain too. zr_iftrue takes its type from the second argument and makes it
    // nullable, so DB_CHA_TYPE becomes -DB_CHA_TYPE and -DB_VCH_TYPE stays as it is. For +, one
    // nullable argument on either side is enough.
    const Case cases[] = {
        {"count in SQL", count, DB_SQL, -DB_INT_TYPE, 0, DB_INT_TYPE},
        {"any in SQL", any, DB_SQL, -DB_FLT_TYPE, 0, DB_INT_TYPE},
        {"count(*) in SQL", count_star, DB_SQL, 0, 0, DB_INT_TYPE},
        {"sum in SQL", sum, DB_SQL, -DB_INT_TYPE, 0, -DB_INT_TYPE},
        {"sum in SQL, not nullable", sum, DB_SQL, DB_INT_TYPE, 0, -DB_INT_TYPE},
        {"sum in DRAL", sum, DB_DRAL, -DB_INT_TYPE, 0, DB_INT_TYPE},
        {"avg in SQL", average, DB_SQL, DB_INT_TYPE, 0, -DB_FLT_TYPE},
        {"zr_iftrue", iftrue, DB_DRAL, DB_INT_TYPE, DB_CHA_TYPE, -DB_CHA_TYPE},
        {"zr_iftrue nullable", iftrue, DB_DRAL, DB_INT_TYPE, -DB_VCH_TYPE, -DB_VCH_TYPE},
        {"+ nullable first", plus, DB_DRAL, -DB_INT_TYPE, DB_INT_TYPE, -DB_INT_TYPE},
        {"+ nullable second", plus, DB_SQL, DB_INT_TYPE, -DB_INT_TYPE, -DB_INT_TYPE},
        {"+ not nullable", plus, DB_SQL, DB_INT_TYPE, DB_INT_TYPE, DB_INT_TYPE},
        {"one argument, second ignored", unary, DB_SQL, DB_INT_TYPE, -DB_INT_TYPE, DB_INT_TYPE},
    };
    for (const Case &c : cases) {
        // Stops here if a lookup above failed, before the null descriptor reaches adi_res_type.
        ASSERT_NE(c.fi, nullptr) << c.what;
        // The same sum instance gives different results in the two languages, so a language left
        // over from the previous case would spoil the comparison.
        cb()->adf_qlang = c.language;
        DB_DT_ID result = 77;
        EXPECT_EQ(adi_res_type(cb(), c.fi, c.first, c.second, &result), E_DB_OK) << c.what;
        EXPECT_EQ(result, c.result) << c.what;
    }
}

}  // namespace
