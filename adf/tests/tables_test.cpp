// Self-checks of the built-in tables: the datatype, operation, function-
// instance and lookup tables agree with one another and with the lists they
// were written from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "adf_tables.h"

namespace {

// The table's size is published in bytes, so the entry count is found by division. The span takes
// in the entries after the last usable datatype too; tests that must not see them take first(35).
std::span<const ADI_DT_ENTRY> datatypes()
{
    return {Adi_1RO_datatypes, Adi_dts_size / sizeof(ADI_DT_ENTRY)};
}
// Covers all 150 entries, the last being the ADI_NOOP end entry. Tests of real operations take
// first(149).
std::span<const ADI_OP_ENTRY> operations()
{
    return {Adi_2RO_operations, Adi_ops_size / sizeof(ADI_OP_ENTRY)};
}
// Covers 865 entries, the last of which only marks the end. Tests that judge real instances take
// first(864), since the end entry has kind 0 and would fail their expectations.
std::span<const ADI_FI_ENTRY> instances()
{
    return {Adi_fis, Adi_fis_size / sizeof(ADI_FI_ENTRY)};
}
// Here the position is itself the instance id, unlike in the instance table, which is ordered by
// kind and operator. Ids that are not in use have entries with a null instance pointer.
std::span<const ADI_FI_LKUP_ENTRY> lookup()
{
    return {Adi_fi_lkup, Adi_fil_size / sizeof(ADI_FI_LKUP_ENTRY)};
}

// Whether a slot holds a routine, whichever member it was stored through.
bool is_set(const ADI_ROUTINE &routine)
{
    // The whole object is compared with an empty one, so the caller need not know which
    // function-pointer type a slot uses. This serves datatype slots, instance routines and the
    // aggregate begin and end routines alike.
    const ADI_ROUTINE none{};
    return std::memcmp(&routine, &none, sizeof routine) != 0;
}

// Searches the instance table itself instead of going through the lookup table, so the tests can
// check one against the other. It also finds instance 433, which the lookup table leaves out.
const ADI_FI_ENTRY *instance(int id)
{
    for (const ADI_FI_ENTRY &fi : instances())
        if (fi.adi_finstid == id)
            return &fi;
    // An unknown id gives null, so callers looping over listed ids assert on the result before
    // they read through it.
    return nullptr;
}

TEST(BuiltinTables, SizesAreWholeEntries)
{
    // The sizes are signed 32-bit byte counts, hence the casts. Adding a row to a table changes
    // its number here, and also the first(...) limits and fixed positions used by the tests below.
    EXPECT_EQ(Adi_dts_size, 37 * static_cast<int32_t>(sizeof(ADI_DT_ENTRY)));
    EXPECT_EQ(Adi_ops_size, 150 * static_cast<int32_t>(sizeof(ADI_OP_ENTRY)));
    EXPECT_EQ(Adi_fis_size, 865 * static_cast<int32_t>(sizeof(ADI_FI_ENTRY)));
    EXPECT_EQ(Adi_fil_size, 972 * static_cast<int32_t>(sizeof(ADI_FI_LKUP_ENTRY)));
    // The end entries are part of the counts: 150 operations are 149 real ones and ADI_NOOP, and
    // 865 instances are 864 real ones and ADI_END_OF_FIS.
    EXPECT_EQ(operations().back().adi_opid, ADI_NOOP);
    EXPECT_EQ(instances().back().adi_finstid, ADI_END_OF_FIS);
    EXPECT_EQ(instances().back().adi_fitype, 0);
}

TEST(BuiltinTables, NamesAndInstanceIdsAreUnique)
{
    std::set<std::string> names;
    // Stops before position 35, whose id is DB_NODT. The second member of what insert returns is
    // false when the name was already there, which is how a duplicate shows.
    for (const ADI_DT_ENTRY &dt : datatypes().first(35))
        EXPECT_TRUE(names.insert(dt.adi_dtname).second) << dt.adi_dtname;
    // The set starts afresh because datatypes and operations may share a name: "char", "date" and
    // "decimal" occur in both tables.
    names.clear();
    // Only names have to be unique among operations. Ids repeat on purpose for synonyms, such as
    // "<>" and "!=", which both have id 0.
    for (const ADI_OP_ENTRY &op : operations().first(149))
        EXPECT_TRUE(names.insert(op.adi_opname).second) << op.adi_opname;
    // Instance ids serve as positions in the lookup table, so they may not be negative or reach
    // its 972 entries. The 864 ids lie within 0 to 970, a range of 971 values, which leaves 107 of
    // them unused.
    std::set<int> ids;
    for (const ADI_FI_ENTRY &fi : instances().first(864)) {
        EXPECT_TRUE(ids.insert(fi.adi_finstid).second) << fi.adi_finstid;
        EXPECT_GE(fi.adi_finstid, 0);
        EXPECT_LE(fi.adi_finstid, 970);
    }
}

// The first entry of an id is the one the id stands for.
TEST(BuiltinTables, FirstEntryOfAnIdCarriesItsProperties)
{
    struct Case {
        DB_DT_ID id;
        const char *name;
        int32_t attributes;
    };
    // The attribute words are compared whole, so a bit gained or lost by one of these types fails
    // the test just as a wrong name does.
    const Case cases[] = {{DB_CHA_TYPE, "char", 0x3},      {DB_DEC_TYPE, "decimal", 0x13},
                          {DB_FLT_TYPE, "float", 0x3},     {DB_INT_TYPE, "integer", 0x3},
                          {DB_TXT_TYPE, "text", 0x3},      {DB_SECID_TYPE, "short security_label", 0xa},
                          {DB_LVCH_TYPE, "long varchar", 0x1e2}, {DB_QTXT_TYPE, "kzrtsstr", 0}};
    for (const Case &c : cases) {
        // The search runs in table order and stops at the first match, so moving a synonym ahead
        // of the main name of its id makes this test fail.
        const auto first = std::find_if(datatypes().begin(), datatypes().end(),
                                        [&](const ADI_DT_ENTRY &dt) { return dt.adi_dtid == c.id; });
        // Has to be a fatal check: the lines after it read through the iterator.
        ASSERT_NE(first, datatypes().end());
        EXPECT_STREQ(first->adi_dtname, c.name);
        EXPECT_EQ(first->adi_dtstat_bits, c.attributes) << c.name;
    }
    // These checks go by position, so a datatype inserted earlier in the table shifts them.
    // Position 6 must stay decimal, with a default length of 3 and a default precision of 5.
    const ADI_DT_ENTRY &decimal = datatypes()[6];
    EXPECT_FALSE(is_set(decimal.adi_dt_func[ADI_SLOT_DBTOEV]));
    EXPECT_EQ(decimal.adi_dtdeflen, 3);
    EXPECT_EQ(decimal.adi_dtdefprec, 5);
    // A long type names the varying type it is built on: varchar for long varchar, varbyte for
    // long byte.
    EXPECT_EQ(datatypes()[15].adi_dtunder, DB_VCH_TYPE);   // long varchar
    EXPECT_EQ(datatypes()[20].adi_dtunder, DB_VBYTE_TYPE); // long byte
    // Position 34 is the last with an id of its own and 35 has DB_NODT, which is why the name
    // check above takes exactly 35 entries.
    EXPECT_EQ(datatypes()[34].adi_dtid, DB_DIF_TYPE);
    EXPECT_EQ(datatypes()[35].adi_dtid, DB_NODT);          // "binary": never reached
}

// Which slots each class of datatype fills.
TEST(BuiltinTables, DatatypeSlotsFollowTheClass)
{
    // Turns an entry into a string with one character for each routine slot in array order, 'x'
    // for filled and '.' for empty. A failure then prints both patterns, and the differing slot
    // can be read off by its place.
    auto filled = [](const ADI_DT_ENTRY &dt) {
        std::string s;
        for (const ADI_ROUTINE &r : dt.adi_dt_func)
            s += is_set(r) ? 'x' : '.';
        return s;
    };
    //                          lenchk .. compr
    const std::map<std::string, std::string> expected = {
        {"kzrtsstr",       "........................."},
        {"c",              "xxxxxxxxxxxxxx.x.xxxxx..."},
        {"date",           "xxxxxxxxxxxxxx.x.xxxxx..."},
        {"decimal",        "xxxxxxxxxxxxx..x.xxxxx..."},
        {"longtext",       "xxxxxx............xxxx..."},
        {"boolean",        "x.................xx....."},
        {"table_key",      "xxxxxxxxxxxxxx.x.xxxxxx.."},
        {"security_label", "xxxxxxxxxxxxx..x.xxxxxx.."},
        {"long varchar",   "xx.x..x.......x...xxxx..."},
        {"long byte",      "x..x..x.......x...xxxxx.."},
        {"bit",            "xxxxxxxxxxxxxx.x.xxxxxx.."},
        {"seclabel_id",    "xxxxxxxxxxxxx..x.xxxxxx.."},
        {"fe_query",       "........................."},
    };
    // Datatypes that are not in the map are passed over, so a new one is checked only once its
    // pattern is added. The patterns have 25 characters; a slot added to the array makes each of
    // them too short. As an example of reading them, "c" and "decimal" differ in the 14th slot
    // alone, filled for the first and empty for the second.
    for (const ADI_DT_ENTRY &dt : datatypes()) {
        const auto it = expected.find(dt.adi_dtname);
        if (it != expected.end()) {
            EXPECT_EQ(filled(dt), it->second) << dt.adi_dtname;
        }
    }
}

// Compares the operation table row by row with a written-out copy, so both a changed property and
// a changed order are caught. Order matters because the instance table's runs follow the first
// appearance of each operator here.
TEST(BuiltinTables, OperationsAreInTheirListedOrder)
{
    // The expected values are plain numbers instead of the header's constants, so changing the
    // value of a constant also shows up as a failure.
    struct Row {
        const char *name;
        int16_t id;
        int32_t kind, use, languages, systems;
    };
    // Synonyms are rows of their own that share an id, as "avg", "average", "avgu" and "averageu"
    // share 32, though their languages and systems may differ. The leading blank in " +" and " -"
    // is part of the name: it keeps them apart from "+" and "-", which have other ids (74 and 75
    // against 3 and 4).
    const Row rows[] = {
        {"<>", 0, 1, 3, 3, 0x7},
        {"!=", 0, 1, 3, 3, 0x7},
        {"<", 6, 1, 3, 3, 0x7},
        {"<=", 7, 1, 3, 3, 0x7},
        {"=", 8, 1, 3, 3, 0x7},
        {">", 9, 1, 3, 3, 0x7},
        {">=", 10, 1, 3, 3, 0x7},
        {"is not null", 46, 1, 2, 3, 0x7},
        {"is null", 45, 1, 2, 3, 0x7},
        {"like", 80, 1, 3, 2, 0x7},
        {"not like", 81, 1, 3, 2, 0x7},
        {"*", 1, 2, 3, 3, 0x7},
        {"**", 2, 2, 3, 3, 0x1},
        {"+", 3, 2, 3, 3, 0x7},
        {"-", 4, 2, 3, 3, 0x7},
        {" +", 74, 2, 1, 3, 0x7},
        {" -", 75, 2, 1, 3, 0x7},
        {"/", 5, 2, 3, 3, 0x7},
        {"any", 29, 3, 1, 3, 0x1},
        {"avg", 32, 3, 1, 3, 0x7},
        {"average", 32, 3, 1, 3, 0x1},
        {"avgu", 32, 3, 1, 1, 0x1},
        {"averageu", 32, 3, 1, 1, 0x1},
        {"count", 38, 3, 1, 3, 0x7},
        {"cnt", 38, 3, 1, 3, 0x1},
        {"countu", 38, 3, 1, 1, 0x1},
        {"cntu", 38, 3, 1, 1, 0x1},
        {"count(*)", 39, 3, 1, 2, 0x7},
        {"exists", 71, 3, 1, 2, 0x7},
        {"max", 59, 3, 1, 3, 0x7},
        {"min", 60, 3, 1, 3, 0x7},
        {"not exists", 90, 3, 1, 2, 0x7},
        {"sum", 70, 3, 1, 3, 0x7},
        {"sumu", 70, 3, 1, 1, 0x1},
        {"_bintim", 11, 4, 1, 3, 0x1},
        {"_bio_cnt", 12, 4, 1, 3, 0x1},
        {"_cache_read", 13, 4, 1, 3, 0x1},
        {"_cache_req", 14, 4, 1, 3, 0x1},
        {"_cache_rread", 15, 4, 1, 3, 0x1},
        {"_cache_size", 16, 4, 1, 3, 0x1},
        {"_cache_used", 17, 4, 1, 3, 0x1},
        {"_cache_write", 18, 4, 1, 3, 0x1},
        {"_cpu_ms", 19, 4, 1, 3, 0x1},
        {"_date", 20, 4, 1, 3, 0x1},
        {"_dio_cnt", 21, 4, 1, 3, 0x1},
        {"_et_sec", 22, 4, 1, 3, 0x1},
        {"_pfault_cnt", 23, 4, 1, 3, 0x1},
        {"_phys_page", 24, 4, 1, 3, 0x1},
        {"_time", 25, 4, 1, 3, 0x1},
        {"_version", 26, 4, 1, 3, 0x1},
        {"_ws_page", 27, 4, 1, 3, 0x1},
        {"abs", 28, 4, 1, 3, 0x1},
        {"atan", 31, 4, 1, 3, 0x1},
        {"bit", 106, 4, 1, 2, 0x1},
        {"c", 30, 4, 1, 3, 0x1},
        {"ascii", 30, 4, 1, 3, 0x1},
        {"char", 34, 4, 1, 3, 0x1},
        {"charextract", 87, 4, 1, 3, 0x1},
        {"concat", 35, 4, 1, 3, 0x1},
        {"cos", 37, 4, 1, 3, 0x1},
        {"date", 40, 4, 1, 3, 0x5},
        {"date_gmt", 85, 4, 1, 3, 0x1},
        {"date_part", 41, 4, 1, 3, 0x1},
        {"date_trunc", 42, 4, 1, 3, 0x1},
        {"dba", 43, 4, 1, 3, 0x1},
        {"_dba", 43, 4, 1, 3, 0x1},
        {"dbmsinfo", 33, 4, 1, 3, 0x1},
        {"decimal", 96, 4, 1, 3, 0x5},
        {"dec", 96, 4, 1, 3, 0x5},
        {"numeric", 96, 4, 1, 3, 0x5},
        {"dow", 44, 4, 1, 3, 0x1},
        {"exp", 47, 4, 1, 3, 0x1},
        {"float4", 48, 4, 1, 3, 0x1},
        {"float8", 49, 4, 1, 3, 0x1},
        {"hex", 82, 4, 1, 3, 0x1},
        {"ifnull", 83, 4, 1, 3, 0x7},
        {"zr_cpn_dump", 105, 4, 1, 3, 0x1},
        {"zr_di_tabid", 94, 4, 1, 3, 0x1},
        {"zr_dv_desc", 95, 4, 1, 3, 0x1},
        {"zr_iftrue", 102, 4, 1, 3, 0x1},
        {"zr_notrm_txt", 88, 4, 1, 3, 0x1},
        {"zr_notrm_vch", 89, 4, 1, 3, 0x1},
        {"zr_tabid_di", 93, 4, 1, 3, 0x1},
        {"zrchar12", 86, 4, 1, 3, 0x1},
        {"zrhexint", 92, 4, 1, 3, 0x1},
        {"zrstructure", 84, 4, 1, 3, 0x1},
        {"zrtotal_allocated_pages", 112, 4, 1, 3, 0x1},
        {"zrtotal_overflow_pages", 113, 4, 1, 3, 0x1},
        {"zrtypename", 36, 4, 1, 3, 0x1},
        {"zruserlen", 77, 4, 1, 3, 0x1},
        {"int1", 50, 4, 1, 3, 0x1},
        {"int2", 51, 4, 1, 3, 0x1},
        {"int4", 52, 4, 1, 3, 0x1},
        {"interval", 53, 4, 1, 3, 0x1},
        {"left", 54, 4, 1, 3, 0x1},
        {"length", 55, 4, 1, 3, 0x5},
        {"locate", 56, 4, 1, 3, 0x1},
        {"log", 57, 4, 1, 3, 0x1},
        {"lowercase", 58, 4, 1, 3, 0x1},
        {"mod", 61, 4, 1, 3, 0x1},
        {"money", 62, 4, 1, 3, 0x1},
        {"pad", 63, 4, 1, 3, 0x1},
        {"resolve_table", 103, 4, 1, 3, 0x1},
        {"right", 64, 4, 1, 3, 0x1},
        {"shift", 65, 4, 1, 3, 0x1},
        {"sin", 66, 4, 1, 3, 0x1},
        {"size", 67, 4, 1, 3, 0x1},
        {"soundex", 119, 4, 1, 3, 0x1},
        {"sqrt", 68, 4, 1, 3, 0x1},
        {"squeeze", 69, 4, 1, 3, 0x1},
        {"text", 72, 4, 1, 3, 0x1},
        {"vchar", 72, 4, 1, 3, 0x1},
        {"trim", 73, 4, 1, 3, 0x1},
        {"uppercase", 76, 4, 1, 3, 0x1},
        {"user", 78, 4, 1, 3, 0x7},
        {"current_user", 78, 4, 1, 3, 0x7},
        {"username", 78, 4, 1, 3, 0x1},
        {"usercode", 78, 4, 1, 3, 0x1},
        {"_username", 78, 4, 1, 3, 0x1},
        {"_usercode", 78, 4, 1, 3, 0x1},
        {"session_user", 109, 4, 1, 3, 0x7},
        {"system_user", 110, 4, 1, 3, 0x7},
        {"initial_user", 111, 4, 1, 3, 0x7},
        {"varbit", 107, 4, 1, 2, 0x1},
        {"varchar", 79, 4, 1, 3, 0x1},
        {"zrxyzzy", 91, 4, 1, 3, 0x1},
        {"zr_ext_type", 97, 4, 1, 3, 0x1},
        {"zr_ext_length", 98, 4, 1, 3, 0x1},
        {"table_key", 100, 4, 1, 3, 0x1},
        {"object_key", 99, 4, 1, 3, 0x1},
        {"security_label", 101, 4, 1, 3, 0x1},
        {"gmt_timestamp", 104, 4, 1, 3, 0x1},
        {"zr_row_count", 108, 4, 1, 3, 0x1},
        {"byte", 114, 4, 1, 2, 0x1},
        {"varbyte", 115, 4, 1, 2, 0x1},
        {"zr_lolk", 116, 4, 1, 2, 0x1},
        {"seclabel_internal", 125, 4, 1, 2, 0x1},
        {"seclabel_external", 126, 4, 1, 2, 0x1},
        {"seclabel_lub", 124, 4, 1, 2, 0x1},
        {"session_seclabel", 122, 4, 1, 3, 0x1},
        {"short_seclabel", 123, 4, 1, 2, 0x1},
        {"seclabel_id", 123, 4, 1, 3, 0x1},
        {"zrmacaccess", 127, 4, 1, 3, 0x1},
        {"session_priv", 128, 4, 1, 3, 0x1},
        {"zrtblstat", 129, 4, 1, 3, 0x1},
        {"seclabel_disjoint", 130, 4, 1, 3, 0x1},
        {"long_varchar", 131, 4, 1, 3, 0x1},
        {"long_byte", 132, 4, 1, 3, 0x1},
        {"zrpermittype", 118, 4, 1, 3, 0x1},
    };
    // The copy must list each operation but the end entry. The check is fatal because the loop
    // uses the row number as a position in the table, and a span does not check its index.
    ASSERT_EQ(std::size(rows), 149u);
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const ADI_OP_ENTRY &op = operations()[i];
        // Compares the text, not the pointers. The checks after it add the row's name to their
        // messages, since the position alone would say little.
        EXPECT_STREQ(op.adi_opname, rows[i].name);
        EXPECT_EQ(op.adi_opid, rows[i].id) << rows[i].name;
        EXPECT_EQ(op.adi_optype, rows[i].kind) << rows[i].name;
        EXPECT_EQ(op.adi_opuse, rows[i].use) << rows[i].name;
        EXPECT_EQ(op.adi_opqlangs, rows[i].languages) << rows[i].name;
        EXPECT_EQ(op.adi_opsystems, rows[i].systems) << rows[i].name;
    }
}

