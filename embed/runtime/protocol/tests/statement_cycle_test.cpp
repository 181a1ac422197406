// The statement cycle against a scripted peer: the text and values a
// statement sends (trimmed text, widened and by-value integers, indicators,
// literals, described characters, value lists, query modifiers), what a
// response leaves in the session block, the errors of a statement in SQL
// mode and in DRAL, a failed statement that is dropped or refused, what the
// session callback makes of server errors, a lost link, reading up to a
// message type, and rows that reach the stand-in server's database file.
#include <server_fixture.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <cmnutil/sqlstate.h>

#include "connect_fixture.h"
#include "connect_session_fixture.h"
#include "embed_host_values.h"
#include "embed_session.h"
#include "embed_statements.h"
#include "eqdefc.h"
#include "eqsqlca.h"
#include "fe_errors.h"
#include "fe_session.h"
#include "peer_session_fixture.h"
#include "protocol_fixture.h"
#include "run_statement.h"
#include "run_time_state.h"

// The run time's internal calls that these tests drive directly (not on
// this program's include path).
extern "C" {
// Declared here by hand with C linkage, which carries no types: a signature that differs from the
// definition would still link. Keep these in step with the run time.
int32_t ZRqry_start(int32_t type, int32_t flags, int32_t length, const char *text);
void ZRqry_end(void);
// Gives 0 when a message of the type was read and 1 when the response or a wrong message came
// first or no message was open.
int32_t ZRqry_read(int32_t type);
void ZRqry_send(void);
ZR_ERROR_FUNCTION ZRseterr(ZR_ERROR_FUNCTION function);
int32_t ZRno_err(int32_t *number);
}

namespace {

using connect_testing::answered;
using peer_session::Message;
using peer_session::Value;
using testpeer::Bytes;
using testpeer::Golden;
using testpeer::Step;

// A test hands the peer's script to open(), makes the run time calls of its statements and then
// asks queries() for what arrived. Call queries() after the last statement, as it waits for the
// script to run out. An empty script is the way to show that a statement sent nothing.
class StatementCycle : public peer_session::PeerSession {
protected:
    // The queries the peer received, once its script ran.
    std::vector<Message> queries()
    {
        std::vector<Message> found;
        // Messages of other types are left out, so an index into the result counts statements.
        for (const testpeer::Message &message : received(GCA_QUERY))
            found.push_back(peer_session::parse(message.data));
        return found;
    }
};

// ---- What goes on the wire -------------------------------------------------

TEST_F(StatementCycle, TrimmedTextKeepsAtMostTwoTrailingBlanks)
{
    open(joined({answered(), answered(), answered()}));
    for (int trim : {1, 0}) {
        // With the first argument 1 the five blanks of "abc     " shrink to two; with 0 all eight
        // characters go.
        ZRwritio(trim, nullptr, 1, ZR_HT_CHAR, 8, "abc     ");
        ZRsyncup(nullptr, 0);
    }
    // ZRwritedb takes no trim argument but trims as well: three blanks become two. The newline at
    // the end of the expected text comes from ZRputctrl(0).
    ZRwritedb("x   ");
    ZRputctrl(0);
    ZRsyncup(nullptr, 0);
    const std::vector<Message> sent = queries();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].text, "abc  ");
    EXPECT_EQ(sent[1].text, "abc     ");
    EXPECT_EQ(sent[2].text, "x  \n");
}

TEST_F(StatementCycle, HostValuesGoAsTheirDescribedValues)
{
    open(answered());
    // Integers go with at least two bytes, so the single byte -3 is widened with its sign to fd
    // ff.
    const int8_t minus_three = -3;
    short not_null = 0;
    const int32_t seven = 7;
    // An eight-byte long whose value fits in four bytes goes as a four-byte integer.
    const long wide = -70000;
    std::array<char, 11> chars{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 0};
    // A negative type marks a nullable value, whose last byte is the null mark. The length of 11
    // is therefore ten characters and a mark of 0.
    const DB_DATA_VALUE nullable_char{chars.data(), 11, -20, 0};
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "insert into t values (");
    ZRputdomio(nullptr, 1, ZR_HT_INTEGER, 1, &minus_three);
    ZRputdomio(&not_null, 1, ZR_HT_INTEGER, 4, &seven);
    // With the second argument 0 the pointer is not followed: its bits are the value, here 77.
    ZRputdomio(nullptr, 0, ZR_HT_INTEGER, 4, reinterpret_cast<const void *>(intptr_t{77}));
    ZRputdomio(nullptr, 1, ZR_HT_INTEGER, sizeof wide, &wide);
    ZRputdomio(nullptr, 1, ZR_HT_DBV, 0, &nullable_char);
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, ")");
    ZRsyncup(nullptr, 0);

    const std::vector<Message> sent = queries();
    ASSERT_EQ(sent.size(), 1u);
    // The text gets one " ~V " for each value, and the values travel beside it in the same order.
    // No commas appear, since neither the texts nor a flag asked for them.
    EXPECT_EQ(sent[0].text, "insert into t values ( ~V  ~V  ~V  ~V  ~V )");
    // The nullable char goes as a nullable varchar: 2 bytes of count, 10 characters and the null
    // mark make 13.
    const std::vector<Value> expected = {
        {30, 0, 2, {0xfd, 0xff}},
        {30, 0, 4, {7, 0, 0, 0}},
        {30, 0, 4, {77, 0, 0, 0}},
        {30, 0, 4, Golden().i4(-70000).bytes()},
        {-21, 0, 13, Golden().i2(10).text("abcdefghij").hex("00").bytes()},
    };
    ASSERT_EQ(sent[0].values.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sent[0].values[i].type, expected[i].type);
        EXPECT_EQ(sent[0].values[i].prec, expected[i].prec);
        EXPECT_EQ(sent[0].values[i].length, expected[i].length);
        EXPECT_EQ(testpeer::to_hex(sent[0].values[i].data), testpeer::to_hex(expected[i].data));
    }
}

