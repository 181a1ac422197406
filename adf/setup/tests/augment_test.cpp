// Augmentation: a user datatype, operator and instances added in the first
// band, then two more types and an operator in the second band on top; what
// every lookup, dispatcher and resolution sees afterwards; and one table of
// bad requests, each refused with its code (and its trace text when tracing)
// while the previous block stays current and working.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "tests/started_facility.h"
#include "value_access.h"

namespace {

// Routines of the user datatypes and instances.
int compare_calls = 0;
// Reports a length of 16 whatever it is asked, which is where the 17 bytes of a nullable "point"
// come from in the column specification check: 16 and one more for the null indicator. The result
// is optional, hence the null test.
DB_STATUS user_lenchk(ADF_CB *, int32_t, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    if (result != nullptr)
        *result = {nullptr, 16, dv->db_datatype, 0};
    return E_DB_OK;
}
// Counts its calls so that a test can prove adc_compare reached this routine, and calls any two
// values equal.
DB_STATUS user_compare(ADF_CB *, DB_DATA_VALUE *, DB_DATA_VALUE *, int32_t *order)
{
    ++compare_calls;
    *order = 0;
    return E_DB_OK;
}
// The routines from here to user_klen do nothing but succeed. They exist to give each routine
// signature an address, which the tests compare with what the lookups return.
DB_STATUS user_dv1(ADF_CB *, DB_DATA_VALUE *) { return E_DB_OK; }
DB_STATUS user_dv2(ADF_CB *, DB_DATA_VALUE *, DB_DATA_VALUE *) { return E_DB_OK; }
DB_STATUS user_dv3(ADF_CB *, DB_DATA_VALUE *, DB_DATA_VALUE *, DB_DATA_VALUE *) { return E_DB_OK; }
DB_STATUS user_keybld(ADF_CB *, ADC_KEY_BLOCK *) { return E_DB_OK; }
DB_STATUS user_xform(ADF_CB *, ADU_LONG_WORK *) { return E_DB_OK; }
DB_STATUS user_seglen(ADF_CB *, DB_DT_ID, DB_DATA_VALUE *) { return E_DB_OK; }
DB_STATUS user_tmlen(ADF_CB *, DB_DATA_VALUE *, int16_t *, int16_t *) { return E_DB_OK; }
DB_STATUS user_tmcvt(ADF_CB *, DB_DATA_VALUE *, DB_DATA_VALUE *, int32_t *) { return E_DB_OK; }
DB_STATUS user_compr(ADF_CB *, DB_DATA_VALUE *, void *, void *, void *) { return E_DB_OK; }
DB_STATUS user_klen(ADF_CB *, int32_t, DB_DATA_VALUE *, int32_t *) { return E_DB_OK; }
// A length routine of rule 999: the result is 42 bytes, with a warning.
DB_STATUS user_length(ADF_CB *, int16_t, DB_DATA_VALUE *, DB_DATA_VALUE *, DB_DATA_VALUE *result)
{
    // 42 differs from the lengths written in the definitions, and a warning differs from plain
    // success, so a test can see that both came from this routine.
    result->db_length = 42;
    return E_DB_WARN;
}

// A datatype definition with a routine in every slot; augmentation takes
// over only the slots its attributes call for.
ADD_DT_DFN datatype(const char *name, DB_DT_ID id, int32_t attributes)
{
    ADD_DT_DFN dt{};
    dt.dtd_object_type = ADD_DT_OBJECT;
    // The structure was zeroed above and one byte is held back, so the name stays terminated even
    // if it has to be cut.
    std::strncpy(dt.dtd_name, name, sizeof dt.dtd_name - 1);
    dt.dtd_id = id;
    dt.dtd_attributes = attributes;
    for (int slot = 0; slot < ADI_NUM_DT_SLOTS; ++slot) {
        ADI_ROUTINE &r = dt.dtd_func[slot];
        // Each slot is set through the member with that slot's signature, because the dispatchers
        // will call it through the same one. Slots not named here take the two-value form.
        switch (slot) {
        case ADI_SLOT_LENCHK: r.lenchk = user_lenchk; break;
        case ADI_SLOT_COMPARE: r.compare = user_compare; break;
        case ADI_SLOT_KEYBLD: r.keybld = user_keybld; break;
        case ADI_SLOT_GETEMPTY:
        case ADI_SLOT_VALCHK: r.dv1 = user_dv1; break;
        case ADI_SLOT_XFORM: r.xform = user_xform; break;
        case ADI_SLOT_SEGLEN: r.seglen = user_seglen; break;
        case ADI_SLOT_TMLEN: r.tmlen = user_tmlen; break;
        case ADI_SLOT_TMCVT: r.tmcvt = user_tmcvt; break;
        case ADI_SLOT_COMPR: r.compr = user_compr; break;
        case ADI_SLOT_KLEN: r.klen = user_klen; break;
        default: r.dv2 = user_dv2; break;
        }
    }
    return dt;
}

// Builds an operator definition with just its name, id and kind. The first-band test checks the
// remaining properties, such as prefix use and both query languages, that the augmentation
// supplies by itself.
ADD_FO_DFN operation(const char *name, int16_t id, int32_t kind = ADI_NORM_FUNC)
{
    ADD_FO_DFN op{};
    op.fod_object_type = ADD_FO_OBJECT;
    std::strncpy(op.fod_name, name, sizeof op.fod_name - 1);
    op.fod_id = id;
    op.fod_type = kind;
    return op;
}

// Builds an instance with a fixed 8-byte result and no complement. Tests then change single
// fields, so that a definition differs from a valid one in just the point under test.
ADD_FI_DFN instance(int16_t id, int32_t kind, int16_t opid, DB_DT_ID result, DB_DT_ID first,
                    DB_DT_ID second = DB_NODT)
{
    ADD_FI_DFN fi{};
    fi.fid_object_type = ADD_FI_OBJECT;
    fi.fid_id = id;
    fi.fid_cmplmnt = -1;
    fi.fid_optype = kind;
    fi.fid_opid = opid;
    // DB_NODT stands for an absent argument, so the count follows from the types: (POINT, POINT)
    // gives 2, (POINT) alone gives 1.
    fi.fid_numargs = static_cast<int16_t>((first != DB_NODT) + (second != DB_NODT));
    fi.fid_rltype = ADI_FIXED;
    fi.fid_rlength = 8;
    fi.fid_result = result;
    fi.fid_args[0] = first;
    fi.fid_args[1] = second;
    // A two-argument instance takes two operands and a result, hence the three-value form; with
    // fewer arguments the two-value form is used.
    if (fi.fid_numargs == 2)
        fi.fid_routine.dv3 = user_dv3;
    else
        fi.fid_routine.dv2 = user_dv2;
    return fi;
}

// The first id of the first band. Datatypes, operators and instances are numbered independently,
// so the type, the operator below and an instance can share 8192.
constexpr DB_DT_ID POINT = 8192;
constexpr int16_t DISTANCE = 8192;

// A request that owns its definitions: by default the first band's type
// "point", the operator "distance" and its instances 8192 (two points) and
// 8193 (one point, sized by its own length routine).
struct Request {
    // The arrays have more room than the default request uses, so a test can fill further elements
    // and raise the counts; elements beyond the counts are not part of the request.
    ADD_DT_DFN dts[2]{};
    ADD_FO_DFN ops[2]{};
    ADD_FI_DFN fis[4]{};
    ADD_DEFINITION head{};

