// Record descriptors without a database: detail lines into statement
// descriptors (tokens by datatype, ids by level, the values text made
// once), the lines refused whole, the debugging print, the tables of
// descriptors, and the graph entry points of the shipped library.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "base/tests/recorded_errors.h"
#include "fe_copyutil.h"
#include "fe_graph.h"

namespace {

// The tests feed detail lines to ZRCUltdLineToDescriptor and look at the bound variables in the
// record's SQLDA, at its values text and at the debugging print. The records that cu_recfor
// returns are shared global objects, so their SQLDA and values text outlive a test and serve again
// for the next line. Token variables hold the address of a DB_DATA_VALUE, which integer_at and
// text_at follow, while id variables point straight into the caller's ids array. The last test
// instead loads a shared library and calls its graph entry points.
std::string printed(CURECORD *record)
{
    char *text = nullptr;
    std::size_t size = 0;
    FILE *stream = open_memstream(&text, &size);
    ZRCUpcaPrintCurecordArgv(stream, record);
    // The stream settles text and size when it is closed, so the close must come before they are
    // read; the buffer then belongs to the caller, who frees it.
    std::fclose(stream);
    std::string out(text, size);
    std::free(text);
    return out;
}

// Meant for token variables: an id variable holds the address of the number itself, not of a
// DB_DATA_VALUE.
int32_t integer_at(const ZRSQLVAR &var)
{
    const auto *value = reinterpret_cast<const DB_DATA_VALUE *>(var.sqldata);
    return *static_cast<const int32_t *>(value->db_data);
}

// The length comes from the descriptor and not from a closing null, so zero bytes inside the value
// are kept.
std::string text_at(const ZRSQLVAR &var)
{
    const auto *value = reinterpret_cast<const DB_DATA_VALUE *>(var.sqldata);
    return std::string(static_cast<const char *>(value->db_data), static_cast<std::size_t>(value->db_length));
}

TEST(RecordDescriptors, EveryCodeOfTheTableHasItsDescriptorAndOthersNone)
{
    EXPECT_EQ(cu_recfor(1502), &ZRCUlwrListwrightRecord);
    EXPECT_EQ(cu_recfor(2262), &ZRCUkorKzpObjectRecord);
    EXPECT_EQ(cu_recfor(CU_ENCGRAPH), &ZRCUenrENcodedRecord);
    EXPECT_EQ(cu_recfor(4242), nullptr);
    CURECORD *form = cu_recfor(1601);
    ASSERT_EQ(form, &ZRCUforFOrmRecord);
    ASSERT_NE(form->sqlda, nullptr);
    EXPECT_EQ(form->sqlda->sqln, 17);
    EXPECT_EQ(form->writer, &ZRCUcfoCopyFormOut);
    EXPECT_STREQ(form->clear[3].table, "zr_encoded_forms");
    EXPECT_EQ(ZRCUaprAPplRecord.deleter, &ZRCUdaDeleteAppl);
    EXPECT_EQ(ZRCUattATtributeTlist[2].source, CU_SRC_ID);
    EXPECT_EQ(ZRCUattATtributeTlist[2].index, 3);
    EXPECT_STREQ(zrCUescExtSysCatalogs[4].table, "zr_vqtables");
    EXPECT_EQ(zrCUescExtSysCatalogs[5].bit, CU_NOTYPE);
}

TEST(RecordDescriptors, ADetailLineFillsTheStatementDescriptorAndTheValuesTextIsMadeOnce)
{
    CURECORD *report = cu_recfor(1501);
    ASSERT_NE(report, nullptr);
    // Slot 0 is the zero-based index of the top entry and the ids start at slot 1, so this stack
    // holds one id, 20001.
    int32_t ids[CU_IDSTACK_SIZE] = {0, 20001, 0, 0, 0};
    char line[] = "\tf\t3\t1\t1\t0\n";
    ASSERT_EQ(ZRCUltdLineToDescriptor(report, line, ids), 0);
    EXPECT_STREQ(report->values,
                 "(reptype,repacount,repscount,repqcount,repbcount,object_id) VALUES (?,?,?,?,?,?)");
    const SQLDA &sqlda = *report->sqlda;
    EXPECT_EQ(sqlda.sqld, 6);
    EXPECT_EQ(sqlda.sqlvar[0].sqltype, 44);
    EXPECT_EQ(sqlda.sqlvar[0].sqllen, static_cast<short>(sizeof(DB_DATA_VALUE)));
    EXPECT_EQ(text_at(sqlda.sqlvar[0]), "f");
    EXPECT_EQ(integer_at(sqlda.sqlvar[1]), 3);
    EXPECT_EQ(sqlda.sqlvar[5].sqltype, 30);
    // The variable points into ids itself, so the array must live until the statement has run.
    EXPECT_EQ(sqlda.sqlvar[5].sqldata, reinterpret_cast<char *>(&ids[1]));
    EXPECT_EQ(printed(report),
              "CURECORD: # = 6, table = zr_reports\n"
              "\tinsert=(reptype,repacount,repscount,repqcount,repbcount,object_id) VALUES (?,?,?,?,?,?)\n"
              "\tTlist[0], source=1, offset=1, name=reptype character: f\n"
              "\tTlist[1], source=1, offset=2, name=repacount integer: 3\n"
              "\tTlist[2], source=1, offset=3, name=repscount integer: 1\n"
              "\tTlist[3], source=1, offset=4, name=repqcount integer: 1\n"
              "\tTlist[4], source=1, offset=5, name=repbcount integer: 0\n"
              "\tTlist[5], source=2, offset=1, name=object_id integer: 0\n");
    // A shorter line: the values text stays, the missing tokens are empty.
    const char *values = report->values;
    char short_line[] = "\tq\n";
    ASSERT_EQ(ZRCUltdLineToDescriptor(report, short_line, ids), 0);
    EXPECT_EQ(report->values, values);
    EXPECT_EQ(text_at(sqlda.sqlvar[0]), "q");
    // The record is reused, so a missing token has to be reset; otherwise the 3 of the line before
    // would still be there.
    EXPECT_EQ(integer_at(sqlda.sqlvar[1]), 0);
}

TEST(RecordDescriptors, AnEscapedVaryingValueIsDecodedAndCarriesItsCount)
{
    CURECORD *escapes = cu_recfor(-780);
    ASSERT_NE(escapes, nullptr);
    int32_t ids[CU_IDSTACK_SIZE] = {1, 20001, 20002, 0, 0};
    char line[] = "\t2\ta\\tb\\\\\n";
    ASSERT_EQ(ZRCUltdLineToDescriptor(escapes, line, ids), 0);
    const SQLDA &sqlda = *escapes->sqlda;
    EXPECT_EQ(integer_at(sqlda.sqlvar[0]), 2);
    // A two-byte count, low byte first, stands before the four decoded characters a, tab, b and
    // backslash. The explicit 6 keeps the zero byte inside the expected string.
    EXPECT_EQ(text_at(sqlda.sqlvar[1]), std::string("\x04\0a\tb\\", 6));
    EXPECT_EQ(sqlda.sqlvar[2].sqldata, reinterpret_cast<char *>(&ids[2]));
}

TEST(RecordDescriptors, ALineThatDoesNotFitIsRefusedWhole)
{
    RecordedErrors errors;
    int32_t ids[CU_IDSTACK_SIZE] = {1, 20001, 20002, 0, 0};
    std::string many;
    for (int i = 0; i < 28; ++i)
        many += "\t" + std::to_string(i);
    // The value may have 1990 characters once decoded: 1989 letters and two tab escapes make 1991.
    // "ff" is too long for the one-character reptype, and 28 tokens are too many for the field
    // record, whose message gives that number.
    const struct {
        int32_t code;
        std::string line;
        const char *named;
    } cases[] = {
        {-780, "\t1\t" + std::string(1991, 'v') + "\n", "encode_estring"},
        {-780, "\t1\t" + std::string(1989, 'v') + "\\t\\t\n", "encode_estring"},
        {1501, "\tff\t1\n", "reptype"},
        {CU_FIELD, many + "\n", "28"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.named);
        errors_shown.clear();
        std::string line = c.line;
        EXPECT_EQ(ZRCUltdLineToDescriptor(cu_recfor(c.code), line.data(), ids),
                  static_cast<int32_t>(E_CU0017_LINE_REFUSED));
        ASSERT_EQ(errors_shown.size(), 1u);
        EXPECT_NE(errors_shown[0].find("E_CU0017"), std::string::npos);
        EXPECT_NE(errors_shown[0].find(c.named), std::string::npos);
    }
    std::string fits = "\t1\t" + std::string(1990, 'v') + "\n";
    EXPECT_EQ(ZRCUltdLineToDescriptor(cu_recfor(-780), fits.data(), ids), 0);
}

TEST(RecordDescriptors, AFreshDescriptorPrintsThatItHasNotBeenInited)
{
    CU_COLUMN columns[] = {{CU_SRC_TOKEN, 1, "a", {nullptr, 4, 30, 0}}};
    CURECORD fresh = {1, columns, "t", 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    char address[32];
    // The text that %p gives differs between systems, so the expected address is made with the
    // same conversion.
    std::snprintf(address, sizeof address, "%p", static_cast<void *>(&fresh));
    EXPECT_EQ(printed(&fresh), std::string("The CURECORD at address ") + address + " has not been inited\n");
}

TEST(GraphEntryPoints, EachResolvesInTheLibraryAndReturns)
{
    void *library = dlopen(FORMSRT_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    int found = 0;
// FE_GRAPH_ENTRY_POINTS applies this macro to its names. #name gives dlsym the string to look up,
// and a name that does not resolve is reported and not called, so found counts the calls that
// returned.
#define CALL_ENTRY_POINT(name)                                                        \
    {                                                                                 \
        auto *routine = reinterpret_cast<void (*)(int, const char *)>(dlsym(library, #name)); \
        EXPECT_NE(routine, nullptr) << #name;                                         \
        if (routine != nullptr) {                                                     \
            routine(7, "ignored");                                                    \
            ++found;                                                                  \
        }                                                                             \
    }
    FE_GRAPH_ENTRY_POINTS(CALL_ENTRY_POINT)
#undef CALL_ENTRY_POINT
    EXPECT_EQ(found, 31);
    dlclose(library);
}

}  // namespace
