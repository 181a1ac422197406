// Start-up of the facility in a caller's server block: its size and layout,
// the request list, the indexed datatype table, the sorted coercion list, the
// buffers and factors; and shut-down, the server callbacks and
// adg_vlup_setnull.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "adf.h"
#include "adf_errors.h"
#include "adf_tables.h"
#include "tests/facility_fixture.h"
#include "tests/session_fixture.h"
#include "value_access.h"
#include <portlayer/bt.h>

namespace {

// Rounds up to a multiple of 8 through integer division: 13 gives 20 / 8 = 2, so 16, while 1008
// stays 1008.
constexpr std::size_t round8(std::size_t n) { return (n + 7) / 8 * 8; }

// Start-up needs a non-null routine in the entry; these tests compare or store its address, so it
// has nothing to answer.
DB_STATUS answer_nothing(ADF_DBMSINFO *, DB_DATA_VALUE *, DB_DATA_VALUE *, int32_t *) { return 0; }

// A request list of one entry, as the front end builds it.
struct OneRequest {
    ADF_DBMSINFO_LIST list{};

    explicit OneRequest(const char *name)
    {
        // The list type has room for one entry, so its own size is the whole length.
        list.dbi_length = sizeof list;
        list.dbi_type = ADF_DBMSINFO_LIST_TYPE;
        list.dbi_ascii_id = ADF_DBMSINFO_LIST_ID;
        list.dbi_num_entries = 1;
        ADF_DBMSINFO &e = entry();
        e.dbi_func = answer_nothing;
        // strncpy fills the rest of the field with zeros, which gives a shorter name its
        // terminator.
        std::strncpy(e.dbi_reqname, name, sizeof e.dbi_reqname);
        e.dbi_reqcode = 1;
        e.dbi_lenspec_rule = ADI_FIXED;
        e.dbi_length = 4;
        e.dbi_dtr = DB_INT_TYPE;
    }
    ADF_DBMSINFO &entry() { return list.dbi_entries[0]; }
    // Reads up to the NUL, so it suits names shorter than the field. The test that fills the whole
    // field builds its string with an explicit length.
    std::string name() const { return std::string(list.dbi_entries[0].dbi_reqname); }
};

// An aligned, non-null address where no block lives. It is compared and not dereferenced; finding
// it unchanged in Adf_globs shows that a failed start-up left the current block alone.
ADF_GLOBS *const kSentinel = reinterpret_cast<ADF_GLOBS *>(alignof(ADF_GLOBS) * 4);

TEST(ServerBlockSize, IsTheSumOfItsSections)
{
    // 865 - 697 is 168 entries of 6 bytes: 167 coercions and the end entry. That makes 1008 bytes,
    // already a multiple of 8.
    const std::size_t coercion_area = round8(6 * (865 - 697));
    // Each section is rounded up on its own, so that the next one starts on a multiple of 8. The
    // coercion area is counted twice.
    const std::size_t expected = round8(sizeof(ADF_GLOBS)) + round8(sizeof(ADF_FEXI_TABLE)) +
                                 round8(static_cast<std::size_t>(Adi_dts_size)) +
                                 round8(384 * sizeof(void *)) + 2 * coercion_area;
    EXPECT_EQ(coercion_area, 1008u);
    EXPECT_EQ(static_cast<std::size_t>(adg_srv_size()), expected);
    EXPECT_EQ(adg_srv_size(), adg_srv_size());
}

TEST(Startup, RefusesABlockTooSmallOrMissing)
{
    // One byte short of the required size, the nearest length that must fail.
    ServerBlock block(adg_srv_size() - 1);
    Adf_globs = kSentinel;
    EXPECT_EQ(block.start(), E_DB_SEVERE);
    EXPECT_EQ(Adf_globs, kSentinel);
    EXPECT_EQ(adg_startup(nullptr, adg_srv_size(), nullptr), E_DB_SEVERE);
    EXPECT_EQ(Adf_globs, kSentinel);
}

TEST(Startup, LaysOutTheBlockAndRecordsTheTables)
{
    ServerBlock block;
    ASSERT_EQ(block.start(), E_DB_OK);
    const ADF_GLOBS &g = *block.get();
    EXPECT_EQ(Adf_globs, block.get());
    EXPECT_EQ(g.adf_next, nullptr);
    EXPECT_EQ(g.adf_prev, nullptr);
    EXPECT_EQ(g.adf_length, block.size());
    EXPECT_EQ(g.adf_type, ADF_SRV_TYPE);
    EXPECT_EQ(g.adf_ascii_id, ADF_SRV_ASCII_ID);
    EXPECT_EQ(g.adf_started, 1);

    // Every section lies inside the block and starts on a pointer boundary.
    const auto *begin = reinterpret_cast<const char *>(block.get());
    // The sections carved out of the block behind its header; each must be aligned, as they hold
    // pointers or are followed by sections that do.
    const void *sections[] = {g.adf_fexi, g.adf_dt_table, g.adf_dt_ptrs, g.adf_coerc_list};
    for (const void *s : sections) {
        const auto *p = static_cast<const char *>(s);
        EXPECT_GE(p, begin + sizeof(ADF_GLOBS));
        EXPECT_LT(p, begin + block.size());
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(void *), 0u);
    }
    // The + 1 takes in the end entry, which adf_coerc_count leaves out.
    EXPECT_LE(reinterpret_cast<const char *>(g.adf_coerc_list + g.adf_coerc_count + 1),
              begin + block.size());