    Request()
    {
        dts[0] = datatype("point", POINT, AD_NO_KEYS | AD_NO_HISTOGRAM);
        ops[0] = operation("distance", DISTANCE);
        fis[0] = instance(8192, ADI_NORM_FUNC, DISTANCE, DB_FLT_TYPE, POINT, POINT);
        fis[1] = instance(8193, ADI_NORM_FUNC, DISTANCE, DB_FLT_TYPE, POINT);
        // This instance's result length comes from user_length, so the length field carries the
        // instance's id, 8193, where the other instance has a byte count.
        fis[1].fid_rltype = ADI_BY_ROUTINE;
        fis[1].fid_rlength = 8193;
        fis[1].fid_lenspec.lenspec = user_length;
        head.add_type = ADD_BAND1_TYPE;
        head.add_dt_dfn = dts;
        head.add_fo_dfn = ops;
        head.add_fi_dfn = fis;
        counts(1, 1, 2);
    }
    // The head points into this object's own arrays, so a copy would describe the definitions of
    // the object it was copied from.
    Request(const Request &) = delete;
    Request &operator=(const Request &) = delete;

    // Keeps the total equal to the sum of the three counts, because sizing refuses a request where
    // they disagree. Even counts(1, -1, 2) adds up, to 2, so a negative count gets past sizing and
    // reaches the check meant for it.
    void counts(int32_t datatypes, int32_t operators, int32_t instances)
    {
        head.add_dt_cnt = datatypes;
        head.add_fo_cnt = operators;
        head.add_fi_cnt = instances;
        head.add_count = datatypes + operators + instances;
    }
    ADD_DEFINITION *get() { return &head; }
};

// Runs each test on a freshly usable facility and adds helpers for augmenting it and for asking
// the public lookups what they now see. The helpers work through Adf_globs, so they report on
// whichever block is current at the moment of the call.
class Augmentation : public StartedFacility {
protected:
    // Sizes and builds the request into a new block; the block stays alive
    // with the fixture.
    DB_STATUS augment(Request &request, int32_t *error, int32_t shortfall = 0)
    {
        // Sizing has to come first: adg_augment refuses to build when nothing was sized before it.
        const int32_t size = adg_sz_augment(request.get(), error);
        if (size < 0)
            return E_DB_ERROR;
        // The block is stored before it is built because a successful build makes it current.
        // Earlier blocks are kept as well, so a second augmentation finds the first one's block
        // intact.
        blocks_.push_back(std::make_unique<ServerBlock>(size));
        return adg_augment(request.get(), size - shortfall, blocks_.back()->get(), error);
    }
    // Valid after a call of augment() that got as far as allocating a block.
    ADF_GLOBS *newest() const { return blocks_.back()->get(); }

    // Turns a failed lookup into null, so that tests can check for presence and absence with a
    // single comparison.
    const ADI_FI_ENTRY *instance_entry(int16_t fiid)
    {
        const ADI_FI_ENTRY *fi = nullptr;
        return adi_fidesc(cb(), fiid, &fi) == E_DB_OK ? fi : nullptr;
    }

    // Asks for the instance that serves an operator with the given argument types. The id is set
    // to -1 when none was chosen, because 0 lies in the range of instance ids.
    DB_STATUS resolve(int16_t opid, int16_t count, DB_DT_ID first, DB_DT_ID second, int16_t *fiid)
    {
        ADI_RESOLVE_BLOCK rb{opid, nullptr, count, {first, second}};
        const DB_STATUS status = adi_resolve(cb(), &rb);
        *fiid = rb.adi_fidesc == nullptr ? -1 : rb.adi_fidesc->adi_finstid;
        return status;
    }

    // The built-in tables answer through the current block as they did
    // through the started one.
    void expect_builtins_as_before()
    {
        // 970 is the highest built-in instance id. The range has gaps, marked by a null entry in
        // the built-in lookup table, and those must still be refused after an augmentation.
        for (int16_t id = 0; id <= 970; ++id) {
            const ADI_FI_ENTRY *fi = nullptr;
            const DB_STATUS status = adi_fidesc(cb(), id, &fi);
            const ADI_FI_LKUP_ENTRY &builtin = Adi_fi_lkup[id];
            if (builtin.adi_fi == nullptr) {
                EXPECT_EQ(status, E_DB_ERROR) << id;
                continue;
            }
            ASSERT_EQ(status, E_DB_OK) << id;
            // The contents are compared, not the addresses, because an augmented block has its own
            // copy of the instance table.
            EXPECT_EQ(std::memcmp(fi, builtin.adi_fi, sizeof *fi), 0) << id;
            ADI_ROUTINE routine{};
            ASSERT_EQ(adi_function(cb(), fi, &routine), E_DB_OK) << id;
            // The routine is compared through one member whatever the instance's real signature;
            // what matters is that the address is unchanged.
            EXPECT_EQ(routine.dv2, builtin.adi_func.dv2) << id;
        }
        for (std::size_t i = 0; Adi_2RO_operations[i].adi_opid != ADI_NOOP; ++i) {
            const ADI_OP_ENTRY &op = Adi_2RO_operations[i];
            ADI_FI_TAB tab{};
            ASSERT_EQ(adi_fitab(cb(), op.adi_opid, &tab), E_DB_OK) << op.adi_opname;
            // The number of instances per operator must be as built in. A test that adds an
            // instance to a built-in operator therefore cannot use this helper, which is why the
            // comparison test does its own checks.
            EXPECT_EQ(tab.adi_lntab, op.adi_opcntfi) << op.adi_opname;
            // The built-in entry holds the position of the operator's first instance in the
            // built-in table. The positions may shift in the new table, so the ids found there are
            // compared; an operator without instances has no first one.
            if (op.adi_opcntfi > 0) {
                EXPECT_EQ(tab.adi_tab_fi->adi_finstid, Adi_fis[op.adi_opfitab].adi_finstid)
                    << op.adi_opname;
            }
        }
        DB_DT_ID type = 0;
        EXPECT_EQ(adi_tyid(cb(), "integer", &type), E_DB_OK);
        EXPECT_EQ(type, DB_INT_TYPE);
        // Samples of the searches that go beyond plain lookup: resolving an addition of integer
        // and float, finding a coercion of a type to itself, and reading a coercion vector. The
        // ids 49 and 233 are those of built-in instances.
        int16_t fiid = 0;
        EXPECT_EQ(resolve(ADI_ADD_OP, 2, DB_INT_TYPE, DB_FLT_TYPE, &fiid), E_DB_OK);
        EXPECT_EQ(fiid, 49);
        EXPECT_EQ(adi_cpficoerce(cb(), DB_DTE_TYPE, DB_DTE_TYPE, &fiid), E_DB_OK);
        EXPECT_EQ(fiid, 233);
        ADI_DT_BITMASK vector{};
        ASSERT_EQ(adi_tycoerce(cb(), DB_CHA_TYPE, &vector), E_DB_OK);
        EXPECT_TRUE(zr_bit(vector, DB_VCH_TYPE));
    }

