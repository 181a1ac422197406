/* For the C test programs and the fuzz targets: a session block with a
 * message buffer, and the facility started in its own server block with
 * that session set up. */
#ifndef ADF_TESTS_C_SESSION_H
#define ADF_TESTS_C_SESSION_H

#include <stdlib.h>
#include <string.h>

#include "adf.h"

static void open_session(ADF_CB *cb, char *buffer, int32_t size)
{
    memset(cb, 0, sizeof *cb);
    cb->adf_errcb.ad_errmsgp = buffer;
    cb->adf_errcb.ad_ebuflen = size;
    cb->adf_slang = 1;
}

/* Starts a server block for the session and sets the session up with the
 * defaults; null when either fails. The caller frees the block after
 * adg_shutdown. */
static ADF_GLOBS *start_facility(ADF_CB *cb)
{
    const int32_t size = adg_srv_size();
    ADF_GLOBS *block = (ADF_GLOBS *)malloc((size_t)size);
    if (block == NULL || adg_startup(block, size, NULL) != E_DB_OK) {
        free(block);
        return NULL;
    }
    cb->adf_srv_cb = block;
    cb->adf_c_width = cb->adf_t_width = cb->adf_i1_width = cb->adf_i2_width = -1;
    cb->adf_i4_width = cb->adf_f4_width = cb->adf_f8_width = -1;
    cb->adf_f4_prec = cb->adf_f8_prec = -1;
    cb->adf_qlang = DB_DRAL;
    cb->adf_exmathopt = ADX_ERR_MATHEX;
    cb->adf_maxstring = 4096;
    if (adg_init(cb) != E_DB_OK) {
        adg_shutdown();
        free(block);
        return NULL;
    }
    return block;
}

#endif
