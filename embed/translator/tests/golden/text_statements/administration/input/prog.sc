/* Administration statements sent as text, a procedure with its body,
 * and host values that go as values. */
EXEC SQL INCLUDE SQLCA;

int main(void)
{
    EXEC SQL BEGIN DECLARE SECTION;
    char who[33];
    char note[65];
    EXEC SQL END DECLARE SECTION;

    EXEC SQL WHENEVER SQLERROR CALL sqlprint;
    EXEC SQL ALTER GROUP clerks ADD users (ann, bob);
    EXEC SQL GRANT ALL ON ledger TO public;
    EXEC SQL GRANT select, update (amount) ON ledger, journal TO ann, bob;
    EXEC SQL SET autocommit on;
    EXEC SQL SET lockmode session WHERE readlock = nolock, timeout = 30;
    EXEC SQL SET SESSION AUTHORIZATION :who;
    EXEC SQL CREATE VIEW big (id) AS SELECT id FROM ledger WHERE amount > 100;
    EXEC SQL CREATE UNIQUE INDEX ledger_id ON ledger (id asc) WITH structure = btree;
    EXEC SQL RAISE DBEVENT posted :note;
    EXEC SQL CREATE PROCEDURE post_all AS
    BEGIN
	UPDATE ledger SET posted = 'y';
	IF row_total > 0 THEN BEGIN
	    RAISE DBEVENT posted;
	END; ENDIF;
    END;
    EXEC SQL DROP PROCEDURE post_all;
    return 0;
}