    // Reads one bit of a vector made of 32-bit words, addressed by datatype index and not by id:
    // index 128 is bit 0 of word 4, and index 257 is bit 1 of word 8.
    static bool zr_bit(const ADI_DT_BITMASK &v, int index)
    {
        return (v.adi_dtbits[index / 32] >> (index % 32) & 1u) != 0;
    }

    // Held by pointer so that a block keeps its address when the vector grows; Adf_globs and the
    // tables inside a block refer to such addresses.
    std::vector<std::unique_ptr<ServerBlock>> blocks_;
};

// Walks one default request through sizing and building, then asks the lookups, dispatchers and
// resolution about what was added, and last about the built-in entries.
TEST_F(Augmentation, FirstBandTypeOperatorAndInstancesBecomeVisible)
{
    Request request;
    request.head.add_trace = ADD_TRACE;
    // Starts at a value that is not success, so that the later comparison with 0 proves the call
    // wrote it.
    int32_t error = -1;
    testing::internal::CaptureStdout();
    const int32_t size = adg_sz_augment(request.get(), &error);
    // The traced total is the sum of the counts: 1 datatype, 1 operator and 2 instances make 4.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Adg_sz_augment: Adding 1. datatypes, 1. functions, & 2. fi's: Total: 4.\n");
    ASSERT_GT(size, adg_srv_size());
    EXPECT_EQ(error, 0);

    ServerBlock bigger(size);
    // The two reserved fields are set before the build and must come through it unchanged, so the
    // build may not simply clear the whole block.
    bigger->adf_s_reserved = 7;
    bigger->adf_l_reserved = 9;
    testing::internal::CaptureStdout();
    ASSERT_EQ(adg_augment(request.get(), size, bigger.get(), &error), E_DB_OK);
    // Tracing is still on, but a build that succeeds prints nothing; its trace lines belong to
    // refusals.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(error, 0);
    ASSERT_EQ(Adf_globs, bigger.get());
    EXPECT_EQ(bigger->adf_s_reserved, 7);
    EXPECT_EQ(bigger->adf_l_reserved, 9);
    EXPECT_EQ(bigger->adf_length, size);
    // Start-up uses the built-in tables in place, whereas an augmented block must have tables of
    // its own to hold the additions.
    EXPECT_NE(bigger->adf_fi_table, Adi_fis);
    EXPECT_NE(bigger->adf_op_table, Adi_2RO_operations);
    EXPECT_NE(bigger->adf_fil_table, Adi_fi_lkup);

    // The datatype.
    DB_DT_ID type = 0;
    ASSERT_EQ(adi_tyid(cb(), "point", &type), E_DB_OK);
    EXPECT_EQ(type, POINT);
    int32_t attributes = 0;
    ASSERT_EQ(adi_dtinfo(cb(), POINT, &attributes), E_DB_OK);
    // The answer carries the two attributes of the request and, in addition, the bits 0x16, which
    // the request did not name.
    EXPECT_EQ(attributes, AD_NO_KEYS | AD_NO_HISTOGRAM | 0x16);
    // Ids from 8192 on are mapped to indexes from 128 on, so the pointer array and the coercion
    // vectors can stay small.
    EXPECT_EQ(adf::dt_index(POINT), 128);
    ASSERT_NE(bigger->adf_dt_ptrs[128], nullptr);
    EXPECT_EQ(bigger->adf_dt_ptrs[128]->adi_dtid, POINT);
    char name[ADI_MAXNAME] = "";
    // The negative id is the nullable form of the type and must give the same name.
    ASSERT_EQ(adi_tyname(cb(), -POINT, name), E_DB_OK);
    EXPECT_STREQ(name, "point");

    // Its dispatchers reach the routines taken over, and only those.
    Value a(POINT, 16), b(POINT, 16);
    // Starts at 5 so that the 0 expected below can only have come from user_compare.
    int32_t order = 5;
    // The counter is shared by the whole process, so it is reset right before the call being
    // counted.
    compare_calls = 0;
    EXPECT_EQ(adc_compare(cb(), &a.dv, &b.dv, &order), E_DB_OK);
    EXPECT_EQ(compare_calls, 1);
    EXPECT_EQ(order, 0);
    int32_t length = 0;
    // datatype() did put a routine in this slot, but the attributes of "point" do not call for it.
    // The build must have dropped it, and the dispatcher reports that there is none.
    EXPECT_EQ(adc_klen(cb(), 0, &a.dv, &length), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD2050_NO_ROUTINE);
    DB_DATA_VALUE spec{};
    // The type is found although its name is given in capitals. Nullable turns the id into -8192
    // and adds a byte to the 16 from user_lenchk.
    EXPECT_EQ(adi_encode_colspec(cb(), "POINT", 0, nullptr, ADI_COLSPEC_NULLABLE, &spec), E_DB_OK);
    EXPECT_EQ(spec.db_datatype, -POINT);
    EXPECT_EQ(spec.db_length, 17);

    // The operator and its instances.
    int16_t opid = 0;
    // Operator names are found regardless of case too: the request defined "distance".
    ASSERT_EQ(adi_opid(cb(), "Distance", &opid), E_DB_OK);
    EXPECT_EQ(opid, DISTANCE);
    ADI_OP_INFO info{};
    ASSERT_EQ(adi_op_info(cb(), DISTANCE, &info), E_DB_OK);
    // None of these but the kind were given in the definition; they are the values an added
    // operator receives.
    EXPECT_EQ(info.adi_use, ADI_PREFIX);
    EXPECT_EQ(info.adi_opqlangs, ADI_DRAL_MASK | ADI_SQL_MASK);
    EXPECT_EQ(info.adi_opsystems, 1);
    EXPECT_EQ(info.adi_optype, ADI_NORM_FUNC);
    ADI_FI_TAB tab{};
    ASSERT_EQ(adi_fitab(cb(), DISTANCE, &tab), E_DB_OK);
    EXPECT_EQ(tab.adi_lntab, 2);

    const ADI_FI_ENTRY *two = instance_entry(8192);
    const ADI_FI_ENTRY *one = instance_entry(8193);
    ASSERT_NE(two, nullptr);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(two->adi_numargs, 2);
    EXPECT_EQ(two->adi_dtresult, DB_FLT_TYPE);
    EXPECT_EQ(one->adi_dt[0], POINT);
    ADI_ROUTINE routine{};
    ASSERT_EQ(adi_function(cb(), two, &routine), E_DB_OK);
    EXPECT_EQ(routine.dv3, user_dv3);
    // Each id sits just outside a filled range: 971 follows the last built-in one, 8191 precedes
    // the first band, 8194 follows the last instance added, and 16384 would open the second band,
    // which is still empty.
    for (int16_t missing : {971, 8191, 8194, 16384}) {
        const ADI_FI_ENTRY *fi = nullptr;
        EXPECT_EQ(adi_fidesc(cb(), missing, &fi), E_DB_ERROR) << missing;
        EXPECT_EQ(code(), E_AD2010_BAD_FI_ID) << missing;
    }

    int16_t fiid = 0;
    // One argument is nullable and one is not; resolution ignores the sign and finds the instance
    // for two points.
    EXPECT_EQ(resolve(DISTANCE, 2, POINT, -POINT, &fiid), E_DB_OK);
    EXPECT_EQ(fiid, 8192);
    EXPECT_EQ(resolve(DISTANCE, 1, POINT, 0, &fiid), E_DB_OK);
    EXPECT_EQ(fiid, 8193);
    // Nothing coerces an integer to a point, so the one-argument instance is out of reach and the
    // search finds no candidate.
    EXPECT_EQ(resolve(DISTANCE, 1, DB_INT_TYPE, 0, &fiid), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD2062_NO_FUNC_FOUND);

    // Rule 999: the instance's own length routine decides, status and all.
    DB_DATA_VALUE result{nullptr, 0, DB_FLT_TYPE, 0};
    EXPECT_EQ(adi_0calclen(cb(), &one->adi_lenspec, &a.dv, nullptr, &result), E_DB_WARN);
    EXPECT_EQ(result.db_length, 42);

    expect_builtins_as_before();
}

// Adds a second request to an already augmented facility and checks that ids of the built-in range
// and both bands resolve side by side, and that coercions into the new types take part in
// resolution.
TEST_F(Augmentation, SecondBandOnTopOfTheFirst)
{
    int32_t error = -1;
    Request first;
    ASSERT_EQ(augment(first, &error), E_DB_OK) << std::hex << error;

    constexpr DB_DT_ID LEFT = 16384, RIGHT = 16385;
    constexpr int16_t PICK = 16384;
    Request second;
    // The constructor marks a request as first band; 0 selects the second, whose ids start at
    // 16384.
    second.head.add_type = 0;
    second.dts[0] = datatype("left", LEFT, AD_NO_KEYS | AD_NO_HISTOGRAM);
    second.dts[1] = datatype("right side", RIGHT, AD_NO_KEYS | AD_NO_HISTOGRAM);
    second.ops[0] = operation("pick", PICK);
    second.fis[0] = instance(16384, ADI_NORM_FUNC, PICK, DB_INT_TYPE, LEFT);
    second.fis[1] = instance(16385, ADI_NORM_FUNC, PICK, DB_INT_TYPE, RIGHT);
    // The coercions come after the normal functions because instances must be grouped by kind in
    // table order. A coercion placed first is refused with E_AD8009_FI_ORDER. They belong to no
    // operator, hence ADI_NOOP.
    second.fis[2] = instance(16386, ADI_COERCION, ADI_NOOP, LEFT, DB_INT_TYPE);
    second.fis[3] = instance(16387, ADI_COERCION, ADI_NOOP, RIGHT, DB_INT_TYPE);
    second.counts(2, 1, 4);
    ASSERT_EQ(augment(second, &error), E_DB_OK) << std::hex << error;
    ASSERT_EQ(Adf_globs, newest());

    // Ids of both bands are found; the second band follows the first in the
    // lookup table.
    EXPECT_EQ(newest()->adf_band2_base, 970 + 2);
    // The highest built-in position is 970, the first band adds 2 and the second 4, which makes
    // 976. The table has two entries more than its highest position, as at start-up, so 978 in
    // all.
    EXPECT_EQ(newest()->adf_fil_size / static_cast<int32_t>(sizeof(ADI_FI_LKUP_ENTRY)),
              970 + 2 + 4 + 2);
    for (int16_t id : {8192, 8193, 16384, 16385, 16386, 16387})
        EXPECT_NE(instance_entry(id), nullptr) << id;
    // The first unused id of either band is still refused; in particular 8194 must not run on into
    // the second band's entries, which directly follow in the table.
    EXPECT_EQ(instance_entry(16388), nullptr);
    EXPECT_EQ(instance_entry(8194), nullptr);
    DB_DT_ID type = 0;
    ASSERT_EQ(adi_tyid(cb(), "right side", &type), E_DB_OK);
    EXPECT_EQ(type, RIGHT);
    // The second band's types get indexes from 256 on, after the first band's, which begin at 128.
    EXPECT_EQ(adf::dt_index(LEFT), 256);
    EXPECT_EQ(newest()->adf_dt_ptrs[256]->adi_dtid, LEFT);
    ASSERT_EQ(adi_tyid(cb(), "point", &type), E_DB_OK);

    // Integers coerce into both new types: picking for an integer is
    // ambiguous, picking for either type is not.
    int16_t fiid = 0;
    ASSERT_EQ(adi_ficoerce(cb(), DB_INT_TYPE, LEFT, &fiid), E_DB_OK);
    EXPECT_EQ(fiid, 16386);
    ADI_DT_BITMASK vector{};
    ASSERT_EQ(adi_tycoerce(cb(), DB_INT_TYPE, &vector), E_DB_OK);
    // The vector of the integer type must have gained a bit for each new target, at indexes 256
    // and 257.
    EXPECT_TRUE(zr_bit(vector, 256));
    EXPECT_TRUE(zr_bit(vector, 257));
    // An integer can become a "left" or a "right side" through one coercion each, so neither
    // instance of "pick" is the better match and the call is refused as ambiguous.
    EXPECT_EQ(resolve(PICK, 1, DB_INT_TYPE, 0, &fiid), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD2063_FUNC_AMBIGUOUS);
    EXPECT_EQ(resolve(PICK, 1, RIGHT, 0, &fiid), E_DB_OK);
    EXPECT_EQ(fiid, 16385);

    expect_builtins_as_before();
}

// Adds an equality and an inequality for "point" to operators that already exist, and checks that
// they are chosen for points while integers keep their built-in comparison.
TEST_F(Augmentation, ComparisonsOfANewTypeJoinTheBuiltInOperatorsInPairs)
{
    Request request;
    // The ids may come in any order as long as the kinds do not: 8194 and 8195 stand before 8192
    // because comparisons precede normal functions.
    request.fis[0] = instance(8194, ADI_COMPARISON, ADI_NE_OP, DB_BOO_TYPE, POINT, POINT);
    request.fis[1] = instance(8195, ADI_COMPARISON, ADI_EQ_OP, DB_BOO_TYPE, POINT, POINT);
    // The two comparisons must name each other as complements; a comparison with none, or with one
    // that does not point back, is refused with E_AD800F_BAD_COMPLEMENT.
    request.fis[0].fid_cmplmnt = 8195;
    request.fis[1].fid_cmplmnt = 8194;
    request.fis[2] = instance(8192, ADI_NORM_FUNC, DISTANCE, DB_FLT_TYPE, POINT, POINT);
    request.counts(1, 1, 3);
    // Taken before the augmentation, as the reference for the count of equality instances, which
    // must grow by exactly one.
    ADI_FI_TAB before{};
    ASSERT_EQ(adi_fitab(cb(), ADI_EQ_OP, &before), E_DB_OK);
    int32_t error = -1;
    ASSERT_EQ(augment(request, &error), E_DB_OK) << std::hex << error;

    ADI_FI_TAB tab{};
    ASSERT_EQ(adi_fitab(cb(), ADI_EQ_OP, &tab), E_DB_OK);
    EXPECT_EQ(tab.adi_lntab, before.adi_lntab + 1);
    int16_t fiid = 0;
    ASSERT_EQ(resolve(ADI_EQ_OP, 2, POINT, -POINT, &fiid), E_DB_OK);
    EXPECT_EQ(fiid, 8195);
    const ADI_FI_ENTRY *equal = instance_entry(8195);
    const ADI_FI_ENTRY *unequal = instance_entry(8194);
    ASSERT_NE(equal, nullptr);
    ASSERT_NE(unequal, nullptr);
    EXPECT_EQ(equal->adi_cmplmnt, 8194);
    EXPECT_EQ(unequal->adi_cmplmnt, 8195);
    EXPECT_EQ(unequal->adi_fiopid, ADI_NE_OP);
    // With integers on both sides the new instance must not be picked, although it now belongs to
    // the same operator.
    ASSERT_EQ(resolve(ADI_EQ_OP, 2, DB_INT_TYPE, DB_INT_TYPE, &fiid), E_DB_OK);
    EXPECT_NE(fiid, 8195);
}

// The same capitalised name is refused with E_AD8014_BAD_DT_NAME under the normal object type.
// Under the unchecked type it is accepted, and the type is found by that spelling.
TEST_F(Augmentation, UncheckedDefinitionKeepsItsName)
{
    Request request;
    request.dts[0].dtd_object_type = ADD_DT_UNCHECKED;
    std::strcpy(request.dts[0].dtd_name, "Point");
    int32_t error = -1;
    ASSERT_EQ(augment(request, &error), E_DB_OK) << std::hex << error;
    DB_DT_ID type = 0;
    EXPECT_EQ(adi_tyid(cb(), "Point", &type), E_DB_OK);
    EXPECT_EQ(type, POINT);
}

// Adds a type with the operators an R-tree needs and checks the description that adi_dt_rtree puts
// together from them. The parts are found through the operator names and argument types, so these
// definitions have to fit together.
TEST_F(Augmentation, RtreeSupportOfAnAugmentedType)
{
    // "pt" values have neighbourhoods of type "box", keyed by "hilbert".
    constexpr DB_DT_ID PT = 8192, BOX = 8193;
    constexpr int16_t NBR = 8192, HILBERT = 8193, OVERLAPS = 8194, INSIDE = 8195;
    Request spatial;
    spatial.dts[0] = datatype("pt", PT, AD_NO_KEYS | AD_NO_HISTOGRAM);
    spatial.dts[1] = datatype("box", BOX, AD_NO_KEYS | AD_NO_HISTOGRAM);
    // Four operators and five instances exceed the arrays inside Request, so the head is pointed
    // at local arrays below. They have to outlive the calls that use the request.
    ADD_FO_DFN ops[] = {operation("nbr", NBR), operation("hilbert", HILBERT),
                        operation("overlaps", OVERLAPS), operation("inside", INSIDE)};
    ADD_FI_DFN fis[] = {
        instance(8192, ADI_NORM_FUNC, NBR, BOX, PT, PT),
        instance(8193, ADI_NORM_FUNC, NBR, BOX, BOX, BOX),
        instance(8194, ADI_NORM_FUNC, HILBERT, DB_BYTE_TYPE, BOX),
        instance(8195, ADI_NORM_FUNC, OVERLAPS, DB_INT_TYPE, BOX, BOX),
        instance(8196, ADI_NORM_FUNC, INSIDE, DB_INT_TYPE, BOX, BOX),
    };
    // Overrides the 8 bytes from instance(). The result length of "hilbert" is the key length in
    // the description, and its third, 1, is checked as well.
    fis[2].fid_rlength = 3;
    spatial.head.add_fo_dfn = ops;
    spatial.head.add_fi_dfn = fis;
    spatial.counts(2, 4, 5);
    int32_t error = -1;
    ASSERT_EQ(augment(spatial, &error), E_DB_OK) << std::hex << error;

    ADI_RTREE_DESC desc{};
    ASSERT_EQ(adi_dt_rtree(cb(), PT, &desc), E_DB_OK) << std::hex << code();
    EXPECT_EQ(desc.adi_dtid, PT);
    EXPECT_EQ(desc.adi_range_dtid, BOX);
    EXPECT_EQ(desc.adi_nbr_dtid, PT);
    EXPECT_EQ(desc.adi_nbr_fiid, 8192);
    EXPECT_EQ(desc.adi_key_fiid, 8194);
    EXPECT_EQ(desc.adi_keylen, 3);
    EXPECT_EQ(desc.adi_keylen_third, 1);
    // A third of the key per 16 bytes of a "pt".
    EXPECT_EQ(desc.adi_range_form, 'F');
    EXPECT_EQ(desc.adi_nbr.dv3, user_dv3);
    EXPECT_EQ(desc.adi_key.dv2, user_dv2);
    EXPECT_EQ(desc.adi_overlaps.dv3, user_dv3);
    EXPECT_EQ(desc.adi_inside.dv3, user_dv3);
    EXPECT_EQ(desc.adi_range_nbr.dv3, user_dv3);
    // No operator "perimeter" exists yet. Its absence does not make the description fail; the
    // routine is simply null.
    EXPECT_EQ(desc.adi_perimeter.dv2, nullptr);

    // The perimeter, when there is one, is resolved on the range type.
    Request perimeter;
    // A request without datatypes: the count 0 leaves out the "point" that the constructor
    // prepared, and the new instance refers to "box" from the block augmented before.
    perimeter.head.add_type = 0;
    perimeter.ops[0] = operation("perimeter", 16384);
    perimeter.fis[0] = instance(16384, ADI_NORM_FUNC, 16384, DB_FLT_TYPE, BOX);
    perimeter.counts(0, 1, 1);
    ASSERT_EQ(augment(perimeter, &error), E_DB_OK) << std::hex << error;
    // The same question is asked again, now answered from the new block, where the perimeter is
    // found for the range type "box" and not for "pt".
    ASSERT_EQ(adi_dt_rtree(cb(), PT, &desc), E_DB_OK) << std::hex << code();
    EXPECT_EQ(desc.adi_perimeter.dv2, user_dv2);
}

// One refusal: a valid default request is spoiled in one respect and must fail with this code and,
// when traced, this exact text. An empty text means that the refusal prints nothing.
struct BadRequest {
    const char *what;
    std::function<void(Request &)> spoil;
    int32_t code;
    std::string trace;   // printed with the trace bit set
};

// Runs a table of spoiled requests and checks, for each, the code, the trace text and that the
// facility goes on working as if nothing had been tried.
TEST_F(Augmentation, BadRequestsLeaveThePreviousBlockCurrent)
{
    const BadRequest cases[] = {
        {"operators without definitions", [](Request &r) { r.head.add_fo_dfn = nullptr; },
         E_AD8000_OP_COUNT_NO_DEFS, "Ad0_opinit:  1. operations requested, no def'ns found\n"},
        {"operator object type", [](Request &r) { r.ops[0].fod_object_type = 0x213; },
         E_AD8001_BAD_OBJECT_TYPE,
         "Ad0_opinit: Invalid fod_object_type (531./213) for operator addition 0. (zero based)\n"},
        {"instance object type", [](Request &r) { r.fis[1].fid_object_type = 0x210; },
         E_AD8001_BAD_OBJECT_TYPE,
         "Ad0_fiinit: Invalid fid_object_type (528./210) for function instance number 1. (zero "
         "based)\n"},
        {"datatype object type", [](Request &r) { r.dts[0].dtd_object_type = 0x212; },
         E_AD8001_BAD_OBJECT_TYPE,
         "Ad0_dtinit: Invalid dtd_object_type (530./212) for datatype number 0. (zero based)\n"},
        {"operator id below the band", [](Request &r) { r.ops[0].fod_id = 8191; },
         E_AD8002_BAD_OPID,
         "Ad0_opinit:  Invalid operator id (8191./1fff) for operator addition 0.\n"},
        {"operator kind", [](Request &r) { r.ops[0].fod_type = ADI_AGG_FUNC; }, E_AD8003_BAD_OPTYPE,
         "Ad0_opinit:  Invalid operator type (3./3) for operator addition 0.\n"},
        {"operator count", [](Request &r) { r.counts(1, -1, 2); }, E_AD8004_OP_COUNT,
         "Ad0_opinit: Number added (0.) is not equal to number \trequested (-1.)\n"},
        {"datatypes without definitions", [](Request &r) { r.head.add_dt_dfn = nullptr; },
         E_AD8005_DT_COUNT_NO_DEFS, "Ad0_dtinit: No datatype definitions specified\n"},
        {"datatype id beyond the band", [](Request &r) { r.dts[0].dtd_id = 8320; },
         E_AD8006_BAD_DT, ""},
        {"datatype id twice",
         [](Request &r) {
             // A full copy under another name, so that the repeated id is the one thing wrong with
             // the second definition.
             r.dts[1] = r.dts[0];
             std::strcpy(r.dts[1].dtd_name, "other");
             r.counts(2, 1, 2);
         },
         E_AD8006_BAD_DT, ""},
        {"an attribute not allowed", [](Request &r) { r.dts[0].dtd_attributes |= AD_VISIBLE; },
         E_AD8006_BAD_DT, ""},
        {"no compare but keys",
         [](Request &r) { r.dts[0].dtd_attributes = AD_NO_COMPARE | AD_NO_HISTOGRAM; },
         E_AD8006_BAD_DT, ""},
        {"peripheral with keys",
         [](Request &r) {
             // AD_NO_KEYS is left out on purpose: the other attributes and the underlying type are
             // the same as in the case of the missing transform below, which passes this check.
             r.dts[0].dtd_attributes = AD_PERIPHERAL | AD_NO_COMPARE | AD_NO_HISTOGRAM;
             r.dts[0].dtd_underlying_id = DB_VCH_TYPE;
         },
         E_AD8006_BAD_DT, ""},
        {"peripheral over a long type",
         [](Request &r) {
             r.dts[0].dtd_attributes = AD_PERIPHERAL | AD_NO_KEYS | AD_NO_COMPARE | AD_NO_HISTOGRAM;
             // The attributes are acceptable here; the refusal comes from the underlying type,
             // which is a long type itself.
             r.dts[0].dtd_underlying_id = DB_LVCH_TYPE;
         },
         E_AD8006_BAD_DT, ""},
        {"a required routine missing", [](Request &r) { r.dts[0].dtd_func[ADI_SLOT_TMCVT] = {}; },
         E_AD8007_DT_ROUTINE,
         "One of the required function addresses is invalid\n"
         "             for datatype number 0. (zero based)\n"},
        {"a long type's transform missing",
         [](Request &r) {
             r.dts[0].dtd_attributes = AD_PERIPHERAL | AD_NO_KEYS | AD_NO_COMPARE | AD_NO_HISTOGRAM;
             // With a plain underlying type the definition passes the attribute checks, so the
             // refusal comes from the emptied transform slot, which a peripheral type needs.
             r.dts[0].dtd_underlying_id = DB_VCH_TYPE;
             r.dts[0].dtd_func[ADI_SLOT_XFORM] = {};
         },
         E_AD8007_DT_ROUTINE,
         "One of the required function addresses is invalid\n"
         "             for datatype number 0. (zero based)\n"},
        {"datatype count", [](Request &r) { r.counts(-1, 1, 2); }, E_AD8008_DT_COUNT,
         "Ad0_dtinit: Number of datatypes(0.) added != number requested (-1.)\n"},
        {"instances out of order",
         [](Request &r) { r.fis[0] = instance(8192, ADI_COERCION, ADI_NOOP, DB_FLT_TYPE, POINT); },
         E_AD8009_FI_ORDER, "Ad0_fiinit:  Function instances out of order\n"},
        {"instances without definitions", [](Request &r) { r.head.add_fi_dfn = nullptr; },
         E_AD800A_FI_COUNT, ""},
        {"instance count", [](Request &r) { r.counts(2, 1, -1); }, E_AD800A_FI_COUNT, ""},
        {"length rule", [](Request &r) { r.fis[0].fid_rltype = 5; }, E_AD800B_BAD_LENGTH_RULE,
         "Ad0_fiinit: Invalid fid_rltype (5./5) found for function instance number 0. (zero "
         "based)\n"},
        {"instance id below the band", [](Request &r) { r.fis[0].fid_id = 8191; },
         E_AD800C_BAD_FI_ID, ""},
        {"complement outside the band", [](Request &r) { r.fis[0].fid_cmplmnt = 5; },
         E_AD800C_BAD_FI_ID, ""},
        {"instance kind", [](Request &r) { r.fis[0].fid_optype = ADI_AGG_FUNC; },
         E_AD800D_BAD_FI_KIND,
         "Ad0_fiinit: Invalid fid_optype (3./3) for function instance number 0.\n"},
        {"too many arguments", [](Request &r) { r.fis[1].fid_numargs = 3; },
         E_AD800E_BAD_ARG_COUNT, ""},
        {"one argument to an infix operator",
         [](Request &r) { r.fis[0] = instance(8194, ADI_OPERATOR, ADI_ADD_OP, POINT, POINT); },
         E_AD800E_BAD_ARG_COUNT, ""},
        {"comparison without complement",
         [](Request &r) {
             // instance() leaves the complement at -1, which other kinds may have but a comparison
             // may not.
             r.fis[0] = instance(8194, ADI_COMPARISON, ADI_EQ_OP, DB_BOO_TYPE, POINT, POINT);
         },
         E_AD800F_BAD_COMPLEMENT, ""},
        {"complement that does not name it back",
         [](Request &r) {
             r.fis[0] = instance(8194, ADI_COMPARISON, ADI_EQ_OP, DB_BOO_TYPE, POINT, POINT);
             // 8192 is inside the band, so the range check lets it pass. The pairing then fails,
             // because this request no longer contains an instance 8192: the element that had it
             // was overwritten.
             r.fis[0].fid_cmplmnt = 8192;
         },
         E_AD800F_BAD_COMPLEMENT, ""},
        {"an argument without a type", [](Request &r) { r.fis[0].fid_args[1] = DB_NODT; },
         E_AD8010_ARG_MISSING, ""},
        {"instance id twice", [](Request &r) { r.fis[1].fid_id = 8192; }, E_AD8011_DUPLICATE_FI,
         "Ad0_fiinit: Duplicate function instance definition found\n"
         "             for fid_id (8192./2000), instance number 1.\n"},
        {"instance without routine", [](Request &r) { r.fis[1].fid_routine = {}; },
         E_AD8013_FI_ROUTINE, "Ad0_fiinit:  No fid_routine for instance number 1.\n"},
        {"datatype name in capitals", [](Request &r) { std::strcpy(r.dts[0].dtd_name, "Point"); },
         E_AD8014_BAD_DT_NAME,
         "Ad0_dtinit: Invalid name <Point> for datatype number 0. (zero based)\n"},
        {"datatype name with two blanks",
         [](Request &r) { std::strcpy(r.dts[0].dtd_name, "big flat point"); },
         E_AD8014_BAD_DT_NAME,
         "Ad0_dtinit: Invalid name <big flat point> for datatype number 0. (zero based)\n"},
        {"operator name", [](Request &r) { std::strcpy(r.ops[0].fod_name, "9lives"); },
         E_AD8015_BAD_OP_NAME,
         "Ad0_opinit: Invalid name <9lives> for operator addition 0. (zero based)\n"},
        {"operator name with a blank",
         [](Request &r) { std::strcpy(r.ops[0].fod_name, "far off"); },
         E_AD8015_BAD_OP_NAME,
         "Ad0_opinit: Invalid name <far off> for operator addition 0. (zero based)\n"},
        {"operator id twice",
         [](Request &r) {
             // The second operator has a name of its own and an acceptable kind, so the shared id
             // is what gets it refused.
             r.ops[1] = operation("angle", DISTANCE);
             r.counts(1, 2, 2);
         },
         E_AD8016_DUPLICATE_OP, ""},
        {"unknown result type", [](Request &r) { r.fis[0].fid_result = 8200; },
         E_AD8017_BAD_RESULT_DT, ""},
        {"coercion into any",
         [](Request &r) {
             // Added as a third instance behind the two normal functions, which keeps the order of
             // kinds right and lets the check of the result type be reached.
             r.fis[2] = instance(8194, ADI_COERCION, ADI_NOOP, DB_ALL_TYPE, POINT);
             r.counts(1, 1, 3);
         },
         E_AD8017_BAD_RESULT_DT, ""},
        {"unknown argument type", [](Request &r) { r.fis[1].fid_args[0] = 8201; },
         E_AD8018_BAD_ARG_DT, ""},
        {"kind not the operator's", [](Request &r) { r.fis[1].fid_optype = ADI_PRED_FUNC; },
         E_AD8019_KIND_MISMATCH, ""},
        {"coercion with an operator",
         [](Request &r) {
             // A coercion is applied by resolution and not called by name, so it has to carry
             // ADI_NOOP; naming "distance" is a mismatch of kinds.
             r.fis[2] = instance(8194, ADI_COERCION, DISTANCE, DB_FLT_TYPE, POINT);
             r.counts(1, 1, 3);
         },
         E_AD8019_KIND_MISMATCH, ""},
    };
    // Stays the reference for the whole loop, since no case may replace the current block.
    ADF_GLOBS *const previous = Adf_globs;
    for (const BadRequest &c : cases) {
        // Tracing must change what is printed and nothing else, so each case runs both ways with
        // the same code expected.
        for (const bool tracing : {true, false}) {
            Request request;
            c.spoil(request);
            int32_t error = -1;
            // Sizing accepts even the spoiled requests, because their counts still add up; the
            // definitions are judged when the block is built.
            const int32_t size = adg_sz_augment(request.get(), &error);
            ASSERT_GT(size, 0) << c.what << ": 0x" << std::hex << error;
            ServerBlock bigger(size);
            // Set after sizing, whose own trace line would otherwise be printed as well, outside
            // the captured text.
            request.head.add_trace = tracing ? ADD_TRACE : 0;
            testing::internal::CaptureStdout();
            const DB_STATUS status = adg_augment(request.get(), size, bigger.get(), &error);
            const std::string printed = testing::internal::GetCapturedStdout();
            EXPECT_EQ(status, E_DB_ERROR) << c.what;
            EXPECT_EQ(error, c.code) << c.what << ": 0x" << std::hex << error;
            EXPECT_EQ(printed, tracing ? c.trace : "") << c.what;
            // Fatal on failure, because the lookups that follow go through Adf_globs and the new
            // block is freed at the end of this pass.
            ASSERT_EQ(Adf_globs, previous) << c.what;
            DB_DT_ID type = 0;
            // The refused type must not be visible, and a built-in name must still be found: the
            // old block is both current and undamaged.
            EXPECT_EQ(adi_tyid(cb(), "point", &type), E_DB_ERROR) << c.what;
            EXPECT_EQ(adi_tyid(cb(), "integer", &type), E_DB_OK) << c.what;
        }
    }
}

// Covers refusals that concern the call itself: absent arguments, a total that does not add up, a
// block that is too small and a block already in use.
TEST_F(Augmentation, RequestsAndBlocksThatCannotServe)
{
    int32_t error = -1;
    EXPECT_EQ(adg_sz_augment(nullptr, &error), -1);
    EXPECT_EQ(error, E_AD9000_BAD_REQUEST);

    Request request;
    // The default counts add up to 4, so a total of 5 contradicts them.
    request.head.add_count = 5;
    error = -1;
    EXPECT_EQ(adg_sz_augment(request.get(), &error), -1);
    EXPECT_EQ(error, E_AD9000_BAD_REQUEST);

    Request good;
    const int32_t size = adg_sz_augment(good.get(), &error);
    ASSERT_GT(size, 0);
    ServerBlock bigger(size);
    ADF_GLOBS *const previous = Adf_globs;
    EXPECT_EQ(adg_augment(nullptr, size, bigger.get(), &error), E_DB_ERROR);
    EXPECT_EQ(error, E_AD9000_BAD_REQUEST);
    EXPECT_EQ(adg_augment(good.get(), size, nullptr, &error), E_DB_ERROR);
    EXPECT_EQ(error, E_AD9000_BAD_REQUEST);
    // The request with the wrong total is refused by the build as well, not just by sizing.
    EXPECT_EQ(adg_augment(request.get(), size, bigger.get(), &error), E_DB_ERROR);
    EXPECT_EQ(error, E_AD9000_BAD_REQUEST);
    // The limit is exact: one byte less than the sized length is already too small, although the
    // memory behind it is large enough.
    EXPECT_EQ(adg_augment(good.get(), size - 1, bigger.get(), &error), E_DB_ERROR);
    EXPECT_EQ(error, E_AD9002_BLOCK_TOO_SMALL);
    // The current block cannot be rebuilt over itself.
    EXPECT_EQ(adg_augment(good.get(), size, previous, &error), E_DB_ERROR);
    EXPECT_EQ(error, E_AD9000_BAD_REQUEST);
    // A larger request than the block was sized for does not fit it.
    good.fis[2] = instance(8194, ADI_NORM_FUNC, DISTANCE, DB_FLT_TYPE, DB_INT_TYPE);
    // The id is far from its neighbours on purpose. The lookup is addressed by id, so the band now
    // reaches from 8192 to 8300, 109 places where the sized request needed 2.
    good.fis[3] = instance(8300, ADI_NORM_FUNC, DISTANCE, DB_FLT_TYPE, DB_FLT_TYPE);
    good.counts(1, 1, 4);
    // The size is still the one computed before the instances were added, so the build has to work
    // out the need again and not rely on the earlier sizing.
    EXPECT_EQ(adg_augment(good.get(), size, bigger.get(), &error), E_DB_ERROR);
    EXPECT_EQ(error, E_AD9002_BLOCK_TOO_SMALL);
    EXPECT_EQ(Adf_globs, previous);
}

// Sizing needs a started facility; building needs a sized request. Both are
// states of the process, so each runs in a process of its own.
TEST(AugmentationOrder, SizingBeforeStartUpIsRefused)
{
    // This style runs the statement in a newly executed process, so no test that ran earlier can
    // have started the facility there. The exit code carries the verdict back: 0 when both the
    // size and the error are as expected.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Request request;
            int32_t error = 0;
            const int32_t size = adg_sz_augment(request.get(), &error);
            std::exit(size == -1 && error == E_AD9001_NOT_SIZED ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(AugmentationOrder, BuildingBeforeSizingIsRefused)
{
    // The child process starts the facility itself but never sizes a request. It exits with 2 when
    // the start fails, to tell that from a wrong answer, which gives 1. The block is four times
    // the start-up size, so a lack of room is not what gets the build refused.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ServerBlock block;
            if (block.start() != E_DB_OK)
                std::exit(2);
            Request request;
            ServerBlock bigger(4 * adg_srv_size());
            int32_t error = 0;
            const DB_STATUS status =
                adg_augment(request.get(), bigger.size(), bigger.get(), &error);
            std::exit(status == E_DB_ERROR && error == E_AD9001_NOT_SIZED &&
                              Adf_globs == block.get()
                          ? 0
                          : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
