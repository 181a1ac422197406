// The query monitor's hooks against a scripted peer: monitor mode and a
// server error without numbers, the statement language a monitor sets,
// the outcome and result description it reads, and the protect parameter
// sent as a modify-association message.
#include <gtest/gtest.h>

#include <string>

#include "connect_session_fixture.h"
#include "embed_statements.h"

namespace {

using testpeer::Step;

class MonitorHooks : public connect_testing::ConnectStatement {};

TEST_F(MonitorHooks, MonitorModeLeavesNoNumberForAServerErrorWithoutOne)
{
    // Below level 60 an error element's first word is its generic error.
    testpeer::Peer &p = peer_playing({Step::answer({0, 50, 8192}), Step::send(GCA_ACCEPT, {}),
                              Step::expect(GCA_MD_ASSOC), Step::send(GCA_ACCEPT, {}),
                              Step::expect(GCA_QUERY),
                              Step::send(GCA_ERROR, golden::errors({{0, 0, 0, {"no numbers"}}})),
                              Step::send(GCA_RESPONSE,
                                         golden::response(GCA_RS_FREE_SESSION_DATA | 0x1, 3)),
                              Step::expect(GCA_QUERY),
                              Step::send(GCA_RESPONSE, golden::response(0, 1))});
    sql_connect("mydb");
    ASSERT_EQ(sqlca_.sqlcode, 0);
    ZRtm(1);
    EXPECT_NE(ZRglbcb->lg_options & ZR_OPT_MONITOR, 0);
    ZRtm_dml(ZR_DML_DRAL);
    ZRwritio(0, nullptr, 1, 32, 0, "retrieve (x = 1)");
    ZRsyncup(nullptr, 0);
    int rows = -2, error = -2, status = -2, flag = 0;
    EXPECT_EQ(ZRtm_status(&rows, &error, &status, &flag), 0);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(status, GCA_RS_FREE_SESSION_DATA | 0x1);
    EXPECT_EQ(flag, 1);

    // Without the status bit the flag is left alone.
    ZRwritio(0, nullptr, 1, 32, 0, "append t (a = 1)");
    ZRsyncup(nullptr, 0);
    flag = 7;
    ZRtm_status(&rows, &error, &status, &flag);
    EXPECT_EQ(flag, 7);
    EXPECT_EQ(rows, 1);
    ZR_LBQ_RDESC *stored = nullptr;
    EXPECT_EQ(ZRtm_retdesc(&stored), &ZRlbqcb->lq_rdesc);
    EXPECT_EQ(stored, &ZRlbqcb->lq_rdesc);
    ZRtm(0);
    EXPECT_EQ(ZRglbcb->lg_options & ZR_OPT_MONITOR, 0);

    const std::vector<testpeer::Message> sent = after_session(received(p));
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(message_bodies::parse(sent[0].data).language, ZR_DML_DRAL);
}

TEST_F(MonitorHooks, ProtectSendsItsSessionParameter)
{
    testpeer::Peer &p = peer({Step::expect(GCA_MD_ASSOC),
                              Step::send(GCA_RESPONSE, golden::response(0, -1)),
                              Step::expect(GCA_MD_ASSOC),
                              Step::send(GCA_RESPONSE, golden::response(0, -1))});
    sql_connect("mydb");
    ASSERT_EQ(sqlca_.sqlcode, 0);
    ZRlq_Protect(1);
    EXPECT_EQ(ZRlbqcb->lq_error.err_number, 0);
    ZRlq_Protect(0);
    EXPECT_EQ(ZRlbqcb->lq_error.err_number, 0);
    const std::vector<testpeer::Message> sent = after_session(received(p));
    ASSERT_GE(sent.size(), 2u);
    // Count 1, code 770, then an integer data value (type 30, precision 0,
    // length 4) of 1 or 0.
    const std::string head = "01 00 00 00 02 03 00 00 1e 00 00 00 00 00 00 00 04 00 00 00 ";
    EXPECT_EQ(sent[0].type, static_cast<uint32_t>(GCA_MD_ASSOC));
    EXPECT_EQ(testpeer::to_hex(sent[0].data), head + "01 00 00 00");
    EXPECT_EQ(testpeer::to_hex(sent[1].data), head + "00 00 00 00");
}

}  // namespace
