/* The calls that translated programs make: every routine of the
 * translator's two generated-call tables, in the shapes its argument
 * emitters write, and the constant cells and SQLSTATE set-up that generated
 * code names in text. The run times (embedded statements, forms, help and
 * the 4GL interface) define them. Texts and values passed in are const; a
 * host value is the five arguments (indicator, by-address flag, host type,
 * length, address). This one list serves C through "eqdef.h" or
 * "eqpname.h" + "eqdefc.h", and C++ through "eqdefcc.h". */
#ifndef EQDEFC_H
#define EQDEFC_H

struct ZRSQLCA;
struct SQLDA;

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

/* How the statement calls report. A statement is built by a run of calls
 * on the current session: the first call that adds text or a value opens
 * its message, the others add to it, and an ending call (ZRsyncup,
 * ZRretinit with ZRflush, ZRexDefine with kind 0, ZRxact, ...) sends it and
 * reads the server's answer. A call that fails records its error in the
 * session and marks the statement failed: every later call of the
 * statement then does nothing, nothing more is sent, and the error reaches
 * the SQLCA (and SQLSTATE) when the statement ends. Unless its contract
 * says otherwise a call returns 0, whatever happened; ZRerrtest tells the
 * outcome. A statement is refused the same way at its first call when no
 * session is current (E_LQ002E), the link is lost (E_LQ002D), or a retrieve
 * loop (E_LQ002B) or a procedure (E_LQ002C) is running on the session. */

/* Handlers are passed as routines returning int; the run time calls each
 * with the arguments its kind defines. */
typedef int (*ZR_HANDLER_ROUTINE)();

/* Constant cells: the address of a cell holding the value (a ring of 16
 * cells, so several constants of one call keep their own). Never fails. */
int *ZRLQint(int value);
double *ZRLQdbl(double value);

/* The program's SQLSTATE variable (its host type and address) for the
 * statements that follow; it is set to "00000" now. A null address names
 * no variable. */
int ZRsqGdInit(short host_type, void *address);

/* ---- Statement cycle, retrieve loops and repeat queries ----------------- */

/* Slot 0 of the generated-call table: no statement; does nothing. */
int ZRf_(void);
/* Ends a retrieve loop (or a singleton SELECT): reads what is left of the
 * rows up to the response, fills the SQLCA (the rows read are the row
 * count) and pops the session pushed by ZRretinit. `file` and `line` (null
 * and 0 for none) mark the source position in the query trace. */
int ZRflush(const char *file, int line);
/* After ZRexExec and the end of its statement: 1 when the repeat query ran,
 * 0 when the server did not know it and it must be defined (ZRexDefine). */
int ZRnexec(void);
/* The next row of a retrieve loop: 1 when a row is there for the
 * ZRgetdomio calls that follow; 0 at the end, after an error, when the loop
 * never started, or when the program did not move every column of the last
 * row (40100 with E_LQ003C, and the statement fails). */
int ZRnextget(void);
/* Adds a host value to the statement (opening its message when none is
 * open). A NULL without an address is taken; any other missing address
 * fails the statement (E_LQ0010), and so does a value the datatype facility
 * cannot convert (a bad host type or length, a NULL without an indicator).
 * A string longer than ZR_LONG_VALUE_SIZE at protocol level 60 goes as a
 * long value. */
int ZRputdomio(short *indicator, int by_address, int host_type, int length, const void *address);
/* A PARAM target list of a retrieve (format text of %-items, their
 * addresses): records the targets for ZRtupget and writes the list's text;
 * 1 done, 0 failed. */
int ZRparret(const char *format, void *addresses);
/* A PARAM value list (format text and addresses): adds each value as
 * ZRputdomio does; 1 done, 0 failed. */
int ZRparset(const char *format, void *addresses);
/* The next column of the current row into a host variable (type 44: into a
 * DB_DATA_VALUE): 1 moved; 0 when it failed or the statement had failed
 * before. Past the last column it reports 40100 with E_LQ003C; a value that
 * cannot be converted, does not fit or is NULL without an indicator fails
 * the statement. A C-string variable (host type 32) given with length 0 is
 * a variable of unknown size: it receives the whole column and its
 * terminator, so it must hold the column's declared length plus one byte.
 * No read goes past the column's declared length, and none past
 * ZR_GET_WORK_SIZE bytes when the value needs converting. A long column
 * (long varchar, long byte) is cut to the variable: the indicator then
 * gets the value's full length (0 when above 32767) and sqlwarn1 is set; a
 * variable of length 0 receives the whole long value, as a variable of
 * unknown size. */
