/* 4GL statements with wrong values, words and prefixes: each is reported
 * and still written; two broken statements in a row are reported each. */
EXEC SQL BEGIN DECLARE SECTION;
int arr; int obj; short small; int n; float f; int e;
EXEC SQL END DECLARE SECTION;
int run(void)
{
    EXEC 4GL INQUIRE_4GL (:n = lastrow);
    EXEC 4GL INQUIRE_4GL (:e = errorno(:arr));
    EXEC 4GL INQUIRE_4GL (:n = nosuch);
    EXEC 4GL INSERTROW :arr (row = :obj);
    EXEC 4GL INSERTROW :arr (rownumber = :f, colour = 1);
    EXEC 4GL CLEAR ARRAY :small;
    EXEC 4GL GET ATTRIBUTE :obj 2.5 (:n = a);
    EXEC 4GL GET GLOBAL SOMETHING (:n = g);
    EXEC 4GL CALLPROC p (:f = 1);
    EXEC SQL CALLPROC p;
    EXEC 4GL SEND USEREVENT :obj (kind = 1, count = 2);
    EXEC SQL DELETE FROM callproc WHERE setrow = 1;
    EXEC SQL GET_ATTRIBUTE :obj (:n = a);
    EXEC FRS SETROW_DELETED :arr (ROWNUMBER = 1);
    EXEC 4GL GET_ATTRIBUTE :obj (:n = );
    EXEC 4GL SET_ATTRIBUTE :obj (a = );
    return 0;
}
