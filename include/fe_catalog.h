/* The tool session's answers that the front end's base utilities ask for
 * (libformsrt): the server's case rules for names, the common SQL level,
 * the query language, and the printer of datatype errors. Until the tool
 * session exists these answer as the product's own server does; tests set
 * other answers with ZRUIsetSessionForTest. */
#ifndef FE_CATALOG_H
#define FE_CATALOG_H

#include <stdint.h>

#include "adf.h"

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

/* Case rules of names. */
#define UI_LOWER_CASE     1000
#define UI_UPPER_CASE     2000
#define UI_MIXED_CASE     3000
#define UI_NO_DELIMITED   4000   /* delimited names are not supported */

/* Query languages of the session. */
#define UI_DML_DRAL       1
#define UI_DML_SQL        2
#define UI_DML_COMMON_SQL 3   /* a server other than the product's own */

#define UI_SQL_LEVEL_SIZE 6   /* five digits and the NUL */

/* The case rule for regular names: UI_LOWER_CASE .. UI_MIXED_CASE. */
int32_t ZRUIcase(void);

/* The case rule for delimited names, or UI_NO_DELIMITED. */
int32_t ZRUIdlmcase(void);

/* The session's common SQL level as five digits ("00605"). */
const char *ZRUIcsl_CommonSQLLevel(void);

/* The session's query language: UI_DML_DRAL .. UI_DML_COMMON_SQL. */
int32_t ZRUIdml(void);

/* Sets what the four routines above answer; a null level leaves it as it
 * is, a longer one is cut to five characters. For tests. */
void ZRUIsetSessionForTest(int32_t name_case, int32_t delimited_case, const char *level,
                           int32_t dml);

/* Prints the block's last datatype error (afe_errtostr into 1,001 bytes) on
 * standard output through ZRUGeppErrorPrettyPrint with flag 0; returns the
 * status of afe_errtostr. */
int32_t FEafeerr(ADF_CB *cb);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