// Each operator's instances form one run at its first position, the runs in
// the order the operators first appear in the operation table, the kinds at
// their listed positions.
TEST(BuiltinTables, InstancesAreGroupedByKindAndOperator)
{
    // Collects each operator id once, at its first appearance. "<>" and "!=" together add a single
    // 0, so synonyms do not count as further operators.
    std::vector<int16_t> operator_order;
    for (const ADI_OP_ENTRY &op : operations().first(149)) {
        if (std::find(operator_order.begin(), operator_order.end(), op.adi_opid) == operator_order.end())
            operator_order.push_back(op.adi_opid);
        const int count = op.adi_opcntfi;
        // An operation without instances, such as "exists" or "long_varchar", must say so in both
        // fields: a count of 0 and a first position of -1. There is no run to look at, so the rest
        // is skipped.
        if (count == 0) {
            EXPECT_EQ(op.adi_opfitab, -1) << op.adi_opname;
            continue;
        }
        // Counts the operator's instances over the whole table. Together with the loop below,
        // which finds as many of them in one unbroken stretch, this proves that none lies outside
        // the run. It also means that synonyms must point at the same run.
        int in_table = 0;
        for (const ADI_FI_ENTRY &fi : instances())
            in_table += fi.adi_fiopid == op.adi_opid;
        EXPECT_EQ(count, in_table) << op.adi_opname;
        for (int i = op.adi_opfitab; i < op.adi_opfitab + count; ++i) {
            EXPECT_EQ(instances()[i].adi_fiopid, op.adi_opid) << op.adi_opname;
            // The kind is stored twice, with the operation and with the instance, and the two must
            // agree.
            EXPECT_EQ(instances()[i].adi_fitype, op.adi_optype) << op.adi_opname;
        }
    }
    // Reduces the first 666 instances, those that belong to an operator, to the sequence of their
    // operator ids by dropping adjacent repeats. Coercions start at position 666 and have no
    // operator to order them by.
    std::vector<int16_t> run_order;
    for (const ADI_FI_ENTRY &fi : instances().first(666))
        if (run_order.empty() || run_order.back() != fi.adi_fiopid)
            run_order.push_back(fi.adi_fiopid);
    // Operators without instances leave no run, so they are removed from the expected order before
    // the comparison.
    std::vector<int16_t> with_instances;
    for (int16_t id : operator_order)
        if (std::find(run_order.begin(), run_order.end(), id) != run_order.end())
            with_instances.push_back(id);
    // An operator whose instances were split into two runs would appear twice on the left but once
    // on the right, so this equality checks both the order and the grouping.
    EXPECT_EQ(run_order, with_instances);

    // Both positions are inclusive, so the loop below runs to last itself.
    struct Band {
        int first, last;
        uint8_t kind;
    };
    // The bands join without a gap and cover the real instances exactly: 168 + 71 + 62 + 365 + 31
    // + 167 = 864. A new instance moves the end of its own band and both ends of each later one.
    const Band bands[] = {{0, 167, ADI_COMPARISON}, {168, 238, ADI_OPERATOR}, {239, 300, ADI_AGG_FUNC},
                          {301, 665, ADI_NORM_FUNC}, {666, 696, ADI_COPY_COERCION}, {697, 863, ADI_COERCION}};
    for (const Band &b : bands)
        for (int i = b.first; i <= b.last; ++i) {
            const ADI_FI_ENTRY &fi = instances()[i];
            EXPECT_EQ(fi.adi_fitype, b.kind) << "position " << i;
            // Checks both directions: coercions have no operator, and everything else has one. The
            // comparison with >= relies on ADI_COERCION and ADI_COPY_COERCION being numbered above
            // the other kinds.
            EXPECT_EQ(fi.adi_fiopid == ADI_NOOP, b.kind >= ADI_COERCION) << "position " << i;
        }
}

