/* A C program on libformsrt: money converted into character values of
 * several sizes through afe_cvinto. A value with room for the amount gets
 * it right-aligned in its blanks; one too short for it fails with the
 * facility's number-too-long error and keeps what it held. CTest checks
 * the lines it prints. */
#include <stdio.h>
#include <string.h>

#include "adf.h"
#include "fe_datatypes.h"
#include "fe_session.h"

static void convert(ADF_CB *cb, const char *what, DB_DT_ID type, int32_t length)
{
    double cents = 1234550;
    DB_DATA_VALUE money = {&cents, 8, DB_MNY_TYPE, 0};
    char target[32];
    memset(target, '#', sizeof target);
    DB_DATA_VALUE text = {target, length, type, 0};
    cb->adf_errcb.ad_errcode = 0;
    const DB_STATUS status = afe_cvinto(cb, &money, &text);
    const int counted = type == DB_VCH_TYPE;
    int shown = length;
    if (counted && status == E_DB_OK) {
        unsigned short count = 0;
        memcpy(&count, target, 2);
        shown = count;
    }
    printf("%s %d 0x%x [%.*s]\n", what, (int)status, (unsigned)cb->adf_errcb.ad_errcode, shown,
           target + (counted && status == E_DB_OK ? 2 : 0));
}

int main(void)
{
    ADF_CB *cb = FEadfcb();
    if (cb == NULL)
        return 1;
    convert(cb, "c(20)", DB_CHR_TYPE, 20);
    convert(cb, "c(14)", DB_CHR_TYPE, 14);
    convert(cb, "char(9)", DB_CHA_TYPE, 9);
    convert(cb, "c(8)", DB_CHR_TYPE, 8);
    convert(cb, "char(5)", DB_CHA_TYPE, 5);
    convert(cb, "varchar(9)", DB_VCH_TYPE, 11);
    convert(cb, "varchar(8)", DB_VCH_TYPE, 10);
    return 0;
}
