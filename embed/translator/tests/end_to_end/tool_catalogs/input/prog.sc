/* What a front-end tool reads and sends when it opens its session: the
 * capability catalog, the constants of the session against dbmsinfo, the
 * tables catalog's row of a table just made, a savepoint rolled back to,
 * and an insert into the object catalog without the catalog-write
 * privilege, which the server refuses. */
#include <stdio.h>
#include <string.h>

EXEC SQL INCLUDE SQLCA;

EXEC SQL BEGIN DECLARE SECTION;
char SQLSTATE[6];
int n;
char type[9];
char use[2];
EXEC SQL END DECLARE SECTION;

/* The text without its trailing blanks. */
static char *trimmed(char *text)
{
    size_t length = strlen(text);
    while (length > 0 && text[length - 1] == ' ')
        text[--length] = '\0';
    return text;
}

int main(void)
{
    EXEC SQL CONNECT db;
    printf("connect: SQLSTATE %s\n", SQLSTATE);

    EXEC SQL SELECT count(*) INTO :n FROM zrdbcapabilities;
    printf("capabilities: %d\n", n);

    EXEC SQL SELECT count(*) INTO :n FROM zrdbconstants WHERE dba_name = dbmsinfo('username');
    printf("the user is the DBA: %d\n", n);

    EXEC SQL CREATE TABLE items (a integer);
    EXEC SQL SELECT table_type, system_use INTO :type, :use FROM zrtables WHERE table_name = 'items';
    printf("items: %s %s\n", trimmed(type), trimmed(use));

    EXEC SQL SAVEPOINT sp1;
    printf("savepoint: SQLSTATE %s\n", SQLSTATE);
    EXEC SQL INSERT INTO items VALUES (1);
    EXEC SQL ROLLBACK WORK TO sp1;
    printf("rollback work to sp1: SQLSTATE %s\n", SQLSTATE);
    EXEC SQL SELECT count(*) INTO :n FROM items;
    printf("rows of items: %d\n", n);

    EXEC SQL INSERT INTO zr_objects (object_id, object_class, object_name, object_owner, object_env,
        is_current, short_remark, object_language, create_date, alter_date, alter_count, last_altered_by)
        VALUES (1, 2, 'f', 'fred', 0, 1, '', 0, 'd', 'd', 0, 'fred');
    printf("insert into zr_objects: SQLSTATE %s\n", SQLSTATE);

    EXEC SQL COMMIT;
    printf("commit: SQLSTATE %s\n", SQLSTATE);
    EXEC SQL DISCONNECT;
    printf("disconnect: SQLSTATE %s\n", SQLSTATE);
    return 0;
}
