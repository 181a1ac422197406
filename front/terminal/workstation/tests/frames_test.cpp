// Frames on the line: their bytes, the sequence letters, batches and long
// messages going out; frames coming in, refused with their log record when
// anything is wrong, long incoming messages put together; the field
// readers; the logs.
#include <string>
#include <vector>

#include "workstation_fixture.h"

namespace {

using WorkstationFrames = WorkstationTest;

// The first call, with no buffer, returns the size and the second copies the bytes. The output is
// not used up by reading it, so it grows through a test and later frames are found by their
// offset.
std::string sent()
{
    const int32_t count = TEoutputForTest(nullptr, 0);
    std::string bytes(static_cast<std::size_t>(count), '\0');
    TEoutputForTest(bytes.data(), count);
    return bytes;
}

// Puts bytes on the incoming line. Where char is signed, a byte such as 0xFF would widen to -1;
// the mask keeps each event in the range 0 to 255.
void line(const std::string &bytes)
{
    std::vector<int32_t> events(bytes.begin(), bytes.end());
    for (int32_t &event : events)
        event &= 0xFF;
    TEscriptForTest(events.data(), static_cast<int32_t>(events.size()));
}

TEST_F(WorkstationFrames, AFrameIsItsPayloadLetterChecksumAndEndBytes)
{
    ASSERT_EQ(ZRQWpcPutCmd("X035", nullptr), 0);
    // An X035 frame takes nine bytes: the start byte, four of payload, the letter, the checksum
    // and two end bytes. The offsets in the next test are built on this length.
    EXPECT_EQ(sent(), std::string("\x02X035A,\x01\r"));
}

TEST_F(WorkstationFrames, LettersRunAToZAndRoundAgainAndResyncSetsBothToA)
{
    for (int i = 0; i < 27; ++i)
        ZRQWpcPutCmd("X035", nullptr);
    EXPECT_EQ(peer.frames().size(), 27u);
    EXPECT_TRUE(peer.faults().empty()) << peer.faults()[0];
    // Twenty-six frames of nine bytes are skipped, then the start byte and the four characters of
    // X035, which leaves the letter: 26 * 9 + 5 is offset 239.
    EXPECT_EQ(sent().substr(26 * 9 + 5, 1), "A");   // the 27th frame
    // The resync frame carries "?" in place of a letter, and the frame after it starts again at A.
    ZRQWpxcPutXCmd("X035", nullptr, QW_SEND_NOW | QW_SEND_RESYNC);
    EXPECT_EQ(sent().substr(27 * 9 + 5, 1), "?");
    ZRQWpcPutCmd("X035", nullptr);
    EXPECT_EQ(sent().substr(28 * 9 + 5, 1), "A");
    // The incoming letters are built by hand to try the receiving side: A is due first, B after
    // it, and A again once "?" has been taken.
    line(WorkstationPeer::frame_with("X997", 'A') + WorkstationPeer::frame_with("X999", 'D') +
         WorkstationPeer::frame_with("X999", '?') + WorkstationPeer::frame_with("X998", 'A'));
    int32_t letter = 0;
    int32_t number = 0;
    ASSERT_NE(ZRQWgeGetEvent(&letter, &number), nullptr);
    EXPECT_EQ(ZRQWgeGetEvent(&letter, &number), nullptr);   // D where B was due
    ASSERT_NE(ZRQWgeGetEvent(&letter, &number), nullptr);   // "?" is taken whatever is due
    EXPECT_EQ(number, 999);
    ASSERT_NE(ZRQWgeGetEvent(&letter, &number), nullptr);
    EXPECT_EQ(number, 998);
}

// Messages put with no flag wait, and one put with QW_SEND_NOW joins them and takes the whole
// batch along. Within the frame they are parted by the byte 0x02, and the order in which they were
// put is kept.
TEST_F(WorkstationFrames, SmallMessagesWaitInOneBatchUntilOneIsSentNow)
{
    EXPECT_EQ(ZRQWpxcPutXCmd("X103", "1", 0), 0);
    EXPECT_EQ(ZRQWpxcPutXCmd("X104", "2", 0), 0);
    EXPECT_EQ(ZRQWpxcPutXCmd("X105", "3", 0), 0);
    EXPECT_TRUE(peer.frames().empty());
    EXPECT_EQ(ZRQWpxcPutXCmd("X035", "", QW_SEND_NOW), 0);
    ASSERT_EQ(peer.frames().size(), 1u);
    EXPECT_EQ(peer.frames()[0], "X1031\x02X1042\x02X1053\x02X035");
    ZRQWpxcPutXCmd("X103", "1", 0);
    ZRQWpcPutCmd("P006", nullptr);   // the batch first, in a frame of its own
    ASSERT_EQ(peer.frames().size(), 3u);
    EXPECT_EQ(peer.frames()[1], "X1031");
    EXPECT_TRUE(peer.faults().empty());
}

// The batch holds 250 bytes. Each message is 4 + 115 = 119 bytes, and two with the byte between
// them make 239. The short third one adds 1 + 4 and makes 244, which leaves fewer than ten free,
// so the batch goes at once.
TEST_F(WorkstationFrames, ABatchGoesWhenItWouldHaveFewerThanTenBytesFree)
{
    const std::string fields(115, 'a');   // 119 bytes a message
    ZRQWpxcPutXCmd("X121", fields.c_str(), 0);
    ZRQWpxcPutXCmd("X121", fields.c_str(), 0);   // 239: 11 free, still waiting
    EXPECT_TRUE(peer.frames().empty());
    ZRQWpxcPutXCmd("X121", "", 0);   // 244: 6 free
    ASSERT_EQ(peer.frames().size(), 1u);
    EXPECT_EQ(peer.frames()[0].size(), 244u);
    ZRQWpxcPutXCmd("X121", fields.c_str(), 0);
    // This message is 4 + 230 = 234 bytes, and 119 + 1 + 234 is over 250. The waiting message goes
    // alone, and the new one stays behind in the batch, so the count is two frames and not three.
    ZRQWpxcPutXCmd("X121", (fields + fields).c_str(), 0);   // does not fit: the first goes
    ASSERT_EQ(peer.frames().size(), 2u);
    EXPECT_EQ(peer.frames()[1].size(), 119u);
}

// With its identifier the message is 600 bytes long. X050 announces that length, and the X051
// frames carry 246, 246 and 108 bytes; a full piece and its own identifier fill the 250 bytes.
TEST_F(WorkstationFrames, ALongMessageGoesInPiecesAndOneTooLongIsRefused)
{
    const std::string fields(596, 'x');
    ASSERT_EQ(ZRQWpcPutCmd("X121", fields.c_str()), 0);
    ASSERT_EQ(peer.frames().size(), 4u);
    EXPECT_EQ(peer.frames()[0], "X050600");
    const std::size_t sizes[] = {246, 246, 108};
    std::string joined;
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(peer.frames()[i + 1].substr(0, 4), "X051");
        EXPECT_EQ(peer.frames()[i + 1].size() - 4, sizes[i]);
        joined += peer.frames()[i + 1].substr(4);
    }
    EXPECT_EQ(joined, "X121" + fields);
    // With the identifier this makes 4096 bytes, which both senders refuse with 1. The refusal
    // comes before the first frame, so the workstation does not get an announcement without its
    // pieces.
    const std::string too_long(4092, 'x');
    EXPECT_EQ(ZRQWpxcPutXCmd("X121", too_long.c_str(), QW_SEND_NOW), 1);
    EXPECT_EQ(ZRQWpcPutCmd("X121", too_long.c_str()), 1);
    EXPECT_EQ(peer.frames().size(), 4u);
    EXPECT_TRUE(peer.faults().empty());
}

