/* A seeded database, a scratch directory and a runner of unload command
 * lines that captures what the unload prints, for the unload's tests. */
#ifndef ODB_UNLOAD_TESTS_UNLOAD_FIXTURE_H
#define ODB_UNLOAD_TESTS_UNLOAD_FIXTURE_H

#include <odb_unload.h>

#include <odb/odbseed.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

struct UnloadRun {
    int status = 0;
    std::string out;
    std::string err;
};

class UnloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fresh_start();
        ASSERT_EQ(odbseed_AddFamily(10, "shopCF", ODB_CF_KIND_USER, scratch.c_str()), 0);
        ASSERT_EQ(odbseed_AddFamily(11, "toolCF", 2, scratch.c_str()), 0);
        ASSERT_EQ(odbseed_AddClass("shopCF", 0x1A2, "Item", ODB_CL_DEFINED, 3), 0);
        ASSERT_EQ(odbseed_AddClass("shopCF", 0x1A3, "Order", ODB_CL_DEFINED, 2), 0);
        ASSERT_EQ(odbseed_AddClass("toolCF", 0x1A4, "Hammer", ODB_CL_DEFINED, 2), 0);
    }

    void TearDown() override
    {
        odbseed_Reset();
        uld_optflag = 0;
        std::filesystem::remove_all(scratch);
    }

    /* An empty database and option word, and a new scratch directory. */
    void fresh_start()
    {
        odbseed_Reset();
        uld_optflag = 0;
        char pattern[] = "/tmp/odbunload_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        scratch = pattern;
    }

    /* A path in the scratch directory. */
    std::string path(const std::string &name) const { return (scratch / name).string(); }

    /* Runs the unload on "odbunload" and the arguments. */
    UnloadRun unload(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), "odbunload");
        std::vector<char *> argv;
        for (std::string &argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        kept_arguments = std::move(arguments);   // the unload keeps its paths by reference
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        UnloadRun run;
        run.status = odb_UtyUnload(static_cast<int>(argv.size()) - 1, argv.data());
        run.out = ::testing::internal::GetCapturedStdout();
        run.err = ::testing::internal::GetCapturedStderr();
        return run;
    }

    /* The messages the utility library recorded, of one source. */
    std::vector<int32_t> logged(int32_t source) const
    {
        std::vector<int32_t> messages;
        for (int32_t i = 0; i < odbseed_LogCount(); ++i)
            if (odbseed_LogEntry(i)->le_source == source) messages.push_back(odbseed_LogEntry(i)->le_message);
        return messages;
    }

    /* The first record of `message`, or null. */
    const ODB_LOGENTRY *record_of(int32_t message) const
    {
        for (int32_t i = 0; i < odbseed_LogCount(); ++i)
            if (odbseed_LogEntry(i)->le_message == message) return odbseed_LogEntry(i);
        return nullptr;
    }

    std::filesystem::path scratch;
    std::vector<std::string> kept_arguments;
};

#endif
