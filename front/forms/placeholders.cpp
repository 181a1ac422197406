// Routines of the form layer that are not built yet; each notes its call
// (see placeholder_log.h) and answers as a form that is not on the screen
// would have it answered.
#include "fe_forms.h"
#include "forms/placeholder_log.h"

extern "C" {

// Until the terminal layer prints forms: the setting is only noted.
void FDfrprint(int32_t on) { note_placeholder_call("FDfrprint", on); }

}  // extern "C"
