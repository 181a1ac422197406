/* Error numbers of the embedded run time: the generic errors that classify
 * every error it reports, and the message numbers of the run time (facility
 * 0x97) and of its protocol client (facility 0x98) raised so far. The texts
 * are in the message files; arguments are texts (%0c, %1c, ...). */
#ifndef EMBED_ERRORS_H
#define EMBED_ERRORS_H

/* Generic errors, reported with each local message number. */
#define ZR_GE_BAD_STATEMENT 31000   /* bad statement or argument */
#define ZR_GE_NAME          31100   /* a name is missing or cannot be used */
#define ZR_GE_STATE         33000   /* run-time state */
#define ZR_GE_NO_MEMORY     36100   /* no memory */
#define ZR_GE_PROTOCOL      37000   /* protocol or link */
#define ZR_GE_CONNECTION    38100   /* connection */
#define ZR_GE_COLUMN_COUNT  40100   /* a column or row count that does not match */
#define ZR_GE_SERVER        39100   /* an error of the server's system (resources, I/O), or a
                                       server error whose SQLSTATE maps to no generic error */
#define ZR_GE_DATA          40200   /* a data exception of no other kind */
#define ZR_GE_NEED_INDICATOR 40202  /* a NULL without a null indicator */
#define ZR_GE_CONVERSION    40204   /* a value cannot be converted */
#define ZR_GE_BAD_HOST_VALUE 40215  /* a host type or length that cannot be used */
#define ZR_GE_NUMERIC_OVERFLOW 40220 /* a number that does not fit its target */
#define ZR_GE_CURSOR_STATE  30120   /* no cursor row to read from */

/* The statement cycle and host values (facility 0x97). */
#define E_LQ0009_ERROR_COUNT       0x970009   /* the generic and the local number, the count of
                                                 the error's texts */
#define E_LQ0010_NULL_ADDRESS      0x970010   /* a host variable's address is null, no null
                                                 indicator */
#define E_LQ0014_BAD_HOST_VALUE    0x970014   /* a host type or length that cannot be used */
#define E_LQ0015_HOST_OVERFLOW     0x970015   /* a number too large for its target */
#define E_LQ0016_NEED_INDICATOR    0x970016   /* a NULL without a null indicator */
#define E_LQ0017_CANNOT_SEND       0x970017   /* a host value that cannot be sent */
#define E_LQ0018_NULL_TEXT         0x970018   /* a NULL value given as statement text */
#define E_LQ002A_NO_SESSION_QUIT   0x97002A   /* the statement's first 30 characters; the program
                                                 ends */
#define E_LQ002B_IN_LOOP           0x97002B   /* the statement's first 30 characters */
#define E_LQ002C_IN_PROCEDURE      0x97002C   /* the statement's first 30 characters */
#define E_LQ002D_LINK_LOST         0x97002D   /* the link to the server is lost */
#define E_LQ002E_NO_SESSION        0x97002E   /* the statement's first 30 characters */
#define E_LQ004B_QUERY_UNKNOWN     0x97004B   /* the server does not know the repeat query */
#define E_LQ00D3_HOOK_STATUS       0x9700D3   /* a response asked the session hook to act */
#define E_LQ00EC_CANNOT_CONVERT    0x9700EC   /* a value cannot be converted, or a C string does
                                                 not end within its length */
#define E_LQ0210_LINK_LOST_QUIT    0x970210   /* the link is lost and the program ends */

/* Traces (facility 0x97). */
#define E_LQ0007_TRACE_FILE        0x970007   /* the file name; a trace file cannot be opened */
#define E_LQ0200_QUERY_AT_LINE     0x970200   /* file, line: heading of a failed statement's text */
#define E_LQ0201_QUERY_IN_FILE     0x970201   /* file: the same without a line */
#define E_LQ0202_QUERY_TEXT        0x970202   /* the same without a file */

/* Retrieve loops, result rows and repeat queries (facility 0x97). */
#define E_LQ000A_FETCH_CONVERSION  0x97000A   /* the column number; no conversion into the host
                                                 variable */
#define E_LQ000B_FETCH_OVERFLOW    0x97000B   /* the column number; a number too large for its
                                                 host variable (the loop goes on) */
#define E_LQ000C_FETCH_NOT_STRING  0x97000C   /* the column number; no string move between its
                                                 types */
