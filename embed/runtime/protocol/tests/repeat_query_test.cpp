// Repeat queries as generated code runs them: the first run defines the
// query (GCA_DEFINE with the client's query id and the statement's value
// markers) and executes it by the server's id (GCA_INVOKE with described
// values); a query the server does not know is defined again in the same
// loop; a definition that fails ends the loop without rows; a response
// that asks for it forgets every id. Then the id list itself, and repeat
// queries against the stand-in server.
#include <server_fixture.h>

#include <cstring>
#include <string>
#include <vector>

#include <cmnutil/sqlstate.h>

#include "embed_statements.h"
#include "peer_session_fixture.h"
#include "run_time_state.h"
#include "server_program_fixture.h"

extern "C" {
// Exercises repeat queries at three levels: the statement loop against a scripted peer, the list
// of query ids alone, and the loop against a server program. run_repeat() makes the calls of
// generated code in their required order: try to execute, define if that did not work, then try
// again. What links the runs is the id list in the session: a successful definition stores the
// server's id there under the client's two numbers, and the next execution looks it up. The
// scripted peer does not evaluate queries, so its rows come from the script and the sent values
// are checked in the recorded messages.
GCA_ID *ZRqid_find(int32_t kind, const char *name, int32_t id1, int32_t id2);
int32_t ZRqid_add(int32_t kind, int32_t id1, int32_t id2, const GCA_ID *id);
void ZRqid_free(void);
}

namespace {

using testpeer::Bytes;
using testpeer::Golden;
using testpeer::Step;

constexpr int32_t kId1 = 7;
constexpr int32_t kId2 = 8;

// Runs the repeat query "rq" (ids 7 and 8), "select a from t where a >"
// `bound` "order by a", as generated code does, and reads its rows.
std::vector<int32_t> run_repeat(ZRSQLCA &sqlca, int32_t bound)
{
    // An indicator of 0 marks the value as not null; passing one at all makes the value go out as
    // nullable, as sent_integer() expects.
    short not_null = 0;
    // Arms the loop: after this call ZRnexec() gives 0, which lets the first pass begin.
    ZRsexec();
    // A first run takes two passes: the first finds no id and defines the query, the second
    // executes it and breaks out. A query the server has forgotten also takes two, with a refused
    // invocation in the first. The bound of four passes keeps a test from hanging if execution
    // never succeeds.
    for (int tries = 0; ZRnexec() == 0 && tries < 4; ++tries) {
        ZRsqInit(&sqlca);
        ZRexExec(1, "rq", kId1, kId2);
        ZRputdomio(&not_null, 1, ZR_HT_INTEGER, 4, &bound);
        ZRretinit(nullptr, 0);
        // 1 means that the query was executed and its rows can be read; otherwise the pass goes on
        // to define it.
        if (ZRnexec() == 1)
            break;
        ZRsqInit(&sqlca);
        ZRexDefine(1, "rq", kId1, kId2);
        ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "select a from t where a >");
        // The marker text goes directly before its value, so that the definition reads "$0= ~V"
        // where the value belongs.
        ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, " $0=");
        ZRputdomio(&not_null, 1, ZR_HT_INTEGER, 4, &bound);
        ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, " order by a");
        ZRexDefine(0, "rq", kId1, kId2);
        // Only a definition without an error arms the loop for another execution. After a failed
        // one the loop ends here, and ZRerrtest() below keeps the rows from being read.
        if (ZRerrtest() == 0)
            ZRsexec();
    }
    std::vector<int32_t> rows;
    if (ZRerrtest() == 0) {
        // The limit of ten rows stops a reader that never reports the end.
        while (ZRnextget() == 1 && rows.size() < 10) {
            int32_t a = 0;
            ZRgetdomio(nullptr, 1, ZR_HT_INTEGER, 4, &a);
            rows.push_back(a);
        }
    }
    // Runs on every path, also after an error, so that the statement is closed before the caller
    // starts the next one.
    ZRflush(nullptr, 0);
    return rows;
}

class RepeatQuery : public peer_session::PeerSession {
protected:
    // The server's answer to a definition: its id for the query.
    static testpeer::Script defined(int32_t server_number)
    {
        // The id has to come before the response that ends the statement; a response alone is the
        // case of ADefinitionAnsweredWithoutAnIdIsReported.
        return {Step::expect(GCA_DEFINE),
                Step::send(GCA_QC_ID, peer_session::query_id(server_number, 0, "rq")),
                Step::send(GCA_RESPONSE, golden::response(GCA_RS_NO_TRANSACTION, -1))};
    }

