// The workstation protocol with workstation mode off: there is no
// workstation program to talk to, so nothing is sent and every routine
// succeeds.
#include "fe_workstation.h"

extern "C" {

int32_t ZRQWiqIsQws(void) { return 0; }

int32_t ZRQWduiDoUsrInput(KEYSTROKE *key)
{
    if (key != nullptr) {
        key->code = 0;
        key->character = 0;
    }
    return 0;
}

int32_t ZRQWcClose(const char *) { return 0; }

int32_t ZRQWsmeSetMapEntry(char, int32_t) { return 0; }

int32_t ZRQWrmeRstMapEntry(char, int32_t) { return 0; }

int32_t ZRQWcmtClearMapTbl(char) { return 0; }

int32_t ZRQWkfnKeyFileName(char *) { return 0; }

int32_t ZRQWfmFlashMsg(const char *, int32_t) { return 0; }

int32_t ZRQWfkmFKMode(int32_t) { return 0; }

}  // extern "C"
