// The tables utility's main frame "tutopfr": the list "tbllist" of the
// database's tables, views, indexes and synonyms (name, owner, kind text
// and the hidden kind code "ictype"), and the commands on its current row:
// create, destroy, examine, start the query or report tool, pick for a
// calling tool. In empty-catalog mode the list is one row the user types a
// name or a pattern into, resolved when a command runs.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/run_time_calls.h"
#include "embed_host_values.h"
#include "eqdefc.h"
#include "fe_catalog.h"
#include "fe_errors.h"
#include "fe_fieldedit.h"
#include "fe_names.h"
#include "fe_prompts.h"
#include "fe_tables.h"
#include "fe_tools.h"
#include "forms_codes.h"
#include "forms_tables.h"
#include "tools/field_text.h"
#include "tools/inquiry.h"
#include "tools/tables/tables_frames.h"

namespace {

using tables::text;

// The forms calls below find the form and its table field by these two names, so they must match
// the names in the compiled form.
constexpr char kForm[] = "tutopfr";
constexpr char kList[] = "tbllist";
// Passed in forms calls whose host value is given as a pointer, such as &kept_[i] or the prompt's
// buffer.
constexpr int kByAddress = 1;
constexpr std::size_t kNameRoom = UG_WRITTEN_NAME_SIZE;
constexpr std::size_t kTitleRoom = 256;

// The menu codes of the frame.
enum Code : int32_t {
    // These numbers come back from ZRretval in tu_main's switch. The submenus of start_tool use
    // their own numbers: 3 is kExamine here but help there.
    kCreate = 1, kDestroy, kExamine, kQuery, kReport, kPick, kFind, kTop, kBottom, kHelp, kEnd, kQuit
};

// Kept for the life of the process, so a second call of tu_main does not add the form again.
bool form_added = false;
// Set by tu_main from TU_EMPTYCAT on each call. ltcheck and the commands read it to choose between
// one typed row and the loaded list.
bool empty_catalog = false;   // this run's mode

// The kind texts, fetched once.
struct KindText {
    int32_t code;
    int32_t message;
    std::string text;
};
// The texts stay empty until kind_text is first called; only the codes and message numbers are
// fixed here.
std::array<KindText, 4> kinds{{{FE_TABLE, tables::kTableWord, ""},
                               {FE_VIEW, tables::kViewWord, ""},
                               {FE_INDEX, tables::kIndexWord, ""},
                               {FE_SYNONYM, tables::kSynonymWord, ""}}};
bool kinds_fetched = false;

// Gives the word shown in the "type" column. A code that is not among the four kinds is shown as
// its decimal number, so such a row still says something.
std::string kind_text(int32_t code)
{
    if (!kinds_fetched) {
        for (KindText &kind : kinds)
            kind.text = text(kind.message);
        kinds_fetched = true;
    }
    for (const KindText &kind : kinds)
        if (kind.code == code)
            return kind.text;
    // Sixteen bytes hold the longest 32-bit value, "-2147483648", with its terminator.
    char number[16];
    std::snprintf(number, sizeof number, "%d", code);
    return number;
}

// Sets the display mode of a form or of a column. ZRiqset first selects the parent object, and
// only if that succeeds does ZRstfsio set the mode on the member called name.
void set_mode(tools::Object object, const char *table, const char *name, const char *mode)
{
    // A form has no parent form, so it is looked up with an empty parent name; a column is looked
    // up under kForm and its table field.
    if (ZRiqset(static_cast<int32_t>(object), 0, object == tools::Object::form ? "" : kForm, table, nullptr) != 0)
        ZRstfsio(FRS_ATTR_MODE, name, 0, nullptr, kByAddress, ZR_HT_CSTRING, 0, mode);
}

void set_column_mode(const char *column, const char *mode) { set_mode(tools::Object::column, kList, column, mode); }

// The three forms settings the frame runs with, kept and put back.
class FormsSettings {
public:
    // Reads each setting before setting it to 1. kept_[i] belongs to kAttributes[i], so the two
    // arrays must keep the same order and length. A setting that cannot be read is kept as 0.
    FormsSettings()
    {
        for (std::size_t i = 0; i < kAttributes.size(); ++i) {
            if (ZRiqset(FRS_OBJ_FRS, 0, nullptr, nullptr, nullptr) != 0)
                ZRiqfsio(nullptr, kByAddress, ZR_HT_INTEGER, sizeof kept_[i], &kept_[i], kAttributes[i], nullptr, 0);
            const int32_t one = 1;
            set(kAttributes[i], one);
        }
    }
    // A copy would put the settings back a second time from its own destructor, so copying is not
    // allowed.
    FormsSettings(const FormsSettings &) = delete;
    FormsSettings &operator=(const FormsSettings &) = delete;
    // Covers exits that do not reach the explicit restore() in tu_main; after that call it does
    // nothing.
    ~FormsSettings() { restore(); }

