// Pre-fetch streams over a scripted peer: the rows per load, the GCA_FETCH
// messages of a read-only cursor (the count in the id's name, or as a word
// at level 62), the FETCH after a load that ended the query, an error
// raised at its row, a warning ahead of the rows, the faults of a load, the
// DELETE message by protocol level, the DRAL positioned replace and the
// PARAM fetch with a transform routine.
#include <cmnutil/sqlstate.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../tests/captured_stdout.h"
#include "embed_statements.h"
#include "golden_bodies.h"
#include "peer_session_fixture.h"
#include "../../runtime_calls.h"

namespace {

using peer_session::Column;
using testpeer::Golden;
using testpeer::Step;

// Set beside kNamesFollow in the default description of opened(). The positioned DELETE and
// replace tests pass kNamesFollow alone.
constexpr int32_t kReadonlyModifier = 0x4;
// These codes are expected in lq_error.err_other. kLoadFailed can stand there in place of the more
// exact code of a failed load.
constexpr int32_t kLoadFailed = 0x97005D;
constexpr int32_t kTooManyRows = 0x980029;
constexpr int32_t kUnexpected = 0x98002A;
constexpr int32_t kCursorNotOpen = 0x970058;

TEST(PrefetchRows, TheRowsPerLoadFollowTheRowLengthAndBlockSize)
{
    // The fourth member is the expected result. An `asked` of 0 leaves the count to the run time.
    struct Case {
        int32_t row_length, block, asked, rows;
    };
    // With nothing asked, 81 rows of 100 bytes (8100) fit in four blocks of 2048 (8192), and 60
    // fill two blocks of 3000 exactly. Asking 2000 is cut to 1474: 147400 bytes, just under 36
    // blocks of 4096. Asking 20 is kept as it is. A row of 10000 bytes is longer than the block
    // and still gives 1, not 0.
    const Case cases[] = {
        {100, 2048, 0, 81}, {100, 3000, 0, 60}, {100, 4096, 2000, 1474},
        {100, 4096, 20, 20}, {10000, 4096, 0, 1},
    };
    ZR_CGC_CONN conn{};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row_length * 10000 + c.block);
        // The block size reaches the stream through the connection, so it has to be set before the
        // open.
        conn.cg_send_size = c.block;
        ZR_CGA_STREAM *stream = nullptr;
        ASSERT_EQ(ZRcga1_open_stream(&conn, 0, "c", c.row_length, c.asked, &stream), 0);
        EXPECT_EQ(stream->cs_rows, c.rows);
        // -99 is the count a new stream holds before a response has been read into it.
        EXPECT_EQ(stream->cs_response.gca_rowcount, -99);
        ZRcga2_close_stream(&conn, stream);
    }
    ZR_CGA_STREAM *stream = nullptr;
    // A row length of zero or below is refused with 1 and leaves the pointer null, so there is
    // nothing to close here.
    EXPECT_EQ(ZRcga1_open_stream(&conn, 0, "c", 0, 0, &stream), 1);
    EXPECT_EQ(stream, nullptr);
    EXPECT_EQ(ZRcga1_open_stream(&conn, 0, "c", -4, 0, &stream), 1);
}

