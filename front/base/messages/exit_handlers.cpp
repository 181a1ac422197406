// The exit handlers of the front end: up to eight routines that tools
// register at start-up and that run, newest first, when the front end ends
// the process (FEexits, and every fatal report, which is shown, runs them
// and ends the process).
#include <algorithm>
#include <array>

#include <portlayer/pc.h>

#include "base/messages/reporting.h"

namespace fe {
namespace {

using ExitHandler = void (*)(void);

constexpr std::size_t kExitSlots = 8;

std::array<ExitHandler, kExitSlots> handlers{};
std::size_t registered = 0;

}  // namespace

void end_fatally()
{
    FEexits("");
    PCexit(-1);
}

void report_fatal(int32_t msgid, const MessageArguments &arguments)
{
    show_report(error_stream(), msgid, arguments);
    end_fatally();
}

}  // namespace fe

extern "C" void FEset_exit(void (*handler)(void))
{
    if (fe::registered >= fe::kExitSlots)
        fe::report_fatal(E_UG000B_EXIT_TABLE_FULL, {});
    fe::handlers[fe::registered++] = handler;
}

extern "C" void FEclr_exit(void (*handler)(void))
{
    const auto end = fe::handlers.begin() + static_cast<std::ptrdiff_t>(fe::registered);
    const auto found = std::find(fe::handlers.begin(), end, handler);
    if (found == end)
        fe::report_fatal(E_UG000C_EXIT_NOT_SET, {});
    std::move(found + 1, end, found);
    fe::handlers[--fe::registered] = nullptr;
}

extern "C" void FEexits(const char *message)
{
    if (message != nullptr)
        FEmsg("%s", 0, message);
    // Each slot is cleared before its handler runs, so a handler that ends in
    // a fatal report (which runs FEexits again) is not run twice; the count
    // drops after the handler, also when an exception unwinds through it.
    while (fe::registered > 0) {
        const std::size_t slot = fe::registered - 1;
        const fe::ExitHandler handler = fe::handlers[slot];
        fe::handlers[slot] = nullptr;
        struct LowerCount {
            std::size_t slot;
            ~LowerCount() { fe::registered = std::min(fe::registered, slot); }
        } lower{slot};
        if (handler != nullptr)
            handler();
    }
}
