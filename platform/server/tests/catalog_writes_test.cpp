// The catalog-write privilege: on a database of the product profile a
// client writes a table owned by "$tamris" only while its protect request
// (session parameter 770) is 1, given at the start or by a later
// GCA_MD_ASSOC, whatever road the write takes; a refused write changes
// nothing. Its own tables, and every table of a gateway database, it writes
// at any time.
#include "raw_client.h"

#include <dbserver/dbserver.h>
#include <server_fixture.h>

#include <gtest/gtest.h>

namespace {

using dbserver_testing::ServerTest;

constexpr int32_t protect = 770;
// A bit of the response status, set when the session has no open transaction. It is tested with a
// mask because other bits may be set as well.
constexpr int32_t no_transaction = 0x80;

// A complete catalog row in one statement. It has no closing semicolon, so that the tests can also
// put it into a trigger body, after "execute immediate" or after "prepare s from".
const std::string insert_object =
    "insert into zr_objects (object_id, object_class, object_name, object_owner, object_env, is_current, "
    "short_remark, object_language, create_date, alter_date, alter_count, last_altered_by) values "
    "(1, 2, 'f', 'fred', 0, 1, '', 0, 'd', 'd', 0, 'fred')";

class CatalogWritesTest : public ServerTest {
protected:
    // The base SetUp must come first, because it starts the server this connects to. If the open
    // fails, the ASSERT makes GoogleTest skip the test's body.
    void SetUp() override
    {
        ServerTest::SetUp();
        ASSERT_EQ(client_.open(server().address(), "db").types, std::vector<int32_t>{raw::ACCEPT});
    }
    // A later GCA_MD_ASSOC and its answer.
    raw::Answer modify(const std::string &value, raw::Client *on = nullptr)
    {
        // The value comes already encoded, so a test can also send one that is not a valid
        // integer.
        raw::Client &client = on != nullptr ? *on : client_;
        EXPECT_EQ(client.send(raw::MD_ASSOC, raw::session_parameters({{protect, value}})), 0);
        return client.read_answer();
    }
    // The ASSERT guards the access to errors[0], but it returns only from this helper; the calling
    // test goes on.
    static void expect_refused(const raw::Answer &answer)
    {
        ASSERT_EQ(answer.errors.size(), 1u);
        EXPECT_EQ(answer.errors[0].local, DBS_ERR_CATALOG_WRITE) << answer.errors[0].text;
        EXPECT_EQ(answer.errors[0].sqlstate, "42501");
    }
    static void expect_done(const raw::Answer &answer)
    {
        // GoogleTest evaluates the streamed message only when the check fails, so errors[0] is not
        // touched while the list is empty.
        EXPECT_TRUE(answer.errors.empty()) << answer.errors[0].text;
        EXPECT_TRUE(answer.response);
    }
    // Reads the database file and not a session, so it shows only what has been committed. The
    // columns of a row are joined with "|", as in "f|fred".
    std::vector<std::string> rows(const std::string &sql, std::string_view database = "db")
    {
        return raw::rows_of(server().database_file(database), sql);
    }

