// The application's bindings of the current display loop: frs keys 1 to
// 68 with their activation values, explanations and validate and activate
// bytes, and single characters bound to commands.
#include <cstdint>

#include "fe_workstation.h"
#include "formsterm/keys/key_map.h"

namespace {

constexpr KEYMAPENT kUnbound = {nullptr, -1, 2, 2};

}  // namespace

extern "C" {

void FTaddcomm(int32_t character, int32_t code)
{
    if (character < 0 || character >= FK_CHARACTERS)
        return;
    froperation[character] = static_cast<int16_t>(code);
    fropflg[character] = FK_MODE_EVERYWHERE;
    ZRQWsmeSetMapEntry(FK_TABLE_OPERATIONS, character);
}

int32_t FTaddfrs(int32_t n, int32_t value, char *explanation, int32_t validate, int32_t activate)
{
    if (n < 1 || n > FK_FRSKEYS || frsoper[n - 1].code != -1 || value < INT16_MIN ||
        value > INT16_MAX)
        return 1;
    KEYMAPENT &frskey = frsoper[n - 1];
    frskey.label = explanation;
    frskey.code = static_cast<int16_t>(value);
    frskey.mode = static_cast<int8_t>(validate);
    frskey.level = static_cast<int8_t>(activate);
    if (ZRQWiqIsQws() != 0)
        return ZRQWsmeSetMapEntry(FK_TABLE_FRSKEYS, n - 1);
    return 0;
}

int32_t ZRFTgfeGetFrskeyExpl(int32_t n, char **text)
{
    if (n < 1 || n > FK_FRSKEYS || frsoper[n - 1].code < 1)
        return 1;
    *text = frsoper[n - 1].label;
    return 0;
}

void FTclrfrsk(void)
{
    for (KEYMAPENT &frskey : frsoper)
        frskey = kUnbound;
    ZRQWcmtClearMapTbl(FK_TABLE_FRSKEYS);
}

}  // extern "C"
