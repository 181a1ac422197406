// The protocol client against the stand-in database server: a connect at
// the server's level and buffer size, statements whose rows land in the
// database's SQLite file, an interrupt between statements, a failed write
// of the server's disk, refused sessions (a wrong password, a full
// server), and an association handed to a child program and taken back.
#include <dbserver/dbserver.h>
#include <server_fixture.h>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "connect_fixture.h"
#include "restore_child.h"
#include "run_statement.h"

namespace {

using dbserver_testing::ServerOptions;
using dbserver_testing::ServerTest;

// The integers of column a of table t in a database file, in order.
std::vector<int> column_a(const std::filesystem::path &file)
{
    std::vector<int> values;
    // A null column counts as 0, and text that is no number makes std::stoi throw. The order by
    // lets tests compare whole vectors.
    for (const dbserver_testing::DatabaseRow &row :
         dbserver_testing::database_rows(file, "select a from t order by a"))
        values.push_back(std::stoi(row.at(0).value_or("0")));
    return values;
}

// One client against a server of its own for each test. Derived fixtures change only the options
// the server starts with.
class ServerSession : public ServerTest {
protected:
    void SetUp() override
    {
        recording::raised().clear();
        ServerTest::SetUp();
    }

    void TearDown() override
    {
        // The client lets go while the server still runs, then the library state is reset, and the
        // server goes last.
        client_.release();
        reset_library();
        ServerTest::TearDown();
    }

    // A connect that the server refuses with `text`: it fails with the
    // record freed and the one error.
    void expect_connect_refused(const char *text)
    {
        EXPECT_EQ(client_.connect(), 1);
        EXPECT_EQ(client_.conn, nullptr);
        // Has to be fatal, since front() on an empty list is undefined. The error is also expected
        // to be the first thing recorded.
        ASSERT_EQ(recording::count_of(ZR_CB_ERROR), 1);
        const Raised &error = recording::raised().front();
        EXPECT_EQ(error.sqlstate, "08004");
        EXPECT_EQ(error.code, ZR_GE_CONNECTION);
        EXPECT_EQ(error.data, text);
    }

