/* The front end's database sessions (libformsrt): the tool session that a
 * front-end tool opens on its database as session -2, the session record
 * UI_DBDATA that every session carries in the run time's data slot (user,
 * DBA and system owner, catalog levels, case rules and capabilities of the
 * server), the session string that hands those facts to a child program,
 * front-end transactions and savepoints, the catalog-write switch, the
 * generic catalog cursors and statement builders, and the queries of a
 * statement's outcome.
 *
 * Every statement goes through the embedded-statement run time
 * (libembedrt), which this library reaches only when the program loads it
 * (it names libembedrt.so on its link line and calls it, or links it with
 * --no-as-needed): without it the session openers report E_UI0043 and
 * fail, the other routines give their failure answer, and nothing is sent. Statements run
 * without an SQL communications area; their errors are shown by the run
 * time and read back with FEinqerr. */
#ifndef FE_CATALOG_H
#define FE_CATALOG_H

#include <stdint.h>

#include "adf.h"

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

/* ---- Messages (facility 0x22) ------------------------------------------- */

#define E_UI0001_CURSOR_NOT_OPEN  0x220001   /* a catalog cursor is not open */
#define E_UI0002_NO_MORE_ROWS     0x220002   /* a catalog cursor has no more rows */
#define E_UI0003_AMBIGUOUS_NAME   0x220003   /* a name matches more than one catalog row */
#define E_UI0004_CAPABILITIES     0x220004   /* the capability catalog could not be read */
#define E_UI0012_PASSWORD_PROMPT  0x220012   /* "Password: " */
#define E_UI0013_ROLE_PROMPT      0x220013   /* the role; the prompt for its password */
#define E_UI0037_NO_OWNER_ROW     0x220037   /* the table name; the tables catalog has no row
                                                for it, so the system owner is unknown */

/* The dictionary check and the offer of its upgrade. Texts of the
 * arguments unless an integer (int32_t *) is said. */
#define E_UI0017_UPGRADE_FAILED   0x220017   /* fatal: the database, the outcome (integer) and
                                                the installer's name */
#define UI_UPGRADE_STARTING       0x220018   /* text shown while the installer runs */
#define UI_UPGRADE_EXPLAINED      0x220026   /* text printed before the question */
#define UI_UPGRADE_QUESTION       0x220027   /* the question: upgrade now? */
#define E_UI0028_ASK_THE_DBA      0x220028   /* the DBA, the database, the client: not installed */
#define E_UI0029_UPGRADE_NEEDED   0x220029   /* the database, the client: the DBA must upgrade */
#define E_UI002A_DBA_MUST_UPGRADE 0x22002A   /* the DBA, the database, the client */
#define E_UI002B_NOT_MATCHING    0x22002B   /* the database: its dictionary cannot serve the tool */
#define E_UI002C_CHECK_FAILED     0x22002C   /* the database, the result (integer), the client,
                                                the version (integer) */
#define E_UI002D_BAD_LINE         0x22002D   /* a dictionary file's full name, the line (integer) */
#define E_UI002F_NO_MODULE_FILE   0x22002F   /* the module, its version as written, the client
                                                file */
#define E_UI0030_QUERY_FAILED     0x220030   /* the text of UI_INSTALLED_MODULES .. */
#define E_UI0031_NO_MODULE_TABLE  0x220031
#define E_UI0032_NO_SEARCH        0x220032   /* "cre" or "cli" */
#define E_UI0033_BAD_FILE_NAME    0x220033   /* the name, "cre" or "cli", the routine */
#define E_UI0034_CANNOT_OPEN      0x220034   /* "cre" or "cli", the routine */
#define E_UI0035_EMPTY_FILE       0x220035   /* "cre" or "cli", the routine */
#define E_UI0036_UNKNOWN_CLIENT   0x220036   /* the client, the version (integer) */
#define E_UI0038_CLIENT_TWICE     0x220038   /* the file, the client, the version (integer) */
#define E_UI0039_MODULE_TWICE     0x220039   /* the file, the module, the version (integer) */
#define E_UI0042_MODULE_CYCLE     0x220042   /* the module, its version (integer): it is its own
                                                related module or descendant */
#define UI_INSTALLED_MODULES      0x10220001 /* what a failed query read (texts) */
#define UI_NEEDED_COUNT           0x10220002
#define UI_INSTALLED_COUNT        0x10220003

