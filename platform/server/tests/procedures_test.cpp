// Database procedures on the wire: CREATE PROCEDURE checks and stores a
// procedure, an invocation answers with its return before the values of its
// by-reference parameters, and malformed or hostile procedure messages get
// an error answer or drop the association, after which the server serves
// on.
#include "raw_client.h"

#include <dbserver/dbserver.h>
#include <server_fixture.h>

#include <gtest/gtest.h>

namespace {

using dbserver_testing::ServerTest;
using raw::Bytes;

// Message types as numbers on the wire. A create carries a plain query body; an invocation carries
// a procedure id, then for type 45 a counted owner, then the flag word and the parameters.
constexpr int32_t kCreate = 36;
constexpr int32_t kInvoke = 45;   // GCA1_INVPROC, with the owner
constexpr int32_t kInvokeWithoutOwner = 38;   // GCA_INVPROC
constexpr int32_t kReturn = 39;

// A four-byte length followed by the text without a terminator: counted("a") takes five bytes and
// counted("") is four zero bytes.
std::string counted(std::string_view text) { return Bytes().i4(static_cast<int64_t>(text.size())).raw(text); }

// Two numbers and a name in a fixed field: 4 + 4 + 64 = 72 bytes. A return begins with the same 72
// bytes, which is why the tests look for the return status at offset 72.
std::string procedure_id(int32_t first, int32_t second, std::string name)
{
    // Pads with blanks up to 64 characters and would cut a longer name, so the fields behind it
    // keep their offsets.
    name.resize(64, ' ');
    return Bytes().i4(first).i4(second).raw(name);
}

// An invocation of `name` by name with the parameters' bytes after the
// flag word.
std::string invocation(const std::string &name, const std::string &parameters = {})
{
    // With both id numbers 0 the name has to identify the procedure. The empty owner and the flag
    // word add eight bytes, so the parameters begin at offset 80.
    return procedure_id(0, 0, name) + counted("") + Bytes().i4(0).str() + parameters;
}

// One parameter: counted name, mask, then a value that is already encoded with its datatype. In
// these tests mask 0 passes by value, 1 by reference, and 2 stands for a global temporary table,
// which the server refuses.
std::string parameter(std::string_view name, int32_t mask, const std::string &value)
{
    return counted(name) + Bytes().i4(mask).str() + value;
}

class ProcedureTest : public ServerTest {
protected:
    // Opens a new association to "db". The check is EXPECT because ASSERT cannot be used in a
    // function that returns a value; after a failure the caller still gets a client, and its own
    // checks fail next.
    std::unique_ptr<raw::Client> session()
    {
        auto client = std::make_unique<raw::Client>();
        EXPECT_EQ(client->open(server().address(), "db").types, std::vector<int32_t>{raw::ACCEPT});
        return client;
    }

