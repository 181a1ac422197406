// The object database stand-in: transactions and their snapshot, scans
// and their end statuses, collections, the option parser, wildcards,
// decimal conversion, areas, failure injection and the recovery point.
#include <odb/datamgr.h>
#include <odb/odbagent.h>
#include <odb/odbseed.h>
#include <odb/sysctl.h>
#include <odb/toolopts.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Exercises the database, the option parser and the utility calls through their public functions,
// with the odbseed_ calls setting the scene. The fixture gives its tests two families, the class
// Item and two objects without slots, instances 1 and 2, the second of which serves as the
// collection. Tests outside the fixture that change the database, settings or log reset them on
// their own, because that state is shared by the whole process. ASSERT is used where later steps
// need the result, EXPECT where the test can go on.
class StandIn : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first, so that families left by an earlier test cannot make the same names and
        // numbers be refused.
        odbseed_Reset();
        ASSERT_EQ(odbseed_AddFamily(7, "shopCF", ODB_CF_KIND_USER, "/tmp"), 0);
        ASSERT_EQ(odbseed_AddFamily(8, "otherCF", 2, "/tmp"), 0);
        ASSERT_EQ(odbseed_AddClass("shopCF", 40, "Item", ODB_CL_DEFINED, 2), 0);
        // Looked up anew for each test, since the reset discards the record that an earlier
        // pointer led to.
        ASSERT_EQ(odb_OmsClClassName2Op(cb, "shopCF", "Item", &item), 0);
        ASSERT_EQ(odbseed_NewObject(&item->cl_oid, nullptr, 0, &seeded), 0);
        // The order of these two calls matters: the tests expect the seeded object to be instance
        // 1 and the collection to be instance 2.
        ASSERT_EQ(odbseed_NewObject(&item->cl_oid, nullptr, 0, &set), 0);
    }
    void TearDown() override { odbseed_Reset(); }

    // Uses EXPECT because the fatal ASSERT forms need a function returning void.
    std::vector<uint32_t> instances()
    {
        std::vector<uint32_t> found;
        ODB_OBSCAN *scan = nullptr;
        EXPECT_EQ(odb_OmsObOpenScan(cb, item, &scan), 0);
        ODB_OID oid{};
        int32_t status;
        while ((status = odb_OmsObGet(cb, scan, &oid)) == 0) found.push_back(oid.oid_inst);
        // The loop stops on any status but 0, so this tells a proper end from a failure halfway.
        EXPECT_EQ(status, ODB_OB_SCAN_END);
        odb_OmsObCloseScan(cb, scan);
        return found;
    }

    // The members of the collection object, read like instances() but through the scan of
    // references.
    std::vector<uint32_t> elements()
    {
        std::vector<uint32_t> found;
        ODB_INSCAN *scan = nullptr;
        EXPECT_EQ(odb_OmsObOpenInRef(cb, &set, &scan), 0);
        ODB_OID oid{};
        int32_t status;
        while ((status = odb_OmsObGetInRef(cb, scan, &oid)) == 0) found.push_back(oid.oid_inst);
        EXPECT_EQ(status, ODB_OB_SCAN_END);
        odb_OmsObCloseInRef(cb, scan);
        return found;
    }

    ODB_CB *cb = omt_getodbcb();
    const ODB_CLASS *item = nullptr;
    ODB_OID seeded{}, set{};
};

