// Database procedures as generated code runs them: the invocation's body
// (id, owner, flag word, named parameters) over a scripted peer at levels
// 61 and 59, the errors of the start and parameter calls, a row
// description that cannot be read, and CREATE, EXECUTE and DROP against
// the stand-in server with its ids, return status, by-reference values and
// rows.
#include <cstring>
#include <string>
#include <vector>

#include "../../runtime_calls.h"
#include "embed_errors.h"
#include "eqsqlda.h"
#include "peer_session_fixture.h"
#include "run_time_state.h"
#include "server_program_fixture.h"

namespace {

using testpeer::Bytes;
using testpeer::Golden;
using testpeer::Step;

// Reads a word with its low byte first: 28 00 00 00 in hexadecimal gives 40. The bytes are widened
// to unsigned before shifting, so a high top byte does not overflow a signed int. The caller must
// make sure that four bytes are there.
int32_t word(const Bytes &data, std::size_t at)
{
    return static_cast<int32_t>(static_cast<uint32_t>(data[at]) | static_cast<uint32_t>(data[at + 1]) << 8 |
                                static_cast<uint32_t>(data[at + 2]) << 16 |
                                static_cast<uint32_t>(data[at + 3]) << 24);
}

// Takes exactly `length` bytes, blanks and zeros included, so padded names compare with their
// padding.
std::string chars(const Bytes &data, std::size_t at, std::size_t length)
{
    return std::string(reinterpret_cast<const char *>(data.data() + at), length);
}

// An invocation as the peer received it.
struct Invocation {
    // Both numbers are 0 until the server has given an id, and the name alone finds the procedure.
    int32_t id1 = 0;
    int32_t id2 = 0;
    std::string name;    // 64 characters
    std::string owner;   // from level 60
    int32_t flags = 0;
    struct Parameter {
        std::string name;
        // 0 for a value, 1 for a parameter passed by reference, 2 for a temporary table.
        int32_t mask = 0;
        int32_t type = 0;
        Bytes value;
    };
    std::vector<Parameter> parameters;
};

// `owner` must agree with the protocol level of the message. With the wrong choice the owner's
// length would be taken for the flags and everything after it would be misread.
Invocation read_invocation(const Bytes &data, bool owner)
{
    Invocation call;
    call.id1 = word(data, 0);
    call.id2 = word(data, 4);
    call.name = chars(data, 8, 64);
    // Two words and 64 characters of name come first: 4 + 4 + 64.
    std::size_t at = 72;
    if (owner) {
        const auto length = static_cast<std::size_t>(word(data, at));
        call.owner = chars(data, at + 4, length);
        at += 4 + length;
    }
    call.flags = word(data, at);
    at += 4;
    // A body that ends right after the flag word gives no parameters.
    while (at + 4 <= data.size()) {
        Invocation::Parameter p;
        const auto length = static_cast<std::size_t>(word(data, at));
        p.name = chars(data, at + 4, length);
        at += 4 + length;
        p.mask = word(data, at);
        p.type = word(data, at + 4);
        // After the mask come the type, a word that is skipped and the value's length, so the
        // value starts 16 bytes past the mask. An integer "a" takes 4 + 1 + 16 + 4 = 25 bytes in
        // all.
        const auto value_length = static_cast<std::size_t>(word(data, at + 12));
        p.value.assign(data.begin() + static_cast<std::ptrdiff_t>(at + 16),
                       data.begin() + static_cast<std::ptrdiff_t>(at + 16 + value_length));
        at += 16 + value_length;
        call.parameters.push_back(p);
    }
    return call;
}

std::string padded(std::string name)
{
    // A longer name would be cut to 64, so the fixed width holds either way.
    name.resize(64, ' ');
    return name;
}

Bytes returned(int32_t id1, int32_t id2, const std::string &name, int32_t status)
{
    // The server answers with the id to use from now on, followed by the return status: 76 bytes.
    return Golden().i4(id1).i4(id2).text(padded(name)).i4(status).bytes();
}

// Each test scripts one answer per execution, starts the call with ZRLQpriProcInit, adds its
// parameters and runs status_loop(). Only then does zrret() have a status to give. What was sent
// is decoded afterwards by read_invocation().
class PeerProcedures : public peer_session::PeerSession {
protected:
    // An invocation answered with a return of `status` and no rows.
    static testpeer::Script answered(uint32_t type, int32_t id1, int32_t status)
    {
        // The second number is 2 and the name "p" in each such answer; only the first number tells
        // the ids apart.
        return {Step::expect(type), Step::send(GCA_RETPROC, returned(id1, 2, "p", status)),
                Step::send(GCA_RESPONSE, golden::response(0, -1))};
    }

