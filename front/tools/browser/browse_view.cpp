// The browse screen: a title line, a status line, the display window and a
// border of "=" above the menu line. The browse loop shows the browser's
// menu and carries out its choices; the view takes the movement keys,
// scrolls through the records in memory, asks the tool for more output as
// the user moves past the newest record, and draws the records from the
// block's top record.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include <portlayer/er.h>
#include <portlayer/ex.h>

#include "eqdefc.h"
#include "fe_errors.h"
#include "fe_formsterm.h"
#include "fe_screen.h"
#include "fe_terminal.h"
#include "fe_window.h"
#include "formsterm/message_line.h"
#include "tools/browser/browser.h"

using namespace fe::browser;

namespace {

constexpr int32_t kPick = FRS_EV_FIELD_PICK;
constexpr int32_t kMenuKey = FRS_EV_MENU_KEY;

// The browser's menu, built on the first display.
struct BrowserMenu {
    // One entry more than kMenuItems fills, so a zeroed item stays behind the last one.
    MENUITEM items[5]{};
    MENUHDR header{};
    bool built = false;
};
BrowserMenu browser_menu;

constexpr struct {
    int32_t label, code, explanation;
} kMenuItems[] = {
    {0x10A10042, MT_PRINT, BR_TEXT_PRINT_EXPL},
    {0x10A10023, MT_SAVE, BR_TEXT_SAVE_EXPL},
    {0x10A1002B, MT_HELP, BR_TEXT_HELP_EXPL},
    {0x10A1001E, MT_END, BR_TEXT_END_EXPL},
};

// Builds the menu once from kMenuItems and hands out the same header on later calls. The item
// texts are the pointers ERget returned, kept for the life of the process rather than copied.
MENUHDR *the_menu()
{
    if (!browser_menu.built) {
        for (std::size_t i = 0; i < std::size(kMenuItems); ++i) {
            MENUITEM &item = browser_menu.items[i];
            item.mu_text = const_cast<char *>(ERget(kMenuItems[i].label));
            item.mu_value = kMenuItems[i].code;
            item.mu_explanation = const_cast<char *>(ERget(kMenuItems[i].explanation));
            item.mu_start = item.mu_end = -1;
        }
        MENUHDR &menu = browser_menu.header;
        menu.mu_items = browser_menu.items;
        menu.mu_count = menu.mu_active = static_cast<int32_t>(std::size(kMenuItems));
        menu.mu_left_mark = menu.mu_right_mark = menu.mu_colon = -1;
        browser_menu.built = true;
    }
    // Set on each call and not just when building, because the header outlives a single display
    // and a later one must lay the menu out afresh.
    browser_menu.header.mu_flags |= FT_MENU_RELAYOUT;
    return &browser_menu.header;
}

// The display window's rectangle on the screen, for locator picks.
TD_LOCATOR_RECT window_area{};

// The browse screen as one window (ZRMTgl).
TDWINDOW *layout_window = nullptr;

// Replaces a window in place: the reference lets the caller's global pointer change. With zero
// lines the old window is still deleted and the pointer becomes null, which is how an untitled
// screen loses its title window.
void remake(TDWINDOW *&window, int32_t lines, int32_t row)
{
    if (window != nullptr)
        TDdelwin(window);
    window = lines > 0 ? TDnewwin(lines, ZRCOLS, row, 0) : nullptr;
    if (window != nullptr)
        window->clear = 0;
}

// The text of a plain message formatted with integer arguments.
std::string formatted(int32_t message, int32_t count, const int32_t *first, const int32_t *second = nullptr)
{
    char text[256];
    ZRUGfmt(text, sizeof text, ERget(message), count, first, second);
    return text;
}

// The state of one run of the view: the local top, the scroll commands.
struct View {
    BCB *bcb;
    void *argument;
    int32_t page;
    // The number and the pointer top describe the same record, so any step that moves one has to
    // move the other. The scroll methods change these copies and leave the block's own top alone;
    // MTview writes them back before it redraws.
    int32_t top_number;
    int32_t first_column;
    char *top;

    int32_t window_lines() const { return dispscr->lines; }

