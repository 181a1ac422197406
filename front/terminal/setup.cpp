// Terminal set-up and close: the terminal type from the environment, its
// termcap entry into the capability globals, the terminal opened in forms
// modes with its size settled (the system's, the terminal's answer, or the
// entry's), the column modes of terminals that switch between a narrow and
// a wide width, the start strings, the screen image and the message line;
// and the end strings, suspend and resume around shell escapes and
// editors, and the keypad switch.
#include <algorithm>
#include <cstring>
#include <string>

#include <portlayer/cm.h>
#include <portlayer/lo.h>
#include <portlayer/me.h>
#include <portlayer/nm.h>
#include <portlayer/te.h>

#include "fe_errors.h"
#include "fe_screen.h"
#include "fe_termcap.h"
#include "terminal/cells.h"
#include "terminal/driver.h"

namespace {

constexpr int32_t kMostSize = 1000;   // lines or columns taken from the entry
constexpr int32_t kLeastLines = 5;
constexpr int32_t kLeastColumns = 25;

// The width in force when the terminal was set up, put back at its close.
int32_t width_at_setup = 0;

// The visual start and end strings with the escape commands of a WS
// terminal, made for the set-up before and released by the next.
char *commanding_vs = nullptr;
char *commanding_ve = nullptr;

void release_commanding_strings()
{
    for (char **made : {&commanding_vs, &commanding_ve}) {
        if (*made != nullptr)
            MEfree(*made);
        *made = nullptr;
    }
}

// Switches the capability index off on every way out of set-up.
class CapabilityIndex {
public:
    CapabilityIndex() { ZRTDbcBreakCapabilities(); }
    ~CapabilityIndex() { ZRTDbcEndCapabilities(); }
    CapabilityIndex(const CapabilityIndex &) = delete;
    CapabilityIndex &operator=(const CapabilityIndex &) = delete;
};

// A number of the entry, 0 when it is absent.
int32_t number(const char *name) { return std::max(TDtgetnum(name), 0); }

void read_numbers()
{
    ZRTDYN = number("yn");
    ZRTDYO = number("yo");
    ZRTDGC = number("GC");
    ZRTDGR = number("GR");
    ZRTDGA = number("Ga");
    ZRTD_GC = number("Gc");
    ZRTD_GR = number("Gr");
    ZRTDGX = number("Gx");
    ZRTDGY = number("Gy");
}

bool is_narrow_or_wide(int32_t width)
{
    return ZRTDYN > 0 && ZRTDYO > 0 && (width == ZRTDYN || width == ZRTDYO);
}

// The column modes for the width now settled: a terminal that switches
// between yn and yo is set up in one of them, and full-width windows get
// the wider.
void settle_column_modes()
{
    ZRTDccsCanChgSize = 0;
    ZRTDAllocSize = 0;
    ZRTDiswide = 0;
    width_at_setup = ZRTDcur_size = ZRCOLS;
    if (is_narrow_or_wide(ZRCOLS)) {
        ZRTDccsCanChgSize = 1;
        ZRTDAllocSize = std::max(ZRTDYN, ZRTDYO);
        ZRTDiswide = ZRCOLS != ZRTDYN ? 1 : 0;
    }
}

// The size of the screen: the system's with wx, else the terminal's
// answer to wg.
void settle_size(const TEENV_INFO &info)
{
    bool taken = false;
    if (info.lines > 0 && ZRTDWX != 0) {
        ZRLINES = info.lines;
        taken = true;
    } else if (info.lines < 0) {
        ZRTDflu_firstlineused = -info.lines;
    }
    if (info.cols > 0 && ZRTDWX != 0) {
        ZRCOLS = ZRTDcur_size = info.cols;
        taken = true;
    }
    if (!taken)
        ZRTDwinsize();
}

char first_character(const char *text) { return td::has(text) ? text[0] : '\0'; }

}  // namespace

std::string td::terminal_type(bool lowered)
{
    char *value = nullptr;
    NMgtAt("TERM_TAMRIS", &value);
    if (value == nullptr || value[0] == '\0')
        NMgtAt("TERM", &value);
    std::string type = value != nullptr ? value : "";
    if (lowered)
        CVlower(type.data());
    return type;
}

