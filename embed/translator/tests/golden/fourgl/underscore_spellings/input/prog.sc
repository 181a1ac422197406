/* The 4GL statements whose keywords are two words may join them with "_":
 * each spelling is the same statement. */
EXEC SQL BEGIN DECLARE SECTION;
int arr; int obj; int r; int n; char v[32];
EXEC SQL END DECLARE SECTION;
int run(void)
{
    EXEC 4GL CLEAR_ARRAY :arr;
    EXEC 4GL GET_ATTRIBUTE :obj 3 (:v = name);
    EXEC 4GL get_attribute :obj (:n = 'age');
    EXEC 4GL SET_ATTRIBUTE :obj (name = :v, age = 3);
    EXEC 4GL GET_GLOBAL CONSTANT (:n = limit);
    EXEC 4GL SET_GLOBAL VARIABLE (title = 'x');
    EXEC 4GL SETROW_DELETED :arr (ROWNUMBER = :r);
    EXEC 4GL SEND_USEREVENT :obj (kind = 'refresh', total = :n);
    return 0;
}
