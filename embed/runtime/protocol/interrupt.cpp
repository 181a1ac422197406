// Interrupting a running statement: the client ends the message it was
// sending, when part of it has gone already, sends GCA_ATTENTION, which the
// communication library carries expedited, and drops everything the server
// still sends for the statement until it acknowledges with GCA_IACK, or
// until the link is lost.
#include "protocol_client.h"
#include "wire_codec.h"

extern "C" void ZRcgc_break(ZR_CGC_CONN *conn, int32_t interrupt_kind)
{
    if (conn == nullptr || embed::protocol::closed(*conn))
        return;
    if (conn->cg_stream != nullptr && (conn->cg_stream->cs_flags & ZR_CS_LOADING) != 0)
        ZRcga6_reset_stream(conn);
    // The server reads whole messages: one begun is ended with what its
    // buffer holds, or the server would wait for its rest and not see the
    // interrupt. What it does with the cut message, the interrupt undoes.
    if ((conn->cg_msg_flags & ZR_CGM_PART_SENT) != 0 && ZRcc1_send(conn, 1) != 0)
        return;
    ZRcgc_init_msg(conn, GCA_ATTENTION, conn->cg_language, 0);
    embed::wire::Byte kind[4];
    embed::wire::put_i4(kind, interrupt_kind);
    ZRcc3_put_bytes(conn, 1, 4, kind);
    ZRcgc_end_msg(conn);
    // After the ATTENTION the reader is in interrupt mode and copies,
    // reads and reports nearly nothing; what reaches this loop is dropped
    // until the acknowledgement. A lost link (the ATTENTION's own send
    // included) or a failed receive ends the wait.
    while ((conn->cg_flags & ZR_CG_LINK_LOST) == 0 &&
           embed::protocol::receive(*conn, -1, GCA_CHANNEL_NORMAL) !=
               embed::protocol::Receipt::failed &&
           conn->cg_recv_type != GCA_IACK) {
    }
    conn->cg_flags &= ~ZR_CG_COPY;
}
