// Forms key reading: the key strokes the display loops read, from the
// workstation in workstation mode, else through the terminal driver, with
// the character recorded on a terminal without function keys (one with
// them has its raw bytes recorded by the key input); the test harness's
// exchanges in test mode (0x1C asks whether the program waits for a key
// and is answered with 0x1D on the test output; control-Q to control-S is
// a stretch the program skips); and the time-out of a display loop's read.
#include <cstdio>

#include <portlayer/ex.h>
#include <portlayer/te.h>

#include "fe_catalog.h"
#include "fe_keys.h"
#include "fe_screen.h"
#include "fe_terminal.h"
#include "fe_workstation.h"
#include "forms_control.h"
#include "formsterm/keys/recording.h"

namespace {

bool is_byte(const KEYSTROKE *key, unsigned char byte)
{
    return key != nullptr && key->code == 0 && key->character == byte;
}

bool test_mode() { return ZRUIfedata()->fd_test_mode != 0; }

// A key stroke through the terminal driver, recorded as the forms record it.
KEYSTROKE *driver_key()
{
    KEYSTROKE *key = TDgetch(stdin);
    if (ZRKY == 0)
        ft::record_character(key);
    return key;
}

// A key stroke of the input function, recorded the same way.
KEYSTROKE *input_function_key()
{
    KEYSTROKE *key = in_func(stdin);
    ft::key_stroke_read(key);
    if (ZRKY == 0)
        ft::record_character(key);
    return key;
}

// Skips a test stretch read by `read`: up to control-S, then the next key
// unless it starts another stretch.
KEYSTROKE *skip_stretch(KEYSTROKE *(*read)())
{
    for (;;) {
        KEYSTROKE *key = nullptr;
        do
            key = read();
        while (!is_byte(key, TD_BYTE_SKIP_END));
        key = read();
        if (!is_byte(key, TD_BYTE_SKIP_START))
            return key;
    }
}

KEYSTROKE *forms_key()
{
    for (;;) {
        KEYSTROKE *key = driver_key();
        if (!test_mode())
            return key;
        if (is_byte(key, TD_BYTE_TEST_ASK) && ZRFTcommfile != nullptr) {
            TCputc(TD_BYTE_REPORT, ZRFTcommfile);
            TCflush(ZRFTcommfile);
            continue;
        }
        if (is_byte(key, TD_BYTE_SKIP_START))
            return skip_stretch(driver_key);
        return key;
    }
}

}  // namespace

extern "C" {

KEYSTROKE *FTgetch(void) { return forms_key(); }

KEYSTROKE *FTTDgetch(TDWINDOW *)
{
    if (ZRQWiqIsQws() != 0) {
        KEYSTROKE *key = TDgetKS();
        return ZRQWduiDoUsrInput(key) == 0 ? key : nullptr;
    }
    return forms_key();
}

KEYSTROKE *FTgetc(FILE *file)
{
    if (file == stdin)
        return input_function_key();
    const int byte = std::getc(file);
    if (byte == EOF) {
        EXsignal(TD_END_OF_INPUT, 0);
        return TDsetKS(TDgetKS(), ' ', 1);
    }
    KEYSTROKE *key = TDsetKS(TDgetKS(), byte, 1);
    ft::record_character(key);
    return key;
}

KEYSTROKE *FTwstrip(TDWINDOW *) { return skip_stretch(driver_key); }

KEYSTROKE *FTfstrip(void) { return skip_stretch(input_function_key); }

int32_t ZRFTtoTimeOut(FRS_EVCB *event)
{
    if (ZRFTtmout == 0)
        return 0;
    ZRFTtmout = 0;
    if (event != nullptr)
        event->event = FRS_EV_TIMEOUT;
    return 1;
}

void ZRFTstsSetTmoutSecs(FRS_EVCB *event)
{
    if (event != nullptr)
        ZRFTntsNumTmoutSecs = event->timeout;
}

}  // extern "C"
