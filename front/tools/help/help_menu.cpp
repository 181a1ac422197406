// The help statements' way into help: ZRRTfrshelp copies the current menu,
// ZRRTdohelp gathers what the key listing shows (the labels of the keys
// bound to the menu's items and the explanations of the frs keys) and
// either runs the help frame at once or, for the help-menu statement
// ZRfrshelp, first offers help text, the keys, the current field's values
// and help on help.
#include <cctype>
#include <string>

#include <portlayer/er.h>

#include "base/run_time_calls.h"
#include "embed_host_values.h"
#include "eqdefc.h"
#include "fe_errors.h"
#include "fe_formsterm.h"
#include "fe_keys.h"
#include "fe_memory.h"
#include "fe_start.h"
#include "fe_tools.h"
#include "forms_codes.h"
#include "forms_control.h"
#include "tools/field_text.h"
#include "tools/help/help_screens.h"

namespace {

using help::bounded;

constexpr std::size_t kSubjectSize = 200;
constexpr std::size_t kFileSize = 261;
constexpr std::size_t kSubjectKept = 70;

// The forms system's "no form is displayed", which a redraw after the help
// menu of a submenu may raise and nobody needs to see.
constexpr int32_t kNoFormShown = 8102;

using ValueHook = void (*)(const char *, const char *, const char *);

std::string message(int32_t number, const std::string &argument)
{
    char text[kSubjectSize + 1];
    ZRUGfmt(text, sizeof text, ERget(number), 1, argument.c_str());
    return text;
}

// An attribute of the selected object as text, empty when it cannot be
// inquired; cut at trailing blanks.
std::string inquired(int32_t attribute, const char *name)
{
    char text[FRS_NAME_SIZE + 1] = "";
    ZRiqfsio(nullptr, 1, ZR_HT_CSTRING, FRS_NAME_SIZE, text, attribute, name, 0);
    return tools::without_trailing_white(text);
}

// The current field of the displayed form, when its value may be chosen
// from the field-value help: the form, field and (for a table field)
// column names.
struct ValueTarget {
    bool available = false;
    std::string form;
    std::string field;
    std::string column;
};

ValueTarget value_target()
{
    ValueTarget target;
    if (ZRisfrm() == 0 || ZRiqset(FRS_OBJ_FORM, 0, nullptr, nullptr, nullptr) == 0)
        return target;
    target.form = inquired(FRS_ATTR_NAME, "");
    target.field = inquired(FRS_ATTR_FIELD, "");
    if (target.field.empty() || inquired(FRS_ATTR_MODE, "") == "READ")
        return target;
    if (ZRiqset(FRS_OBJ_FIELD, 0, target.form.c_str(), nullptr, nullptr) == 0)
        return target;
    int32_t table = 0;
    ZRiqfsio(nullptr, 1, ZR_HT_INTEGER, sizeof table, &table, FRS_ATTR_TABLE, target.field.c_str(), 0);
    if (inquired(FRS_ATTR_MODE, target.field.c_str()) == "READ")
        return target;
    if (table != 0) {
        if (ZRiqset(FRS_OBJ_TABLE, 0, target.form.c_str(), nullptr, nullptr) == 0 ||
            inquired(FRS_ATTR_MODE, target.field.c_str()) == "READ")
            return target;
        if (ZRiqset(FRS_OBJ_COLUMN, 0, target.form.c_str(), target.field.c_str(), nullptr) == 0)
            return target;
        target.column = inquired(FRS_ATTR_NAME, "");
        if (inquired(FRS_ATTR_MODE, "") == "READ")
            return target;
    }
    target.available = true;
    return target;
}

// What the key listing shows beside the command rows, copied under one tag.
struct KeyInformation {
    FE_TAG tag = 0;
    char *labels[FT_MENU_MAX_ITEMS + 1] = {};
    char *explanations[FE_HELP_FRS_KEYS] = {};

    static char *keep(const char *text) { return text != nullptr ? FEsalloc(text) : nullptr; }