TEST_F(StandIn, RollBackRestoresInstancesAndCollectionsCommitKeepsThem)
{
    ODB_SESPARM parm{};
    ASSERT_EQ(odb_OmsSsSetDefaultSesParm(cb, &parm), 0);
    ASSERT_EQ(odb_OmsSsStart(cb, &parm), 0);
    // Done before the transaction, so this membership is part of the snapshot and must come back.
    ASSERT_EQ(odb_OmsObAddIn(cb, &set, &seeded), 0);

    ASSERT_EQ(odb_OmsTrBegin(cb), 0);
    // Transactions do not nest, and the refused call must leave the first one in place for the
    // steps below.
    EXPECT_EQ(odb_OmsTrBegin(cb), ODB_IN_TRANSACTION);
    ODB_OID made{};
    ASSERT_EQ(odb_OmsObNew(cb, item, nullptr, 0, &made), 0);
    ASSERT_EQ(odb_OmsObAddIn(cb, &set, &made), 0);
    ASSERT_EQ(odb_OmsObRmvIn(cb, &set, &seeded), 0);
    ASSERT_EQ(odb_OmsObDel(cb, &seeded), 0);
    // Instance 1 was deleted and the new object became 3, which leaves 2 and 3.
    EXPECT_EQ(instances(), (std::vector<uint32_t>{2, 3}));
    ASSERT_EQ(odb_OmsTrRestore(cb), 0);
    EXPECT_EQ(instances(), (std::vector<uint32_t>{1, 2}));
    // The collection had lost 1 and gained 3; the roll back undoes both along with the objects.
    EXPECT_EQ(elements(), (std::vector<uint32_t>{1}));
    // Starts at 1, so the 0 below can only come from the call.
    int32_t active = 1;
    ASSERT_EQ(odb_OmsTrCheck(cb, &active), 0);
    EXPECT_EQ(active, 0);

    // Begun and ended by the Otl calls, which work on the same snapshot as the Oms calls.
    ASSERT_EQ(odb_OtlTrBegin(cb), 0);
    ASSERT_EQ(odb_OmsObDel(cb, &seeded), 0);
    ASSERT_EQ(odb_OtlTrEnd(cb), 0);
    EXPECT_EQ(instances(), (std::vector<uint32_t>{2}));
    // The commit gave up the snapshot, so there is nothing left to bring back.
    EXPECT_EQ(odb_OmsTrRestore(cb), ODB_NO_TRANSACTION);

    ASSERT_EQ(odb_OmsTrBegin(cb), 0);
    ASSERT_EQ(odb_OmsObDel(cb, &set), 0);
    ASSERT_EQ(odb_OmsSsEnd(cb), 0);   // ending the session rolls back
    // Instance 2, deleted in the open transaction, is there again, while the deletion of 1,
    // committed earlier, stays.
    EXPECT_EQ(instances(), (std::vector<uint32_t>{2}));
}

TEST_F(StandIn, SessionParametersAreRecordedAndTransactionsNeedASession)
{
    EXPECT_EQ(odb_OmsTrBegin(cb), ODB_NO_SESSION);
    ODB_SESPARM parm{};
    ASSERT_EQ(odb_OmsSsSetDefaultSesParm(cb, &parm), 0);
    // Differs from the default of 1024, so the check shows that the caller's values are recorded.
    parm.sp_words[0] = 2048;
    ASSERT_EQ(odb_OmsSsStart(cb, &parm), 0);
    // Refused before the parameters are stored, so a second start does not replace those of the
    // first.
    EXPECT_EQ(odb_OmsSsStart(cb, &parm), ODB_IN_SESSION);
    ODB_SESPARM recorded{};
    odbseed_LastSessionParm(&recorded);
    EXPECT_EQ(recorded.sp_words[0], 2048);
    ASSERT_EQ(odb_OmsSsEnd(cb), 0);
    EXPECT_EQ(odb_OmsSsEnd(cb), ODB_NO_SESSION);
}

TEST_F(StandIn, EveryScanEndsWithItsStatus)
{
    ODB_CFSCAN *families = nullptr;
    ASSERT_EQ(odb_OmsCFOpenScan(cb, &families), 0);
    ODB_CFINFO *info = nullptr;
    std::vector<std::string> names;
    int32_t status;
    while ((status = odb_OmsCFScan(cb, families, &info)) == 0) names.push_back(info->cf_name);
    EXPECT_EQ(status, ODB_CF_SCAN_END);
    odb_OmsCFCloseScan(cb, families);
    // Families come in the order they were added.
    EXPECT_EQ(names, (std::vector<std::string>{"shopCF", "otherCF"}));

    EXPECT_EQ(instances(), (std::vector<uint32_t>{1, 2}));
    // An empty collection gives the end status at the first call, not an error.
    EXPECT_EQ(elements(), (std::vector<uint32_t>{}));

    ODB_OBSCAN *xde = nullptr;
    ASSERT_EQ(odb_OmsObPreXdeScan(cb, item, &xde), 0);
    ODB_OID oid{};
    const ODB_XDESLOT *slots = nullptr;
    int32_t count = 0;
    EXPECT_EQ(odb_OmsObXdeScan(cb, xde, &oid, &slots, &count), 0);
    EXPECT_EQ(odb_OmsObXdeScan(cb, xde, &oid, &slots, &count), 0);
    // Two objects mean two good calls, and the third reports the end; objects without slots are
    // counted too.
    EXPECT_EQ(odb_OmsObXdeScan(cb, xde, &oid, &slots, &count), ODB_OB_SCAN_END);
    odb_OmsObAfterXdeScan(cb, xde);
}

