// The forms editor's input: the cursor loop over a form's screen image and
// the in-place entry of a string on one of its rows, with the locator
// decoders of both.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <portlayer/er.h>

#include "fe_errors.h"
#include "fe_fieldedit.h"
#include "fe_formsterm.h"
#include "fe_keys.h"
#include "fe_screen.h"
#include "fe_terminal.h"
#include "fe_window.h"
#include "formsterm/message_line.h"

namespace {

// Runs two key loops on a form's screen window. VTcursor keeps the editor cursor in VTgloby and
// VTglobx and stores its limits in file-level variables, which the vfcu routines and its locator
// decoder read, so those depend on VTcursor having set them. VTgetstring edits a string in a
// subwindow over one row, after saving the cells beneath, and afterwards restores those the text
// does not take. Both loops hand FKmapkey a decoder that turns a click into an event code by
// testing it against screen rectangles, then act on the mapped command and refresh.
constexpr int32_t kEndReturn = -40;      // a plain Return, with the return-ends flag
constexpr int32_t kEndTab = -29;         // Tab, with the return-ends flag
constexpr int32_t kPicked = -53;
constexpr int32_t kRedraw = -31;
// Equal to kEndReturn, so VTcursor returns -40 both for the menu key and for a Return that ends
// the loop.
constexpr int32_t kMenuKey = -40;
constexpr int32_t kPrintScreen = -45;
constexpr int32_t kReadOnlyLoop = 4;     // mode bit of commands the cursor loop takes
constexpr int32_t kFieldEditor = 2;      // mode bit of commands string entry takes
constexpr int32_t kMostEntry = 150;
constexpr int32_t kLeastEntryWidth = 15;
constexpr int32_t kModeWidth = 14;

// The cursor loop's limits and flags.
TDWINDOW *edit_window = nullptr;
int32_t last_row = 0;
int32_t last_column = 0;
int32_t row0_reserved = 0;
int32_t menu_click = 0;

// String entry: insert (1) or overstrike (0), kept between calls; the mode
// window and the rest of the message line for locator clicks.
int32_t insert_mode = 0;
TD_LOCATOR_RECT mode_rectangle{};
TD_LOCATOR_RECT done_rectangle{};

TDWINDOW *screen_of(FRAME *frame) { return static_cast<TDWINDOW *>(frame->frscr); }

void to_row1_if_reserved()
{
    // A cursor that reaches reserved row 0, by vfcuUp or by a click, is pushed down to row 1.
    if (row0_reserved != 0 && VTgloby == 0) {
        TDrefresh(edit_window);
        VTgloby = 1;
    }
}

// A position of the locator trace.
void trace_position(const char *what, int32_t row, int32_t column)
{
    char line[64];
    std::snprintf(line, sizeof line, "VTwin's %s coords (%d,%d)", what, static_cast<int>(row),
                  static_cast<int>(column));
    ZRTDptiPrtTraceInfo(line);
}

// Prints the edit area of the window: the rows and columns up to the
// loop's limits, the bottom line kept.
void print_edit_area()
{
    const formsterm::SavedMessageLine bottom = formsterm::save_message_line();
    const int32_t lines = edit_window->lines;
    const int32_t columns = edit_window->columns;
    // The window is shrunk to the edit area only while it is printed: with last_row 19, at most 20
    // lines. Its real size must be put back before anything else uses it.
    edit_window->lines = std::min(lines, last_row + 1);
    edit_window->columns = std::min(columns, last_column + 1);
    FTprvfwin(edit_window);
    FTprnscr(nullptr);
    edit_window->lines = lines;
    edit_window->columns = columns;
    formsterm::restore_message_line(bottom);
}

// The editor cursor where a view scroll left the window's cursor.
void take_window_cursor()
{
    VTgloby = edit_window->cursor_row;
    VTglobx = edit_window->cursor_column;
}

}  // namespace

