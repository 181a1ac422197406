// The menu styles besides the classic line: the ring, one line of items
// with a highlighted current item moved by the arrows, Tab and blank and
// chosen with Return or a first letter, over a line with the current
// item's explanation; the small boxed submenu that picks one line; the
// style switch read from the environment, and the lotus switch.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <strings.h>
#include <vector>

#include "fe_formsterm.h"
#include "fe_keys.h"
#include "fe_screen.h"
#include "fe_terminal.h"
#include "portlayer/cm.h"

namespace {

constexpr int32_t kRingStyle = 2;
// The two-character scroll marks take columns 0 and 1, and the highlight of the first item begins
// one column before its text, at column 2, so a margin of 3 keeps them apart.
constexpr int32_t kItemMargin = 3;
constexpr int32_t kExplanationMargin = 1;
// Size of item_texts; FTputring cuts mu_count down to this before it fills the array, so indexes
// below mu_count stay inside it.
constexpr int32_t kMostItems = FT_MENU_MAX_ITEMS;

// Says which side of the anchor lay_out fills first; automatic is turned into forward or backward
// by comparing the anchor with the old window.
enum class Way { forward, backward, centred, automatic };

// Where the ring goes: at the top (with its explanation under it) or at
// the bottom (with its explanation above it).
bool ring_at_top = false;

// FTinring places the windows by these two rows, so ring_at_top has to be settled by FTmuset
// before the windows are made.
int32_t ring_row() { return ring_at_top ? 0 : ZRLINES - 1; }
int32_t explanation_row() { return ring_at_top ? 1 : ZRLINES - 2; }

TDWINDOW *ring_window = nullptr;
TDWINDOW *explanation_window = nullptr;
TDWINDOW *saved_explanation = nullptr;   // the screen under the explanation line

// What FTputring works out once per item so that the width sums and the drawing agree: name_length
// is the length of mu_text after it is cut at a semicolon, and label is the key name shown in
// parentheses.
struct ItemText {
    std::string label;
    int32_t name_length = 0;
};
ItemText item_texts[kMostItems];
// Outlives a call: draw stores the item here, and the next ZRFTgetring on the same menu starts
// from it.
int32_t current_item = 0;
// Set by FTringShift and used up by the next ZRFTgetring, which then returns 0 without reading a
// key.
bool shift_pending = false;
int32_t lotus_input = 0;
int32_t field_count = 0;

// The attributes: ring while choosing, after the choice, a kept value,
// the current item, the scroll marks, the explanation line.
int32_t attributes[6] = {0, 9, 64, 8, 1, 64};
// Indexes into attributes; the order must match both its initial values and the argument order in
// FTsetring.
enum { kChoosing, kChosen, kKept, kCurrent, kMarks, kExplanation };

bool labels_on() { return ftshmumap != 0; }

// Columns the item takes, including the two blanks after it. A name of 4 with a label of 3 takes 4
// + 3 + 2 + 2 = 11; with labels off the label is empty and the same name takes 6.
int32_t item_width(int32_t i)
{
    return item_texts[i].name_length + static_cast<int32_t>(item_texts[i].label.size()) +
           (labels_on() ? 2 : 0) + 2;
}

// Makes the window empty in such a way that draw finds any valid item outside it and has to call
// lay_out. With mu_first beyond the last item, an automatic layout also resolves to forward.
void forget_window(MENUHDR *menu)
{
    menu->mu_first = menu->mu_count + 1;
    menu->mu_last = -1;
}

// Lays the window (items first .. last - 1) out around `anchor`.
void lay_out(MENUHDR *menu, int32_t anchor, Way way)
{
    const int32_t count = menu->mu_count;
    // An anchor at or right of the old first item fills backward, so it enters at the right end;
    // an anchor left of the old window fills forward and enters at the left.
    if (way == Way::automatic)
        way = anchor >= menu->mu_first ? Way::backward : Way::forward;
    // The 2 is added back because item_width counts a gap that the last item does not need. On 80
    // columns this gives 76, so text ends at column 76 at most, clear of the right mark in 78 and
    // 79.
    int32_t space = ZRCOLS - 2 * kItemMargin + 2;
    // The window starts empty. Going forward the first call of ahead takes the anchor; otherwise
    // the window starts just after it, so the first call of back takes it.
    int32_t first = way == Way::forward ? anchor : anchor + 1;
    int32_t last = first;
    // A side closes at its first item that does not fit or does not exist. Nothing is skipped to
    // reach a narrower item, so the items shown stay contiguous.
    bool back_open = true;
    bool ahead_open = true;
    auto back = [&] {
        if (back_open && first > 0 && item_width(first - 1) <= space) {
            space -= item_width(--first);
            return;
        }
        back_open = false;
    };
    auto ahead = [&] {
        if (ahead_open && last < count && item_width(last) <= space) {
            space -= item_width(last++);
            return;
        }
        ahead_open = false;
    };
    // The second loop uses the space left over: near the end of the menu a forward layout pulls in
    // earlier items instead of leaving the line half empty.
    if (way == Way::forward) {
        while (ahead_open)
            ahead();
        while (back_open)
            back();
    } else if (way == Way::backward) {
        while (back_open)
            back();
        while (ahead_open)
            ahead();
    } else {
        // Taking turns puts the anchor near the middle; once one side closes, the other goes on
        // until it closes too.
        while (back_open || ahead_open) {
            back();
            ahead();
        }
    }
    menu->mu_first = first;
    menu->mu_last = last;
    int32_t column = kItemMargin;
    for (int32_t i = 0; i < count; ++i) {
        MENUITEM &item = menu->mu_items[i];
        if (i < first || i >= last) {
            // A column past the right edge marks an item that is not shown.
            item.mu_start = item.mu_end = ZRCOLS + 1;
            continue;
        }
        item.mu_start = column;
        // mu_end is the last column of the text itself. With a start of 3, a name of 4 and a label
        // of 3 it is 11, and the next item starts at 14, which matches the width of 11 from
        // item_width.
        item.mu_end = column + item_texts[i].name_length + static_cast<int32_t>(item_texts[i].label.size()) +
                      (labels_on() ? 2 : 0) - 1;
        column = item.mu_end + 3;
    }
}

// Overwrites in place and never changes the buffer's length: a column outside the buffer is
// ignored, and text is cut at the right edge. At column 78 of 80, a five-character text leaves two
// characters.
void put_text(std::string &buffer, int32_t column, std::string_view text)
{
    if (column < 0 || column >= static_cast<int32_t>(buffer.size()))
        return;
    buffer.replace(static_cast<std::size_t>(column),
                   std::min(text.size(), buffer.size() - static_cast<std::size_t>(column)), text.substr(0, buffer.size() - static_cast<std::size_t>(column)));
}

void write_line(TDWINDOW *window, const std::string &text)
{
    // TDaddstr gets a writable copy with its own terminating zero.
    std::vector<char> cells(text.begin(), text.end());
    cells.push_back('\0');
    TDerase(window);
    TDmove(window, 0, 0);
    TDaddstr(window, cells.data());
}

// Draws the ring with item k current; while the choice is open the
// explanation, the marks and the current item are shown too.
void draw(MENUHDR *menu, int32_t k, int32_t anchor, Way way, bool open)
{
    // The layout is kept while k stays inside mu_first .. mu_last - 1, so moving among visible
    // items does not shift the line.
    if (k < menu->mu_first || k >= menu->mu_last)
        lay_out(menu, anchor, way);
    const int32_t width = ZRCOLS;
    std::string ring(static_cast<std::size_t>(width), ' ');
    for (int32_t i = menu->mu_first; i < menu->mu_last; ++i) {
        const MENUITEM &item = menu->mu_items[i];
        std::string text(item.mu_text, static_cast<std::size_t>(item_texts[i].name_length));
        if (labels_on())
            text += "(" + item_texts[i].label + ")";
        put_text(ring, item.mu_start, text);
    }
    const bool left_more = menu->mu_first > 0;
    const bool right_more = menu->mu_last < menu->mu_count;
    if (left_more)
        put_text(ring, 0, "<-");
    if (right_more)
        put_text(ring, width - 2, "->");
    if (open) {
        std::string line(static_cast<std::size_t>(width), ' ');
        const char *explanation = menu->mu_items[k].mu_explanation;
        std::string_view text = explanation != nullptr ? explanation : "";
        // The max keeps a very narrow screen from turning a negative width into a huge unsigned
        // length.
        text = text.substr(0, static_cast<std::size_t>(std::max(0, width - 2 * kExplanationMargin)));
        put_text(line, kExplanationMargin, text);
        write_line(explanation_window, line);
        TDhilite(explanation_window, 0, width - 1, attributes[kExplanation]);
        TDrefresh(explanation_window);
    }
    TDerase(ZRstdmsg);
    write_line(ring_window, ring);
    // The whole line gets its attribute first; the marks and the current item then set theirs on
    // parts of it, so this call has to come before them.
    TDhilite(ring_window, 0, width - 1, attributes[open ? kChoosing : kChosen]);
    if (open) {
        if (left_more)
            TDhilite(ring_window, 0, 1, attributes[kMarks]);
        if (right_more)
            TDhilite(ring_window, width - 2, width - 1, attributes[kMarks]);
        const MENUITEM &item = menu->mu_items[k];
        // The highlight reaches one column beyond the text on both sides: an item in columns 3 to
        // 11 is lit from 2 to 12. The limits keep it on the line.
        TDhilite(ring_window, std::max(0, item.mu_start - 1), std::min(width - 1, item.mu_end + 1),
                 attributes[kCurrent]);
        TDmove(ring_window, 0, std::max(0, item.mu_start - 1));
    }
    // With the ring at the top ZRstdmsg is refreshed too, and before the ring, so that the ring is
    // the later of the two to be painted.
    if (ring_at_top)
        TDrefresh(ZRstdmsg);
    TDrefresh(ring_window);
    current_item = k;
}

// Upper-case letters go through the case table and other characters pass unchanged, so first
// letters compare without regard to case.
unsigned char folded(unsigned char c) { return (CM_AttrTab[c] & CM_A_UPPER) != 0 ? CM_CaseTab[c] : c; }

// Gives 0 for an item with no text, and also for an empty text, whose first byte is the
// terminating zero.
unsigned char first_letter(const MENUITEM &item)
{
    return item.mu_text != nullptr ? folded(static_cast<unsigned char>(item.mu_text[0])) : 0;
}

}  // namespace

