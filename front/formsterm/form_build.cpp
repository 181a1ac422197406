// Building a form into its window: the trim (texts and boxes), every
// simple field (box, title, data area, value) and every table field,
// announced to the terminal emulator and registered in the form's locator
// map; the redraw of one field's value and the display attributes of one
// field or cell. A form built again into FTwin right after itself keeps
// its window: trim, boxes and titles stay, values and attributes are
// drawn again.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include <portlayer/er.h>
#include <portlayer/nm.h>

#include "fe_errors.h"
#include "fe_screen.h"
#include "fe_terminal.h"
#include "fe_utilities.h"
#include "fe_workstation.h"
#include "form_build.h"

namespace formsterm {

// One static instance serves the whole module. FTbuild resets it for each build, build_trim then
// records in it whether a box was drawn, and build_field and announce_hotspot read it, so the
// reset has to come before the trim.
BuildState &build_state()
{
    static BuildState state;
    return state;
}

// Rounds the field's width up to whole lines of the data area: width 25 over 10 columns gives (25
// + 9) / 10 = 3. A data length below 1 would divide by zero, so it counts as one line, and so does
// a width of 0.
int32_t data_lines(const FLDTYPEINFO *type)
{
    if (type->fldataln < 1)
        return 1;
    return std::max<int32_t>(1, (type->flwidth + type->fldataln - 1) / type->fldataln);
}

// Returns what TDxaddstr reports, which FTstr_fld takes as a sign that the value did not fit; a
// missing or empty value gives 0. The window must be lines x columns, since the capacity is
// computed from those two and not from the window.
int32_t draw_value(TDWINDOW *window, const FLDHEAD *header, FLDVALUE *value, int32_t lines,
                   int32_t columns)
{
    if (value == nullptr || value->flbufr == nullptr || value->fldisp == nullptr)
        return 0;
    char *text = value->flbufr;
    uint16_t count = 0;
    // The value's length is the two-byte count at the start of db_data, copied out bytewise so
    // that the data needs no particular alignment.
    std::memcpy(&count, value->fldisp->db_data, sizeof count);
    int32_t length = count;
    const int64_t capacity = int64_t{lines} * columns;
    const SCROLLFLD *scroll = value->flscroll;
    if ((header->fldflags & FD_FLD_RIGHT_TO_LEFT) != 0 && (header->fld2flags & FD_FLD2_SCROLLING) != 0 &&
        scroll != nullptr && scroll->right >= scroll->left) {
        // The end of the scroll buffer that fills the data area.
        text = std::max(scroll->left, scroll->right - (capacity - 1));
        // With a 30-character buffer and a 1 x 10 area, text starts at right - 9 and length is 10.
        // A buffer of 6 characters is shorter than the area, so text stays at left and length is
        // 6.
        length = static_cast<int32_t>(scroll->right - text + 1);
    }
    // A text that fills the area overwrites each cell; a shorter one would leave the tail of the
    // previous value showing, so the area is cleared first.
    if (length < capacity)
        TDerschars(window);
    TDmove(window, 0, 0);
    return length > 0 ? TDxaddstr(window, length, text) : 0;
}

// Carries the changed column ranges of a subwindow over to the window around it, translated by the
// distance between their origins and clipped to the window's edges. No text is copied and the
// part's own ranges stay as they are. A negative first_changed means that the row has no change.
void mark_in_window(const TDWINDOW *part, TDWINDOW *window)
{
    if (part == nullptr || window == nullptr || part == window)
        return;
    const int32_t rows = part->begin_row - window->begin_row;
    const int32_t columns = part->begin_column - window->begin_column;
    for (int32_t r = 0; r < part->lines; ++r) {
        const int32_t row = rows + r;
        if (part->first_changed[r] < 0 || row < 0 || row >= window->lines)
            continue;
        const int32_t first = std::max(0, part->first_changed[r] + columns);
        const int32_t last = std::min(window->columns - 1, part->last_changed[r] + columns);
        if (first > last)
            continue;
        int32_t &from = window->first_changed[row];
        int32_t &to = window->last_changed[row];
        // Joins the two ranges into one that covers both: a part 8 columns in with changes 0 to 4
        // gives 8 to 12, and with 10 to 20 already marked the row becomes 8 to 20.
        from = from < 0 ? first : std::min(from, first);
        to = std::max(to, last);
    }
}

// List 1 is frfld and any other number means frnsfld. An index outside the chosen list gives null,
// and a slot inside it may be null too, so callers test the result.
FIELD *field_of(FRAME *form, int32_t fieldno, int32_t list)
{
    FIELD **fields = list == 1 ? form->frfld : form->frnsfld;
    const int32_t count = list == 1 ? form->frfldno : form->frnsno;
    return fieldno >= 0 && fieldno < count ? fields[fieldno] : nullptr;
}

// Checks the tag before reading the union, so a simple field or a missing entry gives null and not
// a misread pointer.
TABLEFLD *table_of(FRAME *form, int32_t fieldno, int32_t list)
{
    FIELD *entry = field_of(form, fieldno, list);
    return entry != nullptr && entry->fltag == FD_TABLE ? entry->fld_var.fltblfld : nullptr;
}

void report_window(int32_t message, const FRAME *form, const char *name)
{
    ZRUGfer(stderr, message, UG_ERR_ERROR, 2, form->frname, name);
}

}  // namespace formsterm

