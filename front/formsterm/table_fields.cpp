// Drawing table fields: a box with an optional title, a line of column
// titles over a separator, the cells of the displayed rows with lines
// between rows and columns, and tees and crosses where lines meet. Lines
// are relative to the table field's area: its top border is line 0, the
// first data row line tfstart and each further row tfrowlines lines on,
// one more when rows are separated by lines.
#include <array>

#include "fe_screen.h"
#include "fe_terminal.h"
#include "form_build.h"

namespace {

using formsterm::build_state;
using formsterm::kDisplayAttributes;

// Junction kinds of TDboxhdlr.
constexpr int32_t kTopTee = 0;
// The kinds name the side on which the line meets the box: FTdisptf puts left and right tees on
// the outer border, FTdispcol puts top and bottom tees and crosses along a column's separator.
constexpr int32_t kBottomTee = 1;
constexpr int32_t kLeftTee = 2;
constexpr int32_t kRightTee = 3;
constexpr int32_t kCross = 4;

// The line of the title separator when the table field has a title.
constexpr int32_t kTitleSeparatorLine = 2;

// Stored cell attribute bits and the display bits they stand for.
struct CellBit {
    int32_t stored;
    int32_t shown;
};
// The stored flags hold two sets of attributes, each with four display bits and seven colours,
// which makes the 22 entries. Both sets map to the same display bits, so reverse stored in either
// set shows as reverse.
constexpr std::array<CellBit, 22> kCellBits{{
    {FD_CELL_SET1_REVERSE, TD_DISP_REVERSE},
    {FD_CELL_SET1_BLINK, TD_DISP_BLINK},
    {FD_CELL_SET1_UNDERLINE, TD_DISP_UNDERLINE},
    {FD_CELL_SET1_INTENSITY, TD_DISP_BOLD},
    {FD_CELL_SET2_REVERSE, TD_DISP_REVERSE},
    {FD_CELL_SET2_BLINK, TD_DISP_BLINK},
    {FD_CELL_SET2_UNDERLINE, TD_DISP_UNDERLINE},
    {FD_CELL_SET2_INTENSITY, TD_DISP_BOLD},
    {FD_CELL_SET1_COLOUR(1), FD_FLD_COLOUR(1)},
    {FD_CELL_SET1_COLOUR(2), FD_FLD_COLOUR(2)},
    {FD_CELL_SET1_COLOUR(3), FD_FLD_COLOUR(3)},
    {FD_CELL_SET1_COLOUR(4), FD_FLD_COLOUR(4)},
    {FD_CELL_SET1_COLOUR(5), FD_FLD_COLOUR(5)},
    {FD_CELL_SET1_COLOUR(6), FD_FLD_COLOUR(6)},
    {FD_CELL_SET1_COLOUR(7), FD_FLD_COLOUR(7)},
    {FD_CELL_SET2_COLOUR(1), FD_FLD_COLOUR(1)},
    {FD_CELL_SET2_COLOUR(2), FD_FLD_COLOUR(2)},
    {FD_CELL_SET2_COLOUR(3), FD_FLD_COLOUR(3)},
    {FD_CELL_SET2_COLOUR(4), FD_FLD_COLOUR(4)},
    {FD_CELL_SET2_COLOUR(5), FD_FLD_COLOUR(5)},
    {FD_CELL_SET2_COLOUR(6), FD_FLD_COLOUR(6)},
    {FD_CELL_SET2_COLOUR(7), FD_FLD_COLOUR(7)},
}};

// True when at least one of `bits` is set, not only when all are; FTtblbld relies on this when it
// tests two flags in one call.
bool has(int32_t flags, int32_t bits) { return (flags & bits) != 0; }

bool has_title(const FLDHEAD *header) { return header->fltitle != nullptr && header->fltitle[0] != '\0'; }

// The lines that separate rows: after the first row, then one row and its
// separator further, while above `limit`.
template <class Visit>
void each_row_separator(const TABLEFLD *table, int32_t first, int32_t limit, Visit visit)
{
    const int32_t step = table->tfrowlines + 1;
    if (step < 2)
        return;
    for (int32_t line = first; line < limit; line += step)
        visit(line);
}

void write_title(TDWINDOW *window, int32_t line, int32_t column, char *title)
{
    // The checks on line and column come before the subwindow is made, so its width,
    // window->columns - column, is at least 1. Title positions outside the window are skipped
    // without a message.
    if (title != nullptr && title[0] != '\0' && line >= 0 && line < window->lines && column >= 0 &&
        column < window->columns) {
        // A title runs only to the end of its line.
        TDWINDOW *row = TDsubwin(window, 1, window->columns - column, window->begin_row + line,
                                 window->begin_column + column, nullptr);
        // The one-line window is made for this title alone and deleted here; if it can't be made,
        // the title is simply left out.
        if (row != nullptr) {
            TDmvstrwadd(row, 0, 0, title);
            TDdelwin(row);
        }
    }
}

}  // namespace