TEST_F(StandIn, StoredSlotsComeBackByXdeAndRef)
{
    // Seven bytes: four that come ahead of the text, skipped in the comparison below, and the
    // three of "abc".
    const uint8_t text[] = {3, 0, 0, 0, 'a', 'b', 'c'};
    const ODB_XDESLOT stored[3] = {{ODB_XDE_STORED, text, sizeof text}, {ODB_XDE_NIL, nullptr, 0},
                                   {ODB_XDE_NOTSET, nullptr, 0}};
    ODB_OID oid{};
    ASSERT_EQ(odbseed_NewObject(&item->cl_oid, stored, 3, &oid), 0);
    // Flags and type are set apart from the slots, and the next call must report both unchanged.
    ASSERT_EQ(odbseed_SetObjectRecord(&oid, ODB_OB_NOTSET, 165), 0);
    ODB_OBJVALUE value{};
    ASSERT_EQ(odb_OmsObRef(cb, &oid, &value), 0);
    EXPECT_EQ(value.ov_flags, ODB_OB_NOTSET);
    EXPECT_EQ(value.ov_type, 165);
    ASSERT_EQ(value.ov_count, 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(value.ov_slots[0].xs_bytes) + 4, 3), "abc");
    EXPECT_EQ(value.ov_slots[1].xs_flag, ODB_XDE_NIL);
    // A slot that is not set carries no bytes, just its flag.
    EXPECT_EQ(value.ov_slots[2].xs_bytes, nullptr);

    int32_t count = 0;
    // Gives the count first, so that a caller can make the array for the fetch large enough.
    ASSERT_EQ(odb_OmsObPreXdeFetch(cb, &oid, &count), 0);
    ASSERT_EQ(count, 3);
    ODB_XDESLOT fetched[3];
    ASSERT_EQ(odb_OmsObXdeFetch(cb, &oid, fetched, count), 0);
    EXPECT_EQ(fetched[0].xs_length, 7);
    EXPECT_EQ(fetched[2].xs_flag, ODB_XDE_NOTSET);

    ASSERT_EQ(odb_OmsObDel(cb, &oid), 0);
    // A deleted object answers ODB_OBJECT_GONE to reading, replacing and deleting alike.
    EXPECT_EQ(odb_OmsObRef(cb, &oid, &value), ODB_OBJECT_GONE);
    EXPECT_EQ(odb_OmsObRep(cb, &oid, stored, 1), ODB_OBJECT_GONE);
    EXPECT_EQ(odb_OmsObDel(cb, &oid), ODB_OBJECT_GONE);
    // The oid of a class has instance number 0 and so names no object, which is a different status
    // from a deleted one.
    const ODB_OID class_only = item->cl_oid;
    EXPECT_EQ(odb_OmsObRef(cb, &class_only, &value), ODB_OBJECT_BAD);
}

TEST_F(StandIn, CollectionsTellPresentAndAbsentElements)
{
    EXPECT_EQ(odb_OmsObAddIn_R2(cb, &set, &seeded), 0);
    // The _R2 form reports an element that is already there; the plain form below answers 0 for
    // the same case, and neither adds it twice.
    EXPECT_EQ(odb_OmsObAddIn_R2(cb, &set, &seeded), ODB_ELEMENT_PRESENT);
    EXPECT_EQ(odb_OmsObAddIn(cb, &set, &seeded), 0);
    EXPECT_EQ(elements(), (std::vector<uint32_t>{1}));
    EXPECT_EQ(odb_OmsObRmvIn(cb, &set, &seeded), 0);
    EXPECT_EQ(odb_OmsObRmvIn(cb, &set, &seeded), ODB_ELEMENT_ABSENT);
}

