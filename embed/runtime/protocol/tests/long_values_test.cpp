// Long values through the calls generated code makes: against the stand-in
// server a long column fetched into a short variable (cut, the indicator
// telling the full length), a long host string sent as a long value, a
// long byte value through a cursor, and data handlers with GET DATA and
// PUT DATA; against a scripted peer the segment stream as it arrives (any
// segment size, cut values, the null byte of nullable columns only) and as
// it is sent (segments of at most 2000 bytes), and the faults of handlers.
#include <server_fixture.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../tests/message_texts.h"
#include "embed_errors.h"
#include "embed_items.h"
#include "embed_statements.h"
#include "eqdefcc.h"
#include "peer_session_fixture.h"
#include "server_program_fixture.h"

namespace {

// These four numbers are what the tests expect in sqlerrd[0] after a fault.
constexpr int32_t kValueShort = 0x970040;
constexpr int32_t kNotReading = 0x9700E2;
constexpr int32_t kReadNotEnded = 0x9700E4;
constexpr int32_t kWriteNotEnded = 0x9700E7;

// Repeats the letters a to j, so lost or doubled bytes shift the text and show up in a comparison.
// A shift by a multiple of ten shows only in the length.
std::string pattern(std::size_t size)
{
    std::string text(size, ' ');
    for (std::size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>('a' + i % 10);
    return text;
}

// The state one handler run sees, through its user data.
struct HandlerRun {
    // One structure serves both directions. The read handler fills segments, ends, text,
    // column_name and inquired_type; the write handler takes text, pieces, end and column_type as
    // its orders, and the lengths in pieces must not add up to more than text holds.
    std::vector<int> segments;
    std::vector<int> ends;
    int stop_after = -1;        // return after this many GET DATA calls
    std::string text;           // read, or to write
    std::vector<int> pieces;    // PUT DATA segment lengths
    bool end = true;            // the last PUT DATA ends the value
    int column_type = 0;        // SET columntype first when nonzero
    std::string column_name;    // INQUIRE columnname as the handler sees it
    int inquired_type = 0;      // and INQUIRE columntype
};

// Asks for the column's name and type before the first GET DATA, then collects the value until the
// end is reported or stop_after calls have been made.
int read_handler(HandlerRun *run)
{
    char name[33] = "";
    ZRLQisInqSqlio(nullptr, 1, ZR_HT_CSTRING, 32, name, ZR_ITEM_COLUMNNAME);
    ZRLQisInqSqlio(nullptr, 1, ZR_HT_INTEGER, 4, &run->inquired_type, ZR_ITEM_COLUMNTYPE);
    run->column_name = name;
    // One byte more than the 1500 asked for, for the terminator of the C string.
    char segment[1501];
    for (int calls = 0; run->stop_after < 0 || calls < run->stop_after; ++calls) {
        // Both start at -1 so that a call that sets neither is visible in the record. As any
        // nonzero end stops the loop, such a call also cannot keep it running.
        int length = -1;
        int end = -1;
        ZRLQlgd_LoGetData(3, ZR_HT_CSTRING, 1501, segment, 1500, &length, &end);
        run->segments.push_back(length);
        run->ends.push_back(end);
        // A negative length would turn into a huge size in the conversion, so it counts as nothing
        // read.
        run->text.append(segment, static_cast<std::size_t>(std::max(length, 0)));
        if (end != 0)
            break;
    }
    return 0;
}

// Sends text in consecutive pieces. For 5000 characters and pieces of 4500 and 500 the calls start
// at offsets 0 and 4500, and only the second carries the end mark. With end false no call carries
// it, which leaves the value open on purpose.
int write_handler(HandlerRun *run)
{
    if (run->column_type != 0)
        ZRLQssSetSqlio(ZR_ITEM_COLUMNTYPE, nullptr, 1, ZR_HT_INTEGER, 4, &run->column_type);
    std::size_t at = 0;
    for (std::size_t i = 0; i < run->pieces.size(); ++i) {
        const bool last = i + 1 == run->pieces.size();
        ZRLQlpd_LoPutData(3, ZR_HT_CSTRING, run->pieces[i], run->text.data() + at, run->pieces[i],
                          last && run->end ? 1 : 0);
        at += static_cast<std::size_t>(run->pieces[i]);
    }
    return 0;
}

// Turns a handler with typed user data into the general routine type that the data handler call
// takes.
ZR_HANDLER_ROUTINE handler(int (*routine)(HandlerRun *))
{
    return ZRhandler_routine(routine);
}

class LongServer : public ServerProgram {
protected:
    void SetUp() override
    {
        ServerProgram::SetUp();
        ZRLQsidSessID(1);
        // A failed connect ends the setup here, since the table cannot be created without a
        // session.
        ASSERT_NO_FATAL_FAILURE(connect("db"));
        // Only id is declared not null. The nullable body is what lets a test store a NULL and see
        // a negative column type.
        sql("create table docs (id integer not null, body long varchar, data long byte)");
        ASSERT_EQ(sqlca_.sqlcode, 0) << message_text();
    }
    // INSERT of id and a body given as a C string (a long value when long).
    void insert(int id, const std::string &body)
    {
        // The statement goes out in the order of these calls: text, value, text, value, text, and
        // the last call completes it. The calls must keep the order of the SQL.
        ZRsqInit(&sqlca_);
        ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "insert into docs (id, body) values (");
        ZRputdomio(nullptr, 1, ZR_HT_INTEGER, 4, &id);
        ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, ",");
        // A length of 0 leaves the size to the terminator, so a body containing a zero byte would
        // end there.
        ZRputdomio(nullptr, 1, ZR_HT_CSTRING, 0, body.c_str());
        ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, ")");
        ZRsyncup(nullptr, 0);
    }
    // INSERT of id and a body written by the write handler.
    void insert_through(int id, short indicator, HandlerRun &writer)
    {
        ZRsqInit(&sqlca_);
        ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "insert into docs (id, body) values (");
        ZRputdomio(nullptr, 1, ZR_HT_INTEGER, 4, &id);
        ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, ",");
        // The handler call stands where the value would, between the comma and the closing
        // parenthesis. The 2 goes with a handler that writes, as the 1 in the select tests goes
        // with one that reads.
        ZRLQldh_LoDataHandler(2, &indicator, handler(write_handler), &writer);
        ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, ")");
        ZRsyncup(nullptr, 0);
    }
    // The first column of the rows of `text` into a char(100) variable.
    std::string select_short(const char *text, short &indicator)
    {
        char value[101] = "";
        ZRsqInit(&sqlca_);
        ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, text);
        ZRretinit(nullptr, 0);
        // Each row overwrites the variable, so the last row's value is returned, or the empty
        // string when there is none.
        while (ZRnextget() != 0)
            ZRgetdomio(&indicator, 1, ZR_HT_CSTRING, 100, value);
        ZRflush(nullptr, 0);
        return value;
    }
    int32_t integer(const char *text)
    {
        // Stays -1 when no row arrives, which the lengths and counts expected by the tests cannot
        // match.
        int32_t value = -1;
        ZRsqInit(&sqlca_);
        ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, text);
        ZRretinit(nullptr, 0);
        while (ZRnextget() != 0)
            ZRgetdomio(nullptr, 1, ZR_HT_INTEGER, 4, &value);
        ZRflush(nullptr, 0);
        return value;
    }
};

