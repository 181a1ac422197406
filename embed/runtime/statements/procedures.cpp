// Database procedures: CREATE, DROP and EXECUTE PROCEDURE. CREATE and DROP
// carry their text as query text after the start call; EXECUTE sends the
// procedure's id, its owner and each named parameter, waits for the
// procedure's return status and, when the procedure answers with rows (its
// own, or the values of by-reference parameters), leaves them to be read
// like the rows of a SELECT. From protocol level 60 the ids the server gives
// are kept per session, so that the next call names the procedure by id;
// below it they join the repeat-query ids.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string_view>

#include "embed_protocol.h"
#include "eqdefc.h"
#include "fe_names.h"
#include "runtime_calls.h"
#include "wire_codec.h"

namespace {

namespace wire = embed::wire;

constexpr int32_t kCreate = 0;
constexpr int32_t kExecute = 2;
constexpr int32_t kOwnerLevel = 60;      // from this level the owner is sent and ids are cached
constexpr int32_t kParameterMax = 32;    // characters of a parameter name

// Procedure states (lq_proc_state).
constexpr int32_t kRowLoop = 1;          // a statement was refused while the results ran
constexpr int32_t kInvoked = 2;          // the invocation was sent
constexpr int32_t kAddingParameters = 4;

// Parameter flag words.
constexpr int32_t kByValue = 0;
constexpr int32_t kByReference = 1;
constexpr int32_t kTemporaryTable = 2;
constexpr int32_t kSessionHookFlag = 2;  // the invocation's flag word with a session hook

constexpr const char *kExecuteWord = "EXECUTE PROCEDURE";

struct ProcedureStatement {
    const char *word;
    int32_t message;
};

// By the kind argument of ZRLQpriProcInit; execute goes as GCA1_INVPROC
// from level 60.
constexpr ProcedureStatement kStatements[] = {
    {"create procedure", GCA_CREPROC},
    {"drop procedure", GCA_DRPPROC},
    {"execute procedure", GCA_INVPROC},
};

bool failed(const ZR_LBQ_SESSION &block) { return (block.lq_qflags & ZR_QF_FAILED) != 0; }

void fail(ZR_LBQ_SESSION &block, int32_t generic, int32_t message)
{
    ZRlocerr(generic, message, 0, 0);
    block.lq_qflags |= ZR_QF_FAILED;
}

// A name that is missing, empty or begins with a blank names nothing.
bool usable_name(const char *name) { return name != nullptr && name[0] != '\0' && name[0] != ' '; }

int32_t level(const ZR_LBQ_SESSION &block)
{
    return block.lq_cgc != nullptr ? block.lq_cgc->cg_level : 0;
}

// `text` into `to`, cut to its size and blank-padded.
template <std::size_t N>
void padded(std::string_view text, char (&to)[N])
{
    std::memset(to, ' ', N);
    std::memcpy(to, text.data(), std::min(text.size(), N));
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

void put_word(int32_t word)
{
    std::array<wire::Byte, 4> bytes{};
    wire::put_i4(bytes.data(), word);
    DB_DATA_VALUE value{bytes.data(), 4, DB_INT_TYPE, 0};
    ZRcgc_put_msg(ZRlbqcb->lq_cgc, 0, ZR_PUT_RAW, &value);
}

void put_counted(std::string_view text)
{
    DB_DATA_VALUE value{const_cast<char *>(text.data()), static_cast<int32_t>(text.size()),
                        DB_CHA_TYPE, 0};
    ZRcgc_put_msg(ZRlbqcb->lq_cgc, 0, ZR_PUT_COUNTED, &value);
}

// The parameter's name and flag word, or a report (31100 with E_LQ00B1)
// and the statement failed. A name past 32 characters is refused rather
// than cut, for cut it could name another parameter.
bool put_parameter_head(ZR_LBQ_SESSION &block, const char *name, int32_t flag)
{
    const std::string_view text = usable_name(name) ? trimmed(name) : std::string_view();
    if (text.empty() || text.size() > kParameterMax) {
        fail(block, ZR_GE_NAME, E_LQ00B1_NO_PARAMETER_NAME);
        return false;
    }
    put_counted(text);
    put_word(flag);
    return true;
}

// Below level 60: the name lowered and blank-padded, with the id the
// repeat-query list keeps for it (else ids 0, 0).
void send_named_id(const char *name)
{
    GCA_ID id{};
    padded(std::string_view(name).substr(0, GCA_NAME_SIZE), id.gca_name);
    for (char &c : id.gca_name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::array<char, GCA_NAME_SIZE + 1> key{};
    std::memcpy(key.data(), id.gca_name, GCA_NAME_SIZE);
    if (const GCA_ID *kept = ZRqid_find(0, key.data(), 0, 0); kept != nullptr)
        id = *kept;
    ZRqid_send(&id);
}

// From level 60: the cache node of owner and name (the head reused while
// its ids are still 0, else a new head), made current; its id and the owner
// are sent. False without memory or for a name that does not scan.
bool send_cached_id(ZR_LBQ_SESSION &block, const char *name)
{
    UG_COMPOUND_ID compound{};
    if (ZRUGgci_getcid(name, &compound, 1) == 0 || compound.ug_name[0] == '\0')
        return false;
    const std::string_view owner_text =
        compound.ug_owner[0] != '\0' ? std::string_view(compound.ug_owner) : "    ";
    char owner[GCA_NAME_SIZE];
    char procedure[GCA_NAME_SIZE];
    padded(owner_text, owner);
    padded(compound.ug_name, procedure);

    ZR_ID_LIST &cache = block.lq_procids;
    ZR_QID_ENTRY *node = cache.il_head;
    while (node != nullptr && (std::memcmp(node->qe_owner, owner, GCA_NAME_SIZE) != 0 ||
                               std::memcmp(node->qe_id.gca_name, procedure, GCA_NAME_SIZE) != 0))
        node = node->qe_next;
    if (node == nullptr) {
        ZR_QID_ENTRY *head = cache.il_head;
        if (head != nullptr && head->qe_id.gca_index[0] == 0 && head->qe_id.gca_index[1] == 0) {
            node = head;
        } else {
            node = ZRqid_entry(&cache);
            if (node == nullptr)
                return false;
            node->qe_next = head;
            cache.il_head = node;
        }
        node->qe_id = GCA_ID{};
        std::memcpy(node->qe_id.gca_name, procedure, GCA_NAME_SIZE);
        std::memcpy(node->qe_owner, owner, GCA_NAME_SIZE);
    }
    block.lq_cur_proc = node;
    ZRqid_send(&node->qe_id);
    put_counted(owner_text.substr(0, GCA_NAME_SIZE));
    return true;
}

// The end of an invocation whose results are over: read to the response,
// the procedure state cleared and the session popped.
void end_invocation(ZR_LBQ_SESSION &block)
{
    ZRqry_end();
    block.lq_flags &= ~ZR_SF_PROCEDURE;
    block.lq_proc_state = 0;
    ZRLQspSessionPop();
}

// From level 60 after the return: the rows that follow (the procedure's
// own or its by-reference values) are set up to be read as a retrieve
// loop reads them; 0 in every case.
int rows_or_end(ZR_LBQ_SESSION &block, ZR_CGC_CONN &conn)
{
    while (ZRcgc_read_results(&conn, 1, GCA_TDESCR) != 0) {
    }
    if (conn.cg_recv_type != GCA_TDESCR || (conn.cg_msg_flags & ZR_CGM_COMPLETE) != 0) {
        end_invocation(block);
        return 0;
    }
    block.lq_proc_state = 0;
    block.lq_flags &= ~ZR_SF_PROCEDURE;
    if ((ZRglbcb->lg_options & ZR_OPT_PRINTQRY) != 0)
        ZRdbg_response(0);
    ZR_LBQ_RDESC &rd = block.lq_rdesc;
    if (block.lq_error.err_number != 0 || ZRrdDescribe(GCA_TDESCR, &rd) != 0) {
        if (block.lq_error.err_number == 0)
            ZRlocerr(ZR_GE_STATE, E_LQ00B2_PROCEDURE_DESCRIPTION, 0, 1, kExecuteWord);
        block.lq_qflags |= ZR_QF_FAILED;
        ZRqry_end();
        ZRLQspSessionPop();
        return 0;
    }
    // The rows are read as a retrieve loop's: a singleton (the values of
    // by-reference parameters) has no session of its own on the stack, a
    // loop keeps the one pushed for its end.
    conn.cg_row_descriptor = rd.rd_tuple;
    block.lq_rowcount = 0;
    rd.rd_column = -1;
    block.lq_loop_state = 0;
    if ((block.lq_flags & ZR_SF_SINGLETON) != 0)
        ZRLQspSessionPop();
    else
        block.lq_flags |= ZR_SF_LOOP;
    return 0;
}

}  // namespace

extern "C" {

int ZRLQpriProcInit(int kind, const char *name)
{
    if (kind < kCreate || kind > kExecute)
        return 0;
    ZR_LBQ_SESSION &block = *ZRlbqcb;
    const ProcedureStatement &statement = kStatements[kind];
    const int32_t message =
        kind == kExecute && level(block) >= kOwnerLevel ? GCA1_INVPROC : statement.message;
    if (ZRqry_start(message, 0, 0, statement.word) != 0 || kind != kExecute)
        return 0;
    // From here the statement ends in ZRLQprsProcStatus (or ZRbreak),
    // which pops the session again.
    block.lq_flags &= ~ZR_SF_PROCEDURE;
    block.lq_proc_state = kAddingParameters;
    block.lq_proc_return = 0;
    block.lq_loop_dml = block.lq_dml;
    ZRLQsepSessionPush();
    if (!usable_name(name)) {
        fail(block, ZR_GE_NAME, E_LQ00B0_NO_PROCEDURE_NAME);
        return 0;
    }
    if (level(block) < kOwnerLevel) {
        send_named_id(name);
    } else if (!send_cached_id(block, name)) {
        block.lq_qflags |= ZR_QF_FAILED;
        return 0;
    }
    put_word(ZRglbcb->lg_session_hook != nullptr ? kSessionHookFlag : 0);
    if (block.lq_cgc != nullptr)
        block.lq_cgc->cg_procreturn = GCA_RP_DATA{};
    return 0;
}

int ZRLQprvProcValio(const char *name, int by_reference, short *indicator, int by_address,
                     int host_type, int length, const void *address)
{
    ZR_LBQ_SESSION &block = *ZRlbqcb;
    if (failed(block))
        return 0;
    if (by_address != 0 && address == nullptr) {
        fail(block, ZR_GE_BAD_STATEMENT, E_LQ0010_NULL_ADDRESS);
        return 0;
    }
    if (put_parameter_head(block, name, by_reference != 0 ? kByReference : kByValue))
        ZRputdomio(indicator, by_address, host_type, length, address);
    return 0;
}

int ZRLQprvProcGTTParm(const char *name, const char *table)
{
    ZR_LBQ_SESSION &block = *ZRlbqcb;
    if (failed(block))
        return 0;
    if (put_parameter_head(block, name, kTemporaryTable))
        ZRputdomio(nullptr, 1, ZR_HT_CSTRING, 0, table);
    return 0;
}

int ZRLQprsProcStatus(void)
{
    ZR_LBQ_SESSION &block = *ZRlbqcb;
    const bool started = (block.lq_proc_state & kAddingParameters) != 0;
    block.lq_proc_state &= ~kAddingParameters;
    block.lq_dml = block.lq_loop_dml;

    if (failed(block) || (block.lq_proc_state & kRowLoop) != 0) {
        // Once more so that the caller's loop sees the failure, then over.
        if ((block.lq_flags & ZR_SF_PROCEDURE) == 0) {
            if (!started)
                return 0;   // the start failed: nothing was pushed or opened
            ZRqry_send();
            block.lq_proc_state |= kInvoked;
            block.lq_flags |= ZR_SF_PROCEDURE;
            return 1;
        }
        if ((block.lq_proc_state & (kRowLoop | kInvoked)) != 0)
            block.lq_qflags |= ZR_QF_OPEN;
        end_invocation(block);
        return 0;
    }
    // A session switched since the start fails the statement, whether or
    // not the session now current has a message open; its end pops.
    if (ZRLQscSessionCompare() == 0) {
        block.lq_flags |= ZR_SF_PROCEDURE;
        block.lq_qflags |= ZR_QF_FAILED;
        return 1;
    }
    if ((block.lq_qflags & ZR_QF_OPEN) == 0)
        return 0;
    ZR_CGC_CONN *conn = block.lq_cgc;
    if (conn == nullptr)
        return 0;
    if ((block.lq_flags & ZR_SF_PROCEDURE) == 0) {
        ZRqry_send();
        block.lq_proc_state |= kInvoked;
        block.lq_flags |= ZR_SF_PROCEDURE;
    }
    while (ZRcgc_read_results(conn, 1, GCA_RETPROC) != 0) {
    }
    if (conn->cg_recv_type != GCA_RETPROC) {
        // No return came (an error answered the invocation).
        block.lq_qflags |= ZR_QF_FAILED;
        return 1;
    }
    block.lq_proc_return = conn->cg_procreturn.gca_retstat;
    const GCA_ID &id = conn->cg_procreturn.gca_procid;
    if (conn->cg_level >= kOwnerLevel) {
        if (block.lq_cur_proc != nullptr)
            std::copy(std::begin(id.gca_index), std::end(id.gca_index),
                      block.lq_cur_proc->qe_id.gca_index);
        return rows_or_end(block, *conn);
    }
    if (id.gca_index[0] != 0 || id.gca_index[1] != 0)
        ZRqid_add(0, 0, 0, &id);
    end_invocation(block);
    block.lq_flags |= ZR_SF_TRANSACTION;
    return 0;
}

}  // extern "C"
