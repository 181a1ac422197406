/* CREATE TABLE with columns, constraints, defaults and WITH options, and
 * the DROP forms, with both standards options on. */
EXEC SQL INCLUDE SQLCA;

int main(void)
{
    EXEC SQL WHENEVER SQLERROR STOP;
    EXEC SQL WHENEVER NOT FOUND GOTO done;
    EXEC SQL CREATE TABLE t (a integer not null, b varchar(20), primary key (a));
    EXEC SQL CREATE TABLE $dba.items (id integer not null unique,
        name char(20) default 'it''s',
        added date with default,
        owner char(32) default user,
        CONSTRAINT fk FOREIGN KEY (id) REFERENCES t (a))
        WITH journaling, location = (db_area);
    EXEC SQL CREATE TABLE session.scratch (n integer);
    EXEC SQL DROP TABLE t;
    EXEC SQL DROP items, session.scratch;
done:
    return 0;
}