    EXPECT_EQ(g.adf_dt_size, Adi_dts_size);
    EXPECT_EQ(g.adf_op_table, Adi_2RO_operations);
    EXPECT_EQ(g.adf_op_size, Adi_ops_size);
    EXPECT_EQ(g.adf_fi_table, Adi_fis);
    EXPECT_EQ(g.adf_fi_size, Adi_fis_size);
    EXPECT_EQ(g.adf_fil_table, Adi_fi_lkup);
    EXPECT_EQ(g.adf_fil_size, Adi_fil_size);
    EXPECT_EQ(g.adf_fi_count, 864);
    EXPECT_EQ(g.adf_hi_fi_id, 970);
    EXPECT_EQ(g.adf_hi_builtin_fi_id, 970);
    EXPECT_EQ(g.adf_band2_base, 970);
    const int32_t firsts[] = {g.adf_first_cmp,  g.adf_first_op,   g.adf_first_agg,
                              g.adf_first_norm, g.adf_first_pred, g.adf_first_copy,
                              g.adf_first_coerc};
    // Positions where the groups of the instance table begin, with -1 for a group that has none.
    // The coercions run from 697 to the table's end at 864, which gives 167.
    const int32_t expected_firsts[] = {0, 168, 239, 301, -1, 666, 697};
    EXPECT_TRUE(std::equal(std::begin(firsts), std::end(firsts), std::begin(expected_firsts)));
    for (const auto &slot : g.adf_fexi->adf_fexi)
        EXPECT_EQ(slot.adf_func, nullptr);
    EXPECT_EQ(g.adf_nreqs, 0);
    EXPECT_EQ(g.adf_reqs, nullptr);

    const ADF_TRACE_AREA &t = g.adf_trace;
    EXPECT_EQ(t.adf_nflags, 127);
    EXPECT_EQ(t.adf_nvflags, 0);
    EXPECT_EQ(t.adf_nvalues, 8);
    // The vectors point at arrays inside the block itself, so a block copied elsewhere would still
    // refer to the first one.
    EXPECT_EQ(t.adf_flagvec, t.adf_flags);
    EXPECT_EQ(t.adf_values, t.adf_value_slots);
    EXPECT_TRUE(std::all_of(std::begin(t.adf_flags), std::end(t.adf_flags),
                            [](uint32_t w) { return w == 0; }));
}

