/* The front end's datatype session (libformsrt): the process's one ADF_CB,
 * built on the first call of FEadfcb, which starts the datatype facility and
 * applies the date, money, decimal and null-string settings of the
 * environment; every front-end caller and the embedded run time's first
 * session take their session block from it. */
#ifndef FE_SESSION_H
#define FE_SESSION_H

#include <stdint.h>

#include "adf.h"

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

/* Settings of the environment that cannot be used (facility 0x89, severity
 * 0, the setting's value as the one argument); the default stays. */
#define E_UG0020_BAD_DATE_FORMAT  0x890020  /* ZR_DATE_FORMAT */
#define E_UG0021_BAD_MONEY_FORMAT 0x890021  /* ZR_MONEY_FORMAT */
#define E_UG0022_BAD_MONEY_PREC   0x890022  /* ZR_MONEY_PREC */
#define E_UG0023_BAD_DECIMAL      0x890023  /* ZR_DECIMAL */

#define FE_MESSAGE_BUFFER_SIZE 1000   /* the session block's message buffer */

/* The process's session block. The first call starts the facility and
 * builds the block; once the facility has accepted it, every call returns
 * it. When the start fails, the exception EXFEBUG is raised with
 * "FEadfcb(alloc)", "FEadfcb(start)" or "FEadfcb(init)" and null is
 * returned, and every later call raises the same again. No memory for the
 * request list is fatal E_UG0009. */
ADF_CB *FEadfcb(void);

/* The "_bintim" request routine: the current time in seconds into the
 * result's 4 bytes; 0, or E_DB_ERROR (and E_AD9999 in *error) for a result
 * without room for them. */
DB_STATUS ZRUGnfNowFunc(ADF_DBMSINFO *request, DB_DATA_VALUE *input, DB_DATA_VALUE *result,
                        int32_t *error);

/* Applies ZR_APP_DECIMAL to the block: 0 when it is unset, empty, '.' or
 * ',' (which becomes the decimal character); else 5, with the value's first
 * character in *bad. */
int32_t ZRUGlocal_decimal(ADF_CB *cb, char *bad);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