#define ZR_GET_WORK_SIZE 4100   /* the longest column read to be converted */
int ZRgetdomio(short *indicator, int by_address, int host_type, int length, void *address);
/* Sends a retrieve or SELECT and reads its row description; the rows
 * follow through ZRnextget. When the statement failed, the server answered
 * with no description (E_LQ003A) or a bad one (E_LQ003B), or a PARAM list's
 * targets do not match the columns (E_LQ003C), the statement ends at once
 * and the loop's ZRnextget gives 0. `file`, `line` as for ZRflush. */
int ZRretinit(const char *file, int line);
/* Marks that the current repeat query is about to be executed (ZRnexec
 * then tells whether it ran). */
int ZRsexec(void);
/* Sends the open statement and reads its results up to the response: the
 * end of a statement that returns no rows. Row count, status and errors
 * land in the session and the SQLCA; with no statement open only the SQLCA
 * is filled. `file`, `line` as for ZRflush. */
int ZRsyncup(const char *file, int line);
/* The next row of a PARAM retrieve into its target list: 1 read, 0 at the
 * end or on error. */
int ZRtupget(void);
/* Adds text to the statement (opening its message when none is open);
 * with `trim` nonzero trailing blanks past two are cut. Host type 32 is a
 * C string, 20 and 21 char and varchar, 44 a DB_DATA_VALUE at the address
 * (a NULL one fails the statement, E_LQ0018); a null address or another
 * type adds one blank. */
int ZRwritio(int trim, short *indicator, int by_address, int host_type, int length,
             const void *address);
/* A transaction statement of the current session: 0 BEGIN TRANSACTION,
 * 1 END TRANSACTION, 2 ABORT (ROLLBACK in SQL), 3 COMMIT; other codes do
 * nothing. Sends it and reads the response; after success the session's
 * transaction is open (0) or closed, its cursors freed. A session hook's
 * refusal is returned and nothing is sent. */
int ZRxact(int code);
/* Adds a host value to the statement text as a literal: an integer as its
 * digits, a character value quoted (trailing blanks cut from char). A NULL,
 * a missing address or another type goes as a value (ZRputdomio); a NULL
 * given as a DB_DATA_VALUE fails the statement (E_LQ0018). */
int ZRvarstrio(short *indicator, int by_address, int host_type, int length, const void *address);
/* Interrupts the statement or retrieve loop running on the current session
 * (attention message), discards its results and ends it. */
int ZRbreak(void);
/* The current statement's error number, 0 when none (also when the last
 * error is only a data warning). */
int ZRerrtest(void);
/* Ends the current session: an open statement or loop is interrupted, the
 * association released and the session dropped. Errors are recorded as
 * for a statement. */
int ZRexit(void);
/* Executes the repeat query of the two ids (kind and name are not looked
 * at): 1 when its message was started; 0 when the ids are not defined yet
 * (the statement's end then asks for the definition) or the start was
 * refused. */
int ZRexExec(int kind, const char *name, int id1, int id2);
/* Kind 1 (query) or 2 (cursor) begins the definition of a repeat query of
 * the two ids; kind 0 sends it and keeps the id the server gives (a failure
 * reports E_LQ004B or E_LQ004A). Other kinds do nothing. */
int ZRexDefine(int kind, const char *name, int id1, int id2);
/* The run-time system operations of the program (operation code, a name
 * and a value). Refused while a session hook is installed (38100 with
 * E_LQ00D5). */
int ZRutsys(int operation, const char *name, const char *value);
/* The older database-open statement: host language, then the target and
 * connect flags as texts ended by a null pointer (at most 16). Connects as
 * ZRsqConnect does, in the DRAL statement language. */
int ZRtmzopen(int host_language, ...);

/* ---- Run-time items, handlers and events -------------------------------- */

