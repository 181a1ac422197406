// The message writer against a recording peer: query text gathered in the
// text area and sent as query-text values, values described or plain by the
// message, query ids in both forms, the parts that never straddle a buffer,
// a whole part longer than the data area, failed sends, the query-trace
// hook, and the bytes of the COPY steps that write. Expected bytes are
// spelled out from the message layouts.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "protocol_fixture.h"

namespace {

using golden::make_id;
using testpeer::Bytes;
using testpeer::Golden;
using testpeer::Step;

// The unsigned form suits the scripted steps and the frame headers these are compared with;
// ZRcgc_init_msg takes the type as int32_t, which is why one test below casts back.
constexpr uint32_t kQuery = GCA_QUERY;
constexpr uint32_t kAssoc = GCA_MD_ASSOC;

// The letters cycle with a period of 26, so a piece that is dropped, repeated or sent from the
// wrong offset shows up as different bytes and not only as a different length.
std::string chars(std::size_t n)
{
    std::string text;
    for (std::size_t i = 0; i < n; ++i)
        text += static_cast<char>('a' + i % 26);
    return text;
}

// The value points into the caller's string and copies nothing, so the string must outlive every
// put that uses the value. That is why the tests keep their texts in named variables instead of
// passing temporaries.
DB_DATA_VALUE text_value(const std::string &text)
{
    return {const_cast<char *>(text.data()), static_cast<int32_t>(text.size()), GCA_QTXT_TYPE, 0};
}

// A query id inside a query is three values: two integers and a char value of 64 bytes, each with
// its own type, precision and length. The name is padded with blanks to GCA_NAME_SIZE and must not
// be longer than that, since the subtraction is unsigned and would wrap.
Golden &id_values(Golden &g, int32_t a, int32_t b, const char *name)
{
    return g.i4(30).i4(0).i4(4).i4(a).i4(30).i4(0).i4(4).i4(b).i4(20).i4(0).i4(64).text(name).text(
        std::string(GCA_NAME_SIZE - std::strlen(name), ' '));
}

// One query-text value: type 51, precision 0, the byte length, then the bytes. The helper adds no
// NUL, so the caller appends one to the last piece of a message and the length counts it.
Golden &text_piece(Golden &g, const std::string &text)
{
    return g.i4(51).i4(0).i4(static_cast<int64_t>(text.size())).text(text);
}

// Selecting by type leaves out frames of other messages, such as the peer info that opens the
// connection, so a test can list just the frames of the message it sent.
std::vector<uint32_t> frame_sizes(const testpeer::Record &record, uint32_t type)
{
    std::vector<uint32_t> sizes;
    for (const testpeer::Frame &frame : record.frames)
        if (frame.header.type == type)
            sizes.push_back(frame.header.length);
    return sizes;
}

std::vector<uint32_t> frame_flags(const testpeer::Record &record, uint32_t type)
{
    std::vector<uint32_t> flags;
    for (const testpeer::Frame &frame : record.frames)
        if (frame.header.type == type)
            flags.push_back(frame.header.flags);
    return flags;
}

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class MessageWriter : public Protocol {};

TEST_F(MessageWriter, TextLeavesWhenTheAreaFillsAndAtTheEnd)
{
    // Text length and the lengths of the query-text values it goes as (the
    // last with its NUL).
    const std::vector<std::pair<std::size_t, std::vector<std::size_t>>> cases = {
        {1023, {1024}},       {1024, {1023, 2}},         {0, {1}},
        {2046, {1023, 1024}}, {3000, {1023, 1023, 955}},
    };
    testpeer::Script script;
    // The script needs one expected message for each case, because each case is sent as a query of
    // its own on the same connection.
    for (std::size_t i = 0; i < cases.size(); ++i)
        script.push_back(Step::expect(kQuery));
    connect(script);
    for (const auto &[length, pieces] : cases) {
        const std::string text = chars(length);
        // The third and fourth arguments come out as the first two integers of the query body,
        // here 2 and 0x11, ahead of any value.
        ZRcgc_init_msg(conn_, GCA_QUERY, 2, 0x11);
        // The text in two calls: a piece boundary is not a call boundary.
        const std::string first = text.substr(0, length / 3), rest = text.substr(length / 3);
        // For length 1024 the calls bring 341 and 683 characters, yet the pieces are 1023 and 2
        // long. For length 0 both calls bring nothing, and the message still carries one text
        // value holding just the NUL.
        DB_DATA_VALUE a = text_value(first), b = text_value(rest);
        ZRcgc_put_msg(conn_, 0, ZR_PUT_TEXT, &a);
        ZRcgc_put_msg(conn_, 0, ZR_PUT_TEXT, &b);
        ZRcgc_end_msg(conn_);
    }
    const auto received = messages();
    ASSERT_EQ(received.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto &[length, pieces] = cases[i];
        SCOPED_TRACE(length);
        // The closing NUL belongs to the expected text, so the pieces of a case add up to its
        // length plus one: 1023 + 1023 + 955 = 3001 for 3000 characters. A text of exactly 1023
        // stays in one value of 1024, because a full area leaves only when more text follows.
        const std::string text = chars(length) + '\0';
        Golden golden;
        golden.i4(2).i4(0x11);
        std::size_t at = 0;
        for (std::size_t piece : pieces) {
            text_piece(golden, text.substr(at, piece));
            at += piece;
        }
        EXPECT_EQ(testpeer::to_hex(received[i].data), testpeer::to_hex(golden.bytes()));
    }
    EXPECT_TRUE(raised().empty());
}

TEST_F(MessageWriter, ValuesGoAheadOfTheTextThatMarksThem)
{
    // Text waits in the text area while a value goes straight to the send buffer, so the two
    // orders differ. The first message shows a value overtaking the text that was put before it,
    // the second a text that had to leave first.
    connect({Step::expect(kQuery), Step::expect(kQuery)});
    int32_t five = 5;
    DB_DATA_VALUE number{&five, 4, DB_INT_TYPE, 0};
    const std::string open = "insert into t values (", close = ")";
    DB_DATA_VALUE open_text = text_value(open), close_text = text_value(close);
    ZRcgc_init_msg(conn_, GCA_QUERY, 2, 0);
    ZRcgc_put_msg(conn_, 0, ZR_PUT_TEXT, &open_text);
    // The second argument of 1 asks for a marker in the text. The value itself is sent at once,
    // and \" ~V \" joins the waiting text to show where it belongs.
    ZRcgc_put_msg(conn_, 1, ZR_PUT_VALUE, &number);
    ZRcgc_put_msg(conn_, 0, ZR_PUT_TEXT, &close_text);
    ZRcgc_end_msg(conn_);

    // A full area leaves when the marker's text comes, so the value follows it.
    const std::string full = chars(ZR_CGC_TEXT_CAPACITY);
    // The text fills the area exactly, so it is still waiting when the value is put. The four
    // characters of the marker no longer fit, which sends the full piece, then the value, and
    // leaves the marker to go with the closing NUL.
    DB_DATA_VALUE full_text = text_value(full);
    ZRcgc_init_msg(conn_, GCA_QUERY, 2, 0);
    ZRcgc_put_msg(conn_, 0, ZR_PUT_TEXT, &full_text);
    ZRcgc_put_msg(conn_, 1, ZR_PUT_VALUE, &number);
    ZRcgc_end_msg(conn_);

    const auto received = messages();
    ASSERT_EQ(received.size(), 2u);
    Golden first;
    // The integer value (type 30, precision 0, length 4, data 5) stands directly after the two
    // leading integers, although the text before it was put first.
    first.i4(2).i4(0).i4(30).i4(0).i4(4).i4(5);
    text_piece(first, std::string("insert into t values ( ~V )") + '\0');
    EXPECT_EQ(testpeer::to_hex(received[0].data), testpeer::to_hex(first.bytes()));
    Golden second;
    second.i4(2).i4(0);
    text_piece(second, full).i4(30).i4(0).i4(4).i4(5);
    text_piece(second, std::string(" ~V ") + '\0');
    EXPECT_EQ(testpeer::to_hex(received[1].data), testpeer::to_hex(second.bytes()));
}

TEST_F(MessageWriter, ValuesAreDescribedInQueriesAndPlainOtherwise)
{
    // Each case is one value sent twice, once in a query and once in a session-parameter message.
    // The two byte strings differ just for the fixed-length character and byte types, which a
    // query carries with a two-byte count in front, like their varying forms.
    struct Case {
        const char *what;
        DB_DT_ID datatype;
        int16_t prec;
        Bytes data;
        Bytes described;   // as a query message carries it
        Bytes plain;       // as a session-parameter message carries it
    };
    // Ten characters and a null indicator byte. Described, the length is 2 + 10 + 1 = 13 while the
    // count says 10, because the indicator is not counted; plain, the length is simply 11.
    const Bytes eleven = Golden().text("abcdefghij").hex("00").bytes();
    // Eight bytes that go out unchanged. The precision word packs precision and scale as 15 * 256
    // + 2 = 3842, and that same number is expected in the value's head.
    const Bytes decimal = testpeer::hex("00 00 00 00 00 12 34 5c");
    const std::vector<Case> cases = {
        {"nullable char", -DB_CHA_TYPE, 0, eleven,
         Golden().i4(-21).i4(0).i4(13).i2(10).append(eleven).bytes(),
         Golden().i4(-20).i4(0).i4(11).append(eleven).bytes()},
        {"c", DB_CHR_TYPE, 0, Golden().text("abcd").bytes(),
         Golden().i4(21).i4(0).i4(6).i2(4).text("abcd").bytes(),
         Golden().i4(20).i4(0).i4(4).text("abcd").bytes()},
        {"byte", DB_BYTE_TYPE, 0, testpeer::hex("01 02 03"),
         Golden().i4(24).i4(0).i4(5).i2(3).hex("01 02 03").bytes(),
         Golden().i4(23).i4(0).i4(3).hex("01 02 03").bytes()},
        {"text", DB_TXT_TYPE, 0, Golden().i2(4).text("abcd").bytes(),
         Golden().i4(21).i4(0).i4(6).i2(4).text("abcd").bytes(),
         Golden().i4(21).i4(0).i4(6).i2(4).text("abcd").bytes()},
        {"nullable varchar", -DB_VCH_TYPE, 0, Golden().i2(4).text("abcd").hex("00").bytes(),
         Golden().i4(-21).i4(0).i4(7).i2(4).text("abcd").hex("00").bytes(),
         Golden().i4(-21).i4(0).i4(7).i2(4).text("abcd").hex("00").bytes()},
        {"long text", DB_LTXT_TYPE, 0, Golden().i2(2).text("xy").bytes(),
         Golden().i4(41).i4(0).i4(4).i2(2).text("xy").bytes(),
         Golden().i4(41).i4(0).i4(4).i2(2).text("xy").bytes()},
        {"decimal(15,2)", DB_DEC_TYPE, 15 * 256 + 2, decimal,
         Golden().i4(10).i4(3842).i4(8).append(decimal).bytes(),
         Golden().i4(10).i4(3842).i4(8).append(decimal).bytes()},
        {"integer", DB_INT_TYPE, 0, Golden().i4(-7).bytes(),
         Golden().i4(30).i4(0).i4(4).i4(-7).bytes(), Golden().i4(30).i4(0).i4(4).i4(-7).bytes()},
        {"nullable float", -DB_FLT_TYPE, 0, testpeer::hex("00 00 00 00 00 00 f0 3f 01"),
         Golden().i4(-31).i4(0).i4(9).hex("00 00 00 00 00 00 f0 3f 01").bytes(),
         Golden().i4(-31).i4(0).i4(9).hex("00 00 00 00 00 00 f0 3f 01").bytes()},
    };
    testpeer::Script script;
    // Two steps for each case, so the query of case i arrives as message 2 * i and its plain twin
    // as message 2 * i + 1.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        script.push_back(Step::expect(kQuery));
        script.push_back(Step::expect(kAssoc));
    }
    connect(script);
    for (const Case &c : cases) {
        // A data value needs a pointer to writable bytes and the cases are const, so each case
        // works on a copy that lives until both messages have ended.
        Bytes data = c.data;
        DB_DATA_VALUE value{data.data(), static_cast<int32_t>(data.size()), c.datatype, c.prec};
        ZRcgc_init_msg(conn_, GCA_QUERY, 2, 0);
        ZRcgc_put_msg(conn_, 0, ZR_PUT_VALUE, &value);
        ZRcgc_end_msg(conn_);
        ZRcgc_init_msg(conn_, GCA_MD_ASSOC, 2, 0);
        ZRcgc_put_msg(conn_, 0, ZR_PUT_VALUE, &value);
        ZRcgc_end_msg(conn_);
    }
    const auto received = messages();
    ASSERT_EQ(received.size(), 2 * cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        Golden query;
        query.i4(2).i4(0).append(cases[i].described);
        // A query without any text still ends with a text value that holds the single NUL.
        text_piece(query, std::string(1, '\0'));
        EXPECT_EQ(testpeer::to_hex(received[2 * i].data), testpeer::to_hex(query.bytes()));
        // The session-parameter message is compared with the value alone: it has no leading pair
        // of integers and no closing text value.
        EXPECT_EQ(testpeer::to_hex(received[2 * i + 1].data), testpeer::to_hex(cases[i].plain));
    }
}

