// The unload's entry: session and transaction, the server condition, the
// families' open modes, success and the clean-up of every failure.
#include "unload_fixture.h"

#include <portlayer/ex.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// With a null new set, pthread_sigmask() changes nothing and just reports the calling thread's
// mask, so asking has no effect on the state under test.
bool interrupt_blocked()
{
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    return sigismember(&mask, SIGINT) == 1;
}

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, so
// a missing file looks the same as an empty one.
std::string contents(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST_F(UnloadTest, SuccessCommitsEndsTheSessionAndReleasesEverything)
{
    ODB_CB *cb = omt_getodbcb();
    ASSERT_FALSE(interrupt_blocked());
    // The counter may already stand above zero, so the test compares it with this earlier value
    // and expects exactly one more.
    const int32_t term_before = odbseed_TermErrorCount();
    const UnloadRun run = unload({"-o", path("out.unl"), "shopCF"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "The unload completed successfully.\n");
    EXPECT_EQ(logged(ODB_LOG_UTYERROR), (std::vector<int32_t>{ULD_DONE}));
    // Starts at 1, so that the 0 expected below has to come from the call.
    int32_t active = 1;
    ASSERT_EQ(odb_OmsSsCheck(cb, &active), 0);
    EXPECT_EQ(active, 0);
    ODB_SESPARM parm{};
    odbseed_LastSessionParm(&parm);
    EXPECT_EQ(parm.sp_words[0], 2048);
    EXPECT_EQ(parm.sp_words[1], 256);
    EXPECT_EQ(odb_AreaIsOpen(ULD_AREA), 0);
    EXPECT_EQ(odbseed_TermErrorCount(), term_before + 1);
    EXPECT_FALSE(interrupt_blocked());
    EXPECT_EQ(uld_mkClsFile, 1);
    struct stat status;
    ASSERT_EQ(stat(path("out.unl").c_str(), &status), 0);
    // The mask 07777 drops the file type and keeps the permission bits with set-user-ID,
    // set-group-ID and sticky, so a stray special bit would show too.
    EXPECT_EQ(status.st_mode & 07777, 0600u);

    // A hold of the caller's stays in place.
    EXPECT_EQ(unload({"-o", path("held.unl"), "shopCF"}).status, 0);
    // This hold is taken before the run. SIGINT must still be blocked once the run has ended, and
    // EX_RESET then lifts the hold.
    EXinterrupt(EX_OFF);
    EXPECT_EQ(unload({"-o", path("held2.unl"), "shopCF"}).status, 0);
    EXPECT_TRUE(interrupt_blocked());
    EXinterrupt(EX_RESET);
    EXPECT_FALSE(interrupt_blocked());
}

TEST_F(UnloadTest, TheServerConditionNeedsTheServerFlag)
{
    ODB_CB *cb = omt_getodbcb();
    cb->cb_server = 0;
    // The 5 works as a marker: the refused run must leave it alone, while the accepted run further
    // down has to bring the field to 0.
    cb->cb_flags2 = 5;
    uld_optflag = ULD_OPT_SERVER;
    UnloadRun run = unload({"-o", path("out.unl"), "shopCF"});
    EXPECT_EQ(run.status, -1);
    const ODB_LOGENTRY *entry = record_of(ULD_FAILED);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->le_status, ULD_SERVER_REFUSED);
    EXPECT_EQ(cb->cb_flags2, 5);
    int32_t active = 1;
    odb_OmsSsCheck(cb, &active);
    EXPECT_EQ(active, 0);

    cb->cb_server = 1;
    // Set anew, so that the second run does not depend on what the first left in this global.
    uld_optflag = ULD_OPT_SERVER;
    run = unload({"-o", path("out.unl"), "shopCF"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(cb->cb_flags2, 0);
    cb->cb_server = 0;
}

TEST_F(UnloadTest, OpenModesAreSetForKindOneFamiliesOutsideTheServerCondition)
{
    ODB_CB *cb = omt_getodbcb();
    ODB_CFINFO *shop = nullptr, *tool = nullptr;
    ASSERT_EQ(odb_OmsCFName2Info(cb, "shopCF", &shop), 0);
    ASSERT_EQ(odb_OmsCFName2Info(cb, "toolCF", &tool), 0);
    // Both families start from the same value. The 0x10003 expected for shopCF is this 0x3 with
    // bit 0x10000 added, while toolCF must stay as it is.
    shop->cf_openmode = tool->cf_openmode = 0x3;
    ASSERT_EQ(uld_SetOBOpenMode(), 0);
    EXPECT_EQ(shop->cf_openmode, 0x10003);
    EXPECT_EQ(tool->cf_openmode, 0x3);

    // The first call left bit 0x10000 set. Without this reset, the check under the server option
    // could not tell a mode left alone from one set again.
    shop->cf_openmode = 0x3;
    uld_optflag = ULD_OPT_SERVER;
    ASSERT_EQ(uld_SetOBOpenMode(), 0);
    EXPECT_EQ(shop->cf_openmode, 0x3);

    uld_optflag = 0;
    // The failure is logged under the number held in uld_errno, while the injected 0x121999 is
    // returned and stored as the record's status. Two different values keep the two roles apart.
    uld_errno = 0x121777;
    // The 2 lets the first scan call succeed, so the failure comes after the walk over the
    // families has begun.
    odbseed_InjectFailure("odb_OmsCFScan", 2, 0x121999, 0);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(uld_SetOBOpenMode(), 0x121999);
    ::testing::internal::GetCapturedStderr();
    const ODB_LOGENTRY *entry = record_of(0x121777);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->le_status, 0x121999);
    // uld_errno is a global. The other tests here look up their failures under ULD_FAILED, so the
    // value is put back.
    uld_errno = ULD_FAILED;
}

// This failure comes before the run has anything to undo: the agent's 206 is returned instead of
// the usual -1, and neither a file, an open area nor a log record may result.
TEST_F(UnloadTest, AFailingSessionAgentStartsNothing)
{
    odbseed_FailSessionAgent(1);
    const UnloadRun run = unload({"-o", path("out.unl"), "shopCF"});
    EXPECT_EQ(run.status, 206);
    EXPECT_FALSE(std::filesystem::exists(path("out.unl")));
    EXPECT_EQ(odb_AreaIsOpen(ULD_AREA), 0);
    EXPECT_EQ(odbseed_LogCount(), 0);
}

// One injected failure: the nth call of the named routine fails, either by returning the status
// (raise 0) or by raising it (raise 1).
struct FailureCase {
    const char *call;
    int32_t nth;
    int32_t raise;
};

class Failures : public UnloadTest, public ::testing::WithParamInterface<FailureCase> {};

// After each failure the transaction is rolled back, the session ended,
// the file of the run deleted and the area closed.
TEST_P(Failures, UndoEverythingTheRunDid)
{
    ODB_CB *cb = omt_getodbcb();
    odbseed_InjectFailure(GetParam().call, GetParam().nth, 0x121999, GetParam().raise);
    const UnloadRun run = unload({"-o", path("out.unl"), "shopCF"});
    EXPECT_EQ(run.status, -1);
    EXPECT_FALSE(std::filesystem::exists(path("out.unl")));
    EXPECT_EQ(odb_AreaIsOpen(ULD_AREA), 0);
    int32_t active = 1;
    ASSERT_EQ(odb_OmsSsCheck(cb, &active), 0);
    EXPECT_EQ(active, 0);
    ASSERT_EQ(odb_OmsTrCheck(cb, &active), 0);
    EXPECT_EQ(active, 0);
    const ODB_LOGENTRY *entry = record_of(ULD_FAILED);
    ASSERT_NE(entry, nullptr) << run.err;
    // Whichever call was hit, the record under ULD_FAILED must carry the injected status and not
    // one from the clean-up that follows.
    EXPECT_EQ(entry->le_status, 0x121999);
    EXPECT_FALSE(interrupt_blocked());
}

// The cases reach from starting the session to ending it. odb_OmsCFScan and odb_OmsTrEnd appear
// both returned and raised, since the two kinds of failure leave the run by different ways.
INSTANTIATE_TEST_SUITE_P(
    InjectedFailures, Failures,
    ::testing::Values(FailureCase{"odb_OmsCFScan", 1, 0}, FailureCase{"odb_OmsObGet", 1, 0},
                      FailureCase{"odb_OpenArea", 1, 0}, FailureCase{"odb_GetArea", 1, 0},
                      FailureCase{"odb_OmsSsStart", 1, 0}, FailureCase{"odb_OmsTrBegin", 1, 0},
                      FailureCase{"odb_OmsTrEnd", 1, 0}, FailureCase{"odb_OmsSsEnd", 1, 0},
                      FailureCase{"odb_OmsCFScan", 1, 1}, FailureCase{"odb_OmsClClassName2Op", 3, 1},
                      FailureCase{"odb_OmsTrEnd", 1, 1}),
    [](const ::testing::TestParamInfo<FailureCase> &info) {
        // Test names must be unique within the suite. The suffix separates cases that differ in
        // raise alone, for example odb_OmsTrEnd_1_failed and odb_OmsTrEnd_1_raised.
        return std::string(info.param.call) + "_" + std::to_string(info.param.nth) +
               (info.param.raise != 0 ? "_raised" : "_failed");
    });

TEST_F(UnloadTest, TheRolledBackTransactionBringsBackWhatTheRunChanged)
{
    // A raise at the end of the transaction: what was in the database stays.
    ODB_CB *cb = omt_getodbcb();
    odbseed_InjectFailure("odb_OmsTrEnd", 1, 0x121999, 1);
    const ODB_CLASS *item = nullptr;
    ASSERT_EQ(odb_OmsClClassName2Op(cb, "shopCF", "Item", &item), 0);
    ODB_OID oid{};
    // The object is made before the run starts, so rolling back the run must not take it away.
    ASSERT_EQ(odbseed_NewObject(&item->cl_oid, nullptr, 0, &oid), 0);
    EXPECT_EQ(unload({"-o", path("out.unl"), "shopCF"}).status, -1);
    EXPECT_EQ(odb_OmsOpCheck(cb, &oid), 0);
}

TEST_F(UnloadTest, AnExistingOutputPathIsLeftAlone)
{
    struct Case {
        const char *name;
        int32_t refusal;
    };
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before the unload looks at it.
    std::ofstream(path("file.unl")) << "kept";
    std::filesystem::create_directory(path("dir.unl"));
    // The link's target does not exist. A check that followed the link would find nothing there
    // and go on to create "missing", which the last expectation rules out.
    std::filesystem::create_symlink(path("missing"), path("link.unl"));
    const Case cases[] = {{"file.unl", ULD_FILE_EXISTS}, {"dir.unl", ULD_PATH_EXISTS}, {"link.unl", ULD_PATH_EXISTS}};
    for (const Case &c : cases) {
        // Empties the log, because two cases share ULD_PATH_EXISTS and the second could otherwise
        // be satisfied by the record of the first.
        odbseed_LogClear();
        const UnloadRun run = unload({"-o", path(c.name), "shopCF"});
        EXPECT_EQ(run.status, -1);
        const ODB_LOGENTRY *entry = record_of(c.refusal);
        ASSERT_NE(entry, nullptr) << c.name;
        EXPECT_STREQ(entry->le_routine, "uld_OpenFile");
        EXPECT_EQ(entry->le_kinds[0], ODB_KIND_PATH);
        EXPECT_EQ(entry->le_values[0], path(c.name));
        // After a refusal the flag is 0, where a run that made its file leaves 1.
        EXPECT_EQ(uld_mkClsFile, 0);
    }
    EXPECT_EQ(contents(path("file.unl")), "kept");
    EXPECT_TRUE(std::filesystem::is_directory(path("dir.unl")));
    EXPECT_TRUE(std::filesystem::is_symlink(path("link.unl")));
    EXPECT_FALSE(std::filesystem::exists(path("missing")));
}

TEST_F(UnloadTest, ASecondCallUnloadsOnlyItsOperandsAndKeepsTheFirstFile)
{
    ASSERT_EQ(unload({"-o", path("first.unl"), "shopCF"}).status, 0);
    // toolCF alone: a ClassManager lookup and one class.
    odbseed_InjectFailure("odb_OmsClClassName2Op", 3, 0x121999, 0);
    EXPECT_EQ(unload({"-o", path("second.unl"), "toolCF"}).status, 0);
    // The failure set above was not used up and would otherwise stay armed for the third run.
    odbseed_ClearFailures();
    odbseed_InjectFailure("odb_OmsTrEnd", 1, 0x121999, 0);   // after the file was made
    EXPECT_EQ(unload({"-o", path("third.unl"), "shopCF"}).status, -1);
    EXPECT_TRUE(std::filesystem::exists(path("first.unl")));
    EXPECT_TRUE(std::filesystem::exists(path("second.unl")));
    EXPECT_FALSE(std::filesystem::exists(path("third.unl")));
    EXPECT_EQ(uld_optflag, 0x7u);
}

}  // namespace