/* SET_SQL of one item: sets the run-time setting named by the item code
 * from the host value (by_address 0: the integer is the last argument
 * itself). A code without a SET entry does nothing; a value the item
 * cannot take or that does not convert reports an error (E_LQ00A3,
 * E_LQ00A4, ...) and leaves the item as it was. */
int ZRLQssSetSqlio(int item, short *indicator, int by_address, int host_type, int length,
                   const void *address);
/* INQUIRE_SQL of one item: stores the state item named by the code into
 * the host variable; a code without an INQUIRE entry does nothing. A key
 * or saved query text that does not exist sets the indicator to -1 and
 * stores nothing; a value that does not convert reports E_LQ00A4. */
int ZRLQisInqSqlio(short *indicator, int by_address, int host_type, int length, void *address,
                   int item);
/* Installs a user handler: kind 1 error, 4 database event, 5 message,
 * 12 copy, 14 database prompt; a null routine removes it. */
int ZRLQshSetHandler(int kind, ZR_HANDLER_ROUTINE routine);
/* The older INQUIRE of one item by name (trimmed and lower-cased; at most
 * 20 characters) into a host variable; an unknown name reports E_LQ00A0. */
int ZReqiqio(short *indicator, int by_address, int host_type, int length, void *address,
             const char *item);
/* The older SET of one item by name from a host value; an unknown name
 * reports E_LQ00A1, a host type that does not suit the item E_LQ00A2. */
int ZReqstio(const char *item, short *indicator, int by_address, int host_type, int length,
             const void *address);
/* GET DBEVENT: mode 0 the statement, 1 the same outside a statement,
 * -1 from the event handler; `wait` is the time-out of the receive in
 * seconds (0 polls). */
int ZRLQesEvStat(int mode, int wait);

/* ---- Database procedures and large objects ------------------------------ */

/* Starts a procedure statement: kind 0 create, 1 drop, 2 execute (`name`
 * used for execute only). */
int ZRLQpriProcInit(int kind, const char *name);
/* Adds one parameter of EXECUTE PROCEDURE: its name, whether it is passed
 * by reference, then a host value as for ZRputdomio. */
int ZRLQprvProcValio(const char *name, int by_reference, short *indicator, int by_address,
                     int host_type, int length, const void *address);
/* After EXECUTE PROCEDURE: nonzero while the procedure still has messages
 * or status for the program to handle, 0 when it has finished. */
int ZRLQprsProcStatus(void);
/* Adds a global temporary table parameter: its name and the table's. */
int ZRLQprvProcGTTParm(const char *name, const char *table);
/* Runs a data handler: mode 1 reads a long column of the current row,
 * mode 2 writes a long value into the statement (an indicator of -1 sends
 * NULL without the routine); the routine gets `user_data` when given, else
 * no argument. A routine that returns before the value's end fails the
 * statement (31000 with E_LQ00E4; a write also interrupts the statement,
 * E_LQ00E7). */
int ZRLQldh_LoDataHandler(int mode, short *indicator, ZR_HANDLER_ROUTINE handler,
                          void *user_data);
/* GET DATA, inside a read handler: the next segment of a long value into
 * a host variable (flag bit 1: the variable's length must be known, bit 2:
 * `max_length` applies); the segment's length and whether the value ended
 * are stored (0 and 1 once the statement failed). Outside a handler 31000
 * with E_LQ00E2. */
int ZRLQlgd_LoGetData(int flags, int host_type, int length, void *address, int max_length,
                      int *segment_length, int *data_end);
/* PUT DATA, inside a write handler: the next segment of a long value
 * (flag bit 1: a segment is given, bit 2: its length applies), sent in
 * pieces of at most ZR_LONG_VALUE_SIZE bytes; `data_end` 1 ends the value.
 * Outside a handler 31000 with E_LQ00E5. */
int ZRLQlpd_LoPutData(int flags, int host_type, int length, const void *address,
                      int segment_length, int data_end);
/* ENDDATA: skips what is left of the long value being read; the number of
 * bytes skipped. */
int ZRLQled_LoEndData(void);

/* ---- Cursors ------------------------------------------------------------ */

