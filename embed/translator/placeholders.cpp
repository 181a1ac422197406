// Link placeholders: routines of the translator's later parts that the
// driver, the grammar hook and the debug commands already call. Each acts
// as the translator needs while its part is missing, and each group names
// the work that replaces it.
#include <portlayer/pc.h>

#include "diagnostics.h"
#include "esq_state.h"
#include "later_parts.h"

namespace {

// The debug dumps of the later parts' state: internal error
// E_EQ0003_INTERNAL naming the routine.
[[noreturn]] void not_built(const char *routine)
{
    er_write(E_EQ0003_INTERNAL, EQ_FATAL, 1, const_cast<char *>(routine));
    PCexit(1);   // a fatal report has ended the run already
}

}  // namespace

// Forms statements (replaced by "Forms statement objects and constants"
// and "Forms WITH clauses").
void act_dump() { not_built("act_dump()"); }
void frs_dump() { not_built("frs_dump()"); }
void with_dump() { not_built("EQFWdump()"); }
