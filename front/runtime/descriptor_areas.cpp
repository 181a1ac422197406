// Forms through a descriptor area: describe puts one entry per field of a
// form, or per column of a table field, into an SQLDA (name, type,
// length); execute moves every described entry with the field or column
// statements, so that a dynamic program can get and put values of forms it
// does not know when it is written.
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

#include "base/run_time_calls.h"
#include "eqsqlda.h"
#include "runtime/runtime_state.h"

namespace {

constexpr int32_t kTableFieldType = 52;   // a table field described as an item of its form
constexpr std::size_t kItemNameSize = 32;
constexpr char kAreaId[] = "SQLDA   ";

enum class Mode { all, query, update };

// The describe mode from its word's first letter: none or A all, Q query,
// U update; false for any other.
bool describe_mode(const char *word, Mode &mode)
{
    const char letter = word != nullptr ? static_cast<char>(std::tolower(static_cast<unsigned char>(word[0]))) : '\0';
    switch (letter) {
    case '\0':
    case 'a':
        mode = Mode::all;
        return true;
    case 'q':
        mode = Mode::query;
        return true;
    case 'u':
        mode = Mode::update;
        return true;
    default:
        return false;
    }
}

bool display_only(const FLDHEAD &header) { return (header.fld2flags & FD_FLD2_DISPLAY_ONLY) != 0; }
bool query_only(const FLDHEAD &header) { return (header.fldflags & FD_FLD_QUERY_ONLY) != 0; }

// Whether a mode leaves out a field or column of these flags.
bool left_out(Mode mode, bool shown_only, bool queried_only)
{
    return (mode != Mode::all && shown_only) || (mode == Mode::update && queried_only);
}

void add_item(int language, SQLDA *sqlda, const FLDHEAD &header, const FLDTYPEINFO *type)
{
    DB_DATA_VALUE value{};
    if (type != nullptr) {
        value.db_datatype = static_cast<DB_DT_ID>(type->fldatatype);
        value.db_length = type->fllength;
        value.db_prec = static_cast<int16_t>(type->flprec);
    } else {
        value.db_datatype = kTableFieldType;
    }
    if (fe::run_time_loaded())
        ZRsqdSetSqlvar(language, sqlda, 0, header.fldname, &value);
}

void describe_form(int language, SQLDA *sqlda, FRAME *frame, Mode mode)
{
    for (int32_t at = 0; at < frame->frfldno; ++at) {
        const FIELD *field = frame->frfld[at];
        if (field->fltag == FD_TABLE) {
            if (!left_out(mode, display_only(field->fld_var.fltblfld->tfhdr), false))
                add_item(language, sqlda, field->fld_var.fltblfld->tfhdr, nullptr);
            continue;
        }
        const SIMPLEFLD *simple = field->fld_var.flregfld;
        if (!left_out(mode, display_only(simple->flhdr), query_only(simple->flhdr)))
            add_item(language, sqlda, simple->flhdr, &simple->fltype);
    }
    if (mode != Mode::all)
        return;
    for (int32_t at = 0; at < frame->frnsno; ++at) {
        const FIELD *field = frame->frnsfld[at];
        if (field->fltag == FD_TABLE)
            add_item(language, sqlda, field->fld_var.fltblfld->tfhdr, nullptr);
        else
            add_item(language, sqlda, field->fld_var.flregfld->flhdr, &field->fld_var.flregfld->fltype);
    }
}

void describe_table(int language, SQLDA *sqlda, const TABLEFLD *table, Mode mode)
{
    for (int32_t at = 0; at < table->tfcols; ++at) {
        const TFCOLUMN *column = table->tfflds[at];
        const bool shown_only = (column->flhdr.fldflags & FD_COL_DISPLAY_ONLY) != 0 || display_only(column->flhdr);
        if (!left_out(mode, shown_only, query_only(column->flhdr)))
            add_item(language, sqlda, column->flhdr, &column->fltype);
    }
}

// The field or column an entry names, lower-cased; an operator entry
// ("gop(name)" for a get, "pop(name)" for a put) names its inner field
// and sets `oper`. False when the name is neither.
bool item_name(const ZRSQLVAR &item, bool put, std::string &name, bool &oper)
{
    const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(item.sqlnamel), kItemNameSize);
    name.assign(item.sqlnamec, length);
    for (char &c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    oper = false;
    const std::size_t open = name.find('(');
    if (open == std::string::npos)
        return true;
    const std::size_t close = name.find(')', open);
    if (name.substr(0, open) != (put ? "pop" : "gop") || close == std::string::npos)
        return false;
    name = name.substr(open + 1, close - open - 1);
    oper = true;
    return true;
}

// Moves one entry; the faults of an entry are reported with its number.
void transfer(const ZRSQLVAR &item, int32_t number, bool fixed_char, bool is_form, bool put)
{
    const int32_t nullable = item.sqltype < 0;
    if (nullable && item.sqlind == nullptr) {
        ZRFDerror(E_WP_NO_INDICATOR, 1, &number);
        return;
    }
    if (item.sqldata == nullptr) {
        ZRFDerror(E_WP_NO_ITEM_DATA, 1, &number);
        return;
    }
    int type = nullable ? -item.sqltype : item.sqltype;
    int length = item.sqllen;
    if (fixed_char && type == ZR_HT_CSTRING) {
        type = ZR_HT_CHAR;
    } else if (!fixed_char && (type == ZR_HT_CHAR || type == ZR_HT_CSTRING)) {
        type = ZR_HT_CSTRING;
        if (put)
            length = 0;
    } else if (type == ZR_HT_VARCHAR) {
        length += 2;
    }
    if (item.sqlnamel < 1) {
        const std::string given = std::to_string(item.sqlnamel);
        ZRFDerror(E_WP_BAD_ITEM_NAME, 2, given.c_str(), &number);
        return;
    }
    std::string name;
    bool oper = false;
    if (!item_name(item, put, name, oper)) {
        ZRFDerror(E_WP_BAD_ITEM_NAME, 2, name.c_str(), &number);
        return;
    }
    if (oper)
        put ? ZRputoper(1) : ZRgetoper(1);
    if (put) {
        if (is_form)
            ZRputfldio(name.c_str(), item.sqlind, 1, type, length, item.sqldata);
        else
            ZRtcoputio(name.c_str(), item.sqlind, 1, type, length, item.sqldata);
    } else if (is_form) {
        ZRgetfldio(item.sqlind, 1, type, length, item.sqldata, name.c_str());
    } else {
        ZRtcogetio(item.sqlind, 1, type, length, item.sqldata, name.c_str());
    }
}

}  // namespace

