/* The internal debug commands: a source line starting with "$_" names a
 * command that dumps translator state or changes a debug setting. The
 * scanner runs them (sc_dbgcomment, scan/scanner.h) from the table that the
 * host-language hook installs: dbg_tab. */
#ifndef EMBED_TRANSLATOR_DEBUG_COMMANDS_H
#define EMBED_TRANSLATOR_DEBUG_COMMANDS_H

#include <cstdint>

#include "scan/scanner.h"

constexpr int32_t DBG_ROWS = 22;

extern const DBG_CMD dbg_tab[DBG_ROWS];

#endif
