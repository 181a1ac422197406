// The road of every statement: it is started (refused without a session,
// on a lost link, inside a retrieve loop or a running procedure), its
// message is filled by the text and value calls, sent, and its results are
// read up to the server's response, whose row count, status, stamps and
// logical key land in the session block before the communications area is
// filled. Retrieve loops share the start and the end.
#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include <portlayer/me.h>
#include <portlayer/nm.h>
#include <portlayer/pc.h>

#include "embed_protocol.h"
#include "eqdefc.h"
#include "runtime_calls.h"

namespace {

// Query modifiers of the message.
constexpr int32_t kModifierQuery = 0x1;
constexpr int32_t kModifierSingleton = 0x2;
constexpr int32_t kModifierCompress = 0x10;
constexpr int32_t kModifierHook = 0x20;

constexpr int32_t kKeyLevel = 40;        // logical keys come from this protocol level
constexpr int32_t kNoResponse = -99;     // the row count before a response came
constexpr int32_t kTraceSource = 0x40;   // the query trace's mode: the source position
constexpr std::size_t kNamedCharacters = 30;

// The text that makes the server refuse a statement already sent in part.
constexpr std::string_view kRefusal = " PARAM ERROR!";

// The first characters of a statement's text, for a report.
class StatementName {
public:
    StatementName(int32_t length, const char *text)
    {
        if (text == nullptr)
            return;
        const std::size_t limit = length > 0 ? static_cast<std::size_t>(length) : kNamedCharacters;
        const std::size_t size = strnlen(text, std::min(limit, kNamedCharacters));
        std::memcpy(text_.data(), text, size);
    }
    char *get() { return text_.data(); }

private:
    std::array<char, kNamedCharacters + 1> text_{};
};

bool session_current() { return (ZRglbcb->lg_options & ZR_OPT_CURRENT) != 0; }

void fail(ZR_LBQ_SESSION &block) { block.lq_qflags |= ZR_QF_FAILED; }

void clear_text(char *text)
{
    if (text != nullptr)
        text[0] = '\0';
}

// The modifiers of a query message: 0x11, or 0x1 alone (varying values
// not compressed) when ZR_VCH_COMPRESS_ON begins with "n"; unset or empty
// counts as on.
int32_t query_modifiers()
{
    char *value = nullptr;
    NMgtAt("ZR_VCH_COMPRESS_ON", &value);
    const bool compress = value == nullptr || (value[0] != 'n' && value[0] != 'N');
    return kModifierQuery | (compress ? kModifierCompress : 0);
}

int32_t call_hook(int32_t operation, int32_t subcode)
{
    const ZR_SESSION_HOOK hook = ZRglbcb->lg_session_hook;
    return hook != nullptr ? hook(operation, subcode, 0, 0, nullptr, 0) : 0;
}

// Session flag 0x4 follows status bit 0x8: the repeat query must be
// defined again.
void note_unknown_query(ZR_LBQ_SESSION &block)
{
    if ((block.lq_rstatus & GCA_RS_UNKNOWN_QUERY) != 0)
        block.lq_flags |= ZR_SF_RETRY_REPEAT;
    else
        block.lq_flags &= ~ZR_SF_RETRY_REPEAT;
}

void take_response(ZR_LBQ_SESSION &block, const GCA_RE_DATA &response)
{
    block.lq_rowcount = response.gca_rowcount;
    block.lq_rstatus = response.gca_rqstatus;
    block.lq_hi_stamp = response.gca_rhistamp;
    block.lq_lo_stamp = response.gca_rlostamp;
}

// The transaction state a response leaves: open unless it says none is;
// the end of an open one frees the cursors and, after an error, tells the
// session hook.
void apply_transaction_end(ZR_LBQ_SESSION &block)
{
    if ((block.lq_rstatus & GCA_RS_NO_TRANSACTION) == 0) {
        block.lq_flags |= ZR_SF_TRANSACTION;
        return;
    }
    if ((block.lq_flags & ZR_SF_TRANSACTION) == 0)
        return;
    ZRcsAllFree();
    if (block.lq_error.err_number != 0)
        call_hook(ZR_HOOK_TRANSACTION, 0);
    block.lq_flags &= ~ZR_SF_TRANSACTION;
}

// A row count of -99 means that no response came: the transaction state
// is then left as it was.
void settle_row_count(ZR_LBQ_SESSION &block)
{
    if (block.lq_rowcount == kNoResponse)
        block.lq_rowcount = -1;
    else
        apply_transaction_end(block);
}

void apply_response(ZR_LBQ_SESSION &block, const ZR_CGC_CONN &conn)
{
    take_response(block, conn.cg_response);
    const int32_t status = block.lq_rstatus;
    block.lq_logkey_flags = 0;
    if (conn.cg_level >= kKeyLevel && (status & (GCA_RS_OBJECT_KEY | GCA_RS_TABLE_KEY)) != 0) {
        std::memcpy(block.lq_logkey, conn.cg_response.gca_logkey, ZR_LOGKEY_SIZE);
        block.lq_logkey_flags = ((status & GCA_RS_OBJECT_KEY) != 0 ? 1 : 0) |
                                ((status & GCA_RS_TABLE_KEY) != 0 ? 2 : 0);
    }
    note_unknown_query(block);
    if ((status & GCA_RS_HOOK) != 0 && ZRglbcb->lg_session_hook != nullptr) {
        ZRlocerr(ZR_GE_STATE, E_LQ00D3_HOOK_STATUS, 0, 0);
        call_hook(ZR_HOOK_TRANSACTION, 0);
    }
    settle_row_count(block);
    if ((status & GCA_RS_FORGET_QUERY_IDS) != 0)
        ZRqid_free();
    if ((status & GCA_RS_FREE_SESSION_DATA) != 0 && block.lq_data != nullptr) {
        MEfree(block.lq_data);
        block.lq_data = nullptr;
        block.lq_data_owner = 0;
    }
}

// Whether a buffer of the open message has left: the statement's start
// clears the send block's message type, which every send fills.
bool part_sent(const ZR_CGC_CONN &conn) { return conn.cg_send[0].message_type != 0; }

// Drops the open message unsent.
void discard_message(ZR_CGC_CONN &conn)
{
    conn.cg_send_used = 0;
    conn.cg_text_length = 0;
    conn.cg_msg_flags &= ~(ZR_CGM_QUERY_TEXT | ZR_CGM_TRACE_TEXT);
    conn.cg_msg_flags |= ZR_CGM_COMPLETE;
}

// The end of a statement whose message went: its results are read up to
// the response, which is traced under printqry (true then) and applied.
[[gnu::noinline]] bool read_response(ZR_LBQ_SESSION &block, ZR_CGC_CONN &conn, bool printqry)
{
    while (ZRcgc_read_results(&conn, 1, GCA_RESPONSE) != 0) {
    }
    if (printqry)
        ZRdbg_response(0);
    apply_response(block, conn);
    return printqry;
}

// The session flags under which a statement may not start: a lost link,
// a running retrieve loop or procedure.
constexpr int32_t kRefusingFlags = ZR_SF_LINK_LOST | ZR_SF_LOOP | ZR_SF_PROCEDURE;

// ZRqry_start without a current session or under kRefusingFlags: 1 with
// the statement refused (an event may still be read in a loop: 0).
[[gnu::noinline]] int32_t refuse_start(ZR_LBQ_SESSION &block, int32_t type, int32_t length,
                                       const char *text)
{
    if (!session_current()) {
        fail(block);
        StatementName name(length, text);
        if ((ZRglbcb->lg_options & ZR_OPT_PROGRAMQUIT) != 0) {
            ZRlocerr(ZR_GE_PROTOCOL, E_LQ002A_NO_SESSION_QUIT, 0, 1, name.get());
            ZRabort();
            PCexit(-1);
        }
        ZRlocerr(ZR_GE_PROTOCOL, E_LQ002E_NO_SESSION, 0, 1, name.get());
        return 1;
    }
    if ((block.lq_flags & ZR_SF_LINK_LOST) != 0) {
        fail(block);
        ZRlocerr(ZR_GE_PROTOCOL, E_LQ002D_LINK_LOST, 0, 0);
        return 1;
    }
    if (type == GCA_EVENT)
        return 0;
    const bool in_loop = (block.lq_flags & ZR_SF_LOOP) != 0;
    if ((block.lq_qflags & ZR_QF_FAILED) == 0) {
        StatementName name(length, text);
        ZRlocerr(ZR_GE_BAD_STATEMENT, in_loop ? E_LQ002B_IN_LOOP : E_LQ002C_IN_PROCEDURE, 0, 1,
                 name.get());
    }
    if (in_loop)
        block.lq_loop_state |= 1;
    else
        block.lq_proc_state |= 1;
    block.lq_qflags = (block.lq_qflags | ZR_QF_FAILED) & ~ZR_QF_OPEN;
    ZRqry_end();
    return 1;
}

// Opens the message of a statement of `type` with its modifiers: 0.
[[gnu::noinline]] int32_t open_message(ZR_LBQ_SESSION &block, int32_t type, int32_t flags)
{
    ZR_CGC_CONN *conn = block.lq_cgc;
    int32_t modifier = flags;
    if (type == GCA_QUERY) {
        modifier |= conn != nullptr && conn->cg_query_modifiers != 0 ? conn->cg_query_modifiers
                                                                     : query_modifiers();
        if (call_hook(ZR_HOOK_QUERY, ZR_HOOK_QUERY_OPEN) != 0)
            modifier |= kModifierHook;
    }
    if ((block.lq_flags & ZR_SF_SINGLETON) != 0)
        modifier |= kModifierSingleton;
    block.lq_rstatus = 0;
    block.lq_qflags = ZR_QF_OPEN;
    ZRcgc_init_msg(conn, type, block.lq_dml == ZR_DML_SQL ? ZR_DML_SQL : ZR_DML_DRAL, modifier);
    if (conn != nullptr)
        conn->cg_send[0].message_type = 0;
    return 0;
}

}  // namespace