namespace {

using formsterm::build_state;
using formsterm::kDisplayAttributes;

// Used for comparing addresses, never followed, so it may outlive the form it names.
FRAME *last_built = nullptr;         // the form last built into FTwin
// While this is set, FTstr_fld counts positions from the table field's edge and treats the cell as
// hidden when the table is. It stays set until FTtblhdr is called again, so it has to be put back
// to null before a simple field is drawn.
FLDHEAD *table_header = nullptr;     // FTtblhdr's

// True when at least one of the bits is set, not necessarily all of them; FTsetda relies on this
// when it tests against the whole mask of display attributes.
bool has(int32_t flags, int32_t bits) { return (flags & bits) != 0; }

// A box trim's text: its height and width.
bool box_size(const char *text, int32_t *height, int32_t *width)
{
    // Parsed into locals so that the caller's values change only when both numbers are there:
    // "3:20" gives height 3 and width 20, while "3" fails and leaves them alone.
    int h = 0;
    int w = 0;
    if (text == nullptr || std::sscanf(text, "%d:%d", &h, &w) != 2)
        return false;
    *height = h;
    *width = w;
    return true;
}

// Makes the form windows again, height x width: the full-screen window and
// its records. The windows shown before are freed.
bool grow_windows(int32_t height, int32_t width)
{
    // Remembered so that FTwin can be pointed at the new full window if it stood for the old one.
    // Other copies of the old pointers are invalid after this call, which is why FTbuild fetches
    // its target again.
    TDWINDOW *old = FTfullwin;
    TDdelwin(ZRFTdatwin);
    TDdelwin(FTcurwin);
    TDdelwin(FTutilwin);
    TDdelwin(FTfullwin);
    ZRFTdatwin = FTcurwin = FTutilwin = FTfullwin = nullptr;
    if (TDonewin(&FTfullwin, &FTcurwin, &FTutilwin, height, width) != 0)
        return false;
    // Made while FTfullwin still has its full storage size, so it spans all of it; the visible
    // lines and columns are cut down to the screen only afterwards.
    ZRFTdatwin = TDsubwin(FTfullwin, FTfullwin->lines, FTfullwin->columns, 0, 0, nullptr);
    if (ZRFTdatwin == nullptr)
        return false;
    // FTwmaxy and FTwmaxx keep the allocated size, while the window's lines and columns hold the
    // part in use. FTbuild may later raise the latter up to the former without allocating.
    FTwmaxy = height;
    FTwmaxx = width;
    FTfullwin->lines = ZRLINES - 1 - ZRTDflu_firstlineused;
    FTfullwin->columns = ZRCOLS;
    if (FTwin == old)
        FTwin = FTfullwin;
    return true;
}

// The least width FTbuild gives the full window. The form's wide or narrow flag counts only on a
// terminal that can change its size, and wide wins if both are set.
int32_t minimum_width(const FRAME *form)
{
    if (ZRTDccsCanChgSize != 0) {
        if (has(form->frmflags, FD_FRM_WIDE))
            return ZRTDYO;
        if (has(form->frmflags, FD_FRM_NARROW))
            return ZRTDYN;
    }
    return ZRCOLS;
}

void announce_hotspot(FRAME *form, int32_t index, int32_t line, int32_t column, int32_t height,
                      int32_t width)
{
    char report[TD_HOTSPOT_REPORT_SIZE];
    ZRTDhsHotspotString(index, report);
    ZRTDhotspot(line, column, line + height - 1, column + width - 1, report, 1);
    if (build_state().map_active)
        ZRFTrfoRegFormObj(form, FT_LOC_TRIM, line, column, height, width, index, 0, 0);
}

// Works in two passes, all boxes first and then the texts, so that a text placed on a box's line
// is written over it and not cut by it. Trims without usable text or outside the window are
// skipped.
void build_trim(FRAME *form, TDWINDOW *window)
{
    for (int32_t i = 0; i < form->frtrimno; ++i) {
        TRIM *trim = form->frtrim[i];
        int32_t height = 0;
        int32_t width = 0;
        if (trim == nullptr || !has(trim->trmflags, FD_TRIM_BOX) ||
            !box_size(trim->trmstr, &height, &width))
            continue;
        // A hidden box is not drawn and does not set box_drawn, but it can still be a hotspot,
        // since the announcement below stands outside this test.
        if (!has(trim->trmflags, FD_TRIM_BOX_HIDDEN)) {
            const int32_t attribute = FTattrxlate(trim->trmflags);
            if (TDsbox(window, trim->trmy, height, trim->trmx, width, '|', '-', '+', attribute,
                       attribute, 0) == 0)
                build_state().box_drawn = true;
        }
        if (has(trim->trmflags, FD_TRIM_HOTSPOT))
            announce_hotspot(form, i, trim->trmy, trim->trmx, height, width);
    }
    for (int32_t i = 0; i < form->frtrimno; ++i) {
        TRIM *trim = form->frtrim[i];
        if (trim == nullptr || has(trim->trmflags, FD_TRIM_BOX) || trim->trmstr == nullptr)
            continue;
        const auto length = static_cast<int64_t>(std::strlen(trim->trmstr));
        if (length == 0 || trim->trmy < 0 || trim->trmy >= window->lines || trim->trmx < 0 ||
            trim->trmx >= window->columns)
            continue;
        // A text runs at most to the window's right edge.
        const auto width = static_cast<int32_t>(std::min<int64_t>(length, window->columns - trim->trmx));
        FTutilwin = TDsubwin(window, 1, width, window->begin_row + trim->trmy,
                             window->begin_column + trim->trmx, FTutilwin);
        if (FTutilwin == nullptr)
            continue;
        const int32_t attributes = trim->trmflags & kDisplayAttributes;
        // Once a box has been drawn the attributes are put even when they are zero, because the
        // text may lie on cells that the box has already marked.
        if (build_state().box_drawn || attributes != 0)
            TDputattr(FTutilwin, attributes);
        TDmvstrwadd(FTutilwin, 0, 0, trim->trmstr);
        if (has(trim->trmflags, FD_TRIM_HOTSPOT))
            announce_hotspot(form, i, trim->trmy, trim->trmx, 1, width);
    }
}

// Builds one simple field into the window: 1, or 0 when a window for it
// cannot be made (the message on standard error).
int32_t build_field(FRAME *form, SIMPLEFLD *field, TDWINDOW *window, int32_t layout_only)
{
    FLDHEAD *header = &field->flhdr;
    FLDTYPEINFO *type = &field->fltype;
    // An invisible field counts as built, but nothing is registered or announced for it. A
    // layout-only build goes on, so that its areas are laid out as well.
    if (has(header->fldflags, FD_FLD_INVISIBLE) && layout_only == 0)
        return 1;
    FTutilwin = TDsubwin(window, header->flmaxy, header->flmaxx, window->begin_row + header->flposy,
                         window->begin_column + header->flposx, FTutilwin);
    if (FTutilwin == nullptr) {
        formsterm::report_window(E_FT0004_FIELD_WINDOW, form, header->fldname);
        return 0;
    }
    if (build_state().map_active)
        ZRFTrfoRegFormObj(form, FT_LOC_FIELD, header->flposy, header->flposx, header->flmaxy,
                          header->flmaxx, header->flseq, 0, 0);
    const bool boxed = has(header->fldflags, FD_FLD_BOXED);
    const bool titled = header->fltitle != nullptr && header->fltitle[0] != '\0';
    if (samefrm == 0) {
        // Lines of a trim box may run through the field's area and must not show inside it. A
        // boxed field clears only its interior, 3 x 18 for a 5 x 20 field, as its border is drawn
        // next; an unboxed field clears the whole area.
        if (build_state().box_drawn) {
            if (boxed && header->flmaxy > 2 && header->flmaxx > 2) {
                FTcurwin = TDsubwin(FTutilwin, header->flmaxy - 2, header->flmaxx - 2,
                                    FTutilwin->begin_row + 1, FTutilwin->begin_column + 1, FTcurwin);
                if (FTcurwin != nullptr)
                    TDerase(FTcurwin);
            } else if (!boxed) {
                TDerase(FTutilwin);
            }
        }
        if (boxed) {
            TDbox(FTutilwin, '|', '-', '+');
            // Set on the surrounding window and not on the field's area, because it is the
            // surrounding window that FTbuild hands to TDboxfix after the last field.
            window->flags |= TD_WIN_BOX_MARKS;
        }
        if (titled && header->fltity >= 0 && header->fltity < FTutilwin->lines && header->fltitx >= 0 &&
            header->fltitx < FTutilwin->columns) {
            // The title runs at most to the end of its line in the field's
            // area, over the box line as plain text.
            const auto room = static_cast<int32_t>(std::min<std::size_t>(
                std::strlen(header->fltitle), static_cast<std::size_t>(FTutilwin->columns - header->fltitx)));
            // The result goes to a local first, so that a failure here drops the title but leaves
            // FTcurwin as it was for the data window below.
            TDWINDOW *line = TDsubwin(FTutilwin, 1, room, FTutilwin->begin_row + header->fltity,
                                      FTutilwin->begin_column + header->fltitx, FTcurwin);
            if (line != nullptr) {
                FTcurwin = line;
                TDputattr(line, 0);
                TDmvstrwadd(line, 0, 0, header->fltitle);
            }
        }
    }
    const int32_t lines = formsterm::data_lines(type);
    FLDVALUE *value = &field->flval;
    ZRTDfield(header->flposx + type->fldatax, header->flposy + value->fldatay, type->fldataln, lines,
              header->flseq, header->fldflags, header->fld2flags, header->flintrp);
    if (titled)
        ZRTDfldtitle(header->flposx + header->fltitx, header->flposy + header->fltity, header->fltitle);
    // The subwindow records are reused from field to field, so FTcurwin and FTutilwin mean the
    // latest field only. Positions are absolute, hence the window's own origin is added to the
    // field's and the data area's offsets.
    FTcurwin = TDsubwin(window, lines, type->fldataln, window->begin_row + header->flposy + value->fldatay,
                        window->begin_column + header->flposx + type->fldatax, FTcurwin);
    if (FTcurwin == nullptr) {
        formsterm::report_window(E_FT0005_DATA_WINDOW, form, header->fldname);
        return 0;
    }
    // Attributes are set only when the window was started afresh; a repeated build leaves those
    // already in the cells and redraws just the value.
    if (samefrm == 0)
        TDsetattr(FTcurwin, header->fldflags & kDisplayAttributes);
    if (!has(header->fldflags, FD_FLD_NO_ECHO) && layout_only == 0)
        formsterm::draw_value(FTcurwin, header, value, lines, type->fldataln);
    formsterm::mark_in_window(FTcurwin, window);
    return 1;
}

// With announce set, each field is enclosed in a pair of begin and end calls to the terminal,
// which must stay balanced. A field that could not be built has reported itself, and the loop goes
// on with the next one.
void build_fields(FRAME *form, FIELD **fields, int32_t count, int32_t is_new, TDWINDOW *window,
                  int32_t layout_only, bool announce)
{
    for (int32_t i = 0; i < count; ++i) {
        FIELD *entry = fields[i];
        if (entry == nullptr)
            continue;
        if (entry->fltag == FD_TABLE) {
            TABLEFLD *table = entry->fld_var.fltblfld;
            if (announce)
                ZRTDnwtbl(table->tfhdr.flseq, table->tfhdr.fldflags);
            FTtblbld(form, table, is_new, window, layout_only);
            if (announce)
                ZRTDedtbl();
        } else {
            SIMPLEFLD *field = entry->fld_var.flregfld;
            if (announce)
                ZRTDnwrsec(field->flhdr.flseq);
            build_field(form, field, window, layout_only);
            if (announce)
                ZRTDedrsec();
        }
    }
}

// The window of a form's field output: FTwin for FTiofrm, else the form's
// own window on the display list.
TDWINDOW *output_window(FRAME *form)
{
    // FTiofrm is the form last passed to FTsetiofrm, which FTbuild calls when it built into its
    // own window. Other forms are looked up, and the result may be null.
    if (form == FTiofrm)
        return FTwin;
    return ZRFTwffWindowForForm(form, has(form->frmflags, FD_FRM_POPUP) ? 1 : 0);
}

}  // namespace

