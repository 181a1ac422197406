// The forms on the workstation: each form shown is sent once, into a slot
// that names it on the line (its trim, fields, table fields, columns and
// cells, runs of empty cells as one group), then only its changes; texts
// the user typed there are read back, with a cache of query-range answers
// while a sweep over a table field's cells is open; and a cursor move made
// on the workstation is applied here.
//
// On the line, items are numbered 1001 + i (updatable field i), 2001 + i
// (display-only field i) and 3001 + i (trim item i); columns and rows are
// one-based, 0 for a column meaning the whole item.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "fe_fieldedit.h"
#include "fe_formsterm.h"
#include "forms/field_parts.h"
#include "terminal/workstation/workstation.h"

namespace {

// Mirrors forms onto the workstation and reads back what was typed there. ZRQWbfBldForm takes a
// slot, sends the definition and marks the slot as on the workstation; nearly all later calls find
// the form through that mark and fail without it. Empty cells are gathered in one pending group,
// which has to be flushed before messages that must follow it. Range texts are fetched by query,
// and the cache spares repeated queries between ZRQWbqtBegQueryTbl and ZRQWeqtEndQueryTbl.
// ZRQWgscGetSkipCnt records where the user's cursor went, and ZRQWdsmDoSkipMove then applies that
// record.
constexpr int32_t kOnWorkstation = 0x1;   // slot flags
// Set alone, this still reserves the slot: a form taken off the workstation with saved texts gets
// the same slot when built again.
constexpr int32_t kTextsSaved = 0x2;
constexpr std::size_t kSlotGrowth = 10;

constexpr int32_t kUpdatableItems = 1001;
constexpr int32_t kDisplayOnlyItems = 2001;
constexpr int32_t kTrimItems = 3001;

constexpr uint32_t kDefinitionMask = 0xC7FFFFE5u;   // of fldflags, in item definitions
constexpr uint32_t kCurrentMask = 0xC780F0E5u;      // in the current-item commands
constexpr uint32_t kCurrentTableMask = kCurrentMask | 0xF00u;
// This bit and the next are clear in all three masks above, so shown_attributes can set them from
// fld2flags without mixing them with a bit of fldflags.
constexpr int32_t kScrollingShown = 0x2;
constexpr int32_t kReadOnlyShown = 0x8;

// The form is not owned, only compared by address. A slot is free when its flags are 0, even
// though the pointer of its last form may remain.
struct Slot {
    FRAME *form = nullptr;
    int32_t flags = 0;
};
std::vector<Slot> slots(1);   // entry 0 is never used

// A run of consecutive cells in row order, sent as one group: added (empty
// cells of a form being sent, with their attributes) or cleared.
struct Group {
    // The other members mean something only while this is not -1.
    int32_t slot = -1;   // none
    int32_t item = 0;
    int32_t columns = 1;
    // Zero-based, as is last: with 4 columns, row 3 and column 2 give 3 * 4 + 2 = 14.
    int32_t first = 0;   // row * columns + column
    int32_t last = 0;
    bool adding = false;
    int32_t attributes = 0;
};
// One group for all forms, so a cell of another slot, item or kind pushes out the one pending.
Group group;

// The answer of the last cell query in a sweep: the cell asked for and the
// next one with text, which the workstation answered with.
struct RangeCache {
    // Holds only within a sweep; the end of the outermost sweep and the closing of the forms reset
    // it.
    bool valid = false;
    int32_t slot = 0;
    int32_t item = 0;
    int32_t requested = 0;   // row * columns + column
    int32_t answered = 0;
    std::string text;
};
RangeCache cache;

// The workstation's current item and cell, from the last skip count.
struct Skip {
    // Zero-based, unlike the line. The initial -1 is no valid index, so a move without a recorded
    // answer is refused.
    int32_t field = -1;
    int32_t column = 0;
    int32_t row = 0;
};
Skip skip;

// Messages that need no reply go without QW_SEND_NOW; a query uses send_now because its answer is
// awaited straight after.
int32_t send(const char *identifier, const std::string &fields) { return qw::put(identifier, fields, 0); }

int32_t send_now(const char *identifier, const std::string &fields)
{
    return qw::put(identifier, fields, QW_SEND_NOW);
}

// The slot of a form with all the flags asked for, else -1 with an alias
// error naming the operation (none for a null operation).
int32_t slot_of(const FRAME *form, int32_t needed, const char *operation)
{
    for (std::size_t i = 1; i < slots.size(); ++i) {
        if (slots[i].form != form)
            continue;
        if ((slots[i].flags & needed) == needed)
            return static_cast<int32_t>(i);
        // The first slot with this form decides. If it lacks a flag the search ends, since later
        // entries could only be leftovers of the same address.
        break;
    }
    if (operation != nullptr)
        qw::error_record(QW_ERR_ALIAS, operation);
    return -1;
}

// Unchecked: the number must come from slot_of or take_slot. The reference dies when the slot
// table grows.
Slot &slot_at(int32_t slot) { return slots[static_cast<std::size_t>(slot)]; }

// Kind 1 means the updatable list, any other value the display-only one. Null covers a missing
// list, a bad index and an empty entry alike.
FIELD *entry_of(const FRAME *form, int32_t index, int32_t kind)
{
    FIELD **list = kind == 1 ? form->frfld : form->frnsfld;
    const int32_t count = kind == 1 ? form->frfldno : form->frnsno;
    return list != nullptr && index >= 0 && index < count ? list[index] : nullptr;
}

// Index 4 becomes 1005 as an updatable field and 2005 as a display-only one.
int32_t item_of(int32_t index, int32_t kind) { return (kind == 1 ? kUpdatableItems : kDisplayOnlyItems) + index; }

// Gives callers one header for both kinds of field; null means an entry with nothing to show.
FLDHEAD *header_of(FIELD *entry)
{
    if (entry == nullptr)
        return nullptr;
    if (entry->fltag == FD_TABLE)
        return &entry->fld_var.fltblfld->tfhdr;
    return entry->fltag == FD_REGULAR ? &entry->fld_var.flregfld->flhdr : nullptr;
}

TABLEFLD *table_of(FIELD *entry)
{
    return entry != nullptr && entry->fltag == FD_TABLE ? entry->fld_var.fltblfld : nullptr;
}

// Scrolling and display-only live in a second flag word, so they are folded into the one number
// the line carries.
int32_t shown_attributes(const FLDHEAD &header, uint32_t mask)
{
    int32_t attributes = static_cast<int32_t>(static_cast<uint32_t>(header.fldflags) & mask);
    if ((header.fld2flags & FD_FLD2_SCROLLING) != 0)
        attributes |= kScrollingShown;
    if ((header.fld2flags & FD_FLD2_DISPLAY_ONLY) != 0)
        attributes |= kReadOnlyShown;
    return attributes;
}

// The %x conversion expects an unsigned argument.
unsigned hex(int32_t value) { return static_cast<unsigned>(value); }

const char *text_or_empty(const char *text) { return text != nullptr ? text : ""; }

std::string display_text(const FLDVALUE *value)
{
    if (value == nullptr || value->flbufr == nullptr)
        return {};
    // Built from the count, not up to a terminator, since the display buffer holds a counted text.
    return std::string(value->flbufr, static_cast<std::size_t>(fd::display_count(value)));
}

std::string without_trailing_blanks(std::string text)
{
    // For an all-blank text the search gives npos, and npos + 1 wraps to 0, so the whole text is
    // erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// Must run before a message that has to arrive after the pending cells. With no group pending it
// succeeds without sending.
int32_t flush_group()
{
    if (group.slot < 0)
        return 0;
    const int32_t columns = group.columns;
    // Turns the running numbers back into one-based column and row: with 3 columns, cell 4 is
    // column 4 % 3 + 1 = 2, row 4 / 3 + 1 = 2.
    std::string fields = qw::fields("%d,%d;%d,%d;%d,%d", group.slot, group.item, group.first % columns + 1,
                                    group.first / columns + 1, group.last % columns + 1, group.last / columns + 1);
    const bool adding = group.adding;
    if (adding)
        fields += qw::fields(";%x", hex(group.attributes));
    // Cleared before the send, so a failed group is not tried again by the next flush.
    group.slot = -1;
    return send(adding ? "X128" : "X129", fields);
}

// A cell joins the pending group when it is the next in row order or lies
// inside it, for the same item and kind of group; otherwise the group is
// sent and a new one starts at the cell.
int32_t group_cell(int32_t slot, int32_t item, const TABLEFLD *table, int32_t column, int32_t row, bool adding,
                   int32_t attributes)
{
    const int32_t at = row * table->tfcols + column;
    // Attributes matter only when adding, as one value is sent for the run. With a group of 4 to
    // 5, cell 6 extends it, cell 4 changes nothing, and cell 8 starts a new one.
    if (group.slot == slot && group.item == item && group.adding == adding &&
        (!adding || group.attributes == attributes) && at >= group.first && at <= group.last + 1) {
        group.last = std::max(group.last, at);
        return 0;
    }
    // The result is that of the older group; the new cell is pending in either case.
    const int32_t result = flush_group();
    group = Group{slot, item, table->tfcols, at, at, adding, attributes};
    return result;
}

// Boxes first, then the texts.
int32_t send_trim(int32_t slot, const FRAME *form)
{
    for (const bool first : {true, false}) {
        for (int32_t i = 0; i < form->frtrimno; ++i) {
            const TRIM *trim = form->frtrim[i];
            if (trim == nullptr || ((trim->trmflags & FD_TRIM_BOX) != 0) != first)
                continue;
            // Numbered by place in the trim list, not by order of sending, so a picked trim item
            // leads back to the right entry.
            if (send("X118", qw::fields("%d,%d;%d,%d;%x;%d,%d;%s", slot, kTrimItems + i, trim->trmx, trim->trmy,
                                        hex(trim->trmflags), trim->trmfont, trim->trmptsz,
                                        text_or_empty(trim->trmstr))) != 0)
                return 1;
        }
    }
    return 0;
}

int32_t send_simple(int32_t slot, int32_t item, SIMPLEFLD *field)
{
    const FLDHEAD &h = field->flhdr;
    const FLDTYPEINFO &t = field->fltype;
    // The display text is appended outside the format because it is counted rather than
    // terminated. It comes last, after the title's semicolon.
    return send("X111", qw::fields("%d,%d;%d,%d,%d,%d;%x;%d,%d;%d,%d;%d,%d,%d,%d,%d,%d;%s;", slot, item, h.flposx,
                                   h.flposy, h.flmaxx, h.flmaxy, hex(shown_attributes(h, kDefinitionMask)),
                                   h.flchksum, h.flptsz, h.fltitx, h.fltity, t.fldatatype, t.fldatax,
                                   field->flval.fldatay, t.fllength, t.flwidth, t.fldataln,
                                   text_or_empty(h.fltitle)) +
                            display_text(&field->flval));
}

int32_t send_table(int32_t slot, int32_t item, TABLEFLD *table)
{
    // Cells still pending from earlier updates go out ahead of this table's definition.
    if (flush_group() != 0)
        return 1;
    const FLDHEAD &h = table->tfhdr;
    // The current row and column, the start and the last row are kept zero-based here and sent
    // one-based; row and column totals go as they are.
    if (send("X116", qw::fields("%d,%d;%d,%d,%d,%d;%x;%d,%d;%d,%d;%d,%d,%d,%d;%d,%d,%d;%s", slot, item, h.flposx,
                                h.flposy, h.flmaxx, h.flmaxy, hex(shown_attributes(h, kDefinitionMask)), h.flchksum,
                                h.flptsz, h.fltitx, h.fltity, table->tfrows, table->tfcurrow + 1, table->tfcols,
                                table->tfcurcol + 1, table->tfstart + 1, table->tfrowlines, table->tflastrow + 1,
                                text_or_empty(h.fltitle))) != 0)
        return 1;
    for (int32_t c = 0; c < table->tfcols; ++c) {
        const TFCOLUMN *column = table->tfflds[c];
        const FLDHEAD &ch = column->flhdr;
        const FLDTYPEINFO &ct = column->fltype;
        if (send("X117", qw::fields("%d,%d,%d;%d,%d,%d,%d;%x;%d,%d;%d,%d;%d,%d,%d,%d,%d;%s", slot, item, c + 1,
                                    ch.flposx, ch.flposy, ch.flmaxx, ch.flmaxy,
                                    hex(shown_attributes(ch, kDefinitionMask)), ch.flchksum, ch.flptsz, ch.fltitx,
                                    ch.fltity, ct.fldatatype, ct.fldatax, ct.fllength, ct.flwidth, ct.fldataln,
                                    text_or_empty(ch.fltitle))) != 0)
            return 1;
    }
    // Row order is what group_cell joins, so swapping these loops would break runs of empty cells
    // into many messages.
    for (int32_t row = 0; row < table->tfrows; ++row) {
        for (int32_t c = 0; c < table->tfcols; ++c) {
            const int32_t *flags = fd::cell_flags(table, row, c);
            int32_t attributes = 0;
            // A cell without flags is decoded as if they were 0.
            ZRFTdcaDecodeCellAttr(flags != nullptr ? *flags : 0, &attributes);
            const std::string text = display_text(fd::cell_value(table, row, c));
            // In a row holding "a" and then two empty cells, the first goes as X119 and the other
            // two wait as one group, which may run on into the next row.
            if (text.empty()) {
                if (group_cell(slot, item, table, c, row, true, attributes) != 0)
                    return 1;
                continue;
            }
            // The run before this cell is sent first, which keeps the cells in order on the line.
            if (flush_group() != 0 ||
                send("X119", qw::fields("%d,%d;%d,%d;%x;", slot, item, c + 1, row + 1, hex(attributes)) + text) != 0)
                return 1;
        }
    }
    // The last run would otherwise stay pending while the next item is being defined.
    return flush_group();
}

int32_t send_fields(int32_t slot, const FRAME *form)
{
    for (const int32_t kind : {1, 0}) {
        const int32_t count = kind == 1 ? form->frfldno : form->frnsno;
        for (int32_t i = 0; i < count; ++i) {
            // A null entry or one of another type is skipped but keeps its number, so the items
            // after it still match their indexes.
            FIELD *entry = entry_of(form, i, kind);
            const int32_t item = item_of(i, kind);
            int32_t result = 0;
            if (TABLEFLD *table = table_of(entry))
                result = send_table(slot, item, table);
            else if (entry != nullptr && entry->fltag == FD_REGULAR)
                result = send_simple(slot, item, entry->fld_var.flregfld);
            if (result != 0)
                return 1;
        }
    }
    return 0;
}

// A slot for a form about to be sent: the one holding its saved texts, else
// the first free one (the table grows when none is).
int32_t take_slot(FRAME *form)
{
    const int32_t saved = slot_of(form, kTextsSaved, nullptr);
    // Reusing the slot keeps the saved texts attached to the form, as the workstation knows them
    // by slot number.
    if (saved > 0)
        return saved;
    // Taking the lowest free slot also matters to slot_of: a leftover entry for this form is
    // itself free, so the slot chosen comes no later and is found first.
    for (std::size_t i = 1; i < slots.size(); ++i) {
        if (slots[i].flags == 0) {
            slots[i].form = form;
            return static_cast<int32_t>(i);
        }
    }
    // The first growth takes the table from 1 entry to 11, and the form gets slot 1.
    const std::size_t first = slots.size();
    try {
        slots.resize(first + kSlotGrowth);
    } catch (const std::bad_alloc &) {
        // Out of memory is reported as no slot, so the exception does not pass through the C
        // interface.
        return -1;
    }
    slots[first].form = form;
    return static_cast<int32_t>(first);
}

// Column 0 addresses the whole item; columns proper are one-based.
int32_t visibility(int32_t slot, int32_t item, int32_t column, bool visible)
{
    return send(visible ? "X113" : "X114", qw::fields("%d,%d,%d", slot, item, column));
}

}  // namespace

namespace qw {

Current &current()
{
    // One record for the program, created on first use and shared with the input code, which finds
    // the field for typed text through it.
    static Current kept;
    return kept;
}

void close_forms() { ZRQWcfCloseForms(); }

int32_t store_display(FLDVALUE *value, std::string_view text, const char *operation)
{
    // A text over the capacity is refused whole: the old value stays, an error is logged and 1 is
    // returned. The stored text gets a count, not a terminator.
    if (text.size() > static_cast<std::size_t>(fd::display_capacity(value))) {
        error_record(QW_ERR_SYSTEM, std::string("Text too long in ") + operation);
        return 1;
    }
    text.copy(value->flbufr, text.size());
    fd::set_display_count(value, static_cast<int32_t>(text.size()));
    return 0;
}

}  // namespace qw

extern "C" {

// A null form is an error only when a workstation is in use.
int32_t ZRQWbfBldForm(FRAME *form)
{
    if (ZRQWqws == 0)
        return 0;
    if (form == nullptr)
        return 1;
    const int32_t slot = take_slot(form);
    if (slot < 0)
        return 1;
    if (send("X101", qw::fields("%d;%d,%d,%d,%d;%x;0,0;%d,%d;%d,%d,%d;%s", slot, form->frposx, form->frposy,
                                form->frmaxx, form->frmaxy, hex(form->frmflags), form->frscrtype, form->frmode,
                                form->frfldno, form->frnsno, form->frtrimno, form->frname)) != 0)
        return 1;
    // On any failure X102 withdraws what was already sent. The slot has not been marked yet, so it
    // stays free unless it holds saved texts.
    if (send_trim(slot, form) != 0 || send_fields(slot, form) != 0 || send("X103", qw::fields("%d", slot)) != 0) {
        send("X102", qw::fields("%d", slot));
        return 1;
    }
    // Marked last, so other calls cannot find a form that was sent only in part.
    slot_at(slot).flags |= kOnWorkstation;
    return 0;
}

int32_t ZRQWdfDelForm(FRAME *form)
{
    if (ZRQWqws == 0)
        return 0;
    const int32_t slot = slot_of(form, kOnWorkstation, "DelForm");
    if (slot < 0)
        return 1;
    // Cells waiting for this form are dropped, since they would reach the workstation after the
    // form is gone.
    if (group.slot == slot)
        group.slot = -1;
    // Only this mark goes; with texts saved the slot remains taken.
    slot_at(slot).flags &= ~kOnWorkstation;
    // Keeps later refreshes and typed text away from a form no longer shown.
    if (qw::current().form == form)
        qw::current().form = nullptr;
    return send("X102", qw::fields("%d", slot));
}

int32_t ZRQWrRefresh(void)
{
    // Having no current form is not an error.
    if (ZRQWqws == 0 || qw::current().form == nullptr)
        return 0;
    const int32_t slot = slot_of(qw::current().form, kOnWorkstation, "Refresh");
    return slot < 0 ? 1 : send("X103", qw::fields("%d", slot));
}

int32_t ZRQWshfShowHideFlds(FRAME *form)
{
    if (ZRQWqws == 0)
        return 0;
    // No operation is named, so a form that is not on the workstation gives 1 without a log entry.
    const int32_t slot = slot_of(form, kOnWorkstation, nullptr);
    if (slot < 0)
        return 1;
    for (const int32_t kind : {1, 0}) {
        const int32_t count = kind == 1 ? form->frfldno : form->frnsno;
        for (int32_t i = 0; i < count; ++i) {
            FIELD *entry = entry_of(form, i, kind);
            const FLDHEAD *header = header_of(entry);
            const TABLEFLD *table = table_of(entry);
            if (header == nullptr)
                continue;
            const int32_t item = item_of(i, kind);
            // A table field is hidden as well when none of its columns is visible.
            const bool hidden = (header->fldflags & FD_FLD_INVISIBLE) != 0 ||
                                (table != nullptr && (header->fldflags & FD_TBL_NO_VISIBLE_COLUMN) != 0);
            if (visibility(slot, item, 0, !hidden) != 0)
                return 1;
            // Hiding the whole item is enough, so columns are sent only for a table field that
            // shows.
            if (hidden || table == nullptr)
                continue;
            for (int32_t c = 0; c < table->tfcols; ++c)
                if (visibility(slot, item, c + 1, (table->tfflds[c]->flhdr.fldflags & FD_FLD_INVISIBLE) == 0) != 0)
                    return 1;
        }
    }
    return 0;
}

int32_t ZRQWtvTblVis(FRAME *form, int32_t index, int32_t kind, int32_t visible)
{
    if (ZRQWqws == 0)
        return 0;
    const int32_t slot = slot_of(form, kOnWorkstation, "TblVis");
    return slot < 0 ? 1 : visibility(slot, item_of(index, kind), 0, visible != 0);
}

// Forgets everything locally and sends nothing. Entry 0 is put back because numbering starts at 1.
int32_t ZRQWcfCloseForms(void)
{
    slots.assign(1, Slot{});
    group.slot = -1;
    cache.valid = false;
    // Resets the sweep depth too, so an end of sweep after this finds none open.
    qw::current() = qw::Current{};
    return 0;
}

int32_t ZRQWufUpdFld(FRAME *form, int32_t index, int32_t kind, int32_t column, int32_t row)
{
    if (ZRQWqws == 0)
        return 0;
    const int32_t slot = slot_of(form, kOnWorkstation, "UpdFld");
    if (slot < 0)
        return 1;
    FIELD *entry = entry_of(form, index, kind);
    const int32_t item = item_of(index, kind);
    TABLEFLD *table = table_of(entry);
    // For a regular field column and row are ignored.
    if (table == nullptr) {
        if (entry == nullptr || entry->fltag != FD_REGULAR)
            return 1;
        return send("X121", qw::fields("%d,%d;", slot, item) + display_text(&entry->fld_var.flregfld->flval));
    }
    const FLDVALUE *value = fd::cell_value(table, row, column);
    if (value == nullptr)
        return 1;
    const std::string text = display_text(value);
    // Not sent yet: the clearing waits for neighbours. Emptying a table of 3 columns and 2 rows
    // cell by cell costs one X129, from 1,1 to 3,2.
    if (text.empty())
        return group_cell(slot, item, table, column, row, false, 0);
    // A cell cleared and then filled again must arrive in that order, or the late clearing would
    // wipe the new text.
    if (flush_group() != 0)
        return 1;
    return send("X125", qw::fields("%d,%d;%d,%d;", slot, item, column + 1, row + 1) + text);
}

int32_t ZRQWsaSetAttr(FRAME *form, int32_t index, int32_t kind, int32_t column, int32_t row, int32_t attributes)
{
    if (ZRQWqws == 0)
        return 0;
    const int32_t slot = slot_of(form, kOnWorkstation, "SetAttr");
    if (slot < 0)
        return 1;
    // Position 0,0 stands for an item without cells, whatever column and row the caller passed.
    const bool cell = table_of(entry_of(form, index, kind)) != nullptr;
    return send("X115", qw::fields("%d,%d;%d,%d;%x", slot, item_of(index, kind), cell ? column + 1 : 0,
                                   cell ? row + 1 : 0, hex(attributes)));
}

int32_t ZRQWscfSetCurFld(FRAME *form, int32_t index)
{
    if (ZRQWqws == 0)
        return 0;
    // Pending clearings go out before the workstation is told of the new current field.
    if (flush_group() != 0)
        return 1;
    // Recorded before the checks, so the current field changes here even when the call returns 1.
    qw::current().form = form;
    qw::current().field = index;
    const int32_t slot = slot_of(form, kOnWorkstation, "SetCurFld");
    FIELD *entry = slot < 0 ? nullptr : entry_of(form, index, 1);
    const FLDHEAD *header = header_of(entry);
    if (header == nullptr)
        return 1;
    const int32_t item = item_of(index, 1);
    const TABLEFLD *table = table_of(entry);
    if (table == nullptr)
        return send("X123", qw::fields("%d,%d;%d;%x,%x", slot, item, form->frmode, hex(form->frmflags),
                                       hex(shown_attributes(*header, kCurrentMask))));
    // A current column outside the table is tolerated, and its attributes go as 0.
    const TFCOLUMN *column = table->tfcurcol >= 0 && table->tfcurcol < table->tfcols ? table->tfflds[table->tfcurcol]
                                                                                      : nullptr;
    return send("X127", qw::fields("%d,%d;%d,%d;%d;%d;%x,%x,%x", slot, item, table->tfcurcol + 1,
                                   table->tfcurrow + 1, table->tflastrow + 1, form->frmode, hex(form->frmflags),
                                   hex(shown_attributes(*header, kCurrentTableMask)),
                                   hex(column != nullptr ? shown_attributes(column->flhdr, kCurrentMask) : 0)));
}

int32_t ZRQWrfRstFld(FRAME *form, int32_t index, TABLEFLD *table)
{
    if (ZRQWqws == 0)
        return 0;
    const int32_t slot = slot_of(form, kOnWorkstation, "RstFld");
    if (slot < 0)
        return 1;
    // Only the lookup of the form can fail here, as nothing is sent. A field that is not a table
    // is passed as column and row -1.
    return ZRQWprfPRstFld(slot, item_of(index, 1), table != nullptr ? table->tfcurcol : -1,
                          table != nullptr ? table->tfcurrow : -1);
}

int32_t ZRQWprfPRstFld(int32_t slot, int32_t item, int32_t column, int32_t row)
{
    ZRQWuaUnusedArg(slot, item, column, row);
    return 0;
}

void ZRQWuaUnusedArg(int32_t, int32_t, int32_t, int32_t) {}

// Reads a cell's text back (X124 → X424): its answered position and text.
static int32_t cell_query(int32_t slot, int32_t item, int32_t column, int32_t row, int32_t flag,
                          int32_t *answered_column, int32_t *answered_row, char *text, int32_t size)
{
    // ZRQWgrvGetRngVal passes flag 1 and ZRQWgvGetVal flag 0. Either must compare the answered
    // position with its own, as the text may belong to another cell.
    if (send_now("X124", qw::fields("%d,%d;%d,%d;%d", slot, item, column + 1, row + 1, flag)) != 0)
        return 1;
    QWMSG *reply = ZRQWgseGetSpecificEvent('X', 424);
    int32_t ignored = 0;
    // The reply repeats slot and item, which are read only to get past them.
    if (reply == nullptr || ZRQWmgdMsgGetDec(reply, &ignored, ',') != 0 ||
        ZRQWmgdMsgGetDec(reply, &ignored, ';') != 0 || ZRQWmgdMsgGetDec(reply, answered_column, ',') != 0 ||
        ZRQWmgdMsgGetDec(reply, answered_row, ';') != 0 || ZRQWmgsMsgGetStr(reply, text, size, 0) != 0)
        return 1;
    // Back to zero-based, so the caller can compare with its own column and row.
    --*answered_column;
    --*answered_row;
    return 0;
}

static int32_t copy_text(const std::string &text, char *buffer, int32_t size)
{
    // The terminator needs a byte of its own: 10 characters need a size of 11. A text that does
    // not fit is not cut; the buffer stays as it was.
    if (text.size() >= static_cast<std::size_t>(size))
        return 1;
    text.copy(buffer, text.size());
    buffer[text.size()] = '\0';
    return 0;
}

int32_t ZRQWgrvGetRngVal(FRAME *form, int32_t index, TABLEFLD *table, char *buffer, int32_t size)
{
    if (ZRQWqws == 0)
        return 0;
    if (buffer == nullptr || size <= 0)
        return 1;
    const int32_t slot = slot_of(form, kOnWorkstation, "GetRngVal");
    if (slot < 0)
        return 1;
    const int32_t item = item_of(index, 1);
    static char text[QW_MSG_SIZE];
    // A regular field has one text, so neither position nor cache comes into it.
    if (table == nullptr) {
        if (send_now("X120", qw::fields("%d,%d", slot, item)) != 0)
            return 1;
        QWMSG *reply = ZRQWgseGetSpecificEvent('X', 420);
        int32_t ignored = 0;
        if (reply == nullptr || ZRQWmgdMsgGetDec(reply, &ignored, ',') != 0 ||
            ZRQWmgdMsgGetDec(reply, &ignored, ';') != 0 || ZRQWmgsMsgGetStr(reply, text, sizeof text, 0) != 0)
            return 1;
        return copy_text(without_trailing_blanks(text), buffer, size);
    }
    // At least 1, so distinct rows keep distinct cell numbers.
    const int32_t columns = std::max(table->tfcols, 1);
    const int32_t column = table->tfcurcol;
    // The rows scrolled off the top count: the row asked for is the range
    // row shown on the current display row.
    const RNGTBL *ranges = FTgettg(form, index);
    // With current row 2 and top_slot 5 the row asked for is 7; with 3 columns and column 1 that
    // is cell 7 * 3 + 1 = 22.
    const int32_t row = table->tfcurrow + (ranges != nullptr ? ranges->top_slot : 0);
    const int32_t asked = row * columns + column;
    const bool batch = qw::current().query_depth > 0;
    // Outside a sweep each call asks the workstation.
    if (batch && cache.valid && cache.slot == slot && cache.item == item) {
        if (asked == cache.answered)
            return copy_text(cache.text, buffer, size);
        // An answer from a later cell means those in between are empty. If 22 was asked and 25
        // answered, 23 and 24 are empty without a query, and 25 takes the cached text above.
        if (asked > cache.requested && asked < cache.answered)
            return copy_text({}, buffer, size);
    }
    int32_t answered_column = 0;
    int32_t answered_row = 0;
    if (cell_query(slot, item, column, row, 1, &answered_column, &answered_row, text, sizeof text) != 0)
        return 1;
    const std::string answer = without_trailing_blanks(text);
    if (answered_column == column && answered_row == row)
        return copy_text(answer, buffer, size);
    // Kept only when the answer is for another cell, as it then settles calls still to come in the
    // sweep.
    if (batch)
        cache = RangeCache{true, slot, item, asked, answered_row * columns + answered_column, answer};
    // The text answered belongs elsewhere, so the cell asked for is empty.
    return copy_text({}, buffer, size);
}

int32_t ZRQWgvGetVal(FRAME *form, TABLEFLD *table)
{
    if (ZRQWqws == 0)
        return 0;
    const int32_t slot = slot_of(form, kOnWorkstation, "GetVal");
    if (slot < 0 || table == nullptr)
        return 1;
    FLDVALUE *value = fd::cell_value(table, table->tfcurrow, table->tfcurcol);
    if (value == nullptr)
        return 1;
    static char text[QW_MSG_SIZE];
    int32_t answered_column = 0;
    int32_t answered_row = 0;
    // The table's own sequence number serves as its index among the updatable fields. The row is
    // the display row, with no scroll offset added.
    if (cell_query(slot, item_of(table->tfhdr.flseq, 1), table->tfcurcol, table->tfcurrow, 0, &answered_column,
                   &answered_row, text, sizeof text) != 0)
        return 1;
    // An answer for another cell means this one is empty, so the stored text is cleared.
    const bool same = answered_column == table->tfcurcol && answered_row == table->tfcurrow;
    return qw::store_display(value, same ? text : "", "GetVal");
}

int32_t ZRQWbqtBegQueryTbl(void)
{
    // Sweeps may nest; each begin needs its own end.
    ++qw::current().query_depth;
    return 0;
}

int32_t ZRQWeqtEndQueryTbl(void)
{
    int32_t &depth = qw::current().query_depth;
    // An end without a begin is refused, which keeps the depth from going negative.
    if (depth == 0)
        return 1;
    // Once the outermost sweep ends the user may type again, so a remembered answer could be out
    // of date.
    if (--depth == 0)
        cache.valid = false;
    return 0;
}

int32_t ZRQWsrvSaveRngVals(FRAME *form)
{
    if (ZRQWqws == 0 || form == nullptr || form->frfldno == 0)
        return 0;
    const int32_t slot = slot_of(form, kOnWorkstation, "SaveRngVals");
    if (slot < 0)
        return 1;
    // From here the slot outlives ZRQWdfDelForm, until ZRQWfrvFreeRngVals lets it go.
    slot_at(slot).flags |= kTextsSaved;
    return send("X106", qw::fields("%d", slot));
}

int32_t ZRQWrrvRestoreRngVals(FRAME *form)
{
    if (ZRQWqws == 0 || form == nullptr || form->frfldno == 0)
        return 0;
    // Clearings still waiting would be sent after the restore and wipe texts it had just brought
    // back.
    group.slot = -1;
    const int32_t slot = slot_of(form, kTextsSaved, "RestoreRngVals");
    return slot < 0 ? 1 : send("X107", qw::fields("%d", slot));
}

int32_t ZRQWfrvFreeRngVals(FRAME *form)
{
    if (ZRQWqws == 0 || form == nullptr || form->frfldno == 0)
        return 0;
    const int32_t slot = slot_of(form, kTextsSaved, "FreeRngVals");
    if (slot < 0)
        return 1;
    // If the form is no longer on the workstation either, the slot is now free for another form.
    slot_at(slot).flags &= ~kTextsSaved;
    return send("X108", qw::fields("%d", slot));
}

int32_t ZRQWrucRngUpCp(FRAME *form, int32_t index, int32_t n)
{
    if (ZRQWqws == 0)
        return 0;
    const int32_t slot = slot_of(form, kOnWorkstation, "RngUpCp");
    // Both directions share X131: up sends n as it is, and ZRQWrdcRngDnCp sends it negated.
    return slot < 0 ? 1 : send("X131", qw::fields("%d,%d;%d", slot, item_of(index, 1), n));
}

int32_t ZRQWrdcRngDnCp(FRAME *form, int32_t index, int32_t n)
{
    if (ZRQWqws == 0)
        return 0;
    const int32_t slot = slot_of(form, kOnWorkstation, "RngDnCp");
    return slot < 0 ? 1 : send("X131", qw::fields("%d,%d;%d", slot, item_of(index, 1), -n));
}

int32_t ZRQWgscGetSkipCnt(FRAME *form, int32_t current, int32_t *count)
{
    *count = 0;
    if (ZRQWqws == 0)
        return 0;
    const int32_t slot = slot_of(form, kOnWorkstation, "GetSkipCnt");
    if (slot < 0 || send_now("X122", qw::fields("%d", slot)) != 0)
        return 1;
    QWMSG *reply = ZRQWgseGetSpecificEvent('X', 422);
    int32_t ignored = 0;
    int32_t item = 0;
    Skip answered;
    if (reply == nullptr || ZRQWmgdMsgGetDec(reply, &ignored, ',') != 0 || ZRQWmgdMsgGetDec(reply, &item, ';') != 0 ||
        ZRQWmgdMsgGetDec(reply, &answered.column, ',') != 0 || ZRQWmgdMsgGetDec(reply, &answered.row, 0) != 0)
        return 1;
    // Display-only and trim items have higher bases, so they land beyond the updatable fields and
    // are normally turned down by the lookup below.
    answered.field = item - kUpdatableItems;
    --answered.column;
    --answered.row;
    if (entry_of(form, answered.field, 1) == nullptr)
        return 1;
    // Replaced only once the answer has parsed and names an existing field, so a bad reply leaves
    // the earlier record.
    skip = answered;
    // From field 2 to item 1005, which is field 4, the count is 2; going backwards makes it
    // negative.
    if (skip.field != current) {
        *count = skip.field - current;
        return 0;
    }
    // Within one table field a change of row counts first, and the column difference is used only
    // when the row is the same.
    if (const TABLEFLD *table = table_of(entry_of(form, current, 1)))
        *count = skip.row != table->tfcurrow ? skip.row - table->tfcurrow : skip.column - table->tfcurcol;
    return 0;
}

int32_t ZRQWdsmDoSkipMove(FRAME *form, int32_t *current, int32_t display, QW_LEAVE_ROW leave_row,
                          QW_VALIDATE validate)
{
    (void)validate;   // the leave-row routine validates with it
    if (ZRQWqws == 0)
        return 0;
    // Works from the record left by ZRQWgscGetSkipCnt, so that call must come first and for the
    // same form.
    FIELD *target = entry_of(form, skip.field, 1);
    const FLDHEAD *header = header_of(target);
    if (header == nullptr)
        return 1;
    TABLEFLD *target_table = table_of(target);
    if (target_table == nullptr) {
        const bool read_only = (header->fld2flags & FD_FLD2_DISPLAY_ONLY) != 0;
        // A query-only field may be entered only when display is 2 or 3.
        const bool query_only = (header->fldflags & FD_FLD_QUERY_ONLY) != 0 && display != 2 && display != 3;
        if (read_only || query_only)
            return 1;
    } else {
        // The position came from the workstation, so it is checked before it indexes the columns
        // and becomes the current cell.
        if (skip.column < 0 || skip.column >= target_table->tfcols || skip.row < 0 || skip.row >= target_table->tfrows)
            return 1;
        const FLDHEAD &column = target_table->tfflds[skip.column]->flhdr;
        // A query-only column is open to the cursor only while its table field is in query or fill
        // mode.
        const bool query_or_fill = (header->fldflags & (FD_TBL_QUERY | FD_TBL_FILL)) != 0;
        if ((column.fldflags & FD_COL_DISPLAY_ONLY) != 0 || (column.fld2flags & FD_FLD2_DISPLAY_ONLY) != 0 ||
            ((column.fldflags & FD_FLD_QUERY_ONLY) != 0 && !query_or_fill))
            return 1;
    }
    TABLEFLD *left_table = table_of(entry_of(form, *current, 1));
    if (left_table != nullptr) {
        // Moving along the same row is not leaving it, so no check is run then.
        const bool leaves_row = skip.field != *current || skip.row != left_table->tfcurrow;
        // Runs before any position changes, while the row being left is still current. A result of
        // 0 refuses the move and leaves the cursor state as it was.
        if (leaves_row && leave_row != nullptr && leave_row(left_table, left_table->tfcurrow, 1) == 0)
            return 1;
        // A table field that is left goes back to its first cell; a move within it skips this.
        if (skip.field != *current) {
            left_table->tfcurrow = 0;
            left_table->tfcurcol = 0;
        }
    }
    // Set after the row check and the reset, so the new position is not overwritten.
    if (target_table != nullptr) {
        target_table->tfcurrow = skip.row;
        target_table->tfcurcol = skip.column;
    }
    *current = skip.field;
    return 0;
}

}  // extern "C"
