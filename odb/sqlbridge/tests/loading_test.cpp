// The driver's load-time work, each case in a process of its own (the probe
// program): the trace BRIDGEDRV_TRACEFILE chooses, and the client library
// found by name beside a copy of the driver.
#include <gtest/gtest.h>

#include "child_process.h"

#include <server_fixture.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using bridge_testing::ChildResult;
using bridge_testing::ChildRun;
using bridge_testing::read_file;

// The tests compare whole outputs with these texts, so they must match the driver's trace byte for
// byte, line ends included.
constexpr const char *attach = "******\nBRIDGEDRV attach\n";
constexpr const char *detach = "****** BRIDGEDRV detach\n";
// Expected after the detach text in a trace file only, not on the standard streams.
constexpr const char *file_end = "***************************\n\n";

class LoadingTest : public ::testing::Test {
protected:
    // Copies the named libraries into a fresh directory; the driver's copy.
    std::string driver_with(std::initializer_list<const char *> libraries)
    {
        // The directory belongs to this test's scratch directory, so the driver's copy has no
        // neighbours but the libraries named in the call. Call this once per test: copy_file
        // throws when the target exists.
        const fs::path directory = scratch_.path() / "lib";
        fs::create_directories(directory);
        fs::copy_file(SQLBRIDGE_LIBRARY, directory / "libsqlbridge.so");
        for (const char *library : libraries)
            fs::copy_file(library, directory / fs::path(library).filename());
        return (directory / "libsqlbridge.so").string();
    }

    ChildResult probe(const std::string &mode, const std::string &driver, const char *trace,
                      const std::string &times = "1", const std::string &link = {})
    {
        // The variable is unset so that a search path from the test's own environment cannot
        // supply a client library.
        ChildRun run;
        run.arguments = {BRIDGE_PROBE, mode, driver, times};
        run.environment = {{"LD_LIBRARY_PATH", std::nullopt}};
        // A null trace removes the variable from the child, even if the test itself was started
        // with it set.
        run.environment.push_back({"BRIDGEDRV_TRACEFILE", trace ? std::optional<std::string>(trace)
                                                                : std::nullopt});
        run.link_at_pid = link;
        // Used only when a link is asked for. Nothing creates this file beforehand, so its
        // existence afterwards would mean that something wrote through the link.
        run.link_target = (scratch_.path() / "elsewhere").string();
        return bridge_testing::run_child(run, scratch_.path());
    }

    fs::path trace_path() const { return scratch_.path() / "trace"; }

    // Google Test builds a new fixture for each test, so no test sees the libraries, traces or
    // child output of another.
    dbserver_testing::TemporaryDirectory scratch_;
};

TEST_F(LoadingTest, WithoutTheVariableNothingIsTraced)
{
    const ChildResult result = probe("load", SQLBRIDGE_LIBRARY, nullptr);
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.output, "client: libzrapi.so\n");
    EXPECT_EQ(result.errors, "probe: stderr open\n");
}

TEST_F(LoadingTest, StandardErrorInCapitalsGetsTheTraceAndStaysOpen)
{
    const ChildResult result = probe("load", SQLBRIDGE_LIBRARY, "STDERR");
    EXPECT_EQ(result.status, 0);
    // The probe writes its line after the last unload. Seeing it after the detach text shows that
    // the driver did not close standard error along with its trace.
    EXPECT_EQ(result.errors, std::string(attach) + detach + "probe: stderr open\n");
    EXPECT_EQ(result.output, "client: libzrapi.so\n");
}

TEST_F(LoadingTest, StandardOutputByAnyCase)
{
    const ChildResult result = probe("load", SQLBRIDGE_LIBRARY, "StdOut");
    EXPECT_EQ(result.status, 0);
    // The client line falls between the two texts because the probe prints it while the driver is
    // loaded.
    EXPECT_EQ(result.output, std::string(attach) + "client: libzrapi.so\n" + detach);
}