/* FETCH from a cursor: 1 when a row came for the ZRcsGetio (or ZRcsParGet)
 * calls that follow; ZRcsERetrieve ends the fetch. */
int ZRcsRetrieve(const char *name, int id1, int id2);
/* Starts the OPEN of a cursor: opens a statement whose text begins with
 * the open words, the cursor's name and ids (both ids 0: those of an open
 * cursor of the name, or new ones); the SELECT text and values follow. */
int ZRcsOpen(const char *name, int id1, int id2);
/* Sends the OPEN and reads the cursor's row description. */
int ZRcsQuery(const char *name, int id1, int id2);
/* The next column of the fetched row into a host variable, as ZRgetdomio;
 * 1 moved, 0 failed. */
int ZRcsGetio(short *indicator, int by_address, int host_type, int length, void *address);
/* CLOSE of a cursor. */
int ZRcsClose(const char *name, int id1, int id2);
/* Positioned DELETE on the cursor's current row of `table`. */
int ZRcsDelete(const char *table, const char *name, int id1, int id2);
/* Starts a positioned UPDATE (DRAL REPLACE) on the cursor; its set list
 * follows through the statement calls. */
int ZRcsReplace(const char *name, int id1, int id2);
/* Ends a fetch. */
int ZRcsERetrieve(void);
/* A PARAM target list of a fetch (format text and addresses). */
int ZRcsParGet(const char *format, void *arguments);
/* Ends a positioned SQL UPDATE: sends it and reads the response. */
int ZRcsERplace(const char *name, int id1, int id2);
/* Adds the read-only clause (FOR READONLY) to the cursor being opened. */
int ZRcsRdO(int mode, const char *text);

/* ---- SQL statements of the second table --------------------------------- */

/* Moves the current row into the variables of an output descriptor area;
 * the number of entries handled. */
int ZRcsDaGet(int language, struct SQLDA *sqlda);
/* CONNECT: host language, the target, then flag texts and values ended by
 * null pointers. Opens a session with the lowest free id (or the one
 * ZRLQsidSessID gave) and makes it current; a failure leaves the earlier
 * session current with the error in the SQLCA. After ZRsqMods(2) the
 * connect waits for the ZRsqParms list. */
int ZRsqConnect(int host_language, const char *target, const char *s1, const char *s2,
                const char *s3, const char *s4, const char *s5, const char *s6,
                const char *s7, const char *s8, const char *s9, const char *s10,
                const char *s11, const char *s12, const char *s13);
/* DISCONNECT of the current session, of the session named by ZRLQcnConName
 * or given by ZRLQsidSessID, or of all sessions for id -99. A session hook
 * may refuse it (33000 with E_LQ00D5); no session is 08003. */
int ZRsqDisconnect(void);
/* Ends a singleton SELECT: a second row reports 40100 with E_LQ006A and
 * interrupts the statement; otherwise as ZRflush. */
int ZRsqFlush(const char *file, int line);
/* Starts an SQL statement: the SQLCA (null: none) becomes the current
 * session's, in SQL; its error text (after an error), length, sqlerrd and
 * warnings are cleared (sqlwarn6 "T" while a transaction is open),
 * SQLSTATE becomes "00000" and sqlcode 0; a session hook hears
 * (ZR_HOOK_CHECK, ZR_HOOK_CHECK_INIT). */
int ZRsqInit(void *sqlca);
/* WHENEVER ... STOP: shows the error or event the SQLCA holds, ends every
 * session and ends the program with status -1. Returns 0 at once while a
 * session hook is installed. */
int ZRsqStop(struct ZRSQLCA *sqlca);
/* The user of the next CONNECT (as a "-u" flag; null: none). */
int ZRsqUser(const char *user);
/* WHENEVER ... CALL SQLPRINT: prints the error text for a negative sqlcode,
 * the server message for 700, the queued events for 710; nothing for a
 * null SQLCA. */
int ZRsqPrint(struct ZRSQLCA *sqlca);
/* A modifier of the next statement: 1 singleton SELECT, 2 the next CONNECT
 * waits for a ZRsqParms list, 3 the next ZRsqExImmed is a SELECT, 4 recorded
 * only, 5 and 6 blank padding of C strings read on and off, 7 and 8 the
 * end-of-string check of C strings sent on and off. Other codes do
 * nothing. */
