// Checking, restoring and scrolling query ranges. The query texts a user
// typed into a form in query ranges are checked by the range-check hook
// field by field and cell by cell; a text that passes is kept as its
// record's saved value, handed out later for a qualification and shown
// again as the last query. A table field's query rows scroll through the
// display rows, the texts moving between the cell windows and the records.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fe_errors.h"
#include "fe_fieldedit.h"
#include "fe_formsterm.h"
#include "fe_memory.h"
#include "fe_workstation.h"
#include "formsterm/traversal.h"

namespace {

bool has(int32_t flags, int32_t bits) { return (flags & bits) != 0; }

RNGENT *entries(FRAME *form) { return form == nullptr ? nullptr : static_cast<RNGENT *>(form->frranges); }

bool has_buffers(const RNGFLD *record) { return record != nullptr && record->head_start != nullptr; }

// Null means that the field is not a table field; callers use this result as their test for the
// two cases.
TABLEFLD *table_of(FIELD *entry) { return entry->fltag == FD_TABLE ? entry->fld_var.fltblfld : nullptr; }

FLDHEAD *column_header(TABLEFLD *table, int32_t column) { return &table->tfflds[column]->flhdr; }

// The header whose datatype a text takes: the field's, or the column's.
FLDHEAD *header_of(FIELD *entry, int32_t column)
{
    TABLEFLD *table = table_of(entry);
    return table == nullptr ? FTgethdr(entry) : column_header(table, column);
}

bool right_to_left(const FLDHEAD *header)
{
    return header != nullptr && has(header->fldflags, FD_FLD_RIGHT_TO_LEFT);
}

// The records of a row slot, or null when they do not exist yet.
RNGFLD *existing(const RNGTBL *rows, int32_t slot, int32_t column)
{
    if (slot < 0 || slot >= rows->capacity || rows->rows[slot] == nullptr || column < 0 || column >= rows->columns)
        return nullptr;
    return &rows->rows[slot][column];
}

TDWINDOW *cell_window(TABLEFLD *table, int32_t row, int32_t column)
{
    // Cells are stored row by row: with 4 columns, row 2 column 1 is cell 9.
    return FTwmvtab(table, column, &table->tfvalues[row * table->tfcols + column]);
}

TDWINDOW *field_window(FIELD *entry)
{
    // Without a current form window the result is null, which take_window and put_window pass
    // over.
    return FTwin == nullptr ? nullptr : FTfindwin(entry, FTwin, ZRFTdatwin);
}

// Copies what `window` shows into the record's window text.
void take_window(FRAME *form, int32_t index, TDWINDOW *window, RNGFLD *record)
{
    if (window != nullptr && has_buffers(record))
        FTwinstr(form, index, window, record->window_text);
}

// Blanks `window` and writes `text` into it from its start.
void put_window(FRAME *form, int32_t index, TDWINDOW *window, const char *text)
{
    if (window == nullptr)
        return;
    TDerschars(window);
    // FTaddstr is given a writable copy, so the caller's const text is not exposed to it. An empty
    // text just leaves the window blank.
    std::string shown(text);
    if (!shown.empty())
        FTaddstr(form, index, window, shown.data());
}

// The whole query text of a record in a counted-text buffer (two count
// bytes, the text and a NUL), replaced by the workstation's when it holds
// one. Texts of any length are built whole.
class QueryText {
public:
    // The buffer is sized for the longer of the record's text and a workstation message, as either
    // may end up in it. The length is measured last, so it belongs to whichever text was left
    // there.
    QueryText(FRAME *form, int32_t index, TABLEFLD *table, RNGFLD *record)
    {
        const int32_t needed = record == nullptr ? 1 : FTrnglen(record);
        const int32_t room = std::max(needed, static_cast<int32_t>(QW_MSG_SIZE));
        bytes_.assign(static_cast<std::size_t>(room) + 2, '\0');
        if (record != nullptr)
            FTrngcat(record, text());
        ZRQWgrvGetRngVal(form, index, table, text(), room);
        length_ = std::strlen(text());
    }

    char *text() { return bytes_.data() + 2; }
    bool empty() const { return length_ == 0; }
    // The length later goes into a 16-bit count, so passes tests this before it asks for value().
    bool too_long() const { return length_ > FT_RNG_TEXT_MAX; }

