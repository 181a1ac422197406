// The forms system's attributes: the activation options, the key map and
// labels of commands, the time-out, the terminal's size and cursor, the
// last command and error, and the global option bits.
#include <cstring>

#include "fe_formsterm.h"
#include "runtime/inquire_set/inquire_set.h"
#include "runtime/runtime_state.h"

namespace {

using frs::inquire::argument_of;
using frs::inquire::put_text;

// The activation-option switch of each handler code that has one.
struct SwitchRow {
    int32_t code;
    // An index into av_switch, not the value of the switch.
    int32_t word;
};
// RTinqsys and RTsetsys try this table before their own cases, so a code added here is handled in
// both directions without a case of its own.
constexpr SwitchRow kSwitches[] = {
    {RT_H_VALIDATE_NEXT, FRS_AV_VALIDATE_NEXT},       {RT_H_VALIDATE_PREVIOUS, FRS_AV_VALIDATE_PREVIOUS},
    {RT_H_VALIDATE_MENU, FRS_AV_VALIDATE_MENU},       {RT_H_VALIDATE_KEYS, FRS_AV_VALIDATE_KEYS},
    {RT_H_VALIDATE_MENUITEM, FRS_AV_VALIDATE_MENUITEM}, {RT_H_ACTIVATE_NEXT, FRS_AV_ACTIVATE_NEXT},
    {RT_H_ACTIVATE_PREVIOUS, FRS_AV_ACTIVATE_PREVIOUS}, {RT_H_ACTIVATE_MENU, FRS_AV_ACTIVATE_MENU},
    {RT_H_ACTIVATE_KEYS, FRS_AV_ACTIVATE_KEYS},       {RT_H_ACTIVATE_MENUITEM, FRS_AV_ACTIVATE_MENUITEM},
    {RT_H_ACTIVATE_BEFORE, FRS_AV_ACTIVATE_BEFORE},
};

// The switch of a handler code, null when it has none or the forms
// system has no control block.
int32_t *switch_of(int32_t code)
{
    // Both levels are checked because either pointer may be null; the callers then treat the code
    // as having no switch.
    if (ZRfrscb == nullptr || ZRfrscb->activation_options == nullptr)
        return nullptr;
    for (const SwitchRow &row : kSwitches)
        if (row.code == code)
            return &ZRfrscb->activation_options->av_switch[row.word];
    return nullptr;
}

// Command codes: internal commands, menu items 1 to 25, frs keys 1 to 68.
constexpr int32_t kFirstCommand = 2000, kLastCommand = 2029;
// Items are numbered from 1, so the base value itself is not a command.
constexpr int32_t kFirstMenuItem = FRS_KEY_MENU_BASE + 1, kLastMenuItem = FRS_KEY_MENU_BASE + FRS_KEY_MENU_MAX;
constexpr int32_t kFirstFrsKey = FRS_KEY_FRSKEY_BASE + 1, kLastFrsKey = FRS_KEY_FRSKEY_BASE + FRS_FRSKEY_COUNT;

// Both ends belong to the range.
bool within(int32_t value, int32_t first, int32_t last) { return value >= first && value <= last; }

// The PF base itself is left out because PF keys count from 1. The arrow test relies on the arrow
// codes being consecutive, from up to left.
bool is_key(int32_t key)
{
    return within(key, FRS_KEY_CONTROL_BASE, FRS_KEY_CONTROL_DEL) ||
           within(key, FRS_KEY_PF_BASE + 1, FRS_KEY_PF_BASE + FRS_KEY_PF_MAX) ||
           within(key, FRS_KEY_UPARROW, FRS_KEY_LEFTARROW);
}

void put_integer(void *value, int32_t integer) { *static_cast<int32_t *>(value) = integer; }

// What RTstspec keeps.
int32_t special_value = 0;

// Sets or clears a bit of the global options.
void set_option(int32_t bit, bool on)
{
    // Without a global block the request is dropped and the caller is not told.
    FRS_GLCB *options = frs::global_options();
    if (options == nullptr)
        return;
    if (on)
        options->options |= bit;
    else
        options->options &= ~bit;
}

}  // namespace

