// The catalog list: a table field of one class's objects, with the hidden
// columns of their catalog rows. These are the record's slots that start,
// empty, load and check the list and write rows into it, and the shared
// pieces of catalog_list.h. Every slot reaches the others through the
// record's method table.
#include "tools/catalog/catalog_list.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include <portlayer/er.h>

#include "embed_host_values.h"
#include "eqdefc.h"
#include "fe_catalog.h"
#include "fe_errors.h"
#include "fe_tools.h"
#include "forms_codes.h"
#include "tools/inquiry.h"

namespace catlist {

namespace {

constexpr int kByAddress = 1;

// The hidden columns, in the order they are declared.
constexpr const char *kHiddenColumns[][2] = {
    {"id", "i4"},          {"class", "i4"},       {"env", "i4"},         {"is_current", "i4"},
    {"create_date", "c25"}, {"alter_date", "c25"}, {"alter_count", "i4"}, {"last_altered_by", "c32"},
};

tools::Inquired table_of(const char *form, const char *table)
{
    return {tools::Object::table, form, "", 0, table};
}

}  // namespace

// strncpy adds no terminator when the text fills the space, so the last byte is set by hand: with
// size 5, "abcdef" becomes "abcd". A null text gives an empty field; size must be at least 1.
void copy_cut(char *field, std::size_t size, const char *text)
{
    std::strncpy(field, text != nullptr ? text : "", size - 1);
    field[size - 1] = '\0';
}

// The result may be the `owner` pointer itself, so it is good only as long as the caller's text.
const char *shown_owner(const char *owner)
{
    const UI_DBDATA *session = ZRUIdbdata();
    if (owner != nullptr && session->ui_is_dba == 0 && std::strcmp(owner, session->ui_dba_folded) == 0)
        return ZROOgdGetDBA();
    return owner != nullptr ? owner : "";
}

const char *user_name() { return ZRUIdbdata()->ui_user_folded; }

const char *class_name(const OO_CATALOG &cat)
{
    return cat.cls != nullptr && cat.cls->header.name != nullptr ? cat.cls->header.name : "";
}

int32_t display_rows(const char *form, const char *table)
{
    return tools::inquired_number(table_of(form, table), FRS_ATTR_MAXROW);
}

int32_t last_row(const char *form, const char *table)
{
    return tools::inquired_number(table_of(form, table), FRS_ATTR_LASTROW);
}

bool read_mode(const char *form, const char *table)
{
    const std::string mode = tools::inquired_text(table_of(form, table), FRS_ATTR_MODE).substr(0, 8);
    // Only the first letter counts, in either case: "read" and "READ" give true, "update" and an
    // empty mode give false.
    return !mode.empty() && std::toupper(static_cast<unsigned char>(mode[0])) == 'R';
}

void update_form(const char *form)
{
    if (ZRiqset(FRS_OBJ_FORM, 0, "", nullptr, nullptr) != 0)
        ZRstfsio(FRS_ATTR_MODE, form, 0, nullptr, kByAddress, ZR_HT_CSTRING, 0, "u");
}

// The record keeps the form and table pointers, not copies, so both texts must outlive it.
OO_CATALOG record_for(OO_CLASS *cls, const char *form, const char *table, int32_t update)
{
    return {&ZRooCatClass, form, table, cls, display_rows(form, table), update};
}

// The record is held by reference and must outlive the sink. *row_number is written only on a
// match, so the caller sets its starting value. A null `current` looks for no row.
RowSink::RowSink(OO_CATALOG &cat, bool pairs, bool redraw, const char *current, int32_t *row_number)
    : cat_(cat), pairs_(pairs), redraw_(redraw), current_(current != nullptr ? current : ""),
      has_current_(current != nullptr), row_number_(row_number)
{
}

// One row is held back until the next shows whether it has a partner, so equal names must arrive
// next to each other. For a, b, b, c: the first b emits a, the second b settles the pair, c is
// held, and finish() emits it.
void RowSink::add(const OO_CATROW &row)
{
    if (!pairs_) {
        emit(row);
        return;
    }
    if (!holding_) {
        held_ = row;
        holding_ = true;
        return;
    }
    if (std::strcmp(held_.name, row.name) == 0) {
        // ZRuserIndex tells which of the two is the user's: 0 keeps the row that came first, any
        // other value the second.
        emit(ZRuserIndex != 0 ? row : held_);
        holding_ = false;
        return;
    }
    emit(held_);
    held_ = row;
}

void RowSink::finish()
{
    if (holding_)
        emit(held_);
    holding_ = false;
}

void RowSink::emit(const OO_CATROW &row)
{
    OO_CATROW copy = row;
    cat_.methods->row_load(&cat_, &copy);
    ++count_;
    // The count starts at 1 and only grows, so this happens at most once, and not at all for a
    // list shorter than maxrow or a maxrow of 0.
    if (redraw_ && count_ == cat_.maxrow)
        ZRredisp();
    // The position counts emitted rows only; a row hidden by its pair takes no number.
    if (has_current_ && current_ == row.name && row_number_ != nullptr)
        *row_number_ = count_;
}

}  // namespace catlist

