// The examine frame "tuexaminefr" of the tables utility: a header of one
// table, view, index or synonym (name, owner, kind, row width, storage,
// column count, pages, rows, journaling and two captions that change with
// the kind) over the table field "attributes" of its columns; the column
// loader it shares with the create frame; and the pop-up "tutableprompt"
// that asks for a table name.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <strings.h>

#include "base/run_time_calls.h"
#include "catalog/repeat_queries.h"
#include "embed_host_values.h"
#include "eqdefc.h"
#include "fe_catalog.h"
#include "fe_errors.h"
#include "fe_formsterm.h"
#include "fe_names.h"
#include "fe_tables.h"
#include "fe_tools.h"
#include "forms_codes.h"
#include "tools/field_text.h"
#include "tools/inquiry.h"
#include "tools/tables/tables_frames.h"

namespace {

using tables::text;

// Resolves a typed name to a real table, reads its catalog description and shows it as header
// fields over a list of columns. ZRTUtbiTableinfo runs the menu loop, and each load goes through
// load_table, which has tugetattr fill the column rows, tutabdet prepare the header entries and
// ZRTUputform write them to the form. tugetattr takes the form as a parameter because the create
// frame uses it too. Given default values go into a shared list to which the rows hold handles, so
// load_table clears that list before it fills the rows.
constexpr char kForm[] = "tuexaminefr";
constexpr char kColumns[] = "attributes";
constexpr char kPrompt[] = "tutableprompt";
constexpr char kCreateForm[] = "tucreatefr";
constexpr int kByAddress = 1;
// Counts the retries after the first attempt: a lookup runs four times at most, with three retry
// messages before the final error.
constexpr int kDeadlockRetries = 3;

bool form_added = false;
bool prompt_added = false;
// Holds the text that ZRTUprTablePrompt returns. The next call overwrites it, so callers copy the
// answer first.
char answer[TU_ANSWER_SIZE];

// The pieces surround the two values of the query: the table name follows the first, the owner the
// second. catalog_keys passes them in that order.
constexpr const char *kKeyPieces[] = {"select key_sequence, column_name from zrcolumns where table_name=",
                                      "and table_owner=", "and key_sequence<>0"};
constexpr fe::catalog::RepeatQuery kKeyQuery{"helptbl1", 28790, 28503, kKeyPieces};

struct Key {
    int32_t sequence;
    std::string column;
};

std::string lower(std::string value)
{
    // tolower is not defined for negative char values other than EOF, hence the cast to unsigned
    // char.
    for (char &c : value)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return value;
}

// Reads the key rows of the retrieve loop that runs; with `first_id` only
// the rows of the first key id (a row of another ends the loop).
void read_keys(std::vector<Key> &keys, bool first_id)
{
    bool have_id = false;
    int32_t id = 0;
    while (ZRnextget() != 0) {
        int32_t sequence = 0;
        char column[FE_NAME_SIZE] = "";
        int32_t key_id = 0;
        // The values arrive in the order of the select list, so the calls have to follow it:
        // sequence, column and, for alternate keys, the key id.
        bool read = ZRgetdomio(nullptr, kByAddress, ZR_HT_INTEGER, sizeof sequence, &sequence) != 0;
        // `read` stands last in the condition, so the value is fetched even when the one before it
        // failed. A row with a failure is then skipped as a whole.
        read = ZRgetdomio(nullptr, kByAddress, ZR_HT_CSTRING, FE_MAXNAME, column) != 0 && read;
        if (first_id)
            read = ZRgetdomio(nullptr, kByAddress, ZR_HT_INTEGER, sizeof key_id, &key_id) != 0 && read;
        if (!read || FEinqerr() != 0)
            continue;
        if (first_id) {
            // The rows come ordered by key id, so a new id means that the first key is complete:
            // ids 5, 5, 9 give two entries and stop at the third row. ZRbreak gives up the
            // remaining rows; a loop that runs out ends with ZRflush.
            if (have_id && key_id != id) {
                ZRbreak();
                return;
            }
            have_id = true;
            id = key_id;
        }
        // Trimmed, because tugetattr compares the name for equality with that of the column.
        keys.push_back({sequence, tools::without_trailing_white(column)});
    }
    ZRflush(nullptr, 0);
}

// The key sequences of the table's columns on a server that keeps them in
// the catalogs: those of zrcolumns, else those of the table's first
// alternate key.
std::vector<Key> catalog_keys(const UI_REL_HELP &rel)
{
    std::vector<Key> keys;
    // Without the run time the list is empty, and the columns are shown without key numbers.
    if (!fe::run_time_loaded())
        return keys;
    if (fe::catalog::open_repeat_query(kKeyQuery, {rel.table_name, rel.table_owner}) == 0)
        read_keys(keys, false);
    // The alternate keys are read only when zrcolumns gave no key rows, whether the table has none
    // or the query failed.
    if (!keys.empty())
        return keys;
    ZRsqInit(nullptr);
    // read_keys relies on the order by key_id to find the rows of one key together.
    fe::catalog::write_statement(
        {"select key_sequence, column_name, key_id from zralt_columns where table_name=", "and table_owner=",
         "order by key_id"},
        {fe::catalog::text_variable(rel.table_name), fe::catalog::text_variable(rel.table_owner)});
    ZRretinit(nullptr, 0);
    if (FEinqerr() == 0)
        read_keys(keys, true);
    else
        ZRflush(nullptr, 0);
    return keys;
}

// The word the default column shows for a column's default kind.
std::string default_word(const FE_ATT_INFO &column)
{
    struct Kind {
        int32_t kind;
        int32_t word;
    };
    static constexpr Kind kWords[] = {{F_UI0004_DEFAULT_VALUE, 0x10890002}, {F_UI0005_NO_DEFAULT, 0x10890007},
                                      {F_UI0006_NULL_DEFAULT, 0x1058007D},  {F_UI0007_USER_DEFAULT, 0x10580079},
                                      {F_UI0008_GIVEN_DEFAULT, tables::kValueWord}};
    // Kinds are compared by their message texts. One that matches none is shown as it stands with
    // its blanks removed, so "a b" gives "ab".
    for (const Kind &kind : kWords)
        if (text(kind.kind) == column.ai_default_kind)
            return text(kind.word);
    std::string word;
    for (const char *c = column.ai_default_kind; *c != '\0'; ++c)
        if (*c != ' ')
            word += *c;
    return word;
}

bool is_logical_key(const FE_ATT_INFO &column)
{
    // abs makes a type code and its negative count as the same type.
    const int32_t type = std::abs(static_cast<int32_t>(column.ai_datatype));
    return type == DB_LOGKEY_TYPE || type == DB_TABKEY_TYPE;
}

void set_invisible(const char *form, const char *field, int32_t value)
{
    if (ZRiqset(FRS_OBJ_FIELD, 0, form, nullptr, nullptr) != 0)
        ZRstfsio(FRS_ATTR_INVISIBLE, field, 0, nullptr, kByAddress, ZR_HT_INTEGER, sizeof value, &value);
}

// Loads the table into the frame: 0, or 1 after the user was told why
// not. The resolved table and owner go into `found_table` and
// `found_owner`.
int32_t load_table(const char *table, const char *owner, std::string &found_table, std::string &found_owner)
{
    ZRmessage(text(0x10580032).c_str());
    if (ZRtbinit(kForm, kColumns, "u") != 0) {
        ZRthidecol("default_lkey", "integer");
        ZRtfill();
    }
    // The former rows and their handles are gone, so the values they pointed to go as well;
    // tugetattr fills the list again.
    ZRTUcdlClearDefaultList();
    const bool owner_given = owner != nullptr && owner[0] != '\0';
    char resolved_owner[FE_WRITTEN_PART_SIZE] = "";
    char resolved_table[FE_WRITTEN_PART_SIZE] = "";
    // Room for an owner and a table name with each character doubled and two quotes around it,
    // plus a dot and the terminator.
    char written[2 * (2 * FE_MAXNAME + 2) + 2] = "";
    FE_RSLV_NAME name{};
    name.fr_name = written;
    name.fr_owner = resolved_owner;
    name.fr_table = resolved_table;
    name.fr_catalog_form = 1;
    // Zero means that the name was not found. The message names the owner only if one was given.
    if (FE_resolve(&name, table, owner_given ? owner : nullptr) == 0) {
        if (owner_given)
            ZRUGerr(E_TU000E_NO_SUCH_TABLE, UG_ERR_ERROR, 2, table, owner);
        else
            ZRUGerr(E_TU0016_TABLE_NOT_FOUND, UG_ERR_ERROR, 1, table);
        return 1;
    }
    // fr_differs alone does not make a synonym; the resolved table must also have another name. If
    // b leads to table a, b is a synonym, while a name that resolves to itself is not.
    const bool synonym = name.fr_differs != 0 && tools::without_trailing_white(resolved_table) != table;
    UI_REL_HELP synonym_rel{};
    if (synonym) {
        // The synonym's own description is put together here for the header: the name asked for,
        // the owner given or else the session's user, and the type S, for which tutabdet has a
        // branch.
        std::snprintf(synonym_rel.table_name, sizeof synonym_rel.table_name, "%s", table);
        std::snprintf(synonym_rel.table_owner, sizeof synonym_rel.table_owner, "%s",
                      owner_given ? owner : tables::session_user().c_str());
        std::strcpy(synonym_rel.table_type, "S");
    }
    UI_REL_HELP *found = nullptr;
    int32_t status = 0;
    for (int32_t retries = 0;; ++retries) {
        status = ZRUIrel_help(resolved_table, resolved_owner, &found);
        // Only a deadlock repeats the lookup. Another status, success included, leaves the loop
        // and is judged below.
        if (ZRUIdeadlock(status) == 0)
            break;
        if (retries == kDeadlockRetries) {
            ZRUGerr(E_TU0057_DEADLOCKED, UG_ERR_ERROR, 2, &retries, table);
            return 1;
        }
        ZRUGerr(E_TU0058_DEADLOCK_RETRY, UG_ERR_ERROR, 0);
    }
    if (status != 0) {
        ZRUGerr(E_TU004D_DESCRIPTION, UG_ERR_ERROR, 1, &status);
        return 1;
    }
    if (found == nullptr) {
        ZRUGerr(E_TU0016_TABLE_NOT_FOUND, UG_ERR_ERROR, 1, table);
        return 1;
    }
    // Works on a copy, so the header still has its data after tugetattr has run its own catalog
    // queries.
    UI_REL_HELP rel = *found;
    char width[TU_VALUE_SIZE] = "";
    // Zero stands for a table without columns and also for a failed read, for which tugetattr has
    // shown a message of its own.
    const int32_t count = tugetattr(&rel, const_cast<char *>(kForm), const_cast<char *>(kColumns), width);
    if (count == 0) {
        ZRUGerr(E_TU0015_NO_COLUMNS, UG_ERR_ERROR, 1, table);
        return 1;
    }
    TU_HEADER header[TU_HEADER_FIELDS];
    int32_t entries = 0;
    // For a synonym the first argument is the synonym and the second its base table. Width and
    // column count are those of the base table.
    if (synonym)
        tutabdet(&synonym_rel, &rel, count, width, header, &entries);
    else
        tutabdet(&rel, nullptr, count, width, header, &entries);
    ZRTUputform(header, entries, const_cast<char *>(kForm));
    // For a synonym these are the names of the base table, not the ones typed.
    found_table = rel.table_name;
    found_owner = rel.table_owner;
    return 0;
}

// The examine command: asks for names until one loads or the user
// cancels. True with the table and owner of the one loaded.
bool examine_another(std::string &table, std::string &owner)
{
    // Static, so the last name typed is offered again, in a later call too. It has to be a buffer
    // apart from the prompt's answer, which is emptied before the field is filled.
    static char previous[TU_ANSWER_SIZE] = "";
    for (;;) {
        const char *asked = ZRTUprTablePrompt(previous);
        if (asked == nullptr || asked[0] == '\0')
            return false;
        std::snprintf(previous, sizeof previous, "%s", asked);
        char typed[TU_ANSWER_SIZE];
        std::snprintf(typed, sizeof typed, "%s", asked);
        char owner_part[FE_WRITTEN_PART_SIZE] = "";
        char table_part[FE_WRITTEN_PART_SIZE] = "";
        FE_RSLV_NAME name{};
        name.fr_name = typed;
        name.fr_owner = owner_part;
        name.fr_table = table_part;
        FE_decompose(&name);
        char table_name[UG_NAME_SIZE] = "";
        char owner_name[UG_NAME_SIZE] = "";
        // A negative result is an invalid name. The normalised names go on to load_table, where an
        // empty owner_name means that no owner was given.
        if (ZRUGdlm_ChkdlmBEobject(table_part, table_name, 0) < 0) {
            ZRUGerr(E_TU0037_BAD_TABLE_NAME, UG_ERR_ERROR, 1, table_part);
            continue;
        }
        if (owner_part[0] != '\0' && ZRUGdlm_ChkdlmBEobject(owner_part, owner_name, 0) < 0) {
            ZRUGerr(E_TU0009_BAD_OWNER, UG_ERR_ERROR, 1, owner_part);
            continue;
        }
        if (load_table(table_name, owner_name, table, owner) == 0)
            return true;
    }
}

void show_default()
{
    const std::string current = tools::inquired_text({tools::Object::form, "", "", 0, ""}, FRS_ATTR_FIELD);
    if (tools::without_trailing_white(current) != kColumns) {
        ZRUGerr(E_TU0002_NOT_IN_TABLE, UG_ERR_ERROR, 0);
        return;
    }
    if (!tables::current_row(kForm, kColumns))
        return;
    const std::string column = tools::cell_text("name", UG_MAX_WRITTEN_NAME);
    const std::string kind = tools::cell_text("defable", FE_MAXNAME);
    const int32_t handle = tools::cell_number("default_lkey");
    // The cells are read first and the row is closed before a default or an error is shown.
    tables::end_row();
    // tugetattr stores a handle from ZRTUadAddDefault only in rows with this word; for the other
    // kinds the cell holds 0, so there is no value to show.
    if (kind == text(tables::kValueWord))
        ZRTUpdPutDefault(handle);
    else
        ZRUGerr(E_TU000C_NOT_A_VALUE, UG_ERR_ERROR, 2, column.c_str(), kind.c_str());
}

// A label of 0 declares a key without a menu item, a key of 0 a menu item without a key. When both
// are given they share one code and so one branch of the menu loop.
void declare(int32_t label, int32_t explanation, int32_t validate, int32_t activate, int32_t code, int32_t key)
{
    const std::string shown = text(explanation);
    if (label != 0)
        ZRnmuact(text(label).c_str(), shown.c_str(), validate, activate, code);
    if (key != 0) {
        ZRFRInternal(0);
        ZRnfrskact(key, shown.c_str(), validate, activate, code);
    }
}

}  // namespace

