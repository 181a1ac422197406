// The order of character values: the compare routines of c, char, varchar,
// text and longtext, and collation tables, which replace byte order by
// weights read from a collation file. Without a table in the session block, bytes compare
// unsigned. A table is the file's bytes unchanged; its 16-bit fields are read
// with memcpy, so a table may lie at any address. Nothing here allocates.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <queue>
#include <vector>

#include "services/dispatch.h"
#include "types/strings/string_helpers.h"
#include <portlayer/cm.h>
#include <portlayer/compat.h>
#include <portlayer/st.h>

using namespace adf::strings;

namespace {

// The 256 byte weights of two bytes each fill offsets 0 to 511, the count and the magic number
// follow at 512 and 514, and the entries begin at 516.
constexpr int32_t kEntriesAt = 516;    // offset of entry 0
constexpr int32_t kEntrySize = 6;
constexpr int32_t kCountAt = 512;
constexpr int32_t kMagicAt = 514;
// Six bytes more than kEntriesAt, so the computed size covers entries 0 to N-1 with the room of
// one further entry to spare.
constexpr int32_t kFixedSize = 522;    // the file's size is this + 6 x N, in whole blocks
constexpr std::size_t kNameRoom = 32;

const unsigned char *image_of(const ADU_COLL_TABLE *table)
{
    return reinterpret_cast<const unsigned char *>(table);
}

int16_t weight_of(const ADU_COLL_TABLE *table, unsigned char byte)
{
    return adf::load<int16_t>(image_of(table) + 2 * byte);
}

int16_t entry_count(const unsigned char *image) { return adf::load<int16_t>(image + kCountAt); }

// The caller must keep `number` below the entry count, as nothing is checked here; for a loaded
// table well_formed has settled that beforehand.
ADU_COLL_ENTRY entry_of(const unsigned char *image, int32_t number)
{
    const unsigned char *at = image + kEntriesAt + kEntrySize * number;
    return {at[0], at[1], adf::load<int16_t>(at + 2), adf::load<int16_t>(at + 4)};
}

// A weight has two readings: zero or above it is a final value, below zero its low 15 bits number
// an entry. So -32768 (0x8000) names entry 0 and -32767 (0x8001) names entry 1.
bool is_entry_ref(int16_t weight) { return weight < 0; }
int32_t entry_number(int16_t weight) { return static_cast<uint16_t>(weight) & 0x7FFF; }

// Whether every weight of a loaded image names an entry below N and no
// chain of entries loops back on itself.
bool well_formed(const unsigned char *image)
{
    const int32_t n = entry_count(image);
    const auto names_entry = [n](int16_t weight) {
        return !is_entry_ref(weight) || entry_number(weight) < n;
    };
    for (int32_t byte = 0; byte < 256; ++byte)
        if (!names_entry(adf::load<int16_t>(image + 2 * byte)))
            return false;
    // Entries refer to entries through both weights; the chains are finite
    // when the graph of these references has no cycle (Kahn's order).
    std::vector<int32_t> incoming(static_cast<std::size_t>(n), 0);
    // An entry whose two weights name the same entry counts twice here, and the loop below takes
    // both counts off again.
    for (int32_t i = 0; i < n; ++i) {
        const ADU_COLL_ENTRY e = entry_of(image, i);
        for (const int16_t w : {e.ce_first, e.ce_second}) {
            if (!names_entry(w))
                return false;
            if (is_entry_ref(w))
                ++incoming[static_cast<std::size_t>(entry_number(w))];
        }
    }
    std::queue<int32_t> free_entries;
    for (int32_t i = 0; i < n; ++i)
        if (incoming[static_cast<std::size_t>(i)] == 0)
            free_entries.push(i);
    int32_t ordered = 0;
    while (!free_entries.empty()) {
        const ADU_COLL_ENTRY e = entry_of(image, free_entries.front());
        free_entries.pop();
        ++ordered;
        for (const int16_t w : {e.ce_first, e.ce_second})
            if (is_entry_ref(w) && --incoming[static_cast<std::size_t>(entry_number(w))] == 0)
                free_entries.push(entry_number(w));
    }
    // Entries on a cycle never drop to zero references and so are never queued. If entry 0 names 1
    // and entry 1 names 0, the queue starts empty and 0 of 2 are ordered. An empty table passes
    // with 0 == 0.
    return ordered == n;
}

// Reads the rest of the file after its first block and checks it; the
// status of the first failure, or 0 with the table in `memory`.
int32_t load_table(const char *first_block, ADC_ALLOCATOR allocator, void **memory,
                   CL_ERR_DESC *error)
{
    const auto *first = reinterpret_cast<const unsigned char *>(first_block);
    const int32_t n = entry_count(first);
    if (adf::load<uint16_t>(first + kMagicAt) != ADU_COLL_MAGIC || n < 0)
        return 1;
    // Rounds up to whole blocks, because CMread_col is called for one block at a time. The largest
    // count, 32767, gives 197124 bytes before rounding, well inside int32_t, and the result is at
    // least one block, so the copy of the first block fits.
    const int32_t size =
        (kFixedSize + kEntrySize * n + ADU_COLL_BLOCK - 1) / ADU_COLL_BLOCK * ADU_COLL_BLOCK;
    int32_t status = 0;
    void *area = allocator(0, size, 0, &status);
    if (status != 0)
        return status;
    if (area == nullptr)
        return 1;
    auto *bytes = static_cast<char *>(area);
    std::memcpy(bytes, first_block, ADU_COLL_BLOCK);
    // The caller has already read the first block from the open file, so reading goes on with the
    // second.
    for (int32_t at = ADU_COLL_BLOCK; at < size; at += ADU_COLL_BLOCK)
        if (const int32_t read = CMread_col(bytes + at, error); read != 0)
            return read;
    // The check has to wait for the last block, since entries may lie in any of them. `*memory` is
    // set only after it succeeds.
    if (!well_formed(reinterpret_cast<const unsigned char *>(bytes)))
        return 1;
    *memory = area;
    return 0;
}

}  // namespace