extern "C" {

// Settles target window and size first, then has the form's fields prepared, erases, and draws
// trim before fields, since fields clear trim lines out of their areas. Returns 0 when done or
// when a popup needs nothing, and 1 on a null form, a failed window growth or a failed
// preparation. A null window means FTfullwin.
int32_t FTbuild(FRAME *form, int32_t is_new, TDWINDOW *window, int32_t layout_only)
{
    if (form == nullptr) {
        char text[256];
        ZRUGber(text, sizeof text, E_FT0003_NO_FORM, UG_ERR_ERROR, 0);
        TDwinmsg(text);
        return 1;
    }
    const bool caller_window = window != nullptr;
    TDWINDOW *target = caller_window ? window : FTfullwin;
    // The global samefrm tells build_field that boxes, titles and attributes are still in the
    // window. It becomes 1 only for FTwin and the form built there last; a build into another
    // window leaves last_built alone.
    samefrm = 0;
    if (target == FTwin) {
        if (form == last_built)
            samefrm = 1;
        else
            last_built = form;
    }
    bool rebuild = false;
    if (has(form->frmflags, FD_FRM_REBUILD)) {
        samefrm = 0;
        // The rebuild request holds for one build: it is cleared here and remembered in a local,
        // which later decides whether a popup is drawn and whether ZRQWshfShowHideFlds runs.
        form->frmflags &= ~FD_FRM_REBUILD;
        rebuild = true;
    }
    const bool popup = has(form->frmflags, FD_FRM_POPUP);
    if (popup && is_new == 0 && !rebuild)
        return 0;
    if (target == FTfullwin && (form->frmaxy > FTwmaxy || form->frmaxx > FTwmaxx)) {
        // Each dimension that is too small grows by at least a whole screen: with FTwmaxy 23,
        // ZRLINES 24 and a form of 30 lines the height becomes 23 + max(24, 7) = 47. A dimension
        // that suffices keeps its size.
        const int32_t height =
            form->frmaxy > FTwmaxy ? FTwmaxy + std::max(ZRLINES, form->frmaxy - FTwmaxy) : FTwmaxy;
        const int32_t width =
            form->frmaxx > FTwmaxx ? FTwmaxx + std::max(ZRCOLS, form->frmaxx - FTwmaxx) : FTwmaxx;
        if (!grow_windows(height, width))
            return 1;
        // The old window is freed and its contents are gone, so the target is read again and the
        // form has to be drawn in full.
        target = FTfullwin;
        samefrm = 0;
    }
    if (layout_only == 0 && !popup && target == FTfullwin) {
        // The part of the storage the form uses.
        target->lines = std::min(FTwmaxy, std::max(form->frmaxy, ZRLINES - 1));
        target->columns = std::min(FTwmaxx, std::max(form->frmaxx, minimum_width(form)));
    }
    if (layout_only == 0) {
        if (is_new != 0) {
            if (ZRQWbfBldForm(form) == 1)
                return 1;
        } else if (rebuild && ZRQWshfShowHideFlds(form) == 1) {
            return 1;
        }
    }
    if (samefrm == 0)
        TDerase(target);
    formsterm::BuildState &state = build_state();
    // Cleared before anything is drawn, so that a box from the previous form does not make this
    // form's fields erase their areas. The locator map is filled only on terminals with locator
    // support and not for a layout-only build.
    state = {};
    state.map_active = ZRTDlsLocSupport != 0 && layout_only == 0;
    if (state.map_active)
        ZRFTacsAllocCoordStruct(form);
    const int32_t x = popup ? target->origin_column : form->frposx;
    const int32_t y = popup ? target->origin_row : form->frposy;
    ZRTDnwscrn(form->frname, x, y, form->frmaxx, form->frmaxy, form->frmflags, form->fr2flags);
    if (samefrm == 0 || has(form->frmflags, FD_FRM_TRIM_EVERY_BUILD))
        build_trim(form, target);
    ZRTDnwscrn(form->frname, x, y, form->frmaxx, form->frmaxy, form->frmflags, form->fr2flags);
    build_fields(form, form->frfld, form->frfldno, is_new, target, layout_only, true);
    ZRTDedscrn();
    build_fields(form, form->frnsfld, form->frnsno, is_new, target, layout_only, false);
    // Comes after both field lists, when all boxes that could touch one another are in the window.
    TDboxfix(target);
    if (!caller_window)
        FTsetiofrm(form);
    return 0;
}

// Returns 1 when the value was drawn or need not be, and 0 when there is no window or the value is
// too long. A hidden scrolling field passes the first test, so that its scroll buffer still
// receives the new value before the method leaves.
int32_t FTstr_fld(FLDHEAD *header, FLDTYPEINFO *type, FLDVALUE *value, FRAME *form)
{
    const bool scrolling = has(header->fld2flags, FD_FLD2_SCROLLING);
    const bool hidden = (table_header != nullptr && has(table_header->fldflags, FD_FLD_INVISIBLE)) ||
                        has(header->fldflags, FD_FLD_INVISIBLE);
    if ((hidden && !scrolling) || has(header->fldflags, FD_FLD_NO_ECHO))
        return 1;
    uint16_t count = 0;
    std::memcpy(&count, value->fldisp->db_data, sizeof count);
    if (scrolling && value->flscroll != nullptr && value->flscroll->right >= value->flscroll->left) {
        // Copies no more than the scroll buffer holds: a count of 50 with a 40-character buffer
        // copies 40. The result never exceeds count, so it fits the 16-bit type.
        const auto room = static_cast<uint16_t>(
            std::min<int64_t>(count, value->flscroll->right - value->flscroll->left + 1));
        std::memcpy(value->flscroll->left, value->flbufr, room);
    }
    if (hidden)
        return 1;
    TDWINDOW *window = output_window(form);
    if (window == nullptr)
        return 0;
    // A cell's data column is counted from the table field's edge.
    const FLDHEAD *origin = table_header != nullptr ? table_header : header;
    const int32_t line = origin->flposy + value->fldatay;
    const int32_t column = origin->flposx + type->fldatax;
    const int32_t lines = type->flwidth == type->fldataln ? 1 : formsterm::data_lines(type);
    FTutilwin = TDsubwin(window, lines, type->fldataln, window->begin_row + line,
                         window->begin_column + column, FTutilwin);
    if (FTutilwin == nullptr)
        return 0;
    const int32_t overflow = formsterm::draw_value(FTutilwin, header, value, lines, type->fldataln);
    formsterm::mark_in_window(FTutilwin, window);
    // Both signs are needed: TDxaddstr's report and a count beyond the area, such as 31 characters
    // for 3 lines of 10. A scrolling field is exempt, as it may hold more than it shows.
    if (overflow != 0 && count > int64_t{lines} * type->fldataln && !scrolling) {
        FTwinerr(ERget(FT_TEXT_VALUE_TOO_LONG), 0, header);
        return 0;
    }
    return 1;
}

// Combines the given attributes with those of the cell and its column, puts them on the area and
// passes the result to ZRQWsaSetAttr. A missing window or field, or a cell outside the table,
// changes nothing.
void FTsetda(FRAME *form, int32_t fieldno, int32_t list, int32_t, int32_t column, int32_t row,
             int32_t attributes)
{
    TDWINDOW *window = ZRFTwffWindowForForm(form, 0);
    if (window == nullptr)
        return;
    FIELD *entry = formsterm::field_of(form, fieldno, list);
    if (entry == nullptr)
        return;
    TABLEFLD *table = entry->fltag == FD_TABLE ? entry->fld_var.fltblfld : nullptr;
    int32_t kept_column = 0;
    int32_t kept_row = 0;
    if (table != nullptr) {
        if (column < 0 || column >= table->tfcols || row < 0 || row >= table->tfrows)
            return;
        kept_column = table->tfcurcol;
        kept_row = table->tfcurrow;
        // FTgethdr and FTfindwin take no cell, so the table's current cell is moved to the wanted
        // one while they run. The old position is restored at the end, so no return may be added
        // in between.
        table->tfcurcol = column;
        table->tfcurrow = row;
    }
    FLDHEAD *header = FTgethdr(entry);
    bool shown = header != nullptr && !has(header->fldflags, FD_FLD_INVISIBLE);
    if (table != nullptr) {
        shown = shown && !has(table->tfhdr.fldflags, FD_TBL_INVISIBLE);
        if (shown) {
            // Cell flags are stored row by row: row 2, column 1 of a 4-column table is entry 2 * 4
            // + 1 = 9.
            const int32_t cell = table->tfflags[row * table->tfcols + column];
            ZRFTdcaDecodeCellAttr(cell & (FD_CELL_SET1 | FD_CELL_SET2), &attributes);
            attributes |= header->fldflags & kDisplayAttributes;
            if (has(cell, FD_CELL_HIGHLIGHT))
                attributes |= TD_DISP_REVERSE;
        }
    }
    if (shown) {
        TDWINDOW *area = FTfindwin(entry, window, FTutilwin);
        if (area != nullptr) {
            FTutilwin = area;
            if (has(attributes, kDisplayAttributes))
                TDputattr(area, attributes);
            else
                TDersda(area);
            // Marks the whole area as changed, which must come before mark_in_window, since that
            // call passes on only the rows marked in the area.
            TDtouchwin(area);
            formsterm::mark_in_window(area, window);
            ZRQWsaSetAttr(form, fieldno, list, column, row, attributes & kDisplayAttributes);
        }
    }
    if (table != nullptr) {
        table->tfcurcol = kept_column;
        table->tfcurrow = kept_row;
    }
}

void FTsetiofrm(FRAME *form) { FTiofrm = form; }

// Makes the next build of this form into FTwin count as a repeat that keeps trim, boxes and
// titles; with null the next build draws everything.
void ZRFTspfSetPrevFrm(FRAME *form) { last_built = form; }

void FTtblhdr(FLDHEAD *header) { table_header = header; }

int32_t FTspace(void)
{
    // Negative until the first call. The setting is looked up once and kept, so a later change to
    // it has no effect while the program runs; any status other than yes counts as no.
    static int32_t answer = -1;
    if (answer < 0) {
        char *value = nullptr;
        NMgtAt("ZR_ATTRBYTES_DEFAULT", &value);
        int32_t status = 0;
        ZRUGyn(value, &status);
        answer = status == E_UG0004_ANSWER_YES ? 1 : 0;
    }
    return answer;
}

int32_t FTnewfrm(int32_t flag) { return flag == 0 ? 1 : 0; }

}  // extern "C"
