// The key listing of help: in the compiled form "keysform", the items of
// the current menu with their keys, the frs keys the application declared
// with their explanations, and the forms system's commands that apply in
// the caller's situation with the keys mapped to them.
#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

#include <portlayer/er.h>

#include "eqdefc.h"
#include "fe_errors.h"
#include "fe_tools.h"
#include "forms_codes.h"
#include "forms_control.h"
#include "tools/field_text.h"
#include "tools/help/help_screens.h"

namespace {

using help::bounded;
using help::frs_text;

constexpr int32_t kSetting = 2;
constexpr std::size_t kTitleSize = 80;
constexpr std::size_t kCommandSize = 99;
constexpr std::size_t kCommandLabelSize = 60;
constexpr std::size_t kMapSize = 19;
constexpr std::size_t kLabelSize = 49;

constexpr char kForm[] = "keysform";
constexpr char kTable[] = "keystable";

// The listing modes the display flags select.
constexpr int32_t kModeForms = 0x1;
constexpr int32_t kModeFlags1 = 0x2;
constexpr int32_t kModeBrowser = 0x4;
constexpr int32_t kModeFlags3 = 0x8;

constexpr int32_t kRowListed = 0x1;

// The command whose key label fills each numbered slot.
struct Slot {
    int32_t slot;
    int32_t command;
};
// Slots 8 to 11 have no command, and no command row refers to them. Slot 0 is left out because in
// a command row it stands for the fixed key text.
constexpr Slot kSlots[] = {
    {1, FRS_KEY_MENU},          {2, FRS_KEY_SCROLLUP},      {3, FRS_KEY_SCROLLDOWN},  {4, FRS_KEY_NEXTFIELD},
    {5, FRS_KEY_PREVIOUSFIELD}, {6, FRS_KEY_SCROLLLEFT},    {7, FRS_KEY_SCROLLRIGHT}, {12, FRS_KEY_LEFTCHAR},
    {13, FRS_KEY_RIGHTCHAR},    {14, FRS_KEY_DOWNLINE},     {15, FRS_KEY_UPLINE},     {16, FRS_KEY_NEXTWORD},
    {17, FRS_KEY_PREVIOUSWORD}, {18, FRS_KEY_MODE},         {19, FRS_KEY_REDRAW},     {20, FRS_KEY_DELETECHAR},
    {21, FRS_KEY_RUBOUT},       {22, FRS_KEY_EDITOR},       {23, FRS_KEY_NEWROW},     {24, FRS_KEY_CLEAR},
    {25, FRS_KEY_CLEARREST},    {26, FRS_KEY_DUPLICATE},    {27, FRS_KEY_PRINTSCREEN}, {28, FRS_KEY_NEXTITEM},
    {29, FRS_KEY_SHELL},
};
// Slot numbers index an array directly, so this must stay above the highest slot, now 29.
constexpr int32_t kSlotCount = 30;
constexpr int32_t kEditorSlot = 22;
constexpr int32_t kShellSlot = 29;

// One command row: the slot of its key label (0: the fixed key text), its
// name, the modes it is listed in, its flags and its explanation.
struct CommandRow {
    int32_t slot;
    int32_t label;
    const char *key;
    int32_t modes;
    int32_t flags;
    int32_t explanation;
};
// The modes are combined bits: 0x7 leaves out only kModeFlags3, 0xB only the browser. A command
// whose texts differ by mode has two rows on one slot, as slot 4 has for 0x3 and for 0x8.
constexpr CommandRow kCommands[] = {
    {1, 0x1088000E, "", 0xF, 3, 0x1088000F},   {2, 0x10880010, "", 0x7, 3, 0x10880011},
    {3, 0x10880012, "", 0x7, 3, 0x10880013},   {4, 0x10880014, "", 0x3, 1, 0x10880015},
    {4, 0x10880016, "", 0x8, 1, 0x10880017},   {5, 0x10880018, "", 0x3, 1, 0x10880019},
    {5, 0x1088001A, "", 0x8, 1, 0x1088001B},   {6, 0x1088001C, "", 0x7, 3, 0x1088001D},
    {7, 0x1088001E, "", 0x7, 3, 0x1088001F},   {0, 0x10880020, "[", 0x2, 1, 0x10880021},
    {0, 0x10880022, "[", 0x8, 1, 0x10880023},  {0, 0x10880024, "{", 0x8, 1, 0x10880025},
    {0, 0x10880026, "]", 0x2, 1, 0x10880027},  {0, 0x10880028, "]", 0x8, 1, 0x10880029},
    {0, 0x1088002A, "}", 0x8, 1, 0x1088002B},  {12, 0x1088002C, "", 0xF, 1, 0x1088002D},
    {13, 0x1088002E, "", 0xF, 1, 0x1088002F},  {14, 0x10880030, "", 0xF, 1, 0x10880031},
    {15, 0x10880032, "", 0xF, 1, 0x10880033},  {0, 0x10880034, "^", 0x8, 1, 0x10880035},
    {0, 0x10880036, "=", 0x8, 1, 0x10880037},  {16, 0x10880038, "", 0xB, 1, 0x10880039},
    {17, 0x1088003A, "", 0xB, 1, 0x1088003B},  {18, 0x1088003C, "", 0xB, 1, 0x1088003D},
    {19, 0x1088003E, "", 0xF, 1, 0x1088003F},  {20, 0x10880040, "", 0xB, 1, 0x10880041},
    {21, 0x10880042, "", 0xB, 1, 0x10880043},  {22, 0x10880044, "", 0x1, 3, 0x10880045},
    {23, 0x10880046, "", 0x1, 1, 0x10880047},  {24, 0x10880048, "", 0xB, 1, 0x10880049},
    {25, 0x1088004A, "", 0xB, 1, 0x1088004B},  {26, 0x1088004C, "", 0x1, 1, 0x1088004D},
    {27, 0x1088004E, "", 0x7, 3, 0x1088004F},  {28, 0x10880050, "", 0xF, 1, 0x10880051},
    {29, 0x10880052, "", 0xF, 1, 0x10880053},
};
static_assert(std::size(kCommands) == 35);

// The menu codes of the listing.
constexpr help::PagingCodes kPaging{1, 2, 3, 4, 5};
// Help and end lie outside the paging codes 1 to 5, so help::page does not take them.
constexpr int32_t kHelp = 6;
constexpr int32_t kEnd = 7;

// Once true it stays true and the form is not fetched again; a failed load leaves it false, so the
// next call tries again.
bool form_loaded = false;

// Rows are loaded one by one in the order of the calls, which fixes the order of the listing. A
// row that ZRtbact refuses is dropped without a message.
void load_row(const std::string &command, const std::string &key, const std::string &explanation)
{
    if (ZRtbact(kForm, kTable, 1) == 0)
        return;
    tools::put_cell_text("command", command.c_str());
    tools::put_cell_text("key", key.c_str());
    tools::put_cell_text("explanation", explanation.c_str());
    ZRTBceColEnd();
}

// The caller's number is not itself the mode bit: 2 gives 0x4 and 3 gives 0x8. Numbers outside 1
// to 3, such as 0 or 6, give the forms mode.
int32_t listing_mode(int32_t flags)
{
    switch (flags) {
    case 1:
        return kModeFlags1;
    case 2:
        return kModeBrowser;
    case 3:
        return kModeFlags3;
    default:
        return kModeForms;
    }
}

// The menu's rows and an empty one: the key labels the items were listed
// with.
std::vector<std::string> load_menu(const MENUHDR *menu, char **keylabels)
{
    std::vector<std::string> labels;
    if (menu == nullptr || menu->mu_items == nullptr)
        return labels;
    // The items end at the first null mu_text. keylabels is read at the same index, so when given
    // it needs an entry for each item; a null entry falls back to the label the forms system
    // holds.
    for (int32_t i = 0; menu->mu_items[i].mu_text != nullptr; ++i) {
        const MENUITEM &item = menu->mu_items[i];
        std::string command = item.mu_text;
        // Only the part before a semicolon is listed: "Save;Keep the row" gives "Save". With no
        // semicolon find gives npos, and the limit of 99 applies.
        command = command.substr(0, std::min(command.find(';'), kCommandSize));
        std::string key;
        if (keylabels != nullptr && keylabels[i] != nullptr)
            key = keylabels[i];
        else if (i < FRS_KEY_MENU_MAX)
            key = frs_text(FRS_KEY_MENU_BASE + 1 + i, FRS_ATTR_LABEL, kLabelSize);
        load_row(command, key, item.mu_explanation != nullptr ? item.mu_explanation : "");
        labels.push_back(key);
    }
    load_row("", "", "");
    return labels;
}

// The frs keys with an explanation, from key 40 down, leaving out those
// whose label is empty or a menu item's.
void load_frs_keys(char **keyexpls, const std::vector<std::string> &item_labels)
{
    if (keyexpls == nullptr)
        return;
    bool any = false;
    // An explanation sits at its key number less one, so keyexpls must have FRS_KEY_FRSKEY_MAX
    // entries, null where a key has none.
    for (int32_t key = FRS_KEY_FRSKEY_MAX; key >= 1; --key) {
        const char *explanation = keyexpls[key - 1];
        if (explanation == nullptr)
            continue;
        const std::string label =
            tools::without_trailing_white(frs_text(FRS_KEY_FRSKEY_BASE + key, FRS_ATTR_LABEL, kLabelSize));
        // If a menu item was listed with "Save key" and frs key 1 has that label too, key 1 is
        // skipped because the item's row already shows it. Only the frs label loses its trailing
        // white space before the comparison.
        if (label.empty() || std::find(item_labels.begin(), item_labels.end(), label) != item_labels.end())
            continue;
        load_row("", label, explanation);
        any = true;
    }
    if (any)
        load_row("", "", "");
}

void load_commands(int32_t mode)
{
    std::array<std::string, kSlotCount> slots;
    for (const Slot &slot : kSlots)
        slots[static_cast<std::size_t>(slot.slot)] = frs_text(slot.command, FRS_ATTR_LABEL, kCommandLabelSize);
    // Without a control block the options count as 0, so the shell and editor commands are listed
    // as not allowed.
    const int32_t options = ZRfrscb != nullptr && ZRfrscb->global_options != nullptr
                                ? ZRfrscb->global_options->options
                                : 0;
    for (const CommandRow &row : kCommands) {
        // In browser mode, 0x4, a row with modes 0x7 passes, while one with 0x3 gives 0 and is
        // left out.
        if ((row.flags & kRowListed) == 0 || (row.modes & mode) == 0)
            continue;
        const std::string key = row.slot >= 1 ? slots[static_cast<std::size_t>(row.slot)] : row.key;
        std::string explanation = ERget(row.explanation);
        // A command that is switched off keeps its row and gets a note after its explanation.
        if ((row.slot == kShellSlot && (options & FRS_GL_SHELL) == 0) ||
            (row.slot == kEditorSlot && (options & FRS_GL_EDITOR) == 0))
            explanation += std::string(" ") + ERget(E_FE_KEY_NOT_ALLOWED);
        load_row(ERget(row.label), key, explanation);
    }
}

bool load_form()
{
    if (!form_loaded) {
        LOCATION *location = ZRUFlcfLocateForm();
        // ZRUFgtfGetForm reports success with 0, unlike ZRdispfrm or ZRtbact, where 0 is the
        // failure.
        form_loaded = location != nullptr && ZRUFgtfGetForm(location, kForm) == 0;
    }
    return form_loaded;
}

void declare_menu()
{
    if (ZRinitmu() == 0)
        return;
    // The page items must be declared first: move(0) lends scroll-up to item 1, next page, and
    // scroll-down to item 2, previous page. An item placed ahead of them would receive those keys
    // instead.
    help::declare_paging(kPaging, true);
    ZRnmuact(ERget(0x10A1002B), nullptr, kSetting, kSetting, kHelp);
    ZRFRInternal(0);
    // Frs keys 1 and 3 return the same codes as the help and end items, so the loop in FEhkeys
    // treats key and item alike.
    ZRnfrskact(1, nullptr, kSetting, kSetting, kHelp);
    ZRnmuact(ERget(0x10A1001E), nullptr, kSetting, kSetting, kEnd);
    ZRFRInternal(0);
    ZRnfrskact(3, nullptr, kSetting, kSetting, kEnd);
    ZRendmu();
}

}  // namespace

