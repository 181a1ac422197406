// Field state and text shared by the display loops: a field's editing
// attributes, its check on leaving, its display text rebuilt from its
// window, a field shown again from its value, text put in front of a
// value, the bell, the saved message line and bracket mirroring for
// right-to-left text. A display text is the value's longtext: a 16-bit
// count and the characters (flbufr), of the display value's length less
// the count.
#include <algorithm>
#include <cstring>
#include <string>

#include <portlayer/er.h>
#include <portlayer/te.h>

#include "adf.h"
#include "fe_datatypes.h"
#include "fe_errors.h"
#include "fe_fieldedit.h"
#include "fe_formats.h"
#include "fe_formsterm.h"
#include "fe_screen.h"
#include "fe_session.h"
#include "fe_terminal.h"
#include "fe_workstation.h"
#include "formsterm/field_editor.h"

namespace {

// The longest message kept; wider lines are cut. The buffer has one byte more for the terminator.
constexpr std::size_t message_line_room = 1000;

// The message line saved by FTbotsav.
struct SavedMessageLine {
    // Taken from the line's first cell and put back over the line, so differing attributes within
    // it are not kept.
    int32_t attribute = 0;
    char text[message_line_room + 1] = {};
} saved_line;

// There is one slot for all values: an empty must be followed by its own restore before another
// value is emptied.
uint16_t saved_length = 0;   // ZRFTefsEmptyFldStr's

// FTfldupd's one-entry cache.
FRAME *updated_form = nullptr;
// Belongs to updated_form; the two are set and dropped together.
TDWINDOW *updated_window = nullptr;

// True when at least one of `bits` is set, not necessarily all.
bool has(int32_t word, int32_t bits) { return (word & bits) != 0; }

uint16_t display_count(const FLDVALUE *value)
{
    // Copied bytewise, since the data pointer need not be aligned for a 16-bit read.
    uint16_t count = 0;
    std::memcpy(&count, value->fldisp->db_data, sizeof count);
    return count;
}

// Changes the count only, not the characters. The count is narrowed to 16 bits, so callers cut new
// lengths to display_capacity first.
void set_display_count(FLDVALUE *value, int32_t count)
{
    const auto stored = static_cast<uint16_t>(count);
    std::memcpy(value->fldisp->db_data, &stored, sizeof stored);
}

// A db_length of 22 leaves room for 20 characters; one below 2 leaves none rather than a negative
// number.
int32_t display_capacity(const FLDVALUE *value) { return std::max(value->fldisp->db_length - 2, 0); }

// The entry of an updatable (list 1) or display-only field.
FIELD *field_entry(FRAME *form, int32_t fieldno, int32_t list)
{
    // A number out of range gives null, which the callers take as nothing to do. Each list value
    // other than 1 selects the display-only fields.
    if (list == 1)
        return fieldno >= 0 && fieldno < form->frfldno ? form->frfld[fieldno] : nullptr;
    return fieldno >= 0 && fieldno < form->frnsno ? form->frnsfld[fieldno] : nullptr;
}

// Before the forms terminal layer starts (its hooks are not set) no form
// is on the screen.
bool layer_started() { return FTgethdr != nullptr && FTgettype != nullptr && FTgetval != nullptr; }

// A table field's current column and row, set for a while.
class TableCell {
public:
    // Points the table at the given cell so that the header, type and value lookups that follow
    // work on it. For a plain field table_ is null and the object does nothing.
    TableCell(FIELD *entry, int32_t column, int32_t row)
        : table_(entry->fltag == FD_TABLE ? entry->fld_var.fltblfld : nullptr)
    {
        if (table_ == nullptr)
            return;
        column_ = table_->tfcurcol;
        row_ = table_->tfcurrow;
        table_->tfcurcol = column;
        table_->tfcurrow = row;
        FTtblhdr(&table_->tfhdr);
    }
    // A copy would restore the position a second time, perhaps after it had moved on.
    TableCell(const TableCell &) = delete;
    TableCell &operator=(const TableCell &) = delete;
    // FTfldupd and FTinsrtstr hold the object in an inner block, so the old cell is back before
    // they call ZRQWufUpdFld.
    ~TableCell()
    {
        if (table_ == nullptr)
            return;
        table_->tfcurcol = column_;
        table_->tfcurrow = row_;
        FTtblhdr(nullptr);
    }

private:
    TABLEFLD *table_;
    int32_t column_ = 0;
    int32_t row_ = 0;
};

const char *title_of(FRAME *form)
{
    // FTfldno may be out of range, and a header may have no title; the result goes to a %s, so it
    // is an empty string rather than null.
    if (FTfldno < 0 || FTfldno >= form->frfldno)
        return "";
    const FLDHEAD *header = FTgethdr(form->frfld[FTfldno]);
    return header != nullptr && header->fltitle != nullptr ? header->fltitle : "";
}

// Shows a field from its start after a failed check.
void show_from_start(FRAME *form, int32_t fieldno, TDWINDOW *window)
{
    FIELD *entry = form->frfld[fieldno];
    const FLDHEAD *header = FTgethdr(entry);
    const int32_t right_to_left = header != nullptr && has(header->fldflags, FD_FLD_RIGHT_TO_LEFT) ? 1 : 0;
    SCROLLFLD *scroll =
        header != nullptr && has(header->fld2flags, FD_FLD2_SCROLLING) ? ZRFTgssGetScrollStruct(entry) : nullptr;
    // A scrolling field needs its buffer taken back to the start as well as the cursor; otherwise
    // the window would go on showing a later part of the text.
    if (scroll != nullptr)
        ZRFTsfrScrollFldReset(window, scroll, right_to_left);
    else
        TDmove(window, 0, right_to_left != 0 ? window->columns - 1 : 0);
    TDrefresh(window);
    ZRQWrfRstFld(form, fieldno, entry->fltag == FD_TABLE ? entry->fld_var.fltblfld : nullptr);
}

}  // namespace

