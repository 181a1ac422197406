// Start of the forms terminal layer for the forms statements: the control
// block's blocks taken, the form-layer hooks installed, the terminal
// opened, the windows of every later display made, the menu windows and
// the key maps; and the small routines that suspend and resume it around
// another program, clear the screen, tell the terminal's type and size,
// and keep switches for host programs.
#include <algorithm>
#include <array>
#include <cstring>

#include <portlayer/cm.h>
#include <portlayer/er.h>
#include <portlayer/lo.h>
#include <portlayer/nm.h>
#include <portlayer/st.h>
#include <portlayer/te.h>

#include "fe_errors.h"
#include "fe_formsterm.h"
#include "fe_screen.h"
#include "fe_terminal.h"
#include "fe_termcap.h"
#include "fe_workstation.h"
#include "formsterm/terminal_entry.h"

namespace {

constexpr int32_t kModeColumns = 14;   // the display-mode indicator on the message line

int32_t suspended = 0;

// The switches kept for host programs, by number.
std::array<int32_t *, 7> switches() noexcept
{
    return {&ftvalnext, &ftvalprev, &ftvalmenu, &ftvalanymenu, &ftvalfrskey, &ftactnext, &ftactprev};
}

// The key-find option is on unless ZR_FRS_KEYFIND names the word that
// switches it off.
void set_key_find()
{
    char *value = nullptr;
    NMgtAt("ZR_FRS_KEYFIND", &value);
    const char *off = ERget(FT_TEXT_KEY_FIND_OFF);
    const bool switched_off = value != nullptr && value[0] != '\0' && ZRSTbcompare(value, 0, off, 0, 1) == 0;
    if (!switched_off && ZRFTglcb != nullptr)
        ZRFTglcb->options |= FRS_GL_KEY_FIND;
}

}  // namespace

extern "C" {

int32_t FTinit(FT_PROC *procs, FRS_CB *frscb, char *menuprintbuf)
{
    ZRFTevcb = frscb->event;
    ZRFTavcb = frscb->activation_options;
    ZRFTglcb = frscb->global_options;
    ZRFTmpbMenuPrintBuf = menuprintbuf;
    FTprocinit(procs);
    if (TDinitscr() != 0)
        return 1;
    frmodewin = TDsubwin(ZRstdmsg, 1, kModeColumns, ZRLINES - 1, ZRCOLS - kModeColumns - 1, nullptr);
    if (frmodewin == nullptr)
        return 1;
    frmodewin->viewport_relative = 0;   // on the message line, whatever the view
    FTwmaxy = 2 * ZRLINES;
    FTwmaxx = 2 * ZRTDAllocSize;
    if (TDonewin(&FTfullwin, &FTcurwin, &FTutilwin, FTwmaxy, FTwmaxx) != 0)
        return 1;
    ZRFTdatwin = TDsubwin(FTfullwin, FTfullwin->lines, FTfullwin->columns, 0, 0, nullptr);
    if (ZRFTdatwin == nullptr)
        return 1;
    FTfullwin->lines = ZRLINES - 1 - ZRTDflu_firstlineused;
    FTfullwin->columns = ZRCOLS;
    if (ZRQWiInit(ZRQW) != 0 || FTmuinit() != 0)
        return 1;
    FTwin = FTfullwin;
    FTmessage("%s", 0, 0, "    ");
    FKinit_keys();
    if (ZRQWkmiKeyMapInit(keymap, FK_KEYMAP_SIZE, frsoper, FK_FRSKEYS, froperation, FK_CHARACTERS,
                          fropflg) != 0) {
        ZRQWcClose("");
        return 1;
    }
    set_key_find();
    return 0;
}

int32_t FTrestore(int32_t suspend)
{
    if (suspend == suspended)
        return suspend;
    suspended = suspend;
    if (suspend != 0) {
        ZRTDfalsestop();
        ZRQWsqwSuspendQW();
        TDrestore(1, 0);
    } else {
        TDrestore(2, 0);
        TDclear(ZRcurscr);
        TDrefresh(ZRcurscr);
        ZRFTscScreenCleared = 1;
        ZRQWrqwResumeQW();
    }
    return suspend;
}

void FTprtrestore(void) { TErestore(2); }

void FTclear(void)
{
    TDclear(ZRcurscr);
    ZRFTscScreenCleared = 1;
}

void FThome(void) { TDrstcur(ZRly, ZRlx, 0, 0); }

void ZRFTgscGetScrSize(int32_t *columns, int32_t *lines)
{
    *lines = ZRLINES;
    *columns = ZRCOLS;
    const DISPLIST *node = ZRTDccsCanChgSize != 0 ? ZRFTfsfFullScreenForm() : nullptr;
    if (node == nullptr)
        return;
    if ((node->flags & FT_DL_NARROW) != 0)
        *columns = ZRTDYN;
    else if ((node->flags & FT_DL_WIDE) != 0)
        *columns = ZRTDYO;
}

void FTterminfo(FT_TERMINFO *info)
{
    info->type = ZRttytype;
    ZRFTgscGetScrSize(&info->columns, &info->lines);
}

int32_t TDfindsize(int32_t *columns, int32_t *lines, char **initstring, char *area)
{
    *columns = TDtgetnum("co");
    *lines = TDtgetnum("li");
    char *next = area;
    *initstring = TDtgetstr("is", &next);
    return 0;
}

int32_t FTtermsize(int32_t *columns, int32_t *lines, char **initstring)
{
    static char area[TD_ENTRY_SIZE + 1];
    *columns = 80;
    *lines = 24;
    *initstring = nullptr;
    if (!fe::load_user_terminal_entry())
        return 1;
    return TDfindsize(columns, lines, initstring, area);
}

int32_t FTinqvalidate(int32_t which)
{
    const auto all = switches();
    return which >= 0 && which < static_cast<int32_t>(all.size()) ? *all[static_cast<std::size_t>(which)] : 0;
}

void FTsetvalidate(int32_t which, int32_t value)
{
    const auto all = switches();
    if (which >= 0 && which < static_cast<int32_t>(all.size()))
        *all[static_cast<std::size_t>(which)] = value;
}

void ZRFTstlSetTolmexLayout(FT_LAYOUT_CALLBACK callback) { ZRFTdvl = callback; }

void FTfrprint(int32_t flag) { tdprform = flag; }

int32_t FTgtctl(int32_t a, int32_t b)
{
    if (zrgtctlfunc == nullptr)
        ZRUGerr(E_FT000A_NO_GRAPHICS, UG_ERR_FATAL, 0);
    return zrgtctlfunc(a, b);
}

}  // extern "C"

namespace fe {

bool load_user_terminal_entry()
{
    constexpr int32_t kMostType = 99;   // characters of a terminal type taken
    char *type = nullptr;
    NMgtAt("TERM_TAMRIS", &type);
    if (type == nullptr || type[0] == '\0')
        NMgtAt("TERM", &type);
    if (type == nullptr || type[0] == '\0')
        return false;
    char name[kMostType + 1];
    std::strncpy(name, type, kMostType);
    name[kMostType] = '\0';
    CVlower(name);
    LOCATION location;
    char path[LO_MAX_PATH];
    return TDtcaploc(&location, path) == 0 && TDtgetent(nullptr, name, path) == 1;
}

}  // namespace fe
