/* The stand-in database server `dbserver`: the local error numbers and
 * SQLSTATEs of the error elements it sends, and the limits it holds every
 * peer to. The server's sources, its tests and the client's tests that run
 * against it read these. */
#ifndef DBSERVER_DBSERVER_H
#define DBSERVER_DBSERVER_H

/* ---- Local error numbers -----------------------------------------------
 * Every error element carries one of these with the SQLSTATE beside it and
 * exactly one text parameter. */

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
#define DBS_ERR_UNKNOWN_OBJECT   2753   /* "42500" unknown table or column */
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
                                           load code or touch files */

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
#define DBS_MAX_RESULT_HELD      0x100000   /* bytes of a result's first rows held before its
                                               description, to settle its columns' types; the
                                               rows after them are sent as they come */
#define DBS_MAX_REPEAT_QUERIES   1000       /* repeat queries one association keeps; more are
                                               refused (DBS_ERR_NOT_SUPPORTED) */
#define DBS_MAX_PREPARED         256        /* statements one association keeps prepared; more
                                               are refused (DBS_ERR_NOT_SUPPORTED) */
#define DBS_MAX_STATEMENT_NAME   32         /* characters of a prepared statement's name:
                                               letters, digits or underscores from a letter */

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

/* COPY between a table and the client's file (or program):
 *   copy table [OWNER.]TABLE ( [FIELD, ...] ) into|from 'FILE'|~V|program
 *        [with OPTION, ...]
 *   FIELD: COLUMN = FORMAT [with null [( 'TEXT' | INTEGER )]], or a dummy
 *     TEXT = d N [DELIM] (TEXT a delimiter name standing for its character,
 *     any other name for itself). FORMAT: TYPE, a length and a delimiter,
 *     as c0tab, char(20), varchar(0)nl or a quoted string; TYPE is c, char,
 *     varchar, text, byte, varbyte, integer1, smallint, integer, float4 or
 *     float (binary numbers take no length); length 0 is variable; DELIM is
 *     nl, tab, sp, comma, colon, dash, nul (null) or one character.
 *   An empty list copies the table in its own row layout. OPTION:
 *     on_error = continue|terminate, error_count = N (default 1),
 *     log = 'FILE', rollback = disabled|enabled, copyhandler = NAME.
 *   The server sends the copy map and never opens a file. COPY INTO sends
 *   GCA_CDATA tuples after the client's GCA_ACK, then the response; COPY
 *   FROM stores each tuple of the client's GCA_CDATA until its
 *   GCA_RESPONSE. Errors: DBS_ERR_SYNTAX for a statement of another form,
 *   DBS_ERR_UNKNOWN_OBJECT for an unknown table or column. */
#define DBS_COPY_ACK_MS          30000      /* wait for the client's GCA_ACK after the map */
#define DBS_COPY_MAX_WIDTH       32767      /* bytes of a fixed field or a null value */
#define DBS_COPY_MAX_COLUMNS     1200       /* file columns of one copy */

/* Test hooks (only with --test-hooks; without it every statement whose
 * first word is "zr_test" is refused with DBS_ERR_NOT_SUPPORTED):
 *   zr_test trace 'text' [, 'text' ...]
 *     sends one GCA_TRACE per text (at most DBS_MAX_VALUES), then the
 *     GCA_RESPONSE with row count -1. A hook statement that is not of this
 *     form gets DBS_ERR_MALFORMED. */

#endif