extern "C" {

// Sets the style from ZR_MENU, ignoring case. Any value beginning with "ring" selects the ring,
// but the labels go off only for exactly "ring,nofunc"; an unset or unknown value leaves style 0.
void FTmuset(void)
{
    mutype = 0;
    mubutton = 0;
    const char *style = std::getenv("ZR_MENU");
    const std::string value = style != nullptr ? style : "";
    auto same = [&](const char *word) { return strcasecmp(value.c_str(), word) == 0; };
    if (value.size() >= 4 && strncasecmp(value.c_str(), "ring", 4) == 0) {
        mutype = kRingStyle;
        if (same("ring,nofunc"))
            ftshmumap = 0;
    } else if (same("gui") || same("button")) {
        mutype = 3;
        ftshmumap = 0;
        mubutton = same("button") ? 1 : 0;
    }
    // Without a special style ZR_RING_WHERE is not read, and ring_at_top keeps its value.
    if (mutype == 0) {
        mu_where = 0;
        ZRTDflu_firstlineused = 0;
        return;
    }
    mu_where = 0;
    const char *where = std::getenv("ZR_RING_WHERE");
    // ring_at_top, mu_where and ZRTDflu_firstlineused are set from the same test and must agree;
    // anything but "top", or no value, means the bottom.
    ring_at_top = where != nullptr && strcasecmp(where, "top") == 0;
    mu_where = ring_at_top ? 1 : 0;
    ZRTDflu_firstlineused = ring_at_top ? 1 : 0;
}

// Can be called again, since the old windows are deleted first. The explanation and its saved copy
// share one row, so that refreshing the copy later restores what the explanation covered. Returns
// 1 when a window cannot be made, otherwise 0.
int32_t FTinring(void)
{
    TDdelwin(saved_explanation);
    TDdelwin(explanation_window);
    TDdelwin(ring_window);
    ring_window = TDnewwin(1, ZRCOLS, ring_row(), 0);
    explanation_window = TDnewwin(1, ZRCOLS, explanation_row(), 0);
    saved_explanation = TDnewwin(1, ZRCOLS, explanation_row(), 0);
    for (TDWINDOW *window : {ring_window, explanation_window, saved_explanation})
        if (window == nullptr)
            return 1;
    ring_window->viewport_relative = explanation_window->viewport_relative = 0;
    saved_explanation->viewport_relative = 0;
    return 0;
}

// Prepares item_texts, which lay_out and draw rely on, and then draws the ring closed. Returns 0
// when there is no ring window and 1 otherwise, even for an empty menu, which is not drawn.
int32_t FTputring(MENUHDR *menu)
{
    if (ring_window == nullptr)
        return 0;
    if (menu->mu_count > kMostItems) {
        menu->mu_count = kMostItems;
        // Dropping the current menu forces the branch below to lay the shortened menu out afresh.
        ZRFTcurmenu = nullptr;
    }
    for (int32_t i = 0; i < menu->mu_count; ++i) {
        MENUITEM &item = menu->mu_items[i];
        // The text is cut in the caller's own menu: "Save;x" becomes "Save" with a name_length of
        // 4. A repeated call finds no semicolon and changes nothing.
        if (item.mu_text != nullptr)
            if (char *semicolon = std::strchr(item.mu_text, ';'); semicolon != nullptr)
                *semicolon = '\0';
        item_texts[i].name_length = item.mu_text != nullptr ? static_cast<int32_t>(std::strlen(item.mu_text)) : 0;
        const char *label = nullptr;
        if (labels_on()) {
            // A label found through the item's value comes first, then the menumap entry for its
            // position. With neither, the label stays empty, but its parentheses are still counted
            // and drawn.
            label = FTflfrsmu(item.mu_value);
            if (label == nullptr && i < FK_MENU_ITEMS)
                label = menumap[i];
        }
        item_texts[i].label = label != nullptr ? label : "";
    }
    Way way = Way::automatic;
    // A different menu, or one flagged for relayout, starts over at item 0. The flags are cleared
    // here so that the next call keeps the user's place.
    if (menu != ZRFTcurmenu || (menu->mu_flags & (FT_MENU_RELAYOUT | FT_MENU_RELAYOUT2)) != 0) {
        forget_window(menu);
        menu->mu_window = ring_window;
        menu->mu_left_mark = 0;
        menu->mu_right_mark = ZRCOLS - 1;
        menu->mu_colon = -1;
        current_item = 0;
        ZRFTcurmenu = menu;
        menu->mu_flags &= ~(FT_MENU_RELAYOUT | FT_MENU_RELAYOUT2);
        way = Way::forward;
    }
    // The same menu may have come back with fewer items than before.
    if (current_item < 0 || current_item >= menu->mu_count)
        current_item = 0;
    if (menu->mu_count > 0)
        draw(menu, current_item, current_item, way, false);
    return 1;
}

// Runs the choice until something ends it. Returns the chosen item's mu_value, FRS_EV_TIMEOUT, the
// activation of an FRS key, or 0 when the menu is empty, a shift was pending, no key came, or the
// menu key was used.
int32_t ZRFTgetring(MENUHDR *menu, FRS_EVCB *event)
{
    if (shift_pending) {
        shift_pending = false;
        return 0;
    }
    if (menu != ZRFTcurmenu)
        FTputring(menu);
    if (menu->mu_count <= 0)
        return 0;
    if (current_item < 0 || current_item >= menu->mu_count)
        current_item = 0;
    event->event = 0;
    // The screen row has to be saved before the first open draw writes the explanation over it; it
    // is put back after the loop.
    TDoverlay(ZRcurscr, explanation_row(), 0, saved_explanation, 0, 0);
    // Starting with the current item's own letter makes that letter, typed first, move on to the
    // next match instead of finding the current item again.
    unsigned char previous = first_letter(menu->mu_items[current_item]);
    ZRFTstsSetTmoutSecs(event);
    int32_t k = current_item;
    int32_t anchor = k;
    Way way = Way::automatic;
    int32_t chosen = -1;
    int32_t result = 0;
    for (bool reading = true; reading;) {
        draw(menu, k, anchor, way, true);
        KEYSTROKE *key = FTTDgetch(ring_window);
        if (key == nullptr)
            break;
        int32_t code = -1;
        // The timeout is tested before any mapping, and a timed-out key is not treated as a typed
        // character either.
        if (ZRFTtoTimeOut(event) != 0) {
            code = FRS_EV_TIMEOUT;
        } else {
            int32_t mode = 0;
            int32_t validate = 0;
            FKmapkey(key, nullptr, &code, &mode, &validate, nullptr, event);
        }
        // These characters override whatever FKmapkey made of them, but not a key that carries a
        // code of its own.
        const bool plain = key->code == 0 && code != FRS_EV_TIMEOUT;
        const unsigned char c = key->character;
        if (plain && (c == '\t' || c == ' '))
            code = -3;
        else if (plain && (c == '\r' || c == '\n'))
            code = -37;
        else if (plain && c == 0x14) {
            FTsetmmap(ftshmumap != 0 ? 0 : 1);
            // Switching the labels changes the item widths, so the current menu is dropped and the
            // next FTputring lays it out again. The code set below ends the choice with result 0.
            ZRFTcurmenu = nullptr;
            code = FK_CMD_MENU;
        }
        // An event that was filled in during key mapping outranks the code, so these tests come
        // last.
        if (event->event == FRS_EV_FRS_KEY)
            code = FRS_EV_FRS_KEY;
        else if (event->event == FRS_EV_MENU_ITEM)
            code = FRS_EV_MENU_ITEM;
        const int32_t count = menu->mu_count;
        switch (code) {
        case 0:
        case -1: {
            if (!plain)
                break;
            const unsigned char letter = folded(c);
            // A repeated letter searches from the current item; a new letter searches from the
            // first visible item, so matches on the screen come before those that need scrolling.
            const int32_t start = letter == previous ? k : std::max(0, std::min(menu->mu_first, count - 1));
            int32_t matches[2] = {-1, -1};
            int32_t found = 0;
            // Two matches are enough to tell a unique letter from a shared one. The remainder
            // wraps the search round the end of the menu.
            for (int32_t step = 0; step < count && found < 2; ++step) {
                const int32_t i = (start + step) % count;
                if (first_letter(menu->mu_items[i]) == letter)
                    matches[found++] = i;
            }
            // A letter that fits a single item chooses it at once, without Return.
            if (found == 1) {
                chosen = k = matches[0];
                reading = false;
            } else if (found == 2) {
                // For Find, Save, Forms with Find current, typing f searches from 0, matches 0 and
                // 2, and moves to Forms; another f searches from 2, matches 2 and 0, and returns
                // to Find. A new letter takes the first match.
                k = start == k && letter == previous ? matches[1] : matches[0];
                anchor = k;
                way = Way::centred;
            }
            break;
        }
        case FRS_EV_TIMEOUT:
            result = FRS_EV_TIMEOUT;
            reading = false;
            break;
        case FRS_EV_FRS_KEY:
            result = event->activation;
            reading = false;
            break;
        case FRS_EV_MENU_ITEM:
            // An item number outside the menu is ignored and reading goes on.
            if (event->item >= 0 && event->item < count) {
                chosen = k = event->item;
                reading = false;
            }
            break;
        case -45:
            FTprnscr(nullptr);
            break;
        case FK_CMD_MENU:
            result = 0;
            reading = false;
            break;
        case -37:
            chosen = k;
            reading = false;
            break;
        case -5:
            if (menu->mu_last < count) {
                // Pages on: the last visible item becomes the first of the new line. With items 0
                // to 6 shown, the new line is laid out from item 6. That item is still inside the
                // old window, so the window has to be forgotten for draw to move it.
                k = anchor = menu->mu_last - 1;
                way = Way::forward;
                forget_window(menu);
            }
            break;
        case -4:
            if (menu->mu_first >= 1) {
                // The mirror of the page above: the first visible item is taken first and earlier
                // items are added to its left.
                k = anchor = menu->mu_first;
                way = Way::backward;
                forget_window(menu);
            }
            break;
        case -3:
            if (k < count - 1) {
                // The anchor is the item being left, so if the next one is off the line, the new
                // window starts with the old item and shows both. From the last item the move
                // wraps to 0.
                anchor = k++;
                way = Way::forward;
            } else {
                k = anchor = 0;
                way = Way::backward;
            }
            break;
        case -2:
            if (k > 0) {
                // As above in the other direction; from item 0 the move wraps to the last item.
                anchor = k--;
                way = Way::backward;
            } else {
                k = anchor = count - 1;
                way = Way::forward;
            }
            break;
        default:
            break;
        }
        if (plain)
            previous = folded(c);
    }
    // Redraws the ring in its closed look, unless the menu was dropped in the loop and its layout
    // is out of date.
    if (ZRFTcurmenu == menu)
        draw(menu, k, anchor, way, false);
    // The saved row has not changed since it was copied, so it is touched to make the refresh
    // paint it over the explanation.
    TDtouchwin(saved_explanation);
    ZRpda = 0;
    TDrefresh(saved_explanation);
    if (chosen >= 0) {
        const MENUITEM &item = menu->mu_items[chosen];
        // The item's procedure runs before the event is filled in, so the fields set below
        // describe this choice whatever the procedure did to them.
        if (item.mu_proc != nullptr)
            item.mu_proc();
        event->event = FRS_EV_MENU_ITEM;
        event->activation = item.mu_value;
        event->item = chosen;
        // With this flag the next use of the menu starts again at item 0.
        if ((menu->mu_flags & FT_MENU_FORGET) != 0)
            ZRFTcurmenu = nullptr;
        return item.mu_value;
    }
    return result;
}

// Scrolls the ring between choices: -44 brings in earlier items, any other code later ones. The
// pending flag is set even when there is no menu or nothing more to show, so the next ZRFTgetring
// returns 0 in those cases as well.
void FTringShift(int32_t code)
{
    shift_pending = true;
    MENUHDR *menu = ZRFTcurmenu;
    if (menu == nullptr)
        return;
    if (code == -44) {
        if (menu->mu_first > 0) {
            // The edge item is read before forget_window overwrites the range; it becomes the
            // anchor and, through draw, the current item.
            const int32_t old_first = menu->mu_first;
            forget_window(menu);
            draw(menu, old_first, old_first, Way::backward, false);
        }
    } else if (menu->mu_last < menu->mu_count) {
        const int32_t old_last = menu->mu_last - 1;
        forget_window(menu);
        draw(menu, old_last, old_last, Way::forward, false);
    }
}

// An argument of -1 leaves that attribute as it is.
void FTsetring(int32_t choosing, int32_t chosen, int32_t kept, int32_t current, int32_t marks,
               int32_t explanation)
{
    const int32_t values[6] = {choosing, chosen, kept, current, marks, explanation};
    for (int i = 0; i < 6; ++i)
        if (values[i] != -1)
            attributes[i] = values[i];
}

int32_t FTislotus(void) { return FTuselotus; }

int32_t *FTlotusinp(void) { return &lotus_input; }

void ZRFTsnfSetNbrFields(int32_t count) { field_count = count; }

// Moves a highlight over the window's rows and returns the chosen row, or -1 when no key comes or
// MENUCHAR is typed. The ends stop the movement and do not wrap. Unlike in the ring, a newline
// moves down here and only a carriage return chooses.
int32_t FTsmuget(TDWINDOW *window)
{
    int32_t row = 0;
    TDrowhilite(window, row, 8);
    TDmove(window, row, 0);
    TDrefresh(window);
    for (;;) {
        KEYSTROKE *key = FTTDgetch(window);
        if (key == nullptr)
            return -1;
        const int32_t c = key->code != 0 ? key->code : key->character;
        int32_t next = row;
        if (c == '\n' || c == 'J' || c == 'j')
            next = std::min(row + 1, window->lines - 1);
        else if (c == '\v' || c == 'K' || c == 'k')
            next = std::max(row - 1, 0);
        else if (c == '\r')
            return row;
        else if (c == MENUCHAR)
            return -1;
        if (next != row) {
            // The old row loses its highlight before row changes, so one row is lit at a time.
            TDrowhilite(window, row, 0);
            row = next;
            TDrowhilite(window, row, 8);
        }
        TDmove(window, row, 0);
        TDrefresh(window);
    }
}

// Returns the chosen item's own mu_text, which still belongs to the menu, or null when nothing was
// chosen or the box cannot be shown.
char *FTsubmenuinp(MENUHDR *menu, int32_t width)
{
    if (MUswin == nullptr || MUsdwin == nullptr || menu == nullptr || menu->mu_count <= 0)
        return nullptr;
    const int32_t count = menu->mu_count;
    // The box adds four lines and leaves two free below it, so a 24-line screen takes at most 18
    // items.
    if (count > ZRLINES - 6 || width < 1 || width + 4 > ZRTDAllocSize)
        return nullptr;
    // The shared window is resized in place. With 24 lines, 80 columns, 5 items and a width of 20
    // it becomes 9 by 24 at row 13, column 27.
    MUswin->lines = count + 4;
    MUswin->columns = width + 4;
    MUswin->begin_row = ZRLINES - count - 6;
    MUswin->begin_column = (ZRCOLS - width - 4) / 2 - 1;
    TDerase(MUswin);
    TDWINDOW *inside = TDsubwin(MUswin, count + 2, width + 2, MUswin->begin_row + 1, MUswin->begin_column + 1, MUsdwin);
    char *text = nullptr;
    if (inside != nullptr) {
        TDbox(inside, '|', '-', '+');
        // The frame lies one cell inside MUswin and the item area two cells inside. Both are made
        // with MUsdwin, so the frame is drawn before this call.
        TDWINDOW *area = TDsubwin(MUswin, count, width, MUswin->begin_row + 2, MUswin->begin_column + 2, MUsdwin);
        if (area != nullptr) {
            for (int32_t i = 0; i < count; ++i) {
                const char *item = menu->mu_items[i].mu_text != nullptr ? menu->mu_items[i].mu_text : "";
                const std::size_t n = std::min(std::strlen(item), static_cast<std::size_t>(width));
                // The text is cut to the width and copied without padding or a terminating zero;
                // the cells after it are blank from the erase above.
                std::memcpy(area->text[i], item, n);
            }
            // The items were written straight into the cells, past the window routines, so the
            // window is touched to have everything painted.
            TDtouchwin(MUswin);
            TDrefresh(MUswin);
            // The area has one line for each item, so the row serves directly as the item index.
            const int32_t row = FTsmuget(area);
            if (row >= 0)
                text = menu->mu_items[row].mu_text;
        }
    }
    TDerase(MUswin);
    TDrefresh(MUswin);
    return text;
}

}  // extern "C"
