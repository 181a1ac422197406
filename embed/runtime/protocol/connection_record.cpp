// The connection record of a session: allocated zero-filled with the
// session's callback before the connect fills it, and told whether its
// session is the process's only one (a sole session's release also ends the
// communication library).
#include <cstring>

#include <portlayer/me.h>

#include "protocol_client.h"

extern "C" int32_t ZRcgc_alloc_cgc(ZR_CGC_CONN **conn, ZR_CGC_CALLBACK callback)
{
    if (conn == nullptr)
        return 1;
    int32_t status = 0;
    auto *record = static_cast<ZR_CGC_CONN *>(
        ZRMEreqmem(0, static_cast<uint32_t>(sizeof(ZR_CGC_CONN)), 1, &status));
    if (record == nullptr) {
        *conn = nullptr;
        if (callback != nullptr) {
            const embed::protocol::NumberText text(status);
            ZR_CGC_CBREC report{};
            report.cb_code = ZR_GE_NO_MEMORY;
            report.cb_number = E_LC0014_NO_MEMORY;
            report.cb_count = 1;
            report.cb_data = text.get();
            report.cb_length = static_cast<int16_t>(std::strlen(text.get()));
            callback(ZR_CB_LOCAL, &report);
        }
        return 1;
    }
    record->cg_callback = callback;
    record->cg_response.gca_rowcount = -99;
    record->cg_text_capacity = ZR_CGC_TEXT_CAPACITY;
    *conn = record;
    return 0;
}

extern "C" void ZRcgc_sole_session(ZR_CGC_CONN *conn, int32_t sole)
{
    if (conn != nullptr)
        conn->cg_sole_session = sole != 0 ? 1 : 0;
}
