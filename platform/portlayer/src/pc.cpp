// Process control: how the system ends a process, after its exit handlers
// have run.
#include <cstdio>
#include <cstdlib>

#include <portlayer/pc.h>

extern "C" void PCexit(int32_t status)
{
    std::fflush(nullptr);
    std::exit(status);
}
