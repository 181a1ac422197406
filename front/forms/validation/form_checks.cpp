// Checking more than one field at a time for the forms statements: the
// whole form, one named field, one row or one cell of a table field, in
// update or query mode; and the check an activation asks for before the
// program hears of a command. The global options' check bits say what is
// being checked while it runs (a derived field answers at once during the
// wider checks). A failing check leaves the cursor on what failed.
#include "fe_forms.h"
#include "forms/field_parts.h"
#include "forms/validation/validation_shared.h"
#include "forms_control.h"

namespace {

// Sets a check bit of the global options for its scope.
class Checking {
public:
    explicit Checking(int32_t bit) : bit_(bit)
    {
        if (ZRFDglcb != nullptr)
            ZRFDglcb->checking |= bit_;
    }
    ~Checking()
    {
        if (ZRFDglcb != nullptr)
            ZRFDglcb->checking &= ~bit_;
    }
    Checking(const Checking &) = delete;
    Checking &operator=(const Checking &) = delete;

private:
    int32_t bit_;
};

// The used rows of a table field not in read mode, as the whole-form
// check takes them; the traversal frame is the table's.
bool check_table(FRAME *frame, TABLEFLD *table)
{
    if (fdv::in_query_mode(table))
        return FDtbltrv(table, FDqrydata, FD_ROWS_USED) != 0;
    ZRFDiaaInvalidAllAggs(frame, table);
    const bool filling = (table->tfhdr.fldflags & FD_TBL_FILL) != 0;
    return FDtbltrv(table, filling ? FDnodata : FDgetdata, FD_ROWS_USED) != 0;
}

// The index of a named field in its list and whether it is updatable;
// false after E_FD2008.
FIELD *named_field(FRAME *frame, const char *name, int32_t *index, int32_t *mode)
{
    int32_t display_only = 0;
    FIELD *entry = FDfndfld(frame, name, &display_only);
    if (entry == nullptr || !fd::position_of(frame, entry, index, mode)) {
        ZRFDerror(E_FD2008_NO_SUCH_FIELD, 1, name != nullptr ? name : "");
        return nullptr;
    }
    return entry;
}

// The switches of a command: the activation options' words for its kind.
struct Options {
    int32_t validate;
    int32_t activate;
};

Options options_for(const FRS_AVCB &options, int32_t command)
{
    switch (command) {
    case FRS_EV_MENU_ITEM:
        return {options.av_switch[FRS_AV_VALIDATE_MENUITEM], options.av_switch[FRS_AV_ACTIVATE_MENUITEM]};
    case FRS_EV_FRS_KEY:
        return {options.av_switch[FRS_AV_VALIDATE_KEYS], options.av_switch[FRS_AV_ACTIVATE_KEYS]};
    default:
        return {options.av_switch[FRS_AV_VALIDATE_MENU], options.av_switch[FRS_AV_ACTIVATE_MENU]};
    }
}

// A command's own setting: 1 on, 2 as the option says, anything else off.
bool applies(char setting, int32_t option) { return setting == 1 || (setting == 2 && option == 1); }

}  // namespace

