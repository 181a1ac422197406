/* The stand-in database server `dbserver`: the local error numbers and
 * SQLSTATEs of the error elements it sends, and the limits it holds every
 * peer to. The server's sources, its tests and the client's tests that run
 * against it read these. */
#ifndef DBSERVER_DBSERVER_H
#define DBSERVER_DBSERVER_H

/* ---- Local error numbers -----------------------------------------------
 * Every error element carries one of these with the SQLSTATE beside it and
 * exactly one text parameter, but for an error a database procedure raises,
 * which carries the procedure's own number. */

/* Statements. */
#define DBS_ERR_NOT_SUPPORTED    2100   /* "0A000" a message type, datatype, column type,
                                           query language or statement the server does not
                                           take */
#define DBS_ERR_SYNTAX           2500   /* "42000" syntax error, or any other statement
                                           error of the database */
#define DBS_ERR_MALFORMED        2600   /* "42000" a well-framed message that cannot be
                                           understood (lengths, counts, markers) */
#define DBS_ERR_NO_STATEMENT     2601   /* "07000" no statement was prepared under the name */
#define DBS_ERR_VALUE_COUNT      2602   /* "07001" the values do not match the prepared
                                           statement's markers */
#define DBS_ERR_ROWS_NOT_ALLOWED 2603   /* "07005" a SELECT where no rows may come (EXECUTE,
                                           EXECUTE IMMEDIATE) */
#define DBS_ERR_CURSOR_STATE     2604   /* "24000" an unknown or closed cursor, or a positioned
                                           change without a current row of an updatable
                                           cursor of that table */
#define DBS_ERR_UNKNOWN_OBJECT   2753   /* "42500" unknown table or column */
#define DBS_ERR_NO_RANGE_TABLE   2117   /* "42500" a DRAL range over a table that does not
                                           exist */
#define DBS_ERR_VALUE            4400   /* "22000" a value or type error, also a value that
                                           does not fit its column when stored or sent */
#define DBS_ERR_UNIQUE           4500   /* "23505" unique or primary-key violation */
#define DBS_ERR_CONSTRAINT       4501   /* "23000" any other integrity constraint */
#define DBS_ERR_NOT_NULL         4502   /* "23502" NULL into a NOT NULL column */
#define DBS_ERR_BUSY             4700   /* "40001" the database is busy or locked */
#define DBS_ERR_DATABASE         4900   /* "58030" the database failed (I/O, corrupt) */
#define DBS_ERR_DISK_FULL        4901   /* "53100" the disk of the database is full */

#define DBS_ERR_NOT_ALLOWED      3110   /* "42501" a statement the server does not allow a
                                           client: PRAGMA, ATTACH, DETACH, functions that
                                           load code or touch files; creating, dropping or
                                           altering a catalog */
#define DBS_ERR_CATALOG_WRITE    3600   /* "42501" INSERT, UPDATE or DELETE of a table owned
                                           by "$tamris" (a catalog) on a database of the
                                           product profile, while the association's session
                                           parameter 770 (the protect request) is not 1 */

/* Association refusals, each in a GCA_REJECT with SQLSTATE "08004". */
#define DBS_ERR_NO_DATABASE      3100   /* the database does not exist */
#define DBS_ERR_DATABASE_NAME    3101   /* no database name, or a name that is not 1 to 32
                                           letters, digits or underscores from a letter */
#define DBS_ERR_AUTHENTICATION   3102   /* user authentication failed */
#define DBS_ERR_DATABASE_OPEN    3103   /* the database file cannot be opened (not a
                                           regular file, a symbolic link, or SQLite fails) */
#define DBS_ERR_SESSION_PARMS    3104   /* the session parameters cannot be read */
#define DBS_ERR_SERVER_FULL      3105   /* DBS_MAX_ASSOCIATIONS sessions are open, or the
                                           server is stopping */

#define DBS_SQLSTATE_REJECT "08004"

/* The SQLSTATE of an error a database procedure raises, with the
 * procedure's own local number (raise error, below). */
#define DBS_SQLSTATE_RAISED "45000"

/* ---- Limits --------------------------------------------------------------- */

#define DBS_PROTOCOL_LEVEL       61         /* the highest level agreed */
#define DBS_BUFFER_SIZE          4112       /* advised buffer size: frames of at most
                                               4096 data bytes */
#define DBS_MAX_ASSOCIATIONS     64         /* admitted sessions; more are refused at
                                               GCA_MD_ASSOC (DBS_ERR_SERVER_FULL) */