/* Progress notes of the catalog clean-up (texts shown only when asked). */
#define UI_CLEANING_DEPENDENCIES  0x220020
#define UI_FIXING_DEPENDENCIES    0x220021
#define UI_CLEANING_CATALOG       0x220022   /* the entry, the count (integers), the catalog */
#define UI_ONE_APPLICATION        0x22002E
#define E_UI0040_DICTIONARY_REFUSED 0x220040 /* the database; a further session was refused
                                                by the dictionary check */
#define E_UI0041_BAD_NAME         0x220041   /* the text; not a name a catalog statement takes */
#define E_UI0043_NO_RUN_TIME      0x220043   /* the program does not load the embedded run
                                                time */

/* Sequence values (ZRUIsequence_value). */
#define E_UI003A_SEQUENCE_ARGUMENT    0x22003A   /* the argument's name, its value (integer):
                                                    below 1 */
#define E_UI003B_SEQUENCE_OWNER       0x22003B   /* the table: its owner is not found */
#define E_UI003C_SEQUENCE_FAILED      0x22003C   /* the sequence could not be read or written */
#define E_UI003D_SEQUENCE_NOT_INTEGER 0x22003D   /* the column, the table: not a 4-byte integer */
#define E_UI003E_SEQUENCE_QUERY       0x22003E   /* the column, the table: their largest value
                                                    cannot be read (or they are no names) */

/* ---- Case rules, levels and query languages ----------------------------- */

/* Case rules of names (name case and delimited-name case). */
#define UI_LOWER_CASE     1000
#define UI_UPPER_CASE     2000
#define UI_MIXED_CASE     3000
#define UI_NO_DELIMITED   4000   /* delimited names are not supported */

/* Query languages of a session (ZRUIdml). */
#define UI_DML_DRAL       1
#define UI_DML_SQL        2
#define UI_DML_COMMON_SQL 3   /* a server that speaks only the common SQL subset */

/* Languages of a program (FEdml): another numbering. */
#define FE_DML_SQL        1
#define FE_DML_DRAL       2
#define FE_DML_BOTH       3

/* Catalog levels are five digits, compared as text ("00604" < "00605"). */
#define UI_SQL_LEVEL_SIZE 6   /* five digits and the NUL */

/* ---- The session record --------------------------------------------------- */

#define UI_NAME_SIZE      33    /* a user, DBA or owner name and its NUL */
#define UI_DATABASE_SIZE  257   /* a database text and its NUL */

/* Capability bits (ui_capabilities). */
#define UI_CAP_KNOWN       0x1     /* the capabilities have been read */
#define UI_CAP_DISTRIBUTED 0x2     /* a distributed server */
#define UI_CAP_TAMRIS      0x4     /* the product's own server */
#define UI_CAP_PHYSICAL    0x8     /* physical information in the tables catalog */
#define UI_CAP_RULES       0x10
#define UI_CAP_LOGKEYS     0x20    /* logical keys */
#define UI_CAP_UDT         0x40    /* user-defined types */
#define UI_CAP_GROUPS      0x80
#define UI_CAP_ROLES       0x100
#define UI_CAP_ESCAPE      0x200   /* ESCAPE in LIKE */

/* What the front end knows of one run-time session: zero-filled when made,
 * then filled from the capability and constants catalogs or from a
 * parent's session string. It lives in the session's data slot (owner 34)
 * and goes with the session. */
