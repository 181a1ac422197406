/* The 4GL statements: calls of procedures and frames, attributes,
 * globals, array rows, user events and the 4GL state. */
EXEC SQL BEGIN DECLARE SECTION;
int arr; int obj; int r; int x; int n; char v[32]; char pname[16]; short vnull;
EXEC SQL END DECLARE SECTION;
struct SQLDA *sqlda;
int run(void)
{
    EXEC 4GL CALLPROC p (a = 1, BYREF(:x)) INTO :r;
    EXEC 4GL CALLFRAME f ('b' = 'two', :pname = 2.5, :x);
    EXEC 4GL CALLPROC q;
    EXEC 4GL CLEAR ARRAY :arr;
    EXEC 4GL DESCRIBE :obj INTO sqlda;
    EXEC 4GL GET ATTRIBUTE :obj 3 (:v = name);
    EXEC 4GL GET ATTRIBUTE :obj (:v:vnull = name, :n = 'age');
    EXEC 4GL SET ATTRIBUTE :obj (name = :v, age = 3);
    EXEC 4GL SET ATTRIBUTE :obj USING DESCRIPTOR sqlda;
    EXEC 4GL GET GLOBAL CONSTANT (:n = limit);
    EXEC 4GL GET GLOBAL VARIABLE (:v = title);
    EXEC 4GL SET GLOBAL VARIABLE (title = 'x');
    EXEC 4GL GETROW :arr :r (:obj IS ROW);
    EXEC 4GL INSERTROW :arr (rownumber = 2, row = :obj, row_state = 1);
    EXEC 4GL INSERTROW :arr (rownumber = :r);
    EXEC 4GL REMOVEROW :arr (ROWNUMBER = 4);
    EXEC 4GL SETROW :arr 2 (ROW = :obj);
    EXEC 4GL SETROW DELETED :arr (ROWNUMBER = :r);
    EXEC 4GL SEND USEREVENT :obj (kind = 'refresh', total = :n);
    EXEC 4GL INQUIRE_4GL (:n = lastrow(:arr), :v = errortext);
    EXEC 4GL SET_4GL (messages = 0);
    return 0;
}
