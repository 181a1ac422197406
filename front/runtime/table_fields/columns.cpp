// What a table field does per column and as a whole beyond moving values:
// column entry and exit activations, hidden columns declared after an
// inittable, visibility, the number of display rows, the mode changed while
// the form is shown, and the end of one row's column items, which brings
// derived columns and aggregates up to date.
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

#include "fe_datatypes.h"
#include "fe_errors.h"
#include "fe_formsterm.h"
#include "fe_session.h"
#include "forms/field_parts.h"
#include "runtime/runtime_state.h"
#include "runtime/table_fields/table_window.h"

namespace {

// The second flag word's mark of a column whose value was put in the row
// being loaded, inserted or put.
constexpr int32_t kValuePut = 0x4000;

// Bytes of a converted hidden-column type and of a declaration list.
constexpr std::size_t kTypeSize = 100;
// Measured after trimming. A longer list is not declared at all, yet ZRthidecol still returns 1
// for it.
constexpr std::size_t kListSize = 2000;

// A text trimmed of blanks at both ends and lower-cased, cut to `size`
// bytes; false when it does not fit.
bool converted(const char *text, std::size_t size, std::string *out)
{
    // Trims first and measures afterwards, so blanks at the ends do not count towards the limit:
    // text of exactly `size` bytes passes and one more byte fails. The casts to unsigned char are
    // needed because the ctype functions are undefined for negative values.
    std::string_view view(text);
    while (!view.empty() && std::isspace(static_cast<unsigned char>(view.front())))
        view.remove_prefix(1);
    while (!view.empty() && std::isspace(static_cast<unsigned char>(view.back())))
        view.remove_suffix(1);
    if (view.size() > size)
        return false;
    // Reached only when the text fits, so on false the caller's string is unchanged.
    out->clear();
    for (char c : view)
        out->push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return true;
}

// Invalidates the aggregates over a column when its table field feeds any.
void invalidate_aggregates(FRAME *frame, TABLEFLD *descriptor, TFCOLUMN *column)
{
    if ((descriptor->tfhdr.fld2flags & FD_FLD2_FEEDS_AGGREGATE) == 0)
        return;
    ZRFViaInvalidateAgg(&column->flhdr, 1);
    if (frame != nullptr)
        frame->frmflags |= FD_FRM_AGGREGATES;
}

// The descriptor's mode bits replaced by `mode`.
void show_mode(TBSTRUCT *table, int32_t mode)
{
    // Touches only what the form shows; the caller sets tb_mode itself, and the two must be kept
    // in step.
    FLDHEAD &header = table->tb_descriptor->tfhdr;
    header.fldflags = (header.fldflags & ~FD_TBL_MODES) | mode;
}

bool derived(const TFCOLUMN *column) { return (column->flhdr.fld2flags & FD_FLD2_DERIVED) != 0; }

// A derived column whose formula is a constant has no source to set it off, so the row-end
// functions below start it themselves instead of waiting for a source to change.
bool constant_derivation(const TFCOLUMN *column)
{
    return derived(column) && column->flhdr.fldrv != nullptr && (column->flhdr.fldrv->drvflags & DRV_CONSTANT) != 0;
}

// Brings the derived columns of a shown row (display row `at`) up to date
// after its column items.
void shown_row_done(FRAME *frame, TBSTRUCT *table, int32_t at)
{
    TABLEFLD *descriptor = table->tb_descriptor;
    const TBROWDESC *layout = table->tb_dataset->ds_rowdesc;
    TBROW *row = table->tb_dataset->ds_current;
    const int32_t index = descriptor->tfhdr.flseq;
    // Columns fall into four groups: no formula, constant derivation, source, and other derived
    // columns. The last group is passed over, since validating its sources is what brings it up to
    // date.
    for (int32_t number = 0; number < descriptor->tfcols; ++number) {
        TFCOLUMN *column = fd::column_at(descriptor, number);
        const bool put = (column->flhdr.fld2flags & kValuePut) != 0;
        int32_t changed = 0;
        if (column->flhdr.fldrv == nullptr) {
            // A plain column feeds nothing, so a put needs only a redisplay and no validation.
            if (put)
                FDdispupd(frame, descriptor->tfhdr.fldname, column->flhdr.fldname, at);
        } else if (constant_derivation(column)) {
            invalidate_aggregates(frame, descriptor, column);
            FLDVALUE *cell = fd::cell_value(descriptor, at, number);
            const TBCOLDESC &stored = layout->rd_columndesc[number];
            // The constant is copied from the data set's row into the display cell before
            // validation. One number indexes both the form's columns and rd_columndesc, so the two
            // must keep the same order.
            if (cell != nullptr && cell->fldata != nullptr && number < layout->rd_columns)
                std::memcpy(cell->fldata->db_data, row->rw_data + stored.cd_value,
                            static_cast<std::size_t>(stored.cd_dbv.db_length));
            ZRFDtccb(descriptor, at, column->flhdr.fldname);
            FDvalidate(frame, index, 1, number, at, &changed);
        } else if (!derived(column) && put) {
            invalidate_aggregates(frame, descriptor, column);
            FDvalidate(frame, index, 1, number, at, &changed);
        }
    }
}

// Re-derives from the sources of a row below the window.
void hidden_row_done(FRAME *frame, TBSTRUCT *table)
{
    TABLEFLD *descriptor = table->tb_descriptor;
    auto *extension = static_cast<FRRES2 *>(frame->frres2);
    FIELD *entry = frs::tb::entry_of(frame, descriptor);
    // The derivation works through the frame's extension and the table's field entry; without
    // either, the row is left as it is.
    if (extension == nullptr || entry == nullptr)
        return;
    // No display row exists for this row, so -1 goes in as the display row and the data set's row
    // is named directly; the calls in the loop rely on both being set first.
    extension->derive_row = -1;
    extension->derive_dsrow = table->tb_dataset->ds_current;
    for (int32_t number = 0; number < descriptor->tfcols; ++number) {
        TFCOLUMN *column = fd::column_at(descriptor, number);
        // Leaves the sources and the constant derivations. Unlike shown_row_done, the loop does
        // not look at kValuePut, so a source is validated even if no value was put in it.
        if (column->flhdr.fldrv == nullptr || (derived(column) && !constant_derivation(column)))
            continue;
        invalidate_aggregates(frame, descriptor, column);
        // The source must be validated before anything is derived from it, so these two calls keep
        // this order.
        ZRFDvsfValidateSrcFld(frame, entry, number);
        ZRFDsdvSetDeriveVal(frame, entry, number);
    }
}

// Reads "a = integer, b = varchar(10) with null" into declarations, each
// handed to `declare`; stops at the first it cannot read or that fails.
void declare_list(const std::string &list)
{
    std::size_t at = 0;
    auto skip_blanks = [&] {
        while (at < list.size() && std::isspace(static_cast<unsigned char>(list[at])))
            ++at;
    };
    while (at < list.size()) {
        skip_blanks();
        // Also the normal way out after trailing blanks or a final comma. A name must start with a
        // letter, so one starting with an underscore ends the list.
        if (at >= list.size() || !std::isalpha(static_cast<unsigned char>(list[at])))
            return;
        const std::size_t name_start = at;
        while (at < list.size() && (std::isalnum(static_cast<unsigned char>(list[at])) || list[at] == '_'))
            ++at;
        const std::string name = list.substr(name_start, at - name_start);
        skip_blanks();
        if (at >= list.size() || list[at] != '=')
            return;
        ++at;
        skip_blanks();
        const std::size_t type_start = at;
        int depth = 0;
        // Commas inside parentheses belong to the type: in "a = decimal(10,2), b = integer" the
        // first comma is met at depth 1 and skipped, the second at depth 0 and ends the type.
        for (; at < list.size() && (list[at] != ',' || depth > 0); ++at)
            depth += list[at] == '(' ? 1 : list[at] == ')' ? -1 : 0;
        const std::string type = list.substr(type_start, at - type_start);
        // With a type given, ZRthidecol declares one column and does not come back to this
        // function. Columns declared before a failure stay declared.
        if (type.empty() || ZRthidecol(name.c_str(), type.c_str()) == 0)
            return;
        // Steps over the comma; at the end of the list there is none to skip.
        if (at < list.size())
            ++at;
    }
}

// The word of `text` from `at` on, blanks skipped before it; `at` moves
// past it.
std::string next_word(const std::string &text, std::size_t *at)
{
    // At the end of the text the result is an empty string, which declare relies on to tell that
    // no null clause was given. "varchar(10) with null" gives "varchar(10)", "with" and "null" in
    // turn.
    while (*at < text.size() && std::isspace(static_cast<unsigned char>(text[*at])))
        ++*at;
    const std::size_t start = *at;
    while (*at < text.size() && !std::isspace(static_cast<unsigned char>(text[*at])))
        ++*at;
    return text.substr(start, *at - start);
}

// Declares one hidden column of `table`: false after a report.
bool declare(TBSTRUCT *table, const char *column, const char *type)
{
    char name[FRS_NAME_SIZE + 1];
    if (!frs::form_name(column, name) || name[0] == '\0') {
        frs::report(E_TB_NO_COLUMN_NAME, table->tb_name);
        return false;
    }
    // The two reserved names are answered by ZRtcogetio before any column lookup, so a column
    // called either could never be read. The lookup also refuses names already in use, hidden or
    // displayed.
    if (std::strcmp(name, "_state") == 0 || std::strcmp(name, "_record") == 0 || ZRcdget(table, name) != nullptr) {
        frs::report(E_TB_HIDDEN_NAME_USED, name, table->tb_name);
        return false;
    }
    std::string text;
    if (!converted(type, kTypeSize, &text)) {
        frs::report(E_TB_HIDDEN_BAD_TYPE, table->tb_name, type);
        return false;
    }
    TBROWDESC *layout = table->tb_dataset->ds_rowdesc;
    // The first hidden column gets a memory tag for the layout and later ones reuse it, so all
    // their descriptors and names are allocated under one tag.
    if (layout->rd_hidden_tag == 0)
        layout->rd_hidden_tag = FEgettag();
    std::size_t at = 0;
    AFE_TYPEDESC description{};
    const std::string datatype = next_word(text, &at);
    const std::string clause = next_word(text, &at);
    // "with null" makes the column nullable. "not null" sets 0, the same as the zero-initialised
    // field when no clause is given, so columns are not nullable unless asked.
    if (clause == "with" || clause == "not") {
        if (next_word(text, &at) != "null") {
            frs::report(E_TB_HIDDEN_BAD_TYPE, table->tb_name, text.c_str());
            return false;
        }
        description.afe_nullability = clause == "with" ? AFE_NULLABLE : 0;
    }
    // The type text must leave room for its terminating zero, because the copy below takes size()
    // + 1 bytes into a fixed array.
    if (datatype.size() >= sizeof description.afe_type_text) {
        frs::report(E_TB_HIDDEN_BAD_TYPE, table->tb_name, text.c_str());
        return true;
    }
    std::memcpy(description.afe_type_text, datatype.c_str(), datatype.size() + 1);
    DB_DATA_VALUE value{};
    if (afe_tychk(FEadfcb(), &description, &value) != E_DB_OK) {
        frs::report(E_TB_HIDDEN_BAD_TYPE, table->tb_name, text.c_str());
        return true;
    }
    int32_t pad = 0;
    // Asks how many bytes must follow the present end of the row so that a value of this type
    // starts on a suitable boundary.
    if (afe_pad(FEadfcb(), layout->rd_size, value.db_datatype, &pad) != E_DB_OK)
        return true;
    int32_t status = 0;
    auto *entry = static_cast<TBCOLDESC *>(FEreqmem(layout->rd_hidden_tag, sizeof(TBCOLDESC), 1, &status));
    char *copy = entry != nullptr ? FEtsalloc(layout->rd_hidden_tag, name) : nullptr;
    if (entry == nullptr || copy == nullptr)
        ZRUGbmaBadMemoryAllocation("ZRthidecol");
    entry->cd_name = copy;
    entry->cd_kind = TB_COL_HIDDEN;
    // The column goes at the end of the row record: with rd_size 10, pad 2 and a length of 4, it
    // starts at 12 and the record grows to 16. The offset must be taken before rd_size is raised
    // below.
    entry->cd_value = layout->rd_size + pad;
    entry->cd_dbv = value;
    // The descriptor carries only type and length; the data lies in each row's rw_data at
    // cd_value.
    entry->cd_dbv.db_data = nullptr;
    layout->rd_size += pad + value.db_length;
    // New columns go in at the head, so the list runs from the latest declaration to the earliest.
    entry->cd_next = layout->rd_hidden;
    layout->rd_hidden = entry;
    return true;
}

// Declared ahead because ZRtfinvis and ZRtfvis use it, while its body stands at the end, after
// ZRutinvis, which it calls.
int set_visibility(const char *form, const char *table, bool visible);

}  // namespace