// A test scripts the answer to OPEN with opened() and appends the answers to its FETCHes. It then
// calls open(), open_cursor() and fetch() in that order, because open() replaces the session that
// open_cursor() sets up. The peer plays its steps in sequence, so a script also fixes how many
// messages the run time may send.
class PrefetchStream : public peer_session::PeerSession {
protected:
    static testpeer::Script opened(int32_t modifier = kReadonlyModifier | peer_session::kNamesFollow)
    {
        // One column of 4 bytes and type 30 makes a row exactly one word, which is the form rows()
        // builds.
        return opened_with(peer_session::descriptor({{4, 30, "a"}}, modifier));
    }
    static testpeer::Script opened_with(testpeer::Bytes descriptor)
    {
        // The server names the cursor by the numbers 5 and 0 and the name c1, not by the 1 and 2
        // the program uses. Tests that compare message bodies look for this id.
        return {Step::expect(GCA_QUERY), Step::send(GCA_QC_ID, peer_session::query_id(5, 0, "c1")),
                Step::send(GCA_TDESCR, std::move(descriptor)),
                Step::send(GCA_RESPONSE, golden::response(0, -1))};
    }
    static testpeer::Bytes rows(std::initializer_list<int32_t> values)
    {
        // Rows follow each other without padding or separators, so three values make one message
        // of 12 bytes.
        Golden g;
        for (int32_t v : values)
            g.i4(v);
        return g.bytes();
    }
    static Step answer(int32_t status, int32_t count)
    {
        return Step::send(GCA_RESPONSE, golden::response(status, count));
    }
    // OPEN c1 in SQL, FOR READONLY through the mark with `readonly`.
    void open_cursor(int32_t prefetch, bool readonly = false)
    {
        // open() leaves the session in DRAL, so SQL has to be chosen anew for each session.
        session_->lq_dml = ZR_DML_SQL;
        // A count of 1 fetches row by row, a larger one loads ahead, and 0 leaves the choice to
        // the run time.
        session_->lq_prefetch_rows = prefetch;
        ZRsqInit(&sqlca_);
        ZRcsOpen("c1", 1, 2);
        ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "select a from t");
        if (readonly)
            ZRcsRdO(1, nullptr);
        // This call is made for both kinds of cursor, after the text and before ZRcsQuery. Only
        // the call with 1 above it makes the text end in "for readonly".
        ZRcsRdO(3, nullptr);
        ZRcsQuery("c1", 1, 2);
        ASSERT_EQ(sqlca_.sqlcode, 0) << message_text();
    }
    // One FETCH: the value, or -1 when no row came.
    int32_t fetch()
    {
        // Because -1 means that no row came, the scripts never use it as a value. ZRcsERetrieve is
        // called only after a retrieve that answered nonzero.
        ZRsqInit(&sqlca_);
        if (ZRcsRetrieve("c1", 1, 2) == 0)
            return -1;
        int32_t a = 0;
        ZRcsGetio(nullptr, 1, ZR_HT_INTEGER, 4, &a);
        ZRcsERetrieve();
        return a;
    }
    // The row count of the name's second half of each GCA_FETCH.
    std::vector<std::string> fetch_counts()
    {
        std::vector<std::string> counts;
        // The body starts with two words (8 bytes) and a 64-character name, so the second half of
        // the name starts at byte 40. A count of 3 reads there as "3" and 31 blanks, and a fetch
        // without a count as 32 blanks.
        for (const testpeer::Message &m : received(GCA_FETCH))
            counts.emplace_back(reinterpret_cast<const char *>(m.data.data()) + 8 + 32, 32);
        return counts;
    }
};

