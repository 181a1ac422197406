// The attributes of a simple field, a table field named as a field, and a
// column: its name, number, size, type, format, check, mode, display
// attributes and colour, position, visibility and input masking; and the
// redraw of a field's or column's display attributes.
#include <cstring>
#include <string>

#include "base/run_time_calls.h"
#include "fe_formats.h"
#include "fe_formsterm.h"
#include "fe_session.h"
#include "forms_tables.h"
#include "runtime/inquire_set/inquire_set.h"
#include "runtime/runtime_state.h"

namespace {

using frs::inquire::is_switch;
using frs::inquire::put_text;

// Both RTinqfld and RTsetfld index this table with code - RT_H_REVERSE, so the four bits must
// stand in the order of the codes from RT_H_REVERSE to RT_H_INTENSITY.
constexpr int32_t kVideoBits[] = {FD_FLD_REVERSE, FD_FLD_BLINK, FD_FLD_UNDERLINE, FD_FLD_INTENSITY};
constexpr int32_t kOldestAttributeVersion = 7;    // displayonly and invisible came with it
constexpr int32_t kMaskableFormatKind = 10;

// What a field handler works on: the entry's kind, its header and type
// part (none for a table field).
struct Target {
    // For a column this is a wrapper on the stack of RTinqcol or RTsetcol, so a Target must not
    // outlive the handler call that made it.
    FIELD *entry;
    FLDHEAD *header;
    FLDTYPEINFO *type;
    bool is_table() const { return entry->fltag == FD_TABLE; }
    bool is_column() const { return entry->fltag == FD_COLUMN; }
};

bool too_old(const char *word);

// This is a range test, so a code numbered between RT_H_NORMAL and RT_H_COLOUR counts as a display
// attribute and is refused for table fields.
bool is_display_attribute(int32_t code) { return code >= RT_H_NORMAL && code <= RT_H_COLOUR; }

// The attributes a table field named as a field refuses, reported: the
// display attributes, display-only and (on set) the format.
bool refused_by_table(const Target &t, int32_t code, bool set)
{
    if (!t.is_table())
        return false;
    // too_old reports as a side effect, so the order of the two RT_H_DISPLAYONLY branches matters:
    // on a form of version 6 the first test sends E_FR_OLD_FORM and fails, and the next branch
    // refuses without a second message.
    if (is_display_attribute(code))
        frs::report(E_FR_TABLE_ATTRIBUTE);
    else if (code == RT_H_DISPLAYONLY && !too_old("displayonly"))
        frs::report(E_FR_TABLE_DISPLAYONLY);
    else if (code == RT_H_DISPLAYONLY)
        return true;   // reported as too old
    else if (code == RT_H_FORMAT && set)
        frs::report(E_FR_TABLE_FORMAT);
    else
        return false;
    return true;
}

Target target_of(void *target)
{
    auto *entry = static_cast<FIELD *>(target);
    switch (entry->fltag) {
    case FD_REGULAR:
        return {entry, &entry->fld_var.flregfld->flhdr, &entry->fld_var.flregfld->fltype};
    case FD_COLUMN:
        return {entry, &entry->fld_var.flcolfld->flhdr, &entry->fld_var.flcolfld->fltype};
    // Whatever is neither a simple field nor a column is read as a table field. Its type is null,
    // so the handlers must test for a table before they touch t.type.
    default:
        return {entry, &entry->fld_var.fltblfld->tfhdr, nullptr};
    }
}

// The index of a display-only entry among the frame's display-only
// fields, -1 when it is an updatable one.
int32_t display_only_index(const FRAME *frame, const FIELD *entry)
{
    if (frame == nullptr)
        return -1;
    // Entries are matched by address, and the index found is also the number RTfldda hands to
    // FTsetda.
    for (int32_t index = 0; index < frame->frnsno; ++index)
        if (frame->frnsfld[index] == entry)
            return index;
    return -1;
}

// A simple field without a sequence number: one of the display-only list.
bool is_unsequenced(const Target &t)
{
    // A negative flseq is enough by itself; otherwise the list searched is that of ZRsifrm, so the
    // answer depends on the selected form. Columns and table fields give false whatever their
    // flseq.
    return t.entry->fltag == FD_REGULAR && (t.header->flseq < 0 || display_only_index(ZRsifrm, t.entry) >= 0);
}

bool has(int32_t flags, int32_t bits) { return (flags & bits) != 0; }

bool is_display_only(const Target &t)
{
    // Several sources count, so clearing one bit need not make the entry updatable: the bit in
    // fld2flags, for a column also its bit in fldflags, and for a simple field its lack of a
    // sequence number.
    return has(t.header->fld2flags, FD_FLD2_DISPLAY_ONLY) ||
           (t.is_column() && has(t.header->fldflags, FD_COL_DISPLAY_ONLY)) || is_unsequenced(t);
}

TBSTRUCT *run_time_table(const FLDHEAD *header)
{
    // The header's name is trimmed and lower-cased before the search. The callers must be ready
    // for a null result.
    return ZRtfind(ZRsirfrm, frs::inquire::name(header->fldname).c_str());
}

DB_DATA_VALUE value_of(const FLDTYPEINFO *type)
{
    // The data pointer is null: only type, length and precision are filled in, which serves for
    // questions about a type but not about contents.
    return DB_DATA_VALUE{nullptr, type->fllength, static_cast<DB_DT_ID>(type->fldatatype),
                         static_cast<int16_t>(type->flprec)};
}

bool is_decimal(const FLDTYPEINFO *type) { return type->fldatatype == DB_DEC_TYPE || type->fldatatype == -DB_DEC_TYPE; }

// The user length of the value; false when the length does not check.
bool user_length(const FLDTYPEINFO *type, int32_t *length)
{
    DB_DATA_VALUE value = value_of(type);
    DB_DATA_VALUE user{};
    // When adc_lenchk leaves a user length of 0, the stored length is used, less one for a
    // negative type code: a stored length of 11 then gives 10.
    if (adc_lenchk(FEadfcb(), 0, &value, &user) != E_DB_OK)
        return false;
    *length = user.db_length != 0 ? user.db_length : type->fllength - (type->fldatatype < 0 ? 1 : 0);
    return true;
}

// The host type of the value: 1 integer, 2 float, 3 character, 0 when it
// has none; false for another host type.
bool host_kind(const FLDTYPEINFO *type, int32_t *kind)
{
    DB_DATA_VALUE value = value_of(type);
    ZR_HOST_VALUE host{};
    // Without the run-time system, or when the type has no host counterpart, the answer is kind 0
    // and still counts as an answer; only an unlisted host type makes RTinqfld return 0.
    if (!fe::run_time_loaded() || adh_dbtoev(FEadfcb(), &value, &host) != E_DB_OK) {
        *kind = 0;
        return true;
    }
    switch (host.hv_type) {
    case ZR_HT_INTEGER:
        *kind = 1;
        return true;
    case ZR_HT_FLOAT:
        *kind = 2;
        return true;
    case ZR_HT_CSTRING:
        *kind = 3;
        return true;
    default:
        return false;
    }
}

// The form's frame is older than the display-only and invisible
// attributes: reported.
bool too_old(const char *word)
{
    // Version 6 is refused and version 7 passes. Without a selected frame there is no version to
    // test, and the attribute is let through.
    if (ZRsifrm != nullptr && ZRsifrm->frversion < kOldestAttributeVersion) {
        frs::report(E_FR_OLD_FORM, word);
        return true;
    }
    return false;
}

// Nothing is redrawn here: the bits are only left on the selected frame, and without a frame the
// call does nothing.
void mark(int32_t bits)
{
    if (ZRsifrm != nullptr)
        ZRsifrm->frmflags |= bits;
}

void set_bits(int32_t &flags, int32_t bits, bool on)
{
    if (on)
        flags |= bits;
    else
        flags &= ~bits;
}

// The table field a column or table-field entry belongs to.
TABLEFLD *table_of(const Target &t) { return t.is_table() ? t.entry->fld_var.fltblfld : ZRsitbl; }

// Input masking takes effect only for a one-line value under a template.
bool maskable(const Target &t)
{
    const FLDHEAD &h = *t.header;
    if (t.type == nullptr || has(h.fld2flags, FD_FLD2_SCROLLING) || has(h.fldflags, FD_FLD_NO_ECHO) ||
        has(h.fldflags, FD_FLD_RIGHT_TO_LEFT))
        return false;
    const FMT *format = t.type->flfmt;
    // A template shows by its fmt_attrs; a format of kind kMaskableFormatKind passes without them.
    if (format == nullptr || (format->fmt_attrs == nullptr && format->fmt_type != kMaskableFormatKind))
        return false;
    const int32_t width = t.type->fldataln;
    // The division rounds up to the number of lines the value needs: with a width of 20, length 20
    // gives 39 / 20 = 1 and passes, while length 21 gives 40 / 20 = 2 and fails. Testing the width
    // first avoids a division by zero.
    return width > 0 && (t.type->fllength + width - 1) / width == 1;
}

// A shown table field's mode from the mode word's first letter.
int32_t set_table_mode(const FLDHEAD &header, const char *word)
{
    TBSTRUCT *table = run_time_table(&header);
    // A table that is not found under the selected form, or a form that is not real, gives 0
    // without a message from here.
    if (table == nullptr || !frs::is_real(ZRsirfrm))
        return 0;
    if (table->tb_dataset == nullptr) {
        frs::report(E_FR_NO_DATA_SET, table->tb_name);
        return 0;
    }
    int32_t mode = 0;
    // Only the first letter counts, and only in lower case: "query" and "q" both give
    // TB_MODE_QUERY, while "Query" ends in E_FR_BAD_TABLE_MODE. ZRfssetio lower-cases its text
    // before it calls a handler.
    switch (word[0]) {
    case 'q':
        mode = TB_MODE_QUERY;
        break;
    case 'r':
        mode = TB_MODE_READ;
        break;
    case 'f':
        mode = TB_MODE_FILL;
        break;
    case 'u':
        mode = TB_MODE_UPDATE;
        break;
    default:
        frs::report(E_FR_BAD_TABLE_MODE, table->tb_name, word);
        return 0;
    }
    ZRfsetio(ZRsirfrm->rf_name);
    return ZRTBdsmDynSetMode(table, mode, ZRsirfrm->rf_frame);
}

int32_t inquire_position(const Target &t, int32_t code, int32_t *integer)
{
    int32_t row = 0, column = 0, lines = 0, width = 0;
    ZRFRfsz(t.entry, &row, &column, &lines, &width);
    const FRS_EVCB *event = frs::event();
    const int32_t view_row = event != nullptr ? event->view_row : 0;
    const int32_t view_column = event != nullptr ? event->view_column : 0;
    const int32_t form_row = ZRsifrm != nullptr ? ZRsifrm->frposy : 0;
    const int32_t form_column = ZRsifrm != nullptr ? ZRsifrm->frposx : 0;
    switch (code) {
    // The offsets of view, form and field add up, and the last 1 turns counting from 0 into
    // counting from 1: view_row 2, frposy 4 and row 0 give 7. Without an event block or a selected
    // frame that part is 0.
    case RT_H_STARTROW:
        *integer = view_row + form_row + row + 1;
        return 1;
    case RT_H_STARTCOLUMN:
        *integer = view_column + form_column + column + 1;
        return 1;
    case RT_H_ROWS:
        *integer = lines;
        return 1;
    default:
        *integer = width;
        return 1;
    }
}

}  // namespace

