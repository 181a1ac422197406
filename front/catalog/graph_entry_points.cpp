// The graph facility's entry points: there for tools linked against
// them, each doing nothing.
#include "fe_graph.h"

extern "C" {

#define FE_GRAPH_DEFINE(name) \
    void name(void) {}
FE_GRAPH_ENTRY_POINTS(FE_GRAPH_DEFINE)
#undef FE_GRAPH_DEFINE

}  // extern "C"