namespace adf::strings {

// Both weight slots start at -1, meaning none, and both positions at `start`, so the first
// adultrans reads the byte there.
ADU_COLL_CURSOR cursor_over(const ADU_COLL_TABLE *table, const unsigned char *start,
                            const unsigned char *end)
{
    return {table, -1, -1, start, start, end};
}

// Steps past the weight that adultrans last returned. Call adultrans first: it sets cc_next, and
// without it the cursor would stay where it is. A pending second weight of an expansion is
// delivered before the cursor moves on to the next byte.
void advance(ADU_COLL_CURSOR &cursor)
{
    if (cursor.cc_pending != -1) {
        cursor.cc_deliver = cursor.cc_pending;
        cursor.cc_pending = -1;
    } else {
        cursor.cc_current = cursor.cc_next;
        cursor.cc_deliver = -1;
    }
}

namespace {

int32_t weight_of_byte(const ADU_COLL_TABLE *table, const unsigned char &byte)
{
    // The range is that single byte, so an entry that looks for a following byte finds none and
    // yields its second weight.
    ADU_COLL_CURSOR cursor = cursor_over(table, &byte, &byte + 1);
    return adultrans(&cursor);
}

}  // namespace

int32_t blank_weight(const ADU_COLL_TABLE *table)
{
    static constexpr unsigned char kBlank = ' ';
    return weight_of_byte(table, kBlank);
}

int32_t nul_weight(const ADU_COLL_TABLE *table)
{
    static constexpr unsigned char kNul = 0;
    return weight_of_byte(table, kNul);
}

}  // namespace adf::strings

