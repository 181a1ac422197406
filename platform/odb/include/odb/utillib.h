/* The object database's utility library of the stand-in: recording and
 * printing messages, the error-recovery point, wildcard matching, the
 * security user and access-control directory, and value conversion. */
#ifndef ODB_UTILLIB_H
#define ODB_UTILLIB_H

#include <odb/objmgr.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Value kinds of message parameters; every value is a NUL-terminated text. */
#define ODB_KIND_END    0
#define ODB_KIND_CLASS  2
#define ODB_KIND_NAME   8
#define ODB_KIND_PATH   13
#define ODB_KIND_TEXT   20
#define ODB_KIND_FAMILY 21
#define ODB_KIND_DETAIL 49

#define ODB_UTY_NOT_KNOWN 0x121356   /* the security user or directory is not known */
#define ODB_CNV_FAILED    0x121357   /* odb_Cnv2op: types not convertible or the text does not fit */

/* Records `message` with the routine that met it and (kind, value) pairs,
 * ended by kind ODB_KIND_END. Returns `message`. */
int32_t odb_StatusLog(ODB_CB *cb, int32_t message, const char *routine, ...);

/* Prints `message` on standard error: its text from the message files of
 * the session language, the pair values filling its markers %0c, %1c, ...
 * in order, then, when `status` is nonzero, the text of the status with the
 * same values. Texts
 * that cannot be looked up print as their number. Records the message.
 * Returns `message`. */
int32_t odb_UtyError(int32_t message, int32_t status, ...);

/* Records an internal error of `routine` at `line`; the list ends with 0. */
int32_t odb_InternalError(int32_t status, const char *routine, int32_t line, ...);

/* A security error: the six texts and the type. */
typedef struct ODB_SECERROR {
    char    se_family[36];
    char    se_class[36];
    char    se_property[36];
    char    se_restype[36];
    char    se_accesstype[36];
    char    se_roleuser[36];
    int32_t se_type;
} ODB_SECERROR;
int32_t odb_SetSecurityError(ODB_CB *cb, const ODB_SECERROR *error);

/* Utility start and end: odb_UtyInit_r starts error handling for the
 * thread, odb_TermError ends it. odb_UtyGetTSD gives the thread's utility
 * data. */
typedef struct ODB_UTYTSD {
    int32_t ut_started;    /* 1 between odb_UtyInit_r and odb_TermError */
    int32_t ut_language;   /* the session language's code */
} ODB_UTYTSD;
int32_t odb_UtyInit_r(ODB_CB *cb);
int32_t odb_TermError(ODB_CB *cb);
ODB_UTYTSD *odb_UtyGetTSD(void);

/* The error-recovery point: runs body(context) with the thread's recovery
 * point armed. An error raised inside the object database while it runs
 * (odb_Raise) unwinds to it, running every frame's destructors on the
 * way. Returns 0 when the body returned (its result in *result), else the
 * raised status. Points nest. */
int32_t odb_UtyRecover(ODB_CB *cb, int32_t (*body)(void *context), void *context, int32_t *result);

/* Raises `status` to the newest recovery point. Without an armed point it
 * returns `status`. */
int32_t odb_Raise(ODB_CB *cb, int32_t status);

/* 1 when `text` matches `pattern`, where "*" matches any run of bytes and
 * "?" one byte; else 0. */
int32_t odb_StringMatchByChar(const char *text, const char *pattern);

/* The security user's name (32 bytes and a zero) and the access-control
 * directory (80 bytes and a zero); ODB_UTY_NOT_KNOWN when not set. */
int32_t odb_GetSecurityUser(ODB_CB *cb, char user[33]);
int32_t odb_GetVaultorDir(ODB_CB *cb, char dir[81]);

/* The thread's error-function flag. */
int32_t odb_GetErrFuncFlag(ODB_CB *cb);

/* A decimal as the unload keeps it: type word bytes (1: stored byte count,
 * 2: precision, 3: scale) and the packed bytes. */
#define ODB_TYPE_DECIMAL 195
#define ODB_TYPE_STRING  196
typedef struct ODB_DECIMAL {
    uint8_t        dc_type[4];
    const uint8_t *dc_packed;
} ODB_DECIMAL;

/* Converts a value of type `from_type` into `to_type` in `to` (size bytes);
 * only decimal (an ODB_DECIMAL) to string is known. 0 or ODB_CNV_FAILED. */
int32_t odb_Cnv2op(ODB_CB *cb, int32_t from_type, const void *from, int32_t to_type, void *to,
                   size_t size);

#ifdef __cplusplus
}
#endif

#endif
