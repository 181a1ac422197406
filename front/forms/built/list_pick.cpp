// The list pick: choices given as text (one row a line, cells separated by
// ';') shown in a pop-up list form, one table field loaded with every row,
// through which the user moves and chooses a row with a menu item, a
// function key or Return. The display loop is written with the forms
// run-time statements, exactly as an application's display loop is; a
// keystroke intercept turns Return (outside the menu line) and a locator
// pick on the current row into function key 0, which stands for the
// select item.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include <portlayer/er.h>

#include "embed_host_values.h"
#include "eqdefc.h"
#include "fe_built_forms.h"
#include "fe_errors.h"
#include "fe_fieldedit.h"
#include "fe_tools.h"
#include "forms_codes.h"
#include "forms_control.h"
#include "forms/built/menu_line_keys.h"

namespace {

constexpr int32_t kNoKey = -1;              // a key declaration the run time ignores
constexpr int32_t kCodeUp = 1;              // scroll activation toward earlier rows
constexpr int32_t kCodeDown = 2;            // toward later rows
constexpr int32_t kCodeFunctionKey0 = 3;    // function key 0: the intercept asked to select
constexpr int32_t kCodeFirstItem = 4;       // item i is code 4 + i
constexpr int32_t kSetting = 2;             // validate and activate settings of the declarations
constexpr int32_t kBorder = 200;
constexpr int32_t kPositionCentre = -4;
constexpr int32_t kPositionFarEdge = -3;
constexpr int32_t kCharacterType = 20;

constexpr LPMENUITEM kListPickMenu[] = {
    {LP_TEXT_SELECT, LP_TEXT_SELECT_EXPL, LP_ACT_SELECT_ITEM, 4},
    {LP_TEXT_CANCEL, LP_TEXT_CANCEL_EXPL, LP_ACT_CANCEL, 9},
    {0, LP_TEXT_FIND_EXPL, LP_ACT_FIND, 7},
    {0, LP_TEXT_FIRST_EXPL, LP_ACT_FIRST_ROW, 5},
    {0, LP_TEXT_LAST_EXPL, LP_ACT_LAST_ROW, 6},
    {LP_TEXT_HELP, LP_TEXT_HELP_EXPL, LP_ACT_HELP, 1},
};
constexpr LPMENUITEM kListPickEndMenu[] = {
    {LP_TEXT_SELECT, LP_TEXT_SELECT_EXPL, LP_ACT_SELECT_ITEM, 4},
    {0, LP_TEXT_FIND_EXPL, LP_ACT_FIND, 7},
    {0, LP_TEXT_FIRST_EXPL, LP_ACT_FIRST_ROW, 5},
    {0, LP_TEXT_LAST_EXPL, LP_ACT_LAST_ROW, 6},
    {LP_TEXT_HELP, LP_TEXT_HELP_EXPL, LP_ACT_HELP, 1},
    {LP_TEXT_END, LP_TEXT_END_EXPL, LP_ACT_CANCEL, 3},
};
constexpr LPMENUITEM kForcedPickMenu[] = {
    {LP_TEXT_SELECT, LP_TEXT_SELECT_EXPL, LP_ACT_SELECT_ITEM, 4},
    {0, LP_TEXT_FIND_EXPL, LP_ACT_FIND, 7},
    {0, LP_TEXT_FIRST_EXPL, LP_ACT_FIRST_ROW, 5},
    {0, LP_TEXT_LAST_EXPL, LP_ACT_LAST_ROW, 6},
    {LP_TEXT_HELP, LP_TEXT_HELP_EXPL, LP_ACT_HELP, 1},
};

// What the keystroke intercept works on while a pick runs; an action
// saves and restores it around a call-back, which may run a pick itself.
struct KeyState {
    int32_t select_item = -1;   // index of the select item, -1 none
    fd::MenuLineKeys keys;      // on the menu line or in the list
};
KeyState key_state;
// Set when a key asked for the select item; process-wide and never cleared,
// as only the intercept's answer that sets it produces function key 0.
bool select_asked = false;
long pick_count = 0;            // names the pop-up forms

int32_t intercept(int32_t event, int32_t key_type, char *characters, int32_t)
{
    const char key = characters != nullptr ? characters[0] : '\0';
    const bool selects = key_state.keys.chooses_row(event, key_type, key);
    if (selects && key_state.select_item >= 0) {
        select_asked = true;
        return FRS_KS_FUNCTION_KEY_0;
    }
    return 0;
}

int32_t inquire(int32_t attribute, const char *name)
{
    int32_t value = 0;
    ZRiqfsio(nullptr, 1, ZR_HT_INTEGER, sizeof value, &value, attribute, name, 0);
    return value;
}

// A position on the screen: 0 is 1, the centre and the far edge are taken
// from the free space.
int32_t place(int32_t position, int32_t free_space, bool columns)
{
    if (position == 0)
        return 1;
    if (position == kPositionCentre)
        return free_space / 2 + 1;
    if (position == kPositionFarEdge)
        return columns ? free_space + 1 : free_space;
    return position;
}

// The data-set record of the table field's current row, 0 when it cannot
// be read.
int32_t current_record(const LPCALL *call)
{
    int32_t record = 0;
    if (ZRtbsetio(FRS_TBROW_GET, call->form, call->table, FRS_ROW_CURRENT) != 0) {
        ZRtcogetio(nullptr, 1, ZR_HT_INTEGER, sizeof record, &record, "_RECORD");
        ZRTBceColEnd();
    }
    return record;
}

// Scrolls the table field in `mode` to `record`: false when a statement
// fails.
bool scroll(const LPCALL *call, const char *mode, int32_t record)
{
    return ZRtbsetio(FRS_TBROW_SCROLL, call->form, call->table, FRS_ROW_SCROLL) != 0 && ZRtbsmode(mode) != 0
           && ZRtscroll(0, record) != 0;
}

// Runs the action of item `i`: whether the pop-up keeps running.
bool run_action(const LPCALL *call, int32_t i, int32_t *result)
{
    const KeyState saved = key_state;
    ZRFRkeystroke(nullptr);
    int32_t keep_running = 1;
    switch (call->items[i].action) {
    case LP_ACT_SELECT:
    case LP_ACT_SELECT_ITEM:
        *result = current_record(call) - 1;
        keep_running = 0;
        if (call->callback != nullptr)
            *result = call->callback(call->callback_data, *result, &keep_running, i);
        break;
    case LP_ACT_CANCEL:
        *result = -1;
        keep_running = 0;
        if (call->callback != nullptr)
            *result = call->callback(call->callback_data, -1, &keep_running, i);
        break;
    case LP_ACT_HELP:
        FEhelp(call->help_file, call->help_title);
        break;
    case LP_ACT_FIRST_ROW:
        keep_running = scroll(call, "to", 1) ? 1 : 0;
        break;
    case LP_ACT_LAST_ROW:
        keep_running = scroll(call, "to", -1) ? 1 : 0;
        break;
    case LP_ACT_FIND:
        FEtabfnd(call->form, call->table);
        break;
    default:
        break;
    }
    key_state = saved;
    key_state.keys.on_menu = false;
    ZRFRkeystroke(intercept);
    return keep_running != 0;
}

// Declares the scroll activations, function key 0 and the menu: false at
// the first declaration that fails.
bool declare(const LPCALL *call, const char *const *labels, const char *const *explanations,
             const int32_t *keys)
{
    if (ZRactscrl(call->table, 1, kCodeUp) == 0 || ZRactscrl(call->table, 0, kCodeDown) == 0)
        return false;
    ZRFRInternal(0);
    if (ZRnfrskact(0, nullptr, kSetting, kSetting, kCodeFunctionKey0) == 0 || ZRinitmu() == 0)
        return false;
    for (int32_t i = 0; i < LP_MENU_MAX; ++i) {
        if (ZRnmuact(labels[i], explanations[i], kSetting, kSetting, kCodeFirstItem + i) == 0)
            return false;
        ZRFRInternal(0);
        if (ZRnfrskact(keys[i], explanations[i], kSetting, kSetting, kCodeFirstItem + i) == 0)
            return false;
    }
    return ZRendmu() != 0 && ZRfsetio(nullptr) != 0;
}

// The loop of one pass after another until an action stops it or the
// display ends: the result so far.
int32_t run_loop(const LPCALL *call, int32_t data_rows, int32_t *last_item)
{
    int32_t result = -1;
    for (;;) {
        if (ZRrunform() == 0) {
            if (ZRchkfrm() != 0)
                break;
            continue;
        }
        const int32_t code = ZRretval();
        int32_t item = -1;
        if (code == kCodeUp || code == kCodeDown) {
            const int32_t record = current_record(call);
            const bool at_edge = code == kCodeUp ? record == 1 : record == data_rows;
            if (at_edge) {
                FTbell();
                if (ZRresfld(call->table) == 0)
                    break;
            } else if (!scroll(call, code == kCodeUp ? "down" : "up", FRS_ROW_SCROLL)) {
                break;
            }
            continue;
        }
        if (code == kCodeFunctionKey0) {
            if (!select_asked || key_state.select_item < 0)
                continue;
            item = key_state.select_item;
        } else if (code >= kCodeFirstItem && code < kCodeFirstItem + std::min(call->item_count, LP_MENU_MAX)) {
            item = code - kCodeFirstItem;
        } else {
            continue;
        }
        *last_item = item;
        if (!run_action(call, item, &result))
            break;
    }
    return result;
}

// A row of the choices, cut into its cells.
struct Choices {
    int32_t rows = 0;
    int32_t columns = 0;
    char ***cells = nullptr;   // rows x columns, each a cell's text
    int32_t *widths = nullptr; // the longest cell of each column, at least 1
};

struct OutOfMemory {};

void *allocate(FE_TAG tag, std::size_t size)
{
    if (size > UINT32_MAX)
        throw OutOfMemory{};
    int32_t status = 0;
    void *block = FEreqmem(tag, static_cast<uint32_t>(size), 1, &status);
    if (block == nullptr || status != 0)
        throw OutOfMemory{};
    return block;
}

// Counts rows and columns: a line has one cell more than it has ';'
// followed by another character of the line.
void count_choices(const char *text, Choices *choices)
{
    if (text == nullptr || text[0] == '\0')
        return;
    int32_t cells = 1;
    for (const char *p = text; *p != '\0'; ++p) {
        if (*p == '\n') {
            ++choices->rows;
            choices->columns = std::max(choices->columns, cells);
            cells = 1;
        } else if (*p == ';' && p[1] != '\0' && p[1] != '\n') {
            ++cells;
        }
    }
    if (text[std::strlen(text) - 1] != '\n') {
        ++choices->rows;
        choices->columns = std::max(choices->columns, cells);
    }
}

// Cuts a copy of the text under `tag` into its rows and cells; a missing
// cell is empty.
void cut_choices(FE_TAG tag, const char *text, Choices *choices)
{
    const std::size_t length = std::strlen(text);
    auto *copy = static_cast<char *>(allocate(tag, length + 1));
    std::memcpy(copy, text, length + 1);
    choices->cells = static_cast<char ***>(allocate(tag, sizeof(char **) * choices->rows));
    choices->widths = static_cast<int32_t *>(allocate(tag, sizeof(int32_t) * choices->columns));
    char *line = copy;
    static char empty[] = "";
    for (int32_t r = 0; r < choices->rows; ++r) {
        char **row = static_cast<char **>(allocate(tag, sizeof(char *) * choices->columns));
        choices->cells[r] = row;
        char *end = std::strchr(line, '\n');
        if (end != nullptr)
            *end = '\0';
        char *cell = line;
        for (int32_t c = 0; c < choices->columns; ++c) {
            if (cell == nullptr) {
                row[c] = empty;
                continue;
            }
            char *next = std::strchr(cell, ';');
            if (next != nullptr)
                *next++ = '\0';
            row[c] = cell;
            choices->widths[c] = std::max(choices->widths[c], static_cast<int32_t>(std::strlen(cell)));
            cell = next;
        }
        line = end != nullptr ? end + 1 : line + std::strlen(line);
    }
    for (int32_t c = 0; c < choices->columns; ++c)
        choices->widths[c] = std::max(choices->widths[c], 1);
}

// Makes the pop-up form of the choices under `tag`, adds it and loads every
// row: its name, or null when the form cannot be made or added.
char *make_popup(FE_TAG tag, const char *heading, const Choices &choices, int32_t max_rows)
{
    char name[32];
    std::snprintf(name, sizeof name, "zrlp%ld", pick_count++);
    char *form = static_cast<char *>(allocate(tag, std::strlen(name) + 1));
    std::strcpy(form, name);
    auto *attributes = static_cast<FR_ATTR_DESC *>(allocate(tag, sizeof(FR_ATTR_DESC) * choices.columns));
    auto *values = static_cast<DB_DATA_VALUE *>(allocate(tag, sizeof(DB_DATA_VALUE) * choices.columns));
    for (int32_t c = 0; c < choices.columns; ++c) {
        std::snprintf(name, sizeof name, "c%d", c);
        attributes[c].name = static_cast<char *>(allocate(tag, std::strlen(name) + 1));
        std::strcpy(attributes[c].name, name);
        attributes[c].title = nullptr;
        values[c] = {nullptr, choices.widths[c], kCharacterType, 0};
        attributes[c].value = &values[c];
    }
    const int32_t shown = max_rows > 0 && max_rows < choices.rows ? max_rows : choices.rows;
    FRAME *frame = nullptr;
    if (ZRFRmdfMakeDefaultForm(heading, form, 0, choices.columns, attributes, shown, &frame) != 0) {
        if (frame != nullptr)
            ZRUGtagFree(static_cast<FE_TAG>(frame->frtag2));
        return nullptr;
    }
    if (ZRaddform(frame) == 0) {
        ZRUGtagFree(static_cast<FE_TAG>(frame->frtag2));
        return nullptr;
    }
    ZRtbinit(form, form, "u");
    ZRtfill();
    for (int32_t r = 0; r < choices.rows; ++r) {
        if (ZRtbact(form, form, 1) == 0)
            continue;
        for (int32_t c = 0; c < choices.columns; ++c)
            ZRtcoputio(attributes[c].name, nullptr, 1, ZR_HT_CSTRING, 0, choices.cells[r][c]);
        ZRTBceColEnd();
    }
    return form;
}

bool given(const char *text) { return text != nullptr && text[0] != '\0'; }

// The menu of a pick: the table's items, less the help item without help.
int32_t menu_of(const LPMENUITEM *table, int32_t count, bool with_help, LPMENUITEM *menu)
{
    int32_t used = 0;
    for (int32_t i = 0; i < count; ++i)
        if (with_help || table[i].action != LP_ACT_HELP)
            menu[used++] = table[i];
    return used;
}

int32_t pick(const char *heading, const char *text, int32_t max_rows, int32_t row_position,
             int32_t column_position, const char *help_title, const char *help_file,
             LP_CALLBACK callback, void *data, const LPMENUITEM *table, int32_t table_count)
{
    Choices choices;
    count_choices(text, &choices);
    if (choices.rows == 0 || choices.columns == 0) {
        ZRUGerr(E_FE0028_PICK_NO_CHOICES, UG_ERR_ERROR, 2, &choices.rows, &choices.columns);
        return -1;
    }
    const FE_TAG tag = FEgettag();
    if (tag == 0)
        return -1;
    char *form = nullptr;
    try {
        cut_choices(tag, text, &choices);
        form = make_popup(tag, heading, choices, max_rows);
    } catch (const OutOfMemory &) {
        ZRUGtagFree(tag);
        ZRUGerr(E_FE0027_PICK_NO_MEMORY, UG_ERR_ERROR, 0);
        return -1;
    }
    int32_t result = -1;
    if (form != nullptr) {
        LPMENUITEM menu[LP_MENU_MAX];
        LPCALL call{form, form, row_position, column_position, 0, const_cast<char *>(help_title),
                    const_cast<char *>(help_file), menu_of(table, table_count, given(help_file), menu),
                    menu, callback, data, 0};
        result = ZRFRclpCallListPick(&call, nullptr);
        std::string name = form;
        ZRUGtagFree(tag);
        ZRdelfrm(name.c_str());
    } else {
        ZRUGtagFree(tag);
    }
    return result;
}

template <std::size_t N>
constexpr int32_t count_of(const LPMENUITEM (&)[N])
{
    return static_cast<int32_t>(N);
}

}  // namespace

