// Field state and text shared by the display loops: the bell.
#include <portlayer/te.h>

#include "fe_fieldedit.h"
#include "fe_workstation.h"

extern "C" {

void FTbell(void)
{
    if (ZRQWiqIsQws() != 0)
        ZRQWsbSoundBell();
    TEput('\a');
    TEflush();
}

}  // extern "C"
