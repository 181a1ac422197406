// Choosing from the menu line: the response typed after ": " matched
// against the item names by unique prefix, menu-item keys, frs keys, the
// shift marks and locator clicks; the responses recorded for replay; and
// the comment line of the test harness behind a leading backslash.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fe_catalog.h"
#include "fe_errors.h"
#include "fe_formsterm.h"
#include "fe_keys.h"
#include "fe_screen.h"
#include "fe_terminal.h"
#include "fe_workstation.h"
#include "portlayer/cm.h"
#include "portlayer/cv.h"
#include "portlayer/pcproc.h"
#include "portlayer/te.h"

namespace {

// Turns what the user does on the menu line into a chosen item and runs that item's routine.
// FTgetmenu loops around FTuserinp: a time-out or an frs key ends the loop, an item number goes to
// FTmumap, and typed text is taken as a shift, a comment or a name compared through prefix.
// Errors, comments and shifts put the line back and ask again. ZRFTmldMenuLocDecode turns a click
// into the same kind of event, from the columns stored when the line was drawn. What is chosen is
// also written for replay by mu_outmenu.
constexpr int32_t kNoMatch = 1;
constexpr int32_t kPrefix = 2;
constexpr int32_t kEqual = 3;
constexpr int32_t kAnswerSize = 260;

// The debug routine a test harness registered, and the test mode the
// harness's access code turns on.
void (*debug_routine)(void) = nullptr;
// Once set by FTgetmenu it stays set for the rest of the run.
bool test_mode = false;

bool test_flag() { return ZRUIfedata()->fd_test_mode != 0; }

bool hidden(const MENUITEM &item) { return (item.mu_flags & FT_MUITEM_HIDDEN) != 0; }

// Hidden items give an empty name, which FTgetmenu passes over, so they cannot be chosen by
// typing.
std::string_view name_of(const MENUITEM &item)
{
    if (hidden(item) || item.mu_text == nullptr)
        return {};
    std::string_view text = item.mu_text;
    return text.substr(0, text.find(';'));
}

unsigned char folded(unsigned char c) { return (CM_AttrTab[c] & CM_A_UPPER) != 0 ? CM_CaseTab[c] : c; }

void dump(const char *format, const char *text)
{
    if (FTdmpmsg != nullptr)
        FTdmpmsg(format, text);
}

// Puts the menu line back after a message or a comment.
void refresh_menu_line(MENUHDR *menu)
{
    // The window's contents have not changed, so it is touched first to have the refresh write it
    // again.
    if (menu != nullptr && menu->mu_window != nullptr) {
        TDtouchwin(menu->mu_window);
        TDrefresh(menu->mu_window);
    }
}

// A line asked for on the message line with recording suspended.
std::string ask(const char *prompt, FRS_EVCB *event)
{
    char answer[kAnswerSize] = {};
    // The old value is saved and put back, as recording may already be suspended by the caller.
    const int32_t suspended = Rcv_disabled;
    Rcv_disabled = 1;
    FTprmthdlr(prompt, answer, 1, event);
    Rcv_disabled = suspended;
    return answer;
}

void record_skip_mark()
{
    TDrcvwrite(TD_BYTE_SKIP_START);
    TDrcvwrite('\n');
    TDrcvwrite(TD_BYTE_SKIP_END);
}

// The shift asked for by "<" or ">", noted in the dump files.
void shift(MENUHDR *menu, const char *direction)
{
    // The shift has to come before mu_trace, which records whatever the menu line then shows.
    FTshiftmenu(menu, direction);
    if (FTdmpmsg != nullptr)
        FTdmpmsg(*direction == '<' ? "Shifting menu items in from the LEFT\n"
                                   : "Shifting menu items in from the RIGHT\n");
    mu_trace(menu);
}

// The comment line and its commands; the statement command runs only
// while the test harness's flag is set.
void mu_comment(MENUHDR *menu, FRS_EVCB *event)
{
    record_skip_mark();
    const std::string comment = ask("comment: ", event);
    dump("COMMENT: %s", comment.c_str());
    // ask keeps the typed keys out of the recording, so the comment is written here, ended by a
    // carriage return like a recorded response.
    TDrcvstr(comment.c_str());
    TDrcvwrite('\r');
    record_skip_mark();
    if (comment == "$_debug") {
        if (debug_routine != nullptr)
            debug_routine();
    } else if (comment == "$_sleep") {
        const std::string seconds = ask("Seconds to sleep? ", event);
        int32_t n = 0;
        // An answer of 5 is passed on as 5000; zero, negative numbers and text that CVan rejects
        // cause no wait.
        if (CVan(seconds.c_str(), &n) == 0 && n > 0)
            PCsleep(static_cast<uint32_t>(n) * 1000U);
    } else if (comment == "$_sql") {
        const std::string statement = ask("SQL Statement? ", event);
        if (test_flag() && FTsqlexec != nullptr)
            FTsqlexec(statement.c_str());
    }
    refresh_menu_line(menu);
}

// The frs key's value that ended the response, noted in the dump files.
int32_t frs_key_value(const FRS_EVCB *event)
{
    if (FTdmpmsg != nullptr)
        FTdmpmsg("A FRSKEY WAS PRESSED WITH VALUE %d\n", static_cast<int>(event->activation));
    return event->activation;
}

}  // namespace

