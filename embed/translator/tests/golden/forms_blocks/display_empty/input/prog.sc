/* A display without sections; nested displays number their sections from
 * 1; WITH clauses of DISPLAY. */
int main(void)
{
    EXEC FRS DISPLAY empty;
    EXEC FRS DISPLAY outer WITH STYLE = POPUP (BORDER = DEFAULT, STARTROW = 0);
    EXEC FRS ACTIVATE MENUITEM 'a';
    EXEC FRS BEGIN;
        EXEC FRS DISPLAY nested WITH STYLE = FULLSCREEN;
        EXEC FRS ACTIVATE MENUITEM 'b';
        EXEC FRS BEGIN;
        EXEC FRS END;
        EXEC FRS ACTIVATE MENUITEM 'c';
        EXEC FRS BEGIN;
        EXEC FRS END;
    EXEC FRS END;
    EXEC FRS ACTIVATE MENUITEM 'd';
    EXEC FRS BEGIN;
        EXEC FRS BREAKDISPLAY;
    EXEC FRS END;
    return 0;
}