using namespace catlist;

namespace {

// Appends a row with an empty name (and, when given, an id).
void append_empty_row(const OO_CATALOG &cat, bool with_id)
{
    if (ZRtbact(cat.form, cat.table, 1) == 0)
        return;
    tools::put_cell_text("name", "");
    // An id below 1 makes the check treat the name typed here as a pattern to load, not as a
    // listed object.
    if (with_id)
        tools::put_cell_number("id", -1);
    ZRTBceColEnd();
}

// Puts the typed name back into the current row.
void put_back_name(const OO_CATALOG &cat, const char *name)
{
    if (ZRtbsetio(FRS_TBROW_PUT, cat.form, cat.table, FRS_ROW_CURRENT) == 0)
        return;
    tools::put_cell_text("name", name);
    ZRTBceColEnd();
}

// Leaves `row` as it was when the current row cannot be read. long_remark is not filled, as the
// list has no column for it.
void read_current_row(const OO_CATALOG &cat, OO_CATROW &row)
{
    if (ZRtbsetio(FRS_TBROW_GET, cat.form, cat.table, FRS_ROW_CURRENT) == 0)
        return;
    get_field("name", row.name);
    row.id = tools::cell_number("id");
    row.class_id = tools::cell_number("class");
    get_field("owner", row.owner);
    row.env = tools::cell_number("env");
    row.is_current = tools::cell_number("is_current");
    get_field("short_remark", row.short_remark);
    get_field("create_date", row.create_date);
    get_field("alter_date", row.alter_date);
    get_field("last_altered_by", row.last_altered_by);
    row.alter_count = tools::cell_number("alter_count");
    ZRTBceColEnd();
}

}  // namespace