    // The server's answer to an invocation: the rows of one integer column.
    static testpeer::Script invoked(std::initializer_list<int32_t> values)
    {
        // The rows are integers laid end to end in one message, and the response reports how many
        // there are.
        Golden rows;
        for (const int32_t v : values)
            rows.i4(v);
        return {Step::expect(GCA_INVOKE),
                framed(GCA_TDESCR, peer_session::descriptor({{4, DB_INT_TYPE, "a"}})),
                framed(GCA_TUPLES, rows.bytes()),
                Step::send(GCA_RESPONSE, golden::response(0, static_cast<int32_t>(values.size())))};
    }

    static testpeer::Script unknown()
    {
        return {Step::expect(GCA_INVOKE),
                Step::send(GCA_RESPONSE,
                           golden::response(GCA_RS_UNKNOWN_QUERY | GCA_RS_NO_TRANSACTION, -1))};
    }

    // The value a repeat query sends for 4-byte integer `v` with an
    // indicator of 0: nullable, with its null byte 0.
    static peer_session::Value sent_integer(int32_t v)
    {
        // The bound 4 becomes five bytes, four for the integer and one null byte of 0. The
        // negative type marks the value as nullable, and the length of 5 counts the null byte.
        Bytes data = Golden().i4(v).hex("00").bytes();
        return {-DB_INT_TYPE, 0, 5, data};
    }

    static void expect_value(const peer_session::Value &got, const peer_session::Value &want)
    {
        EXPECT_EQ(got.type, want.type);
        EXPECT_EQ(got.prec, want.prec);
        EXPECT_EQ(got.length, want.length);
        EXPECT_EQ(got.data, want.data);
    }
};

TEST_F(RepeatQuery, TheFirstRunDefinesTheQueryAndLaterRunsInvokeItByTheServersId)
{
    // The script has one definition and two invocations, so a second run that defined the query
    // again would not match it.
    open(joined({defined(41), invoked({5, 6}), invoked({6})}));
    EXPECT_EQ(run_repeat(sqlca_, 4), (std::vector<int32_t>{5, 6}));
    EXPECT_EQ(sqlca_.sqlcode, 0);
    EXPECT_EQ(sqlca_.sqlerrd[2], 2);
    EXPECT_EQ(run_repeat(sqlca_, 5), (std::vector<int32_t>{6}));
    EXPECT_EQ(sqlca_.sqlerrd[2], 1);

    const std::vector<testpeer::Message> all = messages();
    std::vector<uint32_t> types;
    for (const testpeer::Message &m : all)
        if (m.type == GCA_DEFINE || m.type == GCA_INVOKE)
            types.push_back(m.type);
    EXPECT_EQ(types, (std::vector<uint32_t>{GCA_DEFINE, GCA_INVOKE, GCA_INVOKE}));

    // These pointers refer to elements of all, which therefore must stay unchanged while they are
    // used.
    const testpeer::Message *define = nullptr;
    std::vector<const testpeer::Message *> invokes;
    for (const testpeer::Message &m : all) {
        if (m.type == GCA_DEFINE)
            define = &m;
        if (m.type == GCA_INVOKE)
            invokes.push_back(&m);
    }
    ASSERT_NE(define, nullptr);
    const peer_session::Message definition = peer_session::parse(define->data);
    EXPECT_EQ(definition.language, ZR_DML_SQL);
    // Each marker stands between blanks of its own, hence the double blanks next to the pieces
    // that bring a blank too. ~Q stands for three values, the two numbers and the name, and ~V for
    // one, which makes the four values checked next.
    EXPECT_EQ(definition.text, "define query  ~Q  is select a from t where a > $0= ~V  order by a");
    ASSERT_EQ(definition.values.size(), 4u);
    expect_value(definition.values[0], {DB_INT_TYPE, 0, 4, Golden().i4(kId1).bytes()});
    expect_value(definition.values[1], {DB_INT_TYPE, 0, 4, Golden().i4(kId2).bytes()});
    std::string name = "rq";
    // The name travels in a field of fixed size, filled with blanks and not terminated.
    name.resize(GCA_NAME_SIZE, ' ');
    expect_value(definition.values[2], {DB_CHA_TYPE, 0, GCA_NAME_SIZE, Golden().text(name).bytes()});
    expect_value(definition.values[3], sent_integer(4));

    ASSERT_EQ(invokes.size(), 2u);
    for (std::size_t i = 0; i < invokes.size(); ++i) {
        // An invocation is parsed with false, since it begins with the server's id, which is
        // compared byte for byte as raw_id.
        const peer_session::Message invoke = peer_session::parse(invokes[i]->data, false);
        EXPECT_EQ(invoke.raw_id, peer_session::query_id(41, 0, "rq"));
        ASSERT_EQ(invoke.values.size(), 1u);
        // The bound differs between the runs, 4 and then 5, which shows that each invocation
        // carries its own value and not the one from the definition.
        expect_value(invoke.values[0], sent_integer(i == 0 ? 4 : 5));
    }
}

