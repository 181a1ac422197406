// Query-range storage: while a form is in query ranges every updatable
// field and every table-field cell keeps a query text of any length as a
// head (text scrolled off before its window, filled upwards), a copy of
// the window's text and a tail (text pushed off after it, filled
// downwards); a table field keeps row slots beyond its display rows. All of
// it lives under the form's range tag and is freed at once when the form
// leaves query ranges.
#include <algorithm>
#include <cstring>
#include <string>

#include "fe_fieldedit.h"
#include "fe_formsterm.h"
#include "fe_memory.h"
#include "fe_workstation.h"
#include "formsterm/range_buffers.h"

namespace {

using ftrange::blank;
using ftrange::head_length;
using ftrange::tail_length;
using ftrange::take_from_head;
using ftrange::take_from_tail;

// Builds, fills, grows and joins the range records behind query fields. FTrnginit makes one entry
// per form field, but a record gets its buffers only when FTgetrg first hands it out. FThdadd,
// FTtladd and FTtlxadd then push bytes in, FTrngxpand makes room in a full buffer, and FTrngshft
// trades bytes between the window and both ends. FTrnglen and FTrngcat read head, window text and
// tail back as one string. A null cursor means an empty head or tail, and growth takes its memory
// under the shared FTrngtag, which FTrgtag sets.
constexpr int32_t first_buffer_size = 100;   // head and tail of a new record, each
constexpr int32_t growth = 100;

// Callers need the block zero-filled: a null head_start or row pointer in new memory is read as
// "not made yet".
void *allocate(int32_t tag, std::size_t size)
{
    int32_t status = 0;
    void *block = FEreqmem(static_cast<FE_TAG>(tag), static_cast<uint32_t>(size), 1, &status);
    return status == 0 ? block : nullptr;
}

// Keeps the buffers for reuse and only resets the cursors. A record without buffers is left alone,
// as FTgetrg makes them later.
void empty(RNGFLD *record)
{
    if (record == nullptr || record->head_start == nullptr)
        return;
    record->head_cursor = nullptr;
    record->tail_cursor = nullptr;
    if (record->window_text != nullptr)
        record->window_text[0] = '\0';
}

// The tail fills from tail_end down, so its first byte lies at tail_cursor and the buffer is full
// once that reaches tail_start. Returns 1, with nothing stored, when no room can be made.
int32_t prepend(RNGFLD *record, char character)
{
    if (record->tail_cursor == record->tail_start && FTrngxpand(record, 1) != 0)
        return 1;
    record->tail_cursor = record->tail_cursor == nullptr ? record->tail_end : record->tail_cursor - 1;
    *record->tail_cursor = character;
    return 0;
}

}  // namespace

