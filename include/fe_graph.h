/* The entry points of the graph facility that tools of the graph tool
 * link against (libformsrt). In this system each takes no notice of its
 * arguments, does nothing and returns nothing; nothing calls them. */
#ifndef FE_GRAPH_H
#define FE_GRAPH_H

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

#define FE_GRAPH_ENTRY_POINTS(X)                                                                   \
    X(GRchxGraph) X(GRinitDb) X(GRdecode) X(GRdestroy) X(GRflush) X(GRfetch) X(GRencode)          \
    X(GRnameOk) X(GRinit) X(GRchxComp) X(GRCencode) X(GRcinit) X(GRchxPie) X(GRpinit)            \
    X(GRchxLegend) X(GRleginit) X(GRchxText) X(GRtinit) X(GRchxDepdat) X(GRdepinit) X(GRchx1Axd)  \
    X(GRchxOpt) X(GRoptInit) X(GRchxBar) X(GRbinit) X(GRchxLine) X(GRlinit) X(GRchxScat)          \
    X(GRsinit) X(GRchxAxdat) X(GRaxinit)

#define FE_GRAPH_DECLARE(name) void name(void);
FE_GRAPH_ENTRY_POINTS(FE_GRAPH_DECLARE)
#undef FE_GRAPH_DECLARE

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