// Derives the null handling that each instance should have from its kind and operator, then
// compares it with the stored value. An instance added with another treatment needs its operator
// named here.
TEST(BuiltinTables, NullHandlingClassesFollowTheKind)
{
    // Functions that must run whatever their arguments hold. Most take none, and others, like
    // ifnull, have to see a null in order to do their work.
    const std::set<int16_t> bare_functions = {
        ADI_BINTIM_OP, ADI_BIO_CNT_OP, ADI_CACHE_READ_OP, ADI_CACHE_REQ_OP, ADI_CACHE_RREAD_OP,
        ADI_CACHE_SIZE_OP, ADI_CACHE_USED_OP, ADI_CACHE_WRITE_OP, ADI_CPU_MS_OP, ADI_DIO_CNT_OP,
        ADI_ET_SEC_OP, ADI_PFAULT_CNT_OP, ADI_PHYS_PAGE_OP, ADI_VERSION_OP, ADI_WS_PAGE_OP, ADI_DBA_OP,
        ADI_USER_OP, ADI_SESSION_USER_OP, ADI_SYSTEM_USER_OP, ADI_INITIAL_USER_OP,
        ADI_SESSION_SECLABEL_OP, ADI_IFNULL_OP, ADI_ZR_DV_DESC_OP, ADI_ZR_IFTRUE_OP, ADI_ZRXYZZY_OP};
    for (const ADI_FI_ENTRY &fi : instances().first(864)) {
        // The starting value stands for arithmetic operators, both kinds of coercion and ordinary
        // functions; the cases below replace it only where the kind or operator calls for
        // something else.
        int16_t expected = ADE_1CXI_SET_SKIP;
        const int16_t op = fi.adi_fiopid;
        switch (fi.adi_fitype) {
        case ADI_COMPARISON:
            // The null tests must be run on a null to give their answer, so they cannot share the
            // treatment of the other comparisons, which is settled before the routine would be
            // called.
            expected = op == ADI_IS_NULL_OP || op == ADI_IS_NOT_NULL_OP ? ADE_0CXI_IGNORE
                                                                        : ADE_3CXI_CMP_SET_SKIP;
            break;
        case ADI_AGG_FUNC:
            // Aggregates pass over nulls, but count(*) has no argument that could be null and so
            // counts each row.
            expected = op == ADI_COUNT_STAR_OP ? ADE_0CXI_IGNORE : ADE_2CXI_SKIP;
            break;
        case ADI_NORM_FUNC:
            // "_bintim" with its argument is not bare.
            if (bare_functions.count(op) != 0 && (op != ADI_BINTIM_OP || fi.adi_numargs == 0))
                expected = ADE_0CXI_IGNORE;
            break;
        }
        EXPECT_EQ(fi.adi_npre_instr, expected) << "instance " << fi.adi_finstid;
    }
}

