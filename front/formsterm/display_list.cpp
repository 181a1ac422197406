// The display list: one node per form on the screen, from the full-screen
// form at the bottom to the form in control at the top, each pop-up in a
// window of its own. It follows the forms statements' stack of displayed
// forms, places new pop-ups, and composes the forms bottom-up into one
// window when the screen is repainted. Full-screen forms share FTfullwin
// and are seen through the screen image's view, whose offsets each node
// keeps.
#include <algorithm>

#include "display_list.h"
#include "fe_errors.h"
#include "fe_memory.h"
#include "fe_screen.h"
#include "fe_terminal.h"
#include "fe_workstation.h"
#include "form_build.h"

namespace {

// Head of a doubly linked list: older leads down to the bottom form, newer leads back up. The top
// node's newer must stay null, because the upward walks stop there.
DISPLIST *top = nullptr;
// Freed nodes are kept for reuse, so they live under a tag of the list's
// own: the caller's current tag may be freed while they wait.
DISPLIST *free_nodes = nullptr;
// Zero means that no tag has been taken yet; the first node that can't come from the free list
// takes one.
FE_TAG node_tag = 0;
// Created at the first rebuild and then kept. Its cells are allocated for the widest case, and
// only its column count is changed later.
TDWINDOW *composite = nullptr;
bool redisplay_pending = false;
// Largest bottom_of among the pop-ups met in the latest rebuild, zero if there were none.
int32_t composed_bottom = 0;
// Largest bottom_of among the pop-ups taken down by the latest FTsyncdisp, which resets it on
// entry.
int32_t removed_bottom = 0;

bool has(int32_t flags, int32_t bits) { return (flags & bits) != 0; }
bool is_popup(const DISPLIST *node) { return has(node->flags, FT_DL_POPUP); }

// The lowest screen line a pop-up covers (exclusive).
int32_t bottom_of(const DISPLIST *node)
{
    const TDWINDOW *window = node->window;
    if (window->parent != nullptr)
        return window->parent->lines + window->parent->begin_row;
    return window->origin_row + window->lines;
}

// Relies on the node arriving cleared from ZRFTdlaDispListAlloc, since its newer link is not set
// here.
void push(DISPLIST *node)
{
    node->older = top;
    if (top != nullptr)
        top->newer = node;
    top = node;
}

// The error call must not return for UG_ERR_FATAL: the compiler is told that the point after it
// can't be reached, so coming back would be undefined behaviour.
[[noreturn]] void fatal(int32_t message, FRAME *form)
{
    ZRUGerr(message, UG_ERR_FATAL, 1, form->frname);
    __builtin_unreachable();
}

// The column mode of a new node on a terminal that switches widths.
int32_t width_mode(const FRAME *form)
{
    if (ZRTDccsCanChgSize == 0)
        return 0;
    if (form != nullptr && has(form->frmflags, FD_FRM_WIDE))
        return FT_DL_WIDE;
    if (form != nullptr && has(form->frmflags, FD_FRM_NARROW))
        return FT_DL_NARROW;
    return ZRTDiswide != 0 ? FT_DL_WIDE : FT_DL_NARROW;
}

// A new pop-up's window at 0-based (line, column); the node keeps the
// window inside a border.
TDWINDOW *popup_window(FRAME *form, int32_t line, int32_t column)
{
    const bool bordered = has(form->frmflags, FD_FRM_BORDER);
    const int32_t extra = bordered ? 2 : 0;
    TDWINDOW *window = TDnewwin(form->frmaxy + extra, form->frmaxx + extra, line, column);
    if (window == nullptr)
        fatal(E_FT003D_POPUP_WINDOW, form);
    if (!bordered) {
        // The screen position moves to the origin fields and begin_row and begin_column become
        // zero, so that field windows, placed at begin_row plus the field's line, are counted from
        // the form's own corner.
        window->origin_row = line;
        window->origin_column = column;
        window->begin_row = window->begin_column = 0;
        return window;
    }
    TDbox(window, '|', '-', '+');
    TDboxfix(window);
    TDWINDOW *inside = TDsubwin(window, form->frmaxy, form->frmaxx, line + 1, column + 1, nullptr);
    if (inside == nullptr)
        fatal(E_FT003E_POPUP_INSIDE, form);
    inside->origin_row = line + 1;
    inside->origin_column = column + 1;
    inside->begin_row = inside->begin_column = 0;
    // The inner window is treated as a window in its own right while displayed. ZRFTpdlPopDispList
    // must set this flag again before deleting it.
    inside->flags &= ~uint32_t{TD_WIN_SUBWINDOW};
    return inside;
}

// The screen image's view folded into its cursor, the view reset.
void fold_view()
{
    ZRcurscr->cursor_row += ZRcurscr->begin_row;
    ZRcurscr->cursor_column += ZRcurscr->begin_column;
    ZRcurscr->begin_row = ZRcurscr->begin_column = 0;
}

void process_aggregates(FRAME *form)
{
    if (ZRFTpadProcessAggDeps != nullptr)
        ZRFTpadProcessAggDeps(form);
}

// Scrolls the view so that the field window `field` is visible.
void show_field(const TDWINDOW *field)
{
    const int32_t visible = ZRLINES - ZRTDflu_firstlineused - 1;
    const int32_t half = visible / 2;
    const int32_t shown_top = -ZRcurscr->begin_row;
    const int32_t line = field->begin_row;
    if (line < shown_top) {
        // A field on the first screenful brings the view right back to the top of the form.
        ZRcurscr->begin_row = line < visible - 1 ? 0 : std::min(0, ZRcurscr->begin_row + half);
    } else if (line > shown_top + visible - 1) {
        ZRcurscr->begin_row = line + half - 1 > FTwin->lines - 1 ? -(FTwin->lines - visible)
                                                                  : -(line - (visible - half));
    }
}

bool rebuilds(const FRAME *form, int32_t bits) { return has(form->frmflags, bits); }

}  // namespace

