// Messages of the forms on the message line: a message shown, optionally
// until the user presses Return, and the window errors of the field
// editor, which stay a moment and then give the message line back. Each
// is written to the dump files too.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <portlayer/pcproc.h>
#include <portlayer/te.h>

#include "fe_catalog.h"
#include "fe_screen.h"
#include "fe_terminal.h"
#include "fe_formsterm.h"
#include "fe_workstation.h"
#include "message_line.h"

namespace formsterm {

SavedMessageLine save_message_line()
{
    SavedMessageLine saved;
    saved.attribute = TDsaveLast(saved.text);
    return saved;
}

void restore_message_line(const SavedMessageLine &saved)
{
    TDWINDOW *line = ZRstdmsg;
    if (line == nullptr)
        return;
    TDerase(line);
    std::string text(saved.text, strnlen(saved.text, static_cast<std::size_t>(line->columns)));
    TDmvstrwadd(line, 0, 0, text.data());
    TDhilite(line, 0, ZRTDAllocSize, saved.attribute);
    TDtouchwin(line);
    TDmove(line, 0, 0);
    TDrefresh(line);
}

}  // namespace formsterm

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
    if (ZRQWiqIsQws() != 0) {
        // The workstation shows the message; one to wait for stays there
        // until the user answers it, so nothing typed before counts.
        if (wait == 0) {
            ZRQWfmFlashMsg(text.data(), 0);
        } else {
            ZRQWfiFlushInput();
            ZRQWdmDisplayMsg(text.data(), 0, ZRFTevcb);
        }
        return;
    }
    TDwinmsg(text.data());
    if (wait != 0)
        wait_for_return();
}

void FTwerr(const char *message, int32_t wait, int32_t silent, ...)
{
    const char *shown = message != nullptr ? message : "";
    ZRTDdsmenus();
    const formsterm::SavedMessageLine saved = formsterm::save_message_line();
    FTmessage("%s", silent == 0 ? 1 : 0, wait, shown);
    if (wait == 0)
        PCsleep(kReadingTime);
    formsterm::restore_message_line(saved);
    if (FTdmpmsg != nullptr)
        FTdmpmsg("FT(s)winerr: WAIT = '%d'; SILENT = '%d'.\nMessage was \"%s\"\n\n", wait, silent, shown);
    ZRTDenmenus();
}

void FTwinerr(const char *message, int32_t wait, ...) { FTwerr(message, wait, 0); }

void FTswinerr(const char *message, int32_t wait, ...) { FTwerr(message, wait, 1); }

}  // extern "C"
