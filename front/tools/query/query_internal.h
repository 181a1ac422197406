// What the units of the query generator share: the run-time routines they
// call (weak references, as every unit of libformsrt reaches the run time),
// the module's statics and the helpers of text building.
#ifndef FRONT_TOOLS_QUERY_QUERY_INTERNAL_H
#define FRONT_TOOLS_QUERY_QUERY_INTERNAL_H

#include <cstdint>

#include "base/run_time_calls.h"
#include "embed_host_values.h"
#include "eqsqlda.h"
#include "fe_query.h"

// Routines of the run time that only the generator calls.
#define QG_RUN_TIME_ROUTINES(X)                                                          \
    X(ZRqry_start) X(ZRsq_RdDesc) X(ZRcsRdO) X(ZReqstio) X(ZRparret) X(ZRtupget)         \
    X(ZRconvert) X(ZRno_err) X(ZRLQdtDbvTrim) X(ZRLQint)
QG_RUN_TIME_ROUTINES(FE_WEAK_REFERENCE)

namespace qg {


// Whether every routine the generator calls is loaded.
bool run_time_ready();

// The first error met while query text is built (0: none).
extern int32_t build_error;
// The stream routines of spilled queries.
extern QG_STREAMS streams;

// What one build of a statement writes with: the parameter counter (null:
// none, values become markers; -1: values unnumbered; 0 or more: numbered
// " $n="), and the recording chain of a detail (null: none).
struct Build {
    int *counter = nullptr;
    QG_QUALREC **chain = nullptr;   // the chain's head
    QG_QUALREC **next = nullptr;    // where the next record hangs / is replayed from
    bool replay = false;
    uint16_t tag = 0;
    QDESC *q = nullptr;             // for (vector, element) references
};

// Writes one list, its clause word first (null: none) when it has
// elements; stops at the first build error.
void write_list(Build &build, QDESC_ELEM *list, const char *word);
// The query text piece.
void write_text(const char *text);
// Drops the recording of a finished master's detail (flags of the master
// decide whether one was made).
void end_recording(QDESC *master);

}  // namespace qg

#endif