// The ids that other services rely on, from the comparison grid and the
// operator and aggregate lists.
TEST(BuiltinTables, ListedIdsHaveTheirOperatorAndTypes)
{
    // One row gives the six comparison instances for a pair of argument types. The place of an id
    // within the row decides which operator it is checked against.
    struct Pair {
        DB_DT_ID a, b;
        int ids[6];   // "<>", "<", "<=", "=", ">", ">="
    };
    // The order of the two types counts: float with integer and integer with float are separate
    // rows with separate ids. The 23 rows of 6 give 138 instances; with the 30 null tests and
    // pattern matches listed further down they make up the 168 comparisons at positions 0 to 167.
    const Pair grid[] = {
        {DB_CHR_TYPE, DB_CHR_TYPE, {8, 40, 16, 0, 24, 32}},
        {DB_TXT_TYPE, DB_TXT_TYPE, {9, 41, 17, 1, 25, 33}},
        {DB_CHA_TYPE, DB_CHA_TYPE, {236, 244, 238, 234, 240, 242}},
        {DB_VCH_TYPE, DB_VCH_TYPE, {237, 245, 239, 235, 241, 243}},
        {DB_DTE_TYPE, DB_DTE_TYPE, {10, 42, 18, 2, 26, 34}},
        {DB_FLT_TYPE, DB_FLT_TYPE, {11, 43, 19, 3, 27, 35}},
        {DB_FLT_TYPE, DB_INT_TYPE, {12, 44, 20, 4, 28, 36}},
        {DB_DEC_TYPE, DB_DEC_TYPE, {511, 515, 512, 510, 513, 514}},
        {DB_INT_TYPE, DB_FLT_TYPE, {13, 45, 21, 5, 29, 37}},
        {DB_INT_TYPE, DB_INT_TYPE, {14, 46, 22, 6, 30, 38}},
        {DB_MNY_TYPE, DB_MNY_TYPE, {15, 47, 23, 7, 31, 39}},
        {DB_LOGKEY_TYPE, DB_LOGKEY_TYPE, {466, 470, 467, 503, 468, 469}},
        {DB_TABKEY_TYPE, DB_TABKEY_TYPE, {485, 489, 486, 484, 487, 488}},
        {DB_SEC_TYPE, DB_SEC_TYPE, {576, 578, 580, 577, 579, 581}},
        {DB_BIT_TYPE, DB_BIT_TYPE, {627, 631, 635, 639, 643, 647}},
        {DB_BIT_TYPE, DB_VBIT_TYPE, {628, 632, 636, 640, 644, 648}},
        {DB_VBIT_TYPE, DB_VBIT_TYPE, {629, 633, 637, 641, 645, 649}},
        {DB_VBIT_TYPE, DB_BIT_TYPE, {630, 634, 638, 642, 646, 650}},
        {DB_BYTE_TYPE, DB_BYTE_TYPE, {715, 717, 719, 721, 723, 725}},
        {DB_VBYTE_TYPE, DB_VBYTE_TYPE, {716, 718, 720, 722, 724, 726}},
        {DB_SECID_TYPE, DB_SEC_TYPE, {939, 945, 943, 937, 947, 941}},
        {DB_SEC_TYPE, DB_SECID_TYPE, {940, 946, 944, 938, 948, 942}},
        {DB_SECID_TYPE, DB_SECID_TYPE, {914, 915, 916, 917, 918, 919}},
    };
    // Must stay in the same order as the ids in each row. For char, the fourth id is 234 and the
    // fourth column is ADI_EQ_OP, so 234 has to be "=" on two char values.
    const int16_t columns[6] = {ADI_NE_OP, ADI_LT_OP, ADI_LE_OP, ADI_EQ_OP, ADI_GT_OP, ADI_GE_OP};
    for (const Pair &p : grid)
        for (int c = 0; c < 6; ++c) {
            const ADI_FI_ENTRY *fi = instance(p.ids[c]);
            // Fatal, because the checks that follow read through the pointer; a missing id ends
            // the test here with its number in the message.
            ASSERT_NE(fi, nullptr) << p.ids[c];
            EXPECT_EQ(fi->adi_fiopid, columns[c]) << p.ids[c];
            // Comparisons give a boolean whatever types they compare, so the result type needs no
            // column in the grid.
            EXPECT_EQ(fi->adi_dtresult, DB_BOO_TYPE) << p.ids[c];
            EXPECT_EQ(fi->adi_dt[0], p.a) << p.ids[c];
            EXPECT_EQ(fi->adi_dt[1], p.b) << p.ids[c];
        }

    // One instance per row, in the order id, operator, result, first argument, second argument.
    // The result comes before the arguments, so that reading a row like an expression misplaces
    // the types; DB_NODT stands for an argument that is not there.
    struct Listed {
        int id;
        int16_t op;
        DB_DT_ID result, a, b;
    };
    // Beyond the comparisons, the list holds the 71 operator instances and the 62 aggregate ones,
    // as many as their bands at positions 168 to 238 and 239 to 300. A new operator or aggregate
    // instance should get its row here too. Instances 516 and 517 take DB_ALL_TYPE, beside the
    // null tests made for single types.
    const Listed listed[] = {
        // "is null", "is not null", "like", "not like"
        {516, ADI_IS_NULL_OP, DB_BOO_TYPE, DB_ALL_TYPE, DB_NODT},
        {380, ADI_IS_NULL_OP, DB_BOO_TYPE, DB_INT_TYPE, DB_NODT},
        {471, ADI_IS_NULL_OP, DB_BOO_TYPE, DB_LOGKEY_TYPE, DB_NODT},
        {490, ADI_IS_NULL_OP, DB_BOO_TYPE, DB_TABKEY_TYPE, DB_NODT},
        {517, ADI_IS_NOT_NULL_OP, DB_BOO_TYPE, DB_ALL_TYPE, DB_NODT},
        {395, ADI_IS_NOT_NULL_OP, DB_BOO_TYPE, DB_VCH_TYPE, DB_NODT},
        {381, ADI_IS_NULL_OP, DB_BOO_TYPE, DB_FLT_TYPE, DB_NODT},
        {382, ADI_IS_NULL_OP, DB_BOO_TYPE, DB_MNY_TYPE, DB_NODT},
        {383, ADI_IS_NULL_OP, DB_BOO_TYPE, DB_DTE_TYPE, DB_NODT},
        {384, ADI_IS_NULL_OP, DB_BOO_TYPE, DB_CHR_TYPE, DB_NODT},
        {385, ADI_IS_NULL_OP, DB_BOO_TYPE, DB_CHA_TYPE, DB_NODT},
        {386, ADI_IS_NULL_OP, DB_BOO_TYPE, DB_TXT_TYPE, DB_NODT},
        {387, ADI_IS_NULL_OP, DB_BOO_TYPE, DB_VCH_TYPE, DB_NODT},
        {388, ADI_IS_NOT_NULL_OP, DB_BOO_TYPE, DB_INT_TYPE, DB_NODT},
        {389, ADI_IS_NOT_NULL_OP, DB_BOO_TYPE, DB_FLT_TYPE, DB_NODT},
        {390, ADI_IS_NOT_NULL_OP, DB_BOO_TYPE, DB_MNY_TYPE, DB_NODT},
        {391, ADI_IS_NOT_NULL_OP, DB_BOO_TYPE, DB_DTE_TYPE, DB_NODT},
        {392, ADI_IS_NOT_NULL_OP, DB_BOO_TYPE, DB_CHR_TYPE, DB_NODT},
        {393, ADI_IS_NOT_NULL_OP, DB_BOO_TYPE, DB_CHA_TYPE, DB_NODT},
        {394, ADI_IS_NOT_NULL_OP, DB_BOO_TYPE, DB_TXT_TYPE, DB_NODT},
        {472, ADI_IS_NOT_NULL_OP, DB_BOO_TYPE, DB_LOGKEY_TYPE, DB_NODT},
        {491, ADI_IS_NOT_NULL_OP, DB_BOO_TYPE, DB_TABKEY_TYPE, DB_NODT},
        {246, ADI_LIKE_OP, DB_BOO_TYPE, DB_CHR_TYPE, DB_CHR_TYPE},
        {247, ADI_LIKE_OP, DB_BOO_TYPE, DB_CHA_TYPE, DB_CHA_TYPE},
        {248, ADI_LIKE_OP, DB_BOO_TYPE, DB_TXT_TYPE, DB_TXT_TYPE},
        {249, ADI_LIKE_OP, DB_BOO_TYPE, DB_VCH_TYPE, DB_VCH_TYPE},
        {250, ADI_NOT_LIKE_OP, DB_BOO_TYPE, DB_CHR_TYPE, DB_CHR_TYPE},
        {251, ADI_NOT_LIKE_OP, DB_BOO_TYPE, DB_CHA_TYPE, DB_CHA_TYPE},
        {252, ADI_NOT_LIKE_OP, DB_BOO_TYPE, DB_TXT_TYPE, DB_TXT_TYPE},
        {253, ADI_NOT_LIKE_OP, DB_BOO_TYPE, DB_VCH_TYPE, DB_VCH_TYPE},
        // the operators and aggregates, all of them
        {59, ADI_MUL_OP, DB_FLT_TYPE, DB_FLT_TYPE, DB_FLT_TYPE},
        {521, ADI_MUL_OP, DB_FLT_TYPE, DB_FLT_TYPE, DB_DEC_TYPE},
        {410, ADI_MUL_OP, DB_FLT_TYPE, DB_FLT_TYPE, DB_INT_TYPE},
        {520, ADI_MUL_OP, DB_DEC_TYPE, DB_DEC_TYPE, DB_DEC_TYPE},
        {522, ADI_MUL_OP, DB_FLT_TYPE, DB_DEC_TYPE, DB_FLT_TYPE},
        {524, ADI_MUL_OP, DB_DEC_TYPE, DB_DEC_TYPE, DB_INT_TYPE},
        {411, ADI_MUL_OP, DB_FLT_TYPE, DB_INT_TYPE, DB_FLT_TYPE},
        {523, ADI_MUL_OP, DB_DEC_TYPE, DB_INT_TYPE, DB_DEC_TYPE},
        {60, ADI_MUL_OP, DB_INT_TYPE, DB_INT_TYPE, DB_INT_TYPE},
        {65, ADI_MUL_OP, DB_MNY_TYPE, DB_MNY_TYPE, DB_MNY_TYPE},
        {61, ADI_MUL_OP, DB_MNY_TYPE, DB_FLT_TYPE, DB_MNY_TYPE},
        {62, ADI_MUL_OP, DB_MNY_TYPE, DB_INT_TYPE, DB_MNY_TYPE},
        {784, ADI_MUL_OP, DB_MNY_TYPE, DB_DEC_TYPE, DB_MNY_TYPE},
        {63, ADI_MUL_OP, DB_MNY_TYPE, DB_MNY_TYPE, DB_FLT_TYPE},
        {64, ADI_MUL_OP, DB_MNY_TYPE, DB_MNY_TYPE, DB_INT_TYPE},
        {785, ADI_MUL_OP, DB_MNY_TYPE, DB_MNY_TYPE, DB_DEC_TYPE},
        {73, ADI_POW_OP, DB_FLT_TYPE, DB_FLT_TYPE, DB_FLT_TYPE},
        {74, ADI_POW_OP, DB_FLT_TYPE, DB_FLT_TYPE, DB_INT_TYPE},
        {48, ADI_ADD_OP, DB_DTE_TYPE, DB_DTE_TYPE, DB_DTE_TYPE},
        {49, ADI_ADD_OP, DB_FLT_TYPE, DB_FLT_TYPE, DB_FLT_TYPE},
        {518, ADI_ADD_OP, DB_DEC_TYPE, DB_DEC_TYPE, DB_DEC_TYPE},
        {50, ADI_ADD_OP, DB_INT_TYPE, DB_INT_TYPE, DB_INT_TYPE},
        {51, ADI_ADD_OP, DB_MNY_TYPE, DB_MNY_TYPE, DB_MNY_TYPE},
        {52, ADI_ADD_OP, DB_CHR_TYPE, DB_CHR_TYPE, DB_CHR_TYPE},
        {53, ADI_ADD_OP, DB_CHR_TYPE, DB_TXT_TYPE, DB_CHR_TYPE},
        {54, ADI_ADD_OP, DB_TXT_TYPE, DB_TXT_TYPE, DB_TXT_TYPE},
        {448, ADI_ADD_OP, DB_TXT_TYPE, DB_TXT_TYPE, DB_CHA_TYPE},
        {449, ADI_ADD_OP, DB_TXT_TYPE, DB_TXT_TYPE, DB_VCH_TYPE},
        {254, ADI_ADD_OP, DB_CHA_TYPE, DB_CHA_TYPE, DB_CHA_TYPE},
        {452, ADI_ADD_OP, DB_CHA_TYPE, DB_CHA_TYPE, DB_VCH_TYPE},
        {255, ADI_ADD_OP, DB_CHR_TYPE, DB_VCH_TYPE, DB_CHR_TYPE},
        {453, ADI_ADD_OP, DB_TXT_TYPE, DB_VCH_TYPE, DB_TXT_TYPE},
        {256, ADI_ADD_OP, DB_CHA_TYPE, DB_VCH_TYPE, DB_CHA_TYPE},
        {257, ADI_ADD_OP, DB_VCH_TYPE, DB_VCH_TYPE, DB_VCH_TYPE},
        {655, ADI_ADD_OP, DB_BIT_TYPE, DB_BIT_TYPE, DB_BIT_TYPE},
        {714, ADI_ADD_OP, DB_LVCH_TYPE, DB_LVCH_TYPE, DB_LVCH_TYPE},
        {658, ADI_ADD_OP, DB_VBIT_TYPE, DB_VBIT_TYPE, DB_VBIT_TYPE},
        {727, ADI_ADD_OP, DB_BYTE_TYPE, DB_BYTE_TYPE, DB_BYTE_TYPE},
        {728, ADI_ADD_OP, DB_VBYTE_TYPE, DB_VBYTE_TYPE, DB_VBYTE_TYPE},
        {729, ADI_ADD_OP, DB_LBYTE_TYPE, DB_LBYTE_TYPE, DB_LBYTE_TYPE},
        {764, ADI_ADD_OP, DB_BYTE_TYPE, DB_BYTE_TYPE, DB_VBYTE_TYPE},
        {765, ADI_ADD_OP, DB_BYTE_TYPE, DB_VBYTE_TYPE, DB_BYTE_TYPE},
        {55, ADI_SUB_OP, DB_DTE_TYPE, DB_DTE_TYPE, DB_DTE_TYPE},
        {56, ADI_SUB_OP, DB_FLT_TYPE, DB_FLT_TYPE, DB_FLT_TYPE},
        {519, ADI_SUB_OP, DB_DEC_TYPE, DB_DEC_TYPE, DB_DEC_TYPE},
        {57, ADI_SUB_OP, DB_INT_TYPE, DB_INT_TYPE, DB_INT_TYPE},
        {58, ADI_SUB_OP, DB_MNY_TYPE, DB_MNY_TYPE, DB_MNY_TYPE},
        {75, ADI_PLUS_OP, DB_FLT_TYPE, DB_FLT_TYPE, DB_NODT},
        {530, ADI_PLUS_OP, DB_DEC_TYPE, DB_DEC_TYPE, DB_NODT},
        {76, ADI_PLUS_OP, DB_INT_TYPE, DB_INT_TYPE, DB_NODT},
        {77, ADI_PLUS_OP, DB_MNY_TYPE, DB_MNY_TYPE, DB_NODT},
        {78, ADI_MINUS_OP, DB_FLT_TYPE, DB_FLT_TYPE, DB_NODT},
        {531, ADI_MINUS_OP, DB_DEC_TYPE, DB_DEC_TYPE, DB_NODT},
        {79, ADI_MINUS_OP, DB_INT_TYPE, DB_INT_TYPE, DB_NODT},
        {80, ADI_MINUS_OP, DB_MNY_TYPE, DB_MNY_TYPE, DB_NODT},
        {66, ADI_DIV_OP, DB_FLT_TYPE, DB_FLT_TYPE, DB_FLT_TYPE},
        {526, ADI_DIV_OP, DB_FLT_TYPE, DB_FLT_TYPE, DB_DEC_TYPE},
        {412, ADI_DIV_OP, DB_FLT_TYPE, DB_FLT_TYPE, DB_INT_TYPE},
        {413, ADI_DIV_OP, DB_FLT_TYPE, DB_INT_TYPE, DB_FLT_TYPE},
        {527, ADI_DIV_OP, DB_FLT_TYPE, DB_DEC_TYPE, DB_FLT_TYPE},
        {525, ADI_DIV_OP, DB_DEC_TYPE, DB_DEC_TYPE, DB_DEC_TYPE},
        {529, ADI_DIV_OP, DB_DEC_TYPE, DB_DEC_TYPE, DB_INT_TYPE},
        {528, ADI_DIV_OP, DB_DEC_TYPE, DB_INT_TYPE, DB_DEC_TYPE},
        {67, ADI_DIV_OP, DB_INT_TYPE, DB_INT_TYPE, DB_INT_TYPE},
        {72, ADI_DIV_OP, DB_MNY_TYPE, DB_MNY_TYPE, DB_MNY_TYPE},
        {68, ADI_DIV_OP, DB_FLT_TYPE, DB_FLT_TYPE, DB_MNY_TYPE},
        {69, ADI_DIV_OP, DB_FLT_TYPE, DB_INT_TYPE, DB_MNY_TYPE},
        {786, ADI_DIV_OP, DB_FLT_TYPE, DB_DEC_TYPE, DB_MNY_TYPE},
        {70, ADI_DIV_OP, DB_MNY_TYPE, DB_MNY_TYPE, DB_FLT_TYPE},
        {71, ADI_DIV_OP, DB_MNY_TYPE, DB_MNY_TYPE, DB_INT_TYPE},
        {787, ADI_DIV_OP, DB_MNY_TYPE, DB_MNY_TYPE, DB_DEC_TYPE},
        {81, ADI_ANY_OP, DB_INT_TYPE, DB_CHR_TYPE, DB_NODT},
        {258, ADI_ANY_OP, DB_INT_TYPE, DB_CHA_TYPE, DB_NODT},
        {82, ADI_ANY_OP, DB_INT_TYPE, DB_DTE_TYPE, DB_NODT},
        {83, ADI_ANY_OP, DB_INT_TYPE, DB_FLT_TYPE, DB_NODT},
        {532, ADI_ANY_OP, DB_INT_TYPE, DB_DEC_TYPE, DB_NODT},
        {84, ADI_ANY_OP, DB_INT_TYPE, DB_INT_TYPE, DB_NODT},
        {85, ADI_ANY_OP, DB_INT_TYPE, DB_MNY_TYPE, DB_NODT},
        {86, ADI_ANY_OP, DB_INT_TYPE, DB_TXT_TYPE, DB_NODT},
        {259, ADI_ANY_OP, DB_INT_TYPE, DB_VCH_TYPE, DB_NODT},
        {479, ADI_ANY_OP, DB_INT_TYPE, DB_LOGKEY_TYPE, DB_NODT},
        {498, ADI_ANY_OP, DB_INT_TYPE, DB_TABKEY_TYPE, DB_NODT},
        {582, ADI_ANY_OP, DB_INT_TYPE, DB_SEC_TYPE, DB_NODT},
        {920, ADI_ANY_OP, DB_INT_TYPE, DB_SECID_TYPE, DB_NODT},
        {87, ADI_AVG_OP, DB_FLT_TYPE, DB_FLT_TYPE, DB_NODT},
        {533, ADI_AVG_OP, DB_DEC_TYPE, DB_DEC_TYPE, DB_NODT},
        {88, ADI_AVG_OP, DB_FLT_TYPE, DB_INT_TYPE, DB_NODT},
        {89, ADI_AVG_OP, DB_MNY_TYPE, DB_MNY_TYPE, DB_NODT},
        {464, ADI_AVG_OP, DB_DTE_TYPE, DB_DTE_TYPE, DB_NODT},
        {90, ADI_COUNT_OP, DB_INT_TYPE, DB_CHR_TYPE, DB_NODT},
        {260, ADI_COUNT_OP, DB_INT_TYPE, DB_CHA_TYPE, DB_NODT},
        {91, ADI_COUNT_OP, DB_INT_TYPE, DB_DTE_TYPE, DB_NODT},
        {92, ADI_COUNT_OP, DB_INT_TYPE, DB_FLT_TYPE, DB_NODT},
        {534, ADI_COUNT_OP, DB_INT_TYPE, DB_DEC_TYPE, DB_NODT},
        {93, ADI_COUNT_OP, DB_INT_TYPE, DB_INT_TYPE, DB_NODT},
        {94, ADI_COUNT_OP, DB_INT_TYPE, DB_MNY_TYPE, DB_NODT},
        {95, ADI_COUNT_OP, DB_INT_TYPE, DB_TXT_TYPE, DB_NODT},
        {261, ADI_COUNT_OP, DB_INT_TYPE, DB_VCH_TYPE, DB_NODT},
        {480, ADI_COUNT_OP, DB_INT_TYPE, DB_LOGKEY_TYPE, DB_NODT},
        {499, ADI_COUNT_OP, DB_INT_TYPE, DB_TABKEY_TYPE, DB_NODT},
        {583, ADI_COUNT_OP, DB_INT_TYPE, DB_SEC_TYPE, DB_NODT},
        {921, ADI_COUNT_OP, DB_INT_TYPE, DB_SECID_TYPE, DB_NODT},
        {396, ADI_COUNT_STAR_OP, DB_INT_TYPE, DB_NODT, DB_NODT},
        {96, ADI_MAX_OP, DB_CHR_TYPE, DB_CHR_TYPE, DB_NODT},
        {262, ADI_MAX_OP, DB_CHA_TYPE, DB_CHA_TYPE, DB_NODT},
        {97, ADI_MAX_OP, DB_DTE_TYPE, DB_DTE_TYPE, DB_NODT},
        {98, ADI_MAX_OP, DB_FLT_TYPE, DB_FLT_TYPE, DB_NODT},
        {535, ADI_MAX_OP, DB_DEC_TYPE, DB_DEC_TYPE, DB_NODT},
        {99, ADI_MAX_OP, DB_INT_TYPE, DB_INT_TYPE, DB_NODT},
        {100, ADI_MAX_OP, DB_MNY_TYPE, DB_MNY_TYPE, DB_NODT},
        {101, ADI_MAX_OP, DB_TXT_TYPE, DB_TXT_TYPE, DB_NODT},
        {263, ADI_MAX_OP, DB_VCH_TYPE, DB_VCH_TYPE, DB_NODT},
        {481, ADI_MAX_OP, DB_LOGKEY_TYPE, DB_LOGKEY_TYPE, DB_NODT},
        {500, ADI_MAX_OP, DB_TABKEY_TYPE, DB_TABKEY_TYPE, DB_NODT},
        {584, ADI_MAX_OP, DB_SEC_TYPE, DB_SEC_TYPE, DB_NODT},
        {968, ADI_MAX_OP, DB_SECID_TYPE, DB_SECID_TYPE, DB_NODT},
        {102, ADI_MIN_OP, DB_CHR_TYPE, DB_CHR_TYPE, DB_NODT},
        {264, ADI_MIN_OP, DB_CHA_TYPE, DB_CHA_TYPE, DB_NODT},
        {103, ADI_MIN_OP, DB_DTE_TYPE, DB_DTE_TYPE, DB_NODT},
        {104, ADI_MIN_OP, DB_FLT_TYPE, DB_FLT_TYPE, DB_NODT},
        {536, ADI_MIN_OP, DB_DEC_TYPE, DB_DEC_TYPE, DB_NODT},
        {105, ADI_MIN_OP, DB_INT_TYPE, DB_INT_TYPE, DB_NODT},
        {106, ADI_MIN_OP, DB_MNY_TYPE, DB_MNY_TYPE, DB_NODT},
        {107, ADI_MIN_OP, DB_TXT_TYPE, DB_TXT_TYPE, DB_NODT},
        {482, ADI_MIN_OP, DB_LOGKEY_TYPE, DB_LOGKEY_TYPE, DB_NODT},
        {501, ADI_MIN_OP, DB_TABKEY_TYPE, DB_TABKEY_TYPE, DB_NODT},
        {585, ADI_MIN_OP, DB_SEC_TYPE, DB_SEC_TYPE, DB_NODT},
        {265, ADI_MIN_OP, DB_VCH_TYPE, DB_VCH_TYPE, DB_NODT},
        {108, ADI_SUM_OP, DB_FLT_TYPE, DB_FLT_TYPE, DB_NODT},
        {537, ADI_SUM_OP, DB_DEC_TYPE, DB_DEC_TYPE, DB_NODT},
        {109, ADI_SUM_OP, DB_INT_TYPE, DB_INT_TYPE, DB_NODT},
        {110, ADI_SUM_OP, DB_MNY_TYPE, DB_MNY_TYPE, DB_NODT},
        {465, ADI_SUM_OP, DB_DTE_TYPE, DB_DTE_TYPE, DB_NODT},
    };
    for (const Listed &l : listed) {
        const ADI_FI_ENTRY *fi = instance(l.id);
        ASSERT_NE(fi, nullptr) << l.id;
        EXPECT_EQ(fi->adi_fiopid, l.op) << l.id;
        EXPECT_EQ(fi->adi_dtresult, l.result) << l.id;
        EXPECT_EQ(fi->adi_dt[0], l.a) << l.id;
        EXPECT_EQ(fi->adi_dt[1], l.b) << l.id;
        // The argument count is derived from the row instead of being listed: each type other than
        // DB_NODT adds one. Instance 48 has two arguments, 75 has one and 396, count(*), has none.
        EXPECT_EQ(fi->adi_numargs, (l.a != DB_NODT) + (l.b != DB_NODT)) << l.id;
    }
}

