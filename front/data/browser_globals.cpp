// The output browser's globals: its trace hook, which the table-field text
// editor shares, and the browse screen's windows and hooks, all null until
// a tool sets the hook or the first browse block makes the screen.
#include "fe_tools.h"

extern "C" {

ZRUF_DIAG_FUNC zruftfdDiagFunc = nullptr;

struct TDWINDOW *titlscr = nullptr;
struct TDWINDOW *statscr = nullptr;
struct TDWINDOW *dispscr = nullptr;
struct TDWINDOW *bordscr = nullptr;
void (*MTputmufunc)(struct MENUHDR *menu) = nullptr;
void (*MTdmpmsgfunc)(const char *format, ...) = nullptr;
int32_t (*MTfsmorefunc)(BCB *bcb, int32_t rows, void *argument) = nullptr;
void (*MTdmpcurfunc)(void) = nullptr;
ZRUF_DIAG_FUNC MTdiagfunc = nullptr;

}