    // The tag's id is given back also when nothing was copied, so that
    // help shown again and again never runs out of ids.
    void release()
    {
        if (tag != 0)
            ZRUGtagFree(tag);
        tag = 0;
    }
};

void gather(KeyInformation &keys, MENUHDR *menu, int32_t issubmenu)
{
    keys.tag = FEbegintag();
    if (menu != nullptr && menu->mu_items != nullptr)
        for (int i = 0; i < FT_MENU_MAX_ITEMS && menu->mu_items[i].mu_text != nullptr; ++i)
            keys.labels[i] = KeyInformation::keep(FTflfrsmu(menu->mu_items[i].mu_value));
    const RUNFRM *form = issubmenu == 0 && ZRisfrm() != 0 ? ZRstkfrm : nullptr;
    for (int32_t key = 1; key <= FE_HELP_FRS_KEYS; ++key) {
        const char *text = nullptr;
        if (form != nullptr) {
            if (form->rf_frskeys != nullptr && form->rf_frskeys[key - 1].fk_code >= 1)
                text = form->rf_frskeys[key - 1].fk_explanation;
        } else {
            char *found = nullptr;
            if (ZRFTgfeGetFrskeyExpl(key, &found) == 0)
                text = found;
        }
        keys.explanations[key - 1] = KeyInformation::keep(text);
    }
    FEendtag();
}

// The error handler that was installed before the redraw's.
ZR_ERROR_FUNCTION outer_handler = nullptr;

int32_t quiet_no_form(int32_t *number)
{
    if (*number == kNoFormShown)
        return 0;
    return outer_handler != nullptr ? outer_handler(number) : *number;
}

// The form under a submenu shown again, keeping "no form is displayed" quiet.
void redraw_under_submenu()
{
    const bool handled = fe::run_time_loaded();
    if (handled)
        outer_handler = ZRseterr(quiet_no_form);
    ZRrebld();
    ZRclrscr();
    ZRredisp();
    if (handled)
        ZRseterr(outer_handler);
    outer_handler = nullptr;
}

// The help-menu codes.
enum Code : int32_t { kHelpText = 1, kKeys, kValues, kHelpOnHelp, kEnd };

void declare_help_menu(bool with_values)
{
    ZRmuonly();
    if (ZRinitmu() == 0)
        return;
    ZRnmuact(ERget(E_FE_HELP_TEXT_LABEL), nullptr, 2, 2, kHelpText);
    ZRnmuact(ERget(E_FE_KEYS_LABEL), nullptr, 2, 2, kKeys);
    if (with_values)
        ZRnmuact(ERget(E_FE_VALUES_LABEL), nullptr, 2, 2, kValues);
    ZRnmuact(ERget(0x10A1002B), nullptr, 2, 2, kHelpOnHelp);
    ZRFRInternal(0);
    ZRnfrskact(1, nullptr, 2, 2, kHelpOnHelp);
    ZRnmuact(ERget(0x10A1001E), nullptr, 2, 2, kEnd);
    ZRFRInternal(0);
    ZRnfrskact(3, nullptr, 2, 2, kEnd);
    ZRendmu();
}

}  // namespace

namespace {

// The help statements: null names show nothing; the file name and the
// subject are cut and lose their trailing white space.
int help_statement(const char *subject, const char *file, int32_t flags)
{
    if (subject == nullptr || file == nullptr)
        return 0;
    const std::string name = tools::without_trailing_white(bounded(file, kFileSize));
    const std::string title = tools::without_trailing_white(bounded(subject, kSubjectKept));
    return ZRRTfrshelp(name.c_str(), title.c_str(), flags, nullptr);
}

}  // namespace

