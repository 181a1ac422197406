/* A C program linked against libadflib alone that converts digit text into
 * a bit string and back and builds the key range of a LIKE pattern, the
 * way callers do: through adc_cvinto and adc_keybld, then redeems a long
 * varchar without a long-value service. CTest checks the lines it prints. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "adf.h"
#include "adf_routines.h"
#include "adf_tables.h"
#include "c_session.h"

static void print_hex(const unsigned char *bytes, int n)
{
    for (int i = 0; i < n; ++i)
        printf("%02X", bytes[i]);
}

int main(void)
{
    char buffer[200];
    ADF_CB cb;
    open_session(&cb, buffer, sizeof buffer);
    ADF_GLOBS *block = start_facility(&cb);
    if (block == NULL)
        return 1;

    /* '1011001110' into bit varying(12) (length 6, precision 4) and back. */
    char digits[] = "1011001110";
    unsigned char bits[6];
    char back[13] = {0};
    DB_DATA_VALUE text = {digits, 10, DB_CHA_TYPE, 0};
    DB_DATA_VALUE varbit = {bits, sizeof bits, DB_VBIT_TYPE, 4};
    DB_DATA_VALUE chars = {back, 12, DB_CHA_TYPE, 0};
    DB_STATUS in = adc_cvinto(&cb, &text, &varbit);
    DB_STATUS out = adc_cvinto(&cb, &varbit, &chars);
    printf("bits %d %d [%s]\n", (int)in, (int)out, back);

    /* LIKE 'ab%' on a char(5) column. */
    char pattern[] = "ab%";
    unsigned char low[5], high[5];
    ADC_KEY_BLOCK key;
    memset(&key, 0, sizeof key);
    DB_DATA_VALUE value = {pattern, 3, DB_CHA_TYPE, 0};
    DB_DATA_VALUE low_key = {low, 5, DB_CHA_TYPE, 0};
    DB_DATA_VALUE high_key = {high, 5, DB_CHA_TYPE, 0};
    key.adc_kdv = value;
    key.adc_opkey = ADI_LIKE_OP;
    key.adc_lokey = low_key;
    key.adc_hikey = high_key;
    DB_STATUS status = adc_keybld(&cb, &key);
    printf("like %d type %d low ", (int)status, (int)key.adc_tykey);
    print_hex(low, 5);
    printf(" high ");
    print_hex(high, 5);
    printf("\n");

    /* A long varchar redeemed without a long-value service. */
    unsigned char coupon[32] = {0};
    unsigned char stream[64];
    uint64_t work_area[4016 / 8];
    DB_DATA_VALUE coupon_value = {coupon, sizeof coupon, DB_LVCH_TYPE, 0};
    DB_DATA_VALUE stream_value = {stream, sizeof stream, DB_LVCH_TYPE, 0};
    DB_DATA_VALUE work = {work_area, sizeof work_area, DB_LVCH_TYPE, 0};
    status = adu_redeem(&cb, &stream_value, &coupon_value, &work, 0);
    printf("redeem %d 0x%x\n", (int)status, (unsigned)cb.adf_errcb.ad_errcode);

    adg_shutdown();
    free(block);
    return 0;
}
