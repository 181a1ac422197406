// The workstation protocol with workstation mode off: there is no
// workstation program to talk to, so nothing is sent and every routine
// succeeds.
#include <cstdio>

#include "fe_workstation.h"

extern "C" {

// Answers the workstation calls with constants and keeps no state between them, so no call depends
// on an earlier one. ZRQWiInit alone can return something other than 0, and ZRQWduiDoUsrInput
// alone writes through a pointer it is given.
int32_t ZRQWiqIsQws(void) { return 0; }

// A null key is accepted; otherwise code and character are zeroed, so values from an earlier
// keystroke do not survive the call.
int32_t ZRQWduiDoUsrInput(KEYSTROKE *key)
{
    if (key != nullptr) {
        key->code = 0;
        key->character = 0;
    }
    return 0;
}

int32_t ZRQWcClose(const char *) { return 0; }

// Zero passes silently; any other value, 1 or -1 alike, puts the message on stderr and returns 1.
int32_t ZRQWiInit(int32_t qw)
{
    if (qw == 0)
        return 0;
    std::fputs("The terminal asks for the workstation protocol (qw), which this installation does not "
               "have; choose a terminal type without it.\n",
               stderr);
    return 1;
}
int32_t ZRQWsqwSuspendQW(void) { return 0; }
int32_t ZRQWkmiKeyMapInit(KEYMAPENT *, int32_t, KEYMAPENT *, int32_t, int16_t *, int32_t, unsigned char *)
{
    return 0;
}
int32_t ZRQWrqwResumeQW(void) { return 0; }
int32_t ZRQWbfBldForm(FRAME *) { return 0; }
int32_t ZRQWshfShowHideFlds(FRAME *) { return 0; }
int32_t ZRQWsaSetAttr(FRAME *, int32_t, int32_t, int32_t, int32_t, int32_t) { return 0; }
int32_t ZRQWdfDelForm(FRAME *) { return 0; }
int32_t ZRQWrRefresh(void) { return 0; }
int32_t ZRQWtvTblVis(FRAME *, int32_t, int32_t, int32_t) { return 0; }

int32_t ZRQWsmeSetMapEntry(char, int32_t) { return 0; }

int32_t ZRQWrmeRstMapEntry(char, int32_t) { return 0; }

int32_t ZRQWcmtClearMapTbl(char) { return 0; }

// The buffer is left untouched, without even a terminator, so its contents after the 0 are the
// caller's own.
int32_t ZRQWkfnKeyFileName(char *) { return 0; }

int32_t ZRQWfmFlashMsg(const char *, int32_t) { return 0; }

int32_t ZRQWfkmFKMode(int32_t) { return 0; }

int32_t ZRQWsbSoundBell(void) { return 0; }
int32_t ZRQWrfRstFld(FRAME *) { return 0; }
int32_t ZRQWufUpdFld(FRAME *, int32_t, int32_t, int32_t, int32_t) { return 0; }
int32_t ZRQWfrvFreeRngVals(void) { return 0; }
int32_t ZRQWeqEnableQws(int32_t) { return 0; }
int32_t ZRQWgvGetVal(FRAME *, TABLEFLD *) { return 0; }
int32_t ZRQWbqtBegQueryTbl(void) { return 0; }
int32_t ZRQWeqtEndQueryTbl(void) { return 0; }
// Neither callback is run and the int32_t is not written, so 0 does not mean that a move took
// place.
int32_t ZRQWdsmDoSkipMove(FRAME *, int32_t *, int32_t, int32_t (*)(TABLEFLD *, int32_t, int32_t),
                          int32_t (*)(FRAME *, int32_t, int32_t, int32_t, int32_t, int32_t *))
{
    return 0;
}

}  // extern "C"