extern "C" {

// `table` and `owner` are read at the start and overwritten when another table is examined, so
// each buffer that is not null needs FE_NAME_SIZE bytes. On return they then name the table loaded
// last. An empty `table` opens the frame with nothing loaded.
void ZRTUtbiTableinfo(char *table, char *owner, char *title, char *column)
{
    if (!tables::add_compiled_form(kForm, form_added)) {
        ZRUGerr(E_TU0041_NO_FORM, UG_ERR_ERROR, 1, kForm);
        return;
    }
    if (ZRdispfrm(kForm, "r") == 0) {
        ZRendfrm();
        return;
    }
    enum Code : int32_t { kAnother = 1, kDefault, kFind, kTop, kBottom, kHelp, kEnd };
    if (ZRinitmu() != 0) {
        declare(0x10580026, 0x1058004B, 2, 2, kAnother, 0);
        declare(0x1058006F, 0x10580071, 2, 2, kDefault, 0);
        declare(0, 0x10A10104, 2, 2, kFind, 7);
        declare(0, 0x10A10105, 2, 2, kTop, 5);
        declare(0, 0x10A10106, 2, 2, kBottom, 6);
        declare(tables::kHelpLabel, 0x10A10100, 0, 0, kHelp, 1);
        declare(tables::kEndLabel, 0x10A10102, 0, 0, kEnd, 3);
        ZRendmu();
    }
    if (table != nullptr && table[0] != '\0') {
        std::string found_table;
        std::string found_owner;
        // A table named by the caller that cannot be loaded ends the frame, whereas
        // examine_another asks for another name after a failure.
        if (load_table(table, owner, found_table, found_owner) != 0) {
            ZRendfrm();
            return;
        }
        if (column != nullptr && column[0] != '\0') {
            const int32_t record = ZRTUtsTblfldSearch(const_cast<char *>(kForm), const_cast<char *>(kColumns),
                                                      const_cast<char *>("name"), column);
            // Zero means that no row has this column name; the list then stays where it is.
            if (record > 0)
                tables::scroll_to(kForm, kColumns, record);
        }
    }
    char heading[256] = "";
    std::string suffix = text(0x10580030);
    tools::put_field_text(kForm, "utitle", ZRTUstlSetTitle(title, suffix.data(), heading));
    for (bool running = true; running;) {
        if (ZRrunform() == 0) {
            // A zero from ZRrunform ends the frame only if ZRchkfrm gives nonzero; otherwise the
            // form runs again.
            if (ZRchkfrm() != 0)
                running = false;
            continue;
        }
        switch (ZRretval()) {
        case kAnother: {
            std::string found_table;
            std::string found_owner;
            if (examine_another(found_table, found_owner)) {
                if (table != nullptr)
                    std::snprintf(table, FE_NAME_SIZE, "%s", found_table.c_str());
                if (owner != nullptr)
                    std::snprintf(owner, FE_NAME_SIZE, "%s", found_owner.c_str());
            }
            break;
        }
        case kDefault:
            show_default();
            break;
        case kFind:
            FEtabfnd(kForm, kColumns);
            break;
        case kTop:
            tables::scroll_to(kForm, kColumns, 1);
            break;
        case kBottom:
            tables::scroll_to(kForm, kColumns, tables::kLastRecord);
            break;
        case kHelp:
            FEhelp("tutblinf.hlp", text(0x10580029).c_str());
            break;
        case kEnd:
            ZRTUcdlClearDefaultList();
            if (ZRchkfrm() != 0)
                running = false;
            break;
        default:
            running = false;
            break;
        }
    }
    ZRendfrm();
}

// Returns null when the form cannot be added, an empty text after Cancel or when the form is not
// shown, and otherwise what was typed. `previous` must not point to an earlier answer, because
// that buffer is emptied before the field is filled from `previous`; both callers pass a copy.
char *ZRTUprTablePrompt(char *previous)
{
    if (!tables::add_compiled_form(kPrompt, prompt_added)) {
        ZRUGerr(E_TU0041_NO_FORM, UG_ERR_ERROR, 1, kPrompt);
        return nullptr;
    }
    answer[0] = '\0';
    if (ZRdispfrm(kPrompt, "f") == 0) {
        ZRendfrm();
        return answer;
    }
    enum Code : int32_t { kOk = 1, kCancel, kChoose, kHelp };
    if (ZRinitmu() != 0) {
        declare(0x10A10066, 0x10580059, 2, 2, kOk, 4);
        declare(0x10A10025, 0x10A10103, 0, 2, kCancel, 9);
        declare(0x10A10068, 0x10A10116, 0, 2, kChoose, 10);
        declare(tables::kHelpLabel, 0x10A10100, 0, 2, kHelp, 1);
        ZRendmu();
    }
    tools::put_field_text(kPrompt, "tablename", previous != nullptr ? previous : "");
    for (bool running = true; running && ZRrunform() != 0;) {
        switch (ZRretval()) {
        case kOk: {
            // One less than the size of the buffer, which leaves room for the terminator.
            const std::string typed = tools::field_text(kPrompt, "tablename", TU_ANSWER_SIZE - 1);
            std::snprintf(answer, sizeof answer, "%s", typed.c_str());
            if (answer[0] != '\0') {
                running = false;
            } else {
                const std::string ok = text(0x10A10066);
                const std::string choose = text(0x10A10068);
                // `running` stays true, so an empty answer brings the user back to the field. The
                // two labels in the message come from the same texts as the menu items.
                ZRUGerr(E_TU0051_EMPTY_ANSWER, UG_ERR_ERROR, 2, ok.c_str(), choose.c_str());
            }
            break;
        }
        case kCancel:
            answer[0] = '\0';
            running = false;
            break;
        case kChoose: {
            std::string typed = tools::field_text(kPrompt, "tablename", FE_MAXNAME);
            set_ZRtuMainform(0);
            const char *chosen = ZRTUtpTblPik(nullptr, typed.data());
            // The chosen name only goes into the field; the user still has to confirm it. A name
            // made of blanks is written in quotes, since plain blanks would look like an empty
            // field.
            if (chosen != nullptr && chosen[0] != '\0')
                tools::put_field_text(kPrompt, "tablename",
                                      tools::without_trailing_white(chosen).empty() ? "\" \"" : chosen);
            break;
        }
        case kHelp:
            FEhelp("tutblprm.hlp", text(0x1058004A).c_str());
            break;
        default:
            running = false;
            break;
        }
    }
    ZRendfrm();
    return answer;
}

// Adds a row for each column to the rows already in the table field and returns the number of
// columns read; zero means a null argument, an error or no columns. A caller that wants only this
// table's columns has to initialise the field first, as load_table does.
int32_t tugetattr(UI_REL_HELP *rel, char *form, char *tablefield, char *width)
{
    if (rel == nullptr || form == nullptr || tablefield == nullptr)
        return 0;
    const bool into_create = std::strcmp(form, kCreateForm) == 0;
    const bool keys_listed = ZRUIdcn_tamris() == 0;
    std::vector<Key> keys;
    if (keys_listed) {
        // Lack of memory must not leave this C function as an exception, so it becomes a message
        // and a result of 0. ZRbreak ends the retrieve loop in which the keys were being
        // collected.
        try {
            keys = catalog_keys(*rel);
        } catch (const std::bad_alloc &) {
            ZRbreak();
            FTerror(text(E_TU001C_KEY_MEMORY).c_str());
            return 0;
        }
    }
    FE_REL_INFO table{};
    std::snprintf(table.ri_name, sizeof table.ri_name, "%s", rel->table_name);
    std::snprintf(table.ri_owner, sizeof table.ri_owner, "%s", rel->table_owner);
    FEATT_CURSOR cursor{};
    if (FEatt_fopen(&cursor, &table) != 0) {
        FTerror(text(E_TU001D_COLUMN_CURSOR).c_str());
        return 0;
    }
    const bool old_catalogs = tables::catalog_level_against("00605") < 0;
    const bool common_sql = ZRUIdml() == UI_DML_COMMON_SQL;
    const bool logical_keys = ZRUIdcl_logkeys() != 0;
    const std::string yes = text(0x10890002);
    const std::string no = text(0x10890007);
    const std::string none = text(0x10580001);
    int32_t row_width = 0;
    int32_t count = 0;
    FE_ATT_INFO column{};
    while (FEatt_fetch(&cursor, &column) == 0) {
        AFE_TYPEDESC type{};
        FEatt_utype(&column, &type);
        DB_DATA_VALUE value{};
        FEatt_dbdata(&column, &value);
        // Runs before the type text, null code and length are read below, so that these are taken
        // after the mapping.
        if (common_sql)
            ZRAFgtm_gtwTypeMap(&value, &type);
        std::string format;
        // The type text does not say whether the server maintains a logical key, so the text is
        // built from the catalog name, for example "table_key with system_maintained". In the
        // create frame leave_type checks the datatype for this.
        if (logical_keys && is_logical_key(column)) {
            format = tools::without_trailing_white(column.ai_datatype_name);
            if (column.ai_system_maintained[0] == 'Y')
                format += " with system_maintained";
        } else {
            format = type.afe_type_text;
        }
        format = lower(format);
        std::string nullable;
        std::string defable;
        int32_t handle = 0;
        // Catalogs of older levels, and column queries that do not read the
        // defaults, tell them by the null code alone.
        if (old_catalogs || column.ai_default_kind[0] == '\0') {
            nullable = type.afe_nullability == FE_NULL_NULLABLE ? yes : no;
            // A nullable column gives "yes" and the fixed no-defaults word, one with the default
            // code gives "no" and "yes", and any other gives "no" and "no". Under common SQL the
            // fixed word replaces the default in each case.
            defable = type.afe_nullability == FE_NULL_NULLABLE ? none : type.afe_nullability == FE_NULL_DEFAULT ? yes : no;
            if (common_sql)
                defable = none;
        } else {
            nullable = column.ai_nullable != 0 ? yes : no;
            defable = default_word(column);
            if (defable == text(tables::kValueWord)) {
                const std::string stored = tools::without_trailing_white(column.ai_default_value);
                // The length of the stored text plus a terminator is enough, because TUstripquotes
                // drops characters and adds none.
                std::vector<char> unquoted(stored.size() + 1, '\0');
                std::vector<char> copy(stored.begin(), stored.end());
                copy.push_back('\0');
                TUstripquotes(copy.data(), unquoted.data());
                // The row gets only the handle; the value itself stays in the default list until
                // that is cleared.
                handle = ZRTUadAddDefault(unquoted.data());
            }
        }
        int32_t sequence = column.ai_key_sequence;
        // On such a server the keys from catalog_keys replace the column's own number, and a
        // column that is not among them gets 0.
        if (keys_listed) {
            sequence = 0;
            for (const Key &key : keys)
                if (key.column == column.ai_column)
                    sequence = key.sequence;
        }
        char name[UG_WRITTEN_NAME_SIZE] = "";
        // The create frame puts the names into SQL, so they are written as identifiers there; the
        // examine frame shows them as stored.
        if (into_create)
            ZRUGxri_id(column.ai_column, name);
        else
            std::snprintf(name, sizeof name, "%s", column.ai_column);
        // Width and count are raised before the row is loaded, so they include a column for which
        // the table field took no row.
        row_width += value.db_length;
        ++count;
        if (ZRtbact(form, tablefield, 1) == 0)
            continue;
        tools::put_cell_text("name", name);
        tools::put_cell_text("datafmt", format.c_str());
        // Zero becomes an empty cell, which leave_key in the create frame reads as no key. The
        // temporary string lives until the call returns, so its pointer is valid here.
        tools::put_cell_text("key", sequence != 0 ? std::to_string(sequence).c_str() : "");
        tools::put_cell_text("nullable", nullable.c_str());
        tools::put_cell_text("defable", defable.c_str());
        tools::put_cell_number("default_lkey", handle);
        tables::end_row();
    }
    FEatt_close(&cursor);
    if (width != nullptr)
        std::snprintf(width, TU_VALUE_SIZE, "%d", row_width);
    return count;
}

// Turns a description into a fixed set of header entries, each with a field name, a value and a
// show flag; ZRTUputform displays them. Views and synonyms return early, so the last part deals
// with the other kinds. `synonym` is the base table and is used only when `rel` describes a
// synonym.
void tutabdet(UI_REL_HELP *rel, UI_REL_HELP *synonym, int32_t ncols, char *width, TU_HEADER *table,
              int32_t *count)
{
    // The order has to match kFields, because the same number picks the entry and its field name.
    enum Field { kName, kOwner, kKind, kWidth, kStorage, kNumber, kPages, kRows, kJournaled, kStorageCaption,
                 kPagesCaption };
    static constexpr const char *kFields[TU_HEADER_FIELDS] = {
        "name", "owner", "rtype", "width", "storage", "number", "pages", "rows", "journaled",
        "stostru_bastab", "ovpag_basown"};
    // A value longer than the entry is cut by snprintf and stays terminated.
    auto set = [&](int field, const std::string &value, bool show = true) {
        table[field].hd_show = show ? 1 : 0;
        std::snprintf(table[field].hd_value, TU_VALUE_SIZE, "%s", value.c_str());
    };
    auto set_text = [&](int field, int32_t message, bool show = true) { set(field, text(message), show); };
    // Makes each entry complete first, because ZRTUputform writes all of them, including those
    // that a branch below leaves alone.
    for (int i = 0; i < TU_HEADER_FIELDS; ++i) {
        table[i].hd_show = 1;
        table[i].hd_field = kFields[i];
        table[i].hd_value[0] = '\0';
    }
    *count = TU_HEADER_FIELDS;
    set(kName, rel->table_name);
    set(kOwner, rel->table_owner);
    set(kWidth, width != nullptr ? width : "");
    set(kNumber, std::to_string(ncols));
    const char kind = rel->table_type[0];
    // Changes only the word shown for the kind. The branches below still go by the table type, so
    // a system view is laid out as a view.
    if (rel->system_use[0] == 'S')
        set_text(kKind, 0x1058001B);
    else
        set_text(kKind, kind == 'I' ? tables::kIndexWord : kind == 'S' ? tables::kSynonymWord
                        : kind == 'V' ? tables::kViewWord : 0x1058001E);
    // Storage, rows, pages, journaling and both captions are hidden for a view; name, owner, kind,
    // width and column count stay visible.
    if (kind == 'V') {
        set_text(kStorage, 0x1058001F, false);
        set_text(kRows, 0x1058001F, false);
        set_text(kPages, 0x10580025, false);
        set_text(kJournaled, 0x10580025, false);
        set_text(kStorageCaption, 0x10580004, false);
        set_text(kPagesCaption, 0x10580005, false);
        return;
    }
    // A synonym reuses two fields: storage shows the name of the base table and pages its owner,
    // under captions changed to suit.
    if (kind == 'S') {
        set_text(kRows, 0x1058001F, false);
        set_text(kStorageCaption, 0x1058000A);
        set(kStorage, synonym != nullptr ? synonym->table_name : "");
        set_text(kPagesCaption, 0x10580016);
        set(kPages, synonym != nullptr ? synonym->table_owner : "");
        set_text(kJournaled, 0x10580025, false);
        return;
    }
    // A count of -1 is not shown as a number; the field is hidden instead.
    if (rel->num_rows == -1)
        set_text(kRows, 0x1058001F, false);
    else
        set(kRows, std::to_string(rel->num_rows));
    const std::string structure = tools::without_trailing_white(rel->storage_structure);
    if (structure.empty()) {
        set_text(kStorage, 0x1058001F, false);
        set_text(kStorageCaption, 0x10580004, false);
    } else {
        // A compressed "BTREE" becomes "cBTREE", a unique one gets a blank and the word for unique
        // after it, and the whole is put in lower case at the end, giving "cbtree" and that word.
        std::string storage = (rel->is_compressed[0] == 'Y' ? "c" : "") + structure;
        if (rel->unique_rule[0] == 'U')
            storage += " " + text(0x10580020);
        set(kStorage, lower(storage));
        set_text(kStorageCaption, 0x10580004);
    }
    set_text(kPagesCaption, 0x10580005);
    // The text needs both counts: 120 pages with 3 overflow pages give "120/3". If either is -1,
    // the field and its caption are hidden.
    if (rel->number_pages == -1 || rel->overflow_pages == -1) {
        set_text(kPages, 0x10580025, false);
        table[kPagesCaption].hd_show = 0;
    } else {
        set(kPages, std::to_string(rel->number_pages) + "/" + std::to_string(rel->overflow_pages));
    }
    const char journaled = rel->is_journalled[0];
    if (journaled == 'Y' || journaled == 'N' || journaled == 'C')
        set_text(kJournaled, journaled == 'Y' ? 0x10580022 : journaled == 'N' ? 0x10580023 : 0x10580024);
    else
        set_text(kJournaled, 0x10580025, false);
}

// Each field is made visible first, because the table shown before may have had it hidden. Hiding
// comes after the value is written, so a field that disappears has the new value too.
void ZRTUputform(TU_HEADER *entries, int32_t count, char *form)
{
    for (int32_t i = 0; i < count; ++i) {
        set_invisible(form, entries[i].hd_field, 0);
        tools::put_field_text(form, entries[i].hd_field, entries[i].hd_value);
        if (entries[i].hd_show == 0)
            set_invisible(form, entries[i].hd_field, 1);
    }
}

// Reads the rows in turn and returns the record number of the first whose cell equals `value`, or
// 0 if there is none. Case and blanks at the end of `value` do not matter; a null `value` counts
// as an empty text.
int32_t ZRTUtsTblfldSearch(char *form, char *tablefield, char *column, char *value)
{
    constexpr std::size_t kCellMost = 64;
    const std::string wanted = value != nullptr ? value : "";
    int32_t found = 0;
    if (ZRtbact(form, tablefield, 0) == 0)
        return 0;
    while (ZRtunload() != 0) {
        const std::string cell = tools::cell_text(column, kCellMost);
        const int32_t record = tools::cell_number("_RECORD");
        if (strcasecmp(cell.c_str(), tools::without_trailing_white(wanted).c_str()) == 0) {
            found = record;
            break;
        }
    }
    // Needed after the early break as well, to close the unload that ZRtbact opened.
    ZRtunend();
    return found;
}

// Skips a quote and copies the character after it, so 'it''s' becomes it's: the first quote is
// dropped, the second of the pair is copied, and the last one meets the end of the text. `to`
// needs no more room than `from` with its terminator.
char *TUstripquotes(char *from, char *to)
{
    while (*from != '\0') {
        if (*from == '\'') {
            ++from;
            if (*from == '\0')
                break;
        }
        *to++ = *from++;
    }
    *to = '\0';
    return to;
}

}  // extern "C"
