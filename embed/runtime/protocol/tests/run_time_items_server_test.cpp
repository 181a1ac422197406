// INQUIRE_SQL and SET_SQL against the stand-in server: the state items
// after real statements (row counts, errors, the end of a query,
// transactions, the session and its names, keys, saved query text), a
// server message from a scripted peer, the saved-state text of the
// connection and printqry switched on as the translator writes it.
#include <server_fixture.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "embed_items.h"
#include "embed_statements.h"
#include "golden_bodies.h"
#include "peer_session_fixture.h"
#include "server_program_fixture.h"

namespace {

namespace fs = std::filesystem;

// Adds to the server fixture a teardown for the trace files a test may open, a connect with a
// table ready, and two inquiries that preset their variable, so that an item left unwritten shows
// up as a wrong value.
class ServerItems : public ServerProgram {
protected:
    void TearDown() override
    {
        // The files hang on the global block, so they are closed before the base teardown; the
        // null keeps anything later from using or closing a stream that is gone.
        for (ZR_TRACE_RECORD *trace : {&ZRglbcb->lg_qry_trace, &ZRglbcb->lg_gca_trace, &ZRglbcb->lg_svr_trace})
            if (trace->tr_file != nullptr) {
                std::fclose(trace->tr_file);
                trace->tr_file = nullptr;
            }
        ServerProgram::TearDown();
    }
    // Connects to "db" as session 1 without a name, with table t.
    void connect_one()
    {
        // The number is given before the connect. The first test expects it back as the session
        // item 1 and, as no name was given, in the connection name "zr1".
        ZRLQsidSessID(1);
        // A failed assertion leaves only this helper, so callers wrap connect_one() in
        // ASSERT_NO_FATAL_FAILURE as well.
        ASSERT_NO_FATAL_FAILURE(connect("db"));
        sql("create table t (a integer not null, b varchar(20))");
        sql("commit");
    }
    static int32_t integer(int item)
    {
        // No test expects -12345, so an inquiry that writes nothing cannot pass for a real 0.
        int32_t value = -12345;
        ZRLQisInqSqlio(nullptr, 1, ZR_HT_INTEGER, 4, &value, item);
        return value;
    }
    static std::string text(int item)
    {
        // With this preset, the cases that expect "" pass only if the call stored an empty string.
        // The length 255 leaves one byte of the 256 for the terminator.
        char value[256] = "untouched";
        ZRLQisInqSqlio(nullptr, 1, ZR_HT_CSTRING, 255, value, item);
        return value;
    }
};

TEST_F(ServerItems, InquireReadsTheStateTheStatementsLeft)
{
    ASSERT_NO_FATAL_FAILURE(connect_one());
    struct Case {
        const char *statement;   // run first (null: none)
        int item;
        int32_t number;          // for an integer item
        const char *text;        // for a string item (null: an integer item)
    };
    // The rows run in order on one session and lean on each other: the insert leaves a row count
    // of 1 and an open transaction (1), which the commit takes back to 0. The last select finds
    // nothing, since the only row has a = 1, and so ends the query at once.
    const Case cases[] = {
        {"insert into t values (1, 'one')", ZR_ITEM_ROWCOUNT, 1, nullptr},
        {nullptr, ZR_ITEM_TRANSACTION, 1, nullptr},
        {nullptr, ZR_ITEM_ERRORNO, 0, nullptr},
        {"commit", ZR_ITEM_TRANSACTION, 0, nullptr},
        {nullptr, ZR_ITEM_SESSION, 1, nullptr},
        {nullptr, ZR_ITEM_CONNECTION_NAME, 0, "zr1"},
        {nullptr, ZR_ITEM_CONNECTION_TARGET, 0, "db"},
        {nullptr, ZR_ITEM_DIFFARCH, 0, nullptr},
        {nullptr, ZR_ITEM_ERRORTEXT, 0, ""},
        {nullptr, ZR_ITEM_DBEVENTNAME, 0, ""},
        {nullptr, ZR_ITEM_DBEVENTOWNER, 0, ""},
        {nullptr, ZR_ITEM_DBEVENTDATABASE, 0, ""},
        {nullptr, ZR_ITEM_DBEVENTTIME, 0, ""},
        {nullptr, ZR_ITEM_DBEVENTTEXT, 0, ""},
        {nullptr, ZR_ITEM_HIGHSTAMP, 0, nullptr},
        {nullptr, ZR_ITEM_LOWSTAMP, 0, nullptr},
        {nullptr, ZR_ITEM_ZRRET, 0, nullptr},
        {"select a from t where a > 5", ZR_ITEM_ENDQUERY, 1, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.item));
        if (c.statement != nullptr)
            sql(c.statement);
        // A null text marks an integer item; a string item leaves its number at 0, which is not
        // looked at.
        if (c.text != nullptr)
            EXPECT_EQ(text(c.item), c.text);
        else
            EXPECT_EQ(integer(c.item), c.number);
    }
    // After a failure: its number, severity and text.
    sql("insert into nosuch values (1)");
    // Without this check the next comparison would also pass if both sides were 0, with no error
    // recorded.
    EXPECT_NE(integer(ZR_ITEM_ERRORNO), 0);
    EXPECT_EQ(integer(ZR_ITEM_ERRORNO), ZRerrtest());
    EXPECT_EQ(integer(ZR_ITEM_DBMSERROR), sqlca_.sqlerrd[0]);
    EXPECT_EQ(integer(ZR_ITEM_ERRORSEVERITY), ZRlbqcb->lq_error.err_severity);
    EXPECT_NE(text(ZR_ITEM_ERRORTEXT).find("E_DS0AC1"), std::string::npos) << text(ZR_ITEM_ERRORTEXT);

