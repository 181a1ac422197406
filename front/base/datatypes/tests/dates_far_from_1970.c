/* A C program on libformsrt and libadflib: dates with a time of day read
 * and printed in the New York zone far from 1970, in the summer of 2040
 * (after the zone file's last change, under its closing rule) and in 1850
 * (in local mean time): each prints back as typed, and its Greenwich time
 * shows the zone's real offset for that day. CTest checks the lines it
 * prints. */
#include <stdio.h>
#include <string.h>

#include "adf.h"
#include "adf_routines.h"
#include "fe_datatypes.h"
#include "fe_session.h"

int main(void)
{
    static const char *const typed[] = {"15-jul-2040 12:00:00", "15-jan-2040 12:00:00",
                                        "15-jul-1850 12:00:00", "15-jul-1998 12:00:00"};
    ADF_CB *cb = FEadfcb();
    if (cb == NULL)
        return 1;
    for (size_t i = 0; i < sizeof typed / sizeof typed[0]; ++i) {
        char text[32];
        strcpy(text, typed[i]);
        DB_DATA_VALUE source = {text, (int32_t)strlen(text), DB_CHA_TYPE, 0};
        unsigned char bytes[12];
        DB_DATA_VALUE date = {bytes, 12, DB_DTE_TYPE, 0};
        char shown[26];
        DB_DATA_VALUE back = {shown, 25, DB_CHA_TYPE, 0};
        char gmt[33];
        DB_DATA_VALUE greenwich = {gmt, 32, DB_CHA_TYPE, 0};
        const DB_STATUS in = afe_cvinto(cb, &source, &date);
        const DB_STATUS out = afe_cvinto(cb, &date, &back);
        const DB_STATUS to_gmt = adu_dgmt(cb, &date, &greenwich);
        shown[25] = '\0';
        gmt[32] = '\0';
        printf("%s: %d %d %d [%s] [%s]\n", typed[i], (int)in, (int)out, (int)to_gmt, shown, gmt);
    }
    return 0;
}