extern "C" {

int32_t FDavchk(FRAME *frame, FRS_CB *control, int32_t query)
{
    if (frame == nullptr || control == nullptr || control->activation_options == nullptr ||
        control->event == nullptr)
        return 0;
    const int32_t index = frame->frcurfld;
    FIELD *entry = FDfldofmd(frame, index, 1);
    if (entry == nullptr)
        return 0;
    int32_t table = 0, column = 0, row = 0, activation = 0;
    bool check = true;
    if (entry->fltag == FD_TABLE) {
        TABLEFLD *tf = entry->fld_var.fltblfld;
        if ((tf->tfhdr.fldflags & (FD_TBL_READ | FD_TBL_NO_VISIBLE_COLUMN)) != 0)
            return 0;
        const TFCOLUMN *col = fd::column_at(tf, tf->tfcurcol);
        if (col == nullptr || !fdv::column_enterable(tf, col))
            return 0;
        table = 1;
        column = tf->tfcurcol;
        row = tf->tfcurrow;
        activation = col->flhdr.flintrp;
        check = !fdv::in_query_mode(tf);
    } else {
        const FLDHEAD &header = entry->fld_var.flregfld->flhdr;
        if ((header.fld2flags & FD_FLD2_DISPLAY_ONLY) != 0 || (header.fldflags & FD_FLD_INVISIBLE) != 0)
            return 0;
        activation = header.flintrp;
    }
    const FRS_EVCB &event = *control->event;
    const Options options = options_for(*control->activation_options, event.event);
    const bool menu_key = event.event == FRS_EV_MENU_KEY;
    const bool validate = menu_key ? options.validate == 1 : applies(event.validate, options.validate);
    const bool activate = menu_key ? options.activate == 1 : applies(event.activate, options.activate);
    if (validate && check) {
        const int32_t valid = query != 0 ? FDqrydata(frame, index, 1, table, column, row)
                                         : FDgetdata(frame, index, 1, table, column, row);
        if (valid == 0)
            return -1;
    }
    return activate ? activation : 0;
}

int32_t FDchkfrm(FRAME *frame)
{
    fd::TraversalFrame io(frame, 1);
    Checking checking(FRS_GL_CHECK_FORM);
    for (int32_t i = 0; i < frame->frfldno; ++i) {
        FIELD *entry = frame->frfld[i];
        bool valid = true;
        if (entry->fltag == FD_TABLE) {
            TABLEFLD *tf = entry->fld_var.fltblfld;
            if ((tf->tfhdr.fldflags & FD_TBL_READ) != 0)
                continue;
            valid = check_table(frame, tf);
        } else {
            valid = FDgetdata(frame, i, 1, 0, 0, 0) != 0;
        }
        if (!valid) {
            frame->frcurfld = i;
            return 0;
        }
    }
    FDFTsmode(0);
    for (int32_t i = 0; i < frame->frnsno; ++i)
        FDfldtrv(i, FDgetdata, FD_ROWS_USED);
    return 1;
}

int32_t FDchkqry(FRAME *frame)
{
    fd::TraversalFrame io(frame, 1);
    for (int32_t i = 0; i < frame->frfldno; ++i)
        if (FDfldtrv(i, FDqrydata, FD_ROWS_USED) == 0) {
            frame->frcurfld = i;
            return 0;
        }
    return 1;
}

int32_t FDckffld(FRAME *frame, const char *name)
{
    int32_t index = 0, mode = 0;
    FIELD *entry = named_field(frame, name, &index, &mode);
    if (entry == nullptr)
        return 0;
    fd::TraversalFrame io(frame, mode);
    if (entry->fltag == FD_TABLE) {
        TABLEFLD *tf = entry->fld_var.fltblfld;
        if ((tf->tfhdr.fldflags & FD_TBL_READ) != 0)
            return 1;
        Checking checking(FRS_GL_CHECK_TABLE);
        return check_table(frame, tf) ? 1 : 0;
    }
    Checking checking(FRS_GL_CHECK_FIELD);
    if (FDgetdata(frame, index, mode, 0, 0, 0) != 0)
        return 1;
    if (mode == 1)
        frame->frcurfld = index;
    return 0;
}

int32_t FDckqfld(FRAME *frame, const char *name)
{
    int32_t index = 0, mode = 0;
    FIELD *entry = named_field(frame, name, &index, &mode);
    if (entry == nullptr)
        return 0;
    if (entry->fltag == FD_TABLE) {
        if (!fdv::in_query_mode(entry->fld_var.fltblfld))
            return FDckffld(frame, name);
        fd::TraversalFrame io(frame, mode);
        return FDtbltrv(entry->fld_var.fltblfld, FDqrydata, FD_ROWS_USED);
    }
    if (FDqrydata(frame, index, mode, 0, 0, 0) != 0)
        return 1;
    if (mode == 1)
        frame->frcurfld = index;
    return 0;
}

int32_t FDckrow(TABLEFLD *table, int32_t row)
{
    if (FDtblOK(table, &row) == 0)
        return 0;
    FRAME *frame = nullptr;
    int32_t index = 0;
    fd::frame_of_table(table, &frame, &index);
    fd::TraversalFrame io(frame, 1);
    const int32_t kept = table->tfcurrow;
    table->tfcurrow = row;
    bool valid = false;
    if (fdv::in_query_mode(table)) {
        valid = FDrowtrv(table, row, FDqrydata) != 0;
    } else {
        Checking checking(FRS_GL_CHECK_ROW);
        ZRFDiaaInvalidAllAggs(frame, table);
        valid = FDrowtrv(table, row, FDgetdata) != 0;
    }
    if (!valid)
        return 0;
    table->tfcurrow = kept;
    return 1;
}

int32_t FDckcol(TABLEFLD *table, int32_t row, const char *column)
{
    if (FDtblOK(table, &row) == 0)
        return 0;
    FRAME *frame = nullptr;
    int32_t index = 0;
    fd::frame_of_table(table, &frame, &index);
    TFCOLUMN *col = fdv::column_named(table, column);
    if (col == nullptr) {
        ZRFDerror(E_FD2041_NO_COLUMN, 2, table->tfhdr.fldname, column != nullptr ? column : "");
        return 0;
    }
    const int32_t colno = col->flhdr.flseq;
    const int32_t kept_row = table->tfcurrow, kept_column = table->tfcurcol;
    table->tfcurrow = row;
    table->tfcurcol = colno;
    bool valid = false;
    if (fdv::in_query_mode(table)) {
        valid = FDqrydata(frame, index, 1, 1, colno, row) != 0;
    } else {
        Checking checking(FRS_GL_CHECK_COLUMN);
        fdv::set_derivation_row(frame, row);
        if (col->flhdr.fldrv != nullptr && (table->tfhdr.fld2flags & FD_FLD2_FEEDS_AGGREGATE) != 0) {
            ZRFViaInvalidateAgg(&col->flhdr, 2);
            frame->frmflags |= FD_FRM_AGGREGATES;
        }
        valid = FDgetdata(frame, index, 1, 1, colno, row) != 0;
    }
    if (!valid)
        return 0;
    table->tfcurrow = kept_row;
    table->tfcurcol = kept_column;
    return 1;
}

}  // extern "C"