TEST_F(StatementCycle, TheIndicatorGoesWhenItSaysNullOrTheQueryRepeats)
{
    open(joined({answered(), answered()}));
    const int32_t five = 5;
    short not_null = 0, null = -1;
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "insert into t values (");
    ZRputdomio(&null, 1, ZR_HT_INTEGER, 4, &five);
    ZRputdomio(&null, 1, ZR_HT_CSTRING, 0, nullptr);
    ZRsyncup(nullptr, 0);
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "execute (");
    // Set after the text and before the value, as the flag is looked at when the value is written.
    // The end of a statement clears these flags, so it holds for this one alone.
    session_->lq_qflags |= ZR_QF_REPEAT;
    ZRputdomio(&not_null, 1, ZR_HT_INTEGER, 4, &five);
    ZRsyncup(nullptr, 0);

    const std::vector<Message> sent = queries();
    ASSERT_EQ(sent.size(), 2u);
    ASSERT_EQ(sent[0].values.size(), 2u);
    EXPECT_EQ(sent[0].values[0].type, -30);
    // The 5 does not go out: a NULL sends zeros as its value, then 01 as the null mark.
    EXPECT_EQ(testpeer::to_hex(sent[0].values[0].data), "00 00 00 00 01");
    // A NULL C string without an address goes as a nullable char of 1.
    EXPECT_EQ(sent[0].values[1].type, -21);
    // Two bytes of count, one character and the null mark.
    EXPECT_EQ(sent[0].values[1].length, 4);
    EXPECT_EQ(sent[0].values[1].data.back(), 1);
    ASSERT_EQ(sent[1].values.size(), 1u);
    EXPECT_EQ(sent[1].values[0].type, -30);
    // In a repeated query the type is nullable even for a value that is not null, so that a later
    // run may send a NULL in its place. The last byte, 00, says not null.
    EXPECT_EQ(testpeer::to_hex(sent[1].values[0].data), "05 00 00 00 00");
}

TEST_F(StatementCycle, LiteralsAreQuotedByTheStatementLanguage)
{
    open(joined({answered(), answered(), answered(), answered()}));
    const char apostrophe[] = "it's";
    const char both[] = "a\"b\\c";
    const int16_t number = -42;
    // The end of a statement sets the language back to DRAL. So the two "retrieve" statements need
    // no setting, and SQL has to be chosen again before the last one.
    session_->lq_dml = ZR_DML_SQL;
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "select ");
    ZRvarstrio(nullptr, 1, ZR_HT_CSTRING, 0, apostrophe);
    ZRvarstrio(nullptr, 1, ZR_HT_CHAR, 6, "ab    ");
    ZRvarstrio(nullptr, 1, ZR_HT_INTEGER, 2, &number);
    ZRsyncup(nullptr, 0);
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "retrieve ");
    ZRvarstrio(nullptr, 1, ZR_HT_CSTRING, 0, apostrophe);
    ZRvarstrio(nullptr, 1, ZR_HT_CSTRING, 0, both);
    ZRsyncup(nullptr, 0);
    // Other types go as values.
    const double real = 1.5;
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "retrieve ");
    ZRvarstrio(nullptr, 1, ZR_HT_FLOAT, 8, &real);
    ZRsyncup(nullptr, 0);

    // Descriptors give their own lengths: one without room for characters
    // is an empty literal, whatever its data holds.
    char text_after[] = "abc";
    // One descriptor has a length of 0. The other is a varchar of length 1, too short even for its
    // two-byte count. Neither may lead to a read of the "abc" behind it.
    const DB_DATA_VALUE no_chars{text_after, 0, DB_CHA_TYPE, 0};
    const DB_DATA_VALUE no_count{text_after, 1, DB_VCH_TYPE, 0};
    session_->lq_dml = ZR_DML_SQL;
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "select ");
    for (const DB_DATA_VALUE *value : {&no_chars, &no_count})
        ZRvarstrio(nullptr, 1, ZR_HT_DBV, 0, value);
    ZRsyncup(nullptr, 0);

    const std::vector<Message> sent = queries();
    ASSERT_EQ(sent.size(), 4u);
    // SQL doubles the apostrophe, and the char of 6 loses its blanks. Literals follow each other
    // without a separator, so the text reads 'it''s', 'ab' and -42 run together.
    EXPECT_EQ(sent[0].text, "select 'it''s''ab'-42");
    EXPECT_EQ(sent[1].text, "retrieve \"it's\"\"a\\\"b\\\\c\"");
    // In DRAL the apostrophe needs nothing, while a double quote and a backslash each get a
    // backslash in front.
    EXPECT_EQ(sent[2].text, "retrieve  ~V ");
    EXPECT_EQ(sent[2].values.size(), 1u);
    // Two empty literals side by side, not one literal that holds an apostrophe.
    EXPECT_EQ(sent[3].text, "select ''''");
}

