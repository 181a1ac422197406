// The forms statements' globals: the forms control block, the added forms
// and the display stack, the display loop's state, the with-clause
// parameters, the current table-field statement, the hook slots of the data-set routines, and the areas kept
// for programs that name them.
#include "fe_formsterm.h"
#include "forms_control.h"
#include "forms_tables.h"

extern "C" {

FRS_CB *ZRfrscb = nullptr;

RUNFRM *ZRrootfrm = nullptr;
RUNFRM *ZRstkfrm = nullptr;
RUNFRM *ZRfrmio = nullptr;
int32_t ZRresult = 0;
FRAME *ZRprev = nullptr;
int32_t ZRFRpfwp = 0;
char ZRFRpfnPrevFormName[FRS_NAME_SIZE + 1] = "";
int32_t ZRexted_submu = 0;
int32_t form_mu = 1;
int32_t ZRfromfnames = 0;
int32_t ZRUFlfiLocateFormInit = 0;
int32_t ZRFRtovTmOutVal = 0;
int32_t ZRFRIOIntOpt = 0;
int32_t ZRmenuptr = 0;

// The control characters the terminal layer binds command positions 0 to
// 10 to.
const char ZRvalcomms[FRS_COMMAND_COUNT] = {0x19, 0x03, 0x11, 0x11, 0x14, 0x06,
                                            0x07, 0x02, 0x11, 0x1A, 0x11};

FT_TERMINFO frterminfo = {};
char dmpbuf[FRS_DUMP_BUFFER_SIZE] = "";
FT_PROC ZRFDldrLastDsRow = nullptr;
FT_PROC ZRFDdsrDSRecords = nullptr;

int32_t ZRFR_maxpid = -1;
FRS_PARM_VALUE **ZRFR_gparm = nullptr;

TBSTRUCT *ZRcurtbl = nullptr;
int32_t ZRTBccvChgdColVals = 0;

FRAME *ZRvzkfrm = nullptr;
int32_t ZRclrvzk = 1;

// Kept for programs that refer to them; the system does not use them.
char ZRfrcommno[64] = {};
char ZRfruser[32] = {};
char ZRfrdba[32] = {};
char ZRfrusername[32] = {};
char ZRfrdebuglist[256] = {};

}