TEST_F(LongServer, ALongColumnIsCutToTheVariableAndTheIndicatorTellsItsLength)
{
    struct Case {
        std::size_t size;
        short indicator;
    };
    // The indicator is a short: 5000 fits and is reported, but 40000 is past its largest value
    // 32767, and 0 is expected instead.
    for (const Case c : {Case{5000, 5000}, Case{40000, 0}}) {
        SCOPED_TRACE(c.size);
        // Leaves a single row for each case, as the helpers below return only the last one.
        sql("delete from docs");
        insert(1, pattern(c.size));
        ASSERT_EQ(sqlca_.sqlcode, 0) << message_text();
        // Confirms that the whole value is stored, so that the cut seen next comes from the fetch
        // and not from the insert.
        EXPECT_EQ(integer("select length(body) from docs"), static_cast<int32_t>(c.size));
        // Starts at a value that neither case expects, so an indicator left unset fails the check.
        short indicator = 1;
        const std::string value = select_short("select body from docs", indicator);
        EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();
        EXPECT_EQ(value, pattern(100));
        EXPECT_EQ(indicator, c.indicator);
        // The warning is the only sign of the cut in the second case, where the indicator is 0 as
        // for a complete value.
        EXPECT_EQ(sqlca_.sqlwarn.sqlwarn1, 'W');
    }
}

