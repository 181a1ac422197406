// The message reader against a scripted peer: response and procedure-return
// data gathered over buffers, the faults of the message stream and how
// every read loop ends after them, a lost link, frames the library refuses,
// the release and rejection with their errors, server traces, prompts, copy
// maps, events, and the continuation of a message the reader stopped
// taking.
#include <cstring>
#include <string>
#include <vector>

#include <cmnutil/sqlstate.h>

#include "protocol_fixture.h"

namespace {

using testpeer::Bytes;
using testpeer::Golden;
using testpeer::Step;

// Drives the reader against a peer that plays a fixed script of messages, then checks the
// connection's fields and the callbacks recorded in raised(). A test first connects with its
// script, then reads, and disconnects before it connects with another. Two pieces of state carry
// over between steps: ZR_CGM_COMPLETE in cg_msg_flags, which stops further reading until it is
// cleared, and raised(), which keeps growing until the test clears it. Some tests set connection
// flags by hand to put the reader into a state that the script alone does not produce.
class MessageReader : public Protocol {};

TEST_F(MessageReader, ResponseAndProcedureReturnFillFromTheirBuffers)
{
    // The four extra bytes make 60, sent as 50 + 10, so the second buffer holds both the end of
    // the response and the surplus.
    Bytes longer = golden::response(0x10, 4);
    longer.insert(longer.end(), {0xff, 0xff, 0xff, 0xff});
    // The id takes 72 bytes (two words and a name of 4 + 60 characters) and the status 4 more,
    // which makes 76; with the surplus the body is 80, sent as 40 + 40.
    Bytes procreturn = Golden().i4(3).i4(4).text("proc").text(std::string(60, ' ')).i4(-6).bytes();
    procreturn.insert(procreturn.end(), {0xee, 0xee, 0xee, 0xee});
    connect({Step::send(GCA_RESPONSE, golden::response(0x80, 3)).frames({30, 26}),
             Step::send(GCA_RESPONSE, longer).frames({50, 10}),
             Step::send(GCA_RETPROC, procreturn).frames({40, 40}),
             Step::send(GCA_RESPONSE, golden::response(0, 1))});
    // Split 30 + 26: all 56 bytes arrive.
    read_to(GCA_RESPONSE);
    EXPECT_TRUE(complete());
    EXPECT_EQ(conn_->cg_response.gca_rqstatus, 0x80);
    EXPECT_EQ(conn_->cg_response.gca_rowcount, 3);
    // Bytes past 56 are ignored.
    conn_->cg_msg_flags &= ~ZR_CGM_COMPLETE;
    // With the complete flag still set this call would return without reading the next message.
    read_to(GCA_RESPONSE);
    EXPECT_EQ(conn_->cg_response.gca_rqstatus, 0x10);
    EXPECT_EQ(conn_->cg_response.gca_rowcount, 4);
    // The surplus bytes are 0xff, so a zero here shows that they did not spill into the key.
    EXPECT_EQ(conn_->cg_response.gca_logkey[15], 0);
    // A procedure return keeps 76 bytes; at level 61 a response follows it.
    conn_->cg_msg_flags &= ~ZR_CGM_COMPLETE;
    // The result is 0 here and also below level 60, where the results are complete; only the flag
    // tells the two cases apart.
    EXPECT_EQ(ZRcgc_read_results(conn_, 1, GCA_RETPROC), 0);
    EXPECT_FALSE(complete());
    EXPECT_EQ(conn_->cg_procreturn.gca_procid.gca_index[0], 3);
    EXPECT_EQ(std::string(conn_->cg_procreturn.gca_procid.gca_name, 4), "proc");
    EXPECT_EQ(conn_->cg_procreturn.gca_retstat, -6);
    read_to(GCA_RESPONSE);
    EXPECT_EQ(conn_->cg_response.gca_rowcount, 1);
    EXPECT_TRUE(raised().empty());

    // Below level 60 the return ends the results itself.
    disconnect();
    // The second argument sets the protocol level. The script holds no response, since at this
    // level none is needed to complete the results.
    connect({Step::send(GCA_RETPROC, procreturn)}, 50);
    EXPECT_EQ(ZRcgc_read_results(conn_, 1, GCA_RETPROC), 0);
    EXPECT_TRUE(complete());
    EXPECT_EQ(conn_->cg_procreturn.gca_retstat, -6);
}

TEST_F(MessageReader, OpeningAMessageResetsTheResponse)
{
    connect({});
    conn_->cg_response.gca_rowcount = 5;
    conn_->cg_response.gca_rqstatus = 3;
    ZRcgc_init_msg(conn_, GCA_COMMIT, 2, 0);
    // The count is reset to -99 rather than 0, so it cannot be mistaken for a response that
    // reports no rows.
    EXPECT_EQ(conn_->cg_response.gca_rowcount, -99);
    EXPECT_EQ(conn_->cg_response.gca_rqstatus, 0);
    EXPECT_FALSE(complete());
}

// Each fault of the message stream, then the loops: none reads on.
TEST_F(MessageReader, FaultsCompleteTheResultsAndEndEveryLoop)
{
    // The result is the number of bytes ZRcgc_get_value had taken when the fault stopped it, and
    // the texts are the fault's data followed by its arguments.
    struct Case {
        const char *what;
        testpeer::Script script;
        int32_t type;          // the message read first, then a value of it
        int32_t kind;
        DB_DT_ID datatype;
        int32_t length;
        int32_t fault;
        std::vector<std::string> texts;
        int32_t result;
    };
    // In the first row the value wants 16 bytes and gets 10; the next message has the same type,
    // yet a value may not continue into it. In the second and third rows 4 of 10 bytes arrive, and
    // what follows decides the fault: another data message is a wrong type, a response means the
    // message was short. In the last row the count -1 is read as unsigned 65535, more than the
    // value's 10, so only the 2 count bytes are taken.
    const std::vector<Case> cases = {
        {"descriptor split over messages",
         {Step::send(GCA_TDESCR, Bytes(10, 1)), Step::send(GCA_TDESCR, Bytes(10, 2))},
         GCA_TDESCR, 0, DB_CHA_TYPE, 16, E_LC0023_SPLIT_MESSAGE, {"GCA_TDESCR"}, 10},
        {"value read meets another type",
         {Step::send(GCA_TUPLES, Bytes(4, 1)), Step::send(GCA_TDESCR, Bytes(8, 2))},
         GCA_TUPLES, 0, DB_CHA_TYPE, 10, E_LC0022_WRONG_TYPE,
         {"GCA_TDESCR", "GCA_TUPLES", "4"}, 4},
        {"message ends early",
         {Step::send(GCA_TUPLES, Bytes(4, 1)), Step::send(GCA_RESPONSE, golden::response(0, 1))},
         GCA_TUPLES, 0, DB_CHA_TYPE, 10, E_LC0021_MESSAGE_SHORT, {"GCA_TUPLES", "10", "4"}, 4},
        {"compressed count past the value",
         {Step::send(GCA_TUPLES, Golden().i2(-1).text("abc").bytes())},
         GCA_TUPLES, ZR_GET_COMPRESSED, DB_VCH_TYPE, 10, E_LC0026_COUNT_TOO_LONG,
         {"65535", "10", "GCA_TUPLES"}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        raised().clear();
        connect(c.script);
        EXPECT_EQ(ZRcgc_read_results(conn_, 1, c.type), 0);
        ASSERT_EQ(conn_->cg_recv_type, c.type);
        std::vector<char> buffer(static_cast<std::size_t>(c.length));
        DB_DATA_VALUE value{buffer.data(), c.length, c.datatype, 0};
        EXPECT_EQ(ZRcgc_get_value(conn_, c.type, c.kind, &value), c.result);
        ASSERT_EQ(fault_numbers(), (std::vector<int32_t>{c.fault}));
        EXPECT_EQ(raised()[0].code, ZR_GE_PROTOCOL);
        // Data and arguments are joined into one list so that a row can state them together.
        std::vector<std::string> texts{raised()[0].data};
        texts.insert(texts.end(), raised()[0].args.begin(), raised()[0].args.end());
        EXPECT_EQ(texts, c.texts);
        EXPECT_TRUE(complete());
        // Reading with and without wait and asking for more data must all stop at the complete
        // flag. The script has no further message, and the fault count below shows that none of
        // these calls reports the fault again.
        EXPECT_EQ(ZRcgc_read_results(conn_, 1, GCA_RESPONSE), 0);
        EXPECT_EQ(ZRcgc_read_results(conn_, 0, GCA_RESPONSE), 0);
        EXPECT_EQ(ZRcgc_more_data(conn_, c.type), 0);
        EXPECT_EQ(fault_numbers().size(), 1u);
        disconnect();
    }
}

TEST_F(MessageReader, TypeNotExpectedIsAFaultAndItsRestIsDropped)
{
    // One type has no name and is reported in hex form; the other has a name but is not a message
    // this read accepts.
    for (const auto &[type, name] : std::vector<std::pair<uint32_t, std::string>>{
             {0x77, "GCA_MSG_0X0077"}, {GCA_QUERY, "GCA_QUERY"}}) {
        SCOPED_TRACE(name);
        raised().clear();
        // Two buffers of 10 bytes: the fault is raised on the first, which leaves the second
        // unread on the link.
        connect({Step::send(type, Bytes(20, 7)).frames({10, 10}),
                 Step::send(GCA_RESPONSE, golden::response(0, 2))});
        EXPECT_EQ(ZRcgc_read_results(conn_, 1, GCA_RESPONSE), 0);
        EXPECT_TRUE(complete());
        ASSERT_EQ(fault_numbers(), (std::vector<int32_t>{E_LC0024_NOT_EXPECTED}));
        EXPECT_EQ(raised()[0].data, name);
        // Read on: the message's second buffer is not taken for a new one.
        conn_->cg_msg_flags &= ~ZR_CGM_COMPLETE;
        // The reader must first drop the remaining 10 bytes. If it took them for a new message, a
        // second fault would be counted below.
        read_to(GCA_RESPONSE);
        EXPECT_EQ(conn_->cg_response.gca_rowcount, 2);
        EXPECT_EQ(fault_numbers().size(), 1u);
        disconnect();
    }
}

TEST_F(MessageReader, ReadWithoutWaitReportsAnyOtherMessage)
{
    connect(
        {Step::send(GCA_TRACE, Golden().text("t").bytes()), Step::send(GCA_TDESCR, Bytes(6, 0))});
    // The trace is handled on the way and does not count as the other message; the descriptor
    // after it does.
    EXPECT_EQ(ZRcgc_read_results(conn_, 0, GCA_RESPONSE), 0);
    ASSERT_EQ(fault_numbers(), (std::vector<int32_t>{E_LC0020_UNEXPECTED}));
    // The trace leaves records in raised() too, so the fault is looked up at the end of the list
    // and not at its start.
    const Raised &fault = raised().back();
    EXPECT_EQ(fault.data, "GCA_RESPONSE");
    EXPECT_EQ(fault.args, (std::vector<std::string>{"GCA_TDESCR", "6"}));
    EXPECT_TRUE(complete());
}

TEST_F(MessageReader, PeerClosingDuringReceiveLosesTheLink)
{
    // The fault and the lost-link flag are the same in both passes; only the ZR_CB_LINK_LOST
    // callback is left out while connecting.
    for (const bool connecting : {false, true}) {
        SCOPED_TRACE(connecting);
        raised().clear();
        connect({Step::stall(50), Step::close()});
        // The fixture has already connected, so the flag is set by hand to make the reader act as
        // if the connection were still being made.
        if (connecting)
            conn_->cg_msg_flags |= ZR_CGM_CONNECTING;
        read_to(GCA_RESPONSE);
        EXPECT_TRUE(complete());
        EXPECT_NE(conn_->cg_flags & ZR_CG_LINK_LOST, 0u);
        ASSERT_EQ(fault_numbers(), (std::vector<int32_t>{E_LC0025_RECEIVE_LOST}));
        EXPECT_EQ(raised()[0].data.rfind("E_GC0001 -- ", 0), 0u);
        EXPECT_EQ(count_of(ZR_CB_LINK_LOST), connecting ? 0 : 1);
        disconnect();
    }
}

TEST_F(MessageReader, FramesTheLibraryRefusesLoseTheLink)
{
    // The first header word is the length and the last the reserved word. In the third row only 8
    // bytes follow a stated length of 2147483647, so the refusal has to come from the header,
    // without waiting for the data.
    const struct {
        const char *what;
        testpeer::FrameHeader header;
        std::size_t data;
        const char *status;
    } cases[] = {
        {"longer than the buffer", {2000, GCA_TUPLES, 1, 0}, 2000, "E_GC010c -- "},
        {"reserved word set", {4, GCA_TUPLES, 1, 9}, 4, "E_GC010b -- "},
        {"length of 2^31-1", {0x7FFFFFFF, GCA_TUPLES, 1, 0}, 8, "E_GC010b -- "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        raised().clear();
        connect({Step::raw_frame(c.header, Bytes(c.data, 0x41))});
        read_to(GCA_RESPONSE);
        EXPECT_TRUE(complete());
        EXPECT_NE(conn_->cg_flags & ZR_CG_LINK_LOST, 0u);
        // Unlike a link closed by the peer, a refused frame is reported as a failed service: the
        // data names the service and the status text moves to the first argument.
        ASSERT_EQ(fault_numbers(), (std::vector<int32_t>{E_LC0001_SERVICE_FAILED}));
        EXPECT_EQ(raised()[0].data, "GCA_RECEIVE");
        ASSERT_EQ(raised()[0].args.size(), 1u);
        EXPECT_EQ(raised()[0].args[0].rfind(c.status, 0), 0u) << raised()[0].args[0];
        EXPECT_EQ(count_of(ZR_CB_LINK_LOST), 1);
        disconnect();
    }
}

TEST_F(MessageReader, ReleaseAndRejectRaiseTheirErrors)
{
    const Bytes list = golden::errors({{ss_encode("08004"), 0, 4000, {"refused"}}});
    connect({Step::send(GCA_REJECT, list)});
    // The read asks for GCA_ACCEPT, but a rejection ends it as well, with its error raised from
    // the list in the message.
    read_to(GCA_ACCEPT);
    EXPECT_TRUE(complete());
    // A single record means that a rejection, unlike the release below, does not call
    // ZR_CB_LINK_LOST.
    ASSERT_EQ(raised().size(), 1u);
    EXPECT_EQ(raised()[0].operation, ZR_CB_ERROR);
    EXPECT_EQ(raised()[0].code, ZR_GE_CONNECTION);
    EXPECT_EQ(raised()[0].sqlstate, "08004");
    EXPECT_EQ(raised()[0].data, "refused");
    disconnect();

    // The release loses the link after its errors are raised, once, even
    // when its list continues in a second buffer.
    raised().clear();
    // The first 20 bytes end inside the error list, so the reader has to fetch the second buffer
    // before the link is marked as lost.
    connect({Step::send(GCA_RELEASE, list).frames({20, list.size() - 20})});
    read_to(GCA_RESPONSE);
    EXPECT_TRUE(complete());
    EXPECT_NE(conn_->cg_flags & ZR_CG_LINK_LOST, 0u);
    // Order matters: the error comes first, then the loss of the link, and neither is repeated for
    // the second buffer.
    ASSERT_EQ(raised().size(), 2u);
    EXPECT_EQ(raised()[0].operation, ZR_CB_ERROR);
    EXPECT_EQ(raised()[0].data, "refused");
    EXPECT_EQ(raised()[1].operation, ZR_CB_LINK_LOST);
    disconnect();

    // After an ATTENTION a rejection's errors are not read.
    raised().clear();
    connect({Step::send(GCA_REJECT, list)});
    // Setting the last sent type by hand stands in for sending an ATTENTION. The rejection still
    // completes the results, but its list is skipped.
    conn_->cg_send_type = GCA_ATTENTION;
    ZRcc3_read_buffer(conn_, -1, 0);
    EXPECT_EQ(conn_->cg_recv_type, GCA_REJECT);
    EXPECT_TRUE(complete());
    EXPECT_TRUE(raised().empty());
}

TEST_F(MessageReader, TracePromptAndCopyMapGoToTheCallback)
{
    const Bytes map = Golden().i4(0).i4(1).i4(0).i4(0).i4(0).bytes();
    connect({Step::send(GCA_TRACE, Golden().text("abc").bytes()),
             Step::send(GCA_TRACE, Golden().text("def").bytes()),
             Step::send(GCA_PROMPT, Golden().i4(0).i4(0).i4(10).i4(0).bytes()),
             Step::send(GCA_C_INTO, map), Step::send(GCA1_C_FROM, map),
             Step::send(GCA_RESPONSE, golden::response(0, 0))});
    read_to(GCA_RESPONSE);
    // Two traces, the end of their run, the prompt and two copy maps make six; the final response
    // raises nothing.
    ASSERT_EQ(raised().size(), 6u);
    EXPECT_EQ(raised()[0].operation, ZR_CB_TRACE);
    // The code marks the place in a run of traces: 1 for the first, 0 for a later one, and -1 once
    // another message ends the run.
    EXPECT_EQ(raised()[0].code, 1);
    EXPECT_EQ(raised()[0].count, 1);
    EXPECT_EQ(raised()[0].data, "abc");
    EXPECT_EQ(raised()[1].code, 0);
    EXPECT_EQ(raised()[1].data, "def");
    EXPECT_EQ(raised()[2].operation, ZR_CB_TRACE);   // the run of traces ended
    EXPECT_EQ(raised()[2].code, -1);
    EXPECT_EQ(raised()[3].operation, ZR_CB_PROMPT);
    EXPECT_EQ(raised()[3].count, 1);
    // The whole prompt body is handed over: four words of 4 bytes.
    EXPECT_EQ(raised()[3].data.size(), 16u);
    EXPECT_EQ(raised()[4].operation, ZR_CB_COPY);
    EXPECT_EQ(raised()[4].code, GCA_C_INTO);
    EXPECT_EQ(raised()[5].operation, ZR_CB_COPY);
    EXPECT_EQ(raised()[5].code, GCA1_C_FROM);
    EXPECT_EQ(conn_->cg_response.gca_rowcount, 0);
    disconnect();

    // During a COPY statement the map goes to the caller; reading results
    // ends the COPY flag.
    raised().clear();
    connect({Step::send(GCA_C_FROM, map), Step::send(GCA_RESPONSE, golden::response(0, 0))});
    // Without this flag the map would go to ZR_CB_COPY, as in the first half. With it the read
    // stops at the map and leaves it to the caller.
    conn_->cg_flags |= ZR_CG_COPY;
    EXPECT_EQ(ZRcgc_read_results(conn_, 1, GCA_C_FROM), 0);
    EXPECT_EQ(conn_->cg_recv_type, GCA_C_FROM);
    EXPECT_EQ(conn_->cg_flags & ZR_CG_COPY, 0u);
    EXPECT_TRUE(raised().empty());
}

TEST_F(MessageReader, EventsReachTheCallbackWhichReadsThem)
{
    // The name is sent as a 4-byte length, here 2, followed by its characters; the callback below
    // reads them in that order.
    const Bytes event = Golden().i4(2).text("ev").i4(0).i4(0).bytes();
    // The peer waits for a query before it sends the first event, which is what makes the poll
    // below find nothing.
    connect({Step::expect(GCA_QUERY), Step::send(GCA_EVENT, event), Step::send(GCA_EVENT, event),
             Step::send(GCA_ERROR, golden::errors({{ss_encode("42000"), 0, 1, {"x"}}})),
             Step::send(GCA_TUPLES, Bytes(3, 0))});
    // Nothing queued: a poll gives 0 and no message.
    EXPECT_EQ(ZRcgc_event_read(conn_, 0), 0);
    EXPECT_EQ(conn_->cg_recv_type, 0);
    // Sending the query lets the peer go on to the events.
    ZRcgc_init_msg(conn_, GCA_QUERY, 2, 0);
    ZRcgc_end_msg(conn_);
    // The callback reads the event's name while it runs.
    std::string name;
    on_raise() = [&](int32_t operation) {
        if (operation != ZR_CB_EVENT)
            return;
        int32_t length = 0;
        char text[2];
        DB_DATA_VALUE count{&length, 4, DB_INT_TYPE, 0}, value{text, 2, DB_CHA_TYPE, 0};
        // Values come off the message in order, so the length must be read before the text. The
        // results are byte counts, and the name stays empty if either read falls short.
        if (ZRcgc_get_value(conn_, GCA_EVENT, 0, &count) == 4 &&
            ZRcgc_get_value(conn_, GCA_EVENT, 0, &value) == 2)
            name.assign(text, 2);
    };
    EXPECT_EQ(ZRcgc_event_read(conn_, -1), 0);
    EXPECT_EQ(count_of(ZR_CB_EVENT), 1);
    EXPECT_EQ(name, "ev");
    EXPECT_EQ(conn_->cg_msg_flags & ZR_CGM_EVENT_WAIT, 0u);
    // Held back: received, not raised.
    conn_->cg_msg_flags |= ZR_CGM_HOLD_EVENTS;
    // The event is still received and the result is still 0; the caller learns of it from
    // cg_recv_type, since the callback count stays at 1.
    EXPECT_EQ(ZRcgc_event_read(conn_, -1), 0);
    EXPECT_EQ(conn_->cg_recv_type, GCA_EVENT);
    EXPECT_EQ(count_of(ZR_CB_EVENT), 1);
    // An error instead: 1; anything else: a fault and 1.
    EXPECT_EQ(ZRcgc_event_read(conn_, -1), 1);
    EXPECT_EQ(count_of(ZR_CB_ERROR), 1);
    EXPECT_EQ(ZRcgc_event_read(conn_, -1), 1);
    ASSERT_EQ(fault_numbers(), (std::vector<int32_t>{E_LC0020_UNEXPECTED}));
    EXPECT_EQ(raised().back().data, "GCA_EVENT");
    EXPECT_EQ(raised().back().args, (std::vector<std::string>{"GCA_TUPLES", "3"}));
    // A null connection gives 1, the same result as an error, while ZRcgc_read_results gives 0 for
    // it.
    EXPECT_EQ(ZRcgc_event_read(nullptr, 0), 1);
}

TEST_F(MessageReader, CopyRowsAreReadBufferByBufferUpToTheResponse)
{
    connect({Step::send(GCA_CDATA, Golden().text("row1row2").bytes()).frames({4, 4}),
             Step::send(GCA_RESPONSE, golden::response(0, 2))});
    // The caller supplies no buffer: the reader fills in both the pointer and the length.
    DB_DATA_VALUE data{};
    // Each call hands over one buffer, not one message: the 8 bytes sent as 4 + 4 take two calls,
    // both returning GCA_CDATA.
    EXPECT_EQ(ZRcgcp5_read_data(conn_, &data), GCA_CDATA);
    EXPECT_EQ(
        std::string(static_cast<char *>(data.db_data), static_cast<std::size_t>(data.db_length)),
        "row1");
    EXPECT_EQ(ZRcgcp5_read_data(conn_, &data), GCA_CDATA);
    EXPECT_EQ(
        std::string(static_cast<char *>(data.db_data), static_cast<std::size_t>(data.db_length)),
        "row2");
    // The response ends the rows. The pointer is reset to null, so the caller is not left with the
    // last row's address.
    EXPECT_EQ(ZRcgcp5_read_data(conn_, &data), GCA_RESPONSE);
    EXPECT_EQ(data.db_data, nullptr);
    EXPECT_EQ(conn_->cg_response.gca_rowcount, 2);
    EXPECT_EQ(ZRcgcp5_read_data(conn_, &data), GCA_RESPONSE);   // results complete
}

TEST_F(MessageReader, NullOrClosedConnectionReadsNothing)
{
    // These calls must return without touching the null pointer; the two below that give no result
    // only have to come back.
    EXPECT_EQ(ZRcgc_read_results(nullptr, 1, GCA_RESPONSE), 0);
    EXPECT_EQ(ZRcgc_more_data(nullptr, GCA_TUPLES), 0);
    char byte = 0;
    DB_DATA_VALUE value{&byte, 1, DB_CHA_TYPE, 0};
    EXPECT_EQ(ZRcgc_get_value(nullptr, GCA_TUPLES, 0, &value), 0);
    ZRcc3_read_buffer(nullptr, 0, 0);
    ZRcc2_read_error(nullptr);
    connect({});
    // The copy flag is set along with the closed flag to show that reading results clears it even
    // when nothing can be read.
    conn_->cg_flags |= ZR_CG_CLOSED | ZR_CG_COPY;
    EXPECT_EQ(ZRcgc_read_results(conn_, 1, GCA_RESPONSE), 0);
    EXPECT_EQ(conn_->cg_flags & ZR_CG_COPY, 0u);
    EXPECT_EQ(ZRcgc_more_data(conn_, GCA_TUPLES), 0);
    ZRcgc_init_msg(conn_, GCA_QUERY, 2, 0);
    // On a closed connection no message is begun, so the send buffer stays empty.
    EXPECT_EQ(conn_->cg_send_used, 0);
    EXPECT_TRUE(raised().empty());
}

}  // namespace
