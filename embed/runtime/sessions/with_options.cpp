// The WITH clause of CONNECT: its items gathered into the session's WITH
// text (at most 1000 characters; an item that does not fit whole is left
// out, and values go between apostrophes with theirs doubled), the client
// identification added, and the end of the clause, which finishes the open
// association and sends the start-up statements.
#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include <string.h>
#include <strings.h>

#include <portlayer/gc.h>
#include <portlayer/id.h>
#include <portlayer/me.h>
#include <portlayer/pcproc.h>
#include <portlayer/te.h>

#include "embed_protocol.h"
#include "eqdefc.h"
#include "fe_names.h"
#include "statements/item_words.h"
#include "runtime_calls.h"
#include "wire_codec.h"

namespace {

constexpr std::size_t kWithTextMax = 1000;
constexpr std::size_t kHostNameMax = 33;
constexpr int32_t kTypeInteger = 30;
constexpr int32_t kTypeString = 32;

// Operations of ZRsqParms.
constexpr int32_t kFirstItem = 0;
constexpr int32_t kNextItem = 1;
constexpr int32_t kEndOfClause = 2;

// The distributed-transaction id the clause gives, if any.
constexpr int32_t kNoId = 0;
constexpr int32_t kHighLowId = 1;
constexpr int32_t kXaId = 2;

// Who adds an item: the program's items are reported when they are
// refused, the client identification's are left out silently.
enum class From { program, client };

using embed::same_blind;
using embed::trimmed;

void refuse_item()
{
    ZRlocerr(ZR_GE_BAD_STATEMENT, E_LQ0008_BAD_WITH_ITEM, 0, 0);
}

// A working copy of a WITH value, wiped when it goes like the WITH text.
struct WipedText {
    std::string text;
    WipedText() = default;
    explicit WipedText(std::string_view from) : text(from) {}
    WipedText(const WipedText &) = delete;
    WipedText &operator=(const WipedText &) = delete;
    ~WipedText() { explicit_bzero(text.data(), text.size()); }
};

// A new, empty WITH text and no distributed-transaction id; false after
// reporting when there is no memory for it.
bool start_text(ZR_LBQ_SESSION &block)
{
    embed::release_with_text(block);
    block.lq_distrib_kind = kNoId;
    block.lq_with_text = static_cast<char *>(ZRMEreqmem(0, ZR_WITH_TEXT_SIZE, 1, nullptr));
    if (block.lq_with_text != nullptr)
        return true;
    embed::IdText id(block.lq_sid);
    ZRlocerr(ZR_GE_NO_MEMORY, E_LQ00BB_NO_SESSION_MEMORY, 0, 1, id.get());
    return false;
}

// Appends `item` when it fits whole.
bool append(ZR_LBQ_SESSION &block, std::string_view item)
{
    const std::size_t used = std::strlen(block.lq_with_text);
    if (used + item.size() > kWithTextMax)
        return false;
    std::memcpy(block.lq_with_text + used, item.data(), item.size());
    block.lq_with_text[used + item.size()] = '\0';
    return true;
}

// One item: the distributed-transaction ids in their places, any other
// name as name='value' or name=number after a comma.
void add_item(ZR_LBQ_SESSION &block, const char *given_name, int32_t type, const char *text,
              int32_t number, From from, std::size_t bound = kWithTextMax)
{
    const std::string_view name = trimmed(given_name);
    if (name.empty())
        return;
    const bool empty = block.lq_with_text[0] == '\0';
    const int32_t kind = block.lq_distrib_kind;
    if (same_blind(name, "highdxid")) {
        if (!empty || kind != kNoId || type != kTypeInteger) {
            refuse_item();
            return;
        }
        append(block, std::to_string(number) + ":");
        block.lq_distrib_kind = kHighLowId;
        return;
    }
    if (same_blind(name, "lowdxid")) {
        // Right after highdxid: its number ends the text with ":".
        const std::size_t used = std::strlen(block.lq_with_text);
        if (kind != kHighLowId || used == 0 || block.lq_with_text[used - 1] != ':' ||
            type != kTypeInteger) {
            refuse_item();
            return;
        }
        append(block, std::to_string(number));
        return;
    }
    if (same_blind(name, "xa_xid")) {
        if (!empty || kind != kNoId || type != kTypeString || text == nullptr) {
            refuse_item();
            return;
        }
        if (!append(block, trimmed(text)))
            refuse_item();
        else
            block.lq_distrib_kind = kXaId;
        return;
    }

    WipedText wiped_item;
    std::string &item = wiped_item.text;
    // Room for the whole item at once: growing would leave a copy of the
    // value behind.
    item.reserve(1 + name.size() + 3 + 2 * bound);
    if (!empty) {
        if (kind == kHighLowId || kind == kXaId) {
            block.lq_distrib_kind = kNoId;
            refuse_item();
        }
        item += ',';
    }
    item += name;
    if (type == kTypeString && text != nullptr) {
        std::string_view value = trimmed(text);
        value = value.substr(0, bound);
        const WipedText plain(value);
        WipedText doubled;
        doubled.text.assign(2 * plain.text.size() + 1, '\0');
        const char *end = ZRUIea_escapos(plain.text.c_str(), doubled.text.data());
        item += "='";
        item.append(doubled.text.data(), static_cast<std::size_t>(end - doubled.text.data()));
        item += '\'';
    } else if (type == kTypeInteger) {
        item += '=';
        item += std::to_string(number);
    }
    if (!append(block, item) && from == From::program)
        refuse_item();
}

// user, host, tty, pid and conn, as far as they fit.
void add_client_identification(ZR_LBQ_SESSION &block)
{
    std::array<char, ID_NAME_SIZE> login{};
    IDname(login.data(), login.size());
    std::string user;
    for (const char c : std::string_view(login.data()))
        if (c != ' ' && c != '\t')
            user += c;
    std::array<char, 256> host{};
    GChostname(host.data(), static_cast<int32_t>(host.size()));
    std::array<char, 256> terminal{};
    TEname(terminal.data(), static_cast<int32_t>(terminal.size()));
    const char *database = block.lq_dbname != nullptr ? block.lq_dbname : "";

    add_item(block, "user", kTypeString, user.c_str(), 0, From::client);
    add_item(block, "host", kTypeString, host.data(), 0, From::client, kHostNameMax);
    add_item(block, "tty", kTypeString, terminal.data(), 0, From::client);
    add_item(block, "pid", kTypeInteger, nullptr, PCpid(), From::client);
    add_item(block, "conn", kTypeString, database, 0, From::client);
}

void put_word(ZR_CGC_CONN *conn, int32_t word)
{
    std::array<unsigned char, 4> bytes{};
    embed::wire::put_i4(bytes.data(), word);
    DB_DATA_VALUE value{bytes.data(), 4, DB_INT_TYPE, 0};
    ZRcgc_put_msg(conn, 0, ZR_PUT_RAW, &value);
}

// A text parameter value: char of its length, or an empty varchar.
void put_text(ZR_CGC_CONN *conn, const char *text)
{
    std::array<unsigned char, 4> none{};
    DB_DATA_VALUE value{none.data(), 4, DB_VCH_TYPE, 0};
    if (text != nullptr && text[0] != '\0')
        value = {const_cast<char *>(text), static_cast<int32_t>(std::strlen(text)), DB_CHA_TYPE, 0};
    ZRcgc_put_msg(conn, 0, ZR_PUT_VALUE, &value);
}

// The end of the clause: the last session parameter, the association
// finished, then the start-up statements; a refused association drops the
// session, leaving its error in the default block, which becomes current.
void end_clause(ZR_LBQ_SESSION &block, const char *database, int32_t inherited)
{
    // Without memory for a text the association still ends, with an empty one.
    if (block.lq_with_text == nullptr)
        start_text(block);
    const int32_t kind = block.lq_distrib_kind;
    if (inherited == 0 && kind == kNoId && block.lq_with_text != nullptr)
        add_client_identification(block);
    put_word(block.lq_cgc, kind == kHighLowId ? GCA_RESTART : kind == kXaId ? GCA_XA_RESTART : GCA_GW_PARM);
    put_text(block.lq_cgc, block.lq_with_text);
    embed::release_with_text(block);
    if (kind == kHighLowId)
        block.lq_dml = ZR_DML_SQL;
    if (ZRcgc_tail_connect(&block.lq_cgc) == 0) {
        ZRsendlog(database, inherited);
        return;
    }
    if (block.lq_error.err_number == 0)
        ZRlocerr(ZR_GE_CONNECTION, E_LQ0001_CONNECT_FAILED, 0, 0);
    ZRglbcb->lg_options &= ~ZR_OPT_CURRENT;
    ZRlbqcb = &block;
    ZRLQsdSessionDrop(block.lq_sid);
}

// Whether the current session's association message is still open,
// waiting for the end of the clause; nothing else may be finished by it.
bool awaiting_clause(const ZR_LBQ_SESSION *block)
{
    const ZR_CGC_CONN *conn = block->lq_cgc;
    return (ZRglbcb->lg_options & ZR_OPT_DEFERRED) != 0 && block != ZRsvlbqcb && conn != nullptr &&
           conn->cg_send_type == GCA_MD_ASSOC && (conn->cg_msg_flags & ZR_CGM_CONNECTING) != 0 &&
           (conn->cg_flags & ZR_CG_CLOSED) == 0;
}

}  // namespace

