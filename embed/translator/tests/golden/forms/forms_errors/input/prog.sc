/* Wrong words, types and values of the forms statements: each is
 * reported, the statement keeps its shape, and the next translates. */
EXEC SQL BEGIN DECLARE SECTION;
int count; float ratio; char name[32];
EXEC SQL END DECLARE SECTION;
int main(void)
{
    EXEC SQL MESSAGE 'needs its prefix';
    EXEC FRS PUTFORM (name = :name);
    EXEC FRS SLEEP :ratio;
    EXEC FRS GETOPER (name);
    EXEC FRS MESSAGE 'x' WITH STYLE = FULLSCREEN;
    EXEC FRS PROMPT ('Name', :name) WITH STYLE = POPUP (ROWS = 2.5);
    EXEC FRS INQUIRE_FRS FORM (:count = rowno);
    EXEC FRS INQUIRE_FRS FIELD frm fld (:count = name);
    EXEC FRS INQUIRE_FRS FIELD frm 3 (:count = length);
    EXEC FRS SET_FRS FIELD f (name = 'a');
    EXEC FRS SET_FRS FRS (label(menu26) = 'x', map(frskey1) = hyperkey, timeout = 2.5);
$_frs
$_with
    EXEC FRS PUTFORM frm (count = :name);
    EXEC FRS CLEAR FIELD a, b;
    return 0;
}
