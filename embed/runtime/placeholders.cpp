// Link placeholders: routines of later parts of the run time that the
// session calls and the protocol client already reach. They sit on every
// session path or behind a slot nothing fills yet, so each acts as the run
// time needs while the work it stands for is missing,
// instead of reporting an internal error. Each group is replaced by the
// work named in its comment.
#include "embed_protocol.h"
#include "eqdefc.h"
#include "runtime_calls.h"

extern "C" {

// Long values; replaced by the long-value work. A value the statement
// would send as a long value fails the statement (40204 with E_LQ0017);
// the long-value state it sets is cleared again.
int ZRLQlpd_LoPutData(int, int, int, const void *, int, int)
{
    ZRlocerr(ZR_GE_CONVERSION, E_LQ0017_CANNOT_SEND, 0, 0);
    ZRlbqcb->lq_qflags |= ZR_QF_FAILED;
    return 0;
}
// A long column of a row fails the statement (40204 with E_LQ000A and the
// column number) until the long-value work reads it.
int32_t ZRLQlvg_LoValueGet(short *, int32_t, int32_t, int32_t, void *, DB_DATA_VALUE *,
                           int32_t column_number)
{
    embed::IdText number(column_number);
    ZRlocerr(ZR_GE_CONVERSION, E_LQ000A_FETCH_CONVERSION, 0, 1, number.get());
    ZRlbqcb->lq_qflags = (ZRlbqcb->lq_qflags | ZR_QF_FAILED) & ~ZR_QF_DATA_WARN;
    return 0;
}
// A data handler of a descriptor-area entry fails the statement the same
// way (40204 with E_LQ000A), until the long-value work runs it.
int ZRLQldh_LoDataHandler(int, short *, ZR_HANDLER_ROUTINE, void *)
{
    embed::IdText number(ZRlbqcb->lq_rdesc.rd_column + 1);
    ZRlocerr(ZR_GE_CONVERSION, E_LQ000A_FETCH_CONVERSION, 0, 1, number.get());
    ZRlbqcb->lq_qflags = (ZRlbqcb->lq_qflags | ZR_QF_FAILED) & ~ZR_QF_DATA_WARN;
    return 0;
}
void ZRLQlcc_LoCbClear(void)
{
    ZR_LBQ_SESSION *block = ZRlbqcb;
    block->lq_lo_flags = 0;
    block->lq_lo_word1 = 0;
    block->lq_lo_word2 = 0;
    block->lq_lo_short = 0;
    block->lq_lo_byte = 0;
}

}  // extern "C"
