// The forms editor's windows of a form: the screen image it edits and the
// third image, growing both, the two undo images, the preview of a form
// and the layout the display rebuild draws under the forms.
#include <cstdint>
#include <initializer_list>

#include "fe_errors.h"
#include "fe_formsterm.h"
#include "fe_terminal.h"
#include "fe_screen.h"
#include "fe_window.h"

namespace {

// Keeps the window images behind the form being edited and copies whole images between them. Each
// frame owns two, the edited one in frscr and a third in untwo, while the undo pair unLast and
// unImage is global and so serves one form at a time. Undo works by overwriting one image with
// another, so growing a form has to grow all four. VTundoalloc makes the undo pair that saving,
// restoring, swapping and growing then use. Previews have a window of their own, and ZRVTlf
// registers a form's image, or a full-screen copy, for the display rebuild to fetch through
// ZRVTgl.
TDWINDOW *screen_of(FRAME *frame) { return static_cast<TDWINDOW *>(frame->frscr); }
TDWINDOW *third_of(FRAME *frame) { return static_cast<TDWINDOW *>(frame->untwo); }

// A blank window of the given size sharing the screen image's origin row;
// null when it cannot be made.
TDWINDOW *form_window(int32_t lines, int32_t columns, int32_t leave)
{
    TDWINDOW *window = TDnewwin(lines, columns, 0, 0);
    if (window != nullptr) {
        window->leave = leave;
        window->clear = 0;
        window->origin_row = ZRTDflu_firstlineused;
    }
    return window;
}

// Passes the window through so that an allocation can be wrapped in place. Callers use the result
// unchecked, so they depend on the error routine not returning.
TDWINDOW *required(TDWINDOW *window, const char *routine)
{
    if (window == nullptr)
        ZRUGbmaBadMemoryAllocation(routine);
    return window;
}

// The layout registration.
FRAME *layout_frame = nullptr;
// Made by the first full registration and kept for later ones.
TDWINDOW *layout_copy = nullptr;
bool layout_full = false;

}  // namespace

