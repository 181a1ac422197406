// Repeat queries: statements the server keeps prepared under a query id.
// The program executes one by the two id numbers it chose; when the server
// does not know it (or the run time has no id for it yet) the program
// defines it and executes it again. The ids the server gives are kept per
// session in a list whose entries come from pools under the list's own
// memory tag, so the whole list goes by freeing the tag.
#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "embed_protocol.h"
#include "eqdefc.h"
#include "fe_memory.h"
#include "runtime_calls.h"
#include "wire_codec.h"

namespace {

namespace wire = embed::wire;

// The words of a definition by its kind: a repeat query or a repeat cursor.
struct DefinitionWords {
    std::string_view head;
    std::string_view link;
};

constexpr DefinitionWords kQueryWords{"define query ", " is "};
constexpr DefinitionWords kCursorWords{"define query open cursor ", " for "};
constexpr int32_t kDefineQuery = 1;
constexpr int32_t kDefineCursor = 2;

constexpr const char *kExecuteWord = "execute";
constexpr const char *kDefineWord = "define";

// A name as a query id holds it: at most GCA_NAME_SIZE characters,
// blank-padded.
void padded_name(const char *name, char (&to)[GCA_NAME_SIZE])
{
    std::memset(to, ' ', GCA_NAME_SIZE);
    if (name != nullptr)
        std::memcpy(to, name, strnlen(name, GCA_NAME_SIZE));
}

void put_text(std::string_view text)
{
    DB_DATA_VALUE value{const_cast<char *>(text.data()), static_cast<int32_t>(text.size()),
                        GCA_QTXT_TYPE, 0};
    ZRcgc_put_msg(ZRlbqcb->lq_cgc, 0, ZR_PUT_TEXT, &value);
}

ZR_QID_ENTRY *find_entry(int32_t kind, const char *name, int32_t id1, int32_t id2)
{
    char padded[GCA_NAME_SIZE];
    if (kind != ZR_QID_BY_NUMBERS)
        padded_name(name, padded);
    for (ZR_QID_ENTRY *e = ZRlbqcb->lq_qids.il_head; e != nullptr; e = e->qe_next) {
        if (e->qe_kind != kind)
            continue;
        if (kind == ZR_QID_BY_NUMBERS ? e->qe_id1 == id1 && e->qe_id2 == id2
                                      : std::memcmp(e->qe_id.gca_name, padded, GCA_NAME_SIZE) == 0)
            return e;
    }
    return nullptr;
}

}  // namespace

extern "C" ZR_QID_ENTRY *ZRqid_entry(ZR_ID_LIST *list_address)
{
    ZR_ID_LIST &list = *list_address;
    if (list.il_free == nullptr) {
        if (list.il_tag == 0 && (list.il_tag = FEgettag()) == 0)
            return nullptr;
        int32_t status = 0;
        auto *pool = static_cast<ZR_QID_ENTRY *>(
            FEreqmem(list.il_tag, sizeof(ZR_QID_ENTRY) * ZR_QID_POOL, 1, &status));
        if (pool == nullptr || status != 0)
            return nullptr;
        for (int i = 0; i < ZR_QID_POOL - 1; ++i)
            pool[i].qe_next = &pool[i + 1];
        list.il_free = pool;
    }
    ZR_QID_ENTRY *entry = list.il_free;
    list.il_free = entry->qe_next;
    *entry = ZR_QID_ENTRY{};
    return entry;
}

namespace {

void forget(ZR_ID_LIST &list)
{
    if (list.il_tag != 0)
        ZRUGtagFree(list.il_tag);
    list = ZR_ID_LIST{};
}

// Reports a failed definition (when no error is recorded yet) and fails
// the statement.
void fail_definition(ZR_LBQ_SESSION &block, int32_t message, const char *name)
{
    if (block.lq_error.err_number == 0) {
        if (name != nullptr)
            ZRlocerr(ZR_GE_STATE, message, 0, 1, name);
        else
            ZRlocerr(ZR_GE_STATE, message, 0, 0);
    }
    block.lq_qflags |= ZR_QF_FAILED;
}

}  // namespace