TEST_F(MessageWriter, QueryIdGoesRawOrAsMarkedValues)
{
    connect({Step::expect(GCA_FETCH), Step::expect(kQuery)});
    GCA_ID id = make_id(7, -8, "q1");
    DB_DATA_VALUE id_value{&id, GCA_ID_SIZE, 0, 0};
    ZRcgc_init_msg(conn_, GCA_FETCH, 2, 0);
    // The marker is asked for here too, but a fetch has no query text to put it in: the body is
    // just the 72 bytes of the id.
    ZRcgc_put_msg(conn_, 1, ZR_PUT_QUERY_ID, &id_value);
    ZRcgc_end_msg(conn_);
    const std::string execute = "execute ";
    DB_DATA_VALUE execute_text = text_value(execute);
    ZRcgc_init_msg(conn_, GCA_QUERY, 2, 0);
    ZRcgc_put_msg(conn_, 0, ZR_PUT_TEXT, &execute_text);
    ZRcgc_put_msg(conn_, 1, ZR_PUT_QUERY_ID, &id_value);
    ZRcgc_end_msg(conn_);
    const auto received = messages();
    ASSERT_EQ(received.size(), 2u);
    // Two integers and the name padded to 64 bytes: 2 characters and 62 blanks, 4 + 4 + 64 = 72
    // bytes in all.
    const Bytes raw = Golden().i4(7).i4(-8).text("q1").text(std::string(62, ' ')).bytes();
    EXPECT_EQ(testpeer::to_hex(received[0].data), testpeer::to_hex(raw));
    Golden query;
    query.i4(2).i4(0);
    id_values(query, 7, -8, "q1");
    // Two blanks stand before the marker, one from the end of \"execute \" and one from the start
    // of \" ~Q \". The three values of the id need just this one marker.
    text_piece(query, std::string("execute  ~Q ") + '\0');
    EXPECT_EQ(testpeer::to_hex(received[1].data), testpeer::to_hex(query.bytes()));
}

