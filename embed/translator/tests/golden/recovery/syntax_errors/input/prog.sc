/* Syntax errors: each is reported once, a half-built query is closed as
 * broken, and the statements after it translate normally. */
EXEC SQL INCLUDE SQLCA;

int main(void)
{
    EXEC SQL CREATE TABLE t (a integer;
    EXEC SQL COMMIT;
    EXEC SQL FOO BAR;
    EXEC FRS COMMIT;
    EXEC SQL COMMIT WORKS;
    return 0;
}