TEST_F(StatementCycle, DescriptorsAndValueListsGoAsValues)
{
    open(answered());
    std::array<char, 10> padded{'a', 'b', 'c', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    const DB_DATA_VALUE chars{padded.data(), 10, DB_CHA_TYPE, 0};
    int32_t six = 6;
    const DB_DATA_VALUE number{&six, 4, DB_INT_TYPE, 0};
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "insert into t values (");
    // With this flag the run time puts the commas between the values itself.
    session_->lq_qflags |= ZR_QF_USING;
    ZRLQdtDbvTrim(&chars);
    // Trimming concerns characters only, so the integer goes unchanged as type 30.
    ZRLQdtDbvTrim(&number);
    ZRsetdom(1, ZR_HT_INTEGER, 4, &six);
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, ")");
    ZRsyncup(nullptr, 0);

    const std::vector<Message> sent = queries();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].text, "insert into t values ( ~V , ~V , ~V )");
    ASSERT_EQ(sent[0].values.size(), 3u);
    EXPECT_EQ(sent[0].values[0].type, 21);
    // The char of 10 has become a varchar: a count of 3 and "abc", its seven blanks cut.
    EXPECT_EQ(testpeer::to_hex(sent[0].values[0].data), "03 00 61 62 63");
    EXPECT_EQ(sent[0].values[1].type, 30);
    EXPECT_EQ(sent[0].values[2].type, 30);
}

TEST_F(StatementCycle, QueryModifiersFollowCompressionAndSingletons)
{
    open(joined({answered(), answered(), answered(), answered()}));
    sql("select 1");
    environment_.set("ZR_VCH_COMPRESS_ON", "No");
    sql("select 2");
    environment_.set("ZR_VCH_COMPRESS_ON", "");
    sql("select 3");
    ZRsqMods(1);
    sql("select 4");
    // ZRsqMods(1) sets a flag of the session that is still there after the statement, so it is
    // taken back by hand.
    session_->lq_flags &= ~ZR_SF_SINGLETON;

    const std::vector<Message> sent = queries();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].modifier, 0x11);
    // "No" takes away 0x10, the bit for compression. The singleton flag adds 0x2, which turns 0x11
    // into 0x13 in the last query.
    EXPECT_EQ(sent[1].modifier, 0x1);
    EXPECT_EQ(sent[2].modifier, 0x11);
    EXPECT_EQ(sent[3].modifier, 0x13);
    EXPECT_EQ(sent[0].language, ZR_DML_SQL);
}

TEST_F(StatementCycle, StatementModifiersSetAndClearSessionFlags)
{
    const struct {
        int code;
        int32_t flag;
        bool set;
    } cases[] = {
        {1, ZR_SF_SINGLETON, true},  {3, ZR_SF_EXEC_SELECT, true}, {4, ZR_SF_MODIFIER4, true},
        {5, ZR_SF_BLANK_PAD, true},  {6, ZR_SF_BLANK_PAD, false},  {7, ZR_SF_NUL_TERM, true},
        {8, ZR_SF_NUL_TERM, false},
    };
    // The order of the cases matters: 6 and 8 clear what 5 and 7 have just set, so each clearing
    // starts from a set flag.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        ZRsqMods(c.code);
        EXPECT_EQ((ZRlbqcb->lq_flags & c.flag) != 0, c.set);
    }
    // Unlike the codes above, 2 changes an option in the global block and no flag of the session.
    ZRsqMods(2);
    EXPECT_NE(ZRglbcb->lg_options & ZR_OPT_DEFERRED, 0);
    const int32_t before = ZRlbqcb->lq_flags;
    // An unknown code is ignored.
    ZRsqMods(9);
    EXPECT_EQ(ZRlbqcb->lq_flags, before);
}