TEST_F(MessageWriter, PartsThatMustNotStraddleMoveWholeToTheNextBuffer)
{
    int32_t integer = 9;
    double real = 1.0;
    Bytes varchar = Golden().i2(4).text("abcd").bytes();
    std::string counted = "xyz";
    GCA_ID id = make_id(1, 2, "c");
    std::string twenty = chars(20);
    // A filler brings the buffer to a chosen distance from its end, then one part is put. The
    // sizes tell whether the part moved whole to the next frame, leaving the first one short, or
    // was split to fill it.
    struct Case {
        const char *what;
        uint32_t type;
        int32_t filler;               // raw bytes before the part
        int32_t kind;
        DB_DATA_VALUE value;
        std::vector<uint32_t> sizes;  // the frames the message goes as
        Bytes part;                   // the part's bytes after the filler
    };
    // For the value head, 6 bytes are left for 12, so head and integer make a second frame of 12 +
    // 4 = 16. For the varchar, the head fits and leaves 1 byte, too few for the two-byte count, so
    // the second frame has 2 + 4 = 6. Char data may split: 22 bytes less the head leave room for
    // 10 characters, and the other 10 follow.
    const std::vector<Case> cases = {
        {"value head",
         kAssoc,
         kDataArea - 6,
         ZR_PUT_VALUE,
         {&integer, 4, DB_INT_TYPE, 0},
         {kDataArea - 6, 16},
         Golden().i4(30).i4(0).i4(4).i4(9).bytes()},
        {"integer",
         kAssoc,
         kDataArea - 2,
         ZR_PUT_RAW,
         {&integer, 4, DB_INT_TYPE, 0},
         {kDataArea - 2, 4},
         Golden().i4(9).bytes()},
        {"float",
         kAssoc,
         kDataArea - 4,
         ZR_PUT_RAW,
         {&real, 8, DB_FLT_TYPE, 0},
         {kDataArea - 4, 8},
         testpeer::hex("00 00 00 00 00 00 f0 3f")},
        {"varchar count",
         kAssoc,
         kDataArea - 13,
         ZR_PUT_VALUE,
         {varchar.data(), 6, DB_VCH_TYPE, 0},
         {kDataArea - 1, 6},
         Golden().i4(21).i4(0).i4(6).append(varchar).bytes()},
        {"counted length",
         kAssoc,
         kDataArea - 3,
         ZR_PUT_COUNTED,
         {counted.data(), 3, DB_CHA_TYPE, 0},
         {kDataArea - 3, 7},
         Golden().i4(3).text("xyz").bytes()},
        {"raw query id",
         GCA_FETCH,
         kDataArea - 24,
         ZR_PUT_QUERY_ID,
         {&id, GCA_ID_SIZE, 0, 0},
         {kDataArea - 24, 72},
         Golden().i4(1).i4(2).text("c").text(std::string(63, ' ')).bytes()},
        {"char data splits",
         kAssoc,
         kDataArea - 22,
         ZR_PUT_VALUE,
         {twenty.data(), 20, DB_CHA_TYPE, 0},
         {kDataArea, 10},
         Golden().i4(20).i4(0).i4(20).text(twenty).bytes()},
    };
    testpeer::Script script;
    for (const Case &c : cases)
        script.push_back(Step::expect(c.type));
    connect(script);
    // Taken by copy because ZRcgc_put_msg wants a pointer to a value that is not const.
    for (Case c : cases) {
        const std::string filler(static_cast<std::size_t>(c.filler), '.');
        // Put raw, the filler adds no head, so the send position afterwards is exactly its length.
        DB_DATA_VALUE fill{const_cast<char *>(filler.data()), c.filler, DB_CHA_TYPE, 0};
        ZRcgc_init_msg(conn_, static_cast<int32_t>(c.type), 2, 0);
        ZRcgc_put_msg(conn_, 0, ZR_PUT_RAW, &fill);
        ZRcgc_put_msg(conn_, 0, c.kind, &c.value);
        ZRcgc_end_msg(conn_);
    }
    const testpeer::Record &record = finish();
    // This index runs on through all the cases, since the record lists the frames of the whole
    // connection in order. A case with a wrong number of frames therefore also upsets the checks
    // of the cases after it.
    std::size_t frame = 1;   // after the peer info
    std::size_t message = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_LT(message, record.messages.size());
        EXPECT_EQ(record.messages[message].frame_count, c.sizes.size());
        // Joined together, the frames must give filler and part with nothing between them: a short
        // first frame is sent short and not padded.
        Bytes expected(static_cast<std::size_t>(c.filler), '.');
        expected.insert(expected.end(), c.part.begin(), c.part.end());
        EXPECT_EQ(testpeer::to_hex(record.messages[message].data), testpeer::to_hex(expected));
        for (std::size_t i = 0; i < c.sizes.size(); ++i, ++frame) {
            ASSERT_LT(frame, record.frames.size());
            EXPECT_EQ(record.frames[frame].header.length, c.sizes[i]);
            EXPECT_EQ(record.frames[frame].header.flags,
                      i + 1 == c.sizes.size() ? testpeer::flag_end_of_message : 0u);
        }
        ++message;
    }
}

