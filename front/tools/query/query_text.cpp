// Building the query text of a descriptor: each list's elements written
// into the open statement as text, values and parameters; qualification
// call-backs called, recorded for a detail query on its first master row
// and replayed on the others.
#include <cstdio>
#include <cstring>

#include "embed_host_values.h"
#include "fe_memory.h"
#include "tools/query/query_internal.h"

namespace qg {

// Turns the element lists of a descriptor into text, values and parameters of the statement being
// sent. write_list walks a list, and call-back elements send their pieces back through ZRQG_send,
// which finds the build in progress in "current". For a detail query the pieces are also copied
// into a chain of records on the first master row, and later rows replay that chain instead of
// calling back. The first failure stays in build_error and stops further writing until the next
// start or describe clears it.
int32_t build_error = 0;

namespace {

// The build ZRQG_send writes into (the current start's).
Build *current = nullptr;

DB_DATA_VALUE *argument(const QDESC *q, const QDESC_ELEM *e)
{
    // A vector number out of range or a vector not set gives null, which write_list turns into
    // QG_BAD_ELEMENT.
    if (q == nullptr || e->qge_vector >= QG_ARGVECTORS || q->qg_argv[e->qge_vector] == nullptr)
        return nullptr;
    return &q->qg_argv[e->qge_vector][e->qge_element];
}

// A parameter value: a marker, a numbered parameter or the value alone.
void write_parameter(const Build *build, const DB_DATA_VALUE *value)
{
    // ZRQG_send passes a null build when no list is being written, and describe sets no counter;
    // both get a marker.
    if (build == nullptr || build->counter == nullptr) {
        write_text(" ? ");
        return;
    }
    // With the counter at 0 this writes " $0=" and the value, and the next parameter gets " $1=".
    // A counter of -1 leaves the value without a number.
    if (*build->counter >= 0) {
        char marker[24];
        std::snprintf(marker, sizeof marker, " $%d=", *build->counter);
        ++*build->counter;
        write_text(marker);
    }
    ZRLQdtDbvTrim(value);
}

// Copies one piece into the record's slots under `tag`.
int32_t record_piece(QG_SENDCTX *ctx, const QDESC_ELEM *e)
{
    // On a failure the recording tag is freed with the rest of the
    // recording when the master ends.
    QG_QUALREC *rec = ctx->qgc_rec;
    const FE_TAG tag = ctx->qgc_tag;
    auto fail = []() { return QG_NO_MEMORY; };
    if (rec->qgr_pieces == nullptr) {
        rec->qgr_pieces = static_cast<QG_PIECES *>(FEreqmem(tag, sizeof(QG_PIECES), 1, nullptr));
        if (rec->qgr_pieces == nullptr)
            return fail();
    }
    QG_PIECES *pieces = rec->qgr_pieces;
    // Pieces lie in linked nodes of QG_NODE_SLOTS each. qgp_used counts the slots of the last node
    // only, so it goes back to 0 whenever a node is added.
    if (pieces->qgp_last == nullptr || pieces->qgp_used == QG_NODE_SLOTS) {
        auto *node = static_cast<QG_PIECENODE *>(FEreqmem(tag, sizeof(QG_PIECENODE), 1, nullptr));
        if (node == nullptr)
            return fail();
        if (pieces->qgp_last == nullptr)
            pieces->qgp_first = node;
        else
            pieces->qgp_last->qgn_next = node;
        pieces->qgp_last = node;
        pieces->qgp_used = 0;
    }
    // The element is copied together with what it points to, because the call-back may reuse its
    // storage long before the later master rows replay it.
    QDESC_ELEM copy = *e;
    if (e->qge_kind == QG_TEXT) {
        const char *text = static_cast<const char *>(e->qge_data);
        const std::size_t length = std::strlen(text) + 1;
        void *data = FEreqmem(tag, static_cast<uint32_t>(length), 0, nullptr);
        if (data == nullptr)
            return fail();
        std::memcpy(data, text, length);
        copy.qge_data = data;
    } else if (e->qge_kind == QG_VALUE || e->qge_kind == QG_PARAM) {
        const auto *value = static_cast<const DB_DATA_VALUE *>(e->qge_data);
        auto *dv = static_cast<DB_DATA_VALUE *>(FEreqmem(tag, sizeof(DB_DATA_VALUE), 1, nullptr));
        if (dv == nullptr)
            return fail();
        *dv = *value;
        // A null or zero-length value has no bytes to copy, so only its descriptor is kept.
        if (value->db_length > 0 && value->db_data != nullptr) {
            dv->db_data = FEreqmem(tag, static_cast<uint32_t>(value->db_length), 0, nullptr);
            if (dv->db_data == nullptr)
                return fail();
            std::memcpy(dv->db_data, value->db_data, static_cast<std::size_t>(value->db_length));
        }
        copy.qge_data = dv;
    } else {
        return fail();
    }
    pieces->qgp_last->qgn_slots[pieces->qgp_used++] = copy;
    return 0;
}

// A call-back's answer: no qualification writes " 1=1 ".
void settle_answer(int32_t answer)
{
    // A condition that holds for every row keeps the surrounding where clause valid when the
    // call-back has nothing to add. For failures the first one is kept.
    if (answer == QG_NO_QUAL)
        write_text(" 1=1 ");
    else if (answer != 0 && build_error == 0)
        build_error = answer;
}

// Replays the pieces of one recorded call-back.
void replay(const QG_QUALREC *rec)
{
    if (rec->qgr_pieces == nullptr)
        return;
    for (const QG_PIECENODE *node = rec->qgr_pieces->qgp_first; node != nullptr; node = node->qgn_next) {
        // Every node before the last is full, so qgp_used applies to the last one alone.
        const int32_t used = node == rec->qgr_pieces->qgp_last ? rec->qgr_pieces->qgp_used : QG_NODE_SLOTS;
        // The null context sends the piece without recording it a second time.
        for (int32_t i = 0; i < used && build_error == 0; ++i)
            ZRQG_send(nullptr, const_cast<QDESC_ELEM *>(&node->qgn_slots[i]));
    }
}

// One kind-8 call-back: replayed, recorded or simply called.
void qualify(Build &build, const QG_QUALFN *fn)
{
    // Each call-back takes the next record in turn, so replay relies on the lists being written in
    // the same order as on the first master row.
    if (build.chain != nullptr && build.replay) {
        QG_QUALREC *rec = *build.next;
        if (rec == nullptr) {
            write_text(" 1=1 ");
            return;
        }
        replay(rec);
        build.next = &rec->qgr_next;
        return;
    }
    if (build.chain == nullptr) {
        settle_answer(fn->qgf_routine(fn->qgf_data, ZRQG_send, nullptr));
        return;
    }
    // The record is linked into the chain before the call-back runs, so pieces can be added to it
    // while the call-back is still sending.
    auto *rec = static_cast<QG_QUALREC *>(FEreqmem(build.tag, sizeof(QG_QUALREC), 1, nullptr));
    if (rec == nullptr) {
        build_error = QG_NO_MEMORY;
        return;
    }
    *build.next = rec;
    QG_SENDCTX ctx{build.tag, rec};
    settle_answer(fn->qgf_routine(fn->qgf_data, ZRQG_send, &ctx));
    // Moves on to the link inside this record, so the following call-back is appended behind it.
    build.next = &rec->qgr_next;
}

}  // namespace

void write_text(const char *text) { ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, text); }

