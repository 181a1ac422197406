// The end of an association: the release message to the server, the
// disassociation, the end of the communication library for the process's
// only session, and the freeing of the connection record. A connection
// handed over by a parent is never released here: the parent goes on with
// it.
#include <array>

#include <string.h>

#include <portlayer/me.h>

#include "protocol_client.h"

namespace embed::protocol {

void free_connection(ZR_CGC_CONN *&conn)
{
    if (conn == nullptr)
        return;
    if (conn->cg_memory != nullptr) {
        // A GCA_MD_ASSOC that never ended (its WITH clause did not) still
        // holds the session's passwords in the send area.
        if (conn->cg_send_data != nullptr && conn->cg_send_size > 0)
            explicit_bzero(conn->cg_send_data, static_cast<std::size_t>(conn->cg_send_size));
        MEfree(conn->cg_memory);
    }
    if (conn->cg_client_text != nullptr)
        MEfree(conn->cg_client_text);
    if (conn->cg_trace.ct_hold != nullptr)
        MEfree(conn->cg_trace.ct_hold);
    if (conn->cg_copy_text != nullptr)
        MEfree(conn->cg_copy_text);
    MEfree(conn);
    conn = nullptr;
}

}  // namespace embed::protocol

extern "C" {

void ZRcc3_discon_service(ZR_CGC_CONN *conn)
{
    if (conn == nullptr)
        return;
    GCA_DISASSOC_BLOCK disassoc{};
    ZRgca_disassoc(&disassoc, conn->cg_assoc_id);
    // The id may name another association once the socket is reused.
    conn->cg_assoc_id = -1;
    if (conn->cg_sole_session != 0) {
        GCA_TERMINATE_BLOCK terminate{};
        ZRgca_terminate(&terminate);
    }
}

void ZRcgc_disconnect(ZR_CGC_CONN **connp, int32_t keep)
{
    if (connp == nullptr || *connp == nullptr)
        return;
    ZR_CGC_CONN &conn = **connp;
    // A record that never reached its server holds no association.
    const bool associated = conn.cg_memory != nullptr;
    if ((conn.cg_flags & (ZR_CG_INHERITED | ZR_CG_CLOSED)) == 0 && associated) {
        if (keep == 0 && (conn.cg_flags & ZR_CG_LINK_LOST) == 0) {
            std::array<unsigned char, 4> no_errors{};
            DB_DATA_VALUE count{no_errors.data(), 4, DB_INT_TYPE, 0};
            ZRcgc_init_msg(&conn, GCA_RELEASE, conn.cg_language, 0);
            ZRcgc_put_msg(&conn, 0, ZR_PUT_RAW, &count);
            ZRcgc_end_msg(&conn);
        }
        ZRcc3_discon_service(&conn);
    }
    conn.cg_flags |= ZR_CG_CLOSED;
    if (keep != 0)
        return;
    if (conn.cg_trace.ct_writer != nullptr && conn.cg_sole_session != 0)
        conn.cg_trace.ct_writer(2, 0, nullptr);
    embed::protocol::free_connection(*connp);
}

}  // extern "C"
