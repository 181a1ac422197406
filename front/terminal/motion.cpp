// Cursor motion: the terminal's cursor goes from where it is (outline,
// outcol) to where it is wanted (destline, destcol) by the cheaper of the
// absolute cm string and local motion (home or the last line, line feeds,
// moves left, up and right). Local motion is first costed in bytes against
// the length of the cm string, without output (plodflg, plodcnt). During a
// refresh a move to the right re-sends the characters the terminal shows
// there.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "terminal/cells.h"
#include "terminal/driver.h"

namespace {

// True while costing has overspent its budget.
bool overspent() { return plodflg != 0 && plodcnt < 0; }

void line_feed() { TDplodput(ZRXL != 0 ? ZRXL : '\n'); }

// The cell the terminal shows at terminal position row, column during a
// refresh: the screen image's (it is updated as each cell is sent, so it
// holds what the terminal shows also where the window being sent differs,
// under a window drawn over it); a blank off the screen image.
void due_cell(int32_t row, int32_t column, char *character, unsigned char *attribute)
{
    *character = ' ';
    *attribute = 0;
    if (td::inside(ZRcurscr, row, column)) {
        *character = ZRcurscr->text[row][column];
        *attribute = ZRcurscr->attributes[row][column];
    }
}

// The screen image's attribute cell after `cell` in the same row, or null
// when `cell` is the row's last or no cell of the screen image.
const unsigned char *cell_after(const unsigned char *cell)
{
    if (cell == nullptr || ZRcurscr == nullptr)
        return nullptr;
    const std::less<const unsigned char *> before;
    for (int32_t row = 0; row < ZRcurscr->lines; ++row) {
        const unsigned char *start = ZRcurscr->attributes[row];
        const unsigned char *end = start + ZRcurscr->columns;
        if (!before(cell, start) && before(cell, end))
            return before(cell + 1, end) ? cell + 1 : nullptr;
    }
    return nullptr;
}

// One step right: the character due there during a refresh, else nd or a
// blank.
void step_right()
{
    if (ZR_win == nullptr) {
        if (td::has(ZRND))
            TDtputs(ZRND, 0, TDplodput);
        else
            TDplodput(' ');
        return;
    }
    if (plodflg != 0) {
        // Where the terminal keeps attributes per cell, re-sent characters
        // would carry the wrong ones: never the cheaper way.
        plodcnt = XS != 0 ? -1 : plodcnt - 1;
        return;
    }
    char character;
    unsigned char attribute;
    due_cell(outline, outcol, &character, &attribute);
    TDdaout(attribute & TD_ATTR_LINE_DRAWING, attribute & TD_ATTR_VIDEO, attribute & TD_ATTR_COLOR);
    TDplodput(static_cast<unsigned char>(character));
}

// Home, or the start of the last line, when that leaves less to do.
void take_shortcut()
{
    if (!td::has(ZRHO))
        return;
    const int32_t vertical = std::abs(outline - destline);
    int32_t here;
    int32_t after_home;
    if (destcol >= outcol) {
        here = destcol - outcol;
        after_home = destcol;
    } else if (outcol - destcol <= destcol && (ZRBS != 0 || td::has(ZRBC))) {
        here = after_home = outcol - destcol;
    } else {
        here = destcol + 1;
        after_home = destcol;
    }
    if (destline + after_home < here + vertical) {
        TDtputs(ZRHO, 0, TDplodput);
        outline = outcol = 0;
    } else if (td::has(ZRLL) && (ZRLINES - destline) + after_home + 1 < here + vertical) {
        TDtputs(ZRLL, 0, TDplodput);
        outline = ZRLINES - 1;
        outcol = 0;
    }
}

// Local motion; counting when `counting`, with plodcnt as the budget.
int32_t plod(int32_t budget, bool counting)
{
    plodflg = counting ? 1 : 0;
    plodcnt = budget;
    const int32_t from_line = outline;
    const int32_t from_column = outcol;
    take_shortcut();
    while (!overspent() && outline < destline) {
        line_feed();
        ++outline;
        if (ZRNONL == 0 || ZR_pfast == 0)
            outcol = 0;
    }
    while (!overspent() && outcol > destcol) {
        if (td::has(ZRBC))
            TDtputs(ZRBC, 0, TDplodput);
        else
            TDplodput('\b');
        --outcol;
    }
    while (!overspent() && outline > destline) {
        TDtputs(ZRUP, 0, TDplodput);
        --outline;
    }
    while (!overspent() && outcol < destcol) {
        step_right();
        ++outcol;
    }
    const int32_t left = plodcnt;
    if (counting) {
        outline = from_line;
        outcol = from_column;
    }
    plodflg = 0;
    return counting ? left : 0;
}

// The columns past the last one that a cursor was left at, as lines.
void settle_wrapped_cursor()
{
    if (ZRCOLS <= 0)
        return;
    if (destcol > ZRCOLS) {
        destline += destcol / ZRCOLS;
        destcol %= ZRCOLS;
    }
    if (outcol > ZRCOLS && outline < ZRLINES - 2) {
        const int32_t lines = (outcol + 1) / ZRCOLS;
        outline += lines;
        outcol %= ZRCOLS;
        if (ZRAM == 0) {
            // The cursor stayed at the margin: really move it.
            for (int32_t i = 0; i < lines; ++i) {
                line_feed();
                if (ZR_pfast != 0)
                    TDplodput('\r');
            }
            outcol = 0;
        }
        if (outline > ZRLINES - 1) {
            destline -= outline - (ZRLINES - 1);
            outline = ZRLINES - 1;
        }
    }
}

}  // namespace

