// The key input's state: the macro switches and stored macro texts, the
// push-back buffer of the function-key reader and its macro expansion
// buffer, the time-out of terminal reads, the emulator's version, the
// locator trace switch and the form layer's error hook.
#include "fe_keys.h"
#include "fe_terminal.h"

extern "C" {

// Every key's macro expands until a key-map file or the program says not.
int32_t macexp[TD_KEY_COUNT_PF] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
};
char *KEYDEFS[TD_KEY_COUNT_PF] = {
    KEYNULLDEF, KEYNULLDEF, KEYNULLDEF, KEYNULLDEF, KEYNULLDEF,
    KEYNULLDEF, KEYNULLDEF, KEYNULLDEF, KEYNULLDEF, KEYNULLDEF,
    KEYNULLDEF, KEYNULLDEF, KEYNULLDEF, KEYNULLDEF, KEYNULLDEF,
    KEYNULLDEF, KEYNULLDEF, KEYNULLDEF, KEYNULLDEF, KEYNULLDEF,
    KEYNULLDEF, KEYNULLDEF, KEYNULLDEF, KEYNULLDEF, KEYNULLDEF,
    KEYNULLDEF, KEYNULLDEF, KEYNULLDEF, KEYNULLDEF, KEYNULLDEF,
    KEYNULLDEF, KEYNULLDEF, KEYNULLDEF, KEYNULLDEF, KEYNULLDEF,
    KEYNULLDEF, KEYNULLDEF, KEYNULLDEF, KEYNULLDEF, KEYNULLDEF,
};
unsigned char KEYUSE[TD_KEY_COUNT_PF] = {};

char INBUF[FK_BUFFER_SIZE] = {};
int32_t kbufp = 0;
char *MACBUF = nullptr;
char *mp = nullptr;
char *MACBUFEND = nullptr;
int32_t infde_getch = 0;
int32_t F3INUSE = 0;

int32_t ZRFTtmout = 0;
int32_t ZRFTntsNumTmoutSecs = 0;
int32_t ZRTDgvGlimrVersion = 0;
int32_t ZRTDdpDebugPrint = 0;
FT_ERROR_HOOK FTgeterr = nullptr;

}