extern "C" {

// The 0 for a code without a switch looks the same as a switch that is off, which is why
// RTvaldecode and RTinqsys ask switch_of first.
int32_t RTivalsys(int32_t code)
{
    const int32_t *word = switch_of(code);
    return word != nullptr ? *word : 0;
}

// A value that is_switch rejects leaves the old setting in place, without a message.
void RTsvalsys(int32_t code, int32_t value)
{
    int32_t *word = switch_of(code);
    if (word != nullptr && frs::inquire::is_switch(value))
        *word = value;
}

// The return value says whether the code is an activation option at all, not whether the value was
// accepted: a refused value still returns 1 and changes nothing.
int32_t RTvaldecode(int32_t set, int32_t code, int32_t *value)
{
    if (switch_of(code) == nullptr)
        return 0;
    if (set != 0)
        RTsvalsys(code, *value);
    else
        *value = RTivalsys(code);
    return 1;
}

// Reports the bad command itself, so the map and label calls just return 0 after it. The limits
// are inclusive: 2000 and 2029 both pass.
int32_t RTchkcmd(int32_t command)
{
    if (within(command, kFirstCommand, kLastCommand) || within(command, kFirstMenuItem, kLastMenuItem) ||
        within(command, kFirstFrsKey, kLastFrsKey))
        return 1;
    frs::report(E_FR_BAD_COMMAND);
    return 0;
}

// FTinqmap works in a local buffer, and put_text then copies at most FSI_INQ_TEXT characters and a
// closing null, so result needs room for that many and one more.
int32_t RTimap(int32_t command, char *result)
{
    if (RTchkcmd(command) == 0)
        return 0;
    char name[FK_KEY_NAME_SIZE] = "";
    put_text(result, FTinqmap(command, name));
    return 1;
}

int32_t RTilabel(int32_t command, char *result)
{
    if (RTchkcmd(command) == 0)
        return 0;
    char label[FT_LABEL_SIZE] = "";
    put_text(result, FTinqlabel(command, label));
    return 1;
}

// The command is checked before the key, so a call with both wrong gets only the message about the
// command.
int32_t RTsmap(int32_t command, int32_t key)
{
    if (RTchkcmd(command) == 0)
        return 0;
    if (!is_key(key)) {
        frs::report(E_FR_BAD_KEY);
        return 0;
    }
    const int32_t done = FTsetmap(command, key);
    // The menu is laid out again because its line may show key labels; this is requested whatever
    // FTsetmap returned, and that result goes back to the caller.
    ZRFRrmReformatMenu(1);
    return done;
}

int32_t RTslabel(int32_t command, const char *text)
{
    if (RTchkcmd(command) == 0)
        return 0;
    const int32_t done = FTsetlabel(command, text);
    ZRFRrmReformatMenu(1);
    return done;
}

// Answers in three stages: activation switches, then values that need no event or option block,
// then those that do. A code that none of them knows returns 0.
int32_t RTinqsys(void *target, void *, int32_t code, void *value)
{
    const FRS_EVCB *event = frs::event();
    const FRS_GLCB *options = frs::global_options();
    const int32_t argument = argument_of(target);
    // When the control block is missing, the switch codes fall through to the cases below, match
    // none and end in 0.
    if (switch_of(code) != nullptr) {
        put_integer(value, RTivalsys(code));
        return 1;
    }
    switch (code) {
    case RT_H_NAME:
        put_text(value, frterminfo.type);
        return 1;
    case RT_H_NUMBER:
        put_integer(value, ZRFRerr());
        return 1;
    case RT_H_ERRORTEXT:
        put_text(value, ZRFDgetGetErrorText());
        return 1;
    case RT_H_MENUMAP:
        put_integer(value, FTinqmmap());
        return 1;
    // The argument is the command code that ZRsimobj took from the statement, and RTimap checks
    // it.
    case RT_H_MAP:
        return RTimap(argument, static_cast<char *>(value));
    case RT_H_LABEL:
        return RTilabel(argument, static_cast<char *>(value));
    case RT_H_MAPFILE:
        put_text(value, ZRsimapfile != nullptr ? ZRsimapfile : "");
        return 1;
    // These three are answered with a fixed 0; no state is consulted.
    case RT_H_PCSTYLE:
    case RT_H_STATUSLINE:
    case RT_H_VALIDATE_FRSKEY:
        put_integer(value, 0);
        return 1;
    case RT_H_ROWS:
        put_integer(value, frterminfo.lines);
        return 1;
    case RT_H_COLUMNS:
        put_integer(value, frterminfo.columns);
        return 1;
    default:
        break;
    }
    // The cases below read the event or the options, so both are required before any of them runs.
    if (event == nullptr || options == nullptr)
        return 0;
    switch (code) {
    case RT_H_COMMAND:
        put_integer(value, FDlastcmd(const_cast<FRS_EVCB *>(event)));
        return 1;
    case RT_H_CURSORROW:
        // Event positions count from 0 and programs count from 1, so the top line, 0, is reported
        // as 1.
        put_integer(value, event->cursor_row + 1);
        return 1;
    case RT_H_CURSORCOLUMN:
        put_integer(value, event->cursor_column + 1);
        return 1;
    case RT_H_TIMEOUT:
        put_integer(value, event->timeout);
        return 1;
    case RT_H_SHELL:
        put_integer(value, (options->options & FRS_GL_SHELL) != 0 ? 1 : 0);
        return 1;
    case RT_H_EDITOR:
        put_integer(value, (options->options & FRS_GL_EDITOR) != 0 ? 1 : 0);
        return 1;
    case RT_H_LAST_FRSKEY:
        // The item counts from 0, so item 4 is frs key 5. When the last event was not an frs key
        // the answer is -1.
        put_integer(value, event->event == FRS_EV_FRS_KEY ? event->item + 1 : -1);
        return 1;
    case RT_H_GETMESSAGES:
        // The bit means that messages are off, so the answer is its inverse.
        put_integer(value, (options->options & FRS_GL_NO_MESSAGES) == 0 ? 1 : 0);
        return 1;
    case RT_H_OUT_OF_DATA:
        // Two bits hold three values: the first bit set gives 0, otherwise the second gives 2, and
        // neither gives 1.
        put_integer(value, (options->options & FRS_GL_OUT_OF_DATA_0) != 0   ? 0
                           : (options->options & FRS_GL_OUT_OF_DATA_2) != 0 ? 2
                                                                            : 1);
        return 1;
    default:
        return 0;
    }
}

// The return value says whether the code is known. Several cases ignore a value out of range and
// still return 1.
int32_t RTsetsys(void *target, void *, int32_t code, void *value)
{
    const int32_t argument = argument_of(target);
    // Label and map file take text, so they must be dealt with before value is read as an integer
    // below.
    if (code == RT_H_LABEL)
        return RTslabel(argument, static_cast<const char *>(value));
    if (code == RT_H_MAPFILE) {
        ZRmapfile(static_cast<const char *>(value));
        ZRFRrmReformatMenu(1);
        return 1;
    }
    const int32_t integer = *static_cast<const int32_t *>(value);
    if (switch_of(code) != nullptr) {
        RTsvalsys(code, integer);
        return 1;
    }
    switch (code) {
    case RT_H_MENUMAP:
        FTsetmmap(integer);
        ZRFRrmReformatMenu(1);
        return 1;
    case RT_H_MAP:
        return RTsmap(argument, integer);
    case RT_H_TIMEOUT:
        ZRFRstvSetTmoutVal(integer);
        return 1;
    case RT_H_SHELL:
    case RT_H_EDITOR:
        // Other values leave the bit as it was. The same holds for the message switch below.
        if (frs::inquire::is_switch(integer))
            set_option(code == RT_H_SHELL ? FRS_GL_SHELL : FRS_GL_EDITOR, integer == 1);
        return 1;
    case RT_H_GETMESSAGES:
        // Value 0 sets the bit, since it stands for messages being off.
        if (frs::inquire::is_switch(integer))
            set_option(FRS_GL_NO_MESSAGES, integer == 0);
        return 1;
    case RT_H_OUT_OF_DATA:
        // Both bits are written each time so that they cannot both stay on: 0 sets the first and
        // clears the second, 2 does the reverse, and 1 clears both.
        if (integer >= 0 && integer <= 2) {
            set_option(FRS_GL_OUT_OF_DATA_0, integer == 0);
            set_option(FRS_GL_OUT_OF_DATA_2, integer == 2);
        }
        return 1;
    default:
        return 0;
    }
}

void RTstspec(int32_t value) { special_value = value; }

}  // extern "C"