#define E_LQ000D_FETCH_NO_HOST_TYPE 0x97000D  /* the column number; no host type for its type */
#define E_LQ000E_FETCH_NEED_INDICATOR 0x97000E /* the column number; a NULL without a null
                                                 indicator */
#define E_LQ0011_FETCH_NULL_ADDRESS 0x970011  /* the column number; the host variable's address
                                                 is null */
#define E_LQ0012_FETCH_TOO_LONG    0x970012   /* the column's length and number; longer than the
                                                 work buffer */
#define E_LQ003A_NO_DESCRIPTION    0x97003A   /* the statement word; no row description came */
#define E_LQ003B_BAD_DESCRIPTION   0x97003B   /* the statement word; the row description could
                                                 not be read */
#define E_LQ003C_COLUMN_COUNT      0x97003C   /* the column count and the host variables' count
                                                 or the column number */
#define E_LQ0040_VALUE_SHORT       0x970040   /* a column value arrived short */
#define E_LQ004A_QUERY_ID_NOT_KEPT 0x97004A   /* the server's id of a repeat query is not kept */
#define E_LQ006A_SECOND_ROW        0x97006A   /* a singleton SELECT found a second row */
#define E_LQ0080_QUERY_ID_SHORT    0x970080   /* the server's id of a repeat query arrived short */
/* A row description that cannot be read: the message outside a retrieve
 * loop, then the one inside a loop. */
#define E_LQ00B3_NO_RESULT         0x9700B3   /* no result description to read it into */
#define E_LQ008A_NO_RESULT_IN_LOOP 0x97008A
#define E_LQ00B4_ROW_SIZE_SHORT    0x9700B4   /* its row size is cut */
#define E_LQ008B_ROW_SIZE_SHORT_IN_LOOP 0x97008B
#define E_LQ00B5_FLAGS_SHORT       0x9700B5   /* its flags are cut */
#define E_LQ0091_FLAGS_SHORT_IN_LOOP 0x970091
#define E_LQ00B6_ID_SHORT          0x9700B6   /* its description id is cut */
#define E_LQ0093_ID_SHORT_IN_LOOP  0x970093
#define E_LQ00B7_COUNT_SHORT       0x9700B7   /* its column count is cut */
#define E_LQ008C_COUNT_SHORT_IN_LOOP 0x97008C
#define E_LQ00B8_TOO_MANY_COLUMNS  0x9700B8   /* the column count; above 1200 */
#define E_LQ0092_TOO_MANY_COLUMNS_IN_LOOP 0x970092
#define E_LQ00B9_NO_DESCRIPTION_MEMORY 0x9700B9 /* no memory for the description */
#define E_LQ008D_NO_DESCRIPTION_MEMORY_IN_LOOP 0x97008D
#define E_LQ00AD_COLUMN_SHORT      0x9700AD   /* the column number; its descriptor is cut or
                                                 unusable */
#define E_LQ008E_COLUMN_SHORT_IN_LOOP 0x97008E
#define E_LQ00AE_NAME_LENGTH_SHORT 0x9700AE   /* the column number; its name length is cut or
                                                 unusable */
#define E_LQ008F_NAME_LENGTH_SHORT_IN_LOOP 0x97008F
#define E_LQ00AF_NAME_SHORT        0x9700AF   /* the column number; its name is cut */
#define E_LQ0090_NAME_SHORT_IN_LOOP 0x970090

/* Database procedures (facility 0x97). */
#define E_LQ00B0_NO_PROCEDURE_NAME 0x9700B0   /* EXECUTE PROCEDURE without a procedure name */
#define E_LQ00B1_NO_PARAMETER_NAME 0x9700B1   /* a parameter without a usable name */
#define E_LQ00B2_PROCEDURE_DESCRIPTION 0x9700B2   /* the statement word; the procedure's row
                                                     description cannot be read */

/* Sessions (facility 0x97). */
#define E_LQ000F_NO_FREE_ID        0x97000F   /* no positive session id is free */
#define E_LQ00BA_ID_IN_USE         0x9700BA   /* the session id; in use already */
#define E_LQ00BB_NO_SESSION_MEMORY 0x9700BB   /* the session id; no memory for its block */
#define E_LQ00BC_ID_ZERO           0x9700BC   /* session id 0 named a session */
#define E_LQ00C1_NO_STACK_MEMORY   0x9700C1   /* no memory for a session stack entry */
#define E_LQ00C2_SESSION_SWITCHED  0x9700C2   /* the pushed id, the current id */