TEST(Startup, TakesOverTheServerFunctionRequests)
{
    OneRequest request("_BINTIM");
    ServerBlock block;
    ASSERT_EQ(block.start(&request.list), E_DB_OK);
    // The name is lower-cased in the caller's own entry, not in a copy.
    EXPECT_EQ(request.name(), "_bintim");
    const ADF_GLOBS &g = *block.get();
    EXPECT_EQ(g.adf_nreqs, 1);
    // The block keeps the caller's address, so the list has to outlive the block's use.
    EXPECT_EQ(g.adf_reqs, &request.entry());
    // The bit doubles with the position: function 0 has 1, function 5 has 32.
    const int32_t bits[] = {1, 2, 4, 8, 16, 32};
    for (int i = 0; i < ADF_NUM_SERVER_FUNCS; ++i) {
        EXPECT_EQ(g.adf_srv_funcs[i].adf_bit, bits[i]);
        // "_bintim" is function 0; the functions that no request names keep a null pointer.
        EXPECT_EQ(g.adf_srv_funcs[i].adf_request, i == 0 ? &request.entry() : nullptr);
    }
}

TEST(Startup, NamesAreComparedExactlyAfterLowerCasing)
{
    // A name filling its whole field has no terminator and matches nothing.
    OneRequest full("_CPU_MS");
    // Overwrites the name and its terminator alike. Lower-casing must then stop at the end of the
    // field, and the result is read back by length.
    std::memset(full.entry().dbi_reqname, 'X', sizeof full.entry().dbi_reqname);
    ServerBlock block;
    ASSERT_EQ(block.start(&full.list), E_DB_OK);
    EXPECT_EQ(std::string(full.entry().dbi_reqname, ADF_DBMSINFO_NAME), std::string(32, 'x'));
    OneRequest near("_cpu_msx");
    // The same block is started again, and the new list takes the place of the one before. One
    // extra letter is enough for function 1 not to match.
    ASSERT_EQ(block.start(&near.list), E_DB_OK);
    EXPECT_EQ(block->adf_srv_funcs[1].adf_request, nullptr);
    OneRequest exact("_Cpu_Ms");
    ASSERT_EQ(block.start(&exact.list), E_DB_OK);
    EXPECT_EQ(block->adf_srv_funcs[1].adf_request, &exact.entry());
}

TEST(Startup, IgnoresAListWithAnotherTypeOrTag)
{
    // Pass 0 spoils the list's type, pass 1 its tag; either one alone makes start-up ignore the
    // list.
    for (int broken = 0; broken < 2; ++broken) {
        OneRequest request("_BINTIM");
        if (broken == 0)
            request.list.dbi_type = 10102;
        else
            request.list.dbi_ascii_id = 0xADFDB2;
        ServerBlock block;
        // Start-up still succeeds, without requests. The name keeps its capitals, which shows that
        // the entries were not touched.
        ASSERT_EQ(block.start(&request.list), E_DB_OK);
        EXPECT_EQ(block->adf_nreqs, 0);
        EXPECT_EQ(block->adf_srv_funcs[0].adf_request, nullptr);
        EXPECT_EQ(request.name(), "_BINTIM");
    }
}

TEST(Startup, RefusesARequestItCannotServe)
{
    struct Case {
        const char *what;
        // Null marks the case that spoils the list's entry count instead of an entry.
        void (*spoil)(ADF_DBMSINFO &);
    };
    const Case cases[] = {
        {"inputs", [](ADF_DBMSINFO &e) { e.dbi_num_inputs = 1; }},
        {"rule 6", [](ADF_DBMSINFO &e) { e.dbi_lenspec_rule = 6; }},
        {"result date", [](ADF_DBMSINFO &e) { e.dbi_dtr = DB_DTE_TYPE; }},
        {"no routine", [](ADF_DBMSINFO &e) { e.dbi_func = nullptr; }},
        {"negative count", nullptr},
    };
    for (const Case &c : cases) {
        OneRequest request("_BINTIM");
        if (c.spoil != nullptr)
            c.spoil(request.entry());
        else
            request.list.dbi_num_entries = -1;
        ServerBlock block;
        Adf_globs = kSentinel;
        EXPECT_EQ(block.start(&request.list), E_DB_SEVERE) << c.what;
        EXPECT_EQ(Adf_globs, kSentinel) << c.what;
        // Still in capitals: a refused list is left as the caller built it.
        EXPECT_EQ(request.name(), "_BINTIM") << c.what;
    }
}

