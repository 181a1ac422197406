// The hooks through which an interactive query monitor drives the run
// time: monitor mode, the statement language, the session's result
// description and outcome, and the protect parameter of the session.
#include <array>
#include <cstring>

#include "embed_protocol.h"
#include "embed_statements.h"
#include "eqdefc.h"
#include "runtime_calls.h"
#include "wire_codec.h"

extern "C" {

void ZRtm(int on)
{
    if (on != 0)
        ZRglbcb->lg_options |= ZR_OPT_MONITOR;
    else
        ZRglbcb->lg_options &= ~ZR_OPT_MONITOR;
}

void ZRtm_dml(int language) { ZRlbqcb->lq_dml = language; }

ZR_LBQ_RDESC *ZRtm_retdesc(ZR_LBQ_RDESC **out)
{
    ZR_LBQ_RDESC *description = &ZRlbqcb->lq_rdesc;
    if (out != nullptr)
        *out = description;
    return description;
}

int ZRtm_status(int *row_count, int *error, int *status, int *flag)
{
    const ZR_LBQ_SESSION &block = *ZRlbqcb;
    if (row_count != nullptr)
        *row_count = block.lq_rowcount;
    if (error != nullptr)
        *error = block.lq_error.err_number;
    if (status != nullptr)
        *status = block.lq_rstatus;
    if (flag != nullptr && (block.lq_rstatus & GCA_RS_FREE_SESSION_DATA) != 0)
        *flag = 1;
    return block.lq_error.err_number;
}

void ZRlq_Protect(int on)
{
    static constexpr char kWord[] = "protect";
    if (ZRqry_start(GCA_MD_ASSOC, 0, static_cast<int32_t>(std::strlen(kWord)), kWord) != 0)
        return;
    // The parameter count and code as raw words, then the value as an
    // integer data value.
    const int32_t words[] = {1, GCA_SUPSYS, on != 0 ? 1 : 0};
    for (int32_t i = 0; i < 3; ++i) {
        std::array<unsigned char, 4> bytes{};
        embed::wire::put_i4(bytes.data(), words[i]);
        DB_DATA_VALUE part{bytes.data(), 4, DB_INT_TYPE, 0};
        ZRcgc_put_msg(ZRlbqcb->lq_cgc, 0, i < 2 ? ZR_PUT_RAW : ZR_PUT_VALUE, &part);
    }
    ZRsyncup(nullptr, 0);
}

}  // extern "C"