    // 0 when every setting was put back, else 1.
    int32_t restore()
    {
        // A second call only repeats the first result, so the destructor cannot overwrite settings
        // changed since.
        if (restored_)
            return status_;
        restored_ = true;
        // A failure does not stop the loop: the remaining settings are still put back, and status_
        // records that one was missed.
        for (std::size_t i = 0; i < kAttributes.size(); ++i)
            if (!set(kAttributes[i], kept_[i]))
                status_ = 1;
        return status_;
    }

private:
    // The forms system object must be selected anew for each setting; true only when both the
    // selection and the assignment succeed.
    static bool set(int32_t attribute, int32_t value)
    {
        return ZRiqset(FRS_OBJ_FRS, 0, nullptr, nullptr, nullptr) != 0 &&
               ZRstfsio(attribute, nullptr, 0, nullptr, kByAddress, ZR_HT_INTEGER, sizeof value, &value) != 0;
    }
    static constexpr std::array<int32_t, 3> kAttributes = {
        FRS_ATTR_ACTIVATE_PREVIOUSFIELD, FRS_ATTR_VALIDATE_PREVIOUSFIELD, FRS_ATTR_ACTIVATE_NEXTFIELD};
    std::array<int32_t, 3> kept_{};
    bool restored_ = false;
    int32_t status_ = 0;
};

// One item of a menu without a form.
struct SubItem {
    int32_t label;
    int32_t explanation;
    int32_t code;
    int32_t key;   // 0: none
};

// Shows the menu once: the code chosen, 0 for none.
int32_t run_submenu(const std::vector<SubItem> &items)
{
    // Declares the items, runs the menu and returns the code of the choice. The caller gets
    // control back after one choice and must call again to keep the menu up.
    ZRmuonly();
    if (ZRinitmu() != 0) {
        for (const SubItem &item : items) {
            ZRnmuact(text(item.label).c_str(), text(item.explanation).c_str(), 2, 2, item.code);
            // An item with a key is declared twice, as a menu entry and as a function key, and
            // both return the same code.
            if (item.key != 0) {
                ZRFRInternal(0);
                ZRnfrskact(item.key, text(item.explanation).c_str(), 0, 0, item.code);
            }
        }
        ZRendmu();
    }
    ZRrunmu(0);
    return ZRretval();
}

// The name a started tool is given: the table itself below catalog level
// "00605", else owner.table as SQL writes it.
std::string tool_table_name(const char *table, const char *owner)
{
    // The level is compared as text, so "00604" is lower and gives the bare table name, while
    // "00605" itself gives the qualified one.
    if (tables::catalog_level_against("00605") < 0)
        return table;
    char name[2 * (2 * FE_MAXNAME + 2) + 2] = "";
    ZRUIxrt_tbl(owner, table, name);
    return name;
}

// The record of the row of (table, owner) in the list, the last that
// matches; 0 when none does.
int32_t find_record(const std::string &table, const std::string &owner)
{
    // Counts the unloaded rows from 1, so the result is a record number that tblscroll accepts.
    // The loop reads the list to its end, and ZRtunend then closes the unload.
    int32_t found = 0;
    int32_t record = 0;
    if (ZRtbact(kForm, kList, 0) != 0) {
        while (ZRtunload() != 0) {
            ++record;
            if (tools::cell_text("table", FE_MAXNAME) == table && tools::cell_text("owner", FE_MAXNAME) == owner)
                found = record;
        }
        ZRtunend();
    }
    return found;
}

// Puts the created table into the list at its place in name order.
void place_created(const char *typed)
{
    // Works in three steps: ZRTUfr_FindRow gives the record the new name belongs after,
    // ZRTUstf_ScrollTF brings it into view and says whether to insert or overwrite, then the cells
    // are filled. With rows a and c, a new b gets record 1 and goes in after a.
    char written[UG_WRITTEN_NAME_SIZE] = "";
    char name[UG_NAME_SIZE] = "";
    if (ZRTUsqnSqlName(typed, 0, written, name) < 0)
        return;
    // The new row is shown as owned by the session user; the same name places it among rows of
    // equal table name.
    std::string user = tables::session_user();
    const int32_t record = ZRTUfr_FindRow(const_cast<char *>(kForm), const_cast<char *>(kList),
                                          const_cast<char *>("table"), const_cast<char *>("owner"), name,
                                          user.data());
    int32_t insert = 1;
    const int32_t row = ZRTUstf_ScrollTF(const_cast<char *>(kForm), const_cast<char *>(kList),
                                         const_cast<char *>("table"), record, name, &insert);
    // Inserting opens a new row after the given display row, and row 0 puts it at the top.
    // Otherwise the cells of the existing row are replaced. If neither can be started, the list
    // stays as it was.
    if (insert != 0) {
        if (ZRtbsetio(FRS_TBROW_INSERT, kForm, kList, row) == 0 || ZRtinsert() == 0)
            return;
    } else if (ZRtbsetio(FRS_TBROW_PUT, kForm, kList, row) == 0) {
        return;
    }
    // The hidden "ictype" must be filled along with the visible text, because destroy_current
    // chooses its statement by the code and not by the word.
    tools::put_cell_text("table", name);
    tools::put_cell_text("owner", user.c_str());
    tools::put_cell_text("type", kind_text(FE_TABLE).c_str());
    tools::put_cell_number("ictype", FE_TABLE);
    tables::end_row();
}

void destroy_current()
{
    // Checks the row, asks for confirmation, then prepares and executes a DROP statement for the
    // row's kind. Nothing is sent to the server before the user confirms, and the list is reloaded
    // only after the server reports no error.
    char table[kNameRoom] = "";
    char owner[kNameRoom] = "";
    // The 1 makes ltcheck refuse a row that the session user does not own. It has reported its own
    // error when one is due, so the command just ends.
    if (ltcheck(1, table, owner) != 0)
        return;
    int32_t kind = 0;
    int32_t record = 0;
    // Both values are read now because the reload after the drop replaces the rows: kind selects
    // the statement, record restores the position.
    if (tables::current_row(kForm, kList)) {
        kind = tools::cell_number("ictype");
        record = tools::cell_number("_RECORD");
        tables::end_row();
    }
    struct Drop {
        int32_t kind;
        int32_t word;
        int32_t message;
        const char *statement;
    };
    // One row for each kind: the word used in the confirmation, the progress message and the start
    // of the statement. The statement text ends in a blank because the name is appended directly.
    static constexpr Drop kDrops[] = {{FE_TABLE, 0x1058006A, 0x1058003D, "DROP TABLE "},
                                      {FE_VIEW, 0x1058006B, 0x1058003E, "DROP VIEW "},
                                      {FE_INDEX, 0x1058006C, 0x1058003F, "DROP INDEX "},
                                      {FE_SYNONYM, 0x1058006E, 0x10580046, "DROP SYNONYM "}};
    const Drop *drop = nullptr;
    for (const Drop &candidate : kDrops)
        if (candidate.kind == kind)
            drop = &candidate;
    // An index code or a number that is not in the table cannot be turned into a statement, so it
    // is reported with its value and nothing is dropped.
    if (drop == nullptr) {
        ZRUGerr(E_TU004B_UNKNOWN_KIND, UG_ERR_ERROR, 2, table, &kind);
        return;
    }
    // The statement takes the SQL written form of the name, while the messages show the plain one.
    char written[UG_WRITTEN_NAME_SIZE] = "";
    if (ZRTUsqnSqlName(table, 1, written, nullptr) < 0) {
        ZRUGerr(E_TU0037_BAD_TABLE_NAME, UG_ERR_ERROR, 1, table);
        return;
    }
    const int32_t choice = ZRUFccConfirmChoice(UF_CONFIRM_DESTROY, table, text(drop->word).c_str(),
                                               text(0x1058006D).c_str(), "tuccdest.hlp", nullptr, nullptr,
                                               nullptr, nullptr, 0);
    // Only choice 1 goes on; other answers leave the object in place.
    if (choice != 1) {
        if (kind == FE_TABLE)
            second_pass_emode = 1;
        return;
    }
    ZRUGmsg(text(drop->message).c_str(), 0, 1, table);
    // For a view with the written form v1 this gives "DROP VIEW v1".
    const std::string statement = std::string(drop->statement) + written;
    if (!fe::run_time_loaded()) {
        ZRUGerr(E_TU0021_DROP_FAILED, UG_ERR_ERROR, 1, table);
        return;
    }
    // ZRsqInit comes before each of the two statements, and FEinqerr is asked after each. The
    // execute names the same "tuma_stmnt" that the prepare defined, so the two names must agree.
    ZRsqInit(nullptr);
    ZRsqPrepare(0, "tuma_stmnt", nullptr, 0, statement.c_str());
    if (FEinqerr() != 0) {
        ZRUGerr(empty_catalog ? E_TU004C_DROP_UNPREPARED : E_TU0021_DROP_FAILED, UG_ERR_ERROR, 1, table);
        return;
    }
    ZRsqInit(nullptr);
    ZRsqExStmt("tuma_stmnt", 0);
    ZRsyncup(nullptr, 0);
    if (FEinqerr() != 0) {
        ZRUGerr(E_TU0021_DROP_FAILED, UG_ERR_ERROR, 1, table);
        return;
    }
    // This mode keeps no full list to reload, so the form goes back to its single blank row.
    if (empty_catalog) {
        fix_emptycat_form();
        return;
    }
    // The row counts on both sides of the reload decide where to scroll, since a drop can take
    // dependent rows with it.
    const int32_t before = tables::table_attribute(kForm, kList, FRS_ATTR_DATAROWS);
    gettbls(const_cast<char *>("%"), const_cast<char *>(""));
    const int32_t after = tables::table_attribute(kForm, kList, FRS_ATTR_DATAROWS);
    // With 10 rows, dropping record 4 leaves 9 and scrolls to record 4, now the following row.
    // Dropping record 10, or record 9 when 9 rows remain, scrolls to the last row.
    if (record == before || (record < before && after <= record))
        tables::scroll_to(kForm, kList, tables::kLastRecord);
    else if (record < before)
        tables::scroll_to(kForm, kList, record);
}

void examine_current(char *title)
{
    char table[kNameRoom] = "";
    char owner[kNameRoom] = "";
    if (ltcheck(0, table, owner) != 0)
        return;
    // ZRTUtbiTableinfo takes both buffers as writable and may leave another table in them, so
    // copies are kept to tell whether it did.
    const std::string kept_table = table;
    const std::string kept_owner = owner;
    ZRTUtbiTableinfo(table, owner, title, const_cast<char *>(""));
    if (empty_catalog) {
        fix_emptycat_form();
    } else if (kept_table != table || kept_owner != owner) {
        // Moves the list to the table the examine frame ended on. If it is not listed, find_record
        // gives 0 and tblscroll goes to the top.
        tblscroll(find_record(table, owner));
    }
}

// The query and report commands: the submenu, then the tool on the row.
void start_tool(bool query)
{
    char table[kNameRoom] = "";
    char owner[kNameRoom] = "";
    if (ltcheck(0, table, owner) != 0)
        return;
    // Codes 3 and 4 are help and end in both menus. The others carry the choice: for the query
    // tool 1 or 2, for the report tool the style number that reportstart turns into a mode word.
    const std::vector<SubItem> items =
        query ? std::vector<SubItem>{{0x1058000B, 0x1058000C, 1, 0},
                                     {0x10A10055, 0x1058000D, 2, 0},
                                     {tables::kHelpLabel, 0x1058000E, 3, 1},
                                     {tables::kEndLabel, 0x1058000F, 4, 3}}
              : std::vector<SubItem>{{0x10580012, 0x10580013, 256, 0},
                                     {0x10580014, 0x10580015, 512, 0},
                                     {0x10580010, 0x10580011, 128, 0},
                                     {tables::kHelpLabel, 0x10580018, 3, 1},
                                     {tables::kEndLabel, 0x10580019, 4, 3}};
    // Help shows its text and brings the menu up again; any other code leaves the loop after one
    // pass.
    for (;;) {
        const int32_t code = run_submenu(items);
        if (code == 3) {
            if (query)
                FEhelp("tutblvzk.hlp", text(0x1058002A).c_str());
            else
                FEhelp("tutblrep.hlp", text(0x1058002B).c_str());
            continue;
        }
        std::string name = tool_table_name(table, owner);
        // Codes 1 and 2 become flags 0 and 1, and flag 1 makes mvzkstart add " -t".
        if (query && (code == 1 || code == 2))
            mvzkstart(1, code - 1, name.data());
        else if (!query && (code == 256 || code == 512 || code == 128))
            reportstart(name.data(), code);
        else
            second_pass_emode = 1;
        break;
    }
    if (empty_catalog)
        fix_emptycat_form();
}

void pick_current(TU_PICK *pick)
{
    // The pick key is declared even when no pick label was given, so the command can arrive
    // without a caller to serve; then it only rings the bell.
    if (pick == nullptr || pick->pk_label == nullptr || pick->pk_label[0] == '\0') {
        FTbell();
        return;
    }
    char table[kNameRoom] = "";
    char owner[kNameRoom] = "";
    if (ltcheck(0, table, owner) != 0)
        return;
    char name[2 * (2 * FE_MAXNAME + 2) + 2] = "";
    if (ZRUIxrt_tbl(owner, table, name) == 0)
        return;
    // The name lives in this function's buffer, so the routine must copy it if it needs it after
    // returning.
    if (pick->pk_routine != nullptr)
        pick->pk_routine(pick->pk_data, name);
    if (empty_catalog)
        fix_emptycat_form();
}

// An empty label leaves out the menu entry but not the key. Find, top and bottom are therefore
// reached by key alone, and a query or report command that is not offered disappears entirely,
// having no key.
bool declare_menu(const char *pick_label, const std::string &quit, const std::string &query,
                  const std::string &report)
{
    struct Item {
        std::string label;
        int32_t explanation;
        int32_t validate;
        int32_t code;
        int32_t key;
    };
    const Item items[] = {{text(0x10A10012), 0x10580053, 2, kCreate, 0},
                          {text(0x10A1001A), 0x10580054, 2, kDestroy, 0},
                          {text(0x10A1001F), 0x10580055, 2, kExamine, 0},
                          {query, 0x10580056, 2, kQuery, 0},
                          {report, 0x10580057, 2, kReport, 0},
                          {pick_label, 0, 2, kPick, 4},
                          {"", 0x10A10104, 2, kFind, 7},
                          {"", 0x10A10105, 2, kTop, 5},
                          {"", 0x10A10106, 2, kBottom, 6},
                          {text(tables::kHelpLabel), 0x10A10100, 0, kHelp, 1},
                          {text(tables::kEndLabel), 0x10A10102, 0, kEnd, 3},
                          {quit, 0x10580058, 0, kQuit, 2}};
    if (ZRinitmu() == 0)
        return false;
    bool declared = true;
    for (const Item &item : items) {
        // Held in a variable of the loop body so that shown stays valid for both declarations
        // below.
        const std::string explanation = item.explanation != 0 ? text(item.explanation) : "";
        const char *shown = item.explanation != 0 ? explanation.c_str() : nullptr;
        // The call stands to the left of declared, so it is still made after an earlier item has
        // failed.
        if (!item.label.empty())
            declared = ZRnmuact(item.label.c_str(), shown, item.validate, item.validate, item.code) != 0 && declared;
        if (item.key != 0) {
            ZRFRInternal(0);
            declared = ZRnfrskact(item.key, shown, item.validate, item.validate, item.code) != 0 && declared;
        }
    }
    return ZRendmu() != 0 && declared;
}

}  // namespace

