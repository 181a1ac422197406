// The table picker: a pop-up list of the database's tables, views and
// synonyms, in a default form built at run time and run by the list pick.
// For a main tool the list also offers Examine and Create, after which the
// pick opens again on the table examined or created. The chosen table
// comes back as SQL text writes it.
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "eqdefc.h"
#include "fe_built_forms.h"
#include "fe_catalog.h"
#include "embed_host_values.h"
#include "fe_errors.h"
#include "fe_memory.h"
#include "fe_names.h"
#include "fe_prompts.h"
#include "fe_tables.h"
#include "fe_tools.h"
#include "forms_codes.h"
#include "tools/field_text.h"
#include "tools/tables/tables_frames.h"

namespace {

using tables::text;

// The form and the table field in it share one name, so the forms calls below pass the same text
// twice.
constexpr char kMainForm[] = "zrtutbllstpik";
constexpr char kPlainForm[] = "zrtutbllstpik2";
constexpr int32_t kShownRows = 10;

// kLoad fills the list and opens it at the top. kSearch keeps the rows already loaded and looks up
// answer among them, and kReloadSearch does both. kDone ends the loop of ZRTUtpTblPik.
enum State { kLoad = 1, kDone, kSearch, kReloadSearch };

// The choices: label, explanation, list-pick action, key.
constexpr int32_t kExamineLabel = 0x10580042;
constexpr int32_t kCreateLabel = 0x10580044;
// ZRTUlpWrapper uses the list pick's choice number as an index here and then goes by the label.
// The entries with label 0 match none of its cases and leave the list up.
LPMENUITEM main_choices[] = {{0x10A10061, 0x10A10108, LP_ACT_SELECT_ITEM, 4},
                             {0x10A10025, 0x10A10103, LP_ACT_CANCEL, 9},
                             {kExamineLabel, 0x10580043, LP_ACT_SELECT, 0},
                             {kCreateLabel, 0x10580045, LP_ACT_SELECT, 0},
                             {0, 0x10A10104, LP_ACT_FIND, 7},
                             {0, 0x10A10105, LP_ACT_FIRST_ROW, 5},
                             {0, 0x10A10106, LP_ACT_LAST_ROW, 6},
                             {0x10A1002B, 0x10A10101, LP_ACT_HELP, 1}};
// Dropping Examine and Create shifts the positions: index 2 is Examine above but the find action
// here. That is why the callback tests labels and not numbers.
LPMENUITEM plain_choices[] = {{0x10A10061, 0x10A10108, LP_ACT_SELECT_ITEM, 4},
                              {0x10A10025, 0x10A10103, LP_ACT_CANCEL, 9},
                              {0, 0x10A10104, LP_ACT_FIND, 7},
                              {0, 0x10A10105, LP_ACT_FIRST_ROW, 5},
                              {0, 0x10A10106, LP_ACT_LAST_ROW, 6},
                              {0x10A1002B, 0x10A10101, LP_ACT_HELP, 1}};

// Shared by the loop in ZRTUtpTblPik and the callback that runs inside the list pick; the callback
// asks for another round by storing a search state here.
State state = kLoad;
// One flag for each form, the main one at 0 and the plain one at 1.
bool built[2] = {false, false};
// The table to find after Examine or Create, then the answer.
char answer[2 * (2 * FE_MAXNAME + 2) + 2];

// Builds the form once and keeps it. The flag is set after full success, so a build that failed is
// tried again at the next pick.
bool build_form(const char *name, bool &made)
{
    if (made)
        return true;
    // Static storage keeps these values and titles in existence after the function returns, as the
    // frame does; the attribute array lasts just for the call.
    static DB_DATA_VALUE name_value = {nullptr, FE_MAXNAME, DB_CHA_TYPE, 0};
    static DB_DATA_VALUE owner_value = {nullptr, FE_MAXNAME, DB_CHA_TYPE, 0};
    static char table_title[] = "Table";
    static char owner_title[] = "Owner";
    FR_ATTR_DESC attributes[] = {
        {const_cast<char *>("table_name"), table_title, &name_value, 24},
        {const_cast<char *>("table_owner"), owner_title, &owner_value, 8},
    };
    FRAME *frame = nullptr;
    if (ZRFRmdfMakeDefaultForm(nullptr, name, 1, 2, attributes, kShownRows, &frame) != 0) {
        // A failed build can still hand back a frame, whose memory is then freed by its tag.
        if (frame != nullptr)
            ZRUGtagFree(static_cast<FE_TAG>(frame->frtag2));
        return false;
    }
    // The result of ZRaddform is not enough: the forms system's error number must be 0 as well.
    int32_t error = 0;
    const bool added = ZRaddform(frame) != 0;
    if (ZRiqset(FRS_OBJ_FRS, 0, nullptr, nullptr, nullptr) != 0)
        ZRiqfsio(nullptr, 1, ZR_HT_INTEGER, sizeof error, &error, FRS_ATTR_ERRORNO, nullptr, 0);
    // Just a frame that was not added is freed here; after an error on an added one the function
    // fails but leaves the frame alone.
    if (!added || error != 0) {
        if (!added)
            ZRUGtagFree(static_cast<FE_TAG>(frame->frtag2));
        return false;
    }
    made = true;
    return true;
}

// Loads every table, view and synonym; the number of rows.
int32_t load_list(const char *form)
{
    ZRmessage(text(0x10580049).c_str());
    if (ZRtbinit(form, form, "r") != 0) {
        ZRthidecol("owner", "varchar(32)");
        ZRtfill();
    }
    FEREL_CURSOR cursor{};
    const int32_t status = FErel_open(&cursor, "%", "", FEecats(), 0);
    int32_t rows = 0;
    if (status != 0) {
        ZRUGerr(E_TU0034_LIST_FAILED, UG_ERR_ERROR, 1, &status);
    } else {
        FE_REL_INFO info{};
        while (FErel_fetch(&cursor, &info) == 0) {
            if (info.ri_type != FE_TABLE && info.ri_type != FE_VIEW && info.ri_type != FE_SYNONYM)
                continue;
            if (ZRtbact(form, form, 1) == 0)
                continue;
            tools::put_cell_text("table_name", info.ri_name);
            tools::put_cell_text("table_owner", info.ri_owner);
            tables::end_row();
            ++rows;
        }
    }
    FErel_close(&cursor);
    return rows;
}

// Runs the create frame: true with the new table's name kept.
bool create_table(char *title)
{
    char created[UG_WRITTEN_NAME_SIZE] = "";
    newtable(created, title);
    // newtable leaves the buffer empty when there is no new table to report.
    if (created[0] == '\0')
        return false;
    char normal[UG_NAME_SIZE] = "";
    if (ZRTUsqnSqlName(created, 0, nullptr, normal) < 0)
        return false;
    // The next round of the pick searches the column table_name for this text, so it is the normal
    // form that is kept and not the name as written.
    std::snprintf(answer, sizeof answer, "%s", normal);
    return true;
}

// The chosen row as SQL text writes it.
void take_answer(const char *form, int32_t row)
{
    answer[0] = '\0';
    tables::scroll_to(form, form, row + 1);
    if (!tables::current_row(form, form))
        return;
    std::string name = tools::cell_text("table_name", FE_MAXNAME);
    const std::string owner = tools::cell_text("table_owner", FE_MAXNAME);
    tables::end_row();
    if (owner == tables::session_user()) {
        int32_t kind = 1;
        char normal[UG_NAME_SIZE] = "";
        if (name.empty())
            name.assign(1, ' ');
        else
            kind = ZRUGdlm_ChkdlmBEobject(name.data(), normal, 1);
        if (kind == 1)
            ZRUGrqd_Requote_dlm(name.c_str(), answer);
        else
            std::snprintf(answer, sizeof answer, "%s", name.c_str());
        return;
    }
    if (ZRUIxrt_tbl(owner.c_str(), name.c_str(), answer) == 0 || answer[0] == '\0')
        std::snprintf(answer, sizeof answer, "%s.%s", owner.c_str(), name.c_str());
}

int32_t list_pick_callback(void *title, int32_t row, int32_t *more, int32_t choice)
{
    return ZRTUlpWrapper(static_cast<char *>(title), row, more, choice);
}

}  // namespace

