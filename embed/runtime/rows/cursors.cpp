// Cursors: OPEN sends the SELECT under the cursor's query id and keeps the
// server's cursor id and row description in an entry of the session's
// cursor list; FETCH asks for one row (or, for a read-only cursor with a
// pre-fetch stream, a load of rows that later FETCHes take from the stream
// without a message), whose columns are moved out one per target; the
// current row can be updated or deleted; CLOSE and the end of a
// transaction free the entries. printcsr traces every step.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "embed_protocol.h"
#include "embed_statements.h"
#include "eqdefc.h"
#include "fe_names.h"
#include "rows/column_values.h"
#include "runtime_calls.h"
#include "sessions/cursor_list.h"
#include "whole_values.h"


namespace {

constexpr int32_t kCountWarning = 3;         // SQLCA warning: the column counts differ
constexpr int32_t kEndOfCursor = GCA_RS_END_QUERY;
constexpr int32_t kCountLevel = 62;          // the row count goes as a word from this level
constexpr int32_t kOwnerLevel = 60;          // a positioned DELETE names the owner from here
// A row count too large for a one-row FETCH can travel in the cursor id's name, starting at this
// offset. The name field must therefore hold at least twice this many characters.
constexpr std::size_t kServerNamePart = 32;  // significant characters of a server cursor name
constexpr std::size_t kReadonlyText = 20;
constexpr int32_t kShortType = 30;           // the indicator's host type for a transform
constexpr int32_t kShortLength = 2;
constexpr int32_t kNullIndicator = -1;
// ZRcsParGet_convert keeps each length it asks for below this size, because the transform area has
// a fixed size.
constexpr std::size_t kWorkSize = 4096;

// The work area of a column a transform routine moves.
alignas(std::max_align_t) thread_local std::array<char, kWorkSize> transform_work;

// The process-wide FOR READONLY mark: 0 none, 1 given, -1 a wrong text.
int32_t readonly_mark = 0;

bool sql(const ZR_LBQ_SESSION &block) { return block.lq_dml == ZR_DML_SQL; }
bool failed(const ZR_LBQ_SESSION &block) { return (block.lq_qflags & ZR_QF_FAILED) != 0; }
bool printcsr() { return (ZRglbcb->lg_options & ZR_OPT_PRINTCSR) != 0; }

void fail(ZR_LBQ_SESSION &block) { block.lq_qflags |= ZR_QF_FAILED; }

// What the statement recorded is at most a warning, which a row survives.
bool warning_only(const ZR_LBQ_SESSION &block)
{
    // The flag counts even when an error number is set. report_past_columns clears it, so a
    // column-count error is not taken for a mere warning here.
    return block.lq_error.err_number == 0 || (block.lq_qflags & ZR_QF_DATA_WARN) != 0;
}

// The characters of a padded name without its trailing blanks.
class Trimmed {
public:
    // A null name gives an empty text, and so does one of blanks only; "c1   " gives "c1". At most
    // GCA_NAME_SIZE characters are copied, and the zeroed array is one longer, so the result is
    // terminated even for a full-length name.
    explicit Trimmed(const char *name, std::size_t size)
    {
        std::size_t length = name != nullptr ? strnlen(name, std::min<std::size_t>(size, GCA_NAME_SIZE)) : 0;
        while (length > 0 && name[length - 1] == ' ')
            --length;
        if (length > 0)
            std::memcpy(text_.data(), name, length);
    }
    // The pointer refers to this object's own array, so it must not be kept beyond the object's
    // scope.
    char *get() { return text_.data(); }

private:
    std::array<char, GCA_NAME_SIZE + 1> text_{};
};

void put_text(std::string_view text)
{
    // The length goes along with the pointer because a string_view need not end in a NUL. The
    // const_cast only satisfies the descriptor's non-const pointer type.
    DB_DATA_VALUE value{const_cast<char *>(text.data()), static_cast<int32_t>(text.size()),
                        GCA_QTXT_TYPE, 0};
    ZRcgc_put_msg(ZRlbqcb->lq_cgc, 0, ZR_PUT_TEXT, &value);
}

void put_counted(const char *text, std::size_t length)
{
    DB_DATA_VALUE value{const_cast<char *>(text), static_cast<int32_t>(length), DB_CHA_TYPE, 0};
    ZRcgc_put_msg(ZRlbqcb->lq_cgc, 0, ZR_PUT_COUNTED, &value);
}

// A cursor that is not open: 30120 with the name and the statement word.
void report_not_open(ZR_LBQ_SESSION &block, const char *name, const char *word)
{
    Trimmed shown(name, GCA_NAME_SIZE);
    ZRlocerr(ZR_GE_CURSOR_STATE, E_LQ0058_CURSOR_NOT_OPEN, 0, 2, shown.get(),
             const_cast<char *>(word));
    fail(block);
}

// A statement without a message that reports a cursor not open and ends.
void end_not_open(ZR_LBQ_SESSION &block, const char *name, const char *word)
{
    // Message type 0 starts the statement without a message. When the start is refused, ZRqry_end
    // is not called either; the other entry points follow the same pattern.
    if (ZRqry_start(0, 0, 0, word) != 0)
        return;
    report_not_open(block, name, word);
    ZRqry_end();
}

const char *fetch_word(const ZR_LBQ_SESSION &block)
{
    return sql(block) ? "fetch" : "retrieve cursor";
}

int32_t value_kind(const ZR_LBQ_RDESC &rd)
{
    return (rd.rd_flags & ZR_RD_COMPRESSED) != 0 ? ZR_GET_COMPRESSED : 0;
}

// Reports a target past the last column of the current cursor's row.
void report_past_columns(ZR_LBQ_SESSION &block, ZR_CURSOR &cursor)
{
    Trimmed server(cursor.cr_server_id.gca_name, GCA_NAME_SIZE);
    ZRlocerr(ZR_GE_COLUMN_COUNT, E_LQ005B_TOO_MANY_TARGETS, 0, 2,
             const_cast<char *>(fetch_word(block)), server.get());
    // Setting the failed flag makes ZRcsGetio ignore the remaining targets, so the error is
    // reported once per row there. Dropping the data-warning flag stops warning_only from excusing
    // the error.
    block.lq_qflags = (block.lq_qflags | ZR_QF_FAILED) & ~ZR_QF_DATA_WARN;
    if (embed::sql_mode(block))
        ZRsqWarn(kCountWarning);
}

// Reads the next column of the current row into nothing.
void skip_column(ZR_LBQ_SESSION &block, ZR_CURSOR &cursor)
{
    // The caller must have checked that cr_column is below rd_count, since nothing here does. The
    // position advances before the read, so even a failed read moves on to the next column and
    // skip_rest's loop is sure to end.
    ZR_LBQ_RDESC &rd = cursor.cr_rdesc;
    DB_DATA_VALUE &column = embed::tuple_columns(rd.rd_tuple)[cursor.cr_column].tc_value;
    ++cursor.cr_column;
    // A long value does not go through the buffer below; it is read with no target and no handler.
    // cr_column has already advanced, so the number passed is 1-based: the column at index 0 is
    // passed as 1.
    if (embed::long_type(column.db_datatype)) {
        ZRLQlvg_LoValueGet(nullptr, 0, 0, 0, nullptr, &column, cursor.cr_column);
        return;
    }
    // The buffer is kept per thread and only grows, so it settles at the widest column skipped.
    // The minimum of 1 gives data() real storage even for a column of length zero.
    static thread_local std::vector<char> skipped;
    if (skipped.size() < static_cast<std::size_t>(std::max(column.db_length, 1)))
        skipped.resize(static_cast<std::size_t>(std::max(column.db_length, 1)));
    DB_DATA_VALUE value{skipped.data(), column.db_length, column.db_datatype, column.db_prec};
    const int32_t got = ZRcgc_get_value(block.lq_cgc, GCA_TUPLES, value_kind(rd), &value);
    // A result of -1 is let through without a report of its own; a count other than the column's
    // length is a protocol error.
    if (got != column.db_length && got != -1) {
        ZRlocerr(ZR_GE_PROTOCOL, E_LQ0040_VALUE_SHORT, 0, 0);
        fail(block);
    }
}

void trace_line(const char *format, const char *name = nullptr, int32_t number = 0)
{
    if (printcsr())
        std::printf(format, name != nullptr ? name : "", number);
}

// Opens the pre-fetch stream of a new entry when its description allows
// one and prefetchrows is not 1.
void open_stream(ZR_LBQ_SESSION &block, ZR_CURSOR &cursor, char *shown)
{
    // A stream needs a row description that carries the modifier flag, has no long column and has
    // a positive row size. In all other cases cr_stream stays null and each FETCH asks the server
    // for one row.
    const ZR_LBQ_RDESC &rd = cursor.cr_rdesc;
    const int32_t row_length = rd.rd_tuple != nullptr ? rd.rd_tuple->td_row_size : 0;
    const bool wanted = (rd.rd_flags & ZR_RD_MODIFIER) != 0 && (rd.rd_flags & ZR_RD_LONG) == 0 &&
                        block.lq_prefetch_rows != 1;
    if (!wanted || row_length <= 0) {
        if (printcsr())
            std::printf("PRTCSR  - Open %s: no pre-fetch stream applied\n", shown);
        return;
    }
    // On failure the cursor still works: lq_fetch_rows keeps the 1 that ZRcsQuery set before the
    // call, and rows come one at a time.
    const bool opened = ZRcga1_open_stream(block.lq_cgc, printcsr() ? 1 : 0, shown, row_length,
                                           block.lq_prefetch_rows, &cursor.cr_stream) == 0;
    if (printcsr())
        std::printf("PRTCSR  - Open %s: stream open %s\n", shown,
                    opened ? "ok" : "failed (use 1-row)");
    if (!opened)
        return;
    block.lq_fetch_rows = cursor.cr_stream->cs_rows;
    // A stream of one row saves no message, so it is closed again. The pointer must be cleared
    // with it, because a null cr_stream is what sends later FETCHes down the one-row path.
    if (cursor.cr_stream->cs_rows <= 1) {
        if (printcsr())
            std::printf("PRTCSR  - Open: close 1-row stream\n");
        ZRcga2_close_stream(block.lq_cgc, cursor.cr_stream);
        cursor.cr_stream = nullptr;
    }
}

// FETCH's end of the cursor: the statement ended without a row. A null
// `cursor` is one that the response freed with every other when it ended
// the transaction: the FETCH then ends with its error or as the end of
// the data.
int end_without_row(ZR_LBQ_SESSION &block, const ZR_CURSOR *cursor)
{
    // An error or failure already recorded is left as it is. Otherwise a response that has no row
    // and no end-of-cursor status is itself an error, while a proper end just sets the row count
    // to 0.
    const bool error = block.lq_error.err_number != 0;
    if (!error && (block.lq_qflags & ZR_QF_FAILED) == 0) {
        if (cursor != nullptr && block.lq_rstatus != kEndOfCursor) {
            Trimmed server(cursor->cr_server_id.gca_name, GCA_NAME_SIZE);
            ZRlocerr(ZR_GE_STATE, E_LQ0059_FETCH_NO_ROWS, 0, 2,
                     const_cast<char *>(fetch_word(block)), server.get());
            fail(block);
        } else {
            block.lq_rowcount = 0;
        }
    }
    if (cursor != nullptr && cursor->cr_stream != nullptr && printcsr())
        std::printf(block.lq_error.err_number != 0 ? "PRTCSR  - Fetch (end): error returned\n"
                                                   : "PRTCSR  - Fetch (end): end-of-cursor = Y\n");
    // With no current cursor, a later ZRcsERetrieve only ends the statement and ZRcsGetio finds no
    // row to read. The 0 returned is what ZRcsRetrieve passes on as "no row".
    block.lq_cur_cursor = nullptr;
    ZRqry_end();
    return 0;
}

// A FETCH that the pre-fetch stream does not answer with a row: the end
// of the cursor its last load saw, or a FETCH message (of a load of rows
// for a stream); 1 with a row to read.
[[gnu::noinline]] int fetch_from_server(ZR_LBQ_SESSION &block, ZR_CURSOR *cursor,
                                        const char *word)
{
    ZR_CGC_CONN *conn = block.lq_cgc;
    ZR_CGA_STREAM *stream = cursor->cr_stream;
    const char *shown = stream != nullptr ? stream->cs_cursor : "";
    // ZRcsRetrieve comes here with a stream only once its rows are used up, so the answer of the
    // last load decides. A zero row count or the end status ends the FETCH without a message,
    // which means a new stream needs a nonzero count to reach its first load.
    if (stream != nullptr && (stream->cs_response.gca_rowcount == 0 ||
                              (stream->cs_response.gca_rqstatus & kEndOfCursor) != 0)) {
        if (ZRqry_start(0, 0, 0, word) != 0)
            return 0;
        if (printcsr())
            std::printf("PRTCSR  - Fetch %s (end): resp-rows = %d, end-of-cursor = Y\n", shown,
                        stream->cs_response.gca_rowcount);
        // Zeroing the count before the copy makes the connection's response say that no row came.
        // It also makes each further FETCH on this cursor take this same branch.
        stream->cs_response.gca_rowcount = 0;
        conn->cg_response = stream->cs_response;
        block.lq_qflags |= ZR_QF_PREFETCH;
        // The stream is attached only while ZRqry_end runs and detached straight after, so that
        // the next statement does not find it on the connection.
        conn->cg_stream = stream;
        ZRqry_end();
        conn->cg_stream = nullptr;
        return 0;
    }

    int32_t rows = stream != nullptr ? stream->cs_rows : 1;
    if (stream != nullptr)
        trace_line("PRTCSR  - Fetch %s: load stream with %d rows\n", shown, rows);
    if (conn != nullptr && conn->cg_level < 2)
        rows = 1;
    const int32_t level = conn != nullptr ? conn->cg_level : 0;
    // The row count travels in one of three ways. With a stream of 50 rows, level 62 uses
    // GCA1_FETCH and a separate word of 50; level 60 uses GCA_FETCH with the count inside the
    // cursor id; at level 1 rows has already been cut to 1 and no count is sent.
    const bool count_word = rows > 1 && level >= kCountLevel;
    if (ZRqry_start(count_word ? GCA1_FETCH : GCA_FETCH, 0, 0, word) != 0)
        return 0;
    // This is set before the response is read because the comparison after the read relies on it:
    // if it no longer points to this cursor, the entry is gone.
    block.lq_cur_cursor = cursor;
    cursor->cr_column = 0;
    // The id is copied because the row count may be written into its name; the entry must keep the
    // server's id unchanged for later statements.
    GCA_ID id = cursor->cr_server_id;
    if (rows > 1 && !count_word) {
        char count[kServerNamePart + 1];
        // The number is left-aligned and padded with blanks to 32 characters, so 50 becomes "50"
        // and 30 blanks. The buffer has one more byte for the terminator, which the copy leaves
        // out. The first 32 characters of the name stay as the server gave them.
        std::snprintf(count, sizeof count, "%-32d", rows);
        std::memcpy(id.gca_name + kServerNamePart, count, kServerNamePart);
        if (printcsr())
            std::printf("PRTCSR  - Fetch: encode row count (%d)\n", rows);
    }
    ZRqid_send(&id);
    if (count_word) {
        int32_t word_value = rows;
        DB_DATA_VALUE value{&word_value, sizeof word_value, DB_INT_TYPE, 0};
        ZRcgc_put_msg(conn, 0, ZR_PUT_RAW, &value);
        if (printcsr())
            std::printf("PRTCSR  - Fetch: sending row count (%d)\n", rows);
    }
    ZRqry_send();
    if (failed(block))
        return end_without_row(block, cursor);
    // The connection must hold this cursor's row description before the read of GCA_TUPLES that
    // follows.
    if (conn != nullptr)
        conn->cg_row_descriptor = cursor->cr_rdesc.rd_tuple;
    // A zero result means that tuples arrived. Whether they can be used is settled below, after
    // the check that the cursor still exists.
    const bool tuples = ZRqry_read(GCA_TUPLES) == 0;
    // A response that ended the transaction has freed the cursor (and its
    // stream) with every other: it is not touched again.
    if (block.lq_cur_cursor != cursor)
        return end_without_row(block, nullptr);
    if (tuples && block.lq_error.err_number == 0)
        return 1;
    // A warning that came ahead of the rows leaves them to be read.
    if (tuples && warning_only(block) && ZRcgc_more_data(conn, GCA_TUPLES) > 0) {
        if (stream != nullptr)
            trace_line("PRTCSR  - Fetch: skip early warning\n");
        return 1;
    }
    return end_without_row(block, cursor);
}

// The columns of the current row no target took: skipped, with warning 3
// in SQL.
[[gnu::noinline]] void skip_rest(ZR_LBQ_SESSION &block, ZR_CURSOR &cursor)
{
    const ZR_LBQ_RDESC &rd = cursor.cr_rdesc;
    if (cursor.cr_stream != nullptr && printcsr())
        std::printf("PRTCSR  - Fetch: read %d of %d columns (skip %d)\n", cursor.cr_column,
                    rd.rd_count, rd.rd_count - cursor.cr_column);
    // Reading the columns away, not just ignoring them, moves the input past this row. After 2 of
    // 5 columns were fetched, three more are skipped here.
    while (cursor.cr_column < rd.rd_count)
        skip_column(block, cursor);
    if (embed::sql_mode(block))
        ZRsqWarn(kCountWarning);
}

// The end of a FETCH whose row came from the connection on a cursor with
// a stream: the rest of a multi-row answer is loaded into the stream.
[[gnu::noinline]] void end_first_fetch(ZR_CGC_CONN *conn, ZR_CGA_STREAM &stream)
{
    if (stream.cs_rows <= 1 || conn == nullptr) {
        trace_line("PRTCSR  - Fetch (end): 1-row load ignored\n");
        return;
    }
    trace_line("PRTCSR  - Fetch (end): load rest of data\n");
    // The first row was read directly from the connection by the targets, so this load must come
    // after its last column, and ZRcsERetrieve calls skip_rest first.
    if (ZRcga3_load_stream(conn, &stream) != 0) {
        embed::IdText rows(stream.cs_rows);
        ZRlocerr(ZR_GE_PROTOCOL, E_LQ005D_LOAD_FAILED, 0, 2, rows.get(), stream.cs_cursor);
        conn->cg_response.gca_rqstatus |= GCA_RS_FAILED;
    } else {
        // Only the SQLWARN2 bit is passed on. An end-of-query status seen by the load stays in the
        // stream's response, where fetch_from_server finds it once the loaded rows are used up;
        // passed on now, it would end the cursor while rows are still waiting.
        conn->cg_response.gca_rqstatus = stream.cs_response.gca_rqstatus & GCA_RS_SQLWARN2;
        // The program received one row from this FETCH, however many the load brought in.
        conn->cg_response.gca_rowcount = 1;
    }
}

}  // namespace

