// The shell command of the display loops: the forms system steps aside,
// the user's interactive shell runs on the terminal, and the forms come
// back and are repainted whatever the shell did.
#include <cstdio>

#include <portlayer/pc.h>

#include "fe_formsterm.h"
#include "fe_screen.h"
#include "fe_terminal.h"
#include "fe_workstation.h"

extern "C" {

void FTshell(void)
{
    ZRTDfalsestop();
    ZRQWsqwSuspendQW();
    TDrstcur(0, ZRCOLS - 1, ZRLINES - 1, 0);
    TDrestore(1, 0);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    CL_ERR_DESC error{};
    PCcmdline(nullptr, &error);
    TDrestore(2, 1);
    ZRQWrqwResumeQW();
    ZRcurscr->clear = 1;
    TDrefresh(ZRcurscr);
}

}  // extern "C"
