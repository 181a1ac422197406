// The driver against the scripted fake client library: errors and their
// classes, wait failures and the bounds of both loops, over-long values,
// missing records and handles, the query-information trace, and blocks
// that hold nothing but what the driver sets.
#include <gtest/gtest.h>

#include "child_process.h"
#include "fake_script.h"

#include <qlink/harness.h>
#include <sqlbridge.h>

#include <server_fixture.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <numeric>
#include <string>

#include <dlfcn.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Loads the driver beside a fake client library and steers the fake through a FakeScript that both
// sides share. A test sets statuses, errors and lengths in the script, calls driver entries with
// the session's context, then looks at the session records, the script's call counters and the
// trace. The trace comes last, since reading it unloads the driver.
class ScriptedTest : public ::testing::Test {
protected:
    // One copy of the driver and the fake for the whole suite, so that the
    // fake the driver loads is the one the test scripts.
    static void SetUpTestSuite()
    {
        directory_ = new dbserver_testing::TemporaryDirectory;
        fs::copy_file(SQLBRIDGE_LIBRARY, directory_->path() / "libsqlbridge.so");
        // The copy is named libxqapi.so and lies next to the driver; SetUp looks for the loaded
        // fake at exactly this path.
        fs::copy_file(FAKE_LIBRARY, directory_->path() / "libxqapi.so");
    }
    static void TearDownTestSuite()
    {
        delete directory_;
        directory_ = nullptr;
    }

