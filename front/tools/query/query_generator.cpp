// The query generator's driver for descriptors of the list form: starting
// a query as a retrieve loop, a singleton select, a cursor or a repeat
// query; handing out its rows (a master's rows spilled to a stream while
// its detail query runs once per master row); ending it; and preparing it
// to describe its result columns.
#include <cstring>
#include <vector>

#include <portlayer/me.h>

#include "embed_host_values.h"
#include "eqsqlda.h"
#include "fe_catalog.h"
#include "fe_errors.h"
#include "fe_memory.h"
#include "fe_session.h"
#include "tools/query/query_internal.h"

namespace {

using namespace qg;

// Runs a list-form query through one entry, ZRQG_generate, whose action letter picks the step. A
// start writes and sends the statement, then falls into next_row, so it already hands back the
// first row. Later calls bring one row each until finish closes the query and publishes the row
// count. mode_of and the descriptor's flags choose between cursor, spilled stream, singleton and
// plain retrieve loop. For a master, next_row calls ZRQG_generate again on the detail. What must
// last between calls sits in qg_state, and text-building failures arrive through the shared
// build_error.
constexpr const char *kSelect = "select ";
constexpr const char *kSelectDistinct = "select distinct ";
constexpr const char *kRetrieve = "retrieve";
constexpr const char *kRetrieveUnique = "retrieve unique";
constexpr const char *kFrom = " from ";
constexpr const char *kWhere = " where ";
constexpr const char *kOrderBy = " order by ";
constexpr const char *kSortBy = " sort by ";

// Compared with the masked flag bits in mode_of, so it has to agree with the mode bits under
// QG_MODE_MASK.
constexpr int kModeCursor = 2;
constexpr int kModeSpill = 4;
// Only a first guess: describe goes round again with the reported column count when a query has
// more columns than this.
constexpr int kFirstAreaSize = 32;
// This number and the next are the two errors singleton_filter turns into 0; other errors keep
// their normal handling.
constexpr int32_t kSecondRow = 40100;
constexpr int32_t kSecondRowGeneric = 0x97006A;
constexpr int kSetErrorNumber = 0;
constexpr int kSetGenericError = 2;

// Ending a singleton select.
bool singleton_swallowed = false;
// The handler in force before end_singleton. It is a static because the filter is given nothing
// but the error number, so it has no other way to find it.
ZR_ERROR_FUNCTION singleton_saved = nullptr;

// A query with a detail is spilled unless it is a cursor, because the detail runs its own query
// between two master rows. Mode bits of 1 therefore give 1 without a detail and 4 with one.
int mode_of(const QDESC *q)
{
    const int mode = q->qg_flags & QG_MODE_MASK;
    return q->qg_detail != nullptr && mode != kModeCursor ? kModeSpill : mode;
}

// Shows the message and hands the number back, so a caller can report and return in one statement.
int32_t reported(int32_t number)
{
    ZRUGerr(number, 0, 0);
    return number;
}

bool sql(const QDESC *q) { return q->qg_lang == QG_LANG_SQL; }

// Where each column of a row goes, in output-list order.
std::vector<DB_DATA_VALUE *> targets(QDESC *q)
{
    std::vector<DB_DATA_VALUE *> all;
    if (q->qg_out == nullptr)
        return all;
    // With argument vector 0 set, columns are found by vector and element, and the list ends where
    // value and name are both null. Without it the value pointers are used directly, and the first
    // null value ends the list.
    if (q->qg_argv[0] != nullptr) {
        for (const QDESC_OUT *o = q->qg_out; o->qgo_value != nullptr || o->qgo_name != nullptr; ++o)
            if (o->qgo_vector < QG_ARGVECTORS && q->qg_argv[o->qgo_vector] != nullptr)
                all.push_back(&q->qg_argv[o->qgo_vector][o->qgo_element]);
    } else {
        for (const QDESC_OUT *o = q->qg_out; o->qgo_value != nullptr; ++o)
            all.push_back(o->qgo_value);
    }
    return all;
}

// Lays columns out as spill rows: each at the next multiple of 4; the
// size is the last column's offset plus its length.
int32_t layout(const std::vector<int32_t> &lengths, std::vector<int32_t> &offsets)
{
    // Lengths 3, 5 and 2 give offsets 0, 4 and 12 and a size of 14. No columns give size 0, which
    // is why the callers ask for at least one byte.
    int32_t at = 0;
    int32_t size = 0;
    offsets.clear();
    for (const int32_t length : lengths) {
        at = (at + 3) & ~3;
        offsets.push_back(at);
        size = at + length;
        at = size;
    }
    return size;
}

void set_rowcount(int32_t count) { ZReqstio("rowcount", nullptr, 1, ZR_HT_INTEGER, 4, &count); }

void close_stream(QG_STATE *s)
{
    // Clearing the pointer makes a second call do nothing; end_query closes the stream and finish
    // then comes here again.
    if (s->qgs_stream != nullptr) {
        streams.qgs_close(s->qgs_stream);
        s->qgs_stream = nullptr;
    }
}

// Error handler in force while a singleton is flushed. It answers 0 for the two swallowed errors
// and notes that it did so; the rest go to the previous handler, or come back unchanged if there
// was none.
int32_t singleton_filter(int32_t *number)
{
    if (*number == kSecondRow || *number == kSecondRowGeneric) {
        singleton_swallowed = true;
        return 0;
    }
    return singleton_saved != nullptr ? singleton_saved(number) : *number;
}

void end_singleton()
{
    // The filter only ever sets this flag, so it is cleared before each flush.
    singleton_swallowed = false;
    singleton_saved = ZRseterr(singleton_filter);
    // The filter has to be installed before this call, since the flush is where an error about
    // further rows can come up; the previous handler goes back right after it.
    ZRsqFlush(nullptr, 0);
    ZRseterr(singleton_saved);
    // finish asks FEinqerr soon after this. Both error numbers are put back to 0 so that the
    // swallowed error does not come out as the failure of the query.
    if (singleton_swallowed) {
        ZRLQssSetSqlio(kSetGenericError, nullptr, 1, ZR_HT_INTEGER, 4, ZRLQint(0));
        ZRLQssSetSqlio(kSetErrorNumber, nullptr, 1, ZR_HT_INTEGER, 4, ZRLQint(0));
    }
}

// The next row of the query into its output list: false at the end.
bool fetch(QDESC *q)
{
    QG_STATE *s = q->qg_state;
    const std::vector<DB_DATA_VALUE *> outs = targets(q);
    const int mode = mode_of(q);
    if (mode == kModeCursor) {
        if (ZRcsRetrieve(q->qg_name, q->qg_id1, q->qg_id2) == 0)
            return false;
        for (DB_DATA_VALUE *v : outs)
            ZRcsGetio(nullptr, 1, ZR_HT_DBV, 0, v);
        ZRcsERetrieve();
    } else if (mode == kModeSpill) {
        // No stream is how spill leaves an empty result, so this is a plain end of rows and not an
        // error.
        if (s->qgs_stream == nullptr)
            return false;
        int32_t count = 0;
        // A read error, the end of the data and a row shorter than qgs_rowsize are all taken as
        // the end, and the stream is closed at once.
        if (streams.qgs_read(s->qgs_stream, s->qgs_rowbuf, &count) != 0 || count < s->qgs_rowsize) {
            close_stream(s);
            return false;
        }
        // A caller's own buffer already holds the row after the read. Otherwise each column is
        // copied from the row buffer with the target's present length, so targets must not have
        // grown since spill laid out the row.
        if ((s->qgs_flags & QGS_CALLER_BUFFER) == 0)
            for (std::size_t i = 0; i < outs.size() && i < static_cast<std::size_t>(s->qgs_count); ++i)
                std::memcpy(outs[i]->db_data, s->qgs_columns[i], static_cast<std::size_t>(outs[i]->db_length));
    } else if ((q->qg_flags & QG_SINGLETON) != 0) {
        // A singleton select gives one row at most.
        if (s->qgs_rows > 0 || ZRnextget() == 0) {
            // The second call comes here without asking for another row, because qgs_rows is then
            // 1. An empty result comes here on the first call.
            end_singleton();
            return false;
        }
        for (DB_DATA_VALUE *v : outs)
            ZRgetdomio(nullptr, 1, ZR_HT_DBV, 0, v);
    } else {
        // A row whose columns raised an error is passed over and not counted, and the loop tries
        // the next one. The flush is done only when no rows are left.
        for (;;) {
            if (ZRnextget() == 0) {
                ZRflush(nullptr, 0);
                return false;
            }
            for (DB_DATA_VALUE *v : outs)
                ZRgetdomio(nullptr, 1, ZR_HT_DBV, 0, v);
            if (ZRerrtest() == 0)
                break;
        }
    }
    // Counts the rows handed out, which finish publishes as "rowcount"; for a singleton it also
    // marks that the one row has been given.
    ++s->qgs_rows;
    s->qgs_flags |= QGS_RUNNING;
    return true;
}

// Reads every row of the started query into a new stream.
int32_t spill(QDESC *q)
{
    // The whole result is read before the first detail query starts, so the master's retrieve loop
    // is over by the time the detail opens its own.
    QG_STATE *s = q->qg_state;
    const std::vector<DB_DATA_VALUE *> outs = targets(q);
    std::vector<DB_DATA_VALUE> copies;
    std::vector<DB_DATA_VALUE *> into = outs;
    // Without a caller's buffer, columns are received straight into the row buffer through copies
    // of the target descriptors whose data pointers are moved there. With one, the targets are
    // used as they stand, so they must point into that buffer, because the buffer is what gets
    // written to the stream.
    if ((s->qgs_flags & QGS_CALLER_BUFFER) == 0) {
        // Buffer, offsets and row size are worked out on the first run and kept in the run state,
        // so a restart uses the same layout.
        if (s->qgs_rowbuf == nullptr) {
            std::vector<int32_t> lengths;
            std::vector<int32_t> offsets;
            for (const DB_DATA_VALUE *v : outs)
                lengths.push_back(v->db_length);
            const int32_t size = layout(lengths, offsets);
            s->qgs_rowbuf = static_cast<char *>(ZRMEreqmem(0, static_cast<uint32_t>(size > 0 ? size : 1), 1, nullptr));
            s->qgs_columns = static_cast<void **>(
                ZRMEreqmem(0, static_cast<uint32_t>(sizeof(void *) * (outs.empty() ? 1 : outs.size())), 1, nullptr));
            // Either both blocks are kept or neither. A null qgs_rowbuf makes the next start try
            // the allocation again.
            if (s->qgs_rowbuf == nullptr || s->qgs_columns == nullptr) {
                if (s->qgs_rowbuf != nullptr)
                    MEfree(s->qgs_rowbuf);
                if (s->qgs_columns != nullptr)
                    MEfree(s->qgs_columns);
                s->qgs_rowbuf = nullptr;
                s->qgs_columns = nullptr;
                return QG_NO_MEMORY;
            }
            for (std::size_t i = 0; i < outs.size(); ++i)
                s->qgs_columns[i] = s->qgs_rowbuf + offsets[i];
            s->qgs_rowsize = size;
            s->qgs_count = static_cast<int32_t>(outs.size());
        }
        copies.reserve(outs.size());
        for (std::size_t i = 0; i < outs.size() && i < static_cast<std::size_t>(s->qgs_count); ++i) {
            copies.push_back(*outs[i]);
            copies.back().db_data = s->qgs_columns[i];
        }
        // The addresses are taken only after the vector is filled, since a growing vector could
        // move its elements.
        into.clear();
        for (DB_DATA_VALUE &copy : copies)
            into.push_back(&copy);
    }
    void *stream = streams.qgs_open(s->qgs_rowsize);
    if (stream == nullptr)
        return QG_SPILL_OPEN;
    int32_t error = 0;
    int32_t count = 0;
    while (ZRnextget() != 0) {
        for (DB_DATA_VALUE *v : into)
            ZRgetdomio(nullptr, 1, ZR_HT_DBV, 0, v);
        // A row that raised an error is neither written nor counted.
        if (ZRerrtest() != 0)
            continue;
        ++count;
        if (streams.qgs_write(stream, s->qgs_rowbuf) != 0) {
            error = QG_SPILL_WRITE;
            break;
        }
    }
    // Flushing belongs to a loop that ran to its end. After a failed write rows may still be
    // waiting, and start gets rid of them with ZRbreak.
    if (error == 0)
        ZRflush(nullptr, 0);
    // Rows are counted anew as fetch reads them back, so the published count is that of rows
    // handed out, not of rows spilled.
    s->qgs_rows = 0;
    if (error == 0)
        error = FEinqerr();
    FEinqrows();
    if (error == 0 && streams.qgs_rewind(stream) != 0)
        error = QG_SPILL_WRITE;
    // An empty stream is not kept: fetch learns of an empty result by finding no stream. It is
    // closed and 0 returned, as having no rows is no failure.
    if (error == 0 && count > 0) {
        s->qgs_stream = stream;
        return 0;
    }
    streams.qgs_close(stream);
    return error;
}

// The end of a running query: its row count into "rowcount".
int32_t finish(QDESC *q, int32_t error, int32_t *status)
{
    QG_STATE *s = q->qg_state;
    const int mode = mode_of(q);
    // From here on next_row answers QG_NOT_RUNNING until the query is started again.
    s->qgs_flags &= ~QGS_RUNNING;
    // A spilled query had its errors checked at the end of spill. Detail queries have run since
    // then, so asking now would tell about them and not about the master.
    if (error == 0 && mode != kModeSpill)
        error = FEinqerr();
    if (mode == kModeCursor)
        ZRcsClose(q->qg_name, q->qg_id1, q->qg_id2);
    close_stream(s);
    // The count is published before it is reset, and only on success; after an error "rowcount" is
    // not set here.
    if (error == 0)
        set_rowcount(s->qgs_rows);
    s->qgs_rows = 0;
    end_recording(q);
    *status = QG_STATUS_END;
    return error;
}

// The statement modifiers of a descriptor.
void begin_statement(const QDESC *q, bool repeat)
{
    if (!sql(q))
        return;
    // A repeat query gets the SQL start but no modifiers.
    ZRsqInit(nullptr);
    if (repeat)
        return;
    // One modifier at most is sent; if both flags are set, QG_MODIFIER3 wins over the singleton.
    if ((q->qg_flags & QG_MODIFIER3) != 0)
        ZRsqMods(3);
    else if ((q->qg_flags & QG_SINGLETON) != 0)
        ZRsqMods(1);
}

// The values of a list, as an executed repeat query sends them.
void send_values(QDESC *q, const QDESC_ELEM *list)
{
    // Sends just the parameter elements, in list order, as write_parameter numbered them when the
    // query was defined. Text and plain values are already part of the defined text.
    for (const QDESC_ELEM *e = list; e != nullptr && e->qge_kind != QG_END; ++e) {
        if (e->qge_kind == QG_PARAM)
            ZRLQdtDbvTrim(static_cast<const DB_DATA_VALUE *>(e->qge_data));
        else if (e->qge_kind == QG_ARG_PARAM && e->qge_vector < QG_ARGVECTORS && q->qg_argv[e->qge_vector] != nullptr)
            ZRLQdtDbvTrim(&q->qg_argv[e->qge_vector][e->qge_element]);
    }
}

void write_statement(QDESC *q, Build &build, int action)
{
    QG_STATE *s = q->qg_state;
    // Clause words are written here for action E or when the caller supplied the row buffer. In
    // the other case the lists go out bare, so their own text has to carry any words the statement
    // needs.
    const bool keyword = action == 'E' || (s->qgs_flags & QGS_CALLER_BUFFER) != 0;
    if (keyword) {
        const bool distinct = action == 'F';
        write_text(sql(q) ? (distinct ? kSelectDistinct : kSelect) : (distinct ? kRetrieveUnique : kRetrieve));
        write_list(build, q->qg_target, nullptr);
        // Only SQL gets its from list written in this form; the other language goes straight on to
        // the where list.
        if (sql(q))
            write_list(build, q->qg_from, kFrom);
        write_list(build, q->qg_where, kWhere);
        write_list(build, q->qg_order, sql(q) ? kOrderBy : kSortBy);
    } else {
        // Target before where is also the order of the two send_values calls in start, which keeps
        // parameter numbers and sent values in step.
        write_list(build, q->qg_target, nullptr);
        write_list(build, q->qg_where, nullptr);
        write_list(build, q->qg_from, nullptr);
        write_list(build, q->qg_order, nullptr);
    }
}

int32_t next_row(QDESC *q, int32_t *status);

// Builds and sends the statement, then returns the result of the first next_row. A start that
// finds no rows therefore already comes back with QG_STATUS_END and the query finished.
int32_t start(QDESC *q, int action, int32_t *status)
{
    const bool repeat = (q->qg_flags & QG_REPEAT) != 0;
    const int mode = mode_of(q);
    QG_STATE *s = q->qg_state;
    if (s == nullptr) {
        if ((s = ZRQG_alloc()) == nullptr) {
            *status = QG_STATUS_END;
            return reported(QG_NO_MEMORY);
        }
        q->qg_state = s;
    } else {
        // Only the running marks and the count are reset. The row buffer is reused, and a
        // QGS_RECORD that a master has just set on its detail must survive until the text is
        // built.
        s->qgs_flags &= ~(QGS_RUNNING | QGS_DETAIL_OPEN);
        s->qgs_rows = 0;
    }
    // Build errors stick until someone clears them, so each start begins with a clean slate.
    build_error = 0;
    begin_statement(q, repeat);
    // The detail is made ready to record before the master's first row: an empty chain and a fresh
    // memory tag. Its call-backs then run for the first master row and are replayed for the
    // others. end_recording tests the same flags to know whether this was done.
    if (q->qg_detail != nullptr && (q->qg_flags & (QG_REPEAT | QG_CURSOR)) == 0) {
        QDESC *d = q->qg_detail;
        if (d->qg_state == nullptr && (d->qg_state = ZRQG_alloc()) == nullptr) {
            *status = QG_STATUS_END;
            return reported(QG_NO_MEMORY);
        }
        d->qg_state->qgs_flags |= QGS_RECORD;
        d->qg_state->qgs_chain = nullptr;
        d->qg_state->qgs_tag = FEgettag();
    }
    // The whole flag word is compared, so a cursor that carries any other flag, such as repeat,
    // skips this open.
    if (q->qg_flags == QG_CURSOR)
        ZRcsOpen(q->qg_name, q->qg_id1, q->qg_id2);

    const int kind = mode == kModeCursor ? 2 : 1;
    bool defined = false;
    // A repeat query is executed first. If ZRnexec answers 0 it is defined and the loop goes round
    // once more to execute it, and "defined" then stops the loop whatever the answer. Other
    // queries pass through once.
    for (;;) {
        // 0 makes parameters come out numbered from " $0=", while -1 writes their values alone.
        int counter = repeat ? 0 : -1;
        if (repeat) {
            ZRsexec();
            ZRexExec(kind, q->qg_name, q->qg_id1, q->qg_id2);
            send_values(q, q->qg_target);
            send_values(q, q->qg_where);
            if (mode == kModeCursor)
                ZRcsQuery(q->qg_name, q->qg_id1, q->qg_id2);
            else
                ZRretinit(nullptr, 0);
            if (ZRnexec() != 0 || defined)
                break;
            begin_statement(q, repeat);
            ZRexDefine(kind, q->qg_name, q->qg_id1, q->qg_id2);
        }
        Build build;
        build.counter = &counter;
        build.q = q;
        // The chain is still empty on the first master row, so call-backs are recorded. On later
        // rows it is filled and they are replayed from its head.
        if ((s->qgs_flags & QGS_RECORD) != 0) {
            build.chain = &s->qgs_chain;
            build.next = &s->qgs_chain;
            build.replay = s->qgs_chain != nullptr;
            build.tag = s->qgs_tag;
        }
        write_statement(q, build, action);
        ZR_ERROR_FUNCTION saved = nullptr;
        // The statement is already open and partly written when a build fails, so it is completed
        // with a junk word instead of being left hanging. Another error handler stands in
        // meanwhile.
        const int32_t failed = build_error;
        if (failed != 0) {
            saved = ZRseterr(ZRno_err);
            write_text("$junk$");
        }
        if (repeat) {
            if (mode == kModeCursor)
                ZRcsRdO(3, nullptr);
            // Kind 0 ends the definition that the ZRexDefine call above the text began.
            ZRexDefine(0, q->qg_name, q->qg_id1, q->qg_id2);
            if (sql(q))
                ZRsqInit(nullptr);
        } else if (mode == kModeCursor) {
            ZRcsQuery(q->qg_name, q->qg_id1, q->qg_id2);
        } else {
            ZRretinit(nullptr, 0);
        }
        if (failed != 0) {
            // The server refuses the half-built text; should it take it,
            // the statement is broken off all the same.
            if (ZRerrtest() == 0) {
                if (mode == kModeCursor)
                    ZRcsClose(q->qg_name, q->qg_id1, q->qg_id2);
                else if (!repeat)
                    ZRbreak();
            }
            // Same test as at ZRcsOpen, so only a cursor opened there is closed after a refusal.
            if (mode == kModeCursor && ZRerrtest() != 0 && q->qg_flags == QG_CURSOR)
                ZRcsClose(q->qg_name, q->qg_id1, q->qg_id2);
            // The caller's handler returns only after the closing calls, so errors they raise do
            // not reach it either.
            ZRseterr(saved);
            s->qgs_rows = 0;
            end_recording(q);
            *status = QG_STATUS_END;
            return failed;
        }
        if (ZRerrtest() != 0) {
            end_recording(q);
            *status = QG_STATUS_END;
            return FEinqerr();
        }
        if (!repeat)
            break;
        defined = true;
    }
    if (mode == kModeSpill) {
        const int32_t error = spill(q);
        if (error != 0) {
            // Leaves the retrieve loop that spill did not bring to a good end.
            ZRbreak();
            s->qgs_rows = 0;
            end_recording(q);
            *status = QG_STATUS_END;
            // Only the generator's own errors get a message here; a number that came from FEinqerr
            // is just returned.
            if (error == QG_SPILL_OPEN || error == QG_SPILL_WRITE || error == QG_NO_MEMORY)
                ZRUGerr(error, 0, 0);
            return error;
        }
    }
    // Must come before next_row, which refuses a query that is not marked as running.
    s->qgs_flags |= QGS_RUNNING;
    return next_row(q, status);
}

// Action B: the next row (of the detail while its rows are open).
int32_t next_row(QDESC *q, int32_t *status)
{
    QG_STATE *s = q->qg_state;
    if (s == nullptr || (s->qgs_flags & QGS_RUNNING) == 0) {
        end_recording(q);
        *status = QG_STATUS_END;
        return reported(QG_NOT_RUNNING);
    }
    // While detail rows are open the master stays on its row and the call goes on to the detail.
    if ((s->qgs_flags & QGS_DETAIL_OPEN) == 0 && !fetch(q))
        return finish(q, 0, status);
    *status = QG_STATUS_ROW;
    // For a master with two detail rows, the start and the next call give QG_STATUS_ROW, and the
    // third gives QG_STATUS_DETAIL; the fourth fetches the next master row. A master row without
    // details gives QG_STATUS_DETAIL at once.
    if (q->qg_detail != nullptr) {
        int32_t detail_status = 0;
        int32_t error;
        // Open detail rows are continued with B. Otherwise the detail is started afresh for this
        // master row, with E when the master uses a caller's buffer and with C when not.
        if ((s->qgs_flags & QGS_DETAIL_OPEN) != 0)
            error = ZRQG_generate(q->qg_detail, 'B', &detail_status);
        else
            error = ZRQG_generate(q->qg_detail, (s->qgs_flags & QGS_CALLER_BUFFER) != 0 ? 'E' : 'C', &detail_status);
        // An error in the detail ends the master as well, and finish passes the number on.
        if (error != 0) {
            s->qgs_flags &= ~QGS_DETAIL_OPEN;
            return finish(q, error, status);
        }
        if (detail_status == QG_STATUS_END) {
            s->qgs_flags &= ~QGS_DETAIL_OPEN;
            *status = QG_STATUS_DETAIL;
        } else {
            s->qgs_flags |= QGS_DETAIL_OPEN;
        }
    }
    return 0;
}

// Action D: the next master row, ending the detail's rows.
int32_t next_master(QDESC *q, int32_t *status)
{
    QG_STATE *s = q->qg_state;
    if (s != nullptr && (s->qgs_flags & QGS_DETAIL_OPEN) != 0) {
        int32_t detail_status = 0;
        const int32_t error = ZRQG_generate(q->qg_detail, 'A', &detail_status);
        // The master is left running here, so after a failed end of the detail the caller can
        // still go on to the next master row.
        if (error != 0) {
            s->qgs_flags &= ~QGS_DETAIL_OPEN;
            *status = QG_STATUS_DETAIL;
            return error;
        }
    }
    if (s != nullptr)
        s->qgs_flags &= ~QGS_DETAIL_OPEN;
    return next_row(q, status);
}

int32_t end_query(QDESC *q, int32_t *status)
{
    QG_STATE *s = q->qg_state;
    *status = QG_STATUS_END;
    if (s == nullptr)
        return 0;
    // Ending a query that has stopped already is no error; only a detail recording that is still
    // held is dropped.
    if ((s->qgs_flags & QGS_RUNNING) == 0) {
        end_recording(q);
        return 0;
    }
    int32_t error = 0;
    if ((s->qgs_flags & QGS_DETAIL_OPEN) != 0) {
        int32_t detail_status = 0;
        // The detail is ended before its master. Its error does not stop the work but is handed to
        // finish as the result.
        error = ZRQG_generate(q->qg_detail, 'A', &detail_status);
        s->qgs_flags &= ~QGS_DETAIL_OPEN;
    }
    const int mode = mode_of(q);
    // Nothing to do for a cursor here, because finish closes it.
    if (mode == kModeCursor) {
    } else if (mode == kModeSpill) {
        close_stream(s);
    } else if ((q->qg_flags & QG_SINGLETON) != 0) {
        end_singleton();
    } else {
        // Gives up the rows still waiting in the retrieve loop. A spilled master has none, since
        // spill read them all.
        ZRbreak();
    }
    return finish(q, error, status);
}

// Action G: prepares the query and describes its columns into argument
// vector 1 and the output list.
int32_t describe(QDESC *q, int32_t *status)
{
    *status = QG_STATUS_END;
    if (!sql(q))
        return 1;
    std::vector<char> area;
    int entries = kFirstAreaSize;
    SQLDA *da = nullptr;
    // With 40 columns the first pass has room for 32 and sqld comes back as 40, so the second pass
    // prepares again with 40 entries.
    for (;;) {
        area.assign(static_cast<std::size_t>(ZRSQLDA_SIZE(entries)), 0);
        da = reinterpret_cast<SQLDA *>(area.data());
        da->sqln = static_cast<short>(entries);
        da->sqldabc = ZRSQLDA_SIZE(entries);
        build_error = 0;
        ZRsqInit(nullptr);
        ZRqry_start(13, 1, 0, "prepare");
        write_text("prepare ");
        write_text("zr_qg");
        write_text(" into zrsqlda using names from ");
        // No counter is set, so parameters are written as " ? " markers and not as values.
        Build build;
        build.q = q;
        write_list(build, q->qg_target, nullptr);
        write_list(build, q->qg_where, nullptr);
        write_list(build, q->qg_from, nullptr);
        write_list(build, q->qg_order, nullptr);
        ZR_ERROR_FUNCTION saved = nullptr;
        const int32_t failed = build_error;
        if (failed != 0) {
            saved = ZRseterr(ZRno_err);
            write_text("$junk$");
        }
        ZRsq_RdDesc(0, 1, da);
        if (failed != 0) {
            ZRseterr(saved);
            return failed;
        }
        if (const int32_t error = FEinqerr(); error != 0)
            return error;
        if (da->sqld <= da->sqln)
            break;
        entries = da->sqld;
    }
    const int columns = da->sqld;
    auto *values = static_cast<DB_DATA_VALUE *>(
        ZRMEreqmem(0, static_cast<uint32_t>(sizeof(DB_DATA_VALUE) * static_cast<std::size_t>(columns > 0 ? columns : 1)), 1, nullptr));
    if (values == nullptr)
        return reported(QG_NO_MEMORY);
    // An output list the caller already has is filled in place, so it needs an entry for each
    // column. A new one gets one entry more, left empty as the end mark that targets looks for.
    if (q->qg_out == nullptr) {
        q->qg_out = static_cast<QDESC_OUT *>(
            ZRMEreqmem(0, static_cast<uint32_t>(sizeof(QDESC_OUT) * static_cast<std::size_t>(columns + 1)), 1, nullptr));
        if (q->qg_out == nullptr) {
            MEfree(values);
            return reported(QG_NO_MEMORY);
        }
    }
    q->qg_argv[1] = values;
    int32_t result = 0;
    std::vector<int32_t> lengths;
    ADF_CB *cb = FEadfcb();
    for (int i = 0; i < columns; ++i) {
        const ZRSQLVAR &var = da->sqlvar[i];
        DB_DATA_VALUE dv{};
        dv.db_datatype = var.sqltype;
        // For these types sqllen is kept whole in db_prec and the byte length comes from its high
        // byte. A sqllen of 2562 is 10 * 256 + 2, and 10 / 2 + 1 gives 6 bytes.
        if (var.sqltype == 10 || var.sqltype == -10) {
            dv.db_prec = var.sqllen;
            dv.db_length = (static_cast<uint16_t>(var.sqllen) / 256) / 2 + 1;
        } else {
            dv.db_length = static_cast<uint16_t>(var.sqllen);
        }
        DB_DATA_VALUE internal{};
        // When the check fails the column keeps the length the server gave and the work goes on,
        // so the caller gets all columns described together with a result of 1.
        if (adc_lenchk(cb, 1, &dv, &internal) != 0) {
            FEafeerr(cb);
            result = 1;
            internal.db_length = dv.db_length;
        }
        values[i].db_datatype = dv.db_datatype;
        values[i].db_prec = dv.db_prec;
        values[i].db_length = internal.db_length;
        lengths.push_back(internal.db_length);
    }
    std::vector<int32_t> offsets;
    // All columns share one data block, laid out like a spill row, and each value points to its
    // own offset in it.
    const int32_t size = layout(lengths, offsets);
    char *data = static_cast<char *>(FEreqmem(0, static_cast<uint32_t>(size > 0 ? size : 1), 1, nullptr));
    if (data == nullptr)
        return reported(QG_NO_MEMORY);
    for (int i = 0; i < columns; ++i) {
        values[i].db_data = data + offsets[static_cast<std::size_t>(i)];
        QDESC_OUT &out = q->qg_out[i];
        out.qgo_value = &values[i];
        out.qgo_element = static_cast<uint16_t>(i);
        out.qgo_vector = 1;
        // A name the caller has set is kept. A server name with a length outside 1 to 34 becomes
        // an empty string; the extra byte is for the terminator.
        if (out.qgo_name == nullptr) {
            const ZRSQLVAR &var = da->sqlvar[i];
            const std::size_t length = var.sqlnamel > 0 && var.sqlnamel <= 34 ? static_cast<std::size_t>(var.sqlnamel) : 0;
            char *name = static_cast<char *>(FEreqmem(0, static_cast<uint32_t>(length + 1), 1, nullptr));
            if (name == nullptr)
                return QG_NO_MEMORY;
            std::memcpy(name, var.sqlnamec, length);
            out.qgo_name = name;
        }
    }
    return result;
}

}  // namespace

