// The test harness's keystroke test: a tool replays the keys of an input
// file and copies its screens into an output file, and remembers both
// names so that the tools it starts can be given the same files.
#include <string>
#include <string_view>

#include <portlayer/me.h>
#include <portlayer/st.h>

#include "fe_catalog.h"
#include "fe_keys.h"
#include "fe_tools.h"

namespace {

// Replaces a remembered name by a copy of `name` (null clears it).
void remember(char *&slot, const char *name)
{
    if (slot != nullptr)
        MEfree(slot);
    slot = name != nullptr ? ZRSTalloc(name) : nullptr;
}

}  // namespace

extern "C" {

int32_t FEtest(const char *test)
{
    const std::string_view spec = test != nullptr ? test : "";
    const std::size_t comma = spec.find(',');
    const std::string input(spec.substr(0, comma));
    const std::string output = comma != std::string_view::npos ? std::string(spec.substr(comma + 1)) : "";
    const char *output_name = output.empty() ? nullptr : output.c_str();
    const int32_t result = FTtest(input.c_str(), output_name);
    if (result == 0)
        ZRUIfedata()->fd_test_mode = 1;
    if (ZRUIfedata()->fd_test_mode != 0) {
        remember(FEtstin, input.c_str());
        remember(FEtstout, output_name);
    }
    return result;
}

}  // extern "C"
