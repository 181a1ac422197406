// The form layer in a program of the embedded run time, against the
// stand-in server: statements typed on the menu line run at once, database
// events are seen waiting, and the application's error function decides
// whether a forms error is shown.
#include <gtest/gtest.h>

#include <server_fixture.h>

#include <cstdint>
#include <string>

#include <unistd.h>

#include "embed_items.h"
#include "embed_session.h"
#include "eqdefc.h"
#include "fe_forms.h"

// Installs the program's error function (libembedrt); null removes it.
extern "C" ZR_ERROR_FUNCTION ZRseterr(ZR_ERROR_FUNCTION function);

namespace {

constexpr int kHostString = 32;

class FormsAgainstServer : public dbserver_testing::ServerTest {
protected:
    // CONNECT to `database` as session `id`.
    void connect(const char *database, int32_t id)
    {
        ZRLQsidSessID(id);
        ZRsqInit(nullptr);
        ZRsqConnect(0, database, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        ASSERT_EQ(ZRerrtest(), 0) << database;
    }

    // One statement as translated code sends it.
    void statement(const char *text)
    {
        ZRsqInit(nullptr);
        ZRwritio(0, nullptr, 1, kHostString, 0, text);
        ZRsyncup(nullptr, 0);
    }

    void switch_to(int32_t id)
    {
        ZRLQssSetSqlio(ZR_ITEM_SESSION, nullptr, 1, ZR_ITEM_INTEGER, sizeof id, &id);
    }

    void TearDown() override
    {
        ZRLQsidSessID(-99);
        ZRsqDisconnect();
        ServerTest::TearDown();
    }
};

TEST_F(FormsAgainstServer, AStatementIsExecutedAtOnce)
{
    connect("formsdb", 1);
    ZRFDesiExecSqlImm("create table t (a integer)");
    EXPECT_EQ(ZRerrtest(), 0);
    statement("commit");
    EXPECT_EQ(dbserver_testing::database_rows(server().database_file("formsdb"),
                                              "select name from sqlite_master where name = 't'")
                  .size(),
              1u);
    // An empty text sends nothing: the last statement's error stays.
    ZRFDesiExecSqlImm("drop table nosuch");
    const int32_t error = ZRerrtest();
    EXPECT_NE(error, 0);
    ZRFDesiExecSqlImm("");
    EXPECT_EQ(ZRerrtest(), error);
}

TEST_F(FormsAgainstServer, AnEventRaisedByAnotherSessionIsWaiting)
{
    connect("evdb", 1);
    statement("create dbevent ev");
    statement("register dbevent ev");
    ASSERT_EQ(ZRerrtest(), 0);
    EXPECT_EQ(ZRFDaeAlerterEvent(), 0);
    connect("evdb", 2);
    statement("raise dbevent ev 'low'");
    ASSERT_EQ(ZRerrtest(), 0);
    switch_to(1);
    // The server sends the event to the idle session on its own time.
    int32_t waiting = 0;
    for (int tries = 0; tries < 200 && waiting == 0; ++tries) {
        waiting = ZRFDaeAlerterEvent();
        if (waiting == 0)
            usleep(10000);
    }
    EXPECT_EQ(waiting, 1);
    EXPECT_EQ(ZRFDaeAlerterEvent(), 0);
}

int32_t offered = 0;

int32_t take_error(int32_t *number)
{
    offered = *number;
    return 0;
}

int32_t show_error(int32_t *number)
{
    offered = *number;
    return 1;
}

TEST(FormsErrorFunction, AnAnswerOfZeroKeepsTheErrorOffTheScreen)
{
    ZRseterr(take_error);
    testing::internal::CaptureStdout();
    ZRFDerror(E_FD2041_NO_COLUMN, 2, "lines", "nothing");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(offered, 0x2041);
    EXPECT_EQ(ZRFDgterr(), 0x2041);
    EXPECT_NE(std::string(ZRFDgetGetErrorText()).find("'nothing'"), std::string::npos);

    ZRseterr(show_error);
    testing::internal::CaptureStdout();
    ZRFDerror(E_FD2012_NO_FIELD, 1, "x");
    EXPECT_NE(testing::internal::GetCapturedStdout().find("E_FD2012"), std::string::npos);
    ZRseterr(nullptr);
    testing::internal::CaptureStdout();
    ZRFDerror(E_FD2012_NO_FIELD, 1, "x");
    EXPECT_NE(testing::internal::GetCapturedStdout().find("E_FD2012"), std::string::npos);
}

}  // namespace
