// Operators, instances, aggregates and display values of the datatype front
// end: names found and refused, instances chosen exactly or with coercions
// and their errors naming operator and types, the forms' aggregate table,
// and values written as display text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adf_tables.h"
#include "base/tests/datatype_values.h"
#include "fe_datatypes.h"

namespace {

// Adds operator lookup to the shared session fixture. The tests get their ids from opid() instead
// of writing them out, so they don't depend on how the operator table is numbered.
class Operators : public FrontEndSession {
protected:
    // Asks the lower-level adi_opid directly, which gives a reference independent of afe_opid. A
    // failed lookup is recorded without stopping the test, and the id then normally stays at -1.
    int16_t opid(const char *name)
    {
        int16_t id = -1;
        EXPECT_EQ(adi_opid(cb, name, &id), E_DB_OK) << name;
        return id;
    }
};

TEST_F(Operators, NamesAreFoundAndTheBufferSizeRestored)
{
    // Saved before the first call because afe_opid must leave this field as it was on each path
    // tested below: name found, name unknown and name too long.
    const int32_t size = cb->adf_errcb.ad_ebuflen;
    int16_t id = -1;
    EXPECT_EQ(afe_opid(cb, "AVG", &id), E_DB_OK);
    // The upper-case spelling must give the same id as the lower-case one, so the lookup does not
    // depend on case.
    EXPECT_EQ(id, opid("avg"));
    EXPECT_EQ(cb->adf_errcb.ad_ebuflen, size);
    EXPECT_NE(afe_opid(cb, "no_such_operator", &id), E_DB_OK);
    EXPECT_EQ(code(), 0x22001);
    EXPECT_EQ(cb->adf_errcb.ad_ebuflen, size);
    // 33 characters must be refused for their length, with a different code from the unknown but
    // short name above.
    EXPECT_NE(afe_opid(cb, std::string(33, 'a').c_str(), &id), E_DB_OK);
    EXPECT_EQ(code(), E_AF600A_NAME_TOO_LONG);
    EXPECT_EQ(cb->adf_errcb.ad_ebuflen, size);

    int32_t kind = 0;
    EXPECT_EQ(afe_fitype(cb, "count", &kind), E_DB_OK);
    EXPECT_EQ(kind, ADI_AGG_FUNC);
    EXPECT_EQ(ZRAFfiType(cb, "left", &id, &kind), E_DB_OK);
    EXPECT_EQ(kind, ADI_NORM_FUNC);
    EXPECT_EQ(id, opid("left"));
    EXPECT_EQ(ZRAFckFuncName("left", 0), 1);
    // An aggregate and an unknown name both give 0, so a 0 here does not say whether the name
    // exists.
    EXPECT_EQ(ZRAFckFuncName("avg", 0), 0);
    EXPECT_EQ(ZRAFckFuncName("no_such_operator", 0), 0);
}

TEST_F(Operators, ExactInstancesAndCoercedOnes)
{
    Value a = i4(1);
    Value b = f8(2.0);
    DB_DATA_VALUE *given[] = {&a.dv, &b.dv};
    // The list refers to the array given, which is why replacing given[0] further down changes the
    // operands of later calls without building a new list.
    AFE_OPERS operands{2, given};
    DB_DATA_VALUE result{};
    ADI_FI_ENTRY instance{};
    const int16_t plus = opid("+");

    // A null coerced list asks for an exact match. There is no "+" for (integer, float), so the
    // call must fail even though a coercion could make one fit.
    EXPECT_NE(afe_fdesc(cb, plus, &operands, nullptr, &result, &instance), E_DB_OK);
    EXPECT_EQ(code(), E_AF6006_NO_INSTANCE);
    // The operator and both type names are looked for separately, so the wording of the message
    // can change as long as all three stay in it.
    for (const char *word : {"+", "integer", "float"})
        EXPECT_NE(message().find(word), std::string::npos) << message();

    // The trailing underscore keeps this name from hiding the session's cb, which the calls below
    // still need.
    DB_DATA_VALUE ca{}, cb_{};
    DB_DATA_VALUE *coerced[] = {&ca, &cb_};
    AFE_OPERS coerced_list{2, coerced};
    // With a coerced list the same operands resolve. The call fills ca and cb_ with the types and
    // lengths the operands must be converted to: the 4-byte integer becomes an 8-byte float, and
    // the float stays a float.
    ASSERT_EQ(afe_fdesc(cb, plus, &operands, &coerced_list, &result, &instance), E_DB_OK);
    EXPECT_EQ(ca.db_datatype, DB_FLT_TYPE);
    EXPECT_EQ(ca.db_length, 8);
    EXPECT_EQ(cb_.db_datatype, DB_FLT_TYPE);
    EXPECT_EQ(instance.adi_fiopid, plus);
    EXPECT_EQ(instance.adi_dt[0], DB_FLT_TYPE);

    // The result length is the facility's for the instance.
    DB_DATA_VALUE expected = result;
    // The length is worked out from the coerced descriptions, not from the original operands.
    // expected begins as a copy of result so that it already carries the result's datatype.
    EXPECT_EQ(adi_0calclen(cb, &instance.adi_lenspec, &ca, &cb_, &expected), E_DB_OK);
    EXPECT_EQ(result.db_length, expected.db_length);
    EXPECT_EQ(result.db_datatype, DB_FLT_TYPE);

    // A nullable operand stays nullable when coerced.
    Value nullable_a = i4(1).nullable();
    given[0] = &nullable_a.dv;
    ASSERT_EQ(afe_fdesc(cb, plus, &operands, &coerced_list, &result, &instance), E_DB_OK);
    // A negative datatype marks a nullable value, and its length includes one null byte, so the
    // 8-byte float is described as -DB_FLT_TYPE with length 9.
    EXPECT_EQ(ca.db_datatype, -DB_FLT_TYPE);
    EXPECT_EQ(ca.db_length, 9);
    // One nullable operand is enough to make the result nullable, even though the other operand is
    // not.
    EXPECT_LT(result.db_datatype, 0);

    // Exactly (float, float).
    given[0] = &b.dv;
    // Both entries of given now point at the float, so the instance is found without a coerced
    // list.
    EXPECT_EQ(afe_fdesc(cb, plus, &operands, nullptr, &result, &instance), E_DB_OK);
    EXPECT_EQ(instance.adi_dt[1], DB_FLT_TYPE);
}

TEST_F(Operators, CountAndResolutionErrors)
{
    Value a = i4(1);
    // The same value fills each slot because the checks on "+" and on the length computation are
    // about counts, not types.
    DB_DATA_VALUE *given[] = {&a.dv, &a.dv, &a.dv};
    DB_DATA_VALUE ca{}, cb_{}, cc{};
    DB_DATA_VALUE *coerced[] = {&ca, &cb_, &cc};
    DB_DATA_VALUE result{};
    ADI_FI_ENTRY instance{};

    AFE_OPERS three{3, given};
    EXPECT_NE(afe_fdesc(cb, opid("+"), &three, nullptr, &result, &instance), E_DB_OK);
    EXPECT_EQ(code(), E_AF6001_OPERAND_COUNT);
    AFE_OPERS two{2, given};
    // The coerced list must have as many entries as the operand list. One slot for two operands
    // gives the same error as too many operands.
    AFE_OPERS one_coerced{1, coerced};
    EXPECT_NE(afe_fdesc(cb, opid("+"), &two, &one_coerced, &result, &instance), E_DB_OK);
    EXPECT_EQ(code(), E_AF6001_OPERAND_COUNT);
    // The length computation checks the operand count itself. No instance has been chosen
    // successfully at this point, so the refusal has to come from the count.
    EXPECT_NE(zrafComputeLen(cb, &instance, &three, &result), E_DB_OK);
    EXPECT_EQ(code(), E_AF6001_OPERAND_COUNT);

    // "left" takes two operands: with one, exactly or resolved.
    AFE_OPERS one{1, given};
    EXPECT_NE(afe_fdesc(cb, opid("left"), &one, nullptr, &result, &instance), E_DB_OK);
    // A list of one is not wrong in itself, only for this operator, so the code differs from
    // E_AF6001_OPERAND_COUNT above and the message names the function.
    EXPECT_EQ(code(), E_AF6019_ARGUMENT_COUNT);
    EXPECT_NE(message().find("left"), std::string::npos) << message();
    EXPECT_NE(afe_fdesc(cb, opid("left"), &one, &one_coerced, &result, &instance), E_DB_OK);
    EXPECT_EQ(code(), E_AF6019_ARGUMENT_COUNT);

    // Nothing fits a date and an integer for "*".
    Value d(DB_DTE_TYPE, 12);
    DB_DATA_VALUE *date_int[] = {&d.dv, &a.dv};
    AFE_OPERS mixed{2, date_int};
    AFE_OPERS two_coerced{2, coerced};
    // A coerced list of the right size is supplied, so the failure means that no coercion leads to
    // an instance, not that coercion was left out.
    EXPECT_NE(afe_fdesc(cb, opid("*"), &mixed, &two_coerced, &result, &instance), E_DB_OK);
    EXPECT_EQ(code(), E_AF6006_NO_INSTANCE);
    EXPECT_NE(message().find("date"), std::string::npos) << message();
}

TEST_F(Operators, TheFormsAggregates)
{
    // Kept for comparison because both the counting call and the refused afe_agnames call below
    // must leave the query language of the session unchanged.
    const int32_t language = cb->adf_qlang;
    int32_t count = 0;
    // A null value means no type restriction, so the full aggregate table is counted.
    ASSERT_EQ(afe_numaggs(cb, nullptr, &count), E_DB_OK);
    EXPECT_EQ(count, 9);
    EXPECT_EQ(cb->adf_qlang, language);

    // With a date: the rows with an instance whose first argument is a date.
    Value date(DB_DTE_TYPE, 12);
    int32_t expected = 0;
    // The table ends at a row with an empty name. The expected count is built from the facility's
    // own instance tables, so it follows them if date support changes for an aggregate.
    for (const AFE_AGINFO *row = Afe_agtab; row->ag_name[0] != '\0'; ++row) {
        ADI_FI_TAB tab{};
        ASSERT_EQ(adi_fitab(cb, row->ag_opid, &tab), E_DB_OK);
        bool takes = false;
        for (int32_t n = 0; n < tab.adi_lntab; ++n)
            takes = takes || tab.adi_tab_fi[n].adi_dt[0] == DB_DTE_TYPE;
        // A row counts once, however many of its instances take a date first.
        expected += takes ? 1 : 0;
    }
    ASSERT_EQ(afe_numaggs(cb, &date.dv, &count), E_DB_OK);
    EXPECT_EQ(count, expected);

    std::vector<AFE_AGINFO> names(9);
    // The room passed is 5 although the vector has 9 entries. Nine names do not fit, so the call
    // is refused, and the message must show the 9, the 5 and a -1.
    EXPECT_NE(afe_agnames(cb, nullptr, names.data(), 5, &count), E_DB_OK);
    EXPECT_EQ(code(), E_AF601B_TOO_MANY_AGGREGATES);
    for (const char *number : {"9", "5", "-1"})
        EXPECT_NE(message().find(number), std::string::npos) << message();
    EXPECT_EQ(cb->adf_qlang, language);

    ASSERT_EQ(afe_agnames(cb, nullptr, names.data(), 9, &count), E_DB_OK);
    EXPECT_EQ(count, 9);
    EXPECT_STREQ(names[2].ag_title, "Average (Unique)");
    EXPECT_EQ(names[2].ag_unique, 1);
    // Without a value there is no type to choose an instance by, so the instance id is -1.
    EXPECT_EQ(names[0].ag_fiid, -1);

    Value number = i4(3);
    AFE_AGINFO marker{};
    // A recognisable number placed in a later member of each entry shows whether afe_agnames
    // writes beyond the leading members it is meant to fill.
    marker.ag_ficount = 77;
    std::vector<AFE_AGINFO> for_int(9, marker);
    ASSERT_EQ(afe_agnames(cb, &number.dv, for_int.data(), 9, &count), E_DB_OK);
    // Without this check an empty answer would let the loop below pass without testing anything.
    ASSERT_GT(count, 0);
    for (int32_t i = 0; i < count; ++i) {
        SCOPED_TRACE(for_int[i].ag_name);
        const ADI_FI_ENTRY *fi = nullptr;
        // Each returned id is resolved back to its instance, which must be an aggregate taking an
        // integer directly as its first argument.
        ASSERT_EQ(adi_fidesc(cb, for_int[i].ag_fiid, &fi), E_DB_OK);
        EXPECT_EQ(fi->adi_dt[0], DB_INT_TYPE);
        EXPECT_EQ(fi->adi_fitype, ADI_AGG_FUNC);
        EXPECT_EQ(for_int[i].ag_ficount, 77);   // beyond the head: left alone
    }
}

TEST_F(Operators, AggregatesFoundByName)
{
    Value number = i4(3);
    int16_t fiid = -1;
    DB_DATA_VALUE result{};
    int32_t work = -1;
    // One call gives back the instance id, the description of the result and the size of the work
    // area. The checks below compare the id and size with the facility's own entry.
    ASSERT_EQ(afe_agfind(cb, "sum", &number.dv, &fiid, &result, &work), E_DB_OK);
    const ADI_FI_ENTRY *fi = nullptr;
    ASSERT_EQ(adi_fidesc(cb, fiid, &fi), E_DB_OK);
    EXPECT_EQ(fi->adi_fiopid, opid("sum"));
    EXPECT_EQ(work, fi->adi_agwsdv_len);
    EXPECT_NE(result.db_datatype, DB_NODT);
    EXPECT_GT(result.db_length, 0);

    Value text = varying(DB_VCH_TYPE, "abc");
    ADI_FI_ENTRY instance{};
    EXPECT_NE(ZRAFagFind(cb, opid("left"), &text.dv, &instance, &result), E_DB_OK);
    // "left" is no aggregate and also needs two operands, so either error is right. The test
    // leaves open which check runs first.
    EXPECT_TRUE(code() == E_AF601A_NOT_AGGREGATE || code() == E_AF6019_ARGUMENT_COUNT) << code();
    EXPECT_NE(ZRAFagFind(cb, opid("length"), &text.dv, &instance, &result), E_DB_OK);
    // Here only the not-an-aggregate error is accepted, unlike for "left" above.
    EXPECT_EQ(code(), E_AF601A_NOT_AGGREGATE);
    EXPECT_NE(message().find("length"), std::string::npos) << message();
}

TEST_F(Operators, DisplayValues)
{
    char null_text[] = "n/a";
    // The session keeps the pointer and not a copy, as the null string test in afe_values_test.cpp
    // shows, so null_text has to stay alive through the display calls.
    afe_nullstring(cb, null_text);
    Value null_value = i4(0).nullable(true);

    Value wide = varying(DB_LTXT_TYPE, "", 10);
    EXPECT_EQ(afe_dpvalue(cb, &null_value.dv, &wide.dv), E_DB_OK);
    EXPECT_EQ(wide.count(), 3);
    EXPECT_EQ(wide.counted_text(), "n/a");

    // The length includes the two-byte count, so 4 bytes leave room for two characters and "n/a"
    // is cut to "n/". The 10 bytes above leave room for eight.
    Value narrow = varying(DB_LTXT_TYPE, "", 4);
    // A cut is a warning, not an error: the shortened text is still written and its count set.
    EXPECT_EQ(afe_dpvalue(cb, &null_value.dv, &narrow.dv), E_DB_WARN);
    EXPECT_EQ(code(), E_AF5000_DISPLAY_CUT);
    EXPECT_EQ(narrow.count(), 2);
    EXPECT_EQ(narrow.counted_text(), "n/");

    Value number = i4(42);
    Value shown = varying(DB_LTXT_TYPE, "", 20);
    EXPECT_EQ(afe_dpvalue(cb, &number.dv, &shown.dv), E_DB_OK);
    // Leading blanks are allowed but nothing else may come before the 4. If the text held neither,
    // both searches would return npos and agree, so the next check is needed as well.
    EXPECT_EQ(shown.counted_text().find_first_not_of(' '), shown.counted_text().find('4'));
    EXPECT_NE(shown.counted_text().find("42"), std::string::npos) << shown.counted_text();

    // The target must be of the display text type. A varchar is refused although it has the same
    // counted layout and enough room.
    Value not_display = varying(DB_VCH_TYPE, "", 10);
    EXPECT_NE(afe_dpvalue(cb, &number.dv, &not_display.dv), E_DB_OK);
    EXPECT_EQ(code(), E_AF6004_NOT_DISPLAY_TYPE);
}

TEST_F(Operators, ConversionInstancesByTypeName)
{
    Value text = varying(DB_VCH_TYPE, "12");
    DB_DATA_VALUE *given[] = {&text.dv};
    AFE_OPERS operands{1, given};
    const auto instance_of = [&](const char *name) {
        ADI_FI_TAB tab{};
        EXPECT_EQ(adi_fitab(cb, opid(name), &tab), E_DB_OK);
        return tab;
    };
    // Looks the id up among all instances of the named function, so the test needs no fixed
    // instance numbers and accepts whichever argument type was matched.
    const auto is_instance_of = [&](int32_t fiid, const char *name) {
        const ADI_FI_TAB tab = instance_of(name);
        for (int32_t n = 0; n < tab.adi_lntab; ++n)
            if (tab.adi_tab_fi[n].adi_finstid == fiid)
                return true;
        return false;
    };

    Value into_int = i4(0);
    // The instance id is in the low 16 bits of the answer, and 0xFFFF there means that no
    // conversion was found. The checks mask the value because the upper bits are not part of the
    // id.
    const int32_t to_int = ZRAFfifConv(cb, &operands, &into_int.dv);
    EXPECT_NE(to_int & 0xFFFF, 0xFFFF);
    EXPECT_TRUE(is_instance_of(to_int & 0xFFFF, "int4")) << to_int;

    Value into_varchar = varying(DB_VCH_TYPE, "", 12);
    const int32_t to_varchar = ZRAFfifConv(cb, &operands, &into_varchar.dv);
    EXPECT_TRUE(is_instance_of(to_varchar & 0xFFFF, "varchar")) << to_varchar;

    Value nullable_float = f8(0).nullable();
    // A nullable target must find the same function as a plain one, so the sign of its datatype
    // must not affect the choice.
    const int32_t to_float = ZRAFfifConv(cb, &operands, &nullable_float.dv);
    EXPECT_TRUE(is_instance_of(to_float & 0xFFFF, "float8")) << to_float;

    Value security(static_cast<DB_DT_ID>(DB_NODT), 4);
    EXPECT_EQ(ZRAFfifConv(cb, &operands, &security.dv) & 0xFFFF, 0xFFFF);
}

TEST_F(Operators, InstancesRunOnValues)
{
    Value text = varying(DB_VCH_TYPE, "abc");
    Value two = i4(2);
    DB_DATA_VALUE *given[] = {&text.dv, &two.dv};
    AFE_OPERS operands{2, given};
    DB_DATA_VALUE result{};
    ADI_FI_ENTRY instance{};
    // Stops the test on failure, because the result buffer below is sized from result and the id
    // is taken from instance.
    ASSERT_EQ(afe_fdesc(cb, opid("left"), &operands, nullptr, &result, &instance), E_DB_OK);
    // The caller provides the storage: afe_fdesc only describes the result, and afe_clinstd then
    // writes into a value of that type and length.
    Value left(result.db_datatype, result.db_length);
    EXPECT_EQ(afe_clinstd(cb, instance.adi_finstid, &operands, &left.dv), E_DB_OK);
    EXPECT_EQ(left.counted_text(), "ab");

    Value ab = varying(DB_VCH_TYPE, "ab");
    DB_DATA_VALUE *one[] = {&ab.dv};
    AFE_OPERS single{1, one};
    Value upper = varying(DB_VCH_TYPE, "", 10);
    // Running by name does without a separate afe_fdesc call, and the target here is a varchar of
    // the caller's own size.
    EXPECT_EQ(afe_clfunc(cb, "uppercase", &single, &upper.dv), E_DB_OK);
    EXPECT_EQ(upper.counted_text(), "AB");

    // The count says three while given holds two pointers, so the call must refuse the count
    // before it reads the list that far.
    AFE_OPERS three{3, given};
    EXPECT_NE(afe_clinstd(cb, instance.adi_finstid, &three, &left.dv), E_DB_OK);
    EXPECT_EQ(code(), E_AF6001_OPERAND_COUNT);
}

}  // namespace
