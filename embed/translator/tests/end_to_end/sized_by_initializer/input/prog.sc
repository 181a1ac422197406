/* Character arrays whose dimension their initializer gives: a value
 * fetched into one is cut to the array's room, with its terminator and the
 * truncation warning, however long the value is; one that fits is taken
 * whole. */
#include <stdio.h>
#include <string.h>

EXEC SQL INCLUDE SQLCA;

EXEC SQL BEGIN DECLARE SECTION;
char out[] = "AAA";
char wide[] = "a longer initial text";
EXEC SQL END DECLARE SECTION;

int main(void)
{
    EXEC SQL CONNECT db;
    EXEC SQL CREATE TABLE t (v varchar(30));
    EXEC SQL INSERT INTO t VALUES ('a nineteen-letter v');
    EXEC SQL SELECT v INTO :out FROM t;
    printf("into out[%d]: sqlcode %d, warning '%c', [%s]\n", (int)sizeof out, sqlca.sqlcode,
           sqlca.sqlwarn.sqlwarn1, out);
    EXEC SQL SELECT v INTO :wide FROM t;
    printf("into wide[%d]: sqlcode %d, warning '%c', [%s]\n", (int)sizeof wide, sqlca.sqlcode,
           sqlca.sqlwarn.sqlwarn1 == ' ' ? '-' : sqlca.sqlwarn.sqlwarn1, wide);
    EXEC SQL DISCONNECT;
    return 0;
}