// ---- The end of a statement ----------------------------------------------------

TEST_F(StatementCycle, TheResponseSettlesTheSessionBlock)
{
    Bytes keyed = golden::response(0x100 | 0x8, 3);
    // The logical key starts at byte 40 of the response. Its bytes are 1 to 16, so the last one,
    // checked below as lq_logkey[15], is 16.
    for (std::size_t i = 0; i < GCA_LOGKEY_SIZE; ++i)
        keyed[40 + i] = static_cast<uint8_t>(i + 1);
    open({Step::expect(GCA_QUERY), Step::send(GCA_RESPONSE, keyed),
          Step::expect(GCA_QUERY), Step::send(GCA_RESPONSE, golden::response(0x400 | 0x80, 0))});
    sql("update t set a = 1");
    EXPECT_EQ(session_->lq_rowcount, 3);
    EXPECT_EQ(sqlca_.sqlerrd[2], 3);
    EXPECT_EQ(session_->lq_logkey_flags, 1);
    EXPECT_EQ(session_->lq_logkey[15], 16);
    EXPECT_NE(session_->lq_flags & ZR_SF_RETRY_REPEAT, 0);
    EXPECT_NE(session_->lq_flags & ZR_SF_TRANSACTION, 0);
    EXPECT_EQ(session_->lq_dml, ZR_DML_DRAL);
    // Language and query flags are back at their defaults, so nothing of this statement reaches
    // the next.
    EXPECT_EQ(session_->lq_qflags, 0);

    // Hands the allocated data over to the session, which has let go of it by the end of the next
    // statement; the test doesn't free it.
    ASSERT_EQ(ZRLQpsdPutSessionData(ZR_DATA_OWNER_FRONT_END, ZRMEreqmem(0, 8, 1, nullptr)), 0);
    sql("delete from t");
    EXPECT_EQ(session_->lq_rowcount, 0);
    // Success without any row becomes 100, the SQL code for no data found.
    EXPECT_EQ(sqlca_.sqlcode, 100);
    EXPECT_EQ(session_->lq_logkey_flags, 0);
    // The second response carries neither state, so flags left by the first one must be cleared
    // and not merely kept.
    EXPECT_EQ(session_->lq_flags & (ZR_SF_RETRY_REPEAT | ZR_SF_TRANSACTION), 0);
    EXPECT_EQ(session_->lq_data, nullptr);
    // Called to let the peer's script run out; the list itself is not needed.
    queries();
}

// The calls of a session hook that marks query messages.
std::vector<std::pair<int32_t, int32_t>> hook_calls;

int32_t marking_hook(int32_t operation, int32_t subcode, intptr_t, intptr_t, void *, intptr_t)
{
    // The hook is a plain function that is handed nothing of the test, so it records its calls in
    // a variable of the file. Only operation 2 gets a 1 back, and that marks the query message.
    hook_calls.emplace_back(operation, subcode);
    return operation == 2 ? 1 : 0;
}

TEST_F(StatementCycle, TheSessionHookMarksQueriesAndHearsTheStatusThatAsksForIt)
{
    open({Step::expect(GCA_QUERY), Step::send(GCA_RESPONSE, golden::response(0x1000, 1))});
    hook_calls.clear();
    ZRglbcb->lg_session_hook = marking_hook;
    sql("select 1");
    // Taken out before the checks, so that the end of the session doesn't call a hook of this
    // test.
    ZRglbcb->lg_session_hook = nullptr;
    EXPECT_EQ(sqlca_.sqlcode, -33000);
    EXPECT_EQ(sqlca_.sqlerrd[0], 0x9700D3);
    const std::vector<std::pair<int32_t, int32_t>> heard = {{2, 2}, {4, 0}};
    // The hook may be called for other things too, so the two expected calls are searched for and
    // the whole list is not compared.
    for (const auto &call : heard)
        EXPECT_NE(std::find(hook_calls.begin(), hook_calls.end(), call), hook_calls.end())
            << call.first << "," << call.second;
    const std::vector<Message> sent = queries();
    ASSERT_EQ(sent.size(), 1u);
    // The usual 0x11 and the mark of the hook, 0x20.
    EXPECT_EQ(sent[0].modifier, 0x31);
}

// ---- Errors -----------------------------------------------------------------------

TEST_F(StatementCycle, AStatementWithoutASessionIsRefused)
{
    // No open() comes first, so there is no session to carry the statement: it fails in the run
    // time with a row count of -1.
    sql("insert into t values (1)");
    EXPECT_EQ(sqlca_.sqlcode, -37000);
    EXPECT_EQ(sqlca_.sqlerrd[0], 0x97002E);
    EXPECT_EQ(ZRlbqcb->lq_rowcount, -1);
}

