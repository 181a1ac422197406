// Lookups over the built-in tables of a started facility: datatypes and
// operators by name and id, the instances of an operator, instance routines,
// coercions and copy coercions, long types' underlying types and R-tree
// support.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/started_facility.h"

namespace {

class Lookups : public StartedFacility {};

TEST_F(Lookups, DatatypeNamesAreExactAndStartAfterTheFirstEntry)
{
    struct Case {
        const char *name;
        DB_DT_ID id;
        int32_t code;
    };
    // Names must match to the letter: a capital or a trailing blank is enough to miss. Several
    // names may share an id, as "dec" does with "decimal".
    const Case cases[] = {
        {"Integer", 0, E_AD2003_BAD_DTNAME},  {"integer", DB_INT_TYPE, 0},
        {"dec", DB_DEC_TYPE, 0},              {"kzrtsstr", 0, E_AD2003_BAD_DTNAME},
        {"character", DB_CHA_TYPE, 0},        {"long varchar", DB_LVCH_TYPE, 0},
        {"integer ", 0, E_AD2003_BAD_DTNAME}, {"", 0, E_AD2003_BAD_DTNAME},
        {"seclabel_id", DB_SECID_TYPE, 0},
    };
    for (const Case &c : cases) {
        // Starts from junk, so an expected 0 shows that adi_tyid writes the id on failure too.
        DB_DT_ID id = 77;
        const DB_STATUS status = adi_tyid(cb(), c.name, &id);
        EXPECT_EQ(id, c.id) << c.name;
        EXPECT_EQ(status, c.code == 0 ? E_DB_OK : E_DB_ERROR) << c.name;
        // A successful adi_tyid leaves the error block alone, so the code means something only
        // after a failure.
        if (c.code != 0) {
            EXPECT_EQ(code(), c.code) << c.name;
        }
    }
}

TEST_F(Lookups, DatatypeIdsGiveAttributesAndTheFirstName)
{
    struct Case {
        DB_DT_ID id;
        int32_t attributes;   // -1: unknown
        const char *name;     // null: unknown
    };
    // A negative id is the nullable form and answers like its positive one. Where a type has
    // several names, the first entry in name-lookup order wins: DB_DEC_TYPE gives "decimal", not
    // "dec".
    const Case cases[] = {
        {DB_DEC_TYPE, 0x13, "decimal"}, {DB_INT_TYPE, 0x3, "integer"},
        {-DB_INT_TYPE, 0x3, "integer"}, {DB_CHA_TYPE, 0x3, "char"},
        {DB_LVCH_TYPE, 0x1e2, "long varchar"}, {0, -1, nullptr},
        {128, -1, nullptr},             {200, -1, nullptr},
    };
    for (const Case &c : cases) {
        int32_t attributes = -5;
        const DB_STATUS info = adi_dtinfo(cb(), c.id, &attributes);
        // The junk text must be gone after a failure, because adi_tyname then stores an empty
        // string.
        char name[ADI_MAXNAME] = "junk";
        const DB_STATUS named = adi_tyname(cb(), c.id, name);
        if (c.name == nullptr) {
            EXPECT_EQ(info, E_DB_ERROR) << c.id;
            EXPECT_EQ(named, E_DB_ERROR) << c.id;
            // This is the code left by adi_tyname, the later of the two calls.
            EXPECT_EQ(code(), E_AD2004_BAD_DTID) << c.id;
            EXPECT_STREQ(name, "") << c.id;
        } else {
            EXPECT_EQ(info, E_DB_OK) << c.id;
            EXPECT_EQ(attributes, c.attributes) << c.id;
            EXPECT_EQ(named, E_DB_OK) << c.id;
            EXPECT_STREQ(name, c.name) << c.id;
        }
    }
}

TEST_F(Lookups, OperatorNamesFoldCaseAndTheFirstEntryDecidesTheLanguage)
{
    struct Case {
        const char *name;
        int32_t language;
        int16_t opid;
    };
    // The same name can exist in one language and be missing in the other: "avgu" finds the
    // average operator in DB_DRAL but gives -1 in DB_SQL, while "AVG" works in both. The blank
    // before the minus sign does not prevent a match.
    const Case cases[] = {
        {"AVG", DB_DRAL, ADI_AVG_OP},  {"AVG", DB_SQL, ADI_AVG_OP},
        {"avgu", DB_DRAL, ADI_AVG_OP}, {"avgu", DB_SQL, -1},
        {"like", DB_DRAL, -1},         {"Like", DB_SQL, ADI_LIKE_OP},
        {"!=", DB_DRAL, ADI_NE_OP},    {" -", DB_SQL, ADI_MINUS_OP},
        {"nbr", DB_DRAL, -1},          {"", DB_SQL, -1},
    };
    for (const Case &c : cases) {
        // The lookup takes the language from the control block, not from an argument, so it has to
        // be set before each call.
        cb()->adf_qlang = c.language;
        int16_t opid = 77;
        const DB_STATUS status = adi_opid(cb(), c.name, &opid);
        EXPECT_EQ(opid, c.opid) << c.name << " in " << c.language;
        EXPECT_EQ(status, c.opid < 0 ? E_DB_ERROR : E_DB_OK) << c.name;
        if (c.opid < 0) {
            EXPECT_EQ(code(), E_AD2001_BAD_OPNAME) << c.name;
        }
    }
}

TEST_F(Lookups, OperatorIdsAnswerFromTheFirstEntryOfTheId)
{
    char name[ADI_MAXNAME] = "junk";
    // "!=" finds this same operator in the test above, yet the name given back is "<>", that of
    // the id's first entry.
    EXPECT_EQ(adi_opname(cb(), ADI_NE_OP, name), E_DB_OK);
    EXPECT_STREQ(name, "<>");

    ADI_OP_INFO info{};
    EXPECT_EQ(adi_op_info(cb(), ADI_AVG_OP, &info), E_DB_OK);
    EXPECT_EQ(info.adi_opid, ADI_AVG_OP);
    EXPECT_STREQ(info.adi_opname, "avg");
    EXPECT_EQ(info.adi_optype, ADI_AGG_FUNC);
    EXPECT_EQ(info.adi_use, ADI_PREFIX);
    // Both languages are set because the answer describes the "avg" entry; "avgu", another name of
    // this id, is not known in SQL.
    EXPECT_EQ(info.adi_opqlangs, ADI_DRAL_MASK | ADI_SQL_MASK);
    EXPECT_EQ(info.adi_opsystems, 0x7);

    // The buffer still holds "<>" from the earlier call, so the empty string shows that a failure
    // clears it. In the same way adi_opid must change from the average operator to -1.
    EXPECT_EQ(adi_opname(cb(), 500, name), E_DB_ERROR);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(code(), E_AD2002_BAD_OPID);
    EXPECT_EQ(adi_op_info(cb(), 500, &info), E_DB_ERROR);
    EXPECT_EQ(info.adi_opid, -1);
    EXPECT_EQ(code(), E_AD2002_BAD_OPID);
}

TEST_F(Lookups, InstancesOfAnOperatorAreItsRunOfTheInstanceTable)
{
    ADI_FI_TAB tab{};
    ASSERT_EQ(adi_fitab(cb(), ADI_MIN_OP, &tab), E_DB_OK);
    EXPECT_EQ(tab.adi_lntab, 12);
    ASSERT_EQ(adi_fitab(cb(), ADI_MAX_OP, &tab), E_DB_OK);
    // Stops the test on a wrong count, before the loop relies on it as its bound.
    ASSERT_EQ(tab.adi_lntab, 13);
    bool has_968 = false;
    for (int i = 0; i < tab.adi_lntab; ++i) {
        // An entry of another operator here would mean that the run starts or ends in the wrong
        // place.
        EXPECT_EQ(tab.adi_tab_fi[i].adi_fiopid, ADI_MAX_OP);
        has_968 |= tab.adi_tab_fi[i].adi_finstid == 968;
    }
    EXPECT_TRUE(has_968);

    // An operator without instances is a success with a count of 0 and a null table, unlike the
    // unknown id 500 below, so callers must check the count before reading entries.
    ASSERT_EQ(adi_fitab(cb(), ADI_EXISTS_OP, &tab), E_DB_OK);
    EXPECT_EQ(tab.adi_lntab, 0);
    EXPECT_EQ(tab.adi_tab_fi, nullptr);

    EXPECT_EQ(adi_fitab(cb(), 500, &tab), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD2002_BAD_OPID);
}

TEST_F(Lookups, FunctionOfAnInstanceComesFromTheLookupTable)
{
    const ADI_FI_ENTRY *coercion = nullptr;
    ASSERT_EQ(adi_fidesc(cb(), 233, &coercion), E_DB_OK);
    ADI_ROUTINE routine{};
    ASSERT_EQ(adi_function(cb(), coercion, &routine), E_DB_OK);
    // The instance id is the index into the lookup table, so instance 233 must yield the routine
    // stored at position 233.
    EXPECT_EQ(routine.dv2, Adi_fi_lkup[233].adi_func.dv2);
    // Without this check two null pointers would satisfy the comparison above.
    EXPECT_NE(routine.dv2, nullptr);

    EXPECT_EQ(adi_function(cb(), nullptr, &routine), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD2010_BAD_FI_ID);
    // The instance the lookup table does not reach has no routine to give.
    ADI_FI_ENTRY unreachable = *coercion;
    // Changes a local copy, leaving the shared table alone. Since the id is the one difference
    // from the entry accepted above, it must be what causes the refusal.
    unreachable.adi_finstid = 433;
    EXPECT_EQ(adi_function(cb(), &unreachable, &routine), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD2010_BAD_FI_ID);
}

TEST_F(Lookups, CopyCoercionsComeFirstAndCoercionsServeOtherwise)
{
    int16_t fiid = -5;
    ASSERT_EQ(adi_cpficoerce(cb(), DB_CHR_TYPE, DB_INT_TYPE, &fiid), E_DB_OK);
    const ADI_FI_ENTRY *fi = nullptr;
    ASSERT_EQ(adi_fidesc(cb(), fiid, &fi), E_DB_OK);
    // The instance type proves that a copy coercion was chosen and not an ordinary one.
    EXPECT_EQ(fi->adi_fitype, ADI_COPY_COERCION);
    EXPECT_EQ(fi->adi_dt[0], DB_CHR_TYPE);
    EXPECT_EQ(fi->adi_dtresult, DB_INT_TYPE);

    // This pair falls back on an ordinary coercion, instance 233. With neither kind, as for
    // integer to date, the call fails with its own code, distinct from that of an unknown type.
    ASSERT_EQ(adi_cpficoerce(cb(), DB_DTE_TYPE, -DB_DTE_TYPE, &fiid), E_DB_OK);
    EXPECT_EQ(fiid, 233);

    EXPECT_EQ(adi_cpficoerce(cb(), DB_INT_TYPE, DB_DTE_TYPE, &fiid), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD200A_NOCOPYCOERCION);
    EXPECT_EQ(adi_cpficoerce(cb(), 200, DB_INT_TYPE, &fiid), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD2004_BAD_DTID);
}

TEST_F(Lookups, CoercionVectorsAreCopiedFromTheTypesEntry)
{
    ADI_DT_BITMASK vector{};
    ASSERT_EQ(adi_tycoerce(cb(), -DB_INT_TYPE, &vector), E_DB_OK);
    EXPECT_EQ(std::memcmp(vector.adi_dtbits, entry(DB_INT_TYPE).adi_dtcoerce, sizeof vector), 0);

    // With all bits set beforehand, the zero words checked below can come only from adi_tycoerce
    // clearing the vector on failure.
    std::memset(&vector, 0xFF, sizeof vector);
    EXPECT_EQ(adi_tycoerce(cb(), 200, &vector), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD2004_BAD_DTID);
    for (uint32_t word : vector.adi_dtbits)
        EXPECT_EQ(word, 0u);
}

// A long-value service that answers a segment length of 2000.
int32_t service_operation = 0;
// Refuses a request whose type or "#POP" tag is wrong, which adi_per_under would turn into
// E_AD7000_ADP_BAD_INFO, so a success also proves that the request was filled in properly. The
// length goes through pop_underdv straight into the caller's descriptor.
DB_STATUS answering_service(int32_t operation, ADU_PERIPH_REQUEST *request)
{
    service_operation = operation;
    if (request->pop_type != ADP_POP_TYPE || std::memcmp(&request->pop_ascii_id, "#POP", 4) != 0)
        return E_DB_ERROR;
    request->pop_underdv->db_length = 2000;
    return E_DB_OK;
}
DB_STATUS failing_service(int32_t, ADU_PERIPH_REQUEST *) { return E_DB_ERROR; }

// Converts by way of a plain function pointer. adi_per_under converts back to ADP_PERIPH_FUNC
// before calling, which matters because a function may be called only through its own type.
ADF_FEXI_FUNC as_callback(ADP_PERIPH_FUNC f)
{
    return reinterpret_cast<ADF_FEXI_FUNC>(reinterpret_cast<void (*)()>(f));
}

TEST_F(Lookups, UnderlyingTypeNeedsTheLongValueService)
{
    // The nines show which fields get overwritten. With no service registered the call fails, but
    // only after it has set the type and zeroed the length and precision.
    DB_DATA_VALUE under{nullptr, 9, 9, 9};
    EXPECT_EQ(adi_per_under(cb(), DB_LVCH_TYPE, &under), E_DB_SEVERE);
    EXPECT_EQ(code(), E_AD9999_INTERNAL_ERROR);
    EXPECT_EQ(under.db_datatype, DB_VCH_TYPE);
    EXPECT_EQ(under.db_length, 0);
    EXPECT_EQ(under.db_prec, 0);

    EXPECT_EQ(adi_per_under(cb(), DB_INT_TYPE, &under), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD2004_BAD_DTID);

    // Slot 1 is where adi_per_under looks for the service. The case without a service has to come
    // before this registration.
    ASSERT_EQ(adg_add_fexi(cb(), 1, as_callback(answering_service)), E_DB_OK);
    EXPECT_EQ(adi_per_under(cb(), -DB_LBYTE_TYPE, &under), E_DB_OK);
    EXPECT_EQ(service_operation, ADP_INFORMATION);
    EXPECT_EQ(under.db_datatype, DB_VBYTE_TYPE);
    EXPECT_EQ(under.db_length, 2000);

    // Replaces the service in the same slot; its failure is reported under a code of its own.
    ASSERT_EQ(adg_add_fexi(cb(), 1, as_callback(failing_service)), E_DB_OK);
    EXPECT_EQ(adi_per_under(cb(), DB_LVCH_TYPE, &under), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD7000_ADP_BAD_INFO);
}

TEST_F(Lookups, RtreeSupportNeedsTheSpatialOperators)
{
    ADI_RTREE_DESC desc{};
    // A nonzero start shows that the key length is cleared on failure, while the type id is still
    // filled in.
    desc.adi_keylen = 5;
    EXPECT_EQ(adi_dt_rtree(cb(), DB_INT_TYPE, &desc), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD2001_BAD_OPNAME);
    EXPECT_EQ(desc.adi_dtid, DB_INT_TYPE);
    EXPECT_EQ(desc.adi_keylen, 0);
}

}  // namespace