extern "C" {

// A form that already has its list is only emptied, so its buffers serve again. Otherwise the list
// is built for all fields, and 1 is returned when memory runs out or the form has no fields.
int32_t FTrnginit(FRAME *form)
{
    form->frmflags |= FD_FRM_RANGES;
    if (form->frfldno <= 0)
        return 1;
    if (form->frranges != nullptr) {
        FTrngxinit(form);
        return 0;
    }
    const FE_TAG tag = FEgettag();
    // Stored before the first allocation, so that FTrngend can free a half-built list after a
    // failure.
    form->frtag2 = tag;
    auto *list = static_cast<RNGENT *>(allocate(tag, sizeof(RNGENT) * static_cast<std::size_t>(form->frfldno)));
    if (list == nullptr)
        return 1;
    for (int32_t index = 0; index < form->frfldno; ++index) {
        FIELD *entry = form->frfld[index];
        if (entry->fltag == FD_TABLE) {
            const TABLEFLD *table = entry->fld_var.fltblfld;
            auto *rows = static_cast<RNGTBL *>(allocate(tag, sizeof(RNGTBL)));
            // Twice the display rows to start with: 4 rows give 8 slots, and a table with 0 rows
            // still gets 2.
            const int32_t capacity = 2 * std::max(table->tfrows, 1);
            if (rows == nullptr)
                return 1;
            rows->rows = static_cast<RNGFLD **>(allocate(tag, sizeof(RNGFLD *) * static_cast<std::size_t>(capacity)));
            if (rows->rows == nullptr)
                return 1;
            rows->capacity = capacity;
            rows->columns = table->tfcols;
            list[index].kind = FT_RNG_TABLE;
            list[index].range.table = rows;
        } else {
            list[index].kind = FT_RNG_SIMPLE;
            list[index].range.field = static_cast<RNGFLD *>(allocate(tag, sizeof(RNGFLD)));
            if (list[index].range.field == nullptr)
                return 1;
        }
    }
    // Set last, so that a partly built list is not found through the form.
    form->frranges = list;
    return 0;
}

void FTrngxinit(FRAME *form)
{
    auto *list = static_cast<RNGENT *>(form->frranges);
    if (list == nullptr)
        return;
    for (int32_t index = 0; index < form->frfldno; ++index) {
        if (list[index].kind != FT_RNG_TABLE) {
            empty(list[index].range.field);
            continue;
        }
        RNGTBL *rows = list[index].range.table;
        rows->top_slot = 0;
        rows->highest_slot = 0;
        for (int32_t slot = 0; slot < rows->capacity; ++slot)
            for (int32_t column = 0; rows->rows[slot] != nullptr && column < rows->columns; ++column)
                empty(&rows->rows[slot][column]);
    }
}

// Freeing the tag releases the list, rows and records together, so pointers got from FTgetrg or
// FTgettg are dead afterwards.
void FTrngend(FRAME *form)
{
    form->frmflags &= ~FD_FRM_RANGES;
    if (form->frtag2 != 0)
        FEfree(static_cast<FE_TAG>(form->frtag2));
    form->frtag2 = 0;
    form->frranges = nullptr;
    ZRQWfrvFreeRngVals(form);
}

void FTrngon(FRAME *form) { form->frmflags |= FD_FRM_RANGES; }

// Drops the mode but keeps the stored text, unlike FTrngend; FTrngon takes it up again.
void FTunrng(FRAME *form) { form->frmflags &= ~FD_FRM_RANGES; }

int32_t FTrgtag(int32_t tag)
{
    FTrngtag = tag;
    return tag;
}

RNGTBL *FTgettg(FRAME *form, int32_t index)
{
    auto *list = static_cast<RNGENT *>(form->frranges);
    if (list == nullptr || index < 0 || index >= form->frfldno || list[index].kind != FT_RNG_TABLE)
        return nullptr;
    return list[index].range.table;
}

// For a table field the record is that of the current cell: slot tfcurrow + top_slot, column
// tfcurcol. Missing slots and rows are made on the way. Null means a bad index, a cell out of
// range or no memory.
RNGFLD *FTgetrg(FRAME *form, int32_t index)
{
    auto *list = static_cast<RNGENT *>(form->frranges);
    if (list == nullptr || index < 0 || index >= form->frfldno)
        return nullptr;
    FIELD *entry = form->frfld[index];
    if (list[index].kind != FT_RNG_TABLE) {
        RNGFLD *record = list[index].range.field;
        if (record->head_start == nullptr && FTargrfld(record, form->frtag2, FTrgwsize(entry)) != 0)
            return nullptr;
        return record;
    }
    RNGTBL *rows = list[index].range.table;
    TABLEFLD *table = entry->fld_var.fltblfld;
    const int32_t slot = table->tfcurrow + rows->top_slot;
    if (slot < 0 || table->tfcurcol < 0 || table->tfcurcol >= rows->columns)
        return nullptr;
    if (slot >= rows->capacity) {
        const int32_t step = std::max(table->tfrows, 1);
        int32_t capacity = rows->capacity;
        // Grows by whole displays: with 4 display rows and 8 slots, slot 9 gives 12. Only the row
        // pointers are copied, so records handed out earlier stay where they are.
        while (slot >= capacity)
            capacity += step;
        auto *grown = static_cast<RNGFLD **>(
            allocate(form->frtag2, sizeof(RNGFLD *) * static_cast<std::size_t>(capacity)));
        if (grown == nullptr)
            return nullptr;
        std::copy_n(rows->rows, rows->capacity, grown);
        rows->rows = grown;
        rows->capacity = capacity;
    }
    rows->highest_slot = std::max(rows->highest_slot, slot);
    if (rows->rows[slot] == nullptr) {
        auto *records = static_cast<RNGFLD *>(
            allocate(form->frtag2, sizeof(RNGFLD) * static_cast<std::size_t>(rows->columns)));
        if (records == nullptr)
            return nullptr;
        const int32_t current = table->tfcurcol;
        for (int32_t column = 0; column < rows->columns; ++column) {
            // FTrgwsize takes no column, so the table's current column is moved along for each
            // size and put back on every way out.
            table->tfcurcol = column;
            const int32_t size = FTrgwsize(entry);
            if (FTargrfld(&records[column], form->frtag2, size) != 0) {
                table->tfcurcol = current;
                return nullptr;
            }
        }
        table->tfcurcol = current;
        // The row is hung in only when all its columns have buffers; after a failure the slot
        // stays null and the next call tries again.
        rows->rows[slot] = records;
    }
    return &rows->rows[slot][table->tfcurcol];
}

// The width rounded up to whole lines, plus the closing null: width 25 on lines of 10 gives 31.
int32_t FTrgwsize(FIELD *entry)
{
    const FLDTYPEINFO *type = FTgettype(entry);
    if (type == nullptr)
        return 1;
    const int32_t line = std::max(type->fldataln, 1);
    return (type->flwidth + line - 1) / line * line + 1;
}

// Head and tail share one block of 200 bytes, the head in bytes 0 to 99 and the tail in 100 to
// 199. Both limits point at the last usable byte, not past it.
int32_t FTargrfld(RNGFLD *record, int32_t tag, int32_t window_size)
{
    auto *block = static_cast<char *>(allocate(tag, 2 * first_buffer_size));
    auto *text = static_cast<char *>(allocate(tag, static_cast<std::size_t>(std::max(window_size, 1))));
    if (block == nullptr || text == nullptr)
        return 1;
    record->head_start = block;
    record->head_limit = block + first_buffer_size - 1;
    record->head_cursor = nullptr;
    record->tail_start = block + first_buffer_size;
    record->tail_end = block + 2 * first_buffer_size - 1;
    record->tail_cursor = nullptr;
    record->window_text = text;
    return 0;
}

// The mirror of prepend: head_cursor is on the last byte stored, and the head is full when it
// reaches head_limit.
int32_t FThdadd(RNGFLD *record, char character)
{
    if (record->head_cursor == record->head_limit && FTrngxpand(record, 0) != 0)
        return 1;
    record->head_cursor = record->head_cursor == nullptr ? record->head_start : record->head_cursor + 1;
    *record->head_cursor = character;
    return 0;
}

// A blank is dropped while the tail is empty, since it would only be a trailing blank of the
// query. Callers that need it kept use FTtlxadd.
int32_t FTtladd(RNGFLD *record, char character)
{
    if (record->tail_cursor == nullptr && blank(character))
        return 0;
    return prepend(record, character);
}

// Goes from the last character to the first because each one lands in front: "ab" stores b, then
// a.
int32_t FTtlxadd(RNGFLD *record, const char *text)
{
    for (std::size_t at = std::strlen(text); at > 0; --at)
        if (prepend(record, text[at - 1]) != 0)
            return 1;
    return 0;
}

// The old buffer is not freed here, as head and tail may still share its block; it goes with its
// tag.
int32_t FTrngxpand(RNGFLD *record, int32_t tail)
{
    char *start = tail != 0 ? record->tail_start : record->head_start;
    char *limit = tail != 0 ? record->tail_end : record->head_limit;
    const std::ptrdiff_t last = limit - start;
    auto *grown = static_cast<char *>(allocate(FTrngtag, static_cast<std::size_t>(last + 1 + growth)));
    if (grown == nullptr)
        return 1;
    if (tail != 0) {
        // The tail's free room must be at its front, so the old bytes move to the upper end: 100
        // bytes land at offsets 100 to 199 of 200.
        std::memcpy(grown + growth, start, static_cast<std::size_t>(last + 1));
        record->tail_cursor = record->tail_cursor == nullptr ? nullptr : grown + growth + (record->tail_cursor - start);
        record->tail_start = grown;
        record->tail_end = grown + last + growth;
    } else {
        std::memcpy(grown, start, static_cast<std::size_t>(last + 1));
        record->head_cursor = record->head_cursor == nullptr ? nullptr : grown + (record->head_cursor - start);
        record->head_start = grown;
        record->head_limit = grown + last + growth;
    }
    return 0;
}

// Here dst is the last byte to fill, not the first: n = 3 with dst at buf + 2 fills buf[0] to
// buf[2]. The tail must hold at least n bytes.
void FTtlstuff(RNGFLD *record, int32_t n, char *dst)
{
    for (int32_t step = 0; step < n; ++step)
        *(dst - step) = *(record->tail_end - step);
}

int32_t FTrnglen(RNGFLD *record)
{
    const std::size_t window = record->window_text == nullptr ? 0 : std::strlen(record->window_text);
    return head_length(record) + static_cast<int32_t>(window) + tail_length(record) + 1;
}

// Needs FTrnglen bytes at out. Trailing white space is cut across all three parts, so a query of
// blanks gives an empty string.
char *FTrngcat(RNGFLD *record, char *out)
{
    char *at = out;
    const int32_t head = head_length(record);
    if (head > 0)
        at = std::copy_n(record->head_start, head, at);
    if (record->window_text != nullptr)
        at = std::copy_n(record->window_text, std::strlen(record->window_text), at);
    const int32_t tail = tail_length(record);
    if (tail > 0)
        at = std::copy_n(record->tail_cursor, tail, at);
    while (at > out && (CM_AttrTab[static_cast<unsigned char>(at[-1])] & CM_A_SPACE) != 0)
        --at;
    *at = '\0';
    return out;
}

// A positive n moves the window on through the text, a negative one back. With head "ab", window
// "cdef" and tail "gh", n = 1 gives "abc", "defg", "h", and n = -1 gives "a", "bcde", "fgh".
// Blanks come in where the head or tail runs out.
void FTrngshft(RNGFLD *record, int32_t n, TDWINDOW *window, int32_t right_to_left)
{
    if (n == 0 || window == nullptr)
        return;
    std::string text(static_cast<std::size_t>(window->lines * window->columns) + 1, '\0');
    if (right_to_left != 0)
        TDwin_rstr(window, text.data(), 0);
    else
        TDwin_str(window, text.data(), 0);
    text.resize(std::strlen(text.c_str()));
    const auto length = static_cast<int32_t>(text.size());
    if (length == 0)
        return;
    if (n < 0) {
        int32_t moved = -n;
        // Longer moves pass whole windows first: 25 places over 10 characters make two rounds of
        // 10, then 5.
        while (moved > length) {
            for (int32_t at = length; at > 0; --at)
                FTtladd(record, text[static_cast<std::size_t>(at - 1)]);
            for (int32_t at = length; at > 0; --at)
                text[static_cast<std::size_t>(at - 1)] = take_from_head(record);
            moved -= length;
        }
        for (int32_t at = length; at > length - moved; --at)
            FTtladd(record, text[static_cast<std::size_t>(at - 1)]);
        text.erase(static_cast<std::size_t>(length - moved));
        std::string entering(static_cast<std::size_t>(moved), ' ');
        for (int32_t at = moved; at > 0; --at)
            entering[static_cast<std::size_t>(at - 1)] = take_from_head(record);
        text.insert(0, entering);
    } else {
        int32_t moved = n;
        while (moved > length) {
            for (char character : text)
                FThdadd(record, character);
            for (char &character : text)
                character = take_from_tail(record);
            moved -= length;
        }
        for (int32_t at = 0; at < moved; ++at)
            FThdadd(record, text[static_cast<std::size_t>(at)]);
        text.erase(0, static_cast<std::size_t>(moved));
        for (int32_t at = 0; at < moved; ++at)
            text.push_back(take_from_tail(record));
    }
    if (right_to_left != 0) {
        TDmove(window, 0, window->columns - 1);
        TDraddstr(window, text.data());
    } else {
        TDmove(window, 0, 0);
        TDaddstr(window, text.data());
    }
    // The cursor ends at the side where text came in: the reading start after a move back, the
    // reading end otherwise.
    if (n < 0)
        TDmove(window, 0, right_to_left != 0 ? window->columns - 1 : 0);
    else
        TDmove(window, window->lines - 1, right_to_left != 0 ? 0 : window->columns - 1);
}

// Moves back by the whole head, which leaves it empty and the window at the start of the text.
void FTrngfldres(RNGFLD *record, TDWINDOW *window, int32_t right_to_left)
{
    const int32_t head = head_length(record);
    if (head > 0)
        FTrngshft(record, -head, window, right_to_left);
}

}  // extern "C"
