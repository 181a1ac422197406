// Walking fields, rows and cells. Field-level traversals call their routine
// with the frame, the field's index and list mode, and a cell's column and
// row; structure-level traversals call it with the header, type part and
// value part of each field or cell (a cell's header and type part are its
// column's). Which rows of a table field a walk visits is its row kind:
// every display row, the used rows, or row 0 only.
//
// The traversal frame, the list mode and the mark of a table traversal in
// progress are single process-wide words; the walks are not re-entrant
// across frames.
#include "fe_forms.h"
#include "forms/field_parts.h"

namespace {

FRAME *traversal_frame = nullptr;
int32_t list_mode = 1;

// The frame and index found for the table field of the table traversal in
// progress, for the row walks it makes.
struct TableMark {
    TABLEFLD *table = nullptr;
    FRAME *frame = nullptr;
    int32_t index = -1;
};
TableMark mark;

// The rows of a row kind that lie in the table: first to last, empty when
// last < first.
struct RowRun {
    int32_t first;
    int32_t last;
};

RowRun rows_of(const TABLEFLD *table, int32_t kind)
{
    int32_t last = 0;
    if (kind == FD_ROWS_ALL)
        last = table->tfrows - 1;
    else if (kind == FD_ROWS_USED)
        last = table->tflastrow;
    if (last > table->tfrows - 1)
        last = table->tfrows - 1;
    return {0, last};
}

// Keeps a table field's current row and column, for putting them back.
struct Cursor {
    explicit Cursor(const TABLEFLD *table) : row(table->tfcurrow), column(table->tfcurcol) {}
    void put_back(TABLEFLD *table) const
    {
        table->tfcurrow = row;
        table->tfcurcol = column;
    }
    int32_t row;
    int32_t column;
};

// The column number a cell walk names: the given column's, or the current
// one; -1 when it lies outside the table.
int32_t column_number(const TABLEFLD *table, const TFCOLUMN *column)
{
    const int32_t number = column != nullptr ? column->flhdr.flseq : table->tfcurcol;
    return number >= 0 && number < table->tfcols ? number : -1;
}

// The structure-level walk of one row, over every cell or only the cells
// waiting for conversion.
int32_t walk_row_parts(TABLEFLD *table, int32_t row, FD_PARTS_CALLBACK callback,
                       bool waiting_only)
{
    if (table == nullptr)
        return 0;
    const int32_t saved = table->tfcurcol;
    for (int32_t c = 0; c < table->tfcols; ++c) {
        TFCOLUMN *column = fd::column_at(table, c);
        if (column == nullptr)
            return 0;
        if (waiting_only) {
            const int32_t *flags = fd::cell_flags(table, row, c);
            if (flags == nullptr || (*flags & FD_WAITING) == 0)
                continue;
        }
        table->tfcurcol = c;
        if (callback(&column->flhdr, &column->fltype, fd::cell_value(table, row, c)) == 0)
            return 0;
    }
    table->tfcurcol = saved;
    return 1;
}

}  // namespace