extern "C" {

DB_STATUS adu_ccmp(ADF_CB *cb, DB_DATA_VALUE *a, DB_DATA_VALUE *b, int32_t *result)
{
    return compare_texts(cb, a, b, result, [cb](const Text &x, const Text &y) {
        if (const ADU_COLL_TABLE *table = table_of(cb))
            return by_weights(table, 2, x, y);
        return ZRSTscompare(reinterpret_cast<const char *>(x.data), x.count,
                            reinterpret_cast<const char *>(y.data), y.count);
    });
}

DB_STATUS adu_varcharcmp(ADF_CB *cb, DB_DATA_VALUE *a, DB_DATA_VALUE *b, int32_t *result)
{
    return compare_texts(cb, a, b, result, [cb](const Text &x, const Text &y) {
        if (const ADU_COLL_TABLE *table = table_of(cb))
            return by_weights(table, 1, x, y);
        // The shorter value is treated as padded with blanks. 'ab' equals 'ab ', yet 'ab' is
        // greater than 'ab' followed by a tab, as 32 - 9 = 23.
        const int32_t longer = std::max(x.count, y.count);
        for (int32_t i = 0; i < longer; ++i) {
            const int32_t p = i < x.count ? x.data[i] : ' ';
            const int32_t q = i < y.count ? y.data[i] : ' ';
            if (p != q)
                return p - q;
        }
        return 0;
    });
}

DB_STATUS adu_textcmp(ADF_CB *cb, DB_DATA_VALUE *a, DB_DATA_VALUE *b, int32_t *result)
{
    return compare_texts(cb, a, b, result, [cb](const Text &x, const Text &y) {
        if (const ADU_COLL_TABLE *table = table_of(cb))
            return by_weights(table, 0, x, y);
        // No padding here: when the common part is equal the longer value is greater, so 'ab'
        // against 'ab ' gives 2 - 3 = -1.
        const int32_t common = std::min(x.count, y.count);
        for (int32_t i = 0; i < common; ++i)
            if (x.data[i] != y.data[i])
                return static_cast<int32_t>(x.data[i]) - y.data[i];
        return x.count - y.count;
    });
}

int32_t aducolinit(const char *name, ADC_ALLOCATOR allocator, ADU_COLL_TABLE **table,
                   CL_ERR_DESC *error)
{
    *table = nullptr;
    char copy[kNameRoom + 1];
    STlcopy(name != nullptr ? name : "", copy, kNameRoom);
    // A null or blank name is a success that leaves `*table` null, which means plain byte order.
    if (ZRSTtrmwhite(copy) == 0)
        return 0;
    if (CMopen_col(copy, error) != 0)
        return 1;
    char first[ADU_COLL_BLOCK];
    void *memory = nullptr;
    const int32_t status =
        CMread_col(first, error) != 0 ? 1 : load_table(first, allocator, &memory, error);
    // The file is closed whether or not loading worked, and a loading failure is reported ahead of
    // a closing one.
    const int32_t closed = CMclose_col(error);
    if (status != 0)
        return status;
    if (closed != 0)
        return closed;
    *table = static_cast<ADU_COLL_TABLE *>(memory);
    return 0;
}

// Returns the weight at the cursor, or ADU_COLL_NO_WEIGHT when none is left, and records in
// cc_next where the following one starts; the caller moves on with advance. Suppose 'c' refers to
// an entry with ce_char 'h', first weight 300 and second 200: "ch" gives 300 with cc_next after
// the 'h', while "ca" gives 200 with cc_next at the 'a'.
int32_t adultrans(ADU_COLL_CURSOR *cursor)
{
    const unsigned char *end = cursor->cc_end;
    const unsigned char *at = cursor->cc_next;
    int16_t weight = 0;
    if (cursor->cc_deliver != -1) {
        weight = cursor->cc_deliver;
    } else {
        at = cursor->cc_current;
        if (at >= end) {
            // Keeps a later advance at the end instead of returning to an older cc_next.
            cursor->cc_next = end;
            return ADU_COLL_NO_WEIGHT;
        }
        weight = weight_of(cursor->cc_table, *at++);
        cursor->cc_next = at;
    }
    const unsigned char *image = image_of(cursor->cc_table);
    for (;;) {
        while (is_entry_ref(weight)) {
            const ADU_COLL_ENTRY e = entry_of(image, entry_number(weight));
            if (e.ce_flags & ADU_COLL_EXPAND) {
                weight = e.ce_first;
                // The second weight may itself refer to an entry; it is resolved when a later call
                // finds it in cc_deliver.
                cursor->cc_pending = e.ce_second;
            } else if (at < end && *at == e.ce_char) {
                weight = e.ce_first;
                ++at;
                // With ADU_COLL_PEEK the byte is matched but stays unread for the next weight. The
                // local `at` still moves, so a further entry in the chain tests the byte after it,
                // and a match there without the flag consumes both.
                if ((e.ce_flags & ADU_COLL_PEEK) == 0)
                    cursor->cc_next = at;
            } else {
                weight = e.ce_second;
            }
        }
        if (weight != ADU_COLL_IGNORE)
            return weight;
        // An ignored character yields no weight of its own, so the search goes on from cc_next,
        // where bytes that were only peeked at are read again.
        at = cursor->cc_next;
        if (at >= end)
            return ADU_COLL_NO_WEIGHT;
        weight = weight_of(cursor->cc_table, *at++);
        cursor->cc_next = at;
    }
}

// Compares the weight at the cursor with that of the one byte at `position`, which must be
// readable. The cursor side can match several bytes as a unit, the other side cannot. The cursor
// still needs an advance afterwards.
int32_t adulccmp(ADU_COLL_CURSOR *cursor, const unsigned char *position)
{
    ADU_COLL_CURSOR other = cursor_over(cursor->cc_table, position, position + 1);
    return adultrans(cursor) - adultrans(&other);
}

// Mode 0 counts every weight, mode 1 disregards trailing blanks, and mode 2 disregards blanks and
// NULs anywhere. The sign of the result is that of the first string against the second.
int32_t adugcmp(const ADU_COLL_TABLE *table, int32_t mode, const unsigned char *start1,
                const unsigned char *end1, const unsigned char *start2, const unsigned char *end2)
{
    if (start1 == start2 && end1 == end2)
        return 0;
    const int32_t blank = blank_weight(table);
    // In mode 2 a NUL is passed over like a blank, as c values are ordered
    // without a table.
    const int32_t nul = mode == 2 ? nul_weight(table) : blank;
    const auto skipped = [mode, blank, nul](int32_t w) {
        return mode == 2 && (w == blank || w == nul);
    };
    ADU_COLL_CURSOR first = cursor_over(table, start1, end1);
    ADU_COLL_CURSOR second = cursor_over(table, start2, end2);
    while (!at_end(first) && !at_end(second)) {
        const int32_t w1 = adultrans(&first);
        const int32_t w2 = adultrans(&second);
        // Only the side with the skipped weight moves; the other is translated again on the next
        // turn. In mode 2 "a b" equals "ab": the blank is passed while the second string waits at
        // 'b'.
        if (skipped(w1)) {
            advance(first);
        } else if (skipped(w2)) {
            advance(second);
        } else if (w1 == ADU_COLL_NO_WEIGHT || w2 == ADU_COLL_NO_WEIGHT) {
            // Nothing but ignored characters remained on that side, so advancing brings it to its
            // end and the tail of the other side decides.
            if (w1 == ADU_COLL_NO_WEIGHT)
                advance(first);
            if (w2 == ADU_COLL_NO_WEIGHT)
                advance(second);
        } else if (w1 != w2) {
            return w1 - w2;
        } else {
            advance(first);
            advance(second);
        }
    }
    // The rest of the longer string against the ended one: its sign as the
    // longer side's.
    const auto rest = [&](ADU_COLL_CURSOR &longer) {
        while (!at_end(longer)) {
            const int32_t w = adultrans(&longer);
            if (w == ADU_COLL_NO_WEIGHT)
                return 0;
            if ((mode != 0 && w == blank) || skipped(w)) {
                advance(longer);
                continue;
            }
            // In mode 1 the ended string counts as padded with blanks, so a remaining weight below
            // the blank's makes the longer string the smaller one: 9 against a blank of 32 gives
            // -1.
            return mode == 1 && w < blank ? -1 : 1;
        }
        return 0;
    };
    // `rest` answers from the longer side's view, so the sign is turned when that side is the
    // second: "ab" against "abc" gives -1.
    if (!at_end(second))
        return -rest(second);
    if (!at_end(first))
        return rest(first);
    return 0;
}

// Compares just the first byte of each range; the ends serve only to detect an empty one, which
// sorts before a non-empty one and equals another empty one. Letter case counts: 'a' against 'B'
// gives 97 - 66 = 31.
int32_t cmicmpcaselen(const unsigned char *p1, const unsigned char *e1, const unsigned char *p2,
                      const unsigned char *e2)
{
    const bool ended1 = p1 >= e1;
    const bool ended2 = p2 >= e2;
    if (ended1 || ended2)
        return ended1 == ended2 ? 0 : ended1 ? -1 : 1;
    return static_cast<int32_t>(*p1) - *p2;
}

}  // extern "C"