// One case: the bytes that follow a good frame on the line, and the record that refusing them must
// leave.
struct Refused {
    const char *name;
    std::string line;
    const char *record;   // in the error log, or in the message log for an abort
};

TEST_F(WorkstationFrames, EveryBadFrameIsRefusedWithItsRecord)
{
    // A full piece. Two of them make 492 bytes, more than the 300 announced in the case "pieces
    // too long", so the second one is refused.
    const std::string piece(246, 'y');
    const std::vector<Refused> cases = {
        {"no SOH", "\x02" + std::string(253, 'z'), "GErr: Stop char. missing in msg\n"},
        {"too short", std::string("\x02Q\x01\r"), "GErr: Msg too short\n"},
        {"checksum", std::string("\x02X035A-\x01\r"), "GErr: Checksum error in msg\n"},
        {"letter", WorkstationPeer::frame_with("X035", 'C'), "GErr: Sequence No. error in msg\n"},
        {"identifier", WorkstationPeer::frame_with("x035", 'A'), "MsgI: Bad message identifier in x035\n"},
        {"length missing", WorkstationPeer::frame_with("X350", 'A'), "GErr: Msg length not found in X350\n"},
        {"length too big", WorkstationPeer::frame_with("X3505000", 'A'), "GErr: Extended msg length error\n"},
        {"not X351", WorkstationPeer::frame_with("X350300", 'A') + WorkstationPeer::frame_with("X035", 'B'),
         "GErr: Expected X351 missing\n"},
        {"piece unparsed", WorkstationPeer::frame_with("X350300", 'A') + WorkstationPeer::frame_with("Xa", 'B'),
         "GErr: Parse error in X351\n"},
        {"pieces too long", WorkstationPeer::frame_with("X350300", 'A') + WorkstationPeer::frame_with("X351" + piece, 'B') +
             WorkstationPeer::frame_with("X351" + piece, 'C'),
         "GErr: Extended msg length error\n"},
        {"aborted", WorkstationPeer::frame_with("X350300", 'A') + WorkstationPeer::frame_with("X352", 'B'),
         "GLog: Extended msg aborted\n"},
    };
    for (const Refused &refused : cases) {
        SCOPED_TRACE(refused.name);
        qw::open_logs();
        // The leading "?" frame sets the due letter to A in each round, whatever the round before
        // left. That is why the cases start at A, and why C is out of order.
        line(WorkstationPeer::frame_with("X001", '?') + refused.line);
        int32_t letter = 0;
        int32_t number = 0;
        ASSERT_NE(ZRQWgeGetEvent(&letter, &number), nullptr);
        EXPECT_EQ(ZRQWgeGetEvent(&letter, &number), nullptr);
        // A refused frame gives no message and sets the letter to -1, so the X of the good frame
        // before it does not linger.
        EXPECT_EQ(letter, -1);
        qw::close_logs();
        // Records starting with "GL" are read from the message log and the others from the error
        // log.
        const std::string log = refused.record[0] == 'G' && refused.record[1] == 'L' ? log_path() : error_path();
        EXPECT_NE(read(log).find(refused.record), std::string::npos) << read(log);
        // The error log is added to when opened again, so it is removed here; otherwise a record
        // from an earlier round could satisfy a later one. The flush drops input that the refused
        // case left unread.
        std::remove(error_path().c_str());
        TEinflush();
    }
}