#define DBS_MAX_MESSAGE          0x1000000  /* bytes of one message; more drops the association */
#define DBS_MAX_VALUES           10000      /* values or session parameters of one message;
                                               more drops the association */
#define DBS_MAX_DATABASE_NAME    32
#define DBS_MAX_ERROR_TEXT       1000       /* bytes of an error element's text */
#define DBS_HANDSHAKE_MS         2000       /* default of --handshake-timeout: from connect
                                               to the peer info, and from the first
                                               GCA_ACCEPT to GCA_MD_ASSOC */
#define DBS_MAX_HANDSHAKES       128        /* associations between the peer info and their
                                               GCA_MD_ASSOC; more are refused at REQUEST */
#define DBS_LOCK_TIMEOUT_MS      30000      /* default of --lock-timeout: a writer's wait for
                                               its database's writer turn */
#define DBS_STALL_MS             30000      /* between the frames of one message, and for
                                               a peer to take what the server sends */
#define DBS_BUSY_TIMEOUT_MS      2000       /* SQLite's wait for a locked database */
#define DBS_MAX_COLUMN_LENGTH    32000      /* characters or bytes of a char, varchar, byte or
                                               byte varying column, declared or sent */
#define DBS_MAX_LONG_VALUE       0x4000000  /* bytes of one long varchar or long byte value;
                                               a longer one is refused (DBS_ERR_VALUE) */
#define DBS_MAX_RESULT_HELD      0x100000   /* bytes of a result's first rows held before its
                                               description, to settle its columns' types; the
                                               rows after them are sent as they come */
#define DBS_MAX_REPEAT_QUERIES   1000       /* repeat queries one association keeps; more are
                                               refused (DBS_ERR_NOT_SUPPORTED) */
#define DBS_MAX_PREPARED         256        /* statements one association keeps prepared; more
                                               are refused (DBS_ERR_NOT_SUPPORTED) */
#define DBS_STATEMENT_CACHE      64         /* SQLite statements one association keeps for its
                                               plain statements with host values, by text;
                                               the least recently used goes first, and all go
                                               when a definition statement runs or a
                                               transaction that ran one rolls back */
#define DBS_MAX_CURSORS          256        /* cursors one association keeps open; more are
                                               refused (DBS_ERR_NOT_SUPPORTED) */
#define DBS_MAX_FETCH_ROWS       150000     /* rows one GCA_FETCH may ask for */
#define DBS_MAX_CURSOR_BYTES     0x4000000  /* bytes of the rows one cursor keeps; a larger
                                               result fails its OPEN (DBS_ERR_NOT_SUPPORTED) */
#define DBS_MAX_STATEMENT_NAME   32         /* characters of a prepared statement's name:
                                               letters, digits or underscores from a letter */
#define DBS_MAX_SAVEPOINT_NAME   32         /* characters of a savepoint's name */
#define DBS_MAX_DRAL_TEXT        65536      /* characters of one DRAL statement; a longer one
                                               is refused (DBS_ERR_SYNTAX) */
#define DBS_MAX_DRAL_DEPTH       200        /* nesting of one DRAL expression; deeper is
                                               refused (DBS_ERR_SYNTAX) */
#define DBS_MAX_TABLE_NAME       32         /* characters of the name of a table, view or
                                               index a client creates where there are
                                               catalogs (DBS_ERR_SYNTAX) */
#define DBS_MAX_USER_NAME        32         /* characters of an association's user (longer:
                                               DBS_ERR_SESSION_PARMS), and of the DBA's name
                                               given to --init-database or its login name,
                                               which holds no white space */

/* Prepared statements, each kept per association under its name (case-blind)
 * until the association ends; a second PREPARE of a name replaces it:
 *   prepare NAME [into zrsqlda [using names]] from TEXT
 *     checks TEXT (one statement; value markers are plain "?"); with "into"
 *     its result columns follow in a GCA_TDESCR (none for a statement
 *     without rows) before the GCA_RESPONSE.
 *   describe NAME [using names]
 *     the GCA_TDESCR of the kept statement, then the GCA_RESPONSE.
 *     Column names (result modifier 0x1) come in these two only with
 *     "using names".
 *   execute NAME [using VALUE [, VALUE ...]]
 *     runs the kept statement with the values bound to its markers in
 *     order; a kept SELECT is refused (DBS_ERR_ROWS_NOT_ALLOWED).
 *   execute immediate TEXT
 *     runs TEXT, which must not return rows. */

