/* A program that calls the run time as translated code does, linked with
 * libembedrt alone: it connects to the stand-in server, creates three tables
 * and inserts host values of every host type with null indicators of 0 and
 * -1, checking each statement in the SQLCA. Exit status: the number of
 * statements that went wrong (100: the connect). */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "adf.h"
#include "embed_session.h"
#include "eqdefc.h"
#include "eqsqlca.h"

/* The declaration INCLUDE SQLCA writes after including "eqsqlca.h". */
extern ZRSQLCA sqlca;

#define NO_FLAGS                                                                        \
    (char *)0, (char *)0, (char *)0, (char *)0, (char *)0, (char *)0, (char *)0,        \
        (char *)0, (char *)0, (char *)0, (char *)0, (char *)0, (char *)0

static int failures = 0;

/* Reports a statement whose SQLCA is not as expected (rows -1: any). */
static void check(const char *what, int rows)
{
    if (sqlca.sqlcode == 0 && (rows < 0 || sqlca.sqlerrd[2] == rows))
        return;
    fprintf(stderr, "%s: sqlcode %d, sqlerrd[0] %d, sqlerrd[2] %d: %.*s\n", what, sqlca.sqlcode,
            sqlca.sqlerrd[0], sqlca.sqlerrd[2], (int)sqlca.sqlerrml, sqlca.sqlerrmc);
    ++failures;
}

static void statement(const char *text)
{
    ZRsqInit(&sqlca);
    ZRwritio(0, (short *)0, 1, 32, 0, text);
    ZRsyncup((char *)0, 0);
    check(text, -1);
}

/* insert into `table` values (key, the host value) */
static void insert(const char *table, int key, short *indicator, int type, int length,
                   const void *address)
{
    char what[80];
    ZRsqInit(&sqlca);
    ZRwritio(0, (short *)0, 1, 32, 0, "insert into ");
    ZRwritio(0, (short *)0, 1, 32, 0, table);
    ZRwritio(0, (short *)0, 1, 32, 0, " values (");
    ZRputdomio((short *)0, 1, 30, (int)sizeof key, &key);
    ZRwritio(0, (short *)0, 1, 32, 0, ", ");
    ZRputdomio(indicator, 1, type, length, address);
    ZRwritio(0, (short *)0, 1, 32, 0, ")");
    ZRsyncup((char *)0, 0);
    snprintf(what, sizeof what, "insert into %s, key %d (host type %d, length %d)", table, key,
             type, length);
    check(what, 1);
}

int main(void)
{
    short present = 0;
    short null = -1;
    signed char i1 = -3;
    short i2 = -300;
    int i4 = 70000;
    long i8 = 1234567L;
    float f4 = 2.5f;
    double f8 = -1.25;
    char fixed[5] = {'a', 'b', 'c', ' ', ' '};
    struct {
        short count;
        char text[8];
    } varying = {2, "de"};
    char string[4] = "fgh";
    char described_text[3] = {'x', 'y', 'z'};
    DB_DATA_VALUE described;

    ZRsqInit(&sqlca);
    ZRsqConnect(0, "db", NO_FLAGS);
    check("connect", -1);
    /* The session has id 1 (the run time's globals are not on the link line,
     * so the lookup call tells). */
    if (sqlca.sqlcode != 0 || ZRLQfsSessionHandle(1) == NULL || ZRLQfsSessionHandle(2) != NULL) {
        fprintf(stderr, "connect: no session 1, or another one\n");
        return 100;
    }

    statement("create table ints (k integer, v integer)");
    statement("create table floats (k integer, v float)");
    statement("create table texts (k integer, v varchar(10))");

    insert("ints", 1, &present, 30, 1, &i1);
    insert("ints", 2, &null, 30, 1, &i1);
    insert("ints", 3, &present, 30, 2, &i2);
    insert("ints", 4, &null, 30, 2, &i2);
    insert("ints", 5, &present, 30, 4, &i4);
    insert("ints", 6, &null, 30, 4, &i4);
    insert("ints", 7, &present, 30, (int)sizeof i8, &i8);
    insert("ints", 8, &null, 30, (int)sizeof i8, &i8);

    insert("floats", 1, &present, 31, 4, &f4);
    insert("floats", 2, &null, 31, 4, &f4);
    insert("floats", 3, &present, 31, 8, &f8);
    insert("floats", 4, &null, 31, 8, &f8);

    memset(&described, 0, sizeof described);
    described.db_data = described_text;
    described.db_length = (int32_t)sizeof described_text;
    described.db_datatype = DB_CHA_TYPE;
    insert("texts", 1, &present, 20, (int)sizeof fixed, fixed);
    insert("texts", 2, &null, 20, (int)sizeof fixed, fixed);
    insert("texts", 3, &present, 21, (int)sizeof varying, &varying);
    insert("texts", 4, &null, 21, (int)sizeof varying, &varying);
    insert("texts", 5, &present, 32, (int)sizeof string, string);
    insert("texts", 6, &null, 32, (int)sizeof string, string);
    insert("texts", 7, &present, 44, (int)sizeof described, &described);
    insert("texts", 8, &null, 44, (int)sizeof described, &described);

    statement("commit");
    ZRexit();
    return failures;
}
