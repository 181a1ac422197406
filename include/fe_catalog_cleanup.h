/* Repairs of the front end's catalogs in a database (libformsrt), for the
 * dictionary installer, upgrade tools and the application catalog manager:
 * rows of the object, application-builder and application-generator
 * catalogs that belong to no object any more, lock rows of ended sessions,
 * objects and dependency rows of class 2010 still named with the old "fid"
 * prefix, and dependency rows without their application id. Every write is
 * made with the catalog-write privilege, which each routine holds while it
 * writes and gives back as it found it. Errors are not shown here: each
 * routine returns the run time's error number of the statement that failed
 * (see FEinqerr). Without the run time they return E_UI0043 (fe_catalog.h). */
#ifndef FE_CATALOG_CLEANUP_H
#define FE_CATALOG_CLEANUP_H

#include <stdint.h>

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

/* What ZRUIdgDeleteGarbage cleans, as bits of its mask (0: all). */
#define UI_CLEAN_OBJECTS      0x1   /* zr_encodings, zr_longremarks */
#define UI_CLEAN_APPLICATIONS 0x2   /* zr_kzpobjects, zr_kzpclasses, and zr_kzpdependencies
                                       with its names and application ids */
#define UI_CLEAN_GENERATED    0x8   /* zr_framevars, zr_menuargs, zr_vqjoins, zr_vqtabcols,
                                       zr_vqtables */
#define UI_CLEAN_ALL          0xffff

/* The class whose objects may still carry names beginning "fid". */
#define UI_FID_CLASS 2010

/* Deletes the rows of the catalogs of `mask` (those the database has) that
 * belong to no object (of zr_objects, or for dependency rows of
 * zr_kzpobjects; an encoding of an entity of zr_entities is kept), fills
 * the dependency rows' application ids and renames the "fid" names. With
 * `verbose` it shows what it does. *rows (when not null) gets the rows
 * deleted and the application ids filled. It goes on after an error: 0, or
 * the first error number met. */
int32_t ZRUIdgDeleteGarbage(int32_t mask, int32_t verbose, int32_t *rows);

/* Deletes the lock rows of zr_locks whose session_id is not 0 (nothing
 * when the database has no zr_locks): 0 or the error number. */
int32_t ZRUInslNoSessionLocks(void);

/* Renames every object of class UI_FID_CLASS named "fid..." in zr_objects
 * and every such name in zr_kzpdependencies to the name without its "fid":
 * 0, or the error number of the statement that failed (1 when the run time
 * gives none); no cursor is left open. */
int32_t ZRUIffuFidFixUp(void);

/* Gives the dependency rows without an application id the id of their
 * object's application in zr_kzpobjects: with `applid` above 0 the rows of
 * that application only (one statement), else every such row one by one
 * inside a transaction (begun here unless one is open). With
 * `write_enabled` the caller holds the catalog-write privilege already and
 * it is neither taken nor given back. *rows gets the rows changed (0 after
 * an error). 0 or the error number. */
int32_t ZRUIadaAddDepAppl(int32_t applid, int32_t verbose, int32_t write_enabled, int32_t *rows);

/* Brackets catalog reads made without locks; the table is not used and
 * nothing is done. */
void ZRUIcnb_CatNolockBegin(const char *table);
void ZRUIcne_CatNolockEnd(const char *table);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