    // Runs to the end of the status loop, as generated code does.
    int status_loop()
    {
        // Counts the calls that answered nonzero, so 0 means that the first call already finished
        // the statement. The limit of 5 keeps a status that never ends from hanging the test.
        int calls = 0;
        while (ZRLQprsProcStatus() != 0 && ++calls < 5) {
        }
        return calls;
    }

    int32_t zrret()
    {
        // The -1 survives if the inquiry stores nothing, which keeps that apart from a real status
        // of 0.
        int32_t r = -1;
        ZReqiqio(nullptr, 1, ZR_HT_INTEGER, 4, &r, "zrret");
        return r;
    }
};

TEST_F(PeerProcedures, OwnerNameFlagsAndTheCachedIdAreSentAtLevel61)
{
    // The first two answers carry the id 40, the third, for the procedure with an owner, 41.
    open(joined({answered(GCA1_INVPROC, 40, 3), answered(GCA1_INVPROC, 40, 4),
                 answered(GCA1_INVPROC, 41, 0)}));
    int32_t a = 5;
    ZRsqInit(&sqlca_);
    // A kind of 2 executes a procedure. The parameter calls have to come between this call and the
    // status loop.
    ZRLQpriProcInit(2, "p");
    ZRLQprvProcValio("a", 0, nullptr, 1, ZR_HT_INTEGER, 4, &a);
    // The second argument marks the parameter as passed by reference and reappears as mask 1 in
    // the message.
    ZRLQprvProcValio("b", 1, nullptr, 1, ZR_HT_INTEGER, 4, &a);
    ZRLQprvProcGTTParm("g", "work");
    EXPECT_EQ(status_loop(), 0);
    EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();
    EXPECT_EQ(zrret(), 3);

    ZRsqInit(&sqlca_);
    ZRLQpriProcInit(2, "p");
    status_loop();
    EXPECT_EQ(zrret(), 4);

    ZRsqInit(&sqlca_);
    // The part before the dot travels as the owner and the name goes without it.
    ZRLQpriProcInit(2, "boss.p");
    status_loop();
    EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();

    const std::vector<testpeer::Message> sent = received(GCA1_INVPROC);
    ASSERT_EQ(sent.size(), 3u);
    const Invocation first = read_invocation(sent[0].data, true);
    EXPECT_EQ(first.id1, 0);
    EXPECT_EQ(first.name, padded("p"));
    // Without an owner the field is not empty but holds four blanks.
    EXPECT_EQ(first.owner, "    ");
    EXPECT_EQ(first.flags, 0);
    ASSERT_EQ(first.parameters.size(), 3u);
    EXPECT_EQ(first.parameters[0].name, "a");
    EXPECT_EQ(first.parameters[0].mask, 0);
    EXPECT_EQ(first.parameters[1].mask, 1);
    EXPECT_EQ(first.parameters[2].name, "g");
    EXPECT_EQ(first.parameters[2].mask, 2);
    // The table's name is a counted string, so its characters start after the 2-byte count.
    EXPECT_EQ(chars(first.parameters[2].value, 2, 4), "work");

    // The second call names the procedure by the id the server gave.
    const Invocation second = read_invocation(sent[1].data, true);
    EXPECT_EQ(second.id1, 40);
    EXPECT_EQ(second.id2, 2);
    const Invocation third = read_invocation(sent[2].data, true);
    // The id cached for p without an owner must not serve boss.p, so this call goes out by name
    // again.
    EXPECT_EQ(third.id1, 0);
    EXPECT_EQ(third.owner, "boss");
    EXPECT_EQ(third.name, padded("p"));
}

TEST_F(PeerProcedures, Level59LowersThePaddedNameAndKeepsTheIdAsARepeatQuery)
{
    // Below level 60 the return message ends the exchange here; no GCA_RESPONSE follows as in
    // answered().
    const auto below_60 = [](int32_t status) -> testpeer::Script {
        return {Step::expect(GCA_INVPROC),
                Step::send(GCA_RETPROC, returned(30, 9, "myproc", status))};
    };
    open(joined({below_60(1), below_60(2)}), 59);
    ZRsqInit(&sqlca_);
    ZRLQpriProcInit(2, "MyProc");
    EXPECT_EQ(status_loop(), 0);
    EXPECT_EQ(zrret(), 1);
    // No response arrived to report a transaction, yet the session must count as being in one.
    EXPECT_NE(session_->lq_flags & ZR_SF_TRANSACTION, 0);
    ZRsqInit(&sqlca_);
    ZRLQpriProcInit(2, "MyProc");
    status_loop();
    EXPECT_EQ(zrret(), 2);

    const std::vector<testpeer::Message> sent = received(GCA_INVPROC);
    ASSERT_EQ(sent.size(), 2u);
    // The flag is false because the body has no owner below level 60.
    const Invocation first = read_invocation(sent[0].data, false);
    EXPECT_EQ(first.id1, 0);
    EXPECT_EQ(first.name, padded("myproc"));
    EXPECT_EQ(sent[0].data.size(), 76u);   // no owner: the id and the flag word
    const Invocation second = read_invocation(sent[1].data, false);
    // The name "MyProc" finds the id that the server returned for "myproc".
    EXPECT_EQ(second.id1, 30);
    EXPECT_EQ(second.id2, 9);
}

TEST_F(PeerProcedures, DescriptorEntriesBecomeNamedParameters)
{
    open(answered(GCA1_INVPROC, 40, 0));
    ZRSQLDA_DECLARE(area, 2) {};
    // sqln is the number of entries the area has room for, sqld the number in use.
    area.sqln = 2;
    area.sqld = 2;
    int32_t a = 9;
    char b[] = "text";
    // The 1 is the length of the name that the next line copies in. Names here have no terminating
    // zero, so length and characters must agree.
    area.sqlvar[0] = ZRSQLVAR{ZR_HT_INTEGER, 4, reinterpret_cast<char *>(&a), nullptr, 1, {}};
    std::memcpy(area.sqlvar[0].sqlnamec, "a", 1);
    area.sqlvar[1] = ZRSQLVAR{ZR_HT_CSTRING, 0, b, nullptr, 3, {}};
    std::memcpy(area.sqlvar[1].sqlnamec, "bee", 3);
    ZRsqInit(&sqlca_);
    ZRLQpriProcInit(2, "p");
    // The area is handed over after the start of the call, in the place where single parameters
    // would be given.
    ZRsqDaIn(0, reinterpret_cast<SQLDA *>(&area));
    status_loop();
    EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();

    const std::vector<testpeer::Message> sent = received(GCA1_INVPROC);
    ASSERT_EQ(sent.size(), 1u);
    const Invocation call = read_invocation(sent[0].data, true);
    ASSERT_EQ(call.parameters.size(), 2u);
    EXPECT_EQ(call.parameters[0].name, "a");
    EXPECT_EQ(call.parameters[0].type, DB_INT_TYPE);
    EXPECT_EQ(call.parameters[1].name, "bee");
}

TEST_F(PeerProcedures, BadNamesAndAddressesFailTheStatementBeforeAnythingIsSent)
{
    // `by_address` is 0 to pass the value itself and 1 to pass an address, which is null in the
    // case that uses it.
    struct Case {
        const char *procedure;
        const char *parameter;
        int by_address;
        int32_t generic;
        int32_t message;
    };
    // Names fail when they are null, empty or start with a blank, and the fifth case has a
    // parameter name of 33 characters. In the last case both names are fine and only the address
    // is null.
    const Case cases[] = {
        {nullptr, "a", 0, -ZR_GE_NAME, E_LQ00B0_NO_PROCEDURE_NAME},
        {" p", "a", 0, -ZR_GE_NAME, E_LQ00B0_NO_PROCEDURE_NAME},
        {"p", "", 0, -ZR_GE_NAME, E_LQ00B1_NO_PARAMETER_NAME},
        {"p", " a", 0, -ZR_GE_NAME, E_LQ00B1_NO_PARAMETER_NAME},
        {"p", "a23456789012345678901234567890123", 0, -ZR_GE_NAME, E_LQ00B1_NO_PARAMETER_NAME},
        {"p", "a", 1, -ZR_GE_BAD_STATEMENT, E_LQ0010_NULL_ADDRESS},
    };
    // The script is empty, as none of the statements may reach the peer.
    open({});
    for (const Case &c : cases) {
        int32_t value = 1;
        ZRsqInit(&sqlca_);
        ZRLQpriProcInit(2, c.procedure);
        ZRLQprvProcValio(c.parameter, 0, nullptr, c.by_address, ZR_HT_INTEGER, 4,
                         c.by_address != 0 ? nullptr : &value);
        // Once more for the caller's loop, then over.
        EXPECT_EQ(ZRLQprsProcStatus(), 1);
        EXPECT_EQ(sqlca_.sqlcode, c.generic);
        EXPECT_EQ(session_->lq_error.err_other, c.message);
        // The failed statement ends on the second call, so a caller's loop comes out as it does
        // after a success.
        EXPECT_EQ(ZRLQprsProcStatus(), 0);
        EXPECT_EQ(ZRglbcb->lg_stack.st_sid, 0);   // the session was popped
    }
    // Checked once for all six cases, which share one session and connection.
    EXPECT_TRUE(received(GCA1_INVPROC).empty());
}

TEST_F(PeerProcedures, ASessionSwitchBeforeTheStatusFailsTheStatement)
{
    open({});
    int32_t id = 2;
    ASSERT_EQ(ZRLQsnSessionNew(&id), 1);
    // The newest session stands at the head of the list, which open() relies on as well.
    ZR_LBQ_SESSION *other = ZRglbcb->lg_sessions;
    ASSERT_NE(other, session_);
    // The statement has to start in session 1, so that session is made current again first.
    ZRLQssSwitchSession(session_);
    ZRsqInit(&sqlca_);
    ZRLQpriProcInit(2, "p");
    // This switch falls between the start of the call and its status.
    ZRLQssSwitchSession(other);
    EXPECT_EQ(ZRLQprsProcStatus(), 1);
    // The error goes to the session that is current when the status is asked, not to the one that
    // started the call.
    const ZR_LBQ_ERROR &error = other->lq_error;
    EXPECT_TRUE(error.err_number == E_LQ00C2_SESSION_SWITCHED || error.err_other == E_LQ00C2_SESSION_SWITCHED);
    EXPECT_EQ(ZRLQprsProcStatus(), 0);
    EXPECT_EQ(ZRglbcb->lg_stack.st_sid, 0);
    // Session 1 owns the connection to the peer, so the test returns to it before looking at what
    // was received.
    ZRLQssSwitchSession(session_);
    EXPECT_TRUE(received(GCA1_INVPROC).empty());
}

TEST_F(PeerProcedures, ARowDescriptionThatCannotBeReadFailsTheStatement)
{
    // The description stops after its first word, the row size. The modifier, id and column count
    // are missing, although the return and the response around it are in order.
    open({Step::expect(GCA1_INVPROC), Step::send(GCA_RETPROC, returned(40, 2, "p", 0)),
          framed(GCA_TDESCR, Golden().i4(4).bytes()), Step::send(GCA_RESPONSE, golden::response(0, -1))});
    ZRsqInit(&sqlca_);
    ZRLQpriProcInit(2, "p");
    EXPECT_EQ(status_loop(), 0);
    EXPECT_LT(sqlca_.sqlcode, 0);
    EXPECT_NE(session_->lq_error.err_other, 0);
}

// The same calls as in PeerProcedures, but against a server that runs the procedure text. The
// tests therefore check stored rows and returned values instead of message bodies.
class ServerProcedures : public ServerProgram {
protected:
    int status_loop()
    {
        int calls = 0;
        while (ZRLQprsProcStatus() != 0 && ++calls < 5) {
        }
        return calls;
    }