void write_list(Build &build, QDESC_ELEM *list, const char *word)
{
    // An empty list writes nothing, not even its clause word, so no bare " where " gets into the
    // statement.
    if (list == nullptr || list->qge_kind == QG_END || build_error != 0)
        return;
    // Has to be set before the first element, since call-backs reach the parameter counter only
    // through it.
    current = &build;
    if (word != nullptr)
        write_text(word);
    for (QDESC_ELEM *e = list; e->qge_kind != QG_END && build_error == 0; ++e) {
        const int kind = e->qge_kind;
        const bool numbered = build.counter != nullptr && *build.counter >= 0;
        switch (kind) {
        case QG_TEXT:
            write_text(static_cast<const char *>(e->qge_data));
            break;
        case QG_VALUE:
        case QG_ARG_VALUE: {
            DB_DATA_VALUE *value = kind == QG_VALUE ? static_cast<DB_DATA_VALUE *>(e->qge_data)
                                                    : argument(build.q, e);
            if (value == nullptr)
                build_error = QG_BAD_ELEMENT;
            else
                ZRwritio(0, nullptr, 1, ZR_HT_DBV, 0, value);
            break;
        }
        case QG_PARAM:
        case QG_ARG_PARAM: {
            DB_DATA_VALUE *value = kind == QG_PARAM ? static_cast<DB_DATA_VALUE *>(e->qge_data)
                                                    : argument(build.q, e);
            if (value == nullptr)
                build_error = QG_BAD_ELEMENT;
            else
                write_parameter(&build, value);
            break;
        }
        case QG_QUAL_PLAIN:
        case QG_QUAL_PLAIN2:
            // Numbering is on only for repeat queries. Their text is defined once and executed
            // many times, so a call-back that makes its text anew for each run is refused.
            if (numbered) {
                build_error = QG_BAD_ELEMENT;
                break;
            }
            {
                const auto *fn = static_cast<const QG_QUALFN *>(e->qge_data);
                settle_answer(fn->qgf_routine(fn->qgf_data, ZRQG_send, nullptr));
            }
            break;
        case QG_QUAL:
            if (numbered)
                build_error = QG_BAD_ELEMENT;
            else
                qualify(build, static_cast<const QG_QUALFN *>(e->qge_data));
            break;
        case QG_IMMEDIATE:
            ZRsqExImmed(static_cast<const char *>(e->qge_data));
            break;
        default:
            // Kinds inside the QG_NOTHING range are passed over silently; other unknown kinds are
            // an error.
            if (kind < QG_NOTHING_FIRST || kind > QG_NOTHING_LAST)
                build_error = QG_BAD_ELEMENT;
            break;
        }
    }
    current = nullptr;
}

}  // namespace qg