    // Moves the top down by up to n records, asking the tool for more output first when the page
    // after the move would reach past the newest record.
    void forward(int32_t n)
    {
        // With top 1, a page of 22 and the newest record 40, moving 20 gives d = 3, so 4 more
        // records are asked for. Moving 1 with the newest record at 23 gives d = 1, which is not
        // below n, so just 1 is asked for.
        const int32_t d = top_number + n + page - bcb->newest_number;
        if (d > 0 && MTfsmorefunc != nullptr)
            MTfsmorefunc(bcb, d >= n ? n : d + 1, argument);
        // New output can push old records out of the buffer, and then the saved top pointer no
        // longer refers to a record. The top restarts at the oldest record, and the records
        // skipped that way count towards n.
        if (bcb->oldest_number > top_number) {
            MTdiagfunc("FSview: *Error* Browse buffer too small; ");
            MTdiagfunc("old current record no longer in memory\n");
            MTdiagfunc("FSview: top %d, oldest %d\n", top_number, bcb->oldest_number);
            n -= bcb->oldest_number - top_number;
            top_number = bcb->oldest_number;
            top = bcb->oldest;
        }
        // Stops as soon as the newest record is on the last line of the page, even if n is not
        // used up.
        for (; n > 0 && top_number + page - 1 < bcb->newest_number; --n) {
            char *next = next_record(bcb, top);
            if (next == nullptr)
                break;
            top = next;
            ++top_number;
        }
    }

    void back(int32_t n)
    {
        // When everything added so far fits on one page there is nothing to scroll back to.
        // Otherwise the walk ends at the oldest record in memory, whose previous link is empty.
        if (bcb->records_added <= page)
            return;
        for (; n > 0; --n) {
            char *previous = previous_record(bcb, top);
            if (previous == nullptr)
                break;
            top = previous;
            --top_number;
        }
    }

    // Shifts the view so that the text under the cursor goes to an edge: for -44 to column width -
    // 2, otherwise to column 0. With the cursor in column 0, the other direction moves by width -
    // 2 instead, since a shift by 0 would do nothing.
    void sideways(int32_t command)
    {
        const int32_t width = dispscr->columns;
        if (bcb->longest <= width)
            return;
        const int32_t cursor = dispscr->cursor_column;
        if (command == -44)
            first_column -= width - 2 - cursor;
        else
            first_column += cursor != 0 ? cursor : width - 2;
        TDmove(dispscr, dispscr->cursor_row, 0);
        // Keeps one blank column after the longest record: with 200 characters in 80 columns the
        // last start is 122, showing columns 122 to 201.
        first_column = std::clamp(first_column, 1, std::max(1, bcb->longest - width + 2));
    }
};

// The message line is saved and restored around FTprnscr, and the whole screen is touched and
// refreshed afterwards, so that anything the printing drew gives way to the browse screen.
void print_browse_screen()
{
    FTprvfwin(ZRMTgl());
    const formsterm::SavedMessageLine saved = formsterm::save_message_line();
    FTprnscr(nullptr);
    formsterm::restore_message_line(saved);
    TDtouchwin(ZRcurscr);
    TDrefresh(ZRcurscr);
}

}  // namespace

namespace fe::browser {

// The codes given to the keys are the same MT_ codes the menu items carry, so MTview handles both
// alike. Top and bottom have a key but no menu item; save and print have a menu item but no key.
void put_browser_menu(MENUHDR *menu)
{
    FTclrfrsk();
    FTaddfrs(1, MT_HELP, const_cast<char *>(ERget(BR_TEXT_HELP_EXPL)), 0, 0);
    FTaddfrs(3, MT_END, const_cast<char *>(ERget(BR_TEXT_END_EXPL)), 0, 0);
    FTaddfrs(5, MT_TOP, const_cast<char *>(ERget(BR_TEXT_TOP_KEY)), 0, 0);
    FTaddfrs(6, MT_BOTTOM, const_cast<char *>(ERget(BR_TEXT_BOTTOM_KEY)), 0, 0);
    FTputmenu(menu);
}

}  // namespace fe::browser