    // CREATE (kind 0) or DROP (kind 1) PROCEDURE of `text`.
    void text_statement(int kind, const char *text)
    {
        ZRsqInit(&sqlca_);
        // The name is left empty because the statement's own text carries it.
        ZRLQpriProcInit(kind, "");
        ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, text);
        ZRsyncup(nullptr, 0);
        ASSERT_EQ(sqlca_.sqlcode, 0) << text << ": " << message_text();
    }

    // Executes p (a, b) and gives its return status.
    int32_t execute_p(int32_t a, const char *b)
    {
        // A full execution: the SQLCA is cleared first, so afterwards it tells about this call
        // alone. The parameter a goes by address as an integer, b as a zero-terminated string.
        ZRsqInit(&sqlca_);
        ZRLQpriProcInit(2, "p");
        ZRLQprvProcValio("a", 0, nullptr, 1, ZR_HT_INTEGER, 4, &a);
        ZRLQprvProcValio("b", 0, nullptr, 1, ZR_HT_CSTRING, 0, b);
        status_loop();
        int32_t r = -1;
        ZReqiqio(nullptr, 1, ZR_HT_INTEGER, 4, &r, "zrret");
        return r;
    }

    // The head of the session's list of procedure ids, null until an execution has stored one.
    const ZR_QID_ENTRY *cached() const { return ZRlbqcb->lq_procids.il_head; }
};

