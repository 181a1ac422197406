/* A C program linked against libadflib alone that qualifies the ten rows of
 * a varchar column with two LIKE predicates, v LIKE 'a\%b%' ESCAPE '\' and
 * v LIKE 'a_c', and prints which rows match; then a pattern that ends in its
 * escape character, which fails before any row is read. CTest checks the
 * lines it prints. */
#include <stdio.h>
#include <string.h>

#include "adf.h"
#include "adf_errors.h"
#include "adf_routines.h"
#include "c_session.h"

enum { kRows = 10, kWidth = 12 };

/* A varchar(10) value: its count, then its bytes. */
static DB_DATA_VALUE varchar_value(unsigned char storage[kWidth], const char *text)
{
    const uint16_t count = (uint16_t)strlen(text);
    DB_DATA_VALUE dv = {storage, kWidth, DB_VCH_TYPE, 0};
    memset(storage, 0, kWidth);
    memcpy(storage, &count, 2);
    memcpy(storage + 2, text, count);
    return dv;
}

static int qualify(ADF_CB *cb, const char *const rows[kRows], const char *pattern,
                   const char *escape)
{
    unsigned char pattern_bytes[kWidth];
    DB_DATA_VALUE p = varchar_value(pattern_bytes, pattern);
    printf("%s:", pattern);
    for (int i = 0; i < kRows; ++i) {
        unsigned char row_bytes[kWidth];
        DB_DATA_VALUE v = varchar_value(row_bytes, rows[i]);
        int32_t result = 1;
        const DB_STATUS status = adu_like(cb, &v, &p, escape, &result);
        if (status != E_DB_OK) {
            printf(" error 0x%x\n", (unsigned)cb->adf_errcb.ad_errcode);
            return 1;
        }
        if (result == 0)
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
    ADF_CB cb;
    open_session(&cb, buffer, sizeof buffer);
    ADF_GLOBS *block = start_facility(&cb);
    if (block == NULL)
        return 1;
    int failed = qualify(&cb, rows, "a\\%b%", "\\");
    failed |= qualify(&cb, rows, "a_c", NULL);
    failed |= qualify(&cb, rows, "a\\", "\\") == 0;
    adg_shutdown();
    free(block);
    return failed;
}