TEST_F(StatementCycle, ValuesThatCannotGoFailTheStatementBeforeAnythingIsSent)
{
    const int32_t word = 3;
    const char unterminated[] = {'a', 'b', 'c', 'd'};
    // The statements are lambdas without captures, as only those convert to a plain function
    // pointer. What they need of the test's variables comes in as the two arguments.
    const struct Case {
        const char *name;
        bool dbmserror;
        void (*statement)(const int32_t *, const char *);
        int32_t sqlcode;
        int32_t sqlerrd0;
    } cases[] = {
        {"a null address without an indicator", false,
         [](const int32_t *, const char *) { ZRputdomio(nullptr, 1, ZR_HT_INTEGER, 4, nullptr); },
         -31000, 0x970010},
        {"a descriptor without its address, even a NULL one", false,
         [](const int32_t *, const char *) {
             static short null = -1;
             ZRputdomio(&null, 1, ZR_HT_DBV, 0, nullptr);
         },
         -31000, 0x970010},
        {"a null address with dbmserror", true,
         [](const int32_t *, const char *) { ZRputdomio(nullptr, 1, ZR_HT_INTEGER, 4, nullptr); },
         -0x970010, 31000},
        {"an integer of length 3", false,
         [](const int32_t *w, const char *) { ZRputdomio(nullptr, 1, ZR_HT_INTEGER, 3, w); },
         -40215, 0x970014},
        {"a C long too large for the integer it goes as", false,
         [](const int32_t *, const char *) {
             // 2 to the power of 40 is far beyond the largest four-byte integer, 2147483647, and
             // integers go with at most four bytes.
             static const long big = 1L << 40;
             ZRputdomio(nullptr, 1, ZR_HT_INTEGER, sizeof big, &big);
         },
         -40220, 0x970015},
        {"a descriptor by value", false,
         [](const int32_t *, const char *) {
             ZRputdomio(nullptr, 0, ZR_HT_DBV, 8, reinterpret_cast<const void *>(intptr_t{1}));
         },
         -40215, 0x970014},
        {"a date by value", false,
         [](const int32_t *, const char *) {
             ZRputdomio(nullptr, 0, ZR_HT_DATE, 8, reinterpret_cast<const void *>(intptr_t{1}));
         },
         -40215, 0x970014},
        {"a C string without its NUL", false,
         [](const int32_t *, const char *text) {
             // Code 7 makes the run time insist on a NUL in C strings. The length -4 bounds the
             // search to four characters, and none of them is a NUL.
             ZRsqMods(7);
             ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, -4, text);
         },
         -40200, 0x9700EC},
    };
    // Only the statement after them reaches the server.
    open(answered());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new area for each case, so that the codes of the case before can't satisfy the checks.
        sqlca_ = fresh_sqlca();
        // In this mode the two numbers change places: sqlcode gets the negated local number and
        // sqlerrd[0] the generic 31000.
        session_->lq_error.err_mode = c.dbmserror ? ZR_EM_DBMSERROR : 0;
        ZRsqInit(&sqlca_);
        ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "insert into t values (");
        c.statement(&word, unterminated);
        // Text after the failure is still handed in, as a program would do; the run time drops it
        // with the rest of the statement.
        ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, ")");
        ZRsyncup(nullptr, 0);
        // Undoes the code 7 of the last case. The flag belongs to the session and would otherwise
        // hold for the later statements too.
        ZRsqMods(8);
        EXPECT_EQ(sqlca_.sqlcode, c.sqlcode);
        EXPECT_EQ(sqlca_.sqlerrd[0], c.sqlerrd0);
        EXPECT_EQ(session_->lq_rowcount, -1);
    }
    session_->lq_error.err_mode = 0;
    // The one query the peer waits for. It shows that the session is still usable and that none of
    // the failed statements left text behind.
    sql("select 1");
    EXPECT_EQ(sqlca_.sqlcode, 0);
    const std::vector<Message> sent = queries();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].text, "select 1");
}

TEST_F(StatementCycle, InDralTheLocalNumberComesFirst)
{
    open({});
    // No ZRsqInit precedes this statement, so its errors go the way of DRAL, to the error function
    // set here.
    ZRseterr(ZRno_err);
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "append t (a = ");
    ZRputdomio(nullptr, 1, ZR_HT_INTEGER, 4, nullptr);
    ZRsyncup(nullptr, 0);
    // The local number comes first and the generic one second, the reverse of what SQL mode
    // reports by default.
    EXPECT_EQ(session_->lq_error.err_number, 0x970010);
    EXPECT_EQ(session_->lq_error.err_other, 31000);
    EXPECT_EQ(session_->lq_rowcount, -1);
    EXPECT_TRUE(queries().empty());
}

