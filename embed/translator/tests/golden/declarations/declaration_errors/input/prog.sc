/* Declarations the translator refuses: each is reported, and an
 * erroneous one is marked in the output so the C compiler stops on it. */
EXEC SQL BEGIN DECLARE SECTION;
varchar v[20];
long SQLCODE;
short SQLSTATE;
int 5;
struct { int m; int 7; } s;
#define F(x) x
#define A B
int *p;
bool h;
int a; mytype m;
EXEC SQL END DECLARE SECTION;

void f(void)
{
    EXEC SQL CONNECT :p;
    EXEC SQL CONNECT :undeclared;
    EXEC SQL CONNECT :undeclared;
}
