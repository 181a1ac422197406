/* HELP is refused and still written; the translation fails. */
EXEC SQL INCLUDE SQLCA;

int main(void)
{
    EXEC SQL HELP ledger;
    return 0;
}