    // No logical key came: the indicator says so and the variable stays.
    char key[20] = "untouched";
    // Starts at 0, so the -1 below can come only from the call.
    short indicator = 0;
    ZRLQisInqSqlio(&indicator, 1, ZR_HT_CHAR, 16, key, ZR_ITEM_OBJECT_KEY_VALUE);
    EXPECT_EQ(indicator, -1);
    EXPECT_STREQ(key, "untouched");

    // The saved query text, only while savequery is on.
    ZRLQssSetSqlio(ZR_ITEM_SAVEQUERY, nullptr, 1, ZR_HT_INTEGER, 4, ZRLQint(1));
    sql("select a from t");
    char saved[64] = "";
    // 5 is neither of the results told apart here, so the 0 below proves that the call wrote the
    // indicator.
    indicator = 5;
    ZRLQisInqSqlio(&indicator, 1, ZR_HT_CSTRING, 63, saved, ZR_ITEM_QUERYTEXT);
    EXPECT_EQ(indicator, 0);
    EXPECT_STREQ(saved, "select a from t");
    EXPECT_EQ(integer(ZR_ITEM_SAVEQUERY), 1);
    ZRLQssSetSqlio(ZR_ITEM_SAVEQUERY, nullptr, 1, ZR_HT_INTEGER, 4, ZRLQint(0));
    // The indicator holds 0 from the inquiry before, so -1 shows the change. The variable is not
    // compared, as it still held the text from then.
    ZRLQisInqSqlio(&indicator, 1, ZR_HT_CSTRING, 63, saved, ZR_ITEM_QUERYTEXT);
    EXPECT_EQ(indicator, -1);
}

TEST_F(ServerItems, SetChangesTheSavedStateAndTurnsPrintqryOn)
{
    ASSERT_NO_FATAL_FAILURE(connect_one());
    ZRLQssSetSqlio(ZR_ITEM_SAVESTATE, nullptr, 1, ZR_HT_CSTRING, 0, "tool state");
    // Checked in the connection record as well as through the inquiry, so a value kept in only one
    // place fails.
    EXPECT_STREQ(ZRlbqcb->lq_cgc->cg_client_text, "tool state");
    EXPECT_EQ(text(ZR_ITEM_SAVESTATE), "tool state");

    // The process id keeps test processes that run side by side in the same temporary directory
    // out of each other's file.
    const fs::path file = fs::path(testing::TempDir()) / ("items_qry_" + std::to_string(getpid()) + ".log");
    // Named before the switch is turned on, so the trace that opens next goes to this file.
    ZRLQssSetSqlio(ZR_ITEM_QRYFILE, nullptr, 1, ZR_HT_CSTRING, 0, file.c_str());
    // Bare numbers, as in translated code, while the switch off below uses the names. The two
    // checks after it show that the call set the option bit and opened the file.
    ZRLQssSetSqlio(47, nullptr, 1, 30, 4, ZRLQint(1));
    EXPECT_NE(ZRglbcb->lg_options & ZR_OPT_PRINTQRY, 0);
    EXPECT_NE(ZRglbcb->lg_qry_trace.tr_file, nullptr);
    sql("select a from t");
    ZRLQssSetSqlio(ZR_ITEM_PRINTQRY, nullptr, 1, ZR_HT_INTEGER, 4, ZRLQint(0));
    EXPECT_EQ(ZRglbcb->lg_options & ZR_OPT_PRINTQRY, 0);
    // The stream may still be open with text in its buffer, which the separate reader below would
    // not see without a flush.
    if (ZRglbcb->lg_qry_trace.tr_file != nullptr)
        std::fflush(ZRglbcb->lg_qry_trace.tr_file);
    std::ifstream in(file);
    const std::string traced((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(traced.find("select a from t"), std::string::npos) << traced;
    fs::remove(file);
}

class PeerItems : public peer_session::PeerSession {};

TEST_F(PeerItems, AServerMessageIsReadBack)
{
    // The message travels in a GCA_ERROR block. The response has to follow it, because the
    // statement reads on until one comes.
    open({testpeer::Step::expect(GCA_QUERY),
          testpeer::Step::send(GCA_ERROR, golden::errors({{0, 1, 4711, {"hello there"}}})),
          testpeer::Step::send(GCA_RESPONSE, golden::response(0, -1))});
    sql("message 'hello there'");
    int32_t number = 0;
    ZRLQisInqSqlio(nullptr, 1, ZR_HT_INTEGER, 4, &number, ZR_ITEM_MESSAGENUMBER);
    char text[40] = "";
    ZRLQisInqSqlio(nullptr, 1, ZR_HT_CSTRING, 39, text, ZR_ITEM_MESSAGETEXT);
    EXPECT_EQ(number, 4711);
    EXPECT_STREQ(text, "hello there");
}

}  // namespace
