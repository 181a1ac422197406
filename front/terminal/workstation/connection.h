// The connection's state as the event loop and the start share it: the
// hand-shake, suspension, the versions the workstation reported, and the
// flags the last user input left; and the senders of the connection's
// messages.
#ifndef FRONT_TERMINAL_WORKSTATION_CONNECTION_H
#define FRONT_TERMINAL_WORKSTATION_CONNECTION_H

#include <cstdint>
#include <string>

#include "terminal/workstation/workstation.h"

namespace qw {

constexpr std::size_t kProgramVersionNumbers = 6;
constexpr std::size_t kSystemDataNumbers = 14;
constexpr std::size_t kTerminalNumber = 6;   // of the system data: the workstation's terminal

struct Connection {
    bool handshake = false;
    bool suspended = false;
    bool process_last_key = false;   // the last user input asked for it
    bool field_changed = false;      // the last user input changed the current field
    int64_t display_version = 0;     // of P260: a.b.c.d as abbccdd
    int32_t program_version[kProgramVersionNumbers] = {};
    std::string program_text;
    int32_t system_data[kSystemDataNumbers] = {};
};
Connection &connection();

// Reads a version reply (P260, P261, P262) into the connection: false when
// it does not parse.
bool version_reply(int32_t number, QWMSG *message);

}  // namespace qw

int32_t ZRQWbfsBegFormSystem();
int32_t ZRQWefsEndFormSystem();
int32_t ZRQWsfsSuspendFormSystem();
int32_t ZRQWrfsResumeFormSystem();
int32_t ZRQWgsiGetSysInfo();

#endif