TEST(Startup, IndexesTheFirstEntryOfEachId)
{
    ServerBlock block;
    ASSERT_EQ(block.start(), E_DB_OK);
    ADI_DT_ENTRY **const ptrs = block->adf_dt_ptrs;
    struct Case {
        int index;
        const char *name;
    };
    // The index is the slot in the pointer array, not the position in the datatype table.
    const Case cases[] = {{20, "char"}, {31, "float"}, {30, "integer"}, {10, "decimal"},
                          {40, "kzrtsstr"}, {37, "text"}, {61, "short security_label"}};
    for (const Case &c : cases) {
        ASSERT_NE(ptrs[c.index], nullptr) << c.index;
        EXPECT_STREQ(ptrs[c.index]->adi_dtname, c.name);
        EXPECT_GE(ptrs[c.index], block->adf_dt_table);
        EXPECT_LT(ptrs[c.index], block->adf_dt_table + 37);
    }
    EXPECT_EQ(ptrs[10]->adi_dtstat_bits, 0x13);
    // Includes both ends of the array, 0 and 383.
    for (int empty : {0, 4, 39, 128, 383})
        EXPECT_EQ(ptrs[empty], nullptr) << empty;
    int indexed = 0;
    for (int i = 0; i < ADI_DT_INDEXES; ++i)
        indexed += ptrs[i] != nullptr;
    // The named cases would not notice a slot filled by mistake; the total does.
    EXPECT_EQ(indexed, 24);
}

