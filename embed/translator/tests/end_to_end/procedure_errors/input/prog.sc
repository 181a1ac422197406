/* An error raised in a database procedure: the procedure ends where it
 * raises, without its return; the statement reports the server's error
 * (its text, sqlcode and SQLSTATE, and the procedure's own number under
 * errortype dbmserror); the same procedure called with a value for which
 * it raises nothing runs to its end. A body whose raise has no number is
 * refused when the procedure is created. */
#include <stdio.h>

EXEC SQL INCLUDE SQLCA;

EXEC SQL BEGIN DECLARE SECTION;
char SQLSTATE[6];
int status;
int n;
EXEC SQL END DECLARE SECTION;

static void show(const char *what)
{
    printf("%s: sqlcode %d, SQLSTATE %s, status %d\n", what, sqlca.sqlcode, SQLSTATE, status);
    if (sqlca.sqlcode < 0)
        printf("%.*s\n", (int)sqlca.sqlerrml, sqlca.sqlerrmc);
}

static void run(const char *what, int value)
{
    status = -1;
    n = value;
    EXEC SQL EXECUTE PROCEDURE check_limit (n = :n) INTO :status;
    show(what);
    EXEC SQL SELECT count(*) INTO :n FROM steps;
    printf("rows: %d\n", n);
}

int main(void)
{
    EXEC SQL CONNECT db;
    EXEC SQL CREATE TABLE steps (n integer);
    EXEC SQL CREATE PROCEDURE check_limit (n integer, e integer) AS
    BEGIN
        :e = (SELECT 1234 WHERE :n > 10);
        RAISE ERROR :e 'the limit is 10';
        INSERT INTO steps VALUES (:n);
        RETURN :n * 2;
    END;
    printf("create procedure: %d\n", sqlca.sqlcode);

    run("11", 11);
    EXEC SQL SET_SQL (errortype = 'dbmserror');
    run("12 under dbmserror", 12);
    EXEC SQL SET_SQL (errortype = 'genericerror');
    run("3", 3);

    EXEC SQL CREATE PROCEDURE stop_here AS
    BEGIN
        RAISE ERROR 77;
    END;
    status = -1;
    EXEC SQL EXECUTE PROCEDURE stop_here INTO :status;
    show("stop_here");

    EXEC SQL CREATE PROCEDURE no_number AS
    BEGIN
        RAISE ERROR 'which?';
    END;
    printf("no number: sqlcode %d, SQLSTATE %s\n", sqlca.sqlcode, SQLSTATE);

    EXEC SQL DISCONNECT;
    return 0;
}