TEST_F(LongServer, ALongByteValueRoundTripsThroughACursor)
{
    std::string bytes(3000, '\0');
    // Since 7 and 256 have no common factor, every byte value occurs in each run of 256, zeros
    // included. Code that stopped at a zero byte would lose nearly everything.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 % 256);
    int id = 1;
    ZRsqInit(&sqlca_);
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "insert into docs (id, data) values (");
    ZRputdomio(nullptr, 1, ZR_HT_INTEGER, 4, &id);
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, ",");
    // The length is passed explicitly because the data starts with a zero byte.
    ZRputdomio(nullptr, 1, ZR_HT_BYTE, static_cast<int>(bytes.size()), bytes.data());
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, ")");
    ZRsyncup(nullptr, 0);
    ASSERT_EQ(sqlca_.sqlcode, 0) << message_text();

    ZRsqInit(&sqlca_);
    // The name and the two numbers together name the cursor, and each later call on it repeats the
    // same three.
    ZRcsOpen("c1", 1, 2);
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "select id, data from docs");
    ZRcsRdO(1, nullptr);
    ZRcsRdO(3, nullptr);
    ZRcsQuery("c1", 1, 2);
    ASSERT_EQ(sqlca_.sqlcode, 0) << message_text();
    ZRsqInit(&sqlca_);
    ASSERT_EQ(ZRcsRetrieve("c1", 1, 2), 1);
    int32_t read_id = 0;
    // Exactly as long as the stored value, so nothing is cut. The filler differs from the expected
    // bytes, which exposes a part that was not written.
    std::string read(3000, 'x');
    short indicator = 1;
    // The columns are read in the order of the select list, and the row is closed only after the
    // last of them.
    ZRcsGetio(nullptr, 1, ZR_HT_INTEGER, 4, &read_id);
    ZRcsGetio(&indicator, 1, ZR_HT_BYTE, static_cast<int>(read.size()), read.data());
    ZRcsERetrieve();
    EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();
    EXPECT_EQ(read_id, 1);
    // Zero means neither NULL nor cut.
    EXPECT_EQ(indicator, 0);
    EXPECT_TRUE(read == bytes);
    ZRsqInit(&sqlca_);
    ZRcsClose("c1", 1, 2);
}

TEST_F(LongServer, DataHandlersReadAndWriteSegmentBySegment)
{
    HandlerRun writer;
    writer.text = pattern(5000);
    // The pieces written differ from the 1500 bytes asked for when reading, so the read sizes
    // cannot simply echo the written ones: 5000 comes back as three times 1500 and a rest of 500.
    writer.pieces = {4500, 500};
    insert_through(2, 0, writer);
    ASSERT_EQ(sqlca_.sqlcode, 0) << message_text();
    EXPECT_EQ(integer("select length(body) from docs where id = 2"), 5000);

    HandlerRun reader;
    short indicator = 1;
    ZRsqInit(&sqlca_);
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "select body from docs where id = 2");
    ZRretinit(nullptr, 0);
    while (ZRnextget() != 0)
        ZRLQldh_LoDataHandler(1, &indicator, handler(read_handler), &reader);
    ZRflush(nullptr, 0);
    EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();
    EXPECT_EQ(indicator, 0);
    EXPECT_EQ(reader.segments, (std::vector<int>{1500, 1500, 1500, 500}));
    EXPECT_EQ(reader.ends, (std::vector<int>{0, 0, 0, 1}));
    EXPECT_EQ(reader.column_name, "body");
    // The type is negative because the column is nullable. A column declared not null would give
    // the positive number.
    EXPECT_EQ(reader.inquired_type, -DB_LVCH_TYPE);
    EXPECT_TRUE(reader.text == writer.text);

    // A NULL through a write handler goes as an ordinary NULL.
    insert_through(3, -1, writer);
    ASSERT_EQ(sqlca_.sqlcode, 0) << message_text();
    EXPECT_EQ(integer("select count(*) from docs where id = 3 and body is null"), 1);
}

