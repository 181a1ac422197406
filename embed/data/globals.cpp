// The embedded run time's exported state: the pointers to the current, the
// default and the global block, the record shared with the forms system and
// the COPY in progress. Every library that loads the run time sees these
// same globals; all are set at load by the linker, no code runs.
#include "embed_session.h"

namespace {

// The default block and the global block: all zero until the run time
// fills them.
constinit ZR_LBQ_SESSION default_block{};
constinit ZR_LBQ_GLOBAL global_block{};

}  // namespace

extern "C" {

constinit ZR_LBQ_SESSION *ZRlbqcb = &default_block;
constinit ZR_LBQ_SESSION *ZRsvlbqcb = &default_block;
constinit ZR_LBQ_GLOBAL *ZRglbcb = &global_block;
constinit ZR_LBQ_GDATA sZRLIBQgdata{};
constinit ZR_LBQ_GDATA *ZRLIBQgdata = &sZRLIBQgdata;
constinit struct ZR_CP_STRUCT *ZR_copy_struct = nullptr;

}  // extern "C"