/* Database procedures, kept in the database file (table zr_procedures) under
 * the user that created them, with id numbers that change when one is
 * created again:
 *   GCA_CREPROC: create procedure NAME [(PARAM TYPE [not null], ...)] as
 *     begin STATEMENT; ... end
 *     the types are column types; the body holds SQL statements using
 *     :PARAM, assignments ":PARAM = expression", "return [expression]",
 *     "raise error NUMBER ['text']" (each of the two may be a :PARAM) and
 *     at most one SELECT, whose rows the procedure returns. Each statement
 *     is prepared with its parameters bound; a text that does not parse, an
 *     unknown parameter or a second SELECT is DBS_ERR_SYNTAX. raise error
 *     ends the procedure with an error element of local number NUMBER (a
 *     positive integer, else DBS_ERR_VALUE), SQLSTATE DBS_SQLSTATE_RAISED
 *     and the text (by default "raised in procedure NAME"), without
 *     GCA_RETPROC; a parameter holding NULL as the number raises nothing,
 *     so that ":e = (select 1234 where :n > 10); raise error :e" raises on
 *     a condition.
 *   GCA_DRPPROC: drop procedure NAME
 *   GCA_INVPROC, GCA1_INVPROC (with the owner): found by the id's numbers,
 *     else by name and owner (none: the user); parameters not given are
 *     NULL. The answer: GCA_RETPROC (id, return status), then the values of
 *     by-reference parameters (mask 1) as one row, or the SELECT's rows,
 *     then the response. By-reference parameters of a procedure with a
 *     SELECT, and global temporary table parameters (mask 2), are
 *     DBS_ERR_NOT_SUPPORTED; an unknown procedure or parameter is
 *     DBS_ERR_UNKNOWN_OBJECT, without GCA_RETPROC. */

/* Cursors, each kept per association under an id of the server's (the
 * client's name cut to 32 characters, blank-padded to 64) until it is
 * closed, the transaction ends or the association ends; while one is open
 * the transaction stays open, under autocommit too:
 *   open ~Q cursor for SELECT [for readonly | for update [of COLUMN, ...]]
 *   open ~Q cursor for NAME [using ~V [, ~V ...]]   (a prepared SELECT)
 *     GCA_QC_ID, GCA_TDESCR (modifier 0x4 with "for readonly"), GCA_RESPONSE.
 *     The SELECT runs at once and its rows are kept (at most
 *     DBS_MAX_CURSOR_BYTES); "for update" needs one table, whose rowids
 *     are kept with the rows.
 *   define query open cursor ~Q for SELECT ...   kept as a repeat query;
 *     its GCA_INVOKE opens the cursor.
 *   GCA_FETCH of the id: one row, or the count written in the name's
 *     second half (1 to DBS_MAX_FETCH_ROWS); status 0x10 when the cursor is
 *     exhausted and more than one row was asked or none came.
 *   update ... where current of ~Q, GCA_DELETE and GCA1_DELETE change the
 *     row fetched last of a "for update" cursor (DBS_ERR_CURSOR_STATE
 *     otherwise); GCA_CLOSE ends the cursor, committing under autocommit
 *     when it was the last. */

/* COPY between a table and the client's file (or program):
 *   copy table [OWNER.]TABLE ( [FIELD, ...] ) into|from 'FILE'|~V|program
 *        [with OPTION, ...]
 *   FIELD: COLUMN = FORMAT [with null [( 'TEXT' | INTEGER )]], or a dummy
 *     TEXT = d N [DELIM] (TEXT a delimiter name standing for its character,
 *     any other name for itself). FORMAT: TYPE, a length and a delimiter,
 *     as c0tab, char(20), varchar(0)nl or a quoted string; TYPE is c, char,
 *     varchar, text, byte, varbyte, integer1, smallint, integer, float4 or
 *     float (binary numbers take no length); length 0 is variable; DELIM is
 *     nl, tab, sp, comma, colon, dash, nul (null) or one character. A long
 *     column's format is 'long varchar(0)' or 'long byte(0)', quoted, its
 *     delimiter inside the quotes.
 *   An empty list copies the table in its own row layout. OPTION:
 *     on_error = continue|terminate, error_count = N (default 1),
 *     log = 'FILE', rollback = disabled|enabled, copyhandler = NAME.
 *   The server sends the copy map and never opens a file. COPY INTO sends
 *   GCA_CDATA tuples after the client's GCA_ACK, then the response; COPY
 *   FROM stores each tuple of the client's GCA_CDATA until its
 *   GCA_RESPONSE. A long column's value travels as in rows: a header,
 *   segments and the end, over as many messages as it takes. Errors: DBS_ERR_SYNTAX for a statement of another form,
 *   DBS_ERR_UNKNOWN_OBJECT for an unknown table or column. */
