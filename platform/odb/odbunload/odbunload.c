/* odbunload: the object database's unload utility. It seeds a small demo
 * database, "demoCF", and runs the unload on its command line; the exit
 * status is 0 after an unload, 206 when the session agent cannot start and
 * 255 otherwise. */
#include <odb_unload.h>

#include <odb/odbseed.h>

#include <limits.h>
#include <stdio.h>
#include <unistd.h>

static int seed_demo(void)
{
    char directory[PATH_MAX];
    if (getcwd(directory, sizeof directory) == NULL) return -1;
    if (odbseed_AddFamily(10, "demoCF", ODB_CF_KIND_USER, directory) != 0) return -1;
    if (odbseed_AddClass("demoCF", 0x1A2, "Person", ODB_CL_DEFINED, 3) != 0) return -1;
    if (odbseed_AddClass("demoCF", 0x1A3, "Address", ODB_CL_DEFINED, 3) != 0) return -1;
    return 0;
}

int main(int argc, char **argv)
{
    if (seed_demo() != 0) {
        fputs("odbunload: the demo database cannot be built\n", stderr);
        return 255;
    }
    const int status = odb_UtyUnload(argc, argv);
    return status == 0 || status == 206 ? status : 255;
}
