// Retrieve loops: a SELECT (DRAL: RETRIEVE) that returns rows into host
// variables is sent and its row description read, then the program asks
// for one row after the other and moves each column out (row_values.cpp),
// and ends the loop explicitly; a singleton SELECT is the same loop with
// at most one row. Also the error tests that generated and front-end code
// make between the calls.
#include "embed_protocol.h"
#include "embed_statements.h"
#include "eqdefc.h"
#include "runtime_calls.h"

namespace {

constexpr int32_t kTraceSource = 0x40;       // the query trace's mode: the source position
constexpr int32_t kAwaitingDescription = 2;  // loop state while the description is awaited
constexpr int32_t kRefusedInLoop = 1;        // loop-state bit: a statement was refused
constexpr int32_t kCountWarning = 3;         // SQLCA warning: the column counts differ

bool failed(const ZR_LBQ_SESSION &block) { return (block.lq_qflags & ZR_QF_FAILED) != 0; }

bool singleton(const ZR_LBQ_SESSION &block) { return (block.lq_flags & ZR_SF_SINGLETON) != 0; }

// Ends the statement after a failure of the loop's start.
void fail_and_end(ZR_LBQ_SESSION &block)
{
    block.lq_qflags |= ZR_QF_FAILED;
    ZRqry_end();
}

// Reports that the program did not move as many columns as the row has.
void report_column_count(ZR_LBQ_SESSION &block, int32_t count, int32_t other)
{
    embed::IdText count_text(count);
    embed::IdText other_text(other);
    ZRlocerr(ZR_GE_COLUMN_COUNT, E_LQ003C_COLUMN_COUNT, 0, 2, count_text.get(), other_text.get());
    block.lq_qflags = (block.lq_qflags | ZR_QF_FAILED) & ~ZR_QF_DATA_WARN;
    if (embed::sql_mode(block))
        ZRsqWarn(kCountWarning);
}

}  // namespace

extern "C" {

int ZRretinit(const char *file, int line)
{
    if (file != nullptr)
        ZRdbg_file(file, line, kTraceSource);
    ZR_LBQ_SESSION &block = *ZRlbqcb;
    const char *statement = block.lq_dml == ZR_DML_DRAL ? "retrieve" : "select";
    block.lq_loop_dml = block.lq_dml;

    const bool open = (block.lq_qflags & ZR_QF_OPEN) != 0;
    if (open)
        ZRqry_send();
    if (!open || failed(block)) {
        ZRqry_end();
        return 0;
    }

    block.lq_loop_state = kAwaitingDescription;
    if (ZRqry_read(GCA_TDESCR) != 0 || block.lq_error.err_number != 0) {
        if (block.lq_error.err_number == 0)
            ZRlocerr(ZR_GE_STATE, E_LQ003A_NO_DESCRIPTION, 0, 1, statement);
        fail_and_end(block);
        return 0;
    }
    ZR_LBQ_RDESC &rd = block.lq_rdesc;
    if (ZRrdDescribe(GCA_TDESCR, &rd) != 0) {
        if (block.lq_error.err_number == 0)
            ZRlocerr(ZR_GE_STATE, E_LQ003B_BAD_DESCRIPTION, 0, 1, statement);
        fail_and_end(block);
        return 0;
    }
    if (block.lq_cgc != nullptr)
        block.lq_cgc->cg_row_descriptor = rd.rd_tuple;
    if ((block.lq_qflags & ZR_QF_PARAM) != 0 && rd.rd_target_count != rd.rd_count) {
        embed::IdText columns(rd.rd_count);
        embed::IdText targets(rd.rd_target_count);
        ZRlocerr(ZR_GE_COLUMN_COUNT, E_LQ003C_COLUMN_COUNT, 0, 2, columns.get(), targets.get());
        fail_and_end(block);
        return 0;
    }

    block.lq_flags |= ZR_SF_LOOP;
    block.lq_rowcount = 0;
    rd.rd_column = -1;
    block.lq_loop_state = 0;
    if (!singleton(block)) {
        // A push that finds no memory ends the statement: the loop is not
        // open then, and nothing is popped at its end.
        ZRLQsepSessionPush();
        if ((block.lq_qflags & ZR_QF_OPEN) == 0)
            block.lq_flags &= ~ZR_SF_LOOP;
    }
    return 0;
}

int ZRnextget(void)
{
    ZR_LBQ_SESSION &block = *ZRlbqcb;
    block.lq_dml = block.lq_loop_dml;
    if (block.lq_error.err_number != 0 && (block.lq_qflags & ZR_QF_DATA_WARN) == 0)
        return 0;
    if (!singleton(block) && ZRLQscSessionCompare() == 0)
        return 0;
    ZR_LBQ_RDESC &rd = block.lq_rdesc;
    if ((block.lq_loop_state & kRefusedInLoop) != 0 || rd.rd_count == 0 ||
        block.lq_loop_state == kAwaitingDescription)
        return 0;
    if (rd.rd_column != -1 && rd.rd_column != rd.rd_count) {
        report_column_count(block, rd.rd_count, rd.rd_column);
        return 0;
    }
    rd.rd_column = 0;
    if (ZRcgc_more_data(block.lq_cgc, GCA_TUPLES) <= 0)
        return 0;
    ++block.lq_rowcount;
    return 1;
}

int ZRflush(const char *file, int line)
{
    if (file != nullptr)
        ZRdbg_file(file, line, kTraceSource);
    ZR_LBQ_SESSION &block = *ZRlbqcb;
    // The results after a statement refused inside the loop are still to
    // be read.
    if ((block.lq_loop_state & kRefusedInLoop) != 0)
        block.lq_qflags |= ZR_QF_OPEN;
    const bool loop_open = (block.lq_flags & ZR_SF_LOOP) != 0;
    const int32_t rows = block.lq_rowcount;
    ZRqry_end();
    if (block.lq_rowcount == 0)
        block.lq_rowcount = rows;
    block.lq_flags &= ~(ZR_SF_LOOP | ZR_SF_PROCEDURE);
    block.lq_rdesc.rd_column = -1;
    block.lq_loop_state = 0;
    if (singleton(block))
        block.lq_flags &= ~ZR_SF_SINGLETON;
    else if (loop_open)
        ZRLQspSessionPop();   // only what the loop's start pushed
    return 0;
}

int ZRsqFlush(const char *file, int line)
{
    ZR_LBQ_SESSION &block = *ZRlbqcb;
    if (block.lq_rdesc.rd_column > 0 && ZRnextget() == 1) {
        ZRlocerr(ZR_GE_COLUMN_COUNT, E_LQ006A_SECOND_ROW, 0, 0);
        block.lq_rowcount = 1;
        ZRbreak();
        return 0;
    }
    return ZRflush(file, line);
}

int ZRerrtest(void)
{
    const ZR_LBQ_SESSION &block = *ZRlbqcb;
    if ((block.lq_qflags & ZR_QF_DATA_WARN) != 0)
        return 0;
    return block.lq_error.err_number;
}

int ZRtest_err(void) { return ZRlbqcb->lq_error.err_number; }

}  // extern "C"