int ZRsqMods(int code);
/* One WITH option of CONNECT (operation 0 the first, 1 a later one, 2 the
 * end of the list); type 32 carries the value in `text`, type 30 in
 * `value`. Ignored unless ZRsqMods(2) deferred the connect. */
int ZRsqParms(int operation, const char *name, int type, const char *text, int value);
/* PREPARE TO COMMIT of the two-word transaction id. Refused while a
 * session hook is installed (33000 with E_LQ00D5). */
int ZRsqTPC(int high, int low);
/* The session id for the next CONNECT, DISCONNECT or SET CONNECTION. */
void ZRLQsidSessID(int id);
/* As ZRsqInit, with the program's SQLCODE variable (null: keep the one
 * given before), which gets every sqlcode the SQLCA gets. */
int ZRsqlcdInit(void *sqlca, void *sqlcode);
/* The connection name for the next CONNECT, DISCONNECT or SET CONNECTION
 * (null clears it). */
void ZRLQcnConName(const char *name);
/* EXECUTE IMMEDIATE of a text; after ZRsqMods(3) a SELECT whose rows are
 * read with ZRcsDaGet or the retrieve loop. */
int ZRsqExImmed(const char *text);
/* EXECUTE of a prepared statement; `using_descriptor` 1 announces USING
 * values. */
int ZRsqExStmt(const char *name, int using_descriptor);
/* Adds the values of an input descriptor area to the statement; the
 * number of entries handled. A nullable entry without an indicator
 * (E_LQ006B) goes without one; an entry without data (E_LQ006C) is
 * skipped; a null area reports E_LQ006E. */
int ZRsqDaIn(int language, struct SQLDA *sqlda);
/* PREPARE of a statement text under a name, describing its result into
 * `sqlda` when one is given: sqld the column count, at most sqln entries
 * filled (names with using_names 1; with 2 sqldata keeps the address of
 * each column's description). No description reports E_LQ006D. */
int ZRsqPrepare(int language, const char *name, void *sqlda, int using_names, const char *text);
/* DESCRIBE of a prepared statement into a descriptor area. */
int ZRsqDescribe(int language, const char *name, void *sqlda, int using_names);

/* ---- Forms: start, forms, display loops, menus and activations ----------
 * The forms run time's statements. Unless a contract says otherwise each
 * returns 1 when it did its work and 0 after reporting an error (a form or
 * field that does not exist, no form displayed). */

/* Declares the entry (entry 1) or exit (0) activation of a table-field
 * column ("all": every column). */
int ZRTBcaClmAct(const char *table, const char *column, int entry, int code);
/* Binds command position 0 to 10 to an activation code; 0 when no form is
 * displayed. */
int ZRactcomm(int command, int code);
/* Declares the activation taken when the cursor leaves (entry 0) or enters
 * a field. */
int ZRFRafActFld(const char *field, int entry, int code);
/* Declares one menu item (at most 25 per menu); a null or empty text
 * declares nothing and returns 1; flags other than 0 and 1 are stored as
 * 2. */
int ZRnmuact(const char *text, const char *explanation, int validate, int activate, int code);
/* Declares a scroll activation of a table field (direction 0 scroll up,
 * 1 scroll down); 0 when the table field does not exist or no form is
 * displayed. */
int ZRactscrl(const char *table, int direction, int code);
/* Adds a compiled form (its frame). */
int ZRaddform(void *frame);
/* Validates every field of the current form: nonzero when all are
 * valid. */
int ZRchkfrm(void);
/* Clears every field of the top form, table fields included; 0 when no form
 * is displayed. */
int ZRclrflds(void);
/* Clears the terminal and marks the current form for repaint. */
int ZRclrscr(void);
/* Displays an added form in a mode ("f", "u", "r", "fill", "read",
 * "update", "query"); 0 on failure, after which the program goes to the
 * end of its display. */
int ZRdispfrm(const char *form, const char *mode);
/* The forms prompt: shows `prompt` (without echo when `no_echo`) and puts
 * the answer into the host variable. */
int ZRprmptio(int no_echo, const char *prompt, short *indicator, int by_address, int host_type,
              int length, void *answer);