namespace qg {

void end_recording(QDESC *master)
{
    if ((master->qg_flags & (QG_REPEAT | QG_CURSOR)) != 0 || master->qg_detail == nullptr)
        return;
    QG_STATE *d = master->qg_detail->qg_state;
    if (d == nullptr || (d->qgs_flags & QGS_RECORD) == 0)
        return;
    d->qgs_flags &= ~QGS_RECORD;
    // Records, pieces and copied values were all allocated under this tag, so one call frees them,
    // and the chain pointer has to be dropped along with it.
    if (d->qgs_tag != 0)
        ZRUGtagFree(d->qgs_tag);
    d->qgs_tag = 0;
    d->qgs_chain = nullptr;
}

}  // namespace qg

extern "C" int32_t ZRQG_generate(QDESC *q, int32_t action, int32_t *status)
{
    // The first bytes of the descriptor are read as a pointer. If it is not null the descriptor is
    // of the other form and goes to QG_generate; the list form has null there.
    const char *dral = nullptr;
    std::memcpy(&dral, q, sizeof dral);
    if (dral != nullptr)
        return QG_generate(q, action, status);
    if (!run_time_ready()) {
        *status = QG_STATUS_END;
        return QG_BAD_ELEMENT;
    }
    switch (action) {
    case 'A':
        return end_query(q, status);
    case 'B':
        return next_row(q, status);
    // These three start the query alike and differ only in how write_statement words it.
    case 'C':
    case 'E':
    case 'F':
        return start(q, action, status);
    case 'D':
        return next_master(q, status);
    case 'G':
        return describe(q, status);
    default:
        // Any other action goes straight to finish, which publishes the rows counted so far;
        // without a run state there is nothing to finish.
        if (q->qg_state == nullptr) {
            *status = QG_STATUS_END;
            return 0;
        }
        return finish(q, 0, status);
    }
}
