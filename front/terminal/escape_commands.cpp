// Escape commands to the terminal emulator of a WS terminal: ESC ESC, a
// command letter, its arguments and, for most, a closing ESC. Command A
// turns the emulator's command mode on and Z turns it off; set-up appends
// them to the visual start and end strings, so that every vs sent (at the
// start and on resume) and every ve turns the mode on and off with them.
#include <cstring>
#include <string>

#include <portlayer/me.h>

#include "fe_terminal.h"

namespace {

constexpr char kEscape = 0x1B;
constexpr char kIntroducer[] = {kEscape, kEscape, '\0'};

// The command with its arguments in parentheses (none: no parentheses).
std::string command(char letter, const char *arguments = nullptr)
{
    std::string text = std::string(kIntroducer) + letter;
    if (arguments != nullptr)
        text = text + "(" + arguments + ")";
    return text + kEscape;
}

// `text` in memory of its own, or null.
char *copied(const std::string &text)
{
    auto *copy = static_cast<char *>(ZRMEreqmem(0, static_cast<uint32_t>(text.size() + 1), 0, nullptr));
    if (copy != nullptr)
        std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

}  // namespace

extern "C" void ZRTDfixvsve(char **vs, char **ve)
{
    fenex_flag = 0;
    const std::string start = std::string(*vs != nullptr ? *vs : "") + command('A', "64");
    const std::string end = std::string(*ve != nullptr ? *ve : "") + command('Z');
    char *new_vs = copied(start);
    if (new_vs == nullptr)
        return;
    char *new_ve = copied(end);
    if (new_ve == nullptr) {
        MEfree(new_vs);
        return;
    }
    *vs = new_vs;
    *ve = new_ve;
    fenex_flag = 1;
}