extern "C" void FEhkeys(const char *title, MENUHDR *menu, char **keylabels, char **keyexpls, int32_t flags)
{
    const std::string heading = tools::without_trailing_white(bounded(title, kTitleSize));
    if (!load_form()) {
        // No key has been lent yet, so this return has nothing to put back.
        ZRUGerr(E_FE0026_NO_HELP_FORM, UG_ERR_ERROR, 1, kForm);
        return;
    }
    tools::put_field_text(kForm, "title", heading.c_str());
    ZRtbinit(kForm, kTable, FRS_MODE_READ);
    ZRtfill();
    // load_menu runs first, being an argument, so the menu's rows stand above the frs keys and are
    // loaded even when keyexpls is null.
    load_frs_keys(keyexpls, load_menu(menu, keylabels));
    load_commands(listing_mode(flags));
    // Made after the rows are loaded, since load_menu may read the labels of the very menu items
    // that move overwrites.
    const help::KeyBindings saved(2, kMapSize, kLabelSize);
    saved.move(0);
    if (ZRdispfrm(kForm, FRS_MODE_READ) != 0) {
        declare_menu();
        for (bool running = true; running;) {
            if (ZRrunform() == 0) {
                // There is no menu code to read here. The form runs again while ZRchkfrm gives 0;
                // another result ends the listing.
                running = ZRchkfrm() == 0;
                continue;
            }
            const int32_t code = ZRretval();
            if (code == kHelp) {
                // The help screen runs with the bindings the caller had, and the scroll keys are
                // lent again once it returns.
                saved.restore();
                FEhhelp("helpkeys.hlp", ERget(E_FE0048_KEYS_HELP));
                saved.move(0);
            } else if (!help::page(kPaging, code, kForm, kTable)) {
                // kEnd arrives here, as would a code that is neither help nor paging.
                running = false;
            }
        }
    }
    ZRendfrm();
    // Stands outside the display test because the keys were lent before ZRdispfrm, so they must go
    // back even when the form was not shown.
    saved.restore();
    // The form stays loaded for later calls, so its table is set up afresh instead of keeping this
    // listing's rows.
    ZRtbinit(kForm, kTable, FRS_MODE_READ);
    ZRtfill();
}
