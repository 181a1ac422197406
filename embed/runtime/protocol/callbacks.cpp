// How the protocol client tells the run time what happened: the numbered
// operations of the session's callback, the faults and local errors of the
// client (each of which completes the statement's results), and the loss of
// the link, raised once however many calls meet it.
#include <algorithm>
#include <cstring>

#include "protocol_client.h"

namespace embed::protocol {

void raise(ZR_CGC_CONN &conn, int32_t operation, ZR_CGC_CBREC *record)
{
    if (conn.cg_callback != nullptr)
        conn.cg_callback(operation, record);
}

void fault(ZR_CGC_CONN &conn, int32_t number, std::initializer_list<const char *> args)
{
    std::array<const char *, 4> given{};
    std::copy_n(args.begin(), std::min<std::size_t>(args.size(), given.size()), given.begin());
    ZRcc1_util_error(&conn, 0, number, static_cast<int32_t>(std::min<std::size_t>(args.size(), 4)),
                     given[0], given[1], given[2], given[3]);
}

bool mark_link_lost(ZR_CGC_CONN &conn)
{
    const bool first = (conn.cg_flags & ZR_CG_LINK_LOST) == 0;
    conn.cg_flags |= ZR_CG_LINK_LOST;
    return first;
}

void lost_link_raise(ZR_CGC_CONN &conn, bool first)
{
    if (first && (conn.cg_msg_flags & ZR_CGM_CONNECTING) == 0)
        raise(conn, ZR_CB_LINK_LOST, nullptr);
}

void drop_message(ZR_CGC_CONN &conn)
{
    conn.cg_recv_consumed = conn.cg_recv_length;
    if ((conn.cg_rd_flags & ZR_CGR_IN_MESSAGE) != 0)
        conn.cg_rd_flags |= ZR_CGR_DISCARD;
}

}  // namespace embed::protocol

extern "C" void ZRcc1_util_error(ZR_CGC_CONN *conn, int32_t local, int32_t number, int32_t count,
                                 const char *a1, const char *a2, const char *a3, const char *a4)
{
    if (conn == nullptr)
        return;
    ZR_CGC_CBREC record{};
    record.cb_code = local != 0 ? ZR_GE_BAD_STATEMENT : ZR_GE_PROTOCOL;
    record.cb_number = number;
    record.cb_count = static_cast<int16_t>(std::clamp(count, 0, 4));
    record.cb_data = a1;
    record.cb_length =
        a1 != nullptr ? static_cast<int16_t>(std::min<std::size_t>(std::strlen(a1), INT16_MAX)) : 0;
    record.cb_args[0] = a2;
    record.cb_args[1] = a3;
    record.cb_args[2] = a4;
    embed::protocol::raise(*conn, local != 0 ? ZR_CB_LOCAL : ZR_CB_PROTOCOL, &record);
    embed::protocol::set_complete(*conn);
}
