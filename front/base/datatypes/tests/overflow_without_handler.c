/* A C program on libformsrt that establishes no exception handler: values
 * too large for their type, read back under display formats and computed
 * by a front-end function call, fail with the facility's overflow error in
 * the status and the error block, and the program goes on to the next.
 * CTest checks the lines it prints. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "adf.h"
#include "fe_datatypes.h"
#include "fe_formats.h"
#include "fe_session.h"

/* fmt_cvt of `text` under `format` into the value given. */
static void read_back(ADF_CB *cb, const char *format, const char *text, DB_DATA_VALUE *value)
{
    char format_text[32];
    int32_t area_size = 0;
    FMT *fmt = NULL;
    unsigned char display_bytes[64];
    const size_t length = strlen(text);
    strcpy(format_text, format);
    fmt_areasize(cb, format_text, &area_size);
    void *area = malloc((size_t)area_size);
    if (area == NULL || fmt_setfmt(cb, format_text, area, &fmt, NULL) != E_DB_OK) {
        printf("%s: no format\n", format);
        free(area);
        return;
    }
    display_bytes[0] = (unsigned char)length;
    display_bytes[1] = 0;
    memcpy(display_bytes + 2, text, length);
    DB_DATA_VALUE display = {display_bytes, (int32_t)length + 2, DB_LTXT_TYPE, 0};
    cb->adf_errcb.ad_errcode = 0;
    const DB_STATUS status = fmt_cvt(cb, fmt, &display, value, 0, DB_SQL);
    printf("fmt_cvt '%s' under %s: %d 0x%x\n", text, format, (int)status,
           (unsigned)cb->adf_errcb.ad_errcode);
    free(area);
}

int main(void)
{
    ADF_CB *cb = FEadfcb();
    if (cb == NULL)
        return 1;
    int32_t integer = 7;
    DB_DATA_VALUE into_integer = {&integer, 4, DB_INT_TYPE, 0};
    read_back(cb, "i12", "3000000000", &into_integer);
    read_back(cb, "i12", "12", &into_integer);
    printf("integer %d\n", (int)integer);
    unsigned char packed[2] = {0, 0};
    DB_DATA_VALUE into_decimal = {packed, 2, DB_DEC_TYPE, 2 * 256 + 2};
    read_back(cb, "f14.0", "-1", &into_decimal);

    int32_t largest = 2147483647, one = 1, sum = 0;
    DB_DATA_VALUE a = {&largest, 4, DB_INT_TYPE, 0};
    DB_DATA_VALUE b = {&one, 4, DB_INT_TYPE, 0};
    DB_DATA_VALUE *operands[2] = {&a, &b};
    AFE_OPERS list = {2, operands};
    DB_DATA_VALUE result = {&sum, 4, DB_INT_TYPE, 0};
    cb->adf_errcb.ad_errcode = 0;
    DB_STATUS status = afe_clfunc(cb, "+", &list, &result);
    printf("afe_clfunc 2147483647 + 1: %d 0x%x\n", (int)status, (unsigned)cb->adf_errcb.ad_errcode);
    largest = 41;
    status = afe_clfunc(cb, "+", &list, &result);
    printf("afe_clfunc 41 + 1: %d %d\n", (int)status, (int)sum);
    return 0;
}
