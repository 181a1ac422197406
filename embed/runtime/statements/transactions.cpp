// Transaction statements: BEGIN and END TRANSACTION, ABORT (ROLLBACK in
// SQL) and COMMIT, and PREPARE TO COMMIT of a distributed or an XA
// transaction. Each is a message of its own type, with a transaction id
// where the protocol asks for one, sent and read through the statement
// cycle; the session's transaction flag follows the outcome.
#include <array>
#include <cstring>
#include <string_view>

#include "embed_protocol.h"
#include "embed_statements.h"
#include "eqdefc.h"
#include "runtime_calls.h"
#include "wire_codec.h"

namespace {

namespace wire = embed::wire;

// The statements of ZRxact, by code: message type and statement word.
struct Transaction {
    int32_t type;
    std::string_view word;
};

constexpr int kBegin = 0;
constexpr std::array<Transaction, 4> kTransactions{{
    {GCA_Q_BTRAN, "begin transaction"},
    {GCA_Q_ETRAN, "end transaction"},
    {GCA_ABORT, "abort"},
    {GCA_COMMIT, "commit"},
}};
constexpr int kAbort = 2;
constexpr Transaction kRollback{GCA_ROLLBACK, "rollback"};   // ABORT in SQL

constexpr Transaction kPrepare{GCA_SECURE, "prepare to commit"};
constexpr Transaction kXaPrepare{GCA_XA_SECURE, "xa - prepare to commit"};

// The fixed id and integer of BEGIN TRANSACTION, and the integer of
// PREPARE TO COMMIT; the id's name is "?" and zeros.
constexpr int32_t kBeginIds[2] = {11, 22};
constexpr int32_t kBeginNumber = 33;
constexpr int32_t kPrepareNumber = 1;

constexpr std::size_t kXaIdSize = 140;
constexpr std::size_t kTransactionBody = GCA_ID_SIZE + 4;
constexpr std::size_t kXaBody = kXaIdSize + 8;

// Starts a statement of `statement`: true when its message is open.
bool started(const Transaction &statement)
{
    return ZRqry_start(statement.type, 0, static_cast<int32_t>(statement.word.size()),
                       statement.word.data()) == 0;
}

// Adds `bytes` to the open message as one raw part.
template <std::size_t N>
void put_raw(std::array<wire::Byte, N> &bytes)
{
    DB_DATA_VALUE part{bytes.data(), static_cast<int32_t>(N), DB_BYTE_TYPE, 0};
    ZRcgc_put_msg(ZRlbqcb->lq_cgc, 0, ZR_PUT_RAW, &part);
}

// Adds a transaction id (two numbers and the name "?") and an integer.
void put_transaction_id(int32_t high, int32_t low, int32_t number)
{
    GCA_ID id{};
    id.gca_index[0] = high;
    id.gca_index[1] = low;
    id.gca_name[0] = '?';
    std::array<wire::Byte, kTransactionBody> body{};
    wire::Writer writer(body);
    writer.put(id);
    writer.put(number);
    put_raw(body);
}

bool no_error() { return ZRlbqcb->lq_error.err_number == 0; }

}  // namespace

extern "C" {

int ZRxact(int code)
{
    if (const ZR_SESSION_HOOK hook = ZRglbcb->lg_session_hook; hook != nullptr) {
        if (const int32_t refusal = hook(ZR_HOOK_CHECK, ZR_HOOK_CHECK_ACT, 0, 0, nullptr, 0);
            refusal != 0)
            return refusal;
    }
    if (code < 0 || code >= static_cast<int>(kTransactions.size()))
        return 0;
    const Transaction &statement =
        code == kAbort && ZRlbqcb->lq_dml == ZR_DML_SQL ? kRollback
                                                        : kTransactions[static_cast<std::size_t>(code)];
    if (started(statement) && code == kBegin)
        put_transaction_id(kBeginIds[0], kBeginIds[1], kBeginNumber);
    ZRsyncup(nullptr, 0);
    if (!no_error())
        return 0;
    ZR_LBQ_SESSION &block = *ZRlbqcb;
    if (code == kBegin) {
        block.lq_flags |= ZR_SF_TRANSACTION;
    } else {
        block.lq_flags &= ~ZR_SF_TRANSACTION;
        ZRcsAllFree();
    }
    return 0;
}

int ZRsqTPC(int high, int low)
{
    if (ZRglbcb->lg_session_hook != nullptr) {
        ZRlocerr(ZR_GE_STATE, E_LQ00D5_HOOK_REFUSES, 0, 0);
        return 0;
    }
    if (started(kPrepare))
        put_transaction_id(high, low, kPrepareNumber);
    ZRsyncup(nullptr, 0);
    return 0;
}

int ZRsqXATPC(const void *xa_id, int number1, int number2)
{
    if (started(kXaPrepare)) {
        if (xa_id == nullptr) {
            // No id to prepare: the statement fails and nothing is sent.
            ZRlocerr(ZR_GE_BAD_STATEMENT, E_LQ0010_NULL_ADDRESS, 0, 0);
            ZRlbqcb->lq_qflags |= ZR_QF_FAILED;
        } else {
            std::array<wire::Byte, kXaBody> body{};
            std::memcpy(body.data(), xa_id, kXaIdSize);
            wire::put_i4(body.data() + kXaIdSize, number1);
            wire::put_i4(body.data() + kXaIdSize + 4, number2);
            put_raw(body);
        }
    }
    ZRsyncup(nullptr, 0);
    return 0;
}

}  // extern "C"