// The ids the services name for the instances they serve: each sits on its
// operation (or kind of coercion) with its result and first argument type.
TEST(BuiltinTables, IdsNamedByTheServicesHaveTheirOperationAndTypes)
{
    // Finds an operation's id by its name, so the lists below can use the name a user would write,
    // synonyms included: "ascii" gives the id it shares with "c".
    auto op_id = [](const char *name) {
        for (const ADI_OP_ENTRY &op : operations())
            if (std::string(op.adi_opname) == name)
                return op.adi_opid;
        // Listed operations have no negative ids, so a misspelt name makes the comparison fail
        // instead of matching something. The type is spelled out because each return of the lambda
        // must have the same type as adi_opid.
        return int16_t{-2};
    };
    // Instances with the same operation, kind and result type share a group. An operation whose
    // result type depends on its argument therefore needs several.
    struct Group {
        const char *operation;   // null for a coercion of the given kind
        uint8_t kind;
        DB_DT_ID result;
        std::vector<std::pair<int, DB_DT_ID>> ids;   // instance id, first argument
    };
    // Short names to keep the rows readable. C and CHA are easily confused: C is DB_CHR_TYPE, the
    // datatype named "c", and CHA is DB_CHA_TYPE, named "char".
    constexpr DB_DT_ID C = DB_CHR_TYPE, CHA = DB_CHA_TYPE, TXT = DB_TXT_TYPE, VCH = DB_VCH_TYPE,
                       LTX = DB_LTXT_TYPE, INT = DB_INT_TYPE, FLT = DB_FLT_TYPE, DEC = DB_DEC_TYPE,
                       MNY = DB_MNY_TYPE, DTE = DB_DTE_TYPE, SEC = DB_SEC_TYPE, SID = DB_SECID_TYPE,
                       ANY = DB_ALL_TYPE, NONE = DB_NODT;
    // "pad", "squeeze" and "trim" show why operations are split: for c and text arguments they
    // give text, for char and varchar arguments they give varchar. Only the first argument's type
    // is listed, so a second argument is not checked here.
    const Group groups[] = {
        {"dbmsinfo", ADI_NORM_FUNC, VCH, {{397, VCH}}},
        {"session_priv", ADI_NORM_FUNC, CHA, {{954, ANY}}},
        {"zrtblstat", ADI_NORM_FUNC, INT, {{955, INT}}},
        {"resolve_table", ADI_NORM_FUNC, VCH, {{605, TXT}, {606, VCH}}},
        {"zrtotal_allocated_pages", ADI_NORM_FUNC, INT, {{652, INT}}},
        {"zrtotal_overflow_pages", ADI_NORM_FUNC, INT, {{653, INT}}},
        {"zrtypename", ADI_NORM_FUNC, CHA, {{398, INT}}},
        {"zr_dv_desc", ADI_NORM_FUNC, VCH,
         {{654, ANY}, {456, DTE}, {457, MNY}, {458, FLT}, {552, DEC}, {459, INT}, {460, C},
          {461, TXT}, {462, CHA}, {463, VCH}}},
        {"zr_ext_type", ADI_NORM_FUNC, INT, {{504, INT}}},
        {"zr_ext_length", ADI_NORM_FUNC, INT, {{505, INT}}},
        {"zruserlen", ADI_NORM_FUNC, INT, {{400, INT}}},
        {"zr_tabid_di", ADI_NORM_FUNC, CHA, {{443, INT}}},
        {"zr_di_tabid", ADI_NORM_FUNC, INT, {{444, CHA}}},
        {"hex", ADI_NORM_FUNC, VCH, {{368, ANY}, {369, CHA}, {370, TXT}, {371, VCH}, {900, SEC}, {901, SID}}},
        {"zrhexint", ADI_NORM_FUNC, INT, {{438, TXT}, {439, VCH}}},
        {"zr_iftrue", ADI_NORM_FUNC, ANY, {{604, INT}}},
        {"zrpermittype", ADI_NORM_FUNC, CHA, {{789, INT}}},
        {"pad", ADI_NORM_FUNC, TXT, {{446, C}, {174, TXT}}},
        {"pad", ADI_NORM_FUNC, VCH, {{447, CHA}, {308, VCH}}},
        {"squeeze", ADI_NORM_FUNC, TXT, {{445, C}, {183, TXT}}},
        {"squeeze", ADI_NORM_FUNC, VCH, {{315, CHA}, {316, VCH}}},
        {"trim", ADI_NORM_FUNC, TXT, {{190, C}, {191, TXT}}},
        {"trim", ADI_NORM_FUNC, VCH, {{319, CHA}, {320, VCH}}},
        {"zr_lolk", ADI_NORM_FUNC, DB_TABKEY_TYPE, {{750, ANY}, {751, DB_LBYTE_TYPE}}},
        {"decimal", ADI_NORM_FUNC, DEC,
         {{541, C}, {542, CHA}, {543, DEC}, {544, FLT}, {545, INT}, {546, MNY}, {547, TXT}, {548, VCH}}},
        {"date", ADI_NORM_FUNC, DTE, {{125, C}, {126, TXT}, {280, CHA}, {281, VCH}}},
        {"ascii", ADI_NORM_FUNC, C, {{118, DTE}}},
        {"vchar", ADI_NORM_FUNC, TXT, {{188, DTE}}},
        {"char", ADI_NORM_FUNC, CHA, {{270, DTE}}},
        {"varchar", ADI_NORM_FUNC, VCH, {{325, DTE}}},
        {"length", ADI_NORM_FUNC, INT, {{902, SEC}, {903, SID}}},
        {"seclabel_lub", ADI_NORM_FUNC, SEC, {{908, ANY}}},
        {"seclabel_disjoint", ADI_NORM_FUNC, INT, {{909, SEC}}},
        {"session_seclabel", ADI_NORM_FUNC, SEC, {{949, NONE}}},
        {"zrmacaccess", ADI_NORM_FUNC, INT, {{952, SEC}, {953, SID}}},
        {"mod", ADI_NORM_FUNC, INT, {{169, INT}}},
        {"zr_row_count", ADI_NORM_FUNC, INT, {{595, INT}}},
        {"abs", ADI_NORM_FUNC, FLT, {{111, FLT}}},
        {"abs", ADI_NORM_FUNC, DEC, {{538, DEC}}},
        {"abs", ADI_NORM_FUNC, INT, {{112, INT}}},
        {"_bintim", ADI_NORM_FUNC, INT, {{194, NONE}, {442, INT}}},
        {nullptr, ADI_COERCION, FLT, {{213, INT}, {230, FLT}, {349, LTX}, {568, DEC}}},
        {nullptr, ADI_COERCION, INT, {{214, FLT}, {231, INT}, {350, LTX}, {569, DEC}}},
        {nullptr, ADI_COERCION, DEC, {{570, INT}, {572, FLT}, {574, LTX}, {575, DEC}}},
        {nullptr, ADI_COERCION, DTE, {{215, C}, {216, TXT}, {336, CHA}, {348, LTX}, {363, VCH}}},
        {nullptr, ADI_COERCION, C, {{217, DTE}}},
        {nullptr, ADI_COERCION, TXT, {{218, DTE}}},
        {nullptr, ADI_COERCION, CHA, {{341, DTE}}},
        {nullptr, ADI_COERCION, LTX, {{342, DTE}}},
        {nullptr, ADI_COERCION, VCH, {{343, DTE}}},
    };
    for (const Group &g : groups)
        for (const auto &[id, first] : g.ids) {
            const ADI_FI_ENTRY *fi = instance(id);
            ASSERT_NE(fi, nullptr) << id;
            EXPECT_EQ(fi->adi_fitype, g.kind) << id;
            // Coercions carry ADI_NOOP instead of an operation, so there is no name to compare;
            // their kind, result and argument type identify them.
            if (g.operation != nullptr) {
                EXPECT_EQ(fi->adi_fiopid, op_id(g.operation)) << id << " " << g.operation;
            }
            EXPECT_EQ(fi->adi_dtresult, g.result) << id;
            // For functions without an argument, such as 949 and 194, the expected first type is
            // DB_NODT, so this check also covers them.
            EXPECT_EQ(fi->adi_dt[0], first) << id;
        }

    // The conversions named by operation only.
    const std::pair<const char *, std::vector<int>> by_operation[] = {
        {"float4", {135, 136, 137, 138, 288, 289, 549}},
        {"float8", {140, 141, 142, 143, 290, 291, 550}},
        {"int1", {145, 146, 147, 148, 149, 292, 293, 553}},
        {"int2", {150, 151, 152, 153, 154, 294, 295, 554}},
        {"int4", {155, 156, 157, 158, 159, 296, 297, 555}},
        {"ifnull", {372, 373, 374, 375, 376, 377, 378, 379, 551, 913, 950}},
        {"cos", {124}}, {"atan", {120}}, {"log", {166}}, {"sin", {179}}, {"sqrt", {182}},
        {"exp", {134}}, {"dba", {211}}, {"system_user", {596}}, {"session_user", {618}},
        {"initial_user", {651}}, {"_version", {210}}, {"_cpu_ms", {197}}, {"_et_sec", {198}},
        {"_dio_cnt", {199}}, {"_bio_cnt", {200}}, {"_pfault_cnt", {201}}, {"_ws_page", {202}},
        {"_phys_page", {203}}, {"_cache_req", {204}}, {"_cache_read", {205}},
        {"_cache_write", {206}}, {"_cache_rread", {207}}, {"_cache_size", {208}},
        {"_cache_used", {209}},
    };
    for (const auto &[name, ids] : by_operation)
        for (int id : ids) {
            const ADI_FI_ENTRY *fi = instance(id);
            ASSERT_NE(fi, nullptr) << id;
            EXPECT_EQ(fi->adi_fiopid, op_id(name)) << id << " " << name;
        }
    // Three sets of conversions checked by result type alone: float here, then integer, then
    // decimal.
    for (int id : {429, 430, 431, 432})
        EXPECT_EQ(instance(id)->adi_dtresult, FLT) << id;
    for (int id : {424, 425, 426, 427, 428})
        EXPECT_EQ(instance(id)->adi_dtresult, INT) << id;
    for (int id : {563, 564, 565, 566})
        EXPECT_EQ(instance(id)->adi_dtresult, DEC) << id;
    // One id from each of the three sets, its lowest, is checked for being a copy coercion.
    for (int id : {424, 429, 563})
        EXPECT_EQ(instance(id)->adi_fitype, ADI_COPY_COERCION) << id;
}

