// The connection record: what a new one holds, the report when no memory
// is left for it, its sole-session flag, and the records of the client's
// own faults and local errors.
#include <string>

#include "protocol_fixture.h"

namespace {

// Checks what a connection record holds after allocation and how its callback hears of errors. The
// tests hand Protocol::record to ZRcgc_alloc_cgc and read back through raised() what reached it.
// Reports come from a failed allocation and from ZRcc1_util_error, which also marks the record's
// results complete.
class ConnectionRecord : public Protocol {};

TEST_F(ConnectionRecord, NewRecordIsEmptyBeforeTheConnectFillsIt)
{
    ZR_CGC_CONN *conn = nullptr;
    ASSERT_EQ(ZRcgc_alloc_cgc(&conn, &Protocol::record), 0);
    ASSERT_NE(conn, nullptr);
    EXPECT_EQ(conn->cg_callback, &Protocol::record);
    EXPECT_EQ(conn->cg_response.gca_rowcount, -99);
    EXPECT_EQ(conn->cg_text_capacity, ZR_CGC_TEXT_CAPACITY);
    EXPECT_EQ(conn->cg_flags, 0u);
    EXPECT_EQ(conn->cg_msg_flags, 0u);
    EXPECT_EQ(conn->cg_memory, nullptr);
    EXPECT_EQ(conn->cg_stream, nullptr);
    EXPECT_EQ(conn->cg_trace.ct_writer, nullptr);
    EXPECT_EQ(conn->cg_qry_hook, nullptr);
    // Any nonzero argument is stored as 1, so 5 reads back as 1.
    ZRcgc_sole_session(conn, 5);
    EXPECT_EQ(conn->cg_sole_session, 1);
    ZRcgc_sole_session(conn, 0);
    EXPECT_EQ(conn->cg_sole_session, 0);
    ZRcgc_sole_session(nullptr, 1);
    EXPECT_EQ(MEfree(conn), 0);
    // Without a place for the record the call returns 1 and, unlike a lack of memory, raises
    // nothing.
    EXPECT_EQ(ZRcgc_alloc_cgc(nullptr, &Protocol::record), 1);
    EXPECT_TRUE(raised().empty());
}

TEST_F(ConnectionRecord, NoMemoryIsALocalErrorWithTheAllocatorsStatus)
{
    MEfailRequestForTest(1);
    // Starts as a non-null address, never dereferenced, so that the null check below proves the
    // failed call cleared it.
    ZR_CGC_CONN *conn = reinterpret_cast<ZR_CGC_CONN *>(this);
    EXPECT_EQ(ZRcgc_alloc_cgc(&conn, &Protocol::record), 1);
    EXPECT_EQ(conn, nullptr);
    ASSERT_EQ(raised().size(), 1u);
    EXPECT_EQ(raised()[0].operation, ZR_CB_LOCAL);
    EXPECT_EQ(raised()[0].code, ZR_GE_NO_MEMORY);
    EXPECT_EQ(raised()[0].number, E_LC0014_NO_MEMORY);
    EXPECT_EQ(raised()[0].count, 1);
    EXPECT_EQ(raised()[0].data, std::to_string(ME_NO_ALLOC));
}

TEST_F(ConnectionRecord, FaultsAndLocalErrorsCarryTheirArgumentsAndCompleteTheResults)
{
    ZR_CGC_CONN *conn = nullptr;
    ASSERT_EQ(ZRcgc_alloc_cgc(&conn, &Protocol::record), 0);
    ZRcc1_util_error(conn, 0, E_LC0020_UNEXPECTED, 3, "GCA_RESPONSE", "GCA_TUPLES", "12", nullptr);
    EXPECT_NE(conn->cg_msg_flags & ZR_CGM_COMPLETE, 0u);
    // Cleared so that the next check shows the second call setting the bit itself.
    conn->cg_msg_flags = 0;
    ZRcc1_util_error(conn, 1, 0x980035, 1, "3x", nullptr, nullptr, nullptr);
    EXPECT_NE(conn->cg_msg_flags & ZR_CGM_COMPLETE, 0u);
    // With no record there is no callback to reach: three calls, but two reports below.
    ZRcc1_util_error(nullptr, 1, 0x980035, 0, nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(raised().size(), 2u);
    EXPECT_EQ(raised()[0].operation, ZR_CB_PROTOCOL);
    EXPECT_EQ(raised()[0].code, ZR_GE_PROTOCOL);
    EXPECT_EQ(raised()[0].number, E_LC0020_UNEXPECTED);
    EXPECT_EQ(raised()[0].data, "GCA_RESPONSE");
    // Of the three arguments the first becomes data and the other two args.
    EXPECT_EQ(raised()[0].args, (std::vector<std::string>{"GCA_TUPLES", "12"}));
    EXPECT_EQ(raised()[1].operation, ZR_CB_LOCAL);
    EXPECT_EQ(raised()[1].code, ZR_GE_BAD_STATEMENT);
    EXPECT_EQ(raised()[1].data, "3x");
    MEfree(conn);
}

}  // namespace