extern "C" {

// The code decides whether value is an int32_t or a text buffer, and the caller must pass the
// matching one. The result 1 says that the answer was stored, 0 that there is none. Columns come
// here too, wrapped by RTinqcol.
int32_t RTinqfld(void *target_entry, void *, int32_t code, void *value)
{
    auto *integer = static_cast<int32_t *>(value);
    // This comes before the null test because a missing entry is a proper answer here: value gets
    // 0 and the call still returns 1.
    if (code == RT_H_EXISTS) {
        *integer = target_entry != nullptr ? 1 : 0;
        return 1;
    }
    if (target_entry == nullptr)
        return 0;
    const Target t = target_of(target_entry);
    const FLDHEAD &h = *t.header;
    const bool table = t.is_table();
    if (refused_by_table(t, code, false))
        return 0;
    switch (code) {
    case RT_H_NAME:
        put_text(value, h.fldname);
        return 1;
    // Sequence numbers count from 0 but are given out from 1, so flseq 0 is answered as 1; -1
    // stands for a field without a sequence number.
    case RT_H_NUMBER:
        *integer = is_unsequenced(t) ? -1 : h.flseq + 1;
        return 1;
    case RT_H_LENGTH:
        if (table) {
            *integer = 0;
            return 1;
        }
        return user_length(t.type, integer) ? 1 : 0;
    case RT_H_TYPE:
        if (table) {
            *integer = 0;
            return 1;
        }
        return host_kind(t.type, integer) ? 1 : 0;
    case RT_H_FORMAT:
        if (table)
            return 0;
        put_text(value, t.type->flfmtstr);
        return 1;
    case RT_H_VALID:
        if (table)
            return 0;
        // flvalstr holds either a check or, with FD_FLD2_DERIVED, a derivation. The text therefore
        // goes out under RT_H_VALID or RT_H_DERIVATION, and the other one answers with an empty
        // text.
        put_text(value, has(h.fld2flags, FD_FLD2_DERIVED) ? "" : t.type->flvalstr);
        return 1;
    case RT_H_TABLE:
        *integer = table ? 1 : 0;
        return 1;
    case RT_H_MODE:
        if (table) {
            // A table field's mode is kept in its run-time table and not in the header; when none
            // is found the answer is an empty text.
            const TBSTRUCT *tbs = run_time_table(&h);
            put_text(value, tbs != nullptr ? frs::inquire::table_mode_word(tbs->tb_mode) : "");
        } else if (has(h.fldflags, FD_FLD_QUERY_ONLY))
            put_text(value, "QUERY");
        else
            put_text(value, is_display_only(t) ? "READ" : "FILL");
        return 1;
    // Only a simple field is asked for its change bit; a column or table field answers 0.
    case RT_H_CHANGE:
        *integer = t.entry->fltag == FD_REGULAR ? ZRFDgcb(t.entry) : 0;
        return 1;
    // Normal has no bit of its own: it is true when none of the FD_FLD_VIDEO bits is set.
    case RT_H_NORMAL:
    case RT_H_REVERSE:
    case RT_H_BLINK:
    case RT_H_UNDERLINE:
    case RT_H_INTENSITY:
        *integer = code == RT_H_NORMAL ? !has(h.fldflags, FD_FLD_VIDEO)
                                       : has(h.fldflags, kVideoBits[code - RT_H_REVERSE]);
        return 1;
    case RT_H_COLOUR:
        *integer = RTfindcolor(h.fldflags);
        return 1;
    case RT_H_DATATYPE:
        *integer = table ? 0 : t.type->fldatatype;
        return 1;
    case RT_H_STARTROW:
    case RT_H_STARTCOLUMN:
    case RT_H_ROWS:
    case RT_H_COLUMNS:
        return inquire_position(t, code, integer);
    case RT_H_DISPLAYONLY:
        // A derived entry answers 0 here even when is_display_only holds for it, while RT_H_MODE
        // does not make that exception and can still say READ.
        if (too_old("displayonly"))
            return 0;
        *integer = is_display_only(t) && !has(h.fld2flags, FD_FLD2_DERIVED) ? 1 : 0;
        return 1;
    case RT_H_INVISIBLE:
        if (too_old("invisible"))
            return 0;
        *integer = has(h.fldflags, FD_FLD_INVISIBLE) ? 1 : 0;
        return 1;
    case RT_H_DERIVED:
        *integer = has(h.fld2flags, FD_FLD2_DERIVED) ? 1 : 0;
        return 1;
    case RT_H_DERIVATION:
        put_text(value, !table && has(h.fld2flags, FD_FLD2_DERIVED) ? t.type->flvalstr : "");
        return 1;
    case RT_H_DEC_PRECISION:
    case RT_H_DEC_SCALE:
    case RT_H_DEC_FORMAT:
        // flprec packs both numbers as precision * 256 + scale: precision 10 with scale 2 is 2562,
        // and 2562 / 256 = 10, 2562 % 256 = 2. Anything but a decimal gives -1.
        if (table || !is_decimal(t.type))
            *integer = -1;
        else
            *integer = code == RT_H_DEC_PRECISION ? t.type->flprec / 256
                       : code == RT_H_DEC_SCALE   ? t.type->flprec % 256
                                                  : t.type->flprec;
        return 1;
    // This tells what was asked for, not what is in effect: the request bit can be on while
    // maskable kept FD_FLD2_EDIT_MASK off.
    case RT_H_INPUTMASKING:
        *integer = has(h.fld2flags, FD_FLD2_MASK_REQUESTED) ? 1 : 0;
        return 1;
    default:
        return 0;
    }
}

// The order follows the kind of value. Format and mode take text, so they must be dealt with
// before value is read as an int32_t; colour takes 0 to 7, so it must come before is_switch, which
// lets only 0 and 1 through to the rest.
int32_t RTsetfld(void *target_entry, void *, int32_t code, void *value)
{
    if (target_entry == nullptr)
        return 0;
    const Target t = target_of(target_entry);
    FLDHEAD &h = *t.header;
    const bool table = t.is_table();
    if (refused_by_table(t, code, true))
        return 0;
    if (code == RT_H_FORMAT) {
        // A column's format is set up together with its table field, taken from ZRsitbl, so the
        // selection must have set that first.
        return ZRFDfssFmtStructSetup(ZRsifrm, t.is_column() ? ZRsitbl : nullptr, static_cast<const char *>(value),
                                     t.entry);
    }
    if (code == RT_H_MODE) {
        const char letter = static_cast<const char *>(value)[0];
        if (table)
            return set_table_mode(h, static_cast<const char *>(value));
        if (t.is_column()) {
            // Query and display-only exclude each other in a column: 'q' drops both display-only
            // bits before it sets its own, and 'r' or 'd' drops the query bit.
            if (letter == 'q') {
                h.fldflags &= ~FD_COL_DISPLAY_ONLY;
                h.fld2flags &= ~FD_FLD2_DISPLAY_ONLY;
                h.fldflags |= FD_FLD_QUERY_ONLY;
            } else if (letter == 'r' || letter == 'd') {
                h.fldflags &= ~FD_FLD_QUERY_ONLY;
                h.fld2flags |= FD_FLD2_DISPLAY_ONLY;
            } else if (letter == 'f') {
                h.fldflags &= ~FD_FLD_QUERY_ONLY;
            }
        } else if (letter == 'q') {
            h.fldflags |= FD_FLD_QUERY_ONLY;
            h.fld2flags &= ~FD_FLD2_DISPLAY_ONLY;
        } else if (letter == 'f') {
            h.fldflags &= ~FD_FLD_QUERY_ONLY;
        }
        return 1;
    }
    const int32_t integer = *static_cast<const int32_t *>(value);
    if (code == RT_H_COLOUR) {
        if (integer < 0 || integer > 7) {
            frs::inquire::report_integer(E_FR_BAD_COLOUR, integer);
            return 0;
        }
        // The old colour bits must go first, or two colours would be mixed by the OR.
        // RTselcolor(0) adds nothing, so colour 0 just clears.
        h.fldflags = (h.fldflags & ~FD_FLD_COLOURS) | RTselcolor(integer);
        mark(FD_FRM_ATTRS_CHANGED);
        return 1;
    }
    if (!is_switch(integer))
        return 0;
    const bool on = integer == 1;
    switch (code) {
    case RT_H_CHANGE:
        if (t.entry->fltag == FD_REGULAR)
            ZRFDfscb(t.entry, integer);
        return 1;
    case RT_H_NORMAL:
    case RT_H_REVERSE:
    case RT_H_BLINK:
    case RT_H_UNDERLINE:
    case RT_H_INTENSITY:
        if (code == RT_H_NORMAL) {
            // Normal can only be switched on, which clears the video bits; 0 would not say which
            // attribute to show instead.
            if (!on) {
                frs::report(E_FR_BAD_ATTR_VALUE);
                return 0;
            }
            h.fldflags &= ~FD_FLD_VIDEO;
        } else {
            set_bits(h.fldflags, kVideoBits[code - RT_H_REVERSE], on);
        }
        mark(FD_FRM_ATTRS_CHANGED);
        return 1;
    case RT_H_DISPLAYONLY:
        if (too_old("displayonly"))
            return 0;
        if (has(h.fld2flags, FD_FLD2_DERIVED)) {
            frs::report(E_FR_DERIVED_DISPLAYONLY, h.fldname);
            return 0;
        }
        // Turning display-only on ends query-only, but turning it off leaves FD_FLD_QUERY_ONLY as
        // it was.
        if (on)
            h.fldflags &= ~FD_FLD_QUERY_ONLY;
        set_bits(h.fld2flags, FD_FLD2_DISPLAY_ONLY, on);
        return 1;
    case RT_H_INVISIBLE: {
        if (too_old("invisible"))
            return 0;
        set_bits(h.fldflags, FD_FLD_INVISIBLE, on);
        mark(FD_FRM_REBUILD);
        if (t.entry->fltag == FD_REGULAR)
            return 1;
        // For a column the owner is ZRsitbl. Without one, the entry's bit and the rebuild mark are
        // all that changes.
        TABLEFLD *owner = table_of(t);
        if (owner == nullptr)
            return 1;
        // This call comes after the entry's own bit has changed and before the owner's flags are
        // read. If the table field is then invisible or has no visible column, its current column
        // goes back to 0.
        ZRFDtvcTblVisibilityChg(owner);
        if (has(owner->tfhdr.fldflags, FD_TBL_INVISIBLE | FD_TBL_NO_VISIBLE_COLUMN))
            owner->tfcurcol = 0;
        return 1;
    }
    case RT_H_INPUTMASKING:
        // Off clears the request and its effect; on keeps the request even when maskable says no.
        // A repeated on changes nothing, so after a change of format the effect is worked out
        // again only by switching off and then on.
        if (!on) {
            h.fld2flags &= ~(FD_FLD2_EDIT_MASK | FD_FLD2_MASK_REQUESTED);
        } else if (!has(h.fld2flags, FD_FLD2_MASK_REQUESTED)) {
            h.fld2flags |= FD_FLD2_MASK_REQUESTED;
            if (maskable(t))
                h.fld2flags |= FD_FLD2_EDIT_MASK;
        }
        return 1;
    default:
        return 0;
    }
}

int32_t RTinqcol(void *, void *subtarget, int32_t code, void *value)
{
    if (code == RT_H_EXISTS) {
        *static_cast<int32_t *>(value) = subtarget != nullptr ? 1 : 0;
        return 1;
    }
    if (subtarget == nullptr)
        return 0;
    // Position and size are answered for the whole table field holding the column, through
    // ZRsifld, which the selection must have set; without it the result is 0.
    if (code == RT_H_STARTROW || code == RT_H_STARTCOLUMN || code == RT_H_ROWS || code == RT_H_COLUMNS)
        return ZRsifld != nullptr ? RTinqfld(ZRsifld, nullptr, code, value) : 0;
    // The wrapper lets RTinqfld treat the column like any other entry. It lives only for this call
    // and holds just the column's address.
    FIELD column{FD_COLUMN, {}};
    column.fld_var.flcolfld = static_cast<TFCOLUMN *>(subtarget);
    return RTinqfld(&column, subtarget, code, value);
}

int32_t RTsetcol(void *, void *subtarget, int32_t code, void *value)
{
    if (subtarget == nullptr)
        return 0;
    // Flags set through the wrapper land in the real column, because only its address is held
    // here.
    FIELD column{FD_COLUMN, {}};
    column.fld_var.flcolfld = static_cast<TFCOLUMN *>(subtarget);
    return RTsetfld(&column, subtarget, code, value);
}

int32_t RTselcolor(int32_t colour) { return colour >= 1 && colour <= 7 ? FD_FLD_COLOUR(colour) : 0; }

int32_t RTfindcolor(int32_t flags)
{
    // The colour bits are compared as a group, which undoes RTselcolor: the bits of colour 3 give
    // 3 again, and bits that match no colour give 0.
    const int32_t bits = flags & FD_FLD_COLOURS;
    for (int32_t colour = 1; colour <= 7; ++colour)
        if (bits == FD_FLD_COLOUR(colour))
            return colour;
    return 0;
}

void RTfldda(FRAME *frame, FIELD *entry, FLDHEAD *header)
{
    if (frame == nullptr || entry == nullptr || header == nullptr)
        return;
    // The display-only list is tried first and drawn by its index with a third argument of 0;
    // other fields go by flseq with 1. A field with a negative flseq that is not in the list is
    // not drawn.
    const int32_t display_only = display_only_index(frame, entry);
    if (display_only >= 0)
        FTsetda(frame, display_only, 0, 0, 0, 0, header->fldflags);
    else if (header->flseq >= 0)
        FTsetda(frame, header->flseq, 1, 0, 0, 0, header->fldflags);
}

void RTcolda(FRAME *frame, TABLEFLD *table, TFCOLUMN *column)
{
    if (frame == nullptr || table == nullptr || column == nullptr)
        return;
    // The attributes are set cell by cell, one call for each of the tfrows rows, all with the
    // column's own flags.
    for (int32_t row = 0; row < table->tfrows; ++row)
        FTsetda(frame, table->tfhdr.flseq, 1, 1, column->flhdr.flseq, row, column->flhdr.fldflags);
}

}  // extern "C"
