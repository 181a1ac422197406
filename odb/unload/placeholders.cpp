/* Link placeholders of the unload's writers until the text engine, the
 * class sections, the library file and the media file are built: the
 * driver steps the class list and writes nothing, the other files are not
 * written. */
#include "unload.h"

extern "C" int32_t uld_Control(int32_t (*class_routine)(void), int32_t (*clear_routine)(void))
{
    for (;;) {
        const int32_t status = class_routine();
        if (status == ULD_END_OF_LIST) return 0;
        if (status != 0) return status;
        if (int32_t cleared = clear_routine()) return cleared;
    }
}

extern "C" int32_t uld_SetClsInfo(void)
{
    char *family = nullptr;
    char *cls = nullptr;
    const void *clsobj = nullptr;
    return uld_GetUnloadClass(&family, &cls, &clsobj);
}

extern "C" int32_t uld_ClearClsInfo(void)
{
    return 0;
}

extern "C" int32_t uld_WriteLibFile(const char *)
{
    return 0;
}

extern "C" int32_t uld_UnloadMedia(void *, const char *, const char *)
{
    return 0;
}
