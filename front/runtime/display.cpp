// The display statement and the end of a display: pushing an added form on
// the display stack in a mode with the options of its WITH clause, popping
// it again with the form below restored (its event record, bindings and
// mode), and the form-data loop over a form's fields.
#include <cctype>
#include <cstring>
#include <new>

#include "fe_errors.h"
#include "fe_formsterm.h"
#include "forms/derive/derivation_shared.h"
#include "forms_codes.h"
#include "runtime/runtime_state.h"

namespace {

// A row carries what RTsetmode hands out for one mode: `mode` goes to rf_mode and the frame's
// extension, `frame_mode` to frmode, and `kind` to both FDinitsp and FDrstfrm. The form-data row
// leaves RTsetmode before its last two values are used.
struct ModeRow {
    char letter;
    int32_t mode;
    int32_t frame_mode;   // 0: unchanged
    int32_t kind;         // FDinitsp's value kind, 0 none
};

// The letters e and f are two ways into fill mode. Read mode shares the update value kind but has
// frame mode 4, which ZRavchk tests to skip its field check.
constexpr ModeRow kModes[] = {
    {'e', RT_MODE_FILL, 2, FD_DISPLAY_FILL},     {'f', RT_MODE_FILL, 2, FD_DISPLAY_FILL},
    {'u', RT_MODE_UPDATE, 2, FD_DISPLAY_UPDATE}, {'r', RT_MODE_READ, 4, FD_DISPLAY_UPDATE},
    {'q', RT_MODE_QUERY, 2, FD_DISPLAY_QUERY},   {'n', RT_MODE_FORMDATA, 0, 0},
};

// RTgetmode indexes this by the form's RT_MODE_ value, so the order has to follow those constants.
constexpr const char *kModeNames[] = {"NONE", "UPDATE", "FILL", "READ", "FORMDATA", "QUERY"};

// Only the first letter decides, in either case: "update", "U" and "upper" all give the update
// row. A null word, an empty one or an unlisted letter gives nullptr, which RTsetmode reports as a
// bad mode.
const ModeRow *mode_row(const char *word)
{
    if (word == nullptr)
        return nullptr;
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(word[0])));
    for (const ModeRow &row : kModes)
        if (row.letter == letter)
            return &row;
    return nullptr;
}

// FDrstfrm's kind for a display mode.
int32_t restore_kind(int32_t mode)
{
    // These kinds have to agree with the `kind` column of kModes: RTsetmode restores a form with
    // the row's kind, ZRendfrm with the one from here. Read mode therefore maps to the update kind
    // in both places.
    switch (mode) {
    case RT_MODE_UPDATE: return FD_DISPLAY_UPDATE;
    case RT_MODE_FILL: return FD_DISPLAY_FILL;
    case RT_MODE_READ: return FD_DISPLAY_UPDATE;
    case RT_MODE_QUERY: return FD_DISPLAY_QUERY;
    default: return mode;
    }
}

FRRES2 *extension(FRAME *frame) { return static_cast<FRRES2 *>(frame->frres2); }

// Fails a display: the placeholder becomes the top, for the ZRendfrm the
// program calls next.
int failed_display(RUNFRM *placeholder, int32_t msgid, const char *name)
{
    // The caller has already linked the placeholder to the old top, so making it the top completes
    // a push. ZRendfrm then pops the placeholder and deletes it, and the form below stays
    // displayed.
    ZRstkfrm = ZRfrmio = placeholder;
    // A msgid of 0 pushes the placeholder without a report from here; ZRdispfrm uses it when a
    // name fails its conversion.
    if (msgid != 0)
        frs::report(msgid, name);
    return 0;
}

