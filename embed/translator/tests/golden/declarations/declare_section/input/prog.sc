/* Host declarations of every form the declare section takes, copied to
 * the output for the C compiler and recorded for the statements. */
EXEC SQL INCLUDE SQLCA;

EXEC SQL BEGIN DECLARE SECTION;
static int count = 0, totals[3] = {1, 2, 3};
char dbname[33], *owner;
char flag;
char one[1];
short ind;
long long big;
unsigned long long int ubig;
double ratio;
const float scale = 1.5;
typedef char NAME[33];
NAME table_name;
struct row { int id; char label[20]; } current, *next;
varchar struct { short len; char text[81]; } comment;
enum colour { red, green = 2, blue } shade;
#define MAXROWS 100
#define GREETING "hello"
EXEC SQL BEGIN EXCLUDE SECTION;
#include <stdio.h>
static int hidden(void) { return 0; }
EXEC SQL END EXCLUDE SECTION;
EXEC SQL DECLARE accounts TABLE (id integer not null, label varchar(20) with null);
int SQLCODE;
char SQLSTATE[6];
EXEC SQL END DECLARE SECTION;

int main(void)
{
    EXEC SQL CONNECT :dbname AS :table_name;
    EXEC SQL SELECT label INTO :one FROM accounts;
    EXEC SQL INSERT INTO accounts (label) VALUES (:one);
    EXEC SQL DISCONNECT SESSION :count;
    (void)owner; (void)flag; (void)ind; (void)big; (void)ubig; (void)ratio; (void)scale;
    (void)current; (void)next; (void)comment; (void)shade; (void)totals; (void)hidden;
    printf("%d %s\n", MAXROWS, GREETING);
    return SQLCODE;
}