TEST_F(MessageWriter, LongMessageGoesInFullBuffersAndOnlyTheLastEndsIt)
{
    connect({Step::expect(kAssoc)});
    const std::string big = chars(3000);
    DB_DATA_VALUE value{const_cast<char *>(big.data()), 3000, DB_CHA_TYPE, 0};
    ZRcgc_init_msg(conn_, GCA_MD_ASSOC, 2, 0);
    ZRcgc_put_msg(conn_, 0, ZR_PUT_VALUE, &value);
    ZRcgc_end_msg(conn_);
    const testpeer::Record &record = finish();
    // The value head takes 12 bytes, so 3012 bytes go out: 12 + 1012 characters, then 1024, then
    // the remaining 964. Flag 1, the end of the message, is set on the last frame alone.
    EXPECT_EQ(frame_sizes(record, kAssoc), (std::vector<uint32_t>{1024, 1024, 964}));
    EXPECT_EQ(frame_flags(record, kAssoc), (std::vector<uint32_t>{0, 0, 1}));
}

TEST_F(MessageWriter, WholePartLongerThanTheDataAreaIsAFaultNotAnOverrun)
{
    connect({});
    GCA_ID id = make_id(1, 2, "c");
    DB_DATA_VALUE id_value{&id, GCA_ID_SIZE, 0, 0};
    const int32_t real_size = conn_->cg_send_size;
    // The 72-byte id cannot fit even an empty buffer of 40 bytes, so moving on to the next buffer
    // would not help. The real size is kept because the second half of the test needs it again.
    conn_->cg_send_size = 40;   // a data area smaller than any real one
    ZRcgc_init_msg(conn_, GCA_FETCH, 2, 0);
    ZRcgc_put_msg(conn_, 0, ZR_PUT_QUERY_ID, &id_value);
    // The part is refused before any of it is copied, so the buffer stays empty.
    EXPECT_EQ(conn_->cg_send_used, 0);
    EXPECT_TRUE(complete());
    ASSERT_EQ(fault_numbers(), (std::vector<int32_t>{E_LC0030_SEND_FAILED}));
    EXPECT_EQ(raised()[0].code, ZR_GE_PROTOCOL);
    EXPECT_EQ(raised()[0].data, "GCA_SEND");
    ASSERT_EQ(raised()[0].args.size(), 2u);
    EXPECT_EQ(raised()[0].args[0], "GCA_FETCH");
    // Searching backwards from position 0 can match only at the start, so this compares a prefix
    // and leaves the wording of the status message open.
    EXPECT_EQ(raised()[0].args[1].rfind("E_GC0102 -- ", 0), 0u);
    // The COPY writer checks the caller's length the same way.
    conn_->cg_send_size = real_size;
    DB_DATA_VALUE area{};
    // One byte more than the data area is refused with 1, yet the area is still handed back. This
    // adds a second fault to the one above, and neither marks the link as lost, since nothing was
    // sent.
    EXPECT_EQ(ZRcgcp3_write_data(conn_, 1, real_size + 1, &area), 1);
    EXPECT_EQ(area.db_data, conn_->cg_send_data);
    EXPECT_EQ(fault_numbers().size(), 2u);
    EXPECT_EQ((conn_->cg_flags & ZR_CG_LINK_LOST), 0u);
}

