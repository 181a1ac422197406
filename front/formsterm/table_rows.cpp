// Moving through a table field's rows: the current row and column of the
// table field FTfldno of the running form FTfrm move across columns and
// rows, a row is validated cell by cell before the cursor leaves it, and
// past the last used row or above row 0 the table field's scroll code goes
// back to the display loop so that the forms statements can load or add
// rows. Derived fields that change while several rows are validated are
// shown by one refresh of the form window at the end. Table fields that
// ask for it keep their current row in reverse video.
#include <initializer_list>

#include "fe_formsterm.h"
#include "fe_screen.h"
#include "fe_terminal.h"
#include "fe_workstation.h"
#include "form_build.h"
#include "traversal.h"

namespace {

// Refreshes of the form window: at once, or deferred with one pending.
bool refresh_at_once = true;
// Set when a derived field changes during a hold. FTdownrow also reads it to choose between
// redrawing the table field alone and refreshing the whole form window.
bool refresh_pending = false;

bool has(int32_t flags, int32_t bits) { return (flags & bits) != 0; }

// In this mode cells are checked by the range routines instead of FTvalfld, and moves past the
// display scroll the ranges here instead of returning a code to the display loop.
bool in_ranges() { return FTfrm != nullptr && has(FTfrm->frmflags, FD_FRM_RANGES); }

bool read_mode(const TABLEFLD *table) { return has(table->tfhdr.fldflags, FD_TBL_READ); }

// Cells are left without validation in query-by-forms and in read mode.
bool skip_validation(const TABLEFLD *table) { return FTvzk != 0 || read_mode(table); }

TFCOLUMN *column_of(const TABLEFLD *table, int32_t column) { return table->tfflds[column]; }

// Returns a reference into the stored flags, so callers change the cell directly. Neither index is
// checked: row 2, column 1 of a three-column table field is entry 7.
int32_t &cell_flags(TABLEFLD *table, int32_t row, int32_t column)
{
    return table->tfflags[row * table->tfcols + column];
}

FLDVALUE *cell_value(TABLEFLD *table, int32_t row, int32_t column)
{
    return &table->tfvalues[row * table->tfcols + column];
}

bool has_dependents(const FLDHEAD *header)
{
    return header->fldrv != nullptr && header->fldrv->deplist != nullptr;
}

using formsterm::enterable_column;
using formsterm::redraw_table_area;

// A derived field changed: the form window now, or once refreshes resume.
void dependents_changed()
{
    if (!refresh_at_once)
        refresh_pending = true;
    else if (FTwin != nullptr)
        TDrefresh(FTwin);
}

// Validates the current cell; false when it is refused (its message shown).
bool validate_cell(TABLEFLD *table)
{
    // Works on tfcurcol and tfcurrow, so callers must set both first. Dependents are handled even
    // when the cell is refused.
    const FLDHEAD &own = column_of(table, table->tfcurcol)->flhdr;
    int32_t changed = 0;
    const int32_t valid = FTvalfld(FTfrm, FTfldno, 1, table->tfcurcol, table->tfcurrow, &changed);
    if (has_dependents(&own))
        dependents_changed();
    return valid != 0;
}

// The current cell's text into its display text, from the workstation in
// workstation mode, else from its window.
bool take_cell_text(TABLEFLD *table)
{
    if (ZRQWiqIsQws() != 0 && ZRQWgvGetVal(FTfrm, table) != 0)
        return false;
    // The window comes from FTwmvtab and is the shared FTutilwin, so the text must be taken before
    // another call moves it.
    TDWINDOW *window = FTwmvtab(table, table->tfcurcol, cell_value(table, table->tfcurrow, table->tfcurcol));
    FTfld_str(&column_of(table, table->tfcurcol)->flhdr, cell_value(table, table->tfcurrow, table->tfcurcol),
              window);
    return true;
}

// Past the last used row, the current row `row`: when every used row is
// valid, the bottom code, or with none the last display row becomes
// current. A row below the display stays on the last display row.
int32_t past_last_used_row(TABLEFLD *table, int32_t row)
{
    // With 5 display rows, row 5 becomes 4, while row 3 stays 3 even when tflastrow is 2.
    // Refreshes are then held so that validating the used rows causes at most one.
    table->tfcurrow = row < table->tfrows ? row : table->tfrows - 1;
    ZRFTrwRefreshWin(0);
    if (FTtbltrv(table, FD_ROWS_USED) != 0) {
        const int32_t code = FTdownrowcode(table);
        if (code != 0) {
            // With a code to return, the hold ends and a pending refresh is dropped; on the other
            // paths mode 1 below carries it out.
            ZRFTrwRefreshWin(-1);
            return code;
        }
        table->tfcurrow = table->tfrows - 1;
    }
    ZRFTrwRefreshWin(1);
    return 0;
}

// Redisplays every cell of `row` whose column is not display-only with its
// column's attributes plus `extra`, workstation mode off around each call.
void show_row(FRAME *form, int32_t fieldno, TABLEFLD *table, int32_t row, int32_t extra)
{
    // The mode is read once before the loop, because the loop itself turns it off and on again
    // around FTsetda.
    const int32_t qw = ZRQWiqIsQws();
    for (int32_t column = 0; column < table->tfcols; ++column) {
        const FLDHEAD &own = column_of(table, column)->flhdr;
        if (has(own.fldflags, FD_COL_DISPLAY_ONLY))
            continue;
        if (qw != 0)
            ZRQWeqEnableQws(0);
        FTsetda(form, fieldno, 1, 1, column, row, own.fldflags | extra);
        if (qw != 0)
            ZRQWeqEnableQws(1);
    }
}

// The flag is changed in all columns together because row_highlighted looks at column 0 alone.
void set_row_highlight(TABLEFLD *table, int32_t row, bool on)
{
    for (int32_t column = 0; column < table->tfcols; ++column) {
        if (on)
            cell_flags(table, row, column) |= FD_CELL_HIGHLIGHT;
        else
            cell_flags(table, row, column) &= ~FD_CELL_HIGHLIGHT;
    }
}

bool row_highlighted(TABLEFLD *table, int32_t row) { return has(cell_flags(table, row, 0), FD_CELL_HIGHLIGHT); }

// The screen line of a display row within the table field.
int32_t row_line(const TABLEFLD *table, int32_t row)
{
    const int32_t separated = has(table->tfhdr.fldflags, FD_TBL_NO_ROW_LINES) ? 0 : 1;
    return table->tfstart + row * (table->tfrowlines + separated);
}

// Gives null for a bad field number, for a field that is no table field and for one that doesn't
// ask for highlighting. A result has at least one row and column, which makes reading column 0 of
// a row valid.
TABLEFLD *highlighted_table(FRAME *form, int32_t fieldno)
{
    if (form == nullptr || fieldno < 0 || fieldno >= form->frfldno)
        return nullptr;
    FIELD *entry = form->frfld[fieldno];
    if (entry == nullptr || entry->fltag != FD_TABLE)
        return nullptr;
    TABLEFLD *table = entry->fld_var.fltblfld;
    if (!has(table->tfhdr.fldflags, FD_TBL_HIGHLIGHT) || table->tfcols < 1 || table->tfrows < 1)
        return nullptr;
    return table;
}

}  // namespace

