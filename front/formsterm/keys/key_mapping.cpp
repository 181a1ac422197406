// Mapping a key stroke to a command of the display loops: the emulator's
// and the locator's reports, function and arrow keys and control
// characters through the key map, characters through the character
// operations. A key bound to a menu item maps while a menu is shown, one
// bound to an frs key while the application gave that frs key an
// activation.
#include <array>

#include "forms_control.h"
#include "formsterm/keys/key_map.h"

namespace {

constexpr int32_t kFieldPick = FRS_EV_FIELD_PICK;
constexpr int32_t kTrimPick = FRS_EV_TRIM_PICK;

// The reports of scrolling and moving and the commands they give.
struct FixedReport {
    int32_t report;
    int32_t command;
};
constexpr std::array<FixedReport, 5> kFixedReports = {{
    {-6, -32},    // scrollup
    {-7, -33},    // scrolldown
    {-8, -4},     // upline
    {-9, -5},     // downline
    {-10, -51},   // nextitem
}};

// Locator events that the menu command carries.
bool is_menu_event(int32_t event)
{
    return event == FRS_EV_MENU_ITEM || event == -37 || event == -43 || event == -44;
}

// The key map entry of a plain character, or -1 when it has none.
int32_t entry_of_character(unsigned char c)
{
    if (c == 0x1b)
        return FK_ENTRY_ESC;
    if (c == 0x7f)
        return FK_ENTRY_DEL;
    if (c >= 1 && c <= 26)
        return c - 1;
    return -1;
}

// Whether the global options allow a command.
bool allowed(int32_t code)
{
    const int32_t options = ZRFTglcb != nullptr ? ZRFTglcb->options : 0;
    if (code == FK_CMD_SHELL)
        return (options & FRS_GL_SHELL) != 0;
    if (code == FK_CMD_EDITOR)
        return (options & FRS_GL_EDITOR) != 0;
    return true;
}

}  // namespace

extern "C" {

int32_t FKismapped(KEYMAPENT *entry, int32_t *mode, int32_t *validate, FRS_EVCB *event)
{
    const int32_t code = entry->code;
    if (code >= FK_CODE_MENU_ITEM(1) && code < FK_CODE_FRSKEY(1)) {
        if (FTvismenu() == 0)
            return 1;
        entry->code = FK_CMD_MENU;
        *mode = FK_MODE_BOTH;
        *validate = 0;
        event->event = FRS_EV_MENU_ITEM;
        event->item = code - FK_CODE_MENU_ITEM(1);
        FTdmpmu();
        FTvisclumu();
        return 0;
    }
    if (code >= FK_CODE_FRSKEY(1) && code <= FK_CODE_FRSKEY(FK_FRSKEYS)) {
        const int32_t index = code - FK_CODE_FRSKEY(1);
        const KEYMAPENT &frskey = frsoper[index];
        if (frskey.code == -1)
            return 1;
        entry->code = frskey.code;
        *mode = FK_MODE_BOTH;
        *validate = frskey.mode;
        event->event = FRS_EV_FRS_KEY;
        event->item = index;
        event->validate = frskey.mode;
        event->activate = frskey.level;
        event->activation = frskey.code;
        if (FTdmpmsg != nullptr)
            FTdmpmsg("A FRS KEY WAS PRESSED WITH VALUE %d\n", static_cast<int>(frskey.code));
        FTvisclumu();
        return 0;
    }
    return 1;
}

int32_t FKmapkey(KEYSTROKE *key, FK_LOCATOR_DECODER decoder, int32_t *code, int32_t *mode,
                 int32_t *validate, char *, FRS_EVCB *event)
{
    if (key == nullptr) {
        if (code != nullptr)
            *code = -1;
        return 1;
    }
    FRS_EVCB unused{};
    FRS_EVCB &ev = event != nullptr ? *event : unused;
    int32_t out_code = -1;
    int32_t out_mode = 0;
    int32_t out_validate = 0;
    int32_t result = 1;
    const auto command = [&](int32_t c) {
        out_code = c;
        out_mode = FK_MODE_BOTH;
        result = 0;
    };
    // A key of the key map: a command, or what FKismapped makes of it.
    const auto through_map = [&](int32_t entry) {
        KEYMAPENT copy = keymap[entry];
        if (copy.code < -1) {
            out_code = copy.code;
            out_mode = copy.mode;
            ev.event = copy.code;
            result = 0;
        } else if (FKismapped(&copy, &out_mode, &out_validate, &ev) == 0) {
            out_code = copy.code;
            result = 0;
        }
    };
    const int32_t kind = key->code;
    if (kind == TD_REPORT_LOCATOR) {
        if (decoder == nullptr) {
            ev.event = 0;
        } else {
            decoder(key, &ev);
            if (is_menu_event(ev.event)) {
                if (ev.event == FRS_EV_MENU_ITEM) {
                    FTdmpmu();
                    FTvisclumu();
                }
                command(FK_CMD_MENU);
            } else if (ev.event != 0) {
                command(ev.event);
            }
        }
    } else if (kind == TD_REPORT_FIELD) {
        command(kFieldPick);
        ev.event = kFieldPick;
        ev.field = key->first_word;
        ev.row = key->second_word;
        ev.column = key->third_word;
    } else if (kind == TD_REPORT_MENU_ITEM) {
        if (FTvismenu() != 0) {
            command(FK_CMD_MENU);
            ev.event = FRS_EV_MENU_ITEM;
            ev.item = key->first_word + (key->second_word != 0 ? ZRFTmiMenuInx() : 0);
            FTdmpmu();
            FTvisclumu();
        }
    } else if (kind == TD_REPORT_TRIM) {
        command(kTrimPick);
        ev.event = kTrimPick;
        ev.item = key->first_word;
    } else if (kind >= TD_KEY_UP && kind <= TD_KEY_PF40) {
        through_map(FK_ENTRY_OF_KEY(kind));
    } else if (kind == 0) {
        const unsigned char c = key->character;
        const int32_t entry = entry_of_character(c);
        if (froperation[c] != FK_NO_OPERATION) {
            out_code = froperation[c];
            out_mode = fropflg[c];
            ev.event = 0;
            result = 0;
        } else if (entry >= 0) {
            through_map(entry);
        } else {
            ev.event = 0;
            result = 0;
        }
    } else {
        for (const FixedReport &fixed : kFixedReports) {
            if (fixed.report == kind) {
                command(fixed.command);
                ev.event = fixed.command;
            }
        }
    }
    if (!allowed(out_code)) {
        out_code = -1;
        result = 1;
    }
    if (code != nullptr)
        *code = out_code;
    if (mode != nullptr)
        *mode = out_mode;
    if (validate != nullptr)
        *validate = out_validate;
    return result;
}

}  // extern "C"