TEST_F(MessageWriter, FailedSendLosesTheLinkOnce)
{
    // A SEND on no association fails with its status; one on an association
    // the peer closed fails as lost.
    connect({Step::close()});
    const int32_t real = conn_->cg_assoc_id;
    // An id that names no association makes the SEND itself fail. The real id is put back straight
    // after the message, so that the fixture and the later sends work on the true association.
    conn_->cg_assoc_id = 9999;
    ZRcgc_init_msg(conn_, GCA_COMMIT, 2, 0);
    ZRcgc_end_msg(conn_);
    conn_->cg_assoc_id = real;
    EXPECT_TRUE(complete());
    EXPECT_NE(conn_->cg_flags & ZR_CG_LINK_LOST, 0u);
    // One failure raises two things in this order: the fault with its record, then the lost-link
    // callback, which carries no record.
    ASSERT_EQ(raised().size(), 2u);
    EXPECT_EQ(raised()[0].number, E_LC0030_SEND_FAILED);
    EXPECT_EQ(raised()[0].data, "GCA_SEND");
    ASSERT_EQ(raised()[0].args.size(), 2u);
    EXPECT_EQ(raised()[0].args[0], "GCA_COMMIT");
    EXPECT_EQ(raised()[0].args[1].rfind("E_GC0105 -- ", 0), 0u);
    EXPECT_EQ(raised()[1].operation, ZR_CB_LINK_LOST);
    EXPECT_FALSE(raised()[1].has_record);
    // Once lost, nothing more goes out and nothing more is raised.
    ZRcgc_init_msg(conn_, GCA_COMMIT, 2, 0);
    ZRcgc_end_msg(conn_);
    EXPECT_TRUE(complete());
    EXPECT_EQ(raised().size(), 2u);

    // Lost during a SEND: the peer has gone; a connect does not raise 7.
    peer_->wait();
    // Both the recorded faults and the lost flag must go, because the writer sends nothing while
    // the flag is set and the second half would then see no SEND at all.
    raised().clear();
    conn_->cg_flags &= ~ZR_CG_LINK_LOST;
    // A SEND may still succeed for a while after the peer has gone, so the message is repeated
    // until one sets the flag. The limit of 200 keeps the test from running forever if none does.
    for (int i = 0; i < 200 && (conn_->cg_flags & ZR_CG_LINK_LOST) == 0; ++i) {
        ZRcgc_init_msg(conn_, GCA_COMMIT, 2, 0);
        // Set after ZRcgc_init_msg for each message. With it, the lost link is reported as a fault
        // but the lost-link callback is not raised, as the count of 0 below checks.
        conn_->cg_msg_flags |= ZR_CGM_CONNECTING;
        ZRcgc_end_msg(conn_);
    }
    EXPECT_NE(conn_->cg_flags & ZR_CG_LINK_LOST, 0u);
    EXPECT_EQ(fault_numbers(), (std::vector<int32_t>{E_LC0031_SEND_LOST}));
    EXPECT_EQ(count_of(ZR_CB_LINK_LOST), 0);
    EXPECT_EQ(raised()[0].data.rfind("E_GC0001 -- ", 0), 0u);
}

