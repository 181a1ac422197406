// Link placeholders: routines of later parts of the run time that the
// session calls and the protocol client already reach. They sit on every
// session path or behind a slot nothing fills yet, so each acts as the run
// time needs while no cursor, repeat-query id, stream or trace can exist,
// instead of reporting an internal error. Each group is replaced by the
// work named in its comment.
#include "embed_protocol.h"
#include "runtime_calls.h"

namespace {

// Which of the two numbers an error record shows first: the generic one in
// SQL without the dbmserror mode, else the local one.
void record_numbers(ZR_LBQ_ERROR &error, int32_t dml, int32_t generic, int32_t local)
{
    if (dml == ZR_DML_SQL && (error.err_mode & ZR_EM_DBMSERROR) == 0) {
        error.err_number = generic;
        error.err_other = local;
    } else {
        error.err_number = local;
        error.err_other = generic;
    }
}

}  // namespace

extern "C" {

// Local errors; replaced by "CONNECT and start-up, host-value conversion
// and the statement cycle" (issue 12). Records the numbers and the severity
// in the current block's error record, with no text and no report.
void ZRlocerr(int32_t generic, int32_t message, int32_t severity, int32_t, ...)
{
    if (generic < 0)
        generic = -generic;
    ZR_LBQ_SESSION *block = ZRlbqcb;
    record_numbers(block->lq_error, block->lq_dml, generic, message != 0 ? message : generic);
    block->lq_error.err_severity = severity;
}

// The end of a statement; replaced by the statement cycle (issue 12).
// Without a connection or a communications area the end only settles the
// block: a failed statement's row count (unless a loop keeps it) and
// status, the query flags and the statement language.
void ZRqry_end(void)
{
    ZR_LBQ_SESSION *block = ZRlbqcb;
    if ((block->lq_qflags & ZR_QF_FAILED) != 0) {
        if ((block->lq_loop_state & 1) == 0)
            block->lq_rowcount = -1;
        block->lq_rstatus = 1;
    }
    block->lq_qflags = 0;
    block->lq_dml = ZR_DML_DRAL;
    block->lq_flags &= ~ZR_SF_EXEC_SELECT;
}

// Cursors; replaced by the cursor and pre-fetch stream work. No cursor
// exists.
void ZRcsAllFree(void) {}

// Repeat-query and procedure ids; replaced by "Retrieve loops, the SQL
// communications area, errors, transactions and disconnect" (issue 13).
// No id exists.
void ZRqid_free(void) {}

// The protocol and query traces; replaced by the protocol trace and query
// trace work. No trace can be on.
void ZRLQgstGcaSetTrace(int32_t) {}
void ZRdbg_toggle(int32_t) {}

// The protocol trace's formatter; replaced by the protocol trace work. The
// writer and reader call it only while a trace writer is attached, and
// nothing attaches one yet.
void ZRcgct2_gen_trace(ZR_CGC_TRACE *, ZR_CGC_TRACE_BUFFER *) {}

// The pre-fetch streams of cursors; replaced by the cursor and pre-fetch
// stream work. The reader calls them only while a stream is attached, and
// nothing attaches one yet: an error is raised by the reader itself, a
// stream read gives nothing, a reset does nothing.
int32_t ZRcga4_load_error(ZR_CGC_CONN *, ZR_CGC_CBREC *) { return 1; }
int32_t ZRcga5_get_data(ZR_CGC_CONN *, int32_t, int32_t, char *, int32_t) { return 0; }
void ZRcga6_reset_stream(ZR_CGC_CONN *) {}

}  // extern "C"
