// The forms editor's drawing over a form's screen image: texts across and
// down, blanks, boxes, the flashing marker, highlighted corners, cleared
// areas and table fields; and the editor's own key bindings and dump
// stream.
#include <initializer_list>
#include <string>

#include <portlayer/pcproc.h>

#include "fe_errors.h"
#include "fe_fieldedit.h"
#include "fe_formsterm.h"
#include "fe_keys.h"
#include "fe_terminal.h"
#include "fe_screen.h"
#include "fe_window.h"

namespace {

// Draws the forms editor's output into the TDWINDOW that a frame carries in frscr. Strings, blanks
// and cleared areas go cell by cell through put_cell, which clips to the window and records the
// changed span of the row; boxes, the flashing marker and table fields are left to the TD and FT
// routines. Changing the image does not by itself call for output: VTxydraw, VThilite and
// VTflashplus (when turning on) call TDrefresh, and after the other drawing routines the caller
// does so.
TDWINDOW *screen_of(FRAME *frame) { return static_cast<TDWINDOW *>(frame->frscr); }

constexpr int32_t kHiliteMillis = 1000;

// A terminal capability counts as missing both when its pointer is null and when its string is
// empty.
bool present(const char *capability) { return capability != nullptr && capability[0] != '\0'; }

bool inside(const TDWINDOW *window, int32_t row, int32_t column)
{
    return row >= 0 && row < window->lines && column >= 0 && column < window->columns;
}

// One cell written with an attribute byte and cell flag 0.
void put_cell(TDWINDOW *window, int32_t row, int32_t column, char character, unsigned char attribute)
{
    // Cells outside the window are dropped silently, so callers may pass texts and areas that run
    // over an edge.
    if (!inside(window, row, column))
        return;
    window->text[row][column] = character;
    window->attributes[row][column] = attribute;
    window->cell_flags[row][column] = 0;
    // A negative first_changed means the row has no change yet. Otherwise the span only grows:
    // with 5 to 9 recorded, a write at column 3 makes it 3 to 9.
    if (window->first_changed[row] < 0 || window->first_changed[row] > column)
        window->first_changed[row] = column;
    if (window->last_changed[row] < column)
        window->last_changed[row] = column;
}

unsigned char display_attribute() { return static_cast<unsigned char>(dispattr | colorattr); }

}  // namespace

