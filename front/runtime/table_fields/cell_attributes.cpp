// Display attributes and change bits of single cells of a table field.
// Inside an unload loop of the table they belong to the loop's current row
// and go with it when it scrolls (kept in the row's cell flag word and in
// the display cell's first set); outside one they belong to a display row
// (the display cell's second set, which stays when rows shift).
//
// An attribute comes in three codings: the flag-word form the program
// uses (video 0x100-0x800, colour n as 0x10000 << (n-1)), the row form of a
// row's flag word and of the first set (colour n as 1 << n) and the display
// form of the second set (video 0x80000-0x400000, colour n as 0x800 << n).
#include <algorithm>

#include "forms/field_parts.h"
#include "runtime/runtime_state.h"
#include "runtime/table_fields/table_window.h"

namespace {

// Flag-word colours shifted into the row form and into the display form.
constexpr int kRowColourShift = 15;
constexpr int kDisplayColourShift = 4;
constexpr int kDisplayVideoShift = 11;

int32_t to_row_form(int32_t bits)
{
    return (bits & FD_FLD_VIDEO) | ((bits & FD_FLD_COLOURS) >> kRowColourShift);
}

int32_t from_row_form(int32_t bits)
{
    return (bits & FD_FLD_VIDEO) | ((bits & FD_CELL_SET1_COLOURS) << kRowColourShift);
}

int32_t from_display_form(int32_t bits)
{
    return (((bits & FD_CELL_SET2) >> kDisplayVideoShift) & FD_FLD_VIDEO) |
           ((bits & FD_CELL_SET2_COLOURS) << kDisplayColourShift);
}

// Where a cell statement works: the table, its frame and its column.
struct Cell {
    TBSTRUCT *table = nullptr;
    FRAME *frame = nullptr;
    char column[FRS_NAME_SIZE + 1] = "";
    const TBCOLDESC *stored = nullptr;   // with a data set
};

// The table and column of a statement; false after a report.
bool find_cell(const char *form, const char *table, const char *column, Cell *cell)
{
    cell->table = ZRtstart(table, form);
    if (cell->table == nullptr)
        return false;
    cell->frame = ZRfrmio->rf_frame;
    if (!frs::form_name(column, cell->column) || cell->column[0] == '\0') {
        frs::report(E_TB_NO_COLUMN_NAME, cell->table->tb_name);
        return false;
    }
    if (cell->table->tb_dataset != nullptr) {
        cell->stored = ZRcdget(cell->table, cell->column);
        if (cell->stored == nullptr) {
            frs::report(E_TB_NO_COLUMN, cell->table->tb_name, cell->column);
            return false;
        }
    } else if (FDfndcol(cell->table->tb_descriptor, cell->column) == nullptr) {
        frs::report(E_TB_NO_COLUMN, cell->table->tb_name, cell->column);
        return false;
    }
    return true;
}

bool hidden(const Cell &cell) { return cell.stored != nullptr && cell.stored->cd_kind == TB_COL_HIDDEN; }

// A display row (from 1) named by a statement outside an unload loop, row 0
// being the current row; false after a report. `last` is the highest row
// allowed.
bool display_row(const Cell &cell, int32_t row, int32_t last, int32_t *at, bool quiet)
{
    TABLEFLD *descriptor = cell.table->tb_descriptor;
    if (row == 0) {
        if (FDactive(cell.frame, descriptor) == 0) {
            frs::report(E_TB_NOT_CURRENT, cell.table->tb_name);
            return false;
        }
        row = std::clamp(descriptor->tfcurrow, 0, descriptor->tfrows - 1) + 1;
    }
    if (row < 1 || row > last) {
        if (!quiet)
            ZRFDerror(E_TB_BAD_ROW, 2, &row, cell.table->tb_name);
        return false;
    }
    *at = row - 1;
    return true;
}

// The display row (from 0) showing the unload loop's current row, or -1.
int32_t shown_at(const TBSTRUCT *table)
{
    const TBDATASET *set = table->tb_dataset;
    int32_t at = 0;
    for (const TBROW *row = set->ds_top; row != nullptr && at < table->tb_rows_shown; row = row->rw_next, ++at) {
        if (row == set->ds_current)
            return at;
        if (row == set->ds_bottom)
            break;
    }
    return -1;
}

// The unload loop's current row for a cell statement: null when a row
// number is given (after `bad_row`) or the column is hidden (after
// E_FD2041), both with *refused, and for a deleted row (nothing to do).
TBROW *unload_row(const Cell &cell, int32_t row, int32_t bad_row, bool *refused)
{
    if (row != 0) {
        frs::report(bad_row);
        *refused = true;
        return nullptr;
    }
    if (hidden(cell)) {
        frs::report(E_TB_NO_COLUMN, cell.table->tb_name, cell.column);
        *refused = true;
        return nullptr;
    }
    return ZRrec_num() == -3 ? nullptr : cell.table->tb_dataset->ds_current;
}

// Row-form attributes set or cleared in a flag word; a colour replaces the
// one there.
int32_t with_attributes(int32_t word, int32_t bits, int32_t on)
{
    const int32_t row_bits = to_row_form(bits);
    if (on == 0)
        return word & ~row_bits;
    if ((bits & FD_FLD_COLOURS) != 0)
        word &= ~FD_CELL_SET1_COLOURS;
    return word | row_bits;
}

}  // namespace

