// Validating one field or cell: the display text the user typed is
// converted under the field's format into its value (into a buffer first,
// so that a refused text leaves the value as it was), a mandatory field
// must hold a value, the field's check must hold, and the value is
// formatted back into the display text; then what is derived from the
// field is brought up to date. The terminal layer reaches this through its
// validation hook, the forms statements through FDgetdata and friends.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <portlayer/er.h>
#include <portlayer/ex.h>

#include "fe_errors.h"
#include "fe_forms.h"
#include "forms/field_parts.h"
#include "forms/validation/validation_shared.h"
#include "forms_control.h"

namespace {

// Each field or cell carries two state bits that say whether its text still has to be converted
// and whether its value has passed the tests. FDgetdata, FDnodata and FDvalidate meet in get_data,
// which answers a derived field from its derivation and sends other fields to ZRFDvfValidateFld
// before refreshing what depends on them. FDgetfld and FDgetcol find a field or cell by name and
// hand out a pointer to its value, a cell being validated on request. The title and name noted
// when a validation starts are process-wide and feed ZRFDfdeFldDataError, so they must be noted
// before conversion can fail.
constexpr int32_t kDescriptionSize = 200;
constexpr int32_t kMaskConversion = 0x40;
constexpr int32_t kCheckingWhole = FRS_GL_CHECK_FORM | FRS_GL_CHECK_ROW | FRS_GL_CHECK_TABLE;

// Size in bytes of the block ZRFDcdCvtData points to. The two must change together, or a longer
// value would be taken to fit.
std::size_t converted_size = 0;

// The conversion buffer, at least `length` bytes: made zeroed on first
// use and grown for a longer value, then kept.
char *conversion_buffer(int32_t length)
{
    // A negative length counts as 0 and FD_CONVERT_SIZE is the floor, so short values do not make
    // the buffer grow.
    const std::size_t wanted = std::max<std::size_t>(FD_CONVERT_SIZE, static_cast<std::size_t>(std::max(length, 0)));
    if (ZRFDcdCvtData == nullptr || wanted > converted_size) {
        // The old contents are dropped, not carried over, because each conversion fills the buffer
        // anew. On first use free gets a null pointer, which it accepts.
        std::free(ZRFDcdCvtData);
        ZRFDcdCvtData = static_cast<char *>(std::calloc(wanted, 1));
        if (ZRFDcdCvtData == nullptr)
            ZRUGbmaBadMemoryAllocation("ZRFDvfValidateFld");
        converted_size = wanted;
    }
    return ZRFDcdCvtData;
}

// Converts the display text into the value: false after a report, the
// value and the state bits untouched.
bool convert(FRAME *frame, const fd::Parts &parts)
{
    DB_DATA_VALUE *data = parts.value->fldata;
    // The copy has the value's type and length but points at the buffer, so the conversion writes
    // there and the field's own bytes change in the memcpy after success.
    DB_DATA_VALUE copy = *data;
    copy.db_data = conversion_buffer(data->db_length);
    FMT *format = parts.type->flfmt;
    if ((parts.header->fld2flags & FD_FLD2_SCROLLING) != 0 && parts.value->flscroll != nullptr)
        ZRFDssfSetScrollFmt(parts.type->flfmtstr, static_cast<FE_TAG>(frame != nullptr ? frame->frtag : 0),
                            parts.value->flscroll, &format);
    const int32_t flags = (parts.header->fld2flags & FD_FLD2_EDIT_MASK) != 0 ? kMaskConversion : 0;
    ADF_CB *cb = fd::session();
    DB_STATUS status = E_DB_OK;
    const int32_t raised = EXguard(FDadfxhdlr, [&] {
        // No text means the datatype's empty value, not an error; whether the field may be empty
        // is settled later by the mandatory test. Text without a format is refused like text that
        // does not convert.
        if (fd::display_count(parts.value) == 0) {
            status = adc_getempty(cb, &copy);
        } else {
            int32_t wild = 0;
            status = format == nullptr ? E_DB_ERROR
                                       : fcvt_sql(cb, format, parts.value->fldisp, &copy, 0, 0, flags, &wild);
        }
    });
    // FDadfxhdlr has already reported the overflow or underflow, so no second message is raised
    // here.
    if (raised != 0)
        return false;
    if (status != E_DB_OK) {
        ZRFDfdeFldDataError(fdv::refusal_of(data->db_datatype), 0, nullptr);
        return false;
    }
    std::memcpy(data->db_data, copy.db_data, static_cast<std::size_t>(data->db_length));
    return true;
}

// Runs the field's check with a table field's current row on the cell's.
bool check_holds(FRAME *frame, int32_t index, int32_t mode, int32_t table, int32_t row, FLDTYPEINFO *type)
{
    FIELD *entry = FDfldofmd(frame, index, mode);
    if (table == 0 || entry == nullptr || entry->fltag != FD_TABLE)
        return vl_evalfld(type) != 0;
    TABLEFLD *tf = entry->fld_var.fltblfld;
    // vl_evalfld is given the type part and no row, so the cell's row is set as the table's
    // current row for the call and the former one is put back whether or not the check holds.
    const int32_t kept = tf->tfcurrow;
    tf->tfcurrow = row;
    const int32_t holds = vl_evalfld(type);
    tf->tfcurrow = kept;
    return holds != 0;
}

// Validates and re-derives, as FDgetdata; `derived_as_any` validates a
// derived field like any other and `changed` learns whether a dependent
// was left invalid.
int32_t get_data(FRAME *frame, int32_t index, int32_t mode, int32_t table, int32_t column, int32_t row,
                 bool derived_as_any, int32_t *changed)
{
    FIELD *entry = FDfldofmd(frame, index, mode);
    const fd::Parts parts = fd::parts_of(entry, table, column, row);
    if (parts.header == nullptr)
        return 0;
    const int32_t colno = table != 0 ? column : -1;
    // The row is recorded before the derivation calls below, which are passed a column but no row.
    if (table != 0)
        fdv::set_derivation_row(frame, row);
    if (!derived_as_any && (parts.header->fld2flags & FD_FLD2_DERIVED) != 0) {
        // The mask holds the form, row and table bits, so a check of a single field or column
        // still derives the value here.
        if (ZRFDglcb != nullptr && (ZRFDglcb->checking & kCheckingWhole) != 0)
            return 1;
        const int32_t state = ZRFDgdvGetDeriveVal(frame, entry, colno);
        if (parts.header->fldrv != nullptr && parts.header->fldrv->deplist != nullptr)
            ZRFDsdvSetDeriveVal(frame, entry, colno);
        // State 1 is the failing answer; other states count as valid.
        return state != 1 ? 1 : 0;
    }
    const int32_t valid = ZRFDvfValidateFld(frame, index, mode, table, column, row, 1);
    // Dependents are refreshed even when this field was refused. Their messages are hidden for
    // this block, and trouble among them reaches the caller through `changed`, not through the
    // return value.
    if (parts.header->fldrv != nullptr) {
        fd::HiddenErrors hidden;
        if (ZRFDsdvSetDeriveVal(frame, entry, colno) != 0 && changed != nullptr)
            *changed = 1;
    }
    return valid;
}

}  // namespace