extern "C" {

int32_t set_ZRtuMainform(int32_t value)
{
    ZRtuMainform = value;
    return value;
}

// Runs rounds of load, search and list pick until no round asks for another. Returns null when the
// form cannot be built, else a pointer to the static answer, which the next pick overwrites and
// which is empty when nothing was chosen.
char *ZRTUtpTblPik(void *, char *title)
{
    state = kLoad;
    bool main_tool = ZRtuMainform != 0;
    const char *form = main_tool ? kMainForm : kPlainForm;
    if (!build_form(form, built[main_tool ? 0 : 1]))
        return nullptr;
    LPMENUITEM *choices = main_tool ? main_choices : plain_choices;
    const int32_t count = main_tool ? static_cast<int32_t>(std::size(main_choices))
                                    : static_cast<int32_t>(std::size(plain_choices));
    // The call structure points into this string and is used again in each round, so the string
    // must live as long as the loop.
    std::string heading = text(0x10580047);
    LPCALL call{const_cast<char *>(form), const_cast<char *>(form), -1, -1, 0, heading.data(),
                const_cast<char *>("tutblpik.hlp"), count, choices, list_pick_callback, title, 0};
    int32_t chosen = -1;
    answer[0] = '\0';
    while (state != kDone) {
        // -1 stands for a list not loaded in this round, which keeps a kSearch round out of the
        // empty-list branch.
        int32_t rows = -1;
        if (state == kLoad || state == kReloadSearch)
            rows = load_list(form);
        // An empty list ends the pick, unless a main tool's user agrees to create a table; then
        // the list is loaded again and searched for it.
        if (rows == 0) {
            chosen = -1;
            state = kDone;
            if (main_tool) {
                const int32_t yes = ZRUFccConfirmChoice(
                    UF_CONFIRM_CALLER, nullptr, nullptr, text(0x580054).c_str(), "tucccrt.hlp",
                    text(0x580050).c_str(), text(0x580055).c_str(), text(0x580056).c_str(), "", 1);
                if (yes == 1 && create_table(title))
                    state = kReloadSearch;
            } else {
                const int32_t style = FRS_STYLE_POPUP;
                ZRFRgpcontrol(FRS_WITH_OPEN, 0);
                ZRFRgpsetio(FRS_WITH_STYLE, nullptr, 1, ZR_HT_INTEGER, sizeof style, &style);
                ZRFRgpcontrol(FRS_WITH_CLOSE, 0);
                ZRmessage(text(E_TU0052_NO_TABLES).c_str());
            }
            continue;
        }
        // Reset in each round because the structure is reused; a search that finds nothing opens
        // at the top.
        call.initial_row = 0;
        if (state == kSearch || state == kReloadSearch) {
            const int32_t record =
                ZRTUtsTblfldSearch(const_cast<char *>(form), const_cast<char *>(form),
                                   const_cast<char *>("table_name"), answer);
            if (record > 0)
                call.initial_row = record;
        }
        // Must come before the list pick: the callback changes the state during that call, and
        // setting it afterwards would wipe out the request for another round.
        state = kDone;
        chosen = ZRFRclpCallListPick(&call, nullptr);
    }
    // answer may still hold a search name from Examine or Create, so a cancelled pick has to clear
    // it.
    if (chosen >= 0)
        take_answer(form, chosen);
    else
        answer[0] = '\0';
    // The rows can go now that take_answer has read the chosen one.
    ZRtbinit(form, form, "r");
    ZRtfill();
    // ZRtuMainform goes back to 1 after a plain pick, so 0 holds for one pick and must be set
    // again before the next.
    if (!main_tool)
        set_ZRtuMainform(1);
    return answer;
}

int32_t ZRTUlpWrapper(char *title, int32_t row, int32_t *more, int32_t choice)
{
    *more = 1;
    state = kDone;
    LPMENUITEM *choices = ZRtuMainform != 0 ? main_choices : plain_choices;
    const int32_t label = choice >= 0 ? choices[choice].label : 0;
    const char *form = ZRtuMainform != 0 ? kMainForm : kPlainForm;
    if (choice < 0 || label == 0x10A10061 || label == 0x10A10025) {
        *more = 0;
    } else if (label == kExamineLabel) {
        if (tables::current_row(form, form)) {
            char table[FE_NAME_SIZE] = "";
            char owner[FE_NAME_SIZE] = "";
            std::snprintf(table, sizeof table, "%s", tools::cell_text("table_name", FE_MAXNAME).c_str());
            std::snprintf(owner, sizeof owner, "%s", tools::cell_text("table_owner", FE_MAXNAME).c_str());
            tables::end_row();
            const std::string kept = table;
            ZRTUtbiTableinfo(table, owner, title, const_cast<char *>(""));
            if (kept != table) {
                std::snprintf(answer, sizeof answer, "%s", table);
                state = kSearch;
                *more = 0;
            }
        }
    } else if (label == kCreateLabel) {
        if (create_table(title)) {
            state = kReloadSearch;
            *more = 0;
        }
    }
    return row;
}

}  // extern "C"