TEST_F(RepeatQuery, AQueryTheServerDoesNotKnowIsDefinedAgainInTheSameLoop)
{
    // The first run uses up the first two steps. The second invokes with id 1, is refused, defines
    // the query again under id 2 and invokes once more, all within one call of run_repeat().
    open(joined({defined(1), invoked({9}), unknown(), defined(2), invoked({9})}));
    EXPECT_EQ(run_repeat(sqlca_, 0), (std::vector<int32_t>{9}));
    EXPECT_EQ(run_repeat(sqlca_, 0), (std::vector<int32_t>{9}));
    EXPECT_EQ(sqlca_.sqlcode, 0);
    EXPECT_EQ(sqlca_.sqlerrd[2], 1);
    std::vector<Bytes> ids;
    for (const testpeer::Message &m : received(GCA_INVOKE))
        ids.push_back(peer_session::parse(m.data, false).raw_id);
    // The refused invocation is recorded as well, so id 1 appears twice before id 2.
    EXPECT_EQ(ids, (std::vector<Bytes>{peer_session::query_id(1, 0, "rq"), peer_session::query_id(1, 0, "rq"),
                                       peer_session::query_id(2, 0, "rq")}));
}

TEST_F(RepeatQuery, AFailedDefinitionEndsTheLoopWithoutRows)
{
    open({Step::expect(GCA_DEFINE),
          Step::send(GCA_ERROR, golden::errors({{ss_encode("42500"), 0, 2753, {"no table t"}}})),
          Step::send(GCA_RESPONSE, golden::response(GCA_RS_NO_TRANSACTION, -1))});
    EXPECT_TRUE(run_repeat(sqlca_, 0).empty());
    EXPECT_EQ(sqlca_.sqlcode, -31000);
    EXPECT_EQ(sqlca_.sqlerrd[0], 2753);
    // No id may stay behind after a failed definition, or the next run would invoke a query the
    // server does not have.
    EXPECT_EQ(session_->lq_qids.il_head, nullptr);
    EXPECT_EQ(received(GCA_DEFINE).size(), 1u);
}

TEST_F(RepeatQuery, ADefinitionAnsweredWithoutAnIdIsReported)
{
    open({Step::expect(GCA_DEFINE), Step::send(GCA_RESPONSE, golden::response(GCA_RS_NO_TRANSACTION, -1))});
    EXPECT_TRUE(run_repeat(sqlca_, 0).empty());
    EXPECT_EQ(sqlca_.sqlcode, -33000);
    // The client reports this error itself, as the peer sent none; the message names the query.
    EXPECT_EQ(sqlca_.sqlerrd[0], 0x97004B);
    EXPECT_NE(message_text().find("rq"), std::string::npos) << message_text();
}

TEST_F(RepeatQuery, AResponseThatAsksForItForgetsEveryId)
{
    open(joined({defined(1), invoked({3}),
                 {Step::expect(GCA_QUERY),
                  Step::send(GCA_RESPONSE,
                             golden::response(GCA_RS_FORGET_QUERY_IDS | GCA_RS_NO_TRANSACTION, -1))},
                 defined(2), invoked({3})}));
    EXPECT_EQ(run_repeat(sqlca_, 0), (std::vector<int32_t>{3}));
    // Makes sure there is an id to forget, without which the check after the commit would prove
    // nothing.
    EXPECT_NE(session_->lq_qids.il_head, nullptr);
    ZRsqInit(&sqlca_);
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "commit");
    // Reads the commit's response to its end, and with it the flag that empties the list.
    ZRsyncup(nullptr, 0);
    EXPECT_EQ(session_->lq_qids.il_head, nullptr);
    EXPECT_EQ(session_->lq_qids.il_tag, 0);
    EXPECT_EQ(run_repeat(sqlca_, 0), (std::vector<int32_t>{3}));
    // The second definition shows that the run after the commit found no id and started afresh.
    EXPECT_EQ(received(GCA_DEFINE).size(), 2u);
}

