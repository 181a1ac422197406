/* A C program on the facility's public interfaces: the templates of the
 * integer type, the object description of a nullable 4-byte integer, two
 * rows that differ in a varchar attribute compared and their change
 * computed, and the name of datatype entry 1 read as a management object
 * after start-up. CTest checks the lines it prints. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "adf.h"
#include "adf_rows.h"
#include "c_session.h"
#include <portlayer/mo.h>

static int32_t allocated;

static void *allocate(int32_t zero, int32_t size, int32_t one, int32_t *status)
{
    (void)zero;
    (void)one;
    allocated = size;
    *status = 0;
    return calloc(1, (size_t)size);
}

static int32_t word(const unsigned char *block, int32_t at)
{
    int32_t v;
    memcpy(&v, block + at, 4);
    return v;
}

int main(void)
{
    char buffer[200];
    ADF_CB cb;
    open_session(&cb, buffer, sizeof buffer);
    ADF_GLOBS *block = start_facility(&cb);
    if (block == NULL) {
        printf("start-up failed\n");
        return 1;
    }

    ADC_TYPE_TEMPLATE templates[3];
    int32_t capacity = 3;
    DB_STATUS st = adc_tpls(&cb, DB_INT_TYPE, templates, &capacity);
    printf("tpls %d", (int)st);
    for (int i = 0; st == E_DB_OK && i < 3; ++i)
        printf(" (%d,%d,%d)", templates[i].tpl_type, templates[i].tpl_prec,
               (int)templates[i].tpl_length);
    printf(" capacity %d\n", (int)capacity);

    ADC_TYPE_DESC type = {-DB_INT_TYPE, 0, 5};
    void *description = NULL;
    st = adc_decompose(&cb, &type, allocate, &description);
    if (st == E_DB_OK) {
        const unsigned char *d = description;
        printf("decompose %d %s flags %d elements %d bytes %d\n", (int)st, (const char *)d,
               (int)word(d, ADC_DESC_FLAGS), (int)word(d, ADC_DESC_COUNT), (int)allocated);
    } else {
        printf("decompose %d 0x%x\n", (int)st, (unsigned)cb.adf_errcb.ad_errcode);
    }
    free(description);

    /* Rows of an integer key and a varchar(6): 7 and "abc", 7 and "abd". */
    ADT_ATTRIBUTE atts[3];
    memset(atts, 0, sizeof atts);
    atts[1].att_offset = 0;
    atts[1].att_type = DB_INT_TYPE;
    atts[1].att_length = 4;
    atts[1].att_key_seq = 1;
    atts[2].att_offset = 4;
    atts[2].att_type = DB_VCH_TYPE;
    atts[2].att_length = 8;
    unsigned char row1[12] = {7, 0, 0, 0, 3, 0, 'a', 'b', 'c'};
    unsigned char row2[12] = {7, 0, 0, 0, 3, 0, 'a', 'b', 'd'};
    int32_t result = 99;
    st = adt_tupcmp(&cb, 2, atts, row1, row2, &result);
    printf("tupcmp %d %d\n", (int)st, (int)result);
    uint32_t bytes_changed = 0, values_changed = 0;
    int32_t key_change = 0, other_change = 0;
    st = adt_compute_change(&cb, 2, atts, row1, row2, &bytes_changed, &values_changed,
                            &key_change, &other_change);
    printf("change %d bytes 0x%x values 0x%x key %d other %d\n", (int)st,
           (unsigned)bytes_changed, (unsigned)values_changed, (int)key_change, (int)other_change);

    char name[40] = "";
    const int32_t mo = MOget("exp.adf.adg.dt_name", "1", sizeof name, name);
    printf("mo %d %s\n", (int)mo, name);

    adg_shutdown();
    free(block);
    return 0;
}