extern "C" int32_t ZRQG_send(QG_SENDCTX *ctx, QDESC_ELEM *e)
{
    using namespace qg;
    // Once a build has failed nothing more is written, even if a call-back ignores the answer and
    // keeps sending.
    if (build_error != 0)
        return build_error;
    if (e == nullptr)
        return 0;
    // Recording comes before writing, so a piece that could not be copied is not sent either.
    if (ctx != nullptr && ctx->qgc_rec != nullptr) {
        const int32_t status = record_piece(ctx, e);
        if (status != 0)
            return build_error = status;
    }
    switch (e->qge_kind) {
    case QG_TEXT:
        write_text(static_cast<const char *>(e->qge_data));
        break;
    case QG_VALUE:
        ZRwritio(0, nullptr, 1, ZR_HT_DBV, 0, e->qge_data);
        break;
    case QG_PARAM:
        write_parameter(current, static_cast<const DB_DATA_VALUE *>(e->qge_data));
        break;
    case QG_QUAL:
    case QG_QUAL_PLAIN:
    case QG_QUAL_PLAIN2: {
        const auto *fn = static_cast<const QG_QUALFN *>(e->qge_data);
        // Reached only when nothing is being recorded, as record_piece takes no call-back kinds;
        // hence the null context for the nested call.
        settle_answer(fn->qgf_routine(fn->qgf_data, ZRQG_send, nullptr));
        break;
    }
    default:
        if (e->qge_kind < QG_NOTHING_FIRST || e->qge_kind > QG_NOTHING_LAST)
            build_error = QG_BAD_ELEMENT;
        break;
    }
    return build_error;
}