/* Database events and server prompts (facility 0x97). */
#define E_LQ00C5_NO_EVENT_MEMORY   0x9700C5   /* no memory for an event or its text */
#define E_LQ00C6_BAD_EVENT         0x9700C6   /* a malformed GCA_EVENT */
#define E_LQ00C7_NO_EVENT_WAIT     0x9700C7   /* GET DBEVENT may not wait now */
#define E_LQ00EA_NO_PROMPT_MEMORY  0x9700EA   /* no memory for a prompt, its answer or the password */
#define E_LQ00EB_BAD_PROMPT        0x9700EB   /* a malformed GCA_PROMPT */

/* Connecting and start-up (facility 0x97). */
#define E_LQ0001_CONNECT_FAILED    0x970001   /* the connect failed or was refused */
#define E_LQ0003_NO_DATATYPE_BLOCK 0x970003   /* the front end gave no datatype session block */
#define E_LQ0005_BAD_FLAG          0x970005   /* the connect flag (never a password) */
#define E_LQ0006_NO_DATABASE       0x970006   /* an empty text: no database name was given */
#define E_LQ0008_BAD_WITH_ITEM     0x970008   /* a WITH item out of place, or too long to fit */
#define E_LQ0041_NAME_IN_USE       0x970041   /* the connection name */
#define E_LQ00E8_NO_DATATYPE_MEMORY 0x9700E8  /* the session id; no memory for its datatype block */
#define E_LQ0211_NO_STANDARD_STREAMS 0x970211 /* the routine name; the standard streams failed */

/* The communications area and the SQLSTATE (facility 0x97). */
#define E_LQ0045_UNKNOWN_ITEM      0x970045   /* the diagnostics item number, in hexadecimal */
#define E_LQ00A4_HOST_CONVERSION   0x9700A4   /* a value (the SQLSTATE, an item) does not convert
                                                 to or from its host variable */

/* INQUIRE_SQL and SET_SQL (facility 0x97). */
#define E_LQ0042_NO_CONNECTION_NAME 0x970042  /* no session has the connection name */
#define E_LQ00A0_INQUIRE_NAME      0x9700A0   /* an unknown item name of INQUIRE */
#define E_LQ00A1_SET_NAME          0x9700A1   /* an unknown item name of SET, or an item code
                                                 that a whole value cannot set */
#define E_LQ00A2_ITEM_TYPE         0x9700A2   /* the item name; its host type does not suit it,
                                                 or no memory to keep its value */
#define E_LQ00A3_ITEM_VALUE        0x9700A3   /* the item name and a value it does not take */
#define E_LQ00A5_TRACE_FILE_OPEN   0x9700A5   /* the new and the current name of a trace file
                                                 that is open */
#define E_LQ00BE_NO_SESSION_ID     0x9700BE   /* no session has the id */
#define E_LQ00E5_NOT_IN_HANDLER    0x9700E5   /* the statement; only inside a data handler */

/* Long values and data handlers (facility 0x97). */
#define E_LQ00E0_NO_HANDLER        0x9700E0   /* a data handler without a routine */
#define E_LQ00E1_NOT_LONG_COLUMN   0x9700E1   /* a data handler on a column of no long type */
#define E_LQ00E2_NOT_READING       0x9700E2   /* the statement; GET DATA or ENDDATA outside a
                                                 data handler that reads */
#define E_LQ00E3_NO_LENGTH         0x9700E3   /* GET DATA into a variable of no length */
#define E_LQ00E4_READ_NOT_ENDED    0x9700E4   /* the read handler returned before the end */
#define E_LQ00E6_NO_SEGMENT_LENGTH 0x9700E6   /* PUT DATA without a segment length */
#define E_LQ00E7_WRITE_NOT_ENDED   0x9700E7   /* the write handler returned before the end */
#define E_LQ00E9_BAD_SEGMENT_LENGTH 0x9700E9  /* the segment length; negative or longer than
                                                 the variable */