// ---- Against a scripted peer ---------------------------------------------

using namespace peer_session;

constexpr int32_t kLongVarchar = DB_LVCH_TYPE;
// The length given for a long column in the row description. A nullable one is described with one
// more, for its null byte.
constexpr int32_t kCoupon = 32;

// A long value as rows carry it: the header, the segments, the end, and
// the null byte when given.
Golden &long_value(Golden &g, const std::vector<std::string> &segments, int null_byte = -1)
{
    // For the single segment "abc" this gives the words 3, 0, 0, then the word 1, a two-byte 3 and
    // the letters, then the word 0. An empty list gives the header followed directly by the end.
    g.i4(3).i4(0).i4(0);
    for (const std::string &segment : segments)
        g.i4(1).i2(static_cast<int64_t>(segment.size())).text(segment);
    g.i4(0);
    // The default of -1 leaves the null byte out, as a column that is not nullable requires. The
    // reader has no mark for it in the stream and must know from the description.
    if (null_byte >= 0)
        g.append(Bytes{static_cast<std::uint8_t>(null_byte)});
    return g;
}

class LongPeer : public PeerSession {
protected:
    // A SELECT of the columns and rows; the first column read into
    // `target` (length 0: of unknown size), an integer second column when
    // the description has one.
    void fetch(const std::vector<Column> &columns, const Bytes &rows, char *target, int length,
               short &indicator, int32_t *second = nullptr)
    {
        open(selected(columns, rows, 1));
        // Each fetch opens its own session, so the setting has to be made again every time.
        session_->lq_dml = ZR_DML_SQL;
        select("select body from t");
        while (ZRnextget() != 0) {
            // The row is a stream, so the long value has to be read before the integer that lies
            // behind it.
            ZRgetdomio(&indicator, 1, ZR_HT_CSTRING, length, target);
            if (second != nullptr)
                ZRgetdomio(nullptr, 1, ZR_HT_INTEGER, 4, second);
        }
        ZRflush(nullptr, 0);
    }
};

TEST_F(LongPeer, SegmentsOfAnySizeAreReadWhole)
{
    const std::string big = pattern(30000);
    Golden rows;
    long_value(rows, {"a", "b", big, "c"});
    // The segments add up to 30003 characters, and one byte is left for the terminator. As the
    // fetch is given length 0, nothing but this buffer's size makes room for the value.
    std::string read(30004, '\0');
    short indicator = 1;
    fetch({{kCoupon, kLongVarchar, "body"}}, rows.bytes(), read.data(), 0, indicator);
    EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();
    EXPECT_EQ(indicator, 0);
    // Compared inside EXPECT_TRUE so that a failure prints the length reached and not 30000
    // characters.
    EXPECT_TRUE(std::string(read.c_str()) == "ab" + big + "c") << std::strlen(read.c_str());
}

