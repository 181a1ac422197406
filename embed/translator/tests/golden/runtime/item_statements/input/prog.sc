/* The item statements with SQLSTATE declared, blank padding and the
 * end-of-string check: SET_SQL with handlers and values, INQUIRE_SQL,
 * GET DATA with its length and PUT DATA. */
EXEC SQL INCLUDE SQLCA;

EXEC SQL BEGIN DECLARE SECTION;
char SQLSTATE[6];
int session;
int rows;
short rows_null;
char text[257];
char segment[1000];
int seglen;
int done;
EXEC SQL END DECLARE SECTION;

int on_error(void);

int on_error(void)
{
    return 0;
}

int main(void)
{
    EXEC SQL WHENEVER SQLERROR CALL sqlprint;
    EXEC SQL SET_SQL (errorhandler = on_error, session = :session, printqry = 1,
        errortype = 'dbmserror', messagehandler = 0);
    EXEC SQL INQUIRE_SQL (:rows:rows_null = rowcount, :text = errortext,
        :session = session);
    EXEC SQL GET DATA (:segment = segment, :seglen = segmentlength,
        :done = dataend) WITH MAXLENGTH = 999;
    EXEC SQL PUT DATA (segment = :segment, segmentlength = :seglen, dataend = 1);
    return 0;
}
