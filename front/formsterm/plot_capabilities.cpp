// The graph tool's query of the user's terminal: named flags, numbers and
// strings of its termcap entry.
#include <cstdint>

#include "fe_formsterm.h"
#include "fe_termcap.h"
#include "formsterm/terminal_entry.h"

extern "C" {

int32_t ZRFTgptGetPlotrunTcap(const char *flag_names, int32_t *flags, const char *number_names,
                              int32_t *numbers, const char *string_names, char **strings)
{
    static char area[TD_ENTRY_SIZE + 1];
    if (!fe::load_user_terminal_entry())
        return 1;
    char *next = area;
    // Each names argument holds two-letter names one after another; an odd
    // last character names nothing.
    auto each = [](const char *names, auto &&take) {
        if (names == nullptr)
            return;
        for (int32_t i = 0; names[i] != '\0' && names[i + 1] != '\0'; i += 2) {
            const char name[3] = {names[i], names[i + 1], '\0'};
            take(i / 2, name);
        }
    };
    if (flags != nullptr)
        each(flag_names, [&](int32_t i, const char *name) { flags[i] = TDtgetflag(name); });
    if (numbers != nullptr)
        each(number_names, [&](int32_t i, const char *name) { numbers[i] = TDtgetnum(name); });
    if (strings != nullptr)
        each(string_names, [&](int32_t i, const char *name) { strings[i] = TDtgetstr(name, &next); });
    return 0;
}

}  // extern "C"
