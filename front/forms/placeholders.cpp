// Routines of the form layer that are not built yet; each notes its call
// (see placeholder_log.h) and answers as a form that is not on the screen
// would have it answered.
#include <cstring>
#include <string>

#include "fe_forms.h"
#include "forms/placeholder_log.h"

extern "C" {

// Until the older layout is read: no older frame is converted.
FRAME *FDcvto60(FRAME *older)
{
    // An older frame begins with its name.
    const auto *name = reinterpret_cast<const char *>(older);
    note_placeholder_call("FDcvto60", older == nullptr ? std::string("null")
                                                       : std::string(name, strnlen(name, FD_NAME_MAX)));
    return nullptr;
}

}  // extern "C"