// Collects the datatype ids first and then checks that instances refer to nothing else, so an
// instance cannot name a type that the datatype table does not describe.
TEST(BuiltinTables, EveryTypeNamedHasAnEntry)
{
    // Seeded with DB_ALL_TYPE because instances such as 516 take any type and 604 gives one; it is
    // accepted whether or not a datatype entry has that id.
    std::set<DB_DT_ID> known = {DB_ALL_TYPE};
    for (const ADI_DT_ENTRY &dt : datatypes())
        if (dt.adi_dtid != DB_NODT)
            known.insert(dt.adi_dtid);
    for (const ADI_FI_ENTRY &fi : instances().first(864)) {
        EXPECT_TRUE(known.count(fi.adi_dtresult)) << fi.adi_finstid;
        for (int a = 0; a < fi.adi_numargs; ++a)
            EXPECT_TRUE(known.count(fi.adi_dt[a])) << fi.adi_finstid;
        // The type slots beyond the argument count must hold DB_NODT. For a unary instance this
        // checks the second slot, and for count(*) both.
        for (int a = fi.adi_numargs; a < 2; ++a)
            EXPECT_EQ(fi.adi_dt[a], DB_NODT) << fi.adi_finstid;
    }
}

// Checks the pairs of comparisons that stand for each other's negation, so that a negated
// comparison can be replaced by its partner on the same operands.
TEST(BuiltinTables, ComplementsPointBack)
{
    for (const ADI_FI_ENTRY &fi : instances().first(864)) {
        if (fi.adi_fitype != ADI_COMPARISON) {
            // Other kinds have no complement and must store -1, a value that no instance has as
            // its id.
            EXPECT_EQ(fi.adi_cmplmnt, -1) << fi.adi_finstid;
            continue;
        }
        const ADI_FI_ENTRY *other = instance(fi.adi_cmplmnt);
        ASSERT_NE(other, nullptr) << fi.adi_finstid;
        // The link must lead back to where it started, so complements come strictly in pairs, and
        // two instances cannot name the same partner.
        EXPECT_EQ(other->adi_cmplmnt, fi.adi_finstid);
        // The partner must take the same types in the same order: the complement of a float and
        // integer comparison may not be the integer and float one.
        EXPECT_EQ(other->adi_dt[0], fi.adi_dt[0]);
        EXPECT_EQ(other->adi_dt[1], fi.adi_dt[1]);
        // Rules out an instance that names itself, which would meet each of the checks above.
        EXPECT_NE(other->adi_fiopid, fi.adi_fiopid);
    }
}