TEST_F(WorkstationFrames, ALongMessageIsPutTogetherAndBytesFFAreData)
{
    // The length is 4 + 994 + 2 = 1000, as X350 announces. Four pieces of 246 bytes make 984, and
    // the fifth has the remaining 16, with the two 0xFF bytes at its end.
    std::string text = "X121" + std::string(994, 'q') + "\xff\xff";
    line(peer.frame("X3501000"));
    for (std::size_t at = 0; at < text.size(); at += 246)
        line(peer.frame("X351" + text.substr(at, 246)));
    line(peer.frame("X035\xff"));
    int32_t letter = 0;
    int32_t number = 0;
    QWMSG *message = ZRQWgeGetEvent(&letter, &number);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(letter, 'X');
    EXPECT_EQ(number, 121);
    EXPECT_EQ(std::string(message->text, static_cast<std::size_t>(message->length)), text);
    // Reading starts after the four characters of the identifier.
    EXPECT_EQ(message->position, 4);
    message = ZRQWgeGetEvent(&letter, &number);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->length, 5);
    EXPECT_EQ(ZRQWgeGetEvent(&letter, &number), nullptr);   // the line has ended: no wait
}

// A reader that fails leaves the position where it was, so the same field can be read again with
// another separator or a larger buffer. The 5 is first looked for with "," and refused, then read
// with ";".
TEST_F(WorkstationFrames, FieldReadersStopAtTheirSeparatorAndAtTheEnd)
{
    line(peer.frame("X451-1;1003,2,5;3;some text"));
    int32_t letter = 0;
    int32_t number = 0;
    QWMSG *message = ZRQWgeGetEvent(&letter, &number);
    ASSERT_NE(message, nullptr);
    int32_t values[5] = {};
    EXPECT_EQ(ZRQWmgdMsgGetDec(message, &values[0], ';'), 0);
    EXPECT_EQ(ZRQWmgdMsgGetDec(message, &values[1], ','), 0);
    EXPECT_EQ(ZRQWmgdMsgGetDec(message, &values[2], ','), 0);
    EXPECT_EQ(ZRQWmgdMsgGetDec(message, &values[3], ','), 1);   // no "," before the end
    EXPECT_EQ(ZRQWmgdMsgGetDec(message, &values[3], ';'), 0);
    EXPECT_EQ(ZRQWmgdMsgGetDec(message, &values[4], ';'), 0);
    EXPECT_EQ(values[0], -1);
    EXPECT_EQ(values[1], 1003);
    EXPECT_EQ(values[3], 5);
    EXPECT_EQ(values[4], 3);
    char small[5];
    // The separator 0 means up to the end of the message. "some text" needs ten bytes with its
    // terminator and the buffer has five.
    EXPECT_EQ(ZRQWmgsMsgGetStr(message, small, sizeof small, 0), 1);   // does not fit
    char text[32];
    EXPECT_EQ(ZRQWmgdMsgGetDec(message, &values[0], 0), 1);           // not a number
    EXPECT_EQ(ZRQWmgsMsgGetStr(message, text, sizeof text, 0), 0);
    EXPECT_STREQ(text, "some text");
    EXPECT_EQ(ZRQWmgdMsgGetDec(message, &values[0], 0), 1);           // used up
    // At the end of the message a text field reads as empty and succeeds, while a number is
    // refused; a text with a separator still to come is refused too.
    EXPECT_EQ(ZRQWmgsMsgGetStr(message, text, sizeof text, 0), 0);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(ZRQWmgsMsgGetStr(message, text, sizeof text, ';'), 1);
}

