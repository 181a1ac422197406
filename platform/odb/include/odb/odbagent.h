/* The object database's session agent, for the stand-in. */
#ifndef ODB_ODBAGENT_H
#define ODB_ODBAGENT_H

#ifdef __cplusplus
extern "C" {
#endif

/* Starts the session agent: 0, or nonzero on failure
 * (odbseed_FailSessionAgent). */
int Odb_Session_Init(void);

#ifdef __cplusplus
}
#endif

#endif