namespace embed {

void release_with_text(ZR_LBQ_SESSION &block)
{
    if (block.lq_with_text == nullptr)
        return;
    // Items are only ever appended whole: all the text held lies before its
    // NUL.
    explicit_bzero(block.lq_with_text, strnlen(block.lq_with_text, ZR_WITH_TEXT_SIZE));
    MEfree(block.lq_with_text);
    block.lq_with_text = nullptr;
}

}  // namespace embed

extern "C" int ZRsqParms(int operation, const char *name, int type, const char *text, int value)
{
    ZR_LBQ_SESSION *block = ZRlbqcb;
    if (!awaiting_clause(block))
        return 0;
    switch (operation) {
    case kFirstItem:
        if (trimmed(name).empty() || !start_text(*block))
            return 0;
        add_item(*block, name, type, text, value, From::program);
        return 0;
    case kNextItem:
        if (block->lq_with_text == nullptr && !start_text(*block))
            return 0;
        add_item(*block, name, type, text, value, From::program);
        return 0;
    case kEndOfClause:
        end_clause(*block, text, value);
        ZRglbcb->lg_options &= ~ZR_OPT_DEFERRED;
        ZRlbqcb->lq_dml = ZR_DML_DRAL;
        return 0;
    default:
        return 0;
    }
}