TEST_F(WorkstationFrames, TheMessageLogHasEveryFrameSentAndReceivedAndTheErrorLogGrows)
{
    // Both files get old contents, so the end of the test can tell them apart: the message log
    // starts anew and loses the line, the error log keeps it.
    for (const std::string &path : {log_path(), error_path()})
        std::ofstream(path) << "earlier\n";
    qw::open_logs();
    ZRQWpcPutCmd("X035", nullptr);
    line(peer.frame("X310"));
    ASSERT_NE(ZRQWgseGetSpecificEvent('X', 310), nullptr);
    // The letter B is the one due after X310, so the wrong checksum is what refuses this frame. It
    // is logged as received all the same, and its error record goes to both logs.
    line(std::string("\x02X035B-\x01\r"));
    EXPECT_EQ(ZRQWgeGetEvent(nullptr, nullptr), nullptr);
    ZRQWplPrintLog(QW_LOG_DROPPED, "A101");   // not in the mask at the start
    ZRQWplPrintLog(QW_LOG_GENERAL, "note");
    ZRQWpelPrintErrLog(QW_ERR_ALIAS, "Refresh");   // not in either mask at the start
    qw::close_logs();
    EXPECT_EQ(read(log_path()), "SENT: X035A,\nRCVD: X310A+\nRCVD: X035B-\nGErr: Checksum error in msg\nGLog: note\n");
    EXPECT_EQ(read(error_path()), "earlier\nGErr: Checksum error in msg\n");
}

}  // namespace