TEST_F(PrefetchStream, LoadsAheadAndAnswersTheEndWithoutAMessage)
{
    // The first load ends with status 0, so the fourth FETCH has to ask again. The second load
    // brings one row and ends the query, so the fifth FETCH has its answer without a message.
    open(peer_session::PeerSession::joined(
        {opened(),
         {Step::expect(GCA_FETCH), Step::send(GCA_TUPLES, rows({1, 2, 3})), answer(0, 3),
          Step::expect(GCA_FETCH), Step::send(GCA_TUPLES, rows({4})), answer(GCA_RS_END_QUERY, 1)}}));
    open_cursor(3);
    std::vector<int32_t> got;
    // The bound of 10 stops the loop should the end never be reported.
    for (int32_t a; got.size() < 10 && (a = fetch()) != -1;)
        got.push_back(a);
    EXPECT_EQ(got, (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(sqlca_.sqlcode, 100);
    EXPECT_EQ(sqlca_.sqlerrd[2], 0);
    EXPECT_EQ(fetch(), -1);   // still nothing sent
    // Six FETCHes were made, yet only two messages went out, each asking for the full 3 rows even
    // though the second load brought one.
    EXPECT_EQ(fetch_counts(), (std::vector<std::string>{"3" + std::string(31, ' '),
                                                        "3" + std::string(31, ' ')}));
}

TEST_F(PrefetchStream, TwentyRowsAskedGoInTheIdsName)
{
    // A load with no GCA_TUPLES at all, only a response of 0 rows that ends the query, has to read
    // as the end of the data.
    open(peer_session::PeerSession::joined(
        {opened(), {Step::expect(GCA_FETCH), answer(GCA_RS_END_QUERY, 0)}}));
    open_cursor(20);
    EXPECT_EQ(fetch(), -1);
    EXPECT_EQ(sqlca_.sqlcode, 100);
    EXPECT_EQ(fetch_counts(), std::vector<std::string>{"20" + std::string(30, ' ')});
}

TEST_F(PrefetchStream, AtLevel62TheCountFollowsTheIdAsAWord)
{
    // At this level the peer expects GCA1_FETCH instead of GCA_FETCH. One load of two rows also
    // ends the query, so the third fetch() sends nothing.
    open(peer_session::PeerSession::joined(
             {opened(),
              {Step::expect(GCA1_FETCH), Step::send(GCA_TUPLES, rows({1, 2})),
               answer(GCA_RS_END_QUERY, 2)}}),
         62);
    conn_->cg_level = 62;   // a level this client does not agree with the server
    open_cursor(3, true);
    EXPECT_EQ(fetch(), 1);
    EXPECT_EQ(fetch(), 2);
    EXPECT_EQ(fetch(), -1);
    // The cursor id is not spelled out in the text; ~Q marks its place.
    EXPECT_EQ(query_texts(),
              std::vector<std::string>{"open  ~Q  cursor for select a from t for readonly "});
    const std::vector<testpeer::Message> sent = received(GCA1_FETCH);
    ASSERT_EQ(sent.size(), 1u);
    // The name keeps its blank padding and holds no count. The 72 bytes of the id are followed by
    // the count 3 as one more word.
    const testpeer::Bytes expected = Golden()
                                         .append(peer_session::query_id(5, 0, "c1"))
                                         .i4(3)
                                         .bytes();
    EXPECT_EQ(sent[0].data, expected);
    EXPECT_TRUE(received(GCA_FETCH).empty());
}

TEST_F(PrefetchStream, AWarningAheadOfTheRowsLeavesThemToBeRead)
{
    // Class 01 makes this a warning, so the FETCH must go on to deliver its row.
    const golden::Element warning{ss_encode("01000"), 0, 4401, {"early"}};
    // With 3 the rows pass through a stream, with 1 they are read straight from the message. Both
    // ways have to get past the warning, and each round opens a new session and peer.
    for (const int32_t prefetch : {3, 1}) {
        SCOPED_TRACE(prefetch);
        open(peer_session::PeerSession::joined(
            {opened(),
             {Step::expect(GCA_FETCH), Step::send(GCA_ERROR, golden::errors({warning})),
              Step::send(GCA_TUPLES, prefetch == 1 ? rows({1}) : rows({1, 2})),
              answer(0, prefetch == 1 ? 1 : 2)}}));
        // The option is set after open(), which resets the run time first, and is cleared again
        // once the first FETCH is done.
        ZRglbcb->lg_options |= ZR_OPT_PRINTCSR;
        CapturedStdout captured;
        open_cursor(prefetch);
        const int32_t first = fetch();
        ZRglbcb->lg_options &= ~ZR_OPT_PRINTCSR;
        const std::string out = captured.text();
        EXPECT_EQ(first, 1);
        // The trace line belongs to the loading of a stream, so it is expected for 3 and must be
        // absent for 1.
        const bool traced = out.find("PRTCSR  - Fetch: skip early warning\n") != std::string::npos;
        EXPECT_EQ(traced, prefetch > 1) << out;
        if (prefetch > 1) {
            EXPECT_EQ(fetch(), 2);   // the rest went into the stream
        }
    }
}

TEST_F(PrefetchStream, AnErrorBetweenRowsIsRaisedAtItsRow)
{
    // Rows 1 and 2 come before the error and row 3 after it, all in one load, as 5 rows are asked.
    // The error must wait in the stream until the program has read both earlier rows.
    const golden::Element element{ss_encode("22000"), 0, 4400, {"bad row"}};
    open(peer_session::PeerSession::joined(
        {opened(),
         {Step::expect(GCA_FETCH), Step::send(GCA_TUPLES, rows({1, 2})),
          Step::send(GCA_ERROR, golden::errors({element})), Step::send(GCA_TUPLES, rows({3})),
          answer(GCA_RS_END_QUERY, 3)}}));
    open_cursor(5);
    EXPECT_EQ(fetch(), 1);
    EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();
    EXPECT_EQ(fetch(), 2);
    EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();
    // The returned value is left unchecked because row 3 did arrive; what counts is that the error
    // is raised here and not earlier.
    fetch();
    EXPECT_LT(sqlca_.sqlcode, 0);
    EXPECT_EQ(ZRlbqcb->lq_error.err_other, 4400);
}

// A FETCH whose response says that no transaction is open any more (the
// server rolled back, on a deadlock say) closed every cursor with it: the
// FETCH ends with its error or as the end of the data, and the cursor is
// not open for the next FETCH.
TEST_F(PrefetchStream, AFetchThatEndsTheTransactionLeavesTheCursorClosed)
{
    const golden::Element deadlock{ss_encode("40001"), 0, 4700, {"deadlock"}};
    // `answer` is all the peer sends after the GCA_FETCH, and `sqlcode` is what the first FETCH
    // must end with.
    struct Case {
        const char *what;
        testpeer::Script answer;
        int32_t sqlcode;
    };
    const Case cases[] = {
        {"the end of the transaction", {answer(GCA_RS_NO_TRANSACTION, 0)}, 100},
        {"an error and the end of the transaction",
         {Step::send(GCA_ERROR, golden::errors({deadlock})), answer(GCA_RS_NO_TRANSACTION | GCA_RS_FAILED, 0)},
         -49900},
    };
    for (const Case &c : cases) {
        for (const int32_t prefetch : {1, 3}) {
            SCOPED_TRACE(std::string(c.what) + ", prefetchrows " + std::to_string(prefetch));
            // The script holds a single GCA_FETCH, so the second FETCH has to fail without asking
            // the server.
            testpeer::Script fetch_script{Step::expect(GCA_FETCH)};
            fetch_script.insert(fetch_script.end(), c.answer.begin(), c.answer.end());
            open(peer_session::PeerSession::joined({opened(), fetch_script}));
            open_cursor(prefetch);
            EXPECT_EQ(fetch(), -1);
            EXPECT_EQ(sqlca_.sqlcode, c.sqlcode) << message_text();
            // The run time has dropped the cursor by itself, with no CLOSE from the program.
            EXPECT_EQ(ZRLQcikCursorIsKnown("c1", 1, 2), 0);
            EXPECT_EQ(fetch(), -1);
            EXPECT_EQ(sqlca_.sqlcode, -30120);
            EXPECT_EQ(ZRlbqcb->lq_error.err_other, kCursorNotOpen);
        }
    }
}

TEST_F(PrefetchStream, FaultsOfALoadFailTheFetch)
{
    struct Case {
        const char *name;
        // These steps follow a first GCA_TUPLES message that holds row 1.
        testpeer::Script after_first;
        int32_t fault;
    };
    // Three rows are asked for. The first case brings 1 + 4 = 5, the second brings one row but a
    // response that counts 9, and the third puts a row description where rows or a response
    // belong.
    const Case cases[] = {
        {"more rows than asked", {Step::send(GCA_TUPLES, rows({2, 3, 4, 5})), answer(0, 5)},
         kTooManyRows},
        {"a response above the rows per load", {answer(0, 9)}, kTooManyRows},
        {"an unexpected message", {Step::send(GCA_TDESCR, peer_session::descriptor({{4, 30, "a"}})),
                                   answer(0, 1)},
         kUnexpected},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testpeer::Script fetch_script{Step::expect(GCA_FETCH), Step::send(GCA_TUPLES, rows({1}))};
        fetch_script.insert(fetch_script.end(), c.after_first.begin(), c.after_first.end());
        open(peer_session::PeerSession::joined({opened(), fetch_script}));
        open_cursor(3);
        // The steps of fetch() are written out because the retrieve must still answer 1; the fault
        // is looked for only after ZRcsERetrieve.
        ZRsqInit(&sqlca_);
        ASSERT_EQ(ZRcsRetrieve("c1", 1, 2), 1);
        int32_t a = 0;
        ZRcsGetio(nullptr, 1, ZR_HT_INTEGER, 4, &a);
        ZRcsERetrieve();
        EXPECT_LT(sqlca_.sqlcode, 0);
        // Either the exact fault or the general failure of the load may be the one left in the
        // session.
        EXPECT_TRUE(ZRlbqcb->lq_error.err_other == c.fault ||
                    ZRlbqcb->lq_error.err_other == kLoadFailed)
            << std::hex << ZRlbqcb->lq_error.err_other;
    }
}

TEST_F(PrefetchStream, AReadPastTheSavedRowsIsAFault)
{
    // Two rows are 8 bytes and the message holds 10. The response counts 2 rows without ending the
    // query, so the third FETCH meets 2 bytes where its column needs 4.
    testpeer::Bytes short_rows = rows({1, 2});
    short_rows.resize(short_rows.size() + 2, 0);   // half a third row
    open(peer_session::PeerSession::joined(
        {opened(), {Step::expect(GCA_FETCH), Step::send(GCA_TUPLES, short_rows), answer(0, 2)}}));
    open_cursor(3);
    EXPECT_EQ(fetch(), 1);
    EXPECT_EQ(fetch(), 2);
    fetch();
    // The short column reports the stream's fault with its own.
    EXPECT_EQ(ZRlbqcb->lq_error.err_other, 0x970040);
    const char *text = ZRlbqcb->lq_error.err_text;
    // The check has to stop the test here, since building a std::string from a null pointer is
    // undefined.
    ASSERT_NE(text, nullptr);
    EXPECT_NE(std::string(text).find("E_LC002B"), std::string::npos) << text;
}

TEST_F(PrefetchStream, ARowLengthOfZeroFetchesRowByRow)
{
    // The body is built by hand because descriptor() would add up the column lengths and give a
    // row size of 4. Here the row size is 0 while the column still claims 4 bytes, and
    // kNamesFollow is left out.
    open(peer_session::PeerSession::joined(
        {opened_with(Golden().i4(0).i4(kReadonlyModifier).i4(1).i4(1).i4(0).i4(4).i2(30).i2(0)
                         .i4(0).bytes()),
         {Step::expect(GCA_FETCH), answer(GCA_RS_END_QUERY, 0)}}));
    ZRglbcb->lg_options |= ZR_OPT_PRINTCSR;
    open_cursor(0);
    ZRglbcb->lg_options &= ~ZR_OPT_PRINTCSR;
    // No stream can be opened for a row length of 0, so the count falls back to 1 and the
    // GCA_FETCH below carries only blanks.
    EXPECT_EQ(ZRlbqcb->lq_fetch_rows, 1);
    EXPECT_EQ(fetch(), -1);
    EXPECT_EQ(fetch_counts(), std::vector<std::string>{std::string(32, ' ')});
}

TEST_F(PrefetchStream, ThePositionedDeleteNamesTheOwnerFromLevel60)
{
    // One level on each side of 60, where both the message type and the form of the table name
    // change.
    for (int32_t level : {61, 50}) {
        SCOPED_TRACE(level);
        open(peer_session::PeerSession::joined(
                 {opened(peer_session::kNamesFollow),
                  {Step::expect(level >= 60 ? GCA1_DELETE : GCA_DELETE), answer(0, 1)}}),
             level);
        open_cursor(1);
        ZRsqInit(&sqlca_);
        ZRcsDelete("owner.t", "c1", 1, 2);
        const auto sent = received(level >= 60 ? GCA1_DELETE : GCA_DELETE);
        ASSERT_EQ(sent.size(), 1u);
        // The cursor id takes the first 72 bytes: two words and the 64-character name. The table
        // name follows it.
        const std::string body(sent[0].data.begin() + 72, sent[0].data.end());
        // From level 60 the name is split at the dot into two counted strings, 5 "owner" and 1
        // "t". Below that it goes as one string of 7 characters.
        const testpeer::Bytes expected = level >= 60
                                             ? Golden().i4(5).text("owner").i4(1).text("t").bytes()
                                             : Golden().i4(7).text("owner.t").bytes();
        EXPECT_EQ(body, std::string(expected.begin(), expected.end()));
    }
}

TEST_F(PrefetchStream, ADralReplaceNamesTheCursorAndSendsItsAssignments)
{
    // The session stays in the DRAL mode that open() chose, so open_cursor(), which switches to
    // SQL, is not used. Errors are read from the session instead of the SQLCA.
    open(peer_session::PeerSession::joined(
        {opened(peer_session::kNamesFollow),
         {Step::expect(GCA_FETCH), Step::send(GCA_TUPLES, rows({1})), answer(0, 1),
          Step::expect(GCA_QUERY), answer(0, 1)}}));
    ZRcsOpen("c1", 1, 2);
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "t.a");
    ZRcsQuery("c1", 1, 2);
    // The cursor has to stand on a row before the replace can name it.
    ASSERT_EQ(ZRcsRetrieve("c1", 1, 2), 1);
    int32_t a = 0;
    ZRcsGetio(nullptr, 1, ZR_HT_INTEGER, 4, &a);
    ZRcsERetrieve();
    EXPECT_EQ(a, 1);
    ZRcsReplace("c1", 1, 2);
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "(a = 5)");
    ZRcsERplace("c1", 1, 2);
    EXPECT_EQ(ZRlbqcb->lq_error.err_number, 0);
    EXPECT_EQ(ZRlbqcb->lq_rowcount, 1);
    const std::vector<testpeer::Message> queries = received(GCA_QUERY);
    ASSERT_EQ(queries.size(), 2u);
    EXPECT_EQ(message_bodies::parse(queries[0].data).text, "open cursor  ~Q  for t.a");
    const message_bodies::Message replace = message_bodies::parse(queries[1].data);
    EXPECT_EQ(replace.language, ZR_DML_DRAL);
    EXPECT_EQ(replace.text, "replace cursor ~Q (a = 5)");
    // The server's cursor id stands for ~Q: its two numbers and its name.
    ASSERT_EQ(replace.values.size(), 3u);
    testpeer::Bytes id;
    // The id is spread over three values, two numbers and a name, so their bytes are joined before
    // the comparison.
    for (const peer_session::Value &value : replace.values)
        id.insert(id.end(), value.data.begin(), value.data.end());
    EXPECT_EQ(id, peer_session::query_id(5, 0, "c1"));
}

