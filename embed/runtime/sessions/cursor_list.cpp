// The cursor list of the current session block: finding an entry by its
// name or ids, adding and freeing entries, freeing them all at the end of a
// transaction or session, and the questions the front end asks about a
// cursor (its column count and names, whether it is known).
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>

#include <portlayer/me.h>

#include "embed_statements.h"
#include "fe_memory.h"
#include "runtime_calls.h"
#include "sessions/cursor_list.h"

namespace {

// Compares exactly `size` bytes and does not stop at a terminator, so both sides must already be
// padded to that width. The unsigned char cast keeps tolower defined for negative char values.
bool equal_blind(const char *a, const char *b, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The entry of that name among those with generated ids.
[[gnu::noinline]] ZR_CURSOR *find_by_name(const char *name)
{
    char padded[GCA_NAME_SIZE];
    // Padding lets "c1" match a stored "C1" followed by blanks, and cuts a longer name to the
    // width that entries hold.
    embed::pad_cursor_name(name, padded);
    for (ZR_CURSOR *c = ZRlbqcb->lq_cursors; c != nullptr; c = c->cr_next)
        if (c->cr_generated != 0 && equal_blind(c->cr_name, padded, GCA_NAME_SIZE))
            return c;
    return nullptr;
}

}  // namespace

void embed::pad_cursor_name(const char *name, char (&to)[GCA_NAME_SIZE])
{
    // The blanks go in first, so a null name gives all blanks. The result has no terminator.
    std::memset(to, ' ', GCA_NAME_SIZE);
    if (name != nullptr)
        std::memcpy(to, name, strnlen(name, GCA_NAME_SIZE));
}

ZR_CURSOR *ZRcs_find(const char *name, int32_t id1, int32_t id2)
{
    // The name counts only when both ids are 0; with ids 5 and 0 it is ignored and entries with
    // generated ids are skipped.
    if (id1 == 0 && id2 == 0)
        return find_by_name(name);
    for (ZR_CURSOR *c = ZRlbqcb->lq_cursors; c != nullptr; c = c->cr_next)
        if (c->cr_id1 == id1 && c->cr_id2 == id2 && c->cr_generated == 0)
            return c;
    return nullptr;
}

ZR_CURSOR *ZRcs_new(const ZR_CURSOR &entry)
{
    auto *cursor = static_cast<ZR_CURSOR *>(ZRMEreqmem(0, sizeof(ZR_CURSOR), 1, nullptr));
    if (cursor == nullptr)
        return nullptr;
    ZR_LBQ_SESSION &block = *ZRlbqcb;
    *cursor = entry;
    // Set after the copy, which brought in the link of `entry`. The copy is shallow: the row
    // description's buffers and the stream now belong to the list entry, and ZRcs_free releases
    // them.
    cursor->cr_next = block.lq_cursors;
    block.lq_cursors = cursor;
    return cursor;
}

void embed::free_row_description(ZR_LBQ_RDESC &rd)
{
    if (rd.rd_tuple != nullptr)
        MEfree(rd.rd_tuple);
    if (rd.rd_names != nullptr)
        MEfree(rd.rd_names);
    if (rd.rd_targets != nullptr)
        MEfree(rd.rd_targets);
    // With its pointers cleared, a second call on the same description frees nothing twice.
    rd = ZR_LBQ_RDESC{};
}

void ZRcs_free(ZR_CURSOR *cursor)
{
    ZR_LBQ_SESSION &block = *ZRlbqcb;
    ZRcga2_close_stream(block.lq_cgc, cursor->cr_stream);
    embed::free_row_description(cursor->cr_rdesc);
    // `link` is the pointer that leads to the entry, either the list head or a predecessor's
    // cr_next, so removing the first entry needs no special case.
    for (ZR_CURSOR **link = &block.lq_cursors; *link != nullptr; link = &(*link)->cr_next) {
        if (*link == cursor) {
            *link = cursor->cr_next;
            break;
        }
    }
    if (block.lq_cur_cursor == cursor)
        block.lq_cur_cursor = nullptr;
    MEfree(cursor);
}

extern "C" {

void ZRcsAllFree(void)
{
    ZR_LBQ_SESSION &block = *ZRlbqcb;
    // ZRcs_free unlinks the head it is given, so the loop rereads the head and never follows a
    // freed entry's link.
    while (block.lq_cursors != nullptr)
        ZRcs_free(block.lq_cursors);
    block.lq_cur_cursor = nullptr;
}

int ZRLQcgdCursorGetDesc(const char *name, int id1, int id2, int *count)
{
    const ZR_CURSOR *cursor = ZRcs_find(name, id1, id2);
    if (count != nullptr)
        *count = cursor != nullptr ? cursor->cr_rdesc.rd_count : 0;
    return cursor != nullptr ? 1 : 0;
}

int ZRLQcgnCursorGetName(const char *name, int id1, int id2, int column, int *length,
                         char *column_name)
{
    const ZR_CURSOR *cursor = ZRcs_find(name, id1, id2);
    if (length != nullptr)
        *length = 0;
    if (column_name != nullptr)
        column_name[0] = '\0';
    if (cursor == nullptr)
        return 0;
    const ZR_LBQ_RDESC &rd = cursor->cr_rdesc;
    // Columns count from 0: with rd_count 3, columns 0 to 2 pass.
    if ((rd.rd_flags & ZR_RD_NAMES) == 0 || rd.rd_names == nullptr || column < 0 ||
        column >= rd.rd_count)
        return 0;
    const ZR_COLUMN_NAME &entry = rd.rd_names[column];
    // The caller's buffer needs ZR_COLUMN_NAME_MAX + 1 bytes, the longest clamped name and its
    // terminator.
    const int size = std::clamp<int>(entry.cn_length, 0, ZR_COLUMN_NAME_MAX);
    if (length != nullptr)
        *length = size;
    if (column_name != nullptr) {
        std::memcpy(column_name, entry.cn_name, static_cast<std::size_t>(size));
        column_name[size] = '\0';
    }
    return 1;
}

int ZRLQcikCursorIsKnown(const char *name, int id1, int id2)
{
    return ZRcs_find(name, id1, id2) != nullptr ? 1 : 0;
}

ZR_LBQ_RDESC *ZRLQcrdCursorRowDesc(int32_t **column)
{
    ZR_CURSOR *cursor = ZRlbqcb->lq_cur_cursor;
    // `*column` stays unwritten on this path, so callers must test the result first.
    if (cursor == nullptr)
        return nullptr;
    *column = &cursor->cr_column;
    return &cursor->cr_rdesc;
}

}  // extern "C"