TEST(Startup, BuildsTheSortedCoercionList)
{
    ServerBlock block;
    ASSERT_EQ(block.start(), E_DB_OK);
    const ADF_GLOBS &g = *block.get();
    ASSERT_EQ(g.adf_coerc_count, 167);
    // The span leaves out the end entry, which would break the sort check and has no instance to
    // look up.
    const std::span<const ADI_COERC_ENT> list(g.adf_coerc_list, 167);
    const ADI_COERC_ENT &end = g.adf_coerc_list[167];
    EXPECT_EQ(end.adi_from, 0);
    EXPECT_EQ(end.adi_into, 0);
    EXPECT_EQ(end.adi_fid, -1);
    EXPECT_EQ(list[0].adi_from, DB_DTE_TYPE);
    EXPECT_EQ(list[0].adi_into, DB_DTE_TYPE);
    EXPECT_EQ(list[0].adi_fid, 233);
    // Ordered by source type, then by target type. Entries with the same pair are allowed, as
    // there are two coercions from bit varying to bit varying.
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end(), [](const auto &a, const auto &b) {
        return a.adi_from != b.adi_from ? a.adi_from < b.adi_from : a.adi_into < b.adi_into;
    }));

    // Every entry is a coercion of the instance table, and each appears once.
    std::set<int> seen;
    for (const ADI_COERC_ENT &c : list) {
        // The lookup table is indexed by instance id, so each list entry can be compared with the
        // instance it was made from.
        const ADI_FI_ENTRY &fi = *Adi_fi_lkup[c.adi_fid].adi_fi;
        EXPECT_EQ(fi.adi_fitype, ADI_COERCION);
        EXPECT_EQ(fi.adi_dt[0], c.adi_from);
        EXPECT_EQ(fi.adi_dtresult, c.adi_into);
        // insert reports false for an id that is already in the set, so a coercion listed twice
        // fails here.
        EXPECT_TRUE(seen.insert(c.adi_fid).second);
    }

    // Each source type points at its run; each vector holds exactly its targets.
    for (int index = 1; index < ADI_DT_INDEXES; ++index) {
        const ADI_DT_ENTRY *dt = g.adf_dt_ptrs[index];
        if (dt == nullptr)
            continue;
        std::set<int> targets;
        const ADI_COERC_ENT *first = nullptr;
        for (const ADI_COERC_ENT &c : list)
            if (c.adi_from == dt->adi_dtid) {
                // The list is sorted by source, so the first match is the start of that type's
                // run. It stays null for a type without coercions, and the type's own pointer must
                // then be null too.
                if (first == nullptr)
                    first = &c;
                targets.insert(adf::dt_index(c.adi_into));
            }
        EXPECT_EQ(dt->adi_coerc_ents, first) << dt->adi_dtname;
        // Tests all the bits and not just the targets, so a bit set without a coercion fails as
        // surely as a missing one.
        for (int bit = 0; bit < ADI_DT_INDEXES; ++bit)
            EXPECT_EQ(zrBTtest(bit, dt->adi_dtcoerce) != 0, targets.count(bit) != 0)
                << dt->adi_dtname << " bit " << bit;
    }
    // A type with no coercions at all: no run to point at and an empty vector.
    const ADI_DT_ENTRY *boolean = g.adf_dt_ptrs[DB_BOO_TYPE];
    EXPECT_EQ(boolean->adi_coerc_ents, nullptr);
    EXPECT_EQ(zrBTcount(boolean->adi_dtcoerce, ADI_DT_INDEXES), 0);

    // The two bit varying to bit varying coercions keep their table order.
    std::vector<int> in_table, in_list;
    // Collects the ids in table order. Comparing the vectors unsorted makes the order part of the
    // test, so sorting the list must be stable for equal pairs.
    for (const ADI_FI_ENTRY &fi : std::span(Adi_fis, 864))
        if (fi.adi_fitype == ADI_COERCION && fi.adi_dt[0] == DB_VBIT_TYPE && fi.adi_dtresult == DB_VBIT_TYPE)
            in_table.push_back(fi.adi_finstid);
    for (const ADI_COERC_ENT &c : list)
        if (c.adi_from == DB_VBIT_TYPE && c.adi_into == DB_VBIT_TYPE)
            in_list.push_back(c.adi_fid);
    // Without this check two empty vectors would compare equal and prove nothing.
    EXPECT_EQ(in_table.size(), 2u);
    EXPECT_EQ(in_list, in_table);
}

TEST(Startup, FillsTheValueBuffersAndFloatFactors)
{
    ServerBlock block;
    ASSERT_EQ(block.start(), E_DB_OK);
    struct Buffer {
        const char *name;
        const char *bytes;
        unsigned char fill;
    };
    const Buffer buffers[] = {
        {"Chr_min", Chr_min, 0x20}, {"Chr_max", Chr_max, 0xFF}, {"Cha_min", Cha_min, 0x00},
        {"Cha_max", Cha_max, 0xFF}, {"Txt_max", Txt_max, 0xFF}, {"Vch_min", Vch_min, 0x00},
        {"Vch_max", Vch_max, 0xFF}, {"Lke_min", Lke_min, 0x00}, {"Lke_max", Lke_max, 0xFF},
        {"Bit_min", Bit_min, 0x00}, {"Bit_max", Bit_max, 0xFF},
    };
    for (const Buffer &b : buffers) {
        // The cast matters where char is signed: 0xFF would otherwise be compared as -1 with 255.
        // The NUL follows the 2000 bytes as byte 2000.
        EXPECT_TRUE(std::all_of(b.bytes, b.bytes + 2000, [&](char c) {
            return static_cast<unsigned char>(c) == b.fill;
        })) << b.name;
        EXPECT_EQ(b.bytes[2000], '\0') << b.name;
    }
    const ADF_GLOBS &g = *block.get();
    EXPECT_FLOAT_EQ(g.adf_f4_eps, 1e-5f);
    EXPECT_FLOAT_EQ(g.adf_f4_plus, 1.0f + 1e-5f);
    EXPECT_FLOAT_EQ(g.adf_f4_minus, 1.0f - 1e-5f);
    EXPECT_DOUBLE_EQ(g.adf_f8_eps, 1e-14);
    EXPECT_DOUBLE_EQ(g.adf_f8_plus, 1.0 + 1e-14);
    EXPECT_DOUBLE_EQ(g.adf_f8_minus, 1.0 - 1e-14);
    // The comparisons above allow a few rounding steps. These strict ones make sure that the
    // factors lie on either side of 1; 1e-14 is about 45 steps of a double there.
    EXPECT_LT(g.adf_f8_minus, 1.0);
    EXPECT_GT(g.adf_f8_plus, 1.0);
}

