// The test harness of the front-end tools: a test records a tool's
// keystrokes, replays them from a file and dumps its screens into a file;
// the flags below say which of these the running test does.
#include "fe_tools.h"

namespace {

bool recording = false;    // keystrokes go into a record file
bool test_input = false;   // keystrokes come from a test input file

}  // namespace

extern "C" int32_t FEtstrun(void) { return test_input ? 0 : 1; }

extern "C" int32_t FEtstmake(void) { return recording ? 0 : 1; }