#define DBS_COPY_ACK_MS          30000      /* wait for the client's GCA_ACK after the map */
#define DBS_COPY_MAX_WIDTH       32767      /* bytes of a fixed field or a null value */
#define DBS_COPY_MAX_COLUMNS     1200       /* file columns of one copy */

/* Test hooks (only with --test-hooks; without it every statement whose
 * first word is "zr_test" is refused with DBS_ERR_NOT_SUPPORTED):
 *   zr_test trace 'text' [, 'text' ...]
 *     sends one GCA_TRACE per text (at most DBS_MAX_VALUES), then the
 *     GCA_RESPONSE with row count -1.
 *   zr_test prompt FLAGS MAXLEN 'text' [expect 'answer']
 *     sends a GCA_PROMPT (the flags, time-out 0, MAXLEN, the text as one
 *     char part) and waits DBS_STALL_MS for the GCA_PRREPLY, else drops
 *     the association; the answer differing from the one expected gets
 *     DBS_ERR_VALUE. The answer is never logged.
 *   zr_test message NUMBER 'text'
 *     one error element of severity 1 (a message), SQLSTATE "5000G",
 *     local number NUMBER and the text, then the GCA_RESPONSE.
 *   zr_test writers_waiting COUNT
 *     waits until at least COUNT sessions wait in line for the writer
 *     turn of the session's database, then the GCA_RESPONSE; when they do
 *     not within the lock time-out, DBS_ERR_BUSY. Tests use it to know
 *     that a writer waits, where a sleep would only make it likely.
 * A hook statement that is not of one of these forms gets
 * DBS_ERR_MALFORMED. */

/* Database events, kept in the database file's own table zr_dbevents:
 *   create dbevent [OWNER.]NAME, drop dbevent [OWNER.]NAME
 *   register dbevent NAME, remove dbevent NAME (per association)
 *   raise dbevent NAME ['text' | ~V]
 * answered with row count -1; an unknown event gets DBS_ERR_UNKNOWN_OBJECT.
 * A raise sends a GCA_EVENT to every association of the database registered
 * for NAME, the raiser's included: at once to an idle one, else before its
 * next message is served and before each GCA_RESPONSE. Names are 1 to 32
 * characters, texts at most 256; an association registers at most 1024
 * events and keeps at most 1000 waiting (later ones are lost). */