namespace fdv {

// A null frame, or one without an extension record, is left alone.
void set_derivation_row(FRAME *frame, int32_t row)
{
    if (auto *extension = static_cast<FRRES2 *>(frame != nullptr ? frame->frres2 : nullptr))
        extension->derive_row = row;
}

bool in_query_mode(const TABLEFLD *table) { return (table->tfhdr.fldflags & FD_TBL_QUERY) != 0; }

// Records whose messages follow. A null title becomes an empty one, which makes
// ZRFDfdeFldDataError fall back to the internal name; strncpy may leave a long title without its
// end, so the last byte is set by hand.
void note_field(const FLDHEAD *header)
{
    const char *title = header->fltitle != nullptr ? header->fltitle : "";
    std::strncpy(ZRFDftFldTitle, title, FD_TITLE_SIZE - 1);
    ZRFDftFldTitle[FD_TITLE_SIZE - 1] = '\0';
    fd::copy_name(ZRFDfinFldInternalName, header->fldname);
}

// The sign of the datatype is dropped, so a type and its negative counterpart give the same
// message.
int32_t refusal_of(int32_t datatype)
{
    switch (datatype < 0 ? -datatype : datatype) {
    case DB_INT_TYPE: return E_FD21CB_NOT_INTEGER;
    case DB_FLT_TYPE: return E_FD21CC_NOT_FLOAT;
    default: return E_FD21CD_NOT_CONVERTED;
    }
}

// A null name stands for the table's current column.
TFCOLUMN *column_named(TABLEFLD *table, const char *name)
{
    return name != nullptr ? FDfndcol(table, name) : fd::column_at(table, table->tfcurcol);
}

// A query-only column can be entered just while its table is in query or fill mode; display-only
// and invisible columns are refused in every mode.
bool column_enterable(const TABLEFLD *table, const TFCOLUMN *column)
{
    const int32_t flags = column->flhdr.fldflags;
    if ((flags & (FD_COL_DISPLAY_ONLY | FD_FLD_INVISIBLE)) != 0 ||
        (column->flhdr.fld2flags & FD_FLD2_DISPLAY_ONLY) != 0)
        return false;
    return (flags & FD_FLD_QUERY_ONLY) == 0 || (table->tfhdr.fldflags & (FD_TBL_QUERY | FD_TBL_FILL)) != 0;
}

}  // namespace fdv