// Callers reach a routine by using the instance id as an index into this table, so an entry in the
// wrong place would run a different function. The test walks the table by index and compares each
// entry with that index.
TEST(BuiltinTables, LookupPointsAtTheInstanceOfItsId)
{
    int carried = 0;
    for (std::size_t id = 0; id < lookup().size(); ++id) {
        const ADI_FI_LKUP_ENTRY &entry = lookup()[id];
        if (entry.adi_fi == nullptr) {
            // An unused id must be empty in both respects; a routine without an instance would
            // have no description of its arguments or result.
            EXPECT_FALSE(is_set(entry.adi_func)) << id;
            continue;
        }
        ++carried;
        EXPECT_EQ(entry.adi_fi->adi_finstid, static_cast<int16_t>(id));
        // The two bounds show that the entry points into the built-in instance table itself, not
        // at a copy, and never at the end entry in position 864.
        EXPECT_GE(entry.adi_fi, &instances()[0]);
        EXPECT_LT(entry.adi_fi, &instances()[864]);
        // An aggregate needs three routines, to begin, to take the next value and to end. Other
        // instances have one at most, so for them the begin and end slots must be empty.
        const bool aggregate = entry.adi_fi->adi_fitype == ADI_AGG_FUNC;
        EXPECT_EQ(is_set(entry.adi_agbgn), aggregate) << id;
        EXPECT_EQ(is_set(entry.adi_agend), aggregate) << id;
        if (aggregate) {
            // Looks at the member that aggregates are called through, while the other checks here
            // only ask whether a slot is filled.
            EXPECT_NE(entry.adi_func.agnext, nullptr) << id;
        }
    }
    // One fewer than the 864 real instances: "zrxyzzy", instance 433, is in the instance table but
    // its lookup entry is empty, as the next two checks confirm.
    EXPECT_EQ(carried, 863);
    EXPECT_EQ(lookup()[433].adi_fi, nullptr);   // "zrxyzzy"
    ASSERT_NE(instance(433), nullptr);
}

