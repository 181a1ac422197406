// Stopping the forms terminal layer: the last message on the message line,
// the workstation connection ended and the terminal closed; and the panic
// stop that also ends the process.
#include <cstdio>

#include <portlayer/pc.h>

#include "fe_keys.h"
#include "fe_screen.h"
#include "fe_terminal.h"
#include "fe_workstation.h"

namespace {

constexpr int32_t kPanicStatus = -1;

}  // namespace

extern "C" {

void FTclose(const char *message)
{
    if (message != nullptr)
        TDwinmsg(message);
    ZRQWcClose(message);
    TDendwin();
}

void FTpanic(const char *message)
{
    FTclose(nullptr);
    if (message != nullptr)
        std::printf("%s\n", message);
    PCexit(kPanicStatus);
}

}  // extern "C"