extern "C" {

// Only the edited image gets the trim; the third starts blank. The frame's pointers are set once
// both windows exist.
int32_t VTnewfrm(FRAME *frame)
{
    TDWINDOW *screen = form_window(frame->frmaxy, frame->frmaxx, 0);
    if (screen == nullptr) {
        ZRUGbmaBadMemoryAllocation("VTnewfrm-1");
    }
    TDWINDOW *third = form_window(frame->frmaxy, frame->frmaxx, 1);
    if (third == nullptr) {
        // The frame does not hold the first window yet, so it is released here before the error is
        // raised.
        TDdelwin(screen);
        ZRUGbmaBadMemoryAllocation("VTnewfrm-2");
    }
    frame->frscr = screen;
    frame->untwo = third;
    for (int32_t t = 0; t < frame->frtrimno; ++t) {
        TRIM *trim = frame->frtrim[t];
        if (trim->trmstr == nullptr)
            continue;
        // Trim positions count from 0 within the form: a trim at row 0, column 2 appears on the
        // top line after two blanks.
        TDmove(screen, trim->trmy, trim->trmx);
        TDaddstr(screen, trim->trmstr);
    }
    return 1;
}

// Releases the two images and clears the caller's pointer, but does not free the FRAME itself. A
// null argument or an already cleared pointer does nothing.
void ZRVTdfDelFrame(FRAME **frame)
{
    if (frame == nullptr || *frame == nullptr)
        return;
    TDdelwin(screen_of(*frame));
    TDdelwin(third_of(*frame));
    (*frame)->frscr = (*frame)->untwo = nullptr;
    *frame = nullptr;
}

void VTextend(FRAME *frame, int32_t n)
{
    // TDextend's result replaces the old pointer each time, so window pointers taken before this
    // call must not be used after it.
    frame->frscr = required(TDextend(screen_of(frame), n), "VTextend");
    frame->untwo = required(TDextend(third_of(frame), n), "VTextend");
    // The third image holds unLast's contents while unLast grows and gives them back at the end.
    // What the third image held before is lost.
    TDoverwrite(unLast, third_of(frame));
    unLast = required(TDextend(unLast, n), "VTextend");
    unImage = required(TDextend(unImage, n), "VTextend");
    TDoverwrite(third_of(frame), unLast);
}

void VTwide1(FRAME *frame, int32_t n)
{
    TDWINDOW *old = screen_of(frame);
    // The new width comes from frmaxx, not from the old window, so call this before raising
    // frmaxx: with 60 and n 20 it makes 80 columns, but 100 if frmaxx were already 80.
    TDWINDOW *wider = required(form_window(old->lines, frame->frmaxx + n, 0), "VTwide1");
    TDoverwrite(old, wider);
    // Cursor and origin are carried over separately from the cells, so the wider window takes the
    // old one's place unnoticed.
    wider->cursor_row = old->cursor_row;
    wider->cursor_column = old->cursor_column;
    wider->origin_row = old->origin_row;
    TDdelwin(old);
    frame->frscr = wider;
}

void VTwide2(FRAME *frame, int32_t n)
{
    const int32_t lines = unLast->lines;
    const int32_t columns = frame->frmaxx + n;
    TDWINDOW *third = required(form_window(lines, columns, 1), "VTwide2");
    TDWINDOW *last = required(form_window(lines, columns, 0), "VTwide2");
    TDWINDOW *image = required(form_window(unImage->lines, columns, 0), "VTwide2");
    // Both the third image and the new unLast start from the old unLast; the third image's former
    // contents are not kept.
    for (TDWINDOW *copy : {third, last}) {
        TDoverwrite(unLast, copy);
        copy->origin_row = unLast->origin_row;
    }
    TDoverwrite(unImage, image);
    image->origin_row = unImage->origin_row;
    // The old windows go only now, after their cells and origin rows have been read.
    TDdelwin(third_of(frame));
    TDdelwin(unLast);
    TDdelwin(unImage);
    frame->untwo = third;
    unLast = last;
    unImage = image;
}

// Both steps compute frmaxx + n and neither changes frmaxx, so all four images come out equally
// wide. Updating frmaxx is left to the caller.
void VTwider(FRAME *frame, int32_t n)
{
    VTwide1(frame, n);
    VTwide2(frame, n);
}

void VTundoalloc(FRAME *frame)
{
    TDWINDOW *last = required(TDnewwin(frame->frmaxy, frame->frmaxx, frame->frposy, frame->frposx),
                              "VTundoalloc-1");
    TDWINDOW *image = required(TDnewwin(frame->frmaxy, frame->frmaxx, frame->frposy, frame->frposx),
                               "VTundoalloc-2");
    // The old pair is deleted only after both new windows have been made.
    TDdelwin(unLast);
    TDdelwin(unImage);
    unLast = last;
    unImage = image;
    // Both images start as the current screen, so an undo before any save changes nothing.
    for (TDWINDOW *copy : {unLast, unImage}) {
        TDoverwrite(screen_of(frame), copy);
        copy->origin_row = screen_of(frame)->origin_row;
    }
}

// There is one level of undo: each save replaces the previous one. unImage is a separate snapshot
// that this does not touch.
void VTundosave(FRAME *frame) { TDoverwrite(screen_of(frame), unLast); }
void VTundores(FRAME *frame) { TDoverwrite(unLast, screen_of(frame)); }
void VTsvimage(FRAME *frame) { TDoverwrite(screen_of(frame), unImage); }
void VTresimage(FRAME *frame) { TDoverwrite(unImage, screen_of(frame)); }

// Exchanges the screen with unLast, using the third image as scratch. With screen A and unLast B,
// the screen becomes B and unLast A, so a second call brings A back.
void VTswapimage(FRAME *frame)
{
    TDoverwrite(screen_of(frame), third_of(frame));
    TDoverwrite(unLast, screen_of(frame));
    TDoverwrite(third_of(frame), unLast);
}

int32_t VTFormPreview(FRAME *preview, FRAME *form)
{
    TDWINDOW *window = TDnewwin(ZRLINES - 1, ZRCOLS, 0, 0);
    if (window == nullptr)
        return 0;
    window->flags |= TD_WIN_BOX_MARKS;
    preview->frscr = window;
    // The frame position counts from 1 and window cells from 0; a position of 0 gives -1, which
    // the copy loop below skips.
    int32_t row = preview->frposy - 1;
    int32_t column = preview->frposx - 1;
    int32_t rows = form->frmaxy;
    int32_t columns = form->frmaxx;
    if ((preview->frmflags & FD_FRM_BORDER) != 0) {
        TDsbox(window, row, rows, column, columns, '|', '-', '+', 0, 0, 0);
        // The contents move inside the box: 10 by 60 at column 5 leaves 8 by 58 at column 6, and a
        // widened form loses two more columns, leaving 56 at column 7.
        row += 1, rows -= 2, columns -= 2, column += 1;
        if ((form->frmflags & FD_FRM_WIDENED) != 0)
            columns -= 2, column += 1;
    }
    TDWINDOW *source = screen_of(form);
    for (int32_t r = 0; r < rows && r < source->lines && row + r < window->lines; ++r)
        for (int32_t c = 0; c < columns && c < source->columns && column + c < window->columns; ++c) {
            // Skips rather than stops, because later cells of a preview that begins off the top or
            // left edge can still be visible.
            if (row + r < 0 || column + c < 0)
                continue;
            window->text[row + r][column + c] = source->text[r][c];
            window->attributes[row + r][column + c] = source->attributes[r][c];
            window->cell_flags[row + r][column + c] = source->cell_flags[r][c];
        }
    // The loop writes cells without recording changes, so the whole window is marked changed for
    // the refresh to send them.
    TDtouchwin(window);
    TDrefresh(window);
    return 1;
}

void VTCornerHilite(TDWINDOW *window, int32_t row, int32_t column, int32_t rows, int32_t columns,
                    int32_t)
{
    const auto mark = static_cast<unsigned char>(FTattrxlate(VTdistinguish(0)));
    // With one row or one column the same cell is visited again, which changes nothing more. The
    // high four bits of its attribute are kept, and the changed span is not recorded, so the
    // caller must touch the window.
    for (const int32_t r : {row, row + rows - 1})
        for (const int32_t c : {column, column + columns - 1})
            if (r >= 0 && r < window->lines && c >= 0 && c < window->columns)
                window->attributes[r][c] =
                    static_cast<unsigned char>((window->attributes[r][c] & 0xF0) | mark);
}

void VTUpdPreview(FRAME *preview, int32_t corners)
{
    TDWINDOW *window = screen_of(preview);
    // With corners zero the window is just redrawn; marks set by an earlier call stay in its
    // attributes.
    if (corners != 0)
        VTCornerHilite(window, preview->frposy - 1, preview->frposx - 1, preview->frmaxy,
                       preview->frmaxx, 0);
    TDtouchwin(window);
    TDrefresh(window);
}

void VTKillPreview(FRAME *preview)
{
    TDdelwin(screen_of(preview));
    preview->frscr = nullptr;
}

// Looks up frscr on every call, so an image replaced by VTwide1 or VTextend is picked up without
// registering again. Null means that no form is registered.
TDWINDOW *ZRVTgl(void)
{
    if (layout_full)
        return layout_copy;
    return layout_frame != nullptr ? screen_of(layout_frame) : nullptr;
}

void ZRVTlf(FRAME *frame, int32_t on, int32_t full)
{
    TDWINDOW *screen = screen_of(frame);
    if (on != 0) {
        ZRFTstlSetTolmexLayout(ZRVTgl);
        layout_frame = frame;
        // While registered, the form's image takes the view offsets as its origin.
        screen->origin_row = ZRVTcbegy;
        screen->origin_column = ZRVTcbegx;
        layout_full = full != 0;
        if (layout_full) {
            if (layout_copy == nullptr)
                layout_copy = required(TDnewwin(ZRLINES - 1, ZRCOLS, 0, 0), "ZRVTlf");
            TDoverlay(ZRcurscr, 0, 0, layout_copy, 0, 0);
        }
        return;
    }
    ZRFTstlSetTolmexLayout(nullptr);
    layout_frame = nullptr;
    // The form's origin returns to 0,0 and the view offsets pass to ZRcurscr instead.
    screen->origin_row = 0;
    screen->origin_column = 0;
    ZRcurscr->begin_row = ZRVTcbegy;
    ZRcurscr->begin_column = ZRVTcbegx;
    if (ZRVTcbegy < 0 && ZRVTcbegy < ZRcurscr->cursor_row)
        ZRcurscr->cursor_row = -ZRVTcbegy;
    if (ZRVTcbegx < 0 && ZRVTcbegx < ZRcurscr->cursor_column)
        ZRcurscr->cursor_column = -ZRVTcbegx;
}

}  // extern "C"
