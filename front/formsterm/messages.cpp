// Messages of the forms on the message line: a message shown, optionally
// until the user presses Return, and the window errors of the field
// editor, which stay a moment and then give the message line back. Each
// is written to the dump files too.
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include <portlayer/pcproc.h>
#include <portlayer/te.h>

#include "fe_catalog.h"
#include "fe_screen.h"
#include "fe_terminal.h"
#include "fe_formsterm.h"

namespace {

constexpr char kBell = '\a';
constexpr uint32_t kReadingTime = 2000;   // milliseconds a window error stays

bool ends_wait(const KEYSTROKE *key)
{
    return key->code == 0 && (key->character == '\r' || key->character == '\n');
}

// Reads keys until Return, newline, the time-out or a click on the
// message line; a click elsewhere rings the bell.
void wait_for_return()
{
    ZRFTstsSetTmoutSecs(ZRFTevcb);
    if (ZRUIfedata()->fd_test_mode == 0)
        TEinflush();
    const TD_LOCATOR_RECT line{ZRLINES - 1, 0, ZRLINES - 1, ZRCOLS - 1};
    ZRTDpciPrtCoordInfo("FTmessage", "done", &line);
    for (;;) {
        const KEYSTROKE *key = FTgetch();
        if (ZRFTtmout != 0) {
            ZRFTtmout = 0;
            return;
        }
        if (key == nullptr || ends_wait(key))
            return;
        if (key->code == TD_REPORT_LOCATOR) {
            if (key->first_word == ZRLINES - 1) {
                ZRTDposPrtObjSelected("done");
                return;
            }
            TEput(kBell);
        }
    }
}

}  // namespace

extern "C" {

void FTmessage(const char *format, int32_t bell, int32_t wait, ...)
{
    va_list arguments;
    va_start(arguments, wait);
    va_list counting;
    va_copy(counting, arguments);
    const int length = std::vsnprintf(nullptr, 0, format != nullptr ? format : "", counting);
    va_end(counting);
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
    if (length > 0)
        std::vsnprintf(text.data(), text.size(), format, arguments);
    va_end(arguments);
    if (bell != 0)
        TEput(kBell);
    if (FTdmpmsg != nullptr)
        FTdmpmsg("%s\n", text.data());
    TDwinmsg(text.data());
    if (wait != 0)
        wait_for_return();
}

void FTwerr(const char *message, int32_t wait, int32_t silent, ...)
{
    const char *shown = message != nullptr ? message : "";
    ZRTDdsmenus();
    char saved[TD_SAVE_ROW_SIZE];
    const int32_t attribute = TDsaveLast(saved);
    FTmessage("%s", silent == 0 ? 1 : 0, wait, shown);
    if (wait == 0)
        PCsleep(kReadingTime);
    TDaddLast(saved, attribute);
    if (ZRstdmsg != nullptr) {
        TDtouchwin(ZRstdmsg);
        TDrefresh(ZRstdmsg);
    }
    if (FTdmpmsg != nullptr)
        FTdmpmsg("FT(s)winerr: WAIT = '%d'; SILENT = '%d'.\nMessage was \"%s\"\n\n", wait, silent, shown);
    ZRTDenmenus();
}

void FTwinerr(const char *message, int32_t wait, ...) { FTwerr(message, wait, 0); }

void FTswinerr(const char *message, int32_t wait, ...) { FTwerr(message, wait, 1); }

}  // extern "C"