typedef struct UI_DBDATA {
    int32_t  ui_autocommit;        /* the server's autocommit state, carried to a child */
    int32_t  ui_is_dba;            /* 1 when the folded user equals the folded DBA */
    int32_t  ui_valid;             /* 1 once the record is stored */
    char     ui_dba_folded[UI_NAME_SIZE];    /* DBA name, lower-cased */
    char     ui_user_folded[UI_NAME_SIZE];   /* user name, lower-cased */
    char     ui_dba[UI_NAME_SIZE];           /* DBA name as the catalog gives it */
    char     ui_user[UI_NAME_SIZE];          /* user name as the catalog gives it */
    char     ui_database[UI_DATABASE_SIZE];  /* the database as the tool gave it */
    char     ui_system_owner[UI_NAME_SIZE];  /* owner of the system catalogs */
    char     ui_tamris_level[UI_SQL_LEVEL_SIZE];   /* product SQL level */
    char     ui_common_level[UI_SQL_LEVEL_SIZE];   /* common SQL level */
    char     ui_catalog_level[UI_SQL_LEVEL_SIZE];  /* standard catalog level */
    char     ui_dral_level[UI_SQL_LEVEL_SIZE];     /* DRAL level */
    int32_t  ui_sql_language;      /* UI_DML_SQL or UI_DML_COMMON_SQL */
    int32_t  ui_dral_available;    /* 1 when the server offers DRAL */
    int32_t  ui_name_case;         /* UI_LOWER_CASE .. UI_MIXED_CASE */
    int32_t  ui_delimited_case;    /* UI_LOWER_CASE .. UI_NO_DELIMITED */
    int32_t  ui_unique_key_rule;   /* 1, 2 or 3 */
    int32_t  ui_max_column_width;  /* widest catalog column; 0 when not given */
    uint32_t ui_capabilities;      /* UI_CAP_ bits */
    int32_t  ui_handed_over;       /* 1 when the session came with a "-X" flag */
    int32_t  ui_savepoint;         /* number of the next savepoint */
    int32_t  ui_in_transaction;    /* 1 while autocommit is off through the front end */
    int32_t  ui_label;             /* label of the open labelled transaction, 0 for none */
    int32_t  ui_abort_marked;      /* 1 after an abort inside the labelled transaction */
    int32_t  ui_query_language;    /* cached answer of ZRUIdml; 0 until worked out */
    int32_t  ui_connect_autocommit; /* autocommit state found when the tool session opened */
    int32_t  ui_catalog_write;     /* 1 while the catalog-write privilege is on */
} UI_DBDATA;

/* The current session's record, made (and filled from the catalogs) on
 * first use. When none can be made (no session, no run time) the one
 * process-wide fallback record is returned: all zero at first, shared and
 * writable by every such caller. Never null. */
UI_DBDATA *ZRUIdbdata(void);

/* The current session's record, or null when it has none; makes nothing. */
UI_DBDATA *ZRUIcddCheckDBdata(void);

/* Makes the current session's record and fills it: from the parent's
 * session string when `take_over` is set and the string is usable
 * (*fallback then gets the parent's created-on-use word), else from the
 * catalogs (*fallback is 1 after a failed take-over, else 0).
 * `created_on_use` is written into the session string. `database` (null:
 * none) is kept, at most 256 characters. 0; the run time's refusal to store
 * it; or the error of reading the catalogs. */
int32_t ZRUIssdStoreSessionData(const char *database, int32_t created_on_use, int32_t take_over,
                                int32_t *fallback);

/* Makes a record with placeholder facts, asking the server nothing: user
 * and DBA "dummy", levels 00600, DRAL available, delimited names
 * unsupported. 0, or 1 when it cannot be stored. */
int32_t ZRUIpsdPartialSessionData(const char *database);

/* ---- The tool session ----------------------------------------------------- */

/* Opens the tool session: FEntamris("TAMRIS", 2, database, flags...). */
int32_t FEtamris(const char *database, ...);

/* Opens the tool session (session id -2) on `database`, with the connect
 * flags that follow, each a text, ended by a null pointer (at most twelve
 * are read). A flag beginning "-X" takes the session over from the parent
 * program that made it with ZRxflag. Registers FEtmz_cleanup as an exit
 * handler, makes the session record, commits and switches autocommit on,
 * and checks the dictionary of `client` (null: no check; see
 * fe_dictionary.h). When the check finds the client's modules missing, a
 * DBA at a terminal is offered to run the dictionary installer
 * "upgradefe" of the installation's bin directory (its arguments
 * database=, client=, version=, edral= with the hand-over flag, and
 * noupgrade=); everyone else is told why the session is refused (E_UI0028
 * to E_UI002C, E_UI0036). 0; the run time's error number of a failed
 * connect (no exit handler is registered); the error of making the record
 * (after FEtmz_exit); 1 when the dictionary check refuses (after
 * FEtmz_exit), or after E_UI0043 without the run time. An installer that
 * ran and failed is the fatal E_UI0017. */
int32_t FEntamris(const char *client, int32_t version, const char *database, ...);

/* Closes the tool session: removes the exit handler (fatal E_UG000C when it
 * is not registered: the session was not opened, or was closed already),
 * then FEtmz_close. */