TEST_F(RepeatQuery, ADefinitionWithAValueThatCannotGoIsNotSent)
{
    open({});
    // A full 4-byte integer, so the pointer is valid; it is the length of 3 passed with it that is
    // refused.
    const int32_t three_bytes = 1;
    ZRsqInit(&sqlca_);
    ZRexDefine(1, "rq", kId1, kId2);
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "select a from t where a >");
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, " $0=");
    ZRputdomio(nullptr, 1, ZR_HT_INTEGER, 3, &three_bytes);
    ZRexDefine(0, "rq", kId1, kId2);
    EXPECT_EQ(sqlca_.sqlcode, -40215);
    EXPECT_NE(ZRerrtest(), 0);
    EXPECT_EQ(ZRqid_find(1, nullptr, kId1, kId2), nullptr);
    // The text before the bad value is short, so nothing has left when the value fails and the
    // whole definition can be dropped.
    EXPECT_TRUE(received(GCA_DEFINE).empty());
}

TEST_F(RepeatQuery, ADefinitionThatFailsAfterPartOfItLeftIsEndedSoThatTheServerRefusesIt)
{
    open({Step::expect(GCA_DEFINE),
          Step::send(GCA_ERROR, golden::errors({{ss_encode("42000"), 0, 2100, {"syntax error"}}})),
          Step::send(GCA_RESPONSE, golden::response(GCA_RS_NO_TRANSACTION, -1))});
    // With 3000 letters in the text, part of the definition is already on its way when the value
    // fails. It can no longer be withdrawn, so it has to be completed in a form the server
    // rejects.
    const std::string long_text =
        "select a from t where b = '" + std::string(3000, 'x') + "' and a >";
    const int32_t three_bytes = 1;
    ZRsqInit(&sqlca_);
    ZRexDefine(1, "rq", kId1, kId2);
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, long_text.c_str());
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, " $0=");
    ZRputdomio(nullptr, 1, ZR_HT_INTEGER, 3, &three_bytes);
    ZRexDefine(0, "rq", kId1, kId2);
    EXPECT_EQ(sqlca_.sqlcode, -40215);
    // The client's own error stays in the sqlca; the 2100 that the server answers with does not
    // replace it.
    EXPECT_EQ(sqlca_.sqlerrd[0], 0x970014);
    EXPECT_EQ(ZRqid_find(1, nullptr, kId1, kId2), nullptr);
    const std::vector<testpeer::Message> sent = received(GCA_DEFINE);
    ASSERT_EQ(sent.size(), 1u);
    const std::string text = peer_session::parse(sent[0].data).text;
    EXPECT_TRUE(text.starts_with("define query  ~Q  is " + long_text)) << text.substr(0, 40);
    // The words PARAM ERROR! take the place of the ~V marker, so the server cannot take the text
    // for a valid definition.
    EXPECT_TRUE(text.ends_with("' and a > $0= PARAM ERROR!"));
    // The statement ended with the server's answer read.
    EXPECT_EQ(session_->lq_qflags, 0);
}

// ---- The id list ----------------------------------------------------------------------

class QueryIdList : public testing::Test {
protected:
    void SetUp() override
    {
        reset_run_time(Connections::detached);
        int32_t id = 1;
        ASSERT_EQ(ZRLQsnSessionNew(&id), 1);
        session_ = ZRglbcb->lg_sessions;
        // The id functions take no session argument and work on the current one, so the new
        // session must be made current before any of them is called.
        ZRLQssSwitchSession(session_);
    }
    void TearDown() override { reset_run_time(Connections::detached); }

    ZR_LBQ_SESSION *session_ = nullptr;
};

TEST_F(QueryIdList, EntriesComeFromPoolsUnderOneTagThatGoesWithThem)
{
    // More entries than one pool holds.
    for (int32_t i = 0; i < 45; ++i) {
        const GCA_ID given = golden::make_id(1000 + i, 0, "q");
        // The id given is a local of this pass, so the lookups below succeed only if the list
        // keeps its own copy.
        ASSERT_EQ(ZRqid_add(1, i, i + 100, &given), 0);
    }
    EXPECT_NE(session_->lq_qids.il_tag, 0);
    for (int32_t i = 0; i < 45; ++i) {
        const GCA_ID *found = ZRqid_find(1, nullptr, i, i + 100);
        ASSERT_NE(found, nullptr) << i;
        EXPECT_EQ(found->gca_index[0], 1000 + i);
    }
    // Both numbers must match: entry 0 is kept under 0 and 100, so 0 and 0 find nothing.
    EXPECT_EQ(ZRqid_find(1, nullptr, 0, 0), nullptr);
    // The same two numbers get the server's new id.
    const GCA_ID renewed = golden::make_id(77, 1, "q");
    ASSERT_EQ(ZRqid_add(1, 3, 103, &renewed), 0);
    // The entry held 1003 before; adding under the same pair replaces what a lookup gives.
    EXPECT_EQ(ZRqid_find(1, nullptr, 3, 103)->gca_index[0], 77);

    ZRqid_free();
    EXPECT_EQ(session_->lq_qids.il_head, nullptr);
    EXPECT_EQ(session_->lq_qids.il_free, nullptr);
    EXPECT_EQ(session_->lq_qids.il_tag, 0);
    EXPECT_EQ(ZRqid_find(1, nullptr, 3, 103), nullptr);
    // The list is usable again afterwards.
    const GCA_ID again = golden::make_id(5, 0, "q");
    ASSERT_EQ(ZRqid_add(1, 1, 2, &again), 0);
    EXPECT_NE(ZRqid_find(1, nullptr, 1, 2), nullptr);
}

