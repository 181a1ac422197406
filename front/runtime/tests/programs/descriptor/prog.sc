/* A program that does not know its form's fields: frs key 3 describes the
 * form into a descriptor area, points every entry at a buffer (text as a
 * null-terminated string, an integer as it is described), reads the form
 * through it and writes each entry's name and value to the log. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
EXEC SQL INCLUDE SQLDA;
int main(void)
{
    enum { entries = 10, size = 21 };
    struct SQLDA *sqlda = malloc(ZRSQLDA_SIZE(entries));
    char values[entries][size];
    int i;
    FILE *log = fopen("prog.log", "w");
    sqlda->sqln = entries;
    EXEC SQL CONNECT db;
    EXEC FRS FORMS;
    EXEC FRS FORMINIT cust;
    EXEC FRS DISPLAY cust FILL;
    EXEC FRS ACTIVATE FRSKEY3;
    EXEC FRS BEGIN;
        EXEC FRS DESCRIBE FORM cust ALL INTO sqlda;
        fprintf(log, "%d:", sqlda->sqld);
        for (i = 0; i < sqlda->sqld && i < entries; ++i) {
            if (sqlda->sqlvar[i].sqltype == 20) {
                sqlda->sqlvar[i].sqltype = 32;
                sqlda->sqlvar[i].sqllen = size;
            }
            sqlda->sqlvar[i].sqldata = values[i];
            sqlda->sqlvar[i].sqlind = 0;
        }
        EXEC FRS GETFORM cust USING DESCRIPTOR sqlda;
        for (i = 0; i < sqlda->sqld && i < entries; ++i) {
            fprintf(log, " %.*s=", sqlda->sqlvar[i].sqlnamel, sqlda->sqlvar[i].sqlnamec);
            if (sqlda->sqlvar[i].sqltype == 30) {
                int number;
                memcpy(&number, values[i], sizeof number);
                fprintf(log, "%d", number);
            } else
                fprintf(log, "%s", values[i]);
        }
        fprintf(log, "\n");
        EXEC FRS BREAKDISPLAY;
    EXEC FRS END;
    EXEC FRS ENDFORMS;
    fclose(log);
    EXEC SQL DISCONNECT;
    free(sqlda);
    return 0;
}
