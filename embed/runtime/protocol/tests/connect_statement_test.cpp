// CONNECT as a program makes it, against scripted peers: flags and WITH
// options as session parameters with the client identification, failed
// connects in the SQLCA and the current block, session ids and names, the
// start-up statements, the embedded settings, the database-open statement
// and the hand-over of a session to a child.
#include <gtest/gtest.h>

#include <array>
#include <regex>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmnutil/sqlstate.h>
#include <portlayer/gc.h>
#include <portlayer/id.h>
#include <portlayer/te.h>

#include "connect_session_fixture.h"
#include "restore_child.h"

namespace {

using connect_testing::answered;
using connect_testing::association;
using connect_testing::Association;
using connect_testing::ConnectStatement;
using testpeer::Step;

// The parameter code under which the WITH text travels. A connect puts it last, with the client
// identification at its end, while complete distributed transaction ids replace it with a code of
// their own.
constexpr int32_t kWithParameter = GCA_GW_PARM;   // 0x400

// The client identification a connect to `database` from this process adds.
std::string client_identification(const std::string &database)
{
    // Zero-filled, so the conversion to a string stops at the end of what IDname wrote. Blanks are
    // then dropped wherever they stand, not just at the end.
    std::array<char, ID_NAME_SIZE> login{};
    IDname(login.data(), login.size());
    std::string user;
    for (const char c : std::string(login.data()))
        if (c != ' ')
            user += c;
    std::array<char, 256> host{};
    GChostname(host.data(), static_cast<int32_t>(host.size()));
    std::array<char, 256> terminal{};
    TEname(terminal.data(), static_cast<int32_t>(terminal.size()));
    // The items stand in the order the connect sends them, with the host cut to 33 characters. The
    // pid is that of the calling process, so the expected text has to be built in the same process
    // that connected.
    return "user='" + user + "',host='" + std::string(host.data()).substr(0, 33) + "',tty='" +
           terminal.data() + "',pid=" + std::to_string(::getpid()) + ",conn='" + database + "'";
}

// A loopback address where nothing listens.
std::string nothing_listening()
{
    // The socket is bound but never put into the listening state, and then closed, so a connect to
    // its port is refused. The port stays zero in the address, which makes the system choose a
    // free one; getsockname then tells which.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(s, reinterpret_cast<sockaddr *>(&address), &length);
    ::close(s);
    return "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
}

// Gives the first GCA_MD_ASSOC of the record. When there is none, the test is marked failed but
// goes on with an empty association, so callers check for emptiness before they index into it.
Association association_of(const testpeer::Record &record)
{
    for (const testpeer::Message &m : record.messages)
        if (m.type == GCA_MD_ASSOC)
            return association(m.data);
    ADD_FAILURE() << "no GCA_MD_ASSOC";
    return {};
}

// The text of the last session parameter, which must be the WITH text.
std::string with_text(const Association &a)
{
    // The emptiness test must come first, since back() on an empty vector is undefined.
    if (a.parms.empty() || a.parms.back().code != kWithParameter) {
        ADD_FAILURE() << "the last parameter is not the WITH text";
        return {};
    }
    // A WITH parameter of another type than character gives an empty text without a failure of its
    // own; the caller's comparison then fails.
    return a.parms.back().type == DB_CHA_TYPE ? a.parms.back().text() : std::string();
}

// Runs the same connect with prompting off and on. The two differ by one parameter, code 784,
// which stands just before the WITH text.
TEST_F(ConnectStatement, FlagsGoAsSessionParametersAndTheClientIdentificationLast)
{
    for (const char *prompt : {"off", "on"}) {
        SCOPED_TRACE(prompt);
        environment_.set("ZR_DBPROMPT", prompt);
        testpeer::Peer &p = peer();
        // Each flag takes a different path: -f8g12.4 splits into width 12 (267), precision 4 (268)
        // and style g (519); the overflow value is lowered to "warn" and shares code 517 with -xw;
        // -dbms_password takes the next flag as its value; -f8x12 is passed on whole under 526.
        sql_connect("mydb", {"-f8g12.4", "-numeric_overflow=Warn", "-xw", "-dbms_password", "pw",
                             "-f8x12"});
        EXPECT_EQ(sqlca_.sqlcode, 0);
        EXPECT_EQ(ZRlbqcb->lq_sid, 1);
        EXPECT_EQ(ZRglbcb->lg_options & ZR_OPT_CURRENT, ZR_OPT_CURRENT);
        // received() releases the session before it waits for the peer, so the checks of ZRlbqcb
        // and ZRglbcb have to come before this line.
        const Association a = association_of(received(p));
        const bool prompting = std::string(prompt) == "on";
        // The list below has 20 codes; the WITH text makes 21, and the prompt parameter 22.
        EXPECT_EQ(a.count, prompting ? 22 : 21);
        EXPECT_EQ(static_cast<std::size_t>(a.count), a.parms.size());
        std::vector<int32_t> codes;
        for (const connect_testing::Parm &parm : a.parms)
            codes.push_back(parm.code);
        // The order is part of the check. 517 stands twice, once for each of the two flags that
        // map to it.
        std::vector<int32_t> expected = {257, 259, 513, 517, 517, 525, 526, 260, 261, 262, 263,
                                         264, 265, 267, 266, 268, 518, 519, 275, 288};
        if (prompting)
            expected.push_back(784);
        expected.push_back(kWithParameter);
        EXPECT_EQ(codes, expected);
        // Gives -1 unless the code occurs exactly once, so a parameter sent twice fails the checks
        // below just as a lost one does.
        auto integer = [&](int32_t code) {
            const auto found = a.of(code);
            return found.size() == 1 ? connect_testing::word_at(found[0].value, 0) : -1;
        };
        EXPECT_EQ(integer(267), 12);
        EXPECT_EQ(integer(268), 4);
        EXPECT_EQ(integer(259), ZR_DML_SQL);
        // An ASSERT, because the next two lines index both entries.
        ASSERT_EQ(a.of(517).size(), 2u);
        EXPECT_EQ(a.of(517)[0].text(), "warn");
        EXPECT_EQ(a.of(517)[1].text(), "w");
        EXPECT_EQ(a.of(513)[0].text(), "mydb");
        EXPECT_EQ(a.of(519)[0].text(), "g");
        EXPECT_EQ(a.of(525)[0].text(), "pw");
        EXPECT_EQ(a.of(526)[0].text(), "-f8x12");
        EXPECT_EQ(with_text(a), client_identification("mydb"));
    }
}

TEST_F(ConnectStatement, TheUserOfZRsqUserGoesWithTheNextConnectOnly)
{
    testpeer::Peer &first = peer();
    // The name has 40 characters and the parameter carries the first 32, which end with the
    // underscore before the digits.
    ZRsqUser("a_user_name_of_forty_characters_12345678");
    sql_connect("mydb");
    ASSERT_EQ(sqlca_.sqlcode, 0);
    const Association a = association_of(received(first));
    ASSERT_EQ(a.of(GCA_EUSER).size(), 1u);
    EXPECT_EQ(a.of(GCA_EUSER)[0].text(), "a_user_name_of_forty_characters_");

    // The first session is already released by received(). This connect makes no ZRsqUser call of
    // its own, so a user found here would be left over from the first.
    testpeer::Peer &second = peer();
    sql_connect("mydb");
    ASSERT_EQ(sqlca_.sqlcode, 0);
    EXPECT_TRUE(association_of(received(second)).of(GCA_EUSER).empty());
}

TEST_F(ConnectStatement, WithValuesAreQuotedWithTheirApostrophesDoubled)
{
    testpeer::Peer &p = peer();
    ZRsqInit(&sqlca_);
    // ZRsqMods(2) announces a WITH clause: ZRsqConnect then just records the connect and sets
    // ZR_OPT_DEFERRED. The items follow through ZRsqParms, with operation 0 for the first, 1 for a
    // further one and 2 for the end, which makes the connection.
    ZRsqMods(2);
    ZRsqConnect(0, "mydb", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(ZRglbcb->lg_options & ZR_OPT_DEFERRED, ZR_OPT_DEFERRED);
    // Type 32 takes the text argument and type 30 the integer. The trailing blanks go and the
    // apostrophe is doubled, giving 'o''neil'; a type 32 item with a null text, like "flag" below,
    // is written as its bare name.
    ZRsqParms(0, "name", 32, "o'neil  ", 0);
    ZRsqParms(1, "count", 30, nullptr, 7);
    ZRsqParms(1, "flag", 32, nullptr, 0);
    ZRsqParms(2, nullptr, 0, nullptr, 0);
    EXPECT_EQ(sqlca_.sqlcode, 0);
    EXPECT_EQ(ZRglbcb->lg_options & ZR_OPT_DEFERRED, 0);
    EXPECT_EQ(ZRlbqcb->lq_sid, 1);
    EXPECT_EQ(ZRlbqcb->lq_dml, ZR_DML_DRAL);
    // The collected text is gone from the session block once the connect is made, so what was sent
    // can be read just from the peer's record.
    EXPECT_EQ(ZRlbqcb->lq_with_text, nullptr);
    EXPECT_EQ(with_text(association_of(received(p))),
              "name='o''neil',count=7,flag," + client_identification("mydb"));
}

TEST_F(ConnectStatement, AnItemThatDoesNotFitIsLeftOutWhole)
{
    testpeer::Peer &p = peer();
    ZRsqInit(&sqlca_);
    ZRsqMods(2);
    ZRsqConnect(0, "mydb", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr, nullptr, nullptr, nullptr, nullptr);
    // With its name, equals sign and two quotes this item takes 4 + 982 = 986 characters, which
    // leaves 14 of the 1000 that the text may have.
    const std::string big(980, 'v');
    ZRsqParms(0, "big", 32, big.c_str(), 0);
    EXPECT_EQ(sqlca_.sqlcode, 0);
    // This item needs 27 characters and a comma, so it would end at 1014. It is refused as a whole
    // instead of being cut, and the error is reported at this call, before the connect is made.
    ZRsqParms(1, "more", 32, "twenty characters...", 0);
    EXPECT_EQ(sqlca_.sqlcode, -ZR_GE_BAD_STATEMENT);
    EXPECT_EQ(sqlca_.sqlerrd[0], E_LQ0008_BAD_WITH_ITEM);
    // The refused item does not stop the connect: the end of the clause still makes session 1,
    // with the items that did fit.
    ZRsqParms(2, nullptr, 0, nullptr, 0);
    EXPECT_EQ(ZRlbqcb->lq_sid, 1);
    const std::string text = with_text(association_of(received(p)));
    EXPECT_LE(text.size(), 1000u);
    // An ASSERT, since substr(986) below throws on a text shorter than that.
    ASSERT_EQ(text.substr(0, 986), "big='" + big + "'");
    // What follows are client items, each whole.
    const std::regex whole(R"((,(user|host|tty|conn)='[^']*'|,pid=[0-9]+)*)");
    EXPECT_TRUE(std::regex_match(text.substr(986), whole)) << text.substr(986);
}

TEST_F(ConnectStatement, DistributedTransactionIdsTakeTheirOwnCodes)
{
    // One ZRsqParms call, its fields in the order of the arguments after the operation.
    struct Item {
        int32_t op;
        const char *name;
        int32_t type;
        const char *text;
        int32_t value;
    };
    // The ids get a code of their own when they come complete: a high part directly followed by a
    // low part is joined as "12:34", and xa_xid goes as it is. A low part first, or another item
    // after the high part, is an error; the text then stays an ordinary WITH text, and the client
    // identification follows what was collected.
    const struct {
        const char *what;
        std::vector<Item> items;
        int32_t code;
        std::string text;
        bool client;            // the client identification follows the text
        int32_t error;
    } cases[] = {
        {"high and low", {{0, "highdxid", 30, nullptr, 12}, {1, "lowdxid", 30, nullptr, 34}},
         GCA_RESTART, "12:34", false, 0},
        {"XA", {{0, "xa_xid", 32, "xid-1", 0}}, GCA_XA_RESTART, "xid-1", false, 0},
        {"low first", {{0, "lowdxid", 30, nullptr, 34}}, kWithParameter, "", true,
         E_LQ0008_BAD_WITH_ITEM},
        {"another item after high", {{0, "highdxid", 30, nullptr, 12}, {1, "name", 32, "v", 0}},
         kWithParameter, "12:,name='v',", true, E_LQ0008_BAD_WITH_ITEM},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        testpeer::Peer &p = peer();
        ZRsqInit(&sqlca_);
        ZRsqMods(2);
        ZRsqConnect(0, "mydb", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        for (const Item &item : c.items)
            ZRsqParms(item.op, item.name, item.type, item.text, item.value);
        ZRsqParms(2, nullptr, 0, nullptr, 0);
        // The error of a refused item is still in the SQLCA after the closing call, although the
        // connect itself went through.
        EXPECT_EQ(sqlca_.sqlerrd[0], c.error);
        EXPECT_EQ(ZRlbqcb->lq_sid, 1);
        // Releasing the session here also frees id 1, which the next case expects to get again.
        const Association a = association_of(received(p));
        ASSERT_FALSE(a.parms.empty());
        EXPECT_EQ(a.parms.back().code, c.code);
        const std::string expected = c.text + (c.client ? client_identification("mydb") : "");
        EXPECT_EQ(a.parms.back().text(), expected);
        peers_.clear();
    }
}

TEST_F(ConnectStatement, APasswordTooLongForItsSlotFailsTheConnectWithoutShowingIt)
{
    // Much longer than the flag's slot, and made of one letter so that even a short piece of it
    // can be found in a message. No peer is started, as the flag is refused before a server is
    // needed.
    const std::string password(200, 'p');
    sql_connect("mydb", {"-dbms_password", password.c_str()});
    EXPECT_EQ(sqlca_.sqlcode, -ZR_GE_BAD_STATEMENT);
    EXPECT_EQ(sqlca_.sqlerrd[0], E_LQ0005_BAD_FLAG);
    // The length is given because the SQLCA field need not end in a zero byte. "ppp" cannot come
    // from the flag's name, which has a single p.
    EXPECT_EQ(std::string(sqlca_.sqlerrmc, 70).find("ppp"), std::string::npos);
    EXPECT_EQ(ZRglbcb->lg_sessions, nullptr);
    const char *text = ZRlbqcb->lq_error.err_text;
    ASSERT_NE(text, nullptr);
    EXPECT_NE(std::string(text).find("-dbms_password"), std::string::npos) << text;
    EXPECT_EQ(std::string(text).find("ppp"), std::string::npos) << text;
}

// ---- Outcomes -------------------------------------------------------------------

TEST_F(ConnectStatement, FailedConnectsLeaveTheirErrorInTheCurrentBlockAndNoSession)
{
    // Kept in a variable of the test, since the table below holds a pointer to its characters.
    const std::string dead = nothing_listening();
    // A null `retries` or `server` unsets the variable. The server "peer" is a mark, not an
    // address: the loop starts a scripted peer for it, which puts its own address in
    // ZR_DBMS_SERVER.
    const struct {
        const char *what;
        const char *retries;
        const char *server;
        bool zone;
        bool id_zero;
        int32_t sqlcode;
        int32_t other;
    } cases[] = {
        {"explicit id 0", nullptr, nullptr, true, true, -ZR_GE_STATE, E_LQ00BC_ID_ZERO},
        {"retries 3x", "3x", nullptr, true, false, -ZR_GE_BAD_STATEMENT, E_LC0036_RETRIES_END},
        {"retries 0", "0", nullptr, true, false, -ZR_GE_BAD_STATEMENT, E_LC0035_RETRIES_NUMBER},
        {"nothing listening", nullptr, dead.c_str(), true, false, -ZR_GE_CONNECTION,
         E_LQ0001_CONNECT_FAILED},
        {"no time zone", nullptr, "peer", false, false, -ZR_GE_BAD_STATEMENT, E_LC0037_NO_TIME_ZONE},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        reset_run_time(Connections::released);
        environment_.set("ZR_CONNECT_RETRIES", c.retries);
        environment_.set("ZR_TIMEZONE_NAME", c.zone ? kZoneName : nullptr);
        environment_.set("ZR_DBMS_SERVER", c.server);
        testpeer::Peer *p = nullptr;
        // The peer accepts but expects no session parameters: a missing time zone is found after
        // the server's first accept and before GCA_MD_ASSOC is sent, as the check at the end of
        // the loop confirms.
        if (c.server != nullptr && std::string(c.server) == "peer")
            p = &peer_playing({Step::answer(), Step::send(GCA_ACCEPT, {})});
        sqlca_ = fresh_sqlca();
        if (c.id_zero) {
            ZRsqInit(&sqlca_);
            // The id is set ahead of the ZRsqInit that sql_connect makes, and it outlasts that
            // call; otherwise id 0 would not be refused.
            ZRLQsidSessID(0);
        }
        sql_connect("mydb");
        EXPECT_EQ(sqlca_.sqlcode, c.sqlcode);
        EXPECT_EQ(sqlca_.sqlerrd[0], c.other);
        EXPECT_EQ(ZRglbcb->lg_sessions, nullptr);
        EXPECT_EQ(ZRglbcb->lg_session_count, 0);
        // With no session made, the current block is the saved one, and it is there that the
        // program finds the error.
        EXPECT_EQ(ZRlbqcb, ZRsvlbqcb);
        // The SQLCA has the generic error negated, the block has it positive.
        EXPECT_EQ(ZRlbqcb->lq_error.err_number, -c.sqlcode);
        EXPECT_EQ(ZRlbqcb->lq_error.err_other, c.other);
        EXPECT_EQ(ZRlbqcb->lq_dml, ZR_DML_DRAL);
        if (c.other == E_LQ0001_CONNECT_FAILED) {
            ASSERT_NE(ZRlbqcb->lq_error.err_text, nullptr);
            // The text also carries the message of the communication layer, which tells why the
            // server was not reached.
            EXPECT_NE(std::string(ZRlbqcb->lq_error.err_text).find("E_GC"), std::string::npos)
                << ZRlbqcb->lq_error.err_text;
        }
        if (p != nullptr) {
            EXPECT_FALSE(first_of(received(*p), GCA_MD_ASSOC).has_value());
        }
    }
}

TEST_F(ConnectStatement, AFailedConnectLeavesTheSessionThatWasCurrentCurrentWithTheError)
{
    peer();
    sql_connect("first");
    ASSERT_EQ(sqlca_.sqlcode, 0);
    ZR_LBQ_SESSION *first = ZRlbqcb;
    // A value with something after its number fails the connect before a server is contacted, so
    // the second connect needs no peer.
    environment_.set("ZR_CONNECT_RETRIES", "3x");
    sql_connect("second");
    EXPECT_EQ(sqlca_.sqlcode, -ZR_GE_BAD_STATEMENT);
    EXPECT_EQ(ZRlbqcb, first);
    EXPECT_EQ(ZRglbcb->lg_session_count, 1);
    EXPECT_EQ(ZRglbcb->lg_options & ZR_OPT_CURRENT, ZR_OPT_CURRENT);
    // The error goes to the first session's block, because that one stays current; the failed
    // connect leaves no block of its own.
    EXPECT_EQ(first->lq_error.err_number, ZR_GE_BAD_STATEMENT);
    EXPECT_EQ(first->lq_error.err_other, E_LC0036_RETRIES_END);
}

TEST_F(ConnectStatement, ARejectFailsTheConnectAndSendsNoStartUpStatement)
{
    // Set so that a start-up statement would be due; the empty query list at the end shows that a
    // rejected connect does not get that far.
    environment_.set("TMZ_SET", "set autocommit on");
    // 4711 is the server's own error number and comes back in sqlerrd[0], while the SQLSTATE 08004
    // goes to lg_sqlstate.
    const golden::Element refusal{ss_encode("08004"), 0, 4711, {"database 'mydb' does not exist"}};
    testpeer::Peer &p = peer_playing({Step::answer(), Step::send(GCA_ACCEPT, {}),
                                      Step::expect(GCA_MD_ASSOC),
                                      Step::send(GCA_REJECT, golden::errors({refusal}))});
    sql_connect("mydb");
    EXPECT_EQ(sqlca_.sqlcode, -ZR_GE_CONNECTION);
    EXPECT_EQ(sqlca_.sqlerrd[0], 4711);
    EXPECT_EQ(std::string(ZRglbcb->lg_sqlstate, 5), "08004");
    EXPECT_EQ(ZRglbcb->lg_sessions, nullptr);
    EXPECT_EQ(ZRlbqcb, ZRsvlbqcb);
    EXPECT_EQ(ZRlbqcb->lq_error.err_number, ZR_GE_CONNECTION);
    EXPECT_EQ(ZRglbcb->lg_options & ZR_OPT_CURRENT, 0);
    EXPECT_TRUE(queries(received(p)).empty());
}

// ---- Session ids ------------------------------------------------------------------

TEST_F(ConnectStatement, SessionIdsAreTheLowestFreeOrTheGivenAndNamedByTheirDatabase)
{
    // The gap at 3 is left on purpose: the connect without an id that follows must fill it rather
    // than take 5.
    for (const int32_t id : {1, 2, 4}) {
        peer();
        ZRLQsidSessID(id);
        sql_connect(("db" + std::to_string(id)).c_str());
        ASSERT_EQ(sqlca_.sqlcode, 0) << id;
        EXPECT_EQ(ZRlbqcb->lq_sid, id);
    }
    peer();
    sql_connect("db3");
    ASSERT_EQ(sqlca_.sqlcode, 0);
    EXPECT_EQ(ZRlbqcb->lq_sid, 3);
    EXPECT_STREQ(ZRlbqcb->lq_dbname, "db3");
    // Compares pointers, not texts: without a given id or name, the connection name is the
    // database name itself and no second copy.
    EXPECT_EQ(ZRlbqcb->lq_con_name, ZRlbqcb->lq_dbname);
    EXPECT_EQ(ZRglbcb->lg_session_count, 4);
}

TEST_F(ConnectStatement, AnIdWithoutANameIsNamedByItAndTheNameIsTakenOnce)
{
    // 3 comes last so that the session named "zr3" is the current one when its name is asked for
    // again.
    for (const int32_t id : {1, 2, 4, 3}) {
        peer();
        ZRLQsidSessID(id);
        sql_connect("mydb");
        ASSERT_EQ(sqlca_.sqlcode, 0) << id;
        EXPECT_EQ(ZRlbqcb->lq_sid, id);
        EXPECT_EQ(std::string(ZRlbqcb->lq_con_name), "zr" + std::to_string(id));
    }
    ZR_LBQ_SESSION *third = ZRlbqcb;
    ZRsqInit(&sqlca_);
    // Id 5 is free, so the name alone makes this connect fail.
    ZRLQsidSessID(5);
    ZRLQcnConName("zr3");
    sql_connect("other");
    EXPECT_EQ(sqlca_.sqlcode, -ZR_GE_BAD_STATEMENT);
    EXPECT_EQ(sqlca_.sqlerrd[0], E_LQ0041_NAME_IN_USE);
    EXPECT_EQ(ZRlbqcb, third);
    EXPECT_EQ(ZRlbqcb->lq_sid, 3);
    EXPECT_EQ(ZRglbcb->lg_session_count, 4);
    EXPECT_EQ(ZRglbcb->lg_options & ZR_OPT_CURRENT, ZR_OPT_CURRENT);

    // An id in use fails the connect the same way; the WITH clause that
    // follows is ignored and leaves the current session's association alone.
    ZRsqInit(&sqlca_);
    ZRsqMods(2);
    ZRLQsidSessID(1);
    sql_connect("other");
    EXPECT_EQ(sqlca_.sqlcode, -ZR_GE_STATE);
    EXPECT_EQ(sqlca_.sqlerrd[0], E_LQ00BA_ID_IN_USE);
    // The failed connect has cleared ZR_OPT_DEFERRED, so the ZRsqParms calls below have no pending
    // connect to add to or to complete.
    EXPECT_EQ(ZRglbcb->lg_options & (ZR_OPT_CURRENT | ZR_OPT_DEFERRED), ZR_OPT_CURRENT);
    ZRsqParms(0, "a", 32, "b", 0);
    ZRsqParms(2, nullptr, 0, nullptr, 0);
    EXPECT_EQ(ZRlbqcb, third);
    ASSERT_NE(third->lq_cgc, nullptr);
    EXPECT_EQ(third->lq_cgc->cg_flags & ZR_CG_CLOSED, 0u);
    EXPECT_EQ(third->lq_with_text, nullptr);

    // A given name is the session's, and -98 names the session by its id.
    peer();
    ZRLQcnConName("sales");
    sql_connect("mydb");
    EXPECT_EQ(std::string(ZRlbqcb->lq_con_name), "sales");
    // The lowest free id is 5: the connect that asked for it above failed and did not use it up.
    EXPECT_EQ(ZRlbqcb->lq_sid, 5);
    peer();
    ZRLQsidSessID(ZR_SID_CHOOSE);
    ZRLQcnConName("ignored");
    sql_connect("mydb");
    EXPECT_EQ(ZRlbqcb->lq_sid, 6);
    EXPECT_EQ(std::string(ZRlbqcb->lq_con_name), "zr6");
}

// ---- Start-up statements -------------------------------------------------------------

TEST_F(ConnectStatement, StartUpStatementsComeFromTheThreeSettingsInTheirOrder)
{
    const std::string file = testing::TempDir() + "startup_statements.sql";
    {
        FILE *f = std::fopen(file.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("set autocommit on;\nset lockmode session where readlock=nolock\n", f);
        std::fclose(f);
    }
    // The order is TMZ_SYSTEM_SET, the database's setting, then TMZ_SET. Surrounding blanks and
    // quotes are dropped, as are empty statements and EDRAL-D, and "Include" is recognised in any
    // case used here. The database's variable is named in capitals and without the node, so
    // node::mydb reads TMZ_SET_MYDB.
    environment_.set("TMZ_SYSTEM_SET", "  \"set a\"  ");
    environment_.set("TMZ_SET_MYDB", "set b; EDRAL-D; set c;;");
    environment_.set("TMZ_SET", ("Include  " + file).c_str());
    testpeer::Script statements;
    // One answer for each statement expected: one from the first setting, two from the second and
    // two from the file.
    for (int i = 0; i < 5; ++i)
        for (const Step &step : answered())
            statements.push_back(step);
    testpeer::Peer &p = peer(statements);
    sql_connect("node::mydb");
    EXPECT_EQ(sqlca_.sqlcode, 0);
    EXPECT_EQ(ZRlbqcb->lq_sid, 1);
    EXPECT_EQ(queries(received(p)),
              (std::vector<std::string>{"set a", "set b", "set c", "set autocommit on",
                                        "set lockmode session where readlock=nolock"}));
    std::remove(file.c_str());
}

TEST_F(ConnectStatement, IncludeFileLinesMakeStatementsEndedBySemicolons)
{
    const std::string file = testing::TempDir() + "startup_lines.sql";
    {
        FILE *f = std::fopen(file.c_str(), "w");
        ASSERT_NE(f, nullptr);
        // A line break inside a statement is kept, but the blanks that start the next line and
        // those before the semicolon are not. The empty line and edral-d give no statement.
        std::fputs("set lockmode session\n  where readlock=nolock ;  \n\nedral-d\n", f);
        // The 300 characters check that a long line arrives uncut, and "set last" that the end of
        // the file ends a statement without a semicolon.
        std::fputs(("set " + std::string(300, 'x') + ";\nset last").c_str(), f);
        std::fclose(f);
    }
    environment_.set("TMZ_SET", ("include " + file).c_str());
    testpeer::Script statements;
    for (int i = 0; i < 3; ++i)
        for (const Step &step : answered())
            statements.push_back(step);
    testpeer::Peer &p = peer(statements);
    sql_connect("mydb");
    EXPECT_EQ(queries(received(p)),
              (std::vector<std::string>{"set lockmode session\nwhere readlock=nolock",
                                        "set " + std::string(300, 'x'), "set last"}));
    std::remove(file.c_str());

    // A file that cannot be opened sends nothing.
    environment_.set("TMZ_SET", "include /nonexistent/startup.sql");
    testpeer::Peer &q = peer();
    sql_connect("mydb");
    EXPECT_EQ(sqlca_.sqlcode, 0);
    EXPECT_TRUE(queries(received(q)).empty());
}

TEST_F(ConnectStatement, AConnectWithAWithClauseDoesNotReadTheDatabasesSetting)
{
    environment_.set("TMZ_SET_MYDB", "set b");
    environment_.set("TMZ_SET", "set c");
    // The script answers a single statement, the one from TMZ_SET.
    testpeer::Peer &p = peer(answered());
    ZRsqInit(&sqlca_);
    ZRsqMods(2);
    ZRsqConnect(0, "mydb", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr, nullptr, nullptr, nullptr, nullptr);
    ZRsqParms(0, "a", 32, "b", 0);
    ZRsqParms(2, nullptr, 0, nullptr, 0);
    EXPECT_EQ(sqlca_.sqlcode, 0);
    EXPECT_EQ(queries(received(p)), (std::vector<std::string>{"set c"}));
}

// ---- Embedded settings ------------------------------------------------------------------

TEST_F(ConnectStatement, EmbeddedSettingsApplyAtEveryConnectTracesOnlyToTheFirst)
{
    environment_.set("ZR_EMBED_SET", "printqry ; prefetchrows 50; qryfile q.log");
    peer();
    sql_connect("first");
    ASSERT_EQ(sqlca_.sqlcode, 0);
    EXPECT_EQ(ZRglbcb->lg_options & ZR_OPT_PRINTQRY, ZR_OPT_PRINTQRY);
    EXPECT_EQ(ZRlbqcb->lq_prefetch_rows, 50);
    ASSERT_NE(ZRglbcb->lg_qry_trace.tr_file_name, nullptr);
    EXPECT_STREQ(ZRglbcb->lg_qry_trace.tr_file_name, "q.log");

    // Cleared by hand, so that the check after the second connect shows whether that connect turns
    // the trace on again.
    ZRglbcb->lg_options &= ~ZR_OPT_PRINTQRY;
    environment_.set("ZR_EMBED_SET", "prefetchrows 7");   // read once: not seen
    peer();
    sql_connect("second");
    ASSERT_EQ(sqlca_.sqlcode, 0);
    EXPECT_EQ(ZRlbqcb->lq_sid, 2);
    EXPECT_EQ(ZRglbcb->lg_options & ZR_OPT_PRINTQRY, 0);
    // Still 50 and not 7: the second session gets the setting kept from the first reading.
    EXPECT_EQ(ZRlbqcb->lq_prefetch_rows, 50);
}

TEST_F(ConnectStatement, NotimezoneLeavesTheTimeZoneOut)
{
    environment_.set("ZR_EMBED_SET", "notimezone");
    testpeer::Peer &p = peer();
    sql_connect("mydb");
    ASSERT_EQ(sqlca_.sqlcode, 0);
    // SetUp gives a time-zone name, so its absence here is the work of notimezone.
    EXPECT_TRUE(association_of(received(p)).of(GCA_TIMEZONE_NAME).empty());
}

// ---- The database-open statement -------------------------------------------------------

TEST_F(ConnectStatement, TheDatabaseOpenStatementConnectsInDral)
{
    testpeer::Peer &p = peer();
    // The null pointer ends the list of flags. -c12 sets the character width in the session's
    // datatype block and in the saved one, and it goes to the server as parameter 260.
    ZRtmzopen(0, "mydb", "-c12", nullptr);
    EXPECT_EQ(ZRlbqcb->lq_sid, 1);
    EXPECT_EQ(ZRlbqcb->lq_error.err_number, 0);
    EXPECT_EQ(ZRlbqcb->lq_adf->adf_c_width, 12);
    EXPECT_EQ(ZRsvlbqcb->lq_adf->adf_c_width, 12);
    const Association a = association_of(received(p));
    ASSERT_FALSE(a.of(259).empty());
    EXPECT_EQ(connect_testing::word_at(a.of(259)[0].value, 0), ZR_DML_DRAL);
    ASSERT_FALSE(a.of(260).empty());
    EXPECT_EQ(connect_testing::word_at(a.of(260)[0].value, 0), 12);
}

TEST_F(ConnectStatement, TheDatabaseOpenStatementEndsTheProgramWhenItCannotConnect)
{
    environment_.set("ZR_DBMS_SERVER", nothing_listening());
    // In this style the child runs the test program anew up to the statement below. Exit code 255
    // comes from ZRtmzopen; had it returned, _Exit(0) would give 0 and fail the check.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The error goes to standard output, here joined to standard error.
    EXPECT_EXIT(
        {
            ::dup2(STDERR_FILENO, STDOUT_FILENO);
            ZRtmzopen(0, "mydb", nullptr);
            std::_Exit(0);
        },
        testing::ExitedWithCode(255), "E_LQ0001");
    // With -E the program goes on, the error recorded.
    ZRtmzopen(0, "mydb", "-E", nullptr);
    EXPECT_EQ(ZRglbcb->lg_sessions, nullptr);
    // The two numbers stand the other way round than after a CONNECT in SQL: here the specific
    // error is in err_number and the generic one in err_other.
    EXPECT_EQ(ZRlbqcb->lq_error.err_number, E_LQ0001_CONNECT_FAILED);
    EXPECT_EQ(ZRlbqcb->lq_error.err_other, ZR_GE_CONNECTION);
}

// ---- Handing a session to a child ----------------------------------------------------------

TEST_F(ConnectStatement, ASavedSessionIsRestoredByAChildThatIsGivenItsName)
{
    // One script serves two processes in turn on the same association: a query and a commit from
    // the first child, then a query from the second.
    testpeer::Script child_statements = answered(GCA_QUERY, 0, 1);
    for (const Step &step : answered(GCA_COMMIT, 0x80, -1))
        child_statements.push_back(step);
    for (const Step &step : answered(GCA_QUERY, 0, 1))
        child_statements.push_back(step);
    testpeer::Peer &p = peer(child_statements);
    sql_connect("mydb");
    ASSERT_EQ(sqlca_.sqlcode, 0);

    char refused[ZR_SAVED_NAME_SIZE] = "junk";
    // A name with a comma is refused: the result is 1, the buffer is emptied and the session is
    // not marked as handed over.
    EXPECT_EQ(ZRx_flag("my,db", refused), 1);
    EXPECT_STREQ(refused, "");
    EXPECT_EQ(ZRglbcb->lg_options & ZR_OPT_HANDED_OVER, 0);

    char name[ZR_SAVED_NAME_SIZE] = {};
    ASSERT_EQ(ZRx_flag("mydb", name), 0);
    EXPECT_NE(name[0], '\0');
    EXPECT_EQ(ZRglbcb->lg_options & ZR_OPT_HANDED_OVER, ZR_OPT_HANDED_OVER);
    EXPECT_EQ(run_restore_child(name, "insert into t values (7)", "mydb"), 0)
        << "the child's step that failed";

    // A child that connects with "-X" and the name takes the session over
    // without session parameters or start-up statements, and its statements
    // go on the same association.
    environment_.set("TMZ_SET", "set autocommit on");
    // The session is saved once more for the second child, into the same buffer, which the child
    // inherits through fork.
    ASSERT_EQ(ZRx_flag("mydb", name), 0);
    const pid_t taker = ::fork();
    ASSERT_GE(taker, 0);
    if (taker == 0) {
        // The parent's session goes from the child's lists, its association
        // untouched.
        ZRlbqcb->lq_cgc = nullptr;
        ZRLQsdSessionDrop(ZRlbqcb->lq_sid);
        // Clears what the child inherited from the parent, such as the marks of a current and
        // handed-over session, so that ZRtmzopen starts as a first connect.
        ZRglbcb->lg_options = 0;
        const std::string flag = std::string("-X") + name;
        ZRtmzopen(0, flag.c_str(), "-E", nullptr);
        // Exit code 1 means the session was not taken over: it must have id 1, free again after
        // the drop, and an association marked as inherited. Code 2 means the insert did not report
        // its one row. The child leaves by _exit, so it does not go on into the rest of the test.
        if (ZRlbqcb->lq_sid != 1 || ZRlbqcb->lq_cgc == nullptr ||
            (ZRlbqcb->lq_cgc->cg_flags & ZR_CG_INHERITED) == 0)
            ::_exit(1);
        ZRwritio(0, nullptr, 1, 32, 0, "insert into t values (8)");
        ZRsyncup(nullptr, 0);
        ::_exit(ZRlbqcb->lq_rowcount == 1 ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(taker, &status, 0), taker);
    // WEXITSTATUS has a meaning just for a child that exited, so one ended by a signal must stop
    // the test here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the taker's step that failed";

    const testpeer::Record &record = received(p);
    // "set autocommit on" would be in this list if the second child had run the start-up
    // statements.
    EXPECT_EQ(queries(record),
              (std::vector<std::string>{"insert into t values (7)", "insert into t values (8)"}));
    int associations = 0;
    for (const testpeer::Message &m : record.messages)
        associations += m.type == GCA_MD_ASSOC ? 1 : 0;
    // The one association is the parent's; a child that had connected afresh would have sent
    // session parameters of its own.
    EXPECT_EQ(associations, 1);

    // Without a session there is nothing to hand over.
    char none[ZR_SAVED_NAME_SIZE] = "junk";
    // received() above has released the parent's session, which is what makes this call fail.
    EXPECT_EQ(ZRx_flag("mydb", none), 1);
    EXPECT_STREQ(none, "");
}

}  // namespace
