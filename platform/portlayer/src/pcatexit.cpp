// Process control: the routines a process runs at its end. They ride on the
// C library's exit list, so they run newest first both after PCexit and
// after the return from main, before the streams are closed.
#include <cstdlib>

#include <portlayer/pc.h>

extern "C" int32_t PCatexit(void (*routine)(void))
{
    if (routine == nullptr || std::atexit(routine) != 0)
        return PC_NO_ROOM;
    return OK;
}