extern "C" {

int ZRsexec(void)
{
    ZRlbqcb->lq_flags |= ZR_SF_RETRY_REPEAT;
    return 0;
}

int ZRnexec(void) { return (ZRlbqcb->lq_flags & ZR_SF_RETRY_REPEAT) == 0 ? 1 : 0; }

int ZRexExec(int, const char *, int id1, int id2)
{
    ZR_LBQ_SESSION &block = *ZRlbqcb;
    const GCA_ID *id = ZRqid_find(ZR_QID_BY_NUMBERS, nullptr, id1, id2);
    if (id == nullptr) {
        // Not defined yet: the statement's end asks for the definition.
        block.lq_rstatus = GCA_RS_UNKNOWN_QUERY;
        block.lq_qflags |= ZR_QF_FAILED;
        return 0;
    }
    if (ZRqry_start(GCA_INVOKE, 0, 0, kExecuteWord) != 0)
        return 0;
    block.lq_qflags |= ZR_QF_REPEAT;
    ZRqid_send(id);
    return 1;
}

int ZRexDefine(int kind, const char *name, int id1, int id2)
{
    ZR_LBQ_SESSION &block = *ZRlbqcb;
    if (kind == kDefineQuery || kind == kDefineCursor) {
        if (ZRqry_start(GCA_DEFINE, 0, 0, kDefineWord) != 0)
            return 0;
        const DefinitionWords &words = kind == kDefineQuery ? kQueryWords : kCursorWords;
        put_text(words.head);
        GCA_ID id{{id1, id2}, {}};
        padded_name(name, id.gca_name);
        ZRqid_send(&id);
        put_text(words.link);
        block.lq_qflags |= ZR_QF_REPEAT;
        return 0;
    }
    if (kind != 0)
        return 0;

    // The name, as reports show it.
    std::array<char, GCA_NAME_SIZE + 1> shown{};
    if (name != nullptr)
        std::memcpy(shown.data(), name, strnlen(name, GCA_NAME_SIZE));

    if ((block.lq_qflags & ZR_QF_OPEN) != 0)
        ZRqry_send();
    if ((block.lq_qflags & ZR_QF_FAILED) == 0) {
        if (ZRqry_read(GCA_QC_ID) != 0 || block.lq_error.err_number != 0) {
            fail_definition(block, E_LQ004B_QUERY_UNKNOWN, shown.data());
        } else {
            GCA_ID id{};
            if (ZRqid_read(&id) != 0 || ZRqid_add(ZR_QID_BY_NUMBERS, id1, id2, &id) != 0)
                fail_definition(block, E_LQ004A_QUERY_ID_NOT_KEPT, nullptr);
        }
    }
    ZRqry_end();
    return 0;
}

GCA_ID *ZRqid_find(int32_t kind, const char *name, int32_t id1, int32_t id2)
{
    ZR_QID_ENTRY *entry = find_entry(kind, name, id1, id2);
    return entry != nullptr ? &entry->qe_id : nullptr;
}

int32_t ZRqid_add(int32_t kind, int32_t id1, int32_t id2, const GCA_ID *id)
{
    if (id == nullptr)
        return 1;
    ZR_LBQ_SESSION &block = *ZRlbqcb;
    std::array<char, GCA_NAME_SIZE + 1> name{};
    std::memcpy(name.data(), id->gca_name, GCA_NAME_SIZE);
    if (ZR_QID_ENTRY *kept = find_entry(kind, name.data(), id1, id2); kept != nullptr) {
        if (kind == ZR_QID_BY_NUMBERS)
            kept->qe_id = *id;
        else
            std::copy(std::begin(id->gca_index), std::end(id->gca_index), kept->qe_id.gca_index);
        return 0;
    }
    ZR_QID_ENTRY *entry = ZRqid_entry(&block.lq_qids);
    if (entry == nullptr)
        return 1;
    *entry = ZR_QID_ENTRY{block.lq_qids.il_head, kind, id1, id2, *id, {}};
    block.lq_qids.il_head = entry;
    return 0;
}

void ZRqid_send(const GCA_ID *id)
{
    DB_DATA_VALUE value{const_cast<GCA_ID *>(id), static_cast<int32_t>(sizeof(GCA_ID)), 0, 0};
    ZRcgc_put_msg(ZRlbqcb->lq_cgc, 1, ZR_PUT_QUERY_ID, &value);
}

int32_t ZRqid_read(GCA_ID *id)
{
    std::array<wire::Byte, GCA_ID_SIZE> bytes{};
    DB_DATA_VALUE value{bytes.data(), GCA_ID_SIZE, 0, 0};
    const int32_t got = ZRcgc_get_value(ZRlbqcb->lq_cgc, GCA_QC_ID, 0, &value);
    if (got != GCA_ID_SIZE) {
        if (got != -1)
            ZRlocerr(ZR_GE_STATE, E_LQ0080_QUERY_ID_SHORT, 0, 0);
        return 1;
    }
    wire::Reader reader(bytes);
    return reader.get(*id) ? 0 : 1;
}

void ZRqid_free(void)
{
    ZR_LBQ_SESSION &block = *ZRlbqcb;
    forget(block.lq_qids);
    forget(block.lq_procids);
    block.lq_cur_proc = nullptr;
}

}  // extern "C"
