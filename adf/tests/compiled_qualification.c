/* A C program on libadflib alone: compiles the qualification a*b+c > 100
 * over nullable 4-byte integers, runs it over generated rows under an
 * exception frame and compares the counts of true, false and unknown rows
 * with a plain loop; then compiles into a block one byte too small. */
#include <stdio.h>
#include <string.h>

#include <portlayer/ex.h>

#include "ade.h"
#include "adf.h"
#include "c_session.h"

enum { ROWS = 1000, ROW_BASE = 2, WORK_BASE = 3, BASES = 4 };

static ADF_CB cb;
static char cx[1024];
static unsigned char row[24];      /* a, b, c at 0, 8, 16: 4 bytes and a null byte each */
static unsigned char work[16];     /* a*b and a*b+c, nullable */
static char excb_area[ADE_SZ_EXCB(BASES)];
static int counts[3];              /* unknown, false, true */
static DB_STATUS run_status;

static ADE_CX_OPERAND operand(int16_t base, int32_t offset)
{
    ADE_CX_OPERAND op = {5, -DB_INT_TYPE, base, offset, 0, 0};
    return op;
}

/* Compiles the qualification into a block of `size` bytes; the status of
 * the first call that fails. */
static DB_STATUS compile(int32_t size)
{
    int32_t bad = 0;
    int32_t used = 0;
    int32_t hundred = 100;
    DB_DATA_VALUE constant = {&hundred, 4, DB_INT_TYPE, 0};
    ADE_CX_OPERAND k;
    ADE_CX_OPERAND product[3] = {operand(WORK_BASE, 0), operand(ROW_BASE, 0), operand(ROW_BASE, 8)};
    ADE_CX_OPERAND sum[3] = {operand(WORK_BASE, 8), operand(WORK_BASE, 0), operand(ROW_BASE, 16)};
    ADE_CX_OPERAND greater[2];
    DB_STATUS status = ade_bgn_comp(&cb, cx, size);
    if (status == E_DB_OK)
        status = ade_const_gen(&cb, cx, &constant, &k);
    if (status == E_DB_OK)
        status = ade_instr_gen(&cb, cx, 60, ADE_SMAIN, 3, product, NULL, &bad);
    if (status == E_DB_OK)
        status = ade_instr_gen(&cb, cx, 50, ADE_SMAIN, 3, sum, NULL, &bad);
    greater[0] = operand(WORK_BASE, 8);
    greater[1] = k;
    if (status == E_DB_OK)
        status = ade_instr_gen(&cb, cx, 30, ADE_SMAIN, 2, greater, NULL, &bad);
    if (status == E_DB_OK)
        status = ade_end_comp(&cb, cx, &used);
    return status;
}

static void put(int index, int32_t value, int null)
{
    memcpy(row + 8 * index, &value, 4);
    row[8 * index + 4] = (unsigned char)(null ? 1 : 0);
}

static int32_t handler(EX_ARGS *args)
{
    if (args->exarg_num == EX_UNWIND)
        return EX_RESIGNAL;
    adx_handler(&cb, args);
    return EX_DECLARE;
}

static void run_rows(void *context)
{
    ADE_EXCB *excb = (ADE_EXCB *)context;
    for (int i = 0; i < ROWS && run_status == E_DB_OK; ++i) {
        put(0, i % 37 - 10, i % 11 == 0);
        put(1, i % 23, i % 13 == 0);
        put(2, i % 50, i % 17 == 0);
        run_status = ade_execute_cx(&cb, excb);
        counts[excb->excb_value + 1] += 1;
    }
}

int main(void)
{
    char buffer[200];
    open_session(&cb, buffer, sizeof buffer);
    ADF_GLOBS *block = start_facility(&cb);
    if (block == NULL || compile(sizeof cx) != E_DB_OK) {
        printf("compile 0x%x\n", (unsigned)cb.adf_errcb.ad_errcode);
        return 1;
    }

    ADE_EXCB *excb = main_segment_block(excb_area, cx, BASES);
    excb->excb_bases[ROW_BASE] = (char *)row;
    excb->excb_bases[WORK_BASE] = (char *)work;
    if (EXguard(handler, run_rows, excb) != 0 || run_status != E_DB_OK) {
        printf("run 0x%x\n", (unsigned)cb.adf_errcb.ad_errcode);
        return 1;
    }

    int expected[3] = {0, 0, 0};
    for (int i = 0; i < ROWS; ++i) {
        const int unknown = i % 11 == 0 || i % 13 == 0 || i % 17 == 0;
        const int32_t value = (i % 37 - 10) * (i % 23) + i % 50;
        expected[unknown ? 0 : value > 100 ? 2 : 1] += 1;
    }
    const int same = memcmp(counts, expected, sizeof counts) == 0;
    printf("true %d false %d unknown %d %s\n", counts[2], counts[1], counts[0],
           same ? "same" : "different");

    int32_t used = 0;
    ade_cxinfo(&cb, cx, ADE_02REQ_BYTES_USED, &used);
    const DB_STATUS status = compile(used - 1);
    printf("small %d 0x%x\n", (int)status, (unsigned)cb.adf_errcb.ad_errcode);
    adg_shutdown();
    free(block);
    return 0;
}
