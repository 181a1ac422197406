// Link placeholders: routines of later parts of the run time that the
// session calls and the protocol client already reach. They sit on every
// session path or behind a slot nothing fills yet, so each acts as the run
// time needs while no cursor, repeat-query id or stream can exist,
// instead of reporting an internal error. Each group is replaced by the
// work named in its comment.
#include "embed_protocol.h"
#include "eqdefc.h"
#include "runtime_calls.h"

namespace {

// A message that no part of the run time takes yet, as a protocol fault.
void refuse_message(int32_t type)
{
    ZRlocerr(ZR_GE_PROTOCOL, E_LC0024_NOT_EXPECTED, 0, 1, ZRcc2_util_type_name(type));
    if (ZR_CGC_CONN *conn = ZRlbqcb->lq_cgc; conn != nullptr)
        conn->cg_msg_flags |= ZR_CGM_COMPLETE;
}

}  // namespace

extern "C" {

// Database events; replaced by the database-event work. Nothing queues an
// event yet, so the queue these free and show is always empty.
void ZRLQefEvFree(void) {}
void ZRLQedEvDisplay(ZR_EVENT *) {}

// Database events and server prompts, which the session callback hands
// on; replaced by the database-event and server-prompt work. Until then
// each is refused as a message the statement did not expect (37000 with
// E_LC0024 and the message type's name) and the statement's results are
// complete.
void ZRLQeaEvAdd(void) { refuse_message(GCA_EVENT); }
void ZRLQdbprompt(void) { refuse_message(GCA_PROMPT); }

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

// Cursors; replaced by the cursor and pre-fetch stream work. No cursor
// exists, so no fetched row has a column to read: the statement fails
// (30120 with E_LQ0058).
void ZRcsAllFree(void) {}
int ZRcsGetio(short *, int, int, int, void *)
{
    ZRlocerr(ZR_GE_CURSOR_STATE, E_LQ0058_NO_CURSOR_ROW, 0, 0);
    ZRlbqcb->lq_qflags |= ZR_QF_FAILED;
    return 0;
}

// Procedure parameters; replaced by the database-procedure work. Nothing
// starts an EXECUTE PROCEDURE yet, so no parameter is ever being added:
// one given fails the statement as a value that cannot be sent.
int ZRLQprvProcValio(const char *, int, short *, int, int, int, const void *)
{
    ZRlocerr(ZR_GE_CONVERSION, E_LQ0017_CANNOT_SEND, 0, 0);
    ZRlbqcb->lq_qflags |= ZR_QF_FAILED;
    return 0;
}

// The pre-fetch streams of cursors; replaced by the cursor and pre-fetch
// stream work. The reader calls them only while a stream is attached, and
// nothing attaches one yet: an error is raised by the reader itself, a
// stream read gives nothing, a reset does nothing.
int32_t ZRcga4_load_error(ZR_CGC_CONN *, ZR_CGC_CBREC *) { return 1; }
int32_t ZRcga5_get_data(ZR_CGC_CONN *, int32_t, int32_t, char *, int32_t) { return 0; }
void ZRcga6_reset_stream(ZR_CGC_CONN *) {}

}  // extern "C"