TEST_F(StatementCycle, AFailedStatementPartlySentIsEndedSoThatTheServerRefusesIt)
{
    open(answered());
    // Long enough that part of the statement has left before the bad value turns up. What was sent
    // can't be taken back, so the message has to be brought to an end.
    const std::string long_text(3000, 'v');
    const int32_t word = 1;
    ZRsqInit(&sqlca_);
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "insert into t values ('");
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, long_text.c_str());
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "', ");
    ZRputdomio(nullptr, 1, ZR_HT_INTEGER, 3, &word);
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, ")");
    ZRsyncup(nullptr, 0);
    EXPECT_EQ(sqlca_.sqlcode, -40215);
    const std::vector<Message> sent = queries();
    ASSERT_EQ(sent.size(), 1u);
    // The run time closes the message with a text that no server can parse. The ")" written after
    // the failure is missing, and no value goes along.
    EXPECT_EQ(sent[0].text, "insert into t values ('" + long_text + "',  PARAM ERROR!");
    EXPECT_TRUE(sent[0].values.empty());
}

TEST_F(StatementCycle, AStatementInsideARetrieveLoopIsRefusedAndTheLoopGoesOn)
{
    open({});
    // The loop is only pretended: the flag and the row count are set by hand, and the peer sends
    // no rows.
    session_->lq_flags |= ZR_SF_LOOP;
    session_->lq_rowcount = 4;
    sql("select 1");
    EXPECT_EQ(sqlca_.sqlcode, -31000);
    EXPECT_EQ(sqlca_.sqlerrd[0], 0x97002B);
    EXPECT_NE(session_->lq_flags & ZR_SF_LOOP, 0);
    EXPECT_EQ(session_->lq_loop_state & 1, 1);
    // Other refused statements set the count to -1. Here it must stay, since it belongs to the
    // loop that goes on.
    EXPECT_EQ(session_->lq_rowcount, 4);
    EXPECT_TRUE(queries().empty());
}

// ---- The session callback ------------------------------------------------------------

TEST_F(StatementCycle, ServerErrorsReachTheErrorRecord)
{
    open({Step::expect(GCA_QUERY),
          Step::send(GCA_ERROR, golden::errors({{ss_encode("42500"), 0, 2753, {"no table t"}}})),
          Step::send(GCA_RESPONSE, golden::response(GCA_RS_NO_TRANSACTION, -1)),
          Step::expect(GCA_QUERY),
          Step::send(GCA_ERROR, golden::errors({{ss_encode("42000"), 0, 12, {}}})),
          Step::send(GCA_RESPONSE, golden::response(GCA_RS_NO_TRANSACTION, -1))});
    // The SQLSTATE decides the generic code, 42500 giving -31000, while the server's own number,
    // 2753, goes to sqlerrd[0].
    sql("select a from t");
    EXPECT_EQ(sqlca_.sqlcode, -31000);
    EXPECT_EQ(sqlca_.sqlerrd[0], 2753);
    EXPECT_EQ(std::string(ZRglbcb->lg_sqlstate, 5), "42500");
    // An error without its text is not the server's as it should be.
    sqlca_ = fresh_sqlca();
    sql("select b from t");
    EXPECT_EQ(sqlca_.sqlcode, -37000);
    // The server's number 12 is not reported; a number of the run time, 0x970009, stands in its
    // place.
    EXPECT_EQ(sqlca_.sqlerrd[0], 0x970009);
    queries();
}

TEST_F(StatementCycle, AFailedServiceLeavesItsTextForTheNextReport)
{
    // A message of another type while a descriptor is awaited is a fault
    // of the protocol: its text stands in the status text.
    open({Step::expect(GCA_QUERY), Step::send(GCA_TUPLES, Bytes(4, 0)),
          Step::send(GCA_RESPONSE, golden::response(GCA_RS_NO_TRANSACTION, -1))});
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "select a from t");
    // Sending, reading and ending are called one by one here, so that the test can look at the
    // state between them.
    ZRqry_send();
    EXPECT_EQ(ZRqry_read(GCA_TDESCR), 1);
    const char *status = session_->lq_error.err_status_text;
    // ASSERT, since a std::string must not be built from a null pointer.
    ASSERT_NE(status, nullptr);
    EXPECT_NE(std::string(status).find("E_LC0020"), std::string::npos) << status;
    // The response is still to come after the failed read; ending the query takes it in.
    ZRqry_end();
    finish();
}