void FEtmz_exit(void);

/* The exit handler of the tool session: interrupts what runs on it, rolls
 * back, then FEtmz_close. */
void FEtmz_cleanup(void);

/* Gives a handed-over session back in the autocommit state it came in,
 * then disconnects session -2. */
void FEtmz_close(void);

/* Asks the server for its autocommit state when the next tool session
 * opens (not on a hand-over), and carries it to children. */
void ZRUIck1stAutoCom(void);

/* The WITH clause of the next tool-session connects (null or empty: none);
 * the text is not copied. Returns the clause set before. */
const char *ZRUIswc_SetWithClause(const char *text);

/* Connects a further session `id` to `database` with the connect flags
 * that follow, ended by a null pointer (at most twelve read), commits what
 * the start left open, and checks the dictionary of `client` once per
 * database, client and version (not at all when ZR_DICTIONARY_OK is set
 * and not empty), reacting to its answer as FEntamris does; the session
 * keeps the autocommit state it had. 0; the
 * connect's error number; 1 when the check refuses (the session is then
 * disconnected, the earlier one made current again, and 36200 with
 * E_UI0040 raised) or after E_UI0043. */
int32_t ZRUISQLconnect(const char *database, int32_t id, const char *client, int32_t version,
                       ...);

/* The flag that hands the current session to a child program: "-X" and
 * the name of the saved association; empty when it cannot be saved. The
 * text is static, overwritten by each call. */
char *ZRxflag(void);

/* Reopen the current database as the current user with the share options
 * "readers" (On) or "all users" (Off), disconnecting first unless the last
 * reopen failed (then its user and database are used again). 1 when the
 * connect failed (or after E_UI0043), else 0. */
int32_t ZRUIxc1_xConnOn(void);
int32_t ZRUIxc0_xConnOff(void);

/* ---- Server capabilities and query language ----------------------------- */

/* Reads the current session's capabilities from the capability catalog,
 * once: 0 (also when the catalog is missing: the defaults stand), or the
 * negative error number after E_UI0004; E_UI0043 without the run time. */
int32_t ZRUIdci_initcap(void);

/* Reads user, DBA and system owner from the constants catalog (the tables
 * catalog's owner of "zr_objects" at old common-SQL levels), then the
 * capabilities, and writes the session string with created-on-use word
 * `created_on_use`. 0, the error number, or 1 after E_UI0037. */
int32_t ZRUIgetData(int32_t created_on_use);

/* The session's query language: UI_DML_DRAL .. UI_DML_COMMON_SQL. */
int32_t ZRUIdml(void);

/* The program's default language (FE_DML_DRAL when ZR_DML_DEF is "dral"
 * in any case, else FE_DML_SQL) and the languages available
 * (FE_DML_BOTH), fixed at the first call; returns the latter. */
int32_t FEdml(int32_t *default_language, int32_t *available);

/* Accessors of the current session's record. */
int32_t ZRUIdcs_sqlLevel(void);         /* SQL language */
int32_t ZRUIdcq_dralLevel(void);        /* DRAL available */
int32_t ZRUIdcd_dist(void);             /* 1: distributed */
int32_t ZRUIcase(void);                 /* name case */
int32_t ZRUIdlmcase(void);              /* delimited-name case */
int32_t ZRUIdcn_tamris(void);           /* 1: the product's own server */
int32_t ZRUIdck_req(void);              /* unique-key rule */
int32_t ZRUIdct_use_zrtables(void);     /* 1: physical information in the tables catalog */
int32_t ZRUIdcu_rules(void);            /* 1: rules */
int32_t ZRUIdcl_logkeys(void);          /* 1: logical keys */
int32_t ZRUIdcy_udt(void);              /* 1: user-defined types */
int32_t ZRUIdcg_group(void);            /* 1: groups */
int32_t ZRUIdco_role(void);             /* 1: roles */
int32_t ZRUIdce_escape(void);           /* 1: ESCAPE in LIKE */
/* The level texts inside the record; callers do not change them. */
const char *ZRUIisl_TamrisSQLLevel(void);
const char *ZRUIcsl_CommonSQLLevel(void);
const char *ZRUIscl_StdCatLevel(void);
const char *ZRUIiql_TamrisDralLevel(void);