extern "C" {

int32_t ZRRTdohelp(const char *file, const char *subject, MENUHDR *menu, int32_t issubmenu, int32_t flags,
                   ValueHook valuehook)
{
    const std::string topic = bounded(subject, kSubjectSize);
    const bool graphics = flags == 3 || flags == 5;
    KeyInformation keys;
    gather(keys, menu, issubmenu);
    char **labels = menu != nullptr ? keys.labels : nullptr;
    const ValueTarget target = flags == 0 ? value_target() : ValueTarget{};
    const int32_t help_flag = ZRishelp(1);
    const std::string title = message(E_FE003F_HELP_TITLE, topic);
    if (flags != 0) {
        if (graphics)
            FTgtctl(0, 0);
        FEhframe(file, title.c_str(), 1, menu, labels, keys.explanations, flags);
    } else {
        bool helped = false;
        for (bool offering = true; offering;) {
            declare_help_menu(target.available);
            ZRrunmu(0);
            switch (ZRretval()) {
            case kHelpText:
                FEhframe(file, title.c_str(), 1, menu, labels, keys.explanations, 0);
                offering = false;
                break;
            case kKeys:
                FEhkeys(message(E_FE0040_KEYS_TITLE, topic).c_str(), menu, labels, keys.explanations, 0);
                offering = false;
                break;
            case kValues:
                if (valuehook != nullptr)
                    valuehook(target.form.c_str(), target.field.c_str(), target.column.c_str());
                else
                    FEhvals(target.form.c_str(), target.field.c_str(), target.column.c_str());
                offering = false;
                break;
            case kHelpOnHelp: {
                char path[UG_HELP_PATH_SIZE] = "";
                if (ZRUGhlpname(target.available ? "hhfld.hlp" : "hhnofld.hlp", path) == 0)
                    FEhframe(path, ERget(E_FE0041_HELP_ON_HELP), 0, menu, labels, keys.explanations, 0);
                helped = true;
                break;
            }
            case kEnd:
                if (!helped) {
                    keys.release();
                    ZRishelp(help_flag);
                    return 1;
                }
                offering = false;
                break;
            default:
                break;
            }
        }
    }
    ZRishelp(help_flag);
    if (graphics)
        FTgtctl(1, flags == 3 ? 1 : 0);
    keys.release();
    if (flags != 0 && flags != 3 && flags != 5 && flags != 6)
        ZRclrscr();
    else if (issubmenu != 0)
        redraw_under_submenu();
    return 0;
}

int32_t ZRRTfrshelp(const char *file, const char *subject, int32_t flags, ValueHook valuehook)
{
    MENUHDR *current = ZRgtcurmu();
    MENUHDR copy{};
    MENUITEM items[FT_MENU_MAX_ITEMS + 1] = {};
    FE_TAG tag = 0;
    if (current != nullptr && current->mu_items != nullptr) {
        tag = FEbegintag();
        int count = 0;
        for (; count < FT_MENU_MAX_ITEMS && current->mu_items[count].mu_text != nullptr; ++count) {
            const MENUITEM &item = current->mu_items[count];
            items[count].mu_text = FEsalloc(item.mu_text);
            items[count].mu_value = item.mu_value;
            items[count].mu_explanation = item.mu_explanation != nullptr ? FEsalloc(item.mu_explanation) : nullptr;
            items[count].mu_start = items[count].mu_end = -1;
        }
        FEendtag();
        copy.mu_items = items;
        copy.mu_count = copy.mu_active = count;
        copy.mu_colon = copy.mu_left_mark = copy.mu_right_mark = -1;
    }
    const int32_t result =
        ZRRTdohelp(file, subject, tag != 0 ? &copy : nullptr, ZRissubmu(), flags, valuehook);
    if (tag != 0)
        ZRUGtagFree(tag);
    return result;
}

int32_t FEfehelp(const char *helpfile, const char *subject, int32_t flags)
{
    char path[UG_HELP_PATH_SIZE] = "";
    if (ZRUGhlpname(helpfile, path) != 0)
        return 0;
    return ZRRTfrshelp(path, subject, flags, nullptr);
}

void FEhelp(const char *helpfile, const char *subject) { FEfehelp(helpfile, subject, 6); }

int ZRhelpfile(const char *subject, const char *file) { return help_statement(subject, file, 6); }

int ZRfrshelp(int, const char *subject, const char *file) { return help_statement(subject, file, 0); }

}  // extern "C"
