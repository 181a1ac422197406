// Interrupts: the client's ATTENTION goes expedited on the second send
// block and what the server still sends is dropped until its
// acknowledgement (or a lost link); the COPY client's poll for an interrupt
// from the server answers it and reads the response that follows.
#include <cstring>
#include <string>
#include <vector>

#include <cmnutil/sqlstate.h>

#include "protocol_fixture.h"

namespace {

using testpeer::Bytes;
using testpeer::Golden;
using testpeer::Step;

class Interrupt : public Protocol {};

TEST_F(Interrupt, BreakSendsAttentionExpeditedAndDropsResultsUntilTheAcknowledgement)
{
    connect({Step::expect(GCA_QUERY), Step::send(GCA_TUPLES, Bytes(8, 1)),
             Step::expect(GCA_ATTENTION),
             Step::send(GCA_TUPLES, Bytes(8, 2)).frames({4, 4}),
             Step::send(GCA_ERROR, golden::errors({{ss_encode("42000"), 0, 1, {"late"}}})),
             Step::send(GCA_TRACE, Golden().text("trace").bytes()),
             Step::send(GCA_RESPONSE, golden::response(0, 9)),
             Step::send(GCA_IACK, Golden().i4(0).bytes()),
             Step::expect(GCA_COMMIT), Step::send(GCA_RESPONSE, golden::response(0x80, -1))});
    ZRcgc_init_msg(conn_, GCA_QUERY, 2, 0);
    ZRcgc_end_msg(conn_);
    EXPECT_EQ(ZRcgc_read_results(conn_, 1, GCA_TUPLES), 0);
    conn_->cg_flags |= ZR_CG_COPY;
    ZRcgc_break(conn_, 1);
    EXPECT_EQ(conn_->cg_recv_type, GCA_IACK);
    EXPECT_EQ(conn_->cg_send[1].message_type, GCA_ATTENTION);
    EXPECT_EQ(conn_->cg_flags & ZR_CG_COPY, 0u);
    EXPECT_EQ(conn_->cg_response.gca_rowcount, -99);   // not copied after the ATTENTION
    EXPECT_TRUE(raised().empty());
    // The connection is in step again: the next statement reads its own
    // response.
    ZRcgc_init_msg(conn_, GCA_COMMIT, 2, 0);
    ZRcgc_end_msg(conn_);
    read_to(GCA_RESPONSE);
    EXPECT_EQ(conn_->cg_response.gca_rqstatus, 0x80);
    EXPECT_EQ(conn_->cg_response.gca_rowcount, -1);
    const testpeer::Record &record = finish();
    const testpeer::Frame *attention = nullptr;
    for (const testpeer::Frame &frame : record.frames)
        if (frame.header.type == GCA_ATTENTION)
            attention = &frame;
    ASSERT_NE(attention, nullptr);
    EXPECT_EQ(attention->header.flags, testpeer::flag_end_of_message | testpeer::flag_expedited);
    EXPECT_EQ(testpeer::to_hex(attention->data), "01 00 00 00");
}

TEST_F(Interrupt, PeerDroppingTheLinkEndsTheBreak)
{
    connect({Step::expect(GCA_ATTENTION), Step::close()});
    ZRcgc_break(conn_, 0);
    EXPECT_NE(conn_->cg_flags & ZR_CG_LINK_LOST, 0u);
    EXPECT_EQ(fault_numbers(), (std::vector<int32_t>{E_LC0025_RECEIVE_LOST}));
    EXPECT_EQ(count_of(ZR_CB_LINK_LOST), 1);
    // On a lost link nothing more is sent or waited for.
    raised().clear();
    ZRcgc_break(conn_, 0);
    EXPECT_TRUE(raised().empty());
    // A closed connection is not interrupted.
    conn_->cg_flags |= ZR_CG_CLOSED;
    ZRcgc_break(conn_, 0);
    ZRcgc_break(nullptr, 0);
    EXPECT_TRUE(raised().empty());
}

// After the peer has seen a row it sends its expedited message and then an
// acknowledgement on the normal channel; once the client has read that, the
// expedited message is waiting for the poll.
void read_past_the_row(ZR_CGC_CONN *conn)
{
    ZRcc3_read_buffer(conn, -1, GCA_CHANNEL_NORMAL);
    EXPECT_EQ(conn->cg_recv_type, GCA_ACK);
}

TEST_F(Interrupt, CopyPollAnswersTheServersInterruptAndReadsTheResponse)
{
    for (const int32_t status : {7, 32}) {
        SCOPED_TRACE(status);
        raised().clear();
        connect({Step::expect(GCA_CDATA),
                 Step::send(GCA_NP_INTERRUPT, Golden().i4(0).bytes()).expedited(),
                 Step::send(GCA_ACK, Golden().i4(0).bytes()), Step::expect(GCA_IACK),
                 Step::send(GCA_RESPONSE, golden::response(status, 0))});
        ZRcgc_init_msg(conn_, GCA_CDATA, 2, 0);
        // Nothing is pending until the peer has seen a row.
        EXPECT_EQ(ZRcgcp4_write_read_poll(conn_, GCA_CDATA), 32);
        EXPECT_EQ(conn_->cg_recv_type, 0);
        DB_DATA_VALUE area{};
        ZRcgcp3_write_data(conn_, 0, 0, &area);
        std::memcpy(area.db_data, "row", 3);
        EXPECT_EQ(ZRcgcp3_write_data(conn_, 1, 3, &area), 0);
        read_past_the_row(conn_);
        EXPECT_EQ(ZRcgcp4_write_read_poll(conn_, GCA_CDATA), status);
        // A status of 32 lets the copy go on in a new data message.
        EXPECT_EQ(conn_->cg_send_type, status == 32 ? GCA_CDATA : GCA_IACK);
        EXPECT_TRUE(raised().empty());
        const testpeer::Record &record = finish();
        ASSERT_GE(record.messages.size(), 3u);
        EXPECT_EQ(record.messages[2].type, GCA_IACK);
        EXPECT_EQ(testpeer::to_hex(record.messages[2].data), "00 00 00 00");
        disconnect();
    }
}

TEST_F(Interrupt, CopyPollMeetingAnotherMessageIsAFault)
{
    connect({Step::expect(GCA_CDATA), Step::send(GCA_TUPLES, Bytes(5, 0)).expedited(),
             Step::send(GCA_ACK, Golden().i4(0).bytes())});
    ZRcgc_init_msg(conn_, GCA_CDATA, 2, 0);
    DB_DATA_VALUE area{};
    ZRcgcp3_write_data(conn_, 0, 0, &area);
    EXPECT_EQ(ZRcgcp3_write_data(conn_, 1, 1, &area), 0);
    read_past_the_row(conn_);
    EXPECT_EQ(ZRcgcp4_write_read_poll(conn_, GCA_CDATA), 1);
    ASSERT_EQ(fault_numbers(), (std::vector<int32_t>{E_LC0020_UNEXPECTED}));
    EXPECT_EQ(raised()[0].data, "GCA_NP_INTERRUPT");
    EXPECT_EQ(raised()[0].args, (std::vector<std::string>{"GCA_TUPLES", "5"}));
}

}  // namespace
