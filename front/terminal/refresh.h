// What the refresh, the row update, the screen image's own routines and
// the view scrolling share: moves of the terminal's cursor that keep the
// driver's belief of it, the row-change table, the screen image taken as
// the window being sent, and the state of one refresh that its row updates
// and nested refreshes see. Private to libformsrt.
#ifndef FRONT_TERMINAL_REFRESH_H
#define FRONT_TERMINAL_REFRESH_H

#include <cstdint>

#include "fe_screen.h"

namespace td {

// Moves the terminal's cursor (TDsmvcur) from where it is believed to be,
// or from a position given to force cursor addressing, to a position on
// the screen (one outside it is taken to its nearest cell); ZRly and ZRlx
// follow.
void go(int32_t from_row, int32_t from_column, int32_t to_row, int32_t to_column);
inline void go(int32_t to_row, int32_t to_column) { go(ZRly, ZRlx, to_row, to_column); }

// Switches the video attributes and the colour off where they are in
// force (the line-drawing set stays): before the terminal clears or
// scrolls, which some terminals do in the attributes in force.
void attributes_off();

// The row-change entries in use (one per terminal line), each set to
// `column`.
int32_t rows_in_table();
void mark_table(int32_t column);

// The window's top-level ancestor: itself unless it is a sub-window.
TDWINDOW *top_level(TDWINDOW *window);

// While it lives, the screen image itself is the window being sent.
class SendingScreenImage {
public:
    SendingScreenImage();
    ~SendingScreenImage();
    SendingScreenImage(const SendingScreenImage &) = delete;
    SendingScreenImage &operator=(const SendingScreenImage &) = delete;

private:
    TDWINDOW *win_;
    TDWINDOW *pwin_;
    int32_t curwin_;
};

// While TDclrTop sends the first row, every cell of it goes out.
extern bool forcing_cells;

// On xs terminals: a line was cleared during the refresh under way, and the
// window that keeps a copy of the screen image to put back what such a
// clear wiped right of a narrow window (null until first needed).
extern bool xs_line_cleared;
extern TDWINDOW *xs_save_window;

}  // namespace td

#endif