namespace formsterm {

int32_t composed_popup_bottom() { return composed_bottom; }
int32_t removed_popup_bottom() { return removed_bottom; }
DISPLIST *top_node() { return top; }
TDWINDOW *composite_window() { return composite; }
// Null both for an empty list and for a list of one node.
DISPLIST *node_below_top() { return top != nullptr ? top->older : nullptr; }

}  // namespace formsterm

extern "C" {

// Hands out a cleared node that is not yet on the display list. Freed nodes are used first, and
// new memory is requested one node at a time.
DISPLIST *ZRFTdlaDispListAlloc(void)
{
    DISPLIST *node = free_nodes;
    if (node != nullptr) {
        free_nodes = node->newer;
    } else {
        if (node_tag == 0)
            node_tag = FEgettag();
        int32_t status = 0;
        node = static_cast<DISPLIST *>(FEreqmem(node_tag, sizeof(DISPLIST), 1, &status));
        if (node == nullptr)
            ZRUGbmaBadMemoryAllocation("ZRFTdla");
    }
    *node = {};
    return node;
}

// The node is cleared before it is linked, since clearing wipes the link too. The free list is
// chained through newer, and the memory itself is kept.
void ZRFTfdlFreeDispList(DISPLIST *node)
{
    *node = {};
    node->newer = free_nodes;
    free_nodes = node;
}

// Releases what the node holds but does not unlink it, so the caller must already have moved the
// top past it. A full-screen node's window is left alone because the other full-screen nodes share
// it.
void ZRFTpdlPopDispList(DISPLIST *node)
{
    FRAME *form = node->form;
    form->frmflags &= ~FD_FRM_REDISPLAY;
    if (is_popup(node)) {
        TDWINDOW *window = node->window;
        ZRFTrfuoResetFldUpdOpt(window);
        if (window->parent != nullptr) {
            // The window inside the border shares its parent's cells.
            TDWINDOW *border = window->parent;
            // Puts back the flag that popup_window cleared, so that the window is again marked as
            // a subwindow when it is deleted. The inner window goes before its border.
            window->flags |= TD_WIN_SUBWINDOW;
            TDdelwin(window);
            TDdelwin(border);
        } else {
            TDdelwin(window);
        }
        // Keeps FTwin from pointing at a deleted window; the pointer is compared here, not
        // followed.
        if (FTwin == window)
            FTwin = FTfullwin;
    }
    ZRQWdfDelForm(form);
    ZRFTfdlFreeDispList(node);
}

// Brings the list into step with the form now in control. For a form already displayed, the nodes
// above it are popped; for a new one, a node is pushed on top without popping; a null form empties
// the list. The result is the pop-up fit code, replaced by the placement code when a new pop-up
// floats, and zero for a form without the pop-up flag.
int32_t FTsyncdisp(FRAME *form, int32_t is_new)
{
    removed_bottom = 0;
    if (is_new == 0 || form == nullptr) {
        while (top != nullptr && top->form != form) {
            DISPLIST *node = top;
            if (is_popup(node))
                removed_bottom = std::max(removed_bottom, bottom_of(node));
            // The older link must be read before the pop, which clears the node.
            top = node->older;
            ZRFTpdlPopDispList(node);
            if (top != nullptr)
                top->newer = nullptr;
        }
        // The search has emptied the list without finding the form, so there is nothing left to go
        // back to.
        if (top == nullptr && form != nullptr)
            fatal(E_FT003C_NOT_DISPLAYED, form);
    }
    if (form == nullptr) {
        ZRFTspfSetPrevFrm(nullptr);
        return 0;
    }
    int32_t result = 0;
    if (has(form->frmflags, FD_FRM_POPUP)) {
        result = ZRFTfpfFitPopupForm(form);
        // With this result the form loses its pop-up flag, so the rest of the function handles it
        // as a full-screen form.
        if (result == 2)
            form->frmflags &= ~FD_FRM_POPUP;
    }
    TDWINDOW *window = FTfullwin;
    if (has(form->frmflags, FD_FRM_POPUP)) {
        if (is_new != 0) {
            DISPLIST *node = ZRFTdlaDispListAlloc();
            node->form = form;
            node->flags = FT_DL_POPUP | width_mode(nullptr);
            push(node);
            int32_t line = 0;
            int32_t column = 0;
            // A fixed position is 1-based, so (5, 10) becomes (4, 9). If either coordinate is zero
            // the form floats, and the position that ZRFTsfpSetFloatPos leaves in the form is used
            // as it stands, already 0-based.
            if (form->frposy != 0 && form->frposx != 0) {
                line = form->frposy - 1;
                column = form->frposx - 1;
            } else {
                result = ZRFTsfpSetFloatPos(form);
                line = form->frposy;
                column = form->frposx;
            }
            node->window = popup_window(form, line, column);
        }
        // Pop-ups are placed by screen position, so the scroll offsets of the form below must not
        // shift them.
        fold_view();
        window = top->window;
    } else {
        if (is_new != 0) {
            DISPLIST *node = ZRFTdlaDispListAlloc();
            node->form = form;
            node->window = FTfullwin;
            node->flags = width_mode(form);
            push(node);
            // A new full-screen form is shown from its upper left corner, whatever the last form
            // had been scrolled to.
            ZRcurscr->begin_row = ZRcurscr->begin_column = 0;
        }
        window = FTfullwin;
    }
    // Set before the form is built, and compared with FTfullwin afterwards to find out whether the
    // shared window was replaced.
    FTwin = window;
    FTsetiofrm(form);
    FTbuild(form, is_new, window, 0);
    // An older form has come back into control, so its part of the screen may still show the forms
    // just removed. The flag makes the next redraw or display check compose it again.
    if (is_new == 0 && samefrm == 0) {
        form->frmflags |= FD_FRM_REDISPLAY;
        redisplay_pending = true;
    }
    // FTwin was set from FTfullwin above, so a difference means that the shared window changed in
    // between. The full-screen nodes further down still hold the former pointer and must all be
    // moved to the new one.
    if (top != nullptr && !is_popup(top) && FTwin != FTfullwin) {
        FTwin = FTfullwin;
        for (DISPLIST *node = top; node != nullptr; node = node->older)
            if (!is_popup(node))
                node->window = FTfullwin;
    }
    FTfrm = form;
    return result;
}

// Hides the top form alone. A pending redisplay is dropped too, so that ZRFTdcDispChk does not
// repaint for it.
void FTfrminvis(void)
{
    if (top == nullptr)
        return;
    top->flags |= FT_DL_HIDDEN;
    top->form->frmflags &= ~FD_FRM_REDISPLAY;
}

void FTfrmvis(void)
{
    if (top != nullptr)
        top->flags &= ~FT_DL_HIDDEN;
}

// Finds the topmost full-screen node. If the list holds only pop-ups, the bottom one is returned
// instead, so callers that need a full-screen form must check the flag; null means an empty list.
DISPLIST *ZRFTfsfFullScreenForm(void)
{
    DISPLIST *node = top;
    if (node == nullptr)
        return nullptr;
    for (; node->older != nullptr; node = node->older)
        if (!is_popup(node))
            return node;
    return node;
}

// When the top form is a pop-up or the list is empty, row and column are left untouched, so the
// caller must test fullscreen first.
void ZRFTgdiGetDispInfo(int32_t *fullscreen, int32_t *row, int32_t *column)
{
    if (top == nullptr || is_popup(top)) {
        *fullscreen = 0;
        return;
    }
    *fullscreen = 1;
    *row = top->row_offset;
    *column = top->column_offset;
}

// With everywhere set, the whole list is searched from the top down. Otherwise the search starts
// at the topmost full-screen form and goes up, so forms covered by it are not found.
TDWINDOW *ZRFTwffWindowForForm(FRAME *form, int32_t everywhere)
{
    DISPLIST *node = everywhere != 0 ? top : ZRFTfsfFullScreenForm();
    for (; node != nullptr; node = everywhere != 0 ? node->older : node->newer)
        if (node->form == form)
            return node->window;
    return nullptr;
}

void ZRFTsiiSetItemInfo(int32_t column, int32_t row, int32_t width, int32_t height)
{
    if (top == nullptr)
        return;
    top->item_column = column;
    top->item_row = row;
    top->item_width = width;
    top->item_height = height;
}

// Saves the scroll position in the top node, from which FTredraw restores it and
// ZRFTrdRebuildDisplay reads it.
void ZRFTsccSetCurCoord(void)
{
    if (top == nullptr)
        return;
    top->row_offset = ZRcurscr->begin_row;
    top->column_offset = ZRcurscr->begin_column;
}

// Returns 1 if the composite window can't be created, and 0 otherwise, even for an empty list. It
// fills the window but does not paint the terminal; callers refresh it themselves.
int32_t ZRFTrdRebuildDisplay(void)
{
    composed_bottom = 0;
    if (composite == nullptr) {
        composite = TDnewwin(ZRLINES - 1, ZRTDAllocSize, 0, 0);
        if (composite == nullptr)
            return 1;
        composite->viewport_relative = 0;
        composite->origin_row = ZRTDflu_firstlineused;
    }
    // Follows the screen's current width, but never goes beyond the columns that were allocated.
    composite->columns = std::min(ZRcurscr->columns, ZRTDAllocSize);
    DISPLIST *start = ZRFTfsfFullScreenForm();
    if (start == nullptr)
        return 0;
    // The lowest hidden node from the topmost full-screen form upwards becomes the starting point,
    // so the forms beneath it are left out of the picture.
    for (DISPLIST *node = start; node != nullptr; node = node->newer)
        if (has(node->flags, FT_DL_HIDDEN)) {
            start = node;
            break;
        }
    TDerase(composite);
    for (DISPLIST *node = start; node != nullptr; node = node->newer) {
        const bool hidden = has(node->flags, FT_DL_HIDDEN);
        // A pop-up at the very bottom of the list has no form behind it, so the layout window, if
        // there is one, supplies the background.
        const bool alone = is_popup(node) && node->older == nullptr;
        if ((hidden || alone) && ZRFTdvl != nullptr) {
            TDWINDOW *layout = ZRFTdvl();
            if (layout != nullptr) {
                TDoverlay(layout, -layout->origin_row, -layout->origin_column, composite, 0, 0);
                layout->origin_row = layout->origin_column = 0;
            }
        }
        // A hidden form is not drawn, but the nodes above it still are. A lone pop-up is drawn
        // even when hidden.
        if (hidden && !alone)
            continue;
        FRAME *form = node->form;
        if (is_popup(node)) {
            composed_bottom = std::max(composed_bottom, bottom_of(node));
            // Forces FTbuild to fill the pop-up's window again rather than rely on what it holds.
            form->frmflags |= FD_FRM_REBUILD;
            if (FTbuild(form, 0, node->window, 0) != 0)
                continue;
            TDboxfix(node->window);
            // For a bordered pop-up the outer window is copied, so the border comes along, and its
            // place is in begin_row. An unbordered one has its place in origin_row. The
            // composite's own origin is subtracted: screen row 5 with the composite starting at
            // row 1 lands on its row 4.
            TDWINDOW *source = node->window->parent != nullptr ? node->window->parent : node->window;
            const int32_t row = node->window->parent != nullptr ? source->begin_row : source->origin_row;
            const int32_t column =
                node->window->parent != nullptr ? source->begin_column : source->origin_column;
            TDoverlay(source, 0, 0, composite, row - composite->origin_row, column);
        } else {
            if (FTbuild(form, 0, node->window, 0) != 0)
                continue;
            TDoverlay(node->window, -node->row_offset, -node->column_offset, composite, 0, 0);
        }
    }
    return 0;
}

// Repaints from the top form's state. The composite is used if a layout hook is set, or if the top
// form is a pop-up, hidden or flagged for rebuild; otherwise its window is refreshed directly. The
// event block's pass_word is held at 1 meanwhile and restored at the end.
void ZRFTrRedisp(void)
{
    FRS_EVCB *event = ZRFTevcb;
    const int32_t kept = event != nullptr ? event->pass_word : 0;
    if (event != nullptr)
        event->pass_word = 1;
    auto show_composite = [] {
        TDtouchwin(composite);
        composite->flags |= TD_WIN_BOX_MARKS;
        TDmove(composite, 0, 0);
        TDrefresh(composite);
    };
    if (top == nullptr) {
    } else if (ZRFTdvl != nullptr) {
        if (ZRFTrdRebuildDisplay() == 0)
            show_composite();
    } else if (is_popup(top) || has(top->flags, FT_DL_HIDDEN) ||
               rebuilds(top->form, FD_FRM_REBUILD | FD_FRM_REDISPLAY)) {
        if (ZRFTrdRebuildDisplay() == 0) {
            // Covers the pop-ups and the first full-screen form under them; forms further down are
            // hidden behind that one.
            for (DISPLIST *node = top; node != nullptr; node = node->older) {
                process_aggregates(node->form);
                if (!is_popup(node))
                    break;
            }
            show_composite();
        }
    } else {
        process_aggregates(top->form);
        TDtouchwin(FTwin);
        TDrefresh(FTwin);
    }
    if (event != nullptr)
        event->pass_word = kept;
}

void ZRFTdcDispChk(void)
{
    if (top == nullptr || !rebuilds(top->form, FD_FRM_REDISPLAY))
        return;
    // Undoes fold_view: with a saved offset of -10, screen row 20 becomes row 30 again.
    if (is_popup(top)) {
        ZRcurscr->begin_row = top->row_offset;
        ZRcurscr->begin_column = top->column_offset;
        ZRcurscr->cursor_row -= top->row_offset;
        ZRcurscr->cursor_column -= top->column_offset;
    }
    ZRFTsccSetCurCoord();
    if (ZRFTrdRebuildDisplay() == 0) {
        TDtouchwin(composite);
        TDrefresh(composite);
    }
    redisplay_pending = false;
    top->form->frmflags &= ~FD_FRM_REDISPLAY;
}

// Switches the terminal to the width recorded in the top node. The menu is told only when
// ZRTDscSizeChg returns nonzero.
void ZRFTcsChgSize(void)
{
    if (ZRTDccsCanChgSize == 0 || top == nullptr)
        return;
    const int32_t wide = has(top->flags, FT_DL_WIDE) ? 1 : 0;
    if (ZRTDscSizeChg(wide) != 0)
        ZRFTmscMenuSizeChg(wide);
}

// Makes a window over the data area of a field, or of a table field's current entry, leaving out
// title and frame. The result is null if any description or the window is missing. Passing the
// previous window as reuse lets TDsubwin take it over.
TDWINDOW *FTfindwin(FIELD *entry, TDWINDOW *window, TDWINDOW *reuse)
{
    FLDHEAD *header = entry->fltag == FD_TABLE ? &entry->fld_var.fltblfld->tfhdr : FTgethdr(entry);
    FLDTYPEINFO *type = FTgettype(entry);
    FLDVALUE *value = FTgetval(entry);
    if (header == nullptr || type == nullptr || value == nullptr || window == nullptr)
        return nullptr;
    int32_t line = header->flposy + value->fldatay;
    const int32_t column = header->flposx + type->fldatax;
    return TDsubwin(window, formsterm::data_lines(type), type->fldataln, window->begin_row + line,
                    window->begin_column + column, reuse);
}

// Finds a field for the cursor, beginning at *fieldno and wrapping round: with 5 fields and a
// start of 3 the order is 3, 4, 0, 1, 2. An out-of-range start counts as 0. If no field qualifies,
// *fieldno and frcurfld become 0 and the result is null.
TDWINDOW *FTgetwin(FRAME *form, int32_t *fieldno)
{
    const int32_t count = form->frfldno;
    if (count < 1) {
        *fieldno = 0;
        form->frcurfld = 0;
        return nullptr;
    }
    const int32_t mode = FTcurdisp();
    const bool query_allowed = mode == 2 || mode == 3;
    const int32_t start = *fieldno >= 0 && *fieldno < count ? *fieldno : 0;
    for (int32_t step = 0; step < count; ++step) {
        const int32_t at = (start + step) % count;
        FIELD *entry = form->frfld[at];
        if (entry == nullptr)
            continue;
        if (entry->fltag != FD_TABLE) {
            FLDHEAD *header = FTgethdr(entry);
            if (header == nullptr || has(header->fld2flags, FD_FLD2_DISPLAY_ONLY) ||
                has(header->fldflags, FD_FLD_INVISIBLE) ||
                (!query_allowed && has(header->fldflags, FD_FLD_QUERY_ONLY)))
                continue;
            *fieldno = at;
            return FTfindwin(entry, FTwin, ZRFTdatwin);
        }
        TABLEFLD *table = entry->fld_var.fltblfld;
        if (has(table->tfhdr.fldflags, FD_TBL_INVISIBLE | FD_TBL_NO_VISIBLE_COLUMN) || table->tfcols < 1)
            continue;
        const bool table_query = has(table->tfhdr.fldflags, FD_TBL_QUERY | FD_TBL_FILL);
        const int32_t first = table->tfcurcol >= 0 && table->tfcurcol < table->tfcols ? table->tfcurcol : 0;
        int32_t chosen = -1;
        // Looks for a column the user can enter, starting at the current one and wrapping.
        for (int32_t c = 0; c < table->tfcols && chosen < 0; ++c) {
            const int32_t column = (first + c) % table->tfcols;
            const int32_t flags = table->tfflds[column]->flhdr.fldflags;
            const int32_t flags2 = table->tfflds[column]->flhdr.fld2flags;
            if (!has(flags, FD_COL_DISPLAY_ONLY | FD_FLD_INVISIBLE) && !has(flags2, FD_FLD2_DISPLAY_ONLY) &&
                (table_query || !has(flags, FD_FLD_QUERY_ONLY)))
                chosen = column;
        }
        // No column can be entered, so the first visible one is taken, which still lets the cursor
        // rest in a read-only table.
        for (int32_t column = 0; column < table->tfcols && chosen < 0; ++column)
            if (!has(table->tfflds[column]->flhdr.fldflags, FD_FLD_INVISIBLE))
                chosen = column;
        if (chosen < 0)
            continue;
        table->tfcurcol = chosen;
        *fieldno = at;
        return FTfindwin(entry, FTwin, ZRFTdatwin);
    }
    *fieldno = 0;
    form->frcurfld = 0;
    return nullptr;
}

void FTrefresh(void)
{
    TDtouchwin(FTwin);
    TDrefresh(FTwin);
    ZRQWrRefresh();
}

void FTredraw(FRAME *form, int32_t, int32_t fieldno, int32_t whole)
{
    constexpr int32_t kRepainted = FD_FRM_REDISPLAY | FD_FRM_REBUILD | FD_FRM_ATTRS_CHANGED;
    ZRFTcsChgSize();
    if (whole != 0) {
        ZRFTrRedisp();
        form->frmflags &= ~kRepainted;
        return;
    }
    // Remembered because the field branch below may clear the flag after rebuilding.
    const int32_t rebuild_at_entry = form->frmflags & FD_FRM_REBUILD;
    // Must come before show_field, which works out its scrolling from the view's present offsets.
    if (top != nullptr && !is_popup(top)) {
        ZRcurscr->begin_row = top->row_offset;
        ZRcurscr->begin_column = top->column_offset;
    }
    const bool popup_repaint = top != nullptr && is_popup(top) && rebuilds(top->form, FD_FRM_REDISPLAY);
    if (popup_repaint) {
        ZRFTrRedisp();
        top->form->frmflags &= ~kRepainted;
    }
    if (fieldno != -1 && fieldno >= 0 && fieldno < form->frfldno) {
        bool rebuilt = false;
        if (rebuilds(form, FD_FRM_REBUILD_BEFORE_REFRESH | FD_FRM_REBUILD | FD_FRM_REDISPLAY)) {
            FTbuild(form, 0, FTwin, 0);
            TDboxfix(FTwin);
            form->frmflags &= ~kRepainted;
            rebuilt = true;
        }
        TDWINDOW *field = FTfindwin(form->frfld[fieldno], FTwin, FTutilwin);
        if (field != nullptr) {
            FTutilwin = field;
            show_field(field);
            TDmove(field, 0, 0);
            // After a rebuild the whole window has changed, so painting is left to the refresh of
            // the window further down.
            if (!rebuilt)
                TDrefresh(field);
        }
    }
    if (popup_repaint)
        return;
    // A cleared screen has lost the forms beneath the pop-up as well, so refreshing its own window
    // would not be enough.
    if (ZRFTscScreenCleared != 0 && top != nullptr && is_popup(top)) {
        ZRFTrRedisp();
        form->frmflags &= ~FD_FRM_ATTRS_CHANGED;
        ZRFTscScreenCleared = 0;
        return;
    }
    // For a bordered pop-up the outer window is refreshed, so that the border is painted with the
    // form.
    TDWINDOW *window = FTwin->parent != nullptr ? FTwin->parent : FTwin;
    if (ZRFTscScreenCleared != 0 || rebuilds(form, FD_FRM_ATTRS_CHANGED)) {
        TDtouchwin(window);
        form->frmflags &= ~FD_FRM_ATTRS_CHANGED;
        ZRFTscScreenCleared = 0;
    }
    // Reached with the flag still set when the field branch did not rebuild, for instance because
    // fieldno was -1.
    if (rebuild_at_entry != 0 && rebuilds(form, FD_FRM_REBUILD)) {
        FTbuild(form, 0, FTwin, 0);
        TDtouchwin(window);
    }
    TDrefresh(window);
    if (rebuilds(form, FD_FRM_REBUILD_BEFORE_REFRESH))
        ZRFTsccSetCurCoord();
}

// A column of -1 on a table field marks the whole table; otherwise just the data area is marked.
// The form may be anywhere on the display list.
void FTmarkfield(FRAME *form, int32_t fieldno, int32_t list, int32_t, int32_t column, int32_t)
{
    TDWINDOW *window = ZRFTwffWindowForForm(form, 1);
    FIELD *entry = formsterm::field_of(form, fieldno, list);
    if (window == nullptr || entry == nullptr)
        return;
    TDWINDOW *area = nullptr;
    if (entry->fltag == FD_TABLE && column == -1) {
        const FLDHEAD *header = &entry->fld_var.fltblfld->tfhdr;
        area = TDsubwin(window, header->flmaxy, header->flmaxx, window->begin_row + header->flposy,
                        window->begin_column + header->flposx, FTutilwin);
    } else {
        area = FTfindwin(entry, window, FTutilwin);
    }
    if (area != nullptr) {
        FTutilwin = area;
        TDtouchwin(area);
        formsterm::mark_in_window(area, window);
    }
}

// Blanks the table's full rectangle and paints that before reporting the table as invisible.
void FTtfinvis(FRAME *form, int32_t fieldno, int32_t list)
{
    const TABLEFLD *table = formsterm::table_of(form, fieldno, list);
    if (table == nullptr)
        return;
    const FLDHEAD *header = &table->tfhdr;
    TDWINDOW *area = TDsubwin(FTwin, header->flmaxy, header->flmaxx, FTwin->begin_row + header->flposy,
                              FTwin->begin_column + header->flposx, FTutilwin);
    if (area != nullptr) {
        FTutilwin = area;
        TDerase(area);
        formsterm::mark_in_window(area, FTwin);
    }
    TDrefresh(FTwin);
    ZRQWtvTblVis(form, fieldno, list, 0);
}

void FTtfvis(FRAME *form, int32_t fieldno, int32_t list)
{
    TABLEFLD *table = formsterm::table_of(form, fieldno, list);
    if (table == nullptr)
        return;
    ZRQWtvTblVis(form, fieldno, list, 1);
    const int32_t kept = samefrm;
    // Cleared during the build so that the table is not treated as part of an unchanged form, then
    // put back for the caller.
    samefrm = 0;
    formsterm::build_state() = {};
    FTtblbld(form, table, 0, FTwin, 0);
    samefrm = kept;
    TDboxfix(FTwin);
    TDtouchwin(FTwin);
    TDrefresh(FTwin);
}

}  // extern "C"