extern "C" {

int32_t ZRTBscaSetCellAttr(const char *form, const char *table, const char *column, int32_t row, int32_t bits,
                           int32_t on, int32_t now)
{
    Cell cell;
    if (!find_cell(form, table, column, &cell))
        return 1;
    TABLEFLD *descriptor = cell.table->tb_descriptor;
    if (!frs::tb::unloading(cell.table)) {
        if (hidden(cell))
            return 0;
        int32_t at = 0;
        if (!display_row(cell, row, descriptor->tfrows, &at, false))
            return 1;
        ZRFDscaSetCellAttr(cell.frame, descriptor, cell.column, at, bits, on, 0, now);
        return 0;
    }
    bool refused = false;
    TBROW *current = unload_row(cell, row, E_TB_ATTR_BAD_ROW, &refused);
    if (current == nullptr)
        return refused ? 1 : 0;
    frs::tb::set_word(current, cell.stored->cd_flags, with_attributes(frs::tb::word(current, cell.stored->cd_flags), bits, on));
    if (const int32_t at = shown_at(cell.table); at >= 0)
        ZRFDscaSetCellAttr(cell.frame, descriptor, cell.column, at, bits, on, 1, now);
    return 0;
}

int32_t ZRTBicaInqCellAttr(const char *form, const char *table, const char *column, int32_t row, int32_t *result)
{
    Cell cell;
    if (!find_cell(form, table, column, &cell))
        return 1;
    TABLEFLD *descriptor = cell.table->tb_descriptor;
    if (!frs::tb::unloading(cell.table)) {
        int32_t at = 0;
        if (hidden(cell) || !display_row(cell, row, descriptor->tfrows, &at, true))
            return 1;
        const int32_t *flags = fd::cell_flags(descriptor, at, FDfndcol(descriptor, cell.column)->flhdr.flseq);
        if (flags == nullptr)
            return 1;
        *result = from_display_form(*flags);
        return 0;
    }
    bool refused = false;
    const TBROW *current = unload_row(cell, row, E_TB_ATTR_BAD_ROW, &refused);
    if (current == nullptr)
        return 1;
    *result = from_row_form(frs::tb::word(current, cell.stored->cd_flags));
    return 0;
}

int32_t ZRTBscb(const char *form, const char *table, const char *column, int32_t row, int32_t on)
{
    Cell cell;
    if (!find_cell(form, table, column, &cell))
        return 1;
    TABLEFLD *descriptor = cell.table->tb_descriptor;
    if (!frs::tb::unloading(cell.table)) {
        if (cell.table->tb_rows_shown == 0) {
            frs::report(E_TB_GET_NO_ROW, cell.table->tb_name);
            return 1;
        }
        if (hidden(cell))
            return 0;
        int32_t at = 0;
        if (!display_row(cell, row, cell.table->tb_rows_shown, &at, false))
            return 1;
        ZRFDtscb(descriptor, at, cell.column, FD_CHANGED, on);
        return 0;
    }
    if (row == 0 && on != 0 && on != 1) {
        frs::report(E_TB_STATUS_BAD_VALUE);
        return 1;
    }
    bool refused = false;
    TBROW *current = unload_row(cell, row, E_TB_STATUS_BAD_ROW, &refused);
    if (current == nullptr)
        return refused ? 1 : 0;
    if (const int32_t at = shown_at(cell.table); at >= 0)
        ZRFDtscb(descriptor, at, cell.column, FD_CHANGED, on);
    const int32_t word = frs::tb::word(current, cell.stored->cd_flags);
    frs::tb::set_word(current, cell.stored->cd_flags, on != 0 ? word | FD_CHANGED : word & ~FD_CHANGED);
    return 0;
}

int32_t ZRTBicb(const char *form, const char *table, const char *column, int32_t row, int32_t *result)
{
    Cell cell;
    if (!find_cell(form, table, column, &cell))
        return 1;
    if (!frs::tb::unloading(cell.table)) {
        if (cell.table->tb_rows_shown == 0) {
            frs::report(E_TB_GET_NO_ROW, cell.table->tb_name);
            return 1;
        }
        int32_t at = 0;
        int32_t bits = 0;
        if (hidden(cell) || !display_row(cell, row, cell.table->tb_rows_shown, &at, false) ||
            ZRFDgccb(cell.table->tb_descriptor, at, cell.column, &bits) == 0)
            return 1;
        *result = (bits & FD_CHANGED) != 0 ? 1 : 0;
        return 0;
    }
    bool refused = false;
    const TBROW *current = unload_row(cell, row, E_TB_STATUS_BAD_ROW, &refused);
    if (current == nullptr)
        return 1;
    *result = (frs::tb::word(current, cell.stored->cd_flags) & FD_CHANGED) != 0 ? 1 : 0;
    return 0;
}

int ZRtsetattr(const char *column, int32_t bits, int32_t on)
{
    TBSTRUCT *table = ZRcurtbl;
    if (table == nullptr || table->tb_dataset == nullptr) {
        frs::report(E_TB_ATTR_NO_DATA_SET);
        return 0;
    }
    char name[FRS_NAME_SIZE + 1];
    const TBCOLDESC *stored = frs::form_name(column, name) ? ZRcdget(table, name) : nullptr;
    if (stored == nullptr || stored->cd_kind == TB_COL_HIDDEN) {
        frs::report(E_TB_NO_COLUMN, table->tb_name, column != nullptr ? column : "");
        return 0;
    }
    TBDATASET *set = table->tb_dataset;
    TBROW *current = set->ds_current;
    if (current == nullptr)
        return 0;
    const int32_t word = with_attributes(frs::tb::word(current, stored->cd_flags), bits, on);
    frs::tb::set_word(current, stored->cd_flags, word);
    if (table->tb_state == TB_STATE_LOAD && current != set->ds_bottom)
        return 1;
    TABLEFLD *descriptor = table->tb_descriptor;
    const int32_t number = static_cast<int32_t>(stored - set->ds_rowdesc->rd_columndesc);
    const int32_t at = table->tb_current - 1;
    if (int32_t *flags = fd::cell_flags(descriptor, at, number)) {
        *flags = (*flags & ~FD_CELL_SET1) | (word & FD_CELL_SET1);
        FTsetda(frs::tb::frame_of(table), descriptor->tfhdr.flseq, 1, 1, number, at, 0);
    }
    return 1;
}

}  // extern "C"