namespace ftedit {

// Returns the column where typing starts, or -1 if the numeric template reports none. `work` and
// `output` are the caller's buffers and are overwritten for a numeric template.
int32_t first_enterable(FIELD *entry, TDWINDOW *window, FMT *format, int32_t kind, char *work, char *output)
{
    // These templates have fixed positions, so the format alone gives the answer.
    if (kind == FMT_STRING_TEMPLATE || kind == FMT_DATE_TEMPLATE)
        return fmt_stposition(format, 0, 1);
    const FLDTYPEINFO *type = FTgettype(entry);
    // For a numeric template the position depends on the digits present, so the window's text is
    // fetched first.
    TDwin_str(window, work, 0);
    int32_t position = -1;
    int32_t invalid = 0;
    // The null character stands for no keystroke: the call is made for the position it reports. A
    // negative datatype is passed on as nullable.
    fmt_ntmodify(format, type != nullptr && type->fldatatype < 0 ? 1 : 0, '\0', work, &position, output, &invalid);
    return position;
}

}  // namespace ftedit

extern "C" {

// Collects what the editing routines need to know about the current field. The pointers lead into
// the form's own structures, and for a table they depend on its current row and column, so the
// result holds only while that cell is current.
void FTfldattr(FRAME *form, int32_t fieldno, TDWINDOW *window, FT_FLDATTR *attributes)
{
    *attributes = {};
    // -1 means no template applies; it stays so unless the field turns out to be masked.
    attributes->format_kind = -1;
    FIELD *entry = form->frfld[FTfldno];
    FLDHEAD *header = FTgethdr(entry);
    FLDTYPEINFO *type = FTgettype(entry);
    FLDVALUE *value = FTgetval(entry);
    const int32_t flags = header->fldflags;
    TABLEFLD *table = entry->fltag == FD_TABLE ? entry->fld_var.fltblfld : nullptr;
    // In this mode no-echo and scrolling are left to the other side: neither is set below.
    const bool qw = ZRQWiqIsQws() != 0;
    attributes->lower_case = has(flags, FD_FLD_LOWER_CASE) ? 1 : 0;
    attributes->upper_case = has(flags, FD_FLD_UPPER_CASE) ? 1 : 0;
    attributes->auto_tab = has(flags, FD_FLD_NO_AUTOTAB) ? 0 : 1;
    attributes->no_echo = has(flags, FD_FLD_NO_ECHO) && !qw ? 1 : 0;
    attributes->right_to_left = has(flags, FD_FLD_RIGHT_TO_LEFT) ? 1 : 0;
    attributes->header = header;
    attributes->value = value;
    attributes->format = type != nullptr ? type->flfmt : nullptr;
    if (table != nullptr) {
        // Flags are stored row by row: with 4 columns, row 2 and column 1 use entry 9, and the
        // row's own flags start at entry 8.
        attributes->flags = &table->tfflags[table->tfcurrow * table->tfcols + table->tfcurcol];
        attributes->row_flags = &table->tfflags[table->tfcurrow * table->tfcols];
        const auto *extension = static_cast<const FRRES2 *>(form->frres2);
        // Missing extension data counts as allowed; only mode 5 turns the aggregates off.
        attributes->aggregates =
            has(header->fld2flags, FD_FLD2_FEEDS_AGGREGATE) && (extension == nullptr || extension->mode != 5) ? 1 : 0;
    } else {
        attributes->flags = &header->fldflags;
    }
    const bool table_query = table != nullptr && has(table->tfhdr.fldflags, FD_TBL_QUERY);
    // The mask is dropped for range forms, display mode 3 and query tables, so these accept text
    // that does not fit the template.
    if (has(header->fld2flags, FD_FLD2_EDIT_MASK) && !has(form->frmflags, FD_FRM_RANGES) && FTcurdisp() != 3 &&
        !table_query && attributes->format != nullptr) {
        attributes->masked = 1;
        attributes->format_kind = attributes->format->fmt_type;
    }
    // Set anew for each field, null outside range forms. The range branches of typing, deleting
    // and moving work through this global and rely on this call having been made.
    rgfptr = has(form->frmflags, FD_FRM_RANGES) ? FTgetrg(form, fieldno) : nullptr;
    if (has(header->fld2flags, FD_FLD2_SCROLLING) && !qw)
        attributes->scroll = ZRFTgssGetScrollStruct(entry);
    // The shared scratch window has to match the field's size.
    if (window != nullptr)
        ZRtempwin = TDtmpwin(ZRtempwin, window->lines, window->columns);
}

// Returns nonzero when the cursor may leave the field and 0 when it must stay. In the failing case
// the message line is put back and the field is shown from its start.
int32_t FTvalidate(FRAME *form, int32_t fieldno, char *, TABLEFLD *table, int32_t display_mode,
                   TDWINDOW *window, int32_t *changed, int32_t *flags)
{
    if (has(form->frmflags, FD_FRM_RANGES)) {
        FTfldchng(form, changed);
        TDrefresh(window);
        FTbotsav();
        if (FTrngcval(form, fieldno, table, window) != 0)
            return 1;
        FTbotrst();
        show_from_start(form, fieldno, window);
        return 0;
    }
    // Query tables, and plain fields outside display modes 1 and 2, are accepted unchecked, and
    // `changed` is left as it was.
    if ((table != nullptr && has(table->tfhdr.fldflags, FD_TBL_QUERY)) ||
        (table == nullptr && display_mode != 1 && display_mode != 2))
        return 1;
    FTfldchng(form, changed);
    TDrefresh(window);
    FTbotsav();
    int32_t dependents = 0;
    const int32_t valid = table != nullptr ? FTvalfld(form, FTfldno, 1, table->tfcurcol, table->tfcurrow, &dependents)
                                           : FTvalfld(form, FTfldno, 0, 0, 0, &dependents);
    // Fields derived from this one may have been recomputed, so the form is redrawn whether or not
    // the check passed.
    const FLDHEAD *header = FTgethdr(form->frfld[fieldno]);
    if (header != nullptr && header->fldrv != nullptr && header->fldrv->deplist != nullptr && FTwin != nullptr)
        TDrefresh(FTwin);
    if (valid != 0) {
        *flags |= FD_VALID;
        return valid;
    }
    FTbotrst();
    show_from_start(form, fieldno, window);
    return 0;
}

// Reports a change once: the flag is cleared, so a second call without further editing does
// nothing.
void FTfldchng(FRAME *form, int32_t *changed)
{
    if (*changed == 0)
        return;
    // Both dump hooks are optional and may be null.
    if (FTdmpmsg != nullptr)
        FTdmpmsg("CHANGED FIELD %s\n", title_of(form));
    if (FTdmpcur != nullptr)
        FTdmpcur();
    *changed = 0;
}

// True only if the cursor is in the window's first cell, which is the rightmost for right-to-left,
// and no scrolled-out text precedes it.
int32_t FTatfldstart(TDWINDOW *window, SCROLLFLD *scroll, int32_t right_to_left)
{
    const int32_t start = right_to_left != 0 ? window->columns - 1 : 0;
    if (window->cursor_row != 0 || window->cursor_column != start)
        return 0;
    return scroll == nullptr || ZRFTsfsScrollFldStart(scroll, right_to_left) != 0 ? 1 : 0;
}

// Rebuilds the display text from what is on the screen and returns its length. The source is the
// scroll buffer if the field has one with content, else the window's cells.
int32_t FTfld_str(FLDHEAD *header, FLDVALUE *value, TDWINDOW *window)
{
    // In these cases the window does not hold the field's real text, so the stored text stands.
    if (window == nullptr || ZRQWiqIsQws() != 0 || has(header->fldflags, FD_FLD_NO_ECHO))
        return display_count(value);
    const int32_t capacity = display_capacity(value);
    std::string text;
    // `right` points at the last character, not past it, hence the + 1 and the test for an empty
    // buffer.
    if (has(header->fld2flags, FD_FLD2_SCROLLING) && value->flscroll != nullptr &&
        value->flscroll->right >= value->flscroll->left) {
        text.assign(value->flscroll->left, value->flscroll->right + 1);
    } else {
        // Lines are joined without a separator, and padding cells are left out so that they do not
        // become characters of the value.
        for (int32_t row = 0; row < window->lines; ++row)
            for (int32_t column = 0; column < window->columns; ++column)
                if ((window->cell_flags[row][column] & TD_CELL_PAD) == 0)
                    text.push_back(window->text[row][column]);
    }
    // Trailing blanks cannot be told from unfilled cells and are dropped; an all-blank field gives
    // length 0.
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    int32_t length = static_cast<int32_t>(text.size());
    int32_t datatype_class = 0;
    ZRAFddcDetermineDatatypeClass(value->fldata->db_datatype, &datatype_class);
    if (datatype_class == 1) {
        DB_DATA_VALUE lengths{};
        // Text longer than the datatype allows is cut after a message. The message line is saved
        // around it because the message overwrites it.
        if (adc_lenchk(FEadfcb(), 0, value->fldata, &lengths) == E_DB_OK && length > lengths.db_length) {
            FTbotsav();
            ZRUGmsg(ERget(E_FT0010_TEXT_TOO_LONG), 1, 1, header->fldname);
            FTbotrst();
            length = lengths.db_length;
        }
    }
    // The window never holds more than the display buffer; a longer scroll
    // buffer is cut there, as a character datatype's length cuts it.
    length = std::min(length, capacity);
    std::memcpy(value->flbufr, text.data(), static_cast<std::size_t>(length));
    set_display_count(value, length);
    return length;
}

// Only the count becomes 0. The characters stay in the buffer, which is what lets
// ZRFTrfsRestoreFldStr bring the text back.
void ZRFTefsEmptyFldStr(FLDVALUE *value)
{
    saved_length = display_count(value);
    set_display_count(value, 0);
}

// Gives the right text only for the value last emptied, and only if its buffer has not been
// written since.
void ZRFTrfsRestoreFldStr(FLDVALUE *value) { set_display_count(value, saved_length); }

// Replaces the display text. Text beyond the capacity is cut without notice, so the returned
// length may be smaller than that of `text`.
int32_t FTtxtmv(const char *text, FLDVALUE *value)
{
    const int32_t length = std::min(static_cast<int32_t>(std::strlen(text)), display_capacity(value));
    std::memcpy(value->flbufr, text, static_cast<std::size_t>(length));
    set_display_count(value, length);
    return length;
}

void ZRFTEmaskSetPos(FIELD *entry, TDWINDOW *window, FMT *format, int32_t kind, char *work, char *output)
{
    // A result of -1, no enterable position, becomes column 0.
    TDmove(window, 0, std::clamp(ftedit::first_enterable(entry, window, format, kind, work, output), 0,
                                 window->columns - 1));
}

int32_t FTaddstr(FRAME *form, int32_t fieldno, TDWINDOW *window, char *text)
{
    const FLDHEAD *header = FTgethdr(form->frfld[fieldno]);
    if (header != nullptr && has(header->fldflags, FD_FLD_RIGHT_TO_LEFT)) {
        // Right-to-left text starts at the right edge of the current row; other text goes in at
        // the cursor as it stands.
        TDmove(window, window->cursor_row, window->columns - 1);
        return TDraddstr(window, text);
    }
    return TDaddstr(window, text);
}

void FTwinstr(FRAME *form, int32_t fieldno, TDWINDOW *window, char *output)
{
    const FLDHEAD *header = FTgethdr(form->frfld[fieldno]);
    if (header != nullptr && has(header->fldflags, FD_FLD_RIGHT_TO_LEFT))
        TDwin_rstr(window, output, 0);
    else
        TDwin_str(window, output, 0);
}

void FTbell(void)
{
    if (ZRQWiqIsQws() != 0)
        ZRQWsbSoundBell();
    TEput('\a');
    // Flushed at once, since the bell would otherwise wait in the output buffer for the next
    // write.
    TEflush();
}

// Keeps one copy: a second save before FTbotrst replaces the first.
void FTbotsav(void)
{
    saved_line = {};
    if (ZRstdmsg == nullptr)
        return;
    saved_line.attribute = ZRstdmsg->attributes[0][0];
    // The row is copied by width, not as a string, so the terminator is added by hand; `length` is
    // at most 1000, the buffer's last index.
    const auto length = std::min<std::size_t>(static_cast<std::size_t>(ZRstdmsg->columns), message_line_room);
    std::memcpy(saved_line.text, ZRstdmsg->text[0], length);
    saved_line.text[length] = '\0';
}

void FTbotrst(void)
{
    if (ZRstdmsg == nullptr)
        return;
    // The line is erased first, since a shorter saved text would leave the end of the present
    // message standing.
    TDerschars(ZRstdmsg);
    TDhilite(ZRstdmsg, 0, std::min(ZRTDAllocSize, ZRstdmsg->columns) - 1, saved_line.attribute);
    TDmvstrwadd(ZRstdmsg, 0, 0, saved_line.text);
    TDrefresh(ZRstdmsg);
}

// Converts the value into display text again and marks its rows as changed; no refresh is made
// here.
int32_t FTfldupd(FRAME *form, int32_t fieldno, int32_t list, int32_t, int32_t column, int32_t row)
{
    FIELD *entry = field_entry(form, fieldno, list);
    if (entry == nullptr || !layer_started())
        return 0;
    {
        TableCell cell(entry, column, row);
        FLDHEAD *header = FTgethdr(entry);
        FLDTYPEINFO *type = FTgettype(entry);
        FLDVALUE *value = FTgetval(entry);
        if (header != nullptr && type != nullptr && value != nullptr) {
            // The old scroll text is cleared before the new display text is made from the value.
            if (value->flscroll != nullptr)
                ZRFTcsfClrScrollFld(value->flscroll, has(header->fldflags, FD_FLD_RIGHT_TO_LEFT) ? 1 : 0);
            FTstr_fld(header, type, value, form);
            // Repeated updates of one form skip the window lookup. A null result is not kept as an
            // answer but looked up again.
            if (form != updated_form || updated_window == nullptr) {
                updated_window = ZRFTwffWindowForForm(form, 0);
                updated_form = form;
            }
            TDWINDOW *window = updated_window;
            int32_t line = (entry->fltag == FD_TABLE ? entry->fld_var.fltblfld->tfhdr.flposy : header->flposy) +
                           value->fldatay;
            // In the parent window the same row lies one line lower.
            if (window != nullptr && window->parent != nullptr) {
                window = window->parent;
                ++line;
            }
            const int32_t per_line = std::max(type->fldataln, 1);
            // Rounded up: width 50 at 20 per line gives (50 + 19) / 20 = 3 lines. per_line is at
            // least 1, so a zero length cannot divide.
            const int32_t lines = type->flwidth != type->fldataln ? (type->flwidth + per_line - 1) / per_line : 1;
            for (int32_t at = line; window != nullptr && at < line + lines; ++at)
                if (at >= 0 && at < window->lines) {
                    // The whole row is marked, from the first column to the last; rows outside the
                    // window are passed over.
                    window->first_changed[at] = 0;
                    window->last_changed[at] = window->columns - 1;
                }
        }
    }
    return ZRQWufUpdFld(form, fieldno, list, column, row);
}

// Drops the cache if it holds `window`, which would otherwise go on being used by FTfldupd.
// Returns the window still cached, or null.
TDWINDOW *ZRFTrfuoResetFldUpdOpt(TDWINDOW *window)
{
    if (window != nullptr && window == updated_window) {
        updated_form = nullptr;
        updated_window = nullptr;
    }
    return updated_window;
}

// Puts `text` in front of the display text, then carries the change over to the scroll buffer and,
// if the form is the one in FTiofrm, to the window.
int32_t FTinsrtstr(FRAME *form, int32_t fieldno, int32_t list, int32_t, int32_t column, int32_t row,
                   const char *text)
{
    FIELD *entry = field_entry(form, fieldno, list);
    if (entry == nullptr || text == nullptr || !layer_started())
        return 0;
    {
        TableCell cell(entry, column, row);
        FLDHEAD *header = FTgethdr(entry);
        FLDVALUE *value = FTgetval(entry);
        if (header != nullptr && value != nullptr) {
            const bool right_to_left = has(header->fldflags, FD_FLD_RIGHT_TO_LEFT);
            const int32_t capacity = display_capacity(value);
            const int32_t length = std::min(static_cast<int32_t>(strnlen(text, FT_INSERT_MAX)), capacity);
            std::string inserted(text, static_cast<std::size_t>(length));
            char *buffer = value->flbufr;
            if (right_to_left) {
                DB_DATA_VALUE lengths{};
                int32_t room = capacity;
                // The text is right-aligned in the datatype's length, kept between the inserted
                // length and the buffer's capacity so that the sizes below cannot go negative or
                // run over.
                if (adc_lenchk(FEadfcb(), 0, value->fldisp, &lengths) == E_DB_OK)
                    room = std::clamp(lengths.db_length, length, capacity);
                // With room 6, "   cba" and the text "xy", the move gives " cba" in the first four
                // places and the loop writes y and x behind it: " cbayx". What is pushed out on
                // the left is lost.
                std::memmove(buffer, buffer + length, static_cast<std::size_t>(room - length));
                FTswapparens(inserted.data());
                for (int32_t at = 0; at < length; ++at)
                    buffer[room - 1 - at] = inserted[static_cast<std::size_t>(at)];
                // The blanks on the left belong to the text, so the count is the full room.
                set_display_count(value, room);
            } else {
                const int32_t count = std::min<int32_t>(display_count(value), capacity);
                // The end of the old text gives way: capacity 10, 9 characters present and 3
                // inserted keep 7, for a count of 10.
                const int32_t kept = std::min(count, capacity - length);
                // The old text has to move before the new is copied over its start.
                std::memmove(buffer + length, buffer, static_cast<std::size_t>(kept));
                std::memcpy(buffer, inserted.data(), static_cast<std::size_t>(length));
                set_display_count(value, kept + length);
            }
            SCROLLFLD *scroll = value->flscroll;
            if (has(header->fld2flags, FD_FLD2_SCROLLING) && scroll != nullptr) {
                ZRFTcsfClrScrollFld(scroll, right_to_left ? 1 : 0);
                // `right` is the last usable place, so the buffer's room is the difference plus 1.
                const auto room = std::min<std::ptrdiff_t>(display_count(value), scroll->right - scroll->left + 1);
                std::memcpy(scroll->left, buffer, static_cast<std::size_t>(room));
            }
            if (form == FTiofrm && FTwin != nullptr) {
                TDWINDOW *window = FTfindwin(entry, FTwin, FTutilwin);
                if (window != nullptr) {
                    ZRtempwin = TDtmpwin(ZRtempwin, window->lines, window->columns);
                    TDmove(window, 0, right_to_left ? window->columns - 1 : 0);
                    for (char character : inserted) {
                        char one[2] = {character, '\0'};
                        right_to_left ? TDrinsstr(window, one) : TDinsstr(window, one);
                    }
                }
            }
        }
    }
    return ZRQWufUpdFld(form, fieldno, list, column, row);
}

// Mirrors brackets in place: "(a)" becomes ")a(".
void FTswapparens(char *text)
{
    static constexpr char pairs[][2] = {{'(', ')'}, {'[', ']'}, {'{', '}'}, {'<', '>'}};
    for (char *at = text; *at != '\0'; ++at)
        for (const auto &pair : pairs) {
            if (*at == pair[0]) {
                *at = pair[1];
                // Without leaving the loop the new closing bracket would match the second test and
                // be turned back.
                break;
            }
            if (*at == pair[1]) {
                *at = pair[0];
                break;
            }
        }
}

}  // extern "C"