/* Ends the forms system. */
int ZRendforms(void);
/* Pops the current form off the display stack; the previous one becomes
 * current. */
int ZRendfrm(void);
/* Ends a menu declaration. */
int ZRendmu(void);
/* One item of the form-data loop (field name, type, ...) into a host
 * variable. */
int ZRfmdatio(short *indicator, int by_address, int host_type, int length, void *address,
              const char *name);
/* Clears a simple field or a whole table field of the current form
 * (0xB51FB1: no such field). */
int ZRfldclear(const char *field);
/* The next field of the form-data loop: 1 while fields remain, 0 at the
 * end. */
int ZRfnames(void);
/* Adds a form from the catalogs. */
int ZRforminit(const char *form);
/* Starts the forms system (once per process). */
int ZRforms(int language);
/* The older INQUIRE_FRS of one attribute into a host variable. */
int ZRfsinqio(short *indicator, int by_address, int host_type, int length, void *address,
              const char *attribute);
/* The older SET_FRS of one attribute from a host value. */
int ZRfssetio(const char *attribute, short *indicator, int by_address, int host_type, int length,
              const void *address);
/* Selects the form of the field statements that follow (null: the current
 * one); 0 with 0xB51FA7 when it was not added or none is displayed. */
int ZRfsetio(const char *form);
/* The query-operator flag of the next field get: 1 sets it and returns 0;
 * 0 returns it and clears it. */
int ZRgetoper(int flag);
/* The query operator of a field of the selected form into an integer host
 * variable. */
int ZRgtqryio(short *indicator, int by_address, int host_type, int length, void *address,
              const char *field);
/* The HELP statement: shows the help file under the subject; 0 at once for
 * a null argument. */
int ZRhelpfile(const char *subject, const char *file);
/* Begins a menu declaration. */
int ZRinitmu(void);
/* The older INQUIRE/SET object selection: an object word and up to three
 * names, ended by a null pointer. */
int ZRinqset(const char *object, ...);
/* Shows a text on the message line; 0 for a null text. */
int ZRmessage(const char *text);
/* Prepares a menu without a form (ZRrunmu shows it). */
int ZRmuonly(void);
/* The query-operator flag of the next field put, as ZRgetoper. */
int ZRputoper(int flag);
/* Redraws the current form. */
int ZRredisp(void);
/* Puts the cursor on a column of a table field after the activation. */
int ZRrescol(const char *table, const char *column);
/* Puts the cursor on a named field after the activation. */
int ZRresfld(const char *field);
/* Lets the cursor move on to the next field after the activation. */
int ZRresnext(void);
/* A field of the selected form into a host variable (type 32 with length 0
 * takes the whole text). */
int ZRgetfldio(short *indicator, int by_address, int host_type, int length, void *address,
               const char *field);
/* The activation code of the last display pass. */
int ZRretval(void);
/* A PARAM list of field gets (format text, addresses). */
int ZRrf_param(const char *format, void *arguments);
/* One pass of the display loop: 1 with the activation code for ZRretval,
 * 0 when the display is to end. */
int ZRrunform(void);
/* Runs the menu-only display once; always 1, with the chosen code for
 * ZRretval. */
int ZRrunmu(int on_form);
/* A host value into a field of the selected form. */
int ZRputfldio(const char *field, short *indicator, int by_address, int host_type, int length,
               const void *address);
/* A PARAM list of field puts (format text, addresses). */
int ZRsf_param(const char *format, void *arguments);
/* Pauses the process for the seconds given. */
int ZRsleep(int seconds);
/* Validates one field of the top form: 1 valid, 0 not or on error. */
int ZRvalfld(const char *field);
/* Declares a function-key activation (keys 1 to 68; code 0 removes the
 * key's activation). */
int ZRnfrskact(int key, const char *explanation, int validate, int activate, int code);
/* Prints the screen into a file (null: the terminal layer chooses). */
int ZRprnscr(const char *file);
/* Selects the object of the INQUIRE_FRS or SET_FRS items that follow
 * (0 the forms system, 1 a form, 2 its fields, 3 a table field): nonzero
 * when it may be inquired or set. */
