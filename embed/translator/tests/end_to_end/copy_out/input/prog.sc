/* An outside copy program: it opens the tool session as fred, seeds the
 * report rep1 (its catalog row, report row and two command rows) with the
 * catalog write lifted, writes the copy-file header and rep1 to a file
 * through the copy utility, and prints the file with the header's date
 * replaced by DATE. */
#include <stdio.h>
#include <string.h>

#include "fe_catalog.h"
#include "fe_copyutil.h"

EXEC SQL INCLUDE SQLCA;

static int seed(void)
{
    EXEC SQL BEGIN DECLARE SECTION;
    char owner[33];
    EXEC SQL END DECLARE SECTION;

    strncpy(owner, ZRUIdbdata()->ui_user_folded, sizeof owner - 1);
    owner[sizeof owner - 1] = '\0';
    zruicw1_CatWriteOn();
    EXEC SQL INSERT INTO zr_objects VALUES (20001, 1501, 'rep1', :owner, 0, 1, 'Sales summary', 0,
        '2026_01_05 10:00:00 GMT', '2026_01_05 10:00:00 GMT', 0, :owner);
    EXEC SQL INSERT INTO zr_reports VALUES ('f', 3, 1, 1, 0, 20001);
    EXEC SQL INSERT INTO zr_rcommands VALUES ('ac', 1, 'detail', 'name', 'print', 'Total', 20001);
    EXEC SQL INSERT INTO zr_rcommands VALUES ('ac', 2, 'detail', 'amount', 'print', '', 20001);
    zruicw0_CatWriteOff();
    return sqlca.sqlcode;
}

int main(void)
{
    char name[] = "rep1";
    char line[CU_LINE_SIZE];
    FILE *file;
    int32_t status;
    int first = 1;

    status = FEtamris("db", "-ufred", (const char *)0);
    printf("tool session: %d\n", (int)status);
    if (status != 0)
        return 1;
    printf("seeded: %d\n", seed());
    file = tmpfile();
    if (file == NULL)
        return 1;
    cu_wrhdr("COPYREP", file);
    printf("written: %d\n", (int)ZRCUcroCopyReportOut(name, (char *)0, 0, file));
    rewind(file);
    printf("--- the copy file\n");
    while (fgets(line, sizeof line, file) != NULL) {
        if (first) {
            char *date = strrchr(line, '\t');
            if (date != NULL)
                strcpy(date + 1, "DATE\n");
            first = 0;
        }
        fputs(line, stdout);
    }
    printf("---\n");
    fclose(file);
    FEtmz_exit();
    printf("closed\n");
    return 0;
}
