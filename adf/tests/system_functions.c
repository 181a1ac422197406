/* A C program linked against libadflib alone that calls the facility's
 * system functions through adf_func, with a request list whose "_bintim"
 * answers a fixed clock: dbmsinfo of the clock in mixed case and of an
 * unknown request, hex of a char value, ifnull of a null integer, and
 * resolve_table without a callback. CTest checks the lines it prints. */
#include <stdio.h>
#include <string.h>

#include "adf.h"
#include "c_session.h"

/* Answers without reading the request or its input. It writes four bytes, which is what main's
   request entry promises with a length of 4 and an integer type, so the two must be changed
   together. */
static DB_STATUS fixed_clock(ADF_DBMSINFO *request, DB_DATA_VALUE *input, DB_DATA_VALUE *result,
                             int32_t *error)
{
    (void)request;
    (void)input;
    (void)error;
    const int32_t seconds = 951782400;
    /* Copied bytewise, so the result's address need not be aligned for an int32_t. */
    memcpy(result->db_data, &seconds, 4);
    return E_DB_OK;
}

static void print_text(ADF_CB *cb, const char *what, DB_STATUS st, const unsigned char *result)
{
    uint16_t count = 0;
    /* The 2-byte count leads the varchar value. It limits the printed text, which is not
       null-terminated. */
    memcpy(&count, result, 2);
    if (st != E_DB_OK)
        printf("%s %d 0x%x\n", what, (int)st, (unsigned)cb->adf_errcb.ad_errcode);
    else
        printf("%s %d [%.*s]\n", what, (int)st, (int)count, (const char *)result + 2);
}

static DB_STATUS dbmsinfo(ADF_CB *cb, const char *request, unsigned char *answer)
{
    /* Room for the 2-byte count and up to 32 characters of request name; "_BiNtIm" has 7, so its
       argument is 9 bytes long. */
    unsigned char text[34];
    ADF_FN_BLOCK fn;
    memset(&fn, 0, sizeof fn);
    fn.adf_fi_id = 397;
    fn.adf_1_dv = varchar_value(text, 2 + (int32_t)strlen(request), request);
    fn.adf_r_dv = varchar_value(answer, 34, "");
    return adf_func(cb, &fn);
}

int main(void)
{
    char buffer[200];
    ADF_CB cb;
    open_session(&cb, buffer, sizeof buffer);

    struct {
        ADF_DBMSINFO_LIST list;
    } requests;
    memset(&requests, 0, sizeof requests);
    requests.list.dbi_length = sizeof requests;
    requests.list.dbi_type = ADF_DBMSINFO_LIST_TYPE;
    requests.list.dbi_ascii_id = ADF_DBMSINFO_LIST_ID;
    requests.list.dbi_num_entries = 1;
    ADF_DBMSINFO *clock = &requests.list.dbi_entries[0];
    clock->dbi_func = fixed_clock;
    /* Stored in lower case, while the call below asks for "_BiNtIm"; the answer therefore depends
       on a match that ignores case. */
    strcpy(clock->dbi_reqname, "_bintim");
    clock->dbi_lenspec_rule = 7;
    clock->dbi_length = 4;
    clock->dbi_dtr = DB_INT_TYPE;
    ADF_GLOBS *block = start_facility_with(&cb, &requests.list);
    if (block == NULL)
        return 1;

    unsigned char answer[34];
    DB_STATUS st = dbmsinfo(&cb, "_BiNtIm", answer);
    print_text(&cb, "dbmsinfo", st, answer);
    st = dbmsinfo(&cb, "nosuch", answer);
    print_text(&cb, "nosuch", st, answer);

    ADF_FN_BLOCK fn;
    memset(&fn, 0, sizeof fn);
    char ab[2] = {'A', 'B'};
    /* Two count bytes and two hex digits for each of the two source characters: 2 + 2 * 2 = 6. */
    unsigned char hex[6];
    fn.adf_fi_id = 369;
    DB_DATA_VALUE source = {ab, 2, DB_CHA_TYPE, 0};
    fn.adf_1_dv = source;
    fn.adf_r_dv = varchar_value(hex, 6, "");
    st = adf_func(&cb, &fn);
    print_text(&cb, "hex", st, hex);

    memset(&fn, 0, sizeof fn);
    /* The negative datatype marks the nullable form, whose last byte is the null indicator. Here
       it is 1, so ifnull has to fall back on the second argument, 7. */
    unsigned char null_int[5] = {0, 0, 0, 0, 1};
    int32_t seven = 7;
    unsigned char chosen[5] = {0};
    fn.adf_fi_id = 376;
    DB_DATA_VALUE first = {null_int, 5, -DB_INT_TYPE, 0};
    DB_DATA_VALUE second = {&seven, 4, DB_INT_TYPE, 0};
    DB_DATA_VALUE into = {chosen, 5, -DB_INT_TYPE, 0};
    fn.adf_1_dv = first;
    fn.adf_2_dv = second;
    fn.adf_r_dv = into;
    st = adf_func(&cb, &fn);
    int32_t value = 0;
    /* Only the four integer bytes are taken; the fifth byte of the result is its null indicator. */
    memcpy(&value, chosen, 4);
    printf("ifnull %d %d\n", (int)st, (int)value);

    memset(&fn, 0, sizeof fn);
    unsigned char owner[10], table[10], resolved[66];
    fn.adf_fi_id = 606;
    fn.adf_1_dv = varchar_value(owner, 10, "me");
    fn.adf_2_dv = varchar_value(table, 10, "t");
    fn.adf_r_dv = varchar_value(resolved, 66, "");
    st = adf_func(&cb, &fn);
    print_text(&cb, "resolve_table", st, resolved);

    /* The facility is shut down while its block is still allocated; freeing comes last. */
    adg_shutdown();
    free(block);
    return 0;
}
