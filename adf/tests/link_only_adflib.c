/* A C program linked against libadflib alone: the facility's data library
 * and the portability layer come in through the library's own links. */
#include <stdio.h>

#include "adf.h"

int main(void)
{
    char buffer[200];
    ADF_CB cb = {0};
    cb.adf_errcb.ad_errmsgp = buffer;
    cb.adf_errcb.ad_ebuflen = sizeof buffer;
    cb.adf_slang = 1;
    DB_STATUS status = adu_error(&cb, 0x22004, 0);
    printf("status %d code 0x%x text %.*s\n", (int)status, (unsigned)cb.adf_errcb.ad_errcode,
           (int)cb.adf_errcb.ad_emsglen, buffer);
    return status == E_DB_ERROR && cb.adf_errcb.ad_emsglen > 0 ? 0 : 1;
}
