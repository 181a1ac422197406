// The classic menu line: a form's menu laid out in overlapping groups on
// the bottom line, each item's key label after its name, "<" and ">"
// where more items lie left or right, and the part after ": " where the
// response is typed. Also the little the rest of the forms terminal layer
// asks of it: whether a menu is shown, its first shown item, the cursor
// put back on it, its text recorded for keystroke recovery, and its width
// after a change of column mode.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fe_formsterm.h"
#include "fe_screen.h"
#include "fe_keys.h"
#include "fe_terminal.h"
#include "fe_workstation.h"

namespace {

// Lays a menu's items out on the bottom row, draws the part of them that fits and leaves the rest
// of the row for the typed response. FTmuinit has to make the windows first. FTputmenu then makes
// a menu current, calls FTmulimits when a new layout is asked for and draws through FTdispmenu.
// FTmulimits leaves its group marks in the item flags; FTshiftmenu moves mu_first and mu_last
// along them with FTnxtset and FTprvset and draws again. FTdispmenu also stores the columns of
// items and marks, against which locator clicks are later matched.
TDWINDOW *menu_window = nullptr;   // the menu line
TDWINDOW *input_window = nullptr;  // the record of the response's part of it

// Longest line handled, in characters: FTdispmenu leaves off whole items that would pass it, and
// mu_trace cuts its copy there.
constexpr int32_t kMostLine = 1000;
constexpr int32_t kRingStyle = 2;
constexpr int32_t kPopupStyle = 3;
constexpr int32_t kMostPopupItems = 18;

// Room on the line for the groups, for an item alone, and an item name's
// share of that room when it is shown cut.
int32_t usable_width() { return ZRCOLS - 15; }
// Two less than usable_width(), for the blanks the line starts with. At 80 columns that is 63 of
// 65: the fullest line with both marks comes to 3 + 63 + 2 + 2 = 70, which leaves 80 - 1 - 70 = 9
// columns for the response.
int32_t alone_width() { return ZRCOLS - 17; }

bool hidden(const MENUITEM &item) { return (item.mu_flags & FT_MUITEM_HIDDEN) != 0; }

// The item's name: its text up to ";" (the layout cuts it there in place).
std::string_view name_of(const MENUITEM &item)
{
    std::string_view text = item.mu_text != nullptr ? item.mu_text : "";
    return text.substr(0, text.find(';'));
}

// The label shown after an item, or null: the frs key bound to its value,
// else the menu-item key numbered `position`.
const char *label_of(const MENUITEM &item, int32_t position)
{
    if (ftshmumap == 0)
        return nullptr;
    if (const char *label = FTflfrsmu(item.mu_value); label != nullptr)
        return label;
    if (position < 0 || position >= FK_MENU_ITEMS)
        return nullptr;
    const char *label = menumap[position];
    // An empty label counts as none, so no bare "()" is drawn.
    return label != nullptr && *label != '\0' ? label : nullptr;
}

int32_t length(const char *text) { return text != nullptr ? static_cast<int32_t>(std::strlen(text)) : 0; }

// Columns an item takes: its name and its label in parentheses.
int32_t width_of(const MENUITEM &item, int32_t shown_before)
{
    const char *label = label_of(item, shown_before);
    return static_cast<int32_t>(name_of(item).size()) + (label != nullptr ? length(label) + 2 : 0);
}

// Items shown before item `index`.
int32_t shown_before(const MENUHDR *menu, int32_t index)
{
    int32_t shown = 0;
    for (int32_t i = 0; i < index; ++i)
        shown += hidden(menu->mu_items[i]) ? 0 : 1;
    return shown;
}

void trace(const char *text)
{
    if (ZRTDdpDebugPrint != 0)
        ZRTDptiPrtTraceInfo(text);
}

// Writes one item (its share of the line when it is shown cut) onto `line`.
void put_item(std::string &line, const MENUITEM &item, const char *label)
{
    std::string_view name = name_of(item);
    std::string_view tag = label != nullptr ? label : "";
    if ((item.mu_flags & FT_MUITEM_CUT) != 0) {
        std::size_t name_share = static_cast<std::size_t>(alone_width());
        std::size_t tag_share = 0;
        if (label != nullptr) {
            name_share = static_cast<std::size_t>(alone_width() / 2);
            tag_share = static_cast<std::size_t>(alone_width()) - name_share - 2;
            // The shorter part gives its spare columns to the other. At 80 columns the shares
            // start at 31 and 30; a label of 3 raises the name's share to 58, and 58 + 2 + 3 is
            // again 63.
            if (tag.size() < tag_share) {
                name_share += tag_share - tag.size();
                tag_share = tag.size();
            } else if (name.size() < name_share) {
                tag_share += name_share - name.size();
            }
        }
        name = name.substr(0, name_share);
        tag = tag.substr(0, tag_share);
    }
    line.append(name);
    if (label != nullptr) {
        line.push_back('(');
        line.append(tag);
        line.push_back(')');
    }
}

}  // namespace

