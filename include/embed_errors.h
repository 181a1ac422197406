/* Error numbers of the embedded run time: the generic errors that classify
 * every error it reports, and the message numbers of the run time (facility
 * 0x97) and of its protocol client (facility 0x98) raised so far. The texts
 * are in the message files; arguments are texts (%0c, %1c, ...). */
#ifndef EMBED_ERRORS_H
#define EMBED_ERRORS_H

/* Generic errors, reported with each local message number. */
#define ZR_GE_BAD_STATEMENT 31000   /* bad statement or argument */
#define ZR_GE_STATE         33000   /* run-time state */
#define ZR_GE_NO_MEMORY     36100   /* no memory */
#define ZR_GE_PROTOCOL      37000   /* protocol or link */
#define ZR_GE_CONNECTION    38100   /* connection */
#define ZR_GE_SERVER        39100   /* a server error whose SQLSTATE maps to no generic error */

/* Sessions (facility 0x97). */
#define E_LQ000F_NO_FREE_ID        0x97000F   /* no positive session id is free */
#define E_LQ00BA_ID_IN_USE         0x9700BA   /* the session id; in use already */
#define E_LQ00BB_NO_SESSION_MEMORY 0x9700BB   /* the session id; no memory for its block */
#define E_LQ00BC_ID_ZERO           0x9700BC   /* session id 0 named a session */
#define E_LQ00C1_NO_STACK_MEMORY   0x9700C1   /* no memory for a session stack entry */
#define E_LQ00C2_SESSION_SWITCHED  0x9700C2   /* the pushed id, the current id */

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
#define E_LC0030_SEND_FAILED       0x980030   /* the service name, type name, the status text */
#define E_LC0031_SEND_LOST         0x980031   /* the status text */
#define E_LC0035_RETRIES_NUMBER    0x980035   /* the ZR_CONNECT_RETRIES value */
#define E_LC0036_RETRIES_END       0x980036   /* the ZR_CONNECT_RETRIES value */
#define E_LC0037_NO_TIME_ZONE      0x980037   /* ZR_TIMEZONE_NAME is not set */

#endif
