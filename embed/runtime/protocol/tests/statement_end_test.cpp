// The end of a statement copies the figures of the server's last response
// from the session's connection into the SQL communications area: the
// error words 1, 4 and 5 and the cost, beside the row count.
#include <gtest/gtest.h>

#include <cstring>

#include <portlayer/me.h>

#include "embed_protocol.h"
#include "embed_session.h"
#include "eqdefc.h"
#include "eqsqlca.h"

// The statement end of the run time (its internal calls are not on this
// program's include path).
extern "C" void ZRsqEnd(void);

namespace {

TEST(StatementEnd, TheResponseFiguresComeFromTheConnection)
{
    int32_t id = 1;
    ASSERT_EQ(ZRLQsnSessionNew(&id), 1);
    ZR_LBQ_SESSION *session = ZRglbcb->lg_sessions;
    ZRLQssSwitchSession(session);
    ZR_CGC_CONN *connection = nullptr;
    ASSERT_EQ(ZRcgc_alloc_cgc(&connection, nullptr), 0);
    connection->cg_response.gca_errd1 = 11;
    connection->cg_response.gca_cost = 33;
    connection->cg_response.gca_errd4 = 44;
    connection->cg_response.gca_errd5 = 55;
    session->lq_cgc = connection;

    ZRSQLCA area{};
    ZRsqInit(&area);
    session->lq_rowcount = 1;
    session->lq_rstatus = 0x80;
    ZRsqEnd();
    EXPECT_EQ(area.sqlcode, 0);
    EXPECT_EQ(area.sqlerrd[1], 11);
    EXPECT_EQ(area.sqlerrd[2], 1);
    EXPECT_EQ(area.sqlerrd[3], 33);
    EXPECT_EQ(area.sqlerrd[4], 44);
    EXPECT_EQ(area.sqlerrd[5], 55);

    session->lq_cgc = nullptr;
    MEfree(connection);
    ZRLQsdSessionDrop(id);
}

}  // namespace
