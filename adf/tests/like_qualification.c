/* A C program linked against libadflib alone that compiles two LIKE
 * predicates over a varchar column with the expression compiler,
 * v LIKE 'a\%b%' ESCAPE '\' and v LIKE 'a_c', runs each over the column's
 * ten rows and prints which rows match; then a pattern that ends in its
 * escape character, which fails at the first row. CTest checks the lines it
 * prints. */
#include <stdio.h>
#include <string.h>

#include "c_session.h"

enum { kRows = 10, kWidth = 12, kRowBase = 2, kBases = 3, kVarcharLike = 249 };

static ADF_CB cb;
static char cx[1024];
static unsigned char row[kWidth];   /* one varchar(10): its count, then its bytes */
static char excb_area[ADE_SZ_EXCB(kBases)];

static void set_varchar(unsigned char storage[kWidth], const char *text)
{
    const uint16_t count = (uint16_t)strlen(text);
    memset(storage, 0, kWidth);
    memcpy(storage, &count, 2);
    memcpy(storage + 2, text, count);
}

/* Compiles v LIKE pattern [ESCAPE escape] into the block. */
static DB_STATUS compile(const char *pattern, const char *escape)
{
    unsigned char pattern_bytes[kWidth];
    char escape_byte = escape != NULL ? escape[0] : 0;
    DB_DATA_VALUE pattern_value = {pattern_bytes, kWidth, DB_VCH_TYPE, 0};
    DB_DATA_VALUE escape_value = {&escape_byte, 1, DB_CHA_TYPE, 0};
    ADE_CX_OPERAND like[2] = {{kWidth, DB_VCH_TYPE, kRowBase, 0, 0, 0}};
    ADE_CX_OPERAND escape_operand;
    int32_t bad = 0;
    int32_t used = 0;
    set_varchar(pattern_bytes, pattern);
    DB_STATUS status = ade_bgn_comp(&cb, cx, sizeof cx);
    if (status == E_DB_OK)
        status = ade_const_gen(&cb, cx, &pattern_value, &like[1]);
    if (status == E_DB_OK && escape != NULL)
        status = ade_const_gen(&cb, cx, &escape_value, &escape_operand);
    if (status == E_DB_OK && escape != NULL)
        status = ade_instr_gen(&cb, cx, ADE_ESC_CHAR, ADE_SMAIN, 1, &escape_operand, NULL, &bad);
    if (status == E_DB_OK)
        status = ade_instr_gen(&cb, cx, kVarcharLike, ADE_SMAIN, 2, like, NULL, &bad);
    if (status == E_DB_OK)
        status = ade_end_comp(&cb, cx, &used);
    return status;
}

static int qualify(const char *const rows[kRows], const char *pattern, const char *escape)
{
    printf("%s:", pattern);
    if (compile(pattern, escape) != E_DB_OK) {
        printf(" compile 0x%x\n", (unsigned)cb.adf_errcb.ad_errcode);
        return 1;
    }
    ADE_EXCB *excb = main_segment_block(excb_area, cx, kBases);
    excb->excb_bases[kRowBase] = (char *)row;
    for (int i = 0; i < kRows; ++i) {
        set_varchar(row, rows[i]);
        if (ade_execute_cx(&cb, excb) != E_DB_OK) {
            printf(" error 0x%x\n", (unsigned)cb.adf_errcb.ad_errcode);
            return 1;
        }
        if (excb->excb_value == 1)
            printf(" %d", i);
    }
    printf("\n");
    return 0;
}

int main(void)
{
    static const char *const rows[kRows] = {"a%b", "a%bxyz", "axb", "abc", "a_c",
                                            "ac",  "a%",     "A%b", "aac", "abcd"};
    char buffer[200];
    open_session(&cb, buffer, sizeof buffer);
    ADF_GLOBS *block = start_facility(&cb);
    if (block == NULL)
        return 1;
    int failed = qualify(rows, "a\\%b%", "\\");
    failed |= qualify(rows, "a_c", NULL);
    failed |= qualify(rows, "a\\", "\\") == 0;
    adg_shutdown();
    free(block);
    return failed;
}
