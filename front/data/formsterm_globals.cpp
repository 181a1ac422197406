// The forms terminal layer's globals: the form-layer hooks and the table
// the forms statements fill, the windows every display uses, the state of
// the form being built and displayed, the hooks and state of an outside
// graphics package, and the menu line's switches.
#include "fe_formsterm.h"

extern "C" {

FT_PROC fdutprocs[FT_PROC_COUNT] = {};

int32_t FTvzk = 0;

FT_GETHDR_HOOK FTgethdr = nullptr;
FT_GETTYPE_HOOK FTgettype = nullptr;
FT_GETVAL_HOOK FTgetval = nullptr;
FT_PROC FTrngchk = nullptr;
FT_VALFLD_HOOK FTvalfld = nullptr;
FT_DMPCUR_HOOK FTdmpcur = nullptr;
FT_FIELDVAL_HOOK FTfieldval = nullptr;
FT_SQLEXEC_HOOK FTsqlexec = nullptr;
FT_INVALIDATEAGG_HOOK ZRFTiaInvalidateAgg = nullptr;
FT_PROCESSAGGDEPS_HOOK ZRFTpadProcessAggDeps = nullptr;
FT_INVALIDALLAGGS_HOOK ZRFTiaaInvalidAllAggs = nullptr;
FT_GOTOCHK_HOOK ZRFTgtcGoToChk = nullptr;
FT_LASTDSROW_HOOK ZRFTldrLastDsRow = nullptr;
FT_DSRECORDS_HOOK ZRFTdsrDSRecords = nullptr;

TDWINDOW *FTfullwin = nullptr;
TDWINDOW *FTcurwin = nullptr;
TDWINDOW *FTutilwin = nullptr;
TDWINDOW *ZRFTdatwin = nullptr;
TDWINDOW *FTwin = nullptr;
int32_t FTwmaxy = 0;
int32_t FTwmaxx = 0;
int32_t ZRFTscScreenCleared = 0;
FT_LAYOUT_CALLBACK ZRFTdvl = nullptr;

TDWINDOW *frmodewin = nullptr;
int32_t ftvalnext = 1;
int32_t ftvalprev = 0;
int32_t ftvalmenu = 0;
int32_t ftvalanymenu = 0;
int32_t ftvalfrskey = 0;
int32_t ftactnext = 1;
int32_t ftactprev = 0;

FILE *FTdumpfile = nullptr;
int16_t FTgtflg = 0;
void (*zrgtclrfunc)(void) = nullptr;
void (*zrgtreffunc)(void) = nullptr;
int32_t (*zrgtctlfunc)(int32_t, int32_t) = nullptr;
void (*zrgtsupdfunc)(int32_t) = nullptr;
int32_t (*zrgtmreffunc)(void) = nullptr;
void (*zrgtslimfunc)(int32_t) = nullptr;
int32_t (*zrgteditfunc)(void *) = nullptr;

// The graphics package's own state, kept here for it.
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

int32_t samefrm = 0;
FRAME *FTiofrm = nullptr;
FRAME *FTfrm = nullptr;

MENUHDR *ZRFTcurmenu = nullptr;
int32_t ftshmumap = 1;
int32_t mutype = 0;
int32_t mu_where = 0;
int32_t mu_popup = 0;
int32_t mu_statline = 0;
int32_t mubutton = 0;
int32_t FTuselotus = 0;
TDWINDOW *MUswin = nullptr;
TDWINDOW *MUsdwin = nullptr;
char *ZRFTmpbMenuPrintBuf = nullptr;

}