int ZRiqset(int object, int row, const char *name1, const char *name2, const char *name3);
/* INQUIRE_FRS of one attribute of the selected object into a host
 * variable. */
int ZRiqfsio(short *indicator, int by_address, int host_type, int length, void *address,
             int attribute, const char *name, int row);
/* SET_FRS of one attribute of the selected object from a host value. */
int ZRstfsio(int attribute, const char *name, int row, short *indicator, int by_address,
             int host_type, int length, const void *address);
/* The next pass starts on the menu line; 0 during a menu-only display or
 * with no form displayed. */
int ZRresmu(void);
/* The HELP_FRS statement (the first argument is not read); as
 * ZRhelpfile. */
int ZRfrshelp(int ignored, const char *subject, const char *file);
/* A nested menu on the top form: begin (0 on failure), one pass (as
 * ZRrunform), end (0 when none is active). */
int ZRnestmu(void);
int ZRrunnest(void);
int ZRendnest(void);
/* Declares the time-out activation (the time-out value is not used). */
int ZRFRtoact(int timeout, int code);
/* 1 when the forms system is on and the last event was a time-out, else
 * 0. */
int ZRFRitIsTimeout(void);
/* Brackets the options of a WITH clause: 1 begin, 2 end. */
int ZRFRgpcontrol(int operation, int unused);
/* One WITH-clause option from a host value (1 start row, 2 start column,
 * 5 border, 6 style). */
int ZRFRgpsetio(int option, short *indicator, int by_address, int host_type, int length,
                const void *address);
/* Resume entry: the current field's entry activation is delivered
 * again. */
int ZRFRreResEntry(void);
/* Marks the next key activation declaration as internal (function key 0
 * allowed). */
int ZRFRInternal(int flag);
/* One display attribute of a column of the current row in a row
 * statement's attribute clause. */
int ZRFRsaSetAttrio(int attribute, const char *column, short *indicator, int by_address,
                    int host_type, int length, const void *address);
/* Declares the database-event activation of the top form. */
int ZRFRaeAlerterEvent(int code);
/* Resume nextfield (0) or previousfield (1); other values do nothing; the
 * result means nothing. */
int ZRFRgotofld(int direction);
/* Writes control text into the statement: code 0 a newline, other codes
 * nothing. */
int ZRputctrl(int code);
/* Describes the form (is_form nonzero) or a table field of it into a
 * descriptor area; the result means nothing. */
int ZRFRsqDescribe(int language, int is_form, const char *form, const char *table,
                   const char *mode, struct SQLDA *sqlda);
/* Moves every described item between the descriptor area's variables and
 * the fields (is_form) or the selected row's columns: put when `is_put`,
 * else get. */
int ZRFRsqExecute(int fixed_char, int is_form, int is_put, struct SQLDA *sqlda);

/* ---- Table fields ------------------------------------------------------- */

/* Starts loading one appended row (load 1), or an unload loop (load 0). */
int ZRtbact(const char *form, const char *table, int load);
/* Initialises a table field for display in a mode given by its first
 * letter (update, read, fill, query). */
int ZRtbinit(const char *form, const char *table, const char *mode);
/* Prepares a row statement: 1 scroll, 2 getrow, 3 putrow, 4 deleterow,
 * 5 insertrow, 6 ...; row -2 the current row, -3 as the scroll wants, a
 * positive row a display row. */
int ZRtbsetio(int code, const char *form, const char *table, int row);
/* The scroll mode of the prepared table field ("to", "up", "down"). */
int ZRtbsmode(const char *mode);
/* Clears one cell, or the whole selected display row. */
int ZRtclrcol(const char *column);
int ZRtclrrow(void);
/* One column of the prepared row into a host variable (hidden "_STATE" and
 * "_RECORD" readable). */
int ZRtcogetio(short *indicator, int by_address, int host_type, int length, void *address,
               const char *column);
/* A host value into one column of the prepared row. */
int ZRtcoputio(const char *column, short *indicator, int by_address, int host_type, int length,
               const void *address);
/* Validates one cell, or the selected display row, clearing the validation
 * flag on failure. */