    // Still open when TearDown stops the server, since members are destroyed after TearDown. The
    // server must therefore exit with 0 while a session is connected.
    raw::Client client_;
};

TEST_F(CatalogWritesTest, ACatalogIsWrittenOnlyUnderTheProtectRequest)
{
    const std::vector<std::string> writes = {
        insert_object,
        "insert into zr_objects select 1, 2, 'f', 'fred', 0, 1, '', 0, 'd', 'd', 0, 'fred'",
        "update zrdbcapabilities set cap_value = 'n' where cap_capability = 'escape'",
        "delete from zrdbcapabilities",
    };
    for (const std::string &write : writes) {
        SCOPED_TRACE(write);
        const raw::Answer refused = client_.query(write);
        expect_refused(refused);
        ASSERT_TRUE(refused.response);
        EXPECT_EQ(refused.response->status & no_transaction, no_transaction);   // none was opened
    }
    EXPECT_EQ(rows("select count(*) from zr_objects"), std::vector<std::string>{"0"});
    // The new database starts with 10 capability rows, so the count shows that the refused delete
    // removed none.
    EXPECT_EQ(rows("select count(*) from zrdbcapabilities"), std::vector<std::string>{"10"});

    expect_done(modify(raw::integer_value(1)));
    const raw::Answer written = client_.query(insert_object);
    expect_done(written);
    EXPECT_EQ(written.response->row_count, 1);
    expect_done(client_.query("commit"));
    EXPECT_EQ(rows("select object_name, object_owner from zr_objects"), std::vector<std::string>{"f|fred"});

    // Taking the request back must work within the same session. The row committed before is still
    // there after the refused delete.
    expect_done(modify(raw::integer_value(0)));
    expect_refused(client_.query("delete from zr_objects"));
    EXPECT_EQ(rows("select count(*) from zr_objects"), std::vector<std::string>{"1"});
}

TEST_F(CatalogWritesTest, TheProtectRequestAtTheStartCounts)
{
    raw::Client writer;
    ASSERT_EQ(writer.open(server().address(), "db", {{protect, raw::integer_value(1)}}).types,
              std::vector<int32_t>{raw::ACCEPT});
    expect_done(writer.query(insert_object));
    // The check is for the privilege error itself, so a failure for another reason, such as a lock
    // held by the writer's uncommitted insert, would not pass.
    expect_refused(client_.query(insert_object));   // the other association has none
}

// Reaches the catalog by indirect ways, where the statement the client sends does not itself name
// a catalog table or is only run later.
TEST_F(CatalogWritesTest, EveryRoadOfAWriteIsChecked)
{
    expect_done(client_.query("create table t (a integer)"));
    expect_done(client_.query("create trigger spill after insert on t begin " + insert_object + "; end"));
    expect_done(client_.query("commit"));
    // The client may write t, but the trigger then inserts into zr_objects. The refusal must cover
    // the whole statement, so t has no row at the end.
    expect_refused(client_.query("insert into t values (1)"));
    expect_refused(client_.query("execute immediate " + insert_object));
    // Preparing is allowed without the privilege; the check comes when the statement is executed.
    expect_done(client_.query("prepare s from " + insert_object));
    expect_refused(client_.query("execute s"));
    // COPY FROM is refused before its copy map.
    const raw::Answer copy = client_.query("copy table zr_objects () from 'f'");
    // An error followed directly by the response shows that the server sent no copy map in
    // between.
    EXPECT_EQ(copy.types, (std::vector<int32_t>{raw::ERROR, raw::RESPONSE}));
    expect_refused(copy);
    // A repeat query's statement is checked at each invocation.
    ASSERT_EQ(client_.send(raw::DEFINE, raw::define_body(5, 6, "write", "delete from zr_objects")), 0);
    const raw::Answer defined = client_.read_answer();
    ASSERT_EQ(defined.types, (std::vector<int32_t>{raw::QC_ID, raw::RESPONSE}));
    // Invokes the one defined query by the id the server gave. It is refused, allowed and refused
    // again as the protect request changes, so the result of an earlier check must not be kept
    // with the query.
    const auto invoke = [&] {
        EXPECT_EQ(client_.send(raw::INVOKE, defined.query_id), 0);
        return client_.read_answer();
    };
    expect_refused(invoke());
    expect_done(modify(raw::integer_value(1)));
    expect_done(invoke());
    expect_done(modify(raw::integer_value(0)));
    expect_refused(invoke());
    EXPECT_EQ(rows("select count(*) from t"), std::vector<std::string>{"0"});
}

TEST_F(CatalogWritesTest, OwnTablesAndGatewayCatalogsAreWrittenFreely)
{
    expect_done(client_.query("create table mine (a integer)"));
    for (const char *value : {"0", "1"}) {
        SCOPED_TRACE(value);
        // Turns the digit into its number, '1' - '0' = 1, so that the text can also serve as the
        // trace.
        expect_done(modify(raw::integer_value(value[0] - '0')));
        expect_done(client_.query("insert into mine values (1)"));
        expect_done(client_.query("update mine set a = 2"));
        expect_done(client_.query("delete from mine"));
    }
    // Made beforehand, because the profile has to be chosen when the database is made; one the
    // server makes at first open follows the product rules, as "db" does. The gateway client then
    // writes the catalog without ever sending a protect request.
    ASSERT_TRUE(dbserver_testing::create_database(server(), "gw", "gateway"));
    raw::Client gateway;
    ASSERT_EQ(gateway.open(server().address(), "gw").types, std::vector<int32_t>{raw::ACCEPT});
    expect_done(gateway.query(insert_object));
    expect_done(gateway.query("commit"));
    EXPECT_EQ(rows("select count(*) from zr_objects", "gw"), std::vector<std::string>{"1"});
}

TEST_F(CatalogWritesTest, AProtectRequestThatIsNoIntegerZeroOrOneChangesNothing)
{
    // Starts with the request at 1, so that a bad value wrongly taken as 0 would show up as a
    // refused insert below.
    expect_done(modify(raw::integer_value(1)));
    // Wrong type, out of range on both sides, and null. integer_value(1, 8) is refused although
    // its value is 1, so the value alone does not decide.
    const std::string bad_values[] = {
        raw::char_value("1"), raw::integer_value(2), raw::integer_value(-1), raw::integer_value(1, 8),
        raw::null_value(30, 4),
    };
    for (const std::string &value : bad_values) {
        SCOPED_TRACE(testing::PrintToString(value));
        const raw::Answer answer = modify(value);
        ASSERT_EQ(answer.errors.size(), 1u);
        EXPECT_EQ(answer.errors[0].local, DBS_ERR_MALFORMED);
        EXPECT_TRUE(answer.response);
        // Still protected, and the session goes on.
        expect_done(client_.query(insert_object));
        // Undoes the insert, so that each value is tried on the same table contents and the same
        // row can go in again.
        expect_done(client_.query("rollback"));
    }
    raw::Client refused;
    // At the start of a session the same bad value is fatal: the association is rejected with
    // another error, whereas a later one only gets an error and the session continues.
    const raw::Answer answer = refused.open(server().address(), "db", {{protect, raw::char_value("1")}});
    EXPECT_EQ(answer.types, std::vector<int32_t>{raw::REJECT});
    ASSERT_EQ(answer.errors.size(), 1u);
    EXPECT_EQ(answer.errors[0].local, DBS_ERR_SESSION_PARMS);
}

}  // namespace
