/* Table-field statements out of place or with wrong words: each is
 * reported and still written. */
EXEC SQL BEGIN DECLARE SECTION;
int a; char b[20]; float ratio; char htype[20];
EXEC SQL END DECLARE SECTION;
int main(void)
{
    EXEC FRS VALIDROW f t;
    EXEC FRS TABLEDATA;
    EXEC FRS BEGIN;
    EXEC FRS END;
    EXEC FRS DELETEROW f t OUT (:a = c1) IN (c2 = :b);
    EXEC FRS SCROLL f t UP OUT (:a = c1) IN (c2 = :b);
    EXEC FRS INITTABLE f t (h = :ratio, k = :htype(4), m = c not null with nothing);
    EXEC FRS GETROW f t ();
    EXEC FRS UNLOADTABLE f t (:a = c1);
    EXEC FRS BEGIN;
        EXEC FRS UNLOADTABLE f u (:b = c2);
        EXEC FRS BEGIN;
        EXEC FRS END;
    EXEC FRS END;
    return 0;
}