/* ---- The session string -------------------------------------------------- */

/* The capability word of a session string: at least 13 characters. */
#define UI_CAPABILITY_WORD_SIZE 32

/* Writes the current session's string, with created-on-use word
 * `created_on_use`, into the run time's savestate item (empty when the
 * DBA, user or system owner is empty or holds white space, which the
 * string cannot carry). */
void ZRUIsetData(int32_t created_on_use);

/* Reads the savestate item into the current session's record: 0 taken
 * over (*flag: the created-on-use word); 1 when there is no usable
 * string; for an old string without capabilities the result of
 * ZRUIdci_initcap. */
int32_t ZRUIsharedData(int32_t *flag);

/* The capability word of the current record into `out`
 * (UI_CAPABILITY_WORD_SIZE bytes). */
void zruiDcapSave(char *out);

/* Reads a capability word into the current record unless its capabilities
 * are known already; a word shorter than 13 characters changes nothing. */
void zruiDcRestoreCap(const char *text);

/* ---- Transactions, savepoints and catalog writes -------------------------- */

/* The buffer of libformsrtdata in which savepoint statements are built. */
#define UI_STATEMENT_BUFFER_SIZE 64
extern char stmt_buffer[UI_STATEMENT_BUFFER_SIZE];

/* A savepoint name written by ZRUIesp_estabSP: "ZR_" and a number. */
#define UI_SAVEPOINT_NAME_SIZE 16

/* Sends "set AUTOCOMMIT on" (on nonzero) or "set AUTOCOMMIT OFF" and marks
 * the record out of (or in) a front-end transaction; the error number. */
int32_t ZRUIautocommit(int32_t on);

/* Sets the force-commit flag (every begin commits first); the flag it had. */
int32_t ZRUIfxcForceXactCommit(int32_t flag);

/* Begin (autocommit off), end (commit, autocommit on) and abort (roll
 * back) a front-end transaction; each returns the error number. Inside a
 * labelled transaction begin and end do nothing, and abort rolls back and
 * marks the transaction, whose end then rolls back again. */
int32_t ZRUIbeginXaction(void);
int32_t ZRUIendXaction(void);
int32_t ZRUIabortXaction(void);
/* 1 while the record is in a front-end transaction. */
int32_t ZRUIinXaction(void);

/* Labelled begin: writes a new label (1002 first) into *label and begins,
 * unless a labelled transaction is open already (then 0). Labelled end:
 * only the open label's end ends it; with none open it ends what is open. */
int32_t ZRUIlxbLabelXactBegin(int32_t *label);
int32_t ZRUIlxeLabelXactEnd(int32_t label);

/* 1 for the server's deadlock numbers 4700, 4706 and 49900, else 0. */
int32_t ZRUIdeadlock(int32_t error);

/* 1 when a multi-statement transaction is open on the session. */
int32_t FEinMST(void);

/* Sets a savepoint and writes its name into `name`
 * (UI_SAVEPOINT_NAME_SIZE bytes), or begins a transaction instead: 0 a
 * savepoint was set (or, `in_transaction` set, nothing was needed); 1 a
 * transaction was begun (null name, a common-SQL server, or a savepoint
 * refused outside a transaction, which is not shown). */
int32_t ZRUIesp_estabSP(char *name, int32_t in_transaction);
/* Ends what ZRUIesp_estabSP began (commits when `began`). */
void ZRUIcsp_clearSP(int32_t began);
/* Rolls back to the savepoint `name`, or aborts the transaction that was
 * begun instead. A name that is not a savepoint name reports E_UI0041 and
 * sends nothing. */
void ZRUIasp_abortSP(const char *name, int32_t began, int32_t in_transaction);
/* The same inside a front-end transaction. */
int32_t FEestabsp(char *name);
void FEclearsp(int32_t began);
void FEabortsp(const char *name, int32_t began);

/* An error routine of the run time that keeps the error from being shown;
 * returns 0. */
int32_t no_err(int32_t *error);

/* Switch the session's catalog-write privilege on and off (nothing on a
 * common-SQL server that is not distributed); the record keeps the state. */
void zruicw1_CatWriteOn(void);
void zruicw0_CatWriteOff(void);