    void SetUp() override
    {
        // The directory is shared by the suite, so the counter gives each test its own trace file:
        // trace-1, trace-2 and so on.
        trace_ = directory_->path() / ("trace-" + std::to_string(++count_));
        // Set before the load, so that the driver finds the variable however early it reads it.
        setenv("BRIDGEDRV_TRACEFILE", trace_.c_str(), 1);
        std::string why;
        driver_ = qlink::Driver::load((directory_->path() / "libsqlbridge.so").string(), why);
        ASSERT_NE(driver_, nullptr) << why;
        // RTLD_NOLOAD yields a handle only for a library that is already in the process, so a null
        // here means the driver took some other client library or none. A handle gained this way
        // also counts as a reference and needs its own dlclose.
        fake_ = dlopen((directory_->path() / "libxqapi.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(fake_, nullptr) << "the driver did not load the fake";
        // The script is an object inside the fake, reached through an exported function, so what
        // the test writes is what the fake reads when the driver calls it.
        auto find = reinterpret_cast<FakeScript *(*)()>(dlsym(fake_, "fake_script"));
        ASSERT_NE(find, nullptr);
        // The script goes back to its defaults for each test, so settings and counters of an
        // earlier one cannot leak in should the library have stayed loaded.
        script_ = find();
        *script_ = FakeScript{};
    }

    void TearDown() override
    {
        // Null when SetUp failed before finding the fake, or when trace() has already given the
        // reference back; googletest runs TearDown in both cases.
        if (fake_ != nullptr)
            dlclose(fake_);
        driver_.reset();
        unsetenv("BRIDGEDRV_TRACEFILE");
    }

    const qlink::DriverEntries &bridge() const { return driver_->entries(); }
    void *context() { return session_.context(); }

    // The trace once the driver is unloaded.
    std::string trace()
    {
        if (fake_ != nullptr)
            dlclose(fake_);
        // Cleared so that TearDown does not close the handle a second time. The script lives in
        // the fake, so script_ must not be used after this point; tests read their counters before
        // they ask for the trace.
        fake_ = nullptr;
        driver_.reset();
        // The trace file carries the process id after the configured name: trace-3 in process 4711
        // becomes trace-3.4711.
        return bridge_testing::read_file(trace_.string() + "." + std::to_string(getpid()));
    }

    // Adds up the counters of all entries, so a zero proves that the driver did not reach the
    // library at all.
    int calls() const
    {
        return std::accumulate(std::begin(script_->calls), std::end(script_->calls), 0);
    }

    // Connects through the fake and describes its one-column result.
    void open_result()
    {
        // A failing ASSERT leaves just this helper, not the calling test. The steps build on one
        // another: a connection, a query on it, the descriptors of its result, and then a row
        // buffer to suit them.
        ASSERT_EQ(bridge().contextZRConnect(context()), 0);
        session_.set_query("select n from t");
        ASSERT_EQ(bridge().stmtZRQuery(context(), 0), 0);
        ASSERT_EQ(bridge().stmtZRGetDescriptors(context()), 0);
        session_.prepare_row_buffer();
    }

    // Makes the next commit fail with the given errors, in their order.
    void fail_commit_with(std::initializer_list<FakeError> errors)
    {
        script_->status[FAKE_COMMIT] = ZRAPI_ST_ERROR;
        // Starting from zero lets a test call this again in a loop without piling up the errors of
        // earlier passes.
        script_->error_count = 0;
        for (const FakeError &error : errors)
            script_->errors[script_->error_count++] = error;
        // Any non-null address will do, as the fake stands in for the library. With a null handle
        // the driver would answer 0 without calling the library, and the scripted failure would
        // never show.
        session_.connection.transaction_handle = &session_;
    }

    static dbserver_testing::TemporaryDirectory *directory_;
    static int count_;
    fs::path trace_;
    std::unique_ptr<qlink::Driver> driver_;
    // Null until SetUp has found the fake, which is how TearDown knows whether there is anything
    // to close.
    void *fake_ = nullptr;
    FakeScript *script_ = nullptr;
    // Built anew with the fixture for each test, so its records and error list start out fresh.
    qlink::Session session_{"db", "user", "secret"};
};

dbserver_testing::TemporaryDirectory *ScriptedTest::directory_ = nullptr;
int ScriptedTest::count_ = 0;

TEST_F(ScriptedTest, TwoErrorsInOneCallLeaveTheSecond)
{
    fail_commit_with({{ZRAPI_GE_ERROR, "42000", 100, "first"}, {ZRAPI_GE_WARNING, "01000", 200, "second"}});
    // The last error decides the result even when it is milder: the error gives 100 and the
    // warning after it 200, so 200 is returned and the record holds the warning.
    EXPECT_EQ(bridge().contextZRCommit(context()), 200);
    EXPECT_EQ(session_.connection.error_code, 200);
    EXPECT_EQ(session_.connection.error_class, BRIDGE_CLASS_WARNING);
    EXPECT_STREQ(session_.connection.sqlstate, "01000");
    EXPECT_STREQ(session_.connection.error_text, "second");
    // A failed commit keeps the transaction handle, which leaves the caller able to roll back or
    // try again.
    EXPECT_EQ(session_.connection.transaction_handle, &session_);
    // Two calls fetch the two errors, and a third learns that there are no more.
    EXPECT_EQ(script_->calls[FAKE_GET_ERROR_INFO], 3);
    const std::string text = trace();
    EXPECT_NE(text.find("checkErrorInfo() status=4\n"
                        "checkErrorInfo() err=100 state=42000 msg=first\n"
                        "checkErrorInfo() err=200 state=01000 msg=second\n"
                        "contextZRCommit() failed\n"),
              std::string::npos)
        << text;
}

TEST_F(ScriptedTest, ErrorTypesGiveTheirClasses)
{
    // Types 1 to 3 have classes of their own; 7 stands for a type outside them and must fall into
    // the class for others.
    const std::pair<int32_t, int32_t> cases[] = {{1, BRIDGE_CLASS_ERROR},
                                                 {2, BRIDGE_CLASS_WARNING},
                                                 {3, BRIDGE_CLASS_MESSAGE},
                                                 {7, BRIDGE_CLASS_OTHER}};
    for (const auto &[type, error_class] : cases) {
        fail_commit_with({{type, "HY000", 5, "typed"}});
        EXPECT_EQ(bridge().contextZRCommit(context()), 5);
        EXPECT_EQ(session_.connection.error_class, error_class) << type;
    }
}

// The native code normally becomes the return value, but here it is 0, which would read as
// success. The driver has to answer with its general failure code and still keep the error text
// and the handle.
TEST_F(ScriptedTest, AnErrorWithoutANativeCodeStillFails)
{
    fail_commit_with({{ZRAPI_GE_ERROR, "HY000", 0, "no code"}});
    EXPECT_EQ(bridge().contextZRCommit(context()), BRIDGE_CALL_FAILED);
    EXPECT_STREQ(session_.connection.error_text, "no code");
    EXPECT_EQ(session_.connection.transaction_handle, &session_);
}

TEST_F(ScriptedTest, NoDataIsSuccessAndEachCallClearsTheLastErrors)
{
    fail_commit_with({{ZRAPI_GE_ERROR, "42000", 100, "first"}});
    ASSERT_EQ(bridge().contextZRCommit(context()), 100);
    // The handle survived the failed commit, so this second commit reaches the library too. No
    // data then counts as success, and the handle is dropped.
    script_->status[FAKE_COMMIT] = ZRAPI_ST_NO_DATA;
    EXPECT_EQ(bridge().contextZRCommit(context()), 0);
    EXPECT_EQ(session_.connection.transaction_handle, nullptr);
    // The script still holds the error of the first call, so the emptied fields show that the
    // driver cleared the record and did not report the old error again.
    EXPECT_EQ(session_.connection.error_code, 0);
    EXPECT_EQ(session_.connection.error_class, 0);
    EXPECT_STREQ(session_.connection.sqlstate, "");
    EXPECT_EQ(session_.connection.error_text, nullptr);
}

TEST_F(ScriptedTest, AFailingWaitIsReportedAsAWaitError)
{
    script_->wait_status = 5;
    // Needed for the rollback to reach the library and its wait; without a handle it would return
    // 0 at once.
    session_.connection.transaction_handle = &session_;
    EXPECT_EQ(bridge().contextZRRollback(context()), 5);
    // The failure comes from waiting, not from the library's error list, and is reported through
    // the session's errors with the wait status, 5, as both code and return value.
    ASSERT_EQ(session_.errors.size(), 1u);
    EXPECT_EQ(session_.errors[0].code, 5);
    EXPECT_EQ(session_.errors[0].text, "wait Error");
    EXPECT_NE(trace().find("checkErrorInfo() wait error=5\ncontextZRRollback() failed\n"), std::string::npos);
}

TEST_F(ScriptedTest, ACallThatNeverFinishesEndsAtTheWaitBound)
{
    // The fake never marks a call as finished, so the driver's wait loop can end only by its own
    // limit.
    script_->never_complete = true;
    session_.connection.transaction_handle = &session_;
    EXPECT_EQ(bridge().contextZRCommit(context()), BRIDGE_CALL_FAILED);
    // The limit is exact: after 100000 waits the driver gives up and returns its general failure
    // code instead of hanging.
    EXPECT_EQ(script_->calls[FAKE_WAIT], 100000);
    ASSERT_EQ(session_.errors.size(), 1u);
    EXPECT_EQ(session_.errors[0].text, "wait Error");
    EXPECT_NE(trace().find("checkErrorInfo() wait error=10000\n"), std::string::npos);
}

// The fake hands out the same error without end. The driver stops after 100 requests and still
// returns the code of the last error it got, 77.
TEST_F(ScriptedTest, AnEndlessErrorListEndsAtItsBound)
{
    fail_commit_with({{ZRAPI_GE_ERROR, "42000", 77, "again"}});
    script_->endless_errors = true;
    EXPECT_EQ(bridge().contextZRCommit(context()), 77);
    EXPECT_EQ(script_->calls[FAKE_GET_ERROR_INFO], 100);
    EXPECT_STREQ(session_.connection.error_text, "again");
}

TEST_F(ScriptedTest, AFetchCopiesIntoTheRowBufferAndClearsItsWords)
{
    open_result();
    ASSERT_EQ(bridge().stmtZRGetColumns(context()), 0);
    const QL_VALUE &value = session_.row_buffer.values[0];
    EXPECT_EQ(value.null_flag, 0);
    EXPECT_EQ(value.length, 4);
    // The four bytes are the integer 42 in little-endian order, 0x2a first.
    EXPECT_EQ(std::memcmp(value.data, "\x2a\0\0\0", 4), 0);
    // The row buffer must own its bytes: the value may not simply point at the memory that was
    // handed to the library.
    EXPECT_NE(value.data, session_.row_buffer.api_values[0].data);
    EXPECT_EQ(session_.row_buffer.column_flags[0], 0);
    EXPECT_EQ(session_.row_buffer.fetch_flag, 0);
}

TEST_F(ScriptedTest, AValueLongerThanItsColumnCopiesNothing)
{
    open_result();
    // The pattern makes any write visible; if the driver copied even part of the value, the first
    // bytes would no longer be 0x55.
    std::memset(session_.row_buffer.storage, 0x55, static_cast<size_t>(session_.row_buffer.storage_size));
    // Makes the value one byte longer than its column, 5 bytes for an integer column of 4, which
    // is the smallest overrun there is.
    script_->extra_value_length = 1;
    EXPECT_EQ(bridge().stmtZRGetColumns(context()), BRIDGE_CALL_FAILED);
    EXPECT_EQ(std::memcmp(session_.row_buffer.storage, "\x55\x55\x55\x55", 4), 0);
    EXPECT_EQ(session_.row_buffer.values[0].length, 0);
    // A flag of -1 marks the column whose value was not copied, and its length stays 0; after a
    // good fetch the flag is 0.
    EXPECT_EQ(session_.row_buffer.column_flags[0], -1);
    ASSERT_FALSE(session_.errors.empty());
    EXPECT_EQ(session_.errors.back().code, BRIDGE_CALL_FAILED);
}

TEST_F(ScriptedTest, NoDataFromTheLibraryIsThreeWithItsTrace)
{
    open_result();
    script_->status[FAKE_GET_COLUMNS] = ZRAPI_ST_NO_DATA;
    // For a fetch, no data is a result of its own that tells the caller to stop, whereas a commit
    // that gets the same status from the library returns 0.
    EXPECT_EQ(bridge().stmtZRGetColumns(context()), BRIDGE_NO_DATA);
    EXPECT_NE(trace().find("stmtZRGetColumns() no data \n"), std::string::npos);
}

// Leaves one record at a time out of the context and expects the code for that kind of record. An
// entry that needs two records has two cases, as stmtZRQuery has for statement and connection.
TEST_F(ScriptedTest, AMissingRecordAnswersItsCodeWithoutACall)
{
    // These are empty arguments for the entries that take more than a context. The missing record
    // has to be noticed before their contents matter.
    QL_VALUE value{};
    QL_DESCRIPTOR descriptor{};
    char buffer[QL_CONVERT_BUFFER_SIZE];
    ZRAPI_GENPARM block{};
    const qlink::DriverEntries &d = bridge();
    struct Case {
        const char *entry;
        // Entries that take the context alone go in directly; the others are wrapped in lambdas
        // that supply the remaining arguments.
        std::function<int32_t(void *)> call;
        int32_t missing;   // the kind of record left out
        int32_t code;
    };
    const int32_t env = QL_KIND_ENVIRONMENT, conn = QL_KIND_CONNECTION, stmt = QL_KIND_STATEMENT,
                  row = QL_KIND_ROW_BUFFER;
    const Case cases[] = {
        {"contextZRInit", d.contextZRInit, env, BRIDGE_NO_ENVIRONMENT},
        {"contextZRTerm", d.contextZRTerm, env, BRIDGE_NO_ENVIRONMENT},
        {"contextZRConnect", d.contextZRConnect, conn, BRIDGE_NO_CONNECTION},
        {"contextZRDisconnect", d.contextZRDisconnect, conn, BRIDGE_NO_CONNECTION},
        {"contextZRCommit", d.contextZRCommit, conn, BRIDGE_NO_CONNECTION},
        {"contextZRRollback", d.contextZRRollback, conn, BRIDGE_NO_CONNECTION},
        {"checkErrorInfo", [&](void *c) { return d.checkErrorInfo(c, &block); }, conn, BRIDGE_NO_CONNECTION},
        {"stmtZRQuery", [&](void *c) { return d.stmtZRQuery(c, 0); }, stmt, BRIDGE_NO_STATEMENT},
        {"stmtZRQuery", [&](void *c) { return d.stmtZRQuery(c, 0); }, conn, BRIDGE_NO_CONNECTION},
        {"stmtZRQueryInfo", d.stmtZRQueryInfo, stmt, BRIDGE_NO_STATEMENT},
        {"stmtZRGetDescriptors", d.stmtZRGetDescriptors, stmt, BRIDGE_NO_STATEMENT},
        {"stmtZRGetColumns", d.stmtZRGetColumns, row, BRIDGE_NO_ROW_BUFFER},
        {"stmtZRGetColumns", d.stmtZRGetColumns, stmt, BRIDGE_NO_STATEMENT},
        {"stmtZRClose", d.stmtZRClose, stmt, BRIDGE_NO_STATEMENT},
        {"stmtZRCancel", d.stmtZRCancel, stmt, BRIDGE_NO_STATEMENT},
        {"stmtZRConvertDataToString",
         [&](void *c) { return d.stmtZRConvertDataToString(c, &value, &descriptor, buffer); }, stmt,
         BRIDGE_NO_STATEMENT},
        {"stmtZRConvertDataFromString",
         [&](void *c) { return d.stmtZRConvertDataFromString(c, &value, &descriptor, "1"); }, stmt,
         BRIDGE_NO_STATEMENT},
    };
    // The records that stay in place carry non-null handles, so no entry can stop early for want
    // of a handle and the code it returns must come from the missing record.
    session_.connection.connection_handle = &session_;
    session_.connection.transaction_handle = &session_;
    session_.statement.statement_handle = &session_;
    for (const Case &c : cases) {
        // A copy for each case, so that taking out a pointer leaves the session's own context
        // complete for the next one.
        QL_CONTEXT context = session_.records();
        if (c.missing == env)
            context.environment = nullptr;
        else if (c.missing == conn)
            context.connection = nullptr;
        else if (c.missing == stmt)
            context.statement = nullptr;
        else
            context.row_buffer = nullptr;
        EXPECT_EQ(c.call(&context), c.code) << c.entry;
    }
    // The check for missing records has to come before any call to the library, even where other
    // records are present.
    EXPECT_EQ(calls(), 0);
    // The values were mere addresses and never handles of the library, so they are taken out again
    // before the session ends.
    session_.connection.connection_handle = nullptr;
    session_.connection.transaction_handle = nullptr;
    session_.statement.statement_handle = nullptr;
}

// A fresh session has no handles. For these five entries that means there is nothing to end, so
// they answer 0 without a library call, and a caller may repeat them freely.
TEST_F(ScriptedTest, ACallWithoutItsHandleSucceedsAtOnce)
{
    const qlink::DriverEntries &d = bridge();
    // The braced list compiles only because the five entries share one function type.
    for (auto *call : {d.contextZRDisconnect, d.contextZRCommit, d.contextZRRollback, d.stmtZRClose,
                       d.stmtZRCancel})
        EXPECT_EQ(call(context()), 0);
    EXPECT_EQ(calls(), 0);
}

TEST_F(ScriptedTest, AFailedEndKeepsItsHandleAndTracesTheFailure)
{
    const qlink::DriverEntries &d = bridge();
    const struct {
        FakeEntry entry;
        int32_t (*call)(void *);
        // Points at the session field that the entry works on, so that one loop can plant a handle
        // there and check it afterwards.
        void **handle;
        const char *line;
    } cases[] = {
        {FAKE_CLOSE, d.stmtZRClose, &session_.statement.statement_handle, "close() err=9\n"},
        {FAKE_CANCEL, d.stmtZRCancel, &session_.statement.statement_handle, "cancel() err=9\n"},
        {FAKE_COMMIT, d.contextZRCommit, &session_.connection.transaction_handle, "contextZRCommit() failed\n"},
        {FAKE_ROLLBACK, d.contextZRRollback, &session_.connection.transaction_handle,
         "contextZRRollback() failed\n"},
        {FAKE_DISCONNECT, d.contextZRDisconnect, &session_.connection.connection_handle,
         "contextZRDisconnect() disconnect failed\n"},
    };
    // One error serves all five cases; the loop sets just the status of the entry whose turn it
    // is.
    script_->errors[0] = {ZRAPI_GE_ERROR, "HY000", 9, "refused"};
    script_->error_count = 1;
    for (const auto &c : cases) {
        script_->status[c.entry] = ZRAPI_ST_ERROR;
        *c.handle = &session_;
        EXPECT_EQ(c.call(context()), 9) << c.line;
        EXPECT_EQ(*c.handle, &session_) << c.line;
        *c.handle = nullptr;
    }
    // Read once after the loop, because fetching the trace unloads the driver that the cases call.
    const std::string text = trace();
    // Searching for both pieces as one string also pins their order: the library's message comes
    // first and the entry's own failure line directly after it.
    for (const auto &c : cases)
        EXPECT_NE(text.find(std::string("msg=refused\n") + c.line), std::string::npos) << c.line;
}

TEST_F(ScriptedTest, QueryInformationListsEveryFlagAndMaskWord)
{
    // Stands in for an open statement, as no query runs in this test.
    session_.statement.statement_handle = &session_;
    script_->query_flags = 0x1FFF;
    // The value 0x7F sets seven mask bits, and the expected trace has seven lines after the flags,
    // from the row count to the object key.
    script_->query_mask = 0x7F;
    script_->row_count = 12;
    ASSERT_EQ(bridge().stmtZRQueryInfo(context()), 0);
    EXPECT_EQ(session_.statement.row_count, 12);
    // The second call has neither flags nor mask bits, so that the trace can be compared between
    // everything set and nothing set.
    script_->query_flags = 0;
    script_->query_mask = 0;
    ASSERT_EQ(bridge().stmtZRQueryInfo(context()), 0);
    session_.statement.statement_handle = nullptr;
    const std::string text = trace();
    // The expected text ends with the start of the second call's trace, so nothing may follow the
    // object key line of the first call.
    const std::string flags =
        "\tflag = ZRAPI_GQF_FAIL\n\tflag = ZRAPI_GQF_ALL_UPDATED\n\tflag = ZRAPI_GQF_NULLS_REMOVED\n"
        "\tflag = ZRAPI_GQF_UNKNOWN_REPEAT_QUERY\n\tflag = ZRAPI_GQF_END_OF_DATA\n"
        "\tflag = ZRAPI_GQF_CONTINUE\n\tflag = ZRAPI_GQF_INVALID_STATEMENT\n"
        "\tflag = ZRAPI_GQF_TRANSACTION_INACTIVE\n\tflag = ZRAPI_GQF_OBJECT_KEY\n"
        "\tflag = ZRAPI_GQF_TABLE_KEY\n\tflag = ZRAPI_GQF_NEW_EFFECTIVE_USER\n"
        "\tflag = ZRAPI_GQF_NEW_EFFECTIVE_USER\n\tflag = ZRAPI_GQF_FLUSH_QUERY_ID\n"
        "\tflag = ZRAPI_GQF_ILLEGAL_XACT_STMT\n"
        "\trow count = 12\n\treadonly = TRUE\n\tprocedure return = 0\n\tprocedure handle = 0x0\n"
        "\trepeat query ID = 0x0\n\tZRAPI_GQ_TABLE_KEY\n\tZRAPI_GQ_OBJECT_KEY\n"
        "stmtZRQueryInfo() pStmt=";
    EXPECT_NE(text.find(flags), std::string::npos) << text;
    // With nothing set, the read-only line comes straight after the heading, with no flags or row
    // count between, and says FALSE.
    EXPECT_NE(text.find(" \n\treadonly = FALSE\n"), std::string::npos) << text;
}

// Goes through a whole session from init to term while the fake checks the parameter blocks it is
// given. The verdict is read at the end from the script, so the trace is not needed.
TEST_F(ScriptedTest, EveryBlockHoldsOnlyWhatTheDriverSets)
{
    const qlink::DriverEntries &d = bridge();
    ASSERT_EQ(d.contextZRInit(context()), 0);
    open_result();
    ASSERT_EQ(d.stmtZRQueryInfo(context()), 0);
    ASSERT_EQ(d.stmtZRGetColumns(context()), 0);
    char text[4 + QL_CONVERT_BUFFER_SIZE] = {};   // the integer column's length and the room of a number
    ASSERT_EQ(d.stmtZRConvertDataToString(context(), &session_.row_buffer.values[0],
                                          &session_.statement.descriptors[0], text), 0);
    ASSERT_EQ(d.stmtZRConvertDataFromString(context(), &session_.row_buffer.values[0],
                                            &session_.statement.descriptors[0], "17"), 0);
    ASSERT_EQ(d.stmtZRClose(context()), 0);
    // The failure brings the error query and its block into the check as well. As a failed commit
    // keeps its handle, the rollback that follows still has a transaction to end.
    fail_commit_with({{ZRAPI_GE_ERROR, "42000", 9, "refused"}});
    ASSERT_EQ(d.contextZRCommit(context()), 9);
    ASSERT_EQ(d.contextZRRollback(context()), 0);
    ASSERT_EQ(d.contextZRDisconnect(context()), 0);
    ASSERT_EQ(d.contextZRTerm(context()), 0);
    // The fake counts the blocks that hold more than they should, and first_dirty tells which one
    // to look at first.
    EXPECT_EQ(script_->dirty_blocks, 0) << script_->first_dirty;
    EXPECT_EQ(script_->calls[FAKE_UNUSED], 0);
}

}  // namespace