extern "C" {

// Gives 0 once the windows exist and 1 when one could not be made; the ring style is left to
// FTinring.
int32_t FTmuinit(void)
{
    if (mutype == kRingStyle)
        return FTinring();
    // A second start makes the windows afresh.
    TDdelwin(input_window);
    TDdelwin(menu_window);
    // As with the menu line above, the subwindow goes before the window it was cut from.
    TDdelwin(MUsdwin);
    TDdelwin(MUswin);
    menu_window = TDnewwin(1, ZRTDAllocSize - 1, ZRLINES - 1, 0);
    if (menu_window == nullptr)
        return 1;
    menu_window->viewport_relative = 0;
    input_window = TDsubwin(menu_window, 0, 0, ZRLINES - 1, 0, nullptr);
    MUswin = TDnewwin(ZRLINES - 1, ZRTDAllocSize, 0, 0);
    MUsdwin = MUswin != nullptr ? TDsubwin(MUswin, 0, 0, 0, 0, nullptr) : nullptr;
    if (input_window == nullptr || MUswin == nullptr || MUsdwin == nullptr)
        return 1;
    ZRQWmiMenuInit(FTflfrsmu, menumap);
    return 0;
}

int32_t FTvismenu(void) { return ZRFTcurmenu != nullptr ? 1 : 0; }

int32_t ZRFTmiMenuInx(void) { return ZRFTcurmenu != nullptr ? ZRFTcurmenu->mu_first : 0; }

void FTvisclumu(void)
{
    if (mutype == kRingStyle || mutype == kPopupStyle || menu_window == nullptr)
        return;
    TDmove(menu_window, 0, 0);
    TDrefresh(menu_window);
}

// The text is read back from the window, so what gets recorded is the line last drawn, whatever
// menu is passed.
void mu_trace(MENUHDR *)
{
    if (fdrecover == 0 || menu_window == nullptr)
        return;
    char line[kMostLine + 1];
    std::vector<char> text(static_cast<std::size_t>(menu_window->columns) + 1);
    TDwin_str(menu_window, text.data(), 1);
    std::strncpy(line, text.data(), kMostLine);
    // strncpy writes no terminator when the text fills the whole count.
    line[kMostLine] = '\0';
    if (ZRFTmpbMenuPrintBuf != nullptr)
        std::strcpy(ZRFTmpbMenuPrintBuf, line);
    // The skip marks set this text apart from the recorded responses around it.
    TDrcvwrite(TD_BYTE_SKIP_START);
    TDrcvwrite('\n');
    TDrcvstr(line);
    TDrcvwrite('\n');
    TDrcvwrite(TD_BYTE_SKIP_END);
}

void FTdmpmu(void) { mu_trace(ZRFTcurmenu); }

int32_t FTputmenu(MENUHDR *menu)
{
    ZRFTcsChgSize();
    if (ZRQWpmPutMenu(menu) != 0) {
        // The workstation shows the menu; it stays the current one so that
        // the items the user picks there are found.
        ZRFTcurmenu = menu;
        return 0;
    }
    if (menu == nullptr) {
        TDerase(ZRstdmsg);
        TDrefresh(ZRstdmsg);
        ZRFTcurmenu = nullptr;
        return 1;
    }
    if (mutype == kRingStyle)
        return FTputring(menu);
    if (menu_window == nullptr)
        return 0;
    TDmove(menu_window, 0, 0);
    // A prepared popup menu with at most 18 items, each name at most ZRCOLS - 10 wide (70 at 80
    // columns), is neither drawn here nor made current. One item too wide sends it to the menu
    // line instead.
    if (menu->mu_line != nullptr && mu_popup != 0 && (menu->mu_flags & FT_MENU_POPUP) != 0 &&
        menu->mu_count <= kMostPopupItems) {
        bool narrow = true;
        for (int32_t i = 0; i < menu->mu_count; ++i)
            narrow = narrow && static_cast<int32_t>(name_of(menu->mu_items[i]).size()) <= ZRCOLS - 10;
        if (narrow)
            return 1;
    }
    menu->mu_window = menu_window;
    menu->mu_inputwin = input_window;
    // The flags are cleared along with the work, so the layout is done once for each request and
    // later calls keep the group the user shifted to.
    if (menu->mu_line == nullptr && (menu->mu_flags & (FT_MENU_RELAYOUT | FT_MENU_RELAYOUT2)) != 0) {
        menu->mu_flags &= ~(FT_MENU_RELAYOUT | FT_MENU_RELAYOUT2);
        FTmulimits(menu);
    }
    ZRFTcurmenu = menu;
    return FTdispmenu(menu);
}

// Splits the visible items into groups that fit usable_width(), neighbours sharing one item where
// possible. Four items of width 20 at 80 columns: used reaches 22, then 44, then 66, which is over
// 65. Item 1 therefore ends the first group and also starts the second, which counts 20 + 4 + 20 =
// 44; item 3 overflows in the same way, so the groups are 0-1, 1-2 and 2-3.
int32_t FTmulimits(MENUHDR *menu)
{
    MENUITEM *items = menu->mu_items;
    menu->mu_first = 0;
    menu->mu_last = 0;
    menu->mu_flags &= ~FT_MENU_GROUPS;
    int32_t first_group_last = -1;
    // Remembers the first group's end; later calls change nothing.
    auto end_first_group = [&](int32_t index) {
        if (first_group_last < 0)
            first_group_last = index;
    };
    // Counts the two leading blanks; each item then adds its width and the two blanks behind it.
    int32_t used = 2;
    int32_t group_start = 0;
    int32_t previous = -1;
    int32_t previous_width = 0;
    int32_t shown = 0;
    for (int32_t i = 0; i < menu->mu_count; ++i) {
        MENUITEM &item = items[i];
        item.mu_flags &= ~(FT_MUITEM_GROUP_END | FT_MUITEM_ALONE | FT_MUITEM_CUT);
        if (item.mu_text != nullptr)
            if (char *semicolon = std::strchr(item.mu_text, ';'); semicolon != nullptr)
                *semicolon = '\0';
        if (hidden(item))
            continue;
        const int32_t w = width_of(item, shown++);
        used += w;
        if (w > alone_width()) {
            // A cut item shares its group with nothing, so the group before it must be closed
            // first. If that group held one item, it is marked alone too, since there is no second
            // item to share.
            if (previous >= 0) {
                items[previous].mu_flags |= FT_MUITEM_GROUP_END;
                end_first_group(previous);
                if (previous == group_start)
                    items[previous].mu_flags |= FT_MUITEM_ALONE;
            }
            item.mu_flags |= FT_MUITEM_GROUP_END | FT_MUITEM_ALONE | FT_MUITEM_CUT;
            group_start = i;
            used = 0;
            menu->mu_flags |= FT_MENU_GROUPS;
            end_first_group(i);
        } else if (used == usable_width() && i + 1 < menu->mu_count) {
            // An exact fit closes the group at this item itself. The last item is excepted, as
            // nothing follows it that would need another group.
            item.mu_flags |= FT_MUITEM_GROUP_END;
            end_first_group(i);
            if (previous == group_start) {
                used = 0;
                item.mu_flags |= FT_MUITEM_ALONE;
            } else {
                used = w + 2;
            }
            group_start = i;
            menu->mu_flags |= FT_MENU_GROUPS;
        } else if (used > usable_width() && previous >= 0) {
            items[previous].mu_flags |= FT_MUITEM_GROUP_END;
            // A group of one cannot hand its item on, or the next group would start at the same
            // place and a shift would not move on; the next one starts at the new item.
            if (previous == group_start) {
                items[previous].mu_flags |= FT_MUITEM_ALONE;
                group_start = i;
                used = w + 2;
            } else {
                group_start = previous;
                used = w + 4 + previous_width;
                // Even beside the shared item alone this one is too wide, so it gets a group to
                // itself.
                if (used > usable_width()) {
                    group_start = i;
                    item.mu_flags |= FT_MUITEM_GROUP_END | FT_MUITEM_ALONE;
                    used = 0;
                }
            }
            end_first_group(previous);
            menu->mu_flags |= FT_MENU_GROUPS;
        }
        used += 2;
        previous = i;
        previous_width = w;
    }
    // An inclusive index when there are groups, but mu_count when the items fit on one line.
    // FTnxtset, FTshiftmenu and FTdispmenu also take mu_count to mean "up to the end".
    menu->mu_last = first_group_last >= 0 ? first_group_last : menu->mu_count;
    return 1;
}

// Finds mu_last for the group that starts at mu_first; running off the items without meeting a
// group end gives mu_count.
void FTnxtset(MENUHDR *menu)
{
    const MENUITEM *items = menu->mu_items;
    const int32_t first = menu->mu_first;
    if ((items[first].mu_flags & FT_MUITEM_ALONE) != 0) {
        menu->mu_last = first;
        return;
    }
    int32_t last = first + 1;
    while (last < menu->mu_count && (items[last].mu_flags & FT_MUITEM_GROUP_END) == 0)
        ++last;
    // An item marked alone is not part of this group, so the group stops before it.
    if (last < menu->mu_count && (items[last].mu_flags & FT_MUITEM_ALONE) != 0)
        --last;
    menu->mu_last = last;
}

// The reverse of FTnxtset: from mu_last it walks back to the previous group end. That item is
// shared and becomes mu_first, unless it is marked alone, when the group starts one after it.
void FTprvset(MENUHDR *menu)
{
    const MENUITEM *items = menu->mu_items;
    const int32_t last = menu->mu_last;
    if (last < menu->mu_count && (items[last].mu_flags & FT_MUITEM_ALONE) != 0) {
        menu->mu_first = last;
        return;
    }
    int32_t first = last - 1;
    while (first > 0 && (items[first].mu_flags & FT_MUITEM_GROUP_END) == 0)
        --first;
    if (first < 0)
        first = 0;
    else if ((items[first].mu_flags & FT_MUITEM_GROUP_END) != 0 &&
             (items[first].mu_flags & FT_MUITEM_ALONE) != 0)
        ++first;
    menu->mu_first = first;
}

void FTshiftmenu(MENUHDR *menu, const char *direction)
{
    // Without groups everything is on the line already, so there is nothing to shift to.
    if (menu == nullptr || direction == nullptr || (menu->mu_flags & FT_MENU_GROUPS) == 0 ||
        menu->mu_count == 0)
        return;
    const MENUITEM *items = menu->mu_items;
    const int32_t final_item = menu->mu_count - 1;
    if (*direction == '>') {
        // Equal ends mean a group of one, which is stepped over. Otherwise the last item shown
        // starts the next group, and from the final group the shift wraps to item 0.
        if (menu->mu_first == menu->mu_last)
            menu->mu_first = menu->mu_last == final_item ? 0 : menu->mu_last + 1;
        else if (menu->mu_last == menu->mu_count)
            menu->mu_first = 0;
        else
            menu->mu_first = (items[menu->mu_last].mu_flags & FT_MUITEM_ALONE) != 0 ? menu->mu_last + 1
                                                                                   : menu->mu_last;
        FTnxtset(menu);
    } else {
        // Set when a shift left from the first group wraps to a final item standing alone: both
        // ends are known then and FTprvset is not needed.
        bool at_once = false;
        if (menu->mu_first == 0) {
            if ((items[final_item].mu_flags & FT_MUITEM_ALONE) != 0) {
                menu->mu_first = menu->mu_last = final_item;
                at_once = true;
            } else {
                menu->mu_last = menu->mu_count;
            }
        } else if (menu->mu_first == menu->mu_last ||
                   (items[menu->mu_first - 1].mu_flags & FT_MUITEM_ALONE) != 0) {
            menu->mu_last = menu->mu_first - 1;
        } else {
            menu->mu_last = menu->mu_first;
        }
        if (!at_once)
            FTprvset(menu);
    }
    FTdispmenu(menu);
}

int32_t FTdispmenu(MENUHDR *menu)
{
    MENUITEM *items = menu->mu_items;
    ZRTDnwpdmenu();
    for (int32_t i = 0; i < menu->mu_count; ++i)
        if (!hidden(items[i])) {
            const std::string name(name_of(items[i]));
            const char *label = label_of(items[i], i);
            ZRTDpdmenuitem(name.c_str(), label != nullptr ? label : "");
        }
    ZRTDedpdmenu();

    std::string line;
    // A prepared line is drawn as it stands; no item positions or shift marks are set for it.
    if (menu->mu_line != nullptr) {
        line = std::string(menu->mu_line).substr(0, kMostLine);
    } else {
        const bool groups = (menu->mu_flags & FT_MENU_GROUPS) != 0;
        const int32_t first = groups ? menu->mu_first : 0;
        const int32_t end = !groups || menu->mu_last >= menu->mu_count ? menu->mu_count : menu->mu_last + 1;
        // Key labels go by place in the whole menu, so counting resumes from the items left of
        // this group: with none hidden, a group starting at item 2 uses menumap[2] first.
        int32_t shown = shown_before(menu, first);
        trace("");
        line.reserve(static_cast<std::size_t>(kMostLine));
        if (first > 0) {
            line.assign("<  ");
            menu->mu_left_mark = 0;
            trace("Menu back scroll at 0");
        } else {
            line.assign("  ");
            menu->mu_left_mark = -1;
        }
        for (int32_t i = first; i < end; ++i) {
            MENUITEM &item = items[i];
            // Items outside the group keep their old columns, so a reader of these must keep to
            // the same range of items.
            item.mu_start = item.mu_end = -1;
            if (hidden(item))
                continue;
            std::string text;
            put_item(text, item, label_of(item, shown++));
            // An item that would take the line past its limit is left off.
            if (line.size() + text.size() + 2 > static_cast<std::size_t>(kMostLine))
                continue;
            item.mu_start = static_cast<int32_t>(line.size());
            line += text;
            // The end is inclusive: a 9-character item first on an unshifted line has columns 2 to
            // 10, and the next starts at 13.
            item.mu_end = static_cast<int32_t>(line.size()) - 1;
            line += "  ";
            if (ZRTDdpDebugPrint != 0) {
                char note[kMostLine + 64];
                std::snprintf(note, sizeof note, "Menuitem '%s' (%d), coords are %d - %d",
                              std::string(name_of(item)).c_str(), static_cast<int>(item.mu_value),
                              static_cast<int>(item.mu_start), static_cast<int>(item.mu_end));
                trace(note);
            }
        }
        if (groups && end < menu->mu_count && line.size() + 2 <= static_cast<std::size_t>(kMostLine)) {
            menu->mu_right_mark = static_cast<int32_t>(line.size());
            char note[64];
            std::snprintf(note, sizeof note, "Menu forward scroll at %d", static_cast<int>(line.size()));
            trace(note);
            line += "> ";
        } else {
            menu->mu_right_mark = -1;
        }
    }

    const int32_t used = static_cast<int32_t>(line.size());
    const int32_t room = ZRCOLS - 1 - used;
    // With no column left for a response nothing is drawn, and the input window stays where it
    // was.
    if (room < 1 || menu_window == nullptr)
        return 0;
    TDWINDOW *placed = TDsubwin(menu_window, 1, room, ZRLINES - 1, used, input_window);
    if (placed == nullptr)
        return 0;
    input_window = placed;
    menu->mu_inputwin = placed;

    std::vector<char> text(line.begin(), line.end());
    text.push_back('\0');
    TDerase(menu_window);
    TDaddstr(menu_window, text.data());
    ZRTDmnline(0, ZRLINES - 1, text.data());
    TDerase(ZRstdmsg);
    TDaddstr(ZRstdmsg, text.data());
    TDtouchwin(ZRstdmsg);
    TDerase(input_window);
    // Raised for this one refresh and then put back as it was.
    const int32_t leave = menu_window->leave;
    menu_window->leave = 1;
    TDrefresh(menu_window);
    menu_window->leave = leave;
    return 1;
}

// The first frs key bound to the value decides: if no keymap entry carries that key the answer is
// null, and later frs keys are not tried.
char *FTflfrsmu(int32_t value)
{
    for (int32_t n = 1; n <= FK_FRSKEYS; ++n) {
        if (frsoper[n - 1].code != value)
            continue;
        for (const KEYMAPENT &entry : keymap)
            if (entry.code == FK_CODE_FRSKEY(n))
                return entry.label;
        return nullptr;
    }
    return nullptr;
}

// FTmulimits measures labels under this flag, so a menu laid out before a change needs a new
// layout for its groups to fit.
void FTsetmmap(int32_t flag) { ftshmumap = flag; }

int32_t FTinqmmap(void) { return ftshmumap; }

void FTgtrefmu(void)
{
    if (menu_window == nullptr)
        return;
    // The window's own text is saved and written again, so no menu has to be current.
    std::vector<char> text(static_cast<std::size_t>(menu_window->columns) + 1);
    TDwin_str(menu_window, text.data(), 1);
    TDerase(menu_window);
    TDaddstr(menu_window, text.data());
    TDrefresh(menu_window);
}

void ZRFTmscMenuSizeChg(int32_t wide)
{
    const int32_t width = wide != 0 ? ZRTDYO : ZRTDYN;
    // Kept within the width FTmuinit made the window with, one column less than the screen's.
    if (menu_window != nullptr)
        menu_window->columns = std::clamp(width - 1, 1, ZRTDAllocSize - 1);
    if (MUswin != nullptr)
        MUswin->columns = std::clamp(width, 1, ZRTDAllocSize);
}

}  // extern "C"