TEST_F(StandIn, NamesAndNumbersOfFamiliesAndClasses)
{
    const ODB_CLASS *cls = nullptr;
    EXPECT_EQ(odb_OmsClClassName2Op(cb, "shopCF", "Nothing", &cls), ODB_CLASS_UNKNOWN);
    // An unknown family has its own status, even though the class name exists elsewhere.
    EXPECT_EQ(odb_OmsClClassName2Op(cb, "noCF", "Item", &cls), ODB_CF_UNKNOWN);
    ASSERT_EQ(odbseed_DropClassManager("shopCF"), 0);
    // The class record is still in the table, but names are resolved through the manager, and
    // without it the family counts as unknown.
    EXPECT_EQ(odb_OmsClClassName2Op(cb, "shopCF", "Item", &cls), ODB_CF_UNKNOWN);

    int32_t number = 0;
    ASSERT_EQ(odb_OmsCFL2G(cb, 7, &number), 0);
    // The seed gives a family the global number 7 + 1000.
    EXPECT_EQ(number, 1007);
    ASSERT_EQ(odb_OmsCFG2L(cb, 1007, &number), 0);
    EXPECT_EQ(number, 7);
    ASSERT_EQ(odbseed_UnmapFamily("shopCF"), 0);
    EXPECT_EQ(odb_OmsCFL2G(cb, 7, &number), ODB_CF_UNMAPPED);
    EXPECT_EQ(odb_OmsCFG2L(cb, 1007, &number), ODB_CF_UNMAPPED);
    // A number that was never added gets the same answer as an unmapped family.
    EXPECT_EQ(odb_OmsCFL2G(cb, 99, &number), ODB_CF_UNMAPPED);

    char dir[8];
    EXPECT_EQ(odb_OmsCFGetOBDir(cb, 7, dir, sizeof dir), 0);
    EXPECT_STREQ(dir, "/tmp");
    // "/tmp" needs 5 bytes with its zero byte, so 8 are enough and 4 are refused.
    EXPECT_EQ(odb_OmsCFGetOBDir(cb, 7, dir, 4), ODB_BAD_ARGUMENT);
    ODB_CFINFO copy{};
    EXPECT_EQ(odb_OtlCFInfoGet(cb, "otherCF", &copy), 0);
    EXPECT_EQ(copy.cf_kind, 2);
}

struct OptionCase {
    // Includes the program name at index 0, which the parser skips.
    std::vector<std::string> arguments;
    std::vector<std::string> expected;   // letters, "=value", "#operand index", "end"
};

class OptionParser : public ::testing::TestWithParam<OptionCase> {};

// Reads a command line as a utility does: each letter, the value of the
// letters that take one ("o", "d"), then the index of the first operand.
TEST_P(OptionParser, ReadsLettersValuesAndOperands)
{
    std::vector<std::string> arguments = GetParam().arguments;
    std::vector<char *> argv;
    // The pointers lead into the strings of arguments, so that vector must not change while argv
    // is in use.
    for (std::string &argument : arguments) argv.push_back(argument.data());
    const int argc = static_cast<int>(argv.size());
    std::vector<std::string> seen;
    odb_UtyInitOpt(argc, argv.data());
    for (int letter; (letter = odb_UtyGetOpt(argc, argv.data())) != 0;) {
        seen.push_back(std::string(1, static_cast<char>(letter)));
        if (letter == 'o' || letter == 'd') {
            // Answers argc when the letter has no value, recorded here as "=none".
            const int index = odb_UtyGetOptVal(argc, argv.data(), 1);
            seen.push_back(index < argc ? "=" + arguments[static_cast<std::size_t>(index)] : "=none");
        }
    }
    // Asked with 0, it gives the first operand's index without moving on.
    const int operand = odb_UtyGetOptVal(argc, argv.data(), 0);
    seen.push_back(operand < argc ? "#" + std::to_string(operand) : "end");
    odb_UtyTermOpt();
    EXPECT_EQ(seen, GetParam().expected);
}

