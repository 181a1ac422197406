/* Every column type with each null and default clause: the table is
 * created; a row that gives the column no value gets NULL, its default or
 * is refused, and a default equals the value it stands for; a NULL is
 * taken or refused. One line per type and clause, after a table made by a
 * statement of the program's own. */
#include <stdio.h>

EXEC SQL INCLUDE SQLCA;

EXEC SQL BEGIN DECLARE SECTION;
char text[200];
int n;
EXEC SQL END DECLARE SECTION;

/* A type, a value of it for DEFAULT and the empty value WITH DEFAULT
 * stands for. */
static const struct {
    const char *type;
    const char *value;
    const char *empty;
} types[] = {
    {"integer1", "5", "0"},
    {"smallint", "5", "0"},
    {"integer", "5", "0"},
    {"float4", "5.5", "0"},
    {"real", "5.5", "0"},
    {"float", "5.5", "0"},
    {"char(5)", "'x'", "''"},
    {"varchar(5)", "'x'", "''"},
    {"byte(5)", "'x'", "''"},
    {"byte varying(5)", "'x'", "''"},
    {"date", "'01-jan-2000'", "''"},
    {"money", "'$5.25'", "0"},
    {"decimal(15,3)", "5.125", "0"},
    {"decimal", "5", "0"},
    {"c(5)", "'x'", "''"},
    {"text(5)", "'x'", "''"},
    {"long varchar", "'x'", "''"},
    {"long byte", "'x'", "''"},
};

static const char *const clauses[] = {
    "", "not null", "with null", "not null with default", "with default", "not null not default", "default",
};

static void run(const char *statement)
{
    sprintf(text, "%s", statement);
    EXEC SQL EXECUTE IMMEDIATE :text;
}

int main(void)
{
    size_t t, c;
    EXEC SQL CONNECT db;
    /* As the translator writes it: no blank after a closing parenthesis. */
    EXEC SQL CREATE TABLE written (dc decimal(15,3) not null, d date not null with default, m money with null,
        c char(3) default 'x');
    printf("create table written: %d\n", sqlca.sqlcode);
    for (t = 0; t < sizeof types / sizeof types[0]; t++)
        for (c = 0; c < sizeof clauses / sizeof clauses[0]; c++) {
            const int with_value = clauses[c][0] == 'd';
            int created, given, null;
            const char *what = "refused";
            sprintf(text, "create table cc (k integer not null, v %s %s%s%s)", types[t].type, clauses[c],
                    with_value ? " " : "", with_value ? types[t].value : "");
            EXEC SQL EXECUTE IMMEDIATE :text;
            created = sqlca.sqlcode;
            EXEC SQL INSERT INTO cc (k) VALUES (1);
            given = sqlca.sqlcode;
            if (given == 0) {
                EXEC SQL SELECT count(*) INTO :n FROM cc WHERE v IS NULL;
                what = "null";
                if (n == 0) {
                    /* The default and the value it stands for are one value. */
                    sprintf(text, "insert into cc values (2, %s)", with_value ? types[t].value : types[t].empty);
                    EXEC SQL EXECUTE IMMEDIATE :text;
                    EXEC SQL SELECT count(distinct v) INTO :n FROM cc;
                    what = n == 1 ? (with_value ? "the default" : "the empty value") : "another value";
                }
            }
            EXEC SQL INSERT INTO cc VALUES (3, NULL);
            null = sqlca.sqlcode;
            printf("%s %s: create %d, no value %d (%s), null %d\n", types[t].type,
                   clauses[c][0] != '\0' ? clauses[c] : "(none)", created, given, what, null);
            run("drop table cc");
            EXEC SQL COMMIT;
        }
    EXEC SQL DISCONNECT;
    return 0;
}