extern "C" {

void ZRqry_settle_modifiers(ZR_CGC_CONN *connection)
{
    if (connection != nullptr)
        connection->cg_query_modifiers = query_modifiers();
}

int32_t ZRqry_start(int32_t type, int32_t flags, int32_t length, const char *text)
{
    ZR_LBQ_SESSION *block = ZRlbqcb;
    ZR_LBQ_ERROR &error = block->lq_error;
    error.err_number = 0;
    error.err_other = 0;
    error.err_msg_number = 0;
    clear_text(error.err_text);
    clear_text(error.err_status_text);
    clear_text(error.err_msg_text);
    block->lq_logkey_flags = 0;

    if (!session_current() || (block->lq_flags & kRefusingFlags) != 0)
        return refuse_start(*block, type, length, text);
    // A statement without a message of its own (a FETCH from a pre-fetch
    // stream) has no modifiers to work out.
    if (type == 0) {
        block->lq_rstatus = 0;
        return 0;
    }
    if (type == GCA_EVENT)
        return 0;
    return open_message(*block, type, flags);
}

void ZRqry_send(void)
{
    ZR_LBQ_SESSION *block = ZRlbqcb;
    ZR_CGC_CONN *conn = block->lq_cgc;
    if ((block->lq_qflags & ZR_QF_OPEN) == 0 || conn == nullptr)
        return;
    if ((block->lq_qflags & ZR_QF_FAILED) != 0) {
        if (!part_sent(*conn)) {
            discard_message(*conn);
            block->lq_qflags &= ~ZR_QF_OPEN;
            return;
        }
        DB_DATA_VALUE refusal{const_cast<char *>(kRefusal.data()),
                              static_cast<int32_t>(kRefusal.size()), GCA_QTXT_TYPE, 0};
        ZRcgc_put_msg(conn, 0, ZR_PUT_TEXT, &refusal);
    }
    ZRcgc_end_msg(conn);
}

int ZRsyncup(const char *file, int line)
{
    if (file != nullptr)
        ZRdbg_file(file, line, kTraceSource);
    ZRqry_send();
    ZRqry_end();
    return 0;
}

void ZRqry_end(void)
{
    ZR_LBQ_SESSION *block = ZRlbqcb;
    const bool printqry = (ZRglbcb->lg_options & ZR_OPT_PRINTQRY) != 0;
    bool traced = false;
    note_unknown_query(*block);
    ZR_CGC_CONN *conn = block->lq_cgc;
    if ((block->lq_qflags & ZR_QF_OPEN) != 0 && conn != nullptr) {
        traced = read_response(*block, *conn, printqry);
    } else if ((block->lq_qflags & ZR_QF_PREFETCH) != 0 && conn != nullptr &&
               conn->cg_stream != nullptr) {
        take_response(*block, conn->cg_stream->cs_response);
        settle_row_count(*block);
    } else if ((block->lq_qflags & ZR_QF_FAILED) != 0) {
        if ((block->lq_loop_state & 1) == 0)
            block->lq_rowcount = -1;
        block->lq_rstatus = GCA_RS_FAILED;
    }
    ZRsqEnd();
    block->lq_qflags = 0;
    block->lq_dml = ZR_DML_DRAL;
    block->lq_flags &= ~ZR_SF_EXEC_SELECT;
    if (printqry && !traced)
        ZRdbg_response(1);
}

int32_t ZRqry_read(int32_t type)
{
    ZR_LBQ_SESSION *block = ZRlbqcb;
    block->lq_flags &= ~ZR_SF_RETRY_REPEAT;
    ZR_CGC_CONN *conn = block->lq_cgc;
    if ((block->lq_qflags & ZR_QF_OPEN) == 0 || conn == nullptr) {
        block->lq_qflags = ZR_QF_FAILED;
        return 1;
    }
    for (;;) {
        const int32_t going = ZRcgc_read_results(conn, 0, type);
        if (going != 0 && conn->cg_recv_type == type)
            return 0;
        if (going == 0)
            break;
    }
    // The statement ended before the message came.
    take_response(*block, conn->cg_response);
    block->lq_qflags = 0;
    if ((block->lq_rstatus & GCA_RS_UNKNOWN_QUERY) != 0) {
        block->lq_error.err_number = E_LQ004B_QUERY_UNKNOWN;
        block->lq_error.err_other = E_LQ004B_QUERY_UNKNOWN;
    }
    settle_row_count(*block);
    if ((ZRglbcb->lg_options & ZR_OPT_PRINTQRY) != 0)
        ZRdbg_response(0);
    return 1;
}

int ZRsqMods(int code)
{
    // The session flag each code sets (or clears, with `clear`).
    struct Modifier {
        int code;
        int32_t flag;
        bool clear;
    };
    static constexpr Modifier kModifiers[] = {
        {1, ZR_SF_SINGLETON, false},   {3, ZR_SF_EXEC_SELECT, false},
        {4, ZR_SF_MODIFIER4, false},   {5, ZR_SF_BLANK_PAD, false},
        {6, ZR_SF_BLANK_PAD, true},    {7, ZR_SF_NUL_TERM, false},
        {8, ZR_SF_NUL_TERM, true},
    };
    if (code == 2) {
        ZRglbcb->lg_options |= ZR_OPT_DEFERRED;
        return 0;
    }
    const auto entry = std::find_if(std::begin(kModifiers), std::end(kModifiers),
                                    [code](const Modifier &m) { return m.code == code; });
    if (entry == std::end(kModifiers))
        return 0;
    if (entry->clear)
        ZRlbqcb->lq_flags &= ~entry->flag;
    else
        ZRlbqcb->lq_flags |= entry->flag;
    return 0;
}

}  // extern "C"