// Returning :a lets the status show that the parameter arrived, beside the row it stores.
constexpr const char *kProcedureP =
    "create procedure p (a integer, b varchar(20)) as begin\n"
    "insert into t values (:a, :b);\n"
    "return :a;\n"
    "end";

TEST_F(ServerProcedures, ExecuteStoresTheRowReturnsAndKeepsTheIdAcrossARecreate)
{
    connect("db");
    sql("create table t (a integer, b varchar(20))");
    text_statement(0, kProcedureP);
    EXPECT_EQ(execute_p(21, "x"), 21);
    ASSERT_EQ(sqlca_.sqlcode, 0) << message_text();
    ASSERT_NE(cached(), nullptr);
    // The numbers are copied out because a later execution updates the same node in place.
    const int32_t first_id = cached()->qe_id.gca_index[0];
    const int32_t first_id2 = cached()->qe_id.gca_index[1];
    EXPECT_NE(first_id2, 0);
    EXPECT_EQ(execute_p(22, "y"), 22);
    EXPECT_EQ(cached()->qe_id.gca_index[1], first_id2);
    EXPECT_EQ(cached()->qe_next, nullptr);   // the same node found again

    text_statement(1, "drop procedure p");
    text_statement(0, kProcedureP);
    // The stale id still finds p by its name; the node takes the new id.
    EXPECT_EQ(execute_p(23, "z"), 23);
    EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();
    // The new procedure may differ from the old one in either number, so one change is enough.
    EXPECT_TRUE(cached()->qe_id.gca_index[0] != first_id || cached()->qe_id.gca_index[1] != first_id2);

    int32_t count = 0;
    ZRsqInit(&sqlca_);
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "select count(*) from t");
    ZRsqMods(1);
    ZRretinit(nullptr, 0);
    if (ZRnextget() != 0)
        ZRgetdomio(nullptr, 1, ZR_HT_INTEGER, 4, &count);
    ZRsqFlush(nullptr, 0);
    // One row for each successful execution: 21, 22 and 23.
    EXPECT_EQ(count, 3);

    text_statement(1, "drop procedure p");
    // The cached id must not bring a dropped procedure back. The status reads as 0 here, so only
    // the SQLCA tells that the call failed.
    EXPECT_EQ(execute_p(1, "gone"), 0);
    EXPECT_EQ(sqlca_.sqlcode, -ZR_GE_BAD_STATEMENT);
}