// The odd cases fix the parser's rules. In "-os out" the "o" is not the last letter of its
// argument, so it gets no value and "out" stays the operand at index 2. Options end at the first
// operand, which is why "-x" after "fam" is not read. "--" is skipped, so "-s" after it is operand
// 2, and a single "-" is itself an operand.
INSTANTIATE_TEST_SUITE_P(
    Contract, OptionParser,
    ::testing::Values(
        OptionCase{{"prog"}, {"end"}},
        OptionCase{{"prog", "-s", "-c", "fam"}, {"s", "c", "#3"}},
        OptionCase{{"prog", "-sc", "fam", "-x"}, {"s", "c", "#2"}},
        OptionCase{{"prog", "-o", "out", "-d", "all", "a", "b"}, {"o", "=out", "d", "=all", "#5"}},
        OptionCase{{"prog", "-o"}, {"o", "=none", "end"}},
        OptionCase{{"prog", "-os", "out"}, {"o", "=none", "s", "#2"}},
        OptionCase{{"prog", "--", "-s"}, {"#2"}},
        OptionCase{{"prog", "-", "x"}, {"#1"}}),
    [](const ::testing::TestParamInfo<OptionCase> &info) { return "case_" + std::to_string(info.index); });

TEST(Wildcards, StarIsAnyRunAndQuestionMarkOneByte)
{
    struct Case {
        const char *text, *pattern;
        int32_t matches;
    };
    // "abcabd" needs the star to try again after a partial match, and "abcab" fails because no "c"
    // follows the last "b". An empty text matches "*" but not "?".
    const Case cases[] = {
        {"Person", "Person", 1}, {"Person", "P*", 1},     {"Person", "*son", 1}, {"Person", "P?rson", 1},
        {"Person", "P?son", 0},  {"Person", "*", 1},      {"", "*", 1},          {"", "?", 0},
        {"abcabd", "*abd", 1},   {"abcab", "a*b*c", 0},   {"a.b", "a?b", 1},     {"Person", "person", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(odb_StringMatchByChar(c.text, c.pattern), c.matches) << c.text << " " << c.pattern;
}

TEST(DecimalConversion, PackedDecimalsBecomeText)
{
    struct Case {
        std::vector<uint8_t> packed;
        uint8_t precision, scale;
        const char *text;
    };
    // The last half byte is the sign, C for plus and D for minus, and the scale places the point:
    // digits 12345 with scale 2 give 123.45. A missing whole part is written as 0, and leading
    // zeros are dropped.
    const Case cases[] = {
        {{0x12, 0x34, 0x5C}, 5, 2, "123.45"},
        {{0x5D}, 1, 1, "-0.5"},
        {{0x00, 0x0C}, 3, 0, "0"},
    };
    ODB_CB *cb = omt_getodbcb();
    for (const Case &c : cases) {
        const ODB_DECIMAL decimal{{0, static_cast<uint8_t>(c.packed.size()), c.precision, c.scale}, c.packed.data()};
        char text[40];
        ASSERT_EQ(odb_Cnv2op(cb, ODB_TYPE_DECIMAL, &decimal, ODB_TYPE_STRING, text, sizeof text), 0);
        EXPECT_STREQ(text, c.text);
    }
    const uint8_t packed[] = {0x12, 0x34, 0x5C};
    const ODB_DECIMAL decimal{{0, 3, 5, 2}, packed};
    // "123.45" and its zero byte need 7 bytes.
    char small[4];
    EXPECT_EQ(odb_Cnv2op(cb, ODB_TYPE_DECIMAL, &decimal, ODB_TYPE_STRING, small, sizeof small), ODB_CNV_FAILED);
    // Claims 2 bytes, where precision 5 needs 3.
    const ODB_DECIMAL wrong_size{{0, 2, 5, 2}, packed};
    char text[40];
    EXPECT_EQ(odb_Cnv2op(cb, ODB_TYPE_DECIMAL, &wrong_size, ODB_TYPE_STRING, text, sizeof text), ODB_CNV_FAILED);
}

TEST(Areas, BlocksAreCountedLabelledAndReleasedWithTheirArea)
{
    ODB_CB *cb = omt_getodbcb();
    // Areas 0 and 1 are open without a call to odb_OpenArea; area 50 is not.
    EXPECT_EQ(odb_AreaIsOpen(0), 1);
    EXPECT_EQ(odb_AreaIsOpen(1), 1);
    void *block = nullptr;
    EXPECT_EQ(odb_GetArea(cb, 50, 16, "for a test", &block), ODB_AREA_NOT_OPEN);
    ASSERT_EQ(odb_OpenArea(cb, 50, 0x20000), 0);
    ASSERT_EQ(odb_GetArea(cb, 50, 16, "for a test", &block), 0);
    void *second = nullptr;
    ASSERT_EQ(odb_GetArea(cb, 50, 64, "for another", &second), 0);
    // The last byte is read to show that the whole block comes zeroed.
    EXPECT_EQ(static_cast<unsigned char *>(second)[63], 0);
    char label[32];
    ASSERT_EQ(odb_AreaBlockLabel(50, block, label, sizeof label), 0);
    EXPECT_STREQ(label, "for a test");
    EXPECT_EQ(odb_AreaLiveBlocks(50), 2);
    ASSERT_EQ(odb_FreeArea(cb, 50, block), 0);
    // A block can be freed once; the second attempt is told apart from a closed area.
    EXPECT_EQ(odb_FreeArea(cb, 50, block), ODB_AREA_BAD_BLOCK);
    EXPECT_EQ(odb_AreaLiveBlocks(50), 1);
    ASSERT_EQ(odb_CloseArea(cb, 50), 0);   // releases the second block (the sanitizer sees no leak)
    EXPECT_EQ(odb_AreaIsOpen(50), 0);
    EXPECT_EQ(odb_AreaLiveBlocks(50), 0);
    EXPECT_EQ(odb_CloseArea(cb, 50), ODB_AREA_NOT_OPEN);
}

// Its destructor sets the flag, which shows that objects on the stack are destroyed when a raise
// leaves their function.
struct Unwound {
    bool *flag;
    ~Unwound() { *flag = true; }
};

TEST(Failures, InjectedFailuresHitTheirUseAndRaisesUnwindToTheRecoveryPoint)
{
    odbseed_Reset();
    ODB_CB *cb = omt_getodbcb();
    ASSERT_EQ(odbseed_AddFamily(7, "shopCF", ODB_CF_KIND_USER, "/tmp"), 0);
    // Aimed at the second use: the first open works, the second gives the status, and the third
    // works again, so the failure strikes once.
    odbseed_InjectFailure("odb_OmsCFOpenScan", 2, 0x121999, 0);
    ODB_CFSCAN *scan = nullptr;
    EXPECT_EQ(odb_OmsCFOpenScan(cb, &scan), 0);
    odb_OmsCFCloseScan(cb, scan);
    EXPECT_EQ(odb_OmsCFOpenScan(cb, &scan), 0x121999);
    EXPECT_EQ(odb_OmsCFOpenScan(cb, &scan), 0);
    odb_OmsCFCloseScan(cb, scan);

    // The last argument of 1 asks for a raise instead of a returned status.
    odbseed_InjectFailure("odb_OmsCFOpenScan", 1, 0x121998, 1);
    EXPECT_EQ(odb_OmsCFOpenScan(cb, &scan), 0x121998);   // no recovery point: a status

    // Static, so that the lambda can use it without a capture; a lambda with captures would not
    // convert to a function pointer.
    static bool unwound;
    unwound = false;
    odbseed_InjectFailure("odb_OmsCFOpenScan", 1, 0x121997, 1);
    // The 5 must still be there after the raise, since the function did not return a value.
    int32_t result = 5;
    const int32_t raised = odb_UtyRecover(cb, [](void *) -> int32_t {
        Unwound guard{&unwound};
        ODB_CFSCAN *inner = nullptr;
        // The raise leaves from inside this call, so the return below is not reached.
        odb_OmsCFOpenScan(omt_getodbcb(), &inner);
        return 1;
    }, nullptr, &result);
    EXPECT_EQ(raised, 0x121997);
    EXPECT_TRUE(unwound);
    EXPECT_EQ(result, 5);
    // Without a raise the answer is 0 and the function's own value arrives in result.
    EXPECT_EQ(odb_UtyRecover(cb, [](void *) -> int32_t { return 3; }, nullptr, &result), 0);
    EXPECT_EQ(result, 3);
    odbseed_Reset();
}

TEST(Messages, StatusLogAndUtyErrorRecordWhatTheyWereGiven)
{
    odbseed_Reset();
    ODB_CB *cb = omt_getodbcb();
    EXPECT_EQ(odb_StatusLog(cb, 0x121301, "uld_OpenFile", ODB_KIND_PATH, "/tmp/x", ODB_KIND_END), 0x121301);
    ::testing::internal::CaptureStderr();
    // The parameters go by position: the family is given first and the class second, although the
    // printed sentence names the class first. The second message is printed on a line of its own.
    odb_UtyError(0x12108A, 0x121040, ODB_KIND_FAMILY, "shopCF", ODB_KIND_CLASS, "Item", ODB_KIND_END);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "The class 'Item' of the class family 'shopCF' does not exist.\n"
                       "The class does not exist in the class family.\n");
    ASSERT_EQ(odbseed_LogCount(), 2);
    const ODB_LOGENTRY *logged = odbseed_LogEntry(0);
    EXPECT_EQ(logged->le_source, ODB_LOG_STATUS);
    EXPECT_STREQ(logged->le_routine, "uld_OpenFile");
    ASSERT_EQ(logged->le_count, 1);
    EXPECT_EQ(logged->le_kinds[0], ODB_KIND_PATH);
    EXPECT_STREQ(logged->le_values[0], "/tmp/x");
    logged = odbseed_LogEntry(1);
    EXPECT_EQ(logged->le_source, ODB_LOG_UTYERROR);
    EXPECT_EQ(logged->le_status, 0x121040);
    EXPECT_EQ(logged->le_count, 2);
    // With two entries the last index is 1, and an index past it gives null.
    EXPECT_EQ(odbseed_LogEntry(2), nullptr);
    odbseed_Reset();
}

TEST(Settings, TestsSetWhatTheOtherLibrariesAnswer)
{
    odbseed_Reset();
    ODB_CB *cb = omt_getodbcb();
    char user[33], dir[81];
    // After a reset both settings are unset, which is a status and not an empty answer.
    EXPECT_EQ(odb_GetSecurityUser(cb, user), ODB_UTY_NOT_KNOWN);
    EXPECT_EQ(odb_GetVaultorDir(cb, dir), ODB_UTY_NOT_KNOWN);
    odbseed_SetSecurityUser("dba");
    odbseed_SetVaultorDir("/var/acl");
    EXPECT_EQ(odb_GetSecurityUser(cb, user), 0);
    EXPECT_STREQ(user, "dba");
    EXPECT_EQ(odb_GetVaultorDir(cb, dir), 0);
    EXPECT_STREQ(dir, "/var/acl");
    EXPECT_EQ(IsServerApplication(), 0);
    odbseed_SetServerApplication(1);
    EXPECT_EQ(IsServerApplication(), 1);
    EXPECT_EQ(Odb_Session_Init(), 0);
    odbseed_FailSessionAgent(3);
    // Asks for no particular status, just that the start of the session fails.
    EXPECT_NE(Odb_Session_Init(), 0);

    odb_TraceClear();
    // The trace flag is still 0, so this line must not show up in the captured text.
    ntrace(ODB_TRACE_SECURITY, "off %d\n", 1);
    Dtrc[ODB_TRACE_SECURITY] = 1;
    ntrace(ODB_TRACE_SECURITY, "on %d\n", 2);
    // Switched off again by hand, so that later tests do not trace.
    Dtrc[ODB_TRACE_SECURITY] = 0;
    EXPECT_STREQ(odb_TraceCaptured(), "on 2\n");
    odbseed_Reset();
}

}  // namespace