TEST_F(StatementCycle, ReadingUpToAMessageEndsAtItOrAtTheResponse)
{
    open({Step::expect(GCA_QUERY), Step::send(GCA_TDESCR, Bytes(16, 0)),
          Step::send(GCA_RESPONSE, golden::response(GCA_RS_NO_TRANSACTION, 2)),
          Step::expect(GCA_QUERY), Step::send(GCA_RESPONSE, golden::response(0x8, -1))});
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "select a from t");
    ZRqry_send();
    // The read stops at the descriptor and leaves the response unread. ZRqry_end reads it, and
    // only then is the row count 2.
    EXPECT_EQ(ZRqry_read(GCA_TDESCR), 0);
    ZRqry_end();
    EXPECT_EQ(session_->lq_rowcount, 2);

    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "execute q");
    ZRqry_send();
    // The response comes where a descriptor was awaited, so the statement is already over: its
    // flags are cleared, an error stands in the record, and no ZRqry_end follows.
    EXPECT_EQ(ZRqry_read(GCA_TDESCR), 1);
    EXPECT_EQ(session_->lq_qflags, 0);
    EXPECT_EQ(session_->lq_error.err_number, 0x97004B);
    EXPECT_EQ(session_->lq_rowcount, -1);
    // No message open: nothing to read.
    EXPECT_EQ(ZRqry_read(GCA_TDESCR), 1);
    EXPECT_EQ(session_->lq_qflags, ZR_QF_FAILED);
    // The refused read has set the failed flag, and no end of a statement follows that would clear
    // it.
    session_->lq_qflags = 0;
    finish();
}

TEST_F(StatementCycle, ALostLinkRefusesTheSessionsLaterStatements)
{
    // The peer takes the query and closes the link without a response.
    open({Step::expect(GCA_QUERY), Step::close()});
    sql("select 1");
    EXPECT_EQ(sqlca_.sqlcode, -37000);
    EXPECT_NE(session_->lq_flags & ZR_SF_LINK_LOST, 0);
    sqlca_ = fresh_sqlca();
    sql("select 2");
    EXPECT_EQ(sqlca_.sqlcode, -37000);
    // The second statement fails with another number, set without the server: the flag for the
    // lost link is enough to refuse it.
    EXPECT_EQ(sqlca_.sqlerrd[0], 0x97002D);
    finish();
}

TEST_F(StatementCycle, ALongValueGoesAsAnOrdinaryValueBelowLevel60)
{
    open(answered(), 50);
    const std::string long_text(3000, 'w');
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "insert into t values (");
    ZRputdomio(nullptr, 1, ZR_HT_CSTRING, 0, long_text.c_str());
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, ")");
    ZRsyncup(nullptr, 0);
    const std::vector<Message> sent = queries();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].values.size(), 1u);
    EXPECT_EQ(sent[0].values[0].type, 21);
    // The whole text in one value: 2 bytes of count and 3000 characters.
    EXPECT_EQ(sent[0].values[0].length, 3002);
}

// A session opened by CONNECT as a program makes it.
class ConnectedStatements : public connect_testing::ConnectStatement {};

TEST_F(ConnectedStatements, DbmserrorOfTheEmbeddedSettingsPutsTheLocalNumberFirst)
{
    // Set before the connect, which is when the session takes its settings over.
    environment_.set("ZR_EMBED_SET", "dbmserror");
    testpeer::Peer &p = peer();
    sql_connect("mydb");
    ASSERT_EQ(sqlca_.sqlcode, 0);
    ZRsqInit(&sqlca_);
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "insert into t values (");
    ZRputdomio(nullptr, 1, ZR_HT_INTEGER, 4, nullptr);
    ZRsyncup(nullptr, 0);
    // The same fault gives -31000 and 0x970010 in a session without the setting.
    EXPECT_EQ(sqlca_.sqlcode, -0x970010);
    EXPECT_EQ(sqlca_.sqlerrd[0], 31000);
    EXPECT_TRUE(queries(received(p)).empty());
}

// ---- Against the stand-in server ----------------------------------------------------

// The rows of table t as text, column by column ("NULL" for a null).
std::vector<std::vector<std::string>> rows_of(const std::filesystem::path &file)
{
    std::vector<std::vector<std::string>> rows;
    for (const dbserver_testing::DatabaseRow &row :
         dbserver_testing::database_rows(file, "select * from t order by rowid")) {
        std::vector<std::string> texts;
        for (const std::optional<std::string> &column : row)
            texts.push_back(column.value_or("NULL"));
        rows.push_back(texts);
    }
    return rows;
}

// Here the connection belongs to client_, and the run time only borrows it. TearDown therefore
// resets the run time with its connections detached first, then releases the client, and stops the
// server last.
class ServerStatements : public dbserver_testing::ServerTest {
protected:
    void SetUp() override
    {
        reset_run_time(Connections::detached);
        ServerTest::SetUp();
    }
    void TearDown() override
    {
        reset_run_time(Connections::detached);
        client_.release();
        reset_library();
        ServerTest::TearDown();
    }
    Client client_;
};