    // The value points into bytes_ and is good only while this object lives. For "abc" the count
    // is 3 and the data length 5, as the count bytes are included and the NUL is not.
    DB_DATA_VALUE value()
    {
        const auto count = static_cast<uint16_t>(length_);
        std::memcpy(bytes_.data(), &count, sizeof count);
        return {bytes_.data(), static_cast<int32_t>(length_) + 2, DB_LTXT_TYPE, 0};
    }

private:
    std::vector<char> bytes_;
    std::size_t length_ = 0;
};

// Runs the range-check hook on a text of the field (a table field: of
// `column`), mirrored around the call for a right-to-left field: true
// when it passes or there is nothing to qualify.
bool passes(FRAME *form, FIELD *entry, int32_t column, QueryText &text, int32_t dialect)
{
    if (text.too_long())
        return false;
    const bool mirrored = right_to_left(header_of(entry, column));
    if (mirrored)
        FTswapparens(text.text());
    int32_t status = 0;
    // With no hook installed the status stays 0 and the text passes.
    if (FTrngchk != nullptr) {
        TABLEFLD *table = table_of(entry);
        const char *field = table != nullptr ? table->tfhdr.fldname : FTgethdr(entry)->fldname;
        const char *column_name = table != nullptr ? column_header(table, column)->fldname : nullptr;
        DB_DATA_VALUE value = text.value();
        status = reinterpret_cast<FT_RNGCHK_HOOK>(FTrngchk)(form, field, column_name, &value, 0, nullptr, nullptr,
                                                             0, dialect, nullptr, nullptr, nullptr);
    }
    // The parentheses are swapped back whatever the result, because FTchkrng saves this same
    // buffer afterwards and needs the text as it was before the call.
    if (mirrored)
        FTswapparens(text.text());
    return status == 0 || status == FQ_NOTHING_TO_QUALIFY;
}

// Checks a record's text without saving it: true when valid or empty.
bool check_only(FRAME *form, int32_t index, TABLEFLD *table, RNGFLD *record)
{
    // The column comes from the table's tfcurcol, so callers set it before the call. A failing
    // text makes its field the form's current one; the record's saved value is not touched.
    QueryText text(form, index, table, record);
    if (text.empty())
        return true;
    if (passes(form, form->frfld[index], table == nullptr ? 0 : table->tfcurcol, text, 0))
        return true;
    form->frcurfld = index;
    return false;
}

// The cursor's row and column of a table field, put back when it goes.
class KeptCell {
public:
    explicit KeptCell(TABLEFLD *table) : table_(table), row_(table->tfcurrow), column_(table->tfcurcol) {}
    ~KeptCell()
    {
        table_->tfcurrow = row_;
        table_->tfcurcol = column_;
    }
    // A copy would put the cursor back a second time, possibly after it had been moved on purpose.
    KeptCell(const KeptCell &) = delete;
    KeptCell &operator=(const KeptCell &) = delete;

private:
    TABLEFLD *table_;
    int32_t row_;
    int32_t column_;
};

// A run over a table field's cells, bracketed for the workstation.
class QueryTableRun {
public:
    // The begin and end calls are tied to a scope so that they stay paired when a failing check
    // returns early.
    QueryTableRun() { ZRQWbqtBegQueryTbl(); }
    ~QueryTableRun() { ZRQWeqtEndQueryTbl(); }
    QueryTableRun(const QueryTableRun &) = delete;
    QueryTableRun &operator=(const QueryTableRun &) = delete;
};

// The table field's part of FTrvalid: the slots above the display, the
// display rows as their windows show them, the slots below.
bool check_table(FRAME *form, int32_t index, TABLEFLD *table, RNGTBL *rows, FT_RNG_PASSED fn, void *user_arg,
                 int32_t dialect)
{
    KeptCell kept(table);
    // FTgetrg takes no row, column or slot, so the table's cursor and top_slot tell it which
    // record is meant. With the row at 0, the slots off the display are addressed through top_slot
    // alone.
    table->tfcurrow = 0;
    const int32_t top = rows->top_slot;
    if (FTrngtrv(form, index, table, rows, rows->columns, 0, top, fn, user_arg, dialect) == 0)
        return false;
    // FTrngtrv moves top_slot along as it walks, so it is put back before the display rows are
    // matched to their slots.
    rows->top_slot = top;
    {
        // This run closes before the slots below the display are checked, since FTrngtrv opens a
        // run of its own.
        QueryTableRun run;
        for (int32_t row = 0; row < table->tfrows; ++row) {
            for (int32_t column = 0; column < rows->columns; ++column) {
                table->tfcurrow = row;
                table->tfcurcol = column;
                // Display row 2 with top slot 5 is slot 7. Slots without records are passed over
                // here, not created.
                RNGFLD *record = existing(rows, top + row, column);
                if (!has_buffers(record) || has(column_header(table, column)->fldflags, FD_COL_DISPLAY_ONLY))
                    continue;
                // The windows hold what the user typed last, so their text must reach the record
                // before it is checked.
                take_window(form, index, cell_window(table, row, column), record);
                if (FTchkrng(form, index, column, record, fn, user_arg, dialect) == 0)
                    return false;
            }
        }
    }
    table->tfcurrow = 0;
    // The end slot is exclusive, hence the 1 added. With top 5, 4 display rows and highest slot
    // 12, slots 9 to 12 are checked.
    if (FTrngtrv(form, index, table, rows, rows->columns, top + table->tfrows, rows->highest_slot + 1, fn, user_arg,
                 dialect) == 0)
        return false;
    rows->top_slot = top;
    return true;
}

// Empties a record's head and tail.
void empty_buffers(RNGFLD *record)
{
    record->head_cursor = nullptr;
    record->tail_cursor = nullptr;
}

// A saved text back into a record: what fits `capacity` bytes to the
// window (or, with no window, to the window text), the rest to the tail.
void restore(FRAME *form, int32_t index, RNGFLD *record, TDWINDOW *window, int32_t capacity)
{
    empty_buffers(record);
    record->window_text[0] = '\0';
    if (record->saved_value == nullptr)
        return;
    const std::string saved(record->saved_value);
    // With capacity 10, a saved text of 14 characters puts 10 in the window and 4 in the tail. A
    // negative capacity counts as 0 and sends everything to the tail.
    const std::size_t shown = std::min(saved.size(), static_cast<std::size_t>(std::max(capacity, 0)));
    const std::string first = saved.substr(0, shown);
    if (window != nullptr) {
        put_window(form, index, window, first.c_str());
    } else {
        first.copy(record->window_text, first.size());
        // The NUL takes one more byte than the text, so callers pass FTrgwsize less 1 as the
        // capacity.
        record->window_text[first.size()] = '\0';
    }
    if (shown < saved.size())
        FTtlxadd(record, saved.c_str() + shown);
}

void restore_table(FRAME *form, int32_t index, TABLEFLD *table, RNGTBL *rows)
{
    FIELD *entry = form->frfld[index];
    const int32_t recorded = rows->highest_at_start;
    // Covers slots added since FTrgetinit as well as those it recorded. With 4 display rows, 6
    // recorded and 9 highest now, slots 4 to 6 are restored and 7 to 9 emptied.
    const int32_t last = std::max(rows->highest_slot, recorded);
    rows->highest_slot = recorded;
    rows->top_slot = 0;
    for (int32_t row = 0; row < table->tfrows; ++row) {
        for (int32_t column = 0; column < rows->columns; ++column) {
            table->tfcurrow = row;
            table->tfcurcol = column;
            RNGFLD *record = existing(rows, row, column);
            if (has_buffers(record))
                restore(form, index, record, cell_window(table, row, column), FTrgwsize(entry) - 1);
        }
    }
    table->tfcurrow = 0;
    for (int32_t slot = table->tfrows; slot <= last; ++slot) {
        rows->top_slot = slot;
        for (int32_t column = 0; column < rows->columns; ++column) {
            table->tfcurcol = column;
            RNGFLD *record = existing(rows, slot, column);
            if (!has_buffers(record))
                continue;
            if (slot > recorded) {
                empty_buffers(record);
                record->window_text[0] = '\0';
            } else {
                restore(form, index, record, nullptr, FTrgwsize(entry) - 1);
            }
        }
    }
    // The table ends up scrolled to its first slot with the cursor on the first cell, wherever it
    // stood before.
    rows->top_slot = 0;
    table->tfcurrow = 0;
    table->tfcurcol = 0;
}

// Copies the cell windows of display row `row` into their records.
void save_row(FRAME *form, int32_t index, TABLEFLD *table, int32_t row)
{
    // Leaves the table's cursor on the last cell it visited; the scrolling functions hold a
    // KeptCell around it for that reason.
    for (int32_t column = 0; column < table->tfcols; ++column) {
        table->tfcurrow = row;
        table->tfcurcol = column;
        take_window(form, index, cell_window(table, row, column), FTgetrg(form, index));
    }
}

// Shows display row `to` with the text of display row `from`.
void move_row(FRAME *form, int32_t index, TABLEFLD *table, int32_t from, int32_t to)
{
    for (int32_t column = 0; column < table->tfcols; ++column) {
        table->tfcurcol = column;
        TDWINDOW *window = cell_window(table, from, column);
        if (window == nullptr)
            continue;
        std::string text(static_cast<std::size_t>(window->lines * window->columns) + 1, '\0');
        FTwinstr(form, index, window, text.data());
        put_window(form, index, cell_window(table, to, column), text.c_str());
    }
}

// Shows display row `row` from its records' window texts.
void fill_row(FRAME *form, int32_t index, TABLEFLD *table, int32_t row)
{
    for (int32_t column = 0; column < table->tfcols; ++column) {
        table->tfcurrow = row;
        table->tfcurcol = column;
        RNGFLD *record = FTgetrg(form, index);
        // A cell without a record is blanked, so the text of the row shown there before does not
        // remain.
        put_window(form, index, cell_window(table, row, column),
                   has_buffers(record) ? record->window_text : "");
    }
}

}  // namespace

