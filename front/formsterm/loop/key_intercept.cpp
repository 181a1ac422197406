// The keystroke intercept of the display loops: an application's routine
// that sees every key before the loop acts on it and may drop it or turn
// it into function key 0. It is in force only while function key 0 has an
// activation code. In workstation mode the workstation may take over a
// key the loop has read.
#include <portlayer/cm.h>

#include "fe_workstation.h"
#include "formsterm/loop/display_loop.h"

namespace ftloop {

FRS_KEYSTROKE_INTERCEPT intercept_of(const FRS_GLCB *global)
{
    return global != nullptr && global->function_key_0 != 0 ? global->intercept : nullptr;
}

int32_t key_type(const KEYSTROKE *key, const FRS_EVCB *event)
{
    if (event != nullptr && event->event == FRS_EV_TRIM_PICK)
        return event->item;
    if (key == nullptr || key->code != 0)
        return 0;
    return (CM_AttrTab[key->character] & CM_A_CONTROL) != 0 ? 1 : 2;
}

int32_t offer_key(FRS_KEYSTROKE_INTERCEPT intercept, const KEYSTROKE *key, int32_t command,
                  const FRS_EVCB *event, int32_t in_menu)
{
    char characters[3] = {};
    if (key != nullptr && key->code == 0) {
        characters[0] = static_cast<char>(key->character);
        characters[1] = static_cast<char>(key->second_byte);
    }
    const int32_t code = command == FK_CMD_MENU ? FK_CMD_MENU : event->event;
    return intercept(code, key_type(key, event), characters, in_menu);
}

int32_t report_function_key_0(FRS_EVCB *event, const FRS_GLCB *global)
{
    event->event = FRS_EV_FRS_KEY;
    event->validate = 0;
    event->activate = 0;
    event->activation = global->function_key_0;
    return event->activation;
}

bool workstation_ends_loop(int32_t force, int32_t *local)
{
    if (ZRQWiqIsQws() == 0)
        return false;
    int32_t applied = 1;
    const bool ended = ZRQWdlkDoLastKey(force, &applied) == 1;
    if (local != nullptr)
        *local = applied;
    return ended;
}

}  // namespace ftloop
