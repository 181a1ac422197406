/* The table-field statements: each selects its row and writes its column
 * calls inside the block; TABLEDATA and UNLOADTABLE loop. */
EXEC SQL BEGIN DECLARE SECTION;
int a; char b[20]; short bnull; char htype[20]; int r;
EXEC SQL END DECLARE SECTION;
int main(void)
{
    EXEC FRS INITTABLE f t READ (h1 = integer, h2 = c(10) not null with default, h3 = decimal(5,2) with null);
    EXEC FRS INITTABLE f t (h = :htype);
    EXEC FRS LOADTABLE f t (c1 = :a, c2 = 'x') WITH (reverse(c1) = 1);
    EXEC FRS INSERTROW f t 3 (c1 = :a) WITH (blink(c2) = 0);
    EXEC FRS INSERTROW f t;
    EXEC FRS PUTROW f t :r (c2 = :b:bnull);
    EXEC FRS GETROW f t (:a = c1, :b = c2);
    EXEC FRS DELETEROW f t 2;
    EXEC FRS CLEARROW f t (c1, c2);
    EXEC FRS CLEARROW f t;
    EXEC FRS SCROLL f t TO END;
    EXEC FRS SCROLL f t TO 5;
    EXEC FRS SCROLL f t DOWN;
    EXEC FRS PURGETABLE f t;
    EXEC FRS DISPLAY f;
    EXEC FRS ACTIVATE MENUITEM 'Check';
    EXEC FRS BEGIN;
        EXEC FRS VALIDROW f t (c1);
        EXEC FRS UNLOADTABLE f t (:a = c1, :b = c2);
        EXEC FRS BEGIN;
            EXEC FRS ENDLOOP;
        EXEC FRS END;
        EXEC FRS FORMDATA f;
        EXEC FRS BEGIN;
            EXEC FRS TABLEDATA;
            EXEC FRS BEGIN;
            EXEC FRS END;
            EXEC FRS TABLEDATA;
            EXEC FRS BEGIN;
                EXEC FRS ENDLOOP;
            EXEC FRS END;
        EXEC FRS END;
        EXEC FRS UNLOADTABLE f t (:a = c1);
        EXEC FRS BEGIN;
            EXEC FRS BREAKDISPLAY;
        EXEC FRS END;
    EXEC FRS END;
    return 0;
}
