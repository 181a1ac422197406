// Screen dumps for test runs: the screen image, or a form built afresh in
// a window of its own, written as a framed picture into a test file; and
// the dump file the input line writes the screen into when a response
// ends.
#include <cstdio>

#include "fe_formsterm.h"
#include "fe_screen.h"
#include "fe_window.h"

extern "C" {

void FTdumpscr(FRAME *form, FILE *file, int32_t mode, int32_t layout_only)
{
    if (form == nullptr) {
        TDdumpwin(ZRcurscr, file, mode);
        return;
    }
    TDWINDOW *const saved_utility = FTutilwin;
    TDWINDOW *const saved_current = FTcurwin;
    TDWINDOW *window = nullptr;
    TDWINDOW *current = nullptr;
    TDWINDOW *utility = nullptr;
    if (TDonewin(&window, &current, &utility, form->frmaxy, form->frmaxx) == 0) {
        FTutilwin = utility;
        FTcurwin = current;
        FTbuild(form, 1, window, layout_only);
        TDboxfix(window);
        TDdumpwin(window, file, mode);
        TDdelwin(utility);
        TDdelwin(current);
        TDdelwin(window);
    }
    FTutilwin = saved_utility;
    FTcurwin = saved_current;
}

void FTdmpsp(FILE *file) { FTdumpfile = file; }

}  // extern "C"
