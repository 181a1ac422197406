/* The SQL bridge driver, libsqlbridge: the entries that qlink, the object
 * database's SQL layer, calls on its context records, mapped onto the
 * relational client API library that the driver loads by name when it is
 * itself loaded. Every entry returns 0, BRIDGE_NO_DATA (a fetch past the
 * last row), one of the codes below, the native code of the last error the
 * library reported, or a status of the library. BRIDGEDRV_TRACEFILE chooses
 * the trace: unset none, "stdout" or "stderr" that stream, otherwise the
 * file VALUE.PID. */
#ifndef SQLBRIDGE_H
#define SQLBRIDGE_H

#include <stdint.h>

#include <qlink/qlink.h>

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

#define BRIDGE_NO_DATA        3
#define BRIDGE_CALL_FAILED    10000   /* a call failed without error details, or no library */
#define BRIDGE_NO_ENVIRONMENT 10002
#define BRIDGE_NO_CONNECTION  10003
#define BRIDGE_NO_STATEMENT   10004
#define BRIDGE_NO_ROW_BUFFER  10005
#define BRIDGE_CLASS_ERROR    10008   /* error classes of the connection record */
#define BRIDGE_CLASS_WARNING  10009
#define BRIDGE_CLASS_MESSAGE  10010
#define BRIDGE_CLASS_OTHER    10011
#define BRIDGE_NOT_CONNECTED  10013

#define BRIDGE_TRACE_VARIABLE "BRIDGEDRV_TRACEFILE"

struct ZRAPI_GENPARM;

/* Open the trace and load the client library; close and release them. Both
 * run when the driver is loaded and unloaded, and do nothing when repeated. */
int32_t contextZRLibInit(void);
int32_t contextZRLibTerm(void);

/* On an environment context: start and end the client library. */
int32_t contextZRInit(void *context);
int32_t contextZRTerm(void *context);

/* On a connection context. Connect keeps the connection and transaction
 * handles in the record; the others clear their handle when they succeed
 * and return 0 at once when there is none. */
int32_t contextZRConnect(void *context);
int32_t contextZRDisconnect(void *context);
int32_t contextZRCommit(void *context);
int32_t contextZRRollback(void *context);

/* On a statement context (and a row-buffer context for the fetch). */
int32_t stmtZRQuery(void *context, int32_t query_type);
int32_t stmtZRQueryInfo(void *context);
int32_t stmtZRGetDescriptors(void *context);
int32_t stmtZRGetColumns(void *context);
int32_t stmtZRClose(void *context);
int32_t stmtZRCancel(void *context);
/* `buffer` holds at least QL_CONVERT_BUFFER_SIZE bytes; it gets the value as
 * text of at most 32 bytes, its trailing blanks but the first character
 * removed. */
int32_t stmtZRConvertDataToString(void *context, QL_VALUE *value, QL_DESCRIPTOR *descriptor,
                                  char *buffer);
/* Fills the value, which has storage of the descriptor's length, from text. */
int32_t stmtZRConvertDataFromString(void *context, QL_VALUE *value, QL_DESCRIPTOR *descriptor,
                                    const char *text);

/* Waits for the call of `block` to finish and collects its errors into the
 * context's connection record; 0 when it succeeded. */
int32_t checkErrorInfo(void *context, struct ZRAPI_GENPARM *block);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