TEST_F(LoadingTest, AFileTraceIsAppendedOverTwoLoadsWithTheProcessIdInItsName)
{
    const ChildResult result = probe("load", SQLBRIDGE_LIBRARY, trace_path().c_str(), "2");
    ASSERT_EQ(result.status, 0) << result.errors;
    // The driver adds a dot and its process id to the path: for process 4321 the file is
    // trace.4321. Both loads happen in one process, so they share the file.
    const fs::path file = trace_path().string() + "." + std::to_string(result.pid);
    // One load and unload writes this much. Finding it twice shows that the second load added to
    // the file instead of emptying it.
    const std::string once = std::string(attach) + detach + file_end;
    EXPECT_EQ(read_file(file), once + once);
    struct stat status;
    ASSERT_EQ(stat(file.c_str(), &status), 0);
    // The mask drops the file type bits. What remains must be reading and writing for the owner
    // alone.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(LoadingTest, NothingIsWrittenThroughASymbolicLink)
{
    // The last argument makes the child put a link at trace.PID before the probe starts, exactly
    // where the driver will want to open its trace.
    const ChildResult result =
        probe("load", SQLBRIDGE_LIBRARY, trace_path().c_str(), "1", trace_path().string());
    ASSERT_EQ(result.status, 0) << result.errors;
    // Opening through the link would have created its target. The link must also still be there,
    // not replaced by a file, and the driver must load in spite of having no trace.
    EXPECT_FALSE(fs::exists(scratch_.path() / "elsewhere"));
    EXPECT_TRUE(fs::is_symlink(trace_path().string() + "." + std::to_string(result.pid)));
    EXPECT_EQ(result.output, "client: libzrapi.so\n");
}

TEST_F(LoadingTest, TheClientLibraryBesideTheDriverLoads)
{
    const ChildResult result = probe("load", driver_with({ZRAPI_LIBRARY}), nullptr);
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.output, "client: libzrapi.so\n");
}

TEST_F(LoadingTest, TheFakeNameWinsWhenBothAreThere)
{
    // The probe prints a line for each client library it finds loaded, so an exact match also
    // shows that libzrapi.so was not loaded beside the other.
    const ChildResult result = probe("load", driver_with({ZRAPI_LIBRARY, FAKE_LIBRARY}), nullptr);
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.output, "client: libxqapi.so\n");
}

TEST_F(LoadingTest, WithoutAClientLibraryEveryCallAnswers10000AndSaysWhy)
{
    // Only the driver is copied, so neither name can be found beside it. The probe runs in calls
    // mode because the driver still loads and the failure shows in what its entries answer.
    const ChildResult result = probe("calls", driver_with({}), "stderr");
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_NE(result.errors.find(std::string(attach) + "failed to load Tamris API library err="),
              std::string::npos)
        << result.errors;
    // The trace has an indented line for each name tried, with the reason after the colon.
    EXPECT_NE(result.errors.find("\n  libxqapi.so: "), std::string::npos);
    EXPECT_NE(result.errors.find("\n  libzrapi.so: "), std::string::npos);
    // The same 15 entries the probe calls. The line end in the pattern keeps a longer number such
    // as 100001 from passing as 10000.
    for (const char *entry : {"contextZRInit", "contextZRConnect", "stmtZRQuery", "stmtZRQueryInfo",
                              "stmtZRGetDescriptors", "stmtZRGetColumns", "stmtZRConvertDataToString",
                              "stmtZRConvertDataFromString", "stmtZRClose", "stmtZRCancel",
                              "contextZRCommit", "contextZRRollback", "contextZRDisconnect",
                              "checkErrorInfo", "contextZRTerm"})
        EXPECT_NE(result.output.find(std::string(entry) + "=10000\n"), std::string::npos) << entry;
    size_t told = 0;
    // Stepping one character past each match lets find go on to the next one, so told ends as the
    // number of such messages.
    for (size_t at = 0; (at = result.output.find("error 10000: Tamris API library not loaded: ", at)) !=
                        std::string::npos;
         ++at, ++told) {
        // Cuts out the one message line, so that both names must stand in the same message and not
        // just somewhere in the output.
        const std::string line = result.output.substr(at, result.output.find('\n', at) - at);
        EXPECT_NE(line.find("libxqapi.so"), std::string::npos) << line;
        EXPECT_NE(line.find("libzrapi.so"), std::string::npos) << line;
    }
    // One message for each of the 15 calls: an entry that stayed silent or reported twice would
    // change the count.
    EXPECT_EQ(told, 15u) << result.output;
}

TEST_F(LoadingTest, ALibraryWithoutAllItsEntriesIsNotUsed)
{
    // This fake lacks ZRapi_setDescriptor alone. One missing entry must make the driver refuse the
    // whole library, so even contextZRInit, which could have been bound, answers 10000.
    const ChildResult result = probe("calls", driver_with({INCOMPLETE_FAKE_LIBRARY}), "stderr");
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_NE(result.errors.find("failed to bind ZRapi_setDescriptor\n"), std::string::npos) << result.errors;
    EXPECT_NE(result.output.find("contextZRInit=10000\n"), std::string::npos) << result.output;
    // The reason given to the caller names the missing entry, unlike the case above, where it
    // lists the libraries that were tried.
    EXPECT_NE(result.output.find("error 10000: Tamris API library not loaded: it has no entry "
                                 "ZRapi_setDescriptor\n"),
              std::string::npos)
        << result.output;
}

}  // namespace
