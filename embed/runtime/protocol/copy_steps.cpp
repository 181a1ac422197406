// The protocol steps of the COPY client: acknowledging, answering with a
// response, sending the rows the caller put into the data area, looking for
// an interrupt from the server between rows, and reading the rows the
// server sends.
#include "protocol_client.h"
#include "wire_codec.h"

namespace {

using namespace embed::protocol;
namespace wire = embed::wire;

constexpr int32_t kNothingPending = 32;   // also the response status that lets the copy go on

// A message of `type` whose body is `size` bytes, sent at once.
void send_message(ZR_CGC_CONN &conn, int32_t type, const wire::Byte *body, int32_t size)
{
    ZRcgc_init_msg(&conn, type, conn.cg_language, 0);
    ZRcc3_put_bytes(&conn, 1, size, body);
    ZRcgc_end_msg(&conn);
}

void send_word(ZR_CGC_CONN &conn, int32_t type, int32_t value)
{
    wire::Byte body[4];
    wire::put_i4(body, value);
    send_message(conn, type, body, 4);
}

}  // namespace

extern "C" {

void ZRcgcp1_write_ack(ZR_CGC_CONN *conn, int32_t value)
{
    if (conn != nullptr)
        send_word(*conn, GCA_ACK, value);
}

void ZRcgcp2_write_response(ZR_CGC_CONN *conn, const GCA_RE_DATA *response)
{
    if (conn == nullptr || response == nullptr)
        return;
    // Encoded before the message opens: opening resets the connection's own
    // response data, which the caller may have passed.
    wire::Byte body[GCA_RE_DATA_SIZE];
    wire::Writer writer(body);
    wire::encode(writer, *response);
    send_message(*conn, GCA_RESPONSE, body, GCA_RE_DATA_SIZE);
}

int32_t ZRcgcp3_write_data(ZR_CGC_CONN *conn, int32_t end_of_message, int32_t length,
                           DB_DATA_VALUE *area)
{
    if (conn == nullptr)
        return 1;
    int32_t result = 0;
    if (length > conn->cg_send_size) {
        const TypeName type(conn->cg_send_type);
        const StatusText status(GC_BAD_BLOCK);
        fault(*conn, E_LC0030_SEND_FAILED, {"GCA_SEND", type.get(), status.get()});
        result = 1;
    } else if (length > 0) {
        conn->cg_send_used = length;
        result = ZRcc1_send(conn, end_of_message);
    }
    if (area != nullptr) {
        area->db_data = conn->cg_send_data;
        area->db_length = conn->cg_send_size;
    }
    return result;
}

int32_t ZRcgcp4_write_read_poll(ZR_CGC_CONN *conn, int32_t type)
{
    if (conn == nullptr)
        return 1;
    const Receipt receipt = receive(*conn, 0, GCA_CHANNEL_EXPEDITED);
    if (receipt == Receipt::nothing)
        return kNothingPending;
    if (receipt == Receipt::failed)
        return 1;
    const int32_t received = conn->cg_recv_type;
    if (received == GCA_NP_INTERRUPT || received == GCA_ATTENTION) {
        send_word(*conn, GCA_IACK, 0);
        while (ZRcgc_read_results(conn, 1, GCA_RESPONSE) != 0) {
        }
        const int32_t status = conn->cg_response.gca_rqstatus;
        if (status == kNothingPending)
            ZRcgc_init_msg(conn, type, conn->cg_language, 0);
        return status;
    }
    const TypeName name(received);
    const NumberText length(conn->cg_recv_length);
    fault(*conn, E_LC0020_UNEXPECTED, {"GCA_NP_INTERRUPT", name.get(), length.get()});
    return 1;
}

int32_t ZRcgcp5_read_data(ZR_CGC_CONN *conn, DB_DATA_VALUE *data)
{
    if (data != nullptr) {
        data->db_data = nullptr;
        data->db_length = 0;
    }
    if (conn == nullptr)
        return GCA_RESPONSE;
    for (;;) {
        if (complete(*conn))
            return GCA_RESPONSE;
        receive(*conn, -1, GCA_CHANNEL_NORMAL);
        if (conn->cg_recv_type == GCA_RESPONSE)
            return GCA_RESPONSE;
        if (conn->cg_recv_type == GCA_CDATA) {
            if (data != nullptr) {
                data->db_data = conn->cg_recv_data + conn->cg_recv_consumed;
                data->db_length = left(*conn);
            }
            conn->cg_recv_consumed = conn->cg_recv_length;
            return GCA_CDATA;
        }
    }
}

}  // extern "C"