TEST(Startup, SlotsAndInstancesCanBeCalledAndFailCleanly)
{
    ServerBlock block;
    ASSERT_EQ(block.start(), E_DB_OK);
    TestSession s;
    // adg_init is not run here; the session block just names its server block.
    s.cb.adf_srv_cb = block.get();
    int32_t value = 7;
    DB_DATA_VALUE dv{&value, 4, DB_INT_TYPE, 0};
    const ADI_DT_ENTRY &integer = *block->adf_dt_ptrs[DB_INT_TYPE];
    int32_t hist_value = 0;
    DB_DATA_VALUE hist{&hist_value, 4, DB_INT_TYPE, 0};
    // Calls the routine through the datatype's own slot. The value 7 must come out in the other
    // variable, which started at 0.
    EXPECT_EQ(integer.adi_dt_func[ADI_SLOT_HELEM].dv2(&s.cb, &dv, &hist), E_DB_OK);
    EXPECT_EQ(hist_value, 7);

    // "seclabel_internal" (security_label) given an integer: refused by its
    // length check, through the session block.
    char text[20] = {};
    DB_DATA_VALUE result{text, sizeof text, DB_CHA_TYPE, 0};
    const ADI_FI_LKUP_ENTRY &label = block->adf_fil_table[673];
    EXPECT_EQ(label.adi_func.dv2(&s.cb, &dv, &result), E_DB_ERROR);
    EXPECT_EQ(s.err().ad_errcode, E_AD1098_BAD_SECLABEL_LEN);
}

TEST(Shutdown, EndsTheBlockForLaterSessions)
{
    ServerBlock block;
    ASSERT_EQ(block.start(), E_DB_OK);
    TestSession s;
    ADF_CB &cb = s.cb;
    cb.adf_srv_cb = block.get();
    s.default_widths();
    cb.adf_qlang = DB_DRAL;
    cb.adf_maxstring = 4096;
    // Must succeed first, so that the later refusal of the same session block can be put down to
    // the shut-down.
    ASSERT_EQ(adg_init(&cb), E_DB_OK) << s.text();
    EXPECT_EQ(adg_shutdown(), E_DB_OK);
    EXPECT_EQ(block->adf_started, 0);
    EXPECT_EQ(adg_init(&s.cb), E_DB_ERROR);
    EXPECT_EQ(s.err().ad_errcode, E_AD1009_BAD_SRV_BLOCK);
    EXPECT_EQ(adg_release(), E_DB_OK);
    Adf_globs = nullptr;
    // With no current block there is nothing to end, and that counts as success.
    EXPECT_EQ(adg_shutdown(), E_DB_OK);
}

// Its address is what the test looks for in the slots; the routine is not called.
DB_STATUS callback() { return E_DB_OK; }

