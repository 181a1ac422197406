// The menu line's windows and the little the rest of the forms terminal
// layer asks of it: whether a menu is shown, its first shown item, the
// cursor put back on it, its text recorded for keystroke recovery, and
// its width after a change of column mode.
#include <algorithm>
#include <cstring>
#include <vector>

#include "fe_formsterm.h"
#include "fe_screen.h"
#include "fe_terminal.h"

namespace {

TDWINDOW *menu_window = nullptr;   // the menu line
TDWINDOW *input_window = nullptr;  // the record of the response's part of it

constexpr int32_t kMostLine = 1000;
constexpr int32_t kRingStyle = 2;
constexpr int32_t kPopupStyle = 3;

}  // namespace

extern "C" {

int32_t FTmuinit(void)
{
    if (mutype == kRingStyle)
        return FTinring();
    // A second start makes the windows afresh.
    TDdelwin(input_window);
    TDdelwin(menu_window);
    TDdelwin(MUsdwin);
    TDdelwin(MUswin);
    menu_window = TDnewwin(1, ZRTDAllocSize - 1, ZRLINES - 1, 0);
    if (menu_window == nullptr)
        return 1;
    menu_window->viewport_relative = 0;
    input_window = TDsubwin(menu_window, 0, 0, ZRLINES - 1, 0, nullptr);
    MUswin = TDnewwin(ZRLINES - 1, ZRTDAllocSize, 0, 0);
    MUsdwin = MUswin != nullptr ? TDsubwin(MUswin, 0, 0, 0, 0, nullptr) : nullptr;
    return input_window == nullptr || MUswin == nullptr || MUsdwin == nullptr ? 1 : 0;
}

int32_t FTvismenu(void) { return ZRFTcurmenu != nullptr ? 1 : 0; }

int32_t ZRFTmiMenuInx(void) { return ZRFTcurmenu != nullptr ? ZRFTcurmenu->mu_first : 0; }

void FTvisclumu(void)
{
    if (mutype == kRingStyle || mutype == kPopupStyle || menu_window == nullptr)
        return;
    TDmove(menu_window, 0, 0);
    TDrefresh(menu_window);
}

void mu_trace(MENUHDR *)
{
    if (fdrecover == 0 || menu_window == nullptr)
        return;
    char line[kMostLine + 1];
    std::vector<char> text(static_cast<std::size_t>(menu_window->columns) + 1);
    TDwin_str(menu_window, text.data(), 1);
    std::strncpy(line, text.data(), kMostLine);
    line[kMostLine] = '\0';
    if (ZRFTmpbMenuPrintBuf != nullptr)
        std::strcpy(ZRFTmpbMenuPrintBuf, line);
    TDrcvwrite(TD_BYTE_SKIP_START);
    TDrcvwrite('\n');
    TDrcvstr(line);
    TDrcvwrite('\n');
    TDrcvwrite(TD_BYTE_SKIP_END);
}

void FTdmpmu(void) { mu_trace(ZRFTcurmenu); }

void ZRFTmscMenuSizeChg(int32_t wide)
{
    const int32_t width = wide != 0 ? ZRTDYO : ZRTDYN;
    if (menu_window != nullptr)
        menu_window->columns = std::clamp(width - 1, 1, ZRTDAllocSize - 1);
    if (MUswin != nullptr)
        MUswin->columns = std::clamp(width, 1, ZRTDAllocSize);
}

}  // extern "C"
