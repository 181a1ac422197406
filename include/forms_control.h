/* The control blocks the forms run-time statements share with the form
 * layer (libformsrtdata holds the pointers, the forms statements fill
 * them when the forms system starts): the table-field call-backs through
 * which derived fields and aggregates reach rows of a data set that are
 * not on the screen, and the event record of the current display pass. */
#ifndef FORMS_CONTROL_H
#define FORMS_CONTROL_H

#include <stdint.h>

#include "adf.h"
#include "fe_forms.h"
#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

/* The table-field call-backs, six slots in this order. A cell is named
 * by the table field's entry and a column number; its row is the
 * frame's derivation row: a display row, or -1 for a data-set row that is
 * not displayed, which the call-backs then reach directly. */
typedef struct FRS_RFCB {
    /* ZRTBeaEntAct: nonzero when the table field's current data-set row
     * differs from the one recorded at the last entry activation. */
    int32_t (*rf_entact)(void);
    /* ZRTBgrGetRow: the frame's derivation row. */
    int32_t (*rf_getrow)(FRAME *frame);
    /* ZRTBgfGetFlags: the address of the cell's flag word. */
    int32_t *(*rf_getflags)(FRAME *frame, FIELD *entry, int32_t column);
    /* ZRTBgidGetIDBV: the cell's value. */
    DB_DATA_VALUE *(*rf_getdbv)(FRAME *frame, FIELD *entry, int32_t column);
    /* ZRTBasAggSetup: brings the column's cells of every display row up
     * to date and positions a walk over the data set; 0 when the walk may
     * start (an empty walk without a data set). */
    int32_t (*rf_aggsetup)(FRAME *frame, FIELD *entry, int32_t column);
    /* ZRTBanvAggNxVal: the next valid value of the walk into *slot, null
     * after the last. */
    void (*rf_aggnext)(DB_DATA_VALUE **slot);
} FRS_RFCB;

/* The event record of a display pass: 32-bit words, whose layout comes
 * with the forms statements. Word FRS_EV_DERIVING is nonzero while
 * derived fields and aggregates may be computed. */
struct FRS_EVCB;
#define FRS_EV_DERIVING 12

/* Pointers of libformsrtdata, null until the forms system starts. */
extern FRS_RFCB *ZRFDrfcb;
extern struct FRS_EVCB *ZRFDevcb;

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
