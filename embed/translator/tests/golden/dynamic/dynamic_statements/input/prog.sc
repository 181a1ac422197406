/* Dynamic SQL, procedure calls and the direct statements. */
#include <stdio.h>
EXEC SQL INCLUDE SQLCA;
EXEC SQL INCLUDE SQLDA;
EXEC SQL BEGIN DECLARE SECTION;
char query[200];
char statement_name[33];
int id;
int result;
short id_null;
EXEC SQL END DECLARE SECTION;
SQLDA *da;

int main(void)
{
    EXEC SQL WHENEVER SQLERROR GOTO failed;
    EXEC SQL WHENEVER NOT FOUND GOTO none;
    EXEC SQL PREPARE s1 FROM :query;
    EXEC SQL PREPARE :statement_name INTO da USING NAMES
        FROM 'select name from t where kind = ''x''';
    EXEC SQL DESCRIBE s1 INTO da USING ADFTYPES;
    EXEC SQL EXECUTE s1 USING :id, :result:id_null;
    EXEC SQL EXECUTE s1 USING DESCRIPTOR da;
    EXEC SQL EXECUTE IMMEDIATE 'drop table t';
    EXEC SQL EXECUTE IMMEDIATE :query INTO :id;
    EXEC SQL EXECUTE IMMEDIATE :query USING DESCRIPTOR da;
    EXEC SQL BEGIN;
        printf("row\n");
    EXEC SQL END;
    EXEC SQL EXECUTE PROCEDURE add_one (n = :id:id_null, total = BYREF(:result), tag = 'a''b', x = NULL);
    EXEC SQL EXECUTE PROCEDURE keep (t = SESSION.work) INTO :result;
    EXEC SQL DIRECT CONNECT WITH node = remote;
    EXEC SQL DIRECT EXECUTE IMMEDIATE :query;
    EXEC SQL DIRECT DISCONNECT;
    return 0;
none:
    return 2;
failed:
    return 1;
}