// The query-trace hook's calls as text: operation and the value's bytes.
std::vector<std::string> &hook_calls()
{
    // The hook is a plain function pointer and can carry no state of its own, so it shares this
    // list with the test, which must clear it before use.
    static std::vector<std::string> calls;
    return calls;
}

void hook(int32_t operation, DB_DATA_VALUE *value)
{
    // An operation without a value is recorded as its number alone, as in \"3\"; with one, type
    // and bytes follow, as in \"2:20:1\". The bytes are taken by length because the data need not
    // end in a NUL.
    std::string call = std::to_string(operation);
    if (value != nullptr)
        call += ":" + std::to_string(value->db_datatype) + ":" +
                std::string(static_cast<const char *>(value->db_data),
                            static_cast<std::size_t>(value->db_length));
    hook_calls().push_back(call);
}

TEST_F(MessageWriter, QueryTraceHookHearsTheStatementAndItsParts)
{
    connect({Step::expect(kQuery), Step::expect(GCA_FETCH), Step::expect(GCA_FETCH),
             Step::expect(GCA_COMMIT), Step::expect(GCA_ACK)});
    hook_calls().clear();
    conn_->cg_qry_hook = &hook;
    const std::string select = "select ";
    DB_DATA_VALUE select_text = text_value(select);
    char one = '1';
    DB_DATA_VALUE value{&one, 1, DB_CHA_TYPE, 0};
    GCA_ID id = make_id(1, 2, "qname");
    DB_DATA_VALUE id_value{&id, GCA_ID_SIZE, 0, 0};
    std::string abc = "abc";
    DB_DATA_VALUE counted{abc.data(), 3, DB_CHA_TYPE, 0};
    ZRcgc_init_msg(conn_, GCA_QUERY, 2, 0);
    ZRcgc_put_msg(conn_, 0, ZR_PUT_TEXT, &select_text);
    ZRcgc_put_msg(conn_, 1, ZR_PUT_VALUE, &value);
    ZRcgc_put_msg(conn_, 1, ZR_PUT_QUERY_ID, &id_value);
    // The hook hears a counted part as a name and an equals sign, \" abc= \", and the query id
    // before it as its name in brackets, \"(qname) \".
    ZRcgc_put_msg(conn_, 0, ZR_PUT_COUNTED, &counted);
    ZRcgc_end_msg(conn_);
    // The language changes what the hook hears for the same message type: \"fetch \" for 2 and
    // \"retrieve cursor \" for 1.
    for (int32_t language : {2, 1}) {
        ZRcgc_init_msg(conn_, GCA_FETCH, language, 0);
        ZRcgc_end_msg(conn_);
    }
    ZRcgc_init_msg(conn_, GCA_COMMIT, 2, 0);
    ZRcgc_put_msg(conn_, 0, ZR_PUT_RAW, &value);   // not a traced message: no part heard
    ZRcgc_end_msg(conn_);
    ZRcgc_init_msg(conn_, GCA_ACK, 2, 0);          // not named: opened without a value
    ZRcgc_end_msg(conn_);
    conn_->cg_qry_hook = nullptr;
    // Operation 1 opens a message, 2 brings a part and 3 ends it. The query opens with an empty
    // text because its statement arrives in the parts that follow.
    EXPECT_EQ(hook_calls(), (std::vector<std::string>{
                                "1:51:", "2:51:select ", "2:20:1", "2:51:(qname) ",
                                "2:51: abc= ", "3",
                                "1:51:fetch ", "3", "1:51:retrieve cursor ", "3",
                                "1:51:commit", "3", "1", "3"}));
    messages();
}

