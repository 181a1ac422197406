/* A C program on libadflib alone: security labels through adf_func (a label
 * from its text and back, the least upper bound of two labels, whether two
 * labels are disjoint), a compiled "=" on two disjoint labels, which is
 * unknown, and the id of a label without a security-object service. CTest
 * checks the lines it prints. */
#include <stdio.h>
#include <string.h>

#include "ade.h"
#include "adf.h"
#include "c_session.h"

enum { LABEL = 24, TEXT_ROOM = 2002, ROW_BASE = 2, BASES = 3 };

static ADF_CB cb;

static DB_DATA_VALUE label_value(unsigned char *label)
{
    DB_DATA_VALUE dv = {label, LABEL, DB_SEC_TYPE, 0};
    return dv;
}

static DB_STATUS call(int16_t fiid, DB_DATA_VALUE first, DB_DATA_VALUE *second,
                      DB_DATA_VALUE result)
{
    ADF_FN_BLOCK fn;
    memset(&fn, 0, sizeof fn);
    fn.adf_fi_id = fiid;
    fn.adf_1_dv = first;
    if (second != NULL)
        fn.adf_2_dv = *second;
    fn.adf_r_dv = result;
    return adf_func(&cb, &fn);
}

/* security_label(text) into `label`. */
static DB_STATUS from_text(const char *text, unsigned char *label)
{
    unsigned char buffer[40];
    return call(621, varchar_value(buffer, 2 + (int32_t)strlen(text), text), NULL,
                label_value(label));
}

/* Prints seclabel_external of a label, or the failure. */
static void print_external(const char *what, DB_STATUS st, unsigned char *label)
{
    static unsigned char text[TEXT_ROOM];
    if (st == E_DB_OK)
        st = call(675, label_value(label), NULL, varchar_value(text, TEXT_ROOM, ""));
    uint16_t count = 0;
    memcpy(&count, text, 2);
    if (st != E_DB_OK)
        printf("%s %d 0x%x\n", what, (int)st, (unsigned)cb.adf_errcb.ad_errcode);
    else
        printf("%s %d %.*s\n", what, (int)st, (int)count, (const char *)text + 2);
}

/* The truth of a compiled "=" (instance 577) on two labels of a row. */
static DB_STATUS compiled_equal(unsigned char *row, int32_t *truth)
{
    static char cx[1024];
    static char excb_area[ADE_SZ_EXCB(BASES)];
    ADE_CX_OPERAND ops[2] = {{LABEL, DB_SEC_TYPE, ROW_BASE, 0, 0, 0},
                             {LABEL, DB_SEC_TYPE, ROW_BASE, LABEL, 0, 0}};
    int32_t bad = 0;
    int32_t used = 0;
    DB_STATUS st = ade_bgn_comp(&cb, cx, sizeof cx);
    if (st == E_DB_OK)
        st = ade_instr_gen(&cb, cx, 577, ADE_SMAIN, 2, ops, NULL, &bad);
    if (st == E_DB_OK)
        st = ade_end_comp(&cb, cx, &used);
    if (st != E_DB_OK)
        return st;
    ADE_EXCB *excb = main_segment_block(excb_area, cx, BASES);
    excb->excb_bases[ROW_BASE] = (char *)row;
    /* Label comparisons do no arithmetic: nothing is signalled. */
    st = ade_execute_cx(&cb, excb);
    *truth = excb->excb_value;
    return st;
}

int main(void)
{
    char buffer[200];
    open_session(&cb, buffer, sizeof buffer);
    ADF_GLOBS *block = start_facility(&cb);
    if (block == NULL)
        return 1;

    unsigned char label[LABEL];
    print_external("security_label", from_text("L3:1,5", label), label);

    unsigned char other[LABEL], bound[LABEL];
    DB_STATUS st = from_text("L2:2", other);
    DB_DATA_VALUE second = label_value(other);
    if (st == E_DB_OK)
        st = call(908, label_value(label), &second, label_value(bound));
    print_external("seclabel_lub", st, bound);

    unsigned char row[2 * LABEL];
    int32_t disjoint = -1;
    st = from_text("L3:1", row);
    if (st == E_DB_OK)
        st = from_text("L2:2", row + LABEL);
    DB_DATA_VALUE right = label_value(row + LABEL);
    DB_DATA_VALUE result = {&disjoint, 4, DB_INT_TYPE, 0};
    if (st == E_DB_OK)
        st = call(909, label_value(row), &right, result);
    printf("seclabel_disjoint %d %d\n", (int)st, (int)disjoint);

    int32_t truth = 9;
    st = compiled_equal(row, &truth);
    printf("= %d %s\n", (int)st, truth == -1 ? "unknown" : truth == 1 ? "true" : "false");

    unsigned char text[10], id[8];
    DB_DATA_VALUE id_result = {id, 8, DB_SECID_TYPE, 0};
    st = call(678, varchar_value(text, 8, "L3:1,5"), NULL, id_result);
    printf("seclabel_id %d 0x%x\n", (int)st, (unsigned)cb.adf_errcb.ad_errcode);

    adg_shutdown();
    free(block);
    return 0;
}
