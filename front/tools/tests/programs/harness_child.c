/* A child tool for the tests of the test harness: takes the parent's test
 * files from its "files=" argument (FEtfile), then records the keys "xy"
 * and dumps one message into them, and prints multp and the test mode. */
#include <stdio.h>
#include <string.h>

#include "fe_catalog.h"
#include "fe_forms.h"
#include "fe_keys.h"
#include "fe_tools.h"

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (strncmp(argv[i], "files=", 6) == 0)
            FEtfile(argv[i] + 6);
    TDrcvwrite('x');
    TDrcvwrite('y');
    FDdmpmsg("child screen");
    if (fdrcvfile != NULL)
        fflush(fdrcvfile);
    if (fddmpfile != NULL)
        fflush(fddmpfile);
    printf("multp=%d test mode=%d\n", multp, ZRUIfedata()->fd_test_mode);
    return 0;
}