extern "C" {

// The caller must have set cat->methods already. The form and table go into the record before
// tfld_init, which reads them from there; maxrow is inquired once the table field is started.
void ZROOct0Init(OO_CATALOG *cat, OO_CLASS *cls, const char *form, const char *table, int32_t update)
{
    zrooInteractive();
    cat->form = form;
    cat->table = table;
    cat->cls = cls;
    cat->update = update;
    cat->methods->tfld_init(cat, update != 0 ? "update" : "read");
    cat->maxrow = display_rows(form, table);
    if (update != 0)
        append_empty_row(*cat, false);
}

void ZROOctTFldInit(OO_CATALOG *cat, const char *mode)
{
    if (ZRtbinit(cat->form, cat->table, mode != nullptr ? mode : "update") == 0)
        return;
    // Hidden columns can be declared only between the start of the table field and ZRtfill, which
    // ends its declaration.
    for (const auto &column : kHiddenColumns)
        ZRthidecol(column[0], column[1]);
    ZRtfill();
}

void ZROOctEmpty(OO_CATALOG *cat)
{
    ZRfldclear(cat->table);
    // A read list stays without rows; one being updated needs a row to type in.
    if (cat->update == 0)
        return;
    append_empty_row(*cat, true);
    update_form(cat->form);
}

// Returns 0 when the current row stands for one object, copied to `row` if given. A row without an
// object id has its name used as a pattern: one match goes on as the current row, none or several
// return 1.
int32_t ZROOctCheck(OO_CATALOG *cat, OO_CATROW *row)
{
    int32_t rows = last_row(cat->form, cat->table);
    // Any value but 0 would do: if the state cannot be read, a single row is not taken for an
    // empty list.
    int32_t state = 3;
    if (rows == 1 && ZRtbsetio(FRS_TBROW_GET, cat->form, cat->table, FRS_ROW_CURRENT) != 0) {
        state = tools::cell_number("_STATE");
        ZRTBceColEnd();
    }
    const char *cls = class_name(*cat);
    if (rows == 0 || (rows == 1 && state == 0)) {
        ZRUGerr(E_OO0006_LIST_EMPTY, 0, 1, cls);
        return 1;
    }
    // Zeroed so that a failed read ends as a blank name below.
    OO_CATROW current{};
    if (ZRtbsetio(FRS_TBROW_GET, cat->form, cat->table, FRS_ROW_CURRENT) != 0) {
        current.id = tools::cell_number("id");
        get_field("name", current.name);
        ZRTBceColEnd();
    }
    if (current.name[0] == '\0') {
        ZRUGerr(E_OO0007_NAME_BLANK, 0, 1, cls);
        return 1;
    }
    // Kept as typed, since the load uses the lower-cased name and the row is to show the user's
    // own spelling again.
    const std::string typed = current.name;
    for (char *c = current.name; *c != '\0'; ++c)
        *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    if (current.id < 1) {
        cat->methods->load(cat, current.name, nullptr);
        rows = last_row(cat->form, cat->table);
        if (rows == 0) {
            ZRUGerr(E_OO0008_NONE_MATCHES, 0, 1, cls);
            cat->methods->empty(cat);
            put_back_name(*cat, typed.c_str());
            return 1;
        }
        // Several matches stay listed, without a message, for the user to choose from.
        if (rows > 1)
            return 1;
    }
    // Read only now, because a load above may have replaced the typed row.
    if (row != nullptr)
        read_current_row(*cat, *row);
    return 0;
}

void ZROOctLoad(OO_CATALOG *cat, const char *pattern, const char *current)
{
    ZRUGmsg(ERget(OO_LOADING_LIST), 0, 1, class_name(*cat));
    // Cleared first, because row_load adds rows and does not replace those already there.
    ZRfldclear(cat->table);
    int32_t row_number = 0;
    cat->methods->tfld_load(cat, pattern, current, &row_number);
    if (row_number > 0)
        FEtfscrl(cat->form, cat->table, "name", row_number);
}

void ZROOctxTFldLoad(OO_CATALOG *cat, const char *pattern, const char *current, int32_t *row_number)
{
    ZROOctObjLoad(cat, 1, pattern, user_name(), current, row_number);
}

void ZROOctRowLoad(OO_CATALOG *cat, OO_CATROW *row)
{
    if (ZRtbact(cat->form, cat->table, 1) == 0)
        return;
    tools::put_cell_number("id", row->id);
    tools::put_cell_number("class", row->class_id);
    tools::put_cell_text("name", row->name);
    tools::put_cell_number("env", row->env);
    // The cell holds the shown text, so read_current_row gets that back, not always the stored
    // owner name.
    tools::put_cell_text("owner", shown_owner(row->owner));
    tools::put_cell_number("is_current", row->is_current);
    tools::put_cell_text("short_remark", row->short_remark);
    tools::put_cell_text("create_date", row->create_date);
    tools::put_cell_text("alter_date", row->alter_date);
    tools::put_cell_number("alter_count", row->alter_count);
    tools::put_cell_text("last_altered_by", row->last_altered_by);
    ZRTBceColEnd();
}

void ZROOctInsertRow(OO_CATALOG *cat, OO_OBJECT *object, int32_t row_number)
{
    if (ZRtbsetio(FRS_TBROW_INSERT, cat->form, cat->table, row_number) != 0)
        ZRtinsert();
    // The new row opens below row_number, so the values go one row further down: with maxrow 10, 3
    // becomes 4. At 10 the list scrolls instead and the new row is row 10 itself.
    if (row_number < cat->maxrow)
        ++row_number;
    ZROOctPutRow(cat, object, row_number);
}

void ZROOctPutRow(OO_CATALOG *cat, OO_OBJECT *object, int32_t row_number)
{
    // A null object changes nothing, so after an insert the new row stays blank.
    if (object == nullptr || ZRtbsetio(FRS_TBROW_PUT, cat->form, cat->table, row_number) == 0)
        return;
    tools::put_cell_number("id", object->id);
    tools::put_cell_text("name", object->name);
    tools::put_cell_number("class", object->class_id);
    tools::put_cell_text("short_remark", object->short_remark);
    tools::put_cell_text("owner", shown_owner(object->owner));
    tools::put_cell_number("env", object->env);
    tools::put_cell_number("is_current", object->is_current);
    tools::put_cell_text("create_date", object->create_date);
    tools::put_cell_text("alter_date", object->alter_date);
    // These last two cells do not come from the object: the count is written as 1 and the session
    // user is shown as the last to alter it.
    tools::put_cell_number("alter_count", 1);
    tools::put_cell_text("last_altered_by", shown_owner(user_name()));
    ZRTBceColEnd();
}

}  // extern "C"