/* ---- Generic catalog cursors and statement builders ------------------------
 * Table and column texts are checked before they go into a statement: a
 * table text is names separated by commas, each optionally owner.name; a
 * column list names separated by commas, each optionally table.column; an
 * UPDATE's assignments "name = ?" items separated by commas. Names are
 * regular or delimited (in double quotes); delimited ones are sent
 * requoted. Any other text reports E_UI0041 (returned) and nothing is sent.
 * `where` and `order_by` (null or empty: none) are statement text of the
 * calling code, never typed input. Without the run time these routines
 * return E_UI0043. */

/* The most values of a catalog statement. */
#define UI_MAX_CATALOG_VALUES 300

/* Opens the relation cursor, a retrieve loop over "SELECT columns FROM
 * table [WHERE where] [ORDER BY order_by]"; `values` holds `count`
 * addresses of DB_DATA_VALUEs, one per column. With `trim`, a char column
 * fetched gets a terminator at its length and its trailing blanks cut, so
 * its buffer holds length + 1 bytes. No other statement may run on the
 * session until the cursor is closed. The error number (0: open). */
int32_t ZRUIrao_relOpen(const char *table, const char *columns, DB_DATA_VALUE **values,
                        const char *where, const char *order_by, int32_t count, int32_t trim);
/* The next row: 0; E_UI0001 not open; E_UI0002 no more rows; or the error
 * number of the last column. */
int32_t ZRUIraf_relFetch(void);
/* Ends the relation cursor's loop when it is open. */
void ZRUIrac_relClose(void);

/* Opens the catalog cursor, a server cursor over the same text, whose
 * columns are fetched into `buffers` (one data address per column): char,
 * varchar and date columns as C strings (a date is 25 characters; a buffer
 * holds the column's length + 1 bytes), integers and floats at their
 * described lengths. 0, the error number, or 1 for a column of another
 * type (no cursor is opened). Other statements may run while it is open;
 * the server keeps the transaction open. */
int32_t ZRUIcao_catOpen(const char *table, const char *columns, void **buffers, const char *where,
                        const char *order_by);
/* The next row into the buffers, trailing blanks cut from the texts of
 * columns that are not nullable: 0, E_UI0001, E_UI0002 or the error
 * number. */
int32_t ZRUIcaf_catFetch(void);
/* Closes the catalog cursor when it is open; the error number. */
int32_t ZRUIcac_catClose(void);

/* Prepares and executes "INSERT INTO table (columns) VALUES (?, ...)" with
 * `count` (1 to UI_MAX_CATALOG_VALUES) consecutive values; the error
 * number (31000 for a count out of range). */
int32_t ZRUIinsert(const char *table, const char *columns, DB_DATA_VALUE *values, int32_t count);
/* Prepares and executes "UPDATE table SET assignments [WHERE where]" with
 * `count` values for the markers; the error number. */
int32_t ZRUIupdate(const char *table, const char *assignments, DB_DATA_VALUE *values,
                   const char *where, int32_t count);

/* ---- Outcomes of statements --------------------------------------------- */

/* The error number of the last statement (0: none). */
int32_t FEinqerr(void);
/* The row count of the last statement. */
int32_t FEinqrows(void);
/* Stores the error number into *error and the forms system's second error
 * word into *second; returns the latter. */
int32_t FEchkerr(int32_t *error, int32_t *second);
/* The error number of the last forms statement; 0 when the forms system
 * cannot be asked. */
int32_t FEinqferr(void);

/* ---- Session utilities ---------------------------------------------------- */

/* A prompt routine: ZRUGprompt's arguments (the prompt, the times to ask
 * on an empty answer, 0 until answered, the no-echo flag, the answer
 * buffer and its size, an argument count and the text arguments). */
typedef int32_t (*UI_PROMPT_ROUTINE)(const char *prompt, int32_t tries, int32_t no_echo, char *answer,
                                     int32_t size, int32_t nargs, ...);

/* The front end's data of the process: the test-mode flag, 0 at start (set
 * by the test harness, read by the forms layers), and the routine that
 * prompts for passwords, ZRUGprompt (a line prompt on the terminal) until
 * the forms system puts its pop-up prompt there. */
typedef struct UI_FEDATA {
    int32_t           fd_test_mode;
    UI_PROMPT_ROUTINE fd_prompt;
} UI_FEDATA;

/* The process's record; never null. */
UI_FEDATA *ZRUIfedata(void);

