// The create-table frame of the tables utility, "tucreatefr": the user
// names a new table and describes its columns in the table field
// "attributes" (name, datatype, key sequence, nullable, default; hidden
// "keys_set" and "default_lkey"), may copy the columns of another table,
// and ends with End, which checks the rows, sends CREATE TABLE and, for a
// keyed table on the product's own server, MODIFY ... TO btree. Nothing
// reaches the server unless every row passed its checks.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <portlayer/er.h>

#include "base/run_time_calls.h"
#include "embed_host_values.h"
#include "eqdefc.h"
#include "fe_built_forms.h"
#include "fe_catalog.h"
#include "fe_errors.h"
#include "fe_tables.h"
#include "fe_tools.h"
#include "fe_utilities.h"
#include "forms_codes.h"
#include "forms_control.h"
#include "tables_frames.h"
#include "tools/field_text.h"
#include "tools/inquiry.h"

namespace {

// Runs an event loop over one form: newtable shows it, waits in ZRrunform and passes each
// activation code to a handler. The working state is in the table field itself, whose current row
// the handlers read into a Row, change and put back cell by cell. Two strings live in newtable and
// are handed in: the default found when its column was entered, and the last table name asked for.
// Typed default values sit in a separate list to which a row holds only a handle, so that list is
// cleared whenever the rows are. end_frame turns the rows into SQL, and its result decides whether
// the loop goes on.
constexpr char kForm[] = "tucreatefr";
constexpr char kTable[] = "attributes";
constexpr std::size_t kTableRead = 66;
constexpr std::size_t kCellRead = 66;
constexpr int32_t kWorkText = 8192;
constexpr int32_t kRowNew = 1;
constexpr int32_t kRowUnchanged = 2;
// The choice lists: rows shown at a time, and centred.
constexpr int32_t kListRows = 10;
constexpr int32_t kCentre = -4;

// Texts and messages of the frame.
constexpr int32_t kYesWord = 0x10890002;
constexpr int32_t kNoWord = 0x10890007;
constexpr int32_t kNoDefaultsWord = 0x10580001;
constexpr int32_t kTitleSuffix = 0x10580031;
constexpr int32_t kCreating = 0x1058003B;
constexpr int32_t kCreated = 0x1058003C;
constexpr int32_t kKeyed = 0x10580040;
constexpr int32_t kBadKeyText = 0x580001;
constexpr int32_t kOnlyInTable = 0x580002;
constexpr int32_t kDeleteOutside = 0x580003;
constexpr int32_t kMoveNoRow = 0x580004;
constexpr int32_t kMoveOutside = 0x580005;
constexpr int32_t kPlaceOutside = 0x580006;
constexpr int32_t kBadOwner = 0x580009;
constexpr int32_t kNoDefaults = 0x58000A;
constexpr int32_t kNullNotNullable = 0x58000B;
constexpr int32_t kNoSuchTable = 0x58000E;
constexpr int32_t kBadDefaultText = 0x58000F;
constexpr int32_t kEditOutside = 0x580010;
constexpr int32_t kModifyFailed = 0x580011;
constexpr int32_t kCopyFailed = 0x580015;
constexpr int32_t kLookupFailed = 0x58004D;
constexpr int32_t kNoChoices = 0x580053;

// The activation and menu codes of the frame.
enum Code : int32_t {
    kLeaveName = 1, kLeaveType, kLeaveKey, kLeaveNullable, kEnterDefault, kLeaveDefault,
    kInsert, kDelete, kBlank, kMove, kCopy, kEditDefault, kFind, kTop, kBottom, kChoices,
    kHelp, kCancel, kEnd
};

std::string text_of(int32_t number) { return ERget(number); }

// `count` says how many of the two pointers are used, so `second` may stay null while it is 1. The
// formatter is given the 512 bytes as its limit.
std::string formatted(int32_t number, int32_t count, const char *first, const char *second = nullptr)
{
    char text[512];
    ZRUGfmt(text, sizeof text, ERget(number), count, first, second);
    return text;
}

bool common_sql() { return ZRUIdml() == UI_DML_COMMON_SQL; }

// The server offers no column defaults below catalog level "00605" or when
// it speaks only common SQL.
bool no_defaults()
{
    // strcmp orders levels of equal width as numbers: "00604" is below "00605", "00700" is not. A
    // server that reports no level is treated as having no defaults.
    const char *level = ZRUIscl_StdCatLevel();
    return common_sql() || level == nullptr || std::strcmp(level, "00605") < 0;
}

// Uses the same test as leave_default and edit_default, so a new row never starts with a null
// default where the server has no defaults.
std::string new_row_default() { return text_of(no_defaults() ? kNoDefaultsWord : TU_WORD_NULL); }

// The current row of "attributes".
struct Row {
    std::string name, datafmt, key, nullable, defable;
    int32_t state = 0;
    // Nonzero once leave_type or leave_key has set the nullability and default of the row by
    // itself. From then on the user's own choices in those two columns stand, even if another key
    // number is typed.
    int32_t keys_set = 0;
    // Handle of the row's typed default in the default list; 0 means that it has none.
    int32_t handle = 0;
    // Position in the whole table field, not on the screen. move_row needs it because the rows may
    // scroll between its two steps.
    int32_t record = 0;
};

std::string cell(const char *column)
{
    return tools::without_surrounding_white(tools::cell_text(column, kCellRead));
}

// Opens the current row, copies its cells and closes it with ZRTBceColEnd, so callers hold plain
// copies and may open the row again. On false, `row` keeps the values it had.
bool read_row(Row &row)
{
    if (ZRtbsetio(FRS_TBROW_GET, kForm, kTable, FRS_ROW_CURRENT) == 0)
        return false;
    row.name = cell("name");
    row.datafmt = cell("datafmt");
    row.key = cell("key");
    row.nullable = cell("nullable");
    row.defable = cell("defable");
    row.state = tools::cell_number("_STATE");
    row.keys_set = tools::cell_number("keys_set");
    row.handle = tools::cell_number("default_lkey");
    row.record = tools::cell_number("_RECORD");
    ZRTBceColEnd();
    return true;
}

// Writes only the listed cells of the current row; the others keep their values. If the row cannot
// be opened, the call changes and reports nothing.
void put_cells(std::initializer_list<std::pair<const char *, std::string>> texts,
               std::initializer_list<std::pair<const char *, int32_t>> numbers = {})
{
    if (ZRtbsetio(FRS_TBROW_PUT, kForm, kTable, FRS_ROW_CURRENT) == 0)
        return;
    for (const auto &[column, value] : texts)
        tools::put_cell_text(column, value.c_str());
    for (const auto &[column, value] : numbers)
        tools::put_cell_number(column, value);
    ZRTBceColEnd();
}

// The name an attribute of the selected object gives (the current field
// of the form, the current column of the table field).
std::string inquire_name(int32_t object, const char *parent, int32_t attribute, const char *name)
{
    // Starts empty, so a failed inquiry gives an empty name; in_table_field then answers false.
    char value[UG_NAME_SIZE] = "";
    if (ZRiqset(object, 0, parent, nullptr, nullptr) != 0)
        ZRiqfsio(nullptr, 1, ZR_HT_CSTRING, UG_MAX_NAME, value, attribute, name, 0);
    return tools::without_surrounding_white(value);
}

bool in_table_field() { return inquire_name(FRS_OBJ_FORM, nullptr, FRS_ATTR_FIELD, "") == kTable; }

std::string current_column() { return inquire_name(FRS_OBJ_TABLE, kForm, FRS_ATTR_COLUMN, kTable); }

// Commands that alter rows set the flag themselves, because end_frame reads it first and leaves
// without creating a table when it is 0.
void set_changed(int32_t changed)
{
    if (ZRiqset(FRS_OBJ_FORM, 0, nullptr, nullptr, nullptr) != 0)
        ZRstfsio(FRS_ATTR_CHANGE, kForm, 0, nullptr, 1, ZR_HT_INTEGER, sizeof changed, &changed);
}

bool form_changed()
{
    return tools::inquired_number({tools::Object::form, "", "", 0, kForm}, FRS_ATTR_CHANGE) != 0;
}

// Starts the table field anew. The hidden columns have to be declared again each time, between
// ZRtbinit and ZRtfill; read_row and put_cells rely on them.
void init_table()
{
    ZRtbinit(kForm, kTable, "f");
    ZRthidecol("keys_set", "i4");
    ZRthidecol("default_lkey", "integer");
    ZRtfill();
}

// newtable passes 1 for the top and -1 for the bottom; move_row passes real record numbers.
void scroll(int32_t record)
{
    if (ZRtbsetio(FRS_TBROW_SCROLL, kForm, kTable, FRS_ROW_SCROLL) != 0 && ZRtbsmode("to") != 0)
        ZRtscroll(0, record);
}

// The choice lists, built once per process.
struct ChoiceLists {
    std::string datatypes;
    // Entry i is the bare label of row i in `datatypes`, so the row number that the picker returns
    // can index it directly.
    std::vector<std::string> datatype_labels;
    std::string defaults;
    std::string keys;
};

const ChoiceLists &choice_lists()
{
    static ChoiceLists lists;
    static bool built = false;
    if (built)
        return lists;
    built = true;
    // The flag marks the rows that are also offered when ZRUIdcn_tamris returns 0, six of the
    // eighteen. 0x1058005E, for instance, is row 5 of the full list but row 4 of the short one, so
    // a picked row number has a meaning only against the list built here.
    constexpr std::pair<int32_t, bool> kDatatypes[] = {
        {0x1058005A, true},  {0x1058005B, true},  {0x1058005C, true},  {0x1058005D, true},
        {0x10580067, false}, {0x1058005E, true},  {0x10580068, false}, {0x1058005F, true},
        {0x10580060, false}, {0x10580009, false}, {0x10580086, false}, {0x10580087, false},
        {0x10580088, false}, {0x10580089, false}, {0x10580061, false}, {0x10580062, false},
        {0x10580065, false}, {0x10580066, false},
    };
    const bool all = ZRUIdcn_tamris() != 0;
    for (const auto &[number, elsewhere] : kDatatypes) {
        if (!all && !elsewhere)
            continue;
        const std::string row = text_of(number);
        if (!lists.datatypes.empty())
            lists.datatypes += '\n';
        lists.datatypes += row;
        // Cuts the row at its first semicolon: "a;b" gives "a". A row without one is kept whole,
        // since substr accepts npos.
        lists.datatype_labels.push_back(row.substr(0, row.find(';')));
    }
    // Same order as kDefaultWords, through which choices turns a picked row back into a word; the
    // two must change together.
    const std::pair<int32_t, int32_t> kDefaults[] = {
        {kNoWord, 0x10580080}, {kYesWord, 0x10580081}, {TU_WORD_USER, 0x10580082},
        {TU_WORD_NULL, 0x10580083}, {TU_WORD_VALUE, 0x10580084},
    };
    for (const auto &[word, explanation] : kDefaults) {
        if (!lists.defaults.empty())
            lists.defaults += '\n';
        lists.defaults += text_of(word) + ";" + text_of(explanation);
    }
    // The row for a unique key has to stay first: end_frame takes row 0 as unique and row 1 as not
    // unique.
    lists.keys = text_of(0x10580034) + ";" + text_of(0x10580035) + "\n" + text_of(0x10580036) + ";" +
                 text_of(0x10580037);
    return lists;
}

constexpr int32_t kDefaultWords[] = {kNoWord, kYesWord, TU_WORD_USER, TU_WORD_NULL, TU_WORD_VALUE};

// ---- Activations on the columns -------------------------------------------

void leave_name()
{
    Row row;
    if (!read_row(row))
        return;
    const bool fresh = row.state == kRowNew && row.nullable.empty() && row.defable.empty();
    const bool empty = row.datafmt.empty() && row.key.empty() && row.nullable.empty() && row.defable.empty();
    if (fresh || empty)
        put_cells({{"nullable", text_of(kYesWord)}, {"defable", new_row_default()}});
    ZRresnext();
}

// A system-maintained logical key takes no nulls and gets its value from the server, hence "no"
// and "yes". Setting keys_set also stops leave_key from turning that default into "no" later.
void leave_type()
{
    Row row;
    if (!common_sql() && read_row(row) && row.state != kRowUnchanged && row.keys_set == 0) {
        // The check gets a writable copy; the zeroed array and the limit of 63 characters keep it
        // terminated.
        std::array<char, 64> datafmt{};
        std::strncpy(datafmt.data(), row.datafmt.c_str(), datafmt.size() - 1);
        std::array<char, 64> clause{};
        if (ZRTUclkCheckLogKey(datafmt.data(), clause.data()) == TU_WITH_SYSMAINT)
            put_cells({{"nullable", text_of(kNoWord)}, {"defable", text_of(kYesWord)}}, {{"keys_set", 1}});
    }
    ZRresnext();
}

// A key sequence typed: the number, or 0 when it is not an integer of at
// least 1.
int32_t key_number(const std::string &key)
{
    // Nine digits at most keep the value within an int32_t (999999999), so atoi cannot overflow.
    // Signs, blanks and letters are refused, and "0" gives 0 too, which the callers treat as no
    // key.
    if (key.empty() || key.size() > 9 || key.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::atoi(key.c_str());
}

void leave_key()
{
    Row row;
    if (!read_row(row) || row.key.empty()) {
        ZRresnext();
        return;
    }
    const int32_t key = key_number(row.key);
    // Puts the cursor back into the key column and skips ZRresnext, so the user cannot go on with
    // a wrong number.
    if (key < 1) {
        ZRUGerr(kBadKeyText, UG_ERR_ERROR, 1, row.key.c_str());
        ZRrescol(kTable, "key");
        return;
    }
    // The first key number of a row also makes the column not nullable and, outside common SQL,
    // takes its default away. Later changes write only the number. It is stored in plain form, so
    // "007" becomes "7".
    if (row.state != kRowUnchanged && row.keys_set == 0) {
        const std::string defable = common_sql() ? row.defable : text_of(kNoWord);
        put_cells({{"key", std::to_string(key)}, {"nullable", text_of(kNoWord)}, {"defable", defable}},
                  {{"keys_set", 1}});
    } else {
        put_cells({{"key", std::to_string(key)}});
    }
    ZRresnext();
}

void leave_nullable()
{
    Row row;
    if (!read_row(row)) {
        ZRresnext();
        return;
    }
    int32_t status = 0;
    // Nonzero means yes. A no can be told from an unreadable answer only by the status.
    const int32_t yes = ZRUGyn(row.nullable.c_str(), &status);
    std::string nullable;
    std::string defable = row.defable;
    if (yes != 0) {
        nullable = text_of(kYesWord);
    } else if (status == E_UG0005_ANSWER_NO) {
        nullable = text_of(kNoWord);
        // A null default would contradict a column that takes no nulls, so it becomes "yes"; other
        // defaults stay.
        if (ZRTUvunValueUserNull(const_cast<char *>(defable.c_str())) == TU_WORD_NULL)
            defable = text_of(kYesWord);
    } else {
        // Any other answer, an empty one included, is settled by the key: with key "2" the column
        // becomes not nullable, without a valid key nullable.
        nullable = text_of(key_number(row.key) < 1 ? kYesWord : kNoWord);
    }
    put_cells({{"nullable", nullable}, {"defable", defable}});
    ZRresnext();
}

// Turns what was typed into one of the known words, or goes back to `kept`, the text found on
// entry. Paths that refuse the input move the cursor themselves and return before the common write
// at the end.
void leave_default(std::string &kept)
{
    Row row;
    if (!read_row(row)) {
        ZRresnext();
        return;
    }
    if (no_defaults()) {
        put_cells({{"defable", text_of(kNoDefaultsWord)}});
        ZRresnext();
        return;
    }
    std::string defable = row.defable;
    int32_t handle = row.handle;
    // Zero means the text is none of the words for user, null or value, so it is read as a yes or
    // no answer.
    switch (ZRTUvunValueUserNull(const_cast<char *>(row.defable.c_str()))) {
    case 0: {
        int32_t status = 0;
        const int32_t yes = ZRUGyn(row.defable.c_str(), &status);
        if (yes != 0) {
            defable = text_of(kYesWord);
        } else if (status == E_UG0005_ANSWER_NO) {
            defable = text_of(kNoWord);
        } else if (row.defable.empty()) {
            defable = kept;
        } else {
            ZRUGerr(kBadDefaultText, UG_ERR_ERROR, 1, row.defable.c_str());
            ZRrescol(kTable, "defable");
            return;
        }
        break;
    }
    case TU_WORD_VALUE:
        // If the row already had a value on entry, the word and the handle stay as they are; the
        // editor opens only when the word is new to the row.
        if (ZRTUvunValueUserNull(const_cast<char *>(kept.c_str())) == TU_WORD_VALUE) {
            // The editor may change the handle through the pointer. A result of 0 brings the old
            // word back; otherwise a handle of 0 means there is no value, and the default becomes
            // "no".
            defable = kept;
        } else if (ZRTUedEditDefault(&handle) == 0) {
            defable = kept;
        } else {
            defable = text_of(handle != 0 ? TU_WORD_VALUE : kNoWord);
        }
        break;
    case TU_WORD_NULL: {
        int32_t status = 0;
        ZRUGyn(row.nullable.c_str(), &status);
        // The old default is put back and the cursor goes to "nullable", the column that has to
        // change before null can be accepted.
        if (status == E_UG0005_ANSWER_NO) {
            ZRUGerr(kNullNotNullable, UG_ERR_ERROR, 0);
            put_cells({{"defable", kept}});
            ZRrescol(kTable, "nullable");
            return;
        }
        defable = text_of(TU_WORD_NULL);
        break;
    }
    default:
        defable = text_of(TU_WORD_USER);
        break;
    }
    put_cells({{"defable", defable}}, {{"default_lkey", handle}});
    ZRresnext();
}

// ---- Menu commands ---------------------------------------------------------

void declare(int32_t label, int32_t explanation, int32_t validate, int32_t activate, int32_t code)
{
    ZRnmuact(ERget(label), explanation != 0 ? ERget(explanation) : nullptr, validate, activate, code);
}

// Takes the same codes as declare, so a key and a menu item declared with one code reach the same
// branch of the loop.
void declare_key(int32_t key, int32_t explanation, int32_t validate, int32_t activate, int32_t code)
{
    ZRFRInternal(0);
    ZRnfrskact(key, explanation != 0 ? ERget(explanation) : nullptr, validate, activate, code);
}


void insert_row()
{
    if (!in_table_field()) {
        ZRUGerr(kOnlyInTable, UG_ERR_ERROR, 0);
        return;
    }
    // The new row goes in after the row number given, so row - 1 places it above the cursor: from
    // displayed row 3 it goes after row 2 and becomes row 3.
    const int32_t row = tables::table_attribute(kForm, kTable, FRS_ATTR_ROWNO);
    if (ZRtbsetio(FRS_TBROW_INSERT, kForm, kTable, row - 1) != 0)
        ZRtinsert();
    set_changed(1);
}

void delete_row()
{
    if (!in_table_field()) {
        ZRUGerr(kDeleteOutside, UG_ERR_ERROR, 0);
        return;
    }
    Row row;
    // The handle is read from the hidden cell, so the list entry has to be released before the row
    // is deleted.
    if (read_row(row))
        ZRTUdndDefaultNodeDelete(row.handle);
    if (ZRtbsetio(FRS_TBROW_DELETE, kForm, kTable, FRS_ROW_CURRENT) != 0)
        ZRtdelrow(0);
    set_changed(1);
}

// The rows take their handles with them, so the default list is cleared too. The changed flag is
// reset after the field is written, so End on a blank form just leaves.
void blank_form()
{
    init_table();
    tools::put_field_text(kForm, "table", "");
    set_changed(0);
    ZRTUcdlClearDefaultList();
    ZRresfld("table");
}

// Remembers the current row, then runs a nested menu in which the user goes to another row and
// chooses the place. The default handle travels in `moved`, so unlike delete_row this releases
// nothing from the default list.
void move_row()
{
    if (!in_table_field()) {
        ZRUGerr(kMoveOutside, UG_ERR_ERROR, 0);
        return;
    }
    Row moved;
    if (!read_row(moved) || moved.state == 0 || moved.state == 4) {
        ZRUGerr(kMoveNoRow, UG_ERR_ERROR, 0);
        return;
    }
    enum : int32_t { kPlace = 1, kMoveHelp, kMoveEnd };
    if (ZRnestmu() == 0)
        return;
    if (ZRinitmu() != 0) {
        declare(0x10A1003D, 0x10580052, 2, 2, kPlace);
        declare(0x10A1002B, 0x10A10100, 0, 0, kMoveHelp);
        declare_key(1, 0, 0, 0, kMoveHelp);
        declare(0x10A1001E, 0x10A10102, 0, 0, kMoveEnd);
        declare_key(3, 0, 0, 0, kMoveEnd);
        ZRendmu();
    }
    for (bool moving = true; moving && ZRrunnest() != 0;) {
        switch (ZRretval()) {
        case kPlace: {
            if (!in_table_field()) {
                ZRUGerr(kPlaceOutside, UG_ERR_ERROR, 0);
                // Leaves the switch but not the loop, so the user can go to a row and choose
                // again.
                break;
            }
            Row target;
            read_row(target);
            moving = false;
            // Placing a row on itself ends the command with nothing changed.
            if (target.record == moved.record)
                break;
            int32_t place = target.record;
            // Take the moved row out, then put it before the target.
            scroll(moved.record);
            if (ZRtbsetio(FRS_TBROW_DELETE, kForm, kTable, FRS_ROW_CURRENT) != 0)
                ZRtdelrow(0);
            // Deleting a row above the target moves the target up by one. When record 2 goes
            // before record 5, the target becomes 4 and the moved row is inserted as record 4.
            // When 5 goes before 2, the target stays 2.
            if (moved.record < place)
                --place;
            scroll(place);
            const int32_t row = tables::table_attribute(kForm, kTable, FRS_ATTR_ROWNO);
            if (ZRtbsetio(FRS_TBROW_INSERT, kForm, kTable, row - 1) != 0)
                ZRtinsert();
            // The insert went after row - 1, so `row` is now the new, empty row. The hidden cells
            // are written as well; without default_lkey the row would lose its typed default.
            if (ZRtbsetio(FRS_TBROW_PUT, kForm, kTable, row) != 0) {
                tools::put_cell_text("name", moved.name.c_str());
                tools::put_cell_text("datafmt", moved.datafmt.c_str());
                tools::put_cell_text("key", moved.key.c_str());
                tools::put_cell_text("nullable", moved.nullable.c_str());
                tools::put_cell_text("defable", moved.defable.c_str());
                tools::put_cell_number("keys_set", moved.keys_set);
                tools::put_cell_number("default_lkey", moved.handle);
                ZRTBceColEnd();
            }
            set_changed(1);
            break;
        }
        case kMoveHelp:
            FEhelp("tumovesm.hlp", ERget(0x10580027));
            break;
        default:
            moving = false;
            break;
        }
    }
    ZRendnest();
}

// A wrong name or failed lookup asks again with the last answer filled in; an empty answer, or the
// attempt to load the columns, ends the command. Rows are added to those present, as neither this
// function nor tugetattr empties the table field.
void copy_columns(std::string &previous)
{
    for (;;) {
        std::vector<char> asked_for(previous.begin(), previous.end());
        asked_for.push_back('\0');
        const char *answer = ZRTUprTablePrompt(asked_for.data());
        if (answer == nullptr || tools::without_surrounding_white(answer).empty())
            return;
        // The prompt answers from a static buffer that its next call overwrites, so the text is
        // copied first.
        previous = answer;
        FE_RSLV_NAME name{};
        char owner[FE_WRITTEN_PART_SIZE] = "";
        char table[FE_WRITTEN_PART_SIZE] = "";
        std::vector<char> whole(previous.begin(), previous.end());
        whole.push_back('\0');
        name.fr_name = whole.data();
        name.fr_owner = owner;
        name.fr_table = table;
        FE_decompose(&name);
        char table_normal[UG_NAME_SIZE] = "";
        char owner_normal[UG_NAME_SIZE] = "";
        if (ZRTUsqnSqlName(table, 0, nullptr, table_normal) < 0) {
            ZRUGerr(E_TU0037_BAD_TABLE_NAME, UG_ERR_ERROR, 1, table);
            continue;
        }
        if (owner[0] != '\0' && ZRTUsqnSqlName(owner, 0, nullptr, owner_normal) < 0) {
            ZRUGerr(kBadOwner, UG_ERR_ERROR, 1, owner);
            continue;
        }
        // Without an owner, the table is looked up under the session's user.
        if (owner[0] == '\0')
            std::memcpy(owner_normal, ZRUIdbdata()->ui_user, UG_NAME_SIZE);
        UI_REL_HELP *description = nullptr;
        const int32_t status = ZRUIrel_help(table_normal, owner_normal, &description);
        if (status != 0) {
            ZRUGerr(kLookupFailed, UG_ERR_ERROR, 1, &status);
            continue;
        }
        if (description == nullptr) {
            ZRUGerr(kNoSuchTable, UG_ERR_ERROR, 2, table_normal, owner_normal);
            continue;
        }
        char width[32] = "";
        // tugetattr recognises this form by its name and then writes the column names as
        // ZRUGxri_id gives them, not as the catalog stores them.
        if (tugetattr(description, const_cast<char *>(kForm), const_cast<char *>(kTable), width) > 0) {
            set_changed(1);
            ZRresfld(kTable);
        } else {
            ZRUGerr(kCopyFailed, UG_ERR_ERROR, 1, table_normal);
        }
        return;
    }
}

void edit_default(std::string &kept)
{
    if (no_defaults()) {
        ZRUGerr(kNoDefaults, UG_ERR_ERROR, 0);
        return;
    }
    if (!in_table_field()) {
        ZRUGerr(kEditOutside, UG_ERR_ERROR, 0);
        return;
    }
    Row row;
    if (!read_row(row))
        return;
    int32_t handle = row.handle;
    if (ZRTUedEditDefault(&handle) == 0)
        return;
    // `kept` has to follow: otherwise leave_default would see a value word that was not there on
    // entry and open the editor a second time.
    kept = text_of(handle != 0 ? TU_WORD_VALUE : kNoWord);
    put_cells({{"defable", kept}}, {{"default_lkey", handle}});
}

void choices()
{
    const ChoiceLists &lists = choice_lists();
    // Outside the table field the column is empty, so both tests below fail and the user is told
    // that there are no choices.
    const std::string column = in_table_field() ? current_column() : std::string();
    if (column == "datafmt") {
        const int32_t row = ZRFDlpListPick(ERget(0x10580063), lists.datatypes.c_str(), kListRows, kCentre, kCentre, ERget(0x10580064),
                                           "tudtypes.hlp", nullptr, nullptr);
        if (row < 0)
            return;
        const std::string chosen =
            row < static_cast<int32_t>(lists.datatype_labels.size()) ? lists.datatype_labels[row] : "";
        put_cells({{"datafmt", chosen}});
        set_changed(1);
        return;
    }
    if (column == "defable" && !no_defaults()) {
        const int32_t row = ZRFDlpListPick(ERget(0x1058007F), lists.defaults.c_str(), kListRows, kCentre, kCentre, ERget(0x10580085),
                                           "tudefaults.hlp", nullptr, nullptr);
        if (row < 0 || row > 4)
            return;
        // Only the word is written. If it is the value word and the row had no value before,
        // leave_default asks for the value when the cursor leaves the column.
        put_cells({{"defable", text_of(kDefaultWords[row])}});
        set_changed(1);
        return;
    }
    ZRUGerr(kNoChoices, UG_ERR_ERROR, 1, ERget(0x10A10068));
}

bool statement_failed() { return ZRerrtest() != 0; }

bool run_immediate(const std::string &statement)
{
    ZRsqInit(nullptr);
    ZRsqExImmed(statement.c_str());
    ZRsyncup(nullptr, 0);
    return !statement_failed();
}

// End: true when the frame is to be left.
bool end_frame(char *result)
{
    // An untouched form ends the frame with `result` still empty.
    if (!form_changed())
        return true;
    ZRredisp();
    std::string name = tools::without_surrounding_white(tools::field_text(kForm, "table", kTableRead));
    if (tuchkname(name.data()) != 0) {
        ZRresfld("table");
        return false;
    }
    std::vector<char> columns(kWorkText);
    std::vector<char> keys(kWorkText);
    int32_t errrow = 0;
    // Builds the column and key texts from the rows. A nonzero result returns to the form before
    // any statement is sent, and a positive errrow is the row to show.
    if (parsecreate(columns.data(), kWorkText, keys.data(), kWorkText, &errrow) != 0) {
        if (errrow > 0)
            FEtfscrl(kForm, kTable, "name", errrow);
        return false;
    }
    char written[UG_WRITTEN_NAME_SIZE];
    ZRTUsqnSqlName(name.c_str(), 0, written, nullptr);
    const bool keyed = keys[0] != '\0';
    const bool own_server = ZRUIdcn_tamris() != 0;
    bool unique = false;
    if (keyed && own_server) {
        // Asked before anything is sent, so leaving the list without a choice returns to the form
        // with nothing to undo.
        const int32_t row = ZRFDlpListPick(ERget(0x10580069), choice_lists().keys.c_str(), kListRows, kCentre, kCentre,
                                           ERget(0x10580033), "tukeys.hlp", nullptr, nullptr);
        if (row != 0 && row != 1)
            return false;
        unique = row == 0;
    }
    // With the written name orders and the column text "id integer" this gives CREATE TABLE orders
    // ( id integer ).
    std::string statement = std::string("CREATE TABLE ") + written + " ( " + columns.data() + " )";
    // Here the key goes into CREATE TABLE itself; on the product's own server it follows as a
    // MODIFY.
    if (keyed && !own_server && ZRUIdck_req() == 1)
        statement += std::string(" WITH KEY = (") + keys.data() + ")";
    if (!fe::run_time_loaded())
        return false;
    ZRmessage(formatted(kCreating, 1, name.c_str()).c_str());
    ZRsqInit(nullptr);
    ZRsqPrepare(0, "tutc_s1", nullptr, 0, statement.c_str());
    if (statement_failed())
        return false;
    ZRsqInit(nullptr);
    ZRsqExStmt("tutc_s1", 0);
    ZRsyncup(nullptr, 0);
    if (statement_failed())
        return false;
    ZRmessage(formatted(kCreated, 1, name.c_str()).c_str());
    ZRsleep(2);
    // The table exists from here on, so its name is handed back; only a failed MODIFY clears it
    // again.
    std::strcpy(result, name.c_str());
    if (keyed && own_server) {
        // For a unique key with the key text "id" this gives MODIFY orders TO btree UNIQUE ON id.
        const std::string modify = std::string("MODIFY ") + written + (unique ? " TO btree UNIQUE ON " : " TO btree ON ") +
                                   keys.data();
        if (!run_immediate(modify)) {
            // A table that did not get its key is dropped again. The result of the drop is not
            // looked at, and false keeps the frame open so that the user can try once more.
            run_immediate(std::string("DROP TABLE ") + written);
            ZRUGerr(kModifyFailed, UG_ERR_ERROR, 1, name.c_str());
            result[0] = '\0';
            return false;
        }
        ZRmessage(formatted(kKeyed, 2, name.c_str(), keys.data()).c_str());
        ZRsleep(2);
    }
    return true;
}

}  // namespace

// `result` receives the name of the new table. It stays empty after Cancel, after End on an
// unchanged form and when the form cannot be shown.
extern "C" void newtable(char *result, char *title)
{
    if (result == nullptr)
        return;
    result[0] = '\0';
    bool added = ZRfindfrm(kForm) != nullptr;
    if (!tables::add_compiled_form(kForm, added))
        ZRUGerr(E_TU0041_NO_FORM, UG_ERR_ERROR, 1, kForm);
    if (ZRdispfrm(kForm, "f") == 0) {
        ZRendfrm();
        return;
    }
    ZRTBcaClmAct(kTable, "name", 0, kLeaveName);
    ZRTBcaClmAct(kTable, "datafmt", 0, kLeaveType);
    ZRTBcaClmAct(kTable, "key", 0, kLeaveKey);
    ZRTBcaClmAct(kTable, "nullable", 0, kLeaveNullable);
    // The default column is also watched on entry, because leave_default needs the text from
    // before the typing.
    ZRTBcaClmAct(kTable, "defable", 1, kEnterDefault);
    ZRTBcaClmAct(kTable, "defable", 0, kLeaveDefault);
    if (ZRinitmu() != 0) {
        declare(0x10A1002E, 0x1058004E, 2, 2, kInsert);
        declare(0x10A10019, 0x1058004F, 2, 2, kDelete);
        declare(0x10A10005, 0x10580050, 0, 2, kBlank);
        declare(0x10A10039, 0x10580051, 2, 2, kMove);
        declare(0x10A10027, 0x1058004D, 2, 2, kCopy);
        declare(0x10580017, 0x10580070, 2, 2, kEditDefault);
        declare_key(7, 0x10A10104, 2, 2, kFind);
        declare_key(5, 0x10A10105, 2, 2, kTop);
        declare_key(6, 0x10A10106, 2, 2, kBottom);
        declare(0x10A10068, 0, 0, 0, kChoices);
        declare_key(10, 0, 0, 0, kChoices);
        declare(0x10A1002B, 0x10A10100, 0, 0, kHelp);
        declare_key(1, 0, 0, 0, kHelp);
        declare(0x10A10025, 0x10A10103, 0, 0, kCancel);
        declare_key(9, 0, 0, 0, kCancel);
        declare(0x10A1001E, 0x1058004C, 2, 1, kEnd);
        declare_key(3, 0, 2, 1, kEnd);
        ZRendmu();
    }
    // Leaving through End does not clear the list, so entries of an earlier run are removed here,
    // before new rows exist.
    ZRTUcdlClearDefaultList();
    init_table();
    // The 256 bytes beyond the title are for the suffix and the terminator.
    std::vector<char> heading(std::strlen(title != nullptr ? title : "") + 256);
    std::string suffix = text_of(kTitleSuffix);
    tools::put_field_text(kForm, "utitle", ZRTUstlSetTitle(title, suffix.data(), heading.data()));
    if (no_defaults() && ZRiqset(FRS_OBJ_COLUMN, 0, kForm, kTable, nullptr) != 0) {
        const char read_mode[] = "r";
        ZRstfsio(FRS_ATTR_MODE, "defable", 0, nullptr, 1, ZR_HT_CSTRING, 0, read_mode);
    }
    ZRresfld("table");
    std::string kept;
    std::string previous;
    for (bool running = true; running;) {
        if (ZRrunform() == 0)
            break;
        switch (ZRretval()) {
        case kLeaveName: leave_name(); break;
        case kLeaveType: leave_type(); break;
        case kLeaveKey: leave_key(); break;
        case kLeaveNullable: leave_nullable(); break;
        case kEnterDefault: {
            Row row;
            if (read_row(row))
                kept = row.defable;
            ZRresnext();
            break;
        }
        case kLeaveDefault: leave_default(kept); break;
        case kInsert: insert_row(); break;
        case kDelete: delete_row(); break;
        case kBlank: blank_form(); break;
        case kMove: move_row(); break;
        case kCopy: copy_columns(previous); break;
        case kEditDefault: edit_default(kept); break;
        case kFind: FEtabfnd(kForm, kTable); break;
        case kTop: scroll(1); break;
        case kBottom: scroll(-1); break;
        case kChoices: choices(); break;
        case kHelp: FEhelp("tucreate.hlp", ERget(0x10580028)); break;
        case kCancel:
            ZRTUcdlClearDefaultList();
            running = false;
            break;
        case kEnd:
            // A false result, after a wrong row or a failed statement, keeps the loop running.
            running = !end_frame(result);
            break;
        default:
            running = false;
            break;
        }
    }
    ZRendfrm();
}
