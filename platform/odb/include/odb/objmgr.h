/* The object manager of the object database stand-in: the calling thread's
 * control block and the numbered memory areas. Every call of the object
 * database's libraries takes the control block from omt_getodbcb() first.
 * Calls return 0 or a message number of facility 0x12. */
#ifndef ODB_OBJMGR_H
#define ODB_OBJMGR_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ODB_SECTSD_SIZE 64   /* bytes of the security thread data */

/* The per-thread control block. */
typedef struct ODB_CB {
    int32_t cb_server;        /* 1 in the server process, else 0 */
    int32_t cb_flags2;        /* the second flag word; a server-condition unload sets it to 0 */
    int32_t cb_errfunc;       /* the error-function flag (odb_GetErrFuncFlag) */
    /* The security catalog's thread data: 16 bytes of its own, then a
     * family's information name (36 bytes) at byte 16. */
    unsigned char __odb_secTSD[ODB_SECTSD_SIZE];
} ODB_CB;

/* The calling thread's control block; never null. A new thread's block is
 * cleared. */
ODB_CB *omt_getodbcb(void);

/* Area statuses. */
#define ODB_AREA_NOT_OPEN   0x121009   /* no such open area, or out of memory */
#define ODB_AREA_BAD_BLOCK  0x12100A   /* the block was not given by that area */

/* Numbered memory areas. Areas 0 and 1 are open from the start of the
 * process and are never closed. odb_OpenArea opens `area` (a number 0..255)
 * with a size hint in bytes; opening an open area is accepted. odb_GetArea
 * gives *p a cleared block of `bytes` under a label for messages;
 * odb_FreeArea releases one block; odb_CloseArea releases every block of the
 * area and closes it. */
int32_t odb_OpenArea(ODB_CB *cb, int32_t area, size_t bytes);
int32_t odb_GetArea(ODB_CB *cb, int32_t area, size_t bytes, const char *label, void **p);
int32_t odb_FreeArea(ODB_CB *cb, int32_t area, void *p);
int32_t odb_CloseArea(ODB_CB *cb, int32_t area);

/* Queries for tests and diagnostics: whether an area is open, and how many
 * blocks it holds (0 for a closed area). The label of a live block is
 * copied into `label` (size bytes) by odb_AreaBlockLabel; 0 or
 * ODB_AREA_BAD_BLOCK. */
int32_t odb_AreaIsOpen(int32_t area);
int32_t odb_AreaLiveBlocks(int32_t area);
int32_t odb_AreaBlockLabel(int32_t area, const void *p, char *label, size_t size);

#ifdef __cplusplus
}
#endif

#endif