    // Some tests release it themselves to end the session early, and TearDown releases it again,
    // so release() has to bear a second call.
    Client client_;
};

TEST_F(ServerSession, ConnectsAtTheServersLevelAndItsStatementsReachTheDatabaseFile)
{
    ASSERT_EQ(client_.connect(), 0);
    ZR_CGC_CONN *conn = client_.conn;
    EXPECT_EQ(conn->cg_level, 61);
    EXPECT_EQ(conn->cg_buffer_size, 4112);
    // 0xD is 8 + 4 + 1: all three bits must be set, and the others are ignored.
    EXPECT_EQ(client_.adf.adf_proto_level & 0xD, 0xD);

    const GCA_RE_DATA created = run_statement(conn, "create table t (a integer)");
    // A statement that touches no rows by its nature reports -1, not 0.
    EXPECT_EQ(created.gca_rowcount, -1);
    const GCA_RE_DATA inserted = run_statement(conn, "insert into t values (42)");
    EXPECT_EQ(inserted.gca_rowcount, 1);
    // The insert leaves its transaction open, so the bit is clear here and set only after the
    // commit below.
    EXPECT_EQ(inserted.gca_rqstatus & GCA_RS_NO_TRANSACTION, 0);
    const GCA_RE_DATA committed = run_statement(conn, nullptr, GCA_COMMIT);
    EXPECT_EQ(committed.gca_rqstatus & GCA_RS_NO_TRANSACTION, GCA_RS_NO_TRANSACTION);
    EXPECT_TRUE(recording::raised().empty());
    // The session ends before the file is read. The check goes past the protocol, straight to what
    // was stored; the braces make a vector of one element, 42, not of 42 elements.
    client_.release();
    EXPECT_EQ(column_a(server().database_file("mydb")), std::vector<int>{42});
}

TEST_F(ServerSession, AnAttentionBetweenStatementsIsAnsweredWithAnAcknowledgementOfZero)
{
    ASSERT_EQ(client_.connect(), 0);
    ZR_CGC_CONN *conn = client_.conn;
    run_statement(conn, "create table t (a integer)");
    // Nothing is being read at this point, so the acknowledgement is the only answer due, and it
    // stays in the connection as the last message received.
    ZRcgc_break(conn, 0);
    EXPECT_EQ(conn->cg_recv_type, GCA_IACK);
    ASSERT_EQ(conn->cg_recv_length, 4);
    // The length is given explicitly because the four bytes are zeros, which would end a C string
    // at once.
    EXPECT_EQ(std::string(conn->cg_recv_data, 4), std::string(4, '\0'));
    // Shows that both sides are still in step, and that the break did not undo the create, which
    // was never committed.
    EXPECT_EQ(run_statement(conn, "insert into t values (1)").gca_rowcount, 1);
    EXPECT_TRUE(recording::raised().empty());
}

class LoggedServerSession : public ServerSession {
protected:
    ServerOptions server_options() override
    {
        ServerOptions options;
        // The test reads this log afterwards to count the associations the server saw.
        options.log_file = (scratch() / "server.log").string();
        return options;
    }
};

TEST_F(LoggedServerSession, AChildRestoresTheSavedAssociationAndTheParentGoesOnAfterABreak)
{
    ASSERT_EQ(client_.connect(), 0);
    ZR_CGC_CONN *conn = client_.conn;
    run_statement(conn, "create table t (a integer)");
    // Committed before the save, so no transaction is open when the association changes hands.
    run_statement(conn, nullptr, GCA_COMMIT);
    char name[ZR_CGC_SAVED_NAME_SIZE] = {};
    ASSERT_EQ(ZRcgc_save(conn, "mydb", name), 0);

    // The result is 0 or tells which step of the child failed. Its row 7 is looked for in the file
    // at the end.
    EXPECT_EQ(run_restore_child(name, "insert into t values (7)", "mydb"), 0)
        << "the child's step that failed";

    // The child has used the association in the meantime. The parent begins with a break and must
    // see its acknowledgement before it sends a statement again.
    ZRcgc_break(conn, 0);
    EXPECT_EQ(conn->cg_recv_type, GCA_IACK);
    EXPECT_EQ(run_statement(conn, "insert into t values (8)").gca_rowcount, 1);
    run_statement(conn, nullptr, GCA_COMMIT);
    EXPECT_TRUE(recording::raised().empty());
    client_.release();
    EXPECT_EQ(column_a(server().database_file("mydb")), (std::vector<int>{7, 8}));

    // One association, one set of session parameters.
    int associations = 0;
    std::ifstream log(scratch() / "server.log");
    for (std::string line; std::getline(log, line);)
        associations += line.find("< GCA_MD_ASSOC") != std::string::npos ? 1 : 0;
    // A child that connected afresh instead of restoring would have sent session parameters of its
    // own and made this 2.
    EXPECT_EQ(associations, 1);
}

TEST_F(ServerSession, AFailedWriteOfTheDatabaseComesWithASystemErrorClass)
{
    ASSERT_EQ(client_.connect(), 0);
    ZR_CGC_CONN *conn = client_.conn;
    run_statement(conn, "create table t (a integer, b varchar(30000))");
    // The padding makes one row about 30000 bytes, so that few rows are enough to pass the limit
    // set below.
    run_statement(conn, "insert into t values (1, printf('%30000s', 'x'))");
    run_statement(conn, nullptr, GCA_COMMIT);
    // Makes sure that the first error found later comes from the limited writes and not from the
    // setup.
    ASSERT_TRUE(recording::raised().empty());
    // The server's writes past 256 KiB fail as a full device would fail them.
    rlimit before{};
    ASSERT_EQ(::prlimit(server().pid(), RLIMIT_FSIZE, nullptr, &before), 0);
    // Only the soft limit drops. The hard one stays as it was, so the old value can be put back
    // without privileges. A write past the limit also raises SIGXFSZ, which ends a process by
    // default, so the server must not leave that signal at its default.
    const rlimit small{256 * 1024, before.rlim_max};
    ASSERT_EQ(::prlimit(server().pid(), RLIMIT_FSIZE, &small, nullptr), 0);
    // Each round doubles the rows while it succeeds: 1, 2, 4, up to 64, which would be about 1.9
    // MB against a limit of 262144 bytes.
    for (int i = 0; i < 6; ++i)
        run_statement(conn, "insert into t select a + 1, b from t");
    run_statement(conn, nullptr, GCA_COMMIT);
    // Lifted before the checks, so that the server can write again for the last insert.
    ASSERT_EQ(::prlimit(server().pid(), RLIMIT_FSIZE, &before, nullptr), 0);
    // At least one, because several of the statements may fail; only the first error is examined.
    ASSERT_GE(recording::count_of(ZR_CB_ERROR), 1);
    const Raised &error = recording::raised().front();
    EXPECT_EQ(error.sqlstate, "58030");
    EXPECT_EQ(error.code, ZR_GE_SERVER);
    EXPECT_EQ(error.number, DBS_ERR_DATABASE);
    EXPECT_TRUE(error.data.starts_with("E_DS1324 ")) << error.data;
    // The session goes on.
    recording::raised().clear();
    EXPECT_EQ(run_statement(conn, "insert into t values (0, 'y')").gca_rowcount, 1);
    EXPECT_TRUE(recording::raised().empty()) << recording::raised().front().data;
}

TEST_F(ServerSession, AConnectPastTheSessionLimitIsToldWhy)
{
    // Holds every session open to the end of the test, and the pointers keep each client at its
    // address while the vector grows.
    std::vector<std::unique_ptr<Client>> open;
    for (int i = 0; i < DBS_MAX_ASSOCIATIONS; ++i) {
        open.push_back(std::make_unique<Client>());
        ASSERT_EQ(open.back()->connect(), 0) << "session " << i;
    }
    recording::raised().clear();
    // The fixture's own client is the one too many. The text spells out the limit, so it has to
    // change together with DBS_MAX_ASSOCIATIONS.
    expect_connect_refused("E_DS0C21 too many sessions: 64 are open");
}

class UsersServerSession : public ServerSession {
protected:
    ServerOptions server_options() override
    {
        ServerOptions options;
        // With a users file that knows one user, the server has something to check the password
        // against.
        options.users_file =
            dbserver_testing::write_users_file(scratch(), {{"ann", "secret"}}).string();
        return options;
    }

