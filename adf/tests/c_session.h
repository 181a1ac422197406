/* For the C test programs and the fuzz targets: a session block with a
 * message buffer, the facility started in its own server block with that
 * session set up, and an execution block for compiled expressions. */
#ifndef ADF_TESTS_C_SESSION_H
#define ADF_TESTS_C_SESSION_H

#include <stdlib.h>
#include <string.h>

#include "ade.h"
#include "adf.h"

static void open_session(ADF_CB *cb, char *buffer, int32_t size)
{
    memset(cb, 0, sizeof *cb);
    cb->adf_errcb.ad_errmsgp = buffer;
    cb->adf_errcb.ad_ebuflen = size;
    cb->adf_slang = 1;
}

/* A varchar value in `buffer` of `length` bytes holding `text`. */
static inline DB_DATA_VALUE varchar_value(unsigned char *buffer, int32_t length, const char *text)
{
    const uint16_t count = (uint16_t)strlen(text);
    memcpy(buffer, &count, 2);
    memcpy(buffer + 2, text, count);
    DB_DATA_VALUE dv = {buffer, length, DB_VCH_TYPE, 0};
    return dv;
}

/* Starts a server block with the request list (may be null) for the
 * session and sets the session up with the defaults; null when either
 * fails. The caller frees the block after adg_shutdown. */
static ADF_GLOBS *start_facility_with(ADF_CB *cb, ADF_DBMSINFO_LIST *requests)
{
    const int32_t size = adg_srv_size();
    ADF_GLOBS *block = (ADF_GLOBS *)malloc((size_t)size);
    if (block == NULL || adg_startup(block, size, requests) != E_DB_OK) {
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

/* The same without a request list. */
static inline ADF_GLOBS *start_facility(ADF_CB *cb) { return start_facility_with(cb, NULL); }

/* An execution block in `area` (ADE_SZ_EXCB(bases) bytes) for MAIN runs of
 * `cx` without an output area; base 0 is the CX, the caller sets the rest. */
static inline ADE_EXCB *main_segment_block(char *area, char *cx, int32_t bases)
{
    ADE_EXCB *excb = (ADE_EXCB *)area;
    memset(area, 0, ADE_SZ_EXCB(bases));
    excb->excb_cx = cx;
    excb->excb_seg = ADE_SMAIN;
    excb->excb_nbases = bases;
    excb->excb_limited_base = -1;
    excb->excb_bases[0] = cx;
    return excb;
}

#endif
