/* The forms statements that are not blocks, with host values, WITH
 * clauses, the blank-pad and end-of-string modes, and the frs dump. */
EXEC SQL INCLUDE SQLDA;
EXEC SQL BEGIN DECLARE SECTION;
int count; int row; short null_count; char name[32]; char answer[40]; int *empform;
EXEC SQL END DECLARE SECTION;
int main(void)
{
    struct SQLDA *sqlda = 0;
    EXEC FRS FORMS;
    EXEC FRS ADDFORM :empform;
    EXEC FRS FORMINIT empform, 'dept';
    EXEC FRS CLEAR SCREEN;
    EXEC FRS CLEAR FIELD ALL;
    EXEC FRS CLEAR FIELD name, :name;
    EXEC FRS MESSAGE 'Loading' WITH STYLE = POPUP (STARTROW = 5, STARTCOLUMN = FLOATING, ROWS = :count);
    EXEC FRS PROMPT NOECHO ('Password', :answer) WITH STYLE = POPUP (COLUMNS = 40);
    EXEC FRS PUTFORM empform (name = :name, total = :count:null_count, salary = 1500.5, note = NULL);
    EXEC FRS PUTFORM empform (PUTOPER(total) = :count);
    EXEC FRS GETFORM empform (:name = name, :count:null_count = GETOPER(total));
    EXEC FRS GETFORM empform USING DESCRIPTOR sqlda;
    EXEC FRS PUTFORM 'dept' USING sqlda;
    EXEC FRS INQUIRE_FRS FIELD empform (:count = length(name), :name = format(name));
    EXEC FRS INQUIRE_FRS ROW empform emptable :row (:count = change(salary));
    EXEC FRS INQUIRE_FRS FRS (:count = errorno, :name = errortext);
    EXEC FRS SET_FRS FRS (map(frskey3) = pf5, label(menu7) = 'Go', timeout = off, activate(keys) = ON);
    EXEC FRS SET_FRS FIELD empform (reverse(name) = 1, mode(name) = 'query', color(name) = :count);
$_frs
    EXEC FRS SLEEP 2;
    EXEC FRS PRINTSCREEN (file = 'screen.out');
    EXEC FRS HELP_FRS (subject = 'Employees', file = 'emp.hlp');
    EXEC FRS HELPFILE 'Employees' 'emp.hlp';
    EXEC FRS DESCRIBE FORM empform UPDATE INTO sqlda;
    EXEC FRS DESCRIBE TABLE empform emptable INTO sqlda;
    EXEC FRS ZRMESSAGE ('count %d', :count);
    EXEC FRS ZRPROMPT ('name', :answer);
    EXEC FRS ENDFORMS;
    return 0;
}