TEST_F(ServerStatements, ValuesOfEveryHostTypeReachTheDatabase)
{
    ConnectArguments arguments;
    arguments.flags = {"values"};
    arguments.target = "values";
    ASSERT_EQ(client_.connect(arguments), 0);
    // From here to ZRLQssSwitchSession the test builds by hand what CONNECT sets up for a program:
    // callback, session, connection, datatype block and the choice of the current session.
    client_.conn->cg_callback = ZRhdl_gca;
    int32_t id = 1;
    ASSERT_EQ(ZRLQsnSessionNew(&id), 1);
    ZR_LBQ_SESSION *session = ZRglbcb->lg_sessions;
    session->lq_cgc = client_.conn;
    // The session gets a copy of its own from the run time's allocator, not the address of the
    // client's block.
    auto *adf = static_cast<ADF_CB *>(ZRMEreqmem(0, sizeof(ADF_CB), 1, nullptr));
    ASSERT_NE(adf, nullptr);
    *adf = client_.adf;
    session->lq_adf = adf;
    ZRLQssSwitchSession(session);
    ZRSQLCA area = fresh_sqlca();

    ZRsqInit(&area);
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "create table t (a integer, b float, c varchar(20))");
    ZRsyncup(nullptr, 0);
    ASSERT_EQ(area.sqlcode, 0);

    const int8_t i1 = -5;
    const int16_t i2 = 300;
    const int32_t i4 = -70000;
    const long i8 = 123456;
    const float f4 = 0.5f;
    const double f8 = -2.25;
    const char chars[] = "fixed     ";
    // A two-byte count of 4, low byte first, then the characters. The "v" is no hex digit, so it
    // ends the escape in front of it.
    const char varchar[] = "\x04\x00vary";
    const char cstring[] = "c string";
    std::array<char, 4> nullable{'d', 'b', 'v', 0};
    // Three characters and the null mark, 0 for not null.
    const DB_DATA_VALUE dbv{nullable.data(), 4, -20, 0};
    short not_null = 0, null = -1;
    // Each call inserts one row and reports the message of the server on failure. The values are
    // added by the function passed in, between the opening text and the closing parenthesis.
    const auto insert = [&](auto add_values) {
        ZRsqInit(&area);
        ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "insert into t values (");
        add_values();
        ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, ")");
        ZRsyncup(nullptr, 0);
        EXPECT_EQ(area.sqlcode, 0) << std::string(area.sqlerrmc, area.sqlerrml);
        EXPECT_EQ(area.sqlerrd[2], 1);
    };
    const auto comma = [] { ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, ", "); };
    insert([&] {
        // The comma operator works from left to right, so each separator is written after its
        // value.
        ZRputdomio(nullptr, 1, ZR_HT_INTEGER, 1, &i1), comma();
        ZRputdomio(&not_null, 1, ZR_HT_FLOAT, 4, &f4), comma();
        ZRputdomio(nullptr, 1, ZR_HT_CHAR, 10, chars);
    });
    insert([&] {
        ZRputdomio(&not_null, 1, ZR_HT_INTEGER, 2, &i2), comma();
        ZRputdomio(nullptr, 1, ZR_HT_FLOAT, 8, &f8), comma();
        ZRputdomio(nullptr, 1, ZR_HT_VARCHAR, 0, varchar);
    });
    insert([&] {
        ZRputdomio(nullptr, 1, ZR_HT_INTEGER, 4, &i4), comma();
        // The indicator wins over the address: -2.25 is there to be read, yet the column must end
        // up NULL.
        ZRputdomio(&null, 1, ZR_HT_FLOAT, 8, &f8), comma();
        ZRputdomio(&not_null, 1, ZR_HT_CSTRING, 0, cstring);
    });
    insert([&] {
        ZRputdomio(nullptr, 1, ZR_HT_INTEGER, sizeof i8, &i8), comma();
        ZRputdomio(&null, 1, ZR_HT_FLOAT, 4, &f4), comma();
        ZRputdomio(nullptr, 1, ZR_HT_DBV, 0, &dbv);
    });
    insert([&] {
        ZRputdomio(&null, 1, ZR_HT_INTEGER, 4, &i4), comma();
        ZRputdomio(nullptr, 1, ZR_HT_FLOAT, 4, &f4), comma();
        ZRputdomio(&null, 1, ZR_HT_CSTRING, 0, cstring);
    });
    // The commit has to come before the file is read, and its response must say that no
    // transaction is left open.
    EXPECT_EQ(run_statement(client_.conn, nullptr, GCA_COMMIT).gca_rqstatus & GCA_RS_NO_TRANSACTION,
              GCA_RS_NO_TRANSACTION);
    // The session lets go of the connection before the client releases it; otherwise it would keep
    // a pointer to a released connection until TearDown.
    session->lq_cgc = nullptr;

    // One row for each insert, in order. The char of 10 arrives as "fixed" without its blanks, and
    // the eight-byte 123456 as an ordinary integer.
    const std::vector<std::vector<std::string>> expected = {
        {"-5", "0.5", "fixed"},  {"300", "-2.25", "vary"},  {"-70000", "NULL", "c string"},
        {"123456", "NULL", "dbv"}, {"NULL", "0.5", "NULL"},
    };
    client_.release();
    EXPECT_EQ(rows_of(server().database_file("values")), expected);
}

}  // namespace
