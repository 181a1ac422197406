// Pooled string tables. Texts are sub-allocated from blocks of a fixed size
// and released wholesale by resetting the table to a mark or to its start;
// blocks are never freed and are reused after a reset. Two local tables
// take turns as the current one for the texts of one program element.
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include <portlayer/cm.h>
#include <portlayer/me.h>
#include <portlayer/si.h>

#include "diagnostics.h"
#include "esq_state.h"
#include "pools.h"

namespace {

// A local table thus holds texts of at most 399 characters; str_add_text cuts longer ones to make
// room for the NUL.
constexpr int32_t kLocalBlockSize = 400;
constexpr int32_t kDumpWidth = 72;

// Both stay null until str_local() makes them as a pair; local_current is the index, 0 or 1, of
// the current one.
STR_TABLE *local_tables[2] = {nullptr, nullptr};
int32_t local_current = 0;

// Resolving a null table may create the local pair, so the functions below do it once, before they
// touch any field.
STR_TABLE *table_or_local(STR_TABLE *table) { return table != nullptr ? table : str_local(); }

// A new block of the table's size, chained after `block`.
STR_BLOCK *add_block(STR_TABLE *table, STR_BLOCK *block)
{
    // Header and characters share one allocation: the character area starts right behind the
    // STR_BLOCK.
    const std::size_t bytes = sizeof(STR_BLOCK) + table->s_size;
    auto *fresh = static_cast<STR_BLOCK *>(ZRMEreqmem(0, static_cast<uint32_t>(bytes), 1, nullptr));
    if (fresh == nullptr)
        er_no_memory(bytes, "str_suballoc()");
    fresh->s_start = reinterpret_cast<char *>(fresh + 1);
    fresh->s_end = fresh->s_start + table->s_size;
    fresh->s_next = nullptr;
    // This overwrites the link, so `block` must be the last of the chain; suballoc() calls here
    // only when s_next is null.
    block->s_next = fresh;
    return fresh;
}

// n characters at the table's position, moving to the next block (made
// when there is none) when the current one has no room. The unused end of
// a block that is left behind is cleared, so replays skip it.
char *suballoc(STR_TABLE *table, uint32_t n)
{
    STR_BLOCK *block = table->s_cur;
    // A request that fits exactly stays in the block and leaves s_pos equal to s_end. With 390 of
    // 400 characters used, a request for 12 finds 10 free, clears them and moves on.
    if (static_cast<std::size_t>(block->s_end - table->s_pos) < n) {
        std::memset(table->s_pos, 0, static_cast<std::size_t>(block->s_end - table->s_pos));
        // The next block's room is not tested again, so n must not exceed s_size; str_add_text and
        // str_reserve cut their lengths to ensure it. A block reused after a reset still has its
        // old characters.
        block = block->s_next != nullptr ? block->s_next : add_block(table, block);
        table->s_cur = block;
        table->s_pos = block->s_start;
    }
    char *start = table->s_pos;
    table->s_pos += n;
    return start;
}

// The end counts as inside, because the position of an exactly full block is s_end and may be
// handed back as a mark.
bool holds(const STR_BLOCK *block, const char *mark)
{
    return mark >= block->s_start && mark <= block->s_end;
}

// Writes one character of a dump in printable form.
void dump_char(FILE *dump, char c, int32_t &column)
{
    // The longest form is a backslash with three octal digits, five bytes with the NUL.
    char text[8];
    if (c == '\0')
        std::snprintf(text, sizeof text, "$");
    else if (c == ' ')
        std::snprintf(text, sizeof text, "~");
    else if ((CM_AttrTab[static_cast<unsigned char>(c)] & CM_A_CONTROL) != 0)
        std::snprintf(text, sizeof text, "\\%03o", static_cast<unsigned char>(c));
    else
        std::snprintf(text, sizeof text, "%c", c);
    const auto width = static_cast<int32_t>(std::strlen(text));
    // The line is broken before the text, so an escape is never split: at column 70 a
    // four-character escape would reach 74, past 72, and goes to the next line.
    if (column + width > kDumpWidth) {
        SIfprintf(dump, "\n              ");
        column = 14;
    }
    SIfprintf(dump, "%s", text);
    column += width;
}

// Calls `take(from, to)` for each run of the table's characters from after
// `mark` (null: from the start) to its end, in order.
template <class Take>
void replay(STR_TABLE *table, char *mark, Take take)
{
    table = table_or_local(table);
    STR_BLOCK *block = &table->s_first;
    const char *from = block->s_start;
    if (mark != nullptr) {
        // The mark must not lie beyond the table's position, since the walk below ends early only
        // when it meets the current block.
        while (block != nullptr && !holds(block, mark))
            block = block->s_next;
        // A mark from no block of this table yields no runs and no message.
        if (block == nullptr)
            return;
        // The character at the mark is itself left out. For a mark at s_end the first run is empty
        // and the replay goes on with the next block.
        from = mark + 1;
    }
    for (; block != nullptr; block = block->s_next) {
        // Blocks after the current one can remain from before a reset, so the walk has to stop
        // here and not at the end of the chain.
        const bool last = block == table->s_cur;
        take(from, last ? table->s_pos : block->s_end);
        if (last)
            return;
        if (block->s_next != nullptr)
            from = block->s_next->s_start;
    }
}

}  // namespace

