// Process control: how the system ends a process, after its exit handlers
// have run, and the process's unique text.
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#include <portlayer/pc.h>

extern "C" void PCexit(int32_t status)
{
    std::fflush(nullptr);
    std::exit(status);
}

extern "C" void PCunique(char *buffer)
{
    std::snprintf(buffer, PC_UNIQUE_SIZE, "%ld", static_cast<long>(::getpid()));
}
