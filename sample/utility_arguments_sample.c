/* The utility-definition file through libformsrt: a C program whose
 * command line is read against its definitions in "utexe.def" (the file
 * ZR_UTEXE_DEF names) into its variables by ZRUGuapParse, which shows any
 * error with the usage text. It prints what it got, then the system time of
 * two catalog date texts. */
#include <stdio.h>

#include <portlayer/tm.h>

#include "fe_start.h"
#include "fe_utilities.h"

int main(int argc, char **argv)
{
    char *database = NULL;
    char *output = NULL;
    int32_t count = -1;
    double ratio = 0;
    int32_t verbose = 0;
    UG_ARG_DESC descriptors[] = {
        {"database", 32, FEUTA_OPTIONAL, &database},
        {"output", 32, FEUTA_OPTIONAL, &output},
        {"count", 30, FEUTA_OPTIONAL, &count},
        {"ratio", 31, FEUTA_OPTIONAL, &ratio},
        {"verbose", UG_ARG_PRESENCE, FEUTA_OPTIONAL, &verbose},
        {NULL, 0, 0, NULL},
    };
    const char *dates[] = {"1970_01_02 00:00:00 GMT", "2021_07_04 10:00:00 GMT"};
    const int32_t result = ZRUGuapParse(argc, argv, "copyrows", descriptors);
    printf("result %d\n", (int)result);
    printf("database %s\n", database != NULL ? database : "(none)");
    printf("output %s\n", output != NULL ? output : "(none)");
    printf("count %d\n", (int)count);
    printf("ratio %g\n", ratio);
    printf("verbose %d\n", (int)verbose);
    for (int i = 0; i < 2; ++i) {
        SYSTIME seconds;
        ZRUGdtsDateToSys(dates[i], &seconds);
        printf("%s is %d seconds\n", dates[i], (int)seconds.TM_secs);
    }
    return 0;
}