STR_TABLE *str_new(int32_t size)
{
    // A size of at least 1 also keeps s_size - 1 in str_add_text from wrapping below zero.
    if (size < 1) {
        er_write(E_EQ0342_BAD_SIZE, EQ_ERROR, 1, &size);
        return nullptr;
    }
    // The first block is part of the table's own allocation, its characters directly behind the
    // STR_TABLE.
    const std::size_t bytes = sizeof(STR_TABLE) + static_cast<std::size_t>(size);
    auto *table = static_cast<STR_TABLE *>(ZRMEreqmem(0, static_cast<uint32_t>(bytes), 1, nullptr));
    if (table == nullptr)
        er_no_memory(bytes, "str_new()");
    table->s_size = static_cast<uint32_t>(size);
    table->s_first.s_start = reinterpret_cast<char *>(table + 1);
    table->s_first.s_end = table->s_first.s_start + size;
    table->s_first.s_next = nullptr;
    table->s_cur = &table->s_first;
    table->s_pos = table->s_first.s_start;
    return table;
}

// Null is caught before the conversion to string_view, which would read through the pointer to
// find the length.
char *str_add(STR_TABLE *table, const char *text)
{
    return text != nullptr ? str_add_text(table, text) : nullptr;
}

// The copy is NUL-terminated and lies whole within one block. It lasts until a reset lets its
// space be used again.
char *str_add_text(STR_TABLE *table, std::string_view text)
{
    table = table_or_local(table);
    std::size_t length = text.size();
    if (length + 1 > table->s_size) {
        int32_t size = static_cast<int32_t>(table->s_size);
        // The view need not end in a NUL, so the message gets a terminated copy of the full text.
        std::string whole(text);
        er_write(E_EQ0344_STRING_CUT, EQ_ERROR, 2, whole.data(), &size);
        length = table->s_size - 1;
    }
    char *stored = suballoc(table, static_cast<uint32_t>(length + 1));
    std::memcpy(stored, text.data(), length);
    stored[length] = '\0';
    return stored;
}

// Lengths are rounded up to even before the check: in a table of size 400, 399 becomes 400 and
// fits, while 401 becomes 402, is reported and yields only 400. The characters are not set here.
char *str_reserve(STR_TABLE *table, int32_t n)
{
    table = table_or_local(table);
    if (n >= 0 && n % 2 != 0)
        ++n;
    if (n < 0 || static_cast<uint32_t>(n) > table->s_size) {
        er_write(E_EQ0343_BAD_RESERVE, EQ_ERROR, 1, &n);
        n = static_cast<int32_t>(table->s_size);
    }
    return suballoc(table, static_cast<uint32_t>(n));
}

// No NUL is added. Characters added in a row can fall into different blocks, so they are to be
// read with a replay and not as one string from the first address.
char *str_chadd(STR_TABLE *table, char c)
{
    char *at = suballoc(table_or_local(table), 1);
    *at = c;
    return at;
}

// Moves to the next block first if the current one is full, so the returned address is where a
// following str_chadd stores its character. A longer text may still go to a later block.
char *str_chroom(STR_TABLE *table)
{
    table = table_or_local(table);
    char *at = suballoc(table, 1);
    table->s_pos = at;   // room only: the character is not taken
    return at;
}