extern "C" {

void VTgetScrCurs(int32_t column, int32_t *row, int32_t *screen_column)
{
    // The limit is applied to VTglobx itself, not just to the result, so a cursor that vfcuRight
    // left one past the last column is pulled back.
    VTglobx = std::min(VTglobx, column);
    *row = ZRcurscr->begin_row + VTgloby;
    *screen_column = ZRcurscr->begin_column + VTglobx;
}

void vfcuUp(void)
{
    if (VTgloby > 0)
        --VTgloby;
    to_row1_if_reserved();
}

void vfcuDown(void)
{
    if (VTgloby < last_row)
        ++VTgloby;
}

void vfcuLeft(void)
{
    if (VTglobx != edit_window->begin_column && VTglobx > 0)
        --VTglobx;
}

void vfcuRight(int32_t last, int32_t extend)
{
    // With extend the cursor may stand one column past last and goes no further: for last 79 it
    // steps 78, 79, 80 and then stays at 80.
    if (VTglobx < last)
        ++VTglobx;
    else if (extend != 0)
        VTglobx = last + 1;
}

void ZRVTcgCursorGoto(FRS_EVCB *event)
{
    // Turns screen coordinates into window ones by taking off both the origin and the beginning of
    // ZRcurscr. With origin 0 and begin_row 2, screen row 12 becomes window row 10.
    VTgloby = event->row - ZRcurscr->origin_row - ZRcurscr->begin_row;
    VTglobx = event->column - ZRcurscr->origin_column - ZRcurscr->begin_column;
    to_row1_if_reserved();
    trace_position("window", VTgloby, VTglobx);
}

void ZRVTfldFrmLocDecode(KEYSTROKE *key, FRS_EVCB *event)
{
    const int32_t row = key->first_word;
    const int32_t column = key->second_word;
    const int32_t menu_row = mu_where != 0 ? 0 : ZRLINES - 1;
    // The menu line, row 0 or the bottom one by mu_where, is settled before the form area. With
    // menu_click set, a click there ends VTcursor as the menu key would; otherwise the menu's own
    // decoder fills the event.
    if (row == menu_row) {
        if (menu_click != 0)
            event->event = kMenuKey;
        else
            ZRFTmldMenuLocDecode(key, event);
        return;
    }
    const TD_LOCATOR_RECT area{ZRcurscr->origin_row, ZRcurscr->origin_column,
                               ZRcurscr->begin_row + last_row + ZRcurscr->origin_row,
                               ZRcurscr->begin_column + last_column + ZRcurscr->origin_column};
    // The click's row is counted from the first line used, both for this test and in the event, so
    // ZRVTcgCursorGoto receives the row that was tested.
    if (ZRTDlioLocInObj(&area, row - ZRTDflu_firstlineused, column) != 0) {
        event->event = kPicked;
        event->row = row - ZRTDflu_firstlineused;
        event->column = column;
        trace_position("screen", event->row, event->column);
    } else {
        event->event = 0;
    }
}

void ZRVTgldGetstrLocDecode(KEYSTROKE *key, FRS_EVCB *event)
{
    // A click on the mode window acts as the insert/overstrike toggle, and one on the rest of the
    // bottom line ends the entry. Elsewhere the event is cleared to 0, so that no earlier code
    // lingers in it.
    if (ZRTDlioLocInObj(&mode_rectangle, key->first_word, key->second_word) != 0)
        event->event = -35;
    else if (ZRTDlioLocInObj(&done_rectangle, key->first_word, key->second_word) != 0)
        event->event = kMenuKey;
    else
        event->event = 0;
}

int32_t VTcursor(FRAME *frame, int32_t *row, int32_t *column, int32_t last_y, int32_t last_x, int32_t,
                 int32_t, FRS_EVCB *event, VT_MOVE_ROUTINE move, int32_t reserved, int32_t extend,
                 int32_t return_ends, int32_t no_extras, int32_t click)
{
    ZRTDentolmex();
    edit_window = screen_of(frame);
    VTgloby = *row;
    VTglobx = *column;
    last_row = last_y;
    last_column = last_x;
    row0_reserved = reserved;
    menu_click = click;
    const TD_LOCATOR_RECT area{0, 0, last_row, last_column};
    ZRTDpciPrtCoordInfo("VTcursor", "VTwin", &area);
    TDmove(edit_window, VTgloby, VTglobx);
    TDtouchwin(edit_window);
    TDrefresh(edit_window);
    int32_t ending = 0;
    // The loop is left only by break, so the write-back of the cursor and the ZRTDdstolmex call
    // after it run for every ending.
    for (;;) {
        KEYSTROKE *key = FTgetch();
        if (key == nullptr)
            continue;
        // Tested before the key is mapped, so that with return_ends Return and Tab end the loop
        // whatever commands they are mapped to.
        if (return_ends != 0 && key->code == 0 && (key->character == '\r' || key->character == '\t')) {
            ending = key->character == '\r' ? kEndReturn : kEndTab;
            event->event = ending;
            break;
        }
        int32_t code = 0, mode = 0, validate = 0;
        if (FKmapkey(key, ZRVTfldFrmLocDecode, &code, &mode, &validate, nullptr, event) != 0) {
            FTbell();
            continue;
        }
        if (event->event == kMenuKey || event->event == -47 || event->event == -48) {
            ending = event->event;
            break;
        }
        if (code == kMenuKey) {
            ZRFTsmShiftMenu(event->event);
            ending = kMenuKey;
            break;
        }
        // A command without this mode bit is dropped silently and without a refresh, whereas a key
        // that fails to map rings the bell.
        if ((mode & kReadOnlyLoop) == 0)
            continue;
        switch (code) {
        case kPicked: ZRVTcgCursorGoto(event); break;
        case kRedraw:
            // Touching the edit window makes the refresh at the loop's end redraw it in full over
            // the refreshed screen.
            TDrefresh(ZRcurscr);
            TDtouchwin(edit_window);
            break;
        case -5: vfcuDown(); break;
        case -4: vfcuUp(); break;
        case -3: vfcuRight(last_column, extend); break;
        case -2: vfcuLeft(); break;
        default:
            // With no_extras only the picks, the redraw and the four single steps work; the break
            // leaves the switch, so other commands pass without a bell.
            if (no_extras != 0)
                break;
            if (code == -50) {
                FTshell();
            } else if (code == kPrintScreen) {
                print_edit_area();
            } else if (code == -44 || code == -43) {
                if (code == -44)
                    TDrtvfsl(edit_window);
                else if (TDltvfsl(edit_window, last_column, extend) == 0)
                    edit_window->cursor_column = last_column;
                // The scroll leaves its position in the window's own cursor. It must be taken over
                // here, or the TDmove below would put the old position back.
                take_window_cursor();
            } else if (code == -33 || code == -32) {
                if (code == -33)
                    TDdnvfsl(edit_window);
                else
                    TDupvfsl(edit_window, last_row);
                take_window_cursor();
            } else if ((code == -29 || code == -30) && frame->frfldno + frame->frnsno + frame->frtrimno > 0 &&
                       move != nullptr) {
                // The third argument tells the move routine which command was given: 0 for -29, 1
                // for -30, 2 for -6 and 3 for -7. It stores the new position through the two
                // pointers. On a form with no fields or trim, -29 and -30 fall through to the
                // bell.
                move(VTgloby, VTglobx, code == -29 ? 0 : 1, &VTgloby, &VTglobx);
            } else if ((code == -6 || code == -7) && move != nullptr) {
                move(VTgloby, VTglobx, code == -6 ? 2 : 3, &VTgloby, &VTglobx);
            } else {
                FTbell();
            }
        }
        TDmove(edit_window, VTgloby, VTglobx);
        TDrefresh(edit_window);
    }
    *row = VTgloby;
    *column = VTglobx;
    ZRTDdstolmex();
    ZRVTcbegy = ZRcurscr->begin_row;
    ZRVTcbegx = ZRcurscr->begin_column;
    return ending;
}

void VTshowmode(const char *text)
{
    TDWINDOW *mode = frmodewin;
    if (mode == nullptr)
        return;
    TDerase(mode);
    char shown[kModeWidth + 1];
    ZRUGfmt(shown, sizeof shown, ERget(VT_TEXT_MODE_FORMAT), 1, static_cast<const void *>(text));
    TDmove(mode, 0, 0);
    TDaddstr(mode, shown);
    TDtouchwin(mode);
    TDrefresh(mode);
}

void adjtWin(TDWINDOW *window, int32_t grow, int32_t limit)
{
    // The width stops at limit: 19 columns grown by 8 under a limit of 20 become 20.
    window->columns = std::min(window->columns + grow, limit);
}

void adjtTab(TDWINDOW *window, int32_t character, int32_t grow, int32_t limit)
{
    if (character == '\t')
        grow = 8 - window->cursor_column % 8;
    adjtWin(window, grow, limit);
}

void vfwinstr(TDWINDOW *window, char *text)
{
    // Trailing blanks are not part of the result, so an all-blank window gives the empty string.
    // The text buffer needs room for the remaining characters and the terminator. The window is
    // deleted here and must not be used afterwards.
    int32_t length = window->columns;
    while (length > 0 && window->text[0][length - 1] == ' ')
        --length;
    std::memcpy(text, window->text[0], static_cast<std::size_t>(length));
    text[length] = '\0';
    TDdelwin(window);
}

void VTgetstring(FRAME *frame, int32_t row, int32_t start, int32_t end, const char *initial, char *text,
                 int32_t, int32_t maximum)
{
    TDWINDOW *screen = screen_of(frame);
    const auto initial_length = static_cast<int32_t>(std::strlen(initial));
    const int32_t width = std::max(initial_length, kLeastEntryWidth);
    // A field too narrow for the entry is extended to the left. With start 75, end 79 and a
    // 3-character initial text, width is 15 and first becomes 79 - 15 + 1 = 65; with start 10 it
    // stays 10.
    int32_t first = std::min(start, end - width + 1);
    first = std::max(first, screen->begin_column);
    first = std::max(first, 0);
    if (maximum <= 0 || maximum > kMostEntry)
        maximum = kMostEntry;
    // The entry stops at end, at maximum and at the screen's last column, whichever comes first.
    const int32_t length = std::min(std::min(end - first + 1, maximum), screen->columns - first);
    struct Saved {
        char text;
        unsigned char attribute, flag;
    };
    // Must be filled before the entry window blanks these columns; put_back restores the form from
    // it.
    std::vector<Saved> saved;
    for (int32_t c = first; c < first + length; ++c)
        saved.push_back({screen->text[row][c], screen->attributes[row][c], screen->cell_flags[row][c]});
    TDWINDOW *entry = TDsubwin(screen, 1, length, row + screen->begin_row, first + screen->begin_column, nullptr);
    if (entry == nullptr)
        ZRUGbmaBadMemoryAllocation("VTgetstring");
    for (int32_t c = 0; c < length; ++c) {
        entry->text[0][c] = ' ';
        entry->attributes[0][c] = 0;
        entry->cell_flags[0][c] = 0;
    }
    // The window is created and blanked at full length, then narrowed to the initial text. adjtWin
    // widens it again, up to length, as characters are typed.
    entry->columns = std::max(initial_length, 1);
    screen->leave = 1;
    std::string start_text = initial;
    TDmove(entry, 0, 0);
    TDaddstr(entry, start_text.data());
    TDmove(entry, 0, 0);
    TDrefresh(entry);
    VTshowmode(ERget(insert_mode != 0 ? VT_TEXT_INSERT : VT_TEXT_OVERSTRIKE));
    // Without a mode window its usual place is assumed: on 80 columns it starts at 65, so the mode
    // rectangle spans columns 65 to 78 and the done rectangle 0 to 64.
    const int32_t mode_column = frmodewin != nullptr ? frmodewin->begin_column : ZRCOLS - kModeWidth - 1;
    mode_rectangle = {ZRLINES - 1, mode_column, ZRLINES - 1, mode_column + kModeWidth - 1};
    done_rectangle = {ZRLINES - 1, 0, ZRLINES - 1, mode_column - 1};
    ZRTDpciPrtCoordInfo("VTgetstring", "mode", &mode_rectangle);
    ZRTDpciPrtCoordInfo("VTgetstring", "done", &done_rectangle);
    FRS_EVCB event{};
    bool done = false;
    while (!done) {
        KEYSTROKE *key = FTTDgetch(entry);
        if (key == nullptr)
            continue;
        // Newline is turned into Return so that both keys map to the same command.
        if (key->code == 0 && key->character == '\n')
            key->character = '\r';
        int32_t code = 0, mode = 0, validate = 0;
        // Events -47 and -48, which end VTcursor, are refused here with a bell.
        if (FKmapkey(key, ZRVTgldGetstrLocDecode, &code, &mode, &validate, nullptr, &event) != 0 ||
            event.event == -47 || event.event == -48) {
            FTbell();
            continue;
        }
        // A command not meant for string entry is treated as a typed character; if that character
        // is a control one, the check under -1 rings the bell. The mode toggle and the menu key
        // pass without the bit.
        if (code != -1 && code != -35 && code != kMenuKey && (mode & kFieldEditor) == 0)
            code = -1;
        switch (code) {
        case -37:
            frame->frchange = 1;
            TDclrbot(entry, 0);
            done = true;
            break;
        case -25:
            frame->frchange = 1;
            TDdelch(entry);
            break;
        case -24:
            frame->frchange = 1;
            TDclear(entry);
            break;
        case -36:
            frame->frchange = 1;
            // When the text fills the window, the cursor rests on the last character instead of
            // after it, so that character is the one to delete. Otherwise the cursor first steps
            // left and deletes there; at column 0 there is nothing before it.
            if (entry->cursor_column == entry->columns - 1 && entry->text[0][entry->cursor_column] != ' ') {
                TDdelch(entry);
            } else if (entry->cursor_column > 0) {
                TDmvcrsr(3, entry, 1, 0);
                TDdelch(entry);
            } else {
                FTbell();
            }
            break;
        case kRedraw: TDrefresh(ZRcurscr); break;
        case -8:
        case -9: FTword(frame, 0, entry, code == -8 ? 1 : -1); break;
        case -2: TDmvcrsr(3, entry, 1, 0); break;
        case -3: TDmvcrsr(4, entry, 1, 0); break;
        case kMenuKey:
        case -51: done = true; break;
        case -35:
            insert_mode = insert_mode != 0 ? 0 : 1;
            VTshowmode(ERget(insert_mode != 0 ? VT_TEXT_INSERT : VT_TEXT_OVERSTRIKE));
            break;
        case -50: FTshell(); break;
        case -1: {
            char typed[2] = {static_cast<char>(key->character), '\0'};
            const char character = typed[0];
            // The unsigned cast lets bytes from 0x80 up through; as a signed char they would be
            // negative and count as control characters.
            if (static_cast<unsigned char>(character) < ' ' || character == 0x7F) {
                FTbell();
                break;
            }
            frame->frchange = 1;
            if (insert_mode != 0) {
                // The window grows before the insertion, so that the text pushed right has a
                // column to move into.
                adjtTab(entry, character, 1, length);
                TDinsstr(entry, typed);
            } else {
                // Overstriking needs a new column only at the window's end: with 5 columns and the
                // cursor at 4, the window grows to 6 unless length is reached.
                if (entry->cursor_column == entry->columns - 1)
                    adjtWin(entry, 1, length);
                const int32_t before = entry->cursor_column;
                TDaddchar(entry, typed, 0);
                // Brings the cursor back to the single row if the character carried it off. In a
                // full 15-column window, typing at column 14 leaves it at min(15, 14) = 14.
                if (entry->cursor_row != 0 || entry->cursor_column >= entry->columns)
                    TDmove(entry, 0, std::min(before + 1, entry->columns - 1));
            }
            break;
        }
        default: FTbell(); break;
        }
        TDrefresh(entry);
    }
    vfwinstr(entry, text);
    const auto typed = static_cast<int32_t>(std::strlen(text));
    auto put_back = [&](int32_t from, int32_t to) {
        for (int32_t c = from; c < to && c < length; ++c) {
            screen->text[row][first + c] = saved[c].text;
            screen->attributes[row][first + c] = saved[c].attribute;
            screen->cell_flags[row][first + c] = saved[c].flag;
        }
    };
    if (first == start) {
        // The entry began at the field's own start, so the typed text already stands in place and
        // only the cells after it are restored.
        put_back(typed, length);
    } else {
        // The entry had been extended to the left, so everything beneath it is restored first and
        // the text is then written at start. With start 75 and end 79 only 5 characters of a
        // longer text are shown, while the caller's buffer holds all of it.
        put_back(0, length);
        const int32_t room = std::min(end - start + 1, screen->columns - start);
        for (int32_t c = 0; c < typed && c < room; ++c) {
            screen->text[row][start + c] = text[c];
            screen->attributes[row][start + c] = 0;
            screen->cell_flags[row][start + c] = 0;
        }
    }
    screen->first_changed[row] = -1;
    screen->last_changed[row] = -1;
    screen->leave = 0;
}

}  // extern "C"