extern "C" {

int32_t ZRFRclpCallListPick(LPCALL *call, int32_t *item_out)
{
    const char *labels[LP_MENU_MAX] = {};
    const char *explanations[LP_MENU_MAX] = {};
    int32_t keys[LP_MENU_MAX];
    const int32_t count = std::clamp(call->item_count, 0, LP_MENU_MAX);
    int32_t select_item = -1;
    for (int32_t i = 0; i < LP_MENU_MAX; ++i) {
        keys[i] = kNoKey;
        if (i >= count)
            continue;
        const LPMENUITEM &item = call->items[i];
        labels[i] = item.label != 0 ? ERget(item.label) : nullptr;
        explanations[i] = item.explanation != 0 ? ERget(item.explanation) : nullptr;
        if (item.key > 0)
            keys[i] = item.key;
        if (item.action == LP_ACT_SELECT_ITEM)
            select_item = i;
    }
    ZRiqset(FRS_OBJ_TABLE, 0, call->form, nullptr, nullptr);
    const int32_t data_rows = inquire(FRS_ATTR_DATAROWS, call->table);
    int32_t start_row = call->row_position;
    int32_t start_column = call->column_position;
    if (start_row < -1 || start_column < -1) {
        ZRiqset(FRS_OBJ_FRS, 0, nullptr, nullptr, nullptr);
        const int32_t screen_lines = inquire(FRS_ATTR_ROWS, nullptr);
        const int32_t screen_columns = inquire(FRS_ATTR_COLUMNS, nullptr);
        ZRiqset(FRS_OBJ_FORM, 0, call->form, nullptr, nullptr);
        const int32_t form_lines = inquire(FRS_ATTR_ROWS, call->form);
        const int32_t form_columns = inquire(FRS_ATTR_COLUMNS, call->form);
        start_row = place(start_row, screen_lines - form_lines, false);
        start_column = place(start_column, screen_columns - form_columns, true);
    } else {
        start_row = place(start_row, 0, false);
        start_column = place(start_column, 0, true);
    }

    const KeyState outer = key_state;
    key_state = KeyState{select_item, {}};
    const FRS_KEYSTROKE_INTERCEPT previous = ZRFRkeystroke(intercept);
    const int32_t style = FRS_STYLE_POPUP;
    const int32_t border = (call->options & LP_OPT_BORDER) != 0 ? kBorder : 0;
    ZRFRgpcontrol(FRS_WITH_OPEN, 0);
    ZRFRgpsetio(FRS_WITH_STYLE, nullptr, 1, ZR_HT_INTEGER, sizeof style, &style);
    ZRFRgpsetio(FRS_WITH_BORDER, nullptr, 1, ZR_HT_INTEGER, sizeof border, &border);
    ZRFRgpsetio(FRS_WITH_STARTROW, nullptr, 1, ZR_HT_INTEGER, sizeof start_row, &start_row);
    ZRFRgpsetio(FRS_WITH_STARTCOLUMN, nullptr, 1, ZR_HT_INTEGER, sizeof start_column, &start_column);
    ZRFRgpcontrol(FRS_WITH_CLOSE, 0);

    int32_t result = -1;
    int32_t last_item = -1;
    if (ZRdispfrm(call->form, "r") != 0) {
        if (declare(call, labels, explanations, keys)) {
            if (call->initial_row >= 1 && call->initial_row <= data_rows)
                scroll(call, "to", call->initial_row);
            result = run_loop(call, data_rows, &last_item);
        }
    }
    ZRendfrm();
    if (item_out != nullptr)
        *item_out = last_item;
    ZRFRkeystroke(previous);
    key_state = outer;
    return result;
}

int32_t ZRFRrlpRunListPick(const char *form, const char *table, int32_t row_position,
                           int32_t column_position, const char *help_title, const char *help_file,
                           LP_CALLBACK callback, void *data)
{
    LPMENUITEM menu[LP_MENU_MAX];
    LPCALL call{const_cast<char *>(form), const_cast<char *>(table), row_position, column_position, 0,
                const_cast<char *>(help_title), const_cast<char *>(help_file),
                menu_of(kListPickMenu, count_of(kListPickMenu), given(help_file), menu), menu, callback,
                data, 0};
    return ZRFRclpCallListPick(&call, nullptr);
}

int32_t ZRFRrfpRunForcedPick(const char *form, const char *table, int32_t row_position,
                             int32_t column_position, LPHELP *help, LP_CALLBACK callback, void *data)
{
    LPMENUITEM menu[LP_MENU_MAX];
    const bool with_help = help != nullptr && given(help->file);
    LPCALL call{const_cast<char *>(form), const_cast<char *>(table), row_position, column_position, 0,
                with_help ? const_cast<char *>(ERget(help->title)) : nullptr,
                with_help ? help->file : nullptr,
                menu_of(kForcedPickMenu, count_of(kForcedPickMenu), with_help, menu), menu, callback,
                data, 0};
    return ZRFRclpCallListPick(&call, nullptr);
}

int32_t ZRFDlpListPick(const char *heading, const char *choices, int32_t max_rows, int32_t row_position,
                       int32_t column_position, const char *help_title, const char *help_file,
                       LP_CALLBACK callback, void *data)
{
    return pick(heading, choices, max_rows, row_position, column_position, help_title, help_file,
                callback, data, kListPickMenu, count_of(kListPickMenu));
}

int32_t ZRFDlpeListPickEnd(const char *heading, const char *choices, int32_t max_rows,
                           int32_t row_position, int32_t column_position, const char *help_title,
                           const char *help_file, LP_CALLBACK callback, void *data)
{
    return pick(heading, choices, max_rows, row_position, column_position, help_title, help_file,
                callback, data, kListPickEndMenu, count_of(kListPickEndMenu));
}

int32_t ZRFDfpForcedPick(const char *heading, const char *choices, int32_t max_rows,
                         int32_t row_position, int32_t column_position, LPHELP *help,
                         LP_CALLBACK callback, void *data)
{
    const bool with_help = help != nullptr && given(help->file);
    return pick(heading, choices, max_rows, row_position, column_position,
                with_help ? ERget(help->title) : nullptr, with_help ? help->file : nullptr, callback,
                data, kForcedPickMenu, count_of(kForcedPickMenu));
}

}  // extern "C"
