/* The compiled-expression dump and the second engine from C, on libadflib
 * alone: a + 1 > 5 over a 4-byte integer is compiled by the first engine
 * and dumped in brief through a message routine in callback slot 2, which
 * prints each line it gets; then the same expression is compiled by the
 * second engine and run over two descriptor arrays, a = 3 and a = 7. */
#include <stdio.h>
#include <string.h>

#include "ade.h"
#include "adf.h"
#include "c_session.h"

enum { ROW_BASE = 2, WORK_BASE = 3, BASES = 3 };

static int32_t show_line(char *line)
{
    fputs(line, stdout);
    return 0;
}

static ADE_CX_OPERAND integer(int16_t base, int32_t offset)
{
    ADE_CX_OPERAND op = {4, DB_INT_TYPE, base, offset, 0, 0};
    return op;
}

/* Dumps a + 1 > 5 compiled by the first engine; 0 when every call
 * succeeded. */
static int first_engine(ADF_CB *cb)
{
    static char cx[512];
    int32_t one = 1, five = 5, used = 0, bad = 0;
    DB_DATA_VALUE k1 = {&one, 4, DB_INT_TYPE, 0};
    DB_DATA_VALUE k5 = {&five, 4, DB_INT_TYPE, 0};
    ADE_CX_OPERAND sum[3], greater[2];
    DB_STATUS status = ade_bgn_comp(cb, cx, sizeof cx);
    sum[0] = integer(WORK_BASE, 0);
    sum[1] = integer(ROW_BASE, 0);
    if (status == E_DB_OK)
        status = ade_const_gen(cb, cx, &k1, &sum[2]);
    greater[0] = sum[0];
    if (status == E_DB_OK)
        status = ade_const_gen(cb, cx, &k5, &greater[1]);
    if (status == E_DB_OK)
        status = ade_instr_gen(cb, cx, 50, ADE_SMAIN, 3, sum, NULL, &bad);
    if (status == E_DB_OK)
        status = ade_instr_gen(cb, cx, 30, ADE_SMAIN, 2, greater, NULL, &bad);
    if (status == E_DB_OK)
        status = ade_end_comp(cb, cx, &used);
    if (status != E_DB_OK)
        return 1;
    ade_cxbrief_print(cb, cx, "a + 1 > 5");
    return 0;
}

/* The same by the second engine over descriptors 0 a, 1 the constant 1,
 * 2 the constant 5, 3 a + 1; prints the truth value for a = 3 and a = 7. */
static int second_engine(ADF_CB *cb)
{
    static char cx[128];
    static char area[ADE_SZ_EXCB(BASES)];
    ADE_CX_OPERAND sum[3] = {integer(3, 0), integer(0, 0), integer(1, 0)};
    ADE_CX_OPERAND greater[2] = {integer(3, 0), integer(2, 0)};
    int32_t size = 0, used = 0;
    afc_cx_space(cb, 2, 5, 0, 0, &size);
    if (size > (int32_t)sizeof cx || afc_bgn_comp(cb, cx, size) != E_DB_OK ||
        afc_instr_gen(cb, cx, 50, ADE_SMAIN, 3, sum, NULL) != E_DB_OK ||
        afc_instr_gen(cb, cx, 30, ADE_SMAIN, 2, greater, NULL) != E_DB_OK ||
        afc_end_comp(cb, cx, &used) != E_DB_OK)
        return 1;
    printf("second engine: %d bytes\n", (int)used);
    const int32_t values[2] = {3, 7};
    for (int i = 0; i < 2; ++i) {
        int32_t a = values[i], one = 1, five = 5, result = 0;
        DB_DATA_VALUE descriptors[4] = {{&a, 4, DB_INT_TYPE, 0},
                                        {&one, 4, DB_INT_TYPE, 0},
                                        {&five, 4, DB_INT_TYPE, 0},
                                        {&result, 4, DB_INT_TYPE, 0}};
        ADE_EXCB *excb = main_segment_block(area, cx, BASES);
        excb->excb_bases[AFC_DVBASE] = (char *)descriptors;
        const DB_STATUS status = afc_execute_cx(cb, excb);
        printf("a = %d: a + 1 = %d, a + 1 > 5 is %s (status %d)\n", (int)a, (int)result,
               excb->excb_value == 1 ? "true" : "false", (int)status);
        if (status != E_DB_OK)
            return 1;
    }
    return 0;
}

int main(void)
{
    char buffer[200];
    ADF_CB cb;
    open_session(&cb, buffer, sizeof buffer);
    ADF_GLOBS *block = start_facility(&cb);
    if (block == NULL)
        return 1;
    int failed = adg_add_fexi(&cb, 2, (ADF_FEXI_FUNC)(void (*)(void))show_line) != E_DB_OK;
    failed = failed || first_engine(&cb) != 0 || second_engine(&cb) != 0;
    adg_shutdown();
    free(block);
    return failed;
}