void formsterm::redraw_table_area(TABLEFLD *table)
{
    if (FTwin == nullptr)
        return;
    const FLDHEAD &header = table->tfhdr;
    TDWINDOW *area = TDsubwin(FTwin, header.flmaxy, header.flmaxx, FTwin->begin_row + header.flposy,
                              FTwin->begin_column + header.flposx, nullptr);
    if (area == nullptr)
        return;
    // Touching the area marks all of it as changed, so the refresh repaints it even where the
    // window's contents are the same.
    TDtouchwin(area);
    area->leave = 1;
    TDrefresh(area);
    TDdelwin(area);
}

extern "C" {

// Nonzero makes skip_validation true, which turns off cell validation in every table field until
// it is set back to 0.
int32_t FTvzkval(int32_t on)
{
    FTvzk = on;
    return on;
}

TDWINDOW *FTwmvtab(TABLEFLD *table, int32_t column, FLDVALUE *cell)
{
    if (FTwin == nullptr || column < 0 || column >= table->tfcols)
        return nullptr;
    TFCOLUMN *own = column_of(table, column);
    if (has(own->flhdr.fldflags, FD_FLD_INVISIBLE))
        return nullptr;
    const FLDTYPEINFO &type = own->fltype;
    TDWINDOW *window = TDsubwin(FTwin, formsterm::data_lines(&type), type.fldataln,
                                FTwin->begin_row + table->tfhdr.flposy + cell->fldatay,
                                FTwin->begin_column + table->tfhdr.flposx + type.fldatax, FTutilwin);
    // FTutilwin is replaced only on success. The returned window is shared: the next call may move
    // it to another cell.
    if (window != nullptr)
        FTutilwin = window;
    return window;
}

void ZRFTrwRefreshWin(int32_t mode)
{
    // Mode 0 starts a hold, mode 1 ends it and carries out a pending refresh, and -1 ends it and
    // drops that refresh. Holds don't nest: one release ends them however often 0 was given.
    if (mode == 0) {
        refresh_at_once = false;
        return;
    }
    refresh_at_once = true;
    if (mode == 1 && refresh_pending && FTwin != nullptr)
        TDrefresh(FTwin);
    refresh_pending = false;
}

int32_t FTdownrowcode(TABLEFLD *table)
{
    // The state changes only when there is a code to return; without one the table field stays as
    // it was.
    if (table->tfdowncode != 0)
        table->tfstate = FD_TBL_DOWN_PENDING;
    return table->tfdowncode;
}

int32_t FTuprowcode(TABLEFLD *table)
{
    if (table->tfupcode != 0)
        table->tfstate = FD_TBL_UP_PENDING;
    return table->tfupcode;
}

// Checks the row in tfcurrow; the row argument is unnamed and ignored, so the caller must set
// tfcurrow first. On success the column is put back, but a refused cell stays the current column,
// so that the cursor lands on it.
int32_t FTrowtrv(TABLEFLD *table, int32_t, int32_t range_check)
{
    FTbotsav();
    const int32_t kept_column = table->tfcurcol;
    const bool ranges = in_ranges();
    for (int32_t column = 0; column < table->tfcols; ++column) {
        table->tfcurcol = column;
        const FLDHEAD &own = column_of(table, column)->flhdr;
        if (has(cell_flags(table, table->tfcurrow, column), FD_WAITING) && !take_cell_text(table)) {
            table->tfcurcol = kept_column;
            return 0;
        }
        // Derived cells are never validated here, and in range mode the row is left to FTrngrval
        // after the loop.
        if (ranges || skip_validation(table) || has(own.fld2flags, FD_FLD2_DERIVED))
            continue;
        if (!validate_cell(table)) {
            FTbotrst();
            return 0;
        }
    }
    // The range texts of the row are checked together, once all are taken.
    if (ranges && range_check != 0 && FTrngrval(FTfrm, FTfldno, table, table->tfcurrow) == 0) {
        FTbotrst();
        return 0;
    }
    table->tfcurcol = kept_column;
    return 1;
}

int32_t FTtrv(TABLEFLD *table, int32_t which, int32_t range_check)
{
    // A value of `which` other than the two named ones checks row 0 only. The end is held to the
    // display: with 4 rows and tflastrow 6, rows 0 to 3 are checked. A tflastrow below 0 checks
    // nothing and succeeds.
    int32_t last = 0;
    if (which == FD_ROWS_ALL)
        last = table->tfrows - 1;
    else if (which == FD_ROWS_USED)
        last = table->tflastrow;
    if (last >= table->tfrows)
        last = table->tfrows - 1;
    const int32_t kept_row = table->tfcurrow;
    ZRQWbqtBegQueryTbl();
    for (int32_t row = 0; row <= last; ++row) {
        table->tfcurrow = row;
        if (FTrowtrv(table, row, range_check) == 0) {
            // The query begun above is ended on both ways out. Here tfcurrow is left on the
            // refused row; only success restores the old one.
            ZRQWeqtEndQueryTbl();
            return 0;
        }
    }
    ZRQWeqtEndQueryTbl();
    table->tfcurrow = kept_row;
    return 1;
}

int32_t FTtbltrv(TABLEFLD *table, int32_t which) { return FTtrv(table, which, 1); }

// Differs from FTtbltrv in range mode alone, where the row's texts are taken without being checked
// together.
int32_t FTwtrv(TABLEFLD *table, int32_t which) { return FTtrv(table, which, 0); }

// Returns nonzero only for a scroll code that the display loop must act on; both a finished move
// and a refused cell give 0. The count n matters only with a single column.
int32_t FTrightcol(TABLEFLD *table, int32_t n)
{
    const int32_t columns = table->tfcols;
    const int32_t start = table->tfcurcol;
    if (start < 0 || start >= columns || table->tfcurrow < 0 || table->tfcurrow >= table->tfrows)
        return 0;
    if (ZRQWiqIsQws() != 0 && ZRQWgvGetVal(FTfrm, table) != 0)
        return 0;
    TDWINDOW *window = FTwmvtab(table, start, cell_value(table, table->tfcurrow, start));
    FTfld_str(&column_of(table, start)->flhdr, cell_value(table, table->tfcurrow, start), window);
    FTbotsav();
    if (in_ranges()) {
        if (FTrngcval(FTfrm, FTfldno, table, window) == 0) {
            FTbotrst();
            return 0;
        }
    } else if (!skip_validation(table)) {
        if (!validate_cell(table)) {
            ZRFTrwRefreshWin(1);
            FTbotrst();
            return 0;
        }
    }

    const int32_t old_row = table->tfcurrow;
    int32_t row = old_row;
    int32_t column = start;
    if (columns == 1) {
        row += n;
    } else {
        // Steps right and wraps into the next row until an enterable column is found or the start
        // comes round again. From column 1 of 3 with no other enterable, it tries 2, then 0 a row
        // down, and stops at 1 on that next row.
        do {
            if (++column >= columns) {
                column = 0;
                ++row;
            }
        } while (column != start && !enterable_column(table, column));
        // If not even the starting column can be entered, the first visible one is used, or the
        // last column when none is visible.
        if (column == start && !enterable_column(table, column)) {
            column = 0;
            while (column < columns - 1 && has(column_of(table, column)->flhdr.fldflags, FD_FLD_INVISIBLE))
                ++column;
        }
    }

    // Leaving the row validates all its cells, and does so while tfcurrow still names the old row,
    // which is the one FTrowtrv checks.
    if (row != old_row && !in_ranges() && !skip_validation(table)) {
        if (FTrowtrv(table, old_row, 1) == 0) {
            ZRFTrwRefreshWin(1);
            FTbotrst();
            return 0;
        }
    }
    table->tfcurcol = column;
    table->tfcurrow = row;

    if (in_ranges()) {
        if (row >= table->tfrows) {
            // The old row is put back before FTwtrv, which saves and restores tfcurrow and would
            // otherwise keep a row beyond the display.
            table->tfcurrow = old_row;
            if (FTwtrv(table, FD_ROWS_ALL) != 0) {
                table->tfcurrow = table->tfrows - 1;
                FTrgscrup(FTfrm, FTfldno, table, 1);
            }
        }
        return 0;
    }
    if (row > table->tflastrow)
        return past_last_used_row(table, row);
    return 0;
}

int32_t FTdownrow(TABLEFLD *table, int32_t n)
{
    const bool ranges = in_ranges();
    if (!ranges)
        ZRFTrwRefreshWin(0);
    // Outside range mode refreshes are held during this check, so several derived fields changing
    // in the row cost one refresh.
    if (FTrowtrv(table, table->tfcurrow, 1) == 0) {
        if (ranges)
            return 0;
        ZRFTrwRefreshWin(1);
        return 0;
    }
    const int32_t old_row = table->tfcurrow;
    const int32_t row = old_row + n;
    if (ranges) {
        if (row < table->tfrows) {
            table->tfcurrow = row;
            return 0;
        }
        if (FTwtrv(table, FD_ROWS_ALL) != 0)
            FTrgscrup(FTfrm, FTfldno, table, n);
        // The texts are taken once before scrolling, so that none is lost, and again afterwards
        // for the rows now displayed.
        FTwtrv(table, FD_ROWS_ALL);
        return 0;
    }
    if (row <= table->tflastrow && row < table->tfrows) {
        table->tfcurrow = row;
        // A pending refresh will repaint the whole form window in the next call, so the table
        // field is redrawn separately only when none is waiting.
        if (!refresh_pending)
            redraw_table_area(table);
        ZRFTrwRefreshWin(1);
        return 0;
    }
    // The hold is ended first because past_last_used_row starts one of its own.
    ZRFTrwRefreshWin(1);
    return past_last_used_row(table, row);
}

int32_t FTuprow(TABLEFLD *table, int32_t n)
{
    if (FTrowtrv(table, table->tfcurrow, 1) == 0)
        return 0;
    const int32_t row = table->tfcurrow - n;
    const bool ranges = in_ranges();
    if (row >= 0) {
        table->tfcurrow = row;
        if (!ranges)
            redraw_table_area(table);
        return 0;
    }
    if (ranges) {
        if (FTwtrv(table, FD_ROWS_ALL) != 0) {
            FTrngdcp(FTfrm, FTfldno, table, n);
            table->tfcurrow = 0;
        }
        FTwtrv(table, FD_ROWS_ALL);
        return 0;
    }
    // Above the top, all used rows must be valid before the up code is returned. A refused row
    // instead stays current and gives 0.
    table->tfcurrow = 0;
    if (FTtbltrv(table, FD_ROWS_USED) != 0) {
        const int32_t code = FTuprowcode(table);
        if (code != 0)
            return code;
        table->tfcurrow = 0;
    }
    return 0;
}

void FTscrrng(FRAME *form, int32_t fieldno, int32_t direction, int32_t n, TABLEFLD *table, TDWINDOW **window)
{
    if (direction == -5) {
        FTrgscrup(form, fieldno, table, n);
    } else if (direction == -4) {
        const int32_t old_row = table->tfcurrow;
        table->tfcurrow -= n;
        // Only the rows beyond the top are scrolled: from row 2, moving up 5 leaves 5 - 2 = 3.
        FTrngdcp(form, fieldno, table, n - old_row);
        table->tfcurrow = 0;
    }
    FTwtrv(table, FD_ROWS_ALL);
    // FTgetwin takes the field number by pointer, so it gets a copy. A null window ends the call,
    // and the caller then finds null in *window.
    int32_t at = fieldno;
    *window = FTgetwin(form, &at);
    if (*window == nullptr)
        return;
    ZRFTsiiSetItemInfo((*window)->begin_column, (*window)->begin_row, (*window)->columns, (*window)->lines);
    const bool rtl = has(column_of(table, table->tfcurcol)->flhdr.fldflags, FD_FLD_RIGHT_TO_LEFT);
    // Right-to-left columns start at the right edge: in a window 10 wide the cursor goes to column
    // 9.
    TDmove(*window, 0, rtl ? (*window)->columns - 1 : 0);
    TDrefresh(*window);
}

void FTscrtrk(FRAME *form, int32_t fieldno)
{
    TABLEFLD *table = highlighted_table(form, fieldno);
    if (table == nullptr || table->tfcurrow < 0 || table->tfcurrow >= table->tfrows)
        return;
    const int32_t current = table->tfcurrow;
    int32_t old_row = -1;
    for (int32_t row = 0; row < table->tfrows; ++row) {
        if (!row_highlighted(table, row))
            continue;
        // A current row that is already marked needs nothing more, unless its first cell has
        // attributes of its own; then it is unmarked and shown again below.
        if (row == current && !has(cell_flags(table, row, 0), FD_CELL_SET1 | FD_CELL_SET2))
            return;
        set_row_highlight(table, row, false);
        show_row(form, fieldno, table, row, 0);
        old_row = row;
    }
    set_row_highlight(table, current, true);
    show_row(form, fieldno, table, current, FD_FLD_REVERSE);

    TDWINDOW *window = ZRFTwffWindowForForm(form, 0);
    if (window == nullptr)
        return;
    const FLDHEAD &header = table->tfhdr;
    const int32_t width = XS != 0 ? window->columns - header.flposx : header.flmaxx;
    TDWINDOW *area = TDsubwin(window, header.flmaxy, width, window->begin_row + header.flposy,
                              window->begin_column + header.flposx, nullptr);
    if (area == nullptr)
        return;
    // Only the lines of the old and the new current row are marked as changed, over the full
    // width, so the refresh needn't repaint the other rows. A first move has no old row and leaves
    // -1, which is skipped.
    for (int32_t row : {old_row, current}) {
        if (row < 0)
            continue;
        for (int32_t line = 0; line < table->tfrowlines; ++line) {
            const int32_t at = row_line(table, row) + line;
            if (at >= 0 && at < area->lines) {
                area->first_changed[at] = 0;
                area->last_changed[at] = area->columns - 1;
            }
        }
    }
    const FLDTYPEINFO &type = column_of(table, table->tfcurcol < 0 || table->tfcurcol >= table->tfcols
                                                   ? 0
                                                   : table->tfcurcol)->fltype;
    // The cursor is placed on the current row's data before the refresh, using column 0 when
    // tfcurcol is out of range.
    TDmove(area, row_line(table, current), type.fldatax);
    TDrefresh(area);
    TDdelwin(area);
}

void FTrcrtrk(FRAME *form, int32_t fieldno)
{
    TABLEFLD *table = highlighted_table(form, fieldno);
    if (table == nullptr || has(table->tfhdr.fldflags, FD_TBL_INVISIBLE))
        return;
    bool changed = false;
    for (int32_t row = 0; row < table->tfrows; ++row) {
        if (!row_highlighted(table, row))
            continue;
        set_row_highlight(table, row, false);
        show_row(form, fieldno, table, row, 0);
        changed = true;
    }
    // Without a highlighted row nothing was redisplayed, so the full repaint is spared.
    if (!changed)
        return;
    TDWINDOW *window = ZRFTwffWindowForForm(form, 0);
    if (window == nullptr)
        return;
    // The parent window is repainted where there is one, otherwise the form's own window.
    if (window->parent != nullptr)
        window = window->parent;
    TDtouchwin(window);
    TDrefresh(window);
}

}  // extern "C"
