/* The object database's server-application query, for the stand-in. */
#ifndef ODB_SYSCTL_H
#define ODB_SYSCTL_H

#ifdef __cplusplus
extern "C" {
#endif

/* 1 in the server process, else 0 (odbseed_SetServerApplication). */
int IsServerApplication(void);

#ifdef __cplusplus
}
#endif

#endif
