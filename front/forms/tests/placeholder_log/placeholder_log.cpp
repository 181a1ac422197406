// The recorder of the placeholder calls (see placeholder_log.h).
#include "placeholder_log.h"

#include <string>

namespace {

std::string noted;
std::string taken;

}  // namespace

extern "C" void ZRFDplaceholderCalledForTest(const char *call)
{
    noted += call;
    noted += '\n';
}

extern "C" const char *ZRFDplaceholderCallsForTest(int32_t empty)
{
    taken = noted;
    if (empty != 0)
        noted.clear();
    return taken.c_str();
}
