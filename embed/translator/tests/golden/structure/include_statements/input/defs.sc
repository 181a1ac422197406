/* Shared by the program: a routine whose statement the included file's
 * own translation holds. */
static void open_database(void)
{
    EXEC SQL CONNECT db;
}