    // The refusal reached the callback as the session's error.
    static void expect_refusal()
    {
        ASSERT_EQ(recording::count_of(ZR_CB_ERROR), 1);
        // Searches for the error instead of taking the front, so other callbacks may be recorded
        // around it.
        for (const Raised &r : recording::raised())
            if (r.operation == ZR_CB_ERROR) {
                EXPECT_EQ(r.sqlstate, "08004");
                EXPECT_EQ(r.code, ZR_GE_CONNECTION);
                EXPECT_EQ(r.data, "E_DS0C1E user authentication failed");
            }
        // The refusal has to arrive as a server error only, not also as a fault of the protocol
        // client.
        EXPECT_TRUE(recording::fault_numbers().empty());
    }
};

TEST_F(UsersServerSession, AWrongPasswordIsRefusedAndTheConnectFailsWithTheRecordFreed)
{
    ConnectArguments arguments;
    arguments.local_user = "ann";
    arguments.local_password = "wrong";
    EXPECT_EQ(client_.connect(arguments), 1);
    EXPECT_EQ(client_.conn, nullptr);
    expect_refusal();

    // The caller's own tail after a connect that keeps the message open.
    recording::raised().clear();
    // With the message still open the server has not judged it yet, so this connect returns 0 and
    // the refusal comes only from the tail call.
    arguments.keep_open = true;
    ASSERT_EQ(client_.connect(arguments), 0);
    ASSERT_NE(client_.conn, nullptr);
    // Low byte first: 0x00 + 0x04 * 256 = 1024.
    unsigned char code[4] = {0x00, 0x04, 0, 0};   // 1024, the WITH clause
    DB_DATA_VALUE raw{code, 4, DB_INT_TYPE, 0};
    char clause[] = "user='ann'";
    // 10 is the length of user='ann' with both quotes and without the terminator.
    DB_DATA_VALUE with{clause, 10, DB_CHA_TYPE, 0};
    ZRcgc_put_msg(client_.conn, 0, ZR_PUT_RAW, &raw);
    ZRcgc_put_msg(client_.conn, 0, ZR_PUT_VALUE, &with);
    // Takes the address of the pointer, so that on failure it can free the record and leave the
    // caller a null.
    EXPECT_EQ(ZRcgc_tail_connect(&client_.conn), 1);
    EXPECT_EQ(client_.conn, nullptr);
    expect_refusal();

    // The user and password of the session parameters outrank the request's.
    recording::raised().clear();
    arguments.keep_open = false;
    arguments.flags = {"mydb", "-uann", "-Psecret"};
    arguments.local_user = nullptr;
    arguments.local_password = nullptr;
    EXPECT_EQ(client_.connect(arguments), 0);
    EXPECT_TRUE(recording::raised().empty());
}

class FixedDatabasesSession : public ServerSession {
protected:
    ServerOptions server_options() override
    {
        ServerOptions options;
        // A connect to a name without a database then fails instead of creating it.
        options.create_databases = false;
        return options;
    }
};

TEST_F(FixedDatabasesSession, AMissingDatabaseIsRefused)
{
    expect_connect_refused("E_DS0C1C database 'mydb' does not exist");
}

}  // namespace
