// Fuzz target of the list pick's choices: the input is the choices text of
// a pick of at most 3 rows under a heading, against the scripted forms
// statements ending the display at once. Any text gives a pick or nothing
// chosen, and the pick's tag and its form are gone after each run.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include <portlayer/me.h>

#include "fe_built_forms.h"
#include "scripted_statements.h"

namespace {

int32_t pick(const std::string &choices)
{
    scripted::start({});
    return ZRFDlpListPick("Choose one", choices.c_str(), 3, 0, 0, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    // The first pick takes what the process makes once.
    static const bool warmed = (pick("a"), true);
    (void)warmed;
    const std::string choices(reinterpret_cast<const char *>(data), size);
    const int32_t live = MEliveTagCountForTest();
    const int32_t chosen = pick(choices);
    if (chosen != -1) {
        dprintf(STDERR_FILENO, "list_pick_choices: a row was chosen with no key typed\n");
        std::abort();
    }
    if (MEliveTagCountForTest() != live || scripted::added_frame() != nullptr) {
        dprintf(STDERR_FILENO, "list_pick_choices: the pick left its tag or form behind\n");
        std::abort();
    }
    return 0;
}