// Changes the frame itself, so ZRdispfrm must save the flags and position first; ZRFRroldform puts
// them back when the display ends.
void apply_with_clause(FRAME *frame, int64_t style, int64_t border, int64_t row, int64_t column, int64_t width)
{
    if (style == FRS_STYLE_POPUP) {
        frame->frmflags |= FD_FRM_POPUP;
        // A popup gets a border unless the clause says otherwise. The explicit border choices are
        // applied further down, after the style, so that they win over this default.
        if (border == FRS_BORDER_UNSET || border == FRS_BORDER_DEFAULT)
            frame->frmflags |= FD_FRM_BORDER;
    } else if (style == FRS_STYLE_FULLSCREEN) {
        // The narrow and wide flags exclude each other, so setting one clears the other. An
        // unlisted width keeps whatever the form has, and the width counts only with the
        // fullscreen style.
        switch (width) {
        case FRS_SCREENWIDTH_CURRENT: frame->frmflags &= ~(FD_FRM_NARROW | FD_FRM_WIDE); break;
        case FRS_SCREENWIDTH_NARROW: frame->frmflags = (frame->frmflags | FD_FRM_NARROW) & ~FD_FRM_WIDE; break;
        case FRS_SCREENWIDTH_WIDE: frame->frmflags = (frame->frmflags | FD_FRM_WIDE) & ~FD_FRM_NARROW; break;
        default: break;
        }
        frame->frmflags &= ~FD_FRM_POPUP;
    }
    if (border == FRS_BORDER_NONE)
        frame->frmflags &= ~FD_FRM_BORDER;
    else if (border == FRS_BORDER_SINGLE)
        frame->frmflags |= FD_FRM_BORDER;
    // Zero keeps the form's own position and a negative value becomes 0: a column of 5 stores 5,
    // -3 stores 0, and 0 leaves frposx alone. The row works the same way.
    if (column != 0)
        frame->frposx = column < 0 ? 0 : static_cast<int32_t>(column);
    if (row != 0)
        frame->frposy = row < 0 ? 0 : static_cast<int32_t>(row);
}

// Clears the entry and exit activations of every field and column and the
// scroll activations and current row and column of every table field.
void clear_field_activations(RUNFRM *form)
{
    // Walks only the frfld list; the fields in frnsfld are not touched. For a table field the
    // activations sit on its columns, not on the field.
    FRAME *frame = form->rf_frame;
    for (int32_t index = 0; index < frame->frfldno; ++index) {
        FIELD *entry = frame->frfld[index];
        if (entry->fltag == FD_TABLE) {
            TABLEFLD *table = entry->fld_var.fltblfld;
            for (int32_t column = 0; column < table->tfcols; ++column) {
                table->tfflds[column]->flhdr.flentact = 0;
                table->tfflds[column]->flhdr.flintrp = 0;
            }
        } else {
            entry->fld_var.flregfld->flhdr.flentact = 0;
            entry->fld_var.flregfld->flhdr.flintrp = 0;
        }
    }
    // Scroll activations are kept in the runtime's own table records, so they need this second
    // walk over the form's table list.
    for (TBSTRUCT *table = form->rf_tables; table != nullptr; table = table->tb_next) {
        table->tb_scroll_up = table->tb_scroll_down = 0;
        table->tb_descriptor->tfcurrow = table->tb_descriptor->tfcurcol = 0;
    }
}

// Into or out of query mode on a form already shown: the aggregates go
// invalid; entering, the derived fields are erased (a query has no
// formulas) and the aggregate links made again; leaving, the constant
// derivations are shown again.
void switch_query_mode(FRAME *frame, bool entering)
{
    for (int32_t index = 0; index < frame->frfldno; ++index)
        if (frame->frfld[index]->fltag == FD_TABLE)
            ZRFDiaaInvalidAllAggs(frame, frame->frfld[index]->fld_var.fltblfld);
    // `mode` tells FDersfld which list the index belongs to: 1 for frfld, 0 for frnsfld. The same
    // index means a different field in each.
    const struct {
        FIELD **fields;
        int32_t count;
        int32_t mode;
    } lists[] = {{frame->frfld, frame->frfldno, 1}, {frame->frnsfld, frame->frnsno, 0}};
    for (const auto &list : lists)
        for (int32_t index = 0; index < list.count; ++index) {
            FIELD *entry = list.fields[index];
            // fld_var holds a regular field only when the tag is not FD_TABLE, so table fields
            // must be skipped before flregfld is read.
            if (entry->fltag == FD_TABLE)
                continue;
            const FLDHEAD *header = &entry->fld_var.flregfld->flhdr;
            if (entering && (header->fld2flags & FD_FLD2_DERIVED) != 0)
                FDersfld(frame, index, list.mode, 0, 0, 0);
            else if (!entering && fv::constant_derivation(header))
                fv::derive_constant(frame, entry);
        }
    if (entering)
        ZRFDpadProcessAggDeps(frame);
}

}  // namespace