TEST_F(LongPeer, TheNullByteFollowsOnlyANullableColumn)
{
    Golden nullable;
    // A NULL has no segments: the header, the end, the null byte 1, and then the integer 7. If the
    // null byte were not consumed, the integer would be read one byte too early and would not be
    // 7.
    long_value(nullable, {}, 1).i4(7);
    char read[20] = "x";
    short indicator = 0;
    int32_t second = 0;
    fetch({{kCoupon + 1, -kLongVarchar, "body"}, {4, DB_INT_TYPE, "n"}}, nullable.bytes(), read, 19,
          indicator, &second);
    EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();
    EXPECT_EQ(indicator, -1);
    EXPECT_EQ(second, 7);

    Golden plain;
    // The opposite case: no null byte is sent, so a reader that expected one would swallow the
    // first byte of the 8.
    long_value(plain, {"abc"}).i4(8);
    fetch({{kCoupon, kLongVarchar, "body"}, {4, DB_INT_TYPE, "n"}}, plain.bytes(), read, 19, indicator,
          &second);
    EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();
    EXPECT_EQ(std::string(read), "abc");
    EXPECT_EQ(second, 8);
}

TEST_F(LongPeer, ACutValueEndsTheStatement)
{
    struct Case {
        const char *name;
        Bytes rows;
    };
    // Each stream breaks at a different point: a length of -5, rows that stop where the next
    // indicator is due, a segment that promises ten bytes and has three, and an indicator of 9
    // where only 1 and 0 have a meaning.
    const std::vector<Case> cases = {
        {"negative segment length", Golden().i4(3).i4(0).i4(0).i4(1).i2(-5).text("abc").i4(0).bytes()},
        {"no end marker", Golden().i4(3).i4(0).i4(0).i4(1).i2(3).text("abc").bytes()},
        {"cut by the end of the rows", Golden().i4(3).i4(0).i4(0).i4(1).i2(10).text("abc").bytes()},
        {"bad segment indicator", Golden().i4(3).i4(0).i4(0).i4(9).bytes()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        char read[20] = "";
        short indicator = 0;
        // Opens a new session for each case, so one broken stream cannot disturb the next.
        fetch({{kCoupon, kLongVarchar, "body"}}, c.rows, read, 19, indicator);
        EXPECT_EQ(sqlca_.sqlcode, -37000);
        EXPECT_EQ(sqlca_.sqlerrd[0], kValueShort);
    }
}

TEST_F(LongPeer, PutDataSendsSegmentsOfAtMost2000Bytes)
{
    open({Step::expect(GCA_QUERY), Step::send(GCA_RESPONSE, golden::response(0, 1))});
    session_->lq_dml = ZR_DML_SQL;
    HandlerRun writer;
    writer.text = pattern(4500);
    // A single PUT DATA larger than a segment, so the splitting checked below is the run time's
    // work and not the handler's.
    writer.pieces = {4500};
    writer.column_type = DB_LBYTE_TYPE;   // the handler chooses long byte
    short indicator = 0;
    ZRsqInit(&sqlca_);
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "insert into t values (");
    ZRLQldh_LoDataHandler(2, &indicator, handler(write_handler), &writer);
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, ")");
    ZRsyncup(nullptr, 0);
    EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();
    const std::vector<testpeer::Message> queries = received(GCA_QUERY);
    ASSERT_EQ(queries.size(), 1u);
    // After the long value's head {25, 0, 12} and its header come the
    // segments.
    const Bytes &data = queries[0].data;
    const Bytes head = Golden().i4(DB_LBYTE_TYPE).i4(0).i4(12).i4(3).i4(0).i4(0).bytes();
    // The value follows the query's text, so its place is found by its head rather than by a fixed
    // offset.
    const auto found = std::search(data.begin(), data.end(), head.begin(), head.end());
    ASSERT_NE(found, data.end());
    std::size_t at = static_cast<std::size_t>(found - data.begin()) + head.size();
    std::vector<int> segments;
    while (at + 4 <= data.size() && word_at(data, at) == 1) {
        // The length is two bytes with the low one first: 0xD0 and 0x07 give 208 + 7 * 256 = 2000.
        const int length = data[at + 4] | data[at + 5] << 8;
        segments.push_back(length);
        // Steps over the four-byte indicator, the two-byte length and the data to the next
        // indicator.
        at += 6 + static_cast<std::size_t>(length);
    }
    EXPECT_EQ(segments, (std::vector<int>{2000, 2000, 500}));
    ASSERT_LE(at + 4, data.size());
    // The loop must have stopped at the end marker, not at some other word or at the end of the
    // message.
    EXPECT_EQ(word_at(data, at), 0);
}