extern "C" {

int32_t FTchkrng(FRAME *form, int32_t index, int32_t column, RNGFLD *record, FT_RNG_PASSED fn, void *user_arg,
                 int32_t dialect)
{
    FIELD *entry = form->frfld[index];
    QueryText text(form, index, table_of(entry), record);
    if (record != nullptr)
        record->saved_value = nullptr;
    if (text.empty() || record == nullptr)
        return 1;
    if (!passes(form, entry, column, text, dialect)) {
        form->frcurfld = index;
        return 0;
    }
    // The copy is allocated under the form's frtag2, so it outlives this call's buffer and belongs
    // to that tag.
    record->saved_value = FEtsalloc(static_cast<FE_TAG>(form->frtag2), text.text());
    if (record->saved_value == nullptr)
        ZRUGbmaBadMemoryAllocation("FTchkrng");
    // Called only for a text that was checked and saved; an empty one returns before this.
    if (fn != nullptr)
        fn(header_of(entry, column), user_arg);
    return 1;
}

int32_t FTrvalid(FRAME *form, FT_RNG_PASSED fn, void *user_arg, int32_t dialect)
{
    // A result of 1 from the workstation ends the check as failed before any field is looked at.
    if (ZRQWsrvSaveRngVals(form) == 1)
        return 0;
    RNGENT *list = entries(form);
    if (list == nullptr)
        return 1;
    // Stops at the first text that fails, with frcurfld naming its field. Fields already passed
    // keep their new saved values, and later ones still have the old.
    for (int32_t index = 0; index < form->frfldno; ++index) {
        FIELD *entry = form->frfld[index];
        if (list[index].kind == FT_RNG_TABLE) {
            if (!check_table(form, index, table_of(entry), list[index].range.table, fn, user_arg, dialect))
                return 0;
            continue;
        }
        RNGFLD *record = list[index].range.field;
        take_window(form, index, has_buffers(record) ? field_window(entry) : nullptr, record);
        if (FTchkrng(form, index, 0, record, fn, user_arg, dialect) == 0)
            return 0;
    }
    return 1;
}

// Checks the slots from from_slot up to but not including to_slot, so equal bounds pass at once,
// as when the display starts at slot 0. The caller sets the table's row to 0 beforehand and puts
// top_slot back afterwards.
int32_t FTrngtrv(FRAME *form, int32_t index, TABLEFLD *table, RNGTBL *ranges, int32_t columns, int32_t from_slot,
                 int32_t to_slot, FT_RNG_PASSED fn, void *user_arg, int32_t dialect)
{
    QueryTableRun run;
    for (int32_t slot = from_slot; slot < to_slot; ++slot) {
        ranges->top_slot = slot;
        for (int32_t column = 0; column < columns; ++column) {
            table->tfcurcol = column;
            if (FTchkrng(form, index, column, FTgetrg(form, index), fn, user_arg, dialect) == 0)
                return 0;
        }
    }
    return 1;
}

int32_t FTrngcval(FRAME *form, int32_t index, TABLEFLD *table, TDWINDOW *window)
{
    RNGFLD *record = FTgetrg(form, index);
    // A cell without a record has nothing to check and passes. Otherwise the window's text is
    // stored in the record, but no saved value is made.
    if (record == nullptr)
        return 1;
    take_window(form, index, window, record);
    return check_only(form, index, table, record) ? 1 : 0;
}

int32_t FTrngrval(FRAME *form, int32_t index, TABLEFLD *table, int32_t row)
{
    const int32_t kept_row = table->tfcurrow;
    const int32_t kept_column = table->tfcurcol;
    QueryTableRun run;
    for (int32_t column = 0; column < table->tfcols; ++column) {
        table->tfcurrow = row;
        table->tfcurcol = column;
        RNGFLD *record = FTgetrg(form, index);
        if (record == nullptr)
            continue;
        take_window(form, index, cell_window(table, row, column), record);
        if (!check_only(form, index, table, record)) {
            // On a failure only the row is put back, and the column stays on the cell that failed.
            // A row that passes gets both back.
            table->tfcurrow = kept_row;
            return 0;
        }
    }
    table->tfcurrow = kept_row;
    table->tfcurcol = kept_column;
    return 1;
}

int32_t FTrnglast(FRAME *form)
{
    ZRQWrrvRestoreRngVals(form);
    RNGENT *list = entries(form);
    if (list == nullptr)
        return form == nullptr ? 0 : form->frfldno;
    for (int32_t index = 0; index < form->frfldno; ++index) {
        FIELD *entry = form->frfld[index];
        if (list[index].kind == FT_RNG_TABLE) {
            restore_table(form, index, table_of(entry), list[index].range.table);
            continue;
        }
        RNGFLD *record = list[index].range.field;
        if (has_buffers(record))
            restore(form, index, record, field_window(entry), FTrgwsize(entry) - 1);
        else
            empty_buffers(record);
    }
    return form->frfldno;
}

void FTrgetinit(FRAME *form)
{
    RNGENT *list = entries(form);
    for (int32_t index = 0; list != nullptr && index < form->frfldno; ++index) {
        if (list[index].kind != FT_RNG_TABLE)
            continue;
        RNGTBL *rows = list[index].range.table;
        // One before the first slot, so the first FTrnxtrow starts at slot 0. The highest slot is
        // recorded alongside it, as the mark to which restore_table later returns.
        rows->traversal_slot = -1;
        rows->highest_at_start = rows->highest_slot;
    }
}

int32_t FTrnxtrow(FRAME *form, int32_t index)
{
    RNGTBL *rows = FTgettg(form, index);
    if (rows == nullptr)
        return 0;
    // Slots without records are stepped over. With records in slots 0 and 3 and a capacity of 5,
    // successive calls stop at 0 and 3, then return 0.
    for (int32_t slot = std::max(rows->traversal_slot + 1, 0); slot < rows->capacity; ++slot) {
        if (rows->rows[slot] != nullptr) {
            rows->traversal_slot = slot;
            return 1;
        }
    }
    // Parked at the capacity, the traversal keeps answering 0 until FTrgetinit rewinds it.
    rows->traversal_slot = rows->capacity;
    return 0;
}

void FTgetdisp(FRAME *form, int32_t index, int32_t column, int32_t tag, int32_t, DB_DATA_VALUE **value)
{
    *value = nullptr;
    RNGENT *list = entries(form);
    if (list == nullptr || index < 0 || index >= form->frfldno)
        return;
    FIELD *entry = form->frfld[index];
    RNGFLD *record = nullptr;
    if (list[index].kind == FT_RNG_TABLE) {
        const RNGTBL *rows = list[index].range.table;
        // For a table field the row is the one FTrnxtrow last stopped on, so that must be called
        // first. The value stays null when there is no record or its saved text is empty.
        record = existing(rows, rows->traversal_slot, column);
    } else {
        record = list[index].range.field;
        column = 0;
    }
    if (!has_buffers(record) || record->saved_value == nullptr || record->saved_value[0] == '\0')
        return;
    const std::size_t length = std::strlen(record->saved_value);
    int32_t status = 0;
    auto *made = static_cast<DB_DATA_VALUE *>(FEreqmem(static_cast<FE_TAG>(tag), sizeof(DB_DATA_VALUE), 1, &status));
    // The 3 extra bytes are two for the count and one for the NUL: "abc" takes 6 bytes and is
    // given a data length of 5.
    auto *bytes = status == 0 ? static_cast<char *>(FEreqmem(static_cast<FE_TAG>(tag),
                                                              static_cast<uint32_t>(length + 3), 1, &status))
                              : nullptr;
    if (made == nullptr || bytes == nullptr || status != 0)
        ZRUGbmaBadMemoryAllocation("FTgetdisp");
    const auto count = static_cast<uint16_t>(length);
    std::memcpy(bytes, &count, sizeof count);
    std::memcpy(bytes + 2, record->saved_value, length + 1);
    // The parentheses are swapped in the new copy alone, so the saved value can be handed out
    // again unchanged.
    if (right_to_left(header_of(entry, column)))
        FTswapparens(bytes + 2);
    *made = {bytes, static_cast<int32_t>(length) + 2, DB_LTXT_TYPE, 0};
    *value = made;
}

void FTrngucp(FRAME *form, int32_t index, TABLEFLD *table, int32_t n)
{
    RNGTBL *rows = FTgettg(form, index);
    if (rows == nullptr || n <= 0)
        return;
    const int32_t display = table->tfrows;
    {
        KeptCell kept(table);
        // Rows about to leave the display are saved while top_slot still matches them; after it
        // moves, the same display rows stand for other slots.
        for (int32_t row = 0; row < std::min(n, display); ++row)
            save_row(form, index, table, row);
        rows->top_slot += n;
        // Goes from the top down so that no row is overwritten before it is copied. With 5 display
        // rows and n of 2, rows 2, 3 and 4 move to 0, 1 and 2, and rows 3 and 4 are then filled
        // from the records.
        for (int32_t row = n; row < display; ++row)
            move_row(form, index, table, row, row - n);
        for (int32_t row = std::max(display - n, 0); row < display; ++row)
            fill_row(form, index, table, row);
    }
    formsterm::redraw_table_area(table);
    ZRQWrucRngUpCp(form, index, n);
}

void FTrngdcp(FRAME *form, int32_t index, TABLEFLD *table, int32_t n)
{
    RNGTBL *rows = FTgettg(form, index);
    if (rows == nullptr)
        return;
    // Already at the first slot there is nothing to scroll, so only the cursor goes to the top
    // row.
    if (rows->top_slot == 0) {
        table->tfcurrow = 0;
        return;
    }
    // Limits the scroll so that top_slot cannot fall below 0.
    n = std::min(n, rows->top_slot);
    if (n <= 0)
        return;
    const int32_t display = table->tfrows;
    {
        KeptCell kept(table);
        for (int32_t row = std::max(display - n, 0); row < display; ++row)
            save_row(form, index, table, row);
        // Goes from the bottom up, the reverse of FTrngucp, for the same reason. With 5 display
        // rows and n of 2, rows 2, 1 and 0 move to 4, 3 and 2, then rows 0 and 1 are filled.
        for (int32_t row = display - 1; row >= n; --row)
            move_row(form, index, table, row - n, row);
        rows->top_slot -= n;
        for (int32_t row = 0; row < std::min(n, display); ++row)
            fill_row(form, index, table, row);
    }
    formsterm::redraw_table_area(table);
    ZRQWrdcRngDnCp(form, index, n);
}

void FTrgscrup(FRAME *form, int32_t index, TABLEFLD *table, int32_t n)
{
    RNGTBL *rows = FTgettg(form, index);
    if (rows == nullptr)
        return;
    const int32_t top = rows->top_slot;
    const int32_t highest = rows->highest_slot;
    const int32_t row = table->tfcurrow;
    // The cursor may go at most one slot past the highest in use. With top 2, highest 6 and the
    // cursor on row 3, a request for 5 becomes 2.
    n = std::max(std::min(n, highest + 1 - top - row), 0);
    if (row + n < table->tfrows) {
        table->tfcurrow = row + n;
    } else {
        // Only what does not fit on the display is scrolled. Row 3 plus 2 in a 4-row table scrolls
        // by 2 and leaves the cursor on row 3.
        FTrngucp(form, index, table, row + n - table->tfrows + 1);
        table->tfcurrow = table->tfrows - 1;
    }
    // Stepping onto the slot after the last one makes it the highest: row 3 with top 4 gives slot
    // 7 where 6 was the highest.
    rows->highest_slot = std::max(highest, table->tfcurrow + rows->top_slot);
}

}  // extern "C"