extern "C" {

// Returns 1 when the form is up and ready for ZRrunform, otherwise 0. Once the placeholder exists,
// a failure still leaves one entry pushed, so the program's ZRendfrm always has its own entry to
// pop. With the forms system off nothing is pushed, and ZRendfrm refuses as well.
int ZRdispfrm(const char *form, const char *mode)
{
    if (!frs::forms_on()) {
        frs::report(E_FR_NOT_STARTED);
        return 0;
    }
    // The options are copied and then reset before the names and the form are checked, so a
    // display that fails there does not pass its WITH clause on to the next one.
    const int64_t style = frs::with_integer(FRS_WITH_STYLE), border = frs::with_integer(FRS_WITH_BORDER),
                  row = frs::with_integer(FRS_WITH_STARTROW), column = frs::with_integer(FRS_WITH_STARTCOLUMN),
                  width = frs::with_integer(FRS_WITH_SCREENWIDTH);
    frs::with_reset();

    auto *placeholder = new (std::nothrow) RUNFRM{};
    if (placeholder == nullptr)
        ZRUGbmaBadMemoryAllocation("ZRdispfrm");
    // Linked but not yet on the stack: ZRstkfrm changes only in failed_display or at the real push
    // below.
    placeholder->rf_below = ZRstkfrm;

    char name[FRS_NAME_SIZE + 1], word[FRS_NAME_SIZE + 1];
    if (!frs::form_name(form, name) || !frs::form_name(mode, word))
        return failed_display(placeholder, 0, nullptr);
    RUNFRM *shown = RTfindfrm(name);
    if (shown == nullptr)
        return failed_display(placeholder, E_FR_NO_SUCH_FORM, name);
    // A RUNFRM has one rf_below link and one set of saved flags. Pushing a form that is already on
    // the stack would overwrite both and break the chain of forms under it.
    if (ZRFRrarunfrmactive(shown) != 0)
        return failed_display(placeholder, E_FR_FORM_SHOWN, name);

    // Finds the nearest real form, stepping over placeholders of failed displays. It has to run
    // before the push, and its result is used at the end to hand on the redisplay flag.
    RUNFRM *below = ZRstkfrm;
    while (below != nullptr && !frs::is_real(below))
        below = below->rf_below;
    // Keeps the current event record with the form about to be covered; ZRendfrm restores it from
    // there when that form is on top again.
    if (frs::is_real(ZRstkfrm))
        *ZRstkfrm->rf_event = *frs::event();
    FRAME *frame = shown->rf_frame;
    // Saved before apply_with_clause changes them, so ZRFRroldform returns the form to its state
    // before this display.
    shown->rf_saved_flags = frame->frmflags;
    shown->rf_saved_posx = frame->frposx;
    shown->rf_saved_posy = frame->frposy;
    apply_with_clause(frame, style, border, row, column, width);

    shown->rf_below = ZRstkfrm;
    ZRstkfrm = ZRfrmio = shown;
    // The form-data loop only steps through fields, so with "names" the form is not synchronised
    // with the screen.
    if (std::strcmp(word, "names") != 0) {
        // A result of 1 is reported but the display goes on; 2 moves the form to the origin and is
        // not reported.
        const int32_t built = FTsyncdisp(frame, 1);
        if (built == 1)
            frs::report(E_FR_NO_WINDOW, name);
        else if (built == 2)
            frame->frposx = frame->frposy = 0;
    }
    FDFTsetiofrm(frame);
    // The form must already be the top here, because RTsetmode calls FDrstfrm only for ZRstkfrm.
    // On a bad mode the form itself stays pushed in place of the placeholder, with its flags and
    // position restored, and waits for ZRendfrm.
    if (RTsetmode(1, shown, word) == 0) {
        delete placeholder;
        ZRFRroldform(shown);
        return 0;
    }
    FDschgbit(frame, 0, 0);
    FDschgbit(frame, 1, 1);
    clear_field_activations(shown);
    frame->frcurfld = 0;
    shown->rf_field_cursor = 0;
    frs::global_options()->function_key_0 = 0;
    frame->frintrp = 0;
    // FTaddcomm takes no form, so the activations of the form below have to be cleared along with
    // this form's own. ZRendfrm adds them again from that form's rf_commands.
    for (int32_t position = 0; position < FRS_COMMAND_COUNT; ++position) {
        shown->rf_commands[position] = FRS_COMMAND_ACT{0, -1};
        FTaddcomm(ZRvalcomms[position], -1);
    }
    for (int32_t key = 0; key < FRS_FRSKEY_COUNT; ++key)
        shown->rf_frskeys[key] = FRSKEY_ACT{nullptr, -1, 0, 0};
    FTclrfrsk();
    delete placeholder;
    shown->rf_menu_items = 0;
    shown->rf_fsinfo[0] = 0;
    ZRsetferr(0);
    form_mu = 1;
    // An assignment rather than an OR: it also drops a deferred result or pending menu left from
    // an earlier display of this form. ZRrunform clears the flag on its first pass, and ZRendfrm
    // reads it to learn whether a pass ever ran.
    shown->rf_flags = RT_NO_PASS_YET;
    shown->rf_timeout_code = shown->rf_dbevent_code = 0;
    shown->rf_deferred_code = shown->rf_deferred_result = 0;
    // A repaint still owed to the form below moves to the new top, where the next ZRrunform picks
    // it up. With no real form below, the new form starts out owing one.
    if (below == nullptr || (below->rf_frame->frmflags & FD_FRM_REDISPLAY) != 0) {
        frame->frmflags |= FD_FRM_REDISPLAY;
        if (below != nullptr)
            below->rf_frame->frmflags &= ~FD_FRM_REDISPLAY;
    }
    extension(frame)->last_field = -1;
    return 1;
}

// Used by ZRdispfrm with `initialise` set, and on a form already shown without it, which keeps the
// field values. Returns 0 for a form that is not real or an unknown mode word, leaving the old
// mode in place.
int32_t RTsetmode(int32_t initialise, RUNFRM *form, const char *mode)
{
    if (!frs::is_real(form))
        return 0;
    const ModeRow *row = mode_row(mode);
    if (row == nullptr) {
        frs::report(E_FR_BAD_MODE, mode != nullptr ? mode : "", form->rf_name);
        return 0;
    }
    FRAME *frame = form->rf_frame;
    FRRES2 *frres2 = extension(frame);
    form->rf_mode = row->mode;
    // Form data changes neither the frame's mode nor its values, so it stops once the mode is
    // recorded in both places.
    if (row->mode == RT_MODE_FORMDATA) {
        frres2->mode = RT_MODE_FORMDATA;
        return 1;
    }
    frame->frmode = row->frame_mode;
    // Without initialising, work is needed only when exactly one of the old and new modes is
    // query. Fill to update does nothing here; update to query enters query mode, and query to
    // read leaves it.
    if (initialise != 0)
        FDinitsp(frame, 0, row->kind);
    else if ((frres2->mode == RT_MODE_QUERY) != (row->mode == RT_MODE_QUERY))
        switch_query_mode(frame, row->mode == RT_MODE_QUERY);
    // Stored only now because the comparison above needs the old value.
    frres2->mode = row->mode;
    // A covered form is not restored now; ZRendfrm does it from rf_mode when the form comes back
    // to the top.
    if (form == ZRstkfrm)
        FDrstfrm(frame, row->kind);
    return 1;
}

// The buffer needs room for at least 9 bytes, the longest name being "FORMDATA" with its
// terminator. A null form or a mode outside the range gives "NONE".
int32_t RTgetmode(RUNFRM *form, char *buffer)
{
    const int32_t mode = form != nullptr ? form->rf_mode : RT_MODE_NONE;
    std::strcpy(buffer, kModeNames[mode >= RT_MODE_NONE && mode <= RT_MODE_QUERY ? mode : RT_MODE_NONE]);
    return 1;
}

int ZRchkfrm(void)
{
    if (!frs::is_real(ZRstkfrm))
        return 0;
    FRAME *frame = ZRstkfrm->rf_frame;
    return ZRstkfrm->rf_mode == RT_MODE_QUERY ? FDchkqry(frame) : FDchkfrm(frame);
}

void ZRFRuthUnsetTFHighlight(RUNFRM *form)
{
    FRAME *frame = form->rf_frame;
    // frcurfld can be negative, since ZRfnames stores negative positions for the frnsfld fields,
    // so both ends are tested before it is used as an index.
    if (frame->frfldno == 0 || frame->frcurfld < 0 || frame->frcurfld >= frame->frfldno)
        return;
    FIELD *entry = frame->frfld[frame->frcurfld];
    if (entry->fltag != FD_TABLE)
        return;
    TABLEFLD *table = entry->fld_var.fltblfld;
    if ((table->tfhdr.fldflags & FD_TBL_HIGHLIGHT) == 0)
        return;
    // Cell flags are stored row by row: with 3 columns, row 2 and column 1 is entry 2 * 3 + 1 = 7.
    for (int32_t row = 0; row < table->tfrows; ++row)
        for (int32_t column = 0; column < table->tfcols; ++column)
            table->tfflags[row * table->tfcols + column] &= ~FD_CELL_HIGHLIGHT;
}

// Replaces the whole flag word, so flags set while the form was displayed are lost too. Anything
// still needed from them must be read before the call, as ZRendfrm does with the popup flag.
void ZRFRroldform(RUNFRM *form)
{
    FRAME *frame = form->rf_frame;
    frame->frmflags = form->rf_saved_flags;
    frame->frposx = form->rf_saved_posx;
    frame->frposy = form->rf_saved_posy;
}

// Takes one entry off the stack and makes the one below current again. Returns 0 without popping
// when the forms system is off or the stack is empty; a 0 from further down comes after the pop.
int ZRendfrm(void)
{
    if (!frs::forms_on()) {
        frs::report(E_FR_NOT_STARTED);
        return 0;
    }
    RUNFRM *popped = ZRstkfrm;
    if (popped == nullptr)
        return 0;
    const bool real = frs::is_real(popped);
    // Copied now because ZRfromfnames is cleared before the screen work below, which depends on
    // it.
    const bool ran_formdata = ZRfromfnames != 0;
    bool popup = false;
    if (real) {
        ZRfrsvars(popped->rf_fsinfo);
        if (!ran_formdata)
            ZRFRuthUnsetTFHighlight(popped);
        // Read before ZRFRroldform, which takes back a popup flag set by the WITH clause. ZRFRpfwp
        // tells the next ZRrunform that a popup has ended and the screen need not be cleared.
        popup = (popped->rf_frame->frmflags & FD_FRM_POPUP) != 0;
        ZRFRpfwp = popup ? 1 : 0;
        ZRFRroldform(popped);
    }
    RUNFRM *top = popped->rf_below;
    ZRstkfrm = ZRfrmio = top;
    popped->rf_below = nullptr;
    // ZRrunform compares this name on a first pass, so displaying the same form again does not
    // clear the screen.
    if (real)
        std::strcpy(ZRFRpfnPrevFormName, popped->rf_name);
    // Has to be read before the delete below, which frees a placeholder.
    const bool had_pass = (popped->rf_flags & RT_NO_PASS_YET) == 0;
    // The stack owns only placeholders. A real form stays added and can be displayed again.
    if (!real)
        delete popped;
    if (top == nullptr) {
        FDFTsetiofrm(nullptr);
        FTsyncdisp(nullptr, 0);
        ZRFRrmReformatMenu(0);
        ZRfromfnames = 0;
        return 1;
    }
    if (!frs::is_real(top))
        return 1;
    frs::restore_event(*top->rf_event);
    ZRfromfnames = 0;
    FRAME *frame = top->rf_frame;
    FDFTsetiofrm(frame);
    if (top->rf_commands == nullptr)
        return 0;
    for (int32_t position = 0; position < FRS_COMMAND_COUNT; ++position)
        FTaddcomm(ZRvalcomms[position], top->rf_commands[position].ca_code);
    if (!ran_formdata) {
        // ZRprev is the frame last brought to the screen. If it is already this one and the popped
        // form never had a pass, ZRprev is set to null so that the next ZRrunform treats the form
        // as changed and draws it again. A form-data loop skips all this.
        if (ZRprev != frame) {
            FTsyncdisp(frame, 0);
        } else if (!had_pass) {
            ZRprev = nullptr;
            FTsyncdisp(frame, 0);
        }
    }
    if (top->rf_frskeys == nullptr)
        return 0;
    ZRresfrsk();
    frs::global_options()->function_key_0 = frame->frintrp;
    FDrstfrm(frame, restore_kind(top->rf_mode));
    // Set after FDrstfrm for the next ZRrunform, which reads it as a request to repaint what the
    // popup covered.
    if (real && popup)
        frame->frmflags |= FD_FRM_REDISPLAY;
    return 1;
}

// Pops until the named form is on top and leaves that form displayed. If the name is not on the
// stack, everything is popped and the result is 0.
int32_t ZRpopfrm(const char *form)
{
    if (!frs::forms_on() || form == nullptr)
        return 0;
    char name[FRS_NAME_SIZE + 1];
    std::strncpy(name, form, FRS_NAME_SIZE - 1);
    // strncpy writes no terminator when the source fills the count, so one is set by hand.
    name[FRS_NAME_SIZE - 1] = '\0';
    frs::form_name(name, name);
    while (ZRstkfrm != nullptr) {
        if (frs::is_real(ZRstkfrm) && std::strcmp(ZRstkfrm->rf_name, name) == 0)
            return 1;
        if (ZRendfrm() == 0)
            return 0;
    }
    return 0;
}

int ZRredisp(void)
{
    if (!frs::is_real(ZRstkfrm))
        return 0;
    FRAME *frame = ZRstkfrm->rf_frame;
    frame->frmflags |= FD_FRM_REBUILD;
    // Marks the frame as the one on screen, so the next pass does not take it for a change of form
    // and draw it again.
    ZRprev = frame;
    return FDredisp(frame);
}

int32_t ZRrebld(void)
{
    if (frs::is_real(ZRstkfrm)) {
        ZRprev = ZRstkfrm->rf_frame;
        FTsyncdisp(ZRprev, 0);
    }
    return 1;
}

// Each call makes the next field current and returns 1, then 0 when both lists are used up.
// Positions from 0 up index frfld; -1, -2 and so on count through frnsfld.
int ZRfnames(void)
{
    // Set before the stack is tested, so ZRendfrm sees a form-data loop even if there was no form
    // to step through.
    ZRfromfnames = 1;
    if (!frs::is_real(ZRstkfrm))
        return 0;
    RUNFRM *form = ZRstkfrm;
    FRAME *frame = form->rf_frame;
    // A form without frfld fields starts directly at the first frnsfld field.
    if (form->rf_field_cursor == 0 && frame->frfldno == 0)
        form->rf_field_cursor = -1;
    const int32_t cursor = form->rf_field_cursor;
    if (cursor >= 0 ? cursor >= frame->frfldno : -cursor > frame->frnsno)
        return 0;
    frame->frcurfld = cursor;
    // With 2 fields in frfld and 1 in frnsfld, the calls give 0, 1 and -1. The cursor is then -2,
    // and as 2 is greater than 1 the next call returns 0.
    form->rf_field_cursor = cursor >= 0 ? (cursor + 1 < frame->frfldno ? cursor + 1 : -1) : cursor - 1;
    ZRsetferr(0);
    return 1;
}

int32_t ZRstartfrm(void) { return 1; }

}  // extern "C"