extern "C" {

int ZRTBcaClmAct(const char *table, const char *column, int entry, int code)
{
    if (RTchkfrs(ZRstkfrm) == 0)
        return 0;
    RUNFRM *form = ZRstkfrm;
    char table_name[FRS_NAME_SIZE + 1];
    char column_name[FRS_NAME_SIZE + 1];
    if (!frs::form_name(table, table_name) || !frs::form_name(column, column_name)) {
        frs::report(E_FR_NO_TABLE, table != nullptr ? table : "", form->rf_name);
        return 0;
    }
    // Empty names ask for nothing and count as success.
    if (table_name[0] == '\0' || column_name[0] == '\0')
        return 1;
    TBSTRUCT *found = ZRtfind(form, table_name);
    if (found == nullptr) {
        frs::report(E_FR_NO_TABLE, table_name, form->rf_name);
        return 0;
    }
    TABLEFLD *descriptor = found->tb_descriptor;
    // One lambda serves the single column and the "all" case: a nonzero `entry` sets the code for
    // entering the column, zero the code for leaving it.
    auto store = [&](TFCOLUMN *target) { (entry != 0 ? target->flhdr.flentact : target->flhdr.flintrp) = code; };
    // Taken before the column lookup, so "all" always means every column, even if one bears that
    // name. Derived columns get the code here without the report made below.
    if (std::strcmp(column_name, "all") == 0) {
        for (int32_t number = 0; number < descriptor->tfcols; ++number)
            store(fd::column_at(descriptor, number));
        return 1;
    }
    TFCOLUMN *target = FDfndcol(descriptor, column_name);
    if (target == nullptr) {
        frs::report(E_TB_NO_COLUMN, table_name, column_name);
        return 0;
    }
    store(target);
    // The report does not undo anything: the code has already been stored and the call still
    // succeeds.
    if (derived(target))
        frs::report(E_TB_DERIVED_ACT, column_name);
    return 1;
}

int ZRactclm(const char *table, const char *column, int code) { return ZRTBcaClmAct(table, column, 0, code); }

// Takes two forms: with a type, `column` is one name; with a null type, `column` holds a whole
// declaration list, whose entries come back through here one at a time with their types.
int ZRthidecol(const char *column, const char *type)
{
    if (RTchkfrs(ZRfrmio) == 0)
        return 0;
    TBSTRUCT *table = ZRcurtbl;
    if (table == nullptr)
        return 0;
    if (table->tb_dataset == nullptr) {
        frs::tb::report_table(E_TB_NO_DATA_SET, table);
        return 0;
    }
    if (type != nullptr)
        return declare(table, column, type) ? 1 : 0;
    std::string list;
    // The result of a list is not passed on: the call returns 1 even when declare_list stops
    // early, so only the single form tells whether a column was declared.
    if (column != nullptr && converted(column, kListSize, &list))
        declare_list(list);
    return 1;
}

// Returns 0 when found and 1 when not, the reverse of most calls here. The three outputs are
// written only on success.
int32_t ZRutinvis(const char *form, const char *table, FRAME **frame, FIELD **field, int32_t *current)
{
    RUNFRM *found = RTfindfrm(form);
    if (found == nullptr || !frs::is_real(found))
        return 1;
    char name[FRS_NAME_SIZE + 1];
    if (!frs::form_name(table, name))
        return 1;
    int32_t nonseq = 0;
    FIELD *entry = FDfndfld(found->rf_frame, name, &nonseq);
    // The field must be a table field, because set_visibility goes on to read fltblfld from the
    // field's union.
    if (entry == nullptr || entry->fltag != FD_TABLE)
        return 1;
    *frame = found->rf_frame;
    *field = entry;
    *current = found == ZRstkfrm ? 1 : 0;
    return 0;
}

int ZRtfinvis(const char *form, const char *table) { return set_visibility(form, table, false); }

int ZRtfvis(const char *form, const char *table) { return set_visibility(form, table, true); }

// Sets every size that depends on the row count together. With 5 rows and flposy 3, frmaxy becomes
// 10, flmaxy 7 and tflastrow 4, the last because display rows count from 0. Changing one alone
// would leave form and table field disagreeing.
int32_t ZRTBatsAdjustTfSize(FRAME *frame, TBSTRUCT *table, TABLEFLD *descriptor, int32_t rows)
{
    frame->frmaxy = rows + descriptor->tfhdr.flposy + 2;
    descriptor->tfhdr.flmaxy = rows + 2;
    descriptor->tfrows = rows;
    descriptor->tflastrow = rows - 1;
    table->tb_window = rows;
    return rows;
}

int32_t ZRTBdsmDynSetMode(TBSTRUCT *table, int32_t mode, FRAME *frame)
{
    // Entering or leaving query mode clears the table field, since search values and data must not
    // mix. The new mode is in place before ZRTBtclr runs. Asking for query mode again also clears,
    // because this test comes before the one for an unchanged mode.
    if (mode == TB_MODE_QUERY || table->tb_mode == TB_MODE_QUERY) {
        show_mode(table, mode);
        table->tb_mode = mode;
        ZRTBtclr(table, frame);
        return 1;
    }
    if (mode == table->tb_mode)
        return 1;
    // Validated before anything is changed, so a refusal leaves both the shown mode and tb_mode as
    // they were.
    if (mode == TB_MODE_READ && ZRvalfld(table->tb_name) == 0) {
        frs::report(E_TB_READ_REFUSED, table->tb_name);
        return 0;
    }
    show_mode(table, mode);
    table->tb_mode = mode;
    // In fill mode an empty data set gets a fake row, so that there is a row to type in.
    if (mode == TB_MODE_FILL && table->tb_dataset != nullptr && table->tb_dataset->ds_first == nullptr)
        ZRscr_fake(table, table->tb_dataset);
    return 1;
}

int ZRTBceColEnd(void)
{
    TBSTRUCT *table = ZRcurtbl;
    if (table == nullptr || table->tb_dataset == nullptr)
        return 0;
    TABLEFLD *descriptor = table->tb_descriptor;
    if (table->tb_state == TB_STATE_LOAD || table->tb_state == TB_STATE_INSERT) {
        TBDATASET *set = table->tb_dataset;
        const bool loading = table->tb_state == TB_STATE_LOAD;
        // The window fills up as rows are loaded: with tflastrow 2 and tb_current 4, the last used
        // display row becomes 3. It is never lowered here.
        if (loading && descriptor->tflastrow < table->tb_current - 1)
            descriptor->tflastrow = table->tb_current - 1;
        // The row was given displayed values but its state still says undefined, which put_state
        // permits while loading; the program is told, and the work goes on.
        if (set->ds_current != nullptr && set->ds_current->rw_state == TB_ROW_UNDEFINED && ZRTBccvChgdColVals == 1)
            frs::report(E_TB_STATE_ZERO_PUT, table->tb_name);
        FRAME *frame = frs::tb::frame_of(table);
        if (frame != nullptr && set->ds_current != nullptr) {
            fd::HiddenErrors catcher;
            // An inserted row is treated as shown. A loaded one is shown only while it is also
            // ds_bottom; otherwise its derived columns are worked out in the data set's row alone.
            if (!loading || set->ds_current == set->ds_bottom)
                shown_row_done(frame, table, table->tb_current - 1);
            else
                hidden_row_done(frame, table);
        }
    }
    // The marks are cleared only now because shown_row_done reads them above. Left standing, they
    // would make the next row treat these columns as put.
    if (ZRTBccvChgdColVals != 0) {
        for (int32_t number = 0; number < descriptor->tfcols; ++number)
            fd::column_at(descriptor, number)->flhdr.fld2flags &= ~kValuePut;
        ZRTBccvChgdColVals = 0;
    }
    return 1;
}

}  // extern "C"

namespace {

// Makes a table field visible or invisible, on the screen too when its form
// is the current one: 0, or 1 when the form or table field is not found.
int set_visibility(const char *form, const char *table, bool visible)
{
    FRAME *frame = nullptr;
    FIELD *entry = nullptr;
    int32_t current = 0;
    if (ZRutinvis(form, table, &frame, &entry, &current) != 0)
        return 1;
    FLDHEAD &header = entry->fld_var.fltblfld->tfhdr;
    // The invisible bit equal to the wanted visibility means the field is in the opposite state
    // and must change. When they differ it is already as asked: a visible field asked to be
    // visible has the bit off, so nothing is done and 0 is returned.
    if (((header.fldflags & FD_TBL_INVISIBLE) != 0) != visible)
        return 0;
    // Flipping the bit is enough here, because the test above let through only a field in the
    // wrong state.
    header.fldflags ^= FD_TBL_INVISIBLE;
    // Only the form on top is redrawn; another form keeps the changed flag without a screen call.
    if (current != 0)
        (visible ? FTtfvis : FTtfinvis)(frame, header.flseq, 1);
    return 0;
}

}  // namespace
