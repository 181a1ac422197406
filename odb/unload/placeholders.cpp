/* Link placeholders of the writers not built yet: methods and triggers
 * (their put routines fill nothing; their repeat counts stay 0), the
 * method-library file and the media file (not written). */
#include "unload.h"

extern "C" int32_t uld_PutMethod(ULD_HEAD *, int32_t) { return 0; }
extern "C" int32_t uld_PutMtdArg(ULD_HEAD *, int32_t) { return 0; }
extern "C" int32_t uld_PutMethodSource(ULD_HEAD *, int32_t) { return 0; }
extern "C" int32_t uld_PutTrigger(ULD_HEAD *, int32_t) { return 0; }
extern "C" int32_t uld_PutTriggerSource(ULD_HEAD *, int32_t) { return 0; }

extern "C" int32_t uld_WriteLibFile(const char *)
{
    return 0;
}

extern "C" int32_t uld_UnloadMedia(ODB_CB *, const char *, const char *)
{
    return 0;
}