int ZRtcolval(const char *column);
int ZRtvalrow(void);
/* One step of the tabledata loop, and its end. */
int ZRtdata(void);
int ZRtdatend(void);
/* Deletes the prepared row. */
int ZRtdelrow(int in_data_set);
/* Ends the table-field initialisation. */
int ZRtfill(void);
/* Declares a hidden column of a type text ("i4", "c25"). */
int ZRthidecol(const char *column, const char *type);
/* Inserts an empty row after the prepared row. */
int ZRtinsert(void);
/* PARAM lists of column gets and puts (format text, variables). */
int ZRtrc_param(const char *format, void *variables);
int ZRtsc_param(const char *format, void *variables);
/* Scrolls the prepared table field (to the record number in mode "to"). */
int ZRtscroll(int unused, int record);
/* Ends an unload loop. */
int ZRtunend(void);
/* One step of the unload loop: 1 when a row is current for the column gets
 * that follow, 0 when the loop is over. */
int ZRtunload(void);
/* The validation flag: a nonzero flag sets it and returns 1; 0 returns
 * it. */
int ZRtvalval(int flag);
/* Ends the column input or output of the row. */
int ZRTBceColEnd(void);

/* ---- The 4GL interface ---------------------------------------------------
 * Objects are 4-byte handles. Each call passes its arguments unchanged to
 * the routine a 4GL run time registered for it and returns that routine's
 * result; what the arguments and the result mean belongs to the 4GL run
 * time. Generated code runs the parameter or attribute calls after
 * ZRG4icInitCall, ZRG4chkobj or ZRG4seSendEvent, and ZRG4ccCallComp, only
 * when these returned 0. */

int ZRG4acArrayClear(int object);                             /* clears an array */
int ZRG4rrRemRow(int object, int row);                        /* removes a row */
int ZRG4irInsRow(int object, int row, int row_object, int row_state, int flags);
int ZRG4drDelRow(int object, int row);                        /* deletes a row */
int ZRG4srSetRow(int object, int row, int row_object);        /* replaces a row */
int ZRG4grGetRow(short *indicator, int by_address, int host_type, int length, void *address,
                 int object, int row);                        /* a row into a variable */
int ZRG4ggGetGlobal(short *indicator, int by_address, int host_type, int length, void *address,
                    const char *name, int kind);              /* a global into a variable */
int ZRG4sgSetGlobal(const char *name, short *indicator, int by_address, int host_type,
                    int length, const void *address);         /* a global from a value */
int ZRG4gaGetAttr(short *indicator, int by_address, int host_type, int length, void *address,
                  const char *name);                          /* an attribute into a variable */
int ZRG4saSetAttr(const char *name, short *indicator, int by_address, int host_type, int length,
                  const void *address);                       /* an attribute from a value */
int ZRG4chkobj(int object, int kind, int row, int access);    /* checks an object's access */
int ZRG4udUseDscr(int language, int direction, struct SQLDA *sqlda);
int ZRG4fdFillDscr(int object, int language, struct SQLDA *sqlda);
int ZRG4icInitCall(const char *name, int kind);               /* starts a call */
int ZRG4vpValParam(const char *name, short *indicator, int by_address, int host_type, int length,
                   const void *address);                      /* a by-value parameter */
int ZRG4bpByrefParam(short *indicator, int by_address, int host_type, int length, void *address,
                     const char *name);                       /* a by-reference parameter */
int ZRG4rvRetVal(short *indicator, int by_address, int host_type, int length, void *address);
int ZRG4ccCallComp(void);                                     /* completes the call */
int ZRG4i4Inq4GL(short *indicator, int by_address, int host_type, int length, void *address,
                 int object, int code);                       /* inquires an object */
int ZRG4s4Set4GL(int object, int code, short *indicator, int by_address, int host_type,
                 int length, const void *address);            /* sets an object */
int ZRG4seSendEvent(int object);                              /* sends a user event */

/* ---- Messages of the test programs ---------------------------------------
 * The ZRMESSAGE, ZRPROMPT and ZRPRINTF statements: a text (for ZRPRINTF a
 * format of %d, %s, %f and %%) and further values, padded with null
 * pointers to 13 arguments. */
int QAmessage(const char *text, ...);
int QAprintf(const char *format, ...);
int QAprompt(const char *text, ...);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
