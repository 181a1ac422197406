/* A C program linked against libadflib alone that runs aggregates and
 * single-function calls as a front end does: avg of the integers 1, 2 and 4,
 * sum of no values under SQL into a nullable result, integer + integer
 * through adf_func, and a call of an id without an instance. CTest checks
 * the lines it prints. */
#include <stdio.h>
#include <string.h>

#include "adf.h"
#include "adf_errors.h"
#include "c_session.h"

static DB_DATA_VALUE int_value(int32_t *v)
{
    DB_DATA_VALUE dv = {v, 4, DB_INT_TYPE, 0};
    return dv;
}

int main(void)
{
    char buffer[200];
    ADF_CB cb;
    open_session(&cb, buffer, sizeof buffer);
    ADF_GLOBS *block = start_facility(&cb);
    if (block == NULL)
        return 1;

    ADF_AG_WORK work;
    memset(&work, 0, sizeof work);
    work.adf_agfi = 88;
    double mean = 0;
    DB_DATA_VALUE result = {&mean, 8, DB_FLT_TYPE, 0};
    DB_STATUS st = adf_agbegin(&cb, &work);
    int32_t values[3] = {1, 2, 4};
    for (int i = 0; i < 3 && st == E_DB_OK; ++i) {
        DB_DATA_VALUE v = int_value(&values[i]);
        st = adf_agnext(&cb, &v, &work);
    }
    if (st == E_DB_OK)
        st = adf_agend(&cb, &work, &result);
    printf("avg %d %.17g\n", (int)st, mean);

    cb.adf_qlang = DB_SQL;
    memset(&work, 0, sizeof work);
    work.adf_agfi = 109;
    unsigned char sum[5] = {0};
    DB_DATA_VALUE nullable_sum = {sum, 5, -DB_INT_TYPE, 0};
    st = adf_agbegin(&cb, &work);
    if (st == E_DB_OK)
        st = adf_agend(&cb, &work, &nullable_sum);
    printf("sum %d %s\n", (int)st, sum[4] == 1 ? "null" : "not null");

    ADF_FN_BLOCK fn;
    memset(&fn, 0, sizeof fn);
    int32_t a = 2, b = 3, total = 0;
    fn.adf_fi_id = 50;
    fn.adf_r_dv = int_value(&total);
    fn.adf_1_dv = int_value(&a);
    fn.adf_2_dv = int_value(&b);
    st = adf_func(&cb, &fn);
    printf("add %d %d\n", (int)st, (int)total);

    fn.adf_fi_id = 971;
    st = adf_func(&cb, &fn);
    printf("971 %d 0x%x\n", (int)st, (unsigned)cb.adf_errcb.ad_errcode);

    adg_shutdown();
    free(block);
    return 0;
}