extern "C" {

int ZRFRsqDescribe(int language, int is_form, const char *form, const char *table, const char *mode,
                   struct SQLDA *sqlda)
{
    if (!frs::forms_on()) {
        frs::report(E_FR_NOT_STARTED);
        return 0;
    }
    if (sqlda == nullptr) {
        frs::report(E_WP_NO_DESCRIPTOR);
        return 0;
    }
    std::memcpy(sqlda->sqldaid, kAreaId, sizeof sqlda->sqldaid);
    sqlda->sqldabc = ZRSQLDA_SIZE(sqlda->sqln);
    sqlda->sqld = 0;
    Mode chosen = Mode::all;
    if (!describe_mode(mode, chosen)) {
        frs::report(E_WP_BAD_MODE_WORD, mode);
        return 0;
    }
    char name[FRS_NAME_SIZE + 1];
    if (form == nullptr || form[0] == '\0') {
        frs::report(E_WP_NO_DESCRIBE_NAME);
        return 0;
    }
    RUNFRM *added = frs::form_name(form, name) ? RTfindfrm(name) : nullptr;
    if (added == nullptr) {
        frs::report(E_FR_NO_SUCH_FORM, form);
        return 0;
    }
    if (is_form != 0) {
        describe_form(language, sqlda, added->rf_frame, chosen);
        return 0;
    }
    if (table == nullptr || table[0] == '\0') {
        frs::report(E_WP_NO_DESCRIBE_NAME);
        return 0;
    }
    char table_name[FRS_NAME_SIZE + 1];
    const TBSTRUCT *found = frs::form_name(table, table_name) ? ZRtfind(added, table_name) : nullptr;
    if (found == nullptr) {
        frs::report(E_FR_NO_TABLE, table, name);
        return 0;
    }
    describe_table(language, sqlda, found->tb_descriptor, chosen);
    return 0;
}

int ZRFRsqExecute(int fixed_char, int is_form, int is_put, struct SQLDA *sqlda)
{
    if (sqlda == nullptr) {
        frs::report(E_WP_NO_DESCRIPTOR);
        return 0;
    }
    const int32_t items = std::min(sqlda->sqln, sqlda->sqld);
    for (int32_t at = 0; at < items; ++at)
        transfer(sqlda->sqlvar[at], at, fixed_char == 1, is_form != 0, is_put != 0);
    return 0;
}

}  // extern "C"