extern "C" {

// FD_WAITING asks for conversion and a missing FD_VALID asks for the tests. A second call right
// after a success finds the first bit clear and the second set, so it returns 1 without repeating
// anything, unless the field has FD_FLD_ALWAYS_VALIDATE.
int32_t ZRFDvfValidateFld(FRAME *frame, int32_t index, int32_t mode, int32_t table, int32_t column,
                          int32_t row, int32_t reformat)
{
    const fd::Parts parts = fd::parts_of(frame, index, mode, table, column, row);
    if (parts.header == nullptr || parts.value == nullptr || parts.value->fldata == nullptr)
        return 0;
    fdv::note_field(parts.header);
    int32_t *flags = parts.flags;
    if ((*flags & FD_WAITING) != 0 && !convert(frame, parts))
        return 0;
    int32_t result = 1;
    const bool recheck = (static_cast<uint32_t>(parts.header->fldflags) & FD_FLD_ALWAYS_VALIDATE) != 0;
    if ((*flags & FD_VALID) == 0 || recheck) {
        if ((parts.header->fld2flags & FD_FLD2_DERIVED) == 0) {
            int32_t is_null = 0;
            if (adc_isnull(fd::session(), parts.value->fldata, &is_null) != E_DB_OK)
                return 0;
            // Either a null value or an empty display counts as missing, so an empty value that is
            // not null does not satisfy a mandatory field.
            if ((parts.header->fldflags & FD_FLD_MANDATORY) != 0 &&
                (is_null != 0 || fd::display_count(parts.value) == 0)) {
                const bool leaving = frame != nullptr && (frame->frmflags & FD_FRM_MANDATORY_CHECK) != 0;
                ZRFDfdeFldDataError(leaving ? E_FD226E_MANDATORY_LEAVING : E_FD21CA_MANDATORY, 0, nullptr);
                return 0;
            }
            if (!check_holds(frame, index, mode, table, row, parts.type))
                return 0;
        }
        if (reformat != 0)
            result = FDdatafmt(frame, index, mode, table, column, row, parts.header, parts.type, parts.value);
    }
    // Both bits change together, and only on full success. After a failed check the converted
    // value is already stored, but FD_WAITING stays set, so the next call converts and checks
    // again.
    if (result == 1)
        *flags = (*flags & ~FD_WAITING) | FD_VALID;
    return result;
}

int32_t FDgetdata(FRAME *frame, int32_t index, int32_t mode, int32_t table, int32_t column, int32_t row)
{
    return get_data(frame, index, mode, table, column, row, false, nullptr);
}

// Does the same as FDgetdata but must remain a function of its own: FDtbltrv compares its callback
// with this address to treat an empty last row differently.
int32_t FDnodata(FRAME *frame, int32_t index, int32_t mode, int32_t table, int32_t column, int32_t row)
{
    return get_data(frame, index, mode, table, column, row, false, nullptr);
}

// Unlike FDgetdata, this validates a derived field by its own text and value. A cell of a table in
// query mode holds query text, so it goes to FDqrydata and `changed` stays 0.
int32_t FDvalidate(FRAME *frame, int32_t index, int32_t table, int32_t column, int32_t row, int32_t *changed)
{
    if (changed != nullptr)
        *changed = 0;
    FIELD *entry = FDfldofmd(frame, index, 1);
    if (entry == nullptr)
        return 0;
    if (table != 0 && entry->fltag == FD_TABLE && fdv::in_query_mode(entry->fld_var.fltblfld))
        return FDqrydata(frame, index, 1, 1, column, row);
    return get_data(frame, index, 1, table, column, row, true, changed);
}

// Describes the field by title and name, by name alone, or in general words when neither is noted.
// A count above 0 merely says that `argument` is to be passed on; its size has no other effect.
void ZRFDfdeFldDataError(int32_t msgid, int32_t count, char *argument)
{
    char description[kDescriptionSize] = "";
    if (ZRFDftFldTitle[0] != '\0')
        ZRUGfmt(description, sizeof description, ERget(FQ_TEXT_TITLED_FIELD), 2, ZRFDftFldTitle,
                ZRFDfinFldInternalName);
    else if (ZRFDfinFldInternalName[0] != '\0')
        ZRUGfmt(description, sizeof description, ERget(FQ_TEXT_NAMED_FIELD), 1, ZRFDfinFldInternalName);
    else
        ZRUGfmt(description, sizeof description, ERget(FQ_TEXT_FIELD), 0);
    if (count > 0)
        ZRFDerror(msgid, 2, description, argument != nullptr ? argument : "");
    else
        ZRFDerror(msgid, 1, description);
}

// EX_DECLARE ends the guarded call, which convert then sees as a nonzero result and treats as a
// refusal. Exceptions not listed here are passed on to outer handlers.
int32_t FDadfxhdlr(EX_ARGS *exception)
{
    switch (exception->exarg_num) {
    case EXFLTOVF:
    case EXINTOVF:
    case EXDECOVF:
    case EXDECDIV:
        ZRFDfdeFldDataError(E_FD21CE_OVERFLOW, 0, nullptr);
        return EX_DECLARE;
    case EXFLTUND:
        ZRFDfdeFldDataError(E_FD21CF_UNDERFLOW, 0, nullptr);
        return EX_DECLARE;
    default:
        return EX_RESIGNAL;
    }
}

// The pointer handed out is the field's own value, not a copy, so later input to the field shows
// through it. A field that fails validation yields 0 and leaves `value` unset.
int32_t FDgetfld(FRAME *frame, const char *name, DB_DATA_VALUE **value)
{
    int32_t display_only = 0;
    FIELD *entry = FDfndfld(frame, name, &display_only);
    if (entry == nullptr) {
        ZRFDerror(E_FD2008_NO_SUCH_FIELD, 1, name != nullptr ? name : "");
        return 0;
    }
    if (entry->fltag == FD_TABLE) {
        ZRFDerror(E_FD200C_TABLE_NOT_SIMPLE, 1, name);
        return 0;
    }
    FLDHEAD *header = nullptr;
    // The field lists are chosen by mode: 0 for display-only fields, 1 for updatable ones. The
    // index is meaningful just together with its mode.
    const int32_t mode = display_only != 0 ? 0 : 1;
    const int32_t index = FDgtfldno(mode, frame, entry, &header);
    if (FDgetdata(frame, index, mode, 0, 0, 0) == 0)
        return 0;
    if (value != nullptr)
        *value = entry->fld_var.flregfld->flval.fldata;
    return 1;
}

int32_t FDgetcol(int32_t validate, TABLEFLD *table, int32_t row, const char *column, DB_DATA_VALUE **value)
{
    // The row is passed by address, so the code below must use it as FDtblOK leaves it.
    if (FDtblOK(table, &row) == 0)
        return 0;
    TFCOLUMN *col = FDfndcol(table, column);
    if (col == nullptr) {
        ZRFDerror(E_FD2041_NO_COLUMN, 2, table->tfhdr.fldname, column != nullptr ? column : "");
        return 0;
    }
    FRAME *frame = nullptr;
    int32_t index = 0;
    fd::frame_of_table(table, &frame, &index);
    const int32_t colno = col->flhdr.flseq;
    if (validate != 0) {
        int32_t valid = 0;
        if (fdv::in_query_mode(table)) {
            valid = FDqrydata(frame, index, 1, 1, colno, row);
        } else {
            // The current row is put back on failure too, unlike in FDckrow, which leaves it on
            // the row that failed.
            const int32_t kept = table->tfcurrow;
            table->tfcurrow = row;
            valid = FDgetdata(frame, index, 1, 1, colno, row);
            table->tfcurrow = kept;
        }
        if (valid == 0)
            return 0;
    }
    if (value != nullptr)
        *value = fd::cell_value(table, row, colno)->fldata;
    return 1;
}

}  // extern "C"
