/* Date host values through the run time's public conversions: a C string
 * into a date and the date back into a C string without a length, an
 * interval the same way, and a refused text that leaves the date alone. It
 * prints each outcome; the test compares the lines. */
#include <stdio.h>
#include <string.h>

#include "embed_host_values.h"
#include "fe_session.h"

/* Reads text into the date; prints the status and the error code. */
static DB_STATUS text_into_date(ADF_CB *cb, const char *text, DB_DATA_VALUE *date)
{
    ZR_HOST_VALUE host = {ZR_HT_CSTRING, 0, (void *)text, NULL};
    cb->adf_errcb.ad_errcode = 0;
    DB_STATUS status = adh_evcvtdb(cb, &host, date);
    printf("in '%s': status %d code 0x%x\n", text, (int)status, (unsigned)cb->adf_errcb.ad_errcode);
    return status;
}

/* Prints the date as a C string read back without a length. */
static void date_into_text(ADF_CB *cb, DB_DATA_VALUE *date)
{
    char text[64];
    memset(text, 'x', sizeof text);
    ZR_HOST_VALUE host = {ZR_HT_CSTRING, 0, text, NULL};
    DB_STATUS status = adh_dbcvtev(cb, date, &host);
    printf("out: status %d '%s'\n", (int)status, text);
}

int main(void)
{
    ADF_CB *cb = FEadfcb();
    if (cb == NULL)
        return 1;
    char bytes[12];
    DB_DATA_VALUE date = {bytes, sizeof bytes, DB_DTE_TYPE, 0};
    if (text_into_date(cb, "12-jan-1998 10:30:15", &date) == E_DB_OK)
        date_into_text(cb, &date);
    if (text_into_date(cb, "1 yr 6 mos", &date) == E_DB_OK)
        date_into_text(cb, &date);
    char before[12];
    memcpy(before, bytes, sizeof bytes);
    text_into_date(cb, "tomorrow", &date);
    printf("date unchanged: %s\n", memcmp(before, bytes, sizeof bytes) == 0 ? "yes" : "no");
    return 0;
}