extern "C" {

void TDfgoto(void)
{
    settle_wrapped_cursor();
    const int32_t last = ZRLINES - 1;
    if (destline > last) {
        int32_t surplus = destline - last;
        destline = last;
        if (outline < last) {
            const int32_t column = destcol;
            if (ZR_pfast == 0 && ZRCA == 0)
                destcol = 0;
            TDfgoto();
            destcol = column;
        }
        for (; surplus > 0; --surplus) {
            line_feed();
            if (ZR_pfast == 0)
                outcol = 0;
        }
    }
    if (destline < outline && ZRCA == 0 && !td::has(ZRUP))
        destline = outline;
    if (ZRCA == 0) {
        plod(0, false);
    } else {
        const char *absolute = TDtgoto(ZRCM, destcol, destline);
        const int32_t length = ZRTDgotolen != 0 ? ZRTDgotolen : static_cast<int32_t>(std::strlen(absolute));
        const auto send_absolute = [&] {
            td::send_counted(absolute, static_cast<std::size_t>(length), 0, TDplodput);
        };
        if (destline < outline && !td::has(ZRUP))
            send_absolute();
        else if (plod(length, true) > 0)
            plod(0, false);
        else
            send_absolute();
    }
    outline = destline;
    outcol = destcol;
}

int32_t TDplod(int32_t budget) { return plod(budget, budget != 0); }

void TDmvcur(int32_t from_row, int32_t from_column, int32_t to_row, int32_t to_column)
{
    outline = from_row;
    outcol = from_column;
    destline = to_row;
    destcol = to_column;
    TDfgoto();
}

void TDsmvcur(int32_t from_row, int32_t from_column, int32_t to_row, int32_t to_column)
{
    if (ZRMS == 0) {
        // On a terminal that keeps attributes per cell, the cell after the
        // last one written tells whether they end there by themselves.
        const unsigned char *next = XS != 0 ? cell_after(ZRTDptr_prev) : nullptr;
        const bool keeps = next != nullptr;
        if (ZRpda != 0 && (!keeps || (*next & TD_ATTR_VIDEO) != ZRpda)) {
            td::send(ZREA);
            ZRpda = 0;
            if (ZRXC != 0) {
                td::send(ZRYA);
                ZRpcolor = 0;
            }
        }
        if (ZRpcolor != 0) {
            td::send(ZRYA);
            ZRpcolor = 0;
        }
        if (ZRpfonts != 0 && (!keeps || (*next & TD_ATTR_LINE_DRAWING) != ZRpfonts)) {
            td::send(ZRLE);
            ZRpfonts = 0;
        }
    }
    TDmvcur(from_row, from_column, to_row, to_column);
}

void TDrstcur(int32_t from_row, int32_t from_column, int32_t to_row, int32_t to_column)
{
    td::OutputBatch batch;
    TDsmvcur(from_row, from_column, to_row, to_column);
}

}  // extern "C"