void str_reset(STR_TABLE *table, char *mark)
{
    table = table_or_local(table);
    if (mark == nullptr) {
        // Only the position moves; the chained blocks stay and suballoc() walks into them again.
        table->s_cur = &table->s_first;
        table->s_pos = table->s_first.s_start;
        return;
    }
    for (STR_BLOCK *block = &table->s_first; block != nullptr; block = block->s_next) {
        if (holds(block, mark)) {
            table->s_cur = block;
            table->s_pos = mark;
            // A mark at s_end has no character of its own to clear.
            if (mark < block->s_end)
                *mark = '\0';
            return;
        }
    }
    // With an unknown mark the table keeps its position and its texts.
    er_write(E_EQ0341_BAD_MARK, EQ_ERROR, 0);
}

// Terminators and cleared block ends are both zero and are skipped, so the texts "ab" and "cd"
// reach the routine as a, b, c, d with no break.
void str_replay(STR_TABLE *table, char *mark, void (*routine)(char c))
{
    replay(table, mark, [routine](const char *from, const char *to) {
        for (const char *c = from; c < to; ++c)
            if (*c != '\0')
                routine(*c);
    });
}

// Gathers the characters into NUL-terminated pieces of at most 255, across text and block borders:
// 600 characters arrive as 255, 255 and 90. The buffer is reused, so the routine must not keep the
// pointer.
void str_replay_text(STR_TABLE *table, char *mark, void (*routine)(const char *text))
{
    std::array<char, 256> piece;
    std::size_t used = 0;
    const auto pass = [&] {
        piece[used] = '\0';
        if (used > 0)
            routine(piece.data());
        used = 0;
    };
    replay(table, mark, [&](const char *from, const char *to) {
        for (const char *c = from; c < to; ++c) {
            if (*c == '\0')
                continue;
            // One place is kept for the NUL that pass() writes.
            if (used + 1 == piece.size())
                pass();
            piece[used++] = *c;
        }
    });
    // Hands over the rest; pass() makes no call when nothing is left.
    pass();
}

STR_TABLE *str_local()
{
    // The first slot stands for both, as the two tables are made together.
    if (local_tables[0] == nullptr) {
        local_tables[0] = str_new(kLocalBlockSize);
        local_tables[1] = str_new(kLocalBlockSize);
    }
    return local_tables[local_current];
}

// The table left behind is not reset, so its texts outlive one switch: texts put in table 0
// survive the switch to 1 and are dropped by the next one, which returns to 0.
void str_switch()
{
    str_local();
    local_current = 1 - local_current;
    str_reset(local_tables[local_current], nullptr);
}

void str_dump(STR_TABLE *table, const char *title)
{
    FILE *dump = eq->dumpfile;
    if (title == nullptr)
        title = table == nullptr ? "Str_local" : "Local";
    table = table_or_local(table);
    SIfprintf(dump, "STR_DUMP: null as '$', spaces as '~',");
    SIfprintf(dump, " Char pointer preceded by '@'.\n");
    SIfprintf(dump, " Name = \"%s\", Buffer size = %d,", title, static_cast<int>(table->s_size));
    if (!holds(table->s_cur, table->s_pos))
        SIfprintf(dump, " Char marker = Out of bounds,");
    SIfprintf(dump, "\n");
    int32_t number = 0;
    for (const STR_BLOCK *block = &table->s_first; block != nullptr; block = block->s_next) {
        SIfprintf(dump, " s_buf[%2d] = ", static_cast<int>(number++));
        int32_t column = 14;
        // Up to the last nonzero character, or the position if later.
        const char *last = block->s_end;
        // Trailing zeros are trimmed from the print, and " ..." below stands for them.
        while (last > block->s_start && last[-1] == '\0')
            --last;
        const bool current = block == table->s_cur;
        // Zeros before the position are in use, for example the NUL of the last text, so they are
        // printed as '$' even at the end.
        if (current && table->s_pos >= last)
            last = table->s_pos;
        for (const char *c = block->s_start; c < last; ++c) {
            if (current && c == table->s_pos)
                SIfprintf(dump, "@");
            dump_char(dump, *c, column);
        }
        // The loop marks the position only in front of a character; a position behind the last one
        // printed gets its '@' here.
        if (current && table->s_pos == last)
            SIfprintf(dump, "@");
        if (last < block->s_end)
            SIfprintf(dump, " ...");
        SIfprintf(dump, "\n");
    }
    SIflush(dump);
}
