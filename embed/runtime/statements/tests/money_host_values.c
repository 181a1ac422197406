/* A C program on libembedrt and libformsrt that takes the front end's
 * datatype session and converts money and decimal host values the way
 * generated code does, through adh_evcvtdb and adh_dbcvtev. CTest checks
 * the lines it prints. */
#include <stdio.h>
#include <string.h>

#include "adf.h"
#include "embed_host_values.h"
#include "fe_session.h"

int main(void)
{
    ADF_CB *cb = FEadfcb();
    if (cb == NULL)
        return 1;

    /* A C string into money. */
    char text[] = "$1234.50";
    ZR_HOST_VALUE from_text = {ZR_HT_CSTRING, 0, text, NULL};
    double cents = -1;
    DB_DATA_VALUE money = {&cents, 8, DB_MNY_TYPE, 0};
    DB_STATUS status = adh_evcvtdb(cb, &from_text, &money);
    printf("money %d %.0f\n", (int)status, cents);

    /* That money into a double and into a C string of length 20. */
    double units = 0;
    ZR_HOST_VALUE into_double = {ZR_HT_FLOAT, 8, &units, NULL};
    status = adh_dbcvtev(cb, &money, &into_double);
    printf("double %d %.1f\n", (int)status, units);
    char shown[21];
    memset(shown, 'x', sizeof shown);
    ZR_HOST_VALUE into_string = {ZR_HT_CSTRING, 20, shown, NULL};
    status = adh_dbcvtev(cb, &money, &into_string);
    printf("string %d [%.20s]\n", (int)status, shown);

    /* Text that is no money leaves the target as it was. */
    char bad[] = "12.3.4";
    ZR_HOST_VALUE from_bad = {ZR_HT_CSTRING, 0, bad, NULL};
    status = adh_evcvtdb(cb, &from_bad, &money);
    printf("bad %d 0x%x %.0f\n", (int)status, (unsigned)cb->adf_errcb.ad_errcode, cents);

    /* A decimal 12.345 of precision 5, scale 3 into decimal(4,2). */
    unsigned char source[3] = {0x12, 0x34, 0x5C};
    ZR_HOST_VALUE from_decimal = {ZR_HT_DECIMAL, 5 * 256 + 3, source, NULL};
    unsigned char target[3] = {0, 0, 0};
    DB_DATA_VALUE decimal = {target, 3, DB_DEC_TYPE, 4 * 256 + 2};
    status = adh_evcvtdb(cb, &from_decimal, &decimal);
    printf("decimal %d %02x%02x%02x\n", (int)status, target[0], target[1], target[2]);
    return 0;
}