    // Sends the CREATE PROCEDURE text and reads the whole answer, so that the next read belongs to
    // the next request. Errors are left to the caller. It takes the client as an argument because
    // one test brings its own at a lower level.
    static raw::Answer create(raw::Client &client, std::string_view text)
    {
        EXPECT_EQ(client.send(kCreate, raw::query_body(text)), 0);
        return client.read_answer(5000);
    }
};

TEST_F(ProcedureTest, TheReturnComesBeforeTheByReferenceValues)
{
    // One call shows the three effects of the body: with a = 4 the return is 5, b comes back as 8,
    // and t holds a row with 4.
    const auto client = session();
    ASSERT_TRUE(client->query("create table t (a integer, b varchar(20))").errors.empty());
    const raw::Answer created = create(*client, "create procedure twice (a integer, b integer)\nas begin\n"
                                                "insert into t values (:a, 'x');\n:b = :a * 2;\nreturn :a + 1;\nend");
    ASSERT_TRUE(created.errors.empty()) << created.errors[0].text;

    // b goes in as a null integer by reference; the procedure overwrites it, so the 8 that comes
    // back cannot be an echo of the input.
    ASSERT_EQ(client->send(kInvoke, invocation("twice", parameter("a", 0, raw::integer_value(4)) +
                                                            parameter("b", 1, raw::null_value(30, 4)))),
              0);
    // Read as a single message, since the order is what is tested: the return has to be the first
    // thing that arrives.
    const raw::Message returned = client->read();
    ASSERT_EQ(returned.type, kReturn);
    // 72 bytes of procedure id and 4 of return status.
    ASSERT_EQ(returned.body.size(), 76u);
    EXPECT_EQ(static_cast<unsigned char>(returned.body[72]), 5);   // the return status
    // The by-reference values arrive like the result of a query: a descriptor, one set of tuples
    // and the closing response.
    const raw::Answer rest = client->read_answer(5000);
    EXPECT_EQ(rest.types, (std::vector<int32_t>{raw::TDESCR, raw::TUPLES, raw::RESPONSE}));
    EXPECT_TRUE(rest.errors.empty());
    // Guards the index below. The low byte of the integer comes first, so 8 is found in byte 0.
    ASSERT_GE(rest.rows.size(), 4u);
    EXPECT_EQ(static_cast<unsigned char>(rest.rows[0]), 8);

    // The insert inside the procedure is visible to the same session without a commit. The
    // comparison covers the four bytes of the integer and leaves out what may follow it in the
    // row.
    const raw::Answer stored = client->query("select a from t");
    EXPECT_EQ(stored.rows.substr(0, 4), raw::hex("04000000"));

    // GCA_INVPROC has no owner; the procedure is the user's. The return's
    // id is the one the procedure was given.
    ASSERT_EQ(client->send(kInvokeWithoutOwner, procedure_id(0, 0, "twice") + Bytes().i4(0).str()), 0);
    // No parameter was sent this time, so a is NULL in the body.
    const raw::Message again = client->read();
    ASSERT_EQ(again.type, kReturn);
    EXPECT_EQ(again.body.substr(0, 8), returned.body.substr(0, 8));
    EXPECT_EQ(static_cast<unsigned char>(again.body[72]), 0);   // return NULL + 1 is NULL: 0
    EXPECT_TRUE(client->read_answer(5000).response);
}

// At level 59 the return alone is the answer: no by-reference values and no response follow it,
// even when a parameter was passed by reference.
TEST_F(ProcedureTest, BelowLevel60TheReturnEndsTheAnswer)
{
    // The level is part of the association request, so this test sets up its session step by step:
    // request, accept, GCA_MD_ASSOC, accept.
    raw::Client client;
    ASSERT_EQ(client.request(server().address(), "tester", nullptr, 59), 0);
    ASSERT_EQ(client.read().type, raw::ACCEPT);
    ASSERT_EQ(client.send(raw::MD_ASSOC, raw::association_parameters("db")), 0);
    ASSERT_EQ(client.read_answer().types, std::vector<int32_t>{raw::ACCEPT});
    ASSERT_TRUE(create(client, "create procedure one (a integer) as begin :a = 1; return 7; end").errors.empty());
    // a is passed by reference and assigned 1 in the body, so there is a value the server could
    // send back; the check of the next answer shows that it does not.
    ASSERT_EQ(client.send(kInvokeWithoutOwner, procedure_id(0, 0, "one") + Bytes().i4(0).str() +
                                                   parameter("a", 1, raw::integer_value(0))),
              0);
    const raw::Message returned = client.read();
    ASSERT_EQ(returned.type, kReturn);
    EXPECT_EQ(static_cast<unsigned char>(returned.body[72]), 7);
    // The next message answers the next statement.
    const raw::Answer next = client.query("commit");
    // A descriptor, tuples or response left over from the invocation would show up here in place
    // of the single response to the commit.
    EXPECT_EQ(next.types, std::vector<int32_t>{raw::RESPONSE});
    client.release();
}

// Each case is one bad message on the same session. It must be answered with exactly one error and
// a response, and the session must go on working.
TEST_F(ProcedureTest, BadProcedureMessagesGetAnErrorAnswer)
{
    const auto client = session();
    ASSERT_TRUE(client->query("create table t (a integer)").errors.empty());
    // p only inserts, r returns rows, and e raises whatever number and text it is given, so the
    // cases can pick the procedure that fails in the way they need.
    ASSERT_TRUE(create(*client, "create procedure p (a integer) as begin insert into t values (:a); end").errors.empty());
    ASSERT_TRUE(create(*client, "create procedure r (a integer) as begin select a from t where a > :a; end").errors.empty());
    ASSERT_TRUE(create(*client, "create procedure e (n integer, m varchar(9)) as begin raise error :n :m; end")
                    .errors.empty());
    // A message type with its body, and the local error number the answer must carry.
    struct Case {
        const char *name;
        int32_t type;
        std::string body;
        int32_t local;
    };
    // The id alone, without owner and flag word, so that a case can break off the message at any
    // later field.
    const std::string id = procedure_id(0, 0, "p");
    // The first cases announce more bytes than they send, such as an owner of 100 bytes with two
    // present. In the raise cases, 4294967296 is 2 to the 32nd, the first number that no longer
    // fits 32 bits. The last case is a correct call whose own number, 70000, must come back
    // unchanged.
    const Case cases[] = {
        {"owner past the message", kInvoke, id + Bytes().i4(100).raw("ab").str(), DBS_ERR_MALFORMED},
        {"no flag word", kInvoke, id + counted(""), DBS_ERR_MALFORMED},
        {"parameter name past the message", kInvoke, invocation("p") + Bytes().i4(1000).raw("a").str(),
         DBS_ERR_MALFORMED},
        {"parameter value past the message", kInvoke,
         invocation("p") + counted("a") + Bytes().i4(0).i4(30).i4(0).i4(100).raw("ab").str(), DBS_ERR_MALFORMED},
        {"unknown id numbers and an empty name", kInvoke,
         procedure_id(77, 78, "") + counted("") + Bytes().i4(0).str(), DBS_ERR_UNKNOWN_OBJECT},
        {"unknown procedure", kInvoke, invocation("nosuch"), DBS_ERR_UNKNOWN_OBJECT},
        {"unknown parameter", kInvoke, invocation("p", parameter("z", 0, raw::integer_value(1))),
         DBS_ERR_UNKNOWN_OBJECT},
        {"parameter given twice", kInvoke,
         invocation("p", parameter("a", 0, raw::integer_value(1)) + parameter("a", 0, raw::integer_value(2))),
         DBS_ERR_MALFORMED},
        {"global temporary table", kInvoke, invocation("p", parameter("a", 2, raw::integer_value(1))),
         DBS_ERR_NOT_SUPPORTED},
        {"by reference into a row procedure", kInvoke, invocation("r", parameter("a", 1, raw::integer_value(1))),
         DBS_ERR_NOT_SUPPORTED},
        {"body that does not parse", kCreate, raw::query_body("create procedure q as begin insert into; end"),
         DBS_ERR_SYNTAX},
        {"body that never ends", kCreate, raw::query_body("create procedure q as begin return 1;"), DBS_ERR_SYNTAX},
        {"unclosed quote", kCreate, raw::query_body("create procedure q as begin return 'a; end"), DBS_ERR_SYNTAX},
        {"parameter named twice", kCreate,
         raw::query_body("create procedure q (a integer, a integer) as begin return 1; end"), DBS_ERR_SYNTAX},
        {"unknown parameter in the body", kCreate,
         raw::query_body("create procedure q (a integer) as begin return :b; end"), DBS_ERR_SYNTAX},
        {"a second SELECT", kCreate,
         raw::query_body("create procedure q as begin select 1; select 2; end"), DBS_ERR_SYNTAX},
        {"a type the server does not keep", kCreate,
         raw::query_body("create procedure q (a blob) as begin return 1; end"), DBS_ERR_SYNTAX},
        {"raise without a number", kCreate, raw::query_body("create procedure q as begin raise error; end"),
         DBS_ERR_SYNTAX},
        {"raise with a text for its number", kCreate,
         raw::query_body("create procedure q as begin raise error 'x'; end"), DBS_ERR_SYNTAX},
        {"raise of number 0", kCreate, raw::query_body("create procedure q as begin raise error 0; end"),
         DBS_ERR_SYNTAX},
        {"raise of a number past 32 bits", kCreate,
         raw::query_body("create procedure q as begin raise error 4294967296; end"), DBS_ERR_SYNTAX},
        {"raise with two texts", kCreate, raw::query_body("create procedure q as begin raise error 1 'a' 'b'; end"),
         DBS_ERR_SYNTAX},
        {"raise of an unknown parameter", kCreate,
         raw::query_body("create procedure q as begin raise error :n; end"), DBS_ERR_SYNTAX},
        {"raise of a text as the number", kInvoke, invocation("e", parameter("n", 0, raw::char_value("12"))),
         DBS_ERR_VALUE},
        {"raise of a negative number", kInvoke, invocation("e", parameter("n", 0, raw::integer_value(-5))),
         DBS_ERR_VALUE},
        {"raise with a number as the text", kInvoke,
         invocation("e", parameter("n", 0, raw::integer_value(5)) + parameter("m", 0, raw::integer_value(6))),
         DBS_ERR_VALUE},
        {"raised error", kInvoke, invocation("e", parameter("n", 0, raw::integer_value(70000))), 70000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(client->send(c.type, c.body), 0);
        const raw::Answer answer = client->read_answer(5000);
        EXPECT_EQ(answer.types, (std::vector<int32_t>{raw::ERROR, raw::RESPONSE}));
        ASSERT_EQ(answer.errors.size(), 1u);
        EXPECT_EQ(answer.errors[0].local, c.local) << answer.errors[0].text;
        // A commit answered without errors shows that nothing of the failed request is left
        // unread, and it ends any open transaction before the next case.
        const raw::Answer next = client->query("commit");
        EXPECT_TRUE(next.response && next.errors.empty());
    }
}

// One procedure, called twice: a = 11 makes the first raise fire, a = 3 passes over it and reaches
// the second.
TEST_F(ProcedureTest, ARaisedErrorEndsTheProcedureWithItsNumberAndText)
{
    const auto client = session();
    ASSERT_TRUE(client->query("create table t (a integer)").errors.empty());
    // The subquery gives 1234 when a is above 10 and no row otherwise, which makes e NULL. The
    // insert stands between the two raises, so the row count tells how far the body ran.
    ASSERT_TRUE(create(*client, "create procedure p (a integer, e integer) as begin\n"
                                ":e = (select 1234 where :a > 10);\nraise error :e 'too big';\n"
                                "insert into t values (:a);\nraise error 5;\nreturn 1;\nend")
                    .errors.empty());
    // Raised: the error alone, without the return, and nothing after it ran.
    ASSERT_EQ(client->send(kInvoke, invocation("p", parameter("a", 0, raw::integer_value(11)))), 0);
    raw::Answer answer = client->read_answer(5000);
    EXPECT_EQ(answer.types, (std::vector<int32_t>{raw::ERROR, raw::RESPONSE}));
    ASSERT_EQ(answer.errors.size(), 1u);
    EXPECT_EQ(answer.errors[0].local, 1234);
    EXPECT_EQ(answer.errors[0].sqlstate, DBS_SQLSTATE_RAISED);
    // The text is prefixed with the number in hexadecimal: 1234 is 0x04D2.
    EXPECT_EQ(answer.errors[0].text, "E_DS04D2 too big");
    // The insert follows the raise that fired, so it must not have run.
    EXPECT_EQ(client->query("select count(*) from t").rows, Bytes().i4(0).str());
    // A NULL number raises nothing: the procedure goes on to its next raise,
    // whose text names the procedure.
    ASSERT_EQ(client->send(kInvoke, invocation("p", parameter("a", 0, raw::integer_value(3)))), 0);
    answer = client->read_answer(5000);
    EXPECT_EQ(answer.types, (std::vector<int32_t>{raw::ERROR, raw::RESPONSE}));
    ASSERT_EQ(answer.errors.size(), 1u);
    EXPECT_EQ(answer.errors[0].local, 5);
    EXPECT_EQ(answer.errors[0].text, "E_DS0005 raised in procedure p");
    // The insert ran before the second raise, and its row stays: the error ends the procedure but
    // does not undo the statements before it.
    EXPECT_EQ(client->query("select count(*) from t").rows, Bytes().i4(1).str());
}

// Too many parameters cost the client its association, where a parameter given twice gets just an
// error answer.
TEST_F(ProcedureTest, MoreThan10000ParametersDropTheAssociation)
{
    std::string parameters;
    // The bound is inclusive, so this makes DBS_MAX_VALUES + 1 parameters, one past the limit.
    for (int i = 0; i <= DBS_MAX_VALUES; ++i)
        parameters += parameter("a", 0, raw::integer_value(i));
    {
        const auto client = session();
        // The result of sending is not checked, since the server may drop the association before
        // it has taken the whole message. No procedure p is created in this test, so the drop
        // cannot depend on finding one.
        client->send_frames(kInvoke, invocation("p", parameters), 4096);
        EXPECT_TRUE(client->dropped_within(5000));
    }
    // A new session must open and work after the drop: the limit ends one association, not the
    // server.
    const auto client = session();
    EXPECT_TRUE(client->query("commit").errors.empty());
}

}  // namespace
