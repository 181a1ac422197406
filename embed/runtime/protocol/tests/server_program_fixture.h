// The fixture of the tests that run a program's statements against the
// stand-in server: the run time and the communication library put back
// around each test, the settings that would change a session unset, and
// the program's communications area with its CONNECT and SQL statements.
#ifndef EMBED_PROTOCOL_TESTS_SERVER_PROGRAM_FIXTURE_H
#define EMBED_PROTOCOL_TESTS_SERVER_PROGRAM_FIXTURE_H

#include <server_fixture.h>

#include <gtest/gtest.h>

#include <string>

#include "connect_fixture.h"
#include "eqdefc.h"
#include "eqsqlca.h"
#include "run_time_state.h"

class ServerProgram : public dbserver_testing::ServerTest {
protected:
    void SetUp() override
    {
        reset_run_time(Connections::released);
        ServerTest::SetUp();
        for (const char *name : {"ZR_EMBED_SET", "TMZ_SYSTEM_SET", "TMZ_SET", "TMZ_SET_DEMO",
                                 "ZR_VCH_COMPRESS_ON", "ZR_CONNECT_RETRIES"})
            environment_.set(name, nullptr);
        environment_.set("ZR_DBPROMPT", "off");
        sqlca_ = fresh_sqlca();
    }

    void TearDown() override
    {
        reset_run_time(Connections::released);
        reset_library();
        ServerTest::TearDown();
    }

    // CONNECT to `database` without flags; a failure fails the test.
    void connect(const char *database)
    {
        ZRsqInit(&sqlca_);
        ZRsqConnect(0, database, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        ASSERT_EQ(sqlca_.sqlcode, 0) << database << ": " << message_text();
    }

    // One statement of `text` in SQL mode, ended.
    void sql(const char *text) { run_sql(sqlca_, text); }

    // The message text the last statement left in the area.
    std::string message_text() const { return std::string(sqlca_.sqlerrmc, sqlca_.sqlerrml); }

    Environment environment_;
    ZRSQLCA sqlca_{};
};

#endif