extern "C" {

void TDgettmode(void) { ZRNONL = 1; }

int32_t TDerrmsg(int32_t number, int32_t count, const void *argument)
{
    if (count > 0)
        ZRUGerr(number, UG_ERR_ERROR, 1, argument);
    else
        ZRUGerr(number, UG_ERR_ERROR, 0);
    return 1;
}

int32_t TDsetterm(const char *name)
{
    const std::string type = name != nullptr && name[0] != '\0' ? name : "xx";
    LOCATION location;
    char path[LO_MAX_PATH];
    if (TDtcaploc(&location, path) != 0 || TDtgetent(nullptr, type.c_str(), path) != 1) {
        ZRUGerr(E_TD001D_UNKNOWN_TERMINAL, UG_ERR_ERROR, 2, type.c_str(), SystemTermType);
        return 1;
    }
    const CapabilityIndex index;
    // A size set before is kept; one a failed set-up left (-1) is not.
    if (ZRLINES <= 0)
        ZRLINES = std::min(TDtgetnum("li"), kMostSize);
    if (ZRCOLS <= 0)
        ZRCOLS = std::min(TDtgetnum("co"), kMostSize);
    read_numbers();
    release_commanding_strings();
    TDzap();
    ITgetent();
    bool unusable = false;
    td::cursor_address(ZRCM, 0, 0, &unusable);
    ZRCA = unusable ? 0 : 1;
    if (unusable)
        ZRCM = nullptr;
    ZRPC = first_character(xPC);
    ZRXL = first_character(xXL);
    const std::size_t kept = std::min(type.size(), sizeof ZRttytype - 1);
    std::memcpy(ZRttytype, type.data(), kept);
    ZRttytype[kept] = '\0';

    TEENV_INFO info{};
    if (TEopen(&info) != 0)
        return TDerrmsg(E_TD001E_CANT_OPEN_TERMINAL, 1, type.c_str());
    ZRospeed = info.delay_constant;
    settle_size(info);
    settle_column_modes();
    if (ZRCOLS < kLeastColumns || ZRLINES < kLeastLines) {
        TEclose();
        ZRUGerr(E_TD0022_TERMINAL_TOO_SMALL, UG_ERR_ERROR, 3, &ZRLINES, &ZRCOLS, SystemTermType);
        return 1;
    }
    ZRTDAllocSize = std::max(ZRCOLS, ZRTDAllocSize);
    TDisopen = 1;
    ZRGT = 0;
    ZR_rawmode = 1;
    ZR_pfast = 1;
    ZR_echoit = 0;
    fenex_flag = 0;
    if (ZRTDWS != 0) {
        ZRTDfixvsve(&ZRVS, &ZRVE);
        if (fenex_flag != 0) {
            commanding_vs = ZRVS;
            commanding_ve = ZRVE;
        }
    }
    ZRTDlsLocSupport = ZRTDDT != 0 || ZRTDXT != 0 ? 1 : 0;
    const auto video = [](std::size_t i) { return *td::kVideoStrings[i]; };
    const auto colour = [](std::size_t i) { return *td::kColourStrings[i]; };
    TEtermcap(ZRLINES, ZRCOLS, video(0), video(1), video(2), video(3), video(4), video(5),
              video(6), video(7), video(8), video(9), video(10), video(11), video(12), video(13),
              video(14), video(15), colour(0), colour(1), colour(2), colour(3), colour(4),
              colour(5), colour(6), colour(7));
    return 0;
}

int32_t TDinitscr(void)
{
    int32_t failed = 0;
    {
        td::OutputBatch batch;
        TDgettmode();
        const std::string type = td::terminal_type(false);
        if (type.empty()) {
            ZRUGerr(E_TD001C_NO_TERMINAL_TYPE, UG_ERR_ERROR, 2, SystemTermType, SystemTermType);
            return 1;
        }
        if (TDsetterm(type.c_str()) != 0)
            return 1;
        std::string lowered = type;
        CVlower(lowered.data());
        ZRvt100 = lowered == "vt100" ? 1 : 0;
        td::send(ZRIS);
        td::send(ZRTI);
        td::send(ZRVS);
        if (ZRvt100 != 0)
            TDsmvcur(0, ZRCOLS, ZRLINES, 0);
        td::send(ZRCL, ZRLINES);
        if (td::has(ZRLD) && ZRXD == 0)
            td::send(ZRLD);
        if (ZRKY != 0 && td::has(ZRKS))
            td::send(ZRKS);
    }
    if (ZRcurscr != nullptr)
        TDdelwin(ZRcurscr);
    ZRcurscr = TDnewwin(ZRLINES, ZRTDAllocSize, 0, 0);
    if (ZRcurscr == nullptr) {
        failed = TDerrmsg(E_TD001F_NO_SCREEN_MEMORY, 0, nullptr);
    } else {
        ZRcurscr->columns = ZRCOLS;
        ZRcurscr->clear = 1;
        ZRcurscr->flags |= TD_WIN_RIGHT_EDGE | TD_WIN_FULL_SCREEN | TD_WIN_BOTTOM_LINE;
        ZRcurscr->scroll = 1;
        if (ZRstdmsg != nullptr)
            TDdelwin(ZRstdmsg);
        ZRstdmsg = TDnewwin(1, ZRTDAllocSize - 1, ZRLINES - 1, 0);
        if (ZRstdmsg == nullptr) {
            failed = TDerrmsg(E_TD0020_NO_MESSAGE_MEMORY, 0, nullptr);
        } else {
            ZRstdmsg->columns = ZRCOLS - 1;
            ZRstdmsg->viewport_relative = 0;
        }
    }
    if (failed != 0) {
        // Nothing is left half open.
        TDendwin();
        return 1;
    }
    TDboxsetup();
    return 0;
}

void ZRTDrstsize(void)
{
    if (is_narrow_or_wide(ZRTDcur_size) && ZRTDcur_size != width_at_setup)
        td::send(width_at_setup == ZRTDYN ? ZRTDYR : ZRTDYS);
}

int32_t ZRTDscSizeChg(int32_t wide)
{
    if (ZRTDccsCanChgSize == 0)
        return 0;
    const int32_t width = wide != 0 ? ZRTDYO : ZRTDYN;
    if (width == ZRTDcur_size || width > ZRTDAllocSize)
        return 0;
    ZRTDcur_size = ZRCOLS = width;
    if (ZRcurscr != nullptr)
        ZRcurscr->columns = width;
    if (ZRstdmsg != nullptr)
        ZRstdmsg->columns = width - 1;
    char *addressing = wide != 0 ? ZRTDYQ : ZRTDYP;
    if (td::has(addressing))
        ZRCM = addressing;
    ZRTDiswide = wide != 0 ? 1 : 0;
    for (const char *at = wide != 0 ? ZRTDYS : ZRTDYR; at != nullptr && *at != '\0'; ++at)
        TEput(*at);
    TEflush();
    if (ZRcurscr != nullptr)
        TDclear(ZRcurscr);
    return 1;
}

void TDendwin(void)
{
    if (TDisopen == 0)
        return;
    {
        td::OutputBatch batch;
        td::send(ZRVE);
        td::send(ZRTE);
        ZR_echoit = 1;
        ZR_rawmode = 0;
        ZR_pfast = 0;
        td::send(ZREA);
        if (td::has(ZRLD))
            td::send(ZRLE);
        if (ZRKY != 0)
            td::send(ZRKE);
        td::send(ZRES);
        ZRTDrstsize();
    }
    TEclose();
    TDisopen = 0;
    if (ZRcurscr != nullptr)
        ZR_endwin = 1;
}

void TDrestore(int32_t mode, int32_t keep_width)
{
    TDclrattr();
    td::OutputBatch batch;
    if (mode == TE_FORMS) {
        TErestore(TE_FORMS);
        const char *start = ZRIS;
        if (keep_width == 0 && ZRTDccsCanChgSize != 0)
            start = ZRTDcur_size == ZRTDYO ? ZRTDYS : ZRTDcur_size == ZRTDYN ? ZRTDYR : nullptr;
        td::send(start);
        td::send(ZRVS);
        if (ZRKY != 0 && td::has(ZRKS))
            td::send(ZRKS);
    } else {
        TErestore(TE_NORMAL);
        td::send(ZRVE);
        if (ZRKY != 0 && td::has(ZRKE))
            td::send(ZRKE);
    }
}

void TDfkmode(int32_t off)
{
    if (ZRKY == 0)
        return;
    td::OutputBatch batch;
    td::send(off != 0 ? ZRKE : ZRKS);
}

}  // extern "C"
