// The state of an outside graphics package that draws on the forms'
// screen; the forms system only keeps it for the package and never reads
// or writes it.
#include "fe_formsterm.h"

extern "C" {

int32_t GTmap_axis[4] = {0, 1, 2, 3};
int32_t G_datchop = 15000;
void (*G_mfunc)(void) = nullptr;
void (*G_efunc)(void) = nullptr;
char G_last[80] = {};
char G_mfws[12] = {};
char G_dev[20] = {};
int32_t G_cols = 0, G_dloc = 0, G_frame = 0, G_gkserr = 0, G_holdrd = 0, G_homerow = 0, G_idraw = 0,
        G_interactive = 0, G_lines = 0, G_locate = 0, G_mref = 0, G_myterm = 0, G_plotref = 0,
        G_reflevel = 0, G_restrict = 0, G_ttyloc = 0, G_ws = 0;
int32_t G_tc_GE = 0, G_tc_GL = 0, G_tc_bc = 0, G_tc_be = 0, G_tc_bl = 0, G_tc_ce = 0, G_tc_cl = 0,
        G_tc_cm = 0, G_tc_dc = 0, G_tc_do = 0, G_tc_nd = 0, G_tc_re = 0, G_tc_rv = 0, G_tc_up = 0;

}
