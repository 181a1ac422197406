/* A C program linked against libformsrt alone: a report reaches an error
 * hook stored in libformsrtdata, with its text read from the message files
 * through the portability layer; without the embedded run time loaded, the
 * different-architecture question answers 0, the read locks send nothing
 * and give -1, the tool session reports that it needs the run time and
 * fails, and the session record is the shared fallback one. */
#include <stdio.h>
#include <string.h>

#include "fe_catalog.h"
#include "fe_errors.h"
#include "fe_start.h"
#include "fe_utilities.h"

static char shown[1200];

static int32_t error_hook(const char *title, const char *text)
{
    (void)title;
    snprintf(shown, sizeof shown, "%s", text);
    return 0;
}

int main(void)
{
    char expanded[32];
    int32_t opened;
    int32_t a = 1;
    DB_DATA_VALUE value = {&a, 4, DB_INT_TYPE, 0};
    zrugfrs_setting(NULL, error_hook);
    ZRUGerr(E_UG0009_NO_MEMORY, UG_ERR_ERROR, 1, "linktest");
    zrugfrs_setting(NULL, NULL);
    ZRUGfmt(expanded, (int32_t)sizeof expanded, "%0c of %1c", 2, "one", "two");
    printf("hook text: %s\nexpanded: %s\n", shown, expanded);
    printf("diffarch %d, read locks %d %d\n", (int)ZRUGdaDiffArch(),
           (int)zruicr1_CatReadOn("t"), (int)zruicr0_CatReadOff("t"));
    if (strstr(shown, "linktest") == NULL || strstr(shown, "(E_UG0009)") == NULL ||
        strcmp(expanded, "one of two") != 0 || ZRUGdaDiffArch() != 0 ||
        zruicr1_CatReadOn("t") != -1 || zruicr0_CatReadOff("t") != -1)
        return 1;
    zrugfrs_setting(NULL, error_hook);
    opened = FEtamris("db", (const char *)0);
    zrugfrs_setting(NULL, NULL);
    printf("tool session %d: %s\n", (int)opened, shown);
    return opened == 1 && strstr(shown, "(E_UI0043)") != NULL &&
                   ZRUIinsert("t", "a", &value, 1) == E_UI0043_NO_RUN_TIME && ZRUIdbdata() != NULL &&
                   ZRUIcddCheckDBdata() == NULL && FEinqerr() == 0 && ZRxflag()[0] == '\0'
               ? 0
               : 1;
}
