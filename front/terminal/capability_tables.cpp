// Filling the capability globals from the loaded termcap entry, through
// libformsrtdata's tables of their addresses (sflags, sstrs) and the
// termcap names in the same order. Strings are decoded into set-up's
// string area, which each filling starts again.
#include <algorithm>
#include <array>

#include "fe_termcap.h"
#include "terminal/cells.h"

namespace {

#define TD_NAME(name, global) name,
constexpr std::array<const char *, TD_FLAG_COUNT> kFlagNames = {TD_FLAG_TABLE(TD_NAME)};
constexpr std::array<const char *, TD_STRING_COUNT> kStringNames = {TD_STRING_TABLE(TD_NAME)};
constexpr std::array<const char *, TD_KEY_COUNT> kKeyNames = {TD_KEY_TABLE(TD_NAME)};
#undef TD_NAME

constexpr int32_t kArrowKeys = 4;
constexpr int32_t kMenuKey = 261;   // PF1
constexpr int32_t kEscape = 27;     // the menu key without function keys

// Every string of an entry decoded fits: each is no longer than its field.
char string_area[TD_ENTRY_SIZE + 1];

}  // namespace

extern "C" void TDzap(void)
{
    for (std::size_t i = 0; i < kFlagNames.size(); ++i)
        *sflags[i] = TDtgetflag(kFlagNames[i]);
    char *next = string_area;
    for (std::size_t i = 0; i < kStringNames.size(); ++i)
        *sstrs[i] = TDtgetstr(kStringNames[i], &next);
    for (std::size_t i = 0; i < kKeyNames.size(); ++i) {
        char *key = ZRKY != 0 ? TDtgetstr(kKeyNames[i], &next) : nullptr;
        *sstrs[TD_STRING_COUNT + i] = key;
        KEYSEQ[i] = key != nullptr ? key : KEYNULLDEF;
    }
    // A terminal set up after another has its own input function.
    in_func = ZRKY != 0 ? FKgetinput : FKgetc;
    MENUCHAR = ZRKY != 0 ? kMenuKey : kEscape;
    // KEYSEQ holds the arrows and TD_MOST_FUNCTION_KEYS keys.
    const int32_t keys = std::clamp(TDtgetnum("kn"), 0, TD_MOST_FUNCTION_KEYS);
    ZRKEYNUMS = keys;
    FKEYS = keys;
    MAXFKEYS = keys + kArrowKeys;
    if (!td::has(ZRSO) && td::has(ZRUS)) {
        ZRSO = ZRUS;
        ZRSE = ZRUE;
    }
}
