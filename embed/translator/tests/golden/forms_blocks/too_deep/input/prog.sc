/* Each nested display costs two label levels: the fifth one cannot hold a
 * section, which would be the tenth open block. */
int main(void)
{
    EXEC FRS DISPLAY f1;
    EXEC FRS ACTIVATE MENUITEM 'a';
    EXEC FRS BEGIN;
    EXEC FRS DISPLAY f2;
    EXEC FRS ACTIVATE MENUITEM 'a';
    EXEC FRS BEGIN;
    EXEC FRS DISPLAY f3;
    EXEC FRS ACTIVATE MENUITEM 'a';
    EXEC FRS BEGIN;
    EXEC FRS DISPLAY f4;
    EXEC FRS ACTIVATE MENUITEM 'a';
    EXEC FRS BEGIN;
    EXEC FRS DISPLAY f5;
    EXEC FRS ACTIVATE MENUITEM 'a';
    EXEC FRS BEGIN;
    EXEC FRS END;
    EXEC FRS END;
    EXEC FRS END;
    EXEC FRS END;
    EXEC FRS END;
    return 0;
}