extern "C" {

int ZRcsOpen(const char *name, int id1, int id2)
{
    ZR_LBQ_SESSION &block = *ZRlbqcb;
    const bool in_sql = sql(block);
    if (ZRqry_start(GCA_QUERY, 0, 0, in_sql ? "open" : "open cursor") != 0)
        return 0;
    // Two zero ids mean the caller gave none. An entry of the same name lends its ids; otherwise
    // the counter goes down by one and serves as both, so a counter of -4 gives -5 and -5.
    if (id1 == 0 && id2 == 0) {
        if (const ZR_CURSOR *old = ZRcs_find(name, 0, 0); old != nullptr) {
            id1 = old->cr_id1;
            id2 = old->cr_id2;
        } else {
            id1 = id2 = --block.lq_cursor_counter;
        }
    }
    put_text(in_sql ? "open " : "open cursor ");
    GCA_ID id{{id1, id2}, {}};
    embed::pad_cursor_name(name, id.gca_name);
    ZRqid_send(&id);
    // The text stops after "for": the caller adds the SELECT next, and ZRcsQuery sends the whole
    // query.
    put_text(in_sql ? " cursor for " : " for ");
    return 0;
}

// Completes what ZRcsOpen began and must be given the same name and ids. The server has to answer
// with the cursor id first and the row description second; an entry joins the list only when both
// were read.
int ZRcsQuery(const char *name, int id1, int id2)
{
    ZR_LBQ_SESSION &block = *ZRlbqcb;
    Trimmed shown(name, GCA_NAME_SIZE);
    if ((block.lq_qflags & ZR_QF_OPEN) != 0)
        ZRqry_send();
    if (failed(block)) {
        ZRqry_end();
        return 0;
    }
    // Ends the OPEN without an entry. Its own message is added only if no error is recorded yet,
    // so an error from the server is not covered by a vaguer one.
    const auto no_id = [&block, &shown] {
        if (block.lq_error.err_number == 0)
            ZRlocerr(ZR_GE_STATE, E_LQ0055_NO_CURSOR_ID, 0, 1, shown.get());
        fail(block);
        ZRqry_end();
        return 0;
    };
    if (ZRqry_read(GCA_QC_ID) != 0 || block.lq_error.err_number != 0)
        return no_id();

    // The ids are worked out again by the rule of ZRcsOpen, but the counter is read without
    // another decrement. Both calls therefore agree only if no other cursor took a number from the
    // counter in between.
    const bool generated = id1 == 0 && id2 == 0;
    ZR_CURSOR *old = ZRcs_find(name, id1, id2);
    if (generated) {
        id1 = old != nullptr ? old->cr_id1 : block.lq_cursor_counter;
        id2 = old != nullptr ? old->cr_id2 : block.lq_cursor_counter;
    }
    // The old entry goes only after the server has answered with a cursor id, so an OPEN refused
    // earlier leaves it in the list. Its ids were copied above because it cannot be read after
    // this.
    if (old != nullptr)
        ZRcs_free(old);

    // The value-initialised entry lets the error path below free the row description even when
    // ZRrdDescribe was never reached.
    ZR_CURSOR entry{};
    if (ZRqid_read(&entry.cr_server_id) != 0)
        return no_id();
    if (ZRqry_read(GCA_TDESCR) != 0 || block.lq_error.err_number != 0 ||
        ZRrdDescribe(GCA_TDESCR, &entry.cr_rdesc) != 0) {
        embed::free_row_description(entry.cr_rdesc);
        if (block.lq_error.err_number == 0)
            ZRlocerr(ZR_GE_STATE, E_LQ0056_NO_CURSOR_DESC, 0, 1, shown.get());
        fail(block);
        ZRqry_end();
        return 0;
    }
    entry.cr_id1 = id1;
    entry.cr_id2 = id2;
    embed::pad_cursor_name(name, entry.cr_name);
    entry.cr_generated = generated ? 1 : 0;
    ZR_CURSOR *cursor = ZRcs_new(entry);
    // The row description still belongs to this function when no entry could be made, so it is
    // freed here. After a success it is left to the entry in the list.
    if (cursor == nullptr) {
        embed::free_row_description(entry.cr_rdesc);
        ZRlocerr(ZR_GE_NO_MEMORY, E_LQ0057_NO_CURSOR_MEMORY, 0, 1, shown.get());
        fail(block);
        ZRqry_end();
        return 0;
    }
    block.lq_fetch_rows = 1;
    // The stream is attached to the entry in the list, not to the local one, so this must follow
    // ZRcs_new.
    open_stream(block, *cursor, shown.get());
    ZRqry_end();
    return 0;
}

// Returns 1 when a row is ready: the targets are then filled by ZRcsGetio or ZRcsParGet, and
// ZRcsERetrieve must close the statement. With 0 there is no row to read.
int ZRcsRetrieve(const char *name, int id1, int id2)
{
    ZR_LBQ_SESSION &block = *ZRlbqcb;
    const char *word = fetch_word(block);
    ZR_CURSOR *cursor = ZRcs_find(name, id1, id2);
    if (cursor == nullptr) {
        end_not_open(block, name, word);
        return 0;
    }
    ZR_CGA_STREAM *stream = cursor->cr_stream;
    if (stream == nullptr || !embed::stream_holds_rows(*stream))
        return fetch_from_server(block, cursor, word);
    if (ZRqry_start(0, 0, 0, word) != 0)
        return 0;
    block.lq_cur_cursor = cursor;
    cursor->cr_column = 0;
    // The reading flag tells ZRcsERetrieve that this row came from the stream, so it neither loads
    // more rows nor expects a server response.
    stream->cs_flags |= ZR_CS_READING;
    block.lq_cgc->cg_stream = stream;
    trace_line("PRTCSR  - Fetch %s: use stream\n", stream->cs_cursor);
    return 1;
}

int ZRcsGetio(short *indicator, int by_address, int host_type, int length, void *address)
{
    if (by_address == 0)
        return 0;
    ZR_LBQ_SESSION &block = *ZRlbqcb;
    ZR_CURSOR *cursor = block.lq_cur_cursor;
    // Without a current row the error is given only if nothing has failed yet, so a list of
    // targets does not repeat it for each one.
    if (cursor == nullptr) {
        if (!failed(block))
            report_not_open(block, "", fetch_word(block));
        return 0;
    }
    ZR_LBQ_RDESC &rd = cursor->cr_rdesc;
    if (cursor->cr_column >= rd.rd_count || rd.rd_tuple == nullptr) {
        if (indicator != nullptr)
            *indicator = 0;
        if (!failed(block))
            report_past_columns(block, *cursor);
        return 0;
    }
    // After a failure the position stays where it is; ZRcsERetrieve deals with the columns left
    // over.
    if (failed(block))
        return 0;
    DB_DATA_VALUE &column = embed::tuple_columns(rd.rd_tuple)[cursor->cr_column].tc_value;
    // The column is looked up by its 0-based position and then numbered from 1, so the first
    // target reads index 0 and passes 1. The position moves on whatever the read returns.
    const int32_t number = ++cursor->cr_column;
    return embed::get_row_column(column, number, value_kind(rd), indicator, by_address, host_type,
                                 length, address);
}

int32_t ZRcsParGet_convert(const char *format, void **arguments, ZR_PARAM_CONVERT convert)
{
    ZR_LBQ_SESSION &block = *ZRlbqcb;
    if (failed(block))
        return 0;
    std::string_view text = format != nullptr ? format : "";
    std::size_t next = 0;
    // Arguments are taken strictly in order: for each item the value first, then its indicator if
    // the item has one. A null list yields null for each of them.
    const auto argument = [&]() -> void * {
        return arguments != nullptr ? arguments[next++] : nullptr;
    };
    for (std::size_t at = text.find('%'); at != std::string_view::npos; at = text.find('%')) {
        text.remove_prefix(at + 1);
        std::array<char, 64> error{};
        int type = 0, size = 0, has_indicator = 0;
        // The item parser takes a C string, and a string_view promises no terminator, hence the
        // copy. Its result says how many characters to drop before the search for the next percent
        // sign.
        const std::string item(text);
        const int used = ZRParProc(item.c_str(), &type, &size, &has_indicator, error.data(), 0);
        if (used < 0) {
            ZRlocerr(ZR_GE_BAD_STATEMENT, E_LQ001F_BAD_PARAM_ITEM, 0, 1, error.data());
            fail(block);
            return 0;
        }
        text.remove_prefix(static_cast<std::size_t>(used));
        void *value = argument();
        void *indicator = has_indicator != 0 ? argument() : nullptr;
        if (convert == nullptr) {
            ZRcsGetio(static_cast<short *>(indicator), 1, type, size, value);
        } else {
            short null = 0;
            const int length = std::clamp<int>(size, 0, static_cast<int>(kWorkSize) - 1);
            ZRcsGetio(has_indicator != 0 ? &null : nullptr, 1, type, length, transform_work.data());
            // The indicator is converted first, as a short of 2 bytes. If it is -1 the value is
            // not converted and the program's variable keeps its old content; without an
            // indicator, null stays 0 and the value is converted.
            if (has_indicator != 0)
                convert(kShortType, kShortLength, &null, indicator);
            if (null != kNullIndicator)
                convert(type, size, transform_work.data(), value);
        }
        if (failed(block))
            return 0;
    }
    // Reached when each item was handled, and also for an empty or null format, which has none. An
    // earlier failure returns 0.
    return 1;
}

int ZRcsParGet(const char *format, void *arguments)
{
    return ZRcsParGet_convert(format, static_cast<void **>(arguments), nullptr);
}

int ZRcsERetrieve(void)
{
    ZR_LBQ_SESSION &block = *ZRlbqcb;
    ZR_CURSOR *cursor = block.lq_cur_cursor;
    if (cursor == nullptr) {
        ZRqry_end();
        return 0;
    }
    ZR_CGC_CONN *conn = block.lq_cgc;
    ZR_CGA_STREAM *stream = cursor->cr_stream;
    // After a failure without a stream the rest of the row is left unread. With a stream it is
    // read even then, because the following rows come from the same data and must start at their
    // first column.
    if (cursor->cr_column < cursor->cr_rdesc.rd_count && (!failed(block) || stream != nullptr))
        skip_rest(block, *cursor);
    if (stream != nullptr) {
        if ((stream->cs_flags & ZR_CS_READING) != 0) {
            trace_line("PRTCSR  - Fetch (end): read 1 row\n");
            stream->cs_flags &= ~ZR_CS_READING;
            // A row taken from the stream had no server response, so the row count and status of a
            // successful one-row FETCH are set by hand.
            block.lq_rowcount = 1;
            block.lq_rstatus = 0;
        } else {
            end_first_fetch(conn, *stream);
        }
        if (conn != nullptr)
            conn->cg_stream = nullptr;
    }
    block.lq_cur_cursor = nullptr;
    ZRqry_end();
    return 0;
}

int ZRLQcsgCursorSkipGet(void)
{
    ZR_LBQ_SESSION &block = *ZRlbqcb;
    ZR_CURSOR *cursor = block.lq_cur_cursor;
    if (cursor == nullptr)
        return 0;
    if (cursor->cr_column >= cursor->cr_rdesc.rd_count) {
        report_past_columns(block, *cursor);
        return 0;
    }
    // As in ZRcsERetrieve, a failed statement still consumes the column when there is a stream, to
    // keep the position within its rows right.
    if (failed(block) && cursor->cr_stream == nullptr)
        return 0;
    skip_column(block, *cursor);
    return 0;
}

int ZRcsReplace(const char *name, int id1, int id2)
{
    ZR_LBQ_SESSION &block = *ZRlbqcb;
    constexpr const char *word = "replace cursor";
    ZR_CURSOR *cursor = ZRcs_find(name, id1, id2);
    if (cursor == nullptr) {
        // The statement is started but not ended here, unlike in end_not_open, because ZRcsERplace
        // follows in either case and calls ZRqry_end.
        if (ZRqry_start(0, 0, 0, word) == 0)
            report_not_open(block, name, word);
        return 0;
    }
    if (ZRqry_start(GCA_QUERY, 0, 0, word) != 0)
        return 0;
    block.lq_cur_cursor = cursor;
    put_text(word);
    ZRqid_send(&cursor->cr_server_id);
    return 0;
}

int ZRcsERplace(const char *name, int id1, int id2)
{
    ZR_LBQ_SESSION &block = *ZRlbqcb;
    // Only an SQL update names its cursor at the end of the text; the other form already sent the
    // id in ZRcsReplace. Nothing is added if the query is no longer open.
    if ((block.lq_qflags & ZR_QF_OPEN) != 0 && sql(block)) {
        if (ZR_CURSOR *cursor = ZRcs_find(name, id1, id2); cursor != nullptr) {
            put_text(" where current of ");
            ZRqid_send(&cursor->cr_server_id);
        } else {
            report_not_open(block, name, "update");
            // The filler keeps the text from ending as an UPDATE without a WHERE clause, which in
            // SQL would apply to the whole table.
            put_text(" where cursor closed ... ");
        }
    }
    ZRqry_send();
    ZRqry_end();
    block.lq_cur_cursor = nullptr;
    return 0;
}

int ZRcsDelete(const char *table, const char *name, int id1, int id2)
{
    ZR_LBQ_SESSION &block = *ZRlbqcb;
    const char *word = sql(block) ? "delete" : "delete cursor";
    ZR_CURSOR *cursor = ZRcs_find(name, id1, id2);
    if (cursor == nullptr) {
        end_not_open(block, name, word);
        return 0;
    }
    const int32_t level = block.lq_cgc != nullptr ? block.lq_cgc->cg_level : 0;
    const bool with_owner = level >= kOwnerLevel;
    if (ZRqry_start(with_owner ? GCA1_DELETE : GCA_DELETE, 0, 0, word) != 0)
        return 0;
    ZRqid_send(&cursor->cr_server_id);
    // Below level 60 the message carries the table name alone, cut to 32 characters. From 60 on it
    // carries two counted texts, owner first and then name.
    if (!with_owner) {
        Trimmed trimmed(table, kServerNamePart);
        put_counted(trimmed.get(), std::strlen(trimmed.get()));
    } else {
        // The zeroed id makes a missing table, or one without an owner, go out as texts of length
        // 0. strnlen bounds each field in case it is filled to the end without a terminator.
        UG_COMPOUND_ID id{};
        if (table != nullptr && table[0] != '\0')
            ZRUGgci_getcid(table, &id, 1);
        put_counted(id.ug_owner, strnlen(id.ug_owner, sizeof id.ug_owner));
        put_counted(id.ug_name, strnlen(id.ug_name, sizeof id.ug_name));
    }
    ZRqry_send();
    ZRqry_end();
    return 0;
}

int ZRcsClose(const char *name, int id1, int id2)
{
    ZR_LBQ_SESSION &block = *ZRlbqcb;
    constexpr const char *word = "close";
    ZR_CURSOR *cursor = ZRcs_find(name, id1, id2);
    if (cursor == nullptr) {
        end_not_open(block, name, word);
        return 0;
    }
    if (ZRqry_start(GCA_CLOSE, 0, 0, word) != 0)
        return 0;
    ZRqid_send(&cursor->cr_server_id);
    ZRqry_send();
    ZRqry_end();
    // The end of the transaction may have freed every cursor already.
    if (block.lq_cursors != nullptr && (cursor = ZRcs_find(name, id1, id2)) != nullptr) {
        if (cursor->cr_stream != nullptr && printcsr())
            std::printf("PRTCSR - Close %s: stream being freed\n", cursor->cr_stream->cs_cursor);
        // The entry is freed whether or not the server reported an error for the CLOSE.
        ZRcs_free(cursor);
    }
    return 0;
}

// Mode 1 sets the mark directly, mode 2 derives it from a text known only at run time, and mode 3
// uses it while the statement is being written. Any other mode does nothing.
int ZRcsRdO(int mode, const char *text)
{
    switch (mode) {
    case 1:
        readonly_mark = 1;
        break;
    case 2: {
        std::string squeezed;
        const std::size_t length = text != nullptr ? strnlen(text, kReadonlyText) : 0;
        for (std::size_t i = 0; i < length; ++i)
            if (text[i] != ' ')
                squeezed.push_back(
                    static_cast<char>(std::tolower(static_cast<unsigned char>(text[i]))));
        // Blanks are removed and case is ignored, so "FOR ReadOnly" and "for read only" both give
        // 1. "for update" becomes "forupdate" and gives -1, while a null or blank text gives 0.
        // Only the first 20 characters count.
        readonly_mark = squeezed.empty() ? 0 : squeezed == "forreadonly" ? 1 : -1;
        break;
    }
    case 3:
        if (readonly_mark == -1) {
            ZRlocerr(ZR_GE_BAD_STATEMENT, E_LQ005C_BAD_READONLY, 0, 0);
            fail(*ZRlbqcb);
        } else if (readonly_mark == 1) {
            ZRwritedb(" for readonly ");
        }
        // Clearing the mark in each case keeps it from carrying over to the next cursor.
        readonly_mark = 0;
        break;
    default:
        break;
    }
    return 0;
}

void ZRLQcpcCursorPastColumns(void)
{
    ZR_LBQ_SESSION &block = *ZRlbqcb;
    // Without a current cursor there is no row to have run past, so nothing is reported.
    if (block.lq_cur_cursor != nullptr)
        report_past_columns(block, *block.lq_cur_cursor);
}

}  // extern "C"