// A transform routine that records its calls and moves the value.
std::vector<std::string> transform_calls;
void *transform(int32_t type, int32_t length, void *address, void *variable)
{
    // The signature has no room for a context pointer, so the calls go to a variable outside the
    // function.
    transform_calls.push_back(std::to_string(type) + "," + std::to_string(length));
    // The length is tested first because the null indicator is a 2-byte short; the 4-byte copy
    // below would write past it. Other types are recorded but not copied.
    if (type == 30 && length == 2)
        std::memcpy(variable, address, 2);
    else if (type == ZR_HT_INTEGER)
        std::memcpy(variable, address, 4);
    return variable;
}

TEST_F(PrefetchStream, AParamFetchGoesThroughTheTransformRoutine)
{
    const testpeer::Bytes row = Golden().i4(42).i2(1).text("x").bytes();
    testpeer::Bytes padded = row;
    // The row has 4 + 2 + 1 = 7 bytes. Column b is a varchar of 22 bytes, a 2-byte count and 20
    // characters, so zeros fill the row up to 26.
    padded.resize(4 + 22, 0);
    open(peer_session::PeerSession::joined(
        {{Step::expect(GCA_QUERY), Step::send(GCA_QC_ID, peer_session::query_id(5, 0, "c1")),
          Step::send(GCA_TDESCR, peer_session::descriptor({{4, 30, "a"}, {22, 21, "b"}}, 1)),
          answer(0, -1)},
         {Step::expect(GCA_FETCH), Step::send(GCA_TUPLES, padded), answer(0, 1)}}));
    open_cursor(1);
    ZRsqInit(&sqlca_);
    ASSERT_EQ(ZRcsRetrieve("c1", 1, 2), 1);
    int32_t a = 0;
    // Starting from 5 shows that the indicator really was written, since a value that is not null
    // sets it to 0.
    short a_null = 5;
    char b[21] = "";
    // The addresses stand in the order of the format: the integer, its indicator, then the string.
    void *arguments[] = {&a, &a_null, b};
    transform_calls.clear();
    EXPECT_EQ(ZRcsParGet_convert("%i4:%i2%c20", arguments, transform), 1);
    ZRcsERetrieve();
    EXPECT_EQ(a, 42);
    EXPECT_EQ(a_null, 0);
    // The indicator is passed to the routine before its value, and each carries its own length.
    EXPECT_EQ(transform_calls, (std::vector<std::string>{"30,2", "30,4",
                                                         std::to_string(ZR_HT_CSTRING) + ",20"}));
}

}  // namespace
