/* A C program linked against libadflib alone that builds a key range, writes
 * query-text constants and hash forms the way callers do: through
 * adc_keybld, adc_klen, adc_kcvt and adc_hashprep. CTest checks the lines it
 * prints. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "adf.h"
#include "adf_tables.h"
#include "c_session.h"

/* The constant of a value, sized by adc_klen. */
static void print_constant(ADF_CB *cb, const char *label, int32_t flags, DB_DATA_VALUE *dv)
{
    int32_t length = 0;
    DB_STATUS status = adc_klen(cb, flags, dv, &length);
    char *text = status == E_DB_OK ? malloc((size_t)length) : NULL;
    int32_t written = 0;
    if (text != NULL)
        status = adc_kcvt(cb, flags, dv, text, &written);
    printf("%s %d %d %s\n", label, (int)status, (int)written, text != NULL ? text : "");
    free(text);
}

int main(void)
{
    char buffer[200];
    ADF_CB cb;
    open_session(&cb, buffer, sizeof buffer);
    ADF_GLOBS *block = start_facility(&cb);
    if (block == NULL)
        return 1;

    /* x > 5 on a 4-byte integer column. */
    int32_t five = 5, low = 0, high = 0;
    ADC_KEY_BLOCK key;
    memset(&key, 0, sizeof key);
    DB_DATA_VALUE constant = {&five, 4, DB_INT_TYPE, 0};
    DB_DATA_VALUE low_key = {&low, 4, DB_INT_TYPE, 0};
    DB_DATA_VALUE high_key = {&high, 4, DB_INT_TYPE, 0};
    key.adc_kdv = constant;
    key.adc_opkey = ADI_GT_OP;
    key.adc_lokey = low_key;
    key.adc_hikey = high_key;
    DB_STATUS status = adc_keybld(&cb, &key);
    printf("keybld %d type %d low %d high %d operator %d\n", (int)status, (int)key.adc_tykey,
           (int)low, (int)high, (int)key.adc_opkey);

    /* A varchar that would end an SQL constant early, and a char with a tab. */
    unsigned char attack[40] = {0};
    DB_DATA_VALUE sql = varchar_value(attack, sizeof attack, "it's'); drop table t; --");
    print_constant(&cb, "sql", ADC_QUOTE_SQL, &sql);
    char tab[] = "a\tb";
    DB_DATA_VALUE dral = {tab, 3, DB_CHA_TYPE, 0};
    print_constant(&cb, "dral", ADC_QUOTE_DRAL, &dral);

    /* 'ab  ' and 'ab' hash alike. */
    unsigned char padded[6] = {0}, plain[6] = {0}, first[6], second[6];
    DB_DATA_VALUE a = varchar_value(padded, sizeof padded, "ab  ");
    DB_DATA_VALUE b = varchar_value(plain, sizeof plain, "ab");
    DB_DATA_VALUE ha = {first, sizeof first, DB_BYTE_TYPE, 0};
    DB_DATA_VALUE hb = {second, sizeof second, DB_BYTE_TYPE, 0};
    DB_STATUS sa = adc_hashprep(&cb, &a, &ha);
    DB_STATUS sb = adc_hashprep(&cb, &b, &hb);
    const int same = sa == E_DB_OK && sb == E_DB_OK && ha.db_length == hb.db_length &&
                     memcmp(first, second, (size_t)ha.db_length) == 0;
    printf("hashprep %d %d length %d %s\n", (int)sa, (int)sb, (int)ha.db_length,
           same ? "equal" : "different");

    adg_shutdown();
    free(block);
    return 0;
}
