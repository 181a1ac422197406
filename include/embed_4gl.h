/* The 4GL interface's routine table: a 4GL run time, once loaded, registers
 * one table with ZRG4xfers_proto, and each ZRG4 entry point of "eqdefc.h"
 * passes its arguments unchanged to its slot and returns that routine's
 * result. Before a table is registered every entry point returns -1 and
 * calls nothing. Each slot has its entry point's prototype. */
#ifndef EMBED_4GL_H
#define EMBED_4GL_H

#include "eqdefc.h"

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

struct SQLDA;

typedef struct ZRG4_XFERS {
    int (*acArrayClear)(int object);
    int (*bpByrefParam)(short *indicator, int by_address, int host_type, int length, void *address,
                        const char *name);
    int (*ccCallComp)(void);
    int (*chkobj)(int object, int kind, int row, int access);
    int (*drDelRow)(int object, int row);
    int (*fdFillDscr)(int object, int language, struct SQLDA *sqlda);
    int (*gaGetAttr)(short *indicator, int by_address, int host_type, int length, void *address,
                     const char *name);
    int (*ggGetGlobal)(short *indicator, int by_address, int host_type, int length, void *address,
                       const char *name, int kind);
    int (*grGetRow)(short *indicator, int by_address, int host_type, int length, void *address,
                    int object, int row);
    int (*i4Inq4GL)(short *indicator, int by_address, int host_type, int length, void *address,
                    int object, int code);
    int (*icInitCall)(const char *name, int kind);
    int (*irInsRow)(int object, int row, int row_object, int row_state, int flags);
    int (*rrRemRow)(int object, int row);
    int (*rvRetVal)(short *indicator, int by_address, int host_type, int length, void *address);
    int (*s4Set4GL)(int object, int code, short *indicator, int by_address, int host_type,
                    int length, const void *address);
    int (*saSetAttr)(const char *name, short *indicator, int by_address, int host_type, int length,
                     const void *address);
    int (*seSendEvent)(int object);
    int (*sgSetGlobal)(const char *name, short *indicator, int by_address, int host_type,
                       int length, const void *address);
    int (*srSetRow)(int object, int row, int row_object);
    int (*udUseDscr)(int language, int direction, struct SQLDA *sqlda);
    int (*vpValParam)(const char *name, short *indicator, int by_address, int host_type, int length,
                      const void *address);
} ZRG4_XFERS;

/* Registers the 4GL run time's table (a later call replaces it; null
 * unregisters) and returns it. The table must stay valid while it is
 * registered. */
const ZRG4_XFERS *ZRG4xfers_proto(const ZRG4_XFERS *table);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
