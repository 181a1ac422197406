/* Test seams of the security catalog library, for its tests only: the
 * current user and the DBA answer (security mode 0 has the null identifier
 * and 0), the wait after a refused password, the cost of new password
 * digests, and the access-control product's two check functions. */
#ifndef ODB_SECURITY_SEAMS_H
#define ODB_SECURITY_SEAMS_H

#include <odb_security.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The current user (null: the null identifier) and the DBA answer. */
void odb_ScTestSetUser(const ODB_OID *user, int32_t dba);
/* The wait after a refused password (null: PCsleep). */
void odb_ScTestSetSleep(void (*sleep)(uint32_t milliseconds));
/* The cost of new digests (0: libcrypt's default). */
void odb_ScTestSetDigestCost(unsigned long cost);
/* The access-control product's functions (null: not there). */
void odb_ScTestSetSecurityFunctions(WZ_LOGINCHECK login, WZ_SSFCHECK ssf);
/* Every seam back to its default. */
void odb_ScTestReset(void);

#ifdef __cplusplus
}
#endif

#endif
