// Trace flags, the operation table print (against its golden file) and the
// management-object classes over the datatype, operation and instance
// tables.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "adf.h"
#include "adf_errors.h"
#include "adf_trace.h"
#include "setup/management_objects.h"
#include "tests/started_facility.h"

namespace {

class Tracing : public StartedFacility {};

// The same error is raised twice, once with the flag set and once with it cleared. The second half
// is the control: it shows that the zero length came from the flag and not from a message that
// can't be found.
TEST_F(Tracing, FlagEightSkipsMessageLookup)
{
    ADB_TRACE_REQUEST set{ADB_TRACE_SET, ADF_008_NO_ERLOOKUP};
    ASSERT_EQ(adb_trace(&set), E_DB_OK);
    adu_error(cb(), E_AD2004_BAD_DTID, 0);
    EXPECT_EQ(s.err().ad_emsglen, 0);

    ADB_TRACE_REQUEST clear{ADB_TRACE_CLEAR, ADF_008_NO_ERLOOKUP};
    ASSERT_EQ(adb_trace(&clear), E_DB_OK);
    adu_error(cb(), E_AD2004_BAD_DTID, 0);
    EXPECT_GT(s.err().ad_emsglen, 0);
}

// Rejected requests differ in status: a flag number of 13 or -1 gives a warning, while action 3
// gives an error even with flag 8. ADB_TRACE_NONE is accepted but must still leave the flags
// alone.
TEST_F(Tracing, BadRequestsChangeNothing)
{
    struct Case {
        int32_t action;
        int32_t flag;
        DB_STATUS status;
    };
    const Case cases[] = {
        {ADB_TRACE_SET, 13, E_DB_WARN}, {ADB_TRACE_SET, -1, E_DB_WARN},
        {ADB_TRACE_CLEAR, 13, E_DB_WARN}, {3, 8, E_DB_ERROR},
        {ADB_TRACE_NONE, 8, E_DB_OK},
    };
    // The snapshot is taken once, before the loop, so a change made by one case also fails the
    // comparison in the cases after it.
    ADF_TRACE_AREA before;
    std::memcpy(&before, &block->adf_trace, sizeof before);
    for (const Case &c : cases) {
        ADB_TRACE_REQUEST request{c.action, c.flag};
        EXPECT_EQ(adb_trace(&request), c.status) << c.action << " " << c.flag;
        EXPECT_EQ(std::memcmp(&before, &block->adf_trace, sizeof before), 0);
    }
    // Bad requests are reported through the return status alone; the session's error code stays
    // zero.
    EXPECT_EQ(s.err().ad_errcode, 0);
    adb_breakpoint();
}

TEST_F(Tracing, OperationTablePrintEqualsItsGoldenFile)
{
    std::ifstream file(ADF_TESTS_DIR "/optab_print.golden");
    // Stops here if the golden file can't be opened, rather than comparing the print with an empty
    // string.
    ASSERT_TRUE(file.good());
    std::stringstream golden;
    golden << file.rdbuf();
    // Capture has to begin before the print and be ended by GetCapturedStdout, which also restores
    // stdout.
    testing::internal::CaptureStdout();
    adb_optab_print();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, golden.str());

    // Between the dash lines: one line per operation.
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // One line precedes the first rule, so 152 lines less that line and the two rules leave 149
    // operations. A new operation changes this count as well as the golden file.
    ASSERT_EQ(lines.size(), 152u);
    EXPECT_EQ(lines[1], std::string(49, '-'));
    EXPECT_EQ(lines.back(), std::string(48, '-'));
    int none = 0;
    // Each comparison adds 0 or 1, so the sum is the number of lines ending in the marker.
    for (const std::string &line : lines)
        none += line.ends_with("  < none >");
    EXPECT_EQ(none, 4);
}

class ManagementObjects : public StartedFacility {
protected:
    std::string get(const char *classid, const char *instance, int32_t *status)
    {
        // Zero-filled so that the returned string is empty, not garbage, when MOget fails without
        // writing.
        char out[64] = {};
        *status = MOget(classid, instance, sizeof out, out);
        return out;
    }
};

TEST_F(ManagementObjects, ClassTablesNameTheirIndexClass)
{
    const auto tables = adf::mo_class_tables();
    // Expected class counts, in the order of the tables. The loop runs to tables.size(), so a
    // further table needs an entry here too.
    const size_t sizes[] = {4, 4, 8};
    for (size_t t = 0; t < tables.size(); ++t) {
        ASSERT_EQ(tables[t].size(), sizes[t]);
        // Element 0 of each table is its index class; the other classes must carry its class id
        // and its index routine. The size assertion above guards this access.
        const MO_CLASS_DEF &index = tables[t][0];
        EXPECT_EQ(index.get, MOpvget);
        for (const MO_CLASS_DEF &c : tables[t]) {
            EXPECT_EQ(c.perms, 0x2492) << c.classid;
            EXPECT_STREQ(c.index, index.classid) << c.classid;
            EXPECT_EQ(c.idx, index.idx) << c.classid;
            EXPECT_EQ(c.set, MOnoset) << c.classid;
            EXPECT_EQ(c.flags, 0);
            EXPECT_EQ(c.cdata, nullptr);
        }
    }
    // Start-up registered the classes already: a second registration is
    // refused and changes nothing.
    EXPECT_EQ(adg_mo_register(), MO_CLASS_EXISTS);
}