TEST(ServerCallbacks, InstallOnlyARoutineInSlotsZeroToFive)
{
    ServerBlock block;
    ASSERT_EQ(block.start(), E_DB_OK);
    TestSession s;
    struct Case {
        int16_t slot;
        ADF_FEXI_FUNC routine;
        int32_t code;
    };
    // Slots 0 and 5 are the ends of the valid range, -1 and 6 the nearest outside it. Slot 0 is
    // first refused a null routine and later takes a real one.
    const Case cases[] = {{0, nullptr, E_AD1019_BAD_CALLBACK},
                          {6, callback, E_AD1019_BAD_CALLBACK},
                          {-1, callback, E_AD1019_BAD_CALLBACK},
                          {0, callback, 0},
                          {5, callback, 0}};
    for (const Case &c : cases) {
        // Cleared so that a code of 0 after a good call is not hidden by the error of the case
        // before.
        s.cb.adf_errcb.ad_errcode = 0;
        const DB_STATUS status = adg_add_fexi(&s.cb, c.slot, c.routine);
        EXPECT_EQ(status, c.code == 0 ? E_DB_OK : E_DB_ERROR) << c.slot;
        EXPECT_EQ(s.err().ad_errcode, c.code) << c.slot;
    }
    const auto &slots = block->adf_fexi->adf_fexi;
    // Looks at the whole table, so a refused call that stored something anyway would show.
    for (int i = 0; i < ADF_NUM_FEXI; ++i)
        EXPECT_EQ(slots[i].adf_func, i == 0 || i == 5 ? callback : nullptr) << i;

    adg_shutdown();
    // After shut-down even a valid slot and routine are refused, with the code for a bad server
    // block, and slot 1 stays empty.
    EXPECT_EQ(adg_add_fexi(&s.cb, 1, callback), E_DB_ERROR);
    EXPECT_EQ(s.err().ad_errcode, E_AD1009_BAD_SRV_BLOCK);
    EXPECT_EQ(slots[1].adf_func, nullptr);
}

TEST(VaryingNull, CopiesTheIndicatorBehindTheText)
{
    struct Case {
        DB_DT_ID type;
        uint16_t count;
        int written;   // the byte that receives the indicator, -1 for none
    };
    // The indicator goes to byte 2 + count: count 3 gives byte 5 and count 7 gives byte 9, the
    // value's own indicator. Count 8 would give byte 10, outside the 10 bytes, so nothing is
    // written; the same holds for 9 and 0xFFFF. A nullable char and a varchar that is not nullable
    // are left alone.
    const Case cases[] = {{-DB_VCH_TYPE, 3, 5},   {-DB_TXT_TYPE, 0, 2},  {-DB_VBYTE_TYPE, 7, 9},
                          {-DB_LTXT_TYPE, 3, 5},  {-DB_VCH_TYPE, 8, -1}, {-DB_VCH_TYPE, 9, -1},
                          {-DB_VCH_TYPE, 0xFFFF, -1}, {-DB_CHA_TYPE, 3, -1}, {DB_VCH_TYPE, 3, -1}};
    for (const Case &c : cases) {
        unsigned char bytes[10] = {};
        std::memcpy(bytes, &c.count, 2);
        // The last byte of a nullable value is its null indicator; 1 is what should turn up behind
        // the text.
        bytes[9] = 1;
        DB_DATA_VALUE dv{bytes, sizeof bytes, c.type, 0};
        adg_vlup_setnull(&dv);
        // Leaves out the count in bytes 0 and 1 and the indicator in byte 9, which is 1 from the
        // start.
        for (int i = 2; i < 9; ++i)
            EXPECT_EQ(bytes[i], i == c.written ? 1 : 0) << c.type << " count " << c.count;
    }
    // Two bytes hold the count and leave no room for an indicator, so the value must stay as it
    // is.
    unsigned char tiny[2] = {0, 0};
    DB_DATA_VALUE short_value{tiny, sizeof tiny, -DB_VCH_TYPE, 0};
    adg_vlup_setnull(&short_value);
    adg_vlup_setnull(nullptr);
    EXPECT_EQ(tiny[1], 0);
}

}  // namespace
