/* A C program linked against libadflib alone: the facility's data library
 * and the portability layer come in through the library's own links. It
 * reports an error, starts the facility in its own server block, sets up a
 * session block and calls a function instance through the lookup table. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "adf.h"
#include "adf_tables.h"
#include "c_session.h"

int main(void)
{
    char buffer[200];
    ADF_CB cb;
    open_session(&cb, buffer, sizeof buffer);
    DB_STATUS status = adu_error(&cb, 0x22004, 0);
    printf("status %d code 0x%x text %.*s\n", (int)status, (unsigned)cb.adf_errcb.ad_errcode,
           (int)cb.adf_errcb.ad_emsglen, buffer);
    if (status != E_DB_ERROR || cb.adf_errcb.ad_emsglen <= 0)
        return 1;

    ADF_GLOBS *block = start_facility(&cb);
    if (block == NULL)
        return 1;

    /* "date" of a c value, instance 125. */
    const ADI_FI_LKUP_ENTRY *entry = &block->adf_fil_table[125];
    char text[] = "1-jan-2000";
    char date[12];
    DB_DATA_VALUE in = {text, sizeof text - 1, DB_CHR_TYPE, 0};
    DB_DATA_VALUE out = {date, sizeof date, DB_DTE_TYPE, 0};
    cb.adf_errcb.ad_errcode = 0;
    status = entry->adi_func.dv2(&cb, &in, &out);
    printf("instance %d: status %d code 0x%x text %.*s\n", entry->adi_fi->adi_finstid, (int)status,
           (unsigned)cb.adf_errcb.ad_errcode, (int)cb.adf_errcb.ad_emsglen, buffer);
    short year = 0, month = 0;
    unsigned short day = 0;
    memcpy(&year, date + 2, 2);
    memcpy(&month, date + 4, 2);
    memcpy(&day, date + 6, 2);
    printf("date 0x%x %d-%02d-%02d\n", (unsigned)(unsigned char)date[0], year, month, day);
    const int ok = entry->adi_fi->adi_finstid == 125 && status == E_DB_OK &&
                   (unsigned char)date[0] == 0x1d && year == 2000 && month == 1 && day == 1;
    adg_shutdown();
    free(block);
    return ok ? 0 : 1;
}