/* Databases and their catalogs:
 *   dbserver --data DIR --init-database NAME [--catalog-profile product|gateway]
 *            [--dba USER]
 *     makes DIR/NAME.sqlite with its catalogs, in one transaction with the
 *     file, and exits 0; an existing file or a name against the rule of
 *     DBS_ERR_DATABASE_NAME exits 1. The profile is product by default, the
 *     DBA the login name of the process. --create-databases makes the
 *     product profile with the connecting user as DBA.
 *   The catalogs, owned by "$tamris", columns NOT NULL:
 *     zrdbcapabilities (cap_capability, cap_value char(32)): the profile's
 *       rows. product: tamris/sql_level 00605, common/sql_level 00605,
 *       standard_catalog_level 00605, tamris/dral_level 00000, db_name_case
 *       lower, db_delimited_case lower, tamris y, physical_source t,
 *       unique_key_req n, escape y; gateway: common/sql_level 00600,
 *       standard_catalog_level 00602, db_name_case lower.
 *     zrdbconstants (user_name, dba_name, system_owner char(32)): one row,
 *       the association's user, the DBA and "$tamris".
 *     zrtables (table_name, table_owner char(32), create_date, alter_date
 *       char(25), table_type char(8) "T", "V" or "I", table_version char(8)
 *       "ZR6.0", system_use char(1) "S" for catalogs else "U", unique_rule
 *       char(1) "D"): every table, view and index, owned by the user that
 *       created it (by the DBA when the server cannot tell), and the rows
 *       of the server's own table dbserver_extra_tables (same columns).
 *     zr_objects (object_id, object_class integer, object_name,
 *       object_owner char(32), object_env, is_current integer, short_remark
 *       char(60), object_language integer, create_date, alter_date
 *       char(25), alter_count integer, last_altered_by char(32)), made empty.
 *     zr_id (object_id integer): one row, 10000 at first.
 *     zrclass (id integer, table char(24), surrogate char(24), super
 *       smallint, level, keepstatus, hasarray integer1, memsize smallint),
 *     zrreference (id integer, master smallint, mdelete integer1, moffset
 *       smallint, connector varchar(14), detail smallint, ddelete integer1,
 *       doffset smallint), zrmethod (id integer, mclass smallint, procname
 *       varchar(22), argcount, defaultperm, keepstatus, fetchlevel,
 *       classmeth integer1) and zrcollection (id integer, size, current
 *       smallint, atend integer1): made empty, keyed by id.
 *     zraccess (table_name, table_owner char(32), table_type char(8),
 *       system_use char(1), permit_user char(32)) and zrsynonyms
 *       (synonym_name, synonym_owner, table_name, table_owner char(32)),
 *       made empty: the server keeps no grants and makes no synonyms, so
 *       only their writers (with the catalog-write privilege) fill them.
 *     zrcolumns: the columns of every table and view of zrtables whose
 *       object the file or the session holds (none for a row of
 *       dbserver_extra_tables): table_name, table_owner, column_name,
 *       column_datatype char(32) (the type's name; integer1 is "integer",
 *       float4 and real are "float"), column_length integer (a string's
 *       characters, a number's width in bytes, a decimal's precision, 0 for
 *       date, money and the long types), column_scale integer (a decimal's),
 *       column_nulls, column_defaults and column_has_default char(1) "Y" or
 *       "N", column_sequence integer (from 1), key_sequence integer (the
 *       position in the primary key, else 0), sort_direction char(1) "A",
 *       column_tmzdatatype and column_internal_tmztype smallint NULL,
 *       column_internal_datatype char(32) and column_internal_length integer
 *       as column_datatype and column_length, column_system_maintained
 *       char(1) "N", column_default_val varchar(1500) (the default as
 *       written, NULL for none).
 *     zr_procedures and zr_dbevents count as catalogs once they exist.
 *   Outside quotes, a bare word "table" (any case) that does not follow
 *   CREATE, DROP, ALTER, TEMP, TEMPORARY or VIRTUAL is a column name (SQLite
 *   reserves the word) and is quoted before the statement is prepared.
 *   Tables whose names begin "dbserver_" are the server's own: a client
 *   statement that names one gets DBS_ERR_UNKNOWN_OBJECT. A database made
 *   by an older server, without them, is served without catalogs.
 *
 * Session statements (case-blind, also through execute immediate):
 *   savepoint NAME
 *     NAME a name (1 to DBS_MAX_SAVEPOINT_NAME letters, digits or
 *     underscores, or a quoted name) or an unsigned integer; it opens the
 *     transaction when none is open and autocommit is off. Under autocommit
 *     without an open transaction DBS_ERR_NOT_SUPPORTED; a name beginning
 *     "dbserver_", or a name against the rule, DBS_ERR_SYNTAX.
 *   rollback [work] to [savepoint] NAME
 *     back to the savepoint; the transaction and its cursors stay open. An
 *     unknown NAME is DBS_ERR_SYNTAX.
 *   dbmsinfo('WORD') in any expression: 'autocommit_state' "1" or "0",
 *     'username' the association's user, 'dba' the DBA, 'group' and any
 *     other word "".
 *   resolve_table(OWNER, TABLE) in any expression, on a database with
 *     catalogs: the owner and the table that the name reaches, each
 *     blank-padded to 32 characters, or "" when it reaches none. With an
 *     OWNER (not empty) that owner's table of the name, else the table of
 *     that owner's synonym of the name; without, the same for the user,
 *     then the DBA, then "$tamris". Names compare case-blind, trailing
 *     blanks cut.
 *   OWNER.TABLE where a statement names a table (right after FROM, INTO,
 *     UPDATE or JOIN, or after a comma of a FROM list), OWNER a word or a
 *     quoted name: when OWNER is "$tamris", the user, the DBA or an owner
 *     in the bookkeeping (any case), it names that owner's TABLE, and
 *     another owner's table of the name, or none, is DBS_ERR_UNKNOWN_OBJECT;
 *     any other OWNER goes to SQLite as it stands. A statement with such a
 *     name is prepared at each run.
 *   A GCA_MD_ASSOC, at the start or later, may carry session parameter 770
 *   (the protect request) as the integer 0 or 1; any other value is refused
 *   (DBS_ERR_SESSION_PARMS at the start, DBS_ERR_MALFORMED later) and
 *   changes nothing. */

#endif
