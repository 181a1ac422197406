// Link placeholders of the method routines that the static method records
// name and the kernel's next part builds: each reports E_OO0052 with its
// name and answers 0. They are Collection's "print"; Method's and
// Reference's "init" and "initDb" (Minit, MinitDb, REinit, REinitDb); the
// Encoding methods ENinit, ENfetch, ENflush, ENdecode, ENdestroy,
// ENreadfile and ENwritefile and Object's "encode" (OBencode); Object's
// OBcopy, OBcopyId, OBdestroy, OBprint, OBrename, OBsetRefNull and OBtime;
// and the name confirmation zrobAuthorized and zrobCheckName.
#include "catalog/objects/objects.h"

#define OO_PLACEHOLDER(name)                                                                       \
    OO_METHOD_ROUTINE(name)                                                                        \
    {                                                                                             \
        fe::objects::err(E_OO0052_NOT_BUILT, #name);                                              \
        return 0;                                                                                 \
    }

extern "C" {

OO_PLACEHOLDER(zroCOprint)
OO_PLACEHOLDER(Minit)
OO_PLACEHOLDER(MinitDb)
OO_PLACEHOLDER(REinit)
OO_PLACEHOLDER(REinitDb)
OO_PLACEHOLDER(ENinit)
OO_PLACEHOLDER(ENfetch)
OO_PLACEHOLDER(ENflush)
OO_PLACEHOLDER(ENdecode)
OO_PLACEHOLDER(ENdestroy)
OO_PLACEHOLDER(ENreadfile)
OO_PLACEHOLDER(ENwritefile)
OO_PLACEHOLDER(OBencode)
OO_PLACEHOLDER(OBcopy)
OO_PLACEHOLDER(OBcopyId)
OO_PLACEHOLDER(OBdestroy)
OO_PLACEHOLDER(OBprint)
OO_PLACEHOLDER(OBrename)
OO_PLACEHOLDER(OBsetRefNull)
OO_PLACEHOLDER(OBtime)
OO_PLACEHOLDER(zrobAuthorized)
OO_PLACEHOLDER(zrobCheckName)

}  // extern "C"
