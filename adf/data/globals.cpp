// The datatype facility's process-wide globals.
#include "adf.h"

// The current server block: null until start-up.
ADF_GLOBS *Adf_globs = nullptr;
