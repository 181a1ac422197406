// The GUI-style query. Nothing on Linux runs the graphical front end, so the
// answer is the terminal style unless a test asks for the other one.
#include <atomic>

#include <portlayer/wayfarer.h>

namespace {

std::atomic<int32_t> gui_style{0};

}  // namespace

extern "C" int32_t GetWayfarerStyle(void) { return gui_style.load(); }

extern "C" void SetWayfarerStyleForTest(int32_t on) { gui_style.store(on != 0 ? 1 : 0); }
