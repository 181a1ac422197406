/* A C program linked against libadflib alone that starts the facility and
 * reaches the string, date and logical-key routines the way callers do:
 * through the lookup table, adc_compare and adc_cvinto. CTest checks the
 * lines it prints. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "adf.h"
#include "adf_tables.h"
#include "c_session.h"

static DB_STATUS call2(ADF_GLOBS *block, ADF_CB *cb, int fiid, DB_DATA_VALUE *a,
                       DB_DATA_VALUE *result)
{
    return block->adf_fil_table[fiid].adi_func.dv2(cb, a, result);
}

static DB_STATUS call3(ADF_GLOBS *block, ADF_CB *cb, int fiid, DB_DATA_VALUE *a,
                       DB_DATA_VALUE *b, DB_DATA_VALUE *result)
{
    return block->adf_fil_table[fiid].adi_func.dv3(cb, a, b, result);
}

/* A date value of a day without time, written field by field. */
static void make_date(unsigned char bytes[AD_DN_LENGTH], int16_t year, int16_t month, uint16_t day)
{
    ADU_DATE_VALUE d;
    memset(&d, 0, sizeof d);
    d.dn_status = AD_DN_ABSOLUTE;
    d.dn_year = year;
    d.dn_month = month;
    d.dn_lowday = day;
    bytes[0] = d.dn_status;
    bytes[1] = (unsigned char)d.dn_highday;
    memcpy(bytes + 2, &d.dn_year, 2);
    memcpy(bytes + 4, &d.dn_month, 2);
    memcpy(bytes + 6, &d.dn_lowday, 2);
    memcpy(bytes + 8, &d.dn_time, 4);
}

int main(void)
{
    char buffer[200];
    ADF_CB cb;
    open_session(&cb, buffer, sizeof buffer);
    ADF_GLOBS *block = start_facility(&cb);
    if (block == NULL)
        return 1;

    /* "concat" (char, varchar), instance 267. */
    char first[] = "ab   ";
    unsigned char second[4] = {2, 0, 'c', 'd'};
    char joined[7];
    DB_DATA_VALUE a = {first, 5, DB_CHA_TYPE, 0};
    DB_DATA_VALUE b = {second, 4, DB_VCH_TYPE, 0};
    DB_DATA_VALUE r = {joined, 7, DB_CHA_TYPE, 0};
    DB_STATUS status = call3(block, &cb, 267, &a, &b, &r);
    printf("concat %d [%.7s]\n", (int)status, joined);

    /* "soundex" (char), instance 450. */
    char name[] = "Ashcraft";
    char code[4];
    DB_DATA_VALUE n = {name, 8, DB_CHA_TYPE, 0};
    DB_DATA_VALUE s = {code, 4, DB_CHA_TYPE, 0};
    status = call2(block, &cb, 450, &n, &s);
    printf("soundex %d %.4s\n", (int)status, code);

    /* Two dates through adc_compare. */
    unsigned char day1[AD_DN_LENGTH], day2[AD_DN_LENGTH];
    make_date(day1, 1998, 6, 15);
    make_date(day2, 1998, 6, 16);
    DB_DATA_VALUE d1 = {day1, AD_DN_LENGTH, DB_DTE_TYPE, 0};
    DB_DATA_VALUE d2 = {day2, AD_DN_LENGTH, DB_DTE_TYPE, 0};
    int32_t order = 99;
    status = adc_compare(&cb, &d1, &d2, &order);
    printf("dates %d %d\n", (int)status, (int)order);

    /* char into object_key through adc_cvinto. */
    char long_text[] = "abcdefghijklmnopqrst";
    char short_text[] = "abcdefghij";
    char key[16];
    DB_DATA_VALUE t = {long_text, 20, DB_CHA_TYPE, 0};
    DB_DATA_VALUE k = {key, 16, DB_LOGKEY_TYPE, 0};
    status = adc_cvinto(&cb, &t, &k);
    printf("object_key %d %.16s\n", (int)status, key);
    DB_DATA_VALUE t10 = {short_text, 10, DB_CHA_TYPE, 0};
    status = adc_cvinto(&cb, &t10, &k);
    printf("object_key %d 0x%x\n", (int)status, (unsigned)cb.adf_errcb.ad_errcode);

    adg_shutdown();
    free(block);
    return 0;
}