extern "C" {

// Bits are only added to *attributes, never cleared, so the caller must set it to 0 first if it
// wants the cell's attributes alone.
void ZRFTdcaDecodeCellAttr(int32_t cell_flags, int32_t *attributes)
{
    for (const CellBit &bit : kCellBits)
        if (has(cell_flags, bit.stored))
            *attributes |= bit.shown;
}

// Draws only the box, the table field's title and the tees on the two side borders. The lines
// between them are left to FTdispcol, which fills them in column by column, so a hidden column
// gets none.
void FTdisptf(TDWINDOW *window, TABLEFLD *table, FLDHEAD *header)
{
    const int32_t flags = header->fldflags;
    if (has(flags, FD_TBL_TOPLESS))
        TDboxtopless(window, '|', '-', '+');
    else
        TDbox(window, '|', '-', '+');
    const int32_t last_column = window->columns - 1;
    const int32_t bottom = window->lines - 1;
    auto pair = [&](int32_t line) {
        TDboxhdlr(window, line, 0, kLeftTee);
        TDboxhdlr(window, line, last_column, kRightTee);
    };
    if (has_title(header)) {
        write_title(window, header->fltity, header->fltitx, header->fltitle);
        pair(kTitleSeparatorLine);
    }
    if (!has(flags, FD_TBL_NO_TITLES))
        pair(table->tfstart - 1);
    if (!has(flags, FD_TBL_NO_ROW_LINES))
        each_row_separator(table, table->tfstart + table->tfrowlines, bottom - 1, pair);
    if (has(flags, FD_TBL_CROSSES))
        pair(bottom);
}

void FTdispcol(TDWINDOW *window, TABLEFLD *table, FLDHEAD *header, TFCOLUMN *column)
{
    const int32_t flags = header->fldflags;
    FLDHEAD *own = &column->flhdr;
    const int32_t top = own->flposy;
    const int32_t bottom = window->lines - 1;
    if (!has(flags, FD_TBL_NO_TITLES))
        write_title(window, top + own->fltity, own->fltitx, own->fltitle);
    // Horizontal lines cover just the column's own width and are drawn before the vertical
    // separator, whose crosses must come last or they would be overwritten.
    for (int32_t x = own->flposx; x < own->flposx + own->flmaxx; ++x) {
        if (has_title(header))
            TDtfdraw(window, top, x, '-');
        if (!has(flags, FD_TBL_NO_TITLES))
            TDtfdraw(window, table->tfstart - 1, x, '=');
        if (!has(flags, FD_TBL_NO_ROW_LINES))
            each_row_separator(table, table->tfstart + table->tfrowlines, bottom,
                               [&](int32_t line) { TDtfdraw(window, line, x, '-'); });
    }
    // The separator stands directly right of the column. For the last column it would fall on the
    // box's right border: in a table field 20 wide, a column at 10 with width 9 gives 19, which is
    // flmaxx - 1, and nothing is drawn.
    const int32_t separator = own->flposx + own->flmaxx;
    if (has(flags, FD_TBL_NO_SEPARATORS) || separator >= header->flmaxx - 1)
        return;
    if (has(flags, FD_TBL_TOPLESS))
        TDtfdraw(window, top, separator, '|');
    else
        TDboxhdlr(window, top, separator, kTopTee);
    for (int32_t line = top + 1; line < bottom; ++line)
        TDtfdraw(window, line, separator, '|');
    // With column titles the crosses start on the line under them. For top 0, tfstart 3 and
    // two-line rows they land on 2, 5 and 8: the title separator at tfstart - 1, then the row
    // separators at tfstart + 2 and three lines further.
    if (!has(flags, FD_TBL_NO_ROW_LINES)) {
        const int32_t first = has(flags, FD_TBL_TOPLESS)     ? table->tfrowlines
                              : has(flags, FD_TBL_NO_TITLES) ? table->tfrowlines + 1
                                                              : top + 2;
        for (int32_t line = first; line < bottom; line += table->tfrowlines + 1)
            TDboxhdlr(window, line, separator, kCross);
    } else if (!has(flags, FD_TBL_NO_TITLES)) {
        TDboxhdlr(window, top + 2 + (has(flags, FD_TBL_TOPLESS) ? 1 : 0), separator, kCross);
    }
    // The cross here goes with the side tees that FTdisptf puts on the bottom line under the same
    // flag.
    TDboxhdlr(window, bottom, separator, has(flags, FD_TBL_CROSSES) ? kCross : kBottomTee);
}

// Returns 0 only after reporting a window that could not be made; a table field that isn't to be
// shown counts as success. With layout_only set, even a hidden table field is laid out, but no
// values are drawn.
int32_t FTtblbld(FRAME *form, TABLEFLD *table, int32_t is_new, TDWINDOW *window, int32_t layout_only)
{
    FLDHEAD *header = &table->tfhdr;
    const int32_t flags = header->fldflags;
    if (has(flags, FD_TBL_INVISIBLE | FD_TBL_NO_VISIBLE_COLUMN) && layout_only == 0)
        return 1;
    const formsterm::BuildState &state = build_state();
    // FTutilwin has to stay on the table field until the last column is done, because FTdispcol
    // draws into it after each column's cells. The cells therefore use FTcurwin.
    FTutilwin = TDsubwin(window, header->flmaxy, header->flmaxx, window->begin_row + header->flposy,
                         window->begin_column + header->flposx, FTutilwin);
    if (FTutilwin == nullptr) {
        formsterm::report_window(E_FT0006_TABLE_WINDOW, form, header->fldname);
        return 0;
    }
    // When samefrm is set, the box, the column lines and the column attributes are not drawn
    // again; the cells are still gone through.
    if (samefrm == 0) {
        // More than two lines and columns are needed so that the inside of the box is at least 1
        // by 1.
        if (state.box_drawn && header->flmaxy > 2 && header->flmaxx > 2) {
            FTcurwin = TDsubwin(FTutilwin, header->flmaxy - 2, header->flmaxx - 2,
                                FTutilwin->begin_row + 1, FTutilwin->begin_column + 1, FTcurwin);
            if (FTcurwin != nullptr)
                TDerase(FTcurwin);
        }
        FTdisptf(FTutilwin, table, header);
        window->flags |= TD_WIN_BOX_MARKS;
    }
    if (state.map_active) {
        ZRFTrfoRegFormObj(form, FT_LOC_SCROLL_DOWN, header->flposy + table->tfstart - 1,
                          header->flposx, 1, header->flmaxx, header->flseq, 0, 0);
        ZRFTrfoRegFormObj(form, FT_LOC_SCROLL_UP, header->flposy + header->flmaxy - 1,
                          header->flposx, 1, header->flmaxx, header->flseq, 0, 0);
    }
    const bool current_field = form->frcurfld == header->flseq;
    for (int32_t c = 0; c < table->tfcols; ++c) {
        TFCOLUMN *column = table->tfflds[c];
        FLDHEAD *own = &column->flhdr;
        if (has(own->fldflags, FD_FLD_INVISIBLE))
            continue;
        const int32_t lines = formsterm::data_lines(&column->fltype);
        const int32_t columns = column->fltype.fldataln;
        const int32_t column_attributes = own->fldflags & kDisplayAttributes;
        for (int32_t row = 0; row < table->tfrows; ++row) {
            // Cells are stored row by row and the column's flseq is the offset within the row: row
            // 2 of a three-column table field with flseq 1 is entry 7. The row-moving code indexes
            // by column position, so flseq has to equal that position.
            const int32_t at = row * table->tfcols + own->flseq;
            FLDVALUE *value = &table->tfvalues[at];
            int32_t &cell_flags = table->tfflags[at];
            const int32_t line = header->flposy + value->fldatay;
            const int32_t data_column = header->flposx + column->fltype.fldatax;
            ZRTDfield(data_column, line, columns, lines, own->flseq, own->fldflags, own->fld2flags,
                      own->flintrp);
            // The whole cell area is registered, tfrowlines by the column's full width, not just
            // the part that holds data.
            if (state.map_active)
                ZRFTrfoRegFormObj(form, FT_LOC_CELL, line, header->flposx + own->flposx,
                                  table->tfrowlines, own->flmaxx, header->flseq, row, own->flseq);
            FTcurwin = TDsubwin(window, lines, columns, window->begin_row + line,
                                window->begin_column + data_column, FTcurwin);
            if (FTcurwin == nullptr) {
                formsterm::report_window(E_FT0007_CELL_WINDOW, form, header->fldname);
                return 0;
            }
            if (samefrm == 0)
                TDsetattr(FTcurwin, column_attributes);
            // A form that is not new may carry highlights from an earlier current row. Those are
            // cleared and the column's attributes put back before the present current row is
            // marked.
            if (is_new == 0) {
                const bool current_row = current_field && row == table->tfcurrow;
                if (has(cell_flags, FD_CELL_HIGHLIGHT)) {
                    if (current_row) {
                        TDsetattr(FTcurwin, TD_DISP_REVERSE);
                    } else {
                        cell_flags &= ~FD_CELL_HIGHLIGHT;
                        TDputattr(FTcurwin, column_attributes);
                    }
                }
                if (has(flags, FD_TBL_HIGHLIGHT) && current_row) {
                    cell_flags |= FD_CELL_HIGHLIGHT;
                    TDsetattr(FTcurwin, TD_DISP_REVERSE);
                }
            }
            // Only the two attribute sets are decoded, after the highlight has been settled, so a
            // cell's own attributes are set last.
            int32_t attributes = 0;
            ZRFTdcaDecodeCellAttr(cell_flags & (FD_CELL_SET1 | FD_CELL_SET2), &attributes);
            if (attributes != 0)
                TDsetattr(FTcurwin, attributes);
            if (!has(own->fldflags, FD_FLD_NO_ECHO) && layout_only == 0)
                formsterm::draw_value(FTcurwin, own, value, lines, columns);
            formsterm::mark_in_window(FTcurwin, window);
        }
        if (samefrm == 0)
            FTdispcol(FTutilwin, table, header, column);
    }
    return 1;
}

}  // extern "C"