extern "C" {

// Compares without regard to case. Against "Save", "sa" gives kPrefix, "save" kEqual and "saves"
// kNoMatch. An empty response would be a prefix of any longer name, so FTgetmenu deals with it
// beforehand.
int32_t prefix(const char *response, const char *name)
{
    // Unsigned, because folded uses the bytes as table indexes and those above 127 could otherwise
    // be negative.
    const auto *r = reinterpret_cast<const unsigned char *>(response);
    const auto *n = reinterpret_cast<const unsigned char *>(name);
    for (; *r != '\0'; ++r, ++n)
        if (*n == '\0' || folded(*r) != folded(*n))
            return kNoMatch;
    return *n == '\0' ? kEqual : kPrefix;
}

void uerror(MENUHDR *menu, int32_t message, const char *argument)
{
    ZRTDdsmenus();
    ZRUGerr(message, 0, 1, argument);
    refresh_menu_line(menu);
    ZRTDenmenus();
}

// Finds the item by its place among the visible ones, counted from 0: with the second of three
// items hidden, event->item 1 is the third. Gives 0 after running the item's routine and storing
// its value, or 1 after an error message.
int32_t FTmumap(MENUHDR *menu, int32_t *value, FRS_EVCB *event)
{
    int32_t shown = 0;
    for (int32_t i = 0; i < menu->mu_count; ++i) {
        const MENUITEM &item = menu->mu_items[i];
        if (hidden(item))
            continue;
        if (shown++ == event->item) {
            if (item.mu_proc != nullptr)
                item.mu_proc();
            *value = item.mu_value;
            return 0;
        }
    }
    // Users count from 1, the event from 0.
    const std::string number = std::to_string(event->item + 1);
    uerror(menu, E_FT0008_NO_MENU_ITEM, number.c_str());
    return 1;
}

void mu_outmenu(const char *text)
{
    dump("MENU RESPONSE: %s", text);
    if (fdrecover == 0)
        return;
    // With ZRKY set, FTgetmenu leaves recording of the keys as it was, so the choice is just a
    // note between skip marks. Otherwise it suspends recording, and the response written here is
    // the input that replay reads.
    if (ZRKY != 0) {
        TDrcvwrite(TD_BYTE_SKIP_START);
        TDrcvstr("\n\nMENU \"");
        TDrcvstr(text);
        TDrcvstr("\" just selected \n\n");
        TDrcvwrite(TD_BYTE_SKIP_END);
    } else {
        TDrcvstr(text);
        TDrcvwrite('\r');
    }
}

void FTdbginit(void (*routine)(void)) { debug_routine = routine; }

void ZRFTsmShiftMenu(int32_t code)
{
    if (ZRFTcurmenu == nullptr)
        return;
    if (mutype == 2) {
        FTringShift(code);
        return;
    }
    // Code -44 is the left shift, as in the mark table of ZRFTmldMenuLocDecode; other codes shift
    // right.
    shift(ZRFTcurmenu, code == -44 ? "<" : ">");
}

// Leaves event->event at 0 when the click hit nothing.
void ZRFTmldMenuLocDecode(KEYSTROKE *keystroke, FRS_EVCB *event)
{
    event->event = 0;
    MENUHDR *menu = ZRFTcurmenu;
    if (menu == nullptr || keystroke == nullptr)
        return;
    const int32_t menu_row = mu_where != 0 ? 0 : ZRLINES - 1;
    if (keystroke->first_word != menu_row) {
        // Off the menu row, the form gets a try for a menu-only display with the right form flag;
        // any result but a trim pick is dropped below.
        if ((menu->mu_flags & FT_MENU_ONLY) != 0 && FTfrm != nullptr &&
            (FTfrm->frmflags & FD_FRM_TRIM_EVERY_BUILD) != 0) {
            ZRFTfldFrmLocDecode(keystroke, event);
            if (event->event == FRS_EV_TRIM_PICK)
                return;
        }
        event->event = 0;
        if (ZRTDdpDebugPrint != 0)
            ZRTDposPrtObjSelected("NOT on the menu");
        return;
    }
    const int32_t column = keystroke->second_word;
    const bool groups = (menu->mu_flags & FT_MENU_GROUPS) != 0;
    const int32_t first = groups ? menu->mu_first : 0;
    const int32_t end = !groups || menu->mu_last >= menu->mu_count ? menu->mu_count : menu->mu_last + 1;
    // Starts with the visible items left of the shown group, because FTmumap counts over the whole
    // menu.
    int32_t shown = 0;
    for (int32_t i = 0; i < first; ++i)
        shown += hidden(menu->mu_items[i]) ? 0 : 1;
    for (int32_t i = first; i < end; ++i) {
        const MENUITEM &item = menu->mu_items[i];
        if (hidden(item))
            continue;
        // A start of -1 means the item was left off the line. Both ends are inclusive, so the two
        // blanks between items match neither neighbour.
        if (item.mu_start >= 0 && column >= item.mu_start && column <= item.mu_end) {
            event->event = FRS_EV_MENU_ITEM;
            event->item = shown;
            if (ZRTDdpDebugPrint != 0) {
                const std::string note = "menuitem (" + std::string(name_of(item)) + ")";
                ZRTDposPrtObjSelected(note.c_str());
            }
            return;
        }
        ++shown;
    }
    const struct {
        int32_t mark;
        int32_t event;
        const char *note;
    } marks[] = {{menu->mu_left_mark, -44, "<"}, {menu->mu_right_mark, -43, ">"}, {menu->mu_colon, -37, ":"}};
    // Marks not on the line are held as -1. The colon has a column just while FTgetmenu waits for
    // a response to a laid-out menu.
    for (const auto &m : marks)
        if (m.mark >= 0 && column == m.mark) {
            event->event = m.event;
            if (ZRTDdpDebugPrint != 0)
                ZRTDposPrtObjSelected(m.note);
            return;
        }
}

// Waits until Return, the menu command, an frs key, a time-out or the end of input; other keys
// sound the bell. On a workstation the first mapped key ends the wait.
void ZRFTofOnlyFrskeys(TDWINDOW *window, FRS_EVCB *event)
{
    TDrefresh(window);
    ZRFTstsSetTmoutSecs(event);
    while (ZRQWscmSetCurMode(0, QW_LOOP_MENU, 0, 0, 0) != 1) {
        KEYSTROKE *key = FTTDgetch(window);
        if (key == nullptr || ZRFTtoTimeOut(event) != 0)
            return;
        if (key->code == 0 && (key->character == '\r' || key->character == '\n')) {
            event->event = 0;
            return;
        }
        // Preset so that a key left unmapped is not mistaken for a command.
        int32_t code = -1;
        int32_t mode = 0;
        int32_t validate = 0;
        FKmapkey(key, nullptr, &code, &mode, &validate, nullptr, event);
        if (code == FK_CMD_MENU || event->event == FRS_EV_FRS_KEY || ZRQWiqIsQws() != 0)
            return;
        TEput('\a');
    }
}

int32_t FTgetmenu(MENUHDR *menu, FRS_EVCB *event)
{
    // Stands in for a missing event record, so the code below can use event without checking; such
    // a caller gets the return value alone.
    FRS_EVCB own{};
    if (event == nullptr)
        event = &own;
    if (mutype == 2 && menu != nullptr)
        return ZRFTgetring(menu, event);
    event->event = 0;
    if (menu == nullptr) {
        TDerase(ZRstdmsg);
        ZRFTofOnlyFrskeys(ZRstdmsg, event);
        if (event->event == FRS_EV_TIMEOUT)
            return FRS_EV_TIMEOUT;
        if (event->event == FRS_EV_FRS_KEY)
            return frs_key_value(event);
        return 0;
    }
    // A menu not shown yet is put on the line first.
    if (ZRQWiqIsQws() != 0) {
        if (ZRFTcurmenu != menu)
            FTputmenu(menu);
    } else if (menu->mu_inputwin == nullptr && (FTputmenu(menu) == 0 || menu->mu_inputwin == nullptr)) {
        return 0;
    }
    mu_trace(menu);
    // A menu with a prepared line has no stored columns or groups, so the colon position, shifts
    // and comments apply to laid-out menus alone.
    const bool plain_menu = menu->mu_line == nullptr;
    for (;;) {
        const int32_t suspended = Rcv_disabled;
        // The response is recorded by mu_outmenu instead, so it must not be recorded key by key as
        // well. The old setting is put back before any return below.
        if (ZRKY == 0)
            Rcv_disabled = 1;
        if (plain_menu && menu->mu_inputwin != nullptr) {
            menu->mu_colon = menu->mu_inputwin->begin_column;
            if (ZRTDdpDebugPrint != 0) {
                char note[40];
                std::snprintf(note, sizeof note, "Menu colon at %d", static_cast<int>(menu->mu_colon));
                ZRTDptiPrtTraceInfo(note);
            }
        }
        const char *typed = FTuserinp(menu->mu_inputwin, ": ", 0, 1, event);
        menu->mu_colon = -1;
        Rcv_disabled = suspended;
        if (typed == nullptr)
            return 0;
        if (event->event == FRS_EV_TIMEOUT)
            return FRS_EV_TIMEOUT;
        if (event->event == FRS_EV_MENU_ITEM) {
            int32_t value = 0;
            if (FTmumap(menu, &value, event) == 0) {
                event->activation = value;
                return value;
            }
            continue;
        }
        if (event->event == FRS_EV_FRS_KEY)
            return frs_key_value(event);
        // Tested before blanks are stripped: "<" shifts, while " <" is matched as a name.
        if (plain_menu && (typed[0] == '<' || typed[0] == '>')) {
            shift(menu, typed[0] == '<' ? "<" : ">");
            continue;
        }
        while (*typed == ' ' || *typed == '\t')
            ++typed;
        const std::string response = typed;
        if (response.empty()) {
            mu_outmenu("");
            if ((menu->mu_flags & FT_MENU_EMPTY_OK) != 0)
                return 0;
            uerror(menu, E_FT0009_NO_RESPONSE, "");
            continue;
        }
        if (response == "\\bravok" && test_flag())
            test_mode = true;
        // Needs at least one of recovery recording, the test flag, a registered debug routine or
        // the test mode; otherwise the backslash is matched like any other text.
        if (plain_menu && response[0] == '\\' &&
            (fdrecover != 0 || test_flag() || debug_routine != nullptr || test_mode)) {
            mu_outmenu(response.c_str());
            mu_comment(menu, event);
            continue;
        }
        int32_t chosen = -1;
        bool ambiguous = false;
        // With "Save" and "SaveAs", "sa" fits both and is ambiguous, while "save" equals the first
        // and ends the search. An exact match also replaces a single earlier prefix match; a
        // second prefix match stops the loop.
        for (int32_t i = 0; i < menu->mu_count && !ambiguous; ++i) {
            const std::string name(name_of(menu->mu_items[i]));
            if (name.empty())
                continue;
            const int32_t match = prefix(response.c_str(), name.c_str());
            if (match == kEqual) {
                chosen = i;
                break;
            }
            if (match == kPrefix) {
                ambiguous = chosen >= 0;
                chosen = i;
            }
        }
        if (ambiguous) {
            mu_outmenu(response.c_str());
            uerror(menu, E_FT003F_AMBIGUOUS, response.c_str());
            continue;
        }
        if (chosen < 0) {
            mu_outmenu(response.c_str());
            uerror(menu, E_FT0040_NO_SUCH_ITEM, response.c_str());
            continue;
        }
        const MENUITEM &item = menu->mu_items[chosen];
        // The full name is recorded, not the typed prefix: "sa" goes out as "Save".
        mu_outmenu(std::string(name_of(item)).c_str());
        int32_t number = chosen;
        if (plain_menu) {
            // Counted over visible items as in FTmumap, so typing and clicking report the same
            // number for an item.
            number = 0;
            for (int32_t i = 0; i < chosen; ++i)
                number += hidden(menu->mu_items[i]) ? 0 : 1;
            if (menu->mu_inputwin != nullptr) {
                TDmove(menu->mu_inputwin, 0, 0);
                TDrefresh(menu->mu_inputwin);
            }
        }
        if (item.mu_proc != nullptr)
            item.mu_proc();
        event->event = FRS_EV_MENU_ITEM;
        event->activation = item.mu_value;
        event->item = number;
        return item.mu_value;
    }
}

}  // extern "C"