extern "C" {

// Reverse is flipped but blink is forced on, so plain text turns reverse and reversed text turns
// plain, both blinking. Applying it twice does not undo it, because blink stays.
int32_t VTdistinguish(int32_t attributes) { return (attributes ^ TD_DISP_REVERSE) | TD_DISP_BLINK; }

void VTxydraw(FRAME *frame, int32_t row, int32_t column)
{
    TDWINDOW *window = screen_of(frame);
    // Row -1 leaves the window's cursor where it is, and the column is then ignored.
    if (row != -1)
        TDmove(window, row, column);
    TDtouchwin(window);
    TDrefresh(window);
}

// Writes across and leaves the cursor just after the text: four characters from column 10 fill 10
// to 13 and the cursor goes to 14. An empty text only moves the cursor.
void VTputstring(FRAME *frame, int32_t row, int32_t column, const char *text, int32_t attributes,
                 int32_t special)
{
    std::string shown = text;
    // Without ZRLD a special text is marked in its characters instead of its attributes: "Name"
    // shows as "$am$", and a single character as "$".
    if (special != 0 && !present(ZRLD)) {
        if (shown.size() == 1)
            shown = "$";
        else if (!shown.empty())
            shown.front() = shown.back() = '$';
    } else if (special != 0) {
        attributes = VTdistinguish(attributes);
    }
    TDsetdispattr(attributes);
    TDWINDOW *window = screen_of(frame);
    for (std::size_t k = 0; k < shown.size(); ++k)
        put_cell(window, row, column + static_cast<int32_t>(k), shown[k], display_attribute());
    TDmove(window, row, column + static_cast<int32_t>(shown.size()));
    // The display attribute is shared state that put_cell's callers read through
    // display_attribute, so it is cleared again once the text is written.
    TDclrdispattr();
}

// Unlike VTputstring, this leaves the window's cursor alone.
void VTputvstr(FRAME *frame, int32_t row, int32_t column, const char *text, int32_t attributes)
{
    TDsetdispattr(attributes);
    TDWINDOW *window = screen_of(frame);
    for (int32_t k = 0; text[k] != '\0'; ++k)
        put_cell(window, row + k, column, text[k], display_attribute());
    TDclrdispattr();
}

// Blanks the cells in place with attribute 0; text to the right does not move up. A count of zero
// or less does nothing.
void VTdelstring(FRAME *frame, int32_t row, int32_t column, int32_t count)
{
    for (int32_t k = 0; k < count; ++k)
        put_cell(screen_of(frame), row, column + k, ' ', 0);
}

void VTdelvstr(FRAME *frame, int32_t row, int32_t column, int32_t count)
{
    for (int32_t k = 0; k < count; ++k)
        put_cell(screen_of(frame), row + k, column, ' ', 0);
}

void VTdispbox(FRAME *frame, int32_t row, int32_t column, int32_t rows, int32_t columns,
               int32_t attributes, int32_t special, int32_t cut, int32_t)
{
    const int32_t line = FTattrxlate(attributes);
    int32_t ends = line;
    char corner = '+';
    // A special box needs both ZRRV and ZRBL to be set apart by attributes; if either is missing,
    // its corners become '$' and `ends` stays equal to `line`.
    if (special != 0) {
        if (present(ZRRV) && present(ZRBL))
            ends = FTattrxlate(VTdistinguish(attributes));
        else
            corner = '$';
    }
    TDsbox(screen_of(frame), row, rows, column, columns, '|', '-', corner, line, ends, cut);
}

void VThilite(FRAME *frame, int32_t top, int32_t left, int32_t bottom, int32_t right)
{
    TDWINDOW *window = screen_of(frame);
    struct Corner {
        int32_t row, column;
        char saved;
    } corners[] = {{top, left, 0}, {top, right, 0}, {bottom, left, 0}, {bottom, right, 0}};
    FTbell();
    for (Corner &corner : corners)
        if (inside(window, corner.row, corner.column)) {
            corner.saved = window->text[corner.row][corner.column];
            put_cell(window, corner.row, corner.column, '$', window->attributes[corner.row][corner.column]);
        }
    // The cursor is placed at the editor's own position before the refresh, so it does not rest on
    // a marked corner during the pause.
    TDmove(window, VTgloby, VTglobx);
    TDrefresh(window);
    PCsleep(kHiliteMillis);
    // No refresh follows the loop below; what it writes waits in the image for a later one.
    FTbell();
    for (const Corner &corner : corners)
        if (inside(window, corner.row, corner.column))
            put_cell(window, corner.row, corner.column, corner.saved,
                     window->attributes[corner.row][corner.column]);
}

void VTflashplus(FRAME *frame, int32_t row, int32_t column, int32_t on)
{
    TDWINDOW *window = screen_of(frame);
    TDflashplus(window, row, column, on);
    // Turning the marker off changes the window only; the caller's next refresh has to show it.
    if (on != 0) {
        TDmove(window, row, column);
        TDrefresh(window);
    }
}

void VTClearArea(FRAME *frame, int32_t row, int32_t column, int32_t rows, int32_t columns)
{
    for (int32_t r = row; r < row + rows; ++r)
        for (int32_t c = column; c < column + columns; ++c)
            put_cell(screen_of(frame), r, c, ' ', 0);
}

void VTdisptf(FRAME *frame, TABLEFLD *table, int32_t corners)
{
    FLDHEAD *header = &table->tfhdr;
    // This bit stays set in the table's header after the call.
    header->fldflags |= 0x1;
    TDWINDOW *screen = screen_of(frame);
    TDWINDOW *window = TDsubwin(screen, header->flmaxy, header->flmaxx, header->flposy, header->flposx,
                                nullptr);
    if (window == nullptr)
        ZRUGbmaBadMemoryAllocation("VTdisptf");
    // Only the inside is cleared, one cell in from each edge: a table at row 3 with flmaxy 10
    // covers rows 3 to 12, and rows 4 to 11 are blanked.
    VTClearArea(frame, header->flposy + 1, header->flposx + 1, header->flmaxy - 2, header->flmaxx - 2);
    FTdisptf(window, table, header);
    // Either bit of 0x808000 in the field flags suppresses the corner highlighting, even when the
    // caller asks for it.
    if (corners != 0 && (header->fldflags & 0x808000) == 0)
        TDcorners(window, FTattrxlate(VTdistinguish(0)));
    for (int32_t c = 0; c < table->tfcols; ++c)
        FTdispcol(window, table, header, table->tfflds[c]);
    TDdelwin(window);
    screen->flags |= TD_WIN_BOX_MARKS;
}

void VTerase(FRAME *frame) { TDerase(screen_of(frame)); }

void VTaddcomm(int32_t character, int32_t code, int32_t mode)
{
    // Characters outside the binding tables are ignored, which keeps both writes below within
    // bounds.
    if (character < 0 || character >= FK_CHARACTERS)
        return;
    froperation[character] = static_cast<int16_t>(code);
    fropflg[character] = static_cast<unsigned char>(mode);
}

void VTdumpset(FILE *stream) { FTdmpsp(stream); }

}  // extern "C"