TEST(BuiltinTables, OperatorsWithoutOrWithFewInstances)
{
    // Gives an operation's instance count by name. An unknown name gives -1, so the checks for 0
    // below cannot be passed by an operation that is missing from the table.
    auto count_of = [](const char *name) {
        for (const ADI_OP_ENTRY &op : operations())
            if (std::string(op.adi_opname) == name)
                return op.adi_opcntfi;
        return -1;
    };
    // The two counts differ by one because "max" has an instance for the short security label,
    // 968, and "min" has none. The loop at the end checks the missing one directly.
    EXPECT_EQ(count_of("min"), 12);
    EXPECT_EQ(count_of("max"), 13);
    EXPECT_EQ(count_of("exists"), 0);
    EXPECT_EQ(count_of("not exists"), 0);
    EXPECT_EQ(count_of("long_varchar"), 0);
    EXPECT_EQ(count_of("long_byte"), 0);
    // A synonym must carry the count of the name it stands for, not 0, or a search by that name
    // would find no instances.
    EXPECT_EQ(count_of("average"), count_of("avg"));
    EXPECT_EQ(instance(968)->adi_fiopid, ADI_MAX_OP);
    EXPECT_EQ(instance(968)->adi_dt[0], DB_SECID_TYPE);
    for (const ADI_FI_ENTRY &fi : instances()) {
        if (fi.adi_fiopid == ADI_MIN_OP) {
            EXPECT_NE(fi.adi_dt[0], DB_SECID_TYPE);
        }
    }
}

// The instances that the expression executor computes itself have no routine;
// every other instance has a routine of its own.
TEST(BuiltinTables, OnlyTheExecutorsInstancesLackARoutine)
{
    // Holds the ids that follow no simple rule; the loop below adds those that can be told by
    // operator and argument type. An instance that gains a routine has to leave this set, and one
    // that is moved into the executor has to join it.
    std::set<int> computed = {
        // arithmetic on float, decimal and integer, and "+" on bit strings
        59, 521, 410, 520, 522, 524, 411, 523, 60, 73, 49, 518, 50, 56, 519, 57, 75, 530, 76,
        78, 531, 79, 66, 526, 412, 413, 527, 525, 529, 528, 67, 655, 658,
        // the null tests
        380, 381, 382, 383, 384, 385, 386, 387, 471, 490, 516,
        388, 389, 390, 391, 392, 393, 394, 395, 472, 491, 517,
        // like and not like
        246, 247, 248, 249, 250, 251, 252, 253,
        // the short security label comparisons, by the label rules
        914, 915, 916, 917, 918, 919, 937, 938, 939, 940, 941, 942, 943, 944, 945, 946, 947, 948,
        // server functions, "_version", "dba", the user names
        194, 442, 197, 198, 199, 200, 201, 202, 203, 204, 205, 206, 207, 208, 209,
        210, 211, 212, 596, 618, 651,
        // mathematical functions, "mod", "zr_row_count"
        111, 538, 112, 120, 124, 134, 166, 179, 182, 169, 595,
    };
    // comparisons of c, text, char, varchar, float, integer and decimal
    const std::set<DB_DT_ID> basic = {DB_CHR_TYPE, DB_TXT_TYPE, DB_CHA_TYPE, DB_VCH_TYPE,
                                      DB_FLT_TYPE, DB_INT_TYPE, DB_DEC_TYPE};
    for (const ADI_FI_ENTRY &fi : instances().first(864)) {
        // Also matches the "like" and "not like" instances that are already listed; adding an id
        // to the set again changes nothing.
        if (fi.adi_fitype == ADI_COMPARISON && basic.count(fi.adi_dt[0]) && basic.count(fi.adi_dt[1]))
            computed.insert(fi.adi_finstid);
        // "concat" and "left" on bit strings, "shift" on long byte
        if ((fi.adi_fiopid == ADI_CONCAT_OP || fi.adi_fiopid == ADI_LEFT_OP) &&
            (fi.adi_dt[0] == DB_BIT_TYPE || fi.adi_dt[0] == DB_VBIT_TYPE))
            computed.insert(fi.adi_finstid);
        if (fi.adi_fiopid == ADI_SHIFT_OP && fi.adi_dt[0] == DB_LBYTE_TYPE)
            computed.insert(fi.adi_finstid);
    }
    // Goes through the lookup table because that is where the routines are kept. Empty entries are
    // skipped, which leaves instance 433 out of this check.
    for (const ADI_FI_LKUP_ENTRY &entry : lookup()) {
        if (entry.adi_fi == nullptr)
            continue;
        const int id = entry.adi_fi->adi_finstid;
        // Works both ways: it fails for a routine missing where one is needed, and equally for a
        // routine present on an instance that the executor is said to compute.
        EXPECT_EQ(!is_set(entry.adi_func), computed.count(id) != 0) << "instance " << id;
    }
}

// An instance with a work area says so by its flag, and only those do; the
// long varchar functions take 4,016 bytes.
TEST(BuiltinTables, WorkAreasAreFlagged)
{
    for (const ADI_FI_ENTRY &fi : instances().first(864)) {
        const bool flagged = (fi.adi_fiflags & ADI_F4_WORKSPACE) != 0;
        // Aggregates are held to the opposite rule: many have a work area, but they never carry
        // the flag. Instance 97 has 12 bytes and no flag, so the comparison below would fail for
        // it.
        if (fi.adi_fitype == ADI_AGG_FUNC) {
            EXPECT_FALSE(flagged) << fi.adi_finstid;
            continue;
        }
        // The flag and a length other than zero must come together. A length without the flag
        // fails here just as a flag without a length does.
        EXPECT_EQ(flagged, fi.adi_agwsdv_len != 0) << fi.adi_finstid;
        if (flagged) {
            EXPECT_EQ(fi.adi_agwsdv_len, 4016) << fi.adi_finstid;
            // Among non-aggregates, only functions that give a long varchar or a long byte may
            // have a work area.
            EXPECT_TRUE(fi.adi_dtresult == DB_LVCH_TYPE || fi.adi_dtresult == DB_LBYTE_TYPE);
        }
    }
    struct Work {
        int id;
        int32_t size;
    };
    // A sample of aggregate sizes, which depend on the type handled: 12 bytes for the largest or
    // smallest date, 16 for an object_key, 24 for a security label. The average of floats (87) and
    // "any" on c (81) ask for none.
    const Work aggregates[] = {{97, 12}, {103, 12}, {481, 16}, {482, 16}, {533, 16}, {537, 16},
                               {584, 24}, {968, 24}, {96, 4098}, {265, 4098}, {87, 0}, {81, 0}};
    for (const Work &w : aggregates)
        EXPECT_EQ(instance(w.id)->adi_agwsdv_len, w.size) << w.id;
}

TEST(BuiltinTables, OutputDefaultsAndMonthSizes)
{
    const ADF_OUTARG &d = Adf_outarg_default;
    // Gathered into an array so that all integer settings can be compared at once. The order must
    // match that of the expected values below.
    const int32_t integers[] = {d.ad_c_width, d.ad_t_width, d.ad_i1_width, d.ad_i2_width,
                                d.ad_i4_width, d.ad_f4_width, d.ad_f8_width, d.ad_f4_prec,
                                d.ad_f8_prec, d.ad_unused[0], d.ad_unused[1]};
    // In the order above: widths 6, 6, 6, 6, 13, 11 and 11, precisions 3 and 3, and -1 for the two
    // unused fields.
    const int32_t expected[] = {6, 6, 6, 6, 13, 11, 11, 3, 3, -1, -1};
    // The three-iterator form of std::equal takes its length from the first range, so the expected
    // array must have at least as many elements; both have 11. A failure says only that some
    // setting differs, not which one.
    EXPECT_TRUE(std::equal(std::begin(integers), std::end(integers), std::begin(expected)));
    EXPECT_EQ(d.ad_f4_style, 'n');
    EXPECT_EQ(d.ad_f8_style, 'n');
    // The month lengths must add up to a common year, so the table itself holds no leap day.
    int days = 0;
    for (int32_t n : Adu_zr_dmsize)
        days += n;
    EXPECT_EQ(days, 365);
    // February at index 1 shows that January is at index 0; code that numbers months from 1 must
    // subtract one before using the table.
    EXPECT_EQ(Adu_zr_dmsize[1], 28);
}

}  // namespace