extern "C" {

// Lays out the windows and stores the tool's hooks; returns 1 when a needed window cannot be made,
// and then the hooks are left as they were.
int32_t MTinit(const MT_HOOKS *hooks, const char *title)
{
    const int32_t first = ZRTDflu_firstlineused;
    const bool titled = title != nullptr && title[0] != '\0';
    remake(titlscr, titled ? 1 : 0, first);
    const int32_t status_line = titled ? first + 1 : first;
    remake(statscr, 1, status_line);
    remake(dispscr, ZRLINES - 3 - status_line, status_line + 1);
    remake(bordscr, 1, ZRLINES - 2);
    if ((titled && titlscr == nullptr) || statscr == nullptr || dispscr == nullptr || bordscr == nullptr)
        return 1;
    if (titled) {
        const auto length = static_cast<int32_t>(std::strlen(title));
        std::string shown = title;
        // A 20-character title on 80 columns starts at column 30; one wider than the screen starts
        // at column 0.
        TDmove(titlscr, 0, std::max(0, (ZRCOLS - length) / 2));
        TDaddstr(titlscr, shown.data());
    }
    std::string border(static_cast<std::size_t>(ZRCOLS), '=');
    TDmove(bordscr, 0, 0);
    TDxaddstr(bordscr, ZRCOLS, border.data());
    // The combined window was sized for the former layout. Dropping it makes ZRMTgl build a new
    // one on its next call.
    if (layout_window != nullptr) {
        TDdelwin(layout_window);
        layout_window = nullptr;
    }
    MTputmufunc = hooks->put_menu;
    MTdmpmsgfunc = hooks->dump_message;
    MTfsmorefunc = hooks->more_output;
    MTdmpcurfunc = hooks->dump_cursor;
    MTdiagfunc = hooks->diag;
    return 0;
}

// Redraws all the windows from the block's top record, then leaves the cursor at the given line
// and column of the display window.
void MTdraw(BCB *bcb, MENUHDR *menu, int32_t line, int32_t column)
{
    MTdiagfunc("---- Entering MTdraw ----\n");
    TDerase(dispscr);
    TDerase(statscr);
    const int32_t total = std::max(bcb->records_added, bcb->spilled);
    const int32_t last_shown = bcb->top_number + dispscr->lines - 1;
    int32_t left = 0;
    // The order of the tests decides which text wins: complete output that fits on one screen is
    // reported as the end, not the top. With 50 records and 20 lines, top 31 makes the last line
    // shown 50, the end of the output.
    if (last_shown >= total && bcb->output_complete != 0)
        left = BR_TEXT_END_OF_OUTPUT;
    else if (bcb->top_number == 1)
        left = BR_TEXT_TOP_OF_OUTPUT;
    else if (last_shown >= bcb->records_added)
        left = BR_TEXT_END_SO_FAR;
    else if (bcb->top_number == bcb->oldest_number)
        left = BR_TEXT_TOP_OF_MEMORY;
    if (left != 0) {
        std::string text = ERget(left);
        TDmove(statscr, 0, 0);
        TDxaddstr(statscr, std::min<int32_t>(static_cast<int32_t>(text.size()), statscr->columns), text.data());
    }
    std::string right;
    if (bcb->longest > dispscr->columns - 1)
        right = formatted(BR_TEXT_COLUMNS, 2, &bcb->first_column, &bcb->longest) + "  ";
    right += bcb->output_complete != 0 ? formatted(BR_TEXT_LINE_OF, 2, &bcb->top_number, &total)
                                       : formatted(BR_TEXT_LINE, 1, &bcb->top_number);
    const auto width = static_cast<int32_t>(right.size());
    // Written after the left text, so it wins where the two overlap, and left out as a whole when
    // it does not fit. A 20-character text on 80 columns starts at column 59, which leaves the
    // last column blank.
    if (width < statscr->columns) {
        TDmove(statscr, 0, statscr->columns - 1 - width);
        TDxaddstr(statscr, width, right.data());
    }

    const char *record = bcb->top;
    std::string shown;
    for (int32_t row = 0; row < dispscr->lines && record != nullptr; ++row) {
        const int32_t length = record_length(record);
        const char *text = record + kHeader;
        // A record that ends before the first column shown leaves its row blank, as the window was
        // erased above. With first column 79 and a length of 100, copying starts at offset 78 and
        // takes 22 characters.
        if (length >= bcb->first_column) {
            const int32_t from = std::max(bcb->first_column, 1) - 1;
            shown.assign(text + from, static_cast<std::size_t>(std::min(length - from, dispscr->columns)));
            TDmove(dispscr, row, 0);
            ITlinewindow(dispscr, shown.data());
        }
        record = next_record(bcb, record);
    }

    if (titlscr != nullptr) {
        TDrowhilite(titlscr, 0, TD_ATTR_REVERSE);
        TDtouchwin(titlscr);
        TDrefresh(titlscr);
    }
    TDrowhilite(statscr, 0, TD_ATTR_REVERSE);
    TDtouchwin(statscr);
    TDrefresh(statscr);
    TDtouchwin(bordscr);
    TDrefresh(bordscr);
    if (MTputmufunc != nullptr)
        MTputmufunc(menu);
    // The first draw after the output is complete puts the cursor in the upper left corner,
    // whatever position was passed. The flag lives in the block, so this happens once and later
    // draws keep the user's position.
    if (bcb->output_complete != 0 && bcb->cursor_placed == 0) {
        line = column = 0;
        bcb->cursor_placed = 1;
    }
    TDmove(dispscr, line, column);
    TDrefresh(dispscr);
    if (MTdmpcurfunc != nullptr)
        MTdmpcurfunc();
    MTdiagfunc("---- Leaving MTdraw ----\n");
}

// Moves the cursor one step for -5 (down), -4 (up), -3 (right) or -2 (left) and stops at the
// window's edges; other commands change nothing. The caller has to refresh the window.
void MTscursor(TDWINDOW *window, int32_t command)
{
    int32_t row = window->cursor_row;
    int32_t column = window->cursor_column;
    switch (command) {
    case -5: row = std::min(row + 1, window->lines - 1); break;
    case -4: row = std::max(row - 1, 0); break;
    case -3: column = std::min(column + 1, window->columns - 1); break;
    case -2: column = std::max(column - 1, 0); break;
    default: return;
    }
    TDmove(window, row, column);
}

void ZRMTcgCursorGoto(FRS_EVCB *event)
{
    // Turns screen coordinates into window coordinates: screen row 5 in a window beginning at row
    // 2 is its row 3. There is no range check here; ZRMTfldFrmLocDecode has already limited its
    // picks to the display window.
    TDmove(dispscr, event->row - dispscr->begin_row, event->column - dispscr->begin_column);
}

// Decodes a locator press for FKmapkey: the bottom screen row belongs to the menu, the display
// window gives a cursor pick, and anything else, such as the title or the border, gives event 0.
void ZRMTfldFrmLocDecode(KEYSTROKE *key, FRS_EVCB *event)
{
    const int32_t row = key->first_word;
    const int32_t column = key->second_word;
    if (row == ZRLINES - 1) {
        ZRFTmldMenuLocDecode(key, event);
    } else if (ZRTDlioLocInObj(&window_area, row, column) != 0) {
        event->event = kPick;
        event->row = row;
        event->column = column;
    } else {
        event->event = 0;
    }
}

int32_t MTview(BCB *bcb, MENUHDR *menu, void *argument, int32_t overlap, int32_t *column, int32_t *line)
{
    MTdiagfunc("---- Entering FSview ----\n");
    View view{bcb, argument, bcb->rows - 2, bcb->top_number, bcb->first_column, bcb->top};
    int32_t row = 0, col = 0;
    if (*column != 0 || *line != 0) {
        row = std::clamp(*line - dispscr->begin_row - 1, 0, dispscr->lines - 1);
        col = std::clamp(*column - dispscr->begin_column - 1, 0, dispscr->columns - 1);
    }
    MTdraw(bcb, menu, row, col);
    // Both corners are inclusive, hence the - 1.
    window_area = {dispscr->begin_row, dispscr->begin_column, dispscr->begin_row + dispscr->lines - 1,
                   dispscr->begin_column + dispscr->columns - 1};
    int32_t code = 0;
    while (code == 0) {
        // The single place where scrolling takes effect: the commands below change the local copy,
        // and a difference from the block stores it and redraws. Setting the block's top_number to
        // -1 forces a redraw in the same way, and the right number is put back here.
        if (view.top_number != bcb->top_number || view.first_column != bcb->first_column) {
            bcb->top = view.top;
            bcb->top_number = view.top_number;
            bcb->first_column = view.first_column;
            MTdraw(bcb, menu, dispscr->cursor_row, dispscr->cursor_column);
        }
        KEYSTROKE *key = FTgetch();
        FRS_EVCB event{};
        int32_t command = 0, mode = 0, validate = 0;
        if (FKmapkey(key, ZRMTfldFrmLocDecode, &command, &mode, &validate, nullptr, &event) != 0) {
            FTbell();
            continue;
        }
        // A chosen menu item or frs key is replaced by its own code, so that the switch below need
        // not know how the user gave the command.
        if (event.event == FRS_EV_MENU_ITEM && event.item >= 0 && event.item < menu->mu_count)
            command = menu->mu_items[event.item].mu_value;
        else if (event.event == FRS_EV_FRS_KEY)
            command = event.activation;
        bool scrolled = true;
        switch (command) {
        case MT_HELP: case MT_END: case MT_TOP: case MT_BOTTOM: case MT_SAVE: case MT_PRINT:
            code = command;
            scrolled = false;
            break;
        case kMenuKey:
            if (event.event == -43 || event.event == -44)
                ZRFTsmShiftMenu(event.event);
            code = MT_MENU_KEY;
            scrolled = false;
            break;
        case kPick:
            ZRMTcgCursorGoto(&event);
            TDrefresh(dispscr);
            scrolled = false;
            break;
        case -2: case -3:
            MTscursor(dispscr, command);
            TDrefresh(dispscr);
            scrolled = false;
            break;
        case -5:
            // The text scrolls just when the cursor is already on the last row; MTscursor then
            // holds it there. On other rows the cursor alone moves. Moving up works the same way
            // at row 0.
            if (dispscr->cursor_row == dispscr->lines - 1)
                view.forward(1);
            else
                scrolled = false;
            MTscursor(dispscr, command);
            TDrefresh(dispscr);
            break;
        case -4:
            if (dispscr->cursor_row == 0)
                view.back(1);
            else
                scrolled = false;
            MTscursor(dispscr, command);
            TDrefresh(dispscr);
            break;
        case -29: case -41: case -32:
            // With overlap, or for the other two commands, one line of the old page stays in view:
            // a 20-line window moves by 19.
            view.forward(command == -32 && overlap == 0 ? view.window_lines() : view.window_lines() - 1);
            if (command != -32)
                TDmove(dispscr, 0, dispscr->cursor_column);
            break;
        case -30: case -33:
            view.back(command == -33 && overlap == 0 ? view.window_lines() : view.window_lines() - 1);
            if (command != -33)
                TDmove(dispscr, dispscr->lines - 1, dispscr->cursor_column);
            break;
        case -43: case -44:
            view.sideways(command);
            break;
        case -31:
            scrolled = false;
            ZRcurscr->clear = 1;
            TDrefresh(ZRcurscr);
            break;
        case -24:
            scrolled = false;
            bcb->top_number = -1;
            break;
        case -45:
            scrolled = false;
            print_browse_screen();
            break;
        case -50:
            scrolled = false;
            FTshell();
            bcb->top_number = -1;
            break;
        default:
            scrolled = false;
            FTbell();
            if (MTputmufunc != nullptr)
                MTputmufunc(menu);
            TDrefresh(dispscr);
            break;
        }
        // Reports the command to the dump hook even if the end of the records kept the text from
        // moving.
        if (scrolled && MTdmpmsgfunc != nullptr)
            MTdmpmsgfunc("%s\n", formatted(BR_DUMP_SCROLL, 1, &command).c_str());
    }
    *line = dispscr->begin_row + dispscr->cursor_row + 1;
    *column = dispscr->begin_column + dispscr->cursor_column + 1;
    MTdiagfunc("---- Leaving FSview ----\n");
    return code;
}

// Returns the browse screen composed in one window, copied anew from the parts on each call; null
// when the window cannot be made. The window stays owned here and is deleted by MTinit, so callers
// must not free it.
TDWINDOW *ZRMTgl(void)
{
    const int32_t first = ZRTDflu_firstlineused;
    if (layout_window == nullptr) {
        layout_window = TDnewwin(ZRLINES - first - 1, ZRCOLS, first, 0);
        if (layout_window == nullptr)
            return nullptr;
        layout_window->clear = 0;
    }
    // Parts sit at their screen row less the first usable line, and an untitled screen has no
    // title part to copy.
    for (TDWINDOW *part : {titlscr, dispscr, statscr, bordscr})
        if (part != nullptr)
            TDoverlay(part, 0, 0, layout_window, part->begin_row - first, 0);
    return layout_window;
}

// Save and print switch this on before their pop-up and off after it. The function itself is
// handed over, not a window, so the picture is composed when it is asked for.
void ZRMTlf(int32_t on) { ZRFTstlSetTolmexLayout(on != 0 ? ZRMTgl : nullptr); }

// Alternates between MTview, which handles movement, and the commands that leave the view. Returns
// 1 when the user ends the display and 0 when it had to stop early.
int32_t ZRUFdsp_Display(BCB *bcb, void *argument, const char *helpfile, const char *helpsubject,
                        int32_t overlap, const char *printarg, const char *filearg, int32_t interruptible)
{
    MENUHDR *menu = the_menu();
    ZRclrscr();
    if (MTputmufunc != nullptr)
        MTputmufunc(menu);
    int32_t column = 0, line = 0;
    bool stop = false;
    // Brackets help and saving with EXinterrupt(0) and EXinterrupt(1), and leaves the interrupt
    // state alone for a caller that is not interruptible.
    const auto held = [&](auto &&work) {
        if (interruptible != 0)
            EXinterrupt(0);
        work();
        if (interruptible != 0)
            EXinterrupt(1);
    };
    for (int32_t code = 0; code != MT_END && !stop;) {
        code = MTview(bcb, menu, argument, overlap, &column, &line);
        if (code == MT_MENU_KEY) {
            if (MTputmufunc != nullptr)
                MTputmufunc(menu);
            FRS_EVCB event{};
            // The choice made on the menu line replaces the code and goes through the same switch;
            // one that matches no case simply returns to the view.
            code = FTgetmenu(menu, &event);
        }
        switch (code) {
        case MT_HELP:
            held([&] {
                if (ZRRTdohelp(helpfile, helpsubject, menu, 1, 2, nullptr) == 0)
                    ZRclrscr();
            });
            break;
        case MT_TOP: move_to_top(bcb); break;
        case MT_BOTTOM:
            // The bottom is known only once the tool has delivered everything, so the rest is
            // fetched first. A failed fetch ends the display without moving.
            if (bcb->output_complete == 0) {
                ZRUGmsg(ERget(E_FE0018_FETCHING_ALL), 0, 0);
                if (ZRUFmro_MoreOutput(bcb, 0, argument) == 0) {
                    stop = true;
                    break;
                }
            }
            ZRUFbot_Bottom(bcb);
            break;
        case MT_SAVE:
        case MT_PRINT:
            // The cursor position from the view places the pop-up. Cancelling it returns 0 and
            // browsing goes on, whereas a form that cannot be added, a file that cannot be opened
            // or a failed fetch stops the display.
            held([&] { stop = zrufBrSave(bcb, code == MT_SAVE ? 1 : 0, column, line, printarg, filearg, argument) != 0; });
            break;
        default: break;
        }
    }
    // Reached both after the end command and after an early stop, so the screen and the frs keys
    // are handled the same way on either path.
    ZRUFdcl_DisplayCleanup();
    ZRUFoosOnOutputSet(nullptr);
    return stop ? 0 : 1;
}

void ZRUFdcl_DisplayCleanup(void)
{
    ZRclrscr();
    ZRresfrsk();
}

}  // extern "C"