/* A password flag: only "-P" itself is taken (any other flag, or null,
 * gives null at once). Asks once, without echo, through the record's
 * prompt routine (E_UI0012_PASSWORD_PROMPT) for at most 31 characters:
 * "-P" and the answer as a new text (ZRSTalloc; MEfree releases it), or
 * the flag itself for an empty answer. */
const char *ZRUIpassword(const char *flag);

/* A role flag "-Rrole" without a "/" (any other flag, or null, gives
 * null at once): asks once, without echo, for the role's password
 * (E_UI0013_ROLE_PROMPT with the role), which may make the whole flag at
 * most 66 characters: the flag, "/" and the answer as a new text (as
 * above), the flag itself for an empty answer, null when the flag leaves
 * no room for one. */
const char *ZRUIroleID(const char *flag);

/* Prints the banner line "TAMRIS <title> -- Copyright (c) <years>, the
 * TAMRIS authors" on standard output (or hands the format, the title and
 * the years to the message hook): the years are the release year of
 * Reldate, or `first_year` and the release year, smaller first, joined by
 * ", " when they differ. */
void FEbanner(const char *title, const char *first_year);

/* The database name of the tool: empty at start; FEsetdbname copies at most
 * 255 characters of `name` (null: empty). */
char *FEdbname(void);
void FEsetdbname(const char *name);

/* The extra-catalogs flag, which tools test before they use the extra
 * catalogs (and pass to FErel_open): 0 at start. FEsetecats returns the
 * flag it had. */
int32_t FEecats(void);
int32_t FEsetecats(int32_t flag);

/* Starts the forms system for a tool: the forms error number when it
 * could not start; else, with an exit handler that ends it registered,
 * the tools' validation settings made (validate-on-menu 1 becomes 0 with
 * the shell allowed; otherwise validation and activation on the previous
 * field, menu items and keys and the shell are all turned on), the pop-up
 * prompt made the record's prompt routine, and the forms error number
 * (0). */
int32_t FEforms(void);
/* Clears the screen, ends the forms system and removes the exit handler
 * (fatal E_UG000C when it is not registered). */
void FEendforms(void);
/* The exit handler FEforms registers: ends the forms system. */
void FEendforms_exit(void);

/* The test flags of a child tool, asked of the user on the prompt line
 * (the files of input, of output and of frames): the flags of a
 * recording test (FEinames: "-Iinput", with "-Zinput" after it when
 * ZR_TT_KFE is set) or of a running one (FEtnames: "-Zinput,output
 * -Dframes") replace what `out` (FE_TESTFLAGS_SIZE bytes) held. */
#define FE_TESTFLAGS_SIZE 640
void FEinames(char *out);
void FEtnames(char *out);

/* A new copy (ZRSTalloc) of the hand-over flag ZRxflag gives. */
char *FEdbpipes(void);

/* 0 when the name is a front-end name: empty, or at most 32 characters, a
 * name-start character first and name characters after it; else 1. */
int32_t FEchkname(const char *name);

/* With bit 0x1 of `what`: 1 when the directory of temporary files cannot be
 * found or written, else 0. Without it, 0. */
int32_t FEchkenv(int32_t what);

/* Compares at most n characters (n 0 or below: 32767) of `a` with `b` as
 * unsigned bytes, stopping at the end of `a`: the difference of the first
 * pair that differs, 0 when none does. */
int32_t FEprefix(const char *a, const char *b, int32_t n);

/* The index of the one word of `words` of which `text` is a prefix: -2 when
 * more than one is, -3 when none is; an empty text is a prefix of every
 * word. */
int32_t FEpresearch(int32_t count, const char *const *words, const char *text);

/* Splits a database text "node::database/class": the node before a "::"
 * that is the text's first ":" (else empty), and the database up to the
 * first "/" after it. `node` and `database` hold the text's length + 1
 * bytes. */
void FEnetname(const char *text, char *node, char *database);

/* Entries kept for tools that call them; they do nothing. */
void FEvminit(void);
void FEendvm(void);
void FEgetvm(void);
void FEwrstat(void);

/* Prints the block's last datatype error (afe_errtostr into 1,001 bytes) on
 * standard output through ZRUGeppErrorPrettyPrint with flag 0; returns the
 * status of afe_errtostr. */
int32_t FEafeerr(ADF_CB *cb);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