TEST_F(MessageWriter, CopyStepsWriteAcknowledgementResponseAndData)
{
    connect({Step::expect(GCA_ACK), Step::expect(GCA_RESPONSE), Step::expect(GCA_CDATA)});
    ZRcgcp1_write_ack(conn_, 1);
    GCA_RE_DATA response{0, 1, -1, 0, 0, 0, 0, 0, 0, 0, {}};
    ZRcgcp2_write_response(conn_, &response);
    ZRcgc_init_msg(conn_, GCA_CDATA, 2, 0);
    DB_DATA_VALUE area{};
    EXPECT_EQ(ZRcgcp3_write_data(conn_, 0, 0, &area), 0);   // only the area comes back
    ASSERT_EQ(area.db_data, conn_->cg_send_data);
    EXPECT_EQ(area.db_length, kDataArea);
    // The caller writes straight into the connection's send buffer and then reports how many bytes
    // it used, so no more than area.db_length may be written between two calls.
    std::memcpy(area.db_data, "row1", 4);
    EXPECT_EQ(ZRcgcp3_write_data(conn_, 0, 4, &area), 0);
    std::memcpy(area.db_data, "row2", 4);
    // The second argument ends the message. The earlier call with 0 sent its four bytes as a frame
    // of their own, so the flags below are 0 and then 1.
    EXPECT_EQ(ZRcgcp3_write_data(conn_, 1, 4, &area), 0);
    const testpeer::Record &record = finish();
    // Three messages were written; the peer info of the connection is the one at index 0.
    ASSERT_EQ(record.messages.size(), 4u);
    EXPECT_EQ(testpeer::to_hex(record.messages[1].data), "01 00 00 00");
    EXPECT_EQ(record.messages[2].data,
              Golden().i4(0).i4(1).i4(-1).i4(0).i4(0).i4(0).i4(0).i4(0).i4(0).i4(0)
                  .hex("00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00").bytes());
    EXPECT_EQ(record.messages[3].data, Golden().text("row1row2").bytes());
    EXPECT_EQ(frame_flags(record, GCA_CDATA), (std::vector<uint32_t>{0, 1}));
    // Without a connection the steps do nothing or fail.
    ZRcgcp1_write_ack(nullptr, 1);
    ZRcgcp2_write_response(nullptr, &response);
    // The write and poll steps report failure with 1, while the read step answers with
    // GCA_RESPONSE, a message type, in place of a failure code.
    EXPECT_EQ(ZRcgcp3_write_data(nullptr, 1, 4, &area), 1);
    EXPECT_EQ(ZRcgcp4_write_read_poll(nullptr, GCA_CDATA), 1);
    EXPECT_EQ(ZRcgcp5_read_data(nullptr, &area), GCA_RESPONSE);
}

}  // namespace