TEST_F(ServerProcedures, ByReferenceValuesAndRowsAreReadAfterTheStatus)
{
    connect("db");
    sql("create table t (a integer, b varchar(20))");
    sql("insert into t values (1, 'one')");
    sql("insert into t values (2, 'two')");
    // The procedure changes its own parameter, and the caller sees that only through a parameter
    // passed by reference.
    text_statement(0, "create procedure add_one (n integer, total integer) as begin\n"
           ":total = :total + :n;\nreturn 0;\nend");
    text_statement(0, "create procedure rows_of (low integer) as begin select a, b from t where a >= :low order by a; end");

    int32_t n = 5;
    int32_t total = 10;
    ZRsqInit(&sqlca_);
    ZRLQpriProcInit(2, "add_one");
    ZRLQprvProcValio("n", 0, nullptr, 1, ZR_HT_INTEGER, 4, &n);
    // The 1 asks for the value back. It is not stored in `total` by this call but fetched after
    // the status loop.
    ZRLQprvProcValio("total", 1, nullptr, 1, ZR_HT_INTEGER, 4, &total);
    ZRsqMods(1);
    EXPECT_EQ(status_loop(), 0);
    // The returned value is read like the column of a single row: 10 goes in, 5 is added and 15
    // comes back.
    if (ZRnextget() != 0)
        ZRgetdomio(nullptr, 1, ZR_HT_INTEGER, 4, &total);
    ZRsqFlush(nullptr, 0);
    EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();
    EXPECT_EQ(total, 15);

    int32_t low = 1;
    ZRsqInit(&sqlca_);
    ZRLQpriProcInit(2, "rows_of");
    ZRLQprvProcValio("low", 0, nullptr, 1, ZR_HT_INTEGER, 4, &low);
    EXPECT_EQ(status_loop(), 0);
    std::vector<std::string> rows;
    // The size check ends the loop after five rows should the end never be reported.
    while (ZRnextget() != 0 && rows.size() < 5) {
        int32_t a = 0;
        // Twenty characters of the varchar and a terminating zero.
        char b[21] = {};
        ZRgetdomio(nullptr, 1, ZR_HT_INTEGER, 4, &a);
        ZRgetdomio(nullptr, 1, ZR_HT_CSTRING, 21, b);
        rows.push_back(std::to_string(a) + " " + b);
    }
    // Ends the row loop, so that the insert that follows finds the connection free for its own
    // statement.
    ZRflush(nullptr, 0);
    EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();
    EXPECT_EQ(rows, (std::vector<std::string>{"1 one", "2 two"}));
    // The next statement runs as usual.
    sql("insert into t values (3, 'three')");
    EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();
}

}  // namespace