extern "C" {

FRAME *FDFTsetiofrm(FRAME *frame)
{
    FRAME *previous = traversal_frame;
    traversal_frame = frame;
    return previous;
}

FRAME *FDFTgetiofrm(void) { return traversal_frame; }

int32_t FDFTsmode(int32_t mode)
{
    const int32_t previous = list_mode;
    list_mode = mode;
    return previous;
}

int32_t FDsetparse(int32_t value)
{
    const int32_t previous = vl_syntax;
    vl_syntax = value;
    return previous;
}

int32_t FDfldtrv(int32_t index, FD_FIELD_CALLBACK callback, int32_t rows)
{
    FRAME *frame = traversal_frame;
    const int32_t mode = list_mode;
    FIELD *entry = FDfldofmd(frame, index, mode);
    if (entry == nullptr || entry->fld_var.flregfld == nullptr)
        return 0;
    if (entry->fltag != FD_TABLE)
        return callback(frame, index, mode, 0, 0, 0);
    TABLEFLD *table = entry->fld_var.fltblfld;
    const Cursor cursor(table);
    const RowRun run = rows_of(table, rows);
    for (int32_t r = run.first; r <= run.last; ++r)
        for (int32_t c = 0; c < table->tfcols; ++c)
            if (callback(frame, index, mode, 1, c, r) == 0)
                return 0;
    cursor.put_back(table);
    return 1;
}

int32_t FDtbltrv(TABLEFLD *table, FD_FIELD_CALLBACK callback, int32_t rows)
{
    FRAME *frame = nullptr;
    int32_t index = -1;
    FDftbl(table, &frame, &index);
    if (frame == nullptr)
        fd::system_error(E_FQ0022_TABLE_UNKNOWN, table);
    mark = {table, frame, index};
    const int32_t saved = table->tfcurrow;
    const RowRun run = rows_of(table, rows);
    for (int32_t r = run.first; r <= run.last; ++r) {
        // An empty last row is not checked: the cells typed into and
        // emptied again get their empty values.
        if (r == run.last && callback == FDnodata && FDemptyrow(table, r)) {
            ZRFDlrtLastRowTrv(table, r, FDdat);
            continue;
        }
        table->tfcurrow = r;
        if (FDrowtrv(table, r, callback) == 0) {
            mark = {};
            return 0;
        }
    }
    table->tfcurrow = saved;
    mark = {};
    return 1;
}

int32_t FDrowtrv(TABLEFLD *table, int32_t row, FD_FIELD_CALLBACK callback)
{
    FRAME *frame = mark.frame;
    int32_t index = mark.index;
    if (mark.table != table || table == nullptr) {
        FDftbl(table, &frame, &index);
        if (frame == nullptr)
            fd::system_error(E_FQ0023_ROW_TABLE_UNKNOWN, table);
    }
    const int32_t saved = table->tfcurcol;
    for (int32_t c = 0; c < table->tfcols; ++c) {
        table->tfcurcol = c;
        if (callback(frame, index, 1, 1, c, row) == 0)
            return 0;
    }
    table->tfcurcol = saved;
    return 1;
}

int32_t FDcoltrv(TABLEFLD *table, int32_t row, TFCOLUMN *column, FD_FIELD_CALLBACK callback)
{
    const int32_t number = table == nullptr ? -1 : column_number(table, column);
    if (number < 0)
        return 0;
    FRAME *frame = nullptr;
    int32_t index = -1;
    fd::frame_of_table(table, &frame, &index);
    return callback(frame, index, 1, 1, number, row);
}

int32_t FDsfldtrv(FIELD *entry, FD_PARTS_CALLBACK callback, int32_t rows)
{
    if (entry == nullptr)
        return 0;
    return entry->fltag == FD_TABLE ? FDstbltrv(entry->fld_var.fltblfld, callback, rows)
                                    : FDsregtrv(entry->fld_var.flregfld, callback);
}

int32_t FDsregtrv(SIMPLEFLD *field, FD_PARTS_CALLBACK callback)
{
    return field == nullptr ? 0 : callback(&field->flhdr, &field->fltype, &field->flval);
}

int32_t FDstbltrv(TABLEFLD *table, FD_PARTS_CALLBACK callback, int32_t rows)
{
    if (table == nullptr)
        return 0;
    const int32_t saved = table->tfcurrow;
    const RowRun run = rows_of(table, rows);
    for (int32_t r = run.first; r <= run.last; ++r) {
        table->tfcurrow = r;
        if (FDsrowtrv(table, r, callback) == 0)
            return 0;
    }
    table->tfcurrow = saved;
    return 1;
}

int32_t FDsrowtrv(TABLEFLD *table, int32_t row, FD_PARTS_CALLBACK callback)
{
    return walk_row_parts(table, row, callback, false);
}

int32_t FDscoltrv(TABLEFLD *table, int32_t row, TFCOLUMN *column, FD_PARTS_CALLBACK callback)
{
    const int32_t number = table == nullptr ? -1 : column_number(table, column);
    TFCOLUMN *cell_column = fd::column_at(table, number);
    if (cell_column == nullptr)
        return 0;
    return callback(&cell_column->flhdr, &cell_column->fltype, fd::cell_value(table, row, number));
}

int32_t ZRFDlrtLastRowTrv(TABLEFLD *table, int32_t row, FD_PARTS_CALLBACK callback)
{
    return walk_row_parts(table, row, callback, true);
}

}  // extern "C"
