// The embedded run time's routines that libformsrt calls. The run time's
// library links this one, so here each is a weak reference, resolved when
// the libraries load: all null in a program that does not load the run
// time. Every unit of libformsrt that calls one includes this header, so
// that no reference to the run time is a strong one, and asks
// fe::run_time_loaded() before it sends anything.
#ifndef FRONT_BASE_RUN_TIME_CALLS_H
#define FRONT_BASE_RUN_TIME_CALLS_H

#include "embed_connect.h"
#include "embed_host_values.h"
#include "embed_session.h"
#include "embed_statements.h"
#include "eqdefc.h"
#include "eqsqlda.h"

// The routines, by what they serve.
#define FE_RUN_TIME_ROUTINES(X)                                                       \
    /* sessions, the data slot and the record shared with the forms system */     \
    X(ZRLQsidSessID) X(ZRLQpsdPutSessionData) X(ZRLQgsdGetSessionData) X(ZRLQgdata)   \
    X(ZRlang) X(ZRmain) X(ZRLQshSetHandler)                                          \
    /* connecting, ending and handing over */                                      \
    X(ZRsqConnect) X(ZRsqParms) X(ZRsqUser) X(ZRsqMods) X(ZRsqDisconnect) X(ZRx_flag) \
    X(ZRresync) X(ZRexit) X(ZRlq_Protect)                                                    \
    /* the statement cycle, retrieve loops and transactions */                    \
    X(ZRsqInit) X(ZRwritio) X(ZRputdomio) X(ZRsyncup) X(ZRretinit) X(ZRnextget)      \
    X(ZRgetdomio) X(ZRflush) X(ZRsqFlush) X(ZRxact) X(ZRbreak)                     \
    /* repeat queries */                                                           \
    X(ZRsexec) X(ZRnexec) X(ZRexExec) X(ZRexDefine)                                 \
    /* errors, run-time items and database events */                               \
    X(ZRerrtest) X(ZRtest_err) X(ZRseterr) X(ZRfakeerr) X(ZRLQfrserror)               \
    X(ZRLQisInqSqlio) X(ZRLQssSetSqlio) X(ZRLQesEvStat)                             \
    /* dynamic SQL and cursors */                                                  \
    X(ZRsqExImmed) X(ZRsqPrepare) X(ZRsqDescribe) X(ZRsqExStmt) X(ZRsqDaIn)         \
    X(ZRsqdSetSqlvar)                                                               \
    X(ZRcsOpen) X(ZRcsQuery) X(ZRcsRetrieve) X(ZRcsDaGet) X(ZRcsGetio) X(ZRcsERetrieve) \
    X(ZRcsERplace) X(ZRcsClose)                                                     \
    /* host-value conversions and PARAM items */                                  \
    X(adh_evcvtdb) X(adh_dbcvtev) X(adh_dbtoev) X(ZRParProc)

// "#pragma weak NAME" for each.
#define FE_WEAK_PRAGMA(text) _Pragma(#text)
#define FE_WEAK_REFERENCE(name) FE_WEAK_PRAGMA(weak name)
FE_RUN_TIME_ROUTINES(FE_WEAK_REFERENCE)

namespace fe {

// Whether the program loads the run time: every reference above resolved.
inline bool run_time_loaded()
{
#define FE_RUN_TIME_ADDRESS(name) reinterpret_cast<const void *>(name),
    const void *const routines[] = {FE_RUN_TIME_ROUTINES(FE_RUN_TIME_ADDRESS)};
#undef FE_RUN_TIME_ADDRESS
    for (const void *routine : routines)
        if (routine == nullptr)
            return false;
    return true;
}

}  // namespace fe

#endif