/* Cursors and their pre-fetch streams (facility 0x97). */
#define E_LQ0055_NO_CURSOR_ID      0x970055   /* the cursor name; OPEN got no cursor id */
#define E_LQ0056_NO_CURSOR_DESC    0x970056   /* the cursor name; OPEN got no row description */
#define E_LQ0057_NO_CURSOR_MEMORY  0x970057   /* the cursor name; no memory for its entry */
#define E_LQ0058_CURSOR_NOT_OPEN   0x970058   /* the cursor name and the statement word */
#define E_LQ0059_FETCH_NO_ROWS     0x970059   /* the statement word and the cursor name; neither
                                                 rows nor the end came */
#define E_LQ005B_TOO_MANY_TARGETS  0x97005B   /* the statement word and the cursor name */
#define E_LQ005C_BAD_READONLY      0x97005C   /* a FOR READONLY text that is not one */
#define E_LQ005D_LOAD_FAILED       0x97005D   /* the rows per load and the cursor name */

/* Dynamic SQL and the descriptor area (facility 0x97). */
#define E_LQ006B_NO_INDICATOR      0x97006B   /* the entry number; nullable without sqlind */
#define E_LQ006C_NO_DATA           0x97006C   /* the entry number; no sqldata */
#define E_LQ006D_NO_DESCRIPTION    0x97006D   /* no row description to describe */
#define E_LQ006E_NO_DESCRIPTOR     0x97006E   /* no descriptor area given */
#define E_LQ006F_NOT_SELECT        0x97006F   /* EXECUTE IMMEDIATE of a non-SELECT into rows */

/* PARAM lists (facility 0x97). */
#define E_LQ001F_BAD_PARAM_ITEM    0x97001F   /* the item's error text */
#define E_LQ0020_TOO_MANY_TARGETS  0x970020   /* the most targets */
#define E_LQ0021_NO_TARGET_MEMORY  0x970021   /* no memory for the targets */

/* Transactions and disconnecting (facility 0x97). */
#define E_LQ00BF_NO_SUCH_SESSION   0x9700BF   /* no session has the name or id DISCONNECT gave */
#define E_LQ00D5_HOOK_REFUSES      0x9700D5   /* the session hook refuses the statement */

/* Calls of other programs (facility 0x97). */
#define E_LQ0030_CALL_FAILED       0x970030   /* the program name; it could not run or failed */

/* The protocol client (facility 0x98). */
#define E_LC0001_SERVICE_FAILED    0x980001   /* the service name, the status text */
#define E_LC0010_CONNECT_READ      0x980010   /* the type name of the message the connect's read
                                                 ended on */
#define E_LC0012_INHERITED_TEXT    0x980012   /* what is wrong ("=", ",)", "STalloc", a
                                                 keyword, or a character a saved text cannot
                                                 carry) */
#define E_LC0014_NO_MEMORY         0x980014   /* the allocator's status */
#define E_LC0020_UNEXPECTED        0x980020   /* wanted type name, received type name, length */
#define E_LC0021_MESSAGE_SHORT     0x980021   /* type name, bytes wanted, bytes read */
#define E_LC0022_WRONG_TYPE        0x980022   /* received type name, wanted type name, bytes read */
#define E_LC0023_SPLIT_MESSAGE     0x980023   /* type name */
#define E_LC0024_NOT_EXPECTED      0x980024   /* type name */
#define E_LC0025_RECEIVE_LOST      0x980025   /* the status text */
#define E_LC0026_COUNT_TOO_LONG    0x980026   /* the count, the value's length, type name */
#define E_LC0028_STREAM_NO_MEMORY  0x980028   /* type name, size; no memory for a saved message */
#define E_LC0029_STREAM_TOO_MANY   0x980029   /* type name, rows per load, rows that came */
#define E_LC002A_STREAM_UNEXPECTED 0x98002A   /* the types expected, the type received */
#define E_LC002B_STREAM_SHORT      0x98002B   /* size wanted, bytes got, type name */
#define E_LC0030_SEND_FAILED       0x980030   /* the service name, type name, the status text */
#define E_LC0031_SEND_LOST         0x980031   /* the status text */
#define E_LC0035_RETRIES_NUMBER    0x980035   /* the ZR_CONNECT_RETRIES value */
#define E_LC0036_RETRIES_END       0x980036   /* the ZR_CONNECT_RETRIES value */
#define E_LC0037_NO_TIME_ZONE      0x980037   /* ZR_TIMEZONE_NAME is not set */

#endif