TEST_F(QueryIdList, EntriesKeptByNameGetTheNewNumbersOfTheirName)
{
    const GCA_ID first = golden::make_id(10, 20, "myproc");
    // Kind 0 keeps entries by the name inside the id. All three are added with the numbers 0 and
    // 0, so only the name can tell them apart.
    ASSERT_EQ(ZRqid_add(0, 0, 0, &first), 0);
    const GCA_ID other = golden::make_id(30, 40, "another");
    ASSERT_EQ(ZRqid_add(0, 0, 0, &other), 0);
    const GCA_ID renewed = golden::make_id(11, 21, "myproc");
    ASSERT_EQ(ZRqid_add(0, 0, 0, &renewed), 0);
    const GCA_ID *found = ZRqid_find(0, "myproc", 0, 0);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->gca_index[0], 11);
    EXPECT_EQ(found->gca_index[1], 21);
    EXPECT_EQ(ZRqid_find(0, "another", 0, 0)->gca_index[0], 30);
    EXPECT_EQ(ZRqid_find(0, "missing", 0, 0), nullptr);
    // Kept by name, they are not found by numbers.
    EXPECT_EQ(ZRqid_find(1, nullptr, 0, 0), nullptr);
}

TEST_F(QueryIdList, AnExecutionWithoutAnIdAsksForTheDefinitionAndSendsNothing)
{
    ZRsexec();
    EXPECT_EQ(ZRnexec(), 0);
    EXPECT_EQ(ZRexExec(1, "rq", 1, 2), 0);
    // Without an id the execution only marks the statement as failed. ZRretinit() then clears the
    // mark and ZRnexec() stays 0, which is what sends run_repeat() on to the definition.
    EXPECT_NE(session_->lq_qflags & ZR_QF_FAILED, 0);
    ZRretinit(nullptr, 0);
    EXPECT_EQ(ZRnexec(), 0);
    EXPECT_EQ(session_->lq_qflags, 0);
}

// ---- Against the stand-in server ---------------------------------------------------------

class ServerRepeatQuery : public ServerProgram {};

TEST_F(ServerRepeatQuery, AQueryDefinedOnceRunsByItsIdWithEachRunsValue)
{
    // A fatal failure inside connect() only returns from that helper, so the test has to stop
    // itself here.
    ASSERT_NO_FATAL_FAILURE(connect("demo"));
    for (const char *statement : {"create table t (a integer)", "insert into t values (1)",
                                  "insert into t values (2)", "insert into t values (3)"}) {
        sql(statement);
        ASSERT_EQ(sqlca_.sqlcode, 0) << statement << ": " << message_text();
    }
    // Here the server evaluates the bound: above 1 it finds 2 and 3, above 2 only 3, and above 3
    // nothing.
    EXPECT_EQ(run_repeat(sqlca_, 1), (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(sqlca_.sqlcode, 0);
    EXPECT_EQ(sqlca_.sqlerrd[2], 2);
    ASSERT_NE(ZRqid_find(1, nullptr, kId1, kId2), nullptr);
    EXPECT_EQ(run_repeat(sqlca_, 2), (std::vector<int32_t>{3}));
    EXPECT_EQ(sqlca_.sqlerrd[2], 1);
    EXPECT_TRUE(run_repeat(sqlca_, 3).empty());
    // An execution that finds no rows still ends the loop as a success; it shows as code 100 with
    // state 02000 and not as an error.
    EXPECT_EQ(sqlca_.sqlcode, 100);
    EXPECT_EQ(std::string(ZRglbcb->lg_sqlstate, 5), "02000");
}

}  // namespace