extern "C" {

// Runs the frame from display to close: fixes the mode from the flags, loads the list or the blank
// row, then carries out one command for each activation until the form may be left. Returns 0 when
// the forms settings were put back, else 1.
int32_t tu_main(void *, TU_PICK *pick, int32_t flags, char *title)
{
    const char *pick_label = pick != nullptr && pick->pk_label != nullptr ? pick->pk_label : "";
    const bool quit_offered = (flags & (TU_QUIT | TU_QUIT_NOPICK)) != 0;
    const std::string quit = quit_offered ? text(0x10A10046) : "";
    const std::string query = (flags & TU_QUERY) != 0 ? text(0x10A10045) : "";
    const std::string report = (flags & TU_REPORT) != 0 ? text(0x10A10049) : "";
    empty_catalog = (flags & TU_EMPTYCAT) != 0;
    // The session's empty-catalog state is switched on by the flag and stays on if it already was.
    // empty_catalog follows the flag alone, so the two can differ.
    FEsetecats(empty_catalog || FEecats() != 0 ? 1 : 0);
    FormsSettings settings;
    if (!tables::add_compiled_form(kForm, form_added))
        ZRUGerr(E_TU0041_NO_FORM, UG_ERR_FATAL, 1, kForm);
    if (ZRdispfrm(kForm, "r") != 0 && declare_menu(pick_label, quit, query, report)) {
        if (empty_catalog)
            fix_emptycat_form();
        else
            gettbls(const_cast<char *>("%"), const_cast<char *>(""));
        char heading[kTitleRoom] = "";
        std::string suffix = text(0x1058002D);
        tools::put_field_text(kForm, "utitle", ZRTUstlSetTitle(title, suffix.data(), heading));
        for (bool running = true; running;) {
            // A zero return means no command was chosen. The loop then ends only if ZRchkfrm
            // accepts the form; otherwise the form runs again.
            if (ZRrunform() == 0) {
                if (ZRchkfrm() != 0)
                    running = false;
                continue;
            }
            switch (ZRretval()) {
            case kCreate: {
                char created[kNameRoom] = "";
                // created stays empty when no table name comes back, and then the list is left
                // alone.
                newtable(created, title);
                if (empty_catalog)
                    fix_emptycat_form();
                else if (created[0] != '\0')
                    place_created(created);
                break;
            }
            case kDestroy:
                destroy_current();
                break;
            case kExamine:
                examine_current(title);
                break;
            case kQuery:
                start_tool(true);
                break;
            case kReport:
                start_tool(false);
                break;
            case kPick:
                pick_current(pick);
                break;
            case kFind:
                FEtabfnd(kForm, kList);
                break;
            case kTop:
                tables::scroll_to(kForm, kList, 1);
                break;
            case kBottom:
                tables::scroll_to(kForm, kList, tables::kLastRecord);
                break;
            case kHelp:
                FEhelp("tutbllst.hlp", text(0x1058002C).c_str());
                break;
            case kEnd:
                // The result for the caller is 0 when TU_QUIT_NOPICK is set and 1 otherwise.
                if (pick != nullptr)
                    pick->pk_result = (flags & TU_QUIT_NOPICK) != 0 ? 0 : 1;
                second_pass_emode = 1;
                if (ZRchkfrm() != 0)
                    running = false;
                break;
            case kQuit:
                // The quit key is declared even when quit is not offered, in which case the label
                // is missing and the result is 1 rather than 0.
                if (pick != nullptr)
                    pick->pk_result = quit_offered ? 0 : 1;
                if (ZRchkfrm() != 0)
                    running = false;
                break;
            default:
                running = false;
                break;
            }
        }
    }
    ZRendfrm();
    // Called here for its status; the destructor that follows finds the work done.
    return settings.restore();
}

// Clears the list and fills it from the catalog with the objects that match pattern and owner.
// tu_main passes "%" for the full list, and ltcheck passes the name typed in empty-catalog mode.
void gettbls(char *pattern, char *owner)
{
    // The result is dropped; the call makes sure the kind texts are fetched before the rows are
    // read.
    kind_text(0);
    ZRmessage(text(0x1058003A).c_str());
    if (ZRtbinit(kForm, kList, "r") != 0) {
        // The hidden column must be declared again after each ZRtbinit, here and in
        // fix_emptycat_form alike, or the kind code has no place to go.
        ZRthidecol("ictype", "i4");
        ZRtfill();
    }
    set_column_mode("owner", "f");
    std::string searched = pattern != nullptr ? pattern : "%";
    // The pattern is replaced by its normal form only when the check accepts it; otherwise it is
    // searched as given.
    char normal[UG_NAME_SIZE] = "";
    if (ZRUGdlm_ChkdlmBEobject(searched.data(), normal, 0) >= 0)
        searched = normal;
    FEREL_CURSOR cursor{};
    const int32_t status = FErel_open(&cursor, searched.c_str(), owner, FEecats(), 0);
    if (status != 0) {
        ZRUGerr(E_TU0034_LIST_FAILED, UG_ERR_ERROR, 1, &status);
    } else {
        FE_REL_INFO info{};
        while (FErel_fetch(&cursor, &info) == 0) {
            // A row that cannot be started is left out and the fetch goes on with the next object.
            if (ZRtbact(kForm, kList, 1) == 0)
                continue;
            tools::put_cell_text("table", info.ri_name);
            tools::put_cell_text("owner", info.ri_owner);
            tools::put_cell_text("type", kind_text(info.ri_type).c_str());
            tools::put_cell_number("ictype", info.ri_type);
            tables::end_row();
        }
    }
    FErel_close(&cursor);
    tblscroll(0);
}

// Settles which table a command works on. Returns 0 with table and owner filled in, or 1 when the
// command must stop. A nonzero destroying adds the ownership test. In empty-catalog mode a typed
// name is first looked up through gettbls, which replaces the list, so the row is read again
// afterwards.
int32_t ltcheck(int32_t destroying, char *table, char *owner)
{
    if (tables::table_attribute(kForm, kList, FRS_ATTR_LASTROW) == 0) {
        ZRUGerr(E_TU003D_EMPTY_LIST, UG_ERR_ERROR, 0);
        return 1;
    }
    auto read_row = [&] {
        if (tables::current_row(kForm, kList)) {
            std::snprintf(table, FE_NAME_SIZE, "%s", tools::cell_text("table", FE_MAXNAME).c_str());
            std::snprintf(owner, FE_NAME_SIZE, "%s", tools::cell_text("owner", FE_MAXNAME).c_str());
            tables::end_row();
        }
    };
    read_row();
    bool looked_up = false;
    if (empty_catalog) {
        // The test for a delimited name runs on a copy, which leaves table as the user typed it.
        char probe[kNameRoom];
        std::snprintf(probe, sizeof probe, "%s", table);
        const bool delimited = ZRUGdlm_ChkdlmBEobject(probe, nullptr, 0) == 1;
        if (second_pass_emode == 0 && (ZRUIcase() != UI_UPPER_CASE || ZRUIdlmcase() != UI_MIXED_CASE))
            ZRUGdbo_dlmBEobject(table, delimited ? 1 : 0);
        // A delimited name is not looked up as a pattern; it goes straight to the name check
        // below.
        if (second_pass_emode == 0 && !delimited) {
            std::string pattern;
            for (const char *c = table; *c != '\0'; ++c) {
                // Underscore and backslash are escaped so that they stand for themselves in the
                // search: my_tab becomes my\_tab. The wildcards are converted afterwards, in both
                // the pattern and table.
                if (*c == '_' || *c == '\\')
                    pattern += '\\';
                pattern += *c;
            }
            int32_t changed = 0;
            ZRUGwildcard(table, &changed);
            ZRUGwildcard(pattern.data(), &changed);
            gettbls(pattern.data(), nullptr);
            const int32_t rows = tables::table_attribute(kForm, kList, FRS_ATTR_LASTROW);
            if (rows == 0) {
                // After the conversion a % in table means the user gave a pattern, so "no match"
                // is reported; a plain name gets the message with the table and database names.
                if (std::strchr(table, '%') != nullptr) {
                    ZRUGerr(E_TU003F_NO_MATCH, UG_ERR_ERROR, 0);
                } else {
                    const char *database = FEdbname();
                    ZRUGerr(E_TU000E_NO_SUCH_TABLE, UG_ERR_ERROR, 2, table, database);
                }
                fix_emptycat_form();
                return 1;
            }
            // Several matches stay in the list for the user to choose from. The flag makes the
            // next command take the chosen row as it stands instead of looking it up again.
            if (rows > 1) {
                second_pass_emode = 1;
                return 1;
            }
            // Exactly one match: its row supplies the catalog's own name and owner in place of the
            // typed text.
            read_row();
            looked_up = true;
        }
        const bool named = !tools::without_trailing_white(table).empty();
        if (named && second_pass_emode == 0) {
            char normal[UG_NAME_SIZE] = "";
            // The last argument tells the check whether the name came from the catalog or from the
            // user. The normal form it returns then replaces table.
            if (ZRUGdlm_ChkdlmBEobject(table, normal, looked_up ? 1 : 0) < 0) {
                ZRUGerr(E_TU0037_BAD_TABLE_NAME, UG_ERR_ERROR, 1, table);
                fix_emptycat_form();
                return 1;
            }
            std::snprintf(table, FE_NAME_SIZE, "%s", normal);
        } else if (owner[0] == '\0') {
            ZRUGerr(E_TU003E_NO_NAME, UG_ERR_ERROR, 1, table);
            return 1;
        }
    }
    const bool lookup_skipped = !empty_catalog || !looked_up;
    // The flag serves one command only; later typed names are looked up again.
    second_pass_emode = 0;
    if (tools::without_trailing_white(table).empty()) {
        if (owner[0] == '\0' && !lookup_skipped)
            return 1;
        std::strcpy(table, " ");
    }
    const std::string user = tables::session_user();
    // A row without an owner is taken to belong to the session user, so it also passes the
    // ownership test below.
    if (owner[0] == '\0')
        std::snprintf(owner, FE_NAME_SIZE, "%s", user.c_str());
    if (destroying != 0 && user != owner) {
        ZRUGerr(E_TU0040_NOT_OWNER, UG_ERR_ERROR, 0);
        return 1;
    }
    return 0;
}

// Values below 1, such as the 0 that find_record gives for no match, go to the first record.
void tblscroll(int32_t record)
{
    if (record < 1)
        tables::scroll_to(kForm, kList, 1);
    else
        FEtfscrl(kForm, kList, "table", record);
}

// Resets the list to one row that the user can type into, which is the starting state after a
// command in empty-catalog mode. The mode is "u" here where gettbls uses "r".
void fix_emptycat_form(void)
{
    if (ZRtbinit(kForm, kList, "u") != 0) {
        ZRthidecol("ictype", "i4");
        ZRtfill();
    }
    if (ZRtbact(kForm, kList, 1) != 0) {
        tools::put_cell_text("table", "");
        tools::put_cell_text("owner", "");
        // The blank row counts as a table until a lookup replaces it.
        tools::put_cell_number("ictype", FE_TABLE);
        tables::end_row();
    }
    set_column_mode("type", "r");
    set_mode(tools::Object::form, nullptr, kForm, "u");
}

// Builds the parameter text and a matching argument list for "vzk". The %S markers are filled in
// order, so each one added to parameters needs its push_back in the same place. Kinds outside 0 to
// 2 do nothing.
void mvzkstart(int32_t kind, int32_t flag, char *table)
{
    if (kind < 0 || kind > 2)
        return;
    ZRmessage(text(0x10580041).c_str());
    std::string options = " -m" + text(0x10A10001);
    std::string parameters;
    std::vector<const char *> arguments;
    if (kind == 1) {
        parameters = "table = %S";
        arguments.push_back(table);
        if (flag != 0)
            options += " -t";
        if (FEecats() != 0)
            options += " -e";
        // options must be complete by now: arguments keeps a pointer into it, and appending later
        // could move the text.
        parameters += ", flags = %S";
        arguments.push_back(options.c_str());
    } else {
        if (kind == 2)
            options += " -j";
        if (FEecats() != 0)
            options += " -e";
        if (!options.empty()) {
            parameters = "flags = %S";
            arguments.push_back(options.c_str());
        }
    }
    FEspawn("vzk", parameters.c_str(), static_cast<int32_t>(arguments.size()), arguments.data());
    ZRclrscr();
}

void reportstart(char *table, int32_t style)
{
    char file[200] = "";
    ZRprmptio(0, text(0x10580038).c_str(), nullptr, kByAddress, ZR_HT_CSTRING, sizeof file - 1, file);
    ZRmessage(text(0x10580039).c_str());
    // 512, 256 and 128 are the codes of the report submenu in start_tool and must change together
    // with it.
    const char *mode = style == 512 ? "wrap" : style == 256 ? "column" : style == 128 ? "block" : "";
    std::string parameters = "name = %S, mode = %S";
    std::vector<const char *> arguments = {table, mode};
    const std::string output = tools::without_trailing_white(file);
    // A blank answer to the prompt leaves out the file parameter. output is declared outside the
    // block because arguments points into it until the spawn.
    if (!output.empty()) {
        parameters += ", file = %S";
        arguments.push_back(output.c_str());
    }
    FEspawn("report", parameters.c_str(), static_cast<int32_t>(arguments.size()), arguments.data());
    ZRclrscr();
}

// Joins the title and the suffix with a blank, "Sales" and "Tables" giving "Sales Tables". A null
// or empty title is replaced by a message text. Returns out, so the call can be used directly as
// an argument.
char *ZRTUstlSetTitle(char *name, char *suffix, char *out)
{
    const std::string shown = name != nullptr && name[0] != '\0' ? name : text(0x1058002F);
    // Message texts cannot begin with a blank: the suffix gets its own.
    const std::string joined = shown + (suffix != nullptr && suffix[0] != '\0' ? std::string(" ") + suffix : "");
    std::memcpy(out, joined.c_str(), joined.size() + 1);
    return out;
}

// Returns the record after which the name belongs. In a list a, c, d the name b stops at c and
// gives 1, z gives 3, and a name before a gives 0, as does an empty list. The list must already be
// sorted by name and then owner.
int32_t ZRTUfr_FindRow(char *form, char *tablefield, char *namecol, char *ownercol, char *name, char *owner)
{
    const std::string wanted = tools::without_trailing_white(name != nullptr ? name : "");
    const std::string wanted_owner = tools::without_trailing_white(owner != nullptr ? owner : "");
    int32_t last = 0;
    if (ZRtbact(form, tablefield, 0) == 0)
        return 0;
    while (ZRtunload() != 0) {
        const std::string row_name = tools::cell_text(namecol, FE_MAXNAME);
        const std::string row_owner = tools::cell_text(ownercol, FE_MAXNAME);
        const int32_t record = tools::cell_number("_RECORD");
        // The comparison goes by character codes, so in ASCII an upper-case name sorts before a
        // lower-case one.
        if (wanted < row_name || (wanted == row_name && wanted_owner <= row_owner)) {
            // The unload must be closed on this early exit as well as at the end.
            ZRtunend();
            return record - 1;
        }
        last = record;
    }
    ZRtunend();
    return last;
}

// Scrolls to the record and returns its display row, to be used for the insert or put. *insert
// becomes 0 only at catalog level "00604" or lower, when the row in view already holds the name.
int32_t ZRTUstf_ScrollTF(char *form, char *tablefield, char *namecol, int32_t record, char *name, int32_t *insert)
{
    *insert = 1;
    const bool compare = tables::catalog_level_against("00604") <= 0;
    const std::string wanted = tools::without_trailing_white(name != nullptr ? name : "");
    auto same_name = [&](int32_t row) {
        bool same = false;
        if (tables::display_row(form, tablefield, row)) {
            same = tools::cell_text(namecol, FE_MAXNAME) == wanted;
            tables::end_row();
        }
        return same;
    };
    if (record < 1) {
        // An empty list has nothing to scroll to; row 0 with insert left at 1 makes the new row
        // the first.
        if (tables::table_attribute(form, tablefield, FRS_ATTR_DATAROWS) <= 0)
            return 0;
        tables::scroll_to(form, tablefield, 1);
        const int32_t row = tables::table_attribute(form, tablefield, FRS_ATTR_ROWNO);
        if (compare && same_name(row)) {
            *insert = 0;
            return row;
        }
        // The new row belongs before the first record, and inserting works after a row, so display
        // row 1 is returned as 0.
        return row - 1;
    }
    tables::scroll_to(form, tablefield, record);
    const int32_t row = tables::table_attribute(form, tablefield, FRS_ATTR_ROWNO);
    if (compare && same_name(row))
        *insert = 0;
    return row;
}

}  // extern "C"