TEST_F(ManagementObjects, GetReadsTheEntriesOfTheCurrentTables)
{
    int32_t status = 0;
    EXPECT_EQ(get("exp.adf.adg.dt_name", "1", &status), "c");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(get("exp.adf.adg.dt_id", "1", &status), "32");
    get("exp.adf.adg.dt_name", "0", &status);
    EXPECT_EQ(status, MO_NO_INSTANCE);
    get("exp.adf.adg.dt_name", "x", &status);
    EXPECT_EQ(status, MO_NO_INSTANCE);

    // Entry 34 has no successor with a positive id, so the walk ends here. Adding datatypes at the
    // end of the table moves this number.
    char instance[16] = "34";
    char out[64];
    EXPECT_EQ(MOgetnext("exp.adf.adg.dt_name", sizeof instance, instance, sizeof out, out),
              MO_NO_INSTANCE);

    // An unknown message to an index routine.
    void *object = nullptr;
    char one[] = "1";
    // Calls the index routine directly because MOget and MOgetnext take no message argument. The
    // instance "1" is valid, so only the message can be refused.
    EXPECT_EQ(adf::mo_class_tables()[0][0].idx(3, nullptr, sizeof one, one, &object), MO_BAD_MSG);
}

// Builds the expected list straight from each table, then walks the same class with MOgetnext and
// compares both content and order. Datatype entry 1 with id 32, for example, appears as "1=32".
TEST_F(ManagementObjects, WalksListEntriesWithAPositiveId)
{
    struct Group {
        const char *id_class;
        std::vector<std::string> expected;   // "number=id"
    };
    std::vector<Group> groups = {{"exp.adf.adg.dt_id", {}}, {"exp.adf.adg.op_id", {}},
                                 {"exp.adf.adg.fi_id", {}}};
    // The area size is in bytes, so dividing by the entry size gives the number of entries,
    // including entry 0, which the loop skips.
    const size_t dts = static_cast<size_t>(block->adf_dt_size) / sizeof(ADI_DT_ENTRY);
    for (size_t i = 1; i < dts; ++i)
        if (block->adf_dt_table[i].adi_dtid > 0)
            groups[0].expected.push_back(std::to_string(i) + "=" +
                                         std::to_string(block->adf_dt_table[i].adi_dtid));
    const size_t ops = static_cast<size_t>(block->adf_op_size) / sizeof(ADI_OP_ENTRY);
    for (size_t i = 1; i < ops; ++i)
        if (block->adf_op_table[i].adi_opid > 0)
            groups[1].expected.push_back(std::to_string(i) + "=" +
                                         std::to_string(block->adf_op_table[i].adi_opid));
    // The bound is inclusive here because adf_fi_count is used as the last entry number, unlike
    // the entry totals above.
    for (size_t i = 1; i <= static_cast<size_t>(block->adf_fi_count); ++i)
        if (block->adf_fi_table[i].adi_finstid > 0)
            groups[2].expected.push_back(std::to_string(i) + "=" +
                                         std::to_string(block->adf_fi_table[i].adi_finstid));
    for (const Group &g : groups) {
        std::vector<std::string> walked;
        // MOgetnext reads the current instance from this buffer and writes the next one back, so
        // it serves as the cursor. Starting at "0" lets entry 1 come first.
        char instance[16] = "0";
        char out[64];
        while (MOgetnext(g.id_class, sizeof instance, instance, sizeof out, out) == 0)
            walked.push_back(std::string(instance) + "=" + out);
        EXPECT_EQ(walked, g.expected) << g.id_class;
        // Keeps the comparison from passing on two empty or nearly empty lists.
        EXPECT_GT(walked.size(), 10u);
    }
}

TEST_F(ManagementObjects, KindWords)
{
    // The first operation of kind 2 and the first coercion instance.
    const size_t ops = static_cast<size_t>(block->adf_op_size) / sizeof(ADI_OP_ENTRY);
    // Entries without a positive id are passed over, since the index doesn't offer them as
    // instances.
    size_t op = 1;
    while (op < ops && (block->adf_op_table[op].adi_optype != ADI_OPERATOR ||
                        block->adf_op_table[op].adi_opid <= 0))
        ++op;
    size_t fi = 1;
    // The search relies on the table holding at least one coercion instance.
    while (block->adf_fi_table[fi].adi_fitype != ADI_COERCION)
        ++fi;
    int32_t status = 0;
    EXPECT_EQ(get("exp.adf.adg.op_type", std::to_string(op).c_str(), &status), "OPERATOR");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(get("exp.adf.adg.fi_type", std::to_string(fi).c_str(), &status), "COERCION");
    EXPECT_EQ(status, 0);
    // A buffer too short for the word.
    char small[4];
    // "COERCION" needs nine bytes with its terminator and the buffer has four, so a failure status
    // is expected in place of a shortened word.
    EXPECT_EQ(MOget("exp.adf.adg.fi_type", std::to_string(fi).c_str(), sizeof small, small),
              0xD54011);
}

}  // namespace