TEST_F(LongPeer, HandlersThatStopEarlyAndDataStatementsOutsideThemFail)
{
    // GET DATA outside a data handler.
    open({});
    session_->lq_dml = ZR_DML_SQL;
    ZRsqInit(&sqlca_);
    char segment[10];
    int length = -1;
    int end = -1;
    ZRLQlgd_LoGetData(3, ZR_HT_CSTRING, 10, segment, 9, &length, &end);
    ZRsqFlush(nullptr, 0);
    EXPECT_EQ(sqlca_.sqlerrd[0], kNotReading);
    EXPECT_NE(message_text().find("GET DATA"), std::string::npos) << message_text();
    // The end is reported even though the call failed, so a program that loops until the end does
    // not loop for ever.
    EXPECT_EQ(end, 1);

    // A read handler that returns after the first segment.
    Golden rows;
    long_value(rows, {pattern(2000), pattern(2000)});
    open(selected({{kCoupon, kLongVarchar, "body"}}, rows.bytes(), 1));
    session_->lq_dml = ZR_DML_SQL;
    HandlerRun reader;
    // One call reads 1500 of the 4000 characters, so the handler returns with most of the value
    // still unread.
    reader.stop_after = 1;
    short indicator = 0;
    select("select body from t");
    while (ZRnextget() != 0)
        ZRLQldh_LoDataHandler(1, &indicator, handler(read_handler), &reader);
    ZRflush(nullptr, 0);
    EXPECT_EQ(sqlca_.sqlerrd[0], kReadNotEnded);

    // A write handler that returns before the end interrupts the statement.
    open({Step::expect(GCA_ATTENTION), Step::send(GCA_IACK, Golden().i4(0).bytes())});
    session_->lq_dml = ZR_DML_SQL;
    HandlerRun writer;
    writer.text = pattern(100);
    writer.pieces = {100};
    // All 100 characters are written but none of the calls marks the end, so the value stays open
    // when the handler returns.
    writer.end = false;
    ZRsqInit(&sqlca_);
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "insert into t values (");
    ZRLQldh_LoDataHandler(2, &indicator, handler(write_handler), &writer);
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, ")");
    ZRsyncup(nullptr, 0);
    EXPECT_EQ(sqlca_.sqlerrd[0], kWriteNotEnded) << sqlca_.sqlcode << " " << message_text();
}

TEST(LongValueMessages, EveryNumberHasItsTextInEachLanguage)
{
    constexpr MessageText messages[] = {
        {E_LQ00E0_NO_HANDLER, 0},        {E_LQ00E1_NOT_LONG_COLUMN, 0}, {E_LQ00E2_NOT_READING, 1},
        {E_LQ00E3_NO_LENGTH, 0},         {E_LQ00E4_READ_NOT_ENDED, 0},  {E_LQ00E6_NO_SEGMENT_LENGTH, 0},
        {E_LQ00E7_WRITE_NOT_ENDED, 0},   {E_LQ00E9_BAD_SEGMENT_LENGTH, 1},
        {0xB80041, 3}, {0xB80042, 3}, {0xB80043, 4}, {0xB80045, 2}, {0xB80046, 2}, {0xB80047, 3},
    };
    expect_message_texts(messages);
    std::vector<MessageText> texts;
    // The limits are both included, which makes 26 consecutive numbers.
    for (int32_t number = 0xB80051; number <= 0xB8006A; ++number)
        texts.push_back({number, 0});
    expect_message_texts(texts);
}

}  // namespace
