/* A schema whose elements join its one text, a rule with a host value
 * among its parameters, and other definitions sent as text. */
EXEC SQL INCLUDE SQLCA;

int main(void)
{
    EXEC SQL BEGIN DECLARE SECTION;
    int limit;
    char clerk[33];
    EXEC SQL END DECLARE SECTION;

    limit = 100;
    EXEC SQL WHENEVER SQLERROR CALL sqlprint;
    EXEC SQL CREATE SCHEMA AUTHORIZATION ann
        CREATE TABLE ledger (id integer NOT NULL, amount float)
        CREATE VIEW big (id) AS SELECT id FROM ledger WHERE amount > 100
        GRANT select ON big TO public;
    EXEC SQL CREATE RULE ledger_check AFTER insert, update (amount) ON ledger
        REFERENCING new AS n WHERE n.amount > 1000
        EXECUTE PROCEDURE audit_entry (id = n.id, lim = :limit, who = :clerk);
    EXEC SQL REVOKE GRANT OPTION FOR select ON big FROM bob, carl CASCADE;
    EXEC SQL REGISTER TABLE remote_ledger (id integer, tag table_key WITH SYSTEM_MAINTAINED)
        AS link FROM 'ledger_db';
    EXEC SQL MODIFY ledger TO btree UNIQUE ON id WITH fillfactor = 80;
    EXEC SQL SET work locations add (loc1, loc2);
    return 0;
}
